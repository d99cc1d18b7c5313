// cad/geomutil: control-point, chain-point and vertex picks (control_picks.h).

#include "cad/geomutil/picking/control_picks.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "cad/geomutil/check_rules.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/picking/nearest_entry.h"
#include "cad/geomutil/picking/pick_validation.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/chains.h"
#include "cad/command/command_state.h"
#include "cad/words/messages.h"

namespace tamsu::geomutil {

namespace {

using namespace tamsu::store;

constexpr float kListReachPixels = 32;

struct Step {
  Program& p;
  command::StepInputBuffer& in;
  int step;  // 1-based
  size_t i;

  explicit Step(Program& prog)
      : p(prog), in(prog.command.input), step(prog.command.record.CurrentStep),
        i(static_cast<size_t>(prog.command.record.CurrentStep - 1)) {}

  int16_t& ControlIndex() { return in.StepElement[i]; }
  // The ControlIndex of step CurrentStep - n; 0 for a step before the first.
  int16_t EarlierIndex(int n) const { return step - n >= 1 ? in.StepElement[static_cast<size_t>(step - n - 1)] : 0; }
  int16_t& Pat1() { return in.StepPickObject[i]; }
  const std::string& PickMode() const { return p.command.record.StepPickModes[i]; }
  const CheckRuleEntry* Rule() const { return FindCheckRule(p.command.record.StepChecks[i]); }
  bool Refuse(int16_t message) {
    words::ShowMessage(p, message);
    return false;
  }
  float& CursorX() { return p.shell.CursorX; }
  float& CursorY() { return p.shell.CursorY; }
  bool ShowDetails() const { return p.shell.MessToolbarMode == 22; }
};

// The entries of step -1 (p) and of this step (q) are neighbours on the
// TempPointList's outline of n entries.
bool Neighbours(Program& p, int16_t a, int16_t b, int16_t n) {
  if (p.command.BusyMode == command::kBusyPieceConstruction) {
    // The outline under construction is open; its last entry is followed by the first.
    if (a == 1 && b == n) a = static_cast<int16_t>(n + 1);
    if (b == 1 && a == n) b = static_cast<int16_t>(n + 1);
  } else {
    p.tools->SwapPt(n, a, b);  // a closed outline whose last entry repeats the first
  }
  return std::abs(b - a) == 1;
}

bool TempPointRulePasses(Step& s) {
  const CheckRuleEntry* rule = s.Rule();
  if (!rule) return true;
  const int16_t i = s.ControlIndex();
  const int16_t n1 = s.EarlierIndex(1), n2 = s.EarlierIndex(2), n3 = s.EarlierIndex(3);
  switch (rule->rule) {
    case CheckRule::AboveOne: return i >= 2 || s.Refuse(kMsgPickRuleBroken);
    case CheckRule::NotSamePrevSelection: return i != n1 || s.Refuse(kMsgSameControlPoint);
    case CheckRule::NotSamePrevSelectionAboveOne:
      if (i < 2) return s.Refuse(kMsgPickRuleBroken);
      return i != n1 || s.Refuse(kMsgSameControlPoint);
    case CheckRule::NotSamePrevTwoSelections: return (i != n1 && i != n2) || s.Refuse(kMsgSameControlPoint);
    case CheckRule::NotSamePrevThreeSelections:
      return (i != n1 && i != n2 && i != n3) || s.Refuse(kMsgSameControlPoint);
    case CheckRule::Neighbour:
      return Neighbours(s.p, n1, i, s.p.drawing.TempPoints.Count) || s.Refuse(kMsgPickRuleBroken);
    default: return true;
  }
}

// Of object h, the vertex of type w nearest within the running tolerance t:
// notches in section 3, symbols, piece texts and mold lines in section 4.
// Every object's walk draws on one budget of the search (`steps`): a damaged
// ring costs one bounded pass, not one per object.
void NearestObjectVertex(Step& s, int16_t h, int16_t kind, int16_t w, float& t, int32_t& steps) {
  const ElementStore& st = s.p.store;
  const auto end = [&](int k) { return static_cast<int16_t>(st.ElemAttr[ServiceElement(st, h, k)]); };
  int16_t a = end(1);
  if (end(2) != 0) a = end(2);
  int16_t b = end(3);
  if (kind == 10 || kind == 13 || kind == 15 || kind == 16) {
    if (end(3) != 0) a = end(3);
    b = end(4);
  }
  if (b == 0) return;
  const float cx = s.CursorX(), cy = s.CursorY();
  int16_t e = a;
  while (e != b && --steps >= 0) {
    e = st.ElemNext[e];
    if (std::fabs(st.ElemX[e] - cx) >= t || std::fabs(st.ElemY[e] - cy) >= t) continue;
    if (st.ElemNumber[e] == 0 || st.ElemType[e] != w) continue;
    const float d = VectorLength(st.ElemX[e] - cx, st.ElemY[e] - cy);
    if (d < t) {
      s.Pat1() = h;
      s.ControlIndex() = e;
      t = d;
    }
  }
  if (w == ElemPieceTextVertex && s.ControlIndex() != 0) {
    // A piece text's leader points follow its text vertex (the one with a
    // record, value above 0): a leader point stands for its text.
    int16_t v = s.ControlIndex();
    for (int guard = 0; st.ElemType[v] == ElemPieceTextVertex && !(st.ElemValue[v] > 0) && guard < 65536; ++guard)
      v = st.ElemPrev[v];
    s.ControlIndex() = v;
  }
}

}  // namespace

bool PickTempPoint(Program& p) {
  Step s(p);
  const TempPointList& tp = p.drawing.TempPoints;
  if (tp.Count == 0) return false;  // ValidatePick answers an empty list before asking
  s.ControlIndex() = 0;
  float t = kListReachPixels * p.geomutil.UnitsPerPixel;
  NearestListEntry(s.CursorX(), s.CursorY(), tp.X, tp.Y, tp.Count, t, s.ControlIndex());
  const int16_t i = s.ControlIndex();
  if (i == 0) return s.Refuse(kMsgNoListPoint);
  if (s.PickMode() == "Vtx" && tp.PenCode[i] == 1) return s.Refuse(kMsgPickRuleBroken);
  if (!TempPointRulePasses(s)) return false;
  s.CursorX() = tp.X[i];
  s.CursorY() = tp.Y[i];
  if (s.ShowDetails()) {
    const ElementStore& st = p.store;
    const int16_t h = st.CurrentObject;
    p.shell.InfoPanels[0] = "PatNo:" + std::to_string(st.ElemNumber[h]) + "/CmNo:" + std::to_string(st.ElemCommand[h]);
    p.shell.InfoPanels[1] = " Pt No:" + std::to_string(tp.VertexNumber[i]) +
                           "/CmNo:" + std::to_string(st.ElemCommand[tp.VertexElement[i]]);
  }
  s.in.StepElementNumber[s.i] = tp.VertexNumber[i];
  return true;
}

bool PickChainPoint(Program& p) {
  Step s(p);
  const ChainBuffer& c = p.work.Chain;
  s.ControlIndex() = 0;
  float t = kListReachPixels * p.geomutil.UnitsPerPixel;
  NearestListEntry(s.CursorX(), s.CursorY(), c.X, c.Y, c.Count, t, s.ControlIndex());
  if (const CheckRuleEntry* rule = s.Rule()) {
    if (rule->rule == CheckRule::TraceCurveHasPoints && !p.pieces.TraceCurveHasPoints())
      return s.Refuse(kMsgPickRuleBroken);
    if (rule->rule == CheckRule::Neighbour) {
      int16_t a = s.EarlierIndex(1), b = s.ControlIndex();
      const int16_t n = c.Count;
      if (std::abs(b - a) != 1) {
        if (a > b) p.tools->SwapI(a, b);
        // Only the pair that closes the chain: its first point and the one before its last.
        if (!(a == 1 && b == n - 1 && b >= 3) || s.step < 2) return s.Refuse(kMsgPickRuleBroken);
        s.in.StepElement[s.i - 1] = static_cast<int16_t>(n - 1);
        s.ControlIndex() = n;
      }
    }
  }
  const int16_t i = s.ControlIndex();
  if (i == 0) return s.Refuse(kMsgNoListPoint);
  s.CursorX() = c.X[i];
  s.CursorY() = c.Y[i];
  if (s.ShowDetails()) {
    p.shell.InfoPanels[0] = "Pts:" + std::to_string(i);
    p.shell.InfoPanels[1].clear();
  }
  return true;
}

bool PickPieceVertex(Program& p, int16_t kind) {
  Step s(p);
  int16_t wanted = 0;
  switch (kind) {
    case 9: case 11: wanted = ElemNotchVertex; break;
    case 10: wanted = ElemSymbolVertex; break;
    case 13: case 15: wanted = ElemPieceTextVertex; break;
    case 16: wanted = ElemMoldLineVertex; break;
    default: return false;
  }
  const bool wholeLayer = kind == 11 || kind == 15;
  s.ControlIndex() = 0;
  if (wholeLayer) s.Pat1() = 0;
  float t = kListReachPixels * p.geomutil.UnitsPerPixel;
  const ElementStore& st = p.store;
  int32_t steps = 1 << 17;
  if (!wholeLayer) {
    if (st.CurrentObject != 0) NearestObjectVertex(s, st.CurrentObject, kind, wanted, t, steps);
  } else {
    const LayerTable& L = p.layers;
    const int16_t layer = L.CurrentLayer;
    if (L.LayerObjectFirst[layer] != 0) {
      int16_t h = L.LayerObjectFirst[layer];
      while (--steps >= 0) {
        NearestObjectVertex(s, h, kind, wanted, t, steps);
        if (h == L.LayerObjectLast[layer]) break;
        h = NextObjectHeader(st, h);
      }
    }
  }
  const int16_t v = s.ControlIndex();
  if (v == 0) return s.Refuse(kMsgNoListPoint);
  s.CursorX() = st.ElemX[v];
  s.CursorY() = st.ElemY[v];
  if (s.ShowDetails()) {
    const auto pts = "Pts:" + std::to_string(st.ElemNumber[v]) + "/CmNo:" + std::to_string(st.ElemCommand[v]);
    if (wholeLayer) {
      const int16_t h = s.Pat1();
      p.shell.InfoPanels[0] = "PatNo:" + std::to_string(st.ElemNumber[h]) + "/CmNo:" + std::to_string(st.ElemCommand[h]);
      p.shell.InfoPanels[1] = pts;
    } else {
      p.shell.InfoPanels[0] = pts;
      p.shell.InfoPanels[1].clear();
    }
  }
  return true;
}

}  // namespace tamsu::geomutil
