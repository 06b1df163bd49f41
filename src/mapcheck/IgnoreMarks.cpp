/*
 * Keeps one map's ignore marks as a sorted set of text lines and moves them to and from a side
 * file. Set and Has build the same IgnoreMark text from a problem, so marks match by exact text.
 */
#include "mapcheck/IgnoreMarks.h"

#include <fstream>

namespace zorvil::mapcheck {

namespace {
constexpr const char* kHeading = "# zorvil: problems marked ignore for one map (code elevation hex prototype)";
}

bool IgnoreMarks::Load(const std::filesystem::path& file) {
  // Cleared first, so loading replaces the old marks instead of merging with them.
  m_marks.clear();
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return true;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  for (std::string line; std::getline(in, line);) {
    // Binary mode keeps the '\r' of CRLF files, and a mark ending in one would not match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    m_marks.insert(line);
  }
  return true;
}

bool IgnoreMarks::Save(const std::filesystem::path& file) const {
  std::error_code ec;
  if (m_marks.empty()) {
    std::filesystem::remove(file, ec);
    return !ec;
  }
  std::filesystem::create_directories(file.parent_path(), ec);
  // Placed beside the target, so the rename stays within one folder.
  const std::filesystem::path temporary = file.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << kHeading << "\n";
    for (const std::string& mark : m_marks) out << mark << "\n";
    out.flush();
    if (!out) {
      out.close();
      std::filesystem::remove(temporary, ec);
      return false;
    }
  }
  // The inner block has closed the stream by now; Windows may refuse to rename an open file.
  std::filesystem::rename(temporary, file, ec);
  if (ec) std::filesystem::remove(temporary, ec);
  return !ec;
}

void IgnoreMarks::Set(const Problem& problem, bool ignored) {
  if (ignored) {
    m_marks.insert(IgnoreMark(problem));
  } else {
    m_marks.erase(IgnoreMark(problem));
  }
}

}  // namespace zorvil::mapcheck
