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
// Colours are the marker palette indexes (sprites/Markers.h); the editor draws
// them in the game palette's entries nearest to the colours they stand for,
// and the demo game's palette holds exactly those colours at these indexes
// (ApplyMarkerColours).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "gamekit/FrmWriter.h"
#include "gamekit/PalWriter.h"
#include "sprites/Markers.h"

namespace zorvil::gamekit {

using sprites::kMarkerBlue;
using sprites::kMarkerColours;
using sprites::kMarkerCyan;
using sprites::kMarkerDarkGrey;
using sprites::kMarkerGreen;
using sprites::kMarkerLightGrey;
using sprites::kMarkerMagenta;
using sprites::kMarkerOrange;
using sprites::kMarkerRed;
using sprites::kMarkerWhite;
using sprites::kMarkerYellow;
using sprites::MarkerColour;

// Puts the marker colours into a palette at their indexes.
void ApplyMarkerColours(PalEntries& entries);

inline constexpr int kMarkerWidth = 32;
inline constexpr int kMarkerHeight = 16;

// Every marker file: bare file name and FRM bytes (the thirteen markers and "badimage.frm").
std::vector<std::pair<std::string, std::vector<uint8_t>>> MarkerFiles();

}  // namespace zorvil::gamekit
