#include "sprites/FrmSet.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unordered_set>

#include "gamedata/ListFiles.h"
#include "gamedata/Log.h"
#include "gamedata/Utilites.h"
#include "mapdoc/ObjSet.h"

namespace zorvil::sprites {

namespace {

constexpr const char* kCaption = "Zorvil";
constexpr const char* kBadStringText = "Bad string in critters.lst\nObject will be ignored";
constexpr const char* kBadPidText = "Bad FRM PID\nObject will be ignored";
constexpr const char* kBadSuffixText = "Bad suffix\nObject will be ignored";

// Parts of a critter art identifier.
uint32_t CritterListIndex(uint32_t frmId) { return frmId & 0xFFF; }
uint32_t WeaponCode(uint32_t frmId) { return (frmId >> 12) & 0xF; }
uint32_t AnimationCode(uint32_t frmId) { return (frmId >> 16) & 0xFF; }
uint32_t DirectionCode(uint32_t frmId) { return (frmId >> 28) & 0x7; }

// Index of the suffix cache: every weapon, animation and direction code.
size_t SuffixKey(uint32_t frmId) {
  return (size_t{WeaponCode(frmId)} * 256 + AnimationCode(frmId)) * 8 + DirectionCode(frmId);
}
constexpr size_t kSuffixKeys = 16 * 256 * 8;
constexpr int16_t kSuffixUnknown = -2;
constexpr int16_t kNoAnimation = -1;

// The animation file suffix: two letters, ".fr" and 'm' for the all-directions
// file or the digit of one direction (direction codes 1 to 6 give 0 to 5).
std::string SuffixText(const std::array<char, 2>& letters, uint32_t directionCode) {
  std::string suffix{letters[0], letters[1], '.', 'f', 'r'};
  suffix += directionCode == 0 ? 'm' : static_cast<char>('0' + directionCode - 1);
  return suffix;
}

std::string Hex8(uint32_t value) {
  char text[11];
  std::snprintf(text, sizeof text, "0x%08X", value);
  return text;
}

bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

}  // namespace

namespace {

// Art generations are counted across all sprite caches, so that a cache made
// anew never repeats a number an earlier one gave.
uint64_t NextArtGeneration() {
  static std::atomic<uint64_t> next{0};
  return ++next;
}

}  // namespace

CFrmSet::CFrmSet(gamedata::CUtilites& utilites, const gamedata::CLog& log, const gamedata::CListFiles& lists,
                 const ColourTable& colours, std::filesystem::path markerFolder)
    : m_utilites(utilites), m_log(log), m_lists(lists), m_colours(colours),
      m_markerColours(MarkerColourTable(colours)),
      m_markerFolder(std::move(markerFolder)) {
  try {
    for (uint32_t type = 0; type < kTypeCount; ++type) {
      size_t slotCount = m_lists.ArtLists[type].size() + 1;
      if (type == kCritters) slotCount *= kCritterSlotsPerEntry;
      // The marker slots exist whatever the intrface list holds.
      if (type == kIntrface) slotCount = std::max(slotCount, kMarkerSlotCount);
      m_frames[type].resize(slotCount);
    }
    m_aliases.resize(m_lists.ArtLists[kCritters].size());
    m_suffixPositions.assign(kSuffixKeys, kSuffixUnknown);
    m_placeholder.Load(PlaceholderFrm(), m_markerColours);
    m_artGeneration = NextArtGeneration();
    m_failed = false;
  } catch (const std::bad_alloc&) {
    // Leaves the failed flag set; the start-up sequence reports it.
  }
}

CFrmSet::~CFrmSet() { StopMapArt(); }

size_t CFrmSet::SlotCount(uint32_t type) const { return type < kTypeCount ? m_frames[type].size() : 0; }

const CFrame& CFrmSet::Frame(uint32_t type, size_t slot) const {
  if (type >= kTypeCount || slot >= m_frames[type].size() || !m_frames[type][slot]) return m_empty;
  return *m_frames[type][slot];
}

bool CFrmSet::InUse(uint32_t type, size_t slot) const { return Frame(type, slot).InUse(); }

void CFrmSet::ResetUsage() {
  StopMapArt();
  for (uint32_t type = 0; type < kIntrface; ++type) {
    for (const std::unique_ptr<CFrame>& frame : m_frames[type]) {
      if (frame) frame->SetInUse(false);
    }
    m_usedCount[type] = 0;
  }
}

CFrame* CFrmSet::MarkSlot(uint32_t type, size_t slot, bool countAsUse, bool beingRead) {
  if (type >= kTypeCount || slot >= m_frames[type].size()) return nullptr;
  std::unique_ptr<CFrame>& entry = m_frames[type][slot];
  if (!entry) entry = std::make_unique<CFrame>();
  CFrame& frame = *entry;
  if (!frame.InUse()) {
    if (countAsUse) ++m_usedCount[type];
    frame.SetInUse(countAsUse);
  }
  return beingRead || frame.Loaded() ? nullptr : &frame;
}

std::filesystem::path CFrmSet::FallbackFolder(const std::string& path) const {
  // The editor's own sprites are named by bare file name; only those may come from the marker folder.
  return path.find_first_of("\\/") == std::string::npos ? m_markerFolder : std::filesystem::path{};
}

void CFrmSet::LoadInto(CFrame& frame, const std::string& path) {
  m_artGeneration = NextArtGeneration();
  // Those from the marker folder are drawn in the game palette's colours nearest to the ones they stand for.
  frame.LoadGameFile(m_utilites, path, m_colours, m_log, FallbackFolder(path), &m_markerColours);
}

void CFrmSet::LoadSprite(const std::string& path, uint32_t type, size_t slot, bool countAsUse) {
  StopMapArt();
  if (CFrame* frame = MarkSlot(type, slot, countAsUse)) LoadInto(*frame, path);
}

void CFrmSet::LoadTileSprite(uint16_t n) {
  StopMapArt();
  const std::vector<std::string>& tiles = m_lists.ArtLists[kTiles];
  if (n >= tiles.size()) return;
  if (CFrame* frame = MarkSlot(kTiles, n, true)) LoadInto(*frame, m_utilites.ArtPath(kTiles, tiles[n]));
}

mapdoc::CTileSet::SpriteLoader CFrmSet::TileSpriteLoader() {
  return [this](uint16_t n) { LoadTileSprite(n); };
}

// A map's art as it is read: the files to read, each into its frame, and the
// log's lines in the order of the walk over the map. The walk adds to it
// while a helper thread may already read what was added: the two readers
// take files in turn, each through a lookup of its own; a read touches only
// its frame and the colour tables.
class CFrmSet::ArtReading {
 public:
  // A file to read into its frame (with the folder to look in for a bare
  // marker name), or with no frame a log line alone.
  struct Read {
    CFrame* frame = nullptr;
    std::string path;
    std::filesystem::path fallbackFolder;
    std::string logLine;
  };

