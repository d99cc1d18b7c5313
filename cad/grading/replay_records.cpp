// cad/grading: the records the replay reads (replay.h): the step inputs of
// the current command, the snapped points computed again from the rebuilt
// geometry, the drafting executors' parameter records and the journal's own
// state records; and, by their field layout, the records of owners not
// built yet, which are read (so a damaged one ends the replay) and dropped.
#include <array>
#include <cstdio>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "cad/geomutil/expression.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/point_numbers.h"
#include "cad/geomutil/picking/point_snap.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/command/router.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/output_device.h"
#include "cad/store/store_state.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::grading {

namespace {

constexpr int16_t kMsgPointNotRecomputed = 81;
constexpr int16_t kMsgTextNotEvaluated = 82;
constexpr int16_t kMsgPickNotFound = 83;
constexpr int16_t kMsgControlPointNotFound = 84;
constexpr int16_t kMaxChoice = 32;
constexpr int16_t kLineTypes = 8;        // the picture list's line types, 0-based in the journal
constexpr int16_t kLineTypePicture = 6;  // PictColor(6) of the main window shows the line type

// Message `n`; true when the user chose to go on.
bool GoOn(Program& p, int16_t n) {
  words::ShowMessage(p, n);
  return p.messages.MessageAnswer == platform::ui::kAnswerYes;
}

// The next step record fills step CurrentStep + 1; its entry, 0-based.
size_t NextStep(Program& p) {
  auto& r = p.command.record;
  if (r.CurrentStep >= command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  ++r.CurrentStep;
  return static_cast<size_t>(r.CurrentStep - 1);
}

// ---- Snapped points ---------------------------------------------------------

bool LineLike(int16_t type) { return type == 22 || type == 24 || type == 25 || type == 31 || type == 34; }

struct Work {
  float x, y;    // the point, the raw position until computed
  float rawX, rawY;
  int16_t choice;
};

// Takes solution 1 or 2 by the choice, or the one nearer to the raw
// position (at equal distances the second); another choice keeps the raw.
void TakeSolution(Work& w, int16_t count, float x1, float y1, float x2, float y2) {
  if (count == 1) {
    w.x = x1;
    w.y = y1;
    return;
  }
  bool second = false;
  if (w.choice == 1) second = false;
  else if (w.choice == 2) second = true;
  else if (w.choice == 0) {
    const double d1 = std::hypot(x1 - w.rawX, y1 - w.rawY), d2 = std::hypot(x2 - w.rawX, y2 - w.rawY);
    second = d2 <= d1;
  } else {
    return;
  }
  w.x = second ? x2 : x1;
  w.y = second ? y2 : y1;
}

// The crossing of two elements; false when they do not cross.
bool CrossTwo(Program& p, Work& w, int16_t e1, int16_t e2) {
  const auto& s = p.store;
  vorlix::Tools& tools = *p.tools;
  float a1 = 0, b1 = 0, c1 = 0, a2 = 0, b2 = 0, c2 = 0;
  geomutil::ElementLineCoefficients(p, e1, a1, b1, c1);
  geomutil::ElementLineCoefficients(p, e2, a2, b2, c2);
  bool line1 = LineLike(s.ElemType[e1]), line2 = LineLike(s.ElemType[e2]);
  if (!line1) {  // the line, if any, first
    tools.Swap(a1, a2);
    tools.Swap(b1, b2);
    tools.Swap(c1, c2);
    std::swap(line1, line2);
  }
  int16_t ch = 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (line1 && line2) {
    tools.LnLn(a1, b1, c1, a2, b2, c2, ch, x1, y1);
  } else if (line1) {
    // A tangent in the base size may miss by a hair in another size.
    tools.LnCir(a1, b1, c1, a2, b2, c2, ch, x1, y1, x2, y2);
    if (ch == 0) tools.LnCir(a1, b1, c1, a2, b2, c2 + 0.001f, ch, x1, y1, x2, y2);
  } else {
    tools.CirCir(a1, b1, c1, a2, b2, c2, ch, x1, y1, x2, y2);
    if (ch == 0) tools.CirCir(a1, b1, c1 + 0.0005f, a2, b2, c2 + 0.0005f, ch, x1, y1, x2, y2);
  }
  if (ch <= 0) return false;
  TakeSolution(w, ch, x1, y1, x2, y2);
  return true;
}

// The crossing of element e with the outline of piece h that the journal
// names: the crossing count it journaled (0: not kept) and its choice,
// -1000 - k for the k-th crossing along a line, k for a circle's. A count
// that changed, or a choice beyond the crossings, takes the crossing nearest
// the raw position. False when the outline is not crossed (a line needs two).
bool CrossWithOutline(Program& p, Work& w, int16_t h, int16_t e, int16_t journaledCount, int16_t& count) {
  const auto& s = p.store;
  if (s.ElemType[h] != store::KindPiece && s.ElemType[h] != store::KindDigitizedPiece) return false;
  // A line's crossings in the order the choice was counted in: along the
  // line below -1000, in outline order from -1 to -1000, else the inside
  // stretch nearest the raw position first.
  const int16_t sortMode = w.choice < -1000 ? int16_t{-1} : w.choice < 0 ? int16_t{0} : int16_t{1};
  const geomutil::OutlineCrossings c = geomutil::CrossOutline(p, h, e, sortMode, w.rawX, w.rawY, true);
  const auto n = static_cast<int>(c.points.size());
  count = static_cast<int16_t>(n);
  if (n == 0 || (c.line && n < 2)) return false;
  int k = w.choice < -1000 ? -1000 - w.choice : std::abs(static_cast<int>(w.choice));
  if (journaledCount != 0 && journaledCount != n) k = 0;
  if (k < 1 || k > n) {
    double best = 0;
    for (int j = 0; j < n; ++j) {
      const double d = std::hypot(c.points[static_cast<size_t>(j)].first - w.rawX,
                                  c.points[static_cast<size_t>(j)].second - w.rawY);
      if (j == 0 || d < best) best = d, k = j + 1;
    }
  }
  w.x = c.points[static_cast<size_t>(k - 1)].first;
  w.y = c.points[static_cast<size_t>(k - 1)].second;
  return true;
}

// One side of a pick: with an object number its vertex, else a point.
void LookUpSide(Program& p, ReplayRun& run, int16_t objectNumber, int16_t elementNumber, int16_t& object,
                int16_t& element) {
  object = 0;
  if (objectNumber != 0) {
    object = geomutil::FindObjectByNumber(p, objectNumber);
    run.LastObject = object;
    element = object != 0 ? geomutil::FindObjectVertex(p, object, elementNumber) : int16_t{0};
  } else {
    element = geomutil::FindPointByNumber(p, elementNumber);
  }
}

void TakePosition(const Program& p, Work& w, int16_t e) {
  w.x = p.store.ElemX[e];
  w.y = p.store.ElemY[e];
}

// The nearer end of arc vertex a, or the end the choice names.
void ArcEnd(const Program& p, Work& w, int16_t a) {
  const auto& s = p.store;
  const int16_t n = s.ElemNext[a];
  const float r = s.ElemValue[a];
  float x1 = s.ElemX[a], y1 = s.ElemY[a], x2 = s.ElemX[n], y2 = s.ElemY[n];
  if (r != 0) {
    const double start = s.ElemX[n] * vorlix::DegreeFactor, end = s.ElemY[n] * vorlix::DegreeFactor;
    x1 = static_cast<float>(s.ElemX[a] + r * std::cos(start));
    y1 = static_cast<float>(s.ElemY[a] + r * std::sin(start));
    x2 = static_cast<float>(s.ElemX[a] + r * std::cos(end));
    y2 = static_cast<float>(s.ElemY[a] + r * std::sin(end));
  }
  TakeSolution(w, 2, x1, y1, x2, y2);
}

// The point of a code 1 record in the present geometry; false when it
// cannot be computed. The picked elements go into the step's entry.
bool Recompute(Program& p, ReplayRun& run, size_t i, Work& w, int16_t kind, int16_t o1n, int16_t e1n, int16_t o2n,
               int16_t e2n) {
  auto& in = p.command.input;
  int16_t o1 = 0, e1 = 0, o2 = 0, e2 = 0;
  bool ok = true;
  switch (kind) {
    case 2:
      e1 = geomutil::FindPointByNumber(p, e1n);
      e2 = geomutil::FindPointByNumber(p, e2n);
      ok = e1 != 0 && e2 != 0 && CrossTwo(p, w, e1, e2);
      break;
    case 3:
      LookUpSide(p, run, o1n, e1n, o1, e1);
      LookUpSide(p, run, o2n, e2n, o2, e2);
      ok = e1 != 0 && e2 != 0 && CrossTwo(p, w, e1, e2);
      break;
    case 5:
      e1 = geomutil::FindPointByNumber(p, e1n);
      ok = e1 != 0;
      if (ok) TakePosition(p, w, e1);
      break;
    case 6:
    case 8:
      if (o1n != 0) {
        o1 = geomutil::FindObjectByNumber(p, o1n);
        run.LastObject = o1;
      } else {
        o1 = run.LastObject;
      }
      e1 = o1 != 0 ? geomutil::FindObjectVertex(p, o1, e1n) : int16_t{0};
      ok = e1 != 0;
      if (ok && p.store.ElemType[e1] == store::ElemArcVertex) ArcEnd(p, w, e1);
      else if (ok) TakePosition(p, w, e1);
      break;
    case 7:
      LookUpSide(p, run, o1n, e1n, o1, e1);
      ok = e1 != 0;
      if (ok) TakePosition(p, w, e1);
      break;
    case 9:
      if (e1n != 0) LookUpSide(p, run, o1n, e1n, o1, e1);
      if (e2n != 0) LookUpSide(p, run, o2n, e2n, o2, e2);
      if (e1n == 0) break;  // the raw position stands
      if (e1 == 0 || (e2n != 0 && e2 == 0)) {
        ok = false;
      } else if (e2n == 0) {
        TakePosition(p, w, e1);
      } else if (p.store.ElemType[e1] == store::ElemEasySegmentVertex && e1 == e2) {
        const int16_t n = p.store.ElemNext[e1];
        w.x = (p.store.ElemX[e1] + p.store.ElemX[n]) / 2;
        w.y = (p.store.ElemY[e1] + p.store.ElemY[n]) / 2;
      } else if (o1 != 0) {
        int16_t count = 0;
        ok = CrossWithOutline(p, w, o1, e2, 0, count);
      } else {
        ok = CrossTwo(p, w, e1, e2);
      }
      break;
    case 4: {
      // The crossing of a construction element with a piece's outline; the
      // element 1 field holds the crossing count of the live pick.
      if (o1n != 0) {
        o1 = geomutil::FindObjectByNumber(p, o1n);
        run.LastObject = o1;
      } else {
        o1 = run.LastObject;
      }
      e2 = e2n != 0 ? geomutil::FindPointByNumber(p, e2n) : int16_t{0};
      const int16_t t = e2 != 0 ? p.store.ElemType[e2] : int16_t{0};
      ok = o1 != 0 && t >= store::ElemInfiniteLine && t <= store::ElemEasyCurveVertex && CrossWithOutline(p, w, o1, e2, e1n, e1);
      break;
    }
    default:
      break;  // a free or typed point keeps its position
  }
  in.StepPickObject[i] = o1;
  in.StepPickElement[i] = e1;
  in.StepPickObject2[i] = o2;
  in.StepPickElement2[i] = e2;
  return ok;
}

// ---- Step records -----------------------------------------------------------

// 1: snap kind, raw X, raw Y, element 2, object 2, choice, object 1, element 1.
bool SnapPoint(Program& p, ReplayRun& run, vb::TextReader& f) {
  auto& in = p.command.input;
  const int16_t kind = f.InputInteger();
  const float rawX = f.InputSingle(), rawY = f.InputSingle();
  const int16_t e2n = f.InputInteger(), o2n = f.InputInteger(), choice = f.InputInteger();
  const int16_t o1n = f.InputInteger(), e1n = f.InputInteger();
  // An outline crossing along a line is journaled as -1000 - k.
  const int magnitude = std::abs(kind == 4 && choice < -1000 ? choice + 1000 : static_cast<int>(choice));
  if (magnitude > kMaxChoice)
    vb::Raise(vb::kErrSubscript, "Subscript out of range: solution " + std::to_string(choice));
  const size_t i = NextStep(p);
  in.StepSnapKind[i] = kind;
  in.StepJournalX[i] = rawX;
  in.StepJournalY[i] = rawY;
  in.StepSolutionChoice[i] = choice;
  Work w{rawX, rawY, rawX, rawY, choice};
  const bool ok = Recompute(p, run, i, w, kind, o1n, e1n, o2n, e2n);
  if (!ok) w.x = rawX, w.y = rawY;
  in.StepX[i] = w.x;
  in.StepY[i] = w.y;
  p.keyboard.LastPickX = w.x;
  p.keyboard.LastPickY = w.y;
  // A replay shown step by step marks each point as it is taken.
  if (p.drawing.output.ViewProcessMode != 0) geomutil::ToggleLastPointMarker(p, w.x, w.y, 1);
  const int16_t step = p.command.record.CurrentStep;
  if (run.OffsetStep == step) {
    in.StepX[i] += run.OffsetX;
    in.StepY[i] += run.OffsetY;
    in.StepJournalX[i] += run.OffsetX;
    in.StepJournalY[i] += run.OffsetY;
  }
  run.OffsetStep = 0;
  in.StepOffsetX[i] = in.StepOffsetY[i] = 0;
  return ok || GoOn(p, kMsgPointNotRecomputed);
}

// 2 and 12: value, text evaluated again with the CurrentSize's values; a
// 12 step takes decimal values although inch eighths are on.
bool EvaluateStepText(Program& p, vb::TextReader& f, bool decimal) {
  auto& in = p.command.input;
  const float value = f.InputSingle();
  std::string text = f.InputString();
  const size_t i = NextStep(p);
  in.StepJournalValue[i] = value;
  in.StepText[i] = std::move(text);
  geomutil::Evaluation e;
  {
    struct DecimalOverride {
      int16_t& flag;
      ~DecimalOverride() { flag = 0; }
    } decimals{p.settings.EighthsDisplayOff};
    if (decimal) decimals.flag = 1;
    e = geomutil::EvaluateExpression(p, in.StepText[i]);
  }
  if (e.ok) {
    in.StepValue[i] = e.value;
    in.StepValueHasText[i] = e.codeUsed ? 1 : 0;
    return true;
  }
  in.StepValue[i] = value;
  in.StepValueHasText[i] = 1;
  return GoOn(p, kMsgTextNotEvaluated);
}
bool TypedText(Program& p, ReplayRun&, vb::TextReader& f) { return EvaluateStepText(p, f, false); }
bool DecimalText(Program& p, ReplayRun&, vb::TextReader& f) { return EvaluateStepText(p, f, true); }

// 3: a plain value.
bool PlainValue(Program& p, ReplayRun&, vb::TextReader& f) {
  auto& in = p.command.input;
  const float value = f.InputSingle();
  const size_t i = NextStep(p);
  in.StepJournalValue[i] = in.StepValue[i] = value;
  in.StepText[i] = vb::NumberText(value);
  in.StepValueHasText[i] = 0;
  return true;
}

// 4: six values and the list's text, parsed again.
bool ValueList(Program& p, ReplayRun&, vb::TextReader& f) {
  auto& in = p.command.input;
  std::array<float, 6> values{};
  for (float& v : values) v = f.InputSingle();
  std::string text = f.InputString();
  const size_t i = NextStep(p);
  in.JournalValueList = values;
  in.StepText[i] = std::move(text);
  if (geomutil::ParseValueList(p, in.StepText[i]) != 0) return true;
  in.TypedValueList = values;
  return GoOn(p, kMsgTextNotEvaluated);
}

// 5: a string.
bool TypedString(Program& p, ReplayRun&, vb::TextReader& f) {
  std::string text = f.InputString();
  p.command.input.StepText[NextStep(p)] = std::move(text);
  return true;
}

// 6: a picked element: a vertex of an object, or a point.
bool PickedElement(Program& p, ReplayRun& run, vb::TextReader& f) {
  auto& in = p.command.input;
  const int16_t objectNumber = f.InputInteger(), elementNumber = f.InputInteger();
  const size_t i = NextStep(p);
  int16_t object = 0, element = 0;
  LookUpSide(p, run, objectNumber, elementNumber, object, element);
  in.StepPickObject[i] = object;
  in.StepPickElement[i] = element;
  if (object != 0 || element != 0) return true;
  if (!GoOn(p, kMsgPickNotFound)) return false;
  p.messages.MessageAnswer = -1;
  return true;
}

// 106: an object picked at a step that makes it current (object number,
// element number): as the live pick does, it becomes the CurrentObject, a
// piece or digitized piece with its control points loaded.
bool CurrentObjectPick(Program& p, ReplayRun& run, vb::TextReader& f) {
  auto& in = p.command.input;
  const int16_t objectNumber = f.InputInteger(), elementNumber = f.InputInteger();
  const size_t i = NextStep(p);
  const int16_t h = objectNumber != 0 ? geomutil::FindObjectByNumber(p, objectNumber) : int16_t{0};
  run.LastObject = h;
  in.StepPickObject[i] = h;
  in.StepPickElement[i] = h != 0 ? geomutil::FindObjectVertex(p, h, elementNumber) : int16_t{0};
  if (h == 0) {
    if (!GoOn(p, kMsgPickNotFound)) return false;
    p.messages.MessageAnswer = -1;
    return true;
  }
  store::ElementStore& s = p.store;
  s.InsertAnchors[1] = 0;
  s.CurrentObject = h;
  if (s.ElemType[h] == store::KindPiece || s.ElemType[h] == store::KindDigitizedPiece)
    store::LoadCurveToTempPoints(p, h);
  return true;
}

// ---- Points tied to numbered points ("Grade Id" snaps) -----------------------

// A numbered point of object `h` found now: its TempPointList slot, with
// the seam, notch and symbol ranges tried after a number below 10000 when
// `ranges`. As for the live pick, the object's points are loaded when it is
// not the CurrentObject or the list is empty (the caller gives the list
// back to another CurrentObject afterwards).
int16_t ControlSlotNow(Program& p, int16_t h, int16_t number, bool ranges) {
  if (h != 0 && (h != p.store.CurrentObject || p.drawing.TempPoints.Count == 0)) store::LoadCurveToTempPoints(p, h);
  if (h == 0 || number == 0) return 0;
  int16_t k = geomutil::FindTempPoint(p, number);
  if (ranges && number < 10000)
    for (const int16_t more : {int16_t{10000}, int16_t{20000}, int16_t{25000}})
      if (k == 0) k = geomutil::FindTempPoint(p, static_cast<int16_t>(number + more));
  return k;
}

// The TempPointList back to the CurrentObject's points (none when it is no
// piece), after a lookup loaded another object's.
void TempPointsBack(Program& p) {
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h != 0 && (s.ElemType[h] == store::KindPiece || s.ElemType[h] == store::KindDigitizedPiece))
    store::LoadCurveToTempPoints(p, h);
  else
    store::DrawTempPoints(p, 0);
}

// The raw point carried from the journaled pair (a1, a2) to the pair now
// (b1, b2): with scale and turn (`scale`) or turn and move only. An
// unchanged pair gives the raw point itself, as the live pick placed it.
void CarryPoint(Program& p, bool scale, float a1x, float a1y, float a2x, float a2y, float b1x, float b1y, float b2x,
                float b2y, float& x, float& y) {
  if (a1x == b1x && a1y == b1y && a2x == b2x && a2y == b2y) return;
  vorlix::Tools& t = *p.tools;
  t.Depend(0, a1x, a1y, a2x, a2y);
  t.Depend(1, b1x, b1y, b2x, b2y);
  float rx = x, ry = y;
  t.Depend(scale ? 2 : 4, rx, ry, x, y);
}

// A slot the lookup did not find: message 84; No ends the replay, Yes keeps
// the journaled slot and skips the command when that slot is no entry.
bool SlotNotFound(Program& p, int16_t& k, int16_t slot) {
  if (!GoOn(p, kMsgControlPointNotFound)) return false;
  k = slot;
  if (slot < 1 || slot > p.drawing.TempPoints.Count) {
    k = 0;
    p.messages.MessageAnswer = -1;
  }
  return true;
}

// 107: object number, slot, point number, the raw point and the journaled
// segment (the point and the one after it): the point keeps its place
// relative to that segment of the numbered points as it is now.
bool SegmentPoint(Program& p, ReplayRun& run, vb::TextReader& f) {
  auto& in = p.command.input;
  const int16_t objectNumber = f.InputInteger(), slot = f.InputInteger(), number = f.InputInteger();
  float x = f.InputSingle(), y = f.InputSingle();
  const float a1x = f.InputSingle(), a1y = f.InputSingle(), a2x = f.InputSingle(), a2y = f.InputSingle();
  const size_t i = NextStep(p);
  in.StepSnapKind[i] = 107;
  in.StepJournalX[i] = x;
  in.StepJournalY[i] = y;
  const int16_t h = geomutil::FindObjectByNumber(p, objectNumber);
  run.LastObject = h;
  in.StepPickObject[i] = h;
  const bool other = h != p.store.CurrentObject;
  int16_t k = ControlSlotNow(p, h, number, true);
  bool ok = true;
  if (k == 0) ok = SlotNotFound(p, k, slot);
  if (ok && k != 0) {
    const store::TempPointList& tp = p.drawing.TempPoints;
    const int16_t next = k < tp.Count ? static_cast<int16_t>(k + 1) : k;
    CarryPoint(p, true, a1x, a1y, a2x, a2y, tp.X[k], tp.Y[k], tp.X[next], tp.Y[next], x, y);
    in.StepSegmentIndex[i] = k;
    in.StepSegmentNumber[i] = number;
    in.StepSegmentX1[i] = tp.X[k];
    in.StepSegmentY1[i] = tp.Y[k];
    in.StepSegmentX2[i] = tp.X[next];
    in.StepSegmentY2[i] = tp.Y[next];
  }
  in.StepX[i] = x;
  in.StepY[i] = y;
  p.keyboard.LastPickX = x;
  p.keyboard.LastPickY = y;
  if (other) TempPointsBack(p);
  return ok;
}

// 108, 109, 121, 122: two objects, each with its slot and point number,
// the raw point and the two journaled points: the point keeps its place
// relative to the two numbered points as they are now, with scale and turn
// (108, 122) or turn and move only (109, 121).
template <int16_t kCode>
bool TwoPointPoint(Program& p, ReplayRun&, vb::TextReader& f) {
  auto& in = p.command.input;
  const int16_t o1 = f.InputInteger(), slot1 = f.InputInteger(), n1 = f.InputInteger();
  const int16_t o2 = f.InputInteger(), slot2 = f.InputInteger(), n2 = f.InputInteger();
  float x = f.InputSingle(), y = f.InputSingle();
  const float a1x = f.InputSingle(), a1y = f.InputSingle(), a2x = f.InputSingle(), a2y = f.InputSingle();
  const size_t i = NextStep(p);
  in.StepSnapKind[i] = kCode;
  in.StepJournalX[i] = x;
  in.StepJournalY[i] = y;
  const int16_t h1 = geomutil::FindObjectByNumber(p, o1), h2 = geomutil::FindObjectByNumber(p, o2);
  const store::TempPointList& tp = p.drawing.TempPoints;
  bool ok = true;
  int16_t k1 = ControlSlotNow(p, h1, n1, false);
  if (k1 == 0) ok = SlotNotFound(p, k1, slot1);
  const float b1x = k1 != 0 ? tp.X[k1] : a1x, b1y = k1 != 0 ? tp.Y[k1] : a1y;
  int16_t k2 = 0;
  if (ok) {
    k2 = ControlSlotNow(p, h2, n2, false);
    if (k2 == 0) ok = SlotNotFound(p, k2, slot2);
  }
  if (ok && k1 != 0 && k2 != 0)
    CarryPoint(p, kCode == 108 || kCode == 122, a1x, a1y, a2x, a2y, b1x, b1y, tp.X[k2], tp.Y[k2], x, y);
  in.StepPickObject[i] = h1;
  in.StepPickObject2[i] = h2;
  in.StepSegmentIndex[i] = k1;
  in.StepSegmentNumber[i] = n1;
  in.StepSegmentX1[i] = b1x;
  in.StepSegmentY1[i] = b1y;
  in.StepSegmentIndex2[i] = k2;
  in.StepSegmentNumber2[i] = n2;
  in.StepSegmentX2[i] = k2 != 0 ? tp.X[k2] : a2x;
  in.StepSegmentY2[i] = k2 != 0 ? tp.Y[k2] : a2y;
  in.StepElement[i] = k2;
  in.StepX[i] = x;
  in.StepY[i] = y;
  p.keyboard.LastPickX = x;
  p.keyboard.LastPickY = y;
  if (h1 != p.store.CurrentObject || h2 != p.store.CurrentObject) TempPointsBack(p);
  return ok;
}

// 8: a raw value.
bool RawValue(Program& p, ReplayRun&, vb::TextReader& f) {
  const int16_t v = f.InputInteger();
  p.command.input.StepElement[NextStep(p)] = v;
  return true;
}

// 14: object number, ordinal: the ordinal-th corner of the object's
// outline. Ordinal 0, or an ordinal the outline never reaches, finds none.
bool OutlineCorner(Program& p, ReplayRun& run, vb::TextReader& f) {
  auto& in = p.command.input;
  const auto& s = p.store;
  const int16_t objectNumber = f.InputInteger(), ordinal = f.InputInteger();
  const size_t i = NextStep(p);
  if (objectNumber != 0) run.LastObject = geomutil::FindObjectByNumber(p, objectNumber);
  const int16_t h = run.LastObject;
  int16_t found = 0;
  if (h != 0 && ordinal > 0) {
    int16_t e = h;
    for (int k = 0; k < 4; ++k) e = s.ElemNext[e];
    const auto last = static_cast<int16_t>(s.ElemAttr[h]);
    int16_t corners = 0;
    // The element kept is the last one examined while the count of corners
    // equals the ordinal.
    for (int guard = 0; e != last && guard < store::kElemHi; ++guard) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemValue[e] == 0) ++corners;
      if (corners == ordinal) found = e;
    }
  }
  in.StepPickObject[i] = found != 0 ? h : int16_t{0};
  in.StepPickElement[i] = found;
  if (found != 0) return true;
  if (!GoOn(p, kMsgPickNotFound)) return false;
  p.messages.MessageAnswer = -1;
  return true;
}

