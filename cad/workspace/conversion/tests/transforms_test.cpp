// The transforms of the selection, started from the conversion palette's
// rows on journaled layer 8: points and patterns are drawn by their
// commands, so that every case can also be regenerated from its journal;
// pieces with texts and marks are laid into the store for the store-dump
// cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <fstream>
#include <iterator>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/segment_palette.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/workspace/conversion/tests/conversion_fixture.h"
#include "cad/program.h"
#include "platform/paths.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/workspace/conversion/conversion.h"
#include "cad/workspace/workspace.h"

namespace tamsu::workspace {
namespace {

using namespace testing;

TEST_F(TransformTest, CopyJournalsTheOptionsThenTheSelectionThenItself) {
  Point("5,5");
  Polyline({"0,0", "10,0", "10,10"});
  Pick("EachPt", "SelGeoFrm", 5, 5);
  Pick("ContiCrv", "SelEleFrm", 5, 0);
  ASSERT_EQ(Sel().SelCount, 3);
  Do("Repeat", {"3"});
  EXPECT_EQ(p.workspace.RepeatCount, 3);
  const size_t before = NewLines().size();
  Do("Copy", {"0,0", "10,0"});
  EXPECT_EQ(Points(), (std::vector<std::pair<float, float>>{{5, 5}, {15, 5}, {25, 5}, {35, 5}}));
  const std::vector<std::string> lines = NewLines();
  ASSERT_GE(lines.size(), before + 6);
  const std::string n = std::to_string(p.layers.LayerCommandCount[8]);
  EXPECT_EQ(lines[before], "-80,1,0,3,0");
  EXPECT_EQ(lines[before + 1], "0,\"Wks_EachPt\",1,1," + n);
  EXPECT_EQ(lines[before + 3], "0,\"Wks_ContiCrv\",1,1," + n);
  EXPECT_EQ(lines[before + 5], "0,\"Wks_Copy\",2,0," + n);
  for (const std::string& l : lines) EXPECT_EQ(l.find("Wks_Repeat"), std::string::npos) << "Repeat is not journaled";
  // The run's copies: three new patterns' worth of vertices in one new pattern.
  int runs = 0;
  for (int16_t h = p.layers.LayerObjectFirst[8]; h != 0; h = store::NextObjectHeader(p.store, h)) {
    ++runs;
    if (h == p.layers.LayerObjectLast[8]) break;
  }
  EXPECT_EQ(runs, 2) << "the source pattern and the one new pattern of the copies";
  // Its box holds every copy, the last one's far end too.
  const int16_t copies = p.layers.LayerObjectLast[8], s1 = store::ServiceElement(p.store, copies, 1);
  EXPECT_EQ(p.store.ElemX[copies], 10);  // x from
  EXPECT_EQ(p.store.ElemY[copies], 40);  // x to
  EXPECT_EQ(p.store.ElemX[s1], 0);       // y from
  EXPECT_EQ(p.store.ElemY[s1], 10);      // y to
  ExpectReplaysAlike();
}

// An older program journaled a second group of four settings, -81, beside
// the transform's -80: nothing here reads it, so a journal holding it
// rebuilds the copies the live command made, its values whatever they are.
TEST_F(TransformTest, AnOlderSecondOptionsRecordChangesNoReplay) {
  Point("5,5");
  Pick("EachPt", "SelGeoFrm", 5, 5);
  Do("Repeat", {"2"});
  Do("Copy", {"0,0", "10,0"});
  ASSERT_EQ(Points(), (std::vector<std::pair<float, float>>{{5, 5}, {15, 5}, {25, 5}}));
  std::vector<std::string> lines = run.Journal();
  const auto options = std::find(lines.begin(), lines.end(), std::string("-80,1,0,2,0"));
  ASSERT_NE(options, lines.end());
  lines.insert(options + 1, "-81,0,1,5,1");
  {
    vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Output);
    for (const std::string& l : lines) w.Print(l);
    w.Close();
  }
  ExpectReplaysAlike();
  EXPECT_TRUE(messages.empty());
}

TEST_F(TransformTest, RotateIncreaseAndRepeatCounts) {
  Point("10,0");
  Pick("EachPt", "SelGeoFrm", 10, 0);
  Do("Repeat", {"4"});
  Do("Rotates", {"90", "0,0"});
  EXPECT_EQ(Points(), (std::vector<std::pair<float, float>>{{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {10, 0}}));
  Pick("ClsAllSel", "ConversionFrm", 0, 0);
  Pick("EachPt", "SelGeoFrm", 10, 0);
  Do("Repeat", {"2.7"});
  EXPECT_EQ(p.workspace.RepeatCount, 2);
  Do("Increase", {"2", "0,0"});
  const auto pts = Points();
  ASSERT_GE(pts.size(), 2u);
  EXPECT_EQ(pts[pts.size() - 2], (std::pair<float, float>{20, 0}));
  EXPECT_EQ(pts.back(), (std::pair<float, float>{40, 0}));
  Do("Repeat", {"0.5"});
  EXPECT_EQ(p.workspace.RepeatCount, 1);
  ExpectReplaysAlike();
}

TEST_F(TransformTest, TheThreeOptionCombinationsLeaveTheSelectionAsTheySay) {
  const struct {
    int16_t keep, duplicate;
    size_t points;
    int16_t selected;  // entries after the copy
    float firstSelectedX;
  } kRows[] = {{0, 1, 1, 1, 15}, {0, 0, 1, 0, 0}, {1, 1, 2, 2, 5}};
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.keep * 10 + r.duplicate);
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    Point("5,5");
    p.workspace.KeepSelection = r.keep, p.workspace.DuplicateWorkspace = r.duplicate, p.workspace.RepeatCount = 1;
    Pick("EachPt", "SelGeoFrm", 5, 5);
    Do("Copy", {"0,0", "10,0"});
    EXPECT_EQ(Points().size(), r.points);
    ASSERT_EQ(Sel().SelCount, r.selected);
    if (r.selected > 0) {
      EXPECT_EQ(p.store.ElemX[Sel().SelNode[1]], r.firstSelectedX);
    }
    if (r.selected == 2) {
      EXPECT_EQ(p.store.ElemX[Sel().SelNode[2]], 15);
    }
    Pick("ClsAllSel", "ConversionFrm", 0, 0);
  }
}

