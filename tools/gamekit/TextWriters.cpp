/*
 * Builds list and message files as strings in memory, copying the caller's names and texts
 * unchanged, with no escaping.
 */
#include "gamekit/TextWriters.h"

namespace zorvil::gamekit {

std::string LstText(const std::vector<std::string>& lines, std::string_view lineEnd, bool finalLineEnd) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    text += lines[i];
    // With finalLineEnd false, {a, b} gives a, one line end, b; an empty list gives an empty
    // string.
    if (i + 1 < lines.size() || finalLineEnd) text += lineEnd;
  }
  return text;
}

std::string MsgLine(const MsgEntry& entry) {
  return "{" + std::to_string(entry.number) + "}{" + entry.sound + "}{" + entry.text + "}";
}

std::string MsgText(const std::vector<MsgEntry>& entries, std::string_view lineEnd) {
  std::string text;
  for (const MsgEntry& entry : entries) {
    text += MsgLine(entry);
    text += lineEnd;
  }
  return text;
}

}  // namespace zorvil::gamekit
