// marker/shell: toolbars, status bar and keyboard box (toolbars.h).
#include "marker/shell/toolbars.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <vector>
#include <string>

#include "common/vb_number.h"
#include "marker/command/engine.h"
#include "marker/command/typed_values.h"
#include "marker/command/view_command.h"
#include "marker/files/garments.h"
#include "marker/files/marker_file.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/panels.h"
#include "marker/shell/screen_layout.h"
#include "marker/shell/stock_panel.h"
#include "marker/view/marker_info.h"
#include "marker/view/marker_window.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::shell {

namespace ui = platform::ui;

namespace {

ui::Control* MainControl(Program& p, std::string_view name) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  return f ? f->Find(name) : nullptr;
}

void SetPanel(Program& p, std::string_view bar, int16_t panel, std::string text) {
  if (ui::Control* c = MainControl(p, bar); c && static_cast<int16_t>(c->panels.size()) >= panel)
    c->Panel(panel).text = std::move(text);
}

std::string Number(float v) { return vb::CStr(v); }

// The value as shown, decimal whatever the eighths flag says.
std::string Decimal(Program& p, float v) {
  int16_t& off = p.view.MkEighthsDisplayOff;
  const int16_t was = off;
  off = 1;
  const std::string s = Number(view::MkRoundForDisplay(p, v));
  off = was;
  return s;
}

// Whole yards and the inches left of a length in inches.
void Yards(float inches, int32_t& yards, float& rest) {
  yards = static_cast<int32_t>(std::lround(inches)) / 36;
  if (inches - 36.0f * static_cast<float>(yards) < 0) --yards;
  rest = inches - 36.0f * static_cast<float>(yards);
}


constexpr std::string_view kPictureFolder = "C:\\ProTamsu\\DazEdev\\Picture\\";
using S = ui::ToolButton::Style;

// One button of a bar: its number, style and whether it carries a picture
// (the picture of its own number in the bar's list).
struct ButtonDesign {
  int16_t button;
  S style;
  bool picture;
};

void DesignBar(ui::Control& bar, std::string_view list, int16_t count, std::initializer_list<ButtonDesign> design) {
  bar.buttons.resize(static_cast<size_t>(count));
  for (ui::ToolButton& b : bar.buttons) b.style = S::Separator;
  bar.imageList.clear();
  for (const ButtonDesign& d : design) {
    ui::ToolButton& b = bar.Button(d.button);
    b.style = d.style;
    if (!d.picture) continue;
    char number[12];
    std::snprintf(number, sizeof number, "%02d", d.button);
    bar.imageList.push_back(std::string(kPictureFolder) + std::string(list) + number + ".png");
    b.image = static_cast<int16_t>(bar.imageList.size());
  }
}

// The measure panel's snap options follow the snap buttons.
void MeasureSnapOption(Program& p, const char* name) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "MeasureFrm") : nullptr;
  if (!f) return;
  for (const char* o : {"SnapFreeOpt", "SnapVtxOpt", "SnapAllVtxOpt"})
    if (ui::Control* c = f->Find(o)) c->value = name && std::string_view(o) == name ? 1 : 0;
}

// Buttons 2 to 4 and 1: the snap of the step picks.
void SetSnap(Program& p, ui::Control& bar, int16_t mode) {
  command::MarkerStepTable& s = p.steps;
  const bool vertexHeld = s.StepVertices[0] != 0 && (s.MarkerSnapMode == 1 || s.MarkerSnapMode == 2) && s.CarryState == 1;
  if (mode == 9 || mode == 0) s.CarryShiftPending = vertexHeld ? int16_t{2} : int16_t{0};
  if (mode == 9 && p.lattice.XPitch == 0 && p.lattice.YPitch == 0) mode = 0;  // no lattice: the free snap
  s.MarkerSnapMode = mode;
  p.shell.settings.MeasureSnapMode = mode;
  const int16_t pressed = mode == 9 ? 1 : mode == 0 ? 2 : static_cast<int16_t>(mode + 2);
  for (int16_t b = 1; b <= 4 && b <= static_cast<int16_t>(bar.buttons.size()); ++b) bar.Button(b).value = b == pressed;
  MeasureSnapOption(p, mode == 9 ? nullptr : mode == 0 ? "SnapFreeOpt" : mode == 1 ? "SnapVtxOpt" : "SnapAllVtxOpt");
}

