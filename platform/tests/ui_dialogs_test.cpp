// Boxes: styles and answers, scripted answers, VB filter strings, file names,
// and the code-page conversion at the window.
#include "platform/ui_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/ui_codepage.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace fs = std::filesystem;
using namespace platform::ui;
using platform::ui::test::TestWindows;
using platform::ui::test::UnexpectedBox;

namespace {

struct DialogTest : ::testing::Test {
  protamsu::testing::TempDrive temp{"ui_dialogs", {"ProTamsu"}};
  const fs::path& drive = temp.Root();
  TestWindows boxes;
};

TEST(MessageBoxStyle, AnswersEscapeAndDefault) {
  const struct { int32_t style; std::vector<int16_t> answers; int16_t escape; int32_t first; } kCases[] = {
      {16, {1}, 1, 0},                          // error: OK, stop icon
      {36, {6, 7}, 0, 0},                       // question: Yes/No cannot be escaped
      {48, {1}, 1, 0},                          // exclamation
      {53, {4, 2}, 2, 0},                       // retry: Retry/Cancel
      {2, {3, 4, 5}, 0, 0},                     // abort/retry/ignore
      {0, {1}, 1, 0},                           // plain
      {3 + 256, {6, 7, 2}, 2, 1},               // Yes/No/Cancel, No first
      {4 + 512, {6, 7}, 0, 0},                  // a third default button that is not there
      {7, {1}, 1, 0},                           // unknown buttons: OK
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(MessageBoxAnswers(k.style), k.answers) << k.style;
    EXPECT_EQ(MessageBoxEscapeAnswer(k.style), k.escape) << k.style;
    EXPECT_EQ(MessageBoxDefaultButton(k.style), k.first) << k.style;
  }
}

// The reply a box leaves when it could not be shown is the one that does
// nothing, whatever its icon.
TEST(MessageBoxStyle, TheRefusingAnswerDoesNothing) {
  const struct { int32_t style; int16_t refusing; } kCases[] = {
      {16, 0}, {0, 0}, {48, 0},       // OK alone: unanswered
      {36, kAnswerNo}, {4 + 256, kAnswerNo},
      {53, kAnswerCancel}, {1, kAnswerCancel}, {3 + 32, kAnswerCancel},
      {2, kAnswerAbort}, {2 + 48, kAnswerAbort},
      {7, 0},                          // unknown buttons: OK alone
  };
  for (const auto& k : kCases) EXPECT_EQ(MessageBoxRefusingAnswer(k.style), k.refusing) << k.style;
}

TEST_F(DialogTest, ScriptedAnswersInOrder) {
  boxes.ExpectMessage(kAnswerNo, "unsaved");
  boxes.ExpectInput("20,20");
  boxes.ExpectFile("C:\\ProTamsu\\Styles\\Shirt", 2);
  boxes.ExpectColour(0x00FF00);
  EXPECT_EQ(boxes.MessageBox("The drawing has unsaved changes. Quit?", kYesNo + kQuestion, ""), kAnswerNo);
  EXPECT_EQ(boxes.InputBox("Grid spacing", "Grid", "10,10", 1800, 1500), "20,20");
  FileDialogRequest save{.save = true, .filter = "Graph (*.Gph)|*.Gph|All (*.*)|*.*", .defaultExt = "Gph"};
  const FileDialogResult r = boxes.FileDialog(save);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.fileName, "C:\\ProTamsu\\Styles\\Shirt.Gph");
  EXPECT_EQ(r.fileTitle, "Shirt.Gph");
  EXPECT_EQ(r.filterIndex, 2);
  int32_t colour = 0;
  EXPECT_TRUE(boxes.ChooseColour(colour));
  EXPECT_EQ(colour, 0x00FF00);
  EXPECT_EQ(boxes.Unanswered(), 0u);
  ASSERT_EQ(boxes.log.size(), 4u);
  EXPECT_EQ(boxes.log[1].x, 1800);
  EXPECT_EQ(boxes.log[1].defaultText, "10,10");
}

TEST_F(DialogTest, UnscriptedOrWrongBoxesFail) {
  const struct { const char* what; void (*script)(TestWindows&); } kCases[] = {
      {"nothing scripted", [](TestWindows&) {}},
      {"another kind expected", [](TestWindows& b) { b.ExpectInput("1"); }},
      {"text differs", [](TestWindows& b) { b.ExpectMessage(kAnswerOk, "Over 4000 Pieces"); }},
      {"answer not offered", [](TestWindows& b) { b.ExpectMessage(kAnswerYes); }},
  };
  for (const auto& k : kCases) {
    TestWindows b;
    k.script(b);
    EXPECT_THROW(b.MessageBox("Over Width of Fabric", kCritical, ""), UnexpectedBox) << k.what;
    EXPECT_EQ(b.failures.size(), 1u) << k.what;
  }
  boxes.ExpectInput("");  // Cancel gives the empty text
  EXPECT_EQ(boxes.InputBox("Layer", "", "2", -1, -1), "");
  boxes.ExpectFileCancel();
  EXPECT_FALSE(boxes.FileDialog({}).ok);
  boxes.ExpectColour(std::nullopt);
  int32_t colour = 5;
  EXPECT_FALSE(boxes.ChooseColour(colour));
  EXPECT_EQ(colour, 5);
}

