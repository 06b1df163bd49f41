#pragma once
// CTileSet: the floor and roof tile layers of every present elevation, held in
// file byte order, with the editor's floor or roof selection rectangle.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "gamedata/Bytes.h"
#include "gamedata/MapTypes.h"

namespace zorvil::mapdoc {

// An inclusive rectangle of tile columns and absolute rows (elevation * 100 + y).
struct TileRect {
  int x1 = -1;
  int r1 = -1;
  int x2 = -1;
  int r2 = -1;
  bool operator==(const TileRect&) const = default;
};

class CTileSet {
 public:
  static constexpr uint16_t kNoTile = 1;  // tile number 1 is never drawn
  // Selection kinds.
  static constexpr int kNoSelection = -1;
  static constexpr int kFloorSelection = 4;
  static constexpr int kRoofSelection = 6;
  // A roof stored at (x + 2, y + 3) is drawn exactly over floor tile (x, y).
  static constexpr int kRoofShiftX = 2;
  static constexpr int kRoofShiftY = 3;

  // Asked to make sure the sprite of a tile number is in the sprite cache
  // before the number is stored (the sprite layer provides it).
  using SpriteLoader = std::function<void(uint16_t tileNumber)>;

  // Reads the tile words (4 bytes each) of the present elevations, 10,000 per
  // elevation in elevation order; throws FormatError when the file ends inside
  // them. Clears both selections.
  void Read(gamedata::BeReader& reader, gamedata::ElevationSet elevations);

  void SetSpriteLoader(SpriteLoader loader) { m_spriteLoader = std::move(loader); }

  // The tile words held: those of the present elevations.
  uint32_t WordCount() const { return static_cast<uint32_t>(m_words.size() / 4); }
  // The absolute rows up to the end of the last present elevation (those of a
  // missing elevation among them read as no tile).
  int RowCount() const { return (m_elevations.Last() + 1) * gamedata::kTileRowsPerElevation; }
  gamedata::ElevationSet Elevations() const { return m_elevations; }
  bool HasElevation(int elevation) const { return m_elevations.Has(elevation); }

  // The roof or floor number of column x of absolute row r; 1 (no tile)
  // outside the layers and on an elevation the map leaves out.
  // Inline: the drawing passes, the mini map and the art loading read every tile of a map.
  uint16_t GetRoof(int x, int r) const { return Get(x, r, Half::Roof); }
  uint16_t GetFloor(int x, int r) const { return Get(x, r, Half::Floor); }

  // Single tiles by (x, y) of an elevation. A position outside the elevation's
  // 100 x 100 tiles, or on a missing elevation, is ignored; for the roof that is the shifted position
  // (x + 2, y + 3) of the floor position under the cursor.
  void SetFloor(int x, int y, int elevation, uint16_t n);
  void SetRoof(int x, int y, int elevation, uint16_t n);

  // Rectangles in columns and absolute rows, inclusive. They are clipped to
  // the tile words of one elevation: for the floor that of row r1, for the
  // (already shifted) roof that of the floor row r1 - 3 it was selected from.
  void FillFloor(int x1, int r1, int x2, int r2, uint16_t n);
  void FillRoof(int x1, int r1, int x2, int r2, uint16_t n);

  // Fills the selected floor or roof rectangle with tile n; false (nothing
  // changed) when there is no selection.
  bool FillSelection(uint16_t n);

  // Kind 3 selects floor tiles, any other kind roof tiles (stored shifted by (+2, +3)).
  void SelectArea(gamedata::TileLayer layer, int x1, int r1, int x2, int r2);
  void ClearFloorSelection();
  void ClearRoofSelection();
  int SelectionKind() const { return m_selectionKind; }
  const TileRect& FloorSelection() const { return m_floorSelection; }
  const TileRect& RoofSelection() const { return m_roofSelection; }

  std::span<const uint8_t> Words() const { return m_words; }
  // Stores raw bytes of the tile words from byte `offset` on (what lies past
  // the layers is left out), making sure the sprites of the tile numbers in
  // the words they touch are cached. The edit history puts tiles back so.
  void WriteWords(size_t offset, std::span<const uint8_t> bytes);
  // Appends every tile word exactly as held.
  void WriteTo(std::vector<uint8_t>& out) const;

 private:
  enum class Half { Roof = 0, Floor = 2 };  // byte offset of the half inside a tile word
  uint16_t Get(int x, int r, Half half) const {
    const std::optional<size_t> at = WordOffset(x, r);
    return at ? gamedata::ReadBE16(m_words.data() + *at + size_t(half)) : kNoTile;
  }
  void Store(int x, int r, Half half, uint16_t n);
  // The byte offset of the word of column x, absolute row r, or none outside the held layers.
  std::optional<size_t> WordOffset(int x, int r) const {
    constexpr int kRows = gamedata::ElevationSet::kMaxElevations * gamedata::kTileRowsPerElevation;
    if (unsigned(x) >= unsigned(gamedata::kTileColumns) || unsigned(r) >= unsigned(kRows)) return std::nullopt;
    const int elevation = r / gamedata::kTileRowsPerElevation;
    const int layer = m_layerOf[size_t(elevation)];
    if (layer < 0) return std::nullopt;
    const int y = r - elevation * gamedata::kTileRowsPerElevation;
    return ((size_t(layer) * gamedata::kTileRowsPerElevation + size_t(y)) * gamedata::kTileColumns + size_t(x)) * 4;
  }
  void Fill(TileRect rect, int elevation, Half half, uint16_t n);
  void EnsureSprite(uint16_t n) const;

  std::vector<uint8_t> m_words;  // the present elevations' layers, as in the file
  gamedata::ElevationSet m_elevations = gamedata::ElevationSet::FirstOf(0);
  // The layer of each elevation in m_words (-1: missing), looked up for every tile drawn.
  std::array<int, gamedata::ElevationSet::kMaxElevations> m_layerOf{-1, -1, -1};
  int m_selectionKind = kNoSelection;
  TileRect m_floorSelection;
  TileRect m_roofSelection;
  SpriteLoader m_spriteLoader;
};

}  // namespace zorvil::mapdoc
