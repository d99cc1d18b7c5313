// The print window driven as the user drives it: the printer list and the
// page in the drawing unit, the orientation, the visible drawing printed as
// one PDF job, the practice print's command, the picture commands and what
// each refuses.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/plot/plot_commands.h"
#include "cad/plot/print_form.h"
#include "cad/store/tests/redraw_fixture.h"
#include "platform/ui_test_backend.h"
#include "testing/command_driver.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

struct PrintFormTest : storetest::RedrawFixture {
  void SetUp() override {
    RedrawFixture::SetUp();
    plot::RegisterPlotCommands(p);
    plot::RegisterPrintWindow(p);
    p.settings.UnitFactor = 1;
  }
  ui::Form& Open() {
    ui::Form& f = ui::Load(t.ui, plot::kPrintWindow);
    ui::Show(t.ui, f);
    f.on.Activate(f);
    ui::DeliverPending(t.ui);
    return f;
  }
  ui::Control& Box(std::string_view name) { return ui::FindForm(t.ui, plot::kPrintWindow)->Get(name); }
  void Press(std::string_view name) { uit::Click(t.ui, Box(name)); }
};

TEST_F(PrintFormTest, ThePrinterListAndThePageInTheDrawingUnit) {
  Open();
  EXPECT_EQ(Box("PrintCmb").items, std::vector<std::string>{"Folder Printer"});
  EXPECT_EQ(Box("PrintCmb").listIndex, 0);
  EXPECT_EQ(p.plot.PrinterChosen, 1);
  // A4 printable in millimetres, two decimals.
  EXPECT_EQ(p.os->printer.ScaleMode(), platform::kScaleMillimetres);
  EXPECT_EQ(Box("PrintLWLab").caption, "L210.01,W297");
  // Metres leave the printer in the unit it has.
  ui::Unload(t.ui, *ui::FindForm(t.ui, plot::kPrintWindow));
  p.os->printer.SetScaleMode(platform::kScaleInches);
  p.settings.UnitFactor = 1000;
  Open();
  EXPECT_EQ(p.os->printer.ScaleMode(), platform::kScaleInches);
  EXPECT_EQ(Box("PrintLWLab").caption, "L8.27,W11.69");
}

TEST_F(PrintFormTest, TheOptionsStoreTheirSettings) {
  p.plot.PrintOrientation = 1;
  p.plot.PictureFileName = "C:\\Pictures\\Front.bmp";
  Open();
  EXPECT_EQ(Box("PaperSizOpt").value, 1);
  EXPECT_EQ(Box("PictFileLab").caption, "Front.bmp");
  Press("FormSizOpt");
  EXPECT_EQ(p.plot.PrintOrientation, 0);
  Press("ColorPrintChk");
  EXPECT_EQ(p.plot.ColourPrintFlag, 1);
  Press("KeepClipChk");
  EXPECT_EQ(p.plot.KeepClipFlag, 1);
}

