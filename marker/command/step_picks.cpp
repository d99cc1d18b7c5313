// marker/command: step picks (step_picks.h).
#include "marker/command/step_picks.h"

#include <cmath>

#include "common/vb_value.h"
#include "marker/command/engine.h"
#include "marker/output/nc_cut.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/toolbars.h"
#include "marker/view/match.h"
#include "marker/view/numeric.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/redraw.h"
#include "marker/words/messages.h"

namespace marker::command {

namespace {

constexpr int32_t kDropColour = 0xFF40FF;  // RGB(255, 64, 255)

files::MarkerPiece* Current(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  return k >= 1 && k <= m.MarkerPieceCount ? &m.MarkerPieceTable[static_cast<size_t>(k)] : nullptr;
}

// Where the carried piece's reference point goes for the grabbed vertex to
// land on the click.
void ApplyGrabShift(Program& p) {
  MarkerStepTable& s = p.steps;
  const files::MarkerPiece* mp = Current(p);
  const int32_t vertex = s.StepVertices[0];
  if (!mp || vertex == 0) return;
  const files::PointStore& ps = p.pieces.MarkerPointStore;
  const size_t at = files::PointStore::At(vertex);
  s.MarkerPickPoint[0] += mp->PosX - ps.PlacedX[at];
  s.MarkerPickPoint[1] += mp->PosY - ps.PlacedY[at];
}

void PendingShift(Program& p) {
  MarkerStepTable& s = p.steps;
  if (s.CarryShiftPending != 2) return;
  if (s.CarryState == 1) ApplyGrabShift(p);
  s.StepVertices[0] = 0;
  s.CarryShiftPending = 0;
}

void SnapPoint(Program& p) {
  MarkerStepTable& s = p.steps;
  switch (s.MarkerSnapMode) {
    case 1:
    case 2: {
      if (p.output.ViewNcOption == 1) {
        // The cut path's nearest vertex; the piece and point a command
        // picked before stay its own.
        output::NcCutPathTable& t = p.output.NcCutPath;
        const int16_t piece = t.SelectedPiece;
        const int32_t point = t.CurrentPoint;
        float fx = 0, fy = 0;
        output::PickNcPathPlace(p, 1, s.MarkerPickPoint[0], s.MarkerPickPoint[1], fx, fy);
        if (t.CurrentPoint > 0 && static_cast<size_t>(t.CurrentPoint) < t.X.size()) {
          s.MarkerPickPoint[0] = t.X[static_cast<size_t>(t.CurrentPoint)];
          s.MarkerPickPoint[1] = t.Y[static_cast<size_t>(t.CurrentPoint)];
        }
        t.SelectedPiece = piece;
        t.CurrentPoint = point;
      } else {
        files::MarkerPiece* mp = Current(p);
        const int16_t laid = mp ? mp->LaidFlag : int16_t{0};
        if (mp) mp->LaidFlag = 0;
        placement::SnapToPieceVertex(p, 0);
        if (mp) mp->LaidFlag = laid;
        const int32_t v = s.StepVertices[static_cast<size_t>(s.CurrentStep)];
        if (v != 0) {
          const files::PointStore& ps = p.pieces.MarkerPointStore;
          s.MarkerPickPoint[0] = ps.PlacedX[files::PointStore::At(v)];
          s.MarkerPickPoint[1] = ps.PlacedY[files::PointStore::At(v)];
        }
      }
      if (s.CarryState == 1) ApplyGrabShift(p);
      s.StepVertices[0] = 0;
      s.CarryShiftPending = 0;
      break;
    }
    case 9: {
      const MarkerLattice& l = p.lattice;
      s.MarkerPickPoint[0] = SnapToLatticeAxis(s.MarkerPickPoint[0], l.XPitch, l.XOrigin, &l.XOffsets[1], l.XOffsetCount);
      s.MarkerPickPoint[1] = SnapToLatticeAxis(s.MarkerPickPoint[1], l.YPitch, l.YOrigin, &l.YOffsets[1], l.YOffsetCount);
      PendingShift(p);
      break;
    }
    default:
      PendingShift(p);
      break;
  }
}

void PickUp(Program& p) {
  MarkerStepTable& s = p.steps;
  placement::PickMarkerPiece(p);
  files::MarkerPiece* mp = Current(p);
  if (!mp) {
    EndMarkerCommand(p);
    return;
  }
  const int16_t piece = p.pieces.CurrentMarkerPiece;
  const MatchGroupTable& mt = p.match;
  for (int16_t k = 1; k <= mt.PickCount && k <= kMaxMatchPicks; ++k) {
    if (mt.PickPiece[static_cast<size_t>(k)] != piece || mt.PickNotch[static_cast<size_t>(k)] == 0) continue;
    int16_t pc = piece, notch = mt.PickNotch[static_cast<size_t>(k)];
    view::DrawMatchPickMark(p, pc, notch, 0);
  }
  view::EraseMarkerPiece(p, piece);
  placement::LoadPieceOutlineBuffer(p);
  s.CarryState = 1;
  s.FeedbackColour = view::MkPenColour(p, static_cast<int16_t>(mp->LaidFlag + 1));
  shell::RefreshMarkerToolbars(p);
  AdvanceMarkerStep(p);
}

void PickForCommand(Program& p) {
  MarkerStepTable& s = p.steps;
  placement::PickMarkerPiece(p);
  files::MarkerPieceSet& m = p.pieces;
  const size_t step = static_cast<size_t>(s.CurrentStep);
  if (s.Check[step] == "<= kMarkNum" && m.CurrentMarkerPiece > m.GarmentPieceCount) m.CurrentMarkerPiece = 0;
  if (!Current(p)) {
    EndMarkerCommand(p);
    return;
  }
  view::DrawMarkerPiece(p, m.CurrentMarkerPiece, -1);
  s.Code[step] = -1;
  AdvanceMarkerStep(p);
}

void Drop(Program& p) {
  MarkerStepTable& s = p.steps;
  files::MarkerPiece* mp = Current(p);
  if (!mp) {
    EndMarkerCommand(p);
    return;
  }
  const int16_t piece = p.pieces.CurrentMarkerPiece;
  mp->PosX = s.MarkerPickPoint[0];
  mp->PosY = s.MarkerPickPoint[1];
  placement::PlacePieceGeometry(p, piece);
  p.matched.MoveDeltaX = p.matched.MoveDeltaY = 0;
  placement::MoveSelectionBy(p);
  s.CarryState = 0;  // before the drawing: the piece lies on the fabric again
  view::DrawMarkerPiece(p, piece, 1);
  s.FeedbackColour = kDropColour;
  p.pieces.MarkerModified = 1;
  // The length and the efficiency follow the drop whatever command runs it.
  placement::UpdateMarkerLength(p);
  shell::RefreshMarkerToolbars(p);
  AdvanceMarkerStep(p);
}

void PickNotch(Program& p) {
  MarkerStepTable& s = p.steps;
  const size_t step = static_cast<size_t>(s.CurrentStep);
  s.StepNotches[step] = 0;
  float best = p.fabric.FabricWidth;
  const files::MarkerPiece* mp = Current(p);
  if (mp) {
    const files::PointStore& ps = p.pieces.MarkerPointStore;
    const float x = s.MarkerPickPoint[0], y = s.MarkerPickPoint[1];
    float beforeX = 0, beforeY = 0;
    int16_t counter = 0;
    const int32_t first = mp->FirstPoint + mp->OutlineCount;
    for (int32_t i = 0; i < mp->InnerCount; ++i) {
      const size_t at = files::PointStore::At(first + i);
      const int16_t kind = ps.PlacedKind[at];
      if (kind >= 20 && kind <= 29) {
        ++counter;
        const float dx = std::fabs(x - beforeX), dy = std::fabs(y - beforeY);
        if (dx < best && dy < best) {
          const float d = std::hypot(dx, dy);
          if (d < best) best = d, s.StepNotches[step] = counter;
        }
      } else if (kind == 50) {
        i += 2;
      } else if (kind == 51) {
        i += 3;
      }
      beforeX = ps.PlacedX[at], beforeY = ps.PlacedY[at];
    }
  }
  if (s.StepNotches[step] == 0) {
    EndMarkerCommand(p);
    return;
  }
  int16_t piece = p.pieces.CurrentMarkerPiece, notch = s.StepNotches[step];
  view::DrawMatchPickMark(p, piece, notch, 1);
  AdvanceMarkerStep(p);
}

}  // namespace

float SnapToLatticeAxis(float v, float pitch, float origin, const float* offsets, int count) {
  if (pitch == 0) return v;
  const float base = static_cast<float>(vb::Int((v - origin) / pitch)) * pitch + origin;
  float best = base, bestDistance = std::fabs(v - base);
  for (int k = 0; k < count; ++k) {
    const float c = base + offsets[k];
    const float d = std::fabs(v - c);
    if (d < bestDistance) best = c, bestDistance = d;
  }
  return best;
}

void HandleMarkerStepPick(Program& p) {
  MarkerStepTable& s = p.steps;
  if (s.StepCount < 1 || s.CurrentStep < 1 || s.CurrentStep > s.StepCount) return;
  const size_t step = static_cast<size_t>(s.CurrentStep);
  switch (s.Kind[step]) {
    case kStepTracked:
      SnapPoint(p);
      return;
    case kStepPoint:
      SnapPoint(p);
      s.PickX[step] = s.MarkerPickPoint[0];
      s.PickY[step] = s.MarkerPickPoint[1];
      AdvanceMarkerStep(p);
      return;
    case kStepPickUp:
      PickUp(p);
      return;
    case kStepPiece:
      PickForCommand(p);
      return;
    case kStepDrop:
      Drop(p);
      return;
    case kStepNotch:
      PickNotch(p);
      return;
    default:
      return;  // a typed step takes no click
  }
}

}  // namespace marker::command
