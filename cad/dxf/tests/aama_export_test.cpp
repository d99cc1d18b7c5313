// The AAMA DXF export driven through the graph-file window's AAMA export
// button with a scripted save dialog and a fixed clock: hand-written golden
// DXF and rule files for a plain, a graded and an Add Rule export, the
// mended failure paths (cancel, a failing disk, the ".Dxf" rule, the unit
// word), and the per-size state the export leaves.
#include "cad/dxf/aama_export.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/files/exchange_pieces.h"
#include "cad/translate/translate.h"
#include "cad/words/messages.h"
#include "testing/replay_harness.h"
#include "cad/dxf/dxf_piece_writers.h"
#include "cad/dxf/grade_rule_file.h"
#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/geomutil/lookups.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "common/dxf_text.h"
#include "platform/ui_test_backend.h"
#include "testing/full_disk.h"

namespace tamsu::dxf {
namespace {

using testing::ExpectEzdxfReads;
using testing::ExportTest;
using testing::FixtureBytes;
namespace ui = platform::ui;
namespace uit = platform::ui::test;
namespace fs = std::filesystem;

TEST_F(ExportTest, TwoPiecesGiveTheHandWrittenFile) {
  DrawTwoPieces();
  p.files.StyleName = "SKIRT";
  Export("Plain.dxf");
  EXPECT_EQ(DxfBytes("Plain.dxf"), FixtureBytes("export_plain.dxf"));
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.dxf.ExchangeFilePath, "") << "the drawing's exchange file stays";
  EXPECT_EQ(p.layers.CurrentLayer, 2);
  EXPECT_FALSE(fs::exists(dxfFolder / "Plain.rul")) << "no rule file without Add Rule";
  EXPECT_EQ(p.files.ExchangeBaseName, "");
  ExpectEzdxfReads(dxfFolder / "Plain.dxf",
                   {"block Front-M-1 19", "block M-1 11", "insert Front-M-1 5.0000 5.0000", "insert M-1 24.0000 3.0000",
                    "layer 1 vertices 8", "layer 14 vertices 4", "layer 8 vertices 5", "text 8 Hello",
                    "text 1 Quantity:2,2", "text 1 Piece Name:M-1", "text 1 Author: ProTamsu"});
}

TEST_F(ExportTest, AGradedExportWritesEverySizeInARowAndLeavesTheBaseSize) {
  const float widths[3] = {8, 10, 12};
  DrawGradedBack(widths);
  p.shell.layout.switches.ShowGrading = 1;
  Tick("LinArrChk");
  Export("Graded.dxf");
  EXPECT_EQ(DxfBytes("Graded.dxf"), FixtureBytes("export_graded.dxf"));
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(BackWidth(), 10) << "the base size's geometry on layer 7";
  EXPECT_EQ(p.layers.CurrentLayer, 7);
  ExpectEzdxfReads(dxfFolder / "Graded.dxf", {"block Back-S-1 10", "block Back-M-1 10", "block Back-L-1 10",
                                              "insert Back-L-1 16.0000 0.0000", "layer 1 vertices 12", "text 1 Size:L"});
}

TEST_F(ExportTest, AGradedExportGivesNoBlockAndNoInsertWhereASizeLacksThePiece) {
  const float widths[3] = {0, 10, 12};
  DrawGradedBack(widths);
  p.shell.ShownGradedSize = 3;  // one size shown: every size is written
  Export("Graded.dxf");
  const std::string dxf = DxfBytes("Graded.dxf");
  EXPECT_EQ(dxf.find("Back-S-1"), std::string::npos);
  for (const char* block : {"BLOCK\r\n  8\r\n0\r\n  2\r\nBack-M-1\r\n", "BLOCK\r\n  8\r\n0\r\n  2\r\nBack-L-1\r\n",
                            "INSERT\r\n  8\r\n1\r\n  2\r\nBack-M-1\r\n", "INSERT\r\n  8\r\n1\r\n  2\r\nBack-L-1\r\n"})
    EXPECT_NE(dxf.find(block), std::string::npos) << block;
  EXPECT_EQ(BackWidth(), 10);
}

// The rule file is the same whether each point swaps the sizes through as
// it is labelled or the points go through RuleData.fil and one pass.
TEST_F(ExportTest, AddRuleWritesLabelsAndTheRuleFileInBothGeometryModes) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    const float widths[3] = {9.5f, 10, 10.6f};
    DrawGradedBack(widths);
    if (pooled) WriteHost(drive / "ProTamsu" / "Temp" / "RuleData.fil", std::string(14 * 40, 'x'));
    p.dxf.AddRuleOption = 1;
    p.shell.layout.switches.ShowGrading = 1;  // Add Rule exports one size
    Export("Rule.dxf");
    EXPECT_EQ(DxfBytes("Rule.dxf"), FixtureBytes("export_rule.dxf"));
    EXPECT_EQ(DxfBytes("Rule.rul"), FixtureBytes("export_rule.rul"));
    EXPECT_EQ(p.files.ExchangeBaseName, "") << "the drawing's rule table stays";
    EXPECT_EQ(p.sizeTable.CurrentSize, 2);
    EXPECT_EQ(BackWidth(), 10);
    if (pooled) {
      const std::string work = Read("RuleData.fil");
      EXPECT_EQ(work.size(), 14u * (6 * 3 + 3)) << "this run's records alone";
      EXPECT_EQ(work.find('x'), std::string::npos);
    }
    EXPECT_TRUE(messages.empty());
  }
  ExpectEzdxfReads(dxfFolder / "Rule.dxf", {"block Back-M-1 16", "text 2 #1", "text 3 #6", "text 1 Grade Rule Table:Rule"});
}

