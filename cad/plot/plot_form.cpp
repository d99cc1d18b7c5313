// cad/plot: the plot window PlotFrm (plot_form.h).
#include "cad/plot/plot_form.h"

#include <array>
#include <utility>
#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/geomutil/text_util.h"
#include "cad/plot/dialects.h"
#include "cad/plot/plot_job.h"
#include "cad/plot/window_column.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::plot {

namespace {

namespace ui = platform::ui;

constexpr int16_t kTitlePlotFile = 12;  // the title of the plot file dialog
constexpr int16_t kPenDefaults[5] = {7, 5, 3, 4, 6};
constexpr int kPenListRows = 16;

// One button that starts a "Plt" command.
struct CommandButton {
  std::string_view control, command;
  int16_t steps;
  std::array<int16_t, 2> kinds, ops;
  std::array<std::string_view, 2> pickModes, checks;
  int16_t promptItem;  // 0: none
  int16_t repeatStep;
  bool typed;          // typed values: the command in progress is cleared, not cancelled
  bool needsPaper;     // refused with message 26 without a paper size
};

constexpr CommandButton kCommandButtons[] = {
    {"GetPaperLw", "Plt_GetPaperLw", 0, {}, {}, {}, {}, 0, 0, false, false},
    {"InputPaperLw", "Plt_InputPaperLw", 2, {2, 2}, {}, {}, {}, 1, 0, true, false},
    {"InputDrawLw", "Plt_InputDrawLw", 2, {2, 2}, {}, {}, {}, 2, 0, true, false},
    {"PaperRotateChk", "Plt_PaperRotateChk", 1, {2, 0}, {-93, 0}, {}, {"Integer 0~2", ""}, 21, 0, false, false},
    {"SetCutLT", "Plt_SetCutLT", 2, {2, 2}, {}, {}, {}, 13, 0, true, false},
    {"SetScaleFrame", "Plt_SetScaleFrame", 1, {1, 0}, {75, 0}, {}, {}, 4, 0, false, true},
    {"SetPlotFrame", "Plt_SetPlotFrame", 1, {1, 0}, {74, 0}, {}, {}, 4, 0, false, true},
    {"NestPcs", "Plt_NestPcs", 2, {6, 1}, {0, 177}, {"05 Sm Sgm", ""}, {"All Pattern", ""}, 22, 1, false, false},
    {"MovePcs", "Plt_MovePcs", 2, {6, 1}, {0, 178}, {"05 Sm Sgm", ""}, {"Nest Pattern", ""}, 22, 1, false, false},
    {"ClearNest", "Plt_ClearNest", 0, {}, {}, {}, {}, 0, 0, false, false},
};

// The pen block: label, list, caption, help code (0 none).
struct PenRow {
  std::string_view label, list, caption;
  int16_t help;
};
constexpr PenRow kPenRows[6] = {
    {"GeoRelPen", "SelGeoPen", "Geo/Ctx", 1610}, {"PatRelPen", "SelPatPen", "Pat", 1611},
    {"DimRelPen", "SelDimPen", "Dim/Sti", 1612}, {"TexRelPen", "SelTexPen", "Txt/Noc", 1613},
    {"HatRelPen", "SelHatPen", "Hat/Sym", 1614}, {"DrillRelPen", "SelDrillPen", "Drill", 0},
};

// Check boxes that store their value in a flag, with their help code.
struct FlagBox {
  std::string_view control, caption;
  int16_t PlotState::*flag;
  int16_t help;
};
constexpr FlagBox kFlagBoxes[] = {
    {"OnlySaveChk", "Only Save", &PlotState::PlotOnlySaveFlag, 1623},
    {"PlotLptUsb", "Dora Lpt/Usb", &PlotState::PlotRawSpoolFlag, 0},
    {"NCCutChk", "NC Cut/DIZ", &PlotState::PlotNcCutFlag, 0},
    {"Dw1Cut1Chk", "Draw 1 Cut 1", &PlotState::PlotDraw1Cut1Flag, 0},
};

ui::Form* Window(Program& p) { return p.os ? ui::FindForm(p.os->windows, kPlotWindow) : nullptr; }

bool HelpOpen(const Program& p) { return p.command.HelpWindowVisible; }

// With the help window open the control shows its help and does nothing else.
bool ShowsHelp(Program& p, int16_t help) {
  if (help == 0 || !HelpOpen(p)) return false;
  command::ShowMenuCodeHelp(p, help);
  return true;
}

// Normal layout: frame, rotation and nest; pen layout: the pen block.
void ShowPenBlock(ui::Form& f, bool pens) {
  for (const PenRow& r : kPenRows) {
    f.Get(r.label).visible = pens;
    f.Get(r.list).visible = pens;
  }
  f.Get("FinishSetRelPen").visible = pens;
  f.Get("PlotFrameChk").visible = !pens;
  f.Get("PaperRotateChk").visible = !pens;
  f.Get("Frame1").visible = !pens;
}

void SetPenMode(Program& p, int16_t fix, int16_t colour, int16_t relative) {
  PlotState& s = p.plot;
  s.PlotFixPenFlag = fix;
  s.PlotColourPenFlag = colour;
  s.PlotRelativePenFlag = relative;
  if (ui::Form* f = Window(p)) ShowPenBlock(*f, relative != 0);
}

void ShowPlotFileName(Program& p, ui::Form& f) { f.Get("PltFilLab").caption = geomutil::FileNameOfPath(p.plot.PlotFileName); }

void ChoosePlotFile(Program& p) {
  if (ShowsHelp(p, 1622)) return;
  ui::Form* f = Window(p);
  try {
    const std::string title = words::FileDialogTitle(p, kTitlePlotFile);
    words::ShowPopupWindow(p, words::kPopupHideAll);
    ChoosePlotFileName(p, title);
    words::ShowPopupWindow(p, words::kPopupShowAll);
    if (f) ShowPlotFileName(p, *f);
  } catch (const std::exception&) {
    // A failing dialog keeps the name; the pop-up windows come back below.
  }
  words::ShowPopupWindow(p, words::kPopupShowAll);
}

void PlotButton(Program& p, float scale, int16_t help) {
  command::CancelCommand(p);
  if (ShowsHelp(p, help)) return;
  PlotToDevice(p, scale);
}

void PlotMolds(Program& p) {
  command::CancelCommand(p);
  if (ShowsHelp(p, 1633)) return;
  const float gap = p.settings.UnitFactor == 10 ? 2.5f : 1.0f;
  p.plot.MoldLayoutOrigin = {gap, gap};
  p.plot.MoldPlotMode = 1;
  float scale = 1;
  PlotToDevice(p, scale);
  p.plot.MoldPlotMode = 0;
}

void ClickPaperRotate(Program& p, ui::Control& box) {
  command::CancelCommand(p);
  if (ShowsHelp(p, 1621)) return;
  if (box.value == 1) {
    PressPlotCommandButton(p, "PaperRotateChk");
    return;
  }
  p.plot.PaperRotation = 0;
  words::LoadFileFormWords(p, 6, 20);
}

// Form_Activate: the window shows the settings; setting a control runs its
// handler as a click would, so the stored pen mode lays the window out.
void ShowSettings(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  PlotState& s = p.plot;
  ui::SetValue(u, f.Get("PlotFrameChk"), s.PlotFrameFlag != 0);
  words::LoadFileFormWords(p, 6, 10);
  words::LoadFileFormWords(p, 6, 20);
  if (s.PlotFixPenFlag != 0) ui::SetValue(u, f.Get("FixPenOpt"), 1);
  else if (s.PlotColourPenFlag != 0) ui::SetValue(u, f.Get("ColorPenOpt"), 1);
  else if (s.PlotRelativePenFlag != 0) ui::SetValue(u, f.Get("RelPenOpt"), 1);
  for (int k = 0; k < 5; ++k) {
    int16_t& pen = s.PlotClassPens[static_cast<size_t>(k)];
    if (pen < 1 || pen > kPenListRows) pen = kPenDefaults[k];
  }
  for (int k = 0; k < 6; ++k) {
    ui::Control& list = f.Get(kPenRows[k].list);
    const int32_t pen = s.PlotClassPens[static_cast<size_t>(k)];
    const int32_t index = k < 5 ? pen - 1 : pen;
    // The lists come from the window's words; a list they did not fill
    // shows no entry rather than failing the window.
    if (index >= -1 && index < static_cast<int32_t>(list.items.size())) ui::SetListIndex(u, list, index);
  }
  ShowPlotFileName(p, f);
  for (const FlagBox& b : kFlagBoxes) ui::SetValue(u, f.Get(b.control), s.*b.flag != 0);
}

void DesignPlotWindow(Program& p, ui::Form& f) {
  f.caption = "Plotter";
  f.borderStyle = ui::BorderStyle::None;
  float top = 60;
  auto add = [&f, &top](ui::Kind kind, std::string_view name, std::string_view caption) -> ui::Control& {
    return AddColumnControl(f, top, kind, name, caption);
  };
  auto button = [&](std::string_view name, std::string_view caption) -> ui::Control& {
    return add(ui::Kind::CommandButton, name, caption);
  };
  auto command = [&p, &button](std::string_view name, std::string_view caption) {
    button(name, caption).on.Click = [&p, name](ui::Control&) { PressPlotCommandButton(p, name); };
  };

  command("GetPaperLw", "Get Paper Size");
  command("InputPaperLw", "Input Paper Size");
  command("InputDrawLw", "Input Draw Size");

  struct PenOption {
    std::string_view name, caption;
    int16_t fix, colour, relative, help;
  };
  constexpr PenOption kPenOptions[] = {{"FixPenOpt", "Fix Pen", 1, 0, 0, 1603},
                                       {"ColorPenOpt", "Color Pen", 0, 1, 0, 1604},
                                       {"RelPenOpt", "Relative Pen", 0, 0, 1, 1605}};
  for (const PenOption& o : kPenOptions) {
    ui::Control& c = add(ui::Kind::OptionButton, o.name, o.caption);
    c.on.Click = [&p, o](ui::Control& opt) {
      if (opt.value != 1) return;
      SetPenMode(p, o.fix, o.colour, o.relative);  // the mode changes also in help mode
      ShowsHelp(p, o.help);
    };
  }
  // A press on "Relative Pen" while it is the mode opens the pen block again.
  f.Get("RelPenOpt").on.MouseDown = [&p](ui::Control& c, ui::MouseEvent&) {
    if (c.value == 1 && p.plot.PlotRelativePenFlag != 0)
      if (ui::Form* w = Window(p)) ShowPenBlock(*w, true);
  };

  ui::Control& frameChk = add(ui::Kind::CheckBox, "PlotFrameChk", "Dora Frame");
  frameChk.on.Click = [&p](ui::Control& c) {
    if (ShowsHelp(p, 1620)) return;
    p.plot.PlotFrameFlag = static_cast<int16_t>(c.value);
  };
  add(ui::Kind::CheckBox, "PaperRotateChk", "Paper Rotate").on.Click = [&p](ui::Control& c) { ClickPaperRotate(p, c); };
  ui::Control& nest = add(ui::Kind::Frame, "Frame1", "Nest");
  nest.height = 4 * 330 + 300;
  top += nest.height - 300;
  {
    auto inNest = [&f, &nest](ui::Kind kind, std::string_view name, std::string_view caption, float row) -> ui::Control& {
      ui::Control& c = f.Add(kind, std::string(name), &nest);
      c.caption = std::string(caption);
      c.left = 60;
      c.top = 240 + row * 330;
      c.width = 1500;
      c.height = 300;
      return c;
    };
    inNest(ui::Kind::Label, "NestRotLab", "Angle", 0).width = 600;
    ui::Control& rot = inNest(ui::Kind::ComboBox, "NestRot", "", 0);
    rot.left = 720;
    rot.width = 840;
    rot.comboStyle = 2;
    const std::pair<std::string_view, std::string_view> kNestButtons[] = {
        {"NestPcs", "Select Pcs"}, {"MovePcs", "Move Pcs"}, {"ClearNest", "Clear"}};
    float row = 1;
    for (const auto& b : kNestButtons) {
      const std::string_view name = b.first;  // clang before 16 cannot capture a structured binding
      inNest(ui::Kind::CommandButton, name, b.second, row++).on.Click = [&p, name](ui::Control&) {
        PressPlotCommandButton(p, name);
      };
    }
  }

  button("PltFilName", "Dora File Name").on.Click = [&p](ui::Control&) { ChoosePlotFile(p); };
  add(ui::Kind::Label, "PltFilLab", "");
  for (const FlagBox& b : kFlagBoxes) {
    if (b.control == "Dw1Cut1Chk") continue;  // below the raw-spool and NC boxes, as designed
    add(ui::Kind::CheckBox, b.control, b.caption).on.Click = [&p, b](ui::Control& c) {
      if (ShowsHelp(p, b.help)) return;
      p.plot.*b.flag = static_cast<int16_t>(c.value);
    };
  }
  add(ui::Kind::CheckBox, "Dw1Cut1Chk", "Draw 1 Cut 1").on.Click = [&p](ui::Control& c) {
    p.plot.PlotDraw1Cut1Flag = static_cast<int16_t>(c.value);
  };
  command("SetCutLT", "Set Cut LT");
  button("PlotScreen", "Dora Screen").on.Click = [&p](ui::Control&) { PlotButton(p, 0, 1630); };
  command("SetScaleFrame", "Set Scale Frame");
  button("PlotScale", "Dora Scale").on.Click = [&p](ui::Control&) { PlotButton(p, p.settings.DrawingScale, 1631); };
  command("SetPlotFrame", "Set 1:1 Frame");
  button("Plot11", "Dora 1:1").on.Click = [&p](ui::Control&) { PlotButton(p, 1, 1632); };
  button("PlotMold", "Dora Mold").on.Click = [&p](ui::Control&) { PlotMolds(p); };

  // The pen block, over the frame block under the pen options, a list's
  // height and a gap a row.
  for (int k = 0; k < 6; ++k) {
    const PenRow& r = kPenRows[k];
    ui::Control& lab = f.Add(ui::Kind::Label, std::string(r.label));
    lab.caption = std::string(r.caption);
    lab.left = 60;
    lab.width = 720;
    lab.height = 255;
    lab.top = static_cast<float>(138 + 22 * k) * ui::kTwipsPerPixel;
    lab.visible = false;
    ui::Control& list = f.Add(ui::Kind::ComboBox, std::string(r.list));
    list.comboStyle = 2;
    list.left = 840;
    list.width = 840;
    list.top = static_cast<float>(134 + 22 * k) * ui::kTwipsPerPixel;
    list.visible = false;
    list.on.Click = [&p, k](ui::Control& c) {
      if (ShowsHelp(p, kPenRows[k].help)) return;
      if (c.listIndex < 0) return;
      p.plot.PlotClassPens[static_cast<size_t>(k)] = static_cast<int16_t>(k < 5 ? c.listIndex + 1 : c.listIndex);
    };
  }
  ui::Control& finish = f.Add(ui::Kind::CommandButton, "FinishSetRelPen");
  finish.caption = "Finish Set Rel.Pen";
  finish.left = 60;
  finish.width = 1620;
  finish.top = 268 * ui::kTwipsPerPixel;
  finish.height = 22 * ui::kTwipsPerPixel;
  finish.visible = false;
  finish.on.Click = [&p](ui::Control&) {
    if (ui::Form* w = Window(p)) ShowPenBlock(*w, false);
  };

  f.on.Load = [&p](ui::Form& w) {
    const auto& l = p.shell.layout;
    const int32_t colours[6] = {l.GeometryColour, l.PatternColour, l.DimensionColour, l.TextColour, l.HatchColour,
                                geomutil::PenColour(1, l.BackgroundColour)};
    for (int k = 0; k < 6; ++k) w.Get(kPenRows[k].label).backColor = colours[k];
    w.Get("HatRelPen").foreColor = 0xFFFFFF;
    PlotState& s = p.plot;
    if (s.PlotFixPenFlag == 0 && s.PlotColourPenFlag == 0 && s.PlotRelativePenFlag == 0) s.PlotFixPenFlag = 1;
    ui::Control& rot = w.Get("NestRot");
    ui::ClearList(rot);
    for (const char* a : {"0", "90", "180", "270"}) ui::AddItem(rot, a);
    ui::SetListIndex(p.os->windows, rot, 0);
  };
  f.on.Activate = [&p](ui::Form& w) { ShowSettings(p, w); };
  f.on.Unload = [&p](ui::Form&, int16_t&) { command::CancelCommand(p); };
}

}  // namespace

