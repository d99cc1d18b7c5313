// cad/seams: the notch settings and the notch placing commands (notches.h).
#include "cad/seams/notches.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/pieces/piece_notches.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/seams/notch_form.h"
#include "cad/seams/notch_verbs.h"
#include "cad/seams/seam_chain.h"
#include "cad/seams/seam_steps.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::seams {

// ---- Shared with the notch edits (notch_verbs.h) ------------------------------------

namespace {
constexpr double kRadians = 0.017453292519943278;
constexpr int kMarkWalkLimit = 32767;  // no run of a piece is longer
}  // namespace

float Angle(Program& p, Pt a, Pt b) {
  float q = 0;
  p.tools->Angles(a.x, a.y, b.x, b.y, q);
  return q;
}
Pt Along(Pt a, double degrees, float length) {
  return {a.x + length * static_cast<float>(std::cos(degrees * kRadians)),
          a.y + length * static_cast<float>(std::sin(degrees * kRadians))};
}
bool Coincide(Pt a, Pt b) {
  return geomutil::FixThousandths(a.x - b.x) == 0 && geomutil::FixThousandths(a.y - b.y) == 0;
}

// The line P1-P2 with a chain of the current piece; true with a crossing pair.
bool Cross(Program& p, int16_t chain, Pt a, Pt b) {
  pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, chain, a.x, a.y, b.x, b.y);
  return p.crossings.Count >= 2;
}
void SetCrossings(Program& p, Pt a, Pt b) {
  drafting::CrossingList& x = p.crossings;
  x.Count = 2;
  x.X[1] = a.x, x.Y[1] = a.y, x.X[2] = b.x, x.Y[2] = b.y;
}
Pt Crossing(const Program& p, int k) { return {p.crossings.X[k], p.crossings.Y[k]}; }

// Mode 1: the notch from crossing 1 towards crossing 2; mode 2: between them.
void Mark(Program& p, int16_t mode) { pieces::BuildOutlineMark(p, mode); }

bool NormalAtNearestOutlineVertex(Program& p, Pt& p1, Pt& p2) {
  const int16_t v = pieces::PickPointNearCursor(p, 1);
  if (v == 0) return false;
  float a = Angle(p, At(p, v), At(p, StepOnChain(p, v, true)));
  a += geomutil::SignedChainArea(p, p.store.CurrentObject) >= 0 ? -90.0f : 90.0f;
  p1 = {p.pick.PickFoundX, p.pick.PickFoundY};
  p2 = Along(p1, a, 1);
  return true;
}

int16_t NotchPen(float value) { return static_cast<int16_t>(static_cast<int32_t>(std::nearbyint(value)) % 10); }

std::vector<int16_t> NotchOf(const Program& p, int16_t v) {
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0 || v == 0 || s.ElemType[v] != store::ElemNotchVertex)
    return {};
  const int16_t last = store::SectionEnd(s, h, 3);
  int16_t first = v;
  for (int n = 0; n < kMarkWalkLimit && NotchPen(s.ElemValue[first]) != 0; ++n) {
    const int16_t back = s.ElemPrev[first];
    if (back == 0 || s.ElemType[back] != store::ElemNotchVertex) break;
    first = back;
  }
  std::vector<int16_t> out{first};
  for (int16_t e = first; e != last && out.size() < static_cast<size_t>(kMarkWalkLimit);) {
    e = s.ElemNext[e];
    if (e == 0 || s.ElemType[e] != store::ElemNotchVertex || NotchPen(s.ElemValue[e]) == 0) break;
    out.push_back(e);
  }
  return out;
}

bool MarkWouldBeAdded(const Program& p) {
  const int16_t type = p.seams.NotchType;
  if (p.store.CurrentObject == 0 || type < 1 || type > pieces::kNotchShapes || type == 10) return false;
  return type != 13 || (p.seams.ConcaveWidth != 0 && p.seams.NotchLength != 0);
}

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int16_t kSelectedColour = 5;
// The chain of a crossing besides the cutting line: the seam line alone, the outline.
constexpr int16_t kSeamLine = store::ElemSeamVertex, kOutline = store::ElemOutlineVertex;
constexpr float kBisectorReach = 100;  // drawing units to the bisector's second point
// How far the scan line's nudge moves a crossing along a side at most, down
// to corners of about 12 degrees.
constexpr float kCornerNudge = 0.01f;

