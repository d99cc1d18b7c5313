// A seam finished round a piece, then darts opened in its edges (or the
// darts first): however wide the seam against a dart's mouth, however the
// dart slants, wherever it stands on its edge, the cut line is one ring that
// never crosses itself, lies nowhere nearer the sew line than its width nor
// farther than the mitre of the corner it turns (a square corner's where it
// bridges a mouth), and keeps its width along the sides away from the darts;
// live, replayed, and in a graded size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "testing/seam_sides.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

constexpr int16_t kGraded = 3;  // a typed control point made a corner and a grade point

struct Pt {
  double x, y;
};

struct SeamAtOpenDartTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    darts::RegisterDartCommands(p);
    seams::RegisterSeamCommands(p);
    pieces::RegisterParallelCurveRecords(p);
    // Two sizes of one code: the piece is W wide, 20 and 24.
    TwoSizesOf("W", 20, 24);
    p.settings.CurveSectionCount = 1;
  }

  std::vector<Pt> Section(int k) const {
    std::vector<Pt> out;
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectLast[8];
    const int16_t last = h == 0 ? 0 : store::SectionEnd(s, h, k);
    if (last == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, k - 1);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e]});
    } while (e != last && e != 0 && out.size() < 5000);
    return out;
  }

  // The numbers of section k's vertices, in order.
  std::vector<int16_t> Numbers(int k) const {
    std::vector<int16_t> out;
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectLast[8];
    const int16_t last = h == 0 ? 0 : store::SectionEnd(s, h, k);
    if (last == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, k - 1);
    do {
      e = s.ElemNext[e];
      out.push_back(s.ElemNumber[e]);
    } while (e != last && e != 0 && out.size() < 5000);
    return out;
  }

  // The seam finished `width` wide, its loops removed at `level` (0 none).
  void FinishSeam(const std::string& width, int level = 0) {
    Select();
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type(width);
    if (level != 0) {
      run.Define("Sem_Eliminate", {{cmd::kStepValue, "", "Integer 0~4"}});
      run.Type(std::to_string(level));
    }
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
  }
};

double SegmentDistance(Pt q, Pt a, Pt b) {
  const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  const double t = l2 > 0 ? std::clamp(((q.x - a.x) * dx + (q.y - a.y) * dy) / l2, 0.0, 1.0) : 0.0;
  return std::hypot(q.x - (a.x + t * dx), q.y - (a.y + t * dy));
}
double Distance(Pt q, const std::vector<Pt>& ring) {
  double best = 1e30;
  for (size_t i = 0; i + 1 < ring.size(); ++i) best = std::min(best, SegmentDistance(q, ring[i], ring[i + 1]));
  return best;
}
double Cross(Pt a, Pt b, Pt c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// The distinct vertices of a closed sew line, in order.
std::vector<Pt> Vertices(const std::vector<Pt>& sew) {
  std::vector<Pt> v;
  for (const Pt& q : sew)
    if (v.empty() || std::hypot(q.x - v.back().x, q.y - v.back().y) > 1e-6) v.push_back(q);
  while (v.size() > 1 && std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) <= 1e-6) v.pop_back();
  return v;
}

