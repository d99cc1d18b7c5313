// One duplicate test of the workspace selection against a full list: 5,120
// entries naming 2,560 segments of one long pattern outline, and a new run
// over the outline's last stretch. Every pick and every frame runs the test
// for each item it adds; one test should stay well under 10 ms.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/workspace/workspace.h"
#include "geometry/tools_implementation.h"
#include "testing/temp_drive.h"

namespace {

struct Selection {
  protamsu::testing::TempDrive drive{"bench_selection", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  std::vector<int16_t> vertices;
  int16_t pattern = 0;

  Selection() {
    using namespace tamsu::store;
    tamsu::Program& p = *prog;
    p.tools = tools.get();
    ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    BeginObject(p, KindPattern);
    pattern = p.store.CurrentObject;
    constexpr int kVertices = tamsu::workspace::kWorkspaceSelectionSize + 200;
    for (int k = 0; k < kVertices; ++k) {
      float v = k ? 1.0f : 0.0f;
      vertices.push_back(AddObjectVertex(p, ElemOutlineVertex, static_cast<float>(k), 0, v, 0));
    }
    // Every second segment of the outline's first 5,120 vertices, each a run
    // of two entries.
    auto& w = p.workspace.Selection;
    for (int k = 0; w.SelCount < tamsu::workspace::kWorkspaceSelectionSize; k += 2) {
      ++w.SelCount;
      w.SelNode[w.SelCount] = vertices[static_cast<size_t>(k)], w.SelOwner[w.SelCount] = pattern;
      ++w.SelCount;
      w.SelNode[w.SelCount] = vertices[static_cast<size_t>(k + 1)], w.SelOwner[w.SelCount] = pattern;
    }
  }
};

void BM_DuplicateTestAgainstFullList(benchmark::State& state) {
  Selection s;
  const tamsu::Program& p = *s.prog;
  // A run of 100 segments past everything selected: the test finds no
  // duplicate and so compares with every entry.
  const int16_t first = s.vertices[s.vertices.size() - 101], last = s.vertices.back();
  for (auto _ : state) {
    const bool dup = tamsu::workspace::IsSelectedAlready(p, s.pattern, first, last, p.workspace.Selection.SelCount);
    benchmark::DoNotOptimize(dup);
  }
}
BENCHMARK(BM_DuplicateTestAgainstFullList)->Unit(benchmark::kMillisecond);

}  // namespace
