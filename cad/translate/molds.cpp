// cad/translate: the mold executor (molds.h): its verb table, the exits, the
// walks over the molds and the routines that make molds from strips.
#include "cad/translate/molds.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "cad/command/executors.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_select.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/translate/molds_internal.h"
#include "cad/translate/template_form.h"
#include "cad/translate/translate.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "geometry/tools.h"
#include "platform/paths.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace {

constexpr double kRadian = 0.017453292519943278;
constexpr int kRing = 65536;
constexpr int16_t kMoldPlacementRecord = -38;

using VerbFn = MoldExit (*)(MoldRun&);
struct MoldVerbRow {
  std::string_view name;
  VerbFn run;
};

// The verbs in the order they are compared; the first equal name runs.
constexpr MoldVerbRow kMoldVerbs[] = {
    {"MoldWid", MoldWidVerb},
    {"BringMold", BringMoldVerb},
    {"AllNotchBringMold", AllNotchBringMoldVerb},
    {"NotchBringMold", NotchBringMoldVerb},
    {"AllSymBringMold", AllSymBringMoldVerb},
    {"AllSymBringMold1", AllSymBringMoldVerb},
    {"SymBringMold", SymBringMoldVerb},
    {"SymBringMold1", SymBringMoldVerb},
    {"ContextBringMold", ContextBringMoldVerb},
    {"TextBringMold", TextBringMoldVerb},
    {"Mold2Pts", Mold2PtsVerb},
    {"KeepInnerPart", KeepInnerPartVerb},
    {"MoldPolygon", MoldPolygonVerb},
    {"MoldFrameDis", MoldFrameDisVerb},
    {"MoldFrame", MoldFrameVerb},
    {"MoldRadius", MoldRadiusVerb},
    {"Bend", BendVerb},
    {"MergeMold", MergeMoldVerb},
    {"DivMold", DivMoldVerb},
    {"SignMold", SignMoldVerb},
    {"SelectMold1", SelectMoldVerb},
    {"FrmSelMold1", FrmSelMoldVerb},
    {"MoveMold", TransformMoldVerb},
    {"CopyMold", TransformMoldVerb},
    {"MirrorMold", TransformMoldVerb},
    {"RotateMold", TransformMoldVerb},
    {"Rel2ptsMold", TransformMoldVerb},
    {"DelSelMold", DelSelMoldVerb},
    {"DelAllMold", DelAllMoldVerb},
};

// The layer journal's length while a live command may add to it, so that a
// refusal cuts off what its verb wrote; -1 when nothing is journaled.
std::filesystem::path JournalPath(const Program& p) {
  return platform::HostPath(store::LayerMacroFile(p.command.JournalLayer));
}
std::intmax_t JournalLength(const Program& p, bool replaying) {
  if (replaying || p.command.MacroLayer < store::kFirstJournaledLayer) return -1;
  std::error_code ec;
  const std::uintmax_t n = std::filesystem::file_size(JournalPath(p), ec);
  return ec ? 0 : static_cast<std::intmax_t>(n);
}
void CutJournal(const Program& p, std::intmax_t length) {
  if (length < 0) return;
  std::error_code ec;
  const std::filesystem::path f = JournalPath(p);
  const std::uintmax_t n = std::filesystem::file_size(f, ec);
  if (ec || n <= static_cast<std::uintmax_t>(length)) return;
  if (length == 0) std::filesystem::remove(f, ec);
  else std::filesystem::resize_file(f, static_cast<std::uintmax_t>(length), ec);
}

// -38: the strip's placement, the source and the mold lines' option. The
// control points of the source line are loaded as the source was chosen:
// the seam's (a piece without seam falls back to the outline) or the
// outline's, so that the control-point picks that follow find theirs.
bool ReadMoldPlacement(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  TranslateState& t = p.translate;
  t.MoldWidthMode = f.InputInteger();
  t.MoldSource = f.InputInteger();
  t.MoldParallelOption = f.InputInteger();
  const int16_t h = p.store.CurrentObject;
  if (h == 0 || p.store.ElemType[h] != store::KindPiece) return true;
  if (t.MoldSource == 2) {
    int16_t last = 0;
    pieces::CollectPieceControlPoints(p, last, 0);
    if (last == 0) t.MoldSource = 1;
  }
  if (t.MoldSource == 1) store::LoadCurveToTempPoints(p, h);
  return true;
}

}  // namespace

// ---- The working record ---------------------------------------------------------

MoldRun::MoldRun(Program& q)
    : p(q),
      replaying(q.command.ReplayState[1] != 0),
      numberingLayer(q.store.NumberingLayer),
      replayNumbering(q.command.ReplayState[1]),
      layer(q.layers.CurrentLayer),
      pointCounter(layer >= 1 && layer <= store::kLayerCount ? q.layers.LayerPointCounter[layer] : int16_t{0}),
      textCount(q.geomutil.Texts.TextStoreCount),
      lastPoint(layer >= 1 && layer <= store::kLayerCount ? q.layers.LayerPointLast[layer] : int16_t{0}) {}

