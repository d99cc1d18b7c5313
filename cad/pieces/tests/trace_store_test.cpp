// The trace-curve store: its index and curve files round-trip byte for
// byte, damaged files give empty slots and a message, writes leave the old
// file when they fail; the previews' scale and the nearest work segment.
#include "cad/pieces/trace_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/grading/replay.h"
#include "cad/pieces/piece_commands.h"
#include "cad/program.h"
#include "common/vb_text_file.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;
using pieces::ReadWriteTraceSlot;
namespace fs = std::filesystem;

struct TraceStoreTest : protamsu::testing::ProgramFixture {
  fs::path folder;
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    folder = drive / "ProTamsu" / "DazEdev" / "Poly";
    fs::create_directories(folder);
  }
  std::string Read(const std::string& name) const { return ReadHost(folder / name); }
  void Write(const std::string& name, const std::string& bytes) const { WriteHost(folder / name, bytes); }
  int16_t Count(int16_t slot) const { return p.pieces.TraceSlotPointCount[static_cast<size_t>(slot - 1)]; }
};

TEST_F(TraceStoreTest, SlotsRoundTripByteForByte) {
  std::string index;
  for (int s = 1; s <= pieces::kTraceSlots; ++s) {
    const int n = s % 3 == 0 ? 0 : s + 1;
    index += std::to_string(n) + ",4," + std::to_string(s % 5) + "\r\n";
    if (n == 0) continue;
    std::string curve;
    for (int i = 1; i <= n; ++i)
      curve += std::to_string(i * 100 + s) + ",-" + std::to_string(i * 2) + ".25," +
               (i == 1 ? "-1" : i % 4 == 0 ? "9" : i % 2 == 0 ? "1" : "0") + "\r\n";
    Write("Poly" + std::to_string(s) + ".Cuv", curve);
  }
  Write("Poly0.Cuv", index);
  std::vector<std::string> curves(pieces::kTraceSlots + 1);
  for (int16_t s = 1; s <= pieces::kTraceSlots; ++s) curves[s] = Read("Poly" + std::to_string(s) + ".Cuv");

  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 0, 0));
  EXPECT_EQ(Count(2), 3);
  EXPECT_EQ(Count(3), 0);
  fs::remove(folder / "Poly0.Cuv");
  ASSERT_TRUE(ReadWriteTraceSlot(p, -1, 0, 0));
  EXPECT_EQ(Read("Poly0.Cuv"), index);
  for (int16_t s = 1; s <= pieces::kTraceSlots; ++s) {
    if (Count(s) < 2) continue;
    ASSERT_TRUE(ReadWriteTraceSlot(p, 1, s, 0)) << s;
    fs::remove(folder / ("Poly" + std::to_string(s) + ".Cuv"));
    ASSERT_TRUE(ReadWriteTraceSlot(p, -1, s, 0)) << s;
    EXPECT_EQ(Read("Poly" + std::to_string(s) + ".Cuv"), curves[s]) << s;
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(TraceStoreTest, ShortIndexGivesEmptySlotsAndIsWrittenWhole) {
  Write("Poly0.Cuv", "5,4,3\r\n2,0,1\r\n");
  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 0, 0));
  EXPECT_EQ(Count(1), 5);
  EXPECT_EQ(Count(2), 2);
  EXPECT_EQ(Count(3), 0);
  ASSERT_TRUE(ReadWriteTraceSlot(p, -1, 0, 0));
  std::string text = Read("Poly0.Cuv");
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 36);
}

TEST_F(TraceStoreTest, DamagedFilesGiveEmptySlotsAndAMessage) {
  struct Case {
    const char* what;
    std::string index;
    int16_t keptSlots;
  };
  const Case cases[] = {
      {"missing", "", 0},
      {"not a number", "4,4,3\r\nabc,4,3\r\n", 1},
      {"count past the buffer", "4,4,3\r\n20000,4,3\r\n3,4,1\r\n", 1},
      {"negative count", "-3,4,3\r\n", 0},
  };
  for (const Case& c : cases) {
    SetUp();
    messages.clear();
    p.pieces.TraceSlotPointCount.fill(7);
    if (!c.index.empty()) Write("Poly0.Cuv", c.index);
    EXPECT_FALSE(ReadWriteTraceSlot(p, 1, 0, 0)) << c.what;
    EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgTraceIndexDamaged})) << c.what;
    for (int16_t s = c.keptSlots + 1; s <= pieces::kTraceSlots; ++s) EXPECT_EQ(Count(s), 0) << c.what << s;
    if (c.keptSlots > 0) {
      EXPECT_EQ(Count(1), 4) << c.what;
    }
  }
}

