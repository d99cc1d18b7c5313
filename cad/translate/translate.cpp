// cad/translate: the translation executor (translate.h).
#include "cad/translate/translate.h"

#include <string_view>

#include "cad/command/executors.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_value.h"

namespace tamsu::translate {

namespace {

// "Tan_SectionNo": a setting that reaches the journal with the next piece
// command's -22 record, so it is never journaled itself.
bool SectionNo(Program& p) {
  int16_t count = 0;
  try {
    count = vb::CInt(p.command.input.StepValue[0]);
  } catch (const vb::Error&) {
    count = 0;  // past the 16-bit range: refused as below
  }
  if (count < 1) {
    words::ShowMessage(p, kMsgValueRefused);
    return false;
  }
  p.settings.CurveSectionCount = p.settings.DefaultSectionCount = count;
  store::ShowSectionCount(p);
  return true;
}

}  // namespace

void RegisterTranslationCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunTranslationCommand, RunTranslationCommand);
}

void RunTranslationCommand(Program& p) {
  command::CommandRecord& r = p.command.record;
  // Nothing of this executor is journaled yet: the settings never are, and
  // the verbs not built change nothing.
  p.command.MacroLayer = 0;
  if (r.CommandVerb == "SectionNo") {
    if (SectionNo(p)) r.CommandDone = 1;
    return;
  }
  if (!p.command.ReplayState[0]) words::ShowMessage(p, kMsgTranslationNotBuilt, r.CommandName);
}

}  // namespace tamsu::translate
