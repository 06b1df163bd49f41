/*
 * Merges two edited maps with their common base into one model and a list of conflict lines. The
 * header goes first, because its elevations decide which tile and object layers are merged after
 * the variables; scripts and the closing fields follow. Single values are settled by Pick: the
 * side that changed wins, and two different changes give a conflict line and the preferred side's
 * value. Objects and scripts are first paired with their base records, so that an insertion does
 * not make everything after it look changed. Parts that only one side changed are copied whole.
 */
#include "maptext/MapMerge.h"

#include <deque>
#include <map>

#include "mapdoc/RecordView.h"
#include "mapdoc/ScriptBuf.h"
#include "maptext/MapText.h"

namespace zorvil::maptext {

namespace {

constexpr uint32_t kNoTile = 0x00010001;  // roof 1, floor 1: no tile
constexpr size_t kNameOffset = mapdoc::CMap::kNameOffset;
constexpr size_t kNameSize = mapdoc::CMap::kNameSize;
constexpr size_t kLocalsWord = mapdoc::CMap::kLocalCountWord;
constexpr size_t kGlobalsWord = mapdoc::CMap::kGlobalCountWord;
// Marks a record without a partner in the index lists that Match and MergeScripts build.
constexpr int kNone = -1;

// Holds the preference and the conflicts gathered so far. Each object serves one merge, since
// Merge moves the conflicts out at its end.
class Merger {
 public:
  explicit Merger(Prefer prefer) : m_prefer(prefer) {}

  // The order of the steps matters: m.Elevations() below can be asked only once MergeHeader has
  // filled in m, and the absent counts are limited by the same elevations. The order also sets the
  // order of the conflict lines.
  MergeResult Merge(const MapModel& b, const MapModel& o, const MapModel& t) {
    MergeResult result;
    MapModel& m = result.model;
    MergeHeader(b, o, t, m);
    m.globals = MergeVariables("global", b.globals, o.globals, t.globals);
    m.locals = MergeVariables("local", b.locals, o.locals, t.locals);
    const gamedata::ElevationSet elevations = m.Elevations();
    for (int e = 0; e < kElevations; ++e) {
      const size_t i = size_t(e);
      if (!elevations.Has(e)) {
        // An elevation taken away: what a side that kept it changed there is lost.
        for (const MapModel* side : {&o, &t}) {
          // If ours drops elevation 2 while theirs repaints tiles there, the repainting is lost
          // and is reported. This only records the loss, the layer stays out of the result, and
          // one line is enough even if both sides differ from the base.
          if (side->Elevations().Has(e) && (side->tiles[i] != b.tiles[i] || side->objects[i] != b.objects[i])) {
            Conflict("elevation " + std::to_string(e), "present", b.Elevations().Has(e) ? "yes" : "no",
                     o.Elevations().Has(e) ? "yes" : "no", t.Elevations().Has(e) ? "yes" : "no");
            break;
          }
        }
        continue;
      }
      m.tiles[i] = MergeTiles(e, b.tiles[i], o.tiles[i], t.tiles[i]);
      m.objects[i] = MergeObjects(e, b.objects[i], o.objects[i], t.objects[i]);
    }
    MergeScripts(b, o, t, m);
    // A missing total is a value of its own here and shows as "counted" in a conflict line.
    m.total = Pick("objects", "total", b.total, o.total, t.total,
                   [](const std::optional<uint32_t>& v) { return v ? std::to_string(*v) : std::string("counted"); });
    m.absentCounts = Pick("objects", "absent elevation counts", b.absentCounts, o.absentCounts, t.absentCounts,
                          [](int v) { return std::to_string(v); });
    // The picked count may come from a side with fewer elevations than the merged map, so it is
    // limited to the number after the last one present. With three elevations and the last present
    // one being 1, the limit is 3 - 1 - 1 = 1.
    m.absentCounts = std::min(m.absentCounts, kElevations - 1 - elevations.Last());
    m.trailing = Pick("objects", "trailing bytes", b.trailing, o.trailing, t.trailing,
                      [](const std::vector<uint8_t>& v) { return std::to_string(v.size()) + " bytes"; });
    result.conflicts = std::move(m_conflicts);
    return result;
  }

