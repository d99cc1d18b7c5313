// cad/geomutil: pick validation (pick_validation.h).

#include "cad/geomutil/picking/pick_validation.h"

#include <cctype>
#include <cmath>
#include <string>
#include <string_view>

#include "cad/geomutil/check_rules.h"
#include "cad/geomutil/picking/control_picks.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/picking/point_snap.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_objects.h"
#include "cad/store/output_device.h"
#include "cad/store/element_store.h"
#include "cad/store/chains.h"
#include "cad/command/command_state.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "cad/store/size_cache.h"

namespace tamsu::geomutil {

namespace {

using namespace tamsu::store;

constexpr float kNestReachPixels = 400;

bool Contains(std::string_view text, std::string_view word) { return text.find(word) != std::string_view::npos; }

struct Pick {
  Program& p;
  command::StepInputBuffer& in;
  int step;  // 1-based
  size_t i;  // its entry

  explicit Pick(Program& prog)
      : p(prog), in(prog.command.input), step(prog.command.record.CurrentStep),
        i(static_cast<size_t>(prog.command.record.CurrentStep - 1)) {}

  const std::string& PickMode() const { return p.command.record.StepPickModes[i]; }
  const CheckRuleEntry* Rule() const { return FindCheckRule(p.command.record.StepChecks[i]); }
  float& CursorX() { return p.shell.CursorX; }
  float& CursorY() { return p.shell.CursorY; }
  bool Refuse(int16_t message) {
    words::ShowMessage(p, message);
    return false;
  }
  // Two positions are the same when their thousandths keys agree.
  static bool Same(float x1, float y1, float x2, float y2) {
    return FixThousandths(x1 - x2) == 0 && FixThousandths(y1 - y2) == 0;
  }
  // The point of step `k` (1-based) is the cursor's.
  bool SameAsStep(int k) {
    const auto j = static_cast<size_t>(k - 1);
    return Same(CursorX(), CursorY(), in.StepX[j], in.StepY[j]);
  }
  int16_t ElementType(int16_t e) const { return p.store.ElemType[e]; }

  // ---- Point steps ---------------------------------------------------------------

  bool PointRulePasses() {
    const CheckRuleEntry* rule = Rule();
    if (!rule || !(rule->tests & kTestsPointPick)) return true;
    const ElementStore& s = p.store;
    const int16_t pt1 = in.StepPickElement[i];
    switch (rule->rule) {
      case CheckRule::NotSamePrevPoint:
        return (step > 1 && !SameAsStep(step - 1)) || Refuse(kMsgSamePoint);
      case CheckRule::NotSamePrevXOrY: {
        if (step <= 1) return Refuse(kMsgSamePoint);
        const auto j = i - 1;
        const bool differs = FixThousandths(CursorX() - in.StepX[j]) != 0 && FixThousandths(CursorY() - in.StepY[j]) != 0;
        return differs || Refuse(kMsgSamePoint);
      }
      case CheckRule::NotSamePrevTwoPoints:
        return (step > 2 && !SameAsStep(step - 2) && !SameAsStep(step - 1)) || Refuse(kMsgSamePoint);
      case CheckRule::NotSamePrevElementEnd: {
        const int16_t h = s.CurrentObject;
        if (h == 0) return true;
        const int16_t last = s.InsertAnchors[1] != 0 ? s.InsertAnchors[1] : ObjectEnd(s, h);
        return !Same(CursorX(), CursorY(), s.ElemX[last], s.ElemY[last]) || Refuse(kMsgSamePoint);
      }
      case CheckRule::NotSamePrevPosition:
        return !Same(CursorX(), CursorY(), p.keyboard.LastPickX, p.keyboard.LastPickY) || Refuse(kMsgSamePoint);
      case CheckRule::TwoCrossings: {
        const int16_t crossings = StepCrossingCount(p, CursorX(), CursorY());
        if (crossings < 0) return false;  // message 135 told why
        return crossings >= 2 || Refuse(kMsgPickRuleBroken);
      }
      case CheckRule::TraceCurveHasPoints:
        return p.pieces.TraceCurveHasPoints() || Refuse(kMsgPickRuleBroken);
      case CheckRule::SamePattern:
        return SamePattern();
      case CheckRule::PieceRange: {
        const int16_t h = s.CurrentObject;
        if (h != 0) {
          const int16_t s1 = s.ElemNext[h];
          if (s.ElemX[h] <= CursorX() && CursorX() <= s.ElemY[h] && s.ElemX[s1] <= CursorY() && CursorY() <= s.ElemY[s1])
            return true;
        }
        words::ShowMessage(p, kMsgOutsidePiece);
        return p.messages.MessageAnswer == kAnswerYes;
      }
      case CheckRule::EasySegment:
        return ElementType(pt1) == ElemEasySegmentVertex || Refuse(kMsgNoElement);
      case CheckRule::EasySegmentCurve:
        return ElementType(pt1) == ElemEasySegmentVertex || ElementType(pt1) == ElemEasyCurveVertex ||
               Refuse(kMsgNoElement);
      case CheckRule::Line:
        return ElementType(pt1) == ElemInfiniteLine || Refuse(kMsgNoElement);
      default:
        return true;
    }
  }

