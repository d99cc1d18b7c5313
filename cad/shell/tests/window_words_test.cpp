// The started program on every installed word file: each window a menu item
// opens carries the caption of its word domain, and clearing English Version
// in the settings window turns the main window and every window shown to the
// Chinese words at once, as it does each window opened afterwards.
#include <filesystem>
#include <string>
#include <string_view>

#include "cad/shell/tool_forms.h"
#include "cad/words/words.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;
namespace words = tamsu::words;

constexpr int16_t kEnglish = 1, kChinese = 0;

struct CaptionRow {
  const char* item;   // the menu item that opens the window
  const char* form;
  std::string_view domain;
  int16_t record;     // the window's caption
};
constexpr CaptionRow kCaptionRows[] = {
    {"PtMnu", "PtFrm", words::kDomainGeo, 1},           {"TemplateMnu", "TemplateFrm", words::kDomainGeo, 700},
    {"SegMnu", "SegFrm", words::kDomainPat, 1},         {"CirMnu", "CirFrm", words::kDomainPat, 90},
    {"ArcMnu", "ArcFrm", words::kDomainPat, 130},       {"CrvMnu", "CrvFrm", words::kDomainPat, 180},
    {"DelEleMnu", "DelEleFrm", words::kDomainPat, 220}, {"ArraMnu", "ArrangeFrm", words::kDomainPdg, 1},
    {"BgnMnu", "GCopyFrm", words::kDomainPdg, 40},      {"GdDaMnu", "GrdDataFrm", words::kDomainPdg, 290},
    {"NewMnu", "PieceFrm", words::kDomainPcs, 1},       {"TracMnu", "TraceFrm", words::kDomainPcs, 50},
    {"DartMnu", "DartFrm", words::kDomainPcs, 430},     {"DimMnu", "DimFrm", words::kDomainAnn, 1},
    {"TextMnu", "TextFrm", words::kDomainAnn, 100},     {"HatchMnu", "HatchFrm", words::kDomainAnn, 160},
    {"SelGeoMnu", "SelGeoFrm", words::kDomainWks, 1},   {"GraphMnu", "GFileFrm", words::kDomainFile, 270},
    {"GradeMnu", "GradeFrm", words::kDomainFile, 310},  {"PlotMnu", "PlotFrm", words::kDomainFile, 390},
    {"PrintMnu", "PrintFrm", words::kDomainFile, 460},
};

struct WindowWordsTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    for (const auto& file : fs::directory_iterator(PROTAMSU_WORD_DIR))
      if (file.path().extension() == ".Mnu") fs::copy_file(file.path(), Host("DazEdev/Menu/") / file.path().filename());
    tamsu::shell::StartProgram(p);
    ui::DeliverPending(t.ui);
    Put("DazEdev/Poly/Poly0.Cuv", "");
    tamsu::command::SelectLayer(p, 8, 0);
    p.sizeTable.SizeCount = 2;
    p.sizeTable.CurrentSize = 1;
  }
  std::string Caption(int16_t english, std::string_view domain, int16_t n) {
    words::WordFileScope file(p, english, domain, words::MissingWordFile::Fail);
    return words::ReadWordCaption(p, n);
  }
  ui::Form* Open(const CaptionRow& r) {
    const size_t log = t.windows.log.size();
    ui::UserMenu(t.ui, Main().Menu(r.item));
    EXPECT_EQ(t.windows.log.size(), log) << r.item << ": no message, not 135 either";
    ui::Form* f = ui::FindForm(t.ui, r.form);
    EXPECT_TRUE(f && f->visible) << r.form;
    return f;
  }
  void ClearEnglishVersion() {
    ui::UserMenu(t.ui, Main().Menu("SetMnu"));
    ui::Form& set = *ui::FindForm(t.ui, "SetFrm");
    ui::UserTab(t.ui, set.Get("SSTab"), 2);  // the page of the English box
    ui::Control& english = set.Get("EnglishVer");
    ASSERT_EQ(english.value, 1);
    ui::UserClick(t.ui, english);
    ASSERT_EQ(p.settings.EnglishWords, 0);
  }
};

