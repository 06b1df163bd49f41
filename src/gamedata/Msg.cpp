/*
 * Reads the message files into line lists and answers lookups by scanning them. GetMsg walks one
 * list in file order and uses FieldView to compare the first brace group and extract the third.
 */
#include "gamedata/Msg.h"

#include <new>

#include "gamedata/Utilites.h"

namespace zorvil::gamedata {

namespace {

// The n-th group as a view into the line (see MsgField).
std::string_view FieldView(std::string_view line, int n) {
  // Both braces are searched from the start of what is left, so a stray "}" between groups ends
  // the search with an empty result. With "{100}{}{Rock}", n = 3 gives "Rock".
  std::string_view field;
  std::string_view rest = line;
  for (int i = 0; i < n; ++i) {
    const size_t open = rest.find('{');
    const size_t close = rest.find('}');
    if (open == std::string_view::npos || close == std::string_view::npos || close < open) return {};
    field = rest.substr(open + 1, close - open - 1);
    rest = rest.substr(close + 1);
  }
  return field;
}

}  // namespace

CMsg::CMsg(CUtilites& utilites) : m_utilites(utilites) {
  try {
    for (int k = 0; k < kMsgListCount; ++k) {
      m_utilites.LoadTextList(std::string(kMsgFolder) + "\\" + kMsgFileNames[k], Lists[k]);
    }
    m_failed = false;
  } catch (const std::bad_alloc&) {
    // Leaves the failed flag set; the start-up sequence reports it.
  }
}

std::string MsgField(std::string_view line, int n) { return std::string(FieldView(line, n)); }

std::string CMsg::GetMsg(uint32_t type, uint32_t number) const {
  type &= 0xFF;
  if (type >= static_cast<uint32_t>(kMsgListCount)) return {};
  // The number is compared as text, so "{007}" does not match 7.
  const std::string key = std::to_string(number);
  for (const std::string& line : Lists[type]) {
    if (FieldView(line, 1) != key) continue;
    std::string text(FieldView(line, 3));
    if (m_utilites.ConvertStrings) m_utilites.OemToAnsiInPlace(text);
    return text;
  }
  return {};
}

}  // namespace zorvil::gamedata
