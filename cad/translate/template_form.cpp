// cad/translate: the mold palette (template_form.h).
#include "cad/translate/template_form.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/command/journal.h"
#include "cad/files/garment_files.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/piece_select.h"
#include "cad/plot/plot_job.h"
#include "cad/program.h"
#include "cad/seams/palette_layout.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/translate/molds.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace {

namespace ui = platform::ui;

constexpr int16_t kMsgPlotFileExists = 376;  // Yes writes the molds over the file
using drafting::ButtonForm;
using drafting::PaletteButton;
using drafting::PaletteStep;

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, L = command::kStepValueList,
                  E = command::kStepElementPair, K = command::kStepControlPoint, N = command::kStepNotchVertex,
                  S = command::kStepSymbolVertex, T = 13;
constexpr int16_t kPiece = 6;
constexpr std::string_view kXorY = "Not Same Prev. X or Y", k1Pt = "Not Same Prev. 1Pt",
                           kSel = "Not Same Prev. Sel.", kMold = "02 Mold", kMoldLn = "02 Mold Ln";

constexpr PaletteButton B(std::string_view control, std::string_view command,
                          std::array<PaletteStep, command::kMaxSteps> steps, int16_t item, int16_t repeat = 0,
                          int16_t preselect = 0, ButtonForm form = ButtonForm::Stepped) {
  // Captioned by the words of item 0, so no button picture goes to the help window.
  PaletteButton b{control, control, command, steps, repeat, words::LoadGeometryFormWords, 5, item};
  b.preselect = preselect;
  b.form = form;
  return b;
}
constexpr ButtonForm kAtOnce = ButtonForm::Stepless;

// The command of each button; BringMold and Mold2Pts have one a source.
constexpr PaletteButton kButtons[] = {
    B("MoldWidLab", "Mld_MoldWid", {{{V}}}, 2),
    B("SelPcs", "Pcs_SelPcs", {{{E, "06 Sm Sgm"}}}, 3),
    B("BringMold", "Mld_BringMold", {}, 4, 0, kPiece, kAtOnce),
    B("BringMold1", "Mld_BringMold", {}, 5, 0, kPiece, kAtOnce),
    B("BringMold2", "Mld_BringMold", {}, 6, 0, kPiece, kAtOnce),
    B("BringMold3", "Mld_AllNotchBringMold", {}, 7, 0, kPiece, kAtOnce),
    B("BringMold4", "Mld_AllSymBringMold1", {{{V}, {V}}}, 8, 0, kPiece),
    B("BringMold5", "Mld_ContextBringMold", {}, 9, 0, kPiece, kAtOnce),
    B("OneSymBringMold", "Mld_SymBringMold1", {{{S}, {V}, {V}}}, 14, 1),
    B("Mold2Pts1", "Mld_Mold2Pts", {{{K}, {K, "", kSel}, {V}, {V}}}, 10, 1, kPiece),
    B("Mold2Pts2", "Mld_Mold2Pts", {{{K}, {K, "", kSel}, {V}, {V}}}, 12, 1, kPiece),
    B("Mold2Pts3", "Mld_NotchBringMold", {{{N}}}, 11, 1, kPiece),
    B("Mold2Pts4", "Mld_Mold2Pts", {{{S}, {S}, {V}, {V}}}, 12, 1, kPiece),
    B("Mold2Pts5", "Mld_TextBringMold", {{{T}}}, 13, 1, kPiece),
    B("KeepInnerPart", "Mld_KeepInnerPart", {{{P}, {P, "", kXorY, 97}}}, 16, 1),
    B("MoldPolygon", "Mld_MoldPolygon", {{{P, "", "", 197}}}, 17, 1),
    B("FrameDisLab", "Mld_MoldFrameDis", {{{L}}}, 18),
    B("MoldFrame", "Mld_MoldFrame", {{{P}, {P, "", kXorY, 97}}}, 19, 1),
    B("RadiusLab", "Mld_MoldRadius", {{{V}}}, 20),
    B("Bend", "Mld_Bend", {{{E, kMold, "Vtx"}}}, 21, 1),
    B("MergeMold", "Mld_MergeMold", {{{E, kMoldLn}, {E, kMoldLn}}}, 22, 1),
    B("DivMold", "Mld_DivMold", {{{E, kMold}}}, 23, 1),
    B("SignMold", "Mld_SignMold", {{{V, "", "Integer 0~2"}, {V, "", "> 0"}, {P}}}, 24, 3),
    B("SelectMold", "Mld_SelectMold1", {{{E, kMoldLn}}}, 30, 1),
    B("FrmSelMold", "Mld_FrmSelMold1", {{{P}, {P, "", kXorY, 97}}}, 31, 1),
    B("Moves", "Mld_MoveMold", {{{P}, {P, "", "", 195}}}, 32, 1),
    B("Copy", "Mld_CopyMold", {{{P}, {P, "", "", 195}}}, 33, 1),
    B("Mirror", "Mld_MirrorMold", {{{V, "Mirror Line", "Integer 0~2"}, {P}, {P}}}, 34),
    B("Rotates", "Mld_RotateMold", {{{V, "NoDcAv"}, {P}}}, 35),
    B("Rel2pts", "Mld_Rel2ptsMold", {{{P}, {P, "", k1Pt}, {P}, {P, "", k1Pt}}}, 36),
    B("DelSelMold", "Mld_DelSelMold", {}, 37, 0, 0, kAtOnce),
    B("DelAllMold", "Mld_DelAllMold", {}, 40, 0, 0, kAtOnce),
};

