// The size table from the print window of the started program: printed as
// a ruled table (the whole table or the grid's block, columns by name
// width, blocks below one another and further pages), and exported as a
// .csv file that an old file survives when the write fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "cad/grading/grading.h"
#include "cad/shell/size_form.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/shell/tool_forms.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/ui_codepage.h"
#include "testing/full_disk.h"

namespace shelltest {
namespace {

using platform::PrintedLine;
using platform::PrintedText;

struct SizeTablePrintTest : ShellFixture {
  // The test printer reports the whole A4 sheet printable: the table keeps
  // 284 twips (5 mm) clear at the top and at the foot.
  static constexpr double kTop = 284;
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
    auto& s = p.sizeTable;
    s.SizeCount = 3;
    s.CodeCount = 3;
    s.SizeNames = {"S", "M", "L"};
    s.CodeNames = {"Chest", "Sleeve1", "X1"};
    const float v[3][3] = {{90, 94, 98}, {60.5f, 61.25f, 62}, {1, 2, 3}};
    for (int16_t c = 1; c <= 3; ++c)
      for (int16_t z = 1; z <= 3; ++z) s.Value(c, z) = v[c - 1][z - 1];
    s.CurrentSize = s.BaseSize = 2;
  }
  ui::Form& Sizes() {
    tamsu::shell::ShowToolForm(p, tamsu::shell::kSizeFormCode);
    ui::DeliverPending(t.ui);
    return *ui::FindForm(t.ui, "SizeFrm");
  }
  ui::Form& Print() {
    ui::test::ClickButton(t.ui, Main().Get("CmmdToolbar"), 9);
    ui::DeliverPending(t.ui);
    return *ui::FindForm(t.ui, "PrintFrm");
  }
  void Press(std::string_view button) { ui::test::Click(t.ui, ui::FindForm(t.ui, "PrintFrm")->Get(button)); }

  // The texts and lines of the last page sent.
  std::vector<PrintedText> Texts() const {
    std::vector<PrintedText> out;
    for (const auto& s : printer->LastSentDocument().at(0).shapes)
      if (const auto* x = std::get_if<PrintedText>(&s)) out.push_back(*x);
    return out;
  }
  std::vector<PrintedLine> Lines() const {
    std::vector<PrintedLine> out;
    for (const auto& s : printer->LastSentDocument().at(0).shapes)
      if (const auto* x = std::get_if<PrintedLine>(&s)) out.push_back(*x);
    return out;
  }
  // Where `text` was printed; (-1, -1) when it was not.
  std::pair<double, double> At(std::string_view text) const {
    for (const PrintedText& x : Texts())
      if (x.text == text) return {x.x, x.y};
    return {-1, -1};
  }
  std::vector<double> VerticalRules() const {
    std::vector<double> xs;
    for (const PrintedLine& l : Lines())
      if (l.x1 == l.x2) xs.push_back(l.x1);
    return xs;
  }
  size_t HorizontalRules() const {
    size_t n = 0;
    for (const PrintedLine& l : Lines()) n += l.y1 == l.y2 && l.x1 != l.x2;
    return n;
  }
};

TEST_F(SizeTablePrintTest, TheWholeTablePrintsAsOneRuledPage) {
  Sizes();
  Print();
  Press("SizeTable");
  ASSERT_EQ(queue->Jobs.size(), 1u);
  // Header row at 630 + 45, sizes one row of 315 below another; all 284
  // twips (5 mm) down, as the printer reports the whole sheet printable.
  using P = std::pair<double, double>;
  constexpr double top = kTop;
  EXPECT_EQ(At("Chest"), (P{450 + 864, top + 675}));
  EXPECT_EQ(At("Sleeve1"), (P{450 + 864 + 864, top + 675}));
  EXPECT_EQ(At("X1"), (P{450 + 864 + 864 + 1008, top + 675}));  // after Sleeve1, 7 bytes x 144
  EXPECT_EQ(At("S"), (P{450, top + 990}));
  EXPECT_EQ(At("L"), (P{450, top + 1620}));
  EXPECT_EQ(At("61.25"), (P{450 + 1728, top + 1305}));
  EXPECT_EQ(VerticalRules(), (std::vector<double>{450, 1314, 2178, 3186, 4050}));
  EXPECT_EQ(HorizontalRules(), 5u);  // header, three sizes, closing line
  // The two title lines: the window's caption and the current size and unit.
  const std::vector<PrintedText> texts = Texts();
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0].y, top);
  EXPECT_EQ(texts[1].y, top + 315);
  EXPECT_NE(texts[1].text.find(":M     Unit:" + p.settings.UnitName), std::string::npos) << texts[1].text;
}

