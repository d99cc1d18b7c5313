// The push to contact: where a pushed piece ends and what it touched.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "marker/placement/placement.h"
#include "marker/program.h"

namespace {

using marker::Program;
namespace placement = marker::placement;
namespace files = marker::files;

struct P {
  float x, y;
};
using Shape = std::vector<P>;

Shape Rect(float x0, float y0, float x1, float y1) { return {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}}; }  // clockwise
Shape Reversed(Shape s) {
  std::reverse(s.begin(), s.end());
  return s;
}
// The same outline stored from its k-th point.
Shape From(Shape s, size_t k) {
  std::rotate(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k), s.end());
  return s;
}

// Sets piece n's outline (closed by repeating its first point) as its
// source about its first point and lays it with its reference point there.
void Put(Program& p, int16_t n, const Shape& s, int32_t& slot) {
  files::MarkerPieceSet& m = p.pieces;
  files::MarkerPiece& piece = m.Piece(n);
  piece.FirstPoint = slot;
  piece.OutlineCount = static_cast<int16_t>(s.size() + 1);
  piece.XMin = piece.YMin = 1e9f, piece.XMax = piece.YMax = -1e9f;
  piece.PosX = s[0].x, piece.PosY = s[0].y;
  for (size_t k = 0; k <= s.size(); ++k) {
    const P q{s[k % s.size()].x - piece.PosX, s[k % s.size()].y - piece.PosY};
    const size_t at = files::PointStore::At(slot++);
    m.MarkerPointStore.SourceX[at] = q.x, m.MarkerPointStore.SourceY[at] = q.y;
    m.MarkerPointStore.PointKind[at] = 1;
    piece.XMin = std::min(piece.XMin, q.x), piece.XMax = std::max(piece.XMax, q.x);
    piece.YMin = std::min(piece.YMin, q.y), piece.YMax = std::max(piece.YMax, q.y);
  }
  piece.LaidFlag = 1;
  placement::PlacePieceGeometry(p, n);
}

// A 200 x 100 frame, counter-clockwise, the moving piece 1 and obstacles.
std::unique_ptr<Program> Marker(const Shape& moving, const std::vector<Shape>& obstacles) {
  auto p = std::make_unique<Program>();
  p->fabric.MarkerLengthLimit = 1000;
  p->fabric.FabricWidth = 100;
  files::MarkerPieceSet& m = p->pieces;
  files::MarkerPiece& frame = m.MarkerPieceTable[0];
  frame.FirstPoint = files::kFirstPointSlot;
  frame.OutlineCount = 5;
  const float xs[] = {0, 200, 200, 0, 0}, ys[] = {0, 0, 100, 100, 0};
  for (int k = 0; k < 5; ++k) {
    const size_t at = files::PointStore::At(files::kFirstPointSlot + k);
    m.MarkerPointStore.PlacedX[at] = xs[k], m.MarkerPointStore.PlacedY[at] = ys[k];
  }
  frame.PlacedXMin = 0, frame.PlacedXMax = 200, frame.PlacedYMin = 0, frame.PlacedYMax = 100;
  int32_t slot = files::kFirstGarmentSlot;
  m.MarkerPieceCount = static_cast<int16_t>(1 + obstacles.size());
  Put(*p, 1, moving, slot);
  for (size_t k = 0; k < obstacles.size(); ++k) Put(*p, static_cast<int16_t>(k + 2), obstacles[k], slot);
  return p;
}

// Pushes piece 1 (and piece `with` selected with it) as the arrow keys do.
void Push(Program& p, float a, int16_t with = 0) {
  p.selection.Count = with ? 2 : 1;
  p.selection.Pieces[1] = 1;
  p.selection.Pieces[2] = with;
  p.pieces.CurrentMarkerPiece = 1;
  p.pieces.Piece(1).LaidFlag = 0;
  if (with) p.pieces.Piece(with).LaidFlag = 0;
  p.bump.SlidFromTouch = 0;
  placement::BumpPiece(p, a);
  p.pieces.Piece(1).LaidFlag = 1;
  if (with) p.pieces.Piece(with).LaidFlag = 1;
  p.pieces.CurrentMarkerPiece = 1;
}

