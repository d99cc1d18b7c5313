// The printer object's scales and pages, the PDF it sends, and raw spooling.
#include "platform/printer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <numbers>
#include <sstream>

#include "common/vb_error.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace fs = std::filesystem;
using platform::Printer;

namespace {

constexpr double kPi = std::numbers::pi;

struct PrinterTest : ::testing::Test {
  protamsu::testing::TempDrive temp{"printer"};
  const fs::path& drive = temp.Root();
  std::unique_ptr<platform::FolderQueue> queue;
  void SetUp() override {
    // A4 with quarter-inch margins, and a letter printer.
    platform::PrinterInfo a4{"Office A4", 11906, 16838, 360, 360, 11186, 16118, 600};
    platform::PrinterInfo letter{"Letter", 12240, 15840, 0, 0, 12240, 15840, 300};
    queue = std::make_unique<platform::FolderQueue>(drive / "jobs", std::vector{a4, letter});
  }

  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Page objects of a PDF ("/Type /Page", not "/Type /Pages").
  static int CountPages(const std::string& pdf) {
    int n = 0;
    for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
      n += pdf.compare(at, 12, "/Type /Pages") != 0;
    return n;
  }
};

const platform::PrintedLine& LineAt(const Printer& p, size_t page, size_t i) {
  return std::get<platform::PrintedLine>(p.Pages().at(page).shapes.at(i));
}

}  // namespace

TEST_F(PrinterTest, ScaleModesMapToTwipsOfThePrintableArea) {
  Printer p(*queue);
  EXPECT_EQ(p.Device().DeviceName, "Office A4") << "the queue's default printer";
  const struct { int16_t mode; int16_t orientation; double width, height; } kCases[] = {
      {platform::kScaleTwips, platform::kPortrait, 11186, 16118},
      {platform::kScaleTwips, platform::kLandscape, 16118, 11186},
      {platform::kScaleMillimetres, platform::kPortrait, 11186 / (1440 / 25.4), 16118 / (1440 / 25.4)},
      {platform::kScaleCentimetres, platform::kLandscape, 16118 / (14400 / 25.4), 11186 / (14400 / 25.4)},
      {platform::kScaleInches, platform::kPortrait, 11186 / 1440.0, 16118 / 1440.0},
      {platform::kScalePixels, platform::kPortrait, 11186 / 2.4, 16118 / 2.4},  // 600 dpi
  };
  for (const auto& k : kCases) {
    p.SetOrientation(k.orientation);
    p.SetScaleMode(k.mode);
    EXPECT_NEAR(p.ScaleWidth, k.width, 1e-9) << k.mode;
    EXPECT_NEAR(p.ScaleHeight, k.height, 1e-9) << k.mode;
    p.Line(0, 0, p.ScaleWidth, p.ScaleHeight);  // corner to corner of the printable area
    const auto& l = p.Pages().back().shapes.back();
    EXPECT_NEAR(std::get<platform::PrintedLine>(l).x2, p.PrintableWidth(), 1e-6);
    EXPECT_NEAR(std::get<platform::PrintedLine>(l).y2, p.PrintableHeight(), 1e-6);
    p.NewPage();
  }
  EXPECT_EQ(p.Pages().size(), 6u);
  EXPECT_EQ(p.Pages()[1].paperWidth, 16838) << "landscape page";
  EXPECT_TRUE(p.ChoosePrinter("letter")) << "names match without case";
  EXPECT_DOUBLE_EQ(p.ScaleWidth, 12240 / 4.8) << "300 dpi pixels";
  EXPECT_FALSE(p.ChoosePrinter("Plotter"));
  EXPECT_EQ(p.Device().DeviceName, "Letter");
}

