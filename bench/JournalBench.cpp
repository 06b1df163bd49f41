// The recovery journal on the heavy map (5,000 objects): appending one step
// (its record made and written, the durable flush left to its batch) and
// restoring a copy with 1,000 steps of moves, placements, field changes and
// tiles replayed onto it.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "HeavyMap.h"
#include "editing/Recovery.h"
#include "mapdoc/EditJournal.h"

namespace {

using namespace zorvil::mapdoc;
using zorvil::bench::CachedPrototypes;
using zorvil::bench::Heavy;
using zorvil::bench::HeavyBytes;
using zorvil::editing::CRecovery;

// The top-level objects of elevation 0, by position.
std::vector<RecordPos> TopLevel(const MapDocument& doc) {
  std::vector<RecordPos> all;
  doc.Objects().ForEachObject(0, [&](const RecordView& r) { all.push_back(r.Pos()); });
  return all;
}

// Step `i` of a designer's session: mostly moves and tiles, now and then a
// placement or a field typed in the properties window.
void MakeStep(MapDocument& doc, int i) {
  switch (i % 4) {
    case 0: {
      const std::vector<RecordPos> all = TopLevel(doc);
      doc.Objects().SetHex(all[size_t(i * 7) % all.size()], 20 + i % 150, 20 + (i / 150) % 150);
      break;
    }
    case 1:
      doc.Tiles().SetFloor(i % 100, (i / 100) % 100, 0, uint16_t(2 + i % 40));
      break;
    case 2:
      doc.Objects().AddObject(10 + i % 180, 10 + (i / 180) % 180, i % 3, 3, 1, uint32_t(i % 6));
      break;
    default: {
      const std::vector<RecordPos> all = TopLevel(doc);
      doc.Objects().WriteField(all[size_t(i * 13) % all.size()], 0x24, uint32_t(i));
      break;
    }
  }
}

// The heavy map after its first step, with its copy written and its journal started.
struct Session {
  MapDocument doc{CachedPrototypes(Heavy())};
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("journalbench-" + std::to_string(::getpid()));
  CRecovery recovery{folder};
  const CRecovery::Clock::time_point start{};

  explicit Session(benchmark::State& state) {
    doc.LoadBytes(HeavyBytes(), "heavy.map");
    recovery.SetMap("/maps/heavy.map");
    MakeStep(doc, 0);
    doc.CommitStep();
    recovery.Changed();
    if (recovery.WriteIfDue(doc, start)) state.SkipWithError("no copy");
  }
  ~Session() {
    recovery.Discard();
    std::filesystem::remove_all(folder);
  }
};

void BM_JournalAppendStep(benchmark::State& state) {
  Session session(state);
  MapDocument& doc = session.doc;
  CRecovery& recovery = session.recovery;
  const CRecovery::Clock::time_point start = session.start;
  int i = 1;
  size_t bytes = 0;
  for (auto _ : state) {
    MakeStep(doc, i++);
    doc.CommitStep();
    const size_t before = recovery.JournalBytes();
    // The same moment as the copy: no sync is due, as within a batch.
    const auto begin = std::chrono::steady_clock::now();
    if (recovery.Journal(doc, MapDocument::StepNotice::Done, start)) state.SkipWithError("not written");
    const auto end = std::chrono::steady_clock::now();
    bytes += recovery.JournalBytes() - before;
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  }
  state.counters["bytes/step"] = benchmark::Counter(double(bytes) / double(state.iterations()));
}
BENCHMARK(BM_JournalAppendStep)->UseManualTime()->Iterations(1000)->Unit(benchmark::kMicrosecond);

void BM_JournalSync(benchmark::State& state) {
  Session session(state);
  MapDocument& doc = session.doc;
  CRecovery& recovery = session.recovery;
  const CRecovery::Clock::time_point now = session.start;
  int i = 1;
  for (auto _ : state) {
    state.PauseTiming();
    MakeStep(doc, i++);
    doc.CommitStep();
    recovery.Journal(doc, MapDocument::StepNotice::Done, now);
    state.ResumeTiming();
    if (recovery.SyncJournal(now, true)) state.SkipWithError("not synced");
  }
}
BENCHMARK(BM_JournalSync)->Iterations(100)->Unit(benchmark::kMillisecond);

// The copy and a journal of 1,000 steps after it, made once.
struct Journaled {
  std::vector<uint8_t> copy;
  std::vector<uint8_t> journal;
};
const Journaled& Thousand() {
  static const Journaled made = [] {
    MapDocument doc(CachedPrototypes(Heavy()));
    doc.LoadBytes(HeavyBytes(), "heavy.map");
    Journaled j;
    j.copy = doc.Snapshot();
    j.journal = EditJournal::Header(j.copy);
    for (int i = 0; i < 1000; ++i) {
      MakeStep(doc, i);
      if (doc.CommitStep()) EditJournal::AppendRecord(doc, MapDocument::StepNotice::Done, j.journal);
    }
    return j;
  }();
  return made;
}

void BM_JournalReplay1000Steps(benchmark::State& state) {
  const Journaled& j = Thousand();
  size_t steps = 0;
  for (auto _ : state) {
    MapDocument doc(CachedPrototypes(Heavy()));
    doc.LoadBytes(j.copy, "copy");
    const auto begin = std::chrono::steady_clock::now();
    const EditJournal::Replayed replayed = EditJournal::Restore(doc, j.copy, j.journal);
    const auto end = std::chrono::steady_clock::now();
    if (replayed.stopped) state.SkipWithError(replayed.stopped->c_str());
    steps = replayed.steps;
    state.SetIterationTime(std::chrono::duration<double>(end - begin).count());
  }
  state.counters["steps"] = double(steps);
  state.counters["journal KB"] = double(j.journal.size()) / 1024.0;
}
BENCHMARK(BM_JournalReplay1000Steps)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
