// cad/digitizer: the executor of the digitizing workspace (digitizer.h):
// the dispatch by prefix and verb, the tablet frames, the command area, the
// correction of digitized points and the verbs on whole digitized pieces.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/lookups.h"
#include "cad/grading/replay.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/digi_lists.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_record_file.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

constexpr int16_t kMsgValueRefused = 21;
constexpr int16_t kMsgPickNotFound = 83;
constexpr int16_t kStepDigitizedPiece = 206;
constexpr int16_t kDigitizeGroup = 1;  // the digitize words' prompt group
constexpr int16_t kItemReleased = 53, kItemDirection = 54, kItemRatio = 55;

command::CommandRecord& Record(Program& p) { return p.command.record; }
command::StepInputBuffer& In(Program& p) { return p.command.input; }

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }

// A typed value to its nearest whole number; false when it is no Integer.
bool Whole(float v, int16_t& n) {
  const double r = std::nearbyint(static_cast<double>(v));
  if (!(r >= -32768.0 && r <= 32767.0)) return false;
  n = static_cast<int16_t>(r);
  return true;
}

// A verb whose part of the program is not there yet: refused naming the
// command, nothing journaled. A journal that holds one goes on without it.
void RefuseVerb(Program& p) {
  p.command.MacroLayer = 0;
  if (Replaying(p)) {
    ++p.grading.ReplayUnknownVerbs;
    Record(p).CommandDone = 1;
    return;
  }
  words::RefuseNotBuilt(p, Record(p).CommandName);
}

// The translation executor carries out the verb of the current command;
// true when it took effect.
bool RunTranslation(Program& p) {
  const command::Executor run = p.command.executors[command::ExecutorId::RunTranslationCommand];
  if (!run) {
    words::RefuseNotBuilt(p, "translate::RunTranslationCommand");
    return false;
  }
  Record(p).CommandDone = 0;
  run(p);
  return Record(p).CommandDone != 0;
}

std::string PieceLine(int16_t number) { return store::JournalLine().Int(206).Int(number).Int(0).Int(0).Int(0).text(); }
std::string PickLine(const Program& p, int s) {
  return store::JournalLine().Int(7).Int(p.command.input.StepElement[s]).Int(p.command.input.StepElementNumber[s]).Int(0).Int(0).text();
}
std::string PointLine(const Program& p, int s) {
  return store::JournalLine().Int(1).Single(p.command.input.StepX[s]).Single(p.command.input.StepY[s]).Int(0).Int(0).text();
}

// ---- Section count and command area ---------------------------------------------

void SectionNo(Program& p) {
  int16_t n = 0;
  if (!Whole(In(p).StepValue[0], n) || n < 1) {
    words::ShowMessage(p, kMsgValueRefused);
    return;
  }
  p.settings.CurveSectionCount = n;
  p.settings.DefaultSectionCount = n;
  store::ShowSectionCount(p);
}

// The area is written into a new file that replaces CmmdArea.Stp whole; a
// fault keeps the old file and the old area.
void DigiCmmdArea(Program& p) {
  DigitizerState& d = p.digitizer;
  const auto& in = In(p);
  float x0 = in.StepX[0] + d.TabletFrameOffsetX, y0 = in.StepY[0] + d.TabletFrameOffsetY;
  float x1 = in.StepX[1] + d.TabletFrameOffsetX, y1 = in.StepY[1] + d.TabletFrameOffsetY;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  if (!(x0 < x1 && y0 < y1)) return;
  try {
    vb::TextWriter f(kCommandAreaFile, vb::TextWriter::Mode::Replace);
    vb::RecordPacker r;
    r.PutSingle(x0).PutSingle(y0).PutSingle(x1).PutSingle(y1);
    f.Print(r.bytes(), vb::kSemicolon);
    f.Close();
  } catch (const vb::Error& e) {
    words::ShowMessage(p, kMsgFileFault, e.description);
    return;
  }
  d.CommandArea = {x0, y0, x1, y1};
}

