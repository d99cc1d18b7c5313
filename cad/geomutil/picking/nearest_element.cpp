// cad/geomutil: the nearest-element search (nearest_element.h).

#include "cad/geomutil/picking/nearest_element.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/pick_geometry.h"
#include "cad/geomutil/pick_runs.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/piece_output.h"
#include "platform/services.h"
#include "platform/ui_model.h"
#include "cad/store/size_cache.h"
#include "geometry/tools.h"

namespace tamsu::geomutil {

namespace {

using namespace tamsu::store;

constexpr float kReachPixels = 400;
constexpr int16_t kKindOfMode[7] = {KindPattern, KindPattern, KindPiece, KindHatch,
                                    KindDimension, KindText, KindDigitizedPiece};

// One search: the thresholds, the best, the second and the tie, and where
// the walk stands.
struct Search {
  Program& p;
  const ElementStore& s;  // read only: a write would mark the coordinates changed
  const NearestKinds& k;
  float cx, cy;
  float d1, d2;
  int16_t bestLayer = 0, bestObj = 0, bestEl = 0;
  int16_t secObj = 0, secEl = 0;
  int16_t tieObj = 0, tieEl = 0;
  int16_t layer = 0, obj = 0;
  std::vector<int32_t> candidates{};  // the block being tested, positions in the layer's runs
  std::vector<int32_t> nearObjects{};  // the objects near the cursor, by index in the runs
  // Every walk of one search draws on one budget: a damaged ring (a cycle,
  // an end never met) then costs one bounded pass, not one per object.
  int32_t steps = 1 << 17;
  bool Step() { return --steps >= 0; }
  // A best at distance 0: a later candidate can only tie it (Accept).
  bool Settled() const { return k.bestOnly && FixTenThousandths(d1) == 0; }

  void Accept(float d, int16_t e) {
    if (FixTenThousandths(d - d1) == 0) {
      tieObj = obj;
      tieEl = e;
    } else if (d < d1) {
      secObj = bestObj;
      secEl = bestEl;
      bestLayer = layer;
      bestObj = obj;
      bestEl = e;
      d2 = d1;
      d1 = d;
    } else if (d < d2) {
      secObj = obj;
      secEl = e;
      d2 = d;
    }
  }

  void PointTest(float x, float y, int16_t e) {
    if (std::fabs(x - cx) > d2 || std::fabs(y - cy) > d2) return;
    Accept(VectorLength(x - cx, y - cy), e);
  }
  void LineTest(int16_t e) {
    const float a = s.ElemX[e], b = s.ElemY[e], c = s.ElemValue[e];
    const float n = VectorLength(a, b);
    if (n == 0) return;
    Accept(std::fabs(a * cx + b * cy - c) / n, e);
  }
  void CircleTest(int16_t e) {
    Accept(std::fabs(VectorLength(s.ElemX[e] - cx, s.ElemY[e] - cy) - s.ElemValue[e]), e);
  }
  // The segment from e to its successor; `last` ends the list being scanned.
  void SegmentTest(int16_t e, int16_t last) {
    if (e == last) return;
    const int16_t n = s.ElemNext[e];
    if (s.ElemValue[n] == 0 || s.ElemType[n] != s.ElemType[e]) return;
    float d, fx, fy;
    if (!pick_geometry::SegmentFoot(s.ElemX[e], s.ElemY[e], s.ElemX[n], s.ElemY[n], cx, cy, d1, d2, d, fx, fy))
      return;
    Accept(d, e);
    if (d1 == d) {
      p.pick.SegmentFootX = fx;
      p.pick.SegmentFootY = fy;
    }
  }
  void ArcEndTest(int16_t e) {
    const int16_t a = s.ElemNext[e];
    const float r = s.ElemValue[e];
    for (float angle : {s.ElemX[a], s.ElemY[a]}) {
      const double rad = angle * vorlix::DegreeFactor;
      const auto x = static_cast<float>(s.ElemX[e] + r * std::cos(rad));
      const auto y = static_cast<float>(s.ElemY[e] + r * std::sin(rad));
      PointTest(x, y, e);
    }
  }
  void ArcTest(int16_t e) {
    float angle = 0;
    if (!AngleWithinArc(p, e, cx, cy, angle)) return;
    CircleTest(e);
  }