// Buttons 24 and 25: the information mode shows UseMess wide with InfoMess,
// the tool mode the rotate/mirror buttons and the palette.
void SetBarMode(Program& p, ui::Control& bar, bool information) {
  ui::Form* f = bar.form;
  for (int16_t b = 27; b <= 48 && b <= static_cast<int16_t>(bar.buttons.size()); ++b) bar.Button(b).visible = !information;
  if (ui::Control* use = f->Find("UseMess")) {
    for (int16_t k : {1, 2, 4})
      if (k <= static_cast<int16_t>(use->panels.size())) use->Panel(k).visible = information;
  }
  if (ui::Control* info = f->Find("InfoMess")) info->visible = information;
  if (!information)
    if (ui::Control* rt = f->Find("RtMr")) rt->visible = rt->enabled = true;
  LayoutParaToolbarFields(p);
}

void PageFabric(Program& p, bool forward) {
  ui::Form* f = ui::FindForm(p.os->windows, "Marker");
  if (!f) return;
  ui::Control& fabric = f->Get("FabricPict");
  ui::Control& bar = f->Get("FabricHScroll");
  const float step = fabric.width / 5;
  float left = forward ? fabric.left - step : fabric.left + step;
  left = std::min(left, 0.0f);
  left = std::max(left, -static_cast<float>(bar.max) * ui::kTwipsPerPixel);
  ui::SetValue(p.os->windows, bar, static_cast<int32_t>(std::lround(-left / ui::kTwipsPerPixel)));
}

// A tool image pressed sits one pixel lower than raised.
void PressImage(Program& p, int16_t image, bool pressed) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  ui::Control* img = f ? f->Find("ImageRotMir", image) : nullptr;
  int16_t& down = p.shell.ImageDown[static_cast<size_t>(image)];
  if (!img || (down != 0) == pressed) return;
  img->top += (pressed ? 1.0f : -1.0f) * ui::kTwipsPerPixel;
  down = pressed ? 1 : 0;
}

void PressButton(Program& p, int16_t button) {
  ui::Control* para = MainControl(p, "ParaToolbar");
  if (!para || static_cast<int16_t>(para->buttons.size()) < button) return;
  para->Button(button).value = 1;
  // The others of its group come up.
  static constexpr int16_t kGroups[][3] = {{38, 39, 40}, {42, 43, 0}, {45, 46, 0}};
  for (const auto& g : kGroups)
    if (g[0] == button || g[1] == button || g[2] == button)
      for (int16_t b : g)
        if (b != 0 && b != button && static_cast<int16_t>(para->buttons.size()) >= b) para->Button(b).value = 0;
}

// Mirror state m: its image (7 for 0, 8 for 2, 9 for 1) and option button
// (38, 39, 40) pressed, the others raised.
void ShowMirror(Program& p, int16_t m) {
  const int16_t image = m == 2 ? 8 : m == 1 ? 9 : 7;
  for (int16_t i : {7, 8, 9}) PressImage(p, i, i == image);
  PressButton(p, static_cast<int16_t>(image + 31));
}

// FreeDrop and SlideMode: images 10/11 and 12/13, buttons 42/43 and 45/46.
void ShowDropOptions(Program& p) {
  ShellState& s = p.shell;
  if (s.FreeDrop != s.ShownFreeDrop) {
    s.ShownFreeDrop = s.FreeDrop;
    PressImage(p, 10, s.FreeDrop == 0);
    PressImage(p, 11, s.FreeDrop != 0);
    PressButton(p, s.FreeDrop != 0 ? 43 : 42);
  }
  if (s.SlideMode != s.ShownSlideMode) {
    s.ShownSlideMode = s.SlideMode;
    PressImage(p, 12, s.SlideMode == 0);
    PressImage(p, 13, s.SlideMode != 0);
    PressButton(p, s.SlideMode != 0 ? 46 : 45);
  }
}
}  // namespace

