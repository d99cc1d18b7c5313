// Vudo's automatic lay on a fixed set, with the efficiency of every lay as a
// counter and a table at the end beside the figures to reach:
//   - the shirt of testing/fixtures/garments/Lay4x12 (12 pieces, sizes S, M,
//     L, XL), one garment a size on 150 cm fabric with "Fix 180": "Start Lay"
//     under 1 s and at least 80 %, "Optimal" (its search given 3 s) under 5 s
//     and at least 84 %;
//   - that set 83 times at a fifth of its size (3,984 pieces) by "Start
//     Lay", under 1.2 s, the same lay as before (its "lay" counter);
//   - the ESICUP garment instances of testing/fixtures/nesting, read from
//     their JSON as the pieces of a marker (demands as stock, turns 0/180 as
//     "Revers(180)" rules): "Start Lay" within 8 density points of the best
//     known in under 2 s, "Optimal" with its search's 60 s (or
//     PROTAMSU_LAY_SECONDS; its extra passes declined, so one budget)
//     within 3;
//   - every lay judged valid by exact polygon intersection (Clipper), not by
//     the lay's own overlap test;
//   - beside each, libnest2d's lay of the same outlines where it is built
//     (bench/libnest2d_lay.h);
//   - and a plain bottom-left fill (by descending area, each piece
//     at the smallest x, then y, of a 5 mm grid where it overlaps nothing)
//     that "Start Lay" must beat by 3 points.
#include <benchmark/benchmark.h>
#include <polyclipping/clipper.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/libnest2d_lay.h"
#include "geometry/tools_implementation.h"
#include "marker/command/assortment.h"
#include "marker/command/auto_lay.h"
#include "marker/command/engine.h"
#include "marker/files/garments.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/main_window.h"
#include "marker/view/views.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

#ifndef PROTAMSU_FIXTURE_DIR
#define PROTAMSU_FIXTURE_DIR "testing/fixtures"
#endif

namespace {

namespace files = marker::files;
using Clock = std::chrono::steady_clock;

std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---------------------------------------------------------------------------
// A marker program with its main window on the test window system.

struct Marker {
  protamsu::testing::TempDrive drive{"bench_auto_lay", {"ProTamsu/Temp", "ProTamsu/Gar"}};
  platform::ui::test::TestUi t;
  platform::Canvas fabric{1280, 600}, overview{1280, 120}, palette{130, 180};
  std::unique_ptr<platform::FolderQueue> queue = std::make_unique<platform::FolderQueue>(drive.Host("printed"));
  std::unique_ptr<platform::Printer> printer = std::make_unique<platform::Printer>(*queue);
  std::unique_ptr<platform::RawSpooler> spooler = std::make_unique<platform::RawSpooler>(*queue);
  std::unique_ptr<platform::Services> os;
  vorlix::ToolsImplementation tools;
  std::unique_ptr<marker::Program> p = std::make_unique<marker::Program>();