// A size that lacks the piece gives its points a step of 0, and the next
// size steps from the last one that holds it: M lacks Back in the second
// row, whose base size is L.
TEST_F(ExportTest, ASizeWithoutThePointStepsZero) {
  const struct {
    float widths[3];
    int16_t base;
    const char* rule4;  // the rule of the corner (width, 0)
  } kCases[] = {
      {{0, 10, 10.6f}, 2, "   0.0000, 0.0000   0.0000, 0.0000   0.6000, 0.0000"},
      {{9.5f, 0, 10.6f}, 3, "   -1.1000, 0.0000   -1.1000, 0.0000   0.0000, 0.0000"},
  };
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    for (const auto& c : kCases) {
      SCOPED_TRACE(::testing::Message() << pooled << " " << c.base);
      p.sizeCache.VirtualData = pooled;
      store::ResetSizeGeometryCache(p);
      DrawGradedBack(c.widths);
      p.sizeTable.BaseSize = p.sizeTable.CurrentSize = c.base;
      store::SwapSizeGeometry(p, 0);
      p.dxf.AddRuleOption = 1;
      Export("Rule.dxf");
      const std::string rul = DxfBytes("Rule.rul");
      EXPECT_NE(rul.find(std::string("RULE: DELTA 4\r\n") + c.rule4 + "\r\n"), std::string::npos) << rul;
    }
  }
}

// A point of a piece that a size lacks steps 0 there, though a later piece
// of the layer holds a vertex of that number: "Back" in S has no vertex 3,
// "Yoke" beside it has one.
TEST_F(ExportTest, APointAPieceLacksInASizeIsNoOtherPiecesPoint) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    command::SelectLayer(p, 7, 0);
    store::LayerTable& lt = p.layers;
    const float widths[3] = {9.5f, 10, 10.6f}, names[2] = {Text("Back"), Text("Yoke")};
    for (int16_t s = 1; s <= 3; ++s) {
      p.sizeTable.CurrentSize = s;
      lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
      for (int k = 0; k < 2; ++k) {
        const float x = 20.0f * static_cast<float>(k), w = widths[s - 1] + 5.0f * static_cast<float>(k);
        const int16_t h = Piece(x, x + w, 0, 4, {x + 1, 2, x + w - 1, 2, 0, 0}, names[k]);
        Vertex(store::ElemOutlineVertex, x, 0, 0, 1);
        Vertex(store::ElemOutlineVertex, x + w, 0, 1, 2);
        Vertex(store::ElemOutlineVertex, x + w, 4, 1, k == 0 && s == 1 ? 7 : 3);
        Vertex(store::ElemOutlineVertex, x, 4, 1, 4);
        EndPiece(h, x, x + w, 0, 4);
      }
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
    p.dxf.AddRuleOption = 1;
    Export("Rule.dxf");
    const std::string rul = DxfBytes("Rule.rul");
    EXPECT_NE(rul.find("RULE: DELTA 5\r\n   0.0000, 0.0000   0.0000, 0.0000   0.6000, 0.0000\r\n"), std::string::npos)
        << rul;
  }
}