// An opened dart of the sew line: its mouth's first end A (where it was
// opened), its apex P and the mouth's other end B; whether the offsets of
// its legs, w wide, cross outside its mouth.
struct Mouth {
  Pt a, p, b;
  bool legsCross;
  double turn;  // the sharper of the turns the mouth makes with the sides beside it, in radians
};
// The opened darts of a sew line, in order round it: each apex is a corner
// where the line turns back against its way round between legs meeting at
// an acute angle. Read from the outline as it is: two darts may share a
// mouth's end (one typed by the other's), and a mouth may take a corner.
std::vector<Mouth> DartsOf(const std::vector<Pt>& v, double w) {
  double area = 0;
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) area += v[i].x * v[(i + 1) % n].y - v[(i + 1) % n].x * v[i].y;
  std::vector<Mouth> out;
  for (size_t i = 0; i < n && n >= 5; ++i) {
    const Pt before = v[(i + n - 2) % n], a = v[(i + n - 1) % n], p = v[i], b = v[(i + 1) % n], after = v[(i + 2) % n];
    if ((Cross(a, p, b) > 0) == (area > 0) || (a.x - p.x) * (b.x - p.x) + (a.y - p.y) * (b.y - p.y) <= 0) continue;
    // Each leg's line moved w to its outer side, and where the two meet.
    const double outward = area > 0 ? 1 : -1;
    auto moved = [w, outward](Pt f, Pt t, Pt& o, Pt& d) {
      const double l = std::hypot(t.x - f.x, t.y - f.y);
      d = {(t.x - f.x) / l, (t.y - f.y) / l};
      o = {f.x + outward * d.y * w, f.y - outward * d.x * w};
    };
    Pt oa, da, ob, db;
    moved(a, p, oa, da);
    moved(p, b, ob, db);
    const double den = da.x * db.y - da.y * db.x;
    const double s = ((ob.x - oa.x) * db.y - (ob.y - oa.y) * db.x) / den;
    const Pt x{oa.x + s * da.x, oa.y + s * da.y};
    auto turn = [](Pt f, Pt c, Pt t) {
      const double ux = c.x - f.x, uy = c.y - f.y, vx = t.x - c.x, vy = t.y - c.y;
      return std::atan2(std::fabs(ux * vy - uy * vx), ux * vx + uy * vy);
    };
    out.push_back({a, p, b, (Cross(a, b, x) > 0) != (Cross(a, b, p) > 0), std::max(turn(before, a, b), turn(a, b, after))});
  }
  return out;
}

// The cut line of the piece, w wide, round darts opened at `opened`.
void ExpectCleanCutLine(const SeamAtOpenDartTest& t, double w, const std::vector<Pt>& opened,
                        const std::string& where) {
  SCOPED_TRACE(where);
  const std::vector<Pt> sew = t.Section(1), cut = t.Section(2);
  ASSERT_GE(cut.size(), 5u);
  EXPECT_EQ(protamsu::testing::CutLineCrossings(t.p, t.p.layers.LayerObjectLast[8]), "");
  const std::vector<Pt> v = Vertices(sew);
  auto turn = [](const std::vector<Pt>& r) {
    double a = 0;
    for (size_t i = 0; i + 1 < r.size(); ++i) a += r[i].x * r[i + 1].y - r[i + 1].x * r[i].y;
    return a;
  };
  EXPECT_EQ(turn(cut) > 0, turn(sew) > 0) << "the cut line runs the sew line's way round";
  // The darts in the order they were opened, which is their order along
  // the edge from the corner before them all.
  std::vector<Mouth> darts = DartsOf(v, w);
  ASSERT_EQ(darts.size(), opened.size()) << "the opened darts' apexes";
  for (size_t n = 0; n < opened.size(); ++n) {
    // Opened on the edge, or where a dart before it moved the edge.
    EXPECT_LT(std::hypot(darts[n].a.x - opened[n].x, darts[n].a.y - opened[n].y), 3) << "dart " << n;
  }
  auto ofDart = [&](Pt q) {
    for (const Mouth& d : darts)
      for (const Pt& e : {d.a, d.p, d.b})
        if (std::hypot(q.x - e.x, q.y - e.y) < 1e-6) return &d;
    return static_cast<const Mouth*>(nullptr);
  };
  // The farthest a cut point may stand: a square corner's mitre, or past it
  // the mitre of the sharper corner nearest it; a dart whose legs' offsets
  // cross outside its mouth is bridged, its corners giving none but the
  // corner its mouth makes with a side (one that swallowed a corner).
  auto farthest = [&](Pt q) {
    double bound = w * std::sqrt(2.0);
    size_t near = 0;
    for (size_t i = 1; i < v.size(); ++i)
      if (std::hypot(q.x - v[i].x, q.y - v[i].y) < std::hypot(q.x - v[near].x, q.y - v[near].y)) near = i;
    const Pt c = v[near], before = v[(near + v.size() - 1) % v.size()], after = v[(near + 1) % v.size()];
    const Mouth* d = ofDart(c);
    if (d != nullptr && d->legsCross && d->turn < 0.9 * M_PI) bound = std::max(bound, w / std::cos(d->turn / 2));
    if (Cross(before, c, after) > 0 && !(d != nullptr && d->legsCross)) {
      const double turn = std::atan2(Cross(before, c, after), (c.x - before.x) * (after.x - c.x) +
                                                                    (c.y - before.y) * (after.y - c.y));
      bound = std::max(bound, w / std::cos(turn / 2));
    }
    return bound + 2e-3;
  };
  for (const Pt& q : cut) {
    const double d = Distance(q, sew);
    EXPECT_GE(d, w - 2e-3) << "a cut point in the allowance at " << q.x << "," << q.y;
    EXPECT_LE(d, farthest(q)) << "a spike at " << q.x << "," << q.y;
  }
  // A cut point numbered for a sew vertex away from the darts stands beside
  // it (a dart's numbers go to the points that bridge its mouth).
  const std::vector<int16_t> sewNumbers = t.Numbers(1), cutNumbers = t.Numbers(2);
  for (size_t i = 0; i < cut.size() && i < cutNumbers.size(); ++i) {
    double nearest = 1e30;
    bool ofADart = false;
    for (size_t j = 0; j < sew.size() && j < sewNumbers.size(); ++j)
      if (cutNumbers[i] != 0 && sewNumbers[j] + 10000 == cutNumbers[i]) {
        nearest = std::min(nearest, std::hypot(cut[i].x - sew[j].x, cut[i].y - sew[j].y));
        ofADart = ofADart || ofDart(sew[j]) != nullptr;
      }
    if (nearest < 1e30 && !ofADart) {
      EXPECT_LE(nearest, farthest(cut[i])) << "number " << cutNumbers[i] << " at " << cut[i].x << "," << cut[i].y;
    }
  }
  // The sides away from the darts keep the width all along.
  for (size_t i = 0; i < v.size(); ++i) {
    const Pt a = v[i], b = v[(i + 1) % v.size()];
    if (ofDart(a) != nullptr || ofDart(b) != nullptr) continue;
    for (double f = 0.1; f < 1; f += 0.2) {
      const Pt q{a.x + f * (b.x - a.x), a.y + f * (b.y - a.y)};
      bool nearDart = false;
      for (const Mouth& m : darts) nearDart = nearDart || Distance(q, {m.a, m.p, m.b}) < 2 * w + 3;
      if (!nearDart) {
        EXPECT_NEAR(Distance(q, cut), w, 1e-3) << "beside " << q.x << "," << q.y;
      }
    }
  }
}

