// cad/seams: the seam palette (seam_form.h).
#include "cad/seams/seam_form.h"

#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/seams/palette_layout.h"
#include "cad/words/form_words.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::seams {

namespace {

namespace ui = platform::ui;
using drafting::ButtonForm;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, T = command::kStepString,
                  K = command::kStepControlPoint, E = command::kStepElementPair;
constexpr int16_t kPieceSelection = 6;
constexpr int16_t kSeamGroup = 8;
constexpr std::string_view kPiecePick = "06 Sm Sgm", kSel = "Not Same Prev. Sel.", kHem = "Integer 0~1";
constexpr int16_t kHelpSeamValue = 5801, kHelpEliminate = 5802;

constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                          int16_t preselect = kPieceSelection) {
  return {control, "", command, steps, repeat, words::LoadPieceFormWords, kSeamGroup, item, ButtonForm::Stepped, 0, 0,
          preselect};
}

// The inward line asks its question in words of its own.
void InwardSymbolPrompt(Program& p, int16_t, int16_t) {
  p.command.record.StepPrompts[0] = "Finish InwardSymbol, Are You Satisfied ? (Y/N)";
}

constexpr PaletteButton kButtons[] = {
    B("SelPcs", "Pcs_SelPcs", {{{E, kPiecePick}}}, 0, 1, 0),
    B("SeamVal", "Sem_SeamVal", {{{V}}}, 0, 2, 0),
    B("ChnVal", "Sem_ChnVal", {{{K}, {K}, {V, "", "", -71}}}, 1, 3),
    B("TaperVal", "Sem_TaperVal1", {{{K}, {K, "", kSel}, {V, "", "", -71}, {V}}}, 1, 4),
    B("CnrHem", "Sem_CnrHem", {{{K}, {V, "", kHem}, {V, "", kHem}}}, 1, 5),
    B("EdgeHem", "Sem_EdgeHem", {{{K}, {K, "", kSel}, {V, "", kHem, -71}}}, 1, 6),
    B("Ptotrude", "Sem_Ptotrude", {{{K}, {V, "", kHem}}}, 1, 7),
    B("Eliminate", "Sem_Eliminate", {{{V, "", "Integer 0~4"}}}, 0, 8, 0),
    B("FinishSeam", "Sem_FinishSeam", {{{T, "", "", -51}}}, 0, 9),
    B("SwapSeam", "Sem_SwapPatSeam1", {{{T, "", "", -52}}}, 0, 10),
    B("TrimCnr", "Sem_TrimCnr1", {{{K, "", "", -53}, {P, "", "Ino > 1", 163}}}, 1, 11),
    B("TrimAng", "Sem_AngTrimCnr1", {{{V, "NoDcAv"}, {K, "", "", -53}, {P, "", "Ino > 1", 164}}}, 1, 12),
    B("TrimLeng", "Sem_LengTrimCnr", {{{V, "", "> 0"}, {V, "", "> 0"}, {K, "", "", -53}, {T, "", "", 165}}}, 1, 13),
    B("TrimSide", "Sem_TrimSide", {{{K}}}, 1, 17),
    B("CutSide", "Sem_CutSide", {{{K}, {V}}}, 1, 18),
    B("TrimPleatCnr", "Sem_TrimPleatCnr", {{{K, "", "", -53}, {V}}}, 1, 14),
    B("SeamFacing", "Sem_SeamFacing", {{{K, "", "> 1", -53}, {K, "", "Not Same Prev. Sel. & > 1"}, {V}, {V}}}, 0, 4),
    B("SeamExpand", "Sem_SeamExpand", {{{T, "", "", -56}}}, 0, 9),
    {"InwardSymbol", "", "Sem_InwardSymbol", {{{T, "", "", -52}}}, 0, InwardSymbolPrompt, kSeamGroup, 0,
     ButtonForm::Stepped, 0, 0, kPieceSelection},
    B("CheckStiVal", "Sem_CheckStiVal", {{{E, kPiecePick}}}, 1, 16, 0),
    B("DelSeam", "Pcs_DelSeam", {{{E, kPiecePick}}}, 1, 15, 0),
};

ui::Form* Loaded(Program& p) { return p.os ? ui::FindForm(p.os->windows, kSeamForm) : nullptr; }

// While the palette puts its values on its labels their clicks do nothing.
struct Activating {
  Program& p;
  explicit Activating(Program& q) : p(q) { p.pieces.FormActivating = 1; }
  ~Activating() { p.pieces.FormActivating = 0; }
  Activating(const Activating&) = delete;
  Activating& operator=(const Activating&) = delete;
};

void LabelClick(Program& p, int16_t help) {
  if (p.pieces.FormActivating != 0 || !p.command.HelpWindowVisible) return;
  command::ShowMenuCodeHelp(p, help);
}