void RefreshMarkerToolbars(Program& p) {
  files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  if (k < 1 || k > m.MarkerPieceCount) {
    SetPanel(p, "UseMess", 3, "");
    SetPanel(p, "UseMess", 4, "");
    // The mirror state the option buttons show, the images untouched.
    if (ui::Control* para = MainControl(p, "ParaToolbar"); para && para->buttons.size() >= 40)
      p.shell.ShownMirror = para->Button(39).value != 0 ? int16_t{2} : para->Button(40).value != 0 ? int16_t{1} : int16_t{0};
    ShowDropOptions(p);
    return;
  }
  files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
  if (mp.PieceAngle > 360) mp.PieceAngle -= 360;
  float a = mp.PieceAngle;
  if (a <= -360) a += 360;
  if (a >= 360) a -= 360;
  SetPanel(p, "UseMess", 3, Number(a).substr(0, 6));
  SetPanel(p, "UseMess", 4, mp.MirrorFlags == 1 ? "--" : mp.MirrorFlags == 2 ? "|" : "0");
  if (mp.MirrorFlags != p.shell.ShownMirror) {
    p.shell.ShownMirror = mp.MirrorFlags;
    ShowMirror(p, mp.MirrorFlags);
  }
  ShowDropOptions(p);
}

std::string LengthStatusText(Program& p) {
  const float factor = p.shell.settings.MarkerUnitFactor;
  const float L = p.fabric.UsedLength;
  const int16_t mode = p.shell.LengthDisplayMode;
  auto R = [&p](float v) { return Number(view::MkRoundForDisplay(p, v)); };
  std::string text;
  if (factor == 25.4f) {
    p.shell.StatusUnitText = "in";
    int32_t y = 0;
    float q = 0;
    Yards(L, y, q);
    if (mode == 1) text = Decimal(p, L / 36) + "ya";
    else if (mode == 2) text = std::to_string(y) + "ya" + R(q) + "in";
    else text = R(L) + "in";
  } else if (factor == 10.0f) {
    p.shell.StatusUnitText = "cm";
    text = R(L) + "cm";
    const float c = L / 2.54f;
    int32_t y = 0;
    float q = 0;
    Yards(c, y, q);
    if (mode == 1) text += ";" + Decimal(p, c / 36) + "ya";
    else if (mode == 2) text += ";" + std::to_string(y) + "ya" + R(q) + "in";
  } else {
    p.shell.StatusUnitText = p.shell.settings.MarkerUnitLabel;
    text = R(L) + p.shell.settings.MarkerUnitLabel;
  }
  if (p.fabric.CurrentBed != 0) text = std::to_string(p.fabric.CurrentBed) + "B:" + text;
  return text;
}

void FormatLengthStatus(Program& p) { SetPanel(p, "UseMess", 1, LengthStatusText(p)); }

void ShowMarkerLengthStatus(Program& p) {
  FormatLengthStatus(p);
  SetPanel(p, "UseMess", 2, Number(static_cast<float>(std::round(p.fabric.Efficiency * 100) / 100)) + " %");
}

void EnterArrow(Program& p) {
  const int16_t state = p.steps.MarkerViewState;
  if (state == 1 || state == 7) {
    command::MarkerViewCommand(p, -1);
    return;
  }
  if (state != 0) return;
  if (command::StepWaitsForTyping(p)) {
    command::MkAcceptKbdValue(p);
    return;
  }
  const command::MarkerStepTable& s = p.steps;
  if (s.StepCount >= 1 && s.CurrentStep >= 1 && s.CurrentStep <= s.StepCount) return;  // a pick step waits
  std::string text = command::KbdText(p);
  if (text.empty()) return;
  int16_t ok = 0;
  float value = 0;
  command::MkEvaluateExpression(p, text, ok, value);
  if (ok == 1) command::SetKbdText(p, Number(value));
}

void EnterLabel(Program& p, const std::string& text) {
  const int16_t state = p.steps.MarkerViewState;
  if (state == 1 || state == 7) {
    command::SetKbdText(p, text);
    command::MarkerViewCommand(p, -1);
    return;
  }
  if (state != 0 || !command::StepWaitsForTyping(p)) return;
  command::SetKbdText(p, text);
  command::MkAcceptKbdValue(p);
}

