// The object palette over the palette game: scroll ranges in both modes, the
// cells a panel shows, pictures fitted to their box, labels and their colours,
// and the sprites shown for entries whose art or prototype is missing. Every
// picture is a solid rectangle of its own palette index, so a pixel tells
// which sprite drew it.
#include "view/Palette.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QGuiApplication>
#include <climits>
#include <string>

#include "view/GuiApp.h"
#include "view/PaletteSession.h"

namespace zorvil::view {
namespace {

using drawing::Surface;
using testing::render::PaletteSession;
namespace render = testing::render;

constexpr int kPanelHeight = 88;

int Centre(int cell) { return kPaletteFirstCentre + kPaletteCellWidth * cell; }

class PaletteTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Labels are written through Qt's fonts.
    testing::EnsureGuiApplication("view_tests");
  }

  void SetUp() override { palette.SetCells(8); }

  void Show(int tab, int position = -1) {
    palette.Setup(tab, s.Sources());
    if (position >= 0) palette.SetScrollPosition(position);
  }
  void Draw(int32_t pick = -1, int32_t highlight = -1) { palette.Draw(surface, s.Sources(), pick, highlight); }
  // The filled rectangle of a palette index.
  void ExpectPicture(const drawing::Rect& r, uint8_t index) { testing::ExpectFilledRect(surface, r, s.Colour(index)); }
  // The label area of a cell, from its start to the next cell's label.
  static drawing::Rect LabelArea(int cell) {
    return {Centre(cell) - 40, kPaletteLabelY, kPaletteCellWidth, kPanelHeight - kPaletteLabelY};
  }
  // Whether the cell's label area holds exactly `text` written in `colour`.
  ::testing::AssertionResult LabelIs(int cell, const std::string& text, uint32_t colour) const {
    Surface expected(surface.Width(), surface.Height());
    drawing::TextStyle style = kPaletteLabelStyle;
    style.colour = colour;
    expected.TextOut(Centre(cell) - 40, kPaletteLabelY, text, style);
    const drawing::Rect area = LabelArea(cell);
    int lit = 0;
    for (int y = area.y; y < area.y + area.h; ++y) {
      for (int x = area.x; x < area.x + area.w; ++x) {
        if (surface.Pixel(x, y) != expected.Pixel(x, y)) {
          return ::testing::AssertionFailure() << "label of cell " << cell << " differs at " << x << "," << y;
        }
        lit += expected.Pixel(x, y) != 0;
      }
    }
    if (lit == 0) return ::testing::AssertionFailure() << "no text drawn for \"" << text << "\"";
    return ::testing::AssertionSuccess();
  }

  PaletteSession s;
  CObjectPalette palette;
  Surface surface{1600, kPanelHeight};
};

TEST(PaletteFunctionsTest, CellsForAPanelAreTheCellsDrawnUpToTheFiftySlots) {
  struct Case {
    int width, cells;
  };
  for (const Case& c : {Case{0, 1}, {-100, 1}, {125, 1}, {126, 1}, {211, 2}, {682, 7}, {1000, 11}, {4250, 49},
                        {4334, 50}, {100000, 50}}) {
    EXPECT_EQ(PaletteCellsFor(c.width), c.cells) << c.width;
  }
}

TEST(PaletteFunctionsTest, PicturesAreReducedToTheBoxKeepingProportionsAndNeverEnlarged) {
  struct Case {
    int w0, h0;
    PictureSize fit;
  };
  const Case cases[] = {{200, 100, {80, 40}}, {50, 124, {25, 62}}, {30, 20, {30, 20}},
                        {120, 62, {80, 41}},  {80, 62, {80, 62}},  {203, 100, {80, 39}},
                        {1, 1000, {0, 62}},   {0, 40, {0, 0}},     {40, -1, {0, 0}}};
  for (const Case& c : cases) EXPECT_EQ(FitPicture(c.w0, c.h0), c.fit) << c.w0 << " x " << c.h0;
}

TEST(PaletteFunctionsTest, LabelsCarryTheDirectionCountOnlyForObjectKinds) {
  struct Case {
    int kind;
    int32_t number;
    int directions;
    const char* label;
  };
  const Case cases[] = {{kTabScenery, 5, 6, "ID: 5 [6]"}, {kTabWalls, 12, 2, "ID: 12 [2]"}, {kTabItems, 3, 1, "ID: 3"},
                        {kTabMisc, 1, 0, "ID: 1"},        {kTabCritters, 1, 6, "ID: 1"},    {kTabTiles, 0, 6, "ID: 0"},
                        {kTabInventory, 2, 6, "ID: 2"}};
  for (const Case& c : cases) EXPECT_EQ(EntryLabel(c.kind, c.number, c.directions), c.label);
}

