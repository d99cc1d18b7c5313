// marker/placement: the work buffers the piece routines share. Plain data.
#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "marker/files/files_state.h"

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

// One outline turned into a push's frame (the push runs toward smaller x'):
// slots 1..Count of X and Y, the placed points in the same order in PX and
// PY, the monotone chains as (start, end) vertex pairs, the box.
inline constexpr int32_t kBumpOutlineSlots = 25600;
inline constexpr int16_t kBumpChainEntries = 5120;
struct BumpOutline {
  int32_t Count = 0;
  std::vector<float> X = std::vector<float>(kBumpOutlineSlots + 2), Y = std::vector<float>(kBumpOutlineSlots + 2);
  std::vector<float> PX = std::vector<float>(kBumpOutlineSlots + 2), PY = std::vector<float>(kBumpOutlineSlots + 2);
  int16_t ChainCount = 0;
  std::vector<int16_t> Chains = std::vector<int16_t>(kBumpChainEntries + 2);
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
  bool Unpushable = false;  // past the slots or the chain entries
};

// The push frame of the current push: centre and the truncated cosine and
// sine of the direction.
struct PushFrame {
  float cx = 0, cy = 0;
  double c = 1, s = 0;
};

// What one push keeps between its steps (BumpPiece).
struct BumpContactState {
  float BumpTravel = 0;     // the travel of the current step, zero or negative
  float BumpCandidate = 0;  // the best travel found so far in the step
  int16_t ContactPiece = 0;
  int16_t ContactMode = 0;  // 1 an obstacle vertex on a moving edge, 2 a moving vertex on an obstacle edge, 3 vertex on vertex
  int16_t MovingVertex = 0, ObstacleVertex = 0;
  int16_t SlideState = 0;   // 0 none, 1 and 2 turned to either side, 3 free
  int16_t ContactChanged = 0;
  int16_t NextPiece = 0, NextMode = 0, NextMoving = 0, NextObstacle = 0;  // NextContact
  int16_t ErasePending = 0;
  int16_t SlidFromTouch = 0;  // cleared and read by the callers
  int16_t ContactChanges = 0, SlideSteps = 0, LastSlideState = 0;
  BumpOutline Moving, Obstacle;
  PushFrame Frame;
};

// What locating a notch and matching a drop leave for their callers.
struct MatchResults {
  float MoveDeltaX = 0, MoveDeltaY = 0;  // the located notch, or the move of the selection
  int16_t MatchApplied = 0;              // 1 when the last drop was moved to match
  int16_t CurrentMatchMode = 0;          // the direction used: 1 y, 2 x, 3 both
};

// One hand placement: the piece and its place before and after it. A
// position of (0, 0) is the stock.
struct UndoEntry {
  int16_t UndoPiece = 0;  // 0: never written, or its piece was removed
  float BeforeX = 0, BeforeY = 0, BeforeAngle = 0;
  int16_t BeforeFlags = 0;
  float AfterX = 0, AfterY = 0, AfterAngle = 0;
  int16_t AfterFlags = 0;
};

// The last 16 hand placements. Entry 0 is the open step; entries 1..16
// the recorded ones, UndoPosition the one done last (0 none). StepsBack
// steps at and before it can be undone, StepsAhead after it redone, so
// undo stops at the oldest step still held and redo at the newest.
inline constexpr int16_t kUndoSteps = 16;
struct PlacementUndoRing {
  int16_t UndoPosition = 0;
  int16_t StepsBack = 0, StepsAhead = 0;
  std::array<UndoEntry, kUndoSteps + 1> Entries{};
};

// What laying by hand keeps between events: the undo ring, the key
// toggles, the pan, the rotate/mirror tool's dial.
struct HandPlacingState {
  PlacementUndoRing Undo;
  int16_t DialRotation = 0;             // moving inside the dial turns the carried piece
  int16_t MirrorKeyOn = 0, FlipKeyOn = 0;  // Page Up and Page Down
  int16_t SavedLaidFlag = 0;            // of the piece being pushed
  float PanStartX = 0, PanStartY = 0;
  int16_t CursorPicture = 1;            // 1 normal, 9 pan
  int16_t TipPicture = 0;               // the stock picture whose tip was set last
  int16_t DragPicture = 0;              // the stock picture the left button went down on, 0 none
  int16_t DragTook = 0;                 // 1 once that drag reached the fabric and took its piece
};

// The automatic lay's rules and its window's counters. Turn rules and the
// "No Laying" marks are kept per (slot, line); a slot of the shown line is
// named by its stock picture. Prepared is 0 until the rules were sized to
// the lines (and again after the assortment is reset).
inline constexpr int16_t kAutoTurnNone = 0;
inline constexpr int16_t kAutoTurnMay180 = 1;    // "Revers(180)": also turned 180 degrees
inline constexpr int16_t kAutoTurnFix180 = 2;    // "Revers(Fix)": always turned 180 degrees
inline constexpr int16_t kAutoTurnMayAngle = 3;  // "Rotation": also at +a and -a
inline constexpr int16_t kAutoTurnFixAngle = 4;  // "Rot.(Fix)": always at +a
inline constexpr int16_t kMaxReArrange = 400;
struct AutoLayState {
  int16_t Prepared = 0;
  int16_t AutoLayOpen = 0;        // AutoFrm is open (Activate to Unload)
  int16_t RangePickCount = 0;     // pieces picked since "Start Range"
  int16_t OptimalPassCount = 0;   // extra passes of "Optimal" asked so far
  int32_t PiecesLeft = 0;         // pieces the last lay of "Optimal" left in stock
  files::CellTable<int16_t> TurnMode;  // (slot, line)
  files::CellTable<float> TurnAngle;   // (slot, line), degrees
  files::CellTable<int16_t> NoLay;     // (slot, line): 1 not laid
  int16_t LargeOnly = 0;          // the largest kinds of each line laid, 0 all
  std::vector<std::pair<int16_t, int16_t>> ReArrange;  // (slot, place), in the order typed
  // The search of "Optimal" after its lay: how long it may shorten it, on
  // how many threads (0 every core), from which seed, and at most how many
  // rounds of work a thread (strip_search.h; 0 only the time bounds it).
  float SearchSeconds = 60;
  int16_t SearchThreads = 0;
  uint32_t SearchSeed = 1;
  int32_t SearchRounds = 0;
  // Rounds a thread of the short search after "Start Lay"'s rows; -1 as
  // many as the points of the outlines laid give.
  int32_t StartRounds = -1;
  int32_t OrderTrials = -1;  // laying orders a lay tries at most after its own; -1 as many as it takes
  int16_t ExactFill = 1;     // "Start Lay" also lays by nofit polygons (nofit_fill.h); 0 the rows alone
  int16_t Searching = 0;  // the search runs
  int16_t Laying = 0;     // a lay or its search runs: Escape ends it, wherever the focus is
  // The passes the searches of the last lay command made, every thread
  // (strip_search.h): the work its budgets gave.
  int64_t SearchPasses = 0;
};

}  // namespace marker::placement
