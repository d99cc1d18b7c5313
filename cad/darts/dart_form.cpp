// cad/darts: the dart palette (dart_form.h).
#include "cad/darts/dart_form.h"

#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::darts {

namespace {

namespace ui = platform::ui;
using drafting::ButtonForm;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, T = command::kStepString,
                  K = command::kStepControlPoint, E = command::kStepElementPair, S = command::kStepSymbolVertex;
constexpr int16_t kPieceSelection = 6;
constexpr int16_t kDartGroup = 6;
constexpr std::string_view kPiecePick = "06 Sm Sgm", kVtx = "Vtx", kSel = "Not Same Prev. Sel.",
                           kPositive = ">= 0", kNonZero = "<> 0", kChoice = "Integer 0~1",
                           kSel2 = "Not Same Prev. 2 Sel.", kOnePt = "Not Same Prev. 1Pt", kWhole = "Integer > 0";
constexpr int16_t kHelpAutoCurve = 5601;
constexpr std::string_view kPictures = "C:\\ProTamsu\\DazEdev\\Picture\\DartList";

constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t item,
                          int16_t preselect = kPieceSelection) {
  return {control, "", command, steps, 0, words::LoadPieceFormWords, kDartGroup, item, ButtonForm::Stepped, 0, 0,
          preselect};
}

