#pragma once
// The tool controller on the render game: a map document, the renderer, the
// prototype set and a recording host standing in for the map window.

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "drawing/Geometry.h"
#include "editing/ToolBox.h"
#include "editing/ToolController.h"
#include "gamedata/Msg.h"
#include "gamedata/ProSet.h"
#include "mapdoc/MapPrototypes.h"
#include "view/RenderSession.h"

namespace zorvil::editing {

// Records what the tools ask of the window, and what the tool bar would show
// (as a listener of the tool box); gives the draw settings the test sets.
class RecordingHost : public ToolHost, public DrawSettings {
 public:
  ToolController* controller = nullptr;
  int mapCursor = kCursorHand;
  int screenCursor = kCursorDefault;
  // The tool bar: every state the tool box announced, and how often the
  // Paint bar's group went all up (the hidden btnNone pressed).
  std::vector<ToolBoxState> announced;
  int noneCount = 0;
  std::vector<view::Visibility> pressedVisibility;  // visibility buttons put down
  int fullRedraws = 0;
  int scrollRedraws = 0;
  int presents = 0;
  std::map<int, std::string> panels;
  int selectionChanges = 0;
  int recordChanges = 0;
  std::vector<std::string> directionTexts;
  int tileShows = 0;
  int propertiesShown = 0;
  std::vector<std::string> itemLists;
  std::vector<ToolMode> shownTools;
  int chosenPreset = 0;
  std::deque<int32_t> presetNumbers;  // what the presets give, in order; -1 when empty
  std::vector<int> presetsAsked;
  bool allowBlocked = false;
  view::CMapRenderer* renderer = nullptr;
  view::ViewState* view = nullptr;
  // The inventory panel, drawn on every InventoryChanged as the map window draws it.
  int inventoryChanges = 0;
  drawing::Surface inventorySurface{200, 3 * view::kInventoryRowHeight};
  view::InventoryScroll inventoryScroll;

  void SetScreenCursor(int cursor) override { screenCursor = cursor; }
  // The tool bar and the map's cursor follow the tool box.
  void ToolBoxChanged(const ToolBoxState& state, int cursor) {
    mapCursor = cursor;
    const bool groupDown = !announced.empty() && (announced.back().blocker >= 0 || announced.back().randomDrawing);
    if (groupDown && state.blocker < 0 && !state.randomDrawing) ++noneCount;
    announced.push_back(state);
    shownTools.push_back(state.tool);
  }
  void SetVisibility(view::Visibility flag, bool on) override {
    if (on) pressedVisibility.push_back(flag);
    if (view) view->visible[size_t(flag)] = on;
  }
  void Redraw(bool full) override {
    ++(full ? fullRedraws : scrollRedraws);
    if (renderer && renderer->Redraw(full) && controller) controller->State().previewPosition.reset();
  }
  void Present() override { ++presents; }
  void SetPanelText(int panel, const std::string& text) override { panels[panel] = text; }
  // The document's change notice, followed as the map window follows it.
  void DocumentChanged(const mapdoc::MapDocument& doc, unsigned changes) {
    if (changes & mapdoc::kChangeSelection) ++selectionChanges;
    if (changes & mapdoc::kChangeRecords) ++recordChanges;
    panels[3] = "Selected: " + std::to_string(doc.Objects().SelectedCount());
  }
  void ShowDirection(const std::string& text) override { directionTexts.push_back(text); }
  void PaletteChanged(PaletteChange change) override {
    if (change == PaletteChange::kTileUnderPointer) ++tileShows;
  }
  void ShowProperties() override { ++propertiesShown; }
  void ShowItemList(const std::string& text) override { itemLists.push_back(text); }
  void InventoryChanged() override {
    ++inventoryChanges;
    if (controller)
      inventoryScroll = controller->Inventory().DrawInventory(inventorySurface, view::InventoryRows(inventorySurface.Height()));
  }
  int ChosenPreset() const override { return chosenPreset; }
  int32_t PickFromPreset(int index) override {
    presetsAsked.push_back(index);
    if (presetNumbers.empty()) return -1;
    const int32_t n = presetNumbers.front();
    presetNumbers.pop_front();
    return n;
  }
  bool AllowBlockedPlacement() const override { return allowBlocked; }
};

struct ToolFixture : ::testing::Test {
  // The render game, or the game `writeGame` writes.
  explicit ToolFixture(const std::function<void(const std::filesystem::path&)>& writeGame =
                           testing::render::WriteRenderGame)
      : session(640, 480, writeGame) {}

