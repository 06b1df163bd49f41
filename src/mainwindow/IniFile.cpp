/*
 * Parses INI text once into a list of sections, each with its key and value pairs in file order,
 * and answers lookups from that list. Both the file constructor and FromText feed Parse, which
 * puts lines it cannot place into m_unread and goes on. Lookups scan linearly and compare names
 * through EqualNoCase, so the stored spelling is the one first read.
 */
#include "mainwindow/IniFile.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace zorvil::mainwindow {

namespace {

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  return text.substr(begin, end - begin);
}

bool EqualNoCase(const std::string& a, const std::string& b) {
  // The size test comes first because std::equal reads as many characters of b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

IniFile::IniFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (in) Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

IniFile IniFile::FromText(const std::string& text) {
  IniFile file;
  file.Parse(text);
  return file;
}

void IniFile::Parse(const std::string& text) {
  // Points into m_sections, whose push_back may move the elements; it is therefore set anew right
  // after each push_back.
  Section* current = nullptr;
  // A byte-order mark, as some editors write, is no part of the first line.
  size_t pos = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  int number = 0;
  while (pos < text.size()) {
    ++number;
    size_t end = text.find_first_of("\r\n", pos);
    if (end == std::string::npos) end = text.size();
    const std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    // A CR followed by LF ends one line, not two, which keeps the line numbers right. In "a\r\nb"
    // end is 1, pos becomes 2 and then 3, at the b.
    if (end < text.size() && text[end] == '\r' && pos < text.size() && text[pos] == '\n') ++pos;

    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.find(']');
      if (close == std::string::npos) {
        m_unread.push_back({number, line});
        current = nullptr;  // its lines belong to no section that could be named
        continue;
      }
      // Text after the closing bracket is ignored.
      const std::string name = Trim(line.substr(1, close - 1));
      auto it = std::find_if(m_sections.begin(), m_sections.end(),
                             [&](const Section& s) { return EqualNoCase(s.name, name); });
      if (it == m_sections.end()) {
        m_sections.push_back({name, {}});
        current = &m_sections.back();
      } else {
        // A repeated heading continues the earlier section, so its keys join those already there.
        current = &*it;
      }
      continue;
    }
    const size_t eq = line.find('=');
    if (current == nullptr || eq == std::string::npos) {
      m_unread.push_back({number, line});
      continue;
    }
    // Only the first equals sign splits: "a=b=c" gives key "a" and value "b=c". A repeated key is
    // stored again, but ReadString returns the first one.
    current->values.emplace_back(Trim(line.substr(0, eq)), Trim(line.substr(eq + 1)));
  }
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  names.reserve(m_sections.size());
  for (const Section& s : m_sections) names.push_back(s.name);
  return names;
}

std::string IniFile::ReadString(const std::string& section, const std::string& key, const std::string& fallback) const {
  for (const Section& s : m_sections) {
    if (!EqualNoCase(s.name, section)) continue;
    for (const auto& [name, value] : s.values) {
      if (!EqualNoCase(name, key)) continue;
      // The length test keeps a value that is a single quote character as it stands. Blanks inside
      // the quotes survive, since trimming was done before.
      if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
      }
      return value;
    }
  }
  return fallback;
}

}  // namespace zorvil::mainwindow
