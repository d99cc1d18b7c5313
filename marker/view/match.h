// marker/view: match marks and matching a dropped piece to the checks or
// stripes of the fabric. A match cross is 20 mm each way; direction 1 draws
// it along x (the pieces agree in y), 2 along y, 3 both.
//
// A piece keeps its first 10 groups when matching; on slanted fabric
// without an X pitch the slant shift is not reduced by the pitch.
#pragma once

#include <cstdint>
#include <vector>

namespace marker {
struct Program;
}

namespace marker::view {

// Locates notch `notch` (0: the one the pick list holds for the piece) of
// `piece` into MoveDeltaX, MoveDeltaY and draws its cross with pen `pen`
// (below 0: locate only). `piece` becomes 0 when there is no such notch.
void DrawMatchPickMark(Program& p, int16_t& piece, int16_t& notch, int16_t pen);

// The cross of every match group entry the piece belongs to, at its
// position less the entry's reference offset.
void DrawMatchGroupMark(Program& p, int16_t piece, int16_t pen);

// Moves the drop point of CurrentMarkerPiece so that it agrees with the
// first laid partner of its groups (or the lattice origin for groups with a
// fixed first piece), snapped to the lattice pitch; warns "Over Width of
// Fabric" for a piece higher than the fabric is wide and drops it anyway.
void ApplyMatchAfterDrop(Program& p, float& x, float& y);

// The match angle and flags of CurrentMarkerPiece's partner entries (the
// match groups of its garment that hold its slot) become the piece's, the
// last entry deciding: a piece taken from stock lies as its match says.
void TakeMatchTurn(Program& p);

// After a turn or mirror of CurrentMarkerPiece alone (not with "Fix
// 180"): a piece of garment copy 1 turned by a multiple of 180 degrees from
// an entry's match angle sets that entry (angle, flags, and the offsets
// negated when the angle changed); any other turn is taken back to the
// entry's angle and flags.
void ApplyMatchTurnRule(Program& p);

// The lattice snap: v moved to the closest value of t's phase in a repeat
// of pitch P (unchanged for P 0).
float LatticeSnap(float v, float t, float P);

// The matches that bind `piece`, as ApplyMatchAfterDrop reads them: for
// each match group of its garment that holds its slot, the group's mode
// (1..12) and the other pieces of its garment copy whose slots the group
// holds.
struct MatchTie {
  int16_t mode = 0;
  std::vector<int16_t> pieces;
};
std::vector<MatchTie> MatchTies(Program& p, int16_t piece);

}  // namespace marker::view
