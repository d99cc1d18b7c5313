// The information window: parameter toolbar button 22 opens it filled with
// the marker's summary and remainder table, its buttons show the rotation,
// mirror and overlap tables, the net length turns through its yard forms,
// and "Printer" prints the ruled report page (pdftotext reads the PDF).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "marker/output/output_commands.h"
#include "marker/output/tests/plot_run_fixture.h"
#include "marker/shell/info_window.h"
#include "marker/shell/output_windows.h"
#include "marker/shell/stock_panel.h"
#include "marker/shell/toolbars.h"
#include "marker/view/marker_info.h"
#include "marker/view/marker_report.h"
#include "platform/printer.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_command_driver.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;
using plotrun::Pt;

struct InfoWindowTest : plotrun::PlotRunFixture {
  std::unique_ptr<protamsu::testing::MarkerCommandDriver> run;
  void SetUp() override {
    PlotRunFixture::SetUp();
    run = std::make_unique<protamsu::testing::MarkerCommandDriver>(p);
    marker::output::RegisterMarkerOutput(p);
    RegisterInfoWindow(p);
    RegisterPrintWindow(p);
    p.shell.settings.DimensionDecimals = 2;
    p.pieces.MarkerFileName = "C:\\Marks\\Shirt.Mak";
    InstallWords('e');
  }
  ui::Control& Para() {
    ui::Control& bar = run->Window().Get("ParaToolbar");
    if (bar.buttons.size() < 48) bar.buttons.resize(48);
    bar.Button(22).style = ui::ToolButton::Check;
    return bar;
  }
  ui::Form* Info() {
    ui::Form* f = ui::FindForm(t.ui, "InfoFrm");
    return f && f->visible ? f : nullptr;
  }
  ui::Form& Open() {
    ui::test::ClickButton(t.ui, Para(), 22);
    EXPECT_NE(Info(), nullptr);
    return *Info();
  }
  std::string Shows(const char* name) {
    ui::Control& c = Info()->Get(name);
    return c.kind == ui::Kind::TextBox ? c.text : c.caption;
  }
  const ui::Grid& Grid() { return Info()->Get("Grid1").grid; }
  std::vector<std::string> Row(int32_t r) {
    std::vector<std::string> out;
    for (int32_t c = 0; c < Grid().cols; ++c) out.push_back(Grid().TextMatrix(r, c));
    return out;
  }
  // Codes S, M and L with 2, 3 and 1 garments: lines S and M of garment
  // file A (two slots), L of file B (three slots); the pieces line by line.
  void Assortment() {
    auto& m = p.pieces;
    const struct {
      const char* code;
      const char* base;
      const char* style;
      int16_t garments, slots;
    } kLines[] = {{"S", "A", "Shirt", 2, 2}, {"M", "A", "Shirt", 3, 2}, {"L", "B", "Coat", 1, 3}};
    m.GarmentCodeCount = m.AssortLineCount = 3;
    int16_t piece = 0;
    for (int16_t c = 1; c <= 3; ++c) {
      const auto& l = kLines[c - 1];
      m.MarkerCodeTable[c].CodeName = l.code;
      m.MarkerCodeTable[c].CodeLaidGarments = l.garments;
      auto& line = m.AssortLines[c];
      line.LineCodeName = l.code;
      line.LineGarmentBase = l.base;
      line.LineStyleName = l.style;
      line.LineGarmentCount = l.garments;
      line.LinePieceCount = l.slots;
      for (int16_t n = 1; n <= l.slots; ++n) {
        m.StockSlotOrder(n, c) = static_cast<int16_t>(l.slots + 1 - n);  // the stock panel shows them reversed
        m.SlotStock(n, c) = static_cast<int16_t>(10 * c + n);
      }
      for (int16_t g = 0; g < l.garments; ++g)
        for (int16_t n = 1; n <= l.slots; ++n) {
          auto& mp = m.Piece(++piece);
          mp.PieceAngle = static_cast<float>(piece) * 1.5f;
          mp.MirrorFlags = static_cast<int16_t>(piece % 3);
        }
    }
    m.MarkerPieceCount = m.GarmentPieceCount = piece;
  }
};

