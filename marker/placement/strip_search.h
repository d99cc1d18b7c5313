// marker/placement: the search that makes a feasible lay shorter. It works
// on plain outlines, apart from the program, so that trials can run side by
// side on their own threads.
//
// How. From a lay without overlap of length L, the length is cut by a step
// (a share of L) at a seam: the pieces right of a random x move left by the
// cut, and the overlaps that result are removed by a guided local search.
// Each overlapping piece in turn moves to the place (and allowed turn)
// where its weighted overlap with the others is least: samples over the
// whole strip and about where it lies, the best few refined by steps along
// x, y and the diagonals, each kept and grown while it gains, shrunk and
// turned to the next axis when it does not. A pair
// that stays overlapped weighs more (the more, the deeper it is), so the
// search turns away from the places it keeps coming back to. A length that
// is cleared is kept and cut again; one that is not is tried again from
// one of the overlapping lays it left, two large pieces swapped, and after
// a few such failures the step halves (1 % down to 0.1 %). The last fifth
// of the run compresses the best lay by ever finer cuts (0.05 % down to
// 0.001 %), each from the best lay and a fresh seam.
//
// The overlap measure. Each outline carries circles inside it (the widest
// circle, then the widest that keeps off the edges and the circles taken,
// ...). Two outlines that truly intersect (their edges cross, or one holds
// a point of the other's inside) are measured by how deep their circles go
// into each other, circles apart counting a little, as an area; its root
// times the outlines' mean size, so that a pair is never measured free
// while it overlaps; the exact test alone decides that a lay is free.
//
// Speed. The search lays each outline by a simpler one that holds it
// (notches filled and curves cut by fewer corners outside them, adding a
// thousandth of its area at most), so that a lay free for the search is
// free. Two outlines are tested only by the edges that reach the common
// part of their boxes; two of their circles going into each other settle a
// collision at once; and a place tried is searched for the slivers no
// corner shows only when it looks free.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace marker::placement {

// One allowed turn of an item: its outline about its reference point. An
// item of several pieces that move and turn as one (a range group, match
// partners) holds the other pieces' outlines in `joined`, about the same
// reference point, each with where its own piece's reference point lies
// (which keeps within the strip's reference bounds too). The pieces of an
// item are never tested against each other.
struct SearchShape {
  std::vector<double> X, Y;
  std::vector<SearchShape> joined;
  double RefX = 0, RefY = 0;  // of a joined outline: its piece's reference point
};

struct SearchItem {
  std::vector<SearchShape> turns;  // the turns it may take; at least one
  int32_t turn = 0;                // the turn it lies in
  double x = 0, y = 0;             // where its reference point lies
  bool fixed = false;              // it stays as it lies
  // What its outlines may overlap the others' by (the overlap allowance):
  // against the others each is taken with every edge moved in by it; it
  // still lies whole inside the strip.
  double allowance = 0;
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
  // The work of a trial in rounds (of 25 passes that move every
  // overlapping piece), 0 no bound but the time.
  int32_t rounds = 0;
  const std::atomic<bool>* stop = nullptr;  // set: stop soon, keeping the best
  // The gap the search keeps between outlines it lays apart (the lay it
  // starts from may have none): single-precision places then never make
  // an overlap. Outlines also keep half of it off the strip's edges.
  double clearance = 0;
  // Set: every shorter free lay a trial finds is offered here, so that the
  // window can show it while the search goes on.
  SearchBest* best = nullptr;
  // Set: each trial adds the passes it made (what a bound on rounds
  // counts), so that a caller can tell the work a run did.
  std::atomic<int64_t>* passes = nullptr;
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

// An outline made ready for OutlinesCross once, to be tested against many
// (a laid piece that stays put while another is pushed about it).
struct CrossOutline;
std::shared_ptr<const CrossOutline> PrepareCrossOutline(const SearchShape& s);
bool OutlinesCross(const CrossOutline& a, const CrossOutline& b, double touch);

// Whether the lay is free: no pair collides, every outline inside the strip
// up to `length`.
bool SearchLayFree(const std::vector<SearchItem>& items, const SearchStrip& strip, double length);

// The outline the search lays in place of `s`: fewer corners, holding `s`
// (so that a lay free with it is free with `s`), its area at most `share`
// of the outline's larger. The closing point repeated is dropped.
SearchShape SimplifiedOutline(const SearchShape& s, double share);

// Shortens the lay `items` (which must be free) within the options; on
// return it holds the best free lay found (the trial with the shortest,
// the first trial on a tie), never a longer one. The same seed, threads
// and rounds give the same lay when no stop or time cut comes first.
void ShortenLay(std::vector<SearchItem>& items, const SearchStrip& strip, const SearchOptions& options);

}  // namespace marker::placement