// 101: raw X, raw Y and the typed coordinates, evaluated again; an "x" or
// "y" marks a coordinate relative to the last point.
bool TypedPoint(Program& p, ReplayRun&, vb::TextReader& f) {
  auto& in = p.command.input;
  auto& k = p.keyboard;
  const float rawX = f.InputSingle(), rawY = f.InputSingle();
  std::string text = f.InputString();
  const size_t i = NextStep(p);
  in.StepSnapKind[i] = 10;
  in.StepJournalX[i] = rawX;
  in.StepJournalY[i] = rawY;
  in.StepText[i] = std::move(text);
  bool ok = geomutil::ParseCoordinateList(p, in.StepText[i]) == 2;
  float x = rawX, y = rawY;
  if (ok) {
    x = in.TypedValueList[0] + (k.CoordinateMarkerX ? k.LastPickX : 0.0f);
    y = in.TypedValueList[1] + (k.CoordinateMarkerY ? k.LastPickY : 0.0f);
  }
  in.StepX[i] = x;
  in.StepY[i] = y;
  k.LastPickX = x;
  k.LastPickY = y;
  return ok || GoOn(p, kMsgTextNotEvaluated);
}

// -101: step (0 the next one), the offset of its snapped point.
bool PointOffset(Program& p, ReplayRun& run, vb::TextReader& f) {
  int16_t step = f.InputInteger();
  const float dx = f.InputSingle(), dy = f.InputSingle();
  if (step == 0) step = static_cast<int16_t>(p.command.record.CurrentStep + 1);
  if (step < 1 || step > command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  auto& in = p.command.input;
  in.StepOffsetX[static_cast<size_t>(step - 1)] = dx;
  in.StepOffsetY[static_cast<size_t>(step - 1)] = dy;
  run.OffsetStep = step;
  run.OffsetX = dx;
  run.OffsetY = dy;
  return true;
}

// -14: the object of the next step.
bool NextStepObject(Program& p, ReplayRun& run, vb::TextReader& f) {
  const int16_t objectNumber = f.InputInteger();
  const int16_t step = static_cast<int16_t>(p.command.record.CurrentStep + 1);
  if (step < 1 || step > command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  run.LastObject = geomutil::FindObjectByNumber(p, objectNumber);
  p.command.input.StepPickObject[static_cast<size_t>(step - 1)] = run.LastObject;
  return true;
}

// ---- Parameter and state records ----------------------------------------------

// -11, -12, -13: the sides and choices the drafting commands decided live.
template <size_t N>
bool DraftingSides(Program& p, ReplayRun&, vb::TextReader& f) {
  for (size_t k = 0; k < N; ++k) p.drafting.MacroParameters[k] = f.InputInteger();
  return true;
}

// -1: a colour slot and its colour, as the picture list journals a colour
// chosen between commands. Slot 0 is the background; 1 to 5 the colours of
// construction geometry, pattern lines, hatching, dimensions and texts,
// which the next command's family takes. A command in progress (one that
// repeats) takes the colour only when the slot is its family's, as it does
// when the colour is chosen live.
struct ColourSlot {
  int32_t shell::ScreenLayout::*colour;
  std::initializer_list<std::string_view> families;
};
const ColourSlot kColourSlots[] = {
    {&shell::ScreenLayout::BackgroundColour, {}},
    {&shell::ScreenLayout::GeometryColour, {"Geo"}},
    {&shell::ScreenLayout::PatternColour, {"Pcs", "Pat", "Pdg", "Wks"}},
    {&shell::ScreenLayout::HatchColour, {"Hat"}},
    {&shell::ScreenLayout::DimensionColour, {"Dim"}},
    {&shell::ScreenLayout::TextColour, {"Tex"}},
};
bool ColourRecord(Program& p, ReplayRun&, vb::TextReader& f) {
  const int16_t slot = f.InputInteger();
  const int32_t value = f.InputLong();
  // A colour is an RGB long; anything else is a damaged record, never a
  // colour the store multiplies into its attributes.
  if (value < 0 || value > 0xFFFFFF) vb::Raise(vb::kErrOverflow, "Overflow");
  shell::ScreenLayout& layout = p.shell.layout;
  if (slot == 0 && value != layout.BackgroundColour) {
    layout.BackgroundColour = value;
    if (p.os) {
      p.os->drawing.BackColor = value;
      platform::ui::Form* main = platform::ui::FindForm(p.os->windows, geomutil::kMainWindow);
      if (platform::ui::Control* pict = main ? main->Find("CadPict") : nullptr) pict->backColor = value;
      command::SetDrawingCursor(p);
    }
    return true;
  }
  // Colours of older journals were written at level 170.
  const int32_t colour = geomutil::RaiseColourLevel170(value);
  if (slot < 1 || slot >= static_cast<int16_t>(std::size(kColourSlots))) return true;
  const ColourSlot& c = kColourSlots[slot];
  layout.*c.colour = colour;
  for (std::string_view family : c.families)
    if (p.command.record.CommandFamily == family) p.command.record.FamilyColour = colour;
  return true;
}

// -6: the line type chosen in the picture list between commands. One the
// list does not hold is a damaged line: skipped and counted, the line type
// kept.
bool LineTypeRecord(Program& p, ReplayRun& run, vb::TextReader& f) {
  f.InputInteger();
  const int16_t lineType = f.InputInteger();
  if (lineType < 0 || lineType >= kLineTypes) {
    ++run.SkippedLines;
    return true;
  }
  p.shell.layout.LineType = lineType;
  if (!p.os) return true;
  platform::ui::Form* main = platform::ui::FindForm(p.os->windows, geomutil::kMainWindow);
  if (platform::ui::Control* pict = main ? main->Find("PictColor", kLineTypePicture) : nullptr) {
    char name[64];
    std::snprintf(name, sizeof name, "C:\\ProTamsu\\DazEdev\\Picture\\LnTpList%02d.png", lineType + 1);
    pict->picture = name;
  }
  return true;
}

// -1000: opens a merge block; -1001 closes it.
bool MergeOpen(Program& p, ReplayRun&, vb::TextReader& f) {
  const int16_t mode = f.InputInteger();
  f.InputInteger();
  auto& m = p.files.merge;
  const int16_t l = p.layers.CurrentLayer;
  m.MergeState = mode == 1 ? int16_t{2} : int16_t{1};
  m.MergePointOffset = p.layers.LayerPointCounter[l];
  m.MergeObjectOffset = p.layers.LayerObjectCounter[l];
  p.files.MergeLastPoint = p.layers.LayerPointLast[l];
  p.files.MergeLastObject = p.layers.LayerObjectLast[l];
  return true;
}
bool MergeClose(Program& p, ReplayRun&, vb::TextReader& f) {
  f.InputInteger();
  f.InputInteger();
  auto& m = p.files.merge;
  m.MergeState = m.MergePointOffset = m.MergeObjectOffset = 0;
  return true;
}

// -1002: the layout version of the following lines.
bool LayoutVersion(Program& p, ReplayRun&, vb::TextReader& f) {
  p.files.GraphFileVersion = f.InputInteger();
  return true;
}

// -2: the offset of a free move, for the command that follows.
bool MoveOffset(Program& p, ReplayRun&, vb::TextReader& f) {
  GradingState& g = p.grading;
  g.ReplayOffsetX = f.InputSingle();
  g.ReplayOffsetY = f.InputSingle();
  g.ReplayTransformMode = -2;
  return true;
}

// -3: the two reference points of a free point, as the live command had them;
// -4 (an older program's): the two and, third, the free point itself.
template <int16_t Code, size_t Count>
bool ReferencePoints(Program& p, ReplayRun&, vb::TextReader& f) {
  GradingState& g = p.grading;
  for (size_t i = 0; i < Count; ++i) g.ReplayPoints[i] = f.InputSingle();
  g.ReplayTransformMode = Code;
  return true;
}

// -5 (eight values) and -18 (thirteen): where a connected-piece curve
// crosses its seams, for the dart command that follows. A value no single
// holds (past the single range) is kept as no number, so that it names no
// point and places nothing, as the names of another drawing do; the
// record's other values stand.
template <int16_t Code, size_t Count>
bool CurveSplitValues(Program& p, ReplayRun&, vb::TextReader& f) {
  GradingState& g = p.grading;
  g.ReplayPoints.fill(0);
  for (size_t i = 0; i < Count; ++i) {
    const double v = f.InputDouble();
    g.ReplayPoints[i] = std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v)
                                                                          : std::numeric_limits<float>::quiet_NaN();
  }
  g.ReplayTransformMode = Code;
  return true;
}

// -21: the curve style and section count of the curve command that follows
// (the curve edits, the easy curves and the piece curves write it).
bool CurveSections(Program& p, ReplayRun&, vb::TextReader& f) {
  // The style is written as a Single and taken whole, as it always was; a
  // damaged value past an Integer is an overflow, not a wrapped style.
  const float style = f.InputSingle();
  if (!(style > -32769.0f && style < 32768.0f)) vb::Raise(vb::kErrOverflow);
  p.work.CurveModeFlag = static_cast<int16_t>(style);
  p.settings.CurveSectionCount = f.InputInteger();
  return true;
}

// -10: the Shift state of the pick that follows (a polyline point of the
// curve window, a control point of a piece).
bool PickShiftState(Program& p, ReplayRun&, vb::TextReader& f) {
  p.shell.PickShift = f.InputInteger();
  return true;
}

// -17: the two vertex counters of an old drawing, kept for the commands
// after it that number a piece's vertices from them.
bool RecordedCounters(Program& p, ReplayRun&, vb::TextReader& f) {
  GradingState& g = p.grading;
  g.RecordedCounterFirst = f.InputInteger();
  g.RecordedCounterSecond = f.InputInteger();
  return true;
}

// 21: the colour step of the label colour commands, counted as a step.
bool LabelColourStep(Program& p, ReplayRun&, vb::TextReader& f) {
  const int32_t colour = f.InputLong();
  NextStep(p);
  p.translate.LabelColour = colour;
  return true;
}

// -52: the label height (made positive) and angle the next label command
// was recorded with.
bool LabelHeights(Program& p, ReplayRun&, vb::TextReader& f) {
  const float height = f.InputSingle(), angle = f.InputSingle();
  p.settings.PieceNameSize = std::fabs(height);
  p.settings.PieceNameAngle = angle;
  p.grading.ReplayTransformMode = -52;
  return true;
}

// ---- Records of owners not built yet ------------------------------------------

// Field layouts: i 16-bit, l 32-bit, b 8-bit, s single, t string.
struct Layout {
  int16_t code;
  std::string_view fields;
};
constexpr Layout kDropped[] = {
    // step inputs of the piece, seam, notch and digitizer commands
    {7, "ii"}, {9, "i"}, {10, "i"}, {11, "ii"}, {13, "i"}, {15, "ii"}, {16, "i"},
    {206, "ii"},
    // parameters of the piece, seam, dart, translation, text, hatch,
    // dimension, workspace and digitizer commands, and the replay's own.
    // Some are dropped on purpose: -15 (the control points a piece had when
    // it was converted to a digitized piece): the conversion that follows
    // loads them again from the piece the replay has just rebuilt, so each
    // size converts its own graded outline; the record's base-size points
    // would give every size the base size's. -31 and -33 (an older
    // program's seam width and per-point lists) are read by the seam
    // commands, which replace these layouts at start-up.
    // -81 (a second settings group of an older program's workspace
    // commands): no command here reads it. -100 (an older program's curve
    // command name): the replay hands a curve to the command record that
    // follows its lines, not by that name, so the name changes nothing.
    {-7, "iii"},
    {-9, "it"}, {-10, "i"}, {-15, "ssil"}, {-16, "i"},
    {-20, "lllbbbbt"}, {-22, "si"}, {-24, "ss"}, {-25, "isssssi"}, {-26, "sssii"},
    {-27, "ii"}, {-28, "ss"}, {-31, "s"}, {-32, "s"}, {-33, "issi"}, {-36, "s"}, {-37, "t"},
    {-38, "iii"}, {-40, "i"}, {-41, "is"}, {-42, "it"}, {-43, "is"}, {-44, "s"}, {-46, "s"}, {-47, "i"},
    {-51, "i"}, {-61, "i"}, {-62, "i"}, {-63, "i"}, {-64, "ssii"}, {-65, "i"}, {-66, "s"},
    {-68, "iis"}, {-69, "iit"}, {-71, "i"}, {-72, "s"}, {-73, "i"}, {-75, "i"}, {-76, "i"},
    {-77, "i"}, {-78, "ssi"}, {-79, "iiiss"}, {-81, "iiii"}, {-82, "ii"}, {-83, "ii"},
    {-84, "ii"}, {-85, "iii"}, {-86, "s"}, {-88, "ssss"},
    {-95, "iiiii"}, {-100, "t"}, {-102, "t"},
};

// The fields of `code`'s layout are read and dropped.
bool Drop(Program&, ReplayRun&, vb::TextReader& f, std::string_view fields) {
  for (char c : fields) {
    switch (c) {
      case 'i': f.InputInteger(); break;
      case 'l': f.InputLong(); break;
      case 'b': {
        const int32_t v = f.InputLong();
        if (v < 0 || v > 255) vb::Raise(vb::kErrOverflow, "Overflow");
        break;
      }
      case 's': f.InputSingle(); break;
      default: f.InputString(); break;
    }
  }
  return true;
}

template <size_t K>
bool DropByLayout(Program& p, ReplayRun& run, vb::TextReader& f) {
  return Drop(p, run, f, kDropped[K].fields);
}
template <size_t... K>
void RegisterDropped(Program& p, std::index_sequence<K...>) {
  (RegisterReplayRecord(p, kDropped[K].code, DropByLayout<K>), ...);
}

}  // namespace

