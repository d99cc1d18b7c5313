// cad/shell: the mouse trace and trace placing (mouse_trace.h).
#include "cad/shell/mouse_trace.h"

#include <array>
#include <cmath>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/view_scale.h"
#include "cad/pieces/trace_record.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr std::array<float, 6> kLadder = {0.01f, 0.05f, 0.1f, 0.5f, 1, 5};

float Rounded(Program& p, float v) {
  p.settings.EighthsDisplayOff = 1;
  const float r = geomutil::RoundForDisplay(p, v);
  p.settings.EighthsDisplayOff = 0;
  return r;
}

}  // namespace

bool TracePlacing(const Program& p) {
  const command::CommandRecord& r = p.command.record;
  return r.CurrentStep == 1 && r.StepOps[0] == kTracePlacingOperation;
}

void TakeMouseTracePoint(Program& p, int16_t shift) {
  words::LoadPieceFormWords(p, 1, 31);
  // Drawing units: the trace scale alone, whatever the zoom.
  const float x = p.shell.CursorX * p.shell.TraceLengthRatio, y = p.shell.CursorY * p.shell.TraceLengthRatio;
  switch (shift) {
    case ui::kAltMask: pieces::DiscardTracePoints(p); break;
    case 0:
    case ui::kShiftMask: pieces::TakeTracePoint(p, x, y, shift == ui::kShiftMask); break;
    case ui::kCtrlMask:
      p.command.BusyMode = command::kBusyNone;
      p.shell.MouseTraceActive = 0;
      command::ClearCommand(p);
      pieces::EndTrace(p);
      break;
    default: break;
  }
}

void TracePlacingKey(Program& p, int16_t keyCode) {
  pieces::PiecesState& ps = p.pieces;
  float& step = ps.TracePlaceIncrement;
  size_t at = kLadder.size();
  for (size_t k = 0; k < kLadder.size(); ++k)
    if (kLadder[k] == step) at = k;
  if (keyCode == ui::vk::kHome || keyCode == ui::vk::kShift || keyCode == ui::vk::kPrior) {
    if (at < kLadder.size()) step = kLadder[(at + 1) % kLadder.size()];
  } else if (keyCode == ui::vk::kNext) {
    if (at < kLadder.size()) step = kLadder[(at + kLadder.size() - 1) % kLadder.size()];
  } else if (keyCode >= ui::vk::kLeft && keyCode <= ui::vk::kDown) {
    command::RubberBandState& rb = p.command.rubber;
    command::EraseRubberBand(p);
    switch (keyCode) {
      case ui::vk::kLeft:
        ps.TracePlaceAngle = Rounded(p, ps.TracePlaceAngle + step);
        if (ps.TracePlaceAngle > 360) ps.TracePlaceAngle -= 360;
        break;
      case ui::vk::kUp: ps.TracePlaceZoom = Rounded(p, ps.TracePlaceZoom + step); break;
      case ui::vk::kRight:
        ps.TracePlaceAngle = Rounded(p, ps.TracePlaceAngle - step);
        if (ps.TracePlaceAngle < -360) ps.TracePlaceAngle += 360;
        break;
      default:
        ps.TracePlaceZoom = Rounded(p, ps.TracePlaceZoom - step);
        if (ps.TracePlaceZoom <= 0) ps.TracePlaceZoom = 0.01f;
        break;
    }
    // From the centred shape PrepareTraceCurve kept, so that turns and
    // scalings do not add up their rounding.
    const double a = ps.TracePlaceAngle * 0.017453292519943278;
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    const drafting::OutlineBuffer& shape = p.redraw.PolylineBufferA;
    store::AuxPointBuffer& aux = p.work.Aux;
    for (int16_t i = 1; i <= aux.Count; ++i) {
      const float sx = shape.X[i], sy = shape.Y[i];
      aux.X[i] = (c * sx - s * sy) * ps.TracePlaceZoom;
      aux.Y[i] = (c * sy + s * sx) * ps.TracePlaceZoom;
    }
    command::DrawRubberBand(p, rb.RubberBandPoint[0], rb.RubberBandPoint[1]);
    rb.RubberBandShown = 1;
  }
  ShowTracePlacing(p);
}

void ShowTracePlacing(Program& p) {
  if (p.shell.MessToolbarMode != 22 || !p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, kMainWindow);
  if (!f) return;
  ui::Control& info = f->Get("InfoMess");
  const pieces::PiecesState& ps = p.pieces;
  info.Panel(1).text = "Inc=" + vb::CStr(ps.TracePlaceIncrement);
  info.Panel(2).text = "Z=" + vb::CStr(ps.TracePlaceZoom) + ",R=" + vb::CStr(ps.TracePlaceAngle);
}

}  // namespace tamsu::shell
