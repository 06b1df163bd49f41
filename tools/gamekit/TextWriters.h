#pragma once
// Writers for the game's text files: LST name lists and MSG message files.
// Both give the file's bytes; the caller writes them where the test needs them.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvil::gamekit {

inline constexpr std::string_view kCrLf = "\r\n";

// An LST list: the lines joined by `lineEnd` (CR LF by default, as the game
// writes them). With `finalLineEnd` false the last line has no line end.
std::string LstText(const std::vector<std::string>& lines, std::string_view lineEnd = kCrLf, bool finalLineEnd = true);

// One message of a MSG file: "{number}{sound}{text}".
struct MsgEntry {
  uint32_t number = 0;
  std::string text;
  std::string sound;
};

// The MSG line of one message.
std::string MsgLine(const MsgEntry& entry);

// A MSG file: one line per message, each followed by `lineEnd`.
std::string MsgText(const std::vector<MsgEntry>& entries, std::string_view lineEnd = kCrLf);

}  // namespace zorvil::gamekit
