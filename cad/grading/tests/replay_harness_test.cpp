// The drafting commands accepted by the live-vs-replay harness: each case
// draws on journaled layer 8 through the palette buttons, with typed values,
// formulas of size codes, typed points and element picks, and the replay of
// its journal must rebuild the same store, twice, leaving the journal as it
// was and the ring whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/segment_palette.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/replay.h"
#include "cad/grading/tests/grading_fixture.h"
#include "cad/shell/picture_list.h"
#include "cad/shell/shell_state.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/words/messages.h"
#include "platform/ui_test_backend.h"
#include "testing/replay_harness.h"

namespace tamsu::grading {
namespace {

// One input: typed, or a click at (x, y) when it starts with "@".
struct Button {
  std::string_view form, control;
  std::vector<std::string_view> inputs;
  int16_t snap = geomutil::kSnapTypedCoordinates;  // how the clicked points are taken
};

struct ReplayHarnessTest : drafting::testing::DraftingTest {
  protamsu::testing::ReplayHarness replay{p};

  void SetUp() override {
    DraftingTest::SetUp();
    RegisterReplayRecords(p);
    // Two codes over three sizes; the drawing is made in size 2.
    auto& t = p.sizeTable;
    testing::NameSizes(t, {"S", "M", "L"}, {"A", "B"}, 2);
    for (int16_t s = 1; s <= 3; ++s) {
      t.Value(1, s) = 10.0f * s;
      t.Value(2, s) = 1.5f + s;
    }
  }

  void Draw(const Button& press) {
    p.viewScale.SnapMode = press.snap;
    if (press.form == "SegFrm") drafting::PressSegmentButton(p, press.control);
    else drafting::PressPaletteButton(p, press.form, press.control);
    for (std::string_view in : press.inputs) {
      if (in.front() == '@') {
        const size_t comma = in.find(',');
        run.Click(std::stof(std::string(in.substr(1, comma - 1))), std::stof(std::string(in.substr(comma + 1))));
      } else {
        run.Type(in);
      }
    }
    command::ClearCommand(p);
  }

  // The messages shown but 135, which the entry operations this program
  // has not built yet show live.
  std::ptrdiff_t Refusals() const {
    return std::count_if(messages.begin(), messages.end(), [](int16_t n) { return n != words::kMsgNotBuilt; });
  }