  bool VertexQualifies(int16_t e) const {
    if (s.ElemNumber[e] == 0) return false;
    const int16_t t = s.ElemType[e];
    if (t == ElemOutlineVertex || t == ElemCurveVertex) return true;
    if (k.vertexKinds != 2) return false;
    if (t == ElemSeamVertex || t == ElemSymbolVertex || t == ElemNotchVertex) return true;
    return t == ElemPieceTextVertex && s.ElemValue[e] > 0;
  }
  bool SegmentQualifies(int16_t e) const {
    const int16_t t = s.ElemType[e];
    return t == ElemOutlineVertex || t == ElemCurveVertex || (k.segmentKinds == 2 && t == ElemSeamVertex);
  }

  // Step d of the object scan: the elements after `start` up to h's end.
  void Walk(int16_t h, int16_t start) {
    const int16_t end = ObjectEnd(s, h);
    int16_t e = start;
    while (e != end && Step() && !Settled()) e = WalkElement(s.ElemNext[e], end);
  }
  // The tests of one element of the walk; returns where the walk goes on
  // from (past an arc's angle element).
  int16_t WalkElement(int16_t e, int16_t end) {
    if (k.vertexKinds != 0 && VertexQualifies(e)) PointTest(s.ElemX[e], s.ElemY[e], e);
    if (k.segmentKinds != 0 && SegmentQualifies(e)) SegmentTest(e, end);
    if (s.ElemType[e] == ElemArcVertex) {
      if (k.arcEnds != 0) ArcEndTest(e);
      if (k.arcCurves != 0) ArcTest(e);
      if ((k.arcEnds != 0 || k.arcCurves != 0) && e != end) e = s.ElemNext[e];  // the angle element
      return e;
    }
    if (k.circleVertices != 0 && s.ElemType[e] == ElemCircleVertex) CircleTest(e);
    return e;
  }
  // The walk of a plain object from its runs: only the elements its tests
  // could still accept (pick_runs.h).
  void WalkRuns(const LayerPickRuns& r, const PickObjectRun& o) {
    candidates.clear();
    ObjectCandidates(s, r, o, cx, cy, d2, candidates);
    const int16_t end = ObjectEnd(s, o.Header);
    for (const int32_t i : candidates) WalkElement(r.ObjectIds[static_cast<size_t>(i)], end);
  }

  // True when a plot-nest entry places h itself: the nest draws it apart.
  bool PlacedInNest(int16_t h) {
    const plot::PlotNestList& nest = p.plot.PlotNest;
    if (nest.Count == 0) return false;
    // Pool slots hold record numbers, not header ids: match the entries by
    // layer, size and number, as the redraw does, so that a nested piece is
    // picked only where it is drawn.
    if (p.sizeCache.VirtualData != 0) return store::PlacedInPlotNest(p, layer, h);
    for (int i = 0; i < nest.Count && i < plot::kPlotNestSize; ++i) {
      const plot::PlotNestEntry& n = nest.Entries[static_cast<size_t>(i)];
      if (n.Layer != layer || n.Size != p.sizeTable.CurrentSize || n.Size < 1 || n.Size > kCacheSizes ||
          n.Layer < kFirstJournaledLayer || n.Layer > kLastJournaledLayer)
        continue;
      const SizeCacheSlot& slot = CacheSlot(p, n.Size, n.Layer);
      int32_t o = slot.ObjectStart;
      int16_t found = 0;
      for (int guard = 0; o > kElemLo && o <= kElemHi && o != 0 && guard < 65536; ++guard) {
        const auto oh = static_cast<int16_t>(o);
        if (s.ElemNumber[oh] == n.PatternNumber) found = oh;
        if (o == slot.ObjectEnd) break;
        o = NextObjectHeader(s, oh);
      }
      if (found == h) return true;
    }
    return false;
  }

