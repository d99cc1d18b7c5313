// cad/store: the lists of a stored digitized piece (digi_lists.h).
#include "cad/store/digi_lists.h"

#include <cmath>

#include "cad/program.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw_access.h"
#include "cad/words/messages.h"

namespace tamsu::store {

namespace ra = redraw_access;

namespace {

constexpr int kRingLength = 65536;  // no walk goes round the ring more than once
constexpr int16_t kMsgListsFull = 268;

// A value to its nearest whole number (half to even); 0 when it is none.
int32_t Whole(float v) {
  const double r = std::nearbyint(static_cast<double>(v));
  return std::isfinite(r) && std::fabs(r) < 2147483647.0 ? static_cast<int32_t>(r) : 0;
}

class Collector {
 public:
  explicit Collector(Program& p) : p_(p), d_(p.digitizer), marks_(d_.DigiMarkList) {}

  void GradePoints(int16_t piece) {
    const ElementStore& s = p_.store;
    const LayerTable& lt = p_.layers;
    const int16_t l = lt.CurrentLayer;
    int16_t e = lt.LayerPointFirst[l];
    if (e == 0) return;
    for (int n = 0; n < kRingLength; ++n, e = s.ElemNext[e]) {
      if (s.ElemType[e] == ElemPoint) {
        const int32_t v = Whole(s.ElemValue[e]);
        if (v % 512 == piece) {
          if (d_.DigiGradePointList.size() < digitizer::kDigiGradePointListSize)
            d_.DigiGradePointList.push_back({s.ElemX[e], s.ElemY[e], static_cast<int16_t>(v / 512)});
          else
            full_ = true;
        }
      }
      if (e == lt.LayerPointLast[l]) break;
    }
  }

  void Elements(int16_t h) {
    const ElementStore& s = p_.store;
    const int16_t end = ObjectEnd(s, h);
    if (end == 0) return;
    const int16_t outlineEnd = SectionEnd(s, h, 1);
    const int16_t before = outlineEnd != 0 ? outlineEnd : ServiceElement(s, h, 4);
    if (before == end) return;  // nothing after the outline
    int16_t e = s.ElemNext[before];
    int16_t previous = 0;
    for (int n = 0; n < kRingLength; ++n, e = s.ElemNext[e]) {
      const int16_t type = s.ElemType[e];
      if (type == ElemNotchVertex) {
        previous = Mark(e, previous);
      } else {
        previous = 0;
        if (type == ElemSeamVertex && s.ElemNumber[e] != 0) {
          AuxPointBuffer& a = p_.work.Aux;
          if (a.Count < kWorkBufferSize) {
            ++a.Count;
            a.X[a.Count] = s.ElemX[e];
            a.Y[a.Count] = s.ElemY[e];
            a.SectionMark[a.Count] = static_cast<int16_t>(Whole(s.ElemValue[e]));
          } else {
            full_ = true;
          }
        } else if (type == ElemSymbolVertex && s.ElemNumber[e] != 0) {
          ChainBuffer& c = p_.work.Chain;
          if (c.Count < kWorkBufferSize) {
            ++c.Count;
            c.X[c.Count] = s.ElemX[e];
            c.Y[c.Count] = s.ElemY[e];
            const float v = s.ElemValue[e];
            c.SectionEnd[c.Count] = v == 5 ? int16_t{1} : v == 6 ? int16_t{2} : int16_t{0};
          } else {
            full_ = true;
          }
        } else if (type == ElemPieceTextVertex && s.ElemValue[e] > 0) {
          if (Append(s.ElemX[e], s.ElemY[e], 9)) marks_.back().textRecord = Whole(s.ElemValue[e]);
        }
      }
      if (e == end) break;
    }
    CloseStroke();
  }

  void DrawMarkers() {
    for (const auto& m : marks_)
      if (m.kind == 5 || m.kind == 6 || m.kind == 7) DrawPointMarker(p_, kMarkCross, m.x, m.y, ra::Pen(p_, 3));
  }

  bool Full() const { return full_; }