TEST_F(TransformTest, MirrorThroughTwoPointsAndAZeroAxisRefused) {
  Point("3,1");
  Polyline({"20,0", "30,0"});
  Pick("EachPt", "SelGeoFrm", 3, 1);
  Pick("EachSeg", "SelEleFrm", 25, 0);
  Do("Mirror", {"2", "0,0", "0,10"});
  EXPECT_EQ(Points(), (std::vector<std::pair<float, float>>{{3, 1}, {-3, 1}}));
  EXPECT_NE(store::DumpStore(p).find("-30"), std::string::npos) << "the segment reflected to -20 .. -30";
  ExpectReplaysAlike();

  // A mirror line of no length: refused, nothing made or journaled.
  ASSERT_GT(Sel().SelCount, 0);  // the sources stay selected
  const size_t lines = NewLines().size();
  messages.clear();
  auto& r = p.command.record;
  auto& in = p.command.input;
  command::ClearCommand(p);
  r.CommandName = "Wks_Mirror";
  r.StepCount = 0;
  command::BeginCommand(p);
  in.StepValue[0] = 1;
  in.StepPickElement[1] = p.layers.LayerPointFirst[8];  // a point: a line of no direction
  p.store.ElemX[in.StepPickElement[1]] = 0, p.store.ElemY[in.StepPickElement[1]] = 0;
  const std::string pointMoved = store::DumpStore(p);
  command::ExecuteCommand(p);
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgMirrorAxisEmpty});
  EXPECT_EQ(store::DumpStore(p), pointMoved);
  EXPECT_EQ(NewLines().size(), lines) << "nothing journaled";
}

TEST_F(TransformTest, IncreaseRefusesAFactorOfZeroAtItsStep) {
  Point("5,5");
  Pick("EachPt", "SelGeoFrm", 5, 5);
  const std::string dump = store::DumpStore(p);
  Press("Increase");
  run.Type("0");
  EXPECT_EQ(p.command.record.CurrentStep, 1) << "the step asks again";
  command::ClearCommand(p);
  EXPECT_EQ(store::DumpStore(p), dump);
}

TEST_F(TransformTest, AnEmptySelectionJournalsNothing) {
  Point("5,5");
  const size_t lines = NewLines().size();
  Do("Copy", {"0,0", "10,0"});
  EXPECT_EQ(NewLines().size(), lines);
  EXPECT_EQ(Points().size(), 1u);
}

