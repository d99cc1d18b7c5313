// cad/pieces: the modify palette (modify_form.h).
#include "cad/pieces/modify_form.h"

#include <string>
#include <utility>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/grading/size_table.h"
#include "cad/pieces/compare_size.h"
#include "cad/pieces/piece_select.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "geometry/tools.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::pieces {

namespace {

namespace ui = platform::ui;
using drafting::ButtonForm;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, E = command::kStepElementPair,
                  K = command::kStepControlPoint;
constexpr int16_t kSeamOp = -53;       // the seam's control points; only in seam mode
constexpr int16_t kCompareOp = -55;    // the per-size moves show the compare size
constexpr int16_t kCompareSeamOp = -54;
constexpr int16_t kPieceSelection = 6;
constexpr int16_t kMsgNoCompareSize = 110;
constexpr std::string_view kSel = "Not Same Prev. Sel.", kSel2 = "Not Same Prev. 2 Sel.", k1Pt = "Not Same Prev. 1Pt",
                           kVtx = "Vtx";

constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item,
                          int16_t preselect = kPieceSelection) {
  return {control, "", command, steps, repeat, words::LoadPieceFormWords, 2, item, ButtonForm::Stepped, 0, 0, preselect};
}

// BendCorner, which the other commands start, has prompts of its own.
void BendCornerPrompts(Program& p, int16_t, int16_t) {
  auto& prompts = p.command.record.StepPrompts;
  prompts[0] = "Input Length Between Corner and Bend";
  prompts[1] = "Select Corner Pt";
}

constexpr PaletteButton kButtons[] = {
    B("SelPcs", "Pcs_SelPcs", {{{E, "06 Sm Sgm"}}}, 0, 1, 0),
    B("MovePt", "Mod_MovePt", {{{K, "", "", kSeamOp}, {P, "", "", 141}}}, 1, 3),
    B("MovePts", "Mod_MovePts", {{{K, kVtx, "", kSeamOp}, {K, kVtx, kSel}, {K, "", kSel2}, {P, "", "", 142}}}, 1, 6),
    B("DirectMove", "Mod_DirectMove", {{{P, "", "", kSeamOp}, {P, "", k1Pt}, {K}, {P, "", "", 143}}}, 3, 5),
    B("DirectMoves", "Mod_DirectMoves",
      {{{P, "", "", kSeamOp}, {P, "", k1Pt}, {K, kVtx}, {K, kVtx, kSel}, {K, "", kSel2}, {P, "", "", 142}}}, 5, 14),
    B("DirectLengs", "Mod_DirectLengs",
      {{{P, "", "<> 0", kSeamOp}, {P, "", k1Pt}, {K, kVtx}, {K, kVtx, kSel}, {K, "", kSel2}, {V}}}, 5, 15),
    B("AlterVtx", "Mod_AlterVtx", {{{K, "", "> 1", kSeamOp}}}, 1, 9),
    B("Bend", "Mod_Bend", {{{V, "", "> 0", kSeamOp}, {K, kVtx}}}, 2, 13),
    {"BendCorner", "", "Mod_BendCorner", {{{V, "", "> 0", kSeamOp}, {K, kVtx}}}, 2, BendCornerPrompts, 2, 13,
     ButtonForm::Stepped, 0, 0, kPieceSelection},
    B("IsrCtrlPt", "Mod_IsrCtrlPt", {{{K, "", "", kSeamOp}, {K, "", "Neighbor"}, {P, "", "", 144}}}, 1, 10),
    B("IsrCtrlsPt", "Mod_IsrCtrlsPt", {{{K, "", "", kSeamOp}, {K, "", "Neighbor"}, {V, "", "> 1"}}}, 0, 11),
    B("DelCtrlPt", "Mod_DelCtrlPt", {{{K, "", "> 1", kSeamOp}}}, 1, 12),
    B("ItvMoveX", "Mod_ItvMoveX", {{{K, "", "", kSeamOp}, {K}, {V, "", "", -71}}}, 1, 27),
    B("ItvMoveY", "Mod_ItvMoveY", {{{K, "", "", kSeamOp}, {K}, {V, "", "", -71}}}, 1, 27),
    B("MoveUsCoPt", "Mod_MoveUsCoPt", {{{K, "", "", kCompareOp}, {P, "", "", 141}}}, 1, 4),
    B("MoveUsCoPts", "Mod_MoveUsCoPts", {{{K, kVtx, "", kCompareOp}, {K, kVtx, kSel}, {K, "", kSel2}, {P, "", "", 142}}},
      1, 7),
    B("ChnCacuGrdMth", "Mod_ChnCacuGrdMth", {{{K}, {K, "", kSel}, {V, "", "Integer 0~2"}}}, 1, 16),
    B("ResetGrd", "Mod_ResetGrd", {{{K, "", "", kSeamOp}, {P, "", "", 141}}}, 1, 8),
    B("Range", "Mod_Range", {{{V, "", "<> 0"}, {V, "", "<> 0"}}}, 0, 17),
    B("XGrd", "Mod_XGrd", {{{K}, {K, "", kSel}, {V}}}, 1, 25),
    B("YGrd", "Mod_YGrd", {{{K}, {K, "", kSel}, {V}}}, 1, 26),
    B("RelXGrd", "Mod_RelXGrd", {{{P}, {K}, {V}}}, 1, 19),
    B("RelYGrd", "Mod_RelYGrd", {{{P}, {K}, {V}}}, 1, 20),
    B("RelXYGrd", "Mod_RelXYGrd", {{{P}, {K}, {V}, {V}}}, 1, 21),
    B("RelXGrds", "Mod_RelXGrds", {{{P}, {K}, {V}, {K, kVtx}, {K, kVtx, kSel}}}, 1, 22),
    B("RelYGrds", "Mod_RelYGrds", {{{P}, {K}, {V}, {K, kVtx}, {K, kVtx, kSel}}}, 1, 23),
    B("RelXYGrds", "Mod_RelXYGrds", {{{P}, {K}, {V}, {V}, {K, kVtx}, {K, kVtx, kSel}}}, 1, 24),
};

