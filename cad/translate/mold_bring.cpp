// cad/translate: the mold width and the molds brought from what the selected
// piece holds: its whole outline or seam line, its notches, symbols, labels
// and texts, and a stretch between two picks ("Mold2Pts").
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/translate/molds.h"
#include "cad/translate/molds_internal.h"
#include "cad/translate/template_form.h"
#include "cad/translate/translate.h"
#include "cad/words/messages.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr double kRadian = 0.017453292519943278;

bool IsPiece(const Program& p, int16_t h) { return h != 0 && p.store.ElemType[h] == store::KindPiece; }

// (rounded value + 1) mod 2: 1 for a curve point or a start, 0 for a vertex
// reached by a straight line.
int16_t CodeFlag(float value) {
  if (!(std::fabs(value) < 1.0e9f)) return 0;
  return static_cast<int16_t>((std::llrint(value) + 1) % 2);
}
int16_t Remainder(const Program& p, int16_t e) { return VertexCode(p, e); }

StripPoint Copy(const Program& p, int16_t e, int16_t code) {
  const ElementStore& s = p.store;
  return {s.ElemX[e], s.ElemY[e], s.ElemNumber[e], code};
}

// One distance along the whole line, whatever the TempPointList count.
void FillOffsets(Program& p, float d) {
  auto& ps = p.pieces;
  for (int k = 1; k <= pieces::kParallelPoints; ++k) {
    ps.SegmentWidth[k] = d;
    ps.TaperWidth[k] = 0;
    ps.TaperKey[k] = 0;
    ps.CornerKind[k] = 0;
  }
}

// The offset line by `d` of build kind `mode` into `out`; false when it
// cannot be built (a message says why when the curve is too long).
bool Offset(MoldRun& m, float d, int16_t mode, int16_t a, int16_t b, Strip& out) {
  Program& p = m.p;
  FillOffsets(p, d);
  store::ClearAuxPointBuffer(p);
  const bool ok = pieces::BuildParallelCurve(p, mode, a, b);
  out.clear();
  if (ok) {
    const store::AuxPointBuffer& x = p.work.Aux;
    for (int i = 1; i <= x.Count; ++i) out.push_back({x.X[i], x.Y[i], x.PointMark[i], x.SectionMark[i]});
  }
  store::ClearAuxPointBuffer(p);
  if (!ok) words::ShowMessage(p, kMsgMoldStripUnbuilt);
  return ok;
}

// The two offset distances of a strip: of the first line (when the line
// itself is not taken) and of the second, by MoldWidthMode; `whole` for a
// whole piece line, else a stretch or a symbol.
struct Widths {
  float w = 0, h = 0;
  bool offsetFirst = false;
  float second = 0;
};
Widths StripWidths(Program& p, bool whole) {
  Widths r;
  r.w = UsedMoldWidth(p);
  const int16_t mode = p.translate.MoldWidthMode;
  r.h = mode == 0 ? r.w / 2 : 0;
  r.offsetFirst = r.h != 0 && mode <= 0;
  if (mode == 0) r.second = -r.h;
  else if (mode == 1) r.second = whole ? r.w : -r.w;
  else r.second = whole ? -r.w : r.w;
  return r;
}

// ---- Whole lines ---------------------------------------------------------------------

