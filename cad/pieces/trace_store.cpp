// cad/pieces: the trace-curve store (trace_store.h).
#include "cad/pieces/trace_store.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/command/preview/rubber_band.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/pieces/trace_form.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::pieces {

namespace {

constexpr std::string_view kTraceFolder = "C:\\ProTamsu\\DazEdev\\Poly\\";
constexpr int16_t kPreviewColour = 7, kCurveColour = 2;
constexpr int kPreviewChainSize = drafting::kOutlineBufferSize;

size_t Index(int16_t slot) { return static_cast<size_t>(slot - 1); }
bool IsSlot(int16_t slot) { return slot >= 1 && slot <= kTraceSlots; }

void EmptySlot(PiecesState& ps, int16_t slot) {
  ps.TraceSlotPointCount[Index(slot)] = 0;
  ps.TraceSlotFormat[Index(slot)] = 0;
  ps.TraceSlotSections[Index(slot)] = 0;
}

// The index: lines past the 36th are not slots and are passed over; a
// count the OutlineBuffer cannot hold, a line that is no record of three
// numbers, or a missing file leave the slots from there on empty.
bool ReadIndex(Program& p) {
  PiecesState& ps = p.pieces;
  int16_t slot = 1;
  bool sound = true;
  try {
    vb::TextReader f(TraceSlotPath(0));
    for (; slot <= kTraceSlots && !f.Eof(); ++slot) {
      const int16_t count = f.InputInteger(), format = f.InputInteger(), sections = f.InputInteger();
      if (count < 0 || count > kTraceCurvePoints) {
        sound = false;
        break;
      }
      ps.TraceSlotPointCount[Index(slot)] = count;
      ps.TraceSlotFormat[Index(slot)] = format;
      ps.TraceSlotSections[Index(slot)] = sections;
    }
  } catch (const vb::Error&) {
    sound = false;
  }
  for (int16_t s = slot; s <= kTraceSlots; ++s) EmptySlot(ps, s);
  if (!sound) words::ShowMessage(p, kMsgTraceIndexDamaged, TraceSlotPath(0));
  return sound;
}

bool Written(Program& p, const vb::Error& e) {
  words::ShowMessage(p, kMsgTraceWriteFailed, e.description);
  return false;
}

bool WriteIndex(Program& p) {
  const PiecesState& ps = p.pieces;
  try {
    vb::TextWriter f(TraceSlotPath(0), vb::TextWriter::Mode::Replace);
    for (int16_t s = 1; s <= kTraceSlots; ++s)
      f.Write(ps.TraceSlotPointCount[Index(s)], ps.TraceSlotFormat[Index(s)], ps.TraceSlotSections[Index(s)]);
    f.Close();
  } catch (const vb::Error& e) {
    return Written(p, e);
  }
  return true;
}

// A curve file missing or shorter than its index line empties the slot in
// memory: the file is left as it is for the user to mend or store again.
bool ReadCurve(Program& p, int16_t slot) {
  PiecesState& ps = p.pieces;
  drafting::OutlineBuffer& o = p.outline;
  const int16_t n = ps.TraceSlotPointCount[Index(slot)];
  const bool pens = ps.TraceSlotFormat[Index(slot)] != 0;
  try {
    vb::TextReader f(TraceSlotPath(slot));
    for (int16_t i = 1; i <= n; ++i) {
      o.X[i] = f.InputSingle();
      o.Y[i] = f.InputSingle();
      const int16_t pen = f.InputInteger();
      o.Pen[i] = pens ? pen : int16_t{0};
    }
  } catch (const vb::Error&) {
    EmptySlot(ps, slot);
    words::ShowMessage(p, kMsgTraceCurveDamaged, TraceSlotPath(slot));
    return false;
  }
  return true;
}

bool WriteCurve(Program& p, int16_t slot) {
  const drafting::OutlineBuffer& o = p.outline;
  const int16_t n = p.pieces.TraceSlotPointCount[Index(slot)];
  try {
    vb::TextWriter f(TraceSlotPath(slot), vb::TextWriter::Mode::Replace);
    for (int16_t i = 1; i <= n; ++i) f.Write(o.X[i], o.Y[i], o.Pen[i]);
    f.Close();
  } catch (const vb::Error& e) {
    return Written(p, e);
  }
  return true;
}

bool ReplayMappingMode(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.pieces.TraceCurveOption = f.InputInteger();
  p.work.Aux.Count = 0;
  return true;
}

// A journal holding more points than the buffer is damaged: its replay ends
// with the error rather than laying a curve cut short.
bool ReplayCurvePoint(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  store::AuxPointBuffer& a = p.work.Aux;
  const float x = f.InputSingle(), y = f.InputSingle();
  const int16_t number = f.InputInteger(), pen = f.InputInteger();
  if (a.Count >= store::kWorkBufferSize) vb::Raise(vb::kErrSubscript, "Subscript out of range: curve point");
  const int16_t i = ++a.Count;
  a.X[i] = x, a.Y[i] = y, a.PointMark[i] = number, a.SectionMark[i] = pen, a.FixedMark[i] = 0;
  return true;
}

// The placement keys are the drawing area's: it takes the keyboard.
void FocusDrawingArea(Program& p) {
  namespace ui = platform::ui;
  if (!p.os) return;
  ui::Form* main = ui::FindForm(p.os->windows, geomutil::kMainWindow);
  ui::Control* cad = main ? main->Find("CadPict") : nullptr;
  if (cad && main->visible && cad->visible && cad->enabled) ui::SetFocus(p.os->windows, *cad);
}

// -82: the current curve shown for editing.
void ShowTraceCurve(Program& p, int16_t) { DrawTraceCurve(p); }

// -84: the centred curve laid at the point of step 1.
void PlaceTraceCurve(Program& p, int16_t) {
  store::AuxPointBuffer& a = p.work.Aux;
  const float x = p.command.input.StepX[0], y = p.command.input.StepY[0];
  for (int16_t i = 1; i <= a.Count; ++i) a.X[i] += x, a.Y[i] += y;
  int16_t none = 0, red = kCurveColour;
  store::DrawHighlightMarkers(p, 0, none, 0, none, a.Count, red);
}

// The previews of -81 (mirror) and -83 (mapped) are the PreviewChain's.
void ErasePreview(Program& p, int16_t) { PreviewTraceCurve(p, 0); }

// 173: the centred curve at the cursor.
void TraceCurveFigure(Program& p, float x, float y) {
  const store::AuxPointBuffer& a = p.work.Aux;
  const int32_t colour = p.shell.RubberBandColour;
  if (a.Count >= 2) store::DrawLine(p, a.X[1] + x, a.Y[1] + y, a.X[2] + x, a.Y[2] + y, colour);
  for (int16_t i = 3; i <= a.Count; ++i)
    if (a.PointMark[i] >= 0) store::DrawLine(p, a.X[i - 1] + x, a.Y[i - 1] + y, a.X[i] + x, a.Y[i] + y, colour);
}

}  // namespace

