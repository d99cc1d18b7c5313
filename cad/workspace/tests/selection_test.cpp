// The workspace selection driven from a test palette: the buttons define
// the "Wks" commands with the steps their palettes give them, the drawing is
// made by the segment and point commands on journaled layer 8, picks are
// clicks and frame corners typed points.
#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/segment_palette.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "cad/workspace/workspace.h"
#include "platform/paths.h"
#include "testing/replay_harness.h"

namespace tamsu::workspace {
namespace {

using Step = protamsu::testing::CommandDriver::Step;
constexpr int16_t P = command::kStepPoint;
constexpr int16_t E = 6;  // a pick

// A store dump without its layer line: the layer's in-use flag is set by
// the regeneration, not by the commands compared.
std::string Elements(const std::string& dump) { return dump.substr(dump.find('\n')); }

struct SelectionTest : drafting::testing::DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    grading::RegisterReplayRecords(p);
    RegisterWorkspace(p);
  }

  // The commands of the selection palettes, as their buttons define them.
  void Press(std::string_view verb) {
    const std::string name = "Wks_" + std::string(verb);
    struct Row { std::string_view verb; std::vector<Step> steps; };
    const Step corner{P, "", "Not Same Prev. 1Pt", 71};
    const std::vector<Row> rows = {
        {"FramePt", {{P}, corner}},  {"FrameCr", {{P}, corner}},  {"FrameEle", {{P}, corner}},  {"FramePats", {{P}, corner}},
        {"EachPt", {{E, "02 Pt"}}},  {"EachSeg", {{E, "04 Sgm"}}}, {"ContiCrv", {{E, "04 Sgm"}}},
        {"EachArc", {{E, "04 Arc"}}}, {"SelPat", {{E, "04 Sm Sgm Ac Arc Cir"}}},
    };
    for (const Row& r : rows) {
      if (r.verb != verb) continue;
      run.Define(name, std::span<const Step>(r.steps.data(), r.steps.size()), 1);
      return;
    }
    // A command without steps runs at once.
    command::ClearCommand(p);
    p.command.record.CommandName = name;
    p.command.record.StepCount = 0;
    command::BeginCommand(p);
    command::ExecuteCommand(p);
  }
  void Frame(std::string_view verb, std::string_view a, std::string_view b) {
    Press(verb);
    run.Type(a);
    run.Type(b);
  }
  void Pick(std::string_view verb, float x, float y) {
    Press(verb);
    run.Click(x, y);
  }
  // A polyline of one pattern drawn by the segment commands.
  void Polyline(std::initializer_list<std::string_view> points) {
    auto it = points.begin();
    drafting::PressSegmentButton(p, "MvSgm");
    run.Type(*it++);
    drafting::PressSegmentButton(p, "DwSgm");
    for (; it != points.end(); ++it) run.Type(*it);
    command::ClearCommand(p);
  }
  void Point(std::string_view at) {
    run.Define("Pt_Absolute", {{P}}, 1);
    run.Type(at);
    command::ClearCommand(p);
  }
  void Circle(std::string_view radius, std::string_view centre) {
    run.Define("Cr_RadCnt", {{command::kStepValue, "", "> 0"}, {P, "", "", 41}}, 2);
    run.Type(radius);
    run.Type(centre);
    command::ClearCommand(p);
  }
  // The vertices of the layer's first object after its service elements:
  // type and value, in ring order.
  std::vector<std::pair<int16_t, float>> Outline() const {
    const store::ElementStore& s = p.store;
    std::vector<std::pair<int16_t, float>> out;
    const int16_t h = p.layers.LayerObjectFirst[8];
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      out.emplace_back(s.ElemType[e], s.ElemValue[e]);
      if (e == store::ObjectEnd(s, h)) break;
    }
    return out;
  }
  const WorkspaceSelection& Sel() const { return p.workspace.Selection; }
  int16_t VertexAt(float x, float y) const {
    const store::ElementStore& s = p.store;
    for (int e = -32768; e <= 32767; ++e)
      if ((s.ElemType[e] == store::ElemOutlineVertex) && s.ElemX[e] == x && s.ElemY[e] == y) return static_cast<int16_t>(e);
    return 0;
  }
};

