// cad/darts: the working frame of the expansion and pleat commands
// (expand.cpp, pleats.cpp): the command's inputs, the outline ring, and the
// log of every change made to the piece, which a refusal found half way
// plays back.
#pragma once

#include <cmath>
#include <cstdint>
#include <map>
#include <string_view>
#include <vector>

#include "cad/darts/expand.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/piece_geometry.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "geometry/tools.h"

namespace tamsu::darts::spread {

using store::ElementStore;

inline constexpr float kDegreesToRadians = 0.017453292519943278f;
inline constexpr float kOutlinePen = 2;  // third value of a cut edge or apex vertex
inline constexpr float kCurvePen = 1;    // third value of a gathered or surplus point
inline constexpr int kRingLength = 65536;

struct Pt {
  float x = 0, y = 0;
};
inline float Dist(Pt a, Pt b) { return geomutil::VectorLength(a.x - b.x, a.y - b.y); }
inline bool Finite(Pt a) { return std::isfinite(a.x) && std::isfinite(a.y); }
inline bool Coincide(Pt a, Pt b) {
  return geomutil::FixThousandths(a.x - b.x) == 0 && geomutil::FixThousandths(a.y - b.y) == 0;
}

// Every change a command makes to the piece, so that a refusal found half
// way plays it back and leaves the piece as it was (ids aside, which
// nothing keeps between commands).
class PieceLog {
 public:
  PieceLog(Program& p, int16_t h) : p_(p), s_(p.store), h_(h) {
    for (int k = 1; k <= 4; ++k) counters_[k] = s_.ElemNumber[store::ServiceElement(s_, h, k)];
  }

  int16_t Add(int16_t type, Pt a, float value) {
    const int16_t v = store::AddObjectVertex(p_, type, a.x, a.y, value, 0);
    if (v != 0) entries_.push_back({Kind::Added, v});
    return v;
  }
  void Move(int16_t v, Pt a) {
    Remember(v);
    s_.ElemX[v] = a.x, s_.ElemY[v] = a.y;
  }
  void Renumber(int16_t v, int16_t number) {
    Remember(v);
    s_.ElemNumber[v] = number;
  }
  void Delete(int16_t v) {
    Entry e = Saved(v);
    e.kind = Kind::Deleted;
    e.before = s_.ElemPrev[v];
    entries_.push_back(e);
    store::DeleteObjectVertex(p_, v);
  }

  void PlayBack() {
    std::map<int16_t, int16_t> now;  // ids a re-added vertex took
    const auto id = [&](int16_t v) {
      const auto it = now.find(v);
      return it == now.end() ? v : it->second;
    };
    const int16_t numbering = p_.store.NumberingLayer, replay = p_.command.ReplayState[1];
    p_.store.NumberingLayer = 0, p_.command.ReplayState[1] = 0;
    for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
      const Entry& e = *it;
      const int16_t v = id(e.v);
      switch (e.kind) {
        case Kind::Added: store::DeleteObjectVertex(p_, v); break;
        case Kind::Moved: Put(v, e); break;
        case Kind::Deleted: {
          const int16_t before = id(e.before);
          const bool first = s_.ElemType[before] != e.type;  // it opened its section
          s_.InsertAnchors[1] = first ? s_.ElemNext[before] : before;
          float value = e.value;
          const int16_t w = store::AddObjectVertexCarryingNumber(p_, e.type, e.x, e.y, value, 0);
          s_.InsertAnchors[1] = 0;
          if (w == 0) break;
          if (first) {
            // Inserted behind the section's first vertex: the two trade places.
            const int16_t second = s_.ElemPrev[w];
            Entry moved = Saved(second);
            Put(w, moved);
            now[second] = w;
            now[e.v] = second;
            Put(second, e);
          } else {
            now[e.v] = w;
            Put(w, e);
          }
          break;
        }
      }
    }
    for (int k = 1; k <= 4; ++k) s_.ElemNumber[store::ServiceElement(s_, h_, k)] = counters_[k];
    p_.store.NumberingLayer = numbering, p_.command.ReplayState[1] = replay;
    entries_.clear();
  }

 private:
  enum class Kind : uint8_t { Added, Moved, Deleted };
  struct Entry {
    Kind kind = Kind::Added;
    int16_t v = 0, before = 0, type = 0, number = 0, command = 0;
    float x = 0, y = 0, value = 0;
    int32_t attr = 0;
  };
  Entry Saved(int16_t v) const {
    return {Kind::Moved, v, 0, s_.ElemType[v], s_.ElemNumber[v], s_.ElemCommand[v], s_.ElemX[v], s_.ElemY[v],
            s_.ElemValue[v], s_.ElemAttr[v]};
  }
  void Remember(int16_t v) { entries_.push_back(Saved(v)); }
  void Put(int16_t v, const Entry& e) {
    s_.ElemX[v] = e.x, s_.ElemY[v] = e.y, s_.ElemValue[v] = e.value;
    s_.ElemNumber[v] = e.number, s_.ElemAttr[v] = e.attr, s_.ElemCommand[v] = e.command;
  }

