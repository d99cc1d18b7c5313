// cad/pieces: recording and editing stored curves (trace_record.h).
#include "cad/pieces/trace_record.h"

#include <cmath>
#include <string>

#include "cad/command/command.h"
#include "cad/digitizer/trace_port.h"
#include "cad/geomutil/view_scale.h"
#include "cad/pieces/trace_form.h"
#include "cad/pieces/trace_store.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_value.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kEndTraceOperation = -87;
constexpr int16_t kTraceDrawColour = 2;

size_t Index(int16_t slot) { return static_cast<size_t>(slot - 1); }
bool SlotCurrent(const Program& p) { return p.pieces.CurrentTraceSlot >= 1 && p.pieces.CurrentTraceSlot <= kTraceSlots; }
bool Confirmed(const Program& p, size_t step) { return p.command.input.StepText[step - 1] == "Y"; }

void DrawTrace(Program& p, int16_t colour) {
  int16_t none = 0;
  store::DrawHighlightMarkers(p, 0, none, 0, none, p.work.Aux.Count, colour);
}

// ---- Storing -----------------------------------------------------------------------

// The OutlineBuffer's points 1..count become the current slot's curve. A
// write that fails leaves the slot as the files still hold it.
bool StoreCurve(Program& p, int16_t count, int16_t sections) {
  PiecesState& ps = p.pieces;
  const int16_t slot = ps.CurrentTraceSlot;
  const size_t i = Index(slot);
  const int16_t oldCount = ps.TraceSlotPointCount[i], oldFormat = ps.TraceSlotFormat[i],
                oldSections = ps.TraceSlotSections[i];
  ReadWriteTraceSlot(p, 0, slot, 0);
  ps.TraceSlotFormat[i] = kTraceFormat;
  ps.TraceSlotSections[i] = sections;
  ps.TraceSlotPointCount[i] = count;
  if (!ReadWriteTraceSlot(p, -1, 0, 0)) {
    ps.TraceSlotPointCount[i] = oldCount, ps.TraceSlotFormat[i] = oldFormat, ps.TraceSlotSections[i] = oldSections;
    return false;
  }
  if (!ReadWriteTraceSlot(p, -1, slot, 1)) {
    // The old curve file stands: so must its index line.
    ps.TraceSlotPointCount[i] = oldCount, ps.TraceSlotFormat[i] = oldFormat, ps.TraceSlotSections[i] = oldSections;
    ReadWriteTraceSlot(p, -1, 0, 0);
    return false;
  }
  return true;
}

int16_t PieceSections(const Program& p, int16_t h) {
  return static_cast<int16_t>(vb::CInt(p.store.ElemValue[h]) / 10);
}

// The stored pen of a piece vertex; symbol vertices keep their pen up (9)
// and make a value of exactly 1 a generated point.
int16_t VertexPen(const Program& p, int16_t e, bool symbol) {
  const store::ElementStore& s = p.store;
  const float v = s.ElemValue[e];
  if (symbol && v == 1) return 0;
  if (symbol && v == 9) return kTracePenUp;
  if (s.ElemNumber[e] == 0) return 0;
  return vb::CInt(v) % 2 != 0 ? int16_t{1} : int16_t{-1};
}

// A curve being copied into the OutlineBuffer; points past its size are not kept.
struct CurveCopy {
  Program& p;
  int16_t n = 0;
  void Put(float x, float y, int16_t pen) {
    if (n >= kTraceCurvePoints) return;
    ++n;
    p.outline.X[n] = x, p.outline.Y[n] = y, p.outline.Pen[n] = pen;
  }
  void Vertex(int16_t e, int16_t pen) { Put(p.store.ElemX[e], p.store.ElemY[e], pen); }
};

bool IsSymbolVertex(const Program& p, int16_t e) { return e != 0 && p.store.ElemType[e] == store::ElemSymbolVertex; }
bool StartsSymbol(const Program& p, int16_t e) { return vb::CInt(p.store.ElemValue[e]) % 10 == 0; }

