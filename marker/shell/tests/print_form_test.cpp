// The print window: it opens from its menu item and toolbar button with the
// printers, the mini marker prints in its three sizes with rulers and label
// rows at the pieces' scale (and pdftoppm reads the PDFs), the full-scale
// prints cut the marker into pages in every unit, and the picture is saved
// at its typed size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "marker/output/output_commands.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/shell/info_window.h"
#include "marker/shell/main_window.h"
#include "marker/shell/output_windows.h"
#include "marker/shell/panels.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"

namespace {

namespace ui = platform::ui;
namespace command = marker::command;
using namespace marker::shell;

constexpr double kTwipsPerMm = 1440 / 25.4;

struct Answers : marker::words::MarkerMessageRecorder {
  std::vector<std::pair<int16_t, std::string>> shown;
  int16_t yes = ui::kAnswerYes;
  int16_t replace = 1;  // to replacing an existing file: not Yes
  int16_t Shown(int16_t n, std::string_view extra) override {
    shown.emplace_back(n, std::string(extra));
    return n == 70 ? yes : n == marker::words::kMkMsgReplaceFile ? replace : int16_t{1};
  }
  std::vector<int16_t> Numbers() const {
    std::vector<int16_t> out;
    for (const auto& s : shown) out.push_back(s.first);
    return out;
  }
};

struct PrintFormTest : plotrun::PlotRunFixture {
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  Answers answers;
  void SetUp() override {
    PlotRunFixture::SetUp();
    p.words.messages.Recorder = &answers;
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    marker::output::RegisterMarkerOutput(p);
    RegisterPrintWindow(p);
    RegisterInfoWindow(p);
    run->Window().Get("CmmdToolbar").buttons.resize(30);
    InstallWords('e');
  }
  // A fabric `width` wide with a rectangle piece from (x0, y0) to (x1, y1).
  void Marker(float width, float x0, float y0, float x1, float y1) {
    p.fabric.FabricWidth = width;
    p.fabric.MarkerLengthLimit = 100000;
    Piece(1, {{x0, y0, 0}, {x1, y0, 1}, {x1, y1, 1}, {x0, y1, 1}, {x0, y0, 1}}, {});
    p.fabric.UsedLength = x1;
    marker::view::ResetFabricView(p);
  }
  ui::Form* Panel() {
    ui::Form* f = ui::FindForm(t.ui, "PrintFrm");
    return f && f->visible ? f : nullptr;
  }
  ui::Form& Open() {
    ui::test::ClickMenu(t.ui, run->Window(), "PrintMnu");
    return *Panel();
  }
  void Press(const char* control) { ui::test::Click(t.ui, Panel()->Get(control)); }
  size_t Jobs() const { return queue->Jobs.size(); }
  const std::vector<platform::PrintedPage>& LastPages() { return printer->LastSentDocument(); }
};

TEST_F(PrintFormTest, TheMenuItemAndTheToolbarButtonOpenItWithThePrinters) {
  p.shell.settings.MkPrintMode = 3;
  p.shell.settings.MkPrintPictureFile = "C:\\Pict\\Last.bmp";
  ui::Form& f = Open();
  EXPECT_EQ(run->Window().Get("CmmdToolbar").Button(12).value, 1);
  EXPECT_EQ(f.width, 7800);
  EXPECT_EQ(f.height, p.shell.WindowFrameHeight * ui::kTwipsPerPixel + 1800);
  ASSERT_EQ(f.Get("PrintCmb").items, std::vector<std::string>{"Folder Printer"});
  EXPECT_EQ(f.Get("PrintCmb").listIndex, 0);
  EXPECT_EQ(p.shell.outputWindows.PrinterFound, 1);
  EXPECT_EQ(run->Window().Get("OpMess").Panel(1).text, "Folder Printer") << "the printer chosen, not the PDF-only note";
  EXPECT_EQ(f.Get("DrawWidthCmb").items.size(), 9u);
  EXPECT_EQ(f.Get("PrintLWLab").caption, "L21,W29.7");  // A4 in centimetres
  EXPECT_EQ(f.Get("FullPaperHOpt").value, 1);
  EXPECT_EQ(f.Get("PictFileLab").caption, "Last.bmp");
  ui::UserSelect(t.ui, f.Get("DrawWidthCmb"), 2);
  EXPECT_EQ(printer->DrawWidth, 3);
  int16_t none = 0;
  ShowSidePanel(p, none);
  EXPECT_EQ(run->Window().Get("CmmdToolbar").Button(12).value, 0);
  EXPECT_EQ(p.words.forms.Count, 0);
  // A stored size mode of 2 selects no option.
  p.shell.settings.MkPrintMode = 2;
  ui::test::ClickButton(t.ui, run->Window().Get("CmmdToolbar"), 12);
  ASSERT_NE(Panel(), nullptr);
  for (const char* o : {"FormSizOpt", "PaperSizOpt", "FullPaperHOpt"}) EXPECT_EQ(Panel()->Get(o).value, 0) << o;
  EXPECT_TRUE(answers.shown.empty());
}

// Lines of a page grouped by the end they share: the ruler ticks.
struct Ruler {
  std::vector<double> at;  // the ticks' positions along the ruler, twips
  double Step() const { return at.size() > 1 ? at[1] - at[0] : 0; }
};
Ruler LengthRuler(const platform::PrintedPage& page) {
  std::map<long, std::vector<double>> byTop;
  for (const auto& s : page.shapes)
    if (const auto* l = std::get_if<platform::PrintedLine>(&s); l && std::fabs(l->x1 - l->x2) < 0.01)
      byTop[std::lround(std::min(l->y1, l->y2) * 10)].push_back(l->x1);
  Ruler r;
  for (auto& [top, xs] : byTop)
    if (xs.size() > r.at.size()) r.at = xs;
  std::sort(r.at.begin(), r.at.end());
  return r;
}
Ruler WidthRuler(const platform::PrintedPage& page) {
  std::map<long, std::vector<double>> byRight;
  for (const auto& s : page.shapes)
    if (const auto* l = std::get_if<platform::PrintedLine>(&s); l && std::fabs(l->y1 - l->y2) < 0.01)
      byRight[std::lround(std::max(l->x1, l->x2) * 10)].push_back(l->y1);
  Ruler r;
  for (auto& [right, ys] : byRight)
    if (ys.size() > r.at.size()) r.at = ys;
  std::sort(r.at.begin(), r.at.end());
  return r;
}
bool HasVerticalLine(const platform::PrintedPage& page, double x, double length, double within) {
  for (const auto& s : page.shapes)
    if (const auto* l = std::get_if<platform::PrintedLine>(&s))
      if (std::fabs(l->x1 - x) <= within && std::fabs(l->x2 - x) <= within &&
          std::fabs(std::fabs(l->y2 - l->y1) - length) <= within)
        return true;
  return false;
}

// Each check box carries its own caption in both languages: the print path
// is not the net width.
TEST_F(PrintFormTest, ThePathAndNetWidthBoxesAreCaptionedEachByItsOwnWord) {
  const struct {
    char language;
    const char *path, *netWidth;
  } kCases[] = {
      {'e', "Print Path", "Net Width"},
      {'c', "\xA6\x43\xA6\x4C\xB8\xF4\xAE\x7C", "\xB2\x62\xBC\x65"},  // "列印路徑", "淨寬" in Big5
  };
  for (const auto& c : kCases) {
    InstallWords(c.language);
    ui::Form& f = Open();
    EXPECT_EQ(f.Get("PathPrintChk").caption, c.path) << c.language;
    EXPECT_EQ(f.Get("NetWidPrintChk").caption, c.netWidth) << c.language;
    int16_t none = 0;
    ShowSidePanel(p, none);
  }
}

TEST_F(PrintFormTest, TheMiniMarkerPrintsInItsThreeSizesWithRulersAndLabelsAtThePiecesScale) {
  const bool havePdftoppm = std::system("command -v pdftoppm >/dev/null 2>&1") == 0;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("vudo_print_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  p.steps.PanelPinned = 1;
  const struct {
    float width;
    int16_t mode;
    bool landscape;
    size_t widthTicks;  // the width ruler's marks: its step is 10, or 100 above 800
  } kCases[] = {{800, 0, false, 66}, {800, 1, true, 66}, {800, 3, true, 66}, {800.5f, 1, true, 9}};
  for (const auto& c : kCases) {
    Marker(c.width, 100, 100, 300, 500);
    p.shell.settings.MkPrintMode = c.mode;
    ui::Form& f = Panel() ? *Panel() : Open();
    (void)f;
    const size_t before = Jobs();
    const float screen = p.view.MarkerUnitsPerPixel;
    Press("PrintAct");
    ASSERT_EQ(Jobs(), before + 1) << c.mode;
    EXPECT_EQ(p.view.MarkerUnitsPerPixel, screen) << "the screen's scale again";
    ASSERT_EQ(LastPages().size(), 1u);
    const platform::PrintedPage& page = LastPages()[0];
    EXPECT_EQ(page.paperWidth > page.paperHeight, c.landscape) << c.mode;
    const Ruler length = LengthRuler(page), width = WidthRuler(page);
    ASSERT_GE(length.at.size(), 5u) << c.mode;
    EXPECT_EQ(width.at.size(), c.widthTicks) << c.width;
    const double unitsPerStep = c.width > 800 ? 100 : 10;
    const double sx = length.Step() / unitsPerStep, sy = width.Step() / unitsPerStep;
    // The piece's right edge at x 300, 400 long, on the ruler's scale within a printer pixel.
    const double pixel = 1440.0 / 600;
    EXPECT_TRUE(HasVerticalLine(page, length.at[0] + 300 * sx, 400 * sy, pixel)) << c.mode;
    // The label rows stand above the fabric.
    bool label = false;
    for (const auto& s : page.shapes)
      if (const auto* t = std::get_if<platform::PrintedText>(&s))
        label |= t->text.rfind("M=Shirt", 0) == 0;
    EXPECT_TRUE(label) << c.mode;
    if (havePdftoppm) {
      const std::filesystem::path pdf = queue->Jobs.back().file;
      const std::string cmd = "pdftoppm -r 72 -png '" + pdf.string() + "' '" + (dir / "page").string() + "' 2>/dev/null";
      ASSERT_EQ(std::system(cmd.c_str()), 0);
      platform::RasterImage png;
      std::string error;
      ASSERT_TRUE(platform::LoadPng(dir / "page-1.png", &png, &error)) << error;
      const double scale = 72.0 / 1440;
      EXPECT_NEAR(png.width, page.paperWidth * scale, 1);
      // The piece's right edge is dark on the picture within a pixel.
      const int32_t px = static_cast<int32_t>(std::lround((page.marginLeft + length.at[0] + 300 * sx) * scale));
      const int32_t py = static_cast<int32_t>(std::lround((page.marginTop + width.at.back() - 300 * sy) * scale));
      bool dark = false;
      for (int32_t dx = -1; dx <= 1; ++dx)
        for (int32_t dy = -1; dy <= 1; ++dy) {
          const int32_t x = px + dx, y = py + dy;
          if (x < 0 || y < 0 || x >= png.width || y >= png.height) continue;
          const uint32_t v = png.pixels[static_cast<size_t>(y) * static_cast<size_t>(png.width) + static_cast<size_t>(x)];
          dark |= ((v & 0xFF) + ((v >> 8) & 0xFF) + ((v >> 16) & 0xFF)) < 3 * 128;
        }
      EXPECT_TRUE(dark) << c.mode;
      std::filesystem::remove(dir / "page-1.png");
    }
  }
  std::filesystem::remove_all(dir);
  // A marker longer than the page's shape holds is printed whole: the
  // length ruler runs to its end (its last fine mark one step before).
  Marker(800, 100, 100, 5000, 500);
  p.shell.settings.MkPrintMode = 0;
  Press("PrintAct");
  const Ruler along = LengthRuler(LastPages()[0]);
  ASSERT_GE(along.at.size(), 2u);
  EXPECT_GE((along.at.back() - along.at.front()) / along.Step() * 10, 5000 - 30);
  EXPECT_TRUE(answers.shown.empty());
}

// Each box and size option sets what the next print follows, and the window
// shows them again as it opens; "Print Path" puts the marker's folders in
// the label printed next.
TEST_F(PrintFormTest, TheBoxesSetWhatTheNextPrintFollows) {
  p.steps.PanelPinned = 1;
  Marker(100, 10, 10, 30, 20);
  Open();
  const struct {
    const char* box;
    int16_t* option;
  } kBoxes[] = {{"ColorPrintChk", &p.shell.settings.MkColorPrintFlag},
                {"InclInfoChk", &p.shell.outputWindows.IncludeInfoFlag},
                {"PathPrintChk", &p.output.PrintPathOption},
                {"NetWidPrintChk", &p.output.NetWidthOption}};
  for (const auto& b : kBoxes) {
    Press(b.box);
    EXPECT_EQ(*b.option, 1) << b.box;
    Press(b.box);
    EXPECT_EQ(*b.option, 0) << b.box;
  }
  for (const auto& [option, mode] : {std::pair{"PaperSizOpt", 1}, {"FullPaperHOpt", 3}, {"FormSizOpt", 0}}) {
    Press(option);
    EXPECT_EQ(p.shell.settings.MkPrintMode, mode) << option;
  }
  for (const auto& b : kBoxes) *b.option = 1;
  p.shell.settings.MkPrintMode = 1;
  int16_t none = 0;
  ShowSidePanel(p, none);
  ui::Form& f = Open();
  for (const auto& b : kBoxes) EXPECT_EQ(f.Get(b.box).value, 1) << b.box;
  EXPECT_EQ(f.Get("PaperSizOpt").value, 1);
  EXPECT_EQ(f.Get("FormSizOpt").value, 0);
  for (const auto& b : kBoxes) Press(b.box);
  Press("FormSizOpt");
  const auto label = [this] {
    for (const auto& s : LastPages()[0].shapes)
      if (const auto* t = std::get_if<platform::PrintedText>(&s); t && t->text.rfind("M=", 0) == 0) return t->text;
    return std::string();
  };
  Press("PrintAct");
  EXPECT_EQ(label().rfind("M=Shirt.Mak", 0), 0u) << label();
  Press("PathPrintChk");
  Press("PrintAct");
  EXPECT_EQ(label().rfind("M=C:\\Marks\\Shirt.Mak", 0), 0u) << label();
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(PrintFormTest, FullPaperPrintsAPageForEachPageLengthAndIncludeInfoPrintsTheReport) {
  p.steps.PanelPinned = 1;
  p.shell.settings.MkPrintMode = 3;
  Marker(100, 10, 10, 30, 20);
  Open();
  size_t before = Jobs();
  Press("PrintAct");
  EXPECT_EQ(Jobs(), before + 1);  // shorter than a page
  // Each further page starts one page length after the one before, all in
  // one document (printed into a PDF file, one file).
  Marker(100, 10, 10, 2000, 20);
  before = Jobs();
  Press("PrintAct");
  EXPECT_EQ(Jobs(), before + 1);
  EXPECT_GT(printer->LastSentDocument().size(), 2u);
  // "Include Info." puts the report of a freshly filled information window
  // (not open) at the top of the same page.
  p.shell.settings.MkPrintMode = 0;
  Marker(100, 10, 10, 30, 20);
  Press("InclInfoChk");
  before = Jobs();
  Press("PrintAct");
  EXPECT_EQ(Jobs(), before + 1);
  EXPECT_GT(LastPages()[0].paperWidth, LastPages()[0].paperHeight);  // Form Size with the report: landscape
  EXPECT_TRUE(answers.shown.empty());
  auto printed = [this](const std::string& text) {
    for (const auto& s : LastPages()[0].shapes)
      if (const auto* t = std::get_if<platform::PrintedText>(&s); t && t->text == text) return true;
    return false;
  };
  EXPECT_TRUE(printed("Marker Information"));
  EXPECT_TRUE(printed("Total Pcs :"));
  ASSERT_NE(ui::FindForm(t.ui, "InfoFrm"), nullptr);
  EXPECT_FALSE(ui::FindForm(t.ui, "InfoFrm")->visible);
  // "Full Paper(H)" leaves the report out.
  p.shell.settings.MkPrintMode = 3;
  Press("PrintAct");
  EXPECT_FALSE(printed("Marker Information"));
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(PrintFormTest, APieceOverTheFabricEdgeWidensThePrintedViewAndTheRulerGoesBelowIt) {
  p.steps.PanelPinned = 1;
  Marker(100, 10, -20, 40, 30);
  Open();
  Press("PrintAct");
  ASSERT_EQ(LastPages().size(), 1u);
  const platform::PrintedPage& page = LastPages()[0];
  const Ruler length = LengthRuler(page), width = WidthRuler(page);
  ASSERT_GE(length.at.size(), 3u);
  const double sy = width.Step() / 10;
  // The piece's bottom edge (y -20) lies above the length ruler, which
  // hangs from the view's lower edge.
  double rulerTop = 1e30, pieceBottom = -1e30;
  for (const auto& s : page.shapes)
    if (const auto* l = std::get_if<platform::PrintedLine>(&s)) {
      if (std::fabs(l->x1 - l->x2) < 0.01 && std::fabs(l->x1 - length.at[2]) < 0.01)
        rulerTop = std::min(rulerTop, std::min(l->y1, l->y2));
      if (std::fabs(l->y1 - l->y2) < 0.01 && std::fabs(l->y1 - (width.at.back() + 20 * sy)) < 1440.0 / 600)
        pieceBottom = std::max(pieceBottom, l->y1);
    }
  ASSERT_GT(pieceBottom, -1e30);
  EXPECT_GT(rulerTop, pieceBottom);
}

TEST_F(PrintFormTest, PrintPracticCutsTheMarkerIntoPagesInEveryUnit) {
  // A page of 277 x 190 mm in landscape.
  platform::PrinterInfo small{"Small", 190 * kTwipsPerMm, 277 * kTwipsPerMm, 0, 0, 190 * kTwipsPerMm,
                              277 * kTwipsPerMm, 600};
  queue = std::make_unique<platform::FolderQueue>(tempDrive.Host("small"), std::vector<platform::PrinterInfo>{small});
  printer = std::make_unique<platform::Printer>(*queue);
  os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, fabric, *printer, *spooler});
  p.os = os.get();
  const struct {
    float unit;
    const char* label;
  } kUnits[] = {{1, "mm"}, {10, "cm"}, {25.4f, "in"}, {1000, " m"}, {304.8f, "ft"}};
  for (const auto& u : kUnits) {
    p.shell.settings.MarkerUnitFactor = u.unit;
    p.shell.settings.MarkerUnitLabel = u.label;
    // 1000 mm long and 1500 mm wide, with lattice lines on every page.
    Marker(1500 / u.unit, 0, 0, 1000 / u.unit, 1500 / u.unit);
    p.shell.settings.LatticeOptions[1] = 1;
    p.lattice.XPitch = p.lattice.YPitch = 50 / u.unit;
    ui::Form& f = Open();
    EXPECT_NE(f.Get("PrintLWLab").caption, "") << u.label;
    const size_t before = Jobs();
    Press("PracPrint");
    EXPECT_EQ(Panel(), nullptr) << u.label;  // closed before it prints
    EXPECT_EQ(Jobs(), before + 1) << u.label;  // one document
    EXPECT_EQ(printer->LastSentDocument().size(), 32u) << u.label;  // 4 pages a row, 8 rows
    for (size_t k = before; k < Jobs(); ++k) EXPECT_EQ(queue->Jobs[k].printer, "Small");
    EXPECT_EQ(printer->ScaleMode(), platform::kScaleTwips);
  }
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(PrintFormTest, PaperFramePrintsOnePageAtThePickAndAFailedPrintIsTold) {
  Marker(100, 10, 10, 60, 50);
  p.shell.settings.LatticeOptions[1] = 1;
  p.lattice.XPitch = p.lattice.YPitch = 5;
  Open();
  Press("PaperFrame");
  const command::MarkerStepTable& s = p.steps;
  EXPECT_EQ(s.MarkerCommandKeyword, "PracPaperPrint");
  EXPECT_EQ(s.StepCount, 1);
  EXPECT_EQ(s.Kind[1], command::kStepPoint);
  EXPECT_EQ(s.Code[1], 76);
  EXPECT_EQ(s.PanelActionFlag, 1);
  EXPECT_EQ(s.FeedbackColour, 0xFF40FF);
  std::vector<uint32_t> shown(fabric.Pixels(), fabric.Pixels() + fabric.Width() * fabric.Height());
  run->Move(30, 30);  // the page follows the cursor
  EXPECT_NE(std::vector<uint32_t>(fabric.Pixels(), fabric.Pixels() + fabric.Width() * fabric.Height()), shown);
  const size_t before = Jobs();
  run->Click(30, 30);
  EXPECT_EQ(Jobs(), before + 1);
  EXPECT_EQ(Panel(), nullptr);
  EXPECT_TRUE(answers.shown.empty());
  // A pick nearer an edge than half the page prints the page that ends at
  // that edge: the same page as a pick half a page inside it.
  p.steps.PanelPinned = 1;
  p.shell.settings.LatticeOptions[1] = 0;  // picks where clicked
  Marker(40, 10, 10, 60, 35);
  Open();
  const auto lines = [this](double x, double y) {
    Press("PaperFrame");
    const size_t jobs = Jobs();
    run->Click(static_cast<float>(x), static_cast<float>(y));
    EXPECT_EQ(Jobs(), jobs + 1) << x << "," << y;
    std::vector<std::array<long, 4>> out;
    for (const auto& sh : LastPages()[0].shapes)
      if (const auto* l = std::get_if<platform::PrintedLine>(&sh))
        out.push_back({std::lround(l->x1), std::lround(l->y1), std::lround(l->x2), std::lround(l->y2)});
    return out;
  };
  Press("PaperFrame");
  const double w = std::fabs(printer->ScaleWidth), h = std::fabs(printer->ScaleHeight);
  command::EndMarkerCommand(p);
  ASSERT_LT(h, 40);
  const struct {
    double x, y, sameX, sameY;
    const char* edge;
  } kEdges[] = {{1, 40, w / 2, 40, "start"}, {40, 1, 40, h / 2, "lower edge"}, {40, 39, 40, 40 - h / 2, "upper edge"}};
  for (const auto& e : kEdges) {
    const auto near = lines(e.x, e.y);
    EXPECT_FALSE(near.empty()) << e.edge;
    EXPECT_EQ(near, lines(e.sameX, e.sameY)) << e.edge;
  }
  // The page at the start edge begins at the marker's start, not a little
  // inside it: the piece's first side, 10 from the start, stands at
  // (w - 10) / w of the page from its left (the page runs along the marker
  // from right to left).
  const long side = std::lround((w - 10) / w * printer->PrintableWidth());
  bool found = false;
  for (const auto& l : lines(1, 40)) found = found || (std::abs(l[0] - side) <= 1 && std::abs(l[2] - side) <= 1);
  EXPECT_TRUE(found) << "no side at " << side;
  EXPECT_TRUE(answers.shown.empty());
  // A printer that cannot take the job: message 113 with the reason.
  std::filesystem::path blocked = tempDrive.Host("blocked");
  std::ofstream(blocked) << "a file, not a folder";
  queue = std::make_unique<platform::FolderQueue>(blocked);
  printer = std::make_unique<platform::Printer>(*queue);
  os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, fabric, *printer, *spooler});
  p.os = os.get();
  p.steps.PanelPinned = 1;
  Open();
  Press("PracPrint");
  ASSERT_FALSE(answers.shown.empty());
  EXPECT_EQ(answers.shown[0].first, marker::words::kMkMsgPrintFailed);
  EXPECT_EQ(printer->ScaleMode(), platform::kScaleTwips);
}

// A computer with no printer set up: the full-scale prints and the mini
// marker say so instead of doing nothing.
TEST_F(PrintFormTest, WithNoPrinterEveryPrintButtonSaysSo) {
  struct NoPrinters final : platform::PrintQueue {
    std::vector<platform::PrinterInfo> Printers() override { return {}; }
    std::string DefaultPrinter() override { return ""; }
    bool Submit(std::string_view, std::string_view, platform::JobFormat, std::string_view, std::string* error) override {
      *error = "no printer";
      return false;
    }
  } none;
  Marker(60, 10, 10, 50, 30);
  printer = std::make_unique<platform::Printer>(none);
  os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, fabric, *printer, *spooler});
  p.os = os.get();
  p.steps.PanelPinned = 1;
  Open();
  EXPECT_EQ(p.shell.outputWindows.PrinterFound, 0);
  for (const char* button : {"PracPrint", "PrintAct", "PaperFrame"}) {
    answers.shown.clear();
    Press(button);
    ASSERT_EQ(answers.shown.size(), 1u) << button;
    EXPECT_EQ(answers.shown[0].first, marker::words::kMkMsgNoPrinter) << button;
  }
  EXPECT_EQ(Jobs(), 0u);
}

