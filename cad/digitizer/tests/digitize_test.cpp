// Digitizing in the started program: tablet records of "Dgt_BeginDigi"
// filling the lists key by key, the piece that key F stores with its
// vertices, grade points and journal block, the verbs of the slots and the
// correction, and the replay of what was journaled, in the base size and
// another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/current_size.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_switch.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "common/vb_record_file.h"
#include "testing/command_driver.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;

constexpr int16_t kTabletStep = 201;

struct DigitizeTest : shelltest::ShellFixture {
  protamsu::testing::CommandDriver run{p};
  protamsu::testing::ReplayHarness replay{p};

  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePdg.Mnu", "cMess.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    p.messages.Recorder = &messageRecorder;  // the messages' numbers kept
    command::SelectLayer(p, 8, 0);
    p.layers.LayerInUse[8] = 1;
  }

  void Begin() { run.Define("Dgt_BeginDigi", {{kTabletStep}}, 1); }
  // One record of the tablet: its point and the key of its button.
  void Key(const std::string& key, float x = 0, float y = 0) {
    auto& in = p.command.input;
    in.StepX[0] = x, in.StepY[0] = y, in.StepText[0] = key;
    command::AdvanceStep(p);
  }
  // A square piece: corners by key 1, the two corners between by key 0.
  void Square(float x0, float y0, float side = 100) {
    Begin();
    Key("1", x0, y0);
    Key("0", x0 + side, y0);
    Key("0", x0 + side, y0 + side);
    Key("1", x0, y0 + side);
  }
  // A command of one typed value, as the command cells start them.
  void Valued(const std::string& name, float v) {
    run.Define(name, {{command::kStepValue}});
    run.Type(vb::CStr(v));
  }

  // The (type, third value) of a piece's vertices after its outline.
  std::vector<std::pair<int16_t, float>> Inner(int16_t h) {
    const store::ElementStore& s = p.store;
    std::vector<std::pair<int16_t, float>> out;
    const int16_t end = store::ObjectEnd(s, h);
    if (end == store::SectionEnd(s, h, 1)) return out;
    for (int16_t e = s.ElemNext[store::SectionEnd(s, h, 1)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] >= 62 && s.ElemType[e] <= 65) out.push_back({s.ElemType[e], s.ElemValue[e]});
      if (e == end) break;
    }
    return out;
  }
  int16_t Outline(int16_t h) {
    int16_t n = 0;
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemNumber[e] != 0) ++n;
      if (e == store::SectionEnd(s, h, 1)) break;
    }
    return n;
  }
};

TEST_F(DigitizeTest, KeysFillTheListsAndFStoresThePieceWithItsJournalBlock) {
  Square(0, 0);
  Key("2", 50, -1);       // a notch on the lower edge
  Key("3", 50, 50);
  Key("D", 99, 99);       // takes the mark back
  Key("3", 40, 50);
  Key("4", -5, 20);
  Key("4", 105, 20);      // a line across
  Key("5", 20, 20);
  Key("5", 30, 30);
  Key("7", 40, 20);       // a curve of three points
  Key("9", 50, 80);       // a grade point
  const auto& d = p.digitizer;
  EXPECT_EQ(p.drawing.TempPoints.Count, 4);
  ASSERT_EQ(d.DigiGradePointList.size(), 1u);
  std::vector<int16_t> kinds;
  for (const auto& m : d.DigiMarkList) kinds.push_back(m.kind);
  ASSERT_GE(kinds.size(), 6u);
  EXPECT_EQ((std::vector<int16_t>(kinds.begin(), kinds.begin() + 4)), (std::vector<int16_t>{2, 3, 4, 4}));
  EXPECT_EQ(kinds[4], 5) << "the curve starts at a control point";
  EXPECT_GT(kinds.size(), 4u + 3u) << "the points generated along the curve of three";
  EXPECT_EQ(kinds.back(), 7);
  EXPECT_EQ(d.DigiMarkList[1].x, 40) << "the first mark 3 was taken back";
  EXPECT_EQ(d.DigitizerKeyHistory[0], "9");

  Key("F", 0, 0);
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  EXPECT_EQ(p.store.ElemType[h], store::KindDigitizedPiece);
  EXPECT_EQ(Outline(h), 5) << "four control points and the closing one";
  EXPECT_TRUE(d.DigiGradePointList.empty() || d.DigiGradePointList.size() == 1u);
  const std::vector<std::pair<int16_t, float>> inner = Inner(h);
  // The notch: its point and its end (notch kind not 2: base + 3), the mark
  // and its partner (base + 9), the line from outline to outline (base,
  // base + 4), then the curve.
  ASSERT_GE(inner.size(), 8u);
  auto code = [](float v) { return static_cast<int>(std::lround(v)) % 10; };
  EXPECT_EQ(code(inner[0].second), 0);
  EXPECT_EQ(code(inner[1].second), p.seams.NotchType == 2 ? 1 : 3);
  EXPECT_EQ(code(inner[2].second), 0);
  EXPECT_EQ(code(inner[3].second), 9);
  EXPECT_EQ(code(inner[4].second), 0);
  EXPECT_EQ(code(inner[5].second), 4);
  EXPECT_EQ(code(inner.back().second), 6) << "the curve ends with its end code";
  // The notch's anchor: the lower edge, from point 1 to point 2.
  EXPECT_EQ(static_cast<int>(std::lround(inner[0].second)) / 12800, 1);
  // The grade point: a point element of label x 512 + the piece number.
  const int16_t n = p.store.ElemNumber[h];
  int grade = 0;
  for (int16_t e = p.layers.LayerPointFirst[8]; e != 0; e = p.store.ElemNext[e]) {
    if (p.store.ElemType[e] == store::ElemPoint && std::lround(p.store.ElemValue[e]) % 512 == n) ++grade;
    if (e == p.layers.LayerPointLast[8]) break;
  }
  EXPECT_EQ(grade, 1);
  // The block: notch setting, section record, command record, "BF" header,
  // correction, grade point, four points, the marks and "CE".
  const std::vector<std::string> j = run.Journal();
  const auto bf = std::find_if(j.begin(), j.end(), [](const std::string& l) { return l.starts_with("\"BF\""); });
  ASSERT_NE(bf, j.end());
  EXPECT_TRUE(bf[-1].starts_with("0,\"Dgt_BeginDigi\",0,0,"));
  EXPECT_TRUE(bf[-2].starts_with("-22,"));
  EXPECT_TRUE(bf[-3].starts_with("-41,") || bf[-3].starts_with("-42,"));
  EXPECT_EQ(bf[3], "0,0,1,0,0") << "the first point of the plain form";
  EXPECT_EQ(bf[4], "100,0,0,0,0");
  EXPECT_EQ(bf[6], "0,100,1,0,0");
  EXPECT_EQ(j.back(), "\"CE\",0,0,0,0");
  // The piece has the first free slot of its frame (its centre lies in frame 2),
  // shown light blue.
  EXPECT_EQ(p.digitizer.ArrDigiSlots.SlotPiece[2][1], n);
  ASSERT_NE(p.digitizer.SlotPictures[0], nullptr);
  EXPECT_EQ(p.digitizer.SlotPictures[0]->BackColor, 0xFFC0C0);
}

