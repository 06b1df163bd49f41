/*
 * Lists what the one selected object holds, in two steps: preparing loads and counts the pictures,
 * drawing then paints from them. Both steps find the owner, its entries and the first row through
 * EntriesShown, so with the same arguments they agree on which items are on show. PrepareInventory
 * must therefore run before DrawPreparedInventory with the same elevation, rows and first entry;
 * DrawInventoryPanel chains the two.
 */
#include "view/InventoryPanel.h"

#include <algorithm>
#include <string>
#include <vector>

#include "gamedata/ListFiles.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "mapdoc/ObjSet.h"
#include "sprites/FrmSet.h"

namespace zorvil::view {

namespace {

constexpr uint32_t kItemsType = 0;
constexpr uint32_t kInvenType = 6;

// Marks the inventory picture of item prototype `number` as used by the map,
// as the entries' pictures are when a map's art is loaded. The picture itself
// was loaded by EntrySprite; nothing for an item without one (0xFFFF) or one
// beyond the inven list.
void CountInventoryPicture(const PaletteSources& sources, uint32_t number) {
  // Prototype numbers run from 1 up to and including the list's count, so 0 is turned away here.
  if (number < 1 || number > sources.protos.ListCount(kItemsType)) return;
  const gamedata::CPro* pro = sources.protos.Element(kItemsType, number);
  if (pro == nullptr || !pro->Loaded() || !pro->HoldsInvenFid()) return;
  const uint32_t picture = pro->InvenFidLow();
  const std::vector<std::string>& list = sources.lists.ArtLists[kInvenType];
  // The picture number indexes the list from 0, so one equal to the list's size is already past
  // its end.
  if (picture == kNoSprite || picture >= list.size()) return;
  sources.frames.LoadSprite(sources.frames.Utilites().ArtPath(kInvenType, list[picture]), kInvenType, picture, true);
}

}  // namespace

int InventoryRows(int panelHeight) {
  // A height of 400 gives 6 rows; 100 gives 1, raised to 3; 2000 gives 32, cut to 25.
  return std::clamp(panelHeight / kInventoryRowHeight, kInventoryMinRows, kInventoryMaxRows);
}

std::optional<mapdoc::RecordView> InventoryOwner(const mapdoc::CObjSet& objects, int elevation) {
  if (objects.SelectedCount() != 1) return std::nullopt;
  std::optional<mapdoc::RecordView> owner;
  // The walk runs on after a match, so the test on `owner` keeps a later selected record from
  // replacing the first.
  objects.ForEachObject(elevation, [&](const mapdoc::RecordView& record) {
    if (!owner && record.IsSelected()) owner = record;
  });
  return owner;
}

namespace {

// The entries the panel shows and their owner; no owner when InventoryOwner finds none.
struct ShownEntries {
  std::optional<mapdoc::RecordView> owner;
  std::vector<mapdoc::RecordView> entries;  // all of the owner's
  // May lie past the last entry, so the loops test it against the entry count before indexing.
  size_t first = 0;                         // the first shown
  int rows = 1;
};

ShownEntries EntriesShown(const mapdoc::CObjSet& objects, int elevation, int rows, int firstEntry) {
  ShownEntries shown;
  shown.owner = InventoryOwner(objects, elevation);
  if (!shown.owner) return shown;
  shown.entries = objects.Entries(shown.owner->Pos());
  // Negative values become 0 before the cast, which would otherwise turn them into a huge index.
  shown.first = size_t(std::max(firstEntry, 0));
  // The upper limit keeps row numbers inside the fixed array of keys in InventoryPanelShown.
  shown.rows = std::clamp(rows, 1, kInventoryMaxRows);
  return shown;
}

}  // namespace

PaletteArt PrepareInventory(const PaletteSources& sources, const mapdoc::CObjSet& objects, int elevation, int rows,
                            int firstEntry) {
  const ShownEntries shown = EntriesShown(objects, elevation, rows, firstEntry);
  // With 10 entries, first 8 and 5 rows, only entries 8 and 9 are prepared. Without an owner the
  // list is empty and the loop does nothing.
  for (int r = 0; r < shown.rows && shown.first + size_t(r) < shown.entries.size(); ++r) {
    // The entry's item prototype, whatever type its identifier names.
    const uint32_t number = shown.entries[shown.first + size_t(r)].GetProtoId().index;
    // Called for its loading alone, ahead of the count below; the result is not used.
    EntrySprite(sources, kTabInventory, int32_t(number));
    CountInventoryPicture(sources, number);
  }
  return sources;
}

InventoryPanelShown DrawInventoryPanel(drawing::Surface& surface, const PaletteSources& sources,
                                       const mapdoc::CObjSet& objects, int elevation, int rows, int firstEntry,
                                       int selectedRow) {
  // The preparation is an argument of the call, so it has finished before any drawing starts.
  return DrawPreparedInventory(surface, PrepareInventory(sources, objects, elevation, rows, firstEntry), objects,
                               elevation, rows, firstEntry, selectedRow);
}

InventoryPanelShown DrawPreparedInventory(drawing::Surface& surface, const PaletteArt& art,
                                          const mapdoc::CObjSet& objects, int elevation, int rows, int firstEntry,
                                          int selectedRow) {
  InventoryPanelShown shown;
  // Cleared ahead of the early returns, so the previous owner's rows do not stay on the panel.
  surface.Clear();
  const ShownEntries list = EntriesShown(objects, elevation, rows, firstEntry);
  if (!list.owner) return shown;
  // Set before the test for entries, so an object holding nothing is still reported as the owner,
  // with the scroll bar left disabled.
  shown.owner = list.owner->Key();
  rows = list.rows;
  const std::vector<mapdoc::RecordView>& entries = list.entries;
  shown.entryCount = int(entries.size());
  if (entries.empty()) return shown;
  InventoryScroll& scroll = shown.scroll;
  scroll.minimum = rows;
  scroll.maximum = std::max(shown.entryCount, rows);
  // With 10 entries and 4 rows the bar runs from 4 to 10: first entry 3 gives position 7, and
  // first entry 9 gives 13, held to 10.
  scroll.position = std::clamp(std::max(firstEntry, 0) + rows, scroll.minimum, scroll.maximum);
  scroll.enabled = scroll.maximum > rows;

  drawing::TextStyle style = kInventoryTextStyle;
  const size_t first = list.first;
  for (int r = 0; r < rows && first + size_t(r) < entries.size(); ++r) {
    const mapdoc::RecordView& entry = entries[first + size_t(r)];
    const int top = kInventoryRowHeight * r;
    // The entry's item prototype, whatever type its identifier names.
    const uint32_t number = entry.GetProtoId().index;
    const sprites::CFrame& sprite = ShownInventorySprite(art, int32_t(number));
    const int w0 = sprite.FrameWidth(0, 0);
    const int h0 = sprite.FrameHeight(0, 0);
    const PictureSize fit = FitPicture(w0, h0);
    // A picture fitted to 80 x 62 in the second row (top 62) lands at x = 42 - 40 = 2 and y = 62 +
    // 31 - 31 = 62.
    const drawing::Rect place{kInventoryPictureCentreX - fit.w / 2, top + kInventoryRowHeight / 2 - fit.h / 2, fit.w,
                              fit.h};
    // An entry without a drawable picture skips only the blit; its key and amount still fill the
    // row.
    if (const drawing::Surface* atlas = sprite.Surface(); atlas != nullptr && !place.Empty()) {
      surface.BltKeyedScaled(place, *atlas, {sprite.AtlasX(0, 0), sprite.AtlasY(0, 0), w0, h0});
    }
    // `selectedRow` counts from the top of the panel, not from the first entry, and a value
    // outside the drawn rows frames nothing. Framing after the picture keeps the frame on top of
    // it.
    if (r == selectedRow) surface.FrameRect({0, top, surface.Width(), kInventoryRowHeight}, kInventoryColour);
    shown.rows[size_t(r)] = entry.Key();
    // The amount word is a signed count in the game's records.
    surface.TextOut(kInventoryTextX, top + kInventoryTextY, "x" + std::to_string(int32_t(entry.GetAmount())), style);
  }
  return shown;
}

}  // namespace zorvil::view
