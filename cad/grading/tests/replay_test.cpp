// The replay driver on written journals: when a command runs, the lines it
// skips, the damaged records that end it with message 80, the questions 81
// to 86 and what each answer does, the snapped points computed again in
// another size, and the commands it does not re-issue (message 134).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/grading/replay.h"
#include "cad/grading/tests/grading_fixture.h"
#include "cad/store/element_store.h"
#include "cad/geomutil/extents.h"
#include "cad/store/formula_lists.h"
#include "cad/geomutil/text_util.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "platform/canvas.h"
#include "platform/ui_dialogs.h"
#include "testing/replay_harness.h"

namespace tamsu::grading {
namespace {

struct ReplayTest : drafting::testing::DraftingTest {
  protamsu::testing::ReplayHarness replay{p};

  void SetUp() override {
    DraftingTest::SetUp();
    RegisterReplayRecords(p);
    testing::NameSizes(p.sizeTable, {"S", "M", "L"}, {"A"}, 2);
    for (int16_t s = 1; s <= 3; ++s) p.sizeTable.Value(1, s) = 10.0f * s;
  }

  // Replaces the journal by its opening lines and `lines`, and replays it
  // with `answer` to every question.
  void Replay(const std::vector<std::string>& lines, int16_t answer = platform::ui::kAnswerNo) {
    std::string bytes = Read("Layer8.Mac").substr(0, OpeningLength());
    for (const std::string& l : lines) bytes += l + "\r\n";
    tempDrive.Put(temp / "Layer8.Mac", bytes);
    messages.clear();
    messageRecorder.answer = answer;
    replay.Regenerate();
  }
  // A numbered 10 x 10 piece; its outline vertices from (0, 0) round and
  // back to it in `vertices`.
  int16_t NumberedSquare(std::vector<int16_t>& vertices) {
    p.store.NumberingLayer = p.layers.CurrentLayer;
    store::BeginObject(p, store::KindPiece);
    const int16_t h = p.store.CurrentObject;
    for (auto [x, y] : {std::pair{0.0f, 0.0f}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}) {
      float v = vertices.empty() ? 0.0f : 2.0f;
      vertices.push_back(store::AddObjectVertex(p, store::ElemOutlineVertex, x, y, v, 0));
    }
    geomutil::UpdateObjectBounds(p, h);
    return h;
  }
  size_t OpeningLength() const {
    size_t at = 0;
    const std::string all = Read("Layer8.Mac");
    for (size_t k = 0; k < header.size(); ++k) at = all.find('\n', at) + 1;
    return at;
  }

