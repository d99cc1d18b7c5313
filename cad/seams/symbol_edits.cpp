// cad/seams: whole symbols moved, copied and deleted, division points
// along a symbol, a mirrored part of the piece, and other things turned
// into symbols ("Sym_MoveSymbol", "Sym_CopySymbol", "Sym_DelOneSymbol",
// "Sym_AlongDivSymbol"(1), "Sym_MirrorPartPcs", "Sym_ChnPat", "Sym_ChnPcs",
// "Sym_ChnNotch", "Sym_ChnMold").
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/drafting/drafting_state.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/drafting/texts.h"
#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/seams/symbol_verbs.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/seams/symbols.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"

namespace tamsu::seams::symbols {

namespace {

constexpr float kDegree = 0.017453292519943278f;
constexpr int kWalkLimit = 32767;  // no run of a piece is longer
constexpr int16_t kMoldVertex = 67;
constexpr int16_t kChordRecord = -26;

int16_t PenDigit(float value) { return static_cast<int16_t>(static_cast<int32_t>(value) % 10); }

// The vertex picked at step 1 when it is a vertex of `type` of the current piece.
int16_t PickedVertex(const Program& p, int16_t type) {
  const store::ElementStore& s = p.store;
  const int16_t v = p.command.input.StepElement[0];
  if (s.CurrentObject == 0 || v == 0) return 0;
  return s.ElemType[v] == type ? v : int16_t{0};
}

// The first vertex of the mark of `type` that holds v: back while the
// vertices keep the type and a pen digit other than 0.
int16_t MarkFirst(const Program& p, int16_t v, int16_t type) {
  const store::ElementStore& s = p.store;
  for (int n = 0; n < kWalkLimit && s.ElemType[v] == type && PenDigit(s.ElemValue[v]) != 0; ++n) {
    const int16_t back = s.ElemPrev[v];
    if (back == 0 || s.ElemType[back] != type) break;
    v = back;
  }
  return v;
}

// The mark from its first vertex: it and the following vertices of its
// type with a pen digit other than 0, up to the object's end.
std::vector<int16_t> MarkVertices(const Program& p, int16_t first, int16_t type) {
  const store::ElementStore& s = p.store;
  std::vector<int16_t> out{first};
  const int16_t end = store::ObjectEnd(s, s.CurrentObject);
  for (int16_t v = first; v != end && out.size() < static_cast<size_t>(kWalkLimit);) {
    v = s.ElemNext[v];
    if (v == 0 || s.ElemType[v] != type || PenDigit(s.ElemValue[v]) == 0) break;
    out.push_back(v);
  }
  return out;
}

void Finish(Program& p) {
  geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
  ShowPiece(p);
}

// Vertices added while the store keeps the number given (none) or draws
// the next one, as a copied vertex was numbered or not.
class Numbering {
 public:
  explicit Numbering(Program& p)
      : p_(p), layer_(p.store.NumberingLayer), replay_(p.command.ReplayState[1]) {}
  void Numbered(bool on) {
    p_.store.NumberingLayer = on ? p_.command.MacroLayer : int16_t{0};
    p_.command.ReplayState[1] = on ? p_.command.ReplayState[0] : int16_t{0};
  }
  ~Numbering() {
    p_.store.NumberingLayer = layer_;
    p_.command.ReplayState[1] = replay_;
  }
  Numbering(const Numbering&) = delete;
  Numbering& operator=(const Numbering&) = delete;

