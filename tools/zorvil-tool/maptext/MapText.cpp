// The text form of a map, written and read. Layout:
//
//   zorvil map dump 2
//   header                          version, name, counts, flags, other words by offset
//   globals / locals                "  INDEX: VALUE"
//   floor elevation E / roof ...    "  ROW: RUNS", 100 rows of 100 tile numbers ("12x1 3 4")
//   scripts kind K                  entries by identifier and index, other slots as bytes
//   objects total: N
//   objects elevation E: N
//   object elevation E hex H (C,R) proto P [CAPTION]
//     [0x00] Unknown1: 0            every word of the record, in order
//     entry amount A proto P ...    its inventory, one level deeper
//   absent elevation counts: N
//   trailing bytes: N               then the bytes, 32 to a line
//
// Counts are written for the reader of the text and worked out again when it
// is built; a count followed by "fixed" is built as written. "#" starts a
// comment outside a quoted name.
#include "maptext/MapText.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string_view>

#include "gamedata/Bytes.h"
#include "mapdoc/MapSettings.h"
#include "mapdoc/ObjSet.h"
#include "mapdoc/RecordLabels.h"
#include "mapdoc/RecordView.h"
#include "mapdoc/ScriptBuf.h"

namespace zorvil::maptext {

namespace {

using mapdoc::CScriptBuf;

using mapdoc::CMap;
// The name and the words after it are reached through the offsets of CMap, so the dump and the
// parser share one layout. Changing an offset there moves both together.
constexpr size_t kNameOffset = CMap::kNameOffset;
constexpr size_t kNameSize = CMap::kNameSize;
// DumpText starts its loop over the header words here, because the version and the name before it
// have lines of their own. The parser uses the same bound, so a word given by offset cannot write
// over the name.
constexpr size_t kFirstCarriedWord = CMap::kEntranceWord;
// Header words the dump names (the others are shown by offset when not zero).
// The variable counts are worked out from the variables listed.
struct HeaderField {
  const char* name;
  size_t offset;
};
constexpr HeaderField kVersionField{"version", CMap::kVersionWord};
constexpr HeaderField kLocalsField{"local vars", CMap::kLocalCountWord};
constexpr HeaderField kFlagsField{"flags", CMap::kElevationFlagsWord};
constexpr HeaderField kGlobalsField{"global vars", CMap::kGlobalCountWord};
// This shapes the dump alone. The parser appends whatever a trailing line holds, so a text with
// longer or shorter lines builds the same bytes.
constexpr size_t kTrailingPerLine = 32;
constexpr size_t kMaxTrailing = size_t{1} << 24;  // more than any map carries; bounds what a text can ask for
// The limit for one "filler" or "empty" line, not for a kind as a whole: at 64 bytes a slot, one
// line can ask for at most 4 MiB.
constexpr uint32_t kMaxSlotRun = 1u << 16;
// A record's last word can start at 0x3FC, since 1020 + 4 is exactly 1024; a word at 0x400 is
// refused.
constexpr size_t kMaxRecord = 1024;

// The map's own settings the dump names (entrance, script, light, ...); the
// variable counts have names of their own above.
std::optional<mapdoc::HeaderField> SettingAt(size_t offset) {
  // Both counts follow from the listed variables, so they must not be settable like a setting.
  // Returning nothing here keeps them out of the search by name and out of the loop in DumpText
  // that writes settings even at zero.
  if (offset == kLocalsField.offset || offset == kGlobalsField.offset) return std::nullopt;
  return mapdoc::HeaderFieldAt(offset);
}

// A setting's name in the dump: the key `map set` takes, spaced ("entrance elevation").
std::string SettingName(mapdoc::HeaderField field) {
  // Keys use hyphens and the dump uses blanks, so "entrance-elevation" becomes "entrance
  // elevation". SettingByName compares against this same spelling, which keeps writing and reading
  // in step.
  std::string name = mapdoc::InfoOf(field).key;
  std::replace(name.begin(), name.end(), '-', ' ');
  return name;
}

// Builds the spaced name of one field after another and compares it, going through SettingAt so
// that the variable counts are not found. The match is exact, including case.
std::optional<mapdoc::HeaderField> SettingByName(std::string_view name) {
  for (const mapdoc::HeaderFieldInfo& info : mapdoc::HeaderFields()) {
    if (const std::optional<mapdoc::HeaderField> field = SettingAt(info.offset); field && SettingName(*field) == name)
      return field;
  }
  return std::nullopt;
}

// Two uppercase hex digits at least: 20 gives "[0x14]" and 256 gives "[0x100]". A header key must
// be exactly six characters long, which works because the header ends below offset 256.
std::string OffsetTag(size_t offset) {
  char text[12];
  std::snprintf(text, sizeof text, "[0x%02zX]", offset);
  return text;
}

// Two digits without "0x", since ParseByteRuns takes an "x" as the end of a repeat count.
std::string ByteText(uint8_t b) {
  char text[4];
  std::snprintf(text, sizeof text, "%02x", b);
  return text;
}

// Bytes as runs: "64xcc", "00 03 64x00".
std::string ByteRuns(std::span<const uint8_t> bytes) {
  std::string text;
  for (size_t i = 0; i < bytes.size();) {
    size_t j = i + 1;
    while (j < bytes.size() && bytes[j] == bytes[i]) ++j;
    if (!text.empty()) text += ' ';
    // A pair is written out because "2x07" would be no shorter to read than "07 07". The bytes 05
    // 05 05 07 07 become "3x05 07 07".
    if (j - i > 2) {
      text += std::to_string(j - i) + "x" + ByteText(bytes[i]);
    } else {
      text += ByteText(bytes[i]);
      if (j - i == 2) text += " " + ByteText(bytes[i]);
    }
    i = j;
  }
  return text;
}

// Writes one layer of an elevation, so it is called twice for each one shown. It indexes 100 rows
// of 100 words without checking the size; DumpText calls it for layers of exactly kTileWords.
void AppendTileRows(std::string& out, const std::vector<uint32_t>& tiles, int elevation, bool roof) {
  out += std::string(roof ? "roof" : "floor") + " elevation " + std::to_string(elevation) + "\n";
  for (size_t y = 0; y < 100; ++y) {
    out += "  " + std::to_string(y) + ":";
    for (size_t x = 0; x < 100;) {
      // The floor is the low half of the word and the roof the high half: 0x00050001 is floor 1
      // and roof 5. Runs are compared within one layer, so equal floors join even where the roofs
      // over them differ.
      const auto at = [&](size_t c) { return roof ? tiles[y * 100 + c] >> 16 : tiles[y * 100 + c] & 0xFFFF; };
      size_t end = x + 1;
      while (end < 100 && at(end) == at(x)) ++end;
      out += ' ';
      // Tiles, unlike bytes, are shortened from two equal ones on: 7 7 3 becomes "2x7 3".
      if (end - x > 1) out += std::to_string(end - x) + "x";
      out += std::to_string(at(x));
      x = end;
    }
    out += '\n';
  }
}

// Expects at least 16 bytes, because the identifier is word 0 and the index is word 3 (byte 12).
std::string EntryText(std::span<const uint8_t> entry) {
  std::string text =
      "entry id " + Hex32(gamedata::ReadBE32(entry.data())) + " index " + Signed(gamedata::ReadBE32(entry.data() + 12));
  for (size_t word = 1; word * 4 + 4 <= entry.size(); ++word) {
    const uint32_t value = gamedata::ReadBE32(entry.data() + word * 4);
    // Zero words are left out, which loses nothing: the parser starts an entry from zero bytes and
    // sets the words it is given.
    if (word != 3 && value != 0) text += " w" + std::to_string(word) + "=" + Signed(value);
  }
  return text;
}

// The size is part of the test. A longer slot of zeros must not pass as "empty", because that word
// is read back as a slot of kFillerSlotSize bytes.
bool AllBytes(const std::vector<uint8_t>& bytes, size_t size, uint8_t value) {
  if (bytes.size() != size) return false;
  for (const uint8_t b : bytes)
    if (b != value) return false;
  return true;
}

void AppendScripts(std::string& out, const MapModel& model) {
  for (int k = 0; k < kScriptKinds; ++k) {
    const ScriptKind& kind = model.scripts[size_t(k)];
    out += "scripts kind " + std::to_string(k) + "\n";
    // Written before the slots because the parser refuses a count that comes after them. Without a
    // fixed count there is no line at all, and the number follows from the entries.
    if (kind.count) out += "  count: " + std::to_string(*kind.count) + " fixed\n";
    for (size_t s = 0; s < kind.slotList.size();) {
      const ScriptSlot& slot = kind.slotList[s];
      // The index just past the block of slot s: with 16 slots to a block, slot 20 gives (20 / 16
      // + 1) * 16 = 32. Runs stop there so that a footer can still be placed right behind its own
      // block.
      const size_t blockEnd = (s / CScriptBuf::kSlotsPerBlock + 1) * CScriptBuf::kSlotsPerBlock;
      size_t next = s + 1;
      if (slot.entry) {
        out += "  " + EntryText(slot.bytes) + "\n";
      } else {
        // Runs of filler or empty slots, within the block.
        const bool filler = AllBytes(slot.bytes, CScriptBuf::kFillerSlotSize, CScriptBuf::kFiller);
        const bool empty = AllBytes(slot.bytes, CScriptBuf::kFillerSlotSize, 0);
        if (filler || empty) {
          while (next < kind.slotList.size() && next < blockEnd && kind.slotList[next] == slot) ++next;
          // The number is left out for a single slot, and the parser reads a missing number as 1.
          out += std::string(filler ? "  filler" : "  empty");
          if (next - s > 1) out += " " + std::to_string(next - s);
          out += '\n';
        } else {
          // Bytes that are neither a script nor plain filler or zeros are kept one slot to a line,
          // so their length and content survive.
          out += "  slot " + ByteRuns(slot.bytes) + "\n";
        }
      }
      // A footer other than the one worked out follows the last slot listed of its block.
      if (next == blockEnd || next == kind.slotList.size()) {
        // Here next is one past the last slot written, hence next - 1: after slot 19 of a list of
        // 20, next is 20 and the block is 19 / 16 = 1. The parser finds the block the same way
        // from the number of slots it has read, so the line needs no block number.
        for (const ScriptFooter& f : kind.footers)
          if (f.block == (next - 1) / CScriptBuf::kSlotsPerBlock)
            out += "  footer " + Signed(f.used) + " " + Signed(f.zero) + "\n";
      }
      s = next;
    }
  }
}

// Writes the heading, then the words, then the inventory by calling itself one level deeper. The
// parser relies on this order: a word at the record's own level after an entry has begun is
// refused.
void AppendRecord(std::string& out, const Record& r, int elevation, int depth) {
  const std::string indent(size_t(depth) * 2, ' ');
  out += indent + HeadingText(depth > 0, r.amount, elevation, int32_t(r.Word(mapdoc::kHexField)), r.ProtoId(), r.kind) +
         "\n";
  const uint32_t length = uint32_t(r.bytes.size());
  // Goes by the record's own length rather than its kind, so words beyond the known labels are
  // written too.
  for (size_t offset = 0; offset + 4 <= length; offset += 4) {
    out += indent + "  " + FieldName(r.kind, length, offset) + ": " + FieldValue(r.kind, offset, r.Word(offset));
    // Without this mark the written number would be taken as a reading aid, and the count would be
    // worked out again from the entries.
    if (offset == mapdoc::kInventoryField && r.fixedCount) out += " fixed";
    out += '\n';
  }
  for (const Record& entry : r.entries) AppendRecord(out, entry, elevation, depth + 1);
}

// ---- Reading.

struct Line {
  int number = 0;
  // Counted in spaces, not levels, and even by the time a Line exists. The parser halves it to get
  // a depth.
  int indent = 0;
  std::string text;  // without the indent, a comment or trailing blanks
};

// Leaves the parser at the first error from any depth; ParseText catches the exception and returns
// it. Since the call does not return, the checks that use it need no else branch.
[[noreturn]] void Fail(int line, std::string message) { throw TextError{line, std::move(message)}; }

// Splits a text into lines; "#" outside double quotes starts a comment.
std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  int number = 0;
  for (size_t at = 0; at < text.size();) {
    size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    at = end + 1;
    // Counted before blank lines and pure comments are dropped, so the messages name the line as
    // an editor shows it.
    ++number;
    // Lets a text with CR LF line ends read like one with plain LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
      const char c = line[i];
      // The scan stops at a comment, so a tab behind "#" does no harm. Tabs before it are refused
      // because their width as an indent would be ambiguous.
      if (c == '\t') Fail(number, "a tab: indent with spaces (two per level)");
      if (c == '"') quoted = !quoted;
      // Steps over the escaped character, so that \" does not end the quotes. In "A\"#1" the "#"
      // is still inside the name and does not start a comment.
      if (c == '\\' && quoted) ++i;
      if (c == '#' && !quoted) {
        line.resize(i);
        break;
      }
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    if (line.empty()) continue;
    // The line is not empty and does not end in a blank, so the search for its first other
    // character must stop inside it.
    size_t indent = 0;
    while (line[indent] == ' ') ++indent;
    if (indent % 2 != 0) Fail(number, "an indent of an odd number of spaces: two spaces per level");
    lines.push_back({number, int(indent), line.substr(indent)});
  }
  return lines;
}

// The words are views into the text passed in, which has to outlive them. None is empty, and a
// Line holds at least one word, which is why callers may look at w[0] and at its first character
// without a test.
std::vector<std::string_view> Words(std::string_view text) {
  std::vector<std::string_view> words;
  for (size_t i = 0; i < text.size();) {
    while (i < text.size() && text[i] == ' ') ++i;
    size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    if (j > i) words.push_back(text.substr(i, j - i));
    i = j;
  }
  return words;
}

// A 32-bit word: decimal (negative numbers down to -2^31) or 0x and up to 8 hex digits.
uint32_t Number(std::string_view token, int line, const char* what) {
  // The return type is there for the lambda's signature only; Fail throws, so the code after a
  // call of bad() is not reached.
  const auto bad = [&]() -> uint32_t {
    Fail(line, std::string("expected ") + what + " (a number such as 12, -1 or 0x0000000c), found '" +
                   std::string(token) + "'");
  };
  // A bare "0x" does not qualify, goes on to the decimal branch and fails there at the "x".
  if (token.size() > 2 && token[0] == '0' && (token[1] == 'x' || token[1] == 'X')) {
    // Ten characters are "0x" and eight digits, as much as 32 bits hold.
    if (token.size() > 10) bad();
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(token.data() + 2, token.data() + token.size(), value, 16);
    if (ec != std::errc() || end != token.data() + token.size()) bad();
    return value;
  }
  const bool negative = !token.empty() && token[0] == '-';
  const std::string_view digits = negative ? token.substr(1) : token;
  uint64_t value = 0;
  // Ten digits fit easily into 64 bits, so the range test below sees the true value instead of an
  // overflow.
  if (digits.empty() || digits.size() > 10) bad();
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 10);
  if (ec != std::errc() || end != digits.data() + digits.size()) bad();
  // The two ranges overlap as words: -1 and 4294967295 both give 0xffffffff. That lets a value be
  // written signed or unsigned, whichever reads better.
  if (negative ? value > 0x80000000ull : value > 0xFFFFFFFFull) bad();
  // Negates in unsigned arithmetic, which wraps by definition: "-1" gives 0 - 1 = 0xffffffff, and
  // "-2147483648" gives 0x80000000.
  return negative ? uint32_t(0 - uint32_t(value)) : uint32_t(value);
}

