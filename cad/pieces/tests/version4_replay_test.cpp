// Journals of drawings read from version-4 graph files, replayed: the cuts'
// straight lines built from control points (the side of a parallel cut from
// the old entry parameter), a facing that carries no marks and numbers the
// kept piece from the journal's recorded counter, and a stored curve laid
// onto an outline in the order of its target points, with the old vertex
// values at its ends. Each journal is a live one with the lines an old file
// held in place of the new ones.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/pieces/piece_marks.h"
#include "cad/pieces/tests/cut_fixture.h"
#include "cad/pieces/trace_store.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "common/vb_text_file.h"

namespace {

using namespace tamsu;
using Lines = std::vector<std::string>;

struct Version4Test : piecetest::CutTest {
  static constexpr int16_t kStepControlPoint = command::kStepControlPoint;

  // The rectangle with a corner more halfway up its left edge, selected:
  // control points 1 (0, 0), 2 (10, 0), 3 (10, 6), 4 (0, 6), 5 (0, 3).
  void CornerPiece() {
    for (const char* at : {"0,0", "10,0", "10,6", "0,6", "0,3"}) {
      run.Define("Pcs_CtrlPt", {{kStepPoint}});
      p.shell.PickShift = 1;  // a corner
      run.Type(at);
    }
    command::ClearCommand(p);
    p.command.record.CommandName = "Pcs_FinishPcs";
    p.command.record.StepCount = 0;
    command::BeginCommand(p);
    command::ExecuteCommand(p);
    Select(5, 0);
    header = run.Journal();
  }
  // The piece's journal with `command` after it.
  Lines With(const Lines& command) const {
    Lines all = header;
    all.insert(all.end(), command.begin(), command.end());
    return all;
  }
  // The layer's journal replaced by `lines`, read as a drawing of `version`:
  // the graph file's version is known before its journals are replayed.
  // No piece is chosen then: the control points of the live one would stay
  // in the list the replayed control-point commands add to.
  void Replay(const Lines& lines, int16_t version) {
    pieces::ReleaseCurrentPiece(p);
    p.files.GraphFileVersion = version;
    {
      vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
      out.Print("-1002," + std::to_string(version));
      for (const std::string& l : lines) out.Print(l);
    }
    replay.Regenerate();
  }
};

// Old cuts replayed on the piece as this program builds it, each with its
// own lines as an old file holds them (read from the version record on).
TEST_F(Version4Test, ParallelCutsTakeTheirLinesFromControlPoints) {
  CornerPiece();
  ASSERT_GE(p.drawing.TempPoints.Count, 5);
  ASSERT_EQ(p.drawing.TempPoints.Y[5], 3);
  const struct {
    const char* what;
    Lines lines;
    std::vector<Box> boxes;
  } kCases[] = {
      // Parallel to 2 to 3 through (3, 1): x = 3.
      {"parallel through a point",
       {"0,\"Cut_PallLnSnap\",4,0,3", "7,2,0", "7,3,0", "101,3,1,\"3,1\"", "5,\"Y\""},
       {{0, 0, 3, 6}, {3, 0, 10, 6}}},
      // The second point names slot 9 of the five: the list is not read
      // past its end, the line stands on the points the steps hold.
      {"a point the piece lacks",
       {"0,\"Cut_PallLnSnap\",4,0,3", "7,2,0", "7,9,0", "101,3,1,\"3,1\"", "5,\"Y\""},
       {{0, 0, 3, 6}, {3, 0, 10, 6}}},
      // From 3 to 4 through 5, 2 to the left: y = 1. Picked 4 first, the two
      // points are put in order all the same.
      {"parallel at a distance",
       {"0,\"Cut_PallLnDist\",5,0,3", "7,4,0", "7,3,0", "7,5,0", "3,2", "5,\"Y\""},
       {{0, 0, 10, 1}, {0, 1, 10, 6}}},
      // The old journals' first entry parameter turns the side: y = 5.
      {"the other side",
       {"-11,1", "0,\"Cut_PallLnDist\",5,0,3", "7,4,0", "7,3,0", "7,5,0", "3,2", "5,\"Y\""},
       {{0, 0, 10, 5}, {0, 5, 10, 6}}},
  };
  for (const auto& c : kCases) {
    Lines lines = {"-1002,4", "-68,0,0,0", "-61,0"};
    lines.insert(lines.end(), c.lines.begin(), c.lines.end());
    Replay(With(lines), 6);
    EXPECT_EQ(Boxes(), c.boxes) << c.what;
    p.drafting.MacroParameters = {0, 0, 0};
  }
}

// A facing in such a drawing keeps no notches whatever its records say; a
// later drawing keeps the choice its record carries.
TEST_F(Version4Test, FacingsCarryNoMarks) {
  Rectangle();
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  Command("Fac_MirrAng", {{kStepValue}, {kStepValue}}, {"0", "0"});
  Command("Fac_PallLnDist", {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}},
          {"0,0", "10,0", "0,0", "2"});
  run.Click(10, 6);
  run.Type("0,4");
  const Lines live = run.Journal();
  ASSERT_EQ(NewLines().front(), "-68,42,0,0");
  Replay(live, 6);
  EXPECT_EQ(p.pieces.KeepNotchUnits, 2);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 6}, {0, 2, 10, 6}}));
  Replay(live, 4);
  EXPECT_EQ(p.pieces.KeepNotchUnits, 0);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 6}, {0, 2, 10, 6}})) << "the facing is made all the same";
}

