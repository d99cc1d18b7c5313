// cad/digitizer: the grade-point pick of the grade-point steps
// (digitizer.h), which the pick validation runs for step kinds 207 and 307.

#include <algorithm>
#include <string>

#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/check_rules.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/geomutil/picking/nearest_entry.h"
#include "cad/geomutil/picking/pick_validation.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/digi_lists.h"
#include "cad/store/draw_objects.h"
#include "cad/store/output_device.h"
#include "cad/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

constexpr float kListReachPixels = 32;
constexpr std::string_view kArrDigiForm = "ArrDigi";

// The current step's entry of the StepInputBuffer.
struct Step {
  Program& p;
  command::StepInputBuffer& in;
  size_t i;

  explicit Step(Program& prog)
      : p(prog), in(prog.command.input), i(static_cast<size_t>(prog.command.record.CurrentStep - 1)) {}

  int16_t& ControlIndex() { return in.StepElement[i]; }
  int16_t& Pat1() { return in.StepPickObject[i]; }
  const std::string& PickMode() const { return p.command.record.StepPickModes[i]; }
  float& CursorX() { return p.shell.CursorX; }
  float& CursorY() { return p.shell.CursorY; }
  bool Refuse(int16_t message) {
    words::ShowMessage(p, message);
    return false;
  }
};

int16_t Count(size_t n) { return static_cast<int16_t>(std::min<size_t>(n, 32767)); }

// The list GradePointLabelMode names, searched with the running tolerance.
void NearestListPoint(Step& s, float& t) {
  Program& p = s.p;
  const int16_t mode = p.digitizer.GradePointLabelMode;
  s.in.StepGradePointMode[s.i] = mode;
  const DigitizerState& lists = p.digitizer;
  const float cx = s.CursorX(), cy = s.CursorY();
  int16_t& index = s.ControlIndex();
  switch (mode) {
    case kListDigiOutline:
      geomutil::NearestEntry(cx, cy, Count(lists.DigiMarkList.size()), t, index, [&](int16_t j, float& x, float& y) {
        const auto& o = lists.DigiMarkList[static_cast<size_t>(j - 1)];
        x = o.x;
        y = o.y;
        return o.kind != 0;
      });
      break;
    case kListDigiGradePoints:
      geomutil::NearestEntry(cx, cy, Count(lists.DigiGradePointList.size()), t, index, [&](int16_t j, float& x, float& y) {
        x = lists.DigiGradePointList[static_cast<size_t>(j - 1)].x;
        y = lists.DigiGradePointList[static_cast<size_t>(j - 1)].y;
        return true;
      });
      break;
    case kListAuxPoints: {
      const store::AuxPointBuffer& a = p.work.Aux;
      geomutil::NearestListEntry(cx, cy, a.X, a.Y, a.Count, t, index);
      break;
    }
    case kListChain: {
      const store::ChainBuffer& c = p.work.Chain;
      geomutil::NearestListEntry(cx, cy, c.X, c.Y, c.Count, t, index);
      break;
    }
    default: {
      const store::TempPointList& tp = p.drawing.TempPoints;
      geomutil::NearestListEntry(cx, cy, tp.X, tp.Y, tp.Count, t, index);
    }
  }
}

void DrawObject(Program& p, int16_t h, int16_t colour) {
  if (h != 0) store::DrawObjectOfKind(p, h, colour);
}

// The digitized piece nearest to the click into the step's Pat1; false with
// message 30 when there is none.
bool FindDigitizedPiece(Step& s) {
  s.Pat1() = 0;
  geomutil::NearestKinds k;
  k.vertexKinds = 1;
  geomutil::FindNearestElement(s.p, 13, k);
  return s.Pat1() != 0 || s.Refuse(geomutil::kMsgNoSnapPoint);
}

// The option button FrameOp of a tablet frame, set when ArrDigi is loaded.
void ShowCurrentFrame(Program& p, int16_t frame) {
  if (!p.os) return;
  platform::ui::Form* f = platform::ui::FindForm(p.os->windows, kArrDigiForm);
  if (!f) return;
  if (platform::ui::Control* op = f->Find("FrameOp", frame)) platform::ui::SetValue(p.os->windows, *op, 1);
}