// ---- Tablet frames and ArrDigi slots ----------------------------------------------

void SetFrame(Program& p) {
  DigitizerState& d = p.digitizer;
  int16_t frame = 0;
  if (!Whole(In(p).StepValue[0], frame) || frame == d.ArrDigiSlots.CurrentFrame) return;
  if (frame < 1 || frame > kTabletFrames) {
    words::ShowMessage(p, kMsgValueRefused);
    return;
  }
  // The slot unmarked, the new frame's button pressed, its thumbnails and
  // origin set, the drawing cleared with no current object.
  d.ArrDigiSlots.CurrentFrame = frame;
  SelectTabletFrame(p);
}

// The slot of step 1's value selected; false when afterwards no slot or no
// object is current.
bool SelectSlotOfStep(Program& p) {
  int16_t slot = 0;
  if (!Whole(In(p).StepValue[0], slot)) slot = 0;
  DeselectArrDigiSlot(p, 0);
  SelectArrDigiSlot(p, slot);
  const int16_t h = p.store.CurrentObject;
  return h != 0 && p.digitizer.CurrentArrDigiSlot != 0 && p.store.ElemType[h] == store::KindDigitizedPiece;
}

// The correction of a piece back in force (its angle stays).
void RestorePieceCorrection(Program& p, int16_t number) {
  const PieceCorrection* c = p.digitizer.PieceCorrections.Find(number);
  if (!c) return;
  auto& s = p.viewScale.ScaleCorrection;
  s.Factor = c->Factor;
  s.Cos = c->Cos;
  s.Sin = c->Sin;
  s.OriginX = c->OriginX;
  s.OriginY = c->OriginY;
}

void SelPdg(Program& p) {
  if (!SelectSlotOfStep(p)) return;
  const int16_t h = p.store.CurrentObject;
  store::LoadCurveToTempPoints(p, h);
  store::CollectDigiPieceOutline(p, h);
  const int16_t number = p.store.ElemNumber[h];
  RestorePieceCorrection(p, number);
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
  WriteDigitizingBlock(p, "XS", {PieceLine(number)});
  Record(p).CommandDone = 1;
}

void DelPdg(Program& p, bool giveNumberBack) {
  if (!SelectSlotOfStep(p)) return;
  DigitizerState& d = p.digitizer;
  const int16_t h = p.store.CurrentObject;
  const int16_t number = p.store.ElemNumber[h];
  DeletePieceGradeRules(p);
  store::DrawTempPoints(p, 0);
  auto& counter = p.layers.LayerObjectCounter[p.layers.CurrentLayer];
  if (giveNumberBack && counter == number) --counter;
  store::DeleteObject(p, h);
  p.store.CurrentObject = 0;
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
  auto& t = d.ArrDigiSlots;
  const int16_t frame = std::clamp<int16_t>(t.CurrentFrame, 1, kTabletFrames);
  int16_t& entry = t.SlotPiece[static_cast<size_t>(frame)][static_cast<size_t>(d.CurrentArrDigiSlot)];
  const int16_t shown = entry;
  if (p.sizeTable.CurrentSize == p.sizeTable.BaseSize) {
    DeselectArrDigiSlot(p, 1);
    entry = 0;
    d.CurrentArrDigiSlot = 0;
    DrawArrDigiThumbnail(p, 0, -1);
  }
  WriteDigitizingBlock(p, "XD", {PieceLine(shown)});
  Record(p).CommandDone = 1;
}

// ---- Correction -----------------------------------------------------------------

// The prompts of a correction verb, the three values after their words.
void ShowCorrection(Program& p, int16_t item, const std::array<float, 3>& values) {
  auto& r = Record(p);
  command::ClearCommand(p);
  words::LoadDigitizeFormWords(p, kDigitizeGroup, item);
  r.ExtraPromptCount = 3;
  for (size_t i = 0; i < 3; ++i) r.ExtraPrompts[i] += vb::CStr(values[i]) + " )";
  command::ShowStepPrompts(p);
  r.StepCount = -1;
}