// A notch key makes a notch on the nearest edge (the lower one, bent by the
// curve points between the corners), turned inwards, as long as the notch
// length set; without one, 5 mm.
TEST_F(DigitizeTest, ANotchIsAsLongAsTheSetLengthOr5Millimetres) {
  const struct { float length, unitFactor, size; } kCases[] = {{3, 1, 3}, {0, 1, 5}, {0, 10, 0.5f}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.length);
    SCOPED_TRACE(c.unitFactor);
    p.seams.NotchLength = c.length;
    p.settings.UnitFactor = c.unitFactor;
    Square(0, 0);
    Key("2", 50, -1);  // on the lower edge
    Key("F", 0, 0);
    const int16_t h = p.store.CurrentObject;
    ASSERT_NE(h, 0);
    const store::ElementStore& s = p.store;
    std::vector<std::pair<float, float>> notch;
    for (int16_t e = s.ElemNext[store::SectionEnd(s, h, 1)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemNotchVertex) notch.emplace_back(s.ElemX[e], s.ElemY[e]);
      if (e == store::ObjectEnd(s, h)) break;
    }
    ASSERT_EQ(notch.size(), 2u);
    const float dx = notch[1].first - notch[0].first, dy = notch[1].second - notch[0].second;
    EXPECT_NEAR(std::hypot(dx, dy), c.size, 1e-4);
    EXPECT_GT(dy, 0) << "into the piece";
  }
}

// A mark is anchored to the edge its foot falls on: the next edge, bent a
// little from it, passes nearer beyond its own end but does not take the
// mark; a mark beside that next edge takes it. The anchor is the first point
// of the edge, journaled with the mark and kept in its code (anchor x 12800).
TEST_F(DigitizeTest, AMarkIsAnchoredToTheEdgeItsFootFallsOn) {
  const struct { float x, y; int anchor; } kCases[] = {{60, -1, 1}, {160, 1, 2}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.x);
    Begin();
    Key("1", 10, 0);
    Key("1", 110, 0);
    Key("1", 210, 0.5f);
    Key("1", 110, 100);
    Key("3", c.x, c.y);
    Key("F");
    const int16_t h = p.store.CurrentObject;
    ASSERT_NE(h, 0);
    const std::vector<std::pair<int16_t, float>> inner = Inner(h);
    ASSERT_FALSE(inner.empty());
    EXPECT_EQ(static_cast<int>(std::lround(inner[0].second)) / 12800, c.anchor);
  }
}