  // The points of the layer as "type x y value".
  std::vector<std::string> Made() const {
    std::vector<std::string> out;
    for (int16_t e : Points()) {
      const auto& s = p.store;
      out.push_back(std::to_string(s.ElemType[e]) + " " + vb::NumberText(s.ElemX[e]) + " " +
                    vb::NumberText(s.ElemY[e]) + " " + vb::NumberText(s.ElemValue[e]));
    }
    return out;
  }
};

const std::string kXaxis = "0,\"Ln_Xaxis\",0,0,1";
const std::string kXaxisMade = "22 0 1 0";

TEST_F(ReplayTest, WhenCommandsRun) {
  const struct {
    std::string_view what;
    std::vector<std::string> lines;
    std::vector<std::string> made;
    std::string skipped = "";  // the count message 134 gives; "" no message
  } kCases[] = {
      {"an empty journal", {}, {}},
      {"no steps: at once", {kXaxis}, {kXaxisMade}},
      {"sequence 0: begun, never run", {"0,\"Ln_Xaxis\",0,0,0", "0,\"No=0\",0,0,0"}, {}},
      {"ends inside a command", {"0,\"Pt_Absolute\",2,0,1", "101,1,2,\"1,2\""}, {}},
      {"damaged codes are skipped whole and counted",
       {"1.5,\"junk\"", kXaxis, "x,1", "NaN,1,2", "40000,1"}, {kXaxisMade}, "4"},
      {"a repeated step", {"0,\"Pt_Absolute\",1,1,1", "101,1,2,\"1,2\"", "101,3,4,\"3,4\"", "101,9,9,\"A,5\""},
       {"21 1 2 0", "21 3 4 0", "21 20 5 0"}},
      {"codes no one reads are passed over and counted",
       {"0,\"Pt_Absolute\",1,0,1", "50,1", "101,1,2,\"1,2\"", "777,1", "-19,1", "-5000,2"}, {"21 1 2 0"}, "4"},
      {"records of owners not built are dropped", {"-33,7,1,2,0", "-95,2,1,2,0,0", kXaxis, "-71,0"}, {kXaxisMade}},
      {"split values past the single range are no damage", {"-5,1e39,0,0,0,0,0,-1e39,1", kXaxis}, {kXaxisMade}},
  };
  for (const auto& c : kCases) {
    Replay(c.lines);
    EXPECT_EQ(Made(), c.made) << c.what;
    if (c.skipped.empty()) {
      EXPECT_EQ(messages, std::vector<int16_t>{}) << c.what;
    } else {
      ASSERT_EQ(messages, std::vector<int16_t>{words::kMsgReplaySkipped}) << c.what;
      EXPECT_EQ(messageTexts[0], c.skipped) << c.what;
    }
    EXPECT_EQ(p.command.record.CurrentStep, 1) << c.what;
    EXPECT_EQ(store::CheckRing(p), "") << c.what;
  }
  Replay({kXaxis});
  EXPECT_EQ(p.layers.LayerCommandCount[8], 1);
  EXPECT_EQ(p.layers.LayerInUse[8], 1);
}

TEST_F(ReplayTest, DamagedRecordsEndWithMessage80AndKeepWhatWasBuilt) {
  const struct {
    std::string_view what;
    std::string line;
    int values = 0;       // plain value records after the line
    std::string after{};  // and the record after them
  } kCases[] = {
      {"more than 12 steps", "0,\"Pt_Absolute\",13,1,2"},
      {"a thirteenth step record of a command never run", "0,\"Pt_Absolute\",1,1,0", 13},
      {"the object of a thirteenth step", "0,\"Pt_Absolute\",1,1,0", 12, "-14,1"},
      {"a solution beyond 32", "0,\"Pt_Absolute\",1,0,2\r\n1,2,0,0,1,0,33,0,1"},
      {"a number beyond 16 bits", "0,\"Ln_DelLn\",1,0,2\r\n6,0,40000"},
      {"a field missing", "0,\"Ln_DelLn\",1,0,2\r\n6,0"},
      {"a text where a number stands", "0,\"Ln_DelLn\",1,0,2\r\n6,\"a\",1"},
      {"an offset for step 13", "-101,13,1,1"},
      {"an 8-bit field beyond 255", "-20,1,2,3,256,0,0,0,\"Arial\""},
      {"a colour beyond 24 bits", "-1,2,16777216"},
      {"a negative colour", "-1,1,-5"},
      // VB's texts of an infinity and of no number are no numbers, not 1 and -1.
      {"a typed point's x at infinity", "0,\"Pt_Absolute\",1,0,2\r\n101,1.#INF,2,\"1,2\""},
      {"a snapped point's y that is no number", "0,\"Pt_Absolute\",1,0,2\r\n1,2,0,1.#QNAN,1,0,0,0,1"},
      {"a value that is no number", "0,\"Pt_Absolute\",1,0,2\r\n3,-1.#IND"},
      {"a colour at infinity", "-1,1,1.#INF"},
  };
  for (const auto& c : kCases) {
    std::vector<std::string> lines = {kXaxis, c.line};
    for (int k = 0; k < c.values; ++k) lines.push_back("3,1");
    if (!c.after.empty()) lines.push_back(c.after);
    Replay(lines, platform::ui::kAnswerYes);
    EXPECT_EQ(Made(), std::vector<std::string>{kXaxisMade}) << c.what;
    EXPECT_EQ(messages, std::vector<int16_t>{80}) << c.what;
    EXPECT_EQ(p.command.record.CurrentStep, 1) << c.what;
  }
}

TEST_F(ReplayTest, AQuestionAnsweredNoEndsTheReplayAndYesGoesOn) {
  const std::string parallel = "-11,1\r\n0,\"Ln_ItvPara\",2,0,3\r\n3,5\r\n6,0,1";
  const struct {
    std::string_view what;
    std::vector<std::string> lines;
    int16_t message;
    std::vector<std::string> no, yes;  // made with either answer
  } kCases[] = {
      {"a pick not found (83): the command is skipped",
       {kXaxis, "-11,1", "0,\"Ln_ItvPara\",2,0,2", "3,5", "6,0,7", parallel},
       83,
       {kXaxisMade},
       {kXaxisMade, "22 0 1 5"}},
      {"a formula that no longer evaluates (82): the journaled value",
       {kXaxis, "-11,1", "0,\"Ln_ItvPara\",2,0,2", "2,4,\"Q+1\"", "6,0,1", parallel},
       82,
       {kXaxisMade},
       {kXaxisMade, "22 0 1 4", "22 0 1 5"}},
      {"a crossing that is gone (81): the raw point",
       {kXaxis, "0,\"Pt_Absolute\",1,0,2", "1,2,7,8,1,0,0,0,1", parallel},
       81,
       {kXaxisMade},
       {kXaxisMade, "21 7 8 0", "22 0 1 5"}},
      {"a command without effect (86)",
       {kXaxis, "0,\"Cr_Pos3\",3,0,2", "101,0,0,\"0,0\"", "101,1,1,\"1,1\"", "101,2,2,\"2,2\"", parallel},
       86,
       {kXaxisMade},
       {kXaxisMade, "22 0 1 5"}},
      {"a corner of ordinal 0 (83)",
       {kXaxis, "0,\"Ln_DelLn\",1,0,2", "14,1,0", parallel},
       83,
       {kXaxisMade},
       {kXaxisMade, "22 0 1 5"}},
  };
  for (const auto& c : kCases) {
    Replay(c.lines, platform::ui::kAnswerNo);
    EXPECT_EQ(Made(), c.no) << c.what;
    // The evaluation tells first what it could not read (message 23).
    EXPECT_EQ(messages.back(), c.message) << c.what;
    EXPECT_EQ(messages.size(), c.message == 82 ? 2u : 1u) << c.what;
    Replay(c.lines, platform::ui::kAnswerYes);
    EXPECT_EQ(Made(), c.yes) << c.what;
    EXPECT_EQ(std::count(messages.begin(), messages.end(), c.message), 1) << c.what;
  }
}

// A DeBug comparison that found a difference asks once (message 87): No
// ends the replay after that command, Yes compares on.
TEST_F(ReplayTest, ADebugDifferenceAnsweredNoEndsTheReplay) {
  const std::vector<std::string> three = {"0,\"Pt_Absolute\",1,0,1", "101,1,2,\"1,2\"", "0,\"Pt_Absolute\",1,0,2",
                                          "101,3,4,\"3,4\"", "0,\"Pt_Absolute\",1,0,3", "101,5,6,\"5,6\""};
  const struct {
    int16_t answer;
    std::vector<std::string> made;
  } kCases[] = {
      {platform::ui::kAnswerNo, {"21 1 2 0"}},
      {platform::ui::kAnswerYes, {"21 1 2 0", "21 3 4 0", "21 5 6 0"}},
  };
  for (const auto& c : kCases) {
    p.traces.GradeTraceMode = 3;
    p.traces.TraceMismatchCommand = 1;  // the first command differed from its trace
    Replay(three, c.answer);
    EXPECT_EQ(messages, std::vector<int16_t>{87}) << c.answer;
    EXPECT_EQ(Made(), c.made) << c.answer;
    EXPECT_EQ(p.command.record.CurrentStep, 1) << c.answer;
  }
  p.traces.GradeTraceMode = 0;
}

// The end of a replay lets the marked ArrDigi slot go, its picture back to
// the button face (the palette's last slot here), and writes formulas
// edited meanwhile into the journal, for the next regeneration.
TEST_F(ReplayTest, TheEndUnmarksTheSlotAndWritesBackEditedFormulas) {
  Replay({"0,\"Pt_Absolute\",1,0,1", "101,1,2,\"1,2\""});
  store::LoadFormulaList(p);
  ASSERT_EQ(p.formulas.FormulaEntries, std::vector<std::string>{"1:1,2"});
  p.formulas.FormulaEntries[0] = "@1:3,4";
  p.formulas.FormulaChanged = 1;
  digitizer::SelectArrDigiSlot(p, 100);
  const platform::Canvas& slot = *p.digitizer.SlotPictures[99];
  ASSERT_EQ(slot.PixelColour(1, 1), 0xFF0000) << "marked";
  // The extra size tables come back to their base sizes.
  for (auto& e : p.grading.ExtraSizeTables) e.ExtraBaseSize = 1, e.ExtraCurrentSize = 2;
  replay.Regenerate();
  for (const auto& e : p.grading.ExtraSizeTables) EXPECT_EQ(e.ExtraCurrentSize, 1);
  EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 0);
  EXPECT_EQ(slot.PixelColour(1, 1), 0xC0C0C0) << "the slot let go shows the button face";
  EXPECT_EQ(p.formulas.FormulaChanged, 0);
  EXPECT_EQ(Made(), std::vector<std::string>{"21 1 2 0"});
  replay.Regenerate();
  EXPECT_EQ(Made(), std::vector<std::string>{"21 3 4 0"});
}

// A point picked relative to two numbered points of a piece keeps its place
// to them as they are now: with scale and turn (108, 122) or with turn and
// move only (109, 121). The piece is twice as wide as when journaled. The
// step keeps the journaled point and the piece, which the piece commands
// measure from in a replay.
TEST_F(ReplayTest, APointByTwoNumberedPointsFollowsThem) {
  std::vector<int16_t> vertices;
  const int16_t h = NumberedSquare(vertices);
  const auto& s = p.store;
  const std::string piece = std::to_string(s.ElemNumber[h]);
  const std::string n1 = std::to_string(s.ElemNumber[vertices[0]]), n2 = std::to_string(s.ElemNumber[vertices[1]]);
  // Journaled: the pair (0, 0), (5, 0) and the point (5, 5); 107 names one
  // numbered point and keeps the place relative to the segment from it to
  // the next, scaled and turned with it.
  const std::string pair = piece + ",1," + n1 + "," + piece + ",2," + n2 + ",5,5,0,0,5,0";
  const struct {
    int16_t code;
    std::string fields;
    float x, y;
  } kCases[] = {{108, pair, 10, 10},
                {122, pair, 10, 10},
                {109, pair, 5, 5},
                {121, pair, 5, 5},
                {107, piece + ",1," + n1 + ",5,5,0,0,5,0", 10, 10}};
  for (const auto& c : kCases) {
    vb::TextReader line = vb::TextReader::FromBytes(c.fields);
    p.command.record.CurrentStep = 0;
    auto& in = p.command.input;
    in.StepJournalX[0] = in.StepJournalY[0] = -1, in.StepPickObject[0] = 0;  // what an earlier step left
    ReplayRun run;
    const ReplayRecord read = p.grading.replayRecords.entries[static_cast<size_t>(c.code - kReplayLowestCode)];
    ASSERT_NE(read, nullptr) << c.code;
    ASSERT_TRUE(read(p, run, line)) << c.code;
    EXPECT_NEAR(in.StepX[0], c.x, 1e-4) << c.code;
    EXPECT_NEAR(in.StepY[0], c.y, 1e-4) << c.code;
    EXPECT_EQ(in.StepJournalX[0], 5) << c.code;
    EXPECT_EQ(in.StepJournalY[0], 5) << c.code;
    EXPECT_EQ(in.StepPickObject[0], h) << c.code;
  }
}

// A snapped point on a piece is found again by the piece and vertex numbers
// its record names, wherever the raw point was: a vertex (kinds 6 and 7)
// or the crossing of two sides (kind 3); a vertex the piece lacks keeps the
// raw point and asks (message 81). On an arc (kind 6) it is the end its
// choice names (1 the start, 2 the end) or, without a choice, the end
// nearer its raw point.
TEST_F(ReplayTest, APointSnappedOnAPieceFollowsItsVertexSidesOrArcEnd) {
  std::vector<int16_t> vertices;
  const int16_t h = NumberedSquare(vertices);
  const auto& s = p.store;
  const std::string piece = std::to_string(s.ElemNumber[h]);
  auto n = [&](size_t k) { return std::to_string(s.ElemNumber[vertices[k]]); };
  // A second piece: a quarter arc round (50, 0) of radius 10, from 0 to 90 degrees.
  store::BeginObject(p, store::KindPiece);
  const int16_t arcPiece = p.store.CurrentObject;
  float radius = 10, angles = -1;
  const int16_t arc = store::AddObjectVertex(p, store::ElemArcVertex, 50, 0, radius, 0);  // centre
  store::AddObjectVertex(p, store::ElemArcVertex, 0, 90, angles, 0);                    // from 0 to 90 degrees
  geomutil::UpdateObjectBounds(p, arcPiece);
  const std::string onArc = "," + std::to_string(s.ElemNumber[arcPiece]) + "," + std::to_string(s.ElemNumber[arc]);
  const struct {
    std::string fields;  // kind, raw x, raw y, element 2, object 2, choice, object 1, element 1
    float x, y;
    bool asks;
  } kCases[] = {
      {"7,3,3,0,0,0," + piece + "," + n(1), 10, 0, false},
      {"6,3,3,0,0,0," + piece + "," + n(2), 10, 10, false},
      {"3,3,3," + n(1) + "," + piece + ",1," + piece + "," + n(0), 10, 0, false},
      {"7,3,3,0,0,0," + piece + ",999", 3, 3, true},
      {"6,51,9,0,0,1" + onArc, 60, 0, false},
      {"6,59,1,0,0,2" + onArc, 50, 10, false},
      {"6,59,1,0,0,0" + onArc, 60, 0, false},
      {"6,51,9,0,0,0" + onArc, 50, 10, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fields);
    messages.clear();
    messageRecorder.answer = platform::ui::kAnswerYes;
    vb::TextReader line = vb::TextReader::FromBytes(c.fields);
    p.command.record.CurrentStep = 0;
    ReplayRun run;
    const ReplayRecord read = p.grading.replayRecords.entries[static_cast<size_t>(1 - kReplayLowestCode)];
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read(p, run, line));
    EXPECT_NEAR(p.command.input.StepX[0], c.x, 1e-4);
    EXPECT_NEAR(p.command.input.StepY[0], c.y, 1e-4);
    EXPECT_EQ(!messages.empty(), c.asks) << (messages.empty() ? 0 : messages[0]);
  }
}

