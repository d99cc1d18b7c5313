// Every DXF export of the graph-file window leaves the drawing as it was:
// store, ring, journals, current layer and size, and the changed marks, in
// both geometry modes, export after export, on a drawing imported and never
// graded (its other sizes are in no cache), the same drawing graded, and a
// drawing whose every size is in the cache.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/grading/grading.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"

namespace tamsu::dxf {
namespace {

using testing::FixtureBytes;
using testing::RoundTripTest;
namespace fs = std::filesystem;
namespace ui = platform::ui;

// What an export must leave as it found it.
struct DrawingState {
  std::string store, ring;
  std::vector<std::string> journals;
  int16_t layer = 0, size = 0, base = 0, object = 0, changed = 0, runChanged = 0;
  bool operator==(const DrawingState&) const = default;
};

// One export as the user starts it: its button and the options ticked.
struct ExportCase {
  const char* name;
  const char* button;
  int16_t addRule;
  int16_t graded;  // every size shown
};
constexpr ExportCase kExports[] = {
    {"AAMA", "SaveAAMADXF", 0, 0},          {"AAMA graded", "SaveAAMADXF", 0, 1},
    {"AAMA rule", "SaveAAMADXF", 1, 0},      {"AAMA rule shown graded", "SaveAAMADXF", 1, 1},
    {"TIIP", "SaveTIIPDXF", 0, 0},           {"TIIP graded", "SaveTIIPDXF", 0, 1},
    {"Lectra", "SaveLectraDXF", 0, 0},       {"Lectra graded", "SaveLectraDXF", 0, 1},
    {"Lectra rule", "SaveLectraDXF", 1, 0},  {"ACAD", "SaveACADDXF", 0, 0},
    {"ACAD graded", "SaveACADDXF", 0, 1},
};

struct KeepsDrawingTest : RoundTripTest {
  DrawingState Take() {
    DrawingState d;
    d.store = store::DumpStore(p);
    d.ring = store::CheckRing(p);
    for (int16_t l = 7; l <= 12; ++l) d.journals.push_back(Read("Layer" + std::to_string(l) + ".Mac"));
    d.journals.push_back(ReadHost(platform::HostPath(p.journals.SideJournalPath)));
    d.layer = p.layers.CurrentLayer;
    d.size = p.sizeTable.CurrentSize;
    d.base = p.sizeTable.BaseSize;
    d.object = p.store.CurrentObject != 0 ? p.store.ElemNumber[p.store.CurrentObject] : int16_t{0};
    d.changed = p.store.DrawingChanged;
    d.runChanged = p.store.RunChanged;
    return d;
  }
  // An edit of the current size the size cache has not seen yet: the
  // first vertex of the layer's first piece moved.
  void EditUnseen() {
    store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectFirst[p.layers.CurrentLayer];
    ASSERT_NE(h, 0);
    s.ElemX[s.ElemNext[store::ServiceElement(s, h, 4)]] += 0.25f;
  }
  // A regrade as the grade window's button runs it.
  void Regrade() {
    p.command.BusyMode = command::kBusyReplay;
    grading::RegradeAllSizes(p);
    p.command.BusyMode = command::kBusyNone;
  }
  void ImportSkirt() {
    PutDxf("Skirt.dxf", FixtureBytes("skirt_sizes.dxf"));
    answers[words::kMsgUnsavedChanges] = ui::kAnswerYes;
    Import("Skirt.dxf");
    ASSERT_EQ(p.sizeTable.SizeCount, 3);
    ASSERT_EQ(p.layers.CurrentLayer, 7);
    ASSERT_NE(p.layers.LayerObjectFirst[7], 0);
  }
  // Each export twice: the drawing as it was after each, the second file
  // the first's byte for byte.
  void ExpectEveryExportKeepsTheDrawing() {
    // The buttons let a piece in hand go first: that is no part of the export.
    command::CancelCommand(p);
    const DrawingState before = Take();
    for (const ExportCase& c : kExports) {
      SCOPED_TRACE(c.name);
      p.dxf.AddRuleOption = c.addRule;
      p.shell.layout.switches.ShowGrading = c.graded;
      std::string first;
      for (int round = 0; round < 2; ++round) {
        messages.clear();
        Export("Out.dxf", c.button);
        EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        const DrawingState after = Take();
        EXPECT_EQ(after.store, before.store);
        EXPECT_EQ(after.ring, before.ring);
        EXPECT_EQ(after.journals, before.journals);
        const auto marks = [](const DrawingState& d) {
          return std::vector<int>{d.layer, d.size, d.base, d.object, d.changed, d.runChanged};
        };
        EXPECT_EQ(marks(after), marks(before)) << "layer, size, base, object in hand, changed marks";
        const std::string dxf = DxfBytes("Out.dxf");
        EXPECT_NE(dxf.find("BLOCK"), std::string::npos) << "the pieces are written";
        if (round == 0) first = dxf;
        else EXPECT_EQ(dxf, first) << "the next export writes the same file";
      }
    }
    p.dxf.AddRuleOption = 0;
    p.shell.layout.switches.ShowGrading = 0;
  }
};

TEST_F(KeepsDrawingTest, AnImportedDrawingNeverGradedStaysWhole) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    ImportSkirt();
    p.store.DrawingChanged = 0;  // as saved
    ExpectEveryExportKeepsTheDrawing();
    p.store.DrawingChanged = 1;  // changed since
    ExpectEveryExportKeepsTheDrawing();
  }
}

