// cad/drafting: the executor frame (contract in executor_frame.h).
#include "cad/drafting/easy_segments.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/texts.h"

#include "cad/drafting/branches.h"
#include "cad/drafting/deletes.h"
#include "cad/drafting/dimensions.h"
#include "cad/drafting/hatches.h"
#include "cad/drafting/patterns.h"
#include "cad/drafting/segment_step_ops.h"
#include "cad/drafting/segments.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/help.h"
#include "cad/command/router.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_length.h"
#include "cad/store/journal_file.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

using F = GeoPatFamily;

// The prefixes of each branch, in the order they are tested.
struct PrefixRow {
  std::string_view prefix;
  GeoPatFamily family;
};
constexpr PrefixRow kPrefixes[] = {
    {"Pt", F::Point},        {"Ln", F::Line},        {"EsSg", F::EasySegment}, {"EsCv", F::EasyCurve},
    {"Cr", F::Circle},       {"Cir", F::Circle},     {"Mod", F::Bend},         {"Mld", F::Bend},
    {"Arc", F::Arc},         {"Pol", F::Polyline},   {"Del", F::Delete},       {"Crv", F::CurveEdit},
    {"Sgm", F::Segment},     {"Pat", F::Pattern},
};

size_t Slot(int n) { return static_cast<size_t>(n - 1); }

void LoadPrompts(Program& p, FormWordLoader loader, int16_t group, int16_t item) {
  if (loader) loader(p, group, item);
}

// The picture of the pressed button goes into the help window's icon.
void ShowButtonPicture(Program& p, std::string_view picture) {
  p.command.CommandIconSet = 1;
  if (!p.os) return;
  platform::ui::Form* hp = platform::ui::FindForm(p.os->windows, "Hp");
  if (!hp) return;
  if (platform::ui::Control* icon = hp->Find("ImageIcon")) icon->picture = std::string(picture);
}

}  // namespace

// ---- The executor -------------------------------------------------------------

void RunGeoPatCommand(Program& p) {
  const std::string& prefix = p.command.record.CommandPrefix;
  for (const PrefixRow& row : kPrefixes) {
    if (row.prefix != prefix) continue;
    const FamilyBranch branch = p.drafting.branches[static_cast<size_t>(row.family)];
    if (!branch) break;
    const bool journaled = p.command.MacroLayer > 6 && !Replaying(p);
    const std::uintmax_t before = journaled ? store::LayerJournalLength(p) : 0;
    p.drafting.ParameterRecordLost = false;
    const bool done = branch(p);
    if (p.drafting.ParameterRecordLost) {
      // A record written before the failed one, or part of the failed one,
      // would meet the next command in a replay.
      store::CutLayerJournal(p, before);
      return;
    }
    if (done) p.command.record.CommandDone = 1;
    return;
  }
  RefuseUnknownCommand(p);
}

void RegisterExecutors(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunGeoPatCommand, RunGeoPatCommand);
  RegisterFamilyBranch(p, F::Point, RunPointBranch);
  RegisterFamilyBranch(p, F::Line, RunLineBranch);
  RegisterFamilyBranch(p, F::Circle, RunCircleBranch);
  RegisterFamilyBranch(p, F::Bend, RunBendBranch);
  RegisterFamilyBranch(p, F::Arc, RunArcBranch);
  RegisterFamilyBranch(p, F::Segment, RunSegmentBranch);
  RegisterFamilyBranch(p, F::Pattern, RunPatternBranch);
  RegisterFamilyBranch(p, F::Delete, RunDeleteBranch);
  RegisterFamilyBranch(p, F::EasySegment, RunEasySegmentBranch);
  RegisterFamilyBranch(p, F::EasyCurve, RunEasyCurveBranch);
  RegisterTextCommands(p);
  RegisterDimensionCommands(p);
  RegisterHatchCommands(p);
  RegisterSegmentStepOperations(p);
}

void RegisterFamilyBranch(Program& p, GeoPatFamily family, FamilyBranch branch) {
  p.drafting.branches[static_cast<size_t>(family)] = branch;
}

void RefuseUnknownCommand(Program& p) {
  p.command.MacroLayer = 0;
  words::ShowMessage(p, words::kMsgPreparedError,
                     "The command \"" + p.command.record.CommandName + "\" is not available in this version.");
}

// ---- Verbs ----------------------------------------------------------------------

bool RunVerb(Program& p, std::span<const VerbRow> rows, FinalElement& f) {
  const std::string& verb = p.command.record.CommandVerb;
  for (const VerbRow& row : rows)
    if (row.verb == verb) return row.run(p, f);
  RefuseUnknownCommand(p);
  return false;
}

// ---- Step inputs ------------------------------------------------------------------

Point2 StepPoint(const Program& p, int n) {
  const auto& in = p.command.input;
  return {in.StepX[Slot(n)], in.StepY[Slot(n)]};
}