// A digitized piece gets the default grain line of its outline, and so does
// its replay, in the base size and after a regeneration.
TEST_F(DigitizeTest, ADigitizedPieceHasItsDefaultGrainLine) {
  Square(0, 0);
  Key("F");
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  const store::ElementStore& s = p.store;
  const int16_t g2 = store::ServiceElement(s, h, 2), g3 = store::ServiceElement(s, h, 3);
  // Along direction 0 through the centre (50, 50), between the straight
  // side at x 0 and the curve that bulges out beyond x 100, a sixth of the
  // chord free at each end.
  EXPECT_GT(s.ElemX[g2], s.ElemX[g3]) << "the arrow end lies the way the direction points";
  const float chord = (s.ElemX[g2] - s.ElemX[g3]) * 3 / 2;
  EXPECT_NEAR(s.ElemX[g3] - chord / 6, 0, 1e-3);
  EXPECT_GT(s.ElemX[g2] + chord / 6, 100);
  EXPECT_NEAR(s.ElemY[g2], 50, 1e-3);
  EXPECT_NEAR(s.ElemY[g3], 50, 1e-3);
  command::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(DigitizeTest, RefusedPointsChangeNothing) {
  Begin();
  Key("1", 0, 0);
  Key("0", 0, 0);  // the same point again
  EXPECT_EQ(messages, std::vector<int16_t>{41});
  EXPECT_EQ(p.drawing.TempPoints.Count, 1);
  Key("8", 5, 5);  // key 8 is never a duplicate
  // A full list refuses aloud (269); nothing is overwritten.
  auto& d = p.digitizer;
  auto& t = p.drawing.TempPoints;
  const struct {
    const char* key;
    std::function<void()> fill;
    std::function<size_t()> size;
    size_t full;
  } kFull[] = {
      {"1", [&] { while (t.Count < 2559) ++t.Count, t.X[t.Count] = 1000.0f + t.Count, t.Y[t.Count] = 0; },
       [&] { return static_cast<size_t>(t.Count); }, 2559},
      {"3", [&] { while (d.DigiMarkList.size() < 1279) d.DigiMarkList.push_back({1000.0f + d.DigiMarkList.size(), 0, 2}); },
       [&] { return d.DigiMarkList.size(); }, 1279},
      {"5", [&] { while (d.PendingCurveList.size() < 511) d.PendingCurveList.push_back({1000.0f + d.PendingCurveList.size(), 0, 0}); },
       [&] { return d.PendingCurveList.size(); }, 511},
      {"9", [&] { while (d.DigiGradePointList.size() < 511) d.DigiGradePointList.push_back({1000.0f + d.DigiGradePointList.size(), 0, 0}); },
       [&] { return d.DigiGradePointList.size(); }, 511},
  };
  for (const auto& c : kFull) {
    SCOPED_TRACE(c.key);
    c.fill();
    messages.clear();
    Key(c.key, 1, 1);
    EXPECT_EQ(messages, std::vector<int16_t>{269});
    EXPECT_EQ(c.size(), c.full);
  }
  EXPECT_EQ(d.DigiGradePointList.back().x, 1510);
  d.DigiMarkList.clear(), d.PendingCurveList.clear();
  t.Count = 1;
  // F with under three control points says so and stores nothing.
  Key("F");
  EXPECT_EQ(messages.back(), 270);
  EXPECT_EQ(p.store.CurrentObject, 0);
  EXPECT_EQ(p.layers.LayerObjectCounter[8], 0);
}

TEST_F(DigitizeTest, CurvesPairsAndTakingBack) {
  Begin();
  Key("5", 0, 0);
  Key("7", 10, 0);
  const auto& m = p.digitizer.DigiMarkList;
  ASSERT_EQ(m.size(), 2u) << "a straight stretch of the two points";
  EXPECT_EQ(m[0].kind, 5);
  EXPECT_EQ(m[1].kind, 7);
  // A key-7 point as the first curve key is dropped; the last entry is the curve's end.
  Key("7", 20, 0);
  EXPECT_EQ(m.size(), 2u);
  // Key 5, 5 then key 0: the pending points are abandoned first.
  Key("5", 30, 0);
  Key("5", 40, 0);
  Key("0", 50, 0);
  EXPECT_TRUE(p.digitizer.PendingCurveList.empty());
  EXPECT_EQ(p.drawing.TempPoints.Count, 1);
  // D takes back the latest curve point only: the curve stays open on the
  // others and the points before it stay.
  Key("5", 60, 0);
  Key("5", 70, 0);
  Key("D");
  ASSERT_EQ(p.digitizer.PendingCurveList.size(), 1u);
  EXPECT_EQ(p.digitizer.PendingCurveList[0].x, 60);
  EXPECT_EQ(p.drawing.TempPoints.Count, 1);
  Key("7", 80, 0);
  ASSERT_EQ(m.size(), 4u) << "the straight stretch of 60 and 80";
  EXPECT_EQ(m[2].x, 60);
  EXPECT_EQ(m[3].x, 80);
  // Seven stored points, seven D: only six come back.
  Key("C");
  Begin();
  for (int i = 0; i < 7; ++i) Key("9", static_cast<float>(i), 1);
  for (int i = 0; i < 7; ++i) Key("D");
  EXPECT_EQ(p.digitizer.DigiGradePointList.size(), 1u);
  // Three kind-4 marks: the third goes when the piece is finished.
  Key("C");
  Square(0, 0);
  Key("4", -5, 20);
  Key("4", 105, 20);
  Key("4", 50, 50);
  Key("F");
  const int16_t h = p.store.CurrentObject;
  ASSERT_NE(h, 0);
  int lines = 0;
  for (const auto& [type, value] : Inner(h)) lines += type == 64 && std::lround(value) % 10 == 4;
  EXPECT_EQ(lines, 1);
}

TEST_F(DigitizeTest, TheCommandAreaIsWrittenWholeOrNotAtAll) {
  // The corners in either order, each with the frame's offset added back.
  run.Define("Arr_DigiCmmdArea", {{kTabletStep}, {kTabletStep}});
  auto& d = p.digitizer;
  d.TabletFrameOffsetX = 10, d.TabletFrameOffsetY = 0;
  auto& in = p.command.input;
  in.StepX[0] = 19, in.StepY[0] = 290;
  command::AdvanceStep(p);
  in.StepX[1] = -10, in.StepY[1] = 0;
  command::AdvanceStep(p);
  const auto& a = p.digitizer.CommandArea;
  EXPECT_EQ(a.X0, 0);
  EXPECT_EQ(a.Y1, 290);
  vb::RecordPacker bytes;
  bytes.PutSingle(0).PutSingle(0).PutSingle(29).PutSingle(290);
  EXPECT_EQ(Get("DazEdev/Setup/CmmdArea.Stp"), bytes.bytes());
  // A rectangle of no height or of no width changes nothing.
  for (const auto& [x2, y2] : {std::pair{20.0f, 5.0f}, std::pair{1.0f, 40.0f}}) {
    run.Define("Arr_DigiCmmdArea", {{kTabletStep}, {kTabletStep}});
    d.TabletFrameOffsetX = 10, d.TabletFrameOffsetY = 0;
    in.StepX[0] = 1, in.StepY[0] = 5;
    command::AdvanceStep(p);
    in.StepX[1] = x2, in.StepY[1] = y2;
    command::AdvanceStep(p);
    EXPECT_EQ(a.X1, 29) << x2 << "," << y2;
    EXPECT_EQ(Get("DazEdev/Setup/CmmdArea.Stp"), bytes.bytes()) << x2 << "," << y2;
  }
  // A file that cannot be written: message 113, the old area and file kept.
  fs::remove(Host("DazEdev/Setup/CmmdArea.Stp"));
  fs::create_directory(Host("DazEdev/Setup/CmmdArea.Stp"));
  run.Define("Arr_DigiCmmdArea", {{kTabletStep}, {kTabletStep}});
  d.TabletFrameOffsetX = 10, d.TabletFrameOffsetY = 0;
  in.StepX[0] = 2, in.StepY[0] = 2;
  command::AdvanceStep(p);
  in.StepX[1] = 8, in.StepY[1] = 9;
  command::AdvanceStep(p);
  EXPECT_EQ(messages, std::vector<int16_t>{113});
  EXPECT_EQ(a.X1, 29);
  EXPECT_TRUE(fs::is_directory(Host("DazEdev/Setup/CmmdArea.Stp")));
}

// The section count typed on the arrange palette is the curves' count and
// the default a piece's curves take; a count below one or no Integer is
// refused (21) and both stay.
TEST_F(DigitizeTest, TheSectionCountTypedIsTheCurvesAndTheDefault) {
  const struct {
    float typed;
    int16_t count;
    bool refused;
  } kCases[] = {{12, 12, false}, {2.6f, 3, false}, {0, 3, true}, {-4, 3, true}, {1e6f, 3, true}, {1, 1, false}};
  for (const auto& c : kCases) {
    messages.clear();
    Valued("Arr_SectionNo", c.typed);
    EXPECT_EQ(p.settings.CurveSectionCount, c.count) << c.typed;
    EXPECT_EQ(p.settings.DefaultSectionCount, c.count) << c.typed;
    EXPECT_EQ(messages, c.refused ? std::vector<int16_t>{21} : std::vector<int16_t>{}) << c.typed;
  }
}

// The tablet frame typed: one of the four is taken and the slot marked in
// the frame before is unmarked; another number is refused (21), and it and
// the frame already shown change nothing.
TEST_F(DigitizeTest, TheFrameTypedIsOneOfTheFour) {
  const struct {
    float typed;
    int16_t frame;
    bool refused, unmarked;
  } kCases[] = {{4, 4, false, true},  {5, 4, true, false},     {1, 1, false, true}, {0, 1, true, false},
                {-1, 1, true, false}, {2.6f, 3, false, true}, {3, 3, false, false}};
  for (const auto& c : kCases) {
    messages.clear();
    digitizer::SelectArrDigiSlot(p, 5);
    Valued("Dgt_SetFrame", c.typed);
    EXPECT_EQ(p.digitizer.ArrDigiSlots.CurrentFrame, c.frame) << c.typed;
    EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, c.unmarked ? 0 : 5) << c.typed;
    EXPECT_EQ(messages, c.refused ? std::vector<int16_t>{21} : std::vector<int16_t>{}) << c.typed;
  }
}

