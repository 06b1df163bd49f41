#include "core/Mdi.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <chrono>

#include "config/Config.h"
#include "core/Main.h"
#include "core/ProblemsController.h"
#include "editing/Recovery.h"
#include "editing/Undo.h"
#include "gamedata/ListFiles.h"
#include "gamedata/Msg.h"
#include "gamedata/Pal.h"
#include "gamedata/ProSet.h"
#include "mainwindow/Change.h"
#include "mainwindow/FileDialogs.h"
#include "mainwindow/Info.h"
#include "mainwindow/Pbar.h"
#include "mainwindow/QtMessages.h"
#include "mapdoc/MapPrototypes.h"
#include "properts/Properts.h"
#include "sprites/FrmSet.h"

namespace zorvil::core {

namespace {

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
  // The form and its components; no map window yet.
  setObjectName("frmMDI");
  setWindowTitle(MainCaption());
  mdiArea = new QMdiArea(this);
  mdiArea->setObjectName("mdiArea");
  mdiArea->setBackground(QColor(128, 128, 128));
  setCentralWidget(mdiArea);
  CreateCommands();
  CreateToolBars();
  CreateMenus();

  // Settings, read at once, with the command line's folders for this run
  // (a game folder alone brings its "data" folder, as a stored game path does).
  m_utilites = std::make_unique<gamedata::CUtilites>(*m_services.messages, m_services.settingsFile);
  m_utilites->ReadSettings();
  if (m_services.folders == nullptr) m_ownFolders = std::make_unique<mainwindow::QtFolderPicker>(this);
  m_utilites->SetFolderPicker(m_services.folders != nullptr ? m_services.folders : m_ownFolders.get());
  if (m_services.gameDir) {
    m_utilites->GameDir = *m_services.gameDir;
    if (!m_services.dataDir) m_utilites->DataDir = *m_services.gameDir + "/data";
  }
  if (m_services.dataDir) m_utilites->DataDir = *m_services.dataDir;

  // The log beside the program.
  m_log = std::make_unique<gamedata::CLog>(gamedata::CLog::CreateBeside(m_services.exeDir, m_services.logFallbackDir));

  // The open dialog starts in the data folder's maps.
  m_openDialogFolder = QString::fromStdString(m_utilites->DataDir + "/maps");

  // Cursors, then the draw presets.
  CreateCursors();
  LoadPresets();

  // Unsaved maps are kept for crash recovery; the timer brings the writes held back.
  m_recovery = std::make_unique<editing::CRecovery>(m_services.recoveryDir);
  // Deletion snapshots of editors that ended without removing theirs.
  if (!m_services.recoveryDir.empty()) editing::RemoveStaleDeleteSnapshots(m_services.recoveryDir);
  m_recoveryTimer = new QTimer(this);
  m_recoveryTimer->setSingleShot(true);
  connect(m_recoveryTimer, &QTimer::timeout, this, &TfrmMDI::KeepRecovery);
  // The journal of steps is made durable a second after a write at the latest,
  // and at once when the focus moves (to a dialog, or away from the editor).
  m_journalTimer = new QTimer(this);
  m_journalTimer->setSingleShot(true);
  connect(m_journalTimer, &QTimer::timeout, this, [this] { SyncJournal(false); });
  connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { SyncJournal(true); });

  // The configuration dialog, the value change dialog and the information window exist from the start.
  frmConfig = new gamedata::TfrmConfig(*m_utilites, this);
  fmChange = new mainwindow::TfmChange(this);
  frmInfo = new mainwindow::TfrmInfo(this);
  FillRecentMenu();
}

TfrmMDI::~TfrmMDI() {
  // The map window goes first, then the windows over the shared objects:
  // they borrow everything freed below.
  CloseMapWindow();
  delete frmProperties;
  frmProperties = nullptr;
  delete frmConfig;
  frmConfig = nullptr;
  FormDestroy();
}

void TfrmMDI::FormCreate() {
  // The whole screen also where no window manager maximises windows.
  if (const QScreen* screen = QGuiApplication::primaryScreen()) setGeometry(screen->availableGeometry());
  showMaximized();
}

void TfrmMDI::FormDestroy() {
  // Shared objects go in a fixed order: palette, settings (which close the
  // archives and delete the undo file), sprite cache, prototypes, name lists,
  // message files; the drawing surfaces; then the log and the presets. A
  // prototype read-ahead still running stops first: it reads the lists.
  m_readAhead.reset();
  m_pal.reset();
  m_utilites.reset();
  m_frmSet.reset();
  m_proSet.reset();
  m_lists.reset();
  m_msg.reset();
  m_surfacesReady = false;
  m_log.reset();
  m_presets.clear();
}

const QCursor& TfrmMDI::Cursor(int number) const {
  static const QCursor kArrow(Qt::ArrowCursor);
  const auto it = m_cursors.find(number);
  return it != m_cursors.end() ? it->second : kArrow;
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
      mainwindow::LoadDrawPresets(std::filesystem::path(m_utilites->StartDir) / "DrawObject.ini", *m_services.messages,
                                  [this](const std::string& line) { m_log->Write(line); });
  for (const std::string& name : presets.names) PresetObj->addItem(QString::fromStdString(name));
  m_presets = std::move(presets.presets);
  if (PresetObj->count() > 0) PresetObj->setCurrentIndex(0);
}

namespace {

// The keys the preset list answers itself: moving through it (arrows, pages,
// Home, End), opening it, and typing a name's first letters.
bool PresetListKey(const QKeyEvent& key) {
  const Qt::KeyboardModifiers mods = key.modifiers() & ~Qt::KeypadModifier;
  switch (key.key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
      return (mods & (Qt::ControlModifier | Qt::ShiftModifier)) == 0;
    default:
      break;
  }
  if (mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
  const QString text = key.text();
  return !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace();
}

}  // namespace

bool TfrmMDI::eventFilter(QObject* watched, QEvent* event) {
  // Keys typed while the preset list has the focus go to the map window,
  // except those the list itself answers.
  // The keys the list answers itself are no commands' shortcuts while it has the focus.
  if (watched == PresetObj && event->type() == QEvent::ShortcutOverride &&
      PresetListKey(*static_cast<QKeyEvent*>(event))) {
    event->accept();
    return true;
  }
  if (watched == PresetObj && (event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease)) {
    if (frmEnv == nullptr) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (PresetListKey(*key)) return false;
    if (event->type() == QEvent::KeyPress) {
      frmEnv->FormKeyDown(key->key(), key->modifiers());
    } else {
      frmEnv->FormKeyUp(key->key(), key->modifiers());
    }
    return true;
  }
  return QMainWindow::eventFilter(watched, event);
}

mainwindow::FileDialogs& TfrmMDI::Dialogs() {
  if (m_services.dialogs != nullptr) return *m_services.dialogs;
  if (!m_ownDialogs) m_ownDialogs = std::make_unique<mainwindow::QtFileDialogs>();
  return *m_ownDialogs;
}

}  // namespace zorvil::core
