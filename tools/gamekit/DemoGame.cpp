/*
 * Builds a small game folder in memory and then writes it to disk. DemoGameFiles collects art,
 * lists, prototypes, messages and maps in one FileSet, each file tagged with the Place it belongs
 * to, and WriteDemoGame packs the tagged files into archives or writes them out loose. The order
 * of the Add calls is the order of the finished list, and so the order in which members reach each
 * archive. Nothing touches the disk until the whole list exists, so an error while building leaves
 * no half-made folder.
 */
#include "gamekit/DemoGame.h"

#include <cctype>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "gamekit/DatWriter.h"
#include "gamekit/DemoArt.h"
#include "gamekit/DemoContent.h"
#include "gamekit/DemoMaps.h"
#include "gamekit/DemoPalette.h"
#include "gamekit/FrmWriter.h"
#include "gamekit/TextWriters.h"

namespace zorvil::gamekit::demo {

namespace {

// Folder spellings inside the archives: as in real game folders, the case
// varies from folder to folder (the editor finds files ignoring case).
const char* const kArtFolders[8] = {"ART\\ITEMS", "ART\\CRITTERS", "Art\\Scenery", "art\\walls",
                                    "ART\\TILES", "art\\misc",     "ART\\INVEN",   "art\\intrface"};
// Shares its index with kArtFolders: a type added to one array needs its entry in the other, in
// artLists and in the bound of the loop that joins them.
const char* const kArtListNames[8] = {"ITEMS.LST", "critters.lst", "scenery.lst", "walls.lst",
                                      "TILES.LST", "misc.lst",     "INVEN.LST",   "intrface.lst"};
const char* const kProtoFolders[6] = {"PROTO\\ITEMS", "proto\\critters", "Proto\\Scenery",
                                      "PROTO\\WALLS", "proto\\tiles",    "proto\\misc"};
const char* const kProtoListNames[6] = {"ITEMS.LST", "critters.lst", "scenery.lst",
                                        "WALLS.LST", "tiles.lst",    "misc.lst"};
// Used for master.dat only; the patch spells the same folder in lower case, so a lookup that
// respects case would miss the replacement.
const char* const kTextFolder = "Text\\English\\Game";

int16_t Narrow16(int value, const char* what) {
  if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max())
    throw std::logic_error(std::string("demo sprite ") + what + " does not fit 16 bits");
  return int16_t(value);
}

FrmSprite ToFrm(const DemoSprite& sprite) {
  FrmSprite frm;
  for (size_t d = 0; d < 6; ++d) {
    frm.shiftX[d] = Narrow16(sprite.shiftX[d], "shift");
    frm.shiftY[d] = Narrow16(sprite.shiftY[d], "shift");
  }
  for (const std::vector<SpriteFrame>& direction : sprite.directions) {
    std::vector<FrmFrame> frames;
    for (const SpriteFrame& f : direction) {
      FrmFrame frame;
      // Stored unsigned but checked against the signed range, so the largest width or height is
      // 32767.
      frame.width = uint16_t(Narrow16(f.width, "width"));
      frame.height = uint16_t(Narrow16(f.height, "height"));
      frame.offsetX = Narrow16(f.offsetX, "offset");
      frame.offsetY = Narrow16(f.offsetY, "offset");
      frame.pixels = f.pixels;
      frames.push_back(std::move(frame));
    }
    frm.directions.push_back(std::move(frames));
  }
  return frm;
}

std::vector<uint8_t> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

// Keeps files in call order and does not look for duplicates: adding a path twice gives two
// entries.
class FileSet {
 public:
  void Add(Place place, std::string path, std::vector<uint8_t> bytes, bool stored = false) {
    m_files.push_back({place, std::move(path), std::move(bytes), stored});
  }
  void AddText(Place place, std::string path, const std::string& text, bool stored = false) {
    Add(place, std::move(path), Bytes(text), stored);
  }
  // An art file (or the six files of a sprite kept one direction per file).
  void AddArt(Place place, const std::string& folder, const ArtFile& art, bool stored = false) {
    const FrmSprite frm = ToFrm(art.sprite);
    if (!art.perDirection) {
      Add(place, folder + "\\" + art.name, WriteFrm(frm), stored);
      return;
    }
    // The direction number completes the extension: hmguardba.fr becomes hmguardba.fr0,
    // hmguardba.fr1 and so on.
    for (int d = 0; d < int(frm.directions.size()); ++d)
      Add(place, folder + "\\" + art.name + std::to_string(d), WriteFrmDirection(frm, d), stored);
  }
  // Moves the list out and leaves the set empty, so this has to be the last call.
  std::vector<DemoFile> Take() { return std::move(m_files); }