TEST_F(ObjectTest, ACopiedPieceKeepsItsNumbersAndGetsTextsOfItsOwn) {
  const int16_t src = LayPiece(0);
  const float texts = p.geomutil.Texts.TextStoreCount;
  ASSERT_EQ(AddWholeObjectItem(p, src), AddResult::Added);
  Do("Copy", {"0,0", "10,0"});
  const int16_t h = Last();
  ASSERT_NE(h, src);
  EXPECT_NE(p.store.ElemNumber[h], p.store.ElemNumber[src]) << "a new object number";
  std::vector<std::tuple<int16_t, int16_t, float>> from = Vertices(src), to = Vertices(h);
  // The text without a size is left out; every other vertex keeps its number.
  ASSERT_EQ(to.size(), from.size() - 1);
  for (size_t i = 0, j = 0; i < from.size(); ++i) {
    if (std::get<1>(from[i]) == 25005) continue;
    EXPECT_EQ(std::get<1>(to[j]), std::get<1>(from[i]));
    if (std::get<0>(from[i]) != store::ElemPieceTextVertex) {
      EXPECT_EQ(std::get<2>(to[j]), std::get<2>(from[i]));
    }
    ++j;
  }
  // New records: the name label and the two texts copied, none for the one left out.
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, texts + 3);
  const float name = p.store.ElemX[store::ServiceElement(p.store, h, 4)];
  EXPECT_GT(name, texts);
  EXPECT_EQ(Record(name), "Front'`5'`0'`12'`2");
  const int16_t note = PieceText(h, 10, 0);
  ASSERT_NE(note, 0);
  EXPECT_EQ(Record(p.store.ElemValue[note]), "Note'`10'`0'`10'`0") << "the source's colour field is not written again";
  const int16_t sum = PieceText(h, 12, 2);
  ASSERT_NE(sum, 0);
  EXPECT_EQ(Record(p.store.ElemValue[sum]), "A*2=2'`4'`0'`12'`2") << "the expression's value written in";
  EXPECT_EQ(Record(p.store.ElemValue[PieceText(src, 2, 2)]), "A*2='`4'`0'`2'`2") << "the source keeps its text";
  // Under Copy the extent moves with the piece, across and up.
  EXPECT_EQ(p.store.ElemX[h], 10);
  EXPECT_EQ(p.store.ElemY[h], 50);
  const int16_t s1 = store::ServiceElement(p.store, h, 1);
  EXPECT_EQ(p.store.ElemX[s1], 0);
  EXPECT_EQ(p.store.ElemY[s1], 30);
}

TEST_F(ObjectTest, AnglesKeepTheirSignAndAMirroredTextIsRaisedFirst) {
  const int16_t src = LayPiece(-30);
  AddWholeObjectItem(p, src);
  Do("Rotates", {"45", "0,0"});
  EXPECT_FLOAT_EQ(p.store.ElemValue[store::ServiceElement(p.store, Last(), 2)], -345);
  // The mirror in the y axis (mode 0: 90 degrees through the origin).
  Do("Mirror", {"0", "90", "0,0"});
  const int16_t h = Last();
  EXPECT_LT(p.store.ElemValue[store::ServiceElement(p.store, h, 2)], 0) << "a negative angle stays negative";
  const int16_t note = PieceText(h, 0, 0);
  ASSERT_NE(note, 0);
  // Raised by its size to (0, 10), reflected onto itself, turned to 180.
  std::string text = Record(p.store.ElemValue[note]);
  float size = 0, angle = 0, x = 1, y = 0;
  int32_t colour = 0;
  store::DrawElementText(p, store::kTextSplit, text, size, angle, x, y, colour);
  EXPECT_EQ(text, "Note");
  EXPECT_EQ(size, 10);
  EXPECT_FLOAT_EQ(angle, 180);
  EXPECT_NEAR(x, 0, 1e-4);
  EXPECT_NEAR(y, 10, 1e-4);
  EXPECT_NE(colour, 255) << "the source's colour field is not written again";
  std::vector<float> codes;
  for (const auto& [type, number, value] : Vertices(h))
    if (type == store::ElemSymbolVertex) codes.push_back(value);
  EXPECT_EQ(codes, (std::vector<float>{0, 3, 2}));
}

