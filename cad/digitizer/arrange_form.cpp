// cad/digitizer: the arrange palette ArrangeFrm ("Arrange", menu code 4000):
// the options under which digitized pieces are graded and shown, the
// conversion of digitized pieces into pieces, the section count, the rule
// table and the tablet's command area.
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/drafting/executor_frame.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/rule_table.h"
#include "cad/grading/size_grid.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kForm = "ArrangeFrm";
constexpr int16_t kMsgConvertAllBack = 59;
constexpr int16_t kHelpSectionLabel = 4003, kHelpViewControls = 4004, kHelpCommandArea = 4005,
                  kHelpDisplayRelative = 4006, kHelpDisplayIncrement = 4007, kHelpInputRelative = 4008,
                  kHelpInputIncrement = 4009, kHelpConvertAll = 4010;
constexpr int16_t kStepDigitizedPiece = 206;

bool syncing = false;  // the palette shows its options; their clicks change nothing meanwhile

bool Help(Program& p, int16_t code) {
  if (!p.command.HelpWindowVisible) return false;
  command::ShowMenuCodeHelp(p, code);
  return true;
}

// A command of the palette: its steps, prompt item `item` of group 0, started.
void Start(Program& p, std::string_view name, std::initializer_list<int16_t> kinds, std::string_view check, int16_t item) {
  command::ClearCommand(p);
  auto& r = p.command.record;
  r.CommandName = std::string(name);
  r.StepCount = static_cast<int16_t>(kinds.size());
  size_t i = 0;
  for (int16_t k : kinds) r.StepKinds[i++] = k;
  r.StepChecks[0] = std::string(check);
  r.RepeatStep = 0;
  words::LoadDigitizeFormWords(p, 0, item);
  command::StartCommand(p);
}

void ConvertAllBack(Program& p) {
  command::ClearCommand(p);
  p.command.record.CommandName = "Pdg_AllAltPcs";
  if (Help(p, kHelpConvertAll)) return;
  words::ShowMessage(p, kMsgConvertAllBack);
  if (p.messages.MessageAnswer != ui::kAnswerYes) return command::ClearCommand(p);
  p.command.record.StepCount = 0;
  words::LoadDigitizeFormWords(p, 0, 4);
  command::BeginCommand(p);
  command::ExecuteCommand(p);
}

void ShowViewControls(Program& p, int16_t v) {
  p.drafting.ViewControlPoints = v;
  p.pieces.ViewPatternControls = v;
  for (std::string_view palette : {"CrvFrm", "PieceFrm"})
    if (ui::Form* f = ui::FindForm(p.os->windows, palette); f && f->visible)
      if (ui::Control* box = f->Find("ViewCtrl")) box->value = v;
}

void Activated(Program& p, ui::Form& f) {
  const DigitizerState& d = p.digitizer;
  ui::Ui& u = p.os->windows;
  syncing = true;
  auto& settings = p.settings;
  if (settings.CurveSectionCount <= 0) settings.CurveSectionCount = settings.DefaultSectionCount;
  f.Get("ScnLab").caption = std::to_string(settings.CurveSectionCount);
  ui::SetValue(u, f.Get("ViewCtrl"), p.drafting.ViewControlPoints != 0 ? 1 : 0);
  ui::SetValue(u, f.Get("DepSize"), d.DependSizeOption != 0 ? 1 : 0);
  ui::SetValue(u, f.Get(d.GradeRatioMode != 0 ? "GrdMthRatio" : "GrdMthSimilar"), 1);
  ui::SetValue(u, f.Get(d.GradeDisplayIncrement != 0 ? "GrdDspInc" : "GrdDspRel"), 1);
  ui::SetValue(u, f.Get(d.GradeInputIncrement != 0 ? "GrdInputInc" : "GrdInputRel"), 1);
  constexpr const char* kSources[] = {"GrdDepAuto", "GrdDepPdg", "GrdDepRule"};
  if (d.GradeSourceOption >= 0 && d.GradeSourceOption <= 2) ui::SetValue(u, f.Get(kSources[d.GradeSourceOption]), 1);
  syncing = false;
}

void Unloaded(Program& p) {
  ui::Ui& u = p.os->windows;
  for (std::string_view other : {"GCopyFrm", "GrdDataFrm"})
    if (const ui::Form* f = ui::FindForm(u, other); f && f->visible) return;
  command::ClearCommand(p);
  if (ui::Form* arr = ui::FindForm(u, "ArrDigi")) ui::Unload(u, *arr);
}