  Marker() {
    marker::Program& q = *p;
    os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, fabric, *printer, *spooler});
    q.os = os.get();
    q.tools = &tools;
    q.canvases.FabricPict = &fabric;
    q.canvases.oView = &overview;
    q.canvases.RtMr = &palette;
    q.words.messages.LineBreak = "\r\n";
    marker::shell::RegisterMarkerWindow(q);
    platform::ui::Show(t.ui, marker::shell::MarkerWindow(q));
    marker::command::RegisterMarkerCommands(q);
  }

  // Every message is answered by its default: the lay's notice is counted.
  void Run(const std::string& keyword, const std::string& answer = "") {
    marker::command::MarkerStepTable& s = p->steps;
    s.MarkerCommandKeyword = keyword;
    s.Text[1] = answer;
    marker::command::RunAutoMarkCommand(*p);
  }
  // Each run lays the whole set: "Start Lay" keeps what lies, so what the
  // run before laid goes back to the stock first (the rules stay).
  double StartLay() {
    p->steps.MarkerCommandKeyword = "Auto_StartLay";
    marker::shell::ReleaseAllPieces(*p);
    const auto t0 = Clock::now();
    Run("Auto_StartLay");
    p->steps.MarkerCommandKeyword.clear();
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
  // The button, then "N" to the first pass: each pass the user takes runs
  // one more budget of the search's time, and the figures here are those
  // of one budget (60 s, or PROTAMSU_LAY_SECONDS).
  double Optimal() {
    const auto t0 = Clock::now();
    marker::command::MarkerStepTable& s = p->steps;
    s.StepCount = 0;
    p->autoLay.OptimalPassCount = 0;
    Run("Auto_Optimal");
    if (s.StepCount >= 1 && s.MarkerCommandKeyword == "Auto_Optimal") Run("Auto_Optimal", "N");
    marker::command::EndMarkerCommand(*p);
    return std::chrono::duration<double>(Clock::now() - t0).count();
  }
  int Left() const {
    int n = 0;
    for (int16_t k = 1; k <= p->pieces.MarkerPieceCount; ++k) n += p->pieces.Piece(k).LaidFlag == 0 ? 1 : 0;
    return n;
  }
  double Efficiency() const { return p->fabric.Efficiency; }

  // The lay judged by exact polygon intersection (Clipper on integers of a
  // 10^-12 share of the lay's extent, finer than the single-precision places
  // themselves: a coarser grid moves edges that meet within a float's step
  // into each other), not by the lay's own test: the pairs of laid pieces
  // that share more than 1e-5 of the smaller one's area, and the pieces
  // whose outline leaves the fabric by more than a float's step.
  int Faults() {
    auto& pc = p->pieces;
    marker::placement::UpdateMarkerLength(*p);
    const double w = p->fabric.FabricWidth, step = 1e-6 * w;
    const double unit = 1e12 / std::max({1.0, static_cast<double>(w), static_cast<double>(p->fabric.UsedLength)});
    std::vector<ClipperLib::Path> laid;
    std::vector<std::vector<std::pair<float, float>>> exact;  // the same outlines as laid, for a dump
    int faults = 0;
    for (int16_t k = 1; k <= pc.MarkerPieceCount; ++k) {
      const files::MarkerPiece& mp = pc.Piece(k);
      if (mp.LaidFlag == 0) continue;
      ClipperLib::Path path;
      exact.emplace_back();
      bool outside = false;
      for (int32_t i = 0; i + 1 < mp.OutlineCount; ++i) {
        const size_t at = files::PointStore::At(mp.FirstPoint + i);
        const double x = pc.MarkerPointStore.PlacedX[at], y = pc.MarkerPointStore.PlacedY[at];
        exact.back().emplace_back(static_cast<float>(x), static_cast<float>(y));
        outside = outside || x < -step || y < -step || y > w + step;
        path.push_back({static_cast<ClipperLib::cInt>(std::llround(x * unit)), static_cast<ClipperLib::cInt>(std::llround(y * unit))});
      }
      faults += outside ? 1 : 0;
      if (outside) std::fprintf(stderr, "fault: piece %d leaves the fabric\n", k);
      laid.push_back(std::move(path));
    }
    for (size_t i = 0; i < laid.size(); ++i)
      for (size_t j = i + 1; j < laid.size(); ++j) {
        ClipperLib::Clipper c;
        c.AddPath(laid[i], ClipperLib::ptSubject, true);
        c.AddPath(laid[j], ClipperLib::ptClip, true);
        ClipperLib::Paths shared;
        c.Execute(ClipperLib::ctIntersection, shared, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
        double area = 0;
        for (const ClipperLib::Path& q : shared) area += std::fabs(ClipperLib::Area(q));
        const double smaller = std::min(std::fabs(ClipperLib::Area(laid[i])), std::fabs(ClipperLib::Area(laid[j])));
        if (area > 1e-5 * smaller) {
          ++faults;
          std::fprintf(stderr, "fault: laid outlines %zu and %zu share %.3g of the smaller's area\n", i + 1, j + 1, area / smaller);
          if (std::getenv("PROTAMSU_LAY_DUMP"))
            for (size_t q : {i, j}) {
              std::fprintf(stderr, "outline");
              for (const auto& [x, y] : exact[q]) std::fprintf(stderr, " %.9g %.9g", x, y);
              std::fprintf(stderr, "\n");
            }
        }
      }
    return faults;
  }
};

// The shirt in four sizes, `garments` of each, shrunk by `scale`.
std::unique_ptr<Marker> Shirt(int16_t garments, float scale) {
  auto m = std::make_unique<Marker>();
  marker::Program& q = *m->p;
  const std::string dir = std::string(PROTAMSU_FIXTURE_DIR) + "/garments/";
  for (const char* f : {"Lay4x12.Gar", "Lay4x12S.Gam", "Lay4x12M.Gam", "Lay4x12L.Gam", "Lay4x12XL.Gam"})
    m->drive.Put(m->drive.Host("ProTamsu") / "Gar" / f, Slurp(dir + f));
  m->t.windows.ExpectFile("C:\\ProTamsu\\Gar\\Lay4x12.Gar");
  files::LoadGarmentsIntoMarker(q);
  for (int16_t c = 1; c <= q.pieces.GarmentCodeCount; ++c) q.pieces.Code(c).CodeAssortCount = garments;
  if (!marker::command::RunAssortment(q)) std::fprintf(stderr, "the shirt's assortment was refused\n");
  auto& pc = q.pieces;
  if (scale != 1) {
    for (int16_t k = 1; k <= pc.MarkerPieceCount; ++k) {
      files::MarkerPiece& mp = pc.Piece(k);
      for (int32_t i = 0; i < mp.OutlineCount + mp.InnerCount; ++i) {
        const size_t at = files::PointStore::At(mp.FirstPoint + i);
        pc.MarkerPointStore.SourceX[at] *= scale, pc.MarkerPointStore.SourceY[at] *= scale;
      }
      mp.XMin *= scale, mp.XMax *= scale, mp.YMin *= scale, mp.YMax *= scale;
      marker::placement::PlacePieceGeometry(q, k);
    }
    marker::placement::ComputePieceAreaPerimeter(q, 0);
  }
  pc.CurrentStyleCode = 1;
  q.fabric.FabricWidth = 150;
  q.fabric.MarkerLengthLimit = 16000;
  q.shell.settings.FixDirection = 180;
  q.autoLay.SearchSeconds = 3;
  // PROTAMSU_LAY_START_ROUNDS=0 leaves out Start Lay's short search, so that
  // the rows' lay alone compares across builds whatever its time.
  if (const char* rounds = std::getenv("PROTAMSU_LAY_START_ROUNDS")) q.autoLay.StartRounds = std::atoi(rounds);
  marker::view::ResetFabricView(q);
  return m;
}

// ---------------------------------------------------------------------------
// The ESICUP instances: strip_height, then items with demand,
// allowed_orientations and shape.data. Only what the fixtures hold is read.

struct Instance {
  std::string name;
  double width = 0, bestKnown = 0;
  struct Item {
    int demand = 0;
    std::vector<double> turns;
    std::vector<std::pair<double, double>> points;
  };
  std::vector<Item> items;
};

// The numbers of the JSON array starting at `at` ('['), nested or not.
std::vector<double> Numbers(const std::string& s, size_t at, size_t& end) {
  std::vector<double> out;
  int depth = 0;
  for (size_t i = at; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '[') ++depth;
    else if (c == ']') {
      if (--depth == 0) {
        end = i;
        return out;
      }
    } else if (c == '-' || (c >= '0' && c <= '9')) {
      char* stop = nullptr;
      out.push_back(std::strtod(s.c_str() + i, &stop));
      i = static_cast<size_t>(stop - s.c_str()) - 1;
    }
  }
  end = s.size();
  return out;
}