// The crossing pair nearest `from`, with the crossing nearer `from` first.
// The pair comes ordered towards both ends of the line, which puts the far
// crossing first when the other end lies nearer the cutting line.
bool CrossFrom(Program& p, Pt from, Pt towards) {
  if (!Cross(p, kCuttingLine, from, towards)) return false;
  if (Distance(Crossing(p, 2), from) < Distance(Crossing(p, 1), from)) SetCrossings(p, Crossing(p, 2), Crossing(p, 1));
  return true;
}

// Kinds 7 to 12 are marks built about their base point alone.
bool MarkKind(const Program& p) { return p.seams.NotchType >= 7 && p.seams.NotchType <= 12; }
bool MarkAtPoint(Program& p, Pt at) {
  SetCrossings(p, at, at);
  Mark(p, 1);
  return true;
}

// ---- The settings ----------------------------------------------------------------

bool Settled(Program& p) {
  ShowNotchSizes(p);
  p.command.MacroLayer = 0;
  return true;
}

bool Length(Program& p) {
  p.seams.NotchLength = StepValue(p, 1);
  p.seams.NotchValueName = p.command.input.StepValueHasText[0] != 0 ? p.command.input.StepText[0] : std::string();
  return Settled(p);
}
bool YLength(Program& p) {
  p.seams.YLength = StepValue(p, 1);
  return Settled(p);
}
bool ConcaveWidth(Program& p) {
  p.seams.ConcaveWidth = StepValue(p, 1);
  return Settled(p);
}
bool ButtonAlign(Program& p) {
  const float angle = StepValue(p, 1);
  p.seams.ButtonAngle = p.settings.AngleFactor == 1 ? static_cast<float>(angle / kRadians) : angle;
  const float align = std::clamp(StepValue(p, 2), -32768.0f, 32767.0f);
  p.seams.ButtonAlign = static_cast<int16_t>(std::nearbyint(align));
  return Settled(p);
}

// ---- At points ---------------------------------------------------------------------

bool SelCtrlPt(Program& p) {
  const int16_t c = Entry(p, 1), n = ListCount(p);
  if (c == 0) return false;
  const Pt q{p.drawing.TempPoints.X[c], p.drawing.TempPoints.Y[c]};
  if (MarkKind(p)) return MarkAtPoint(p, q);
  int16_t seam = 0;
  pieces::FindPieceElementById(p, p.drawing.TempPoints.VertexNumber[c], seam);
  Pt p1 = q, p2;
  if (seam != 0) {
    p1 = At(p, seam), p2 = q;
  } else {
    // The corner's bisector; entry 1 and the closing entry are one corner.
    const int16_t e = ElementOf(p, c);
    const int16_t next = StepOnChain(p, e, true), before = StepOnChain(p, c == 1 ? ElementOf(p, n) : e, false);
    float a1 = 0, a2 = 0;
    geomutil::ArcEndAngles(*p.tools, q.x, q.y, p.store.ElemX[next], p.store.ElemY[next], q.x, q.y,
                           p.store.ElemX[before], p.store.ElemY[before], a1, a2);
    p2 = Along(q, (a1 + a2) / 2, kBisectorReach);
  }
  if (!Cross(p, kCuttingLine, p1, p2)) return false;
  // The notch stands on the corner itself. A scan line through the first
  // point of a chain meets it only once moved off by a thousandth, which
  // would leave a notch on the first corner beside it, and a corner notch
  // beside its corner no longer follows the corner.
  const Pt corner = seam != 0 ? p1 : q;
  if (seam != 0 || Distance(Crossing(p, 1), corner) < kCornerNudge) SetCrossings(p, corner, Crossing(p, 2));
  Mark(p, 1);
  return true;
}

bool SnapOn(Program& p, int16_t chain) {
  const Pt at = StepPoint(p, 1);
  if (MarkKind(p)) return MarkAtPoint(p, at);
  p.pick.PickCursorX = at.x, p.pick.PickCursorY = at.y;
  Pt p1, p2;
  if (!NormalAtNearestOutlineVertex(p, p1, p2) || !Cross(p, chain, p1, p2)) return false;
  Mark(p, 1);
  return true;
}
bool SnapPos(Program& p) { return SnapOn(p, kCuttingLine); }
bool SnapPat(Program& p) { return SnapOn(p, kOutline); }

