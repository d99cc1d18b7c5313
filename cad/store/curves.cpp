// cad/store: regeneration of curve chains, the rebuild of curve objects and
// the closed preview of a piece's control points (see curves.h).
#include "cad/store/curves.h"

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/spline.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/traces.h"
#include "geometry/tools.h"

namespace tamsu::store {

namespace {

using geomutil::ControlPointList;

// Appends to the AuxPointBuffer; once the buffer is full every further point
// marks the preview as refused instead of cutting it short.
struct AuxWriter {
  AuxPointBuffer& a;
  bool overflow = false;
  void Add(float x, float y, int16_t pointMark, int16_t sectionMark) {
    if (a.Count >= kWorkBufferSize) {
      overflow = true;
      return;
    }
    ++a.Count;
    a.X[a.Count] = x;
    a.Y[a.Count] = y;
    a.PointMark[a.Count] = pointMark;
    a.SectionMark[a.Count] = sectionMark;
    a.FixedMark[a.Count] = 0;
  }
};

void StartControlList(ControlPointList& c, float x, float y) {
  c.Count = 1;
  c.X[1] = x;
  c.Y[1] = y;
}

// Maps (oldX, oldY) to (x, y) by the similarity set up in the Tools object.
void MapByDepend(Program& p, float oldX, float oldY, float& x, float& y) {
  p.tools->Depend(2, oldX, oldY, x, y);
}

void SetDependPairs(Program& p, float oax, float oay, float obx, float oby, float ax, float ay, float bx,
                    float by) {
  p.tools->Depend(0, oax, oay, obx, oby);
  p.tools->Depend(1, ax, ay, bx, by);
}

// An empty preview with one message, for a curve too long for the buffer.
void RefuseLongPreview(Program& p) {
  ClearAuxPointBuffer(p);
  words::ShowMessage(p, kMsgCurveTooLong);
}

void EndGeneration(Program& p) {
  ClearOutlineBuffer(p);
  p.curve.CurveControlPoints.Count = 0;
}

// The k-th control point of a preview is the k-th point of the list it was
// made from: it is fixed there when that point is.
template <class List>
void MarkFixedControlPoints(AuxPointBuffer& a, const List& from) {
  int k = 0;
  for (int i = 1; i <= a.Count; ++i) {
    if (a.PointMark[i] == 0) continue;
    ++k;
    a.FixedMark[i] = (k <= from.Count && from.Fixed[k] != 0) ? 1 : 0;
  }
}

// A section that could not be generated still shows its control points, so
// the preview keeps every control point in place (the fixed marks count them).
void AddSectionAsPolyline(AuxWriter& w, const ControlPointList& c, int16_t endMark) {
  for (int j = 2; j <= c.Count; ++j)
    w.Add(c.X[j], c.Y[j], static_cast<int16_t>(j), j == c.Count ? endMark : int16_t{0});
}

// Adds the generated points 2..n of the section in CurveControlPoints; the
// last gets `endMark` as its SectionMark.
void AddGeneratedSection(Program& p, AuxWriter& w, int16_t endMark) {
  const drafting::OutlineBuffer& o = p.outline;
  const int16_t n = geomutil::GenerateCurvePoints(p);
  if (n == 0) {
    AddSectionAsPolyline(w, p.curve.CurveControlPoints, endMark);
    return;
  }
  for (int g = 2; g <= n; ++g) w.Add(o.X[g], o.Y[g], o.Pen[g], g == n ? endMark : int16_t{0});
}

// ---- Following the fixed points ---------------------------------------------

void FollowChain(Program& p) {
  ChainBuffer& c = p.work.Chain;
  int e = 1;
  for (int d = 2; d <= c.Count; ++d) {
    if (c.Fixed[d] == 0 && d != c.Count) continue;
    if (d - e > 1) {
      SetDependPairs(p, c.OldX[e], c.OldY[e], c.OldX[d], c.OldY[d], c.X[e], c.Y[e], c.X[d], c.Y[d]);
      for (int i = e + 1; i <= d - 1; ++i) MapByDepend(p, c.OldX[i], c.OldY[i], c.X[i], c.Y[i]);
    }
    e = d;
  }
}

// One axis of a stretched run: the inner point keeps its relative place.
float Stretched(float a, float b, float oa, float ob, float oj, float current) {
  if (ob - oa == 0.0f) return current;
  return a + (b - a) * (oj - oa) / (ob - oa);
}

void FollowTempPoints(Program& p, int16_t mode) {
  TempPointList& t = p.drawing.TempPoints;
  TempPointMoves& m = p.work.TempMoves;
  const int n = t.Count;
  if (n < 1) return;
  if (t.Fixed[1] == 0) {
    int first = 0, last = 0;
    for (int i = 2; i <= n; ++i) {
      if (t.Fixed[i] == 0) continue;
      if (first == 0) first = i;
      last = i;
    }
    if (1 < first && first < last) {
      SetDependPairs(p, m.OldX[last], m.OldY[last], m.OldX[first], m.OldY[first], t.X[last], t.Y[last],
                     t.X[first], t.Y[first]);
      for (int i = last + 1; i <= n; ++i) MapByDepend(p, m.OldX[i], m.OldY[i], t.X[i], t.Y[i]);
      for (int i = 1; i < first; ++i) MapByDepend(p, m.OldX[i], m.OldY[i], t.X[i], t.Y[i]);
    }
  }
  int e = 1;
  for (int d = 2; d <= n; ++d) {
    if (t.Fixed[d] == 0 && d != n) continue;
    if (d - e > 1) {
      if (mode == kRebuildStretch) {
        for (int j = e + 1; j <= d - 1; ++j) {
          t.X[j] = Stretched(t.X[e], t.X[d], m.OldX[e], m.OldX[d], m.OldX[j], t.X[j]);
          t.Y[j] = Stretched(t.Y[e], t.Y[d], m.OldY[e], m.OldY[d], m.OldY[j], t.Y[j]);
        }
      } else {
        SetDependPairs(p, m.OldX[e], m.OldY[e], m.OldX[d], m.OldY[d], t.X[e], t.Y[e], t.X[d], t.Y[d]);
        for (int j = e + 1; j <= d - 1; ++j) MapByDepend(p, m.OldX[j], m.OldY[j], t.X[j], t.Y[j]);
      }
    }
    e = d;
  }
}

// ---- Writing vertices ---------------------------------------------------------

int16_t Tens(int16_t code) { return static_cast<int16_t>(code / 10 * 10); }

// Vertex numbering on (control points) or off (generated points).
void Numbering(Program& p, bool on) {
  if (on) {
    p.store.NumberingLayer = p.command.MacroLayer;
    p.command.ReplayState[1] = p.command.ReplayState[0];
  } else {
    p.store.NumberingLayer = 0;
    p.command.ReplayState[1] = 0;
  }
}

// One outline vertex, not drawn. False when the store is full.
bool Vertex(Program& p, float x, float y, int16_t value, bool numbered) {
  Numbering(p, numbered);
  float v = value;
  const bool ok = AddObjectVertex(p, ElemOutlineVertex, x, y, v, 0) != 0;
  Numbering(p, true);
  return ok;
}

}  // namespace

// ---- RegenerateCurve ------------------------------------------------------------

void RegenerateCurve(Program& p, int16_t follow) {
  ChainBuffer& c = p.work.Chain;
  AuxPointBuffer& a = p.work.Aux;
  ControlPointList& ctrl = p.curve.CurveControlPoints;
  if (follow != 0) FollowChain(p);
  ClearAuxPointBuffer(p);
  if (c.Count < 1) {
    EndGeneration(p);
    return;
  }
  AuxWriter w{a};
  w.Add(c.X[1], c.Y[1], 1, 1);
  StartControlList(ctrl, c.X[1], c.Y[1]);
  bool warned = false;  // message 131 once per regeneration, not once per point
  for (int f = 2; f <= c.Count; ++f) {
    if (ctrl.Count >= geomutil::kMaxCurveControlPoints) {
      if (!warned) words::ShowMessage(p, geomutil::kMsgOverControlPoints);
      warned = true;
      ctrl.X[ctrl.Count] = c.X[f];
      ctrl.Y[ctrl.Count] = c.Y[f];
    } else {
      geomutil::AppendControlPoint(ctrl, c.X[f], c.Y[f]);
      if (p.files.GraphFileVersion == 4 && ctrl.Count == 16) c.SectionEnd[f] = 1;
    }
    if (c.SectionEnd[f] == 0 && f != c.Count) continue;
    if (ctrl.Count == 2) {
      w.Add(c.X[f], c.Y[f], c.SectionEnd[f] == 9 ? int16_t{-1} : int16_t{1}, 1);
    } else {
      AddGeneratedSection(p, w, 1);
    }
    StartControlList(ctrl, c.X[f], c.Y[f]);
  }
  if (w.overflow) {
    RefuseLongPreview(p);
    EndGeneration(p);
    return;
  }
  MarkFixedControlPoints(a, c);
  a.FixedMark[1] = 1;
  a.FixedMark[a.Count] = 1;
  EndGeneration(p);
}

// ---- RebuildCurveObject ---------------------------------------------------------

void RebuildCurveObject(Program& p, int16_t mode, int16_t kind) {
  ElementStore& s = p.store;
  TempPointList& t = p.drawing.TempPoints;
  if (kind > 0) {
    BeginObject(p, kind);
    if (s.CurrentObject != 0) {
      s.ElemValue[s.CurrentObject] =
          static_cast<float>(p.settings.CurveSectionCount * 10 + p.work.CurveModeFlag);
      if (p.work.LegacyGrainAngle != 0 && p.files.GraphFileVersion == 4)
        s.ElemValue[ServiceElement(s, s.CurrentObject, 1)] = p.work.LegacyGrainAngle;
    }
  }
  FollowTempPoints(p, mode);
  if (kind <= 0 || s.CurrentObject == 0 || t.Count < 1) return;

  const int16_t h = s.CurrentObject;
  ControlPointList& ctrl = p.curve.CurveControlPoints;
  const drafting::OutlineBuffer& o = p.outline;
  bool ok = Vertex(p, t.X[1], t.Y[1], Tens(t.PenCode[1]), true);
  StartControlList(ctrl, t.X[1], t.Y[1]);
  int first = 1;          // the section's first point in the TempPointList
  bool polyline = false;  // the section outgrew 512 control points and is written point by point
  for (int v = 2; ok && v <= t.Count; ++v) {
    const bool last = v == t.Count;
    if (polyline || ctrl.Count >= geomutil::kMaxCurveControlPoints) {
      if (!polyline)
        for (int j = 2; ok && j <= ctrl.Count; ++j)
          ok = Vertex(p, ctrl.X[j], ctrl.Y[j], static_cast<int16_t>(Tens(t.PenCode[first + j - 1]) + 2), true);
      polyline = true;
      ok = ok && Vertex(p, t.X[v], t.Y[v], static_cast<int16_t>(Tens(t.PenCode[v]) + 2), true);
    } else {
      geomutil::AppendControlPoint(ctrl, t.X[v], t.Y[v]);
    }
    if (t.PenCode[v] % 2 != 0 && !last) continue;

    const int16_t endValue = static_cast<int16_t>(Tens(t.PenCode[v]) + 2);
    if (!polyline && ctrl.Count >= 3) {
      const int16_t n = geomutil::GenerateCurvePoints(p);
      if (n > 0) {
        for (int g = 2; ok && g <= n - 1; ++g) {
          const int16_t pen = o.Pen[g];
          if (pen != 0) {
            ok = Vertex(p, o.X[g], o.Y[g], static_cast<int16_t>(Tens(t.PenCode[first + pen - 1]) + 1), true);
          } else {
            ok = Vertex(p, o.X[g], o.Y[g], 1, false);
          }
        }
      } else {
        // No curve through these points (two of them coincide): the section
        // keeps its control points as a polyline and still ends at its end.
        for (int j = 2; ok && j <= ctrl.Count - 1; ++j)
          ok = Vertex(p, ctrl.X[j], ctrl.Y[j], static_cast<int16_t>(Tens(t.PenCode[first + j - 1]) + 1), true);
      }
      ok = ok && Vertex(p, t.X[v], t.Y[v], endValue, true);
    } else if (!polyline) {
      ok = Vertex(p, t.X[v], t.Y[v], endValue, true);
    }
    StartControlList(ctrl, t.X[v], t.Y[v]);
    first = v;
    polyline = false;
  }
  ClearOutlineBuffer(p);
  if (!ok) {
    // The store filled up (message 16 was shown): a curve cut short would be
    // taken for the whole one, so the object goes again.
    DeleteObject(p, h);
    s.CurrentObject = 0;
    return;
  }
  if (p.traces.GradeTraceMode > 1) TraceObjectVertices(p, h);
}

// ---- LoadCurveIntoBuffer --------------------------------------------------------

void LoadCurveIntoBuffer(Program& p, int16_t closingShown) {
  if (!DrawingAllowed(p)) return;
  AuxPointBuffer& a = p.work.Aux;
  TempPointList& t = p.drawing.TempPoints;
  int16_t chain = -1, outline = -1, erase = 0;
  DrawHighlightMarkers(p, 0, chain, 0, outline, a.Count, erase);
  if (t.Count < 1) return;
  if (t.Count >= kTempPointListSize) {  // no room for the closing copy
    RefuseLongPreview(p);
    return;
  }

  // Close the list with a corner copy of its first point.
  const int n = t.Count + 1;
  t.Count = static_cast<int16_t>(n);
  t.X[n] = t.X[1];
  t.Y[n] = t.Y[1];
  t.PenCode[n] = 2;

  ClearAuxPointBuffer(p);
  AuxWriter w{a};
  ControlPointList& ctrl = p.curve.CurveControlPoints;
  w.Add(t.X[1], t.Y[1], 1, 1);
  StartControlList(ctrl, t.X[1], t.Y[1]);
  bool polyline = false;
  for (int f = 2; f <= n; ++f) {
    const int16_t endMark = t.PenCode[f] % 2 != 0 ? int16_t{2} : int16_t{1};
    if (polyline || ctrl.Count >= geomutil::kMaxCurveControlPoints) {
      if (!polyline)
        for (int j = 2; j <= ctrl.Count; ++j) w.Add(ctrl.X[j], ctrl.Y[j], 1, 1);
      polyline = true;
      w.Add(t.X[f], t.Y[f], 1, 1);
    } else {
      geomutil::AppendControlPoint(ctrl, t.X[f], t.Y[f]);
    }
    if (t.PenCode[f] % 2 != 0 && f != n) continue;
    if (!polyline) {
      if (ctrl.Count == 2) w.Add(t.X[f], t.Y[f], 1, endMark);
      else AddGeneratedSection(p, w, endMark);
    }
    StartControlList(ctrl, t.X[f], t.Y[f]);
    polyline = false;
  }

  t.PenCode[n] = 0;
  t.Count = static_cast<int16_t>(n - 1);
  if (w.overflow) {
    RefuseLongPreview(p);
    EndGeneration(p);
    return;
  }
  MarkFixedControlPoints(a, t);
  EndGeneration(p);
  int16_t red = 2;
  DrawHighlightMarkers(p, 0, chain, 0, outline, a.Count, red);

  if (closingShown == 0 && t.Count >= 3) {
    const int segments = t.PenCode[t.Count] % 2 != 0 ? p.settings.CurveSectionCount : 1;
    const int32_t back = p.shell.layout.BackgroundColour;
    for (int i = a.Count - segments + 1; i <= a.Count; ++i)
      if (i >= 2) DrawLine(p, a.X[i - 1], a.Y[i - 1], a.X[i], a.Y[i], back);
  }
}

}  // namespace tamsu::store