TEST_F(ReplayTest, ACornerNeverReachedFindsNothing) {
  // A run of three vertices has no ninth corner.
  Replay({"0,\"Sgm_Move\",1,1,1", "101,0,0,\"0,0\"", "0,\"Sgm_Draw\",1,1,2", "101,5,0,\"5,0\"", "101,5,5,\"5,5\"",
          "0,\"Ln_DelLn\",1,0,3", "14,1,9"},
         platform::ui::kAnswerYes);
  EXPECT_EQ(messages, std::vector<int16_t>{83});
}

TEST_F(ReplayTest, SnappedPointsFollowTheGeometryOfTheSize) {
  // The crossing of the x axis with the line x = A, a point there offset
  // by (1, 2), a point snapped onto the first one, and a point typed
  // relative to that last one.
  const std::vector<std::string> lines = {
      kXaxis, "0,\"Ln_Yaxis\",0,0,2", "-11,1", "0,\"Ln_ItvPara\",2,0,3", "2,20,\"A\"", "6,0,2",
      "0,\"Pt_Absolute\",1,1,4", "1,2,20,0,3,0,0,0,1", "-101,1,1,2", "1,2,20,0,3,0,0,0,1", "1,5,0,0,0,0,0,0,4",
      "101,25,2,\"x5,y2\"",
  };
  Replay(lines);
  EXPECT_EQ(Made(), (std::vector<std::string>{kXaxisMade, "22 1 0 0", "22 1 0 20", "21 20 0 0", "21 21 2 0", "21 20 0 0",
                                              "21 25 2 0"}));
  p.sizeTable.CurrentSize = 3;
  Replay(lines);
  EXPECT_EQ(Made(), (std::vector<std::string>{kXaxisMade, "22 1 0 0", "22 1 0 30", "21 30 0 0", "21 31 2 0", "21 30 0 0",
                                              "21 35 2 0"}));
  EXPECT_EQ(messages, std::vector<int16_t>{});
}