// "NAME: VALUE" split at the first ": ".
std::pair<std::string_view, std::string_view> NameValue(std::string_view text, int line, const char* expected) {
  // Taking the first ": " leaves later ones to the value, so a name such as "A: B" stays whole. A
  // line that ends in the colon fails, because its trailing blank has been cut off.
  const size_t colon = text.find(": ");
  if (colon == std::string_view::npos)
    Fail(line, std::string("expected ") + expected + ", found '" + std::string(text) + "'");
  return {text.substr(0, colon), text.substr(colon + 2)};
}

// The value of a count line, "N" or "N fixed".
std::pair<uint32_t, bool> CountValue(std::string_view value, int line) {
  const std::vector<std::string_view> words = Words(value);
  if (words.empty() || words.size() > 2 || (words.size() == 2 && words[1] != "fixed"))
    Fail(line, "expected a count, optionally followed by 'fixed', found '" + std::string(value) + "'");
  // The flag tells whether "fixed" was written: "12 fixed" gives 12 and true. The caller decides
  // whether to keep the number or drop it.
  return {Number(words[0], line, "a count"), words.size() == 2};
}

// Byte runs "ab 3x00" appended to `out`, at most `limit` bytes in all.
void ParseByteRuns(const std::vector<std::string_view>& tokens, size_t first, int line, size_t limit,
                   std::vector<uint8_t>& out) {
  for (size_t i = first; i < tokens.size(); ++i) {
    std::string_view token = tokens[i];
    uint32_t count = 1;
    // Because "x" ends a count, a byte may not carry a "0x" prefix: "0x00" means zero times 00 and
    // is refused below for its count of 0.
    const size_t x = token.find('x');
    if (x != std::string_view::npos) {
      count = Number(token.substr(0, x), line, "a repeat count");
      token = token.substr(x + 1);
    }
    uint32_t value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value, 16);
    // The size test refuses single digits such as "c", which from_chars alone would accept.
    if (token.size() != 2 || ec != std::errc() || end != token.data() + token.size() || count == 0)
      Fail(line, "expected bytes as two hex digits, runs as COUNTxHH (such as 64xcc), found '" +
                     std::string(tokens[i]) + "'");
    // The subtraction cannot wrap, since both callers start from an empty vector and each append
    // has passed this test. For the trailing bytes the same vector grows over many lines, so the
    // limit holds for their sum.
    if (count > limit - out.size()) Fail(line, "too many bytes: at most " + std::to_string(limit) + " here");
    out.insert(out.end(), count, uint8_t(value));
  }
}