// With "Auto Arrange" each piece digitized is laid beside the one before
// from the origin, a unit apart (2.5 in centimetres), its grade points with
// it; a piece that would pass the drawing's right edge starts a row above
// the highest piece of the row before.
TEST_F(DigitizeTest, AutoArrangeLaysEachPieceBesideTheOneBefore) {
  p.digitizer.AutoArrange = 1;
  p.viewScale.FullXMax = 250;
  const struct {
    float unit;  // the drawing's unit factor
    float x0, y0, w, h;
    float wantX, wantY;
  } kPieces[] = {
      {1, 300, 300, 100, 100, 0, 0},   {1, -500, 20, 100, 50, 101, 0}, {1, 40, -70, 48, 30, 202, 0},  // just fits
      {1, 10, 10, 100, 100, 0, 100},  {10, 0, 0, 20, 20, 101, 100},  {10, 5, 5, 20, 20, 123.5f, 100},
  };
  for (const auto& c : kPieces) {
    SCOPED_TRACE(std::to_string(c.x0) + "," + std::to_string(c.y0));
    p.settings.UnitFactor = c.unit;
    Begin();
    Key("1", c.x0, c.y0);
    Key("1", c.x0 + c.w, c.y0);
    Key("1", c.x0 + c.w, c.y0 + c.h);
    Key("1", c.x0, c.y0 + c.h);
    Key("9", c.x0 + c.w / 2, c.y0 + c.h / 4);  // a grade point inside
    Key("4", c.x0 + c.w / 4, c.y0 + c.h / 2);  // and a line across
    Key("4", c.x0 + c.w * 3 / 4, c.y0 + c.h / 2);
    Key("F");
    const int16_t h = p.store.CurrentObject;
    ASSERT_NE(h, 0);
    const store::ElementStore& s = p.store;
    EXPECT_NEAR(s.ElemX[h], c.wantX, 1e-3) << "left";
    EXPECT_NEAR(s.ElemY[h], c.wantX + c.w, 1e-3) << "right";
    EXPECT_NEAR(s.ElemX[s.ElemNext[h]], c.wantY, 1e-3) << "bottom";
    EXPECT_NEAR(s.ElemY[s.ElemNext[h]], c.wantY + c.h, 1e-3) << "top";
    int grade = 0;
    for (int16_t e = p.layers.LayerPointFirst[8]; e != 0; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemPoint && std::lround(s.ElemValue[e]) % 512 == s.ElemNumber[h]) {
        ++grade;
        EXPECT_NEAR(s.ElemX[e], c.wantX + c.w / 2, 1e-3);
        EXPECT_NEAR(s.ElemY[e], c.wantY + c.h / 4, 1e-3);
      }
      if (e == p.layers.LayerPointLast[8]) break;
    }
    EXPECT_EQ(grade, 1);
    // The line's ends as the piece's block journals them.
    const std::vector<std::string> j = run.Journal();
    const auto bf = std::find_if(j.rbegin(), j.rend(), [](const std::string& l) { return l.starts_with("\"BF\""); });
    ASSERT_NE(bf, j.rend());
    ASSERT_GE(bf - j.rbegin(), 9);
    const auto at = [](float x, float y) { return vb::CStr(x) + "," + vb::CStr(y) + ",4,"; };
    EXPECT_TRUE(bf[-7].starts_with(at(c.wantX + c.w / 4, c.wantY + c.h / 2))) << bf[-7];
    EXPECT_TRUE(bf[-8].starts_with(at(c.wantX + c.w * 3 / 4, c.wantY + c.h / 2))) << bf[-8];
    command::ClearCommand(p);
  }
}

