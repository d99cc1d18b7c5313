// cad/pieces: the compare-size view (compare_size.h).
#include "cad/pieces/compare_size.h"

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/lookups.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kEraseMarkers = 2;  // any mode but 0 and 1: erased, the list kept
constexpr int16_t kOwnColours = -1;
constexpr int16_t kSelectionColour = 5;

bool CompareActive(const Program& p) {
  const auto& t = p.sizeTable;
  return p.command.ReplayState[0] == 0 && t.CompareSize > 0 && t.CompareSize != t.BaseSize;
}

// The store's journaled layers are put into the cache for the size they
// hold and loaded for `size`.
void HoldSize(Program& p, int16_t size) {
  store::SwapSizeGeometry(p, 1);
  p.sizeTable.CurrentSize = size;
  store::SwapSizeGeometry(p, 0);
}

// The whole drawing in the size now held, with no piece selected meanwhile.
void RedrawWithoutPiece(Program& p) {
  const int16_t h = p.store.CurrentObject;
  p.store.CurrentObject = 0;
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
  p.store.CurrentObject = h;
}

void ShowCompareSize(Program& p, int16_t) {
  int16_t which = 1;
  MoveCompareSizePoint(p, which);
}

void ShowBaseSize(Program& p, int16_t) {
  int16_t which = 0;
  MoveCompareSizePoint(p, which);
}

// A cleared command whose steps may have shown the compare size leaves the
// base size shown.
void LeaveCompareSize(Program& p, int16_t) {
  if (p.pieces.CompareSizeShown == 0) return;
  int16_t which = 0;
  SwitchCompareSize(p, which);
}

}  // namespace

void RegisterCompareSizeOps(Program& p) {
  for (int16_t code : {int16_t{-55}, int16_t{-54}}) {
    command::RegisterStepOperation(p, code, ShowCompareSize);
    command::RegisterStepUndo(p, code, ShowBaseSize);
  }
  for (int16_t code : {int16_t{-62}, int16_t{-128}, int16_t{-127}, int16_t{-27}, int16_t{-26}})
    command::RegisterStepUndo(p, code, LeaveCompareSize);
  // A curve creation given up (Esc, or a command of its own that ends it)
  // leaves the compare size as well.
  command::RegisterBusyModeEnd(p, command::kBusyCurveCreation, [](Program& q) { LeaveCompareSize(q, 0); });
}

void SwitchCompareSize(Program& p, int16_t& which) {
  if (!CompareActive(p)) return;
  HoldSize(p, which != 0 ? p.sizeTable.CompareSize : p.sizeTable.BaseSize);
  if (p.pieces.SinglePieceRedraw == 0) {
    store::ClearDrawingArea(p);
    store::RedrawAll(p);
  }
  p.pieces.CompareSizeShown = which;
}

void MoveCompareSizePoint(Program& p, int16_t& which) {
  store::ElementStore& s = p.store;
  if (!CompareActive(p) || s.CurrentObject == 0) return;
  CompareViewState& v = p.pieces.CompareView;
  const bool single = p.pieces.SinglePieceRedraw != 0;
  if (int16_t& redrawSize = p.shell.ShownGradedSize; redrawSize != 0) {
    if (redrawSize != p.sizeTable.BaseSize) s.CurrentObject = geomutil::FindObjectByNumber(p, s.ElemNumber[s.CurrentObject]);
    redrawSize = 0;
    if (s.CurrentObject == 0) return;
  }
  if (v.Hold == -1) {
    HoldSize(p, p.sizeTable.CompareSize);
    v.Hold = 0;
    return;
  }
  if (which == -1) {
    HoldSize(p, p.sizeTable.BaseSize);
    v.Hold = -1;
    return;
  }
  if ((which != 0 && which == p.pieces.CompareSizeShown) || (which == 0 && v.SavedObject == 0)) return;

  if (which != 0) {
    v.SavedObject = s.CurrentObject;
    store::DrawTempPoints(p, kEraseMarkers);
    if (single) store::DrawObject(p, s.CurrentObject, kOwnColours);
    const int16_t number = s.ElemNumber[s.CurrentObject];
    HoldSize(p, p.sizeTable.CompareSize);
    const int16_t found = geomutil::FindObjectByNumber(p, number);
    if (found != 0) {
      s.CurrentObject = found;
      if (!single) RedrawWithoutPiece(p);
    } else {
      HoldSize(p, p.sizeTable.BaseSize);
      s.CurrentObject = v.SavedObject;
      v.SavedObject = 0;
    }
  } else {
    store::DrawTempPoints(p, kEraseMarkers);
    if (single) store::DrawObject(p, s.CurrentObject, kOwnColours);
    HoldSize(p, p.sizeTable.BaseSize);
    if (!single) RedrawWithoutPiece(p);
    s.CurrentObject = v.SavedObject;
    v.SavedObject = 0;
  }
  if (which != 0 && v.SavedObject == 0) which = 0;
  p.pieces.CompareSizeShown = which;

  store::LoadCurveToTempPoints(p, s.CurrentObject);
  store::DrawObject(p, s.CurrentObject, kSelectionColour);
  store::DrawTempPoints(p, 1);
}

}  // namespace tamsu::pieces
