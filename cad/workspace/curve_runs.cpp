// cad/workspace: curve runs (curve_runs.h). The walks follow the element
// ring and stop after one turn of it: a chain that closes on itself with
// every pen down has no start, and its run is the whole ring once.
#include "cad/workspace/curve_runs.h"

#include <cmath>

#include "cad/program.h"

namespace tamsu::workspace {

namespace {

using store::ElementStore;

bool PenDown(const ElementStore& s, int16_t e) { return std::nearbyint(s.ElemValue[e]) != 0; }

bool InRun(const ElementStore& s, int16_t e, int16_t kind) { return s.ElemType[e] == kind && PenDown(s, e); }

// The first vertex of the run of kind `kind` that holds v.
int16_t RunStart(const ElementStore& s, int16_t v, int16_t kind) {
  int16_t f = v;
  while (InRun(s, f, kind)) {
    f = s.ElemPrev[f];
    if (f == v) return s.ElemNext[v];  // once round a ring of pen-down vertices: it starts after v
  }
  // One too far: back on the run, unless f is its pen-up start.
  return s.ElemType[f] == kind ? f : s.ElemNext[f];
}

}  // namespace

void FindCurveRunEnds(const Program& p, int16_t vertex, int16_t& first, int16_t& last) {
  const ElementStore& s = p.store;
  const int16_t type = s.ElemType[vertex];
  const int16_t kind = type == store::ElemOutlineVertex || type == store::ElemSeamVertex ? type : store::ElemCurveVertex;
  const int16_t f = RunStart(s, vertex, kind);
  first = f;
  for (int16_t w = s.ElemNext[f]; w != f && InRun(s, w, kind); w = s.ElemNext[w]) last = w;
}

void MatchCurveRunEnds(const Program& p, int16_t a, int16_t b, int16_t& first, int16_t& last) {
  const ElementStore& s = p.store;
  const int16_t kind = s.ElemType[a] == store::ElemOutlineVertex ? store::ElemOutlineVertex : store::ElemCurveVertex;
  const int16_t f = RunStart(s, a, kind);
  first = 0;
  last = 0;
  if (f == a) first = a;
  if (f == b) first = b;
  for (int16_t w = s.ElemNext[f]; w != f && InRun(s, w, kind); w = s.ElemNext[w]) {
    if (w != a && w != b) continue;
    if (first == 0) first = w;
    else last = w;
  }
}

}  // namespace tamsu::workspace
