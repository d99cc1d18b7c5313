// The segment palette SegFrm: its words in both languages, the prompts its
// buttons load, its checks known to the check-rule registry, the "Relative
// Coor." box and the pattern selection of its "Select Pattern" button.
#include "cad/drafting/segment_palette.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/geomutil/check_rules.h"
#include "cad/words/form_words.h"

namespace tamsu::drafting {
namespace {

namespace fs = std::filesystem;
using testing::DraftingTest;
namespace ui = platform::ui;

struct SegmentPaletteTest : DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    fs::create_directories(menu);
    for (const char* file : {"ePat.Mnu", "cPat.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / file, menu / file);
    RegisterSegmentPalette(p);
  }
  // A typed input, or a click at (x, y) when it starts with "@".
  void Run(std::string_view control, std::initializer_list<std::string_view> inputs) {
    PressSegmentButton(p, control);
    for (std::string_view in : inputs) {
      if (in.front() == '@') {
        const size_t comma = in.find(',');
        run.Click(std::stof(std::string(in.substr(1, comma - 1))), std::stof(std::string(in.substr(comma + 1))));
      } else {
        run.Type(in);
      }
    }
    command::ClearCommand(p);
  }
};

TEST_F(SegmentPaletteTest, WordsInBothLanguages) {
  const struct {
    int16_t english;
    const char* control;
    std::string caption, tip;
  } kCases[] = {
      {1, "SelPat", "Select Pattern", ""},
      {1, "RelCoor", "Relative Coor.", ""},
      {1, "MvSgm", "", "Move to a point, starting a new line"},  // a picture; the tip before the separator
      {1, "Parallel", "", "Segment parallel to a line"},
      {1, "IsrPos", "Insert Position", ""},
      {0, "SelPat", "\xBF\xEF\xA8\xFA\xAA\xA9\xAB\xAC", ""},
      {0, "DwSgm", "", "\xB5\x65\xA6\xDC\xA4\x40\xC2\x49"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(::testing::Message() << c.control << " " << c.english);
    p.settings.EnglishWords = c.english;
    ui::Form& f = ui::Load(t.ui, "SegFrm");
    words::LoadPatternFormWords(p, 0, 0);
    EXPECT_EQ(f.caption, c.english ? "Segment" : "\xBD\x75\xAC\x71");
    EXPECT_EQ(f.Get(c.control).caption, c.caption);
    EXPECT_EQ(f.Get(c.control).toolTip, c.tip);
    // A button without a caption shows its picture, never its name.
    if (c.caption.empty()) {
      EXPECT_EQ(f.Get(c.control).picture, "C:\\ProTamsu\\DazEdev\\Picture\\Btn" + std::string(c.control) + ".png");
    }
    ui::Unload(t.ui, f);
  }
}

TEST_F(SegmentPaletteTest, ButtonsLoadTheirPromptsAndNameKnownChecks) {
  const struct {
    const char* control;
    std::vector<std::string> prompts;
  } kCases[] = {
      {"SingleSgm", {"Start point", "End point"}},
      {"Equiangular", {"Length of the edge", "First line or segment (on its side of the corner)",
                       "Second line or segment (on its side of the corner)"}},
      {"RelXYRect", {"dX", "dY"}},  // the prompts of RelXYLn
      {"PartSeg", {"First vertex of the part", "Last vertex of the part", "Reference point",
                   "Point to move the reference point to"}},
      {"SelPat", {"Pattern to add to"}},
  };
  p.settings.EnglishWords = 1;
  Run("MvSgm", {"0,0"});  // an end vertex, so the buttons that need one start
  for (const auto& c : kCases) {
    PressSegmentButton(p, c.control);
    const auto& r = p.command.record;
    ASSERT_EQ(r.StepCount, static_cast<int16_t>(c.prompts.size())) << c.control;
    for (size_t i = 0; i < c.prompts.size(); ++i) EXPECT_EQ(r.StepPrompts[i], c.prompts[i]) << c.control << " " << i;
  }
  for (const PaletteButton& b : SegmentPalette())
    for (const PaletteStep& s : b.steps) EXPECT_TRUE(geomutil::IsKnownCheckRule(s.check)) << b.command << ": " << s.check;
}

TEST_F(SegmentPaletteTest, RelativeCoordinatesBoxShowsAndSetsTheOption) {
  p.drafting.RelativeCoordinates = 1;
  ui::Form& f = ui::Load(t.ui, "SegFrm");
  ui::Show(t.ui, f);
  ui::Control& box = f.Get("RelCoor");
  EXPECT_EQ(box.value, 1);
  ui::test::Click(t.ui, box);
  EXPECT_EQ(p.drafting.RelativeCoordinates, 0);
  ui::test::Click(t.ui, box);
  EXPECT_EQ(p.drafting.RelativeCoordinates, 1);
}

TEST_F(SegmentPaletteTest, ButtonsStandOneBelowTheOtherAboveTheBox) {
  ui::Form& f = ui::Load(t.ui, "SegFrm");
  const ui::Control* above = nullptr;
  std::vector<std::string> controls;
  for (const PaletteButton& b : SegmentPalette()) controls.emplace_back(b.control);
  controls.emplace_back("RelCoor");
  for (const std::string& name : controls) {
    const ui::Control& c = f.Get(name);
    EXPECT_GT(c.width, 0) << name;
    EXPECT_GT(c.height, 0) << name;
    if (above) {
      EXPECT_EQ(c.left, above->left) << name;
      EXPECT_GE(c.top, above->top + above->height) << name;  // no overlap
    }
    above = &c;
  }
}

TEST_F(SegmentPaletteTest, AProgramWithoutWindowsRegistersNothing) {
  platform::Services* os = p.os;
  p.os = nullptr;
  RegisterSegmentPalette(p);  // must not reach for a window system
  p.os = os;
}

TEST_F(SegmentPaletteTest, SelectPatternMakesThePickedPatternCurrent) {
  Run("MvSgm", {"0,0"});
  Run("DwSgm", {"10,0"});
  const int16_t first = p.store.CurrentObject;
  store::BeginObject(p, store::KindPattern);
  Run("MvSgm", {"0,50"});
  Run("DwSgm", {"10,50"});
  ASSERT_NE(p.store.CurrentObject, first);
  Run("SelPat", {"@5,0"});
  EXPECT_EQ(p.store.CurrentObject, first);
  EXPECT_EQ(NewLines().back(), "6,1,1");  // journaled: the pick of pattern 1's segment
  Run("DwSgm", {"10,10"});                // the next segment goes on from the selected pattern
  const int16_t end = store::ObjectEnd(p.store, first);
  EXPECT_EQ(p.store.ElemX[end], 10);
  EXPECT_EQ(p.store.ElemY[end], 10);
  // One pick ends the command: a later click on the other pattern selects nothing.
  Run("SelPat", {"@5,0", "@5,50"});
  EXPECT_EQ(p.store.CurrentObject, first);
}

}  // namespace
}  // namespace tamsu::drafting