  float PickSpan(size_t j) const {
    const ElementStore& s = p.store;
    const int16_t a = in.StepPickElement[j], b = in.StepPickElement2[j];
    return VectorLength(s.ElemX[a] - s.ElemX[b], s.ElemY[a] - s.ElemY[b]);
  }
  void ExchangePicks(size_t j) {
    vorlix::Tools& t = *p.tools;
    t.SwapI(in.StepPickObject[j], in.StepPickObject2[j]);
    t.SwapI(in.StepPickElement[j], in.StepPickElement2[j]);
    t.SwapI(in.StepPickNumber[j], in.StepPickNumber2[j]);
  }

  // "SamePat": brings this step and the previous one to one pattern in their
  // first pick, exchanging first and second picks where that does it.
  bool SamePattern() {
    if (step < 2) return Refuse(kMsgNoCommonPattern);
    const size_t c = i, v = i - 1;
    AdoptTiePick(p, static_cast<int16_t>(step - 1));
    AdoptTiePick(p, static_cast<int16_t>(step));
    const auto& P1 = in.StepPickObject;
    const auto& P2 = in.StepPickObject2;
    bool swapCurrent = false, swapPrevious = false;
    if (P1[c] == P1[v]) {
      if (P2[c] == P2[v] && P1[c] != P2[c] && FixTenThousandths(PickSpan(c)) == 0 &&
          FixTenThousandths(PickSpan(v)) == 0 && in.StepPickElement[c] < in.StepPickElement[v])
        swapCurrent = swapPrevious = true;
    } else if (P2[c] == P1[v]) {
      if (P1[c] == P2[v]) {
        if (PickSpan(c) >= PickSpan(v))
          swapPrevious = true;
        else
          swapCurrent = true;
      } else {
        swapCurrent = true;
      }
    } else if (P1[c] == P2[v]) {
      swapPrevious = true;
    }
    if (swapCurrent) ExchangePicks(c);
    if (swapPrevious) ExchangePicks(v);
    return P1[c] == P1[v] || Refuse(kMsgNoCommonPattern);
  }

  // The grade-id point of a piece's numbered points: the TempPointList entry
  // whose vertex precedes the picked segment.
  int16_t NumberedEntryBefore(int16_t e) {
    const ElementStore& s = p.store;
    for (int guard = 0; e != 0 && s.ElemNumber[e] == 0 && guard < 65536; ++guard) e = s.ElemPrev[e];
    return e != 0 ? FindTempPoint(p, s.ElemNumber[e]) : int16_t{0};
  }

