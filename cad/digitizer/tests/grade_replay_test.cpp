// The replay of the grade data of digitized points: move lists, formulas,
// the "Angle,Length" and "Direction" methods and the old layout write the
// rule rows again, in the base size and in another; with the grade display
// on increments the size grid shows offsets while the table keeps steps.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/geomutil/extents.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "platform/paths.h"

namespace {

using namespace tamsu;
namespace ui = platform::ui;

struct GradeReplayTest : shelltest::ShellFixture {
  int16_t piece = 0;
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    command::SelectLayer(p, 8, 0);
    p.command.record.CommandFamily = "Pdg";
    store::BeginObject(p, 7);
    piece = p.store.CurrentObject;
    float v = 1;
    store::AddObjectVertex(p, store::ElemOutlineVertex, 0, 0, v, 0);
    p.store.CurrentObject = 0;
    auto& t = p.sizeTable;
    t.SizeCount = 3;
    t.SizeNames = {"S", "M", "L"};
    t.CodeCount = 1;
    t.CodeNames = {"A"};
    for (int16_t s = 1; s <= 3; ++s) t.Value(1, s) = 10.0f * s;
    t.CurrentSize = t.BaseSize = 1;
    grading::BuildUsedSizeList(p);
  }
  void Replay(const std::vector<std::string>& lines) {
    {
      std::ofstream out(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary);
      for (const std::string& l : lines) out << l << "\r\n";
    }
    const int16_t busy = p.command.BusyMode;
    p.command.BusyMode = command::kBusyReplay;
    grading::ReplayLayerMacro(p);
    p.command.BusyMode = busy;
  }
  int16_t Row(const std::string& name) {
    for (int16_t c = 1; c <= p.sizeTable.CodeCount; ++c)
      if (grading::CodeName(p, c) == name) return c;
    return 0;
  }
  std::vector<float> Values(const std::string& name) {
    const int16_t r = Row(name);
    if (r == 0) return {};
    std::vector<float> out;
    for (int16_t s = 1; s <= 3; ++s) out.push_back(std::round(p.sizeTable.Value(r, s) * 1000) / 1000 + 0.0f);
    return out;
  }
};

