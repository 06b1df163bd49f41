// Opening, loading and saving maps through the main window's buttons.
#include <unistd.h>

#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <array>

#include "core/EditorFixture.h"
#include "gamedata/ProSet.h"
#include "gamekit/DemoGame.h"
#include "mainwindow/Pbar.h"
#include "mapdoc/Map.h"
#include "sprites/FrmSet.h"

namespace zorvil::core {
namespace {

const std::vector<std::string> kResourceLines = {
    "Palette init ... OK.",         "Load LST files ... OK.", "Create PRO structure ... OK.",
    "Create FRM structure ... OK.", "Load MSG files ... OK.",
};
const std::vector<std::string> kSurfaceLines = {"DDraw create ... OK.", "Set DirectX cooperative level ... OK."};
const std::vector<std::string> kAttachLines = {"Attach DDraw primary surface ...", "Attach DDraw map surface ...",
                                               "Attach DDraw navigator surface ...",
                                               "Attach DDraw inventory surface ..."};

// The lines from the one that starts with `first`, as many as `count`.
std::vector<std::string> LinesFrom(const std::vector<std::string>& lines, size_t start, size_t count) {
  if (start >= lines.size()) return {};
  return {lines.begin() + long(start), lines.begin() + long(std::min(lines.size(), start + count))};
}

size_t Find(const std::vector<std::string>& lines, const std::string& line, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i) {
    if (lines[i] == line) return i;
  }
  return lines.size();
}

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST_F(EditorFixture, OpeningTwoMapsLogsBothPassesAndShowsTheMap) {
  const auto first = WriteMap("first.map", TwoElevationMap());
  const auto second = WriteMap("second.map", TwoElevationMap());
  Open(first);
  ASSERT_NE(mdi->frmEnv, nullptr);
  ASSERT_TRUE(Env().HasMap());
  ASSERT_EQ(dialogs.openRequests.size(), 1u);
  EXPECT_EQ(dialogs.openRequests[0].title, "Open Cindral 1&2 map file");
  EXPECT_EQ(dialogs.openRequests[0].filter, "Cindral 1&2 map file (*.map)");
  EXPECT_EQ(dialogs.openRequests[0].startFile, QString::fromStdString((Data() / "maps").string()));

  std::vector<std::string> lines = LogLines();
  const std::string firstLoad = "Load map \"" + first.string() + "\".";
  const size_t palette = Find(lines, "Palette init ... OK.");
  EXPECT_EQ(LinesFrom(lines, palette, 8), Concat(Concat(kResourceLines, kSurfaceLines), {firstLoad}));
  EXPECT_EQ(LinesFrom(lines, palette + 8, 4), kAttachLines);

  EXPECT_EQ(Env().windowTitle(), QString::fromStdString(first.string()));
  EXPECT_EQ(Env().lblInfo->text().toStdString(), Env().Document().Map().InfoLine());
  EXPECT_EQ(Env().PanelText(editing::kObjectsPanel), "Objects: 2");
  EXPECT_EQ(mdi->frmPBar, nullptr);  // the progress window is gone
  EXPECT_TRUE(mdi->findChildren<mainwindow::TfrmPBar*>().isEmpty());
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_TRUE(mdi->btnSaveAs->isEnabled());
  EXPECT_FALSE(mdi->tbcurs->isHidden());
  EXPECT_FALSE(mdi->tbVis->isHidden());
  EXPECT_FALSE(mdi->tbPaint->isHidden());
  EXPECT_EQ(Env().View().scrollX, 3640);
  EXPECT_EQ(Env().View().scrollY, 1560);
  EXPECT_EQ(Env().View().elevation, 0);
  // Both prototypes the map uses are marked; the tiles' sprites are loaded.
  EXPECT_EQ(mdi->ProSet()->UsedCount[0], 1);
  EXPECT_EQ(mdi->ProSet()->UsedCount[2], 1);

  // The second opening replaces the window; only the five resource lines come again.
  const QPointer<TfrmEnv> firstWindow = mdi->frmEnv;
  Open(second);
  ASSERT_NE(mdi->frmEnv, nullptr);
  EXPECT_TRUE(firstWindow.isNull());  // destroyed (a new window may take its address)
  EXPECT_EQ(mdi->mdiArea->subWindowList().size(), 1);
  lines = LogLines();
  const size_t secondPass = Find(lines, "Palette init ... OK.", palette + 1);
  EXPECT_EQ(LinesFrom(lines, secondPass, 6), Concat(kResourceLines, {"Load map \"" + second.string() + "\"."}));
  EXPECT_EQ(Env().windowTitle(), QString::fromStdString(second.string()));
  // The next Open dialog offers the map opened last.
  dialogs.answers.push_back(std::nullopt);
  mdi->btnOpen->click();
  EXPECT_EQ(dialogs.openRequests.back().startFile, QString::fromStdString(second.string()));
  EXPECT_EQ(mdi->frmEnv->FileName(), QString::fromStdString(second.string()));
  EXPECT_TRUE(messages.messages.empty());
}

// Prototypes and sprites stay with the main window: opening a map again reads
// none of their files, and the log says so (it tells every record again).
TEST_F(EditorFixture, OpeningAgainReadsNoPrototypeOrSpriteFileAgain) {
  const auto map = WriteMap("a.map", TwoElevationMap());
  const auto count = [&](const std::string& prefix, size_t from) {
    const std::vector<std::string> lines = LogLines();
    return std::count_if(lines.begin() + long(std::min(from, lines.size())), lines.end(),
                         [&](const std::string& line) { return line.starts_with(prefix); });
  };
  Open(map);
  const size_t firstPass = LogLines().size();
  EXPECT_EQ(count("Need PRO file", 0), 2);
  EXPECT_GT(count("Load FRM file", 0), 2);
  EXPECT_EQ(count("CHECK: Object Num:", 0), 2);
  Open(map);
  ASSERT_TRUE(Env().HasMap());
  EXPECT_EQ(count("Need PRO file", firstPass), 0);
  EXPECT_EQ(count("Load FRM file", firstPass), 0);
  EXPECT_EQ(count("CHECK: Object Num:", firstPass), 2);
}

// The game's folders are checked once per opening: files that were missing
// and are there by the next opening are read then, in the data folder as in
// a start folder that had no such folder before.
TEST_F(EditorFixture, FilesMissingAtOneOpeningAndThereAtTheNextAreRead) {
  gamekit::MapBuilder builder = TwoElevationMap();
  builder.Floor(0, 5, 5, 0);  // tile 0's art file is not in the fixture's game
  const auto map = WriteMap("a.map", builder);
  const std::vector<uint8_t> scenery = testing::ReadFile(Data() / "proto/scenery/00000001.pro");
  std::filesystem::remove(Data() / "proto/scenery/00000001.pro");
  std::filesystem::create_directories(dir / "start");
  mdi->Utilites().StartDir = (dir / "start").string();
  const auto linesFrom = [&](size_t from) {
    const std::vector<std::string> lines = LogLines();
    return std::vector<std::string>(lines.begin() + long(std::min(from, lines.size())), lines.end());
  };
  const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  // Without its prototype the scenery record's length is unknown: the map is refused.
  Open(map);
  EXPECT_FALSE(Env().HasMap());
  EXPECT_TRUE(has(linesFrom(0), "Cannot open file \"proto\\scenery\\00000001.pro\""));
  ASSERT_EQ(messages.messages.size(), 1u);

  testing::WriteFile(Data() / "proto/scenery/00000001.pro", scenery);
  size_t before = LogLines().size();
  Open(map);
  ASSERT_TRUE(Env().HasMap());
  std::vector<std::string> lines = linesFrom(before);
  EXPECT_TRUE(has(lines, "Loaded PRO file \"proto\\scenery\\00000001.pro\" load " + std::to_string(scenery.size()) +
                             " of " + std::to_string(scenery.size()) + " bytes."));
  EXPECT_TRUE(has(lines, "Cannot open file \"art\\tiles\\grid000.frm\""));

  gamekit::FrmSprite tile;
  tile.directions = {{gamekit::SolidFrame(80, 36, kStoneIndex)}};
  testing::WriteFile(dir / "start/ART/Tiles/grid000.frm", gamekit::WriteFrm(tile));
  before = LogLines().size();
  Open(map);
  ASSERT_TRUE(Env().HasMap());
  lines = linesFrom(before);
  EXPECT_TRUE(has(lines, "Load FRM file \"art\\tiles\\grid000.frm\" directions: 1 frames: 1"));
  EXPECT_FALSE(has(lines, "Cannot open file \"art\\tiles\\grid000.frm\""));
  EXPECT_EQ(messages.messages.size(), 1u);
}

// What the main window keeps between openings (prototypes, sprites, lists)
// belongs to no map: a second map of the game marks only what it uses and
// shows, logs and keeps its bytes as when it is the first map opened; only
// the files read once are not read again.
TEST_F(EditorFixture, ASecondMapOfTheGameShowsAndLogsAsWhenOpenedFirst) {
  const auto first = WriteMap("first.map", TwoElevationMap());
  gamekit::MapBuilder other(20);
  other.Name("OTHER.MAP").Elevations(1);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) other.Floor(0, x, y, 3);
  }
  other.Add(0, gamekit::MapObject::Item(gamekit::ItemSubtype::Misc, 1).At(100, 101));
  const auto second = WriteMap("second.map", other);
  // The log from the map's "Load map" line on, without the lines of files read once per run.
  const auto openingLines = [&] {
    std::vector<std::string> lines = LogLines();
    const size_t from = Find(lines, "Load map \"" + second.string() + "\".");
    std::vector<std::string> kept;
    for (size_t i = from; i < lines.size(); ++i) {
      const std::string& line = lines[i];
      if (line.starts_with("Need PRO file") || line.starts_with("Loaded PRO file") || line.starts_with("Load FRM file") ||
          line.empty())
        continue;
      kept.push_back(line);
    }
    return kept;
  };
  struct Shown {
    std::vector<uint32_t> map, palette;
    std::vector<std::string> log;
    std::array<int, 6> usedPrototypes{};
    std::vector<int> usedSprites;
  };
  const auto shown = [&] {
    Shown s;
    s.map.assign(Env().MapSurface().Pixels().begin(), Env().MapSurface().Pixels().end());
    s.palette.assign(Env().PaletteSurface().Pixels().begin(), Env().PaletteSurface().Pixels().end());
    s.log = openingLines();
    s.usedPrototypes = mdi->ProSet()->UsedCount;
    for (uint32_t type = 0; type < sprites::CFrmSet::kTypeCount; ++type) s.usedSprites.push_back(mdi->FrmSet()->UsedCount(type));
    return s;
  };

  Open(second);
  ASSERT_TRUE(Env().HasMap());
  const Shown alone = shown();
  EXPECT_EQ(alone.usedPrototypes[0], 1);
  EXPECT_EQ(alone.usedPrototypes[2], 0);

  mdi.reset();
  MakeEditor();
  Open(first);
  ASSERT_TRUE(Env().HasMap());
  EXPECT_EQ(mdi->ProSet()->UsedCount[2], 1);
  Open(second);
  ASSERT_TRUE(Env().HasMap());
  const Shown after = shown();
  EXPECT_EQ(after.usedPrototypes, alone.usedPrototypes);
  EXPECT_EQ(after.usedSprites, alone.usedSprites);
  // The palette's missing sprite (the fixture's items have no art file) is
  // looked for once per run: its slot keeps the substitute sprite since.
  std::vector<std::string> expectedLog = alone.log;
  std::erase(expectedLog, "Cannot open file \"art\\items\\blank.frm\"");
  EXPECT_EQ(after.log, expectedLog);
  EXPECT_TRUE(after.map == alone.map);
  EXPECT_TRUE(after.palette == alone.palette);
  EXPECT_EQ(Env().Document().FileBytes(), testing::ReadFile(second));
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(EditorFixture, MissingPaletteStopsTheOpeningUntilItIsBack) {
  const auto map = WriteMap("a.map", TwoElevationMap());
  const std::vector<uint8_t> palette = testing::ReadFile(Data() / "color.pal");
  std::filesystem::remove(Data() / "color.pal");
  Open(map);
  EXPECT_EQ(mdi->frmEnv, nullptr);
  EXPECT_EQ(LogLines().back(), "Failed to init palette.");
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Error");
  EXPECT_EQ(messages.messages[0].text, "Internal error.\nSee zorvil.log for details");
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(mdi->btnSaveAs->isEnabled());
  EXPECT_TRUE(mdi->tbcurs->isHidden());

  testing::WriteFile(Data() / "color.pal", palette);
  Open(map);
  ASSERT_NE(mdi->frmEnv, nullptr);
  EXPECT_TRUE(Env().HasMap());
  const std::vector<std::string> lines = LogLines();
  const size_t retry = Find(lines, "Palette init ... OK.");
  EXPECT_EQ(LinesFrom(lines, retry, 7), Concat(kResourceLines, kSurfaceLines));
}

