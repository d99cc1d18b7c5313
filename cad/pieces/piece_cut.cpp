// cad/pieces: the cut and facing blocks of the piece executor (piece_cut.h).
#include "cad/pieces/piece_cut.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/geomutil/expression.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/replay.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/cut_form.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/piece_split.h"
#include "cad/program.h"
#include "cad/settings/settings.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

constexpr float kDegreesToRadians = 0.017453292519943278f;
constexpr int16_t kOwnColours = -1;

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }
bool Journaled(const Program& p) { return p.command.MacroLayer > 6; }
bool Version4Replay(const Program& p) { return Replaying(p) && p.files.GraphFileVersion == 4; }

const command::StepInputBuffer& In(const Program& p) { return p.command.input; }
float StepValue(const Program& p, int k) { return In(p).StepValue[static_cast<size_t>(k - 1)]; }
float StepX(const Program& p, int k) { return In(p).StepX[static_cast<size_t>(k - 1)]; }
float StepY(const Program& p, int k) { return In(p).StepY[static_cast<size_t>(k - 1)]; }
const std::string& StepText(const Program& p, int k) { return In(p).StepText[static_cast<size_t>(k - 1)]; }
int16_t StepSlot(const Program& p, int k) { return In(p).StepElement[static_cast<size_t>(k - 1)]; }
// Why a cut or facing was not made; a replay has its own word for a command
// without effect in a size.
void Refuse(Program& p, int16_t message) {
  if (!Replaying(p)) words::ShowMessage(p, message);
}

// The prompt asks for Enter: an empty line confirms as "Y" does.
bool Confirmed(const Program& p, int k) { return StepText(p, k) == "Y" || StepText(p, k).empty(); }

// A parameter record into the layer journal; a write fault is shown and
// false returned, for the command to refuse itself on.
bool WriteRecord(Program& p, const store::JournalLine& line) {
  if (!Journaled(p)) return true;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line.text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  return true;
}

// ---- Options ---------------------------------------------------------------------

// "KeepSeam": the width (and the expression it was typed as) for the next
// cuts and facings.
void KeepSeam(Program& p) {
  PiecesState& ps = p.pieces;
  ps.KeepSeamWidth = StepValue(p, 1);
  ps.KeepSeamRuleName = In(p).StepValueHasText[0] != 0 ? StepText(p, 1) : std::string();
  ps.KeepSeamOn = 1;
  p.command.MacroLayer = 0;
  p.command.record.CommandDone = 1;
}

// "Eliminate": the loop elimination level of the next offset build.
void Eliminate(Program& p) {
  const float v = StepValue(p, 1);
  p.settings.PendingEliminateMode = v > 0 && v < 5 ? static_cast<int16_t>(v) : int16_t{0};
  words::ShowPiecePrompt(p, 0);
  p.command.MacroLayer = 0;
  p.command.record.CommandDone = 1;
}

// "Fac_MirrAng" by its method: 1 along a picked line, 2 from one point to
// another, else a typed angle.
void MirrorAngle(Program& p) {
  const float m = StepValue(p, 1);
  float& angle = p.pieces.MirrorAngle;
  if (m == 1) {
    float a = 0, b = 0, c = 0;
    geomutil::ElementLineCoefficients(p, In(p).StepPickElement[1], a, b, c);
    angle = b != 0 ? std::atan(-a / b) / kDegreesToRadians : 90.0f;
  } else if (m == 2) {
    p.tools->Angles(StepX(p, 2), StepY(p, 2), StepX(p, 3), StepY(p, 3), angle);
  } else {
    angle = StepValue(p, 2);
    if (p.settings.AngleFactor == 1) angle /= kDegreesToRadians;
  }
  ShowMirrorAngle(p);
  p.command.MacroLayer = 0;
  p.command.record.CommandDone = 1;
}

// ---- Cut lines ---------------------------------------------------------------------