// The slots show the pieces of the frame shown: a frame typed or taken by a
// new piece clears the thumbnails of the frame before, and the new piece's
// slot is light blue in its picture, not only around it, with the piece
// drawn on it.
TEST_F(DigitizeTest, EachFrameShownDrawsOnlyItsOwnThumbnails) {
  const auto picture = [&](int16_t slot) -> const platform::Canvas& { return *p.digitizer.SlotPictures.at(slot - 1); };
  const auto blank = [&](int16_t slot) {
    for (int y = 0; y < 52; ++y)
      for (int x = 0; x < 68; ++x)
        if (picture(slot).PixelColour(x, y) != 0xC0C0C0) return false;
    return true;
  };
  const auto drawn = [&](int16_t slot) {
    for (int y = 0; y < 52; ++y)
      for (int x = 0; x < 68; ++x)
        if (picture(slot).PixelColour(x, y) != picture(slot).PixelColour(1, 1)) return true;
    return false;
  };
  for (const bool sameFrame : {false, true}) {
    SCOPED_TRACE(sameFrame ? "digitized in the frame shown" : "digitized in another frame");
    Valued("Dgt_SetFrame", sameFrame ? 2 : 1);
    Square(10, 10);
    Key("F");
    const int16_t slot = sameFrame ? 2 : 1;
    ASSERT_EQ(p.digitizer.ArrDigiSlots.CurrentFrame, 2);
    ASSERT_EQ(p.digitizer.CurrentArrDigiSlot, slot);
    EXPECT_EQ(picture(slot).PixelColour(1, 1), 0xFFC0C0);
    EXPECT_TRUE(drawn(slot)) << "the piece on the light blue";
    platform::ui::Form* arr = platform::ui::FindForm(t.ui, "ArrDigi");
    ASSERT_NE(arr, nullptr);
    EXPECT_EQ(arr->Get("FrameOp", 2).value, 1) << "the piece's frame pressed";
  }
  ASSERT_FALSE(blank(1));
  Valued("Dgt_SetFrame", 1);  // frame 1 holds no piece
  EXPECT_TRUE(blank(1));
  EXPECT_TRUE(blank(2));
  Valued("Dgt_SetFrame", 2);
  EXPECT_FALSE(blank(1));
  EXPECT_FALSE(blank(2));
}

// A frame whose other slots are taken gives a new piece its last slot,
// shown like any other.
TEST_F(DigitizeTest, APieceDigitizedIntoTheLastSlotIsShownThere) {
  Valued("Dgt_SetFrame", 2);
  auto& row = p.digitizer.ArrDigiSlots.SlotPiece[2];
  for (size_t slot = 1; slot < 100; ++slot) row[slot] = 999;  // taken
  Square(10, 10);
  Key("F");
  ASSERT_EQ(p.digitizer.CurrentArrDigiSlot, 100);
  EXPECT_EQ(p.digitizer.SlotPictures[99]->PixelColour(1, 1), 0xFFC0C0);
}

TEST_F(DigitizeTest, TheCorrectionVerbs) {
  auto& s = p.viewScale.ScaleCorrection;
  s.Factor = 0;
  run.Define("Dgt_SetDirect", {{kTabletStep}, {kTabletStep}});
  auto& in = p.command.input;
  in.StepX[0] = 0, in.StepY[0] = 0;
  command::AdvanceStep(p);
  in.StepX[1] = 10, in.StepY[1] = 10;
  command::AdvanceStep(p);
  EXPECT_EQ(s.Factor, 1);
  EXPECT_FLOAT_EQ(s.Angle, 45);
  EXPECT_NEAR(s.Cos, 0.7071, 1e-4);
  EXPECT_NEAR(s.Sin, 0.7071, 1e-4);
  EXPECT_EQ(s.OriginX, 5);
  EXPECT_EQ(s.OriginY, 5);
  struct Case { float x2, typed, ratio; } cases[] = {{10, 0, 1}, {0, 25, 1}, {10, 25, 2.5f}};
  for (const Case& c : cases) {
    run.Define("Dgt_SetRatio", {{kTabletStep}, {kTabletStep}, {command::kStepValue}});
    in.StepX[0] = 0, in.StepY[0] = 0;
    command::AdvanceStep(p);
    in.StepX[1] = c.x2, in.StepY[1] = 0;
    command::AdvanceStep(p);
    run.Type(vb::CStr(c.typed));
    EXPECT_FLOAT_EQ(s.Factor, c.ratio) << c.x2 << " " << c.typed;
  }
  run.Define("Dgt_ReleaseDirRto", {});
  command::BeginCommand(p);
  command::ExecuteCommand(p);
  EXPECT_EQ(s.Factor, 1) << "the ratio of 2.5 let go";
  EXPECT_EQ(s.Angle, 0);
  EXPECT_EQ(s.Cos, 1);
  EXPECT_EQ(s.Sin, 0);
  EXPECT_EQ(s.OriginX, 5) << "the pivot stays";
}

// A copy of a digitized piece and a grain line laid by angle are journaled
// in the piece's block; the replay makes the same copy and the same grain line.
TEST_F(DigitizeTest, ACopyAndAGrainAngleReplayAsTheyWereMade) {
  Square(0, 0);
  Key("F");
  run.Define("Dgt_Copy", {{command::kStepPoint}, {command::kStepPoint}});
  run.Click(0, 0);
  run.Click(300, 50);
  const auto& L = p.layers;
  int pieces = 0;
  for (int16_t h = L.LayerObjectFirst[8]; h != 0;) {
    if (p.store.ElemType[h] == store::KindDigitizedPiece) ++pieces;
    if (h == L.LayerObjectLast[8]) break;
    h = store::NextObjectHeader(p.store, h);
  }
  EXPECT_EQ(pieces, 2) << "the copy is a piece of its own";
  Valued("Dgt_GrainAng", 30);
  command::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.ring, "");
  EXPECT_EQ(o.journalAfter, o.journalBefore);
  EXPECT_TRUE(messages.empty()) << messages[0];
}

