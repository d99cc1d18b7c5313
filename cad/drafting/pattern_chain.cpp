// cad/drafting: pattern to piece (pattern_chain.h).
#include "cad/drafting/pattern_chain.h"

#include <cmath>
#include <vector>

#include "cad/drafting/deletes.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/extents.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"

namespace tamsu::drafting {

namespace {

constexpr double kDegree = 0.017453292519943278;
constexpr float kFarthestJoint = 10000;
constexpr int16_t kMaxArcChords = 63;

bool IsRunType(int16_t t) { return t == store::ElemOutlineVertex || t == store::ElemCurveVertex; }
int Rounded(float v) { return static_cast<int>(std::nearbyint(v)); }

// A run or an arc of the pattern: for a run its first and last vertex, for
// an arc its vertex and its angle element.
struct Part {
  int16_t first = 0, second = 0;
};

struct Point {
  float x = 0, y = 0;
};

Point ArcPoint(const store::ElementStore& s, int16_t arc, float angle) {
  const double a = angle * kDegree;
  return {static_cast<float>(s.ElemX[arc] + s.ElemValue[arc] * std::cos(a)),
          static_cast<float>(s.ElemY[arc] + s.ElemValue[arc] * std::sin(a))};
}

// The point end `which` (0 first, 1 second) of part q stands for.
Point EndPoint(const store::ElementStore& s, const Part& q, int which) {
  if (s.ElemType[q.first] == store::ElemArcVertex) {
    const int16_t angles = q.second;
    return ArcPoint(s, q.first, which == 0 ? s.ElemX[angles] : s.ElemY[angles]);
  }
  const int16_t v = which == 0 ? q.first : q.second;
  return {s.ElemX[v], s.ElemY[v]};
}

class Chainer {
 public:
  explicit Chainer(Program& p) : p_(p), s_(p.store), aux_(p.work.Aux) {}

  bool Build(int16_t h) {
    store::ClearWorkBuffers(p_, 1, 2, 1);
    p_.drafting.TextPointBuffer.clear();
    p_.workspace.Selection.SelCount = 0;
    if (!Collect(h)) return Fail(words::kMsgChainTooLong);
    // Circles and marks alone give no outline: a piece without one would
    // be made and the pattern's circles lost.
    if (parts_.empty()) return Fail(words::kMsgPatternNoOutline);
    Part q = parts_.front();
    parts_.erase(parts_.begin());
    const Point start = EndPoint(s_, q, 0);
    if (!Append(start.x, start.y, 1, 1)) return Fail(words::kMsgChainTooLong);
    if (!AppendPart(q, true)) return Fail(words::kMsgChainTooLong);
    while (!parts_.empty()) {
      const Point c{aux_.X[aux_.Count], aux_.Y[aux_.Count]};
      float best = kFarthestJoint;
      size_t k = 0;
      bool found = false;
      for (size_t j = 0; j < parts_.size(); ++j) {
        for (int which = 0; which < 2; ++which) {
          const Point e = EndPoint(s_, parts_[j], which);
          const float d = static_cast<float>(std::hypot(e.x - c.x, e.y - c.y));
          if (d < best) {
            best = d;
            k = j * 2 + static_cast<size_t>(which);
            found = true;
          }
        }
      }
      if (!found) return Fail(words::kMsgChainGap);
      q = parts_[k / 2];
      parts_.erase(parts_.begin() + static_cast<std::ptrdiff_t>(k / 2));
      const bool forwards = k % 2 == 0;
      const Point e = EndPoint(s_, q, forwards ? 0 : 1);
      if ((e.x != c.x || e.y != c.y) && !Append(e.x, e.y, 1, 1)) return Fail(words::kMsgChainTooLong);
      if (!AppendPart(q, forwards)) return Fail(words::kMsgChainTooLong);
    }
    return true;
  }

 private:
  bool Fail(int16_t message) {
    store::ClearWorkBuffers(p_, 1, 2, 1);
    p_.drafting.TextPointBuffer.clear();
    words::ShowMessage(p_, message);
    return false;
  }

