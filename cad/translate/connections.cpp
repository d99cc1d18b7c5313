// cad/translate: the mirror connection of a half piece with its mirror image
// about the fold line through two of its control points, and the trim of
// its seam line at that fold.
#include <cmath>
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/reference_point.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_cut.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/store/traces.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "geometry/tools.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;

int16_t PenCode(float value) { return static_cast<int16_t>(std::lround(value) % 10); }

bool OnFold(float x, float y, float mx, float my) {
  return geomutil::FixThousandths(x - mx) == 0 && geomutil::FixThousandths(y - my) == 0;
}

// Deletes the elements strictly between a and b of the CurrentObject; false
// (nothing deleted) when b does not follow a within the object.
bool DeleteBetween(Program& p, int16_t a, int16_t b) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject, end = store::ObjectEnd(s, h);
  int16_t e = a;
  for (int n = 0; e != b; ++n) {
    if (e == end || n > 65535) return false;
    e = s.ElemNext[e];
  }
  while (s.ElemNext[a] != b) {
    store::DeleteObjectVertex(p, s.ElemNext[a]);
    s.CurrentObject = h;
  }
  return true;
}

bool TrimSeam(Program& p_, int16_t h_, int16_t& e1, int16_t& e2) {
  ElementStore& s_ = p_.store;  // the seam of h_ is cut; h_ is current
  drafting::CrossingList& c = p_.crossings;
  const float x1 = s_.ElemX[e1], y1 = s_.ElemY[e1], x2 = s_.ElemX[e2], y2 = s_.ElemY[e2];
  float p1x = 0, p1y = 0, p2x = 0, p2y = 0;
  const auto nearer = [&](float x, float y, float& px, float& py) {
    const float d1 = geomutil::VectorLength(c.X[1] - x, c.Y[1] - y);
    const float d2 = geomutil::VectorLength(c.X[2] - x, c.Y[2] - y);
    const int k = d1 < d2 ? 1 : 2;
    px = c.X[k], py = c.Y[k];
  };
  const auto crossing = [&](int16_t from, float ax, float ay, float bx, float by, float& px, float& py) {
    pieces::CrossOutlineNearEnds(p_, h_, store::ElemSeamVertex, ax, ay, bx, by);
    if (c.Count > 1) {
      nearer(ax, ay, px, py);
      return true;
    }
    int16_t v = 0;
    geomutil::ElementReferencePoint(p_, 1, h_, from, v);
    if (v == 0) return false;
    px = s_.ElemX[v], py = s_.ElemY[v];
    return true;
  };
  const int16_t sf = s_.ElemNext[store::SectionEnd(s_, h_, 1)];
  int16_t sl = store::SectionEnd(s_, h_, 2);
  if (!crossing(e1, x1, y1, x2, y2, p1x, p1y) || !crossing(e2, x2, y2, x1, y1, p2x, p2y)) {
    store::DeletePieceSection(p_, h_, store::kDeleteSeams);
    s_.CurrentObject = h_;
    c.Count = 0;
    return false;
  }
  const auto onSegment = [](float qx, float qy, float vx, float vy, float px, float py) {
    return std::fabs(std::fabs(qx - px) + std::fabs(vx - px) - std::fabs(qx - vx)) < 0.004f &&
           std::fabs(std::fabs(qy - py) + std::fabs(vy - py) - std::fabs(qy - vy)) < 0.004f;
  };
  const auto at = [&](int16_t e, float px, float py) {
    return std::fabs(s_.ElemX[e] - px) < 0.002f && std::fabs(s_.ElemY[e] - py) < 0.002f;
  };
  int16_t s1 = 0, s2 = 0;
  bool firstIsP1 = false;
  for (int16_t q = sf; q != sl && (s1 == 0 || s2 == 0); q = s_.ElemNext[q]) {
    const int16_t v = s_.ElemNext[q];
    if (s1 == 0 && onSegment(s_.ElemX[q], s_.ElemY[q], s_.ElemX[v], s_.ElemY[v], p1x, p1y)) {
      s1 = at(v, p1x, p1y) ? v : q;
      if (s2 == 0) firstIsP1 = true;
    }
    if (s2 == 0 && onSegment(s_.ElemX[q], s_.ElemY[q], s_.ElemX[v], s_.ElemY[v], p2x, p2y))
      s2 = at(v, p2x, p2y) ? v : q;
  }
  // A crossing on no segment of the seam: no fold side to cut away.
  if (s1 == 0 || s2 == 0) {
    store::DeletePieceSection(p_, h_, store::kDeleteSeams);
    s_.CurrentObject = h_;
    c.Count = 0;
    return false;
  }
  const auto set = [&](int16_t e, float x, float y) { s_.ElemX[e] = x, s_.ElemY[e] = y; };
  if (firstIsP1) {
    if (s1 != s2) {
      if (!at(s1, p1x, p1y)) s1 = s_.ElemNext[s1];
      set(s1, p1x, p1y);
      set(s2, p2x, p2y);
      DeleteBetween(p_, s1, s2);
    }
  } else {
    // The fold side wraps over the seam's closing point.
    if (sf != s2) {
      DeleteBetween(p_, sf, s2);
      if (s_.ElemNext[s1] != sl) {
        store::DeleteObjectVertex(p_, s2);
        s_.CurrentObject = h_;
        s2 = sf;
      }
    }
    sl = store::SectionEnd(s_, h_, 2);
    if (s_.ElemNext[s1] != sl) {
      set(sl, p2x, p2y);
      set(sf, p2x, p2y);
      if (!at(s1, p1x, p1y)) s1 = s_.ElemNext[s1];
      set(s1, p1x, p1y);
      DeleteBetween(p_, s1, sl);
      s2 = store::SectionEnd(s_, h_, 2);
    } else if (s2 == sf) {
      set(s1, p1x, p1y);
      set(sl, p2x, p2y);
      set(sf, p2x, p2y);
      s2 = sl;
    } else {
      set(s2, p2x, p2y);
      set(sl, p1x, p1y);
      set(sf, p1x, p1y);
      s1 = sf;
    }
  }
  e1 = s1, e2 = s2;
  c.Count = 2;
  return true;
}


