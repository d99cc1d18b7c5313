// cad/translate: the translation palette (translate_form.h).
#include "cad/translate/translate_form.h"

#include <array>
#include <string>

#include "cad/command/command.h"
#include "cad/program.h"
#include "cad/seams/palette_layout.h"
#include "cad/words/form_words.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace {

namespace ui = platform::ui;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, K = command::kStepControlPoint,
                  S = command::kStepPieceSelection, E = command::kStepElementPair, Poly = 8;
constexpr int16_t kPiece = 6;  // the pre-selection: a current piece
constexpr std::string_view k1Pt = "Not Same Prev. 1Pt", kSel = "Not Same Prev. Sel.", kNoDc = "NoDcAv",
                           kPositive = "> 0";

constexpr PaletteButton Piece(std::string_view control, std::string_view command,
                              std::array<PaletteStep, command::kMaxSteps> steps, int16_t item, int16_t repeat = 0,
                              int16_t preselect = kPiece, std::string_view caption = {}) {
  PaletteButton b{control, caption, command, steps, repeat, words::LoadPieceFormWords, 7, item};
  b.preselect = preselect;
  return b;
}
constexpr PaletteButton Workspace(std::string_view control, std::string_view command,
                                  std::array<PaletteStep, command::kMaxSteps> steps, int16_t item, int16_t repeat = 0) {
  PaletteButton b{control, {}, command, steps, repeat, words::LoadWorkspaceFormWords, 3, item};
  b.preselect = kPiece;
  return b;
}

constexpr PaletteButton kButtons[] = {
    Piece("SelPcs", "Pcs_SelPcs", {{{E, "06 Sm Sgm"}}}, 1, 0, 0, "Select Piece"),
    Piece("IdPt", "Tan_ChangeID", {{{K, "Vtx", "> 1"}}}, 2, 1),
    Workspace("Moves", "Tan_Move", {{{P}, {P, "", "", 171}}}, 2, 1),
    Workspace("Copy", "Tan_Copy", {{{P}, {P, "", "", 171}}}, 2, 1),
    Workspace("RotateMove", "Tan_RotateMove", {{{V, kNoDc}, {P}}}, 3),
    Workspace("Rotates", "Tan_Rotate", {{{V, kNoDc}, {P}}}, 3),
    Piece("RotateMoveAng", "Tan_RotateMoveAng", {{{P}, {P}, {P, "", "", 183}}}, 19, 1),
    Workspace("Increase", "Tan_Increase", {{{V}, {P}}}, 4),
    Workspace("Mirror", "Tan_Mirrors", {{{V, "Mirror Line", "Integer 0~2"}, {P}, {P}}}, 6),
    Workspace("Rel2pts", "Tan_Rel2pts", {{{P}, {P, "", k1Pt}, {P}, {P, "", k1Pt}}}, 10),
    Piece("Shrink", "Tan_Shrink", {{{V, "", "Integer 0~1"}, {V, kNoDc, kPositive}, {V, kNoDc, kPositive}}}, 8, 0, 0),
    Piece("ShowShrink", "Tan_ShowShrink", {{{V, "", "Integer 0~1"}, {V, kNoDc, kPositive}, {V, kNoDc, kPositive}}}, 8,
          0, 0),
    Piece("ShrinkPartX", "Tan_ShrinkPartX",
          {{{K, "Vtx"}, {V, kNoDc, kPositive}, {V, kNoDc, kPositive}, {V, kNoDc, kPositive}}}, 10),
    Piece("ShrinkPartY", "Tan_ShrinkPartY",
          {{{K, "Vtx"}, {V, kNoDc, kPositive}, {V, kNoDc, kPositive}, {V, kNoDc, kPositive}}}, 11),
    Piece("ShrinkX", "Tan_ShrinkX", {{{V, kNoDc}}}, 12),
    Piece("ShrinkY", "Tan_ShrinkY", {{{V, kNoDc}}}, 13),
    Piece("CopyPart", "Tan_CopyPart",
          {{{S, "06 Sm Sgm", "", -61}, {K}, {K, "", kSel}, {S, "06 Sm Sgm", "", -61}, {K}, {K, "", kSel}}}, 6, 0, 0),
    Piece("CopyMirrPart", "Tan_CopyMirrPart",
          {{{S, "06 Sm Sgm", "", -61}, {K}, {K, "", kSel}, {S, "06 Sm Sgm", "", -61}, {K}, {K, "", kSel}}}, 7, 0, 0),
    Piece("MirrorPartPcs", "Tan_MirrorPartPcs", {{{P}, {P, "", k1Pt, 21}, {K, "", "", 77}}}, 16),
    Piece("LinePcsVtx", "Tan_LinePcsVtx", {{{P}, {P, "", k1Pt, 21}}}, 17),
    Piece("ModifyMirrPcs", "Tan_ModifyMirrPcs",
          {{{K, "Vtx"}, {K, "Vtx", k1Pt, 66}, {K, "", "Not Same Prev. 2 Sel.", 79}, {Poly, "", "", -79}, {P, "", "", 145}}},
          18, 4),
    Piece("ResetFixPt", "Tan_ResetFixPt", {{{P}}}, 3, 1, kPiece, "Reset Fix Pt"),
};