TEST_F(InfoWindowTest, ButtonTwentyTwoOpensItFilledAndReleasedClosesIt) {
  ui::Form& f = Open();
  EXPECT_EQ(f.caption, "Information");
  EXPECT_EQ(f.Get("Label1").caption, "Pat file: ");
  EXPECT_EQ(f.Get("DispRotation").caption, "Rotation");
  EXPECT_TRUE(f.topmost);
  EXPECT_EQ(f.width, 12000);
  EXPECT_EQ(f.height, p.shell.WindowFrameHeight * ui::kTwipsPerPixel + 5115);
  // No garment: the grid is its header cell, the counts 0.
  EXPECT_EQ(Grid().rows, 1);
  EXPECT_EQ(Grid().cols, 1);
  EXPECT_EQ(Grid().TextMatrix(0, 0), "Remainder");
  EXPECT_EQ(Shows("iPatFile"), ".Gar");
  EXPECT_EQ(Shows("iSelCode"), ":0");
  for (const char* n : {"iAssort", "iTotalPcs", "iPlacements", "iRemainder"}) EXPECT_EQ(Shows(n), "0") << n;
  EXPECT_EQ(Shows("iMarkFile"), "C:\\Marks\\Shirt.Mak");
  EXPECT_EQ(Shows("iAverage"), " ");  // no garment: no average
  EXPECT_EQ(p.words.forms.Count, 1);
  ui::test::ClickButton(t.ui, Para(), 22);
  EXPECT_EQ(ui::FindForm(t.ui, "InfoFrm"), nullptr);
  EXPECT_EQ(p.words.forms.Count, 0);
  // Closing the window raises the button.
  Open();
  EXPECT_EQ(Para().Button(22).value, 1);
  ui::UserClose(t.ui, *Info());
  EXPECT_EQ(Para().Button(22).value, 0);
  // In Traditional Chinese the window takes its words from the Chinese file.
  p.shell.settings.MarkerEnglishFlag = 0;
  InstallWords('c');
  Open();
  EXPECT_NE(Info()->caption, "Information");
  EXPECT_FALSE(Info()->caption.empty());
  EXPECT_EQ(Info()->Get("Grid1").fontSize, 12);
}

