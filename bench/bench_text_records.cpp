// Text records on the replay path: a grading run reads a layer journal once
// per size (up to 225 sizes), field by field, and writes numbers as text.
// Measured: number text of Singles, one journal of 20,000 lines written with
// Write # and read back with Input #. The goal is a journal read in well
// under 10 ms, so 225 replays stay within a couple of seconds of reading.
#include <benchmark/benchmark.h>

#include <string>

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

void BM_NumberTextOfSingles(benchmark::State& state) {
  float x = 0.1f;
  for (auto _ : state) {
    benchmark::DoNotOptimize(vb::NumberText(x));
    x = x * 1.0001f + 0.37f;
  }
}
BENCHMARK(BM_NumberTextOfSingles);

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
