#pragma once
// A small reader of INI files that keeps the sections in file order, as the
// draw preset file needs (Qt's own INI reader sorts them and splits values at
// commas). Section and key names compare without regard to case. A UTF-8
// byte-order mark at the start is skipped.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorvil::mainwindow {

class IniFile {
 public:
  // A missing or unreadable file reads as a file without sections.
  explicit IniFile(const std::filesystem::path& path);
  static IniFile FromText(const std::string& text);

  // Section names in file order; a name that stands twice is listed once.
  std::vector<std::string> Sections() const;
  // The value of `key` in `section`, trimmed of blanks and of one pair of
  // enclosing quotes, or `fallback` when either is missing.
  std::string ReadString(const std::string& section, const std::string& key, const std::string& fallback) const;

  // Lines that are neither blank, a comment, a section heading nor a
  // "key=value" inside a section, with their 1-based numbers; they are skipped.
  struct UnreadLine {
    int number;
    std::string text;
  };
  const std::vector<UnreadLine>& Unread() const { return m_unread; }

 private:
  IniFile() = default;
  void Parse(const std::string& text);

  struct Section {
    std::string name;
    std::vector<std::pair<std::string, std::string>> values;
  };
  std::vector<Section> m_sections;
  std::vector<UnreadLine> m_unread;
};

}  // namespace zorvil::mainwindow
