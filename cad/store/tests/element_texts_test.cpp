// Element texts: records split into text and placement, the "=" completion
// from the size table, the advance of each character and the measured box,
// and the strokes drawn on the current device.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "cad/drafting/drafting_state.h"
#include "cad/store/element_texts.h"
#include "cad/store/tests/store_fixture.h"
#include "platform/canvas.h"
#include "platform/ttf.h"

namespace storetest {
namespace {

using namespace tamsu::store;

const std::string S(kTextFieldSeparator);

// Joins the fields of a record.
std::string Record(std::initializer_list<std::string> fields) {
  std::string r;
  bool first = true;
  for (const std::string& f : fields) {
    r += (first ? "" : S) + f;
    first = false;
  }
  return r;
}

struct ElementTextTest : StoreFixture {
  tamsu::drafting::OutlineBuffer& strokes = p.outline;

  void SetUp() override {
    StoreFixture::SetUp();
    WriteStrokeFont();
  }

  // A stroke font of two characters in glyph units (x in 1/22, y in 1/18 of
  // the height): A a line from (0, 0) to (22, 18), B a line from (0, 0) to (11, 0).
  void WriteStrokeFont() {
    const fs::path folder = drive / "ProTamsu" / "DazEdev" / "Message";
    fs::create_directories(folder);
    std::vector<int16_t> records(94 * 14 * 2, 0);
    auto glyph = [&](char c, std::vector<std::pair<int16_t, int16_t>> points) {
      const size_t first = static_cast<size_t>(c - 33) * 14;
      records[first * 2] = static_cast<int16_t>(points.size());
      for (size_t i = 0; i < points.size(); ++i) {
        records[(first + 1 + i) * 2] = points[i].first;
        records[(first + 1 + i) * 2 + 1] = points[i].second;
      }
    };
    glyph('A', {{0, 0}, {22, 18}});
    glyph('B', {{0, 0}, {11, 0}});
    std::ofstream out(folder / "Alpha.wod", std::ios::binary);
    for (int16_t v : records) {
      const char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
      out.write(b, 2);
    }
  }