TEST_F(EditorFixture, AMapThatCannotBeReadLeavesAnEmptyWindow) {
  std::vector<uint8_t> bytes = TwoElevationMap().Bytes();
  bytes.resize(bytes.size() / 2);  // ends inside the tile layers
  const auto broken = dir / "maps" / "broken.map";
  testing::WriteFile(broken, bytes);
  Open(broken);
  ASSERT_NE(mdi->frmEnv, nullptr);
  EXPECT_FALSE(Env().HasMap());
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Error");
  EXPECT_NE(messages.messages[0].text.find(broken.string()), std::string::npos);
  EXPECT_EQ(mdi->frmPBar, nullptr);
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(mdi->btnSaveAs->isEnabled());
  EXPECT_TRUE(mdi->tbcurs->isHidden());
  // Nothing in the empty window touches a map: keys, clicks, Save.
  QTest::keyClick(Env().KeyControl, Qt::Key_Left);
  QTest::mouseClick(Env().imgMap, Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseClick(Env().imgMiniMap, Qt::LeftButton, {}, QPoint(10, 10));
  mdi->btnSaveClick();
  EXPECT_EQ(testing::ReadFile(broken), bytes);

  // A file that does not exist: "Cannot open file." and no progress window.
  Open(dir / "maps" / "missing.map");
  ASSERT_NE(mdi->frmEnv, nullptr);
  EXPECT_FALSE(Env().HasMap());
  const std::vector<std::string> lines = LogLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Attach DDraw inventory surface ...");
  EXPECT_EQ(lines.back(), "Cannot open file.");

  // A good map after them opens as usual.
  Open(WriteMap("good.map", TwoElevationMap()));
  EXPECT_TRUE(Env().HasMap());
  EXPECT_FALSE(mdi->tbcurs->isHidden());

  // The map tool bars stay up while one map replaces another, and go when the new one cannot be read.
  Open(broken);
  EXPECT_FALSE(Env().HasMap());
  for (const QToolBar* bar : {mdi->tbcurs, mdi->tbPaint, mdi->tbVis}) EXPECT_TRUE(bar->isHidden());
}

TEST_F(EditorFixture, SaveWritesTheSameBytesButTheName) {
  const auto path = WriteMap("village.map", TwoElevationMap());
  const std::vector<uint8_t> before = testing::ReadFile(path);
  Open(path);
  ASSERT_TRUE(Env().HasMap());
  // Save is offered only for a modified map; an edit enables it.
  Env().Document().MarkUnsaved();
  ASSERT_TRUE(mdi->btnSave->isEnabled());
  mdi->btnSave->click();
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_FALSE(Env().DeleteSnapshotKept());
  const std::vector<uint8_t> after = testing::ReadFile(path);
  ASSERT_EQ(after.size(), before.size());
  // The name field holds the file name in capitals, zero-filled; nothing else changed.
  const std::string name(reinterpret_cast<const char*>(after.data()) + mapdoc::CMap::kNameOffset, 16);
  EXPECT_EQ(name, std::string("VILLAGE.MAP\0\0\0\0\0", 16));
  std::vector<uint8_t> expected = before;
  std::copy(after.begin() + mapdoc::CMap::kNameOffset, after.begin() + mapdoc::CMap::kNameOffset + 16,
            expected.begin() + mapdoc::CMap::kNameOffset);
  EXPECT_EQ(after, expected);
  EXPECT_NE(Env().lblInfo->text().indexOf("VILLAGE.MAP"), -1);
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(EditorFixture, SaveAsThenSaveWriteTheNewName) {
  const auto path = WriteMap("first.map", TwoElevationMap());
  const std::vector<uint8_t> original = testing::ReadFile(path);
  Open(path);
  const auto renamed = dir / "maps" / "renamed.map";
  dialogs.answers.push_back(QString::fromStdString(renamed.string()));
  mdi->btnSaveAs->click();
  ASSERT_EQ(dialogs.saveRequests.size(), 1u);
  EXPECT_EQ(dialogs.saveRequests[0].filter, "Cindral 1&2 map file (*.map)");
  EXPECT_EQ(dialogs.saveRequests[0].defaultSuffix, "map");
  EXPECT_EQ(Env().windowTitle(), QString::fromStdString(renamed.string()));
  ASSERT_TRUE(std::filesystem::exists(renamed));
  EXPECT_EQ(testing::ReadFile(path), original);

  Env().Document().MarkUnsaved();
  mdi->btnSave->click();
  const std::vector<uint8_t> saved = testing::ReadFile(renamed);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(saved.data()) + 4, 16), std::string("RENAMED.MAP\0\0\0\0\0", 16));
  EXPECT_EQ(testing::ReadFile(path), original);
  // The next Open dialog starts with the new name.
  mdi->btnOpen->click();
  EXPECT_EQ(dialogs.openRequests.back().startFile, QString::fromStdString(renamed.string()));
  EXPECT_TRUE(Env().HasMap());
}

