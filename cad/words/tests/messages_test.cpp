// The message catalogue: which records a message joins with which values,
// its box style, where its reply goes, and that a box that cannot be shown
// never leaves an earlier answer behind.
#include "cad/words/messages.h"

#include "cad/words/builtin_words.h"
#include "cad/words/popups.h"
#include "cad/shell/tests/shell_fixture.h"

namespace shelltest {
namespace {

using tamsu::words::ShowMessage;

struct MessagesTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    NumberedWords("eMess.Mnu", 264);
    for (int s = 1; s <= 5; ++s) p.sizeTable.SizeNames.push_back("S" + std::to_string(s));
    p.sizeTable.CurrentSize = 3;
    p.layers.CurrentLayer = 7;
    p.layers.LayerCommandCount[7] = 12;
    p.command.record.CurrentStep = 2;
  }
  const ui::test::TestWindows::Shown& LastBox() const { return t.windows.log.back(); }
};

const std::string A = "\r\nR224\r\n\r\n( R225S3  )\r\n( R226" "12  )\r\n( R2272  )";  // replay context A

TEST_F(MessagesTest, BoxesJoinTheirRecordsAndValuesInOrder) {
  const struct {
    int16_t n;
    std::string text;
    int32_t style;
    int16_t answer;
  } kBoxes[] = {
      {6, "R47", 36, 7},
      {7, "R50  Shirt.Gph)\r\nR51\r\nR52", 36, 6},
      {10, "R60\r\nR61", 53, 4},
      {14, "R69\r\nR70", 16, 1},
      {28, "R99", 0, 1},
      {29, "R101", 2, 5},
      {49, "R144\r\nR145", 48, 1},
      {65, "R175\r\n\r\nR177", 36, 6},
      {80, "R188\r\n( R189S3  )\r\n( R190" "12  )\r\n( R1912  )", 16, 1},
      {81, "R192" + A, 36, 6},
      {82, "R194typed" + A, 36, 7},
      {87, "R198\r\nR224\r\n\r\n( R225S3  )\r\n( R226" "12  )\r\nR26112R26215  )", 36, 6},
      {132, "R263\r\nR264", 16, 1},
      {1001, "Save the size file too?", 36, 6},
  };
  p.messages.ImportedGraphName = "Shirt.Gph";
  p.command.input.StepText[1] = "typed";
  p.traces.TraceMismatchExpected = 12;
  p.traces.TraceMismatchFound = 15;
  p.messages.PreparedMessageText = "Save the size file too?";
  for (const auto& c : kBoxes) {
    t.windows.ExpectMessage(c.answer);
    ShowMessage(p, c.n);
    EXPECT_EQ(LastBox().text, c.text) << c.n;
    EXPECT_EQ(LastBox().style, c.style) << c.n;
    EXPECT_EQ(p.messages.MessageAnswer, c.answer) << c.n;
  }
}

// Further rows of the catalogue, their records read from a file that holds
// them: each record in its place, each field of the extra text in its own,
// each box in its own style; the first size and the first layer are in range.
TEST_F(MessagesTest, LaterBoxesTakeTheirOwnRecordsFieldsAndStyles) {
  NumberedWords("eMess.Mnu", 800);
  const struct {
    int16_t n;
    std::string extra, text;
    int32_t style;
  } kBoxes[] = {
      {137, "", "R273\r\nR274", 48},
      {143, "Arial X", "R289Arial XR290", 16},
      {381, "1234", "R762\r\nR763 1234", 64},
      {389, "a\tb\tc\td", "R778\r\na\r\nR779b: c\r\nR780d\r\nR781", 48},
      {397, "", "R794\r\nR795", 48},
  };
  for (const auto& c : kBoxes) {
    t.windows.ExpectMessage(1);
    ShowMessage(p, c.n, c.extra);
    EXPECT_EQ(LastBox().text, c.text) << c.n;
    EXPECT_EQ(LastBox().style, c.style) << c.n;
  }
  p.sizeTable.CurrentSize = 1;
  p.layers.CurrentLayer = 1;
  p.layers.LayerCommandCount[1] = 4;
  t.windows.ExpectMessage(1);
  ShowMessage(p, 80);
  EXPECT_EQ(LastBox().text, "R188\r\n( R189S1  )\r\n( R1904  )\r\n( R1912  )");
}

// The damaged journal line: the layer, the command and the line, each
// between its words; a field the caller leaves out stays empty.
TEST_F(MessagesTest, ADamagedJournalLineNamesItsLayerCommandAndLine) {
  using tamsu::words::BuiltinMessRecord;
  const auto r = [](int16_t n) { return std::string(BuiltinMessRecord(n)); };
  const struct {
    std::string extra, layer, command, line;
  } kCases[] = {
      {"2\t5 Seam\t3,abc", "2", "5 Seam", "3,abc"},
      {"3\t-", "3", "-", ""},
  };
  for (const auto& c : kCases) {
    t.windows.ExpectMessage(1);
    ShowMessage(p, tamsu::words::kMsgJournalLineUnreadable, c.extra);
    EXPECT_EQ(LastBox().text, r(724) + "\r\n" + r(725) + c.layer + r(726) + c.command + r(727) + c.line + "\r\n" + r(728));
    EXPECT_EQ(LastBox().style, 48);
  }
  EXPECT_NE(r(725), "") << "the words are there";
}

