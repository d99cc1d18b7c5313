// Both passes of the AAMA import over one piece of a 10,000-vertex
// boundary, a layer-84 validation curve of as many vertices (every 50th of
// them a point the boundary lacks), 2,000 notch POINTs on the boundary and
// 2,000 "#" rule texts at boundary points (goal: under 0.5 s in Release).
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cad/dxf/aama_reader.h"

namespace {

using namespace tamsu::dxf;

constexpr int kVertices = 10000;

std::string Pair(int code, const std::string& value) { return std::to_string(code) + "\r\n" + value + "\r\n"; }
std::string Num(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.4f", v);
  return b;
}
// A point of the boundary: a circle of radius 1000.
void At(int k, double& x, double& y) {
  const double a = 2 * 3.14159265358979 * k / kVertices;
  x = 1000 * std::cos(a);
  y = 1000 * std::sin(a);
}

std::string BigPiece() {
  std::string d = Pair(0, "SECTION") + Pair(2, "BLOCKS") + Pair(0, "BLOCK") + Pair(8, "1") + Pair(2, "BIG") +
                  Pair(10, "0") + Pair(20, "0");
  d += Pair(0, "POLYLINE") + Pair(8, "1") + Pair(66, "1") + Pair(70, "1");
  for (int k = 0; k < kVertices; ++k) {
    double x, y;
    At(k, x, y);
    d += Pair(0, "VERTEX") + Pair(8, "1") + Pair(10, Num(x)) + Pair(20, Num(y));
  }
  d += Pair(0, "SEQEND") + Pair(8, "1");
  d += Pair(0, "POLYLINE") + Pair(8, "84") + Pair(66, "1") + Pair(70, "0");
  for (int k = 0; k < kVertices; ++k) {
    double x, y;
    At(k, x, y);
    if (k % 50 == 25) x += 0.5;  // a point the boundary lacks
    d += Pair(0, "VERTEX") + Pair(8, "84") + Pair(10, Num(x)) + Pair(20, Num(y));
  }
  d += Pair(0, "SEQEND") + Pair(8, "84");
  for (int k = 0; k < 2000; ++k) {
    double x, y;
    At(k * 5 + 1, x, y);
    d += Pair(0, "POINT") + Pair(8, "4") + Pair(10, Num(x)) + Pair(20, Num(y));
    At(k * 5 + 2, x, y);
    d += Pair(0, "TEXT") + Pair(8, "1") + Pair(10, Num(x)) + Pair(20, Num(y)) + Pair(40, "1") +
         Pair(1, "#" + std::to_string(k + 1));
  }
  d += Pair(0, "ENDBLK") + Pair(0, "ENDSEC") + Pair(0, "SECTION") + Pair(2, "ENTITIES") + Pair(0, "INSERT") +
       Pair(8, "1") + Pair(2, "BIG") + Pair(10, "0") + Pair(20, "0") + Pair(0, "ENDSEC") + Pair(0, "EOF");
  return d;
}

void BM_AamaImportPasses(benchmark::State& state) {
  const std::vector<DxfSource> files{{"BIG.DXF", BigPiece()}};
  AamaOptions o;
  size_t lines = 0;
  for (auto _ : state) {
    AamaHeader h;
    ReadAamaHeader(files, o, {}, h);
    const AamaPieces out = ReadAamaPieces(files, o, h);
    lines = out.lines.size();
    benchmark::DoNotOptimize(lines);
  }
  state.counters["records"] = static_cast<double>(lines);
}
BENCHMARK(BM_AamaImportPasses)->Unit(benchmark::kMillisecond);

}  // namespace