void Numbering(MoldRun& m, bool on) {
  m.p.store.NumberingLayer = on ? m.numberingLayer : int16_t{0};
  m.p.command.ReplayState[1] = on ? m.replayNumbering : int16_t{0};
}

int16_t AddMoldElement(MoldRun& m, int16_t type, float x, float y, float value, int16_t draw) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0;
  int32_t& family = m.p.command.record.FamilyColour;
  const int32_t kept = family;
  family = m.p.shell.layout.GeometryColour;
  const int16_t e = store::AddPoint(m.p, type, x, y, value, draw);
  family = kept;
  if (e != 0) m.added.push_back(e);
  return e;
}

void TakeBack(MoldRun& m) {
  Program& p = m.p;
  if (!m.added.empty()) {
    store::DrawTemplate(p, -1);
    for (auto it = m.added.rbegin(); it != m.added.rend(); ++it) {
      const int16_t e = *it;
      const int16_t t = p.store.ElemType[e];
      if ((t == store::ElemMoldVertex || t == store::ElemMoldText) && InLayer(p, e)) store::DeletePoint(p, e);
    }
    m.added.clear();
    store::DrawTemplate(p, 1);
  }
  if (m.layer >= 1 && m.layer <= store::kLayerCount) p.layers.LayerPointCounter[m.layer] = m.pointCounter;
  p.geomutil.Texts.TextStoreCount = m.textCount;
}

void WriteMoldRecord(MoldRun& m, const std::string& line) {
  if (m.replaying || m.p.command.MacroLayer < store::kFirstJournaledLayer) return;
  store::AppendJournalLines(m.p, store::kLayerJournalFile, {line});
}

// ---- Walks --------------------------------------------------------------------------

int16_t VertexCode(const Program& p, int16_t e) {
  const float v = p.store.ElemValue[e];
  if (!(std::fabs(v) < 1.0e9f)) return 0;
  return static_cast<int16_t>(std::llrint(v) % 10);
}

bool InLayer(const Program& p, int16_t e) {
  const int16_t l = p.layers.CurrentLayer;
  if (e == 0 || l < 1 || l > store::kLayerCount || p.layers.LayerPointFirst[l] == 0) return false;
  const store::ElementStore& s = p.store;
  int16_t x = p.layers.LayerPointFirst[l];
  for (int n = 0; n < kRing; ++n, x = s.ElemNext[x]) {
    if (x == e) return true;
    if (x == p.layers.LayerPointLast[l]) return false;
  }
  return false;
}

bool IsMoldVertex(const Program& p, int16_t e) { return e != 0 && p.store.ElemType[e] == store::ElemMoldVertex; }
bool IsFollowing(const Program& p, int16_t e) { return IsMoldVertex(p, e) && VertexCode(p, e) != 0; }

int16_t MoldFirst(const Program& p, int16_t e) {
  if (e == 0 || p.store.ElemType[e] == store::ElemMoldText) return e;
  const int16_t head = p.layers.LayerPointFirst[p.layers.CurrentLayer];
  for (int n = 0; n < kRing && IsFollowing(p, e) && e != head; ++n) e = p.store.ElemPrev[e];
  return e;
}

int16_t MoldLast(const Program& p, int16_t first) {
  if (first == 0 || p.store.ElemType[first] == store::ElemMoldText) return first;
  const int16_t tail = p.layers.LayerPointLast[p.layers.CurrentLayer];
  int16_t e = first;
  for (int n = 0; n < kRing && e != tail; ++n) {
    const int16_t next = p.store.ElemNext[e];
    if (!IsFollowing(p, next)) break;
    e = next;
  }
  return e;
}

int16_t NumberedAtOrBefore(const Program& p, int16_t e) {
  if (e == 0 || p.store.ElemType[e] == store::ElemMoldText) return e;
  const int16_t head = p.layers.LayerPointFirst[p.layers.CurrentLayer];
  for (int n = 0; n < kRing && IsFollowing(p, e) && p.store.ElemNumber[e] == 0 && e != head; ++n)
    e = p.store.ElemPrev[e];
  return e;
}

int MoldCount(const Program& p, int16_t first, int16_t last) {
  int n = 1;
  for (int16_t e = first; e != last && n < kRing; e = p.store.ElemNext[e]) ++n;
  return n;
}

// ---- Making molds -------------------------------------------------------------------

float UsedMoldWidth(Program& p) {
  float& w = p.translate.MoldWidth;
  if (!(std::fabs(w) > 0.0001f)) w = 0;
  return w;
}