// Version-4 drawings give the two points as control points.
Pt PointOrControlPoint(const Program& p, int k) {
  if (p.files.GraphFileVersion == 4) {
    const int16_t e = Entry(p, k);
    if (e != 0) return {p.drawing.TempPoints.X[e], p.drawing.TempPoints.Y[e]};
  }
  return StepPoint(p, k);
}

bool Dir2pt(Program& p) {
  if (!CrossFrom(p, PointOrControlPoint(p, 2), PointOrControlPoint(p, 1))) return false;
  Mark(p, 1);
  return true;
}

bool Dir2PtLen(Program& p) {
  SetCrossings(p, StepPoint(p, 1), StepPoint(p, 2));
  Mark(p, 1);
  return true;
}

bool Len2Pos(Program& p) {
  const Pt tip = StepPoint(p, 1);
  if (!CrossFrom(p, StepPoint(p, 2), tip)) return false;
  const Pt base = Crossing(p, 1);
  p.crossings.X[2] = tip.x, p.crossings.Y[2] = tip.y;
  Mark(p, 2);
  if (p.command.record.CommandVerb == "Ytype") {
    // The second stroke from the tip, turned by the typed angle.
    const double a = (Angle(p, base, tip) + StepValue(p, 3)) * kRadians - kPi;
    const float arm = StepValue(p, 4);
    SetCrossings(p, tip,
                 {tip.x + arm * static_cast<float>(std::cos(a)), tip.y + arm * static_cast<float>(std::sin(a))});
    Mark(p, 2);
  }
  return true;
}

bool Len2PosPt(Program& p) {
  SetCrossings(p, StepPoint(p, 1), StepPoint(p, 2));
  Mark(p, 2);
  return true;
}

// ---- From outline sides ----------------------------------------------------------

bool EachSide(Program& p) {
  const int16_t c = Entry(p, 1), n = ListCount(p);
  if (c == 0) return false;
  int16_t e = ElementOf(p, c == n ? int16_t{1} : c);
  if (!Cross(p, kSeamLine, At(p, e), At(p, StepOnChain(p, e, true)))) return false;
  Mark(p, 1);
  e = ElementOf(p, c == 1 ? n : c);
  if (!Cross(p, kSeamLine, At(p, e), At(p, StepOnChain(p, e, false)))) return false;
  Mark(p, 1);
  return true;
}

// A pair of list positions that straddles the closing corner, taken the
// short way: entry 1 becomes the closing entry n.
void ShortWay(int16_t n, int16_t& a, int16_t& b) {
  if (b > n / 2.0f && a == 1) a = n;
  if (a > n / 2.0f && b == 1) b = n;
}

bool AlongCrv(Program& p) {
  int16_t a = Entry(p, 1), b = Entry(p, 2);
  const int16_t n = ListCount(p);
  if (a == 0 || b == 0) return false;
  ShortWay(n, a, b);
  const bool forward = a >= b;
  int16_t e = ElementOf(p, b), next = StepOnChain(p, e, forward);
  // A vertex repeating B's place gives no direction: the next one does.
  for (int guard = 0; Coincide(At(p, e), At(p, next)) && guard < store::kTempPointListSize * 8; ++guard) {
    e = next;
    next = StepOnChain(p, e, forward);
  }
  if (!Cross(p, kSeamLine, At(p, e), At(p, next))) return false;
  Mark(p, 1);
  return true;
}

// ---- The seam control points -------------------------------------------------------

// The piece given its outline control points back after a seam command.
void OutlineControlPointsBack(Program& p) {
  const int16_t h = p.store.CurrentObject;
  store::DrawTempPoints(p, 0);
  store::LoadCurveToTempPoints(p, h);
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, kSelectedColour);
  store::DrawTempPoints(p, 1);
  JournalSeamPicks(p);
}

