// cad/translate: the mold lines inside a piece ("Mold2Pts", "SymToMold",
// "MoldFrame", "DelOneMold"). A mold line is a run of type-67 vertices in
// the piece's fourth section: a vertex whose rounded code leaves 0 modulo
// 10 starts it, the following ones (codes 1, 5, 6, 9) continue it. It moves,
// copies and is deleted with its piece.
//
// "Mold2Pts" works out the whole line (its offset lines, the ends moved by
// the typed values or carried to the seam line for "*") before it adds a
// vertex, so a refusal leaves the piece and the journal as they were; a
// store that fills while the line is added takes back what was added.
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/translate/molds_internal.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr double kRadian = 3.14159265358979 / 180;
constexpr int16_t kErase = 0, kSelected = 5;
constexpr float kOffSource = 0.0001f;  // a line of no width lies this far off its source
constexpr int16_t kCodeStart = 0, kCodeNext = 1, kCodeNumbered = 5, kCodeEnd = 6, kCodeNoLine = 9;

bool IsPiece(const Program& p, int16_t h) {
  return h != 0 && (p.store.ElemType[h] == store::KindPiece || p.store.ElemType[h] == store::KindDigitizedPiece);
}

// True when v is one of the vertices of piece h.
bool Holds(const ElementStore& s, int16_t h, int16_t v) {
  if (h == 0 || v == 0) return false;
  const int16_t end = store::ObjectEnd(s, h);
  int guard = 0;
  for (int16_t e = store::ServiceElement(s, h, 4); e != end && guard < 65536; ++guard) {
    e = s.ElemNext[e];
    if (e == v) return true;
  }
  return false;
}

bool Following(const Program& p, int16_t e, int16_t type) {
  return e != 0 && p.store.ElemType[e] == type && VertexCode(p, e) != 0;
}

// The first vertex of the run of `type` that holds e: back over the
// following vertices, not past the piece's fourth service element.
int16_t RunStart(const Program& p, int16_t h, int16_t e, int16_t type) {
  const int16_t s4 = store::ServiceElement(p.store, h, 4);
  for (int guard = 0; guard < 65536 && e != s4 && Following(p, e, type); ++guard) e = p.store.ElemPrev[e];
  return e;
}

// Numbering of added vertices switched as a mold line asks, and back as it
// was at the call when the verb ends.
class Numbering {
 public:
  explicit Numbering(Program& p) : p_(p), layer_(p.store.NumberingLayer), replay_(p.command.ReplayState[1]) {}
  ~Numbering() { Set(true); }
  Numbering(const Numbering&) = delete;
  Numbering& operator=(const Numbering&) = delete;
  void Set(bool on) {
    p_.store.NumberingLayer = on ? layer_ : int16_t{0};
    p_.command.ReplayState[1] = on ? replay_ : int16_t{0};
  }

 private:
  Program& p_;
  int16_t layer_, replay_;
};

// A vertex of a mold line as it is to be added.
struct LineVertex {
  float x = 0, y = 0;
  int16_t code = 0;
  bool numbered = true;
};
using Line = std::vector<LineVertex>;

bool Room(Program& p, size_t n) {
  if (p.store.FreeElementCount - static_cast<int32_t>(n) >= store::kFreeCountFloor) return true;
  words::ShowMessage(p, store::kMsgStoreFull);
  return false;
}

void TakeBack(Program& p, const std::vector<int16_t>& added) {
  for (auto it = added.rbegin(); it != added.rend(); ++it) store::DeleteObjectVertex(p, *it);
}

// Adds the vertices to the CurrentObject in the colour of construction
// geometry, each drawn, into `added`. False when the store could not take
// one: those added are taken back.
bool AddLine(Program& p, const Line& line, std::vector<int16_t>& added) {
  for (const LineVertex& v : line)
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  if (!Room(p, line.size())) return false;
  int32_t& family = p.command.record.FamilyColour;
  const int32_t kept = family;
  family = p.shell.layout.GeometryColour;
  added.clear();
  bool ok = true;
  {
    Numbering numbering(p);
    for (const LineVertex& v : line) {
      numbering.Set(v.numbered);
      float value = v.code;
      const int16_t e = store::AddObjectVertex(p, store::ElemMoldLineVertex, v.x, v.y, value, 1);
      if (e == 0) {
        ok = false;
        break;
      }
      added.push_back(e);
    }
  }
  family = kept;
  if (!ok) TakeBack(p, added);
  return ok;
}

// ---- "Mold2Pts" -------------------------------------------------------------------

