// GradeDigitizedLists on a 200-point piece in a table of 225 sizes and
// 15,000 codes, 400 of them the piece's rule rows: the move of one size,
// which the regrade of a digitized piece repeats for every size in use
// (goal: under 100 ms in Release).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cad/digitizer/digitizer.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"

namespace {

using namespace tamsu;

void BM_GradeDigitizedLists(benchmark::State& state) {
  auto prog = std::make_unique<Program>();
  Program& p = *prog;
  grading::SizeTable& t = p.sizeTable;
  t.SizeCount = grading::kMaxSizes;
  t.CodeCount = grading::kMaxCodes;
  t.BaseSize = 1;
  t.CurrentSize = 200;
  constexpr int kPoints = 200;
  for (int16_t c = 1; c <= t.CodeCount; ++c) {
    std::string name;
    const int point = (c - 1) / 2 + 1;
    if (point <= kPoints) name = std::string(c % 2 != 0 ? "X" : "Y") + "05" + (point < 10 ? "0" : "") + std::to_string(point);
    else name = "C" + std::to_string(c);
    grading::SetSizeOrCodeName(p, 0, c, name);
    for (int16_t s = 2; s <= t.SizeCount; ++s) t.Value(c, s) = 0.1f;
  }
  p.digitizer.GradePieceCode = "05";
  store::TempPointList& temp = p.drawing.TempPoints;
  temp.Count = kPoints + 1;
  for (int16_t i = 1; i <= temp.Count; ++i) temp.X[i] = temp.Y[i] = static_cast<float>(i);
  for (auto _ : state) {
    digitizer::GradeDigitizedLists(p);
    benchmark::DoNotOptimize(temp.X[2]);
    for (int16_t i = 1; i <= temp.Count; ++i) temp.X[i] = p.work.TempMoves.OldX[i], temp.Y[i] = p.work.TempMoves.OldY[i];
  }
}
BENCHMARK(BM_GradeDigitizedLists)->Unit(benchmark::kMillisecond);

}  // namespace
