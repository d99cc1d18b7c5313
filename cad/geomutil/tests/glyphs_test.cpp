// Stroke and outline glyphs: the stroke font the build makes, its placement
// and collection, and TrueType outlines in the 2000-unit cell.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "cad/drafting/drafting_state.h"
#include "cad/geomutil/glyphs.h"
#include "geomutil_fixture.h"
#include "platform/canvas.h"
#include "platform/ttf.h"

namespace tamsu::geomutil {
namespace {

using geomutiltest::GeomUtilFixture;
namespace fs = std::filesystem;

struct Segment {
  float x1, y1, x2, y2;
  int32_t pen;
};

struct Recorder : GlyphOutput {
  std::vector<Segment> lines;
  int open = 0;  // outline glyphs begun and not ended
  void GlyphLine(float x1, float y1, float x2, float y2, int32_t pen) override {
    lines.push_back({x1, y1, x2, y2, pen});
  }
  void BeginOutlineGlyph(int32_t) override { ++open; }
  void EndOutlineGlyph() override { --open; }
  // The box the recorded lines span.
  struct Box {
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
  };
  Box Spanned() const {
    Box b;
    for (const Segment& s : lines) {
      b.minX = std::min({b.minX, s.x1, s.x2});
      b.maxX = std::max({b.maxX, s.x1, s.x2});
      b.minY = std::min({b.minY, s.y1, s.y2});
      b.maxY = std::max({b.maxY, s.y1, s.y2});
    }
    return b;
  }
};

struct GlyphTest : GeomUtilFixture {
  Recorder rec;
  GlyphTarget target{&rec, nullptr, false, false};