TEST(PaletteFunctionsTest, SubtypeLabels) {
  struct Case {
    int kind;
    int32_t number;
    uint32_t subtype;
    int index;
    const char* label;
  };
  const Case cases[] = {
      {kTabItems, 1, 0, 0, "[Armor]"},         {kTabItems, 1, 6, 6, "[Key]"},
      {kTabItems, 1, 7, 16, "[Generic]"},      {kTabScenery, 1, 0, 8, "[Portal]"},
      {kTabScenery, 1, 4, 12, "[Ladder Up]"},  {kTabScenery, 1, 5, 13, "[Generic]"},
      {kTabScenery, 16, 6, 15, "[Exit Grid]"}, {kTabScenery, 23, 99, 15, "[Exit Grid]"},
      {kTabScenery, 24, 6, 16, "[Generic]"},   {kTabInventory, 20, 1, 15, "[Exit Grid]"},
  };
  for (const Case& c : cases) {
    const int index = SubtypeLabelIndex(c.kind, c.number, c.subtype);
    EXPECT_EQ(index, c.index) << c.kind << " " << c.number << " " << c.subtype;
    EXPECT_STREQ(SubtypeLabel(index), c.label);
  }
  EXPECT_STREQ(SubtypeLabel(7), "");
  EXPECT_STREQ(SubtypeLabel(-1), "");
  EXPECT_STREQ(SubtypeLabel(kSubtypeLabelCount), "");
}

TEST_F(PaletteTest, PaletteSpriteOfBlockersTheHexCursorAndLoadedPrototypes) {
  struct Case {
    int kind;
    int32_t number;
    uint32_t sprite;
  };
  const Case fixed[] = {{2, 49, 915}, {2, 67, 22},  {2, 128, 23}, {2, 141, 24}, {2, 344, 25},
                        {3, 621, 22}, {3, 622, 23}, {5, 12, 12},  {7, -1, 19}};
  for (const Case& c : fixed) EXPECT_EQ(PaletteSprite(c.kind, c.number, *s.protos), c.sprite) << c.number;

  // Others read the loaded prototype: none before it is loaded, none when its file is missing.
  EXPECT_EQ(PaletteSprite(2, int32_t(render::kTallProto), *s.protos), kNoSprite);
  for (const uint32_t n : {render::kTallProto, render::kBeyondListProto, render::kNoFileProto}) {
    s.protos->LoadPro(2, n, false);
  }
  EXPECT_EQ(PaletteSprite(2, int32_t(render::kTallProto), *s.protos), 2u);
  EXPECT_EQ(PaletteSprite(2, int32_t(render::kBeyondListProto), *s.protos), 999u);
  EXPECT_EQ(PaletteSprite(2, int32_t(render::kNoFileProto), *s.protos), kNoSprite);
  for (const Case& c : {Case{7, 0, 0}, {5, 5, 0}, {2, 0, 0}, {2, -1, 0}, {2, 345, 0}, {6, 1, 0}, {-1, 1, 0}}) {
    EXPECT_EQ(PaletteSprite(c.kind, c.number, *s.protos), kNoSprite) << c.kind << " " << c.number;
  }
}

TEST_F(PaletteTest, APanelOf682PixelsShowsSevenCells) {
  surface = Surface(682, kPanelHeight);
  palette.SetCells(PaletteCellsFor(682));
  Show(kTabScenery);
  Draw();
  for (int c = 0; c < 7; ++c) EXPECT_EQ(palette.CellEntry(c), c + 1);
  // The eighth centre, 640, plus 80 reaches the panel's edge.
  EXPECT_EQ(palette.CellEntry(7), -1);
  EXPECT_EQ(palette.EntryAt(Centre(6)), 7);
  EXPECT_EQ(palette.EntryAt(0), 1);
  EXPECT_EQ(palette.EntryAt(7 * kPaletteCellWidth + 2), -1) << "right of the last cell";
  EXPECT_EQ(palette.EntryAt(8 * kPaletteCellWidth), -1) << "cell number Cells()";
  EXPECT_EQ(palette.EntryAt(-3), -1);
}

