// cad/pieces: the cut and facing palettes (cut_form.h).
#include "cad/pieces/cut_form.h"

#include <array>
#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/pieces/piece_cut.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::pieces {

namespace {

namespace ui = platform::ui;
using drafting::ButtonForm;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, S = command::kStepString,
                  E = command::kStepElementPair, K = command::kStepControlPoint;
constexpr int16_t kStepNotch = command::kStepNotchVertex, kStepSymbol = command::kStepSymbolVertex;
constexpr int16_t kPiece = 6;  // the pre-selection: a current piece
constexpr int16_t kWordMirrorAngleLabel = 1380;  // "Deg =", before the mirror angle
constexpr std::string_view k1Pt = "Not Same Prev. 1Pt", kSel = "Not Same Prev. Sel.", kIno = "Ino > 1",
                           kLevel = "Integer 0~4", kNoDc = "NoDcAv";

constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t group, int16_t item,
                          int16_t preselect = kPiece, std::string_view caption = {}) {
  PaletteButton b{control, caption, command, steps, 0, words::LoadPieceFormWords, group, item};
  b.preselect = preselect;
  return b;
}

constexpr PaletteButton kCutButtons[] = {
    B("SelPcs", "Pcs_SelPcs", {{{E, "06 Sm Sgm"}}}, 4, 1, 0, "Select Piece"),
    B("PallLnDist", "Cut_PallLnDist", {{{P}, {P, "", k1Pt, 66}, {P}, {V, "", kIno}, {S, "", "", -21}}}, 4, 2),
    B("PallLnSnap", "Cut_PallLnSnap", {{{P}, {P, "", k1Pt, 66}, {P, "", kIno, 161}, {S, "", "", -21}}}, 4, 3),
    B("AngLnSnap", "Cut_AngLnSnap", {{{V, kNoDc}, {P, "", kIno, 162}, {S, "", "", -21}}}, 4, 4),
    B("Eliminate", "Cut_Eliminate", {{{V, "", kLevel}}}, 4, 5, 0, "Eliminate"),
    B("ParallelCrv", "Cut_ParallelCrv", {{{K}, {K, "", kSel}, {V}, {S, "", "", -22}}}, 4, 6),
    B("IncParallelCrv", "Cut_IncParallelCrv", {{{K}, {K, "", kSel}, {V}, {V}, {S, "", "", -23}}}, 4, 7),
    B("NotchCurve", "Cut_NotchCurve", {{{kStepNotch}, {S, "", "", -24}}}, 4, 11),
    B("SymbolCurve", "Cut_SymbolCurve", {{{kStepSymbol}, {S, "", "", -24}}}, 4, 12),
    B("KeepSeamChk", "Cut_KeepSeam", {{{V, "", "", -94}}}, 4, 19, 0, "Keep Seam"),
    // The connections are the translation executor's.
    B("MirrConn", "Tan_MirrConn2", {{{K}, {K, "", kSel}}}, 4, 9),
    B("ConnTwo", "Tan_ConnTwo3",
      {{{command::kStepPieceSelection, "06 Sm Sgm", "", -61}, {K}, {K, "", kSel},
        {command::kStepPieceSelection, "06 Sm Sgm", "", -61}, {K}, {K, "", kSel}}}, 4, 10, 0),
};