// An unnumbered first vertex is a grade point by its place as every other
// one is, where every size holds the piece's vertices in the same places.
TEST_F(ExportTest, AnUnnumberedFirstVertexGradesByItsPlace) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    command::SelectLayer(p, 7, 0);
    store::LayerTable& lt = p.layers;
    const float widths[3] = {9.5f, 10, 10.6f}, name = Text("Back");
    for (int16_t s = 1; s <= 3; ++s) {
      p.sizeTable.CurrentSize = s;
      lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
      const float w = widths[s - 1];
      const int16_t h = Piece(0, w, 0, 4, {1, 2, w - 1, 2, 0, 0}, name);
      Vertex(store::ElemOutlineVertex, w, 0, 0, 0);
      Vertex(store::ElemOutlineVertex, w, 4, 1, 3);
      Vertex(store::ElemOutlineVertex, 0, 4, 1, 4);
      Vertex(store::ElemOutlineVertex, 0, 0, 1, 1);
      EndPiece(h, 0, w, 0, 4);
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
    p.dxf.AddRuleOption = 1;
    Export("Rule.dxf");
    const std::string rul = DxfBytes("Rule.rul");
    EXPECT_NE(rul.find("RULE: DELTA 3\r\n   -0.5000, 0.0000   0.0000, 0.0000   0.6000, 0.0000\r\n"), std::string::npos)
        << rul;
  }
}

TEST_F(ExportTest, APlainExportAtAnotherSizeWritesThatSizeAndKeepsIt) {
  const float widths[3] = {8, 10, 12};
  DrawGradedBack(widths);
  p.sizeTable.CurrentSize = 3;
  store::SwapSizeGeometry(p, 0);
  Export("Large.dxf");
  const std::string dxf = DxfBytes("Large.dxf");
  EXPECT_NE(dxf.find("INSERT\r\n  8\r\n1\r\n  2\r\nBack-L-1\r\n 50\r\n0.0\r\n 10\r\n6.0000\r\n"), std::string::npos)
      << "the INSERT names and places the block written";
  EXPECT_EQ(dxf.find("Back-M-1"), std::string::npos);
  EXPECT_EQ(p.sizeTable.CurrentSize, 3) << "the drawing stays in its size";
  EXPECT_EQ(BackWidth(), 12);
}

// The same for the AAMA and both R12 buttons.
TEST_F(ExportTest, CancelAFailingDiskAndAnEmptyDrawingKeepWhatWasThere) {
  const char* const kButtons[] = {"SaveAAMADXF", "SaveLectraDXF", "SaveACADDXF", "SaveTIIPDXF"};
  // An empty drawing: the buttons ask nothing (an unexpected dialog fails).
  for (const char* button : kButtons) Press(button);
  DrawTwoPieces();
  PutDxf("Old.dxf", "old");
  PutDxf("Old.rul", "old rules");
  p.dxf.AddRuleOption = 1;
  for (const char* button : kButtons) {
    SCOPED_TRACE(button);
    // A cancelled dialog writes nothing and keeps the last exchange file.
    p.dxf.ExchangeFilePath = DxfPath("Old.dxf");
    t.windows.ExpectFileCancel();
    Press(button);
    EXPECT_EQ(DxfBytes("Old.dxf"), "old");
    EXPECT_EQ(p.dxf.ExchangeFilePath, DxfPath("Old.dxf"));
    // A full disk: message 1000, the old files as they were, no temporary left.
    messages.clear();
    {
      const protamsu::testing::FullDisk full(300);
      Export("Old.dxf", button);
    }
    EXPECT_EQ(messages, std::vector<int16_t>{1000});
    EXPECT_EQ(DxfBytes("Old.dxf"), "old");
    EXPECT_EQ(DxfBytes("Old.rul"), "old rules");
    EXPECT_EQ(std::distance(fs::directory_iterator(dxfFolder), fs::directory_iterator{}), 2);
    EXPECT_EQ(p.layers.CurrentLayer, 2);
  }
}

