// The clip's clipboard bytes and the text put beside them.
#include <cstdio>

#include "editing/Clipboard.h"
#include "gamedata/Bytes.h"
#include "gamedata/MapTypes.h"
#include "mapdoc/ObjSet.h"

namespace zorvil::editing {

namespace {

// Turns a clip into the byte layout put on the clipboard, reads it back, and renders the same clip
// as readable text. The writer appends field by field to one growing vector, and the reader takes
// the fields in exactly that order, so a change to one side needs the same change in the other and
// a new format version. Reading checks lengths and counts as it goes and turns a format error into
// an empty result. The small word, name and hex helpers also serve the refusal messages and field
// reads of the drop code.
constexpr uint8_t kMagic[4] = {'Z', 'V', 'C', 'L'};
// Records of every layout are between 88 and 128 bytes; a clip names nothing longer.
constexpr uint32_t kMaxRecordLength = 1024;

using mapdoc::kProtoField;

// Grows the vector first and then writes in place. The position is kept as an index because the
// resize may move the storage.
void Put32(std::vector<uint8_t>& out, uint32_t value) {
  const size_t at = out.size();
  out.resize(at + 4);
  gamedata::WriteBE32(out.data() + at, value);
}
void PutRecord(std::vector<uint8_t>& out, const std::vector<uint8_t>& record) {
  Put32(out, uint32_t(record.size()));
  out.insert(out.end(), record.begin(), record.end());
}
// Reads a length and then that many bytes, refusing a length outside kCommonSize to
// kMaxRecordLength before taking anything. The result is a copy, so a decoded clip does not depend
// on the input buffer staying alive.
std::vector<uint8_t> TakeRecord(gamedata::BeReader& r, const char* what) {
  const uint32_t length = r.U32("record length");
  if (length < mapdoc::CObjSet::kCommonSize || length > kMaxRecordLength)
    throw gamedata::FormatError(std::string("record length ") + std::to_string(length) + " of " + what, r.Offset());
  const std::span<const uint8_t> bytes = r.Bytes(length, what);
  return {bytes.begin(), bytes.end()};
}

}  // namespace

// A record too short for the whole word gives 0, which a caller cannot tell from a stored 0. For
// example, offset 68 needs at least 72 bytes.
uint32_t ClipWord(const std::vector<uint8_t>& record, size_t offset) {
  return record.size() >= offset + 4 ? gamedata::ReadBE32(record.data() + offset) : 0;
}

// Every version other than kMapVersion1 gets the second name, the same two-way split PasteRefusal
// uses.
std::string ClipGameName(uint32_t mapVersion) {
  return mapVersion == gamedata::kMapVersion1 ? "Cindral 1" : "Cindral 2";
}

std::string ClipHex(uint32_t value) {
  // Ten characters and the terminator need 11 bytes, so eight digits always fit.
  char text[12];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

// ---- Clipboard bytes and text ------------------------------------------------------

std::vector<uint8_t> EncodeClip(const MapClip& clip) {
  std::vector<uint8_t> out(std::begin(kMagic), std::end(kMagic));
  Put32(out, kClipFormatVersion);
  Put32(out, clip.mapVersion);
  Put32(out, uint32_t(clip.kind));
  // Negative values keep their bit pattern through the cast: -1 goes out as FF FF FF FF and I32
  // reads it back as -1.
  Put32(out, uint32_t(clip.anchor.x));
  Put32(out, uint32_t(clip.anchor.y));
  if (clip.kind == ClipKind::Objects) {
    Put32(out, uint32_t(clip.objects.size()));
    for (const ClipObject& object : clip.objects) {
      Put32(out, uint32_t(object.dx));
      Put32(out, uint32_t(object.dy));
      PutRecord(out, object.record);
      Put32(out, uint32_t(object.entries.size()));
      for (const ClipEntry& entry : object.entries) {
        Put32(out, entry.amount);
        PutRecord(out, entry.record);
      }
    }
  } else {
    Put32(out, uint32_t(clip.width));
    Put32(out, uint32_t(clip.height));
    for (const uint16_t tile : clip.tiles) {
      // High byte first, to match U16 on reading: tile 0x0123 becomes 01 23.
      out.push_back(uint8_t(tile >> 8));
      out.push_back(uint8_t(tile));
    }
  }
  return out;
}

// Either the whole input is one clip or the result is nullopt; no partly filled clip gets out.
// Only FormatError is caught, so other exceptions, such as a failed allocation, reach the caller.
std::optional<MapClip> DecodeClip(std::span<const uint8_t> bytes, std::string* error) {
  try {
    gamedata::BeReader r{bytes};
    const std::span<const uint8_t> magic = r.Bytes(4, "the clip's mark");
    if (!std::equal(magic.begin(), magic.end(), std::begin(kMagic))) throw gamedata::FormatError("not a map clip", 0);
    const uint32_t format = r.U32("format version");
    if (format != kClipFormatVersion)
      throw gamedata::FormatError("clip format version " + std::to_string(format) + " is not known", 4);
    MapClip clip;
    clip.mapVersion = r.U32("map version");
    const uint32_t kind = r.U32("kind");
    // Checked before the cast so that kind holds a declared enumerator. Roof must stay the highest
    // value for this test to hold; 12 is the byte offset of the kind, after three four-byte
    // fields.
    if (kind > uint32_t(ClipKind::Roof)) throw gamedata::FormatError("clip kind " + std::to_string(kind), 12);
    clip.kind = ClipKind(kind);
    clip.anchor.x = r.I32("anchor column");
    clip.anchor.y = r.I32("anchor row");
    if (clip.kind == ClipKind::Objects) {
      const uint32_t count = r.U32("object count");
      // Every object takes at least its offsets, a record and an entry count.
      r.RequireItems(count, 16 + mapdoc::CObjSet::kCommonSize, "objects");
      clip.objects.resize(count);
      for (ClipObject& object : clip.objects) {
        object.dx = r.I32("column offset");
        object.dy = r.I32("row offset");
        object.record = TakeRecord(r, "an object's record");
        const uint32_t entries = r.U32("entry count");
        // An entry takes at least its amount and record length, 8 bytes, plus the shortest record.
        // Checking this before the resize keeps a damaged count from asking for a huge allocation.
        r.RequireItems(entries, 8 + mapdoc::CObjSet::kCommonSize, "inventory entries");
        object.entries.resize(entries);
        for (ClipEntry& entry : object.entries) {
          entry.amount = r.U32("amount");
          entry.record = TakeRecord(r, "an inventory entry's record");
        }
      }
    } else {
      const uint32_t width = r.U32("width");
      const uint32_t height = r.U32("height");
      // Bounding both sides here keeps the int casts and the product below small.
      if (width == 0 || height == 0 || width > uint32_t(gamedata::kTileColumns) ||
          height > uint32_t(gamedata::kTileRowsPerElevation))
        throw gamedata::FormatError("tile rectangle " + std::to_string(width) + " x " + std::to_string(height),
                                    r.Offset());
      clip.width = int(width);
      clip.height = int(height);
      r.RequireItems(uint64_t(width) * height, 2, "tile numbers");
      clip.tiles.resize(size_t(width) * height);
      for (uint16_t& tile : clip.tiles) tile = r.U16("tile number");
    }
    // Leftover bytes mean the counts and the data disagree, so the clip is refused.
    if (!r.AtEnd()) throw gamedata::FormatError("bytes after the clip", r.Offset());
    return clip;
  } catch (const gamedata::FormatError& e) {
    if (error != nullptr) *error = e.what();
    return std::nullopt;
  }
}

std::string ClipText(const MapClip& clip) {
  const std::string from = " from a " + ClipGameName(clip.mapVersion) + " map\n";
  std::string text;
  if (clip.kind == ClipKind::Objects) {
    text = "Zorvil map clip: " + std::to_string(clip.objects.size()) + " object(s)" + from;
    for (const ClipObject& object : clip.objects) {
      text += "(" + std::to_string(object.dx) + ", " + std::to_string(object.dy) + "), prototype " +
              ClipHex(ClipWord(object.record, kProtoField)) + ", direction " +
              std::to_string(ClipWord(object.record, mapdoc::kDirectionField)) + "\n";
      for (const ClipEntry& entry : object.entries)
        text +=
            "  " + std::to_string(entry.amount) + " x prototype " + ClipHex(ClipWord(entry.record, kProtoField)) + "\n";
    }
    return text;
  }
  text = "Zorvil map clip: " + std::string(clip.kind == ClipKind::Floor ? "floor" : "roof") + " tiles " +
         std::to_string(clip.width) + " x " + std::to_string(clip.height) + from;
  for (int y = 0; y < clip.height; ++y) {
    for (int x = 0; x < clip.width; ++x) {
      if (x > 0) text += ' ';
      // Needs width x height tiles, as DecodeClip and CopyTiles provide. In a clip 3 wide, column
      // 2 of row 1 is element 1 * 3 + 2 = 5.
      text += std::to_string(clip.tiles[size_t(y * clip.width + x)]);
    }
    text += '\n';
  }
  return text;
}

// ---- Copying -------------------------------------------------------------------------

}  // namespace zorvil::editing
