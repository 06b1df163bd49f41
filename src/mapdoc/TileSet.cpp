/*
 * Keeps map tiles as raw big-endian words of four bytes, the roof number in the first two and the
 * floor number in the last two. Read fills the words and the table from elevation to layer through
 * which Store finds a word, so tiles can be set only after it. The rectangle fills and
 * FillSelection end in Fill, which clips to one elevation and writes through Store.
 */
#include "mapdoc/TileSet.h"

#include <algorithm>

namespace zorvil::mapdoc {

using gamedata::kTileColumns;
using gamedata::kTileRowsPerElevation;

void CTileSet::Read(gamedata::BeReader& reader, gamedata::ElevationSet elevations) {
  const size_t wordCount = size_t(elevations.Count()) * kTileColumns * kTileRowsPerElevation;
  reader.RequireItems(wordCount, 4, "the tile layers");
  const auto words = reader.Bytes(wordCount * 4, "the tile layers");
  // Members change only after the reads that throw on a short file, so a failed read keeps the
  // previous layers and selections.
  m_words.assign(words.begin(), words.end());
  m_elevations = elevations;
  // With elevations 0 and 2 present, elevation 2 is layer 1: column 10 of row 205 lies at byte
  // ((100 + 5) * 100 + 10) * 4 = 42040.
  for (int e = 0; e < gamedata::ElevationSet::kMaxElevations; ++e) m_layerOf[size_t(e)] = elevations.IndexOf(e);
  m_selectionKind = kNoSelection;
  m_floorSelection = {};
  m_roofSelection = {};
}

void CTileSet::Store(int x, int r, Half half, uint16_t n) {
  if (const std::optional<size_t> at = WordOffset(x, r)) gamedata::WriteBE16(m_words.data() + *at + size_t(half), n);
}

void CTileSet::EnsureSprite(uint16_t n) const {
  if (m_spriteLoader) m_spriteLoader(n);
}

void CTileSet::SetFloor(int x, int y, int elevation, uint16_t n) {
  if (!gamedata::TileInLayer(x, y)) return;
  if (!HasElevation(elevation)) return;
  EnsureSprite(n);
  Store(x, elevation * kTileRowsPerElevation + y, Half::Floor, n);
}

void CTileSet::SetRoof(int x, int y, int elevation, uint16_t n) {
  const int rx = x + kRoofShiftX;
  const int ry = y + kRoofShiftY;
  if (!gamedata::TileInLayer(rx, ry)) return;
  if (!HasElevation(elevation)) return;
  EnsureSprite(n);
  Store(rx, elevation * kTileRowsPerElevation + ry, Half::Roof, n);
}

void CTileSet::Fill(TileRect rect, int elevation, Half half, uint16_t n) {
  if (!HasElevation(elevation)) return;
  const int firstRow = elevation * kTileRowsPerElevation;
  const int x1 = std::max(rect.x1, 0);
  const int x2 = std::min(rect.x2, kTileColumns - 1);
  const int r1 = std::max(rect.r1, firstRow);
  const int r2 = std::min(rect.r2, firstRow + kTileRowsPerElevation - 1);
  // An unset (-1) or reversed rectangle ends here, before a sprite is requested.
  if (x1 > x2 || r1 > r2) return;
  EnsureSprite(n);
  for (int r = r1; r <= r2; ++r) {
    for (int x = x1; x <= x2; ++x) Store(x, r, half, n);
  }
}

void CTileSet::FillFloor(int x1, int r1, int x2, int r2, uint16_t n) {
  Fill({x1, r1, x2, r2}, std::max(r1, 0) / kTileRowsPerElevation, Half::Floor, n);
}

void CTileSet::FillRoof(int x1, int r1, int x2, int r2, uint16_t n) {
  // Undoing the shift picks the elevation: roof row 102 came from floor row 99, so it belongs to
  // elevation 0 and is clipped away instead of landing in elevation 1.
  Fill({x1, r1, x2, r2}, std::max(r1 - kRoofShiftY, 0) / kTileRowsPerElevation, Half::Roof, n);
}

void CTileSet::SelectArea(gamedata::TileLayer layer, int x1, int r1, int x2, int r2) {
  if (layer == gamedata::TileLayer::Floor) {
    m_floorSelection = {x1, r1, x2, r2};
    m_selectionKind = kFloorSelection;
  } else {
    // Stored already shifted, as FillRoof expects; FillSelection must not shift again.
    m_roofSelection = {x1 + kRoofShiftX, r1 + kRoofShiftY, x2 + kRoofShiftX, r2 + kRoofShiftY};
    m_selectionKind = kRoofSelection;
  }
}

bool CTileSet::FillSelection(uint16_t n) {
  if (m_selectionKind == kFloorSelection) {
    const TileRect& r = m_floorSelection;
    FillFloor(r.x1, r.r1, r.x2, r.r2, n);
    return true;
  }
  if (m_selectionKind == kRoofSelection) {
    const TileRect& r = m_roofSelection;
    FillRoof(r.x1, r.r1, r.x2, r.r2, n);
    return true;
  }
  return false;
}

void CTileSet::ClearFloorSelection() {
  m_floorSelection = {};
  if (m_selectionKind == kFloorSelection) m_selectionKind = kNoSelection;
}

void CTileSet::ClearRoofSelection() {
  m_roofSelection = {};
  if (m_selectionKind == kRoofSelection) m_selectionKind = kNoSelection;
}

void CTileSet::WriteTo(std::vector<uint8_t>& out) const { out.insert(out.end(), m_words.begin(), m_words.end()); }

void CTileSet::WriteWords(size_t offset, std::span<const uint8_t> bytes) {
  if (offset >= m_words.size()) return;
  const size_t n = std::min(bytes.size(), m_words.size() - offset);
  std::copy_n(bytes.begin(), n, m_words.begin() + long(offset));
  // Rounds down to a whole word: 4 bytes from offset 6 touch the words at 4 and 8. Numbers are
  // read after the copy, since a word may mix new and held bytes.
  for (size_t word = offset / 4 * 4; word < offset + n; word += 4) {
    EnsureSprite(gamedata::ReadBE16(m_words.data() + word + size_t(Half::Roof)));
    EnsureSprite(gamedata::ReadBE16(m_words.data() + word + size_t(Half::Floor)));
  }
}

}  // namespace zorvil::mapdoc
