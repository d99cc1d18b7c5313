// cad/command: the curve interlude (contract in command.h). The waiting
// command's name goes into PendingCurveCommand, the picks its set-up needs
// into the CurveInterlude, and CreateCrvFrm takes over; the window restarts
// the command with the steps that take the curve when it is closed.
#include <string>
#include <vector>

#include "cad/command/internal.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/journal_file.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kSetUpNames[] = {
    "command::SetUpClosedDartCurve", "command::SetUpConnectionCurve", "command::SetUpMultiPieceCurve",
    "pieces::StoreCutLine",          "pieces::BuildCutLinePolyline",
};

// Runs a set-up; false when it is not part of the program (message 135).
bool RunSetUp(Program& p, CurveSetUp which, int16_t mode = 0) {
  const size_t i = static_cast<size_t>(which);
  if (const CurveSetUpCall call = p.command.curveSetUps[i]) {
    call(p, mode);
    return true;
  }
  words::RefuseNotBuilt(p, std::string(kSetUpNames[i]));
  return false;
}

// The set-up ended the command (ClearCommand): the interlude stops.
bool CommandEnded(const Program& p) { return p.command.record.CommandName.empty(); }

void CopyControlPicks(Program& p) {
  auto& in = p.command.input;
  auto& l = p.command.interlude;
  for (size_t k = 1; k <= 2; ++k) {
    l.CurveElement[k] = in.StepElement[k - 1];
    l.CurveElementNumber[k] = in.StepElementNumber[k - 1];
  }
}

void CopyConnectionPicks(Program& p) {
  auto& in = p.command.input;
  auto& l = p.command.interlude;
  l.CurvePickObject[1] = in.StepPickObject[0];
  p.command.rubber.CurvePickElement[1] = in.StepPickElement[0];
  l.CurveElement[2] = in.StepElement[1];
  l.CurveElementNumber[2] = in.StepElementNumber[1];
  l.ConnectionStepTwo = {in.StepElement[1], in.StepElementNumber[1]};
}

// The first pass of a repeating command (RecordFromStep 0) starts its cut
// lines and guides anew.
void ResetFirstPass(Program& p) {
  if (p.command.record.RecordFromStep != 0) return;
  auto& l = p.command.interlude;
  l.CutLineCount = 0;
  l.CutLineTarget[1] = p.command.input.StepValue[0];
  p.redraw.PolylineBufferA.Count = 0;
  p.redraw.PolylineBufferB.Count = 0;
}

// DigiPoly, SetPolyGrd, IsrPolyPt, DelPolyPt and ClsPoly of CreateCrvFrm
// disabled (the window loaded first when it is not).
void DisableCurveButtons(Program& p) {
  if (!p.os) return;
  ui::Form& f = ui::Load(p.os->windows, kCreateCurveForm);
  for (std::string_view name : {"DigiPoly", "SetPolyGrd", "IsrPolyPt", "DelPolyPt", "ClsPoly"})
    if (ui::Control* b = f.Find(name)) b->enabled = false;
}

