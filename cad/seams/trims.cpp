// cad/seams: the seam corner and side trims and the seam-width check (trims.h).
#include "cad/seams/trims.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "cad/command/command.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/reference_point.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/seams/seam_chain.h"
#include "cad/seams/seam_steps.h"
#include "cad/seams/seam_form.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::seams {

namespace {

constexpr double kRadians = 0.017453292519943278;
constexpr int16_t kFirstJournaledLayer = 7;
constexpr int16_t kTrimRecord = -72;
constexpr int kRingLength = 32767;



float Angle(Program& p, Pt a, Pt b) {
  float q = 0;
  p.tools->Angles(a.x, a.y, b.x, b.y, q);
  return q;
}
Pt Moved(Pt a, double degrees, float by) {
  return {a.x + by * static_cast<float>(std::cos(degrees * kRadians)),
          a.y + by * static_cast<float>(std::sin(degrees * kRadians))};
}
float Sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }
float Cross(Pt o, Pt a, Pt b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

void WriteRecord(Program& p, const store::JournalLine& line) {
  if (p.command.MacroLayer < kFirstJournaledLayer) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line.text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

// The line through a and b with the piece's seam line.
bool CrossSeam(Program& p, Pt a, Pt b) {
  pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, store::ElemSeamVertex, a.x, a.y, b.x, b.y);
  return p.crossings.Count >= 2;
}
Pt Crossing(const Program& p, int k) { return {p.crossings.X[k], p.crossings.Y[k]}; }
Pt NearestCrossing(const Program& p, Pt to) {
  return Distance(Crossing(p, 1), to) <= Distance(Crossing(p, 2), to) ? Crossing(p, 1) : Crossing(p, 2);
}
void SetCrossings(Program& p, Pt a, Pt b) {
  auto& x = p.crossings;
  x.Count = 2;
  x.X[1] = a.x, x.Y[1] = a.y, x.X[2] = b.x, x.Y[2] = b.y;
}

// ---- The piece routines -----------------------------------------------------------

bool OnSegment(Pt a, Pt b, Pt q, float t) {
  const float dx = std::fabs(a.x - b.x), dy = std::fabs(a.y - b.y);
  const float d1x = std::fabs(a.x - q.x), d2x = std::fabs(b.x - q.x), d1y = std::fabs(a.y - q.y),
              d2y = std::fabs(b.y - q.y);
  return d1x + d2x - dx < t && d1y + d2y - dy < t && std::fabs(d1x * d2y - d2x * d1y) < (dx + dy) * t / 10;
}

int16_t AddSeamVertex(Program& p, Pt at, float value) {
  return store::AddObjectVertex(p, store::ElemSeamVertex, at.x, at.y, value, 1);
}

// ---- Finding the cut ---------------------------------------------------------------

// The corner entry of step k (0 when none). The last entry is the closing
// vertex of the seam (of the outline for the side trims), where the first
// lies: the corner at the ring's start, cut as the first entry. A click
// finds the first; a journal or another caller may name either.
int16_t CornerEntry(const Program& p, int k) {
  const store::ElementStore& s = p.store;
  const int16_t c = Entry(p, k);
  if (c <= 1 || c != ListCount(p)) return c;
  const int16_t e = ElementOf(p, c);
  const int16_t last = store::SectionEnd(s, s.CurrentObject, s.ElemType[e] == store::ElemSeamVertex ? 2 : 1);
  return e == last ? int16_t{1} : c;
}

// "TrimSide" and "CutSide": the two outline sides at corner c, moved out by v
// for "CutSide"; the apex of the moved sides into z.
bool SideCut(Program& p, int16_t c, float v, Pt& z) {
  const int16_t n = ListCount(p);
  const int16_t a = ElementOf(p, c == n ? int16_t{1} : c), d = ElementOf(p, c == 1 ? n : c);
  Pt A = At(p, a), B = At(p, StepOnChain(p, a, true)), D = At(p, d), E = At(p, StepOnChain(p, d, false));
  if (v != 0) {
    const float theta = Angle(p, A, B), s = Sign(Cross(A, B, E));
    A = Moved(A, theta - 90 * s, v), B = Moved(B, theta - 90 * s, v);
  }
  if (!CrossSeam(p, A, B)) return false;
  const Pt nearA = NearestCrossing(p, A);
  if (v != 0) {
    const float theta = Angle(p, D, E), s = Sign(Cross(D, E, B));
    D = Moved(D, theta - 90 * s, v), E = Moved(E, theta - 90 * s, v);
    float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
    geomutil::LineThroughTwoPoints(A.x, A.y, B.x, B.y, a1, b1, c1);
    geomutil::LineThroughTwoPoints(D.x, D.y, E.x, E.y, a2, b2, c2);
    int16_t count = 0;
    p.tools->LnLn(a1, b1, c1, a2, b2, c2, count, z.x, z.y);
    if (count < 1) return false;
    D = z;
  }
  if (!CrossSeam(p, D, E)) return false;
  SetCrossings(p, NearestCrossing(p, D), nearA);
  return true;
}

// "TrimCnr1": square to the bisector of seam corner c, through the step 2
// point; "AngTrimCnr1": at the typed angle through the step 3 point.
bool CornerLine(Program& p, int16_t c, float angle, Pt through) {
  pieces::TrimPieceCorner(p, angle, through.x, through.y, ElementOf(p, c));
  if (p.crossings.Count < 2) return false;
  WriteRecord(p, store::JournalLine().Int(kTrimRecord).Single(p.pieces.TrimDistance));
  return true;
}

float BisectorSquare(Program& p, int16_t c) {
  const int16_t n = ListCount(p), e = ElementOf(p, c);
  const int16_t next = StepOnChain(p, e, true), prev = StepOnChain(p, c == 1 ? ElementOf(p, n) : e, false);
  const Pt C = At(p, e), N = At(p, next), B = At(p, prev);
  float toPrev = 0, toNext = 0;
  if (p.files.GraphFileVersion == 4) {
    toPrev = Angle(p, C, B), toNext = Angle(p, C, N);
  } else {
    geomutil::ArcEndAngles(*p.tools, C.x, C.y, B.x, B.y, C.x, C.y, N.x, N.y, toPrev, toNext);
  }
  return (toPrev + toNext) / 2 - 90;
}

// ---- Cutting -------------------------------------------------------------------------

// Replaces the seam vertices about corner c by the crossings (and the apex).
bool Cut(Program& p, int16_t c, bool apex, Pt z) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  const int16_t outlineEnd = store::SectionEnd(s, h, 1), last = store::SectionEnd(s, h, 2);
  if (last == 0) return false;
  Pt p1 = Crossing(p, 1), p2 = Crossing(p, 2);
  int16_t found[2] = {0, 0};
  if (FindSeamSegmentsOfCrossings(p, outlineEnd, last, p1.x, p1.y, p2.x, p2.y, found) < 2) return false;
  const int16_t first = s.ElemNext[outlineEnd];
  int16_t f1 = found[0], f2 = found[1];
  // The vertices between the crossings' segments go: the second must follow
  // the first within the seam, or the deletion would run on past the seam's
  // end into the rest of the store (an outline that meets itself can give
  // its crossings in the other order).
  {
    bool f1Seen = false, ordered = false;
    for (int16_t v = first, n = 0; n < kRingLength && v != 0; v = s.ElemNext[v], ++n) {
      f1Seen = f1Seen || v == f1;
      if (v == f2) {
        ordered = f1Seen;
        break;
      }
      if (v == last) break;
    }
    // At the seam's start the first segment's vertex goes, so the second
    // crossing may not lie on it.
    if (!ordered || (c == 1 && f1 == f2 && first != f1)) return false;
  }
  EraseCurrentPiece(p);
  p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  const auto deleteAfter = [&](int16_t from, int16_t upTo) {  // from's successors before upTo
    if (from == upTo) return;
    for (int n = 0; n < kRingLength; ++n) {
      const int16_t v = s.ElemNext[from];
      if (v == upTo || v == 0) break;
      store::DeleteObjectVertex(p, v);
    }
  };
  const bool v4 = p.files.GraphFileVersion == 4;
  if (c != 1) {
    deleteAfter(f1, f2);
    s.ElemX[f2] = p1.x, s.ElemY[f2] = p1.y, s.ElemValue[f2] = 2;
    if (v4) {
      int16_t& counter = s.ElemNumber[store::ServiceElement(s, h, 2)];
      s.ElemNumber[f2] = ++counter;
    }
    s.InsertAnchors[1] = f2;
    if (apex && !v4) AddSeamVertex(p, z, 2);
    AddSeamVertex(p, p2, 2);
  } else {
    // The corner at the seam's start and end: its first and closing
    // vertices both come to P1.
    if (first != f1) {
      deleteAfter(first, f1);
      store::DeleteObjectVertex(p, f1);
    }
    deleteAfter(f2, last);
    s.ElemX[first] = p1.x, s.ElemY[first] = p1.y, s.ElemValue[first] = 0;
    s.ElemX[last] = p1.x, s.ElemY[last] = p1.y, s.ElemValue[last] = 2;
    s.InsertAnchors[1] = f2 == first ? first : f2;
    const int16_t added = AddSeamVertex(p, p2, 2);
    if (apex && added != 0) {
      s.InsertAnchors[1] = added;
      AddSeamVertex(p, z, 2);
    }
  }
  s.InsertAnchors[1] = 0;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  RefreshCurrentPiece(p);
  return true;
}

}  // namespace