std::array<uint8_t, kNameSize> ParseName(std::string_view value, int line) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"')
    Fail(line, "expected the name in double quotes, such as \"TOWN.MAP\"");
  // Starts as zeros, so a short name is padded to its full size; QuotedName takes that padding off
  // again.
  std::array<uint8_t, kNameSize> name{};
  size_t n = 0;
  for (size_t i = 1; i + 1 < value.size(); ++i) {
    uint8_t c = uint8_t(value[i]);
    if (c == '\\') {
      // The character after the backslash has to come before the closing quote. In "A\" the
      // backslash is at index 2 of 4 characters, and 2 + 2 >= 4 is refused.
      if (i + 2 >= value.size()) Fail(line, "a backslash at the end of the name");
      const char e = value[++i];
      if (e == 'x') {
        // Near the end this may pick up the closing quote, as in "\x4". Parsing then stops after
        // one digit, and the comparison of end below refuses it.
        const std::string_view hex = value.substr(i + 1, 2);
        unsigned v = 0;
        const auto [end, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        if (hex.size() != 2 || ec != std::errc() || end != hex.data() + 2)
          Fail(line, "expected two hex digits after \\x in the name");
        c = uint8_t(v);
        i += 2;
      } else if (e == '"' || e == '\\') {
        c = uint8_t(e);
      } else {
        Fail(line, "expected \\\", \\\\ or \\xHH in the name");
      }
    } else if (c == '"') {
      Fail(line, "a double quote inside the name: write it \\\"");
    }
    // Tested before storing, so sixteen bytes pass and the seventeenth fails. An escape counts as
    // the one byte it stands for.
    if (n == kNameSize) Fail(line, "the name holds at most 16 bytes");
    name[n++] = c;
  }
  return name;
}

// What a record heading says about the record, checked against its words once they are read.
struct Claim {
  // Each part is optional because a heading may leave it out; a missing part is not compared. A
  // part that disagrees with the record leads to a warning and not to an error, since the words
  // decide what is built.
  std::optional<uint32_t> elevation;
  std::optional<uint32_t> hex;
  std::optional<uint32_t> proto;
};

// Reads line by line: Heading opens a section through Enter, Item hands the lines under it to the
// reader of that section, and what needs the whole text is checked at the end. The members carry
// the state from line to line and are not reset by Parse, so one Parser reads one text.
class Parser {
 public:
  Parser(MapModel& model, std::vector<TextError>& warnings) : m_model(model), m_warnings(warnings) {}

  void Parse(const std::string& text) {
    // Clears what the caller's model held. It is then filled in place, so after an error it holds
    // the part read so far and should not be used.
    m_model = MapModel{};
    const std::vector<Line> lines = SplitLines(text);
    if (lines.empty() || lines.front().text != kTextFirstLine || lines.front().indent != 0)
      Fail(lines.empty() ? 1 : lines.front().number, std::string("expected '") + kTextFirstLine + "'");
    for (size_t i = 1; i < lines.size(); ++i) {
      const Line& line = lines[i];
      // Object headings stand at the left margin like section headings, yet belong to the open
      // objects section. Elsewhere the same line goes to Heading, which can then say that it is
      // misplaced.
      if (line.indent == 0 && !(m_section == Section::Objects && IsWord(line.text, "object")))
        Heading(line);
      else
        Item(line);
    }
    const int last = lines.empty() ? 1 : lines.back().number;
    // Enter closes the section before it, so the last one has to be closed here or its checks
    // would not run.
    EndSection();
    if (m_rank < kTrailingRank) Fail(last, "the text ends early: the sections up to 'trailing bytes' are needed");
    // Comes last because the headings are compared with words that are complete only once the text
    // has been read.
    CheckClaims();
  }