TEST_F(ObjectTest, AMirroredTextObjectSwapsItsCodeAndTurnsItsAngle) {
  const struct {
    float code, mirrored;
  } kCodes[] = {{0, 1}, {2, 3}, {1, 0}, {3, 2}};
  for (const auto& c : kCodes) {
    SCOPED_TRACE(c.code);
    p.command.record.FamilyColour = p.shell.layout.TextColour;
    store::BeginObject(p, store::KindText);
    const int16_t src = p.store.CurrentObject;
    store::ElementStore& s = p.store;
    s.ElemValue[store::ServiceElement(s, src, 2)] = c.code;
    s.ElemValue[store::ServiceElement(s, src, 3)] = 30;
    Vertex(store::ElemTextAnchor, 5, 5, 1, 0);
    Vertex(store::ElemTextLine, 7, 7, 2, 0);
    geomutil::UpdateObjectBounds(p, src);
    s.CurrentObject = 0;
    AddWholeObjectItem(p, src);
    Do("Mirror", {"0", "45", "0,0"});
    const int16_t h = Last();
    EXPECT_EQ(s.ElemValue[store::ServiceElement(s, h, 2)], c.mirrored);
    EXPECT_FLOAT_EQ(s.ElemValue[store::ServiceElement(s, h, 3)], -60) << "(2 x 45 - 180) + 30";
    const int16_t anchor = s.ElemNext[store::ServiceElement(s, h, 4)];
    EXPECT_EQ(s.ElemX[anchor], 5) << "text vertices stay as they are";
    Do("ClsAllSel", {});
  }
}

TEST_F(ObjectTest, ShrinkScalesPiecesOnlyAndLetsTheRestGo) {
  Point("100,100");
  Pick("EachPt", "SelGeoFrm", 100, 100);
  const int16_t src = LayPiece(0);
  AddWholeObjectItem(p, src);
  p.workspace.KeepSelection = 0, p.workspace.DuplicateWorkspace = 1;
  Do("Shrink", {"2", "2"});
  EXPECT_EQ(Points().size(), 1u) << "the point is neither copied nor deleted";
  ASSERT_EQ(Sel().SelCount, 1);
  const int16_t h = Sel().SelOwner[1];
  EXPECT_NE(h, src);
  EXPECT_EQ(p.store.ElemX[h], -20) << "scaled about the centre (20, 15)";
  EXPECT_EQ(p.store.ElemY[h], 60);
  EXPECT_EQ(p.layers.LayerObjectFirst[8], h) << "the source piece was deleted";
}

TEST_F(ObjectTest, ArcsTakeMappedAnglesAndLinesKeepTheirDirection) {
  // An arc of centre (10, 0), radius 5, from 0 to 90 degrees.
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  store::BeginObject(p, store::KindPattern);
  const int16_t pattern = p.store.CurrentObject;
  const int16_t arc = Vertex(store::ElemArcVertex, 10, 0, 5, 1);
  Vertex(store::ElemArcVertex, 0, 90, -1, 2);
  geomutil::UpdateObjectBounds(p, pattern);
  p.store.CurrentObject = 0;
  ASSERT_EQ(AddElementItem(p, pattern, arc, 0), AddResult::Added);
  // The line x = 3 (a 1, b 0, c 3).
  p.command.record.FamilyColour = p.shell.layout.GeometryColour;
  const int16_t line = store::AddPoint(p, store::ElemInfiniteLine, 1, 0, 3, 0);
  ASSERT_EQ(AddGeometryItem(p, line), AddResult::Added);
  // And the level line y = 3 (a 0, b 1, c 3).
  const int16_t level = store::AddPoint(p, store::ElemInfiniteLine, 0, 1, 3, 0);
  ASSERT_EQ(AddGeometryItem(p, level), AddResult::Added);
  p.workspace.ElementMergeOption = 1;
  const struct {
    const char* control;
    std::vector<std::string_view> typed;
    float cx, cy, radius, start, end;  // the arc's copy
    float a, b, c;                     // the upright line's copy
    float la, lb, lc;                  // the level line's copy
  } kRows[] = {
      {"Mirror", {"0", "90", "0,0"}, -10, 0, 5, 180, 90, 1, 0, -3, 0, 1, 3},
      {"Rotates", {"90", "0,0"}, 0, 10, 5, 90, 180, 0, 1, 3, -1, 0, 3},
      {"Increase", {"2", "0,0"}, 20, 0, 10, 0, 90, 1, 0, 6, 0, 1, 6},
      {"Copy", {"0,0", "4,0"}, 14, 0, 5, 0, 90, 1, 0, 7, 0, 1, 3},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.control);
    Press(r.control);
    for (std::string_view t : r.typed) run.Type(t);
    command::ClearCommand(p);
    const store::ElementStore& s = p.store;
    const int16_t copy = s.ElemPrev[store::ObjectEnd(s, pattern)], angles = store::ObjectEnd(s, pattern);
    EXPECT_NEAR(s.ElemX[copy], r.cx, 1e-4);
    EXPECT_NEAR(s.ElemY[copy], r.cy, 1e-4);
    EXPECT_NEAR(s.ElemValue[copy], r.radius, 1e-4);
    EXPECT_NEAR(s.ElemX[angles], r.start, 1e-4);
    EXPECT_NEAR(s.ElemY[angles], r.end, 1e-4);
    EXPECT_EQ(s.ElemValue[angles], -1);
    const int16_t ll = p.layers.LayerPointLast[8], l = s.ElemPrev[ll];
    EXPECT_NEAR(s.ElemX[l], r.a, 1e-4);
    EXPECT_NEAR(s.ElemY[l], r.b, 1e-4);
    EXPECT_NEAR(s.ElemValue[l], r.c, 1e-4);
    EXPECT_NEAR(s.ElemX[ll], r.la, 1e-4);
    EXPECT_NEAR(s.ElemY[ll], r.lb, 1e-4);
    EXPECT_NEAR(s.ElemValue[ll], r.lc, 1e-4);
  }
}

