// The grade window: a size regenerated in the current layer or in every
// journaled layer in use, the measurement options that exclude each other,
// the layout without the all-layers list, the DeBug trace recorded then
// compared, and a layer cleared in every size.
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "cad/drafting/palettes.h"
#include "cad/shell/grade_form.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct GradeFormTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    ThreeSizes("A", 2);
  }
  ui::Form& Grade() {
    shell::ShowToolForm(p, shell::kGradeFormCode);
    ui::DeliverPending(t.ui);
    return *ui::FindForm(t.ui, "GradeFrm");
  }
  // The first point of `layer` as its copy of `size` holds it.
  float KeptX(int16_t layer, int16_t size) {
    auto& l = p.layers;
    const int16_t current = l.CurrentLayer;
    l.CurrentLayer = layer;
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    const int16_t e = l.LayerPointFirst[layer];
    const float x = e ? p.store.ElemX[e] : -1.0f;
    p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
    store::SwapSizeGeometry(p, 0);
    l.CurrentLayer = current;
    return x;
  }
};

TEST_F(GradeFormTest, OneSizeInAllLayersRegeneratesEachLayerInUse) {
  TypedPoint(7, "A,0");
  TypedPoint(9, "A+1,0");
  ui::Form& f = Grade();
  ui::Control& list = f.Get("GradeNum");
  EXPECT_TRUE(list.visible);
  EXPECT_EQ(list.items, (std::vector<std::string>{"S", "M", "L"}));
  EXPECT_EQ(store::CacheSlot(p, 3, 7).Cached, 0);
  ui::UserSelect(t.ui, list, 2);
  EXPECT_EQ(p.command.BusyMode, 0);
  EXPECT_EQ(p.layers.CurrentLayer, 9);
  EXPECT_EQ(KeptX(7, 3), 30.0f);
  EXPECT_EQ(KeptX(9, 3), 31.0f);
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(p.store.ElemX[p.layers.LayerPointFirst[9]], 21.0f);
}

TEST_F(GradeFormTest, OneSizeInTheCurrentLayer) {
  TypedPoint(8, "A,0");
  ui::Form& f = Grade();
  ui::UserSelect(t.ui, f.Get("GradeCode"), 0);
  EXPECT_EQ(KeptX(8, 1), 10.0f);
  EXPECT_EQ(store::CacheSlot(p, 3, 8).Cached, 0);
}

TEST_F(GradeFormTest, PlusAndMinusExcludeEachOther) {
  ui::Form& f = Grade();
  ui::Control &plus = f.Get("PlusGD"), &minus = f.Get("MinusGD"), &steps = f.Get("DspLS");
  ui::UserClick(t.ui, steps);
  ui::UserClick(t.ui, plus);
  EXPECT_EQ(p.grading.PlusGD, 1);
  ui::UserClick(t.ui, minus);
  EXPECT_EQ(p.grading.MinusGD, 1);
  EXPECT_EQ(p.grading.PlusGD, 0);
  EXPECT_EQ(plus.value, 0);
  ui::UserClick(t.ui, plus);
  EXPECT_EQ(minus.value, 0);
  EXPECT_EQ(p.grading.MinusGD, 0);
  EXPECT_EQ(p.grading.GradeShowIncrements, 1);
}

TEST_F(GradeFormTest, WithAnExtraTableTheAllLayersListGoesAndTheControlsMoveUp) {
  ui::Form& f = Grade();
  const float withList = f.Get("ClsGraph").top;
  EXPECT_EQ(withList, (278 + 42) * 15);
  ui::Unload(t.ui, f);
  p.grading.ExtraSizeTables[0].ExtraSizeCount = 1;
  p.grading.ExtraSizeTables[0].ExtraSizeNames = {"160"};
  ui::Form& g = Grade();
  EXPECT_FALSE(g.Get("GradeNum").visible);
  EXPECT_FALSE(g.Get("Label2").visible);
  EXPECT_EQ(g.Get("ClsGraph").top, 278 * 15);
  EXPECT_EQ(g.Get("VirtualDataChk").top, 480 * 15);
}

TEST_F(GradeFormTest, DebugRecordsTheCurrentSizeThenASizeIsCompared) {
  TypedPoint(8, "A,0");
  ui::Form& f = Grade();
  ui::UserClick(t.ui, f.Get("DeBugChk"));
  EXPECT_EQ(p.traces.GradeTraceMode, 1);
  EXPECT_GT(p.traces.DebugRecordNumber, 0);
  EXPECT_FALSE(p.traces.DebugFile.IsOpen());
  const int32_t recorded = p.traces.DebugRecordNumber;
  ui::UserSelect(t.ui, f.Get("GradeCode"), 1);  // the recorded size again: no difference
  EXPECT_EQ(p.traces.GradeTraceMode, 1);
  EXPECT_EQ(p.traces.DebugRecordNumber, recorded);
  EXPECT_EQ(p.traces.TraceMismatchCommand, 0);
  ui::Unload(t.ui, f);
  EXPECT_EQ(p.traces.GradeTraceMode, 0);
}

TEST_F(GradeFormTest, DeleteOneLayerEmptiesItInEverySize) {
  TypedPoint(8, "A,0");
  ui::Form& f = Grade();
  ui::UserSelect(t.ui, f.Get("GradeCode"), 0);
  ui::UserSelect(t.ui, f.Get("GradeCode"), 2);
  t.windows.ExpectMessage(ui::kAnswerNo);
  ui::UserClick(t.ui, f.Get("DelOneLay"));
  EXPECT_NE(p.layers.LayerPointFirst[8], 0);
  t.windows.ExpectMessage(ui::kAnswerYes);
  ui::UserClick(t.ui, f.Get("DelOneLay"));
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  EXPECT_EQ(p.layers.LayerPointFirst[8], 0);
  for (int16_t s = 1; s <= 3; ++s) EXPECT_EQ(KeptX(8, s), -1.0f) << s;
  // The layer starts afresh: its journal holds the opening lines of a new one.
  command::SelectLayer(p, 10, 0);
  const std::string fresh = Read("Layer10.Mac");
  EXPECT_EQ(Read("Layer8.Mac"), fresh);
}

}  // namespace
}  // namespace shelltest