double BestKnown(const std::string& name) {
  std::istringstream csv(Slurp(std::string(PROTAMSU_FIXTURE_DIR) + "/nesting/best-known-densities.csv"));
  std::string line;
  while (std::getline(csv, line)) {
    std::vector<std::string> cells;
    std::stringstream l(line);
    for (std::string c; std::getline(l, c, ',');) cells.push_back(c);
    if (cells.size() > 6 && cells[0] == name) return std::atof(cells[6].c_str());
  }
  return 0;
}

Instance ReadInstance(const std::string& name) {
  Instance in;
  in.name = name;
  in.bestKnown = BestKnown(name);
  const std::string s = Slurp(std::string(PROTAMSU_FIXTURE_DIR) + "/nesting/" + name + ".json");
  if (size_t h = s.find("\"strip_height\""); h != std::string::npos) in.width = std::atof(s.c_str() + s.find(':', h) + 1);
  size_t at = 0;
  while ((at = s.find("\"demand\"", at)) != std::string::npos) {
    Instance::Item item;
    item.demand = std::atoi(s.c_str() + s.find(':', at) + 1);
    size_t end = at;
    const size_t o = s.find("\"allowed_orientations\"", at);
    item.turns = Numbers(s, s.find('[', o), end);
    const size_t d = s.find("\"data\"", end);
    const std::vector<double> xy = Numbers(s, s.find('[', d), end);
    for (size_t k = 0; k + 1 < xy.size(); k += 2) item.points.emplace_back(xy[k], xy[k + 1]);
    if (item.points.size() > 1 && item.points.front() == item.points.back()) item.points.pop_back();
    in.items.push_back(std::move(item));
    at = end;
  }
  return in;
}

