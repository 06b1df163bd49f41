// Inventory editing without a window: picking a row of the panel, Add from
// the palette pick and when it is allowed, Remove with its undo snapshot and
// Change amount, each checked in the saved bytes against the map built with
// the gamekit writers.
#include "editing/ToolFixture.h"
#include "gamekit/MapBuilder.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"

namespace zorvil::editing {
namespace {

using gamekit::ItemSubtype;
using gamekit::MapBuilder;
using gamekit::MapObject;
using testing::render::Crate;
using testing::render::Critter;

constexpr uint32_t kItem = testing::render::kCrateProto;
constexpr int kRow = view::kInventoryRowHeight;

MapBuilder InventoryMap(MapObject owner) {
  MapBuilder map(20);
  map.Name("INVEN.MAP").Elevations(1).Add(0, owner.At(100, 100));
  return map;
}

// A critter holding three crates, then seven.
MapObject Holder() { return Critter().Holding(3, Crate()).Holding(7, Crate()); }

struct InventoryTest : ToolFixture {
  // Item 1 of the game, written as an item of this subtype, with a description.
  void WriteItem(ItemSubtype subtype) {
    const std::filesystem::path dir = session.dir.Path();
    testing::WriteFile(testing::render::Loose(dir, testing::render::ProtoPath("items", kItem)),
                       gamekit::ProBuilder(0, kItem).Subtype(uint32_t(subtype)).Bytes());
    testing::WriteFile(testing::render::Loose(dir, "text\\english\\game\\pro_item.msg"),
                       gamekit::MsgText({{1, "A plain wooden crate.", ""}}));
  }
  // Selects the object on hex (100, 100) by a click, as the select tool does.
  void ClickOwner() {
    const drawing::Point c = HexCentre(100, 100);
    box->Switch(kToolSelectObjects);
    LeftClick({c.x, c.y - 5});
    ASSERT_EQ(Objects().SelectedCount(), 1);
  }
  void ExpectSaved(const MapBuilder& expected, const char* label) {
    const std::vector<uint8_t> saved = Saved();
    EXPECT_EQ(saved, expected.Bytes()) << label << ": " << FirstDifference(saved, expected.Bytes());
  }
};

// The record the editor makes for item 1 added to an inventory: its art from the prototype (entry 0).
MapObject NewEntry(ItemSubtype subtype) { return MapObject::Item(subtype, kItem).Frm(testing::render::kCrateFid); }

TEST_F(InventoryTest, AddPutsThePickFirstWithAmountOneInACritter) {
  WriteItem(ItemSubtype::Misc);
  Open(InventoryMap(Critter().Holding(3, Crate())));
  ClickOwner();
  EXPECT_FALSE(tools->Inventory().CanAddToInventory());  // nothing picked yet
  // An ITEMS pick takes the draw-objects tool, which drops the selection: the owner is selected again.
  tools->Placement().PalettePicked(view::kTabItems, int32_t(kItem));
  EXPECT_FALSE(tools->Inventory().CanAddToInventory());
  ClickOwner();
  ASSERT_TRUE(tools->Inventory().CanAddToInventory());
  const int changes = host.inventoryChanges;
  tools->Inventory().AddToInventory();
  EXPECT_TRUE(session.doc->Modified());
  EXPECT_GT(host.inventoryChanges, changes);
  // The panel was reset and drawn again: the new entry in the first row, nothing picked.
  EXPECT_EQ(tools->Inventory().Panel().selectedRow, -1);
  EXPECT_TRUE(tools->Inventory().Panel().rows[1].Valid());
  EXPECT_FALSE(tools->Inventory().CanRemoveInventoryEntry());
  ExpectSaved(InventoryMap(Critter().Word(0x4C, 10).Holding(1, NewEntry(ItemSubtype::Misc)).Holding(3, Crate())),
              "critter");
}

TEST_F(InventoryTest, AContainerTakesTheInventoryPickAsAnItem) {
  WriteItem(ItemSubtype::Container);
  const MapObject box = MapObject::Item(ItemSubtype::Container, kItem).Frm(testing::render::kCrateFid);
  Open(InventoryMap(box));
  tools->Placement().PalettePicked(view::kTabInventory, int32_t(kItem));
  ClickOwner();
  ASSERT_TRUE(tools->Inventory().CanAddToInventory());
  tools->Inventory().AddToInventory();
  MapObject expected = box;
  expected.Word(0x4C, 10).Holding(1, NewEntry(ItemSubtype::Container));
  ExpectSaved(InventoryMap(expected), "container");
}

TEST_F(InventoryTest, AnArmourItemTakesNoInventory) {
  WriteItem(ItemSubtype::Armor);
  Open(InventoryMap(MapObject::Item(ItemSubtype::Armor, kItem).Frm(testing::render::kCrateFid)));
  tools->Placement().PalettePicked(view::kTabItems, int32_t(kItem));
  ClickOwner();
  EXPECT_FALSE(tools->Inventory().CanAddToInventory());
  tools->Inventory().AddToInventory();
  EXPECT_FALSE(session.doc->Modified());
}

TEST_F(InventoryTest, PickingARowShowsTheDescriptionAndEnablesChangeAndDel) {
  WriteItem(ItemSubtype::Misc);
  Open(InventoryMap(Holder()));
  ClickOwner();
  EXPECT_FALSE(tools->Inventory().CanChangeAmount());
  // Below the last listed entry, and above the panel: nothing.
  for (int y : {2 * kRow + 5, -1, 30 * kRow}) {
    tools->Inventory().SelectInventoryRow(y);
    EXPECT_FALSE(tools->Inventory().CanRemoveInventoryEntry()) << y;
  }
  tools->Inventory().SelectInventoryRow(kRow + 10);
  EXPECT_EQ(tools->Inventory().Panel().selectedRow, 1);
  EXPECT_EQ(tools->Inventory().SelectedAmount(), 7);
  EXPECT_EQ(host.panels[kNamePanel], "A plain wooden crate.");
  EXPECT_TRUE(tools->Inventory().CanChangeAmount());
  EXPECT_TRUE(tools->Inventory().CanRemoveInventoryEntry());
  // Picking nothing keeps the picked row; a selection change resets it.
  tools->Inventory().SelectInventoryRow(2 * kRow + 5);
  EXPECT_EQ(tools->Inventory().Panel().selectedRow, 1);
  tools->Selection().DeselectAll(true);
  EXPECT_EQ(tools->Inventory().Panel().selectedRow, -1);
  EXPECT_FALSE(tools->Inventory().CanChangeAmount());
}

// After a scroll the frame moves with the picked entry, and a pick scrolled
// out of view is given up: Count and Del never act on an entry not framed.
TEST_F(InventoryTest, ScrollingKeepsTheFrameOnThePickedEntryOrGivesThePickUp) {
  WriteItem(ItemSubtype::Misc);
  MapObject owner = Critter();
  for (uint32_t amount = 1; amount <= 5; ++amount) owner.Holding(amount, Crate());
  Open(InventoryMap(owner));
  ClickOwner();
  ASSERT_TRUE(host.inventoryScroll.enabled);
  const int rows = view::InventoryRows(host.inventorySurface.Height());
  tools->Inventory().SelectInventoryRow(kRow + 5);  // the second entry
  const std::optional<int32_t> picked = tools->Inventory().SelectedAmount();
  ASSERT_TRUE(picked);
  tools->Inventory().ScrollInventory(rows + 1, rows);  // one entry down: the picked one is on the first row
  EXPECT_EQ(tools->Inventory().Panel().selectedRow, 0);
  EXPECT_EQ(tools->Inventory().SelectedAmount(), picked);
  tools->Inventory().ScrollInventory(rows + 2, rows);  // out of view: no pick
  EXPECT_EQ(tools->Inventory().Panel().selectedRow, -1);
  EXPECT_FALSE(tools->Inventory().CanRemoveInventoryEntry());
  EXPECT_FALSE(tools->Inventory().CanChangeAmount());
}

TEST_F(InventoryTest, RemoveThenUndoBringsTheEntryBackWithItsAmount) {
  WriteItem(ItemSubtype::Misc);
  Open(InventoryMap(Holder()));
  const std::vector<uint8_t> before = Saved();
  ClickOwner();
  tools->Inventory().SelectInventoryRow(kRow);  // the seven crates
  tools->Inventory().RemoveInventoryEntry();
  EXPECT_TRUE(session.doc->Modified());
  EXPECT_TRUE(tools->Commands().CanRestoreDeleteSnapshot());
  EXPECT_FALSE(tools->Inventory().CanRemoveInventoryEntry());  // the panel was reset
  EXPECT_TRUE(std::filesystem::exists(session.dir / "Undo" / "undo.dat"));
  ExpectSaved(InventoryMap(Critter().Holding(3, Crate())), "removed");
  tools->Commands().RestoreDeleteSnapshot();
  const std::vector<uint8_t> restored = Saved();
  EXPECT_EQ(restored, before) << FirstDifference(restored, before);
  EXPECT_FALSE(tools->Commands().CanRestoreDeleteSnapshot());
}

TEST_F(InventoryTest, ChangeAmountStoresOnlyANewNonZeroValue) {
  WriteItem(ItemSubtype::Misc);
  Open(InventoryMap(Holder()));
  ClickOwner();
  tools->Inventory().ChangeAmount(12);  // no row picked
  EXPECT_FALSE(session.doc->Modified());
  tools->Inventory().SelectInventoryRow(5);  // the three crates
  for (int same : {3, 0}) {
    tools->Inventory().ChangeAmount(same);
    EXPECT_FALSE(session.doc->Modified()) << same;
  }
  tools->Inventory().ChangeAmount(12);
  EXPECT_TRUE(session.doc->Modified());
  // The row stays picked, showing the new amount.
  EXPECT_EQ(tools->Inventory().Panel().selectedRow, 0);
  EXPECT_EQ(tools->Inventory().SelectedAmount(), 12);
  ExpectSaved(InventoryMap(Critter().Holding(12, Crate()).Holding(7, Crate())), "changed");
}

}  // namespace
}  // namespace zorvil::editing