  struct Split {
    std::string text;
    float size, angle, x, y;
    int32_t colour;
  };
  Split Run(int16_t mode, std::string text, float size = 0, float angle = 0, float x = 0, float y = 0) {
    int32_t colour = -7;  // stays unless the record has a colour
    DrawElementText(p, mode, text, size, angle, x, y, colour);
    return {text, size, angle, x, y, colour};
  }
  // The points collected from drawing: (x, y, pen) in order.
  std::vector<std::array<float, 3>> Collected() const {
    std::vector<std::array<float, 3>> v;
    for (int i = 1; i <= strokes.Count; ++i) v.push_back({strokes.X[i], strokes.Y[i], float(strokes.Pen[i])});
    return v;
  }
};

TEST_F(ElementTextTest, RecordsSplitIntoTextAndPlacement) {
  const struct {
    std::string record;
    Split want;
  } cases[] = {
      {Record({"FRONT", "10", "90", "5", "6"}), {"FRONT", 10, 90, 5, 6, -7}},
      {Record({"FRONT", "10", "90", "5", "6", "255"}), {"FRONT", 10, 90, 5, 6, 255}},
      {Record({"FRONT", "10"}), {"FRONT", 0, 0, 0, 10, -7}},  // the last field is always y
      {Record({"FRONT", "10", "20"}), {"FRONT", 10, 0, 0, 20, -7}},
      {"FRONT", {"FRONT", 0, 0, 0, 0, -7}},
      {Record({"FRONT", "", "90", "5", "6"}), {"FRONT", 0, 0, 0, 0, -7}},  // an empty field stops the reading
      {Record({"FRONT", "big", "90", "5", "6"}), {"FRONT", 0, 90, 5, 6, -7}},  // no number reads 0
      {Record({"FRONT", "1E99", "90", "5", "6", "1E99"}), {"FRONT", 0, 90, 5, 6, 0}},  // beyond range: 0
      {Record({"FRONT", "1E999", "90", "5", "6"}), {"FRONT", 0, 90, 5, 6, -7}},
      {Record({"FRONT", "10", "90", "5", "6", "1E20"}), {"FRONT", 10, 90, 5, 6, 0}},  // a float, but no Long
      {Record({"", "10", "0", "1", "2"}), {"", 0, 0, 0, 0, -7}},  // no text: nothing
      {Record({"  ", "10", "0", "1", "2"}), {"  ", 0, 0, 0, 0, -7}},
      {"   ", {"   ", 0, 0, 0, 0, -7}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    const Split got = Run(kTextSplit, c.record, 99, 99, 99, 99);
    EXPECT_EQ(got.text, c.want.text);
    EXPECT_EQ(got.size, c.want.size);
    EXPECT_EQ(got.angle, c.want.angle);
    EXPECT_EQ(got.x, c.want.x);
    EXPECT_EQ(got.y, c.want.y);
    EXPECT_EQ(got.colour, c.want.colour);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(ElementTextTest, AFormulaEndingInEqualsShowsItsValueForTheSize) {
  p.sizeTable.SizeCount = 2;
  p.sizeTable.CodeCount = 1;
  p.sizeTable.CodeNames = {"Waist"};
  p.sizeTable.Value(1, 1) = 72;
  p.sizeTable.Value(1, 2) = 76.5f;
  const struct {
    const char* text;
    int16_t size;
    const char* shown;
  } cases[] = {
      {"Waist/4=", 1, "Waist/4=18"},
      {"Waist/4=", 2, "Waist/4=19.13"},  // rounded to the display digits
      {"12*3=", 1, "12*3="},              // follows no size
      {"Waist/4", 1, "Waist/4"},
      {"A<=B=", 1, "A<=B="},              // its first "=" is not its last character
      {"<=", 1, "<="},
      {"Hip/2=", 1, "Hip/2="},            // no such code, and no message
      {"Waist/4=", 0, "Waist/4="},        // no size current
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " size " + std::to_string(c.size));
    p.sizeTable.CurrentSize = c.size;
    EXPECT_EQ(Run(kTextSplit, Record({c.text, "10", "0", "0", "0"})).text, c.shown);
  }
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.shell.EnterFieldIndex, 0);
}

TEST_F(ElementTextTest, MeasuredBoxRunsAlongTheBaseLineOneHeightHigh) {
  p.settings.PieceTextFont = tamsu::settings::kPieceTextsInStrokeFont;
  Run(kTextMeasure, Record({"AB", "10", "0", "0", "0"}));
  const auto& t = p.elementTexts;
  EXPECT_EQ(t.TextBoxX, (std::array<float, 4>{0, 10, 10, 0}));
  EXPECT_EQ(t.TextBoxY, (std::array<float, 4>{0, 0, 10, 10}));

  Run(kTextMeasure, Record({"ABCD", "10", "90", "5", "6"}));  // upward from (5, 6)
  const float wantX[] = {5, 5, -5, -5}, wantY[] = {6, 26, 26, 6};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(t.TextBoxX[i], wantX[i], 1e-4) << i;
    EXPECT_NEAR(t.TextBoxY[i], wantY[i], 1e-4) << i;
  }

  // Nothing is measured without a size: the last box stays.
  const auto keptX = t.TextBoxX, keptY = t.TextBoxY;
  Run(kTextMeasure, Record({"AB", "0", "0", "50", "50"}));
  EXPECT_EQ(t.TextBoxX, keptX);
  EXPECT_EQ(t.TextBoxY, keptY);
}

TEST_F(ElementTextTest, EachCharacterAdvancesByItsFont) {
  p.settings.PieceFont.FaceName = "DejaVu Sans";
  // The measuring label's face at 12 points, 96 dpi: 16 pixels an em.
  auto width = [](std::string_view face, char ch) {
    platform::OutlineFonts fonts;
    platform::LogFont f;
    platform::SetFaceName(f, face);
    return fonts.AdvanceWidth(f, ch, 16);
  };
  const float w = width("DejaVu Sans", 'W'), i = width("DejaVu Sans", 'i');
  ASSERT_GT(w, i) << "a proportional face";
  const struct {
    int16_t font, locale;
    const char* text;
    float length;  // in text heights
  } cases[] = {
      {1, 1033, "AB", 1},                  // the stroke font: half a height each
      {0, 1033, "Wi", (w + i) / 16},       // outline: the label's width over 16 pixels
      {1, 1028, "A\xA4\xA4", 1.5f},        // a Big5 character: a whole height in any font
      {0, 1028, "\xA4\xA4\xA4\xA4", 2},
      {1, 1033, "\xE9t\xE9", 2.5f},        // codes from 128 in a single-byte code page: a height each
      {1, 1028, "\x8A\x40", 1},          // a lead below 0xA1 with a trail below 0x7F: one character
      {1, 1028, "\xA4" "1", 1.5f},        // a lead with no trail after it is a character of its own
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    p.settings.PieceTextFont = c.font;
    p.shell.SystemLocale = c.locale;
    Run(kTextMeasure, Record({c.text, "10", "0", "0", "0"}));
    EXPECT_FLOAT_EQ(p.elementTexts.TextBoxX[1], 10 * c.length);
  }

  // The label takes the piece-text face: in a fixed-pitch face W and i
  // advance alike.
  p.settings.PieceFont.FaceName = "DejaVu Sans Mono";
  p.settings.PieceTextFont = 0;
  p.shell.SystemLocale = 1033;
  const float m = width("DejaVu Sans Mono", 'W');
  ASSERT_GT(m, 0);
  Run(kTextMeasure, Record({"Wi", "10", "0", "0", "0"}));
  EXPECT_FLOAT_EQ(p.elementTexts.TextBoxX[1], 10 * (2 * m / 16));
}

TEST_F(ElementTextTest, StrokeTextIsDrawnCharacterByCharacterOnTheDevice) {
  platform::Canvas canvas(100, 100);
  p.drawing.devices.CadPict = &canvas;
  p.drawing.output.ViewProcessMode = 2;  // collect the strokes
  p.settings.PieceTextFont = tamsu::settings::kPieceTextsInStrokeFont;

  Run(kTextSplitAndDraw, Record({"AB", "22", "0", "1", "2"}));
  // A from (1, 2) to (1 + 22, 2 + 22); B starts half a height further on.
  const std::vector<std::array<float, 3>> want = {{1, 2, 0}, {23, 24, 1}, {12, 2, 0}, {23, 2, 1}};
  EXPECT_EQ(Collected(), want);

  // Drawn without splitting, B alone at B's place gives B's strokes.
  strokes.Count = 0;
  Run(kTextDraw, "B", 22, 0, 12, 2);
  EXPECT_EQ(Collected(), (std::vector<std::array<float, 3>>{{12, 2, 0}, {23, 2, 1}}));

  const uint32_t background = canvas.Pixels()[99 * 100 + 99];
  int drawn = 0;
  for (int i = 0; i < 100 * 100; ++i) drawn += canvas.Pixels()[i] != background;
  EXPECT_GT(drawn, 0);
}

TEST_F(ElementTextTest, OutlineTextIsDrawnInItsFaceOnTheDevice) {
  platform::Canvas canvas(100, 100);
  p.drawing.devices.CadPict = &canvas;
  p.drawing.output.ViewProcessMode = 2;  // collect the strokes
  p.settings.PieceFont.FaceName = "DejaVu Sans";
  p.settings.PieceTextFont = 0;
  Run(kTextSplitAndDraw, Record({"L", "22", "0", "1", "2"}));
  ASSERT_GT(strokes.Count, 2);
  for (const auto& [x, y, pen] : Collected()) {  // within the character's cell
    EXPECT_GE(x, 0.5f);
    EXPECT_LE(x, 1 + 22);
    EXPECT_GE(y, 1.5f);
    EXPECT_LE(y, 2 + 22);
  }
}

TEST_F(ElementTextTest, TheTextCommandsFontIsPutBackAfterDrawing) {
  p.settings.PieceFont.FaceName = "DejaVu Sans";
  p.settings.PieceFont.Weight = 700;
  p.settings.PieceFont.PitchAndFamily = 34;
  p.settings.OutlineFont.Width = 40;  // left by a condensed text before
  p.settings.PieceTextFont = tamsu::settings::kPieceTextsInStrokeFont;
  Run(kTextSplitAndDraw, Record({"A", "10", "0", "0", "0"}));
  EXPECT_EQ(p.settings.OutlineFont.Width, 0) << "piece texts keep their own proportions";
  EXPECT_EQ(p.settings.OutlineFont.PitchAndFamily, 34);
  EXPECT_EQ(platform::FaceNameOf(p.settings.OutlineFont), "DejaVu Sans");  // no font of their own: the piece font stays
  EXPECT_EQ(std::string(p.settings.OutlineFont.FaceName.data(), 32), "DejaVu Sans" + std::string(21, ' '));
  EXPECT_EQ(p.settings.OutlineFont.Height, -2000);
  EXPECT_EQ(p.settings.OutlineFont.Weight, 700);

  platform::SetFaceName(p.drafting.SavedTextFont.Font, "DejaVu Serif");
  p.drafting.SavedTextFont.Font.Height = -300;
  p.drafting.SavedTextFont.Font.Weight = 400;
  Run(kTextSplitAndDraw, Record({"A", "10", "0", "0", "0"}));
  EXPECT_EQ(platform::FaceNameOf(p.settings.OutlineFont), "DejaVu Serif");
  EXPECT_EQ(p.settings.OutlineFont.Height, -300);
  EXPECT_EQ(p.settings.OutlineFont.Weight, 400);
  EXPECT_EQ(p.drafting.MeasuringLabelFont, "DejaVu Sans");
}

}  // namespace
}  // namespace storetest