// A fold replays on the square's selected piece at the control points its
// records name by number (its right side, points 2 and 3, wherever the list
// held them when recorded), joins the mirror there, and the journal goes on
// after its block; also when the piece was released between its making and
// its selection (the selection then loads its points itself).
TEST_F(DigitizeTest, AFoldReplaysOnTheControlPointsItsRecordsName) {
  for (const char* between : {"", "0,\"UsPcs=0\",0,0,0\r\n"}) {
    SCOPED_TRACE(between);
    messages.clear();
    tempDrive.Put(platform::HostPath(store::LayerMacroFile(8)),
                  std::string("0,\"Dgt_BeginDigi\",0,0,1\r\n\"BF\",4,0,0,1\r\n1,1,0,0,0\r\n"
                              "-10,-10,1,0,0\r\n10,-10,1,0,0\r\n10,10,1,0,0\r\n-10,10,1,0,0\r\n\"CE\",0,0,0,0\r\n") +
                      between +
                      "0,\"Dgt_SelPdg\",0,0,2\r\n\"XS\",0,0,0,0\r\n206,1,0,0,0\r\n\"CE\",0,0,0,0\r\n"
                      "0,\"Dgt_MirrConn\",0,0,3\r\n\"FP\",0,0,0,0\r\n7,1,2,0,0\r\n7,4,3,0,0\r\n\"CE\",0,0,0,0\r\n"
                      "0,\"Dgt_StyleName\",0,0,4\r\n\"TY\",0,0,0,0\r\n5,\"Coat\",0,0,0\r\n\"CE\",0,0,0,0\r\n");
    p.files.StyleName.clear();
    replay.Regenerate();
    EXPECT_TRUE(messages.empty()) << messages[0];
    const int16_t h = geomutil::FindObjectByNumber(p, 1);
    ASSERT_NE(h, 0);
    float low = 1e9f, high = -1e9f;
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex) low = std::min(low, s.ElemX[e]), high = std::max(high, s.ElemX[e]);
      if (e == store::SectionEnd(s, h, 1)) break;
    }
    EXPECT_EQ(low, -10);
    EXPECT_EQ(high, 30) << "mirrored on the right side";
    EXPECT_EQ(p.files.StyleName, "Coat") << "the block after the fold is read";
  }
}

TEST_F(DigitizeTest, SlotsSelectAndDeleteTheirPiecesAndTheReplayRebuildsThem) {
  Square(0, 0);
  Key("9", 50, 50);
  Key("F");
  Square(200, 0);
  Key("3", 250, 50);
  Key("F");
  Square(400, 0);
  Key("F");
  auto& slots = p.digitizer.ArrDigiSlots.SlotPiece[2];
  ASSERT_EQ(slots[3], 3);
  // Each journaled as a block of the digitized piece's number, in the form
  // a hand-written journal gives it too.
  const auto block = [&] {
    const std::vector<std::string> j = run.Journal();
    return j.size() < 3 ? j : std::vector<std::string>(j.end() - 3, j.end());
  };
  Valued("Dgt_SelPdg", 1);
  EXPECT_EQ(p.store.ElemNumber[p.store.CurrentObject], 1);
  EXPECT_EQ(block(), (std::vector<std::string>{"\"XS\",0,0,0,0", "206,1,0,0,0", "\"CE\",0,0,0,0"}));
  Valued("Dgt_DelPdg1", 3);  // the newest: its number is given again
  EXPECT_EQ(block(), (std::vector<std::string>{"\"XD\",0,0,0,0", "206,3,0,0,0", "\"CE\",0,0,0,0"}));
  EXPECT_EQ(p.layers.LayerObjectCounter[8], 2);
  EXPECT_EQ(slots[3], 0);
  Valued("Dgt_SelPdg", 2);
  command::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.ring, "");
  EXPECT_EQ(o.journalAfter, o.journalBefore);
  EXPECT_EQ(p.layers.LayerObjectCounter[8], 2);
  EXPECT_EQ(slots[3], 0) << "the replay frees the deleted piece's slot again";
  EXPECT_EQ(slots[1], 1);
  EXPECT_NE(o.live.find("7,"), std::string::npos);
  EXPECT_TRUE(messages.empty()) << messages[0];
}

}  // namespace

namespace {

// Sizes S, M, L with M the base, and the X rule of point 2 of piece 1: 5
// from S to M, 7 from M to L.
struct GradedDigitizeTest : DigitizeTest {
  void SetUp() override {
    DigitizeTest::SetUp();
    ThreeSizes("A", 2);
    auto& s = p.sizeTable;
    s.CodeCount = 3;
    s.CodeNames = {"A", "X0102", "Y0102"};
    s.Value(2, 1) = 0, s.Value(2, 2) = 5, s.Value(2, 3) = 7;
    for (int16_t z = 1; z <= 3; ++z) s.Value(3, z) = 0;
  }
  float PointX(int16_t number, int16_t vertex) {
    const int16_t h = geomutil::FindObjectByNumber(p, number);
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemNumber[e] == vertex) return s.ElemX[e];
      if (e == store::SectionEnd(s, h, 1)) break;
    }
    return -1;
  }
};

TEST_F(GradedDigitizeTest, TheReplayGradesThePiecesInAnotherSizeAndASizeSwitchKeepsThem) {
  Square(0, 0);
  Key("3", 50, 50);
  Key("9", 60, 60);
  Key("F");
  Square(200, 0);
  Key("F");
  command::ClearCommand(p);
  auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live) << "the base size";
  EXPECT_EQ(PointX(1, 2), 100);

  // Size L: the rule moves point 2 of piece 1 by 7; then a piece digitized,
  // one selected and one deleted there.
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  EXPECT_EQ(PointX(1, 2), 107);
  Square(400, 0);
  Key("F");
  Valued("Dgt_SelPdg", 1);
  Valued("Dgt_DelPdg1", 2);
  command::ClearCommand(p);
  EXPECT_EQ(p.digitizer.ArrDigiSlots.SlotPiece[2][2], 2) << "another size keeps the slot entry";
  o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live) << "size L";
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.journalAfter, o.journalBefore);

  // A switch to L makes it the base: the journal's blocks hold L's points.
  grading::SetCurrentSize(p, 3, 3);
  EXPECT_EQ(p.sizeTable.BaseSize, 3);
  EXPECT_EQ(PointX(1, 2), 107);
  const std::vector<std::string> j = replay.Journal();
  EXPECT_NE(std::find(j.begin(), j.end(), "107,0,0,0,0"), j.end());
  o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live) << "after the switch";
  EXPECT_TRUE(messages.empty()) << messages[0];
}