  // Sprites are drawn in `colours`, those from the marker folder in `fallbackColours`.
  ArtReading(const mapdoc::CTileSet& tiles, const ColourTable& colours, const ColourTable& fallbackColours)
      : m_tiles(&tiles), m_colours(colours), m_fallbackColours(fallbackColours) {}
  ~ArtReading() { Stop(); }
  ArtReading(const ArtReading&) = delete;
  ArtReading& operator=(const ArtReading&) = delete;

  bool For(const mapdoc::CTileSet& tiles) const { return m_tiles == &tiles; }
  // Whether the slot's sprite is queued here (then only the helper may look at it until Finish).
  bool Queued(uint32_t type, size_t slot) const { return m_queued.contains(Key(type, slot)); }
  // Whether any file was to be read (once finished).
  bool ReadAny() const { return !m_files.empty(); }
  int steps = 0;  // progress steps of the walk so far

  // The file to read into the sprite of a slot (each slot once).
  void Queue(uint32_t type, size_t slot, CFrame& frame, std::string path, std::filesystem::path fallbackFolder) {
    m_queued.insert(Key(type, slot));
    Add({&frame, std::move(path), std::move(fallbackFolder), {}});
  }
  // A log line in its place among the files' lines.
  void Note(std::string line) { Add({nullptr, {}, {}, std::move(line)}); }

