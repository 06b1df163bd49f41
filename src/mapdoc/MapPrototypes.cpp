#include "mapdoc/MapPrototypes.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>

namespace zorvil::mapdoc {

namespace {

// "CHECK: Object Num:" number " Child Count:" count, made in `buffer`: one such line per record of the map.
std::string_view CheckLine(std::array<char, 64>& buffer, uint32_t number, uint32_t left) {
  constexpr std::string_view kNum = "CHECK: Object Num:";
  constexpr std::string_view kCount = " Child Count:";
  char* out = std::copy(kNum.begin(), kNum.end(), buffer.data());
  out = std::to_chars(out, buffer.data() + buffer.size(), number).ptr;
  out = std::copy(kCount.begin(), kCount.end(), out);
  out = std::to_chars(out, buffer.data() + buffer.size(), left).ptr;
  return {buffer.data(), size_t(out - buffer.data())};
}

}  // namespace

Prototypes PrototypesOf(gamedata::CProSet& prototypes) {
  Prototypes access;
  access.subtype = [&prototypes](uint32_t type, uint32_t index) { return prototypes.FindProSubtype(type, index); };
  access.fields = [&prototypes](uint32_t type, uint32_t index) {
    prototypes.LoadPro(type, index, false);
    ProtoFields fields;
    if (const gamedata::CPro* pro = prototypes.Element(type, index)) {
      fields.fidLow = pro->FidLow();
      fields.flags = pro->Flags();
      fields.aiPacket = pro->AiPacket();
      fields.team = pro->Team();
      fields.maxHitPoints = pro->MaxHitPoints();
    }
    return fields;
  };
  return access;
}

void LoadMapPrototypes(const CMap& map, CObjSet& objects, gamedata::CProSet& prototypes, const gamedata::CLog& log,
                       const std::function<void()>& progress) {
  std::array<char, 64> line{};
  for (int e = 0; e < CObjSet::kMaxElevations; ++e) {
    if (!map.HasElevation(e)) continue;
    uint32_t number = 0;
    uint32_t left = 0;
    for (auto pos = objects.First(e, number); pos; pos = objects.Next(number, left, e)) {
      log.Write(CheckLine(line, number, left));
      const TypedId pid = objects.GetProtoId();
      if (pid.index != 0) {
        prototypes.LoadPro(pid.type, pid.index, true);
      } else {
        log.Write("[Error] Incorrect object ID for loaded PRO file of object num:" + std::to_string(number) +
                  ", ObjID:" + std::to_string(pid.index) + "\n");
      }
      if (progress) progress();
    }
  }
}

void MarkMapPrototypes(const MapDocument& document, gamedata::CProSet& prototypes) {
  prototypes.ResetProUsage();
  if (!document.HasMap()) return;
  document.Objects().ForEachRecord([&](const RecordView& record) {
    const TypedId pid = record.GetProtoId();
    if (pid.index != 0) prototypes.LoadPro(pid.type, pid.index, true);
  });
}

void LoadMapPrototypes(MapDocument& document, gamedata::CProSet& prototypes, const gamedata::CLog& log,
                       const std::function<void()>& progress) {
  if (!document.HasMap()) return;
  LoadMapPrototypes(document.Map(), document.Objects(), prototypes, log, progress);
}

}  // namespace zorvil::mapdoc