// The generated curve as a one-step "Pol_DigiPoly" command with one point
// line per ChainBuffer point, written only while the side journal is open.
// A point that ends a section or is fixed gets its Shift state (-10) before
// it, as a typed one does, so that a replay marks and numbers the curve's
// control points alike.
void JournalGeneratedCurve(Program& p) {
  if (!store::SideJournalOpen(p)) return;
  const store::ChainBuffer& c = p.work.Chain;
  std::vector<std::string> lines;
  lines.push_back(store::JournalLine().Int(0).Str("Pol_DigiPoly").Int(1).Int(1).Int(0).text());
  for (int i = 1; i <= c.Count; ++i) {
    const int16_t shift = static_cast<int16_t>((c.SectionEnd[i] != 0 ? 1 : 0) + (c.Fixed[i] != 0 ? 2 : 0));
    if (shift != 0) lines.push_back(store::JournalLine().Int(-10).Int(shift).text());
    lines.push_back(
        store::JournalLine().Int(1).Int(0).Single(c.X[i]).Single(c.Y[i]).Int(0).Int(0).Int(0).Int(0).Int(0).text());
  }
  try {
    store::AppendJournalLines(p, store::kSideJournalFile, lines);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

}  // namespace

void RegisterCurveSetUp(Program& p, CurveSetUp which, CurveSetUpCall call) {
  p.command.curveSetUps[static_cast<size_t>(which)] = call;
}

constexpr int kCommandSlotPixels = 120;  // one palette column of the command area

// At the drawing area's top, beside the command area: against its left edge
// when the area stands on the right, else at the drawing's left. Its right
// edge is reckoned from the width the screen shows, which the window layer
// widens past the design's to show the title whole.
void PlaceCreateCurveForm(Program& p, ui::Form& f) {
  const ui::Form* main = LoadedForm(p, geomutil::kMainWindow);
  if (!main) return;
  const auto& m = p.shell.metrics;
  const float top = main->top + m.DrawAreaTopOffset;
  float left = main->left + m.DrawAreaLeftOffset;
  if (p.shell.layout.LeftRightOption == 1)
    left = main->left + main->width - m.WindowBorderPixels * ui::kTwipsPerPixel -
           static_cast<float>((p.shell.layout.CmmdAreaOption + 1) * kCommandSlotPixels) * ui::kTwipsPerPixel -
           ui::ShownWidth(p.os->windows, f);
  ui::Move(p.os->windows, f, left, top, f.width, f.height);
}

void ShowCreateCurveForm(Program& p) {
  // Placed before it is shown: a window moved while the window manager
  // maps it is placed by a frame not known yet, a title bar higher.
  if (p.os && (LoadedForm(p, kCreateCurveForm) || p.os->windows.designs.count(std::string(kCreateCurveForm)))) {
    ui::Form& f = ui::Load(p.os->windows, kCreateCurveForm);
    f.topmost = true;
    PlaceCreateCurveForm(p, f);
  }
  if (!ShowForm(p, kCreateCurveForm)) return;
  if (ui::Form* f = LoadedForm(p, kCreateCurveForm)) {
    // Again by the width now shown (the same place unless the window layer
    // measured the frame anew).
    PlaceCreateCurveForm(p, *f);
    // The window waits for the curve's points: "Digi. Position" is under
    // way from the start, so that a point clicked or typed at once is taken
    // and the message line says what is asked.
    auto& c = p.command;
    if (ui::Control* digi = f->Find("DigiPoly"); digi && digi->enabled && digi->on.Click && !c.HelpWindowVisible &&
                                                  c.BusyMode == kBusyCurveCreation && c.record.CommandName.empty())
      digi->on.Click(*digi);
  }
  words::ShowPopupWindow(p, 4);
}

void StartCurveInterlude(Program& p) {
  auto& c = p.command;
  const int16_t autoAtEntry = c.AutoCurveMode;
  const std::string name = c.record.CommandName;
  p.drafting.PendingCurveCommand = name;
  int16_t& mode = c.AutoCurveMode;
  bool disable = false;
  if (name == "Dat_ModifyCloseDart") {
    CopyControlPicks(p);
    if (!RunSetUp(p, CurveSetUp::ClosedDart) || CommandEnded(p)) return ClearCommand(p);
    if (mode != 0) mode = 3;
  } else if (name == "Dat_ModifyCloseDarts" || name == "Noc_CloseDarts") {
    ResetFirstPass(p);
    if (!RunSetUp(p, CurveSetUp::BuildCutLinePolyline, name == "Noc_CloseDarts" ? 0 : 1)) return ClearCommand(p);
    if (c.interlude.CutLineCount == 0) return ClearCommand(p);
    if (name == "Noc_CloseDarts" || mode != 0) mode = 3;
  } else if (name == "Dat_ModifyConnPcs") {
    CopyConnectionPicks(p);
    if (mode != 0) mode = 3;
    if (!RunSetUp(p, CurveSetUp::Connection) || CommandEnded(p)) {
      mode = autoAtEntry;
      return ClearCommand(p);
    }
  } else if (name == "Dat_ModifyConnPcsD" || name == "Dat_ModifyUsCoConn" || name == "Dat_ModifyConnPcsR1") {
    CopyConnectionPicks(p);
    c.record.StepOps[0] = 0;
    mode = name == "Dat_ModifyConnPcsR1" ? 5 : 4;
    disable = true;
    if (!RunSetUp(p, CurveSetUp::Connection) || CommandEnded(p)) {
      mode = autoAtEntry;
      return ClearCommand(p);
    }
  } else if (name == "Dat_ModifyConn2PcsDR" || name == "Dat_ModifyConn3PcsDR" || name == "Dat_ModifyConn4PcsDR") {
    CopyConnectionPicks(p);
    c.record.StepOps[0] = 0;
    mode = 5;
    disable = true;
    if (!RunSetUp(p, CurveSetUp::MultiPiece) || CommandEnded(p)) {
      mode = autoAtEntry;
      return ClearCommand(p);
    }
  } else if (name == "Noc_CloseEdge") {
    ResetFirstPass(p);
    // A refused cut line (a seventh) empties the list and ends the command.
    if (!RunSetUp(p, CurveSetUp::StoreCutLine) || c.interlude.CutLineCount == 0) return ClearCommand(p);
  }
  if (disable) DisableCurveButtons(p);
  c.display.StatusPrompt.clear();
  ShowPromptDisplay(p);
  ShowCreateCurveForm(p);
  if (p.os) ui::DoEvents(p.os->windows);
  if (mode >= 3) {
    mode = autoAtEntry;
    JournalGeneratedCurve(p);
  }
}

void OpenCurveWindowFor(Program& p, std::string_view command) {
  auto& c = p.command;
  if (p.store.CurrentObject == 0 && c.AutoSelectPiece == 0) {
    CancelPreselection(p);
    return;
  }
  if (c.BusyMode == kBusyNone) {
    p.drafting.PendingCurveCommand = std::string(command);
    ShowCreateCurveForm(p);
  } else if (c.BusyMode == kBusyCurveCreation) {
    StartCommand(p);
  } else {
    RefuseCommandInMode(p);
  }
}

}  // namespace tamsu::command