int FindSeamSegmentsOfCrossings(const Program& p, int16_t before, int16_t last, float& x1, float& y1, float& x2,
                                float& y2, int16_t (&found)[2]) {
  const store::ElementStore& s = p.store;
  const float t = 0.02f / p.settings.UnitFactor;
  Pt p1{x1, y1}, p2{x2, y2};
  int count = 0;
  int16_t a = s.ElemNext[before];
  for (int n = 0; n < kRingLength && a != last && a != 0; ++n) {
    const int16_t b = s.ElemNext[a];
    if (count == 0 && OnSegment(At(p, a), At(p, b), p1, t)) found[count++] = a;
    if (OnSegment(At(p, a), At(p, b), p2, t)) {
      found[count++] = a;
      if (count == 1) std::swap(p1, p2);
      if (count == 2) break;
    }
    a = b;
  }
  x1 = p1.x, y1 = p1.y, x2 = p2.x, y2 = p2.y;
  return count;
}

bool TrimCorner(Program& p) {
  if (p.store.CurrentObject == 0 || !p.tools) return false;
  const std::string_view verb = p.command.record.CommandVerb;
  const bool side = verb == "TrimSide" || verb == "CutSide";
  Pt z;
  bool apex = false;
  int16_t c = 0;
  if (side) {
    c = CornerEntry(p, 1);
    const float v = verb == "CutSide" ? StepValue(p, 2) : 0.0f;
    if (c == 0 || store::SectionEnd(p.store, p.store.CurrentObject, 2) == 0 || !SideCut(p, c, v, z)) return false;
    apex = v != 0;
  } else {
    if (!SeamControlPoints(p)) return false;
    bool found = false;
    if (verb == "TrimCnr1" || verb == "TrimCnr") {
      c = CornerEntry(p, 1);
      found = c != 0 && CornerLine(p, c, BisectorSquare(p, c), StepPoint(p, 2));
    } else if (verb == "AngTrimCnr1" || verb == "AngTrimCnr") {
      c = CornerEntry(p, 2);
      float angle = StepValue(p, 1);
      if (p.settings.AngleFactor == 1) angle = static_cast<float>(angle / kRadians);
      found = c != 0 && CornerLine(p, c, angle, StepPoint(p, 3));
    } else {
      c = CornerEntry(p, 3);
      if (p.command.ReplayState[1] == 0 && p.crossings.Count >= 2)
        store::DrawLine(p, p.crossings.X[1], p.crossings.Y[1], p.crossings.X[2], p.crossings.Y[2],
                        p.shell.layout.BackgroundColour);
      found = c != 0 && p.command.input.StepText[3] == "Y";
      if (found) {
        p.command.input.StepElement[2] = c;  // the walk measures from the step's entry
        pieces::LocateChainDistancePoints(p);
        found = p.crossings.Count >= 2;
      }
    }
    if (!found) {
      store::LoadCurveToTempPoints(p, p.store.CurrentObject);
      return false;
    }
  }
  if (!Cut(p, c, apex, z)) {
    if (!side) store::LoadCurveToTempPoints(p, p.store.CurrentObject);
    return false;
  }
  if (!side) JournalSeamPicks(p);
  p.crossings.Count = 0;
  return true;
}