 private:
  enum class Section { None, Header, Globals, Locals, Tiles, Scripts, Total, Objects, Absent, Trailing };
  // Ranks give the order of the sections: header 0, globals 1, locals 2, tile layers 3 to 8 (floor
  // then roof of each elevation), script kinds 10 to 14, total 20, objects 21 to 23, absent counts
  // 30, trailing bytes 31. A new section needs a rank that fits its place in DumpText.
  static constexpr int kTrailingRank = 31;

  // Matches a whole word: "object" fits "object hex 5" but not "objects total: 3", which a test of
  // the prefix alone would confuse.
  static bool IsWord(std::string_view text, std::string_view word) {
    return text.substr(0, word.size()) == word && (text.size() == word.size() || text[word.size()] == ' ');
  }
  static bool Starts(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

  // Depends on the flags word already stored in the model, which is one reason the header has to
  // come first.
  int ElevationOf(std::string_view token, int line) {
    const uint32_t e = Number(token, line, "an elevation");
    if (!m_model.Elevations().Has(int(e)))
      Fail(line, "elevation " + std::string(token) + " is not in the map (flags " +
                     Hex32(m_model.HeaderWord(CMap::kElevationFlagsWord)) + ": elevations " +
                     ElevationList(m_model.Elevations()) + ")");
    return int(e);
  }

  // Sections come in the order the dump writes them, each once.
  void Enter(Section section, int rank, const Line& line) {
    // The section being left is checked against m_section and m_rank, so this must run before both
    // are replaced below.
    EndSection();
    CheckComplete(rank, line.number);
    // Ranks have to rise strictly, so one comparison catches both a section out of order and a
    // repeated one.
    if (rank <= m_rank)
      Fail(line.number,
           "'" + line.text + "' is out of place: sections go in the order map dump writes them, once each");
    if (rank > 0 && m_rank < 0) Fail(line.number, "expected 'header' first");
    m_rank = rank;
    m_section = section;
    m_sectionLine = line.number;
    // The row counter belongs to a single tile layer; each floor and roof starts again at row 0.
    m_expect = 0;
  }

  void Heading(const Line& line) {
    const std::string& t = line.text;
    const std::vector<std::string_view> w = Words(t);
    if (t == "header") {
      Enter(Section::Header, 0, line);
    } else if (t == "globals" || t == "locals") {
      Enter(t == "globals" ? Section::Globals : Section::Locals, t == "globals" ? 1 : 2, line);
    } else if ((Starts(t, "floor elevation ") || Starts(t, "roof elevation ")) && w.size() == 3) {
      const bool roof = w[0] == "roof";
      const int e = ElevationOf(w[2], line.number);
      // Floor and roof of an elevation take neighbouring ranks: elevation 1 has 5 for the floor
      // and 6 for the roof.
      Enter(Section::Tiles, 3 + 2 * e + (roof ? 1 : 0), line);
      m_tileElevation = e;
      m_roof = roof;
      // The floor layer makes the words. For the roof that follows the size is already right, so
      // the resize changes nothing and the floor halves stay.
      m_model.tiles[size_t(e)].resize(kTileWords, 0);
    } else if (Starts(t, "scripts kind ") && w.size() == 3) {
      const uint32_t k = Number(w[2], line.number, "a script kind");
      if (k >= uint32_t(kScriptKinds)) Fail(line.number, "script kinds are 0 to 4");
      Enter(Section::Scripts, 10 + int(k), line);
      m_kind = int(k);
      m_model.scripts[k].line = line.number;
    } else if (Starts(t, "objects total:")) {
      Enter(Section::Total, 20, line);
      const auto [count, fixed] = CountValue(NameValue(t, line.number, "objects total: N").second, line.number);
      // A plain total is checked as a number and dropped. Leaving it unset lets the total follow
      // the objects when some are added or removed.
      if (fixed) m_model.total = count;
    } else if (Starts(t, "objects elevation ")) {
      const auto [name, value] = NameValue(t, line.number, "objects elevation E: N");
      const std::vector<std::string_view> nw = Words(name);
      if (nw.size() != 3) Fail(line.number, "expected 'objects elevation E: N'");
      const int e = ElevationOf(nw[2], line.number);
      CountValue(value, line.number);  // worked out from the objects listed
      Enter(Section::Objects, 21 + e, line);
      m_objectElevation = e;
      // The path still points at the last record of the elevation before. Without the reset, a
      // word line ahead of the first object here would be aimed at that record.
      m_path.clear();
    } else if (Starts(t, "absent elevation counts:")) {
      Enter(Section::Absent, 30, line);
      const uint32_t n = Number(NameValue(t, line.number, "absent elevation counts: N").second, line.number, "a count");
      // There are three elevations and the header must leave at least one in the map, so two can
      // be missing after it.
      if (n > 2) Fail(line.number, "at most 2 missing elevations follow the last present one");
      m_model.absentCounts = int(n);
    } else if (Starts(t, "trailing bytes:")) {
      Enter(Section::Trailing, kTrailingRank, line);
      Number(NameValue(t, line.number, "trailing bytes: N").second, line.number, "a count");  // worked out
    } else if (IsWord(t, "object") || IsWord(t, "entry")) {
      Fail(line.number, "'" + std::string(w[0]) + "' outside an 'objects elevation' section");
    } else {
      Fail(line.number,
           "expected a section heading (header, globals, locals, floor elevation E, roof elevation E, "
           "scripts kind K, objects total:, objects elevation E:, object, absent elevation counts:, "
           "trailing bytes:), found '" +
               t + "'");
    }
  }

  void Item(const Line& line) {
    // Objects are left out of this test because their depth varies with the inventories;
    // ObjectItem checks the indent itself.
    if (m_section != Section::Objects && line.indent != 2)
      Fail(line.number, "expected an item of the section above, indented by two spaces");
    switch (m_section) {
      case Section::Header:
        return HeaderItem(line);
      case Section::Globals:
      case Section::Locals:
        return VariableItem(line);
      case Section::Tiles:
        return TileRow(line);
      case Section::Scripts:
        return ScriptItem(line);
      case Section::Objects:
        return ObjectItem(line);
      case Section::Trailing:
        // Each line appends to what is already there, so the bytes may be split over lines in any
        // way.
        return ParseByteRuns(Words(line.text), 0, line.number, kMaxTrailing, m_model.trailing);
      // Reached by the sections that consist of their heading alone, such as the total and the
      // absent counts, and by an indented line before the first section.
      default:
        Fail(line.number, "this section has no items: '" + line.text + "'");
    }
  }

  void HeaderItem(const Line& line) {
    const auto [name, value] = NameValue(line.text, line.number, "a header field 'NAME: VALUE'");
    const std::string key(name);
    if (!m_headerSeen.insert(key).second) Fail(line.number, "the header field '" + key + "' is given twice");
    if (key == "name") {
      const std::array<uint8_t, kNameSize> bytes = ParseName(value, line.number);
      std::copy(bytes.begin(), bytes.end(), m_model.header.begin() + kNameOffset);
    } else if (key == "elevations") {
      // Kept as text and compared when the section ends, because the flags may stand on a later
      // line than this one.
      m_elevationsText = std::string(value);
      m_elevationsLine = line.number;
    } else if (key == kVersionField.name || key == kFlagsField.name) {
      m_model.SetHeaderWord(key == kVersionField.name ? kVersionField.offset : kFlagsField.offset,
                            Number(value, line.number, "a header word"));
    } else if (key == kLocalsField.name || key == kGlobalsField.name) {
      // Checked to be a number and then dropped, so adding a variable does not oblige anyone to
      // correct the count.
      Number(value, line.number, "a count");  // worked out from the variables listed
    } else if (const std::optional<mapdoc::HeaderField> setting = SettingByName(key)) {
      // The number counts; the entrance's "(column,row)" after it, a reading aid, must agree with it.
      const size_t space = value.find(' ');
      const uint32_t word = Number(value.substr(0, space), line.number, "a number");
      if (space != std::string_view::npos) {
        const std::string aid(value.substr(space + 1));
        // Renders the word as the dump would and compares what follows the number. A setting
        // without a reading aid, as in "script: 5 (1,2)", renders as "5", which is no longer than
        // the position of the blank, so the extra text is refused.
        const std::string expected = HeaderFieldText(mapdoc::InfoOf(*setting).offset, word);
        if (expected.size() <= space || expected.substr(space + 1) != aid)
          Fail(line.number, "expected '" + key + ": " + expected + "' (the column and row of the hex), found '" +
                                std::string(value) + "'");
      }
      m_model.SetHeaderWord(mapdoc::InfoOf(*setting).offset, word);
    } else {
      unsigned offset = 0;
      // The key has to be "[0x", two digits and "]", which are read from positions 3 and 4.
      const bool byOffset = key.size() == 6 && Starts(key, "[0x") && key[5] == ']' &&
                            std::from_chars(key.data() + 3, key.data() + 5, offset, 16).ec == std::errc();
      // Lets through aligned words behind the name that have no line of their own above. The last
      // one is 0xE8, as 232 + 4 = 236 is the header size; 0xEC would lie past the end.
      if (!byOffset || offset % 4 != 0 || offset < kFirstCarriedWord || offset + 4 > kHeaderSize ||
          offset == kLocalsField.offset || offset == kFlagsField.offset || offset == kGlobalsField.offset)
        Fail(line.number,
             "expected a header field: version, name, local vars, global vars, flags, elevations, a setting "
             "(entrance, entrance elevation, entrance direction, script, light, map number, time) or a word by "
             "its offset [0x14] to [0xE8]; found '" +
                 key + "'");
      m_model.SetHeaderWord(offset, Number(value, line.number, "a header word"));
    }
  }

  void VariableItem(const Line& line) {
    const auto [index, value] = NameValue(line.text, line.number, "a variable 'INDEX: VALUE'");
    std::vector<uint32_t>& values = m_section == Section::Globals ? m_model.globals : m_model.locals;
    // The index must equal the number of variables read so far, so a gap or a repeat is found at
    // once. The sign is tested apart because "-0" would otherwise count as 0. Number has already
    // refused an empty index by then.
    if (Number(index, line.number, "a variable index") != values.size() || index[0] == '-')
      Fail(line.number, "expected variable " + std::to_string(values.size()) + " next: variables are numbered from 0");
    values.push_back(Number(value, line.number, "a variable's value"));
  }

  void TileRow(const Line& line) {
    const auto [row, runs] = NameValue(line.text, line.number, "a row of tiles 'ROW: RUNS'");
    // Compared as text, so "00" or "0x0" do not pass for row 0. After the last row the counter is
    // 100, and a row labelled "100" goes on to the next check.
    if (row != std::to_string(m_expect)) Fail(line.number, "expected row " + std::to_string(m_expect) + " next");
    if (m_expect >= 100) Fail(line.number, "an elevation has 100 rows of tiles, 0 to 99");
    std::vector<uint32_t>& tiles = m_model.tiles[size_t(m_tileElevation)];
    size_t x = 0;
    for (const std::string_view token : Words(runs)) {
      uint32_t count = 1;
      std::string_view number = token;
      const size_t times = token.find('x');
      // A token that starts with "0x" is a hex tile number and not zero repeats. With a count in
      // front both work: "12x0x1f" is twelve times tile 31.
      if (times != std::string_view::npos && !Starts(token, "0x")) {
        count = Number(token.substr(0, times), line.number, "a repeat count");
        number = token.substr(times + 1);
      }
      const uint32_t tile = Number(number, line.number, "a tile number");
      if (tile > 0xFFFF) Fail(line.number, "a tile number is at most 65535, found " + std::string(number));
      // Here x is at most 100, so 100 - x cannot wrap. The test runs before the writes, which
      // keeps a long run from spilling into the next row.
      if (count == 0 || count > 100 - x) Fail(line.number, "a row holds 100 tiles; this one holds more");
      for (; count > 0; --count, ++x) {
        uint32_t& word = tiles[size_t(m_expect) * 100 + x];
        // Replaces one half and keeps the other, as the two layers arrive in separate sections:
        // 0x00000001 with roof tile 5 becomes 0x00050001.
        word = m_roof ? (word & 0xFFFF) | (tile << 16) : (word & 0xFFFF0000) | tile;
      }
    }
    if (x != 100) Fail(line.number, "a row holds 100 tiles; this one holds " + std::to_string(x));
    ++m_expect;
  }

  void ScriptItem(const Line& line) {
    ScriptKind& kind = m_model.scripts[size_t(m_kind)];
    const std::vector<std::string_view> w = Words(line.text);
    const size_t slotSize = CScriptBuf::kFillerSlotSize;
    if (w[0] == "count:" && w.size() >= 2) {
      // Requires the count ahead of the slots, matching the order of the dump, and thereby also
      // refuses a second one.
      if (kind.count || !kind.slotList.empty()) Fail(line.number, "the count comes first, once");
      const auto [count, fixed] = CountValue(line.text.substr(7), line.number);
      if (!fixed) Fail(line.number, "the count of a kind is worked out from its entries: give it only as 'N fixed'");
      kind.count = count;
    } else if (w[0] == "entry") {
      // The length depends on the kind of script. Words not named in the line stay zero, the
      // counterpart to EntryText leaving zeros out.
      ScriptSlot slot{true, std::vector<uint8_t>(CScriptBuf::EntrySize(m_kind), 0), line.number};
      std::set<size_t> seen;
      for (size_t i = 1; i < w.size(); ++i) {
        size_t word = 0;
        uint32_t value = 0;
        if ((w[i] == "id" || w[i] == "index") && i + 1 < w.size()) {
          // The two named words have fixed places, 0 and 3, and may come in either order.
          word = w[i] == "id" ? 0 : 3;
          value = Number(w[i + 1], line.number, word == 0 ? "a script identifier" : "a script index");
          ++i;
        } else if (w[i].size() > 2 && w[i][0] == 'w' && w[i].find('=') != std::string_view::npos) {
          const size_t eq = w[i].find('=');
          // Takes the digits between "w" and "=": in "w12=-5" the "=" is at 3, so two characters
          // from 1 give word 12, at byte 48.
          word = Number(w[i].substr(1, eq - 1), line.number, "a word number");
          value = Number(w[i].substr(eq + 1), line.number, "a word's value");
          // Words 0 and 3 have to be given by name, and a number past the slot's end would write
          // outside its bytes.
          if (word == 0 || word == 3 || word * 4 >= slot.bytes.size())
            Fail(line.number, "a script of kind " + std::to_string(m_kind) + " has words w1 to w" +
                                  std::to_string(slot.bytes.size() / 4 - 1) + " besides id (w0) and index (w3)");
        } else {
          Fail(line.number,
               "expected 'entry id 0x0K00NNNN index I' and words 'wN=V', found '" + std::string(w[i]) + "'");
        }
        // Works by word number rather than by spelling, so a repeated "id" is caught just like a
        // repeated "w5".
        if (!seen.insert(word).second) Fail(line.number, "a word of the script is given twice");
        gamedata::WriteBE32(slot.bytes.data() + word * 4, value);
      }
      if (!seen.count(0) || !seen.count(3)) Fail(line.number, "a script entry needs its id and its index");
      // Words are big-endian, so the first byte is the top byte of the identifier: 0x02000005
      // belongs under kind 2.
      if (slot.bytes[0] != m_kind)
        Fail(line.number, "the identifier of a script of kind " + std::to_string(m_kind) + " is 0x0" +
                              std::to_string(m_kind) + "NNNNNN");
      kind.slotList.push_back(std::move(slot));
    } else if ((w[0] == "filler" || w[0] == "empty") && w.size() <= 2) {
      const uint32_t n = w.size() == 2 ? Number(w[1], line.number, "a number of slots") : 1;
      if (n == 0 || n > kMaxSlotRun) Fail(line.number, "expected 1 to 65536 slots");
      const ScriptSlot slot{false, std::vector<uint8_t>(slotSize, w[0] == "filler" ? CScriptBuf::kFiller : 0),
                            line.number};
      // The copies share the line number of the one text line that made them, so a later message
      // about one of them still points there.
      kind.slotList.insert(kind.slotList.end(), n, slot);
    } else if (w[0] == "slot" && w.size() >= 2) {
      ScriptSlot slot{false, {}, line.number};
      // A raw slot may have any length up to that of an entry of kind 1; its length is kept as
      // given.
      ParseByteRuns(w, 1, line.number, CScriptBuf::EntrySize(1), slot.bytes);
      kind.slotList.push_back(std::move(slot));
    } else if (w[0] == "footer" && w.size() == 3) {
      if (kind.slotList.empty()) Fail(line.number, "a footer follows the slots of its block");
      // The footer belongs to the block of the last slot read: after 17 slots, (17 - 1) / 16 = 1.
      const size_t block = (kind.slotList.size() - 1) / CScriptBuf::kSlotsPerBlock;
      // Looking at the last footer is enough, because the slot list only grows and the block
      // numbers cannot go back.
      if (!kind.footers.empty() && kind.footers.back().block == block) Fail(line.number, "a block has one footer");
      kind.footers.push_back({block, Number(w[1], line.number, "the used slots"),
                              Number(w[2], line.number, "the footer's second word"), line.number});
    } else {
      Fail(line.number,
           "expected a script slot (entry, filler, empty, slot), 'count: N fixed' or 'footer A B', "
           "found '" +
               line.text + "'");
    }
  }

  // Reads "object|entry amount A [elevation E] [hex H] [(C,R)] [proto P] [[CAPTION]]".
  Claim HeadingClaim(const std::vector<std::string_view>& w, size_t from, int line) {
    Claim claim;
    for (size_t i = from; i < w.size(); ++i) {
      // Ends the loop at the caption, so nothing behind it is read and a caption may contain
      // blanks.
      if (w[i][0] == '[') break;  // the caption, which the record's prototype decides
      // The column and row repeat the hex for the reader and are skipped without comparison.
      if (w[i][0] == '(') continue;
      if (i + 1 >= w.size() || (w[i] != "elevation" && w[i] != "hex" && w[i] != "proto"))
        Fail(line, "expected 'elevation E', 'hex H' or 'proto P' in the heading, found '" + std::string(w[i]) + "'");
      const uint32_t value = Number(w[i + 1], line, "a number");
      (w[i] == "elevation" ? claim.elevation : w[i] == "hex" ? claim.hex : claim.proto) = value;
      ++i;
    }
    return claim;
  }

  void ObjectItem(const Line& line) {
    const int depth = line.indent / 2;
    const std::vector<std::string_view> w = Words(line.text);
    if (w[0] == "object" || w[0] == "entry") {
      if ((w[0] == "object") != (depth == 0))
        Fail(line.number, "objects stand at the left margin, inventory entries indented under their owner");
      // The path holds one record more than the depth of the last one. With an object and one
      // entry open its size is 2: depth 1 is a sibling of that entry, depth 2 goes inside it, and
      // depth 3 has no owner.
      if (depth > int(m_path.size()))
        Fail(line.number, "an inventory entry is indented one level under the record that holds it");
      Record record;
      record.line = line.number;
      Claim claim;
      if (depth == 0) {
        claim = HeadingClaim(w, 1, line.number);
        // Cleared before the push below, since a growing vector may move its records and leave old
        // pointers dangling.
        m_path.clear();
        m_model.objects[size_t(m_objectElevation)].push_back(std::move(record));
        m_path.push_back(&m_model.objects[size_t(m_objectElevation)].back());
      } else {
        if (w.size() < 3 || w[1] != "amount") Fail(line.number, "expected 'entry amount A'");
        record.amount = Number(w[2], line.number, "an amount");
        claim = HeadingClaim(w, 3, line.number);
        // Cuts the path back to the owner, dropping the previous sibling and what was open inside
        // it. The siblings may move when the owner's list grows, and by then no pointer to them is
        // left.
        m_path.resize(size_t(depth));
        Record& owner = *m_path.back();
        owner.entries.push_back(std::move(record));
        m_path.push_back(&owner.entries.back());
      }
      // An entry's heading and a shortened object heading name no elevation. Filling in that of
      // the section makes the later comparison hold.
      claim.elevation = claim.elevation.value_or(uint32_t(m_objectElevation));
      // Keyed by line and not by address, because records move while the vectors grow. One line
      // makes one record, so the key is unique.
      m_claims[line.number] = claim;
      return;
    }
    if (m_path.empty() || w[0][0] != '[')
      Fail(line.number, "expected an object heading 'object ...' or a record word '[0xNN] NAME: VALUE'");
    // A word belongs to the innermost open record. Once an entry has begun, a word at its owner's
    // level no longer fits the path and is refused.
    if (depth != int(m_path.size()))
      Fail(line.number, "a record word is indented one level under its record's heading, before its entries");
    Record& record = *m_path.back();
    if (!record.entries.empty()) Fail(line.number, "the words of a record come before its inventory entries");
    const size_t close = line.text.find(']');
    unsigned offset = 0;
    const std::string_view tag = std::string_view(line.text).substr(0, close == std::string::npos ? 0 : close);
    if (close == std::string::npos || !Starts(tag, "[0x") ||
        std::from_chars(tag.data() + 3, tag.data() + tag.size(), offset, 16).ec != std::errc())
      Fail(line.number, "expected a record word '[0xNN] NAME: VALUE'");
    // The words read so far give the next offset: after [0x00] and [0x04] the record has 8 bytes
    // and [0x08] must follow. A missing or repeated line is thus found where it happens.
    if (offset != record.bytes.size())
      Fail(line.number,
           "expected the word " + OffsetTag(record.bytes.size()) + " next: every word of a record, in order");
    if (offset + 4 > kMaxRecord) Fail(line.number, "a record this long has no prototype");
    // Starts at the "]", so the label is whatever stands before the first ": ". It is dropped
    // unread: the offset alone decides where a value goes, and a changed label has no effect.
    const auto [name, value] = NameValue(std::string_view(line.text).substr(close), line.number, "NAME: VALUE");
    (void)name;
    const std::vector<std::string_view> vw = Words(value);
    if (vw.empty() || vw.size() > 2 || (vw.size() == 2 && (vw[1] != "fixed" || offset != mapdoc::kInventoryField)))
      Fail(line.number, "expected one value ('fixed' may follow the value of [0x48] only)");
    record.bytes.resize(offset + 4);
    gamedata::WriteBE32(record.bytes.data() + offset, Number(vw[0], line.number, "the word's value"));
    // Applies to the inventory count alone, as the check above has made sure.
    if (vw.size() == 2) record.fixedCount = true;
  }

  void EndSection() {
    if (m_section == Section::Header) {
      for (const char* needed : {kVersionField.name, kFlagsField.name})
        if (!m_headerSeen.count(needed)) Fail(m_sectionLine, std::string("the header needs its '") + needed + "'");
      const gamedata::ElevationSet elevations = m_model.Elevations();
      if (elevations.Empty()) Fail(m_sectionLine, "the header flags leave out every elevation");
      // The line is optional, since the flags already say which elevations are present. If given,
      // it must match the list exactly as ElevationList writes it, such as "0 2".
      if (!m_elevationsText.empty() && m_elevationsText != ElevationList(elevations))
        Fail(m_elevationsLine, "the flags " + Hex32(m_model.HeaderWord(CMap::kElevationFlagsWord)) +
                                   " give elevations " + ElevationList(elevations) +
                                   ": the elevations follow from the flags");
    }
    if (m_section == Section::Tiles) {
      // The row counter is also the number of rows read, so a layer that stops early is found when
      // the next section begins.
      if (m_expect != 100)
        Fail(m_sectionLine, "an elevation has 100 rows of tiles; this layer lists " + std::to_string(m_expect));
      // Here m_rank is still that of the layer being closed, so it is marked as read only after
      // its row count has passed.
      m_seen.insert(m_rank);
    }
    if (m_section == Section::Objects) m_seen.insert(m_rank);
  }

  // Before a section of rank `rank`: the tile layers (ranks 3-8) and the
  // objects sections (21-23) of every present elevation that come before it.
  void CheckComplete(int rank, int line) {
    const gamedata::ElevationSet elevations = m_model.Elevations();
    for (int e = 0; e < kElevations; ++e) {
      if (!elevations.Has(e)) continue;
      // The floor, roof and objects ranks of one elevation: 5, 6 and 22 for elevation 1. If its
      // roof is absent, opening the scripts at rank 10 fails because 6 < 10 has not been seen.
      for (const int needed : {3 + 2 * e, 4 + 2 * e, 21 + e}) {
        if (needed < rank && !m_seen.count(needed))
          Fail(line, std::string(needed >= 21 ? "the objects section"
                                 : needed % 2 ? "the floor tiles"
                                              : "the roof tiles") +
                         " of elevation " + std::to_string(e) + " must come before this");
      }
    }
  }

  void CheckClaims() {
    const gamedata::ElevationSet elevations = m_model.Elevations();
    for (int e = 0; e < kElevations; ++e) {
      if (!elevations.Has(e)) continue;
      if (m_model.tiles[size_t(e)].empty()) Fail(0, "the tiles of elevation " + std::to_string(e) + " are missing");
      for (const Record& record : m_model.objects[size_t(e)]) Check(record, e);
    }
  }

  // Compares a record with its heading and then does the same for its inventory. Disagreements
  // become warnings, so a heading left behind after an edit of the words does not stop the build.
  void Check(const Record& record, int elevation) {
    // Comes first because the comparisons below read words of the record.
    if (record.bytes.empty()) Fail(record.line, "a record without its words");
    const auto it = m_claims.find(record.line);
    if (it != m_claims.end()) {
      const Claim& c = it->second;
      const auto warn = [&](const std::string& what, const std::string& said, const std::string& built) {
        m_warnings.push_back({record.line, "the heading says " + what + " " + said + ", the record's words say " +
                                               built + ": the words are built"});
      };
      if (c.hex && *c.hex != record.Word(mapdoc::kHexField))
        warn("hex", Signed(*c.hex), Signed(record.Word(mapdoc::kHexField)));
      if (c.proto && *c.proto != record.ProtoId()) warn("proto", Hex32(*c.proto), Hex32(record.ProtoId()));
      // The section decides where an object goes; the elevation in its heading is only compared
      // with that.
      if (c.elevation && *c.elevation != uint32_t(elevation))
        m_warnings.push_back({record.line, "the heading says elevation " + std::to_string(*c.elevation) +
                                               ", but the object is listed under 'objects elevation " +
                                               std::to_string(elevation) + "'"});
    }
    // Entries are checked with the elevation of their owner, having none of their own.
    for (const Record& entry : record.entries) Check(entry, elevation);
  }

  MapModel& m_model;
  std::vector<TextError>& m_warnings;
  Section m_section = Section::None;
  // Stays at -1 until the header has been entered, which is how Enter recognises a text that
  // starts with another section.
  int m_rank = -1;
  int m_sectionLine = 0;
  int m_expect = 0;
  std::set<std::string> m_headerSeen;
  std::string m_elevationsText;
  int m_elevationsLine = 0;
  int m_tileElevation = 0;
  bool m_roof = false;
  std::set<int> m_seen;  // ranks of the tile and objects sections read
  int m_kind = 0;
  int m_objectElevation = 0;
  // Points into the model's own vectors, so an entry may stay only while the vector holding it
  // does not grow.
  std::vector<Record*> m_path;  // the record of each depth being read
  std::map<int, Claim> m_claims;
};

}  // namespace