// The facing y = 2..6 of the rectangle made live, with nothing journaled
// before it but the rectangle, and its journal.
struct Version4CounterTest : Version4Test {
  Lines live;
  void SetUp() override {
    Version4Test::SetUp();
    Rectangle();
    Command("Fac_MirrAng", {{kStepValue}, {kStepValue}}, {"0", "0"});
    Command("Fac_PallLnDist",
            {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}},
            {"0,0", "10,0", "0,0", "2"});
    run.Click(10, 6);
    run.Type("0,4");
    live = run.Journal();
  }
  // The counter the kept rectangle numbers its next vertices from.
  int16_t KeptCounter() const {
    for (int16_t h : Pieces())
      if (BoxOf(h) == Box{0, 0, 10, 6}) return p.store.ElemNumber[store::ServiceElement(p.store, h, 1)];
    ADD_FAILURE() << "the rectangle was not kept";
    return -1;
  }
};

// An old drawing's facing gives the kept piece the point-number counter of
// the -17 record read last; a counter under 1, a later drawing, or a record
// that comes only after the facing leave the counter the split left.
TEST_F(Version4CounterTest, AFacingTakesTheRecordedPointCounter) {
  Replay(live, 4);
  const int16_t own = KeptCounter();
  ASSERT_NE(own, 40);
  Replay(live, 6);
  ASSERT_EQ(KeptCounter(), own) << "the split numbers the same in both versions";
  const struct {
    const char* what;
    Lines records;
    bool before;  // before the facing's records, else after its command record
    int16_t version;
    int16_t counter;
  } kCases[] = {
      {"a version-4 record", {"-17,9,40"}, true, 4, 40},
      {"the record read last counts", {"-17,9,40", "-17,7,41"}, true, 4, 41},
      {"a counter of 0", {"-17,9,0"}, true, 4, own},
      {"a negative counter", {"-17,40,-3"}, true, 4, own},
      {"a later drawing", {"-17,9,40"}, true, 6, own},
      {"the record after the facing", {"-17,9,40"}, false, 4, own},
  };
  for (const auto& c : kCases) {
    Lines lines = live;
    lines.insert(c.before ? lines.begin() + static_cast<std::ptrdiff_t>(header.size()) : lines.end(),
                 c.records.begin(), c.records.end());
    // Twice: the second replay starts from no recorded counter again.
    for (int pass = 1; pass <= 2; ++pass) {
      Replay(lines, c.version);
      EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 6}, {0, 2, 10, 6}})) << c.what;
      EXPECT_EQ(KeptCounter(), c.counter) << c.what << ", replay " << pass;
    }
  }
}

// "Tra_CrvToMod" mapped onto control points 2 and 3 of the rectangle's
// right edge, with the curve journaled from (10, 6) down to (10, 0) round
// (9, 3): an old drawing lays it from its nearer end, inwards, and gives
// both end vertices the value 2; a later one turns it end for end, outwards.
TEST_F(Version4Test, ACurveLaidOntoTheOutlineRunsFromItsNearerEnd) {
  pieces::RegisterTraceRecords(p);
  pieces::RegisterTraceOperations(p);
  Rectangle();
  const std::filesystem::path folder = drive / "ProTamsu" / "DazEdev" / "Poly";
  std::filesystem::create_directories(folder);
  std::string index = "3,4,1\r\n";
  for (int s = 2; s <= pieces::kTraceSlots; ++s) index += "0,0,0\r\n";
  std::ofstream(folder / "Poly0.Cuv", std::ios::binary) << index;
  std::ofstream(folder / "Poly1.Cuv", std::ios::binary) << "10,6,-1\r\n9,3,1\r\n10,0,-1\r\n";
  ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 0, 0));
  p.pieces.CurrentTraceSlot = 1;
  p.pieces.TraceCurveOption = 1;
  run.Define("Tra_CrvToMod", {{kStepControlPoint}, {kStepControlPoint, "Check Trace Id2"}, {kStepString}});
  run.Click(10, 0);
  run.Click(10, 6);
  run.Type("Y");
  const Lines live = run.Journal();
  ASSERT_EQ(NewLines().at(1), "-64,10,6,1,1");

  const auto right = [&](int16_t version) {
    Replay(live, version);
    std::vector<std::pair<float, float>> inner;
    std::vector<float> ends;
    const int16_t h = Pieces().at(0);
    for (auto [x, y] : Section(h, 1))
      if (x > 8 && y > 0 && y < 6) inner.emplace_back(x, y);
    const auto& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)]; e != store::SectionEnd(s, h, 1); e = s.ElemNext[e])
      if (s.ElemX[e] == 10 && (s.ElemY[e] == 0 || s.ElemY[e] == 6)) ends.push_back(s.ElemValue[e]);
    return std::make_pair(inner, ends);
  };
  const auto [inner4, ends4] = right(4);
  ASSERT_EQ(inner4.size(), 1u);
  EXPECT_NEAR(inner4[0].first, 9, 1e-4);
  EXPECT_NEAR(inner4[0].second, 3, 1e-4);
  EXPECT_EQ(ends4, (std::vector<float>{2, 2}));
  const auto [inner6, ends6] = right(6);
  ASSERT_EQ(inner6.size(), 1u);
  EXPECT_NEAR(inner6[0].first, 11, 1e-4) << "turned end for end";
}

}  // namespace