TEST_F(PrintFormTest, ThePictureIsSavedAtItsTypedSize) {
  Marker(60, 10, 10, 50, 30);
  p.shell.settings.MkPrintPictureFile = "C:\\ProTamsu\\Temp\\Kept.bmp";
  ui::Form& f = Open();
  // A cancelled dialog keeps the file.
  t.windows.ExpectFileCancel();
  Press("PictFiNa");
  EXPECT_EQ(p.shell.settings.MkPrintPictureFile, "C:\\ProTamsu\\Temp\\Kept.bmp");
  EXPECT_EQ(t.windows.log.back().file.fileName, "Kept.bmp");
  EXPECT_EQ(t.windows.log.back().file.filter, "Print File|*.bmp|All File|*.*|");
  // An empty label asks for the file first.
  f.Get("PictFileLab").caption.clear();
  Press("SavePict");
  ASSERT_EQ(answers.Numbers(), std::vector<int16_t>{1000});
  EXPECT_EQ(p.words.messages.MarkerMessageText, "Please Input Picture File Name");
  answers.shown.clear();
  // A picture file that exists is taken only on a Yes to replacing it.
  Put("Temp/Other.bmp", "the user's own picture");
  for (const int16_t answer : {ui::kAnswerNo, ui::kAnswerYes}) {
    answers.replace = answer;
    t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Other.bmp");
    Press("PictFiNa");
    ASSERT_EQ(answers.Numbers(), std::vector<int16_t>{marker::words::kMkMsgReplaceFile}) << answer;
    EXPECT_EQ(answers.shown[0].second, "C:\\ProTamsu\\Temp\\Other.bmp");
    answers.shown.clear();
    EXPECT_EQ(p.shell.settings.MkPrintPictureFile,
              answer == ui::kAnswerYes ? "C:\\ProTamsu\\Temp\\Other.bmp" : "C:\\ProTamsu\\Temp\\Kept.bmp");
    EXPECT_EQ(f.Get("PictFileLab").caption, answer == ui::kAnswerYes ? "Other.bmp" : "Kept.bmp");
    EXPECT_EQ(Get("Temp/Other.bmp"), "the user's own picture");
  }
  t.windows.ExpectFile("C:\\ProTamsu\\Temp\\Pict.bmp");
  Press("PictFiNa");
  EXPECT_EQ(f.Get("PictFileLab").caption, "Pict.bmp");
  // The typed size, in pixels of the screen view.
  Press("InputPictLw");
  EXPECT_EQ(p.steps.MarkerCommandKeyword, "InputPictLw");
  EXPECT_EQ(p.steps.Check[1], "> 0");
  EXPECT_EQ(p.steps.Prompt[1], "Type the picture width.");
  EXPECT_EQ(p.steps.Prompt[2], "Type the picture length.");
  const float upp = p.view.MarkerUnitsPerPixel;
  ASSERT_GT(upp, 0);
  run->Type("20");
  run->Type("30");
  const int32_t wantW = static_cast<int32_t>(30 / upp + 3), wantH = static_cast<int32_t>(20 / upp + 2);
  EXPECT_EQ(p.shell.outputWindows.PicturePixelWidth, wantW);
  EXPECT_EQ(p.shell.outputWindows.PicturePixelHeight, wantH);
  Press("SavePict");
  EXPECT_EQ(answers.Numbers(), std::vector<int16_t>{70});
  const std::string bmp = Get("Temp/Pict.bmp");
  ASSERT_GE(bmp.size(), 26u);
  auto le32 = [&bmp](size_t at) {
    return static_cast<int32_t>(static_cast<uint8_t>(bmp[at]) | static_cast<uint8_t>(bmp[at + 1]) << 8 |
                                static_cast<uint8_t>(bmp[at + 2]) << 16 | static_cast<uint8_t>(bmp[at + 3]) << 24);
  };
  EXPECT_EQ(le32(18), std::min(wantW, fabric.Width()));
  EXPECT_EQ(std::abs(le32(22)), std::min(wantH, fabric.Height()));
  // No to message 70 writes nothing; a picture that cannot be written is named.
  answers.shown.clear();
  answers.yes = ui::kAnswerNo;
  std::filesystem::remove(Host("Temp/Pict.bmp"));
  Press("SavePict");
  EXPECT_FALSE(std::filesystem::exists(Host("Temp/Pict.bmp")));
  answers.yes = ui::kAnswerYes;
  answers.shown.clear();
  p.shell.settings.MkPrintPictureFile = "C:\\ProTamsu\\NoSuchFolder\\Pict.bmp";
  Press("SavePict");
  EXPECT_EQ(answers.Numbers(), (std::vector<int16_t>{70, 1000}));
  EXPECT_NE(p.words.messages.MarkerMessageText.find("C:\\ProTamsu\\NoSuchFolder\\Pict.bmp"), std::string::npos);
}

}  // namespace