// A run stopped between the two files it replaces never leaves the new DXF
// beside the old rule file, whose deltas (written before a grade) no
// longer fit it: the rule file goes first, the DXF after it.
TEST_F(ExportTest, AStopBetweenTheRenamesOfAnAddRuleExportLeavesTheOldDxf) {
  const float widths[3] = {9.5f, 10, 10.6f};
  DrawGradedBack(widths);
  p.dxf.AddRuleOption = 1;
  for (const char* button : {"SaveAAMADXF", "SaveLectraDXF"}) {
    SCOPED_TRACE(button);
    PutDxf("Old.dxf", "old");
    PutDxf("Old.rul", "old rules");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      BetweenPairRenames = [] { _exit(3); };
      Export("Old.dxf", button);
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3) << "the run reached the second rename";
    EXPECT_EQ(DxfBytes("Old.dxf"), "old");
    EXPECT_NE(DxfBytes("Old.rul").find("RULE: DELTA"), std::string::npos) << "the rule file is the new one";
    // The next export puts the pair in place whole.
    Export("Old.dxf", button);
    EXPECT_NE(DxfBytes("Old.dxf").find("Grade Rule Table:Old"), std::string::npos);
    EXPECT_NE(DxfBytes("Old.rul").find("RULE: DELTA"), std::string::npos);
  }
  EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
}

// Values no drawing should hold are written as numbers or left out, never a
// crash; a run past the stroke buffer ends the export with message 1000.
TEST_F(ExportTest, StrangeValuesAndARunPastTheStrokeBufferAreHandled) {
  command::SelectLayer(p, 2, 0);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const int16_t h = Piece(0, 10, 0, 10, {nan, 1e30f, 8, 5, nan, 1e30f}, 0);
  Vertex(store::ElemOutlineVertex, 0, 0, 1e30f, 1);
  Vertex(store::ElemOutlineVertex, nan, 1, nan, 2);
  Vertex(store::ElemOutlineVertex, 3, 1e30f, -7, 3);
  Vertex(store::ElemNotchVertex, 1, 1, 0, 4);
  Vertex(store::ElemNotchVertex, 1, 1, -4, 5);
  EndPiece(h, 0, 10, 0, 10);
  Export("Odd.dxf");
  EXPECT_TRUE(messages.empty());
  EXPECT_NE(DxfBytes("Odd.dxf").find("Quantity:0"), std::string::npos);
  ExpectEzdxfReads(dxfFolder / "Odd.dxf", {"block M-1 10"});

  const int16_t big = Piece(20, 30, 0, 10, {21, 5, 29, 5, 0, 0}, 0);
  Vertex(store::ElemOutlineVertex, 20, 0, 0, 1);
  Vertex(store::ElemOutlineVertex, 30, 10, 1, 2);
  for (int k = 0; k <= kStrokeBufferPoints; ++k) Vertex(store::ElemNotchVertex, 20 + k * 0.001f, 1, 1, 0);
  EndPiece(big, 20, 30, 0, 10);
  Export("Odd.dxf");
  EXPECT_EQ(messages, std::vector<int16_t>{1000});
  EXPECT_NE(DxfBytes("Odd.dxf").find("Quantity:0"), std::string::npos) << "the file written before stays";
}

TEST_F(ExportTest, ANameWithoutExtensionGetsDxfOnlyWhenTheFileNameHasNoDot) {
  DrawTwoPieces();
  fs::create_directories(dxfFolder / "v1.2");
  const struct {
    std::string chosen, written;
  } kCases[] = {
      {"Plain", "Plain.Dxf"},
      {"v1.2\\Plain", "v1.2\\Plain.Dxf"},
      {"Plain.txt", "Plain.txt"},
  };
  for (const auto& c : kCases) {
    t.windows.ExpectFile(DxfPath(c.chosen));
    Press("SaveAAMADXF");
    EXPECT_EQ(p.dxf.ExchangeFilePath, "") << c.chosen;
    std::string host = c.written;
    std::replace(host.begin(), host.end(), '\\', '/');
    EXPECT_TRUE(fs::exists(dxfFolder / host)) << c.chosen;
  }
}

