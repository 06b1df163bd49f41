// make-markers OUTDIR: writes the editor's marker sprites into OUTDIR.
#include <filesystem>
#include <fstream>
#include <iostream>

#include "gamekit/MarkerArt.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: make-markers OUTDIR\n";
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  // The error code keeps this from throwing; a folder that could not be made shows up below as a
  // file that cannot be written.
  std::filesystem::create_directories(folder, ec);
  for (const auto& [name, bytes] : zorvil::gamekit::MarkerFiles()) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in error too, so this one test covers both opening and
    // writing.
    if (!out) {
      std::cerr << "make-markers: cannot write " << (folder / name).string() << "\n";
      return 1;
    }
  }
  return 0;
}