// The straight lines. False when the line does not cross the outline twice.
bool StraightLine(Program& p, std::string_view verb) {
  const store::TempPointList& t = p.drawing.TempPoints;
  p.work.Aux.Count = 0;
  if (verb == "PallLnDist") {
    float x1 = StepX(p, 1), y1 = StepY(p, 1), x2 = StepX(p, 2), y2 = StepY(p, 2), x = StepX(p, 3), y = StepY(p, 3);
    float d = StepValue(p, 4);
    if (Version4Replay(p)) {
      // The side came as the first entry parameter (-11..-13) of the old journals.
      if (p.drafting.MacroParameters[0] != 0) d = -d;
      int16_t p1 = StepSlot(p, 1), p2 = StepSlot(p, 2);
      const int16_t p3 = StepSlot(p, 3);
      p.tools->SwapPt(t.Count, p1, p2);
      const auto in = [&](int16_t k) { return k >= 1 && k <= t.Count; };
      if (in(p1) && in(p2) && in(p3)) {
        x1 = t.X[p1], y1 = t.Y[p1], x2 = t.X[p2], y2 = t.Y[p2], x = t.X[p3], y = t.Y[p3];
      }
    }
    // An old journal's line passes through its third point.
    if (Version4Replay(p)) IntersectOffsetLineWithOutline(p, 31, x1, y1, x2, y2, x, y, d);
    else IntersectSideLineWithOutline(p, 31, x1, y1, x2, y2, x, y, d);
  } else if (verb == "PallLnSnap") {
    float x1 = StepX(p, 1), y1 = StepY(p, 1), x2 = StepX(p, 2), y2 = StepY(p, 2);
    if (Version4Replay(p)) {
      const int16_t p1 = StepSlot(p, 1), p2 = StepSlot(p, 2);
      if (p1 >= 1 && p1 <= t.Count && p2 >= 1 && p2 <= t.Count) x1 = t.X[p1], y1 = t.Y[p1], x2 = t.X[p2], y2 = t.Y[p2];
    }
    IntersectLineWithPiece(p, x1, y1, x2, y2, StepX(p, 3), StepY(p, 3));
  } else {
    IntersectAngleLineWithOutline(p, p.store.CurrentObject, StepValue(p, 1), StepX(p, 2), StepY(p, 2));
  }
  // A line that misses the piece leaves nothing to cut along.
  return p.crossings.Count >= 2;
}

void FillWidths(Program& p, float width) {
  PiecesState& ps = p.pieces;
  for (int16_t k = 1; k <= p.drawing.TempPoints.Count && k <= kParallelPoints; ++k) {
    ps.SegmentWidth[k] = width;
    ps.TaperWidth[k] = 0, ps.CornerKind[k] = 0, ps.TaperKey[k] = 0;
  }
}

void EraseWorkMarkers(Program& p) {
  int16_t none[3] = {0, 0, 0};
  store::DrawHighlightMarkers(p, p.work.Chain.Count, none[0], p.outline.Count, none[1], p.work.Aux.Count, none[2]);
}

// The slots of control points 1 and 2 in chain order; false when either is
// not a control point of the piece.
bool OrderedSlots(Program& p, int16_t& p1, int16_t& p2) {
  const int16_t n = p.drawing.TempPoints.Count;
  p1 = StepSlot(p, 1), p2 = StepSlot(p, 2);
  if (p1 < 1 || p1 > n || p2 < 1 || p2 > n) return false;
  p.tools->SwapPt(n, p1, p2);
  return true;
}

// The offset of the stretch between control points 1 and 2 inside the
// piece, then its elimination level journaled and cleared. False: fewer
// than two points, or the journal refused the level (`told`: the fault was
// shown, the level still waits).
bool OffsetLine(Program& p, bool taper, bool& told) {
  int16_t p1 = 0, p2 = 0;
  if (taper) {
    if (!Replaying(p)) EraseWorkMarkers(p);
    const int16_t s1 = StepSlot(p, 1), s2 = StepSlot(p, 2);
    if (!OrderedSlots(p, p1, p2)) return false;
    float w1 = StepValue(p, 3), w2 = StepValue(p, 4);
    if (w1 == 0) w1 = 0.0001f;
    if (w2 == 0) w2 = 0.0001f;
    FillWidths(p, 0);
    if (s1 == p2 || s2 == p1) std::swap(w1, w2);
    p.pieces.TaperWidth[p1] = w1, p.pieces.TaperKey[p1] = 1;
    p.pieces.TaperWidth[p2] = w2, p.pieces.TaperKey[p2] = 1;
  } else {
    float w = StepValue(p, 3);
    if (Replaying(p)) {
      if (w == 0) w = 0.0001f;
    } else {
      EraseWorkMarkers(p);
    }
    if (!OrderedSlots(p, p1, p2)) return false;
    FillWidths(p, w);
  }
  int16_t mode = 0;
  if (!BuildParallelCurve(p, mode, p1, p2) || p.work.Aux.Count < 2) return false;
  try {
    settings::FlushPendingJournalMark(p);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    told = true;
    return false;
  }
  return true;
}