TEST(VudoBump, PushesEndWhereThePieceTouches) {
  const Shape square = Rect(50, 40, 60, 50);
  const Shape slope = {{0, 0}, {0, 20}, {20, 0}};  // clockwise, its long edge facing up and right
  const Shape diamond = {{50, 50}, {55, 55}, {60, 50}, {55, 45}};  // clockwise from its left tip
  struct Case {
    std::string what;
    Shape moving;
    std::vector<Shape> obstacles;
    float a;
    int beds;
    float xmin, ymin;
    int16_t contact;
    float allowance = 0;  // of every piece: it overlaps the pieces by it, never the fabric's edges
    bool own = false;     // the allowance the obstacle's own, not every piece's
    int16_t with = 0;     // a piece selected with the pushed one, moving with it
  } cases[] = {
      {"to the frame's start", square, {}, 0, 0, 0, 40, 0},
      {"to a piece", square, {Rect(20, 30, 30, 60)}, 0, 0, 30, 40, 2},
      {"to a piece as high", square, {Rect(20, 40, 30, 50)}, 0, 0, 30, 40, 2},
      {"to a piece as wide, upward", square, {Rect(50, 70, 60, 80)}, 90, 0, 50, 60, 2},
      {"to a piece stored counter-clockwise", square, {Reversed(Rect(20, 30, 30, 60))}, 0, 0, 30, 40, 2},
      {"counter-clockwise to a piece", Reversed(square), {Rect(20, 30, 30, 60)}, 0, 0, 30, 40, 2},
      {"a gap under 0.005 is touching", Rect(30.003f, 40, 40.003f, 50), {Rect(20, 30, 30, 60)}, 0, 0, 30.003f, 40, 2},
      {"a piece behind is no obstacle", square, {Rect(70, 30, 80, 60)}, 0, 0, 0, 40, 0},
      // A hair of an obstacle within the piece's way stops it as a whole one.
      {"to a piece reaching a hair into its height", square, {Rect(20, 49.999f, 30, 60)}, 0, 0, 30, 40, 2},
      {"to a piece reaching a hair above its foot", square, {Rect(20, 20, 30, 40.001f)}, 0, 0, 30, 40, 2},
      {"to a piece a hair nearer than the one met first", square, {Rect(20, 30, 30, 60), Rect(25, 42, 30.002f, 44)}, 0, 0, 30.002f, 40, 3},
      {"to the frame's end", square, {}, 180, 0, 190, 40, 0},
      // A slanted push meets an edge and slides along it into the corner.
      {"down toward the start, into the corner", square, {}, 315, 0, 0, 0, 0},
      {"a hexagon down toward the start, into the corner",
       {{108, 24}, {104, 20}, {99, 18}, {99, 24}, {99, 29}, {105, 29}},
       {{{126, 51}, {120, 41}, {113, 49}, {110, 56}, {119, 58}}}, 315, 0, 0, 0, 0},
      {"up toward the end, into the corner", square, {}, 135, 0, 190, 90, 0},
      // Its edge meets a corner of a piece on the way: it slides off the
      // corner and goes on into the fabric's corner.
      {"past a corner met on the way, into the corner", {{36, 21}, {27, 17}, {27, 24}},
       {{{44, 61}, {33, 54}, {22, 61}, {33, 65}}}, 75, 0, 0, 92.999f, 0},
      {"along a piece's side met on the way, into the corner", {{83, 77}, {81, 71}, {73, 71}, {69, 77}, {74, 82}, {79, 82}},
       {{{129, 29}, {127, 19}, {118, 23}, {116, 27}, {115, 31}, {118, 36}, {124, 35}}}, 225, 0, 186, 0, 0},
      // Its tip meets the tip of a piece: it slides off the side the two
      // pairs of edges leave open, downward when both are, along the edge
      // turned farther from the push.
      {"tip to tip, down along its own edge and on past the piece", diamond, {{{20, 50}, {25, 55}, {30, 50}, {25, 45}}}, 0, 0, 0, 35, 0},
      {"tip to tip, the way down closed by upright edges, up the piece's steeper edge to its corner",
       {{50, 50}, {50, 55}, {60, 50}, {55, 45}}, {{{15, 45}, {15, 56}, {27, 56}, {30, 50}, {30, 45}}}, 0, 0, 27, 51, 2},
      {"to the fabric's top", square, {}, 90, 0, 50, 90, 0},
      {"to the fabric's bottom", square, {}, 270, 0, 50, 0, 0},
      {"to the bed's width", square, {}, 90, 1, 50, 60, 0},
      {"to the bed's start", Rect(150, 40, 160, 50), {}, 0, 1, 100, 40, 0},
      {"to the bed's end", square, {}, 180, 1, 90, 40, 0},
      {"up a slope to the frame", Rect(30, 5, 40, 15), {slope}, 0, 0, 0, 20, 0},
      {"up a slope stored counter-clockwise", Rect(30, 5, 40, 15), {Reversed(slope)}, 0, 0, 0, 20, 0},
      // Where the moving outline is stored from makes no difference.
      {"up a slope, stored from its second corner", From(Rect(30, 5, 40, 15), 1), {slope}, 0, 0, 0, 20, 0},
      {"up a slope, stored from its third corner", From(Rect(30, 5, 40, 15), 2), {slope}, 0, 0, 0, 20, 0},
      {"up a slope, stored from its fourth corner", From(Rect(30, 5, 40, 15), 3), {slope}, 0, 0, 0, 20, 0},
      {"up a slope, counter-clockwise from its third corner", From(Reversed(Rect(30, 5, 40, 15)), 2), {slope}, 0, 0, 0, 20, 0},
      {"up a slope with a piece selected beside it", Rect(30, 5, 40, 15), {slope, Rect(45, 5, 50, 10)}, 0, 0, 0, 20, 0, 0, false, 3},
      {"beside the slope down to the fabric's bottom", Rect(30, 25, 40, 35), {Reversed(slope), Rect(0, 40, 10, 100)}, 270, 0, 30, 0, 0},
      {"with an allowance, to a piece", square, {Rect(20, 30, 30, 60)}, 0, 0, 29.6f, 40, 2, 0.4f},
      {"with the piece's own allowance, to it", square, {Rect(20, 30, 30, 60)}, 0, 0, 29.6f, 40, 2, 0.4f, true},
      {"with an allowance, to the frame's start", square, {}, 0, 0, 0, 40, 0, 0.4f},
      {"with the piece's own allowance, to the frame's start", square, {}, 0, 0, 0, 40, 0, 0.4f, true},
      {"with an allowance, to the fabric's bottom at its start", Rect(1, 40, 11, 50), {}, 270, 0, 1, 0, 0, 0.4f},
      {"with an allowance, to the fabric's top at its start", Rect(1, 40, 11, 50), {}, 90, 0, 1, 90, 0, 0.4f},
      {"with an allowance, to the fabric's bottom at its end", Rect(189, 40, 199, 50), {}, 270, 0, 189, 0, 0, 0.4f},
      {"with an allowance, to the fabric's bottom", square, {}, 270, 0, 50, 0, 0, 0.4f},
      {"with an allowance, to the bed's width", square, {}, 90, 1, 50, 60, 0, 0.4f},
      {"with an allowance, to the bed's end", square, {}, 180, 1, 90, 40, 0, 0.4f},
      // The allowance moves a sharp corner in farther than the frame: the
      // push that would take it past the edge is taken back.
      {"with an allowance, a sharp corner to the fabric's bottom", {{55, 40}, {50, 60}, {60, 60}}, {}, 270, 0, 50, 40, 0, 0.4f},
  };
  for (const Case& c : cases) {
    auto p = Marker(c.moving, c.obstacles);
    if (c.beds) {
      p->fabric.BedCount = 2;
      p->fabric.BedLength[1] = 100, p->fabric.BedWidth[1] = 70;
      p->fabric.BedLength[2] = 100, p->fabric.BedWidth[2] = 100;
    }
    if (c.allowance > 0) p->gaps.Count = 1, p->gaps.Value[1] = c.allowance, p->gaps.PieceGapSetting = -1;
    if (c.own) p->gaps.Piece[1] = 2, p->gaps.PieceGapSetting = 0;
    Push(*p, c.a, c.with);
    const files::MarkerPiece& m = p->pieces.Piece(1);
    EXPECT_NEAR(m.PlacedXMin, c.xmin, 1e-3) << c.what;
    EXPECT_NEAR(m.PlacedYMin, c.ymin, 1e-3) << c.what;
    EXPECT_EQ(p->bump.ContactPiece, c.contact) << c.what;
  }
}

}  // namespace

