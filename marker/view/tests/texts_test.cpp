// The marker's texts: MText.fil records, the 120-byte cut that never splits
// a Big5 character, stroke characters and their buffer points, TrueType
// outlines one-sided, a full import buffer, and a Chinese label on a canvas.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <variant>
#include <vector>

#include "geometry/tools_implementation.h"
#include "marker/view/draw.h"
#include "marker/view/texts.h"
#include "platform/plot_recorder.h"
#include "testing/marker_fixture.h"

namespace {

using namespace marker::view;

struct TextTest : protamsu::testing::MarkerFixture {
  platform::Canvas c{200, 200};
  void SetUp() override {
    MarkerFixture::SetUp();
    p.canvases.FabricPict = &c;
    p.canvases.oView = nullptr;
    c.BackColor = 0;
    c.Cls();
    c.Scale(0, 200, 200, 0);
    p.view.MarkerViewWindow = {0, 200, 0, 200};
    p.view.MarkerUnitsPerPixel = 1;
    p.view.FabricPictHeightPx = 200;
    p.view.OverviewEcho = 0;
    p.shell.settings.MarkerUnitFactor = 10;
  }
  // A stroke font whose code c holds the given (a, b) records after its header.
  void Font(std::initializer_list<std::pair<int16_t, std::vector<std::pair<int16_t, int16_t>>>> glyphs) {
    std::string bytes(static_cast<size_t>(1316) * 4, '\0');
    auto put = [&](int record, int16_t a, int16_t b) {
      std::memcpy(&bytes[static_cast<size_t>(record - 1) * 4], &a, 2);
      std::memcpy(&bytes[static_cast<size_t>(record - 1) * 4 + 2], &b, 2);
    };
    for (const auto& [code, strokes] : glyphs) {
      const int header = 14 * (code - 33) + 1;
      put(header, static_cast<int16_t>(strokes.size()), 0);
      for (size_t i = 0; i < strokes.size(); ++i) put(header + 1 + static_cast<int>(i), strokes[i].first, strokes[i].second);
    }
    Put("DazEdev/Message/Alpha.wod", bytes);
  }
  int Lit() {
    int n = 0;
    for (int y = 0; y < c.Height(); ++y)
      for (int x = 0; x < c.Width(); ++x) n += c.PixelColour(x, y) != 0;
    return n;
  }
};

TEST_F(TextTest, RecordsComeBackWithoutTheirBlanksAndCutAt120Bytes) {
  const struct {
    const char* name;
    int16_t english;
    std::string written, read;
  } kCases[] = {
      {"plain", 1, "FRONT 38", "FRONT 38"},
      {"long", 1, std::string(130, 'x'), std::string(120, 'x')},
      // 119 ASCII bytes then a Big5 character: cutting at 120 would split it.
      {"Big5 at the cut", 0, std::string(119, 'a') + "\xA4\xA4" "b", std::string(119, 'a')},
      {"Big5 inside", 0, std::string(118, 'a') + "\xA4\xA4" "b", std::string(118, 'a') + "\xA4\xA4"},
  };
  for (const auto& k : kCases) {
    p.shell.settings.MarkerEnglishFlag = k.english;
    p.texts.MkCurrentText = k.written;
    MkTextRecord(p, -3);
    p.texts.MkCurrentText.clear();
    MkTextRecord(p, 3);
    EXPECT_EQ(p.texts.MkCurrentText, k.read) << k.name;
  }
  p.texts.MkCurrentText = "kept";
  MkTextRecord(p, 0);
  EXPECT_EQ(p.texts.MkCurrentText, "kept");
  EXPECT_EQ(Get("Temp/MText.fil").size(), 2u * 240 + 120);  // record 3's text only
  MkTextRecord(p, 2.6f);  // record 3
  EXPECT_EQ(p.texts.MkCurrentText, std::string(118, 'a') + "\xA4\xA4");
  p.texts.MkCurrentText = "FIRST";
  MkTextRecord(p, -1);
  p.texts.MkCurrentText.clear();
  MkTextRecord(p, 1);
  EXPECT_EQ(p.texts.MkCurrentText, "FIRST") << "the first record";
}

TEST_F(TextTest, StrokeCharactersUseTheirOwnRecords) {
  Font({{33, {{0, 0}, {22, 0}}}, {126, {{0, 0}, {22, 0}, {0, 18}, {22, 18}}}});
  p.texts.TextToBufferFlag = 1;
  for (int16_t code : {32, 127}) {
    MkDrawStrokeChar(p, code, 10, 10, 1, 0, 44, 36, 0xFFFFFF);
    EXPECT_EQ(Lit(), 0) << code;
  }
  EXPECT_EQ(p.pieces.ImportBuffer.Count, 0);
  MkDrawStrokeChar(p, 126, 10, 10, 1, 0, 44, 36, 0xFFFFFF);
  // x by 44 / 22 = 2, y by 36 / 18 = 2: a line from (10, 10) to (54, 10),
  // a move to (10, 46) (a = 0 moves to x 0), a line to (54, 46).
  auto at = [&](double x, double y) {
    const auto px = c.ToPixel(x, y);
    return c.PixelColour(px.x, px.y);
  };
  EXPECT_NE(at(30, 10), 0);
  EXPECT_NE(at(30, 46), 0);
  EXPECT_EQ(at(10, 28), 0);
  const auto& b = p.pieces.ImportBuffer;
  ASSERT_EQ(b.Count, 4);
  EXPECT_EQ(b.Kind[0], 0);
  EXPECT_EQ(b.Kind[1], 1);
  EXPECT_EQ(b.Kind[2], 0);
  EXPECT_FLOAT_EQ(b.X[2], 10);
  EXPECT_FLOAT_EQ(b.Y[3], 46);

  // A full buffer takes no more points and says so.
  p.pieces.ImportBuffer.Count = marker::files::kImportBufferEntries;
  MkDrawStrokeChar(p, 33, 10, 10, 1, 0, 22, 18, 0xFFFFFF);
  EXPECT_EQ(p.pieces.ImportBuffer.Count, marker::files::kImportBufferEntries);
  EXPECT_TRUE(p.pieces.ImportBuffer.Overflowed);
}

TEST_F(TextTest, AOneSidedOutlineDrawsOnlyTheStrokesGoingDownOrRight) {
  MkSetTrueTypeFontName(p, "DejaVu Sans");
  p.shell.settings.FontRecord.Height = -2000;
  MkDrawTrueTypeText(p, 'O', 20, 20, 1, 0, 150, 150, 0xFFFFFF);
  const int whole = Lit();
  ASSERT_GT(whole, 0);
  c.Cls();
  p.shell.settings.PieceTextType = 1;
  MkDrawTrueTypeText(p, 'O', 20, 20, 1, 0, 150, 150, 0xFFFFFF);
  const int oneSided = Lit();
  EXPECT_GT(oneSided, 0);
  EXPECT_LT(oneSided, whole * 3 / 4);
}

// An outline drawn for the plot: each contour opens with a move, no point
// is taken twice running, and the plot takes every step of the outline, or
// one-sided exactly its steps going down or level to the right.
TEST_F(TextTest, APlottedOutlineTakesItsContoursAndOneSidedOnlyItsDownwardSteps) {
  MkSetTrueTypeFontName(p, "DejaVu Sans");
  p.shell.settings.FontRecord.Height = -2000;
  for (const int16_t type : {0, 1}) {
    SCOPED_TRACE(type);
    p.shell.settings.PieceTextType = type;
    platform::PlotRecorder stream;
    p.canvases.Plot = &stream;
    p.view.PlotPassState = 2;
    auto& b = p.pieces.ImportBuffer;
    b.Count = 0;
    p.texts.TextToBufferFlag = 1;
    MkDrawTrueTypeText(p, 'O', 20, 20, 1, 0, 150, 150, 0xFFFFFF);
    p.texts.TextToBufferFlag = 0;
    p.view.PlotPassState = 0;
    p.canvases.Plot = nullptr;
    int moves = 0, steps = 0, down = 0;
    for (size_t i = 0; i < static_cast<size_t>(b.Count); ++i) {
      if (b.Kind[i] == 0) {
        ++moves;
        continue;
      }
      ASSERT_GT(i, 0u);
      EXPECT_FALSE(b.X[i] == b.X[i - 1] && b.Y[i] == b.Y[i - 1]) << i;
      ++steps;
      down += b.Y[i] < b.Y[i - 1] || (b.Y[i] == b.Y[i - 1] && b.X[i] > b.X[i - 1]);
    }
    EXPECT_EQ(moves, 2) << "the two contours of O";
    int segments = 0;
    for (const auto& call : stream.Calls) segments += std::holds_alternative<platform::PlotSegmentCall>(call);
    ASSERT_GT(down, 0);
    EXPECT_EQ(segments, type == 1 ? down : steps);
  }
}

TEST_F(TextTest, AChineseLabelIsDrawnAsOutlines) {
  MkSetTrueTypeFontName(p, std::string(40, 'x').substr(0, 40));
  EXPECT_EQ(std::string(p.shell.settings.FontRecord.FaceName.data(), 32), std::string(32, 'x'));
  MkSetTrueTypeFontName(p, "");
  p.shell.settings.FontRecord.CharSet = 136;
  const int16_t zhong = static_cast<int16_t>(0xA4A4);  // "中" in Big5
  MkDrawTrueTypeText(p, zhong, 20, 20, 1, 0, 160, 160, 0xFFFFFF);
  EXPECT_GT(Lit(), 50);
  std::string error;
  EXPECT_TRUE(platform::SavePng(c, tempDrive.Host("label.png"), &error)) << error;
  if (const char* out = getenv("PROTAMSU_LABEL_PNG"))
    std::filesystem::copy_file(tempDrive.Host("label.png"), out, std::filesystem::copy_options::overwrite_existing);
}

}  // namespace

