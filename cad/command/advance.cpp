// cad/command: moving a command on by one accepted input, with the pick
// modes that rewrite the following steps once their step is answered.
#include <cstring>
#include <string>

#include "cad/command/internal.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"

namespace tamsu::command {

namespace {

// Bit-exact: a value one unit in the last place away from 1.0 is "other".
bool SameSingle(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void SetStep(CommandRecord& r, int step, int16_t kind, const char* pickMode) {
  r.StepKinds[step - 1] = kind;
  r.StepPickModes[step - 1] = pickMode;
}

void SetPointStepWithAnchor(CommandRecord& r, int step, int16_t op, const char* check) {
  r.StepKinds[step - 1] = kStepPoint;
  r.StepOps[step - 1] = op;
  if (check) r.StepChecks[step - 1] = check;
}

// "Mirror Angle" (facing) and "Mirror Line" (workspace, translation, molds):
// 0 asks for a typed angle, 1 for a picked line, anything else for two points.
void RewriteMirror(Program& p, bool line) {
  auto& r = p.command.record;
  const float v = p.command.input.StepValue[r.CurrentStep - 1];
  const auto loadWords = line ? words::LoadWorkspaceFormWords : words::LoadPieceFormWords;
  const int16_t group = line ? 3 : 5;
  int16_t item;
  if (v == 0.0f) {
    SetStep(r, 2, kStepValue, "NoDcAv");
    if (line) {
      SetPointStepWithAnchor(r, 3, 26, nullptr);
      r.StepCount = 3;
    } else {
      r.StepCount = 2;
    }
    item = line ? 7 : 3;
  } else if (SameSingle(v, 1.0f)) {
    SetStep(r, 2, kStepElementPair, "01 Ln Sgm");
    r.StepCount = 2;
    item = line ? 8 : 4;
  } else {
    r.StepKinds[1] = kStepPoint;
    SetPointStepWithAnchor(r, 3, 21, "Not Same Prev. 1Pt");
    r.StepCount = 3;
    item = line ? 9 : 5;
  }
  loadWords(p, group, item);
}

// "Arc Section": 1 or 2 sections ask for the value of step 2; any other
// number ends the command with this input.
void RewriteArcSection(Program& p) {
  auto& r = p.command.record;
  const float v = p.command.input.StepValue[r.CurrentStep - 1];
  if (SameSingle(v, 1.0f) || SameSingle(v, 2.0f)) {
    r.StepKinds[1] = kStepValue;
    r.StepChecks[1] = ">= 1";
    words::LoadAnnotationFormWords(p, 2, SameSingle(v, 1.0f) ? 21 : 22);
    r.StepCount = 2;
  } else {
    r.StepCount = 1;
  }
}

// "Check Trace Id1".."Id4": the prompts and the guide of the trace curve
// when one is loaded, the no-curve prompt otherwise.
void RewriteTraceCheck(Program& p, int id) {
  auto& c = p.command;
  auto& r = c.record;
  auto& in = c.input;
  if (!p.pieces.TraceCurveAvailable()) {
    if (id == 4) r.StepPrompts[3].clear();
    words::LoadPieceFormWords(p, 1, 23);
    return;
  }
  static constexpr int16_t kItems[] = {21, 3, 5, 7};
  words::LoadPieceFormWords(p, 1, kItems[id - 1]);
  if (id == 1) return;
  r.StepOps[2] = -83;
  if (id == 4) r.StepOps[3] = 25;
  float x1 = in.StepX[0], y1 = in.StepY[0], x2 = in.StepX[1], y2 = in.StepY[1];
  if (id == 2) {  // the two picked control points, from the TempPointList
    x1 = y1 = x2 = y2 = 0;
    TempPointAt(p, in.StepElement[0], x1, y1);
    TempPointAt(p, in.StepElement[1], x2, y2);
  }
  if (c.MapTraceCurve)
    c.MapTraceCurve(p, x1, y1, x2, y2);
  else
    words::RefuseNotBuilt(p, "pieces::MapTraceCurve");
}

bool IsTraceCheck(std::string_view mode) {
  return mode.size() == 15 && mode.compare(0, 14, "Check Trace Id") == 0 && mode[14] >= '1' && mode[14] <= '4';
}

// Applies the rewrite of a rewriting pick mode; false for any other mode.
bool ApplyRewrite(Program& p, const std::string& mode) {
  if (mode == "Mirror Angle") {
    RewriteMirror(p, false);
  } else if (mode == "Mirror Line") {
    RewriteMirror(p, true);
  } else if (mode == "Arc Section") {
    RewriteArcSection(p);
  } else if (IsTraceCheck(mode)) {
    RewriteTraceCheck(p, mode[14] - '0');
  } else {
    return false;
  }
  ShowStepPrompts(p);
  return true;
}

}  // namespace

bool RewritesLaterSteps(std::string_view mode) {
  return mode == "Mirror Angle" || mode == "Mirror Line" || mode == "Arc Section" || IsTraceCheck(mode);
}

void AdvanceStep(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  if (r.CurrentStep < 1 || r.CurrentStep > kMaxSteps || r.StepCount < 1) return;  // no command running
  EraseRubberBand(p);
  const std::string mode = r.StepPickModes[r.CurrentStep - 1];
  if (mode == "Create Curve") {
    // The curve interlude takes over; its window restarts the command later.
    StartCurveInterlude(p);
    return;
  }
  ApplyRewrite(p, mode);
  if (r.CurrentStep >= r.StepCount) {
    ExecuteCommand(p);
    if (r.RepeatStep == 0) {
      ClearCommand(p);
      return;
    }
    r.CurrentStep = r.RepeatStep;
    r.RecordFromStep = r.CommandDone != 0 ? r.RepeatStep : int16_t{0};
  } else {
    ++r.CurrentStep;
  }
  if (r.CurrentStep < 1 || r.CurrentStep > kMaxSteps) return;
  c.display.StatusPrompt = std::to_string(r.CurrentStep) + "' " + r.StepPrompts[r.CurrentStep - 1];
  ShowPromptDisplay(p);
  if (r.StepOps[r.CurrentStep - 1] != 0) RunStepOperation(p);
  FocusInputForStep(p, r.CurrentStep);
}

void RegisterTraceCurveMap(Program& p, TraceCurveMap map) { p.command.MapTraceCurve = map; }

}  // namespace tamsu::command