// The instance as one line of pieces, one slot a piece, each in stock once;
// a piece that may lie turned gets "Revers(180)".
std::unique_ptr<Marker> Nest(const Instance& in) {
  auto m = std::make_unique<Marker>();
  marker::Program& q = *m->p;
  auto& pc = q.pieces;
  int16_t n = 0;
  int32_t slot = files::kFirstGarmentSlot;
  for (const Instance::Item& item : in.items)
    for (int d = 0; d < item.demand; ++d) {
      files::MarkerPiece& mp = pc.Piece(++n);
      mp.FirstPoint = slot;
      mp.OutlineCount = static_cast<int16_t>(item.points.size() + 1);
      mp.XMin = mp.YMin = 1e30f, mp.XMax = mp.YMax = -1e30f;
      for (size_t k = 0; k <= item.points.size(); ++k) {
        const auto [x, y] = item.points[k % item.points.size()];
        const size_t at = files::PointStore::At(slot++);
        pc.MarkerPointStore.SourceX[at] = static_cast<float>(x), pc.MarkerPointStore.SourceY[at] = static_cast<float>(y);
        pc.MarkerPointStore.PointKind[at] = k == 0 ? 0 : 1;
        mp.XMin = std::min(mp.XMin, static_cast<float>(x)), mp.XMax = std::max(mp.XMax, static_cast<float>(x));
        mp.YMin = std::min(mp.YMin, static_cast<float>(y)), mp.YMax = std::max(mp.YMax, static_cast<float>(y));
      }
      marker::placement::PlacePieceGeometry(q, n);
      pc.SlotStock(n, 1) = 1;
      if (item.turns.size() > 1) q.autoLay.TurnMode(n, 1) = marker::placement::kAutoTurnMay180;
    }
  pc.MarkerPieceCount = pc.GarmentPieceCount = n;
  pc.AssortLineCount = 1;
  pc.Line(1) = {"ESICUP", n, in.name, 1, ""};
  pc.CurrentStyleCode = 1;
  marker::placement::ComputePieceAreaPerimeter(q, 0);
  q.fabric.FabricWidth = static_cast<float>(in.width);
  q.fabric.MarkerLengthLimit = static_cast<float>(in.width * 1000);
  q.shell.settings.FixDirection = 180;
  q.autoLay.Prepared = 1;  // the rules above are the instance's
  // The search's time: 60 s as the panel's default, or PROTAMSU_LAY_SECONDS.
  const char* secs = std::getenv("PROTAMSU_LAY_SECONDS");
  q.autoLay.SearchSeconds = secs ? static_cast<float>(std::atof(secs)) : 60.0f;
  // Its trials: one a core unless PROTAMSU_LAY_THREADS names how many (on
  // a shared machine a fixed count keeps runs comparable).
  if (const char* threads = std::getenv("PROTAMSU_LAY_THREADS")) q.autoLay.SearchThreads = static_cast<int16_t>(std::atoi(threads));
  // Its work in rounds a trial (PROTAMSU_LAY_ROUNDS, with PROTAMSU_LAY_SECONDS
  // long enough not to cut it) and its seed (PROTAMSU_LAY_SEED): the same lay
  // on any load, so that two searches compare on a busy machine.
  if (const char* rounds = std::getenv("PROTAMSU_LAY_ROUNDS")) q.autoLay.SearchRounds = std::atoi(rounds);
  if (const char* seed = std::getenv("PROTAMSU_LAY_SEED")) q.autoLay.SearchSeed = static_cast<uint32_t>(std::atoi(seed));
  marker::view::ResetFabricView(q);
  return m;
}

