// A replay while the user has a piece in hand: one being built from control
// points, or a finished one selected (its vertices in the TempPointList).
// Every road that regenerates the layer (the size regenerator of the size
// switch, the layer switch and the formula window, the grade button, undo,
// the test harness) rebuilds the journal's pieces from an empty
// TempPointList: no piece takes the points in hand, none is added, and a
// piece built afterwards journals and replays cleanly.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/grading/current_size.h"
#include "cad/grading/grading.h"
#include "cad/grading/undo.h"
#include "cad/pieces/piece_marks.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/drafting/executor_frame.h"
#include "cad/workspace/workspace.h"
#include "common/vb_text_file.h"

namespace {

using namespace tamsu;
using command::kStepPoint;

struct ReplayInHandTest : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    grading::RegisterEngineCalls(p);
    auto& t = p.sizeTable;
    t.SizeCount = 3;
    t.CodeCount = 2;
    t.SizeNames = {"S", "M", "L"};
    t.CodeNames = {"*Use", "A"};
    for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = 1, t.Value(2, s) = 10.0f * s;
    t.CurrentSize = t.BaseSize = 1;
    p.sizeCache.VirtualData = 1;
  }

  // An empty layer 8 with an empty journal.
  void Fresh() {
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    std::filesystem::remove(temp / "Layer8.Mac");
    store::WriteLayerMacroHeader(p);
    p.layers.LayerInUse[8] = 1;
  }
  void ControlPoint(std::string_view xy) {
    run.Define("Pcs_CtrlPt", {{kStepPoint}});
    p.shell.PickShift = 1;  // a corner
    run.Type(xy);
  }
  // The store as DumpStore shows it, the layers' in-use flags with it.
  std::string Store() const { return store::DumpStore(p); }
  // The pieces of layer 8 and the outline vertex count of each.
  std::vector<int> Outlines() const {
    std::vector<int> out;
    const auto& s = p.store;
    const int16_t first = p.layers.LayerObjectFirst[8];
    for (int16_t h = first; h != 0;) {
      if (s.ElemType[h] == store::KindPiece) {
        int n = 0;
        const int16_t last = store::SectionEnd(s, h, 1);
        for (int16_t e = store::ServiceElement(s, h, 4); e != last && last != 0; e = s.ElemNext[e]) ++n;
        out.push_back(n);
      }
      h = store::NextObjectHeader(s, h);
      if (h == first) break;
    }
    return out;
  }
};

// The roads into a replay of the current layer, as the user reaches them.
struct Road {
  const char* name;
  void (*go)(ReplayInHandTest&);
};
const Road kRoads[] = {
    {"harness", [](ReplayInHandTest& t) { t.replay.Regenerate(); }},
    {"size switch", [](ReplayInHandTest& t) { grading::SetCurrentSize(t.p, 2, 3); }},
    {"grade button", [](ReplayInHandTest& t) { grading::GradeCurrentLayer(t.p); }},
    {"grade all layers", [](ReplayInHandTest& t) { grading::GradeAllLayers(t.p); }},
    {"layer switch",
     [](ReplayInHandTest& t) {
       command::SelectLayer(t.p, 9, 0);
       command::SelectLayer(t.p, 8, 0);
     }},
};

TEST_F(ReplayInHandTest, APieceBeingBuiltIsNotAddedToTheReplayedPieces) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    Fresh();
    ControlPoint("0,0");
    ControlPoint("10,0");
    ControlPoint("10,10");
    ControlPoint("0,10");
    FinishPiece();
    ASSERT_EQ(Outlines(), std::vector<int>{5});
    const std::string built = Store();
    const std::vector<std::string> journal = run.Journal();
    ControlPoint("20,0");
    ControlPoint("30,0");
    ASSERT_EQ(p.drawing.TempPoints.Count, 2);

    road.go(*this);

    EXPECT_EQ(Outlines(), std::vector<int>{5}) << "the replayed square keeps its own four corners";
    EXPECT_EQ(Store(), built);
    EXPECT_EQ(p.drawing.TempPoints.Count, 0) << "the replay starts from an empty list and leaves it so";
    EXPECT_EQ(run.Journal(), journal);
    EXPECT_EQ(store::CheckRing(p), "");

    // The piece is started again and finished: it stands alone and replays.
    ControlPoint("20,0");
    ControlPoint("30,0");
    ControlPoint("30,10");
    FinishPiece();
    EXPECT_EQ(Outlines(), (std::vector<int>{5, 4}));
    const std::string live = Store();
    replay.Regenerate();
    EXPECT_EQ(Store(), live);
  }
}