namespace {

// A stock picture's text: outlines go into the picture, never onto the
// fabric view, and only their strokes going down or level to the right on
// the picture, as a one-sided outline shows upright on the fabric view.
TEST_F(TextTest, AStockPictureTextIsDrawnOneSidedIntoItsPicture) {
  MkSetTrueTypeFontName(p, "DejaVu Sans");
  p.shell.settings.FontRecord.Height = -2000;
  p.shell.settings.PieceTextType = 1;
  MkDrawTrueTypeText(p, 'O', 20, 20, 1, 0, 150, 150, 0xFFFFFF);
  const int onFabric = Lit();
  ASSERT_GT(onFabric, 0);
  std::vector<bool> fabricO;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) fabricO.push_back(c.PixelColour(x, y) != 0);
  c.Cls();
  if (p.canvases.Stock.size() < 2) p.canvases.Stock.resize(2);
  p.canvases.Stock[1] = std::make_unique<platform::Canvas>(200, 200);
  platform::Canvas& stock = *p.canvases.Stock[1];
  stock.BackColor = 0;
  stock.Cls();
  for (const int16_t type : {0, 1}) {
    p.shell.settings.PieceTextType = type;  // a stock text is one-sided whatever the type
    stock.Cls();
    p.view.StockTextTarget = 1;
    const MarkerWindow window = p.view.MarkerViewWindow;
    p.view.MarkerViewWindow = {-1000, 1000, -1000, 1000};
    MkDrawTrueTypeText(p, 'O', 20, 180, 1, 0, 150, -150, 0xFFFFFF);  // the picture's y grows downwards
    p.view.StockTextTarget = 0;
    p.view.MarkerViewWindow = window;
    EXPECT_EQ(Lit(), 0) << type << ": nothing on the fabric view";
    int lit = 0, differ = 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 200; ++x) {
        const bool s = stock.PixelColour(x, y) != 0, f = fabricO[static_cast<size_t>(y * 200 + x)];
        lit += s;
        differ += s != f;
      }
    EXPECT_GT(lit, onFabric / 2) << type;
    EXPECT_LT(differ, onFabric / 5) << type << ": the strokes of the upright one-sided outline";
  }
}

}  // namespace