// The connected-piece buttons, commands of the dart executor, and the
// word records of their tips.
struct ConnectedButton {
  std::string_view control, command;
  int16_t tip;
};
constexpr ConnectedButton kConnected[] = {
    {"ModifyConnPcs", "Dat_ModifyConnPcs", 161},       {"ModifyConnPcsD", "Dat_ModifyConnPcsD", 1220},
    {"ModifyConnPcsR", "Dat_ModifyConnPcsR1", 1221},   {"ModifyConn2PcsDR", "Dat_ModifyConn2PcsDR", 1222},
    {"ModifyConn3PcsDR", "Dat_ModifyConn3PcsDR", 1223}, {"ModifyConn4PcsDR", "Dat_ModifyConn4PcsDR", 1224},
    {"ModifyUsCoConn", "Dat_ModifyUsCoConn", 166},
};

// The connected-piece buttons, commands of the dart executor: two pieces
// (prompts of the piece words' group 6, item 12) or a chain of two to four
// (group 2, items 30 to 32). ModifyUsCoConn shows the compare size first
// (-62).
constexpr int16_t S = command::kStepPieceSelection;
constexpr int16_t kPiecePickOp = -61, kComparePiecePickOp = -62;
constexpr std::string_view kPiecePick = "06 Sm Sgm";
// Each piece takes three steps: the piece, its first control point, its
// second; the curve is drawn after the last.
constexpr PaletteButton Connected(std::string_view control, std::string_view command, int16_t pieces, int16_t group,
                                  int16_t item, int16_t firstOp = kPiecePickOp) {
  PaletteButton b{control, "", command, {}, 0, words::LoadPieceFormWords, group, item, ButtonForm::Stepped, 0, 0, 0};
  for (int16_t k = 0; k < pieces; ++k) {
    const size_t at = static_cast<size_t>(3 * k);
    b.steps[at] = {S, kPiecePick, "", k == 0 ? firstOp : kPiecePickOp};
    b.steps[at + 1] = {K, "", "", kSeamOp};
    b.steps[at + 2] = {K, k + 1 == pieces ? "Create Curve" : "", kSel};
  }
  return b;
}
constexpr PaletteButton kConnectedButtons[] = {
    Connected("ModifyConnPcs", "Dat_ModifyConnPcs", 2, 6, 12),
    Connected("ModifyConnPcsD", "Dat_ModifyConnPcsD", 2, 6, 12),
    Connected("ModifyConnPcsR", "Dat_ModifyConnPcsR1", 2, 6, 12),
    Connected("ModifyUsCoConn", "Dat_ModifyUsCoConn", 2, 6, 12, kComparePiecePickOp),
    Connected("ModifyConn2PcsDR", "Dat_ModifyConn2PcsDR", 2, 2, 30),
    Connected("ModifyConn3PcsDR", "Dat_ModifyConn3PcsDR", 3, 2, 31),
    Connected("ModifyConn4PcsDR", "Dat_ModifyConn4PcsDR", 4, 2, 32),
};