constexpr PaletteButton kFacingButtons[] = {
    B("SelPcs", "Pcs_SelPcs", {{{E, "06 Sm Sgm"}}}, 5, 1, 0, "Select Piece"),
    B("MirrAng", "Fac_MirrAng", {{{V, "Mirror Angle", "Integer 0~2"}, {P}, {P}}}, 5, 2, 0, "Mirror Angle"),
    B("PallLnDist", "Fac_PallLnDist",
      {{{P}, {P, "", k1Pt, 66}, {P}, {V, "", kIno}, {K, "", "", -21}, {P, "", "", 25}}}, 5, 6),
    B("PallLnSnap", "Fac_PallLnSnap", {{{P}, {P, "", k1Pt, 66}, {P, "", kIno, 161}, {K, "", "", -21}, {P, "", "", 25}}},
      5, 7),
    B("AngLnSnap", "Fac_AngLnSnap", {{{V, kNoDc}, {P, "", kIno, 162}, {K, "", "", -21}, {P, "", "", 25}}}, 5, 8),
    B("Eliminate", "Fac_Eliminate", {{{V, "", kLevel}}}, 5, 9, 0, "Eliminate"),
    B("ParallelCrv", "Fac_ParallelCrv", {{{K}, {K, "", kSel}, {V}, {K, "", "", -22}, {P, "", "", 25}}}, 5, 10),
    B("IncParallelCrv", "Fac_IncParallelCrv", {{{K}, {K, "", kSel}, {V}, {V}, {K, "", "", -23}, {P, "", "", 25}}}, 5,
      11),
    B("NotchCurve", "Fac_NotchCurve", {{{kStepNotch}, {K, "", "", -24}, {P, "", "", 25}}}, 5, 12),
    B("SymbolCurve", "Fac_SymbolCurve", {{{kStepSymbol}, {K, "", "", -24}, {P, "", "", 25}}}, 5, 13),
    B("KeepSeamChk", "Fac_KeepSeam", {{{V, "", "", -95}}}, 5, 19, 0, "Keep Seam"),
};

bool IsCut(std::string_view form) { return form == kCutForm; }
int16_t Group(std::string_view form) { return IsCut(form) ? 4 : 5; }

ui::Control* Find(Program& p, std::string_view form, std::string_view control) {
  if (!p.os) return nullptr;
  ui::Form* f = ui::FindForm(p.os->windows, form);
  return f ? f->Find(control) : nullptr;
}

// The help code of a check box or label; 0 for a control without one.
int16_t HelpCode(std::string_view form, std::string_view control) {
  struct Help {
    std::string_view control;
    int16_t cut, facing;
  };
  static constexpr Help kHelp[] = {{"SetApartChk", 5401, 0},   {"KeepSeamChk", 5402, 5501}, {"KeepNotchChk", 5403, 5502},
                                   {"EliminateLab", 5404, 5504}, {"MirrAngLab", 0, 5503},     {"FreeCrv", 5405, 5505}};
  for (const Help& h : kHelp)
    if (h.control == control) return IsCut(form) ? h.cut : h.facing;
  return 0;
}

// Puts the options on the palette's boxes and labels; their handlers do
// nothing meanwhile.
void Activate(Program& p, std::string_view form) {
  PiecesState& ps = p.pieces;
  ps.FormActivating = 1;
  if (IsCut(form))
    if (ui::Control* c = Find(p, form, "SetApartChk")) c->value = ps.SetApartOption != 0 ? 1 : 0;
  words::LoadPieceFormWords(p, Group(form), 20);
  // An older journal may have left 1: the box knows only 2.
  if (ps.KeepNotchUnits != 0) ps.KeepNotchUnits = 2, ps.KeepNotchTens = 4;
  if (ui::Control* c = Find(p, form, "KeepNotchChk")) c->value = ps.KeepNotchUnits != 0 ? 1 : 0;
  words::ShowPiecePrompt(p, IsCut(form) ? 1 : 2);
  if (!IsCut(form)) ShowMirrorAngle(p);
  ps.FormActivating = 0;
}

}  // namespace

void ShowMirrorAngle(Program& p) {
  ui::Control* c = Find(p, kFacingForm, "MirrAngLab");
  if (!c) return;
  std::string word = words::ReadOneCaption(p, words::kDomainPcs, kWordMirrorAngleLabel);
  if (word.empty()) word = "Deg =";
  c->caption = word + " " + vb::CStr(p.pieces.MirrorAngle);
}

namespace {

// The box back to the option it shows, after a click that only asked for help.
void PutBoxBack(Program& p, std::string_view form, std::string_view control) {
  ui::Control* c = Find(p, form, control);
  if (!c) return;
  const PiecesState& ps = p.pieces;
  p.pieces.FormActivating = 1;
  if (control == "SetApartChk") c->value = ps.SetApartOption != 0 ? 1 : 0;
  if (control == "KeepSeamChk") c->value = ps.KeepSeamOn != 0 ? 1 : 0;
  if (control == "KeepNotchChk") c->value = ps.KeepNotchUnits != 0 ? 1 : 0;
  p.pieces.FormActivating = 0;
}

int16_t BoxValue(Program& p, std::string_view form, std::string_view control) {
  const ui::Control* c = Find(p, form, control);
  return c && c->value != 0 ? int16_t{1} : int16_t{0};
}

void FreeCurveButton(Program& p, std::string_view form) {
  auto& c = p.command;
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, HelpCode(form, "FreeCrv"));
    return;
  }
  command::ClearCommand(p);
  c.record.PreselectKind = kPiece;
  c.record.CommandName = IsCut(form) ? "Cut_FreeCrv" : "Fac_FreeCrv";
  command::OpenCurveWindowFor(p, c.record.CommandName);
}