 private:
  void Conflict(const std::string& where, const std::string& field, const std::string& base, const std::string& ours,
                const std::string& theirs) {
    m_conflicts.push_back(where + ": " + field + ": base " + base + ", ours " + ours + ", theirs " + theirs);
  }

  // The three-way choice of one value; `text` shows a value in a conflict line.
  template <typename T, typename Text>
  T Pick(const std::string& where, const std::string& field, const T& b, const T& o, const T& t, Text text) {
    // Ours stands when both sides agree or theirs left the value alone, theirs when only theirs
    // changed it. Base 5, ours 5, theirs 7 gives 7; base 5, ours 6, theirs 7 is a conflict and
    // gives 6, or 7 when theirs is preferred.
    if (o == t || t == b) return o;
    if (o == b) return t;
    Conflict(where, field, text(b), text(o), text(t));
    return m_prefer == Prefer::Theirs ? t : o;
  }

  void MergeHeader(const MapModel& b, const MapModel& o, const MapModel& t, MapModel& m) {
    // The name is picked as one value. Taken word by word like the rest of the header, two
    // different renames could mix into a name that neither side wrote.
    const auto name = [](const MapModel& model) {
      return std::vector<uint8_t>(model.header.begin() + kNameOffset, model.header.begin() + kNameOffset + kNameSize);
    };
    const std::vector<uint8_t> merged =
        Pick("header", "name", name(b), name(o), name(t), [](const std::vector<uint8_t>& v) { return QuotedName(v); });
    std::copy(merged.begin(), merged.end(), m.header.begin() + kNameOffset);
    for (size_t offset = 0; offset < kHeaderSize; offset += 4) {
      if (offset >= kNameOffset && offset < kNameOffset + kNameSize) continue;
      if (offset == kLocalsWord || offset == kGlobalsWord) continue;  // follow the variables
      m.SetHeaderWord(offset, Pick("header", HeaderWordName(offset), b.HeaderWord(offset), o.HeaderWord(offset),
                                   t.HeaderWord(offset), [](uint32_t v) { return Hex32(v); }));
    }
  }

  // Settles the length first and then each variable up to that length, so a variable added on one
  // side and a value changed on the other both survive.
  std::vector<uint32_t> MergeVariables(const std::string& name, const std::vector<uint32_t>& b,
                                       const std::vector<uint32_t>& o, const std::vector<uint32_t>& t) {
    const auto count = [](size_t n) { return std::to_string(n); };
    const size_t size = Pick(name + " variables", "count", b.size(), o.size(), t.size(), count);
    std::vector<uint32_t> merged(size, 0);
    // An index past the end counts as "no value", which differs from a variable that holds 0.
    const auto at = [](const std::vector<uint32_t>& v, size_t i) {
      return i < v.size() ? std::optional(v[i]) : std::nullopt;
    };
    for (size_t i = 0; i < size; ++i) {
      const std::optional<uint32_t> value =
          Pick(name + " " + std::to_string(i), "value", at(b, i), at(o, i), at(t, i),
               [](const std::optional<uint32_t>& v) { return v ? Signed(*v) : std::string("none"); });
      // Pick may choose "no value" for an index inside the merged length. With lengths base 3,
      // ours 4 and theirs 2, ours' length is kept on conflict; at index 2, unchanged by ours,
      // theirs' removal wins, and ours' value fills the gap.
      merged[i] = value ? *value : at(o, i).value_or(at(t, i).value_or(0));
    }
    return merged;
  }