// Read back by an independent reader: pdftotext finds the names and values
// on the page.
TEST_F(SizeTablePrintTest, PdftotextReadsTheNamesAndValues) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  Sizes();
  Print();
  Press("SizeTable");
  ASSERT_EQ(queue->Jobs.size(), 1u);
  const fs::path text = drive / "page.txt";
  const std::string cmd = "pdftotext -layout '" + queue->Jobs[0].file.string() + "' '" + text.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string page = ReadHost(text);
  for (const char* word : {"Chest", "Sleeve1", "X1", "61.25", "98"}) EXPECT_NE(page.find(word), std::string::npos) << word;
  EXPECT_NE(page.find("Unit:"), std::string::npos) << page;
}

// In either language, the language switched while the program runs (the
// settings window's "English" box) with the size window closed, the PDF
// holds the words of the language: the title, "Current code" and a Chinese
// code name are read back by pdftotext.
TEST_F(SizeTablePrintTest, PdftotextReadsTheWordsOfEitherLanguage) {
  if (std::system("command -v pdftotext >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
  for (const fs::directory_entry& e : fs::directory_iterator(PROTAMSU_WORD_DIR))  // the words of both languages
    fs::copy_file(e.path(), Host("DazEdev/Menu/") / e.path().filename(), fs::copy_options::overwrite_existing);
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    if (!english) {
      ui::UserMenu(t.ui, Main().Menu("SetMnu"));
      ui::Form& set = *ui::FindForm(t.ui, "SetFrm");
      ui::UserTab(t.ui, set.Get("SSTab"), 2);
      ui::UserClick(t.ui, set.Get("EnglishVer"));
      ASSERT_EQ(p.settings.EnglishWords, 0);
      ui::Unload(t.ui, set);
      p.sizeTable.CodeNames[0] = "\xaf\xdd\xb3\xf2";  // Big5, as the program holds texts in Chinese
    }
    // The size window, opened in English and closed, lends its words to
    // the print: they follow the language all the same.
    if (english) ui::Hide(t.ui, Sizes());
    Print();
    queue->Jobs.clear();
    Press("SizeTable");
    ASSERT_EQ(queue->Jobs.size(), 1u);
    const fs::path text = drive / "page.txt";
    const std::string cmd = "pdftotext '" + queue->Jobs[0].file.string() + "' '" + text.string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    // pdftotext spaces the words as it sees fit: spaces are not compared.
    auto unspaced = [](std::string t) {
      t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == ' ' || c == '\n'; }), t.end());
      return t;
    };
    const std::string page = unspaced(ReadHost(text));
    const std::vector<PrintedText> texts = Texts();
    ASSERT_GE(texts.size(), 2u);
    const int32_t codePage = english ? 1252 : 950;
    const std::string title = platform::ui::AnsiToUtf8(texts[0].text, codePage);
    const std::string current = platform::ui::AnsiToUtf8(texts[1].text.substr(0, texts[1].text.find(':')), codePage);
    ASSERT_FALSE(title.empty());
    ASSERT_FALSE(current.empty()) << texts[1].text;
    EXPECT_EQ(title == platform::ui::AnsiToUtf8(texts[0].text, 1252), english) << "the words of the language";
    std::vector<std::string> words = {title, current, "61.25"};
    if (!english) words.emplace_back("\xe8\x83\xb8\xe5\x9c\x8d");  // the code name
    for (const std::string& word : words)
      EXPECT_NE(page.find(unspaced(word)), std::string::npos) << word << " in\n" << page;
  }
}

// A Chinese name of four characters counts eight bytes: 8 x 144 wide.
TEST_F(SizeTablePrintTest, AChineseNameCountsTwoBytesACharacter) {
  p.sizeTable.CodeNames[0] = "\xaf\xdd\xb3\xf2\xa4\xd8\xa4\x6f";  // Big5, as the program holds texts
  Sizes();
  Print();
  Press("SizeTable");
  EXPECT_EQ(VerticalRules(), (std::vector<double>{450, 1314, 1314 + 1152, 1314 + 1152 + 1008, 1314 + 1152 + 1008 + 864}));
}