void CheckBox(Program& p, std::string_view form, std::string_view control) {
  PiecesState& ps = p.pieces;
  if (ps.FormActivating != 0) return;
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, HelpCode(form, control));
    PutBoxBack(p, form, control);
    return;
  }
  const int16_t ticked = BoxValue(p, form, control);
  if (control == "SetApartChk") {
    ps.SetApartOption = ticked;
  } else if (control == "KeepNotchChk") {
    ps.KeepNotchUnits = ticked != 0 ? int16_t{2} : int16_t{0};
    if (ticked != 0) ps.KeepNotchTens = 4;
  } else if (ticked != 0) {
    const auto rows = IsCut(form) ? std::span<const PaletteButton>(kCutButtons) : std::span<const PaletteButton>(kFacingButtons);
    // The command's end refreshes the box from the option it leaves.
    drafting::RunPaletteButton(p, *drafting::FindButton(rows, "KeepSeamChk"));
  } else {
    // Unticked while its width is asked: the question ends unanswered.
    const std::string& asked = p.command.record.CommandName;
    if (asked == "Cut_KeepSeam" || asked == "Fac_KeepSeam") command::ClearCommand(p);
    ps.KeepSeamOn = 0;
    words::LoadPieceFormWords(p, Group(form), 20);
    PutBoxBack(p, form, control);
  }
}

struct Place {
  std::string_view name;
  ui::Kind kind;
  std::string_view caption;
  float left, top, width, height;
};

constexpr Place kCutPlaces[] = {
    {"SelPcs", ui::Kind::CommandButton, "Select Piece", 0, 30, 1740, 315},
    {"SetApartChk", ui::Kind::CheckBox, "Set Apart", 0, 420, 1740, 300},
    {"KeepSeamChk", ui::Kind::CheckBox, "Keep Seam", 0, 720, 1740, 300},
    {"KeepNotchChk", ui::Kind::CheckBox, "Kp.Noc.Sym.", 0, 1020, 1740, 300},
    {"PallLnDist", ui::Kind::CommandButton, "", 30, 1380, 540, 540},
    {"PallLnSnap", ui::Kind::CommandButton, "", 600, 1380, 540, 540},
    {"AngLnSnap", ui::Kind::CommandButton, "", 1170, 1380, 540, 540},
    {"Frame2", ui::Kind::Frame, "Parallel Curve", 0, 1950, 1740, 1515},
    {"Eliminate", ui::Kind::CommandButton, "Eliminate", 60, 2220, 1605, 315},
    {"EliminateLab", ui::Kind::Label, "", 60, 2550, 1605, 255},
    {"ParallelCrv", ui::Kind::CommandButton, "", 60, 2850, 540, 540},
    {"IncParallelCrv", ui::Kind::CommandButton, "", 630, 2850, 540, 540},
    {"FreeCrv", ui::Kind::CommandButton, "", 30, 3540, 540, 540},
    {"NotchCurve", ui::Kind::CommandButton, "", 600, 3540, 540, 540},
    {"SymbolCurve", ui::Kind::CommandButton, "", 1170, 3540, 540, 540},
    {"MirrConn", ui::Kind::CommandButton, "", 30, 4200, 540, 540},
    {"ConnTwo", ui::Kind::CommandButton, "", 600, 4200, 540, 540},
};

