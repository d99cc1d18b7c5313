// The stock panel: the order of the pictures, their scale, counts, name
// texts, empty pictures of laid kinds, and the one-row and wrapped layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "marker/files/files_state.h"
#include "marker/shell/main_window.h"
#include "marker/shell/panels.h"
#include "marker/shell/stock_panel.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;

struct StockTest : protamsu::testing::MarkerFixture {
  ui::Form* main = nullptr;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.fabric.FabricWidth = 100;
    for (size_t k = 0; k < p.shell.screen.PenColourTable.size(); ++k)
      p.shell.screen.PenColourTable[k] = static_cast<int32_t>(0x102030 * (k + 1));
    RegisterMarkerWindow(p);
    main = &MarkerWindow(p);
    ui::Show(t.ui, *main);
  }
  // A line of `sizes.size()` kinds (w x h rectangles about their centre)
  // and `copies` garments, the pieces after those of the lines before.
  void AddLine(const std::string& garment, const std::vector<std::pair<float, float>>& sizes, int16_t copies) {
    auto& m = p.pieces;
    const int16_t line = ++m.AssortLineCount;
    auto& l = m.Line(line);
    l.LineGarmentBase = garment;
    l.LineCodeName = "C" + std::to_string(line);
    l.LinePieceCount = static_cast<int16_t>(sizes.size());
    l.LineGarmentCount = copies;
    for (int16_t g = 1; g <= copies; ++g)
      for (int16_t k = 1; k <= l.LinePieceCount; ++k) {
        const int16_t n = ++m.MarkerPieceCount;
        m.GarmentPieceCount = m.MarkerPieceCount;
        auto& piece = m.Piece(n);
        const float w = sizes[size_t(k - 1)].first, h = sizes[size_t(k - 1)].second;
        piece.FirstPoint = marker::files::kFirstGarmentSlot + (n - 1) * 8;
        const float xs[] = {-w / 2, w / 2, w / 2, -w / 2, -w / 2}, ys[] = {-h / 2, -h / 2, h / 2, h / 2, -h / 2};
        for (int i = 0; i < 5; ++i) {
          const size_t at = marker::files::PointStore::At(piece.FirstPoint + i);
          m.MarkerPointStore.SourceX[at] = xs[i], m.MarkerPointStore.SourceY[at] = ys[i];
        }
        piece.OutlineCount = 5;
        piece.XMin = -w / 2, piece.XMax = w / 2, piece.YMin = -h / 2, piece.YMax = h / 2;
        piece.PieceArea = w * h;
      }
    for (int16_t k = 1; k <= l.LinePieceCount; ++k) m.SlotStock(k, line) = copies;
  }
  void Show(int16_t line) {
    p.pieces.CurrentStyleCode = line;
    RefreshStockPanel(p);
  }
  ui::Control& Picture(int16_t s) { return main->Get("ArrP", s); }
  // The picture's raster as rows of '.' (background) and '#'.
  std::string Raster(int16_t s) {
    const platform::Canvas& c = *p.canvases.Stock[size_t(s)];
    std::string out;
    for (int32_t y = 0; y < c.Height(); ++y) {
      for (int32_t x = 0; x < c.Width(); ++x) out += c.PixelColour(x, y) == p.shell.layout.BackgroundColour ? '.' : '#';
      out += '\n';
    }
    return out;
  }
  bool Blank(int16_t s) { return Raster(s).find('#') == std::string::npos; }
};

TEST_F(StockTest, ArrangePcsOrdersByAreaAndTheLinesOfAGarmentShareIt) {
  // Ticked on the fabric panel.
  RegisterFabricPanel(p);
  int16_t fabricPanel = 2000;
  ShowSidePanel(p, fabricPanel);
  ui::Control& arrange = ui::FindForm(t.ui, "FabricFrm")->Get("DspArrange");
  ui::test::Click(t.ui, arrange);
  // Areas 50, 30, 40, 10, 30: of the equal kinds 2 and 5 the higher comes first.
  const std::vector<std::pair<float, float>> kinds = {{10, 5}, {6, 5}, {8, 5}, {2, 5}, {5, 6}};
  AddLine("Shirt", kinds, 1);
  AddLine("Shirt", {{1, 1}, {1, 1}, {1, 1}, {1, 1}, {1, 1}}, 1);  // same garment: the first line's order
  AddLine("Pants", {{1, 2}, {3, 4}}, 1);
  Show(1);
  auto& m = p.pieces;
  const int16_t want[] = {1, 3, 5, 2, 4};
  for (int16_t s = 1; s <= 5; ++s) {
    EXPECT_EQ(m.StockSlotOrder(s, 1), want[s - 1]) << s;
    EXPECT_EQ(m.StockSlotOrder(s, 2), want[s - 1]) << s;
  }
  EXPECT_EQ(m.StockSlotOrder(1, 3), 2);
  EXPECT_EQ(m.StockSlotOrder(2, 3), 1);
  // Without it every kind shows in its own picture.
  ui::test::Click(t.ui, arrange);
  EXPECT_EQ(p.shell.DspArrange, 0);
  p.shell.stock.LaidOutCode = 0;
  Show(1);
  for (int16_t s = 1; s <= 5; ++s) EXPECT_EQ(m.StockSlotOrder(s, 1), s);
}