TEST_F(InfoWindowTest, TheSummaryAndTheFourTables) {
  Assortment();
  p.pieces.MarkerLabel = "Spring";
  p.pieces.Piece(1).LaidFlag = 1;
  p.pieces.Piece(5).LaidFlag = 1;
  p.fabric.UsedLength = 150;
  p.fabric.PatternArea = 1234.5678f;
  p.fabric.Efficiency = 82.345f;
  p.fabric.ShrinkFactorX = p.fabric.ShrinkFactorY = 0;
  p.lattice.YPitch = 2.5f;
  p.shell.settings.MarkerEnglishFlag = 1;
  Open();
  const std::map<std::string, std::string> kShown = {
      {"iPatFile", "A.Gar or B.Gar"}, {"iStyle", "Shirt or Coat"}, {"iGarPcs", "2 or 3"},
      {"iLabel", "Spring"},           {"iAssort", "6"},            {"iTotalPcs", "13"},
      {"iPlacements", "2"},           {"iRemainder", "11"},        {"iSelCode", "S:2, M:3, L:1"},
      {"iShrinkLength", "1"},         {"iShrinkWidth", "1"},       {"iNetLeng", "150cm"},
      {"iAverage", "25"},             {"iPatArea", "1234.57"},     {"iEfficiency", "82.35"},
      {"iFabricArea", "9000"},        {"iWidth", "60"},            {"iMatchV", "2.5"},
      {"iMatchH", "0"},
  };
  for (const auto& [name, text] : kShown) EXPECT_EQ(Shows(name.c_str()), text) << name;
  EXPECT_EQ(p.fabric.ShrinkFactorX, 1);  // a shrink of 0 stays 1
  EXPECT_EQ(p.fabric.ShrinkFactorY, 1);
  EXPECT_EQ(Info()->Get("Grid1").fontSize, 10);
  // The remainder table in the stock panel's order, one row a line.
  ASSERT_EQ(Grid().rows, 4);
  ASSERT_EQ(Grid().cols, 4);
  EXPECT_EQ(Row(0), (std::vector<std::string>{"Remainder", "1", "2", "3"}));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"S", "12", "11", ""}));
  EXPECT_EQ(Row(3), (std::vector<std::string>{"L", "33", "32", "31"}));
  EXPECT_EQ(Info()->Get("Grid1").width, (24 * 3 + 69) * ui::kTwipsPerPixel);
  EXPECT_EQ(Info()->Get("Grid1").height, (4 * 19 + 23) * ui::kTwipsPerPixel);
  // The rotation table: a row a garment, every piece built from the garments.
  ui::test::Click(t.ui, Info()->Get("DispRotation"));
  EXPECT_EQ(p.view.MarkerInfoMode, 1);
  ASSERT_EQ(Grid().rows, 7);
  EXPECT_EQ(Row(0)[0], "Code");
  EXPECT_EQ(Row(1), (std::vector<std::string>{"S-1", "1.5", "3", ""}));  // emptied before the fill
  EXPECT_EQ(Row(5), (std::vector<std::string>{"M-3", "13.5", "15", ""}));
  EXPECT_EQ(Row(6), (std::vector<std::string>{"L-1", "16.5", "18", "19.5"}));
  EXPECT_EQ(Grid().colWidth[1], 450);
  EXPECT_EQ(Info()->Get("Grid1").width, (30 * 3 + 69) * ui::kTwipsPerPixel);
  // A cell no longer written is emptied, not left from the fill before.
  p.pieces.AssortLines[2].LinePieceCount = 1;
  ui::test::Click(t.ui, Info()->Get("DispRotation"));
  EXPECT_EQ(Row(3), (std::vector<std::string>{"M-1", "7.5", "", ""}));
  p.pieces.AssortLines[2].LinePieceCount = 2;
  ui::test::Click(t.ui, Info()->Get("DispMirror"));
  EXPECT_EQ(Row(1), (std::vector<std::string>{"S-1", "\xEF\xBC\x8D", "\xEF\xBD\x9C", ""}));
  EXPECT_EQ(Row(2)[1], "");
  EXPECT_EQ(Shows("iPlacements"), "2");  // the summary stays
  ui::test::Click(t.ui, Info()->Get("DispRemainder"));
  EXPECT_EQ(p.view.MarkerInfoMode, 0);
  EXPECT_EQ(Grid().rows, 4);
  // A piece laid from the stock: the stock counts' refresh refills the window.
  p.pieces.Piece(2).LaidFlag = 1;
  UpdateStockCountLabels(p);
  EXPECT_EQ(Shows("iPlacements"), "3");
  // The files, styles and piece counts start from the first line's.
  p.pieces.AssortLines[1].LineGarmentBase = "C";
  p.pieces.AssortLines[1].LineStyleName = "Skirt";
  p.pieces.AssortLines[1].LinePieceCount = 4;
  UpdateStockCountLabels(p);
  EXPECT_EQ(Shows("iPatFile"), "C.Gar or A.Gar or B.Gar");
  EXPECT_EQ(Shows("iStyle"), "Skirt or Shirt or Coat");
  EXPECT_EQ(Shows("iGarPcs"), "4 or 2 or 3");
}

TEST_F(InfoWindowTest, NetLengthYardFormsByUnit) {
  p.fabric.UsedLength = 150;
  const struct {
    float factor;
    const char* label;
    const char* forms[3];
  } kUnits[] = {{10, "cm", {"150cm", "150cm = 1.64ya", "150cm = 1ya23.06in"}},
                {25.4f, "in", {"150in", "150in = 4.17ya", "150in = 4ya6in"}},
                {1, "mm", {"150mm", "150mm", "150mm"}},
                {304.801f, "ft", {"150ft", "150ft", "150ft"}}};
  for (const auto& u : kUnits) {
    p.shell.settings.MarkerUnitFactor = u.factor;
    p.shell.settings.MarkerUnitLabel = u.label;
    p.shell.LengthDisplayMode = 0;
    if (Info()) ui::test::ClickButton(t.ui, Para(), 22);
    Open();
    EXPECT_EQ(Shows("iNetLeng"), u.forms[0]) << u.label;
    for (int k = 1; k <= 3; ++k) {
      ui::test::Click(t.ui, Info()->Get("iNetLeng"));
      EXPECT_EQ(Shows("iNetLeng"), u.forms[k % 3]) << u.label << k;
      EXPECT_EQ(p.shell.LengthDisplayMode, k % 3);
    }
  }
  // The status bar's length follows the same mode.
  p.shell.settings.MarkerUnitFactor = 25.4f;
  p.shell.settings.MarkerUnitLabel = "in";
  ui::test::Click(t.ui, Info()->Get("iNetLeng"));
  EXPECT_EQ(run->Window().Get("UseMess").Panel(1).text, LengthStatusText(p));
}

