#pragma once
// Draw presets: named lists of scenery prototype numbers from "DrawObject.ini",
// from which random drawing picks the next object to place.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "gamedata/UserMessages.h"

namespace zorvil::mainwindow {

// Splits a text as a delimited string list with "," as delimiter and the double
// quote as quote character: blanks and control characters also separate items,
// leading blanks are skipped, a quoted item may hold anything ("" is a quote),
// and a comma at the very end adds an empty item.
std::vector<std::string> SplitDelimited(const std::string& text);

class CRandomObj {
 public:
  // Builds the preset from an "IDList" value. Items that are not integers are
  // left out and the first of them is reported through `badItem`.
  explicit CRandomObj(const std::string& idList, std::optional<std::string>* badItem = nullptr);

  // One number chosen at random, each position an equal chance; -1 for an empty preset.
  int32_t Pick(std::mt19937& random) const;

  const std::vector<int32_t>& Numbers() const { return m_numbers; }

 private:
  std::vector<int32_t> m_numbers;
};

struct DrawPresets {
  std::vector<std::string> names;   // section names, in file order
  std::vector<CRandomObj> presets;  // one per name, same order
};

// Reads the presets of an INI file: one per section, from its "IDList" key
// (a missing key or "0" gives the preset -1). An item that is not an integer is
// reported once with "'%s' is not a valid integer value" and skipped. A missing
// file gives no presets. Lines that cannot be read are skipped, each given to
// `log` as "DrawObject.ini: line N cannot be read: TEXT".
DrawPresets LoadDrawPresets(const std::filesystem::path& iniFile, gamedata::UserMessages& messages,
                            const std::function<void(const std::string&)>& log = {});

}  // namespace zorvil::mainwindow
