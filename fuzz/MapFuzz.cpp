// The map document. The input is a small edit program followed by a map file:
//   byte 0       bit 0: the tile layers are left out of the file and filled in
//                here (so that mutations land on the header, the scripts and
//                the objects rather than on 40,000 bytes of tiles per elevation)
//   bytes 1-31   the edit program: each edit takes an operation byte and its
//                arguments from it, until it runs out
//   the rest     the map file
// A map that loads is written back (Snapshot), and the snapshot must load and
// walk the same way: the same records at the same positions with the same
// keys in every elevation, and its own snapshot must be the same bytes. Then
// the edits run, and after each the section must still walk record by record
// and its snapshot must load and walk the same way.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "MapFuzzPrototypes.h"
#include "mapdoc/MapDocument.h"

using namespace zorvil;
using mapdoc::CObjSet;
using mapdoc::MapDocument;
using mapdoc::RecordPos;

namespace {

constexpr size_t kProgramSize = 31;
constexpr int kMostEdits = 8;
constexpr size_t kTileBytesPerElevation = 10000 * 4;

struct Visit {
  RecordPos pos;
  uint32_t objectNumber;
  uint32_t inventoryLeft;
  bool entry;
  uint32_t key;
  friend bool operator==(const Visit&, const Visit&) = default;
};

// Every elevation walked with the cursor, each record checked against its view.
std::vector<std::vector<Visit>> Walk(CObjSet& objects) {
  std::vector<std::vector<Visit>> walks(static_cast<size_t>(CObjSet::kMaxElevations));
  size_t records = 0;
  size_t entries = 0;
  for (int e = 0; e < CObjSet::kMaxElevations; ++e) {
    uint32_t number = 0;
    uint32_t left = 0;
    for (auto pos = objects.First(e, number); pos; pos = objects.Next(number, left, e)) {
      const std::optional<mapdoc::RecordView> view = objects.View(*pos);
      if (!view) fuzz::Fail("the walk reaches a record the last complete walk did not find");
      if (view->Pos() + view->Length() > objects.Image().size()) fuzz::Fail("a record runs past the section");
      if (view->IsInventoryEntry() != objects.IsInventoryEntry()) fuzz::Fail("an entry's kind");
      if (walks[size_t(e)].size() > objects.Image().size()) fuzz::Fail("the walk does not end");
      // The cursor's reads, the key and the inventory agree with the view.
      const uint32_t amountWord = objects.IsInventoryEntry() ? 4 : 0;
      if (objects.CurrentLength() != view->Length() + amountWord) fuzz::Fail("the cursor's record length");
      if (objects.RecordKind() != objects.RecordKind(*pos)) fuzz::Fail("a record kind");
      (void)mapdoc::CObjSet::RecordKindCaption(objects.RecordKind());
      if (objects.GetHex().column != view->GetHex().column || objects.GetFrmId().type != view->GetFrmId().type) {
        fuzz::Fail("the cursor and the view read different words");
      }
      (void)objects.GetAmount();
      const std::optional<mapdoc::RecordView> found = objects.Find(view->Key());
      if (!found || found->Pos() != *pos || objects.KeyOf(*pos) != view->Key()) fuzz::Fail("a record's key");
      for (const mapdoc::RecordView& held : objects.Entries(*pos)) {
        if (!held.IsInventoryEntry() || held.Pos() <= *pos) fuzz::Fail("an inventory entry before its owner");
      }
      entries += objects.IsInventoryEntry();
      walks[size_t(e)].push_back({*pos, number, left, objects.IsInventoryEntry(), view->Key().id});
      ++records;
    }
  }
  size_t listed = 0;
  objects.ForEachRecord([&](const mapdoc::RecordView&) { ++listed; });
  if (listed != records) fuzz::Fail("the cursor walk and the record list disagree");
  if (entries != objects.InventoryEntryCount()) fuzz::Fail("the inventory entry count");
  return walks;
}

std::vector<std::vector<Visit>> WithoutKeys(std::vector<std::vector<Visit>> walks) {
  for (auto& walk : walks) {
    for (Visit& v : walk) v.key = 0;
  }
  return walks;
}

// Loads the snapshot into a fresh document; it must walk as `walks`. Unedited
// (`fresh`), the keys must agree too, and the reloaded map must be written
// back as the same bytes.
void CheckReload(const MapDocument& doc, const std::vector<std::vector<Visit>>& walks, bool fresh) {
  const std::vector<uint8_t> snapshot = doc.Snapshot();
  MapDocument again(fuzz::FuzzPrototypes());
  if (const std::optional<std::string> error = again.LoadBytes(snapshot, "snapshot")) {
    fuzz::Fail("a snapshot does not load: " + *error);
  }
  const auto reloaded = Walk(again.Objects());
  if (fresh ? reloaded != walks : WithoutKeys(reloaded) != WithoutKeys(walks)) {
    fuzz::Fail("a snapshot walks differently");
  }
  if (again.Objects().Total() != doc.Objects().Total()) fuzz::Fail("a snapshot's total");
  // Attached scripts reach the file; detached ones are dropped from it.
  for (int kind = 0; kind < mapdoc::CScriptBuf::kKinds; ++kind) {
    if (again.Objects().Scripts().LiveCount(kind) != doc.Objects().Scripts().LiveCount(kind)) {
      fuzz::Fail("a snapshot's scripts of kind " + std::to_string(kind));
    }
  }
  if (fresh && again.Snapshot() != snapshot) fuzz::Fail("a reloaded snapshot is written back differently");
}

// The map with tile layers of floor and roof 1 put in after the variables,
// or the bytes unchanged when the header does not say where they go.
std::vector<uint8_t> WithTiles(std::span<const uint8_t> map) {
  std::vector<uint8_t> bytes(map.begin(), map.end());
  if (map.size() < mapdoc::CMap::kHeaderSize) return bytes;
  const int elevations = gamedata::ElevationSet::FromFlags(gamedata::ReadBE32(map.data() + 0x28)).Count();
  const uint64_t variables =
      4 * (uint64_t{gamedata::ReadBE32(map.data() + 0x20)} + gamedata::ReadBE32(map.data() + 0x30));
  const uint64_t at = mapdoc::CMap::kHeaderSize + variables;
  if (elevations == 0 || at > map.size()) return bytes;
  std::vector<uint8_t> tiles(size_t(elevations) * kTileBytesPerElevation);
  for (size_t i = 0; i < tiles.size(); i += 4) gamedata::WriteBE32(tiles.data() + i, 0x00010001);
  bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), tiles.begin(), tiles.end());
  return bytes;
}

