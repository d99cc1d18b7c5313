// LOAD Pcs and LOAD All of the marker file window: HP-GL plot files read
// into pieces, their inner lines and labels, and the refusals that leave the
// marker as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "exchange_fixture.h"
#include "marker/command/engine.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/hpgl_pieces.h"
#include "marker/view/piece_drawing.h"
#include "marker/view/texts.h"
#include "marker/view/labels.h"
#include "marker/words/messages.h"
#include "platform/canvas.h"
#include "testing/raster_match.h"

namespace {

using exchange_test::ExchangeTest;
namespace ex = marker::exchange;
namespace files = marker::files;

// A square of side `a` plotter units with its lower left corner at (x, y),
// drawn from there counter-clockwise and closed.
std::string Square(int x, int y, int a) {
  auto n = [](int v) { return std::to_string(v); };
  return "PU" + n(x) + "," + n(y) + ";PD" + n(x + a) + "," + n(y) + "," + n(x + a) + "," + n(y + a) + "," + n(x) +
         "," + n(y + a) + "," + n(x) + "," + n(y) + ";";
}

struct HpglImportTest : ExchangeTest {
  struct ShownList : marker::words::MarkerMessageRecorder {
    std::vector<std::pair<int16_t, std::string>> list;
    std::deque<int16_t> answers;  // the user's answers to questions, in order; none is 0
    int16_t Shown(int16_t n, std::string_view extra) override {
      list.emplace_back(n, std::string(extra));
      if (answers.empty()) return 0;
      const int16_t a = answers.front();
      answers.pop_front();
      return a;
    }
  } shown;
  void SetUp() override {
    ExchangeTest::SetUp();
    p.shell.settings.MarkerUnitFactor = 1;  // millimetres: 40 plotter units a millimetre at 1016 lpi
    p.shell.settings.CurrentPlotterSlot = 1;
    p.shell.settings.PlotterSetupTable[1].Resolution = 1016;
    p.words.messages.Recorder = &shown;
  }
  void Import(const std::string& text, int16_t mode) {
    Put("Mak/P.plt", text);
    t.windows.ExpectFile("C:\\ProTamsu\\Mak\\P.plt");
    ex::MkImportHpglPieces(p, mode);
  }
  files::MarkerPiece& Piece(int n) { return p.pieces.Piece(n); }
  std::vector<int16_t> Kinds(int n) {
    std::vector<int16_t> k;
    const files::MarkerPiece& pc = Piece(n);
    for (int32_t s = pc.FirstPoint; s < pc.FirstPoint + pc.OutlineCount + pc.InnerCount; ++s)
      k.push_back(p.pieces.MarkerPointStore.PlacedKind[files::PointStore::At(s)]);
    return k;
  }
};

TEST_F(HpglImportTest, ClosedOutlinesOfTwentyMillimetresBecomeLaidPiecesOfCodeHpgl) {
  const struct {
    const char* what;
    std::string text;
    int16_t mode;
    int16_t pieces;
    int16_t refusal;  // the MakMess record of message 124's reason; 0: read
  } kCases[] = {
      {"10 mm square: too small", "IN;" + Square(0, 0, 400), 0, 0, 145},
      {"10 mm square, LOAD All", "IN;" + Square(0, 0, 400), 1, 0, 145},
      {"25 mm square", "IN;" + Square(0, 0, 1000), 0, 1, 0},
      {"never closed", "IN;PU0,0;PD1000,0,1000,1000,0,1000,0,1;", 0, 0, 145},
      {"lower-case pd is ignored with its values", "IN;PU0,0;pd1000,0,1000,1000,0,1000,0,0;", 0, 0, 145},
      {"an empty file", "", 1, 0, 144},
  };
  for (const auto& c : kCases) {
    // A marker of one piece before; a refused file leaves it.
    int16_t mode = 0;
    Import("IN;" + Square(0, 0, 2000), mode);
    ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
    shown.list.clear();
    mode = c.mode;
    Import(c.text, mode);
    if (c.refusal != 0) {
      ASSERT_EQ(shown.list.size(), 1u) << c.what;
      EXPECT_EQ(shown.list[0].first, marker::words::kMkMsgHpglNotImported) << c.what;
      EXPECT_NE(shown.list[0].second.find("P.plt"), std::string::npos) << c.what;
      EXPECT_EQ(p.pieces.MarkerPieceCount, 1) << c.what;
      EXPECT_FLOAT_EQ(p.pieces.Piece(1).PlacedXMax, 50) << c.what;
      continue;
    }
    ASSERT_EQ(p.pieces.MarkerPieceCount, c.pieces) << c.what;
    EXPECT_TRUE(shown.list.empty()) << c.what;
    EXPECT_EQ(p.pieces.Code(1).CodeName, "HPGL") << c.what;
    EXPECT_EQ(p.pieces.GarmentCodeCount, 1) << c.what;
    EXPECT_EQ(p.pieces.Code(1).CodeAssortCount, 1) << c.what << ": one garment of the code, as laid";
    EXPECT_EQ(p.pieces.Line(1).LineCodeName, "HPGL") << c.what;
    EXPECT_EQ(p.pieces.Line(1).LinePieceCount, c.pieces) << c.what;
  }
  // The 25 mm square: five outline points, laid at its centre. A garment
  // loaded before left its name: the plot's line and its code still name
  // one garment, so the line is found as the code's.
  p.fabric.FabricWidth = 10;
  p.pieces.GarmentBaseName = "Shirt";
  int16_t mode = 0;
  Import(Square(0, 0, 1000), mode);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  EXPECT_EQ(p.pieces.Code(1).CodeGarmentBase, p.pieces.Line(1).LineGarmentBase);
  EXPECT_EQ(Piece(1).FirstPoint, files::kFirstGarmentSlot);
  EXPECT_EQ(Piece(1).OutlineCount, 5);
  EXPECT_EQ(Piece(1).InnerCount, 0);
  EXPECT_EQ(Kinds(1), (std::vector<int16_t>{0, 1, 1, 1, 1}));
  EXPECT_FLOAT_EQ(Piece(1).PosX, 12.5f);
  EXPECT_FLOAT_EQ(Piece(1).PosY, 12.5f);
  EXPECT_EQ(Piece(1).LaidFlag, 1) << "laid as a piece, not a drawing";
  EXPECT_EQ(p.texts.MkTextCount, 0) << "a plot without labels gives no text";
  // The plot was chosen in an open dialog, one that wants an existing file.
  bool opened = false;
  for (const auto& shown : t.windows.log)
    if (shown.kind == "file") opened = !shown.file.save && shown.file.fileMustExist;
  EXPECT_TRUE(opened);
  EXPECT_FLOAT_EQ(p.fabric.FabricWidth, 25);
  const size_t second = files::PointStore::At(Piece(1).FirstPoint + 1);
  EXPECT_FLOAT_EQ(p.pieces.MarkerPointStore.PlacedX[second], 25);
  EXPECT_FLOAT_EQ(p.pieces.MarkerPointStore.SourceX[second], 12.5f);
  // With no unit set the plot is read in millimetres.
  p.shell.settings.MarkerUnitFactor = 0;
  Import(Square(0, 0, 1000), mode);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  EXPECT_FLOAT_EQ(Piece(1).PlacedXMax, 25);
}

// A piece read in over one of the same slots and point count takes its label
// chord from its own outline, not from the one a view kept.
TEST_F(HpglImportTest, ALabelFollowsThePieceReadInOverTheLastOne) {
  p.display.LabelLayoutMode = 1;  // the grain line along the chord, texts or none
  auto chord = [&](bool fresh) {
    if (fresh) p.view.LabelChords.clear();
    marker::view::PiecePen pen{2, 0xFFFFFF, 0xFFFFFF};
    marker::view::DrawPieceLabels(p, 1, pen);
    const auto& m = p.view.LabelChords.at(1);
    return std::vector<float>{static_cast<float>(m.axis), m.v1, m.v2};
  };
  int16_t mode = 0;
  Import("IN;" + Square(0, 0, 1000), mode);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  const auto square = chord(false);
  mode = 0;
  Import("IN;PU0,0;PD3000,0,3000,1000,0,1000,0,0;", mode);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  ASSERT_EQ(Piece(1).OutlineCount, 5);
  const auto kept = chord(false);
  EXPECT_NE(kept, square);
  EXPECT_EQ(kept, chord(true));
}

TEST_F(HpglImportTest, InnerOutlinesFramesAndRelativeMoves) {
  // The outer piece has six points: no frame.
  const std::string inner = "PU0,0;PD2000,0,4000,0,4000,4000,0,4000,0,0;" + Square(800, 800, 2400);
  int16_t pcs = 0, all = 1;
  Import(inner, pcs);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  EXPECT_EQ(Kinds(1), (std::vector<int16_t>{0, 1, 1, 1, 1, 1, 40, 41, 41, 41, 41}));
  // Every point's source about the piece's centre, the inner line's too.
  for (int32_t k = 0; k < Piece(1).OutlineCount + Piece(1).InnerCount; ++k) {
    const size_t at = files::PointStore::At(Piece(1).FirstPoint + k);
    const files::PointStore& st = p.pieces.MarkerPointStore;
    EXPECT_FLOAT_EQ(st.SourceX[at], st.PlacedX[at] - Piece(1).PosX) << "point " << k;
    EXPECT_FLOAT_EQ(st.SourceY[at], st.PlacedY[at] - Piece(1).PosY) << "point " << k;
  }
  Import(inner, all);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 2);

