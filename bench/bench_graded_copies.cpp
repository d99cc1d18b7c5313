// GradePdg: the graded copies of a digitized piece of 200 control points
// and 100 marks built on layer 13 for 225 sizes in use, in a size table of
// 15,000 codes, 400 of them the piece's rule rows (goal: under 400 ms in
// Release).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/digi_lists.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "testing/temp_drive.h"

namespace {

using namespace tamsu;

constexpr int kPoints = 200, kMarks = 100;

struct GradedPiece {
  protamsu::testing::TempDrive drive{"bench_graded_copies", {"ProTamsu/Temp"}};
  platform::Canvas canvas{800, 400};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;
  int16_t piece = 0;

  GradedPiece() {
    p.tools = &tools;
    p.drawing.devices.CadPict = &canvas;
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    grading::SizeTable& t = p.sizeTable;
    t.SizeCount = grading::kMaxSizes;
    for (int16_t s = 1; s <= t.SizeCount; ++s) t.SizeNames.push_back("S" + std::to_string(s));
    t.CurrentSize = t.BaseSize = 1;
    grading::BuildUsedSizeList(p);
    // The piece: a ring of control points, the marks inside it.
    p.command.record.CommandFamily = "Pdg";
    store::TempPointList& temp = p.drawing.TempPoints;
    temp.Count = 0;
    for (int i = 0; i < kPoints; ++i) {
      const float a = static_cast<float>(i) * 6.2831853f / kPoints;
      const int16_t k = ++temp.Count;
      temp.X[k] = 1000 * std::cos(a), temp.Y[k] = 600 * std::sin(a);
      temp.PenCode[k] = 2, temp.Fixed[k] = i % 10 == 0 ? 1 : 0, temp.VertexNumber[k] = k;
    }
    const int16_t n = ++temp.Count;
    temp.X[n] = temp.X[1], temp.Y[n] = temp.Y[1], temp.PenCode[n] = 2, temp.Fixed[n] = 1, temp.VertexNumber[n] = n;
    for (int16_t i = 1; i <= n; ++i) p.work.TempMoves.OldX[i] = temp.X[i], p.work.TempMoves.OldY[i] = temp.Y[i];
    for (int i = 0; i < kMarks; ++i)
      p.digitizer.DigiMarkList.push_back({static_cast<float>(i * 8 - 400), static_cast<float>(i % 10 * 20 - 100), 3, 1, 1});
    digitizer::FinishDigitizedPiece(p);
    piece = p.store.CurrentObject;
    // 15,000 codes: the rule rows of every second control point, then others.
    const std::string code = digitizer::FormatGradePieceCode(p.store.ElemNumber[piece]);
    t.CodeCount = grading::kMaxCodes;
    for (int16_t c = 1; c <= t.CodeCount; ++c) {
      const int point = (c - 1) / 2 * 2 + 1;
      std::string name = c <= 2 * kPoints ? std::string(c % 2 != 0 ? "X" : "Y") + code +
                                                 digitizer::FormatGradePointNumber(static_cast<int16_t>(point))
                                           : "C" + std::to_string(c);
      grading::SetSizeOrCodeName(p, 0, c, name);
      for (int16_t s = 2; s <= t.SizeCount; ++s) t.Value(c, s) = 0.1f;
    }
    p.store.CurrentObject = piece;
    store::LoadCurveToTempPoints(p, piece);
    store::CollectDigiPieceOutline(p, piece);
  }
};

void BM_GradePdg(benchmark::State& state) {
  GradedPiece g;
  for (auto _ : state) {
    digitizer::RegenerateGradedCopies(g.p, true);
    benchmark::DoNotOptimize(g.p.layers.LayerObjectLast[13]);
  }
}
BENCHMARK(BM_GradePdg)->Unit(benchmark::kMillisecond);

}  // namespace