bool CheckMoldDuplicate(MoldRun& m, const Strip& strip, const std::string& text) {
  Program& p = m.p;
  if (m.replaying) return true;
  const store::ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  if (l < 1 || l > store::kLayerCount || p.layers.LayerPointFirst[l] == 0) return true;
  auto ask = [&] {
    words::ShowMessage(p, kMsgMoldTwice);
    if (p.messages.MessageAnswer == platform::ui::kAnswerYes) return true;
    p.redraw.objects.LabelCaptureCount = 0;
    store::DrawTemplate(p, 1);
    return false;
  };
  const int16_t tail = p.layers.LayerPointLast[l];
  int16_t e = p.layers.LayerPointFirst[l];
  for (int n = 0; n < kRing; ++n) {
    if (s.ElemType[e] == store::ElemMoldText && !text.empty()) {
      if (geomutil::ReadTextRecord(p, s.ElemValue[e]) == text && !ask()) return false;
    } else if (IsMoldVertex(p, e) && VertexCode(p, e) == 0 && !strip.empty() && s.ElemX[e] == strip.front().x &&
               s.ElemY[e] == strip.front().y) {
      const int16_t last = MoldLast(p, e);
      if (s.ElemX[last] == strip.back().x && s.ElemY[last] == strip.back().y &&
          MoldCount(p, e, last) == static_cast<int>(strip.size()) && !ask())
        return false;
      e = last;
    }
    if (e == tail) break;
    e = s.ElemNext[e];
  }
  return true;
}

bool AddMoldFromStrip(MoldRun& m, const Strip& strip) {
  if (strip.size() < 2) return true;
  if (strip.size() > static_cast<size_t>(store::kWorkBufferSize)) {
    words::ShowMessage(m.p, kMsgBufferFull);
    return false;
  }
  if (!CheckMoldDuplicate(m, strip, {})) return false;
  Numbering(m, true);
  bool ok = AddMoldElement(m, store::ElemMoldVertex, strip[0].x, strip[0].y, 0, 0) != 0;
  for (size_t i = 1; ok && i < strip.size(); ++i) {
    Numbering(m, strip[i].number != 0);
    ok = AddMoldElement(m, store::ElemMoldVertex, strip[i].x, strip[i].y, static_cast<float>(strip[i].code + 1), 1) != 0;
  }
  Numbering(m, true);
  return ok;
}

bool AdjustMoldEnds(MoldRun& m, Strip& strip) {
  Program& p = m.p;
  if (strip.size() < 2) return true;
  const auto& in = p.command.input;
  auto adjust = [&](StripPoint& a, const StripPoint& b, size_t step) {
    if (in.StepText[step] == "-") {
      pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, store::ElemSeamVertex, a.x, a.y, b.x, b.y);
      if (p.crossings.Count < 2) return false;
      a.x = p.crossings.X[1];
      a.y = p.crossings.Y[1];
      return true;
    }
    const float d = in.StepText[step].empty() ? p.translate.MoldWidth / 2 : in.StepValue[step];
    if (d == 0) return true;
    float angle = 0;
    p.tools->Angles(b.x, b.y, a.x, a.y, angle);
    const double r = angle * kRadian;
    a.x = a.x + d * static_cast<float>(std::cos(r));
    a.y = a.y + d * static_cast<float>(std::sin(r));
    return true;
  };
  if (!adjust(strip.front(), strip[1], 2)) return false;
  return adjust(strip.back(), strip[strip.size() - 2], 3);
}

void JournalMoldParameters(MoldRun& m) {
  Program& p = m.p;
  const TranslateState& t = p.translate;
  if (t.MoldWidthText.empty())
    WriteMoldRecord(m, store::JournalLine().Int(-36).Single(t.MoldWidth).text());
  else
    WriteMoldRecord(m, store::JournalLine().Int(-37).Str(t.MoldWidthText).text());
  WriteMoldRecord(m, store::JournalLine().Int(-38).Int(t.MoldWidthMode).Int(t.MoldSource).Int(0).text());
  store::RedrawBuffers(p);
  store::DrawObject(p, p.store.CurrentObject, 5);
  store::DrawTemplate(p, 1);
}

// ---- The executor -------------------------------------------------------------------

void RegisterMoldCommands(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::RunMoldCommand, RunMoldCommand);
  grading::RegisterReplayRecord(p, kMoldPlacementRecord, ReadMoldPlacement);
  RegisterTemplateForm(p);
}

void RunMoldCommand(Program& p) {
  command::CommandRecord& r = p.command.record;
  const std::string verb = r.CommandVerb;
  for (const MoldVerbRow& row : kMoldVerbs) {
    if (row.name != verb) continue;
    MoldRun m(p);
    const int32_t family = r.FamilyColour;
    const std::intmax_t journal = JournalLength(p, m.replaying);
    MoldExit exit = MoldExit::Refused;
    try {
      exit = row.run(m);
    } catch (const vb::Error& e) {
      // A fault inside a verb (a file, an overflow): it ends without effect.
      Numbering(m, true);
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      exit = MoldExit::Refused;
    }
    Numbering(m, true);
    r.FamilyColour = family;
    p.store.InsertAnchors[0] = 0;
    if (exit == MoldExit::Done) {
      r.CommandDone = 1;
      return;
    }
    TakeBack(m);
    CutJournal(p, journal);
    return;
  }
  // A verb of no row: refused live, naming it; a journal holding one goes
  // on without it, the command counted with the replay's skipped lines.
  if (p.command.ReplayState[1] != 0) {
    ++p.grading.ReplayUnknownVerbs;
    r.CommandDone = 1;
    return;
  }
  p.command.MacroLayer = 0;
  words::ShowMessage(p, words::kMsgPreparedError,
                     "The command \"" + r.CommandName + "\" is not available in this version.");
}

}  // namespace tamsu::translate