  // An empty layer stands for an elevation that the map lacks. The caller asks only for elevations
  // present in the merged map, so each return here gives a full layer, if need be one without
  // tiles.
  std::vector<uint32_t> MergeTiles(int e, const std::vector<uint32_t>& b, const std::vector<uint32_t>& o,
                                   const std::vector<uint32_t>& t) {
    if (o == t || t == b) return o.empty() ? (t.empty() ? Filled(b) : t) : o;
    if (o == b) return t.empty() ? Filled(o) : t;
    if (o.empty() || t.empty() || b.empty()) return o.empty() ? t : o;  // the layer added on one side
    std::vector<uint32_t> merged(kTileWords);
    for (size_t i = 0; i < kTileWords; ++i) {
      uint32_t word = 0;
      // Roof and floor share a word, the roof in the upper 16 bits, and are picked apart so that
      // changes to both on one square combine. Base 0x00010001, ours 0x00050001 and theirs
      // 0x00010007 give 0x00050007.
      for (const int shift : {16, 0}) {
        const auto half = [shift](uint32_t w) { return (w >> shift) & 0xFFFF; };
        // Tiles are stored in rows of 100: index 205 is shown as (5,2).
        const std::string where = std::string(shift ? "roof" : "floor") + " elevation " + std::to_string(e) + " (" +
                                  std::to_string(i % 100) + "," + std::to_string(i / 100) + ")";
        word |= Pick(where, "tile", half(b[i]), half(o[i]), half(t[i]), [](uint32_t v) { return std::to_string(v); })
                << shift;
      }
      merged[i] = word;
    }
    return merged;
  }

  static std::vector<uint32_t> Filled(const std::vector<uint32_t>& layer) {
    return layer.empty() ? std::vector<uint32_t>(kTileWords, kNoTile) : layer;
  }

  // ---- Scripts, matched by identifier (and order among equals).