  bool GradeIdSnap() {
    ElementStore& s = p.store;
    int16_t& index = in.StepElement[i];
    const int16_t kept = index;
    index = 0;
    NearestKinds k;
    k.segmentKinds = 1;
    if (s.CurrentObject != 0 && p.drawing.TempPoints.Count > 0) {
      FindNearestElement(p, 0, k);
      in.StepPickObject[i] = s.CurrentObject;
      if (in.StepPickElement[i] != 0) index = NumberedEntryBefore(in.StepPickElement[i]);
    }
    if (index == 0) {
      FindNearestElement(p, 6, k);
      if (in.StepPickElement[i] == 0) FindNearestElement(p, 14, k);
      const int16_t pat = in.StepPickObject[i], pt = in.StepPickElement[i];
      if (pat != 0 && pt != 0 && (s.ElemType[pat] == KindPiece || s.ElemType[pat] == KindDigitizedPiece)) {
        LoadCurveToTempPoints(p, pat);
        index = NumberedEntryBefore(pt);
      } else {
        index = kept;
        return Refuse(kMsgNoListPoint);
      }
    }
    const TempPointList& tp = p.drawing.TempPoints;
    if (index != 0) {
      // The entry after the last has no successor: B then repeats A.
      const int16_t next = index < tp.Count ? static_cast<int16_t>(index + 1) : index;
      in.StepSnapKind[i] = 107;
      in.StepSegmentIndex[i] = index;
      in.StepSegmentNumber[i] = tp.VertexNumber[index];
      in.StepSegmentX1[i] = tp.X[index];
      in.StepSegmentY1[i] = tp.Y[index];
      in.StepSegmentX2[i] = tp.X[next];
      in.StepSegmentY2[i] = tp.Y[next];
      if (p.shell.MessToolbarMode == 22) {
        const int16_t h = in.StepPickObject[i];
        p.shell.InfoPanels[0] = "PatNo:" + std::to_string(s.ElemNumber[h]) + "/CmNo:" + std::to_string(s.ElemCommand[h]);
        p.shell.InfoPanels[1] = " Pt No:" + std::to_string(tp.VertexNumber[index]) + "," +
                               std::to_string(next != index ? tp.VertexNumber[next] : int16_t{0});
      }
    }
    if (in.StepPickObject[i] != s.CurrentObject) {
      // The TempPointList goes back to the current object.
      if (s.CurrentObject != 0 && s.ElemType[s.CurrentObject] == KindPiece)
        LoadCurveToTempPoints(p, s.CurrentObject);
      else
        DrawTempPoints(p, 0);
    }
    if (index == 0) {
      index = kept;
      return Refuse(kMsgNoListPoint);
    }
    return true;
  }

  bool PointStep() {
    int16_t& snapMode = p.viewScale.SnapMode;
    const int16_t kept = snapMode;
    const std::string& mode = PickMode();
    if (mode == "GeoIsc") snapMode = 2;
    else if (mode == "GeoPatIsc") snapMode = 3;
    else if (mode == "Vtx" && kept != 6) snapMode = 8;
    else if (mode == "Pt,Vtx" && kept != 5 && kept != 6) snapMode = 8;
    else if (mode == "Pt") snapMode = 5;
    else if (mode == "Snap Free") snapMode = 0;
    const int16_t found = SnapPickedPoint(p);
    snapMode = kept;
    if (found == 0) return Refuse(kMsgNoSnapPoint);
    if (!PointRulePasses()) return false;
    const int16_t gradeId = p.viewScale.SpecialSnapButton;
    if (gradeId == 1 && !GradeIdSnap()) return false;
    if (gradeId == 2 || gradeId == 3) {
      const command::CrossingSegment& a = p.command.CrossingSegmentFirst;
      const command::CrossingSegment& b = p.command.CrossingSegmentSecond;
      in.StepSnapKind[i] = gradeId == 2 ? 122 : 121;
      in.StepPickObject[i] = a.Pattern;
      in.StepPickObject2[i] = b.Pattern;
      in.StepSegmentIndex[i] = a.Index;
      in.StepSegmentNumber[i] = a.Number;
      in.StepSegmentX1[i] = a.X;
      in.StepSegmentY1[i] = a.Y;
      in.StepSegmentIndex2[i] = b.Index;
      in.StepSegmentNumber2[i] = b.Number;
      in.StepSegmentX2[i] = b.X;
      in.StepSegmentY2[i] = b.Y;
    }
    if (p.shell.PickOffsetActive != 0) {
      CursorX() += p.shell.PickOffsetX;
      CursorY() += p.shell.PickOffsetY;
      if (snapMode != 0) {
        in.StepOffsetX[i] = p.shell.PickOffsetX;
        in.StepOffsetY[i] = p.shell.PickOffsetY;
      }
    }
    p.keyboard.LastPickX = CursorX();
    p.keyboard.LastPickY = CursorY();
    return true;
  }

  // ---- Element and object picks ------------------------------------------------