// A replay shown step by step marks each snapped point as it is taken, at
// the point worked out in the size; an unshown replay leaves the user's
// mark alone. Either way the work buffers the user left are emptied first
// and the journal's own are emptied at its end.
TEST_F(ReplayTest, AShownReplayMarksThePointItTakesAndEmptiesTheWorkBuffers) {
  // The crossing of the x axis with the line x = A, then a point snapped
  // onto the point made there.
  const std::vector<std::string> lines = {
      kXaxis, "0,\"Ln_Yaxis\",0,0,2", "-11,1", "0,\"Ln_ItvPara\",2,0,3", "2,20,\"A\"", "6,0,2",
      "0,\"Pt_Absolute\",1,1,4", "1,2,20,0,3,0,0,0,1", "1,5,0,0,0,0,0,0,4",
  };
  const struct { int16_t shown; int16_t size; float x; } kCases[] = {{1, 2, 20}, {1, 3, 30}, {0, 3, 1}};
  p.drawing.ViewWindow = {-100, 100, -100, 100};  // every point well inside the view
  for (const auto& c : kCases) {
    p.viewScale.LastPointX = 1, p.viewScale.LastPointY = 1;
    p.viewScale.LastPointShown = 0;
    p.work.Chain.Count = 2;
    p.work.Aux.Count = 3;
    p.drawing.output.ViewProcessMode = c.shown;
    p.sizeTable.CurrentSize = c.size;
    Replay(lines);
    EXPECT_EQ(p.viewScale.LastPointX, c.x) << c.shown << " " << c.size;
    EXPECT_EQ(p.viewScale.LastPointY, c.shown ? 0.0f : 1.0f) << c.shown;
    EXPECT_EQ(p.work.Chain.Count, 0);
    EXPECT_EQ(p.work.Aux.Count, 0);
  }
  p.drawing.output.ViewProcessMode = 0;
}

