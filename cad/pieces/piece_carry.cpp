// cad/pieces: CarryPieceMarks (piece_split.h), the last step of a split.
#include <cmath>
#include <string>
#include <vector>

#include "cad/geomutil/text_store.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/piece_split.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "cad/words/words.h"

namespace tamsu::pieces {

namespace {

using store::ElementStore;

struct Carried {
  int16_t element = 0;  // the source vertex it comes from
  float x = 0, y = 0;   // in the source piece's position
  float value = 0;
  int16_t number = 0;
};

bool Zero(float v) { return std::fabs(v) < 0.001f; }

// The pen-code class: the value rounded (halves to even), its last digit
// with the value's sign.
int PenClass(float v) { return static_cast<int>(std::nearbyint(v)) % 10; }

class Carrier {
 public:
  Carrier(Program& p, int16_t mode, int16_t source, float dx, float dy)
      : p_(p), s_(p.store), clip_(p.redraw.PolylineBufferB), mode_(mode), source_(source), dx_(dx), dy_(dy) {}

  bool Run() {
    if (p_.files.GraphFileVersion == 4 && mode_ == 1) {
      CopyNotchesAsRead();
      return true;
    }
    if (!BuildClip()) return false;
    const bool collected = Collect();
    if (collected) {
      if (!list_.empty()) Tidy();
      if (KeepNotch() == 2) RewritePenCodes();
      Emit();
    }
    clip_.Count = 0;
    return collected;
  }

 private:
  int16_t KeepNotch() const { return p_.pieces.KeepNotchUnits; }
  int16_t Kind() const { return p_.pieces.KeepNotchTens; }

  void Numbering(bool on) {
    if (on) {
      s_.NumberingLayer = p_.command.MacroLayer;
      p_.command.ReplayState[1] = p_.command.ReplayState[0];
    } else {
      s_.NumberingLayer = 0;
      p_.command.ReplayState[1] = 0;
    }
  }

  void Style(int16_t e) {
    p_.command.record.FamilyColour = s_.ElemAttr[e] / 10;
    p_.shell.layout.LineType = static_cast<int16_t>(s_.ElemAttr[e] % 10);
  }

  // Drawings of version 4 kept their notches whole in both parts.
  void CopyNotchesAsRead() {
    const int16_t last = store::SectionEnd(s_, source_, 3);
    if (last == 0) return;
    Numbering(false);
    for (int16_t e = s_.ElemNext[RunStart()];; e = s_.ElemNext[e]) {
      Style(e);
      float v = s_.ElemValue[e];
      store::AddObjectVertexCarryingNumber(p_, s_.ElemType[e], s_.ElemX[e], s_.ElemY[e], v, s_.ElemNumber[e]);
      if (e == last) break;
    }
    Numbering(true);
  }

  // The element the mark runs follow: the source's last seam vertex, else
  // its last outline vertex.
  int16_t RunStart() const {
    const int16_t seam = store::SectionEnd(s_, source_, 2);
    return seam != 0 ? seam : store::SectionEnd(s_, source_, 1);
  }

  // ---- The boundary ------------------------------------------------------------------

  // The new piece's seam chain, else its outline, in the source's position,
  // into SplitClipPolygon.
  bool BuildClip() {
    const int16_t h = s_.CurrentObject;
    clip_.Count = 0;
    const int16_t outlineEnd = store::SectionEnd(s_, h, 1);
    const int16_t seamEnd = store::SectionEnd(s_, h, 2);
    int16_t from = store::ServiceElement(s_, h, 4), to = outlineEnd;
    if (seamEnd != 0) from = outlineEnd, to = seamEnd;
    if (from == to) return true;
    for (int16_t e = s_.ElemNext[from];; e = s_.ElemNext[e]) {
      if (clip_.Count >= kSplitClipCapacity) {
        clip_.Count = 0;
        return false;
      }
      const int16_t k = ++clip_.Count;
      clip_.X[k] = s_.ElemX[e] - dx_, clip_.Y[k] = s_.ElemY[e] - dy_, clip_.Pen[k] = 1;
      if (e == to) break;
    }
    return true;
  }