constexpr Place kFacingPlaces[] = {
    {"SelPcs", ui::Kind::CommandButton, "Select Piece", 0, 30, 1740, 315},
    {"KeepSeamChk", ui::Kind::CheckBox, "Keep Seam", 0, 420, 1740, 300},
    {"KeepNotchChk", ui::Kind::CheckBox, "Kp.Noc.Sym.", 0, 720, 1740, 300},
    {"MirrAng", ui::Kind::CommandButton, "Mirror Angle", 0, 1080, 1740, 315},
    {"MirrAngLab", ui::Kind::Label, "", 0, 1410, 1725, 255},
    {"PallLnDist", ui::Kind::CommandButton, "", 30, 1710, 540, 540},
    {"PallLnSnap", ui::Kind::CommandButton, "", 600, 1710, 540, 540},
    {"AngLnSnap", ui::Kind::CommandButton, "", 1170, 1710, 540, 540},
    {"Frame2", ui::Kind::Frame, "Parallel Curve", 0, 2280, 1740, 1515},
    {"Eliminate", ui::Kind::CommandButton, "Eliminate", 60, 2550, 1605, 315},
    {"EliminateLab", ui::Kind::Label, "", 60, 2880, 1605, 255},
    {"ParallelCrv", ui::Kind::CommandButton, "", 60, 3180, 540, 540},
    {"IncParallelCrv", ui::Kind::CommandButton, "", 660, 3180, 540, 540},
    {"FreeCrv", ui::Kind::CommandButton, "", 30, 3870, 540, 540},
    {"NotchCurve", ui::Kind::CommandButton, "", 600, 3870, 540, 540},
    {"SymbolCurve", ui::Kind::CommandButton, "", 1170, 3870, 540, 540},
};

void Design(Program& p, ui::Form& f, std::string_view form) {
  const bool cut = IsCut(form);
  f.caption = cut ? "Cut" : "Facing";
  f.width = 1740, f.height = cut ? 4800 : 4440;
  f.borderStyle = ui::BorderStyle::None;
  for (const Place& pl : cut ? std::span<const Place>(kCutPlaces) : std::span<const Place>(kFacingPlaces)) {
    ui::Control& c = f.Add(pl.kind, std::string(pl.name));
    c.caption = std::string(pl.caption.empty() ? pl.name : pl.caption);
    c.left = pl.left, c.top = pl.top, c.width = pl.width, c.height = pl.height;
    if (pl.kind == ui::Kind::Frame) {
      c.backColor = 0xC0FFC0;  // pale green (&H00BBGGRR)
      continue;
    }
    if (pl.kind == ui::Kind::CommandButton && pl.caption.empty()) drafting::MakePictureButton(c);
    if (pl.kind == ui::Kind::Label) {
      c.caption.clear();
      c.backColor = 0xFFFFFF;
      c.alignment = 2;  // centred
    }
    const std::string name(pl.name), owner(form);
    c.on.Click = [&p, owner, name](ui::Control&) { PressCutFormControl(p, owner, name); };
  }
  const std::string owner(form);
  f.on.Load = [&p, owner](ui::Form&) {
    words::LoadPieceFormWords(p, Group(owner), 0);
    Activate(p, owner);
  };
  f.on.Activate = [&p, owner](ui::Form&) { Activate(p, owner); };
}

}  // namespace

std::span<const PaletteButton> CutPalette() { return kCutButtons; }
std::span<const PaletteButton> FacingPalette() { return kFacingButtons; }

void RegisterCutPalettes(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kCutForm), [&p](ui::Form& f) { Design(p, f, kCutForm); });
  ui::Register(p.os->windows, std::string(kFacingForm), [&p](ui::Form& f) { Design(p, f, kFacingForm); });
}

void PressCutFormControl(Program& p, std::string_view form, std::string_view control) {
  if (control == "SetApartChk" || control == "KeepSeamChk" || control == "KeepNotchChk") {
    CheckBox(p, form, control);
    return;
  }
  if (control == "EliminateLab" || control == "MirrAngLab") {
    if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, HelpCode(form, control));
    return;
  }
  if (control == "FreeCrv") {
    FreeCurveButton(p, form);
    return;
  }
  const auto rows = IsCut(form) ? std::span<const PaletteButton>(kCutButtons) : std::span<const PaletteButton>(kFacingButtons);
  const PaletteButton* b = drafting::FindButton(rows, control);
  if (!b || control == "KeepSeamChk") return;
  drafting::RunPaletteButton(p, *b, b->caption.empty() ? control : std::string_view{});
  if (control == "SelPcs") p.command.record.PreselectKind = 0;
}

}  // namespace tamsu::pieces
