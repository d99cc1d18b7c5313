// The element store on big drawings: allocating, freeing and walking 60,000
// elements, and setting a layer of 20,000 elements aside for a size and
// bringing it back through the pool (what every size switch does).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "geometry/tools_implementation.h"
#include "testing/temp_drive.h"

namespace {

using namespace tamsu::store;

// A Program on a temporary drive C (the store rewrites Temp.Mac when a list begins).
struct Drawing {
  protamsu::testing::TempDrive drive{"bench_store", {"ProTamsu/Temp"}};  // first, so it goes last
  std::unique_ptr<vorlix::Tools> tools = std::make_unique<vorlix::ToolsImplementation>();
  std::unique_ptr<tamsu::Program> p = std::make_unique<tamsu::Program>();

  Drawing() {
    p->tools = tools.get();
    ResetElementStore(*p, 0);
    p->layers.CurrentLayer = 7;
    p->store.NumberingLayer = 7;
  }

  void AddPoints(int n) {
    for (int i = 0; i < n; ++i) AddPoint(*p, ElemPoint, static_cast<float>(i), 1, 0, 0);
  }
  // Pieces of 20 vertices until n elements are used.
  void AddPieces(int n) {
    while (kFreeCountAfterReset - p->store.FreeElementCount + 25 <= n) {
      BeginObject(*p, KindPiece);
      for (int v = 0; v < 20; ++v) {
        float value = 1;
        AddObjectVertex(*p, ElemOutlineVertex, static_cast<float>(v), 0, value, 0);
      }
    }
  }
};

void BM_AllocatePoints(benchmark::State& state) {
  Drawing d;
  for (auto _ : state) {
    state.PauseTiming();
    ResetElementStore(*d.p, 0);
    state.ResumeTiming();
    d.AddPoints(60000);
  }
  state.SetItemsProcessed(state.iterations() * 60000);
}
BENCHMARK(BM_AllocatePoints)->Unit(benchmark::kMillisecond);

void BM_FreePoints(benchmark::State& state) {
  Drawing d;
  for (auto _ : state) {
    state.PauseTiming();
    ResetElementStore(*d.p, 0);
    d.AddPoints(60000);
    state.ResumeTiming();
    while (d.p->layers.LayerPointFirst[7] != 0) DeletePoint(*d.p, d.p->layers.LayerPointFirst[7]);
  }
  state.SetItemsProcessed(state.iterations() * 60000);
}
BENCHMARK(BM_FreePoints)->Unit(benchmark::kMillisecond);

// What every redraw does: the point run and every object's elements, in ring order.
void BM_WalkStore(benchmark::State& state) {
  Drawing d;
  d.AddPoints(30000);
  d.AddPieces(60000);
  const ElementStore& s = d.p->store;
  const LayerTable& lt = d.p->layers;
  for (auto _ : state) {
    float sum = 0;
    int n = 0;
    for (int16_t e = lt.LayerPointFirst[7];; e = s.ElemNext[e]) {
      sum += s.ElemX[e];
      ++n;
      if (e == lt.LayerPointLast[7]) break;
    }
    for (int16_t h = lt.LayerObjectFirst[7];; h = NextObjectHeader(s, h)) {
      for (int16_t e = h;; e = s.ElemNext[e]) {
        sum += s.ElemX[e];
        ++n;
        if (e == ObjectEnd(s, h)) break;
      }
      if (h == lt.LayerObjectLast[7]) break;
    }
    benchmark::DoNotOptimize(sum);
    state.counters["elements"] = n;
  }
}
BENCHMARK(BM_WalkStore)->Unit(benchmark::kMicrosecond);

// A size switch in pool mode: save size 1, restore size 2 (empty), restore size 1.
void BM_PoolSaveRestore(benchmark::State& state) {
  Drawing d;
  d.p->sizeCache.VirtualData = 1;
  d.p->sizeTable.SizeCount = 2;
  d.AddPoints(10000);
  d.AddPieces(20000);
  for (auto _ : state) {
    d.p->sizeTable.CurrentSize = 1;
    SwapSizeGeometry(*d.p, 1);
    d.p->sizeTable.CurrentSize = 2;
    SwapSizeGeometry(*d.p, 0);
    d.p->sizeTable.CurrentSize = 1;
    SwapSizeGeometry(*d.p, 0);
  }
  state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_PoolSaveRestore)->Unit(benchmark::kMillisecond);

}  // namespace