// ---- Layout (the window measures in pixels) ------------------------------------

constexpr float kPx = 15;  // twips a pixel
constexpr float kClosedFrame = 18;  // the title alone: the first row starts below it
constexpr std::array<float, 3> kOpenFrame = {262, 167, 157};  // Frame1 holds the source rows
constexpr float kFirstTop = 4;

struct Place {
  std::string_view name;
  ui::Kind kind;
  std::string_view parent;
  float left, top, width, height;  // pixels; in Frame4 twips
};

constexpr Place kPlaces[] = {
    {"Frame1", ui::Kind::Frame, "", 2, kFirstTop, 112, kClosedFrame},
    {"MoldWidLab0", ui::Kind::Label, "Frame1", 4, 18, 60, 16},
    {"MoldWidLab", ui::Kind::Label, "Frame1", 66, 18, 42, 16},
    {"MoldWidMid", ui::Kind::OptionButton, "Frame1", 4, 36, 104, 16},
    {"MoldWidExp", ui::Kind::OptionButton, "Frame1", 4, 52, 104, 16},
    {"MoldWidInn", ui::Kind::OptionButton, "Frame1", 4, 68, 104, 16},
    {"Frame4", ui::Kind::Frame, "Frame1", 2, 86, 108, 173},
    // The six sources one a row: two columns of 52 pixels hold neither
    // "Symbol" nor "Net and Seam" in the window's font.
    {"MoldPat", ui::Kind::OptionButton, "Frame4", 45, 200, 1560, 225},
    {"MoldSgm", ui::Kind::OptionButton, "Frame4", 45, 425, 1560, 225},
    {"MoldSeam", ui::Kind::OptionButton, "Frame4", 45, 650, 1560, 225},
    {"MoldNocth", ui::Kind::OptionButton, "Frame4", 45, 875, 1560, 225},
    {"MoldSym", ui::Kind::OptionButton, "Frame4", 45, 1100, 1560, 225},
    {"MoldText", ui::Kind::OptionButton, "Frame4", 45, 1325, 1560, 225},
    {"SelPcs", ui::Kind::CommandButton, "Frame4", 45, 1575, 1560, 300},
    {"BringMold", ui::Kind::CommandButton, "Frame4", 45, 1890, 1560, 300},
    {"OneSymBringMold", ui::Kind::CommandButton, "Frame4", 825, 1890, 780, 300},
    {"Mold2Pts", ui::Kind::CommandButton, "Frame4", 45, 2205, 1560, 300},
    {"Frame2", ui::Kind::Frame, "", 2, 0, 112, kClosedFrame},
    {"KeepInnerPart", ui::Kind::CommandButton, "Frame2", 4, 18, 104, 22},
    {"MoldPolygon", ui::Kind::CommandButton, "Frame2", 4, 42, 104, 22},
    {"FrameDisLab0", ui::Kind::Label, "Frame2", 4, 68, 50, 16},
    {"FrameDisLab", ui::Kind::Label, "Frame2", 56, 68, 52, 16},
    {"MoldFrame", ui::Kind::CommandButton, "Frame2", 4, 86, 104, 22},
    {"RadiusLab0", ui::Kind::Label, "Frame2", 4, 112, 50, 16},
    {"RadiusLab", ui::Kind::Label, "Frame2", 56, 112, 52, 16},
    {"Bend", ui::Kind::CommandButton, "Frame2", 4, 130, 50, 22},
    {"SignMold", ui::Kind::CommandButton, "Frame2", 58, 130, 50, 22},
    {"Frame3", ui::Kind::Frame, "", 2, 0, 112, kClosedFrame},
    {"SelectMold", ui::Kind::CommandButton, "Frame3", 4, 18, 50, 22},
    {"FrmSelMold", ui::Kind::CommandButton, "Frame3", 58, 18, 50, 22},
    {"DelSelMold", ui::Kind::CommandButton, "Frame3", 4, 42, 50, 22},
    {"EraseSelMold0", ui::Kind::CommandButton, "Frame3", 58, 42, 50, 22},
    {"Moves", ui::Kind::CommandButton, "Frame3", 4, 68, 34, 30},
    {"Copy", ui::Kind::CommandButton, "Frame3", 40, 68, 34, 30},
    {"Mirror", ui::Kind::CommandButton, "Frame3", 76, 68, 34, 30},
    {"Rotates", ui::Kind::CommandButton, "Frame3", 4, 100, 34, 30},
    {"Rel2pts", ui::Kind::CommandButton, "Frame3", 40, 100, 34, 30},
    {"DelAllMold", ui::Kind::CommandButton, "Frame3", 4, 134, 104, 20},
    {"MergeMold", ui::Kind::CommandButton, "", 2, 0, 55, 18},
    {"DivMold", ui::Kind::CommandButton, "", 59, 0, 55, 18},
    {"ViewMold", ui::Kind::CommandButton, "", 2, 0, 112, 24},
    {"ViewPlotMold", ui::Kind::CommandButton, "", 2, 0, 112, 24},
    {"PltFilLab", ui::Kind::Label, "", 2, 0, 112, 16},
    {"SavePlotMold", ui::Kind::CommandButton, "", 2, 0, 112, 22},
    {"SaveMarkMold", ui::Kind::CommandButton, "", 2, 0, 112, 22},
    {"MovePt", ui::Kind::CommandButton, "", 2, 0, 112, 22},
};

