// cad/translate: the grain palette GrainFrm (grain_form.h).
#include "cad/translate/grain_form.h"

#include <array>
#include <iterator>
#include <string>
#include <utility>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/pieces/piece_select.h"
#include "cad/program.h"
#include "cad/seams/palette_layout.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"
#include "cad/translate/template_form.h"
#include "cad/words/form_words.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace {

namespace ui = platform::ui;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, E = command::kStepElementPair,
                  K = command::kStepControlPoint, Sym = command::kStepSymbolVertex,
                  Pick = command::kStepPieceSelection, kMoldLine = 16;
constexpr int16_t kPiece = 6;
constexpr int16_t kMoldSourceOutline = 1, kMoldSourceSeam = 2, kMoldSourceSymbol = 4;
constexpr int16_t kHelpViewGrain = 5704, kHelpDoubleGrain = 5705;
constexpr int32_t kFrameColour = 0xC0FFC0;

constexpr PaletteButton Button(std::string_view control, std::string_view command,
                               std::array<PaletteStep, command::kMaxSteps> steps, int16_t item, int16_t repeat = 0,
                               int16_t preselect = kPiece) {
  PaletteButton b{control, control, command, steps, repeat, words::LoadPieceFormWords, 12, item};
  b.preselect = preselect;
  return b;
}

constexpr PaletteButton kButtons[] = {
    Button("SelPcs", "Pcs_SelPcs", {{{E, "06 Sm Sgm"}}}, 1, 0, 0),
    Button("Grain2Pos", "Tan_Grain2Pos", {{{P}, {P, "", "Not Same Prev. 1Pt", 66}, {V, "", "Integer 0~2", -41}}}, 2),
    Button("GrainAng", "Tan_GrainAng1", {{{V, "", "Integer 0~2"}, {V, "NoDcAv"}, {V, "", "Integer 0~2"}}}, 3, 0, 0),
    Button("MoveGrain", "Tan_MoveGrain", {{{P}, {P, "", "", 172}, {V, "", "Integer 0~3", -42}}}, 4, 1),
    Button("SnapGrain", "Tan_SnapGrain", {{{V, "", "Integer 0~2"}, {P, "", "", 179}, {V, "", "Integer 0~3", -49}}}, 5,
           1),
    Button("CpyPcsContext", "Tan_CpyPcsContext", {{{Pick, "06 Sm Sgm"}, {Pick, "06 Sm Sgm"}}}, 8, 0, 0),
    Button("DelPcsContext", "Tan_DelPcsContext", {{{E, "06 Sm Sgm"}}}, 9, 1, 0),
    Button("MoldWidLab", "Tan_MoldWid", {{{V}}}, 12, 0, 0),
    Button("Mold2Pts", "Tan_Mold2Pts", {{{K}, {K, "", "Not Same Prev. Sel."}, {V}, {V}}}, 13, 1),
    Button("Mold2PtsSym", "Tan_Mold2Pts", {{{Sym}, {Sym}, {V}, {V}}}, 13, 1),
    Button("MoldFrame", "Tan_MoldFrame", {{{P}, {P, "", "Not Same Prev. X or Y", 97}}}, 14, 1),
    Button("SymToMold", "Tan_SymToMold", {{{Sym}}}, 15, 1),
    Button("DelOneMold", "Tan_DelOneMold", {{{kMoldLine}}}, 16, 1),
};

struct Place {
  std::string_view name;
  ui::Kind kind;
  std::string_view caption;
  float left, top, width, height;
  std::string_view frame = {};
};

constexpr ui::Kind B = ui::Kind::CommandButton, C = ui::Kind::CheckBox, O = ui::Kind::OptionButton,
                   L = ui::Kind::Label, F = ui::Kind::Frame;
