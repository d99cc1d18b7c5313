// cad/pieces: the piece palette PieceFrm (piece_form.h).
#include "cad/pieces/piece_form.h"

#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/drafting/easy_palette.h"
#include "cad/grading/grading.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::pieces {

namespace {

namespace ui = platform::ui;
using drafting::ButtonForm;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, E = command::kStepElementPair,
                  K = command::kStepControlPoint, S = command::kStepPieceSelection;
constexpr int16_t kStepNotch = command::kStepNotchVertex, kStepSymbol = command::kStepSymbolVertex;
constexpr std::string_view kPiecePick = "06 Sm Sgm";

constexpr int16_t kHelpSectionLabel = 5001, kHelpViewControls = 5002, kHelpClearPoints = 5003,
                  kHelpConvertAll = 5004, kHelpDeleteAll = 5005;
constexpr int16_t kItemClearPoints = 5;  // puts its record into status panel 1

constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                          ButtonForm form = ButtonForm::Stepped, int16_t question = 0, int16_t help = 0) {
  PaletteButton b{control, "", command, steps, repeat, words::LoadPieceFormWords, 0, item, form};
  b.question = question;
  b.helpCode = help;
  return b;
}

constexpr PaletteButton kButtons[] = {
    B("SectionNo", "Tan_SectionNo", {{{V, "", "> 0"}}}, 0, 1),
    B("CtrlPt", "Pcs_CtrlPt", {{{P}}}, 1, 2),
    B("VtxPt", "Pcs_VtxPt", {{{K, "", "> 1"}}}, 1, 3),
    B("GrdPt", "Pcs_GrdPt", {{{K, "", "> 1"}}}, 1, 4),
    B("MovePt", "Pcs_MovePt", {{{K}, {P, "", "", 141}}}, 1, 13),
    B("IsrCtrlPt", "Pcs_IsrCtrlPt", {{{K}, {K, "", "Neighbor"}, {P, "", "", 144}}}, 1, 14),
    B("DelCtrlPt", "Pcs_DelCtrlPt", {{{K}}}, 1, 15),
    B("FinishPcs", "Pcs_FinishPcs", {}, 0, 6, ButtonForm::Stepless),
    B("RelXYRect", "Pcs_RelXYRect", {{{P}, {V, "", "<> 0"}, {V, "", "<> 0"}}}, 1, 16),
    B("RelXYEllipse", "Pcs_RelXYEllipse", {{{P}, {V, "", "<> 0"}, {V, "", "<> 0"}}}, 1, 16),
    B("PcsAltPdg", "Pcs_PcsAltPdg2", {{{E, kPiecePick}}}, 1, 9),
    B("PcsAllAltPdg", "Pcs_AllAltPdg2", {}, 0, 10, ButtonForm::ScratchAll, kMsgConfirmConvertAll, kHelpConvertAll),
    B("ChnNotch", "Pcs_ChnNotchToPcs", {{{S, kPiecePick}, {kStepNotch}}}, 0, 11),
    B("ChnSymbol", "Pcs_ChnSymbolToPcs", {{{S, kPiecePick}, {kStepSymbol}}}, 0, 12),
    B("DelPcs", "Pcs_DelPcs", {{{E, kPiecePick}}}, 1, 7),
    B("ScrAllPcs", "Pcs_ScrAllPcs", {}, 0, 8, ButtonForm::ScratchAll, kMsgConfirmDeleteAllPieces, kHelpDeleteAll),
};

// The editing buttons of a piece under construction: BusyMode 0 while their
// command starts, 1 again after, so that other commands stay refused.
bool EditsConstruction(std::string_view c) {
  return c == "VtxPt" || c == "GrdPt" || c == "MovePt" || c == "IsrCtrlPt" || c == "DelCtrlPt";
}

ui::Form* Palette(Program& p) { return p.os ? ui::FindForm(p.os->windows, kPieceForm) : nullptr; }

// What the preview of a construction shows, erased and emptied: the
// outline drawn on the AuxPointBuffer and the control points' markers.
void DropConstruction(Program& p) {
  int16_t none[3] = {0, 0, 0};
  store::DrawHighlightMarkers(p, 0, none[0], 0, none[1], p.work.Aux.Count, none[2]);
  store::ClearAuxPointBuffer(p);
  store::DrawTempPoints(p, 0);
}

// "Alter Select" starts its pick only after the user confirmed the
// conversion (message 65); help mode explains it instead.
void StartConversion(Program& p, const PaletteButton& b) {
  if (!p.command.HelpWindowVisible) {
    command::ClearCommand(p);
    words::ShowMessage(p, kMsgConfirmConvertPiece);
    if (p.messages.MessageAnswer != ui::kAnswerYes) return;
  }
  drafting::RunPaletteButton(p, b);
}