  // False when the object is passed over: placed by the plot nest, or its
  // box too far from the cursor.
  bool ObjectInReach(int16_t h) {
    obj = h;
    if (PlacedInNest(h)) return false;
    const int16_t s1 = s.ElemNext[h];
    if (h != s.CurrentObject) {
      if (cx < s.ElemX[h] - d2 || cx > s.ElemY[h] + d2 || cy < s.ElemX[s1] - d2 || cy > s.ElemY[s1] + d2)
        return false;
    }
    return true;
  }
  void ObjectScan(int16_t h) {
    if (!ObjectInReach(h)) return;
    const int16_t s1 = s.ElemNext[h];
    const int16_t kind = s.ElemType[h];
    const auto centre = [&] {
      PointTestNoBox((s.ElemX[h] + s.ElemY[h]) / 2, (s.ElemX[s1] + s.ElemY[s1]) / 2, s1);
    };
    if (kind == KindDimension) {
      centre();
      return;
    }
    int16_t start = ServiceElement(s, h, 4);
    if (kind == KindText && k.textCentres != 0) {
      centre();
      start = static_cast<int16_t>(s.ElemAttr[s1]);
    }
    Walk(h, start);
  }
  void PointTestNoBox(float x, float y, int16_t e) { Accept(VectorLength(x - cx, y - cy), e); }

  // The CurrentObject or the marked object: after the clear mark only.
  void CurrentObjectScan(int16_t h) {
    obj = h;
    if (h == s.ClearedObject && s.ClearedObjectEnd != 0) {
      int16_t start = s.ClearedObjectEnd;
      const int16_t t = s.ElemType[start];
      if (t == ElemOutlineVertex || t == ElemCurveVertex) start = s.ElemPrev[start];
      Walk(h, start);
    } else {
      ObjectScan(h);
    }
  }

  void ObjectSearch(int16_t kind, bool allLayers) {
    const LayerTable& L = p.layers;
    if (kind == KindPattern && s.ClearedObject != 0) {
      layer = L.CurrentLayer;
      int16_t h = s.ClearedObject;
      if (s.ElemType[h] == kind) CurrentObjectScan(h);
      const int16_t last = L.LayerObjectLast[L.CurrentLayer];
      while (h != last && h != 0 && Step()) {
        h = NextObjectHeader(s, h);
        if (s.ElemType[h] == kind) ObjectScan(h);
      }
      return;
    }
    for (int16_t l = allLayers ? 1 : L.CurrentLayer; l <= (allLayers ? 12 : L.CurrentLayer); ++l) {
      if (L.LayerObjectFirst[l] == 0) continue;
      layer = l;
      // Patterns and pieces are walked from the layer's runs; texts,
      // dimensions and hatches, which test more than their vertices, along
      // the ring.
      const bool walkedByRuns = kind == KindPattern || kind == KindPiece || kind == KindDigitizedPiece;
      const LayerPickRuns* r = walkedByRuns ? LayerRuns(p.store, L, l) : nullptr;
      if (r == nullptr) {
        ObjectWalk(kind, L.LayerObjectFirst[l], L.LayerObjectLast[l]);
        continue;
      }
      // Over the grid, only the objects whose boxes come near; those before
      // the first whose run no longer holds, as the walk of every object does.
      if (ObjectsNear(*r, s.CurrentObject, cx, cy, d2, nearObjects)) {
        const size_t changed = FirstObjectChanged(s, *r);
        for (const int32_t j : nearObjects) {
          if (static_cast<size_t>(j) >= changed) break;
          RunObject(*r, r->Objects[static_cast<size_t>(j)], kind);
        }
        if (changed < r->Objects.size()) {
          const int16_t h = r->Objects[changed].Header;
          DropLayerRuns(p.store, l);
          ObjectWalk(kind, h, L.LayerObjectLast[l]);
        }
        continue;
      }
      for (const PickObjectRun& o : r->Objects) {
        if (!ObjectRunHolds(s, o)) {  // its kind or end changed under the runs: along the ring from here
          DropLayerRuns(p.store, l);
          ObjectWalk(kind, o.Header, L.LayerObjectLast[l]);
          break;
        }
        RunObject(*r, o, kind);
      }
    }
  }
  void RunObject(const LayerPickRuns& r, const PickObjectRun& o, int16_t kind) {
    if (o.Kind != kind || !ObjectInReach(o.Header)) return;
    if (o.Plain)
      WalkRuns(r, o);
    else
      Walk(o.Header, ServiceElement(s, o.Header, 4));
  }
  // The objects of the kind from h to the layer's last, along the ring.
  void ObjectWalk(int16_t kind, int16_t h, int16_t last) {
    while (Step()) {
      if (s.ElemType[h] == kind) ObjectScan(h);
      if (h == last) break;
      h = NextObjectHeader(s, h);
    }
  }