// ---------------------------------------------------------------------------
// The plain bottom-left fill: cells of a 5 mm grid (the width / 300 on the
// instances), a piece covering every cell its outline reaches.

struct Cells {
  double g = 1;
  int rows = 0;
  std::vector<std::vector<uint8_t>> used;  // per row, along x
};

// Per row of the grid from the piece's lowest y: the first and last cell
// its outline reaches, from its leftmost x.
std::vector<std::pair<int, int>> Raster(const std::vector<std::pair<double, double>>& pts, double g) {
  double x0 = 1e300, y0 = 1e300, y1 = -1e300;
  for (const auto& [x, y] : pts) x0 = std::min(x0, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  const int rows = std::max(1, static_cast<int>(std::ceil((y1 - y0) / g - 1e-9)));
  std::vector<double> lo(static_cast<size_t>(rows), 1e300), hi(static_cast<size_t>(rows), -1e300);
  for (size_t i = 0; i < pts.size(); ++i) {
    auto [ax, ay] = pts[i];
    auto [bx, by] = pts[(i + 1) % pts.size()];
    ax -= x0, bx -= x0, ay -= y0, by -= y0;
    const int r0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) / g))), r1 = std::min(rows - 1, static_cast<int>(std::floor(std::max(ay, by) / g)));
    for (int r = r0; r <= r1; ++r) {
      const double rb = r * g, rt = rb + g;
      double xa = ax, xb = bx;
      if (ay != by) {
        const double ya = std::clamp(rb, std::min(ay, by), std::max(ay, by)), yb = std::clamp(rt, std::min(ay, by), std::max(ay, by));
        xa = ax + (bx - ax) * (ya - ay) / (by - ay), xb = ax + (bx - ax) * (yb - ay) / (by - ay);
      }
      lo[static_cast<size_t>(r)] = std::min({lo[static_cast<size_t>(r)], xa, xb});
      hi[static_cast<size_t>(r)] = std::max({hi[static_cast<size_t>(r)], xa, xb});
    }
  }
  std::vector<std::pair<int, int>> out;
  for (int r = 0; r < rows; ++r)
    out.emplace_back(static_cast<int>(std::floor(lo[static_cast<size_t>(r)] / g)), static_cast<int>(std::ceil(hi[static_cast<size_t>(r)] / g)) - 1);
  return out;
}

struct Fill {
  double efficiency = 0, length = 0, seconds = 0;
  int left = 0;
};