// A piece text's place, size and angle follow the transform; a mirrored
// text is first raised by its size along its own up, so that it reads from
// the mirrored side.
TEST_F(ObjectTest, APieceTextTakesTheTransformOfItsPiece) {
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  store::BeginObject(p, store::KindPiece);
  const int16_t src = p.store.CurrentObject;
  int16_t n = 0;
  for (auto [x, y] : {std::pair{0.f, 0.f}, {40.f, 0.f}, {40.f, 30.f}, {0.f, 0.f}}) {
    const float pen = n == 0 ? 0.f : 2.f;
    Vertex(store::ElemOutlineVertex, x, y, pen, ++n);
  }
  Vertex(store::ElemPieceTextVertex, 5, 0, Text("Up'`10'`90'`5'`0"), 25001);
  geomutil::UpdateObjectBounds(p, src);
  p.store.CurrentObject = 0;
  AddWholeObjectItem(p, src);
  const struct {
    const char* control;
    std::vector<std::string_view> typed;
    float vx, vy;              // the text's vertex
    float size, angle, x, y;  // its record
  } kRows[] = {
      {"Rotates", {"45", "0,0"}, 3.5355f, 3.5355f, 10, 135, 3.5355f, 3.5355f},
      {"Mirror", {"0", "90", "0,0"}, -5, 0, 10, 90, 5, 0},
      {"Increase", {"2", "0,0"}, 10, 0, 20, 90, 10, 0},
      {"Copy", {"0,0", "4,1"}, 9, 1, 10, 90, 9, 1},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.control);
    Press(r.control);
    for (std::string_view t : r.typed) run.Type(t);
    command::ClearCommand(p);
    const int16_t h = Last();
    ASSERT_NE(h, src);
    const int16_t v = PieceText(h, r.vx, r.vy);
    ASSERT_NE(v, 0);
    std::string text = Record(p.store.ElemValue[v]);
    float size = 0, angle = 0, x = 0, y = 0;
    int32_t colour = 0;
    store::DrawElementText(p, store::kTextSplit, text, size, angle, x, y, colour);
    EXPECT_EQ(text, "Up");
    EXPECT_NEAR(size, r.size, 1e-4);
    EXPECT_NEAR(angle, r.angle, 1e-3);
    EXPECT_NEAR(x, r.x, 1e-4);
    EXPECT_NEAR(y, r.y, 1e-4);
  }
}

