// Vudo's plot of the big marker (bench/big_marker.h): "PracPlot" on an
// HP7596A (type 2) on A0 sheets (118.9 x 84.1 cm) at 1016 lines an inch,
// frame, labels and all, into Current.Plt of the plot folder. The goal is
// under 3 s: the operator waits for it before the plotter starts.

#include <benchmark/benchmark.h>

#include "bench/big_marker.h"
#include "marker/output/plot_stream.h"
#include "marker/output/plot_writers.h"

namespace {

using benchmarker::kPieces;
using benchmarker::Marker;

void BM_MarkerPlotA0(benchmark::State& state) {
  static Marker m;
  marker::Program& p = *m.p;
  auto& s = p.shell.settings;
  s.MkPlotterType = 2;
  s.CurrentPlotterSlot = 1;
  s.PlotterSetupTable[1] = {42, "9600,N,8,1", 0, 1016, ""};
  s.PlotPaperLength = 118.9f;
  s.PlotPaperWidth = 84.1f;
  s.MkRelativePenFlag = 1;
  s.MkPlotPenTable = {0, 1, 2, 3, 4, 0};
  p.steps.MarkerCommandKeyword = "PracPlot";
  p.steps.Value[1] = 1;
  size_t bytes = 0;
  for (auto _ : state) {
    p.output.PlotRun = {};
    p.output.PlotRun.PlotStepsPerUnit = s.MarkerUnitFactor * 1016 / 25.4f;
    marker::output::ForgetPlotPen(p);
    marker::output::SetUpPlotPaper(p);
    marker::output::MarkerPlotFile file(p);
    marker::output::WriteMarkerPlotFile(p, file, "C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt");
    bytes = static_cast<size_t>(std::filesystem::file_size(m.drive.Host("ProTamsu/DazEdev/Dora/Current.Plt")));
  }
  state.counters["pieces"] = kPieces;
  state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_MarkerPlotA0)->Unit(benchmark::kMillisecond);

}  // namespace