// The curve window's curve into the AuxPointBuffer; a replay maps it from
// the end points the journal recorded.
void FreeCurve(Program& p) {
  grading::GradingState& g = p.grading;
  store::ChainBuffer& c = p.work.Chain;
  if (g.ReplayTransformMode == -3 && c.Count >= 1) {
    c.OldX[1] = g.ReplayPoints[0], c.OldY[1] = g.ReplayPoints[1];
    c.OldX[c.Count] = g.ReplayPoints[2], c.OldY[c.Count] = g.ReplayPoints[3];
    g.ReplayTransformMode = 0;
  }
  store::RegenerateCurve(p, 1);
}

// The cut line of `verb`, or false when it gives none (`told`: a journal
// fault was shown instead of why). A mark curve's run is collected into
// `run` (its values zeroed until the caller restores them).
bool CutLine(Program& p, std::string_view verb, MarkRun& run, bool& marked, bool& told) {
  marked = false;
  told = false;
  if (verb == "PallLnDist" || verb == "PallLnSnap" || verb == "AngLnSnap") return StraightLine(p, verb);
  if (verb == "ParallelCrv") return OffsetLine(p, false, told);
  if (verb == "IncParallelCrv") return OffsetLine(p, true, told);
  if (verb == "FreeCrv") {
    FreeCurve(p);
    return p.work.Aux.Count >= 2;
  }
  if (verb == "NotchCurve" || verb == "SymbolCurve") {
    const bool notch = p.command.record.CommandVerb.find("Notch") != std::string::npos;
    if (!CollectMarkRun(p, StepSlot(p, 1), notch, run)) return false;
    marked = true;
    return p.work.Aux.Count >= 2;
  }
  return false;
}

// The mark run's values back where they were.
void RestoreMarkRun(Program& p, const MarkRun& run) {
  store::ElementStore& s = p.store;
  int16_t e = run.First;
  for (size_t i = 0; i < run.Saved.size() && e != 0; ++i) {
    s.ElemValue[e] = run.Saved[i];
    if (e == run.Last) break;
    e = s.ElemNext[e];
  }
}

// The journal and the elimination level as they were before a cut or facing
// that was not made: a level its cut line flushed into the journal waits
// again for the next one, in the journal as in memory, so that the replay
// builds that one with it too. A replay has no journal to write and its
// sizes follow their records.
struct PendingLevel {
  explicit PendingLevel(Program& p)
      : journaled(Journaled(p)),
        length(journaled ? store::LayerJournalLength(p) : 0),
        level(p.settings.PendingEliminateMode) {}
  void PutBack(Program& p) const {
    if (Replaying(p)) return;
    if (journaled) store::CutLayerJournal(p, length);
    if (p.settings.PendingEliminateMode == level) return;
    p.settings.PendingEliminateMode = level;
    words::ShowPiecePrompt(p, 0);
  }
  bool journaled;
  std::uintmax_t length;
  int16_t level;
};

// ---- Shared steps of the executions ------------------------------------------------------

// The cut line's ends onto the outline: false when they do not both fall on
// it; a cut line too long for the split is refused with its message.
bool CutEnds(Program& p) {
  TakeCutLineEnds(p);
  if (p.work.Aux.Count > kCutLineCapacity) {
    words::ShowMessage(p, kMsgCutLineTooLong);
    return false;
  }
  SnapCutEndPoints(p);
  return p.pieces.CrossingVertex[0] != 0 && p.pieces.CrossingVertex[1] != 0;
}