// The offset line of build kind `kind` from a to b at distance d into
// `out`; false when it cannot be built.
bool OffsetLine(Program& p, float d, int16_t kind, int16_t a, int16_t b, Strip& out) {
  auto& ps = p.pieces;
  for (int k = 1; k <= pieces::kParallelPoints; ++k) {
    ps.SegmentWidth[k] = d;
    ps.TaperWidth[k] = 0;
    ps.TaperKey[k] = 0;
    ps.CornerKind[k] = 0;
  }
  store::ClearAuxPointBuffer(p);
  const bool ok = pieces::BuildParallelCurve(p, kind, a, b);
  out.clear();
  if (ok) {
    const store::AuxPointBuffer& x = p.work.Aux;
    for (int i = 1; i <= x.Count; ++i) out.push_back({x.X[i], x.Y[i], x.PointMark[i], x.SectionMark[i]});
  }
  store::ClearAuxPointBuffer(p);
  return ok && out.size() >= 2;
}

// The end e of a line whose neighbour is n, as the end input of `step`
// (0-based) asks: "*" carries it to the nearest crossing of the line n e
// with the seam line; a value moves it that far along n -> e (a negative
// value shortens the line). False: "*" without two crossings.
bool MoveEnd(Program& p, StripPoint& e, const StripPoint& n, size_t step) {
  const auto& in = p.command.input;
  if (in.StepText[step] == "*") {
    pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, store::ElemSeamVertex, e.x, e.y, n.x, n.y);
    if (p.crossings.Count < 2) return false;
    e.x = p.crossings.X[1];
    e.y = p.crossings.Y[1];
    return true;
  }
  const float d = in.StepValue[step];
  if (d == 0) return true;
  float angle = 0;
  p.tools->Angles(n.x, n.y, e.x, e.y, angle);
  const double r = angle * kRadian;
  e.x = e.x + d * static_cast<float>(std::cos(r));
  e.y = e.y + d * static_cast<float>(std::sin(r));
  return true;
}

// Both ends of an offset line moved by the inputs of steps 3 and 4.
bool MoveEnds(Program& p, Strip& line) {
  return MoveEnd(p, line.front(), line[1], 2) && MoveEnd(p, line.back(), line[line.size() - 2], 3);
}

// An inner point of an offset line as a mold-line vertex: numbered with a
// code 5 when it copies a numbered vertex, else unnumbered with code 1; 6
// where the source marks the point, 9 where it was reached without a line.
LineVertex Inner(const StripPoint& q) {
  LineVertex v{q.x, q.y, q.number != 0 ? kCodeNumbered : kCodeNext, q.number != 0};
  if (q.code != 0) v.code = kCodeEnd;
  if (q.number == -1) v.code = kCodeNoLine;
  return v;
}

bool Mold2Pts(Program& p, TransformState&) {
  auto& in = p.command.input;
  const ElementStore& s = p.store;
  const TranslateState& t = p.translate;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h)) return false;
  for (size_t i : {size_t{2}, size_t{3}})
    if (in.StepText[i] == "*") in.StepValueHasText[i] = 1;  // journaled as typed
  const int16_t pick1 = in.StepElement[0], pick2 = in.StepElement[1];
  int16_t a = 0, b = 0, kind = 0;
  bool reversed = false;
  if (t.MoldSource == 4) {  // two vertices of one symbol
    kind = -3;
    if (!Holds(s, h, pick1) || s.ElemType[pick1] != store::ElemSymbolVertex) return false;
    const int16_t first = RunStart(p, h, pick1, store::ElemSymbolVertex);
    if (s.ElemType[first] != store::ElemSymbolVertex) return false;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = first;;) {
      if ((e == pick1 || e == pick2) && a == 0) a = e;
      else if ((e == pick1 || e == pick2) && e != a && b == 0) b = e;
      if (e == end) break;
      e = s.ElemNext[e];
      if (!Following(p, e, store::ElemSymbolVertex)) break;
    }
    if (a == 0 || b == 0) return false;
    reversed = a == pick2;
  } else {  // two control points of the TempPointList
    kind = t.MoldParallelOption != 0 ? 0 : -2;
    const int16_t count = p.drawing.TempPoints.Count;
    a = pick1, b = pick2;
    if (a < 1 || b < 1 || a > count || b > count || a == b) return false;
    p.tools->SwapPt(count, a, b);
    reversed = a == pick2 || b == pick1;
    if (a == b) return false;
  }
  if (reversed) {
    p.tools->Swap(in.StepValue[2], in.StepValue[3]);
    p.tools->SwapI(in.StepValueHasText[2], in.StepValueHasText[3]);
    std::swap(in.StepText[2], in.StepText[3]);
  }
  // The inputs go back to the picks they were typed for, for the journal.
  struct Unswap {
    Program& p;
    bool on;
    ~Unswap() {
      if (!on) return;
      auto& in = p.command.input;
      std::swap(in.StepValue[2], in.StepValue[3]);
      std::swap(in.StepValueHasText[2], in.StepValueHasText[3]);
      std::swap(in.StepText[2], in.StepText[3]);
    }
  } unswap{p, reversed};

  const float w = t.MoldWidth;
  const bool strip = std::fabs(w) > 0.0001f;
  float d1 = t.MoldWidthMode == 0 ? w / 2 : 0;
  if (d1 == 0) d1 = kOffSource;
  Strip first;
  if (!OffsetLine(p, d1, kind, a, b, first) || !MoveEnds(p, first)) return false;
  Line line;
  line.push_back({first.front().x, first.front().y, kCodeStart, true});
  for (size_t i = 1; i + 1 < first.size(); ++i) line.push_back(Inner(first[i]));
  line.push_back({first.back().x, first.back().y, kCodeEnd, true});
  if (strip) {
    const float d2 = t.MoldWidthMode == 0 ? -w / 2 : t.MoldWidthMode == 1 ? -w : w;
    Strip second;
    if (!OffsetLine(p, d2, kind, a, b, second) || !MoveEnds(p, second)) return false;
    line.push_back({second.back().x, second.back().y, kCodeEnd, true});
    for (size_t i = second.size() - 2; i >= 1; --i) line.push_back(Inner(second[i]));
    line.push_back({second.front().x, second.front().y, kCodeEnd, true});
    line.push_back({first.front().x, first.front().y, kCodeEnd, true});
  }
  std::vector<int16_t> added;
  if (!AddLine(p, line, added)) return false;
  if (Replaying(p) || p.command.MacroLayer < store::kFirstJournaledLayer) return true;
  store::JournalLine width;
  if (t.MoldWidthText.empty()) width.Int(-36).Single(t.MoldWidth);
  else width.Int(-37).Str(t.MoldWidthText);
  const std::string placement =
      store::JournalLine().Int(-38).Int(t.MoldWidthMode).Int(t.MoldSource).Int(t.MoldParallelOption).text();
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {width.text(), placement});
  } catch (const vb::Error&) {
    TakeBack(p, added);  // the journal could not take the line: the drawing does not keep it either
    throw;
  }
  return true;
}