// The outline (1) or seam (2) of the selected piece as molds.
bool BringPieceLine(MoldRun& m, int16_t source) {
  Program& p = m.p;
  const ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h)) return true;
  const int16_t s1 = store::ServiceElement(s, h, 1), s2 = store::ServiceElement(s, h, 2), s4 = store::ServiceElement(s, h, 4);
  const int16_t lastOutline = static_cast<int16_t>(s.ElemAttr[s1]);
  int16_t first = 0, last = 0;
  if (source == 2) {
    last = static_cast<int16_t>(s.ElemAttr[s2]);
    if (last == 0 || lastOutline == 0) return true;
    first = s.ElemNext[lastOutline];
  } else {
    if (lastOutline == 0) return true;
    first = s.ElemNext[s4];
    last = lastOutline;
  }
  const int16_t kind = source == 2 ? 6 : 1;
  const Widths w = StripWidths(p, true);
  Strip line;
  if (!w.offsetFirst) {
    for (int16_t e = first;; e = s.ElemNext[e]) {
      line.push_back(Copy(p, e, CodeFlag(s.ElemValue[e])));
      if (e == last || line.size() > static_cast<size_t>(store::kWorkBufferSize)) break;
    }
  } else if (!Offset(m, w.h, kind, first, last, line)) {
    return false;
  }
  if (!AddMoldFromStrip(m, line)) return false;
  if (w.w == 0) return true;
  if (!Offset(m, w.second, kind, first, last, line)) return false;
  return AddMoldFromStrip(m, line);
}

// ---- Notches -------------------------------------------------------------------------

bool BringNotch(MoldRun& m, int16_t picked) {
  Program& p = m.p;
  const ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h) || picked == 0 || s.ElemType[picked] != store::ElemNotchVertex) return false;
  const int16_t end = store::ObjectEnd(s, h);
  int16_t f = picked;
  for (int n = 0; n < 65536 && s.ElemType[f] == store::ElemNotchVertex && Remainder(p, f) != 0; ++n) f = s.ElemPrev[f];
  if (s.ElemType[f] != store::ElemNotchVertex) return false;
  Strip notch{Copy(p, f, 0)};
  for (int16_t e = f; e != end;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] != store::ElemNotchVertex || Remainder(p, e) == 0) break;
    notch.push_back(Copy(p, e, Remainder(p, e)));
  }
  // A round notch: its circle of 13 points, and for code 9 the cross.
  if (notch.size() >= 2 && notch[0].code == 0 && (notch[1].code == 7 || notch[1].code == 8 || notch[1].code == 9)) {
    const float cx = notch[0].x, cy = notch[0].y;
    const float r = geomutil::VectorLength(notch[0].x - notch[1].x, notch[0].y - notch[1].y);
    const int16_t shape = notch[1].code;
    Strip circle{{cx + r, cy, 1, 0}};
    for (int k = 1; k <= 11; ++k) {
      const double a = k * 30 * kRadian;
      circle.push_back({cx + r * static_cast<float>(std::cos(a)), cy + r * static_cast<float>(std::sin(a)),
                        static_cast<int16_t>(k % 3 == 0 ? 1 : 0), 1});
    }
    circle.push_back({cx + r, cy, 1, 2});
    if (!CheckMoldDuplicate(m, circle, {})) return false;
    for (size_t i = 0; i < circle.size(); ++i) {
      Numbering(m, i == 0 || circle[i].number != 0);
      if (AddMoldElement(m, store::ElemMoldVertex, circle[i].x, circle[i].y, circle[i].code, 1) == 0) return false;
    }
    Numbering(m, true);
    notch.clear();
    if (shape == 9)
      notch = {{cx + r, cy, 0, 0}, {cx - r, cy, 0, 2}, {cx, cy + r, 0, 0}, {cx, cy - r, 0, 2}};
  }
  if (notch.size() > 1) {
    if (!CheckMoldDuplicate(m, notch, {})) return false;
    for (const StripPoint& q : notch) {
      const bool start = q.code == 0;
      if (AddMoldElement(m, store::ElemMoldVertex, q.x, q.y, start ? 0.0f : 2.0f, start ? 0 : 1) == 0) return false;
    }
  }
  return true;
}

// ---- Symbols -------------------------------------------------------------------------