  // The nearest plot-nest entry's piece: header into step 1's Pat1 and the
  // entry's number (1-based) into its Pt1.
  void NestSearch() {
    ElementStore& s = p.store;
    LayerTable& L = p.layers;
    float t = kNestReachPixels * p.geomutil.UnitsPerPixel;
    int16_t bestHeader = 0, bestEntry = 0;
    const plot::PlotNestList& nest = p.plot.PlotNest;
    for (int16_t n = 1; n <= nest.Count && n <= plot::kPlotNestSize; ++n) {
      const plot::PlotNestEntry& e = nest.Entries[static_cast<size_t>(n - 1)];
      SwapSizeGeometry(p, 1);
      const int16_t keptLayer = L.CurrentLayer;
      L.CurrentLayer = e.Layer;
      p.sizeTable.CurrentSize = e.Size;
      SwapSizeGeometry(p, 0);
      const int16_t h = FindObjectByNumber(p, e.PatternNumber);
      L.CurrentLayer = keptLayer;
      p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
      SwapSizeGeometry(p, 0);
      if (h == 0) continue;  // the entry's piece is gone
      const int16_t s1 = s.ElemNext[h];
      const float cx = (s.ElemX[h] + s.ElemY[h]) / 2 + e.OffsetX;
      const float cy = (s.ElemX[s1] + s.ElemY[s1]) / 2 + e.OffsetY;
      if (std::fabs(cx - CursorX()) < t && std::fabs(cy - CursorY()) < t) {
        const float d = VectorLength(cx - CursorX(), cy - CursorY());
        if (d < t) {
          bestHeader = h;
          bestEntry = n;
          t = d;
        }
      }
    }
    in.StepPickObject[0] = bestHeader;
    in.StepPickElement[0] = bestEntry;
  }

  bool ElementRulePasses() {
    const CheckRuleEntry* rule = Rule();
    if (!rule || !(rule->tests & kTestsElementPick)) return true;
    const ElementStore& s = p.store;
    const int16_t pt1 = in.StepPickElement[i];
    const int16_t t = s.ElemType[pt1];
    const bool hasPrevious = step > 1;
    switch (rule->rule) {
      case CheckRule::Segment: return t == ElemOutlineVertex || Refuse(kMsgNoElement);
      case CheckRule::Curve: return t == ElemCurveVertex || Refuse(kMsgNoElement);
      case CheckRule::EasySegment: return t == ElemEasySegmentVertex || Refuse(kMsgNoElement);
      case CheckRule::EasyCurve: return t == ElemEasyCurveVertex || Refuse(kMsgNoElement);
      case CheckRule::EasySegmentCurve:
        return t == ElemEasySegmentVertex || t == ElemEasyCurveVertex || Refuse(kMsgNoElement);
      case CheckRule::Line: return t == ElemInfiniteLine || Refuse(kMsgNoElement);
      case CheckRule::CornerVertex: {
        // A smooth vertex carries a positive odd pen code.
        const float v = std::nearbyint(s.ElemValue[pt1]);
        const bool smooth = v > 0 && std::fmod(v, 2.0f) != 0;
        return !smooth || Refuse(kMsgPickRuleBroken);
      }
      case CheckRule::NotSamePrevSearch:
        return !hasPrevious || pt1 != in.StepPickElement[i - 1] || Refuse(kMsgSamePick);
      case CheckRule::NotSamePrevPattern:
        return !hasPrevious || in.StepPickObject[i] != in.StepPickObject[i - 1] || Refuse(kMsgSamePick);
      default: return true;
    }
  }