TEST_F(GradeReplayTest, PointRecordsWriteTheirRuleRowsInEverySize) {
  const std::string number = std::to_string(p.store.ElemNumber[piece]);
  const std::vector<std::string> journal = {
      // Lists: X moves (the first size's becomes 0), Y moves.
      "-91,3,9,1,2", "-92,3,0,5,6", "-93,1,0," + number + ",1,0,0,\"\",0,\"\"",
      // A formula for X: the steps of A/4.
      "-93,1,0," + number + ",2,0,0,\"A/4\",0,\"\"",
      // Angle,Length: 90 degrees, lengths (0, 1, 2) along it; then 180 degrees.
      "-92,3,0,1,2", "-93,1,1," + number + ",3,0,90,\"\",0,\"\"",
      "-92,3,0,1,2", "-93,1,1," + number + ",7,0,180,\"\",0,\"\"",
      // Direction: the frame turned by 90 degrees; X from a formula, Y a list.
      "-91,3,0,0,0", "-92,3,0,1,1", "-93,1,2," + number + ",4,0,90,\"A/10\",0,\"\"",
      // The old layout names the piece by its header element.
      "-91,3,0,3,2", "-92,3,0,4,4", "-90,1,0," + std::to_string(piece) + ",5,0,0,\"\",0,\"\"",
      // With eighths on, 2.4 in a formula is 2 4/8.
      "-93,1,0," + number + ",9,0,0,\"A/10*2.4\",0,\"\"",
      // A piece that is gone, or an old-layout element that is no piece, writes nothing.
      "-91,3,0,7,7", "-93,1,0,999,6,0,0,\"\",0,\"\"",
      "-90,1,0," + std::to_string(p.store.ElemNext[piece]) + ",8,0,0,\"\",0,\"\"",
  };
  const std::string code = digitizer::FormatGradePieceCode(p.store.ElemNumber[piece]);
  p.settings.InchEighthsOption = 1;
  for (int16_t size : {int16_t{1}, int16_t{2}}) {
    SCOPED_TRACE(size);
    p.sizeTable.CurrentSize = size;
    Replay(journal);
    EXPECT_EQ(Values("X" + code + "01"), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Values("Y" + code + "01"), (std::vector<float>{0, 5, 6}));
    EXPECT_EQ(Values("X" + code + "02"), (std::vector<float>{0, 2.5f, 2.5f}));
    EXPECT_EQ(Values("X" + code + "03"), (std::vector<float>{0, 0, 0}));
    EXPECT_EQ(Values("Y" + code + "03"), (std::vector<float>{0, 1, 2}));
    EXPECT_EQ(Values("X" + code + "07"), (std::vector<float>{0, -1, -2}));
    EXPECT_EQ(Values("X" + code + "09"), (std::vector<float>{0, 2.5f, 2.5f}));
    EXPECT_EQ(Values("Y" + code + "07"), (std::vector<float>{0, 0, 0}));
    // Turned by 90 degrees: X' = -Y, Y' = X (X the steps of A/10).
    EXPECT_EQ(Values("X" + code + "04"), (std::vector<float>{0, -1, -1}));
    EXPECT_EQ(Values("Y" + code + "04"), (std::vector<float>{0, 1, 1}));
    EXPECT_EQ(Values("X" + code + "05"), (std::vector<float>{0, 3, 2}));
    EXPECT_EQ(Row("X" + code + "06"), 0);
    EXPECT_EQ(p.sizeTable.CurrentSize, size);
    EXPECT_EQ(p.sizeTable.CodeCount, 15) << "A and seven pairs, made once";
  }
}

// The old layout's element index names its piece even where another piece
// was laid after it: the replay's fallback to the layer's last piece would
// give the rule rows to the wrong piece.
TEST_F(GradeReplayTest, TheOldLayoutNamesItsPieceByElementNotTheLayersLast) {
  float v = 1;
  p.store.CurrentObject = piece;
  store::AddObjectVertex(p, store::ElemOutlineVertex, 10, 0, v, 0);
  store::AddObjectVertex(p, store::ElemOutlineVertex, 10, 10, v, 0);
  geomutil::UpdateObjectBounds(p, piece);
  store::BeginObject(p, 7);
  const int16_t later = p.store.CurrentObject;
  ASSERT_EQ(p.store.ElemType[piece], 7) << "the first piece stays";
  store::AddObjectVertex(p, store::ElemOutlineVertex, 5, 5, v, 0);
  p.store.CurrentObject = 0;
  // Numbers apart from the element indexes, so that no number names the wrong piece by chance.
  p.store.ElemNumber[piece] = 5, p.store.ElemNumber[later] = 6;
  Replay({"-91,3,0,3,2", "-92,3,0,4,4", "-90,1,0," + std::to_string(piece) + ",5,0,0,\"\",0,\"\""});
  const std::string mine = digitizer::FormatGradePieceCode(p.store.ElemNumber[piece]);
  const std::string other = digitizer::FormatGradePieceCode(p.store.ElemNumber[later]);
  EXPECT_EQ(Values("X" + mine + "05"), (std::vector<float>{0, 3, 2}));
  EXPECT_EQ(Values("Y" + mine + "05"), (std::vector<float>{0, 4, 4}));
  EXPECT_EQ(Row("X" + other + "05"), 0);
}