TEST_F(StockTest, CountsAndTheirLabelWidths) {
  AddLine("Shirt", {{10, 5}, {8, 5}, {6, 5}, {4, 5}}, 1);
  const struct {
    int16_t count;
    float width;
  } kCases[] = {{9, 7}, {10, 14}, {100, 21}, {0, 7}};  // a digit's width of the interface font each
  for (int16_t k = 1; k <= 4; ++k) p.pieces.SlotStock(k, 1) = kCases[k - 1].count;
  Show(1);
  for (int16_t s = 1; s <= 4; ++s) {
    const ui::Control& n = main->Get("N", s);
    EXPECT_EQ(n.caption, std::to_string(kCases[s - 1].count)) << s;
    EXPECT_FLOAT_EQ(n.width / ui::kTwipsPerPixel, kCases[s - 1].width) << s;
    // At the right edge of what the picture shows inside its border.
    int32_t w = 0, h = 0;
    ui::ClientPixels(Picture(s), w, h);
    EXPECT_FLOAT_EQ(n.left, static_cast<float>(w) * ui::kTwipsPerPixel - n.width) << s;
  }
  // A kind with none left: an empty picture that keeps its width and number.
  EXPECT_TRUE(Blank(4));
  EXPECT_FALSE(Blank(3));
  EXPECT_EQ(main->Get("L", 4).caption, "4");
  EXPECT_GE(Picture(4).width / ui::kTwipsPerPixel, 16);
}

TEST_F(StockTest, PicturesShowTheFirstCopyInStockAndTheMarksColourTheNumbers) {
  AddLine("Shirt", {{10, 5}, {8, 5}}, 2);
  auto& m = p.pieces;
  m.Piece(1).LaidFlag = 1;  // copy 1 of kind 1 laid: copy 2 is shown
  m.Piece(3).XMin = -2;     // ... and its stored extents tell it apart
  m.Piece(3).PosY = 0;
  m.SlotStockMark(1, 1) = 1;
  m.SlotStockMark(2, 1) = 2;
  Show(1);
  EXPECT_EQ(main->Get("L", 1).foreColor, 0x00FF00);
  EXPECT_EQ(main->Get("L", 2).foreColor, 0xFF0000);
  EXPECT_FALSE(Blank(1));
}

TEST_F(StockTest, NameTextsByStockLabelOption) {
  Put("DazEdev/Message/Alpha.wod", tempDrive.Get(PROTAMSU_ALPHA_WOD));  // the stroke font the build makes
  AddLine("Shirt", {{40, 30}, {40, 30}}, 1);
  auto& m = p.pieces;
  m.Piece(1).CategoryLabel.Text = "ABCD";
  m.SlotTextB(2, 1) = "XY";  // the garment's sub-name stands in; too short for position 3
  Show(1);
  const std::string plain1 = Raster(1), plain2 = Raster(2);
  p.shell.settings.StockLabelOption = 259;  // the sub-name's third character
  Show(1);
  EXPECT_NE(Raster(1), plain1);
  EXPECT_EQ(Raster(2), plain2);
  p.shell.settings.StockLabelOption = 256;  // the whole sub-name
  Show(1);
  EXPECT_NE(Raster(2), plain2);
  // The whole text stands centred on the picture's middle.
  const std::string whole = Raster(1);
  const size_t width = whole.find('\n');
  size_t left = width, right = 0;
  for (size_t i = 0; i < whole.size(); ++i)
    if (whole[i] == '#' && plain1[i] == '.') left = std::min(left, i % (width + 1)), right = std::max(right, i % (width + 1));
  ASSERT_LT(left, right);
  EXPECT_NEAR((left + right) / 2.0, (width - 1) / 2.0, 2.5) << left << " " << right << " of " << width;
  // 1 the whole name, 1 + n its n-th character: the third of "ABCD" draws
  // as the name "C".
  m.Piece(2).NameLabel.Text = "C";
  p.shell.settings.StockLabelOption = 1;
  Show(1);
  const std::string justC = Raster(2);
  m.Piece(1).NameLabel.Text = "ABCD";
  p.shell.settings.StockLabelOption = 4;
  Show(1);
  EXPECT_EQ(Raster(1), justC);
}

