// cad/seams: the symbol palette (symbol_form.h).
#include "cad/seams/symbol_form.h"

#include <array>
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
                  E = command::kStepElementPair, K = command::kStepControlPoint, N = command::kStepNotchVertex,
                  S = command::kStepSymbolVertex;
constexpr int16_t M = 16;  // a mold line
constexpr int16_t kPiece = 6;
constexpr int16_t kSymbolGroup = 10, kCutGroup = 4, kGrainGroup = 12;
constexpr std::string_view kPiecePick = "06 Sm Sgm", kSel = "Not Same Prev. Sel.", k1Pt = "Not Same Prev. 1Pt";
constexpr std::string_view kAbove0 = "> 0";

using Steps = std::array<PaletteStep, command::kMaxSteps>;

constexpr PaletteButton B(std::string_view control, std::string_view caption, std::string_view command, Steps steps,
                          int16_t repeat, int16_t item, int16_t preselect = kPiece, int16_t group = kSymbolGroup) {
  return {control, caption, command, steps, repeat, words::LoadPieceFormWords, group, item, ButtonForm::Stepped,
          0, 0, preselect};
}

constexpr Steps kParallelSteps = {{{K, "Vtx"}, {K, "Vtx", kSel}, {V}, {T, "", "", -22}}};
// The steps every hatched box shares.
constexpr Steps kBoxSteps = {{{V, "", kAbove0}, {P}, {P, "", k1Pt}}};
constexpr Steps kLineDistanceSteps = {{{P}, {P, "", k1Pt, 66}, {P}, {V, "", "Ino > 1"}}};
constexpr Steps kHatchSteps = {{{V, "NoDcAv"}, {V, "", kAbove0}, {V, "", "Integer 1~2"}, {P}}};
constexpr Steps kSymbolAndPoint182 = {{{S}, {P, "", "", 182}}};
constexpr Steps kSymbolAndPoint180 = {{{S}, {P, "", "", 180}}};

