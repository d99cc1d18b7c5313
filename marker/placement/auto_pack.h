// marker/placement: where the automatic lay puts a piece. The fabric is cut
// into rows of one height across its width. Every laid outline occupies, in
// each row it crosses, the x spans its inside takes within that row; a row
// keeps these spans merged, sorted along x. An outline to lay is cut the same
// way about its reference point; it fits at an offset when, in every row,
// each of its spans falls into a free gap of the row under it. A span holds
// all of the outline's inside within its row and stretch of x, so two
// outlines that fit so never overlap;
// what is given away is a sliver, at most a row high, along a slanted edge,
// and a gap inside a concave outline narrower than a row.
//
// The search (AutoFindPlace) tries every row for the outline's lowest row
// and keeps the place with the smallest rightmost x, then the lowest y: for
// each row it moves the outline from the left edge to the right past every
// span it meets until it fits every row, so holes left behind the front are
// filled first. The automatic lay (marker/command/auto_lay.h) chooses the
// pieces, the turns and the order, and keeps the rows.
#pragma once

#include <cstdint>
#include <vector>

namespace marker::placement {

// A closed polygon; the first point is not repeated.
struct AutoOutline {
  std::vector<float> X, Y;
};

// Outlines cut into rows of height RowHeight from Bottom (relative to the
// reference point): row j spans Bottom + j h .. Bottom + (j + 1) h; Spans[j]
// are the x spans the outlines' inside takes within it, sorted and apart (a
// concave outline may leave a gap between two). Left, Right and Top are the
// box.
struct AutoSpan {
  float L = 0, R = 0;
};
struct AutoProfile {
  float RowHeight = 1;
  float Bottom = 0, Top = 0, Left = 0, Right = 0;
  std::vector<std::vector<AutoSpan>> Spans;
};

// The profile of outlines that move together (one piece, or a block of
// several with their places relative to one reference). `allowance` narrows
// every row's span at both ends: the overlap a piece may have with others.
AutoProfile MakeAutoProfile(const std::vector<AutoOutline>& outlines, float rowHeight, float allowance = 0);

// The occupied spans of the fabric: row r covers Base + r h .. Base + (r + 1) h.
inline constexpr int32_t kAutoGapBlock = 16;  // spans a block of the gap index
struct AutoRows {
  float RowHeight = 1;
  float Base = 0;
  int32_t Rows = 0;
  std::vector<std::vector<float>> L, R;     // per row, sorted, disjoint
  std::vector<std::vector<float>> BlockGap;  // per row, the widest gap after the spans of each block
  // Where AutoFindPlace's last fit of a profile from a start ended, by
  // bottom row, found or past its limit: the rows only fill, so a fit of
  // the same spans from the same start ends there or further right, and a
  // limit short of it turns the fit down without a walk (a lay tries one
  // outline after another of the same shape, each from the fabric's start,
  // against a limit that moves little). Rows shared by threads need one
  // each.
  struct FitMemo {
    std::vector<std::vector<AutoSpan>> Spans;
    float XFrom = 0;
    std::vector<double> Reached;
    uint64_t Used = 0;
  };
  mutable std::vector<FitMemo> Memos;
  mutable uint64_t MemoClock = 0;
};

// Rows of height h from `base` up to `top` (no row passes it by more than a
// thousandth of its height).
void AutoRowsInit(AutoRows& rows, float base, float top, float h);

// The outline, in fabric coordinates, occupies its spans (less `allowance`
// at both ends).
void AutoRowsOccupy(AutoRows& rows, const AutoOutline& placed, float allowance = 0);

// The smallest offset x >= xFrom at which `profile`, its row 0 on row
// `bottomRow`, fits every row, or false when that passes xLimit (or the
// profile passes the rows).
bool AutoRowsFit(const AutoRows& rows, const AutoProfile& profile, int32_t bottomRow, float xFrom, float xLimit,
                 float& x);

// One window of the fabric a place must lie in: x from XStart to XEnd and y
// up to YTop (a bed, or the whole fabric).
struct AutoWindow {
  float XStart = 0, XEnd = 0, YTop = 0;
};

// The best place of `profile` within the windows: the offset (dx, dy) of its
// reference point with the smallest rightmost x, then the lowest y. With
// `waste` above 0 a place counts as lying further right by `waste` times
// the mean width of the free gap it leaves behind it, row by row (from the
// outline's left end back to the span before it, or the window's start
// when none lies in the window):
// of two places about as far right, the one that leaves no hole wins;
// RightX is then that measure. The
// reference point itself must stay within refYMin..refYMax and right of
// refXMin (a piece whose reference leaves the fabric counts as in stock).
// False when it fits nowhere.
struct AutoPlace {
  float X = 0, Y = 0, RightX = 0;
};
bool AutoFindPlace(const AutoRows& rows, const AutoProfile& profile, const std::vector<AutoWindow>& windows,
                   float refXMin, float refYMin, float refYMax, AutoPlace& place, float waste = 0);

// The measure AutoFindPlace weighs by `waste`: the mean width of the free
// gap `profile` leaves behind it with its reference point at (dx, dy), its
// rows taken as the nearest rows of `rows` (0 when it lies past them).
double AutoGapBehind(const AutoRows& rows, const AutoProfile& profile, float dx, float dy, float xStart);

}  // namespace marker::placement
