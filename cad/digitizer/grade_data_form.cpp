// cad/digitizer: the grade-data palette GrdDataFrm ("GradeData", menu code
// 4200): the grading class, the input method and the element type of the
// grade points, and the buttons that start the grade-data commands and,
// for underwear grading, the commands that record and evaluate the
// underwear operations.
#include <initializer_list>
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/rule_table.h"
#include "cad/drafting/executor_frame.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kForm = "GrdDataFrm";
constexpr int16_t kHelpMethod = 4201, kHelpElementType = 4202;
constexpr int16_t kPieceStep = 206, kGradePointStep = 207;
constexpr float kPx = ui::kTwipsPerPixel;

struct StepSpec {
  int16_t kind;
  std::string_view pickMode = {}, check = {};
  int16_t op = 0;
};

// One button of the palette: the command it defines and starts.
struct ButtonSpec {
  std::string_view control, command;
  bool preselect;
  std::initializer_list<StepSpec> steps;
  std::initializer_list<int16_t> pointPrompts;  // steps given the element type's prompt
  int16_t wordsItem;                            // group 2 item; 0 none
  int16_t repeat;                               // -1: 2 with "One to More", else 1
  bool runAtOnce = false;                       // no steps: carried out at once
};

constexpr std::string_view kGet = "Get Grade Data", kPut = "Put Grade Data", kNotSame = "Not Same Prev. 1Pt";

const ButtonSpec kButtons[] = {
    {"SelPdg", "Pdg_SelPdg", false, {{kPieceStep}}, {}, 1, 0},
    {"GradePdg", "Gda_GradePdg", false, {}, {}, 2, 0, true},
    {"SetGrdDa", "Gda_SetGrdDa", true, {{kGradePointStep}}, {1}, 0, 0},
    {"ModGrdDa", "Gda_ModGrdDa", true, {{kGradePointStep}}, {1}, 0, 0},
    {"ReleaseGrd", "Gda_ReleaseGrd", true, {{kGradePointStep}}, {1}, 11, 1},
    {"FixGrd", "Gda_FixGrd", true, {{kGradePointStep, kPut}}, {1}, 6, 1},
    {"SameGrd", "Gda_SameGrd", true, {{kGradePointStep, kGet}, {kGradePointStep, kPut}}, {1, 2}, 7, -1},
    {"SameXGrd", "Gda_SameXGrd", true, {{kGradePointStep, kGet}, {kGradePointStep, kPut}}, {1, 2}, 12, -1},
    {"SameYGrd", "Gda_SameYGrd", true, {{kGradePointStep, kGet}, {kGradePointStep, kPut}}, {1, 2}, 13, -1},
    {"UDGrd", "Gda_UDGrd", true, {{kGradePointStep, kGet}, {kGradePointStep, kPut}}, {1, 2}, 8, -1},
    {"LRGrd", "Gda_LRGrd", true, {{kGradePointStep, kGet}, {kGradePointStep, kPut}}, {1, 2}, 9, -1},
    {"DiagonalGrd", "Gda_DiagonalGrd", true, {{kGradePointStep, kGet}, {kGradePointStep, kPut}}, {1, 2}, 10, -1},
    {"CalculFixPt", "Gda_CalculFixPt", true, {{kGradePointStep}}, {1}, 0, 1},
    // The underwear frame.
    {"UnwFixGrd", "Gda_UnwFixGrd", true, {{kGradePointStep}}, {1}, 6, 0},
    {"UnwSameGrd", "Gda_UnwSameGrd", true, {{kGradePointStep}, {kGradePointStep}}, {1, 2}, 7, 1},
    {"UnwGrdDa", "Gda_UnwGrdDa", false, {{kGradePointStep}, {command::kStepValue}, {command::kStepValue}}, {1}, 24, 1},
    {"UnwAlong2Pt", "Gda_UnwAlong2Pt", false,
     {{kGradePointStep}, {kGradePointStep}, {kGradePointStep, {}, kNotSame, 21}}, {1, 2, 3}, 20, 1},
    {"UnwAlong2PtDa", "Gda_UnwAlong2PtDa", false,
     {{kGradePointStep}, {kGradePointStep}, {kGradePointStep, {}, kNotSame, 21}, {command::kStepValue}}, {1, 2, 3}, 21, 1},
    {"UnwAlong2PtRot", "Gda_UnwAlong2PtRot", false,
     {{kGradePointStep}, {kGradePointStep}, {kGradePointStep, {}, kNotSame, 21}, {command::kStepValue}}, {1, 2, 3}, 22, 1},
    {"UnwAlong2PtDaRot", "Gda_UnwAlong2PtDaRot", false,
     {{kGradePointStep},
      {kGradePointStep},
      {kGradePointStep, {}, kNotSame, 21},
      {command::kStepValue},
      {command::kStepValue}},
     {1, 2, 3},
     23,
     1},
    {"UnwMeaLen", "Gda_UnwMeaLen", false, {{command::kStepString}, {kGradePointStep}, {kGradePointStep, {}, kNotSame}}, {2, 3}, 25, 1},
    {"UnwMeaItv", "Gda_UnwMeaItv", false, {{command::kStepString}, {kGradePointStep}, {kGradePointStep, {}, kNotSame}}, {2, 3}, 26, 1},
    {"UnwFixLen", "Gda_UnwFixLen", false, {{kGradePointStep}, {kGradePointStep, {}, kNotSame}, {command::kStepValue}}, {1, 2}, 27, 1},
    {"UnwFixItv", "Gda_UnwFixItv", false, {{kGradePointStep}, {kGradePointStep, {}, kNotSame}, {command::kStepValue}}, {1, 2}, 28, 1},
    {"UnwReset", "Gda_UnwReset", false, {}, {}, 0, 0, true},
    {"UnwFinish", "Gda_UnwFinish", false, {}, {}, 0, 0, true},
};