ui::Ui& Windows(Program& p) { return p.os->windows; }
ui::Form* Palette(Program& p) { return p.os ? ui::FindForm(Windows(p), kTemplateForm) : nullptr; }
ui::Control* Control(Program& p, std::string_view name) {
  ui::Form* f = Palette(p);
  return f ? f->Find(name) : nullptr;
}
float TopPx(const ui::Control& c) { return c.top / kPx; }
float HeightPx(const ui::Control& c) { return c.height / kPx; }
void SetTopPx(ui::Control& c, float top) { c.top = top * kPx; }

// The column laid out again from Frame1, whose top stays.
void LayOut(ui::Form& f) {
  ui::Control &f1 = f.Get("Frame1"), &f2 = f.Get("Frame2"), &f3 = f.Get("Frame3");
  SetTopPx(f2, TopPx(f1) + HeightPx(f1) + 6);
  SetTopPx(f3, TopPx(f2) + HeightPx(f2) + 6);
  const float merge = TopPx(f3) + HeightPx(f3) + 6;
  SetTopPx(f.Get("MergeMold"), merge);
  SetTopPx(f.Get("DivMold"), merge);
  float top = merge;
  for (auto [name, step] : {std::pair{"ViewMold", 20.0f}, {"ViewPlotMold", 26.0f}, {"PltFilLab", 24.0f},
                            {"SavePlotMold", 18.0f}, {"SaveMarkMold", 24.0f}}) {
    top += step;
    SetTopPx(f.Get(name), top);
  }
  SetTopPx(f.Get("MovePt"), top);
}

// Opens frame n (1 to 3) alone.
void OpenFrame(Program& p, int n) {
  ui::Form* f = Palette(p);
  if (!f) return;
  for (int k = 1; k <= 3; ++k)
    f->Get("Frame" + std::to_string(k)).height = (k == n ? kOpenFrame[static_cast<size_t>(k - 1)] : kClosedFrame) * kPx;
  LayOut(*f);
}

