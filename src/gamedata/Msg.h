#pragma once
// CMsg: the MSG files of prototype names and descriptions, one per object type,
// read once on the first map opening; `GetMsg` answers the text of a message.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorvil::gamedata {

class CUtilites;

inline constexpr int kMsgListCount = 6;

// The MSG file of each object type 0..5, under "text\english\game".
inline constexpr std::array<const char*, kMsgListCount> kMsgFileNames{"pro_item.msg", "pro_crit.msg", "pro_scen.msg",
                                                                      "pro_wall.msg", "pro_tile.msg", "pro_misc.msg"};
inline constexpr const char* kMsgFolder = "text\\english\\game";

class CMsg {
 public:
  // Reads the six files through the game-file lookup; a missing file gives an
  // empty list (its lookups give empty texts) and is not a failure.
  explicit CMsg(CUtilites& utilites);

  // True only when loading was cut short (out of memory).
  bool Failed() const { return m_failed; }

  // The text of message `number` of object type `type` (low 8 bits used): the
  // third brace group of the first line whose first group is exactly the
  // number in decimal. Empty when the type has no file (6 and above), no line
  // matches or the matching line has no third group. Converted from the OEM to
  // the ANSI code page when ConvertStrings is on at the time of the call.
  std::string GetMsg(uint32_t type, uint32_t number) const;

  // Lines of each type's file exactly as read.
  std::array<std::vector<std::string>, kMsgListCount> Lists;

 private:
  CUtilites& m_utilites;
  bool m_failed = true;
};

// The untrimmed text inside the n-th "{...}" group of an MSG line; empty when
// n <= 0, when there are fewer groups, or when a "}" comes before its "{".
std::string MsgField(std::string_view line, int n);

}  // namespace zorvil::gamedata
