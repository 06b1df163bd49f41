// The map window's load stages and its Save.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "core/Main.h"
#include "core/Mdi.h"
#include "properts/Properts.h"
#include "gamedata/ProSet.h"
#include "mainwindow/Pbar.h"
#include "mapdoc/EditJournal.h"
#include "mapdoc/MapPrototypes.h"
#include "sprites/FrmSet.h"

namespace zorvil::core {

namespace {

constexpr const char* kLoadingCaption = "Loading map data";
// The progress window gets a chance to paint at most this often (milliseconds).
constexpr qint64 kMessageInterval = 20;
// The loaders advance the progress after every object and tile; messages are let through (and the clock read)
// once in so many steps.
constexpr int kStepsPerMessageCheck = 64;

}  // namespace

void TfrmEnv::LetMessagesThrough() {
  static QElapsedTimer sinceLast;
  if (sinceLast.isValid() && sinceLast.elapsed() < kMessageInterval) return;
  // Timers and paints run; clicks and keys wait until the window is complete.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  sinceLast.start();
}

void TfrmEnv::Load(const QString& path, const MapContents* contents) {
  const gamedata::CLog& log = m_mdi.Log();
  const std::filesystem::path file = path.toStdString();

  // The file must exist and be readable (unless its contents are given).
  if (contents == nullptr) {
    std::ifstream probe(file, std::ios::binary);
    if (!probe) {
      const std::string reason = std::strerror(errno);
      log.Write("Cannot open file.");
      m_mdi.Messages().Show("Error", "Cannot open map \"" + path.toStdString() + "\": " + reason);
      return;
    }
  }

  // The window is not painted while it loads: the progress window is what
  // changes, and painting half-made panels at every stage would cost as much
  // as the loading. It paints once, complete, when the load ends either way.
  struct PaintWhenDone {
    QWidget& window;
    explicit PaintWhenDone(QWidget& w) : window(w) { window.setUpdatesEnabled(false); }
    ~PaintWhenDone() { window.setUpdatesEnabled(true); }
  } paintWhenDone(*this);

  // The progress window, owned by the main window for the length of the load.
  auto* pbar = new mainwindow::TfrmPBar(&m_mdi);
  m_mdi.frmPBar = pbar;
  auto stage = [&](const char* status, int maximum) { pbar->ShowStage("0", status, 0, maximum, &m_mdi.ProgressCount); };
  pbar->ShowStage(kLoadingCaption, "Load header ...", 0, 0, &m_mdi.ProgressCount);
  auto endProgress = [&] {
    m_mdi.frmPBar = nullptr;
    delete pbar;
  };

  // Header and variables, tiles, scripts and objects, in file order.
  sprites::CFrmSet* frmSet = m_mdi.FrmSet();
  if (frmSet != nullptr) m_doc.SetTileSpriteLoader(frmSet->TileSpriteLoader());
  LetMessagesThrough();
  // Each section's status is shown while it is read.
  const auto onSection = [&](mapdoc::MapDocument::Section section) {
    stage(section == mapdoc::MapDocument::Section::Tiles ? "Load tileset ..." : "Load objects ...", 0);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  };
  // From here to the map's art, the loaders log a line or two per object and
  // prototype: the lines are gathered and written in a few large writes.
  std::optional<gamedata::CLog::Batch> batch(std::in_place, log);
  // The prototype files read ahead while the window was made are taken from there.
  gamedata::CProSet* proSet = m_mdi.ProSet();
  if (proSet != nullptr) proSet->UsePrefetched(m_mdi.TakeReadAhead());
  const std::optional<std::string> error = contents != nullptr
                                               ? m_doc.LoadBytes(contents->bytes, contents->from.string(), onSection)
                                               : m_doc.Load(file, onSection);
  if (error) {
    if (proSet != nullptr) proSet->UsePrefetched({});
    batch.reset();
    endProgress();
    log.Write(*error);
    m_mdi.Messages().Show("Error", *error);
    return;
  }
  // A restored map: the journal's steps, replayed onto the kept copy, are its history.
  if (contents != nullptr) RestoreJournal(*contents);
  m_renderer->SetDocument(&m_doc.Tiles(), &m_doc.Objects());
  // A map may leave out elevation 0: the view starts on its first elevation.
  if (!m_doc.Map().HasElevation(View().elevation)) View().elevation = m_doc.Map().Elevations().First();
  m_shownElevations = m_doc.Map().Elevations();

  // The caption and the header's info line.
  ShowMapInfo();

  mapdoc::CObjSet& objects = m_doc.Objects();
  const mapdoc::CTileSet& tiles = m_doc.Tiles();
  int advanced = 0;
  auto advance = [this, &advanced](int count) {
    m_mdi.ProgressCount = count;
    if (++advanced % kStepsPerMessageCheck == 0) LetMessagesThrough();
  };

  // The tiles' sprites are read on a helper thread while the prototypes are.
  if (frmSet != nullptr) {
    frmSet->ResetUsage();
    frmSet->StartMapArt(tiles);
  }

  // Every prototype the map uses, marked in use.
  stage("Load pro files ...", static_cast<int>(objects.Total()));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (proSet != nullptr) {
    proSet->ResetProUsage();
    mapdoc::LoadMapPrototypes(m_doc, *proSet, log, [&] { advance(m_mdi.ProgressCount + 1); });
    // What was read ahead and not asked for goes.
    proSet->UsePrefetched({});
  }

  // The marker sprites and the sprite of every tile and object.
  stage("Load frm files ...", m_doc.Map().TileColumns() * m_doc.Map().TileRows() + static_cast<int>(objects.Total()));
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  if (frmSet != nullptr) frmSet->LoadMapArt(tiles, objects, advance);
  batch.reset();

  // The progress window goes.
  endProgress();

  // The mini map with its locator, and the map.
  BuildMiniMap();
  Redraw(true);

  // The tool bars of a map; their states, Save As among them, are set with the change notice below.
  m_mdi.ShowMapToolBars();

  // The object palette shows all entries of its tab; no pick.
  m_palette.SetWorldMode(true);
  btnWorld->setChecked(true);
  SetupPaletteTab(tabc->currentIndex());
  m_controller->Placement().PaletteTabChanged(tabc->currentIndex());
  DrawPalette();

  // The properties window shows this map's selection.
  if (m_mdi.frmProperties != nullptr) m_mdi.frmProperties->SetDocument(&m_doc);

  // A map restored from its recovery file differs from the file on disk.
  if (contents != nullptr) m_doc.MarkUnsaved();
  DocumentChanged(mapdoc::kChangeAll);
}

void TfrmEnv::RestoreJournal(const MapContents& contents) {
  const mapdoc::EditJournal::Replayed replayed = mapdoc::EditJournal::Restore(m_doc, contents.bytes, contents.journal);
  if (contents.journal.empty()) return;
  const std::string journal = "\"" + contents.journalFrom.string() + "\"";
  if (replayed.used == 0) {
    m_mdi.Log().Write("Recovery journal " + journal + " ignored (" + replayed.stopped.value_or("") +
                      "): the kept copy alone is restored.");
    return;
  }
  std::string line = "Replayed " + std::to_string(replayed.steps) + " steps from recovery journal " + journal + ".";
  if (replayed.stopped) line += " The rest is left out: " + *replayed.stopped + ".";
  m_mdi.Log().Write(line);
}

bool TfrmEnv::Save(const QString& path) {
  if (!HasMap()) return false;
  if (const std::optional<std::string> error = m_doc.Save(path.toStdString())) {
    m_mdi.Log().Write(*error);
    m_mdi.Messages().Show("Error", *error);
    return false;
  }
  m_fileName = path;
  ShowMapInfo();
  return true;
}

}  // namespace zorvil::core