// Picture buttons of the "Set Grade" group, and the per-size group's.
constexpr std::string_view kGradeButtons[] = {"ChnCacuGrdMth", "ResetGrd", "Range",    "XGrd",     "YGrd", "RelXGrd",
                                              "RelYGrd",       "RelXYGrd", "RelXGrds", "RelYGrds", "RelXYGrds"};
constexpr std::string_view kPerSizeButtons[] = {"MoveUsCoPt", "MoveUsCoPts", "ModifyUsCoConn"};

// Menu codes of the help the options show.
constexpr int16_t kHelpModifyPiece = 5201, kHelpModifySeam = 5202, kHelpChangePart = 5203, kHelpAutoCurve = 5601;

bool In(std::span<const std::string_view> names, std::string_view n) {
  for (std::string_view x : names)
    if (x == n) return true;
  return false;
}

ui::Form* Loaded(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }

// While the palette puts its values on its controls their clicks do nothing.
struct Activating {
  Program& p;
  explicit Activating(Program& q) : p(q) { p.pieces.FormActivating = 1; }
  ~Activating() { p.pieces.FormActivating = 0; }
  Activating(const Activating&) = delete;
  Activating& operator=(const Activating&) = delete;
};

// "One Code" open (1) or "Set Grade" open (2).
void OpenGroup(Program& p, ui::Form& f, int group) {
  ui::Control* two = f.Find("Frame2");
  ui::Control* one = f.Find("Frame1");
  if (!two || !one) return;
  const float px = ui::kTwipsPerPixel;
  if (group == 1) {
    ui::Move(p.os->windows, *two, two->left, two->top, two->width, 87 * px);
    ui::Move(p.os->windows, *one, one->left, two->top + two->height + 6 * px, one->width, 19 * px);
  } else {
    ui::Move(p.os->windows, *two, two->left, two->top, two->width, 19 * px);
    ui::Move(p.os->windows, *one, one->left, two->top + two->height + 6 * px, one->width, 181 * px);
  }
}

void FillSizeList(Program& p, ui::Form& f) {
  ui::Control* list = f.Find("MoveUsCoCbx");
  if (!list) return;
  grading::BuildUsedSizeList(p);
  ui::ClearList(*list);
  const auto& t = p.sizeTable;
  for (int16_t k = 0; k < t.UsedSizeCount; ++k) {
    const int16_t s = t.UsedSizeList[static_cast<size_t>(k)];
    ui::AddItem(*list, s >= 1 && static_cast<size_t>(s) <= t.SizeNames.size() ? t.SizeNames[static_cast<size_t>(s - 1)]
                                                                             : std::string());
  }
}

void Activate(Program& p, ui::Form& f) {
  Activating busy(p);
  ui::Ui& u = p.os->windows;
  if (ui::Control* c = f.Find(p.pieces.ModifySeamOption != 0 ? "ModSti" : "ModPat")) ui::SetValue(u, *c, 1);
  if (p.command.AutoCurveMode > 1) p.command.AutoCurveMode = 1;
  if (ui::Control* c = f.Find("AutoCrvChk")) ui::SetValue(u, *c, p.command.AutoCurveMode < 0 ? 0 : p.command.AutoCurveMode);
  auto& t = p.sizeTable;
  if (t.CompareSize <= 0 || t.CompareSize > t.SizeCount) t.CompareSize = t.CurrentSize;
  if (ui::Control* list = f.Find("MoveUsCoCbx")) {
    for (int16_t k = 0; k < t.UsedSizeCount && k < static_cast<int16_t>(list->items.size()); ++k)
      if (t.UsedSizeList[static_cast<size_t>(k)] == t.CompareSize) ui::SetListIndex(u, *list, k);
  }
}