  // A fresh layer 8: no elements, a journal with its opening lines only.
  void FreshLayer() {
    command::ClearCommand(p);
    store::DrawLayerElements(p, 0);
    p.store.CurrentObject = 0;
    auto& l = p.layers;
    l.LayerPointCounter[8] = l.LayerObjectCounter[8] = l.LayerCommandCount[8] = 0;
    l.LayerInUse[8] = 1;  // a layer drawn on
    std::filesystem::remove(temp / "Layer8.Mac");
    store::WriteLayerMacroHeader(p);
  }
};

TEST_F(ReplayHarnessTest, EveryDraftingCommandReplaysToTheLiveStore) {
  const struct {
    std::string_view what;
    std::vector<Button> presses;
  } kCases[] = {
      {"absolute points, repeated", {{"PtFrm", "Absolute", {"10,20", "30,-5", "A,B"}}}},
      {"relative points with formulas", {{"PtFrm", "Absolute", {"0,0"}}, {"PtFrm", "RelXY", {"A+2", "3", "0,0", "5,5"}}}},
      {"points by angle, divide, middle",
       {{"PtFrm", "RelAngHyp", {"30", "A", "1,1"}}, {"PtFrm", "Divide", {"4", "0,0", "A,0"}},
        {"PtFrm", "Middle", {"0,0", "B,A"}}}},
      {"dependent points", {{"PtFrm", "Dep2Pos", {"0,0", "A,0", "5,5"}}, {"PtFrm", "DepDir", {"0,0", "0,B", "2,1"}}}},
      {"rounded directions", {{"PtFrm", "RelDeg15Hyp", {"A", "0,0", "10,1"}}}},
      {"lines through points and axes",
       {{"LnCrFrm", "Xaxis", {}}, {"LnCrFrm", "Yaxis", {}}, {"LnCrFrm", "PosPos", {"0,0", "A,5"}},
        {"LnCrFrm", "AngPos", {"30", "1,B"}}}},
      {"parallel lines at a side", {{"LnCrFrm", "Xaxis", {}}, {"LnCrFrm", "ItvPara", {"A", "@100,3", "B", "@100,-3"}}}},
      {"repeated parallels from a list", {{"LnCrFrm", "Yaxis", {}}, {"LnCrFrm", "RepItvPara", {"5,A", "@3,100"}}}},
      {"parallel and orthogonal through a point",
       {{"LnCrFrm", "Xaxis", {}}, {"LnCrFrm", "ParaPos", {"@150,0", "4,A"}}, {"LnCrFrm", "OrthPos", {"@150,0", "B,1"}}}},
      {"circles", {{"LnCrFrm", "RadCnt", {"A", "0,0"}}, {"LnCrFrm", "CntPos", {"1,1", "B,3"}},
                   {"LnCrFrm", "Pos3", {"0,0", "A,0", "0,B"}}, {"LnCrFrm", "Circum", {"A*3", "5,5"}}}},
      {"tangents at a side",
       {{"LnCrFrm", "RadCnt", {"A", "0,0"}}, {"LnCrFrm", "PosTan", {"50,0", "@0,20"}},
        {"LnCrFrm", "AngTan", {"45", "@0,-20"}}, {"LnCrFrm", "CntTan", {"40,40", "@20,0"}}}},
      {"circle tangent to two lines",
       {{"LnCrFrm", "Xaxis", {}}, {"LnCrFrm", "Yaxis", {}}, {"LnCrFrm", "RadTanLnCr", {"B", "@150,0", "@0,150"}}}},
      {"arcs", {{"ArcFrm", "Pos3", {"0,0", "A,5", "20,0"}}, {"ArcFrm", "SemiCir", {"30,0", "B,0"}},
                {"ArcFrm", "RadAgAgCnt", {"A", "10", "80", "1,1"}}}},
      {"segments", {{"SegFrm", "MvSgm", {"0,0"}}, {"SegFrm", "DwSgm", {"A,0", "A,B"}},
                    {"SegFrm", "RelXYLn", {"B", "A"}}, {"SegFrm", "Horizontal", {"-5,0"}}}},
      {"a fillet bend between two segments",
       {{"SegFrm", "MvSgm", {"0,100"}}, {"SegFrm", "DwSgm", {"0,0", "100,0"}},
        {"ArcFrm", "Bend", {"B", "@0,50", "@50,0", "1,1"}}}},
  };
  for (const auto& c : kCases) {
    FreshLayer();
    messages.clear();
    for (const Button& press : c.presses) Draw(press);
    EXPECT_EQ(Refusals(), 0) << c.what;  // every input was taken
    const auto o = replay.LiveAgainstReplay();
    EXPECT_GT(o.journalBefore.size(), 7u) << c.what;  // more than the opening lines
    EXPECT_EQ(o.replayed, o.live) << c.what;
    EXPECT_EQ(o.again, o.live) << c.what;
    EXPECT_EQ(o.ring, "") << c.what;
    EXPECT_EQ(o.journalAfter, o.journalBefore) << c.what;
    EXPECT_EQ(Refusals(), 0) << c.what;
  }
}

TEST_F(ReplayHarnessTest, SnappedPointsReplayToTheLivePoints) {
  const struct {
    std::string_view what;
    std::vector<Button> presses;
    std::string_view made = "type 21";
  } kCases[] = {
      {"a crossing of two lines, then the point made there",
       {{"LnCrFrm", "Xaxis", {}}, {"LnCrFrm", "AngPos", {"45", "A,0"}}, {"PtFrm", "Absolute", {"@19,1"}, 2},
        {"PtFrm", "Absolute", {"@19,-1"}, 5}}},
      {"a line crossing a circle", {{"LnCrFrm", "Xaxis", {}}, {"LnCrFrm", "RadCnt", {"A", "0,0"}},
                                    {"PtFrm", "Absolute", {"@-19,1", "@19,-1"}, 2}}},
      {"an arc along a circle from crossing to crossing",
       {{"LnCrFrm", "RadCnt", {"A", "0,0"}}, {"LnCrFrm", "Xaxis", {}}, {"LnCrFrm", "Yaxis", {}},
        {"ArcFrm", "ClockAlongCir", {"@20.05,0.05", "@0.05,20.05"}, 0}},
       "type 32"},
      {"vertices of a run", {{"SegFrm", "MvSgm", {"0,0"}}, {"SegFrm", "DwSgm", {"A,0", "A,B"}},
                             {"PtFrm", "Absolute", {"@19,3", "@1,1"}, 6}}},
  };
  for (const auto& c : kCases) {
    FreshLayer();
    messages.clear();
    for (const Button& press : c.presses) Draw(press);
    EXPECT_EQ(Refusals(), 0) << c.what;
    const auto o = replay.LiveAgainstReplay();
    EXPECT_NE(o.live.find(c.made), std::string::npos) << c.what << "\n" << o.live;
    EXPECT_EQ(o.replayed, o.live) << c.what;
    EXPECT_EQ(o.again, o.live) << c.what;
    EXPECT_EQ(Refusals(), 0) << c.what;
  }
}

TEST_F(ReplayHarnessTest, SegmentsTypedRelativeToTheLastPointReplayAsDrawn) {
  FreshLayer();
  Draw({"SegFrm", "MvSgm", {"5,5"}});
  p.drafting.RelativeCoordinates = 1;  // "Relative Coor." of SegFrm
  Draw({"SegFrm", "DwSgm", {"A,0", "0,B"}});
  p.drafting.RelativeCoordinates = 0;
  const auto o = replay.LiveAgainstReplay();
  EXPECT_NE(o.live.find("(25, 8.5)"), std::string::npos) << o.live;
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
}

TEST_F(ReplayHarnessTest, AnAngleStepStaysDecimalUnderInchEighths) {
  FreshLayer();
  p.settings.InchEighthsOption = 1;
  Draw({"PtFrm", "RelAngHyp", {"A+0.4", "B+0.4", "0,0"}});
  const auto o = replay.LiveAgainstReplay();
  EXPECT_NE(std::find(o.journalBefore.begin(), o.journalBefore.end(), "12,20.4,\"A+0.4\""), o.journalBefore.end());
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
}

TEST_F(ReplayHarnessTest, AnotherSizeFollowsItsFormulasAndTheDrawingSizeComesBack) {
  FreshLayer();
  Draw({"PtFrm", "Absolute", {"0,0"}});
  Draw({"PtFrm", "RelXY", {"A+2", "3", "0,0", "5,5"}});
  Draw({"LnCrFrm", "RadCnt", {"B", "1,1"}});
  const std::string live = store::DumpStore(p);
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  const std::string large = store::DumpStore(p);
  EXPECT_NE(large.find("point 2 type 21 (32, 3)"), std::string::npos) << large;
  EXPECT_NE(large.find("point 3 type 21 (37, 8)"), std::string::npos) << large;
  EXPECT_NE(large.find("point 4 type 23 (1, 1) value 4.5"), std::string::npos) << large;
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_EQ(store::DumpStore(p), live);
}

// Colours and line types chosen in the picture list between commands are
// journaled there; the replay gives every element the colour and line type
// it was drawn in, in the base size and in another one, and the user's last
// choices stand afterwards.
TEST_F(ReplayHarnessTest, ColoursAndLineTypesChosenBetweenCommandsReplay) {
  platform::ui::Form* main = platform::ui::FindForm(t.ui, geomutil::kMainWindow);
  for (int16_t i = 0; i <= 6; ++i) main->Add(platform::ui::Kind::PictureBox, "PictColor", nullptr, i);
  // Picture i of the colour view: 1 construction geometry, 2 pattern lines.
  const auto colour = [this](int16_t picture, int32_t c) {
    t.windows.ExpectColour(c);
    shell::PickColourOrLineType(p, picture);
  };
  const auto lineType = [this](int16_t n) {
    p.shell.PictureListSource = 3;
    shell::ApplyPictureListPick(p, n);
  };
  const auto draw = [&] {
    FreshLayer();
    auto& layout = p.shell.layout;
    layout.GeometryColour = 0x0000FF;
    layout.LineType = 0;
    FreshLayer();  // its opening lines name the colours the drawing starts in
    Draw({"PtFrm", "Absolute", {"A,B"}});
    colour(1, 0x123456);
    Draw({"LnCrFrm", "Xaxis", {}});
    lineType(3);
    Draw({"LnCrFrm", "RadCnt", {"A", "0,0"}});
    colour(1, 0x00FF00);
    lineType(5);
    Draw({"PtFrm", "Absolute", {"1,A"}});
    colour(1, 0x00AAAA);  // the last choice, after the last command
    return store::DumpStore(p);
  };
  std::string live[4];
  for (const int16_t size : {int16_t{3}, int16_t{2}}) {
    SCOPED_TRACE(size);
    p.sizeTable.CurrentSize = size;
    live[size] = draw();
    EXPECT_EQ(Refusals(), 0);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_NE(o.live.find("attr 11930462"), std::string::npos) << o.live;  // the circle: 0x123456, line type 2
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(p.shell.layout.GeometryColour, 0x00AAAA);
    EXPECT_EQ(p.shell.layout.LineType, 4);
  }
  // The base size's journal regraded in size 3: as drawn live there.
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  EXPECT_EQ(store::DumpStore(p), live[3]);
  EXPECT_EQ(p.shell.layout.GeometryColour, 0x00AAAA);
  EXPECT_EQ(p.shell.layout.LineType, 4);
}

}  // namespace
}  // namespace tamsu::grading