namespace {

// A push at 30 degrees up a staircase meets one stair after another: the
// push gives up after its tenth new contact, wherever it is; and a slide
// along one outline of many short edges gives up after its hundredth step.
TEST(VudoBump, APushGivesUpAfterTenContactsOrAHundredSlideSteps) {
  std::vector<Shape> stairs;
  for (int k = 0; k < 14; ++k) stairs.push_back(Rect(150 - 6.0f * (k + 1), 0, 150 - 6.0f * k, 6 + 6.0f * k));
  auto p = Marker(Rect(151, 0, 156, 5), stairs);
  Push(*p, 30);
  // Stopped against the tenth stair (piece 11), far from the frame.
  EXPECT_EQ(p->bump.ContactChanges, 10);
  EXPECT_EQ(p->bump.ContactPiece, 11);
  EXPECT_NEAR(p->pieces.Piece(1).PlacedXMin, 90, 1e-3);
  // A disc of 800 edges, clockwise.
  Shape disc;
  for (int k = 0; k < 800; ++k) disc.push_back({100 + 30 * std::cos(-k * 6.2831853f / 800), 50 + 30 * std::sin(-k * 6.2831853f / 800)});
  auto q = Marker(Rect(150, 51, 154, 55), {disc});
  Push(*q, 0);
  // Stopped on the disc's upper right, not over its top to the frame.
  EXPECT_EQ(q->bump.SlideSteps, 100);
  EXPECT_EQ(q->bump.ContactPiece, 2);
  EXPECT_NEAR(q->pieces.Piece(1).PlacedXMin, 120.5, 0.5);
  EXPECT_GT(q->pieces.Piece(1).PlacedYMin, 70);
}

}  // namespace