// Cuts the seam line at the fold line e1-e2, which become the two seam
// vertices on the fold. False when the seam could not be cut: it is removed.
}  // namespace

bool TrimSeamAtFold(Program& p, int16_t h, int16_t& e1, int16_t& e2) {
  const int16_t current = p.store.CurrentObject;
  p.store.CurrentObject = h;
  const bool cut = TrimSeam(p, h, e1, e2);
  p.store.CurrentObject = current;
  return cut;
}

namespace {

// One run of the mirror connection.
class MirrorConnection {
 public:
  MirrorConnection(Program& p, TransformState& t) : p_(p), s_(p.store), t_(t), verb_(p.command.record.CommandVerb) {}

  bool Run();

 private:
  bool Check();
  void Numbering(bool on) {
    s_.NumberingLayer = on ? numberingLayer_ : int16_t{0};
    p_.command.ReplayState[1] = on ? p_.command.ReplayState[0] : int16_t{0};
  }
  void Style(int16_t e) {
    p_.command.record.FamilyColour = s_.ElemAttr[e] / 10;
    p_.shell.layout.LineType = static_cast<int16_t>(s_.ElemAttr[e] % 10);
  }
  void MirrorRange(int16_t first, int16_t last, int16_t e1, int16_t e2);
  void AddMirroredVertex(int16_t& v);
  bool JoinSymbolLine(int16_t& v, float w);