void PressPlotCommandButton(Program& p, std::string_view control) {
  const CommandButton* b = nullptr;
  for (const CommandButton& c : kCommandButtons)
    if (c.control == control) b = &c;
  if (!b) return;
  if (b->typed) command::ClearCommand(p);
  else command::CancelCommand(p);
  if (b->needsPaper) {
    if (p.command.BusyMode != command::kBusyNone) return;
    if (p.settings.PaperLength == 0 || p.settings.PaperWidth == 0) {
      ReportMissingPaperSize(p);
      return;
    }
  }
  auto& r = p.command.record;
  r.CommandName = std::string(b->command);
  r.StepCount = b->steps;
  r.RepeatStep = b->repeatStep;
  for (size_t k = 0; k < r.StepKinds.size(); ++k) {
    const bool used = k < static_cast<size_t>(b->steps);
    r.StepKinds[k] = used ? b->kinds[k] : int16_t{0};
    r.StepOps[k] = used ? b->ops[k] : int16_t{0};
    r.StepPickModes[k] = used ? std::string(b->pickModes[k]) : std::string();
    r.StepChecks[k] = used ? std::string(b->checks[k]) : std::string();
    r.StepPrompts[k].clear();
  }
  if (b->steps == 0) {
    // Carried out at once; in help mode only explained, and the query not
    // while another mode holds the program.
    if (HelpOpen(p)) {
      command::ShowCommandHelp(p);
      return;
    }
    if (control == "GetPaperLw" && p.command.BusyMode != command::kBusyNone) return;
    command::BeginCommand(p);
    command::ExecuteCommand(p);
    return;
  }
  if (b->promptItem != 0) words::LoadFileFormWords(p, 6, b->promptItem);
  command::StartCommand(p);
}

int NestRotationChosen(Program& p) {
  ui::Form* f = Window(p);
  if (!f) return -1;
  const ui::Control* rot = f->Find("NestRot");
  return rot ? rot->listIndex : -1;
}

void RegisterPlotWindow(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kPlotWindow), [&p](ui::Form& f) { DesignPlotWindow(p, f); });
}

}  // namespace tamsu::plot
