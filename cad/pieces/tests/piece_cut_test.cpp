// The cut and facing commands through the command engine on a journaled
// layer: the parts they make, their records, the refusals, and every
// journal replayed gives the same store.
#include "cad/pieces/piece_cut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/pieces/cut_form.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/piece_split.h"
#include "cad/pieces/pieces.h"
#include "cad/pieces/tests/cut_fixture.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "common/vb_text_file.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "platform/paths.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/full_disk.h"
#include "testing/program_fixture.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;
using command::kStepControlPoint, command::kStepElementPair, command::kStepPoint, command::kStepString,
    command::kStepValue;
using Pts = std::vector<std::pair<float, float>>;
using Step = protamsu::testing::CommandDriver::Step;

using piecetest::CutTest;

TEST_F(CutTest, ParallelLineAtADistanceCutsTheRectangleInTwo) {
  Rectangle();
  PallLnDist("Cut", 2);
  EXPECT_TRUE(messages.empty()) << messages.front();
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 2}, {0, 2, 10, 6}}));
  EXPECT_EQ(p.store.CurrentObject, 0);
  const auto lines = NewLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "-68,0,0,0");
  EXPECT_EQ(lines[1], "-61,0");
  EXPECT_NE(lines[2].find("Cut_PallLnDist"), std::string::npos);
  ExpectReplayGivesTheSame();
}

TEST_F(CutTest, AngleLineThroughAPoint) {
  Rectangle();
  Command("Cut_AngLnSnap", {{kStepValue}, {kStepPoint}, {kStepString}}, {"90", "3,1", "Y"});
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 3, 6}, {3, 0, 10, 6}}));
  ExpectReplayGivesTheSame();
}

// The point of an angle line must put the line across the piece: a typed
// point is checked by the same crossing of the line at step 1's angle as a
// click there, on the palettes' own steps.
TEST_F(CutTest, TypedAndClickedPointsOfTheAngleLineAreCheckedAlike) {
  pieces::RegisterCutPalettes(p);
  struct Case {
    bool typed;
    float x, y;
    bool crosses;
    int16_t refusal;  // the message a point off the piece gets
  };
  const Case cases[] = {
      {true, 3, 1, true, 0}, {false, 3, 1, true, 0}, {true, 20, 1, false, 392}, {false, 20, 1, false, 36}};
  for (const Case& c : cases) {
    SetUp();
    Rectangle();
    pieces::PressCutFormControl(p, pieces::kCutForm, "AngLnSnap");
    run.Type("90");
    ASSERT_EQ(p.command.record.CurrentStep, 2);
    messages.clear();
    if (c.typed) {
      run.Type(vb::CStr(c.x) + "," + vb::CStr(c.y));
    } else {
      p.viewScale.SnapMode = 0;  // a free click
      run.Click(c.x, c.y);
    }
    const auto where = ::testing::Message() << (c.typed ? "typed " : "clicked ") << c.x << "," << c.y;
    if (!c.crosses) {
      EXPECT_EQ(p.command.record.CurrentStep, 2) << where;
      EXPECT_EQ(messages, std::vector<int16_t>{c.refusal}) << where;
      continue;
    }
    ASSERT_EQ(p.command.record.CurrentStep, 3) << where;
    EXPECT_TRUE(messages.empty()) << where << ": message " << messages.front();
    run.Type("Y");
    EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 3, 6}, {3, 0, 10, 6}})) << where;
    ExpectReplayGivesTheSame();
  }
}

// A line parallel to the one through the first two points, through the
// third: the direction counts whole, not only its slope against x.
TEST_F(CutTest, ParallelLineThroughAPoint) {
  const struct {
    const char* direction[2];
    const char* through;
    std::vector<Box> boxes;
  } kCases[] = {
      {{"1,1", "3,3"}, "5,3", {{0, 0, 8, 6}, {2, 0, 10, 6}}},  // y = x - 2
      {{"4,1", "4,5"}, "3,1", {{0, 0, 3, 6}, {3, 0, 10, 6}}},  // x = 3
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.through);
    Fresh();
    Rectangle();
    Command("Cut_PallLnSnap", {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepString}},
            {c.direction[0], c.direction[1], c.through, "Y"});
    EXPECT_EQ(messages, std::vector<int16_t>{});
    EXPECT_EQ(Boxes(), c.boxes);
    ExpectReplayGivesTheSame();
  }
}

