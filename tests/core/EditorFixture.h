#pragma once
// A small game and an editor to open its maps: a data folder with the
// palette, the name lists, a few tile sprites and prototypes, maps made by the
// map builder, and the main window with recorded message boxes and file
// dialogs answered from a queue.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QToolButton>
#include <deque>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Main.h"
#include "core/Mdi.h"
#include "gamekit/FrmWriter.h"
#include "gamekit/MapBuilder.h"
#include "gamekit/PalWriter.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"
#include "mainwindow/FileDialogs.h"
#include "support/TestSupport.h"

namespace zorvil::core {

// File dialogs that give the queued answers (nullopt: cancelled) and remember what they were asked.
class QueuedDialogs : public mainwindow::FileDialogs {
 public:
  std::optional<QString> OpenFile(QWidget*, const mainwindow::FileDialogRequest& request) override {
    openRequests.push_back(request);
    return Next();
  }
  std::optional<QString> SaveFile(QWidget*, const mainwindow::FileDialogRequest& request) override {
    saveRequests.push_back(request);
    return Next();
  }
  // The save question: answered from the queue, Discard when it is empty.
  mainwindow::SaveAnswer AskSaveChanges(QWidget*, const QString& fileName) override {
    saveQuestions.push_back(fileName);
    if (saveAnswers.empty()) return mainwindow::SaveAnswer::Discard;
    const mainwindow::SaveAnswer answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
  }
  // The recovery question: answered from the queue, Discard when it is empty.
  mainwindow::RestoreAnswer AskRestore(QWidget*, const QString& fileName) override {
    restoreQuestions.push_back(fileName);
    if (restoreAnswers.empty()) return mainwindow::RestoreAnswer::Discard;
    const mainwindow::RestoreAnswer answer = restoreAnswers.front();
    restoreAnswers.pop_front();
    return answer;
  }
  std::deque<std::optional<QString>> answers;
  std::deque<mainwindow::SaveAnswer> saveAnswers;
  std::vector<QString> saveQuestions;
  std::deque<mainwindow::RestoreAnswer> restoreAnswers;
  std::vector<QString> restoreQuestions;
  std::vector<mainwindow::FileDialogRequest> openRequests;
  std::vector<mainwindow::FileDialogRequest> saveRequests;

 private:
  std::optional<QString> Next() {
    if (answers.empty()) return std::nullopt;
    const QString answer = answers.front().value_or(QString());
    const bool given = answers.front().has_value();
    answers.pop_front();
    return given ? std::optional<QString>(answer) : std::nullopt;
  }
};

// Palette indexes of the fixture's tiles and their colours.
inline constexpr uint8_t kGrassIndex = 40;
inline constexpr uint8_t kStoneIndex = 80;

struct EditorFixture : ::testing::Test {
  testing::TempDir dir;
  testing::ScopedCurrentDir cwd{dir.Path()};
  testing::RecordingMessages messages;
  QueuedDialogs dialogs;
  std::unique_ptr<TfrmMDI> mdi;

  std::filesystem::path Data() const { return dir / "data"; }
  // Where the editor keeps the recovery files of unsaved maps.
  std::filesystem::path RecoveryDir() const { return dir / "state" / "recovery"; }