void OptionClick(Program& p, int16_t option) {
  if (p.pieces.FormActivating != 0) return;
  command::ClearCommand(p);
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, option != 0 ? kHelpModifySeam : kHelpModifyPiece);
    return;
  }
  SetModifySeamOption(p, option);
}

void SizeListClick(Program& p, ui::Control& list) {
  if (p.pieces.FormActivating != 0) return;
  command::ClearCommand(p);
  const auto& t = p.sizeTable;
  if (list.listIndex >= 0 && list.listIndex < t.UsedSizeCount)
    p.sizeTable.CompareSize = t.UsedSizeList[static_cast<size_t>(list.listIndex)];
}

// ChnPart: the part between two control points replaced by a curve made in
// the curve-creation window, which starts "Mod_ChangePart" when done.
void ChangePartButton(Program& p) {
  auto& c = p.command;
  command::ClearCommand(p);
  c.record.PreselectKind = kPieceSelection;
  c.CommandIconSet = 1;
  if (c.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, kHelpChangePart);
    return;
  }
  command::OpenCurveWindowFor(p, "Mod_ChangePart");
}

// The grid of the picture buttons (twips): 36-pixel buttons 38 pixels
// apart, three to a row within the palette's width.
constexpr int kColumns = 3;
constexpr float kToolWidth = 1740, kPitch = 570;
float Column(int i) { return 60 + static_cast<float>(i % kColumns) * kPitch; }
float Row(int i) { return static_cast<float>(i / kColumns) * kPitch; }

