// The hot calls into Vorlix: direction angles, line/line and line/circle
// intersections and the two-point mapping run for every pick, snap and
// regenerated vertex (grading replays a journal for up to 225 sizes), so each
// should stay well under a microsecond. A drawing reset builds the ring and
// takes both link arrays once; that should stay around a millisecond.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "geometry/tools_implementation.h"

namespace {

constexpr size_t kCount = 4096;  // a power of two, so the index wraps by mask

// Reproducible values in a 2 m drawing, in drawing units.
std::vector<float> Values(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> d(-1000, 1000);
  std::vector<float> v(kCount * 6);
  for (float& x : v) x = d(rng);
  return v;
}

void BM_Angles(benchmark::State& state) {
  auto tools = std::make_unique<vorlix::ToolsImplementation>();
  const std::vector<float> v = Values(1);
  size_t i = 0;
  for (auto _ : state) {
    const float* p = &v[(i++ & (kCount - 1)) * 4];
    float q;
    tools->Angles(p[0], p[1], p[2], p[3], q);
    benchmark::DoNotOptimize(q);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Angles);

void BM_LnLn(benchmark::State& state) {
  auto tools = std::make_unique<vorlix::ToolsImplementation>();
  const std::vector<float> v = Values(2);
  size_t i = 0;
  for (auto _ : state) {
    const float* c = &v[(i++ & (kCount - 1)) * 6];
    int16_t ch;
    float x, y;
    tools->LnLn(c[0], c[1], c[2], c[3], c[4], c[5], ch, x, y);
    benchmark::DoNotOptimize(x);
    benchmark::DoNotOptimize(y);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LnLn);

// Lines through the circle's neighbourhood, so most of them cross it.
void BM_LnCir(benchmark::State& state) {
  auto tools = std::make_unique<vorlix::ToolsImplementation>();
  const std::vector<float> v = Values(3);
  size_t i = 0;
  for (auto _ : state) {
    const float* c = &v[(i++ & (kCount - 1)) * 6];
    int16_t ch = 0;
    float x1, y1, x2, y2;
    tools->LnCir(c[0], c[1], c[2] * 0.1f, 0, 0, 800, ch, x1, y1, x2, y2);
    benchmark::DoNotOptimize(x1);
    benchmark::DoNotOptimize(y2);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LnCir);

// Mapping points with a set-up two-point similarity (mode 2), as a curve or
// an object follows its two reference points.
void BM_DependMap(benchmark::State& state) {
  auto tools = std::make_unique<vorlix::ToolsImplementation>();
  float bx1 = 0, by1 = 0, bx2 = 100, by2 = 20, tx1 = 5, ty1 = 7, tx2 = 90, ty2 = 60;
  tools->Depend(0, bx1, by1, bx2, by2);
  tools->Depend(1, tx1, ty1, tx2, ty2);
  const std::vector<float> v = Values(4);
  size_t i = 0;
  for (auto _ : state) {
    const float* p = &v[(i++ & (kCount - 1)) * 2];
    float x = p[0], y = p[1], mx, my;
    tools->Depend(2, x, y, mx, my);
    benchmark::DoNotOptimize(mx);
    benchmark::DoNotOptimize(my);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DependMap);

// A drawing reset: rebuild the ring, then take both link arrays.
void BM_InitTamsuAndTakeLinks(benchmark::State& state) {
  auto tools = std::make_unique<vorlix::ToolsImplementation>();
  for (auto _ : state) {
    int16_t f = 0;
    tools->InitTamsu(f);
    vorlix::LinkArray next = tools->oBw();
    vorlix::LinkArray prev = tools->oFw();
    benchmark::DoNotOptimize(next.v.data());
    benchmark::DoNotOptimize(prev.v.data());
  }
}
BENCHMARK(BM_InitTamsuAndTakeLinks)->Unit(benchmark::kMicrosecond);

}  // namespace