bool ParaSeamOnList(Program& p) {
  const int16_t ea = Entry(p, 1), eb = Entry(p, 2);
  if (ea == 0 || eb == 0) return false;
  const Pt a = At(p, ElementOf(p, ea)), b = At(p, ElementOf(p, eb));
  const float d = StepValue(p, 3);
  float dx = a.x - b.x, dy = a.y - b.y;
  const float length = geomutil::VectorLength(dx, dy);
  if (geomutil::FixThousandths(length) != 0) dx *= d / length, dy *= d / length;
  const Pt off{dy, -dx};
  const bool one = Cross(p, kSeamLine, {b.x + off.x, b.y + off.y}, {a.x + off.x, a.y + off.y});
  const Pt first1 = Crossing(p, 1), second1 = Crossing(p, 2);
  const bool two = Cross(p, kSeamLine, {b.x - off.x, b.y - off.y}, {a.x - off.x, a.y - off.y});
  if (!one && !two) return false;
  // The line whose crossing lies nearer B; on equal distances the second.
  if (one && (!two || Distance(Crossing(p, 1), b) > Distance(first1, b))) SetCrossings(p, first1, second1);
  Mark(p, 1);
  return true;
}

// A seam command on the seam's control points; the piece gets its outline
// control points back, also when the command places nothing.
bool OnSeamControlPoints(Program& p, bool (*place)(Program&)) {
  if (!SeamControlPoints(p)) return false;
  if (place(p)) {
    OutlineControlPointsBack(p);
    return true;
  }
  store::LoadCurveToTempPoints(p, p.store.CurrentObject);
  return false;
}

bool ParaSeam(Program& p) { return OnSeamControlPoints(p, ParaSeamOnList); }

// ---- Along paths -------------------------------------------------------------------

struct Path {
  int16_t from = 0, to = 0;  // elements of the two ends
  bool forward = true;
  float sign = 0;  // the piece's orientation
};

// Where a walk along a path stands: the segment from start to end reached
// at element e, the length before it and through it. The divisions of one
// path go on from where the last stopped, so that k parts cost one walk of
// the path rather than k.
struct PathWalk {
  int16_t e = 0;
  Pt start{}, end{};
  float run = 0, before = 0;
  int steps = 0;
};

// One notch where the normal at distance d along the path meets the cutting
// line; false when it meets none (the command ends there). `at` is the walk
// of an earlier distance on the same path, or a fresh one.
bool PlaceNotchAtPathDistance(Program& p, const Path& path, float d, PathWalk& at) {
  if (at.e == 0 || d < at.before) {
    at = {};
    at.e = path.from;
    at.start = at.end = At(p, at.e);
  }
  // Already at the segment holding d: the walk would stop there again.
  const bool there = at.e != path.from && at.before <= d && d < at.run;
  for (; !there && at.e != path.to && at.steps < store::kTempPointListSize * 8; ++at.steps) {
    at.before = at.run;
    at.e = StepOnChain(p, at.e, path.forward);
    at.start = at.end, at.end = At(p, at.e);
    at.run += geomutil::VectorLength(at.end.x - at.start.x, at.end.y - at.start.y);
    if (d < 0 || (at.before <= d && d < at.run)) break;
  }
  const Pt start = at.start, end = at.end;
  const float before = at.before;
  const float a = Angle(p, start, end);
  const Pt q = Along(start, a, d - before);
  const bool right = path.forward == (path.sign >= 0);
  if (!Cross(p, kCuttingLine, q, Along(q, a + (right ? -90.0f : 90.0f), 1))) return false;
  Mark(p, 1);
  return true;
}

// The ends of a path command, the short way round the closing corner; false
// when they name one corner, which leaves no path to measure along.
bool PathEnds(Program& p, int16_t& s, int16_t& e) {
  s = Entry(p, 1), e = Entry(p, 2);
  if (s == 0 || e == 0) return false;
  ShortWay(ListCount(p), s, e);
  return s != e;
}

bool FixPcsItv(Program& p) {
  int16_t s = 0, e = 0;
  if (!PathEnds(p, s, e)) return false;
  const Path path{ElementOf(p, s), ElementOf(p, e), e >= s, geomutil::SignedChainArea(p, p.store.CurrentObject)};
  PathWalk walk;
  return PlaceNotchAtPathDistance(p, path, StepValue(p, 3), walk);
}
bool FixSeamItv(Program& p) { return OnSeamControlPoints(p, FixPcsItv); }