TEST_F(CutTest, SetApartAndKeepSeamTravelInTheRecords) {
  Rectangle();
  p.pieces.SetApartOption = 1;
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  Command("Cut_KeepSeam", {{kStepValue}}, {"1.5"});
  EXPECT_EQ(run.Journal().size(), header.size()) << "the setting itself is not journaled";
  PallLnDist("Cut", 2);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 2}, {0, 4, 10, 8}}));
  const auto lines = NewLines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "-68,42,1,1.5");
  EXPECT_EQ(lines[1], "-61,1");
  // The replay restores the options from the records, whatever the palette holds now.
  p.pieces.SetApartOption = 0;
  p.pieces.KeepSeamWidth = 0;
  ExpectReplayGivesTheSame();
  EXPECT_EQ(p.pieces.SetApartOption, 1);
  EXPECT_EQ(p.pieces.KeepSeamWidth, 1.5f);
  EXPECT_EQ(p.pieces.KeepNotchTens, 4);
  // An older program's -67 after it sets the keep-notch choice alone: on
  // (1) for any value but 0.
  const std::vector<std::string> recorded = run.Journal();
  const struct {
    const char* record;
    int16_t units;
  } kChoices[] = {{"-67,5", 1}, {"-67,1", 1}, {"-67,0", 0}};
  for (const auto& c : kChoices) {
    SCOPED_TRACE(c.record);
    {
      std::vector<std::string> journal = recorded;
      const auto at = std::find(journal.begin(), journal.end(), "-61,1");
      ASSERT_NE(at, journal.end());
      journal.insert(at + 1, c.record);
      vb::TextWriter out(store::LayerMacroFile(p.layers.CurrentLayer));
      for (const std::string& l : journal) out.Print(l);
    }
    replay.Regenerate();
    EXPECT_EQ(p.pieces.KeepNotchUnits, c.units);
    EXPECT_EQ(p.pieces.KeepNotchTens, 4);
  }
}

// A width typed as a rule journals the rule, a plain width after it the
// width: a replay leaves the plain width in force, so the next cut journals
// it and not the rule it replaced.
TEST_F(CutTest, APlainKeepSeamWidthReplacesARuleInTheReplay) {
  ThreeSizesOfA(20, 2);
  Rectangle();
  const auto records = [&] {
    std::vector<std::string> out;
    for (const std::string& l : NewLines())
      if (l.rfind("-68,", 0) == 0 || l.rfind("-69,", 0) == 0) out.push_back(l);
    header = run.Journal();
    return out;
  };
  Command("Cut_KeepSeam", {{kStepValue}}, {"A/10"});
  PallLnDist("Cut", 2);
  ASSERT_EQ(records(), std::vector<std::string>{"-69,0,1,\"A/10\""});
  Select(5, 0);
  Command("Cut_KeepSeam", {{kStepValue}}, {"1.5"});
  PallLnDist("Cut", 1);
  ASSERT_EQ(messages, std::vector<int16_t>{});
  ASSERT_EQ(records(), std::vector<std::string>{"-68,0,1,1.5"});
  replay.Regenerate();
  Select(5, 0);
  PallLnDist("Cut", 0.5);
  EXPECT_EQ(records(), std::vector<std::string>{"-68,0,1,1.5"});
}

// Typed past the palette's checks: a cut or facing that cannot be made
// changes nothing, journals nothing and says why.
TEST_F(CutTest, ACutThatCannotBeMadeSaysWhyAndChangesNothing) {
  using Case = void (*)(CutTest&);
  const struct {
    const char* what;
    Case tries;
    int16_t message;
  } kCases[] = {
      {"confirmed by N", [](CutTest& t) { t.PallLnDist("Cut", 2, "N"); }, pieces::kMsgCutNotConfirmed},
      {"a distance past the piece", [](CutTest& t) { t.PallLnDist("Cut", 20); }, pieces::kMsgCutLineAcross},
      {"an angle line beside the piece",
       [](CutTest& t) { t.Command("Cut_AngLnSnap", {{kStepValue}, {kStepPoint}, {kStepString}}, {"0", "5,50", "Y"}); },
       pieces::kMsgCutLineAcross},
      {"a parallel line beside the piece",
       [](CutTest& t) {
         t.Command("Cut_PallLnSnap", {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepString}},
                   {"0,0", "10,0", "5,-9", ""});
       },
       pieces::kMsgCutLineAcross},
      {"no piece selected",
       [](CutTest& t) {
         t.p.store.CurrentObject = 0;
         t.PallLnDist("Cut", 2);
       },
       pieces::kMsgNoCurrentPiece},
      {"a facing past the piece",
       [](CutTest& t) {
         t.Command("Fac_PallLnDist",
                   {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}},
                   {"0,0", "10,0", "0,0", "20", "10,6", "0,4"});
       },
       pieces::kMsgCutLineAcross},
      // A replay must not meet the command without the options it was cut with.
      {"a cut whose records the disk refuses",
       [](CutTest& t) { t.WithFault(Fault::FullDisk, [&] { t.PallLnDist("Cut", 2); }); },
       words::kMsgPreparedError},
      {"a facing whose records the disk refuses",
       [](CutTest& t) {
         t.WithFault(Fault::FullDisk, [&] {
           t.Command("Fac_PallLnDist",
                     {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}},
                     {"0,0", "10,0", "0,0", "2", "10,6", "0,4"});
         });
       },
       words::kMsgPreparedError},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Rectangle();
    c.tries(*this);
    EXPECT_EQ(messages, std::vector<int16_t>{c.message});
    EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 6}}));
    EXPECT_EQ(NewLines(), std::vector<std::string>{});
  }
}