// In another size the points between graded ones keep their places to
// them. A curve mark's ends follow the lower edge, which the rule stretches
// by 7 %; its middle point follows the two ends. A rule moves seam point 3
// of a journaled block by 10; seam points 2 and 4 follow it and the ends.
TEST_F(GradedDigitizeTest, InAnotherSizeThePointsBetweenGradedOnesFollowThem) {
  Square(0, 0);
  Key("5", 20, 10);
  Key("5", 50, 20);
  Key("7", 80, 10);
  Key("F");
  command::ClearCommand(p);
  const auto vertices = [&](int16_t number, int16_t type) {
    std::vector<std::pair<float, float>> out;
    const int16_t h = geomutil::FindObjectByNumber(p, number);
    const store::ElementStore& s = p.store;
    if (h == 0) return out;
    for (int16_t e = s.ElemNext[store::SectionEnd(s, h, 1)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == type && s.ElemNumber[e] != 0) out.emplace_back(s.ElemX[e], s.ElemY[e]);
      if (e == store::ObjectEnd(s, h)) break;
    }
    return out;
  };
  const auto expectNear = [](const std::vector<std::pair<float, float>>& got,
                             const std::vector<std::pair<float, float>>& want, const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].first, want[k].first, 1e-3) << what << " " << k;
      EXPECT_NEAR(got[k].second, want[k].second, 1e-3) << what << " " << k;
    }
  };
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  expectNear(vertices(1, store::ElemNotchVertex), {{21.4f, 10.7f}, {53.5f, 21.4f}, {85.6f, 10.7f}}, "the curve mark");

  auto& s = p.sizeTable;
  s.CodeCount = 4;
  s.CodeNames.push_back("x02S3");
  s.Value(4, 1) = 0, s.Value(4, 2) = 0, s.Value(4, 3) = 10;
  const std::vector<std::string> j = replay.Journal();
  std::string journal;
  for (const std::string& line : j) journal += line + "\r\n";
  journal +=
      "0,\"Dgt_BeginDigi\",0,0,9\r\n\"BF\",9,0,0,2\r\n1,1,0,0,0\r\n"
      "200,0,0,2,0\r\n300,0,2,2,0\r\n300,100,2,2,0\r\n200,100,2,2,0\r\n"
      "210,10,2,1,0\r\n230,10,2,1,0\r\n250,10,2,1,0\r\n270,10,2,1,0\r\n290,10,2,1,0\r\n"
      "\"CE\",0,0,0,0\r\n";
  tempDrive.Put(platform::HostPath(store::LayerMacroFile(8)), journal);
  replay.Regenerate();
  EXPECT_TRUE(messages.empty()) << messages[0];
  expectNear(vertices(2, store::ElemSeamVertex), {{210, 10}, {235, 10}, {260, 10}, {275, 10}, {290, 10}}, "the seam");
}

// A regrade reads the journal taken apart once for all its sizes: the
// digitizing blocks and their "BF" blocks read on from it give the same
// store and the same BF.tmp as the journal's text, in the base size and
// another, with forms the table leaves to the text (blanks between fields,
// a text item's line, an empty line, a number in quotes).
TEST_F(GradedDigitizeTest, AParsedJournalReplaysAsItsText) {
  Square(0, 0);
  Key("3", 50, 50);
  Key("9", 60, 60);
  Key("F");
  Square(200, 0);
  Key("F");
  command::ClearCommand(p);
  std::string journal;
  for (const std::string& line : replay.Journal()) journal += line + "\r\n";
  journal +=
      "0,\"Dgt_BeginDigi\",0,0,9\r\n"
      "\"BF\",3,2,1,3\r\n"
      "1 1 0 0 0\r\n"
      "5,5,7,0,0\r\n"
      "400,0,1,0,0\r\n\r\n500,0,0,0,0\r\n450,\"80\",1,0,0\r\n"
      "410,10,3,1,2\r\n"
      "420,20,9,1,0\r\n0,0,0,0,\"a, b\"\r\n"
      "\"CE\",0,0,0,0\r\n"
      "0,\"Dgt_SelPdg\",0,0,10\r\n\"XS\",0,0,0,0\r\n206, 2 ,0,0,0\r\n\"CE\",0,0,0,0\r\n";
  tempDrive.Put(platform::HostPath(store::LayerMacroFile(8)), journal);
  const fs::path work = platform::HostPath(grading::kExchangeWorkFile);
  // Each replay stores the block's text item anew: both start from the same count.
  const float texts = p.geomutil.Texts.TextStoreCount;
  auto replayed = [&](bool parsed) {
    p.geomutil.Texts.TextStoreCount = texts;
    p.grading.RegenerateExchangeBlocks = 1;
    p.grading.ExchangeBlocksWritten = 0;
    std::optional<grading::ParsedJournalHold> hold;
    if (parsed) hold.emplace(p);
    replay.Regenerate();
    p.grading.RegenerateExchangeBlocks = 0;
    return std::pair{store::DumpStore(p), tempDrive.Get(work)};
  };
  for (int16_t size : {2, 3}) {
    p.sizeTable.CurrentSize = size;
    const auto text = replayed(false);
    EXPECT_EQ(geomutil::FindObjectByNumber(p, 3) != 0, true) << "the written block's piece";
    EXPECT_NE(text.second.find("\"BF\""), std::string::npos);
    EXPECT_EQ(replayed(true), text) << "size " << size;
  }
  EXPECT_EQ(PointX(1, 2), 107) << "size L";
  EXPECT_TRUE(messages.empty()) << messages[0];
}

}  // namespace