constexpr Place kPlaces[] = {
    {"SelPcs", B, "Select Piece", 0, 30, 1740, 315},
    {"ViewGrain", C, "View Grain", 60, 390, 1620, 255},
    {"DblGrain", C, "DoubleGrain", 60, 660, 1620, 255},
    {"DepGrain", C, "Dep. Grain", 60, 930, 1620, 255},
    {"Grain2Pos", B, "Grain by 2Pos", 0, 1230, 1740, 315},
    {"GrainAng", B, "Grain by Angle", 0, 1560, 1740, 315},
    {"MoveGrain", B, "Relative Move", 0, 1890, 1740, 315},
    {"SnapGrain", B, "Snap Position", 0, 2220, 1740, 315},
    {"Frame2", F, "Edit Context", 0, 2640, 1740, 2415},
    {"PcsNameChk", C, "Pcs Name", 60, 270, 1605, 255, "Frame2"},
    {"PcsCatChk", C, "Category", 60, 540, 1605, 255, "Frame2"},
    {"PcsAnnChk", C, "Annotation", 60, 810, 1605, 255, "Frame2"},
    {"PcsQuaChk", C, "Quantity", 60, 1080, 1605, 255, "Frame2"},
    {"PcsTexChk", C, "Text", 60, 1350, 1605, 255, "Frame2"},
    {"CpyPcsContext", B, "Copy", 60, 1680, 1605, 315, "Frame2"},
    {"DelPcsContext", B, "Delete", 60, 1995, 1605, 315, "Frame2"},
    {"Frame1", F, "Mold", 0, 5160, 1740, 3990},
    {"MoldWidLab0", L, "Width", 60, 270, 690, 255, "Frame1"},
    {"MoldWidLab", L, "", 780, 270, 885, 255, "Frame1"},
    {"MoldWidMid", O, "Middle", 60, 570, 1605, 255, "Frame1"},
    {"MoldWidExp", O, "Outward", 60, 840, 1605, 255, "Frame1"},
    {"MoldWidInn", O, "Inward", 60, 1110, 1605, 255, "Frame1"},
    {"MoldParallelChk", C, "Parallel", 60, 1380, 1605, 255, "Frame1"},
    {"Frame4", F, "", 60, 1680, 1620, 1305, "Frame1"},
    {"MoldSgm", O, "Net", 60, 210, 1500, 255, "Frame4"},
    {"MoldSeam", O, "Seam", 60, 480, 1500, 255, "Frame4"},
    {"MoldSym", O, "Symbol", 60, 750, 1500, 255, "Frame4"},
    {"Mold2Pts", B, "Mold 2 Pts", 60, 1020, 1500, 255, "Frame4"},
    {"MoldFrame", B, "Mold Frame", 60, 3060, 1605, 315, "Frame1"},
    {"SymToMold", B, "Sym To Mold", 60, 3375, 1605, 315, "Frame1"},
    {"DelOneMold", B, "Del One Mold", 60, 3690, 1605, 315, "Frame1"},
};

struct Activating {
  Program& p;
  explicit Activating(Program& q) : p(q) { p.pieces.FormActivating = 1; }
  ~Activating() { p.pieces.FormActivating = 0; }
  Activating(const Activating&) = delete;
  Activating& operator=(const Activating&) = delete;
};

int16_t* ContextOption(Program& p, std::string_view name) {
  TranslateState& t = p.translate;
  if (name == "PcsNameChk") return &t.ContextNameOption;
  if (name == "PcsCatChk") return &t.ContextCategoryOption;
  if (name == "PcsAnnChk") return &t.ContextAnnotationOption;
  if (name == "PcsQuaChk") return &t.ContextQuantityOption;
  if (name == "PcsTexChk") return &t.ContextTextOption;
  return nullptr;
}

// The width options in MoldWidthMode order; the source options with the
// codes they set (the mold palette's coding: outline 1, seam 2, symbol 4).
constexpr std::string_view kWidthOptions[] = {"MoldWidMid", "MoldWidExp", "MoldWidInn"};
constexpr std::pair<std::string_view, int16_t> kSourceOptions[] = {
    {"MoldSgm", kMoldSourceOutline}, {"MoldSeam", kMoldSourceSeam}, {"MoldSym", kMoldSourceSymbol}};

bool HasPiece(const Program& p) {
  const int16_t h = p.store.CurrentObject;
  return h != 0 && p.store.ElemType[h] == store::KindPiece;
}

void Tick(Program& p, ui::Form& f, std::string_view name) {
  if (ui::Control* c = f.Find(name)) ui::SetValue(p.os->windows, *c, 1);
}

void OptionClick(Program& p, ui::Form& f, std::string_view name) {
  if (p.pieces.FormActivating != 0) return;
  TranslateState& t = p.translate;
  for (size_t i = 0; i < std::size(kWidthOptions); ++i)
    if (name == kWidthOptions[i]) t.MoldWidthMode = static_cast<int16_t>(i);
  if (name == "MoldSeam") {
    int16_t last = 0;
    if (HasPiece(p)) pieces::CollectPieceControlPoints(p, last, 1);
    if (last != 0) {
      t.MoldSource = kMoldSourceSeam;
      return;
    }
    t.MoldSource = kMoldSourceOutline;  // no seam control points: the outline
    Activating busy(p);
    Tick(p, f, "MoldSgm");
    return;
  }
  for (const auto& [option, code] : kSourceOptions) {
    if (name != option) continue;
    if (t.MoldSource == kMoldSourceSeam && HasPiece(p)) RestoreOutlineControlPoints(p);
    t.MoldSource = code;
  }
}