TEST_F(CutTest, ParallelCurveCutsABandAlongTheStretch) {
  Rectangle();
  // Control points 1 (0, 0) and 2 (10, 0): the bottom edge.
  run.Define("Cut_ParallelCrv", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}, {kStepString}});
  run.Click(0, 0);
  run.Click(10, 0);
  run.Type("1");
  run.Type("Y");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 1}, {0, 1, 10, 6}}));
  ExpectReplayGivesTheSame();
}

TEST_F(CutTest, TaperCurveKeepsTheStartWidthAtTheFirstPick) {
  struct Case {
    float fromX, toX;  // control points picked, in this order
  };
  for (const Case c : {Case{0, 10}, Case{10, 0}}) {
    SetUp();
    Rectangle();
    run.Define("Cut_IncParallelCrv",
               {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}, {kStepValue}, {kStepString}});
    run.Click(c.fromX, 0);
    run.Click(c.toX, 0);
    run.Type("1");
    run.Type("3");
    run.Type("Y");
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u) << c.fromX;
    // The band is 1 wide at the first pick and 3 at the second.
    const Pts band = Section(pieces[0], 1);
    float atFirst = -1, atSecond = -1;
    for (auto [x, y] : band) {
      if (std::fabs(x - c.fromX) < 1e-3 && y > 0) atFirst = y;
      if (std::fabs(x - c.toX) < 1e-3 && y > 0) atSecond = y;
    }
    EXPECT_NEAR(atFirst, 1, 1e-3) << c.fromX;
    EXPECT_NEAR(atSecond, 3, 1e-3) << c.fromX;
    ExpectReplayGivesTheSame();
  }
}

TEST_F(CutTest, FacingAlongAParallelCurveReplays) {
  Rectangle();
  p.pieces.MirrorAngle = 0;
  run.Define("Fac_ParallelCrv",
             {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}});
  run.Click(0, 0);
  run.Click(10, 0);
  run.Type("1");
  run.Click(0, 0);  // the side: the band along the bottom edge
  run.Type("0,0");
  const auto pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(BoxOf(pieces[0]), (Box{0, 0, 10, 6}));
  EXPECT_EQ(BoxOf(pieces[1]), (Box{0, -1, 10, 0})) << "the band mirrored about y = 0";
  ExpectReplayGivesTheSame();
}

TEST_F(CutTest, OverlongCutLineIsRefusedWithItsMessage) {
  Rectangle();
  auto& a = p.work.Aux;
  a.Count = pieces::kCutLineCapacity + 3;
  for (int16_t i = 1; i <= a.Count; ++i) {
    a.X[i] = 10 - 10.0f * (i - 1) / (a.Count - 1);
    a.Y[i] = 3 + (i % 2) * 0.01f;
    a.PointMark[i] = 0, a.SectionMark[i] = 0;
  }
  a.Y[1] = a.Y[a.Count] = 3;
  EXPECT_FALSE(pieces::RunCutExecution(p, false));
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgCutLineTooLong}));
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 6}}));
}

TEST_F(CutTest, ConnectingCommandsAreRefusedWithAMessage) {
  Rectangle();
  for (const char* name : {"Cut_MirrConn", "Cut_ConnTwo"}) {
    messages.clear();
    Command(name, {{kStepString}}, {"Y"});
    EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgNotTranslatedYet})) << name;
  }
  EXPECT_EQ(NewLines(), std::vector<std::string>{});
}