void Tick(Program& p, std::string_view option) {
  if (ui::Control* c = Control(p, option)) c->value = 1;
}

// The mold selection emptied (journaled on a recording layer) and the molds drawn again.
void EraseSelMold(Program& p) {
  auto& w = p.workspace.Selection;
  if (w.SelCount == 0) return;
  store::DrawTemplate(p, -1);
  if (p.command.MacroLayer > 6) command::WriteJournalWord(p, "No=0");
  w.SelCount = 0;
  store::DrawTemplate(p, 1);
}

void DispCommCaption(Program& p) {
  const int16_t source = p.translate.MoldSource;
  if (ui::Control* c = Control(p, "Mold2Pts")) c->enabled = source != 0;
  if (ui::Control* c = Control(p, "BringMold")) c->width = source == 4 ? 780 : 1560;
  if (ui::Control* c = Control(p, "OneSymBringMold")) c->visible = source == 4;
  words::LoadGeometryFormWords(p, 5, 1);
}

bool Activating(const Program& p) { return p.pieces.FormActivating != 0; }
bool HasPiece(const Program& p) {
  const int16_t h = p.store.CurrentObject;
  return h != 0 && p.store.ElemType[h] == store::KindPiece;
}

void SetSource(Program& p, int16_t source) {
  p.translate.MoldSource = source;
  DispCommCaption(p);
}

// The outline and the net-line options.
void OutlineSource(Program& p, int16_t source) {
  if (Activating(p)) return;
  command::ClearCommand(p);
  if (HasPiece(p) && p.translate.MoldSource == 2) RestoreOutlineControlPoints(p);
  SetSource(p, source);
}

void SeamSource(Program& p) {
  if (Activating(p)) return;
  command::ClearCommand(p);
  int16_t last = 0;
  if (HasPiece(p)) {
    pieces::CollectPieceControlPoints(p, last, 1);
    store::DrawTemplate(p, 1);
  }
  if (last != 0) {
    SetSource(p, 2);
  } else {
    Tick(p, "MoldSgm");
    SetSource(p, 1);
  }
}

// The notch, symbol and text options (3, 4, 5).
void MarkSource(Program& p, int16_t source) {
  if (Activating(p)) return;
  command::ClearCommand(p);
  if (HasPiece(p)) {
    if (p.translate.MoldSource == 2) RestoreOutlineControlPoints(p);
    SetSource(p, source);
    return;
  }
  Tick(p, "MoldSgm");
  SetSource(p, 1);
}

const PaletteButton* Button(std::string_view control) { return drafting::FindButton(kButtons, control); }
void Run(Program& p, std::string_view control) {
  if (const PaletteButton* b = Button(control)) drafting::RunPaletteButton(p, *b);
}
bool NothingSelected(const Program& p) { return p.workspace.Selection.SelCount == 0; }

// The paper around the origin, saving only, the molds alone: a mold
// output, the three kept values put back afterwards.
struct MoldOutput {
  explicit MoldOutput(Program& q) : p(q), length(q.settings.PaperLength), width(q.settings.PaperWidth),
                                    onlySave(q.plot.PlotOnlySaveFlag) {
    SetReference(p);
    p.settings.PaperLength = -3000, p.settings.PaperWidth = -1000;
    p.plot.PlotOnlySaveFlag = 1;
    p.plot.MoldPlotMode = 1;
  }
  ~MoldOutput() {
    p.plot.MoldPlotMode = 0;
    p.settings.PaperLength = length, p.settings.PaperWidth = width;
    p.plot.PlotOnlySaveFlag = onlySave;
  }
  static void SetReference(Program& p) {
    const float r = p.settings.UnitFactor == 10 ? 2.5f : 1.0f;
    p.plot.MoldLayoutOrigin = {r, r};
  }
  Program& p;
  float length, width;
  int16_t onlySave;
};

void ShowPlotFile(Program& p) {
  if (ui::Control* c = Control(p, "PltFilLab"))
    c->caption = geomutil::FileNameOfPath(p.plot.PlotFileName);
}