// A symbol from its first vertex e: e with the pen up, then the vertices
// after it that continue it.
void AppendSymbolToTrace(Program& p, CurveCopy& c, int16_t e) {
  c.Vertex(e, kTracePenUp);
  const store::ElementStore& s = p.store;
  for (int16_t f = s.ElemNext[e]; f != e && IsSymbolVertex(p, f) && !StartsSymbol(p, f); f = s.ElemNext[f]) {
    if (c.n >= kTraceCurvePoints) break;
    c.Vertex(f, VertexPen(p, f, true));
  }
}

// ---- The verbs ---------------------------------------------------------------------

// "TraCrv": the traced curve, answered "Y", into the current slot.
bool StoreTracedCurve(Program& p) {
  p.command.MacroLayer = 0;
  const store::AuxPointBuffer& a = p.work.Aux;
  if (!Confirmed(p, 1) || !SlotCurrent(p) || a.Count < 2) return false;
  CurveCopy c{p};
  for (int16_t i = 1; i <= a.Count; ++i)
    c.Put(a.X[i], a.Y[i], a.SectionMark[i] != 0 ? int16_t{-1} : a.PointMark[i] != 0 ? int16_t{1} : int16_t{0});
  return StoreCurve(p, c.n, p.settings.CurveSectionCount);
}

// "PartPcs": the outline from the vertex of one control point forwards to
// that of the other.
bool CopyPieceStretch(Program& p) {
  p.command.MacroLayer = 0;
  store::DrawMarkedRanges(p, 0);
  const int16_t h = p.store.CurrentObject;
  if (!Confirmed(p, 3) || !SlotCurrent(p) || h == 0) return false;
  const store::TempPointList& list = p.drawing.TempPoints;
  const int16_t n = list.Count;
  int16_t i1 = p.command.input.StepElement[0], i2 = p.command.input.StepElement[1];
  if (n < 2 || i1 < 1 || i1 > n || i2 < 1 || i2 > n) return false;
  p.tools->SwapPt(n, i1, i2);
  if (i1 == i2) i1 = 1, i2 = n;
  const int16_t v1 = list.VertexElement[i1], v2 = list.VertexElement[i2];
  CurveCopy c{p};
  c.Vertex(v1, -1);
  const store::ElementStore& s = p.store;
  for (int16_t e = v1; e != v2 && c.n < kTraceCurvePoints;) {
    e = s.ElemNext[e];
    if (e == v1 || e == h) break;  // round the ring without meeting the other point
    c.Vertex(e, VertexPen(p, e, false));
  }
  return StoreCurve(p, c.n, PieceSections(p, h));
}

// "TraPcsSym": the whole symbol the picked vertex belongs to.
bool CopyPieceSymbol(Program& p) {
  p.command.MacroLayer = 0;
  const int16_t h = p.store.CurrentObject;
  int16_t e = p.command.input.StepElement[0];
  if (!SlotCurrent(p) || h == 0 || !IsSymbolVertex(p, e)) return false;
  const store::ElementStore& s = p.store;
  const int16_t picked = e;
  while (IsSymbolVertex(p, e) && !StartsSymbol(p, e)) {
    e = s.ElemPrev[e];
    if (e == picked) break;
  }
  // A run without its first vertex starts at the earliest one it has.
  if (!IsSymbolVertex(p, e)) e = s.ElemNext[e];
  CurveCopy c{p};
  AppendSymbolToTrace(p, c, e);
  p.outline.Pen[1] = -1;
  return StoreCurve(p, c.n, PieceSections(p, h));
}