// ---- Facings ---------------------------------------------------------------------------

TEST_F(CutTest, FacingMirrorsTheUpperStripAndKeepsThePiece) {
  Rectangle();
  const int16_t h = p.store.CurrentObject;
  // A symbol of value 2, a piece text and the grain at 30 degrees.
  float v = 0;
  store::AddObjectVertex(p, store::ElemSymbolVertex, 2, 5, v, 0);
  v = 2;
  store::AddObjectVertex(p, store::ElemSymbolVertex, 3, 5, v, 0);
  geomutil::WriteTextRecord(p, 1, "Top'`1'`0'`4'`5");
  p.geomutil.Texts.TextStoreCount = 1;
  v = 1;
  store::AddObjectVertex(p, store::ElemPieceTextVertex, 4, 5, v, 0);
  p.pieces.KeepNotchUnits = 1, p.pieces.KeepNotchTens = 0;  // carried as they are
  p.pieces.MirrorAngle = 0;
  Command("Fac_PallLnDist", {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}},
          {"0,0", "10,0", "0,0", "2"});
  run.Click(10, 6);  // a corner of the upper part
  run.Type("0,4");
  const auto pieces = Pieces();
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(BoxOf(pieces[0]), (Box{0, 0, 10, 6})) << "the piece stays";
  EXPECT_EQ(BoxOf(pieces[1]), (Box{0, 2, 10, 6}));
  // The symbol mirrored about y = 4 with 2 and 3 exchanged, the text on a record of its own.
  std::vector<std::pair<float, float>> symbol;
  std::vector<float> values;
  for (int16_t e = pieces[1]; e != store::ObjectEnd(p.store, pieces[1]);) {
    e = p.store.ElemNext[e];
    if (p.store.ElemType[e] == store::ElemSymbolVertex) {
      symbol.emplace_back(p.store.ElemX[e], p.store.ElemY[e]);
      values.push_back(p.store.ElemValue[e]);
    }
    if (p.store.ElemType[e] == store::ElemPieceTextVertex) {
      EXPECT_EQ(p.store.ElemY[e], 3);
      EXPECT_GT(p.store.ElemValue[e], 1);
    }
  }
  EXPECT_EQ(symbol, (Pts{{2, 3}, {3, 3}}));
  EXPECT_EQ(values, (std::vector<float>{0, 3})) << "2 and 3 exchanged, any other value kept";
  EXPECT_EQ(geomutil::ReadTextRecord(p, 1), "Top'`1'`0'`4'`5") << "the piece's own text stays";
  EXPECT_EQ(store::SectionEnd(p.store, h, 4) != 0, true) << "the piece keeps its marks";
}

TEST_F(CutTest, FacingReplaysWithItsRecords) {
  Rectangle();
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
  Command("Fac_MirrAng", {{kStepValue}, {kStepValue}}, {"0", "0"});
  Command("Fac_PallLnDist", {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}},
          {"0,0", "10,0", "0,0", "2"});
  run.Click(10, 6);
  run.Type("0,4");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 6}, {0, 2, 10, 6}}));
  const auto lines = NewLines();
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "-68,42,0,0");
  EXPECT_EQ(lines[1], "-66,0");
  EXPECT_NE(lines[2].find("Fac_PallLnDist"), std::string::npos);
  p.pieces.MirrorAngle = 45;
  ExpectReplayGivesTheSame();
  EXPECT_EQ(p.pieces.MirrorAngle, 0) << "restored from -66";
}

TEST_F(CutTest, FacingMirrorsTheGrainAngle) {
  struct Case {
    float grain, expected;
  };
  for (const Case c : {Case{30, 150}, Case{-30, -150}}) {
    SetUp();
    Rectangle();
    p.store.ElemValue[store::ServiceElement(p.store, p.store.CurrentObject, 2)] = c.grain;
    p.pieces.MirrorAngle = 90;
    Command("Fac_AngLnSnap", {{kStepValue}, {kStepPoint}, {kStepControlPoint}, {kStepPoint}}, {"90", "3,1"});
    run.Click(0, 6);
    run.Type("3,0");
    const auto pieces = Pieces();
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(BoxOf(pieces[1]), (Box{3, 0, 6, 6})) << c.grain;
    EXPECT_NEAR(p.store.ElemValue[store::ServiceElement(p.store, pieces[1], 2)], c.expected, 1e-3) << c.grain;
  }
}

