#pragma once
// The editor's own marker sprites: the blocker markers, the hex grid, the
// object-hex mark, the hex cursor and the picture shown for art that cannot be
// loaded. They are made by the build (tools/gamekit make-markers) and installed
// with the program's data ("share/zorvil/markers"); the sprite cache opens them by
// bare file name through the game file lookup first, so a file of the same
// name in the start folder, the data folder or an archive overrides them, and
// takes them from MarkerFolder() last.

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zorvil::sprites {

// The marker sprites' colours: palette indexes spread over the palette (away
// from 0 and the top entries that games often animate), each with the colour
// it stands for (6-bit intensities, as a palette file holds them).
struct MarkerColour {
  const char* role;
  uint8_t index;
  uint8_t red, green, blue;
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

inline constexpr std::array<MarkerColour, 10> kMarkerColours{{
    {"marker outlines, hex cursor", kMarkerWhite, 63, 63, 63},
    {"hex grid", kMarkerLightGrey, 40, 40, 40},
    {"object hex", kMarkerDarkGrey, 24, 24, 24},
    {"wall blocker", kMarkerRed, 63, 0, 0},
    {"exit grid", kMarkerGreen, 0, 63, 0},
    {"scenery blocker", kMarkerBlue, 0, 16, 63},
    {"light", kMarkerYellow, 63, 63, 0},
    {"SAI blocker", kMarkerMagenta, 63, 0, 63},
    {"scroll blocker", kMarkerCyan, 0, 63, 63},
    {"hex-blocker zone", kMarkerOrange, 63, 32, 0},
}};

// The colour table the editor's own marker sprites are drawn with: the game's
// colours (0x00RRGGBB by index), except that each marker index takes the game
// palette's entry nearest to the colour it stands for, so the markers look the
// same on every game's palette. Entry 0 and black entries (the colour key) are
// never chosen.
std::array<uint32_t, 256> MarkerColourTable(const std::array<uint32_t, 256>& palette);

struct MarkerFile {
  int slot;          // the marker's slot in the cache's type-7 (intrface) array; -1: no fixed slot
  const char* file;  // bare file name
};

// In the order the cache loads them for a map.
inline constexpr std::array<MarkerFile, 13> kMarkerFiles{{
    {7, "exitgrid.frm"},
    {8, "saiblock.frm"},
    {14, "wallblockF.frm"},
    {10, "objblock.frm"},
    {11, "light.frm"},
    {12, "scrblock.frm"},
    {13, "selfblock.frm"},
    {9, "wallblock.frm"},
    {16, "objblockF.frm"},
    {17, "selfblockF.frm"},
    {15, "HEX.frm"},
    {18, "objhex.frm"},
    {19, "cursorhex.frm"},
}};

// Loaded into a palette slot whose own sprite cannot be loaded.
inline constexpr const char* kBadImageFile = "badimage.frm";

// The placeholder drawn on the map for an object whose sprite is missing (its
// art list entry or its file absent, or a file that cannot be read): a
// magenta square with a white frame and a white cross, centred on the
// object's hex. Made in code, so that it is there even without marker files.
inline constexpr int kPlaceholderSide = 24;
// The placeholder as the bytes of a one-frame FRM file, drawn with the marker colours.
std::vector<uint8_t> PlaceholderFrm();

// The folder holding the marker sprites: "markers" beside the running
// program, else "markers" in the installed data folder, else the folder the
// build wrote them to; empty when none holds them (a folder counts when it
// holds "HEX.frm").
std::filesystem::path MarkerFolder();
// The same search starting from a given program folder.
std::filesystem::path MarkerFolder(const std::filesystem::path& programFolder);

}  // namespace zorvil::sprites