 private:
  Program& p_;
  int16_t layer_, replay_;
};

// The distance along a polyline: on the segment that holds it, or the last point.
struct Along {
  float x, y;
  bool inside;
};
Along PointAlong(Program& p, const std::vector<std::array<float, 2>>& line, float d) {
  float before = 0;
  for (size_t i = 1; i < line.size(); ++i) {
    const auto& a = line[i - 1];
    const auto& b = line[i];
    const float seg = geomutil::VectorLength(b[0] - a[0], b[1] - a[1]);
    if (before <= d && before + seg > d) {
      float q = 0;
      p.tools->Angles(a[0], a[1], b[0], b[1], q);
      const float t = d - before;
      return {a[0] + t * std::cos(q * kDegree), a[1] + t * std::sin(q * kDegree), true};
    }
    before += seg;
  }
  return {line.back()[0], line.back()[1], false};
}

}  // namespace

std::vector<int16_t> PickedSymbol(const Program& p) {
  const int16_t v = PickedVertex(p, store::ElemSymbolVertex);
  if (v == 0) return {};
  return MarkVertices(p, MarkFirst(p, v, store::ElemSymbolVertex), store::ElemSymbolVertex);
}

// Deletes the symbol of the vertex picked at step 1; false when none.
bool DeletePickedSymbol(Program& p) {
  const std::vector<int16_t> v = PickedSymbol(p);
  if (v.empty()) return false;
  for (auto it = v.rbegin(); it != v.rend(); ++it) store::DeleteObjectVertex(p, *it);
  return true;
}

bool MoveSymbol(Program& p) {
  const std::vector<int16_t> v = PickedSymbol(p);
  if (v.empty()) return false;
  store::ElementStore& s = p.store;
  const int16_t picked = p.command.input.StepElement[0];
  const float dx = StepX(p, 2) - s.ElemX[picked], dy = StepY(p, 2) - s.ElemY[picked];
  if (!drafting::AllFinite({dx, dy})) return false;
  ErasePiece(p);
  for (int16_t e : v) s.ElemX[e] += dx, s.ElemY[e] += dy;
  Finish(p);
  return true;
}

bool CopySymbol(Program& p) {
  const std::vector<int16_t> v = PickedSymbol(p);
  if (v.empty()) return false;
  store::ElementStore& s = p.store;
  const int16_t picked = p.command.input.StepElement[0];
  const float dx = StepX(p, 2) - s.ElemX[picked], dy = StepY(p, 2) - s.ElemY[picked];
  if (!drafting::AllFinite({dx, dy})) return false;
  struct Source {
    float x, y, value;
    bool numbered;
  };
  std::vector<Source> src;
  for (int16_t e : v) src.push_back({s.ElemX[e] + dx, s.ElemY[e] + dy, s.ElemValue[e], s.ElemNumber[e] != 0});
  ErasePiece(p);
  int32_t& family = p.command.record.FamilyColour;
  family = p.shell.layout.HatchColour;
  s.InsertAnchors[1] = 0;
  {
    Numbering numbering(p);
    for (size_t k = 0; k < src.size(); ++k) {
      if (k > 0) numbering.Numbered(src[k].numbered);
      float value = src[k].value;
      store::AddObjectVertex(p, store::ElemSymbolVertex, src[k].x, src[k].y, value, 0);
    }
  }
  family = p.shell.layout.PatternColour;
  Finish(p);
  return true;
}

bool DelOneSymbol(Program& p) {
  if (PickedSymbol(p).empty()) return false;
  ErasePiece(p);
  DeletePickedSymbol(p);
  if (p.store.CurrentObject != 0) Finish(p);
  return true;
}

bool AlongDivSymbol(Program& p) {
  const std::vector<int16_t> v = PickedSymbol(p);
  if (v.empty() || !p.tools) return false;
  const store::ElementStore& s = p.store;
  std::vector<std::array<float, 2>> line;
  for (int16_t e : v) line.push_back({s.ElemX[e], s.ElemY[e]});
  float length = 0;
  for (size_t i = 1; i < line.size(); ++i)
    length += geomutil::VectorLength(line[i][0] - line[i - 1][0], line[i][1] - line[i - 1][1]);
  const float a = StepValue(p, 2), b = StepValue(p, 3);
  const float parts = StepValue(p, 4);
  if (!(a + b <= length) || !(parts >= 1) || parts > 32767) return false;
  const int n = static_cast<int>(parts);
  const float step = (length - a - b) / static_cast<float>(n);
  const bool keepEnd = p.command.record.CommandVerb == "AlongDivSymbol1" && b != 0;
  int32_t& family = p.command.record.FamilyColour;
  family = p.shell.layout.GeometryColour;
  for (int k = 0; k <= n; ++k) {
    const Along at = PointAlong(p, line, a + static_cast<float>(k) * step);
    if (!at.inside && keepEnd) continue;
    drafting::MakePoint(p, store::ElemPoint, at.x, at.y, 0);
  }
  family = p.shell.layout.PatternColour;
  return true;
}

bool MirrorPartPcs(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t entry = p.command.input.StepElement[2];
  if (h == 0 || !p.tools || entry < 1 || entry > t.Count) return false;
  const float x1 = StepX(p, 1), y1 = StepY(p, 1);
  pieces::IntersectLineWithPiece(p, x1, y1, StepX(p, 2), StepY(p, 2), x1, y1);
  drafting::CrossingList& l = p.crossings;
  if (l.Count < 2) return false;
  float c1x = l.X[1], c1y = l.Y[1], c2x = l.X[2], c2y = l.Y[2];
  if (!Replaying(p)) store::DrawLine(p, c1x, c1y, c2x, c2y, 0);
  p.tools->Mirror(1, c1x, c1y, c2x, c2y);
  l.Count = 2;
  pieces::SnapCutEndPoints(p);
  const int16_t e1 = p.pieces.CrossingVertex[0], e2 = p.pieces.CrossingVertex[1];
  if (e1 == 0 || e2 == 0) return false;
  c1x = l.X[1], c1y = l.Y[1], c2x = l.X[2], c2y = l.Y[2];
  const int16_t k = t.VertexElement[entry];
  const int16_t first = s.ElemNext[store::ServiceElement(s, h, 4)], last = store::SectionEnd(s, h, 1);
  // The vertices after E1 up to E2: the part between the crossings.
  std::vector<int16_t> between;
  bool picked = false;
  for (int16_t v = e1; v != e2 && v != last && between.size() < static_cast<size_t>(kWalkLimit);) {
    v = s.ElemNext[v];
    between.push_back(v);
    if (v == k) picked = true;
  }
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  const auto put = [&](float x, float y, int16_t pen) {
    if (o.Count >= drafting::kOutlineBufferSize) return;
    ++o.Count;
    o.X[o.Count] = x, o.Y[o.Count] = y, o.Pen[o.Count] = pen;
  };
  const auto mirrored = [&](int16_t v, int16_t pen) {
    float mx = s.ElemX[v], my = s.ElemY[v];
    float x = s.ElemX[v], y = s.ElemY[v];
    p.tools->Mirror(3, x, y, mx, my);
    put(mx, my, pen);
  };
  if (picked) {
    put(c2x, c2y, 0);
    put(c1x, c1y, 1);
    for (int16_t v : between) mirrored(v, 1);
    put(c2x, c2y, 1);
  } else {
    int n = 0;
    for (int16_t v = first; n < kWalkLimit; v = s.ElemNext[v], ++n) {
      mirrored(v, o.Count == 0 ? int16_t{0} : int16_t{1});
      if (v == e1 || v == last) break;
    }
    put(c1x, c1y, 1);
    put(c2x, c2y, 1);
    if (e2 != last)
      for (int16_t v = s.ElemNext[e2]; n < kWalkLimit; v = s.ElemNext[v], ++n) {
        mirrored(v, 1);
        if (v == last) break;
      }
  }
  ErasePiece(p);
  pieces::DrawPointBuffer(p, 0);
  ShowPiece(p);
  return true;
}

bool ChnPcs(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  const int16_t other = p.command.input.StepPickObject[0];
  if (h == 0 || other == 0 || other == h) return false;
  if (s.ElemType[other] != store::KindPiece && s.ElemType[other] != store::KindDigitizedPiece) return false;
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  const int16_t end = store::ObjectEnd(s, other);
  int16_t v = store::ServiceElement(s, other, 4);
  for (int n = 0; v != end && n < kWalkLimit && o.Count < drafting::kOutlineBufferSize; ++n) {
    v = s.ElemNext[v];
    ++o.Count;
    o.X[o.Count] = s.ElemX[v], o.Y[o.Count] = s.ElemY[v];
    o.Pen[o.Count] = s.ElemValue[v] != 0 ? int16_t{1} : int16_t{0};
  }
  pieces::DrawPointBuffer(p, 0);
  store::DrawObject(p, other, 0);
  store::DeleteObject(p, other);
  s.CurrentObject = h;
  ShowPiece(p);
  return true;
}

bool ChnText(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  const int16_t text = p.command.input.StepPickObject[0];
  if (h == 0 || text == 0 || text == h || s.ElemType[text] != store::KindText) return false;
  // The text's strokes captured as the text drawers draw it (erasing it).
  store::OutputDeviceState& out = p.drawing.output;
  const int16_t kept = out.ViewProcessMode;
  drafting::OutlineBuffer& o = p.outline;
  out.ViewProcessMode = 2;
  o.Count = 0;
  drafting::DrawTextElement(p, text, 0);
  out.ViewProcessMode = kept;
  s.CurrentObject = h;
  // A text of more strokes than the capture holds would lose some: it
  // stays a text.
  if (o.Count >= geomutil::kMaxCollectedPoints || o.Count < 2) {
    o.Count = 0;
    drafting::DrawTextElement(p, text, -1);
    ShowPiece(p);
    if (!Replaying(p)) words::ShowMessage(p, kMsgTextTooLongForSymbol);
    return false;
  }
  store::DeleteObject(p, text);
  s.CurrentObject = h;
  pieces::DrawPointBuffer(p, 0);
  ShowPiece(p);
  return true;
}

bool ChnPat(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  const int16_t pattern = p.command.input.StepPickObject[0];
  if (h == 0 || pattern == 0 || pattern == h || s.ElemType[pattern] != store::KindPattern) return false;
  const auto& st = p.settings;
  const auto& d = p.drafting;
  // The arcs are cut into the same chords in every size.
  if (Journaled(p))
    AppendLine(p, vb::WriteRecord(kChordRecord, st.HatchAngle, st.HatchSpacing, st.HatchKind, d.ArcStepMode,
                                  d.ArcStepValue));
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  const auto put = [&](float x, float y, int16_t pen) {
    if (o.Count >= drafting::kOutlineBufferSize) return;
    ++o.Count;
    o.X[o.Count] = x, o.Y[o.Count] = y, o.Pen[o.Count] = pen;
  };
  const int16_t end = store::ObjectEnd(s, pattern);
  int16_t v = store::ServiceElement(s, pattern, 4);
  for (int n = 0; v != end && n < kWalkLimit; ++n) {
    v = s.ElemNext[v];
    const int16_t type = s.ElemType[v];
    if (type == store::ElemOutlineVertex || type == store::ElemCurveVertex) {
      put(s.ElemX[v], s.ElemY[v], s.ElemValue[v] != 0 ? int16_t{1} : int16_t{0});
    } else if (type == store::ElemCircleVertex || type == store::ElemArcVertex) {
      const float cx = s.ElemX[v], cy = s.ElemY[v], r = s.ElemValue[v];
      float start = 0, stop = 360;
      if (type == store::ElemArcVertex && v != end) {
        v = s.ElemNext[v];
        start = s.ElemX[v], stop = s.ElemY[v];
      }
      int16_t chords = 0;
      float step = 0;
      drafting::ArcStepCount(p, d.ArcStepMode, d.ArcStepValue, r, start, stop, chords, step);
      for (int k = 0; k <= chords; ++k) {
        const float a = (start + static_cast<float>(k) * step) * kDegree;
        put(cx + r * std::cos(a), cy + r * std::sin(a), k == 0 ? int16_t{0} : int16_t{1});
      }
    }
  }
  pieces::DrawPointBuffer(p, 0);
  store::DrawObject(p, pattern, 0);
  store::DeleteObject(p, pattern);
  s.CurrentObject = h;
  ShowPiece(p);
  return true;
}

bool ChnNotch(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t v = PickedVertex(p, store::ElemNotchVertex);
  if (v == 0) return false;
  const int16_t first = MarkFirst(p, v, store::ElemNotchVertex);
  const int16_t anchor = s.ElemPrev[first];
  ErasePiece(p);
  std::vector<std::array<float, 3>> pts{{s.ElemX[first], s.ElemY[first], 0}};
  store::DeleteObjectVertex(p, first);
  for (int n = 0; n < kWalkLimit; ++n) {
    const int16_t e = s.ElemNext[anchor];
    if (e == 0 || s.ElemType[e] != store::ElemNotchVertex || PenDigit(s.ElemValue[e]) == 0) break;
    if (store::ObjectEnd(s, s.CurrentObject) == anchor) break;
    pts.push_back({s.ElemX[e], s.ElemY[e], static_cast<float>(PenDigit(s.ElemValue[e]))});
    store::DeleteObjectVertex(p, e);
  }
  // From the last point down: lines as corners, the circles of 7, 8 and 9
  // (9 crossed by its diameters) drawn round the point before them.
  for (size_t i = pts.size() - 1; i >= 1; --i) {
    const int c = static_cast<int>(pts[i][2]);
    if (c < 0) {
      pts[i][2] = 9;
    } else if (c == 1 || c == 3 || c == 4) {
      pts[i][2] = 6;
    } else if ((c == 7 || c == 8 || c == 9) && pts[i - 1][2] == 0) {
      const float cx = pts[i - 1][0], cy = pts[i - 1][1];
      const float r = geomutil::VectorLength(pts[i][0] - cx, pts[i][1] - cy);
      std::vector<std::array<float, 3>> circle;
      for (int k = 1; k <= 12; ++k)
        circle.push_back({cx + r * std::cos(30.0f * k * kDegree), cy + r * std::sin(30.0f * k * kDegree), 6});
      if (c == 9) {
        circle.push_back({cx + r, cy, 9});
        circle.push_back({cx - r, cy, 6});
        circle.push_back({cx, cy + r, 9});
        circle.push_back({cx, cy - r, 6});
      }
      pts[i - 1] = {cx + r, cy, 0};
      pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
      pts.insert(pts.begin() + static_cast<std::ptrdiff_t>(i), circle.begin(), circle.end());
    }
  }
  drafting::OutlineBuffer& o = p.outline;
  o.Count = 0;
  for (const auto& q : pts) {
    if (o.Count >= drafting::kOutlineBufferSize) break;
    ++o.Count;
    o.X[o.Count] = q[0], o.Y[o.Count] = q[1], o.Pen[o.Count] = static_cast<int16_t>(q[2]);
  }
  pieces::DrawPointBuffer(p, 0);
  ShowPiece(p);
  return true;
}

bool ChnMold(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t v = PickedVertex(p, kMoldVertex);
  if (v == 0) return false;
  const int16_t first = MarkFirst(p, v, kMoldVertex);
  ErasePiece(p);
  for (int16_t e : MarkVertices(p, first, kMoldVertex)) {
    s.ElemType[e] = store::ElemSymbolVertex;
    s.ElemAttr[e] = p.shell.layout.HatchColour * 10 + s.ElemAttr[e] % 10;
  }
  store::NoteKindChanged(s);
  ShowPiece(p);
  return true;
}

}  // namespace tamsu::seams::symbols