  void MergeScripts(const MapModel& b, const MapModel& o, const MapModel& t, MapModel& m) {
    // A whole script section, and below it a whole kind, that only one side changed is copied as
    // it is, empty slots included. Only kinds changed differently on both sides are taken apart
    // and rebuilt.
    if (o.scripts == t.scripts || t.scripts == b.scripts) {
      m.scripts = o.scripts;
      return;
    }
    if (o.scripts == b.scripts) {
      m.scripts = t.scripts;
      return;
    }
    for (int k = 0; k < kScriptKinds; ++k) {
      const size_t i = size_t(k);
      if (o.scripts[i] == t.scripts[i] || t.scripts[i] == b.scripts[i]) {
        m.scripts[i] = o.scripts[i];
        continue;
      }
      if (o.scripts[i] == b.scripts[i]) {
        m.scripts[i] = t.scripts[i];
        continue;
      }
      using Entries = std::vector<std::vector<uint8_t>>;
      // Empty slots are left out, so an entry that merely moved to another slot does not count as
      // changed.
      const auto entries = [&](const MapModel& model) {
        Entries list;
        for (const ScriptSlot& slot : model.scripts[i].slotList)
          if (slot.entry) list.push_back(slot.bytes);
        return list;
      };
      const Entries be = entries(b), oe = entries(o), te = entries(t);
      const auto id = [](const std::vector<uint8_t>& entry) { return gamedata::ReadBE32(entry.data()); };
      // Gives each base entry the index of its partner on one side. Entries with equal identifiers
      // wait in a queue and are handed out in order: with two equal ones in the base and one on
      // the side, the first is paired and the second counts as deleted.
      const auto match = [&](const Entries& side) {
        std::map<uint32_t, std::deque<size_t>> waiting;
        for (size_t j = 0; j < side.size(); ++j) waiting[id(side[j])].push_back(j);
        std::vector<int> pairs(be.size(), kNone);
        for (size_t j = 0; j < be.size(); ++j) {
          std::deque<size_t>& q = waiting[id(be[j])];
          if (q.empty()) continue;
          pairs[j] = int(q.front());
          q.pop_front();
        }
        return pairs;
      };
      const std::vector<int> toOurs = match(oe), toTheirs = match(te);
      std::vector<bool> oursMatched(oe.size()), theirsMatched(te.size());
      for (size_t j = 0; j < be.size(); ++j) {
        if (toOurs[j] != kNone) oursMatched[size_t(toOurs[j])] = true;
        if (toTheirs[j] != kNone) theirsMatched[size_t(toTheirs[j])] = true;
      }
      Entries merged;
      for (size_t j = 0; j < be.size(); ++j) {
        const std::string where = "script " + Hex32(id(be[j]));
        // An empty entry stands for a deleted one, which lets Pick choose between keeping and
        // deleting like between any other values.
        const std::vector<uint8_t> none;
        const std::vector<uint8_t>& oj = toOurs[j] == kNone ? none : oe[size_t(toOurs[j])];
        const std::vector<uint8_t>& tj = toTheirs[j] == kNone ? none : te[size_t(toTheirs[j])];
        std::vector<uint8_t> entry;
        // Deleted on one side and unchanged on the other ends as deleted; deleted on one side and
        // changed on the other is a conflict. If both sides deleted it, the empty result is
        // dropped below.
        if (oj.empty() || tj.empty()) {
          entry = Pick(where, "entry", be[j], oj, tj,
                       [](const std::vector<uint8_t>& v) { return v.empty() ? "deleted" : "kept"; });
        } else {
          entry = be[j];
          // The base entry's length drives the loop, so the partners must be at least as long.
          // Picking word by word lets the two sides change different words of one script.
          for (size_t w = 0; w * 4 < entry.size(); ++w) {
            const auto word = [w](const std::vector<uint8_t>& v) { return gamedata::ReadBE32(v.data() + 4 * w); };
            gamedata::WriteBE32(entry.data() + 4 * w,
                                Pick(where, w == 3 ? "index" : "w" + std::to_string(w), word(be[j]), word(oj), word(tj),
                                     [](uint32_t v) { return Signed(v); }));
          }
        }
        if (!entry.empty()) merged.push_back(entry);
      }
      // Surviving base entries keep the base order; ours' additions follow, then theirs'.
      for (size_t j = 0; j < oe.size(); ++j)
        if (!oursMatched[j]) merged.push_back(oe[j]);
      for (size_t j = 0; j < te.size(); ++j) {
        if (theirsMatched[j]) continue;
        bool same = false;  // the same entry added on both sides is taken once
        // Only ours' additions are compared. An entry of ours that has a base partner was merged
        // above and is not a new one.
        for (size_t n = 0; n < oe.size() && !same; ++n) same = !oursMatched[n] && oe[n] == te[j];
        if (!same) merged.push_back(te[j]);
      }
      ScriptKind& kind = m.scripts[i];
      kind = ScriptKind{};
      // The rebuilt list holds occupied slots only; the empty slots of the three maps are not
      // carried over.
      for (std::vector<uint8_t>& entry : merged) kind.slotList.push_back({true, std::move(entry), 0});
    }
  }

  // ---- Objects.