TEST_F(KeepsDrawingTest, AnImportedDrawingGradedStaysWhole) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    ImportSkirt();
    Regrade();
    ExpectEveryExportKeepsTheDrawing();
    EditUnseen();
    ExpectEveryExportKeepsTheDrawing();
  }
}

// Every size of layer 7 in the cache and a piece on layer 2, the drawing
// shown in the base size and in another, edited since its last swap.
TEST_F(KeepsDrawingTest, ADrawingWithEverySizeCachedStaysWholeInEachSize) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    DrawLabelledFront(Text("Front"));
    const float widths[3] = {9.5f, 10, 10.6f};
    DrawBackAndYoke(widths, 1, true);
    p.shell.layout.switches.ShowAllLayers = 1;
    for (const int16_t size : {int16_t{2}, int16_t{3}}) {
      SCOPED_TRACE(size);
      p.sizeTable.CurrentSize = p.sizeTable.BaseSize = size;
      store::SwapSizeGeometry(p, 0);
      EditUnseen();
      ExpectEveryExportKeepsTheDrawing();
    }
    p.shell.layout.switches.ShowAllLayers = 0;
  }
}

// An error while another size is in the store (L's mark run is past the
// stroke buffer) ends the export in the middle of its sizes: message 1000,
// and the drawing as it was.
TEST_F(KeepsDrawingTest, AnExportFailingHalfWayLeavesTheDrawing) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    command::SelectLayer(p, 7, 0);
    store::LayerTable& lt = p.layers;
    for (int16_t size = 1; size <= 3; ++size) {
      p.sizeTable.CurrentSize = size;
      lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
      const int16_t h = Piece(0, 10, 0, 4, {1, 2, 9, 2, 0, 0}, Text("Back"));
      Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
      Vertex(store::ElemOutlineVertex, 10, 0, 1, 2);
      Vertex(store::ElemOutlineVertex, 10, 4, 1, 3);
      if (size == 3)
        for (int k = 0; k <= kStrokeBufferPoints; ++k) Vertex(store::ElemNotchVertex, 1 + k * 0.0005f, 1, 1, 0);
      EndPiece(h, 0, 10, 0, 4);
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
    EditUnseen();
    p.shell.layout.switches.ShowGrading = 1;
    for (const char* button : {"SaveAAMADXF", "SaveTIIPDXF", "SaveLectraDXF"}) {
      SCOPED_TRACE(button);
      command::CancelCommand(p);
      const DrawingState before = Take();
      messages.clear();
      Export("Cut.dxf", button);
      EXPECT_EQ(messages, std::vector<int16_t>{1000});
      EXPECT_EQ(Take(), before);
    }
    p.shell.layout.switches.ShowGrading = 0;
  }
}

}  // namespace
}  // namespace tamsu::dxf