// -34: the default seam width typed as a formula, evaluated again with the
// size being made; a formula that no longer evaluates (a code deleted from
// the table) keeps the width and loses its text, without a message.
bool ReadSeamWidthFormula(Program& p, ReplayRun&, vb::TextReader& f) {
  auto& seams = p.seams;
  seams.DefaultSeamFormula = f.InputString();
  geomutil::EvaluationInputs in;
  in.eighths = geomutil::EighthsActive(p);
  in.unitsPerPixel = p.geomutil.UnitsPerPixel;
  in.sizes = &p.sizeTable;
  in.currentSize = p.sizeTable.CurrentSize;
  in.doubleByte = geomutil::DoubleByteTexts(p);
  const geomutil::Evaluation e = geomutil::EvaluateText(in, seams.DefaultSeamFormula);
  if (e.ok) seams.DefaultSeamWidth = e.value;
  else seams.DefaultSeamFormula.clear();
  return true;
}

// The mold settings and parameters a mold command recorded before its
// command record: -36 the width; -37 the width as a formula, evaluated
// again with the size being made (one that no longer evaluates keeps the
// width and loses its text); -86 the corner radius; -88 the four frame
// distances; -79 one cut of "KeepInnerPart", its two numbered vertices
// found again in the current layer (a cut naming a point the size lacks,
// or past the list's 512 entries, is dropped).
bool ReadMoldWidth(Program& p, ReplayRun&, vb::TextReader& f) {
  p.translate.MoldWidth = f.InputSingle();
  p.translate.MoldWidthText.clear();
  return true;
}
bool ReadMoldWidthFormula(Program& p, ReplayRun&, vb::TextReader& f) {
  auto& t = p.translate;
  t.MoldWidthText = f.InputString();
  const geomutil::Evaluation e = geomutil::EvaluateExpressionQuietly(p, t.MoldWidthText);
  if (e.ok) t.MoldWidth = e.value;
  else t.MoldWidthText.clear();
  return true;
}
bool ReadMoldRadius(Program& p, ReplayRun&, vb::TextReader& f) {
  p.translate.MoldCornerRadius = f.InputSingle();
  return true;
}
bool ReadMoldFrameDistances(Program& p, ReplayRun&, vb::TextReader& f) {
  for (float& d : p.translate.MoldFrameDistances) d = f.InputSingle();
  return true;
}
bool ReadMoldCut(Program& p, ReplayRun&, vb::TextReader& f) {
  translate::FrameCut c;
  c.Kind = f.InputInteger();
  const int16_t first = f.InputInteger(), last = f.InputInteger();
  c.Enter = f.InputSingle();
  c.Leave = f.InputSingle();
  auto& list = p.translate.Molds;
  const int16_t l = p.layers.CurrentLayer;
  if (first == 0 || last == 0 || list.FrameCutCount >= translate::kFrameCuts || l < 1 || l > store::kLayerCount)
    return true;
  c.First = geomutil::LayerPointByNumber(p.store, p.layers, l, first);
  c.Last = geomutil::LayerPointByNumber(p.store, p.layers, l, last);
  if (c.First == 0 || c.Last == 0) return true;
  list.FrameCuts[static_cast<size_t>(++list.FrameCutCount)] = c;
  return true;
}

