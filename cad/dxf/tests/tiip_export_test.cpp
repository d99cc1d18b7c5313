// The TIIP DXF export through the graph-file window's TIIP button with a
// scripted save dialog and a fixed clock: hand-written golden files for two
// pieces (notches on and between outline points, strokes ending 6, 8 and 9,
// a piece text, a seam) and for a piece graded over three sizes in a row;
// the inserts with and without "Line Arr.", the one size naming layers 1 to
// 6, the unit word, pieces without an outline, the mended walks and the
// limits that end the export with message 1000.
#include "cad/dxf/tiip_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/dxf/dxf_piece_writers.h"
#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/dxf/tiip_import.h"
#include "cad/words/messages.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "common/vb_error.h"

namespace tamsu::dxf {
namespace {

using testing::ExpectEzdxfReads;
using testing::ExportTest;
using testing::FixtureBytes;
namespace fs = std::filesystem;
namespace ui = platform::ui;

using testing::Count;

// The values following each `code` line of a DXF, in file order.
std::vector<std::string> Values(const std::string& dxf, const std::string& code, const std::string& entity) {
  std::vector<std::string> v;
  const std::string head = "\r\n" + entity + "\r\n";
  for (size_t at = dxf.find(head); at != std::string::npos; at = dxf.find(head, at + 1)) {
    const size_t c = dxf.find("\r\n" + code + "\r\n", at);
    if (c == std::string::npos) break;
    const size_t from = c + code.size() + 4;
    v.push_back(dxf.substr(from, dxf.find("\r\n", from) - from));
  }
  return v;
}

struct TiipExportTest : ExportTest {
  void Export(const std::string& name) { ExportTest::Export(name, "SaveTIIPDXF"); }

  // Two pieces on layer 2. "Front" (no seam, a name without a height,
  // quantity 2): a notch in the middle of its first edge and one starting
  // on its second point, drill holes ending 9 and 8, a stroke of three
  // drawn points and one of one segment ending 6, a stroke of two drawn
  // points, a notch off the outline; a piece text and two strokes in its
  // text run. The second, unnamed, has a seam.
  void DrawTiipPieces() {
    const int16_t a = BeginFront(2);
    const struct {
      float x, y, pen;
      int16_t number;
    } kMarks[] = {
        {5, 0, 0, 4},  {5, 1, 4, 0},                               // a notch on edge 1
        {10, 0, 0, 0}, {9, 0, 1, 0},                               // a notch on point 2
        {5, 5, 0, 6},  {5, 6, 9, 0},                               // a drill hole ending 9
        {3, 3, 0, 0},  {3, 4, 8, 7},                               // one ending 8, its end numbered
        {2, 7, 0, 8},  {4, 7, 5, 0},  {4, 8, 1, 0}, {6, 8, 6, 9},  // three drawn points ending 6
        {7, 2, 0, 0},  {8, 2, 6, 0},                               // one segment ending 6
        {7, 6, 0, 10}, {8, 6, 1, 0},  {8, 7, 1, 0},                // two drawn points
        {2, 5, 0, 0},  {3, 5, 1, 0},                               // a notch on no edge
    };
    for (const auto& m : kMarks) Vertex(store::ElemNotchVertex, m.x, m.y, m.pen, m.number);
    Vertex(store::ElemPieceTextVertex, 3, 3, Text("Hello'`0.5'`0'`3'`3"), 0);
    Vertex(store::ElemSymbolVertex, 1, 8, 0, 0);
    Vertex(store::ElemSymbolVertex, 3, 8, 1, 0);
    Vertex(store::ElemSymbolVertex, 2, 8.5f, 2, 0);  // pen 2: left out
    Vertex(store::ElemSymbolVertex, 1, 9, 9, 11);    // pen 9 starts a stroke
    Vertex(store::ElemSymbolVertex, 3, 9, 1, 0);
    EndPiece(a, 0, 10, 0, 10);
    DrawSeamPiece(-1);  // odd negative codes: cut-line turn 0, sew-line turn 2
  }
  // The drawing emptied but for a 10 x 10 square on layer 2, corners
  // numbered 1 to 4, left open for its marks; EndPiece closes it.
  int16_t BeginSquareAlone() {
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 2, 0);
    const int16_t h = Piece(0, 10, 0, 10, {2, 5, 8, 5, 0, 0}, 0);
    Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, 10, 0, 0, 2);
    Vertex(store::ElemOutlineVertex, 10, 10, 0, 3);
    Vertex(store::ElemOutlineVertex, 0, 10, 0, 4);
    return h;
  }
  // A rectangle piece w wide and 4 high of corners numbered 1 to 4 on
  // `layer` at x0.
  int16_t Box(int16_t layer, float x0, float w, float name = 0) {
    command::SelectLayer(p, layer, 0);
    const int16_t h = Piece(x0, x0 + w, 0, 4, {x0 + 1, 2, x0 + w - 1, 2, 0, 0}, name);
    Vertex(store::ElemOutlineVertex, x0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, x0 + w, 0, 1, 2);
    Vertex(store::ElemOutlineVertex, x0 + w, 4, 1, 3);
    Vertex(store::ElemOutlineVertex, x0, 4, 1, 4);
    EndPiece(h, x0, x0 + w, 0, 4);
    return h;
  }
  std::vector<std::string> Inserts(const std::string& dxf) {
    std::vector<std::string> v;
    const std::vector<std::string> names = Values(dxf, "  2", "INSERT"), xs = Values(dxf, " 10", "INSERT"),
                                   ys = Values(dxf, " 20", "INSERT");
    for (size_t k = 0; k < names.size(); ++k) v.push_back(names[k] + " " + xs[k] + " " + ys[k]);
    return v;
  }
};

