// Vudo's messages: the box of each kind, its answer, the language chosen at
// every call, the tool windows hidden around the box, and the mends: the
// answer cleared before a box, a box not shown answering the refusing
// button, an unreadable record showing the message number.
#include <gtest/gtest.h>

#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::words;

struct MessagesTest : protamsu::testing::MarkerFixture {
  int16_t& Answer() { return p.words.messages.MarkerMessageAnswer; }
};

TEST_F(MessagesTest, EachBoxLeavesTheButtonPressed) {
  InstallWords('e');
  const struct {
    int16_t number;
    int16_t pressed;
    int32_t style;
    const char* text;
  } kCases[] = {
      {6, ui::kAnswerNo, ui::kYesNo + ui::kQuestion, "Drop the changes?"},
      {6, ui::kAnswerYes, ui::kYesNo + ui::kQuestion, "The marker has changed"},
      {29, ui::kAnswerRetry, ui::kAbortRetryIgnore, "plot hand-over"},
      {29, ui::kAnswerAbort, ui::kAbortRetryIgnore, "plot hand-over"},
      {29, ui::kAnswerIgnore, ui::kAbortRetryIgnore, "plot hand-over"},
      {11, ui::kAnswerOk, ui::kOkOnly + ui::kCritical, "does not answer.\r\nCheck the port"},
      {12, ui::kAnswerOk, ui::kOkOnly + ui::kCritical, "not known.\r\nSet the paper"},
      {17, ui::kAnswerOk, ui::kOkOnly + ui::kCritical, "shares its holder with a pen.\r\nThe plot is sent in parts"},
      {89, ui::kAnswerOk, ui::kOkOnly + ui::kCritical, "no bed of this number, or it is empty:\r\n"},
      {60, ui::kAnswerYes, ui::kYesNo + ui::kQuestion, "Take every piece"},
      {82, ui::kAnswerOk, ui::kOkOnly + ui::kCritical, "Another Vudo is running on this drive."},
      {114, ui::kAnswerOk, ui::kOkOnly + ui::kExclamation, "no depth or width yet.\r\nSet them with Noc Depth"},
      {133, ui::kAnswerOk, ui::kOkOnly + ui::kExclamation, "is in use or is a Setup.set:"},
      {141, ui::kAnswerOk, ui::kOkOnly + ui::kExclamation, "goes on after its last record; not read:"},
      {155, ui::kAnswerOk, ui::kOkOnly + ui::kExclamation, "only the Measure panel opens.\r\nChoose View Vudo"},
      {168, ui::kAnswerOk, ui::kOkOnly + ui::kInformation, "released with the pieces.\r\nSet the rotations"},
      {170, ui::kAnswerOk, ui::kOkOnly + ui::kInformation, "number of copies a garment:"},
  };
  for (const auto& c : kCases) {
    t.windows.ExpectMessage(c.pressed, c.text);
    MarkerMessage(p, c.number);
    EXPECT_EQ(Answer(), c.pressed) << c.number;
    EXPECT_EQ(t.windows.log.back().style, c.style) << c.number;
  }
  t.windows.ExpectMessage(ui::kAnswerOk, "not available yet:\r\nGarFileFrm");
  RefuseNotBuilt(p, "GarFileFrm");
  t.windows.ExpectMessage(ui::kAnswerOk, "and the plotter.\r\ncannot write C:\\x.Plt");
  MarkerMessage(p, 11, "cannot write C:\\x.Plt");
  t.windows.ExpectMessage(ui::kAnswerOk, "Corners found = 12");
  MarkerMessage(p, 80, "12");
  t.windows.ExpectMessage(ui::kAnswerYes, "Auto Change 1 to 2");
  MarkerMessage(p, 1001, "Auto Change 1 to 2");
  EXPECT_EQ(Answer(), ui::kAnswerYes);
}

// The match-group report: a line a group, each member as the stock picture
// of the line shown that shows its kind (the highest of two; the member
// before's when none does, 0 at the very first), and the direction's mark.
TEST_F(MessagesTest, TheMatchGroupReportNamesEachMembersStockPicture) {
  auto& m = p.pieces;
  m.AssortLineCount = 2;
  m.AssortLines[2].LinePieceCount = 4;
  m.CurrentStyleCode = 2;
  const int16_t shown[] = {0, 3, 2, 1, 2};  // the kind of pictures 1..4
  for (int16_t s = 1; s <= 4; ++s) m.StockSlotOrder(s, 2) = shown[s];
  m.StockSlotOrder(5, 2) = 7;  // past the line's pictures: never counted
  const struct {
    std::vector<int16_t> ends, modes, kinds;
    const char* text;
  } kCases[] = {
      {{103, 105}, {4, 3}, {2, 9, 1, 3, 7}, "Group 1 , pieces: 4, 4, 3,  match -\r\nGroup 2 , pieces: 1, 1,  match +\r\n"},
      {{202}, {0}, {9, 1}, "Group 1 , pieces: 0, 3,  match \r\n"},
      {{101}, {8}, {3}, "Group 1 , pieces: 1,  match |\r\n"},
  };
  for (const char language : {'e', 'c'}) {
    InstallWords(language);
    for (const auto& c : kCases) {
      auto& g = p.match;
      g.GroupCount = static_cast<int16_t>(c.ends.size());
      for (size_t i = 0; i < c.ends.size(); ++i) g.CodeValue[i + 1] = c.ends[i], g.Mode[i + 1] = c.modes[i];
      for (size_t i = 0; i < c.kinds.size(); ++i) g.EntrySlot[i + 1] = c.kinds[i];
      t.windows.ExpectMessage(ui::kAnswerOk);
      MarkerMessage(p, kMkMsgMatchGroups);
      const auto& box = t.windows.log.back();
      EXPECT_EQ(box.style, ui::kOkOnly) << c.text;
      MarkerWordScope words(p, kDomainMakMess);
      EXPECT_EQ(box.title, ReadMarkerWord(p, 43));
      if (language == 'e') {
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.title, "Match Groups");
      } else {
        EXPECT_EQ(box.text.find(ReadMarkerWord(p, 40) + "1 , " + ReadMarkerWord(p, 41)), 0u) << box.text;
      }
    }
  }
}

