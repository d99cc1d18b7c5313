// cad/digitizer: the edits of stored digitized pieces ("Pdg_"): turning a
// piece or straightening one of its lines, moving and altering its control
// points and marks, moving, deleting and converting pieces. The edits
// journal their settings (-73 the notch mode, -51 "Include Pt", -40 a
// conversion back into pieces, -2 and -3 a free move of a mark point) ahead
// of the command record; in direct-modification mode an edit is not
// journaled and the piece's block is rewritten in its place.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_table.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/digi_lists.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace tamsu::digitizer {

namespace {

constexpr int16_t kMarkVertex = store::ElemNotchVertex;
constexpr int kRing = 60000;  // no walk along the ring goes further than the store holds

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }
bool AtBase(const Program& p) { return p.sizeTable.CurrentSize == p.sizeTable.BaseSize; }
auto& In(Program& p) { return p.command.input; }

int StrokeCode(const Program& p, int16_t e) {
  const double v = std::nearbyint(static_cast<double>(p.store.ElemValue[e]));
  return std::isfinite(v) ? static_cast<int>(std::fmod(v, 10.0)) : 0;
}

// A parameter record ahead of the command record; a write fault is shown
// and the edit goes on.
void Record(Program& p, int16_t code, int16_t value) {
  if (p.command.MacroLayer <= 6) return;
  AppendToJournal(p, {store::JournalLine().Int(code).Int(value).text()});
}
void RecordSingles(Program& p, int16_t code, std::initializer_list<float> values) {
  if (p.command.MacroLayer <= 6) return;
  store::JournalLine line;
  line.Int(code);
  for (float v : values) line.Single(v);
  AppendToJournal(p, {line.text()});
}

bool RunExecutor(Program& p, command::ExecutorId id) {
  const command::Executor run = p.command.executors[id];
  if (!run) return false;
  p.command.record.CommandDone = 0;
  run(p);
  return p.command.record.CommandDone != 0;
}

// Whether piece h's grain line is the default one its outline gives: the
// default laid again on a copy of its ends finds the same line. The work
// buffers the crossing uses are given back.
bool HoldsDefaultGrainLine(Program& p, int16_t h) {
  store::ElementStore& s = p.store;
  if (h == 0) return false;
  const int16_t s2 = store::ServiceElement(s, h, 2), s3 = store::ServiceElement(s, h, 3);
  const float kept[5] = {s.ElemX[s2], s.ElemY[s2], s.ElemValue[s2], s.ElemX[s3], s.ElemY[s3]};
  const drafting::OutlineBuffer outline = p.outline;
  const drafting::CrossingList crossings = p.crossings;
  s.ElemX[s3] = s.ElemX[s2], s.ElemY[s3] = s.ElemY[s2];
  pieces::SetDefaultGrainLine(p, h);
  const bool same = s.ElemX[s2] == kept[0] && s.ElemY[s2] == kept[1] && s.ElemX[s3] == kept[3] && s.ElemY[s3] == kept[4];
  s.ElemX[s2] = kept[0], s.ElemY[s2] = kept[1], s.ElemValue[s2] = kept[2], s.ElemX[s3] = kept[3], s.ElemY[s3] = kept[4];
  p.outline = outline;
  p.crossings = crossings;
  return same;
}

// In direct-modification mode the edit is kept out of the journal; the
// engine rewrites the piece's block from the lists afterwards.
void DirectModify(Program& p, int16_t verb) {
  if (Replaying(p) || p.digitizer.DirectModifyOption == 0) return;
  p.digitizer.DirectModifyVerb = verb;
  p.digitizer.DirectModifyDefaultGrain = HoldsDefaultGrainLine(p, p.store.CurrentObject) ? 1 : 0;
  p.command.MacroLayer = 0;
}