TEST_F(MessagesTest, TheCountOfSkippedJournalLinesStandsBeforeItsWords) {
  NumberedWords("eMess.Mnu", 267);
  t.windows.ExpectMessage(1);
  ShowMessage(p, tamsu::words::kMsgReplaySkipped, "6");
  EXPECT_EQ(LastBox().text, "6R265\r\nR266\r\nR267");
  EXPECT_EQ(LastBox().style, 48);
}

TEST_F(MessagesTest, TraceLineOnlyForAFoundMismatchAndTypedTextMayBeEmpty) {
  for (int16_t found : {0, -1}) {
    p.traces.TraceMismatchFound = found;
    t.windows.ExpectMessage(6);
    ShowMessage(p, 87);
    EXPECT_EQ(LastBox().text, "R198\r\nR224\r\n\r\n( R225S3  )\r\n( R226" "12  )\r\n") << found;
  }
  t.windows.ExpectMessage(6);
  ShowMessage(p, 82);
  EXPECT_EQ(LastBox().text, "R194" + A);
}

TEST_F(MessagesTest, MessagesThatKeepTheAnswer) {
  p.messages.MessageAnswer = 4;
  t.windows.ExpectMessage(1, " > 512");
  ShowMessage(p, 131);
  t.windows.ExpectMessage(1, "Disk full");
  ShowMessage(p, tamsu::words::kMsgPreparedError, "Disk full");
  EXPECT_EQ(p.messages.PreparedMessageText, "Disk full");
  EXPECT_EQ(LastBox().style, 16);
  EXPECT_EQ(p.messages.MessageAnswer, 4);
}

TEST_F(MessagesTest, NumbersWithoutARowShowNothingButStillHideAndShowThePopups) {
  ui::Register(t.ui, "Calculator", [](ui::Form&) {});
  ui::Form& calc = ui::Load(t.ui, "Calculator");
  tamsu::words::ShowPopupWindow(p, 3);
  ui::Show(t.ui, calc);
  p.messages.MessageAnswer = 5;
  p.messages.MessageInputText = "keep";
  for (int16_t n : {-1, 3, 68, 99, 999, 1002}) {
    ShowMessage(p, n);
    EXPECT_EQ(p.messages.MessageAnswer, 5) << n;
    EXPECT_EQ(p.messages.MessageInputText, "keep") << n;
  }
  EXPECT_TRUE(t.windows.log.empty());
  EXPECT_TRUE(calc.visible);
}

TEST_F(MessagesTest, InputBoxesOpenAtTheDrawingAreaAndCancelEmptiesTheReply) {
  tamsu::shell::RegisterMainWindow(p);
  ui::Form& main = Main();
  main.left = 3000;
  main.top = 1500;
  p.shell.metrics.DrawAreaLeftOffset = 1860;
  p.shell.metrics.DrawAreaTopOffset = 1875;
  p.messages.ClashingLayer = 9;
  p.messages.SuggestedLayer = 8;
  t.windows.ExpectInput("2", "R43R5");
  ShowMessage(p, 1);
  const auto& box = LastBox();
  EXPECT_EQ(box.text, "R43R5\r\nR6");
  EXPECT_EQ(box.title, "R7");
  EXPECT_EQ(box.defaultText, "R82");
  EXPECT_EQ(box.x, 4860);
  EXPECT_EQ(box.y, 3375);
  EXPECT_EQ(p.messages.MessageInputText, "2");

  const struct { int16_t n; std::string prompt, title, initial; } kInputs[] = {
      {0, "R1", "R2", "10,10"}, {2, "R10\r\nR11\r\nR12", "R13", "0,0"}};
  for (const auto& c : kInputs) {
    t.windows.ExpectInput("");
    ShowMessage(p, c.n);
    EXPECT_EQ(LastBox().text, c.prompt);
    EXPECT_EQ(LastBox().title, c.title);
    EXPECT_EQ(LastBox().defaultText, c.initial);
    EXPECT_EQ(p.messages.MessageInputText, "");
  }
}

TEST_F(MessagesTest, TheLanguageIsChosenAtEveryCall) {
  NumberedWords("cMess.Mnu", 262, "C");
  t.windows.ExpectMessage(6, "R47");
  ShowMessage(p, 6);
  p.settings.EnglishWords = 0;
  t.windows.ExpectMessage(6, "C47");
  ShowMessage(p, 6);
}