TEST_F(CutTest, MirrorAngleByItsMethods) {
  Rectangle();
  const auto before = run.Journal();
  Command("Fac_MirrAng", {{kStepValue}, {kStepPoint}, {kStepPoint}}, {"2", "0,0", "0,-1"});
  EXPECT_NEAR(p.pieces.MirrorAngle, 270, 1e-3);
  p.settings.AngleFactor = 1;
  Command("Fac_MirrAng", {{kStepValue}, {kStepValue}}, {"0", "1.5708"});
  EXPECT_NEAR(p.pieces.MirrorAngle, 90, 1e-2);
  // Along a picked line: the outline's edge from the corner snapped to.
  p.viewScale.SnapMode = 8;
  const struct {
    float x, y, angle;
  } kEdges[] = {{0, 0, 0}, {10, 0, 90}};
  for (const auto& c : kEdges) {
    p.pieces.MirrorAngle = 45;
    Command("Fac_MirrAng", {{kStepValue}, {kStepPoint}, {kStepPoint}}, {"1"});
    run.Click(c.x, c.y);
    run.Click(c.x, c.y);
    EXPECT_NEAR(p.pieces.MirrorAngle, c.angle, 1e-3) << "the edge from " << c.x << "," << c.y;
  }
  EXPECT_EQ(run.Journal(), before) << "settings are not journaled";
}

// A cut or facing the disk cannot take, full inside its first record or
// one record on: refused, the error told once, the piece and the journal as
// they were, and the option it carried still set, so that the next cut
// journals it and the replay builds both with it as the live cut did.
TEST_F(CutTest, AnOptionACutTheJournalCannotTakeWaitsForTheNextCut) {
  using Act = void (*)(CutTest&);
  const Act kParallelCut = [](CutTest& t) {
    t.Command("Cut_ParallelCrv", {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}, {kStepString}}, {});
    t.run.Click(0, 0);
    t.run.Click(10, 0);
    t.run.Type("1");
    t.run.Type("Y");
  };
  const Act kParallelFacing = [](CutTest& t) {
    t.Command("Fac_ParallelCrv",
              {{kStepControlPoint}, {kStepControlPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}}, {});
    t.run.Click(0, 0);
    t.run.Click(10, 0);
    t.run.Type("1");
    t.run.Click(0, 0);
    t.run.Type("0,0");
  };
  const Act kLineFacing = [](CutTest& t) {
    t.Command("Fac_PallLnDist",
              {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}},
              {"0,0", "10,0", "0,0", "2"});
    t.run.Click(10, 6);
    t.run.Type("0,4");
  };
  const struct {
    const char* what;
    std::string_view option, value;
    Act act;
    float (*set)(const Program&);
    float expected;
  } kCases[] = {
      {"the elimination level, cut", "Cut_Eliminate", "2", kParallelCut,
       [](const Program& q) -> float { return q.settings.PendingEliminateMode; }, 2},
      {"the elimination level, facing", "Fac_Eliminate", "3", kParallelFacing,
       [](const Program& q) -> float { return q.settings.PendingEliminateMode; }, 3},
      {"the keep seam", "Cut_KeepSeam", "0.5", [](CutTest& t) { t.PallLnDist("Cut", 2); },
       [](const Program& q) { return q.pieces.KeepSeamOn * q.pieces.KeepSeamWidth; }, 0.5f},
      {"the mirror angle", "Fac_MirrAng", "0", kLineFacing,
       [](const Program& q) { return q.pieces.MirrorAngle; }, 0},
  };
  for (const auto& c : kCases) {
    for (const rlim_t room : {3, 10}) {
      SCOPED_TRACE(std::string(c.what) + ", the disk full " + std::to_string(room) + " bytes on");
      Fresh();
      Rectangle();
      p.pieces.MirrorAngle = 45;
      if (c.option == "Fac_MirrAng") Command(c.option, {{kStepValue}, {kStepValue}}, {"0", std::string(c.value)});
      else Command(c.option, {{kStepValue}}, {std::string(c.value)});
      const std::vector<std::string> journal = run.Journal();
      const auto boxes = Boxes();
      messages.clear();
      {
        const protamsu::testing::FullDisk full(
            static_cast<rlim_t>(std::filesystem::file_size(platform::HostPath(store::LayerMacroFile(8)))) + room);
        c.act(*this);
      }
      EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
      EXPECT_EQ(run.Journal(), journal);
      EXPECT_EQ(Boxes(), boxes);
      EXPECT_FLOAT_EQ(c.set(p), c.expected) << "the option still waits";
      command::CancelCommand(p);
      Select(5, 0);
      c.act(*this);
      EXPECT_EQ(Boxes().size(), 2u);
      ExpectReplayGivesTheSame();
    }
  }
}