namespace {

// One row of ParaToolbar, and the gap between its last button and the fields.
constexpr float kParaRow = 28 * ui::kTwipsPerPixel;
constexpr float kFieldGap = 4 * ui::kTwipsPerPixel;

// Where the last button shown of the bar ends.
float ButtonsEnd(const ui::Control& bar) {
  float end = 0;
  for (int16_t b = 1; b <= static_cast<int16_t>(bar.buttons.size()); ++b) {
    float left = 0, width = 0;
    ui::ButtonSpan(bar, b, left, width);
    if (width > 0 && bar.buttons[static_cast<size_t>(b - 1)].style != ui::ToolButton::Separator) end = left + width;
  }
  return end;
}

// The widths the fields want in the mode shown: UseMess, then InfoMess (0
// while hidden).
void WantedFieldWidths(ui::Form& f, float& use, float& info) {
  use = info = 0;
  ui::Control* i = f.Find("InfoMess");
  const bool information = i && i->visible;
  if (ui::Control* u = f.Find("UseMess"))
    use = information ? 4275.0f : !u->panels.empty() && u->Panel(1).visible ? 5100.0f : 1080.0f;
  if (information) info = i->width;
}

}  // namespace

bool ParaFieldsTakeSecondRow(Program& p, float barWidth) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  ui::Control* bar = f ? f->Find("ParaToolbar") : nullptr;
  if (!bar) return false;
  float use = 0, info = 0;
  WantedFieldWidths(*f, use, info);
  // UseMess may narrow to half of its width after the buttons, no further.
  return ButtonsEnd(*bar) + kFieldGap + use / 2 + info > barWidth;
}

void LayoutParaToolbarFields(Program& p) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  ui::Control* bar = f ? f->Find("ParaToolbar") : nullptr;
  if (!bar) return;
  // The fields follow the last button shown: UseMess first, as it holds the
  // length, then InfoMess. Where the buttons leave them no room the bar
  // takes a second row, and they stand at its right end, so that neither a
  // button nor a field is ever out of sight.
  const bool second = ParaFieldsTakeSecondRow(p, bar->width);
  if (second != (bar->height > kParaRow * 1.5f)) {
    bar->height = second ? 2 * kParaRow : kParaRow;
    LayoutMarkerToolbars(p);  // the bars and the views below follow the height
  }
  float use = 0, infoWidth = 0;
  WantedFieldWidths(*f, use, infoWidth);
  ui::Control* info = f->Find("InfoMess");
  const bool information = info && info->visible;
  float x = ButtonsEnd(*bar) + kFieldGap, top = 0;
  if (second) {
    use = std::min(use, std::max(bar->width - infoWidth, use / 2));
    x = std::max(0.0f, bar->width - use - infoWidth);
    top = kParaRow;
  } else {
    use = std::clamp(bar->width - infoWidth - x, use / 2, use);
  }
  if (ui::Control* u = f->Find("UseMess")) {
    ui::Move(p.os->windows, *u, x, top + std::fmod(u->top, kParaRow), use, u->height);
    x += use;
  }
  if (information) ui::Move(p.os->windows, *info, x, top + std::fmod(info->top, kParaRow), info->width, info->height);
}