// The edited piece's lists collected and handed to the block rewrite.
void AskBlockRewrite(Program& p) {
  DigitizerState& d = p.digitizer;
  if (d.DirectModifyVerb == 0) return;
  d.DirectModifyVerb = 0;
  const int16_t h = p.store.CurrentObject;
  if (h == 0 || p.command.JournalLayer <= 6) return;
  // The rewritten block makes the piece anew in every replay, where it gets
  // the default grain line of its new outline: a default grain line is laid
  // again here, or it would stay where the piece was before the edit.
  if (d.DirectModifyDefaultGrain != 0) {
    store::ElementStore& s = p.store;
    const int16_t s2 = store::ServiceElement(s, h, 2), s3 = store::ServiceElement(s, h, 3);
    store::DrawObject(p, h, 0);
    s.ElemX[s3] = s.ElemX[s2], s.ElemY[s3] = s.ElemY[s2];
    pieces::SetDefaultGrainLine(p, h);
    store::DrawObject(p, h, 5);
  }
  store::LoadCurveToTempPoints(p, h);
  store::CollectDigiPieceOutline(p, h);
  const store::TempPointList& t = p.drawing.TempPoints;
  d.BlockTempPoints.clear();
  for (int16_t i = 1; i <= t.Count; ++i)
    d.BlockTempPoints.push_back({t.X[i], t.Y[i], static_cast<int16_t>(i == 1 ? 1 : t.PenCode[i] - 1)});
  p.command.DigiBlockRewrite = 1;
}

// The piece redrawn as edited: cyan with its markers, its thumbnail.
void ShowEdited(Program& p, bool thumbnail = true) {
  const int16_t h = p.store.CurrentObject;
  store::LoadCurveToTempPoints(p, h);
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, 5);
  store::DrawTempPoints(p, 1);
  if (thumbnail) DrawArrDigiThumbnail(p, h, -1);
}

float X(const Program& p, bool notch, int16_t a) { return notch ? p.store.ElemX[a] : p.drawing.TempPoints.X[a]; }
float Y(const Program& p, bool notch, int16_t a) { return notch ? p.store.ElemY[a] : p.drawing.TempPoints.Y[a]; }

// A pick that names no mark vertex of the current piece (notch mode) or no
// entry of the TempPointList: the edit does nothing.
bool ValidPick(const Program& p, bool notch, int16_t a) {
  if (notch) return a > 0 && p.store.ElemType[a] == kMarkVertex;
  return a >= 1 && a <= p.drawing.TempPoints.Count;
}

// The elements after the fourth service element up to the piece's end.
template <class F>
void ForPieceElements(Program& p, int16_t h, F f) {
  const store::ElementStore& s = p.store;
  const int16_t end = store::ObjectEnd(s, h);
  const int16_t start = store::ServiceElement(s, h, 4);
  if (start == end) return;
  for (int16_t e = s.ElemNext[start]; e != 0; e = s.ElemNext[e]) {
    f(e);
    if (e == end || e == h) break;
  }
}

// ---- Turns and straight lines ------------------------------------------------------

void TurnPiece(Program& p, bool horizontal) {
  DigitizerState& d = p.digitizer;
  const bool notch = d.ModifyNotchMode != 0;
  const int16_t h = p.store.CurrentObject;
  const int16_t a = In(p).StepElement[0], b = In(p).StepElement[1];
  if (h == 0 || !ValidPick(p, notch, a) || !ValidPick(p, notch, b)) return;
  DirectModify(p, horizontal ? 1 : 2);
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, h, 0);
  float xa = X(p, notch, a), ya = Y(p, notch, a), xb = X(p, notch, b), yb = Y(p, notch, b);
  vorlix::Tools& tools = *p.tools;
  float ax = xa, ay = ya, bx = xb, by = yb;
  tools.Depend(0, ax, ay, bx, by);
  ax = xa, ay = ya;
  if (horizontal) {
    float t = xa > xb ? xa - 1 : xa + 1, ty = ya;
    tools.Depend(1, ax, ay, t, ty);
  } else {
    float tx = xa, t = ya > yb ? ya - 1 : ya + 1;
    tools.Depend(1, ax, ay, tx, t);
  }
  store::ElementStore& s = p.store;
  auto turn = [&](int16_t e) {
    float x = s.ElemX[e], y = s.ElemY[e];
    tools.Depend(4, x, y, s.ElemX[e], s.ElemY[e]);
  };
  if (notch) {
    int16_t first = 0, last = 0;
    FindDigiCurveRunEnds(p, a, first, last);
    for (int16_t e = first; e != 0; e = s.ElemNext[e]) {
      turn(e);
      if (e == last) break;
    }
  } else {
    ForPieceElements(p, h, turn);
  }
  Record(p, -73, d.ModifyNotchMode);
  ShowEdited(p);
}