void PressRow(Program& p, const PaletteButton& b) {
  command::CommandState& c = p.command;
  const std::string_view control = b.control;
  if (control == "PcsAltPdg") return StartConversion(p, b);
  // Help mode explains the command and leaves a construction as it stands.
  if (c.HelpWindowVisible && control != "ChnSymbol") return drafting::RunPaletteButton(p, b);
  if (control == "CtrlPt") {
    command::ClearCommand(p);
    if (c.BusyMode >= command::kBusyCurveCreation) return command::RefuseCommandInMode(p);
    if (c.BusyMode == command::kBusyNone) SetPieceFormState(p, 1);
    c.BusyMode = command::kBusyNone;
    drafting::RunPaletteButton(p, b);
    c.BusyMode = command::kBusyPieceConstruction;
    return;
  }
  if (EditsConstruction(control)) {
    // Only a piece construction is put aside for the edit, never a curve
    // creation or a digitizing.
    if (c.BusyMode >= command::kBusyCurveCreation) {
      command::ClearCommand(p);
      return command::RefuseCommandInMode(p);
    }
    c.BusyMode = command::kBusyNone;
    drafting::RunPaletteButton(p, b);
    c.BusyMode = command::kBusyPieceConstruction;
    return;
  }
  if (control == "FinishPcs") {
    if (drafting::RefuseFinishUnderThreePoints(p)) return;
    const int16_t side = c.SideJournalLayer, busy = c.BusyMode;
    c.SideJournalLayer = 0;
    c.BusyMode = command::kBusyNone;
    SetPieceFormState(p, 0);
    drafting::RunPaletteButton(p, b);
    // A finish the journal refused leaves the construction as it stood:
    // the palette open on its points, the side journal still theirs, so
    // that the next point neither empties it nor goes to the layer.
    if (p.command.record.CommandDone == 0 && p.drawing.TempPoints.Count >= 3) {
      c.SideJournalLayer = side;
      c.BusyMode = busy;
      SetPieceFormState(p, 1);
    }
    return;
  }
  if (control == "RelXYRect" || control == "RelXYEllipse") {
    if (c.BusyMode >= command::kBusyCurveCreation) {
      command::ClearCommand(p);
      return command::RefuseCommandInMode(p);
    }
    DropConstruction(p);
    c.SideJournalLayer = 0;
    c.BusyMode = command::kBusyNone;
    command::ClearCommand(p);
    SetPieceFormState(p, 0);
    return drafting::RunPaletteButton(p, b);  // which puts the button's picture into Hp
  }
  if (control == "ChnSymbol") {
    // The prompts stand until the piece words are put over them; the
    // command in progress is ended first, so that its clearing keeps them.
    command::ClearCommand(p);
    c.record.StepPrompts[0] = "Select Piece";
    c.record.StepPrompts[1] = "Select One Symbol";
  }
  drafting::RunPaletteButton(p, b);
}

// The options as the palette shows them.
void ShowOptions(Program& p, ui::Form& f) {
  const PiecesState& s = p.pieces;
  const struct {
    std::string_view box;
    int32_t value;
  } kBoxes[] = {{"ViewCtrl", s.ViewPatternControls},
                {"ViewSeamCtrl", s.ViewSeamControls},
                {"ViewAllCtrl", s.ViewAllControls},
                {"AutoSelectPcs", p.command.AutoSelectPiece},
                {"GrdMthSimilar", s.PieceGradeMethod == 0 ? 1 : 0},
                {"GrdMthRatio", s.PieceGradeMethod == 1 ? 1 : 0}};
  int16_t& activating = p.shell.PaletteActivating;
  const int16_t was = activating;
  activating = 1;
  for (const auto& b : kBoxes)
    if (ui::Control* c = f.Find(b.box)) ui::SetValue(p.os->windows, *c, b.value);
  activating = was;
}

// ---- The design ---------------------------------------------------------------------

constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kButton = 375;  // twips, a square picture button
constexpr float kUnderTitle = 330;  // twips: a frame's first row, under its Times 12 title

