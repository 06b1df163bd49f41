/*
 * Loads the art, prototype and script name lists into memory and cuts single list lines into a
 * file name or a description. The constructor fills the lists type by type, counting lines as it
 * goes, then repairs one scenery line and only then clears the failed flag. ReadProtoLists repeats
 * just the prototype part into a fresh set of lists and touches no object.
 */
#include "gamedata/ListFiles.h"

#include <new>

#include "gamedata/Utilites.h"

namespace zorvil::gamedata {

namespace {

// Some copies of the scenery art list carry a damaged line 188: a 13-character
// file name followed by garbage. It is cut back to the name.
constexpr size_t kSceneryRepairLine = 187;
constexpr size_t kSceneryRepairLongerThan = 42;
constexpr size_t kSceneryRepairKeep = 13;

// Blanks and control characters, as the editor trims LST lines.
bool IsTrimmed(char c) { return static_cast<unsigned char>(c) <= ' '; }

// The unsigned comparison in IsTrimmed matters here: bytes from 0x80 up, such as accented letters,
// would count as blanks if char were signed. A line of blanks gives an empty string.
std::string Trim(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsTrimmed(text[begin])) ++begin;
  while (end > begin && IsTrimmed(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

std::string ListPath(const char* root, const char* typeName) {
  return std::string(root) + "\\" + typeName + "\\" + typeName + ".lst";
}

}  // namespace

CListFiles::CListFiles(CUtilites& utilites, const std::function<void()>& progressStep) {
  try {
    for (int k = 0; k < kArtTypeCount; ++k) {
      utilites.LoadTextList(ListPath("art", kListTypeNames[k]), ArtLists[k]);
      ArtLineCount += static_cast<uint32_t>(ArtLists[k].size());
      if (progressStep) progressStep();
      // One index serves both arrays, but the prototype array is shorter, so the last two art
      // types must not reach it.
      if (k < kProtoTypeCount) {
        utilites.LoadTextList(ListPath("proto", kListTypeNames[k]), ProtoLists[k]);
        ProtoLineCount += static_cast<uint32_t>(ProtoLists[k].size());
        if (progressStep) progressStep();
      }
    }
    utilites.LoadTextList("scripts\\scripts.lst", ScriptsList);

    TextList& scenery = ArtLists[2];
    // The line count is tested first because a missing or short list has no such line. An intact,
    // shorter line is left as read.
    if (scenery.size() > kSceneryRepairLine && scenery[kSceneryRepairLine].size() > kSceneryRepairLongerThan) {
      scenery[kSceneryRepairLine].resize(kSceneryRepairKeep);
    }
    m_failed = false;
  } catch (const std::bad_alloc&) {
    // Leaves the failed flag set; the start-up sequence reports it.
  }
}

CListFiles::ProtoTextLists CListFiles::ReadProtoLists(CUtilites& utilites) {
  ProtoTextLists lists;
  for (int k = 0; k < kProtoTypeCount; ++k) utilites.LoadTextList(ListPath("proto", kListTypeNames[k]), lists[k]);
  return lists;
}

std::string LstName(std::string_view line) {
  const size_t semicolon = line.find(';');
  return Trim(semicolon == std::string_view::npos ? line : line.substr(0, semicolon));
}

// For "rock.frm ; Big rock # 3" this gives "Big rock". A '#' before the ';' is not considered, and
// without one after it the result includes the file name.
std::string LstComment(std::string_view line) {
  const size_t semicolon = line.find(';');
  if (semicolon != std::string_view::npos) {
    const size_t hash = line.find('#', semicolon + 1);
    if (hash != std::string_view::npos) return Trim(line.substr(semicolon + 1, hash - semicolon - 1));
    return Trim(line);
  }
  const size_t hash = line.find('#');
  return Trim(hash == std::string_view::npos ? line : line.substr(0, hash));
}

}  // namespace zorvil::gamedata