void SavePlotMold(Program& p) {
  command::UnselectCurrentPiece(p);
  p.command.record.PreselectKind = 0;
  EraseSelMold(p);
  command::CancelCommand(p);
  if (p.plot.PlotFileName.empty()) return;
  // The file may hold a plot of the drawing just made: it is replaced only
  // when the user says so.
  std::error_code error;
  if (std::filesystem::exists(platform::HostPath(p.plot.PlotFileName), error)) {
    words::ShowMessage(p, kMsgPlotFileExists, p.plot.PlotFileName);
    if (p.messages.MessageAnswer != ui::kAnswerYes) return;
  }
  {
    MoldOutput out(p);
    float scale = 1;
    plot::PlotToDevice(p, scale);
  }
  words::LoadGeometryFormWords(p, 5, 41);
  p.command.display.StatusPrompt = p.command.record.StepPrompts[0];
  command::ShowPromptDisplay(p);
}

void SaveMarkMold(Program& p) {
  command::CancelCommand(p);
  if (p.command.BusyMode != command::kBusyNone || p.store.FreeElementCount == store::kFreeCountAfterReset) return;
  MoldOutput::SetReference(p);
  files::SaveMoldGarment(p);
}

void ViewPlotMold(Program& p) {
  command::UnselectCurrentPiece(p);
  p.command.record.PreselectKind = 0;
  EraseSelMold(p);
  command::ClearCommand(p);
  MoldOutput::SetReference(p);
  p.plot.MoldPlotMode = 1;
  store::RedrawAll(p);
  p.plot.MoldPlotMode = 0;
}

// In help mode a button explains its command and changes nothing first (no
// selection dropped, no piece let go, no plot or file written); a button of
// no command explains itself under a name of its own. False: the control
// is handled as usual (the options and frames, and the buttons whose
// command follows the source, which explain it through their run).
bool ExplainControl(Program& p, std::string_view control) {
  static constexpr std::pair<std::string_view, std::string_view> kOwnHelp[] = {
      {"EraseSelMold0", "Mld_EraseSelMold"}, {"ViewMold", "Mld_ViewMold"},
      {"ViewPlotMold", "Mld_ViewPlotMold"},  {"PltFilLab", "Mld_PltFilName"},
      {"SavePlotMold", "Mld_SavePlotMold"},  {"SaveMarkMold", "Mld_SaveMarkMold"}};
  for (const auto& [c, name] : kOwnHelp) {
    if (c != control) continue;
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = std::string(name);
    r.StepCount = 0;
    r.StepPrompts[0].clear();
    command::ShowCommandHelp(p);
    return true;
  }
  if (control == "SelPcs") {
    // The piece pick is every palette's; here it asks for the piece the
    // molds come from, so its help is the template palette's own.
    PaletteButton b = *Button("SelPcs");
    b.command = "Mld_SelPcs";
    drafting::RunPaletteButton(p, b);
    p.command.record.PreselectKind = 0;
    return true;
  }
  static constexpr std::string_view kCommands[] = {"KeepInnerPart", "MoldPolygon", "MoldFrame", "Bend",
                                                   "MergeMold",     "DivMold",     "SignMold",  "SelectMold",
                                                   "FrmSelMold",    "Moves",       "Copy",      "Mirror",
                                                   "Rotates",       "Rel2pts",     "DelSelMold", "DelAllMold"};
  for (std::string_view c : kCommands) {
    if (c != control) continue;
    Run(p, control);
    return true;
  }
  return false;
}

// Before MergeMold, DivMold and DelAllMold: no piece, no selection.
void LeavePieces(Program& p) {
  command::UnselectCurrentPiece(p);
  p.command.record.PreselectKind = 0;
  EraseSelMold(p);
}