// Scrolled to its end, every panel width shows the list's last entry in its
// last drawn cell.
TEST_F(PaletteTest, TheLastEntryCanBeScrolledIntoViewAtEveryPanelWidth) {
  for (const int width : {682, 700, 1000, 1845, 1870, 1900, 4250}) {
    SCOPED_TRACE(width);
    surface = Surface(width, kPanelHeight);
    palette.SetCells(PaletteCellsFor(width));
    Show(kTabTiles);
    palette.SetScrollPosition(palette.ScrollMaximum());
    Draw();
    EXPECT_EQ(palette.CellEntry(palette.Cells() - 1), palette.EntryLimit());
    EXPECT_EQ(palette.CellEntry(palette.Cells()), -1);
  }
}

TEST_F(PaletteTest, ScrollRangesOfAllEntriesAndTheRememberedPositions) {
  Show(kTabTiles);
  EXPECT_EQ(palette.ScrollMinimum(), 0);
  EXPECT_EQ(palette.ScrollMaximum(), 2992);
  EXPECT_TRUE(palette.ScrollEnabled());
  palette.SetScrollPosition(5000);
  EXPECT_EQ(palette.ScrollPosition(), 2992);
  // The last cells reach the end of the tile list and no further.
  Draw();
  EXPECT_EQ(palette.CellEntry(7), 2999);
  EXPECT_EQ(palette.CellEntry(8), -1);

  Show(kTabScenery, 20);
  EXPECT_EQ(palette.ScrollMinimum(), 1);
  EXPECT_EQ(palette.ScrollMaximum(), 344 - 8 + 1);
  Show(kTabItems);  // three items: the range is the minimum alone
  EXPECT_EQ(palette.ScrollMaximum(), 1);
  EXPECT_FALSE(palette.ScrollEnabled());

  Show(kTabTiles);
  EXPECT_EQ(palette.ScrollPosition(), 2992);
  Show(kTabScenery);
  EXPECT_EQ(palette.ScrollPosition(), 20);
  // A range too short for the remembered position holds it at its end without forgetting it.
  palette.SetWorldMode(false);
  Show(kTabScenery);
  EXPECT_EQ(palette.ScrollPosition(), 1);
  EXPECT_EQ(palette.RememberedPosition(kTabScenery), 20);
  palette.SetScrollPosition(-5);
  EXPECT_EQ(palette.ScrollPosition(), 1);
}

TEST_F(PaletteTest, MapEntriesModeCountsTheEntriesInUse) {
  // 40 scenery prototypes in use: the odd numbers 3 to 81.
  for (uint32_t n = 3; n <= 81; n += 2) s.protos->LoadPro(2, n, true);
  s.frames->LoadTileSprite(2);
  s.frames->LoadTileSprite(7);
  palette.SetWorldMode(false);

  Show(kTabScenery, 1);
  EXPECT_EQ(palette.ScrollMinimum(), 1);
  EXPECT_EQ(palette.ScrollMaximum(), 33);
  Draw();
  EXPECT_EQ(palette.CellEntry(0), 3);
  EXPECT_EQ(palette.CellEntry(1), 5);
  palette.SetScrollPosition(33);
  Draw();
  EXPECT_EQ(palette.CellEntry(0), 67);
  EXPECT_EQ(palette.CellEntry(7), 81);
  EXPECT_EQ(palette.CellEntry(8), -1);

  Show(kTabTiles);
  EXPECT_FALSE(palette.ScrollEnabled());
  Draw();
  EXPECT_EQ(palette.CellEntry(0), 2);
  EXPECT_EQ(palette.CellEntry(1), 7);
  EXPECT_EQ(palette.CellEntry(2), -1);

  // A kind the map does not use at all: no cells, nothing to scroll.
  Show(kTabWalls);
  EXPECT_FALSE(palette.ScrollEnabled());
  Draw();
  for (int c = 0; c < kPaletteCellSlots; ++c) EXPECT_EQ(palette.CellEntry(c), -1);
  EXPECT_EQ(surface.Pixel(Centre(0), kPalettePictureCentreY), drawing::kBlack);

  // The palette's own loads mark nothing.
  EXPECT_EQ(s.protos->UsedCount[2], 40);
  EXPECT_EQ(s.frames->UsedCount(2), 0);
  EXPECT_EQ(s.frames->UsedCount(4), 2);
}