  // The runs and arcs in ring order; notches and piece texts into their
  // buffers. False when those pass their buffers.
  bool Collect(int16_t h) {
    const int16_t end = store::ObjectEnd(s_, h);
    drafting::OutlineBuffer& notches = p_.outline;
    std::vector<TextPoint>& texts = p_.drafting.TextPointBuffer;
    for (int16_t e = s_.ElemNext[store::ServiceElement(s_, h, 4)], guard = 0; guard < store::kElemHi;
         e = s_.ElemNext[e], ++guard) {
      const int16_t t = s_.ElemType[e];
      if (IsRunType(t)) {
        int16_t last = e;
        while (last != end && s_.ElemType[s_.ElemNext[last]] == t && Rounded(s_.ElemValue[s_.ElemNext[last]]) != 0)
          last = s_.ElemNext[last];
        parts_.push_back({e, last});
        e = last;
      } else if (t == store::ElemArcVertex && e != end) {
        parts_.push_back({e, s_.ElemNext[e]});
        e = s_.ElemNext[e];
      } else if (t == store::ElemNotchVertex) {
        if (notches.Count >= kOutlineBufferSize) return false;
        ++notches.Count;
        notches.X[notches.Count] = s_.ElemX[e];
        notches.Y[notches.Count] = s_.ElemY[e];
        notches.Pen[notches.Count] = static_cast<int16_t>(Rounded(s_.ElemValue[e]));
      } else if (t == store::ElemPieceTextVertex && s_.ElemValue[e] > 0) {
        if (texts.size() >= static_cast<size_t>(store::kWorkBufferSize)) return false;
        texts.push_back({s_.ElemX[e], s_.ElemY[e], static_cast<int16_t>(Rounded(s_.ElemValue[e]))});
      }
      if (e == end) break;
    }
    return true;
  }

  bool Append(float x, float y, int16_t code, int16_t runEnd) {
    if (aux_.Count >= store::kWorkBufferSize) return false;
    ++aux_.Count;
    aux_.X[aux_.Count] = x;
    aux_.Y[aux_.Count] = y;
    aux_.PointMark[aux_.Count] = code;
    aux_.SectionMark[aux_.Count] = runEnd;
    aux_.FixedMark[aux_.Count] = 0;
    return true;
  }

  // The part from the end it starts at, which is appended already.
  bool AppendPart(const Part& q, bool forwards) {
    const int16_t t = s_.ElemType[q.first];
    if (t == store::ElemArcVertex) {
      const int16_t angles = q.second;
      const float a1 = forwards ? s_.ElemX[angles] : s_.ElemY[angles];
      const float a2 = forwards ? s_.ElemY[angles] : s_.ElemX[angles];
      const int16_t sections = std::max<int16_t>(1, p_.settings.CurveSectionCount);
      int16_t n = 1;
      float unused = 0;
      ArcStepCount(p_, p_.drafting.ArcStepMode, p_.drafting.ArcStepValue, s_.ElemValue[q.first], a1, a2, n, unused);
      n = static_cast<int16_t>(std::min<int>(((std::max<int>(n, 1) - 1) / sections + 1) * sections, kMaxArcChords));
      const float step = (a2 - a1) / static_cast<float>(n);
      for (int i = 1; i < n; ++i) {
        const Point c = ArcPoint(s_, q.first, a1 + static_cast<float>(i) * step);
        if (!Append(c.x, c.y, i % sections == 0 ? 1 : 0, 0)) return false;
      }
      const Point c = ArcPoint(s_, q.first, a2);
      return Append(c.x, c.y, 1, 1);
    }
    // The vertices of the run between its ends, in walking order.
    std::vector<int16_t> inner;
    for (int16_t e = q.first; e != q.second; e = s_.ElemNext[e])
      if (e != q.first) inner.push_back(e);
    if (!forwards) inner.assign(inner.rbegin(), inner.rend());
    const int16_t far = forwards ? q.second : q.first;
    const bool curve = t == store::ElemCurveVertex;
    for (int16_t v : inner) {
      const int16_t code = curve && s_.ElemValue[v] == 1 ? 0 : 1;
      if (!Append(s_.ElemX[v], s_.ElemY[v], code, curve ? 0 : 1)) return false;
    }
    if (q.first == q.second) return true;  // a run of one vertex: its one end is there already
    return Append(s_.ElemX[far], s_.ElemY[far], 1, 1);
  }