bool DividePcsItv(Program& p) {
  int16_t s = 0, e = 0;
  if (!PathEnds(p, s, e)) return false;
  if (e < s) std::swap(s, e);
  const Path path{ElementOf(p, s), ElementOf(p, e), true, geomutil::SignedChainArea(p, p.store.CurrentObject)};
  const float length = pieces::NodeChainLength(p, path.from, path.to);
  const float k = std::clamp(StepValue(p, 3), 1.0f, 32767.0f);
  const int parts = static_cast<int>(k - 1);
  // The piece's bounds once, after the last notch: after every notch they
  // walk every notch placed so far, and a division into thousands of parts
  // took time growing with the square of their count.
  struct Deferred {
    Program& p;
    explicit Deferred(Program& q) : p(q) { p.pieces.BoundsAfterMarks = 1; }
    ~Deferred() {
      p.pieces.BoundsAfterMarks = 0;
      geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
    }
  } deferred{p};
  PathWalk walk;
  for (int i = 1; i <= parts; ++i)
    if (!PlaceNotchAtPathDistance(p, path, length * static_cast<float>(i) / k, walk)) return false;
  return true;
}
bool DivideSeamItv(Program& p) { return OnSeamControlPoints(p, DividePcsItv); }

// ---- Dispatch ----------------------------------------------------------------------

using NotchVerb = bool (*)(Program&);  // true: the command took effect
struct NotchVerbRow {
  std::string_view name;
  NotchVerb run;
};

constexpr NotchVerbRow kNotchVerbs[] = {
    {"Length", Length},          {"YLength", YLength},         {"ConcaveWidth", ConcaveWidth},
    {"ButtonAlign", ButtonAlign}, {"SelCtrlPt", SelCtrlPt},    {"SnapPos", SnapPos},
    {"SnapPat", SnapPat},        {"Dir2pt", Dir2pt},           {"Dir2PtLen", Dir2PtLen},
    {"Len2Pos", Len2Pos},        {"Ytype", Len2Pos},           {"Len2PosPt", Len2PosPt},
    {"EachSide", EachSide},      {"AlongCrv", AlongCrv},       {"ParaSeam", ParaSeam},
    {"FixPcsItv", FixPcsItv},    {"FixSeamItv", FixSeamItv},   {"DividePcsItv", DividePcsItv},
    {"DivideSeamItv", DivideSeamItv},
    {"MoveNotch", MoveNotch},    {"MirrorNotch", MirrorNotch}, {"PcsToSeam", PcsToSeam},
    {"SymToNoc", SymToNoc},      {"DelOneNotch", DelOneNotch}, {"OpenDartNotch", OpenDartNotch},
    {"OpenDart1Notch", OpenDart1Notch}, {"FoldDart", FoldDart}, {"Walks", Walks},
    {"Walk", Walks},             {"CloseEdge1", CloseEdge1},   {"CloseEdge", CloseEdge},
    {"CloseDart", CloseEdge},    {"CloseDarts", CloseDarts},
    {"ChnNoc3ToSeam1", ConvertNotches}, {"ChnNoc13ToSeam1", ConvertNotches}, {"ChnNoc4ToSeam1", ConvertNotches},
    {"ChnNoc3ToSeam", ConvertNotches},  {"ChnNoc13ToSeam", ConvertNotches},  {"ChnNoc4ToSeam", ConvertNotches},
    {"ChnNocTtoI", ConvertNotches},     {"ChnNocItoT", ConvertNotches},      {"ChnNocItoU", ConvertNotches},
    {"ChnNocUtoI", ConvertNotches},
};

// The settings, the walks (which name their pieces) and the conversions
// (which may run over the layer) need no piece; every other verb does.
bool NeedsPiece(std::string_view verb) {
  return verb != "Length" && verb != "YLength" && verb != "ConcaveWidth" && verb != "ButtonAlign" &&
         verb != "Walks" && verb != "Walk" && verb.rfind("ChnNoc", 0) != 0;
}

}  // namespace

void RunNotchBlock(Program& p) {
  auto& r = p.command.record;
  for (const NotchVerbRow& row : kNotchVerbs) {
    if (row.name != r.CommandVerb) continue;
    if (NeedsPiece(row.name) && (p.store.CurrentObject == 0 || !p.tools)) return;
    if (row.run(p)) r.CommandDone = 1;
    return;
  }
  // A notch edit not carried out yet: refused by name, nothing journaled.
  p.command.MacroLayer = 0;
  if (!p.command.ReplayState[0]) words::RefuseNotBuilt(p, r.CommandName);
}

}  // namespace tamsu::seams