TEST_F(SelectionTest, DuplicatesAreRefusedWithMessage46) {
  Point("5,5");
  Pick("EachPt", 5, 5);
  ASSERT_EQ(Sel().SelCount, 1);
  const size_t lines = NewLines().size();
  run.Click(5, 5);  // the repeat step picks the same point again
  EXPECT_EQ(Sel().SelCount, 1);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), kMsgAlreadySelected);
  EXPECT_EQ(NewLines().size(), lines) << "a refused pick is not journaled";
}

TEST_F(SelectionTest, RunsThatShareASegmentAreDuplicates) {
  Polyline({"0,0", "10,0", "20,0", "30,0"});
  // A single segment, then the whole polyline: refused.
  Pick("EachSeg", 15, 0);
  ASSERT_EQ(Sel().SelCount, 2);
  messages.clear();
  Pick("ContiCrv", 25, 0);
  EXPECT_EQ(Sel().SelCount, 2);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgAlreadySelected});
  // The other order: the polyline first, then one of its segments.
  Press("ClsAllSel");
  Pick("ContiCrv", 25, 0);
  ASSERT_EQ(Sel().SelCount, 2);
  messages.clear();
  Pick("EachSeg", 5, 0);
  EXPECT_EQ(Sel().SelCount, 2);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgAlreadySelected});
  // A whole pattern and one of its segments are different entries.
  Press("ClsAllSel");
  Pick("SelPat", 5, 0);
  Pick("EachSeg", 5, 0);
  EXPECT_EQ(Sel().SelCount, 3);
  // The whole pattern again is a duplicate.
  messages.clear();
  Pick("SelPat", 25, 0);
  EXPECT_EQ(Sel().SelCount, 3);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgAlreadySelected});
}

// A run divided after it was drawn holds a vertex whose number is above
// those that follow it along the run: the shared segment is still found.
TEST_F(SelectionTest, ARunWithAVertexInsertedLaterStillSharesItsSegments) {
  Polyline({"0,0", "10,0", "20,0", "30,0", "40,0"});
  store::ElementStore& s = p.store;
  s.CurrentObject = p.layers.LayerObjectFirst[8];
  s.InsertAnchors[1] = VertexAt(0, 0);
  float value = 1;
  const int16_t inserted = store::AddObjectVertex(p, store::ElemOutlineVertex, 5, 0, value, 0);
  s.InsertAnchors[1] = 0;
  s.CurrentObject = 0;
  ASSERT_GT(inserted, VertexAt(40, 0)) << "the new vertex takes a number above the run's";
  Pick("EachSeg", 15, 0);
  ASSERT_EQ(Sel().SelCount, 2);
  messages.clear();
  Pick("ContiCrv", 35, 0);
  EXPECT_EQ(Sel().SelCount, 2) << "the whole run holds the segment selected";
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgAlreadySelected});
}

// A run entry whose last vertex comes before its first (as an edited
// journal's element records can leave) covers no more than its own
// object: a run of another pattern is not taken for it.
TEST_F(SelectionTest, AReversedRunEntryCoversNothingOutsideItsObject) {
  Polyline({"0,0", "10,0", "20,0", "30,0"});
  p.store.CurrentObject = 0;
  Polyline({"0,20", "10,20", "20,20"});
  const int16_t first = p.layers.LayerObjectFirst[8];
  ASSERT_NE(p.layers.LayerObjectLast[8], first) << "two patterns";
  auto& w = p.workspace.Selection;
  w.SelCount = 2;
  w.SelNode[1] = VertexAt(20, 0), w.SelNode[2] = VertexAt(10, 0);
  w.SelOwner[1] = w.SelOwner[2] = first;
  w.SelTag[1] = w.SelTag[2] = 0;
  messages.clear();
  Pick("EachSeg", 15, 20);
  EXPECT_EQ(Sel().SelCount, 4);
  EXPECT_TRUE(messages.empty());
  Press("ClsAllSel");
}