  void SetUp() override {
    GeomUtilFixture::SetUp();
    const fs::path message = drive / "ProTamsu" / "DazEdev" / "Message";
    fs::create_directories(message);
    fs::copy_file(PROTAMSU_ALPHA_WOD, message / "Alpha.wod");
  }
};

TEST_F(GlyphTest, TheBuiltFontHoldsEveryPrintableCharacter) {
  const std::string wod = ReadHost(PROTAMSU_ALPHA_WOD);
  ASSERT_EQ(wod.size(), 94u * 14 * 4);
  auto value = [&](size_t record, int half) {  // record from 1, half 0 = a
    const size_t at = (record - 1) * 4 + static_cast<size_t>(half) * 2;
    return static_cast<int16_t>(static_cast<unsigned char>(wod[at]) | static_cast<unsigned char>(wod[at + 1]) << 8);
  };
  for (int code = 33; code <= 126; ++code) {
    const size_t first = static_cast<size_t>(code - 33) * 14 + 1;
    const int k = value(first, 0);
    EXPECT_GE(k, 2) << char(code);
    EXPECT_LE(k, 13) << char(code);
    EXPECT_LE(value(first + 1, 0), 0) << char(code) << " starts with a move";
    for (int i = 1; i <= k; ++i) {  // within the half-height advance
      EXPECT_LE(std::abs(value(first + i, 0)), 10) << char(code);
      EXPECT_GE(value(first + i, 1), -4) << char(code);
      EXPECT_LE(value(first + i, 1), 13) << char(code);
    }
  }
}

TEST_F(GlyphTest, StrokeGlyphPlacement) {
  // Sizes 22 and 18 make glyph units drawing units. "A": 1,0 5,12 9,0 | 2,3 8,3.
  DrawStrokeGlyph(p, target, 'A', 100, 50, 1, 0, 22, 18, 255);
  ASSERT_EQ(rec.lines.size(), 3u);
  const Segment want[] = {{101, 50, 105, 62, 255}, {105, 62, 109, 50, 255}, {102, 53, 108, 53, 255}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_FLOAT_EQ(rec.lines[i].x1, want[i].x1);
    EXPECT_FLOAT_EQ(rec.lines[i].y1, want[i].y1);
    EXPECT_FLOAT_EQ(rec.lines[i].x2, want[i].x2);
    EXPECT_FLOAT_EQ(rec.lines[i].y2, want[i].y2);
    EXPECT_EQ(rec.lines[i].pen, 255);
  }
  rec.lines.clear();
  DrawStrokeGlyph(p, target, 'A', 100, 50, 0, 1, 22, 18, 255);  // at 90 degrees (x, y) -> (x0 - y, y0 + x)
  ASSERT_EQ(rec.lines.size(), 3u);
  EXPECT_FLOAT_EQ(rec.lines[0].x2, 100 - 12);
  EXPECT_FLOAT_EQ(rec.lines[0].y2, 50 + 5);

  rec.lines.clear();
  for (int16_t code : {32, 127, 0, -5}) DrawStrokeGlyph(p, target, code, 0, 0, 1, 0, 22, 18, 1);
  EXPECT_TRUE(rec.lines.empty());
  for (int16_t code : {'!', '~'}) {  // the first and the last character of the font
    DrawStrokeGlyph(p, target, code, 0, 0, 1, 0, 22, 18, 1);
    EXPECT_FALSE(rec.lines.empty()) << char(code);
    rec.lines.clear();
  }
}

TEST_F(GlyphTest, StrokesAreCollectedUpToTheirShare) {
  auto buffer = std::make_unique<drafting::OutlineBuffer>();
  target.collect = buffer.get();
  DrawStrokeGlyph(p, target, 'A', 0, 0, 1, 0, 22, 18, 1);
  ASSERT_EQ(buffer->Count, 5);
  const int16_t pens[] = {0, 1, 1, 0, 1};
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(buffer->Pen[i], pens[i - 1]) << i;
  EXPECT_FLOAT_EQ(buffer->X[4], 2);
  EXPECT_FLOAT_EQ(buffer->Y[4], 3);

  buffer->Count = kMaxCollectedPoints - 1;
  rec.lines.clear();
  DrawStrokeGlyph(p, target, 'A', 0, 0, 1, 0, 22, 18, 1);
  EXPECT_EQ(buffer->Count, kMaxCollectedPoints);
  EXPECT_EQ(rec.lines.size(), 3u);  // drawing goes on
}

TEST_F(GlyphTest, WithoutTheFontFileNothingIsDrawn) {
  fs::remove(drive / "ProTamsu" / "DazEdev" / "Message" / "Alpha.wod");
  DrawStrokeGlyph(p, target, 'A', 0, 0, 1, 0, 22, 18, 1);
  EXPECT_TRUE(rec.lines.empty());
}

// Pairs of an outline in the 2000-unit cell, with the contours it holds.
struct Outline {
  std::vector<int16_t> v;
  int contours = 0;
};

Outline Get(platform::OutlineFonts& fonts, const char* face, int16_t code) {
  platform::LogFont font;
  platform::SetFaceName(font, face);
  Outline o;
  o.v.resize(10240);
  const int32_t n = fonts.GetTTF(font, code, 10240, o.v.data(), 200);
  o.v.resize(static_cast<size_t>(std::max(n, 0)));
  for (size_t i = 0; i + 1 < o.v.size(); i += 2)
    if (o.v[i] == -1 && o.v[i + 1] == -1) ++o.contours;
  return o;
}

using OutlineFontsTest = GeomUtilFixture;

TEST_F(OutlineFontsTest, GlyphsComeInTheCell) {
  platform::OutlineFonts fonts;
  const Outline a = Get(fonts, "DejaVu Sans", 'A');
  ASSERT_GE(a.v.size(), 8u);
  EXPECT_EQ(a.v[0], -1);  // a contour mark comes first
  EXPECT_EQ(a.v[1], -1);
  EXPECT_EQ(a.contours, 2);  // the outer line and the counter
  int16_t top = 2000, bottom = 0;
  for (size_t i = 0; i + 1 < a.v.size(); i += 2) {
    if (a.v[i] == -1 && a.v[i + 1] == -1) continue;
    EXPECT_GE(a.v[i], 0);
    EXPECT_LE(a.v[i], 2000);
    top = std::min(top, a.v[i + 1]);
    bottom = std::max(bottom, a.v[i + 1]);
  }
  EXPECT_EQ(bottom, 2000);  // standing on the base line, y counted downward
  EXPECT_NEAR(top, 2000 - 1458, 20);  // the capital height of the face

  // Big5 "中" (A4 A4) as VB's negative Integer, asked of a Latin face: the
  // nearest face that has it answers.
  const Outline zhong = Get(fonts, "DejaVu Sans", static_cast<int16_t>(0xA4A4));
  EXPECT_GE(zhong.contours, 2);
  EXPECT_TRUE(Get(fonts, "", 'A').contours > 0);     // no face name: a sans face
  EXPECT_TRUE(Get(fonts, "DejaVu Sans", ' ').v.empty());  // a blank has no outline

  platform::LogFont font;
  std::vector<int16_t> small(4, 7);
  const int32_t need = fonts.GetTTF(font, 'B', 4, small.data(), 200);
  EXPECT_GT(need, 4);  // too many for the buffer: nothing written
  EXPECT_EQ(small, std::vector<int16_t>(4, 7));
}

TEST_F(OutlineFontsTest, FontChoice) {
  platform::OutlineFonts fonts;
  platform::LogFont font;
  platform::SetFaceName(font, "DejaVu Sans");
  std::vector<std::string> offered;
  auto cancel = [&](const std::vector<std::string>& families, platform::LogFont& f) {
    offered = families;
    platform::SetFaceName(f, "changed");
    return false;
  };
  EXPECT_EQ(platform::SelectTTF(fonts, cancel, font), 0);
  EXPECT_EQ(platform::FaceNameOf(font), "DejaVu Sans");  // a cancelled choice changes nothing
  EXPECT_NE(std::find(offered.begin(), offered.end(), "AR PL UMing TW"), offered.end());

  auto choose = [](const std::vector<std::string>&, platform::LogFont& f) {
    platform::SetFaceName(f, "AR PL UMing TW");
    f.Weight = 0;
    f.CharSet = 136;
    return true;
  };
  EXPECT_EQ(platform::SelectTTF(fonts, choose, font), 1);
  EXPECT_EQ(platform::FaceNameOf(font), "AR PL UMing TW");
  EXPECT_EQ(font.Weight, 400);
  EXPECT_EQ(font.CharSet, 136);
  platform::SetFaceName(font, std::string(40, 'x'));  // the record holds 31 bytes and its NUL
  EXPECT_EQ(platform::FaceNameOf(font), std::string(31, 'x'));
}

TEST_F(GlyphTest, OutlineGlyphPlacementAndSingleLineLook) {
  platform::LogFont font;
  platform::SetFaceName(font, "DejaVu Sans");
  DrawOutlineGlyph(p, target, font, 'L', 10, 20, 1, 0, 2000, 2000, 9);
  ASSERT_FALSE(rec.lines.empty());
  for (const Segment& s : rec.lines) EXPECT_EQ(s.pen, 9);
  EXPECT_FLOAT_EQ(rec.Spanned().minY, 20);  // the base line through y0
  EXPECT_EQ(rec.open, 0) << "the glyph ends what it began: the pen before it is back";
  EXPECT_NEAR(rec.Spanned().maxY, 20 + 1458, 20);  // upward from it

  // "L" is one contour: every line starts where the one before it ended.
  for (size_t i = 1; i < rec.lines.size(); ++i) {
    EXPECT_FLOAT_EQ(rec.lines[i].x1, rec.lines[i - 1].x2) << i;
    EXPECT_FLOAT_EQ(rec.lines[i].y1, rec.lines[i - 1].y2) << i;
  }

  rec.lines.clear();  // at 90 degrees (x, y) -> (x0 - y, y0 + x): upward becomes leftward
  DrawOutlineGlyph(p, target, font, 'L', 10, 20, 0, 1, 2000, 2000, 9);
  ASSERT_FALSE(rec.lines.empty());
  EXPECT_FLOAT_EQ(rec.Spanned().maxX, 10);
  EXPECT_NEAR(rec.Spanned().minX, 10 - 1458, 20);

  // The single-line look keeps exactly the lines running down, or right at
  // equal height, of the full outline.
  const auto full = [&](int16_t code) {
    rec.lines.clear();
    DrawOutlineGlyph(p, target, font, code, 0, 0, 1, 0, 100, 100, 1);
    std::vector<Segment> kept;
    for (const Segment& s : rec.lines)
      if (s.y2 < s.y1 || (s.y2 == s.y1 && s.x2 > s.x1)) kept.push_back(s);
    return kept;
  };
  const std::vector<Segment> wantL = full('L'), want = full(static_cast<int16_t>(0xA4A4));
  target.singleLine = true;
  rec.lines.clear();
  DrawOutlineGlyph(p, target, font, 'L', 0, 0, 1, 0, 100, 100, 1);
  ASSERT_EQ(rec.lines.size(), wantL.size());
  for (size_t i = 0; i < wantL.size(); ++i) {
    EXPECT_FLOAT_EQ(rec.lines[i].x2, wantL[i].x2) << i;
    EXPECT_FLOAT_EQ(rec.lines[i].y2, wantL[i].y2) << i;
  }
  rec.lines.clear();
  auto buffer = std::make_unique<drafting::OutlineBuffer>();
  target.collect = buffer.get();
  DrawOutlineGlyph(p, target, font, static_cast<int16_t>(0xA4A4), 0, 0, 1, 0, 100, 100, 1);
  ASSERT_FALSE(rec.lines.empty());
  EXPECT_EQ(rec.lines.size(), want.size());
  for (const Segment& s : rec.lines)  // only lines running down, or right at equal height
    EXPECT_TRUE(s.y2 < s.y1 || (s.y2 == s.y1 && s.x2 > s.x1));
  int drawn = 0;
  for (int i = 1; i <= buffer->Count; ++i) drawn += buffer->Pen[i];
  EXPECT_EQ(drawn, static_cast<int>(rec.lines.size()));
  // The collected points draw the same lines: each drawn point joins the
  // point before it, past the skipped lines.
  std::vector<Segment> again;
  for (int i = 2; i <= buffer->Count; ++i)
    if (buffer->Pen[i] == 1) again.push_back({buffer->X[i - 1], buffer->Y[i - 1], buffer->X[i], buffer->Y[i], 1});
  ASSERT_EQ(again.size(), rec.lines.size());
  for (size_t i = 0; i < again.size(); ++i) {
    EXPECT_FLOAT_EQ(again[i].x1, rec.lines[i].x1) << i;
    EXPECT_FLOAT_EQ(again[i].y1, rec.lines[i].y1) << i;
    EXPECT_FLOAT_EQ(again[i].x2, rec.lines[i].x2) << i;
    EXPECT_FLOAT_EQ(again[i].y2, rec.lines[i].y2) << i;
  }
}

// Draws glyph strokes on the drawing area's raster.
struct CanvasOutput : GlyphOutput {
  platform::Canvas& canvas;
  explicit CanvasOutput(platform::Canvas& c) : canvas(c) {}
  void GlyphLine(float x1, float y1, float x2, float y2, int32_t pen) override {
    canvas.Line(x1, y1, x2, y2, pen);
  }
};

TEST_F(GlyphTest, ATextAppearsOnTheDrawingArea) {
  platform::Canvas canvas(640, 160);
  canvas.Scale(0, 80, 320, 0);  // drawing units, y upward
  CanvasOutput out(canvas);
  target.out = &out;
  const std::string name = "FRONT 38";
  float x = 5;
  for (char c : name) {
    DrawStrokeGlyph(p, target, c, x, 45, 1, 0, 20, 20, 0);
    x += 10;  // half the height
  }
  platform::LogFont font;
  platform::SetFaceName(font, "AR PL UMing TW");
  x = 5;
  for (int16_t code : {static_cast<int16_t>(0xAB65), static_cast<int16_t>(0xA4F9)}) {  // 前片
    DrawOutlineGlyph(p, target, font, code, x, 10, 1, 0, 20, 20, 0);
    x += 20;
  }
  auto inked = [&](double x0, double y0, double x1, double y1) {  // pixels set in a drawing box
    int n = 0;
    for (int py = static_cast<int>(y0); py < y1; ++py)
      for (int px = static_cast<int>(x0); px < x1; ++px)
        n += canvas.Pixels()[static_cast<size_t>(py) * 640 + static_cast<size_t>(px)] != platform::RasterWord(0xFFFFFF);
    return n;
  };
  EXPECT_GT(inked(10, 160 - 2 * 60, 2 * 85, 160 - 2 * 45), 100);  // the stroke text
  EXPECT_GT(inked(10, 160 - 2 * 30, 2 * 45, 160 - 2 * 8), 200);   // the two Chinese characters
  std::string error;
  EXPECT_TRUE(platform::SavePng(canvas, drive / "text.png", &error)) << error;
}

}  // namespace
}  // namespace tamsu::geomutil