void StraightLine(Program& p, bool horizontal) {
  DigitizerState& d = p.digitizer;
  const bool notch = d.ModifyNotchMode != 0;
  const int16_t h = p.store.CurrentObject;
  int16_t a = In(p).StepElement[0], b = In(p).StepElement[1];
  if (h == 0 || !ValidPick(p, notch, a) || !ValidPick(p, notch, b)) return;
  DirectModify(p, horizontal ? 3 : 4);
  store::DrawTempPoints(p, 2);
  store::DrawObject(p, h, 0);
  store::ElementStore& s = p.store;
  auto coordinate = [&](int16_t e) -> float& { return horizontal ? s.ElemY[e] : s.ElemX[e]; };
  if (notch) {
    // a becomes the earlier of the two along the stroke.
    for (auto [e, n] = std::pair<int16_t, int>{s.ElemPrev[a], 0}; n < kRing && s.ElemType[e] == kMarkVertex && StrokeCode(p, e) != 0;
         e = s.ElemPrev[e], ++n)
      if (e == b) std::swap(a, b);
    int16_t first = 0, last = 0;
    FindDigiCurveRunEnds(p, a, first, last);
    int16_t partner = 0;
    if (s.ElemNext[a] == b) {
      if (a == first) partner = last;
    } else {
      a = b, b = last, partner = first;  // the closing segment
    }
    if (partner != 0 && (geomutil::FixHundredths(s.ElemX[first] - s.ElemX[last]) != 0 ||
                         geomutil::FixHundredths(s.ElemY[first] - s.ElemY[last]) != 0))
      partner = 0;
    if (s.ElemNext[a] != b) {
      store::DrawObject(p, h, 5);
      store::DrawTempPoints(p, 1);
      return;
    }
    const float c = (coordinate(a) + coordinate(b)) / 2;
    coordinate(a) = c, coordinate(b) = c;
    if (partner != 0) coordinate(partner) = c;
  } else {
    store::TempPointList& t = p.drawing.TempPoints;
    const int16_t n = t.Count;
    const float c = ((horizontal ? t.Y[a] : t.X[a]) + (horizontal ? t.Y[b] : t.X[b])) / 2;
    if (a > b) std::swap(a, b);
    if (b > n / 2 && a == 1) a = b, b = n;
    int16_t partner = 0;
    if (a == 1) partner = n;
    if (b == n) partner = 1;
    if (partner != 0 && t.VertexElement[partner] != 0) coordinate(t.VertexElement[partner]) = c;
    const int16_t from = t.VertexElement[a], to = t.VertexElement[b];
    if (from != 0 && to != 0)
      for (auto [e, k] = std::pair<int16_t, int>{from, 0}; k < kRing; e = s.ElemNext[e], ++k) {
        coordinate(e) = c;
        if (e == to) break;
      }
  }
  Record(p, -73, d.ModifyNotchMode);
  ShowEdited(p);
}

// ---- Mark strokes ------------------------------------------------------------------