void Activate(Program& p, ui::Form& f) {
  int16_t& activating = p.pieces.FormActivating;
  activating = 1;
  const TranslateState& t = p.translate;
  static constexpr std::string_view kWidths[] = {"MoldWidMid", "MoldWidExp", "MoldWidInn"};
  static constexpr std::string_view kSources[] = {"MoldPat", "MoldSgm", "MoldSeam", "MoldNocth", "MoldSym", "MoldText"};
  for (size_t i = 0; i < 3; ++i) f.Get(kWidths[i]).value = t.MoldWidthMode == static_cast<int16_t>(i) ? 1 : 0;
  for (size_t i = 0; i < 6; ++i) f.Get(kSources[i]).value = t.MoldSource == static_cast<int16_t>(i) ? 1 : 0;
  ShowMoldSettings(p);
  DispCommCaption(p);
  ShowPlotFile(p);
  activating = 0;
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Molds";
  f.width = 1740, f.height = 9000;
  f.borderStyle = ui::BorderStyle::None;
  for (const Place& pl : kPlaces) {
    ui::Control* parent = pl.parent.empty() ? nullptr : f.Find(pl.parent);
    const float scale = pl.parent == "Frame4" ? 1 : kPx;
    // The value labels show their values, the frame of the source options
    // no title; every other control its name
    // until the words of item 0 come.
    const bool value = pl.name == "MoldWidLab" || pl.name == "FrameDisLab" || pl.name == "RadiusLab" ||
                       pl.name == "PltFilLab" || pl.name == "Frame4";  // the source options' frame has no title
    ui::Control& c = seams::PutControl(f, pl.kind, pl.name, value ? std::string_view{} : pl.name,
                                       {pl.left * scale, pl.top * scale, pl.width * scale, pl.height * scale}, parent);
    // The palette writes in the font of the other tool palettes, not the
    // seam palettes' larger serif one; its words give the interface font.
    c.fontName.clear();
    c.fontSize = 0;
    const std::string name(pl.name);
    c.on.Click = [&p, name](ui::Control&) { PressTemplateControl(p, name); };
  }
  f.Get("MovePt").visible = false;
  f.Get("OneSymBringMold").visible = false;
  f.on.Load = [&p](ui::Form& form) {
    command::ClearCommand(p);
    words::LoadGeometryFormWords(p, 5, 0);
    EraseSelMold(p);
    store::DrawTemplate(p, 1);
    p.shell.MoldWindowOpen = 1;
    for (int k = 1; k <= 3; ++k) form.Get("Frame" + std::to_string(k)).height = kClosedFrame * kPx;
    LayOut(form);
  };
  f.on.Activate = [&p](ui::Form& form) { Activate(p, form); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    // The source chosen stays for the next opening, as the width mode does;
    // only the seam source, whose control points are given back here, falls
    // back to the net line.
    if (p.translate.MoldSource == 2) {
      if (HasPiece(p)) RestoreOutlineControlPoints(p);
      p.translate.MoldSource = 1;
    }
    p.shell.MoldWindowOpen = 0;
    EraseSelMold(p);
  };
}

}  // namespace

void RestoreOutlineControlPoints(Program& p) {
  store::DrawTempPoints(p, 0);
  store::DrawObject(p, p.store.CurrentObject, 5);
  store::LoadCurveToTempPoints(p, p.store.CurrentObject);
  store::DrawTempPoints(p, 1);
  store::DrawTemplate(p, 1);
}

std::span<const PaletteButton> TemplatePalette() { return kButtons; }

void RegisterTemplateForm(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kTemplateForm), [&p](ui::Form& f) { Design(p, f); });
}

void ShowMoldSettings(Program& p, int16_t distances) {
  const TranslateState& t = p.translate;
  if (ui::Control* c = Control(p, "MoldWidLab")) c->caption = vb::CStr(t.MoldWidth);
  if (ui::Control* c = Control(p, "FrameDisLab")) {
    std::string text;
    for (int i = 0; i < distances && i < 4; ++i) {
      text += vb::CStr(t.MoldFrameDistances[static_cast<size_t>(i)]);
      if (i < 3) text += ",";
    }
    if (distances >= 4 && !text.empty() && text.back() == ',') text.pop_back();
    c->caption = text;
  }
  if (ui::Control* c = Control(p, "RadiusLab")) c->caption = vb::CStr(t.MoldCornerRadius);
}