// "FrameTraPcsSym": every symbol whose first vertex lies in the frame, in
// ring order; a frame that finds none empties the slot.
bool CopyFramedSymbols(Program& p) {
  p.command.MacroLayer = 0;
  const int16_t h = p.store.CurrentObject;
  if (!SlotCurrent(p) || h == 0) return false;
  const auto& in = p.command.input;
  float x0 = in.StepX[0], x1 = in.StepX[1], y0 = in.StepY[0], y1 = in.StepY[1];
  if (x0 > x1) p.tools->Swap(x0, x1);
  if (y0 > y1) p.tools->Swap(y0, y1);
  DrawTraceSlotBox(p, p.pieces.CurrentTraceSlot, 0);
  const store::ElementStore& s = p.store;
  const int16_t s1 = store::ServiceElement(s, h, 1), s4 = store::ServiceElement(s, h, 4);
  CurveCopy c{p};
  const bool overlaps = x0 <= s.ElemY[h] && x1 >= s.ElemX[h] && y0 <= s.ElemY[s1] && y1 >= s.ElemX[s1];
  const int16_t last = store::ObjectEnd(s, h);
  if (overlaps && last != s4)
    for (int16_t e = s.ElemNext[s4];; e = s.ElemNext[e]) {
      if (IsSymbolVertex(p, e) && StartsSymbol(p, e) && s.ElemX[e] >= x0 && s.ElemX[e] <= x1 && s.ElemY[e] >= y0 &&
          s.ElemY[e] <= y1)
        AppendSymbolToTrace(p, c, e);
      if (e == last || e == h || c.n >= kTraceCurvePoints) break;
    }
  if (c.n > 0) p.outline.Pen[1] = -1;
  return StoreCurve(p, c.n, PieceSections(p, h));
}

// "ModifyTra": the picked control point of the stored curve moved to the
// point of step 2, the curve regenerated through the control points.
bool MoveTracePoint(Program& p) {
  p.command.MacroLayer = 0;
  PiecesState& ps = p.pieces;
  const int16_t slot = ps.CurrentTraceSlot;
  if (!SlotCurrent(p) || ps.TraceSlotPointCount[Index(slot)] < 2) return false;
  const auto& in = p.command.input;
  DrawTraceSlotBox(p, slot, 0);
  if (!ReadWriteTraceSlot(p, 1, slot, 0)) return false;
  DrawTraceCurve(p);
  DrawTrace(p, 0);
  store::ChainBuffer& chain = p.work.Chain;
  const int16_t k = in.StepElement[0];
  if (k < 1 || k > chain.Count) {
    ReadWriteTraceSlot(p, 0, slot, 1);
    return false;
  }
  chain.X[k] = in.StepX[1], chain.Y[k] = in.StepY[1];
  store::RegenerateCurve(p, 0);
  const store::AuxPointBuffer& a = p.work.Aux;
  CurveCopy c{p};
  for (int16_t i = 1; i <= a.Count; ++i) {
    int16_t pen = 0;
    if (a.PointMark[i] == -1) pen = kTracePenUp;
    else if (a.PointMark[i] != 0) pen = a.SectionMark[i] != 0 ? int16_t{-1} : int16_t{1};
    c.Put(a.X[i], a.Y[i], pen);
  }
  const size_t i = Index(slot);
  const int16_t oldCount = ps.TraceSlotPointCount[i];
  if (c.n != oldCount) {
    ps.TraceSlotPointCount[i] = c.n;
    if (!ReadWriteTraceSlot(p, -1, 0, 0)) {
      ps.TraceSlotPointCount[i] = oldCount;
      return false;
    }
  }
  if (!ReadWriteTraceSlot(p, -1, slot, 1)) {
    if (c.n != oldCount) {
      ps.TraceSlotPointCount[i] = oldCount;
      ReadWriteTraceSlot(p, -1, 0, 0);
    }
    return false;
  }
  return true;
}

// ---- The trace digitizer -----------------------------------------------------------

void DigitizerTrace(Program& p) {
  int16_t result = 0;
  digitizer::OpenTraceDigitizerPort(p, result);
  if (result != 0) return;
  command::CommandState& c = p.command;
  c.record.CommandName.clear();
  c.BusyMode = command::kBusyDigitizing;
  p.work.Chain.Count = 0;
  try {
    while (c.BusyMode == command::kBusyDigitizing) {
      words::LoadPieceFormWords(p, 1, 30);
      c.input.StepText[0].clear();
      digitizer::ReadTraceDigitizerRecord(p);
      const std::string& key = c.input.StepText[0];
      if (key == "0") {
        DiscardTracePoints(p);
      } else if (key == "1" || key == "2") {
        TakeTracePoint(p, c.input.StepX[0], c.input.StepY[0], key == "2");
      } else if (key == "3") {
        c.BusyMode = command::kBusyNone;
      }
    }
  } catch (const vb::Error& e) {
    // A trace cancelled while it waited closed the port itself.
    const bool cancelled = c.BusyMode != command::kBusyDigitizing;
    c.BusyMode = command::kBusyNone;
    digitizer::CloseTraceDigitizerPort(p);
    if (!cancelled) words::ShowMessage(p, kMsgTraceDeviceFailed, e.description);
    command::ClearCommand(p);
    if (cancelled) {
      store::RedrawBuffers(p);
      return;
    }
    EndTrace(p);
    return;
  }
  digitizer::CloseTraceDigitizerPort(p);
  command::ClearCommand(p);
  EndTrace(p);
}

