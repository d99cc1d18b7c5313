// The palettes with their words: captions, tool tips and step prompts in
// English and in Chinese (Big5), the prompts chosen by the repeat step, the
// step-less buttons in help mode, and the arc palette's refusal without an
// arc to continue.
#include "cad/drafting/palettes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "cad/drafting/easy_palette.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/words/form_words.h"

namespace tamsu::drafting {
namespace {

namespace fs = std::filesystem;
using testing::DraftingTest;
namespace ui = platform::ui;

struct PaletteTest : DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    const fs::path menu = drive / "ProTamsu" / "DazEdev" / "Menu";
    fs::create_directories(menu);
    for (const char* file : {"eGeo.Mnu", "cGeo.Mnu", "ePat.Mnu", "cPat.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / file, menu / file);
    RegisterPalettes(p);
  }
  ui::Form& Palette(const char* name) { return ui::Load(t.ui, name); }
};

TEST_F(PaletteTest, EachPaletteShowsItsWordsInBothLanguages) {
  const struct {
    int16_t english;
    const char* form;
    drafting::FormWordLoader loader;
    int16_t group;
    const char* control;
    std::string caption, tip, formCaption;
  } kCases[] = {
      {1, "PtFrm", words::LoadGeometryFormWords, 0, "ScrAllPts", "Scratch All Pts", "", "Point"},
      {1, "PtFrm", words::LoadGeometryFormWords, 0, "RelXYRect", "", "Rectangle of dX, dY from a point", "Point"},
      {0, "PtFrm", words::LoadGeometryFormWords, 0, "ScrAllPts", "\xB2\x4D\xB0\xA3\xA9\xD2\xA6\xB3\xC2\x49", "", "\xC2\x49"},
      {1, "LnCrFrm", words::LoadGeometryFormWords, 2, "ScrAllCrs", "Scratch All Crs", "", "Line/Circle"},
      {1, "CirFrm", words::LoadPatternFormWords, 1, "SelPat", "Select Pattern", "", "Cir Pat"},
      {1, "ArcFrm", words::LoadPatternFormWords, 2, "Bend", "", "Round a corner with an arc", "Arc"},
  };
  for (const auto& c : kCases) {
    p.settings.EnglishWords = c.english;
    ui::Form& f = Palette(c.form);
    c.loader(p, c.group, 0);
    EXPECT_EQ(f.caption, c.formCaption) << c.form << " " << c.english;
    EXPECT_EQ(f.Get(c.control).caption, c.caption) << c.control << " " << c.english;
    // A button without a caption shows its picture, never its name.
    if (c.caption.empty()) {
      EXPECT_EQ(f.Get(c.control).picture, "C:\\ProTamsu\\DazEdev\\Picture\\Btn" + std::string(c.control) + ".png");
    }
    EXPECT_EQ(f.Get(c.control).toolTip, c.tip) << c.control << " " << c.english;
    ui::Unload(t.ui, f);
  }
}

TEST_F(PaletteTest, AButtonLoadsThePromptsOfItsCommand) {
  const struct {
    const char* form;
    const char* control;
    std::vector<std::string> prompts;
  } kCases[] = {
      {"PtFrm", "Absolute", {"Point"}},
      {"LnCrFrm", "AngTan", {"Angle", "Circle (on the side of the tangent)"}},
      {"LnCrFrm", "IncItvPara", {"Distances (up to six, with commas)", "Line (on the side of the new ones)"}},
      {"PtFrm", "RelXY", {"dX", "dY", "Reference point (next ones repeat dX, dY)"}},
      {"PtFrm", "RelXY1", {"dX", "dY", "Reference point"}},  // repeats all three
      {"PtFrm", "Divide", {"Number of parts", "First point", "Second point"}},
      {"LnCrFrm", "Tan2Cir", {"First circle (on the side of the tangent)", "Second circle (on the side of the tangent)"}},
      {"CirFrm", "RadCnt", {"Radius", "Centre"}},  // the geometry words of the circles
      {"ArcFrm", "Bend", {"Radius", "First segment or arc", "Second segment or arc", "Point inside the corner to round"}},
  };
  for (const auto& c : kCases) {
    PressPaletteButton(p, c.form, c.control);
    const auto& r = p.command.record;
    ASSERT_EQ(r.StepCount, static_cast<int16_t>(c.prompts.size())) << c.control;
    for (size_t i = 0; i < c.prompts.size(); ++i) EXPECT_EQ(r.StepPrompts[i], c.prompts[i]) << c.control << " " << i;
  }
}

TEST_F(PaletteTest, TheEasyPaletteLoadsItsPromptsInBothLanguages) {
  RegisterEasyPiecePalette(p);
  const struct {
    int16_t english;
    const char* control;
    std::vector<std::string> prompts;
  } kCases[] = {
      {1, "HrznVrtcDist", {"First point", "Direction", "Length"}},
      {1, "HalfRectYX", {"First corner", "Direction", "Width", "Height"}},  // shares RectangleDist's four prompts
      {1, "TwoDist",
       {"First point", "Second point", "Side of the meeting point", "Distance from the first point",
        "Distance from the second point"}},
      {1, "IsrCtrlPt2", {"First end point", "Second end point", "Point the curve passes through"}},
      {0, "DelEsSg", {"\xADn\xA7R\xB0\xA3\xAA\xBA\xC2\xB2\xA9\xF6\xBDu\xACq"}},
  };
  for (const auto& c : kCases) {
    p.settings.EnglishWords = c.english;
    PressEasyPieceButton(p, c.control);
    const auto& r = p.command.record;
    ASSERT_EQ(r.StepCount, static_cast<int16_t>(c.prompts.size())) << c.control;
    for (size_t i = 0; i < c.prompts.size(); ++i) EXPECT_EQ(r.StepPrompts[i], c.prompts[i]) << c.control << " " << i;
  }
  // Clear Points starts no command: its one text is an extra prompt, shown
  // at once; the step prompts keep theirs.
  p.settings.EnglishWords = 1;
  const std::string first = p.command.record.StepPrompts[0];
  words::LoadGeometryFormWords(p, 3, 33);
  EXPECT_EQ(p.command.record.ExtraPrompts[0], "The control points are cleared");
  EXPECT_EQ(p.command.record.ExtraPromptCount, 1);
  EXPECT_EQ(p.command.record.StepPrompts[0], first);
  // The value-entry window takes the Easy Enter box's caption and the UI
  // font on its grid; the easy palette keeps its own caption.
  ui::Register(t.ui, "EnterFrm", [](ui::Form& f) { f.Add(ui::Kind::Grid, "Grid1"); });
  ui::Form& enter = ui::Load(t.ui, "EnterFrm");
  ui::Form& easy = Palette("EasyPcsFrm");
  easy.caption = "kept";
  p.settings.UiFontName = "Face";
  words::LoadGeometryFormWords(p, 3, 60);
  EXPECT_EQ(enter.caption, "Easy Enter");
  EXPECT_EQ(enter.Get("Grid1").fontName, "Face");
  EXPECT_EQ(easy.caption, "kept");
}

TEST_F(PaletteTest, StepLessButtonsInHelpModeRunNothing) {
  p.command.HelpWindowVisible = true;
  PressPaletteButton(p, "LnCrFrm", "Xaxis");
  EXPECT_TRUE(Points().empty());
  EXPECT_TRUE(NewLines().empty());
  // Scratch-all shows the help of its menu code and asks nothing.
  messages.clear();
  PressPaletteButton(p, "LnCrFrm", "ScrAllLns");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{52}), 0);
  p.command.HelpWindowVisible = false;
  PressPaletteButton(p, "LnCrFrm", "Xaxis");
  ASSERT_EQ(Points().size(), 1u);
  EXPECT_EQ(NewLines(), std::vector<std::string>{"0,\"Ln_Xaxis\",0,0,1"});
}

}  // namespace
}  // namespace tamsu::drafting