TEST_F(InfoWindowTest, NetWidthAndOverhangsCountLaidCopies) {
  p.view.MarkerFrameRect.YMax = 60;
  Piece(1, {{0, 10, 0}, {10, 10, 1}, {10, 62.5f, 1}, {0, 62.5f, 1}}, {});
  Piece(2, {{20, -1.25f, 0}, {30, -1.25f, 1}, {30, 5, 1}}, {});
  p.pieces.GarmentPieceCount = 1;  // piece 2 is a copy: it still counts
  Open();
  EXPECT_EQ(Shows("iNetWid"), "63.75");
  EXPECT_EQ(Shows("iUpOver"), "2.5");
  EXPECT_EQ(Shows("iDownOver"), "1.25");
  EXPECT_EQ(Shows("iTotalPcs"), "1");
  // Inches in the eighths form: 2.5 shows 2.4; the pieces off the fabric
  // blank the figures they gave.
  p.shell.settings.MarkerUnitFactor = 25.4f;
  p.shell.settings.MkInchEighthsFlag = 1;
  ui::test::Click(t.ui, Info()->Get("DispRemainder"));
  EXPECT_EQ(Shows("iUpOver"), "2.4");
  p.shell.LengthDisplayMode = 1;  // the length in yards, shown in decimals
  ui::test::Click(t.ui, Info()->Get("DispRemainder"));
  EXPECT_EQ(Shows("iUpOver"), "2.4") << "the figures after it keep the eighths form";
  p.shell.LengthDisplayMode = 0;
  p.pieces.Piece(1).LaidFlag = 0;
  p.pieces.Piece(2).LaidFlag = 0;
  ui::test::Click(t.ui, Info()->Get("DispRemainder"));
  for (const char* n : {"iNetWid", "iUpOver", "iDownOver"}) EXPECT_EQ(Shows(n), " ") << n;
  // Pieces within the fabric, the lowest half a unit above its edge: no overhang.
  p.shell.settings.MkInchEighthsFlag = 0;
  Piece(3, {{0, 0.5f, 0}, {10, 0.5f, 1}, {10, 20, 1}}, {});
  ui::test::Click(t.ui, Info()->Get("DispRemainder"));
  EXPECT_EQ(Shows("iNetWid"), "19.5");
  EXPECT_EQ(Shows("iDownOver"), " ");
}

TEST_F(InfoWindowTest, TheOverlapTableShowsTheTwentyLargest) {
  // A strip under 23 squares of growing width: 23 overlaps, none between squares.
  Piece(1, {{0, 0, 0}, {600, 0, 1}, {600, 10, 1}, {0, 10, 1}, {0, 0, 1}}, {});
  for (int16_t k = 2; k <= 24; ++k) {
    const float x = 25.0f * (k - 2), w = 1 + 0.5f * (k - 2);
    Piece(k, {{x, 5, 0}, {x + w, 5, 1}, {x + w, 15, 1}, {x, 15, 1}, {x, 5, 1}}, {});
  }
  Open();
  const float gridHeight = Info()->Get("Grid1").height;
  ui::test::Click(t.ui, Info()->Get("DispOverArea"));
  EXPECT_EQ(p.overlaps.Count, 23);
  ASSERT_EQ(Grid().rows, 5);
  ASSERT_EQ(Grid().cols, 11);
  EXPECT_EQ(Row(0)[0], "Overlap");
  EXPECT_EQ(Row(0)[1], " Pieces");
  EXPECT_EQ(Row(0)[2], "Area");
  EXPECT_EQ(Row(0)[9], " Pieces");
  EXPECT_EQ(Row(0)[10], "Area") << "the last column's head";
  EXPECT_EQ(Row(1)[1], "1,24");  // the largest first
  EXPECT_EQ(Row(1)[2], "60");
  EXPECT_EQ(Row(4)[10], "12.5");  // the twentieth largest of 23
  EXPECT_EQ(Info()->Get("Grid1").width, 774 * ui::kTwipsPerPixel);
  EXPECT_NE(gridHeight, 103 * ui::kTwipsPerPixel);
  EXPECT_EQ(Info()->Get("Grid1").height, 103 * ui::kTwipsPerPixel);
  // The overlap table keeps its size when the window grows; a window made
  // too small snaps back.
  ui::UserMoved(t.ui, *Info(), Info()->left, Info()->top, 16000, 9000);
  EXPECT_EQ(Info()->Get("Grid1").width, 774 * ui::kTwipsPerPixel);
  ui::UserMoved(t.ui, *Info(), Info()->left, Info()->top, 9000, 9000);
  EXPECT_EQ(Info()->width, 12000);
  ui::UserMoved(t.ui, *Info(), Info()->left, Info()->top, 12000, 1000);
  EXPECT_EQ(Info()->height, p.shell.WindowFrameHeight * ui::kTwipsPerPixel + 5115);
  // Three overlaps fill rows 1 to 3 of the first pair and leave the rest empty.
  p.pieces.MarkerPieceCount = 4;
  ui::test::Click(t.ui, Info()->Get("DispOverArea"));
  EXPECT_EQ(Row(3)[1], "1,2");
  EXPECT_EQ(Row(4)[1], "");
  EXPECT_EQ(Row(1)[3], "");
}