// A kind's picture shows its first copy still in stock, the last when all
// are laid: the copies' names tell which.
TEST_F(StockTest, APictureShowsTheFirstCopyInStockByItsName) {
  Put("DazEdev/Message/Alpha.wod", tempDrive.Get(PROTAMSU_ALPHA_WOD));
  AddLine("Shirt", {{40, 30}}, 3);
  auto& m = p.pieces;
  const char* names[] = {"A", "B", "C"};
  for (int16_t k = 1; k <= 3; ++k) m.Piece(k).NameLabel.Text = names[k - 1];
  p.shell.settings.StockLabelOption = 1;
  std::vector<std::string> shown;
  for (int16_t laid = 0; laid <= 2; ++laid) {
    for (int16_t k = 1; k <= 3; ++k) m.Piece(k).LaidFlag = k <= laid ? 1 : 0;
    Show(1);
    shown.push_back(Raster(1));
  }
  EXPECT_NE(shown[0], shown[1]);
  EXPECT_NE(shown[1], shown[2]);
  EXPECT_NE(shown[0], shown[2]);
}

TEST_F(StockTest, SameLevelGrowsWiderThanTheWindowAndOtherwisePicturesWrap) {
  std::vector<std::pair<float, float>> many(30, {40, 30});
  AddLine("Shirt", many, 1);
  p.shell.screen.StockSameLevelFlag = 1;
  Show(1);
  const float inner = ui::ClientWidth(t.ui, *main);
  EXPECT_EQ(p.shell.layout.StockStripWideFlag, 1);
  EXPECT_GT(main->Get("ArrPcs").width, inner);
  EXPECT_TRUE(main->Get("ArrScroll").visible);
  for (int16_t s = 2; s <= 30; ++s) {
    EXPECT_EQ(Picture(s).top, 0) << s;
    const ui::Control& a = Picture(static_cast<int16_t>(s - 1));
    EXPECT_FLOAT_EQ(Picture(s).left, a.left + a.width + ui::kTwipsPerPixel) << s;
  }
  EXPECT_FLOAT_EQ(main->Get("ArrPcs").width, Picture(30).left + Picture(30).width);  // as wide as its pictures
  // Each picture's number fits its digits.
  for (const int16_t s : {9, 10, 30})
    EXPECT_FLOAT_EQ(main->Get("L", s).width / ui::kTwipsPerPixel, s <= 9 ? 7 : 14) << s;
  // Wrapped: rows 58 pixels apart, the panel grown by a row each.
  p.shell.screen.StockSameLevelFlag = 0;
  p.shell.stock.LaidOutCode = 0;
  Show(1);
  EXPECT_EQ(p.shell.layout.StockStripWideFlag, 0);
  EXPECT_FALSE(main->Get("ArrScroll").visible);
  const float last = Picture(30).top / ui::kTwipsPerPixel;
  EXPECT_GT(last, 0);
  EXPECT_EQ(static_cast<int>(last) % 58, 0);
  EXPECT_FLOAT_EQ(main->Get("ArrPcs").height / ui::kTwipsPerPixel, 58 + last);
  for (int16_t s = 2; s <= 30; ++s) {
    const ui::Control& a = Picture(static_cast<int16_t>(s - 1));
    const ui::Control& b = Picture(s);
    if (b.top == a.top) EXPECT_FLOAT_EQ(b.left, a.left + a.width + ui::kTwipsPerPixel) << s;
    else EXPECT_EQ(b.left, 0) << s;
  }
}

TEST_F(StockTest, TheCodesOfAGarmentKeepTheirBoxUntilALargerPieceNeedsMore) {
  AddLine("Shirt", {{40, 30}, {20, 10}}, 1);
  AddLine("Shirt", {{38, 28}, {20, 10}}, 1);
  AddLine("Shirt", {{60, 45}, {20, 10}}, 1);
  Show(1);
  const float box = p.shell.stock.BoxWidth, width2 = Picture(2).width;
  ChooseStockCode(p, 2);  // smaller: the layout stays
  EXPECT_FLOAT_EQ(p.shell.stock.BoxWidth, box);
  EXPECT_FLOAT_EQ(Picture(2).width, width2);
  ChooseStockCode(p, 3);  // larger: all laid out again with the larger box
  EXPECT_GT(p.shell.stock.BoxWidth, box);
  EXPECT_LT(Picture(2).width, width2);
}

