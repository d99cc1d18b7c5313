// cad/drafting: the easy-piece palette (easy_palette.h).
#include "cad/drafting/easy_palette.h"

#include <string>

#include "cad/command/command.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

namespace ui = platform::ui;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, E = command::kStepElementPair,
                  K = command::kStepControlPoint;
constexpr std::string_view k1Pt = "Not Same Prev. 1Pt", kXorY = "Not Same Prev. X or Y", k2Pts = "Not Same Prev. 2Pts",
                           kFree = "Snap Free", kEsSg = "Easy Segment", kEsCv = "Easy Curve", kAbove0 = "> 0";

enum class Frame : uint8_t { Segment, Curve, Piece };

constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                          ButtonForm form = ButtonForm::Stepped, FormWordLoader words = words::LoadGeometryFormWords,
                          int16_t group = 3) {
  return {control, "", command, steps, repeat, words, group, item, form};
}

// The value-entry operations that the buttons carry only while Easy Enter is on.
bool EasyEnterOp(int16_t op) { return op == -201 || op == -204 || op == -205 || op == -206; }

constexpr PaletteButton kSegmentButtons[] = {
    B("PtPtEsSg", "EsSg_PtPtEsSg", {{{P}, {P, "", k1Pt, 91}}}, 1, 1),
    B("PtPtDist", "EsSg_PtPtDist", {{{P}, {P, "", k1Pt, 91}, {V, "", kAbove0, -201}}}, 1, 2),
    B("HrznVrtcEsSg", "EsSg_HrznVrtcEsSg", {{{P}, {P, "", k1Pt, 92}}}, 1, 3),
    B("HrznVrtcDist", "EsSg_HrznVrtcDist", {{{P}, {P, kFree, k1Pt, 92}, {V, "", kAbove0}}}, 1, 4),
    B("RectangleEsSg", "EsSg_RectangleEsSg", {{{P}, {P, "", kXorY, 97}}}, 1, 5),
    B("RectangleDist", "EsSg_RectangleDist", {{{P}, {P, kFree, kXorY, 97}, {V, "", kAbove0, -204}, {V, "", kAbove0}}},
      1, 6),
    B("HalfRectXY", "EsSg_HalfRectXY", {{{P}, {P, kFree, kXorY, 101}, {V, "", kAbove0, -204}, {V, "", kAbove0}}}, 1, 6),
    B("HalfRectYX", "EsSg_HalfRectYX", {{{P}, {P, kFree, kXorY, 102}, {V, "", kAbove0, -204}, {V, "", kAbove0}}}, 1, 6),
    B("AngHypEsSg", "EsSg_AngHypEsSg",
      {{{P}, {P, "", k1Pt, 91}, {P, kFree, k2Pts, 103}, {V, "", kAbove0, -205}, {V, "", ">= 0"}}}, 1, 15),
    B("CpyParaEsSg", "EsSg_CpyParaEsSg", {{{E, "01 Ln", kEsSg}, {P, "", "", 98}}}, 1, 7),
    B("CpyParaDist", "EsSg_CpyParaDist", {{{E, "01 Ln", kEsSg}, {P, kFree, "", 98}, {V, "", kAbove0, -201}}}, 1, 8),
    B("AlongEsSg", "EsSg_AlongEsSg", {{{P, "Pt", kEsSg}, {P, "", k1Pt, 93}}}, 1, 9),
    B("AlongDist", "EsSg_AlongDist", {{{P, "Pt", kEsSg}, {P, kFree, k1Pt, 93}, {V, "", kAbove0, -201}}}, 1, 10),
    B("ToEsSg", "EsSg_ToEsSg", {{{P}, {E, "01 Ln Sgm", "", 91}}}, 1, 11),
    B("ToDist", "EsSg_ToDist", {{{P}, {E, "01 Ln Sgm", "", 91}, {V, "", "", -201}}}, 1, 12),
    B("OnDist", "EsSg_OnDist", {{{P}, {E, "01 Ln Sgm", "", 91}, {V, "", kAbove0, -201}}}, 1, 14),
    B("TwoDist", "EsSg_TwoDist", {{{P}, {P, "", k1Pt}, {P, kFree, k2Pts}, {V, "", kAbove0, -206}, {V, "", ">= 0"}}}, 1,
      36),
    B("Symmetry", "EsSg_Symmetry", {{{E, "01 Ln Sgm"}, {E, "02 Ln", kEsSg}}}, 2, 17),
    B("DividePts", "Pt_Divide", {{{V, "", "> 1"}, {P}, {P, "", k1Pt, 66}}}, 1, 7, ButtonForm::Stepped, words::LoadGeometryFormWords, 0),
    B("Divide", "EsSg_Divide", {{{V, "", "> 1"}, {E, "02 Ln", kEsSg}}}, 1, 16),
    B("DelEsSg", "EsSg_DelEsSg", {{{E, "02 Ln", kEsSg}}}, 1, 18),
    B("ScrAllEsSg", "EsSg_ScrAllEsSg", {}, 0, 19, ButtonForm::Stepless),
};