// The regenerated stroke written back between first and last.
void WriteBackStroke(Program& p, int16_t first, int16_t last, bool keepEnds) {
  store::ElementStore& s = p.store;
  const store::AuxPointBuffer& a = p.work.Aux;
  int16_t count = 0;
  for (auto [e, k] = std::pair<int16_t, int>{first, 0}; e != 0 && k < kRing; e = s.ElemNext[e], ++k) {
    ++count;
    if (e == last) break;
  }
  if (!keepEnds && count == a.Count) {
    int16_t i = 1;
    for (int16_t e = first; e != 0 && i <= a.Count; e = s.ElemNext[e], ++i) {
      s.ElemX[e] = a.X[i], s.ElemY[e] = a.Y[i];
      if (e == last) break;
    }
  } else if (a.Count >= 2) {
    if (!keepEnds) {
      s.ElemX[first] = a.X[1], s.ElemY[first] = a.Y[1];
      s.ElemX[last] = a.X[a.Count], s.ElemY[last] = a.Y[a.Count];
    }
    for (int16_t e = s.ElemNext[first]; e != last && e != 0;) {
      const int16_t next = s.ElemNext[e];
      store::DeleteObjectVertex(p, e);
      e = next;
    }
    s.InsertAnchors[1] = first;
    for (int16_t i = 2; i < a.Count; ++i) {
      float v = a.SectionMark[i] != 0 ? 6.0f : a.PointMark[i] != 0 ? 5.0f : 1.0f;
      // Only the control points and corners are numbered, live and in a
      // replay alike, so that later picks find them by number.
      if (v == 1.0f) AddUnnumberedVertex(p, kMarkVertex, a.X[i], a.Y[i], v);
      else store::AddObjectVertex(p, kMarkVertex, a.X[i], a.Y[i], v, 0);
    }
    s.InsertAnchors[1] = 0;
  }
  store::ClearWorkBuffers(p, p.work.Chain.Count, p.outline.Count, p.work.Aux.Count);
  p.work.Chain.Count = 0;
  p.work.Aux.Count = 0;
  geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
  store::DrawObject(p, p.store.CurrentObject, 5);
}

void MovePoint(Program& p) {
  DigitizerState& d = p.digitizer;
  DirectModify(p, 5);
  const int16_t h = p.store.CurrentObject;
  if (d.ModifyNotchMode == 0) {
    RunExecutor(p, command::ExecutorId::RunPcsModifyCommand);
    Record(p, -73, d.ModifyNotchMode);
    DrawArrDigiThumbnail(p, h, -1);
    return;
  }
  auto& in = In(p);
  const int16_t mark = in.StepElement[0];
  if (h == 0 || !ValidPick(p, true, mark)) return;
  store::DrawObject(p, h, 0);
  int16_t first = 0, last = 0, k = 0;
  FindDigiCurveRunEnds(p, mark, first, last);
  CopyDigiOutlineStretch(p, mark, k, first, last);
  store::ChainBuffer& c = p.work.Chain;
  auto& g = p.grading;
  if (k < 1) k = 1;
  const bool free = in.StepSnapKind[1] == 0;
  if (!Replaying(p) && free) {
    if (c.SectionEnd[k] != 0) {
      g.ReplayOffsetX = in.StepX[1] - c.X[k], g.ReplayOffsetY = in.StepY[1] - c.Y[k];
      RecordSingles(p, -2, {g.ReplayOffsetX, g.ReplayOffsetY});
    } else if (k > 1 && k < c.Count) {
      RecordSingles(p, -3, {c.X[k - 1], c.Y[k - 1], c.X[k + 1], c.Y[k + 1]});
    }
  } else if (Replaying(p)) {
    if (free && g.ReplayTransformMode == -2) {
      in.StepX[1] = c.X[k] + g.ReplayOffsetX, in.StepY[1] = c.Y[k] + g.ReplayOffsetY;
    } else if (free && g.ReplayTransformMode == -3 && k > 1 && k < c.Count) {
      vorlix::Tools& tools = *p.tools;
      float x1 = g.ReplayPoints[0], y1 = g.ReplayPoints[1], x2 = g.ReplayPoints[2], y2 = g.ReplayPoints[3];
      tools.Depend(0, x1, y1, x2, y2);
      x1 = c.X[k - 1], y1 = c.Y[k - 1], x2 = c.X[k + 1], y2 = c.Y[k + 1];
      tools.Depend(1, x1, y1, x2, y2);
      // The free point as journaled, carried from the old neighbours to the new.
      float x = in.StepJournalX[1], y = in.StepJournalY[1];
      tools.Depend(2, x, y, in.StepX[1], in.StepY[1]);
    }
    g.ReplayTransformMode = 0;
  }
  c.X[k] = in.StepX[1], c.Y[k] = in.StepY[1];
  c.Fixed[k] = 1;
  store::RegenerateCurve(p, 0);
  WriteBackStroke(p, first, last, false);
  Record(p, -73, d.ModifyNotchMode);
  DrawArrDigiThumbnail(p, h, -1);
}

