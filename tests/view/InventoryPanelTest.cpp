// The inventory panel over the palette game with one more inventory picture:
// the rows a panel holds, the owner it finds, the entries listed from the
// first entry with their amounts, the scroll range, the selected row's frame
// and the pictures fitted into their rows. Every picture is a solid rectangle
// of its own palette index, so a pixel tells which sprite drew it.
#include "view/InventoryPanel.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QGuiApplication>
#include <memory>
#include <string>
#include <vector>

#include "mapdoc/MapDocument.h"
#include "view/GameSession.h"
#include "view/GuiApp.h"
#include "view/RenderGame.h"

namespace zorvil::view {
namespace {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapObject;
namespace render = testing::render;

constexpr int kWidth = 200;
constexpr int kRows = 3;
constexpr uint32_t kCrate = render::kCrateProto;  // no inventory picture
constexpr uint32_t kBag = render::kBagProto;      // a container shown by bag.frm (16 x 12)
constexpr uint32_t kWideItem = 4;                 // shown by a 120 x 62 picture
constexpr uint8_t kWideInvenIndex = 42;

// The palette game, its inven list holding a second, 120 x 62 picture for item 4.
void WriteInventoryGame(const std::filesystem::path& dir) {
  render::WritePaletteGame(dir);
  const auto put = [&](const std::string& gamePath, const auto& bytes) {
    testing::WriteFile(render::Loose(dir, gamePath), bytes);
  };
  put("art\\inven\\inven.lst", gamekit::LstText({"bag.frm", "wide.frm"}));
  put("art\\inven\\wide.frm", render::SolidFrm(120, 62, kWideInvenIndex));
  put("proto\\items\\items.lst", gamekit::LstText(render::ProtoList(4)));
  put(render::ProtoPath("items", kWideItem), gamekit::ProBuilder(0, kWideItem).Subtype(5).InvenFid(0x06000001).Bytes());
}

MapObject Crate() { return MapObject::Item(ItemSubtype::Misc, kCrate); }

class InventoryPanelTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Amounts are written through Qt's fonts.
    testing::EnsureGuiApplication("view_tests");
  }

  // Two containers on elevation 0: at (10, 10) ten entries (a crate, the bag,
  // the wide item, then crates), their amounts 100 to 109; at (20, 10) two crates.
  void SetUp() override {
    MapObject big = MapObject::Item(ItemSubtype::Container, kBag).At(10, 10);
    big.Holding(100, Crate()).Holding(101, MapObject::Item(ItemSubtype::Container, kBag));
    big.Holding(102, MapObject::Item(ItemSubtype::Misc, kWideItem));
    for (uint32_t i = 3; i < 10; ++i) big.Holding(100 + i, Crate());
    MapBuilder map(20);
    map.Elevations(1).Add(0, big);
    map.Add(0, MapObject::Item(ItemSubtype::Container, kBag).At(20, 10).Holding(5, Crate()).Holding(6, Crate()));
    doc = std::make_unique<mapdoc::MapDocument>(mapdoc::Prototypes{map.SubtypeLookup(), {}});
    ASSERT_FALSE(doc->LoadBytes(map.Bytes(), "test.map"));
  }

  mapdoc::CObjSet& Objects() { return doc->Objects(); }
  PaletteSources Sources() { return {*s.frames, *s.protos, *s.lists}; }
  // Selects the top-level object on hex (column, 10); returns its position.
  mapdoc::RecordPos Select(int column) {
    mapdoc::RecordPos pos = 0;
    Objects().ForEachObject(0, [&](const mapdoc::RecordView& r) {
      if (r.RawHex() == gamedata::HexNumber(column, 10)) pos = r.Pos();
    });
    Objects().Select(pos);
    return pos;
  }
  InventoryPanelShown Draw(int firstEntry, int selectedRow = -1) {
    return DrawInventoryPanel(surface, Sources(), Objects(), 0, kRows, firstEntry, selectedRow);
  }
  bool AllBlack() const {
    for (uint32_t p : surface.Pixels()) {
      if (p != 0) return false;
    }
    return true;
  }
  // The filled rectangle of a palette index.
  void ExpectPicture(const drawing::Rect& r, uint8_t index) { testing::ExpectFilledRect(surface, r, s.Colour(index)); }
  // Whether the top of row `row` (inside a frame, above a crate's picture) holds exactly `text` in green.
  ::testing::AssertionResult AmountIs(int row, const std::string& text) const {
    const int top = kInventoryRowHeight * row;
    drawing::Surface expected(surface.Width(), surface.Height());
    expected.TextOut(kInventoryTextX, top + kInventoryTextY, text, kInventoryTextStyle);
    int lit = 0;
    for (int y = top + 1; y < top + 24; ++y) {
      for (int x = 1; x < surface.Width() - 1; ++x) {
        if (surface.Pixel(x, y) != expected.Pixel(x, y)) {
          return ::testing::AssertionFailure() << "row " << row << " differs at " << x << "," << y;
        }
        lit += expected.Pixel(x, y) != 0;
      }
    }
    if (lit == 0) return ::testing::AssertionFailure() << "no text drawn for \"" << text << "\"";
    return ::testing::AssertionSuccess();
  }

  render::GameSession s{WriteInventoryGame};
  std::unique_ptr<mapdoc::MapDocument> doc;
  drawing::Surface surface{kWidth, kRows* kInventoryRowHeight};
};

TEST(InventoryRowsTest, RowsOfSixtyTwoPixelsWithinThreeAndTwentyFive) {
  struct Case {
    int height;
    int rows;
  };
  for (const Case& c : {Case{235, 3}, Case{300, 4}, Case{0, 3}, Case{-62, 3}, Case{1550, 25}, Case{1612, 25}}) {
    EXPECT_EQ(InventoryRows(c.height), c.rows) << c.height;
  }
}

