#include "mapdoc/EditHistory.h"

#include <algorithm>
#include <cstring>

#include "mapdoc/MapDocument.h"

namespace zorvil::mapdoc {

namespace {

constexpr size_t kBlock = 64;
// Differing bytes closer than this are kept as one change: a change costs
// more than a few equal bytes carried along.
constexpr size_t kGap = 16;

// The first position in [from, end) where a and b differ, or end.
size_t FirstDifference(const uint8_t* a, const uint8_t* b, size_t from, size_t end) {
  size_t i = from;
  while (end - i >= kBlock && std::memcmp(a + i, b + i, kBlock) == 0) i += kBlock;
  while (i < end && a[i] == b[i]) ++i;
  return i;
}

// How many bytes the buffers ending at aEnd and bEnd share at their ends,
// known to be at least `from`, counted up to `limit`.
size_t CommonSuffix(const uint8_t* aEnd, const uint8_t* bEnd, size_t from, size_t limit) {
  size_t s = from;
  while (limit - s >= kBlock && std::memcmp(aEnd - s - kBlock, bEnd - s - kBlock, kBlock) == 0) s += kBlock;
  while (s < limit && *(aEnd - s - 1) == *(bEnd - s - 1)) ++s;
  return s;
}

std::vector<uint8_t> Slice(std::span<const uint8_t> bytes, size_t begin, size_t end) {
  return std::vector<uint8_t>(bytes.begin() + long(begin), bytes.begin() + long(end));
}

bool SameMap(const CMap& a, const CMap& b) {
  return a.Header() == b.Header() && a.GlobalVariables() == b.GlobalVariables() &&
         a.LocalVariables() == b.LocalVariables();
}

size_t MapBytes(const CMap& map) { return sizeof(CMap) + map.GlobalVariables().size() + map.LocalVariables().size(); }

// The count word (4 bytes from a position in `counts`) that holds byte `pos`.
std::optional<size_t> CountWordAt(const std::vector<uint32_t>& counts, size_t pos) {
  auto it = std::upper_bound(counts.begin(), counts.end(), pos);
  if (it == counts.begin()) return std::nullopt;
  --it;
  return pos < size_t(*it) + 4 ? std::optional<size_t>(*it) : std::nullopt;
}

}  // namespace

// Two buffers of the same length: every run of differing bytes, at the same
// place in both.
template <typename Change>
static void DiffRuns(std::span<const uint8_t> a, std::span<const uint8_t> b, std::vector<Change>& out) {
  const size_t n = a.size();
  size_t i = 0;
  for (;;) {
    i = FirstDifference(a.data(), b.data(), i, n);
    if (i == n) return;
    size_t end = i + 1;
    for (;;) {
      while (end < n && a[end] != b[end]) ++end;
      const size_t reach = std::min(n, end + kGap);
      const size_t next = FirstDifference(a.data(), b.data(), end, reach);
      if (next == reach) break;
      end = next;
    }
    out.push_back({uint32_t(i), uint32_t(i), Slice(a, i, end), Slice(b, i, end)});
    i = end;
  }
}

void EditHistory::Reset(const MapDocument& doc) {
  m_steps.clear();
  m_position = 0;
  m_saved = 0;
  m_bytes = 0;
  ++m_generation;
  m_ready = doc.HasMap();
  if (!m_ready) return;
  TakeSections(doc);
}

void EditHistory::TakeSections(const MapDocument& doc) {
  m_map = doc.Map();
  m_scripts = doc.Objects().Scripts();
  const std::span<const uint8_t> words = doc.Tiles().Words();
  m_tiles.assign(words.begin(), words.end());
  doc.Objects().UnselectedImage(m_image);
  doc.Objects().Layout(m_starts, m_counts);
}

void EditHistory::SetLimit(size_t bytes) {
  m_limit = bytes;
  Trim();
}

void EditHistory::MarkSaved(const MapDocument& doc) {
  m_saved = m_position;
  if (m_ready && doc.HasMap()) m_map = doc.Map();
}

bool EditHistory::Commit(const MapDocument& doc, const std::string& label) {
  std::optional<Step> step = TakeChanges(doc);
  if (!step) return false;
  step->label = label.empty() ? std::string(kDefaultLabel) : label;
  step->bytes = Weigh(*step);
  Push(std::move(*step));
  return true;
}

std::string EditHistory::Label(size_t index) const {
  if (index >= m_steps.size()) return {};
  // A step read from a journal written before steps had names has none.
  return m_steps[index].label.empty() ? std::string(kDefaultLabel) : m_steps[index].label;
}

std::optional<EditHistory::Step> EditHistory::TakeChanges(const MapDocument& doc) {
  if (!m_ready || !doc.HasMap()) return std::nullopt;
  const std::span<const uint8_t> words = doc.Tiles().Words();
  if (words.size() != m_tiles.size() || !(doc.Map().Elevations() == m_map.Elevations())) {
    // Other elevations (one added or removed, or a snapshot of another map
    // read in): the sections cannot be compared word by word, so the step
    // holds both files whole.
    Step step;
    step.files = std::make_unique<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>>();
    step.files->first = HeldFile();
    TakeSections(doc);
    step.files->second = HeldFile();
    step.bytes = Weigh(step);
    return step;
  }
  Step step;
  const CMap& map = doc.Map();
  if (!SameMap(map, m_map)) step.map = std::make_unique<std::pair<CMap, CMap>>(m_map, map);
  const CObjSet& objects = doc.Objects();
  if (!(objects.Scripts() == m_scripts))
    step.scripts = std::make_unique<std::pair<CScriptBuf, CScriptBuf>>(m_scripts, objects.Scripts());
  DiffRuns(std::span<const uint8_t>(m_tiles), words, step.tiles);
  objects.UnselectedImage(m_current);
  const bool objectsChanged = m_current != m_image;
  if (objectsChanged) {
    objects.Layout(m_currentStarts, m_currentCounts);
    if (m_current.size() == m_image.size()) {
      DiffRuns(std::span<const uint8_t>(m_image), std::span<const uint8_t>(m_current), step.objects);
    } else {
      DiffObjects(step.objects);
    }
  }
  if (!step.map && !step.scripts && step.tiles.empty() && step.objects.empty()) return std::nullopt;

  // The document as it stands is the state the next step starts from.
  step.bytes = Weigh(step);
  if (step.map) m_map = map;
  if (step.scripts) m_scripts = objects.Scripts();
  for (const Change& c : step.tiles) std::copy(c.after.begin(), c.after.end(), m_tiles.begin() + long(c.oldPos));
  if (objectsChanged) {
    m_image.swap(m_current);
    m_starts.swap(m_currentStarts);
    m_counts.swap(m_currentCounts);
  }
  return step;
}

size_t EditHistory::Weigh(const Step& step) {
  size_t bytes = sizeof(Step) + step.label.size();
  if (step.map) bytes += MapBytes(step.map->first) + MapBytes(step.map->second);
  if (step.scripts) bytes += step.scripts->first.HeldBytes() + step.scripts->second.HeldBytes();
  if (step.files) bytes += step.files->first.size() + step.files->second.size();
  for (const auto* changes : {&step.tiles, &step.objects}) {
    for (const Change& c : *changes) bytes += sizeof(Change) + c.before.size() + c.after.size();
  }
  return bytes;
}

void EditHistory::DiffObjects(std::vector<Change>& out) const {
  const std::span<const uint8_t> a = m_image;
  const std::span<const uint8_t> b = m_current;
  const size_t la = a.size();
  const size_t lb = b.size();
  const size_t shortest = std::min(la, lb);
  auto word = [](std::span<const uint8_t> bytes, size_t pos) { return Slice(bytes, pos, pos + 4); };

  // From the front: equal bytes, and the count words (the total, an
  // elevation's count) changed in place.
  std::vector<Change> front;
  size_t p = 0;
  for (;;) {
    p = FirstDifference(a.data(), b.data(), p, shortest);
    if (p == shortest) break;
    const std::optional<size_t> ca = CountWordAt(m_counts, p);
    const std::optional<size_t> cb = CountWordAt(m_currentCounts, p);
    if (!ca || !cb || *ca != *cb || *ca + 4 > shortest) break;
    front.push_back({uint32_t(*ca), uint32_t(*ca), word(a, *ca), word(b, *ca)});
    p = *ca + 4;
  }
  // From the back likewise, never reaching into the front's bytes.
  std::vector<Change> back;
  size_t s = 0;
  const size_t limit = shortest - p;
  for (;;) {
    s = CommonSuffix(a.data() + la, b.data() + lb, s, limit);
    if (s == limit) break;
    const size_t ia = la - 1 - s;
    const size_t ib = lb - 1 - s;
    const std::optional<size_t> ca = CountWordAt(m_counts, ia);
    const std::optional<size_t> cb = CountWordAt(m_currentCounts, ib);
    if (!ca || !cb || ia - *ca != ib - *cb || la - *ca > limit) break;
    back.push_back({uint32_t(*ca), uint32_t(*cb), word(a, *ca), word(b, *cb)});
    s = la - *ca;
  }

  // The bytes between are replaced whole, widened to where records or count
  // words begin in both images, so that a change holds whole records: the
  // records put back are then exactly those of the change.
  size_t begin = 0;
  {
    auto ia = std::upper_bound(m_starts.begin(), m_starts.end(), uint32_t(p));
    auto ib = std::upper_bound(m_currentStarts.begin(), m_currentStarts.end(), uint32_t(p));
    while (ia != m_starts.begin() && ib != m_currentStarts.begin()) {
      const uint32_t x = *(ia - 1);
      const uint32_t y = *(ib - 1);
      if (x == y) {
        begin = x;
        break;
      }
      if (x > y) {
        --ia;
      } else {
        --ib;
      }
    }
  }
  const long long delta = (long long)lb - (long long)la;
  // The end in the old image: at or after the common suffix, not before the
  // beginning in either image; the end of both images always qualifies.
  size_t end = la;
  {
    const long long lowest = std::max({(long long)(la - s), (long long)begin, (long long)begin - delta});
    for (auto it = std::lower_bound(m_starts.begin(), m_starts.end(), uint32_t(std::max(0LL, lowest)));
         it != m_starts.end(); ++it) {
      const long long there = (long long)*it + delta;
      if (there >= 0 && std::binary_search(m_currentStarts.begin(), m_currentStarts.end(), uint32_t(there))) {
        end = *it;
        break;
      }
    }
  }
  for (Change& c : front) {
    if (c.oldPos + 4 <= begin) out.push_back(std::move(c));
  }
  // Between them, record by record: records equal in both images stay out of
  // the changes, so that a step that removed or added objects here and there
  // holds those objects alone. Where records differ, the image that grew is
  // taken to have gained them (the other to have lost them); count words
  // meeting count words changed in place. Whatever the match, the changes
  // hold exactly the bytes that differ, so undo and redo stay exact.
  const size_t endB = size_t((long long)end + delta);
  const size_t aLast = size_t(std::lower_bound(m_starts.begin(), m_starts.end(), uint32_t(end)) - m_starts.begin());
  const size_t bLast = size_t(std::lower_bound(m_currentStarts.begin(), m_currentStarts.end(), uint32_t(endB)) -
                              m_currentStarts.begin());
  size_t i = size_t(std::lower_bound(m_starts.begin(), m_starts.end(), uint32_t(begin)) - m_starts.begin());
  size_t j = size_t(std::lower_bound(m_currentStarts.begin(), m_currentStarts.end(), uint32_t(begin)) -
                    m_currentStarts.begin());
  std::optional<std::pair<size_t, size_t>> open;  // where the change being gathered begins in a and b
  auto close = [&](size_t atA, size_t atB) {
    if (!open) return;
    out.push_back(
        {uint32_t(open->first), uint32_t(open->second), Slice(a, open->first, atA), Slice(b, open->second, atB)});
    open.reset();
  };
  while (i < aLast && j < bLast) {
    const size_t as = m_starts[i];
    const size_t ae = m_starts[i + 1];
    const size_t bs = m_currentStarts[j];
    const size_t be = m_currentStarts[j + 1];
    if (ae - as == be - bs && std::memcmp(a.data() + as, b.data() + bs, ae - as) == 0) {
      close(as, bs);
      ++i;
      ++j;
      continue;
    }
    if (!open) open.emplace(as, bs);
    const bool counts = std::binary_search(m_counts.begin(), m_counts.end(), uint32_t(as)) &&
                        std::binary_search(m_currentCounts.begin(), m_currentCounts.end(), uint32_t(bs));
    if (counts) {
      ++i;
      ++j;
    } else if (la > lb) {
      ++i;
    } else {
      ++j;
    }
  }
  if ((i < aLast || j < bLast) && !open)
    open.emplace(i < aLast ? m_starts[i] : end, j < bLast ? m_currentStarts[j] : endB);
  close(end, endB);
  for (auto it = back.rbegin(); it != back.rend(); ++it) {
    if (it->oldPos >= end) out.push_back(std::move(*it));
  }
}

void EditHistory::Push(Step step) {
  // A new step drops the steps undone before it.
  while (m_steps.size() > m_position) {
    m_bytes -= m_steps.back().bytes;
    m_steps.pop_back();
  }
  if (m_saved && *m_saved > m_position) m_saved.reset();
  m_bytes += step.bytes;
  m_steps.push_back(std::move(step));
  ++m_position;
  Trim();
}

void EditHistory::Trim() {
  // Only steps already done can go, and the newest stays even when it alone is over the limit.
  while (m_bytes > m_limit && m_steps.size() > 1 && m_position > 0) {
    m_bytes -= m_steps.front().bytes;
    m_steps.pop_front();
    --m_position;
    if (m_saved) {
      if (*m_saved == 0) {
        m_saved.reset();
      } else {
        --*m_saved;
      }
    }
  }
}

std::optional<EditHistory::Applied> EditHistory::Undo(MapDocument& doc) {
  if (!CanUndo() || !m_ready || !doc.HasMap()) return std::nullopt;
  std::optional<Applied> applied = Apply(doc, m_steps[m_position - 1], false);
  if (applied) --m_position;
  return applied;
}

std::optional<EditHistory::Applied> EditHistory::Redo(MapDocument& doc) {
  if (!CanRedo() || !m_ready || !doc.HasMap()) return std::nullopt;
  std::optional<Applied> applied = Apply(doc, m_steps[m_position], true);
  if (applied) ++m_position;
  return applied;
}

std::vector<uint8_t> EditHistory::HeldFile() const {
  std::vector<uint8_t> out;
  out.reserve(CMap::kHeaderSize + m_map.GlobalVariables().size() + m_map.LocalVariables().size() + m_tiles.size() +
              m_image.size() + 1024);
  m_map.WriteTo(out);
  out.insert(out.end(), m_tiles.begin(), m_tiles.end());
  m_scripts.WriteTo(out);
  out.insert(out.end(), m_image.begin(), m_image.end());
  return out;
}

std::optional<EditHistory::Applied> EditHistory::Discard(MapDocument& doc) {
  // The changes are taken as a step would take them and put back at once;
  // the steps (those that can be redone among them) stay as they were.
  std::optional<Step> step = TakeChanges(doc);
  if (!step) return std::nullopt;
  std::optional<Applied> applied = Apply(doc, *step, false);
  // A change that cannot be put back stays, as a step of its own.
  if (!applied) {
    step->label = kDefaultLabel;
    Push(std::move(*step));
  }
  return applied;
}

std::optional<EditHistory::Applied> EditHistory::Apply(MapDocument& doc, const Step& step, bool forward) {
  Applied out;
  if (step.files) {
    if (doc.RestoreBytes(forward ? step.files->second : step.files->first, "the edit history")) return std::nullopt;
    TakeSections(doc);
    return out;
  }
  // The objects first: the one part that can refuse (an image that cannot be walked).
  if (!step.objects.empty()) {
    std::vector<uint8_t> image;
    image.reserve(m_image.size() + 1024);
    std::vector<CObjSet::ImageEdit> edits;
    size_t from = 0;
    for (const Change& c : step.objects) {
      const size_t at = forward ? c.oldPos : c.newPos;
      const std::vector<uint8_t>& held = forward ? c.before : c.after;
      const std::vector<uint8_t>& put = forward ? c.after : c.before;
      if (at < from || at > m_image.size() || held.size() > m_image.size() - at) return std::nullopt;
      image.insert(image.end(), m_image.begin() + long(from), m_image.begin() + long(at));
      if (!put.empty()) out.ranges.emplace_back(image.size(), image.size() + put.size());
      image.insert(image.end(), put.begin(), put.end());
      edits.push_back({at, held.size(), put.size()});
      from = at + held.size();
    }
    image.insert(image.end(), m_image.begin() + long(from), m_image.end());
    if (!doc.Objects().ReplaceImage(image, edits)) return std::nullopt;
    m_image = std::move(image);
    doc.Objects().Layout(m_starts, m_counts);
    out.objects = true;
  }
  if (step.map) {
    const CMap& map = forward ? step.map->second : step.map->first;
    doc.Map() = map;
    m_map = map;
  }
  if (step.scripts) {
    const CScriptBuf& scripts = forward ? step.scripts->second : step.scripts->first;
    doc.Objects().Scripts() = scripts;
    m_scripts = scripts;
  }
  for (const Change& c : step.tiles) {
    const std::vector<uint8_t>& put = forward ? c.after : c.before;
    doc.Tiles().WriteWords(c.oldPos, put);
    if (c.oldPos <= m_tiles.size() && put.size() <= m_tiles.size() - c.oldPos)
      std::copy(put.begin(), put.end(), m_tiles.begin() + long(c.oldPos));
  }
  return out;
}

}  // namespace zorvil::mapdoc