// A piece through `corners` (W is the graded width), seamed `width` wide
// before or after the darts are opened.
struct DartCase {
  std::vector<const char*> corners;
  struct Dart {
    const char *at, *pivot, *mouth;
  };
  std::vector<Dart> darts;
  std::string width;
  bool seamFirst;
  int level = 0;  // the seam's loop removal
};

void RunCase(SeamAtOpenDartTest& t, const DartCase& c) {
  t.Fresh();
  std::vector<std::pair<std::string, int16_t>> corners;
  for (const char* xy : c.corners) corners.push_back({xy, kGraded});
  t.Build(corners);
  if (c.seamFirst) t.FinishSeam(c.width, c.level);
  std::vector<Pt> opened;
  for (const DartCase::Dart& d : c.darts) {
    t.Select();
    darts::PressDartButton(t.p, "OpenDart");
    for (const char* in : {d.at, d.pivot, "1", d.mouth, "Y"}) t.run.Type(in);
    ASSERT_EQ(t.p.command.record.CommandName, "") << "the command ran";
    const std::string at = d.at;
    opened.push_back({std::stod(at), std::stod(at.substr(at.find(',') + 1))});
  }
  if (!c.seamFirst) t.FinishSeam(c.width, c.level);
  ASSERT_GT(t.Section(1).size(), 4 + 2 * c.darts.size()) << "the darts opened";
  const double w = std::stod(c.width);
  ExpectCleanCutLine(t, w, opened, "live");
  const auto o = t.replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  t.p.sizeTable.CurrentSize = 2;
  t.replay.Regenerate();
  ExpectCleanCutLine(t, w, opened, "size L");
  const auto l = t.replay.LiveAgainstReplay();
  EXPECT_EQ(l.replayed, l.live) << "size L";
}

std::string Name(const DartCase& c) {
  std::string s = c.width + (c.seamFirst ? " seam first," : " seam after,");
  if (c.level != 0) s += " loops removed at " + std::to_string(c.level) + ",";
  for (const DartCase::Dart& d : c.darts) s += std::string(" dart at ") + d.at + " to " + d.pivot + " mouth " + d.mouth;
  return s;
}

const std::vector<const char*> kSquare = {"0,0", "W,0", "W,20", "0,20"};