  // A 5-point frame around the pieces read so far swallows nothing after it.
  const std::string framed = Square(0, 0, 1000) + Square(0, 0, 8000) + Square(2000, 2000, 1000);
  Import(framed, pcs);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 3);

  // PA then PR: relative moves go on from the absolute position.
  Import("PA;PU0,0;PD1000,0;PR;PD0,1000,-1000,0,0,-1000;", pcs);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  EXPECT_FLOAT_EQ(Piece(1).PlacedXMax, 25);
  EXPECT_FLOAT_EQ(Piece(1).PlacedYMax, 25);

  // Lines inside a piece join it; lines pending when a piece is made join
  // it only in LOAD All.
  const std::string lines = "PU9000,9000;PD9100,9100;" + Square(0, 0, 4000) + "PU100,100;PD200,200;PU0,0;";
  Import(lines, pcs);
  EXPECT_EQ(Kinds(1), (std::vector<int16_t>{0, 1, 1, 1, 1, 40, 41}));
  Import(lines, all);
  EXPECT_EQ(Kinds(1), (std::vector<int16_t>{0, 1, 1, 1, 1, 40, 41, 40, 41}));
}

TEST_F(HpglImportTest, ALabelInsideAPieceBecomesItsFourPointRecordWithATextRecord) {
  int16_t pcs = 0;
  Import(Square(0, 0, 4000) + "PU2000,2000;SI0.4,0.6;DI0,1;LBA,BC\x03;PU;", pcs);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  EXPECT_EQ(Kinds(1), (std::vector<int16_t>{0, 1, 1, 1, 1, 51, 51, 51, 51}));
  const files::PointStore& st = p.pieces.MarkerPointStore;
  const size_t at = files::PointStore::At(Piece(1).FirstPoint + 5);
  EXPECT_FLOAT_EQ(st.PlacedX[at], 50);
  EXPECT_FLOAT_EQ(st.SourceX[at], 0);  // the piece's centre
  EXPECT_FLOAT_EQ(st.PlacedX[at + 1], 0.2f);
  EXPECT_FLOAT_EQ(st.PlacedY[at + 1], 0.3f);
  // The label's values are no places: their sources are the values as read.
  EXPECT_FLOAT_EQ(st.SourceX[at + 1], 0.2f);
  EXPECT_FLOAT_EQ(st.SourceY[at + 1], 0.3f);
  EXPECT_NEAR(st.PlacedY[at + 2], 90, 1e-4);
  EXPECT_FLOAT_EQ(st.SourceX[at + 3], 1);
  marker::view::MkTextRecord(p, 1);
  EXPECT_EQ(p.texts.MkCurrentText, "A,BC");  // commas stay in the label
  // Two labelled pieces: each label its own text record, in the file's order.
  Import(Square(0, 0, 4000) + "PU2000,2000;LBA,BC\x03;PU;" + Square(5000, 0, 4000) + "PU7000,2000;LBDE\x03;PU;", pcs);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 2);
  ASSERT_EQ(p.texts.MkTextCount, 2);
  marker::view::MkTextRecord(p, 1);
  EXPECT_EQ(p.texts.MkCurrentText, "A,BC");
  marker::view::MkTextRecord(p, 2);
  EXPECT_EQ(p.texts.MkCurrentText, "DE");
  // "LB;" ends label mode without a label: what follows is read again.
  Import(Square(0, 0, 4000) + "PU2000,2000;LB;" + Square(5000, 0, 1000), pcs);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 2);
}