// A guide the journal's last command left in the second polyline is drawn
// at the replay's end, in its colour, when the replay is shown, and the
// buffer is emptied and its colour forgotten either way, so that neither
// the user's next command nor a redraw finds the journal's points.
TEST_F(ReplayTest, TheEndDrawsTheLastGuideAndLetsItGo) {
  constexpr int16_t kLeavesGuide = 200;  // a record no journal writer uses
  RegisterReplayRecord(p, kLeavesGuide, [](Program& q, ReplayRun&, vb::TextReader&) {
    drafting::OutlineBuffer& b = q.redraw.PolylineBufferB;
    b.X[1] = -100, b.Y[1] = 0, b.Pen[1] = 0;
    b.X[2] = 100, b.Y[2] = 0, b.Pen[2] = 1;
    b.Count = 2;
    q.redraw.BufferColourMemory[store::kMemPolylineB] = 6;
    return true;
  });
  const uint32_t guide = platform::RasterWord(geomutil::PenColour(6, 0));
  for (const int16_t shown : {1, 0}) {
    canvas.Cls();
    p.redraw.PolylineBufferB.Count = 3;  // the user's own guide goes at the start
    p.drawing.output.ViewProcessMode = shown;
    Replay({kXaxis, std::to_string(kLeavesGuide)});
    const long drawn = std::count(canvas.Pixels(), canvas.Pixels() + 800 * 400, guide);
    if (shown) {
      EXPECT_GT(drawn, 150);
    } else {
      EXPECT_EQ(drawn, 0);
    }
    EXPECT_EQ(p.redraw.PolylineBufferB.Count, 0) << shown;
    EXPECT_EQ(p.redraw.BufferColourMemory[store::kMemPolylineB], 0) << shown;
  }
  p.drawing.output.ViewProcessMode = 0;
  RegisterReplayRecord(p, kLeavesGuide, nullptr);
}