const platform::PrintedText* TextAt(const platform::PrintedPage& page, const std::string& text) {
  for (const auto& s : page.shapes)
    if (const auto* t = std::get_if<platform::PrintedText>(&s); t && t->text == text) return t;
  return nullptr;
}

bool HasLine(const platform::PrintedPage& page, double x1, double y1, double x2, double y2) {
  for (const auto& s : page.shapes)
    if (const auto* l = std::get_if<platform::PrintedLine>(&s))
      if (std::abs(l->x1 - x1) < 0.5 && std::abs(l->y1 - y1) < 0.5 && std::abs(l->x2 - x2) < 0.5 &&
          std::abs(l->y2 - y2) < 0.5)
        return true;
  return false;
}

TEST_F(InfoWindowTest, PrinterPrintsTheRuledReportPage) {
  Assortment();
  p.fabric.UsedLength = 150;
  p.fabric.PatternPerimeter = 77.5f;
  Open();
  const size_t before = queue->Jobs.size();
  ui::test::Click(t.ui, Info()->Get("PrintAct"));
  ASSERT_EQ(queue->Jobs.size(), before + 1);
  const auto& doc = printer->LastSentDocument();
  ASSERT_EQ(doc.size(), 1u);
  const platform::PrintedPage& page = doc[0];
  EXPECT_GT(page.paperWidth, page.paperHeight);
  const double mx = page.marginLeft, my = page.marginTop;
  const struct {
    const char* text;
    double x, y;
  } kTexts[] = {{"Marker Information", 360, 135}, {"Pat file: ", 270, 450},   {"A.Gar or B.Gar", 1710, 450},
                {"Style:", 270, 1260},            {"Assortment:", 270, 1665}, {"6", 1710, 1665},
                {"Fabric Area", 3270, 1935},      {"Down Over:", 6270, 2745}, {"Shrink Width:", 9270, 2475},
                {"S:2, M:3, L:1", 1710, 3150},    {"Remainder", 270, 3420},   {"S", 270, 3690 + 285},
                {"31", 270 + 690 + 2 * 360, 3690 + 3 * 285}};
  for (const auto& k : kTexts) {
    const platform::PrintedText* t = TextAt(page, k.text);
    ASSERT_NE(t, nullptr) << k.text;
    EXPECT_NEAR(t->x - mx, k.x, 0.5) << k.text;
    EXPECT_NEAR(t->y - my, k.y, 0.5) << k.text;
  }
  // Every shown value is printed beside its caption, on the caption's line.
  const auto printedAt = [&](const std::string& text, double x, double y) {
    for (const auto& sh : page.shapes)
      if (const auto* t = std::get_if<platform::PrintedText>(&sh);
          t && t->text == text && std::abs(t->x - mx - x) < 0.5 && std::abs(t->y - my - y) < 0.5)
        return true;
    return false;
  };
  const auto shown = [&](const char* name) {
    const ui::Control& c = Info()->Get(name);
    return c.kind == ui::Kind::TextBox ? c.text : c.caption;
  };
  const struct {
    const char* value;
    double x, y;
  } kValues[] = {{"iStyle", 1710, 450 + 3 * 270}, {"iTotalPcs", 1710, 1665 + 2 * 270}, {"iNetLeng", 7710, 1665 + 270},
                 {"iShrinkWidth", 10710, 1665 + 3 * 270}};
  for (const auto& v : kValues) {
    ASSERT_FALSE(shown(v.value).empty()) << v.value;
    EXPECT_TRUE(printedAt(shown(v.value), v.x, v.y)) << v.value << " \"" << shown(v.value) << "\"";
  }
  EXPECT_TRUE(HasLine(page, mx + 240, my + 3645, mx + 240 + 690 + 3 * 360, my + 3645)) << "the grid's top rule";
  EXPECT_TRUE(HasLine(page, mx + 12240, my + 1620, mx + 12240, my + 2970)) << "the figures' right edge";
  EXPECT_TRUE(HasLine(page, mx + 240, my + 945, mx + 12240, my + 945)) << "the file block's third rule";
  for (const double y : {1890.0, 2970.0}) EXPECT_TRUE(HasLine(page, mx + 240, my + y, mx + 12240, my + y)) << "the figures' rule at " << y;
  EXPECT_EQ(TextAt(page, "Circumference:"), nullptr);
  EXPECT_EQ(TextAt(page, "77.5"), nullptr);
  EXPECT_TRUE(HasLine(page, mx + 240, my + 405, mx + 12240, my + 405));
  EXPECT_TRUE(HasLine(page, mx + 10680, my + 1620, mx + 10680, my + 2970));
  EXPECT_TRUE(HasLine(page, mx + 1680, my + 3105, mx + 1680, my + 3375));
  // The remainder grid of 4 rows and 4 columns: 690 + 3 x 360 twips wide.
  EXPECT_TRUE(HasLine(page, mx + 240, my + 3645 + 4 * 285, mx + 240 + 690 + 3 * 360, my + 3645 + 4 * 285));
  // The overlap table prints 11,490 twips wide.
  ui::test::Click(t.ui, Info()->Get("DispOverArea"));
  ui::test::Click(t.ui, Info()->Get("PrintAct"));
  EXPECT_TRUE(HasLine(printer->LastSentDocument()[0], mx + 11730, my + 3645, mx + 11730, my + 3645 + 5 * 285));
  if (std::system("command -v pdftotext >/dev/null 2>&1") == 0) {
    const std::filesystem::path pdf = queue->Jobs[before].file;
    const std::filesystem::path txt = pdf.string() + ".txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'").c_str()), 0);
    std::ifstream in(txt);
    std::stringstream s;
    s << in.rdbuf();
    for (const char* w : {"Marker Information", "A.Gar or B.Gar", "S:2, M:3, L:1", "Placements:"})
      EXPECT_NE(s.str().find(w), std::string::npos) << w;
  }
}