Fill BottomLeft(const std::vector<std::vector<std::pair<double, double>>>& pieces, const std::vector<bool>& turnable, double width, double g) {
  const auto t0 = Clock::now();
  Cells c;
  c.g = g;
  c.rows = static_cast<int>(std::floor(width / g));
  c.used.assign(static_cast<size_t>(c.rows), {});
  std::vector<size_t> order(pieces.size());
  std::vector<double> area(pieces.size());
  double total = 0;
  for (size_t i = 0; i < pieces.size(); ++i) {
    order[i] = i;
    double a = 0;
    const auto& p = pieces[i];
    for (size_t k = 0; k < p.size(); ++k) a += p[k].first * p[(k + 1) % p.size()].second - p[(k + 1) % p.size()].first * p[k].second;
    area[i] = std::fabs(a) / 2;
  }
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return area[a] > area[b]; });
  Fill f;
  double length = 0;
  for (size_t i : order) {
    int bestX = -1, bestY = 0;
    std::vector<std::pair<int, int>> best;
    double bestW = 0;
    for (int turn = 0; turn < (turnable[i] ? 2 : 1); ++turn) {
      std::vector<std::pair<double, double>> pts = pieces[i];
      if (turn == 1)
        for (auto& [x, y] : pts) x = -x, y = -y;
      const std::vector<std::pair<int, int>> r = Raster(pts, g);
      double x0 = 1e300, x1 = -1e300;
      for (const auto& q : pts) x0 = std::min(x0, q.first), x1 = std::max(x1, q.first);
      const int rows = static_cast<int>(r.size());
      if (rows > c.rows) continue;
      // The smallest x, then y: columns from the left, each row from the bottom.
      for (int x = 0; bestX < 0 || x < bestX; ++x) {
        int found = -1;
        for (int y = 0; y + rows <= c.rows && found < 0; ++y) {
          bool free = true;
          for (int j = 0; j < rows && free; ++j) {
            const std::vector<uint8_t>& row = c.used[static_cast<size_t>(y + j)];
            for (int k = r[static_cast<size_t>(j)].first + x; k <= r[static_cast<size_t>(j)].second + x && free; ++k)
              free = k >= static_cast<int>(row.size()) || row[static_cast<size_t>(k)] == 0;
          }
          if (free) found = y;
        }
        if (found >= 0) {
          if (bestX < 0 || x < bestX) bestX = x, bestY = found, best = r, bestW = x1 - x0;
          break;
        }
      }
    }
    if (bestX < 0) {
      ++f.left;
      continue;
    }
    for (int j = 0; j < static_cast<int>(best.size()); ++j) {
      std::vector<uint8_t>& row = c.used[static_cast<size_t>(bestY + j)];
      const int last = best[static_cast<size_t>(j)].second + bestX;
      if (static_cast<int>(row.size()) <= last) row.resize(static_cast<size_t>(last + 1), 0);
      for (int k = best[static_cast<size_t>(j)].first + bestX; k <= last; ++k) row[static_cast<size_t>(k)] = 1;
    }
    length = std::max(length, bestX * g + bestW);
    total += area[i];
  }
  f.length = length;
  f.efficiency = length > 0 ? total / (width * length) * 100 : 0;
  f.seconds = std::chrono::duration<double>(Clock::now() - t0).count();
  return f;
}

// The outlines of a marker's pieces as they lie in stock (turned by nothing).
void StockOutlines(Marker& m, std::vector<std::vector<std::pair<double, double>>>& pieces, std::vector<bool>& turnable) {
  marker::Program& q = *m.p;
  for (int16_t k = 1; k <= q.pieces.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = q.pieces.Piece(k);
    std::vector<std::pair<double, double>> pts;
    for (int32_t i = 0; i + 1 < mp.OutlineCount; ++i) {
      const size_t at = files::PointStore::At(mp.FirstPoint + i);
      pts.emplace_back(q.pieces.MarkerPointStore.SourceX[at], q.pieces.MarkerPointStore.SourceY[at]);
    }
    pieces.push_back(std::move(pts));
    turnable.push_back(q.shell.settings.FixDirection != 360);
  }
}

Fill BottomLeftOf(Marker& m, double g) {
  std::vector<std::vector<std::pair<double, double>>> pieces;
  std::vector<bool> turnable;
  StockOutlines(m, pieces, turnable);
  return BottomLeft(pieces, turnable, m.p->fabric.FabricWidth, g);
}

