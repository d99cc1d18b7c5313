// Grading traces: DeBug.fil recording and compare, ReCompose.fil recording
// and read-back.
#include "cad/store/traces.h"

#include <gmock/gmock.h>

#include <cstring>
#include <fstream>
#include <limits>

#include "common/vb_error.h"

#include "store_fixture.h"

using namespace tamsu::store;
using storetest::StoreFixture;
namespace fs = std::filesystem;

namespace {

struct Traces : StoreFixture {
  // Traces the numbers each command makes, command k (1-based) making perCommand[k - 1].
  void Run(const std::vector<std::vector<int16_t>>& perCommand) {
    p.command.ReplayState[0] = 1;
    for (size_t k = 0; k < perCommand.size(); ++k) {
      p.layers.LayerCommandCount[p.layers.CurrentLayer] = static_cast<int16_t>(k + 1);
      for (int16_t n : perCommand[k]) {
        int16_t m = n;
        TraceDebugNumber(p, m);
      }
    }
  }
  void Record(const std::vector<std::vector<int16_t>>& run) {
    BeginDebugRecording(p);
    Run(run);
    EndDebugRecording(p, 1);
  }
  const std::vector<std::vector<int16_t>> kSix = {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}};
};

TEST_F(Traces, NothingIsRecordedOutsideAReplayNorNumberZero) {
  BeginDebugRecording(p);
  int16_t n = 5;
  TraceDebugNumber(p, n);  // no replay
  p.command.ReplayState[0] = 1;
  n = 0;
  TraceDebugNumber(p, n);
  EndDebugRecording(p, 1);
  EXPECT_EQ(Read("DeBug.fil"), "");
  EXPECT_EQ(p.traces.GradeTraceMode, 1);
}

TEST_F(Traces, AModeWithoutItsFileTracesNothing) {
  p.traces.GradeTraceMode = 2;
  p.traces.RecomposeMode = 3;
  p.command.ReplayState[0] = 1;
  int16_t n = 5;
  TraceDebugNumber(p, n);
  float x = 1, y = 2;
  int16_t a = 3, b = 4;
  int32_t c = 5;
  TraceRecomposePoint(p, x, y, a, b, c);
  EXPECT_EQ(p.traces.DebugRecordNumber, 0);
  EXPECT_EQ(x, 1);
  EXPECT_FALSE(fs::exists(temp / "DeBug.fil"));
}

TEST_F(Traces, RecordsAreCommandAndNumberLittleEndian) {
  Record({{1}, {0x0102}});
  EXPECT_EQ(Read("DeBug.fil"), std::string("\x01\x00\x01\x00\x02\x00\x02\x01", 8));
}

TEST_F(Traces, CompareReportsTheFirstDifference) {
  const struct {
    const char* what;
    std::vector<std::vector<int16_t>> replay;
    int16_t command, found, expected;
    int32_t recordAfter;  // DebugRecordNumber at the end
  } kCases[] = {
      {"unchanged", {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10}, {11, 12}}, 0, 0, 0, 12},
      {"another number", {{1, 2}, {3, 5}, {5, 6}}, 2, 5, 4, 6},
      {"two differences: the first stands", {{1, 2}, {3, 5}, {5, 7}}, 2, 5, 4, 6},
      // Command 5 makes one number more: it meets command 6's first record;
      // the trace steps back to the last record of command 5.
      {"one element more", {{1, 2}, {3, 4}, {5, 6}, {7, 8}, {9, 10, 99}}, 5, -2, 6, 10},
      // Command 2 makes one number less: command 3 meets command 2's record.
      {"one element less", {{1, 2}, {3}, {5}}, 2, -1, 2, 5},
  };
  for (const auto& c : kCases) {
    Record(kSix);
    BeginDebugCompare(p);
    Run(c.replay);
    EXPECT_EQ(p.traces.TraceMismatchCommand, c.command) << c.what;
    EXPECT_EQ(p.traces.TraceMismatchFound, c.found) << c.what;
    if (c.found) {
      EXPECT_EQ(p.traces.TraceMismatchExpected, c.expected) << c.what;
    }
    EXPECT_EQ(p.traces.DebugRecordNumber, c.recordAfter) << c.what;
    EndDebugCompare(p);
    EXPECT_EQ(p.traces.GradeTraceMode, 1);
  }
}