TEST_F(TraceStoreTest, ShortCurveFileEmptiesItsSlotAndKeepsTheFile) {
  Write("Poly0.Cuv", "4,4,3\r\n");
  Write("Poly1.Cuv", "1,2,-1\r\n3,4,0\r\n");
  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 0, 0));
  EXPECT_FALSE(ReadWriteTraceSlot(p, 1, 1, 1));
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgTraceCurveDamaged}));
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(Read("Poly1.Cuv"), "1,2,-1\r\n3,4,0\r\n");
  messages.clear();
  fs::remove(folder / "Poly1.Cuv");
  p.pieces.TraceSlotPointCount[0] = 4;
  EXPECT_FALSE(ReadWriteTraceSlot(p, 1, 1, 1)) << "a missing curve file";
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgTraceCurveDamaged}));
}

TEST_F(TraceStoreTest, FormatZeroReadsEveryPenAsZeroAndEmptySlotsTouchNoFile) {
  Write("Poly0.Cuv", "3,0,3\r\n1,4,3\r\n");
  Write("Poly1.Cuv", "0,0,-1\r\n1,1,9\r\n2,0,1\r\n");
  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 0, 0));
  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 1, 0));
  EXPECT_EQ(p.outline.Pen[1], 0);
  EXPECT_EQ(p.outline.Pen[2], 0);
  EXPECT_TRUE(ReadWriteTraceSlot(p, -1, 2, 0));
  EXPECT_FALSE(fs::exists(folder / "Poly2.Cuv"));
}

TEST_F(TraceStoreTest, FailedWriteIsToldAndLeavesTheOldFile) {
  Write("Poly0.Cuv", "3,4,3\r\n");
  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 0, 0));
  fs::remove_all(folder);
  EXPECT_FALSE(ReadWriteTraceSlot(p, -1, 0, 0));
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgTraceWriteFailed}));
}

TEST_F(TraceStoreTest, PreviewScale) {
  struct Case {
    std::vector<std::pair<float, float>> pts;
    bool drawn;
    float scale;
  };
  const Case cases[] = {
      {{{0, 0}, {0, 10}}, true, 4.6f},     // vertical: by its height
      {{{0, 0}, {10, 0}}, true, 6.0f},     // horizontal: by its width
      {{{0, 0}, {4, 3}}, true, 46.0f / 3},  // 4/3 exactly: by its height
      {{{0, 0}, {8, 3}}, true, 7.5f},      // wider: by its width
      {{{10, 0}, {0, 0}}, true, 6.0f},     // the first point the farthest right
      {{{0, 10}, {0, 0}}, true, 4.6f},     // the first point the highest
      {{{2, 2}, {2, 2}}, false, 0},        // all points coincide
  };
  for (const Case& c : cases) {
    int16_t i = 0;
    for (auto [x, y] : c.pts) ++i, p.outline.X[i] = x, p.outline.Y[i] = y;
    pieces::TracePreviewScale s;
    EXPECT_EQ(pieces::TracePreviewOf(p, i, s), c.drawn);
    if (c.drawn) {
      EXPECT_FLOAT_EQ(s.scale, c.scale);
    }
  }
}

TEST_F(TraceStoreTest, NearestWorkSegment) {
  p.geomutil.UnitsPerPixel = 0.1f;  // 64 pixels are 6.4 units
  auto& a = p.work.Aux;
  a.Count = 3;
  a.X[1] = 0, a.Y[1] = 0, a.X[2] = 10, a.Y[2] = 0, a.X[3] = 10, a.Y[3] = 10;
  p.pick.PickCursorX = 9, p.pick.PickCursorY = 3;
  EXPECT_EQ(pieces::NearestWorkSegment(p), 2);
  EXPECT_FLOAT_EQ(p.pick.PickFoundX, 10);
  EXPECT_FLOAT_EQ(p.pick.PickFoundY, 3);
  p.pick.PickCursorX = 5, p.pick.PickCursorY = 1;
  EXPECT_EQ(pieces::NearestWorkSegment(p), 1);
  p.pick.PickCursorX = 5, p.pick.PickCursorY = -7;
  EXPECT_EQ(pieces::NearestWorkSegment(p), 0) << "farther than 64 pixels";
  p.pick.PickCursorX = 10.3f, p.pick.PickCursorY = 0.0005f;
  EXPECT_EQ(pieces::NearestWorkSegment(p), 2);
  EXPECT_EQ(p.pick.PickFoundX, 10);
  EXPECT_EQ(p.pick.PickFoundY, 0) << "a foot within 0.001 of the segment's start is the start";
  a.Count = 4, a.X[4] = 20, a.Y[4] = 10;
  p.pick.PickCursorX = 25, p.pick.PickCursorY = 10;
  EXPECT_EQ(pieces::NearestWorkSegment(p), 0) << "past the end of 10,10 - 20,10: its start is 15 away";
}