TEST_F(InventoryPanelTest, WithoutASingleSelectedObjectThePanelStaysBlack) {
  struct Case {
    std::vector<int> selected;
    const char* label;
  };
  for (const Case& c : {Case{{}, "none"}, Case{{10, 20}, "two"}}) {
    Objects().DeselectAll();
    for (int column : c.selected) Select(column);
    surface.FillRect(surface.Bounds(), drawing::kWhite);
    const InventoryPanelShown shown = Draw(-1);
    EXPECT_TRUE(AllBlack()) << c.label;
    EXPECT_FALSE(shown.owner) << c.label;
    EXPECT_FALSE(shown.rows[0].Valid()) << c.label;
    EXPECT_EQ(shown.scroll, InventoryScroll{}) << c.label;
  }
  // The one selected object lies on another elevation than the panel's.
  Objects().DeselectAll();
  Select(10);
  EXPECT_FALSE(DrawInventoryPanel(surface, Sources(), Objects(), 1, kRows, -1, -1).owner);
  EXPECT_TRUE(AllBlack());
}

TEST_F(InventoryPanelTest, EntriesFromTheFirstEntryWithTheirAmountsAndTheScrollRange) {
  const mapdoc::RecordPos owner = Select(10);
  const std::vector<mapdoc::RecordView> entries = Objects().Entries(owner);
  ASSERT_EQ(entries.size(), 10u);
  // Position 10 of the range 3..10 shows entries 7, 8 and 9; row 1 is selected.
  InventoryPanelShown shown = Draw(7, 1);
  EXPECT_EQ(shown.owner, Objects().KeyOf(owner));
  EXPECT_EQ(shown.entryCount, 10);
  EXPECT_EQ(shown.scroll, (InventoryScroll{3, 10, 10, true}));
  for (int r = 0; r < kRows; ++r) {
    EXPECT_EQ(shown.rows[size_t(r)], entries[size_t(7 + r)].Key()) << r;
    EXPECT_TRUE(AmountIs(r, "x" + std::to_string(107 + r)));
  }
  EXPECT_FALSE(shown.rows[3].Valid());
  // The selected row's frame runs across the panel; the others have none.
  const uint32_t green = drawing::kGreen;
  for (const auto& [x, y] : {std::pair{0, 62}, {kWidth - 1, 62}, {0, 123}, {kWidth - 1, 123}, {100, 62}, {0, 90}}) {
    EXPECT_EQ(surface.Pixel(x, y), green) << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{0, 61}, {0, 124}, {kWidth - 1, 10}, {kWidth - 1, 150}}) {
    EXPECT_NE(surface.Pixel(x, y), green) << x << "," << y;
  }
  // After a reset (first entry -1) the list starts at the first entry, at the range's minimum.
  shown = Draw(-1);
  EXPECT_EQ(shown.rows[0], entries[0].Key());
  EXPECT_EQ(shown.scroll.position, 3);

  // Two entries: nothing to scroll through, and the third row stays empty.
  Objects().DeselectAll();
  Select(20);
  shown = Draw(-1);
  EXPECT_EQ(shown.scroll, (InventoryScroll{3, 3, 3, false}));
  EXPECT_TRUE(shown.rows[1].Valid());
  EXPECT_FALSE(shown.rows[2].Valid());
  EXPECT_TRUE(AmountIs(1, "x6"));
  for (int y = 2 * kInventoryRowHeight; y < surface.Height(); ++y) {
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(surface.Pixel(x, y), 0u) << x << "," << y;
  }
}

TEST_F(InventoryPanelTest, PicturesAreFittedAndCentredInTheirRows) {
  Select(10);
  Draw(-1);
  // Row 0, a crate without an inventory picture: the items list's first sprite (10 x 10).
  ExpectPicture({42 - 5, 31 - 5, 10, 10}, render::kItemIndex);
  // Row 1, the bag: 16 x 12 as it is, its picture counted as used by the map.
  ExpectPicture({42 - 8, 62 + 31 - 6, 16, 12}, render::kBagIndex);
  EXPECT_TRUE(s.frames->InUse(6, 0));
  // Row 2: 120 x 62 reduced to 80 x 41.
  ExpectPicture({42 - 40, 124 + 31 - 20, 80, 41}, kWideInvenIndex);
}

TEST_F(InventoryPanelTest, APreparedPanelIsDrawnWithoutReadingAFile) {
  Select(10);
  int reads = 0;
  s.utilites.SetLookupRecorder([&](const std::string&, bool) { ++reads; });
  const PaletteArt art = PrepareInventory(Sources(), Objects(), 0, kRows, 0);
  EXPECT_GT(reads, 0);  // the bag's and the wide item's pictures
  reads = 0;
  const InventoryPanelShown shown = DrawPreparedInventory(surface, art, Objects(), 0, kRows, 0, 1);
  EXPECT_EQ(reads, 0);
  s.utilites.SetLookupRecorder({});
  // The same panel as drawing with the sources at hand.
  const drawing::Surface drawn = surface;
  EXPECT_EQ(Draw(0, 1).rows, shown.rows);
  EXPECT_TRUE(std::ranges::equal(drawn.Pixels(), surface.Pixels()));
  // The pictures are the prepared ones: the wide item's in the third row.
  ExpectPicture({42 - 40, 124 + 31 - 20, 80, 41}, kWideInvenIndex);
}

}  // namespace
}  // namespace zorvil::view