// The symbol that holds the picked vertex as a mold, with its ends moved by
// the entries [2] and [3] of the step inputs.
bool BringSymbol(MoldRun& m, int16_t picked) {
  Program& p = m.p;
  const ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h) || picked == 0 || s.ElemType[picked] != store::ElemSymbolVertex) return false;
  const int16_t end = store::ObjectEnd(s, h);
  int16_t f = picked;
  for (int n = 0; n < 65536 && s.ElemType[f] == store::ElemSymbolVertex && Remainder(p, f) != 0; ++n) f = s.ElemPrev[f];
  if (s.ElemType[f] != store::ElemSymbolVertex) return false;
  int16_t l = f;
  while (l != end) {
    const int16_t e = s.ElemNext[l];
    if (s.ElemType[e] != store::ElemSymbolVertex || Remainder(p, e) == 0) break;
    l = e;
  }
  if (l == f) return false;  // a symbol of one vertex
  const Widths w = StripWidths(p, false);
  Strip line;
  if (!w.offsetFirst) {
    for (int16_t e = f;; e = s.ElemNext[e]) {
      line.push_back(Copy(p, e, e == f ? int16_t{1} : CodeFlag(s.ElemValue[e])));
      if (e == l) break;
    }
  } else if (!Offset(m, w.h, -3, f, l, line)) {
    return false;
  }
  if (line.size() < 2) return false;
  line.front().code = line.back().code = 1;
  if (!AdjustMoldEnds(m, line)) return false;
  Strip poly = line;
  for (const StripPoint& q : poly) m.numberedTotal += q.number != 0 ? 1 : 0;
  if (w.w != 0) {
    Strip second;
    if (!Offset(m, w.second, -3, f, l, second) || second.size() < 2) return false;
    second.front().code = second.back().code = 1;
    if (!AdjustMoldEnds(m, second)) return false;
    for (auto it = second.rbegin(); it != second.rend(); ++it) {
      poly.push_back(*it);
      m.numberedTotal += it->number != 0 ? 1 : 0;
    }
    poly.push_back(poly.front());
  }
  return AddMoldFromStrip(m, poly);
}

void CopyEntry(command::StepInputBuffer& in, size_t to, size_t from) {
  in.StepValue[to] = in.StepValue[from];
  in.StepText[to] = in.StepText[from];
}

// The first element after the piece's marks of `section` and below.
int16_t AfterSections(const Program& p, int16_t h, int from) {
  const ElementStore& s = p.store;
  for (int k = from; k >= 1; --k) {
    const int16_t e = static_cast<int16_t>(s.ElemAttr[store::ServiceElement(s, h, k)]);
    if (e != 0) return e;
  }
  return h;
}

// ---- Texts ---------------------------------------------------------------------------

bool NewTextRecord(Program& p, const std::string& text, float& n) {
  if (p.geomutil.Texts.TextStoreCount + 1 > static_cast<float>(geomutil::kMaxTextRecord)) {
    words::ShowMessage(p, kMsgTextStoreFull);
    return false;
  }
  n = geomutil::WriteNewTextRecord(p, text);
  return true;
}

}  // namespace

// ---- The verbs -----------------------------------------------------------------------

MoldExit MoldWidVerb(MoldRun& m) {
  Program& p = m.p;
  const auto& in = p.command.input;
  if (!std::isfinite(in.StepValue[0])) return MoldExit::Refused;
  p.translate.MoldWidth = in.StepValue[0];
  p.translate.MoldWidthText = in.StepValueHasText[0] != 0 ? in.StepText[0] : std::string{};
  ShowMoldSettings(p);
  p.command.MacroLayer = 0;
  return MoldExit::Done;
}

// Without a selected piece a command would journal what it did not make:
// a replay, whose piece may still be current, would make it.
MoldExit BringMoldVerb(MoldRun& m) {
  Program& p = m.p;
  if (!IsPiece(p, p.store.CurrentObject)) return MoldExit::Refused;
  UsedMoldWidth(p);
  int16_t& source = p.translate.MoldSource;
  bool ok = true;
  if (source == 0) {
    source = 1;
    ok = BringPieceLine(m, 1);
    source = 2;
    ok = ok && BringPieceLine(m, 2);
    source = 0;
  } else if (source == 1 || source == 2) {
    ok = BringPieceLine(m, source);
  }
  if (!ok) return MoldExit::Refused;
  JournalMoldParameters(m);
  return MoldExit::Done;
}

