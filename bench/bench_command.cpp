// The command engine in a long session: a repeating two-step command whose
// every repetition is journaled (the journal is opened, appended to and
// closed once per command), and the palette-button cycle of clearing the
// command in progress and starting the next.
#include <benchmark/benchmark.h>

#include <memory>

#include "cad/command/command.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "testing/temp_drive.h"

namespace {

using namespace tamsu::command;

struct Session {
  protamsu::testing::TempDrive drive{"bench_command", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();

  Session() {
    tamsu::command::SelectLayer(*p, 8, 0);
    RegisterExecutor(*p, ExecutorId::RunDartCommand, [](tamsu::Program& q) { q.command.record.CommandDone = 1; });
  }

  void Start(int16_t repeat) {
    ClearCommand(*p);
    auto& r = p->command.record;
    r.CommandName = "Dat_Bench";
    r.StepCount = 2;
    r.StepKinds[0] = kStepPoint;
    r.StepKinds[1] = kStepValue;
    r.RepeatStep = repeat;
    StartCommand(*p);
  }
};

void BM_JournaledRepetition(benchmark::State& state) {
  Session s;
  s.Start(2);
  auto& in = s.p->command.input;
  in.StepSnapKind[0] = 5;
  in.StepX[0] = 120.5f;
  in.StepY[0] = 80;
  AdvanceStep(*s.p);
  float v = 0;
  for (auto _ : state) {
    in.StepValue[1] = v += 0.25f;
    AdvanceStep(*s.p);  // executes and appends one step line
  }
}
BENCHMARK(BM_JournaledRepetition);

void BM_PaletteButtonCycle(benchmark::State& state) {
  Session s;
  for (auto _ : state) s.Start(0);
}
BENCHMARK(BM_PaletteButtonCycle);

}  // namespace