void Design(Program& p, ui::Form& f) {
  f.caption = "Piece";
  f.width = 1740, f.height = 9180;
  auto add = [&](ui::Kind kind, std::string_view name, std::string_view caption, float left, float top, float width,
                 float height, ui::Control* in = nullptr) -> ui::Control& {
    ui::Control& c = f.Add(kind, std::string(name));
    c.caption = std::string(caption);
    c.left = left, c.top = top, c.width = width, c.height = height;
    c.container = in;
    c.fontName = "Times New Roman", c.fontSize = 12;
    if (kind == ui::Kind::Image) c.picture = "C:\\ProTamsu\\DazEdev\\Picture\\Btn" + c.name + ".png";
    return c;
  };
  auto button = [&](ui::Control& c) {
    const std::string control = c.name;
    c.on.Click = [&p, control](ui::Control&) { PressPieceFormButton(p, control); };
    return &c;
  };
  auto option = [&](ui::Control& c) {
    const std::string control = c.name;
    c.on.Click = [&p, control](ui::Control& box) { ClickPieceFormOption(p, control, box.value); };
  };
  button(add(ui::Kind::Image, "SectionNo", "", 60, 60, kButton, kButton));
  ui::Control& label = *button(add(ui::Kind::Label, "ScnLab", "", 480, 60, 1140, kButton));
  label.backColor = 0x00FFFFFF, label.alignment = 2;
  button(add(ui::Kind::CommandButton, "ChnSect", "Change Sect.", 60, 480, 1620, kButton));
  float top = 900;
  for (auto [name, caption] : {std::pair{"ViewCtrl", "ViewPatCtrl"}, std::pair{"ViewSeamCtrl", "ViewSemCtrl"},
                               std::pair{"ViewAllCtrl", "ViewAllCtrl"}, std::pair{"AutoSelectPcs", "Auto Sel. Pcs"}}) {
    option(add(ui::Kind::CheckBox, name, caption, 60, top, 1620, 300));
    top += 330;
  }
  ui::Control& method = add(ui::Kind::Frame, "Frame0", "Grade Method", 30, top, 1680, 990);
  method.backColor = 0x00C0FFC0;
  option(add(ui::Kind::OptionButton, "GrdMthSimilar", "Similar", 60, kUnderTitle, 1560, 300, &method));
  option(add(ui::Kind::OptionButton, "GrdMthRatio", "X,Y Ratio", 60, kUnderTitle + 330, 1560, 300, &method));
  top += 1050;
  ui::Control& frame = add(ui::Kind::Frame, "NewPiece", "New Piece", 30, top, 1680, 61 * kTw);
  frame.backColor = 0x00C0FFC0;
  const char* kNew[] = {"CtrlPt", "VtxPt", "GrdPt", "MovePt", "IsrCtrlPt", "DelCtrlPt", "ClsPts", "FinishPcs"};
  for (int i = 0; i < 8; ++i) {
    ui::Control& b = *button(add(ui::Kind::Image, kNew[i], "", 90 + static_cast<float>(i % 3) * 510,
                                 kUnderTitle + static_cast<float>(i / 3) * 420, kButton, kButton, &frame));
    b.visible = i == 0;
  }
  top += frame.height + 3 * kTw;
  button(add(ui::Kind::Image, "RelXYRect", "", 90, top, kButton, kButton));
  button(add(ui::Kind::Image, "RelXYEllipse", "", 600, top, kButton, kButton));
  top += kButton + 3 * kTw;
  ui::Control& alter = add(ui::Kind::Frame, "Alter", "Pcs to Pdg", 30, top, 1680, 1080);
  alter.backColor = 0x00C0FFC0;
  button(add(ui::Kind::CommandButton, "PcsAltPdg", "Alter Select", 60, kUnderTitle, 1560, 330, &alter));
  button(add(ui::Kind::CommandButton, "PcsAllAltPdg", "Alter All", 60, kUnderTitle + 360, 1560, 330, &alter));
  top += alter.height + 3 * kTw;
  button(add(ui::Kind::CommandButton, "ChnSymbol", "Symbol to Pcs", 60, top, 1620, kButton));
  top += kButton + 3 * kTw;
  button(add(ui::Kind::CommandButton, "ChnNotch", "Notch to Pcs", 60, top, 1620, kButton));
  top += kButton + 3 * kTw;
  button(add(ui::Kind::Image, "DelPcs", "", 90, top, kButton, kButton));
  button(add(ui::Kind::Image, "ScrAllPcs", "", 600, top, kButton, kButton));

  f.on.Load = [&p](ui::Form&) {
    words::LoadPieceFormWords(p, 0, 0);
    SetPieceFormState(p, p.command.BusyMode == command::kBusyPieceConstruction ? 1 : 0);
  };
  f.on.Activate = [&p](ui::Form&) {
    ActivatePieceForm(p);
    // The frame follows the construction: open while a piece is being built.
    if (p.command.BusyMode == command::kBusyNone) SetPieceFormState(p, 0);
    else if (p.command.BusyMode == command::kBusyPieceConstruction) SetPieceFormState(p, 1);
  };
}

}  // namespace

std::span<const PaletteButton> PiecePalette() { return kButtons; }

void RegisterPiecePalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kPieceForm), [&p](ui::Form& f) { Design(p, f); });
}