constexpr PaletteButton kCurveButtons[] = {
    B("IsrCtrlPt2", "EsCv_IsrCtrlPt2", {{{P}, {P, "", k1Pt}, {P, "", "", 99}}}, 1, 21),
    B("IsrCtrlPt", "EsCv_IsrCtrlPt1", {{{E, "02 Ln", "Easy Segment Curve"}, {P, "", "", 94}}}, 1, 22),
    B("DelCtrlPt", "EsCv_DelCtrlPt", {{{E, "02 Pt", kEsCv}}}, 1, 23),
    B("MovePt", "EsCv_MovePt1", {{{E, "02 Pt", kEsCv}, {P, "", "", 95}}}, 1, 24),
    B("MovePts", "EsCv_MovePts1", {{{E, "02 Pt", kEsCv}, {P, "", "", 96}}}, 1, 25),
    B("DelCrv", "EsCv_DelCrv", {{{E, "02 Pt Ln", kEsCv}}}, 1, 26),
    B("DelAllCrv", "EsCv_DelAllCrv", {}, 0, 27, ButtonForm::Stepless),
};

constexpr PaletteButton kPieceButtons[] = {
    B("SelCtrlPt", "EsPcs_SelCtrlPt", {{{P}}}, 1, 31),
    B("VtxPt", "EsPcs_VtxPt", {{{K, "", "> 1"}}}, 1, 32),
    B("FinishPcs", "EsPcs_FinishPcs", {}, 0, 34, ButtonForm::Stepless),
    B("ClsPts", "EsPcs_ClearPts", {}, 0, 33, ButtonForm::Stepless),
    B("DelPcs", "EsPcs_DelPcs", {{{E, "06 Sm Sgm"}}}, 1, 35),
};

// Every button in one list, for the table tests and the design.
constexpr auto kAll = [] {
  std::array<PaletteButton, std::size(kSegmentButtons) + std::size(kCurveButtons) + std::size(kPieceButtons)> a{};
  size_t i = 0;
  for (const auto& b : kSegmentButtons) a[i++] = b;
  for (const auto& b : kCurveButtons) a[i++] = b;
  for (const auto& b : kPieceButtons) a[i++] = b;
  return a;
}();

Frame FrameOf(std::string_view control) {
  for (const auto& b : kSegmentButtons)
    if (b.control == control) return Frame::Segment;
  for (const auto& b : kCurveButtons)
    if (b.control == control) return Frame::Curve;
  return Frame::Piece;
}


// Erases and empties what a piece under construction shows: the work
// buffers' markers and the control points.
void DropConstruction(Program& p, bool chainAndOutline) {
  int16_t none[3] = {0, 0, 0};
  store::DrawHighlightMarkers(p, chainAndOutline ? p.work.Chain.Count : int16_t{0}, none[0],
                              chainAndOutline ? p.outline.Count : int16_t{0}, none[1], p.work.Aux.Count, none[2]);
  store::ClearWorkBuffers(p, chainAndOutline ? 1 : 0, chainAndOutline ? 2 : 0, 1);
  store::DrawTempPoints(p, 0);
}

// The buttons of the construction keep BusyMode 1 across their commands.
void PressPieceButton(Program& p, const PaletteButton& b) {
  auto& c = p.command;
  if (b.control == "ClsPts") {
    // Help mode explains the button; dropping the points there would lose
    // the piece under way for a look at its help.
    if (c.HelpWindowVisible) return RunPaletteButton(p, b);
    command::ClearCommand(p);
    c.SideJournalLayer = 0;
    c.BusyMode = command::kBusyNone;
    c.record.CommandName = std::string(b.command);
    b.words(p, b.group, b.item);
    DropConstruction(p, false);
    return;
  }
  if (b.control == "FinishPcs") {
    // Help mode explains Finish and leaves the construction as it stands.
    if (c.HelpWindowVisible) return RunPaletteButton(p, b);
    if (RefuseFinishUnderThreePoints(p)) return;
    c.BusyMode = command::kBusyNone;
    RunPaletteButton(p, b);
    return;
  }
  if (b.control == "SelCtrlPt" || b.control == "VtxPt") {
    command::ClearCommand(p);
    if (b.control == "SelCtrlPt" && c.BusyMode >= command::kBusyCurveCreation) {
      command::RefuseCommandInMode(p);
      return;
    }
    c.BusyMode = command::kBusyNone;
    RunPaletteButton(p, b);
    c.BusyMode = command::kBusyPieceConstruction;
    return;
  }
  RunPaletteButton(p, b);
}