TEST_F(PrintFormTest, ThePrinterButtonPrintsTheVisibleDrawingAsOnePdf) {
  Piece(-100, -80, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  Open();
  Press("PaperSizOpt");
  Press("PrintAct");
  ASSERT_EQ(queue->Jobs.size(), 1u);
  EXPECT_EQ(queue->Jobs[0].format, platform::JobFormat::Pdf);
  const std::string pdf = ReadHost(queue->Jobs[0].file);
  EXPECT_EQ(pdf.substr(0, 5), "%PDF-");
  const size_t box = pdf.find("/MediaBox [");
  ASSERT_NE(box, std::string::npos);
  EXPECT_EQ(pdf.substr(box, 18), "/MediaBox [ 0 0 84") << "a landscape A4 page: " << pdf.substr(box, 40);
  EXPECT_EQ(p.os->printer.Orientation(), platform::kLandscape);
  EXPECT_EQ(p.drawing.output.PrintMode, 0);
  EXPECT_TRUE(messages.empty());
  // No printer chosen: nothing is printed.
  p.plot.PrinterChosen = 0;
  Press("PrintAct");
  EXPECT_EQ(queue->Jobs.size(), 1u);
}

// The view (-200..200 by -150..150 on 800 x 600 pixels) keeps its
// proportions: a narrower page extends it downwards from its top, a wider
// one to the right of its left edge.
TEST_F(PrintFormTest, TheViewIsFittedToThePageFromItsTopLeftCorner) {
  Piece(-100, -80, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  Open();
  const platform::Printer& pr = p.os->printer;
  const double a4 = 16838.0 / 11906.0;  // the page's height over its width
  struct Case {
    const char* option;
    double width, height;
  };
  const Case cases[] = {{"FormSizOpt", 400, -400 * a4}, {"PaperSizOpt", 300 * a4, -300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    Press(c.option);
    Press("PrintAct");
    EXPECT_NEAR(pr.ScaleLeft, -200, 1e-3);
    EXPECT_NEAR(pr.ScaleTop, 150, 1e-3);
    EXPECT_NEAR(pr.ScaleWidth, c.width, 0.5);
    EXPECT_NEAR(pr.ScaleHeight, c.height, 0.5);
  }
  EXPECT_EQ(queue->Jobs.size(), 2u);
}

TEST_F(PrintFormTest, ThePracticePrintIsACommandOfOnePoint) {
  Piece(-100, -80, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  Open();
  Press("PracPrint");
  const auto& r = p.command.record;
  EXPECT_EQ(r.CommandName, "Plt_PracPrint");
  EXPECT_EQ(r.StepCount, 1);
  EXPECT_EQ(r.StepKinds[0], command::kStepPoint);
  EXPECT_EQ(r.StepOps[0], 194);
  protamsu::testing::CommandDriver run{p};
  run.Click(100, 80);
  ASSERT_EQ(queue->Jobs.size(), 1u);
  // Without a printer: message 123 and no command.
  command::CancelCommand(p);
  p.plot.PrinterChosen = 0;
  Press("PracPrint");
  EXPECT_EQ(messages, std::vector<int16_t>{123}) << (messageTexts.empty() ? "" : messageTexts[0]);
  EXPECT_NE(p.command.record.CommandName, "Plt_PracPrint");
}

// The picked point is the page's upper right corner (A4 upright, 210 x 297
// mm): a page that reaches the piece (its seam line 220 x 180 mm about the
// origin) is printed; one beside it, below it or to its left holds nothing
// and is told, not sent blank.
TEST_F(PrintFormTest, APracticePageThatHoldsNothingIsToldAndNotSent) {
  Piece(-100, -80, 100, 80, 90, 1, 8);
  p.store.CurrentObject = 0;
  Open();
  struct Case {
    float x, y;
    bool printed;
  };
  const Case cases[] = {
      {100, 80, true},    {-109, -89, true}, {300, 80, true},   {0, 300, true},  // reaching the piece
      {-115, -95, false}, {-1, -180, false}, {330, 80, false}, {0, 400, false}, {-115, 31, false},
  };
  size_t jobs = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    messages.clear();
    Press("PracPrint");
    protamsu::testing::CommandDriver run{p};
    run.Click(c.x, c.y);
    if (c.printed) ++jobs;
    EXPECT_EQ(queue->Jobs.size(), jobs);
    EXPECT_EQ(messages, c.printed ? std::vector<int16_t>{} : std::vector<int16_t>{377});
    EXPECT_TRUE(p.os->printer.Pages().empty()) << "no page left over for the next print";
    EXPECT_EQ(p.drawing.output.PrintMode, 0) << "the screen is drawn as the screen again";
    command::CancelCommand(p);
  }
}

// A page crossed by nothing but a line a hair off upright or level (less
// than a printer unit across its length) still holds the drawing: it is
// printed, not refused as empty.
TEST_F(PrintFormTest, APracticePageCrossedOnlyByANearlyStraightLineIsSent) {
  const struct {
    const char* what;
    std::array<float, 4> grain;  // the piece's grain line, the only thing that may be on the page
    bool printed = true;
  } kCases[] = {
      {"upright", {0, 990, 0, -990}},
      {"a hair off upright", {0, 990, 0.01f, -990}},
      {"a hair off upright, the other way", {0.01f, 990, 0, -990}},
      {"a hair off level", {990, 0, -990, 0.01f}},
      {"beside the page", {500, 990, 500.01f, -990}, false},
  };
  const int16_t h = Piece(-1000, -1000, 1000, 1000, 90, 1, 8);
  p.store.CurrentObject = 0;
  Open();
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Grain(h, 90, c.grain[0], c.grain[1], c.grain[2], c.grain[3]);
    messages.clear();
    queue->Jobs.clear();
    Press("PracPrint");
    protamsu::testing::CommandDriver run{p};
    run.Click(100, 100);
    EXPECT_EQ(queue->Jobs.size(), c.printed ? 1u : 0u);
    EXPECT_EQ(messages, c.printed ? std::vector<int16_t>{} : std::vector<int16_t>{377});
    command::CancelCommand(p);
  }
}

TEST_F(PrintFormTest, ThePictureCommandsAndTheirRefusals) {
  Open();
  Press("SavePict");
  EXPECT_EQ(messages, std::vector<int16_t>{102});
  EXPECT_NE(p.command.record.CommandName, "Lpt_SavePict");
  messages.clear();
  t.windows.ExpectFile("C:\\Pictures\\Clip.bmp");
  Press("PictFiNa");
  EXPECT_EQ(p.plot.PictureFileName, "C:\\Pictures\\Clip.bmp");
  EXPECT_EQ(Box("PictFileLab").caption, "Clip.bmp");
  t.windows.ExpectFileCancel();
  Press("PictFiNa");
  EXPECT_EQ(p.plot.PictureFileName, "C:\\Pictures\\Clip.bmp");
  Press("SavePict");
  EXPECT_EQ(messages, std::vector<int16_t>{352}) << "the picture has no size yet";
  EXPECT_NE(p.command.record.CommandName, "Lpt_SavePict");
  messages.clear();
  p.command.PrintPictPixelWidth = 80, p.command.PrintPictPixelHeight = 60;
  Press("SavePict");
  EXPECT_EQ(p.command.record.CommandName, "Lpt_SavePict");
  EXPECT_EQ(p.command.record.StepOps[0], 78);
  Press("ClipExample");
  EXPECT_EQ(p.command.record.CommandName, "Lpt_ClipExample");
  EXPECT_EQ(p.command.record.StepOps[0], 76);
  Press("InputPictLw");
  EXPECT_EQ(p.command.record.CommandName, "Lpt_InputPictLw");
  EXPECT_EQ(p.command.record.StepCount, 2);
  EXPECT_EQ(p.command.record.StepChecks[1], "> 0");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