void AlterVertex(Program& p) {
  DigitizerState& d = p.digitizer;
  DirectModify(p, 6);
  const int16_t h = p.store.CurrentObject;
  if (d.ModifyNotchMode == 0) {
    RunExecutor(p, command::ExecutorId::RunPcsModifyCommand);
    Record(p, -73, d.ModifyNotchMode);
    DrawArrDigiThumbnail(p, h, -1);
    return;
  }
  const int16_t mark = In(p).StepElement[0];
  if (h == 0 || !ValidPick(p, true, mark)) return;
  store::DrawObject(p, h, 0);
  int16_t first = 0, last = 0, k = 0;
  FindDigiCurveRunEnds(p, mark, first, last);
  CopyDigiOutlineStretch(p, mark, k, first, last);
  store::ChainBuffer& c = p.work.Chain;
  if (k >= 1) c.SectionEnd[k] = c.SectionEnd[k] != 0 ? 0 : 1;
  store::RegenerateCurve(p, 0);
  WriteBackStroke(p, first, last, true);
  Record(p, -73, d.ModifyNotchMode);
  DrawArrDigiThumbnail(p, h, -1);
}

void MovePiece(Program& p) {
  DigitizerState& d = p.digitizer;
  const int16_t h = p.store.CurrentObject;
  if (h == 0) return;
  auto& in = In(p);
  store::ElementStore& s = p.store;
  if (d.ModifyNotchMode != 0) {
    const int16_t mark = in.StepElement[0];
    if (!ValidPick(p, true, mark)) return;
    store::DrawObject(p, h, 0);
    const float dx = in.StepX[2] - in.StepX[1], dy = in.StepY[2] - in.StepY[1];
    int16_t first = 0, last = 0;
    FindDigiCurveRunEnds(p, mark, first, last);
    for (auto [e, k] = std::pair<int16_t, int>{first, 0}; e != 0 && k < kRing; e = s.ElemNext[e], ++k) {
      s.ElemX[e] += dx, s.ElemY[e] += dy;
      if (e == last) break;
    }
    geomutil::UpdateObjectBounds(p, h);
    store::DrawObject(p, h, 5);
    Record(p, -73, d.ModifyNotchMode);
    return;
  }
  if (d.IncludePointsOption != 0) {
    const float dx = in.StepX[1] - in.StepX[0], dy = in.StepY[1] - in.StepY[0];
    const int16_t number = s.ElemNumber[h];
    const auto& lt = p.layers;
    const int16_t l = lt.CurrentLayer;
    for (int16_t e = lt.LayerPointFirst[l]; e != 0;) {
      const double v = std::nearbyint(static_cast<double>(s.ElemValue[e]));
      if (std::isfinite(v) && number != 0 && static_cast<int>(std::fmod(v, 512.0)) == number) {
        store::DrawElement(p, e, p.shell.layout.BackgroundColour);
        s.ElemX[e] += dx, s.ElemY[e] += dy;
        store::DrawElement(p, e, -1);
      }
      if (e == lt.LayerPointLast[l]) break;
      e = s.ElemNext[e];
    }
    for (DigiGradePoint& g : d.DigiGradePointList) g.x += dx, g.y += dy;
  }
  RunExecutor(p, command::ExecutorId::RunTranslationCommand);
  DrawArrDigiThumbnail(p, h, -1);
  Record(p, -51, d.IncludePointsOption);
  Record(p, -73, d.ModifyNotchMode);
}

