// cad/command: the segment picks of the crossing snaps, view states 108 to
// 111 (view.h). Each click looks for an outline point of a piece near the
// cursor, first on the current piece's loaded outline, then on any piece or
// digitized piece; the point found starts the segment. Step 12 of the
// StepInputBuffer is the search's scratch step, so the steps of the
// interrupted command keep their picks.
#include <string>

#include "cad/command/command.h"
#include "cad/command/view_internal.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/output_device.h"
#include "common/vb_number.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace {

constexpr int16_t kScratchStep = 12;
constexpr size_t kScratch = kScratchStep - 1;
constexpr int16_t kPiece = 6, kDigitizedPiece = 7;
constexpr int16_t kPickDetailsView = 22;

// The search modes of FindNearestElement: the current object, pieces, digitized pieces.
constexpr int16_t kSearchCurrent = 0, kSearchPieces = 6, kSearchDigitized = 14;

int16_t TypeOf(const Program& p, int16_t e) {
  return e >= store::kElemLo && e <= store::kElemHi ? p.store.ElemType[e] : int16_t{0};
}

void ShowPickedPoint(Program& p, int16_t piece, int16_t number) {
  if (p.shell.MessToolbarMode != kPickDetailsView) return;
  p.shell.InfoPanels[0] = "PatNo:" + std::to_string(p.store.ElemNumber[piece]);
  p.shell.InfoPanels[1] = " Pt No:" + std::to_string(number);
  if (platform::ui::Control* info = geomutil::MainWindowControl(p, "InfoMess"); info && info->panels.size() >= 2) {
    info->panels[0].text = p.shell.InfoPanels[0];
    info->panels[1].text = p.shell.InfoPanels[1];
  }
}

// The pick: true when an outline point was found and its record filled.
bool PickSegmentStart(Program& p) {
  CommandState& c = p.command;
  StepInputBuffer& in = c.input;
  store::ElementStore& s = p.store;
  store::TempPointList& t = p.drawing.TempPoints;
  const int16_t keptStep = c.record.CurrentStep;
  const int16_t keptLayer = in.StepPickLayer[kScratch], keptObject = in.StepPickObject[kScratch],
                keptElement = in.StepPickElement[kScratch], keptObject2 = in.StepPickObject2[kScratch],
                keptElement2 = in.StepPickElement2[kScratch];
  c.record.CurrentStep = kScratchStep;
  in.StepElement[kScratch] = 0;
  geomutil::NearestKinds segments;
  segments.segmentKinds = 1;
  int16_t piece = 0;
  if (s.CurrentObject != 0 && t.Count > 0) {
    geomutil::FindNearestElement(p, kSearchCurrent, segments);
    piece = s.CurrentObject;
    if (const int16_t e = in.StepPickElement[kScratch]; e != 0)
      in.StepElement[kScratch] = geomutil::FindTempPoint(p, s.ElemNumber[e]);
  }
  bool searchedOthers = false;
  if (in.StepElement[kScratch] == 0) {
    searchedOthers = true;
    geomutil::FindNearestElement(p, kSearchPieces, segments);
    if (in.StepPickElement[kScratch] == 0) geomutil::FindNearestElement(p, kSearchDigitized, segments);
    piece = in.StepPickObject[kScratch];
    const int16_t e = in.StepPickElement[kScratch];
    const int16_t type = TypeOf(p, piece);
    if (piece != 0 && e != 0 && (type == kPiece || type == kDigitizedPiece)) {
      store::LoadCurveToTempPoints(p, piece);
      in.StepElement[kScratch] = geomutil::FindTempPoint(p, s.ElemNumber[e]);
    }
  }
  const int16_t k = in.StepElement[kScratch];
  if (k != 0) {
    const int16_t number = t.VertexNumber[k];
    ShowPickedPoint(p, piece, number);
    CrossingSegment& r = c.ViewState == 108 || c.ViewState == 110 ? c.CrossingSegmentFirst : c.CrossingSegmentSecond;
    r = {piece, k, number, t.X[k], t.Y[k]};
  }
  if (searchedOthers && in.StepPickObject[kScratch] != s.CurrentObject) {
    // The look-up loaded another outline: the current piece gets its own back.
    if (s.CurrentObject != 0 && TypeOf(p, s.CurrentObject) == kPiece) store::LoadCurveToTempPoints(p, s.CurrentObject);
    else store::DrawTempPoints(p, 0);
  }
  c.record.CurrentStep = keptStep;
  in.StepPickLayer[kScratch] = keptLayer;
  in.StepPickObject[kScratch] = keptObject;
  in.StepPickElement[kScratch] = keptElement;
  in.StepPickObject2[kScratch] = keptObject2;
  in.StepPickElement2[kScratch] = keptElement2;
  return k != 0;
}

}  // namespace

void PickCrossingSegment(Program& p) {
  CommandState& c = p.command;
  if (!PickSegmentStart(p)) return;  // the same state waits for another click
  if (c.ViewState == 108 || c.ViewState == 110) {
    ++c.ViewState;
    ++c.record.CurrentStep;
    ShowStepPrompts(p);
    return;
  }
  geomutil::ViewScale& v = p.viewScale;
  v.SpecialSnapButton = c.ViewState == 109 ? int16_t{2} : int16_t{3};
  if (platform::ui::Control* para = geomutil::MainWindowControl(p, "ParaToolbar"))
    para->Button(static_cast<int16_t>(v.SpecialSnapButton + 14)).value = 1;
  EndViewOperation(p);
}

}  // namespace tamsu::command