TEST_F(MessagesTest, TheInputBoxStandsOnTheFabricAndCancelLeavesNoText) {
  InstallWords('e');
  p.shell.FabricScreenX = 1500;
  p.shell.FabricScreenY = 900;
  t.windows.ExpectInput("45", "Rotation angle");
  MarkerMessage(p, 0);
  EXPECT_EQ(p.words.messages.MarkerInputText, "45");
  const auto& shown = t.windows.log.back();
  EXPECT_EQ(shown.title, "Rotate");
  EXPECT_EQ(shown.defaultText, "0");
  EXPECT_EQ(shown.x, 1515);
  EXPECT_EQ(shown.y, 900);
  t.windows.ExpectInput("");
  MarkerMessage(p, 0);
  EXPECT_EQ(p.words.messages.MarkerInputText, "");
}

TEST_F(MessagesTest, TheLanguageIsChosenAtEveryCall) {
  InstallWords('e');
  InstallWords('c');  // the flag is now 0: the Chinese file
  t.windows.ExpectMessage(ui::kAnswerNo);
  MarkerMessage(p, 6);
  const std::string chinese = t.windows.log.back().text;
  {
    MarkerWordScope words(p, kDomainMakMess);
    EXPECT_EQ(chinese, ReadMarkerWord(p, 15));
  }
  EXPECT_NE(chinese.find('\xA4'), std::string::npos);  // Big5 lead bytes, not the English text
  p.shell.settings.MarkerEnglishFlag = 1;
  t.windows.ExpectMessage(ui::kAnswerNo, "Drop the changes?");
  MarkerMessage(p, 6);
}

// The messages of the files Vudo reads and writes, in both languages: the
// English text, and in Chinese a text of Big5 bytes with the same extra.
TEST_F(MessagesTest, TheFileMessagesSpeakBothLanguages) {
  const struct {
    int16_t number;
    const char* english;
  } kCases[] = {
      {kMkMsgStockNotExported, "in stock, not on the marker: 2"},
      {kMkMsgHpglCut, "ends inside an instruction; what came before was read:\r\nX"},
      {kMkMsgMarkerTrailing, "after its last record; not read:\r\nX"},
      {kMkMsgMarkerCounts, "piece counts of this marker file disagree; it was not read:\r\nX"},
      {kMkMsgNoPrinter, "No printer is set up on this computer"},
      {kMkMsgPlotNothing, "nothing to plot: no plot file was written.\r\nX"},
      {kMkMsgPlotNoFile, "No plot file is chosen for Only Save: nothing was written.\r\nChoose the file with"},
  };
  for (const auto& c : kCases) {
    const std::string extra = c.number == kMkMsgStockNotExported ? "2" : c.number == kMkMsgNoPrinter || c.number == kMkMsgPlotNoFile ? "" : "X";
    InstallWords('e');
    t.windows.ExpectMessage(ui::kAnswerOk, c.english);
    MarkerMessage(p, c.number, extra);
    InstallWords('c');
    t.windows.ExpectMessage(ui::kAnswerOk);
    MarkerMessage(p, c.number, extra);
    const std::string chinese = t.windows.log.back().text;
    EXPECT_EQ(chinese.find(c.english), std::string::npos) << c.number;
    EXPECT_NE(chinese.find_first_of("\xA4\xA5\xA6\xA7\xA8\xA9\xAA\xAB\xAC\xAD\xAE\xAF\xB0\xB1\xB2\xB3\xB4"
                                    "\xB5\xB6\xB7\xB8\xB9\xBA\xBB\xBC\xBD\xBE\xBF\xC0\xC1\xC2\xC3\xC4\xC5\xC6"),
              std::string::npos)
        << c.number;
    EXPECT_EQ(chinese.substr(chinese.size() - extra.size()), extra) << c.number;
    p.shell.settings.MarkerEnglishFlag = 1;
  }
  // The reasons the readers give inside their refusals: HP-GL that draws
  // nothing, no closed outline, a point out of range; an NC file cut.
  for (int16_t record : {144, 145, 146, 148}) {
    std::string english, chinese;
    InstallWords('e');
    {
      MarkerWordScope words(p, kDomainMakMess);
      english = ReadMarkerWord(p, record);
    }
    InstallWords('c');
    {
      MarkerWordScope words(p, kDomainMakMess);
      chinese = ReadMarkerWord(p, record);
    }
    EXPECT_GT(english.size(), 10u) << record;
    EXPECT_GT(chinese.size(), 6u) << record;
    EXPECT_NE(chinese, english) << record;
    p.shell.settings.MarkerEnglishFlag = 1;
  }
}

