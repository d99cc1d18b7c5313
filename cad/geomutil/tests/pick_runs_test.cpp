// The pick runs: the nearest-element search and the live snap scan a
// layer's runs by kind, and must pick what a walk of the ring picks, for
// every cursor, on a full store, and again after the store changes under
// the runs (elements added, freed, moved to another layer, kinds set,
// coordinates moved), in pool mode with a nested piece, and across layers.
//
// The reference is the searches' own walk of the ring, which they take for a
// layer whose runs stand laid out but unusable (WalkTheRing).

#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <utility>
#include <string>
#include <vector>

#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/pick_runs.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/geomutil/tests/pick_fixture.h"

namespace geomutiltest {
namespace {

using namespace tamsu::store;
using namespace tamsu::geomutil;

// Everything a search leaves: the step's pick entry, the segment foot and the
// status panels.
struct PickResult {
  int16_t layer, obj, el, num, obj2, el2, num2, obj3, el3;
  float x, y, footX, footY;
  std::string panel1, panel2;
  bool operator==(const PickResult&) const = default;
};

std::ostream& operator<<(std::ostream& os, const PickResult& r) {
  return os << "layer " << r.layer << " pick " << r.obj << "/" << r.el << "#" << r.num << " second " << r.obj2
            << "/" << r.el2 << "#" << r.num2 << " tie " << r.obj3 << "/" << r.el3 << " at " << r.x << "," << r.y
            << " foot " << r.footX << "," << r.footY << " [" << r.panel1 << "][" << r.panel2 << "]";
}

struct Search {
  const char* what;
  int16_t mode;  // -1 the live snap
  NearestKinds kinds;
};

const Search kSearches[] = {
    {"live snap", -1, {}},
    {"point lists", 1, {.pointKinds = 1, .lineKinds = 1, .circleKinds = 1}},
    {"molds and points", 1, {.pointKinds = 5, .lineKinds = 1}},
    {"mold vertices and texts", 2, {.pointKinds = 3}},
    {"patterns and lists", 1, {.pointKinds = 1, .lineKinds = 1, .vertexKinds = 2, .segmentKinds = 2}},
    {"piece vertices", 6, {.vertexKinds = 1}},
    {"piece vertices and segments", 5, {.vertexKinds = 2, .segmentKinds = 2}},
    {"pieces with arcs and circles", 6,
     {.vertexKinds = 1, .segmentKinds = 1, .arcEnds = 1, .arcCurves = 1, .circleVertices = 1}},
    {"digitized pieces", 13, {.vertexKinds = 2, .segmentKinds = 1}},
};

struct PickRuns : PickFixture {
  std::mt19937 rng{20261229};

  float Coord(float span) {
    // Half the coordinates on a coarse grid, so that elements and cursors
    // meet at equal distances and the ties decide.
    std::uniform_real_distribution<float> u(0, span);
    const float v = u(rng);
    return (rng() & 1) != 0 ? std::round(v * 2) / 2 : v;
  }

  void AddListElement(float span) {
    const float x = Coord(span), y = Coord(span);
    switch (rng() % 9) {
      case 0: Point(x, y); break;
      case 1: Line(static_cast<float>(rng() % 3) - 1, static_cast<float>(rng() % 2), x); break;  // some a = b = 0
      case 2: Circle(x, y, static_cast<float>(rng() % 4)); break;
      case 3: Element(ElemEasyCurveVertex, x, y, static_cast<float>(rng() % 3)); break;
      case 4: Element(ElemMoldVertex, x, y, static_cast<float>(rng() % 2)); break;
      case 5: Element(ElemMoldText, x, y, 0); break;
      default: Element(ElemEasySegmentVertex, x, y, static_cast<float>(rng() % 2)); break;
    }
  }