void Activate(Program& p, ui::Form& f) {
  Activating busy(p);
  ui::Ui& u = p.os->windows;
  const TranslateState& t = p.translate;
  const auto set = [&](std::string_view name, bool on) {
    if (ui::Control* c = f.Find(name)) ui::SetValue(u, *c, on ? 1 : 0);
  };
  set("ViewGrain", t.ShowGrain != 0);
  set("DblGrain", t.DoubleGrainFlag == -1);
  set("DepGrain", t.DependentGrainText != 0);
  for (std::string_view name : {"PcsNameChk", "PcsCatChk", "PcsAnnChk", "PcsQuaChk", "PcsTexChk"})
    set(name, *ContextOption(p, name) != 0);
  for (size_t i = 0; i < std::size(kWidthOptions); ++i)
    set(kWidthOptions[i], t.MoldWidthMode == static_cast<int16_t>(i));
  // A code of the mold palette's own (notches, texts, outline and seam) ticks none.
  for (const auto& [option, code] : kSourceOptions) set(option, false);
  for (const auto& [option, code] : kSourceOptions)
    if (t.MoldSource == code) set(option, true);
  set("MoldParallelChk", t.MoldParallelOption != 0);
  if (ui::Control* c = f.Find("MoldWidLab")) c->caption = vb::CStr(t.MoldWidth);
}

void Redraw(Program& p) {
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
}

void CheckBoxClick(Program& p, std::string_view name, int32_t value) {
  if (p.pieces.FormActivating != 0) return;
  TranslateState& t = p.translate;
  const int16_t v = value != 0 ? 1 : 0;
  if (name == "ViewGrain" || name == "DblGrain") {
    if (p.command.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, name == "ViewGrain" ? kHelpViewGrain : kHelpDoubleGrain);
      return;
    }
    if (name == "DblGrain") {
      t.DoubleGrainFlag = v != 0 ? int16_t{-1} : int16_t{1};  // acts on the grain lines made from now on
      return;
    }
    t.ShowGrain = v;
    Redraw(p);
  } else if (name == "DepGrain") {
    t.DependentGrainText = v;
    Redraw(p);
  } else if (name == "MoldParallelChk") {
    t.MoldParallelOption = v;
  } else if (int16_t* option = ContextOption(p, name)) {
    *option = v;
  }
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Grain";
  f.width = 1740, f.height = 5160;
  f.borderStyle = ui::BorderStyle::None;
  for (const Place& pl : kPlaces) {
    ui::Control* frame = pl.frame.empty() ? nullptr : f.Find(pl.frame);
    ui::Control& c = seams::PutControl(f, pl.kind, pl.name, pl.caption, {pl.left, pl.top, pl.width, pl.height}, frame);
    const std::string name(pl.name);
    if (pl.kind == F || pl.kind == C) c.backColor = kFrameColour;
    if (pl.kind == C) {
      c.on.Click = [&p, name](ui::Control& box) { CheckBoxClick(p, name, box.value); };
    } else if (pl.kind == O) {
      c.on.Click = [&p, &f, name](ui::Control&) { OptionClick(p, f, name); };
    } else if (pl.kind == B || name == "MoldWidLab0" || name == "MoldWidLab") {
      c.on.Click = [&p, name](ui::Control&) { PressGrainControl(p, name); };
    }
  }
  // The mold frame is made hidden: its commands reach the executor only
  // from journals that hold them.
  if (ui::Control* c = f.Find("Frame1")) c->visible = false;
  f.on.Load = [&p](ui::Form&) { words::LoadPieceFormWords(p, 12, 0); };
  f.on.Activate = [&p](ui::Form& form) { Activate(p, form); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    if (p.translate.MoldSource == kMoldSourceSeam && HasPiece(p)) RestoreOutlineControlPoints(p);
  };
}

}  // namespace

std::span<const PaletteButton> GrainPalette() { return kButtons; }

void RegisterGrainPalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kGrainForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressGrainControl(Program& p, std::string_view control) {
  if (control == "MoldWidLab0" || control == "MoldWidLab") {
    if (p.pieces.FormActivating != 0) return;
    control = "MoldWidLab";
  }
  // The symbol source picks two vertices of one symbol.
  if (control == "Mold2Pts" && p.translate.MoldSource == kMoldSourceSymbol) control = "Mold2PtsSym";
  const PaletteButton* b = drafting::FindButton(kButtons, control);
  if (!b) return;
  drafting::RunPaletteButton(p, *b);
  if (control == "SelPcs") p.command.record.PreselectKind = 0;
}

}  // namespace tamsu::translate