namespace {

TEST_F(DigitizeTest, AHandWrittenJournalGivesItsPieces) {
  const std::string journal =
      "0,\"Dgt_BeginDigi\",0,0,1\r\n"
      "\"BF\",3,2,1,1\r\n"
      "1,1,0,0,0\r\n"
      "5,5,7,0,0\r\n"
      "0,0,1,0,0\r\n100,0,0,0,0\r\n50,80,1,0,0\r\n"  // the plain form
      "10,10,3,1,2\r\n"
      "30,30,9,0,0\r\n0,0,9,0,\"Front\"\r\n"  // a text mark and its text
      "\"CE\",0,0,0,0\r\n"
      "0,\"Dgt_BeginDigi\",0,0,2\r\n"
      "\"BF\",6,0,0,2\r\n"
      "1,1,0,0,0\r\n"
      "200,0,0,2,0\r\n300,0,2,2,0\r\n300,100,2,2,0\r\n200,100,2,2,0\r\n"  // the full form
      "210,10,2,1,0\r\n220,20,2,1,0\r\n"  // a seam line of two points is dropped
      "\"CE\",0,0,0,0\r\n"
      "0,\"Dgt_StyleName\",0,0,3\r\n\"TY\",0,0,0,0\r\n5,\"Coat\",0,0,0\r\n\"CE\",0,0,0,0\r\n"
      "0,\"Dgt_SelPdg\",0,0,4\r\n\"XS\",0,0,0,0\r\n206,1,0,0,0\r\n\"CE\",0,0,0,0\r\n";
  tempDrive.Put(platform::HostPath(store::LayerMacroFile(8)), journal);
  replay.Regenerate();
  EXPECT_TRUE(messages.empty()) << messages[0];
  const int16_t one = geomutil::FindObjectByNumber(p, 1), two = geomutil::FindObjectByNumber(p, 2);
  ASSERT_NE(one, 0);
  ASSERT_NE(two, 0);
  EXPECT_EQ(Outline(one), 4);
  EXPECT_EQ(Outline(two), 5);
  const std::vector<std::pair<int16_t, float>> marks = Inner(one);
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0], (std::pair<int16_t, float>{64, 12820}));
  EXPECT_EQ(marks[1], (std::pair<int16_t, float>{64, 12829}));
  EXPECT_EQ(marks[2].first, store::ElemPieceTextVertex) << "the text mark is a piece text";
  EXPECT_EQ(geomutil::ReadTextRecord(p, marks[2].second), "Front");
  EXPECT_TRUE(Inner(two).empty());
  EXPECT_EQ(p.files.StyleName, "Coat");
  // Selected by its number; the end of the replay lets its slot go.
  EXPECT_EQ(p.grading.ReplayCurrentObject, one) << "selected by its number";
  EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 0);
  int16_t g = p.layers.LayerPointFirst[8];
  ASSERT_NE(g, 0);
  EXPECT_EQ(p.store.ElemValue[g], 7 * 512 + 1);
  EXPECT_EQ(p.store.ElemX[g], 5);

  // A piece the layer does not hold: nothing done, and the replay asks (86).
  tempDrive.Put(platform::HostPath(store::LayerMacroFile(8)),
                journal + "0,\"Dgt_SelPdg\",0,0,5\r\n\"XS\",0,0,0,0\r\n206,9,0,0,0\r\n\"CE\",0,0,0,0\r\n");
  replay.Regenerate();
  EXPECT_EQ(messages, std::vector<int16_t>{86});
  // Each regeneration at the base size files the two pieces afresh, once.
  int filed = 0;
  for (const auto& frame : p.digitizer.ArrDigiSlots.SlotPiece)
    for (int16_t number : frame) filed += number != 0;
  EXPECT_EQ(filed, 2);
}

}  // namespace

namespace {

TEST_F(DigitizeTest, ListPointsByModeAndIndex) {
  Begin();
  Key("1", 1, 2);
  Key("3", 3, 4);
  Key("9", 5, 6);
  struct Case { int16_t mode, index; float x, y; } cases[] = {
      {0, 1, 1, 2}, {1, 1, 3, 4}, {2, 1, 5, 6}, {0, 2, -1, -1}, {1, 0, -1, -1}, {3, 1, -1, -1},
      {1, 2, -1, -1}, {2, 2, -1, -1}, {2, 0, -1, -1}, {1, 9, -1, -1}, {2, -3, -1, -1},
  };
  for (const Case& c : cases) {
    float x = -1, y = -1;
    digitizer::GetDigitizedListPoint(p, c.mode, c.index, x, y);
    EXPECT_EQ(x, c.x) << c.mode << " " << c.index;
    EXPECT_EQ(y, c.y) << c.mode << " " << c.index;
  }
}

}  // namespace

namespace {

// A regeneration at the base size files the pieces again without drawing
// them; once it ends, every slot shows its piece on the button face, the
// marked one too, and none is marked.
TEST_F(DigitizeTest, AfterARegenerationEverySlotShowsItsPiece) {
  const auto drawn = [&](int16_t slot) {
    const platform::Canvas& c = *p.digitizer.SlotPictures.at(slot - 1);
    for (int y = 0; y < 52; ++y)
      for (int x = 0; x < 68; ++x)
        if (c.PixelColour(x, y) != c.PixelColour(1, 1)) return true;
    return false;
  };
  for (float x : {0, 200, 400}) {
    Square(x, 0);
    Key("F");
  }
  Valued("Dgt_SelPdg", 2);
  command::ClearCommand(p);
  ASSERT_EQ(p.digitizer.SlotPictures[1]->PixelColour(1, 1), 0xFF0000) << "slot 2 marked";
  replay.Regenerate();
  EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 0);
  for (int16_t slot = 1; slot <= 3; ++slot) {
    EXPECT_TRUE(drawn(slot)) << slot;
    EXPECT_EQ(p.digitizer.SlotPictures[static_cast<size_t>(slot - 1)]->PixelColour(1, 1), 0xC0C0C0) << slot;
  }
  EXPECT_TRUE(messages.empty()) << messages[0];
}

}  // namespace