void Design(Program& p, ui::Form& f) {
  f.caption = "Modify";
  f.width = kToolWidth;
  f.borderStyle = ui::BorderStyle::None;
  ui::Control& sel = f.Add(ui::Kind::CommandButton, "SelPcs");
  sel.caption = "Select Piece";
  sel.left = 60, sel.top = 60, sel.width = 1620, sel.height = 330;
  sel.on.Click = [&p](ui::Control&) { PressModifyButton(p, "SelPcs"); };
  const struct {
    const char* name;
    const char* caption;
    int16_t option;
  } kOptions[] = {{"ModPat", "Modify Piece", 0}, {"ModSti", "Modify Seam", 1}};
  float top = 420;
  for (const auto& o : kOptions) {
    ui::Control& c = f.Add(ui::Kind::OptionButton, o.name);
    c.caption = o.caption;
    c.left = 60, c.top = top, c.width = 1620, c.height = 300;
    const int16_t option = o.option;
    c.on.Click = [&p, option](ui::Control&) { OptionClick(p, option); };
    top += 300;
  }
  // The picture buttons of the commands, three to a row across the 116
  // pixels of the command area; the grading and per-size ones in their
  // groups.
  int i = 0;
  top += 60;
  const auto picture = [&](ui::Control* parent, std::string_view name, float left, float at) -> ui::Control& {
    ui::Control& c = f.Add(ui::Kind::CommandButton, std::string(name));
    c.left = left, c.top = at, c.width = c.height = 540;
    drafting::MakePictureButton(c);
    c.container = parent;
    const std::string control(name);
    c.on.Click = [&p, control](ui::Control&) { PressModifyButton(p, control); };
    return c;
  };
  for (const PaletteButton& b : kButtons) {
    if (b.control == "SelPcs" || In(kGradeButtons, b.control) || In(kPerSizeButtons, b.control)) continue;
    ui::Control& c = picture(nullptr, b.control, Column(i), top + Row(i));
    if (b.control == "BendCorner") c.visible = false;
    ++i;
  }
  ui::Control& chn = picture(nullptr, "ChnPart", Column(i), top + Row(i));
  chn.on.Click = [&p](ui::Control&) { ChangePartButton(p); };
  ++i;
  for (const ConnectedButton& b : kConnected) {
    if (In(kPerSizeButtons, b.control)) continue;
    picture(nullptr, b.control, Column(i), top + Row(i));
    ++i;
  }
  top += Row(i + kColumns - 1) + 60;
  ui::Control& autoCurve = f.Add(ui::Kind::CheckBox, "AutoCrvChk");
  autoCurve.caption = "Auto Curve";
  autoCurve.left = 60, autoCurve.top = top, autoCurve.width = 1620, autoCurve.height = 300;
  autoCurve.on.Click = [&p](ui::Control& c) {
    if (p.command.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, kHelpAutoCurve);
      return;
    }
    p.command.AutoCurveMode = static_cast<int16_t>(c.value);
  };
  top += 360;
  ui::Control& two = f.Add(ui::Kind::Frame, "Frame2");
  two.caption = "One Code";
  two.left = 0, two.top = top, two.width = kToolWidth, two.height = 87 * ui::kTwipsPerPixel;
  two.on.Click = [&p, &f](ui::Control&) { OpenGroup(p, f, 1); };
  ui::Control& lbl = f.Add(ui::Kind::Label, "UsCoLbl");
  lbl.caption = "UsCo";
  lbl.container = &two;
  lbl.left = 60, lbl.top = 240, lbl.width = 600, lbl.height = 300;
  ui::Control& list = f.Add(ui::Kind::ComboBox, "MoveUsCoCbx");
  list.container = &two;
  list.left = 660, list.top = 240, list.width = 1020, list.height = 300;
  list.on.Click = [&p](ui::Control& c) { SizeListClick(p, c); };
  int k = 0;
  for (std::string_view name : kPerSizeButtons) picture(&two, name, Column(k++) - 30, 600);
  ui::Control& one = f.Add(ui::Kind::Frame, "Frame1");
  one.caption = "Set Grade";
  one.left = 0, one.top = two.top + two.height + 6 * ui::kTwipsPerPixel, one.width = kToolWidth;
  one.height = 19 * ui::kTwipsPerPixel;
  one.on.Click = [&p, &f](ui::Control&) { OpenGroup(p, f, 2); };
  ui::Control& chnGrd = f.Add(ui::Kind::CommandButton, "ChnCacuGrdMth");
  chnGrd.caption = "Chn.Grd.Mth.";
  chnGrd.container = &one;
  // One above the other: each caption needs more than half the frame.
  chnGrd.left = 60, chnGrd.top = 240, chnGrd.width = 1620, chnGrd.height = 300;
  chnGrd.on.Click = [&p](ui::Control&) { PressModifyButton(p, "ChnCacuGrdMth"); };
  ui::Control& reset = f.Add(ui::Kind::CommandButton, "ResetGrd");
  reset.caption = "Reset Grd.Pt";
  reset.container = &one;
  reset.left = 60, reset.top = 570, reset.width = 1620, reset.height = 300;
  reset.on.Click = [&p](ui::Control&) { PressModifyButton(p, "ResetGrd"); };
  k = 0;
  for (std::string_view name : kGradeButtons) {
    if (name == "ChnCacuGrdMth" || name == "ResetGrd") continue;
    picture(&one, name, Column(k) - 30, 930 + Row(k));
    ++k;
  }
  f.on.Load = [&p](ui::Form& form) {
    Activating busy(p);
    FillSizeList(p, form);
    OpenGroup(p, form, 1);
  };
  f.on.Activate = [&p](ui::Form& form) { Activate(p, form); };
}

}  // namespace

std::span<const PaletteButton> ModifyPalette() { return kButtons; }

void RegisterModifyPalette(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kModifyForm), [&p](ui::Form& f) { Design(p, f); });
}

void SetModifySeamOption(Program& p, int16_t option) {
  p.pieces.ModifySeamOption = option != 0 ? int16_t{1} : int16_t{0};
  if (!p.os) return;
  Activating busy(p);
  // The measure palette shows the same choice.
  if (ui::Form* f = Loaded(p, "MeasureFrm"))
    if (ui::Control* c = f->Find(option != 0 ? "MeaSti" : "MeaPat")) ui::SetValue(p.os->windows, *c, 1);
  if (ui::Form* f = Loaded(p, kModifyForm))
    if (ui::Control* c = f->Find(option != 0 ? "ModSti" : "ModPat")) ui::SetValue(p.os->windows, *c, 1);
}