// The unit word and the scale: the questions are asked only for
// centimetres and inches; Yes swaps the word and changes the scale by 2.54.
TEST_F(ExportTest, TheUnitQuestionsSetTheScaleAndTheUnitWord) {
  DrawTwoPieces();
  p.dxf.ExchangeUnitOption = 1;
  p.settings.DxfResolutionFactor = 0;
  const struct {
    float unit;
    int16_t answer;
    std::vector<int16_t> asked;
    const char* word;
    const char* firstVertex;  // piece A's first outline vertex, X
  } kCases[] = {
      {10, ui::kAnswerYes, {274}, "English", "-1.9685"},
      {10, ui::kAnswerNo, {274}, "Metric", "-5.0000"},
      {25.4f, ui::kAnswerYes, {275}, "Metric", "-12.7000"},
      {25.4f, ui::kAnswerNo, {275}, "English", "-5.0000"},
      {1, ui::kAnswerYes, {}, "Metric", "-5.0000"},
      {304.8f, ui::kAnswerYes, {}, "English", "-5.0000"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.unit);
    p.settings.UnitFactor = c.unit;
    answers = {{274, c.answer}, {275, c.answer}};
    messages.clear();
    Export("Unit.dxf");
    EXPECT_EQ(messages, c.asked);
    const std::string dxf = DxfBytes("Unit.dxf");
    EXPECT_NE(dxf.find(std::string("Units:") + c.word + "\r\n"), std::string::npos);
    EXPECT_NE(dxf.find(std::string("VERTEX\r\n  8\r\n1\r\n 10\r\n") + c.firstVertex + "\r\n"), std::string::npos);
  }
  EXPECT_EQ(DxfUnitWord(10, false), "Metric");
}

TEST_F(ExportTest, TheLayerTableListsLayersTwoToFourteenAndNoPieceLeavesOnlyTheTexts) {
  p.store.FreeElementCount = 1;  // something drawn, no piece among it
  Export("Empty.dxf");
  const std::string dxf = DxfBytes("Empty.dxf");
  EXPECT_NE(dxf.find("  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  8\r\n0\r\n  0\r\nENDSEC\r\n"), std::string::npos);
  EXPECT_EQ(dxf.find("LAYER\r\n  2\r\n1\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("LAYER\r\n  2\r\n14\r\n 70\r\n  0\r\n 62\r\n  1\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("Style Name:\r\n"), std::string::npos);
  EXPECT_NE(dxf.find("Grade Rule Table:\r\n"), std::string::npos);
}

}  // namespace
}  // namespace tamsu::dxf