TEST_F(HpglImportTest, ABadFileOrACancelLeavesTheMarkerAsItWas) {
  int16_t pcs = 0;
  Import(Square(0, 0, 1000), pcs);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 1);
  const struct {
    const char* text;
    const char* why;
  } kCases[] = {
      {"IN;\r\nPU0,0;PD1000,0,1000,1000,0,1000,0,0;PA1.2.3;", "line 2"},
      {"IN;PU0,-;", "PU -"},
  };
  for (const auto& c : kCases) {
    shown.list.clear();
    Import(c.text, pcs);
    ASSERT_EQ(shown.list.size(), 1u) << c.text;
    EXPECT_EQ(shown.list[0].first, marker::words::kMkMsgHpglNotImported);
    EXPECT_NE(shown.list[0].second.find(c.why), std::string::npos) << shown.list[0].second;
    EXPECT_NE(shown.list[0].second.find("P.plt"), std::string::npos);
    EXPECT_EQ(p.pieces.MarkerPieceCount, 1) << c.text;
    EXPECT_EQ(Piece(1).OutlineCount, 5) << c.text;
  }
  // A folder chosen as the plot: told it cannot be opened, no line named.
  shown.list.clear();
  std::filesystem::create_directories(Host("Mak/Folder.plt"));
  t.windows.ExpectFile("C:\\ProTamsu\\Mak\\Folder.plt");
  ex::MkImportHpglPieces(p, pcs);
  ASSERT_EQ(shown.list.size(), 1u);
  EXPECT_EQ(shown.list[0].first, marker::words::kMkMsgHpglNotImported);
  EXPECT_NE(shown.list[0].second.find("Folder.plt"), std::string::npos) << shown.list[0].second;
  EXPECT_EQ(shown.list[0].second.find(", line"), std::string::npos) << shown.list[0].second;
  EXPECT_EQ(p.pieces.MarkerPieceCount, 1);
  // A cancelled dialog reads nothing.
  shown.list.clear();
  t.windows.ExpectFileCancel();
  ex::MkImportHpglPieces(p, pcs);
  EXPECT_EQ(p.pieces.MarkerPieceCount, 1);
  EXPECT_TRUE(shown.list.empty());
}

