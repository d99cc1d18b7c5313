// LOAD DXF of the marker file window: a DXF file read as a draw-only
// drawing, its points from slot -32762, and the failures that keep the
// marker as it was.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "dxf_builder.h"
#include "exchange_fixture.h"
#include "marker/exchange/drawing_import.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/view/texts.h"
#include "marker/words/messages.h"
#include "platform/ui_dialogs.h"

namespace {

using exchange_test::Dxf;
using exchange_test::ExchangeTest;
namespace ex = marker::exchange;
namespace files = marker::files;

struct Answers : marker::words::MarkerMessageRecorder {
  std::vector<int16_t> shown;
  std::string last;  // the extra text of the last message
  int16_t answer = 1;
  int16_t Shown(int16_t n, std::string_view extra) override {
    shown.push_back(n);
    last = extra;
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
      {"a scale that is no number reads the file's own figures", Entities().Line("0", 0, 0, 100, 50).text,
       std::numeric_limits<float>::quiet_NaN(), {{0, 0, 0}, {100, 50, 2}}},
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

TEST_F(DrawingImportTest, RallyRepairsACopyBesideTheFileWhateverItsFolderIsCalled) {
  p.exchange.DxfRallyOption = 1;
  const std::string crlf = Dxf(Entities()).Line("0", 0, 0, 100, 50).EndSec().Eof().text;
  std::string lf;
  for (char ch : crlf)
    if (ch != '\r') lf += ch;
  Put("Mak.v2/D.dxf", lf);
  t.windows.ExpectFile("C:\\ProTamsu\\Mak.v2\\D.dxf");
  ex::MkImportDxfDrawing(p);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1) << answers.last;
  EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Mak.v2\\DNew.Dxf");
  EXPECT_EQ(p.pieces.GarmentBaseName, "C:\\ProTamsu\\Mak.v2\\D");
  EXPECT_FALSE(std::filesystem::exists(Host("MakNew.Dxf")));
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

namespace {

struct HpglPt {
  float x, y;
  int16_t kind, pen;
  bool operator==(const HpglPt&) const = default;
};
std::ostream& operator<<(std::ostream& o, const HpglPt& q) {
  return o << "(" << q.x << "," << q.y << " k" << q.kind << " p" << q.pen << ")";
}

std::vector<HpglPt> Read(const std::string& text, float base, std::vector<std::string>* labels = nullptr,
                         std::vector<ex::DrawingPoint>* raw = nullptr) {
  std::vector<ex::DrawingPoint> points;
  std::vector<std::string> l;
  ex::DrawingReadError error;
  EXPECT_TRUE(ex::ReadHpglDrawing(text, {base}, points, l, error)) << text << ": " << error.why;
  std::vector<HpglPt> out;
  for (const auto& d : points) out.push_back({d.x, d.y, d.kind, d.pen});
  if (labels) *labels = l;
  if (raw) *raw = points;
  return out;
}

TEST(HpglDrawingRead, InstructionsBecomeMovesLinesAndPens) {
  const struct {
    const char* what;
    std::string text;
    float base;
    std::vector<HpglPt> points;
  } kCases[] = {
      {"1016 lpi into cm", "IN;SP1;PU0,0;PD400,0,400,400;", 400, {{0, 0, 0, 5}, {1, 0, 2, 5}, {1, 1, 2, 5}}},
      {"PR after PA", "SP1;PA100,100;PR10,0;", 1, {{100, 100, 0, 5}, {110, 100, 0, 5}}},
      {"IP shifts by P1", "SP1;IP10,20,1010,1020;PA100,100;", 10, {{11, 12, 0, 5}}},
      {"SC takes the x ratio for both axes", "SP1;IP0,0,100,100;SC0,200,0,50;PA100,100;", 1, {{50, 50, 0, 5}}},
      {"PD alone lowers the pen", "SP1;PU0,0;PD;PA5,5;", 1, {{0, 0, 0, 5}, {5, 5, 2, 5}}},
      {"an odd coordinate count drops the last x", "SP1;PU1,2,3;PD4,5;", 1, {{1, 2, 0, 5}, {4, 5, 2, 5}}},
      {"small mnemonics are read over", "SP1;PU1,1;pd9,9;PD2,2;", 1, {{1, 1, 0, 5}, {2, 2, 2, 5}}},
      {"pens 1 and 2: the last pen added is 5", "SP1;PU0,0;PD1,0;SP2;PD2,0;SP1;PD3,0;", 1,
       {{0, 0, 0, 6}, {1, 0, 2, 6}, {2, 0, 2, 5}, {3, 0, 2, 6}}},
  };
  for (const auto& c : kCases) EXPECT_EQ(Read(c.text, c.base), c.points) << c.what;
}

TEST(HpglDrawingRead, LabelsTakeFourSlots) {
  std::vector<std::string> labels;
  std::vector<ex::DrawingPoint> raw;
  Read("SP1;SI0.4,0.6;LO5;DI0,1;PU10,20;LBHELLO\x03PU1,1;LBA,B;", 1, &labels, &raw);
  EXPECT_EQ(labels, (std::vector<std::string>{"HELLO", "A,B"}));  // a label keeps its commas
  ASSERT_EQ(raw.size(), 8u);  // the move under each label is its anchor
  EXPECT_EQ(raw[0].kind, 51);
  EXPECT_EQ(raw[0].x, 10);
  EXPECT_EQ(raw[0].y, 20);
  EXPECT_FLOAT_EQ(raw[1].x, 0.2f);
  EXPECT_FLOAT_EQ(raw[1].y, 0.3f);
  EXPECT_EQ(raw[2].x, 5);
  EXPECT_FLOAT_EQ(raw[2].y, 90);
  EXPECT_EQ(raw[3].x, 1);
  EXPECT_EQ(raw[4].x, 1);  // the second label at the move before it
  EXPECT_EQ(raw[7].x, 2);  // and its record
  // An empty label writes none and ends there: what follows is read again.
  EXPECT_EQ(Read("SP1;PU0,0;LB\x03PU5,5;", 1, &labels), (std::vector<HpglPt>{{0, 0, 0, 5}, {5, 5, 0, 5}}));
  EXPECT_TRUE(labels.empty());
}

TEST(HpglDrawingRead, FaultsAreNamed) {
  const struct {
    const char* text;
    const char* why;
    int16_t word;  // or a MakMess record
  } kCases[] = {{"SP1;PU1-2,3;", "not a number", 0},
                {"SP1;SP2;SP3;SP4;SP5;SP6;SP7;SP8;SP9;", "ninth pen", 0},
                {"", "", ex::kWordHpglNothing},
                {"IN;SP1;PU;", "", ex::kWordHpglNothing},
                {"IP0,0,1000000,1000000;SC0,0.000000000000000000000000000000000001,0,1;PA1000000,0;", "",
                 ex::kWordHpglOutOfRange}};
  for (const auto& c : kCases) {
    std::vector<ex::DrawingPoint> points;
    std::vector<std::string> labels;
    ex::DrawingReadError error;
    EXPECT_FALSE(ex::ReadHpglDrawing(c.text, {1}, points, labels, error)) << c.text;
    EXPECT_NE(error.why.find(c.why), std::string::npos) << c.text << ": " << error.why;
    EXPECT_EQ(error.word, c.word) << c.text;
  }
}

TEST_F(DrawingImportTest, LoadHpglSeedsFromTheExchangePathAndKeepsThePlotFile) {
  p.shell.settings.CurrentPlotterSlot = 1;
  p.shell.settings.PlotterSetupTable[1].Resolution = 1016;
  p.shell.settings.MarkerUnitLabel = "cm";
  p.shell.settings.MkPlotFileName = "C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt";
  p.exchange.MarkerExchangePath = "C:\\ProTamsu\\Mak\\Old.dxf";
  Put("Mak/D.plt", "IN;SP1;PU0,0;PD400,0,400,400;PU400,0;LBOK\x03");
  t.windows.ExpectFile("C:\\ProTamsu\\Mak\\D.plt");
  ex::MkImportHpglDrawing(p);
  EXPECT_EQ(t.windows.log.back().file.fileName, "Old.dxf");
  EXPECT_EQ(t.windows.log.back().file.initDir, "C:\\ProTamsu\\Mak\\");
  EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Mak\\D.plt");
  EXPECT_EQ(p.shell.settings.MkPlotFileName, "C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt");
  EXPECT_TRUE(answers.shown.empty());
  ASSERT_EQ(p.pieces.MarkerDrawingFlag, 1);
  EXPECT_EQ(p.pieces.Piece(1).FirstPoint, -32762 + 6);
  EXPECT_EQ(p.fabric.UsedLength, 1);
  p.texts.MkCurrentText.clear();
  marker::view::MkTextRecord(p, 1);
  EXPECT_EQ(p.texts.MkCurrentText, "OK");
  // A ninth pen names the file and keeps the drawing.
  Put("Mak/Bad.plt", "SP1;SP2;SP3;SP4;SP5;SP6;SP7;SP8;SP9;PU0,0;");
  t.windows.ExpectFile("C:\\ProTamsu\\Mak\\Bad.plt");
  ex::MkImportHpglDrawing(p);
  EXPECT_EQ(answers.shown, std::vector<int16_t>{marker::words::kMkMsgImportStopped});
  EXPECT_EQ(p.pieces.Piece(1).FirstPoint, -32762 + 6);
  marker::view::MkTextRecord(p, 1);
  EXPECT_EQ(p.texts.MkCurrentText, "OK");
  EXPECT_TRUE(t.windows.failures.empty());
}

}  // namespace