// "0x", eight digits and the closing zero take 11 of the 12 characters.
std::string Hex32(uint32_t value) {
  char text[12];
  std::snprintf(text, sizeof text, "0x%08x", value);
  return text;
}

// Reads the word as two's complement: 0xffffffff becomes "-1", which Number turns back into the
// same word.
std::string Signed(uint32_t value) { return std::to_string(int32_t(value)); }

std::string QuotedName(std::span<const uint8_t> name) {
  // A span shorter than the field is allowed. Only zeros at the end are cut; a zero in the middle
  // is kept and written as \x00.
  size_t size = std::min(name.size(), kNameSize);
  while (size > 0 && name[size - 1] == 0) --size;
  std::string text = "\"";
  for (size_t i = 0; i < size; ++i) {
    const uint8_t c = name[i];
    // These two would end the quotes or start an escape when read back, so they get a backslash in
    // front.
    if (c == '"' || c == '\\') {
      text += '\\';
      text += char(c);
    } else if (c >= 0x20 && c < 0x7F) {
      text += char(c);
    } else {
      // Covers control characters and bytes from 0x7F up, such as 0xE9 as \xe9. A line break in
      // the name therefore cannot split the text line.
      text += "\\x" + ByteText(c);
    }
  }
  return text + "\"";
}