 private:
  void Add(Read read) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_reads.push_back(std::move(read));
      if (m_reads.back().frame != nullptr) m_files.push_back(&m_reads.back());
    }
    m_more.notify_one();
  }

 public:
  // A helper thread reads through `side` whatever is added, until Finish.
  void StartHelper(gamedata::CUtilites& side) {
    try {
      m_helper = std::thread([this, &side] {
        try {
          gamedata::CUtilites::LookupBatch batch(side);
          size_t taken = 0;
          while (Read* read = Take(true, taken)) ReadFile(*read, side);
        } catch (...) {
          m_helperFailed = std::current_exception();
        }
      });
    } catch (const std::system_error&) {
      // No thread to be had: Finish reads them all.
    }
  }

  // Files not yet taken are left unread; gives the log lines of those read.
  std::vector<std::string> Stop() {
    Close(true);
    if (m_helper.joinable()) m_helper.join();
    std::vector<std::string> lines;
    for (const Read* read : m_files) {
      if (!read->logLine.empty()) lines.push_back(read->logLine);
    }
    return lines;
  }

  // Nothing more is added: this thread reads what is left through `files`,
  // telling `progress` (files read, files), and waits for the helper. The
  // log's lines in order.
  const std::deque<Read>& Finish(gamedata::CUtilites& files, const std::function<void(size_t, size_t)>& progress) {
    Close(false);
    const size_t total = m_files.size();
    try {
      size_t taken = 0;
      while (Read* read = Take(false, taken)) {
        ReadFile(*read, files);
        progress(taken, total);
      }
    } catch (...) {
      if (m_helper.joinable()) m_helper.join();
      throw;
    }
    if (m_helper.joinable()) m_helper.join();
    if (m_helperFailed) std::rethrow_exception(m_helperFailed);
    progress(total, total);
    return m_reads;
  }

 private:
  // Nothing more is added (and, with `dropRest`, nothing more is taken): the helper stops waiting.
  void Close(bool dropRest) {
    {
      const std::lock_guard<std::mutex> lock(m_mutex);
      m_closed = true;
      if (dropRest) m_next = m_files.size();
    }
    m_more.notify_all();
  }

  // The next file to read and, in `taken`, how many are taken with it; with
  // `wait`, waits for one while more may be added.
  Read* Take(bool wait, size_t& taken) {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (wait) m_more.wait(lock, [this] { return m_next < m_files.size() || m_closed; });
    if (m_next == m_files.size()) return nullptr;
    taken = m_next + 1;
    return m_files[m_next++];
  }

  void ReadFile(Read& read, gamedata::CUtilites& files) const {
    read.frame->ReadGameFile(files, read.path, m_colours, read.logLine, read.fallbackFolder, &m_fallbackColours);
  }

  static uint64_t Key(uint32_t type, size_t slot) { return (uint64_t{type} << 56) | slot; }

  const mapdoc::CTileSet* m_tiles;
  const ColourTable& m_colours;
  const ColourTable& m_fallbackColours;
  std::unordered_set<uint64_t> m_queued;  // this thread's alone
  // Elements of a deque stay in place as it grows: the helper holds them while the walk adds.
  std::deque<Read> m_reads;
  std::deque<Read*> m_files;
  size_t m_next = 0;
  bool m_closed = false;
  std::mutex m_mutex;
  std::condition_variable m_more;
  std::thread m_helper;
  std::exception_ptr m_helperFailed;
};

void CFrmSet::StopMapArt() {
  if (!m_reading) return;
  // What was read before the stop is logged; the warnings come again with the next map's art.
  for (const std::string& line : m_reading->Stop()) m_log.Write(line);
  m_reading.reset();
}