constexpr PaletteButton kButtons[] = {
    B("SelPcs", "Select Piece", "Pcs_SelPcs", {{{E, kPiecePick}}}, 0, 1, 0),
    B("DblQnt", "", "Sym_SymDblQnt", {{{V, "", "Integer > 0"}}}, 0, 30, 0),
    B("SymDblQntLab", "", "Sym_SymDblQnt", {{{V, "", "Integer > 0"}}}, 0, 30, 0),
    B("DblLin", "", "Sym_SymDblLin", {{{V, "", ">= 0"}}}, 0, 2, 0),
    B("SymDblLinLab", "", "Sym_SymDblLin", {{{V, "", ">= 0"}}}, 0, 2, 0),
    B("ParallelCrv", "", "Sym_ParallelCrv-1", kParallelSteps, 0, 3),
    B("ParallelCrvToSti", "", "Sym_ParallelCrvToSti", kParallelSteps, 0, 3),
    B("ParallelIntCrv1", "", "Sym_ParallelIntCrv1-1", {{{K}, {K, "", k1Pt}, {V}, {T, "", "", -36}}}, 0, 28),
    B("ParallelIntCrv", "", "Sym_ParallelIntCrv", {{{P}, {P, "", k1Pt}, {V}}}, 0, 4),
    B("IncParallelCrv", "", "Sym_IncParallelCrv-1", {{{K, "Vtx"}, {K, "Vtx", kSel}, {V}, {V}, {T, "", "", -23}}}, 0, 5),
    B("ParallelCling", "", "Sym_ParallelCling", {{{K, "Vtx"}, {K, "Vtx", kSel}, {V}, {V}}}, 0, 21),
    B("Connect", "", "Sym_Connect", {{{P}}}, 1, 6),
    B("Extract", "", "Sym_Extract", {{{P}}}, 1, 7),
    B("Shrink", "", "Sym_Shrink01", {{{P}, {P, "", k1Pt}}}, 1, 8),
    B("Shrink1", "", "Sym_Shrink11", {{{K}, {K, "", k1Pt}}}, 1, 29),
    B("Elastic", "", "Sym_Elastic", {{{V, "", kAbove0}, {P}, {P, "", k1Pt}}}, 2, 20),
    B("Symbol4", "", "Sym_Symbol4", {{{K, "Vtx"}}}, 1, 9),
    B("Symbol5", "", "Sym_Symbol5", {{{P}, {P, "", k1Pt, 66}}}, 1, 10),
    B("PressLining", "", "Sym_PressLining", {{{P}, {P, "", k1Pt, 66}}}, 1, 10),
    B("Symbol7", "", "Sym_Symbol7", kBoxSteps, 2, 13),
    B("Symbol70", "", "Sym_Symbol70", kBoxSteps, 2, 13),
    B("Symbol8", "", "Sym_Symbol8", kBoxSteps, 2, 13),
    B("Symbol80", "", "Sym_Symbol80", kBoxSteps, 2, 13),
    B("Symbol9", "", "Sym_Symbol9", kBoxSteps, 2, 13),
    B("Symbol90", "", "Sym_Symbol90", kBoxSteps, 2, 13),
    B("MirrorPartPcs", "", "Sym_MirrorPartPcs", {{{P}, {P, "", k1Pt, 66}, {K, "", "", 77}}}, 0, 19),
    B("PallLnDist", "", "Sym_PallLnDist", kLineDistanceSteps, 4, 2, kPiece, kCutGroup),
    B("SeamPallLnDist", "", "Sym_SeamPallLnDist", kLineDistanceSteps, 4, 2, kPiece, kCutGroup),
    B("Hatch", "", "Sym_Hatch1", kHatchSteps, 0, 23),
    B("SeamHatch", "", "Sym_SeamHatch1", kHatchSteps, 0, 23),
    // The hole's picture is no command icon.
    B("Hole", "Hole", "Sym_Hole", {{{V, "", kAbove0}, {P}}}, 2, 33),
    B("ChnPat", "Chn Pat to", "Sym_ChnPat", {{{E, "04 Sm Sgm Ac Arc Cir"}}}, 1, 14),
    B("ChnPcs", "Chn Pcs to", "Sym_ChnPcs", {{{E, kPiecePick}}}, 1, 15),
    B("ChnText", "Chn Txt to", "Sym_ChnText", {{{E, "12 Sm Sgm Box"}}}, 1, 16),
    B("ChnNotch", "Chn Not to", "Sym_ChnNotch", {{{N}}}, 1, 31),
    B("ChnMold", "Chn Mold to", "Sym_ChnMold", {{{M}}}, 1, 16, kPiece, kGrainGroup),
    B("ModifySymbol", "Modify Pt", "Sym_ModifySymbol3", kSymbolAndPoint182, 1, 24),
    B("InsertSymbol", "Insert Pt", "Sym_InsertSymbol", kSymbolAndPoint182, 1, 24),
    B("AlterVtxSymbol", "Alter Vtx", "Sym_AlterVtxSymbol", {{{S}}}, 1, 24),
    B("DelPtSymbol", "Del Pt", "Sym_DelPtSymbol", {{{S}}}, 1, 24),
    B("MoveSymbol", "Move", "Sym_MoveSymbol", kSymbolAndPoint180, 1, 25),
    B("CopySymbol", "Copy", "Sym_CopySymbol", kSymbolAndPoint180, 1, 26),
    B("MergeSymbol", "Merge", "Sym_MergeSymbol", {{{S}, {S, "", "", 180}}}, 1, 26),
    B("AlongDivSymbol", "Along Divide", "Sym_AlongDivSymbol",
      {{{S}, {V, "", ">= 0"}, {V, "", ">= 0"}, {V, "", "Integer > 0"}}}, 1, 27),
    B("DelOneSymbol", "Del One of Pcs", "Sym_DelOneSymbol", {{{S}}}, 1, 17),
    B("DelSymbol", "Del All of Pcs", "Pcs_DelSymbol1", {{{E, kPiecePick}}}, 1, 18, 0),
};

ui::Form* Loaded(Program& p) { return p.os ? ui::FindForm(p.os->windows, kSymbolForm) : nullptr; }