// A record of the last complete walk picked by the program, top-level or entry as asked; none when there is none.
std::optional<RecordPos> PickRecord(const CObjSet& objects, uint8_t pick, int wantEntry) {
  std::vector<RecordPos> candidates;
  objects.ForEachRecord([&](const mapdoc::RecordView& view) {
    if (wantEntry < 0 || view.IsInventoryEntry() == (wantEntry == 1)) candidates.push_back(view.Pos());
  });
  if (candidates.empty()) return std::nullopt;
  return candidates[pick % candidates.size()];
}

// Words the properties window writes directly; the words that decide how the
// section is walked (prototype, inventory count) and the selection byte are
// written only through their own operations.
constexpr size_t kPlainFields[] = {0x04, 0x08, 0x0C, 0x10, 0x14, 0x18, 0x1C, 0x20, 0x24, 0x28,
                                   0x30, 0x34, 0x38, 0x40, 0x44, 0x4C, 0x50, 0x54, 0x58, 0x5C};

// Runs one edit; false when it changed nothing (it refused).
bool RunEdit(MapDocument& doc, fuzz::InputBytes& program) {
  CObjSet& objects = doc.Objects();
  const uint8_t op = program.U8() % 8;
  switch (op) {
    case 0: {  // AddObject
      const int32_t column = static_cast<int32_t>(program.U8() % 202) - 1;
      const int32_t row = static_cast<int32_t>(program.U8() % 202) - 1;
      const int elevation = program.U8() % 4;
      const uint32_t type = program.U8() % 7;
      const uint32_t number = program.U16();
      const uint32_t direction = program.U8() % 7;
      return objects.AddObject(column, row, elevation, type, number, direction);
    }
    case 1: {  // select a few top-level records, then DeleteSelected
      const uint8_t first = program.U8();
      const uint8_t count = program.U8() % 4;
      for (uint8_t i = 0; i < count; ++i) {
        if (const auto pos = PickRecord(objects, static_cast<uint8_t>(first + i * 7), 0)) objects.Select(*pos);
      }
      return objects.DeleteSelected();
    }
    case 2: {  // AddToInventory, to any record (not only containers)
      const uint8_t pick = program.U8();
      const int elevation = program.U8() % 4;
      const uint32_t type = program.U8() % 7;
      const uint32_t number = program.U16();
      const auto pos = PickRecord(objects, pick, -1);
      return pos && objects.AddToInventory(*pos, elevation, type, number);
    }
    case 3: {  // RemoveInventoryEntry, given an entry or any record
      const uint8_t pick = program.U8();
      const auto pos = PickRecord(objects, pick, pick & 1 ? 1 : -1);
      return pos && objects.RemoveInventoryEntry(*pos);
    }
    case 4: {  // AttachScript
      const uint8_t pick = program.U8();
      const uint8_t index = program.U8();
      const auto pos = PickRecord(objects, pick, -1);
      return pos && objects.AttachScript(*pos, index == 0xFF ? 0xFFFFFFFF : index);
    }
    case 5: {  // WriteField on a word that does not decide the walk
      const uint8_t pick = program.U8();
      const size_t offset = kPlainFields[program.U8() % std::size(kPlainFields)];
      const uint32_t value = program.U32();
      const auto pos = PickRecord(objects, pick, -1);
      if (pos) objects.WriteField(*pos, offset, value);
      return pos.has_value();
    }
    case 6: {  // WriteFieldChecked, mostly on the words that decide the walk
      const uint8_t pick = program.U8();
      const uint8_t where = program.U8();
      const size_t offset = where < 96 ? 0x2C : where < 192 ? 0x48 : (where & 0x3F) * 4u;
      const uint32_t value = program.U32();
      const auto pos = PickRecord(objects, pick, -1);
      return pos && objects.WriteFieldChecked(*pos, offset, value);
    }
    default: {  // position, direction and amount edits
      const uint8_t pick = program.U8();
      const uint8_t value = program.U8();
      const auto pos = PickRecord(objects, pick, -1);
      if (pos) {
        objects.SetHex(*pos, value % 200, value / 2);
        objects.SetDirection(*pos, value % 6);
        objects.SetAmount(*pos, value);
      }
      return pos.has_value();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1 + kProgramSize) return 0;
  const bool addTiles = data[0] & 1;
  fuzz::InputBytes program(data + 1, kProgramSize);
  const std::span<const uint8_t> file(data + 1 + kProgramSize, size - 1 - kProgramSize);
  const std::vector<uint8_t> map = addTiles ? WithTiles(file) : std::vector<uint8_t>(file.begin(), file.end());

  MapDocument doc(fuzz::FuzzPrototypes());
  if (doc.LoadBytes(map, "fuzz.map")) return 0;
  auto walks = Walk(doc.Objects());
  CheckReload(doc, walks, true);

  // A refused edit changes nothing; the map is checked after those that went through.
  for (int i = 0; i < kMostEdits && !program.Empty(); ++i) {
    if (!RunEdit(doc, program)) continue;
    walks = Walk(doc.Objects());
    CheckReload(doc, walks, false);
  }
  return 0;
}