void AddMarkerToolbarButtons(Program& p, ui::Form& f) {
  placement::Status().ShowLength = ShowMarkerLengthStatus;
  placement::Status().StockChanged = [](Program& p) {
    int16_t all = 0;
    DrawStockPieces(p, all);
    UpdateStockCountLabels(p);
  };
  ui::Control& cmmd = f.Get("CmmdToolbar");
  DesignBar(cmmd, "MkCmmdList", 30,
            {{1, S::Plain, true},  {3, S::Group, true},  {4, S::Plain, true},  {6, S::Group, true},
             {7, S::Plain, true},  {8, S::Plain, true},  {9, S::Plain, true},  {11, S::Group, true},
             {12, S::Group, true}, {14, S::Group, true}, {15, S::Group, true}, {16, S::Group, true},
             {17, S::Group, true}, {18, S::Group, true}, {19, S::Group, true}, {20, S::Group, true},
             {21, S::Group, true}, {23, S::Plain, true}, {25, S::Plain, true}, {26, S::Plain, true},
             {27, S::Plain, true}, {28, S::Plain, true}, {30, S::Plain, true}});
  cmmd.on.ButtonClick = [&p](ui::Control&, int16_t b) { CmmdToolbarClick(p, b); };
  ui::Control& para = f.Get("ParaToolbar");
  DesignBar(para, "MkParaList", 48,
            {{1, S::Group, true},  {2, S::Group, true},  {3, S::Group, true},  {4, S::Group, true},
             {6, S::Plain, true},  {7, S::Plain, true},  {8, S::Plain, true},  {9, S::Plain, true},
             {10, S::Plain, true}, {11, S::Plain, true}, {12, S::Plain, true}, {13, S::Plain, true},
             {15, S::Plain, true}, {16, S::Plain, true}, {17, S::Plain, true}, {18, S::Plain, true},
             {19, S::Plain, true}, {20, S::Plain, true}, {22, S::Check, true}, {24, S::Group, true},
             {25, S::Group, true}, {27, S::Plain, true}, {28, S::Plain, true}, {29, S::Plain, true},
             {30, S::Plain, true}, {31, S::Plain, true}, {32, S::Plain, true}, {33, S::Plain, true},
             {34, S::Plain, false}, {35, S::Plain, false}, {36, S::Plain, false}, {38, S::Group, true},
             {39, S::Group, true}, {40, S::Group, true}, {42, S::Group, true}, {43, S::Group, true},
             {45, S::Group, true}, {46, S::Group, true}, {48, S::Plain, true}});
  for (int16_t b : {2, 24, 38, 42, 45}) para.Button(b).value = 1;
  para.on.ButtonClick = [&p](ui::Control&, int16_t b) { ParaToolbarClick(p, b); };
  ui::Control& pss = f.Get("PssToolbar");
  DesignBar(pss, "MkPssList", 43,
            {{1, S::DropDown, true}, {37, S::Plain, true}, {38, S::Plain, true}, {39, S::Plain, true},
             {40, S::Plain, true},   {41, S::Plain, true}, {42, S::Plain, true}, {43, S::Plain, true}});
  pss.on.ButtonClick = [&p](ui::Control&, int16_t b) { PssToolbarClick(p, b); };

  // The scroll bars move their pictures; the overview's also moves the frame.
  ui::Control& vs = f.Get("FabricVScroll");
  vs.on.Change = vs.on.Scroll = [&p](ui::Control& bar) {
    if (ui::Control* fabric = bar.form->Find("FabricPict"))
      ui::Move(p.os->windows, *fabric, fabric->left,
               (p.shell.layout.FabricTop - static_cast<float>(bar.value)) * ui::kTwipsPerPixel, fabric->width,
               fabric->height);
  };
  ui::Control& hs = f.Get("FabricHScroll");
  hs.on.Scroll = hs.on.Change;
  f.Get("oViewScroll").on.Scroll = [&p](ui::Control& bar) {
    if (ui::Control* over = bar.form->Find("oView"))
      ui::Move(p.os->windows, *over, -static_cast<float>(bar.value) * ui::kTwipsPerPixel, over->top, over->width,
               over->height);
  };
  ui::Control& arr = f.Get("ArrScroll");
  arr.on.Change = arr.on.Scroll = [&p](ui::Control& bar) {
    if (ui::Control* pcs = bar.form->Find("ArrPcs"))
      ui::Move(p.os->windows, *pcs, -static_cast<float>(bar.value) * ui::kTwipsPerPixel, pcs->top, pcs->width,
               pcs->height);
  };
}