  // An object of the kind around a random centre: an outline, a seam, a
  // notch, a symbol and a piece text; an arc and a circle vertex when asked.
  int16_t AddObject(int16_t kind, float span, bool arcs) {
    const int16_t h = Object(kind);
    const float cx = Coord(span), cy = Coord(span);
    const int n = 8 + static_cast<int>(rng() % 30);
    for (int k = 0; k <= n; ++k) {
      const double a = 2 * 3.14159265358979 * k / n;
      Vertex(k % 7 == 3 ? ElemCurveVertex : ElemOutlineVertex, cx + 3 * static_cast<float>(std::cos(a)),
             cy + 2 * static_cast<float>(std::sin(a)), k ? 2.0f : 0.0f);
    }
    if (arcs) {
      Vertex(ElemArcVertex, cx, cy, 1.5f);
      Vertex(ElemArcVertex, 10, 200, -1);
      Vertex(ElemCircleVertex, cx + 1, cy, 0.5f);
    }
    if (kind == KindPiece || kind == KindDigitizedPiece) {
      for (int k = 0; k <= 4; ++k)
        Vertex(ElemSeamVertex, cx + (k == 1 || k == 2 ? 4.0f : -4.0f), cy + (k == 2 || k == 3 ? 3.0f : -3.0f),
               k ? 1.0f : 0.0f);
      Vertex(ElemNotchVertex, cx + 3, cy, 0);
      Vertex(ElemSymbolVertex, cx, cy + 1, 0);
      Vertex(ElemPieceTextVertex, cx - 1, cy, static_cast<float>(rng() % 2));
    }
    UpdateObjectBounds(p, h);
    return h;
  }

  // A store near full: point lists and objects on layers 1 and 2.
  void FillStore(int listElements, int objects) {
    for (int16_t l : {int16_t{2}, int16_t{1}}) {
      p.layers.CurrentLayer = l;
      const int share = l == 1 ? 4 : 1;
      for (int i = 0; i < listElements * share / 5; ++i) AddListElement(200);
      const int16_t kinds[] = {KindPiece, KindPattern, KindDigitizedPiece, KindPiece};
      for (int i = 0; i < objects * share / 5; ++i) AddObject(kinds[i % 4], 200, i % 11 == 5);
    }
  }

  PickResult Run(const Search& s) {
    auto& in = In();
    in.StepPickLayer[0] = in.StepPickObject[0] = in.StepPickElement[0] = in.StepPickNumber[0] = -7;
    in.StepPickObject2[0] = in.StepPickElement2[0] = in.StepPickNumber2[0] = -7;
    in.StepPickObject3[0] = in.StepPickElement3[0] = -7;
    in.StepX[0] = in.StepY[0] = -7;
    p.pick.SegmentFootX = p.pick.SegmentFootY = -7;
    p.shell.InfoPanels[0] = p.shell.InfoPanels[1] = "-";
    if (s.mode < 0)
      HandleMousePick(p);
    else
      FindNearestElement(p, s.mode, s.kinds);
    return {in.StepPickLayer[0], in.StepPickObject[0], in.StepPickElement[0], in.StepPickNumber[0],
            in.StepPickObject2[0], in.StepPickElement2[0], in.StepPickNumber2[0], in.StepPickObject3[0],
            in.StepPickElement3[0], in.StepX[0], in.StepY[0], p.pick.SegmentFootX, p.pick.SegmentFootY,
            p.shell.InfoPanels[0], p.shell.InfoPanels[1]};
  }

  // Makes the searches walk the ring on every layer: the runs stand laid out
  // for the store as it is, but unusable.
  void WalkTheRing() {
    for (int16_t l = 1; l <= kLayerCount; ++l) {
      LayerPickRuns& r = p.store.PickRuns.Layers[static_cast<size_t>(l)];
      r.Built = true;
      r.BuiltAt = p.store.LayoutChanges;
      r.PointFirst = p.layers.LayerPointFirst[l];
      r.PointLast = p.layers.LayerPointLast[l];
      r.ObjectFirst = p.layers.LayerObjectFirst[l];
      r.ObjectLast = p.layers.LayerObjectLast[l];
      r.Usable = false;
    }
  }
  // The search along the ring, the runs as they stand set aside meanwhile.
  PickResult RunAlongTheRing(const Search& s) {
    PickRunIndex kept;
    std::swap(kept, p.store.PickRuns);
    WalkTheRing();
    const PickResult r = Run(s);
    std::swap(kept, p.store.PickRuns);
    return r;
  }