 private:
  // Appends an entry; a full list takes no more marks at all, so that the
  // later codes, which change the last entry, cannot change the wrong one.
  bool Append(float x, float y, int16_t kind) {
    if (full_ || marks_.size() >= digitizer::kDigiMarkListSize) {
      full_ = true;
      return false;
    }
    digitizer::DigiMark m;
    m.x = x;
    m.y = y;
    m.kind = kind;
    marks_.push_back(m);
    return true;
  }

  // A mark vertex: its stroke code changes the list; returns the code.
  int16_t Mark(int16_t e, int16_t previous) {
    const ElementStore& s = p_.store;
    const int32_t v = Whole(s.ElemValue[e]);
    const int16_t c = static_cast<int16_t>(v % 10);
    if (full_) return c;
    const float x = s.ElemX[e], y = s.ElemY[e];
    switch (c) {
      case 0:
        CloseStroke();
        Append(x, y, 0);
        startX_ = x;
        startY_ = y;
        break;
      case 1:
      case 5:
      case 6:
        if (previous == 0 && !marks_.empty()) marks_.back().kind = 5;
        Append(x, y, c);
        break;
      case 2:
      case 7: Append(x, y, c); break;
      case 3:
        if (!marks_.empty()) marks_.back().kind = 2;
        break;
      case 4:
        if (!marks_.empty()) {
          marks_.back().x = x;
          marks_.back().y = y;
          marks_.back().kind = 4;
        }
        Append(startX_, startY_, 4);
        break;
      case 8:
      case 9:
        if (!marks_.empty()) marks_.back().kind = 3;
        break;
      default: break;
    }
    if (!marks_.empty() && !full_) {
      const int32_t l = v / 10;
      marks_.back().anchor = static_cast<int16_t>(l / 1280);
      marks_.back().label = static_cast<int16_t>(l % 1280);
    }
    return c;
  }

  // The end of a stroke: a curve's last point becomes its end, a short
  // stroke of plain points a notch.
  void CloseStroke() {
    const size_t n = marks_.size();
    if (n == 0) return;
    auto kind = [&](size_t k) { return marks_[n - k].kind; };  // k = 1 the last
    if (kind(1) == 5 || kind(1) == 6) {
      marks_.back().kind = 7;
      for (size_t i = n - 1; i >= 1; --i) {
        int16_t& k = marks_[i - 1].kind;
        if (k == 1) k = 0;
        else if (k != 5 && k != 6) break;
      }
    } else if (n > 1 && kind(2) == 5 && kind(1) == 1) {
      const digitizer::DigiMark b = marks_.back();
      marks_.pop_back();
      digitizer::DigiMark& a = marks_.back();
      a.kind = 2;
      p_.tools->Angles(a.x, a.y, b.x, b.y, a.notchAngle);
      a.notchLength = std::hypot(b.x - a.x, b.y - a.y);
      a.notchWidth = 0;
    } else if (n > 2 && kind(3) == 5 && kind(2) == 1 && kind(1) == 1) {
      const digitizer::DigiMark c = marks_[n - 1], b = marks_[n - 2];
      marks_.resize(n - 2);
      digitizer::DigiMark& a = marks_.back();
      const float mx = (a.x + c.x) / 2, my = (a.y + c.y) / 2;
      a.kind = 2;
      a.notchWidth = std::hypot(c.x - a.x, c.y - a.y);
      p_.tools->Angles(mx, my, b.x, b.y, a.notchAngle);
      a.notchLength = std::hypot(b.x - mx, b.y - my);
    }
  }

  Program& p_;
  digitizer::DigitizerState& d_;
  std::vector<digitizer::DigiMark>& marks_;
  float startX_ = 0, startY_ = 0;
  bool full_ = false;
};

}  // namespace

void CollectDigiPieceOutline(Program& p, int16_t header) {
  p.digitizer.DigiMarkList.clear();
  p.digitizer.DigiGradePointList.clear();
  p.work.Aux.Count = 0;
  p.work.Chain.Count = 0;
  if (header == 0) return;
  Collector c(p);
  c.GradePoints(p.store.ElemNumber[header]);
  c.Elements(header);
  c.DrawMarkers();
  if (c.Full()) words::ShowMessage(p, kMsgListsFull);
}

}  // namespace tamsu::store