// The keep options a piece connection writes after it has joined the
// pieces, the disk full inside them: the partial record comes off, the
// error is told once and the connection is left un-journaled, so that the
// journal holds no command behind a broken record.
TEST_F(CutTest, KeepOptionsTheJournalCannotTakeLeaveTheConnectionUnjournaled) {
  Rectangle();
  p.pieces.KeepSeamOn = 1, p.pieces.KeepSeamWidth = 0.5f;
  const std::vector<std::string> journal = run.Journal();
  ASSERT_GT(p.command.MacroLayer, 6) << "as during a journaled command";
  messages.clear();
  WithFault(Fault::FullDisk, [&] { pieces::WriteKeepOptionRecords(p); });
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
  EXPECT_EQ(run.Journal(), journal);
  EXPECT_EQ(p.command.MacroLayer, 0);
}

// A cut or facing refused because a part cannot take the piece's marks
// gives back the object numbers its parts took: the next piece is numbered
// live as the replay, which never meets the refused command, numbers it.
TEST_F(CutTest, APieceAfterACutRefusedForItsMarksIsNumberedAsInTheReplay) {
  const struct {
    const char* what;
    float y;  // the height of the marks' zigzag: below or above the cut at 2
    void (*act)(CutTest&);
  } kCases[] = {
      {"the first part refused", 0.5f, [](CutTest& t) { t.PallLnDist("Cut", 2); }},
      {"the second part refused", 3.5f, [](CutTest& t) { t.PallLnDist("Cut", 2); }},
      {"the facing refused", 3.5f,
       [](CutTest& t) {
         t.Command("Fac_PallLnDist",
                   {{kStepPoint}, {kStepPoint}, {kStepPoint}, {kStepValue}, {kStepControlPoint}, {kStepPoint}},
                   {"0,0", "10,0", "0,0", "2"});
         t.run.Click(10, 6);
         t.run.Type("0,4");
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    Rectangle();
    for (int i = 0; i <= pieces::kCarriedMarkCapacity; ++i) {
      float v = i == 0 ? 0.0f : 1.0f;
      const int16_t e = store::AddObjectVertex(
          p, store::ElemNotchVertex, 1 + 8.0f * static_cast<float>(i) / pieces::kCarriedMarkCapacity,
          c.y + (i % 2 ? 1.0f : 0.0f), v, 0);
      p.store.ElemValue[e] = v;
    }
    p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4;
    messages.clear();
    c.act(*this);
    EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgCutMarksTooMany});
    ASSERT_EQ(Pieces().size(), 1u);
    command::CancelCommand(p);
    run.Define("Pcs_RelXYRect", {{kStepPoint}, {kStepValue}, {kStepValue}});
    run.Type("20,0");
    run.Type("4");
    run.Type("4");
    const auto number = [&] { return p.store.ElemNumber[p.layers.LayerObjectLast[8]]; };
    const int16_t live = number();
    replay.Regenerate();
    ASSERT_EQ(Pieces().size(), 2u);
    EXPECT_EQ(number(), live);
  }
}

// ---- The palettes ------------------------------------------------------------------------

struct CutFormTest : CutTest {
  ui::Form* cut = nullptr;
  void SetUp() override {
    CutTest::SetUp();
    pieces::RegisterCutPalettes(p);
    cut = &ui::Load(t.ui, pieces::kCutForm);
  }
  void Press(std::string_view control, std::string_view form = pieces::kCutForm) {
    ui::Control* c = ui::FindForm(t.ui, form)->Find(control);
    ASSERT_NE(c, nullptr) << control;
    if (c->kind == ui::Kind::CheckBox) c->value = c->value != 0 ? 0 : 1;
    c->on.Click(*c);
  }
};

TEST_F(CutFormTest, PallLnDistThroughThePaletteCutsTheRectangle) {
  Rectangle();
  Press("PallLnDist");
  EXPECT_EQ(p.command.record.CommandName, "Cut_PallLnDist");
  for (const char* in : {"0,0", "10,0", "0,0", "2", "Y"}) run.Type(in);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 10, 2}, {0, 2, 10, 6}}));
  ExpectReplayGivesTheSame();
}