TEST_F(PrinterTest, UserScaleOfThePrintRoutineTurnsYUpwards) {
  // The print routine: left = xmin, top = ymax, width and a negative height.
  Printer p(*queue);
  p.SetOrientation(platform::kLandscape);
  p.SetScaleMode(platform::kScaleUser);
  p.ScaleLeft = 100;
  p.ScaleTop = 80;
  p.ScaleWidth = 300;
  p.ScaleHeight = -200;
  p.DrawWidth = 3;
  p.DrawStyle = 1;
  p.Line(100, 80, 400, -120, 0x0000FF);
  p.DrawWidth = 1;
  p.Line(250, 80, 250, -20);
  const auto& wide = LineAt(p, 0, 0);
  EXPECT_DOUBLE_EQ(wide.x1, 0);
  EXPECT_DOUBLE_EQ(wide.y1, 0);
  EXPECT_DOUBLE_EQ(wide.x2, 16118);
  EXPECT_DOUBLE_EQ(wide.y2, 11186);
  EXPECT_DOUBLE_EQ(wide.width, 3 * 2.4);
  EXPECT_EQ(wide.style, 0) << "a wide pen draws solid";
  EXPECT_EQ(wide.colour, 0x0000FF);
  const auto& thin = LineAt(p, 0, 1);
  EXPECT_DOUBLE_EQ(thin.x1, 16118 / 2.0);
  EXPECT_DOUBLE_EQ(thin.y2, 11186 / 2.0) << "y = -20 is half way down";
  EXPECT_EQ(thin.style, 1);
  EXPECT_EQ(p.CurrentX, 250);
  EXPECT_EQ(p.CurrentY, -20);
}

TEST_F(PrinterTest, CircleSignsAndTextLines) {
  Printer p(*queue);
  p.SetScaleMode(platform::kScaleMillimetres);
  p.Circle(50, 50, 10, 0);
  p.Circle(50, 50, 10, 0, -kPi, kPi / 2);
  const auto& whole = std::get<platform::PrintedArc>(p.Pages()[0].shapes[0]);
  EXPECT_TRUE(whole.whole);
  EXPECT_NEAR(whole.r, 10 * 1440 / 25.4, 1e-9);
  const auto& arc = std::get<platform::PrintedArc>(p.Pages()[0].shapes[1]);
  EXPECT_FALSE(arc.whole);
  EXPECT_TRUE(arc.startRadius);
  EXPECT_FALSE(arc.endRadius);
  EXPECT_DOUBLE_EQ(arc.start, kPi);
  EXPECT_THROW(p.Circle(0, 0, 1, 0, 0, 7), vb::Error);

  p.SetScaleMode(platform::kScaleTwips);
  p.FontSize = 12;
  p.CurrentX = 450;
  p.CurrentY = 315;
  p.Print("Size Table");
  const auto& text = std::get<platform::PrintedText>(p.Pages()[0].shapes.back());
  EXPECT_EQ(text.x, 450);
  EXPECT_EQ(text.y, 315);
  EXPECT_EQ(text.text, "Size Table");
  EXPECT_EQ(p.CurrentX, 0) << "back to the left edge";
  EXPECT_GT(p.CurrentY, 315 + 12 * 20 * 0.9) << "one line of a 12 point font further down";
  EXPECT_GT(p.TextWidth("WWWW"), p.TextWidth("W"));
}

TEST_F(PrinterTest, EndDocSendsOnePdfWithItsPages) {
  Printer p(*queue);
  p.DocumentName = "Pattern";
  p.Line(0, 0, 1440, 1440);
  p.NewPage();
  p.SetOrientation(platform::kLandscape);
  p.Circle(2000, 2000, 500, 0x00FF00, -0.5, 3);
  p.CodePage = 950;
  p.Print("\xA4\xA4");  // Big5: one Chinese character
  p.NewPage();
  p.PSet(10, 10);
  p.EndDoc();
  EXPECT_TRUE(p.Pages().empty());
  ASSERT_EQ(queue->Jobs.size(), 1u);
  const auto& job = queue->Jobs[0];
  EXPECT_EQ(job.printer, "Office A4");
  EXPECT_EQ(job.title, "Pattern");
  EXPECT_EQ(job.format, platform::JobFormat::Pdf);
  const std::string pdf = Read(job.file);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  EXPECT_EQ(CountPages(pdf), 3);
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 841.9 595.3 ]"), std::string::npos) << "a landscape A4 page";
  EXPECT_NE(pdf.find("/MediaBox [ 0 0 595.3 841.9 ]"), std::string::npos) << "the portrait one";

  // Nothing drawn, or the document killed: no job.
  p.EndDoc();
  p.Line(0, 0, 10, 10);
  p.KillDoc();
  p.EndDoc();
  EXPECT_EQ(queue->Jobs.size(), 1u);
}

TEST_F(PrinterTest, AFailedJobRaisesPrinterErrorAndDropsTheDocument) {
  std::ofstream(drive / "blocked") << "a file where the job folder should be";
  platform::FolderQueue blocked(drive / "blocked" / "jobs");
  Printer p(blocked);
  p.Line(0, 0, 100, 100);
  try {
    p.EndDoc();
    ADD_FAILURE() << "the job could not be written";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number, 482);
  }
  EXPECT_TRUE(p.Pages().empty());
  EXPECT_TRUE(blocked.Jobs.empty());
}

