#include "view/Palette.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "gamedata/ListFiles.h"
#include "gamedata/ProSet.h"
#include "gamedata/Utilites.h"
#include "mapdoc/ObjSet.h"
#include "sprites/FrmSet.h"
#include "sprites/Markers.h"

namespace zorvil::view {

using sprites::CFrame;
using sprites::CFrmSet;

namespace {

// Low 16 bits of an identifier; critter art identifiers name their list entry in bits 0-11.
constexpr uint32_t kLowHalf = 0xFFFF;
constexpr uint32_t kCritterListIndexMask = 0xFFF;

constexpr std::array<const char*, kSubtypeLabelCount> kSubtypeLabels{
    "[Armor]", "[Container]", "[Drug]",   "[Weapon]",   "[Ammo]",        "[Misc]",      "[Key]",
    "",        "[Portal]",    "[Stairs]", "[Elevator]", "[Ladder Down]", "[Ladder Up]", "[Generic]",
    "",        "[Exit Grid]", "[Generic]"};
// The labels follow the record kinds.
static_assert(kSubtypeLabelCount == mapdoc::CObjSet::kRecordKinds);
constexpr int kExitGridLabel = mapdoc::CObjSet::kExitGridRecord;
constexpr int kGenericLabel = mapdoc::CObjSet::kMiscRecord;

// The loaded prototype (kind, number), or nullptr: no such kind or number, or its file was not read.
const gamedata::CPro* LoadedPro(const gamedata::CProSet& protos, int kind, int32_t number) {
  if (kind < 0 || kind >= gamedata::kProtoTypeCount || number < 1) return nullptr;
  if (uint32_t(number) > protos.ListCount(uint32_t(kind))) return nullptr;
  const gamedata::CPro* pro = protos.Element(uint32_t(kind), uint32_t(number));
  return pro != nullptr && pro->Loaded() ? pro : nullptr;
}

// Loads prototype (kind, number) without marking it; numbers outside the list are left alone.
void LoadUnmarked(gamedata::CProSet& protos, int kind, int32_t number) {
  if (kind < 0 || kind >= gamedata::kProtoTypeCount || number < 1) return;
  if (uint32_t(number) > protos.ListCount(uint32_t(kind))) return;
  protos.LoadPro(uint32_t(kind), uint32_t(number), false);
}

// Loads art list entry `index` of a type into `slot`, not counted as use, unless the slot holds a sprite already.
void LoadArt(const PaletteSources& sources, uint32_t type, size_t index, size_t slot) {
  if (sources.frames.Frame(type, slot).Loaded()) return;
  const std::vector<std::string>& list = sources.lists.ArtLists[type];
  if (index >= list.size()) return;
  sources.frames.LoadSprite(sources.frames.Utilites().ArtPath(type, list[index]), type, slot, false);
}

const CFrame& Fallback(const PaletteSources& sources) {
  LoadArt(sources, gamedata::kItems, 0, 0);
  return sources.frames.Frame(gamedata::kItems, 0);
}

// The sprite of (type, slot); when it is still without a surface, "badimage.frm" is loaded into that slot.
const CFrame& OrBadImage(const PaletteSources& sources, uint32_t type, size_t slot) {
  if (!sources.frames.Frame(type, slot).Loaded()) {
    sources.frames.LoadSprite(sprites::kBadImageFile, type, slot, false);
  }
  return sources.frames.Frame(type, slot);
}

// Art list entry `index` of the type, in the slot of the same number.
const CFrame& ListSprite(const PaletteSources& sources, uint32_t type, uint32_t index) {
  if (index >= sources.lists.ArtLists[type].size()) return Fallback(sources);
  LoadArt(sources, type, index, index);
  return OrBadImage(sources, type, index);
}

const CFrame& CritterSprite(const PaletteSources& sources, int32_t number) {
  LoadUnmarked(sources.protos, int(CFrmSet::kCritters), number);
  const gamedata::CPro* pro = LoadedPro(sources.protos, int(CFrmSet::kCritters), number);
  const uint32_t sprite = PaletteSprite(int(CFrmSet::kCritters), number, sources.protos);
  if (pro == nullptr || sprite == kNoSprite) return Fallback(sources);
  const std::vector<std::string>& list = sources.lists.ArtLists[CFrmSet::kCritters];
  const size_t index = sprite & kCritterListIndexMask;
  if (index >= list.size()) return Fallback(sources);
  const uint32_t frmId = pro->Fid();
  std::string path = sources.frames.Utilites().ArtPath(CFrmSet::kCritters, list[index]);
  size_t slot = index;
  if (!sources.frames.CritterArtPath(path, frmId, slot)) {
    // The entry names no animation file; its position-0 slot, kept for files outside the
    // suffix list, shows the bad image without taking another animation's slot.
    return OrBadImage(sources, CFrmSet::kCritters, index * CFrmSet::kCritterSlotsPerEntry);
  }
  if (!sources.frames.Frame(CFrmSet::kCritters, slot).Loaded()) {
    sources.frames.LoadSprite(path, CFrmSet::kCritters, slot, false);
  }
  return OrBadImage(sources, CFrmSet::kCritters, slot);
}

// The inven list entry that pictures item prototype `number` when that
// prototype is loaded; nullopt: the first picture of the items list stands in.
std::optional<uint32_t> InventoryPicture(const gamedata::CProSet& protos, int32_t number) {
  const gamedata::CPro* pro = LoadedPro(protos, int(gamedata::kItems), number);
  // The inventory picture is the low half of its art identifier.
  if (pro == nullptr || !pro->HoldsInvenFid()) return std::nullopt;
  const uint32_t sprite = pro->InvenFidLow();
  if (sprite == kNoSprite) return std::nullopt;
  return sprite;
}

const CFrame& InventorySprite(const PaletteSources& sources, int32_t number) {
  LoadUnmarked(sources.protos, int(gamedata::kItems), number);
  const std::optional<uint32_t> sprite = InventoryPicture(sources.protos, number);
  if (!sprite) return Fallback(sources);
  return ListSprite(sources, gamedata::kInven, *sprite);
}

}  // namespace

int PaletteCellsFor(int panelWidth) {
  // Cell c is drawn while its centre + 80 lies left of the right edge
  // (45 + 85 c + 80 < width); the scroll range counts exactly those cells, so
  // the last entry of every list can be scrolled into view.
  const int margin = kPaletteFirstCentre + kPalettePictureWidth;
  const int drawn = panelWidth > margin ? (panelWidth - margin - 1) / kPaletteCellWidth + 1 : 1;
  return std::clamp(drawn, 1, kPaletteCellSlots);
}

uint32_t PaletteSprite(int kind, int32_t number, const gamedata::CProSet& protos) {
  // Blocker prototypes have no picture of their own that tells them apart; they show these.
  struct Fixed {
    int kind;
    int32_t number;
    uint32_t sprite;
  };
  static constexpr Fixed kFixed[] = {{2, 49, 915}, {2, 67, 22},  {2, 128, 23},
                                     {2, 141, 24}, {2, 344, 25}, {3, 621, 22},
                                     {3, 622, 23}, {5, 12, 12},  {int(gamedata::kIntrface), kHexCursorEntry, 19}};
  for (const Fixed& f : kFixed) {
    if (f.kind == kind && f.number == number) return f.sprite;
  }
  const gamedata::CPro* pro = LoadedPro(protos, kind, number);
  if (pro == nullptr || !pro->Holds(0x08, 4)) return kNoSprite;
  return pro->Fid() & kLowHalf;
}

PictureSize FitPicture(int w0, int h0) {
  if (w0 <= 0 || h0 <= 0) return {};
  const int w = std::min(w0, kPalettePictureWidth);
  const int h = std::min(h0, kPalettePictureHeight);
  // The scale is the larger of w0 / w and h0 / h; worked in integers, so the side
  // that sets it comes out at exactly its box size.
  if (int64_t{w0} * h >= int64_t{h0} * w) return {w, int(int64_t{h0} * w / w0)};
  return {int(int64_t{w0} * h / h0), h};
}

const CFrame& EntrySprite(const PaletteSources& sources, int kind, int32_t number) {
  if (kind == int(gamedata::kIntrface) && number == kHexCursorEntry) {
    if (!sources.frames.Frame(CFrmSet::kIntrface, CFrmSet::kHexCursorSlot).Loaded()) {
      sources.frames.LoadSprite(sprites::kMarkerFiles.back().file, CFrmSet::kIntrface, CFrmSet::kHexCursorSlot, false);
    }
    return OrBadImage(sources, CFrmSet::kIntrface, CFrmSet::kHexCursorSlot);
  }
  switch (kind) {
    case kTabTiles:
      if (number < 0) return Fallback(sources);
      return ListSprite(sources, CFrmSet::kTiles, uint32_t(number));
    case kTabInventory:
      return InventorySprite(sources, number);
    case kTabCritters:
      return CritterSprite(sources, number);
    case kTabItems:
    case kTabScenery:
    case kTabWalls:
    case kTabMisc: {
      LoadUnmarked(sources.protos, kind, number);
      const uint32_t sprite = PaletteSprite(kind, number, sources.protos);
      if (sprite == kNoSprite) return Fallback(sources);
      return ListSprite(sources, uint32_t(kind), sprite);
    }
    default:
      return Fallback(sources);
  }
}

const CFrame& ShownInventorySprite(const PaletteArt& art, int32_t number) {
  const std::optional<uint32_t> sprite = InventoryPicture(art.protos, number);
  if (sprite && *sprite < art.lists.ArtLists[gamedata::kInven].size())
    return art.frames.Frame(gamedata::kInven, *sprite);
  return art.frames.Frame(gamedata::kItems, 0);
}

std::string EntryLabel(int kind, int32_t number, int directions) {
  std::string label = "ID: " + std::to_string(number);
  if (kind != kTabCritters && kind != kTabTiles && kind != kTabInventory && directions >= 2) {
    label += " [" + std::to_string(directions) + "]";
  }
  return label;
}

const char* SubtypeLabel(int index) {
  return index >= 0 && index < kSubtypeLabelCount ? kSubtypeLabels[size_t(index)] : "";
}

int SubtypeLabelIndex(int kind, int32_t number, uint32_t subtype) {
  if (kind == kTabItems && subtype < gamedata::kItemSubtypeCount) return mapdoc::CObjSet::kItemRecords + int(subtype);
  if (kind == kTabScenery && subtype < gamedata::kScenerySubtypeCount)
    return mapdoc::CObjSet::kSceneryRecords + int(subtype);
  return gamedata::IsExitGridNumber(uint32_t(number)) ? kExitGridLabel : kGenericLabel;
}

// ---- CObjectPalette

CObjectPalette::CObjectPalette() { m_slots.fill(-1); }

void CObjectPalette::SetCells(int cells) { m_cells = std::clamp(cells, 1, kPaletteCellSlots); }

int CObjectPalette::RememberedPosition(int tab) const {
  return tab >= 0 && tab < kPaletteTabCount ? m_remembered[size_t(tab)] : 0;
}

void CObjectPalette::Setup(int tab, const PaletteSources& sources) {
  if (tab < 0 || tab >= kPaletteTabCount) return;
  m_tab = tab;
  m_scrollMin = tab == kTabTiles ? 0 : 1;
  const auto count = [](size_t n) { return int(std::min<size_t>(n, INT_MAX / 2)); };
  if (tab == kTabTiles) {
    const int entries = count(sources.lists.ArtLists[CFrmSet::kTiles].size());
    m_lastEntry = m_worldMode ? entries - 1 : sources.frames.UsedCount(CFrmSet::kTiles);
    // Tiles are numbered from 0: the list's last line is entries - 1.
    m_entryLimit = entries - 1;
  } else {
    const int kind = tab == kTabInventory ? int(gamedata::kItems) : tab;
    const int entries = count(sources.protos.ListCount(uint32_t(kind)));
    m_lastEntry = m_worldMode ? entries : sources.protos.UsedCount[size_t(kind)];
    m_entryLimit = entries;
  }
  m_scrollMax = m_lastEntry > m_cells ? m_lastEntry - m_cells + 1 : m_scrollMin;
  m_scrollPos = std::clamp(m_remembered[size_t(tab)], m_scrollMin, m_scrollMax);
}

void CObjectPalette::SetScrollPosition(int position) {
  m_scrollPos = std::clamp(position, m_scrollMin, m_scrollMax);
  m_remembered[size_t(m_tab)] = m_scrollPos;
}

bool CObjectPalette::InUse(const PaletteSources& sources, int32_t n) const {
  if (m_tab == kTabTiles) return sources.frames.InUse(CFrmSet::kTiles, size_t(n));
  const int kind = m_tab == kTabInventory ? int(gamedata::kItems) : m_tab;
  const gamedata::CPro* pro = sources.protos.Element(uint32_t(kind), uint32_t(n));
  return pro != nullptr && pro->Used;
}

int32_t CObjectPalette::FirstEntry(const PaletteSources& sources) const {
  if (m_worldMode) return m_scrollPos;
  // In map-entries mode the position counts in-use entries: the first drawn is the one of rank position - min + 1.
  const int rank = m_scrollPos - m_scrollMin + 1;
  int seen = 0;
  for (int32_t n = m_scrollMin; n <= m_entryLimit; ++n) {
    if (InUse(sources, n) && ++seen == rank) return n;
  }
  return -1;
}

void CObjectPalette::Prepare(const PaletteSources& sources, int width) {
  std::array<int32_t, kPaletteCellSlots> page;
  page.fill(-1);
  int32_t n = FirstEntry(sources);
  for (int c = 0; c < kPaletteCellSlots && n >= 0; ++c, ++n) {
    const int centre = kPaletteFirstCentre + kPaletteCellWidth * c;
    if (centre + kPalettePictureWidth >= width) break;
    if (!m_worldMode) {
      while (n <= m_entryLimit && !InUse(sources, n)) ++n;
    }
    if (n > m_entryLimit) break;
    page[size_t(c)] = n;
  }
  if (page == m_slots && m_preparedTab == m_tab && m_preparedArt == sources.frames.ArtGeneration()) return;
  m_slots = page;
  m_preparedTab = m_tab;
  for (size_t c = 0; c < m_slots.size(); ++c) {
    m_sprites[c] = m_slots[c] < 0 ? nullptr : &EntrySprite(sources, m_tab, m_slots[c]);
  }
  m_preparedArt = sources.frames.ArtGeneration();
}

void CObjectPalette::Draw(drawing::Surface& surface, int32_t pickNumber, int32_t highlight) const {
  surface.Clear();
  drawing::TextStyle style = kPaletteLabelStyle;
  for (int c = 0; c < kPaletteCellSlots; ++c) {
    const int32_t n = m_slots[size_t(c)];
    const int centre = kPaletteFirstCentre + kPaletteCellWidth * c;
    if (n < 0 || m_sprites[size_t(c)] == nullptr || centre + kPalettePictureWidth >= surface.Width()) break;
    const CFrame& sprite = *m_sprites[size_t(c)];
    const int w0 = sprite.FrameWidth(0, 0);
    const int h0 = sprite.FrameHeight(0, 0);
    const PictureSize fit = FitPicture(w0, h0);
    const drawing::Rect place{centre - fit.w / 2, kPalettePictureCentreY - fit.h / 2, fit.w, fit.h};
    if (const drawing::Surface* atlas = sprite.Surface(); atlas != nullptr && !place.Empty()) {
      surface.BltKeyedScaled(place, *atlas, {sprite.AtlasX(0, 0), sprite.AtlasY(0, 0), w0, h0});
      if (n == pickNumber) {
        if (const drawing::Surface* overlay = sprite.SelectionOverlay(fit.w, fit.h)) {
          surface.BltKeyed(place.x, place.y, *overlay, overlay->Bounds());
        }
      }
    }
    style.colour = n == highlight ? kHighlightLabelColour : n == pickNumber ? kPickLabelColour : kLabelColour;
    surface.TextOut(centre - kPalettePictureWidth / 2, kPaletteLabelY, EntryLabel(m_tab, n, sprite.Directions()),
                    style);
  }
}

void CObjectPalette::Draw(drawing::Surface& surface, const PaletteSources& sources, int32_t pickNumber,
                          int32_t highlight) {
  Prepare(sources, surface.Width());
  Draw(surface, pickNumber, highlight);
}

int32_t CObjectPalette::CellEntry(int c) const { return c >= 0 && c < kPaletteCellSlots ? m_slots[size_t(c)] : -1; }

int32_t CObjectPalette::EntryAt(int x) const {
  if (x < 0) return -1;
  const int c = x / kPaletteCellWidth;
  if (c >= m_cells) return -1;
  return CellEntry(c);
}

void CObjectPalette::ShowTile(int n, const PaletteSources& sources) {
  m_worldMode = true;
  Setup(kTabTiles, sources);
  SetScrollPosition(n);
}

}  // namespace zorvil::view