  // Cursors at random, on the grid, and on elements of the store.
  std::vector<std::pair<float, float>> Cursors(int n) {
    std::vector<std::pair<float, float>> c;
    for (int i = 0; i < n; ++i) {
      if (i % 4 == 3) {
        const auto e = static_cast<int16_t>(rng() % 60000 + 1);
        c.emplace_back(p.store.ElemX[e], p.store.ElemY[e]);
      } else {
        c.emplace_back(Coord(210) - 5, Coord(210) - 5);
      }
    }
    return c;
  }

  // Every search at every cursor picks through the runs, as the store's
  // changes left them, what it picks along the ring.
  void ExpectRunsPickAsTheRing(const char* stage, int cursors) {
    SCOPED_TRACE(stage);
    const auto at = Cursors(cursors);
    for (const Search& s : kSearches) {
      int differences = 0;
      for (auto [x, y] : at) {
        Cursor(x, y);
        const PickResult runs = Run(s);
        const PickResult ring = RunAlongTheRing(s);
        if (!(runs == ring) && ++differences <= 3)
          ADD_FAILURE() << s.what << " at " << x << "," << y << "\n runs: " << runs << "\n ring: " << ring;
      }
      EXPECT_EQ(differences, 0) << s.what;
    }
  }
};

TEST_F(PickRuns, RunsPickWhatTheRingWalkPicksOnAFullStoreAndAfterItChanges) {
  FillStore(30000, 700);
  p.layers.CurrentLayer = 1;
  ASSERT_LT(p.store.FreeElementCount, 16000) << "a store near full";
  ExpectRunsPickAsTheRing("full store", 80);

  // All layers shown: the odd modes search layers 1 and 2.
  p.shell.layout.switches.ShowAllLayers = 1;
  ExpectRunsPickAsTheRing("all layers", 40);
  p.shell.layout.switches.ShowAllLayers = 0;

  // Elements freed from the lists and the objects, and added behind.
  for (int i = 0; i < 400; ++i) {
    const int16_t e = static_cast<int16_t>(p.layers.LayerPointFirst[1] + static_cast<int16_t>(rng() % 20000));
    if (p.store.ElemType[e] >= ElemPoint && p.store.ElemType[e] <= ElemMoldText) DeletePoint(p, e);
  }
  DeleteObject(p, NextObjectHeader(p.store, p.layers.LayerObjectFirst[1]));
  for (int i = 0; i < 300; ++i) AddListElement(200);
  AddObject(KindPiece, 200, true);
  ExpectRunsPickAsTheRing("freed and added", 60);

  // Moved to another layer: points freed on layer 1 and made again on layer 2,
  // whose runs then lead.
  for (int i = 0; i < 200; ++i) {
    const int16_t e = p.layers.LayerPointLast[1];
    const float x = p.store.ElemX[e], y = p.store.ElemY[e];
    const int16_t t = p.store.ElemType[e];
    DeletePoint(p, e);
    p.layers.CurrentLayer = 2;
    Element(t, x, y, 0);
    p.layers.CurrentLayer = 1;
  }
  p.shell.layout.switches.ShowAllLayers = 1;
  ExpectRunsPickAsTheRing("moved between layers", 40);
  p.shell.layout.switches.ShowAllLayers = 0;

  // Kinds set in place, as restyling does, and coordinates moved, which the
  // runs do not hold.
  for (int i = 0; i < 300; ++i) {
    const auto e = static_cast<int16_t>(p.layers.LayerPointFirst[1] + static_cast<int16_t>(rng() % 20000));
    const int16_t t = p.store.ElemType[e];
    if (t >= ElemPoint && t <= ElemMoldText) p.store.ElemType[e] = static_cast<int16_t>(ElemPoint + rng() % 7);
    p.store.ElemX[e] += 3;
  }
  NoteKindChanged(p.store);
  ExpectRunsPickAsTheRing("kinds set and points moved", 60);
}

// The grid of a layer's point run stands for the coordinates it was laid
// out from: after every kind of write (a point, line or circle moved by the
// index, one made or freed, a radius or a line's offset set, a coordinate
// made unbounded, the store copied back as undo does) the searches pick,
// at the places the change touched and at random ones, what the ring walk
// picks, and the grid is taken again once the coordinates hold.
TEST_F(PickRuns, TheGridPicksWhatTheRingPicksAfterEveryCoordinateWrite) {
  FillStore(20000, 100);
  p.layers.CurrentLayer = 1;
  const Search lists{"point lists", 1, {.pointKinds = 1, .lineKinds = 1, .circleKinds = 1}};
  const Search hover{"live snap", -1, {}};
  const auto listElement = [&] {
    for (;;) {
      const auto e = static_cast<int16_t>(p.layers.LayerPointFirst[1] + static_cast<int16_t>(rng() % 15000));
      const int16_t t = p.store.ElemType[e];
      if (t >= ElemPoint && t <= ElemMoldText) return e;
    }
  };
  int gridSearches = 0, differences = 0;
  const auto expectAt = [&](const char* what, float x, float y) {
    for (const Search* s : {&lists, &hover}) {
      Cursor(x, y);
      const bool grid = p.store.PickRuns.Layers[1].Grid.Built &&
                        p.store.PickRuns.Layers[1].Grid.CoordsAt == p.store.CoordinateChanges;
      const PickResult runs = Run(*s);
      const PickResult ring = RunAlongTheRing(*s);
      gridSearches += grid ? 1 : 0;
      if (!(runs == ring) && ++differences <= 5)
        ADD_FAILURE() << what << ", " << s->what << " at " << x << "," << y << "\n runs: " << runs << "\n ring: " << ring;
    }
  };
  const auto settle = [&](const char* what, float x, float y) {
    // A few searches at the place, then the grid is laid out for the
    // coordinates as they now are and asked again there.
    for (int i = 0; i < 4; ++i) expectAt(what, x + static_cast<float>(i) * 0.25f, y);
    for (int i = 0; i < 3; ++i) expectAt(what, Coord(210) - 5, Coord(210) - 5);
  };
  settle("full store", 100, 100);
  for (int round = 0; round < 60; ++round) {
    const int16_t e = listElement();
    const float ox = p.store.ElemX[e], oy = p.store.ElemY[e];
    const float nx = Coord(200), ny = Coord(200);
    const char* what = "";
    switch (round % 7) {
      case 0: what = "moved by the index", p.store.ElemX[e] = nx, p.store.ElemY[e] = ny; break;
      case 1: what = "value set", p.store.ElemValue[e] = static_cast<float>(rng() % 5); break;
      case 2: what = "freed", DeletePoint(p, e); break;
      case 3: what = "made", Point(nx, ny); break;
      case 4: {
        what = "radius of a new circle set";
        const int16_t c = Circle(nx, ny, 1);
        expectAt(what, nx + 1, ny);
        p.store.ElemValue[c] = 7;
        break;
      }
      case 5: what = "unbounded", p.store.ElemX[e] = std::numeric_limits<float>::infinity(); break;
      default: {
        what = "copied back";
        const auto kept = std::make_unique<ElementStore>(p.store);
        p.store.ElemX[e] = nx, p.store.ElemY[e] = ny;
        settle(what, nx, ny);
        p.store = *kept;
        break;
      }
    }
    SCOPED_TRACE(what);
    expectAt(what, nx, ny);
    expectAt(what, ox, oy);
    settle(what, ox, oy);
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(gridSearches, 300) << "the grid was taken";
}

// The grid follows a write of a few coordinates from the first search after
// it on, without the searches a layout waits for: a segment's end moved so
// that the segment now runs under the cursor, which only the segment's
// first vertex is boxed for, is picked as along the ring.
TEST_F(PickRuns, TheGridFollowsAFewWrittenCoordinatesFromTheFirstSearchOn) {
  FillStore(6000, 20);
  p.layers.CurrentLayer = 1;
  p.geomutil.UnitsPerPixel = p.drawing.PickSize = 0.01f;  // a reach of a few elements
  std::vector<int16_t> chain;  // short segments, each boxed in a cell or two
  for (int k = 0; k < 300; ++k)
    chain.push_back(Element(ElemEasySegmentVertex, 10 + static_cast<float>(k) * 0.6f,
                            100 + static_cast<float>(k % 2) * 0.3f, k != 0 ? 1.0f : 0.0f));
  const Search hover{"live snap", -1, {}};
  const Search lists{"point lists", 1, {.pointKinds = 1, .lineKinds = 1, .circleKinds = 1}};
  for (int i = 0; i < 4; ++i) {
    Cursor(50 + static_cast<float>(i), 50);
    Run(hover);
  }
  const PickGrid& g = p.store.PickRuns.Layers[1].Grid;
  ASSERT_TRUE(g.Built);
  int carried = 0, differences = 0, searches = 0;
  for (int round = 0; round < 40; ++round) {
    // First the chain's last vertex, the end of the layer's run, which is
    // boxed as a point: the segment to it is the vertex's before.
    const size_t k = round == 0 ? chain.size() - 1 : 1 + rng() % (chain.size() - 1);
    const int16_t e = chain[k - 1], n = chain[k];
    const float nx = Coord(200), ny = Coord(200);
    p.store.ElemX[n] = nx, p.store.ElemY[n] = ny;
    const ElementStore& read = p.store;  // read only, so that only n is marked written
    const float x = read.ElemX[e] + (nx - read.ElemX[e]) * 0.3f + 0.01f;
    const float y = read.ElemY[e] + (ny - read.ElemY[e]) * 0.3f;
    for (const Search* s : {&hover, &lists}) {
      Cursor(x, y);
      const PickResult runs = Run(*s);
      carried += g.Built && g.CoordsAt == p.store.CoordinateChanges ? 1 : 0;
      ++searches;
      const PickResult ring = RunAlongTheRing(*s);
      if (!(runs == ring) && ++differences <= 5)
        ADD_FAILURE() << s->what << " at " << x << "," << y << "\n runs: " << runs << "\n ring: " << ring;
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_EQ(carried, searches) << "the grid carried on at every write";
}

// At every zoom, from a reach of a few elements to one over the whole
// drawing, over the grid laid out and after coordinates were written, the
// searches pick what the ring walk picks: with the cursor among the
// elements, on one, and beside the drawing where the nearest lie far.
TEST_F(PickRuns, TheGridPicksWhatTheRingPicksAtEveryZoomAndAfterEdits) {
  FillStore(20000, 150);
  p.layers.CurrentLayer = 1;
  // Lines of every slant and scale through the field, their normals either
  // way round, a few far off it.
  const auto slantedLine = [&](int i) {
    const double t = std::uniform_real_distribution<double>(0, 6.283185307179586)(rng);
    const double scale = i % 3 == 0 ? 1e-3 : i % 3 == 1 ? 1.0 : 250.0;
    const double x = Coord(200), y = Coord(200) + (i % 17 == 0 ? 5e4 : 0);
    const double a = scale * std::cos(t), b = scale * std::sin(t);
    return Line(static_cast<float>(a), static_cast<float>(b), static_cast<float>(a * x + b * y));
  };
  std::vector<int16_t> slanted;
  for (int i = 0; i < 600; ++i) slanted.push_back(slantedLine(i));
  std::vector<int16_t> objects;
  for (int16_t h = p.layers.LayerObjectFirst[1];; h = NextObjectHeader(p.store, h)) {
    objects.push_back(h);
    if (h == p.layers.LayerObjectLast[1]) break;
  }
  // An object's vertices moved, its box set again or left as it was.
  const auto moveObject = [&](int16_t h, float dx, float dy, bool bounds) {
    const int16_t end = ObjectEnd(p.store, h);
    for (int16_t e = ServiceElement(p.store, h, 4); e != end;) {
      e = p.store.ElemNext[e];
      p.store.ElemX[e] += dx, p.store.ElemY[e] += dy;
    }
    if (bounds) UpdateObjectBounds(p, h);
  };
  const float kUnitsPerPixel[] = {0.002f, 0.01f, 0.025f, 0.05f, 0.1f, 0.25f, 1.0f};
  int gridSearches = 0, differences = 0;
  for (const float upp : kUnitsPerPixel) {
    p.geomutil.UnitsPerPixel = p.drawing.PickSize = upp;
    for (int edit = 0; edit < 3; ++edit) {
      // An edit: a few list elements moved, a line turned, and an object
      // moved, or made the current one and moved without its box, or its
      // kind set in place.
      for (int i = 0; i < 5; ++i) {
        const auto e = static_cast<int16_t>(p.layers.LayerPointFirst[1] + static_cast<int16_t>(rng() % 15000));
        p.store.ElemX[e] = Coord(200), p.store.ElemY[e] = Coord(200);
      }
      const int16_t turned = slanted[rng() % slanted.size()];
      p.store.ElemX[turned] = -p.store.ElemY[turned];
      const int16_t h = objects[rng() % objects.size()];
      p.store.CurrentObject = 0;
      if (edit == 0) moveObject(h, 20, -15, true);
      if (edit == 1) p.store.CurrentObject = h, moveObject(h, -30, 25, false);
      if (edit == 2) p.store.ElemType[h] = p.store.ElemType[h] == KindPiece ? KindDigitizedPiece : KindPiece;
      std::vector<std::pair<float, float>> at = Cursors(10);
      at.insert(at.end(), {{100, 100}, {260, 100}, {-40, -40}, {200.5f, 0}});
      const int16_t v = ServiceElement(p.store, h, 6);  // on the object's vertices
      at.insert(at.end(), {{p.store.ElemX[v], p.store.ElemY[v]}, {p.store.ElemX[v] + 0.3f, p.store.ElemY[v]}});
      // On the first elements of the layer's list and those that open a
      // block of the scan, where a scan may turn to the grid.
      int16_t e = p.layers.LayerPointFirst[1];
      for (int k = 0; k <= 4 * kPickBlock; ++k, e = p.store.ElemNext[e])
        if (k < 4 || k % kPickBlock == 0) at.emplace_back(p.store.ElemX[e], p.store.ElemY[e]);
      for (size_t i = 0; i < at.size(); ++i)
        for (const Search& s : kSearches) {
          const auto [x, y] = at[i];
          Cursor(x, y);
          gridSearches += p.store.PickRuns.Layers[1].Grid.Built &&
                          p.store.PickRuns.Layers[1].Grid.CoordsAt == p.store.CoordinateChanges;
          const PickResult runs = Run(s);
          const PickResult ring = RunAlongTheRing(s);
          if (!(runs == ring) && ++differences <= 5)
            ADD_FAILURE() << s.what << " at " << x << "," << y << ", " << upp << " units a pixel, edit " << edit
                          << "\n runs: " << runs << "\n ring: " << ring;
        }
    }
  }
  EXPECT_EQ(differences, 0);
  EXPECT_GT(gridSearches, 200) << "the grid was taken";
}

// Settled after a write of any size (a command's end settles), the grid
// stands for the coordinates as written before the first hover, which
// picks through it what the ring walk picks: a few coordinates, more than
// the grid follows one by one, more than the store lists, the store copied
// back as undo does, and an element made.
TEST_F(PickRuns, SettledTheGridIsReadyForTheFirstHoverAfterAWriteOfAnySize) {
  FillStore(24000, 100);
  p.layers.CurrentLayer = 1;
  p.geomutil.UnitsPerPixel = p.drawing.PickSize = 0.05f;
  const Search hover{"live snap", -1, {}};
  for (int i = 0; i < 4; ++i) Cursor(50 + static_cast<float>(i), 50), Run(hover);
  const auto kept = std::make_unique<ElementStore>(p.store);
  const struct {
    const char* what;
    int written;  // list elements moved; -1 an element made, -2 the store copied back
    int times;    // each write settled before the next
  } kCases[] = {{"a few", 5, 1},          {"more than the grid follows", 3000, 1},
                {"more than are listed", 12000, 1}, {"copied back", -2, 1},
                {"an element made", -1, 1}, {"writes in turn, more than are kept together", 1500, 8}};
  const PickGrid& g = p.store.PickRuns.Layers[1].Grid;
  int differences = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    for (int time = 0; time < c.times; ++time) {
      int16_t e = p.layers.LayerPointFirst[1];
      for (int i = 0; i < c.written; ++i, e = p.store.ElemNext[e])
        p.store.ElemX[e] += 7, p.store.ElemY[e] -= 3;
      if (c.written == -1) Point(50, 50);
      if (c.written == -2) p.store = *kept;
      SettleLayerRuns(p.store, p.layers);
      EXPECT_TRUE(g.Built && g.RunsAt == p.store.PickRuns.Layers[1].Serial &&
                  g.CoordsAt == NoteCoordinateWrites(p.store))
          << "the grid laid out for the coordinates written";
      for (int i = 0; i < 4; ++i) {
        Cursor(Coord(200), Coord(200));
        const PickResult runs = Run(hover);
        if (const PickResult ring = RunAlongTheRing(hover); !(runs == ring) && ++differences <= 5)
          ADD_FAILURE() << "runs: " << runs << "\n ring: " << ring;
      }
    }
  }
  EXPECT_EQ(differences, 0);
  // Settled again with no search since, as a replay's commands are, the
  // runs and the grid wait for the next search.
  const uint32_t layouts = p.store.PickRuns.Layouts;
  ASSERT_NE(Point(60, 60), 0);
  SettleLayerRuns(p.store, p.layers);
  EXPECT_EQ(p.store.PickRuns.Layouts, layouts + 1) << "laid out for the searches before";
  ASSERT_NE(Point(61, 60), 0);
  SettleLayerRuns(p.store, p.layers);
  EXPECT_EQ(p.store.PickRuns.Layouts, layouts + 1) << "no search since";
}

// An object whose kind is set in place after the grid was laid out (the
// layer's first and one further on) is searched as the kind it now is, at
// its own vertices, as along the ring.
TEST_F(PickRuns, AnObjectRestyledUnderTheGridIsSearchedAsItIsNow) {
  FillStore(6000, 200);
  p.layers.CurrentLayer = 1;
  p.geomutil.UnitsPerPixel = p.drawing.PickSize = 0.01f;  // a reach of a few elements
  const Search hover{"live snap", -1, {}};
  for (int i = 0; i < 4; ++i) Cursor(50 + static_cast<float>(i), 50), Run(hover);
  ASSERT_TRUE(p.store.PickRuns.Layers[1].Grid.Ready);
  const int16_t first = p.layers.LayerObjectFirst[1];
  int16_t later = first;
  for (int i = 0; i < 40; ++i) later = NextObjectHeader(p.store, later);
  int differences = 0;
  for (const int16_t h : {first, later}) {
    ASSERT_EQ(p.store.ElemType[h], KindPiece);
    p.store.ElemType[h] = KindPattern;
    const int16_t v = p.store.ElemNext[ServiceElement(p.store, h, 4)];
    for (const Search& s : kSearches) {
      Cursor(p.store.ElemX[v], p.store.ElemY[v]);
      const PickResult runs = Run(s);
      if (const PickResult ring = RunAlongTheRing(s); !(runs == ring) && ++differences <= 5)
        ADD_FAILURE() << s.what << " on object " << h << "\n runs: " << runs << "\n ring: " << ring;
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(PickRuns, RunsPickWhatTheRingWalkPicksWithANestedPieceInPoolMode) {
  FillStore(3000, 200);
  p.layers.CurrentLayer = 1;
  const int16_t h = NextObjectHeader(p.store, p.layers.LayerObjectFirst[1]);
  p.sizeCache.VirtualData = 1;
  p.plot.PlotNest.Count = 1;
  p.plot.PlotNest.Entries[0] = {p.store.ElemNumber[h], 1, p.sizeTable.CurrentSize, 0, 0, 0};
  ExpectRunsPickAsTheRing("pool mode, one piece nested", 60);
}

// A line or circle a later block brings just inside the second's distance
// is taken as the second, as along the ring.
TEST_F(PickRuns, ALineOrCircleJustInsideTheSecondsDistanceIsTaken) {
  const struct {
    const char* what;
    int16_t type;
    float x, y, value;
  } kCases[] = {
      {"line", ElemInfiniteLine, 1, 0, 2.99999f},  // x = 2.99999
      {"circle", ElemCircle, 0, 5.99999f, 3},      // its curve 2.99999 away
      {"line seen slanted", ElemInfiniteLine, 3, 4, 14.99995f},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    ResetElementStore(p, 0);
    Point(1, 0);  // the best
    Point(0, 3);  // the second: 3 away
    for (int i = 0; i < 2 * kPickBlock; ++i) Point(500, 500);
    const int16_t late = Element(c.type, c.x, c.y, c.value);
    Cursor(0, 0);
    const Search s{"lists", 1, {.pointKinds = 1, .lineKinds = 1, .circleKinds = 1}};
    const PickResult runs = Run(s);
    EXPECT_EQ(runs.el2, late);
    EXPECT_EQ(runs, RunAlongTheRing(s));
  }
}

}  // namespace
}  // namespace geomutiltest