// ---- "SymToMold", "MoldFrame", "DelOneMold" ------------------------------------------

bool SymToMold(Program& p, TransformState&) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject, picked = p.command.input.StepElement[0];
  if (!IsPiece(p, h) || !Holds(s, h, picked) || s.ElemType[picked] != store::ElemSymbolVertex) return false;
  const int16_t first = RunStart(p, h, picked, store::ElemSymbolVertex);
  if (s.ElemType[first] != store::ElemSymbolVertex) return false;
  store::DrawObject(p, h, kErase);
  const int32_t colour = p.shell.layout.GeometryColour;
  const int16_t end = store::ObjectEnd(s, h);
  for (int16_t e = first;;) {
    s.ElemType[e] = store::ElemMoldLineVertex;
    s.ElemAttr[e] = colour * 10 + s.ElemAttr[e] % 10;
    if (e == end) break;
    e = s.ElemNext[e];
    if (!Following(p, e, store::ElemSymbolVertex)) break;
  }
  store::DrawObject(p, h, kSelected);
  return true;
}

bool MoldFrame(Program& p, TransformState&) {
  if (!IsPiece(p, p.store.CurrentObject)) return false;
  const float x1 = StepX(p, 1), y1 = StepY(p, 1), x2 = StepX(p, 2), y2 = StepY(p, 2);
  std::vector<int16_t> added;
  return AddLine(p, {{x1, y1, kCodeStart, true},
                     {x2, y1, kCodeEnd, true},
                     {x2, y2, kCodeEnd, true},
                     {x1, y2, kCodeEnd, true},
                     {x1, y1, kCodeEnd, true}},
                 added);
}

bool DelOneMold(Program& p, TransformState&) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject, picked = p.command.input.StepElement[0];
  if (!IsPiece(p, h) || !Holds(s, h, picked) || s.ElemType[picked] != store::ElemMoldLineVertex) return false;
  int16_t kept = RunStart(p, h, picked, store::ElemMoldLineVertex);
  store::DrawObject(p, h, kErase);
  if (s.ElemType[kept] == store::ElemMoldLineVertex) {
    const int16_t start = kept;
    kept = s.ElemPrev[start];
    store::DeleteObjectVertex(p, start);
  }
  for (int guard = 0; guard < 65536 && kept != store::ObjectEnd(s, h); ++guard) {
    const int16_t e = s.ElemNext[kept];
    if (!Following(p, e, store::ElemMoldLineVertex)) break;
    store::DeleteObjectVertex(p, e);
  }
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, kSelected);
  return true;
}

}  // namespace

bool MoldLineVerb(Program& p, TransformState& t) {
  const std::string& verb = p.command.record.CommandVerb;
  if (verb == "Mold2Pts") return Mold2Pts(p, t);
  if (verb == "SymToMold") return SymToMold(p, t);
  if (verb == "MoldFrame") return MoldFrame(p, t);
  return DelOneMold(p, t);
}

}  // namespace tamsu::translate
