// The release-12 DXF exports through the graph-file window's Lectra and ACAD
// buttons: hand-written golden files for Lectra without and with Add Rule
// and for AutoCAD, the rule file's single zero rule 1 in both geometry
// modes, the graded AutoCAD export, the labels and the number buffer (the
// failure paths are tried with the AAMA export's).
#include "cad/dxf/r12_export.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/dxf/dxf_piece_writers.h"
#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"

namespace tamsu::dxf {
namespace {

using testing::ExpectEzdxfReads;
using testing::ExportTest;
using testing::FixtureBytes;
namespace fs = std::filesystem;

using testing::Count;

TEST_F(ExportTest, TheR12ButtonsWriteTheHandWrittenFiles) {
  DrawTwoPieces();
  p.files.StyleName = "SKIRT";
  p.dxf.AddRuleOption = 1;  // AutoCAD never takes rules
  const struct {
    const char* button;
    const char* fixture;
    std::vector<std::string> listed;
  } kCases[] = {
      {"SaveLectraDXF",
       "r12_lectra.dxf",
       {"block Front-M-1 20", "block M-1 11", "insert Front-M-1 0.0000 0.0000", "layer 1 vertices 6",
        "layer 14 vertices 3", "layer 8 vertices 5", "text 8 Hello", "text 1 Quantity:2,2", "text 1 Piece Name:M-1"}},
      {"SaveACADDXF",
       "r12_acad.dxf",
       {"block Front-M-1 11", "block M-1 5", "layer 4 vertices 4", "layer 8 vertices 8", "text 1 Size:M",
        "text 1 Author: ProTamsu"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    if (std::string(c.button) == "SaveLectraDXF") p.dxf.AddRuleOption = 0;
    Export("R12.dxf", c.button);
    EXPECT_EQ(DxfBytes("R12.dxf"), FixtureBytes(c.fixture));
    EXPECT_TRUE(messages.empty());
    EXPECT_FALSE(fs::exists(dxfFolder / "R12.rul"));
    EXPECT_EQ(p.files.ExchangeBaseName, "");
    EXPECT_EQ(p.layers.CurrentLayer, 2);
    ExpectEzdxfReads(dxfFolder / "R12.dxf", c.listed);
    p.dxf.AddRuleOption = 1;
  }
}

// "Diff. Point" leaves the unnumbered points out of both R12 files (the
// hand-written files above list them): Front's polylines are the shorter.
TEST_F(ExportTest, R12DiffPointLeavesOutTheUnnumberedPoints) {
  DrawTwoPieces();
  p.dxf.DiffPointOption = 1;
  const struct {
    const char* button;
    std::vector<std::string> listed;
  } kCases[] = {
      {"SaveLectraDXF", {"block Front-M-1 19", "layer 1 vertices 3", "layer 8 vertices 3"}},
      {"SaveACADDXF", {"block Front-M-1 10", "layer 1 vertices 3", "layer 8 vertices 6"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.button);
    Export("Diff.dxf", c.button);
    EXPECT_TRUE(messages.empty());
    ExpectEzdxfReads(dxfFolder / "Diff.dxf", c.listed);
  }
}

// Rule 1 is all zeros and written once; the labels begin at "#2", the first
// outline point's label comes again at the end of its polyline.
TEST_F(ExportTest, LectraWithAddRuleWritesRuleOneOnceInBothGeometryModes) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    const float widths[3] = {9.5f, 10, 10.6f};
    DrawGradedBack(widths);
    p.dxf.AddRuleOption = 1;
    p.files.StyleName = "SKIRT";
    p.shell.layout.switches.ShowGrading = 1;  // Add Rule exports one size
    Export("Rule.dxf", "SaveLectraDXF");
    EXPECT_EQ(DxfBytes("Rule.dxf"), FixtureBytes("r12_rule.dxf"));
    EXPECT_EQ(DxfBytes("Rule.rul"), FixtureBytes("r12_rule.rul"));
    EXPECT_EQ(p.files.ExchangeBaseName, "") << "the drawing's rule table stays";
    EXPECT_EQ(p.sizeTable.CurrentSize, 2);
    EXPECT_EQ(BackWidth(), 10);
    EXPECT_TRUE(messages.empty());
  }
  ExpectEzdxfReads(dxfFolder / "Rule.dxf", {"block Back-M-1 16", "text 1 #2", "text 2 #6"});
}

// AutoCAD in a graded display writes every size, "Add Rule" notwithstanding,
// and leaves the drawing in its size.
TEST_F(ExportTest, AGradedAcadExportWritesEverySize) {
  const float widths[3] = {8, 10, 12};
  DrawGradedBack(widths);
  p.shell.layout.switches.ShowGrading = 1;
  p.dxf.AddRuleOption = 1;
  Tick("LinArrChk");
  Export("Graded.dxf", "SaveACADDXF");
  const std::string dxf = DxfBytes("Graded.dxf");
  EXPECT_EQ(Count(dxf, "\r\nBLOCK\r\n"), 3u);
  EXPECT_EQ(Count(dxf, "POINT"), 0u);
  EXPECT_EQ(Count(dxf, "#"), 0u);
  // With "Line Arr." the blocks stand about the piece's centre, in a row.
  EXPECT_NE(dxf.find("BLOCK\r\n  2\r\nBack-L-1\r\n  8\r\n1\r\n 10\r\n0.0000\r\n 20\r\n0.0000\r\n 70\r\n64\r\n"
                     "  0\r\nPOLYLINE\r\n  8\r\n1\r\n 10\r\n0\r\n 20\r\n0\r\n 66\r\n1\r\n 70\r\n1\r\n"
                     "  0\r\nVERTEX\r\n  8\r\n1\r\n 10\r\n-6.0000\r\n 20\r\n-2.0000\r\n"),
            std::string::npos);
  EXPECT_NE(dxf.find("INSERT\r\n  8\r\n1\r\n  2\r\nBack-L-1\r\n 10\r\n16.0000\r\n 20\r\n0.0000\r\n 50\r\n0.0\r\n"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(dxfFolder / "Graded.rul"));
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(BackWidth(), 10);
  ExpectEzdxfReads(dxfFolder / "Graded.dxf", {"block Back-S-1 4", "block Back-L-1 4", "insert Back-L-1 16.0000 0.0000"});
}

// A drawing of one size takes its rule file too: every rule holds the one
// size's zero step, and nothing is refused.
TEST_F(ExportTest, LectraWithAddRuleWritesTheRuleFileOfAOneSizeDrawing) {
  grading::SizeTable& st = p.sizeTable;
  st.SizeNames = {"M"};
  st.SizeCount = 1;
  st.BaseSize = st.CurrentSize = 1;
  DrawTwoPieces();
  p.dxf.AddRuleOption = 1;
  Export("One.dxf", "SaveLectraDXF");
  EXPECT_TRUE(messages.empty());
  const std::string rul = DxfBytes("One.rul");
  EXPECT_NE(rul.find("Number of Sizes: 1 \r\nSize List:    M\r\n"), std::string::npos) << rul;
  EXPECT_NE(rul.find("RULE: DELTA 2\r\n   0.0000, 0.0000\r\n"), std::string::npos) << rul;
  EXPECT_NE(rul.find("END\r\n"), std::string::npos) << rul;
}

// Two graded pieces on one layer: the rule file is the same whether the
// sizes are swapped point by point or taken from the geometry pool, the
// second piece's points graded as much as the first's.
TEST_F(ExportTest, LectraRulesOfTwoPiecesOnALayerAgreeInBothGeometryModes) {
  std::string rul[2];
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    command::SelectLayer(p, 7, 0);
    store::LayerTable& lt = p.layers;
    const float name = Text("Back");
    for (int16_t s = 1; s <= 3; ++s) {
      p.sizeTable.CurrentSize = s;
      lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
      for (const float x : {0.0f, 20.0f}) {
        const float w = 8.0f + 2.0f * s;
        const int16_t h = Piece(x, x + w, 0, 4, {x + 1, 2, x + w - 1, 2, 0, 0}, name);
        Vertex(store::ElemOutlineVertex, x, 0, 0, 1);
        Vertex(store::ElemOutlineVertex, x + w, 0, 1, 2);
        Vertex(store::ElemOutlineVertex, x + w, 4, 1, 3);
        EndPiece(h, x, x + w, 0, 4);
      }
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
    p.dxf.AddRuleOption = 1;
    Export("Two.dxf", "SaveLectraDXF");
    EXPECT_TRUE(messages.empty());
    rul[pooled] = DxfBytes("Two.rul");
  }
  EXPECT_EQ(rul[1], rul[0]);
  // Each piece's right grain end and right corner step 2 a size.
  EXPECT_EQ(Count(rul[0], "   -2.0000, 0.0000   0.0000, 0.0000   2.0000, 0.0000\r\n"), 4u) << rul[0];
}

// The R12 writers keep 5,120 point numbers of a run: one more ends the
// export with message 1000.
TEST_F(ExportTest, AnR12RunPastItsNumberBufferEndsTheExport) {
  for (const int extra : {0, 1}) {
    SCOPED_TRACE(extra);
    command::SelectLayer(p, static_cast<int16_t>(2 + extra), 0);
    const int16_t h = Piece(0, 10, 0, 10, {1, 5, 9, 5, 0, 0}, 0);
    Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, 10, 10, 1, 2);
    for (int k = 0; k < kR12StrokePoints + extra; ++k) Vertex(store::ElemNotchVertex, k * 0.001f, 1, 1, 0);
    EndPiece(h, 0, 10, 0, 10);
    messages.clear();
    Export("Long.dxf", "SaveLectraDXF");
    EXPECT_EQ(messages, extra == 0 ? std::vector<int16_t>{} : std::vector<int16_t>{1000});
  }
}

}  // namespace
}  // namespace tamsu::dxf

namespace tamsu::dxf {
namespace {

using testing::ExportTest;

// The R12 labels stand at X 0 on fixed lines: a label takes the height and
// angle of the label record read last; a size other than the base size
// gets its name and size alone.
TEST_F(ExportTest, R12LabelsTakeTheHeightOfTheRecordReadLast) {
  DrawLabelledFront(Text("Front"));
  const auto text = LabelLines;
  const struct {
    int16_t size;
    std::string labels;
  } kCases[] = {
      {2, text("0.5000", "0.4000", nullptr, "Piece Name:Front") + text("0.0000", "0.0000", nullptr, "Annotation:Note") +
              text("-0.5000", "0.0000", nullptr, "Quantity:3") + text("-1.0000", "0.7000", "30.0000", "Category:Cat") +
              text("-1.5000", "0.7000", "30.0000", "Size:M") + "ENDBLK"},
      {1, text("0.5000", "0.4000", nullptr, "Piece Name:Front") + text("-1.5000", "0.4000", nullptr, "Size:S") +
              "ENDBLK"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.size);
    p.sizeTable.CurrentSize = c.size;
    Export("Labels.dxf", "SaveLectraDXF");
    const std::string dxf = DxfBytes("Labels.dxf");
    EXPECT_NE(dxf.find(c.labels), std::string::npos) << dxf;
    // The closing vertex is not listed: two vertices, the first point twice.
    EXPECT_NE(dxf.find("SEQEND\r\n  0\r\nPOINT\r\n  8\r\n2\r\n 10\r\n0.0000\r\n 20\r\n0.0000\r\n  0\r\nPOINT\r\n  8\r\n3"
                       "\r\n 10\r\n10.0000\r\n 20\r\n0.0000\r\n  0\r\nPOINT\r\n  8\r\n2\r\n 10\r\n0.0000\r\n 20\r\n0.0000"
                       "\r\n  0\r\nLINE\r\n"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace tamsu::dxf
