// cad/pieces: the measure palette (measure_form.h).
#include "cad/pieces/measure_form.h"

#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/geomutil/view_scale.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/piece_measure.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::pieces {

namespace {

namespace ui = platform::ui;
using drafting::ButtonForm;
using drafting::PaletteButton;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, S = command::kStepString,
                  E = command::kStepElementPair, K = command::kStepControlPoint;
constexpr int16_t kSeamOp = -53;        // the seam's control points; only in seam mode
constexpr int16_t kForgetMarksOp = -70;  // an earlier marked stretch drawn in its own colours
constexpr int16_t kMarkStretchOp = -71;  // the stretch of steps 1 and 2 marked before the value
constexpr int16_t kRubberFromPrevious = 66;
constexpr int16_t kPieceSelection = 6;
constexpr int16_t kAreaPopup = 21;
constexpr int16_t kHelpMeasurePiece = 5301, kHelpMeasureSeam = 5302;
constexpr std::string_view kSel = "Not Same Prev. Sel.", kSel2 = "Not Same Prev. 2 Sel.";

constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<drafting::PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                          int16_t preselect = kPieceSelection) {
  return {control, "", command, steps, repeat, words::LoadPieceFormWords, 3, item, ButtonForm::Stepped, 0, 0, preselect};
}

// The three-point forms are the rows named control + "3". A fixed interval
// keeps both ends of its stretch (prompts 17, 18); its moves keep the first
// point and move the last (10, 16).
constexpr PaletteButton kButtons[] = {
    B("SelPcs", "Pcs_SelPcs", {{{E, "06 Sm Sgm"}}}, 0, 1, 0),
    B("NewSiNa", "Mea_NewSiNa", {{{S}}}, 0, 2, 0),
    B("MeasLeng", "Mea_MeasLeng", {{{P}, {P, "", "", kRubberFromPrevious}}}, 0, 3, 0),
    B("AddMeasLeng", "Mea_AddMeasLeng", {{{P}, {P, "", "", kRubberFromPrevious}}}, 0, 3, 0),
    B("MeasItv", "Mea_MeasItv", {{{K, "", "", kSeamOp}, {K, "", "", kForgetMarksOp}}}, 1, 4),
    B("MeasItv3", "Mea_MeasItv3Pts", {{{K, "", "", kSeamOp}, {K, "", kSel, kForgetMarksOp}, {K, "", kSel2}}}, 1, 14),
    B("AddMeasItv", "Mea_AddMeasItv1", {{{K, "", "", kSeamOp}, {K, "", "", kForgetMarksOp}}}, 1, 5),
    B("AddMeasItv3", "Mea_AddMeasItv3Pts", {{{K, "", "", kSeamOp}, {K, "", kSel, kForgetMarksOp}, {K, "", kSel2}}}, 1,
      15),
    B("MeasAng", "Mea_MeasAng", {{{E, "01 Ln Sgm"}}}, 0, 6, 0),
    B("ParallelGrade", "Mea_ParallelGrade", {{{K}, {K, "", kSel}, {K, "", kSel2}}}, 0, 12),
    B("AlongItv", "Mea_AlongItv", {{{K, "", "", kSeamOp}, {K, "", kSel}, {V, "", "", kMarkStretchOp}}}, 0, 7),
    B("AlongIsrCtrlPt", "Mea_AlongIsrCtrlPt", {{{K, "", "", kSeamOp}, {K, "", kSel}, {V, "", "", kMarkStretchOp}}}, 0,
      7),
    B("DivItv", "Mea_DivItv", {{{K, "", "", kSeamOp}, {K, "", kSel}, {V, "", "> 1", kMarkStretchOp}}}, 0, 8),
    B("DivIsrCtrlsPt", "Mea_DivIsrCtrlsPt", {{{K, "", "", kSeamOp}, {K, "", kSel}, {V, "", "> 1", kMarkStretchOp}}},
      0, 8),
    B("DivAng", "Mea_DivAng", {{{K, "", "", kSeamOp}, {V}}}, 0, 9),
    B("FixItv", "Mea_FixItv", {{{K, "", "", kSeamOp}, {K, "", kSel}, {V, "", "> 0"}}}, 0, 17),
    B("FixItv3", "Mea_FixItv3Pts", {{{K, "", "", kSeamOp}, {K, "", kSel}, {K, "", kSel2}, {V, "", "> 0"}}}, 0, 18),
    B("FixItvMoveY", "Mea_FixItvMoveY", {{{K, "", "", kSeamOp}, {K, "", kSel}, {V, "", "> 0"}}}, 0, 10),
    B("FixItvMoveY3", "Mea_FixItv3PtsMoveY", {{{K, "", "", kSeamOp}, {K, "", kSel}, {K, "", kSel2}, {V, "", "> 0"}}},
      0, 16),
    B("FixItvMoveX", "Mea_FixItvMoveX", {{{K, "", "", kSeamOp}, {K, "", kSel}, {V, "", "> 0"}}}, 0, 10),
    B("FixItvMoveX3", "Mea_FixItv3PtsMoveX", {{{K, "", "", kSeamOp}, {K, "", kSel}, {K, "", kSel2}, {V, "", "> 0"}}},
      0, 16),
    B("EachArea", "Mea_EachArea", {{{E, "06 Sm Sgm"}}}, 1, 1, 0),
    B("AddArea", "Mea_AddArea", {{{E, "06 Sm Sgm"}}}, 1, 1, 0),
};

