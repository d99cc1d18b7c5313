// Text records on the replay path: a grading run reads a layer journal once
// per size (up to 225 sizes), field by field, and writes numbers as text.
// Measured: number text of Singles, one journal of 20,000 lines written with
// Write # and read back with Input #. The goal is a journal read in well
// under 10 ms, so 225 replays stay within a couple of seconds of reading.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "testing/temp_drive.h"

namespace {

constexpr int kLines = 20000;
constexpr const char* kJournal = "C:\\ProTamsu\\Temp\\Layer7.Mac";

// A drive C of its own, removed at exit.
const protamsu::testing::TempDrive& Drive() {
  static const protamsu::testing::TempDrive drive{"bench_text_records", {"ProTamsu/Temp"}};
  return drive;
}

void WriteJournal() {
  vb::TextWriter w(kJournal);
  for (int32_t i = 0; i < kLines; ++i)
    w.Write(int16_t{1}, i, static_cast<float>(i) * 0.37f, static_cast<float>(i) / 3.0f, "Pt_Mid", int16_t{0});
  w.Close();
}

// Coordinates as a drawing holds them: computed values from a thousandth to
// ten thousand, of every digit count, cycled so that none grows out of range.
template <class T>
std::vector<T> Coordinates() {
  std::vector<T> v(4096);
  uint32_t seed = 7;
  for (T& x : v) {
    seed = seed * 1664525u + 1013904223u;
    x = static_cast<T>(seed % 10000000) / static_cast<T>(1 << (seed >> 28)) / 3;
  }
  return v;
}

void BM_NumberTextOfSingles(benchmark::State& state) {
  const std::vector<float> values = Coordinates<float>();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(vb::NumberText(values[i++ & 4095]));
}
BENCHMARK(BM_NumberTextOfSingles);

void BM_NumberTextOfDoubles(benchmark::State& state) {
  const std::vector<double> values = Coordinates<double>();
  size_t i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(vb::NumberText(values[i++ & 4095]));
}
BENCHMARK(BM_NumberTextOfDoubles);

void BM_WriteJournal(benchmark::State& state) {
  Drive();
  for (auto _ : state) WriteJournal();
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WriteJournal)->Unit(benchmark::kMillisecond);

void BM_ReadJournalFieldByField(benchmark::State& state) {
  Drive();
  WriteJournal();
  for (auto _ : state) {
    vb::TextReader r(kJournal);
    int16_t kind = 0, flag = 0;
    int32_t n = 0;
    float x = 0, y = 0;
    std::string name;
    while (!r.Eof()) r.Input(kind, n, x, y, name, flag);
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadJournalFieldByField)->Unit(benchmark::kMillisecond);

}  // namespace
