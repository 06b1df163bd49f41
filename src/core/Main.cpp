#include "core/Main.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/MainGeometry.h"
#include "core/Mdi.h"
#include "mainwindow/FindDialog.h"
#include "mainwindow/MapProperties.h"
#include "properts/Properts.h"
#include "mapdoc/MapPrototypes.h"

namespace zorvil::core {

using namespace geometry;

namespace {

QFrame* MakeStrip(QWidget* parent, const char* name, const char* colour) {
  auto* strip = new QFrame(parent);
  strip->setObjectName(name);
  strip->setStyleSheet(QStringLiteral("#%1 { background: rgb(60, 56, 48); border: 1px solid %2; }").arg(name, colour));
  return strip;
}

QFrame* MakeFrame(QWidget* parent, const char* name) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setStyleSheet(QStringLiteral("#%1 { background: black; border: 1px solid %2; }").arg(name, kPanelFrame));
  return frame;
}

QLabel* MakeStripLabel(QWidget* parent, const char* name, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setStyleSheet("color: rgb(230, 220, 190); background: transparent;");
  QFont font = label->font();
  font.setBold(true);
  label->setFont(font);
  return label;
}

}  // namespace

TfrmEnv::TfrmEnv(TfrmMDI& mdi, const QString& fileName, const MapContents* contents)
    : QMdiSubWindow(nullptr), m_mdi(mdi), m_fileName(fileName), m_doc(mapdoc::PrototypesOf(*mdi.ProSet())) {
  setObjectName("frmEnv");
  setAttribute(Qt::WA_DeleteOnClose, false);
  // No close, minimise or maximise buttons and no system menu of its own: the
  // main window's commands open and close maps, and the map fills its area.
  setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setSystemMenu(nullptr);
  m_mdi.frmEnv = this;

  // Laid out for the least map area until the window has its place (FitToClient).
  CreateComponents();
  LayOut(kMinMapArea);

  // Initial state; the surfaces, each announced in the log.
  m_mdi.Log().Write("Attach DDraw primary surface ...");
  // The map surface is the renderer's, at the panel's size; it culls against the map area.
  m_renderer = std::make_unique<view::CMapRenderer>(*m_mdi.FrmSet(), *m_mdi.Lists(), m_view);
  m_renderer->SetMapArea(m_area.width, m_area.height);
  m_mdi.Log().Write("Attach DDraw map surface ...");
  m_renderer->CreateSurface(imgMap->width(), imgMap->height());
  imgMap->SetSurface(&m_renderer->MapSurface());
  m_renderer->SetRedrawnCallback([this] {
    ++m_redrawCount;
    DrawEntrance();
    imgMap->update();
    MoveLocator();
  });
  AttachSurface("Attach DDraw navigator surface ...", m_paletteSurface, imgObj);
  AttachSurface("Attach DDraw inventory surface ...", m_invSurface, imgInv);
  m_miniMap = drawing::Surface(view::kMiniMapWidth, view::kMiniMapHeight);
  imgMiniMap->SetSurface(&m_miniMap);

  // The tools work on the document, the renderer and the shared resources.
  m_toolBox =
      std::make_unique<editing::ToolBox>(editing::ToolResources{m_doc, *m_renderer, m_view, Sources(), m_mdi.Msg(),
                                                                &m_mdi.Log(), m_mdi.DeleteSnapshotFor(fileName)},
                                         *this, *this);
  m_controller = &m_toolBox->Tools();
  m_docListener = m_doc.Subscribe([this](unsigned changes) { DocumentChanged(changes); });
  m_controller->SetPanelSize(imgMap->width(), imgMap->height());
  m_edgeTimer = new QTimer(this);
  m_edgeTimer->setInterval(kEdgeScrollInterval);
  connect(m_edgeTimer, &QTimer::timeout, this, [this] {
    if (!HasMap() || !m_controller->AtPanelEdge()) {
      m_edgeTimer->stop();
      return;
    }
    m_controller->Move(m_lastMove);
  });
  Edit().drawingDirection = m_mdi.DrawingDirection;
  lblDir->setText(QString::number(Edit().drawingDirection));

  // The map's cursor; the panels' events come to the window.
  SetMapCursor(editing::kCursorHand);
  imgMap->OnMouseDown = [this](const mainwindow::PanelMouse& m) { imgMapMouseDown(m); };
  imgMap->OnMouseMove = [this](const mainwindow::PanelMouse& m) { imgMapMouseMove(m); };
  imgMap->OnMouseUp = [this](const mainwindow::PanelMouse& m) { imgMapMouseUp(m); };
  imgMap->OnMouseLeave = [this] { imgMapMouseLeave(); };
  imgMap->OnWheel = [this](const mainwindow::PanelWheel& w) { imgMapWheel(w); };
  imgObj->OnWheel = [this](const mainwindow::PanelWheel& w) { imgObjWheel(w); };
  imgInv->OnWheel = [this](const mainwindow::PanelWheel& w) { imgInvWheel(w); };
  // The mini map keeps the wheel too: it is no part of the window to scroll.
  imgMiniMap->OnWheel = [](const mainwindow::PanelWheel&) {};
  imgMiniMap->OnMouseDown = [this](const mainwindow::PanelMouse& m) { imgMiniMapMouseDown(m); };
  imgMiniMap->OnMouseMove = [this](const mainwindow::PanelMouse& m) { imgMiniMapMouseMove(m); };
  imgMiniMap->OnMouseUp = [this](const mainwindow::PanelMouse& m) { imgMiniMapMouseUp(m); };
  imgObj->OnMouseDown = [this](const mainwindow::PanelMouse& m) { imgObjMouseDown(m); };
  imgObj->OnDoubleClick = [this](const mainwindow::PanelMouse&) { imgObjDblClick(); };
  imgInv->OnMouseDown = [this](const mainwindow::PanelMouse& m) { imgInvMouseDown(m); };
  connect(tabc, &QTabBar::currentChanged, this, &TfrmEnv::tabcChange);
  connect(btnWorld, &QToolButton::clicked, this, &TfrmEnv::btnWorldClick);
  connect(btnLocal, &QToolButton::clicked, this, &TfrmEnv::btnLocalClick);
  connect(sb, &QScrollBar::valueChanged, this, &TfrmEnv::sbScroll);

  // View state; no blocker tool; the layers as the buttons show them,
  // markers over objects; the hand tool.
  view::ViewState& view = View();
  view.scrollX = view::kInitialScrollX;
  view.scrollY = view::kInitialScrollY;
  view.elevation = 0;
  view.zoom = drawing::kFullSize;
  // The tool bar shows the tool box's state from here on (the hand, no blocker tool).
  m_toolBox->Subscribe([this](const editing::ToolBoxState& state) {
    SetMapCursor(m_toolBox->Cursor());
    m_mdi.ShowToolBox(state);
  });
  view.visible = m_mdi.ButtonFlags();

  m_mdi.AddMapWindow(this);
  showMaximized();
  // Titled once in its place: each change of parent, flags or state lays out
  // the title bar again, eliding the title through the text shaper.
  setWindowTitle(fileName);
  // The panels fit the space the window has, now and after every resize
  // (a window manager's frame may shrink it after the first showing).
  scrForm->installEventFilter(this);
  FitToClient();

  // The map itself: file, sections, prototypes, art, mini map, tool bars and palette.
  Load(fileName, contents);
  KeyControl->setFocus();
}

