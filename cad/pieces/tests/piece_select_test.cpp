// The seam's control points of the current piece and the lookup of a seam
// vertex by its control number.
#include "cad/pieces/piece_select.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>
#include <vector>

#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "testing/program_fixture.h"

namespace {

using tamsu::pieces::CollectPieceControlPoints;
using tamsu::pieces::FindPieceElementById;

struct PieceSelectTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    tamsu::store::BeginObject(p, tamsu::store::KindPiece);
    int16_t n = 0;
    for (auto [x, y] : std::initializer_list<std::pair<float, float>>{{0, 0}, {20, 0}, {20, 10}, {0, 10}, {0, 0}}) {
      float value = 2;
      tamsu::store::AddObjectVertexCarryingNumber(p, tamsu::store::ElemOutlineVertex, x, y, value, ++n);
    }
  }
  // Seam vertices numbered as listed (0: a generated, unnumbered one).
  void Seam(std::initializer_list<int16_t> numbers) {
    float x = 0;
    for (int16_t number : numbers) {
      float value = 1;
      seam.push_back(tamsu::store::AddObjectVertexCarryingNumber(p, tamsu::store::ElemSeamVertex, x, -1, value,
                                                                 number));
      x += 1;
    }
  }
  std::vector<int16_t> seam;
};

TEST_F(PieceSelectTest, SeamControlPointsInChainOrder) {
  Seam({10001, 0, 10002, 10003, 0, 10004});
  int16_t last = -1;
  CollectPieceControlPoints(p, last, 0);
  EXPECT_EQ(last, seam.back());
  const auto& t = p.drawing.TempPoints;
  ASSERT_EQ(t.Count, 4);
  const int16_t want[] = {seam[0], seam[2], seam[3], seam[5]};
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(t.VertexElement[i], want[i - 1]);
    EXPECT_EQ(t.VertexNumber[i], 10000 + i);
    EXPECT_EQ(t.PenCode[i], 1);
  }
  CollectPieceControlPoints(p, last, 1);  // drawn: the same list
  EXPECT_EQ(t.Count, 4);
}

TEST_F(PieceSelectTest, NoSeamOrNoPieceAnswersZeroAndKeepsTheList) {
  tamsu::store::LoadCurveToTempPoints(p, p.store.CurrentObject);
  const int16_t count = p.drawing.TempPoints.Count;
  int16_t last = -1, e = -1;
  CollectPieceControlPoints(p, last, 1);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(p.drawing.TempPoints.Count, count);
  FindPieceElementById(p, 3, e);
  EXPECT_EQ(e, 0);
  p.store.CurrentObject = 0;
  CollectPieceControlPoints(p, last, 0);
  FindPieceElementById(p, 3, e);
  EXPECT_EQ(last, 0);
  EXPECT_EQ(e, 0);
}

TEST_F(PieceSelectTest, SeamVertexByControlNumber) {
  Seam({10001, 0, 10002, 10003});
  const struct {
    int16_t n;
    int want;  // index into seam, -1 none
  } kCases[] = {{3, 3}, {1, 0}, {10002, 2}, {4, -1}, {0, 1}};
  for (const auto& c : kCases) {
    int16_t e = -1;
    FindPieceElementById(p, c.n, e);
    EXPECT_EQ(e, c.want < 0 ? 0 : seam[static_cast<size_t>(c.want)]) << c.n;
  }
}

TEST_F(PieceSelectTest, AWorkBufferBecomesASymbolMark) {
  for (int16_t version : {6, 4}) {
    SCOPED_TRACE(version);
    SetUp();  // a fresh piece
    p.files.GraphFileVersion = version;
    p.command.MacroLayer = p.store.NumberingLayer = 8;  // numbering on, as under a command on its layer
    auto& a = p.work.Aux;
    // The last point unmarked: it ends the mark all the same.
    const int16_t number[] = {1, 1, 0, -1, 0, 0}, pen[] = {1, 0, 1, 0, 0, 1};
    a.Count = 6;
    for (int i = 1; i <= 6; ++i) {
      a.X[i] = static_cast<float>(i);
      a.Y[i] = 3;
      a.PointMark[i] = number[i - 1];
      a.SectionMark[i] = pen[i - 1];
    }
    const int16_t h = p.store.CurrentObject;
    const int16_t before = tamsu::store::ObjectEnd(p.store, h);
    tamsu::pieces::DrawPointBuffer(p, 1);
    EXPECT_EQ(a.Count, 0);
    const int16_t type = version == 4 ? tamsu::store::ElemNotchVertex : tamsu::store::ElemSymbolVertex;
    const float want[] = {0, 5, 6, 9, 1, 6};
    // A version 4 mark numbers every point; otherwise the ends and the
    // numbered points only, so that a grade replay finds them by number.
    const bool numbered[] = {true, true, false, true, false, true};
    int16_t e = before;
    for (int i = 0; i < 6; ++i) {
      e = p.store.ElemNext[e];
      EXPECT_EQ(p.store.ElemType[e], type) << i;
      EXPECT_EQ(p.store.ElemValue[e], want[i]) << i;
      EXPECT_EQ(p.store.ElemX[e], static_cast<float>(i + 1));
      EXPECT_EQ(p.store.ElemNumber[e] != 0, version == 4 || numbered[i]) << i;
    }
    EXPECT_EQ(e, tamsu::store::ObjectEnd(p.store, h));
    EXPECT_EQ(p.store.NumberingLayer, 8);
    EXPECT_EQ(p.command.record.FamilyColour, p.shell.layout.PatternColour);
  }
}

}  // namespace

