// Regrading by journal replay: two layers drawn through the palettes are
// graded over five sizes and each size's kept copy follows the size table;
// the store, the current layer and the undo counters come back to where the
// user was, and the journals are not written.
#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/palettes.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/grading/tests/grading_fixture.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"

namespace tamsu::grading {
namespace {

namespace ui = platform::ui;

struct RegradeTest : testing::FiveSizeTest {
  // The first point of `layer` as its copy of `size` holds it; the store is
  // given back its base size afterwards.
  std::pair<float, float> KeptPoint(int16_t layer, int16_t size) {
    auto& l = p.layers;
    const int16_t current = l.CurrentLayer;
    l.CurrentLayer = layer;
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    const int16_t e = l.LayerPointFirst[layer];
    std::pair<float, float> xy{e ? p.store.ElemX[e] : -1.0f, e ? p.store.ElemY[e] : -1.0f};
    p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
    store::SwapSizeGeometry(p, 0);
    l.CurrentLayer = current;
    return xy;
  }
};

TEST_F(RegradeTest, TwoLayersFollowTheCodeValuesInEverySize) {
  DrawTwoLayers();
  const std::vector<std::string> journal8 = [&] {
    p.layers.CurrentLayer = 8;
    auto j = run.Journal();
    p.layers.CurrentLayer = 9;
    return j;
  }();
  const std::vector<std::string> journal9 = run.Journal();
  const std::string base = store::DumpStore(p);
  auto& g = p.grading;
  g.UndoTarget = 4, g.RetrieveBase = 2, g.RetrieveAvailable = 1;
  messages.clear();

  GradeAllLayers(p);

  EXPECT_EQ(messages, std::vector<int16_t>{});
  const struct {
    int16_t size;
    float x8, y8, x9;
  } kSizes[] = {{1, 10, 0.5f, 12}, {2, 20, 1, 22}, {3, 30, 1.5f, 32}, {4, 40, 2, 42}, {5, 50, 2.5f, 52}};
  for (const auto& c : kSizes) {
    EXPECT_EQ(KeptPoint(8, c.size), std::make_pair(c.x8, c.y8)) << c.size;
    EXPECT_EQ(KeptPoint(9, c.size), std::make_pair(c.x9, 0.0f)) << c.size;
  }
  // Back where the user was: the base size in the store, layer 9 current,
  // the undo counters the layer switches cleared.
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  EXPECT_EQ(p.sizeTable.CurrentSizePosition, 3) << "the size window's list shows the base size";
  EXPECT_EQ(p.layers.CurrentLayer, 9);
  EXPECT_EQ(store::DumpStore(p), base);
  EXPECT_EQ(g.UndoTarget, 4);
  EXPECT_EQ(g.RetrieveBase, 2);
  EXPECT_EQ(g.RetrieveAvailable, 1);
  EXPECT_EQ(p.command.BusyMode, 0);
  EXPECT_EQ(p.command.MacroLayer, 9);
  EXPECT_EQ(run.Journal(), journal9);
  p.layers.CurrentLayer = 8;
  EXPECT_EQ(run.Journal(), journal8);
  p.layers.CurrentLayer = 9;
  EXPECT_EQ(Read("Temp.Mac").substr(Read("Temp.Mac").rfind('\n', Read("Temp.Mac").size() - 3) + 1),
            "0,1,1,0,0,0\r\n");
}

// Grading every layer from one that is not the last in use brings the user
// back to that layer, its journal the one written to.
TEST_F(RegradeTest, GradeAllLayersReturnsToALayerBeforeTheLast) {
  DrawTwoLayers();
  command::SelectLayer(p, 8, 0);
  GradeAllLayers(p);
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  EXPECT_EQ(p.command.MacroLayer, 8);
  EXPECT_EQ(KeptPoint(9, 5), std::make_pair(52.0f, 0.0f)) << "the later layer graded too";
}

TEST_F(RegradeTest, UseCodeOptionSkipsTheSizesNotMarked) {
  DrawTwoLayers();
  auto& s = p.sizeTable;
  s.Value(1, 2) = s.Value(1, 4) = 0;
  s.UseCodeOption = 1;
  GradeAllLayers(p);
  for (int16_t layer : {int16_t{8}, int16_t{9}})
    for (int16_t size = 1; size <= 5; ++size)
      EXPECT_EQ(store::CacheSlot(p, size, layer).Cached != 0, size != 2 && size != 4) << layer << " " << size;
  EXPECT_EQ(KeptPoint(8, 5), std::make_pair(50.0f, 2.5f));
}

TEST_F(RegradeTest, RegenerateSizeRebuildsOneSizeAndReturnsToTheBase) {
  DrawTwoLayers();
  const std::string base = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  p.command.BusyMode = command::kBusyReplay;
  const std::filesystem::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
  std::filesystem::create_directories(menu);
  std::filesystem::copy_file(std::filesystem::path(PROTAMSU_WORD_DIR) / "eFile.Mnu", menu / "eFile.Mnu");
  // Sizes outside the table change nothing, not even the status panel.
  ui::Control& op = ui::FindForm(t.ui, geomutil::kMainWindow)->Get("OpMess");
  op.Panel(1).text = "before";
  for (int16_t size : {int16_t{0}, int16_t{6}}) RegenerateSize(p, size);
  EXPECT_EQ(op.Panel(1).text, "before");
  EXPECT_EQ(store::CacheSlot(p, 4, 9).Cached, 0);
  RegenerateSize(p, 4);
  p.command.BusyMode = command::kBusyNone;
  EXPECT_EQ(KeptPoint(9, 4), std::make_pair(42.0f, 0.0f));
  EXPECT_EQ(store::CacheSlot(p, 5, 9).Cached, 0);  // no other size
  EXPECT_EQ(op.Panel(1).text, "Size L is regenerated");  // words 373 and 374 around the size's name
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  EXPECT_EQ(store::DumpStore(p), base);
  EXPECT_EQ(run.Journal(), journal);
  // The first and the last size are sizes of the table like any other.
  p.command.BusyMode = command::kBusyReplay;
  for (int16_t size : {int16_t{1}, int16_t{5}}) RegenerateSize(p, size);
  p.command.BusyMode = command::kBusyNone;
  EXPECT_EQ(KeptPoint(9, 1), std::make_pair(12.0f, 0.0f));
  EXPECT_EQ(KeptPoint(9, 5), std::make_pair(52.0f, 0.0f));
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
}

// Switching back onto a layer with data regenerates its current size.
TEST_F(RegradeTest, TheLayerSwitchRegeneratesTheCurrentSize) {
  DrawTwoLayers();
  p.sizeTable.Value(2, 3) = 70;  // the base size's A changed since it was drawn
  command::SelectLayer(p, 8, 0);
  EXPECT_EQ(p.store.ElemX[p.layers.LayerPointFirst[8]], 70.0f);
}

// The cut and facing options, the grain and curve values one command leaves for the next start afresh
// on a fresh journaled layer and at every replay, as the live drawing had
// them when its first command ran.
TEST_F(RegradeTest, AFreshLayerAndAReplayStartTheWorkingValuesAfresh) {
  DrawTwoLayers();
  const auto dirty = [&] {
    p.work.LegacyGrainAngle = 45;
    p.translate.DoubleGrainFlag = -1;
    p.curve.CurveControlPoints.Count = 7;
    p.crossings.Count = 3;
    p.pieces.SetApartOption = 1;
    p.pieces.KeepSeamOn = 1;
    p.pieces.KeepSeamWidth = 1.5f;
    p.pieces.KeepSeamRuleName = "S1";
    p.pieces.KeepNotchTens = 1;
    p.pieces.KeepNotchUnits = 2;
  };
  const auto expectFresh = [&](const char* what) {
    EXPECT_EQ(p.work.LegacyGrainAngle, 0) << what;
    EXPECT_EQ(p.translate.DoubleGrainFlag, 1) << what;
    EXPECT_EQ(p.curve.CurveControlPoints.Count, 0) << what;
    EXPECT_EQ(p.crossings.Count, 0) << what;
    EXPECT_EQ(p.pieces.SetApartOption, 0) << what;
    EXPECT_EQ(p.pieces.KeepSeamOn, 0) << what;
    EXPECT_EQ(p.pieces.KeepSeamWidth, 0) << what;
    EXPECT_EQ(p.pieces.KeepSeamRuleName, "") << what;
    EXPECT_EQ(p.pieces.KeepNotchTens + p.pieces.KeepNotchUnits, 0) << what;
  };
  dirty();
  command::SelectLayer(p, 10, 0);
  expectFresh("a fresh layer");
  dirty();
  command::SelectLayer(p, 8, 0);
  expectFresh("a layer regenerated from its journal");
}

// The state a later replay must reach is appended to the journal: a drawing
// of the old layout gets the switch to the current one, a merge the journal
// left open its close, each once.
TEST_F(RegradeTest, StateRecordsAreAppendedAfterARegrade) {
  DrawTwoLayers();
  std::ofstream(temp / "Layer9.Mac", std::ios::binary | std::ios::app) << "-1000,0,0\r\n";
  const std::vector<std::string> before = run.Journal();
  p.files.GraphFileVersion = 4;
  GradeCurrentLayer(p);
  std::vector<std::string> expected = before;
  for (const char* line : {"-1002,6", "-1001,0,0"}) expected.push_back(line);
  EXPECT_EQ(run.Journal(), expected);
  EXPECT_EQ(p.files.merge.MergeState, 0);
  GradeCurrentLayer(p);  // the journal now leaves the current layout and no merge
  EXPECT_EQ(run.Journal(), expected);
}

// Bounds mode keeps every size in the one store: a size is rebuilt after its
// old elements are freed, and a store that fills ends that size's replay
// with message 16 while the base size stays whole.
TEST_F(RegradeTest, BoundsModeEndsASizeWhenTheStoreFills) {
  p.sizeCache.VirtualData = 0;
  command::SelectLayer(p, 9, 0);
  drafting::PressPaletteButton(p, "PtFrm", "Absolute");
  for (std::string_view typed : {"A,B", "A,0", "0,B"}) run.Type(typed);
  command::ClearCommand(p);
  p.layers.LayerInUse[9] = 1;  // as the replay marks a layer with commands
  const std::string base = store::DumpStore(p);
  GradeCurrentLayer(p);
  EXPECT_EQ(messages, std::vector<int16_t>{});
  EXPECT_EQ(store::DumpStore(p), base);  // every size graded in the store, the base size's bounds loaded
  // Room for seven more points: sizes 1 and 2 take six, the base size
  // frees its three before it takes them again, size 4 fills the store.
  p.store.FreeElementCount = store::kFreeCountFloor + 7;
  store::SwapSizeGeometry(p, 1);
  for (int16_t size : {int16_t{1}, int16_t{2}, int16_t{4}, int16_t{5}}) {
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    store::DrawLayerElements(p, 0);  // sizes no longer shown: their points freed
    store::SwapSizeGeometry(p, 1);
  }
  p.sizeTable.CurrentSize = 3;
  store::SwapSizeGeometry(p, 0);
  p.store.FreeElementCount = store::kFreeCountFloor + 7;
  GradeCurrentLayer(p);
  EXPECT_EQ(messages, (std::vector<int16_t>{16, 16}));  // sizes 4 and 5, once each
  EXPECT_EQ(store::DumpStore(p), base);
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  EXPECT_EQ(KeptPoint(9, 2), std::make_pair(20.0f, 1.0f));
}

// A grade after a grade: the earlier pictures are gone where the sizes moved,
// each size is rebuilt in the new one, and the grade measurements start
// again, from every road a grade is started by.
TEST_F(RegradeTest, ALaterGradeWipesTheEarlierPicturesAndStartsTheMeasuresAgain) {
  DrawTwoLayers();
  for (auto grade : {GradeCurrentLayer, GradeAllLayers}) {
    auto& s = p.sizeTable;
    for (int16_t z = 1; z <= 5; ++z) s.Value(2, z) = 10.0f * z;
    grade(p);
    const auto old = canvas.ToPixel(52, 0);  // layer 9 in XL
    const int32_t back = canvas.BackColor;
    ASSERT_NE(canvas.PixelColour(old.x, old.y), back) << "drawn in its size's colour";
    p.grading.GradeMeasureCount = 3;
    s.Value(2, 5) = 60;  // XL moves to 62
    grade(p);
    EXPECT_EQ(p.grading.GradeMeasureCount, 0);
    EXPECT_EQ(canvas.PixelColour(old.x, old.y), back) << "the earlier XL is wiped";
    const auto now = canvas.ToPixel(62, 0);
    EXPECT_NE(canvas.PixelColour(now.x, now.y), back);
    EXPECT_EQ(KeptPoint(9, 5), std::make_pair(62.0f, 0.0f));
    EXPECT_EQ(KeptPoint(9, 4), std::make_pair(42.0f, 0.0f));
  }
}

TEST_F(RegradeTest, BusyOrHelpModeGradesNothing) {
  DrawTwoLayers();
  p.command.BusyMode = 1;
  GradeAllLayers(p);
  EXPECT_EQ(store::CacheSlot(p, 1, 9).Cached, 0);
  p.command.BusyMode = 0;
  p.command.HelpWindowVisible = true;
  GradeCurrentLayer(p);
  EXPECT_EQ(store::CacheSlot(p, 1, 9).Cached, 0);
  EXPECT_EQ(messages, std::vector<int16_t>{});
  EXPECT_EQ(p.command.record.CommandName, "Grd_GradeOneLay") << "its help is shown instead";
}

TEST_F(RegradeTest, TheTimeBoxShowsWhenTheTimeSwitchIsTicked) {
  DrawTwoLayers();
  ui::Register(t.ui, "GradeFrm", [](ui::Form& f) { f.Add(ui::Kind::CheckBox, "TimeChk").value = 1; });
  ui::Load(t.ui, "GradeFrm");
  t.windows.ExpectMessage(1, "Time:");
  GradeCurrentLayer(p);
}

}  // namespace
}  // namespace tamsu::grading