void PressPieceFormButton(Program& p, std::string_view control) {
  if (control == "ClsPts") return ClearPiecePoints(p);
  if (control == "ChnSect") {
    ChangeSectionCount(p);
    return;
  }
  if (control == "ScnLab") {
    if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, kHelpSectionLabel);
    control = "SectionNo";
  }
  if (const PaletteButton* b = drafting::FindButton(kButtons, control)) PressRow(p, *b);
}

void ClickPieceFormOption(Program& p, std::string_view control, int32_t value) {
  if (p.shell.PaletteActivating != 0) return;
  PiecesState& s = p.pieces;
  const int16_t v = value != 0 ? int16_t{1} : int16_t{0};
  if (control == "ViewCtrl") {
    if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, kHelpViewControls);
    s.ViewPatternControls = v;
    // The curve palette shows the same option.
    p.drafting.ViewControlPoints = v;
    if (ui::Form* crv = p.os ? ui::FindForm(p.os->windows, "CrvFrm") : nullptr; crv && crv->visible)
      if (ui::Control* box = crv->Find("ViewCtrl")) box->value = v;
  } else if (control == "ViewSeamCtrl") {
    s.ViewSeamControls = v;
  } else if (control == "ViewAllCtrl") {
    s.ViewAllControls = v;
  } else if (control == "AutoSelectPcs") {
    p.command.AutoSelectPiece = v;
  } else if (control == "GrdMthSimilar") {
    if (v != 0) s.PieceGradeMethod = 0;
  } else if (control == "GrdMthRatio") {
    if (v != 0) s.PieceGradeMethod = 1;
  }
}

void ActivatePieceForm(Program& p) {
  settings::Settings& c = p.settings;
  if (c.CurveSectionCount <= 0) c.CurveSectionCount = c.DefaultSectionCount;
  store::ShowSectionCount(p);
  if (ui::Form* f = Palette(p)) {
    if (ui::Control* label = f->Find("ScnLab")) label->caption = vb::CStr(c.CurveSectionCount);
    ShowOptions(p, *f);
  }
}

void SetPieceFormState(Program& p, int16_t state) {
  if (p.pieces.PieceFormLayout) p.pieces.PieceFormLayout(p, state);
}

void ClearPiecePoints(Program& p) {
  command::CommandState& c = p.command;
  command::ClearCommand(p);
  if (c.HelpWindowVisible) return command::ShowMenuCodeHelp(p, kHelpClearPoints);
  c.SideJournalLayer = 0;
  c.BusyMode = command::kBusyNone;
  SetPieceFormState(p, 0);
  c.record.CommandName = "Pcs_ClearPts";
  words::LoadPieceFormWords(p, 0, kItemClearPoints);
  DropConstruction(p);
}

std::string WithSectionCount(const std::string& line, int16_t count) {
  const bool sectionRecord = line.rfind("-21,", 0) == 0 || line.rfind("-22,", 0) == 0;
  if (!sectionRecord || line.size() < 6 || line[5] != ',' || line.find(',', 6) != std::string::npos) return line;
  return line.substr(0, 6) + vb::CStr(count);
}

bool ChangeSectionCount(Program& p) {
  command::CommandState& c = p.command;
  if (c.HelpWindowVisible) {
    // Explained, not run: the run rewrites the layer's journal.
    c.record.CommandName = "Pcs_ChnSect";
    c.record.StepCount = 0;
    c.record.StepPrompts[0].clear();
    command::ShowCommandHelp(p);
    return false;
  }
  command::CancelCommand(p);
  c.display.StatusPrompt = "Change Number of Curve Section";
  command::ShowPromptDisplay(p);
  const int16_t layer = p.layers.CurrentLayer;
  try {
    const std::string journal = store::LayerMacroFile(layer);
    std::vector<std::string> lines;
    {
      vb::TextReader in(journal);
      while (!in.Eof()) lines.push_back(in.LineInput());
    }
    vb::TextWriter out(journal, vb::TextWriter::Mode::Replace);
    for (const std::string& line : lines) out.Print(WithSectionCount(line, p.settings.CurveSectionCount));
    out.Close();
    p.grading.StepCounter[0] = 0;  // the sizes computed so far start again
    c.BusyMode = command::kBusyReplay;
    grading::RegenerateSize(p, p.sizeTable.CurrentSize);
    c.BusyMode = command::kBusyNone;
  } catch (const vb::Error& e) {
    c.BusyMode = command::kBusyNone;
    words::ShowMessage(p, kMsgSectionJournalFailed, e.description);
    return false;
  }
  c.display.StatusPrompt = "Finish Change";
  command::ShowPromptDisplay(p);
  return true;
}

}  // namespace tamsu::pieces