// The design layout, which shows every tool: the drawing tools of a frame
// fill its rows from the left, three a row, and its two delete tools stand in
// a row of their own at the foot (the two layouts move or hide them). The
// tools' order puts Divide last of the segment tools, so that the curve
// layout's DelEsSg comes beside it.
void Design(Program& p, ui::Form& f) {
  f.caption = "Easy Pcs";
  f.borderStyle = ui::BorderStyle::None;
  constexpr float kTw = ui::kTwipsPerPixel;
  const struct {
    std::string_view name, caption;
    std::span<const PaletteButton> rows;
    float top, height, firstRow;  // top and height in pixels, first row in twips
    int drawing;                  // the tools before the delete row
  } kFrames[] = {{"SegmentFrame", "Segment", kSegmentButtons, 32, 326, kEasySegmentFirstRow,
                  static_cast<int>(std::size(kSegmentButtons)) - 2},
                 {"CurveFrame", "Curve", kCurveButtons, 360, 134, kEasyCurveFirstRow,
                  static_cast<int>(std::size(kCurveButtons)) - 2},
                 {"EasyPcsFrame", "Easy Pcs Make", kPieceButtons, 496, 96, kEasyCurveFirstRow,
                  static_cast<int>(std::size(kPieceButtons))}};
  for (const auto& fr : kFrames) {
    ui::Control& frame = f.Add(ui::Kind::Frame, std::string(fr.name));
    frame.caption = std::string(fr.caption);
    frame.left = 30, frame.top = fr.top * kTw, frame.width = 1680, frame.height = fr.height * kTw;
    int i = 0;
    for (const PaletteButton& b : fr.rows) {
      ui::Control& c = f.Add(ui::Kind::CommandButton, std::string(b.control), &frame);
      MakePictureButton(c);
      const int row = i < fr.drawing ? i / 3 : (fr.drawing + 2) / 3, column = i < fr.drawing ? i % 3 : i - fr.drawing;
      c.left = kEasyToolLeft + static_cast<float>(column) * kEasyToolColumn;
      c.top = fr.firstRow + static_cast<float>(row) * kEasyToolRow;
      c.width = c.height = kEasyToolSide;
      const std::string control(b.control);
      c.on.Click = [&p, control](ui::Control&) { PressEasyPieceButton(p, control); };
      ++i;
    }
    const Frame which = fr.name == "SegmentFrame" ? Frame::Segment : Frame::Curve;
    if (fr.name != "EasyPcsFrame")
      frame.on.MouseMove = [&p, which](ui::Control&, ui::MouseEvent&) {
        SetEasyPieceFormState(p, which == Frame::Segment ? 1 : 2);
      };
  }
  // The vertex switch above the segment frame, the entry switch under the
  // last frame.
  ui::Control& view = f.Add(ui::Kind::CheckBox, "ViewSegVtx");
  view.caption = "View Easy Vtx.";
  view.left = 60, view.top = 90, view.width = 1620, view.height = 330;
  view.on.Click = [&p](ui::Control& c) { p.pieces.ViewEasyVertices = static_cast<int16_t>(c.value); };
  ui::Control& enter = f.Add(ui::Kind::CheckBox, "EasyEnterChk");
  enter.caption = "Easy Enter";
  const ui::Control& easy = f.Get("EasyPcsFrame");
  enter.left = 60, enter.top = easy.top + easy.height + 30, enter.width = 1620, enter.height = 330;
  enter.on.Click = [&p](ui::Control& c) { p.command.valueEntry.EasyEnterOn = static_cast<int16_t>(c.value); };
  f.on.Load = [&p](ui::Form& form) {
    if (ui::Control* c = form.Find("ViewSegVtx")) c->value = p.pieces.ViewEasyVertices;
    if (ui::Control* c = form.Find("EasyEnterChk")) c->value = p.command.valueEntry.EasyEnterOn;
    SetEasyPieceFormState(p, 1);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    command::ClearCommand(p);
    p.command.SideJournalLayer = 0;
    p.command.BusyMode = command::kBusyNone;
    DropConstruction(p, true);
  };
}

}  // namespace

std::span<const PaletteButton> EasyPiecePalette() { return kAll; }

void RegisterEasyPiecePalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kEasyPieceForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressEasyPieceButton(Program& p, std::string_view control) {
  const PaletteButton* found = FindButton(kAll, control);
  if (!found) return;
  PaletteButton b = *found;
  const Frame frame = FrameOf(control);
  if (frame == Frame::Segment && control != "DelEsSg" && control != "ScrAllEsSg") SetEasyPieceFormState(p, 1);
  if (frame == Frame::Curve && control != "DelCrv" && control != "DelAllCrv") SetEasyPieceFormState(p, 2);
  if (p.command.valueEntry.EasyEnterOn == 0)
    for (PaletteStep& s : b.steps)
      if (EasyEnterOp(s.op)) s.op = 0;
  if (frame == Frame::Piece) {
    PressPieceButton(p, b);
    return;
  }
  RunPaletteButton(p, b);
}

bool RefuseFinishUnderThreePoints(Program& p) {
  if (p.command.HelpWindowVisible || p.drawing.TempPoints.Count >= 3) return false;
  command::ClearCommand(p);
  words::ShowMessage(p, kMsgPieceNeedsThreePoints);
  return true;
}

void SetEasyPieceFormState(Program& p, int16_t state) {
  // The two layouts are the shell's palette states; without a shell (a test
  // of the palette alone) the palette keeps its design.
  if (p.drafting.EasyPieceLayout) p.drafting.EasyPieceLayout(p, state);
}

}  // namespace tamsu::drafting
