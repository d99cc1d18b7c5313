// cad/digitizer: the digitize palette GCopyFrm ("Copy Pcs", menu code 4100):
// "Begin Digitize" runs the digitizing loop; the other buttons start the
// commands of the digitized pieces, each with its steps for the palette's
// mode (modify the piece or its notches); its options are the digitizer's.
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/digitizer/digitizer.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kForm = "GCopyFrm";
constexpr int16_t kMsgScratchAll = 60, kMsgDirectModify = 49;

struct ButtonRow {
  std::string_view button, command;
  std::initializer_list<int16_t> pieceKinds, notchKinds;
  int16_t piecePrompt, notchPrompt;  // items of group 1; negative: group 3 of the piece words
  int16_t repeat, preselect;
};
constexpr ButtonRow kButtons[] = {
    {"SelPdg", "Pdg_SelPdg", {206}, {206}, 1, 1, 0, 0},
    {"PcsHori", "Pdg_PcsHori", {7, 7}, {9, 9}, 3, 10, 1, 7},
    {"PcsVert", "Pdg_PcsVert", {7, 7}, {9, 9}, 4, 11, 1, 7},
    {"LnHori", "Pdg_LnHori", {7, 7}, {9, 9}, 5, 12, 1, 7},
    {"LnVert", "Pdg_LnVert", {7, 7}, {9, 9}, 6, 13, 1, 7},
    {"MovePt", "Pdg_MovePt", {7, 1}, {9, 1}, 7, 14, 1, 7},
    {"AlterVtx", "Pdg_AlterVtx", {7}, {9}, 8, 15, 1, 7},
    {"MovePdg", "Pdg_MovePdg", {1, 1}, {9, 1, 1}, 9, 16, 1, 7},
    {"ParallelGrade", "Pdg_ParallelGrade", {7, 7, 7}, {7, 7, 7}, -12, -12, 0, 7},
    {"FixItv", "Pdg_FixItv", {7, 7, 2}, {7, 7, 2}, -17, -17, 0, 7},
    {"DelPdg", "Pdg_DelPdg1", {206}, {206}, 17, 17, 0, 0},
};

const ButtonRow* Row(std::string_view button) {
  for (const ButtonRow& r : kButtons)
    if (r.button == button) return &r;
  return nullptr;
}

// The checks and entry operations of a row's steps in the palette's mode.
void StepDetails(const ButtonRow& row, bool notch, command::CommandRecord& r) {
  const std::string_view c = row.command;
  if (c == "Pdg_PcsHori" || c == "Pdg_PcsVert" || c == "Pdg_LnHori" || c == "Pdg_LnVert") {
    if (!notch) r.StepChecks[1] = "Not Same Prev. Sel.";
  } else if (c == "Pdg_MovePt") {
    r.StepOps[1] = notch ? 151 : 141;
  } else if (c == "Pdg_AlterVtx") {
    if (!notch) r.StepChecks[0] = "> 1";
  } else if (c == "Pdg_MovePdg") {
    if (!notch) r.StepOps[1] = 171;
  } else if (c == "Pdg_ParallelGrade") {
    r.StepChecks[1] = "Not Same Prev. Sel.";
    r.StepChecks[2] = "Not Same Prev. 2 Sel.";
  } else if (c == "Pdg_FixItv") {
    r.StepChecks[1] = "Not Same Prev. Sel.";
    r.StepChecks[2] = "> 0";
  }
}

void Click(Program& p, std::string_view button) {
  command::ClearCommand(p);
  if (!FillDigitizePaletteCommand(p, button)) return;
  command::StartCommand(p);
}

void ScratchAll(Program& p) {
  command::ClearCommand(p);
  p.command.record.CommandName = "Pdg_ScrAllPdg";
  if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 4104);
  words::ShowMessage(p, kMsgScratchAll);
  if (p.messages.MessageAnswer != ui::kAnswerYes) return command::ClearCommand(p);
  p.command.record.StepCount = 0;
  command::BeginCommand(p);
  command::ExecuteCommand(p);
}

