// cad/workspace/conversion: the workspace palettes SelGeoFrm (menu code
// 8000), SelEleFrm (8100), SelPatFrm (8200) and ConversionFrm (8300). Every
// button only defines its "Wks" command and starts it; SelEleFrm shows
// ElementMergeOption, ConversionFrm KeepSelection, DuplicateWorkspace and
// RepeatCount. The words are the workspace words, groups 0 to 3.
#include <array>
#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/workspace/conversion/conversion.h"
#include "cad/workspace/conversion/conversion_internal.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::workspace {

namespace {

namespace ui = platform::ui;
using drafting::ButtonForm;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, E = command::kStepElementPair;
constexpr std::string_view kOnePt = "Not Same Prev. 1Pt";
constexpr int16_t kCorner = 71;  // the rubber band of a frame's second corner
constexpr int16_t kHelpMerge = 8101, kHelpNewPattern = 8102, kHelpKeep1 = 8301, kHelpKeep2 = 8302,
                  kHelpDuplicate = 8303, kHelpRepeat = 8304;

constexpr PaletteButton W(std::string_view control, std::string_view caption, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t group,
                          int16_t item) {
  return {control, caption, command, steps, repeat, words::LoadWorkspaceFormWords, group, item};
}
constexpr PaletteButton Now(std::string_view control, std::string_view caption, std::string_view command,
                            int16_t group, int16_t item, drafting::FormWordLoader words = words::LoadWorkspaceFormWords) {
  return {control, caption, command, {}, 0, words, group, item, ButtonForm::Stepless};
}
constexpr std::array<PaletteStep, command::kMaxSteps> Frame() { return {{{P}, {P, "", kOnePt, kCorner}}}; }
constexpr std::array<PaletteStep, command::kMaxSteps> MarkFrame() {
  return {{{P}, {P, "", kOnePt, kCorner}, {E, "06 Sm Sgm"}}};
}
constexpr std::array<PaletteStep, command::kMaxSteps> Pick(std::string_view mode) { return {{{E, mode}}}; }

// The notch-line buttons say what they do in fixed words.
void NotchLinePrompt(Program& p, int16_t, int16_t) {
  p.command.record.StepPrompts[0] = "Change Practical Line to Notch Line";
}
void OtherNotchPrompt(Program& p, int16_t, int16_t) {
  p.command.record.StepPrompts[0] = "Change Other Practical Line to Notch Line";
}

constexpr PaletteButton kGeometry[] = {
    W("FramePt", "Frame Point", "Wks_FramePt", Frame(), 1, 0, 1),
    W("FrameCr", "Frame Circle", "Wks_FrameCr", Frame(), 1, 0, 2),
    W("EachGeo", "Each Geometry", "Wks_EachGeo", Pick("02 Pt Ln Cr"), 1, 0, 3),
    W("EachPt", "Each Point", "Wks_EachPt", Pick("02 Pt"), 1, 0, 4),
    W("EachLn", "Each Line", "Wks_EachLn", Pick("02 Ln"), 1, 0, 5),
    W("EachCr", "Each Circle", "Wks_EachCr", Pick("02 Cr"), 1, 0, 6),
    Now("ClsSelGeo", "Clear All Geo", "Wks_ClsSelGeo", 0, 7),
};

constexpr PaletteButton kElements[] = {
    W("FrameEle", "Frame Element", "Wks_FrameEle", Frame(), 1, 1, 1),
    W("EachEle", "Each Element", "Wks_EachEle", Pick("04 Sgm Arc Cir"), 1, 1, 2),
    W("EachSeg", "Each Segment", "Wks_EachSeg", Pick("04 Sgm"), 1, 1, 3),
    W("EachArc", "Each Arc", "Wks_EachArc", Pick("04 Arc"), 1, 1, 4),
    W("EachCir", "Each Circle", "Wks_EachCir", Pick("04 Cir"), 1, 1, 5),
    W("ContiCrv", "Polygon,Curve", "Wks_ContiCrv", Pick("04 Sgm"), 1, 1, 6),
    W("PartCrv", "Part  Poly,Crv", "Wks_PartCrv", {{{E, "04 Sm"}, {E, "04 Sm", "Not Same Prev. Search"}}}, 1, 1, 7),
    Now("PracChnNotch", "Notch Line", "Wks_PracChnNotch", 1, 0, NotchLinePrompt),
    Now("OtherChnNotch", "Other Notch", "Wks_OtherChnNotch", 1, 0, OtherNotchPrompt),
    W("FrameNotch", "Frame Notch", "Wks_FrameNotch", MarkFrame(), 1, 1, 8),
    W("FrameSymbol", "Frame Symbol", "Wks_FrameSymbol", MarkFrame(), 1, 1, 9),
    Now("ClsSelEle", "Clear All Ele", "Wks_ClsSelEle", 1, 12),
};

constexpr PaletteButton kObjects[] = {
    W("FramePats", "Frame Patterns", "Wks_FramePats", Frame(), 1, 2, 1),
    W("SelPat", "Select Pattern", "Wks_SelPat", Pick("04 Sm Sgm Ac Arc Cir"), 1, 2, 2),
    W("SelPcs", "Select Piece", "Wks_SelPcs", Pick("06 Sm Sgm"), 1, 2, 3),
    W("SelPdg", "Select DigiPiece", "Wks_SelPdg", Pick("14 Sm Sgm"), 1, 2, 4),
    W("SelDim", "Select Dim", "Wks_SelDim", Pick("10 Box"), 1, 2, 5),
    W("SelTxt", "Select Text", "Wks_SelTxt", Pick("12 Sm Sgm Box"), 1, 2, 6),
    W("SelHat", "Select Hatch", "Wks_SelHat", Pick("08 Sm Sgm Ac Arc Cir"), 1, 2, 7),
    Now("ClsSelPats", "Clear All Pats", "Wks_ClsSelPats", 2, 8),
};

constexpr PaletteButton kConversion[] = {
    W("SelPat", "Select Pattern", "Wks_SelPat", Pick("04 Sm Sgm Ac Arc Cir"), 1, 2, 2),
    W("SelPcs", "Select Piece", "Wks_SelPcs", Pick("06 Sm Sgm"), 1, 2, 3),
    W("FramePt", "Frame Point", "Wks_FramePt", Frame(), 1, 0, 1),
    W("FrameNotch", "Frame Notch", "Wks_FrameNotch", MarkFrame(), 1, 1, 8),
    W("FrameSymbol", "Frame Symbol", "Wks_FrameSymbol", MarkFrame(), 1, 1, 9),
    W("FramePats", "Frame Patterns", "Wks_FramePats", Frame(), 1, 2, 1),
    W("Repeat", "Repeat", "Wks_Repeat", {{{V, "", "> 0"}}}, 1, 3, 1),
    W("Copy", "", "Wks_Copy", {{{P}, {P}}}, 0, 3, 2),
    W("Rotates", "", "Wks_Rotate", {{{V, "NoDcAv"}, {P}}}, 0, 3, 3),
    W("Increase", "", "Wks_Increase", {{{V, "", "<> 0"}, {P}}}, 0, 3, 4),
    {"Shrink", "", "Wks_Shrink", {{{V, "NoDcAv", "> 0"}, {V, "NoDcAv", "> 0"}}}, 0, words::LoadPieceFormWords, 7, 9},
    // The mode typed in step 1 rewrites the later steps ("Mirror Line").
    W("Mirror", "", "Wks_Mirror", {{{V, "Mirror Line", "Integer 0~2"}, {P}, {P}}}, 0, 3, 6),
    W("Rel2pts", "", "Wks_Rel2pts", {{{P}, {P, "", kOnePt}, {P}, {P, "", kOnePt}}}, 0, 3, 10),
    Now("EditColor", "Edit Color", "Wks_EditColor", 3, 11),
    Now("FinishSeam", "Finish Seam", "Wks_FinishSeam", 3, 15),
    Now("SymToPcs", "Symbol To Piece", "Wks_SymToPcs", 3, 16),
    Now("SymToPcsToSti", "Symbol To Piece, Seam", "Wks_SymToPcs+PcsToSti", 3, 17),
    Now("NocToPcs", "Notch To Piece", "Wks_NocToPcs", 3, 18),
    Now("ClsAllSel", "Clear All Sel", "Wks_ClsAllSel", 3, 13),
    Now("DelAllSel", "Delete All Sel", "Wks_DelAllSel", 3, 14),
};

constexpr std::string_view kGeoForm = "SelGeoFrm", kEleForm = "SelEleFrm", kPatsForm = "SelPatFrm",
                           kConversionForm = "ConversionFrm";

ui::Form* Loaded(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }

struct Activating {
  Program& p;
  explicit Activating(Program& q) : p(q) { p.pieces.FormActivating = 1; }
  ~Activating() { p.pieces.FormActivating = 0; }
  Activating(const Activating&) = delete;
  Activating& operator=(const Activating&) = delete;
};

void SetBox(Program& p, ui::Form& f, std::string_view name, int32_t value) {
  if (ui::Control* c = f.Find(std::string(name))) ui::SetValue(p.os->windows, *c, value);
}

// An option box's click: nothing while the window puts its values on it;
// with the help window open its help, the option unchanged (the box shows
// it again); otherwise `set` takes the box's value.
template <typename Set>
void OptionClick(Program& p, ui::Control& c, int16_t help, int16_t shown, Set set) {
  if (p.pieces.FormActivating != 0) return;
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, help);
    Activating busy(p);
    ui::SetValue(p.os->windows, c, shown);
    return;
  }
  set(static_cast<int16_t>(c.value));
}