 private:
  std::vector<DemoFile> m_files;
};

std::vector<std::string> Names(const std::vector<ArtFile>& art) {
  std::vector<std::string> names;
  for (const ArtFile& a : art) names.push_back(a.name);
  return names;
}

// The scenery list: the drawn scenery, then repeated names up to the fixed
// lines of the bookshelf (a line longer than 42 characters, which the editor
// cuts to its first 13) and of the exit grid blocker's picture.
std::vector<std::string> SceneryListLines(const std::vector<ArtFile>& scenery, const ArtFile& bookshelf,
                                          const ArtFile& exitGridBlocker) {
  // The drawn scenery must end before both fixed lines. They are matched by equality with the
  // current size, so a list that already started beyond one would never get it.
  std::vector<std::string> lines = Names(scenery);
  std::vector<std::string> repeats;
  for (size_t i = 0; i < scenery.size(); ++i)
    if (i < 22 || i > 25) repeats.push_back(scenery[i].name);  // not the blocker pictures
  size_t next = 0;
  while (lines.size() < kSceneryArtLines) {
    if (lines.size() == kBookshelfArtLine) {
      lines.push_back(bookshelf.name + "     ; moved here from the library set, keep the number");
    } else if (lines.size() == kExitGridBlockerArtLine) {
      lines.push_back(exitGridBlocker.name);
    } else {
      // Wraps round: 30 drawn pictures leave 26 names in repeats, and the 27th filler line starts
      // again at the first. At least one name is needed, or the modulo divides by zero.
      lines.push_back(repeats[next++ % repeats.size()]);
    }
  }
  return lines;
}

// Boulder and Stones fill two of the five rock slots each, RockPile one; Pine and Bush have two of
// the seven in the woods. The numbers come from the scenery constants, so renumbered prototypes
// carry over.
std::string DrawObjectIni() {
  using namespace scenery;
  return "; Draw presets: scenery prototype numbers drawn at random, each as often as it is listed.\r\n"
         "[Rocks]\r\n"
         "IDList=" +
         std::to_string(Boulder) + "," + std::to_string(RockPile) + "," + std::to_string(Stones) + "," +
         std::to_string(Boulder) + "," + std::to_string(Stones) +
         "\r\n"
         "[Woods]\r\n"
         "IDList=" +
         std::to_string(Oak) + "," + std::to_string(Pine) + "," + std::to_string(Pine) + "," + std::to_string(Bush) +
         "," + std::to_string(Bush) + "," + std::to_string(Stump) + "," + std::to_string(Flowers) + "\r\n";
}

}  // namespace

