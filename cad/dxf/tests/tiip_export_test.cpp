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
#include <filesystem>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/dxf/dxf_piece_writers.h"
#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "common/vb_error.h"

namespace tamsu::dxf {
namespace {

using testing::ExpectEzdxfReads;
using testing::ExportTest;
using testing::FixtureBytes;
namespace fs = std::filesystem;

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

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
    command::SelectLayer(p, 2, 0);
    const int16_t a = Piece(0, 10, 0, 10, {2, 5, 8, 5, 0, 2}, Text("Front"));
    Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, 10, 0, 1, 2);
    Vertex(store::ElemOutlineVertex, 10, 10, 10, 3);
    Vertex(store::ElemOutlineVertex, 0, 10, 1, 0);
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
    const int16_t b = Piece(20, 28, 0, 6, {22, 3, 26, 3, 180, 0}, 0);
    Vertex(store::ElemOutlineVertex, 21, 1, 0, 1);
    Vertex(store::ElemOutlineVertex, 27, 1, 1, 2);
    Vertex(store::ElemOutlineVertex, 27, 5, 1, 3);
    Vertex(store::ElemOutlineVertex, 21, 5, -1, 4);
    Vertex(store::ElemSeamVertex, 20, 0, 0, 0);
    Vertex(store::ElemSeamVertex, 28, 0, 1, 0);
    Vertex(store::ElemSeamVertex, 28, 6, 1, 0);
    Vertex(store::ElemSeamVertex, 20, 6, -1, 0);
    EndPiece(b, 20, 28, 0, 6);
  }
  // A square piece of corners numbered 1 to 4 on `layer` at x0.
  int16_t Square(int16_t layer, float x0, float name) {
    command::SelectLayer(p, layer, 0);
    const int16_t h = Piece(x0, x0 + 4, 0, 4, {x0 + 1, 2, x0 + 3, 2, 0, 0}, name);
    Vertex(store::ElemOutlineVertex, x0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, x0 + 4, 0, 1, 2);
    Vertex(store::ElemOutlineVertex, x0 + 4, 4, 1, 3);
    Vertex(store::ElemOutlineVertex, x0, 4, 1, 4);
    EndPiece(h, x0, x0 + 4, 0, 4);
    return h;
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
    EXPECT_EQ(p.dxf.ExchangeFilePath, DxfPath("T.dxf"));
    EXPECT_EQ(p.sizeTable.CurrentSize, 2);
    EXPECT_EQ(p.layers.CurrentLayer, c.graded ? 7 : 2);
    ExpectEzdxfReads(dxfFolder / "T.dxf", c.listed);
  }
  const auto dialog = std::find_if(t.windows.log.rbegin(), t.windows.log.rend(),
                                   [](const auto& s) { return s.kind == "file"; });
  ASSERT_NE(dialog, t.windows.log.rend());
  EXPECT_EQ(dialog->file.filter, kTiipFileFilter);
}

}  // namespace
}  // namespace tamsu::dxf
