/*
 * Turns the sections of an INI file into lists of numbers to draw from at random. LoadDrawPresets
 * reads each section's text, and CRandomObj trims it, splits it with SplitDelimited and keeps the
 * items that parse as integers. A bad item travels back through `badItem`, so that the loader
 * decides whether to show a message.
 */
#include "mainwindow/Rndobj.h"

#include "gamedata/IntegerText.h"
#include "mainwindow/IniFile.h"

namespace zorvil::mainwindow {

namespace {

// Zero is not a blank here, because SplitDelimited stops at it.
bool IsBlank(char c) { return c >= 1 && c <= ' '; }

std::string TrimBlanks(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::vector<std::string> SplitDelimited(const std::string& text) {
  std::vector<std::string> items;
  const size_t n = text.size();
  size_t p = 0;
  while (p < n && IsBlank(text[p])) ++p;
  // For example, `1, 2 3,` gives "1", "2", "3" and, for the comma at the end, an empty item.
  while (p < n && text[p] != '\0') {
    std::string item;
    if (text[p] == '"') {
      // Quoted item: up to the closing quote; a doubled quote stands for one.
      ++p;
      while (p < n) {
        if (text[p] == '"') {
          if (p + 1 < n && text[p + 1] == '"') {
            item += '"';
            p += 2;
            continue;
          }
          ++p;
          break;
        }
        item += text[p++];
      }
    } else {
      const size_t start = p;
      while (p<n&& static_cast<unsigned char>(text[p])> ' ' && text[p] != ',') ++p;
      item = text.substr(start, p - start);
    }
    items.push_back(item);
    while (p < n && IsBlank(text[p])) ++p;
    if (p < n && text[p] == ',') {
      if (p + 1 == n) items.emplace_back();
      do {
        ++p;
      } while (p < n && IsBlank(text[p]));
    }
  }
  return items;
}

CRandomObj::CRandomObj(const std::string& idList, std::optional<std::string>* badItem) {
  for (const std::string& item : SplitDelimited(TrimBlanks(idList))) {
    if (const std::optional<int32_t> number = gamedata::ParseSignedInteger(item)) {
      // Repeated numbers are kept and raise the odds: from "7,7,9", Pick returns 7 two times in
      // three.
      m_numbers.push_back(*number);
    } else if (badItem != nullptr && !badItem->has_value()) {
      *badItem = item;
    }
  }
}

int32_t CRandomObj::Pick(std::mt19937& random) const {
  // Without this check, size() - 1 would wrap round to a huge upper bound.
  if (m_numbers.empty()) return -1;
  std::uniform_int_distribution<size_t> position(0, m_numbers.size() - 1);
  return m_numbers[position(random)];
}

DrawPresets LoadDrawPresets(const std::filesystem::path& iniFile, gamedata::UserMessages& messages,
                            const std::function<void(const std::string&)>& log) {
  DrawPresets result;
  const IniFile ini(iniFile);
  if (log) {
    for (const IniFile::UnreadLine& line : ini.Unread())
      log(iniFile.filename().string() + ": line " + std::to_string(line.number) + " cannot be read: " + line.text);
  }
  // Kept outside the loop, so one message at most appears however many sections hold bad items.
  bool reported = false;
  for (const std::string& section : ini.Sections()) {
    const std::string text = ini.ReadString(section, "IDList", "0");
    std::optional<std::string> badItem;
    result.names.push_back(section);
    result.presets.emplace_back(text != "0" ? text : "-1", &badItem);
    if (badItem && !reported) {
      reported = true;
      messages.Show("Error", gamedata::NotAnInteger(*badItem));
    }
  }
  return result;
}

}  // namespace zorvil::mainwindow