TEST_F(PrinterTest, RawSpoolingSendsTheBytesUnchanged) {
  platform::RawSpooler spool(*queue);
  std::string plot(16385, 'P');
  plot[16384] = 'Z';
  int32_t h = 0;
  ASSERT_TRUE(spool.OpenPrinterA("OFFICE A4", &h));
  EXPECT_EQ(spool.StartDocPrinterA(h, {"RE4ZU: Current.Plt", "", "TEXT"}), 0) << "only raw documents";
  EXPECT_FALSE(spool.StartPagePrinter(h)) << "no document begun";
  EXPECT_GT(spool.StartDocPrinterA(h, {"RE4ZU: Current.Plt", "", "RAW"}), 0);
  EXPECT_TRUE(spool.StartPagePrinter(h));
  int32_t written = 0;
  EXPECT_TRUE(spool.WritePrinter(h, plot.data(), 16384, &written));
  EXPECT_EQ(written, 16384);
  EXPECT_TRUE(spool.WritePrinter(h, plot.data() + 16384, 1, &written));
  EXPECT_TRUE(spool.EndPagePrinter(h));
  EXPECT_TRUE(spool.EndDocPrinter(h));
  EXPECT_TRUE(spool.ClosePrinter(h));
  EXPECT_FALSE(spool.WritePrinter(h, "x", 1, &written)) << "a closed handle";
  ASSERT_EQ(queue->Jobs.size(), 1u);
  EXPECT_EQ(queue->Jobs[0].format, platform::JobFormat::Raw);
  EXPECT_EQ(queue->Jobs[0].title, "RE4ZU: Current.Plt");
  EXPECT_EQ(Read(queue->Jobs[0].file), plot);

  int32_t none = 7;
  EXPECT_FALSE(spool.OpenPrinterA("No Such Plotter", &none));
  EXPECT_EQ(none, 0);
  EXPECT_EQ(spool.StartDocPrinterA(none, {"x", "", "RAW"}), 0);
  EXPECT_FALSE(spool.EndDocPrinter(none));
}

TEST_F(PrinterTest, QueuesFindAPrinterByName) {
  const struct { const char* name; const char* found; } kCases[] = {
      {"Office A4", "Office A4"}, {"office a4", "Office A4"}, {"LETTER", "Letter"}, {"Office", ""}, {"", ""},
  };
  for (const auto& k : kCases) {
    const std::optional<platform::PrinterInfo> p = queue->Find(k.name);
    EXPECT_EQ(p ? p->DeviceName : "", k.found) << k.name;
  }
  platform::RawSpooler spooler(*queue);
  int32_t handle = 0;
  EXPECT_TRUE(spooler.OpenPrinterA("letter", &handle));
  Printer printer(*queue);
  EXPECT_TRUE(printer.ChoosePrinter("LETTER"));
  EXPECT_EQ(printer.Device().Dpi, 300);
  EXPECT_FALSE(printer.ChoosePrinter("Office"));
}

// On a machine with a CUPS queue, a page and a raw job reach its default
// printer; elsewhere there is nothing to send to.
TEST(CupsQueue, APageAndARawJobReachTheDefaultPrinter) {
  platform::CupsQueue cups;
  const std::string name = cups.DefaultPrinter();
  if (name.empty()) GTEST_SKIP() << "no CUPS queue on this machine";
  const std::optional<platform::PrinterInfo> info = cups.Find(name);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->DeviceName, name);
  EXPECT_FALSE(cups.Find("no such printer of ProTamsu").has_value());

  Printer printer(cups);
  printer.DocumentName = "ProTamsu test page";
  printer.Line(0, 0, 1440, 1440);
  printer.Print("ProTamsu");
  EXPECT_NO_THROW(printer.EndDoc());

  platform::RawSpooler spooler(cups);
  int32_t handle = 0, written = 0;
  ASSERT_TRUE(spooler.OpenPrinterA(name, &handle)) << spooler.LastError();
  const std::string bytes = "IN;PU0,0;PD100,100;\r\n";
  EXPECT_GT(spooler.StartDocPrinterA(handle, {"Tamsu:Current.Plt", "", "RAW"}), 0);
  EXPECT_TRUE(spooler.StartPagePrinter(handle));
  EXPECT_TRUE(spooler.WritePrinter(handle, bytes.data(), static_cast<int32_t>(bytes.size()), &written));
  EXPECT_TRUE(spooler.EndPagePrinter(handle));
  EXPECT_TRUE(spooler.EndDocPrinter(handle)) << spooler.LastError();
  EXPECT_TRUE(spooler.ClosePrinter(handle));
}