  // The game files every map of the fixture needs.
  void WriteGame() {
    gamekit::PalEntries palette = gamekit::GreyPalette();
    palette[kGrassIndex] = {10, 40, 10};
    palette[kStoneIndex] = {40, 40, 44};
    testing::WriteFile(Data() / "color.pal", gamekit::PalBytes(palette));
    // Tiles: 0 grid, 1 "no tile", 2 grass, 3 stone.
    testing::WriteFile(Data() / "art/tiles/tiles.lst",
                       gamekit::LstText({"grid000.frm", "blank.frm", "grass.frm", "stone.frm"}));
    WriteTile("grass.frm", kGrassIndex);
    WriteTile("stone.frm", kStoneIndex);
    for (const char* type : {"items", "critters", "scenery", "walls", "misc", "inven", "intrface"}) {
      testing::WriteFile(Data() / "art" / type / (std::string(type) + ".lst"), gamekit::LstText({"blank.frm"}));
    }
    // Prototypes: items 1 (misc item), scenery 1 (generic).
    testing::WriteFile(Data() / "proto/items/items.lst", gamekit::LstText({"00000001.pro"}));
    testing::WriteFile(Data() / "proto/items/00000001.pro", gamekit::ProBuilder(0, 1).Subtype(5).Bytes());
    testing::WriteFile(Data() / "proto/scenery/scenery.lst", gamekit::LstText({"00000001.pro"}));
    testing::WriteFile(Data() / "proto/scenery/00000001.pro", gamekit::ProBuilder(2, 1).Subtype(5).Bytes());
    testing::WriteFile(Data() / "scripts/scripts.lst", gamekit::LstText({"test.int"}));
    testing::WriteFile(Data() / "text/english/game/pro_item.msg", gamekit::MsgText({{100, "Rock", ""}}));
  }

  void WriteTile(const std::string& name, uint8_t index) {
    gamekit::PixelCanvas canvas(80, 36);
    canvas.FillDiamond(0, 0, 80, 36, index);
    gamekit::FrmSprite sprite;
    sprite.directions = {{canvas.ToFrame()}};
    testing::WriteFile(Data() / "art/tiles" / name, gamekit::WriteFrm(sprite));
  }

  // A map of two elevations: grass on elevation 0 (stone in column 0), stone
  // on elevation 1, an item and a scenery object on elevation 0.
  gamekit::MapBuilder TwoElevationMap() {
    gamekit::MapBuilder map(20);
    map.Name("BUILT.MAP").Elevations(2).GlobalVars({7}).LocalVars({1, 2});
    for (int y = 0; y < 100; ++y) {
      for (int x = 0; x < 100; ++x) {
        map.Floor(0, x, y, x == 0 ? 3 : 2);
        map.Floor(1, x, y, 3);
      }
    }
    map.Add(0, gamekit::MapObject::Item(gamekit::ItemSubtype::Misc, 1).At(100, 100));
    map.Add(0, gamekit::MapObject::Scenery(gamekit::ScenerySubtype::Generic, 1).At(102, 100));
    return map;
  }

  std::filesystem::path WriteMap(const std::string& name, const gamekit::MapBuilder& map) {
    const std::filesystem::path path = dir / "maps" / name;
    testing::WriteFile(path, map.Bytes());
    return path;
  }

  // The editor, keeping recovery files in `recoveryDir` (RecoveryDir() when empty).
  void MakeEditor(const std::filesystem::path& recoveryDir = {}) { MakeEditorFor(dir / "game", Data(), recoveryDir); }
  // The editor on the game in `game` with the data folder `data` (none given: the game's own).
  void MakeEditorFor(const std::filesystem::path& game, const std::filesystem::path& data = {},
                     const std::filesystem::path& recoveryDir = {}) {
    MdiServices services;
    services.messages = &messages;
    services.dialogs = &dialogs;
    services.settingsFile = dir / "settings.ini";
    services.exeDir = dir.Path();
    services.logFallbackDir = dir / "fallback";
    services.gameDir = game.string();
    if (!data.empty()) services.dataDir = data.string();
    services.recoveryDir = recoveryDir.empty() ? RecoveryDir() : recoveryDir;
    mdi = std::make_unique<TfrmMDI>(services);
    mdi->FormCreate();
  }

  void SetUp() override {
    std::filesystem::create_directories(dir / "game");
    WriteGame();
    MakeEditor();
  }

  void TearDown() override { mdi.reset(); }

  // Opens a map through the Open button, answering the dialog.
  void Open(const std::filesystem::path& path) {
    dialogs.answers.push_back(QString::fromStdString(path.string()));
    mdi->btnOpen->click();
  }

  std::vector<std::string> LogLines() const {
    std::vector<std::string> lines;
    std::istringstream in(testing::ReadText(dir / "zorvil.log"));
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  TfrmEnv& Env() { return *mdi->frmEnv; }
};

}  // namespace zorvil::core
