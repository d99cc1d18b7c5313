// LOAD DXF of the marker file window: a DXF file read as a draw-only
// drawing, its points from slot -32762, and the failures that keep the
// marker as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dxf_builder.h"
#include "exchange_fixture.h"
#include "marker/exchange/drawing_import.h"
#include "marker/exchange/exchange.h"
#include "marker/words/messages.h"
#include "platform/ui_dialogs.h"

namespace {

using exchange_test::Dxf;
using exchange_test::ExchangeTest;
namespace ex = marker::exchange;
namespace files = marker::files;

struct Answers : marker::words::MarkerMessageRecorder {
  std::vector<int16_t> shown;
  int16_t answer = 1;
  int16_t Shown(int16_t n, std::string_view) override {
    shown.push_back(n);
    return answer;
  }
};

struct Pt {
  float x, y;
  int16_t kind;
  bool operator==(const Pt&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Pt& q) { return o << "(" << q.x << "," << q.y << " k" << q.kind << ")"; }

struct DrawingImportTest : ExchangeTest {
  Answers answers;
  void SetUp() override {
    ExchangeTest::SetUp();
    p.words.messages.Recorder = &answers;
    p.exchange.DxfScaleFactor = 1;
  }
  void Import(const std::string& text) {
    Put("Mak/D.dxf", text);
    t.windows.ExpectFile("C:\\ProTamsu\\Mak\\D.dxf");
    ex::MkImportDxfDrawing(p);
  }
  std::vector<Pt> Points() {
    std::vector<Pt> out;
    const auto& st = p.pieces.MarkerPointStore;
    for (int32_t k = -32762; k <= p.pieces.Piece(1).FirstPoint; ++k) {
      const size_t a = files::PointStore::At(k);
      out.push_back({st.SourceX[a], st.SourceY[a], st.PointKind[a]});
      EXPECT_EQ(st.PlacedKind[a], 6);
      EXPECT_EQ(st.PointStyle[a], 0);
    }
    return out;
  }
  static Dxf Entities() { return Dxf().Section("ENTITIES"); }
};

TEST_F(DrawingImportTest, EntitiesBecomeMovesAndLines) {
  const Dxf spline = Entities().P(0, "SPLINE").P(8, "0").P(10, "1").P(20, "2").P(10, "3").P(20, "4").P(10, "5").P(20, "0");
  const struct {
    const char* what;
    std::string body;
    float resolution;
    std::vector<Pt> points;
  } kCases[] = {
      {"one LINE", Entities().Line("0", 0, 0, 100, 50).text, 1, {{0, 0, 0}, {100, 50, 2}}},
      {"four vertices", Entities().Polyline("0", {{0, 0}, {10, 0}, {10, 5}, {0, 5}}).text, 1,
       {{0, 0, 0}, {10, 0, 2}, {10, 5, 2}, {0, 5, 2}}},
      {"two polylines each start with a move",
       Entities().Polyline("0", {{0, 0}, {1, 0}}).Polyline("0", {{5, 5}, {6, 5}}).text, 1,
       {{0, 0, 0}, {1, 0, 2}, {5, 5, 0}, {6, 5, 2}}},
      {"1/10 divides every coordinate", Entities().Line("0", 10, 20, 300, 400).text, 10, {{1, 2, 0}, {30, 40, 2}}},
      {"circles, arcs, texts and inserts leave no trace",
       Entities().P(0, "CIRCLE").P(10, "5").P(20, "5").P(40, "2").P(0, "ARC").P(10, "1").P(20, "1").Text("0", 3, 3, 1, "A")
           .P(0, "INSERT").P(2, "B").P(10, "9").P(20, "9").text,
       1, {}},
      {"a -1 or empty code line takes no value", Entities().P(0, "LINE").text + "-1\r\n\r\n10\r\n4\r\n20\r\n3\r\n11\r\n8\r\n21\r\n6\r\n", 1,
       {{4, 3, 0}, {8, 6, 2}}},
      {"a closed polyline gets its closing line",
       Entities().Polyline("0", {{0, 0}, {10, 0}, {10, 5}}, 1).text, 1,
       {{0, 0, 0}, {10, 0, 2}, {10, 5, 2}, {0, 0, 2}}},
      {"a spline starts with a move", spline.text, 1, {{1, 2, 0}, {3, 4, 2}, {5, 0, 2}}},
      {"negative coordinates stay", Entities().Line("0", -5, -6, 7, 8).text, 1, {{-5, -6, 0}, {7, 8, 2}}},
  };
  for (const auto& c : kCases) {
    p.exchange.DxfScaleFactor = c.resolution;
    p.fabric.FabricWidth = 20;
    Import(Dxf{c.body}.EndSec().Eof().text);
    EXPECT_TRUE(answers.shown.empty()) << c.what;
    EXPECT_EQ(p.pieces.MarkerDrawingFlag, 1) << c.what;
    ASSERT_EQ(p.pieces.MarkerPieceCount, 1) << c.what;
    const files::MarkerPiece& d = p.pieces.Piece(1);
    EXPECT_EQ(d.LaidFlag, 2) << c.what;
    EXPECT_EQ(Points(), c.points) << c.what;
    float maxX = 0, maxY = 0;
    for (const Pt& q : c.points) maxX = std::max(maxX, q.x), maxY = std::max(maxY, q.y);
    EXPECT_EQ(p.fabric.UsedLength, maxX) << c.what;
    EXPECT_EQ(d.XMax, maxX) << c.what;
    EXPECT_EQ(d.YMax, maxY) << c.what;
    EXPECT_EQ(d.PosX, maxX / 2) << c.what;
    EXPECT_EQ(p.fabric.FabricWidth, std::max(20.0f, maxY)) << c.what;
  }
}

TEST_F(DrawingImportTest, AFailedOrCancelledReadKeepsTheMarker) {
  Import(Dxf(Entities()).Line("0", 0, 0, 100, 50).EndSec().Eof().text);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  const int32_t last = p.pieces.Piece(1).FirstPoint;
  // A bad number names the file (message 116) and the drawing stays.
  Import(Dxf(Entities()).P(0, "LINE").P(10, "12abc").P(20, "1").EndSec().Eof().text);
  EXPECT_EQ(answers.shown, std::vector<int16_t>{marker::words::kMkMsgImportStopped});
  EXPECT_EQ(p.pieces.Piece(1).FirstPoint, last);
  EXPECT_EQ(p.fabric.UsedLength, 100);
  // An unreadable file, and a cancel.
  answers.shown.clear();
  t.windows.ExpectFile("C:\\ProTamsu\\Mak\\Missing.dxf");
  ex::MkImportDxfDrawing(p);
  EXPECT_EQ(answers.shown, std::vector<int16_t>{marker::words::kMkMsgImportStopped});
  t.windows.ExpectFileCancel();
  ex::MkImportDxfDrawing(p);
  EXPECT_EQ(p.pieces.Piece(1).FirstPoint, last);
  // A changed marker asks message 6 first; No keeps it.
  answers.shown.clear();
  p.pieces.MarkerModified = 1;
  answers.answer = platform::ui::kAnswerNo;
  Import(Dxf(Entities()).Line("0", 0, 0, 7, 7).EndSec().Eof().text);
  EXPECT_EQ(answers.shown, std::vector<int16_t>{marker::words::kMkMsgChangedMarker});
  EXPECT_EQ(p.fabric.UsedLength, 100);
  EXPECT_TRUE(t.windows.failures.empty());
}

TEST_F(DrawingImportTest, TooManyPointsIsRefusedNotWrittenPastTheStore) {
  std::string body = "0\r\nSPLINE\r\n";
  body.reserve(ex::kMaxDrawingPoints * 16);
  for (size_t k = 0; k <= ex::kMaxDrawingPoints; ++k) body += "10\r\n1\r\n20\r\n1\r\n";
  auto reader = dxf::DxfPairReader::FromBytes(body);
  std::vector<ex::DrawingPoint> points;
  ex::DrawingReadError error;
  EXPECT_FALSE(ex::ReadDxfDrawing(reader, 1, points, error));
  EXPECT_EQ(points.size(), ex::kMaxDrawingPoints);
  EXPECT_NE(error.why.find("688103"), std::string::npos);
}

}  // namespace
