// Grading the same layer of an opened drawing again and again gives every
// size as the first grade gave it: nothing a grade takes per size (point
// and object numbers, text records, cache records, store elements) may pile
// up over grades until a later size finds no room and loses its grain line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/files/graph_files.h"
#include "cad/grading/grading.h"
#include "cad/store/size_cache.h"
#include "cad/translate/tests/translate_fixture.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
namespace ui = platform::ui;
using Step = protamsu::testing::CommandDriver::Step;
constexpr int16_t P = cmd::kStepPoint, S = cmd::kStepString, N = cmd::kStepValue;

struct RepeatedGrading : translatetest::TranslateFixture {
  void Run(const std::string& verb, const std::vector<Step>& steps, const std::vector<std::string>& input) {
    run.Define("Tan_" + verb, std::span<const Step>(steps.data(), steps.size()));
    Answer(input);
    cmd::ClearCommand(p);
  }
  // The drawing saved and opened again, as File > open reads it.
  void SaveAndOpen() {
    std::filesystem::create_directories(drive / "ProTamsu" / "Graph");
    ui::Form& main = *ui::FindForm(t.ui, geomutil::kMainWindow);
    ui::MenuItem& file = main.AddMenu("FileMnu", "File");
    for (int k = 1; k <= 4; ++k) file.Add("FileName" + std::to_string(k), "").visible = false;
    p.settings.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
    p.sizeTable.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Size.siz";
    t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Grain.Gph");
    files::SaveGraphFile(p);
    t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Grain.Gph");
    files::OpenGraphFile(p, 1);
  }
  // Every size of the layer as the last grade kept it, the base size put back.
  std::vector<std::string> EverySize() {
    std::vector<std::string> out;
    auto& st = p.sizeTable;
    for (int16_t size = 1; size <= st.SizeCount; ++size) {
      store::SwapSizeGeometry(p, 1);
      st.CurrentSize = size;
      store::SwapSizeGeometry(p, 0);
      out.push_back(store::DumpStore(p));
      store::SwapSizeGeometry(p, 1);
      st.CurrentSize = st.BaseSize;
      store::SwapSizeGeometry(p, 0);
    }
    return out;
  }
};

TEST_F(RepeatedGrading, AnOpenedDrawingGradesTheSameEveryTime) {
  Build({{"0,0", 1}, {"A*40,0", 1}, {"A*40,30", 1}, {"0,30", 1}});
  Select();
  Run("Grain2Pos", {{P}, {P}, {N}}, {"5,5", "5,15", "1"});
  Run("PcsName1", {{S}, {P}}, {"BACK", "20,10"});
  Run("Grain2Pos", {{P}, {P}, {N}}, {"5,5", "15,15", "2"});
  SaveAndOpen();
  ASSERT_EQ(messages, std::vector<int16_t>{});
  grading::GradeCurrentLayer(p);
  const std::vector<std::string> first = EverySize();
  ASSERT_EQ(first.size(), 3u);
  EXPECT_NE(first[0], first[2]) << "the sizes differ";
  const float texts = p.geomutil.Texts.TextStoreCount;
  const int32_t free = p.store.FreeElementCount, pool = p.sizeCache.PoolFreeCount;
  // Past the 437 graded sizes after which a grain line was once lost.
  for (int k = 2; k <= 150 && !HasFailure(); ++k) {
    SCOPED_TRACE("grade " + std::to_string(k));
    grading::GradeCurrentLayer(p);
    EXPECT_EQ(messages, std::vector<int16_t>{});
    EXPECT_EQ(p.store.FreeElementCount, free);
    EXPECT_EQ(p.sizeCache.PoolFreeCount, pool);
    EXPECT_EQ(p.geomutil.Texts.TextStoreCount, texts);
    if (k % 25 == 0 || k == 150) EXPECT_EQ(EverySize(), first);
  }
  EXPECT_EQ(store::CheckRing(p), "");
}

}  // namespace