  void PointListSearch(bool allLayers) {
    const LayerTable& L = p.layers;
    obj = 0;
    if (s.ClearedLastPoint != 0) allLayers = false;
    for (int16_t l = allLayers ? 1 : L.CurrentLayer; l <= (allLayers ? 12 : L.CurrentLayer); ++l) {
      if (L.LayerPointFirst[l] == 0) continue;
      layer = l;
      const int16_t last = L.LayerPointLast[l];
      int16_t e = L.LayerPointFirst[l];
      if (s.ClearedLastPoint != 0) {
        if (s.ClearedLastPoint == last) continue;
        PointListWalk(s.ElemNext[s.ClearedLastPoint], last);
        continue;
      }
      const LayerPickRuns* r = LayerRuns(p.store, L, l);
      if (r == nullptr) {
        PointListWalk(e, last);
        continue;
      }
      PointRunCursor c;
      const auto count = static_cast<int32_t>(r->PointIds.size());
      for (int32_t from = 0; from < count; from += kPickBlock) {
        candidates.clear();
        PointCandidates(s, *r, c, std::min(count, from + kPickBlock), kAllPickClasses, kVertexBox | kVertexSegment, cx, cy, d2,
                        candidates);
        for (const int32_t i : candidates) PointListElement(r->PointIds[static_cast<size_t>(i)], last);
      }
    }
  }
  void PointListWalk(int16_t e, int16_t last) {
    while (Step()) {
      PointListElement(e, last);
      if (e == last) break;
      e = s.ElemNext[e];
    }
  }
  void PointListElement(int16_t e, int16_t last) {
    const int16_t t = s.ElemType[e];
    const int16_t pk = k.pointKinds;
    if ((pk == 3 || pk == 5) && (t == ElemMoldVertex || t == ElemMoldText) && s.ElemNumber[e] != 0)
      PointTest(s.ElemX[e], s.ElemY[e], e);
    if ((pk == 1 || pk == 5) && (t == ElemPoint || t == ElemEasySegmentVertex)) PointTest(s.ElemX[e], s.ElemY[e], e);
    if (pk == 1 && t == ElemEasyCurveVertex && s.ElemValue[e] != 1.0f) PointTest(s.ElemX[e], s.ElemY[e], e);
    if (k.lineKinds != 0) {
      if (t == ElemInfiniteLine) LineTest(e);
      if (t == ElemEasySegmentVertex || t == ElemEasyCurveVertex || t == ElemMoldVertex) SegmentTest(e, last);
    }
    if (k.circleKinds != 0 && t == ElemCircle) CircleTest(e);
  }
};

bool AnyObjectKinds(const NearestKinds& k) {
  return k.vertexKinds != 0 || k.segmentKinds != 0 || k.arcEnds != 0 || k.arcCurves != 0 ||
         k.circleVertices != 0 || k.textCentres != 0;
}

}  // namespace

std::string PickDetailText(const Program& p, int16_t o, int16_t e) {
  const ElementStore& s = p.store;
  const auto n = [&](int16_t x) { return std::to_string(s.ElemNumber[x]); };
  const auto c = [&](int16_t x) { return std::to_string(s.ElemCommand[x]); };
  if (o != 0 && e != 0) return "Pat:" + n(o) + "/" + c(o) + ",Ele:" + n(e) + "/" + c(e);
  if (e != 0) return "Geo:" + n(e) + "/CmNo:" + c(e);
  if (o != 0) return "Pat:" + n(o) + "/CmNo:" + c(o);
  return {};
}

int16_t FindNearestElement(Program& p, int16_t mode, const NearestKinds& kinds) {
  auto& replay = p.command.ReplayState;
  if (replay[1] > 0) return mode;
  ElementStore& s = p.store;
  const int16_t keptMarks[3] = {s.ClearedLastPoint, s.ClearedObject, s.ClearedObjectEnd};
  const bool ignoreMarks = replay[1] < 0;
  if (ignoreMarks) s.ClearedLastPoint = s.ClearedObject = s.ClearedObjectEnd = 0;

  const float reach = kReachPixels * p.geomutil.UnitsPerPixel;
  Search q{p, s, kinds, p.shell.CursorX, p.shell.CursorY, reach, reach};

  // While the digitizer's arrangement window ArrDigi is shown, modes 5 and 6 search everything.
  const platform::ui::Form* arrDigi = p.os ? platform::ui::FindForm(p.os->windows, "ArrDigi") : nullptr;
  if ((mode == 5 || mode == 6) && arrDigi && arrDigi->visible) mode = 0;
  const int16_t kind = mode >= 1 && mode <= 14 ? kKindOfMode[(mode - 1) / 2] : 0;
  const bool allLayers =
      (mode % 2) == 1 && p.shell.layout.switches.ShowAllLayers != 0 && p.command.MacroLayer <= 6 && replay[0] <= 0;

  const int16_t redrawSize = p.shell.ShownGradedSize;
  const bool swapped = redrawSize > 0 && redrawSize != p.sizeTable.BaseSize;
  if (swapped) {
    SwapSizeGeometry(p, 1);
    p.sizeTable.CurrentSize = redrawSize;
    SwapSizeGeometry(p, 0);
  }

  if (mode == 0) {
    if (AnyObjectKinds(kinds) && s.CurrentObject != 0) {
      q.layer = p.layers.CurrentLayer;
      q.CurrentObjectScan(s.CurrentObject);
    }
  } else {
    if (AnyObjectKinds(kinds) && kind != 0) q.ObjectSearch(kind, allLayers);
    if ((mode == 1 || mode == 2) && (kinds.pointKinds != 0 || kinds.lineKinds != 0 || kinds.circleKinds != 0))
      q.PointListSearch(allLayers);
  }

  const int16_t step = p.command.record.CurrentStep;
  if (step < 12 && p.shell.MessToolbarMode == 22) {
    p.shell.InfoPanels[0] = PickDetailText(p, q.bestObj, q.bestEl);
    p.shell.InfoPanels[1] = PickDetailText(p, q.secObj, q.secEl);
  }

  if (swapped) {
    p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
    SwapSizeGeometry(p, 0);
  }

  if (step >= 1 && step <= 12) {
    auto& in = p.command.input;
    const auto i = static_cast<size_t>(step - 1);
    in.StepPickLayer[i] = q.bestLayer;
    in.StepPickObject[i] = q.bestObj;
    in.StepPickElement[i] = q.bestEl;
    in.StepPickNumber[i] = s.ElemNumber[q.bestEl];
    in.StepPickObject2[i] = q.secObj;
    in.StepPickElement2[i] = q.secEl;
    in.StepPickNumber2[i] = s.ElemNumber[q.secEl];
    in.StepPickObject3[i] = q.tieObj;
    in.StepPickElement3[i] = q.tieEl;
    in.StepX[i] = p.shell.CursorX;
    in.StepY[i] = p.shell.CursorY;
  }
  if (ignoreMarks) {
    s.ClearedLastPoint = keptMarks[0];
    s.ClearedObject = keptMarks[1];
    s.ClearedObjectEnd = keptMarks[2];
  }
  return mode;
}

}  // namespace tamsu::geomutil