TEST_F(SeamAtOpenDartTest, TheCutLineKeepsItsWidthAtAnOpenedDart) {
  // Upright, and slanted either way.
  for (const char* pivot : {"10,8", "14,8", "6,8"})
    for (const char* width : {"0.5", "1", "2", "3", "5"})
      for (const char* mouth : {"0.5", "1", "2", "4"})
        for (const bool seamFirst : {true, false}) {
          const DartCase c{kSquare, {{"10,0", pivot, mouth}}, width, seamFirst};
          SCOPED_TRACE(Name(c));
          RunCase(*this, c);
        }
}

// A narrow dart leaning toward a corner under a wide seam: its legs'
// offsets meet some 200 below it, and the spike they make holds more area
// than the piece. The loops removed (levels 0 to 4: at 4 the legs' reversed
// corners are no corners to square) and the outline kept must go round the
// piece, whether the dart or the seam came first.
TEST_F(SeamAtOpenDartTest, ANarrowDartUnderAWideSeamKeepsTheWholeCutLine) {
  const std::vector<const char*> slantedEdge = {"0,0", "20,4", "W,20", "0,20"};
  const std::vector<DartCase> shapes = {
      {kSquare, {{"14.88,0", "17.11,12.64", "0.55"}}, "", true},  // toward the corner after it
      {kSquare, {{"4.6,0", "2.4,12.6", "0.5"}}, "", true},        // toward the corner before it
      {kSquare, {{"17,0", "18.5,12", "0.5"}}, "", true},          //   nearer the corner
      {slantedEdge, {{"15,3", "17,15", "0.5"}}, "", true},        // on a slanted edge
      {kSquare, {{"3,0", "1.5,12", "0.5"}, {"16,0", "17.5,12", "0.5"}}, "", true},  // near both corners
  };
  for (DartCase c : shapes)
    for (const char* width : {"4.99", "5"})
      for (const int level : {0, 1, 2, 3, 4})
        for (const bool seamFirst : {true, false}) {
          c.width = width, c.level = level, c.seamFirst = seamFirst;
          SCOPED_TRACE(Name(c));
          RunCase(*this, c);
        }
}