// A point on the crossing of a line with a piece's outline is counted in
// the order its journaled choice names: along the line below -1000, in the
// outline's order from -1 to -1000. The square's outline meets the x axis
// first at x = 10, then at x = -10. A pick on a side (kind 9) counts the same
// way wherever its raw point lies; a record without its piece's number takes
// the piece the record before named (-14).
TEST_F(ReplayTest, AnOutlineCrossingIsCountedInTheOrderItsChoiceNames) {
  digitizer::RegisterDigitizeCommands(p);
  const std::vector<std::string> square = {
      "0,\"Dgt_BeginDigi\",0,0,1", "\"BF\",4,0,0,1", "1,1,0,0,0",    "-10,-10,1,0,0",
      "10,-10,1,0,0",             "10,10,1,0,0",    "-10,10,1,0,0", "\"CE\",0,0,0,0"};
  const struct {
    const char* choice;
    const char* made;
    std::string pick = "4,0,0";  // kind, raw x, raw y
    std::string piece = "1,2";   // object, element (kind 4: the crossing count)
    std::string before{};
  } kCases[] = {
      {"-1001", "21 -10 0 0"},  // along the line
      {"-1002", "21 10 0 0"},
      {"-1", "21 10 0 0"},      // in the outline's order
      {"-2", "21 -10 0 0"},
      {"-2", "21 -10 0 0", "9,9,0", "1,1"},
      {"-1001", "21 -10 0 0", "4,0,0", "0,2", "-14,1"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.choice);
    SCOPED_TRACE(c.pick);
    std::vector<std::string> lines = square;
    lines.push_back(kXaxis);
    lines.push_back("0,\"Pt_Absolute\",1,1,3");
    if (!c.before.empty()) lines.push_back(c.before);
    lines.push_back("1," + c.pick + ",1,0," + c.choice + "," + c.piece);
    Replay(lines);
    EXPECT_EQ(messages, std::vector<int16_t>{});
    const std::vector<std::string> made = Made();
    ASSERT_FALSE(made.empty());
    EXPECT_EQ(made.back(), c.made);
  }
}