TEST(FileFilter, ParsesVbFilterStrings) {
  const auto f = ParseFileFilter("Graph (*.Gph)|*.Gph|Size (*.Siz;*.Cod)|*.Siz; *.Cod|All (*.*)|*.*");
  ASSERT_EQ(f.size(), 3u);
  EXPECT_EQ(f[0].description, "Graph (*.Gph)");
  EXPECT_EQ(f[0].patterns, (std::vector<std::string>{"*.Gph"}));
  EXPECT_EQ(f[1].patterns, (std::vector<std::string>{"*.Siz", "*.Cod"}));
  EXPECT_EQ(f[2].patterns, (std::vector<std::string>{"*.*"}));
  EXPECT_TRUE(ParseFileFilter("").empty());
  EXPECT_EQ(ParseFileFilter("Odd|*.a|Dangling").size(), 1u);  // an entry without patterns is dropped
}

TEST(FileFilter, MatchesLikeWindows) {
  const struct { const char* name; const char* pattern; bool want; } kCases[] = {
      {"Shirt.Gph", "*.Gph", true}, {"SHIRT.GPH", "*.gph", true}, {"Shirt.Gph.bak", "*.Gph", false},
      {"Layer7.Mac", "Layer?.Mac", true}, {"Layer10.Mac", "Layer?.Mac", false},
      {"README", "*.*", true}, {"a.b", "*", true}, {"", "*", true}, {"ab", "a*b*", true},
  };
  for (auto k : kCases) EXPECT_EQ(MatchesPattern(k.name, k.pattern), k.want) << k.name << " " << k.pattern;
}

TEST(FileNames, TitleAndDefaultExtension) {
  EXPECT_EQ(FileTitle("C:\\ProTamsu\\a\\Shirt.Gph"), "Shirt.Gph");
  EXPECT_EQ(FileTitle("Shirt.Gph"), "Shirt.Gph");
  EXPECT_EQ(WithDefaultExtension("C:\\x\\Shirt", "Gph"), "C:\\x\\Shirt.Gph");
  EXPECT_EQ(WithDefaultExtension("C:\\x.y\\Shirt.old", "Gph"), "C:\\x.y\\Shirt.old");
  EXPECT_EQ(WithDefaultExtension("C:\\x.y\\Shirt", "Gph"), "C:\\x.y\\Shirt.Gph");  // a dot in a folder is no extension
}

// A name saved without an extension takes the chosen filter's; a filter of
// any extension leaves the default one, and a name with one keeps it.
TEST(FileNames, ASavedNameTakesTheExtensionOfItsFilter) {
  const struct {
    const char* filter;
    int32_t chosen;
    const char* defaultExt;
    const char* typed;
    const char* want;
  } kCases[] = {
      {"Dora File|*.Plt|All File|*.*|", 1, "", "C:\\D\\Shirt3", "C:\\D\\Shirt3.Plt"},
      {"Size (*.Siz)|*.Siz", 1, "", "LT2", "LT2.Siz"},
      {"Dora File|*.Plt|All File|*.*|", 2, "", "C:\\D\\Shirt3", "C:\\D\\Shirt3"},
      {"Dora File|*.Plt|All File|*.*|", 2, "Plt", "C:\\D\\Shirt3", "C:\\D\\Shirt3.Plt"},
      {"Graph|*.Gph;*.Bak", 1, "", "a", "a.Gph"},
      {"Layers|Layer?.Mac", 1, "Mac", "a", "a.Mac"},
      {"Dora File|*.Plt", 1, "", "C:\\D\\Shirt3.old", "C:\\D\\Shirt3.old"},
      {"Dora File|*.Plt", 9, "", "C:\\D.x\\Shirt3", "C:\\D.x\\Shirt3"},
      {"", 1, "Mak", "C:\\D\\m", "C:\\D\\m.Mak"},
  };
  for (const auto& c : kCases) {
    FileDialogRequest request{.save = true, .filter = c.filter, .defaultExt = c.defaultExt};
    EXPECT_EQ(SavedFileName(request, c.typed, c.chosen), c.want) << c.filter << " " << c.chosen << " " << c.typed;
  }
}

TEST_F(DialogTest, HostPathsBackToWindowsPaths) {
  EXPECT_EQ(WindowsPathFor((drive / "ProTamsu" / "Shirt.Gph").string()), "C:\\ProTamsu\\Shirt.Gph");
  EXPECT_EQ(WindowsPathFor(drive.string()), "C:\\");
  EXPECT_EQ(WindowsPathFor("/etc/passwd"), "");
}

TEST(CodePage, ConvertsAtTheWindow) {
  const struct { int32_t page; std::string ansi, utf8; } kCases[] = {
      {1252, "Caf\xE9 \x80", "Caf\xC3\xA9 \xE2\x82\xAC"},        // é and the euro sign
      {950, "\xA4\xA4\xA4\xE5 A", "\xE4\xB8\xAD\xE6\x96\x87 A"},  // 中文 in Big5
      {950, "", ""},
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(AnsiToUtf8(k.ansi, k.page), k.utf8) << k.page;
    EXPECT_EQ(Utf8ToAnsi(k.utf8, k.page), k.ansi) << k.page;
  }
  // What a page cannot hold is marked, and the rest survives.
  EXPECT_EQ(Utf8ToAnsi("a\xE4\xB8\xAD" "b", 1252), "a?b");
  EXPECT_EQ(Utf8ToAnsi("a\xFF" "b", 1252), "a?b");
  EXPECT_EQ(AnsiToUtf8("a\x81" "b", 1252), "a\xEF\xBF\xBD" "b");  // 0x81 is not defined in 1252
}

}  // namespace