TEST_F(PaletteTest, APreparedPageIsDrawnWithoutReadingAFile) {
  // Every tab, all entries and the map's: preparing loads the page, drawing
  // it (the pick and the highlight changing) reads nothing, and preparing the
  // same page again reads nothing either, even where an entry's files are missing.
  s.protos->LoadPro(2, 3, true);
  s.frames->LoadTileSprite(2);
  int reads = 0;
  s.utilites.SetLookupRecorder([&](const std::string&, bool) { ++reads; });
  for (const bool world : {true, false}) {
    for (int tab = 0; tab < kPaletteTabCount; ++tab) {
      SCOPED_TRACE(::testing::Message() << "tab " << tab << " world " << world);
      palette.SetWorldMode(world);
      Show(tab);
      palette.Prepare(s.Sources(), surface.Width());
      reads = 0;
      palette.Prepare(s.Sources(), surface.Width());
      const std::array<int32_t, kPaletteCellSlots> cells = palette.CellSlots();
      for (const int32_t pick : {-1, cells[0], cells[1]}) std::as_const(palette).Draw(surface, pick, cells[2]);
      EXPECT_EQ(reads, 0);
      // The same picture as drawing with the sources at hand.
      const Surface drawn = surface;
      Draw(cells[1], cells[2]);
      EXPECT_TRUE(std::ranges::equal(drawn.Pixels(), surface.Pixels()));
    }
  }
  s.utilites.SetLookupRecorder({});
}

TEST_F(PaletteTest, PicturesAreFittedToTheirBoxAroundTheCellCentre) {
  Show(kTabScenery, int(render::kWideProto));
  Draw();
  ExpectPicture({Centre(0) - 40, 35 - 20, 80, 40}, render::kWideIndex);   // 200 x 100
  ExpectPicture({Centre(1) - 12, 35 - 31, 25, 62}, render::kTallIndex);   // 50 x 124
  ExpectPicture({Centre(2) - 15, 35 - 10, 30, 20}, render::kSmallIndex);  // 30 x 20
  ExpectPicture({Centre(3) - 20, 35 - 20, 40, 40}, render::kSixIndex);    // 40 x 40
  EXPECT_EQ(palette.CellEntry(0), int32_t(render::kWideProto));
}

TEST_F(PaletteTest, LabelsNameTheEntryInTheColourOfHighlightPickOrNeither) {
  Show(kTabScenery, 1);
  Draw(int32_t(render::kTallProto), int32_t(render::kSixProto));
  EXPECT_TRUE(LabelIs(0, "ID: 1", drawing::kWhite));
  EXPECT_TRUE(LabelIs(2, "ID: 3", drawing::kYellow));
  EXPECT_TRUE(LabelIs(4, "ID: 5 [6]", drawing::kGreen));
  // The pick's picture carries the selection overlay: an aqua frame around the fitted picture.
  const int left = Centre(2) - 12, top = 35 - 31;
  EXPECT_EQ(surface.Pixel(left, top), drawing::kAqua);
  EXPECT_EQ(surface.Pixel(left + 24, top + 61), drawing::kAqua);
  EXPECT_EQ(surface.Pixel(left + 12, top + 31), s.Colour(render::kTallIndex));
  EXPECT_EQ(surface.Pixel(Centre(0) - 10, 35 - 15), s.Colour(render::kSceneryIndex)) << "no overlay elsewhere";

  // A picked entry that is also highlighted is green; a critter of six directions has no count.
  Show(kTabCritters);
  Draw(1, 1);
  EXPECT_TRUE(LabelIs(0, "ID: 1", drawing::kGreen));
  EXPECT_EQ(EntrySprite(s.Sources(), kTabCritters, 1).Directions(), 6);
}