void PressTemplateControl(Program& p, std::string_view control) {
  if (p.command.HelpWindowVisible && ExplainControl(p, control)) return;
  const int16_t source = p.translate.MoldSource;
  auto& r = p.command.record;
  if (control == "MoldWidLab0" || control == "MoldWidLab") {
    if (control == "MoldWidLab" && Activating(p)) return;
    Run(p, "MoldWidLab");
  } else if (control == "SelPcs") {
    if (source == 2 || source == 4) {
      Tick(p, "MoldSgm");
      OutlineSource(p, 1);
    }
    Run(p, "SelPcs");
    r.PreselectKind = 0;
  } else if (control == "BringMold") {
    static constexpr std::string_view kBring[] = {"BringMold", "BringMold1", "BringMold2",
                                                  "BringMold3", "BringMold4", "BringMold5"};
    if (source >= 0 && source <= 5) Run(p, kBring[source]);
  } else if (control == "OneSymBringMold") {
    const PaletteButton& b = *Button("OneSymBringMold");
    r.CommandName = std::string(b.command);
    r.StepCount = drafting::StepCountOf(b);
    for (size_t i = 0; i < static_cast<size_t>(r.StepCount); ++i) {
      r.StepKinds[i] = b.steps[i].kind;
      r.StepPickModes[i] = std::string(b.steps[i].pickMode);
      r.StepChecks[i] = std::string(b.steps[i].check);
      r.StepOps[i] = b.steps[i].op;
    }
    r.RepeatStep = b.repeat;
    words::LoadGeometryFormWords(p, 5, b.item);
    command::StartCommand(p);
  } else if (control == "Mold2Pts") {
    static constexpr std::string_view kTwo[] = {"", "Mold2Pts1", "Mold2Pts2", "Mold2Pts3", "Mold2Pts4", "Mold2Pts5"};
    if (source >= 1 && source <= 5) Run(p, kTwo[source]);
  } else if (control == "MoldPolygon") {
    if (p.command.SideJournalLayer == 0) store::ReopenSideJournal(p);
    p.outline.Count = 0;
    Run(p, control);
  } else if (control == "FrameDisLab0" || control == "FrameDisLab") {
    Run(p, "FrameDisLab");
  } else if (control == "RadiusLab0" || control == "RadiusLab") {
    Run(p, "RadiusLab");
  } else if (control == "Bend") {
    if (!(p.translate.MoldCornerRadius > 0)) return;
    store::DrawTemplate(p, 2);
    Run(p, control);
  } else if (control == "MergeMold" || control == "DivMold") {
    LeavePieces(p);
    store::DrawTemplate(p, 2);
    Run(p, control);
  } else if (control == "SelectMold") {
    store::DrawTemplate(p, 2);
    Run(p, control);
  } else if (control == "Moves" || control == "Copy" || control == "Mirror" || control == "Rotates" ||
             control == "Rel2pts" || control == "DelSelMold") {
    if (NothingSelected(p)) return;
    Run(p, control);
  } else if (control == "DelAllMold") {
    LeavePieces(p);
    Run(p, control);
  } else if (control == "EraseSelMold0") {
    EraseSelMold(p);
    command::ClearCommand(p);
  } else if (control == "ViewMold") {
    store::DrawTemplate(p, 2);
  } else if (control == "ViewPlotMold") {
    ViewPlotMold(p);
  } else if (control == "PltFilLab") {
    plot::ChoosePlotFileName(p);
    ShowPlotFile(p);
  } else if (control == "SavePlotMold") {
    SavePlotMold(p);
  } else if (control == "SaveMarkMold") {
    SaveMarkMold(p);
  } else if (control == "MoldWidMid" || control == "MoldWidExp" || control == "MoldWidInn") {
    p.translate.MoldWidthMode = control == "MoldWidMid" ? 0 : (control == "MoldWidExp" ? 1 : 2);
  } else if (control == "MoldPat" || control == "MoldSgm") {
    OutlineSource(p, control == "MoldPat" ? 0 : 1);
  } else if (control == "MoldSeam") {
    SeamSource(p);
  } else if (control == "MoldNocth" || control == "MoldSym" || control == "MoldText") {
    MarkSource(p, control == "MoldNocth" ? 3 : (control == "MoldSym" ? 4 : 5));
  } else if (control == "Frame1") {
    EraseSelMold(p);
    OpenFrame(p, 1);
  } else if (control == "Frame2") {
    LeavePieces(p);
    OpenFrame(p, 2);
  } else if (control == "Frame3") {
    command::UnselectCurrentPiece(p);
    r.PreselectKind = 0;
    OpenFrame(p, 3);
  } else if (Button(control)) {
    Run(p, control);
  }
}

}  // namespace tamsu::translate