  Program& p_;
  store::ElementStore& s_;
  store::AuxPointBuffer& aux_;
  std::vector<Part> parts_;
};

void EmptyBuffers(Program& p) {
  store::ClearWorkBuffers(p, 1, 2, 1);
  p.drafting.TextPointBuffer.clear();
}

}  // namespace

bool BuildPatternChain(Program& p, int16_t h) { return Chainer(p).Build(h); }

bool ConvertPatternToPiece(Program& p, int16_t h) {
  store::ElementStore& s = p.store;
  if (h == 0 || s.ElemType[h] != store::KindPattern) return false;
  const int16_t s4 = store::ServiceElement(s, h, 4), last = store::ObjectEnd(s, h);
  const bool twoElements = last != s4 && last != s.ElemNext[s4];
  // A lone circle or mark is no outline either: deleted for a piece never
  // made, it would be lost (converting every pattern comes here without
  // chaining first). An empty pattern is only cleared away.
  if (last != s4 && !twoElements) {
    words::ShowMessage(p, words::kMsgPatternNoOutline);
    return false;
  }
  int16_t piece = 0;
  store::DrawObject(p, h, 0);
  if (twoElements) {
    if (!BuildPatternChain(p, h)) {
      store::DrawObject(p, h, -1);
      return false;
    }
    store::AuxPointBuffer& a = p.work.Aux;
    if (a.Count > 0 && (a.X[1] != a.X[a.Count] || a.Y[1] != a.Y[a.Count])) {
      if (a.Count >= store::kWorkBufferSize) {
        EmptyBuffers(p);
        store::DrawObject(p, h, -1);
        words::ShowMessage(p, words::kMsgChainTooLong);
        return false;
      }
      ++a.Count;
      a.X[a.Count] = a.X[1];
      a.Y[a.Count] = a.Y[1];
    }
    if (a.Count > 0) {
      a.PointMark[a.Count] = 1;
      a.SectionMark[a.Count] = 1;
    }
    store::BeginObject(p, store::KindPiece);
    piece = s.CurrentObject;
    if (piece == 0) {
      // The store had no room for the piece and has said so: the pattern
      // stays, as deleting it for no piece would lose it.
      EmptyBuffers(p);
      store::DrawObject(p, h, -1);
      return false;
    }
    s.ElemValue[piece] = static_cast<float>(p.settings.CurveSectionCount * 10 + p.work.CurveModeFlag);
    const int16_t lineType = p.shell.layout.LineType;
    p.shell.layout.LineType = 0;
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    // Generated points take no vertex number: numbering is off while
    // they are added and on again for the points of the pattern.
    const int16_t numbering = s.NumberingLayer, replaying = p.command.ReplayState[1];
    for (int i = 1; i <= a.Count; ++i) {
      const bool numbered = a.PointMark[i] != 0;
      s.NumberingLayer = numbered ? numbering : int16_t{0};
      p.command.ReplayState[1] = numbered ? replaying : int16_t{0};
      const float value = i == 1 ? 0.0f : a.SectionMark[i] != 0 ? 2.0f : 1.0f;
      MakeVertex(p, store::ElemOutlineVertex, a.X[i], a.Y[i], value, 0);
    }
    s.NumberingLayer = numbering;
    p.command.ReplayState[1] = replaying;
    p.command.record.FamilyColour = p.shell.layout.TextColour;
    const drafting::OutlineBuffer& o = p.outline;
    for (int i = 1; i <= o.Count; ++i) MakeVertex(p, store::ElemNotchVertex, o.X[i], o.Y[i], o.Pen[i], 0);
    p.command.record.FamilyColour = p.shell.layout.HatchColour;
    for (const TextPoint& t : p.drafting.TextPointBuffer)
      MakeVertex(p, store::ElemPieceTextVertex, t.X, t.Y, t.Code, 0);
    p.shell.layout.LineType = lineType;
    geomutil::UpdateObjectBounds(p, piece);
    pieces::SetDefaultGrainLine(p, piece);
    store::DrawObject(p, piece, -1);
  }
  EmptyBuffers(p);
  ForgetDeletedElement(p, h);
  store::DeleteObject(p, h);
  s.CurrentObject = piece != 0 && s.ElemType[piece] == store::KindPiece ? piece : int16_t{0};
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  return true;
}

}  // namespace tamsu::drafting
