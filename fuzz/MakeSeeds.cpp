// Writes the seed inputs of every fuzz target, made by the game-format writers:
//   fuzz_seeds OUTPUT_FOLDER
// gives OUTPUT_FOLDER/<target>/<seed> for each target (fuzz_dat, fuzz_member, ...).

#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "gamekit/DatWriter.h"
#include "gamekit/FrmWriter.h"
#include "gamekit/Lzss.h"
#include "gamekit/MapBuilder.h"
#include "gamekit/PalWriter.h"
#include "gamekit/ProWriter.h"
#include "gamekit/TextWriters.h"

using namespace zorvil::gamekit;
using Bytes = std::vector<uint8_t>;

namespace {

// Set by main before the first seed is written; Seed builds its paths from it.
std::filesystem::path g_out;

Bytes Text(std::string_view text) { return Bytes(text.begin(), text.end()); }

void Seed(const std::string& target, const std::string& name, const Bytes& bytes) {
  const std::filesystem::path path = g_out / target / name;
  std::filesystem::create_directories(path.parent_path());
  std::FILE* file = std::fopen(path.c_str(), "wb");
  // The tests run left to right, so a null file never reaches fwrite. The result of fclose counts
  // too, since buffered bytes may fail to reach the disk only then.
  if (file == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() || std::fclose(file) != 0) {
    std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// Input bytes: the front values of a target, then the rest.
Bytes Join(std::initializer_list<uint8_t> front, const Bytes& rest) {
  // The front bytes keep their order: {6, 1} and a block give 06, 01, then the block.
  Bytes out(front);
  out.insert(out.end(), rest.begin(), rest.end());
  return out;
}

// High byte first: 500 is written as 00 00 01 F4.
void PutBE32(Bytes& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

Bytes Zlib(const Bytes& data) {
  // compressBound gives the worst-case packed size. compress takes size as the room available and
  // sets it to the bytes written, which the resize below then cuts the buffer to.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  Bytes out(size);
  compress(out.data(), &size, data.data(), static_cast<uLong>(data.size()));
  out.resize(size);
  return out;
}

// 40 lines of 30 bytes, 1200 in all. Only seven different lines occur, so the packers find repeats
// to refer back to.
Bytes SampleContent() {
  std::string text;
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i % 7) + " of a member, repeated\r\n";
  return Text(text);
}

void DatSeeds() {
  const Bytes content = SampleContent();
  Seed("fuzz_dat", "v2-mixed",
       DatWriter2{}
           .Add("ART\\ITEMS\\ITEMS.LST", std::string_view("a.frm\r\nb.frm\r\n"))
           .Add("ART\\ITEMS\\A.FRM", content, Compress::Zlib)
           .Add("PROTO\\ITEMS\\00000001.PRO", content, Compress::Store)
           .Add("COLOR.PAL", std::string_view("palette"), Compress::Zlib)
           .Bytes());
  // An archive without entries, so the directory itself is the whole test.
  Seed("fuzz_dat", "v2-empty", DatWriter2{}.Bytes());
  Seed("fuzz_dat", "v1-mixed",
       DatWriter1{}
           .Add("ART\\ITEMS\\ITEMS.LST", std::string_view("a.frm\r\n"))
           .Add("ART\\ITEMS\\A.FRM", content, Compress::Lzss)
           .Add("MAPS\\TOWN.MAP", content, Compress::Store)
           .Add("COLOR.PAL", std::string_view("palette"))
           .Bytes());
}

// Member inputs: kind, real size, chunk size, two seek values, the member's bytes.
Bytes MemberInput(uint8_t kind, uint32_t realSize, uint16_t chunk, uint32_t seekA, uint32_t seekB, const Bytes& bytes) {
  // The front takes 15 bytes: kind at 0, real size at 1, chunk size at 5, the seek values at 7 and
  // 11, and the member's bytes from 15. A change here must be matched in the target that takes the
  // values apart.
  Bytes out{kind};
  PutBE32(out, realSize);
  out.push_back(static_cast<uint8_t>(chunk >> 8));
  out.push_back(static_cast<uint8_t>(chunk));
  PutBE32(out, seekA);
  PutBE32(out, seekB);
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

// Kinds 0 to 3 come with the content's true size and bytes in stored or packed form. Kinds 4 and 5
// get the plain content and a size of 0. The seek values stay inside the 1200 bytes of content,
// while the chunk sizes run from 5 to 4096, which is more than the whole content.
void MemberSeeds() {
  const Bytes content = SampleContent();
  const auto size = static_cast<uint32_t>(content.size());
  Seed("fuzz_member", "stored2", MemberInput(0, size, 100, 33, 7, content));
  Seed("fuzz_member", "zlib2", MemberInput(1, size, 17, 500, 90, Zlib(content)));
  Seed("fuzz_member", "stored1", MemberInput(2, size, 4096, 2, 1, content));
  Seed("fuzz_member", "lzss1", MemberInput(3, size, 64, 700, 300, LzssBlocks(content)));
  Seed("fuzz_member", "lzss1-small-blocks", MemberInput(3, size, 5, 10, 3, LzssBlocks(content, 100)));
  Seed("fuzz_member", "pack-zlib", MemberInput(4, 0, 33, 12, 5, content));
  Seed("fuzz_member", "pack-lzss", MemberInput(5, 0, 80, 400, 8, content));
  // Kind 6 has a front of only two bytes, so it is not built with MemberInput.
  Seed("fuzz_member", "block", Join({6, 1}, LzssEncodeBlock(content)));
}

void TextSeeds() {
  // The first byte is the list pick of the LST target, which reduces it by the number of art and
  // prototype types. If those counts change, 8 and 14 here select other lists. The blanks around
  // pad.frm and the empty line try the trimming.
  Seed("fuzz_lst", "items-art",
       Join({0}, Text(LstText({"blade.frm", "shield.frm ; a shield # note", "", "  pad.frm  "}))));
  Seed("fuzz_lst", "scenery-art-lf", Join({2}, Text(LstText({"tree.frm", "rock.frm;rock"}, "\n", false))));
  Seed("fuzz_lst", "items-proto", Join({8}, Text(LstText({"00000001.pro", "00000002.pro"}))));
  Seed("fuzz_lst", "scripts", Join({14}, Text(LstText({"door.int ; the door # local_vars=2", "guard.int"}, "\r"))));

  Seed("fuzz_msg", "items", Join({0}, Text(MsgText({{100, "Knife", ""}, {101, "A small knife.", "snd1"}}))));
  Seed("fuzz_msg", "critters-converted",
       Join({0x81}, Text(MsgText({{200, "Guard \x84", ""}, {201, "Stands {here}", ""}}, "\n"))));
  // Written by hand to get a text that runs over a line end and a note between two entries.
  Seed("fuzz_msg", "misc-multiline", Join({5}, Text("{1}{}{first\r\nsecond}\r\n# note\r\n{2}{}{two}")));
}

void PalSeeds() {
  Seed("fuzz_pal", "grey", PalBytes(GreyPalette()));
  Bytes shortPalette = PalBytes(GreyPalette());
  // Leaves a palette file that ends early.
  shortPalette.resize(100);
  Seed("fuzz_pal", "short", shortPalette);
}

// In each seed the front byte equals the builder's first argument, the prototype type; the two
// must be changed together.
void ProSeeds() {
  Seed("fuzz_pro", "item", Join({0}, ProBuilder(0, 1).NameMsg(100).Subtype(3).InvenFid(0x07000012).Bytes()));
  Seed("fuzz_pro", "critter", Join({1}, ProBuilder(1, 1).NameMsg(200).AiPacket(3).Team(1).HitPoints(20, 5).Bytes()));
  Seed("fuzz_pro", "scenery", Join({2}, ProBuilder(2, 1).Subtype(1).Flags(0x10).Bytes()));
  Seed("fuzz_pro", "wall", Join({3}, ProBuilder(3, 1).Bytes()));
  Seed("fuzz_pro", "tile", Join({4}, ProBuilder(4, 1).Bytes()));
  Seed("fuzz_pro", "misc-short", Join({5}, ProBuilder(5, 1).Length(0x1E).Bytes()));
}

void FrmSeeds() {
  FrmSprite one;
  one.directions = {{SolidFrame(3, 2, 7, 1, -1), SolidFrame(5, 4, 9)}};
  Seed("fuzz_frm", "one-direction", WriteFrm(one));
  FrmSprite six;
  six.shiftX = {1, 2, 3, -1, -2, -3};
  // The first argument runs from 2 to 7 and the third from 1 to 6, so no two directions are alike
  // and a mix-up between them can show.
  for (int d = 0; d < 6; ++d) six.directions.push_back({SolidFrame(uint16_t(2 + d), 3, uint8_t(d + 1))});
  Seed("fuzz_frm", "six-directions", WriteFrm(six));
  Seed("fuzz_frm", "direction-file", WriteFrmDirection(six, 2));
}

// The map target's input: the tile flag, 31 program bytes, the map (without its tile layers when compact).
Bytes MapInput(const MapBuilder& map, std::initializer_list<uint8_t> program, bool compact) {
  Bytes out{static_cast<uint8_t>(compact ? 1 : 0)};
  Bytes ops(program);
  // Pads a short program with zeros and would cut a longer one, so the map always starts at byte
  // 32. The 28 bytes of town-edits-2, for example, get three zeros.
  ops.resize(31, 0);
  out.insert(out.end(), ops.begin(), ops.end());
  Bytes bytes = map.Bytes();
  if (compact) {
    // The offsets are valid only for bytes of the same map. The erased range stops just before the
    // scripts, so what lies ahead of the tiles and from the scripts on is kept.
    const MapLayout layout = map.Layout();
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(layout.tiles),
                bytes.begin() + static_cast<std::ptrdiff_t>(layout.scripts));
  }
  out.insert(out.end(), bytes.begin(), bytes.end());
  return out;
}

void MapSeeds() {
  // Numbers follow the target's prototype rule: items number % 8, scenery number % 7.
  MapBuilder town(20);
  town.Name("TOWN.MAP").Elevations(2).GlobalVars({1, 2}).LocalVars({3});
  town.Script(1, 0, 4).Script(3, 2, -1);
  town.Add(0, MapObject::Critter(5)
                  .At(10, 12)
                  .Facing(2)
                  .Script(0x03000000, 4)
                  .Holding(2, MapObject::Item(ItemSubtype::Ammo, 12)));
  // By the rule above, containers 9 and 17 both give 1, weapon 11 gives 3 and key 6 gives 6. A new
  // number must keep the remainder of its subtype, or the map and the prototypes disagree.
  town.Add(
      0, MapObject::Item(ItemSubtype::Container, 9)
             .At(11, 12)
             .Holding(1, MapObject::Item(ItemSubtype::Weapon, 11))
             .Holding(3, MapObject::Item(ItemSubtype::Container, 17).Holding(1, MapObject::Item(ItemSubtype::Key, 6))));
  // Scenery 8 % 7 gives 1 for stairs; the ladder further down uses 10, which gives 3.
  town.Add(0, MapObject::Scenery(ScenerySubtype::Stairs, 8).At(20, 20));
  town.Add(1, MapObject::ExitGrid(16).At(5, 5));
  town.Add(1, MapObject::Wall(3).At(6, 5));
  town.Add(1, MapObject::Misc(2).At(7, 5));
  // Program bytes: add, delete, inventory, remove, attach, write, checked write, move.
  Seed(
      "fuzz_map", "town-compact",
      MapInput(town, {0, 10, 10, 0, 0, 0, 9, 1, 1, 0, 2, 2, 1, 0, 0, 11, 3, 3, 4, 1, 7, 5, 2, 3, 0, 0, 0, 9, 6, 1, 100},
               true));
  Seed(
      "fuzz_map", "town-edits-2",
      MapInput(town, {6, 3, 150, 0, 0, 0, 2, 4, 2, 0xFF, 7, 5, 40, 1, 4, 0, 1, 2, 3, 0, 5, 5, 1, 4, 0, 1, 2, 3}, true));
  // The one map seed that keeps its tile layers, so the target's other input form is covered as
  // well.
  Seed("fuzz_map", "town-full", MapInput(town, {3, 1, 0, 0, 20, 20, 1, 2, 0, 0, 1}, false));

  MapBuilder old(19);
  old.Name("OLD.MAP").Elevations(3);
  old.Add(0, MapObject::Scenery(ScenerySubtype::LadderDown, 10).At(1, 1));
  old.Add(1, MapObject::Critter(7).At(2, 2).Holding(1, MapObject::Item(ItemSubtype::Drug, 2)));
  old.Add(2, MapObject::Item(ItemSubtype::Misc, 5).At(3, 3));
  Seed("fuzz_map", "old-three-elevations", MapInput(old, {2, 0, 2, 0, 0, 13, 1, 0, 2, 0}, true));

  // Elevations 0 and 2 without 1, and elevation 2 alone ending after its block.
  MapBuilder gap(20);
  // Bit 0x04 marks elevation 1 as absent, so objects go only on 0 and 2.
  gap.Name("GAP.MAP").Flags(0x04);
  gap.Add(0, MapObject::Item(ItemSubtype::Misc, 5).At(4, 4));
  gap.Add(2, MapObject::Critter(7).At(5, 5).Holding(2, MapObject::Item(ItemSubtype::Drug, 2)));
  Seed("fuzz_map", "gap-elevations", MapInput(gap, {2, 0, 1, 0, 9, 9, 1, 0, 2, 0, 1, 4, 0}, true));
  MapBuilder upper(20);
  // 0x06 joins 0x02 and 0x04, which leaves out elevations 0 and 1.
  upper.Flags(0x06).AbsentElevationCounts(false).Add(2, MapObject::Item(ItemSubtype::Misc, 5).At(6, 6));
  Seed("fuzz_map", "upper-elevation-only", MapInput(upper, {0, 60, 60, 2, 1, 0, 4, 0}, true));

  // No object is added, so the program starts on a map with nothing to delete, move or open.
  MapBuilder empty(20);
  empty.Elevations(1);
  Seed("fuzz_map", "empty-one-elevation", MapInput(empty, {0, 50, 50, 0, 1, 0, 4, 0}, true));
}

}  // namespace

int main(int argc, char** argv) {
  // Exit code 2 means wrong usage, while a seed that cannot be written ends the program with 1
  // inside Seed.
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_seeds OUTPUT_FOLDER\n");
    return 2;
  }
  g_out = argv[1];
  DatSeeds();
  MemberSeeds();
  TextSeeds();
  PalSeeds();
  ProSeeds();
  FrmSeeds();
  MapSeeds();
  return 0;
}