  // For each base record the index of its match on the side, or kNone: equal
  // hex and prototype first (the first with the first), then among those left
  // over the record of the same prototype and length with the most words
  // alike, when at least three quarters of its words are.
  static std::vector<int> Match(const std::vector<Record>& base, const std::vector<Record>& side) {
    // First pass: records with the same hex and prototype wait in a queue, so several equal
    // objects on one hex are paired in list order and none is used twice.
    std::map<std::pair<uint32_t, uint32_t>, std::deque<size_t>> waiting;
    for (size_t j = 0; j < side.size(); ++j) waiting[{side[j].Word(mapdoc::kHexField), side[j].ProtoId()}].push_back(j);
    std::vector<int> pairs(base.size(), kNone);
    std::vector<bool> used(side.size(), false);
    for (size_t i = 0; i < base.size(); ++i) {
      std::deque<size_t>& q = waiting[{base[i].Word(mapdoc::kHexField), base[i].ProtoId()}];
      if (q.empty()) continue;
      pairs[i] = int(q.front());
      used[q.front()] = true;
      q.pop_front();
    }
    // Second pass, for objects that were moved: a base record still without a partner looks for
    // the most similar record not yet used. Without it, a move would look like a deletion and an
    // addition, and the other side's change to the object would become a conflict.
    for (size_t i = 0; i < base.size(); ++i) {
      if (pairs[i] != kNone) continue;
      int best = kNone;
      size_t bestAlike = 0;
      for (size_t j = 0; j < side.size(); ++j) {
        if (used[j] || side[j].ProtoId() != base[i].ProtoId() || side[j].bytes.size() != base[i].bytes.size()) continue;
        size_t alike = 0;
        // The hex is not compared, since it is expected to differ after a move, but it still
        // counts in the total below.
        for (size_t offset = 0; offset < base[i].bytes.size(); offset += 4)
          alike += offset != mapdoc::kHexField && side[j].Word(offset) == base[i].Word(offset) ? 1 : 0;
        // On a tie the earlier record stays.
        if (best == kNone || alike > bestAlike) {
          best = int(j);
          bestAlike = alike;
        }
      }
      // Both sides of the test are scaled by 4 to stay in whole numbers. A record of 88 bytes has
      // 22 words, so the right side is 66 and at least 17 words must be alike.
      if (best != kNone && bestAlike * 4 >= base[i].bytes.size() / 4 * 3) {
        pairs[i] = best;
        used[size_t(best)] = true;
      }
    }
    return pairs;
  }

  // Names an object in a conflict line; the callers pass the base record, so the line shows the
  // hex it had before either side moved it.
  std::string Where(int e, const Record& r, bool entry) const {
    return HeadingText(entry, r.amount, e, int32_t(r.Word(mapdoc::kHexField)), r.ProtoId(), r.kind);
  }

  // Merges one object found in all three maps. Records of equal length are picked field by field,
  // so one side can move an object while the other changes another field. Different lengths offer
  // no common fields, and the bytes are picked as a whole.
  Record MergeRecord(int e, const Record& b, const Record& o, const Record& t, bool entry) {
    if (o == t || t == b) return o;
    if (o == b) return t;
    // Starts from ours, so whatever is not picked below keeps ours' value.
    Record merged = o;
    const std::string where = Where(e, b, entry);
    if (b.bytes.size() == o.bytes.size() && b.bytes.size() == t.bytes.size()) {
      for (size_t offset = 0; offset < b.bytes.size(); offset += 4) {
        merged.SetWord(offset,
                       Pick(where, FieldName(b.kind, uint32_t(b.bytes.size()), offset), b.Word(offset), o.Word(offset),
                            t.Word(offset), [&](uint32_t v) { return FieldValue(b.kind, offset, v); }));
      }
    } else {
      const auto words = [](const std::vector<uint8_t>& v) { return std::to_string(v.size() / 4) + " words"; };
      merged.bytes = Pick(where, "record", b.bytes, o.bytes, t.bytes, words);
      // The kind has to follow the bytes that were chosen, because it tells how they are laid out.
      merged.kind = merged.bytes == t.bytes ? t.kind : o.kind;
    }
    if (entry) merged.amount = Pick(where, "amount", b.amount, o.amount, t.amount, Signed);
    const bool sameInventories = o.entries == b.entries && t.entries == b.entries;
    // The inventory is picked whole: two different changes to it are a conflict even if they touch
    // different entries.
    merged.entries = Pick(where, "inventory", b.entries, o.entries, t.entries,
                          [](const std::vector<Record>& v) { return std::to_string(v.size()) + " entries"; });
    // A changed inventory is counted again; an unchanged one keeps the field as it was.
    merged.fixedCount = sameInventories && (b.fixedCount || o.fixedCount || t.fixedCount);
    return merged;
  }