TEST_F(WindowWordsTest, EveryWindowOpensWithTheCaptionOfItsDomain) {
  for (const CaptionRow& r : kCaptionRows) {
    ui::Form* f = Open(r);
    const std::string want = Caption(kEnglish, r.domain, r.record);
    EXPECT_FALSE(want.empty()) << r.form;
    if (f) {
      EXPECT_EQ(f->caption, want) << r.form;
    }
  }
}

TEST_F(WindowWordsTest, ClearingEnglishVersionRelabelsTheWindowsShown) {
  // Three palettes stand in their slots, then the language is switched.
  const CaptionRow& point = kCaptionRows[0];
  const CaptionRow& segment = kCaptionRows[2];
  p.shell.layout.CmmdAreaOption = 2;
  LayoutMainWindow(p);
  ASSERT_NE(Open(point), nullptr);
  ASSERT_NE(Open(segment), nullptr);
  const std::string englishMenu = Main().Menu("FileMnu").caption;
  ASSERT_EQ(t.ui.codePage, 1252);
  ClearEnglishVersion();
  EXPECT_EQ(t.ui.codePage, 950) << "the windows read the Chinese words in their code page";
  EXPECT_EQ(Main().caption, Caption(kChinese, words::kDomainTamsu, 1));
  EXPECT_EQ(Main().Menu("FileMnu").caption, Caption(kChinese, words::kDomainTamsu, 2));
  EXPECT_NE(Main().Menu("FileMnu").caption, englishMenu);
  EXPECT_EQ(Main().Menu("OutsideMnu").caption, Caption(kChinese, words::kDomainTamsu, 390));
  EXPECT_NE(Main().Menu("OutsideMnu").caption, "Outside File");
  EXPECT_EQ(Main().Get("CmmdToolbar").Button(1).toolTip, Caption(kChinese, words::kDomainTamsu, 60));
  EXPECT_EQ(Main().Get("ParaToolbar").Button(1).toolTip, Caption(kChinese, words::kDomainTamsu, 228));
  EXPECT_EQ(Main().Get("InfoMess").Panel(1).toolTip, Caption(kChinese, words::kDomainTamsu, 325));
  for (const CaptionRow* r : {&point, &segment}) {
    const ui::Form* f = ui::FindForm(t.ui, r->form);
    ASSERT_TRUE(f && f->visible) << r->form;
    EXPECT_EQ(f->caption, Caption(kChinese, r->domain, r->record)) << r->form;
  }
  ui::Form& set = *ui::FindForm(t.ui, "SetFrm");
  const std::string setCaption = Caption(kChinese, words::kDomainFile, 15);
  EXPECT_EQ(set.caption.substr(0, setCaption.size()), setCaption) << "the settings window itself, before its file";
  EXPECT_NE(set.caption.find("Setup"), std::string::npos) << set.caption;
  // The window stays on its page, which shows its choices again in the
  // lists' new words.
  EXPECT_EQ(set.Get("SSTab").selectedTab, 2);
  for (const char* list : {"SpecCount", "SpecPaper", "SpecScale", "SpecUnit", "SpecAngle"}) {
    const ui::Control& c = *set.Find(list);
    EXPECT_GE(c.listIndex, 0) << list;
    EXPECT_FALSE(c.text.empty()) << list;
  }
  // A window opened afterwards loads the new language as ever.
  for (const CaptionRow& r : kCaptionRows) {
    if (&r == &point || &r == &segment) continue;
    if (ui::Form* f = Open(r)) {
      EXPECT_EQ(f->caption, Caption(kChinese, r.domain, r.record)) << r.form;
    }
  }
}

}  // namespace
}  // namespace shelltest
