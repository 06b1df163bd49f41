// zorvil-tool map diff: what changed from one map to another. Objects are
// matched by elevation, hex and prototype, and by order among equals; an
// object left over on both sides that differs only in its hex is a moved
// object. Tile changes are given as rectangles: runs of changed tiles in a
// row, merged with the same run in the rows below.
#include <algorithm>
#include <deque>
#include <map>
#include <ostream>

#include "MapDump.h"
#include "gamedata/Bytes.h"

namespace zorvil::tool {

namespace {

constexpr const char* kDiffUsage = "map diff A B [--game DIR] [--data DIR] [--start DIR]";

using Lines = std::vector<std::string>;
using Records = std::vector<mapdoc::RecordView>;

// Pairs of matched records and the indexes left over on either side, in order.
struct Matching {
  // The first number is an index into the a side, the second into the b side. After MatchRecords
  // each index of a is in `pairs` or `removed`, and each index of b in `pairs` or `added`, exactly
  // once.
  std::vector<std::pair<size_t, size_t>> pairs;
  std::vector<size_t> removed;
  std::vector<size_t> added;
};

// Records of equal hex and prototype are matched, the first with the first.
Matching MatchRecords(const Records& a, const Records& b) {
  // For every key, the indexes of b still free, lowest first. If a holds two equal records and b
  // one, the first of a gets it and the second is removed. Elevation is not part of the key, so
  // callers pass records of one elevation or one inventory.
  std::map<std::pair<int32_t, uint32_t>, std::deque<size_t>> waiting;
  for (size_t j = 0; j < b.size(); ++j) waiting[{b[j].RawHex(), b[j].Word(mapdoc::kProtoField)}].push_back(j);
  Matching m;
  std::vector<bool> used(b.size(), false);
  for (size_t i = 0; i < a.size(); ++i) {
    // A key that b lacks gets an empty queue here, which the next test treats like one that is
    // used up.
    std::deque<size_t>& q = waiting[{a[i].RawHex(), a[i].Word(mapdoc::kProtoField)}];
    if (q.empty()) {
      m.removed.push_back(i);
      continue;
    }
    m.pairs.emplace_back(i, q.front());
    used[q.front()] = true;
    q.pop_front();
  }
  // Going through b again, and not through the queues, keeps the added records in file order; the
  // queues are sorted by key.
  for (size_t j = 0; j < b.size(); ++j)
    if (!used[j]) m.added.push_back(j);
  return m;
}

// Whether two records hold the same words (but the hex, when `anyHex`), amounts and inventories.
bool SameRecord(const mapdoc::CObjSet& oa, const mapdoc::RecordView& a, const mapdoc::CObjSet& ob,
                const mapdoc::RecordView& b, bool anyHex) {
  // Equal lengths are settled first, so that the loop below can read the same offsets from both
  // records.
  if (a.Length() != b.Length() || a.GetAmount() != b.GetAmount()) return false;
  for (size_t offset = 0; offset + 4 <= a.Length(); offset += 4)
    if ((!anyHex || offset != mapdoc::kHexField) && a.Word(offset) != b.Word(offset)) return false;
  // Entries are compared by position, so the same inventory in another order is not the same
  // record. Only the outermost hex may differ; nested entries are compared with their hex.
  const Records ea = oa.Entries(a.Pos());
  const Records eb = ob.Entries(b.Pos());
  if (ea.size() != eb.size()) return false;
  for (size_t i = 0; i < ea.size(); ++i)
    if (!SameRecord(oa, ea[i], ob, eb[i], false)) return false;
  return true;
}

// Entries are numbered from 1 in the text, though the index starts at 0.
std::string EntryName(const mapdoc::RecordView& entry, size_t index) {
  return "entry " + std::to_string(index + 1) + " (proto " + Hex32(entry.Word(mapdoc::kProtoField)) + ")";
}

// The changed fields of two matched records ("name: old -> new"), then their
// inventories, each line after `prefix`.
void DiffRecord(const mapdoc::CObjSet& oa, const mapdoc::RecordView& a, const mapdoc::CObjSet& ob,
                const mapdoc::RecordView& b, const std::string& prefix, Lines& lines) {
  if (a.GetAmount() != b.GetAmount())
    lines.push_back(prefix + "amount: " + Signed(a.GetAmount()) + " -> " + Signed(b.GetAmount()));
  // The kind of the record in b and the longer of the two lengths decide how a field is named and
  // how both its values are written.
  const int kind = ob.RecordKind(b.Pos());
  const uint32_t length = std::max(a.Length(), b.Length());
  for (size_t offset = 0; offset + 4 <= length; offset += 4) {
    const uint32_t before = a.Word(offset);
    const uint32_t after = b.Word(offset);
    if (before != after)
      lines.push_back(prefix + FieldName(kind, length, offset) + ": " + FieldValue(kind, offset, before) + " -> " +
                      FieldValue(kind, offset, after));
  }
  const Records ea = oa.Entries(a.Pos());
  const Records eb = ob.Entries(b.Pos());
  // The prototype is part of the match, so an entry whose prototype was changed appears as one
  // removed and one added entry, not as a changed field.
  const Matching m = MatchRecords(ea, eb);
  for (const size_t i : m.removed)
    lines.push_back(prefix + "removed " + EntryName(ea[i], i) + " amount " + Signed(ea[i].GetAmount()));
  for (const size_t j : m.added)
    lines.push_back(prefix + "added " + EntryName(eb[j], j) + " amount " + Signed(eb[j].GetAmount()));
  // The prefix grows with each level of nesting, so a line names its whole path, such as "  entry
  // 2 (proto 0x00000003): amount: 1 -> 4". The numbers are those of the b side.
  for (const auto& [i, j] : m.pairs) DiffRecord(oa, ea[i], ob, eb[j], prefix + EntryName(eb[j], j) + ": ", lines);
}

void DiffObjects(const mapdoc::MapDocument& da, const mapdoc::MapDocument& db, int elevation, Lines& lines) {
  const mapdoc::CObjSet& oa = da.Objects();
  const mapdoc::CObjSet& ob = db.Objects();
  // An elevation a map does not have counts as empty, so the objects of an elevation found in only
  // one map are all listed as added or removed.
  const Records a = da.Map().HasElevation(elevation) ? TopLevel(oa, elevation) : Records{};
  const Records b = db.Map().HasElevation(elevation) ? TopLevel(ob, elevation) : Records{};
  Matching m = MatchRecords(a, b);
  // Left over on both sides with the same prototype and everything but the hex equal: moved.
  std::vector<bool> addedTaken(m.added.size(), false);
  // The removed records for which no moved partner is found; only these are reported as removed.
  std::vector<size_t> removed;
  for (const size_t i : m.removed) {
    bool moved = false;
    // Takes the first free candidate. An object that went from hex 100 to 101 and is otherwise
    // equal becomes a pair; if its amount changed as well, it stays one removed and one added
    // object.
    for (size_t k = 0; k < m.added.size() && !moved; ++k) {
      const size_t j = m.added[k];
      // A record already taken must not serve a second removed one. Testing the prototype first
      // spares the full comparison for most candidates that cannot fit.
      if (addedTaken[k] || b[j].Word(mapdoc::kProtoField) != a[i].Word(mapdoc::kProtoField) ||
          !SameRecord(oa, a[i], ob, b[j], true))
        continue;
      addedTaken[k] = moved = true;
      // From here on a moved object is an ordinary pair, and its new hex comes out as a changed
      // field.
      m.pairs.emplace_back(i, j);
    }
    if (!moved) removed.push_back(i);
  }
  for (const size_t i : removed) lines.push_back("removed " + RecordHeading(oa, a[i]));
  for (size_t k = 0; k < m.added.size(); ++k)
    if (!addedTaken[k]) lines.push_back("added " + RecordHeading(ob, b[m.added[k]]));
  // Moved pairs were put at the end, so sorting by the second index brings all pairs into the file
  // order of b.
  std::sort(m.pairs.begin(), m.pairs.end(), [](const auto& x, const auto& y) { return x.second < y.second; });
  for (const auto& [i, j] : m.pairs) {
    // Collected apart from `lines`, because the heading must come first and is written only if
    // something changed. It names the object by its old place in a.
    Lines changes;
    DiffRecord(oa, a[i], ob, b[j], "  ", changes);
    if (changes.empty()) continue;
    lines.push_back("changed " + RecordHeading(oa, a[i]));
    lines.insert(lines.end(), changes.begin(), changes.end());
  }
}

// Both corners belong to the rectangle, so a single tile has x1 equal to x2 and y1 equal to y2.
struct TileRectangle {
  int x1, y1, x2, y2;
};

// The changed tiles of one layer of one elevation, as rectangles in row order.
void DiffTiles(const mapdoc::CTileSet& ta, const mapdoc::CTileSet& tb, int elevation, bool roof, Lines& lines) {
  constexpr int kSize = gamedata::kTileColumns;
  // The rows of all elevations lie one after another in the tile set, so row y of elevation 1 is
  // found one elevation's worth of rows further down. The rectangles keep y within the elevation.
  const int base = elevation * gamedata::kTileRowsPerElevation;
  const auto tile = [&](const mapdoc::CTileSet& t, int x, int y) {
    return roof ? t.GetRoof(x, base + y) : t.GetFloor(x, base + y);
  };
  // A rectangle moves from `next` to `open` at the end of each row, and to `done` once a row does
  // not continue it.
  std::vector<TileRectangle> done;
  std::vector<TileRectangle> open;  // rectangles that reach the previous row
  for (int y = 0; y < gamedata::kTileRowsPerElevation; ++y) {
    std::vector<TileRectangle> next;
    for (int x = 0; x < kSize;) {
      if (tile(ta, x, y) == tile(tb, x, y)) {
        ++x;
        continue;
      }
      // `end` is the last changed tile of the run, not the one after it.
      int end = x;
      while (end + 1 < kSize && tile(ta, end + 1, y) != tile(tb, end + 1, y)) ++end;
      // Only a run with the same two ends continues a rectangle. Changes at x 2 to 5 in rows 3 and
      // 4 and at x 2 to 4 in row 5 give (2,3)-(5,4) with 8 tiles and (2,5)-(4,5) with 3.
      const auto same =
          std::find_if(open.begin(), open.end(), [&](const TileRectangle& r) { return r.x1 == x && r.x2 == end; });
      if (same != open.end()) {
        next.push_back({x, same->y1, end, y});
        // Taking it out of `open` matters: what is left there after the row goes to `done`, and
        // the rectangle would be reported twice. Its y1 has to be read before this.
        open.erase(same);
      } else {
        next.push_back({x, y, end, y});
      }
      x = end + 1;
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  // Rectangles that reach the last row have no later row to close them.
  done.insert(done.end(), open.begin(), open.end());
  // They were collected in the order in which they ended, so they are put in order of their upper
  // left corner.
  std::sort(done.begin(), done.end(), [](const TileRectangle& p, const TileRectangle& q) {
    return std::pair(p.y1, p.x1) < std::pair(q.y1, q.x1);
  });
  const std::string layer = std::string(roof ? "roof" : "floor") + " elevation " + std::to_string(elevation) + " ";
  for (const TileRectangle& r : done) {
    const auto point = [](int x, int y) { return "(" + std::to_string(x) + "," + std::to_string(y) + ")"; };
    std::string line = layer + point(r.x1, r.y1);
    // One is added on each side because both corners count: (2,3)-(5,4) is 4 times 2, or 8 tiles.
    const int count = (r.x2 - r.x1 + 1) * (r.y2 - r.y1 + 1);
    if (count > 1) line += "-" + point(r.x2, r.y2) + ": " + std::to_string(count) + " tiles";
    // One tile number before and one after: say which.
    bool uniform = true;
    // Every tile is compared with the upper left one, in both maps. A single tile always passes,
    // so its line always has numbers, as in "floor elevation 0 (2,3): 1 -> 7"; a mixed rectangle
    // gives only its size.
    for (int y = r.y1; y <= r.y2 && uniform; ++y)
      for (int x = r.x1; x <= r.x2 && uniform; ++x)
        uniform = tile(ta, x, y) == tile(ta, r.x1, r.y1) && tile(tb, x, y) == tile(tb, r.x1, r.y1);
    if (uniform)
      line += std::string(count > 1 ? ", " : ": ") + std::to_string(tile(ta, r.x1, r.y1)) + " -> " +
              std::to_string(tile(tb, r.x1, r.y1));
    lines.push_back(line);
  }
}

void DiffHeader(const mapdoc::CMap& a, const mapdoc::CMap& b, Lines& lines) {
  const uint8_t* ha = a.Header().data();
  const uint8_t* hb = b.Header().data();
  // The header is compared as big-endian words of four bytes. The name is reported once, at its
  // first word, and the test after it then skips all words of the name, which would otherwise be
  // listed as numbers.
  for (size_t offset = 0; offset < mapdoc::CMap::kHeaderSize; offset += 4) {
    // The name field's 16 bytes as one.
    if (offset == mapdoc::CMap::kNameOffset &&
        !std::equal(ha + offset, ha + offset + mapdoc::CMap::kNameSize, hb + offset))
      lines.push_back("header name: " + QuotedName(a) + " -> " + QuotedName(b));
    if (offset >= mapdoc::CMap::kNameOffset && offset < mapdoc::CMap::kNameOffset + mapdoc::CMap::kNameSize) continue;
    const uint32_t before = gamedata::ReadBE32(ha + offset);
    const uint32_t after = gamedata::ReadBE32(hb + offset);
    if (before == after) continue;
    // The version and the two counts are written as plain decimal numbers; the other words get the
    // text form the dump uses.
    const bool number = offset == mapdoc::CMap::kVersionWord || offset == mapdoc::CMap::kLocalCountWord ||
                        offset == mapdoc::CMap::kGlobalCountWord;
    lines.push_back("header " + HeaderWordName(offset) + ": " +
                    (number ? std::to_string(before) + " -> " + std::to_string(after)
                            : HeaderFieldText(offset, before) + " -> " + HeaderFieldText(offset, after)));
  }
  // Comes in addition to any line for a changed header word, and names the elevations themselves.
  if (ElevationList(a) != ElevationList(b))
    lines.push_back("header elevations: " + ElevationList(a) + " -> " + ElevationList(b));
}

void DiffVariables(const char* name, const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, Lines& lines) {
  // Variables are matched by number alone, four bytes each, counted from 0. With 8 bytes in a and
  // 12 in b, variable 2 is added. One inserted in the middle therefore shows as changes in those
  // after it, and an added one at the end.
  for (size_t i = 0; i + 4 <= std::max(a.size(), b.size()); i += 4) {
    const std::string which = std::string(name) + " " + std::to_string(i / 4);
    if (i + 4 > a.size()) {
      lines.push_back("added " + which + ": " + Signed(gamedata::ReadBE32(b.data() + i)));
    } else if (i + 4 > b.size()) {
      lines.push_back("removed " + which + ": " + Signed(gamedata::ReadBE32(a.data() + i)));
    } else if (gamedata::ReadBE32(a.data() + i) != gamedata::ReadBE32(b.data() + i)) {
      lines.push_back(which + ": " + Signed(gamedata::ReadBE32(a.data() + i)) + " -> " +
                      Signed(gamedata::ReadBE32(b.data() + i)));
    }
  }
}

// The live entries of a kind (those a save writes), with their slots.
std::vector<std::pair<uint32_t, std::span<const uint8_t>>> LiveScripts(const mapdoc::CScriptBuf& scripts, int kind) {
  std::vector<std::pair<uint32_t, std::span<const uint8_t>>> live;
  for (uint32_t slot = 0; slot < scripts.EntryCount(kind); ++slot) {
    const std::span<const uint8_t> entry = scripts.Entry(kind, slot);
    // The size is tested first because the word at offset 12, the script index, needs 16 bytes.
    // Slots without a script are left out, so leftover bytes in them do not count as a difference.
    if (entry.size() >= 16 && gamedata::ReadBE32(entry.data() + 12) != mapdoc::CScriptBuf::kNoScript)
      live.emplace_back(slot, entry);
  }
  return live;
}

std::string ScriptText(std::span<const uint8_t> entry) {
  return "script " + Hex32(gamedata::ReadBE32(entry.data())) + " index " +
         Signed(gamedata::ReadBE32(entry.data() + 12));
}

// Entries matched by identifier (and order among equals); changed ones list their changed words.
void DiffScripts(const mapdoc::CScriptBuf& sa, const mapdoc::CScriptBuf& sb, Lines& lines) {
  // Each kind is matched by itself, so equal identifiers in two kinds never meet.
  for (int kind = 0; kind < mapdoc::CScriptBuf::kKinds; ++kind) {
    const auto a = LiveScripts(sa, kind);
    const auto b = LiveScripts(sb, kind);
    std::map<uint32_t, std::deque<size_t>> waiting;
    for (size_t j = 0; j < b.size(); ++j) waiting[gamedata::ReadBE32(b[j].second.data())].push_back(j);
    std::vector<bool> used(b.size(), false);
    // Held back so that within a kind the removed entries come first, then the added ones, then
    // the changed ones.
    Lines changed;
    // The slot takes no part in the comparison: an entry that only moved to another slot is no
    // change.
    for (const auto& [slot, entry] : a) {
      std::deque<size_t>& q = waiting[gamedata::ReadBE32(entry.data())];
      if (q.empty()) {
        lines.push_back("removed " + ScriptText(entry));
        continue;
      }
      const std::span<const uint8_t> other = b[q.front()].second;
      used[q.front()] = true;
      q.pop_front();
      std::string words;
      // Word 0 is the identifier and equal by the match, so the comparison starts at 1. A result
      // reads "changed script 0x01000002: index 4 -> 9, w5 0 -> 1".
      for (size_t w = 1; w * 4 + 4 <= std::min(entry.size(), other.size()); ++w) {
        const uint32_t before = gamedata::ReadBE32(entry.data() + w * 4);
        const uint32_t after = gamedata::ReadBE32(other.data() + w * 4);
        if (before == after) continue;
        words += words.empty() ? ": " : ", ";
        words +=
            (w == 3 ? std::string("index") : "w" + std::to_string(w)) + " " + Signed(before) + " -> " + Signed(after);
      }
      if (!words.empty()) changed.push_back("changed script " + Hex32(gamedata::ReadBE32(entry.data())) + words);
    }
    for (size_t j = 0; j < b.size(); ++j)
      if (!used[j]) lines.push_back("added " + ScriptText(b[j].second));
    lines.insert(lines.end(), changed.begin(), changed.end());
  }
}

// The exit codes follow the diff tool: 0 for equal maps, 1 for differences, 2 for trouble. An
// unreadable map must therefore not return 1 here, as it does in the dump.
int RunMapDiff(const Args& arguments, std::ostream& out, std::ostream& err) {
  Args args = arguments;
  DumpGame game(args);
  if (args.size() != 2) {
    err << "usage: zorvil-tool " << kDiffUsage << "\n";
    return 2;
  }
  std::string error;
  const std::unique_ptr<mapdoc::MapDocument> a = game.Load(args[0], error);
  // The second map is read only if the first could be, so `error` keeps the first reason and a
  // null `b` covers both failures.
  const std::unique_ptr<mapdoc::MapDocument> b = a ? game.Load(args[1], error) : nullptr;
  if (!b) {
    err << error << "\n";
    return 2;
  }
  const std::string text = MapDiffText(*a, *b);
  out << text;
  return text.empty() ? 0 : 1;
}

}  // namespace

std::string MapDiffText(const mapdoc::MapDocument& a, const mapdoc::MapDocument& b) {
  Lines lines;
  DiffHeader(a.Map(), b.Map(), lines);
  DiffVariables("global", a.Map().GlobalVariables(), b.Map().GlobalVariables(), lines);
  DiffVariables("local", a.Map().LocalVariables(), b.Map().LocalVariables(), lines);
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    // Tiles are compared only where both maps have the elevation; one that was added or dropped is
    // told by the header line, not as a full layer of changed tiles.
    if (!a.Map().HasElevation(e) || !b.Map().HasElevation(e)) continue;
    DiffTiles(a.Tiles(), b.Tiles(), e, false, lines);
    DiffTiles(a.Tiles(), b.Tiles(), e, true, lines);
  }
  DiffScripts(a.Objects().Scripts(), b.Objects().Scripts(), lines);
  if (a.Objects().Total() != b.Objects().Total())
    lines.push_back("objects total: " + std::to_string(a.Objects().Total()) + " -> " +
                    std::to_string(b.Objects().Total()));
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) DiffObjects(a, b, e, lines);
  if (a.Objects().AbsentCountWords() != b.Objects().AbsentCountWords())
    lines.push_back("absent elevation counts: " + std::to_string(a.Objects().AbsentCountWords()) + " -> " +
                    std::to_string(b.Objects().AbsentCountWords()));
  // The trailing bytes are the last ones of each image, so they are counted back from its end.
  // Different lengths count as different, and two empty tails as equal.
  const std::span<const uint8_t> ia = a.Objects().Image();
  const std::span<const uint8_t> ib = b.Objects().Image();
  const size_t na = a.Objects().TrailingBytes();
  const size_t nb = b.Objects().TrailingBytes();
  if (!std::equal(ia.end() - long(na), ia.end(), ib.end() - long(nb), ib.end()))
    lines.push_back("trailing bytes changed: " + std::to_string(na) + " -> " + std::to_string(nb) + " bytes");
  // Without any line the text stays empty, which RunMapDiff takes as the sign that the maps are
  // equal. A new comparison must therefore add a line only for a real difference.
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

ZORVIL_COMMAND("map diff", kDiffUsage, RunMapDiff);

}  // namespace zorvil::tool