void CFrmSet::StartMapArt(const mapdoc::CTileSet& tiles) {
  StopMapArt();
  m_reading = std::make_unique<ArtReading>(tiles, m_colours, m_markerColours);
  ArtReading& reading = *m_reading;
  // A sprite is read once per map: a map may use a missing tile thousands of times.
  const auto queue = [&](uint32_t type, size_t slot, const std::string& path) {
    if (CFrame* frame = MarkSlot(type, slot, true)) reading.Queue(type, slot, *frame, path, FallbackFolder(path));
  };
  for (const MarkerFile& marker : kMarkerFiles) queue(kIntrface, size_t(marker.slot), marker.file);
  if (std::thread::hardware_concurrency() > 1) {
    if (!m_sideFiles || !m_sideFiles->SameFolders(m_utilites)) m_sideFiles = m_utilites.SideLookup();
    reading.StartHelper(*m_sideFiles);
  }

  // Every floor and roof tile of every present elevation. Rows are absolute (elevation x 100 + y).
  const std::vector<std::string>& tileList = m_lists.ArtLists[kTiles];
  const size_t entries = tileList.size();
  const auto warnTile = [&](const char* layer, uint16_t n, int x, int r) {
    reading.Note(std::string("WARNING: ") + layer + " tile ID " + std::to_string(n) + " at x=" + std::to_string(x) +
                 ", y=" + std::to_string(r) + " exceeds number of tiles (" + std::to_string(entries) + ")");
  };
  // Each tile number is queued at its first use; the rest change nothing.
  std::vector<bool> tileDone(entries);
  const auto loadTile = [&](uint16_t n) {
    if (tileDone[n]) return;
    tileDone[n] = true;
    queue(kTiles, n, m_utilites.ArtPath(kTiles, tileList[n]));
  };
  for (int r = 0; r < tiles.RowCount(); ++r) {
    if (!tiles.HasElevation(r / gamedata::kTileRowsPerElevation)) continue;
    for (int x = 0; x < gamedata::kTileColumns; ++x) {
      const uint16_t floor = tiles.GetFloor(x, r);
      if (floor < entries) {
        loadTile(floor);
      } else {
        warnTile("Floor", floor, x, r);
      }
      const uint16_t roof = tiles.GetRoof(x, r);
      if (roof >= entries) {
        warnTile("Roof", roof, x, r);
        continue;
      }
      loadTile(roof);
      ++reading.steps;
    }
  }
}

void CFrmSet::LoadMapArt(const mapdoc::CTileSet& tiles, mapdoc::CObjSet& objects, const ProgressCallback& progress) {
  if (progress) progress(0);
  if (!m_reading || !m_reading->For(tiles)) StartMapArt(tiles);
  ArtReading& reading = *m_reading;

  // Every object of every present elevation, inventory entries included. Each
  // sprite is queued once; one queued already (an object may name a tile's
  // sprite) is only marked, its frame left alone while it may be read.
  const auto queue = [&](uint32_t type, size_t slot, const auto& path) {
    const bool queued = reading.Queued(type, slot);
    if (CFrame* frame = MarkSlot(type, slot, true, queued)) reading.Queue(type, slot, *frame, path(), {});
  };
  for (int e = 0; e < mapdoc::CObjSet::kMaxElevations; ++e) {
    if (!objects.HasElevation(e)) continue;
    uint32_t number = 0;
    uint32_t inventoryLeft = 0;
    for (auto record = objects.First(e, number); record; record = objects.Next(number, inventoryLeft, e)) {
      ++reading.steps;
      const uint32_t frmId = objects.RawFrmId();
      const uint32_t type = gamedata::ArtType(frmId);
      const size_t index = type == kCritters ? CritterListIndex(frmId) : (frmId & 0xFFFF);
      if (type > kIntrface || type == kIntrface || index >= m_lists.ArtLists[type].size()) {
        reading.Note("WARNING: FRM ID " + Hex8(frmId) + " of object " + std::to_string(number) + " at elevation " +
                     std::to_string(e) + " is not in the art lists");
        continue;
      }
      const std::string& entry = m_lists.ArtLists[type][index];
      if (type != kCritters) {
        // The path is made only for a sprite that still needs loading.
        queue(type, index, [&] { return m_utilites.ArtPath(type, entry); });
      } else {
        std::string path = m_utilites.ArtPath(type, entry);
        size_t slot = index;
        if (CritterArtPath(path, frmId, slot)) queue(type, slot, [&] { return std::move(path); });
      }
    }
  }

  const int steps = reading.steps;
  for (const ArtReading::Read& read : reading.Finish(m_utilites, [&](size_t done, size_t total) {
         if (progress) progress(total == 0 ? steps : static_cast<int>(int64_t{steps} * int64_t(done) / int64_t(total)));
       })) {
    m_log.Write(read.logLine);
  }
  if (reading.ReadAny()) m_artGeneration = NextArtGeneration();
  m_reading.reset();
}

