// The help files laid with the program: each one reads into the help window
// and SAVE Help writes it back byte for byte, in both languages; the menu
// codes' help files are all there; a palette command's file shows the
// steps its own definition gives it; and every control of a palette that
// shows a help in help mode finds its file.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "cad/app/lay_data.h"
#include "cad/command/help.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/easy_palette.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/segment_palette.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/help_window.h"
#include "cad/shell/tests/shell_fixture.h"

namespace shelltest {
namespace {

struct HelpTextsTest : ShellFixture {
  ui::Form* hp = nullptr;

  void SetUp() override {
    ShellFixture::SetUp();
    tamsu::app::LayDataFiles(PROTAMSU_DATA_DIR);
    ui::Register(t.ui, "Hp", [this](ui::Form& f) { tamsu::shell::DesignHelpWindow(p, f); });
    hp = &ui::Load(t.ui, "Hp");
    ui::Show(t.ui, *hp);
    p.command.HelpWindowVisible = true;
  }
  ui::Control& C(const char* name, int16_t index = -1) { return hp->Get(name, index); }
};

struct Language {
  int16_t english;
  const char* folder;
};
constexpr Language kLanguages[] = {{1, "eHelp"}, {0, "cHelp"}};

TEST_F(HelpTextsTest, EveryLaidHelpFileSavedAgainIsTheSameBytes) {
  for (const Language& l : kLanguages) {
    p.settings.EnglishWords = l.english;
    const fs::path folder = Host(std::string("DazEdev/") + l.folder);
    size_t files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator(folder)) {
      const std::string name = e.path().filename().string();
      const std::string laid = Get(std::string("DazEdev/") + l.folder + "/" + name);
      C("SaveName").caption = name;
      tamsu::command::LoadCommandHelpFile(p);
      EXPECT_FALSE(C("TextCaption").text.empty()) << l.folder << "/" << name << " did not read";
      EXPECT_FALSE(C("TextExplain").text.empty()) << l.folder << "/" << name;
      tamsu::shell::SaveCommandHelpFile(p);
      EXPECT_EQ(Get(std::string("DazEdev/") + l.folder + "/" + name), laid) << l.folder << "/" << name;
      ++files;
    }
    EXPECT_GT(files, 0u) << l.folder;
  }
}

// Each menu code whose help is a "Mnu_" name finds its text in both languages.
TEST_F(HelpTextsTest, EveryMenuItemHasItsHelpText) {
  for (const Language& l : kLanguages) {
    p.settings.EnglishWords = l.english;
    std::set<std::string> names;
    for (int16_t code = 0; code <= 9999; ++code) {
      tamsu::command::ShowMenuCodeHelp(p, code);
      const std::string& name = C("SaveName").caption;
      if (!name.starts_with("Mnu_") || !names.insert(name).second) continue;
      EXPECT_FALSE(C("TextCaption").text.empty()) << l.folder << " " << code << " " << name;
    }
    EXPECT_TRUE(names.contains("Mnu_Point") && names.contains("Mnu_Helps")) << l.folder;
  }
}

// The controls of the palettes that show the help of their code find it in
// both languages: curve, curve window, piece, annotation and workspace codes.
TEST_F(HelpTextsTest, ThePaletteControlsCodesHaveTheirHelpTexts) {
  constexpr int16_t kCodes[] = {3301, 3302, 3303, 3304, 3501, 3502, 5003, 5005, 7001, 7002, 7003, 7101, 7102,
                                7103, 7104, 7105, 7201, 7202, 7203, 7204, 7205, 8101, 8102, 8301, 8302, 8303, 8304};
  for (const Language& l : kLanguages) {
    p.settings.EnglishWords = l.english;
    for (int16_t code : kCodes) {
      tamsu::command::ShowMenuCodeHelp(p, code);
      EXPECT_FALSE(C("SaveName").caption.empty()) << l.folder << " " << code;
      EXPECT_FALSE(C("TextCaption").text.empty()) << l.folder << " " << code << " " << C("SaveName").caption;
      EXPECT_FALSE(C("TextExplain").text.empty()) << l.folder << " " << code << " " << C("SaveName").caption;
    }
  }
}

// The rows a palette command's help file shows are those its button sets up:
// prompt from the words, input kind, entry operation, check and pick mode,
// and the continue number.
TEST_F(HelpTextsTest, APaletteCommandsStepsAreItsDefinitions) {
  using namespace tamsu::drafting;
  const std::span<const PaletteButton> palettes[] = {PointPalette(), LineCirclePalette(), PatternCirclePalette(),
                                                      ArcPalette(), SegmentPalette()};
  for (const Language& l : kLanguages) {
    p.settings.EnglishWords = l.english;
    std::set<std::string_view> seen;  // a command on two buttons has the first one's help
    for (std::span<const PaletteButton> palette : palettes) {
      for (const PaletteButton& b : palette) {
        EXPECT_TRUE(fs::exists(Host(std::string("DazEdev/") + l.folder + "/" + std::string(b.command))))
            << l.folder << " " << b.command;
        if (b.form != ButtonForm::Stepped || !seen.insert(b.command).second) continue;
        RunPaletteButton(p, b);
        const auto& r = p.command.record;
        const std::string where = std::string(l.folder) + " " + std::string(b.command);
        ASSERT_EQ(C("SaveName").caption, b.command) << where;
        EXPECT_FALSE(C("TextCaption").text.empty()) << where;
        ASSERT_EQ(p.command.help.HelpRowCount, r.StepCount) << where;
        EXPECT_EQ(C("TextContiNo").text, std::to_string(b.repeat)) << where;
        for (int16_t i = 1; i <= r.StepCount; ++i) {
          const auto k = static_cast<size_t>(i - 1);
          EXPECT_EQ(C("D", i).text, r.StepPrompts[k]) << where << " step " << i;
          EXPECT_FALSE(r.StepPrompts[k].empty()) << where << " step " << i;
          EXPECT_EQ(p.command.help.HelpStepKinds[k], b.steps[k].kind) << where << " step " << i;
          EXPECT_EQ(p.command.help.HelpStepOps[k], b.steps[k].op) << where << " step " << i;
          EXPECT_EQ(C("Ck", i).caption, b.steps[k].check) << where << " step " << i;
          EXPECT_EQ(C("Cd", i).caption, b.steps[k].pickMode) << where << " step " << i;
          EXPECT_TRUE(C("D", i).visible) << where << " step " << i;
        }
        if (r.StepCount < 12) {
          EXPECT_FALSE(C("D", static_cast<int16_t>(r.StepCount + 1)).visible) << where;
        }
      }
    }
  }
}

// Every control of the palettes that names a help in help mode finds its
// file in both languages, and the file's rows are the command's steps as
// the control sets them up: kind, entry operation, check and pick mode, a
// prompt in every row, the word file's prompt where it gives one.
TEST_F(HelpTextsTest, EveryPaletteControlFindsItsHelp) {
  using namespace tamsu::drafting;
  RegisterExecutors(p);
  RegisterPalettes(p);
  RegisterSegmentPalette(p);
  RegisterEasyPiecePalette(p);
  RegisterCurveWindow(p);
  RegisterCurveEdits(p);
  p.command.valueEntry.EasyEnterOn = 1;  // the value steps keep their value-entry operations
  const std::set<std::string> kRefusedInAnEmptyDrawing = {"ArcFrm.ContiConn", "CrvFrm.ThroughVtx", "TextFrm.MoveTex",
                                                          "TextFrm.AddFrame", "TextFrm.DelFrame"};
  const char* const kPalettes[] = {"PtFrm",  "LnCrFrm",      "CirFrm", "ArcFrm",  "SegFrm",  "EasyPcsFrm",
                                   "CrvFrm", "CreateCrvFrm", "DimFrm", "TextFrm", "HatchFrm"};
  for (const Language& l : kLanguages) {
    p.settings.EnglishWords = l.english;
    std::set<std::string> named;
    for (const char* palette : kPalettes) {
      ui::Form& f = ui::Load(t.ui, palette);
      ui::Show(t.ui, f);
      std::vector<ui::Control*> controls;
      for (const auto& c : f.controls) controls.push_back(c.get());
      for (ui::Control* c : controls) {
        if (!c->on.Click) continue;
        C("SaveName").caption.clear();
        // These look for what they work on before anything else, also in
        // help mode, and say that the empty drawing holds none.
        if (kRefusedInAnEmptyDrawing.contains(std::string(palette) + "." + c->name))
          t.windows.ExpectMessage(ui::kAnswerOk);
        c->on.Click(*c);
        const std::string name = C("SaveName").caption;
        if (name.empty()) continue;  // a control without a help of its own
        // A command on two buttons has the first one's help.
        const bool first = named.insert(name).second;
        const std::string where = std::string(l.folder) + " " + palette + "." + c->name + " " + name;
        ASSERT_TRUE(fs::exists(Host(std::string("DazEdev/") + l.folder + "/" + name))) << where;
        EXPECT_FALSE(C("TextCaption").text.empty()) << where;
        EXPECT_FALSE(C("TextExplain").text.empty()) << where;
        const auto& r = p.command.record;
        const int16_t steps = r.StepCount < 0 ? int16_t{0} : r.StepCount;
        if (!first) continue;
        ASSERT_EQ(p.command.help.HelpRowCount, steps) << where;
        for (int16_t i = 1; i <= steps; ++i) {
          const auto k = static_cast<size_t>(i - 1);
          const std::string row = where + " step " + std::to_string(i);
          EXPECT_FALSE(C("D", i).text.empty()) << row;
          if (!r.StepPrompts[k].empty()) {
            EXPECT_EQ(C("D", i).text, r.StepPrompts[k]) << row;
          }
          EXPECT_EQ(p.command.help.HelpStepKinds[k], r.StepKinds[k]) << row;
          EXPECT_EQ(p.command.help.HelpStepOps[k], r.StepOps[k]) << row;
          EXPECT_EQ(C("Ck", i).caption, r.StepChecks[k]) << row;
          EXPECT_EQ(C("Cd", i).caption, r.StepPickModes[k]) << row;
        }
      }
      ui::Unload(t.ui, f);
    }
    for (const char* name : {"EsSg_TwoDist", "EsPcs_FinishPcs", "Crv_MovePt", "Pol_IsrPolyPt", "Dim_ScrAllDims",
                             "Tex_EntTex", "Hat_HatCmp", "Hat_SectionNoLabel"})
      EXPECT_TRUE(named.contains(name)) << l.folder << " " << name;
  }
}

// The piece selection the snap pop-up starts shows its help with its one
// row, in both languages.
TEST_F(HelpTextsTest, TheSnapPopupsPieceSelectionShowsItsHelp) {
  for (const Language& l : kLanguages) {
    p.settings.EnglishWords = l.english;
    tamsu::shell::ClickSnapButton(p, 11);
    const auto& r = p.command.record;
    ASSERT_EQ(C("SaveName").caption, "Pcs_SelPcs") << l.folder;
    EXPECT_FALSE(C("TextCaption").text.empty()) << l.folder;
    ASSERT_EQ(p.command.help.HelpRowCount, r.StepCount) << l.folder;
    EXPECT_EQ(p.command.help.HelpStepKinds[0], r.StepKinds[0]) << l.folder;
    EXPECT_EQ(C("Cd", 1).caption, r.StepPickModes[0]) << l.folder;
    EXPECT_FALSE(C("D", 1).text.empty()) << l.folder;
    EXPECT_FALSE(C("D", 2).visible) << l.folder;
  }
}

}  // namespace
}  // namespace shelltest