void RegisterTraceOperations(Program& p) {
  command::RegisterStepOperation(p, -82, ShowTraceCurve);
  command::RegisterStepOperation(p, -84, PlaceTraceCurve);
  command::RegisterStepUndo(p, -81, ErasePreview);
  command::RegisterStepUndo(p, -83, ErasePreview);
  command::RegisterStepFigure(p, 173, TraceCurveFigure);
}

void RegisterTraceRecords(Program& p) {
  grading::RegisterReplayRecord(p, -63, ReplayMappingMode);
  grading::RegisterReplayRecord(p, -64, ReplayCurvePoint);
}

std::string TraceSlotPath(int16_t slot) {
  return std::string(kTraceFolder) + "Poly" + std::to_string(slot) + ".Cuv";
}

bool ReadWriteTraceSlot(Program& p, int16_t mode, int16_t slot, int16_t draw) {
  if (slot == 0) {
    if (mode == 1) return ReadIndex(p);
    if (mode == -1) return WriteIndex(p);
    return true;
  }
  if (!IsSlot(slot) || p.pieces.TraceSlotPointCount[Index(slot)] < 2) return true;
  bool ok = true;
  if (mode == 1) ok = ReadCurve(p, slot);
  else if (mode == -1) ok = WriteCurve(p, slot);
  // A slot a damaged file emptied shows an empty box.
  DrawTraceSlotBox(p, slot, ok ? draw : int16_t{0});
  return ok;
}