TEST_F(TraceStoreTest, ReplayRestoresTheLaidCurve) {
  grading::RegisterReplayRecords(p);
  pieces::RegisterTraceRecords(p);
  auto& a = p.work.Aux;
  a.Count = 5;
  const auto read = [&](int16_t code, const std::string& fields) {
    vb::TextReader f = vb::TextReader::FromBytes(fields);
    grading::ReplayRun run;
    return p.grading.replayRecords.entries[static_cast<size_t>(code - grading::kReplayLowestCode)](p, run, f);
  };
  ASSERT_TRUE(read(-63, "1"));
  EXPECT_EQ(p.pieces.TraceCurveOption, 1);
  EXPECT_EQ(a.Count, 0);
  ASSERT_TRUE(read(-64, "1.5,2,-1,1"));
  ASSERT_TRUE(read(-64, "3,4,0,0"));
  EXPECT_EQ(a.Count, 2);
  EXPECT_EQ(a.X[1], 1.5f);
  EXPECT_EQ(a.PointMark[1], -1);
  EXPECT_EQ(a.SectionMark[1], 1);
  EXPECT_EQ(a.Y[2], 4);
  a.Count = store::kWorkBufferSize - 1;
  ASSERT_TRUE(read(-64, "5,6,0,0")) << "the buffer's last point";
  EXPECT_THROW(read(-64, "7,8,0,0"), vb::Error) << "one more than the buffer holds";
  EXPECT_EQ(a.Count, store::kWorkBufferSize);
}

TEST_F(TraceStoreTest, PreparedCurveIsLaidAtTheFirstPick) {
  Write("Poly0.Cuv", "3,4,2\r\n");
  Write("Poly1.Cuv", "0,0,-1\r\n4,2,9\r\n2,4,1\r\n");
  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 0, 0));
  p.pieces.CurrentTraceSlot = 1;
  pieces::PrepareTraceCurve(p);
  auto& a = p.work.Aux;
  ASSERT_EQ(a.Count, 3);
  EXPECT_EQ(a.X[1], -2);  // centred on the middle of the box (2, 2)
  EXPECT_EQ(a.Y[1], -2);
  EXPECT_EQ(a.PointMark[1], 1);
  EXPECT_EQ(a.PointMark[2], -1) << "a stroke starts";
  EXPECT_EQ(a.SectionMark[2], 1);
  EXPECT_EQ(a.PointMark[3], 1);
  EXPECT_EQ(a.SectionMark[3], 0);
  pieces::RegisterTraceOperations(p);
  p.command.input.StepX[0] = 10, p.command.input.StepY[0] = 20;
  const auto op = p.command.stepOps.ops[static_cast<size_t>(-84 - command::kStepOpLowest)];
  ASSERT_NE(op, nullptr);
  op(p, -84);
  EXPECT_EQ(a.X[1], 8);
  EXPECT_EQ(a.Y[3], 22);
  p.pieces.CurrentTraceSlot = 2;  // an empty slot: no curve to lay
  pieces::PrepareTraceCurve(p);
  EXPECT_EQ(a.Count, 0);
}