constexpr std::string_view kPictureButtons[] = {
    "GradePdg",  "SetGrdDa",      "ModGrdDa",         "ReleaseGrd",  "FixGrd",        "SameGrd",
    "SameXGrd",  "SameYGrd",      "UDGrd",            "LRGrd",       "DiagonalGrd",   "UnwFixGrd",
    "UnwSameGrd", "UnwGrdDa",     "UnwAlong2PtDa",    "UnwAlong2PtDaRot", "UnwAlong2Pt", "UnwAlong2PtRot",
    "UnwFixLen", "UnwFixItv",     "UnwMeaLen",        "UnwMeaItv",
};

bool IsPicture(std::string_view control) {
  for (std::string_view b : kPictureButtons)
    if (b == control) return true;
  return false;
}

const ButtonSpec* FindButton(std::string_view control) {
  for (const ButtonSpec& b : kButtons)
    if (b.control == control) return &b;
  return nullptr;
}

// The words item of a running command, to word its prompts again when the
// element type changes; 0 for a command whose steps follow the element type.
int16_t WordsItemOf(std::string_view command) {
  for (const ButtonSpec& b : kButtons)
    if (b.command == command && !b.runAtOnce && b.wordsItem >= 6) return b.wordsItem;
  return 0;
}

// Set while the palette's own code sets its controls: their clicks return.
bool syncing = false;

void SetGuarded(Program& p, ui::Control& c, int32_t value) {
  const bool before = syncing;
  syncing = true;
  ui::SetValue(p.os->windows, c, value);
  syncing = before;
}

ui::Form* Palette(Program& p) { return p.os ? ui::FindForm(p.os->windows, kForm) : nullptr; }

bool ContinuousCopy(Program& p) {
  ui::Form* f = Palette(p);
  const ui::Control* c = f ? f->Find("ContiCopy") : nullptr;
  return c && c->value != 0;
}

void Press(Program& p, std::string_view control) {
  command::ClearCommand(p);
  if (!FillGradeDataPaletteCommand(p, control)) return;
  const ButtonSpec& b = *FindButton(control);
  if (b.runAtOnce) {
    command::BeginCommand(p);
    command::ExecuteCommand(p);
    return;
  }
  if (b.command == "Gda_SetGrdDa") return BuildGradeEntrySteps(p, 0);  // starts it when there are two sizes
  command::StartCommand(p);
}

}  // namespace