TEST_F(ReplayInHandTest, ASelectedPieceIsNotAddedToTheReplayedPieces) {
  for (const Road& road : kRoads) {
    SCOPED_TRACE(road.name);
    Fresh();
    ControlPoint("0,0");
    ControlPoint("10,0");
    ControlPoint("10,10");
    FinishPiece();
    ControlPoint("20,0");
    ControlPoint("30,0");
    ControlPoint("30,10");
    ControlPoint("20,10");
    FinishPiece();
    ASSERT_EQ(Outlines(), (std::vector<int>{4, 5}));
    pieces::SelectPiece(p, p.layers.LayerObjectFirst[8]);
    ASSERT_EQ(p.drawing.TempPoints.Count, 4);

    road.go(*this);

    EXPECT_EQ(Outlines(), (std::vector<int>{4, 5}));
    EXPECT_EQ(store::CheckRing(p), "");
    const std::string live = Store();
    replay.Regenerate();
    EXPECT_EQ(Store(), live);
    EXPECT_EQ(Outlines(), (std::vector<int>{4, 5}));
  }
}

TEST_F(ReplayInHandTest, AnUndoWhileAPieceIsBeingBuiltRebuildsOnlyWhatStays) {
  ControlPoint("0,0");
  ControlPoint("10,0");
  ControlPoint("10,10");
  FinishPiece();
  const std::string first = Store();
  ControlPoint("20,0");
  ControlPoint("30,0");
  ControlPoint("30,10");
  FinishPiece();
  ASSERT_EQ(Outlines(), (std::vector<int>{4, 4}));
  ControlPoint("40,0");
  ControlPoint("50,0");
  auto& g = p.grading;
  g.UndoTarget = g.CutOrdinal = 2;  // the second piece and all after it

  ASSERT_TRUE(grading::UndoLayerCommands(p));

  EXPECT_EQ(Outlines(), std::vector<int>{4});
  EXPECT_EQ(Store(), first);
  EXPECT_EQ(p.drawing.TempPoints.Count, 0);
  EXPECT_EQ(store::CheckRing(p), "");
}

// A journal that ends with a piece selected leaves that piece current when
// it is replayed; every road of the user's lets it go at the end with its
// control points and journals the release, so the user's next control point
// starts a piece of its own, live and replayed. The undo of a piece built
// after the selection ends so too. (The harness replays without journaling
// the release: it is no road of the user's.)
TEST_F(ReplayInHandTest, AfterAReplayTheNextControlPointStartsAPieceOfItsOwn) {
  std::vector<Road> ways(std::begin(kRoads) + 1, std::end(kRoads));
  ways.push_back({"undo of the piece built after the selection", [](ReplayInHandTest& t) {
                    t.ControlPoint("20,0");
                    t.ControlPoint("30,0");
                    t.ControlPoint("30,10");
                    t.FinishPiece();
                    ASSERT_EQ(t.Outlines(), (std::vector<int>{5, 4}));
                    auto& g = t.p.grading;
                    g.UndoTarget = g.CutOrdinal = 3;  // finish, selection, the second piece
                    ASSERT_TRUE(grading::UndoLayerCommands(t.p));
                  }});
  for (const Road& way : ways) {
    SCOPED_TRACE(way.name);
    Fresh();
    ControlPoint("0,0");
    ControlPoint("10,0");
    ControlPoint("10,10");
    ControlPoint("0,10");
    FinishPiece();
    Select();  // journaled: its replay makes the square current again
    ASSERT_EQ(p.drawing.TempPoints.Count, 5);  // its vertices, the closing one too

    way.go(*this);

    EXPECT_EQ(Outlines(), std::vector<int>{5});
    EXPECT_EQ(p.store.CurrentObject, 0);
    EXPECT_EQ(p.drawing.TempPoints.Count, 0);
    ControlPoint("40,0");
    EXPECT_EQ(p.drawing.TempPoints.Count, 1) << "the first point of a new piece";
    ControlPoint("50,0");
    ControlPoint("50,10");
    FinishPiece();
    EXPECT_EQ(Outlines(), (std::vector<int>{5, 4}));
    EXPECT_EQ(store::CheckRing(p), "");
    const std::string live = Store();
    replay.Regenerate();
    EXPECT_EQ(Store(), live);
  }
}