  testing::render::RenderSession session;
  gamedata::CProSet* protos = nullptr;
  std::unique_ptr<gamedata::CMsg> messages;
  RecordingHost host;
  std::unique_ptr<ToolBox> box;
  ToolController* tools = nullptr;

  // Opens the map as the editor does, its record lengths and new records'
  // fields from the game's prototypes, with hex (100, 100) in the middle of the 640 x 480 panel.
  void Open(const gamekit::MapBuilder& map) {
    // The tools of a map opened before go first: a drag they hold ends on its own document.
    host.controller = nullptr;
    tools = nullptr;
    box.reset();
    protos = session.protos.get();
    ASSERT_TRUE(session.Open(map, mapdoc::PrototypesOf(*protos)));
    messages = std::make_unique<gamedata::CMsg>(session.utilites);
    box = std::make_unique<ToolBox>(ToolResources{*session.doc,
                                                  *session.renderer,
                                                  session.view,
                                                  {*session.frames, *protos, *session.lists},
                                                  messages.get(),
                                                  &session.log,
                                                  session.dir / "Undo" / "undo.dat"},
                                    host, host);
    tools = &box->Tools();
    host.controller = tools;
    host.announced.clear();
    host.shownTools.clear();
    host.noneCount = 0;
    box->Subscribe([this](const ToolBoxState& state) { host.ToolBoxChanged(state, box->Cursor()); });
    session.doc->Subscribe([this](unsigned changes) { host.DocumentChanged(*session.doc, changes); });
    host.renderer = session.renderer.get();
    host.view = &session.view;
    const drawing::Point middle = drawing::HexToScreen(100, 100);
    session.View().scrollX = middle.x - 320;
    session.View().scrollY = middle.y - 240;
    session.renderer->Redraw(true);
  }

  EditState& State() { return tools->State(); }
  mapdoc::CObjSet& Objects() { return session.doc->Objects(); }

  // The panel point of a hex's centre, and a point inside the sprite drawn on it.
  drawing::Point HexCentre(int column, int row) {
    const drawing::Point at = drawing::HexToScreen(column, row);
    return {at.x - session.View().scrollX, at.y - session.View().scrollY};
  }

  void LeftClick(drawing::Point at, unsigned mods = kModNone) {
    tools->Press({Button::Left, mods, at});
    tools->Click(at, mods);
    tools->Release({Button::Left, mods, at});
  }
  void LeftDrag(drawing::Point from, drawing::Point to, unsigned mods = kModNone) {
    tools->Press({Button::Left, mods, from});
    tools->Move({Button::None, mods, to});
    if (from.x == to.x || from.y == to.y) tools->Click(to, mods);
    tools->Release({Button::Left, mods, to});
  }
  // Hexes of the selected top-level objects of an elevation, in walk order.
  std::vector<int32_t> SelectedHexes(int elevation = 0) {
    std::vector<int32_t> hexes;
    Objects().ForEachObject(elevation, [&](const mapdoc::RecordView& r) {
      if (r.IsSelected()) hexes.push_back(r.RawHex());
    });
    return hexes;
  }
  std::vector<int32_t> AllHexes(int elevation = 0) {
    std::vector<int32_t> hexes;
    Objects().ForEachObject(elevation, [&](const mapdoc::RecordView& r) { hexes.push_back(r.RawHex()); });
    return hexes;
  }

  // The document's bytes with every selection cleared, as Save writes them (the name field aside).
  std::vector<uint8_t> Saved() {
    session.doc->Objects().DeselectAll();
    return session.doc->Snapshot();
  }
};

// Where two byte strings first differ (their common length when one is a prefix of the other), for messages.
inline std::string FirstDifference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  if (i == a.size() && i == b.size()) return "equal";
  return "first difference at byte " + std::to_string(i) + " of " + std::to_string(a.size()) + " / " +
         std::to_string(b.size());
}

// A crate whose left half is transparent: what lies under that half can be picked through it.
inline void WriteHalfCrate(const std::filesystem::path& dir) {
  gamekit::FrmFrame frame = gamekit::SolidFrame(10, 10, testing::render::kItemIndex);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 5; ++x) frame.pixels[size_t(y * 10 + x)] = 0;
  }
  gamekit::FrmSprite sprite;
  sprite.directions = {{frame}};
  testing::WriteFile(testing::render::Loose(dir, testing::render::kItemSprite.path), gamekit::WriteFrm(sprite));
}

inline int32_t Hex(int column, int row) { return column + 200 * row; }

}  // namespace zorvil::editing