TEST_F(PaletteTest, EntriesWithoutTheirPictureShowTheBadImageOrTheFirstItem) {
  struct Case {
    int kind;
    int32_t number;
    const char* name;
  };
  const Case cases[] = {
      {kTabScenery, int32_t(render::kTallProto), "tall.frm"},
      {kTabScenery, int32_t(render::kMissingArtProto), "badimage.frm"},  // its file is missing
      {kTabScenery, int32_t(render::kBeyondListProto), "crate.frm"},     // sprite 999 of 6
      {kTabScenery, int32_t(render::kNoFileProto), "crate.frm"},         // no prototype
      {kTabScenery, 49, "crate.frm"},                                    // blocker picture 915 of 6
      {kTabScenery, 0, "crate.frm"},
      {kTabScenery, 345, "crate.frm"},
      {kTabWalls, 621, "crate.frm"},
      {kTabInventory, int32_t(render::kBagProto), "bag.frm"},
      {kTabInventory, 1, "crate.frm"},  // no inventory picture
      {kTabInventory, int32_t(render::kBadInvenProto), "crate.frm"},
      {kTabInventory, 4, "crate.frm"},
      {kTabCritters, int32_t(render::kCritterProto), "hmguardaa.frm"},
      {kTabCritters, 2, "crate.frm"},
      {kTabTiles, 2, "floor.frm"},
      {kTabTiles, render::kPaletteTileEntries, "crate.frm"},
      {kTabTiles, -1, "crate.frm"},
      {int(gamedata::kIntrface), kHexCursorEntry, "cursorhex.frm"},
      {9, 1, "crate.frm"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EntrySprite(s.Sources(), c.kind, c.number).Name(), c.name) << c.kind << " " << c.number;
  }
  // The bad image took the missing picture's slot, so it is read once.
  EXPECT_EQ(s.frames->Frame(2, 5).Name(), "badimage.frm");

  Show(kTabScenery, int32_t(render::kMissingArtProto));
  Draw();
  ExpectPicture({Centre(0) - 12, 35 - 12, 24, 24}, render::kBadImageIndex);
  ExpectPicture({Centre(1) - 5, 35 - 5, 10, 10}, render::kItemIndex);
  EXPECT_TRUE(s.messages.messages.empty());

  // None of it counts as use.
  for (uint32_t type = 0; type < sprites::CFrmSet::kTypeCount; ++type) EXPECT_EQ(s.frames->UsedCount(type), 0) << type;
  for (const int used : s.protos->UsedCount) EXPECT_EQ(used, 0);
  EXPECT_FALSE(s.protos->Element(2, render::kTallProto)->Used);
}

TEST_F(PaletteTest, AVeryWidePanelFillsTheFiftySlotsAndNoMore) {
  surface = Surface(6000, kPanelHeight);
  palette.SetCells(PaletteCellsFor(6000));
  EXPECT_EQ(palette.Cells(), 50);
  Show(kTabTiles);
  Draw();
  EXPECT_EQ(palette.CellEntry(49), 49);
  EXPECT_EQ(palette.EntryAt(Centre(49)), 49);
  EXPECT_EQ(palette.EntryAt(Centre(50)), -1);
  EXPECT_EQ(palette.EntryAt(INT_MAX), -1);
  EXPECT_EQ(surface.Pixel(Centre(50), 20), drawing::kBlack) << "no picture past the slots";
}

TEST_F(PaletteTest, NarrowOrEmptySurfacesShowNoCells) {
  for (const int width : {0, 100, 125}) {
    surface = Surface(width, kPanelHeight);
    Show(kTabScenery);
    Draw();
    EXPECT_EQ(palette.CellEntry(0), -1) << width;
  }
  surface = Surface(126, kPanelHeight);
  Draw();
  EXPECT_EQ(palette.CellEntry(0), 1);
}

TEST_F(PaletteTest, ShowingATileSwitchesToAllEntriesAndScrollsToIt) {
  s.frames->LoadTileSprite(2);
  palette.SetWorldMode(false);
  Show(kTabScenery);
  palette.ShowTile(2500, s.Sources());
  EXPECT_TRUE(palette.WorldMode());
  EXPECT_EQ(palette.Tab(), kTabTiles);
  EXPECT_EQ(palette.ScrollPosition(), 2500);
  EXPECT_EQ(palette.RememberedPosition(kTabTiles), 2500);
  Draw(-1, 2500);
  EXPECT_EQ(palette.CellEntry(0), 2500);
  EXPECT_TRUE(LabelIs(0, "ID: 2500", drawing::kGreen));

  palette.ShowTile(2999, s.Sources());
  EXPECT_EQ(palette.ScrollPosition(), 2992);
  palette.ShowTile(-4, s.Sources());
  EXPECT_EQ(palette.ScrollPosition(), 0);
}

}  // namespace
}  // namespace zorvil::view