// A workspace selection the user is gathering has its commands in the side
// journal; the journal's control points reopen the side journal when they
// are replayed. After a grade or a size switch the side journal holds the
// user's selection as before, still in use, and the selection is not
// dropped.
TEST_F(ReplayInHandTest, ASelectionInProgressKeepsItsSideJournalAcrossARegeneration) {
  drafting::RegisterExecutors(p);
  workspace::RegisterWorkspace(p);
  const auto sideJournal = [this] {
    std::vector<std::string> lines;
    vb::TextReader in(p.journals.SideJournalPath);
    while (!in.Eof()) lines.push_back(in.LineInput());
    return lines;
  };
  for (const Road& road : kRoads) {
    if (std::string_view(road.name) == "harness" || std::string_view(road.name) == "layer switch") continue;
    SCOPED_TRACE(road.name);
    Fresh();
    ControlPoint("0,0");
    ControlPoint("10,0");
    ControlPoint("10,10");
    FinishPiece();
    run.Define("Pt_Absolute", {{kStepPoint}}, 1);
    run.Type("30,30");
    command::ClearCommand(p);
    run.Define("Wks_EachPt", {{6, "02 Pt"}}, 1);
    run.Click(30, 30);
    ASSERT_EQ(p.workspace.Selection.SelCount, 1);
    const int16_t side = p.command.SideJournalLayer;
    ASSERT_NE(side, 0);
    const std::vector<std::string> gathered = sideJournal();
    ASSERT_FALSE(gathered.empty());
    const std::vector<std::string> journal = run.Journal();

    road.go(*this);

    EXPECT_EQ(p.command.SideJournalLayer, side);
    EXPECT_EQ(sideJournal(), gathered);
    EXPECT_EQ(p.workspace.Selection.SelCount, 1);
    EXPECT_EQ(run.Journal(), journal);
    // The next road starts from no selection.
    p.workspace.Selection.SelCount = 0;
    p.command.SideJournalLayer = 0;
  }
}

// A layer that holds elements is in use (LayerInUse 1) after whatever put
// them there: the live commands, the undo's replay, a grade, a size switch
// and a layer switch alike; a layer holding only pieces as much as one
// with points.
TEST_F(ReplayInHandTest, ALayerWithElementsIsInUseAfterEveryRoad) {
  drafting::RegisterExecutors(p);
  using Draw = void (*)(ReplayInHandTest&);
  const Draw piece = [](ReplayInHandTest& t) {
    t.ControlPoint("0,0");
    t.ControlPoint("10,0");
    t.ControlPoint("10,10");
    t.FinishPiece();
  };
  const Draw point = [](ReplayInHandTest& t) {
    t.run.Define("Pt_Absolute", {{kStepPoint}}, 1);
    t.run.Type("30,30");
    command::ClearCommand(t.p);
  };
  const struct {
    const char* what;
    std::vector<Draw> draws;
  } kDrawings[] = {
      {"points only", {point, point}},
      {"pieces only", {piece, piece}},
      {"a point and a piece", {point, piece}},
  };
  const Road kWays[] = {
      {"the live commands", [](ReplayInHandTest&) {}},
      {"undo of the last command",
       [](ReplayInHandTest& t) {
         auto& g = t.p.grading;
         g.UndoTarget = g.CutOrdinal = t.p.layers.LayerCommandCount[8];
         ASSERT_TRUE(grading::UndoLayerCommands(t.p));
       }},
      {"size switch", [](ReplayInHandTest& t) { grading::SetCurrentSize(t.p, 2, 3); }},
      {"grade button", [](ReplayInHandTest& t) { grading::GradeCurrentLayer(t.p); }},
      {"grade all layers", [](ReplayInHandTest& t) { grading::GradeAllLayers(t.p); }},
      {"layer switch",
       [](ReplayInHandTest& t) {
         command::SelectLayer(t.p, 9, 0);
         command::SelectLayer(t.p, 8, 0);
       }},
  };
  for (const auto& drawing : kDrawings) {
    for (const Road& way : kWays) {
      SCOPED_TRACE(std::string(drawing.what) + ", " + way.name);
      p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 1;
      Fresh();
      p.layers.LayerInUse[8] = 0;  // a fresh layer, not drawn on yet
      for (Draw d : drawing.draws) d(*this);
      ASSERT_TRUE(p.layers.LayerPointFirst[8] != 0 || p.layers.LayerObjectFirst[8] != 0);

      way.go(*this);

      EXPECT_TRUE(p.layers.LayerPointFirst[8] != 0 || p.layers.LayerObjectFirst[8] != 0);
      EXPECT_EQ(p.layers.LayerInUse[8], 1);
    }
  }
}

}  // namespace
