// cad/seams: what the notch verbs share across their files (notches.h
// describes the commands). Private to cad/seams.
#pragma once

#include <cstdint>
#include <vector>

#include "cad/seams/seam_steps.h"

namespace tamsu {
struct Program;
}

namespace tamsu::seams {

// The crossing chains: the cutting line (the seam line, or the outline of a
// piece without one), the seam line alone, the outline.
inline constexpr int16_t kCuttingLine = 0;

float Angle(Program& p, Pt a, Pt b);
Pt Along(Pt a, double degrees, float length);
bool Coincide(Pt a, Pt b);
// The line a-b with `chain` of the current piece; true with a crossing pair.
bool Cross(Program& p, int16_t chain, Pt a, Pt b);
void SetCrossings(Program& p, Pt a, Pt b);
Pt Crossing(const Program& p, int k);
// BuildOutlineMark in `mode` (0 the OutlineBuffer's shape, 1 from crossing 1
// towards crossing 2, 2 between them).
void Mark(Program& p, int16_t mode);
// The outline point nearest the pick point and a point a unit along the
// outline's normal there; false when no outline point is near.
bool NormalAtNearestOutlineVertex(Program& p, Pt& p1, Pt& p2);

// The pen digit of a mark vertex's third value.
int16_t NotchPen(float value);
// The vertices of the notch holding v, its first (pen 0) vertex first;
// empty when v is no notch vertex of the current piece.
std::vector<int16_t> NotchOf(const Program& p, int16_t v);
// True when BuildOutlineMark mode 0 would add the shape now in the
// OutlineBuffer (a kind it builds and the sizes the kind needs).
bool MarkWouldBeAdded(const Program& p);

// The verbs of the other files; true: the verb took effect.
bool MoveNotch(Program& p);
bool MirrorNotch(Program& p);
bool PcsToSeam(Program& p);
bool SymToNoc(Program& p);
bool DelOneNotch(Program& p);
bool OpenDartNotch(Program& p);
bool OpenDart1Notch(Program& p);
bool FoldDart(Program& p);
bool Walks(Program& p);
bool ConvertNotches(Program& p);
bool CloseEdge(Program& p);
bool CloseDarts(Program& p);
bool CloseEdge1(Program& p);

// The replay readers of the notch commands' records: -2 (a walk's distance
// and stretch length) and 11 (a notch vertex of a given piece).
void RegisterNotchEditRecords(Program& p);

}  // namespace tamsu::seams