MoldExit AllNotchBringMoldVerb(MoldRun& m) {
  Program& p = m.p;
  const ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h)) return MoldExit::Refused;
  const int16_t end = store::ObjectEnd(s, h);
  for (int16_t e = AfterSections(p, h, 2); e != end && e != 0;) {
    if (s.ElemType[e] == store::ElemNotchVertex && Remainder(p, e) == 0 && !BringNotch(m, e)) return MoldExit::Refused;
    e = s.ElemNext[e];
  }
  store::DrawTemplate(p, 1);
  return MoldExit::Done;
}

MoldExit NotchBringMoldVerb(MoldRun& m) {
  if (!BringNotch(m, m.p.command.input.StepElement[0])) return MoldExit::Refused;
  store::DrawTemplate(m.p, 1);
  return MoldExit::Done;
}

MoldExit AllSymBringMoldVerb(MoldRun& m) {
  Program& p = m.p;
  auto& in = p.command.input;
  const bool one = p.command.record.CommandVerb == "AllSymBringMold1";
  if (!IsPiece(p, p.store.CurrentObject)) return MoldExit::Refused;
  if (one) {
    if (!m.replaying) {
      if (in.StepText[1].empty()) in.StepValueHasText[1] = 1;
      if (in.StepText[0].empty()) in.StepValueHasText[0] = 1;
    }
    CopyEntry(in, 3, 1);
    CopyEntry(in, 2, 0);
  } else {
    in.StepValue[2] = in.StepValue[3] = 0;
    in.StepText[2].clear();
    in.StepText[3].clear();
  }
  const ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  p.store.InsertAnchors[0] = 0;
  m.numberedTotal = 0;
  const int16_t end = store::ObjectEnd(s, h);
  for (int16_t e = AfterSections(p, h, 3); e != end && e != 0;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == store::ElemSymbolVertex && Remainder(p, e) == 0 && !BringSymbol(m, e)) return MoldExit::Refused;
  }
  const int16_t total = static_cast<int16_t>(std::min<int32_t>(m.numberedTotal, 32767));
  auto& recorded = p.drafting.MacroParameters[1];
  if (!m.replaying) {
    WriteMoldRecord(m, store::JournalLine().Int(-75).Int(total).text());
    recorded = total;
  }
  // The same point numbers in every size: 50 more than the recorded total.
  auto& lt = p.layers;
  const int16_t l = lt.CurrentLayer;
  const int32_t counter = static_cast<int32_t>(lt.LayerPointCounter[l]) + 50 + recorded - total;
  if (counter > 32767 || counter < 0) {
    words::ShowMessage(p, kMsgBufferFull);
    return MoldExit::Refused;
  }
  lt.LayerPointCounter[l] = static_cast<int16_t>(counter);
  const int16_t last = lt.LayerPointLast[l];
  if (last != 0 && last != m.lastPoint && !m.added.empty()) {
    p.store.ElemNumber[last] = lt.LayerPointCounter[l];
    store::NoteKindChanged(p.store);
  }
  JournalMoldParameters(m);
  return MoldExit::Done;
}

MoldExit SymBringMoldVerb(MoldRun& m) {
  Program& p = m.p;
  auto& in = p.command.input;
  const bool one = p.command.record.CommandVerb == "SymBringMold1";
  if (one) {
    if (!m.replaying) {
      if (in.StepText[2].empty()) in.StepValueHasText[2] = 1;
      if (in.StepText[1].empty()) in.StepValueHasText[1] = 1;
    }
    CopyEntry(in, 3, 2);
    CopyEntry(in, 2, 1);
  } else {
    in.StepValue[2] = in.StepValue[3] = 0;
    in.StepText[2].clear();
    in.StepText[3].clear();
  }
  const bool ok = BringSymbol(m, in.StepElement[0]);
  if (one) {  // the steps journaled as typed
    CopyEntry(in, 1, 2);
    CopyEntry(in, 2, 3);
  }
  if (!ok) return MoldExit::Refused;
  JournalMoldParameters(m);
  return MoldExit::Done;
}

