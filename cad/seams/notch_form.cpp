// cad/seams: the notch palette (notch_form.h).
#include "cad/seams/notch_form.h"

#include <cstdio>
#include <string>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/program.h"
#include "cad/seams/palette_layout.h"
#include "cad/words/form_words.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::seams {

namespace {

namespace ui = platform::ui;
using drafting::ButtonForm;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, K = command::kStepControlPoint,
                  E = command::kStepElementPair, N = command::kStepNotchVertex, S = command::kStepSymbolVertex;
constexpr int16_t kPieceNotch = 11;  // a notch vertex and the piece it belongs to
constexpr int16_t kNotchWalkOp = 181;
constexpr int16_t kCutLineChainOp = -86;  // the passes' cut-line chain, erased when the command is cleared
constexpr int16_t kPieceSelection = 6;
constexpr int16_t kNotchGroup = 9, kMeasureGroup = 3;
constexpr int16_t kSeamControlPoints = -53, kSecondPointOp = 66;
constexpr std::string_view kPiecePick = "06 Sm Sgm", kSel = "Not Same Prev. Sel.", kOnePt = "Not Same Prev. 1Pt";
constexpr std::string_view kPictures = "C:\\ProTamsu\\DazEdev\\Picture\\NotchList";
constexpr int16_t kKinds = 13, kNoKind = 10;

// A picture button: its command shows its picture as the help icon.
constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                          int16_t group = kNotchGroup, int16_t preselect = kPieceSelection) {
  return {control, "", command, steps, repeat, words::LoadPieceFormWords, group, item, ButtonForm::Stepped, 0, 0,
          preselect};
}
// A captioned button: no icon, no piece asked for first.
constexpr PaletteButton C(std::string_view control, std::string_view caption, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item) {
  return {control, caption, command, steps, repeat, words::LoadPieceFormWords, kNotchGroup, item};
}

constexpr std::array<PaletteStep, command::kMaxSteps> kTwoPoints = {{{P}, {P, "", kOnePt, kSecondPointOp}}};
constexpr std::array<PaletteStep, command::kMaxSteps> kLegEnds = {{{K}, {K, "", kSel}}};
constexpr std::array<PaletteStep, command::kMaxSteps> kVectorAndNotch = {{{P}, {P, "", kOnePt}, {kPieceNotch}}};
constexpr std::array<PaletteStep, command::kMaxSteps> kScope = {{{V, "", "Integer 0~1"}}};
constexpr std::array<PaletteStep, command::kMaxSteps> kPathDistance = {{{K}, {K, "", kSel}, {V}}};
constexpr std::array<PaletteStep, command::kMaxSteps> kSeamPathDistance = {
    {{K, "", "", kSeamControlPoints}, {K, "", kSel}, {V}}};
constexpr std::array<PaletteStep, command::kMaxSteps> kPathParts = {{{K}, {K, "", kSel}, {V, "", "Integer > 0"}}};
constexpr std::array<PaletteStep, command::kMaxSteps> kSeamPathParts = {
    {{K, "", "", kSeamControlPoints}, {K, "", kSel}, {V, "", "Integer > 0"}}};