bool FillGradeDataPaletteCommand(Program& p, std::string_view control) {
  const ButtonSpec* b = FindButton(control);
  if (!b) return false;
  auto& c = p.command;
  auto& r = c.record;
  if (b->preselect) r.PreselectKind = 7;
  r.CommandName = std::string(b->command);
  if (IsPicture(control)) c.CommandIconSet = 1;
  r.StepCount = static_cast<int16_t>(b->steps.size());
  size_t i = 0;
  for (const StepSpec& s : b->steps) {
    r.StepKinds[i] = s.kind;
    r.StepPickModes[i] = std::string(s.pickMode);
    r.StepChecks[i] = std::string(s.check);
    r.StepOps[i] = s.op;
    ++i;
  }
  for (int16_t step : b->pointPrompts) SetGradePointPrompt(p, step);
  if (b->wordsItem != 0) words::LoadDigitizeFormWords(p, 2, b->wordsItem);
  r.RepeatStep = b->repeat >= 0 ? b->repeat : ContinuousCopy(p) ? int16_t{2} : int16_t{1};
  return true;
}

void SetGradeDataPaletteCheck(Program& p, std::string_view box, int16_t value) {
  ui::Form* f = Palette(p);
  if (ui::Control* c = f ? f->Find(box) : nullptr) SetGuarded(p, *c, value);
}

void LayoutGradeDataPalette(Program& p) {
  ui::Form* f = Palette(p);
  if (!f) return;
  const bool underwear = p.digitizer.GradeClassMode == 1;
  ui::Control& method = f->Get("Frame1");
  ui::Control& type = f->Get("Frame2");
  ui::Control& unw = f->Get("Frame4");
  ui::Control& copy = f->Get("CpyGrd1");
  method.visible = !underwear;
  method.top = 66 * kPx;
  unw.visible = underwear;
  type.top = (underwear ? 66 : 198) * kPx;
  type.height = (underwear ? 75 : 113) * kPx;
  unw.top = type.top + type.height + 3 * kPx;
  ui::Control& seam = f->Get("GrdDa", 3);
  ui::Control& symbol = f->Get("GrdDa", 4);
  seam.visible = symbol.visible = !underwear;
  seam.top = 810;
  symbol.top = 1350;
  f->Get("GrdDa", 1).top = underwear ? 810.0f : 1080.0f;
  for (std::string_view b : {"SetGrdDa", "ModGrdDa", "ReleaseGrd"}) {
    ui::Control& c = f->Get(b);
    c.visible = !underwear;
    c.top = 316 * kPx;
  }
  copy.visible = !underwear;
  copy.top = 356 * kPx;
  ui::Control& fix = f->Get("CalculFixPt");
  fix.top = underwear ? unw.top + unw.height + 3 * kPx : copy.top + copy.height + 3 * kPx;
  f->height = fix.top + fix.height + 40 * kPx;
}

namespace {

void Activated(Program& p, ui::Form& f) {
  const DigitizerState& d = p.digitizer;
  const bool before = syncing;
  syncing = true;
  ui::Ui& u = p.os->windows;
  LayoutGradeDataPalette(p);
  if (ui::Control* c = f.Find("GrdMth", d.GradeMethod)) ui::SetValue(u, *c, 1);
  if (ui::Control* c = f.Find("GrdDa", d.GradePointLabelMode)) ui::SetValue(u, *c, 1);
  if (ui::Control* c = f.Find("GradeClass", d.GradeClassMode)) ui::SetValue(u, *c, 1);
  ui::SetValue(u, f.Get("SelPtPdgChk"), d.SelectPointAndPiece != 0 ? 1 : 0);
  ui::SetValue(u, f.Get("DelPatGrdDa"), d.DeleteOwnGradeRules != 0 ? 1 : 0);
  syncing = before;
}

void Unloaded(Program& p) {
  ui::Ui& u = p.os->windows;
  bool othersOpen = false;
  for (std::string_view other : {"ArrangeFrm", "GCopyFrm"})
    if (const ui::Form* f = ui::FindForm(u, other); f && f->visible) othersOpen = true;
  if (!othersOpen) {
    command::ClearCommand(p);
    if (ui::Form* arr = ui::FindForm(u, "ArrDigi")) ui::Unload(u, *arr);
  }
  ClearUnderwearProcessList(p);
}

void MethodClick(Program& p, int16_t index) {
  if (syncing) return;
  DigitizerState& d = p.digitizer;
  d.GradeMethod = index;
  if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, kHelpMethod);
  command::ClearCommand(p);
  if (index == 5 && d.RuleTableFileName.empty()) OpenRuleTableFile(p);
}

