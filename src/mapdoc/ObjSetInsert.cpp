// CObjSet: inserting whole objects with their inventories, as a paste brings
// them from a copy.
#include <algorithm>

#include "mapdoc/ObjSet.h"

namespace zorvil::mapdoc {

std::optional<std::vector<RecordPos>> CObjSet::InsertObjects(int elevation,
                                                             const std::vector<std::vector<uint8_t>>& objects) {
  if (!m_elevations.Has(elevation) || objects.empty()) return std::nullopt;
  for (const std::vector<uint8_t>& object : objects) {
    if (object.size() < kCommonSize) return std::nullopt;
  }
  if (!Rescan()) return std::nullopt;

  // Where each object goes: before the first top-level object of the
  // elevation standing on a greater hex, else at the end of the block.
  struct Placed {
    size_t at;
    int32_t hex;
    size_t index;
  };
  std::vector<Placed> placed;
  placed.reserve(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) {
    const int32_t hex = int32_t(gamedata::ReadBE32(objects[i].data() + kHexField));
    size_t at = BlockEnd(elevation);
    for (const RecordInfo& r : m_records) {
      if (r.elevation == elevation && !r.entry && int32_t(WordAt(r.pos + kHexField)) > hex) {
        at = r.pos;
        break;
      }
    }
    placed.push_back({at, hex, i});
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.at != b.at ? a.at < b.at : a.hex < b.hex; });

  // One splice per place; the ranges the inserted bytes take in the new image.
  std::vector<Splice> splices;
  for (const Placed& p : placed) {
    if (splices.empty() || splices.back().pos != p.at) splices.push_back({p.at, 0, {}});
    const std::vector<uint8_t>& bytes = objects[p.index];
    splices.back().insert.insert(splices.back().insert.end(), bytes.begin(), bytes.end());
  }
  std::vector<std::pair<size_t, size_t>> ranges;
  size_t shift = 0;
  for (const Splice& s : splices) {
    ranges.emplace_back(s.pos + shift, s.pos + shift + s.insert.size());
    shift += s.insert.size();
  }

  const Block& block = m_blocks[size_t(elevation)];
  const uint32_t added = uint32_t(objects.size());
  if (!Rebuild(splices, {{0, m_total + added}, {block.countPos, block.count + added}})) return std::nullopt;

  std::vector<RecordPos> inserted;
  for (const RecordInfo& r : m_records) {
    const bool inside = std::any_of(ranges.begin(), ranges.end(),
                                    [&r](const auto& range) { return r.pos >= range.first && r.pos < range.second; });
    if (inside) inserted.push_back(r.pos);
  }
  return inserted;
}

}  // namespace zorvil::mapdoc
