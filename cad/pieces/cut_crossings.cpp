// cad/pieces: the outline crossing routines (cut_crossings.h), on the
// drafting family's scan-line engine.
#include "cad/pieces/cut_crossings.h"

#include <cmath>
#include <string>

#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/geomutil/reference_point.h"
#include "cad/program.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

using store::ElementStore;

constexpr float kDegreesToRadians = 0.017453292519943278f;
constexpr int kRingLength = 65536;

// The cosine and sine of `angle` degrees, the radians held in single
// precision first.
void AngleCosSin(float angle, float& c, float& s) {
  const float rad = angle * kDegreesToRadians;
  c = std::cos(rad);
  s = std::sin(rad);
}

// The turned ordinate of (x, y) under the turn by (c, s).
float TurnedY(float x, float y, float c, float s) { return -x * s + y * c; }

// Loads object's chain of `mode` and turns it by (c, s).
void LoadTurned(Program& p, int16_t object, int16_t mode, float c, float s) {
  drafting::LoadOutlineBuffer(p, object, mode);
  drafting::RotateOutlineBuffer(p, c, s);
}

// Scans the turned chain at `level`; with two or more crossings, sorts them
// about (rx, ry).
void ScanAndSort(Program& p, float level, float rx, float ry, float c, float s) {
  drafting::IntersectScanLine(p, level);
  if (p.crossings.Count > 1) drafting::SortCrossings(p, 1, rx, ry, level, c, s);
}

// The line through (x, y) with direction (c, s) across object's chain.
void CrossAt(Program& p, int16_t object, int16_t mode, float c, float s, float x, float y) {
  p.crossings.Count = 0;
  if (object == 0) return;  // the buffer would keep another chain
  LoadTurned(p, object, mode, c, s);
  ScanAndSort(p, TurnedY(x, y, c, s), x, y, c, s);
}

void SwapCrossings(drafting::CrossingList& l) {
  std::swap(l.X[1], l.X[2]);
  std::swap(l.Y[1], l.Y[2]);
}

}  // namespace

int16_t IntersectOffsetLineWithOutline(Program& p, int16_t mode, float x1, float y1, float x2, float y2, float x3,
                                       float y3, float offset) {
  const int16_t piece = p.store.CurrentObject;
  p.crossings.Count = 0;
  if (piece == 0) return 0;
  float c = 1, s = 0;
  p.tools->CosSin(x1, y1, x2, y2, c, s);
  LoadTurned(p, piece, mode, c, s);
  const float level = TurnedY(x3, y3, c, s);
  float y = level + offset;  // the left side of P1 -> P2 first
  drafting::IntersectScanLine(p, y);
  if (offset != 0 && p.crossings.Count < 2) {
    y = level - offset;
    drafting::IntersectScanLine(p, y);
  }
  if (p.crossings.Count > 1) drafting::SortCrossings(p, 1, x3, y3, y, c, s);
  return p.crossings.Count;
}

int16_t IntersectSideLineWithOutline(Program& p, int16_t mode, float x1, float y1, float x2, float y2, float x3,
                                     float y3, float offset) {
  const int16_t piece = p.store.CurrentObject;
  p.crossings.Count = 0;
  if (piece == 0) return 0;
  float c = 1, s = 0;
  p.tools->CosSin(x1, y1, x2, y2, c, s);
  const float line = TurnedY(x1, y1, c, s), side = TurnedY(x3, y3, c, s) - line;
  constexpr float kOnTheLine = 0.001f;
  if (std::fabs(side) < kOnTheLine) return IntersectOffsetLineWithOutline(p, mode, x1, y1, x2, y2, x1, y1, offset);
  LoadTurned(p, piece, mode, c, s);
  float y = line + (side > 0 ? offset : -offset);  // the scan may nudge it off a vertex
  drafting::IntersectScanLine(p, y);
  if (p.crossings.Count > 1) drafting::SortCrossings(p, 1, x3, y3, y, c, s);
  return p.crossings.Count;
}

void IntersectLineWithPiece(Program& p, float x1, float y1, float x2, float y2, float x, float y) {
  IntersectOffsetLineWithOutline(p, drafting::kOutlineRun, x1, y1, x2, y2, x, y, 0);
}