void ElementTypeClick(Program& p, int16_t index) {
  if (syncing) return;
  DigitizerState& d = p.digitizer;
  d.GradePointLabelMode = index;
  auto& r = p.command.record;
  if (!r.CommandName.empty() && r.StepCount > 0) {  // a command is running
    for (int16_t s = 1; s <= 3; ++s) SetGradePointPrompt(p, s);
    const int16_t item = WordsItemOf(r.CommandName);
    if (item != 0) words::LoadDigitizeFormWords(p, 2, item);
    else command::ClearCommand(p);
  }
  if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, kHelpElementType);
}

void RedrawDrawing(Program& p) {
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
}

void SelectPointOrPieceClick(Program& p, ui::Control& box) {
  if (syncing) return;
  DigitizerState& d = p.digitizer;
  if (box.value != 0) {
    d.OtherGradePiece = 0;
    SetGradeDataPaletteCheck(p, "AnotherPdg", 0);
  }
  d.SelectPointAndPiece = d.SeeAllDigitizedPieces = static_cast<int16_t>(box.value != 0 ? 1 : 0);
  RedrawDrawing(p);
}

void AnotherPieceClick(Program& p, ui::Control& box) {
  if (syncing) return;
  DigitizerState& d = p.digitizer;
  command::ClearCommand(p);
  if (d.SelectPointAndPiece != 0) {
    d.SelectPointAndPiece = d.SeeAllDigitizedPieces = 0;
    SetGradeDataPaletteCheck(p, "SelPtPdgChk", 0);
  }
  d.OtherGradePiece = 0;
  RedrawDrawing(p);
  if (box.value == 0) return;
  auto& r = p.command.record;
  command::ClearCommand(p);
  r.CommandName = "Gda_AnotherPdg";
  r.StepCount = 1;
  r.StepKinds[0] = kPieceStep;
  words::LoadDigitizeFormWords(p, 2, 5);
  r.RepeatStep = 0;
  command::StartCommand(p);
}