namespace {

// The seam check: the seam's control points of the current piece; a piece
// without a seam puts both palettes back to editing the outline, and the
// command goes on with the outline's points.
void SeamCheck(Program& p) {
  if (p.store.CurrentObject == 0) return;
  int16_t last = 0;
  CollectPieceControlPoints(p, last, 1);
  if (last != 0) return;
  if (p.os) {
    Activating busy(p);
    for (const auto& [form, option] : {std::pair{kModifyForm, "ModPat"}, std::pair{std::string_view("MeasureFrm"), "MeaPat"}}) {
      ui::Ui& u = p.os->windows;
      if (!ui::FindForm(u, form) && u.designs.find(form) == u.designs.end()) continue;
      if (ui::Control* c = ui::Load(u, form).Find(option)) ui::SetValue(u, *c, 1);
    }
  }
  p.pieces.ModifySeamOption = 0;
}

// The run between the control points of steps 1 and 2 (the whole chain
// when they are one), marked in red.
void MarkRun(Program& p) {
  const store::TempPointList& t = p.drawing.TempPoints;
  const auto& in = p.command.input;
  int16_t a = in.StepElement[0], b = in.StepElement[1];
  if (t.Count < 1 || a < 1 || b < 1 || a > t.Count || b > t.Count) return;
  p.tools->SwapPt(t.Count, a, b);
  if (a == b) a = 1, b = t.Count;
  p.redraw.MarkedRanges = {t.VertexElement[a], t.VertexElement[b], 0, 0};
  store::DrawMarkedRanges(p, 2);
}

}  // namespace

void RegisterModifyStepOps(Program& p) {
  command::RegisterStepOperation(p, -53, [](Program& q, int16_t) { SeamCheck(q); });
  command::RegisterStepOperation(p, -54, [](Program& q, int16_t) {
    if (q.store.CurrentObject == 0) return;
    int16_t which = 1;
    MoveCompareSizePoint(q, which);
    SeamCheck(q);
  });
  command::RegisterStepOperation(p, -71, [](Program& q, int16_t) { MarkRun(q); });
  command::RegisterStepOperation(p, -70, [](Program& q, int16_t) { store::DrawMarkedRanges(q, 0); });
}

void PressModifyButton(Program& p, std::string_view control) {
  if (control == "ChnPart") {
    ChangePartButton(p);
    return;
  }
  const PaletteButton* connected = drafting::FindButton(kConnectedButtons, control);
  const PaletteButton* found = connected ? connected : drafting::FindButton(kButtons, control);
  if (!found) return;
  PaletteButton b = *found;
  const bool seam = p.pieces.ModifySeamOption != 0;
  for (PaletteStep& s : b.steps) {
    if (s.op == kSeamOp && !seam) s.op = 0;
    if (s.op == kCompareOp && seam) s.op = kCompareSeamOp;
  }
  const bool perSize = control == "MoveUsCoPt" || control == "MoveUsCoPts";
  if (perSize && !p.command.HelpWindowVisible) {
    if (p.command.AutoSelectPiece == 0 && p.store.CurrentObject == 0) {
      command::ClearCommand(p);
      command::CancelPreselection(p);
      return;
    }
    if (p.store.CurrentObject != 0) {
      // The piece must exist in the compare size.
      auto& r = p.command.record;
      const int16_t kept = r.StepOps[0];
      r.StepOps[0] = kCompareOp;
      int16_t which = 1;
      MoveCompareSizePoint(p, which);
      r.StepOps[0] = kept;
      if (which == 0) {
        words::ShowMessage(p, kMsgNoCompareSize);
        return;
      }
    }
  }
  if (control == "ModifyUsCoConn" && !p.command.HelpWindowVisible) {
    int16_t compare = 1;  // the change is made to the compare size's geometry
    SwitchCompareSize(p, compare);
  }
  drafting::RunPaletteButton(p, b, control);
  if (control == "SelPcs") p.command.record.PreselectKind = 0;
}

}  // namespace tamsu::pieces