bool WriteKeepRecords(Program& p) {
  const PiecesState& ps = p.pieces;
  const int16_t notch = static_cast<int16_t>(ps.KeepNotchTens * 10 + ps.KeepNotchUnits);
  if (!ps.KeepSeamRuleName.empty() && ps.KeepSeamOn != 0)
    return WriteRecord(
        p, store::JournalLine().Int(kKeepSeamTextRecord).Int(notch).Int(ps.KeepSeamOn).Str(ps.KeepSeamRuleName));
  return WriteRecord(
      p, store::JournalLine().Int(kKeepSeamRecord).Int(notch).Int(ps.KeepSeamOn).Single(ps.KeepSeamWidth));
}

// The curve's command and its lines from the side journal; false when a
// write failed (told once).
bool WriteCurveRecords(Program& p) {
  if (!WriteRecord(p, store::JournalLine().Int(kCurveCommandRecord).Str(p.drafting.PendingCurveCommand))) return false;
  if (!Journaled(p)) return true;
  try {
    store::CopyMacroRenumbered(p);
  } catch (const vb::Error& e) {
    if (e.number == vb::kErrFileNotFound) return true;
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  return true;
}

// A write of the command's records that failed: what they wrote comes off
// the journal again and the command is refused while the old piece still
// stands, the parts dropped and their numbers free again, so that a replay
// never meets the command without its curve and numbers the next pieces
// alike.
void UndoRecords(Program& p, std::uintmax_t before, int16_t objects) {
  store::CutLayerJournal(p, before);
  p.command.MacroLayer = 0;
  p.layers.LayerObjectCounter[p.layers.CurrentLayer] = objects;
}

// Deletes a part a refused split left, and tells why.
void DropPart(Program& p, int16_t part, SplitResult why) {
  if (part != 0) store::DeleteObject(p, part);
  p.store.CurrentObject = 0;
  if (why == SplitResult::MarksTooMany) words::ShowMessage(p, kMsgCutMarksTooMany);
  if (why == SplitResult::CutLineTooLong) words::ShowMessage(p, kMsgCutLineTooLong);
  if (why == SplitResult::NoPiece) words::ShowMessage(p, kMsgDrawingFull);
}

// ---- Mirroring a facing -------------------------------------------------------------------

void MirrorPoint(Program& p, float& x, float& y) {
  float mx = x, my = y;
  p.tools->Mirror(3, x, y, mx, my);
  x = mx, y = my;
}

// A mirrored piece text gets a record of its own: the source's stays.
void MirrorText(Program& p, int16_t e) {
  store::ElementStore& s = p.store;
  try {
    std::string text = geomutil::ReadTextRecord(p, s.ElemValue[e]);
    float h = 0, a = 0, x = 0, y = 0;
    int32_t colour = 0;
    store::DrawElementText(p, 1, text, h, a, x, y, colour);
    float tx = x - h * std::sin(a * kDegreesToRadians), ty = y + h * std::cos(a * kDegreesToRadians);
    MirrorPoint(p, tx, ty);
    const float angle = 2 * p.pieces.MirrorAngle - a;
    const std::string sep(words::kWordSeparator);
    s.ElemValue[e] = geomutil::WriteNewTextRecord(
        p, text + sep + vb::CStr(h) + sep + vb::CStr(angle) + sep + vb::CStr(tx) + sep + vb::CStr(ty));
  } catch (const vb::Error& err) {
    words::ShowMessage(p, words::kMsgPreparedError, err.description);
  }
}

void MirrorPiece(Program& p, int16_t h) {
  store::ElementStore& s = p.store;
  const int16_t end = store::ObjectEnd(s, h);
  const int16_t s4 = store::ServiceElement(s, h, 4);
  if (end == s4) return;
  for (int16_t e = s.ElemNext[s4];; e = s.ElemNext[e]) {
    MirrorPoint(p, s.ElemX[e], s.ElemY[e]);
    if (s.ElemType[e] == store::ElemSymbolVertex) {
      if (s.ElemValue[e] == 2) s.ElemValue[e] = 3;
      else if (s.ElemValue[e] == 3) s.ElemValue[e] = 2;
    } else if (s.ElemType[e] == store::ElemPieceTextVertex && s.ElemValue[e] > 0) {
      MirrorText(p, e);
    }
    if (e == end) break;
  }
}

// ---- The executions -----------------------------------------------------------------------

void FinishPart(Program& p, int16_t part) {
  geomutil::UpdateObjectBounds(p, part);
}

}  // namespace

