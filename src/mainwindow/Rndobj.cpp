#include "mainwindow/Rndobj.h"

#include <cctype>
#include <limits>

#include "mainwindow/IniFile.h"

namespace zorvil::mainwindow {

namespace {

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
      while (p < n && static_cast<unsigned char>(text[p]) > ' ' && text[p] != ',') ++p;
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

std::optional<int32_t> ParseInteger(const std::string& text) {
  size_t p = 0;
  while (p < text.size() && text[p] == ' ') ++p;
  bool negative = false;
  if (p < text.size() && (text[p] == '-' || text[p] == '+')) negative = text[p++] == '-';
  int base = 10;
  if (p < text.size() && (text[p] == '$' || text[p] == 'x' || text[p] == 'X')) {
    base = 16;
    ++p;
  } else if (p + 1 < text.size() && text[p] == '0' && (text[p + 1] == 'x' || text[p + 1] == 'X')) {
    base = 16;
    p += 2;
  }
  if (p == text.size()) return std::nullopt;
  int64_t value = 0;
  for (; p < text.size(); ++p) {
    const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(text[p])));
    int digit;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else {
      return std::nullopt;
    }
    value = value * base + digit;
    // Hexadecimal values may fill all 32 bits; decimal ones must fit a signed integer.
    const int64_t limit = base == 16 ? int64_t{0xFFFFFFFF} : int64_t{std::numeric_limits<int32_t>::max()} + (negative ? 1 : 0);
    if (value > limit) return std::nullopt;
  }
  if (negative) value = -value;
  return static_cast<int32_t>(static_cast<uint32_t>(value));
}

CRandomObj::CRandomObj(const std::string& idList, std::optional<std::string>* badItem) {
  for (const std::string& item : SplitDelimited(TrimBlanks(idList))) {
    if (const std::optional<int32_t> number = ParseInteger(item)) {
      m_numbers.push_back(*number);
    } else if (badItem != nullptr && !badItem->has_value()) {
      *badItem = item;
    }
  }
}

int32_t CRandomObj::Pick(std::mt19937& random) const {
  if (m_numbers.empty()) return -1;
  std::uniform_int_distribution<size_t> position(0, m_numbers.size() - 1);
  return m_numbers[position(random)];
}

DrawPresets LoadDrawPresets(const std::filesystem::path& iniFile, gamedata::UserMessages& messages) {
  DrawPresets result;
  const IniFile ini(iniFile);
  bool reported = false;
  for (const std::string& section : ini.Sections()) {
    const std::string text = ini.ReadString(section, "IDList", "0");
    std::optional<std::string> badItem;
    result.names.push_back(section);
    result.presets.emplace_back(text != "0" ? text : "-1", &badItem);
    if (badItem && !reported) {
      reported = true;
      messages.Show("Error", "'" + *badItem + "' is not a valid integer value");
    }
  }
  return result;
}

}  // namespace zorvil::mainwindow