TEST_F(EditorFixture, AFailedSaveKeepsSaveEnabledAndTheOldFile) {
  const auto path = WriteMap("kept.map", TwoElevationMap());
  const std::vector<uint8_t> before = testing::ReadFile(path);
  Open(path);
  Env().Document().Tiles().SetFloor(5, 5, 0, 3);
  Env().Document().MarkUnsaved();
  // The writer's temporary file beside the map cannot be made: a folder holds its name.
  std::filesystem::path blocker = path;
  blocker += ".saving-" + std::to_string(::getpid());
  std::filesystem::create_directories(blocker / "x");
  mdi->btnSave->click();
  EXPECT_TRUE(mdi->btnSave->isEnabled());
  EXPECT_EQ(testing::ReadFile(path), before);
  ASSERT_EQ(messages.messages.size(), 1u);
  EXPECT_EQ(messages.messages[0].caption, "Error");
  EXPECT_NE(messages.messages[0].text.find(path.string()), std::string::npos);

  // Once the way is clear the same Save succeeds.
  std::filesystem::remove_all(blocker);
  mdi->btnSave->click();
  EXPECT_FALSE(mdi->btnSave->isEnabled());
  EXPECT_NE(testing::ReadFile(path), before);
}

TEST_F(EditorFixture, TheCloseBoxLeavesTheWindow) {
  Open(WriteMap("a.map", TwoElevationMap()));
  TfrmEnv* window = mdi->frmEnv;
  EXPECT_FALSE(window->close());
  QCloseEvent event;
  QApplication::sendEvent(window, &event);
  EXPECT_FALSE(event.isAccepted());
  EXPECT_EQ(mdi->frmEnv, window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(window->HasMap());
}

// The map window's panels fill the main window's client area exactly, for a
// map opened as the command line opens it (OpenMap once the main window
// shows), and follow every resize; below the least map area the form scrolls.
TEST_F(EditorFixture, TheMapWindowFitsTheClientAreaAndFollowsResizing) {
  struct Case {
    int width, height;
    int areaWidth, areaHeight;
  };
  const Case cases[] = {{1280, 1024, 1170, 869}, {430, 355, 320, 200}, {0, 0, 320, 200}};
  for (const Case& c : cases) {
    const MapArea area = ComputeMapArea(c.width, c.height);
    EXPECT_EQ(area.width, c.areaWidth) << c.width;
    EXPECT_EQ(area.height, c.areaHeight) << c.height;
  }

  mdi->showNormal();
  mdi->resize(1200, 800);
  mdi->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(mdi.get()));
  mdi->OpenMap(QString::fromStdString(WriteMap("a.map", TwoElevationMap()).string()));
  ASSERT_TRUE(mdi->frmEnv != nullptr && Env().HasMap());
  const auto fits = [&](const char* when) {
    QCoreApplication::processEvents();
    const QSize client = Env().scrForm->viewport()->size();
    EXPECT_EQ(Env().form->size(), client) << when;
    EXPECT_FALSE(Env().scrForm->horizontalScrollBar()->isVisible()) << when;
    EXPECT_FALSE(Env().scrForm->verticalScrollBar()->isVisible()) << when;
    // The palette's scroll bar and the inventory buttons inside the form.
    EXPECT_LE(Env().ObjectPanel->geometry().bottom(), client.height()) << when;
    EXPECT_LE(Env().btnRemove->mapTo(Env().form, QPoint(0, Env().btnRemove->height())).y(), client.height()) << when;
    EXPECT_EQ(Env().imgMap->size(), QSize(Env().Area().width - 10, Env().Area().height - 10)) << when;
    EXPECT_EQ(Env().MapSurface().Width(), Env().imgMap->width()) << when;
    EXPECT_EQ(Env().PaletteSurface().Width(), Env().imgObj->width()) << when;
    EXPECT_EQ(Env().Palette().Cells(), view::PaletteCellsFor(Env().imgObj->width())) << when;
  };
  fits("opened");
  const MapArea opened = Env().Area();
  mdi->resize(1000, 700);
  fits("resized");
  EXPECT_EQ(Env().Area().width, opened.width - 200);
  EXPECT_EQ(Env().Area().height, opened.height - 100);

  EXPECT_EQ(Env().MinimapPanel->x(), Env().shp->x() + Env().shp->width() + 2);
  EXPECT_EQ(Env().InvenPanel->y() + Env().InvenPanel->height(), Env().shp->y() + Env().shp->height());
  EXPECT_EQ(Env().ObjectPanel->y(), Env().shp->y() + Env().shp->height());
  EXPECT_EQ(Env().ObjectPanel->x() + Env().ObjectPanel->width(), Env().InvenPanel->x() + Env().InvenPanel->width() - 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Env().sbarPanels[size_t(i)]->width(), TfrmEnv::kPanelWidths[size_t(i)]);
}

