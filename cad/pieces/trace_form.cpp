// cad/pieces: the trace palette and the stored-curve window (trace_form.h).
#include "cad/pieces/trace_form.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/redraw.h"
#include "cad/pieces/trace_record.h"
#include "cad/pieces/trace_store.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/words/form_words.h"
#include "cad/words/popups.h"
#include "platform/canvas.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::pieces {

namespace {

namespace ui = platform::ui;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, S = command::kStepString,
                  E = command::kStepElementPair, K = command::kStepControlPoint;
constexpr int16_t kStepCurvePoint = 8, kStepSymbol = 10;
constexpr int16_t kPiece = 6, kLeave = -1;
constexpr std::string_view k1Pt = "Not Same Prev. 1Pt", kSel = "Not Same Prev. Sel.", kHas = "PolyNo(PolyId) > 0";
constexpr int32_t kChosenColour = 0xFF0000;  // blue (&H00BBGGRR)
constexpr int32_t kButtonFace = 0xC0C0C0;
constexpr int32_t kPreviewPen = 0x000000;

constexpr TraceButton kButtons[] = {
    {"CrvToMod", "Tra_CrvToMod", {{{P, "", kHas, 173}, {K, "", "", -84}, {K, "", kSel}}},
     {{{K}, {K, "Check Trace Id2", kSel}, {S}}}, 4, 2, 3, 0, kPiece},
    {"CrvToCut", "Tra_CrvToCut", {{{P, "", kHas, 173}, {P, "", "", -84}, {P, "", k1Pt}}},
     {{{P}, {P, "Check Trace Id3", k1Pt}, {S}}}, 6, 2, 5, 0, kPiece},
    {"CrvToSym", "Tra_CrvToSym", {{{P, "", kHas, 173}, {P, "", "", -84}, {P, "", k1Pt}}},
     {{{P}, {P, "Check Trace Id3", k1Pt}, {S}}}, 6, 2, 5, 0, kPiece},
    {"CrvToFac", "Tra_CrvToFac", {{{P, "", kHas, 173}, {P, "", "", -84}, {P, "", k1Pt}, {K}, {P, "", "", 25}}},
     {{{P}, {P, "Check Trace Id4", k1Pt}, {K}, {P}}}, 8, 2, 7, 0, kPiece},
    {"SetLength", "Tra_SetLength", {{{P}, {P, "", k1Pt}, {V, "", "> 0"}}}, {}, 13, 13, 0, 0, kLeave, true},
    {"TraPart", "Tra_PartPcs", {{{K}, {K, "Check Trace Id1"}, {S, "", "PolyId > 0", -71}}}, {}, 9, 9, 0, 0, kPiece,
     true},
    {"TraPcsSym", "Tra_TraPcsSym", {{{kStepSymbol}}}, {}, 14, 2, 0, 0, kPiece, true},
    {"FrameTraPcsSym", "Tra_FrameTraPcsSym", {{{P}, {P, "", k1Pt, 71}}}, {}, 15, 2, 0, 0, kPiece, true},
    {"ModiTra", "Tra_ModifyTra", {{{kStepCurvePoint, "", kHas, -82}, {P, "", "", 124}}}, {}, 10, 2, 0, 1, kLeave},
    {"MirrTra", "Tra_MirrTra", {{{S, "", kHas, -81}}}, {}, 11, 2, 0, 0, kLeave},
    {"DelTra", "Tra_DelTra", {{{S, "", kHas}}}, {}, 12, 2, 0, 0, kLeave},
};

const TraceButton* FindTraceButton(std::string_view control) {
  for (const TraceButton& b : kButtons)
    if (b.control == control) return &b;
  return nullptr;
}

bool HasModes(const TraceButton& b) { return b.mapping[0].kind != 0; }

ui::Form* Loaded(Program& p, std::string_view name) {
  if (!p.os) return nullptr;
  ui::Form* f = ui::FindForm(p.os->windows, name);
  return f;
}

// Whether the trace buttons that need a curve find one: for the symbol
// commands a slot chosen is enough, as their curve is still to be taken.
bool CurveCurrent(const Program& p, const TraceButton& b) {
  if (b.command == "Tra_TraPcsSym" || b.command == "Tra_FrameTraPcsSym") return p.pieces.CurrentTraceSlot != 0;
  return p.pieces.TraceCurveHasPoints();
}

void StartTraceButton(Program& p, const TraceButton& b) {
  auto& c = p.command;
  auto& r = c.record;
  command::ClearCommand(p);
  const bool mapping = HasModes(b) && p.pieces.TraceCurveOption == 1;
  const bool curve = CurveCurrent(p, b);
  const auto& steps = mapping ? b.mapping : b.reference;
  r.CommandName = std::string(b.command);
  if (b.preselect != kLeave) r.PreselectKind = b.preselect;
  int16_t n = 0;
  while (n < command::kMaxSteps && steps[static_cast<size_t>(n)].kind != 0) ++n;
  r.StepCount = n;
  for (size_t i = 0; i < static_cast<size_t>(n); ++i) {
    const PaletteStep& s = steps[i];
    r.StepKinds[i] = s.kind;
    r.StepPickModes[i] = std::string(s.pickMode);
    r.StepChecks[i] = std::string(s.check);
    r.StepOps[i] = curve || b.opsAlways ? s.op : int16_t{0};
  }
  r.RepeatStep = b.repeat;
  int16_t set = mapping ? b.mappingPrompts : curve ? b.prompts : b.promptsNone;
  if (!mapping && !curve) {
    // Before a curve is chosen step 1 asks for one; the steps after it show
    // what they will ask once it is.
    words::LoadPieceFormWords(p, 1, b.prompts);
    const auto later = r.StepPrompts;
    words::LoadPieceFormWords(p, 1, set);
    for (size_t i = 1; i < static_cast<size_t>(n); ++i) r.StepPrompts[i] = later[i];
  } else {
    words::LoadPieceFormWords(p, 1, set);
  }
  if (curve && !c.HelpWindowVisible) {
    // The curve the command shows, ready before its first step.
    if (!mapping && (b.command == "Tra_CrvToMod" || b.command == "Tra_CrvToCut" || b.command == "Tra_CrvToSym" ||
                     b.command == "Tra_CrvToFac"))
      PrepareTraceCurve(p);
    if (b.command == "Tra_MirrTra") PreviewTraceCurve(p, 1);
  }
  command::StartCommand(p);
}

void ShowOption(Program& p) {
  ui::Form* f = Loaded(p, kTraceForm);
  if (!f) return;
  PiecesState& ps = p.pieces;
  ps.FormActivating = 1;
  if (ui::Control* c = f->Find(ps.TraceCurveOption == 1 ? "Map" : "Refer")) ui::SetValue(p.os->windows, *c, 1);
  ps.FormActivating = 0;
}

void OptionButton(Program& p, int16_t mode) {
  PiecesState& ps = p.pieces;
  if (ps.FormActivating != 0) return;
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, mode == 1 ? 5102 : 5101);
    ShowOption(p);
    return;
  }
  command::ClearCommand(p);
  ps.TraceCurveOption = mode;
  ShowOption(p);
}

