// A change of language relabels the main window and every loaded window at
// once: the texts come from the other language's word files, the choices and
// values the windows show stay, and switching back gives exactly the words
// that were there. The next command reads its prompts in the new language.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/command/engine.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/shell/startup.h"
#include "marker/words/nc_window_words.h"
#include "marker/words/words.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;

// Every text a form shows, by where it shows.
using Texts = std::map<std::string, std::string>;

void MenuTexts(const ui::MenuItem& m, Texts& out) {
  out["menu " + m.name + "(" + std::to_string(m.index) + ")"] = m.caption;
  for (const auto& sub : m.items) MenuTexts(*sub, out);
}

Texts FormTexts(const ui::Form& f) {
  Texts out{{"caption", f.caption}};
  for (const auto& m : f.menus) MenuTexts(*m, out);
  for (const auto& c : f.controls) {
    const std::string at = c->name + "(" + std::to_string(c->index) + ")";
    out[at + " caption"] = c->caption;
    out[at + " text"] = c->text;
    out[at + " tip"] = c->toolTip;
    out[at + " font"] = c->fontName;
    out[at + " chosen"] = std::to_string(c->listIndex);
    for (size_t k = 0; k < c->items.size(); ++k) out[at + " item " + std::to_string(k)] = c->items[k];
    for (size_t k = 0; k < c->buttons.size(); ++k) out[at + " button tip " + std::to_string(k)] = c->buttons[k].toolTip;
    for (size_t k = 0; k < c->panels.size(); ++k) out[at + " panel tip " + std::to_string(k)] = c->panels[k].toolTip;
  }
  return out;
}

constexpr const char* kWindows[] = {"Marker", "PlotFrm", "ScrnFrm", "ModNcCutFrm"};

struct ReloadWordsTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
    InstallWords('e');
    ASSERT_TRUE(MarkerMain(p));
  }
  ui::Form& Window(const char* name) { return *ui::FindForm(t.ui, name); }
  // A plot window box ticked afresh, which starts its command.
  void Tick(const char* box) {
    ui::Control& c = Window("PlotFrm").Get(box);
    if (c.value != 0) ui::test::Click(t.ui, c);
    ui::test::Click(t.ui, c);
  }
  std::map<std::string, Texts> All() {
    std::map<std::string, Texts> all;
    for (const char* w : kWindows) all[w] = FormTexts(Window(w));
    return all;
  }
  // Record n of a word file in the present language, as the loaders read it.
  std::string Word(std::string_view domain, int16_t n) {
    std::string text;
    marker::words::RunMarkerWordLoader(p, domain, [&] { text = marker::words::ReadMarkerWord(p, n); });
    return text;
  }
};

TEST_F(ReloadWordsTest, TickingEnglishOffAndOnRelabelsEveryOpenWindowAndKeepsWhatTheyShow) {
  int16_t plot = 1600;
  ShowSidePanel(p, plot);
  ui::test::ClickMenu(t.ui, Window("Marker"), "ScreenMnu");
  ShowNcCutWindow(p);
  for (const char* w : kWindows) ASSERT_NE(ui::FindForm(t.ui, w), nullptr) << w;
  p.pieces.MarkerFileName = "C:\\Marks\\Shirt.Mak";
  p.pieces.GarmentFilePath = "C:\\Gar\\Shirt.Gar";
  marker::words::ShowMarkerCaption(p);
  // A pen chosen in the plot window stays chosen through both changes.
  ui::Control& pens = Window("PlotFrm").Get("SelOutPen");
  ASSERT_EQ(pens.items.size(), 16u);
  pens.listIndex = 9;
  pens.text = pens.items[9];
  const auto english = All();

  InstallWords('c');
  ReloadMarkerWords(p);
  const auto chinese = All();
  EXPECT_EQ(Window("Marker").caption, Word("Mark", 1) + " - C:\\Marks\\Shirt.Mak (Shirt.Gar)");
  EXPECT_EQ(Window("Marker").Menu("PlotMnu").caption, Word("Mark", 8));
  EXPECT_EQ(Window("PlotFrm").caption.rfind(Word("MakFile", 240), 0), 0u);
  EXPECT_EQ(Window("ScrnFrm").caption, Word("MakFile", 320));
  ASSERT_FALSE(p.shell.settings.DisplayFont.FaceName.empty());
  for (const char* box : {"SameLevelChk", "SaveScrn"})
    EXPECT_EQ(Window("ScrnFrm").Get(box).fontName, p.shell.settings.DisplayFont.FaceName) << box;
  EXPECT_EQ(Window("ModNcCutFrm").caption, Word("MakFile", 420));
  EXPECT_EQ(pens.items.size(), 16u);
  EXPECT_EQ(pens.listIndex, 9);
  EXPECT_EQ(pens.text, Word("MakFile", 268) + " 2");
  for (const char* w : kWindows) {
    // Each window shows other words, and only words: nothing else moved.
    const Texts& e = english.at(w);
    const Texts& c = chinese.at(w);
    EXPECT_NE(e.at("caption"), c.at("caption")) << w;
    size_t changed = 0;
    for (const auto& [at, text] : e) changed += c.count(at) && c.at(at) != text;
    EXPECT_GT(changed, 5u) << w;
    EXPECT_EQ(e.size(), c.size()) << w;
  }

  InstallWords('e');
  ReloadMarkerWords(p);
  for (const char* w : kWindows) {
    const Texts now = FormTexts(Window(w));
    for (const auto& [at, text] : english.at(w)) EXPECT_EQ(now.at(at), text) << w << " " << at;
    EXPECT_EQ(now.size(), english.at(w).size()) << w;
  }
}

TEST_F(ReloadWordsTest, TheNextCommandPromptsInTheNewLanguage) {
  int16_t plot = 1600;
  ShowSidePanel(p, plot);
  InstallWords('c');
  ReloadMarkerWords(p);
  Tick("PaperRotateChk");
  EXPECT_EQ(p.steps.Prompt[1], Word("MakFile", 289));
  EXPECT_NE(p.steps.Prompt[1], "");
  const std::string chinese = p.steps.Prompt[1];
  marker::command::CancelMarkerCommand(p);
  InstallWords('e');
  ReloadMarkerWords(p);
  Tick("PaperRotateChk");
  EXPECT_EQ(p.steps.Prompt[1], Word("MakFile", 289));
  EXPECT_NE(p.steps.Prompt[1], chinese);
}

TEST_F(ReloadWordsTest, TheNcCutCaptionTakesTheWordOfThePresentLanguage) {
  ShowNcCutWindow(p);
  InstallWords('c');
  ReloadMarkerWords(p);
  EXPECT_EQ(marker::words::NcCutCaptionWord(p), Word("MakFile", 420));
  EXPECT_NE(Word("MakFile", 420), "NC Cut");
  EXPECT_NE(Word("MakFile", 527), Word("MakFile", 420)) << "the batch NC window has a title of its own";
}

}  // namespace
