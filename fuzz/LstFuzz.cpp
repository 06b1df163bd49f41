// Name lists: the input is one of the LST files (the first byte picks which);
// the lists are read as on the first map opening and every line is cut into
// its file name and description.

#include <string>

#include "FuzzSupport.h"
#include "gamedata/ListFiles.h"

using namespace zorvil;

namespace {

// Without the cast, bytes from 0x80 up would be negative where char is signed and would count as
// blanks.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

void CheckCut(const std::string& cut, const char* what) {
  if (!cut.empty() && (IsTrimmed(cut.front()) || IsTrimmed(cut.back()))) {
    fuzz::Fail(std::string(what) + " keeps blanks at an end");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  // The remainder selects an art list, then a prototype list, and its highest value the scripts
  // list. An empty input gives 0, the first art list, with no content.
  const int pick = in.U8() % (gamedata::kArtTypeCount + gamedata::kProtoTypeCount + 1);
  std::string path;
  if (pick < gamedata::kArtTypeCount) {
    path = std::string("art\\") + gamedata::kListTypeNames[pick] + "\\" + gamedata::kListTypeNames[pick] + ".lst";
  } else if (pick < gamedata::kArtTypeCount + gamedata::kProtoTypeCount) {
    // Prototype types use the same name table from its start, so the art count is taken off first.
    const char* type = gamedata::kListTypeNames[pick - gamedata::kArtTypeCount];
    path = std::string("proto\\") + type + "\\" + type + ".lst";
  } else {
    path = "scripts\\scripts.lst";
  }
  fuzz::ScratchGame game;
  // The file must be in place before the lists are built below. It is the only list in the emptied
  // start folder, so the missing ones must not count as a failure.
  game.Put(path, in.Rest());
  int steps = 0;
  gamedata::CListFiles lists(game.Utilites(), [&] { ++steps; });
  if (lists.Failed() || steps != 14) fuzz::Fail("the lists were not all read");

  size_t lines = 0;
  // Shared by all three kinds of list, so the line counter runs over the whole set.
  const auto cutAll = [&](const gamedata::CListFiles::TextList& list) {
    for (const std::string& line : list) {
      const std::string name = gamedata::LstName(line);
      if (name.find(';') != std::string::npos) fuzz::Fail("a list name holds a ';'");
      CheckCut(name, "a list name");
      CheckCut(gamedata::LstComment(line), "a list comment");
      if (line.find_first_of("\r\n") != std::string::npos) fuzz::Fail("a list line holds a line end");
      ++lines;
    }
  };
  uint32_t artLines = 0;
  uint32_t protoLines = 0;
  for (const auto& list : lists.ArtLists) {
    cutAll(list);
    artLines += static_cast<uint32_t>(list.size());
  }
  for (const auto& list : lists.ProtoLists) {
    cutAll(list);
    protoLines += static_cast<uint32_t>(list.size());
  }
  cutAll(lists.ScriptsList);
  if (artLines != lists.ArtLineCount || protoLines != lists.ProtoLineCount) fuzz::Fail("the line counts disagree");
  // Each line needs at least one byte of the list file. Rest still starts right after the pick
  // byte, as nothing else was taken from the input.
  if (lines > in.Rest().size()) fuzz::Fail("more lines than bytes");
  return 0;
}