void Design(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  f.caption = "GradeData";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.width = 1740;  // the command area's width
  f.height = 9000;
  const auto add = [&](ui::Kind kind, std::string_view name, std::string_view caption, ui::Control* in, float left, float top,
                       float width, float height, int16_t index = -1) -> ui::Control& {
    ui::Control& c = f.Add(kind, std::string(name), in, index);
    c.caption = std::string(caption);
    ui::Move(u, c, left, top, width, height);
    return c;
  };
  const auto picture = [&](std::string_view name, ui::Control* in, float left, float top) -> ui::Control& {
    ui::Control& c = add(ui::Kind::CommandButton, name, "", in, left, top, 540, 540);
    drafting::MakePictureButton(c);
    const std::string control(name);
    c.on.Click = [&p, control](ui::Control&) { Press(p, control); };
    return c;
  };
  add(ui::Kind::CommandButton, "SelPdg", "Select DigiPcs", nullptr, 60, 60, 1620, 330).on.Click = [&p](ui::Control&) {
    Press(p, "SelPdg");
  };
  picture("GradePdg", nullptr, 1170, 420);
  const char* classes[] = {"General", "Underwear"};
  for (int16_t k = 0; k < 2; ++k) {
    ui::Control& c = add(ui::Kind::OptionButton, "GradeClass", classes[k], nullptr, 60, 420 + 270.0f * k, 1110, 270, k);
    c.on.Click = [&p, k](ui::Control&) {
      if (syncing) return;
      p.digitizer.GradeClassMode = k;
      LayoutGradeDataPalette(p);
    };
  }
  ui::Control& method = add(ui::Kind::Frame, "Frame1", "Input Method", nullptr, 60, 66 * kPx, 1620, 130 * kPx);
  const char* methods[] = {"X,Y", "Angle,Length", "Direction", "X,Y Rel. Ctrl", "Dire. Rel. Ctrl", "Rule Table"};
  for (int16_t k = 0; k < 6; ++k)
    add(ui::Kind::OptionButton, "GrdMth", methods[k], &method, 120, 240 + 270.0f * k, 1440, 270, k).on.Click =
        [&p, k](ui::Control&) { MethodClick(p, k); };
  ui::Control& type = add(ui::Kind::Frame, "Frame2", "Element Type", nullptr, 60, 198 * kPx, 1620, 113 * kPx);
  const struct {
    const char* caption;
    float top;
  } types[] = {{"Control Pt", 540}, {"Notch", 1080}, {"Reference Pt", 270}, {"Seam", 810}, {"Symbox", 1350}};
  for (int16_t k = 0; k < 5; ++k)
    add(ui::Kind::OptionButton, "GrdDa", types[k].caption, &type, 120, types[k].top, 1440, 270, k).on.Click =
        [&p, k](ui::Control&) { ElementTypeClick(p, k); };
  picture("SetGrdDa", nullptr, 60, 316 * kPx);
  picture("ModGrdDa", nullptr, 630, 316 * kPx);
  picture("ReleaseGrd", nullptr, 1200, 316 * kPx);

  ui::Control& copy = add(ui::Kind::Frame, "CpyGrd1", "Copy Data", nullptr, 0, 356 * kPx, 1740, 2850);
  add(ui::Kind::CheckBox, "AnotherPdg", "Another Pdg", &copy, 120, 240, 1440, 270).on.Click = [&p](ui::Control& c) {
    AnotherPieceClick(p, c);
  };
  add(ui::Kind::CheckBox, "SelPtPdgChk", "Sel. Pt / Pdg", &copy, 120, 525, 1440, 270).on.Click = [&p](ui::Control& c) {
    SelectPointOrPieceClick(p, c);
  };
  add(ui::Kind::CheckBox, "ContiCopy", "One to More", &copy, 120, 810, 1440, 270).on.Click = [&p](ui::Control&) {
    if (!syncing) command::ClearCommand(p);
  };
  int i = 0;
  for (std::string_view b : {"FixGrd", "SameGrd", "SameXGrd", "SameYGrd", "UDGrd", "LRGrd", "DiagonalGrd"}) {
    picture(b, &copy, 60 + 555.0f * static_cast<float>(i % 3), 1140 + 570.0f * static_cast<float>(i / 3));
    ++i;
  }

  ui::Control& unw = add(ui::Kind::Frame, "Frame4", "Underwear Grading", nullptr, 0, 0, 1740, 3720);
  add(ui::Kind::CheckBox, "DelPatGrdDa", "Delete Pdg Grade Data", &unw, 120, 240, 1440, 270).on.Click =
      [&p](ui::Control& c) {
        if (!syncing) p.digitizer.DeleteOwnGradeRules = static_cast<int16_t>(c.value != 0 ? 1 : 0);
      };
  i = 0;
  for (std::string_view b : {"UnwFixGrd", "UnwSameGrd", "UnwGrdDa", "UnwAlong2PtDa", "UnwAlong2PtDaRot", "UnwAlong2Pt",
                             "UnwAlong2PtRot", "UnwFixLen", "UnwFixItv", "UnwMeaLen", "UnwMeaItv"}) {
    picture(b, &unw, 60 + 555.0f * static_cast<float>(i % 3), 570 + 570.0f * static_cast<float>(i / 3));
    ++i;
  }
  add(ui::Kind::CommandButton, "UnwReset", "Reset", &unw, 60, 2910, 1500, 330).on.Click = [&p](ui::Control&) {
    Press(p, "UnwReset");
  };
  add(ui::Kind::CommandButton, "UnwFinish", "Finish Setting", &unw, 60, 3270, 1500, 330).on.Click =
      [&p](ui::Control&) { Press(p, "UnwFinish"); };
  unw.visible = false;

  add(ui::Kind::CommandButton, "CalculFixPt", "Calcul.Fix Pt", nullptr, 60, 0, 1620, 330).on.Click = [&p](ui::Control&) {
    Press(p, "CalculFixPt");
  };
  f.on.Load = [&p](ui::Form&) { grading::BuildUsedSizeList(p); };
  f.on.Activate = [&p](ui::Form& g) { Activated(p, g); };
  f.on.Unload = [&p](ui::Form&, int16_t&) { Unloaded(p); };
}

}  // namespace

void RegisterGradeDataPalette(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if (!u.designs.contains(kForm)) ui::Register(u, std::string(kForm), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::digitizer