void CrossOutlineNearEnds(Program& p, int16_t object, int16_t mode, float x1, float y1, float x2, float y2) {
  drafting::CrossingList& l = p.crossings;
  l.Count = 0;
  if (object == 0) return;
  float c = 1, s = 0;
  p.tools->CosSin(x1, y1, x2, y2, c, s);
  LoadTurned(p, object, mode, c, s);
  if (p.outline.Count == 0) {
    l.Count = 0;
    return;
  }
  float level = TurnedY(x1, y1, c, s);
  drafting::IntersectScanLine(p, level);
  if (l.Count > 1) {
    drafting::SortCrossings(p, 1, x1, y1, level, c, s);
    drafting::PickNearestCrossings(p, 0, x1, y1, x2, y2);
  } else if (p.files.GraphFileVersion == 4) {
    l.X[1] = x1, l.Y[1] = y1, l.X[2] = x2, l.Y[2] = y2;
    l.Count = 2;
  }
}

void IntersectAngleLineWithOutline(Program& p, int16_t object, float angle, float x, float y) {
  float c = 1, s = 0;
  AngleCosSin(angle, c, s);
  CrossAt(p, object, drafting::kOutlineRun, c, s, x, y);
}

void SetPointAngleAndCross(Program& p, int16_t piece, float angle, float& cx, float& cy, float fraction) {
  ElementStore& s = p.store;
  drafting::CrossingList& l = p.crossings;
  const int16_t s2 = store::ServiceElement(s, piece, 2), s3 = store::ServiceElement(s, piece, 3);
  s.ElemValue[s2] = angle;
  IntersectAngleLineWithOutline(p, piece, angle, cx, cy);
  if (l.Count < 2) {
    // Through the centre of the box of the outline vertices.
    bool any = false;
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    const int16_t end = store::ObjectEnd(s, piece);
    int16_t v = store::ServiceElement(s, piece, 4);
    for (int n = 0; n < kRingLength && v != end; ++n) {
      v = s.ElemNext[v];
      if (s.ElemType[v] != store::ElemOutlineVertex) continue;
      const float vx = s.ElemX[v], vy = s.ElemY[v];
      if (!any || vx < x0) x0 = vx;
      if (!any || vx > x1) x1 = vx;
      if (!any || vy < y0) y0 = vy;
      if (!any || vy > y1) y1 = vy;
      any = true;
    }
    if (!any) return;
    cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    IntersectAngleLineWithOutline(p, piece, angle, cx, cy);
    if (l.Count < 2) return;
  }
  // Crossing 1 is the head: the chord from crossing 2 to it turns within
  // 90 degrees of the grain direction, counted in whole degrees.
  float q = 0;
  p.tools->Angles(l.X[2], l.Y[2], l.X[1], l.Y[1], q);
  const float r = std::fmod(std::nearbyint(angle - q), 360.0f);
  if (std::fabs(r) > 90) SwapCrossings(l);
  const float gx = (l.X[2] - l.X[1]) * fraction, gy = (l.Y[2] - l.Y[1]) * fraction;
  s.ElemX[s2] = l.X[1] + gx;
  s.ElemY[s2] = l.Y[1] + gy;
  s.ElemX[s3] = l.X[2] - gx;
  s.ElemY[s3] = l.Y[2] - gy;
}

void SetPointAngleAtMidpoint(Program& p, int16_t piece) {
  const ElementStore& s = p.store;
  if (piece == 0) return;
  const int16_t s1 = store::ServiceElement(s, piece, 1), s2 = store::ServiceElement(s, piece, 2);
  float cx = (s.ElemX[piece] + s.ElemY[piece]) / 2;
  float cy = (s.ElemX[s1] + s.ElemY[s1]) / 2;
  SetPointAngleAndCross(p, piece, s.ElemValue[s2], cx, cy, 1.0f / 6);
}

bool SetDefaultGrainLine(Program& p, int16_t h) {
  ElementStore& s = p.store;
  if (h == 0 || (s.ElemType[h] != store::KindPiece && s.ElemType[h] != store::KindDigitizedPiece)) return false;
  const int32_t endRef = s.ElemAttr[h];
  if (endRef < -32768 || endRef > 32767) return false;
  const int16_t s2 = store::ServiceElement(s, h, 2), s3 = store::ServiceElement(s, h, 3);
  if (store::ServiceElement(s, h, 4) == static_cast<int16_t>(endRef)) return false;  // no vertices
  if (!(s.ElemX[s2] - s.ElemX[s3] == 0 && s.ElemY[s2] - s.ElemY[s3] == 0)) return false;
  const float before[4] = {s.ElemX[s2], s.ElemY[s2], s.ElemX[s3], s.ElemY[s3]};
  SetPointAngleAtMidpoint(p, h);
  return before[0] != s.ElemX[s2] || before[1] != s.ElemY[s2] || before[2] != s.ElemX[s3] || before[3] != s.ElemY[s3];
}