// While the palette writes its labels, their clicks start nothing.
struct Activating {
  Program& p;
  explicit Activating(Program& q) : p(q) { p.pieces.FormActivating = 1; }
  ~Activating() { p.pieces.FormActivating = 0; }
  Activating(const Activating&) = delete;
  Activating& operator=(const Activating&) = delete;
};

// The bundle settings as every multi-line symbol reads them.
void Normalise(Program& p) {
  auto& s = p.seams;
  if (s.SymbolLineSpacing > 0 && s.SymbolLineCount < 2) s.SymbolLineCount = 2;
  if (s.SymbolLineSpacing == 0 || s.SymbolLineCount == 0) s.SymbolLineCount = 1;
}

void Activate(Program& p) {
  Activating busy(p);
  Normalise(p);
  ShowSymbolLineSettings(p);
}

// "Curve": the curve window opens for "Sym_Curve"; the command itself
// starts when the curve is finished.
void CurvePicture(Program& p) {
  auto& c = p.command;
  command::ClearCommand(p);
  c.record.PreselectKind = kPiece;
  c.CommandIconSet = 1;
  if (p.os)
    if (ui::Form* hp = ui::FindForm(p.os->windows, "Hp"))
      if (ui::Control* icon = hp->Find("ImageIcon")) icon->picture = "Curve";
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, kHelpSymbolCurve);
    return;
  }
  command::OpenCurveWindowFor(p, "Sym_Curve");
}

// The design is drawn in pixels.
ui::Control& Put(ui::Form& f, ui::Kind kind, std::string_view name, std::string_view caption, Place at,
                 ui::Control* parent = nullptr) {
  constexpr float px = ui::kTwipsPerPixel;
  return PutControl(f, kind, name, caption, {at.left * px, at.top * px, at.width * px, at.height * px}, parent);
}