// The annotation objects: a dimension's three points, its text size and
// its value, a text's frame, a hatch's line set and a pattern's circle
// follow each transform as their kind says; each part keeps its type and
// colour.
TEST_F(ObjectTest, AnnotationsScaleAndTurnByTheirKind) {
  struct Part {
    int16_t type;
    float x, y, value;
  };
  const struct {
    const char* name;
    int16_t kind;
    std::array<Part, 3> parts;  // service elements 2 to 4
    Part vertex;                // type 0: none
    const char* control;
    std::vector<std::string_view> typed;
    std::array<Part, 3> want;
    Part wantVertex;
  } kRows[] = {
      {"a level dimension increased",
       store::KindDimension,
       {{{42, 1, 2, 2}, {42, 3, 4, 3}, {42, 5, 6, 7}}},
       {},
       "Increase",
       {"2", "0,0"},
       {{{42, 2, 4, 2}, {42, 6, 8, 6}, {42, 10, 12, 7}}},
       {}},
      {"an angle dimension turned",
       store::KindDimension,
       {{{45, 1, 0, 2}, {45, 30, 60, 3}, {45, 0, 5, 7}}},
       {},
       "Rotates",
       {"90", "0,0"},
       {{{45, 0, 1, 2}, {45, 120, 150, 3}, {45, -5, 0, 7}}},
       {}},
      {"a radius dimension increased",
       store::KindDimension,
       {{{46, 1, 0, 2}, {46, 2, 0, 3}, {46, 3, 0, 7}}},
       {},
       "Increase",
       {"2", "0,0"},
       {{{46, 2, 0, 2}, {46, 4, 0, 6}, {46, 6, 0, 14}}},
       {}},
      {"a text increased",
       store::KindText,
       {{{0, 4, 5, 0}, {0, 6, 7, 30}, {0, 1, 1, 0}}},
       {store::ElemTextAnchor, 5, 5, 1},
       "Increase",
       {"2", "0,0"},
       {{{0, 8, 10, 0}, {0, 12, 14, 30}, {0, 2, 2, 0}}},
       {store::ElemTextAnchor, 5, 5, 1}},
      {"a hatch turned",
       store::KindHatch,
       {{{store::ElemHatchLine, 30, 4, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
       {store::ElemOutlineVertex, 10, 0, 0},
       "Rotates",
       {"90", "0,0"},
       {{{store::ElemHatchLine, 120, 4, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
       {store::ElemOutlineVertex, 0, 10, 0}},
      {"a hatch increased",
       store::KindHatch,
       {{{store::ElemHatchLine, 30, 4, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
       {store::ElemOutlineVertex, 10, 0, 0},
       "Increase",
       {"2", "0,0"},
       {{{store::ElemHatchLine, 30, 8, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
       {store::ElemOutlineVertex, 20, 0, 0}},
      {"a pattern's small circle increased",
       store::KindPattern,
       {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
       {store::ElemCircleVertex, 3, 0, 0.5f},
       "Increase",
       {"2", "0,0"},
       {{{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}}},
       {store::ElemCircleVertex, 6, 0, 1}},
  };
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.name);
    Do("ClsAllSel", {});
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    store::BeginObject(p, r.kind);
    const int16_t src = p.store.CurrentObject;
    store::ElementStore& s = p.store;
    for (int k = 0; k < 3; ++k) {
      const int16_t e = store::ServiceElement(s, src, k + 2);
      const Part& q = r.parts[static_cast<size_t>(k)];
      if (q.type != 0) s.ElemType[e] = q.type, s.ElemAttr[e] = 4 * 10 + 1;
      s.ElemX[e] = q.x, s.ElemY[e] = q.y, s.ElemValue[e] = q.value;
    }
    if (r.vertex.type != 0) Vertex(r.vertex.type, r.vertex.x, r.vertex.y, r.vertex.value, 1);
    geomutil::UpdateObjectBounds(p, src);
    s.CurrentObject = 0;
    ASSERT_EQ(AddWholeObjectItem(p, src), AddResult::Added);
    Press(r.control);
    for (std::string_view t : r.typed) run.Type(t);
    command::ClearCommand(p);
    const int16_t h = Last();
    ASSERT_NE(h, src);
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(k + 2);
      const int16_t e = store::ServiceElement(s, h, k + 2);
      const Part& q = r.want[static_cast<size_t>(k)];
      if (q.type != 0) {
        EXPECT_EQ(s.ElemType[e], q.type);
        EXPECT_EQ(s.ElemAttr[e], 4 * 10 + 1);
      }
      if (r.kind == store::KindPattern) continue;  // a pattern's own points are its extent's
      EXPECT_NEAR(s.ElemX[e], q.x, 1e-4);
      EXPECT_NEAR(s.ElemY[e], q.y, 1e-4);
      EXPECT_NEAR(s.ElemValue[e], q.value, 1e-4);
    }
    if (r.wantVertex.type != 0) {
      const int16_t v = s.ElemNext[store::ServiceElement(s, h, 4)];
      EXPECT_EQ(s.ElemType[v], r.wantVertex.type);
      EXPECT_NEAR(s.ElemX[v], r.wantVertex.x, 1e-4);
      EXPECT_NEAR(s.ElemY[v], r.wantVertex.y, 1e-4);
      EXPECT_NEAR(s.ElemValue[v], r.wantVertex.value, 1e-4);
    }
  }
}

// Shrink's factors are refused at 0 by its steps; a journal holding one
// (an older program wrote it) scales that way by 1.
TEST_F(ObjectTest, AShrinkFactorOfZeroFromAJournalScalesByOne) {
  const struct {
    float fx, fy;
    float x0, x1, y0, y1;  // the copy's extent
  } kRows[] = {{2, 0, 0, 40, 0, 30}, {0, 2, 0, 40, 0, 30}};
  for (const auto& r : kRows) {
    SCOPED_TRACE(r.fx);
    Do("ClsAllSel", {});
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    const int16_t src = LayPiece(0);
    AddWholeObjectItem(p, src);
    p.workspace.KeepSelection = 1;
    auto& rec = p.command.record;
    auto& in = p.command.input;
    command::ClearCommand(p);
    rec.CommandName = "Wks_Shrink";
    rec.StepCount = 0;
    command::BeginCommand(p);
    in.StepValue[0] = r.fx, in.StepValue[1] = r.fy;
    command::ExecuteCommand(p);
    command::ClearCommand(p);
    const int16_t h = Last();
    ASSERT_NE(h, src);
    const int16_t s1 = store::ServiceElement(p.store, h, 1);
    const float want[2][2] = {{r.fx == 0 ? 0.f : -20.f, r.fx == 0 ? 40.f : 60.f},
                              {r.fy == 0 ? 0.f : -15.f, r.fy == 0 ? 30.f : 45.f}};
    EXPECT_NEAR(p.store.ElemX[h], want[0][0], 1e-4);
    EXPECT_NEAR(p.store.ElemY[h], want[0][1], 1e-4);
    EXPECT_NEAR(p.store.ElemX[s1], want[1][0], 1e-4);
    EXPECT_NEAR(p.store.ElemY[s1], want[1][1], 1e-4);
  }
}

// A transform's options record and the finished seam's width record go
// only into a journaled layer's file.
TEST_F(TransformTest, OnALayerWithoutAJournalNoOptionsOrWidthsAreWritten) {
  command::SelectLayer(p, 6, 0);
  Point("5,5");
  Pick("EachPt", "SelGeoFrm", 5, 5);
  Do("Copy", {"0,0", "10,0"});
  Do("FinishSeam", {});
  std::ifstream f(platform::HostPath(store::LayerMacroFile(6)), std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("-80,"), std::string::npos) << text;
  EXPECT_EQ(text.find("-32,"), std::string::npos) << text;
}

// A notch copied onto its piece in a drawing opened from the older format
// (its notch counter behind the piece's notches) numbers it past every
// notch the piece holds.
TEST_F(ObjectTest, ACopiedNotchTakesANumberOfItsOwn) {
  const int16_t h = LayPiece(0);
  store::ElementStore& s = p.store;
  s.CurrentObject = h;
  const int16_t first = Vertex(store::ElemNotchVertex, 10, 0, 0, 0);
  Vertex(store::ElemNotchVertex, 10, 1, 1, 0);
  Vertex(store::ElemNotchVertex, 20, 0, 0, 0);
  Vertex(store::ElemNotchVertex, 20, 1, 1, 0);
  s.CurrentObject = 0;
  s.ElemNumber[store::ServiceElement(s, h, 3)] = store::kNotchNumberBase + 1;  // behind the piece's notches
  p.files.GraphFileVersion = 4;
  ASSERT_EQ(AddElementItem(p, h, first, 0), AddResult::Added);
  Do("Copy", {"0,0", "5,0"});
  std::vector<int16_t> numbers;
  for (const auto& [type, number, value] : Vertices(h))
    if (type == store::ElemNotchVertex && number != 0) numbers.push_back(number);
  std::string all;
  for (int16_t n : numbers) all += std::to_string(n) + " ";
  ASSERT_EQ(numbers.size(), 6u) << all;
  std::sort(numbers.begin(), numbers.end());
  EXPECT_EQ(std::adjacent_find(numbers.begin(), numbers.end()), numbers.end()) << all;
}

}  // namespace
}  // namespace tamsu::workspace
