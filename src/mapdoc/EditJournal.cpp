#include "mapdoc/EditJournal.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>
#include <string>

#include "gamedata/Bytes.h"
#include "mapdoc/ByteRuns.h"

namespace zorvil::mapdoc {

namespace {

constexpr uint8_t kMagic[4] = {'Z', 'J', 'N', 'L'};
constexpr uint8_t kMapPart = 1;
constexpr uint8_t kScriptsPart = 2;
constexpr uint8_t kFilesPart = 4;  // a step that changed which elevations exist: both files whole
constexpr uint8_t kLabelPart = 8;  // the step's name; journals written before names had none
// Old and new position, and the two lengths: what a change takes besides its bytes.
constexpr size_t kChangeFrame = 16;

constexpr std::array<uint32_t, 256> MakeCrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

// A length word, then whatever `write` appends; the word is filled in after.
template <typename Write>
void PutSized(std::vector<uint8_t>& out, Write write) {
  const size_t at = out.size();
  PutBE32(out, 0);
  write(out);
  gamedata::WriteBE32(out.data() + at, uint32_t(out.size() - at - 4));
}

// A part of a step (a map's header and variables as the map file holds
// them, the scripts' held state) read from its run by `read`, which must take
// the run whole.
template <typename Part, typename Read>
Part TakePart(gamedata::BeReader& reader, const char* what, Read read) {
  const uint32_t size = reader.U32(what);
  gamedata::BeReader run(reader.Bytes(size, what));
  Part part;
  read(part, run);
  if (!run.AtEnd()) throw gamedata::FormatError(std::string(what) + " longer than its contents", reader.Offset());
  return part;
}
CMap TakeMap(gamedata::BeReader& reader) {
  return TakePart<CMap>(reader, "map header", [](CMap& map, gamedata::BeReader& run) { map.Read(run); });
}
CScriptBuf TakeScripts(gamedata::BeReader& reader) {
  return TakePart<CScriptBuf>(reader, "scripts",
                              [](CScriptBuf& scripts, gamedata::BeReader& run) { scripts.ReadState(run); });
}

std::vector<uint8_t> MapBytes(const CMap& map) {
  std::vector<uint8_t> bytes;
  map.WriteTo(bytes);
  return bytes;
}

// Whether `held` stands at `at` of `section`.
bool HeldAt(const std::vector<uint8_t>& section, size_t at, const std::vector<uint8_t>& held) {
  return at <= section.size() && held.size() <= section.size() - at &&
         std::equal(held.begin(), held.end(), section.begin() + long(at));
}

}  // namespace

uint32_t Crc32(std::span<const uint8_t> bytes, uint32_t crc) {
  crc = ~crc;
  for (const uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return ~crc;
}

std::vector<uint8_t> EditJournal::Header(std::span<const uint8_t> base) {
  std::vector<uint8_t> out(kMagic, kMagic + 4);
  PutBE32(out, kFormat);
  PutBE32(out, uint32_t(base.size()));
  PutBE32(out, Crc32(base));
  return out;
}

bool EditJournal::AppendRecord(const MapDocument& doc, MapDocument::StepNotice notice, std::vector<uint8_t>& out) {
  const EditHistory& history = doc.m_history;
  const Step* step = nullptr;
  Kind kind = Kind::Done;
  const size_t position = history.m_position;
  switch (notice) {
    case MapDocument::StepNotice::Done:
    case MapDocument::StepNotice::Redone:
      if (position == 0 || position > history.m_steps.size()) return false;
      step = &history.m_steps[position - 1];
      kind = notice == MapDocument::StepNotice::Done ? Kind::Done : Kind::Redone;
      break;
    case MapDocument::StepNotice::Undone:
      if (position >= history.m_steps.size()) return false;
      step = &history.m_steps[position];
      kind = Kind::Undone;
      break;
    case MapDocument::StepNotice::Restarted:
      return false;
  }
  AppendStep(*step, kind, out);
  return true;
}

void EditJournal::AppendStep(const Step& step, Kind kind, std::vector<uint8_t>& out) {
  const size_t start = out.size();
  out.push_back(uint8_t(kind));
  PutSized(out, [&step](std::vector<uint8_t>& o) { EncodeStep(step, o); });
  PutBE32(out, Crc32(std::span<const uint8_t>(out).subspan(start)));
}

void EditJournal::AppendHistory(const MapDocument& doc, size_t budget, std::vector<uint8_t>& out) {
  const EditHistory& history = doc.m_history;
  const size_t start = out.size();
  // Records past the budget are taken back: what is kept reaches as far as it fits.
  auto append = [&](const Step& step, Kind kind) {
    const size_t before = out.size();
    AppendStep(step, kind, out);
    if (out.size() - start <= budget) return true;
    out.resize(before);
    return false;
  };
  for (size_t i = history.m_position; i > 0; --i) {
    if (!append(history.m_steps[i - 1], Kind::KeptDone)) break;
  }
  for (size_t i = history.m_position; i < history.m_steps.size(); ++i) {
    if (!append(history.m_steps[i], Kind::KeptUndone)) break;
  }
}

void EditJournal::EncodeStep(const Step& step, std::vector<uint8_t>& out) {
  out.push_back(uint8_t((step.map ? kMapPart : 0) | (step.scripts ? kScriptsPart : 0) |
                        (step.files ? kFilesPart : 0) | (step.label.empty() ? 0 : kLabelPart)));
  if (!step.label.empty()) {
    PutRun(out, std::span(reinterpret_cast<const uint8_t*>(step.label.data()), step.label.size()));
  }
  if (step.files) {
    PutRun(out, step.files->first);
    PutRun(out, step.files->second);
  }
  if (step.map) {
    PutSized(out, [&](std::vector<uint8_t>& o) { step.map->first.WriteTo(o); });
    PutSized(out, [&](std::vector<uint8_t>& o) { step.map->second.WriteTo(o); });
  }
  if (step.scripts) {
    PutSized(out, [&](std::vector<uint8_t>& o) { step.scripts->first.WriteState(o); });
    PutSized(out, [&](std::vector<uint8_t>& o) { step.scripts->second.WriteState(o); });
  }
  for (const auto* changes : {&step.tiles, &step.objects}) {
    PutBE32(out, uint32_t(changes->size()));
    for (const EditHistory::Change& c : *changes) {
      PutBE32(out, c.oldPos);
      PutBE32(out, c.newPos);
      PutRun(out, c.before);
      PutRun(out, c.after);
    }
  }
}

EditJournal::Step EditJournal::DecodeStep(std::span<const uint8_t> payload) {
  gamedata::BeReader reader(payload);
  Step step;
  const uint8_t parts = reader.U8("step parts");
  if ((parts & ~(kMapPart | kScriptsPart | kFilesPart | kLabelPart)) != 0)
    throw gamedata::FormatError("unknown step parts", 0);
  if (parts & kLabelPart) {
    const std::vector<uint8_t> label = TakeRun(reader, "step name");
    step.label.assign(label.begin(), label.end());
  }
  if (parts & kFilesPart) {
    std::vector<uint8_t> before = TakeRun(reader, "file before");
    std::vector<uint8_t> after = TakeRun(reader, "file after");
    step.files = std::make_unique<std::pair<std::vector<uint8_t>, std::vector<uint8_t>>>(std::move(before),
                                                                                         std::move(after));
  }
  if (parts & kMapPart) {
    CMap before = TakeMap(reader);
    CMap after = TakeMap(reader);
    step.map = std::make_unique<std::pair<CMap, CMap>>(std::move(before), std::move(after));
  }
  if (parts & kScriptsPart) {
    CScriptBuf before = TakeScripts(reader);
    CScriptBuf after = TakeScripts(reader);
    step.scripts = std::make_unique<std::pair<CScriptBuf, CScriptBuf>>(std::move(before), std::move(after));
  }
  for (auto* changes : {&step.tiles, &step.objects}) {
    const uint32_t count = reader.U32("change count");
    reader.RequireItems(count, kChangeFrame, "changes");
    changes->reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
      EditHistory::Change c;
      c.oldPos = reader.U32("old position");
      c.newPos = reader.U32("new position");
      c.before = TakeRun(reader, "bytes before");
      c.after = TakeRun(reader, "bytes after");
      changes->push_back(std::move(c));
    }
  }
  // Tile words change in place.
  for (const EditHistory::Change& c : step.tiles) {
    if (c.oldPos != c.newPos || c.before.size() != c.after.size())
      throw gamedata::FormatError("tile change that is not in place", reader.Offset());
  }
  if (!reader.AtEnd()) throw gamedata::FormatError("bytes after the step", reader.Offset());
  step.bytes = EditHistory::Weigh(step);
  return step;
}

bool EditJournal::Fits(const MapDocument& doc, const EditHistory& history, const Step& step, bool forward) {
  // A whole-file step fits the map that is exactly its file before.
  if (step.files) return history.HeldFile() == (forward ? step.files->first : step.files->second);
  size_t from = 0;
  for (const EditHistory::Change& c : step.objects) {
    const size_t at = forward ? c.oldPos : c.newPos;
    const std::vector<uint8_t>& held = forward ? c.before : c.after;
    if (at < from || !HeldAt(history.m_image, at, held)) return false;
    from = at + held.size();
  }
  for (const EditHistory::Change& c : step.tiles) {
    if (!HeldAt(history.m_tiles, c.oldPos, forward ? c.before : c.after)) return false;
  }
  if (step.map && MapBytes(forward ? step.map->first : step.map->second) != MapBytes(doc.Map())) return false;
  if (step.scripts && !((forward ? step.scripts->first : step.scripts->second) == doc.Objects().Scripts()))
    return false;
  return true;
}

void EditJournal::ApplyDone(MapDocument& doc, const Step& step) {
  EditHistory& history = doc.m_history;
  std::vector<uint8_t>& image = history.m_image;
  const bool inPlace = std::all_of(step.objects.begin(), step.objects.end(), [](const EditHistory::Change& c) {
    return c.oldPos == c.newPos && c.before.size() == c.after.size();
  });
  if (inPlace) {
    // Moves, turns and fields: the bytes change where they are.
    for (const EditHistory::Change& c : step.objects)
      std::copy(c.after.begin(), c.after.end(), image.begin() + long(c.oldPos));
  } else {
    std::vector<uint8_t> spliced;
    spliced.reserve(image.size() + 1024);
    size_t from = 0;
    for (const EditHistory::Change& c : step.objects) {
      spliced.insert(spliced.end(), image.begin() + long(from), image.begin() + long(c.oldPos));
      spliced.insert(spliced.end(), c.after.begin(), c.after.end());
      from = c.oldPos + c.before.size();
    }
    spliced.insert(spliced.end(), image.begin() + long(from), image.end());
    image.swap(spliced);
  }
  if (step.map) {
    doc.Map() = step.map->second;
    history.m_map = step.map->second;
  }
  if (step.scripts) {
    doc.Objects().Scripts() = step.scripts->second;
    history.m_scripts = step.scripts->second;
  }
  for (const EditHistory::Change& c : step.tiles) {
    doc.Tiles().WriteWords(c.oldPos, c.after);
    std::copy(c.after.begin(), c.after.end(), history.m_tiles.begin() + long(c.oldPos));
  }
}

bool EditJournal::CatchUp(MapDocument& doc, bool& objectsBehind) {
  if (!objectsBehind) return true;
  objectsBehind = false;
  EditHistory& history = doc.m_history;
  // The whole image replaced: the records of a map just restored have no keys anyone holds.
  const CObjSet::ImageEdit whole{0, doc.Objects().SectionLength(), history.m_image.size()};
  if (!doc.Objects().ReplaceImage(history.m_image, std::span(&whole, 1))) return false;
  doc.Objects().Layout(history.m_starts, history.m_counts);
  return true;
}

bool EditJournal::Apply(MapDocument& doc, Kind kind, std::span<const uint8_t> payload, bool& objectsBehind) {
  EditHistory& history = doc.m_history;
  if (kind == Kind::Done) {
    Step step = DecodeStep(payload);
    if (step.files) {
      // The elevations changed: the whole map is read anew, the objects caught up first.
      if (!CatchUp(doc, objectsBehind) || !Fits(doc, history, step, true) || !history.Apply(doc, step, true))
        return false;
      history.Push(std::move(step));
      return true;
    }
    if (!Fits(doc, history, step, true)) return false;
    ApplyDone(doc, step);
    objectsBehind = objectsBehind || !step.objects.empty();
    history.Push(std::move(step));
    return true;
  }
  // Undo and redo go through the history, which writes the document's objects.
  if (!CatchUp(doc, objectsBehind)) return false;
  // An undo or redo of a step the history holds: the same step, taken by the history.
  auto sameStep = [&](const Step& held) {
    std::vector<uint8_t> bytes;
    EncodeStep(held, bytes);
    return std::equal(bytes.begin(), bytes.end(), payload.begin(), payload.end());
  };
  if (kind == Kind::Undone && history.CanUndo())
    return sameStep(history.m_steps[history.m_position - 1]) && history.Undo(doc).has_value();
  if (kind == Kind::Redone && history.CanRedo())
    return sameStep(history.m_steps[history.m_position]) && history.Redo(doc).has_value();

  Step step = DecodeStep(payload);
  const bool forward = kind != Kind::Undone;
  if (!Fits(doc, history, step, forward) || !history.Apply(doc, step, forward)) return false;
  if (kind == Kind::Undone) {
    // A step done before the copy was made, undone after: it joins the
    // history in front, to be redone.
    history.m_bytes += step.bytes;
    history.m_steps.push_front(std::move(step));
  } else {
    // A step redone that the history did not hold follows the last one done.
    history.Push(std::move(step));
  }
  return true;
}

bool EditJournal::Keep(MapDocument& doc, Kept& kept, Kind kind, std::span<const uint8_t> payload) {
  // The done steps come first, none after an undone one.
  if (kind == Kind::KeptDone && !kept.undone.empty()) return false;
  Step step = DecodeStep(payload);
  EditHistory& history = doc.m_history;
  // The undone steps start from the copy: the done ones are walked forward again first.
  if (kind == Kind::KeptUndone) SettleDone(doc, kept);
  // Each done step walks the map one step further back from the copy, each
  // undone one a step further forward: so every step is checked against the
  // bytes it stands on.
  const bool forward = kind == Kind::KeptUndone;
  if (!Fits(doc, history, step, forward) || !history.Apply(doc, step, forward)) return false;
  (forward ? kept.undone : kept.done).push_back(std::move(step));
  return true;
}

void EditJournal::SettleDone(MapDocument& doc, Kept& kept) {
  EditHistory& history = doc.m_history;
  for (auto it = kept.done.rbegin(); it != kept.done.rend(); ++it) {
    history.Apply(doc, *it, true);
    history.m_bytes += it->bytes;
    history.m_steps.push_back(std::move(*it));
    ++history.m_position;
  }
  kept.done.clear();
}

void EditJournal::Settle(MapDocument& doc, Kept& kept) {
  SettleDone(doc, kept);
  EditHistory& history = doc.m_history;
  for (auto it = kept.undone.rbegin(); it != kept.undone.rend(); ++it) history.Apply(doc, *it, false);
  for (Step& step : kept.undone) {
    history.m_bytes += step.bytes;
    history.m_steps.push_back(std::move(step));
  }
  kept.undone.clear();
}

EditJournal::Replayed EditJournal::Restore(MapDocument& doc, std::span<const uint8_t> base,
                                           std::span<const uint8_t> journal) {
  Replayed out;
  // The copy is not the map as saved, whatever is undone.
  doc.m_history.m_saved.reset();
  doc.m_modified = true;
  doc.m_deleteSnapshotKept = false;
  if (journal.empty() || !doc.HasMap()) return out;

  const std::vector<uint8_t> header = Header(base);
  if (journal.size() < kHeaderSize || !std::equal(kMagic, kMagic + 4, journal.begin()) ||
      gamedata::ReadBE32(journal.data() + 4) != kFormat) {
    out.stopped = "not a journal of this editor's format";
    return out;
  }
  if (!std::equal(header.begin(), header.end(), journal.begin())) {
    out.stopped = "the journal was not written for this copy";
    return out;
  }
  size_t pos = kHeaderSize;
  // The map walks away from the copy while the kept history is read, and back after it.
  Kept kept;
  bool keeping = true;
  bool objectsBehind = false;
  while (pos < journal.size()) {
    const size_t left = journal.size() - pos;
    if (left < kRecordFrame) {
      out.stopped = "the journal ends inside a step";
      break;
    }
    const uint32_t length = gamedata::ReadBE32(journal.data() + pos + 1);
    if (length > left - kRecordFrame) {
      out.stopped = "the journal ends inside a step";
      break;
    }
    const std::span<const uint8_t> framed = journal.subspan(pos, 5 + size_t(length));
    if (Crc32(framed) != gamedata::ReadBE32(journal.data() + pos + 5 + length)) {
      out.stopped = "a step's checksum does not hold";
      break;
    }
    const uint8_t kind = journal[pos];
    if (kind < uint8_t(Kind::Done) || kind > uint8_t(Kind::KeptUndone)) {
      out.stopped = "a step of unknown kind";
      break;
    }
    const bool keptKind = kind >= uint8_t(Kind::KeptDone);
    if (keptKind && !keeping) {
      out.stopped = "the history the copy holds follows the steps taken after it";
      break;
    }
    bool applied = false;
    try {
      if (keptKind) {
        applied = Keep(doc, kept, Kind(kind), framed.subspan(5));
      } else {
        if (keeping) Settle(doc, kept);
        keeping = false;
        applied = Apply(doc, Kind(kind), framed.subspan(5), objectsBehind);
      }
    } catch (const std::exception& e) {
      out.stopped = std::string("a step cannot be read: ") + e.what();
      break;
    }
    if (!applied) {
      out.stopped = "a step does not fit the map";
      break;
    }
    pos += kRecordFrame + length;
    ++out.steps;
  }
  if (keeping) Settle(doc, kept);
  if (!CatchUp(doc, objectsBehind)) {
    // Steps whose checksums held gave objects that cannot be walked: the copy alone is safe.
    doc.LoadBytes(base, "copy");
    doc.m_history.m_saved.reset();
    doc.m_modified = true;
    return {0, 0, "the steps give objects that cannot be read"};
  }
  out.used = pos;
  doc.m_modified = true;
  return out;
}

}  // namespace zorvil::mapdoc