namespace tamsu::dxf {
namespace {

using testing::RoundTripTest;

// An Add Rule export read back by the AAMA import gives, after a regrade,
// every grade point of every size where the drawing had it.
TEST_F(RoundTripTest, AnAddRuleExportComesBackInEverySize) {
  const float widths[3] = {9.5f, 10, 10.6f};
  DrawGradedBack(widths);
  const std::vector<Outline> drawn = EverySize();
  p.dxf.AddRuleOption = 1;
  Export("Trip.dxf");
  ASSERT_TRUE(messages.empty());

  answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
  Import("Trip.dxf");
  ASSERT_EQ(p.sizeTable.SizeCount, 3) << ::testing::PrintToString(messages);
  EXPECT_EQ(p.sizeTable.BaseSize, 2);
  ExpectRegradesTo(drawn);
}

// A graded export (a block per size, pieces first, sizes within a piece)
// read back with Same Sample merges each piece's sizes onto its base-size
// points, and the regrade gives each size's outline.
// Same Sample takes a run of more than one piece a size: "Back" and "Yoke".
TEST_F(RoundTripTest, AGradedExportReadWithSameSampleComesBackInEverySize) {
  const float widths[3] = {9.5f, 10, 10.6f};
  DrawBackAndYoke(widths, 1, false);
  const std::vector<Outline> drawn = EverySize();
  p.shell.layout.switches.ShowGrading = 1;
  Export("Graded.dxf");
  ASSERT_TRUE(messages.empty());

  answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
  p.dxf.SameSampleOption = 1;
  Import("Graded.dxf");
  ASSERT_EQ(p.sizeTable.SizeCount, 3) << ::testing::PrintToString(messages);
  EXPECT_EQ(p.sizeTable.BaseSize, 2);
  // No group was read as it is: every group held each size once.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{310}), 0);
  ExpectRegradesTo(drawn);
}

}  // namespace
}  // namespace tamsu::dxf
namespace tamsu::dxf {
namespace {

// A piece whose labels the export lays out itself (no label with a height
// of its own) gets its name along the grain, read from left to right or
// from the bottom up, starting back from the piece's middle by half the
// name's length: a grain at 0 or 180 degrees lays it along X, at 90 or 270
// along Y, on the same side of the middle.
using testing::ExportTest;

TEST_F(ExportTest, TheNameOfAnAutomaticLabelRunsAlongTheGrainFromTheMiddle) {
  const float kAngles[] = {0, 90, 180, 270};
  command::SelectLayer(p, 2, 0);
  for (int k = 0; k < 4; ++k) {
    const float angle = kAngles[k], x0 = 20.0f * static_cast<float>(k);
    const int16_t h = angle == 90 || angle == 270
                          ? Piece(x0, x0 + 10, 0, 10, {x0 + 5, 2, x0 + 5, 8, angle, 1}, Text("Front" + std::to_string(k)))
                          : Piece(x0, x0 + 10, 0, 10, {x0 + 2, 5, x0 + 8, 5, angle, 1}, Text("Front" + std::to_string(k)));
    Vertex(store::ElemOutlineVertex, x0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, x0 + 10, 0, 1, 2);
    Vertex(store::ElemOutlineVertex, x0 + 10, 10, 10, 3);
    Vertex(store::ElemOutlineVertex, x0, 10, 1, 0);
    EndPiece(h, x0, x0 + 10, 0, 10);
  }
  Export("Labels.dxf");
  const std::string dxf = DxfBytes("Labels.dxf");
  std::optional<float> back;  // how far back from the middle the name starts
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(kAngles[k]);
    // The name's TEXT: its insertion point.
    const size_t text = dxf.find("  1\r\nPiece Name:Front" + std::to_string(k) + "\r\n");
    ASSERT_NE(text, std::string::npos) << dxf;
    const size_t start = dxf.rfind("TEXT\r\n", text);
    const auto value = [&](const std::string& code) { return std::stof(dxf.substr(dxf.find(code, start) + code.size())); };
    const float x = value(" 10\r\n"), y = value(" 20\r\n");
    const bool upright = kAngles[k] == 90 || kAngles[k] == 270;
    const float along = upright ? y : x, across = upright ? x : y;
    EXPECT_NEAR(across, 0, 1e-4f);
    EXPECT_LT(along, 0) << "the name starts back from the middle";
    if (!back) back = along;
    EXPECT_NEAR(along, *back, 1e-4f) << "by the same length at every grain";
  }
}

// An inner line passes over its points of codes 2 to 4: the points of codes
// 0 and 1 alone make its polyline.
TEST_F(ExportTest, AnInnerLineLeavesOutItsPointsOfCodesTwoToFour) {
  const int16_t h = BeginFront(0);
  const struct {
    float x, y, pen;
  } kLine[] = {{1, 8, 0}, {2, 8, 2}, {3, 8, 1}, {3, 9, 4}, {4, 9, 1}, {5, 9, 3}, {6, 9, 1}};
  for (const auto& v : kLine) Vertex(store::ElemSymbolVertex, v.x, v.y, v.pen, 0);
  EndPiece(h, 0, 10, 0, 10);
  Export("Inner.dxf");
  const std::string dxf = DxfBytes("Inner.dxf");
  EXPECT_EQ(testing::Count(dxf, "VERTEX\r\n  8\r\n8\r\n"), 4u) << dxf;
  // Relative to the piece's centre (5, 5): the kept points, none of the others.
  for (const char* kept : {" 10\r\n-4.0000\r\n 20\r\n3.0000", " 10\r\n-2.0000\r\n 20\r\n3.0000",
                           " 10\r\n-1.0000\r\n 20\r\n4.0000", " 10\r\n1.0000\r\n 20\r\n4.0000"})
    EXPECT_NE(dxf.find(kept), std::string::npos) << kept;
  for (const char* left : {" 10\r\n-3.0000\r\n 20\r\n3.0000", " 10\r\n-2.0000\r\n 20\r\n4.0000",
                           " 10\r\n0.0000\r\n 20\r\n4.0000"})
    EXPECT_EQ(dxf.find(left), std::string::npos) << left;
}

// Labels that all have a height stand where they were placed, relative to
// the piece's centre, with their own height and angle.
TEST_F(ExportTest, PlacedLabelsStandWhereTheyWerePut) {
  command::SelectLayer(p, 2, 0);
  const int16_t h = Piece(0, 10, 0, 10, {2, 5, 8, 5, 0, 1}, Text("Front'`0.6'`15'`2'`7"));
  store::ElementStore& s = p.store;
  const int16_t s4 = store::ServiceElement(s, h, 4);
  s.ElemY[s4] = Text("Cat'`0.7'`30'`9'`1");
  s.ElemValue[s4] = Text("Note'`0.5'`0'`4'`9");
  Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
  Vertex(store::ElemOutlineVertex, 10, 0, 1, 2);
  Vertex(store::ElemOutlineVertex, 10, 10, 1, 3);
  Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
  EndPiece(h, 0, 10, 0, 10);
  Export("Placed.dxf");
  const std::string dxf = DxfBytes("Placed.dxf");
  const auto at = [](const char* x, const char* y, const char* height, const char* angle) {
    std::string t = std::string("TEXT\r\n  8\r\n1\r\n 10\r\n") + x + "\r\n 20\r\n" + y + "\r\n 40\r\n" + height + "\r\n";
    if (angle) t += std::string(" 50\r\n") + angle + "\r\n";
    return t;
  };
  EXPECT_NE(dxf.find(at("-3.0000", "2.0000", "0.6000", "15.0000")), std::string::npos) << dxf;
  EXPECT_NE(dxf.find(at("4.0000", "-4.0000", "0.7000", "30.0000")), std::string::npos) << dxf;
  EXPECT_NE(dxf.find(at("-1.0000", "4.0000", "0.5000", nullptr)), std::string::npos) << dxf;
}

// A V notch's grade rule is that of its middle point where that is numbered,
// else of its first: a notch at corner 2 of the graded back grades with the
// corner, not with corner 1 its first point is numbered after.
TEST_F(ExportTest, AVNotchGradesWithItsNumberedMiddlePoint) {
  command::SelectLayer(p, 7, 0);
  store::LayerTable& lt = p.layers;
  const float name = Text("Back");
  const float widths[3] = {9.5f, 10, 10.6f};
  for (int16_t s = 1; s <= 3; ++s) {
    p.sizeTable.CurrentSize = s;
    lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
    const float w = widths[s - 1];
    const int16_t h = Piece(0, w, 0, 4, {1, 2, w - 1, 2, 0, 0}, name);
    Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, w, 0, 1, 2);
    Vertex(store::ElemOutlineVertex, w, 4, 1, 3);
    Vertex(store::ElemOutlineVertex, 0, 4, 1, 4);
    Vertex(store::ElemNotchVertex, w, 1, 0, 1);
    Vertex(store::ElemNotchVertex, w - 0.5f, 1.5f, 1, 2);
    Vertex(store::ElemNotchVertex, w, 2, 1, 0);
    EndPiece(h, 0, w, 0, 4);
    store::SwapSizeGeometry(p, 1);
  }
  p.sizeTable.CurrentSize = 2;
  store::SwapSizeGeometry(p, 0);
  p.dxf.AddRuleOption = 1;
  p.shell.layout.switches.ShowGrading = 1;
  Export("Notch.dxf");
  const std::string dxf = DxfBytes("Notch.dxf"), rul = DxfBytes("Notch.rul");
  const std::string layer4 = "TEXT\r\n  8\r\n4\r\n";
  const size_t label = dxf.find(layer4);
  ASSERT_NE(label, std::string::npos) << dxf;
  const size_t hash = dxf.find("\r\n  1\r\n#", label) + 8;
  const std::string number = dxf.substr(hash, dxf.find("\r\n", hash) - hash);
  const size_t rule = rul.find("RULE: DELTA " + number + "\r\n");
  ASSERT_NE(rule, std::string::npos) << rul;
  EXPECT_EQ(rul.substr(rule, rul.find("\r\n", rule + 14 + number.size()) - rule),
            "RULE: DELTA " + number + "\r\n   -0.5000, 0.0000   0.0000, 0.0000   0.6000, 0.0000")
      << rul;
}

}  // namespace
}  // namespace tamsu::dxf