// The buttons with a three-point form.
bool HasThreePointForm(std::string_view c) {
  return c == "MeasItv" || c == "AddMeasItv" || c == "FixItv" || c == "FixItvMoveY" || c == "FixItvMoveX";
}

ui::Form* Loaded(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }

struct Activating {
  Program& p;
  explicit Activating(Program& q) : p(q) { p.pieces.FormActivating = 1; }
  ~Activating() { p.pieces.FormActivating = 0; }
  Activating(const Activating&) = delete;
  Activating& operator=(const Activating&) = delete;
};

void Activate(Program& p, ui::Form& f) {
  Activating busy(p);
  ui::Ui& u = p.os->windows;
  if (p.sizeTable.TargetCode != 0)
    if (ui::Control* c = f.Find(kMeasureLabel)) c->caption = MeasureCodeCaption(p);
  if (ui::Control* c = f.Find(p.pieces.ModifySeamOption != 0 ? "MeaSti" : "MeaPat")) ui::SetValue(u, *c, 1);
  if (ui::Control* c = f.Find("DispLengChk")) ui::SetValue(u, *c, p.pieces.ShowSegmentLengths != 0 ? 1 : 0);
  if (p.pieces.MeasureControlPoints != 1) p.pieces.MeasureControlPoints = 0;  // anything else counts as two
  if (ui::Control* c = f.Find(p.pieces.MeasureControlPoints == 1 ? "Meas3Pts" : "Meas2Pts")) ui::SetValue(u, *c, 1);
  if (ui::Control* c = f.Find("AreaInclSeamChk")) ui::SetValue(u, *c, p.pieces.AreaInclSeam != 0 ? 1 : 0);
}

void SeamOptionClick(Program& p, int16_t option) {
  if (p.pieces.FormActivating != 0) return;
  command::ClearCommand(p);
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, option != 0 ? kHelpMeasureSeam : kHelpMeasurePiece);
    return;
  }
  SetModifySeamOption(p, option);
}