// ---- The piece under the cursor ----------------------------------------------------

#include "cad/geomutil/tests/pick_fixture.h"
#include "cad/pieces/pieces.h"

namespace {

struct AutoSelectTest : geomutiltest::PickFixture {
  int16_t a = 0, b = 0;
  void SetUp() override {
    PickFixture::SetUp();
    tamsu::command::SelectLayer(p, 8, 0);
    p.store.NumberingLayer = 8;
    a = Piece({{0, 0}, {10, 0}, {10, 10}, {0, 10}});
    b = Piece({{100, 0}, {110, 0}, {110, 10}, {100, 10}});
    p.store.CurrentObject = 0;
    p.command.SessionDateStamp = " [2026/12/29]";
    p.command.MacroLayer = 8;
    p.settings.CurveSectionCount = 0;  // the pieces' own: selecting them journals no -22
    Want();
  }
  // A command that wants a piece, waiting at its first step.
  void Want(const char* name = "Pcs_Test") {
    auto& r = p.command.record;
    r.CommandName = name;
    r.PreselectKind = 6;
    r.StepCount = 1;
    r.CurrentStep = 1;
  }
  std::string Number(int16_t h) { return std::to_string(p.store.ElemNumber[h]); }
};

TEST_F(AutoSelectTest, SelectingJournalsTheReleaseTheRecordAndTheStepLine) {
  const size_t before = run.Journal().size();
  Cursor(5, 0.2f);
  tamsu::pieces::SelectPieceUnderCursor(p);
  EXPECT_EQ(p.store.CurrentObject, a);
  EXPECT_EQ(p.command.record.PreselectKind, 106);
  EXPECT_EQ(p.drawing.TempPoints.Count, 5);
  std::vector<std::string> j = run.Journal();
  ASSERT_EQ(j.size(), before + 2);
  const std::string count = std::to_string(p.layers.LayerCommandCount[8]);
  EXPECT_EQ(j[before], "0,\"Pcs_SelPcs\",1,0," + count);
  EXPECT_EQ(j[before + 1].rfind("6," + Number(a) + ",", 0), 0u) << j[before + 1];

  // The same piece again: only the pre-selection moves on.
  Want();
  tamsu::pieces::SelectPieceUnderCursor(p);
  EXPECT_EQ(p.command.record.PreselectKind, 106);
  EXPECT_EQ(run.Journal().size(), before + 2);

  // Another piece: the release first, then the selection; an insertion
  // point left in the first piece goes with it.
  p.store.InsertAnchors[1] = p.store.ElemNext[a];
  Want();
  Cursor(105, 0.2f);
  tamsu::pieces::SelectPieceUnderCursor(p);
  EXPECT_EQ(p.store.CurrentObject, b);
  EXPECT_EQ(p.store.InsertAnchors[1], 0);
  j = run.Journal();
  ASSERT_EQ(j.size(), before + 5);
  EXPECT_EQ(j[before + 2], "0,\"UsPcs=0 [2026/12/29]\",0,0,0");
  EXPECT_EQ(j[before + 3].rfind("0,\"Pcs_SelPcs\",1,0,", 0), 0u);
  EXPECT_EQ(j[before + 4].rfind("6," + Number(b) + ",", 0), 0u);
}

// A piece is taken by its outline: a click on its seam, nearer a seam
// vertex than the outline, picks the outline's nearest, never the seam.
TEST_F(AutoSelectTest, AClickOnTheSeamTakesThePieceByItsOutline) {
  p.store.CurrentObject = a;
  Vertex(tamsu::store::ElemSeamVertex, 5, 2, 1);
  p.store.CurrentObject = 0;
  Cursor(5, 2);
  tamsu::pieces::SelectPieceUnderCursor(p);
  ASSERT_EQ(p.store.CurrentObject, a);
  const int16_t e = Pt1();
  EXPECT_EQ(p.store.ElemType[e], tamsu::store::ElemOutlineVertex);
  EXPECT_EQ(run.Journal().back().rfind("6," + Number(a) + "," + Number(e), 0), 0u) << run.Journal().back();
}

TEST_F(AutoSelectTest, NothingThereCancelsOnlyWithoutAPiece) {
  Cursor(500, 500);
  tamsu::pieces::SelectPieceUnderCursor(p);
  EXPECT_EQ(p.command.record.PreselectKind, 0);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), 14);
  // Not wanted: nothing happens.
  messages.clear();
  Cursor(5, 0.2f);
  tamsu::pieces::SelectPieceUnderCursor(p);
  EXPECT_EQ(p.store.CurrentObject, 0);
  // With a piece selected an empty pick keeps it.
  Want();
  tamsu::pieces::SelectPieceUnderCursor(p);
  Want();
  Cursor(500, 500);
  tamsu::pieces::SelectPieceUnderCursor(p);
  EXPECT_EQ(p.store.CurrentObject, a);
  EXPECT_TRUE(messages.empty());
}

}  // namespace