struct Place {
  float left, top, width, height;
};

ui::Control& Put(ui::Form& f, ui::Kind kind, std::string_view name, std::string_view caption, Place at,
                 ui::Control* parent = nullptr) {
  ui::Control& c = f.Add(kind, std::string(name));
  c.caption = std::string(caption);
  c.left = at.left, c.top = at.top, c.width = at.width, c.height = at.height;
  c.container = parent;
  if (kind != ui::Kind::Frame) c.fontName = "Times New Roman", c.fontSize = 12;
  return c;
}

constexpr float kWidth = 1740, kRow = 360, kButtonHeight = 315;

void Button(Program& p, ui::Form& f, std::string_view form, const PaletteButton& b, Place at,
            ui::Control* parent = nullptr) {
  ui::Control& c = Put(f, ui::Kind::CommandButton, b.control, b.caption, at, parent);
  if (b.caption.empty()) drafting::MakePictureButton(c);  // a button without a caption shows its picture
  const std::string owner(form), control(b.control);
  c.on.Click = [&p, owner, control](ui::Control&) { PressWorkspaceButton(p, owner, control); };
}

// A column of buttons from `top`; returns the top below it.
float Column(Program& p, ui::Form& f, std::string_view form, std::span<const PaletteButton> rows, float top,
             ui::Control* parent = nullptr, float left = 0, float width = kWidth) {
  for (const PaletteButton& b : rows) {
    Button(p, f, form, b, {left, top, width, kButtonHeight}, parent);
    top += kRow;
  }
  return top;
}