TEST_F(InfoWindowTest, APrinterFaultIsMessageOneThousandAndNothingIsSent) {
  Open();
  const std::filesystem::path folder = tempDrive.Host("printed");
  std::filesystem::remove_all(folder);
  std::ofstream(folder) << "not a folder";
  const size_t before = queue->Jobs.size();
  ui::test::Click(t.ui, Info()->Get("PrintAct"));
  EXPECT_EQ(queue->Jobs.size(), before);
  ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{1000});
  EXPECT_TRUE(printer->Pages().empty());  // the document is ended
  EXPECT_NE(Info(), nullptr);
}

// A report that cannot be made (its window fails to load) is message 1000
// with the reason, and whatever the document held is dropped, so the next
// print carries nothing of it.
TEST_F(InfoWindowTest, AReportThatCannotBeMadeIsMessageOneThousandAndDropsTheDocument) {
  printer->Line(0, 0, 1440, 1440);
  t.ui.designs["InfoFrm"] = [](ui::Form& f) { f.on.Load = [](ui::Form&) { vb::Raise(7, "Out of memory"); }; };
  const size_t before = queue->Jobs.size();
  EXPECT_FALSE(marker::view::PrintMarkerReport(p));
  ASSERT_EQ(messages.Numbers(), std::vector<int16_t>{1000});
  EXPECT_NE(messages.shown[0].second.find("Out of memory"), std::string::npos) << messages.shown[0].second;
  EXPECT_TRUE(printer->Pages().empty());
  EXPECT_EQ(queue->Jobs.size(), before);
}

}  // namespace
