// Every tool of the tool box through its class, widget-free: a table of input
// sequences (press, moves, the platform's click, release), each event with its
// own modifiers, and what the sequence leaves: the selection, the objects'
// hexes, the floor, the tile rectangle, the view's position and the steps of
// the edit history.
#include <algorithm>
#include <functional>

#include "editing/ToolFixture.h"
#include "view/MapRenderer.h"

namespace zorvil::editing {
namespace {

using gamekit::MapBuilder;
using testing::render::kFloorTile;
using testing::render::Tree;

// Must differ from kFloorTile, or the painting cases could not tell a painted tile from an
// untouched one.
constexpr uint16_t kPlanks = 7;

// The trees stand on (100, 100) and (104, 100), which leaves (102, 100) free as the target for
// moving and placing. Floor on every tile lets the fill case check opposite corners of the map.
MapBuilder Field() {
  MapBuilder map(20);
  map.Name("TOOLS.MAP").Elevations(1);
  for (const uint32_t number : {1u, 2u}) map.Prototype(2, number, 5);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 100; ++x) map.Floor(0, x, y, kFloorTile);
  }
  map.Add(0, Tree().At(100, 100)).Add(0, Tree().At(104, 100));
  return map;
}

struct ToolClassesTest : ToolFixture {
  // A point on the map panel: on a hex's tree (its trunk), or on a floor tile's middle, moved by (dx, dy).
  struct Where {
    enum Kind { kHex, kTile } kind = kHex;
    int column = 0;
    int row = 0;
    int dx = 0;
    int dy = 0;
  };
  // Works out the panel point from the view as it is now, so the map must be open and the result
  // goes stale once the view scrolls. For a tile, (40, 18) leads from its screen origin to its
  // middle.
  drawing::Point At(const Where& w) {
    if (w.kind == Where::kTile) {
      const drawing::Point at = drawing::TileToScreen(w.column, w.row);
      return {at.x + 40 - session.View().scrollX + w.dx, at.y + 18 - session.View().scrollY + w.dy};
    }
    const drawing::Point c = HexCentre(w.column, w.row);
    // Ten pixels up is the trunk. A case that wants the hex centre itself passes dy = 10, which
    // cancels the shift: -10 + 10 = 0.
    return {c.x + w.dx, c.y - 10 + w.dy};
  }
  uint16_t Floor(int x, int y) { return session.doc->Tiles().GetFloor(x, y); }
  // The objects' hexes, in order.
  std::vector<int32_t> Hexes() {
    // Sorted so that the order of the records does not matter; duplicates stay, so two objects on
    // one hex show up as two entries.
    std::vector<int32_t> hexes = AllHexes();
    std::sort(hexes.begin(), hexes.end());
    return hexes;
  }
  // Leaves the select-objects tool in force; the test loop sets the case's own tool afterwards.
  void Click(const Where& where) {
    box->Switch(kToolSelectObjects);
    LeftClick(At(where));
  }
  // The key of the object on hex (column, row).
  mapdoc::RecordKey KeyAt(int column, int row) {
    // With no object on the hex the key stays value-initialised; with several, the last one
    // visited wins.
    mapdoc::RecordKey key{};
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.RawHex() == Hex(column, row)) key = r.Key();
    });
    return key;
  }
  drawing::Point scroll0;  // the view's position when the sequence began
};

// One event of a sequence.
struct Event {
  enum Kind { kPress, kMove, kClick, kRelease } kind;
  ToolClassesTest::Where where;
  unsigned mods = kModNone;
  // Read for a press only; the loop ignores it for the other kinds.
  bool doubleClick = false;
};

// A click: press, the platform's click, release.
std::vector<Event> ClickAt(ToolClassesTest::Where where, unsigned mods = kModNone) {
  return {{Event::kPress, where, mods}, {Event::kClick, where, mods}, {Event::kRelease, where, mods}};
}
// A drag through `points`, released at the last one.
std::vector<Event> DragThrough(std::vector<ToolClassesTest::Where> points, unsigned mods = kModNone) {
  // `points` must not be empty. Three points give a press, two moves and a release on the third;
  // unlike ClickAt, no click event is sent.
  std::vector<Event> events{{Event::kPress, points.front(), mods}};
  for (size_t i = 1; i < points.size(); ++i) events.push_back({Event::kMove, points[i], mods});
  events.push_back({Event::kRelease, points.back(), mods});
  return events;
}