// ---- Deleting and converting pieces ------------------------------------------------

// The current slot unmarked, its entry cleared, no slot current.
void ReleaseSlot(Program& p) {
  DigitizerState& d = p.digitizer;
  auto& t = d.ArrDigiSlots;
  const int16_t frame = std::clamp<int16_t>(t.CurrentFrame, 1, kTabletFrames);
  DeselectArrDigiSlot(p, 1);
  t.SlotPiece[static_cast<size_t>(frame)][static_cast<size_t>(d.CurrentArrDigiSlot)] = 0;
  d.CurrentArrDigiSlot = 0;
}

void DeletePiece(Program& p, bool giveNumberBack) {
  const int16_t h = In(p).StepPickObject[0];
  if (h == 0 || p.store.ElemType[h] != store::KindDigitizedPiece) return;
  DigitizerState& d = p.digitizer;
  if (AtBase(p)) {
    if (d.CurrentArrDigiSlot == 0) return;
    ReleaseSlot(p);
    p.store.CurrentObject = h;
    if (!Replaying(p)) DeletePieceGradeRules(p);
  }
  if (!Replaying(p)) store::DrawObject(p, h, 0);
  auto& counter = p.layers.LayerObjectCounter[p.layers.CurrentLayer];
  if (giveNumberBack && counter == p.store.ElemNumber[h]) --counter;
  if (p.store.CurrentObject == h) {
    store::DrawTempPoints(p, 0);
    p.store.CurrentObject = 0;
  }
  store::DeleteObject(p, h);
}

// Every slot of every frame emptied, the current one unmarked.
void EmptySlots(Program& p) {
  DigitizerState& d = p.digitizer;
  if (d.CurrentArrDigiSlot != 0) DeselectArrDigiSlot(p, 1);
  d.CurrentArrDigiSlot = 0;
  DrawArrDigiThumbnail(p, 0, 0);
  for (auto& frame : d.ArrDigiSlots.SlotPiece) frame.fill(0);
}

void ScratchAll(Program& p) {
  if (AtBase(p)) {
    EmptySlots(p);
    if (!Replaying(p)) {
      // Only the rule rows of the layer's pieces and the reference points
      // go: the other codes and the extra tables belong to the pattern.
      const auto& lt = p.layers;
      const int16_t l = lt.CurrentLayer;
      for (int16_t h = lt.LayerObjectFirst[l]; h != 0;) {
        if (p.store.ElemType[h] == store::KindDigitizedPiece && p.store.ElemNumber[h] >= 0 &&
            p.store.ElemNumber[h] <= kLastPieceWithCode)
          DeleteGradeRulesOfCode(p, FormatGradePieceCode(p.store.ElemNumber[h]));
        if (h == lt.LayerObjectLast[l]) break;
        h = store::NextObjectHeader(p.store, h);
      }
      DeleteGradeRulesOfCode(p, "00");
    }
  }
  store::DrawTempPoints(p, 0);
  p.store.CurrentObject = 0;
  store::DeleteObjectsOfKind(p, store::KindDigitizedPiece);
  if (!Replaying(p)) {
    store::ClearDrawingArea(p);
    store::RedrawAll(p);
  }
}