TEST_F(EditorFixture, DemoMapsOfBothGamesOpenAndSaveUnchanged) {
  for (const int version : {1, 2}) {
    const std::filesystem::path game = dir / ("demo" + std::to_string(version));
    gamekit::demo::WriteDemoGame(game, {.version = version, .startFolder = {}});
    mdi.reset();
    MakeEditorFor(game);
    for (const auto& entry : std::filesystem::directory_iterator(game / "data" / "maps")) {
      const std::vector<uint8_t> before = testing::ReadFile(entry.path());
      Open(entry.path());
      ASSERT_NE(mdi->frmEnv, nullptr);
      ASSERT_TRUE(Env().HasMap()) << entry.path();
      EXPECT_EQ(Env().lblInfo->text().startsWith(version == 1 ? "[CINDRAL 1]" : "[CINDRAL 2]"), true)
          << Env().lblInfo->text().toStdString();
      EXPECT_GT(Env().RedrawCount(), 0);
      const auto copy = dir / "saved" / entry.path().filename();
      std::filesystem::create_directories(copy.parent_path());
      dialogs.answers.push_back(QString::fromStdString(copy.string()));
      mdi->btnSaveAs->click();
      // The demo maps carry their own file name, so the copy is the same file.
      EXPECT_EQ(testing::ReadFile(copy), before) << entry.path();
    }
  }
  EXPECT_TRUE(messages.messages.empty());
}

TEST_F(EditorFixture, TheProgressWindowShowsTheStagesWhileTheMapLoads) {
  const auto map = WriteMap("a.map", TwoElevationMap());
  // A timer that runs whenever the load lets messages through.
  std::vector<QString> seen;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (mdi->frmPBar == nullptr) return;
    const QString stage = mdi->frmPBar->CaptionText() + " / " + mdi->frmPBar->StatusText();
    if (seen.empty() || seen.back() != stage) seen.push_back(stage);
    EXPECT_TRUE(mdi->frmPBar->isVisible());
    EXPECT_EQ(mdi->frmEnv->FileName(), QString::fromStdString(map.string()));
  });
  watch.start();
  Open(map);
  watch.stop();
  const std::vector<QString> expected = {"Loading map data / Load header ...", "Loading map data / Load tileset ...",
                                         "Loading map data / Load objects ...", "Loading map data / Load pro files ...",
                                         "Loading map data / Load frm files ..."};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(mdi->frmPBar, nullptr);
}

}  // namespace
}  // namespace zorvil::core
