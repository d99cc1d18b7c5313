// marker/placement: the work buffers the piece routines share. Plain data.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace marker::placement {

inline constexpr int32_t kOutlineBufferSlots = 51200;
inline constexpr int16_t kSegmentIndexEntries = 5120;
inline constexpr int16_t kOffsetSlots = 25600;

// A piece outline or polygon at work: slots 1..Count of X and Y (0 unused);
// the segment numbers a pick scan crossed.
struct PieceOutlineBuffer {
  int32_t Count = 0;
  std::vector<float> X = std::vector<float>(kOutlineBufferSlots + 1), Y = std::vector<float>(kOutlineBufferSlots + 1);
  int16_t SegmentCount = 0;
  std::vector<int16_t> Segments = std::vector<int16_t>(kSegmentIndexEntries);
  // The outline moved by the overlap allowance (OffsetPieceOutline):
  // slots 1..OffsetCount.
  int16_t OffsetCount = 0;
  std::vector<float> OffsetX = std::vector<float>(kOffsetSlots + 1), OffsetY = std::vector<float>(kOffsetSlots + 1);
};

// The pieces selected on the marker, entries 1..Count.
inline constexpr int16_t kMaxSelection = 10240;
struct MarkerSelection {
  int16_t Count = 0;
  std::vector<int16_t> Pieces = std::vector<int16_t>(kMaxSelection + 1);
};

// The overlapping pairs of laid pieces, largest area first: entries
// 0..Count-1, at most 100, each with its own two pieces (First the lower)
// and area. Partial is 1 when more pairs overlapped than the list holds or
// a pair was too complex to measure and counts its boxes' common area;
// TotalArea sums every overlapping pair, listed or not.
inline constexpr int16_t kMaxOverlaps = 100;
struct PieceOverlapList {
  int16_t Count = 0;
  std::array<int16_t, kMaxOverlaps> First{}, Second{};
  std::array<float, kMaxOverlaps> Area{};
  int16_t Partial = 0;
  float TotalArea = 0;
};

// What locating a notch and matching a drop leave for their callers.
struct MatchResults {
  float MoveDeltaX = 0, MoveDeltaY = 0;  // the located notch, or the move of the selection
  int16_t MatchApplied = 0;              // 1 when the last drop was moved to match
  int16_t CurrentMatchMode = 0;          // the direction used: 1 y, 2 x, 3 both
};

}  // namespace marker::placement