TEST_F(Traces, RecordingEmptiesTheFileFirst) {
  Record(kSix);
  Record({{1, 2}});
  EXPECT_EQ(Read("DeBug.fil").size(), 8u);
  BeginDebugCompare(p);
  Run({{1, 2}, {3, 4}});  // past the shorter recording: no stale record matches
  EXPECT_NE(p.traces.TraceMismatchFound, 0);
  EndDebugCompare(p);
}

TEST_F(Traces, NewPointsAndVerticesAreTraced) {
  BeginDebugRecording(p);
  p.command.ReplayState[0] = 1;
  UseLayer(7);
  p.layers.LayerCommandCount[7] = 3;
  AddPoint(p, ElemPoint, 0, 0, 0, 0);
  BeginObject(p, KindPattern);
  float v = 1;
  AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 0);  // the chain start: v becomes 0
  v = 1;
  AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 0);
  TraceObjectVertices(p, p.store.CurrentObject);
  EndDebugRecording(p, 1);
  EXPECT_EQ(Read("DeBug.fil"), std::string("\x03\x00\x01\x00" "\x03\x00\x01\x00" "\x03\x00\x02\x00", 12));
}

TEST_F(Traces, RecomposeValuesComeBackOnReplay) {
  p.command.ReplayState[0] = 1;
  BeginRecomposeRecording(p);  // an earlier recording: the next one starts afresh
  float ox = 9, oy = 9;
  int16_t oa = 9, ob = 9;
  int32_t oc = 9;
  TraceRecomposePoint(p, ox, oy, oa, ob, oc);
  EndRecomposeRecording(p, 1);
  BeginRecomposeRecording(p);
  float x = 1.5f, y = -2.25f;
  int16_t a = 7, b = -8;
  int32_t c = 100000;
  TraceRecomposePoint(p, x, y, a, b, c);
  EndRecomposeRecording(p, 1);
  EXPECT_EQ(Read("ReCompose.fil").size(), 16u);

  BeginRecomposeReadBack(p);
  EXPECT_EQ(p.traces.RecomposeMode, 3);
  float x2 = 0, y2 = 0;
  int16_t a2 = 0, b2 = 0;
  int32_t c2 = 0;
  TraceRecomposePoint(p, x2, y2, a2, b2, c2);
  EXPECT_EQ(x2, 1.5f);
  EXPECT_EQ(y2, -2.25f);
  EXPECT_EQ(a2, 7);
  EXPECT_EQ(b2, -8);
  EXPECT_EQ(c2, 100000);
  float x3 = 4;  // past the recording: the computed values stay
  TraceRecomposePoint(p, x3, y2, a2, b2, c2);
  EXPECT_EQ(x3, 4);
  EndRecomposeReadBack(p);
  EXPECT_EQ(p.traces.RecomposeMode, 1);
}

}  // namespace

namespace {

// A read-back record whose x or y is not a number is damaged: refused with
// an error the replay reports, and the computed values stay.
TEST_F(Traces, ARecomposeRecordThatIsNotANumberIsRefused) {
  const float kBad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                        -std::numeric_limits<float>::infinity()};
  for (float bad : kBad) {
    for (int field : {0, 4}) {
      std::string record(16, '\0');
      std::memcpy(record.data() + field, &bad, 4);
      { std::ofstream(temp / "ReCompose.fil", std::ios::binary) << record; }
      p.command.ReplayState[0] = 1;
      p.traces.RecomposeMode = 1;
      BeginRecomposeReadBack(p);
      float x = 1, y = 2;
      int16_t a = 3, b = 4;
      int32_t c = 5;
      int error = 0;
      try {
        TraceRecomposePoint(p, x, y, a, b, c);
      } catch (const vb::Error& e) {
        error = e.number;
      }
      EndRecomposeReadBack(p);
      EXPECT_EQ(error, vb::kErrTypeMismatch) << bad << " at " << field;
      EXPECT_EQ(x, 1);
      EXPECT_EQ(y, 2);
      EXPECT_EQ(a, 3);
    }
  }
}

}  // namespace