// A record the journal refuses comes off again and the connection, already
// made, is kept un-journaled, so that the journal holds no command with a
// broken option record before it.
void WriteKeepOptionRecords(Program& p) {
  if (!Journaled(p)) return;
  const std::uintmax_t before = store::LayerJournalLength(p);
  if (WriteKeepRecords(p)) return;
  store::CutLayerJournal(p, before);
  p.command.MacroLayer = 0;
}

bool RunCutExecution(Program& p, bool freeCurve) {
  if (!CutEnds(p)) {
    if (p.work.Aux.Count <= kCutLineCapacity) Refuse(p, kMsgCutLineAcross);
    return false;
  }
  const int16_t old = p.store.CurrentObject;
  int16_t& counter = p.layers.LayerObjectCounter[p.layers.CurrentLayer];
  const int16_t objects = counter;
  SplitResult r = SplitPieceAlongCurve(p, 1, old);
  const int16_t first = r == SplitResult::NoPiece ? int16_t{0} : p.store.CurrentObject;
  // A part that cannot be built gives back the numbers the parts took: the
  // replay, which never meets the cut, numbers the next piece from the
  // counter as it was.
  if (r != SplitResult::Built) {
    DropPart(p, first, r);
    counter = objects;
    p.store.CurrentObject = old;
    return false;
  }
  FinishPart(p, first);
  r = SplitPieceAlongCurve(p, 2, old);
  const int16_t second = r == SplitResult::NoPiece ? int16_t{0} : p.store.CurrentObject;
  if (r != SplitResult::Built) {
    DropPart(p, second, r);
    DropPart(p, first, SplitResult::Built);
    counter = objects;
    p.store.CurrentObject = old;
    return false;
  }
  FinishPart(p, second);
  // The records stand before the command record, which the engine appends.
  const std::uintmax_t before = Journaled(p) ? store::LayerJournalLength(p) : 0;
  if (!WriteKeepRecords(p) || !WriteRecord(p, store::JournalLine().Int(kSetApartRecord).Int(p.pieces.SetApartOption)) ||
      (freeCurve && !WriteCurveRecords(p))) {
    DropPart(p, second, SplitResult::Built);
    DropPart(p, first, SplitResult::Built);
    UndoRecords(p, before, objects);
    p.store.CurrentObject = old;
    return false;
  }
  store::RedrawBuffers(p);
  store::DrawTempPoints(p, 0);
  store::DrawObject(p, old, 0);
  store::DeleteObject(p, old);
  for (int16_t part : {first, second}) {
    SetPointAngleAtMidpoint(p, part);
    store::DrawObject(p, part, kOwnColours);
  }
  p.store.CurrentObject = 0;
  p.crossings.Count = 0;
  // With the graded sizes shown, the old piece stands in each of them as
  // the last grade left it, and erasing its base size wipes only the lines
  // the sizes share: the picture is drawn again whole, as a redraw draws it.
  const bool sizesShown = p.shell.layout.switches.ShowGrading != 0 || p.shell.ShownGradedSize != 0;
  if (sizesShown && p.sizeTable.SizeCount > 0 && p.command.ReplayState[0] == 0) {
    store::ClearDrawingArea(p);
    store::RedrawAll(p);
  }
  return true;
}