TEST_F(ToolClassesTest, EachToolDoesWhatItsInputSequenceAsks) {
  using W = Where;
  struct Case {
    const char* name;
    ToolMode tool;
    // May be null when the case needs no preparation.
    std::function<void(ToolClassesTest&)> before;  // a pick, a selection
    std::vector<Event> events;
    std::function<void(ToolClassesTest&)> check;
    // Counted after `before` and the switch of tool, so what those do to the history is left out.
    size_t steps;  // history steps the sequence makes
  };
  // A hex number is row * 200 + column: 20100 for tree A and 20104 for tree B. Hex (102, 100) is
  // 20102 and falls between them, which is why the expected lists below name it in the middle.
  const int32_t treeA = Hex(100, 100), treeB = Hex(104, 100);
  const Case cases[] = {
      {"hand: the view follows the pointer", kToolHand, nullptr,
       DragThrough({W{W::kHex, 100, 100}, W{W::kHex, 100, 100, 40, 20}}),
       [](ToolClassesTest& t) {
         // The view scrolls against the pointer: 40 right and 20 down lower the scroll position by
         // 40 and 20.
         EXPECT_EQ(t.session.View().scrollX, t.scroll0.x - 40);
         EXPECT_EQ(t.session.View().scrollY, t.scroll0.y - 20);
       },
       0},
      {"select: a click picks", kToolSelectObjects, nullptr, ClickAt(W{W::kHex, 100, 100}),
       [=](ToolClassesTest& t) { EXPECT_EQ(t.SelectedHexes(), std::vector<int32_t>{treeA}); }, 0},
      {"select: Ctrl adds", kToolSelectObjects,
       [](ToolClassesTest& t) {
         t.Click(W{W::kHex, 100, 100});
       },
       ClickAt(W{W::kHex, 104, 100}, kModCtrl),
       [=](ToolClassesTest& t) {
         EXPECT_EQ(t.SelectedHexes(), (std::vector<int32_t>{treeA, treeB}));
       },
       0},
      {"select: a band takes both", kToolSelectObjects, nullptr,
       DragThrough({W{W::kHex, 104, 100, -60, -60}, W{W::kHex, 100, 100, 60, 30}}),
       [=](ToolClassesTest& t) {
         EXPECT_EQ(t.SelectedHexes(), (std::vector<int32_t>{treeA, treeB}));
       },
       0},
      {"move: the selection follows hex by hex", kToolMoveObjects,
       [](ToolClassesTest& t) { t.tools->Selection().SelectObjects({t.KeyAt(100, 100)}); },
       DragThrough({W{W::kHex, 100, 100, 0, 10}, W{W::kHex, 101, 100, 0, 10}, W{W::kHex, 102, 100, 0, 10}}),
       [=](ToolClassesTest& t) {
         // Two moves of one hex each take tree A from column 100 to 102. Tree B was not selected
         // and stays, and the whole drag is one history step.
         EXPECT_EQ(t.Hexes(), (std::vector<int32_t>{Hex(102, 100), treeB}));
       },
       1},
      {"draw objects: a click places", kToolDrawObjects,
       [](ToolClassesTest& t) { t.tools->Placement().PalettePicked(view::kTabScenery, 1); },
       ClickAt(W{W::kHex, 102, 100, 0, 10}),
       [=](ToolClassesTest& t) {
         EXPECT_EQ(t.Hexes(), (std::vector<int32_t>{treeA, Hex(102, 100), treeB}));
       },
       1},
      {"draw objects: Ctrl places on a taken hex", kToolDrawObjects,
       [](ToolClassesTest& t) { t.tools->Placement().PalettePicked(view::kTabScenery, 1); },
       ClickAt(W{W::kHex, 100, 100, 0, 10}, kModCtrl),
       [=](ToolClassesTest& t) {
         // The tree already there is kept, so its hex is listed twice.
         EXPECT_EQ(t.Hexes(), (std::vector<int32_t>{treeA, treeA, treeB}));
       },
       1},
      {"draw objects: a double click places once", kToolDrawObjects,
       [](ToolClassesTest& t) { t.tools->Placement().PalettePicked(view::kTabScenery, 1); },
       [] {
         const W at{W::kHex, 102, 100, 0, 10};
         std::vector<Event> e = ClickAt(at);
         // Only the second press is marked as a double click, yet a click and a release follow it
         // as usual; together they must not add a second tree or a second step.
         e.push_back({Event::kPress, at, kModNone, true});
         e.push_back({Event::kClick, at});
         e.push_back({Event::kRelease, at});
         return e;
       }(),
       [=](ToolClassesTest& t) {
         EXPECT_EQ(t.Hexes(), (std::vector<int32_t>{treeA, Hex(102, 100), treeB}));
       },
       1},
      {"draw floor: a drag paints what it crosses", kToolDrawFloor,
       [](ToolClassesTest& t) { t.tools->Placement().PalettePicked(view::kTabTiles, kPlanks); },
       DragThrough({W{W::kTile, 50, 50}, W{W::kTile, 51, 50}, W{W::kTile, 52, 50}}),
       [](ToolClassesTest& t) {
         for (int x = 50; x <= 52; ++x) EXPECT_EQ(t.Floor(x, 50), kPlanks) << x;
         // The tile past the end of the drag keeps its floor, so painting stopped where the
         // pointer did.
         EXPECT_EQ(t.Floor(53, 50), kFloorTile);
       },
       1},
      {"draw floor: Shift+click fills", kToolDrawFloor,
       [](ToolClassesTest& t) { t.tools->Placement().PalettePicked(view::kTabTiles, kPlanks); },
       ClickAt(W{W::kTile, 50, 50}, kModShift),
       [](ToolClassesTest& t) {
         // The fill starts at (50, 50), so finding planks in two opposite corners shows that it
         // spread over the map, all in one step.
         EXPECT_EQ(t.Floor(0, 0), kPlanks);
         EXPECT_EQ(t.Floor(99, 99), kPlanks);
       },
       1},
      {"select floor: a drag selects the rectangle", kToolSelectFloor, nullptr,
       DragThrough({W{W::kTile, 50, 50}, W{W::kTile, 52, 51}}),
       [](ToolClassesTest& t) { EXPECT_EQ(t.session.doc->Tiles().SelectionKind(), mapdoc::CTileSet::kFloorSelection); },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Field());
    // Taken after Open, so it is this map's starting position.
    scroll0 = {session.View().scrollX, session.View().scrollY};
    // Runs before the switch because a palette pick or Click can change the tool itself; the
    // case's tool must have the last word.
    if (c.before) c.before(*this);
    box->Switch(c.tool);
    const size_t stepsBefore = session.doc->History().StepCount();
    for (const Event& e : c.events) {
      // Converted one event at a time, since an earlier event may have scrolled the view.
      const drawing::Point at = At(e.where);
      switch (e.kind) {
        case Event::kPress:
          tools->Press({Button::Left, e.mods, at, e.doubleClick});
          break;
        case Event::kMove:
          // A move names no button even during a drag, so the tools have to remember the press.
          tools->Move({Button::None, e.mods, at});
          break;
        case Event::kClick:
          tools->Click(at, e.mods);
          break;
        case Event::kRelease:
          tools->Release({Button::Left, e.mods, at});
          break;
      }
    }
    EXPECT_FALSE(tools->Dragging());
    c.check(*this);
    // The counts are unsigned: losing a step would wrap to a huge number and still fail the
    // comparison.
    EXPECT_EQ(session.doc->History().StepCount() - stepsBefore, c.steps);
  }
}