benchmarker::Nest2dResult Nest2dOf(Marker& m) {
  std::vector<std::vector<std::pair<double, double>>> pieces;
  std::vector<bool> turnable;
  StockOutlines(m, pieces, turnable);
  return benchmarker::Nest2dLay(pieces, turnable, m.p->fabric.FabricWidth);
}

// ---------------------------------------------------------------------------
// The results, printed as a table after the last benchmark.

struct Row {
  std::string set;
  double start = 0, startSeconds = 0, optimal = 0, optimalSeconds = 0, bestKnown = 0, bottomLeft = 0;
  benchmarker::Nest2dResult nest2d;
  int startLeft = 0, optimalLeft = 0;
  int startFaults = -1, optimalFaults = -1;  // overlapping pairs and pieces off the fabric, -1 not judged
  double startGoal = 0, optimalGoal = 0, startLimit = 0, optimalLimit = 0;
};
std::map<std::string, Row>& Rows() {
  static std::map<std::string, Row> rows;
  return rows;
}

void Counters(benchmark::State& state, const Marker& m) {
  state.counters["efficiency"] = m.Efficiency();
  state.counters["left"] = m.Left();
  state.counters["pieces"] = m.p->pieces.MarkerPieceCount;
  state.counters["passes"] = static_cast<double>(m.p->autoLay.SearchPasses);  // the search's work, summed over its trials
  // Every piece's place and turn, folded: equal lays give equal figures.
  uint32_t lay = 2166136261u;
  for (int16_t k = 1; k <= m.p->pieces.MarkerPieceCount; ++k) {
    const files::MarkerPiece& mp = m.p->pieces.Piece(k);
    for (const float v : {mp.PosX, mp.PosY, mp.PieceAngle, static_cast<float>(mp.LaidFlag)}) {
      uint32_t bits = 0;
      std::memcpy(&bits, &v, sizeof bits);
      lay = (lay ^ bits) * 16777619u;
    }
  }
  state.counters["lay"] = static_cast<double>(lay % 1000000);
}

void BM_ShirtStartLay(benchmark::State& state) {
  auto m = Shirt(1, 1);
  Row& r = Rows()["Lay4x12"];
  r.set = "Lay4x12 (48 pieces)";
  for (auto _ : state) r.startSeconds = m->StartLay();
  r.start = m->Efficiency(), r.startLeft = m->Left(), r.startGoal = 80, r.startLimit = 1;
  r.bottomLeft = BottomLeftOf(*m, 0.5).efficiency;
  Counters(state, *m);
}
BENCHMARK(BM_ShirtStartLay)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShirtOptimal(benchmark::State& state) {
  auto m = Shirt(1, 1);
  Row& r = Rows()["Lay4x12"];
  for (auto _ : state) r.optimalSeconds = m->Optimal();
  r.optimal = m->Efficiency(), r.optimalLeft = m->Left(), r.optimalGoal = 84, r.optimalLimit = 5;
  r.nest2d = Nest2dOf(*m);
  Counters(state, *m);
}
BENCHMARK(BM_ShirtOptimal)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ShirtFifthStartLay(benchmark::State& state) {
  auto m = Shirt(83, 0.2f);
  Row& r = Rows()["Lay4x12x83"];
  r.set = "Lay4x12 x 83 at 1/5 (3984 pieces)";
  for (auto _ : state) r.startSeconds = m->StartLay();
  r.start = m->Efficiency(), r.startLeft = m->Left(), r.startLimit = 1.2;
  Counters(state, *m);
}
BENCHMARK(BM_ShirtFifthStartLay)->Unit(benchmark::kMillisecond)->Iterations(1);