// While the journals of a version-4 drawing are replayed, an object that
// already has an entry of any kind is not taken again as a whole, and
// quietly; another object still is.
TEST_F(SelectionTest, AVersion4WholeObjectIsTakenOnceWithAnyEntryOfIt) {
  Polyline({"0,0", "10,0", "20,0"});
  p.store.CurrentObject = 0;
  drafting::PressPaletteButton(p, "ArcFrm", "Pos3");
  for (std::string_view at : {"55,0", "50,5", "45,0"}) run.Type(at);
  command::ClearCommand(p);
  p.store.CurrentObject = 0;
  const int16_t line = p.layers.LayerObjectFirst[8], arc = p.layers.LayerObjectLast[8];
  ASSERT_NE(arc, line) << "the arc is a pattern of its own";
  const int16_t version = std::exchange(p.files.GraphFileVersion, int16_t{4});
  Pick("EachArc", 50, 5);
  ASSERT_EQ(Sel().SelCount, 1) << "an arc is one entry";
  ASSERT_EQ(Sel().SelOwner[1], arc);
  messages.clear();
  EXPECT_EQ(AddWholeObjectItem(p, arc), AddResult::Added);
  EXPECT_EQ(Sel().SelCount, 1) << "the arc's pattern has an entry already";
  EXPECT_EQ(AddWholeObjectItem(p, line), AddResult::Added);
  EXPECT_EQ(Sel().SelCount, 2) << "the line's pattern has none";
  EXPECT_EQ(Sel().SelNode[2], 0);
  EXPECT_EQ(Sel().SelOwner[2], line);
  EXPECT_TRUE(messages.empty());
  p.files.GraphFileVersion = version;
  Press("ClsAllSel");
}

TEST_F(SelectionTest, SinglePicksStopAbove511Entries) {
  Point("5,5");
  auto& w = p.workspace.Selection;
  w.SelCount = 512;
  for (int i = 1; i <= 512; ++i) w.SelNode[i] = 1, w.SelOwner[i] = 0;
  messages.clear();
  Pick("EachPt", 5, 5);
  EXPECT_EQ(w.SelCount, 512);
  EXPECT_TRUE(messages.empty());
  w.SelCount = 0;
}

TEST_F(SelectionTest, ElementFrameTakesRunsInside) {
  Polyline({"0,0", "10,0", "20,0", "30,0", "40,0"});
  const int16_t b = VertexAt(10, 0), d = VertexAt(30, 0);
  // Corners given right to left and top to bottom select the same.
  Frame("FrameEle", "35,5", "5,-5");
  ASSERT_EQ(Sel().SelCount, 2);
  EXPECT_EQ(Sel().SelNode[1], b);
  EXPECT_EQ(Sel().SelNode[2], d);
  // A frame that also catches an item selected before adds nothing.
  messages.clear();
  run.Type("-5,5");
  run.Type("25,-5");
  EXPECT_EQ(Sel().SelCount, 2);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgAlreadySelected});
}

TEST_F(SelectionTest, AFrameThatWouldFillTheListIsRefusedWhole) {
  Point("5,5");
  Point("6,6");
  auto& w = p.workspace.Selection;
  w.SelCount = kWorkspaceSelectionSize - 1;  // entries naming nothing of the frame
  for (int i = 1; i <= w.SelCount; ++i) w.SelNode[i] = 0, w.SelOwner[i] = 0;
  messages.clear();
  Frame("FramePt", "0,0", "10,10");
  EXPECT_EQ(w.SelCount, kWorkspaceSelectionSize - 1);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgSelectionFull});
  w.SelCount = 0;
}