// ---- The stored-curve window ----------------------------------------------------

platform::Canvas& Box(Program& p, int16_t slot) {
  auto& box = p.pieces.TracePreviewBoxes[static_cast<size_t>(slot - 1)];
  if (!box) box = std::make_unique<platform::Canvas>(kTraceBoxWidth, kTraceBoxHeight);
  return *box;
}

int32_t BoxColour(const Program& p, int16_t slot) {
  return p.pieces.CurrentTraceSlot == slot ? kChosenColour : kButtonFace;
}

void PaintBox(Program& p, int16_t slot, bool curve) {
  platform::Canvas& c = Box(p, slot);
  c.BackColor = BoxColour(p, slot);
  c.Cls();
  if (curve) {
    const drafting::OutlineBuffer& o = p.outline;
    const int16_t n = p.pieces.TraceSlotPointCount[static_cast<size_t>(slot - 1)];
    TracePreviewScale s;
    if (TracePreviewOf(p, n, s))
      for (int16_t i = 2; i <= n; ++i)
        if (o.Pen[i] != kTracePenUp) c.Line(s.U(o.X[i - 1]), s.V(o.Y[i - 1]), s.U(o.X[i]), s.V(o.Y[i]), kPreviewPen);
  }
  if (ui::Form* f = Loaded(p, kTraceWindow))
    if (ui::Control* box = f->Find("Poly", slot)) {
      box->raster = &c.View();
      box->backColor = BoxColour(p, slot);
    }
}

