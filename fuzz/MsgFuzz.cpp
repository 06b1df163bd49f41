// Message files: the input is one of the six MSG files (the first byte picks
// which and whether texts are converted between code pages); every message
// number the file names is looked up, and every line is cut into its groups.

#include <algorithm>
#include <charconv>
#include <string>

#include "FuzzSupport.h"
#include "gamedata/Msg.h"

using namespace zorvil;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::InputBytes in(data, size);
  const uint8_t pick = in.U8();
  const int type = pick % gamedata::kMsgListCount;
  fuzz::ScratchGame game;
  game.Put(std::string(gamedata::kMsgFolder) + "\\" + gamedata::kMsgFileNames[type], in.Rest());
  game.Utilites().ConvertStrings = (pick & 0x80) != 0;
  const gamedata::CMsg messages(game.Utilites());
  if (messages.Failed()) fuzz::Fail("the message files were not read");

  const std::vector<std::string>& lines = messages.Lists[type];
  size_t longest = 0;
  for (const std::string& line : lines) longest = std::max(longest, line.size());
  size_t looked = 0;
  for (const std::string& line : lines) {
    for (int n = -1; n <= 4; ++n) {
      const std::string field = gamedata::MsgField(line, n);
      if (field.size() > line.size()) fuzz::Fail("a message group longer than its line");
      if (n <= 0 && !field.empty()) fuzz::Fail("group 0 or below is not empty");
    }
    // The first group as a number: that message is found (maybe on an earlier line of the same number).
    const std::string key = gamedata::MsgField(line, 1);
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    if (error == std::errc() && end == key.data() + key.size() && key == std::to_string(number) && looked++ < 64) {
      const std::string text = messages.GetMsg(static_cast<uint32_t>(type), number);
      if (!game.Utilites().ConvertStrings && text.size() > longest) fuzz::Fail("a message longer than any line");
    }
  }
  for (uint32_t t : {6u, 0x100u + static_cast<uint32_t>(type), 0xFFFFFFFFu}) (void)messages.GetMsg(t, 0);
  return 0;
}
