#pragma once
namespace zorvil::gamedata {
class CFile {
 public:
  virtual ~CFile() = default;
};
}  // namespace zorvil::gamedata
