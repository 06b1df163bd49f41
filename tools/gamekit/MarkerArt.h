#pragma once
// The editor's own marker sprites, drawn in code: the blocker markers (a
// filled hexagon per kind, a checkered variant for objects that let shots or
// light through), the hex-blocker zone ring, the hex grid cell, the object-hex
// mark, the hex cursor and the "bad image" picture.
//
// Hex markers are 32 x 16, the size of one hex of the grid, with the shift
// (0, 8): drawn by their bottom centre at the hex centre plus the shift, they
// sit centred on the hex, exactly where the grid cell is drawn (centre minus
// (16, 8)). Filled markers of neighbouring hexes tile without gaps or overlap.
//
// Colours are palette indexes, spread over the palette (away from 0 and the
// top entries that games often animate) so that they differ in any ordinary
// 6-bit palette; the demo game's palette holds exactly the intended colours at
// these indexes (ApplyMarkerColours).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gamekit/FrmWriter.h"
#include "gamekit/PalWriter.h"

namespace zorvil::gamekit {

struct MarkerColour {
  const char* role;
  uint8_t index;
  PalEntry intended;  // 6-bit intensities
};

inline constexpr uint8_t kMarkerWhite = 215;
inline constexpr uint8_t kMarkerLightGrey = 110;
inline constexpr uint8_t kMarkerDarkGrey = 126;
inline constexpr uint8_t kMarkerRed = 133;
inline constexpr uint8_t kMarkerGreen = 60;
inline constexpr uint8_t kMarkerBlue = 199;
inline constexpr uint8_t kMarkerYellow = 145;
inline constexpr uint8_t kMarkerMagenta = 168;
inline constexpr uint8_t kMarkerCyan = 190;
inline constexpr uint8_t kMarkerOrange = 154;

inline constexpr MarkerColour kMarkerColours[] = {
    {"marker outlines, hex cursor", kMarkerWhite, {63, 63, 63}},
    {"hex grid", kMarkerLightGrey, {40, 40, 40}},
    {"object hex", kMarkerDarkGrey, {24, 24, 24}},
    {"wall blocker", kMarkerRed, {63, 0, 0}},
    {"exit grid", kMarkerGreen, {0, 63, 0}},
    {"scenery blocker", kMarkerBlue, {0, 16, 63}},
    {"light", kMarkerYellow, {63, 63, 0}},
    {"SAI blocker", kMarkerMagenta, {63, 0, 63}},
    {"scroll blocker", kMarkerCyan, {0, 63, 63}},
    {"hex-blocker zone", kMarkerOrange, {63, 32, 0}},
};

// Puts the marker colours into a palette at their indexes.
void ApplyMarkerColours(PalEntries& entries);

inline constexpr int kMarkerWidth = 32;
inline constexpr int kMarkerHeight = 16;

// Every marker file: bare file name and FRM bytes (the thirteen markers and "badimage.frm").
std::vector<std::pair<std::string, std::vector<uint8_t>>> MarkerFiles();

}  // namespace zorvil::gamekit
