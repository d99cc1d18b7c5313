// cad/translate: the translation executor (translate.h).
#include "cad/translate/translate.h"

#include <string>
#include <string_view>

#include "cad/command/executors.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/translate/context_form.h"
#include "cad/translate/grain_form.h"
#include "cad/translate/piece_tables.h"
#include "cad/translate/translate_form.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_value.h"

namespace tamsu::translate {

namespace {

// "Tan_SectionNo": a setting that reaches the journal with the next piece
// command's -22 record, so it is never journaled itself.
bool SectionNo(Program& p, TransformState&) {
  p.command.MacroLayer = 0;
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

using Verb = bool (*)(Program&, TransformState&);  // true: the verb took effect
struct VerbRow {
  std::string_view name;
  Verb run;
};

// Each verb stands in one row; the first equal name runs.
constexpr VerbRow kVerbs[] = {
    {"SectionNo", SectionNo},
    {"MirrConn", MirrorConnectionVerb},  {"MirrConn1", MirrorConnectionVerb}, {"MirrConn2", MirrorConnectionVerb},
    {"BeginDigi", MirrorConnectionVerb}, {"BeginCopy", MirrorConnectionVerb},
    {"ConnTwo", TwoPieceConnectionVerb},  {"ConnTwo1", TwoPieceConnectionVerb},
    {"ConnTwo2", TwoPieceConnectionVerb}, {"ConnTwo3", TwoPieceConnectionVerb},
    {"ChangeID", ChangeIdVerb},
    {"Move", MoveVerb},           {"MovePdg", MoveVerb},     {"ResetFixPt", MoveVerb},
    {"Copy", CopyVerb},           {"RotateMove", RotateMoveVerb}, {"Rotate", RotateVerb},
    {"RotateMoveAng", RotateMoveAngVerb}, {"Increase", IncreaseVerb}, {"Mirrors", MirrorsVerb},
    {"Rel2pts", Rel2ptsVerb},
    {"Shrink", ShrinkVerb},       {"ShowShrink", ShrinkVerb}, {"ShrinkPartX", ShrinkVerb}, {"ShrinkPartY", ShrinkVerb},
    {"ShrinkX", ShrinkVerb},      {"ShrinkY", ShrinkVerb},
    {"CopyPart", CopyPartVerb},   {"CopyMirrPart", CopyPartVerb},
    {"Style", LabelVerb},         {"LtfFontPara", LabelVerb}, {"PcsNamePara", LabelVerb}, {"PcsName", LabelVerb},
    {"PcsNames", LabelVerb},      {"PcsName1", LabelVerb},    {"PcsSubName", LabelVerb},  {"PcsCategory", LabelVerb},
    {"PcsSubNames", LabelVerb},   {"PcsSubName1", LabelVerb}, {"PcsCategory1", LabelVerb}, {"PcsQuantity", LabelVerb},
    {"PcsAnnotation", LabelVerb}, {"PcsAnnotation1", LabelVerb}, {"PcsNameColor", LabelVerb},
    {"PcsCtgyColor", LabelVerb},  {"PcsAnnoColor", LabelVerb},
    {"PcsText", PieceTextVerb},   {"EditPcsNamePara", PieceTextVerb}, {"MovePcsText", PieceTextVerb},
    {"CopyPcsText", PieceTextVerb}, {"PcsTextArrow", PieceTextVerb}, {"DelPcsText", PieceTextVerb},
    {"DelPcsTextArrow", PieceTextVerb}, {"CpyPcsContext", PieceTextVerb}, {"DelPcsContext", PieceTextVerb},
    {"Grain2Pos", Grain2PosVerb}, {"GrainAng1", GrainAngleVerb}, {"GrainAng", GrainAngleVerb},
    {"MoveGrain", MoveGrainVerb}, {"SnapGrain", MoveGrainVerb},
    {"MirrorPartPcs", MirrorPartPcsVerb}, {"LinePcsVtx", LinePcsVtxVerb}, {"ModifyMirrPcs", ModifyMirrPcsVerb},
    {"Mold2Pts", MoldLineVerb},   {"SymToMold", MoldLineVerb}, {"MoldFrame", MoldLineVerb}, {"DelOneMold", MoldLineVerb},
};

}  // namespace

void RegisterTranslationCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunTranslationCommand, RunTranslationCommand);
  RegisterConnectionRecords(p);
  RegisterGrainRecords(p);
  RegisterPieceTextRecords(p);
  RegisterTranslationPalette(p);
  RegisterContextPalette(p);
  RegisterGrainPalette(p);
  RegisterPieceTableWindows(p);
}

void RunTranslationCommand(Program& p) {
  command::CommandRecord& r = p.command.record;
  TransformState t;
  const std::string key = r.CommandVerb;
  for (const VerbRow& row : kVerbs) {
    if (row.name != key) continue;
    bool done = false;
    try {
      done = row.run(p, t);
    } catch (const vb::Error& e) {
      // A fault inside a verb (an overflow): it ends without effect.
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      done = false;
    }
    if (done) r.CommandDone = 1;
    return;
  }
  // A verb of no row: refused live, naming it; a journal holding one goes
  // on without it, the command counted with the replay's skipped lines.
  if (Replaying(p)) {
    ++p.grading.ReplayUnknownVerbs;
    r.CommandDone = 1;
    return;
  }
  p.command.MacroLayer = 0;
  words::ShowMessage(p, words::kMsgPreparedError,
                     "The command \"" + r.CommandName + "\" is not available in this version.");
}

}  // namespace tamsu::translate