// The piece area table, topmost beside the drawing area.
void ShowPieceAreas(Program& p) {
  command::ClearCommand(p);
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if ((!ui::FindForm(u, "DspPcsArea") && u.designs.find("DspPcsArea") == u.designs.end()) || !p.pieces.FillPieceAreas) {
    words::RefuseNotBuilt(p, "DspPcsArea");  // the table's window is not part of the program yet
    return;
  }
  ui::Form& f = ui::Load(u, "DspPcsArea");
  f.topmost = true;
  // Beside the command area, at the drawing area's top; as high as its table
  // with the window's own caption and borders.
  const auto& m = p.shell.metrics;
  float left = m.DrawAreaLeftOffset + 1200, top = m.DrawAreaTopOffset;
  if (ui::Form* main = ui::FindForm(u, geomutil::kMainWindow)) left += main->left, top += main->top;
  ui::Move(u, f, left, top, 10620, f.height);
  words::ShowPopupWindow(p, kAreaPopup);
  p.pieces.FillPieceAreas(p);
  ui::Show(u, f);
  // The frame is known once the window stands on the screen.
  p.shell.ToolCaptionHeight = (f.height - ui::ClientHeight(u, f)) / ui::kTwipsPerPixel;
  ui::Move(u, f, left, top, 10620, 15 * p.shell.ToolCaptionHeight + 2805);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Measure";
  f.borderStyle = ui::BorderStyle::None;
  f.width = 1740, f.height = 8640;
  const auto add = [&](ui::Kind kind, const char* name, const char* caption, float left, float top, float width,
                       float height, ui::Control* in = nullptr) -> ui::Control& {
    ui::Control& c = f.Add(kind, name, in);
    c.caption = caption;
    c.left = left, c.top = top, c.width = width, c.height = height;
    return c;
  };
  const auto button = [&](ui::Control& c) {
    const std::string control = c.name;
    c.on.Click = [&p, control](ui::Control&) { PressMeasureButton(p, control); };
  };
  button(add(ui::Kind::CommandButton, "SelPcs", "Select Piece", 0, 30, 1740, 315));
  add(ui::Kind::OptionButton, "MeaPat", "MeasurePiece", 0, 420, 1725, 240).on.Click = [&p](ui::Control&) {
    SeamOptionClick(p, 0);
  };
  add(ui::Kind::OptionButton, "MeaSti", "MeasureSeam", 0, 690, 1725, 240).on.Click = [&p](ui::Control&) {
    SeamOptionClick(p, 1);
  };
  add(ui::Kind::CheckBox, "DispLengChk", "Disp. Length", 15, 960, 1710, 285).on.Click = [&p](ui::Control& c) {
    p.pieces.ShowSegmentLengths = static_cast<int16_t>(c.value);
  };
  ui::Control& frame = add(ui::Kind::Frame, "Frame1", "Add Size", 0, 1320, 1740, 2625);
  frame.backColor = 0xC0FFC0;  // light green
  button(add(ui::Kind::CommandButton, "NewSiNa", "New SizeName", 60, 270, 1605, 315, &frame));
  add(ui::Kind::Label, kMeasureLabel, "", 60, 600, 1605, 255, &frame).alignment = 2;
  const auto points = [&](const char* name, const char* caption, float top, int16_t mode) {
    add(ui::Kind::OptionButton, name, caption, 60, top, 1620, 285, &frame).on.Click = [&p, mode](ui::Control&) {
      if (p.pieces.FormActivating == 0) p.pieces.MeasureControlPoints = mode;
    };
  };
  points("Meas2Pts", "2 Ctrl Pts", 870, 0);
  points("Meas3Pts", "3 Ctrl Pts", 1140, 1);
  const auto picture = [&](const char* name, float left, float top, ui::Control* in) -> ui::Control& {
    ui::Control& c = add(ui::Kind::CommandButton, name, "", left, top, 540, 540, in);
    drafting::MakePictureButton(c);
    button(c);
    return c;
  };
  picture("MeasLeng", 60, 1440, &frame);
  picture("AddMeasLeng", 600, 1440, &frame);
  picture("MeasAng", 1140, 1440, &frame);
  picture("MeasItv", 60, 2010, &frame);
  picture("AddMeasItv", 600, 2010, &frame);
  picture("FixItv", 30, 3990, nullptr);
  picture("FixItvMoveY", 600, 3990, nullptr);
  picture("FixItvMoveX", 1170, 3990, nullptr);
  picture("AlongItv", 30, 4560, nullptr);
  picture("DivItv", 600, 4560, nullptr);
  picture("DivAng", 1170, 4560, nullptr);
  picture("ParallelGrade", 30, 5130, nullptr);
  add(ui::Kind::CheckBox, "AreaInclSeamChk", "Area Incl. Seam", 15, 5730, 1710, 285).on.Click = [&p](ui::Control& c) {
    p.pieces.AreaInclSeam = static_cast<int16_t>(c.value);
    if (ui::Form* area = Loaded(p, "DspPcsArea"))
      if (area->visible && p.pieces.FillPieceAreas) p.pieces.FillPieceAreas(p);
  };
  add(ui::Kind::Label, kAreaLabel, "", 15, 6000, 1695, 255).alignment = 2;
  button(add(ui::Kind::CommandButton, "EachArea", "Each Area", 0, 6270, 1740, 315));
  button(add(ui::Kind::CommandButton, "AddArea", "Add Area", 0, 6570, 1740, 315));
  add(ui::Kind::CommandButton, "ShowPcsArea", "Piece Areas", 0, 6870, 1740, 315).on.Click = [&p](ui::Control&) {
    ShowPieceAreas(p);
  };
  picture("AlongIsrCtrlPt", 30, 7710, nullptr).visible = false;
  picture("DivIsrCtrlsPt", 600, 7710, nullptr).visible = false;
  add(ui::Kind::CommandButton, "AllArea", "All Area", 0, 8280, 1740, 315).visible = false;
  f.on.Activate = [&p](ui::Form& form) { Activate(p, form); };
}

}  // namespace

std::span<const PaletteButton> MeasurePalette() { return kButtons; }

void RegisterMeasurePalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kMeasureForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressMeasureButton(Program& p, std::string_view control) {
  std::string row(control);
  if (HasThreePointForm(control) && p.pieces.MeasureControlPoints == 1) row += "3";
  const PaletteButton* found = drafting::FindButton(kButtons, row);
  if (!found) return;
  PaletteButton b = *found;
  if (p.pieces.ModifySeamOption == 0)
    for (drafting::PaletteStep& s : b.steps)
      if (s.op == kSeamOp) s.op = 0;
  drafting::RunPaletteButton(p, b, control);
  if (control == "SelPcs" || control == "EachArea" || control == "AddArea") p.command.record.PreselectKind = 0;
}

}  // namespace tamsu::pieces