bool CFrmSet::LoadObjectArt(uint32_t frmId) {
  StopMapArt();
  const uint32_t type = gamedata::ArtType(frmId);
  if (type >= kIntrface) return false;
  const size_t index = type == kCritters ? CritterListIndex(frmId) : (frmId & 0xFFFF);
  if (index >= m_lists.ArtLists[type].size()) return false;
  std::string path = m_utilites.ArtPath(type, m_lists.ArtLists[type][index]);
  size_t slot = index;
  if (type == kCritters) {
    // Entries that would only bring message boxes are left alone.
    if (!CritterSlot(frmId)) return false;
    if (!CritterArtPath(path, frmId, slot)) return false;
  }
  if (CFrame* frame = MarkSlot(type, slot, true)) LoadInto(*frame, path);
  return Frame(type, slot).Loaded();
}

// ---- Blockers and markers.

int CFrmSet::BlockerKind(uint32_t type, uint32_t protoNumber) {
  switch (type) {
    case kScenery:
      switch (protoNumber) {
        case 49:
          return kExitGridBlocker;
        case 344:
          return kSaiBlocker;
        case 67:
        case 128:
          return kSceneryBlocker;
        case 141:
          return kLightBlocker;
        default:
          return kNotBlocker;
      }
    case kWalls:
      return protoNumber == 621 || protoNumber == 622 ? kWallBlocker : kNotBlocker;
    case kMisc:
      return protoNumber == 5 || protoNumber == 12 ? kScrollBlocker : kNotBlocker;
    default:
      return kNotBlocker;
  }
}

std::optional<size_t> CFrmSet::MarkerSprite(int kind, bool variant) {
  switch (kind) {
    case kExitGridBlocker:
      return 7;
    case kSaiBlocker:
      return 8;
    case kWallBlocker:
      return variant ? 14 : 9;
    case kSceneryBlocker:
      return variant ? 16 : 10;
    case kLightBlocker:
      return 11;
    case kScrollBlocker:
      return 12;
    case kSelfBlockZone:
      return variant ? 17 : 13;
    case kObjectHex:
      return 18;
    default:
      return std::nullopt;
  }
}

// ---- Critter art.

std::optional<std::array<char, 2>> CFrmSet::CritterSuffixLetters(uint32_t w, uint32_t c) {
  const auto letter = [](char base, uint32_t add) { return static_cast<char>(base + static_cast<int>(add)); };
  if (w > 10) return std::nullopt;
  if (c >= 38 && c <= 47) {
    if (w == 0) return std::nullopt;
    return std::array{letter('c', w), letter('c', c - 38)};
  }
  if (c == 36) return std::array{'c', 'h'};
  if (c == 37) return std::array{'c', 'j'};
  if (c == 64) return std::array{'n', 'a'};
  if (c >= 48) return std::array{'r', letter('a', c - 48)};
  if (c >= 20 && c <= 35) return std::array{'b', letter('a', c - 20)};
  if (c == 18) {
    const char first = w == 1 ? 'd' : w == 4 ? 'g' : 'a';
    return std::array{first, w == 1 || w == 4 ? 'm' : 's'};
  }
  if (c == 13) return w > 0 ? std::array{letter('c', w), 'e'} : std::array{'a', 'n'};
  return std::array{c <= 1 && w > 0 ? letter('c', w) : 'a', letter('a', c)};
}

bool CFrmSet::UsesAlias(uint32_t animationCode) {
  switch (animationCode) {
    case 27:
    case 29:
    case 30:
    case 33:
    case 55:
    case 57:
    case 58:
    case 64:
      return true;
    default:
      return false;
  }
}