void Esicup(benchmark::State& state, const char* name, bool optimal) {
  const Instance in = ReadInstance(name);
  auto m = Nest(in);
  Row& r = Rows()[name];
  r.set = name;
  r.bestKnown = in.bestKnown;
  for (auto _ : state) {
    if (optimal) r.optimalSeconds = m->Optimal();
    else r.startSeconds = m->StartLay();
  }
  if (optimal) {
    r.optimal = m->Efficiency(), r.optimalLeft = m->Left(), r.optimalGoal = in.bestKnown - 3;
    r.optimalLimit = m->p->autoLay.SearchSeconds + 10;  // the search's time and the lay before it
    r.optimalFaults = m->Faults();
    r.nest2d = Nest2dOf(*m);
  } else {
    r.start = m->Efficiency(), r.startLeft = m->Left(), r.startGoal = in.bestKnown - 8, r.startLimit = 2;
    r.startFaults = m->Faults();
    r.bottomLeft = BottomLeftOf(*m, in.width / 300).efficiency;
  }
  Counters(state, *m);
  state.counters["best_known"] = in.bestKnown;
  state.counters["faults"] = optimal ? r.optimalFaults : r.startFaults;
}
void BM_EsicupStartLay(benchmark::State& state, const char* name) { Esicup(state, name, false); }
void BM_EsicupOptimal(benchmark::State& state, const char* name) { Esicup(state, name, true); }
BENCHMARK_CAPTURE(BM_EsicupStartLay, albano, "albano")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupStartLay, dagli, "dagli")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupStartLay, shirts, "shirts")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupStartLay, swim, "swim")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupStartLay, trousers, "trousers")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupOptimal, albano, "albano")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupOptimal, dagli, "dagli")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupOptimal, shirts, "shirts")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupOptimal, swim, "swim")->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_EsicupOptimal, trousers, "trousers")->Unit(benchmark::kMillisecond)->Iterations(1);

// The table: each lay's efficiency and time beside its goal; a figure that
// falls short is marked with an asterisk.
void BM_Summary(benchmark::State& state) {
  for (auto _ : state) {
  }
  std::printf("\n%-36s %18s %18s %10s %12s %18s\n", "set", "Start Lay % (s)", "Optimal % (s)", "best known", "bottom-left",
              "libnest2d % (s)");
  bool shortfall = false;
  for (const auto& [key, r] : Rows()) {
    auto cell = [&](double eff, double secs, double goal, double limit, int left, int faults) {
      const bool miss = (goal > 0 && eff < goal) || (limit > 0 && secs > limit) || left > 0 || faults > 0;
      shortfall = shortfall || miss;
      char buf[64];
      std::snprintf(buf, sizeof buf, "%6.2f (%6.2f)%s%s", eff, secs, faults > 0 ? "!" : "", miss ? "*" : " ");
      return std::string(buf);
    };
    char nest[48] = "";
    if (r.nest2d.built)
      std::snprintf(nest, sizeof nest, "%6.2f (%6.2f)%s", r.nest2d.efficiency, r.nest2d.seconds, r.nest2d.left > 0 ? " left" : "");
    const double optimalGoal = r.optimalGoal;
    std::printf("%-36s %18s %18s %10.2f %12.2f %18s\n", r.set.c_str(),
                cell(r.start, r.startSeconds, std::max(r.startGoal, r.bottomLeft + 3), r.startLimit, r.startLeft, r.startFaults).c_str(),
                r.optimalSeconds > 0 ? cell(r.optimal, r.optimalSeconds, optimalGoal, r.optimalLimit, r.optimalLeft, r.optimalFaults).c_str() : "",
                r.bestKnown, r.bottomLeft, nest);
  }
  std::printf("\n* short of its goal: Start Lay at least the bottom-left fill + 3 and its own floor (80 %% for\n"
              "  Lay4x12, best known - 8 on ESICUP) within 2 s; Optimal at least 84 %% on Lay4x12 and best known\n"
              "  - 3 on ESICUP within its search time (PROTAMSU_LAY_SECONDS, 60 s unless set) and the lay before\n"
              "  it; no piece left in stock.\n"
              "! a lay that is not valid by exact polygon intersection (two pieces sharing more than 1e-5 of the\n"
              "  smaller one's area, or a piece off the fabric).\n");
}
BENCHMARK(BM_Summary)->Iterations(1);

}  // namespace