void SetDirect(Program& p) {
  auto& s = p.viewScale.ScaleCorrection;
  const auto& in = In(p);
  if (s.Factor == 0) s.Factor = 1;
  p.tools->Angles(in.StepX[0], in.StepY[0], in.StepX[1], in.StepY[1], s.Angle);
  const double a = s.Angle * std::numbers::pi / 180;
  s.Cos = static_cast<float>(std::cos(a));
  s.Sin = static_cast<float>(std::sin(a));
  s.OriginX = (in.StepX[0] + in.StepX[1]) / 2;
  s.OriginY = (in.StepY[0] + in.StepY[1]) / 2;
  ShowCorrection(p, kItemDirection, {s.Angle, s.OriginX, s.OriginY});
}

void SetRatio(Program& p) {
  auto& s = p.viewScale.ScaleCorrection;
  const auto& in = In(p);
  s.Factor = 1;
  const float d = std::hypot(in.StepX[0] - in.StepX[1], in.StepY[0] - in.StepY[1]);
  const float v = in.StepValue[2];
  if (d != 0 && v != 0 && std::isfinite(v / d)) s.Factor = v / d;
  ShowCorrection(p, kItemRatio, {geomutil::ToDisplayUnits(p, v), geomutil::ToDisplayUnits(p, d), s.Factor});
}

void ReleaseDirRto(Program& p) {
  auto& s = p.viewScale.ScaleCorrection;
  s.Factor = 1;
  s.Angle = 0;
  s.Cos = 1;
  s.Sin = 0;
  command::ClearCommand(p);
  words::LoadDigitizeFormWords(p, kDigitizeGroup, kItemReleased);
  command::ShowStepPrompts(p);
  Record(p).StepCount = -1;
}

// ---- Verbs of the translation executor ----------------------------------------------

void MirrConn(Program& p) {
  const int16_t slot = p.digitizer.CurrentArrDigiSlot;
  DeselectArrDigiSlot(p, 1);
  const bool done = RunTranslation(p);
  SelectArrDigiSlot(p, slot);
  if (done) WriteDigitizingBlock(p, "FP", {PickLine(p, 0), PickLine(p, 1)});
}

void MirrorOrCopy(Program& p, bool mirror) {
  DeselectArrDigiSlot(p, 1);
  if (!RunTranslation(p)) return;
  RegisterDigitizedPiece(p);
  if (mirror) WriteDigitizingBlock(p, "MI", {PickLine(p, 0), PickLine(p, 1)});
  else WriteDigitizingBlock(p, "CP", {PointLine(p, 0), PointLine(p, 1)});
}

void StyleName(Program& p) {
  store::ClearDrawingArea(p);
  p.files.StyleName = In(p).StepText[0];
  store::RedrawAll(p);
}

void PcsName(Program& p) {
  const std::string text = In(p).StepText[0];
  if (RunTranslation(p)) WriteDigitizingBlock(p, "AF", {store::JournalLine().Int(5).Str(text).Int(0).Int(0).Int(0).text()});
}

void GrainAng(Program& p) {
  auto& in = In(p);
  auto& r = Record(p);
  if (p.os)
    if (platform::ui::Form* f = platform::ui::FindForm(p.os->windows, "GrainFrm"))
      if (platform::ui::Control* c = f->Find("ViewGrain"); c && c->value == 0) platform::ui::SetValue(p.os->windows, *c, 1);
  in.StepValue[1] = in.StepValue[0];
  r.StepPickModes[1] = "NoDcAv";
  in.StepValue[0] = 1;
  in.StepValue[2] = 1;
  const float angle = in.StepValue[1];
  if (RunTranslation(p)) WriteDigitizingBlock(p, "AG", {store::JournalLine().Int(3).Single(angle).Int(0).Int(0).Int(0).text()});
}