TEST_F(SizeTablePrintTest, AGridBlockPrintsOnlyItsSizesAndCodesFromEitherCorner) {
  ui::Control& grid = Sizes().Get("Grid1");
  ui::UserGridCell(t.ui, grid, 3, 2);
  ui::UserGridBlock(t.ui, grid, 2, 1);
  Print();
  Press("SizeTable");
  ASSERT_EQ(queue->Jobs.size(), 1u);
  EXPECT_NE(At("Chest").first, -1);
  EXPECT_NE(At("Sleeve1").first, -1);
  EXPECT_EQ(At("X1").first, -1);
  EXPECT_EQ(At("S").first, -1);
  EXPECT_EQ(At("M"), (std::pair<double, double>{450, kTop + 990}));
  EXPECT_EQ(HorizontalRules(), 4u);
}

TEST_F(SizeTablePrintTest, RuleRowsShowOffsetsAboutTheCurrentSizeWithTheIncrementDisplay) {
  p.digitizer.GradeDisplayIncrement = 1;
  Sizes();
  Print();
  Press("SizeTable");
  // X1's value in the current size M is printed as 0, the plain code as stored.
  const double x1 = 450 + 864 + 864 + 1008;
  int zeros = 0;
  for (const PrintedText& x : Texts()) zeros += x.x == x1 && x.y == kTop + 1305 && x.text == "0";
  EXPECT_EQ(zeros, 1);
  EXPECT_EQ(At("94"), (std::pair<double, double>{1314, kTop + 1305}));
}

TEST_F(SizeTablePrintTest, ManyCodesGoInBlocksBelowAndOnAFurtherPage) {
  auto& s = p.sizeTable;
  s.CodeCount = 121;
  s.CodeNames.clear();
  for (int c = 1; c <= 121; ++c) s.CodeNames.push_back("C" + std::to_string(c));
  Sizes();
  Print();
  Press("SizeTable");
  // Eleven columns of 864 a block across an A4 portrait page; a block (three
  // sizes, a header and an empty row) starts a new page when it would end
  // below the page less the block top and a row: nine blocks a page.
  ASSERT_EQ(queue->Jobs.size(), 2u);
  EXPECT_EQ(At("C100"), (std::pair<double, double>{1314, kTop + 675}));
  EXPECT_EQ(At("C111"), (std::pair<double, double>{1314, kTop + 675 + 5 * 315}));
  EXPECT_EQ(At("C121").first, 1314 + 10 * 864);
  EXPECT_EQ(At("C99").first, -1);
  // Two sizes make lower blocks: eleven of them a page, the twelfth starts
  // the next page at its top.
  s.SizeCount = 2;
  s.CodeCount = 133;
  for (int c = 122; c <= 133; ++c) s.CodeNames.push_back("C" + std::to_string(c));
  queue->Jobs.clear();
  Press("SizeTable");
  ASSERT_EQ(queue->Jobs.size(), 2u);
  EXPECT_EQ(At("C122"), (std::pair<double, double>{1314, kTop + 675}));
  EXPECT_EQ(At("C133").first, 1314);
  EXPECT_EQ(At("C121").first, -1);
  // Landscape: seventeen columns a block, seven blocks a page.
  p.plot.PrintOrientation = 1;
  s.CodeCount = 136;
  for (int c = 134; c <= 136; ++c) s.CodeNames.push_back("C" + std::to_string(c));
  queue->Jobs.clear();
  Press("SizeTable");
  ASSERT_EQ(queue->Jobs.size(), 2u);
  EXPECT_EQ(At("C120"), (std::pair<double, double>{1314, kTop + 675}));
  EXPECT_EQ(At("C119").first, -1);
}

TEST_F(SizeTablePrintTest, TwentyFiveSizesTakeNarrowerRowsAndALongListFurtherPages) {
  auto& s = p.sizeTable;
  s.SizeCount = 60;
  s.SizeNames.clear();
  for (int z = 1; z <= 60; ++z) s.SizeNames.push_back("Z" + std::to_string(z));
  Sizes();
  Print();
  Press("SizeTable");
  // Rows of 285 with the text 30 down; 54 rows fit a page between the
  // strips kept clear at its top and foot.
  ASSERT_EQ(queue->Jobs.size(), 2u);
  EXPECT_EQ(At("Z54"), (std::pair<double, double>{450, kTop + 630 + 30 + 285}));
  EXPECT_EQ(At("Z60").second, kTop + 630 + 30 + 285 * 7);
  EXPECT_EQ(At("Z53").first, -1);
}