std::string ElevationList(gamedata::ElevationSet elevations) {
  std::string list;
  for (int e = 0; e < kElevations; ++e) {
    if (!elevations.Has(e)) continue;
    if (!list.empty()) list += ' ';
    list += std::to_string(e);
  }
  // Blank-separated in rising order, such as "0 2". The header check compares this exact text, so
  // a change of format makes older texts fail there.
  return list;
}

std::string HeaderWordName(size_t offset) {
  // The named fields are tried before the settings, and a word known to neither is called by its
  // offset, the three forms HeaderItem accepts.
  for (const HeaderField& f : {kVersionField, kLocalsField, kFlagsField, kGlobalsField})
    if (f.offset == offset) return f.name;
  if (const std::optional<mapdoc::HeaderField> setting = SettingAt(offset)) return SettingName(*setting);
  return OffsetTag(offset);
}

std::string HeaderFieldText(size_t offset, uint32_t value) {
  const std::optional<mapdoc::HeaderField> field = SettingAt(offset);
  // A word without a known meaning is shown in hex, which claims nothing about its sign.
  if (!field) return Hex32(value);
  // The time counts as unsigned and the other settings as signed: 0xffffffff is 4294967295 for the
  // time and -1 elsewhere.
  const int64_t number = *field == mapdoc::HeaderField::Time ? int64_t{value} : int64_t{int32_t(value)};
  std::string text = std::to_string(number);
  // Column and row exist only for a hex on the grid, so a value such as -1 stands alone.
  // HeaderItem builds this same text again to check the aid.
  if (*field == mapdoc::HeaderField::Entrance && number >= 0 && number <= mapdoc::kMaxHex)
    text += " (" + std::to_string(gamedata::HexColumn(int32_t(number))) + "," +
            std::to_string(gamedata::HexRow(int32_t(number))) + ")";
  return text;
}

