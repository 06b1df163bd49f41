#include "core/Mdi.h"

#include <QComboBox>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <chrono>

#include "mainwindow/About.h"
#include "mainwindow/Change.h"
#include "mainwindow/Info.h"

namespace zorvil::core {

namespace {

QToolButton* AddButton(QToolBar* bar, const QString& name, const QIcon& icon, const QString& text,
                       const QString& hint) {
  auto* button = new QToolButton(bar);
  button->setObjectName(name);
  button->setIcon(icon);
  button->setText(text);
  button->setToolTip(hint);
  button->setToolButtonStyle(icon.isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
  bar->addWidget(button);
  return button;
}

// The drawing tools' cursor: a slanted pen whose tip is the hot spot.
QCursor PenCursor() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPolygonF body{{3, 28}, {6, 19}, {22, 3}, {28, 9}, {12, 25}};
  painter.setPen(QPen(Qt::white, 3));
  painter.drawPolygon(body);
  painter.setPen(QPen(Qt::black, 1.2));
  painter.setBrush(QColor(250, 220, 120));
  painter.drawPolygon(body);
  painter.drawLine(QPointF(6, 19), QPointF(12, 25));
  painter.end();
  return QCursor(pixmap, 3, 28);
}

}  // namespace

QString MainCaption() { return QStringLiteral("Zorvil %1 - Vesk").arg(QStringLiteral(ZORVIL_VERSION)); }

TfrmMDI::TfrmMDI(const MdiServices& services, QWidget* parent)
    : QMainWindow(parent),
      m_services(services),
      m_random(static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count())) {
  // 1. The form and its components.
  setObjectName("frmMDI");
  setWindowTitle(MainCaption());
  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName("mdiArea");
  setCentralWidget(mdiArea);
  CreateToolBars();

  // 2. Settings, read at once; 3. the log beside the program.
  m_utilites = std::make_unique<gamedata::CUtilites>(*m_services.messages, m_services.settingsFile);
  m_utilites->ReadSettings();
  m_log = std::make_unique<gamedata::CLog>(gamedata::CLog::CreateBeside(m_services.exeDir, m_services.logFallbackDir));

  // 4. The open dialog starts in the data folder's maps.
  m_openDialogFolder = QString::fromStdString(m_utilites->DataDir + "/maps");

  // 5. Cursors; 6. draw presets.
  CreateCursors();
  LoadPresets();

  // The value change dialog and the information window exist from the start.
  fmChange = new mainwindow::TfmChange(this);
  frmInfo = new mainwindow::TfrmInfo(this);

  connect(btnAbout, &QToolButton::clicked, this, &TfrmMDI::btnAboutClick);
}

void TfrmMDI::btnAboutClick() {
  mainwindow::TAboutBox about(QStringLiteral(ZORVIL_VERSION), this);
  about.exec();
}

TfrmMDI::~TfrmMDI() { FormDestroy(); }

void TfrmMDI::FormCreate() {
  RememberedHeight = 0;
  RememberedWidth = 0;
  showMaximized();
}

void TfrmMDI::FormDestroy() {
  // Shared objects go in a fixed order: settings (which close the archives and
  // delete the undo file), then the log, then the presets.
  m_utilites.reset();
  m_log.reset();
  m_presets.clear();
}

const QCursor& TfrmMDI::Cursor(int number) const {
  static const QCursor kArrow(Qt::ArrowCursor);
  const auto it = m_cursors.find(number);
  return it != m_cursors.end() ? it->second : kArrow;
}

void TfrmMDI::CreateToolBars() {
  QStyle* s = style();
  tb = addToolBar(QStringLiteral("File"));
  tb->setObjectName("tb");
  tb->setMovable(false);
  btnOpen = AddButton(tb, "btnOpen", s->standardIcon(QStyle::SP_DialogOpenButton), "Open", "Open map file");
  btnSave = AddButton(tb, "btnSave", s->standardIcon(QStyle::SP_DialogSaveButton), "Save", "Save");
  btnSaveAs = AddButton(tb, "btnSaveAs", s->standardIcon(QStyle::SP_DriveFDIcon), "Save As", "Save As ...");
  btnConfig =
      AddButton(tb, "btnConfig", s->standardIcon(QStyle::SP_FileDialogDetailedView), "Configuration", "Configuration");
  btnAbout = AddButton(tb, "btnAbout", s->standardIcon(QStyle::SP_MessageBoxInformation), "About", "About zorvil");
  btnSave->setEnabled(false);
  btnSaveAs->setEnabled(false);

  // The other tool bars appear with the first opened map.
  tbcurs = addToolBar(QStringLiteral("Tools"));
  tbcurs->setObjectName("tbcurs");
  tbPaint = addToolBar(QStringLiteral("Paint"));
  tbPaint->setObjectName("tbPaint");
  tbVis = addToolBar(QStringLiteral("Visibility"));
  tbVis->setObjectName("tbVis");
  for (QToolBar* bar : {tbcurs, tbPaint, tbVis}) {
    bar->setMovable(false);
    bar->hide();
  }
  PresetObj = new QComboBox(tbPaint);
  PresetObj->setObjectName("PresetObj");
  PresetObj->setToolTip("Presets draw objects.");
  PresetObj->setMinimumContentsLength(12);
  tbPaint->addWidget(PresetObj);
}

void TfrmMDI::CreateCursors() {
  m_cursors[kCursorHand] = QCursor(Qt::OpenHandCursor);
  m_cursors[kCursorHandTake] = QCursor(Qt::ClosedHandCursor);
  m_cursors[kCursorCross] = QCursor(Qt::CrossCursor);
  m_cursors[kCursorPen] = PenCursor();
  m_cursors[kCursorMove] = QCursor(Qt::SizeAllCursor);
}

void TfrmMDI::LoadPresets() {
  mainwindow::DrawPresets presets =
      mainwindow::LoadDrawPresets(std::filesystem::path(m_utilites->StartDir) / "DrawObject.ini", *m_services.messages);
  for (const std::string& name : presets.names) PresetObj->addItem(QString::fromStdString(name));
  m_presets = std::move(presets.presets);
  if (PresetObj->count() > 0) PresetObj->setCurrentIndex(0);
}

}  // namespace zorvil::core
