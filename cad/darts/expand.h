// cad/darts: the expansions, gathers, surplus darts and pleats of the dart executor
// (darts.h): "Dat_ExpandWidth" and "Dat_ExpandHigh" swing the two halves of
// a piece about their base points; the straight-cut expansions
// ("Dat_ExpandLine", 1, 2), the several-line ones ("Dat_ExpandLines", 1, 2)
// and "Dat_ExpandAverage" cut the piece and spread one part away from the
// other (SpreadPieceAlongCut); "Dat_GatherDart" closes a dart into a run of
// gathered curve points and "Dat_SurplusDart" overlaps a stretch's normals;
// the pleat commands fold pleats into the outline (pleats.cpp).
//
// A command that cannot be built leaves the piece as it was: the cheap
// tests run before anything changes; a test only the changed piece can
// answer (a cut end that snaps to nothing, a normal that leaves the piece
// once) plays back every vertex added, moved or deleted, with the piece's
// counters. Refusals a pattern maker would not foresee (both amounts 0, a
// reference point on the first line, a base point at the apex's foot, an
// apex on its base line, a half-built spread) show message 258 live; a
// replay shows nothing and keeps the piece.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::darts {

inline constexpr int16_t kMsgPieceKept = 258;  // the piece cannot take this change; left as it was

// Registers the entry operations -28 (the base line), -29/-31 (the lines
// laid beside it) and -30/-32 (the pleat lines), called by the executor's
// registration at start-up.
void RegisterSpreadPreviews(Program& p);

// Whether this file carries out `verb`.
bool IsSpreadVerb(std::string_view verb);

// The pleat verbs among them (pleats.cpp).
bool IsPleatVerb(std::string_view verb);
bool RunPleatVerb(Program& p, std::string_view verb);

// Runs the spread verb on the CurrentObject; true when it took effect (the
// caller refreshes the piece and sets CommandDone).
bool RunSpreadVerb(Program& p, std::string_view verb);

// The elements the verb may add, for the executor's store test.
int32_t SpreadElementsNeeded(const Program& p, std::string_view verb);

// ---- What the dart executor lends these commands (darts.cpp) ----

// A dart by its apex a and leg end b (control points) seen from the pivot.
struct DartFound {
  int16_t apex = 0, legEnd = 0;   // the vertices of a and b
  int16_t first = 0, second = 0;  // the leg-end vertices, in ring order
  float angle = 0;                // the dart's angle, radians
};
bool FindDart(Program& p, float pivotX, float pivotY, int16_t a, int16_t b, DartFound& dart);
// Turns the outline between S and the dart by the dart's angle about the
// pivot and deletes the dart's own vertices.
void CloseDartFrom(Program& p, float pivotX, float pivotY, int16_t S, const DartFound& dart);
// Puts LegVertices in ring order (CrossingList points 1 and 2 with them);
// true when they were exchanged.
bool OrderCutEnds(Program& p, int16_t& leg1, int16_t& leg2);
// The point picks of the first `steps` steps journal the element numbers
// they had when picked, whatever the command deletes afterwards.
void KeepDartPickNumbers(Program& p, int steps);
// The current piece erased before a change, shown again after a refusal.
void EraseDartPiece(Program& p);
void ShowDartPiece(Program& p);

}  // namespace tamsu::darts