void RegisterReplayRecords(Program& p) {
  RegisterDropped(p, std::make_index_sequence<std::size(kDropped)>());
  RegisterReplayRecord(p, 1, SnapPoint);
  RegisterReplayRecord(p, 2, TypedText);
  RegisterReplayRecord(p, 12, DecimalText);
  RegisterReplayRecord(p, 3, PlainValue);
  RegisterReplayRecord(p, 4, ValueList);
  RegisterReplayRecord(p, 5, TypedString);
  RegisterReplayRecord(p, 6, PickedElement);
  RegisterReplayRecord(p, 8, RawValue);
  RegisterReplayRecord(p, 14, OutlineCorner);
  RegisterReplayRecord(p, 101, TypedPoint);
  RegisterReplayRecord(p, -101, PointOffset);
  RegisterReplayRecord(p, -14, NextStepObject);
  RegisterReplayRecord(p, 106, CurrentObjectPick);
  RegisterReplayRecord(p, 107, SegmentPoint);
  RegisterReplayRecord(p, 108, TwoPointPoint<108>);
  RegisterReplayRecord(p, 109, TwoPointPoint<109>);
  RegisterReplayRecord(p, 121, TwoPointPoint<121>);
  RegisterReplayRecord(p, 122, TwoPointPoint<122>);
  RegisterReplayRecord(p, -11, DraftingSides<1>);
  RegisterReplayRecord(p, -12, DraftingSides<2>);
  RegisterReplayRecord(p, -13, DraftingSides<3>);
  RegisterReplayRecord(p, -1000, MergeOpen);
  RegisterReplayRecord(p, -1001, MergeClose);
  RegisterReplayRecord(p, -1002, LayoutVersion);
  RegisterReplayRecord(p, -2, MoveOffset);
  RegisterReplayRecord(p, -3, ReferencePoints<-3, 4>);
  RegisterReplayRecord(p, -4, ReferencePoints<-4, 6>);
  RegisterReplayRecord(p, -5, CurveSplitValues<-5, 8>);
  RegisterReplayRecord(p, -18, CurveSplitValues<-18, 13>);
  RegisterReplayRecord(p, -21, CurveSections);
  RegisterReplayRecord(p, -10, PickShiftState);
  RegisterReplayRecord(p, -17, RecordedCounters);
  RegisterReplayRecord(p, 21, LabelColourStep);
  RegisterReplayRecord(p, -52, LabelHeights);
  RegisterReplayRecord(p, -34, ReadSeamWidthFormula);
  RegisterReplayRecord(p, -36, ReadMoldWidth);
  RegisterReplayRecord(p, -37, ReadMoldWidthFormula);
  RegisterReplayRecord(p, -79, ReadMoldCut);
  RegisterReplayRecord(p, -86, ReadMoldRadius);
  RegisterReplayRecord(p, -88, ReadMoldFrameDistances);
  RegisterReplayRecord(p, -1, ColourRecord);
  RegisterReplayRecord(p, -6, LineTypeRecord);
}

}  // namespace tamsu::grading