// The table stays inside what each printer can print, portrait and
// landscape: no wider margin than the printer's own where it reports one
// of at least 5 mm, and 5 mm kept clear of the sheet's top and foot where it
// reports less or the whole sheet (the PDF file printer). Sixty sizes take
// two pages: the first page's last rule ends above the foot's strip.
TEST_F(SizeTablePrintTest, TheTableStaysInsideThePrintableArea) {
  auto& s = p.sizeTable;
  s.SizeCount = 60;
  s.SizeNames.clear();
  for (int z = 1; z <= 60; ++z) s.SizeNames.push_back("Z" + std::to_string(z));
  struct Case {
    double left, top, right, bottom;  // the portrait page's margins
    int16_t orientation;
  };
  const Case cases[] = {{0, 0, 0, 0, 0},       {0, 0, 0, 0, 1},         {100, 240, 100, 240, 0},
                        {100, 240, 100, 240, 1}, {567, 120, 200, 567, 0}, {567, 120, 200, 567, 1},
                        {120, 600, 700, 600, 0}, {700, 600, 120, 600, 1}};
  for (const Case& c : cases) {
    platform::PrinterInfo info{.DeviceName = "Edge"};
    info.MarginLeft = c.left;
    info.MarginTop = c.top;
    info.PrintableWidth = info.PaperWidth - c.left - c.right;
    info.PrintableHeight = info.PaperHeight - c.top - c.bottom;
    *queue = platform::FolderQueue(tempDrive.Host("printed"), {info});
    ASSERT_TRUE(printer->ChoosePrinter("Edge"));
    p.plot.PrintOrientation = c.orientation;
    const auto where = ::testing::Message() << "margins " << c.left << "," << c.top << "," << c.right << ","
                                            << c.bottom << (c.orientation ? " landscape" : " portrait");
    Sizes();
    Print();
    Press("SizeTable");
    ASSERT_EQ(queue->Jobs.size(), 2u) << where;
    const platform::PrintedPage& page = printer->LastSentDocument().at(0);
    const bool landscape = c.orientation == 1;
    const double top = landscape ? c.left : c.top, foot = landscape ? c.right : c.bottom;
    EXPECT_EQ(page.marginTop, top) << where;
    // The second page holds the header and the sizes after the first page's.
    const double header = At("Chest").second - 30;
    EXPECT_EQ(page.marginTop + header - 630, std::max(top, kTop)) << where;
    int first = 0;
    for (int z = 60; z >= 1; --z)
      if (At("Z" + std::to_string(z)).first != -1) first = z;
    ASSERT_GT(first, 1) << where;
    const double firstPageFoot = page.marginTop + header + 285 * first;  // its header and first - 1 sizes
    EXPECT_LE(firstPageFoot, page.paperHeight - std::max(foot, kTop)) << where;
    EXPECT_GT(firstPageFoot + 285, page.paperHeight - std::max(foot, kTop) - 285) << where << ": a row is left empty";
    queue->Jobs.clear();
  }
}

// A table the printer cannot take (its job folder's disk full) is told,
// not left waiting for at the printer; the next print goes whole.
TEST_F(SizeTablePrintTest, APrintThatFailsSaysSo) {
  Sizes();
  Print();
  t.windows.ExpectMessage(ui::kAnswerOk, "not printed in full");
  {
    const protamsu::testing::FullDisk disk(200);
    Press("SizeTable");
  }
  EXPECT_TRUE(queue->Jobs.empty());
  EXPECT_EQ(t.windows.Unanswered(), 0u);
  EXPECT_TRUE(t.windows.failures.empty()) << ::testing::PrintToString(t.windows.failures);
  Press("SizeTable");
  EXPECT_EQ(queue->Jobs.size(), 1u);
  EXPECT_NE(At("Chest").first, -1);
}

TEST_F(SizeTablePrintTest, NoPrinterPrintsNothing) {
  Sizes();
  Print();
  p.plot.PrinterChosen = 0;
  Press("SizeTable");
  EXPECT_TRUE(queue->Jobs.empty());
}