int16_t CurrentTracePointCount(const Program& p) {
  const int16_t s = p.pieces.CurrentTraceSlot;
  return IsSlot(s) ? p.pieces.TraceSlotPointCount[Index(s)] : int16_t{0};
}

bool TracePreviewOf(const Program& p, int16_t count, TracePreviewScale& s) {
  const drafting::OutlineBuffer& o = p.outline;
  if (count < 1) return false;
  float x0 = o.X[1], x1 = o.X[1], y0 = o.Y[1], y1 = o.Y[1];
  for (int16_t i = 2; i <= count; ++i) {
    x0 = std::min(x0, o.X[i]), x1 = std::max(x1, o.X[i]);
    y0 = std::min(y0, o.Y[i]), y1 = std::max(y1, o.Y[i]);
  }
  const float dx = x1 - x0, dy = y1 - y0;
  if (dx == 0 && dy == 0) return false;
  s.cx = (x0 + x1) / 2, s.cy = (y0 + y1) / 2;
  if (dx == 0) s.scale = (52 - 6) / dy;
  else if (dy == 0) s.scale = (68 - 8) / dx;
  else s.scale = dx / dy <= 4.0f / 3.0f ? (52 - 6) / dy : (68 - 8) / dx;
  return true;
}

void PreviewTraceCurve(Program& p, int16_t show) {
  drafting::OutlineBuffer& chain = p.redraw.PolylineBufferA;
  int16_t none = 0;
  if (show == 0) {
    if (chain.Count != 0) {
      int16_t erase = 0;
      store::DrawBufferChain(p, chain.Count, erase, 0, none);
      chain.Count = 0;
    }
    return;
  }
  const drafting::OutlineBuffer& o = p.outline;
  const int16_t n = CurrentTracePointCount(p);
  if (n < 2) return;
  int k = 0;
  const auto put = [&](float x, float y, int16_t line) {
    if (k >= kPreviewChainSize) return;
    ++k;
    chain.X[k] = x, chain.Y[k] = y, chain.Pen[k] = line;
  };
  put(o.X[1], o.Y[1], 1);
  for (int16_t i = 2; i <= n; ++i) put(o.X[i], o.Y[i], o.Pen[i] != kTracePenUp ? 1 : 0);
  put(o.X[1], o.Y[1], 0);
  float x1 = o.X[1], y1 = o.Y[1], xn = o.X[n], yn = o.Y[n];
  p.tools->Mirror(1, x1, y1, xn, yn);
  for (int16_t i = 2; i <= n; ++i) {
    float x = o.X[i], y = o.Y[i], mx = x, my = y;
    p.tools->Mirror(3, x, y, mx, my);
    put(mx, my, o.Pen[i] != kTracePenUp ? 1 : 0);
  }
  chain.Count = static_cast<int16_t>(k);
  int16_t colour = kPreviewColour;
  store::DrawBufferChain(p, chain.Count, colour, 0, none);
}

void DrawTraceCurve(Program& p) {
  store::ClearChainBuffer(p);
  const int16_t n = CurrentTracePointCount(p);
  if (n < 2) return;
  drafting::OutlineBuffer& o = p.outline;
  drafting::OutlineBuffer& save = p.redraw.PolylineBufferA;
  for (int16_t i = 1; i <= n; ++i) save.X[i] = o.X[i], save.Y[i] = o.Y[i], save.Pen[i] = o.Pen[i];
  store::ChainBuffer& c = p.work.Chain;
  c.Count = 1;
  c.X[1] = o.X[1], c.Y[1] = o.Y[1], c.PenFlag[1] = 0, c.SectionEnd[1] = 1;
  for (int16_t i = 2; i <= n; ++i) {
    const int16_t pen = o.Pen[i];
    if (pen == 0) continue;
    const int16_t k = ++c.Count;
    c.X[k] = o.X[i], c.Y[k] = o.Y[i], c.PenFlag[k] = 1;
    c.SectionEnd[k] = pen == kTracePenUp ? int16_t{9} : (pen < 0 ? int16_t{1} : int16_t{0});
  }
  store::RegenerateCurve(p, 0);
  int16_t none = 0, red = kCurveColour;
  store::DrawHighlightMarkers(p, 0, none, 0, none, p.work.Aux.Count, red);
  for (int16_t i = 1; i <= n; ++i) o.X[i] = save.X[i], o.Y[i] = save.Y[i], o.Pen[i] = save.Pen[i];
}