Point2 StepRecordedPoint(const Program& p, int n) {
  const auto& in = p.command.input;
  return {in.StepJournalX[Slot(n)], in.StepJournalY[Slot(n)]};
}

float StepValue(const Program& p, int n) { return p.command.input.StepValue[Slot(n)]; }
int16_t StepElement(const Program& p, int n) { return p.command.input.StepPickElement[Slot(n)]; }
int16_t StepSecondElement(const Program& p, int n) { return p.command.input.StepPickElement2[Slot(n)]; }

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }

// ---- Parameter records -------------------------------------------------------------

bool KeepMacroParameters(Program& p, int16_t code, std::initializer_list<int16_t> values) {
  if (Replaying(p)) return true;
  size_t i = 0;
  for (int16_t v : values)
    if (i < p.drafting.MacroParameters.size()) p.drafting.MacroParameters[i++] = v;
  return WriteParameterRecord(p, code, std::span<const int16_t>(values.begin(), values.size()));
}

bool WriteParameterRecord(Program& p, int16_t code, std::span<const int16_t> values) {
  if (p.command.MacroLayer <= 6 || Replaying(p)) return true;
  store::JournalLine line;
  line.Int(code);
  for (int16_t v : values) line.Int(v);
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line.text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    p.drafting.ParameterRecordLost = true;
    return false;
  }
  return true;
}

// ---- Making elements ----------------------------------------------------------------

bool AllFinite(std::initializer_list<float> values) {
  for (float v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

int16_t MakePoint(Program& p, int16_t type, float x, float y, float value) {
  if (!AllFinite({x, y, value})) return 0;
  return store::AddPoint(p, type, x, y, value, 1);
}

int16_t MakeVertex(Program& p, int16_t type, float x, float y, float value, int16_t draw) {
  if (!AllFinite({x, y, value})) return 0;
  return store::AddObjectVertex(p, type, x, y, value, draw);
}

void DeletePickedPoint(Program& p) {
  const int16_t e = StepElement(p, 1);
  if (e == 0) return;
  store::DrawElement(p, e, p.shell.layout.BackgroundColour);
  store::DeletePoint(p, e);
}

// ---- Palette buttons ------------------------------------------------------------------

void MakePictureButton(platform::ui::Control& c) {
  c.picture = "C:\\ProTamsu\\DazEdev\\Picture\\Btn" + c.name + ".png";
  c.caption.clear();
}

int16_t StepCountOf(const PaletteButton& b) {
  int16_t n = 0;
  while (n < command::kMaxSteps && b.steps[static_cast<size_t>(n)].kind != 0) ++n;
  return n;
}

void RunPaletteButton(Program& p, const PaletteButton& b, std::string_view picture) {
  auto& c = p.command;
  auto& r = c.record;
  // The seam width to keep, asked when the Keep Seam box is ticked, holds:
  // a picture pressed before it is answered would drop it unseen and untick
  // the box. It is answered on the command line or left by Escape.
  if (!c.HelpWindowVisible && r.CurrentStep >= 1 && (r.CommandName == "Cut_KeepSeam" || r.CommandName == "Fac_KeepSeam")) {
    words::ShowMessage(p, words::kMsgKeepSeamAsked);
    command::FocusInputForStep(p, r.CurrentStep);  // the keys go back to the question
    return;
  }
  command::ClearCommand(p);
  r.CommandName = std::string(b.command);
  r.PreselectKind = b.preselect;
  if (b.form != ButtonForm::Stepped) {
    if (b.form == ButtonForm::ScratchAll) {
      if (c.HelpWindowVisible) {
        command::ShowMenuCodeHelp(p, b.helpCode);
        return;
      }
      words::ShowMessage(p, b.question);
      if (p.messages.MessageAnswer != platform::ui::kAnswerYes) return;
    }
    r.StepCount = 0;
    LoadPrompts(p, b.words, b.group, b.item);
    command::BeginCommand(p);
    command::ExecuteCommand(p);
    return;
  }
  if (b.caption.empty()) ShowButtonPicture(p, picture);
  r.StepCount = StepCountOf(b);
  for (size_t i = 0; i < static_cast<size_t>(r.StepCount); ++i) {
    const PaletteStep& s = b.steps[i];
    r.StepKinds[i] = s.kind;
    r.StepPickModes[i] = std::string(s.pickMode);
    r.StepChecks[i] = std::string(s.check);
    r.StepOps[i] = s.op;
  }
  // The repeat step first: the point palette's loader words item 2 by it.
  r.RepeatStep = b.repeat;
  LoadPrompts(p, b.words, b.group, b.item);
  command::StartCommand(p);
}

const PaletteButton* FindButton(std::span<const PaletteButton> rows, std::string_view control) {
  for (const PaletteButton& b : rows)
    if (b.control == control) return &b;
  return nullptr;
}

}  // namespace tamsu::drafting
