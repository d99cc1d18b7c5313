// cad/workspace/conversion: the transforms of the selection (conversion.h).
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <algorithm>
#include <string>
#include <vector>

#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/piece_notches.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "cad/workspace/conversion/conversion.h"
#include "cad/workspace/conversion/conversion_internal.h"
#include "cad/workspace/workspace.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "geometry/tools.h"

namespace tamsu::workspace {

namespace {

using drafting::Point2;
using store::ElementStore;
constexpr double kDegree = 0.017453292519943278;

enum class Kind : uint8_t { Copy, Rotate, Increase, Shrink, Mirror, Rel2pts };

// The parameters of one command and of the copy being made.
struct Transform {
  Kind kind = Kind::Copy;
  float dx = 0, dy = 0;  // Copy
  float a = 0;           // Rotate, Rel2pts
  float f = 1;           // Increase
  float fx = 1, fy = 1;  // Shrink
  float twoTheta = 0;    // Mirror
  Point2 centre;         // Rotate, Increase: P2
  Point2 base, target;   // Rel2pts: P1 and P3
  // Copy i.
  float ox = 0, oy = 0, angle = 0, cs = 1, sn = 0, g = 1;
  Point2 shrinkAbout;  // Shrink: the centre of the source object's extent

  void ForCopy(int i) {
    ox = static_cast<float>(i) * dx, oy = static_cast<float>(i) * dy;
    angle = kind == Kind::Rel2pts ? a : static_cast<float>(i) * a;
    cs = static_cast<float>(std::cos(angle * kDegree));
    sn = static_cast<float>(std::sin(angle * kDegree));
    g = static_cast<float>(std::pow(static_cast<double>(f), i));
  }
};

Point2 Map(Program& p, const Transform& t, float x, float y) {
  switch (t.kind) {
    case Kind::Copy: return {x + t.ox, y + t.oy};
    case Kind::Rotate: {
      const float rx = x - t.centre.x, ry = y - t.centre.y;
      return {t.centre.x + rx * t.cs - ry * t.sn, t.centre.y + rx * t.sn + ry * t.cs};
    }
    case Kind::Increase: return {t.centre.x + (x - t.centre.x) * t.g, t.centre.y + (y - t.centre.y) * t.g};
    case Kind::Shrink: return {t.shrinkAbout.x + (x - t.shrinkAbout.x) * t.fx, t.shrinkAbout.y + (y - t.shrinkAbout.y) * t.fy};
    case Kind::Mirror: {
      float x2 = x, y2 = y;
      p.tools->Mirror(3, x, y, x2, y2);
      return {x2, y2};
    }
    case Kind::Rel2pts: {
      float x2 = x, y2 = y;
      p.tools->Depend(4, x, y, x2, y2);
      return {x2, y2};
    }
  }
  return {x, y};
}

// Arc and dimension angles: not brought into 0 to 360.
float MapAngle(const Transform& t, float angle) {
  switch (t.kind) {
    case Kind::Rotate:
    case Kind::Rel2pts: return angle + t.angle;
    case Kind::Mirror: return t.twoTheta - angle;
    default: return angle;
  }
}

// An object's own angle (service element 2) keeps its sign.
float MapSignedAngle(const Transform& t, float value) {
  float m = MapAngle(t, value);
  if (t.kind == Kind::Copy || t.kind == Kind::Increase || t.kind == Kind::Shrink) return value;
  geomutil::NormaliseAngle(m);
  return value < 0 ? m - 360 : m;
}

float Radius(const Transform& t, float r) {
  if (t.kind == Kind::Increase) return r * t.g;
  if (t.kind == Kind::Shrink) return r * (t.fx + t.fy) / 2;
  return r;
}

void StyleFrom(Program& p, int16_t e) {
  const int32_t attr = p.store.ElemAttr[e];
  p.command.record.FamilyColour = attr / 10;
  p.shell.layout.LineType = static_cast<int16_t>(attr % 10);
}

// ---- Texts ------------------------------------------------------------------------

constexpr int32_t kNoColour = std::numeric_limits<int32_t>::min();

// A new record holding `text`; 0 when the text store refused it (told).
float NewTextRecord(Program& p, const std::string& text) {
  try {
    return geomutil::WriteNewTextRecord(p, text);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return 0;
  }
}

// The record r duplicated into a new one, its placement transformed; the
// source's colour field is not written again, so the copy takes the colour
// of its element. A text without a size: a label is duplicated as it
// stands, a piece text (`pieceText`) is left out (0 returned, nothing
// written).
float TransformedText(Program& p, const Transform& t, float r, bool pieceText) {
  std::string raw;
  try {
    raw = geomutil::ReadTextRecord(p, r);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return 0;
  }
  std::string text = raw;
  float size = 0, angle = 0, x = 0, y = 0;
  int32_t colour = kNoColour;
  store::DrawElementText(p, store::kTextSplit, text, size, angle, x, y, colour);
  if (!(size > 0)) return pieceText ? 0.0f : NewTextRecord(p, raw);
  Point2 at{x, y};
  switch (t.kind) {
    case Kind::Copy: at = {x + t.ox, y + t.oy}; break;
    case Kind::Rotate:
    case Kind::Rel2pts: {
      float m = angle + t.angle;
      angle = geomutil::NormaliseAngle(m);
      at = Map(p, t, x, y);
      break;
    }
    case Kind::Increase: size *= t.g, at = Map(p, t, x, y); break;
    case Kind::Shrink: size *= (t.fx + t.fy) / 2, at = Map(p, t, x, y); break;
    case Kind::Mirror: {
      const double up = -angle * kDegree;
      at = Map(p, t, static_cast<float>(x + size * std::sin(up)), static_cast<float>(y + size * std::cos(up)));
      angle = t.twoTheta - angle;
      break;
    }
  }
  const std::string sep(store::kTextFieldSeparator);
  const std::string out = text + sep + vb::CStr(size) + sep + vb::CStr(angle) + sep + vb::CStr(at.x) + sep + vb::CStr(at.y);
  return NewTextRecord(p, out);
}

// ---- Geometry and element entries -------------------------------------------------------

void CopyGeometry(Program& p, const Transform& t, int16_t e, bool join) {
  ElementStore& s = p.store;
  const int16_t type = s.ElemType[e];
  if (!IsGeometryItemType(type)) return;  // a mold range
  StyleFrom(p, e);
  float x = s.ElemX[e], y = s.ElemY[e], v = s.ElemValue[e];
  if (type == store::ElemInfiniteLine) {
    const float a = x, b = y, c = v;
    switch (t.kind) {
      case Kind::Copy: v = c + a * t.ox + b * t.oy; break;
      case Kind::Rotate:
      case Kind::Rel2pts: {
        const Point2 from = t.kind == Kind::Rotate ? t.centre : t.base;
        const Point2 to = t.kind == Kind::Rotate ? t.centre : t.target;
        const float c0 = c - a * from.x - b * from.y;
        x = a * t.cs - b * t.sn, y = a * t.sn + b * t.cs;
        v = x * to.x + y * to.y + c0;
        break;
      }
      case Kind::Increase: {
        const Point2 q = a != 0 ? Point2{c / a, 0} : Point2{0, b != 0 ? c / b : 0};
        v = c + a * (t.centre.x - q.x) * (1 - t.g) + b * (t.centre.y - q.y) * (1 - t.g);
        break;
      }
      case Kind::Mirror: {
        Point2 q1, q2;
        if (a != 0) q1 = {c / a, 0}, q2 = {(c - b) / a, 1};
        else q1 = {0, b != 0 ? c / b : 0}, q2 = {1, b != 0 ? c / b : 0};
        const Point2 m1 = Map(p, t, q1.x, q1.y), m2 = Map(p, t, q2.x, q2.y);
        const float l = geomutil::VectorLength(m2.y - m1.y, m1.x - m2.x);
        if (l > 0) {
          x = (m2.y - m1.y) / l, y = (m1.x - m2.x) / l;
          v = x * m2.x + y * m2.y;
        }
        break;
      }
      case Kind::Shrink: break;
    }
  } else {
    const Point2 m = Map(p, t, x, y);
    x = m.x, y = m.y;
    if (type == store::ElemCircle && t.kind == Kind::Increase) v *= t.g;
  }
  const int16_t made = store::AddPoint(p, type, x, y, v, 1);
  if (made != 0 && join) AddGeometryItem(p, made);
}

bool IsRun(int16_t type) { return type == store::ElemOutlineVertex || type == store::ElemCurveVertex; }
bool IsMark(int16_t type) { return type == store::ElemNotchVertex || type == store::ElemSymbolVertex; }
// A mark goes on while the next vertex has its type and no mark start.
bool MarkGoesOn(const ElementStore& s, int16_t e, int16_t type) {
  return s.ElemType[e] == type && std::lround(s.ElemValue[e]) % 10 != 0;
}
float MirroredSymbolCode(const Transform& t, int16_t type, float v) {
  if (t.kind != Kind::Mirror || type != store::ElemSymbolVertex) return v;
  if (v == 2) return 3;
  if (v == 3) return 2;
  return v;
}

struct ElementRun {
  int16_t pattern = 0;  // the new pattern of "New Pattern" copies, made once a command
  // The objects the copies went into, their bounds brought up to date once
  // all copies are made: after every copy, many repeats of a selection
  // would walk an ever longer object again each time.
  std::vector<int16_t> touched;
};

int16_t AddCopiedVertex(Program& p, const Transform& t, int16_t e, float value) {
  const ElementStore& s = p.store;
  const Point2 m = Map(p, t, s.ElemX[e], s.ElemY[e]);
  return store::AddObjectVertex(p, s.ElemType[e], m.x, m.y, value, 0);
}

// Entry k (and k + 1 for a run) copied into the object that receives it.
void CopyElement(Program& p, const Transform& t, int k, bool join, ElementRun& run) {
  ElementStore& s = p.store;
  const WorkspaceSelection& w = p.workspace.Selection;
  const int16_t v = w.SelNode[k], owner = w.SelOwner[k];
  const int16_t type = s.ElemType[v];
  StyleFrom(p, v);
  int16_t target = 0;
  if (IsMark(type)) target = w.SelTag[k] != 0 ? w.SelTag[k] : owner;  // a mark stays on a piece
  else if (p.workspace.ElementMergeOption == 1) target = owner;
  else target = run.pattern;
  if (target == 0 || s.ElemType[target] < store::KindPattern) {
    store::BeginObject(p, store::KindPattern);
    if (s.CurrentObject == 0) return;
    target = run.pattern = s.CurrentObject;
  }
  s.CurrentObject = target;
  s.InsertAnchors[1] = 0;
  std::vector<int16_t> made;
  if (IsRun(type)) {
    // The run from its first to its last vertex, never past its object's end.
    const int16_t last = w.SelNode[k + 1], end = store::ObjectEnd(s, owner);
    made.push_back(AddCopiedVertex(p, t, v, 0));
    for (int16_t e = v; e != last && e != end;) {
      e = s.ElemNext[e];
      made.push_back(AddCopiedVertex(p, t, e, s.ElemValue[e]));
    }
  } else if (type == store::ElemArcVertex) {
    const Point2 c = Map(p, t, s.ElemX[v], s.ElemY[v]);
    float r = Radius(t, s.ElemValue[v]);
    made.push_back(store::AddObjectVertex(p, type, c.x, c.y, r, 0));
    const int16_t angles = s.ElemNext[v];
    float value = s.ElemValue[angles];
    made.push_back(store::AddObjectVertex(p, s.ElemType[angles], MapAngle(t, s.ElemX[angles]),
                                          MapAngle(t, s.ElemY[angles]), value, 0));
  } else if (IsMark(type)) {
    int16_t chain = 0;
    if (p.files.GraphFileVersion == 4) pieces::MarkPieceChain(p, chain);
    made.push_back(AddCopiedVertex(p, t, v, s.ElemValue[v]));
    for (int16_t e = s.ElemNext[v]; MarkGoesOn(s, e, type); e = s.ElemNext[e])
      made.push_back(AddCopiedVertex(p, t, e, MirroredSymbolCode(t, type, s.ElemValue[e])));
    chain = 1;
    if (p.files.GraphFileVersion == 4) pieces::MarkPieceChain(p, chain);
  } else {
    const float value = s.ElemValue[v];
    made.push_back(AddCopiedVertex(p, t, v, type == store::ElemCircleVertex ? Radius(t, value) : value));
  }
  s.InsertAnchors[1] = 0;
  if (std::find(run.touched.begin(), run.touched.end(), s.CurrentObject) == run.touched.end())
    run.touched.push_back(s.CurrentObject);
  if (made.empty() || made.front() == 0) return;
  if (join) {
    const int before = w.SelCount;
    AddElementItem(p, s.CurrentObject, made.front(), made.back());
    if (IsMark(type) && w.SelCount > before) p.workspace.Selection.SelTag[w.SelCount] = w.SelTag[k];
    return;
  }
  // Drawn in its own colour: a run's and a mark's segments, an arc, a vertex.
  for (size_t i = made.size() > 1 ? 1 : 0; i < made.size(); ++i)
    if (made[i] != 0) store::DrawElement(p, made[i], s.ElemAttr[made[i]] / 10);
}

// ---- Object entries -------------------------------------------------------------------

void CopyObject(Program& p, const Transform& t, int16_t src, bool join) {
  ElementStore& s = p.store;
  const int16_t kind = s.ElemType[src];
  store::BeginObject(p, kind);
  const int16_t h = s.CurrentObject;
  if (h == 0) return;
  int16_t sv[5], dv[5];
  for (int k = 0; k <= 4; ++k) sv[k] = store::ServiceElement(s, src, k), dv[k] = store::ServiceElement(s, h, k);
  for (int k = 1; k <= 4; ++k) s.ElemNumber[dv[k]] = s.ElemNumber[sv[k]];  // the header keeps its new number
  const bool copy = t.kind == Kind::Copy;
  // The extent: moved under Copy, recomputed by the others.
  for (int k = 0; k <= 1; ++k) {
    s.ElemX[dv[k]] = s.ElemX[sv[k]] + (copy ? (k == 0 ? t.ox : t.oy) : 0);
    s.ElemY[dv[k]] = s.ElemY[sv[k]] + (copy ? (k == 0 ? t.ox : t.oy) : 0);
    s.ElemValue[dv[k]] = s.ElemValue[sv[k]] + (copy && kind == store::KindText ? (k == 0 ? t.ox : t.oy) : 0);
  }
  const auto point = [&](int k) {
    const Point2 m = Map(p, t, s.ElemX[sv[k]], s.ElemY[sv[k]]);
    s.ElemX[dv[k]] = m.x, s.ElemY[dv[k]] = m.y;
    s.ElemValue[dv[k]] = s.ElemValue[sv[k]];
  };
  const auto keep = [&](int k) {
    s.ElemX[dv[k]] = s.ElemX[sv[k]], s.ElemY[dv[k]] = s.ElemY[sv[k]], s.ElemValue[dv[k]] = s.ElemValue[sv[k]];
  };
  const auto labels = [&] {
    float* fields[3] = {&s.ElemX[dv[4]], &s.ElemY[dv[4]], &s.ElemValue[dv[4]]};
    const float from[3] = {s.ElemX[sv[4]], s.ElemY[sv[4]], s.ElemValue[sv[4]]};
    for (int j = 0; j < 3; ++j) *fields[j] = from[j] != 0 ? TransformedText(p, t, from[j], false) : 0.0f;
  };
  if (kind == store::KindDimension) {
    for (int k = 2; k <= 4; ++k) s.ElemType[dv[k]] = s.ElemType[sv[k]], s.ElemAttr[dv[k]] = s.ElemAttr[sv[k]];
    point(2);
    const int16_t t3 = s.ElemType[sv[3]];
    if (t3 == store::ElemDimAngle || t3 == 47) {
      s.ElemX[dv[3]] = MapAngle(t, s.ElemX[sv[3]]), s.ElemY[dv[3]] = MapAngle(t, s.ElemY[sv[3]]);
      s.ElemValue[dv[3]] = s.ElemValue[sv[3]] * (t.kind == Kind::Increase ? t.g : 1);
    } else {
      point(3);
      if (t.kind == Kind::Increase) s.ElemValue[dv[3]] *= t.g;
    }
    point(4);
    const int16_t t4 = s.ElemType[sv[4]];
    if (t.kind == Kind::Increase && (t4 == store::ElemDimAngle || t4 == store::ElemDimRadius || t4 == 47))
      s.ElemValue[dv[4]] *= t.g;
  } else if (kind == store::KindText) {
    keep(2), keep(3);
    if (t.kind == Kind::Increase) {
      for (int k = 2; k <= 3; ++k) s.ElemX[dv[k]] *= t.g, s.ElemY[dv[k]] *= t.g;
    } else if (t.kind == Kind::Mirror) {
      const float c = s.ElemValue[sv[2]];
      s.ElemValue[dv[2]] = c == 0 ? 1.0f : c == 2 ? 3.0f : c < 2 ? 0.0f : 2.0f;
      s.ElemValue[dv[3]] = (t.twoTheta - 180) + s.ElemValue[sv[3]];
    } else if (t.kind == Kind::Rotate || t.kind == Kind::Rel2pts) {
      s.ElemValue[dv[3]] = s.ElemValue[sv[3]] + t.angle;
    }
    point(4);
  } else {
    if (kind == store::KindHatch) {
      s.ElemType[dv[2]] = s.ElemType[sv[2]], s.ElemAttr[dv[2]] = s.ElemAttr[sv[2]];
      keep(2);
      if (t.kind == Kind::Increase) s.ElemY[dv[2]] *= t.g;
      else if (t.kind != Kind::Copy) s.ElemX[dv[2]] = MapAngle(t, s.ElemX[sv[2]]);
      keep(4);
    } else {
      point(2);
      s.ElemValue[dv[2]] = MapSignedAngle(t, s.ElemValue[sv[2]]);
      labels();
    }
    point(3);
  }
  // The vertices, with their sources' numbers.
  {
    store::NumberingSuspended own(p);
    const int16_t end = store::ObjectEnd(s, src);
    for (int16_t e = sv[4]; e != end;) {
      e = s.ElemNext[e];
      const int16_t type = s.ElemType[e];
      StyleFrom(p, e);
      const int16_t number = s.ElemNumber[e] < 0 ? int16_t{0} : s.ElemNumber[e];
      float value = s.ElemValue[e];
      Point2 at{s.ElemX[e], s.ElemY[e]};
      if (type == store::ElemTextAnchor || type == store::ElemTextLine) {
      } else if (type == store::ElemArcVertex && value < 0) {
        at = {MapAngle(t, at.x), MapAngle(t, at.y)};
      } else if (type == store::ElemPieceTextVertex && value > 0) {
        value = TransformedText(p, t, value, true);
        if (value == 0) continue;  // a text without a size is left out
        at = Map(p, t, at.x, at.y);
      } else {
        at = Map(p, t, at.x, at.y);
        if ((type == store::ElemArcVertex || type == store::ElemCircleVertex) && value >= 0) value = Radius(t, value);
        value = MirroredSymbolCode(t, type, value);
      }
      store::AddObjectVertexCarryingNumber(p, type, at.x, at.y, value, number);
    }
  }
  if (!copy) geomutil::UpdateObjectBounds(p, h);
  s.CurrentObject = 0;
  if (join) AddWholeObjectItem(p, h);
  else store::DrawObjectOfKind(p, h, -1);
}

// ---- The common run ----------------------------------------------------------------------

bool Shrinkable(const Program& p, const WorkspaceSelection& w, int k) {
  if (w.SelOwner[k] == 0 || w.SelNode[k] != 0) return false;
  const int16_t kind = p.store.ElemType[w.SelOwner[k]];
  return kind == store::KindPattern || kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

void CopyEntry(WorkspaceSelection& w, int to, int from) {
  w.SelNode[to] = w.SelNode[from], w.SelOwner[to] = w.SelOwner[from], w.SelTag[to] = w.SelTag[from];
  w.SelAux[to] = w.SelAux[from];
}

// Shrink moving its sources: the entries it does not transform are drawn
// in their own colours and leave the selection; the rest stay, in order.
void SetAsideUnshrinkable(Program& p) {
  WorkspaceSelection& w = p.workspace.Selection;
  const auto kept = std::make_unique<WorkspaceSelection>(w);
  const WorkspaceSelection& all = *kept;
  int n = 0;
  for (int k = 1; k <= all.SelCount; ++k)
    if (!Shrinkable(p, all, k)) CopyEntry(w, ++n, k);
  w.SelCount = static_cast<int16_t>(n);
  if (n > 0) store::DrawSelectedElements(p, 0);
  n = 0;
  for (int k = 1; k <= all.SelCount; ++k)
    if (Shrinkable(p, all, k)) {
      ++n;
      w.SelNode[n] = all.SelNode[k], w.SelOwner[n] = all.SelOwner[k], w.SelTag[n] = all.SelTag[k];
      w.SelAux[n] = all.SelAux[k];
    }
  w.SelCount = static_cast<int16_t>(n);
}

void WriteOptionsRecord(Program& p) {
  if (p.command.MacroLayer <= 6) return;
  const WorkspaceState& ws = p.workspace;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile,
                              {store::JournalLine()
                                   .Int(-80)
                                   .Int(ws.KeepSelection)
                                   .Int(ws.DuplicateWorkspace)
                                   .Int(ws.RepeatCount)
                                   .Int(ws.ElementMergeOption)
                                   .text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

void RunTransform(Program& p, Transform& t) {
  WorkspaceSelection& w = p.workspace.Selection;
  ElementStore& s = p.store;
  const WorkspaceState& ws = p.workspace;
  WriteOptionsRecord(p);
  ConsumeSideJournal(p);
  const bool keepSources = ws.KeepSelection != 0;
  if (t.kind == Kind::Shrink && !keepSources) SetAsideUnshrinkable(p);
  const int m = w.SelCount;
  if (!keepSources) store::DrawSelectedElements(p, -1);
  const int16_t lineType = p.shell.layout.LineType;
  s.CurrentObject = 0;
  const bool once = t.kind == Kind::Mirror || t.kind == Kind::Rel2pts;
  const int n = once ? 1 : std::max<int>(1, ws.RepeatCount);
  const bool join = ws.DuplicateWorkspace != 0 && (!once || p.files.GraphFileVersion == 4);
  ElementRun run;
  for (int i = 1; i <= n; ++i) {
    t.ForCopy(i);
    for (int k = 1; k <= m; ++k) {
      if (w.SelOwner[k] == 0) {
        if (t.kind != Kind::Shrink && w.SelNode[k] != 0) CopyGeometry(p, t, w.SelNode[k], join);
      } else if (w.SelNode[k] != 0) {
        const bool pair = IsRun(s.ElemType[w.SelNode[k]]);
        if (t.kind != Kind::Shrink) CopyElement(p, t, k, join, run);
        if (pair) ++k;
      } else if (t.kind != Kind::Shrink || Shrinkable(p, w, k)) {
        const int16_t src = w.SelOwner[k];
        if (t.kind == Kind::Shrink)
          t.shrinkAbout = {(s.ElemX[src] + s.ElemY[src]) / 2,
                           (s.ElemX[s.ElemNext[src]] + s.ElemY[s.ElemNext[src]]) / 2};
        CopyObject(p, t, src, join);
      }
    }
  }
  for (const int16_t h : run.touched) geomutil::UpdateObjectBounds(p, h);
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  p.shell.layout.LineType = lineType;
  s.CurrentObject = 0;
  if (keepSources) return;
  const int added = w.SelCount - m;
  w.SelCount = static_cast<int16_t>(m);
  const auto kept = std::make_unique<WorkspaceSelection>();
  WorkspaceSelection& copies = *kept;
  for (int j = 1; j <= added; ++j)
    copies.SelNode[j] = w.SelNode[m + j], copies.SelOwner[j] = w.SelOwner[m + j], copies.SelTag[j] = w.SelTag[m + j],
    copies.SelAux[j] = w.SelAux[m + j];
  store::DeleteMarkedObjects(p);
  for (int j = 1; j <= added; ++j)
    w.SelNode[j] = copies.SelNode[j], w.SelOwner[j] = copies.SelOwner[j], w.SelTag[j] = copies.SelTag[j],
    w.SelAux[j] = copies.SelAux[j];
  w.SelCount = static_cast<int16_t>(added > 0 ? added : 0);
}

float TypedAngle(const Program& p, float a) {
  return p.settings.AngleFactor == 1 ? static_cast<float>(a / kDegree) : a;
}

}  // namespace

// "Repeat": the copy count, journaled only in the next transform's -80.
void RepeatVerb(Program& p) {
  p.command.MacroLayer = 0;
  const double v = std::floor(static_cast<double>(drafting::StepValue(p, 1)));
  p.workspace.RepeatCount = static_cast<int16_t>(std::isfinite(v) ? std::clamp(v, 1.0, 32767.0) : 1.0);
  ShowRepeatCount(p);
}

bool TransformVerb(Program& p, const std::string& verb, bool& done) {
  if (verb != "Copy" && verb != "Rotate" && verb != "Increase" && verb != "Shrink" && verb != "Mirror" &&
      verb != "Rel2pts")
    return false;
  if (p.workspace.Selection.SelCount == 0) return true;  // nothing to transform, nothing journaled
  Transform t;
  if (verb == "Copy") {
    t.kind = Kind::Copy;
    const Point2 a = drafting::StepPoint(p, 1), b = drafting::StepPoint(p, 2);
    t.dx = b.x - a.x, t.dy = b.y - a.y;
  } else if (verb == "Rotate") {
    t.kind = Kind::Rotate;
    t.a = TypedAngle(p, drafting::StepValue(p, 1));
    t.centre = drafting::StepPoint(p, 2);
  } else if (verb == "Increase") {
    t.kind = Kind::Increase;
    t.f = drafting::StepValue(p, 1);
    t.centre = drafting::StepPoint(p, 2);
    if (t.f == 0) return true;  // refused at its step; a replayed 0 builds nothing
  } else if (verb == "Shrink") {
    t.kind = Kind::Shrink;
    t.fx = drafting::StepValue(p, 1), t.fy = drafting::StepValue(p, 2);
    if (t.fx == 0) t.fx = 1;
    if (t.fy == 0) t.fy = 1;
  } else if (verb == "Mirror") {
    t.kind = Kind::Mirror;
    const float mode = drafting::StepValue(p, 1);
    float theta = 0, A = 0, B = 0, C = 0, zero = 0;
    if (mode == 1) {
      geomutil::ElementLineCoefficients(p, drafting::StepElement(p, 2), A, B, C);
      theta = B == 0 ? 90.0f : static_cast<float>(std::atan(-A / B) / kDegree);
    } else if (mode == 2) {
      const Point2 a = drafting::StepPoint(p, 2), b = drafting::StepPoint(p, 3);
      p.tools->Angles(a.x, a.y, b.x, b.y, theta);
      A = a.y - b.y, B = b.x - a.x;
    } else {
      theta = TypedAngle(p, drafting::StepValue(p, 2));
      const Point2 c = drafting::StepPoint(p, 3);
      A = static_cast<float>(std::sin(theta * kDegree)), B = static_cast<float>(-std::cos(theta * kDegree));
      C = A * c.x + B * c.y;
    }
    if (A == 0 && B == 0) {  // a segment of no length: no axis to reflect in
      p.command.MacroLayer = 0;
      words::ShowMessage(p, kMsgMirrorAxisEmpty);
      return true;
    }
    if (mode == 2) {
      Point2 a = drafting::StepPoint(p, 2), b = drafting::StepPoint(p, 3);
      p.tools->Mirror(1, a.x, a.y, b.x, b.y);
    } else {
      p.tools->Mirror(2, A, B, C, zero);
    }
    t.twoTheta = 2 * theta;
  } else {
    t.kind = Kind::Rel2pts;
    Point2 a = drafting::StepPoint(p, 1), b = drafting::StepPoint(p, 2);
    Point2 c = drafting::StepPoint(p, 3), d = drafting::StepPoint(p, 4);
    t.base = a, t.target = c;
    p.tools->Depend(0, a.x, a.y, b.x, b.y);
    p.tools->Depend(1, c.x, c.y, d.x, d.y);
    float angle = 0, y1 = 0, x2 = 0, y2 = 0;
    p.tools->Depend(-1, angle, y1, x2, y2);
    t.a = angle;
  }
  RunTransform(p, t);
  done = true;
  return true;
}

}  // namespace tamsu::workspace