bool RunFacingExecution(Program& p, int16_t side, float mx, float my, bool freeCurve) {
  PiecesState& ps = p.pieces;
  const float theta = ps.MirrorAngle * kDegreesToRadians;
  float a = std::sin(theta), b = -std::cos(theta), c = mx * a + my * b, unused = 0;
  TakeCutLineEnds(p);
  if (p.work.Aux.Count > kCutLineCapacity) {
    words::ShowMessage(p, kMsgCutLineTooLong);
    return false;
  }
  p.tools->Mirror(2, a, b, c, unused);
  SnapCutEndPoints(p);
  if (ps.CrossingVertex[0] == 0 || ps.CrossingVertex[1] == 0) {
    Refuse(p, kMsgCutLineAcross);
    return false;
  }
  if (Version4Replay(p)) ps.KeepNotchUnits = 0;
  // Between the cut ends when the side's vertex comes after the first end,
  // up to and with the second.
  const store::ElementStore& s = p.store;
  const int16_t old = s.CurrentObject;
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t sideElement = side >= 1 && side <= t.Count ? t.VertexElement[side] : int16_t{0};
  bool between = false;
  const int16_t outlineEnd = store::SectionEnd(s, old, 1);
  for (int16_t e = ps.CrossingVertex[0]; e != ps.CrossingVertex[1] && e != outlineEnd;) {
    e = s.ElemNext[e];
    if (e == sideElement && e != 0) between = true;
  }
  int16_t& flag = ps.DirectionFlag;
  if (between) flag = flag == 0 ? int16_t{-1} : int16_t{0};
  SplitResult r = SplitResult::Built;
  const int16_t objects = p.layers.LayerObjectCounter[p.layers.CurrentLayer];
  if (between) {
    const int16_t setApart = ps.SetApartOption;
    ps.SetApartOption = 0;
    r = SplitPieceAlongCurve(p, 2, old);
    ps.SetApartOption = setApart;
  } else {
    r = SplitPieceAlongCurve(p, 1, old);
  }
  const int16_t part = r == SplitResult::NoPiece ? int16_t{0} : p.store.CurrentObject;
  if (r != SplitResult::Built) {
    DropPart(p, part, r);
    p.layers.LayerObjectCounter[p.layers.CurrentLayer] = objects;  // as a refused cut's
    p.store.CurrentObject = old;
    return false;
  }
  // An old drawing numbered the kept piece's later vertices from the
  // counter its journal recorded, not from the one the split leaves.
  const int16_t counter = p.grading.RecordedCounterSecond;
  if (Version4Replay(p) && counter >= 1) p.store.ElemNumber[store::ServiceElement(s, old, 1)] = counter;
  const std::uintmax_t before = Journaled(p) ? store::LayerJournalLength(p) : 0;
  if (!WriteKeepRecords(p) || (freeCurve && !WriteCurveRecords(p)) ||
      !WriteRecord(p, store::JournalLine().Int(kMirrorAngleRecord).Single(ps.MirrorAngle))) {
    DropPart(p, part, SplitResult::Built);
    UndoRecords(p, before, objects);
    p.store.CurrentObject = old;
    return false;
  }
  store::RedrawBuffers(p);
  store::DrawTempPoints(p, 0);
  store::DrawObject(p, old, kOwnColours);
  MirrorPiece(p, part);
  geomutil::UpdateObjectBounds(p, part);
  float& grain = p.store.ElemValue[store::ServiceElement(p.store, part, 2)];
  const float g = grain;
  float mirrored = 2 * ps.MirrorAngle - g;
  grain = geomutil::NormaliseAngle(mirrored);
  if (g < 0) grain -= 360;
  SetPointAngleAtMidpoint(p, part);
  store::DrawObject(p, part, kOwnColours);
  p.store.CurrentObject = 0;
  p.crossings.Count = 0;
  return true;
}

void RunCutBlock(Program& p) {
  auto& r = p.command.record;
  const std::string& verb = r.CommandVerb;
  if (verb == "KeepSeam") return KeepSeam(p);
  if (verb == "Eliminate") return Eliminate(p);
  if (verb == "MirrConn" || verb == "ConnTwo") {
    words::ShowMessage(p, kMsgNotTranslatedYet, r.CommandName);
    return;
  }
  struct Confirm {
    std::string_view verb;
    int step;
  };
  static constexpr Confirm kConfirmations[] = {{"PallLnDist", 5}, {"PallLnSnap", 4},  {"AngLnSnap", 3},
                                               {"ParallelCrv", 4}, {"IncParallelCrv", 5}, {"FreeCrv", 1},
                                               {"NotchCurve", 2}, {"SymbolCurve", 2}};
  for (const Confirm& c : kConfirmations) {
    if (c.verb != verb) continue;
    // A refusal says why, so that the user is not left with a line drawn
    // and nothing cut.
    if (!Confirmed(p, c.step)) return Refuse(p, kMsgCutNotConfirmed);
    if (p.store.CurrentObject == 0) return Refuse(p, kMsgNoCurrentPiece);
    MarkRun run;
    bool marked = false, told = false;
    const PendingLevel pending(p);
    const bool line = CutLine(p, verb, run, marked, told);
    if (!line && !told) Refuse(p, kMsgCutLineAcross);
    // The mark is the cut line: it goes with the old piece, or comes back
    // whole when nothing was cut.
    const bool cut = line && RunCutExecution(p, verb == "FreeCrv");
    if (marked && !cut) RestoreMarkRun(p, run);
    if (cut) r.CommandDone = 1;
    else pending.PutBack(p);
    return;
  }
  r.CommandDone = 1;
}

