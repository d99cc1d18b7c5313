// The pattern loader's curve palette: which record each control of CrvFrm
// takes in both languages, and the records its commands' prompts come from.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "cad/program.h"
#include "cad/words/form_words.h"
#include "testing/program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

// Every record n reads "e<n>" in English, "c<n>" in Chinese.
struct PatternWords : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    const fs::path menu = drive / "ProTamsu/DazEdev/Menu";
    fs::create_directories(menu);
    for (const char* lang : {"e", "c"}) {
      std::string bytes(400 * 128, '\0');
      for (int k = 1; k <= 400; ++k) {
        const std::string t = lang + std::to_string(k);
        bytes.replace(static_cast<size_t>(k - 1) * 128, t.size(), t);
      }
      std::ofstream(menu / (std::string(lang) + "Pat.Mnu"), std::ios::binary) << bytes;
    }
    p.settings.UiFontName = "Ui Font";
    p.words.ShowStepPrompts = [](tamsu::Program&) {};
  }
};

TEST_F(PatternWords, TheCurvePaletteTakesItsRecordsWholeAndItsPromptsFromTheirOwn) {
  const std::vector<std::pair<const char*, int>> kCaptions = {
      {"SelPat", 181}, {"ViewCtrl", 183}, {"ThroughVtx", 184}, {"OpenCrv", 185},
      {"CloseCrv", 186}, {"MovePt", 187}, {"MovePts", 188}};
  ui::Register(t.ui, "CrvFrm", [&](ui::Form& f) {
    f.caption = "design";
    for (const char* c : {"SelPat", "SectionNo", "ScnLab", "ViewCtrl", "ThroughVtx", "OpenCrv", "CloseCrv", "MovePt",
                          "MovePts"}) {
      ui::Control& k = f.Add(ui::Kind::CommandButton, c);
      k.caption = k.toolTip = "design";
    }
  });
  ui::Form& f = ui::Load(t.ui, "CrvFrm");
  const struct { int16_t item; std::vector<int> records; } kPrompts[] = {
      {1, {200}}, {2, {202}}, {3, {204, 205}}, {5, {207, 208, 209}}, {6, {211, 212, 213}}};
  for (int16_t english : {1, 0}) {
    const std::string lang = english ? "e" : "c";
    SCOPED_TRACE(lang);
    p.settings.EnglishWords = english;
    tamsu::words::LoadPatternFormWords(p, 3, 0);
    EXPECT_EQ(f.caption, lang + "180");
    for (const auto& [control, record] : kCaptions) {
      EXPECT_EQ(f.Get(control).caption, lang + std::to_string(record)) << control;
      EXPECT_EQ(f.Get(control).toolTip, "design") << control;
      EXPECT_EQ(f.Get(control).fontName, "Ui Font") << control;
    }
    EXPECT_EQ(f.Get("SectionNo").toolTip, lang + "182");
    EXPECT_EQ(f.Get("ScnLab").caption, "design");
    EXPECT_EQ(f.Get("ScnLab").toolTip, "design");
    EXPECT_EQ(f.Get("ScnLab").fontName, "Ui Font");
    for (const auto& c : kPrompts) {
      for (std::string& s : p.command.record.StepPrompts) s = "old";
      tamsu::words::LoadPatternFormWords(p, 3, c.item);
      for (size_t j = 0; j < c.records.size(); ++j)
        EXPECT_EQ(p.command.record.StepPrompts[j], lang + std::to_string(c.records[j])) << c.item;
      EXPECT_EQ(p.command.record.StepPrompts[c.records.size()], "old") << c.item;
    }
  }
}

}  // namespace