void TrimPieceCorner(Program& p, float angle, float x, float y, int16_t element) {
  const ElementStore& s = p.store;
  drafting::CrossingList& l = p.crossings;
  l.Count = 0;
  const int16_t piece = s.CurrentObject;
  if (piece == 0 || element == 0) return;
  int16_t ref = 0;
  if (p.command.record.CommandName.find("TrimCnr1") != std::string::npos) {
    geomutil::ElementReferencePoint(p, 0, piece, element, ref);  // the numbered outline corner nearest it
  } else {
    ref = geomutil::FindObjectVertex(p, piece, static_cast<int16_t>(s.ElemNumber[element] - store::kSeamNumberBase));
  }
  if (ref == 0) return;
  float c = 1, sn = 0;
  AngleCosSin(angle, c, sn);
  LoadTurned(p, piece, store::ElemSeamVertex, c, sn);
  const float refY = TurnedY(s.ElemX[ref], s.ElemY[ref], c, sn);
  float level;
  float& trim = p.pieces.TrimDistance;
  if (p.command.ReplayState[0] != 0) {
    if (p.files.GraphFileVersion == 4) {
      trim = std::fabs(trim);
      if (TurnedY(s.ElemX[element], s.ElemY[element], c, sn) < refY) trim = -trim;
    }
    level = refY + trim;
  } else {
    level = TurnedY(x, y, c, sn);
    trim = level - refY;
  }
  ScanAndSort(p, level, s.ElemX[ref], s.ElemY[ref], c, sn);
}

void SnapCutEndPoints(Program& p) {
  const ElementStore& s = p.store;
  drafting::CrossingList& l = p.crossings;
  int16_t* vertex = p.pieces.CrossingVertex;
  for (int k = 1; k <= 2; ++k) {
    p.pick.PickCursorX = l.X[k], p.pick.PickCursorY = l.Y[k];
    const int16_t e = PickPointNearCursor(p, 1);
    vertex[k - 1] = e;
    if (e == 0) return;
    l.X[k] = p.pick.PickFoundX, l.Y[k] = p.pick.PickFoundY;
  }
  p.pieces.DirectionFlag = -1;
  if (vertex[0] == vertex[1]) {
    const float ex = s.ElemX[vertex[0]], ey = s.ElemY[vertex[0]];
    const auto d2 = [&](int k) { return (l.X[k] - ex) * (l.X[k] - ex) + (l.Y[k] - ey) * (l.Y[k] - ey); };
    if (d2(1) > d2(2)) {
      SwapCrossings(l);
      p.pieces.DirectionFlag = 0;
    }
    return;
  }
  const int16_t last = store::SectionEnd(s, s.CurrentObject, 1);
  int16_t e = vertex[1];
  for (int n = 0; n < kRingLength && e != last && e != 0; ++n) {
    e = s.ElemNext[e];
    if (e != vertex[0]) continue;
    SwapCrossings(l);
    std::swap(vertex[0], vertex[1]);
    p.pieces.DirectionFlag = 0;
    break;
  }
}

void TakeCutLineEnds(Program& p) {
  store::AuxPointBuffer& a = p.work.Aux;
  drafting::CrossingList& l = p.crossings;
  const int16_t n = a.Count;
  if (n > 0) {
    int16_t none[3] = {0, 0, 0};
    store::DrawHighlightMarkers(p, p.work.Chain.Count, none[0], p.outline.Count, none[1], a.Count, none[2]);
    l.X[1] = a.X[1], l.Y[1] = a.Y[1];
    l.X[2] = a.X[n], l.Y[2] = a.Y[n];
    for (int16_t i = 2; i < n; ++i) {
      a.X[i - 1] = a.X[i], a.Y[i - 1] = a.Y[i];
      a.PointMark[i - 1] = a.PointMark[i];
      a.SectionMark[i - 1] = a.SectionMark[i];
    }
    a.Count = static_cast<int16_t>(n >= 2 ? n - 2 : 0);
    return;
  }
  store::DrawLine(p, l.X[1], l.Y[1], l.X[2], l.Y[2], geomutil::PenColour(0, p.shell.layout.BackgroundColour));
}

}  // namespace tamsu::pieces