constexpr PaletteButton kButtons[] = {
    {"SelPcs", "Select Piece", "Pcs_SelPcs", {{{E, kPiecePick}}}, 0, words::LoadPieceFormWords, kDartGroup, 1},
    B("OpenDart", "Dat_OpenDart", {{{P}, {P}, {V, "", kPositive}, {V, "", kNonZero}, {T, "", "", -25}}}, 2),
    B("OpenDart1", "Dat_OpenDart1", {{{P}, {P}, {V, "", kPositive}, {V, "", kNonZero}, {K, "", "", -25}, {K}}}, 21),
    B("OpenDart2", "Dat_OpenDart2",
      {{{P}, {P}, {V, "", kPositive}, {V, "", kNonZero}, {K, "", "", -37}, {K}, {K}, {K}}}, 22),
    B("OpenDart3", "Dat_OpenDart3",
      {{{P}, {P, "", "Not Same Prev. 1Pt"}, {P, "", "Not Same Prev. 2Pts"}, {V, "", kNonZero}, {V}}}, 25),
    B("RotateDart", "Dat_RotateDart", {{{P}, {P}, {V, "", kPositive}, {K, kVtx, "> 1"}, {K, "", kSel}}}, 3),
    B("Rotate1to2", "Dat_Rotate1to2",
      {{{P}, {P}, {V, "", kPositive}, {K, kVtx, "> 1"}, {K, "", kSel}, {V, "", kChoice}, {V, "", kNonZero}}}, 4),
    B("Rotate2in1", "Dat_Rotate2in1", {{{K, kVtx, "> 1"}, {P}, {V, "", kPositive}, {K, kVtx, "> 1"}, {K, "", kSel}}},
      5),
    B("CloseDart", "Dat_CloseDart", {{{K}, {P}, {K, kVtx, "> 1"}, {K, "", kSel}}}, 6),
    B("FoldDart", "Dat_FoldDart", {{{K}, {K, "", kSel}, {P}, {V, "", kChoice}}}, 7),
    B("FoldDart1", "Dat_FoldDart1",
      {{{K}, {P, "", kSel}, {K, "", "Not Same Prev. 2 Sel."}, {P, "", kSel}, {V, "", kChoice}}}, 19),
    B("TuckDart", "Dat_TuckDart",
      {{{K},
        {K, "", kSel},
        {V, "", "> 0"},
        {V, "", ">= 1"},
        {V, "", "> 0"},
        {P},
        {K, kVtx, "> 1"},
        {K, "", kSel},
        {V, "", kChoice}}},
      9),
    B("GatherDart", "Dat_GatherDart",
      {{{K}, {K, "", kSel}, {V, "", ">= 1"}, {P}, {K, kVtx, "> 1"}, {K, "", kSel}}}, 8),
    B("SurplusDart", "Dat_SurplusDart", {{{K, kVtx}, {K, kVtx, kSel}, {V, "", kNonZero}}}, 23),
    B("ExpandWidth", "Dat_ExpandWidth", {{{K}, {K, "", kSel}, {K, "", kSel2}, {V, "", "> 0"}}}, 13),
    B("ExpandHigh", "Dat_ExpandHigh", {{{K}, {K, "", kSel}, {K, "", kSel2}, {V, "", "> 0"}}}, 14),
    B("ExpandLine", "Dat_ExpandLine2", {{{P}, {P, "", kOnePt, 66}, {V, "", "", -28}, {V}}}, 15),
    B("ExpandLines", "Dat_ExpandLines2",
      {{{P}, {P, "", kOnePt, 66}, {V, "", kWhole, -28}, {V, "", "> 0"}, {V, "", "> 0"}, {V, "", "", -29}, {V}}},
      16),
    B("ExpandAverage", "Dat_ExpandAverage",
      {{{K}, {K, "", kSel}, {K, "", kSel2}, {K, "", "Not Same Prev. 3 Sel."}, {V, "", kWhole}, {V, "", kPositive},
        {V, "", kPositive}}},
      24),
    B("ParallelPleat", "Dat_ParallelPleat2",
      {{{P}, {P, "", kOnePt, 66}, {P}, {V, "", "Ino > 1"}, {V, "", ">= 1", -21}, {V, "", "> 0"}, {V, "", "> 0"},
        {V, "", "> 0", -31}, {V, "", "> 0"}, {V, "", kChoice}, {T, "", "", -32}}},
      17),
    B("PosPosPleat", "Dat_PosPosPleat2",
      {{{P}, {P, "", kOnePt, 66}, {V, "", ">= 1", -28}, {V, "", "> 0"}, {V, "", "> 0"}, {V, "", "> 0", -29},
        {V, "", "> 0"}, {V, "", kChoice}, {T, "", "", -30}}},
      18),
    B("OppositePleat", "Dat_OppositePleat", {{{P}, {P, "", kOnePt, 66}, {V}}}, 26),
    // Each symbol taken is the cut of one spread; the command starts again for the next.
    {"ExpandSymbol", "", "Dat_ExpandSymbol", {{{S}, {V}, {V}}}, 1, words::LoadPieceFormWords, kDartGroup, 20,
     ButtonForm::Stepped, 0, 0, kPieceSelection},
    B("ModClosedDart", "Dat_ModifyCloseDart", {{{K}, {K, "", kSel}, {K, kVtx, "> 1"}, {K, "Create Curve", kSel}}}, 10),
    // One pass per dart: steps 4 to 6 again until the count is given.
    {"ModClosedDarts", "", "Dat_ModifyCloseDarts",
     {{{V, "Step6,Create Curve?", "Integer 1~6"},
       {K, "", "", -86},  // the passes' cut-line chain, erased when the command is cleared
       {K, "", kSel},
       {K, kVtx, "> 1"},
       {K, kVtx, kSel},
       {K, "Create Curve", kSel}}},
     4, words::LoadPieceFormWords, kDartGroup, 11, ButtonForm::Stepped, 0, 0, kPieceSelection},
};

// The picture buttons in their places (twips), numbered as their pictures.
struct PictureButton {
  std::string_view control;
  float left, top;
  bool framed;  // inside Frame1
};
constexpr PictureButton kPictureButtons[] = {
    {"OpenDart", 30, 420, false},       {"OpenDart1", 600, 420, false},     {"OpenDart2", 1170, 420, false},
    {"RotateDart", 30, 990, false},     {"Rotate1to2", 600, 990, false},    {"Rotate2in1", 1170, 990, false},
    {"GatherDart", 30, 1560, false},    {"TuckDart", 600, 1560, false},     {"SurplusDart", 1170, 1560, false},
    {"CloseDart", 30, 2130, false},     {"OpenDart3", 600, 2130, false},    {"FoldDart", 30, 2700, false},
    {"FoldDart1", 600, 2700, false},    {"ModClosedDart", 60, 600, true},   {"ModClosedDarts", 600, 600, true},
    {"ExpandWidth", 30, 4620, false},   {"ExpandHigh", 600, 4620, false},   {"ExpandLine", 30, 5190, false},
    {"ExpandLines", 600, 5190, false},  {"ExpandAverage", 1170, 5190, false}, {"ExpandCurve", 30, 5760, false},
    {"ExpandSymbol", 600, 5760, false}, {"ParallelPleat", 30, 6330, false}, {"PosPosPleat", 600, 6330, false},
    {"OppositePleat", 1170, 6330, false},
};