TEST_F(SelectionTest, ADroppedSelectionLeavesOnlyNo0) {
  Point("5,5");
  const size_t before = NewLines().size();
  Pick("EachPt", 5, 5);
  EXPECT_EQ(NewLines().size(), before) << "the pick goes to the side journal";
  Point("7,7");  // a command of another family drops the selection
  const std::vector<std::string> lines = NewLines();
  ASSERT_GT(lines.size(), before);
  EXPECT_EQ(lines[before], "0,\"No=0\",0,0,0");
  EXPECT_EQ(Sel().SelCount, 0);
  // "Wks_ClsAllSel" writes no record of its own.
  Pick("EachPt", 5, 5);
  const size_t n = NewLines().size();
  Press("ClsAllSel");
  const std::vector<std::string> after = NewLines();
  ASSERT_EQ(after.size(), n + 1);
  EXPECT_EQ(after.back(), "0,\"No=0\",0,0,0");
}

TEST_F(SelectionTest, DelAllSelCopiesThePicksUnderItsOwnNumber) {
  Polyline({"0,0", "10,0", "20,0", "30,0"});
  const size_t before = NewLines().size();
  Pick("EachSeg", 15, 0);
  Press("DelAllSel");
  const std::vector<std::string> lines = NewLines();
  ASSERT_GE(lines.size(), before + 3);
  const size_t k = lines.size() - 3;  // the pick's two lines, then the delete's record
  const std::string number = std::to_string(p.layers.LayerCommandCount[8]);
  EXPECT_EQ(lines[k], "0,\"Wks_EachSeg\",1,1," + number);
  EXPECT_EQ(lines[k + 2], "0,\"Wks_DelAllSel\",0,0," + number);
  // The middle segment went; the rest of the line starts pen-up at 20.
  EXPECT_EQ(VertexAt(10, 0) != 0, true);
  const int16_t c = VertexAt(20, 0);
  ASSERT_NE(c, 0);
  EXPECT_EQ(p.store.ElemValue[c], 0);

  protamsu::testing::ReplayHarness replay{p};
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(Elements(o.replayed), Elements(o.live));
  EXPECT_EQ(Elements(o.again), Elements(o.live));
  EXPECT_EQ(o.ring, "");
}

// A whole-pattern pick on an arc takes the arc's pattern, though a pattern
// listed before it has vertices nearer than the pick reach: the arc's own
// extent, kept when it is let go, brings it into the search.
TEST_F(SelectionTest, AWholePatternPickOnAnArcTakesTheArcsPattern) {
  Polyline({"0,0", "10,0", "20,0"});
  Press("ClsAllSel");  // leaving the drawing commands lets the pattern go
  drafting::PressPaletteButton(p, "ArcFrm", "Pos3");
  for (std::string_view at : {"55,0", "50,5", "45,0"}) run.Type(at);
  command::ClearCommand(p);
  const int16_t line = p.layers.LayerObjectFirst[8], arc = p.layers.LayerObjectLast[8];
  ASSERT_NE(arc, line) << "the arc is a pattern of its own";
  Pick("SelPat", 50, 5);
  ASSERT_EQ(Sel().SelCount, 1);
  EXPECT_EQ(Sel().SelOwner[1], arc);
  EXPECT_EQ(Sel().SelNode[1], 0) << "a whole-object entry";
  Press("DelAllSel");
  EXPECT_EQ(p.layers.LayerObjectLast[8], line) << "the arc went, the line stays";

  protamsu::testing::ReplayHarness replay{p};
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(Elements(o.replayed), Elements(o.live));
  EXPECT_EQ(Elements(o.again), Elements(o.live));
  EXPECT_EQ(o.ring, "");
}