MoldExit ContextBringMoldVerb(MoldRun& m) {
  Program& p = m.p;
  auto& st = p.redraw.objects;
  std::vector<std::string> labels;
  if (!IsPiece(p, p.store.CurrentObject)) return MoldExit::Refused;
  st.LabelCaptureCount = 1;
  store::DrawObject(p, p.store.CurrentObject, 5);
  for (int i = 0; i < st.LabelCaptureCount - 1 && i < store::kCapturedLabelCount; ++i)
    labels.push_back(st.CapturedLabels[static_cast<size_t>(i)]);
  st.LabelCaptureCount = 0;
  for (const std::string& l : labels)
    if (!CheckMoldDuplicate(m, {}, l)) return MoldExit::Refused;
  for (const std::string& l : labels) {
    float n = 0;
    if (!NewTextRecord(p, l, n)) return MoldExit::Refused;
    std::string text = l;
    float size = 0, angle = 0, x = 0, y = 0;
    int32_t colour = 0;
    store::DrawElementText(p, store::kTextSplit, text, size, angle, x, y, colour);
    if (AddMoldElement(m, store::ElemMoldText, x, y, n, 1) == 0) return MoldExit::Refused;
  }
  store::DrawTemplate(p, 1);
  return MoldExit::Done;
}

MoldExit TextBringMoldVerb(MoldRun& m) {
  Program& p = m.p;
  const ElementStore& s = p.store;
  const int16_t t = p.command.input.StepElement[0];
  if (t == 0 || s.ElemType[t] != store::ElemPieceTextVertex || !(s.ElemValue[t] > 0)) return MoldExit::Refused;
  const std::string text = geomutil::ReadTextRecord(p, s.ElemValue[t]);
  if (!CheckMoldDuplicate(m, {}, text)) return MoldExit::Refused;
  float n = 0;
  if (!NewTextRecord(p, text, n)) return MoldExit::Refused;
  if (AddMoldElement(m, store::ElemMoldText, s.ElemX[t], s.ElemY[t], n, 1) == 0) return MoldExit::Refused;
  const int16_t end = IsPiece(p, s.CurrentObject) ? store::ObjectEnd(s, s.CurrentObject) : t;
  for (int16_t e = t; e != end;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] != store::ElemPieceTextVertex || s.ElemValue[e] > 0) break;
    if (AddMoldElement(m, store::ElemMoldVertex, s.ElemX[e], s.ElemY[e], -s.ElemValue[e], 1) == 0)
      return MoldExit::Refused;
  }
  store::DrawTemplate(p, 1);
  return MoldExit::Done;
}

// ---- A stretch between two picks -------------------------------------------------------