  // Where the editor's AddObject puts a record: before the first with a greater hex.
  static void InsertByHex(std::vector<Record>& list, Record record) {
    // Hexes are compared as signed numbers, so a record with hex -1 comes before those on the
    // grid. A new record goes behind those already on its hex.
    const int32_t hex = int32_t(record.Word(mapdoc::kHexField));
    auto at = list.begin();
    while (at != list.end() && int32_t(at->Word(mapdoc::kHexField)) <= hex) ++at;
    list.insert(at, std::move(record));
  }

  // Keeps the order of ours' list and fits theirs' records in by hex. The first loop handles what
  // ours still has, the second what ours deleted and theirs kept, the third what theirs added.
  std::vector<Record> MergeObjects(int e, const std::vector<Record>& b, const std::vector<Record>& o,
                                   const std::vector<Record>& t) {
    if (o == t || t == b) return o;
    if (o == b) return t;
    const std::vector<int> toOurs = Match(b, o), toTheirs = Match(b, t);
    // The reverse of toOurs: for each of ours' records its base record, or kNone for one that ours
    // added.
    std::vector<int> fromOurs(o.size(), kNone);
    std::vector<bool> theirsMatched(t.size(), false);
    for (size_t i = 0; i < b.size(); ++i) {
      if (toOurs[i] != kNone) fromOurs[size_t(toOurs[i])] = int(i);
      if (toTheirs[i] != kNone) theirsMatched[size_t(toTheirs[i])] = true;
    }
    std::vector<Record> merged;
    for (size_t j = 0; j < o.size(); ++j) {
      const int i = fromOurs[j];
      if (i == kNone) {
        merged.push_back(o[j]);  // added by ours
        continue;
      }
      const Record& base = b[size_t(i)];
      if (toTheirs[size_t(i)] != kNone) {
        merged.push_back(MergeRecord(e, base, o[j], t[size_t(toTheirs[size_t(i)])], false));
      } else if (!(o[j] == base)) {
        // Changed by ours, deleted by theirs.
        Conflict(Where(e, base, false), "object", "present", "changed", "deleted");
        if (m_prefer == Prefer::Ours) merged.push_back(o[j]);
      }
    }
    for (size_t i = 0; i < b.size(); ++i) {
      // Objects that ours still has were settled in the first loop, and those that both sides
      // deleted need nothing.
      if (toOurs[i] != kNone || toTheirs[i] == kNone) continue;
      const Record& theirs = t[size_t(toTheirs[i])];
      if (theirs == b[i]) continue;  // deleted by ours
      Conflict(Where(e, b[i], false), "object", "present", "deleted", "changed");
      if (m_prefer == Prefer::Theirs) InsertByHex(merged, theirs);
    }
    // Each addition of ours can absorb only one equal addition of theirs. If ours added one crate
    // and theirs two identical ones, the first is taken as the same and the second is inserted,
    // giving two.
    std::vector<bool> oursTaken(o.size(), false);
    for (size_t j = 0; j < t.size(); ++j) {
      if (theirsMatched[j]) continue;
      bool same = false;  // the same object added on both sides is taken once
      for (size_t n = 0; n < o.size() && !same; ++n) {
        if (fromOurs[n] == kNone && !oursTaken[n] && o[n] == t[j]) same = oursTaken[n] = true;
      }
      if (!same) InsertByHex(merged, t[j]);
    }
    return merged;
  }

  Prefer m_prefer;
  std::vector<std::string> m_conflicts;
};

}  // namespace

MergeResult MergeMaps(const MapModel& base, const MapModel& ours, const MapModel& theirs, Prefer prefer) {
  return Merger(prefer).Merge(base, ours, theirs);
}

}  // namespace zorvil::maptext