TfrmEnv::~TfrmEnv() {
  m_doc.Unsubscribe(m_docListener);
  // The panels stop calling back before anything they use goes away.
  for (mainwindow::TSurfacePanel* panel : {imgMap, imgObj, imgInv, imgMiniMap}) {
    panel->OnMouseDown = nullptr;
    panel->OnMouseMove = nullptr;
    panel->OnMouseUp = nullptr;
    panel->OnMouseLeave = nullptr;
    panel->OnDoubleClick = nullptr;
    panel->OnWheel = nullptr;
    panel->SetSurface(nullptr);
  }
  if (m_screenCursor != editing::kCursorDefault) SetScreenCursor(editing::kCursorDefault);
  if (m_mdi.frmEnv == this) m_mdi.frmEnv = nullptr;
  if (m_mdi.frmProperties != nullptr) m_mdi.frmProperties->SetDocument(nullptr);
  if (m_mdi.frmMapProperties != nullptr) m_mdi.frmMapProperties->SetDocument(nullptr, nullptr);
  if (m_mdi.frmFind != nullptr) m_mdi.frmFind->SetDocument(nullptr, nullptr);
  // The tool bars of a map go with it; the hand tool is shown pressed.
  m_mdi.MapWindowClosed();
}

void TfrmEnv::CreateComponents() {
  auto* client = new QWidget(this);
  client->setObjectName("frmEnvClient");
  auto* layout = new QVBoxLayout(client);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* scroll = scrForm = new QScrollArea(client);
  scroll->setObjectName("scrForm");
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(false);
  // Clicks on the window's panels leave the keyboard focus with the focus holder.
  scroll->setFocusPolicy(Qt::NoFocus);
  scroll->setStyleSheet("QScrollArea { background: rgb(40, 38, 34); }");
  form = new QWidget;
  form->setObjectName("form");
  form->setStyleSheet("#form { background: rgb(40, 38, 34); }");
  scroll->setWidget(form);
  layout->addWidget(scroll, 1);

  // The status bar: tile, hex, object count, selected count, name.
  sbar = new QStatusBar(client);
  sbar->setObjectName("sbar");
  sbar->setSizeGripEnabled(false);
  // A small font, so that the texts fit the panels' fixed widths.
  QFont statusFont = sbar->font();
  statusFont.setPixelSize(11);
  sbar->setFont(statusFont);
  for (size_t i = 0; i < sbarPanels.size(); ++i) {
    auto* panel = new QLabel(sbar);
    panel->setObjectName(QStringLiteral("sbarPanel%1").arg(i));
    panel->setFrameShape(QFrame::Panel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setIndent(2);
    if (i + 1 < sbarPanels.size()) {
      panel->setFixedWidth(kPanelWidths[i]);
      sbar->addWidget(panel);
    } else {
      panel->setMinimumWidth(kPanelWidths[i]);
      sbar->addWidget(panel, 1);
    }
    sbarPanels[i] = panel;
  }
  CreateZoomBox();
  layout->addWidget(sbar);
  setWidget(client);

  // The focus holder: out of sight under the object panel, it keeps the
  // keyboard focus so that keys reach the map window whatever the pointer is over.
  KeyControl = new QComboBox(form);
  KeyControl->setObjectName("KeyControl");
  KeyControl->addItem("Control");
  KeyControl->installEventFilter(this);

  Shape3 = MakeStrip(form, "Shape3", kPanelFrame);
  lblInfo = MakeStripLabel(Shape3, "lblInfo", "");
  lblInfo->setToolTip("Double-click: Map properties");
  lblInfo->installEventFilter(this);
  shp = MakeFrame(form, "shp");
  imgMap = new mainwindow::TSurfacePanel(form);
  imgMap->setObjectName("imgMap");

  MinimapPanel = new QWidget(form);
  MinimapPanel->setObjectName("MinimapPanel");
  Shape4 = MakeStrip(MinimapPanel, "Shape4", kPanelFrame);
  lblMM = MakeStripLabel(MinimapPanel, "lblMM", "Mini map  [x]");
  lblMM->setCursor(Qt::PointingHandCursor);
  lblMM->installEventFilter(this);
  Shape2 = MakeFrame(MinimapPanel, "Shape2");
  imgMiniMap = new mainwindow::TSurfacePanel(MinimapPanel);
  imgMiniMap->setObjectName("imgMiniMap");

  InvenPanel = new QWidget(form);
  InvenPanel->setObjectName("InvenPanel");
  lblinv = MakeStripLabel(InvenPanel, "lblinv", "Inventory");
  lblinv->setStyleSheet(QStringLiteral("#lblinv { color: rgb(230, 220, 190); background: rgb(60, 56, 48); "
                                       "border: 1px solid %1; padding-left: 3px; }")
                            .arg(kPanelFrame));
  imgInv = new mainwindow::TSurfacePanel(InvenPanel);
  imgInv->setObjectName("imgInv");
  sbINV = new QScrollBar(Qt::Vertical, InvenPanel);
  sbINV->setObjectName("sbINV");
  sbINV->setEnabled(false);
  btnAdd = MakePanelButton(InvenPanel, "btnAdd", "Add", "Add selected item to object inventory.");
  btnChange = MakePanelButton(InvenPanel, "btnChange", "Count", "Change count");
  btnRemove = MakePanelButton(InvenPanel, "btnRemove", "Del", "Remove selected item from object inventory.");
  for (QToolButton* b : {btnAdd, btnChange, btnRemove}) {
    b->setAutoRaise(false);
    b->setEnabled(false);
  }
  invPopup = new QMenu(this);
  invPopup->setObjectName("invPopup");
  piAdd = invPopup->addAction("Add selected item");
  piAdd->setObjectName("piAdd");
  piChange = invPopup->addAction("Change Item Count");
  piChange->setObjectName("piChange");
  piRemove = invPopup->addAction("Remove Item");
  piRemove->setObjectName("piRemove");
  connect(btnAdd, &QToolButton::clicked, this, &TfrmEnv::btnAddClick);
  connect(btnChange, &QToolButton::clicked, this, &TfrmEnv::btnChangeClick);
  connect(btnRemove, &QToolButton::clicked, this, &TfrmEnv::btnRemoveClick);
  connect(piAdd, &QAction::triggered, this, &TfrmEnv::btnAddClick);
  connect(piChange, &QAction::triggered, this, &TfrmEnv::btnChangeClick);
  connect(piRemove, &QAction::triggered, this, &TfrmEnv::btnRemoveClick);
  connect(sbINV, &QScrollBar::valueChanged, this, &TfrmEnv::sbINVScroll);

  ObjectPanel = new QWidget(form);
  ObjectPanel->setObjectName("ObjectPanel");
  ObjectPanel->setAutoFillBackground(true);
  tabc = new QTabBar(ObjectPanel);
  tabc->setObjectName("tabc");
  tabc->setToolTip("Object Selector");
  for (const char* tab : {"ITEMS", "CRITTERS", "SCENERY", "WALLS", "TILES", "MISC", "INVENTORY"}) tabc->addTab(tab);
  tabc->setExpanding(false);
  tabc->setDrawBase(false);
  btnWorld = new QToolButton(ObjectPanel);
  btnWorld->setObjectName("btnWorld");
  btnWorld->setText("All");
  btnWorld->setToolTip("Show all objects");
  btnWorld->setCheckable(true);
  btnWorld->setChecked(true);
  btnWorld->setAutoExclusive(true);
  btnLocal = new QToolButton(ObjectPanel);
  btnLocal->setObjectName("btnLocal");
  btnLocal->setText("Map");
  btnLocal->setToolTip("Show map objects");
  btnLocal->setCheckable(true);
  btnLocal->setAutoExclusive(true);
  // The drawing direction, beside the mode buttons.
  lblDir = MakeStripLabel(ObjectPanel, "lblDir", "0");
  lblDir->setStyleSheet(QStringLiteral("#lblDir { color: rgb(230, 220, 190); background: rgb(60, 56, 48); "
                                       "border: 1px solid %1; }")
                            .arg(kPanelFrame));
  lblDir->setAlignment(Qt::AlignCenter);
  lblDir->setToolTip("Current object rotation [0...5]");
  imgObj = new mainwindow::TSurfacePanel(ObjectPanel);
  imgObj->setObjectName("imgObj");
  CreatePopupMenu();
  sb = new QScrollBar(Qt::Horizontal, ObjectPanel);
  sb->setObjectName("sb");
  sb->setPageStep(8);
  sb->setEnabled(false);
  KeyControl->stackUnder(ObjectPanel);
}

void TfrmEnv::AttachSurface(const char* logText, drawing::Surface& surface, mainwindow::TSurfacePanel* panel) {
  m_mdi.Log().Write(logText);
  surface = drawing::Surface(panel->width(), panel->height());
  panel->SetSurface(&surface);
}

void TfrmEnv::closeEvent(QCloseEvent* event) {
  // The map window stays until the next Open replaces it.
  event->ignore();
}

bool TfrmEnv::eventFilter(QObject* watched, QEvent* event) {
  if (watched == scrForm && event->type() == QEvent::Resize) FitToClient();
  if (watched == lblInfo && event->type() == QEvent::MouseButtonDblClick) {
    m_mdi.ShowMapProperties();
    return true;
  }
  if (watched == KeyControl && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    // The focus holder hands every key to the map window and never reacts itself.
    auto* key = static_cast<QKeyEvent*>(event);
    if (event->type() == QEvent::KeyPress) {
      FormKeyDown(key->key(), key->modifiers());
    } else {
      FormKeyUp(key->key(), key->modifiers());
    }
    return true;
  }
  if (watched == KeyControl && event->type() == QEvent::ShortcutOverride) {
    // Keys such as Space or the arrows are the map's, not the combo box's.
    event->accept();
    return true;
  }
  if (watched == lblMM && event->type() == QEvent::MouseButtonRelease) {
    lblMMClick();
    return true;
  }
  return QMdiSubWindow::eventFilter(watched, event);
}

QString TfrmEnv::PanelText(int panel) const {
  return panel >= 0 && panel < int(sbarPanels.size()) ? sbarPanels[size_t(panel)]->text() : QString();
}

void TfrmEnv::ShowMapInfo() {
  // The map's path, marked while the map differs from its file.
  setWindowTitle(m_fileName + (HasMap() && m_doc.Modified() ? "*" : ""));
  if (!HasMap()) return;
  lblInfo->setText(QString::fromStdString(m_doc.Map().InfoLine()));
}

void TfrmEnv::Redraw(bool full) {
  if (!HasMap()) return;
  QElapsedTimer timer;
  timer.start();
  if (!m_renderer->Redraw(full)) return;
  m_lastRedrawMicroseconds = timer.nsecsElapsed() / 1000;
  // A redraw paints over any preview: the next pointer move draws it again.
  Edit().previewPosition.reset();
}

}  // namespace zorvil::core
