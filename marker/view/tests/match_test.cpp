// Match marks and matching a dropped piece: the lattice snap, the offsets'
// signs, partners and the lattice origin, notch location.
#include "marker/view/match.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "marker/program.h"
#include "platform/canvas.h"
#include "marker/words/messages.h"

namespace {

using marker::Program;
namespace view = marker::view;

TEST(VudoMatch, TheLatticeSnapKeepsTheTargetsPhase) {
  const struct {
    float v, t, P, r;
  } cases[] = {{47, 23, 10, 53}, {47, 27, 10, 47}, {47, 23, 0, 47}, {-4, 3, 10, 3}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(view::LatticeSnap(c.v, c.t, c.P), c.r) << c.v << " " << c.t;
}

// One line of one garment of 3 slots; group 1 (mode `mode`) pairs slots 1 and 2.
std::unique_ptr<Program> Matched(int16_t mode) {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  m.AssortLineCount = 1;
  m.Line(1).LineGarmentBase = "C:\\G\\Shirt";
  m.Line(1).LinePieceCount = 3;
  m.Line(1).LineGarmentCount = 1;
  m.MarkerPieceCount = m.GarmentPieceCount = 3;
  auto& t = p->match;
  t.GroupCount = 1;
  t.CodeValue[1] = 100 + 2;
  t.Mode[1] = mode;
  t.EntrySlot[1] = 1, t.EntrySlot[2] = 2;
  t.RefDx[1 * 81 + 1] = 2, t.RefDy[1 * 81 + 1] = 1;
  t.RefDx[2 * 81 + 1] = -3, t.RefDy[2 * 81 + 1] = 4;
  p->lattice.XPitch = 10, p->lattice.YPitch = 8;
  p->fabric.FabricWidth = 150;
  p->shell.settings.MarkerUnitFactor = 10;
  m.CurrentMarkerPiece = 2;
  return p;
}

TEST(VudoMatch, ADropAgreesWithTheFirstLaidPartner) {
  auto p = Matched(3);
  auto& partner = p->pieces.Piece(1);
  partner.LaidFlag = 1, partner.PosX = 21, partner.PosY = 11;
  float x = 40, y = 30;
  view::ApplyMatchAfterDrop(*p, x, y);
  // Targets: x 21 - 2 + (-3) = 16, y 11 - 1 + 4 = 14.
  EXPECT_FLOAT_EQ(x, view::LatticeSnap(40, 16, 10));
  EXPECT_FLOAT_EQ(y, view::LatticeSnap(30, 14, 8));
  EXPECT_EQ(p->matched.MatchApplied, 1);
  EXPECT_EQ(p->matched.CurrentMatchMode, 3);
}

// A group's direction moves only its own coordinates: 1 y, 2 x, 3 both,
// with a laid partner by (mode - 1) mod 3 + 1; with none laid, a fixed
// first piece (modes above 3) aligns to the lattice origin by
// (mode - 1) div 3: 1 y, 2 x.
TEST(VudoMatch, EachDirectionMovesOnlyItsOwnCoordinates) {
  const float partnerX = view::LatticeSnap(40, 16, 10), partnerY = view::LatticeSnap(33, 14, 8);
  const float originX = view::LatticeSnap(40, -3 + 2, 10), originY = view::LatticeSnap(33, 4 + 1, 8);
  const struct {
    int16_t mode;
    bool partnerLaid;
    float x, y;
    int16_t applied;
  } kCases[] = {
      {1, true, 40, partnerY, 1}, {2, true, partnerX, 33, 1}, {3, true, partnerX, partnerY, 1},
      {5, true, partnerX, 33, 1}, {4, false, 40, originY, 1},  {6, false, 40, originY, 1},
      {7, false, originX, 33, 1}, {9, false, originX, 33, 1},  {3, false, 40, 33, 0},
  };
  for (const auto& c : kCases) {
    auto p = Matched(c.mode);
    p->lattice.XOrigin = 2, p->lattice.YOrigin = 1;
    auto& partner = p->pieces.Piece(1);
    partner.PosX = 21, partner.PosY = 11;
    partner.LaidFlag = c.partnerLaid ? 1 : 0;
    float x = 40, y = 33;  // y off the partner's phase
    view::ApplyMatchAfterDrop(*p, x, y);
    EXPECT_FLOAT_EQ(x, c.x) << c.mode << " " << c.partnerLaid;
    EXPECT_FLOAT_EQ(y, c.y) << c.mode << " " << c.partnerLaid;
    EXPECT_EQ(p->matched.MatchApplied, c.applied) << c.mode << " " << c.partnerLaid;
  }
}

// A piece of the second line is matched with its own garment's partner,
// numbered after the first line's pieces.
TEST(VudoMatch, APieceOfALaterLineMatchesItsOwnGarmentsPartner) {
  auto p = Matched(3);
  auto& m = p->pieces;
  m.AssortLineCount = 2;
  m.Line(2) = m.Line(1);
  m.MarkerPieceCount = m.GarmentPieceCount = 6;
  auto& t = p->match;
  t.RefDx[1 * 81 + 2] = 2, t.RefDy[1 * 81 + 2] = 1;
  t.RefDx[2 * 81 + 2] = -3, t.RefDy[2 * 81 + 2] = 4;
  m.Piece(1).LaidFlag = 1, m.Piece(1).PosX = 91, m.Piece(1).PosY = 91;  // the first line's: not this garment
  m.Piece(4).LaidFlag = 1, m.Piece(4).PosX = 21, m.Piece(4).PosY = 11;
  m.CurrentMarkerPiece = 5;
  float x = 40, y = 30;
  view::ApplyMatchAfterDrop(*p, x, y);
  EXPECT_FLOAT_EQ(x, view::LatticeSnap(40, 16, 10));
  EXPECT_FLOAT_EQ(y, view::LatticeSnap(30, 14, 8));
  EXPECT_EQ(p->matched.MatchApplied, 1);
}

// On slanted fabric the partner's target moves by the slant at the
// partner's height, and the drop by the slant at its own: the shift is the
// offset's share of the frame's height, below the frame one offset more,
// taken modulo the X pitch.
TEST(VudoMatch, ASlantedFabricShiftsTheMatchedDropBySlantAtItsHeight) {
  const struct {
    float frameYMin, offset;
    float partnerShift;  // the slant at the partner's mark, y 11 - 1
    float dropShift;     // the slant at the drop's mark, y 30 - 4
  } cases[] = {
      {0, 4, 0.4f, 1.04f},     // 10 and 26 of a frame 100 high
      {20, 4, 5.6f, 0.24f},    // below the frame: -0.4 - 4, then + 10
      {0, 40, 4, 0.4f},        // 10.4 past the pitch of 10
  };
  for (const auto& c : cases) {
    auto p = Matched(3);
    p->view.FrameBase = {0, 200, c.frameYMin, c.frameYMin + 100};
    p->fabric.SlantOffset = c.offset;
    auto& partner = p->pieces.Piece(1);
    partner.LaidFlag = 1, partner.PosX = 21, partner.PosY = 11;
    float x = 40, y = 30;
    view::ApplyMatchAfterDrop(*p, x, y);
    EXPECT_NEAR(x, view::LatticeSnap(40, 21 - 2 - c.partnerShift - 3, 10) + c.dropShift, 1e-4) << c.frameYMin << " " << c.offset;
    EXPECT_FLOAT_EQ(y, view::LatticeSnap(30, 14, 8)) << "y takes no slant";
    EXPECT_EQ(p->matched.MatchApplied, 1);
  }
  // Matched in y only: the slant leaves x where it was dropped.
  auto p = Matched(1);
  p->view.FrameBase = {0, 200, 0, 100};
  p->fabric.SlantOffset = 4;
  auto& partner = p->pieces.Piece(1);
  partner.LaidFlag = 1, partner.PosX = 21, partner.PosY = 11;
  float x = 40, y = 30;
  view::ApplyMatchAfterDrop(*p, x, y);
  EXPECT_EQ(x, 40);
}

TEST(VudoMatch, PartnersInStockLeaveTheDropOrAlignToTheLatticeOrigin) {
  auto p = Matched(2);
  float x = 40, y = 30;
  view::ApplyMatchAfterDrop(*p, x, y);
  EXPECT_EQ(x, 40);
  EXPECT_EQ(y, 30);
  EXPECT_EQ(p->matched.MatchApplied, 0);
  p = Matched(5);  // fixed first piece in y: (5 - 1) div 3 = 1
  p->lattice.YOrigin = 1;
  view::ApplyMatchAfterDrop(*p, x, y);
  EXPECT_EQ(x, 40);
  EXPECT_FLOAT_EQ(y, view::LatticeSnap(30, 4 + 1, 8));
  EXPECT_EQ(p->matched.MatchApplied, 1);
  EXPECT_EQ(p->matched.CurrentMatchMode, 1);
}

TEST(VudoMatch, HalfTurnedPiecesTakeNegatedOffsetsByTheFixOptions) {
  const struct {
    int16_t fixAssort, fixDirection;
    float angle;
    float target;  // the x target the partner gives
  } cases[] = {
      {0, 0, 180, 21 - 2 - 3},   {1, 0, 180, 21 + 2 + 3}, {1, 0, 540, 21 + 2 + 3},
      {1, 0, -180, 21 - 2 - 3},  {1, 180, 180, 21 - 2 - 3}, {0, 180, 180, 21 + 2 + 3},
  };
  for (const auto& c : cases) {
    auto p = Matched(2);
    p->shell.settings.FixAssortFlag = c.fixAssort;
    p->shell.settings.FixDirection = c.fixDirection;
    auto& partner = p->pieces.Piece(1);
    partner.LaidFlag = 1, partner.PosX = 21, partner.PosY = 11, partner.PieceAngle = c.angle;
    p->pieces.Piece(2).PieceAngle = c.angle;
    p->lattice.XPitch = 7;  // the two signs' targets, 10 apart, snap apart too
    float x = 40, y = 30;
    view::ApplyMatchAfterDrop(*p, x, y);
    EXPECT_FLOAT_EQ(x, view::LatticeSnap(40, c.target, 7)) << c.fixAssort << " " << c.fixDirection << " " << c.angle;
  }
}

TEST(VudoMatch, GroupCrossesStandAtThePieceLessItsOffset) {
  auto p = Matched(3);
  platform::Canvas fabric{80, 60};
  fabric.Scale(0, 60, 80, 0);
  fabric.BackColor = 0;
  fabric.Cls();
  p->canvases.FabricPict = &fabric;
  p->view.MarkerViewWindow = {0, 80, 0, 60};
  p->view.OverviewEcho = 0;
  auto& piece = p->pieces.Piece(1);
  piece.LaidFlag = 1, piece.PosX = 40, piece.PosY = 30;
  piece.PlacedXMin = 35, piece.PlacedXMax = 45, piece.PlacedYMin = 25, piece.PlacedYMax = 35;
  view::DrawMatchGroupMark(*p, 1, 1);
  // Entry 1's offset (2, 1): a cross 2 units (20 mm) each way about (38, 29).
  EXPECT_EQ(fabric.PixelColour(37, 31), 0xFFFFFF);  // on the bar along x
  EXPECT_EQ(fabric.PixelColour(38, 32), 0xFFFFFF);  // on the bar along y
  EXPECT_EQ(fabric.PixelColour(41, 31), 0);          // past its end
  EXPECT_EQ(fabric.PixelColour(40, 30), 0);          // not at the piece's own position
  EXPECT_EQ(p->view.PlotPassState, 0);
}

TEST(VudoMatch, APieceHigherThanTheFabricIsWarnedAndStillDropped) {
  auto p = Matched(2);
  struct Recorded : marker::words::MarkerMessageRecorder {
    std::vector<std::string> list;
    int16_t Shown(int16_t, std::string_view extra) override {
      list.emplace_back(extra);
      return 0;
    }
  } shown;
  p->words.messages.Recorder = &shown;
  auto& piece = p->pieces.Piece(2);
  piece.PlacedYMin = 0, piece.PlacedYMax = 150.1f;
  float x = 40, y = 30;
  view::ApplyMatchAfterDrop(*p, x, y);
  ASSERT_EQ(shown.list.size(), 1u);
  EXPECT_EQ(shown.list[0], "Over Width of Fabric");
}

TEST(VudoMatch, NotchesAreLocatedByOrdinalFromTheirPrecedingPoint) {
  auto p = std::make_unique<Program>();
  auto& m = p->pieces;
  m.MarkerPieceCount = 1;
  auto& piece = m.Piece(1);
  piece.FirstPoint = marker::files::kFirstGarmentSlot;
  piece.OutlineCount = 0;
  piece.InnerCount = 6;
  const float pts[6][3] = {{0, 0, 21}, {5, 6, 10}, {1, 2, 50}, {3, 4, 50}, {9, 0, 50}, {0, 0, 23}};
  for (int k = 0; k < 6; ++k) {
    const size_t at = marker::files::PointStore::At(piece.FirstPoint + k);
    m.MarkerPointStore.PlacedX[at] = pts[k][0] + 100, m.MarkerPointStore.PlacedY[at] = pts[k][1] + 100;
    m.MarkerPointStore.PlacedKind[at] = static_cast<int16_t>(pts[k][2]);
  }
  int16_t n = 1, notch = 1;
  view::DrawMatchPickMark(*p, n, notch, -1);
  EXPECT_EQ(n, 1);
  EXPECT_EQ(p->matched.MoveDeltaX, 0);  // no point before the first notch
  notch = 2;
  view::DrawMatchPickMark(*p, n, notch, -1);
  EXPECT_EQ(p->matched.MoveDeltaX, 101);  // the text's anchor; its entries are skipped
  EXPECT_EQ(p->matched.MoveDeltaY, 102);
  notch = 3;
  view::DrawMatchPickMark(*p, n, notch, -1);
  EXPECT_EQ(n, 0);
  n = 1, notch = 0;  // from the pick list
  p->match.PickCount = 1, p->match.PickPiece[1] = 1, p->match.PickNotch[1] = 2;
  view::DrawMatchPickMark(*p, n, notch, -1);
  EXPECT_EQ(notch, 2);
}

}  // namespace

namespace {

// After a hand turn the first garment's piece sets its match: a half turn
// takes the match with it, its offsets negated; any other turn is undone
// to the match's. With a fixed direction of 180 nothing changes.
TEST(VudoMatch, TheFirstGarmentsPieceSetsTheMatchTurn) {
  const struct {
    int16_t piece;  // its entry in line 1: piece 1 offsets (2, 1), piece 2 (-3, 4)
    float angle;
    int16_t fixDirection;
    float refAngle, refDx, refDy, pieceAngle;
  } kCases[] = {
      {2, 180, 0, 180, 3, -4, 180},  // half turned: the match turns, its offsets negated
      {2, 0, 0, 0, -3, 4, 0},        // as matched: nothing changes
      {2, 90, 0, 0, -3, 4, 0},       // a quarter turn goes back to the match's
      {2, 180, 180, 0, -3, 4, 180},  // a fixed 180: the rule is off
      {1, 180, 0, 180, -2, -1, 180},  // the marker's first piece as well
  };
  for (const auto& c : kCases) {
    auto p = Matched(3);
    const size_t r = static_cast<size_t>(c.piece) * 81 + 1;
    p->pieces.CurrentMarkerPiece = c.piece;
    p->shell.settings.FixDirection = c.fixDirection;
    p->pieces.Piece(c.piece).PieceAngle = c.angle;
    view::ApplyMatchTurnRule(*p);
    EXPECT_FLOAT_EQ(p->match.RefAngle[r], c.refAngle) << c.piece << " " << c.angle << " " << c.fixDirection;
    EXPECT_FLOAT_EQ(p->match.RefDx[r], c.refDx) << c.piece << " " << c.angle << " " << c.fixDirection;
    EXPECT_FLOAT_EQ(p->match.RefDy[r], c.refDy) << c.piece << " " << c.angle << " " << c.fixDirection;
    EXPECT_FLOAT_EQ(p->pieces.Piece(c.piece).PieceAngle, c.pieceAngle) << c.piece << " " << c.angle;
  }
}

}  // namespace

namespace {

// A piece's ties are its group's partners in its own garment, the marker's
// first piece among them.
TEST(VudoMatch, TiesNameThePartnersInThePiecesOwnGarment) {
  auto p = Matched(3);
  p->pieces.Line(1).LineGarmentCount = 2;  // pieces 1 to 3, then 4 to 6
  p->pieces.MarkerPieceCount = p->pieces.GarmentPieceCount = 6;
  const struct {
    int16_t piece;
    std::vector<int16_t> partners;
  } kCases[] = {{2, {1}}, {5, {4}}, {4, {5}}, {3, {}}};
  for (const auto& c : kCases) {
    const std::vector<view::MatchTie> ties = view::MatchTies(*p, c.piece);
    if (c.partners.empty()) {
      EXPECT_TRUE(ties.empty()) << c.piece << ": in no group";
      continue;
    }
    ASSERT_EQ(ties.size(), 1u) << c.piece;
    EXPECT_EQ(ties[0].mode, 3) << c.piece;
    EXPECT_EQ(ties[0].pieces, c.partners) << c.piece;
  }
  // A group set up on the last of the 80 lines holds for every line of its garment.
  p->match.CodeValue[1] = 80 * 100 + 3;
  p->pieces.Line(80).LineGarmentBase = p->pieces.Line(1).LineGarmentBase;
  const std::vector<view::MatchTie> ties = view::MatchTies(*p, 2);
  ASSERT_EQ(ties.size(), 1u);
  EXPECT_EQ(ties[0].pieces, std::vector<int16_t>{1});
}

}  // namespace