TEST_F(MessagesTest, AnAnswerNeverOutlivesItsBox) {
  InstallWords('e');
  // A number without a row shows nothing and keeps the answer.
  Answer() = ui::kAnswerYes;
  MarkerMessage(p, 7);
  EXPECT_EQ(Answer(), ui::kAnswerYes);
  EXPECT_TRUE(t.windows.log.empty());
  EXPECT_FALSE(p.words.File17.IsOpen);

  // A box that cannot be shown answers the refusing button, not the last one.
  {
    p.os = nullptr;
    const struct {
      int16_t number;
      int16_t refusing;
    } kRefusing[] = {{6, ui::kAnswerNo}, {29, ui::kAnswerAbort}, {5, 0}};
    for (const auto& c : kRefusing) {
      Answer() = ui::kAnswerYes;
      MarkerMessage(p, c.number);
      EXPECT_EQ(Answer(), c.refusing) << c.number;
    }
    p.words.messages.MarkerInputText = "90";
    MarkerMessage(p, 0);
    EXPECT_EQ(p.words.messages.MarkerInputText, "");
    p.os = os.get();
  }
}

TEST_F(MessagesTest, AnUnreadableRecordShowsTheMessageNumber) {
  // No word folder at all: the box still comes, with its number.
  std::filesystem::remove_all(Host("DazEdev/Menu"));
  t.windows.ExpectMessage(ui::kAnswerNo);
  MarkerMessage(p, 6);
  EXPECT_EQ(t.windows.log.back().text, "6");
  EXPECT_EQ(Answer(), ui::kAnswerNo);

  // A record without its end in the text field.
  std::string bytes(15 * 128, '\0');
  bytes.replace(14 * 128, 64, std::string(64, 'x'));
  Put("DazEdev/Menu/eMakMess.Mnu", bytes);
  p.shell.settings.MarkerEnglishFlag = 1;
  t.windows.ExpectMessage(ui::kAnswerYes);
  MarkerMessage(p, 6);
  EXPECT_EQ(t.windows.log.back().text, "6");
  EXPECT_FALSE(p.words.File17.IsOpen);
}

// A window system that notes the order in which forms are hidden and shown.
struct RecordingWindows : ui::test::TestWindows {
  std::vector<std::string> order;
  void Show(ui::Form& f, bool modal) override {
    order.push_back("show " + f.name);
    TestWindows::Show(f, modal);
  }
  void Hide(ui::Form& f) override { order.push_back("hide " + f.name); }
};

TEST_F(MessagesTest, TheToolWindowsHideLastFirstAroundABoxAndComeBackFirstFirst) {
  InstallWords('e');
  RecordingWindows w;
  ui::Ui u{w};
  platform::Services services{u, w, fabric, *printer, *spooler};
  p.os = &services;
  for (const char* name : {"FabricFrm", "InfoFrm", "ScrnFrm", "Stray", "ModNcCutFrm"}) {
    ui::Register(u, name, [](ui::Form&) {});
    ui::Show(u, ui::Load(u, name));
  }
  ShowMarkerForm(p, 40);
  ShowMarkerForm(p, 20);
  ShowMarkerForm(p, 40);  // once only
  ShowMarkerForm(p, 10);
  ShowMarkerForm(p, -20);
  ShowMarkerForm(p, -33);  // not registered: nothing
  ASSERT_EQ(p.words.forms.Count, 2);
  EXPECT_EQ(p.words.forms.Entries[1], 40);
  EXPECT_EQ(p.words.forms.Entries[2], 10);

  w.order.clear();
  w.ExpectMessage(ui::kAnswerOk);
  MarkerMessage(p, 5);
  const std::vector<std::string> kAround = {"hide ScrnFrm", "hide FabricFrm", "show FabricFrm", "show ScrnFrm"};
  EXPECT_EQ(w.order, kAround);  // InfoFrm was removed, Stray never registered

  // While the NC cut window is loaded, only it is hidden and shown, and
  // nothing is registered or removed.
  p.words.NcCutFormOpen = 1;
  ShowMarkerForm(p, 45);
  ShowMarkerForm(p, -40);
  EXPECT_EQ(p.words.forms.Count, 2);
  w.order.clear();
  ShowMarkerForm(p, kHideAllForms);
  ShowMarkerForm(p, kShowAllForms);
  const std::vector<std::string> kNc = {"hide ModNcCutFrm", "show ModNcCutFrm"};
  EXPECT_EQ(w.order, kNc);
  EXPECT_TRUE(w.failures.empty());
  p.os = os.get();
}

}  // namespace