// A rectangle from (x0, y0) to (x1, y1) plotter units, closed.
std::string Rectangle(int x0, int y0, int x1, int y1) {
  auto n = [](int v) { return std::to_string(v); };
  return "PU" + n(x0) + "," + n(y0) + ";PD" + n(x1) + "," + n(y0) + "," + n(x1) + "," + n(y1) + "," + n(x0) + "," +
         n(y1) + "," + n(x0) + "," + n(y0) + ";";
}

// Which lines and labels become a piece's, read as LOAD Pcs reads them.
TEST(HpglPieceReading, WhatJoinsAPieceAndWhatIsDropped) {
  const ex::HpglReadSettings s;
  const auto inner = [](const ex::HpglPiece& pc) {
    std::vector<int16_t> k;
    for (size_t i = static_cast<size_t>(pc.OutlineCount); i < pc.Points.size(); ++i) k.push_back(pc.Points[i].Kind);
    return k;
  };
  // A line left open at the end of the plot, inside the last piece (of six
  // points: no frame), is its inner line.
  ex::HpglPieceSet set = ex::ReadHpglPieces("IN;PU0,0;PD2000,0,4000,0,4000,4000,0,4000,0,0;PU1000,2000;PD3000,2000;", s);
  ASSERT_EQ(set.Pieces.size(), 1u);
  EXPECT_EQ(inner(set.Pieces[0]), (std::vector<int16_t>{40, 41}));
  // A line outside the piece made after it is dropped then, never given to a later piece around it.
  set = ex::ReadHpglPieces("IN;PU9000,9000;PD9100,9100;" + Square(0, 0, 1000) + Square(8000, 8000, 2000), s);
  ASSERT_EQ(set.Pieces.size(), 2u);
  EXPECT_TRUE(inner(set.Pieces[1]).empty());
  // A line that joins a piece partly outside it widens its box.
  set = ex::ReadHpglPieces("IN;" + Square(0, 0, 1000) + "PU500,500;PD900,500,1500,500;" + Square(5000, 0, 1000), s);
  ASSERT_EQ(set.Pieces.size(), 2u);
  ASSERT_EQ(inner(set.Pieces[0]), (std::vector<int16_t>{40, 41, 41}));
  EXPECT_FLOAT_EQ(set.Pieces[0].XMax, set.Pieces[0].Points.back().X);
  // A label written before any move stands at the plotter's origin.
  set = ex::ReadHpglPieces("IN;LBx\x03" + Rectangle(-1000, -1000, 1000, 1000), s);
  ASSERT_EQ(set.Pieces.size(), 1u);
  ASSERT_EQ(inner(set.Pieces[0]), (std::vector<int16_t>{51, 51, 51, 51}));
  EXPECT_FLOAT_EQ(set.Pieces[0].Points[5].X, 0);
  EXPECT_FLOAT_EQ(set.Pieces[0].Points[5].Y, 0);
  // A rectangle as tall as the plot, off its foot, is a frame: the square inside it is a piece of its own.
  set = ex::ReadHpglPieces("IN;" + Rectangle(0, 400, 2000, 800) + Rectangle(4000, 400, 6000, 4400) + Square(4500, 1000, 1000), s);
  EXPECT_EQ(set.Pieces.size(), 3u);
}

// Past 25,600 inner points in one piece, or 32,767 label texts in the
// plot, the read stops.
TEST(HpglPieceLimits, InnerPointsOfAPieceAndTheLabelTextsHaveTheirLimits) {
  const ex::HpglReadSettings s;
  // Four runs of 5,000 points and a square join the piece, then two of 3,000 more.
  const auto run = [](int y, int points) {
    std::string r = "PU1000," + std::to_string(y) + ";PD";
    for (int i = 1; i <= points; ++i) r += std::to_string(1001 + i % 2000) + "," + std::to_string(y) + (i < points ? "," : ";");
    return r;
  };
  std::string plot = "IN;PU0,0;PD20000,0,40000,0,40000,40000,0,40000,0,0;";  // six points: no frame
  for (int y : {2000, 4000, 6000, 8000}) plot += run(y, 5000);
  plot += Square(20000, 20000, 1000);
  const std::string fits = plot + run(10000, 3000);
  ex::HpglPieceSet set = ex::ReadHpglPieces(fits, s);
  EXPECT_EQ(set.Fault, ex::HpglReadFault::None);
  ASSERT_EQ(set.Pieces.size(), 1u);
  EXPECT_EQ(set.Pieces[0].Points.size() - set.Pieces[0].OutlineCount, 4u * 5001 + 5 + 3001);
  set = ex::ReadHpglPieces(fits + run(12000, 3000), s);
  EXPECT_EQ(set.Fault, ex::HpglReadFault::Points);
  // Seven pieces of 5,000 labels each: the seventh passes the texts' numbers.
  std::string labels = "IN;";
  for (int k = 0; k < 7; ++k) {
    labels += "PU" + std::to_string(2000 * k + 500) + ",500;";
    for (int i = 0; i < 5000; ++i) labels += "LBx\x03";
    labels += Square(2000 * k, 0, 1000);
  }
  set = ex::ReadHpglPieces(labels, s);
  EXPECT_EQ(set.Fault, ex::HpglReadFault::Labels);
  EXPECT_LE(set.Texts.size(), size_t{ex::kHpglMostTexts});
}

