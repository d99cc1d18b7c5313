// marker/placement: the search that makes a feasible lay shorter. It works
// on plain outlines, apart from the program, so that trials can run side by
// side on their own threads.
//
// How. From a lay without overlap of length L, the length is cut by a step
// (a share of L); the pieces that then pass the end move inside, and the
// overlaps that result are removed by a guided local search: a piece that
// overlaps is moved to the place (and allowed turn) where its weighted
// overlap with the others is least, sampled over the whole strip and about
// where it lies, then refined by ever shorter steps. A pair that stays
// overlapped gets a heavier weight, so the search turns away from the
// places it keeps coming back to. A length free of overlap is kept and cut
// again; one the search cannot clear within its strikes is given up, the
// best lay is taken back and the step halves.
//
// The overlap measure. Each outline carries a few circles inside it (the
// widest circle, then the widest where no circle lies yet, ...). Two
// outlines that truly intersect (their edges cross, or one holds a point of
// the other's inside) are measured by how deep their circles go into each
// other, plus a small floor, so that a pair is never measured free while it
// overlaps; the exact test alone decides that a lay is free.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

namespace marker::placement {

// One allowed turn of a piece: its outline about its reference point.
struct SearchShape {
  std::vector<double> X, Y;
};

struct SearchItem {
  std::vector<SearchShape> turns;  // the turns it may take; at least one
  int32_t turn = 0;                // the turn it lies in
  double x = 0, y = 0;             // where its reference point lies
  bool fixed = false;              // it stays as it lies
};

// The strip: x from XStart to the length, y from YMin to YMax; every outline
// stays inside it, and every reference point right of RefXMin and within
// RefYMin..RefYMax.
struct SearchStrip {
  double XStart = 0, YMin = 0, YMax = 0;
  double RefXMin = 0, RefYMin = 0, RefYMax = 0;
};

// Where one piece of a lay lies.
struct SearchPlace {
  int32_t turn = 0;
  double x = 0, y = 0;
};

// The shortest free lay the trials have found so far, shared between the
// trials' threads and the thread that shows it; `fresh` says it changed
// since it was last taken.
struct SearchBest {
  std::mutex guard;
  double length = 0;  // of `places`; set by the caller to the lay it starts from
  std::vector<SearchPlace> places;
  bool fresh = false;
};

// Keeps the lay when it is shorter than the best so far (thread-safe).
void OfferSearchBest(SearchBest& best, double length, std::vector<SearchPlace> places);
// The best lay when it changed since the last call, else nothing.
std::vector<SearchPlace> TakeFreshSearchBest(SearchBest& best);

struct SearchOptions {
  double seconds = 60;   // the time it may take
  int32_t threads = 1;   // independent trials, one a thread
  uint32_t seed = 1;     // trial t starts from seed + t
  int32_t rounds = 0;    // length cuts tried per trial, 0 no bound but the time
  const std::atomic<bool>* stop = nullptr;  // set: stop soon, keeping the best
  // The gap the search keeps between outlines it lays apart (the lay it
  // starts from may have none): single-precision places then never make
  // an overlap. Outlines also keep half of it off the strip's edges.
  double clearance = 0;
  // Set: every shorter free lay a trial finds is offered here, so that the
  // window can show it while the search goes on.
  SearchBest* best = nullptr;
};

// The length of a lay: the rightmost x of its outlines (XStart when empty).
double SearchLength(const std::vector<SearchItem>& items, const SearchStrip& strip);

// Whether outlines a (at ax, ay) and b (at bx, by) overlap by more than a
// touch along their edges.
bool SearchShapesCollide(const SearchShape& a, double ax, double ay, const SearchShape& b, double bx, double by);

// Whether two outlines as they lie overlap deeper than `touch`: an edge of
// one crosses the other's, or a vertex of one lies inside the other (off
// its edges). Quick; what it misses (one lying exactly on the other) a
// push never makes.
bool OutlinesCross(const SearchShape& a, const SearchShape& b, double touch);

// Whether the lay is free: no pair collides, every outline inside the strip
// up to `length`.
bool SearchLayFree(const std::vector<SearchItem>& items, const SearchStrip& strip, double length);

// Shortens the lay `items` (which must be free) within the options; on
// return it holds the best free lay found (the trial with the shortest,
// the first trial on a tie), never a longer one. The same seed, threads
// and rounds give the same lay when no stop or time cut comes first.
void ShortenLay(std::vector<SearchItem>& items, const SearchStrip& strip, const SearchOptions& options);

}  // namespace marker::placement