// The straight cuts of the palette on a 20 x 30 piece, confirmed as the
// prompt says, by Enter on the empty command line ("y" and "Y" too): two
// parts, the cut journaled, and a replay of the journal gives the same.
TEST_F(CutFormTest, EnterConfirmsEveryStraightCut) {
  const struct {
    const char* button;
    std::vector<std::string> inputs;
  } kCases[] = {
      {"PallLnSnap", {"0,22", "20,22", "10,22"}},
      {"PallLnDist", {"0,30", "20,30", "10,20", "8"}},
      {"AngLnSnap", {"0", "10,22"}},
  };
  for (const auto& c : kCases)
    for (const char* confirm : {"", "y", "Y"}) {
      SCOPED_TRACE(std::string(c.button) + " confirmed by \"" + confirm + "\"");
      Fresh();
      ThreeSizesOfA(20, 2);
      Build({{"0,0", 1}, {"20,0", 1}, {"20,30", 1}, {"0,30", 1}});
      Select(10, 0);
      Press(c.button);
      for (const std::string& in : c.inputs) run.Type(in);
      run.Type(confirm);
      EXPECT_EQ(messages, std::vector<int16_t>{});
      EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 20, 22}, {0, 22, 20, 30}}));
      EXPECT_EQ(p.store.CurrentObject, 0);
      ExpectReplayGivesTheSame();
      p.sizeTable.CurrentSize = 2;  // the piece has no grade: cut alike in another size
      replay.Regenerate();
      EXPECT_EQ(Boxes(), (std::vector<Box>{{0, 0, 20, 22}, {0, 22, 20, 30}}));
      EXPECT_EQ(messages, std::vector<int16_t>{});
    }
}

// A facing at a distance from the top edge of a W x H piece graded over
// three sizes (W = A: 20, 22, 24; H = A / 2 + 20: 30, 31, 32): the point
// that names the side takes no part in the depth, typed plain or as a
// formula, so the facing is W x 5 in every size.
TEST_F(CutFormTest, AFacingKeepsItsDepthInEverySize) {
  for (const int16_t live : {1, 2})
  for (const char* side : {"10,20", "A/2,A/2+10", "10,29"}) {
    SCOPED_TRACE(std::string("side ") + side + ", drawn in size " + std::to_string(live));
    Fresh();
    pieces::RegisterModifyCommands(p);
    ThreeSizesOfA(20, 2);
    p.sizeTable.CurrentSize = live;
    ui::Load(t.ui, pieces::kFacingForm);
    Build({{"0,0", 1}, {"20,0", 1}, {"20,30", 1}, {"0,30", 1}});
    Select(10, 0);
    run.Define("Mod_Range", {{kStepValue}, {kStepValue}});  // the piece's grade
    run.Type("A");
    run.Type("A/2+20");
    Select(10, 0);
    p.pieces.MirrorAngle = 0;
    Press("PallLnDist", pieces::kFacingForm);
    for (const char* in : {"0,A/2+20", "A,A/2+20", side, "5"}) run.Type(in);
    run.Click(0, 29.0f + live);  // the control point at the top left corner
    run.Type("10,A/2+30");       // the mirror axis 10 above the top
    ASSERT_EQ(messages, std::vector<int16_t>{}) << messageTexts.front();
    ExpectReplayGivesTheSame();
    for (int16_t size = 1; size <= 3; ++size) {
      SCOPED_TRACE("size " + std::to_string(size));
      p.sizeTable.CurrentSize = size;
      replay.Regenerate();
      const auto pieces = Pieces();
      ASSERT_EQ(pieces.size(), 2u);
      const float w = 20 + 2.0f * (size - 1), h = 30 + (size - 1);
      EXPECT_EQ(BoxOf(pieces[0]), (Box{0, 0, w, h})) << "the piece stays";
      EXPECT_EQ(BoxOf(pieces[1]), (Box{0, h + 20, w, h + 25}));
    }
    EXPECT_EQ(messages, std::vector<int16_t>{});
  }
}

TEST_F(CutFormTest, DistanceMissingThePieceIsRefusedAtItsStep) {
  Rectangle();
  Press("PallLnDist");
  for (const char* in : {"0,0", "10,0", "0,0", "20"}) run.Type(in);
  EXPECT_EQ(p.command.record.CurrentStep, 4) << "the distance step stays open";
  EXPECT_FALSE(messages.empty());
}