TEST_F(TiipExportTest, TheTiipButtonWritesTheHandWrittenFiles) {
  p.files.StyleName = "SKIRT";
  const struct {
    const char* fixture;
    bool graded;
    std::vector<std::string> listed;
  } kCases[] = {
      {"tiip_plain.dxf",
       false,
       {"block Front-M-1 13", "block M-2 5", "insert Front-M-1 5.0000 5.0000", "insert M-2 24.0000 3.0000",
        "layer 1 vertices 30", "text 1 COMMENT:Hello", "text 1 Quantity:2", "text 1 Piece Name:M-2",
        "text 1 Units:Metric", "text 1 Author: ProTamsu"}},
      {"tiip_graded.dxf",
       true,
       {"block Back-S-1 4", "block Back-M-1 4", "block Back-L-1 4", "insert Back-S-1 16.0000 0.0000",
        "insert Back-L-1 16.0000 0.0000", "layer 1 vertices 18", "text 1 Size:L"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.fixture);
    store::ResetElementStore(p, 0);
    p.files.ExchangeBaseName = c.graded ? "" : "SKIRT";  // read, never changed
    if (c.graded) {
      const float widths[3] = {8, 10, 12};
      DrawGradedBack(widths);
      p.shell.layout.switches.ShowGrading = 1;
      Tick("LinArrChk");
    } else {
      DrawTiipPieces();
    }
    p.dxf.AddRuleOption = 1;           // not read
    p.settings.DxfResolutionFactor = 10;  // not read: TIIP writes drawing units
    p.dxf.ExchangeUnitOption = 1;      // no unit question
    Export("T.dxf");
    EXPECT_EQ(DxfBytes("T.dxf"), FixtureBytes(c.fixture));
    EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    EXPECT_FALSE(fs::exists(dxfFolder / "T.rul"));
    EXPECT_EQ(p.files.ExchangeBaseName, c.graded ? "" : "SKIRT");
    EXPECT_EQ(p.dxf.ExchangeFilePath, "") << "the drawing's exchange file stays";
    EXPECT_EQ(p.sizeTable.CurrentSize, 2);
    EXPECT_EQ(p.layers.CurrentLayer, c.graded ? 7 : 2);
    ExpectEzdxfReads(dxfFolder / "T.dxf", c.listed);
  }
  const auto dialog = std::find_if(t.windows.log.rbegin(), t.windows.log.rend(),
                                   [](const auto& s) { return s.kind == "file"; });
  ASSERT_NE(dialog, t.windows.log.rend());
  EXPECT_EQ(dialog->file.filter, kTiipFileFilter);
}

// The macro layer's blocks are written in every size whatever is shown;
// its INSERTs follow the shown sizes, at the pieces' centres or with "Line
// Arr." in a row along X, the gap 10 in centimetres and 4 in other units.
TEST_F(TiipExportTest, InsertsFollowTheShownSizesAndLineArrange) {
  const struct {
    const char* name;
    bool macro;
    int16_t grading, shown;
    bool row;
    float unit;
    std::vector<std::string> inserts;
  } kCases[] = {
      {"base size only", true, 0, 0, false, 10, {"Back-M-1 5.0000 2.0000"}},
      {"every size", true, 1, 0, false, 10, {"Back-S-1 4.0000 2.0000", "Back-M-1 5.0000 2.0000", "Back-L-1 6.0000 2.0000"}},
      {"one size shown", true, 0, 3, true, 10,
       {"Back-S-1 16.0000 0.0000", "Back-M-1 16.0000 0.0000", "Back-L-1 16.0000 0.0000"}},
      {"base size in a row", true, 0, 0, true, 25.4f, {"Back-M-1 9.0000 0.0000"}},
      {"two pieces in a row", false, 0, 0, true, 10, {"M-1 20.0000 0.0000", "M-2 55.0000 0.0000"}},
      {"two pieces in inches", false, 0, 0, true, 25.4f, {"M-1 14.0000 0.0000", "M-2 43.0000 0.0000"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    store::ResetElementStore(p, 0);
    if (c.macro) {
      const float widths[3] = {8, 10, 12};
      DrawGradedBack(widths);
    } else {
      Box(2, 0, 20);
      Box(2, 30, 30);
    }
    p.settings.UnitFactor = c.unit;
    p.shell.layout.switches.ShowGrading = c.grading;
    p.shell.ShownGradedSize = c.shown;
    p.dxf.LineArrangeOption = c.row ? 1 : 0;
    Export("Ins.dxf");
    const std::string dxf = DxfBytes("Ins.dxf");
    EXPECT_EQ(Inserts(dxf), c.inserts) << dxf;
    EXPECT_EQ(Count(dxf, "\r\nBLOCK\r\n"), c.macro ? 3u : 2u);
    EXPECT_EQ(p.sizeTable.CurrentSize, 2);
    if (c.macro) {
      EXPECT_EQ(BackWidth(), 10) << "the base size's geometry on layer 7";
    }
  }
}

// Exported in another size than the base one, the pieces of layers 1 to 6
// and their INSERTs carry the size current at the start; every INSERT
// names a block of the file.
TEST_F(TiipExportTest, OneSizeNamesTheBlocksOfLayersOneToSixAndTheirInserts) {
  Box(2, 20, 4, Text("Yoke"));
  const float widths[3] = {8, 10, 12};
  DrawGradedBack(widths);
  for (const int16_t size : {int16_t{2}, int16_t{3}}) {
    SCOPED_TRACE(size);
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    Export("Size.dxf");
    const std::string dxf = DxfBytes("Size.dxf");
    const std::vector<std::string> blocks = Values(dxf, "  2", "BLOCK");
    const std::set<std::string> written(blocks.begin(), blocks.end());
    const std::string yoke = size == 2 ? "Yoke-M-1" : "Yoke-L-1";
    EXPECT_EQ(written.count(yoke), 1u) << dxf;
    for (const std::string& insert : Values(dxf, "  2", "INSERT")) EXPECT_EQ(written.count(insert), 1u) << insert;
    EXPECT_NE(std::find(Values(dxf, "  2", "INSERT").begin(), Values(dxf, "  2", "INSERT").end(), yoke),
              Values(dxf, "  2", "INSERT").end());
    EXPECT_EQ(p.sizeTable.CurrentSize, size) << "the drawing stays in its size";
    EXPECT_EQ(BackWidth(), size == 2 ? 10 : 12);
  }
}

// The unit word is the AAMA export's: metric for millimetres, centimetres
// and metres; no unit question is asked and the coordinates stay drawing
// units whatever the resolution factor.
TEST_F(TiipExportTest, TheUnitWordIsTheAamaExportsAndNothingIsScaled) {
  DrawTiipPieces();
  p.dxf.ExchangeUnitOption = 1;
  p.settings.DxfResolutionFactor = 10;
  answers = {{274, ui::kAnswerYes}, {275, ui::kAnswerYes}};
  const struct {
    float unit;
    const char* word;
  } kCases[] = {{1, "Metric"}, {10, "Metric"}, {1000, "Metric"}, {25.4f, "English"}, {304.8f, "English"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.unit);
    p.settings.UnitFactor = c.unit;
    messages.clear();
    Export("Unit.dxf");
    EXPECT_TRUE(messages.empty());
    const std::string dxf = DxfBytes("Unit.dxf");
    EXPECT_NE(dxf.find(std::string("Units:") + c.word + "\r\n"), std::string::npos);
    EXPECT_NE(dxf.find("VERTEX\r\n999\r\n1,1,,2\r\n  8\r\n1\r\n 10\r\n-5.0000\r\n"), std::string::npos);
  }
}

// A piece whose outline run is empty gets neither block nor INSERT, in any
// size; the pieces left out (one of a macro layer once for all its sizes)
// are counted in one message after the file is written.
TEST_F(TiipExportTest, PiecesWithoutAnOutlineAreLeftOutAndCountedOnce) {
  const auto bare = [&](int16_t layer, float x) {
    command::SelectLayer(p, layer, 0);
    const int16_t h = Piece(x, x + 4, 0, 4, {x + 1, 2, x + 3, 2, 0, 0}, 0);
    Vertex(store::ElemNotchVertex, x + 1, 1, 0, 0);
    Vertex(store::ElemNotchVertex, x + 1, 2, 6, 0);
    EndPiece(h, x, x + 4, 0, 4);
    p.store.ElemAttr[store::ServiceElement(p.store, h, 1)] = 0;  // no outline run
  };
  bare(8, 60);
  for (int16_t size = 1; size <= 3; ++size) {
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 1);
  }
  p.sizeTable.CurrentSize = 2;
  const float widths[3] = {8, 10, 12};
  DrawGradedBack(widths);
  bare(2, 0);
  bare(2, 20);
  Box(2, 40, 4);
  p.shell.layout.switches.ShowGrading = 1;
  Export("Bare.dxf");
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgTiipPiecesWithoutOutline});
  EXPECT_EQ(messageTexts, std::vector<std::string>{"3"});
  const std::string dxf = DxfBytes("Bare.dxf");
  EXPECT_EQ(Values(dxf, "  2", "BLOCK"), (std::vector<std::string>{"M-3", "Back-S-1", "Back-M-1", "Back-L-1"}));
  EXPECT_EQ(Values(dxf, "  2", "INSERT"), (std::vector<std::string>{"M-3", "Back-S-1", "Back-M-1", "Back-L-1"}));
  ExpectEzdxfReads(dxfFolder / "Bare.dxf", {"block M-3 4"});
}