// A journal (edited or damaged) whose point pick names a vertex of a line,
// or gives a typed text where the pick was: the replayed pick selects
// nothing, neither the vertex nor what the command before it picked, and
// the delete after it leaves the drawing whole.
TEST_F(SelectionTest, AReplayedPointPickTakesOnlyAPointItNames) {
  Point("5,5");
  Polyline({"10,0", "10,10", "20,10"});
  protamsu::testing::ReplayHarness replay{p};
  const std::vector<std::string> drawn = replay.Journal();
  const std::filesystem::path journal = platform::HostPath(store::LayerMacroFile(8));
  const auto replayed = [&](const std::vector<std::string>& more) {
    std::string text;
    for (const std::string& l : drawn) text += l + "\r\n";
    for (const std::string& l : more) text += l + "\r\n";
    WriteHost(journal, text);
    replay.Regenerate();
    EXPECT_EQ(store::CheckRing(p), "");
    return Elements(store::DumpStore(p));
  };
  const std::string whole = replayed({});
  const std::string pick = "0,\"Wks_EachPt\",1,1,4", del = "0,\"Wks_DelAllSel\",0,0,4";
  ASSERT_NE(replayed({pick, "6,0,1", del}), whole) << "the point itself is picked and deleted";
  const struct {
    const char* name;
    std::vector<std::string> lines;
  } kCases[] = {
      {"a vertex of the line", {pick, "6,1,1", del}},
      {"a typed text after a pick", {pick, "6,0,1", "0,\"Wks_ClsSelGeo\",0,0,4", pick, "2,0,\"1\"", del}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(replayed(c.lines), whole);
  }
}

// Each selection record of a journal adds the entry it names; one naming
// what the drawing lacks adds nothing and asks whether the replay goes on.
// The object named is the store's first element, the other one a mark's
// target piece.
TEST_F(SelectionTest, EachSelectionRecordReplaysTheEntryItNames) {
  Polyline({"10,0", "10,10", "20,10"});
  Point("5,5");
  Polyline({"30,0", "40,0"});
  protamsu::testing::ReplayHarness replay{p};
  const std::vector<std::string> drawn = replay.Journal();
  const store::ElementStore& s = p.store;
  const int16_t h = p.layers.LayerObjectFirst[8], point = p.layers.LayerPointFirst[8];
  const int16_t other = p.layers.LayerObjectLast[8];
  const int16_t v = VertexAt(10, 10);
  ASSERT_NE(v, 0);
  ASSERT_NE(other, h);
  const std::string object = std::to_string(s.ElemNumber[h]), vertex = std::to_string(s.ElemNumber[v]);
  const std::string target = std::to_string(s.ElemNumber[other]);
  const std::map<int16_t, int16_t> numbers = {
      {h, s.ElemNumber[h]}, {v, s.ElemNumber[v]}, {point, s.ElemNumber[point]}, {other, s.ElemNumber[other]}};
  const std::map<int16_t, int16_t> types = {{h, s.ElemType[h]}, {v, s.ElemType[v]}, {point, s.ElemType[point]}};
  const struct {
    std::string record;
    int16_t node, owner, tag;  // the entry; owner -1: none, message 83 instead
    bool tagIsObject = false;  // a mark's tag: its target piece
  } kRows[] = {
      {"-82," + object + ",0", 0, h, 2},
      {"-83," + object + "," + vertex, v, h, 0},
      {"-84,0," + std::to_string(s.ElemNumber[point]), point, 0, 0},
      {"-85," + object + "," + vertex + ",0", v, h, 0},
      {"-85," + object + "," + vertex + "," + target, v, h, other, true},
      {"-82,9999,0", 0, -1, 0},
      {"-83," + object + ",9999", 0, -1, 0},
      {"-84,0,9999", 0, -1, 0},
      {"-85,9999," + vertex + ",0", 0, -1, 0},
      {"-85," + object + ",9999," + target, 0, -1, 0},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.record);
    std::string text;
    for (const std::string& l : drawn) text += l + "\r\n";
    WriteHost(platform::HostPath(store::LayerMacroFile(8)), text + r.record + "\r\n");
    messages.clear();
    // As a drawing opened anew: the store emptied, the journal replayed.
    store::ResetElementStore(p, 1);
    replay.Regenerate();
    if (r.owner < 0) {
      EXPECT_EQ(messages, std::vector<int16_t>{kMsgReplayItemMissing});
      EXPECT_EQ(Sel().SelCount, 0);
      continue;
    }
    EXPECT_TRUE(messages.empty());
    ASSERT_EQ(Sel().SelCount, 1);
    // The replay builds the drawing anew: the entry names its items by number.
    const int16_t node = Sel().SelNode[1], owner = Sel().SelOwner[1];
    EXPECT_EQ(node == 0 ? 0 : s.ElemNumber[node], r.node == 0 ? 0 : numbers.at(r.node));
    EXPECT_EQ(owner == 0 ? 0 : s.ElemNumber[owner], r.owner == 0 ? 0 : numbers.at(r.owner));
    if (node != 0) {
      EXPECT_EQ(s.ElemType[node], types.at(r.node));
    }
    if (r.tagIsObject) {
      const int16_t tag = Sel().SelTag[1];
      EXPECT_EQ(tag == 0 ? 0 : s.ElemNumber[tag], numbers.at(r.tag));
    } else {
      EXPECT_EQ(Sel().SelTag[1], r.tag);
    }
  }
}