constexpr PaletteButton kButtons[] = {
    C("SelPcs", "Select Piece", "Pcs_SelPcs", {{{E, kPiecePick}}}, 0, 1),
    C("Length", "Length", "Noc_Length", {{{V}}}, 0, 2),
    B("EachSide", "Noc_EachSide", {{{K, "Vtx"}}}, 1, 3),
    B("AlongCrv", "Noc_AlongCrv", {{{K}, {K, "", kSel}}}, 1, 4),
    B("Dir2pt", "Noc_Dir2pt", kTwoPoints, 1, 5),
    B("SelCtrlPt", "Noc_SelCtrlPt", {{{K}}}, 1, 6),
    B("SnapPos", "Noc_SnapPos", {{{P}}}, 1, 7),
    B("Dir2PtLen", "Noc_Dir2PtLen", kTwoPoints, 1, 8),
    B("Len2Pos", "Noc_Len2Pos", kTwoPoints, 1, 8),
    B("Len2PosPt", "Noc_Len2PosPt", kTwoPoints, 1, 8),
    B("ParaSeam", "Noc_ParaSeam", {{{K, "", "", kSeamControlPoints}, {K, "", kSel}, {V, "", "<> 0"}}}, 1, 9),
    B("FixPcsItv", "Noc_FixPcsItv", kPathDistance, 1, 7, kMeasureGroup),
    B("FixSeamItv", "Noc_FixSeamItv", kSeamPathDistance, 1, 7, kMeasureGroup),
    B("DividePcsItv", "Noc_DividePcsItv", kPathParts, 1, 8, kMeasureGroup),
    B("DivideSeamItv", "Noc_DivideSeamItv", kSeamPathParts, 1, 8, kMeasureGroup),
    B("OpenDartNotch", "Noc_OpenDartNotch", kLegEnds, 0, 9),
    B("OpenDart1Notch", "Noc_OpenDart1Notch", kLegEnds, 0, 9),
    B("CloseEdge", "Noc_CloseEdge",
      {{{V, "Step5,Create Curve?", "Integer 1~6"}, {P, "", "", kCutLineChainOp}, {P, "", kOnePt}, {P},
        {P, "Create Curve", kOnePt}}},
      2, 10),
    B("CloseDarts", "Noc_CloseDarts",
      {{{V, "Step6,Create Curve?", "Integer 1~6"}, {P, "", "", kCutLineChainOp}, {P, "", kOnePt}, {K, "Vtx", "> 1"},
        {K, "Vtx", kSel}, {K, "Create Curve", kSel}}},
      4, 11),
    B("FoldDart", "Noc_FoldDart", {{{K}, {K, "", kSel}, {P}, {V}}}, 1, 12, kNotchGroup, 0),
    B("Walk", "Noc_Walks",
      {{{P}, {P, "", kOnePt}, {P}, {P, "", kOnePt}, {V}, {P, "", "", kNotchWalkOp}, {V, "", "Integer 0~1"}}}, 5, 13,
      kNotchGroup, 0),
    B("DelOneNotch", "Noc_DelOneNotch", {{{N}}}, 1, 14),
    {"DelNotch", "", "Pcs_DelNotch", {{{E, kPiecePick}}}, 1, words::LoadPieceFormWords, kNotchGroup, 15},
    B("PcsToSeam", "Noc_PcsToSeam", {{{N}}}, 1, 16),
    B("MoveNotch", "Noc_MoveNotch", kVectorAndNotch, 3, 17),
    B("MirrorNotch", "Noc_MirrorNotch", kVectorAndNotch, 3, 18),
    {"SymToNoc", "Sym. to Noc.", "Noc_SymToNoc", {{{S}}}, 1, words::LoadPieceFormWords, kNotchGroup, 50,
     ButtonForm::Stepped, 0, 0, kPieceSelection},
    C("ChnNocSeam3", "V>S", "Noc_ChnNoc3ToSeam1", kScope, 0, 31),
    C("ChnNocSeam13", "U>S", "Noc_ChnNoc13ToSeam1", kScope, 0, 31),
    C("ChnNocSeam4", "W>S", "Noc_ChnNoc4ToSeam1", kScope, 0, 31),
    C("ChnNocTtoI", "T>I", "Noc_ChnNocTtoI", kScope, 0, 34),
    C("ChnNocItoT", "I>T", "Noc_ChnNocItoT", kScope, 0, 35),
    C("ChnNocUtoI", "U>I", "Noc_ChnNocUtoI", kScope, 0, 36),
    C("ChnNocItoU", "I>U", "Noc_ChnNocItoU", kScope, 0, 37),
};

// The kind picker's size commands: kinds 5 and 6, 3, 4 and 13, then 7 and
// 12 and last 11 (the ladder asks in words of its own).
constexpr PaletteButton kSizeCommands[] = {
    C("NocTp", "", "Noc_YLength", {{{V}}}, 0, 32),
    C("NocTp", "", "Noc_ConcaveWidth", {{{V}}}, 0, 33),
    C("NocTp", "", "Noc_ButtonAlign", {{{V, "NoDcAv"}, {V, "", "Integer 0~2"}}}, 0, 30),
    C("NocTp", "", "Noc_ButtonAlign", {{{V, "NoDcAv"}, {V, "", "Integer 0~2"}}}, 0, 29),
};

std::string Picture(int16_t n) {
  char number[4];
  std::snprintf(number, sizeof number, "%02d", n);
  return std::string(kPictures) + number + ".png";
}

// While the palette puts its values on its controls their clicks do nothing.
struct Activating {
  Program& p;
  explicit Activating(Program& q) : p(q) { p.pieces.FormActivating = 1; }
  ~Activating() { p.pieces.FormActivating = 0; }
  Activating(const Activating&) = delete;
  Activating& operator=(const Activating&) = delete;
};

void MarkKind(Program& p) {
  if (p.seams.MarkNotchType) p.seams.MarkNotchType(p);
}

void Activate(Program& p) {
  Activating busy(p);
  MarkKind(p);
  ShowNotchSizes(p);
}

ui::Control& Put(ui::Form& f, ui::Kind kind, std::string_view name, std::string_view caption, Place at,
                 int16_t index = -1) {
  return PutControl(f, kind, name, caption, at, nullptr, index);
}

void Rule(ui::Form& f, std::string_view name, float top) { PutRule(f, name, {0, top, 1740, 15}); }