MoldExit Mold2PtsVerb(MoldRun& m) {
  Program& p = m.p;
  auto& in = p.command.input;
  const ElementStore& s = p.store;
  const int16_t source = p.translate.MoldSource;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h)) return MoldExit::Refused;
  if (!m.replaying) {
    if (source == 2) {
      for (size_t i : {size_t{2}, size_t{3}})
        if (in.StepText[i] == "-") in.StepText[i].clear();
    }
    for (size_t i : {size_t{2}, size_t{3}})
      if (in.StepText[i].empty() || in.StepText[i] == "-") in.StepValueHasText[i] = 1;
  }
  // The end values as they are journaled; the work below swaps and clears
  // them, and they are put back for the journal at the end.
  struct Ends {
    std::array<float, 2> value;
    std::array<int16_t, 2> hasText;
    std::array<std::string, 2> text;
  };
  const Ends kept{{in.StepValue[2], in.StepValue[3]},
                  {in.StepValueHasText[2], in.StepValueHasText[3]},
                  {in.StepText[2], in.StepText[3]}};
  struct Restore {
    command::StepInputBuffer& in;
    const Ends& e;
    ~Restore() {
      for (size_t i = 0; i < 2; ++i)
        in.StepValue[i + 2] = e.value[i], in.StepValueHasText[i + 2] = e.hasText[i], in.StepText[i + 2] = e.text[i];
    }
  } restore{in, kept};
  const int16_t pick1 = in.StepElement[0], pick2 = in.StepElement[1];
  int16_t a = 0, b = 0, kind = -2;
  int16_t ea = 0, eb = 0;  // the elements of the ends
  bool reversed = false;
  if (source == 4) {
    kind = -3;
    if (pick1 == 0 || pick1 == pick2 || s.ElemType[pick1] != store::ElemSymbolVertex) return MoldExit::Refused;
    int16_t f = pick1;
    for (int n = 0; n < 65536 && s.ElemType[f] == store::ElemSymbolVertex && Remainder(p, f) != 0; ++n)
      f = s.ElemPrev[f];
    if (s.ElemType[f] != store::ElemSymbolVertex) return MoldExit::Refused;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = f;;) {
      if (e == pick1 || e == pick2) {
        if (a == 0) a = e;
        else if (b == 0) b = e;
      }
      if (e == end) break;
      e = s.ElemNext[e];
      if (s.ElemType[e] != store::ElemSymbolVertex || Remainder(p, e) == 0) break;
    }
    if (a == 0 || b == 0) return MoldExit::Refused;
    reversed = a == pick2;
    ea = a, eb = b;
  } else {
    const int16_t count = p.drawing.TempPoints.Count;
    a = pick1, b = pick2;
    if (a > b) {
      if (b == 1) b = count;
      else std::swap(a, b), reversed = true;
    }
    if (a < 1 || b > count || a == b) return MoldExit::Refused;
    ea = p.drawing.TempPoints.VertexElement[a];
    eb = p.drawing.TempPoints.VertexElement[b];
    if (ea == 0 || eb == 0) return MoldExit::Refused;
  }
  if (reversed) {
    std::swap(in.StepValue[2], in.StepValue[3]);
    std::swap(in.StepValueHasText[2], in.StepValueHasText[3]);
    std::swap(in.StepText[2], in.StepText[3]);
  }
  const Widths w = StripWidths(p, false);
  Strip line;
  if (!w.offsetFirst) {
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = ea;; e = s.ElemNext[e]) {
      line.push_back(Copy(p, e, CodeFlag(s.ElemValue[e])));
      if (e == eb) break;
      if (e == end || line.size() > static_cast<size_t>(store::kWorkBufferSize)) {
        words::ShowMessage(p, kMsgBufferFull);
        return MoldExit::Refused;
      }
    }
  } else if (!Offset(m, w.h, kind, a, b, line)) {
    return MoldExit::Refused;
  }
  if (line.size() < 2) return MoldExit::Refused;
  line.front().code = line.back().code = 1;
  // Only the outline clips its start end to the seam line.
  if (source > 1 && in.StepText[2] == "-") in.StepText[2].clear();
  if (!AdjustMoldEnds(m, line)) return MoldExit::Refused;
  Strip poly = line;
  if (w.w != 0) {
    Strip second;
    if (!Offset(m, w.second, kind, a, b, second) || second.size() < 2) return MoldExit::Refused;
    second.front().code = second.back().code = 1;
    if (!AdjustMoldEnds(m, second)) return MoldExit::Refused;
    poly.insert(poly.end(), second.rbegin(), second.rend());
    poly.push_back(poly.front());
  }
  if (!AddMoldFromStrip(m, poly)) return MoldExit::Refused;
  JournalMoldParameters(m);
  return MoldExit::Done;
}

}  // namespace tamsu::translate