  bool ElementPick() {
    in.StepPickObject[i] = in.StepPickElement[i] = 0;
    const std::string& pm = PickMode();
    // Every element-pick mode opens with the two digits of its search mode.
    if (pm.size() < 2 || !std::isdigit(static_cast<unsigned char>(pm[0])) ||
        !std::isdigit(static_cast<unsigned char>(pm[1])))
      return Refuse(kMsgNoElement);
    const auto mode = static_cast<int16_t>((pm[0] - '0') * 10 + (pm[1] - '0'));
    NearestKinds k;
    if (Contains(pm, "Pt")) k.pointKinds = 1;
    if (Contains(pm, "Mold")) k.pointKinds = 3;
    if (Contains(pm, "Ln")) k.lineKinds = 1;
    if (Contains(pm, "Cr")) k.circleKinds = 1;
    if (Contains(pm, "Sm")) k.vertexKinds = 1;
    if (Contains(pm, "Sgm")) k.segmentKinds = 1;
    if (Contains(pm, "Ac")) k.arcEnds = 1;
    if (Contains(pm, "Arc")) k.arcCurves = 1;
    if (Contains(pm, "Cir")) k.circleVertices = 1;
    if (Contains(pm, "Box")) k.textCentres = 1;

    const CheckRuleEntry* rule = Rule();
    const CheckRule r = rule ? rule->rule : CheckRule::Positive;
    if (rule && r == CheckRule::NestPattern) {
      NestSearch();
    } else if (rule && r == CheckRule::AllPattern) {
      int16_t& all = p.shell.layout.switches.ShowAllLayers;
      int16_t& macro = p.command.MacroLayer;
      const int16_t keptAll = all, keptMacro = macro;
      all = 1;
      macro = 0;
      FindNearestElement(p, mode, k);
      all = keptAll;
      macro = keptMacro;
    } else {
      FindNearestElement(p, mode, k);
    }
    if (in.StepPickElement[i] == 0) return Refuse(kMsgNoElement);
    if (in.StepPickObject[i] == 0 && mode > 2) return Refuse(kMsgNoElement);
    return ElementRulePasses();
  }
};

bool NotRegisteredPick(Program& p, std::string_view what) {
  words::RefuseNotBuilt(p, what);
  return false;
}

}  // namespace

void RegisterInoCrossings(Program& p, const InoCrossings& crossings) { p.pick.inoCrossings = crossings; }
void RegisterCursorSelection(Program& p, CursorSelection select) { p.pick.SelectPieceUnderCursor = select; }
void RegisterGradePointPick(Program& p, GradePointPick pick) { p.pick.PickGradePoint = pick; }

PickVerdict ValidatePick(Program& p) {
  command::CommandRecord& r = p.command.record;
  if (p.command.AutoSelectPiece != 0 && r.PreselectKind == 6) {
    if (p.pick.SelectPieceUnderCursor)
      p.pick.SelectPieceUnderCursor(p);
    else
      words::RefuseNotBuilt(p, "pieces::SelectPieceUnderCursor");
    if (p.store.CurrentObject == 0 || r.StepCount == 0) return PickVerdict::Refused;
  }
  if (r.CurrentStep < 1 || r.CurrentStep > r.StepCount || r.CurrentStep > command::kMaxSteps)
    return PickVerdict::Refused;
  Pick pick(p);
  const int16_t kind = r.StepKinds[pick.i];
  // The searches write the cursor into the step's X, Y; a refused pick
  // stores no point.
  const float keptX = pick.in.StepX[pick.i], keptY = pick.in.StepY[pick.i];
  bool accepted = true;
  bool markLastPoint = true;
  switch (kind) {
    case command::kStepPoint:
      // Points are typed on the command line.
      if (p.viewScale.SnapMode == kSnapTypedCoordinates) return PickVerdict::Refused;
      accepted = pick.PointStep();
      break;
    case 201:
    case command::kStepDigiPieceSelection:
      return PickVerdict::Refused;
    case command::kStepElementPair:
    case command::kStepPieceSelection:
      accepted = pick.ElementPick();
      markLastPoint = false;
      break;
    case command::kStepControlPoint:
    case 207: case 307:
      if (p.drawing.TempPoints.Count == 0) return PickVerdict::NoListPoints;
      if (kind == command::kStepControlPoint)
        accepted = PickTempPoint(p);
      else if (p.pick.PickGradePoint)
        accepted = p.pick.PickGradePoint(p);
      else
        accepted = NotRegisteredPick(p, "digitizer::PickGradePoint");
      break;
    case 8: accepted = PickChainPoint(p); break;
    case 9: case 10: case 11: case 13: case 15: case 16: accepted = PickPieceVertex(p, kind); break;
    default: break;  // the click position is the step point
  }
  if (!accepted) {
    pick.in.StepX[pick.i] = keptX;
    pick.in.StepY[pick.i] = keptY;
    return PickVerdict::Refused;
  }
  if (markLastPoint) ToggleLastPointMarker(p, pick.CursorX(), pick.CursorY(), 1);
  pick.in.StepX[pick.i] = pick.CursorX();
  pick.in.StepY[pick.i] = pick.CursorY();
  return PickVerdict::Accepted;
}

}  // namespace tamsu::geomutil