// A snapped point with an offset is where the live pick put it, for the
// command that reads its journaled place too: a dependent point replayed
// in the size it was made in is its third point, offset included.
TEST_F(ReplayTest, AnOffsetPointIsJournaledWhereTheLivePickPutIt) {
  for (const char* verb : {"Dep2Pos", "DepDir"}) {
    SCOPED_TRACE(verb);
    Replay({std::string("0,\"Pt_") + verb + "\",3,0,1", "1,0,0,0,0,0,0,0,0", "1,0,1,0,0,0,0,0,0", "-101,3,1,2",
            "1,0,2,1,0,0,0,0,0"});
    EXPECT_EQ(Made(), std::vector<std::string>{"21 3 3 0"});
    EXPECT_EQ(messages, std::vector<int16_t>{});
  }
}

// A typed value is known as a formula when a size code gave it, as it was
// live (a piece cut keeps the seam rule's name by it), whatever the step
// held before.
TEST_F(ReplayTest, ATypedValueIsAFormulaWhenASizeCodeGaveIt) {
  const struct {
    std::string fields;  // value, text
    float value;
    int16_t formula;
  } kCases[] = {{"5,\"A\"", 20, 1}, {"5,\"A+1\"", 21, 1}, {"20,\"5\"", 5, 0}};
  auto& in = p.command.input;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fields);
    in.StepValueHasText[0] = static_cast<int16_t>(1 - c.formula);
    vb::TextReader line = vb::TextReader::FromBytes(c.fields);
    p.command.record.CurrentStep = 0;
    ReplayRun run;
    const ReplayRecord read = p.grading.replayRecords.entries[static_cast<size_t>(2 - kReplayLowestCode)];
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read(p, run, line));
    EXPECT_EQ(in.StepValue[0], c.value);
    EXPECT_EQ(in.StepValueHasText[0], c.formula);
  }
}

