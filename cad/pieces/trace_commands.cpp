// cad/pieces: the "Tra" block of the piece executor (piece_commands.h): the
// commands that calibrate the mouse trace and change the trace-curve store
// (trace_store.h). Only "Tra_SetLength" is journaled: the others change the
// store, not the drawing. The tracing and laying verbs are not built yet and
// refuse by name.
#include <cmath>
#include <string>
#include <string_view>

#include "cad/pieces/piece_commands.h"
#include "cad/pieces/trace_store.h"
#include "cad/program.h"
#include "cad/words/not_built.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

bool Confirmed(const Program& p) { return p.command.input.StepText[0] == "Y"; }

size_t SlotIndex(const Program& p) { return static_cast<size_t>(p.pieces.CurrentTraceSlot - 1); }

// "SetLength": the picks of steps 1 and 2 are the typed length of step 3
// apart. The scale works in drawing units, so it holds at any zoom.
bool SetLength(Program& p) {
  const auto& in = p.command.input;
  const float l = std::hypot(in.StepX[1] - in.StepX[0], in.StepY[1] - in.StepY[0]);
  const float value = in.StepValue[2];
  if (!(l > 0) || !(value > 0)) return false;
  p.shell.TraceLengthRatio = value / l;
  return true;
}

// "MirrTra": the curve mirrored across its chord, its ends kept.
bool MirrorTrace(Program& p) {
  p.command.MacroLayer = 0;
  const int16_t n = CurrentTracePointCount(p);
  if (!Confirmed(p) || n < 2) return false;
  const int16_t slot = p.pieces.CurrentTraceSlot;
  if (!ReadWriteTraceSlot(p, 1, slot, 0)) return false;
  drafting::OutlineBuffer& o = p.outline;
  float x1 = o.X[1], y1 = o.Y[1], xn = o.X[n], yn = o.Y[n];
  p.tools->Mirror(1, x1, y1, xn, yn);
  for (int16_t i = 2; i < n; ++i) {
    float x = o.X[i], y = o.Y[i];
    p.tools->Mirror(3, x, y, o.X[i], o.Y[i]);
  }
  return ReadWriteTraceSlot(p, -1, slot, 1);
}

// "DelTra": the current slot emptied in the index; its curve file stays.
bool DeleteTrace(Program& p) {
  p.command.MacroLayer = 0;
  if (!Confirmed(p) || p.pieces.CurrentTraceSlot < 1 || p.pieces.CurrentTraceSlot > kTraceSlots) return false;
  PiecesState& ps = p.pieces;
  const size_t i = SlotIndex(p);
  const int16_t count = ps.TraceSlotPointCount[i], format = ps.TraceSlotFormat[i], sections = ps.TraceSlotSections[i];
  ps.TraceSlotPointCount[i] = ps.TraceSlotFormat[i] = ps.TraceSlotSections[i] = 0;
  if (!ReadWriteTraceSlot(p, -1, 0, 0)) {
    // The index on disk still holds the curve: so does the slot.
    ps.TraceSlotPointCount[i] = count, ps.TraceSlotFormat[i] = format, ps.TraceSlotSections[i] = sections;
    return false;
  }
  ps.CurrentTraceSlot = 0;
  return true;
}

}  // namespace

void RunTraceBlock(Program& p) {
  auto& r = p.command.record;
  const std::string& verb = r.CommandVerb;
  bool done = true;
  if (verb == "SetLength") {
    done = SetLength(p);
  } else if (verb == "MirrTra") {
    done = MirrorTrace(p);
  } else if (verb == "DelTra") {
    done = DeleteTrace(p);
  } else {
    static constexpr std::string_view kNotBuilt[] = {"TraCrv",    "PartPcs",  "TraPcsSym", "FrameTraPcsSym",
                                                     "ModifyTra", "CrvToMod", "CrvToCut",  "CrvToFac",
                                                     "CrvToSym"};
    for (std::string_view v : kNotBuilt)
      if (v == verb) {
        words::RefuseNotBuilt(p, "pieces::Tra_" + verb);
        return;
      }
  }
  if (done) r.CommandDone = 1;
}

}  // namespace tamsu::pieces