TEST_F(SelectionTest, FramesReplayFromTheirRecords) {
  Point("5,5");
  Point("6,6");
  Point("50,50");
  Frame("FramePt", "10,10", "0,0");
  ASSERT_EQ(Sel().SelCount, 2);
  Press("DelAllSel");
  const std::vector<std::string> lines = NewLines();
  int records = 0;
  for (const std::string& l : lines) records += l.rfind("-84,0,", 0) == 0;
  EXPECT_EQ(records, 2);
  // The command's own lines keep the frame's corners ordered, the lower
  // left first, whichever way the frame was drawn.
  const auto frame = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("0,\"Wks_FramePt\""); });
  ASSERT_GE(std::distance(frame, lines.end()), 3) << "the frame and its two corners";
  EXPECT_TRUE(frame[1].starts_with("101,0,0,")) << frame[1];
  EXPECT_TRUE(frame[2].starts_with("101,10,10,")) << frame[2];
  protamsu::testing::ReplayHarness replay{p};
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(Elements(o.replayed), Elements(o.live));
  EXPECT_EQ(o.ring, "");
}

TEST_F(SelectionTest, AnUnknownVerbIsRefusedAndNotJournaled) {
  const size_t before = NewLines().size();
  messages.clear();
  Press("NoSuchVerb");
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgUnknownVerb});
  EXPECT_EQ(NewLines().size(), before);
}

TEST_F(SelectionTest, ContiCrvOnARunWithoutALastVertexAddsNothing) {
  Point("5,5");
  drafting::PressSegmentButton(p, "MvSgm");
  run.Type("0,0");
  command::ClearCommand(p);
  const int16_t lone = VertexAt(0, 0);
  ASSERT_NE(lone, 0);
  p.command.record.CommandName = "Wks_ContiCrv";
  command::ClearCommand(p);
  run.Define("Wks_ContiCrv", {{E, "04 Sgm"}}, 1);
  p.command.input.StepPickElement[0] = lone;
  p.command.input.StepPickObject[0] = p.store.CurrentObject;
  p.command.record.CommandVerb = "ContiCrv";
  RunWorkspaceCommand(p);
  EXPECT_EQ(Sel().SelCount, 0);
  EXPECT_EQ(p.command.record.CommandDone, 0);
}

// A part of a run needs two different picks on one run: two vertices of
// one pattern on different runs, the same vertex twice or a pick missing
// take nothing, and the command is not done.
TEST_F(SelectionTest, PartCrvTakesNothingWithoutTwoPicksOnOneRun) {
  Polyline({"0,0", "10,0", "10,10"});
  Polyline({"50,50", "60,50", "60,60"});
  const int16_t a = VertexAt(10, 0), b = VertexAt(60, 50);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  const int16_t owner = p.layers.LayerObjectFirst[8];
  ASSERT_EQ(p.layers.LayerObjectLast[8], owner) << "both runs in one pattern";
  const struct { int16_t first, second; } kCases[] = {{a, b}, {a, a}, {0, a}, {a, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::to_string(c.first) + " " + std::to_string(c.second));
    command::ClearCommand(p);
    run.Define("Wks_PartCrv", {{E, "04 Sgm"}, {E, "04 Sgm"}}, 1);
    auto& in = p.command.input;
    in.StepPickElement[0] = c.first, in.StepPickElement[1] = c.second;
    in.StepPickObject[0] = in.StepPickObject[1] = owner;
    p.command.record.CommandVerb = "PartCrv";
    RunWorkspaceCommand(p);
    EXPECT_EQ(Sel().SelCount, 0);
    EXPECT_EQ(p.command.record.CommandDone, 0);
  }
}