void DesignGeometry(Program& p, ui::Form& f) {
  f.caption = "sGeo";
  f.borderStyle = ui::BorderStyle::None;
  f.width = kWidth;
  f.height = Column(p, f, kGeoForm, kGeometry, 30) + 60;
}

void DesignObjects(Program& p, ui::Form& f) {
  f.caption = "sPats";
  f.borderStyle = ui::BorderStyle::None;
  f.width = kWidth;
  f.height = Column(p, f, kPatsForm, kObjects, 30) + 60;
}

void ActivateElements(Program& p, ui::Form& f) {
  Activating busy(p);
  SetBox(p, f, p.workspace.ElementMergeOption != 0 ? "MergePatEle" : "NewPatEle", 1);
}

void DesignElements(Program& p, ui::Form& f) {
  f.caption = "sEle";
  f.borderStyle = ui::BorderStyle::None;
  f.width = kWidth;
  const std::span<const PaletteButton> rows(kElements);
  ui::Control& pattern = Put(f, ui::Kind::Frame, "Frame1", "Pattern", {0, 30, kWidth, 0});
  ui::Control& merge = Put(f, ui::Kind::OptionButton, "MergePatEle", "Merge", {60, 270, 1605, 255}, &pattern);
  ui::Control& fresh = Put(f, ui::Kind::OptionButton, "NewPatEle", "New Pattern", {60, 540, 1605, 255}, &pattern);
  // With the help window open the option shown is put back.
  const auto option = [&p, &f](int16_t help, int16_t value) {
    return [&p, &f, help, value](ui::Control& c) {
      if (p.pieces.FormActivating != 0 || c.value == 0) return;
      if (p.command.HelpWindowVisible) {
        command::ShowMenuCodeHelp(p, help);
        ActivateElements(p, f);
        return;
      }
      p.workspace.ElementMergeOption = value;
    };
  };
  merge.on.Click = option(kHelpMerge, 1);
  fresh.on.Click = option(kHelpNewPattern, 0);
  float top = Column(p, f, kEleForm, rows.subspan(0, 9), 840, &pattern, 60, 1605);
  pattern.height = top + 60;
  ui::Control& piece = Put(f, ui::Kind::Frame, "Frame2", "Piece", {0, pattern.top + pattern.height + 60, kWidth, 0});
  top = Column(p, f, kEleForm, rows.subspan(9, 2), 270, &piece, 60, 1605);
  piece.height = top + 60;
  top = Column(p, f, kEleForm, rows.subspan(11), piece.top + piece.height + 60);
  f.height = top + 60;
  f.on.Activate = [&p](ui::Form& form) { ActivateElements(p, form); };
}

