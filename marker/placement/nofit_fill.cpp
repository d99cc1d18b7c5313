// marker/placement: the constructive lay by nofit polygons (nofit_fill.h).
#include "marker/placement/nofit_fill.h"

#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "marker/placement/strip_search.h"

namespace marker::placement {

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;
using ClipperLib::Paths;

constexpr double kSimplifyShare = 0.001;  // the area a simpler outline may add, a share of the outline's
constexpr double kAllowanceMiter = 10;    // a corner moved in by an allowance, as the lay's exact test takes it
// Integers up to this stay in Clipper's quick 64-bit range, sums included.
constexpr double kIntegerReach = 4e8;

// One outline as the fill lays it: `core` meets the others (moved in by the
// allowance), `moving` is the core grown by the clearance, the box is the
// whole outline's, about the reference point.
struct Shape {
  Path core, moving;
  double minX = 0, maxX = 0, minY = 0, maxY = 0;
  const AutoOutline* source = nullptr;
  float allowance = 0;
  int32_t halfTurn = -1;  // the shape this one is turned half round (its points negated), if any
};

// The shape turned half round about its reference point: every point
// negated, which keeps the outlines' direction.
Path Negated(const Path& path) {
  Path out = path;
  for (IntPoint& q : out) q.X = -q.X, q.Y = -q.Y;
  return out;
}

struct Nofit {
  Paths paths;  // outer contours only: a hole counts as taken
  cInt minX = 0, maxX = 0, minY = 0, maxY = 0;
};

// The largest path Clipper made (an offset may split an outline).
Path Largest(Paths& paths) {
  if (paths.empty()) return {};
  return std::move(*std::max_element(paths.begin(), paths.end(), [](const Path& a, const Path& b) {
    return std::fabs(ClipperLib::Area(a)) < std::fabs(ClipperLib::Area(b));
  }));
}

// The outline with every edge moved out (delta > 0) or in. Moved in, an
// outline that falls apart into several keeps its whole outline: one part
// alone would let the others overlap.
Path Offset(const Path& path, double delta, double miter) {
  if (path.size() < 3 || delta == 0) return path;
  ClipperLib::ClipperOffset offset(miter);
  offset.AddPath(path, ClipperLib::jtMiter, ClipperLib::etClosedPolygon);
  Paths out;
  offset.Execute(out, delta);
  if (delta < 0 && out.size() > 1) return path;
  return Largest(out);
}

uint64_t HashOf(const AutoOutline& o, float allowance) {
  uint64_t h = 1469598103934665603ull;
  auto add = [&](float v) {
    v += 0.0f;  // -0 as 0, so that an outline and its negation hash alike where they are equal
    uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  for (float v : o.X) add(v);
  for (float v : o.Y) add(v);
  add(allowance);
  return h;
}

// What the fills of one set share: the integer grid, the shapes, and the
// nofit polygon of each pair, made once by whichever fill needs it first.
struct Prepared {
  double scale = 1, clearance = 0;
  std::vector<AutoWindow> windows;
  std::vector<Shape> shapes;
  std::vector<std::vector<int32_t>> shapeOf;  // per item, per turn
  std::vector<Nofit> nofits;
  std::unique_ptr<std::once_flag[]> made;

  cInt ToInt(double v) const { return static_cast<cInt>(std::llround(v * scale)); }
  // Clipper sweeps along its y: the fabric's x is given as its y, so that
  // the sweep meets only the few outlines that lie across at one place
  // along the lay, not all of those that lie along it at one height.
  IntPoint At(double x, double y) const { return {ToInt(y), ToInt(x)}; }

  // The places of `moving`'s reference point where it overlaps `fixed`
  // laid with its reference point at the origin: fixed + (-moving).
  // Two shapes turned half round have the pair's polygon turned half round,
  // -(f + (-m)): with pieces that may lie in both turns it is made once.
  size_t PairAt(int32_t fixed, int32_t moving) const {
    return static_cast<size_t>(fixed) * shapes.size() + static_cast<size_t>(moving);
  }
  const Nofit& NofitOf(int32_t fixed, int32_t moving) {
    const size_t at = PairAt(fixed, moving);
    std::call_once(made[at], [&] {
      Nofit& n = nofits[at];
      const int32_t hf = shapes[static_cast<size_t>(fixed)].halfTurn, hm = shapes[static_cast<size_t>(moving)].halfTurn;
      if (hf >= 0 && hm >= 0 && PairAt(hf, hm) < at) {
        const Nofit& turned = NofitOf(hf, hm);
        for (const Path& q : turned.paths) n.paths.push_back(Negated(q));
        n.minX = -turned.maxX, n.maxX = -turned.minX, n.minY = -turned.maxY, n.maxY = -turned.minY;
        return;
      }
      const Path& f = shapes[static_cast<size_t>(fixed)].core;
      Path pattern = shapes[static_cast<size_t>(moving)].moving;
      if (f.size() < 3 || pattern.size() < 3) return;
      for (IntPoint& q : pattern) q.X = -q.X, q.Y = -q.Y;
      Paths sum;
      ClipperLib::MinkowskiSum(pattern, f, sum, true);
      bool any = false;
      for (Path& q : sum) {
        if (!ClipperLib::Orientation(q)) continue;
        for (const IntPoint& v : q) {
          if (!any) n.minX = n.maxX = v.X, n.minY = n.maxY = v.Y;
          n.minX = std::min(n.minX, v.X), n.maxX = std::max(n.maxX, v.X);
          n.minY = std::min(n.minY, v.Y), n.maxY = std::max(n.maxY, v.Y);
          any = true;
        }
        n.paths.push_back(std::move(q));
      }
    });
    return nofits[at];
  }
};

// False when the set has nothing to lay (or an outline is no number).
bool Prepare(const std::vector<NofitItem>& items, const NofitOptions& options, Prepared& pr) {
  if (items.empty() || options.windows.empty()) return false;
  // The reach of the lay: no piece lies further than every piece side by
  // side past a window's start.
  // An item with a point that is no number fits nowhere.
  std::vector<char> broken(items.size(), 0);
  for (size_t i = 0; i < items.size(); ++i)
    for (const AutoOutline& o : items[i].turns)
      for (size_t k = 0; k < std::min(o.X.size(), o.Y.size()); ++k)
        if (!std::isfinite(o.X[k]) || !std::isfinite(o.Y[k]) || std::fabs(o.X[k]) > kIntegerReach ||
            std::fabs(o.Y[k]) > kIntegerReach)
          broken[i] = 1;
  double reach = 0, extent = 0;
  for (size_t i = 0; i < items.size(); ++i) {
    if (broken[i]) continue;
    const NofitItem& it = items[i];
    double widest = 0;
    for (const AutoOutline& o : it.turns) {
      for (size_t k = 0; k < std::min(o.X.size(), o.Y.size()); ++k)
        extent = std::max({extent, std::fabs(double{o.X[k]}), std::fabs(double{o.Y[k]})});
      if (!o.X.empty()) {
        const auto [lo, hi] = std::minmax_element(o.X.begin(), o.X.end());
        widest = std::max(widest, double{*hi} - *lo);
      }
    }
    reach += widest + 4 * options.clearance;
  }
  double far = extent;
  for (const AutoWindow& w : options.windows) {
    if (!std::isfinite(w.XStart) || !std::isfinite(w.XEnd) || !std::isfinite(w.YTop)) continue;
    AutoWindow cut = w;
    cut.XEnd = static_cast<float>(std::min<double>(w.XEnd, double{w.XStart} + reach));
    pr.windows.push_back(cut);
    far = std::max({far, std::fabs(double{cut.XStart}), std::fabs(double{cut.XEnd}), std::fabs(double{cut.YTop})});
  }
  if (pr.windows.empty() || !(far > 0) || !std::isfinite(far)) return false;
  pr.scale = kIntegerReach / (2 * far + 1);
  pr.clearance = std::max(options.clearance, 2 / pr.scale);

  // The shapes, one for every outline and allowance that differ.
  std::unordered_map<uint64_t, std::vector<int32_t>> byHash;
  pr.shapeOf.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i)
    for (const AutoOutline& o : items[i].turns) {
      if (broken[i]) break;
      const float allowance = std::max(0.0f, items[i].allowance);
      std::vector<int32_t>& same = byHash[HashOf(o, allowance)];
      int32_t id = -1;
      for (int32_t s : same) {
        const Shape& sh = pr.shapes[static_cast<size_t>(s)];
        if (sh.source->X == o.X && sh.source->Y == o.Y && sh.allowance == allowance) id = s;
      }
      // The outline of a turn half round from one known is taken as that
      // one's shape negated, so that their pairs' polygons are made once.
      int32_t turned = -1;
      if (id < 0) {
        AutoOutline negated = o;
        for (float& v : negated.X) v = -v;
        for (float& v : negated.Y) v = -v;
        if (const auto f = byHash.find(HashOf(negated, allowance)); f != byHash.end())
          for (int32_t s : f->second) {
            const Shape& sh = pr.shapes[static_cast<size_t>(s)];
            if (sh.halfTurn < 0 && sh.source->X == negated.X && sh.source->Y == negated.Y && sh.allowance == allowance) turned = s;
          }
      }
      if (id < 0 && turned >= 0) {
        const Shape& base = pr.shapes[static_cast<size_t>(turned)];
        Shape sh;
        sh.source = &o;
        sh.allowance = allowance;
        sh.core = Negated(base.core);
        sh.moving = Negated(base.moving);
        sh.minX = -base.maxX, sh.maxX = -base.minX, sh.minY = -base.maxY, sh.maxY = -base.minY;
        sh.halfTurn = turned;
        id = static_cast<int32_t>(pr.shapes.size());
        pr.shapes[static_cast<size_t>(turned)].halfTurn = id;
        pr.shapes.push_back(std::move(sh));
        same.push_back(id);
      }
      if (id < 0) {
        SearchShape plain;
        for (size_t k = 0; k < std::min(o.X.size(), o.Y.size()); ++k) plain.X.push_back(o.X[k]), plain.Y.push_back(o.Y[k]);
        const SearchShape laid = options.simplify && plain.X.size() > 3 ? SimplifiedOutline(plain, kSimplifyShare) : plain;
        Shape sh;
        sh.source = &o;
        sh.allowance = allowance;
        Path path;
        sh.minX = sh.minY = std::numeric_limits<double>::infinity();
        sh.maxX = sh.maxY = -std::numeric_limits<double>::infinity();
        for (size_t k = 0; k < laid.X.size(); ++k) {
          sh.minX = std::min(sh.minX, laid.X[k]), sh.maxX = std::max(sh.maxX, laid.X[k]);
          sh.minY = std::min(sh.minY, laid.Y[k]), sh.maxY = std::max(sh.maxY, laid.Y[k]);
          const IntPoint q = pr.At(laid.X[k], laid.Y[k]);
          if (path.empty() || q.X != path.back().X || q.Y != path.back().Y) path.push_back(q);
        }
        while (path.size() > 1 && path.front().X == path.back().X && path.front().Y == path.back().Y) path.pop_back();
        // An outline of no area takes no room: it lies at the first place
        // its box fits, as the rows lay it.
        if (!std::isfinite(sh.minX)) sh.minX = sh.maxX = sh.minY = sh.maxY = 0;
        if (path.size() < 3 || ClipperLib::Area(path) == 0) path.clear();
        sh.core = allowance > 0 ? Offset(path, -allowance * pr.scale, kAllowanceMiter) : path;
        sh.moving = Offset(sh.core, pr.clearance * pr.scale, 2);
        id = static_cast<int32_t>(pr.shapes.size());
        pr.shapes.push_back(std::move(sh));
        same.push_back(id);
      }
      pr.shapeOf[i].push_back(id);
    }
  pr.nofits.resize(pr.shapes.size() * pr.shapes.size());
  pr.made = std::make_unique<std::once_flag[]>(pr.nofits.size());
  return true;
}

// A fill: where each item lies, how many it laid and the lay's length.
struct Fill {
  std::vector<NofitPlace> places;
  int32_t laid = 0;
  double length = 0;
  bool Better(const Fill& o) const { return laid > o.laid || (laid == o.laid && length < o.length); }
};

// One fill of the items in `order`, the gap behind a place weighed by
// `waste`.
Fill FillOnce(const std::vector<NofitItem>& items, const NofitOptions& options, float waste, Prepared& pr,
              const std::vector<int32_t>& order) {
  Fill fill;
  std::vector<NofitPlace>& places = fill.places;
  places.assign(items.size(), {});
  const std::vector<AutoWindow>& windows = pr.windows;
  const double scale = pr.scale, clearance = pr.clearance;
  // The gaps a place leaves behind it, on rows of the band.
  AutoRows occupied;
  std::vector<AutoProfile> profiles;
  std::vector<char> profiled;
  const bool weigh = waste > 0 && options.rows > 0;
  if (weigh) {
    float top = options.yMin;
    for (const AutoWindow& w : windows) top = std::max(top, w.YTop);
    AutoRowsInit(occupied, options.yMin, top, (top - options.yMin) / static_cast<float>(options.rows));
    profiles.resize(pr.shapes.size());
    profiled.assign(pr.shapes.size(), 0);
  }
  auto profileOf = [&](int32_t s) -> const AutoProfile& {
    if (!profiled[static_cast<size_t>(s)]) {
      const Shape& sh = pr.shapes[static_cast<size_t>(s)];
      profiles[static_cast<size_t>(s)] = MakeAutoProfile({*sh.source}, occupied.RowHeight, sh.allowance);
      profiled[static_cast<size_t>(s)] = 1;
    }
    return profiles[static_cast<size_t>(s)];
  };
  // The start of the window the outline's left end lies in.
  auto windowStart = [&](double left) {
    double start = windows.front().XStart;
    for (const AutoWindow& w : windows)
      if (left >= double{w.XStart} - clearance) start = w.XStart;
    return static_cast<float>(start);
  };

  struct Laid {
    int32_t shape;
    IntPoint at;  // its reference point, in Clipper's axes
  };
  std::vector<Laid> laid;
  std::vector<double> front(windows.size(), -std::numeric_limits<double>::infinity());  // rightmost laid x a window
  Paths subjects, clips, free;
  // A shape that later items lay in again keeps the union of its nofit
  // polygons about the pieces laid, grown by those laid since: the free
  // places are then one difference with it, not with every polygon again.
  struct Taken {
    Paths paths;
    size_t merged = 0;  // the pieces laid that it holds
    bool kept = false;
  };
  std::vector<Taken> taken(pr.shapes.size());
  std::vector<int32_t> uses(pr.shapes.size(), 0);  // the turns of the items still to lay, by shape
  for (const int32_t item : order)
    for (const int32_t s : pr.shapeOf[static_cast<size_t>(item)]) ++uses[static_cast<size_t>(s)];
  auto addNofit = [&](const Laid& l, int32_t s, Paths& into) {
    for (const Path& q : pr.NofitOf(l.shape, s).paths) {
      Path moved = q;
      for (IntPoint& v : moved) v.X += l.at.X, v.Y += l.at.Y;
      into.push_back(std::move(moved));
    }
  };
  for (const int32_t item : order) {
    const size_t i = static_cast<size_t>(item);
    if (options.stop && options.stop->load()) break;
    bool found = false;
    double bestRight = 0, bestY = 0;
    NofitPlace best;
    for (size_t t = 0; t < pr.shapeOf[i].size(); ++t) {
      const int32_t s = pr.shapeOf[i][t];
      const Shape& sh = pr.shapes[static_cast<size_t>(s)];
      Taken& tk = taken[static_cast<size_t>(s)];
      tk.kept = tk.kept || --uses[static_cast<size_t>(s)] > 0;
      subjects.clear();
      cInt boxMinX = 0, boxMaxX = 0, boxMinY = 0, boxMaxY = 0;
      for (size_t w = 0; w < windows.size(); ++w) {
        const AutoWindow& win = windows[w];
        const double xlo = std::max(double{win.XStart} - sh.minX, double{options.refXMin});
        double xhi = double{win.XEnd} - sh.maxX;
        const double ylo = std::max(double{options.yMin} - sh.minY, double{options.refYMin});
        const double yhi = std::min(double{win.YTop} - sh.maxY, double{options.refYMax});
        if (found) xhi = std::min(xhi, bestRight - sh.maxX);
        // Past the front of the window's pieces every place is free: the
        // first of them is as far as the fill needs to look.
        xhi = std::min(xhi, std::isfinite(front[w]) ? std::max(xlo, front[w] - sh.minX + 3 * clearance) : xlo);
        if (!(xlo <= xhi) || !(ylo <= yhi)) continue;
        // On integers the bounds round inward, by less than a unit; a
        // window a place wide is widened by a unit to keep its place.
        const cInt ax = static_cast<cInt>(std::ceil(xlo * scale)), bx = std::max(ax, static_cast<cInt>(std::floor(xhi * scale)));
        const cInt ay = static_cast<cInt>(std::ceil(ylo * scale)), by = std::max(ay, static_cast<cInt>(std::floor(yhi * scale)));
        const cInt bx1 = std::max(bx, ax + 1), by1 = std::max(by, ay + 1);
        // In Clipper's axes (x as its y).
        if (subjects.empty()) boxMinX = ay, boxMaxX = by1, boxMinY = ax, boxMaxY = bx1;
        boxMinX = std::min(boxMinX, ay), boxMaxX = std::max(boxMaxX, by1);
        boxMinY = std::min(boxMinY, ax), boxMaxY = std::max(boxMaxY, bx1);
        subjects.push_back({{ay, ax}, {by1, ax}, {by1, bx1}, {ay, bx1}});
      }
      if (subjects.empty()) continue;
      clips.clear();
      if (tk.kept) {
        for (size_t j = tk.merged; j < laid.size(); ++j) addNofit(laid[j], s, clips);
        tk.merged = laid.size();
        if (!clips.empty()) {
          ClipperLib::Clipper c;
          c.AddPaths(tk.paths, ClipperLib::ptSubject, true);
          c.AddPaths(clips, ClipperLib::ptClip, true);
          c.Execute(ClipperLib::ctUnion, tk.paths, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        }
      } else {
        for (const Laid& l : laid) {
          const Nofit& n = pr.NofitOf(l.shape, s);
          if (n.paths.empty() || n.maxX + l.at.X < boxMinX || n.minX + l.at.X > boxMaxX || n.maxY + l.at.Y < boxMinY ||
              n.minY + l.at.Y > boxMaxY)
            continue;
          addNofit(l, s, clips);
        }
      }
      const Paths& cut = tk.kept ? tk.paths : clips;
      free.clear();
      if (cut.empty()) {
        free = subjects;
      } else {
        ClipperLib::Clipper c;
        c.AddPaths(subjects, ClipperLib::ptSubject, true);
        c.AddPaths(cut, ClipperLib::ptClip, true);
        c.Execute(ClipperLib::ctDifference, free, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
      }
      // The free place's corner with the smallest measure, then the lowest.
      for (const Path& q : free)
        for (const IntPoint& v : q) {
          const double x = static_cast<double>(v.Y) / scale, y = static_cast<double>(v.X) / scale;
          double right = x + sh.maxX;
          if (weigh) {
            if (found && right > bestRight) continue;  // the gap only adds
            right += waste * AutoGapBehind(occupied, profileOf(s), static_cast<float>(x), static_cast<float>(y),
                                           windowStart(x + sh.minX));
          }
          if (!found || right < bestRight || (right == bestRight && y < bestY)) {
            found = true;
            bestRight = right, bestY = y;
            best = {static_cast<int32_t>(t), static_cast<float>(x), static_cast<float>(y)};
          }
        }
    }
    if (!found) continue;
    // The place as it will be stored: its reference point in single
    // precision, within the bounds it was found in.
    const int32_t s = pr.shapeOf[i][static_cast<size_t>(best.turn)];
    const Shape& sh = pr.shapes[static_cast<size_t>(s)];
    best.x = std::max(best.x, options.refXMin);
    best.y = std::clamp(best.y, options.refYMin, options.refYMax);
    places[i] = best;
    laid.push_back({s, pr.At(best.x, best.y)});
    if (weigh) {
      AutoOutline at = *sh.source;
      for (float& v : at.X) v += best.x;
      for (float& v : at.Y) v += best.y;
      AutoRowsOccupy(occupied, at, sh.allowance);
    }
    const double right = double{best.x} + sh.maxX, left = double{best.x} + sh.minX;
    for (size_t w = 0; w < windows.size(); ++w)
      if (left >= double{windows[w].XStart} - clearance && right <= double{windows[w].XEnd} + clearance)
        front[w] = std::max(front[w], right);
    fill.length = fill.laid == 0 ? right : std::max(fill.length, right);
    ++fill.laid;
  }
  return fill;
}

// The nofit polygons a fill of the items in their own order needs: every
// turn of an item against every turn of each after it.
std::vector<std::pair<int32_t, int32_t>> NeededNofits(const Prepared& pr) {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  std::vector<char> seen(pr.nofits.size(), 0);
  std::vector<int32_t> later;  // the shapes of the items after the one in hand
  for (size_t i = pr.shapeOf.size(); i-- > 0;) {
    for (int32_t a : pr.shapeOf[i])
      for (int32_t b : later) {
        char& done = seen[static_cast<size_t>(a) * pr.shapes.size() + static_cast<size_t>(b)];
        if (!done) done = 1, pairs.emplace_back(a, b);
      }
    for (int32_t a : pr.shapeOf[i])
      if (std::find(later.begin(), later.end(), a) == later.end()) later.push_back(a);
  }
  return pairs;
}

// Their work: the quadrilaterals of Clipper's Minkowski sums, a pair of
// corners each.
double NofitWork(const Prepared& pr, const std::vector<std::pair<int32_t, int32_t>>& pairs) {
  double work = 0;
  for (const auto& [a, b] : pairs) {
    const int32_t ha = pr.shapes[static_cast<size_t>(a)].halfTurn, hb = pr.shapes[static_cast<size_t>(b)].halfTurn;
    if (ha >= 0 && hb >= 0 && pr.PairAt(ha, hb) < pr.PairAt(a, b)) continue;  // made from its half turn
    work += static_cast<double>(pr.shapes[static_cast<size_t>(a)].core.size()) *
            static_cast<double>(pr.shapes[static_cast<size_t>(b)].moving.size());
  }
  return work;
}

// Makes them on `threads` threads side by side.
void MakeNofits(Prepared& pr, const std::vector<std::pair<int32_t, int32_t>>& pairs, int32_t threads) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < pairs.size();) pr.NofitOf(pairs[k].first, pairs[k].second);
  };
  std::vector<std::thread> side;
  for (int32_t t = 1; t < threads; ++t) side.emplace_back(work);
  work();
  for (std::thread& t : side) t.join();
}