// Scenery prototype 2 is listed but has no prototype file in this game: no
// record can be made of it; its ghost is tinted and a click says why instead of doing nothing.
TEST_F(ToolClassesTest, APickWithoutItsPrototypeFileIsRefusedWithAMessage) {
  Open(Field());
  tools->Placement().PalettePicked(view::kTabScenery, 2);
  // Taken after the pick, so the comparison covers the move and the click alone.
  const std::vector<uint8_t> before = session.doc->Snapshot();
  // A free hex, so an occupied one cannot be the reason for the refusal.
  const drawing::Point at = At(Where{Where::kHex, 102, 100, 0, 10});
  // Hovering is enough to raise the warning; it is checked before any click.
  tools->Move({Button::None, kModNone, at});
  EXPECT_TRUE(tools->Placement().WarningShown());
  LeftClick(at);
  EXPECT_EQ(session.doc->Snapshot(), before);
  // The number joins type 2 in the top byte with prototype 2 in the lower ones: 0x02000000 + 2.
  EXPECT_EQ(host.panels[kNamePanel],
            "Prototype 0x02000002 cannot be placed: its file is missing or too short for its subtype.");
  EXPECT_EQ(session.doc->History().StepCount(), 0u);
}

}  // namespace
}  // namespace zorvil::editing
