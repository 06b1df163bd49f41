#pragma once
// The editor's own marker sprites: the blocker markers, the hex grid, the
// object-hex mark, the hex cursor and the picture shown for art that cannot be
// loaded. They are made by the build (tools/gamekit make-markers) and installed
// with the program's data ("share/zorvil/markers"); the sprite cache opens them by
// bare file name through the game file lookup first, so a file of the same
// name in the start folder, the data folder or an archive overrides them, and
// takes them from MarkerFolder() last.

#include <array>
#include <filesystem>

namespace zorvil::sprites {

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

// The folder holding the marker sprites: "markers" beside the running
// program, else "markers" in the installed data folder, else the folder the
// build wrote them to; empty when none holds them (a folder counts when it
// holds "HEX.frm").
std::filesystem::path MarkerFolder();
// The same search starting from a given program folder.
std::filesystem::path MarkerFolder(const std::filesystem::path& programFolder);

}  // namespace zorvil::sprites