std::string FieldValue(int kind, size_t offset, uint32_t value) {
  constexpr int kWeaponRecord = int{mapdoc::CObjSet::kItemRecords} + int{gamedata::kWeapon};
  // Identifiers and flags are shown in hex and the rest signed. This is for the reader's sake
  // alone, as Number takes both forms. The ammunition prototype counts as an identifier in weapon
  // records only.
  const bool hex = offset == mapdoc::kFrmField || offset == mapdoc::kFlagsField || offset == mapdoc::kProtoField ||
                   offset == mapdoc::kSelectionByte || offset == mapdoc::kScriptIdField ||
                   (kind == kWeaponRecord && offset == mapdoc::kAmmoProtoField);
  return hex ? Hex32(value) : Signed(value);
}

std::string FieldName(int kind, uint32_t length, size_t offset) {
  const int row = int(offset / 4);
  // The parser wants the tag at the start of a word line, so a label from RowLabel has to begin
  // with it, as the bare tag used for unlabelled words does.
  if (row < mapdoc::RowCount(kind, length)) return mapdoc::RowLabel(kind, row);
  return OffsetTag(offset);
}

std::string HeadingText(bool entry, uint32_t amount, int elevation, int32_t hex, uint32_t proto, int kind) {
  std::string text;
  if (entry) {
    text = "entry amount " + Signed(amount);
  } else {
    text = "object elevation " + std::to_string(elevation) + " hex " + std::to_string(hex);
    // Written without a blank inside, so that it stays one word, which the parser can skip by its
    // opening bracket.
    if (gamedata::HexNumberOnGrid(hex))
      text += " (" + std::to_string(gamedata::HexColumn(hex)) + "," + std::to_string(gamedata::HexRow(hex)) + ")";
  }
  text += " proto " + Hex32(proto);
  // The caption comes last because the parser stops reading the heading at "[".
  const char* caption = mapdoc::CObjSet::RecordKindCaption(kind);
  if (*caption) text += std::string(" [") + caption + "]";
  return text;
}