// The header and service elements become a piece's; after a replayed -40
// the marks keep their stroke codes only.
void MakePiece(Program& p, int16_t h) {
  store::ElementStore& s = p.store;
  int16_t e = h;
  for (int k = 0; k <= 4; ++k, e = s.ElemNext[e]) {
    s.ElemType[e] = store::KindPiece;
    store::StampCommandNumber(p, e);
  }
  if (p.grading.ReplayTransformMode != -40) return;
  ForPieceElements(p, h, [&](int16_t v) {
    if (s.ElemType[v] == kMarkVertex) s.ElemValue[v] = static_cast<float>(StrokeCode(p, v));
  });
}

void ToPiece(Program& p) {
  DigitizerState& d = p.digitizer;
  Record(p, -40, 0);
  const int16_t h = In(p).StepPickObject[0];
  if (h == 0 || p.store.ElemType[h] != store::KindDigitizedPiece) return;
  MakePiece(p, h);
  p.grading.ReplayTransformMode = 0;
  if (AtBase(p)) {
    if (d.CurrentArrDigiSlot == 0) return;
    ReleaseSlot(p);
  }
  p.store.CurrentObject = h;
  store::DrawTempPoints(p, 0);
  if (!Replaying(p)) store::DrawObject(p, h, 0);
  p.store.CurrentObject = 0;
}

void AllToPieces(Program& p) {
  Record(p, -40, 0);
  const auto& lt = p.layers;
  const int16_t l = lt.CurrentLayer;
  for (int16_t h = lt.LayerObjectFirst[l]; h != 0;) {
    const bool end = h == lt.LayerObjectLast[l];
    const int16_t next = end ? int16_t{0} : store::NextObjectHeader(p.store, h);
    if (p.store.ElemType[h] == store::KindDigitizedPiece) MakePiece(p, h);
    if (end) break;
    h = next;
  }
  if (AtBase(p)) EmptySlots(p);
  store::DrawTempPoints(p, 0);
  p.store.CurrentObject = 0;
  p.grading.ReplayTransformMode = 0;
  if (!Replaying(p)) {
    store::ClearDrawingArea(p);
    store::RedrawAll(p);
  }
}

// ---- Replay records --------------------------------------------------------------

bool ReplayConversionBack(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  f.InputInteger();
  p.grading.ReplayTransformMode = -40;
  return true;
}
bool ReplayIncludePoints(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.digitizer.IncludePointsOption = f.InputInteger();
  return true;
}
bool ReplayNotchMode(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.digitizer.ModifyNotchMode = f.InputInteger();
  return true;
}

}  // namespace

void RunDigiPieceEditCommand(Program& p) {
  const std::string& v = p.command.record.CommandVerb;
  if (v == "PcsHori" || v == "PcsVert") TurnPiece(p, v == "PcsHori");
  else if (v == "LnHori" || v == "LnVert") StraightLine(p, v == "LnHori");
  else if (v == "MovePt") MovePoint(p);
  else if (v == "AlterVtx") AlterVertex(p);
  else if (v == "MovePdg") MovePiece(p);
  else if (v == "ParallelGrade" || v == "FixItv") RunExecutor(p, command::ExecutorId::RunMeaCommand);
  else if (v == "DelPdg" || v == "DelPdg1") DeletePiece(p, v == "DelPdg1");
  else if (v == "ScrAllPdg") ScratchAll(p);
  else if (v == "PdgAltPcs") ToPiece(p);
  else if (v == "AllAltPcs") AllToPieces(p);
  // Every verb but the measures changes a piece: its copies are stale.
  if (v != "ParallelGrade" && v != "FixItv") ForgetGradedCopies(p);
  AskBlockRewrite(p);
  p.command.record.CommandDone = 1;
}

void RegisterDigiPieceEditRecords(Program& p) {
  grading::RegisterReplayRecord(p, -40, ReplayConversionBack);
  grading::RegisterReplayRecord(p, -51, ReplayIncludePoints);
  grading::RegisterReplayRecord(p, -73, ReplayNotchMode);
}

}  // namespace tamsu::digitizer