// A fixed sequence of pseudo-random numbers: the same items get the same
// orders.
struct Sequence {
  uint32_t state = 0x2545F491u;
  uint32_t Next(uint32_t below) {
    state = state * 1664525u + 1013904223u;
    return below == 0 ? 0 : (state >> 8) % below;
  }
};

// Runs one job per index side by side, at most `threads` at once.
template <typename Job>
void SideBySide(size_t count, int32_t threads, const Job& job) {
  std::atomic<size_t> next{0};
  auto work = [&] {
    for (size_t k; (k = next++) < count;) job(k);
  };
  std::vector<std::thread> side;
  for (int32_t t = 1; t < std::min<int32_t>(threads, static_cast<int32_t>(count)); ++t) side.emplace_back(work);
  work();
  for (std::thread& t : side) t.join();
}

}  // namespace

std::vector<NofitPlace> NofitFill(const std::vector<NofitItem>& items, const NofitOptions& options) {
  Prepared pr;
  if (!Prepare(items, options, pr)) return std::vector<NofitPlace>(items.size());
  std::vector<int32_t> order(items.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int32_t>(i);
  return FillOnce(items, options, options.waste, pr, order).places;
}

NofitLay NofitBestLay(const std::vector<NofitItem>& items, const NofitOptions& options, const NofitSearch& search) {
  NofitLay lay;
  lay.order.resize(items.size());
  for (size_t i = 0; i < items.size(); ++i) lay.order[i] = static_cast<int32_t>(i);
  lay.places.assign(items.size(), {});
  Prepared pr;
  if (search.wastes.empty() || !Prepare(items, options, pr)) return lay;
  const int32_t threads = std::max(1, search.threads);
  const std::vector<std::pair<int32_t, int32_t>> pairs = NeededNofits(pr);
  if (search.nofitWork > 0 && NofitWork(pr, pairs) > search.nofitWork) return lay;
  MakeNofits(pr, pairs, threads);
  lay.made = true;
  // The items' own order at every weight; the best, the first on a tie.
  std::vector<Fill> fills(search.wastes.size());
  SideBySide(fills.size(), threads, [&](size_t f) { fills[f] = FillOnce(items, options, search.wastes[f], pr, lay.order); });
  size_t bestWaste = 0;
  for (size_t f = 1; f < fills.size(); ++f)
    if (fills[f].Better(fills[bestWaste])) bestWaste = f;
  Fill best = std::move(fills[bestWaste]);
  lay.waste = search.wastes[bestWaste];
  if (search.first) {
    search.first->laid = best.laid;
    search.first->length = best.length;
    search.first->ready = true;
  }
  // Then orders searched from the best: each round tries `tries` orders,
  // each with one item moved to an earlier place, and keeps the best when
  // it lays more, or as many shorter.
  int32_t rounds = search.rounds;
  if (search.work > 0) {
    double corners = 0;
    for (const std::vector<int32_t>& turns : pr.shapeOf)
      if (!turns.empty()) corners += static_cast<double>(pr.shapes[static_cast<size_t>(turns.front())].core.size());
    const double round = std::max(1.0, corners * static_cast<double>(items.size()));
    rounds = static_cast<int32_t>(std::min<double>(rounds, std::floor(search.work / round)));
  }
  Sequence random;
  std::vector<std::vector<int32_t>> tried(static_cast<size_t>(std::max(1, search.tries)));
  std::vector<Fill> got(tried.size());
  for (int32_t r = 0; r < rounds && items.size() > 1; ++r) {
    if (options.stop && options.stop->load()) break;
    for (std::vector<int32_t>& o : tried) {
      o = lay.order;
      const size_t from = random.Next(static_cast<uint32_t>(o.size()));
      const size_t to = random.Next(static_cast<uint32_t>(from + 1));
      const int32_t moved = o[from];
      o.erase(o.begin() + static_cast<std::ptrdiff_t>(from));
      o.insert(o.begin() + static_cast<std::ptrdiff_t>(to), moved);
    }
    SideBySide(tried.size(), threads, [&](size_t k) { got[k] = FillOnce(items, options, lay.waste, pr, tried[k]); });
    size_t k = 0;
    for (size_t j = 1; j < got.size(); ++j)
      if (got[j].Better(got[k])) k = j;
    if (options.stop && options.stop->load()) break;
    if (got[k].Better(best)) best = std::move(got[k]), lay.order = tried[k];
  }
  lay.places = std::move(best.places);
  return lay;
}

}  // namespace marker::placement