// The one-step command that stores the traced curve; in help mode it only
// explains itself.
void StartStoringTrace(Program& p) {
  command::CommandRecord& r = p.command.record;
  r.CommandName = "Tra_TraCrv";
  r.StepCount = 1;
  r.StepKinds[0] = command::kStepString;
  r.StepOps[0] = kEndTraceOperation;
  words::LoadPieceFormWords(p, 1, 11);
  r.RepeatStep = 0;
  command::StartCommand(p);
}

}  // namespace

void StartTrace(Program& p) {
  command::CommandState& c = p.command;
  command::ClearCommand(p);
  if (c.HelpWindowVisible) {
    // Help mode takes no point: it explains the command a trace ends in.
    StartStoringTrace(p);
    return;
  }
  if (c.BusyMode != command::kBusyNone && c.BusyMode != command::kBusyDigitizing) {
    command::RefuseCommandInMode(p);
    return;
  }
  if (!SlotCurrent(p)) {
    words::LoadPieceFormWords(p, 1, 23);
    c.display.StatusPrompt = c.record.StepPrompts[2];
    command::ShowPromptDisplay(p);
    return;
  }
  if (c.BusyMode == command::kBusyDigitizing) return;
  const int16_t model = static_cast<int16_t>(p.settings.TraceInputSetup.DeviceCode % 10);
  if (model >= 2) {
    DigitizerTrace(p);
    return;
  }
  c.record.CommandName.clear();
  c.record.StepCount = 0;
  p.shell.MouseTraceActive = 1;
  c.BusyMode = command::kBusyDigitizing;
  p.work.Chain.Count = 0;
  words::LoadPieceFormWords(p, 1, 31);
}

void TakeTracePoint(Program& p, float x, float y, bool corner) {
  store::ChainBuffer& c = p.work.Chain;
  const int16_t n = c.Count;
  bool listed = false;
  for (int16_t k = n > 2 ? static_cast<int16_t>(n - 1) : int16_t{1}; k <= n; ++k)
    if (c.X[k] == x && c.Y[k] == y) {
      words::ShowMessage(p, kMsgPointListed);
      listed = true;
    }
  if (listed) return;
  geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  DrawTrace(p, 0);
  store::ClearWorkBuffers(p, 0, 0, p.work.Aux.Count);
  if (n < kTraceChainPoints) {
    const int16_t m = static_cast<int16_t>(n + 1);
    c.Count = m;
    c.X[m] = c.OldX[m] = x;
    c.Y[m] = c.OldY[m] = y;
    c.SectionEnd[m] = corner ? 1 : 0;
    c.PenFlag[m] = m > 1 ? 1 : 0;
    c.Fixed[m] = 1;
    if (m > 2) c.Fixed[n] = 0;  // only the first and the last point are anchors
  }
  store::RegenerateCurve(p, 1);
  DrawTrace(p, kTraceDrawColour);
}

void DiscardTracePoints(Program& p) {
  geomutil::ToggleLastPointMarker(p, 0, 0, -1);
  store::RedrawBuffers(p);
}

void EndTrace(Program& p) {
  if (p.work.Aux.Count < 3) {
    store::RedrawBuffers(p);
    return;
  }
  StartStoringTrace(p);
}

bool RunTraceRecordVerb(Program& p, std::string_view verb, bool& done) {
  if (verb == "TraCrv") done = StoreTracedCurve(p);
  else if (verb == "PartPcs") done = CopyPieceStretch(p);
  else if (verb == "TraPcsSym") done = CopyPieceSymbol(p);
  else if (verb == "FrameTraPcsSym") done = CopyFramedSymbols(p);
  else if (verb == "ModifyTra") done = MoveTracePoint(p);
  else return false;
  return true;
}

}  // namespace tamsu::pieces