// The drawn curve runs through the stored control points only: a plain point
// (pen 0) between two corners leaves one straight span from the first point.
TEST_F(TraceStoreTest, DrawnCurveRunsFromTheFirstPointThroughTheControlPointsOnly) {
  Write("Poly0.Cuv", "3,4,2\r\n");
  Write("Poly1.Cuv", "3,5,-1\r\n7,1,0\r\n10,6,-1\r\n");
  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 0, 0));
  ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 1, 0));
  p.pieces.CurrentTraceSlot = 1;
  pieces::DrawTraceCurve(p);
  const auto& a = p.work.Aux;
  ASSERT_EQ(a.Count, 2);
  EXPECT_EQ(a.X[1], 3);
  EXPECT_EQ(a.Y[1], 5);
  EXPECT_EQ(a.X[2], 10);
  EXPECT_EQ(a.Y[2], 6);
  EXPECT_EQ(p.outline.Y[2], 1) << "the trace itself is left as it was";
}

// ---- The commands that change the store ------------------------------------------------

struct TraceCommandTest : TraceStoreTest {
  void Run(std::string_view verb, std::string_view confirm = "Y") {
    auto& r = p.command.record;
    r.CommandPrefix = "Tra", r.CommandVerb = std::string(verb), r.CommandDone = 0;
    p.command.input.StepText[0] = std::string(confirm);
    pieces::RunPcsCommand(p);
  }
  void OneCurve() {
    Write("Poly0.Cuv", "3,4,2\r\n");
    Write("Poly1.Cuv", "0,0,-1\r\n5,3,1\r\n10,0,-1\r\n");
    ASSERT_TRUE(ReadWriteTraceSlot(p, 1, 0, 0));
    p.pieces.CurrentTraceSlot = 1;
  }
};

TEST_F(TraceCommandTest, MirrorKeepsTheEndsAndRewritesTheCurve) {
  OneCurve();
  Run("MirrTra", "N");
  EXPECT_EQ(p.command.record.CommandDone, 0);
  Run("MirrTra");
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Read("Poly1.Cuv"), "0,0,-1\r\n5,-3,1\r\n10,0,-1\r\n");
  EXPECT_EQ(Read("Poly0.Cuv"), "3,4,2\r\n") << "the index is not rewritten";
}

TEST_F(TraceCommandTest, DeleteEmptiesTheSlotAndKeepsItsFile) {
  OneCurve();
  Run("DelTra");
  EXPECT_EQ(p.pieces.CurrentTraceSlot, 0);
  EXPECT_EQ(Count(1), 0);
  EXPECT_EQ(Read("Poly0.Cuv").substr(0, 7), "0,0,0\r\n");
  EXPECT_TRUE(fs::exists(folder / "Poly1.Cuv"));
  EXPECT_EQ(p.command.MacroLayer, 0) << "not journaled";
}

TEST_F(TraceCommandTest, DeleteThatCannotWriteTheIndexKeepsTheSlot) {
  OneCurve();
  fs::remove_all(folder);
  Run("DelTra");
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(p.pieces.CurrentTraceSlot, 1);
  EXPECT_EQ(Count(1), 3);
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgTraceWriteFailed}));
}

// A verb of the trace family this program does not know changes nothing and
// still counts as done.
TEST_F(TraceCommandTest, AnUnknownVerbChangesNothingAndIsDone) {
  OneCurve();
  Run("Unheard");
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(p.pieces.CurrentTraceSlot, 1);
  EXPECT_EQ(Read("Poly1.Cuv"), "0,0,-1\r\n5,3,1\r\n10,0,-1\r\n");
  EXPECT_TRUE(messages.empty());
}

TEST_F(TraceCommandTest, SetLengthCalibratesInDrawingUnits) {
  auto& in = p.command.input;
  in.StepX[0] = 0, in.StepY[0] = 0, in.StepX[1] = 3, in.StepY[1] = 4, in.StepValue[2] = 10;
  p.viewScale.CurrentZoom = 3;  // the zoom plays no part
  Run("SetLength");
  EXPECT_FLOAT_EQ(p.shell.TraceLengthRatio, 2);
  EXPECT_EQ(p.command.record.CommandDone, 1);
  // Picks on one point, or no length typed, calibrate nothing: the scale stays.
  const struct {
    float x2, length;
  } kRefused[] = {{0, 10}, {3, 0}, {3, -5}};
  for (const auto& c : kRefused) {
    in.StepX[1] = c.x2, in.StepY[1] = c.x2 == 0 ? 0 : 4, in.StepValue[2] = c.length;
    Run("SetLength");
    EXPECT_FLOAT_EQ(p.shell.TraceLengthRatio, 2) << c.x2 << " " << c.length;
    EXPECT_EQ(p.command.record.CommandDone, 0) << c.x2 << " " << c.length;
  }
}

}  // namespace