struct Place {
  std::string_view name;
  ui::Kind kind;
  float left, top, width, height;
};

constexpr Place kPlaces[] = {
    {"SelPcs", ui::Kind::CommandButton, 0, 30, 1740, 315},
    {"IdPt", ui::Kind::CommandButton, 30, 390, 540, 540},
    {"Line1", ui::Kind::Label, 0, 960, 1740, 15},
    {"Moves", ui::Kind::CommandButton, 30, 1020, 540, 540},
    {"Copy", ui::Kind::CommandButton, 600, 1020, 540, 540},
    {"RotateMove", ui::Kind::CommandButton, 30, 1590, 540, 540},
    {"Rotates", ui::Kind::CommandButton, 600, 1590, 540, 540},
    {"RotateMoveAng", ui::Kind::CommandButton, 1170, 1590, 540, 540},
    {"Increase", ui::Kind::CommandButton, 30, 2160, 540, 540},
    {"Mirror", ui::Kind::CommandButton, 600, 2160, 540, 540},
    {"Rel2pts", ui::Kind::CommandButton, 1170, 2160, 540, 540},
    {"Line2", ui::Kind::Label, 0, 2730, 1740, 15},
    {"Shrink", ui::Kind::CommandButton, 30, 2790, 540, 540},
    {"ShowShrink", ui::Kind::CommandButton, 600, 2790, 540, 540},
    {"ShrinkPartX", ui::Kind::CommandButton, 30, 3360, 540, 540},
    {"ShrinkPartY", ui::Kind::CommandButton, 600, 3360, 540, 540},
    {"ShrinkX", ui::Kind::CommandButton, 30, 3930, 540, 540},
    {"ShrinkY", ui::Kind::CommandButton, 600, 3930, 540, 540},
    {"Line3", ui::Kind::Label, 0, 4500, 1740, 15},
    {"CopyPart", ui::Kind::CommandButton, 30, 4560, 540, 540},
    {"CopyMirrPart", ui::Kind::CommandButton, 600, 4560, 540, 540},
    {"Line4", ui::Kind::Label, 0, 5130, 1740, 15},
    {"MirrorPartPcs", ui::Kind::CommandButton, 30, 5190, 540, 540},
    {"LinePcsVtx", ui::Kind::CommandButton, 600, 5190, 540, 540},
    {"ModifyMirrPcs", ui::Kind::CommandButton, 1170, 5190, 540, 540},
    {"ResetFixPt", ui::Kind::CommandButton, 0, 5790, 1740, 315},
};

void Design(Program& p, ui::Form& f) {
  f.caption = "TransPcs";
  f.width = 1740, f.height = 6735;
  f.borderStyle = ui::BorderStyle::None;
  for (const Place& pl : kPlaces) {
    const seams::Place at{pl.left, pl.top, pl.width, pl.height};
    if (pl.kind == ui::Kind::Label) {  // the rules between the groups
      seams::PutRule(f, pl.name, at);
      continue;
    }
    ui::Control& c = seams::PutControl(f, pl.kind, pl.name, "", at);
    const PaletteButton* b = drafting::FindButton(kButtons, pl.name);
    if (b && b->caption.empty()) {
      drafting::MakePictureButton(c);
    } else if (b) {
      c.caption = std::string(b->caption);
    }
    const std::string name(pl.name);
    c.on.Click = [&p, name](ui::Control&) { PressTranslationControl(p, name); };
  }
  f.on.Load = [&p](ui::Form&) { words::LoadPieceFormWords(p, 7, 0); };
}

}  // namespace

std::span<const PaletteButton> TranslationPalette() { return kButtons; }

void RegisterTranslationPalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kTranslationForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressTranslationControl(Program& p, std::string_view control) {
  const PaletteButton* b = drafting::FindButton(kButtons, control);
  if (!b) return;
  drafting::RunPaletteButton(p, *b, b->caption.empty() ? control : std::string_view{});
  if (control == "SelPcs") p.command.record.PreselectKind = 0;
}

}  // namespace tamsu::translate