TEST(HpglPieceLimits, LimitsStopTheReadBeforeACountRises) {
  ex::HpglReadSettings s;
  std::string many;
  for (int i = 0; i <= ex::kHpglMostPieces; ++i) many += Square(i * 2000, 0, 1000);
  const ex::HpglPieceSet set = ex::ReadHpglPieces(many, s);
  EXPECT_EQ(set.Fault, ex::HpglReadFault::Pieces);
  EXPECT_EQ(set.Pieces.size(), size_t{ex::kHpglMostPieces});

  std::string labels = "PU0,0;";
  for (int i = 0; i <= ex::kHpglLabels; ++i) labels += "LBx\x03";
  EXPECT_EQ(ex::ReadHpglPieces(labels, s).Fault, ex::HpglReadFault::Labels);

  // With no piece, pending lines are dropped: nothing reaches piece 0.
  s.Mode = 1;
  const ex::HpglPieceSet none = ex::ReadHpglPieces("PU0,0;PD10,10;LBabc\x03", s);
  EXPECT_EQ(none.Fault, ex::HpglReadFault::NoPiece);
  EXPECT_TRUE(none.Pieces.empty());
  EXPECT_TRUE(none.Texts.empty());
}

}  // namespace

namespace {

std::string HpglFixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_FIXTURE_DIR) + "/hpgl/" + name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HpglPieceFiles, RealPlotFilesGiveTheirPiecesOrAReason) {
  // Pieces at 1016 lpi in millimetres, LOAD Pcs and LOAD All.
  constexpr ex::HpglReadFault kRead = ex::HpglReadFault::None, kNone = ex::HpglReadFault::NoPiece;
  // pcl_wrapped.plt ends a label at a ";" inside its text (its labels run to
  // ETX): what follows reads as instructions and "Yu." gives a bad number.
  const struct {
    const char* file;
    size_t pcs, all;
    ex::HpglReadFault fault;
  } kFiles[] = {
      {"acad.hp", 3, 3, kRead},   {"arcs.hp", 0, 0, kNone},  {"at.hpg", 0, 0, kNone}, {"ci.hp", 0, 0, kNone},  {"colors.hp", 4, 4, kRead},
      {"fill.plt", 32, 32, kRead}, {"iw.hp", 1, 1, kRead},   {"la.hp", 0, 0, kNone},  {"lt.hp", 2, 2, kRead},  {"pages.hp", 0, 0, kNone},
      {"pm.hp", 0, 0, kNone},     {"pw.hpg", 0, 0, kNone},   {"win_1.hp", 9, 9, kRead},
      {"pcl_wrapped.plt", 0, 0, ex::HpglReadFault::BadNumber},
  };
  for (const auto& f : kFiles) {
    const std::string text = HpglFixture(f.file);
    ASSERT_FALSE(text.empty()) << f.file;
    for (int16_t mode : {int16_t{0}, int16_t{1}}) {
      ex::HpglReadSettings s;
      s.Mode = mode;
      const ex::HpglPieceSet set = ex::ReadHpglPieces(text, s);
      EXPECT_EQ(set.Fault, f.fault) << f.file << " " << set.FaultMnemonic << set.FaultNumber;
      EXPECT_EQ(set.Pieces.size(), mode == 0 ? f.pcs : f.all) << f.file << " mode " << mode;
    }
  }
}

}  // namespace

