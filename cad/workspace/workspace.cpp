// cad/workspace: the executor of the family "Wks" and the replay of the
// selection's frame records (contract in workspace.h).
#include "cad/workspace/workspace.h"

#include <cmath>
#include <string>

#include "cad/command/executors.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/lookups.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/workspace/selection_internal.h"
#include "common/vb_text_file.h"
#include "platform/ui_dialogs.h"

namespace tamsu::workspace {

namespace {

// A replayed entry the list can still take (below 510 entries, as the
// replay has always bounded it).
constexpr int kReplayEntryLimit = 510;

// A record whose item is missing, or that finds the list full, adds
// nothing; message 83 asks whether the replay goes on.
bool AddReplayed(Program& p, bool found, int16_t node, int16_t owner, int16_t tag) {
  if (found && p.workspace.Selection.SelCount < kReplayEntryLimit) {
    Append(p, node, owner, tag);
    return true;
  }
  words::ShowMessage(p, kMsgReplayItemMissing);
  return p.messages.MessageAnswer == platform::ui::kAnswerYes;
}

// -82, object number, 0: a whole object.
bool WholeObjectRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t objectNumber = f.InputInteger();
  f.InputInteger();
  const int16_t h = geomutil::FindObjectByNumber(p, objectNumber);
  return AddReplayed(p, h != 0, 0, h, 2);
}

// -83, object number, vertex number: an element entry.
bool ElementRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t objectNumber = f.InputInteger(), vertexNumber = f.InputInteger();
  const int16_t h = geomutil::FindObjectByNumber(p, objectNumber);
  const int16_t v = h != 0 ? geomutil::FindObjectVertex(p, h, vertexNumber) : int16_t{0};
  return AddReplayed(p, v != 0, v, h, 0);
}

// -84, 0, point number: a geometry entry.
bool GeometryRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  f.InputInteger();
  const int16_t e = geomutil::FindPointByNumber(p, f.InputInteger());
  return AddReplayed(p, e != 0, e, 0, 0);
}

// -85, object number, vertex number, target piece number: a mark entry.
bool MarkRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t objectNumber = f.InputInteger(), vertexNumber = f.InputInteger();
  const int16_t targetNumber = f.InputInteger();
  const int16_t h = geomutil::FindObjectByNumber(p, objectNumber);
  int16_t v = h != 0 ? geomutil::FindObjectVertex(p, h, vertexNumber) : int16_t{0};
  // A mark named by a later vertex (a notch's start is unnumbered): back to its start.
  const store::ElementStore& s = p.store;
  for (int guard = 0; v != 0 && guard < 64; ++guard) {
    const int16_t type = s.ElemType[v], back = s.ElemPrev[v];
    if ((type != store::ElemNotchVertex && type != store::ElemSymbolVertex) ||
        static_cast<int>(std::nearbyint(s.ElemValue[v])) % 10 == 0 || back == 0 || s.ElemType[back] != type)
      break;
    v = back;
  }
  const int16_t target = targetNumber != 0 ? geomutil::FindObjectByNumber(p, targetNumber) : int16_t{0};
  return AddReplayed(p, v != 0, v, h, target);
}

void RefuseUnknownVerb(Program& p) {
  p.command.MacroLayer = 0;
  words::ShowMessage(p, kMsgUnknownVerb, p.command.record.CommandName);
}

}  // namespace

void RegisterSelectionRecords(Program& p) {
  grading::RegisterReplayRecord(p, -82, WholeObjectRecord);
  grading::RegisterReplayRecord(p, -83, ElementRecord);
  grading::RegisterReplayRecord(p, -84, GeometryRecord);
  grading::RegisterReplayRecord(p, -85, MarkRecord);
}

void RunWorkspaceCommand(Program& p) {
  auto& r = p.command.record;
  const std::string verb = r.CommandVerb;
  bool done = false;
  if (RunSelectionVerb(p, verb, done)) {
  } else if (verb == "ClsAllSel") {
    ClearAllSelection(p);
    done = true;
  } else if (verb == "DelAllSel") {
    DeleteAllSelection(p);
    done = true;
  } else if (!p.workspace.ConsumingVerbs || !p.workspace.ConsumingVerbs(p, verb, done)) {
    RefuseUnknownVerb(p);
  }
  if (done) r.CommandDone = 1;
}

void RegisterWorkspace(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunWorkspaceCommand, RunWorkspaceCommand);
  // -8: "Pat_FrameMerge" makes its frame selection when its third step
  // begins; the merge itself is the pattern command's.
  // The frame's own success is not the command's: CommandDone stays as it was.
  command::RegisterStepOperation(p, -8, [](Program& q, int16_t) {
    const int16_t done = q.command.record.CommandDone;
    RunWorkspaceCommand(q);
    q.command.record.CommandDone = done;
  });
  RegisterSelectionRecords(p);
}

}  // namespace tamsu::workspace