CFrmSet::Alias CFrmSet::ParseAlias(const std::string& entry) {
  // "name,N,...": the number between the first and the second comma.
  const size_t first = entry.find(',');
  if (first == std::string::npos) return {Alias::None, 0};
  size_t begin = first + 1;
  size_t end = std::min(entry.find(',', begin), entry.size());
  while (begin < end && IsBlank(entry[begin])) ++begin;
  while (end > begin && IsBlank(entry[end - 1])) --end;
  uint32_t value = 0;
  const char* text = entry.data();
  const auto [ptr, ec] = std::from_chars(text + begin, text + end, value);
  if (begin == end || ec != std::errc{} || ptr != text + end) return {Alias::Bad, 0};
  return {Alias::Index, value};
}

const CFrmSet::Alias& CFrmSet::AliasOf(size_t listIndex) {
  Alias& alias = m_aliases[listIndex];
  if (alias.kind == Alias::Unknown) alias = ParseAlias(m_lists.ArtLists[kCritters][listIndex]);
  return alias;
}

int CFrmSet::SuffixPosition(uint32_t frmId) {
  int16_t& known = m_suffixPositions[SuffixKey(frmId)];
  if (known == kSuffixUnknown) {
    const std::optional<std::array<char, 2>> letters = CritterSuffixLetters(WeaponCode(frmId), AnimationCode(frmId));
    known =
        letters
            ? static_cast<int16_t>(gamedata::CUtilites::FindCritterSuffix(SuffixText(*letters, DirectionCode(frmId))))
            : kNoAnimation;
  }
  return known;
}

bool CFrmSet::CritterArtPath(std::string& path, uint32_t frmId, size_t& slot) {
  const std::vector<std::string>& list = m_lists.ArtLists[kCritters];
  const uint32_t listIndex = CritterListIndex(frmId);
  const uint32_t animation = AnimationCode(frmId);
  // The log holds every line written before a message box shows.
  const auto ignore = [&](const char* text) {
    m_log.Flush();
    m_utilites.Messages().Show(kCaption, text);
    path.clear();
    return false;
  };

  // The alias of the entry the path was made from: the text after the folder.
  const size_t folder = path.find_last_of('\\');
  const Alias alias = ParseAlias(folder == std::string::npos ? path : path.substr(folder + 1));
  if (alias.kind == Alias::Bad) return ignore(kBadStringText);

  // Some animations live in the files of another entry: the alias, or else the identifier's own entry.
  if (UsesAlias(animation)) {
    const uint32_t source = alias.kind == Alias::Index ? alias.index : listIndex;
    if (source >= list.size()) return ignore(kBadStringText);
    path = m_utilites.ArtPath(kCritters, list[source]);
  }
  path = path.substr(0, path.find(','));

  const std::optional<std::array<char, 2>> letters = CritterSuffixLetters(WeaponCode(frmId), animation);
  if (!letters) return ignore(kBadPidText);
  const std::string suffix = SuffixText(*letters, DirectionCode(frmId));
  const int position = SuffixPosition(frmId);
  // An entry's slots are (entry + 1) x 216 at most; an entry beyond the list gets a slot outside the array.
  const size_t entrySlot = slot < list.size() + 1 ? slot * kCritterSlotsPerEntry : SlotCount(kCritters);
  if (position > 0) {
    slot = entrySlot + size_t(position);
  } else {
    // Kept apart from every listed suffix's slot, so it never shows another animation's sprite.
    m_log.Flush();
    m_utilites.Messages().Show(kCaption, kBadSuffixText);
    slot = entrySlot;
  }
  path += suffix;
  return true;
}

std::optional<size_t> CFrmSet::CritterSlot(uint32_t frmId) {
  const uint32_t listIndex = CritterListIndex(frmId);
  if (listIndex >= m_aliases.size()) return std::nullopt;
  const Alias& alias = AliasOf(listIndex);
  if (alias.kind == Alias::Bad) return std::nullopt;
  if (UsesAlias(AnimationCode(frmId)) && alias.kind == Alias::Index && alias.index >= m_aliases.size()) {
    return std::nullopt;
  }
  const int position = SuffixPosition(frmId);
  if (position < 0) return std::nullopt;
  return size_t{listIndex} * kCritterSlotsPerEntry + size_t(position);
}

}  // namespace zorvil::sprites