TEST_F(SizeTablePrintTest, TheExportWritesOneLinePerSizeAndKeepsItsFileName) {
  ui::Form& sizes = Sizes();
  Print();
  const std::string corner = sizes.Get("Grid1").grid.TextMatrix(0, 0);
  fs::create_directories(Host("DazEdev/Size"));
  const std::string file = "C:\\ProTamsu\\DazEdev\\Size\\Table.csv";
  t.windows.ExpectFile(file);
  Press("SaveSizeTable");
  EXPECT_EQ(p.plot.SizeCsvFileName, file);
  EXPECT_EQ(ReadHost(platform::HostPath(file)), "\"" + corner +
                                                     "\",\"Chest\",\"Sleeve1\",\"X1\"\r\n"
                                                     "\"S\",90,60.5,1\r\n"
                                                     "\"M\",94,61.25,2\r\n"
                                                     "\"L\",98,62,3\r\n");
  // The size file reader takes the export back as a chart in grid layout.
  auto& s = p.sizeTable;
  s.SizeCount = 0;
  s.CodeCount = 0;
  s.SizeNames.assign(3, "");
  s.CodeNames.assign(3, "");
  s.values.clear();
  s.SizeFilePath = file;
  ASSERT_TRUE(tamsu::grading::ReadSizeFile(p, 1));
  EXPECT_EQ(s.SizeCount, 3);
  EXPECT_EQ(s.CodeCount, 3);
  EXPECT_EQ(s.CodeNames[1], "Sleeve1");
  EXPECT_EQ(s.SizeNames[2], "L");
  EXPECT_EQ(s.Value(2, 2), 61.25f);
  // A cancelled dialog writes nothing and keeps the name.
  t.windows.ExpectFileCancel();
  Press("SaveSizeTable");
  EXPECT_EQ(p.plot.SizeCsvFileName, file);
  // The first dialog opened in the size folder; the next in the last file's
  // folder, offering its name.
  std::vector<ui::FileDialogRequest> asked;
  for (const auto& shown : t.windows.log)
    if (shown.kind == "file") asked.push_back(shown.file);
  ASSERT_EQ(asked.size(), 2u);
  EXPECT_EQ(asked[0].initDir, p.settings.SizeFolder);
  EXPECT_FALSE(asked[0].initDir.empty());
  EXPECT_EQ(asked[1].initDir, "C:\\ProTamsu\\DazEdev\\Size\\");
  EXPECT_EQ(asked[1].fileName, "Table.csv");
}

// Python's csv module reads a table of 3 sizes and 2 codes as 4 rows of 3
// fields, the values as written.
TEST_F(SizeTablePrintTest, PythonsCsvModuleReadsTheExport) {
  if (std::system("command -v python3 >/dev/null 2>&1") != 0) GTEST_SKIP() << "python3 is not installed";
  p.sizeTable.CodeCount = 2;
  Sizes();
  Print();
  fs::create_directories(Host("DazEdev/Size"));
  const std::string file = "C:\\ProTamsu\\DazEdev\\Size\\Two.csv";
  t.windows.ExpectFile(file);
  Press("SaveSizeTable");
  const fs::path out = drive / "csv.txt";
  const std::string cmd = "python3 -c \"import csv,sys; rows=list(csv.reader(open(sys.argv[1], newline=''))); "
                          "print(len(rows), set(len(r) for r in rows), rows[0][1:], rows[2])\" '" +
                          platform::HostPath(file).string() + "' > '" + out.string() + "'";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(ReadHost(out), "4 {3} ['Chest', 'Sleeve1'] ['M', '94', '61.25']\n");
}

TEST_F(SizeTablePrintTest, AFailedExportSaysSoAndLeavesTheOldFileWhole) {
  Sizes();
  Print();
  const std::string file = "C:\\ProTamsu\\DazEdev\\Size\\Table.csv";
  Put("DazEdev/Size/Table.csv", "old");
  // Sixty codes make a first line longer than the disk takes.
  auto& s = p.sizeTable;
  s.CodeCount = 60;
  for (int c = 4; c <= 60; ++c) s.CodeNames.push_back("Code" + std::to_string(c));
  t.windows.ExpectFile(file);
  t.windows.ExpectMessage(ui::kAnswerYes, "exists already");
  t.windows.ExpectMessage(ui::kAnswerOk, "could not be written");
  {
    const protamsu::testing::FullDisk disk(200);
    Press("SaveSizeTable");
  }
  EXPECT_EQ(Get("DazEdev/Size/Table.csv"), "old");
}

}  // namespace
}  // namespace shelltest
