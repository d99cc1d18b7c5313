// cad/darts: what the curve commands of the dart executor share (closed
// darts, connected pieces): points, the rings of a piece's outline and
// seam line, the two-point move of Tools, the first crossing of a curve
// with a line, the guide polyline and the proposed curve's flags. Internal
// to cad/darts.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/drafting/drafting_state.h"

namespace vorlix {
class Tools;
}
namespace tamsu {
struct Program;
}

namespace tamsu::darts::split {

struct Pt {
  float x = 0, y = 0;
};
float Dist(Pt a, Pt b);
bool Finite(Pt a);
// Two points closer than a thousandth in both axes are one.
bool Same(Pt a, Pt b);

// One closed vertex run of a piece: section 1 the outline, 2 the seam line.
struct Ring {
  Ring(const Program& program, int16_t piece, int16_t run = 1) : p(&program), h(piece), section(run) {}
  const Program* p;
  int16_t h;
  int16_t section;
  int16_t First() const;
  int16_t Last() const;
  // Along the ring, over its closing vertex (which lies on its first).
  int16_t Next(int16_t v) const;
  int16_t Prev(int16_t v) const;
  int16_t Step(int16_t v, bool forward) const { return forward ? Next(v) : Prev(v); }
  Pt At(int16_t v) const;
  // The vertices the ring holds: no walk goes further.
  int Length() const;
};

// The move of Tools from the base pair onto the target pair (turn and move,
// no scaling), and a point carried by it.
void SetMove(vorlix::Tools& t, Pt b0, Pt b1, Pt t0, Pt t1);
Pt Moved(vorlix::Tools& t, Pt a);
// The similarity of Tools (turn, scale, move) from the base pair onto the
// target pair, and a point carried by it.
void SetSimilarity(vorlix::Tools& t, Pt b0, Pt b1, Pt t0, Pt t1);
Pt Mapped(vorlix::Tools& t, Pt a);

// a x + b y = c.
struct Line {
  float a = 0, b = 0, c = 0;
  float Side(Pt q) const { return a * q.x + b * q.y - c; }
};
// The line through p and q (a = p.y - q.y, b = q.x - p.x).
Line Through(Pt p, Pt q);

// The first segment (s, s + 1), 1-based, whose ends lie on opposite sides
// of the line or on it, and the point X where the line crosses it. With
// `endsToThousandths` an end point within a thousandth of the line counts
// as on it. None when there is none; Along when that segment runs along the
// line (no single crossing).
enum class Crossing : uint8_t { None, Along, Found };
Crossing FirstCrossing(vorlix::Tools& t, const std::vector<Pt>& pts, const Line& l, bool endsToThousandths, int& s,
                   Pt& X);

// The AuxPointBuffer's points.
std::vector<Pt> AuxPoints(const Program& p);

// Appends to a polyline; false once it is full (10,240 points).
bool Append(drafting::OutlineBuffer& g, Pt q, int16_t pen);
// The guide (the redraw's PolylineBufferA) erased, or drawn in magenta.
void EraseGuide(Program& p);
void DrawGuide(Program& p);

// The ChainBuffer built by a set-up made a curve: every point its own
// template, the ends fixed run ends; regenerated and drawn in red.
void FinishProposedCurve(Program& p);
// Appends a ChainBuffer point; false once the buffer is full.
bool AddChainPoint(Program& p, Pt q);

// The command is not replayed from a journal.
bool Live(const Program& p);
// Live: message 258.
void SayCannotChange(Program& p);

// Loads the control points of piece h: its numbered seam vertices in seam
// mode (the piece becomes the CurrentObject), else its outline's. False when
// the piece has none.
bool LoadPiecePoints(Program& p, int16_t h, bool draw);
bool SeamMode(const Program& p);

}  // namespace tamsu::darts::split