  Program& p_;
  ElementStore& s_;
  int16_t h_;
  int16_t counters_[5] = {};
  std::vector<Entry> entries_;
};

// The working values of one command.
struct Spread {
  Program& p;
  ElementStore& s;
  vorlix::Tools& t;
  int16_t h;
  PieceLog log;
  std::string_view verb;
  int16_t leg1 = 0, leg2 = 0;  // LegVertices
  bool swapped = false;        // LegsSwapped
  Pt e0, e1;                   // the moved cut ends of the last spread
  float delta = 0;             // the half turn of the last spread, radians

  Spread(Program& q, std::string_view v) : p(q), s(q.store), t(*q.tools), h(q.store.CurrentObject), log(q, h), verb(v) {}

  Pt StepPoint(int n) const { return {p.command.input.StepX[n - 1], p.command.input.StepY[n - 1]}; }
  float Value(int n) const { return p.command.input.StepValue[n - 1]; }
  int16_t Control(int n) const { return p.command.input.StepElement[n - 1]; }
  const store::TempPointList& List() const { return p.drawing.TempPoints; }
  bool Listed(int16_t k) const { return k >= 1 && k <= List().Count && List().VertexElement[k] != 0; }
  int16_t VertexOf(int16_t k) const { return List().VertexElement[k]; }

  Pt CL(int i) const { return {p.crossings.X[static_cast<size_t>(i)], p.crossings.Y[static_cast<size_t>(i)]}; }
  void SetCL(int i, Pt a) { p.crossings.X[static_cast<size_t>(i)] = a.x, p.crossings.Y[static_cast<size_t>(i)] = a.y; }

  int16_t First() const { return s.ElemNext[store::ServiceElement(s, h, 4)]; }
  int16_t Last() const { return store::SectionEnd(s, h, 1); }
  int16_t Next(int16_t v) const { return v == Last() ? First() : s.ElemNext[v]; }
  int16_t Prev(int16_t v) const { return v == First() ? Last() : s.ElemPrev[v]; }
  Pt At(int16_t v) const { return {s.ElemX[v], s.ElemY[v]}; }

  int16_t AddOutline(Pt a, float value = kOutlinePen) { return log.Add(store::ElemOutlineVertex, a, value); }
  void AddSymbol(Pt a, float value) { log.Add(store::ElemSymbolVertex, a, value); }
  void HatchColour() { p.command.record.FamilyColour = p.shell.layout.HatchColour; }
  void PatternColour() { p.command.record.FamilyColour = p.shell.layout.PatternColour; }

  // Depend mode 4: turned and carried by the last set-up, not scaled.
  Pt Rigid(Pt a) {
    Pt out = a;
    t.Depend(4, a.x, a.y, out.x, out.y);
    return out;
  }
  void MoveRigidly(int16_t v) { log.Move(v, Rigid(At(v))); }
  void SetDepend(Pt b0, Pt b1, Pt t0, Pt t1) {
    t.Depend(0, b0.x, b0.y, b1.x, b1.y);
    t.Depend(1, t0.x, t0.y, t1.x, t1.y);
  }

  // Numbering off around additions that must stay unnumbered.
  int16_t savedNumbering = 0, savedReplay = 0;
  void NumberingOff() {
    savedNumbering = s.NumberingLayer, savedReplay = p.command.ReplayState[1];
    s.NumberingLayer = 0, p.command.ReplayState[1] = 0;
  }
  void NumberingBack() { s.NumberingLayer = savedNumbering, p.command.ReplayState[1] = savedReplay; }

  // The point (x, y) snapped onto the outline: its vertex, 0 for none.
  int16_t Snap(Pt a, Pt& found) {
    p.pick.PickCursorX = a.x, p.pick.PickCursorY = a.y;
    const int16_t e = pieces::PickPointNearCursor(p, 1);
    found = {p.pick.PickFoundX, p.pick.PickFoundY};
    return e;
  }
};

inline bool Replaying(const Program& p) { return drafting::Replaying(p); }

// A refusal the pattern maker could not foresee: live it says so.
inline bool Unbuildable(Spread& d) {
  if (!Replaying(d.p)) words::ShowMessage(d.p, kMsgPieceKept);
  return false;
}
// The same once the piece has changed: the change is played back first.
inline void PlayBackChanges(Spread& d) {
  d.log.PlayBack();
  d.PatternColour();
  d.s.InsertAnchors[1] = 0;
  ShowDartPiece(d.p);
}
inline bool Undo(Spread& d) {
  PlayBackChanges(d);
  return Unbuildable(d);
}

}  // namespace tamsu::darts::spread