// A replay with no windows (a batch grade) still writes the rule rows; the
// size grid it would refresh is not there.
TEST_F(GradeReplayTest, AReplayWithoutWindowsWritesTheRowsAlone) {
  const std::string number = std::to_string(p.store.ElemNumber[piece]);
  auto* os = p.os;
  p.os = nullptr;
  Replay({"-91,3,0,1,2", "-92,3,0,3,4", "-93,1,0," + number + ",1,0,0,\"\",0,\"\""});
  p.os = os;
  const std::string code = digitizer::FormatGradePieceCode(p.store.ElemNumber[piece]);
  EXPECT_EQ(Values("X" + code + "01"), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(Values("Y" + code + "01"), (std::vector<float>{0, 3, 4}));
}

TEST_F(GradeReplayTest, MoreMovesThanSizesEndTheReplayWithMessage80) {
  p.messages.Recorder = &messageRecorder;
  Replay({"-91,226", "-93,1,0,0,1,0,0,\"\",0,\"\""});
  EXPECT_EQ(messages, (std::vector<int16_t>{80}));
  EXPECT_EQ(p.sizeTable.CodeCount, 1) << "the point record after it is not read";
}

TEST_F(GradeReplayTest, WithIncrementsShownTheGridShowsOffsetsAndTheTableSteps) {
  shell::ShowToolForm(p, 1300);  // the size window
  ui::Form* f = ui::FindForm(t.ui, grading::kSizeForm);
  ASSERT_NE(f, nullptr);
  p.digitizer.GradeDisplayIncrement = 1;
  p.sizeTable.CurrentSize = 1;
  const std::string number = std::to_string(p.store.ElemNumber[piece]);
  Replay({"-91,3,0,1,2", "-92,3,0,3,4", "-93,1,0," + number + ",1,0,0,\"\",0,\"\""});
  const std::string code = digitizer::FormatGradePieceCode(p.store.ElemNumber[piece]);
  const int16_t r = Row("X" + code + "01");
  ASSERT_EQ(r, 2);
  EXPECT_EQ(Values("X" + code + "01"), (std::vector<float>{0, 1, 2}));
  const ui::Grid& g = f->Get(grading::kSizeGrid).grid;
  ASSERT_GT(g.cols, r);
  EXPECT_EQ(g.TextMatrix(0, r), "X" + code + "01");
  EXPECT_EQ(g.TextMatrix(1, r), "0");
  EXPECT_EQ(g.TextMatrix(2, r), "1");
  EXPECT_EQ(g.TextMatrix(3, r), "3") << "the offset of L from S: 1 + 2";
  EXPECT_EQ(Values("Y" + code + "01"), (std::vector<float>{0, 3, 4}));
  EXPECT_EQ(g.TextMatrix(2, r + 1), "3");
  EXPECT_EQ(g.TextMatrix(3, r + 1), "7") << "Y's offsets as well";
}

// With the base size in the middle the offsets run both ways: the first
// size's row shows its offset below the base.
TEST_F(GradeReplayTest, WithTheBaseInTheMiddleTheFirstRowShowsItsOffsetBelow) {
  shell::ShowToolForm(p, 1300);
  ui::Form* f = ui::FindForm(t.ui, grading::kSizeForm);
  ASSERT_NE(f, nullptr);
  p.sizeTable.BaseSize = p.sizeTable.CurrentSize = 2;
  p.digitizer.GradeDisplayIncrement = 1;
  const std::string number = std::to_string(p.store.ElemNumber[piece]);
  Replay({"-91,3,5,1,2", "-92,3,0,3,4", "-93,1,0," + number + ",1,0,0,\"\",0,\"\""});
  const std::string code = digitizer::FormatGradePieceCode(p.store.ElemNumber[piece]);
  const int16_t r = Row("X" + code + "01");
  ASSERT_GT(r, 0);
  const ui::Grid& g = f->Get(grading::kSizeGrid).grid;
  ASSERT_GT(g.cols, r);
  EXPECT_EQ((std::vector<std::string>{g.TextMatrix(1, r), g.TextMatrix(2, r), g.TextMatrix(3, r)}),
            (std::vector<std::string>{"-1", "0", "2"}));
}

}  // namespace
