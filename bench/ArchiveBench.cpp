// Game archives: opening (directory and index), lookups, and reading packed
// members compared with zlib's own one-call decompression.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdio>
#include <string>
#include <vector>

#include "gamedata/DatFile.h"
#include "gamekit/DatWriter.h"
#include "support/TestSupport.h"

namespace {

using zorvil::gamedata::TDatFile;
using zorvil::gamekit::Compress;
using zorvil::gamekit::DatWriter1;
using zorvil::gamekit::DatWriter2;

// Times opening an archive, looking up names and unpacking a one-megabyte member, for two archive
// versions, with plain zlib as the comparison. The benchmarks share one Archives object, which
// writes both archive files and keeps the names and raw data that lookups and reads are checked
// against. Each benchmark fetches it before its timed loop, so the cost of building it stays out
// of the results.
std::string MemberName(int i, int directories) {
  char name[64];
  std::snprintf(name, sizeof name, "ART\\FOLDER%02d\\SPRITE%05dAA.FRM", i % directories, i);
  return name;
}

// One megabyte that packs like sprite data: runs of a few colours, some noise.
std::vector<uint8_t> SpriteLikeData() {
  std::vector<uint8_t> data(1 << 20);
  // The seed must not be zero: the shifts and xors below would then yield zero for ever.
  uint32_t x = 2463534242u;
  size_t i = 0;
  while (i < data.size()) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const size_t run = 1 + (x % 24);
    // Noise is chosen per run, not per byte: when bits 8 and up divide by 40 the run takes an
    // arbitrary byte, otherwise one of the eight values 200 to 207.
    const auto colour = static_cast<uint8_t>((x >> 8) % 40 == 0 ? x >> 16 : 200 + ((x >> 16) % 8));
    for (size_t k = 0; k < run && i < data.size(); ++k) data[i++] = colour;
  }
  return data;
}

// The archives, written once per program run.
struct Archives {
  // Stays ahead of the two paths, whose initialisers use it; members are initialised in order of
  // declaration.
  zorvil::testing::TempDir dir;
  std::string v2Path = (dir / "big2.dat").string();
  std::string v1Path = (dir / "big1.dat").string();
  std::vector<std::string> v2Names;
  std::vector<std::string> v1Names;
  std::vector<uint8_t> data = SpriteLikeData();
  std::vector<uint8_t> zlibData;

  Archives() {
    DatWriter2 w2;
    for (int i = 0; i < 30000; ++i) {
      v2Names.push_back(MemberName(i, 40));
      // One-byte contents keep the file small, so opening it is mostly directory work: 30,000
      // names, 750 in each of 40 folders.
      w2.Add(v2Names.back(), "x");
    }
    w2.Add("ZLIB.BIN", std::span<const uint8_t>(data), Compress::Zlib);
    zorvil::testing::WriteFile(v2Path, w2.Bytes());
    DatWriter1 w1;
    for (int i = 0; i < 3000; ++i) {
      v1Names.push_back(MemberName(i, 50));
      w1.Add(v1Names.back(), "x");
    }
    w1.Add("LZSS.BIN", std::span<const uint8_t>(data), Compress::Lzss);
    zorvil::testing::WriteFile(v1Path, w1.Bytes());
    // The worst-case size goes in and compress2 replaces it with the real one, so the second
    // resize leaves only packed bytes.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    zlibData.resize(size);
    compress2(zlibData.data(), &size, data.data(), static_cast<uLong>(data.size()), Z_DEFAULT_COMPRESSION);
    zlibData.resize(size);
  }
};

Archives& Shared() {
  static Archives archives;
  return archives;
}

void BM_OpenVersion2_30000(benchmark::State& state) {
  const std::string& path = Shared().v2Path;
  for (auto _ : state) {
    TDatFile dat(path);
    benchmark::DoNotOptimize(dat.EntryCount());
  }
}
BENCHMARK(BM_OpenVersion2_30000)->Unit(benchmark::kMillisecond);

void BM_OpenVersion1_3000(benchmark::State& state) {
  const std::string& path = Shared().v1Path;
  for (auto _ : state) {
    TDatFile dat(path);
    benchmark::DoNotOptimize(dat.EntryCount());
  }
}
BENCHMARK(BM_OpenVersion1_3000)->Unit(benchmark::kMillisecond);

// 10,000 lookups per iteration, in mixed case, a tenth of them misses.
void Lookups(benchmark::State& state, const std::string& path, const std::vector<std::string>& names) {
  TDatFile dat(path);
  std::vector<std::string> queries;
  for (int i = 0; i < 10000; ++i) {
    // 7919 is a prime that divides neither list size, so the stride scatters the queries and
    // visits every name before repeating. With 3,000 names, i = 1 gives 1919.
    std::string q = names[(static_cast<size_t>(i) * 7919) % names.size()];
    if (i % 2 == 0) {
      for (char& c : q) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    // Multiples of ten are even, so every miss is a lower-case name with a capital X at its end.
    if (i % 10 == 0) q += "X";
    queries.push_back(std::move(q));
  }
  for (auto _ : state) {
    for (const std::string& q : queries) benchmark::DoNotOptimize(dat.FindFile(q));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
  // Lookups per second, inverted to seconds per lookup; the console's SI prefix turns that into
  // nanoseconds.
  state.counters["ns_per_lookup"] =
      benchmark::Counter(static_cast<double>(state.iterations() * queries.size()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

void BM_Lookup10000_Version2(benchmark::State& state) { Lookups(state, Shared().v2Path, Shared().v2Names); }
BENCHMARK(BM_Lookup10000_Version2)->Unit(benchmark::kMicrosecond);

void BM_Lookup10000_Version1(benchmark::State& state) { Lookups(state, Shared().v1Path, Shared().v1Names); }
BENCHMARK(BM_Lookup10000_Version1)->Unit(benchmark::kMicrosecond);

void ReadMember(benchmark::State& state, const std::string& path, const std::string& name) {
  TDatFile dat(path);
  std::vector<uint8_t> out(Shared().data.size());
  for (auto _ : state) {
    // Read takes no name and depends on this lookup, so both are timed. The name is lower case
    // while the stored one is upper case.
    dat.FindFile(name);
    // Starts at zero so that a read that delivers nothing counts as short.
    uint32_t got = 0;
    dat.Read(out.data(), static_cast<uint32_t>(out.size()), got);
    if (got != out.size()) state.SkipWithError("short read");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}

void BM_ReadZlibMember_1MB(benchmark::State& state) { ReadMember(state, Shared().v2Path, "zlib.bin"); }
BENCHMARK(BM_ReadZlibMember_1MB)->Unit(benchmark::kMicrosecond);

void BM_ReadLzssMember_1MB(benchmark::State& state) { ReadMember(state, Shared().v1Path, "lzss.bin"); }
BENCHMARK(BM_ReadLzssMember_1MB)->Unit(benchmark::kMicrosecond);

// The yardstick: zlib's uncompress of the same megabyte from memory.
void BM_ZlibUncompress_1MB(benchmark::State& state) {
  const Archives& a = Shared();
  std::vector<uint8_t> out(a.data.size());
  for (auto _ : state) {
    // Reset on each pass, because uncompress takes the buffer's capacity here and overwrites it
    // with the unpacked length.
    uLongf size = static_cast<uLongf>(out.size());
    uncompress(out.data(), &size, a.zlibData.data(), static_cast<uLong>(a.zlibData.size()));
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(out.size()));
}
BENCHMARK(BM_ZlibUncompress_1MB)->Unit(benchmark::kMicrosecond);

}  // namespace
