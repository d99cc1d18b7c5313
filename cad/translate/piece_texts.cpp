// cad/translate: the free texts of a piece and their leaders, and the copy
// and deletion of a piece's labels, quantity and texts as a whole.
//
// A piece text is a vertex of type 65 after the service elements whose value
// is the number of its record in the text store; the type-65 vertices right
// after it with a value of 0 or below are its leader (0 the leader's start,
// -1 a bend, -2 the end with its arrow head). Records are never reused: a
// deleted text leaves its record behind.
//
// Every verb checks what it needs (the pieces, the picked text, room in the
// store and the text store, finite points) before it changes anything, so a
// refusal leaves drawing, journal and text store as they were.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/ui_dialogs.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr int16_t kContextRecord = -95;
constexpr int16_t kSelected = 5, kOwnColours = -1, kErase = 0;
constexpr int16_t kLeaderStart = 0, kLeaderBend = -1, kLeaderArrow = -2;
constexpr int16_t kMsgPickNotFound = 83;  // a replayed pick names nothing of the layer

bool IsPiece(const Program& p, int16_t h) {
  if (h == 0) return false;
  const int16_t kind = p.store.ElemType[h];
  return kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

bool IsText(const ElementStore& s, int16_t e) {
  return e != 0 && s.ElemType[e] == store::ElemPieceTextVertex && s.ElemValue[e] > 0;
}
bool IsLeader(const ElementStore& s, int16_t e) {
  return e != 0 && s.ElemType[e] == store::ElemPieceTextVertex && !(s.ElemValue[e] > 0);
}

// True when v is one of the vertices of piece h.
bool Holds(const ElementStore& s, int16_t h, int16_t v) {
  if (h == 0 || v == 0) return false;
  const int16_t end = store::ObjectEnd(s, h);
  int guard = 0;
  for (int16_t e = store::ServiceElement(s, h, 4); e != end && guard < 65536; ++guard) {
    e = s.ElemNext[e];
    if (e == v) return true;
  }
  return false;
}

// The leader vertices that follow text vertex t, in order.
std::vector<int16_t> LeaderOf(const ElementStore& s, int16_t h, int16_t t) {
  std::vector<int16_t> out;
  const int16_t end = store::ObjectEnd(s, h);
  for (int16_t e = t; e != end && out.size() < 65536;) {
    e = s.ElemNext[e];
    if (!IsLeader(s, e)) break;
    out.push_back(e);
  }
  return out;
}

bool RoomForElements(Program& p, int32_t n) {
  if (p.store.FreeElementCount - n >= store::kFreeCountFloor) return true;
  words::ShowMessage(p, store::kMsgStoreFull);
  return false;
}
bool RoomForRecords(Program& p, int32_t n) {
  if (p.geomutil.Texts.TextStoreCount + static_cast<float>(n) <= static_cast<float>(geomutil::kMaxTextRecord))
    return true;
  words::ShowMessage(p, kMsgTextStoreFull);
  return false;
}

bool ReadRecord(Program& p, float n, std::string& out) {
  try {
    out = geomutil::ReadTextRecord(p, n);
    return true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
}
bool WriteRecord(Program& p, float n, const std::string& text) {
  try {
    geomutil::WriteTextRecord(p, n, text);
    return true;
  } catch (const vb::Error& e) {  // a full disk, a missing folder
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
}
// A new record for `text`: on a replay the one this text took the last
// time, so that a regrade takes no record more.
bool WriteNewRecord(Program& p, const std::string& text, float& n) {
  try {
    n = geomutil::WriteNewTextRecord(p, text);
    return true;
  } catch (const vb::Error& e) {  // a full disk, a missing folder
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
}
bool Finite(float x, float y) { return std::isfinite(x) && std::isfinite(y); }

// A vertex of type 65 added to the CurrentObject in the hatch colour (after
// InsertAnchors[1] when it is set); 0 when the store could not take it.
int16_t AddTextVertex(Program& p, float x, float y, float value) {
  p.command.record.FamilyColour = p.shell.layout.HatchColour;
  const int16_t v = store::AddObjectVertex(p, store::ElemPieceTextVertex, x, y, value, 0);
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  return v;
}

// The picked text of step n: the vertex and its piece, both checked.
struct Picked {
  int16_t text = 0, piece = 0;
};
bool PickedText(const Program& p, int n, Picked& out) {
  const ElementStore& s = p.store;
  const auto& in = p.command.input;
  out.text = in.StepElement[static_cast<size_t>(n - 1)];
  out.piece = in.StepPickObject[static_cast<size_t>(n - 1)];
  if (!IsPiece(p, out.piece)) out.piece = s.CurrentObject;
  return IsText(s, out.text) && IsPiece(p, out.piece) && Holds(s, out.piece, out.text);
}

// Redraws a piece in its own colours, or highlighted when it is current.
void Redraw(Program& p, int16_t h) { store::DrawObject(p, h, h == p.store.CurrentObject ? kSelected : kOwnColours); }

// ---- The texts ----------------------------------------------------------------------

bool NewText(Program& p) {
  const int16_t h = p.store.CurrentObject;
  const float x = StepX(p, 2), y = StepY(p, 2);
  if (!IsPiece(p, h) || !Finite(x, y) || !RoomForRecords(p, 1) || !RoomForElements(p, 1)) return false;
  const std::string record = JoinLabel(p.command.input.StepText[0], p.settings.PieceNameSize,
                                       p.settings.PieceNameAngle, x, y);
  float n = 0;
  if (!WriteNewRecord(p, record, n)) return false;
  if (!WriteLabelHeightRecord(p)) return false;
  p.grading.ReplayTransformMode = 0;
  store::DrawObject(p, h, kErase);
  if (AddTextVertex(p, x, y, n) == 0) {
    store::DrawObject(p, h, kSelected);
    return false;
  }
  store::DrawObject(p, h, kSelected);
  return true;
}

bool EditTextParameters(Program& p) {
  Picked t;
  if (!PickedText(p, 1, t)) return false;
  const float n = p.store.ElemValue[t.text];
  std::string raw;
  if (!ReadRecord(p, n, raw)) return false;
  const LabelParts l = SplitLabel(raw);
  const std::string record =
      JoinLabel(l.text, p.settings.PieceNameSize, p.settings.PieceNameAngle, l.field[2], l.field[3]);
  // The record goes first, so that a journal never holds a -52 of an edit
  // that did not take effect (a full disk); the record comes back when the
  // -52 cannot be written.
  store::DrawObject(p, t.piece, kErase);
  bool done = WriteRecord(p, n, record);
  if (done && !WriteLabelHeightRecord(p)) {
    WriteRecord(p, n, raw);
    done = false;
  }
  if (done) p.grading.ReplayTransformMode = 0;
  Redraw(p, t.piece);
  return done;
}

// "MovePcsText" and "CopyPcsText": the text with its leader to the point, on
// the selected piece; the copy takes a new record, the move keeps its own
// and leaves the old piece.
bool MoveOrCopyText(Program& p, bool copy) {
  ElementStore& s = p.store;
  const int16_t target = s.CurrentObject;
  Picked t;
  const float x = StepX(p, 2), y = StepY(p, 2);
  if (!IsPiece(p, target) || !PickedText(p, 1, t) || !Finite(x, y)) return false;
  const float number = s.ElemValue[t.text];
  std::string raw;
  if (!ReadRecord(p, number, raw)) return false;
  const LabelParts l = SplitLabel(raw);
  const float x0 = l.field[2], y0 = l.field[3];
  struct Leader {
    float x, y, value;
  };
  std::vector<Leader> leader;
  const std::vector<int16_t> old = LeaderOf(s, t.piece, t.text);
  for (int16_t w : old) {
    const float lx = s.ElemX[w] + x - x0, ly = s.ElemY[w] + y - y0;
    if (!Finite(lx, ly)) return false;
    leader.push_back({lx, ly, s.ElemValue[w]});
  }
  if (!RoomForElements(p, static_cast<int32_t>(leader.size()) + 1) || (copy && !RoomForRecords(p, 1))) return false;
  float n = number;
  const std::string moved = JoinLabel(l.text, l.field[0], l.field[1], x, y);
  if (copy ? !WriteNewRecord(p, moved, n) : !WriteRecord(p, n, moved)) return false;

  store::DrawObject(p, target, kErase);
  if (!copy && t.piece != target) store::DrawObject(p, t.piece, kErase);
  AddTextVertex(p, x, y, n);
  for (const Leader& w : leader) AddTextVertex(p, w.x, w.y, w.value);
  if (!copy) {
    // The store always deletes from the current object.
    s.CurrentObject = t.piece;
    for (int16_t w : old) store::DeleteObjectVertex(p, w);
    store::DeleteObjectVertex(p, t.text);
    s.CurrentObject = target;
    if (t.piece != target) store::DrawObject(p, t.piece, kOwnColours);
  }
  store::DrawObject(p, target, kSelected);
  return true;
}

// "PcsTextArrow": one segment of the leader a pass, from the last point of
// the leader (the text itself at first) to step 3's point. The vertices go
// to the text's own piece, wherever it is.
bool LeaderSegment(Program& p) {
  ElementStore& s = p.store;
  auto& in = p.command.input;
  Picked t;
  if (!PickedText(p, 1, t)) return false;
  const bool first = p.command.record.RecordFromStep == 0;
  if (!first) in.StepX[1] = in.StepX[4], in.StepY[1] = in.StepY[4];
  const float x2 = in.StepX[1], y2 = in.StepY[1], x3 = in.StepX[2], y3 = in.StepY[2];
  if (!Finite(x2, y2) || !Finite(x3, y3) || !RoomForElements(p, first ? 2 : 1)) return false;
  const std::vector<int16_t> leader = LeaderOf(s, t.piece, t.text);
  const int16_t anchor = leader.empty() ? t.text : leader.back();
  const int16_t kept = s.CurrentObject;
  store::DrawObject(p, t.piece, kErase);
  s.CurrentObject = t.piece;
  s.InsertAnchors[1] = anchor;
  if (first) {
    s.InsertAnchors[1] = AddTextVertex(p, x2, y2, kLeaderStart);
  } else if (!leader.empty() && s.ElemValue[anchor] == kLeaderArrow) {
    s.ElemValue[anchor] = kLeaderBend;  // the arrow head moves on to the new end
  }
  if (s.InsertAnchors[1] != 0) AddTextVertex(p, x3, y3, kLeaderArrow);
  s.InsertAnchors[1] = 0;
  s.CurrentObject = kept;
  in.StepX[3] = x2, in.StepY[3] = y2;
  in.StepX[4] = x3, in.StepY[4] = y3;
  Redraw(p, t.piece);
  return true;
}

// "DelPcsText" (with the text) and "DelPcsTextArrow" (the leader only), on
// the selected piece.
bool DeleteText(Program& p, bool withText) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  const int16_t t = p.command.input.StepElement[0];
  if (!IsPiece(p, h) || !IsText(s, t) || !Holds(s, h, t)) return false;
  store::DrawObject(p, h, kErase);
  for (int16_t w : LeaderOf(s, h, t)) store::DeleteObjectVertex(p, w);
  if (withText) store::DeleteObjectVertex(p, t);
  store::DrawObject(p, h, kSelected);
  return true;
}

// ---- Labels, quantity and texts as a whole -----------------------------------------------

bool WriteContextRecord(Program& p) {
  if (p.command.MacroLayer < store::kFirstJournaledLayer || Replaying(p)) return true;
  const TranslateState& o = p.translate;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile,
                              {store::JournalLine()
                                   .Int(kContextRecord)
                                   .Int(o.ContextNameOption)
                                   .Int(o.ContextCategoryOption)
                                   .Int(o.ContextAnnotationOption)
                                   .Int(o.ContextQuantityOption)
                                   .Int(o.ContextTextOption)
                                   .text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  return true;
}

// The record copied with the move between the centres; one without a height
// of its own (placed automatically) keeps its place.
bool CopiedRecord(Program& p, float n, float dx, float dy, std::string& out) {
  std::string raw;
  if (!ReadRecord(p, n, raw)) return false;
  LabelParts l = SplitLabel(raw);
  if (l.field[0] > 0) l.field[2] += dx, l.field[3] += dy;
  if (!Finite(l.field[2], l.field[3])) return false;
  out = JoinLabel(l.text, l.field[0], l.field[1], l.field[2], l.field[3]);
  return true;
}

bool CopyContext(Program& p) {
  ElementStore& s = p.store;
  const auto& in = p.command.input;
  const int16_t src = in.StepPickObject[0], dst = in.StepPickObject[1];
  if (!IsPiece(p, src) || !IsPiece(p, dst)) return false;
  const TranslateState& o = p.translate;
  const int16_t s1 = s.ElemNext[src], d1 = s.ElemNext[dst];
  const float dx = (s.ElemX[dst] + s.ElemY[dst] - s.ElemX[src] - s.ElemY[src]) / 2;
  const float dy = (s.ElemX[d1] + s.ElemY[d1] - s.ElemX[s1] - s.ElemY[s1]) / 2;
  if (!Finite(dx, dy)) return false;
  // The plan: the records to write and the texts to add, from the texts the
  // source holds now (a piece copied onto itself meets its copies no more).
  const int16_t se4 = store::ServiceElement(s, src, 4);
  const float labels[3] = {s.ElemX[se4], s.ElemY[se4], s.ElemValue[se4]};
  const int16_t options[3] = {o.ContextNameOption, o.ContextCategoryOption, o.ContextAnnotationOption};
  std::vector<std::string> records;
  int copiedLabel[3] = {-1, -1, -1};
  for (int k = 0; k < 3; ++k) {
    if (options[k] == 0 || labels[k] == 0) continue;
    std::string r;
    if (!CopiedRecord(p, labels[k], dx, dy, r)) return false;
    copiedLabel[k] = static_cast<int>(records.size());
    records.push_back(std::move(r));
  }
  const size_t firstText = records.size();
  if (o.ContextTextOption != 0) {
    for (int16_t e = se4, end = store::ObjectEnd(s, src); e != end;) {
      e = s.ElemNext[e];
      if (!IsText(s, e)) continue;
      std::string r;
      if (!CopiedRecord(p, s.ElemValue[e], dx, dy, r)) return false;
      records.push_back(std::move(r));
    }
  }
  const int32_t texts = static_cast<int32_t>(records.size() - firstText);
  if (!RoomForRecords(p, static_cast<int32_t>(records.size())) || !RoomForElements(p, texts)) return false;
  std::vector<float> numbers(records.size());
  for (size_t k = 0; k < records.size(); ++k)
    if (!WriteNewRecord(p, records[k], numbers[k])) return false;
  if (!WriteContextRecord(p)) return false;

  const int16_t kept = s.CurrentObject;
  s.CurrentObject = dst;
  store::DrawObject(p, dst, kErase);
  if (o.ContextQuantityOption != 0)
    s.ElemValue[store::ServiceElement(s, dst, 3)] = s.ElemValue[store::ServiceElement(s, src, 3)];
  const int16_t de4 = store::ServiceElement(s, dst, 4);
  float* fields[3] = {&s.ElemX[de4], &s.ElemY[de4], &s.ElemValue[de4]};
  for (int k = 0; k < 3; ++k)
    if (copiedLabel[k] >= 0) *fields[k] = numbers[static_cast<size_t>(copiedLabel[k])];
  for (size_t k = firstText; k < records.size(); ++k) {
    const LabelParts l = SplitLabel(records[k]);
    AddTextVertex(p, l.field[2], l.field[3], numbers[k]);
  }
  if (dst == kept) {
    store::DrawObject(p, dst, kSelected);
  } else {
    s.CurrentObject = kept;
    store::DrawObject(p, dst, kOwnColours);
  }
  return true;
}

bool DeleteContext(Program& p) {
  ElementStore& s = p.store;
  const int16_t h = p.command.input.StepPickObject[0];
  if (!IsPiece(p, h)) return false;
  if (!WriteContextRecord(p)) return false;
  const TranslateState& o = p.translate;
  const int16_t kept = s.CurrentObject;
  s.CurrentObject = h;
  store::DrawObject(p, h, kErase);
  if (o.ContextQuantityOption != 0) s.ElemValue[store::ServiceElement(s, h, 3)] = 0;
  const int16_t e4 = store::ServiceElement(s, h, 4);
  if (o.ContextNameOption != 0) s.ElemX[e4] = 0;
  if (o.ContextCategoryOption != 0) s.ElemY[e4] = 0;
  if (o.ContextAnnotationOption != 0) s.ElemValue[e4] = 0;
  if (o.ContextTextOption != 0) {
    std::vector<int16_t> gone;
    for (int16_t e = e4, end = store::ObjectEnd(s, h); e != end;) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == store::ElemPieceTextVertex) gone.push_back(e);
    }
    for (int16_t e : gone) store::DeleteObjectVertex(p, e);
  }
  if (h == kept) {
    store::DrawObject(p, h, kSelected);
  } else {
    s.CurrentObject = kept;
    store::DrawObject(p, h, kOwnColours);
  }
  return true;
}

// ---- Replay --------------------------------------------------------------------------

// -95: the five options the next context command ran with.
bool ReadContextRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  TranslateState& o = p.translate;
  const int16_t name = f.InputInteger(), category = f.InputInteger(), annotation = f.InputInteger();
  const int16_t quantity = f.InputInteger(), text = f.InputInteger();
  o.ContextNameOption = name, o.ContextCategoryOption = category, o.ContextAnnotationOption = annotation;
  o.ContextQuantityOption = quantity, o.ContextTextOption = text;
  return true;
}

size_t NextReplayStep(Program& p) {
  auto& r = p.command.record;
  if (r.CurrentStep >= command::kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: step");
  return static_cast<size_t>(r.CurrentStep++);
}

// The text vertex numbered `number` of piece h; 0 when none.
int16_t TextNumbered(const Program& p, int16_t h, int16_t number) {
  if (!IsPiece(p, h) || number == 0) return 0;
  int16_t object = h;
  const int16_t e = geomutil::FindElementInPattern(p, 0, object, number, store::ElemPieceTextVertex);
  return IsText(p.store, e) && Holds(p.store, h, e) ? e : int16_t{0};
}

bool FoundOrAsk(Program& p, int16_t e) {
  if (e != 0) return true;
  words::ShowMessage(p, kMsgPickNotFound);
  if (p.messages.MessageAnswer != platform::ui::kAnswerYes) return false;
  p.messages.MessageAnswer = -1;  // the command is skipped
  return true;
}

// 13: a text of the current piece, by its number.
bool ReadTextOfPiece(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t number = f.InputInteger();
  const size_t i = NextReplayStep(p);
  auto& in = p.command.input;
  const int16_t h = p.store.CurrentObject;
  in.StepElement[i] = TextNumbered(p, h, number);
  in.StepPickObject[i] = in.StepElement[i] != 0 ? h : int16_t{0};
  return FoundOrAsk(p, in.StepElement[i]);
}

// 15: a text of any piece of the layer: the piece's number, the text's.
bool ReadTextOfLayer(Program& p, grading::ReplayRun& run, vb::TextReader& f) {
  const int16_t object = f.InputInteger(), number = f.InputInteger();
  const size_t i = NextReplayStep(p);
  auto& in = p.command.input;
  const int16_t h = object != 0 ? geomutil::FindObjectByNumber(p, object) : int16_t{0};
  run.LastObject = h;
  in.StepElement[i] = TextNumbered(p, h, number);
  in.StepPickObject[i] = in.StepElement[i] != 0 ? h : int16_t{0};
  return FoundOrAsk(p, in.StepElement[i]);
}

}  // namespace

bool PieceTextVerb(Program& p, TransformState&) {
  const std::string& verb = p.command.record.CommandVerb;
  if (verb == "PcsText") return NewText(p);
  if (verb == "EditPcsNamePara") return EditTextParameters(p);
  if (verb == "MovePcsText") return MoveOrCopyText(p, false);
  if (verb == "CopyPcsText") return MoveOrCopyText(p, true);
  if (verb == "PcsTextArrow") return LeaderSegment(p);
  if (verb == "DelPcsText") return DeleteText(p, true);
  if (verb == "DelPcsTextArrow") return DeleteText(p, false);
  if (verb == "CpyPcsContext") return CopyContext(p);
  if (verb == "DelPcsContext") return DeleteContext(p);
  return false;
}

void RegisterPieceTextRecords(Program& p) {
  grading::RegisterReplayRecord(p, kContextRecord, ReadContextRecord);
  grading::RegisterReplayRecord(p, 13, ReadTextOfPiece);
  grading::RegisterReplayRecord(p, 15, ReadTextOfLayer);
}

}  // namespace tamsu::translate