// The version affects only the maps here; the archive format is chosen later, in WriteDemoGame.
std::vector<DemoFile> DemoGameFiles(int version) {
  if (version != 1 && version != 2) throw std::invalid_argument("the demo game has versions 1 and 2");
  const DemoProtos protos;
  FileSet files;

  // Stored uncompressed, like the misc art list, the first tile and the scripts list, which gives
  // master.dat members of both kinds.
  files.Add(Place::Master, "color.pal", PalBytes(DemoPalette()), true);

  // Art and its lists; the critters' art and list go to critter.dat.
  const std::vector<ArtFile> items = ItemArt(), scenery = SceneryArt(), walls = WallArt(), tiles = TileArt(),
                             misc = MiscArt(), inven = InvenArt(), interface = InterfaceArt();
  const ArtFile bookshelf = BookshelfArt(), exitGridBlocker = ExitGridBlockerArt();
  const std::vector<CritterArt> critters = CritterArtSet();
  std::vector<std::string> critterLines;
  for (const CritterArt& c : critters) critterLines.push_back(c.listLine);
  // Must follow the order of kArtFolders. A critter's line is its listLine, such as HMGUARD,0,1,
  // and not a file name, since one critter has several animation files.
  const std::vector<std::string> artLists[8] = {
      Names(items), critterLines,    SceneryListLines(scenery, bookshelf, exitGridBlocker),
      Names(walls), Names(tiles),    Names(misc),
      Names(inven), Names(interface)};
  for (int type = 0; type < 8; ++type) {
    const Place place = type == kCritters ? Place::Critter : Place::Master;
    files.AddText(place, std::string(kArtFolders[type]) + "\\" + kArtListNames[type], LstText(artLists[type]),
                  type == kMisc);
  }
  for (const ArtFile& a : items) files.AddArt(Place::Master, kArtFolders[kItems], a);
  for (const CritterArt& c : critters)
    for (const ArtFile& a : c.animations) files.AddArt(Place::Critter, kArtFolders[kCritters], a);
  // The repeated names in the scenery list point at these same files, so the padding adds lines
  // but no files.
  for (const ArtFile& a : scenery) files.AddArt(Place::Master, kArtFolders[kScenery], a);
  files.AddArt(Place::Master, kArtFolders[kScenery], bookshelf);
  files.AddArt(Place::Master, kArtFolders[kScenery], exitGridBlocker);
  for (const ArtFile& a : walls) files.AddArt(Place::Master, kArtFolders[kWalls], a);
  for (size_t i = 0; i < tiles.size(); ++i) {
    // Tile files are spelt in lower case, unlike their list lines.
    ArtFile lower = tiles[i];
    // The cast keeps a char above 127 from reaching tolower as a negative number, which is
    // undefined.
    for (char& ch : lower.name) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    files.AddArt(Place::Master, kArtFolders[kTiles], lower, i == 0);
  }
  for (const ArtFile& a : misc) files.AddArt(Place::Master, kArtFolders[kMisc], a);
  for (const ArtFile& a : inven) files.AddArt(Place::Master, kArtFolders[kInven], a);
  for (const ArtFile& a : interface) files.AddArt(Place::Master, kArtFolders[kIntrface], a);

  // Prototypes, their lists and messages.
  for (uint32_t type = 0; type < 6; ++type) {
    const std::string folder = kProtoFolders[type];
    files.AddText(Place::Master, folder + "\\" + kProtoListNames[type], LstText(ProtoListLines(protos, type)));
    for (const ProtoDesign& d : protos.OfType(type)) {
      std::string name = ProFileName(d.number);
      if (type == kItems || type == kWalls)
        for (char& ch : name) ch = char(std::toupper(static_cast<unsigned char>(ch)));
      files.Add(Place::Master, folder + "\\" + name, protos.ProBytes(d));
    }
    // Item messages go into master.dat in their older form, so a reader that ignores the patch
    // shows different text.
    files.AddText(Place::Master, std::string(kTextFolder) + "\\" + MsgFileName(type),
                  MsgFileText(protos, type, /*older=*/type == kItems));
  }
  files.AddText(Place::Master, "SCRIPTS\\SCRIPTS.LST", LstText(ScriptListLines()), true);

  // The patch brings the corrected item messages.
  files.AddText(Place::Patch, "text\\english\\game\\" + MsgFileName(kItems), MsgFileText(protos, kItems));

  // Loose in the data folder: the maps and a prototype that overrides the archive's.
  for (const DemoMap& map : DemoMaps(version, protos)) files.Add(Place::Loose, "maps/" + map.fileName, map.bytes);
  // Loose paths use forward slashes because they go through std::filesystem, where a backslash
  // separates folders only on Windows.
  files.Add(Place::Loose, "Proto/Critters/" + ProFileName(critter::Hound), protos.ProBytes(LooseHound(protos)));

  files.AddText(Place::Start, "DrawObject.ini", DrawObjectIni());
  return files.Take();
}

namespace {

void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::error_code error;
  std::filesystem::create_directories(path.parent_path(), error);
  if (error) throw std::runtime_error("cannot make the folder " + path.parent_path().string() + ": " + error.message());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  // Closed before the check, because buffered bytes may fail only when flushed; the stream also
  // remembers an earlier failed open or write.
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

DemoWritten WriteDemoGame(const std::filesystem::path& folder, const DemoOptions& options) {
  // Comes first so that a bad version throws before any folder is made. From here on the version
  // is 1 or 2, which the plain else below relies on.
  const std::vector<DemoFile> files = DemoGameFiles(options.version);
  const std::filesystem::path start = options.startFolder.empty() ? folder : options.startFolder;
  DemoWritten written;
  // Records a file only after it is written. An archive counts with its size on disk, not with the
  // sum of its members.
  const auto write = [&written](const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, bytes);
    written.files.push_back(path);
    written.bytes += bytes.size();
  };

  // A Place that is neither in this table nor tested in the last loop would be dropped without an
  // error, so a new one needs a line in either.
  const std::pair<Place, const char*> archives[] = {
      {Place::Master, "master.dat"}, {Place::Critter, "critter.dat"}, {Place::Patch, "patch000.dat"}};
  for (const auto& [place, name] : archives) {
    // The two writers are separate types with different packing, so each branch repeats the loop.
    // Either way the archive is finished in memory and written in one go.
    if (options.version == 2) {
      DatWriter2 dat;
      for (const DemoFile& f : files)
        if (f.place == place) dat.Add(f.path, f.bytes, f.stored ? Compress::Store : Compress::Zlib);
      write(folder / name, dat.Bytes());
    } else {
      DatWriter1 dat;
      for (const DemoFile& f : files)
        if (f.place == place) dat.Add(f.path, f.bytes, f.stored ? Compress::Store : Compress::Lzss);
      write(folder / name, dat.Bytes());
    }
  }
  for (const DemoFile& f : files) {
    if (f.place == Place::Loose) write(folder / "data" / f.path, f.bytes);
    if (f.place == Place::Start) write(start / f.path, f.bytes);
  }
  return written;
}

}  // namespace zorvil::gamekit::demo