// A single piece left out is told too, as one.
TEST_F(TiipExportTest, OnePieceWithoutAnOutlineIsTold) {
  command::SelectLayer(p, 2, 0);
  const int16_t h = Piece(0, 4, 0, 4, {1, 2, 3, 2, 0, 0}, 0);
  Vertex(store::ElemNotchVertex, 1, 1, 0, 0);
  EndPiece(h, 0, 4, 0, 4);
  p.store.ElemAttr[store::ServiceElement(p.store, h, 1)] = 0;  // no outline run
  Box(2, 20, 4);
  Export("Bare.dxf");
  EXPECT_EQ(messages, std::vector<int16_t>{kMsgTiipPiecesWithoutOutline});
  EXPECT_EQ(messageTexts, std::vector<std::string>{"1"});
}

// A run end outside its piece stops the walk at the piece's last element;
// a run whose first point is drawn begins its first stroke there.
TEST_F(TiipExportTest, RunsStopAtThePieceAndTheirFirstStrokeStartsAtTheirFirstPoint) {
  DrawTiipPieces();
  store::ElementStore& s = p.store;
  const int16_t front = p.layers.LayerObjectFirst[2];
  const int16_t seam = p.layers.LayerObjectLast[2];
  s.ElemAttr[store::ServiceElement(s, front, 4)] = static_cast<int16_t>(store::ObjectEnd(s, seam));
  Export("Walk.dxf");
  std::string dxf = DxfBytes("Walk.dxf");
  const std::string front_block = dxf.substr(0, dxf.find("ENDBLK"));
  EXPECT_EQ(front_block.find("\r\n23.0000\r\n"), std::string::npos) << "the other piece's seam corner";
  EXPECT_EQ(Count(dxf, "\r\nBLOCK\r\n"), 2u);

  const struct {
    const char* name;
    float pen1, pen2;
    std::string written;
  } kCases[] = {
      {"a line", 5, 6,
       "LINE\r\n999\r\n5,1,,6\r\n  8\r\n1\r\n 10\r\n0.0000\r\n 20\r\n-5.0000\r\n 11\r\n0.0000\r\n 21\r\n"
       "-4.0000\r\n"},
      {"a notch", 4, 4,
       "VERTEX\r\n999\r\n1,1,1,3\r\n  8\r\n1\r\n 10\r\n0.0000\r\n 20\r\n-5.0000\r\n 38\r\n1.0000\r\n"
       " 50\r\n90.0000\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int16_t h = BeginSquareAlone();
    Vertex(store::ElemNotchVertex, 5, 0, c.pen1, 9);
    Vertex(store::ElemNotchVertex, 5, 1, c.pen2, 0);
    EndPiece(h, 0, 10, 0, 10);
    Export("First.dxf");
    dxf = DxfBytes("First.dxf");
    EXPECT_NE(dxf.find(c.written), std::string::npos) << dxf;
    EXPECT_TRUE(messages.empty());
  }
}

// Only a stroke of one drawn point (or a V) starting on the cut line is a
// notch; one within the tolerance of a corner is written in the corner's
// place, in every order the cases run.
TEST_F(TiipExportTest, WhatStartsOnTheCutLineIsANotchOnlyAsOneSegment) {
  const struct {
    const char* name;
    std::vector<std::array<float, 3>> stroke;  // x, y, pen after the pen-up start
    size_t notches, vertices;
    std::string written;
  } kCases[] = {
      {"three drawn points", {{5, 0, 0}, {5, 1, 5}, {6, 2, 5}}, 0, 4, ""},
      {"a drill hole", {{5, 0, 0}, {5, 1, 9}}, 0, 4, ""},
      {"a drill hole ending 8", {{5, 0, 0}, {5, 1, 8}}, 0, 4, ""},
      {"a notch 0.005 from a corner",
       {{10, 0.005f, 0}, {9, 0.005f, 4}},
       1,
       4,
       "VERTEX\r\n999\r\n1,1,1,3\r\n  8\r\n1\r\n 10\r\n5.0000\r\n 20\r\n-5.0000\r\n 38\r\n"},
      // In line with the corner but far from it: the corner stays and the
      // notch keeps its own place.
      {"a notch mid-side straight above a corner",
       {{10, 5, 0}, {9, 5, 4}},
       1,
       5,
       "VERTEX\r\n999\r\n1,1,,3\r\n  8\r\n1\r\n 10\r\n5.0000\r\n 20\r\n-5.0000\r\n  0\r\n"
       "VERTEX\r\n999\r\n1,1,1,4\r\n  8\r\n1\r\n 10\r\n5.0000\r\n 20\r\n0.0000\r\n 38\r\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const int16_t h = BeginSquareAlone();
    int16_t number = 9;
    for (const auto& v : c.stroke) Vertex(store::ElemNotchVertex, v[0], v[1], v[2], std::exchange(number, 0));
    EndPiece(h, 0, 10, 0, 10);
    Export("Stroke.dxf");
    const std::string dxf = DxfBytes("Stroke.dxf");
    const std::string cut = dxf.substr(0, dxf.find("SEQEND"));
    EXPECT_EQ(Count(cut, "\r\n 38\r\n"), c.notches) << cut;
    EXPECT_EQ(Count(cut, "\r\nVERTEX\r\n"), c.vertices) << cut;
    EXPECT_NE(cut.find(c.written), std::string::npos) << cut;
    EXPECT_TRUE(messages.empty());
  }
}

// "Diff. Point" drops the unnumbered outline points before the notch
// search, so a notch between two of them lands on the longer edge, and
// turns a stroke's pen-5 vertex.
TEST_F(TiipExportTest, DiffPointDropsUnnumberedPointsBeforeTheNotchSearch) {
  command::SelectLayer(p, 2, 0);
  const int16_t h = Piece(0, 10, 0, 10, {2, 5, 8, 5, 0, 0}, 0);
  const struct {
    float x, y;
    int16_t number;
  } kOutline[] = {{0, 0, 1}, {4, 0, 0}, {6, 0, 0}, {10, 0, 2}, {10, 10, 3}, {0, 10, 4}};
  for (const auto& v : kOutline) Vertex(store::ElemOutlineVertex, v.x, v.y, v.number == 1 ? 0.0f : 1.0f, v.number);
  Vertex(store::ElemNotchVertex, 5, 0, 0, 0);
  Vertex(store::ElemNotchVertex, 5, 1, 1, 0);
  Vertex(store::ElemNotchVertex, 2, 5, 0, 5);
  Vertex(store::ElemNotchVertex, 3, 5, 5, 0);
  Vertex(store::ElemNotchVertex, 3, 6, 6, 0);
  EndPiece(h, 0, 10, 0, 10);
  const struct {
    int16_t diff;
    std::vector<std::string> comments;
  } kCases[] = {
      {0, {"1,1,,2", "1,2", "1,2,1", "1,2", "1,2,,3", "1,2,,4", "1,2,,5", "5,1,,6", "5,1", "5,1"}},
      {1, {"1,1,,2", "1,1,1,3", "1,2,,4", "1,2,,5", "1,2,,6", "5,1,,7", "5,2", "5,1"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.diff);
    p.dxf.DiffPointOption = c.diff;
    Export("Diff.dxf");
    EXPECT_EQ(Values(DxfBytes("Diff.dxf"), "999", "VERTEX"), c.comments);
  }
}

// Every size gets every label; the name, annotation and category take
// their own heights and angles, which the labels after them keep.
TEST_F(TiipExportTest, LabelsTakeTheStyleOfTheRecordReadLastInEverySize) {
  DrawLabelledFront(Text("Front'`0.6'`15'`0'`0"));
  const auto text = LabelLines;
  for (const int16_t size : {int16_t{2}, int16_t{1}}) {
    SCOPED_TRACE(size);
    p.sizeTable.CurrentSize = size;
    const std::string name = size == 2 ? "M" : "S";
    Export("Labels.dxf");
    EXPECT_NE(DxfBytes("Labels.dxf")
                  .find(text("0.5000", "0.6000", "15.0000", "Piece Name:Front") +
                        text("0.0000", "0.0000", nullptr, "Annotation:Note") +
                        text("-0.5000", "0.0000", nullptr, "Quantity:3") +
                        text("-1.0000", "0.7000", "30.0000", "Category:Cat") +
                        text("-1.5000", "0.7000", "30.0000", "Size:" + name) + "ENDBLK"),
              std::string::npos)
        << DxfBytes("Labels.dxf");
    EXPECT_NE(DxfBytes("Labels.dxf").find("BLOCK\r\n  8\r\n1\r\n  2\r\nFront-" + name + "-1\r\n"), std::string::npos);
  }
}

TEST_F(TiipExportTest, WithoutPiecesShownOnlyTheDocumentTextsAreWritten) {
  DrawTiipPieces();
  p.shell.layout.switches.ShowPatterns = 0;
  Export("None.dxf");
  const std::string dxf = DxfBytes("None.dxf");
  EXPECT_NE(dxf.find("  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
                     "  0\r\nTEXT\r\n"),
            std::string::npos);
  EXPECT_EQ(Count(dxf, "\r\nTEXT\r\n"), 8u);
  EXPECT_EQ(Count(dxf, "INSERT"), 0u);
}

// More than 1,024 pieces on a macro layer, 5,120 points in an outline or a
// mark run, or a 32,768th number end the export with message 1000; the file
// that was there stays and no temporary file is left.
TEST_F(TiipExportTest, PastItsLimitsTheExportEndsWithMessage1000AndKeepsTheOldFile) {
  const struct {
    const char* name;
    int pieces, outline, marks;
    int16_t sizes;
    bool fails;
  } kCases[] = {
      {"1,024 pieces", 1024, 4, 0, 1, false},
      {"1,025 pieces", 1025, 4, 0, 1, true},
      {"5,120 outline points", 1, 5120, 0, 1, false},
      {"5,121 outline points", 1, 5121, 0, 1, true},
      {"5,121 mark points", 1, 4, 5121, 1, true},
      {"32,767 numbers", 1, 5000, 0, 6, false},
      {"32,768 numbers", 1, 5000, 0, 7, true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    store::ResetElementStore(p, 0);
    store::ResetSizeGeometryCache(p);
    grading::SizeTable& st = p.sizeTable;
    st.SizeCount = c.sizes;
    st.SizeNames.clear();
    for (int16_t k = 1; k <= c.sizes; ++k) st.SizeNames.push_back("S" + std::to_string(k));
    st.BaseSize = st.CurrentSize = 1;
    command::SelectLayer(p, 7, 0);
    for (int k = 0; k < c.pieces; ++k) {
      const float x = 10.0f * static_cast<float>(k);
      const int16_t h = Piece(x, x + 4, 0, 4, {x + 1, 2, x + 3, 2, 0, 0}, 0);
      for (int i = 0; i < c.outline; ++i)
        Vertex(store::ElemOutlineVertex, x + static_cast<float>(i % 4), static_cast<float>(i / 4) * 0.001f, 1,
               static_cast<int16_t>(i + 1));
      for (int i = 0; i < c.marks; ++i) Vertex(store::ElemNotchVertex, x + 1, 1, i == 0 ? 0.0f : 1.0f, 0);
      EndPiece(h, x, x + 4, 0, 4);
    }
    // Every size holds the same pieces.
    for (int16_t size = 1; size <= c.sizes; ++size) {
      st.CurrentSize = size;
      store::SwapSizeGeometry(p, 1);
    }
    st.CurrentSize = 1;
    store::SwapSizeGeometry(p, 0);
    PutDxf("Old.dxf", "old");
    messages.clear();
    Export("Old.dxf");
    EXPECT_EQ(messages, c.fails ? std::vector<int16_t>{1000} : std::vector<int16_t>{});
    EXPECT_EQ(DxfBytes("Old.dxf") == "old", c.fails);
    EXPECT_EQ(std::distance(fs::directory_iterator(dxfFolder), fs::directory_iterator{}), 1);
    EXPECT_EQ(p.layers.CurrentLayer, 7);
  }
}

// The comment numbers stop at 32,767: the next one is an error.
TEST_F(TiipExportTest, TheCommentNumbersStopAt32767) {
  DxfExportRun r;
  r.TiipEntitySerial = 32766;
  EXPECT_EQ(TiipCommentText(r, 1, 2, true, true), "1,2,1,32767");
  EXPECT_EQ(TiipCommentText(r, 1, 2, true, false), "1,2,1");
  EXPECT_THROW(TiipCommentText(r, 5, 1, false, true), vb::Error);
}

}  // namespace
}  // namespace tamsu::dxf

namespace tamsu::dxf {
namespace {

using testing::RoundTripTest;
using Outline = RoundTripTest::Outline;

// Grain ends, outline, notch start and end about the grain's middle, the
// outline points on the notch start left out.
Outline AboutTheGrain(Outline v) {
  if (v.size() < 4) return v;
  const float mx = (v[0].first + v[1].first) / 2, my = (v[0].second + v[1].second) / 2;
  for (auto& q : v) q.first -= mx, q.second -= my;
  const auto notch = v[v.size() - 2];
  const auto near = [&notch](const std::pair<float, float>& q) {
    return std::fabs(q.first - notch.first) < 0.001f && std::fabs(q.second - notch.second) < 0.001f;
  };
  v.erase(std::remove_if(v.begin() + 2, v.end() - 2, near), v.end() - 2);
  return v;
}

// A TIIP export at scale 1 read back by the TIIP import with Same Sample
// gives, after a regrade, each size's outline, grain line and notch where
// the drawing had them, about the piece's centre (the import keeps the
// block's coordinates). Same Sample takes more than one piece a size:
// "Back" and "Yoke", each with a notch in the middle of its bottom edge;
// the notch's start is a point of the cut line in the file, and so of the
// imported outline.
TEST_F(RoundTripTest, ATiipExportReadWithSameSampleComesBackInEverySize) {
  const float widths[3] = {9.5f, 10, 10.6f};
  DrawBackAndYoke(widths, 2, true);  // corners of even codes: turn points
  const std::vector<Outline> drawn = EverySize(true);
  p.settings.DxfResolutionFactor = 1;
  ExportTest::Export("Trip.dxf", "SaveTIIPDXF");
  ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);

  answers[words::kMsgOpenOverUnsaved] = platform::ui::kAnswerYes;
  p.dxf.SameSampleOption = 1;
  t.windows.ExpectFile(DxfPath("Trip.dxf"));
  ImportTiipDxf(p);
  ASSERT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"})) << ::testing::PrintToString(messages);
  EXPECT_EQ(p.sizeTable.BaseSize, 2);
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{310}), 0) << "every group held each size once";
  ExpectRegradesTo(drawn, true, AboutTheGrain);
}

}  // namespace
}  // namespace tamsu::dxf