void CmmdToolbarClick(Program& p, int16_t button) {
  if (p.output.ViewNcOption != 0 && button != 21) return;  // the cut path view takes only the measure panel
  struct Panel {
    int16_t button, code;
  };
  static constexpr Panel kPanels[] = {{1, kSettingsDialog}, {3, 1400}, {6, 1500}, {11, 1600}, {12, 1700},
                                      {14, 2000}, {15, 2100}, {16, 2300}, {17, 2400}, {18, 2500},
                                      {19, 2600}, {20, 2700}, {21, 2800}};
  for (const Panel& panel : kPanels)
    if (panel.button == button) {
      command::CancelMarkerCommand(p);
      int16_t code = panel.code;
      ShowSidePanel(p, code);
      return;
    }
  switch (button) {
    case 4: {
      command::CancelMarkerCommand(p);
      int16_t code = 1400;
      ShowSidePanel(p, code);
      files::LoadGarmentsIntoMarker(p);
      return;
    }
    case 7: command::CancelMarkerCommand(p); files::OpenMarkerFile(p); return;
    case 8: command::CancelMarkerCommand(p); files::SaveMarkerFile(p); return;
    case 9: files::SaveTempMarker(p); return;
    case 23:
      command::EndMarkerCommand(p);
      words::MarkerMessage(p, words::kMkMsgRelay);
      if (p.words.messages.MarkerMessageAnswer == ui::kAnswerYes) ReleaseAllPieces(p);
      return;
    case 25: UndoPlacementStep(p); return;
    case 26: RedoPlacementStep(p); return;
    case 27: command::EndMarkerCommand(p); return;
    case 30: command::CancelMarkerCommand(p); files::RestoreTempMarker(p); return;
    default: return;
  }
}

void ParaToolbarClick(Program& p, int16_t button) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  if (!f) return;
  ui::Control& bar = f->Get("ParaToolbar");
  command::MarkerStepTable& s = p.steps;
  if (button > 26 && s.StepFeedbackShown != 0) command::DrawMarkerStepFeedback(p, s.FeedbackX, s.FeedbackY);
  switch (button) {
    case 1: SetSnap(p, bar, 9); return;
    case 2: SetSnap(p, bar, 0); return;
    case 3: SetSnap(p, bar, 1); return;
    case 4: SetSnap(p, bar, 2); return;
    case 6: command::MarkerViewCommand(p, 1); return;
    case 7: command::MarkerViewCommand(p, 2); return;
    case 8: command::MarkerViewCommand(p, 3); return;
    case 9: command::MarkerViewCommand(p, 4); return;
    case 10: command::MarkerViewCommand(p, 9); return;
    case 11: command::MarkerViewCommand(p, 10); return;
    case 12:
      p.view.MarkerOutputMode = 1;
      view::FitMarkerView(p);
      return;
    case 13:
      if (p.view.MarkerOutputMode != 0) {
        p.view.MarkerOutputMode = 0;
        view::SetupMarkerViews(p);
      } else {
        command::MarkerViewCommand(p, 0);
      }
      return;
    case 15: ui::SetValue(p.os->windows, f->Get("FabricHScroll"), 0); return;
    case 16: command::MarkerViewCommand(p, 6); return;
    case 17: command::MarkerViewCommand(p, 7); return;
    case 18: PageFabric(p, false); return;
    case 19: PageFabric(p, true); return;
    case 20:
      view::ClearMarkerViews(p);
      view::RedrawMarker(p);
      return;
    case 22:
      if (bar.Button(22).value != 0) {
        if (!ShowToolWindow(p, "InfoFrm", 20)) {
          bar.Button(22).value = 0;
        } else {
          int16_t summary = 0;
          view::FillMarkerInfo(p, summary);
        }
      } else if (ui::Form* info = ui::FindForm(p.os->windows, "InfoFrm")) {
        ui::Unload(p.os->windows, *info);
      }
      return;
    case 24: SetBarMode(p, bar, true); return;
    case 25: SetBarMode(p, bar, false); return;
    default: {
      // Buttons 27 to 48: the rotate/mirror tool's actions.
      static constexpr struct {
        int16_t button, code;
      } kActions[] = {{27, 1}, {28, 2}, {29, 3}, {30, 4}, {31, 5}, {32, 6}, {33, 7}, {38, 10}, {39, 11},
                      {40, 12}, {42, 15}, {43, 16}, {45, 17}, {46, 18}, {48, 20}};
      for (const auto& a : kActions)
        if (a.button == button && bar.Button(button).image != 0) {
          int16_t code = a.code;
          ActRtMr(p, code);
        }
      return;
    }
  }
}

void PssToolbarClick(Program& p, int16_t button) {
  static constexpr const char* kLabels[] = {"Y", "N", "0", "1", "2", "3"};
  if (button == 37) EnterArrow(p);
  else if (button >= 38 && button <= 43) EnterLabel(p, kLabels[button - 38]);
}

}  // namespace marker::shell
