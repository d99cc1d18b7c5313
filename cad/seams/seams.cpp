// cad/seams: the seam, notch and symbol executor (seams.h).
#include "cad/seams/seams.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/formula_entry.h"
#include "cad/grading/replay.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/piece_select.h"
#include "cad/pieces/preview_seams.h"
#include "cad/program.h"
#include "cad/seams/notch_verbs.h"
#include "cad/seams/notches.h"
#include "cad/seams/seam_form.h"
#include "cad/seams/trims.h"
#include "cad/seams/symbols.h"
#include "cad/settings/settings.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/store/traces.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"

namespace tamsu::seams {

namespace {

constexpr int16_t kSelectedColour = 5;
constexpr int16_t kFirstJournaledLayer = 7;

int16_t PointCount(const Program& p) {
  return static_cast<int16_t>(std::clamp<int>(p.drawing.TempPoints.Count, 0, pieces::kParallelPoints));
}

// The control point entered at step k (1-based) when it is one of the list.
bool ControlPoint(const Program& p, int k, int16_t& entry) {
  entry = p.command.input.StepElement[static_cast<size_t>(k - 1)];
  return entry >= 1 && entry <= PointCount(p);
}

float Value(const Program& p, int k) { return p.command.input.StepValue[static_cast<size_t>(k - 1)]; }

// A typed 0/1 choice or hem type as the 16-bit integer the palette checked.
int16_t Whole(const Program& p, int k) {
  const float v = Value(p, k);
  return static_cast<int16_t>(std::clamp(v, -32768.0f, 32767.0f));
}

// The first "Sem" command of a piece opens the seam edit.
void OpenSeamEdit(Program& p) { pieces::SetUpSeamWidths(p); }

// ---- The side journal ---------------------------------------------------------

// An editing command's record and step lines into the side journal, on a
// journaled layer; the engine then writes nothing more for it.
void JournalSeamEdit(Program& p) {
  auto& c = p.command;
  if (c.MacroLayer < kFirstJournaledLayer) return;
  const auto& r = c.record;
  const auto& in = c.input;
  std::vector<std::string> lines;
  lines.push_back(store::JournalLine().Int(0).Str(r.CommandName).Int(r.StepCount).Int(r.RepeatStep).Int(0).text());
  const int last = std::min<int>(r.StepCount, command::kMaxSteps);
  for (int k = 1; k <= last; ++k) {
    const size_t i = static_cast<size_t>(k - 1);
    if (r.StepKinds[i] == command::kStepControlPoint) {
      lines.push_back(store::JournalLine().Int(7).Int(in.StepElement[i]).Int(in.StepElementNumber[i]).text());
    } else if (r.StepKinds[i] == command::kStepValue) {
      if (in.StepValueHasText[i] != 0)
        lines.push_back(store::JournalLine().Int(2).Single(in.StepValue[i]).Str(in.StepText[i]).text());
      else
        lines.push_back(store::JournalLine().Int(3).Single(in.StepValue[i]).text());
    }
  }
  std::string path = p.journals.SideJournalPath;
  if (path.empty()) path = std::string(store::kSideJournalPath);
  try {
    vb::TextWriter w(path, vb::TextWriter::Mode::Append);
    for (const std::string& line : lines) w.Print(line);
    w.Close();
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  c.MacroLayer = 0;
}

// ---- The seam values ------------------------------------------------------------

bool SeamVal(Program& p) {
  auto& sm = p.seams;
  const auto& in = p.command.input;
  sm.DefaultSeamWidth = in.StepValue[0];
  sm.DefaultSeamFormula = in.StepValueHasText[0] != 0 ? in.StepText[0] : std::string();
  sm.SeamWidthsReady = 0;  // the next seam command starts again from the new width
  ShowDefaultSeamWidth(p);
  p.command.MacroLayer = 0;
  return true;
}

// "ChnVal": the width of the sides from p up to q.
bool ChnVal(Program& p) {
  int16_t a = 0, b = 0;
  store::DrawMarkedRanges(p, 0);
  if (!ControlPoint(p, 1, a) || !ControlPoint(p, 2, b) || !p.tools) return false;
  const int16_t n = PointCount(p);
  p.tools->SwapPt(n, a, b);
  if (a == b) a = 1, b = n;
  for (int16_t i = a; i < b; ++i) p.pieces.SegmentWidth[i] = Value(p, 3);
  JournalSeamEdit(p);
  return true;
}

// "TaperVal1": the taper widths at two points; the first point stands for
// the closing one when the other lies in the second half of the list.
bool TaperVal(Program& p) {
  int16_t a = 0, b = 0;
  store::DrawMarkedRanges(p, 0);
  if (!ControlPoint(p, 1, a) || !ControlPoint(p, 2, b)) return false;
  const int16_t n = PointCount(p);
  const float half = static_cast<float>(n) / 2;
  if (static_cast<float>(b) > half && a == 1) a = n;
  if (static_cast<float>(a) > half && b == 1) b = n;
  auto& ps = p.pieces;
  ps.TaperWidth[a] = Value(p, 3);
  ps.TaperWidth[b] = Value(p, 4);
  if (ps.TaperKey[a] == 0 || ps.TaperKey[b] == 0) {
    ++ps.TaperKey[a];
    ++ps.TaperKey[b];
  }
  JournalSeamEdit(p);
  return true;
}

bool CnrHem(Program& p) {
  int16_t a = 0;
  if (!ControlPoint(p, 1, a)) return false;
  const int16_t h = Whole(p, 3);
  p.pieces.CornerKind[a] = Whole(p, 2) != 0 ? static_cast<int16_t>(h + 1) : static_cast<int16_t>(-h - 1);
  JournalSeamEdit(p);
  return true;
}

bool EdgeHem(Program& p) {
  int16_t a = 0, b = 0;
  store::DrawMarkedRanges(p, 0);
  if (!ControlPoint(p, 1, a) || !ControlPoint(p, 2, b) || !p.tools) return false;
  const int16_t n = PointCount(p);
  p.tools->SwapPt(n, a, b);
  const int16_t h = Whole(p, 3);
  auto& kind = p.pieces.CornerKind;
  kind[a] = static_cast<int16_t>(h + 1);
  kind[b] = static_cast<int16_t>(-h - 1);
  if (kind[n] != 0) kind[1] = kind[n];  // the closing point and the first carry one code
  JournalSeamEdit(p);
  return true;
}

bool Ptotrude(Program& p) {
  int16_t a = 0;
  if (!ControlPoint(p, 1, a)) return false;
  p.pieces.CornerKind[a] = Value(p, 2) != 0 ? int16_t{8} : int16_t{7};
  JournalSeamEdit(p);
  return true;
}

bool Eliminate(Program& p) {
  const float v = Value(p, 1);
  p.settings.PendingEliminateMode = v > 0 && v < 5 ? static_cast<int16_t>(v) : int16_t{0};
  words::ShowPiecePrompt(p, 0);
  p.command.MacroLayer = 0;
  return true;
}

// ---- Building the seam ----------------------------------------------------------------

// The third value of the vertex made from buffer point i: 1 straight, 2 on
// a curve, 0 when the line starts on a curve.
float PenOf(const store::AuxPointBuffer& a, int i) {
  if (a.SectionMark[i] == 0) return 1;
  return i == 1 ? 0.0f : 2.0f;
}

void HideCurrentPiece(Program& p) { store::DrawObject(p, p.store.CurrentObject, 0); }

// The end of a finishing command: the piece drawn in its own colours and
// no longer selected. Its release is part of this command's record, so no
// journal word of its own is written.
void ReleasePiece(Program& p) {
  const int16_t h = p.store.CurrentObject;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  const int16_t kept = p.command.MacroLayer;
  p.command.MacroLayer = 0;
  pieces::ReleaseCurrentPiece(p);
  p.command.MacroLayer = kept;
  // Hiding the piece painted over the pattern lines under its outline: the
  // drawing is drawn again, so that they stay on the screen.
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
  if (p.traces.GradeTraceMode >= 2 && h != 0) store::TraceObjectVertices(p, h);
}

// The records a finishing command writes before the engine's: the default
// width, the side journal's edits and the elimination level.
void JournalFinish(Program& p) {
  if (p.command.MacroLayer < kFirstJournaledLayer) return;
  const auto& sm = p.seams;
  try {
    if (!sm.DefaultSeamFormula.empty()) {
      store::AppendJournalLines(p, store::kLayerJournalFile,
                                {store::JournalLine().Int(kSeamFormulaRecord).Str(sm.DefaultSeamFormula).text()});
      if (p.shell.FormulaWindowOpen) grading::AddFormulaEntry(p, kSeamFormulaRecord, 0);
    } else {
      store::AppendJournalLines(p, store::kLayerJournalFile,
                                {store::JournalLine().Int(kSeamWidthRecord).Single(sm.DefaultSeamWidth).text()});
    }
    store::CopyMacroRenumbered(p);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

// A version-4 drawing numbers the outline from the counter its journal kept.
void TakeRecordedCounter(Program& p) {
  const int16_t n = p.grading.RecordedCounterFirst;
  if (p.files.GraphFileVersion != 4 || n < 1) return;
  store::ElementStore& s = p.store;
  s.ElemNumber[store::ServiceElement(s, s.CurrentObject, 1)] = n;
}

// Builds the line of `mode` into the AuxPointBuffer; false when it holds none.
bool BuildLine(Program& p, int16_t mode) {
  int16_t m = mode, first = 0, last = 0;
  return pieces::BuildCutLine(p, m, first, last) && p.work.Aux.Count > 0;
}

// The common start of the finishing verbs: the answer, the build, and the
// journal once something was built. False: the command ends, not done.
bool StartFinish(Program& p, int16_t mode) {
  const int16_t h = p.store.CurrentObject;
  if (h == 0) return false;
  if (p.command.input.StepText[0] != "Y") {
    store::RedrawBuffers(p);
    store::DrawObject(p, h, kSelectedColour);
    return false;
  }
  const bool built = BuildLine(p, mode);
  p.seams.SeamWidthsReady = 0;
  if (!built) return false;
  JournalFinish(p);
  return true;
}

void AddSeamFromBuffer(Program& p) {
  store::ElementStore& s = p.store;
  settings::FlushPendingJournalMark(p);
  HideCurrentPiece(p);
  s.InsertAnchors[1] = 0;
  p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  AddBufferVertices(p, store::ElemSeamVertex);
  store::RedrawBuffers(p);
  ReleasePiece(p);
}

bool FinishSeam(Program& p) {
  SeamRecipe recipe = TakeSeamRecipe(p);
  if (!StartFinish(p, 1)) return false;
  const int16_t h = p.store.CurrentObject;
  store::DeletePieceSection(p, h, store::kDeleteSeams);
  TakeRecordedCounter(p);
  AddSeamFromBuffer(p);
  KeepSeamRecipe(p, h, std::move(recipe));
  return true;
}

bool SeamExpand(Program& p) {
  const int16_t h = p.store.CurrentObject;
  // Read off the seam before it is replaced: what the expanded seam is
  // built from, for an outline edit that builds it again.
  SeamRecipe recipe;
  const bool recorded = ExpandedSeamRecipe(p, h, TakeSeamRecipe(p), recipe);
  if (!StartFinish(p, 6)) return false;
  store::DeletePieceSection(p, h, store::kDeleteSeams);
  AddSeamFromBuffer(p);
  if (recorded)
    KeepSeamRecipe(p, h, std::move(recipe));
  else  // the unexpanded seam's recipe must not build it again
    std::erase_if(p.seams.Recipes, [h](const SeamRecipe& r) { return r.piece == h; });
  return true;
}

// The recipe of a swapped piece's seam, the old outline: the seam edit's
// lists moved onto the new outline's control points, found by the numbers
// the line inside carried over. A hem or a loop removal made inside has no
// like outside; false then, or when a control point has no new one.
bool OntoNewOutline(const Program& p, int16_t h, SeamRecipe& r) {
  if (r.level != 0) return false;
  const store::ElementStore& s = p.store;
  const int16_t last = store::SectionEnd(s, h, 1);
  for (size_t i = 0; i < r.element.size(); ++i) {
    if (r.corner[i] != 0) return false;
    int16_t n = s.ElemNumber[r.element[i]];
    if (n >= 10000) n = static_cast<int16_t>(n - 10000);
    int16_t found = 0;
    for (int16_t e = store::ServiceElement(s, h, 4), k = 0; n != 0 && found == 0 && e != last && k < 32767; ++k) {
      e = s.ElemNext[e];
      if (e == 0) break;
      if (s.ElemNumber[e] == n) found = e;
    }
    if (found == 0) return false;
    r.element[i] = found;
  }
  return true;
}

// "SwapPatSeam1": the outline becomes the seam line and the line built
// inside it the new outline.
bool SwapPatSeam(Program& p) {
  SeamRecipe recipe = TakeSeamRecipe(p);
  if (!StartFinish(p, 2)) return false;
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  store::DeletePieceSection(p, h, store::kDeleteSeams);
  TakeRecordedCounter(p);
  settings::FlushPendingJournalMark(p);
  HideCurrentPiece(p);
  const int16_t s1 = store::ServiceElement(s, h, 1), s2 = store::ServiceElement(s, h, 2),
                s4 = store::ServiceElement(s, h, 4);
  const int16_t e = s.ElemAttr[s1];
  s.ElemAttr[s2] = e;
  s.ElemAttr[s1] = 0;
  int16_t& counter = s.ElemNumber[s2];
  counter = s.ElemNumber[s1];
  if ((p.command.record.CommandVerb == "SwapPatSeam1" || p.files.GraphFileVersion == 4) && counter != 0 &&
      counter < 10000)
    counter = static_cast<int16_t>(counter + 10000);
  s.ElemNumber[s1] = 0;
  const int32_t attr = p.shell.layout.DimensionColour * 10 + p.shell.layout.LineType;
  if (e != 0) {
    store::NoteKindChanged(s);  // the picks' runs are laid out again
    for (int16_t v = s.ElemNext[s4];; v = s.ElemNext[v]) {
      s.ElemType[v] = store::ElemSeamVertex;
      s.ElemAttr[v] = attr;
      store::StampCommandNumber(p, v);
      if (s.ElemNumber[v] != 0 && s.ElemNumber[v] < 10000) s.ElemNumber[v] = static_cast<int16_t>(s.ElemNumber[v] + 10000);
      if (v == e) break;
    }
  }
  s.InsertAnchors[1] = s4;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  AddBufferVertices(p, store::ElemOutlineVertex);
  s.InsertAnchors[1] = 0;
  // The old outline stands as far from the new one as the edit said: an
  // outline edit later builds it again that far out.
  const bool recorded = OntoNewOutline(p, h, recipe);
  store::RedrawBuffers(p);
  ReleasePiece(p);
  if (recorded)
    KeepSeamRecipe(p, h, std::move(recipe));
  else
    std::erase_if(p.seams.Recipes, [h](const SeamRecipe& r) { return r.piece == h; });
  return true;
}

bool InwardSymbol(Program& p) {
  if (!StartFinish(p, 2)) return false;
  settings::FlushPendingJournalMark(p);
  HideCurrentPiece(p);
  p.store.InsertAnchors[1] = 0;
  pieces::DrawPointBuffer(p, 1);
  ReleasePiece(p);
  return true;
}

// ---- Dispatch -------------------------------------------------------------------------

using SeamVerb = bool (*)(Program&);  // true: the verb took effect
struct SeamVerbRow {
  std::string_view name;
  SeamVerb run;
};

constexpr SeamVerbRow kSeamVerbs[] = {
    {"SeamVal", SeamVal},         {"ChnVal", ChnVal},           {"TaperVal", TaperVal},
    {"TaperVal1", TaperVal},      {"CnrHem", CnrHem},           {"EdgeHem", EdgeHem},
    {"Ptotrude", Ptotrude},       {"Eliminate", Eliminate},     {"FinishSeam", FinishSeam},
    {"SwapPatSeam", SwapPatSeam}, {"SwapPatSeam1", SwapPatSeam}, {"InwardSymbol", InwardSymbol},
    {"SeamExpand", SeamExpand},   {"TrimCnr", TrimCorner},      {"TrimCnr1", TrimCorner},
    {"AngTrimCnr", TrimCorner},   {"AngTrimCnr1", TrimCorner},  {"LengTrimCnr", TrimCorner},
    {"TrimSide", TrimCorner},     {"CutSide", TrimCorner},      {"CheckStiVal", CheckStiVal},
    {"TrimPleatCnr", TrimPleatCorner}, {"SeamFacing", SeamFacing},
};

void RunSeamBlock(Program& p) {
  auto& r = p.command.record;
  OpenSeamEdit(p);
  for (const SeamVerbRow& row : kSeamVerbs) {
    if (row.name != r.CommandVerb) continue;
    if (row.run(p)) r.CommandDone = 1;
    return;
  }
  r.CommandDone = 1;  // a seam verb of no row: done at once, journaled as it stands
}

// ---- Replay records -------------------------------------------------------------

// The seam edit opened from the journal: every side gets the default width.
void OpenFromJournal(Program& p) {
  ResetSeamValues(p);
  p.seams.SeamWidthsReady = 1;
}

bool ReplaySeamWidth(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.seams.DefaultSeamWidth = f.InputSingle();
  p.seams.DefaultSeamFormula.clear();
  OpenFromJournal(p);
  return true;
}

// -31: the width alone, its formula gone; the per-point lists stay as they
// are (a seam command fills them from the width when it starts).
bool ReplaySeamWidthOnly(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.seams.DefaultSeamWidth = f.InputSingle();
  p.seams.DefaultSeamFormula.clear();
  return true;
}

// -33: entry n of the per-point lists: the width from point n, its taper
// width (a key where it is not 0) and its corner kind.
bool ReplaySeamEntry(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t n = f.InputInteger();
  const float width = f.InputSingle(), taper = f.InputSingle();
  const int16_t kind = f.InputInteger();
  if (n < 1 || n > pieces::kParallelPoints) vb::Raise(vb::kErrSubscript, "Subscript out of range: seam entry " + std::to_string(n));
  pieces::PiecesState& ps = p.pieces;
  ps.SegmentWidth[n] = width;
  ps.TaperWidth[n] = taper;
  ps.CornerKind[n] = kind;
  ps.TaperKey[n] = taper != 0 ? 1 : 0;
  return true;
}

// -34: the formula evaluated again for the size being made; one that no
// longer evaluates keeps the width and loses its text.
bool ReplaySeamFormula(Program& p, grading::ReplayRun& run, vb::TextReader& f) {
  grading::ReadSeamWidthFormula(p, run, f);
  OpenFromJournal(p);
  return true;
}

// -72: the distance of the corner trim line that follows from its corner.
bool ReplayTrimDistance(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.pieces.TrimDistance = f.InputSingle();
  return true;
}

// -16: the outline counter of a version-4 drawing.
bool ReplayOutlineCounter(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t n = f.InputInteger();
  p.grading.RecordedCounterFirst = n;
  store::ElementStore& s = p.store;
  if (s.CurrentObject != 0) {
    s.ElemNumber[store::ServiceElement(s, s.CurrentObject, 1)] = n;
    p.grading.RecordedCounterSecond = static_cast<int16_t>(n - 2);
  }
  return true;
}

}  // namespace

void ResetSeamValues(Program& p) { pieces::SetSeamWidths(p, p.seams.DefaultSeamWidth); }

void RegisterSeamCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunSeamNotchSymbolCommand, RunSeamNotchSymbolCommand);
  grading::RegisterReplayRecord(p, kSeamWidthOnlyRecord, ReplaySeamWidthOnly);
  grading::RegisterReplayRecord(p, kSeamWidthRecord, ReplaySeamWidth);
  grading::RegisterReplayRecord(p, kSeamEntryRecord, ReplaySeamEntry);
  grading::RegisterReplayRecord(p, kSeamFormulaRecord, ReplaySeamFormula);
  grading::RegisterReplayRecord(p, kOutlineCounterRecord, ReplayOutlineCounter);
  grading::RegisterReplayRecord(p, kTrimDistanceRecord, ReplayTrimDistance);
  RegisterNotchEditRecords(p);
  RegisterSeamFollow(p);
}

void RunSeamNotchSymbolCommand(Program& p) {
  const std::string& prefix = p.command.record.CommandPrefix;
  if (prefix == "Sem") return RunSeamBlock(p);
  if (prefix == "Noc") return RunNotchBlock(p);
  if (prefix == "Sym") return RunSymbolBlock(p);
  p.command.record.CommandDone = 1;
}

void AddBufferVertices(Program& p, int16_t type) {
  const store::AuxPointBuffer& a = p.work.Aux;
  store::NumberingSuspended own(p);
  for (int i = 1; i <= a.Count; ++i) {
    int16_t n = a.PointMark[i];
    if (n < 0) n = 0;
    if (type == store::ElemSeamVertex && n != 0 && n < 10000) n = static_cast<int16_t>(n + 10000);
    float value = PenOf(a, i);
    store::AddObjectVertexCarryingNumber(p, type, a.X[i], a.Y[i], value, n);
  }
  // The piece's box takes the new line in: the overall view fits the boxes
  // and a redraw leaves out a piece whose box lies outside the view, so a
  // seam built after its command measured the piece (a seam following its
  // outline) would otherwise lie partly outside both.
  geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
}

}  // namespace tamsu::seams