void Activate(Program& p) {
  Activating busy(p);
  words::ShowPiecePrompt(p, 0);
  ShowDefaultSeamWidth(p);
}

ui::Control& Put(ui::Form& f, ui::Kind kind, std::string_view name, std::string_view caption, Place at,
                 ui::Control* parent = nullptr) {
  return PutControl(f, kind, name, caption, at, parent);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Seam";
  f.borderStyle = ui::BorderStyle::None;
  f.width = 1740, f.height = 7980;
  const auto button = [&](std::string_view name, std::string_view caption, Place at, ui::Control* parent = nullptr) {
    ui::Control& c = Put(f, ui::Kind::CommandButton, name, caption, at, parent);
    const std::string control(name);
    c.on.Click = [&p, control](ui::Control&) { PressSeamButton(p, control); };
    return &c;
  };
  const auto picture = [&](std::string_view name, float left, float top, ui::Control* parent = nullptr) {
    drafting::MakePictureButton(*button(name, "", {left, top, 540, 540}, parent));
  };
  button("SelPcs", "Select Piece", {0, 30, 1740, 315});
  ui::Control& frame = Put(f, ui::Kind::Frame, "Frame2", "Seam Allow", {0, 420, 1740, 4080});
  frame.backColor = 0xC0FFC0;
  button("SeamVal", "Default Value", {60, 270, 1605, 315}, &frame);
  ui::Control& width = Put(f, ui::Kind::Label, "SeamValLab", "", {60, 600, 1605, 255}, &frame);
  width.backColor = 0xFFFFFF;
  width.alignment = 2;
  width.on.Click = [&p](ui::Control&) { LabelClick(p, kHelpSeamValue); };
  button("ChnVal", "Change Value", {60, 870, 1605, 315}, &frame);
  button("TaperVal", "Taper Value", {60, 1170, 1605, 315}, &frame);
  picture("CnrHem", 60, 1530, &frame);
  picture("EdgeHem", 600, 1530, &frame);
  picture("Ptotrude", 1140, 1530, &frame);
  button("Eliminate", "Eliminate", {60, 2130, 1605, 315}, &frame);
  ui::Control& level = Put(f, ui::Kind::Label, "EliminateLab", "", {60, 2430, 1605, 255}, &frame);
  level.backColor = 0xFFFFFF;
  level.alignment = 2;
  level.on.Click = [&p](ui::Control&) { LabelClick(p, kHelpEliminate); };
  button("FinishSeam", "Finish Seam", {60, 2760, 1605, 315}, &frame);
  button("SwapSeam", "Swap Pat,Seam", {60, 3120, 1605, 315}, &frame);
  picture("SeamExpand", 60, 3480, &frame);
  picture("InwardSymbol", 600, 3480, &frame);
  picture("TrimCnr", 30, 4590);
  picture("TrimAng", 600, 4590);
  picture("TrimLeng", 1170, 4590);
  picture("TrimSide", 30, 5160);
  picture("CutSide", 600, 5160);
  picture("TrimPleatCnr", 1170, 5160);
  PutRule(f, "Line1", {0, 5730, 1740, 15});
  picture("SeamFacing", 30, 5790);
  PutRule(f, "Line2", {0, 6360, 1740, 15});
  picture("CheckStiVal", 30, 6420);
  ui::Control& measured = Put(f, ui::Kind::Label, "StiValLab", "", {570, 6675, 1155, 255});
  measured.backColor = 0xFFFFFF;
  measured.alignment = 2;
  PutRule(f, "Line3", {0, 6990, 1740, 15});
  picture("DelSeam", 30, 7050);
  f.on.Activate = [&p](ui::Form&) { Activate(p); };
}

}  // namespace

std::span<const PaletteButton> SeamPalette() { return kButtons; }

void RegisterSeamPalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kSeamForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressSeamButton(Program& p, std::string_view control) {
  const PaletteButton* b = drafting::FindButton(kButtons, control);
  if (!b) return;
  drafting::RunPaletteButton(p, *b, drafting::StepCountOf(*b) > 0 && b->caption.empty() ? control : std::string_view{});
  if (control == "SelPcs") p.command.record.PreselectKind = 0;
}

void ShowDefaultSeamWidth(Program& p) {
  ui::Form* f = Loaded(p);
  if (!f) return;
  if (ui::Control* c = f->Find("SeamValLab"))
    c->caption = vb::NumberText(geomutil::ToDisplayUnits(p, p.seams.DefaultSeamWidth));
}

void ShowMeasuredSeamWidth(Program& p, float width) {
  ui::Form* f = Loaded(p);
  if (!f) return;
  if (ui::Control* c = f->Find("StiValLab")) c->caption = vb::NumberText(width);
}

}  // namespace tamsu::seams