// Scroll: box i's top follows the bar, in pixels.
void PlaceBoxes(Program& p, ui::Form& f) {
  const ui::Control* bar = f.Find("VScroll1");
  const float value = bar ? static_cast<float>(bar->value) : 0;
  for (int16_t i = 1; i <= kTraceSlots; ++i)
    if (ui::Control* box = f.Find("Poly", i)) {
      const float top = static_cast<float>(((i - 1) / 6) * kTraceBoxHeight) - value;
      ui::Move(p.os->windows, *box, static_cast<float>((i - 1) % 6) * 1020, top * ui::kTwipsPerPixel, 1020, 780);
    }
}

void LayScrollBar(Program& p, ui::Form& f) {
  ui::Control* bar = f.Find("VScroll1");
  if (!bar) return;
  ui::Ui& u = p.os->windows;
  const float w = ui::ClientWidth(u, f), h = ui::ClientHeight(u, f);
  ui::Move(u, *bar, std::max(w, 50.0f) - 20 * ui::kTwipsPerPixel, 0, 20 * ui::kTwipsPerPixel, std::max(h, 50.0f));
}

void ResizeWindow(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  if (f.windowState == ui::WindowState::Minimized) return;
  // The frame's own pixels: the client height is 0 on a window shrunk below it.
  const ui::FrameMetrics m = u.backend.Frame(f);
  const auto frame = static_cast<float>(m.caption + 2 * m.border + m.menuBar);
  const float one = frame * ui::kTwipsPerPixel + kTraceRowHeight;
  float height = one;
  int32_t max = 5 * kTraceBoxHeight;
  if (f.height >= one + kTraceRowHeight / 2) {
    const int c = std::min(5, static_cast<int>(std::floor(std::round(f.height - one + kTraceRowHeight / 2) / kTraceRowHeight)));
    max = (5 - c) * kTraceBoxHeight;
    height = one + static_cast<float>(c) * kTraceRowHeight;
  }
  if (ui::Control* bar = f.Find("VScroll1")) {
    bar->max = max;
    if (bar->value > max) bar->value = max;
  }
  if (f.height != height || f.width != kTraceWindowWidth) ui::Move(u, f, f.left, f.top, kTraceWindowWidth, height);
  LayScrollBar(p, f);
  PlaceBoxes(p, f);
}

void LoadWindow(Program& p, ui::Form& f) {
  words::LoadPieceFormWords(p, 1, 20);
  if (ui::Control* bar = f.Find("VScroll1")) {
    bar->value = 0, bar->min = 0, bar->max = 5 * kTraceBoxHeight;
    bar->largeChange = bar->smallChange = kTraceBoxHeight;
  }
  LayScrollBar(p, f);
  PlaceBoxes(p, f);
  for (int16_t s = 1; s <= kTraceSlots; ++s) PaintBox(p, s, false);
  ReadWriteTraceSlot(p, 1, 0, 0);
  for (int16_t s = 1; s <= kTraceSlots; ++s)
    if (p.pieces.TraceSlotPointCount[static_cast<size_t>(s - 1)] != 0) ReadWriteTraceSlot(p, 1, s, 1);
  // The current curve is the one left in memory.
  const int16_t k = p.pieces.CurrentTraceSlot;
  if (k >= 1 && k <= kTraceSlots) ReadWriteTraceSlot(p, 1, k, 1);
}