// ---- Dispatch -------------------------------------------------------------------

bool ReplaysBlock(std::string_view v) {
  for (std::string_view g :
       {"SelPdg", "DelPdg", "DelPdg1", "BeginDigi", "MirrConn", "Mirror", "Copy", "StyleName", "PcsName", "GrainAng"})
    if (v == g) return true;
  return false;
}

// "Pdg_SelPdg": the picked digitized piece becomes the current one.
void SelectPickedPiece(Program& p) {
  const int16_t h = In(p).StepPickObject[0];
  if (h == 0 || p.store.ElemType[h] != store::KindDigitizedPiece) return;
  const bool seeBoth = p.digitizer.SelectPointAndPiece != 0;
  if (seeBoth) {
    store::DrawTempPoints(p, 0);
    if (p.store.CurrentObject != 0) store::DrawObject(p, p.store.CurrentObject, -1);
  } else {
    store::ClearDrawingArea(p);
  }
  p.store.CurrentObject = h;
  store::LoadCurveToTempPoints(p, h);
  store::CollectDigiPieceOutline(p, h);
  Record(p).CommandDone = 1;
  const int16_t number = p.store.ElemNumber[h];
  if (number == 0) return;
  RestorePieceCorrection(p, number);
  if (!seeBoth) {
    store::RedrawAll(p);
  } else {
    store::DrawObject(p, h, 5);
    store::DrawTempPoints(p, 1);
  }
}

void RunDgtVerb(Program& p) {
  auto& r = Record(p);
  const std::string& v = r.CommandVerb;
  if (IsGradeDataVerb("Dgt", v)) return RunGradeDataCommand(p);
  if (Replaying(p) && ReplaysBlock(v)) {
    ReplayDigitizingBlock(p);
    p.command.MacroLayer = 0;
    return;
  }
  if (v == "SetFrame") SetFrame(p);
  else if (v == "SelPdg") return SelPdg(p);
  else if (v == "DelPdg") return DelPdg(p, false);
  else if (v == "DelPdg1") return DelPdg(p, true);
  else if (v == "BeginDigi") HandleDigitizerRecord(p);
  else if (v == "ClearDigi" || v == "ExitDigi") ResetDigitizing(p);
  else if (v == "SetDirect") SetDirect(p);
  else if (v == "SetRatio") SetRatio(p);
  else if (v == "ReleaseDirRto") ReleaseDirRto(p);
  else if (v == "MirrConn") MirrConn(p);
  else if (v == "Mirror") MirrorOrCopy(p, true);
  else if (v == "Copy") MirrorOrCopy(p, false);
  else if (v == "StyleName") StyleName(p);
  else if (v == "PcsName") PcsName(p);
  else if (v == "GrainAng") GrainAng(p);
  p.command.MacroLayer = 0;
  r.CommandDone = 1;
}

}  // namespace

void WriteDigitizingBlock(Program& p, std::string_view code, const std::vector<std::string>& data) {
  if (p.command.MacroLayer <= 6) {
    p.command.MacroLayer = 0;
    return;
  }
  auto& count = p.layers.LayerCommandCount[p.layers.CurrentLayer];
  ++count;
  std::vector<std::string> lines;
  lines.push_back(store::JournalLine().Int(0).Str(Record(p).CommandName).Int(0).Int(0).Int(count).text());
  lines.push_back(store::JournalLine().Str(code).Int(0).Int(0).Int(0).Int(0).text());
  lines.insert(lines.end(), data.begin(), data.end());
  lines.push_back(store::JournalLine().Str("CE").Int(0).Int(0).Int(0).Int(0).text());
  AppendToJournal(p, lines);
  p.command.MacroLayer = 0;
}

bool AppendToJournal(Program& p, const std::vector<std::string>& lines) {
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, lines);
    return true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
}