  Program& p_;
  ElementStore& s_;
  TransformState& t_;
  const std::string& verb_;
  int16_t h_ = 0, p1_ = 0, p2_ = 0;
  int16_t numberingLayer_ = 0;
  int16_t runEnd_ = 0;  // the run whose vertices are being mirrored ends here
  bool failed_ = false;
};

// The inputs, before anything is changed: a piece, two different control
// points of its outline that give a fold line, room for its mirror half.
bool MirrorConnection::Check() {
  h_ = s_.CurrentObject;
  if (h_ <= 0 || (s_.ElemType[h_] != store::KindPiece && s_.ElemType[h_] != store::KindDigitizedPiece)) return false;
  const store::TempPointList& tp = p_.drawing.TempPoints;
  p1_ = StepElement(p_, 1), p2_ = StepElement(p_, 2);
  if (p1_ < 1 || p2_ < 1 || p1_ > tp.Count || p2_ > tp.Count || p1_ == p2_) return false;
  p_.tools->SwapPt(tp.Count, p1_, p2_);
  if (p1_ < 1 || p2_ < 1 || p1_ > tp.Count || p2_ > tp.Count || p1_ == p2_) return false;
  // Both must be outline vertices of the piece.
  const int16_t e1 = tp.VertexElement[p1_], e2 = tp.VertexElement[p2_];
  const int16_t last = store::SectionEnd(s_, h_, 1);
  bool found1 = false, found2 = false;
  int32_t elements = 0;
  for (int16_t e = store::ServiceElement(s_, h_, 4), end = store::ObjectEnd(s_, h_); e != end && elements < 65536;) {
    e = s_.ElemNext[e];
    ++elements;
    if (e == e1) found1 = true;
    if (e == e2) found2 = true;
    if (e == last) break;
  }
  if (!found1 || !found2) return false;
  if (s_.ElemX[e1] == s_.ElemX[e2] && s_.ElemY[e1] == s_.ElemY[e2]) return false;  // no fold line
  // Room for a mirror image of every vertex and the fold line.
  int32_t count = 0, texts = 0, line = 0, longest = 0;
  for (int16_t e = h_, end = store::ObjectEnd(s_, h_); e != end && count < 65536;) {
    e = s_.ElemNext[e];
    ++count;
    if (s_.ElemType[e] == store::ElemPieceTextVertex && s_.ElemValue[e] > 0) ++texts;
    if (s_.ElemType[e] == store::ElemSymbolVertex) line = PenCode(s_.ElemValue[e]) == 0 ? 1 : line + 1;
    else line = 0;
    if (line > longest) longest = line;
  }
  if (s_.FreeElementCount - count - 2 < store::kFreeCountFloor) {
    words::ShowMessage(p_, store::kMsgStoreFull);
    return false;
  }
  if (verb_ == "MirrConn2" && longest > store::kWorkBufferSize) {
    words::ShowMessage(p_, kMsgBufferFull);
    return false;
  }
  if (p_.geomutil.Texts.TextStoreCount + static_cast<float>(texts) > static_cast<float>(geomutil::kMaxTextRecord)) {
    words::ShowMessage(p_, kMsgTextStoreFull);
    return false;
  }
  return true;
}

// The mirror image of the chain first..last without e1 and e2: walking back
// from e1, so the mirrored chain follows e1 and ends at e2.
void MirrorConnection::MirrorRange(int16_t first, int16_t last, int16_t e1, int16_t e2) {
  s_.InsertAnchors[1] = e1;
  int16_t v = 0;
  if (e1 == first) {
    v = s_.ElemPrev[last];  // the last vertex stands where the first does
  } else {
    for (v = s_.ElemPrev[e1]; v != first && !failed_; v = s_.ElemPrev[v]) {
      int16_t at = v;
      AddMirroredVertex(at);
    }
    v = last;
  }
  for (; v != e2 && !failed_; v = s_.ElemPrev[v]) {
    int16_t at = v;
    AddMirroredVertex(at);
  }
}

void MirrorConnection::AddMirroredVertex(int16_t& v) {
  Numbering(s_.ElemNumber[v] != 0);
  Style(v);
  float x = s_.ElemX[v], y = s_.ElemY[v], mx = x, my = y;
  p_.tools->Mirror(3, x, y, mx, my);
  float w = s_.ElemValue[v];
  const int16_t type = s_.ElemType[v];
  bool joined = false;
  if (type == store::ElemSymbolVertex) {
    if (w == 2) w = 3;
    else if (w == 3) w = 2;
    if (verb_ == "MirrConn2" && OnFold(x, y, mx, my)) joined = JoinSymbolLine(v, w);
  }
  if (type == store::ElemPieceTextVertex && w > 0) {
    std::string raw;
    try {
      raw = geomutil::ReadTextRecord(p_, w);
    } catch (const vb::Error& e) {
      words::ShowMessage(p_, words::kMsgPreparedError, e.description);
    }
    bool ok = true;
    TransformState mirror = t_;
    mirror.TextTransformMode = kTextMirrored;
    const std::optional<std::string> out = TransformedRecord(p_, mirror, raw, ok);
    try {
      w = geomutil::WriteNewTextRecord(p_, out ? *out : raw);
    } catch (const vb::Error& e) {
      words::ShowMessage(p_, words::kMsgPreparedError, e.description);
      w = 0;  // the copy stands as a leader point without a text
    }
  }
  if (joined) return;
  if (store::AddObjectVertex(p_, type, mx, my, w, 0) == 0) failed_ = true;
}

// "MirrConn2": a symbol line with an end on the fold line and its mirror
// image become one line. True when v is not to be copied.
bool MirrorConnection::JoinSymbolLine(int16_t& v, float w) {
  if (w == 0) {
    struct Entry {
      float x, y;
      int16_t pen, number;
    };
    std::vector<Entry> line{{s_.ElemX[v], s_.ElemY[v], 6, s_.ElemNumber[v]}};
    for (int16_t e = s_.ElemNext[v]; s_.ElemType[e] == store::ElemSymbolVertex && PenCode(s_.ElemValue[e]) != 0 &&
                                     line.size() < static_cast<size_t>(store::kWorkBufferSize);
         e = s_.ElemNext[e])
      line.push_back({s_.ElemX[e], s_.ElemY[e], static_cast<int16_t>(std::lround(s_.ElemValue[e])), s_.ElemNumber[e]});
    line.back().pen = 0;
    float lx = line.back().x, ly = line.back().y, mx = lx, my = ly;
    p_.tools->Mirror(3, lx, ly, mx, my);
    if (!OnFold(lx, ly, mx, my)) {
      // Reversed in place: it now ends on the fold line.
      int16_t e = v;
      for (size_t i = line.size(); i-- > 0; e = s_.ElemNext[e]) {
        s_.ElemX[e] = line[i].x, s_.ElemY[e] = line[i].y;
        s_.ElemValue[e] = line[i].pen, s_.ElemNumber[e] = line[i].number;
      }
      v = s_.ElemPrev[v];
      return true;
    }
  }
  const int16_t next = s_.ElemNext[v];
  const bool continues = s_.ElemType[next] == store::ElemSymbolVertex && PenCode(s_.ElemValue[next]) != 0 &&
                         v != store::ObjectEnd(s_, h_);
  if (continues) return false;
  // v ends a line on the fold line: the mirror images of its other vertices,
  // appended at the object's end, are moved behind it in reverse.
  s_.InsertAnchors[1] = v;
  Numbering(false);
  int16_t u = store::ObjectEnd(s_, h_);
  while (u != v && s_.ElemType[u] == store::ElemSymbolVertex) {
    const bool start = PenCode(s_.ElemValue[u]) == 0;
    float value = start ? 6.0f : s_.ElemValue[u];
    const int16_t number = s_.ElemNumber[u] < 0 ? int16_t{0} : s_.ElemNumber[u];
    if (store::AddObjectVertexCarryingNumber(p_, store::ElemSymbolVertex, s_.ElemX[u], s_.ElemY[u], value, number) == 0) {
      failed_ = true;
      break;
    }
    const int16_t before = s_.ElemPrev[u];
    store::DeleteObjectVertex(p_, u);
    s_.CurrentObject = h_;
    if (start) break;
    u = before;
  }
  if (v != runEnd_) v = s_.InsertAnchors[1];
  s_.InsertAnchors[1] = 0;
  Numbering(true);
  return true;
}

bool MirrorConnection::Run() {
  if (!Check()) return false;
  ElementStore& s = s_;
  numberingLayer_ = s.NumberingLayer != 0 ? s.NumberingLayer : p_.command.JournalLayer;
  const int16_t entryNumbering = s.NumberingLayer, entryReplay = p_.command.ReplayState[1];
  if (verb_ == "BeginCopy") p_.translate.VariantFlag = 1;
  store::DrawObject(p_, h_, 0);
  const bool keepSeam = verb_ != "MirrConn" && p_.pieces.KeepSeamOn != 0;
  if (!keepSeam) store::DeletePieceSection(p_, h_, store::kDeleteSeams);
  s.CurrentObject = h_;
  const int16_t savedStyle = p_.shell.layout.LineType;
  const store::TempPointList& tp = p_.drawing.TempPoints;
  int16_t e1 = tp.VertexElement[p1_], e2 = tp.VertexElement[p2_];
  const float f1x = tp.X[p1_], f1y = tp.Y[p1_], f2x = tp.X[p2_], f2y = tp.Y[p2_];
  {
    float ax = s.ElemX[e1], ay = s.ElemY[e1], bx = s.ElemX[e2], by = s.ElemY[e2];
    p_.tools->Angles(ax, ay, bx, by, t_.AxisAngle);
    p_.tools->Mirror(1, ax, ay, bx, by);
  }
  // The half's fold side goes; the rest of its outline is mirrored behind e1.
  DeleteBetween(p_, e1, e2);
  const int16_t first = s.ElemNext[store::ServiceElement(s, h_, 4)];
  runEnd_ = 0;
  MirrorRange(first, store::SectionEnd(s, h_, 1), e1, e2);
  if (keepSeam && !failed_ && store::SectionEnd(s, h_, 2) != 0) {
    int16_t s1 = e1, s2 = e2;
    if (TrimSeamAtFold(p_, h_, s1, s2)) {
      const int16_t sf = s.ElemNext[store::SectionEnd(s, h_, 1)];
      MirrorRange(sf, store::SectionEnd(s, h_, 2), s1, s2);
    }
  }
  s.InsertAnchors[1] = 0;
  if (p_.pieces.KeepNotchUnits != 0 && !failed_) {
    const int16_t s1 = store::ServiceElement(s, h_, 1), s3 = store::ServiceElement(s, h_, 3);
    if (p_.files.GraphFileVersion == 4 && Replaying(p_) && s.ElemNumber[s3] < s.ElemNumber[s1] + 20000)
      s.ElemNumber[s3] = static_cast<int16_t>(std::min(32767, s.ElemNumber[s1] + 20000));
    int16_t v = store::SectionEnd(s, h_, 1);
    if (store::SectionEnd(s, h_, 2) != 0) v = store::SectionEnd(s, h_, 2);
    for (int k = 3; k <= 4 && !failed_; ++k) {
      const int16_t r = store::SectionEnd(s, h_, k);
      runEnd_ = r;
      if (r != 0) {
        while (v != r && !failed_) {
          v = s.ElemNext[v];
          AddMirroredVertex(v);
        }
      }
      if (store::SectionEnd(s, h_, k) != 0) v = store::SectionEnd(s, h_, k);
    }
  }
  const auto restore = [&] {
    p_.shell.layout.LineType = savedStyle;
    p_.command.record.FamilyColour = p_.shell.layout.PatternColour;
    s.InsertAnchors[1] = 0;
    s.NumberingLayer = entryNumbering;
    p_.command.ReplayState[1] = entryReplay;
  };
  if (verb_ == "BeginDigi" || verb_ == "BeginCopy") {
    // The digitizer finishes the piece.
    restore();
    return false;
  }
  s.NumberingLayer = entryNumbering;
  p_.command.ReplayState[1] = entryReplay;
  p_.command.record.FamilyColour = p_.shell.layout.HatchColour;
  p_.shell.layout.LineType = savedStyle;
  float pen = 0;
  store::AddObjectVertex(p_, store::ElemSymbolVertex, f1x, f1y, pen, 0);
  pen = 1;
  store::AddObjectVertex(p_, store::ElemSymbolVertex, f2x, f2y, pen, 0);
  restore();
  store::DrawTempPoints(p_, 0);
  geomutil::UpdateObjectBounds(p_, h_);
  if (p_.command.record.CommandPrefix == "Dgt") {
    store::LoadCurveToTempPoints(p_, h_);
    store::DrawObject(p_, h_, 5);
    store::DrawTempPoints(p_, 1);
  } else {
    store::DrawObject(p_, h_, -1);
    s.CurrentObject = 0;
  }
  if (p_.traces.GradeTraceMode > 1) store::TraceObjectVertices(p_, h_);
  if (p_.command.MacroLayer >= store::kFirstJournaledLayer) pieces::WriteKeepOptionRecords(p_);
  return true;
}

}  // namespace

bool MirrorConnectionVerb(Program& p, TransformState& t) { return MirrorConnection(p, t).Run(); }

}  // namespace tamsu::translate