void DesignWindow(Program& p, ui::Form& f) {
  f.caption = "Stored Curves";
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  f.width = kTraceWindowWidth, f.height = 1185;
  for (int16_t i = 1; i <= kTraceSlots; ++i) {
    ui::Control& box = f.Add(ui::Kind::PictureBox, "Poly", nullptr, i);
    box.left = static_cast<float>((i - 1) % 6) * 1020, box.top = static_cast<float>((i - 1) / 6) * 780;
    box.width = 1020, box.height = 780;
    box.scale.mode = ui::Scale::Pixels;
    box.backColor = kButtonFace;
    box.borderStyle = 1;
    ui::Control& label = f.Add(ui::Kind::Label, "L", &box, i);
    label.caption = std::to_string(i);
    label.left = 0, label.top = 0, label.width = 255, label.height = 195;
    box.on.Click = [&p, i](ui::Control&) { ChooseTraceSlot(p, i); };
    label.on.Click = [&p, i](ui::Control&) { ChooseTraceSlot(p, i); };
  }
  ui::Control& bar = f.Add(ui::Kind::VScrollBar, "VScroll1");
  bar.on.Change = bar.on.Scroll = [&p](ui::Control& c) { PlaceBoxes(p, *c.form); };
  f.on.Load = [&p](ui::Form& form) { LoadWindow(p, form); };
  f.on.Resize = [&p](ui::Form& form) { ResizeWindow(p, form); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    words::ShowPopupWindow(p, -kTraceWindowPopup);
    for (auto& box : p.pieces.TracePreviewBoxes) box.reset();
  };
}

// ---- The palette -----------------------------------------------------------------

struct Place {
  std::string_view name;
  ui::Kind kind;
  std::string_view caption;
  float top, height;
};

constexpr Place kPlaces[] = {
    {"SelPcs", ui::Kind::CommandButton, "Select Piece", 30, 315},
    {"Refer", ui::Kind::OptionButton, "Reference", 390, 285},
    {"Map", ui::Kind::OptionButton, "Mapping Onto", 690, 285},
    {"CrvToMod", ui::Kind::CommandButton, "Modi. with Crv ", 1020, 315},
    {"CrvToCut", ui::Kind::CommandButton, "Cut with Crv", 1350, 315},
    {"CrvToFac", ui::Kind::CommandButton, "Faced with Crv", 1680, 315},
    {"CrvToSym", ui::Kind::CommandButton, "Line as Symbol", 2010, 315},
    {"Frame2", ui::Kind::Frame, "Usual Curve", 2400, 3330},
};

constexpr Place kFramePlaces[] = {
    {"ViewTra", ui::Kind::CommandButton, "View Stored", 240, 315},
    {"SetLength", ui::Kind::CommandButton, "Set Length", 570, 315},
    {"TraCrv", ui::Kind::CommandButton, "Trace Curve", 900, 315},
    {"TraPart", ui::Kind::CommandButton, "Part of Piece", 1230, 315},
    {"TraPcsSym", ui::Kind::CommandButton, "Symbol as Curve", 1560, 315},
    {"FrameTraPcsSym", ui::Kind::CommandButton, "Frame Symbols", 1890, 315},
    {"ModiTra", ui::Kind::CommandButton, "Modify Stored", 2220, 315},
    {"MirrTra", ui::Kind::CommandButton, "Mirror Stored", 2550, 315},
    {"DelTra", ui::Kind::CommandButton, "Delete Stored", 2880, 315},
};