void ResetDigitizing(Program& p) {
  DigitizerState& d = p.digitizer;
  if (d.CurrentArrDigiSlot != 0 && p.sizeTable.CurrentSize == p.sizeTable.BaseSize) {
    DeselectArrDigiSlot(p, 1);
    d.CurrentArrDigiSlot = 0;
  }
  store::ClearDrawingArea(p);
  store::DrawTempPoints(p, 0);
  p.store.CurrentObject = 0;
  d.DigiMarkList.clear();
  d.DigiGradePointList.clear();
  d.DigitizerKeyHistory = {};
  d.PendingCurveList.clear();
  p.curve.CurveControlPoints.Count = 0;
  p.outline.Count = 0;
}

void GetDigitizedListPoint(Program& p, int16_t mode, int16_t index, float& x, float& y) {
  const DigitizerState& d = p.digitizer;
  const auto i = static_cast<size_t>(index - 1);
  if (mode == 0) {
    if (index >= 1 && index <= p.drawing.TempPoints.Count) {
      x = p.drawing.TempPoints.X[index];
      y = p.drawing.TempPoints.Y[index];
    }
  } else if (mode == 1) {
    if (index >= 1 && i < d.DigiMarkList.size()) x = d.DigiMarkList[i].x, y = d.DigiMarkList[i].y;
  } else if (mode == 2) {
    if (index >= 1 && i < d.DigiGradePointList.size()) x = d.DigiGradePointList[i].x, y = d.DigiGradePointList[i].y;
  }
}

void RunDigitizeCommand(Program& p) {
  auto& r = Record(p);
  const std::string& prefix = r.CommandPrefix;
  if (prefix == "Pdg") {
    if (r.CommandVerb == "SelPdg") return SelectPickedPiece(p);
    return RunDigiPieceEditCommand(p);
  }
  if (prefix == "Arr") {
    p.command.MacroLayer = 0;
    if (r.CommandVerb == "SectionNo") SectionNo(p);
    else if (r.CommandVerb == "DigiCmmdArea") DigiCmmdArea(p);
    p.command.MacroLayer = 0;
    r.CommandDone = 1;
    return;
  }
  if (prefix == "Dgt") return RunDgtVerb(p);
  if (prefix == "Gda" && IsGradeDataVerb(prefix, r.CommandVerb)) return RunGradeDataCommand(p);
  if (prefix == "Pcs") return RunPieceConversion(p);
  if (prefix == "Gda" && IsUnderwearVerb(r.CommandVerb)) return RunUnderwearCommand(p);
  if (prefix == "Gda") return RefuseVerb(p);
  r.CommandDone = 1;
}

namespace {

// 206: a digitized piece picked at a step (object number, element number);
// one the layer does not hold is asked about (message 83).
bool PickedDigitizedPiece(Program& p, grading::ReplayRun& run, vb::TextReader& f) {
  auto& r = p.command.record;
  const int16_t number = f.InputInteger();
  f.InputInteger();
  if (r.CurrentStep >= command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  const auto i = static_cast<size_t>(r.CurrentStep++);
  const int16_t h = number != 0 ? geomutil::FindObjectByNumber(p, number) : int16_t{0};
  run.LastObject = h;
  In(p).StepPickObject[i] = h;
  In(p).StepPickElement[i] = 0;
  if (h != 0) return true;
  words::ShowMessage(p, kMsgPickNotFound);
  if (p.messages.MessageAnswer != platform::ui::kAnswerYes) return false;
  p.messages.MessageAnswer = -1;
  return true;
}

}  // namespace

void RegisterDigitizeCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunDigitizeCommand, RunDigitizeCommand);
  grading::RegisterReplayRecord(p, kStepDigitizedPiece, PickedDigitizedPiece);
  RegisterDigiPieceEditRecords(p);
}

}  // namespace tamsu::digitizer
