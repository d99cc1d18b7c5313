// cad/translate: the connection of two pieces: piece A placed with its edge
// on piece B's edge and merged into B, which survives; A is deleted.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/replay.h"
#include "cad/pieces/piece_cut.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/journal_length.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;

bool IsPiece(const Program& p, int16_t h) {
  if (h == 0) return false;
  const int16_t kind = p.store.ElemType[h];
  return kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

// The control points of piece h as the TempPointList holds them once the
// piece is selected: its numbered outline vertices in outline order.
std::vector<int16_t> ControlPoints(const Program& p, int16_t h) {
  const ElementStore& s = p.store;
  std::vector<int16_t> out;
  const int16_t last = store::SectionEnd(s, h, 1);
  if (last == 0) return out;
  for (int16_t e = store::ServiceElement(s, h, 4); e != last && out.size() < 65536;) {
    e = s.ElemNext[e];
    if (s.ElemNumber[e] != 0) out.push_back(e);
  }
  return out;
}

int32_t ElementCount(const ElementStore& s, int16_t h) {
  int32_t n = 1;
  for (int16_t e = h, end = store::ObjectEnd(s, h); e != end && n <= 65536; e = s.ElemNext[e]) ++n;
  return n;
}

// Entry k of a control point list, with the wrap rule: the pair 1 and k
// beyond half the count spans the closing point.
void Wrap(int16_t n, int16_t& k1, int16_t& k2) {
  if (n / 2.0 < k2 && k1 == 1) k1 = n;
  if (n / 2.0 < k1 && k2 == 1) k2 = n;
}

class TwoPieceConnection {
 public:
  TwoPieceConnection(Program& p, TransformState& t) : p_(p), s_(p.store), t_(t), verb_(p.command.record.CommandVerb) {}
  bool Run();
  bool CopyPart();

 private:
  bool Prepare();
  void Merge();
  int16_t CopyOutlineRun(int16_t f, int16_t l, int16_t c1, int16_t c2);
  void AddPlacedVertex(int16_t v);
  void CloseConnectionGap(int16_t stopped);
  void Numbering(bool on) {
    s_.NumberingLayer = on ? numbering_ : int16_t{0};
    p_.command.ReplayState[1] = on ? p_.command.ReplayState[0] : int16_t{0};
  }
  bool Version4() const { return p_.files.GraphFileVersion == 4 && Replaying(p_); }

  Program& p_;
  ElementStore& s_;
  TransformState& t_;
  const std::string& verb_;
  int16_t a_ = 0, b_ = 0, a1_ = 0, a2_ = 0, b1_ = 0, b2_ = 0;
  float ax1_ = 0, ay1_ = 0, ax2_ = 0, ay2_ = 0, bx1_ = 0, by1_ = 0, bx2_ = 0, by2_ = 0;
  int16_t ea1_ = 0, ea2_ = 0, eb1_ = 0, eb2_ = 0;
  int16_t first_ = 0;  // the first vertex of the run being copied
  std::vector<std::pair<float, float>> edge_;  // B's former edge
  int16_t numbering_ = 0;
  bool closingRefused_ = false;  // the journal did not take the closing record
};

// Both pieces and point pairs, checked before anything changes.
bool TwoPieceConnection::Prepare() {
  const auto& in = p_.command.input;
  a_ = in.StepPickObject[0], a1_ = in.StepElement[1], a2_ = in.StepElement[2];
  b_ = in.StepPickObject[3], b1_ = in.StepElement[4], b2_ = in.StepElement[5];
  if (a_ == 0 || a1_ == 0 || a2_ == 0 || b_ == 0 || b1_ == 0 || b2_ == 0) return false;
  if (!IsPiece(p_, a_) || !IsPiece(p_, b_)) return false;
  if (a_ == b_) {
    words::ShowMessage(p_, kMsgSamePieceTwice);
    return false;
  }
  const std::vector<int16_t> la = ControlPoints(p_, a_), lb = ControlPoints(p_, b_);
  const auto n = [](const std::vector<int16_t>& l) { return static_cast<int16_t>(std::min<size_t>(l.size(), 32767)); };
  Wrap(n(la), a1_, a2_);
  Wrap(n(lb), b1_, b2_);
  const auto valid = [](int16_t k, const std::vector<int16_t>& l) { return k >= 1 && static_cast<size_t>(k) <= l.size(); };
  if (!valid(a1_, la) || !valid(a2_, la) || !valid(b1_, lb) || !valid(b2_, lb) || a1_ == a2_ || b1_ == b2_) return false;
  ea1_ = la[static_cast<size_t>(a1_ - 1)], ea2_ = la[static_cast<size_t>(a2_ - 1)];
  eb1_ = lb[static_cast<size_t>(b1_ - 1)], eb2_ = lb[static_cast<size_t>(b2_ - 1)];
  ax1_ = s_.ElemX[ea1_], ay1_ = s_.ElemY[ea1_], ax2_ = s_.ElemX[ea2_], ay2_ = s_.ElemY[ea2_];
  bx1_ = s_.ElemX[eb1_], by1_ = s_.ElemY[eb1_], bx2_ = s_.ElemX[eb2_], by2_ = s_.ElemY[eb2_];
  if ((ax1_ == ax2_ && ay1_ == ay2_) || (bx1_ == bx2_ && by1_ == by2_)) return false;  // an edge of no length
  if (a1_ > a2_) p_.tools->SwapI(ea1_, ea2_);
  if (b1_ > b2_) p_.tools->SwapI(eb1_, eb2_);
  if (verb_ == "CopyPart" || verb_ == "CopyMirrPart") {
    // A's stretch is collected into the AuxPointBuffer.
    int32_t n = 0;
    for (int16_t e = s_.ElemNext[ea1_]; e != ea2_ && n <= store::kWorkBufferSize; e = s_.ElemNext[e]) ++n;
    if (n > store::kWorkBufferSize) {
      words::ShowMessage(p_, kMsgBufferFull);
      return false;
    }
    if (s_.FreeElementCount - n < store::kFreeCountFloor) {
      words::ShowMessage(p_, store::kMsgStoreFull);
      return false;
    }
    return true;
  }
  if (verb_ == "ConnTwo2" || verb_ == "ConnTwo3") {
    for (int16_t e = eb1_;; e = s_.ElemNext[e]) {
      if (edge_.size() >= static_cast<size_t>(store::kWorkBufferSize)) {
        words::ShowMessage(p_, kMsgBufferFull);
        return false;
      }
      edge_.emplace_back(s_.ElemX[e], s_.ElemY[e]);
      if (e == eb2_) break;
    }
  }
  // Room for A's vertices placed in B, the closing vertex and the joint line.
  const int32_t needed = ElementCount(s_, a_) + 1 + std::max<int32_t>(2, static_cast<int32_t>(edge_.size()));
  if (s_.FreeElementCount - needed < store::kFreeCountFloor) {
    words::ShowMessage(p_, store::kMsgStoreFull);
    return false;
  }
  return true;
}

void TwoPieceConnection::AddPlacedVertex(int16_t v) {
  Numbering(s_.ElemNumber[v] != 0);
  float w = v == first_ ? 2.0f : s_.ElemValue[v];
  p_.command.record.FamilyColour = s_.ElemAttr[v] / 10;
  p_.shell.layout.LineType = static_cast<int16_t>(s_.ElemAttr[v] % 10);
  float x = s_.ElemX[v], y = s_.ElemY[v], nx = x, ny = y;
  p_.tools->Depend(4, x, y, nx, ny);
  const int16_t type = s_.ElemType[v];
  store::AddObjectVertex(p_, type, nx, ny, w, 0);
  if (type == store::ElemPieceTextVertex && s_.ElemValue[v] > 0) {
    // The copy shares the record: it is turned and placed with the piece.
    const float r = s_.ElemValue[v];
    try {
      const std::string raw = geomutil::ReadTextRecord(p_, r);
      bool ok = true;
      TransformState placed = t_;
      placed.TextTransformMode = kTextPlaced;
      if (const std::optional<std::string> out = TransformedRecord(p_, placed, raw, ok); out && ok)
        geomutil::WriteTextRecord(p_, r, *out);
    } catch (const vb::Error& e) {
      words::ShowMessage(p_, words::kMsgPreparedError, e.description);
    }
  }
}

// Copies A's run f..l outside its edge c1-c2 after the insertion anchor, in
// the direction that keeps the merged chain one; returns where it stopped.
int16_t TwoPieceConnection::CopyOutlineRun(int16_t f, int16_t l, int16_t c1, int16_t c2) {
  first_ = f;
  const bool backward = (a1_ > a2_) != (b1_ < b2_);
  int16_t v = 0;
  if (backward) {
    if (c1 == f) {
      v = s_.ElemPrev[l];
    } else {
      for (v = s_.ElemPrev[c1]; v != f; v = s_.ElemPrev[v]) AddPlacedVertex(v);
      v = l;
    }
    for (; v != c2; v = s_.ElemPrev[v]) AddPlacedVertex(v);
  } else {
    if (l == c2) {
      v = s_.ElemNext[f];
    } else {
      for (v = s_.ElemNext[c2]; v != l; v = s_.ElemNext[v]) AddPlacedVertex(v);
      v = f;
    }
    for (; v != c1; v = s_.ElemNext[v]) AddPlacedVertex(v);
  }
  return v;
}

// The outline vertex that closes the gap of two edges of different length;
// the journal keeps whether it was added, so every size adds it alike.
void TwoPieceConnection::CloseConnectionGap(int16_t stopped) {
  Numbering(true);
  float nx = 0, ny = 0, dx = 0, dy = 0;
  if (Version4()) {
    float x = s_.ElemX[stopped], y = s_.ElemY[stopped];
    p_.tools->Depend(4, x, y, nx, ny);
    dx = geomutil::FixThousandths(s_.ElemX[eb2_] - nx), dy = geomutil::FixThousandths(s_.ElemY[eb2_] - ny);
  } else {
    float x = ax2_, y = ay2_;
    p_.tools->Depend(4, x, y, nx, ny);
    dx = geomutil::FixThousandths(nx - bx2_), dy = geomutil::FixThousandths(ny - by2_);
  }
  TranslateState& ts = p_.translate;
  bool add = dx != 0 || dy != 0;
  if (!Replaying(p_)) {
    if (p_.command.MacroLayer >= store::kFirstJournaledLayer) {
      try {
        store::AppendJournalLines(p_, store::kLayerJournalFile,
                                  {store::JournalLine().Int(kClosingRecord).Int(add ? 1 : 0).Int(0).Int(0).text()});
      } catch (const vb::Error& e) {
        words::ShowMessage(p_, words::kMsgPreparedError, e.description);
        closingRefused_ = true;
      }
    }
  } else if (ts.ReplayedClosingCode == kClosingRecord) {
    add = ts.ReplayedClosingFlag != 0;
    if (add && nx == bx2_ && ny == by2_) nx += 0.001f;
  }
  ts.ReplayedClosingCode = 0, ts.ReplayedClosingFlag = 0;
  if (add) {
    float pen = 2;
    p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
    store::AddObjectVertex(p_, store::ElemOutlineVertex, nx, ny, pen, 0);
  }
}

void TwoPieceConnection::Merge() {
  if (Version4()) s_.ElemNumber[store::ServiceElement(s_, b_, 1)] = p_.grading.RecordedCounterSecond;
  const int16_t savedStyle = p_.shell.layout.LineType;
  s_.CurrentObject = b_;
  s_.InsertAnchors[1] = eb1_;
  int16_t f = s_.ElemNext[store::ServiceElement(s_, a_, 4)], l = store::SectionEnd(s_, a_, 1);
  if (!Version4() && b1_ > b2_) CloseConnectionGap(0);
  const int16_t stopped = CopyOutlineRun(f, l, ea1_, ea2_);
  if (Version4() || b1_ < b2_) CloseConnectionGap(stopped);
  if (p_.pieces.KeepSeamOn != 0) {
    p_.crossings.Count = 0;
    int16_t sb1 = eb1_, sb2 = eb2_;
    if (store::SectionEnd(s_, b_, 2) != 0) TrimSeamAtFold(p_, b_, sb1, sb2);
    bool merged = false;
    if (p_.crossings.Count > 1) {
      s_.InsertAnchors[1] = sb1;
      p_.crossings.Count = 0;
      int16_t sa1 = ea1_, sa2 = ea2_;
      if (store::SectionEnd(s_, a_, 2) != 0 && TrimSeamAtFold(p_, a_, sa1, sa2)) {
        // The edge's seam vertices in their order along A's seam.
        for (int16_t e = sa2; e != store::SectionEnd(s_, a_, 2); e = s_.ElemNext[e])
          if (e == sa1) {
            std::swap(sa1, sa2);
            break;
          }
        f = s_.ElemNext[store::SectionEnd(s_, a_, 1)], l = store::SectionEnd(s_, a_, 2);
        s_.CurrentObject = b_;
        CopyOutlineRun(f, l, sa1, sa2);
        merged = true;
      }
    }
    if (!merged) {
      store::DeletePieceSection(p_, a_, store::kDeleteSeams);
      store::DrawObject(p_, a_, 0);
      store::DeletePieceSection(p_, b_, store::kDeleteSeams);
    }
    s_.CurrentObject = b_;
  }
  s_.InsertAnchors[1] = 0;
  if (p_.pieces.KeepNotchUnits != 0) {
    const int16_t a1 = store::ServiceElement(s_, a_, 1), a3 = store::ServiceElement(s_, a_, 3);
    if (Version4() && s_.ElemNumber[a3] < s_.ElemNumber[a1] + 20000)
      s_.ElemNumber[a3] = static_cast<int16_t>(std::min(32767, s_.ElemNumber[a1] + 20000));
    int16_t v = store::SectionEnd(s_, a_, 1);
    if (store::SectionEnd(s_, a_, 2) != 0) v = store::SectionEnd(s_, a_, 2);
    for (int k = 3; k <= 4; ++k) {
      const int16_t r = store::SectionEnd(s_, a_, k);
      if (r != 0)
        while (v != r) {
          v = s_.ElemNext[v];
          AddPlacedVertex(v);
        }
      if (r != 0) v = r;
    }
  }
  Numbering(true);
  p_.command.record.FamilyColour = p_.shell.layout.HatchColour;
  p_.shell.layout.LineType = savedStyle;
  float pen = 0;
  if ((verb_ == "ConnTwo2" || verb_ == "ConnTwo3") && edge_.size() > 2) {
    for (const auto& [x, y] : edge_) {
      store::AddObjectVertex(p_, store::ElemSymbolVertex, x, y, pen, 0);
      pen = 1;
    }
  } else {
    store::AddObjectVertex(p_, store::ElemSymbolVertex, bx1_, by1_, pen, 0);
    pen = 1;
    store::AddObjectVertex(p_, store::ElemSymbolVertex, bx2_, by2_, pen, 0);
  }
  store::DeleteObject(p_, a_);
  store::DrawTempPoints(p_, 0);
  geomutil::UpdateObjectBounds(p_, b_);
  store::DrawObject(p_, b_, -1);
  if (p_.traces.GradeTraceMode > 1) store::TraceObjectVertices(p_, b_);
  p_.shell.layout.LineType = savedStyle;
  p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
  s_.InsertAnchors[1] = 0;
  s_.CurrentObject = 0;
}

bool TwoPieceConnection::Run() {
  if (!Prepare()) return false;
  const int16_t entryNumbering = s_.NumberingLayer, entryReplay = p_.command.ReplayState[1];
  numbering_ = entryNumbering != 0 ? entryNumbering : p_.command.JournalLayer;
  const bool journaled = p_.command.MacroLayer >= store::kFirstJournaledLayer && !Replaying(p_);
  const std::uintmax_t journalBefore = journaled ? store::LayerJournalLength(p_) : 0;
  // The seam lines go only once the connection is sure to be made.
  if (verb_ == "ConnTwo" || p_.pieces.KeepSeamOn == 0) {
    store::DeletePieceSection(p_, a_, store::kDeleteSeams);
    store::DeletePieceSection(p_, b_, store::kDeleteSeams);
  }
  store::DrawObject(p_, a_, 0);
  store::DrawObject(p_, b_, 0);
  store::DrawTempPoints(p_, 0);
  {
    float x1 = ax1_, y1 = ay1_, x2 = ax2_, y2 = ay2_;
    p_.tools->Depend(0, x1, y1, x2, y2);
    x1 = bx1_, y1 = by1_, x2 = bx2_, y2 = by2_;
    p_.tools->Depend(1, x1, y1, x2, y2);
    float turn = 0, u = 0, v = 0, w = 0;
    p_.tools->Depend(-1, turn, u, v, w);
    t_.TurnAngle = turn;
  }
  s_.CurrentObject = b_;
  while (s_.ElemNext[eb1_] != eb2_) {
    store::DeleteObjectVertex(p_, s_.ElemNext[eb1_]);
    s_.CurrentObject = b_;
  }
  if (verb_ == "ConnTwo3") {
    if (s_.ElemValue[eb1_] == 1) s_.ElemValue[eb1_] = 2;
    if (s_.ElemValue[eb2_] == 1) s_.ElemValue[eb2_] = 2;
  }
  Merge();
  s_.NumberingLayer = entryNumbering;
  p_.command.ReplayState[1] = entryReplay;
  if (closingRefused_) p_.command.MacroLayer = 0;
  if (p_.command.MacroLayer >= store::kFirstJournaledLayer) pieces::WriteKeepOptionRecords(p_);
  // A record the journal refused takes the connection's other records off
  // with it: the connection, already made, is kept un-journaled, and the
  // replay meets no record without its command.
  if (journaled && p_.command.MacroLayer < store::kFirstJournaledLayer) store::CutLayerJournal(p_, journalBefore);
  return true;
}

// "CopyPart", "CopyMirrPart": B's stretch between its two points replaced
// by A's, scaled and turned onto it (and reflected in the line through B's
// points).
bool TwoPieceConnection::CopyPart() {
  if (!Prepare()) return false;
  store::DrawObject(p_, a_, 0);
  store::DrawObject(p_, b_, 0);
  store::DrawTempPoints(p_, 0);
  {
    float x1 = ax1_, y1 = ay1_, x2 = ax2_, y2 = ay2_;
    p_.tools->Depend(0, x1, y1, x2, y2);
    x1 = bx1_, y1 = by1_, x2 = bx2_, y2 = by2_;
    p_.tools->Depend(1, x1, y1, x2, y2);
  }
  store::AuxPointBuffer& aux = p_.work.Aux;
  aux.Count = 0;
  for (int16_t e = s_.ElemNext[ea1_]; e != ea2_; e = s_.ElemNext[e]) {
    ++aux.Count;
    aux.X[aux.Count] = s_.ElemX[e], aux.Y[aux.Count] = s_.ElemY[e];
    aux.PointMark[aux.Count] = s_.ElemNumber[e];
    aux.SectionMark[aux.Count] = static_cast<int16_t>(std::clamp(std::nearbyint(s_.ElemValue[e]), -32768.0f, 32767.0f));
  }
  s_.CurrentObject = b_;
  while (s_.ElemNext[eb1_] != eb2_) {
    store::DeleteObjectVertex(p_, s_.ElemNext[eb1_]);
    s_.CurrentObject = b_;
  }
  if (Version4()) s_.ElemNumber[store::ServiceElement(s_, b_, 1)] = p_.grading.RecordedCounterSecond;
  const bool reversed = (a1_ < a2_) != (b1_ < b2_);
  const int16_t savedStyle = p_.shell.layout.LineType;
  const int16_t entryNumbering = s_.NumberingLayer, entryReplay = p_.command.ReplayState[1];
  numbering_ = entryNumbering != 0 ? entryNumbering : p_.command.JournalLayer;
  s_.InsertAnchors[1] = eb1_;
  const bool mirrored = verb_ == "CopyMirrPart";
  if (mirrored) {
    float x1 = s_.ElemX[eb1_], y1 = s_.ElemY[eb1_], x2 = s_.ElemX[eb2_], y2 = s_.ElemY[eb2_];
    p_.tools->Mirror(1, x1, y1, x2, y2);
  }
  for (int16_t k = 0; k < aux.Count; ++k) {
    const int16_t i = reversed ? static_cast<int16_t>(aux.Count - k) : static_cast<int16_t>(k + 1);
    float x = aux.X[i], y = aux.Y[i], nx = x, ny = y;
    p_.tools->Depend(2, x, y, nx, ny);
    Numbering(aux.PointMark[i] != 0);
    if (mirrored) {
      x = nx, y = ny;
      p_.tools->Mirror(3, x, y, nx, ny);
    }
    float code = aux.SectionMark[i];
    store::AddObjectVertex(p_, store::ElemOutlineVertex, nx, ny, code, 0);
  }
  s_.NumberingLayer = entryNumbering;
  p_.command.ReplayState[1] = entryReplay;
  store::RedrawBuffers(p_);
  store::DrawTempPoints(p_, 0);
  store::DrawObject(p_, a_, -1);
  geomutil::UpdateObjectBounds(p_, b_);
  store::DrawObject(p_, b_, -1);
  p_.shell.layout.LineType = savedStyle;
  p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
  s_.InsertAnchors[1] = 0;
  s_.CurrentObject = 0;
  return true;
}

// -7: whether the connection added its closing vertex, for the replay.
bool ReadClosingRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  const int16_t flag = f.InputInteger();
  f.InputInteger();
  f.InputInteger();
  p.translate.ReplayedClosingCode = kClosingRecord;
  p.translate.ReplayedClosingFlag = flag;
  return true;
}

}  // namespace

bool TwoPieceConnectionVerb(Program& p, TransformState& t) { return TwoPieceConnection(p, t).Run(); }
bool CopyPartVerb(Program& p, TransformState& t) { return TwoPieceConnection(p, t).CopyPart(); }

void RegisterConnectionRecords(Program& p) { grading::RegisterReplayRecord(p, kClosingRecord, ReadClosingRecord); }

}  // namespace tamsu::translate