namespace {

struct HpglExportTest : HpglImportTest {
  void SetUp() override {
    HpglImportTest::SetUp();
    auto& s = p.shell.settings;
    s.PlotterSetupTable[1].PackedCode = 42;  // port 4, type 2: no busy hand-over
    s.PlotterSetupTable[1].CommSettings = "9600,N,8,1";
    s.MkPlotterType = 5;  // not the type the export forces, so giving it back shows
    s.PlotPaperLength = 100, s.PlotPaperWidth = 40, s.PlotPaperRotation = 1;
    s.MkPlotOnlySaveFlag = 0;
    s.MkPlotFileName = "C:\\ProTamsu\\DazEdev\\Dora\\User.Plt";
    s.MkPlotPenTable = {0, 1, 2, 3, 4, 0};
    p.output.PlotOptions.PlotNoFrameFlag = 0;
    p.output.PlotOptions.PlotMarkNameFlag = 1;
    p.display.DspSymbolOption = 1;  // inner lines are plotted
    p.pieces.MarkerFileName = "C:\\Marks\\Shirt.Mak";
    std::filesystem::create_directories(Host("DazEdev/Dora"));
    // Two pieces, one with a line inside, laid where LOAD Pcs puts them.
    int16_t pcs = 0;
    Import(Square(0, 0, 1000) + "PU200,200;PD800,800;" + "PU2000,0;PD3200,0,3200,1600,2600,2400,2000,1600,2000,0;",
           pcs);
  }
  bool SettingsAsTheUserHadThem() {
    const auto& s = p.shell.settings;
    return s.MkPlotterType == 5 && s.PlotPaperLength == 100 && s.PlotPaperWidth == 40 && s.PlotPaperRotation == 1 &&
           s.MkPlotOnlySaveFlag == 0 && s.MkPlotFileName == "C:\\ProTamsu\\DazEdev\\Dora\\User.Plt" &&
           p.output.PlotOptions.PlotNoFrameFlag == 0 && p.output.PlotOptions.PlotMarkNameFlag == 1 &&
           p.output.PlotOptions.MkKeepSegmentDirection == 0;
  }
  // An export to Out.plt; a file left there by an earlier export is replaced
  // on the Yes given to the replace question, which is then taken off the list.
  void Export(int16_t mode) {
    const bool there = std::filesystem::exists(Host("Mak/Out.plt"));
    const size_t before = shown.list.size();
    if (there) shown.answers.push_back(platform::ui::kAnswerYes);
    t.windows.ExpectFile("C:\\ProTamsu\\Mak\\Out.plt");
    ex::MkExportHpglPieces(p, mode);
    if (!there) return;
    ASSERT_GT(shown.list.size(), before);
    EXPECT_EQ(shown.list[before].first, marker::words::kMkMsgReplaceFile);
    shown.list.erase(shown.list.begin() + static_cast<std::ptrdiff_t>(before));
  }
};

// "SAVE Pcs" and "SAVE All" ask before replacing an existing file: No
// writes nothing and changes no setting or path; Yes writes the pieces.
TEST_F(HpglExportTest, AnExistingFileIsReplacedOnlyOnAYes) {
  for (const int16_t all : {0, 1}) {
    for (const int16_t answer : {7, 6}) {
      Put("Mak/Out.plt", "the user's own file");
      p.exchange.MarkerExchangePath = "C:\\ProTamsu\\Mak\\Before.plt";
      shown.list.clear();
      shown.answers = {answer};
      t.windows.ExpectFile("C:\\ProTamsu\\Mak\\Out.plt");
      int16_t mode = all;
      ex::MkExportHpglPieces(p, mode);
      ASSERT_FALSE(shown.list.empty()) << all << " " << answer;
      EXPECT_EQ(shown.list[0].first, marker::words::kMkMsgReplaceFile);
      EXPECT_EQ(shown.list[0].second, "C:\\ProTamsu\\Mak\\Out.plt");
      EXPECT_TRUE(shown.answers.empty());
      if (answer == 7) {
        EXPECT_EQ(Get("Mak/Out.plt"), "the user's own file") << all;
        EXPECT_EQ(p.exchange.MarkerExchangePath, "C:\\ProTamsu\\Mak\\Before.plt") << all;
      } else {
        EXPECT_NE(Get("Mak/Out.plt").find("PD"), std::string::npos) << all;
      }
      EXPECT_TRUE(SettingsAsTheUserHadThem()) << all << " " << answer;
    }
  }
}

TEST_F(HpglExportTest, SavePcsThenLoadAllGivesTheSameOutlinesAndHp2xxReadsTheFile) {
  ASSERT_EQ(p.pieces.MarkerPieceCount, 2);
  std::vector<std::vector<std::pair<float, float>>> before;
  for (int n = 1; n <= 2; ++n) {
    before.emplace_back();
    const files::MarkerPiece& pc = Piece(n);
    for (int32_t s = pc.FirstPoint; s < pc.FirstPoint + pc.OutlineCount; ++s) {
      const size_t at = files::PointStore::At(s);
      before.back().emplace_back(p.pieces.MarkerPointStore.PlacedX[at], p.pieces.MarkerPointStore.PlacedY[at]);
    }
  }
  const float used = p.fabric.UsedLength;
  Export(0);
  EXPECT_TRUE(shown.list.empty()) << shown.list[0].first << " " << shown.list[0].second;
  EXPECT_TRUE(SettingsAsTheUserHadThem());
  EXPECT_FLOAT_EQ(p.fabric.UsedLength, used);
  EXPECT_FALSE(std::filesystem::exists(Host("DazEdev/Dora/User.Plt")));
  const std::string plot = Get("Mak/Out.plt");
  ASSERT_FALSE(plot.empty());

  Put("Mak/P.plt", plot);
  t.windows.ExpectFile("C:\\ProTamsu\\Mak\\P.plt");
  int16_t all = 1;
  ex::MkImportHpglPieces(p, all);
  ASSERT_EQ(p.pieces.MarkerPieceCount, 2);
  for (int n = 1; n <= 2; ++n) {
    const files::MarkerPiece& pc = Piece(n);
    ASSERT_EQ(static_cast<size_t>(pc.OutlineCount), before[static_cast<size_t>(n - 1)].size()) << n;
    for (int16_t i = 0; i < pc.OutlineCount; ++i) {
      const size_t at = files::PointStore::At(pc.FirstPoint + i);
      const auto& q = before[static_cast<size_t>(n - 1)][static_cast<size_t>(i)];
      EXPECT_NEAR(p.pieces.MarkerPointStore.PlacedX[at], q.first, 1.0f / 40) << n << " " << i;
      EXPECT_NEAR(p.pieces.MarkerPointStore.PlacedY[at], q.second, 1.0f / 40) << n << " " << i;
    }
  }
  EXPECT_EQ(Piece(1).InnerCount, 2);  // the line inside

  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  const std::string dir = Host("Mak").string();
  const std::string cmd = "cd '" + dir + "' && hp2xx -m pbm -f out.pbm Out.plt > hp2xx.log 2>&1 < /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string log = Get("Mak/hp2xx.log");
  const size_t u = log.find("Unexpected event(s):");
  ASSERT_NE(u, std::string::npos) << log;
  EXPECT_EQ(std::stoi(log.substr(u + 20)), 0) << log;
  EXPECT_GT(Get("Mak/out.pbm").size(), 100u);
}

// The exported file as hp2xx renders it at true size (127 dots an inch, 5
// pixels a millimetre) against the marker's own drawing of its pieces at 5
// pixels a millimetre: laid over each other by their lowest-left lit
// pixels, every lit pixel of either lies within a pixel of one of the
// other's.
TEST_F(HpglExportTest, Hp2xxRastersTheExportAsTheMarkerDrawsItsPieces) {
  if (std::system("command -v hp2xx >/dev/null 2>&1") != 0) GTEST_SKIP() << "hp2xx is not installed";
  Export(0);
  ASSERT_TRUE(shown.list.empty());
  const std::string dir = Host("Mak").string();
  const std::string cmd =
      "cd '" + dir + "' && hp2xx -q -m pbm -P 1:1 -t -d 127 -f raster.pbm Out.plt > hp2xx.log 2>&1 < /dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << Get("Mak/hp2xx.log");
  int32_t w = 0, h = 0;
  const protamsu::testing::Pixels plotted = protamsu::testing::PbmPixels(Get("Mak/raster.pbm"), w, h);
  ASSERT_GT(plotted.size(), 300u);

  // The marker's view: 200 x 120 mm from (-10, -10) on 1000 x 600 pixels,
  // y up, the pieces clear of its edges.
  platform::Canvas screen(1000, 600);
  screen.BackColor = 0x808000;  // no pen colour
  screen.Cls();
  screen.Scale(-10, 110, 190, -10);
  p.canvases.FabricPict = &screen;
  p.view.MarkerViewWindow = {-10, 190, -10, 110};
  p.view.MarkerUnitsPerPixel = p.view.FabricUnitsPerPixel = 0.2f;
  p.view.PlotPassState = 0;
  for (int16_t n = 1; n <= p.pieces.MarkerPieceCount; ++n) marker::view::DrawMarkerPiece(p, n, 1);
  protamsu::testing::Pixels drawn;
  for (int32_t y = 0; y < screen.Height(); ++y)
    for (int32_t x = 0; x < screen.Width(); ++x)
      if (screen.PixelColour(x, y) != 0x808000) drawn.emplace_back(x, y);
  ASSERT_GT(drawn.size(), 300u);

  const auto fit = protamsu::testing::FitRasters(plotted, drawn, std::max(w, 1000) + 200, std::max(h, 600) + 200,
                                                 protamsu::testing::CornerShift(plotted, drawn));
  EXPECT_EQ(fit.away, 0) << "plotted pixels away from the marker's, shifted by " << fit.dx << ", " << fit.dy;
  EXPECT_EQ(fit.back, 0) << "drawn pixels away from the plot's";
}

TEST_F(HpglExportTest, SaveAllAddsTheFrameAndTextColumnsForThePlotOnly) {
  // A stroke font whose A to D are each one stroke from the origin.
  std::string font(static_cast<size_t>(1316) * 4, '\0');
  auto put = [&](int record, int16_t a, int16_t b) {
    std::memcpy(&font[static_cast<size_t>(record - 1) * 4], &a, 2);
    std::memcpy(&font[static_cast<size_t>(record - 1) * 4 + 2], &b, 2);
  };
  for (int code = 'A'; code <= 'D'; ++code) {
    const int header = 14 * (code - 33) + 1;
    put(header, 2, 0), put(header + 1, 0, 0), put(header + 2, 22, 0);
  }
  Put("DazEdev/Message/Alpha.wod", font);
  const int16_t inner = Piece(2).InnerCount;
  const float used = p.fabric.UsedLength;
  Export(0);
  const std::string plain = Get("Mak/Out.plt");
  p.steps.Text[1] = "ABC";
  p.steps.Text[2] = "";
  Export(1);
  const std::string one = Get("Mak/Out.plt");
  p.steps.Text[1] = "ABC";
  p.steps.Text[2] = "D";
  Export(1);
  const std::string two = Get("Mak/Out.plt");
  EXPECT_TRUE(shown.list.empty());
  EXPECT_TRUE(SettingsAsTheUserHadThem());
  EXPECT_EQ(Piece(2).InnerCount, inner);
  EXPECT_FLOAT_EQ(p.fabric.UsedLength, used);
  EXPECT_EQ(p.steps.Text[1], "D");  // the second text went through the first
  EXPECT_GT(one.size(), plain.size());
  EXPECT_GT(two.size(), one.size());
  // The frame's corner beyond the pieces: (xmax, ymax) = (80, 60) mm; the
  // column 12 mm right of it from y = 0 along +Y, 4.8 mm a character, the
  // second column 12 mm further.
  EXPECT_NE(one.find("PA3200,2400"), std::string::npos) << one;
  for (const char* at : {"PA3680,0;", "PA3680,192;", "PA3680,384;"}) EXPECT_NE(one.find(at), std::string::npos) << at;
  EXPECT_EQ(one.find("PA4160,0;"), std::string::npos);
  EXPECT_NE(two.find("PA4160,0;"), std::string::npos) << two;
  // A double-byte character takes a whole width: the A after it starts one
  // width up the column.
  p.steps.Text[1] = "\xA4\xA4" "A";
  p.steps.Text[2] = "";
  Export(1);
  const std::string wide = Get("Mak/Out.plt");
  EXPECT_NE(wide.find("PA3680,384;"), std::string::npos) << wide;
  // The user's plot turned a quarter: the export is not.
  p.shell.settings.PlotPaperRotation = 90;
  Export(0);
  EXPECT_EQ(Get("Mak/Out.plt"), plain);
  p.shell.settings.PlotPaperRotation = 1;
  // A last piece that cannot take the frame's six points: told, nothing plotted.
  const int16_t full = static_cast<int16_t>(files::kMaxPiecePoints - 5);
  Piece(2).InnerCount = full;
  std::filesystem::remove(Host("Mak/Out.plt"));
  Export(1);
  ASSERT_EQ(shown.list.size(), 1u);
  EXPECT_EQ(shown.list[0].first, marker::words::kMkMsgHpglNotWritten);
  shown.list.clear();
  EXPECT_FALSE(std::filesystem::exists(Host("Mak/Out.plt")));
  EXPECT_EQ(Piece(2).InnerCount, full);
  Piece(2).InnerCount = inner;

  // Symbols off on the screen and the last piece back in stock: the frame
  // (round the laid square, 25 mm) and the text still go out, on the square.
  p.display.DspSymbolOption = 0;
  Piece(2).LaidFlag = 0;
  p.steps.Text[1] = "AB";
  p.steps.Text[2] = "";
  Export(1);
  const std::string off = Get("Mak/Out.plt");
  EXPECT_NE(off.find("PA1000,1000"), std::string::npos) << off;
  EXPECT_NE(off.find("PA1480,192;"), std::string::npos) << off;
  EXPECT_EQ(Piece(1).InnerCount, 2);
  EXPECT_EQ(p.output.PlotOptions.AddedPiece, 0);

  // No pieces: no dialog, no file.
  std::filesystem::remove(Host("Mak/Out.plt"));
  p.pieces.MarkerPieceCount = 0;
  int16_t mode = 0;
  const size_t dialogs = t.windows.log.size();
  ex::MkExportHpglPieces(p, mode);
  EXPECT_EQ(t.windows.log.size(), dialogs);
  EXPECT_FALSE(std::filesystem::exists(Host("Mak/Out.plt")));
}

// "SAVE All" ends in the marker command "HPGLAddText": once its two texts
// are typed the command writes the plot with the frame and the texts, the
// file "SAVE Pcs" would not write.
TEST_F(HpglExportTest, TheSaveAllCommandWritesTheFramedPlot) {
  ex::RegisterExchangeSteps(p);
  Export(0);
  const std::string plain = Get("Mak/Out.plt");
  p.steps.Text[1] = "AB";
  p.steps.Text[2] = "C";
  Export(1);
  const std::string framed = Get("Mak/Out.plt");
  ASSERT_NE(framed, plain);
  std::filesystem::remove(Host("Mak/Out.plt"));
  p.steps.MarkerCommandKeyword = "HPGLAddText";
  p.steps.Text[1] = "AB";
  p.steps.Text[2] = "C";
  t.windows.ExpectFile("C:\\ProTamsu\\Mak\\Out.plt");
  marker::command::ExecuteMarkerCommand(p);
  EXPECT_EQ(Get("Mak/Out.plt"), framed);
  EXPECT_TRUE(shown.list.empty());
}

}  // namespace