void DesignPalette(Program& p, ui::Form& f) {
  f.caption = "Trace";
  f.width = 1740, f.height = 5790;
  f.borderStyle = ui::BorderStyle::None;
  ui::Control* frame = nullptr;
  const auto add = [&](const Place& pl, ui::Control* in) {
    ui::Control& c = f.Add(pl.kind, std::string(pl.name), in);
    c.caption = std::string(pl.caption);
    c.left = in ? 60 : 0, c.top = pl.top, c.width = in ? 1620 : 1740, c.height = pl.height;
    if (pl.kind == ui::Kind::Frame) {
      c.backColor = 0xC0FFC0;  // pale green (&H00BBGGRR)
      frame = &c;
      return;
    }
    const std::string name(pl.name);
    c.on.Click = [&p, name](ui::Control&) { PressTraceFormControl(p, name); };
  };
  for (const Place& pl : kPlaces) add(pl, nullptr);
  for (const Place& pl : kFramePlaces) add(pl, frame);
  f.Add(ui::Kind::Label, "DigCom").visible = false;  // where the trace digitizer's port is read
  f.on.Load = [&p](ui::Form&) { words::LoadPieceFormWords(p, 1, 0); };
  f.on.Activate = [&p](ui::Form&) { ShowOption(p); };
}

}  // namespace

std::span<const TraceButton> TracePalette() { return kButtons; }

void RegisterTracePalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kTraceForm), [&p](ui::Form& f) { DesignPalette(p, f); });
  ui::Register(p.os->windows, std::string(kTraceWindow), [&p](ui::Form& f) { DesignWindow(p, f); });
}

void PressTraceFormControl(Program& p, std::string_view control) {
  if (control == "Refer" || control == "Map") {
    OptionButton(p, control == "Map" ? 1 : 0);
    return;
  }
  if (control == "SelPcs") {
    static constexpr drafting::PaletteButton kSelect{
        "SelPcs", "Select Piece", "Pcs_SelPcs", {{{E, "06 Sm Sgm"}}}, 0, words::LoadPieceFormWords, 1, 1};
    drafting::RunPaletteButton(p, kSelect);
    p.command.record.PreselectKind = 0;
    return;
  }
  if (control == "ViewTra") {
    if (p.command.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, 5103);
      return;
    }
    command::ClearCommand(p);
    ShowTraceWindow(p);
    return;
  }
  if (control == "TraCrv") {
    StartTrace(p);
    return;
  }
  if (const TraceButton* b = FindTraceButton(control)) StartTraceButton(p, *b);
}

void ShowTraceWindow(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  ui::Form& f = ui::Load(u, kTraceWindow);
  f.topmost = true;
  float left = 0, top = 0;
  if (ui::Form* main = ui::FindForm(u, geomutil::kMainWindow)) {
    left = main->left + p.shell.metrics.DrawAreaLeftOffset;
    top = main->top + p.shell.metrics.DrawAreaTopOffset;
  }
  ui::Move(u, f, left, top, kTraceWindowWidth, 1185);
  words::ShowPopupWindow(p, kTraceWindowPopup);
  ui::Show(u, f);
}

void DrawTraceSlotBox(Program& p, int16_t slot, int16_t draw) {
  if (slot < 1 || slot > kTraceSlots || !Loaded(p, kTraceWindow)) return;
  PaintBox(p, slot, draw != 0);
}