void ActivateConversion(Program& p, ui::Form& f) {
  Activating busy(p);
  const int32_t keep = p.workspace.KeepSelection < 0 ? -p.workspace.KeepSelection : p.workspace.KeepSelection;
  SetBox(p, f, "KeepOrigin1", keep != 0 ? 1 : 0);
  SetBox(p, f, "KeepOrigin2", keep != 0 ? 1 : 0);
  SetBox(p, f, "DupWs1", p.workspace.DuplicateWorkspace != 0 ? 1 : 0);
  ShowRepeatCount(p);
}

void KeepClick(Program& p, ui::Form& f, ui::Control& c, int16_t help, std::string_view other) {
  OptionClick(p, c, help, p.workspace.KeepSelection != 0 ? 1 : 0, [&](int16_t v) {
    p.workspace.KeepSelection = v;
    Activating busy(p);
    SetBox(p, f, other, v);
  });
}

void DesignConversion(Program& p, ui::Form& f) {
  f.caption = "Conversion";
  f.borderStyle = ui::BorderStyle::None;
  f.width = kWidth;
  const std::span<const PaletteButton> rows(kConversion);
  float top = Column(p, f, kConversionForm, rows.subspan(0, 6), 30);
  ui::Control& first = Put(f, ui::Kind::Frame, "Frame1", "Transfer1", {0, top + 30, kWidth, 0});
  ui::Control& keep1 = Put(f, ui::Kind::CheckBox, "KeepOrigin1", "Keep Select", {60, 270, 1605, 255}, &first);
  ui::Control& dup = Put(f, ui::Kind::CheckBox, "DupWs1", "Duplicate Ws", {60, 540, 1605, 255}, &first);
  Button(p, f, kConversionForm, rows[6], {60, 840, 1000, kButtonHeight}, &first);
  ui::Control& repeat = Put(f, ui::Kind::Label, "RepeatLab", "", {1100, 870, 565, 255}, &first);
  repeat.backColor = 0xFFFFFF;
  repeat.alignment = 2;
  repeat.on.Click = [&p](ui::Control&) {
    if (p.pieces.FormActivating == 0 && p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, kHelpRepeat);
  };
  // The transform pictures show their names until the pictures are drawn.
  for (int i = 0; i < 4; ++i)
    Button(p, f, kConversionForm, rows[static_cast<size_t>(7 + i)],
           {60.0f + static_cast<float>(i % 2) * 840, 1230.0f + static_cast<float>(i / 2) * 600, 780, 540}, &first);
  first.height = 2490;
  ui::Control& second = Put(f, ui::Kind::Frame, "Frame2", "Transfer2", {0, first.top + first.height + 60, kWidth, 0});
  ui::Control& keep2 = Put(f, ui::Kind::CheckBox, "KeepOrigin2", "Keep Select", {60, 270, 1605, 255}, &second);
  for (int i = 0; i < 2; ++i)
    Button(p, f, kConversionForm, rows[static_cast<size_t>(11 + i)],
           {60.0f + static_cast<float>(i) * 840, 600, 780, 540}, &second);
  second.height = 1260;
  top = Column(p, f, kConversionForm, rows.subspan(13), second.top + second.height + 60);
  f.height = top + 60;
  keep1.on.Click = [&p, &f](ui::Control& c) { KeepClick(p, f, c, kHelpKeep1, "KeepOrigin2"); };
  keep2.on.Click = [&p, &f](ui::Control& c) { KeepClick(p, f, c, kHelpKeep2, "KeepOrigin1"); };
  dup.on.Click = [&p](ui::Control& c) {
    OptionClick(p, c, kHelpDuplicate, p.workspace.DuplicateWorkspace != 0 ? 1 : 0,
                [&p](int16_t v) { p.workspace.DuplicateWorkspace = v; });
  };
  f.on.Activate = [&p](ui::Form& form) { ActivateConversion(p, form); };
}

}  // namespace