std::string DumpText(const MapModel& model) {
  const gamedata::ElevationSet elevations = model.Elevations();
  std::string out = std::string(kTextFirstLine) + "\nheader\n";
  out += "  version: " + std::to_string(model.Version()) + "\n";
  out += "  name: " + QuotedName(std::span(model.header).subspan(kNameOffset, kNameSize)) + "\n";
  out += "  local vars: " + std::to_string(model.locals.size()) + "\n";
  out += "  global vars: " + std::to_string(model.globals.size()) + "\n";
  out += "  flags: " + Hex32(model.HeaderWord(kFlagsField.offset)) + "\n";
  out += "  elevations: " + ElevationList(elevations) + "\n";
  // The map's settings always, as numbers (the entrance also as column and
  // row); the other words the editor carries without reading them when not zero.
  for (size_t offset = kFirstCarriedWord; offset < kHeaderSize; offset += 4) {
    const uint32_t value = model.HeaderWord(offset);
    if (offset == kLocalsField.offset || offset == kFlagsField.offset || offset == kGlobalsField.offset) continue;
    // Settings appear even at zero so that they can be found and edited. Another word at zero may
    // be left out, because the parser starts from a header of zeros.
    if (SettingAt(offset) || value != 0) out += "  " + HeaderWordName(offset) + ": " + HeaderFieldText(offset, value) + "\n";
  }
  for (const auto& [name, values] : {std::pair("globals", &model.globals), std::pair("locals", &model.locals)}) {
    out += std::string(name) + "\n";
    for (size_t i = 0; i < values->size(); ++i) out += "  " + std::to_string(i) + ": " + Signed((*values)[i]) + "\n";
  }
  for (int e = 0; e < kElevations; ++e) {
    // Besides elevations the map leaves out, this passes over one whose tiles are not complete, as
    // AppendTileRows reads the full 10,000 words.
    if (!elevations.Has(e) || model.tiles[size_t(e)].size() != kTileWords) continue;
    AppendTileRows(out, model.tiles[size_t(e)], e, false);
    AppendTileRows(out, model.tiles[size_t(e)], e, true);
  }
  AppendScripts(out, model);
  uint32_t sum = 0;
  // Counts the records at the top level; what lies in their inventories is not part of the total.
  for (const auto& records : model.objects) sum += uint32_t(records.size());
  out += "objects total: " + (model.total ? std::to_string(*model.total) + " fixed" : std::to_string(sum)) + "\n";
  for (int e = 0; e < kElevations; ++e) {
    // An absent elevation gets no section, and the parser would refuse one, since ElevationOf
    // accepts present elevations only.
    if (!elevations.Has(e)) continue;
    out += "objects elevation " + std::to_string(e) + ": " + std::to_string(model.objects[size_t(e)].size()) + "\n";
    for (const Record& record : model.objects[size_t(e)]) AppendRecord(out, record, e, 0);
  }
  // The zero counts of the missing elevations after the last present one,
  // then any bytes after them, 32 to a line.
  out += "absent elevation counts: " + std::to_string(model.absentCounts) + "\n";
  out += "trailing bytes: " + std::to_string(model.trailing.size()) + "\n";
  // Lines are shortened one by one, so a run ends with its line: 40 zero bytes become "32x00" and
  // "8x00".
  for (size_t i = 0; i < model.trailing.size(); i += kTrailingPerLine) {
    const size_t n = std::min(kTrailingPerLine, model.trailing.size() - i);
    out += "  " + ByteRuns(std::span(model.trailing).subspan(i, n)) + "\n";
  }
  return out;
}

std::optional<TextError> ParseText(const std::string& text, MapModel& model, std::vector<TextError>& warnings) {
  try {
    // A fresh Parser for each text, so no state carries over. Warnings are added to the caller's
    // list without clearing it.
    Parser(model, warnings).Parse(text);
  } catch (const TextError& e) {
    // Other exceptions pass through to the caller; this turns the parser's own errors into a
    // result, and an empty result means the model is complete.
    return e;
  }
  return std::nullopt;
}

}  // namespace zorvil::maptext
