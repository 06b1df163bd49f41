#pragma once
// The problems a designer marked "ignore" for one map, kept in a small side
// file (one mark per line, see IgnoreMark), never in the map itself.

#include <filesystem>
#include <set>
#include <string>

#include "mapcheck/Problem.h"

namespace zorvil::mapcheck {

class IgnoreMarks {
 public:
  // Reads the marks of `file`; a missing file is no marks. Lines that are
  // empty or start with '#' are skipped. False when the file exists but
  // cannot be read (the marks are then empty).
  bool Load(const std::filesystem::path& file);
  // Writes the marks to `file` (the folder made when missing) through a
  // temporary file renamed over it; with no marks the file is removed.
  // False, with the old file intact, when writing fails.
  bool Save(const std::filesystem::path& file) const;

  bool Has(const Problem& problem) const { return m_marks.count(IgnoreMark(problem)) != 0; }
  void Set(const Problem& problem, bool ignored);
  size_t Size() const { return m_marks.size(); }
  void Clear() { m_marks.clear(); }

 private:
  std::set<std::string> m_marks;
};

}  // namespace zorvil::mapcheck