  // On the boundary or inside by the ray towards +x.
  bool Inside(float px, float py) const {
    const int16_t n = clip_.Count;
    bool odd = false;
    for (int16_t j = 2; j <= n; ++j) {
      const float Ax = clip_.X[j - 1], Ay = clip_.Y[j - 1], Bx = clip_.X[j], By = clip_.Y[j];
      const float ax = Ax - px, ay = Ay - py, bx = Bx - px, by = By - py;
      if (std::fabs(std::fabs(ax) + std::fabs(bx) - std::fabs(Ax - Bx)) < 0.0001f &&
          std::fabs(std::fabs(ay) + std::fabs(by) - std::fabs(Ay - By)) < 0.0001f) {
        float fx = 0, fy = 0;
        if (Zero(Ax - Bx)) {
          fx = Ax, fy = Zero(Ay - By) ? Ay : py;
        } else if (Zero(Ay - By)) {
          fx = px, fy = Ay;
        } else {
          const float m = (Ay - By) / (Ax - Bx);
          fx = (m * Ax + px / m - Ay + py) / (m + 1 / m);
          fy = (fx - Ax) * m + Ay;
        }
        if (std::fabs(px - fx) <= 0.0001f && std::fabs(py - fy) <= 0.0001f) return true;
      }
      if ((ay == 0 && by == 0) || (ax == 0 && bx == 0) || ay * by > 0) continue;
      if (ay == 0) {
        const float before = j == 2 ? clip_.Y[n - 1] : clip_.Y[j - 2];
        if ((before - Ay) * (By - Ay) < 0) continue;
      }
      if (ax > 0 && bx > 0) {
        odd = !odd;
      } else if ((ax <= 0 || bx <= 0) && (ax >= 0 || bx >= 0) && by != ay) {
        const float t = ay / (by - ay) * (bx - ax);
        if (std::trunc((ax - t) * 100000.0f) == 0) return true;
        if (ax > t) odd = !odd;
      }
    }
    return odd;
  }

  bool Inside(int16_t e) const { return Inside(s_.ElemX[e], s_.ElemY[e]); }

  // ---- Collecting ---------------------------------------------------------------------

  bool Append(const Carried& c) {
    if (static_cast<int>(list_.size()) >= kCarriedMarkCapacity) {
      full_ = true;
      return false;
    }
    list_.push_back(c);
    return true;
  }
  bool Append(int16_t e) { return Append({e, s_.ElemX[e], s_.ElemY[e], s_.ElemValue[e], s_.ElemNumber[e]}); }

  bool Collect() {
    list_.clear();
    const int16_t start = RunStart();
    const int16_t notchEnd = store::SectionEnd(s_, source_, 3);
    const int16_t symbolEnd = store::SectionEnd(s_, source_, 4);
    if (notchEnd != 0) WalkRun(start, notchEnd);
    if (symbolEnd != 0) WalkRun(notchEnd != 0 ? notchEnd : start, symbolEnd);
    return !full_;
  }

  void WalkRun(int16_t before, int16_t last) {
    for (int16_t e = before; e != last && !full_;) {
      e = s_.ElemNext[e];
      if (s_.ElemType[e] == store::ElemPieceTextVertex) {
        if (s_.ElemValue[e] > 0 && Inside(e)) Append(e);
        continue;
      }
      const int16_t f = s_.ElemNext[e];
      if (e == last || PenClass(s_.ElemValue[e]) != 0 || s_.ElemType[f] != s_.ElemType[e] ||
          PenClass(s_.ElemValue[f]) == 0)
        continue;
      e = Figure(e, last);
    }
  }

  // One figure from its start e; returns its last vertex.
  int16_t Figure(int16_t e, int16_t last) {
    const size_t before = list_.size();
    bool inCur = Inside(e);
    int16_t cur = e;
    while (cur != last && !full_) {
      const int16_t f = s_.ElemNext[cur];
      if (PenClass(s_.ElemValue[f]) == 0 || s_.ElemType[f] != s_.ElemType[cur]) break;
      const int16_t prev = cur;
      const bool inPrev = inCur;
      cur = f;
      inCur = Inside(cur);
      Boundary(prev, cur, inPrev, inCur);
    }
    if (inCur) Append(cur);
    if (list_.size() == before + 1) list_.pop_back();
    return cur;
  }

  // The crossings of the segment prev -> cur with the new piece's boundary,
  // in the source's position; false when there are fewer than two.
  bool Cross(int16_t prev, int16_t cur) {
    CrossOutlineNearEnds(p_, s_.CurrentObject, 0, s_.ElemX[prev] + dx_, s_.ElemY[prev] + dy_, s_.ElemX[cur] + dx_,
                         s_.ElemY[cur] + dy_);
    if (p_.crossings.Count < 2) return false;
    for (int k = 1; k <= 2; ++k) c_[k][0] = p_.crossings.X[k] - dx_, c_[k][1] = p_.crossings.Y[k] - dy_;
    return true;
  }

  float Distance(int k, int16_t e) const { return std::hypot(c_[k][0] - s_.ElemX[e], c_[k][1] - s_.ElemY[e]); }

  void Boundary(int16_t prev, int16_t cur, bool inPrev, bool inCur) {
    if (inPrev) Append(prev);
    if (inPrev != inCur) {
      if (!Cross(prev, cur)) return;
      const int16_t outside = inCur ? prev : cur;
      const int k = Distance(1, outside) < Distance(2, outside) ? 1 : 2;
      Carried c{prev, c_[k][0], c_[k][1], 0, s_.ElemNumber[prev]};
      if (Kind() > 2) {
        if (!inCur) c = {cur, c_[k][0], c_[k][1], s_.ElemValue[cur], s_.ElemNumber[cur]};
      } else if (!inCur) {
        c.value = s_.ElemValue[cur];
      }
      Append(c);
      return;
    }
    if (inPrev) return;
    if (!Cross(prev, cur)) return;
    const auto off = [&](int k, int axis) {
      const float a = axis == 0 ? s_.ElemX[prev] : s_.ElemY[prev], b = axis == 0 ? s_.ElemX[cur] : s_.ElemY[cur];
      return std::fabs(a - c_[k][axis]) + std::fabs(b - c_[k][axis]) - std::fabs(a - b) > 0.001f;
    };
    for (int k = 1; k <= 2; ++k)
      if (off(k, 0) || off(k, 1)) return;
    int nearer = 1, farther = 2;
    if (Distance(1, prev) > Distance(2, prev)) nearer = 2, farther = 1;
    Append({prev, c_[nearer][0], c_[nearer][1], 0, s_.ElemNumber[prev]});
    Append({cur, c_[farther][0], c_[farther][1], s_.ElemValue[cur], s_.ElemNumber[cur]});
  }