void MapTraceCurve(Program& p, float ax, float ay, float bx, float by) {
  const int16_t n = CurrentTracePointCount(p);
  if (n < 2) return;
  const drafting::OutlineBuffer& o = p.outline;
  drafting::OutlineBuffer& chain = p.redraw.PolylineBufferA;
  float x1 = o.X[1], y1 = o.Y[1], xn = o.X[n], yn = o.Y[n];
  p.tools->Depend(0, x1, y1, xn, yn);
  p.tools->Depend(1, ax, ay, bx, by);
  for (int16_t i = 1; i <= n; ++i) {
    float x = o.X[i], y = o.Y[i];
    p.tools->Depend(2, x, y, chain.X[i], chain.Y[i]);
    chain.Pen[i] = 1;
  }
  chain.Pen[1] = 0;
  chain.Count = n;
  int16_t colour = kPreviewColour, none = 0;
  store::DrawBufferChain(p, chain.Count, colour, 0, none);
}

void PrepareTraceCurve(Program& p) {
  if (p.command.rubber.RubberBandShown != 0) command::EraseRubberBand(p);
  FocusDrawingArea(p);
  PiecesState& ps = p.pieces;
  ps.TracePlaceIncrement = 0.1f, ps.TracePlaceZoom = 1, ps.TracePlaceAngle = 0;
  const int16_t slot = ps.CurrentTraceSlot;
  ReadWriteTraceSlot(p, 1, slot, 1);
  const int16_t n = CurrentTracePointCount(p);
  store::AuxPointBuffer& a = p.work.Aux;
  a.Count = 0;
  if (n < 1) return;
  const drafting::OutlineBuffer& o = p.outline;
  float x0 = o.X[1], x1 = o.X[1], y0 = o.Y[1], y1 = o.Y[1];
  for (int16_t i = 2; i <= n; ++i) {
    x0 = std::min(x0, o.X[i]), x1 = std::max(x1, o.X[i]);
    y0 = std::min(y0, o.Y[i]), y1 = std::max(y1, o.Y[i]);
  }
  const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
  drafting::OutlineBuffer& shape = p.redraw.PolylineBufferA;
  a.Count = n;
  for (int16_t i = 1; i <= n; ++i) {
    const int16_t pen = o.Pen[i];
    a.PointMark[i] = pen == kTracePenUp ? int16_t{-1} : (pen == -1 ? int16_t{1} : pen);
    a.SectionMark[i] = pen == kTracePenUp || pen == -1 ? 1 : 0;
    a.FixedMark[i] = 0;
    a.X[i] = shape.X[i] = o.X[i] - cx;
    a.Y[i] = shape.Y[i] = o.Y[i] - cy;
  }
}

int16_t NearestWorkSegment(Program& p) {
  const store::AuxPointBuffer& a = p.work.Aux;
  const float qx = p.pick.PickCursorX, qy = p.pick.PickCursorY;
  const float t = 64 * p.geomutil.UnitsPerPixel;
  float best = t;
  int16_t index = 0;
  const auto outside = [](float a1, float a2, float q) { return std::fabs(a1 - q) + std::fabs(a2 - q) - std::fabs(a1 - a2); };
  for (int16_t i = 2; i <= a.Count; ++i) {
    const float x1 = a.X[i - 1], y1 = a.Y[i - 1], x2 = a.X[i], y2 = a.Y[i];
    if (outside(x1, x2, qx) > 2 * t || outside(y1, y2, qy) > 2 * t) continue;
    float fx = 0, fy = 0;
    PerpendicularFoot(x1, y1, x2, y2, qx, qy, fx, fy);
    if (outside(x1, x2, fx) > 2 * t || outside(y1, y2, fy) > 2 * t) continue;
    if (outside(x1, x2, fx) > 0.001f || outside(y1, y2, fy) > 0.001f) fx = x1, fy = y1;
    if (std::fabs(fx - x1) <= 0.001f && std::fabs(fy - y1) <= 0.001f) fx = x1, fy = y1;
    const float d = std::hypot(fx - qx, fy - qy);
    if (d < best) {
      best = d;
      index = static_cast<int16_t>(i - 1);
      p.pick.PickFoundX = fx, p.pick.PickFoundY = fy;
    }
  }
  return index;
}

}  // namespace tamsu::pieces