// "Put Grade Data" on another digitized piece: it becomes the current one
// and its slot of the ArrDigi palette is selected, in whichever tablet frame
// shows it.
void MakeCurrentDigitizedPiece(Program& p, int16_t h) {
  store::DrawTempPoints(p, 0);
  DrawObject(p, p.store.CurrentObject, -1);
  DeselectArrDigiSlot(p, 0);
  // The slot let go is no longer current: a piece no slot shows leaves none,
  // or a deletion of it would empty the slot of the piece before.
  p.digitizer.CurrentArrDigiSlot = 0;
  p.store.CurrentObject = h;
  store::LoadCurveToTempPoints(p, h);
  store::CollectDigiPieceOutline(p, h);
  DrawObject(p, h, 5);
  store::DrawTempPoints(p, 1);
  const int16_t number = p.store.ElemNumber[h];
  ArrDigiSlotTable& slots = p.digitizer.ArrDigiSlots;
  for (int16_t f = 1; f <= kTabletFrames; ++f) {
    for (int16_t slot = 1; slot <= kArrDigiSlots; ++slot) {
      if (slots.SlotPiece[static_cast<size_t>(f)][static_cast<size_t>(slot)] != number) continue;
      if (slots.CurrentFrame != f) {
        // The slot marked is the frame left's: the new frame's slot of that number holds another piece.
        UnmarkArrDigiSlot(p);
        DrawArrDigiThumbnail(p, 0, 0);
        slots.CurrentFrame = f;
        ShowCurrentFrame(p, f);
        SetTabletFrameOrigin(p);
      }
      SelectArrDigiSlot(p, slot);
    }
  }
}

// The rule of the point just labelled into the deltas, and kept aside: the
// copy commands give every later target what this pick loaded.
void LoadCopySource(Program& p) {
  LocateGradePointRule(p);
  DigitizerState& d = p.digitizer;
  d.CopySourceX = d.GradeDeltaX;
  d.CopySourceY = d.GradeDeltaY;
  ShowGradeDataGrid(p, 1);
}

}  // namespace

bool PickGradePoint(Program& p) {
  Step s(p);
  if (p.drawing.TempPoints.Count == 0) return false;  // ValidatePick answers an empty list before asking
  const std::string mode = s.PickMode();
  if (mode == "Depend on Dir,Rto") {
    geomutil::PrepareScaleCorrection(p);
    geomutil::ApplyScaleCorrection(p, s.CursorX(), s.CursorY());
  }
  const bool otherPieces = p.digitizer.SelectPointAndPiece != 0;
  if (mode == "Put Grade Data" && otherPieces) {
    if (!FindDigitizedPiece(s)) return false;
    if (s.Pat1() != p.store.CurrentObject) MakeCurrentDigitizedPiece(p, s.Pat1());
  }
  bool found = false;
  s.ControlIndex() = 0;
  float t = kListReachPixels * p.geomutil.UnitsPerPixel;
  NearestListPoint(s, t);
  const int16_t current = p.store.CurrentObject;
  if (mode != "Get Grade Data" && s.ControlIndex() != 0) FormatGradePointLabel(p, current, s.ControlIndex());
  if (mode == "Get Grade Data") {
    if (otherPieces) {
      if (!FindDigitizedPiece(s)) return false;
      p.digitizer.OtherGradePiece = s.Pat1() == current ? int16_t{0} : s.Pat1();
    }
    const int16_t other = p.digitizer.OtherGradePiece;
    if (other != 0) {
      store::LoadCurveToTempPoints(p, other);
      store::CollectDigiPieceOutline(p, other);
      const int16_t kept = s.ControlIndex();
      s.ControlIndex() = 0;
      NearestListPoint(s, t);  // the other piece's point wins only when nearer
      if (s.ControlIndex() != 0) {
        found = true;
        FormatGradePointLabel(p, other, s.ControlIndex());
        LoadCopySource(p);
      } else {
        s.ControlIndex() = kept;
      }
      store::LoadCurveToTempPoints(p, current);
      store::CollectDigiPieceOutline(p, current);
    }
    if (!found && s.ControlIndex() != 0) {
      FormatGradePointLabel(p, current, s.ControlIndex());
      LoadCopySource(p);
    }
  }
  if (s.ControlIndex() == 0) return s.Refuse(geomutil::kMsgNoListPoint);
  if (p.command.record.StepKinds[s.i] == 207 && p.shell.MessToolbarMode == 22) {
    p.shell.InfoPanels[0] = "PatNo:" + p.digitizer.GradePieceCode;
    p.shell.InfoPanels[1] = " Pt No:" + p.digitizer.GradePointPart;
  }
  const geomutil::CheckRuleEntry* rule = geomutil::FindCheckRule(p.command.record.StepChecks[s.i]);
  if (rule && rule->rule == geomutil::CheckRule::GradeSizeData) {
    FormatGradePointLabel(p, current, s.ControlIndex());
    FillSizeGridWithGradeRule(p, -1);
    LoadGradePointDeltas(p);
  }
  return true;
}

void RegisterGradePointPick(Program& p) { geomutil::RegisterGradePointPick(p, PickGradePoint); }

}  // namespace tamsu::digitizer