// Every picture shows its whole piece, scaled to its box: no ink on its
// edge, and the ink as wide against its height as the piece. A kind whose
// copies are all laid turned shows its outline unturned, whatever its laid
// extents; a piece far bigger than the others is shown whole too.
// Two garments of each line: the first garment's copy of kind 1 is laid
// turned where asked, the second stays in stock and is the one shown.
TEST_F(StockTest, EachPictureShowsItsWholePiece) {
  const struct {
    const char* what;
    std::vector<std::pair<float, float>> kinds;
    bool laidTurned;  // the first copy of kind 1 laid turned by 90 degrees
  } kCases[] = {
      {"laid turned", {{60, 20}, {10, 5}}, true},
      {"tall laid turned", {{15, 70}, {12, 8}}, true},
      {"one big piece", {{300, 120}, {10, 5}, {8, 6}}, false},
      {"one tall piece", {{20, 200}, {10, 5}}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.pieces = marker::files::MarkerPieceSet{};
    p.shell.stock.LaidOutCode = 0;
    AddLine("Shirt", c.kinds, 2);
    if (c.laidTurned) {
      auto& piece = p.pieces.Piece(1);
      std::swap(piece.XMin, piece.YMin), std::swap(piece.XMax, piece.YMax);  // its extents as laid
      piece.LaidFlag = 1, piece.PosX = 40, piece.PosY = 50, piece.PieceAngle = 90;
      p.pieces.SlotStock(1, 1) = 1;
    }
    Show(1);
    for (int16_t s = 1; s <= static_cast<int16_t>(c.kinds.size()); ++s) {
      SCOPED_TRACE(s);
      const int16_t kind = p.pieces.StockSlotOrder(s, 1);
      const platform::Canvas& canvas = *p.canvases.Stock[size_t(s)];
      int32_t x0 = canvas.Width(), x1 = -1, y0 = canvas.Height(), y1 = -1;
      for (int32_t y = 0; y < canvas.Height(); ++y)
        for (int32_t x = 0; x < canvas.Width(); ++x)
          if (canvas.PixelColour(x, y) != p.shell.layout.BackgroundColour)
            x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      ASSERT_GE(x1, 0) << "nothing drawn";
      EXPECT_GT(x0, 0) << "cut at the left";
      EXPECT_GT(y0, 0) << "cut at the top";
      EXPECT_LT(x1, canvas.Width() - 1) << "cut at the right";
      EXPECT_LT(y1, canvas.Height() - 1) << "cut at the bottom";
      const float w = c.kinds[size_t(kind - 1)].first, h = c.kinds[size_t(kind - 1)].second;
      if (x1 - x0 < 8 || y1 - y0 < 8) continue;  // a small piece beside a big one: a few pixels
      EXPECT_NEAR(static_cast<float>(x1 - x0) / static_cast<float>(y1 - y0), w / h, 0.2f * w / h)
          << "the whole piece: ink " << x0 << ".." << x1 << " x " << y0 << ".." << y1 << " of " << canvas.Width() << " x "
          << canvas.Height();
    }
  }
}

// Reference rasters, reviewed once: an outlined piece and a filled one.
TEST_F(StockTest, PicturesMatchTheirReferenceRasters) {
  AddLine("Shirt", {{40, 30}, {30, 40}}, 1);
  Show(1);
  const std::string outlined = Raster(1);
  p.display.DspPaintOption = 1;
  p.shell.stock.LaidOutCode = 0;
  Show(1);
  const std::string filled = Raster(2);
  for (const auto& [name, got] : {std::pair{"stock_outlined.txt", outlined}, std::pair{"stock_filled.txt", filled}}) {
    std::ifstream in(std::string(PROTAMSU_SHELL_FIXTURES) + "/" + name);
    std::stringstream want;
    want << in.rdbuf();
    EXPECT_EQ(got, want.str()) << name;
  }
}

}  // namespace

namespace {

// The size button of the line the strip shows stands chosen, and only it,
// whichever line that is.
TEST_F(StockTest, TheButtonOfTheLineShownIsChosen) {
  AddLine("Shirt", {{10, 5}, {8, 5}}, 3);
  AddLine("Shirt", {{10, 5}, {8, 5}}, 1);
  // Hidden, as a strip too narrow for one picture leaves them: the line's
  // pictures show, the others stay hidden.
  for (int16_t s = 1; s <= 3; ++s) Picture(s).visible = Picture(s).enabled = false;
  Show(1);
  for (int16_t s = 1; s <= 3; ++s) EXPECT_EQ(Picture(s).visible && Picture(s).enabled, s <= 2) << s;
  // No line of that number: the line shown stays.
  for (const int16_t none : {0, 3}) {
    ChooseStockCode(p, none);
    EXPECT_EQ(p.pieces.CurrentStyleCode, 1) << none;
  }
  for (const int16_t line : {1, 2, 1}) {
    p.pieces.SlotStock(1, 1) = 3, p.pieces.SlotStock(1, 2) = 1;
    Show(line);
    for (int16_t b = 1; b <= 2; ++b) EXPECT_EQ(main->Get("CoNaOp", b).value, b == line ? 1 : 0) << line << " " << b;
    EXPECT_EQ(main->Get("N", 1).caption, line == 1 ? "3" : "1") << line;
  }
}

}  // namespace