// A point on two circles is their crossing, exactly; circles that touch
// still give the point they touch at.
TEST_F(ReplayTest, APointOnTwoCirclesIsTheirCrossing) {
  const struct {
    const char* second;  // the second circle's centre
    const char* raw;
    float x, y;
  } kCases[] = {{"6,0", "3,4", 3, 4}, {"6,0", "3,-4", 3, -4}, {"10,0", "5,1", 5, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.second);
    SCOPED_TRACE(c.raw);
    Replay({"0,\"Cr_RadCnt\",2,2,1", "3,5", "1,0,0,0,0,0,0,0,0", "0,\"Cr_RadCnt\",2,2,2", "3,5",
            std::string("1,0,") + c.second + ",0,0,0,0,0", "0,\"Pt_Absolute\",1,1,3",
            std::string("1,2,") + c.raw + ",2,0,0,0,1"});
    EXPECT_EQ(messages, std::vector<int16_t>{});
    const std::vector<int16_t> points = Points();
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(p.store.ElemX[points.back()], c.x, 1e-5);
    EXPECT_NEAR(p.store.ElemY[points.back()], c.y, 1e-5);
  }
}

TEST_F(ReplayTest, CommandsThatAreNotReissuedAreCountedOnce) {
  Replay({"0,\"UsPat=0\",0,0,0", "0,\"Fil_Save\",0,0,1", "0,\"Siz_SizeData\",1,0,2", "3,5", "0,\"Sem_Width\",2,0,3",
          "3,1", "6,1,1", kXaxis});
  EXPECT_EQ(Made(), std::vector<std::string>{kXaxisMade});
  ASSERT_EQ(messages, std::vector<int16_t>{words::kMsgReplaySkipped});
  EXPECT_EQ(messageTexts[0].substr(0, 1), "6");
}

TEST_F(ReplayTest, TheReplayWritesNothingAndLeavesJournalingAsItFoundIt) {
  Replay({"-11,1", kXaxis, "0,\"Ln_ItvPara\",2,2,2", "3,5", "6,0,1", "-11,-1", "6,0,1"});
  EXPECT_EQ(Made(), (std::vector<std::string>{kXaxisMade, "22 0 1 5", "22 0 1 -5"}));
  const std::string journal = Read("Layer8.Mac");
  Replay({"-11,1", kXaxis, "0,\"Ln_ItvPara\",2,2,2", "3,5", "6,0,1", "-11,-1", "6,0,1"});
  EXPECT_EQ(Read("Layer8.Mac"), journal);
  EXPECT_EQ(p.command.MacroLayer, 8);
  EXPECT_EQ(p.command.JournalLayer, 8);
  EXPECT_EQ(p.command.ReplayState, (std::array<int16_t, 2>{0, 0}));
}

TEST_F(ReplayTest, MergeBlocksAndTheLayoutVersionStandAsTheirLastRecords) {
  Replay({kXaxis, "-1000,1,0", "0,\"Ln_Yaxis\",0,0,2"});
  EXPECT_EQ(p.files.merge.MergeState, 2);
  EXPECT_EQ(p.files.merge.MergePointOffset, 1);  // the x axis was the layer's last point then
  Replay({kXaxis, "-1000,0,0", "-1001,0,0", "-1002,4"});
  EXPECT_EQ(p.files.merge.MergeState, 0);
  EXPECT_EQ(p.files.merge.MergePointOffset, 0);
  EXPECT_EQ(p.files.GraphFileVersion, 4);
}

// The seam width typed as a formula follows the size being made; one that
// no longer evaluates keeps the width and loses its text, without a message.
TEST_F(ReplayTest, ASeamWidthFormulaIsEvaluatedInTheSizeBeingMade) {
  auto& seams = p.seams;
  for (int16_t size : {1, 3}) {
    p.sizeTable.CurrentSize = size;
    Replay({kXaxis, "-34,\"A/10+0.5\""});
    EXPECT_EQ(seams.DefaultSeamWidth, size + 0.5f) << size;
    EXPECT_EQ(seams.DefaultSeamFormula, "A/10+0.5");
  }
  Replay({kXaxis, "-34,\"Gone*2\""});
  EXPECT_EQ(seams.DefaultSeamWidth, 3.5f);
  EXPECT_EQ(seams.DefaultSeamFormula, "");
  EXPECT_EQ(messages, std::vector<int16_t>{});
}

}  // namespace
}  // namespace tamsu::grading