// The distance step checks the line the cut will follow: parallel to the
// edge at the distance typed, on the side the point names. On the 10 x 6
// rectangle a point 5 above the bottom edge and a distance of 5.5 give a
// line across the piece, though neither parallel 5.5 from the point is.
TEST_F(CutFormTest, TheDistanceIsMeasuredFromTheEdgeNotFromThePoint) {
  for (const std::string_view form : {pieces::kCutForm, pieces::kFacingForm}) {
    SCOPED_TRACE(form);
    Fresh();
    Rectangle();
    ui::Load(t.ui, form);
    Press("PallLnDist", form);
    for (const char* in : {"0,0", "10,0", "5,5", "5.5"}) run.Type(in);
    EXPECT_EQ(messages, std::vector<int16_t>{});
    EXPECT_EQ(p.command.record.CurrentStep, 5) << "the distance is taken";
    command::ClearCommand(p);
  }
}

TEST_F(CutFormTest, CheckBoxesSetTheOptions) {
  Press("SetApartChk");
  EXPECT_EQ(p.pieces.SetApartOption, 1);
  Press("KeepNotchChk");
  EXPECT_EQ(p.pieces.KeepNotchUnits, 2);
  EXPECT_EQ(p.pieces.KeepNotchTens, 4);
  Press("KeepNotchChk");
  EXPECT_EQ(p.pieces.KeepNotchUnits, 0);
  // Ticking Keep Seam asks for the width; unticking clears it without a command.
  Press("KeepSeamChk");
  EXPECT_EQ(p.command.record.CommandName, "Cut_KeepSeam");
  run.Type("1.5");
  EXPECT_EQ(p.pieces.KeepSeamOn, 1);
  EXPECT_EQ(p.pieces.KeepSeamWidth, 1.5f);
  command::ClearCommand(p);
  Press("KeepSeamChk");
  EXPECT_EQ(p.pieces.KeepSeamOn, 0);
}

TEST_F(CutFormTest, HelpWindowOpenOnlyShowsHelp) {
  p.command.HelpWindowVisible = true;
  Press("SetApartChk");
  EXPECT_EQ(p.pieces.SetApartOption, 0);
  EXPECT_EQ(cut->Find("SetApartChk")->value, 0) << "the box shows the option again";
}

TEST_F(CutFormTest, ActivationTicksKeepNotchLeftAtOne) {
  ui::Unload(t.ui, *cut);
  p.pieces.KeepNotchUnits = 1, p.pieces.KeepNotchTens = 0;
  p.pieces.SetApartOption = 1;
  cut = &ui::Load(t.ui, pieces::kCutForm);
  EXPECT_EQ(cut->Find("KeepNotchChk")->value, 1);
  EXPECT_EQ(cut->Find("SetApartChk")->value, 1);
  EXPECT_EQ(p.pieces.KeepNotchUnits, 2);
  EXPECT_EQ(p.pieces.KeepNotchTens, 4);
}

TEST_F(CutFormTest, ConnectingButtonsStartTheTranslationCommands) {
  const struct {
    const char* control;
    const char* command;
    int16_t steps;
    bool piece;  // asked for first, the command held meanwhile
  } kCases[] = {{"MirrConn", "Tan_MirrConn2", 2, true}, {"ConnTwo", "Tan_ConnTwo3", 6, false}};
  for (const auto& c : kCases) {
    messages.clear();
    p.store.CurrentObject = 0;
    Press(c.control);
    EXPECT_TRUE(messages.empty()) << c.control;
    const std::string name = c.piece ? p.command.held.CommandName : p.command.record.CommandName;
    const int16_t steps = c.piece ? p.command.held.StepCount : p.command.record.StepCount;
    EXPECT_EQ(name, c.command);
    EXPECT_EQ(steps, c.steps);
  }
}

TEST_F(CutFormTest, FacingPaletteShowsTheMirrorAngle) {
  p.pieces.MirrorAngle = 90;
  ui::Form& f = ui::Load(t.ui, pieces::kFacingForm);
  EXPECT_EQ(f.Find("MirrAngLab")->caption, "Deg = 90");
  Press("MirrAng", pieces::kFacingForm);
  EXPECT_EQ(p.command.record.CommandName, "Fac_MirrAng");
}

TEST_F(CutFormTest, FreeCurveWithoutAPieceCancelsThePreselection) {
  Press("FreeCrv");
  EXPECT_EQ(messages, (std::vector<int16_t>{14}));
}

}  // namespace