bool CheckStiVal(Program& p) {
  p.command.MacroLayer = 0;
  const store::ElementStore& s = p.store;
  const int16_t h = p.command.input.StepPickObject[0];
  int16_t v = p.command.input.StepPickElement[0];
  if (h == 0 || v == 0) return false;
  const int16_t seamEnd = store::SectionEnd(s, h, 2);
  int16_t mode = 2;
  if (seamEnd != 0) {
    mode = 1;
    // The numbered vertex that begins the picked side.
    for (int n = 0; n < kRingLength && v != 0 && s.ElemNumber[v] == 0 && v != h; ++n) v = s.ElemPrev[v];
    if (v == 0 || v == h || s.ElemNumber[v] == 0) return false;
  }
  int16_t r = 0;
  geomutil::ElementReferencePoint(p, mode, h, v, r);
  if (r == 0) return false;
  float a = 0, b = 0, c = 0;
  geomutil::ElementLineCoefficients(p, v, a, b, c);
  if (seamEnd != 0) {
    // The end of the first seam side from R on parallel to the picked side,
    // within one turn of the seam line.
    const int16_t first = s.ElemNext[store::SectionEnd(s, h, 1)];
    int16_t start = r == seamEnd ? first : r;
    const int16_t from = start;
    bool parallel = false;
    for (int n = 0; n < kRingLength && !parallel; ++n) {
      float a2 = std::nanf(""), b2 = std::nanf(""), c2 = 0;  // a side of no length is parallel to nothing
      geomutil::ElementLineCoefficients(p, start, a2, b2, c2);
      r = s.ElemNext[start];
      parallel = geomutil::FixTenThousandths(a * b2 - b * a2) == 0;
      start = r == seamEnd ? first : r;
      if (start == from) break;
    }
    if (!parallel) return false;
  } else {
    const int16_t after = s.ElemNext[r];
    if (s.ElemType[after] == store::ElemNotchVertex && s.ElemValue[after] == 0) r = s.ElemPrev[r];
  }
  const float length = geomutil::VectorLength(a, b);
  if (length == 0) return false;
  float d = geomutil::RoundToFiveDecimals(std::fabs(a * s.ElemX[r] + b * s.ElemY[r] - c) / length);
  if (p.settings.InchEighthsOption != 0) d = geomutil::ToEighthsNotation(d);
  ShowMeasuredSeamWidth(p, d);
  return true;
}

}  // namespace tamsu::seams