namespace {

// A machine without a printer queue.
struct NoPrinters final : platform::PrintQueue {
  std::vector<platform::PrinterInfo> Printers() override { return {}; }
  std::string DefaultPrinter() override { return {}; }
  bool Submit(std::string_view, std::string_view, platform::JobFormat, std::string_view, std::string* error) override {
    if (error) *error = "no printer";
    return false;
  }
};

// The pixels of page 1 at 36 dots to the inch that are not white, as
// pdftoppm (a real PDF reader) renders the file; -1 when it cannot read it.
int InkedPixels(const fs::path& pdf, const fs::path& work) {
  const fs::path ppm = work / "page";
  const std::string cmd = "pdftoppm -r 36 -f 1 -l 1 -singlefile -gray '" + pdf.string() + "' '" + ppm.string() + "' 2>/dev/null";
  if (std::system(cmd.c_str()) != 0) return -1;
  std::ifstream in(ppm.string() + ".pgm", std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  int inked = 0;
  for (int i = 0; i < w * h; ++i) inked += in.get() < 200;
  return magic == "P5" ? inked : -1;
}

}  // namespace

// A text in a font that lacks its characters (Chinese in "Arial") is drawn
// in an installed font that has them: a real reader shows ink for every
// word, in either code page.
TEST_F(PrinterTest, EveryWordPrintedShowsOnThePageWhateverItsFont) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
  const struct {
    int32_t codePage;
    const char* text;
  } cases[] = {{1252, "Size"}, {950, "\xa4\xd8\xa4\x6f"}, {950, "\xa5\xd8\xab\x65\xa5\x4e\xbd\x58"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Printer p(*queue);
    p.CodePage = c.codePage;
    p.FontName = "Arial";
    p.FontSize = 24;
    p.CurrentX = 1440, p.CurrentY = 1440;
    p.Print(c.text);
    const size_t jobs = queue->Jobs.size();
    p.EndDoc();
    ASSERT_EQ(queue->Jobs.size(), jobs + 1);
    EXPECT_GT(InkedPixels(queue->Jobs.back().file, drive), 40) << "the word is drawn, not a blank";
  }
}

// Without a printer queue the PDF file printer is the one printer there is;
// beside real printers it comes last. A document sent to it goes where the
// save dialog says, whole, and a real reader shows what was drawn; a
// cancelled dialog prints nothing and tells of no error.
TEST_F(PrinterTest, ThePdfFilePrinterSavesTheDocumentWhereTheUserSays) {
  if (std::system("command -v pdftoppm >/dev/null 2>&1") != 0) GTEST_SKIP() << "pdftoppm is not installed";
  platform::ui::test::TestWindows windows;
  NoPrinters none;
  platform::PdfFileQueue bare(none, windows);
  EXPECT_FALSE(platform::HasRealPrinter(bare));
  Printer p(bare);
  EXPECT_EQ(p.Device().DeviceName, platform::kPdfFilePrinter);
  p.DocumentName = "Marker: A/B";
  for (int k = 0; k < 20; ++k) p.Line(1440, 1440 + 200.0 * k, 10000, 1440 + 200.0 * k);
  windows.ExpectFile("C:\\ProTamsu\\Out\\marker.pdf");
  fs::create_directories(drive / "ProTamsu/Out");
  p.EndDoc();
  EXPECT_TRUE(windows.failures.empty()) << windows.failures.front();
  EXPECT_EQ(bare.LastFile, "C:\\ProTamsu\\Out\\marker.pdf");
  EXPECT_GT(InkedPixels(drive / "ProTamsu/Out/marker.pdf", drive), 200) << "the lines are on the page";

  p.Line(0, 0, 100, 100);
  windows.ExpectFileCancel();
  EXPECT_NO_THROW(p.EndDoc());
  EXPECT_TRUE(windows.failures.empty());

  platform::PdfFileQueue withOffice(*queue, windows);
  EXPECT_TRUE(platform::HasRealPrinter(withOffice));
  const auto all = withOffice.Printers();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all.back().DeviceName, platform::kPdfFilePrinter);
  EXPECT_EQ(withOffice.DefaultPrinter(), "Office A4");
  std::string error;
  EXPECT_FALSE(withOffice.Submit(platform::kPdfFilePrinter, "plot", platform::JobFormat::Raw, "PU;", &error));
  EXPECT_FALSE(error.empty());
}
