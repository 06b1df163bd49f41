#pragma once
// CTileSet: the floor and roof tile layers of every present elevation, held in
// file byte order, with the editor's floor or roof selection rectangle.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "gamedata/Bytes.h"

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
  static constexpr int kColumns = 100;
  static constexpr int kRowsPerElevation = 100;
  static constexpr uint16_t kNoTile = 1;  // tile number 1 is never drawn
  // Selection kinds.
  static constexpr int kNoSelection = -1;
  static constexpr int kFloorSelection = 4;
  static constexpr int kRoofSelection = 6;
  static constexpr int kSelectFloor = 3;  // the SelectArea kind that selects floor tiles
  // A roof stored at (x + 2, y + 3) is drawn exactly over floor tile (x, y).
  static constexpr int kRoofShiftX = 2;
  static constexpr int kRoofShiftY = 3;

  // Asked to make sure the sprite of a tile number is in the sprite cache
  // before the number is stored (the sprite layer provides it).
  using SpriteLoader = std::function<void(uint16_t tileNumber)>;

  // Reads `wordCount` tile words (4 bytes each); throws FormatError when the
  // file ends inside them. Clears both selections.
  void Read(gamedata::BeReader& reader, uint32_t wordCount);

  void SetSpriteLoader(SpriteLoader loader) { m_spriteLoader = std::move(loader); }

  uint32_t WordCount() const { return static_cast<uint32_t>(m_words.size() / 4); }
  int RowCount() const { return static_cast<int>(WordCount() / kColumns); }
  int ElevationCount() const { return RowCount() / kRowsPerElevation; }

  // The roof or floor number of column x of absolute row r; 1 (no tile) outside the layers.
  uint16_t GetRoof(int x, int r) const;
  uint16_t GetFloor(int x, int r) const;

  // Single tiles by (x, y) of an elevation. A position outside the elevation's
  // 100 x 100 tiles is ignored; for the roof that is the shifted position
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
  void SelectArea(int kind, int x1, int r1, int x2, int r2);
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
  uint16_t Get(int x, int r, Half half) const;
  void Store(int x, int r, Half half, uint16_t n);
  void Fill(TileRect rect, int elevation, Half half, uint16_t n);
  void EnsureSprite(uint16_t n) const;

  std::vector<uint8_t> m_words;
  int m_selectionKind = kNoSelection;
  TileRect m_floorSelection;
  TileRect m_roofSelection;
  SpriteLoader m_spriteLoader;
};

}  // namespace zorvil::mapdoc