void Design(Program& p, ui::Form& f) {
  f.caption = "Notch";
  f.borderStyle = ui::BorderStyle::None;
  f.width = 1740, f.height = 9300;
  const auto button = [&](std::string_view name, std::string_view caption, Place at) -> ui::Control& {
    ui::Control& c = Put(f, ui::Kind::CommandButton, name, caption, at);
    const std::string control(name);
    c.on.Click = [&p, control](ui::Control&) { PressNotchButton(p, control); };
    return c;
  };
  const auto picture = [&](std::string_view name, int column, float top) {
    drafting::MakePictureButton(button(name, "", {30 + 570 * static_cast<float>(column), top, 540, 540}));
  };
  button("SelPcs", "Select Piece", {0, 30, 1740, 315});
  button("Length", "Length", {30, 420, 540, 315});
  ui::Control& label = Put(f, ui::Kind::Label, "NocTypLab", "", {600, 450, 1110, 255});
  label.backColor = 0xFFFFFF;
  label.alignment = 2;
  label.on.Click = [&p](ui::Control&) { PressNotchButton(p, "Length"); };

  // The kind picker: four pictures a row, the kinds in order without 10.
  ui::Control& list = Put(f, ui::Kind::Image, "NotchList", "", {0, 0, 0, 0});
  list.visible = false;
  for (int16_t n = 1; n <= 2 * kKinds; ++n) list.imageList.push_back(Picture(n));
  int slot = 0;
  for (int16_t k = 1; k <= kKinds; ++k) {
    if (k == kNoKind) continue;
    const float left = 30 + 420 * static_cast<float>(slot % 4), top = 840 + 420 * static_cast<float>(slot / 4);
    ui::Control& kind = Put(f, ui::Kind::Image, "NocTp", "", {left, top, 360, 360}, k);
    kind.picture = Picture(static_cast<int16_t>(2 * k - 1));
    kind.on.Click = [&p](ui::Control& c) { PickNotchKind(p, c.index); };
    ++slot;
  }

  // The conversions and the cuts into the seam line.
  const char* const kConversions[][2] = {{"ChnNocTtoI", "T>I"}, {"ChnNocItoT", "I>T"},   {"ChnNocUtoI", "U>I"},
                                         {"ChnNocItoU", "I>U"}, {"ChnNocSeam3", "V>S"},  {"ChnNocSeam4", "W>S"},
                                         {"ChnNocSeam13", "U>S"}};
  for (size_t i = 0; i < std::size(kConversions); ++i)
    button(kConversions[i][0], kConversions[i][1],
           {30 + 420 * static_cast<float>(i % 4), 2160 + 360 * static_cast<float>(i / 4), 390, 315});
  Rule(f, "Line1", 2880);

  // Placing.
  const char* const kPlacing[] = {"EachSide",  "AlongCrv",  "Dir2pt",       "SelCtrlPt",  "SnapPos",
                                  "Dir2PtLen", "Len2Pos",   "Len2PosPt",    "ParaSeam",   "FixPcsItv",
                                  "FixSeamItv", "DividePcsItv", "DivideSeamItv"};
  for (size_t i = 0; i < std::size(kPlacing); ++i)
    picture(kPlacing[i], static_cast<int>(i % 3), 2940 + 570 * static_cast<float>(i / 3));
  Rule(f, "Line2", 5820);
  const char* const kDarts[] = {"OpenDartNotch", "OpenDart1Notch", "CloseEdge", "CloseDarts", "FoldDart"};
  for (size_t i = 0; i < std::size(kDarts); ++i)
    picture(kDarts[i], static_cast<int>(i % 3), 5880 + 570 * static_cast<float>(i / 3));
  Rule(f, "Line3", 7020);
  const char* const kEdits[] = {"Walk", "PcsToSeam", "MoveNotch", "MirrorNotch", "DelOneNotch", "DelNotch"};
  for (size_t i = 0; i < std::size(kEdits); ++i)
    picture(kEdits[i], static_cast<int>(i % 3), 7080 + 570 * static_cast<float>(i / 3));
  button("SymToNoc", "Sym. to Noc.", {30, 8280, 1680, 315});
  f.on.Activate = [&p](ui::Form&) { Activate(p); };
}

}  // namespace

std::span<const PaletteButton> NotchPalette() { return kButtons; }
std::span<const PaletteButton> NotchSizeCommands() { return kSizeCommands; }

void RegisterNotchPalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kNotchForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressNotchButton(Program& p, std::string_view control) {
  const PaletteButton* b = drafting::FindButton(kButtons, control);
  if (!b) return;
  drafting::RunPaletteButton(p, *b, b->caption.empty() ? control : std::string_view{});
  if (control == "SelPcs") p.command.record.PreselectKind = 0;
}

void PickNotchKind(Program& p, int16_t k) {
  if (p.pieces.FormActivating != 0) return;
  command::ClearCommand(p);
  p.seams.NotchType = k;
  MarkKind(p);
  const PaletteButton* size = nullptr;
  if (k == 5 || k == 6) size = &kSizeCommands[0];
  else if (k == 3 || k == 4 || k == 13) size = &kSizeCommands[1];
  else if (k == 7 || k == 12) size = &kSizeCommands[2];
  else if (k == 11) size = &kSizeCommands[3];
  if (size) drafting::RunPaletteButton(p, *size);
  ShowNotchSizes(p);
}

void ShowNotchSizes(Program& p) {
  if (p.seams.ShowNotchLabel) p.seams.ShowNotchLabel(p);
}

}  // namespace tamsu::seams