void ChooseTraceSlot(Program& p, int16_t k) {
  if (k < 1 || k > kTraceSlots) return;
  auto& c = p.command;
  auto& r = c.record;
  PiecesState& ps = p.pieces;
  const int16_t step = r.CurrentStep;
  const bool waiting = step >= 1 && step <= r.StepCount;
  const std::string& name = r.CommandName;
  // Undo what the waiting command shows of the curve chosen so far.
  if (const int16_t old = ps.CurrentTraceSlot; old >= 1 && old <= kTraceSlots) {
    const bool held = ps.TraceSlotPointCount[static_cast<size_t>(old - 1)] != 0;
    ps.CurrentTraceSlot = 0;
    PaintBox(p, old, held);
    if (held && waiting) {
      if (r.StepOps[0] == -81 && step == 1) {
        PreviewTraceCurve(p, 0);
      } else if (r.StepOps[0] == -82 && step > 1) {
        command::ClearCommand(p);
        DrawTraceCurve(p);
        store::RedrawBuffers(p);
      } else if (r.StepCount >= 3 && r.StepOps[2] == -83 && step >= 3) {
        if (p.redraw.PolylineBufferA.Count != 0) PreviewTraceCurve(p, 0);
        if (step >= 4) command::ClearCommand(p);
      } else if (r.StepCount >= 2 && r.StepOps[1] == -84 && step >= 2) {
        command::ClearCommand(p);
      }
    }
  }
  ps.CurrentTraceSlot = k;
  PaintBox(p, k, false);
  ReadWriteTraceSlot(p, 1, k, 1);
  if (!(r.CurrentStep >= 1 && r.CurrentStep <= r.StepCount)) return;  // the command ended above
  const int16_t now = r.CurrentStep;
  // The symbol commands and the part copy take the slot as their target.
  if (name == "Tra_PartPcs" && now == 3) words::LoadPieceFormWords(p, 1, 9), command::ShowStepPrompts(p);
  if (name == "Tra_FrameTraPcsSym" && now == 1) words::LoadPieceFormWords(p, 1, 15), command::ShowStepPrompts(p);
  if (name == "Tra_TraPcsSym" && now == 1) words::LoadPieceFormWords(p, 1, 14), command::ShowStepPrompts(p);
  if (ps.TraceSlotPointCount[static_cast<size_t>(k - 1)] == 0) return;
  const auto& in = c.input;
  const bool mapping = ps.TraceCurveOption == 1;
  const bool laying = name == "Tra_CrvToMod" || name == "Tra_CrvToCut" || name == "Tra_CrvToSym" || name == "Tra_CrvToFac";
  if (now == 3 && mapping && laying) {
    float x1 = in.StepX[0], y1 = in.StepY[0], x2 = in.StepX[1], y2 = in.StepY[1];
    if (name == "Tra_CrvToMod") {
      const auto& list = p.drawing.TempPoints;
      const int16_t a = in.StepElement[0], b = in.StepElement[1];
      if (a < 1 || a > list.Count || b < 1 || b > list.Count) return;
      x1 = list.X[a], y1 = list.Y[a], x2 = list.X[b], y2 = list.Y[b];
    }
    MapTraceCurve(p, x1, y1, x2, y2);
    r.StepOps[2] = -83;
    if (name == "Tra_CrvToFac") r.StepOps[3] = 25;
    words::LoadPieceFormWords(p, 1, name == "Tra_CrvToMod" ? 3 : name == "Tra_CrvToFac" ? 7 : 5);
    command::ShowStepPrompts(p);
    return;
  }
  if (now != 1) return;
  if (laying && !mapping) {
    PrepareTraceCurve(p);
    r.StepOps[0] = 173, r.StepOps[1] = -84;
    if (name == "Tra_CrvToFac") r.StepOps[4] = 25;
    words::LoadPieceFormWords(p, 1, name == "Tra_CrvToMod" ? 4 : name == "Tra_CrvToFac" ? 8 : 6);
  } else if (name == "Tra_ModifyTra") {
    store::RedrawBuffers(p);
    DrawTraceCurve(p);
    r.StepOps[0] = -82, r.StepOps[1] = 124;
    words::LoadPieceFormWords(p, 1, 10);
  } else if (name == "Tra_MirrTra") {
    PreviewTraceCurve(p, 1);
    r.StepOps[0] = -81;
    words::LoadPieceFormWords(p, 1, 11);
  } else if (name == "Tra_DelTra") {
    words::LoadPieceFormWords(p, 1, 12);
  } else {
    return;
  }
  command::ShowStepPrompts(p);
}

}  // namespace tamsu::pieces