// The four options on their controls; their clicks change nothing meanwhile.
bool syncing = false;
void Activated(Program& p, ui::Form& f) {
  const DigitizerState& d = p.digitizer;
  syncing = true;
  ui::Ui& u = p.os->windows;
  ui::SetValue(u, f.Get(d.DirectModifyOption != 0 ? "ChnPcsData" : "TraProcess"), 1);
  ui::SetValue(u, f.Get(d.ModifyNotchMode != 0 ? "ModNoc" : "ModPdg"), 1);
  ui::SetValue(u, f.Get("SeeAllPdgChk"), d.SeeAllDigitizedPieces != 0 ? 1 : 0);
  ui::SetValue(u, f.Get("IncludePtChk"), d.IncludePointsOption != 0 ? 1 : 0);
  syncing = false;
}

void Unloaded(Program& p) {
  ui::Ui& u = p.os->windows;
  for (std::string_view other : {"GrdDataFrm", "ArrangeFrm"})
    if (const ui::Form* f = ui::FindForm(u, other); f && f->visible) return;
  command::ClearCommand(p);
  if (ui::Form* arr = ui::FindForm(u, "ArrDigi")) ui::Unload(u, *arr);
}

void Design(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  f.caption = "Copy Pcs";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.width = 1740;  // the command area's width
  f.height = 6600;
  float y = 60;
  auto place = [&](ui::Control& c, float h = 330) {
    ui::Move(u, c, 60, y, 1620, h);
    y += h + 30;
    return &c;
  };
  auto button = [&](std::string_view name, std::string_view caption) -> ui::Control& {
    ui::Control& b = f.Add(ui::Kind::CommandButton, std::string(name));
    b.caption = std::string(caption);
    place(b);
    return b;
  };
  button("BeginDigi", "Begin Digitize").on.Click = [&p](ui::Control&) {
    if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 4101);
    RunDigitizingLoop(p);
  };
  ui::Control& autoArrange = f.Add(ui::Kind::CheckBox, "AutoArrange");
  autoArrange.caption = "Auto Arrange";
  place(autoArrange, 285);
  autoArrange.on.Click = [&p](ui::Control& c) { p.digitizer.AutoArrange = static_cast<int16_t>(c.value); };
  button("SelPdg", "Select DigiPcs").on.Click = [&p](ui::Control&) { Click(p, "SelPdg"); };
  ui::Control& modify = f.Add(ui::Kind::Frame, "ModGCpy");
  modify.caption = "Modify";
  place(modify, 255);  // a heading: the frame's title needs its line
  struct Option { const char *name, *caption; };
  // Each pair of options in a frame of its own, which keeps one of them
  // set; one above the other in the palette's width.
  auto pair = [&](const char* frame, Option a, Option b) {
    ui::Control& box = f.Add(ui::Kind::Frame, frame);
    place(box, 600);
    float top = 0;
    for (Option o : {a, b}) {
      ui::Control& c = f.Add(ui::Kind::OptionButton, o.name, &box);
      c.caption = o.caption;
      ui::Move(u, c, 30, top, 1560, 285);
      top += 300;
    }
  };
  pair("Frame1", {"ChnPcsData", "Direct Modi."}, {"TraProcess", "After Grade"});
  // In help mode the pair has no help of its own: it changes nothing and
  // shows again what holds.
  f.Get("ChnPcsData").on.Click = [&p, &f](ui::Control&) {
    if (syncing) return;
    if (p.command.HelpWindowVisible) return Activated(p, f);
    p.digitizer.DirectModifyOption = 1;
    words::ShowMessage(p, kMsgDirectModify);
  };
  f.Get("TraProcess").on.Click = [&p, &f](ui::Control&) {
    if (syncing) return;
    if (p.command.HelpWindowVisible) return Activated(p, f);
    p.digitizer.DirectModifyOption = 0;
  };
  pair("Frame2", {"ModPdg", "Modi.Piece"}, {"ModNoc", "Modi.Noc"});
  f.Get("ModPdg").on.Click = [&p](ui::Control&) {
    if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 4102);
    if (syncing) return;
    command::ClearCommand(p);
    p.digitizer.ModifyNotchMode = 0;
  };
  f.Get("ModNoc").on.Click = [&p](ui::Control&) {
    if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 4103);
    if (syncing) return;
    command::ClearCommand(p);
    p.digitizer.ModifyNotchMode = 1;
  };
  for (auto [name, caption] : {std::pair{"PcsHori", "Pcs Horizontal"}, std::pair{"PcsVert", "Pcs Vertical"},
                               std::pair{"LnHori", "Line Horizontal"}, std::pair{"LnVert", "Line Vertical"},
                               std::pair{"MovePt", "Move Ctrl Pt"}, std::pair{"AlterVtx", "Alter Vertex Pt"}}) {
    const std::string b = name;
    button(name, caption).on.Click = [&p, b](ui::Control&) { Click(p, b); };
  }
  ui::Control& move = f.Add(ui::Kind::Frame, "MovGCpy");
  move.caption = "Move";
  place(move, 255);  // a heading, as Modify
  ui::Control& seeAll = f.Add(ui::Kind::CheckBox, "SeeAllPdgChk");
  seeAll.caption = "See All Pdg";
  place(seeAll, 285);
  seeAll.on.Click = [&p](ui::Control& c) {
    if (syncing) return;
    p.digitizer.SeeAllDigitizedPieces = p.digitizer.SelectPointAndPiece = static_cast<int16_t>(c.value);
    store::ClearDrawingArea(p);
    store::RedrawAll(p);
  };
  ui::Control& include = f.Add(ui::Kind::CheckBox, "IncludePtChk");
  include.caption = "Include Pt";
  place(include, 285);
  include.on.Click = [&p](ui::Control& c) {
    if (!syncing) p.digitizer.IncludePointsOption = static_cast<int16_t>(c.value);
  };
  for (auto [name, caption] : {std::pair{"MovePdg", "Move DigiPcs"}, std::pair{"ParallelGrade", "Parallel Grade"},
                               std::pair{"FixItv", "Fix Itv of 2Pts"}, std::pair{"DelPdg", "Delete DigiPcs"}}) {
    const std::string b = name;
    button(name, caption).on.Click = [&p, b](ui::Control&) { Click(p, b); };
  }
  button("ScrAllPdg", "Scratch All").on.Click = [&p](ui::Control&) { ScratchAll(p); };
  f.height = y + 420;
  f.on.Activate = [&p](ui::Form& g) { Activated(p, g); };
  f.on.Unload = [&p](ui::Form&, int16_t&) { Unloaded(p); };
}

}  // namespace

bool FillDigitizePaletteCommand(Program& p, std::string_view button) {
  const ButtonRow* row = Row(button);
  if (!row) return false;
  auto& r = p.command.record;
  const bool notch = p.digitizer.ModifyNotchMode != 0;
  const auto& kinds = notch ? row->notchKinds : row->pieceKinds;
  r.CommandName = std::string(row->command);
  r.StepCount = static_cast<int16_t>(kinds.size());
  size_t i = 0;
  for (int16_t k : kinds) r.StepKinds[i++] = k;
  StepDetails(*row, notch, r);
  const int16_t prompt = notch ? row->notchPrompt : row->piecePrompt;
  if (prompt > 0) words::LoadDigitizeFormWords(p, 1, prompt);
  else words::LoadPieceFormWords(p, 3, static_cast<int16_t>(-prompt));
  r.RepeatStep = row->repeat;
  r.PreselectKind = row->preselect;
  return true;
}

void RegisterDigitizePalette(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if (!u.designs.contains(kForm)) ui::Register(u, std::string(kForm), [&p](ui::Form& f) { Design(p, f); });
  RegisterArrangePalette(p);
}

}  // namespace tamsu::digitizer