// Whether the dart opened at `at` (on the sew line `sew`), turning about
// `pivot` by `mouth`, its tip 1 from the pivot on the bisector of its legs,
// would make the sew line cross itself: a broken piece. `at` snaps onto
// the nearest side, where the dart goes in; the mouth's far end is its near
// end turned about the pivot by the angle whose chord is the mouth, the two
// in the order they stand along the side.
bool WouldCrossItself(const std::vector<Pt>& sew, Pt at, Pt pivot, double mouth) {
  const std::vector<Pt> v = Vertices(sew);
  size_t on = 0;
  for (size_t i = 1; i < v.size(); ++i)
    if (SegmentDistance(at, v[i], v[(i + 1) % v.size()]) < SegmentDistance(at, v[on], v[(on + 1) % v.size()])) on = i;
  {
    const Pt a = v[on], b = v[(on + 1) % v.size()];
    const double t = ((at.x - a.x) * (b.x - a.x) + (at.y - a.y) * (b.y - a.y)) / ((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
    at = {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  }
  const double len = std::hypot(at.x - pivot.x, at.y - pivot.y);
  const double alpha = std::copysign(2 * std::atan(std::fabs(mouth) / (2 * std::sqrt(len * len - mouth * mouth / 4))), mouth);
  const double g = std::atan2(at.y - pivot.y, at.x - pivot.x);
  Pt far{pivot.x + len * std::cos(g + alpha), pivot.y + len * std::sin(g + alpha)};
  const Pt tip{pivot.x + std::cos(g + alpha / 2), pivot.y + std::sin(g + alpha / 2)};
  std::vector<Pt> ring;
  for (size_t i = 0; i < v.size(); ++i) {
    ring.push_back(v[i]);
    if (i != on) continue;
    Pt near = at;
    if (std::hypot(far.x - v[i].x, far.y - v[i].y) < std::hypot(near.x - v[i].x, near.y - v[i].y)) std::swap(near, far);
    ring.insert(ring.end(), {near, tip, far});
  }
  auto side = [](Pt a, Pt b, Pt c) {
    const double o = Cross(a, b, c);
    return o > 1e-9 ? 1 : o < -1e-9 ? -1 : 0;
  };
  const size_t n = ring.size();
  for (size_t i = 0; i < n; ++i)
    for (size_t j = i + 2; j < n; ++j) {
      if (i == 0 && j == n - 1) continue;  // the sides meeting at the first point
      const Pt a = ring[i], b = ring[(i + 1) % n], c = ring[j], d = ring[(j + 1) % n];
      if (side(a, b, c) * side(a, b, d) < 0 && side(c, d, a) * side(c, d, b) < 0) return true;
    }
  return false;
}

// The darts of `c` one by one, as RunCase opens them, except that a dart
// that would make the sew line cross itself must be refused, live, with
// message 394, leaving the piece, its seam and the journal as they were;
// the cut line round the darts built as RunCase checks it.
void RunCaseOrRefusal(SeamAtOpenDartTest& t, const DartCase& c) {
  t.Fresh();
  std::vector<std::pair<std::string, int16_t>> corners;
  for (const char* xy : c.corners) corners.push_back({xy, kGraded});
  t.Build(corners);
  if (c.seamFirst) t.FinishSeam(c.width, c.level);
  std::vector<Pt> opened;
  for (const DartCase::Dart& d : c.darts) {
    SCOPED_TRACE(std::string("dart at ") + d.at);
    t.Select();
    const std::string at = d.at, pivot = d.pivot;
    const Pt a{std::stod(at), std::stod(at.substr(at.find(',') + 1))};
    const Pt pv{std::stod(pivot), std::stod(pivot.substr(pivot.find(',') + 1))};
    const bool crosses = WouldCrossItself(t.Section(1), a, pv, std::stod(d.mouth));
    const std::string store = store::DumpStore(t.p);
    const std::vector<std::string> journal = t.replay.Journal();
    t.messages.clear();
    darts::PressDartButton(t.p, "OpenDart");
    for (const char* in : {d.at, d.pivot, "1", d.mouth, "Y"}) t.run.Type(in);
    ASSERT_EQ(t.p.command.record.CommandName, "") << "the command ended";
    EXPECT_EQ(std::count(t.messages.begin(), t.messages.end(), darts::kMsgDartCrossesOutline), crosses ? 1 : 0);
    if (crosses) {
      EXPECT_EQ(store::DumpStore(t.p), store) << "the piece and its seam as they were";
      EXPECT_EQ(t.replay.Journal(), journal);
    } else {
      ASSERT_NE(t.replay.Journal(), journal) << "the dart opened";
      opened.push_back(a);
    }
  }
  if (!c.seamFirst) t.FinishSeam(c.width, c.level);
  const double w = std::stod(c.width);
  ExpectCleanCutLine(t, w, opened, "live");
  const auto o = t.replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  t.p.sizeTable.CurrentSize = 2;
  t.replay.Regenerate();
  ExpectCleanCutLine(t, w, opened, "size L");
  const auto l = t.replay.LiveAgainstReplay();
  EXPECT_EQ(l.replayed, l.live) << "size L";
}

TEST_F(SeamAtOpenDartTest, TheCutLineKeepsItsWidthAtDartsAnywhere) {
  const std::vector<const char*> slantedEdge = {"0,0", "20,4", "W,20", "0,20"};
  const std::vector<DartCase> shapes = {
      {slantedEdge, {{"10,2", "12,10", "2"}}, "", true},            // on a slanted edge
      {slantedEdge, {{"10,2", "6,9", "1"}}, "", true},              //   slanted the other way
      {kSquare, {{"5,0", "5,8", "1"}, {"14,0", "16,8", "2"}}, "", true},  // two on one edge
      {kSquare, {{"6,0", "6,8", "1"}, {"14,0", "16,8", "1"}}, "", true},  //   their seams running together
      {kSquare, {{"8,0", "5,8", "1"}, {"12,0", "15,8", "1"}}, "", true},  //   leaning apart
      {kSquare, {{"2.5,0", "4,7", "1.5"}}, "", true},               // near a corner
      {kSquare, {{"17,0", "19,8", "1"}}, "", true},                 //   the other corner
  };
  for (DartCase c : shapes)
    for (const char* width : {"1", "3", "5"})
      for (const bool seamFirst : {true, false}) {
        c.width = width, c.seamFirst = seamFirst;
        SCOPED_TRACE(Name(c));
        RunCase(*this, c);
      }
  // Two darts, the first leaning away from the second, which stands near a
  // corner: the first one's bridge reaches the side after it only once the
  // second is bridged (in size L).
  for (const bool seamFirst : {true, false}) {
    const DartCase c{kSquare, {{"5.84,0", "2.98,6.44", "1.41"}, {"18.04,0", "19.03,6.72", "1.41"}}, "2.19", seamFirst};
    SCOPED_TRACE(Name(c));
    RunCase(*this, c);
  }
  // Darts near a corner: rows random geometry found failing.
  const std::vector<const char*> chamfered = {"0,0", "19.4,0", "W,0.6", "W,20", "0,20"};
  const std::vector<DartCase> nearACorner = {
      // The short side turns up steeply to a corner cut off: the way over
      // the mouth turns along that side's offset, where going straight on to
      // the cut-off side would pass inside the seam at the mouth's end.
      {chamfered, {{"17.54,0", "20.61,6.68", "1.33"}}, "3.15", true},
      // The side from the mouth to the corner shorter than the seam: its
      // offset's corners fold away, and the legs' offsets ran out as a spike.
      {kSquare, {{"18.10,0", "13.98,6.88", "0.54"}}, "2.46", true},
      // The first dart's sides nearly parallel: their offsets meet past the
      // second dart's mouth, whose lower end the opening moved below the edge.
      {kSquare, {{"2.23,0", "2.59,10.69", "1.28"}, {"18.27,0", "21.34,11.89", "1.17"}}, "3.96", false},
      // The union leaves two points a hair apart where the second dart's
      // legs' offsets crossed: the first one's bridge must not read it as a
      // crossing and give up.
      {kSquare, {{"7.96,0", "8.32,10.73", "1.62"}, {"17.59,0", "18.02,9.91", "0.73"}}, "1.61", true},
      // The sides after the two mouths nearly in line: the first mouth's run
      // ends on the second one's corner and the union left the second no
      // point of its own. The two mouths are bridged as one row.
      {kSquare, {{"5.31,0", "1.24,8.77", "1.20"}, {"15.12,0", "16.22,7.58", "1.57"}}, "2.92", true},
      //   the first mouth's run reaching the second one's leg.
      {kSquare, {{"1.21,0", "4.20,6.03", "1.47"}, {"18.98,0", "18.94,10.30", "0.50"}}, "1.04", false},
      // The first dart tilts the side before the second, which swallows the
      // corner: the sides' offsets meet at the mitre of a turn sharper than
      // square.
      {kSquare, {{"4.50,0", "1.56,6.06", "1.57"}, {"18.89,0", "14.52,5.81", "0.59"}}, "4.16", false},
      // A wide mouth on a slanted edge (size L): the side's offset has a
      // second corner a hair past the first where the way over the mouth
      // meets it, and the bridge goes on from the one beyond.
      {slantedEdge, {{"15.62,3.12", "11.57,8.30", "2.91"}}, "1.49", true},
  };
  // (The first two lean out through the right side: refused.)
  for (const DartCase& c : nearACorner) {
    SCOPED_TRACE(Name(c));
    RunCaseOrRefusal(*this, c);
  }
  // Three darts in one edge, the sides between them nearly in line.
  const std::vector<DartCase> threeInAnEdge = {
      // The first mouth's run ends past the third one's near end, on the
      // corner where the side before the third meets its far leg's offset
      // (the third leans back): the third's run starts there.
      {kSquare, {{"5.54,0", "4.86,7.60", "1.32"}, {"10.54,0", "11.06,11.94", "0.75"}, {"15.85,0", "14.11,7.41", "1.43"}}, "2.45", false},
      // The first dart's points left a hair off the line of the side before
      // the second, and of the side before the first: the second's run
      // starts from the last of them and does not go round the piece.
      {kSquare, {{"3.01,0", "3.29,10.88", "0.59"}, {"11.17,0", "8.01,10.27", "1.47"}, {"18.78,0", "19.00,10.48", "0.71"}}, "1.82", true},
      {kSquare, {{"1.46,0", "1.91,11.65", "0.87"}, {"11.71,0", "10.15,13.43", "0.74"}, {"18.95,0", "21.98,9.29", "0.54"}}, "0.89", false},
      //   the union's line running back along that side's offset into a
      //   loop under the second dart (size L): the run starts before it.
      {kSquare, {{"5.69,0", "9.39,12.73", "0.56"}, {"8.44,0", "12.43,11.41", "1.32"}, {"16.66,0", "18.92,5.59", "0.99"}}, "2.12", true},
      // The last two so near that the side between them folds away under
      // the seam: one way crosses both mouths.
      {kSquare, {{"5.45,0", "6.17,10.30", "1.42"}, {"11.99,0", "9.27,8.89", "1.27"}, {"13.66,0", "11.43,13.96", "0.85"}}, "3.95", false},
      //   (where that way would come nearer a leg between them than the
      //   seam, it is not taken)
      {kSquare, {{"5.96,0", "5.46,7.94", "0.54"}, {"11.82,0", "9.59,6.47", "1.38"}, {"14.04,0", "15.31,9.36", "0.83"}}, "3.85", true},
      // The second leaning over the side after it, its leg's offset past
      // the third's near end: that side's offset has no point before the
      // third's mouth, and the run over it starts before the second.
      {kSquare, {{"5.71,0", "6.78,12.86", "1.45"}, {"11.97,0", "12.52,11.06", "0.92"}, {"14.13,0", "15.58,13.13", "1.49"}}, "2.51", false},
      {kSquare, {{"5.66,0", "6.15,13.35", "0.57"}, {"8.00,0", "7.13,11.34", "1.40"}, {"14.45,0", "16.41,7.13", "1.02"}}, "2.75", true},
      // The side between the last two so short under the seam that the
      // way over the third starts behind where the way over the second
      // ends: the two mouths' offsets meet with that side gone.
      {kSquare, {{"4.28,0", "5.86,9.09", "0.63"}, {"11.66,0", "9.09,10.43", "1.32"}, {"14.15,0", "16.64,6.30", "0.64"}}, "3.99", false},
      // Narrow darts under a wide seam: their legs' offsets cross far
      // below, and the spikes hold more area than the piece. The loop pass
      // kept a spike and cut out the part round the sew line; the union
      // of the whole line keeps that part.
      {kSquare, {{"4.67,0", "6.00,10.90", "1.32"}, {"9.21,0", "6.45,13.51", "0.73"}, {"13.53,0", "11.43,13.50", "0.55"}}, "3.91", false},
      // The third typed by the second's far end takes it: no side between
      // their mouths, whose way crosses both from the side before the
      // second to the side after the third.
      {kSquare, {{"3.72,0", "7.54,7.02", "1.42"}, {"11.98,0", "14.80,11.02", "1.12"}, {"13.50,0", "16.87,12.08", "0.58"}}, "1.57", true},
  };
  for (const DartCase& c : threeInAnEdge) {
    SCOPED_TRACE(Name(c));
    RunCaseOrRefusal(*this, c);
  }
  // Random darts in the bottom edge, the same ones every run; one that
  // would cross the sew line refused.
  std::mt19937 random(20270102);
  auto pick = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
  auto text = [](double v) {
    char b[24];
    std::snprintf(b, sizeof b, "%.2f", v);
    return std::string(b);
  };
  // One dart anywhere in the edge, or two, one in each half.
  for (int n = 0; n < 36; ++n) {
    const int darts = n % 3 == 2 ? 2 : 1;
    std::vector<std::string> texts;
    for (int d = 0; d < darts; ++d) {
      const double at = darts == 1 ? pick(5, 15) : d == 0 ? pick(3, 8) : pick(12, 17);
      texts.push_back(text(at) + ",0");
      texts.push_back(text(at + pick(-5, 5)) + "," + text(pick(5, 14)));
      texts.push_back(text(pick(0.5, darts == 1 ? 3 : 2)));
    }
    DartCase c{kSquare, {}, text(pick(0.5, 5)), n % 2 == 0};
    for (size_t d = 0; d < texts.size(); d += 3)
      c.darts.push_back({texts[d].c_str(), texts[d + 1].c_str(), texts[d + 2].c_str()});
    SCOPED_TRACE(Name(c));
    RunCaseOrRefusal(*this, c);
  }
  // Darts near the corners too, from 1 to 19 along the edge (their mouths
  // within it), leaning up to 5 either way.
  for (int n = 0; n < 72; ++n) {
    const int darts = n % 3 == 2 ? 2 : 1;
    std::vector<std::string> texts;
    for (int d = 0; d < darts; ++d) {
      const double at = darts == 1 ? pick(1, 19) : d == 0 ? pick(1, 8) : pick(12, 19);
      texts.push_back(text(at) + ",0");
      texts.push_back(text(at + pick(-5, 5)) + "," + text(pick(5, 14)));
      texts.push_back(text(pick(0.5, std::min(darts == 1 ? 3.0 : 2.0, 19.5 - at))));
    }
    DartCase c{kSquare, {}, text(pick(0.5, 5)), n % 2 == 0};
    for (size_t d = 0; d < texts.size(); d += 3)
      c.darts.push_back({texts[d].c_str(), texts[d + 1].c_str(), texts[d + 2].c_str()});
    SCOPED_TRACE(Name(c));
    RunCaseOrRefusal(*this, c);
  }
}

// A dart at the end of the bottom edge whose mouth runs past the piece's
// corner takes it: the side after the dart then starts at the mouth's far
// end and turns sharply from the far leg. With the legs' offsets crossing,
// the cut line crosses the mouth along its offset and turns into the side's
// at the mitre of the corner the mouth makes there: no spike along the far
// leg, no dip into the allowance; at every loop removal level, dart or seam
// first. (In size L the piece is wider and the dart keeps its corner.)
TEST_F(SeamAtOpenDartTest, ADartThatTakesACornerKeepsTheCutLinesWidth) {
  const std::vector<DartCase> shapes = {
      {kSquare, {{"19.5,0", "19.5,8", "2"}}, "3", true},          // upright
      {kSquare, {{"19.34,0", "20.63,8.93", "2.87"}}, "1.86", true},  // leaning toward the corner
      {kSquare, {{"19.28,0", "20.19,7.66", "2.69"}}, "1.99", true},
      {kSquare, {{"19.74,0", "20.31,11.15", "1.83"}}, "4.46", true},  // a wide seam
      {kSquare, {{"19.2,0", "20.55,9.99", "1.79"}}, "0.98", true},    // a narrow one
      {{"0,4", "W,0", "W,20", "0,20"}, {{"19.5,0.1", "19.5,8", "2"}}, "3", true},  // on a slanted edge
      {kSquare, {{"20,1", "12,1", "-2"}}, "2", true},  // opened backwards from the side after the corner
  };
  for (DartCase c : shapes)
    for (const int level : {0, 1, 2, 3, 4})
      for (const bool seamFirst : {true, false}) {
        c.level = level, c.seamFirst = seamFirst;
        SCOPED_TRACE(Name(c));
        RunCase(*this, c);
        p.sizeTable.CurrentSize = 1;
        replay.Regenerate();
        for (const Pt& q : Section(1)) EXPECT_FALSE(q.x == 20 && q.y == 0) << "the corner stays";
      }
}

// A mouth past the corner that would turn a leg out across the side beyond
// it (the outline crossing itself) is refused with message 394 before
// anything changes: the piece, its seam and the journal stay as they were.
TEST_F(SeamAtOpenDartTest, ADartWhoseLegWouldCrossTheOutlineIsRefused) {
  const struct {
    const char *at, *pivot, *mouth;
  } kCases[] = {
      {"19.91,0", "21.99,10.88", "1.69"},  // its apex past the side after the corner
      {"18.47,0", "21.59,5.22", "2.25"},   //   leaning far over it
      {"19.5,0", "23,13", "1.2"},
      {"20,19.5", "14,-3", "1.5"},  // on the right side, its legs across the bottom edge
  };
  for (const auto& c : kCases)
    for (const bool seamed : {false, true}) {
      SCOPED_TRACE(std::string(c.at) + " to " + c.pivot + " mouth " + c.mouth + (seamed ? " seamed" : ""));
      Fresh();
      Build({{"0,0", kGraded}, {"W,0", kGraded}, {"W,20", kGraded}, {"0,20", kGraded}});
      if (seamed) FinishSeam("2");
      Select();
      const std::string store = store::DumpStore(p);
      const std::vector<std::string> journal = replay.Journal();
      messages.clear();
      darts::PressDartButton(p, "OpenDart");
      for (const char* in : {c.at, c.pivot, "1", c.mouth, "Y"}) run.Type(in);
      EXPECT_EQ(std::count(messages.begin(), messages.end(), darts::kMsgDartCrossesOutline), 1);
      EXPECT_EQ(store::DumpStore(p), store);
      EXPECT_EQ(replay.Journal(), journal);
    }
}

}  // namespace