void RunFacingBlock(Program& p) {
  auto& r = p.command.record;
  const std::string& verb = r.CommandVerb;
  if (verb == "KeepSeam") return KeepSeam(p);
  if (verb == "Eliminate") return Eliminate(p);
  if (verb == "MirrAng") return MirrorAngle(p);
  struct Sides {
    std::string_view verb;
    int side;  // the step of the side control point; the mirror point's follows
  };
  static constexpr Sides kSides[] = {{"PallLnDist", 5}, {"PallLnSnap", 4},  {"AngLnSnap", 3},
                                     {"ParallelCrv", 4}, {"IncParallelCrv", 5}, {"FreeCrv", 1},
                                     {"NotchCurve", 2}, {"SymbolCurve", 2}};
  for (const Sides& s : kSides) {
    if (s.verb != verb) continue;
    if (p.store.CurrentObject == 0) return Refuse(p, kMsgNoCurrentPiece);
    MarkRun run;
    bool marked = false, told = false;
    const PendingLevel pending(p);
    bool made = CutLine(p, verb, run, marked, told);
    if (!made && !told) Refuse(p, kMsgCutLineAcross);
    if (made) made = RunFacingExecution(p, StepSlot(p, s.side), StepX(p, s.side + 1), StepY(p, s.side + 1),
                                        verb == "FreeCrv");
    // The facing only borrowed the mark as its cut line.
    if (marked) RestoreMarkRun(p, run);
    if (made) r.CommandDone = 1;
    else pending.PutBack(p);
    return;
  }
  r.CommandDone = 1;
}

// ---- Replay records ---------------------------------------------------------------------

namespace {

bool ReplaySetApart(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.pieces.SetApartOption = f.InputInteger();
  return true;
}

bool ReplayMirrorAngle(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.pieces.MirrorAngle = f.InputSingle();
  return true;
}

void ReplayKeepNotch(Program& p, vb::TextReader& f) {
  const int16_t v = f.InputInteger();
  p.pieces.KeepNotchTens = static_cast<int16_t>(v / 10);
  p.pieces.KeepNotchUnits = static_cast<int16_t>(v % 10);
  p.pieces.KeepSeamOn = f.InputInteger();
}

// -67 (an older program's): the keep-notch choice alone, on (1) or off.
bool ReplayKeepNotchChoice(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.pieces.KeepNotchUnits = f.InputInteger() != 0 ? int16_t{1} : int16_t{0};
  return true;
}

bool ReplayKeepSeam(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  ReplayKeepNotch(p, f);
  p.pieces.KeepSeamWidth = f.InputSingle();
  p.pieces.KeepSeamRuleName.clear();
  return true;
}

// The width typed as an expression is worked out again, so that a rule
// that differs by size gives each size its own seam.
bool ReplayKeepSeamText(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  ReplayKeepNotch(p, f);
  std::string text = f.InputString();
  const geomutil::Evaluation e = geomutil::EvaluateExpression(p, text);
  if (e.ok) {
    p.pieces.KeepSeamWidth = e.value;
    p.pieces.KeepSeamRuleName = std::move(text);
  } else {
    p.pieces.KeepSeamRuleName.clear();
  }
  return true;
}

}  // namespace

void RegisterCutRecords(Program& p) {
  grading::RegisterReplayRecord(p, kSetApartRecord, ReplaySetApart);
  grading::RegisterReplayRecord(p, kMirrorAngleRecord, ReplayMirrorAngle);
  grading::RegisterReplayRecord(p, kKeepSeamRecord, ReplayKeepSeam);
  grading::RegisterReplayRecord(p, kKeepSeamTextRecord, ReplayKeepSeamText);
  grading::RegisterReplayRecord(p, -67, ReplayKeepNotchChoice);
}

}  // namespace tamsu::pieces