TEST_F(SelectionTest, CircleFramesTakeOnlyWholeCircles) {
  Circle("5", "0,0");    // touches the frame from inside
  Circle("5", "18,0");   // crosses its right edge
  Frame("FrameCr", "-5,-5", "20,5");
  ASSERT_EQ(Sel().SelCount, 1);
  EXPECT_EQ(p.store.ElemX[Sel().SelNode[1]], 0);
}

TEST_F(SelectionTest, ClassClearsDropTheSelectionOnlyWhenItEmpties) {
  Point("5,5");
  Polyline({"0,0", "10,0", "20,0"});
  Pick("EachPt", 5, 5);
  Pick("EachSeg", 15, 0);
  ASSERT_EQ(Sel().SelCount, 3);
  const size_t before = NewLines().size();
  Press("ClsSelEle");  // the point stays: the clear is recorded in the side journal
  EXPECT_EQ(Sel().SelCount, 1);
  std::vector<std::string> lines = NewLines();
  EXPECT_EQ(lines.size(), before);
  Press("ClsSelGeo");
  EXPECT_EQ(Sel().SelCount, 0);
  lines = NewLines();
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.back(), "0,\"No=0\",0,0,0");
}

TEST_F(SelectionTest, ANotchLineReplacesTheSelectedRun) {
  Polyline({"0,0", "10,0", "20,0", "30,0", "40,0"});
  Pick("EachSeg", 15, 0);  // the segment from (10, 0) to (20, 0)
  Press("PracChnNotch");
  EXPECT_EQ(Sel().SelCount, 0);
  const std::vector<std::pair<int16_t, float>> want = {
      {31, 0}, {31, 1}, {64, 0}, {64, 6}, {31, 0}, {31, 1}, {31, 1},
  };
  EXPECT_EQ(Outline(), want);
}

TEST_F(SelectionTest, OtherNotchTurnsEverythingButTheRun) {
  Polyline({"0,0", "10,0", "20,0", "30,0", "40,0"});
  Pick("EachSeg", 15, 0);
  Press("OtherChnNotch");
  const std::vector<std::pair<int16_t, float>> want = {
      {64, 0}, {64, 6}, {31, 0}, {31, 1}, {64, 0}, {64, 6}, {64, 6},
  };
  EXPECT_EQ(Outline(), want);
  const store::ElementStore& s = p.store;
  for (int16_t e = s.ElemNext[store::ServiceElement(s, p.layers.LayerObjectFirst[8], 4)];;
       e = s.ElemNext[e]) {
    const int32_t colour = s.ElemAttr[e] / 10;
    EXPECT_EQ(colour, s.ElemType[e] == 31 ? p.shell.layout.PatternColour : p.shell.layout.TextColour);
    if (e == store::ObjectEnd(s, p.layers.LayerObjectFirst[8])) break;
  }
}

}  // namespace
}  // namespace tamsu::workspace

namespace tamsu::workspace {
namespace {

TEST_F(SelectionTest, TheFrameOfPatFrameMergeSelectsWithoutEndingTheCommand) {
  Polyline({"0,0", "10,0", "20,0"});
  run.Define("Pat_FrameMerge", {{P}, {P, "", "Not Same Prev. 1Pt", 71}, {command::kStepString, "", "", -8}});
  run.Type("-5,-5");
  run.Type("25,5");  // step 3 begins: the frame is made
  EXPECT_EQ(Sel().SelCount, 2);
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(p.command.record.CurrentStep, 3);
  command::ClearCommand(p);
}

}  // namespace
}  // namespace tamsu::workspace