void Activate(Program& p, ui::Form& f) {
  if (p.command.AutoCurveMode > 1) p.command.AutoCurveMode = 1;
  if (ui::Control* c = f.Find("AutoCrvChk"))
    ui::SetValue(p.os->windows, *c, p.command.AutoCurveMode < 0 ? 0 : p.command.AutoCurveMode);
}

ui::Control& Put(ui::Form& f, ui::Kind kind, std::string_view name, std::string_view caption, float left, float top,
                 float width, float height, ui::Control* parent = nullptr) {
  ui::Control& c = f.Add(kind, std::string(name));
  c.caption = std::string(caption);
  c.left = left, c.top = top, c.width = width, c.height = height;
  c.container = parent;
  c.fontName = "Times New Roman", c.fontSize = 12;
  return c;
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Darts";
  f.borderStyle = ui::BorderStyle::None;
  f.left = 60, f.top = 1575, f.width = 1740, f.height = 7185;
  ui::Control& sel = Put(f, ui::Kind::CommandButton, "SelPcs", "Select Piece", 0, 30, 1740, 315);
  sel.on.Click = [&p](ui::Control&) { PressDartButton(p, "SelPcs"); };
  ui::Control& frame = Put(f, ui::Kind::Frame, "Frame1", "Modify Closed", 0, 3330, 1740, 1215);
  frame.backColor = 0xC0FFC0;
  ui::Control& autoCurve = Put(f, ui::Kind::CheckBox, "AutoCrvChk", "Auto Curve", 45, 270, 1635, 315, &frame);
  autoCurve.backColor = 0xC0FFC0;
  autoCurve.on.Click = [&p](ui::Control& c) {
    if (p.command.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, kHelpAutoCurve);
      return;
    }
    p.command.AutoCurveMode = static_cast<int16_t>(c.value);
  };
  for (const PictureButton& b : kPictureButtons) {
    ui::Control& c =
        Put(f, ui::Kind::CommandButton, b.control, "", b.left, b.top, 540, 540, b.framed ? &frame : nullptr);
    c.picture = DartButtonPicture(b.control);
    const std::string control(b.control);
    c.on.Click = [&p, control](ui::Control&) { PressDartButton(p, control); };
  }
  f.on.Activate = [&p](ui::Form& form) { Activate(p, form); };
}

}  // namespace

std::span<const PaletteButton> DartPalette() { return kButtons; }

std::string DartButtonPicture(std::string_view control) {
  int n = 0;
  for (const PictureButton& b : kPictureButtons) {
    ++n;
    if (b.control == control) return std::string(kPictures) + (n < 10 ? "0" : "") + std::to_string(n) + ".png";
  }
  return {};
}

void RegisterDartPalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kDartForm), [&p](ui::Form& f) { Design(p, f); });
}

namespace {

constexpr int16_t kHelpExpandCurve = 5605;

// "ExpandCurve": the cut is a curve drawn first in the curve window, which
// then starts "Dat_ExpandCurve2".
void ExpandCurveButton(Program& p) {
  command::ClearCommand(p);
  auto& r = p.command.record;
  r.PreselectKind = kPieceSelection;
  p.command.CommandIconSet = 1;
  if (p.os)
    if (ui::Form* hp = ui::FindForm(p.os->windows, "Hp"))
      if (ui::Control* icon = hp->Find("ImageIcon")) icon->picture = DartButtonPicture("ExpandCurve");
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, kHelpExpandCurve);
    return;
  }
  command::OpenCurveWindowFor(p, "Dat_ExpandCurve2");
}

}  // namespace

void PressDartButton(Program& p, std::string_view control) {
  if (control == "ExpandCurve") return ExpandCurveButton(p);
  const PaletteButton* b = drafting::FindButton(kButtons, control);
  if (!b) return;
  drafting::RunPaletteButton(p, *b, DartButtonPicture(control));
  if (control == "SelPcs") p.command.record.PreselectKind = 0;
}

}  // namespace tamsu::darts