std::span<const PaletteButton> WorkspacePalette(std::string_view form) {
  if (form == kGeoForm) return kGeometry;
  if (form == kEleForm) return kElements;
  if (form == kPatsForm) return kObjects;
  if (form == kConversionForm) return kConversion;
  return {};
}

void RegisterWorkspacePalettes(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kGeoForm), [&p](ui::Form& f) { DesignGeometry(p, f); });
  ui::Register(p.os->windows, std::string(kEleForm), [&p](ui::Form& f) { DesignElements(p, f); });
  ui::Register(p.os->windows, std::string(kPatsForm), [&p](ui::Form& f) { DesignObjects(p, f); });
  ui::Register(p.os->windows, std::string(kConversionForm), [&p](ui::Form& f) { DesignConversion(p, f); });
}

void PressWorkspaceButton(Program& p, std::string_view form, std::string_view control) {
  const PaletteButton* b = drafting::FindButton(WorkspacePalette(form), control);
  if (!b) return;
  ui::Form* f = Loaded(p, form);
  const ui::Control* c = f ? f->Find(control) : nullptr;
  drafting::RunPaletteButton(p, *b, c ? std::string_view(c->picture) : std::string_view{});
}

void ShowRepeatCount(Program& p) {
  ui::Form* f = Loaded(p, kConversionForm);
  if (!f) return;
  if (ui::Control* c = f->Find("RepeatLab")) c->caption = vb::NumberText(p.workspace.RepeatCount);
}

}  // namespace tamsu::workspace