  // ---- Tidying and pen codes -------------------------------------------------------------

  // Empty figures go; with the kind above 3 a figure that holds a numbered
  // corner or point (5, 6) ends as a numbered corner.
  void Tidy() {
    bool seen = false;
    int16_t lastNumber = 0;
    for (size_t i = 0; i + 1 < list_.size(); ++i) {
      if (list_[i].value == 0 && list_[i + 1].value == 0) list_.erase(list_.begin() + static_cast<std::ptrdiff_t>(i));
      if (i + 1 >= list_.size()) break;
      if (Kind() > 3) MarkFigureEnd(list_[i], list_[i + 1].value == 0, seen, lastNumber);
    }
    if (!list_.empty() && list_.back().value == 0) list_.pop_back();
    if (Kind() > 3 && !list_.empty()) {
      Carried& c = list_.back();
      if (c.value > 0 && c.value < 7 && seen) {
        c.value = 6;
        if (c.number == 0) c.number = lastNumber;
      }
    }
  }

  static void MarkFigureEnd(Carried& c, bool nextStarts, bool& seen, int16_t& lastNumber) {
    if (c.value == 5 || c.value == 6) seen = true;
    if (c.number != 0) lastNumber = c.number;
    if (nextStarts && c.value > 0 && c.value < 7 && seen) {
      c.value = 6;
      seen = false;
      if (c.number == 0) c.number = lastNumber;
    }
  }

  void RewritePenCodes() {
    Carried* last = nullptr;
    for (Carried& c : list_) {
      if (s_.ElemType[c.element] == store::ElemPieceTextVertex) continue;
      if (last == nullptr || c.value == 0) {
        if (last != nullptr && Kind() == 0) last->value = 6;
        c.value = 0;
      }
      last = &c;
    }
    if (last != nullptr) {
      const float v = last->value;
      if (Kind() == 0 || (v != 1 && v != 3 && v != 4 && v < 7)) last->value = 6;
    }
    Numbering(false);
  }

  // ---- Emitting ------------------------------------------------------------------------------

  void Emit() {
    const bool keep = KeepNotch() == 2;
    for (const Carried& c : list_) {
      Style(c.element);
      if (s_.ElemType[c.element] == store::ElemPieceTextVertex) {
        if (c.value > 0) EmitText(c);
        continue;
      }
      if (keep) Numbering(c.value == 0 || c.value == 6 ? (Kind() <= 3 || c.number == 0) : false);
      if (list_.size() < 2) continue;
      float v = c.value;
      store::AddObjectVertexCarryingNumber(p_, s_.ElemType[c.element], c.x + dx_, c.y + dy_, v,
                                           keep ? c.number : int16_t{0});
    }
    Numbering(true);
  }

  // A carried piece text gets a record of its own, placed with the piece:
  // the source keeps its text where it was.
  void EmitText(const Carried& c) {
    Numbering(true);
    float record = 0;
    try {
      std::string text = geomutil::ReadTextRecord(p_, c.value);
      float size = 0, angle = 0, x = 0, y = 0;
      int32_t colour = 0;
      store::DrawElementText(p_, 1, text, size, angle, x, y, colour);
      const std::string sep(words::kWordSeparator);
      record = geomutil::WriteNewTextRecord(p_, text + sep + vb::CStr(size) + sep + vb::CStr(angle) + sep +
                                                    vb::CStr(x + dx_) + sep + vb::CStr(y + dy_));
    } catch (const vb::Error& e) {
      words::ShowMessage(p_, words::kMsgPreparedError, e.description);
      return;
    }
    store::AddObjectVertex(p_, store::ElemPieceTextVertex, c.x + dx_, c.y + dy_, record, 0);
  }

  Program& p_;
  ElementStore& s_;
  drafting::OutlineBuffer& clip_;  // SplitClipPolygon
  const int16_t mode_;
  const int16_t source_;
  const float dx_, dy_;
  std::vector<Carried> list_;  // CarriedMarkList
  bool full_ = false;
  float c_[3][2] = {};
};

}  // namespace

bool CarryPieceMarks(Program& p, int16_t mode, int16_t source, float dx, float dy) {
  return Carrier(p, mode, source, dx, dy).Run();
}

}  // namespace tamsu::pieces