// The design, in the form's scale of pixels.
void Design(Program& p, ui::Form& f) {
  f.caption = "Symbol";
  f.borderStyle = ui::BorderStyle::None;
  f.width = 116 * ui::kTwipsPerPixel, f.height = 560 * ui::kTwipsPerPixel;
  const auto press = [&p](std::string_view name) {
    const std::string control(name);
    return [&p, control](ui::Control&) { PressSymbolButton(p, control); };
  };
  const auto button = [&](std::string_view name, std::string_view caption, Place at, ui::Control* parent) {
    ui::Control& c = Put(f, ui::Kind::CommandButton, name, caption, at, parent);
    c.on.Click = press(name);
  };
  // Picture buttons, four a row.
  const auto pictures = [&](std::initializer_list<std::string_view> names, float top, ui::Control* parent) {
    float left = 4, y = top;
    for (std::string_view n : names) {
      ui::Control& c = Put(f, ui::Kind::CommandButton, n, "", {left, y, 27, 27}, parent);
      c.on.Click = press(n);
      drafting::MakePictureButton(c);
      left += 27;
      if (left > 100) left = 4, y += 27;
    }
  };
  ui::Control& top = Put(f, ui::Kind::Frame, "Frame1", "", {0, 0, 116, 136});
  button("SelPcs", "Select Piece", {4, 4, 108, 21}, &top);
  pictures({"DblLin"}, 30, &top);
  ui::Control& spacing = Put(f, ui::Kind::Label, "SymDblLinLab", "", {44, 38, 68, 17}, &top);
  spacing.backColor = 0xFFFFFF;
  spacing.alignment = 2;
  spacing.on.Click = press("SymDblLinLab");
  pictures({"DblQnt"}, 68, &top);
  ui::Control& count = Put(f, ui::Kind::Label, "SymDblQntLab", "", {44, 76, 68, 17}, &top);
  count.backColor = 0xFFFFFF;
  count.alignment = 2;
  count.on.Click = press("SymDblQntLab");
  pictures({"Curve"}, 100, &top);

  ui::Control& tool = Put(f, ui::Kind::Frame, "Frame2", "Tool", {0, 140, 116, 285});
  tool.backColor = 0xC0FFC0;
  tool.on.Click = [&p](ui::Control&) { LayOutSymbolFrames(p, false); };
  pictures({"ParallelCrv", "ParallelIntCrv", "ParallelIntCrv1", "IncParallelCrv", "ParallelCrvToSti", "ParallelCling",
            "Connect", "Extract", "Shrink", "Shrink1", "Elastic", "Symbol4", "Symbol5", "PressLining", "Symbol7",
            "Symbol70", "Symbol8", "Symbol80", "Symbol9", "Symbol90", "MirrorPartPcs", "Hatch", "SeamHatch",
            "PallLnDist", "SeamPallLnDist", "Hole"},
           16, &tool);

  ui::Control& edit = Put(f, ui::Kind::Frame, "Frame3", "Edit", {0, 431, 116, 19});
  edit.backColor = 0xC0E0FF;
  edit.on.Click = [&p](ui::Control&) { LayOutSymbolFrames(p, true); };
  float y = 16;
  for (auto [name, caption] : std::initializer_list<std::pair<std::string_view, std::string_view>>{
           {"ChnPat", "Chn Pat to"}, {"ChnPcs", "Chn Pcs to"}, {"ChnText", "Chn Txt to"}, {"ChnNotch", "Chn Not to"},
           {"ChnMold", "Chn Mold to"}, {"ModifySymbol", "Modify Pt"}, {"InsertSymbol", "Insert Pt"},
           {"AlterVtxSymbol", "Alter Vtx"}, {"DelPtSymbol", "Del Pt"}, {"MoveSymbol", "Move"}, {"CopySymbol", "Copy"},
           {"MergeSymbol", "Merge"}, {"AlongDivSymbol", "Along Divide"}}) {
    button(name, caption, {4, y, 108, 19}, &edit);
    y += 19;
  }
  button("DelOneSymbol", "Del One of Pcs", {4, 456, 108, 19}, nullptr);
  button("DelSymbol", "Del All of Pcs", {4, 476, 108, 19}, nullptr);
  f.on.Load = [&p](ui::Form&) {
    Activating busy(p);
    LayOutSymbolFrames(p, false);
  };
  f.on.Activate = [&p](ui::Form&) { Activate(p); };
}

}  // namespace

std::span<const PaletteButton> SymbolPalette() { return kButtons; }

void RegisterSymbolPalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kSymbolForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressSymbolButton(Program& p, std::string_view control) {
  if (control == "Curve") return CurvePicture(p);
  if (control == "SymDblLinLab" && p.pieces.FormActivating != 0) return;
  const PaletteButton* b = drafting::FindButton(kButtons, control);
  if (!b) return;
  drafting::RunPaletteButton(p, *b, b->caption.empty() ? control : std::string_view{});
  if (control == "SelPcs") p.command.record.PreselectKind = 0;
}

void LayOutSymbolFrames(Program& p, bool editOpen) {
  ui::Form* f = Loaded(p);
  if (!f) return;
  ui::Control* tool = f->Find("Frame2");
  ui::Control* edit = f->Find("Frame3");
  ui::Control* one = f->Find("DelOneSymbol");
  ui::Control* all = f->Find("DelSymbol");
  if (!tool || !edit || !one || !all) return;
  constexpr float px = ui::kTwipsPerPixel;
  tool->top = 140 * px;
  tool->height = (editOpen ? 19 : 285) * px;
  edit->height = (editOpen ? 275 : 19) * px;
  edit->top = tool->top + tool->height + 6 * px;
  one->top = edit->top + edit->height + 6 * px;
  all->top = one->top + 20 * px;
}

void ShowSymbolLineSettings(Program& p) {
  ui::Form* f = Loaded(p);
  if (!f) return;
  if (ui::Control* c = f->Find("SymDblLinLab"))
    c->caption = vb::NumberText(geomutil::ToDisplayUnits(p, p.seams.SymbolLineSpacing));
  if (ui::Control* c = f->Find("SymDblQntLab")) c->caption = std::to_string(p.seams.SymbolLineCount);
}

}  // namespace tamsu::seams