void Design(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  f.caption = "Arrange";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.width = 1740;  // the command area's width
  float y = 60;
  auto place = [&](ui::Control& c, float h = 330) {
    ui::Move(u, c, 60, y, 1620, h);
    y += h + 30;
  };
  auto add = [&](ui::Kind kind, const char* name, const char* caption, ui::Control* frame = nullptr) -> ui::Control& {
    ui::Control& c = frame ? f.Add(kind, name, frame) : f.Add(kind, name);
    c.caption = caption;
    return c;
  };
  // The section count: its label and the picture that starts its command.
  ui::Control& label = add(ui::Kind::Label, "ScnLab", "");
  ui::Move(u, label, 60, y, 1110, 330);
  ui::Control& section = add(ui::Kind::Image, "SectionNo", "");
  ui::Move(u, section, 1230, y, 330, 330);
  drafting::MakePictureButton(section);
  y += 360;
  label.on.Click = [&p](ui::Control&) {
    if (Help(p, kHelpSectionLabel)) return;
    Start(p, "Arr_SectionNo", {command::kStepValue}, "> 0", 1);
  };
  section.on.Click = [&p](ui::Control&) { Start(p, "Arr_SectionNo", {command::kStepValue}, "> 0", 1); };

  ui::Control& view = add(ui::Kind::CheckBox, "ViewCtrl", "View Ctrl Pt");
  place(view, 285);
  view.on.Click = [&p](ui::Control& c) {
    if (syncing) return;
    if (Help(p, kHelpViewControls)) return;
    ShowViewControls(p, c.value != 0 ? 1 : 0);
  };
  ui::Control& depend = add(ui::Kind::CheckBox, "DepSize", "Depend Size");
  place(depend, 285);
  depend.on.Click = [&p](ui::Control& c) { p.digitizer.DependSizeOption = static_cast<int16_t>(c.value); };

  // A frame of two or three options.
  auto options = [&](const char* frame, const char* caption, std::initializer_list<std::pair<const char*, const char*>> names) {
    ui::Control& box = add(ui::Kind::Frame, frame, caption);
    place(box, 330 * static_cast<float>(names.size()) + 240);
    float top = 240;
    for (auto [name, text] : names) {
      ui::Control& c = add(ui::Kind::OptionButton, name, text, &box);
      ui::Move(u, c, 120, top, 1380, 285);
      top += 330;
    }
  };
  options("Frame0", "Grade Method", {{"GrdMthSimilar", "Similar"}, {"GrdMthRatio", "X,Y Ratio"}});
  f.Get("GrdMthSimilar").on.Click = [&p](ui::Control& c) { if (c.value != 0) p.digitizer.GradeRatioMode = 0; };
  f.Get("GrdMthRatio").on.Click = [&p](ui::Control& c) { if (c.value != 0) p.digitizer.GradeRatioMode = 1; };
  options("Frame1", "Disp.Grd.Data", {{"GrdDspRel", "Relative"}, {"GrdDspInc", "Increment"}});
  for (const auto& row : {std::pair{"GrdDspRel", kHelpDisplayRelative}, std::pair{"GrdDspInc", kHelpDisplayIncrement}})
    f.Get(row.first).on.Click = [&p, help = row.second](ui::Control&) {
      if (syncing) return;
      command::ClearCommand(p);
      if (Help(p, help)) return;
      ui::Form* g = ui::FindForm(p.os->windows, kForm);
      p.digitizer.GradeDisplayIncrement = g && g->Get("GrdDspInc").value != 0 ? int16_t{-1} : int16_t{0};
      grading::DrawSizeGrid(p);
    };
  options("Frame2", "Input Grd.Data", {{"GrdInputRel", "Relative"}, {"GrdInputInc", "Increment"}});
  for (const auto& row : {std::pair{"GrdInputRel", kHelpInputRelative}, std::pair{"GrdInputInc", kHelpInputIncrement}})
    f.Get(row.first).on.Click = [&p, help = row.second](ui::Control&) {
      if (syncing) return;
      command::ClearCommand(p);
      if (Help(p, help)) return;
      ui::Form* g = ui::FindForm(p.os->windows, kForm);
      p.digitizer.GradeInputIncrement = g && g->Get("GrdInputInc").value != 0 ? int16_t{-1} : int16_t{0};
    };
  options("Frame3", "Grade Depent", {{"GrdDepAuto", "Auto"}, {"GrdDepPdg", "Nest Pdg"}, {"GrdDepRule", "Rule Table"}});
  int16_t source = 0;
  for (const char* name : {"GrdDepAuto", "GrdDepPdg", "GrdDepRule"}) {
    const int16_t v = source++;
    f.Get(name).on.Click = [&p, v](ui::Control& c) { if (c.value != 0) p.digitizer.GradeSourceOption = v; };
  }

  ui::Control& alter = add(ui::Kind::Frame, "Alter", "Pdg to Pcs");
  place(alter, 1020);
  ui::Control& one = add(ui::Kind::CommandButton, "PdgAltPcs", "Alter Select", &alter);
  ui::Move(u, one, 120, 240, 1380, 330);
  one.on.Click = [&p](ui::Control&) { Start(p, "Pdg_PdgAltPcs", {kStepDigitizedPiece}, "", 3); };
  ui::Control& all = add(ui::Kind::CommandButton, "PdgAllAltPcs", "Alter All", &alter);
  ui::Move(u, all, 120, 600, 1380, 330);
  all.on.Click = [&p](ui::Control&) { ConvertAllBack(p); };

  ui::Control& rules = add(ui::Kind::CommandButton, "LoadRuTb", "Load RuleTable");
  place(rules);
  rules.on.Click = [&p](ui::Control&) {
    if (p.command.HelpWindowVisible) {
      // Explained, not run: the run opens the file dialog.
      command::ClearCommand(p);
      auto& r = p.command.record;
      r.CommandName = "Arr_LoadRuTb";
      r.StepCount = 0;
      r.StepPrompts[0].clear();
      command::ShowCommandHelp(p);
      return;
    }
    OpenRuleTableFile(p);
  };
  ui::Control& area = add(ui::Kind::CommandButton, "DigiCmmdArea", "Set Cmmd Area");
  place(area);
  area.on.Click = [&p](ui::Control&) {
    if (Help(p, kHelpCommandArea)) return;
    SetCommandArea(p);
  };
  f.height = y + 420;
  f.on.Activate = [&p](ui::Form& g) { Activated(p, g); };
  f.on.Unload = [&p](ui::Form&, int16_t&) { Unloaded(p); };
}

}  // namespace

void RegisterArrangePalette(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if (!u.designs.contains(kForm)) ui::Register(u, std::string(kForm), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::digitizer