// A box that cannot be built must not leave the answer of the box before:
// the caller would act on it.
TEST_F(MessagesTest, AFailedBoxAnswersNoOrCancel) {
  const struct { int16_t n; int16_t want; } kRefusals[] = {{6, 7}, {10, 2}, {29, 3}, {11, 0}};
  platform::Services* const os = p.os;
  p.os = nullptr;  // no window system to show the box on
  for (const auto& c : kRefusals) {
    p.messages.MessageAnswer = 6;
    ShowMessage(p, c.n);
    EXPECT_EQ(p.messages.MessageAnswer, c.want) << c.n;
  }
  p.messages.MessageInputText = "old";
  ShowMessage(p, 0);
  p.os = os;
  EXPECT_EQ(p.messages.MessageInputText, "");
  EXPECT_TRUE(t.windows.log.empty());
}

TEST_F(MessagesTest, ReplayValuesOutOfRangeShowNoBoxAndAnswerNo) {
  NumberedWords("eMess.Mnu", 264);
  const struct { int16_t size, layer, step; } kOut[] = {{0, 7, 2}, {226, 7, 2}, {3, 14, 2}, {3, 7, 13}};
  for (const auto& c : kOut) {
    p.sizeTable.CurrentSize = c.size;
    p.layers.CurrentLayer = c.layer;
    p.command.record.CurrentStep = c.step;
    p.messages.MessageAnswer = 6;
    ShowMessage(p, 82);
    EXPECT_EQ(p.messages.MessageAnswer, 7);
  }
  EXPECT_TRUE(t.windows.log.empty());
}

// Without the message file, or without the whole Menu folder, every box
// still says what it is about: the records come from the built-in English
// texts, and nothing tells of the missing file itself.
TEST_F(MessagesTest, AMissingWordFileShowsTheBuiltInTexts) {
  const std::string disk = "Disk full";
  for (const char* gone : {"DazEdev/Menu/eMess.Mnu", "DazEdev/Menu"}) {
    fs::remove_all(Host(gone));
    p.messages.ImportedGraphName = "A.Gph";
    t.windows.ExpectMessage(6);
    ShowMessage(p, 7);
    EXPECT_EQ(LastBox().text.substr(0, 8), "Drawing ") << gone;
    EXPECT_NE(LastBox().text.find("  A.Gph)\r\n"), std::string::npos) << gone;
    t.windows.ExpectMessage(1, disk);
    ShowMessage(p, tamsu::words::kMsgPreparedError, disk);
    p.settings.EnglishWords = 0;  // the Chinese file is missing as well
    t.windows.ExpectMessage(7, std::string(tamsu::words::BuiltinMessRecord(47)));
    ShowMessage(p, 6);
    EXPECT_EQ(LastBox().text, tamsu::words::BuiltinMessRecord(47)) << gone;
    p.settings.EnglishWords = 1;
  }
  EXPECT_FALSE(fs::exists(Host("DazEdev/Menu/eMess.Mnu")));  // never created
}

// Only a record the file does not hold takes the built-in text: one past
// its end does, one that is there keeps its own text even when empty.
TEST_F(MessagesTest, RecordsPastTheEndOfTheFileTakeTheBuiltInTexts) {
  NumberedWords("eMess.Mnu", 262);  // ends before the records of message 132
  t.windows.ExpectMessage(1);
  ShowMessage(p, tamsu::words::kMsgAlreadyRunning);
  EXPECT_EQ(LastBox().text, std::string(tamsu::words::BuiltinMessRecord(263)) + "\r\n" +
                                std::string(tamsu::words::BuiltinMessRecord(264)));
  std::string bytes = Get("DazEdev/Menu/eMess.Mnu");
  bytes.replace(46 * 128, 3, 3, '\0');  // record 47 there, but empty
  Put("DazEdev/Menu/eMess.Mnu", bytes);
  t.windows.ExpectMessage(7);
  ShowMessage(p, 6);
  EXPECT_EQ(LastBox().text, "");
}

// A message file that is there but damaged is told once, in a box of its
// own naming it; the messages then take the built-in texts for what it
// cannot give.
TEST_F(MessagesTest, ADamagedWordFileIsToldOnce) {
  Put("DazEdev/Menu/eMess.Mnu", std::string(264 * 128, 'x'));  // no record ends in its text field
  t.windows.ExpectMessage(1, "eMess.Mnu");
  t.windows.ExpectMessage(7, std::string(tamsu::words::BuiltinMessRecord(47)));
  ShowMessage(p, 6);
  EXPECT_EQ(LastBox().text, tamsu::words::BuiltinMessRecord(47));
  t.windows.ExpectMessage(1, std::string(tamsu::words::BuiltinMessRecord(63)));
  ShowMessage(p, 11);
  EXPECT_EQ(t.windows.log.size(), 3u);  // told once, not again
}

}  // namespace
}  // namespace shelltest
