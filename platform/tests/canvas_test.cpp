// The drawing area's raster: user scale, end-pixel rule, arcs, XOR, styles,
// pens and pictures.
#include "platform/canvas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>
#include <cmath>
#include <random>
#include <fstream>
#include <functional>
#include <limits>
#include <numbers>

#include <csignal>
#include <cstdlib>
#include <iterator>
#include <sys/resource.h>
#include "common/vb_error.h"
#include "testing/temp_drive.h"

namespace fs = std::filesystem;
using platform::Canvas;

namespace {

constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;
constexpr int32_t kRed = 0x0000FF;  // VB RGB(255, 0, 0)
constexpr double kPi = std::numbers::pi;

Canvas Blank(int32_t w, int32_t h, int32_t back = kBlack) {
  Canvas c(w, h);
  c.BackColor = back;
  c.Cls();
  return c;
}

int CountColour(const Canvas& c, int32_t colour) {
  int n = 0;
  for (int32_t y = 0; y < c.Height(); ++y)
    for (int32_t x = 0; x < c.Width(); ++x) n += c.PixelColour(x, y) == colour;
  return n;
}

std::vector<uint32_t> Copy(const Canvas& c) {
  return {c.Pixels(), c.Pixels() + size_t(c.Stride()) * size_t(c.Height())};
}

}  // namespace

TEST(CanvasScale, DrawingAreaScaleMapsViewCornersToPixelCorners) {
  // The drawing area's scale: left XMin, width XMax - XMin + PickSize, top
  // YMax, height YMin - YMax - PickSize, so y grows upwards.
  Canvas c(101, 51);
  const double xmin = 10, xmax = 60, ymin = -5, ymax = 20, pick = 0.5;
  c.ScaleLeft = xmin;
  c.ScaleWidth = xmax - xmin + pick;
  c.ScaleTop = ymax;
  c.ScaleHeight = ymin - ymax - pick;
  const struct { double x, y; int32_t px, py; } kCases[] = {
      {xmin, ymax, 0, 0},       // top-left corner
      {xmax, ymin, 100, 50},    // bottom-right corner, the last pixel
      {xmin, ymin, 0, 50},      // y grows upwards
      {35, 7.5, 50, 25},        // centre
      {10.25, 20, 0, 0},        // half a pixel rounds to even
      {10.75, 20, 2, 0},        // 1.5 pixels rounds to even
  };
  for (const auto& k : kCases) {
    EXPECT_EQ(c.ToPixel(k.x, k.y), (platform::PixelPoint{k.px, k.py})) << k.x << "," << k.y;
    c.PSet(k.x, k.y, kRed);
    EXPECT_EQ(c.PixelColour(k.px, k.py), kRed) << k.x << "," << k.y;
  }
  c.Scale(0, 51, 101, 0);  // Scale (x1, y1)-(x2, y2): top-left, bottom-right
  EXPECT_EQ(c.ScaleHeight, -51);
  EXPECT_EQ(c.ToPixel(25, 50), (platform::PixelPoint{25, 1}));
}

TEST(CanvasLine, LeavesOutTheEndPixelLikeTheControlAndLineTo) {
  const struct { int32_t x1, y1, x2, y2; int want; const char* what; } kCases[] = {
      {2, 3, 8, 3, 6, "horizontal: 2..7"},
      {8, 3, 2, 3, 6, "reversed: 8..3"},
      {2, 2, 2, 9, 7, "vertical"},
      {1, 1, 6, 4, 5, "x-major slope"},
      {4, 4, 4, 4, 0, "both ends on one pixel: nothing"},
      {5, 5, 6, 5, 1, "a step right: its first pixel"},
      {5, 5, 4, 6, 1, "a step down and left"},
      {0, 11, 1, 10, 1, "a step up from the corner"},
      {11, 0, 11, 1, 1, "a step down the last column"},
  };
  for (const auto& k : kCases) {
    Canvas line = Blank(12, 12);
    line.Line(k.x1, k.y1, k.x2, k.y2, kWhite);
    EXPECT_EQ(CountColour(line, kWhite), k.want) << k.what;
    EXPECT_EQ(line.PixelColour(k.x2, k.y2), kBlack) << k.what;
    if (k.want) {
      EXPECT_EQ(line.PixelColour(k.x1, k.y1), kWhite) << k.what;
    }
    EXPECT_EQ(line.CurrentX, k.x2);

    Canvas gdi = Blank(12, 12);
    gdi.SelectObject(gdi.CreatePen(platform::kStyleSolid, 1, kWhite));
    gdi.MoveToEx(k.x1, k.y1, nullptr);
    gdi.LineTo(k.x2, k.y2);
    EXPECT_EQ(Copy(gdi), Copy(line)) << k.what << ": LineTo and Line agree";
  }
}

TEST(CanvasLine, DiagonalCrossMarkerIsThreePixelsCentred) {
  // The point marker draws (x - p, y - p) to (x + 2p, y + 2p) and expects
  // the three pixels centred on the point.
  Canvas c = Blank(9, 9);
  c.Scale(0, 8, 8, 0);
  c.ScaleWidth = 9;  // one unit a pixel, y upwards
  c.ScaleHeight = -9;
  c.Line(3, 3, 6, 6, kWhite);
  c.Line(3, 5, 6, 2, kWhite);
  EXPECT_EQ(CountColour(c, kWhite), 5);
  for (auto [x, y] : {std::pair{3, 5}, {4, 4}, {5, 3}, {3, 3}, {5, 5}})
    EXPECT_EQ(c.PixelColour(x, y), kWhite) << x << "," << y;
}

TEST(CanvasLine, ClippingKeepsThePixelsOfTheWholeLine) {
  // The same lines on a small raster and on a large one that holds them
  // whole: the small one must show exactly the large one's pixels.
  const struct { double x1, y1, x2, y2; } kLines[] = {
      {-1000, -300, 1000, 700}, {950, -40, -20, 77}, {-5, 50, 300, 50},
      {37, -900, 61, 900},      {-400, 399, 399, -400},
  };
  for (const auto& k : kLines) {
    Canvas small = Blank(100, 100);
    small.Line(k.x1, k.y1, k.x2, k.y2, kWhite);
    Canvas large = Blank(2401, 2001);
    large.Scale(-1200, -1000, 1201, 1001);
    large.Line(k.x1, k.y1, k.x2, k.y2, kWhite);
    for (int32_t y = 0; y < 100; ++y)
      for (int32_t x = 0; x < 100; ++x)
        ASSERT_EQ(small.PixelColour(x, y), large.PixelColour(x + 1200, y + 1000))
            << k.x1 << "," << k.y1 << " at " << x << "," << y;
  }
  Canvas far = Blank(50, 50);
  far.Line(-1e15, 25, 1e15, 25, kWhite);  // cut to the raster, not walked
  EXPECT_EQ(CountColour(far, kWhite), 50);
  far.Line(NAN, 0, 10, 10, kRed);
  EXPECT_EQ(CountColour(far, kRed), 0);
  far.SelectObject(far.CreatePen(platform::kStyleSolid, 1, kRed));
  far.MoveToEx(-2000000000, -2000000000, nullptr);
  far.LineTo(2000000000, 2000000000);  // pixel ends far beyond the raster
  EXPECT_EQ(CountColour(far, kRed), 50);
}

TEST(CanvasLine, StylesDashOnlyThinLines) {
  const struct { int16_t style; int16_t width; const char* want; } kCases[] = {
      {platform::kStyleSolid, 1, "111111111111111111111111111111"},
      {platform::kStyleDash, 1, "111111111111111111000000111111"},
      {platform::kStyleDot, 1, "111000111000111000111000111000"},
      {platform::kStyleDashDot, 1, "111111111000000111000000111111"},
      {platform::kStyleDashDotDot, 1, "111111111000111000111000111111"},
      {platform::kStyleDash, 2, "111111111111111111111111111111"},  // wide: solid
      {platform::kStyleNull, 1, "000000000000000000000000000000"},
  };
  for (const auto& k : kCases) {
    Canvas c = Blank(40, 5);
    c.DrawStyle = k.style;
    c.DrawWidth = k.width;
    c.Line(0, 2, 30, 2, kWhite);
    std::string got;
    for (int32_t x = 0; x < 30; ++x) got += c.PixelColour(x, 2) == kWhite ? '1' : '0';
    EXPECT_EQ(got, k.want) << "style " << k.style << " width " << k.width;
    if (k.width > 1) {
      EXPECT_EQ(CountColour(c, kWhite), 2 * 30) << "two strands";
    }
  }
}

TEST(CanvasArc, SignsChooseRadiusLinesAndTheSweepRunsCounterClockwise) {
  // Radius 10 around pixel (20, 20) on a pixel scale (screen y downwards:
  // angle pi/2 is straight up whatever the scale).
  const auto draw = [](double start, double end) {
    Canvas c = Blank(41, 41);
    c.Circle(20, 20, 10, kWhite, start, end);
    return c;
  };
  {
    Canvas q = draw(0, kPi / 2);  // upper-right quarter only
    EXPECT_EQ(q.PixelColour(30, 20), kWhite);
    EXPECT_EQ(q.PixelColour(20, 10), kWhite);
    EXPECT_EQ(q.PixelColour(10, 20), kBlack);
    EXPECT_EQ(q.PixelColour(20, 30), kBlack);
    for (int32_t x = 21; x < 30; ++x) EXPECT_EQ(q.PixelColour(x, 20), kBlack) << "no radius line";
  }
  {
    Canvas r = draw(-1e-9, -kPi / 2);  // both negative: both radius lines
    for (int32_t x = 20; x < 30; ++x) EXPECT_EQ(r.PixelColour(x, 20), kWhite) << x;
    for (int32_t y = 11; y <= 20; ++y) EXPECT_EQ(r.PixelColour(20, y), kWhite) << y;
  }
  {
    Canvas w = draw(3 * kPi / 2, kPi / 2);  // wraps through angle 0: the right half
    EXPECT_EQ(w.PixelColour(30, 20), kWhite);
    EXPECT_EQ(w.PixelColour(10, 20), kBlack);
  }
  Canvas full = Blank(41, 41);
  full.Circle(20, 20, 10, kWhite);
  EXPECT_EQ(CountColour(draw(0, 2 * kPi), kWhite), CountColour(full, kWhite));
  EXPECT_EQ(full.CurrentX, 20);
  try {
    full.Circle(20, 20, 10, kWhite, 0, 7);
    ADD_FAILURE() << "an angle beyond 2 pi is refused";
  } catch (const vb::Error& e) {
    EXPECT_EQ(e.number, 5);
  }
}

TEST(CanvasArc, CircleUnderTheDrawingScaleIsRoundAndCentred) {
  Canvas c = Blank(201, 101);
  c.Scale(0, 50, 100.5, -0.5);  // half a unit a pixel, y upwards
  c.Circle(50, 25, 20, kWhite);  // 40 pixels
  EXPECT_EQ(c.PixelColour(140, 50), kWhite);  // angle 0
  EXPECT_EQ(c.PixelColour(100, 10), kWhite);  // angle 90
  EXPECT_EQ(c.PixelColour(60, 50), kWhite);
  EXPECT_EQ(c.PixelColour(100, 90), kWhite);
  EXPECT_EQ(c.PixelColour(100, 50), kBlack);
}

TEST(CanvasXor, EveryFigureSetsEachPixelOnceAndTwiceRestores) {
  using Figure = std::function<void(Canvas&)>;
  const struct { const char* what; Figure draw; } kFigures[] = {
      {"line", [](Canvas& c) { c.Line(3, 4, 90, 61); }},
      {"polyline closed", [](Canvas& c) {
         c.Line(10, 10, 80, 10); c.Line(80, 10, 80, 60); c.Line(80, 60, 10, 60); c.Line(10, 60, 10, 10);
       }},
      {"dash-dot line", [](Canvas& c) { c.DrawStyle = 3; c.Line(0, 70, 99, 2); }},
      {"wide line", [](Canvas& c) { c.DrawWidth = 4; c.Line(5, 50, 95, 30); }},
      {"circle", [](Canvas& c) { c.Circle(50, 40, 30, c.ForeColor); }},
      {"arc with radius lines", [](Canvas& c) { c.Circle(50, 40, 30, c.ForeColor, -0.3, -4.0); }},
      {"wide arc with radius lines", [](Canvas& c) {
         c.DrawWidth = 3; c.Circle(50, 40, 25, c.ForeColor, -5.5, -1.0);
       }},
      {"dotted circle", [](Canvas& c) { c.DrawStyle = 2; c.Circle(40, 40, 33, c.ForeColor); }},
      {"circle crossing the edge", [](Canvas& c) { c.Circle(95, 0, 40, c.ForeColor); }},
      {"wide point", [](Canvas& c) { c.DrawWidth = 5; c.PSet(1, 1); }},
      {"one-pixel steps round a square", [](Canvas& c) {
         for (int i = 0; i < 8; ++i) c.Line(20 + i, 20, 21 + i, 20 + (i % 2));
         c.Line(30, 30, 31, 31); c.Line(31, 31, 30, 32); c.Line(30, 32, 29, 31); c.Line(29, 31, 30, 30);
       }},
      {"pen polyline", [](Canvas& c) {
         c.SelectObject(c.CreatePen(platform::kStyleSolid, 1, c.ForeColor));
         c.MoveToEx(2, 2, nullptr); c.LineTo(60, 20); c.LineTo(30, 75); c.LineTo(2, 2);
       }},
  };
  for (const auto& f : kFigures) {
    // Copy mode on black shows the figure's pixel set; XOR of white onto
    // black must give the same set (a pixel hit twice would stay black).
    Canvas copy = Blank(100, 80);
    copy.ForeColor = kWhite;
    f.draw(copy);
    Canvas once = Blank(100, 80);
    once.ForeColor = kWhite;
    once.DrawMode = platform::kDrawModeXor;
    f.draw(once);
    EXPECT_GT(CountColour(copy, kWhite), 0) << f.what;
    EXPECT_EQ(Copy(once), Copy(copy)) << f.what;

    // Twice on a patterned raster restores it bit for bit.
    Canvas c = Blank(100, 80, 0x336699);
    c.ForeColor = 0x5A5A5A;
    c.Line(0, 0, 99, 79, 0x00FF00);
    c.Circle(20, 60, 15, 0xFF00FF);
    const auto before = Copy(c);
    c.DrawMode = platform::kDrawModeXor;
    f.draw(c);
    EXPECT_NE(Copy(c), before) << f.what;
    f.draw(c);
    EXPECT_EQ(Copy(c), before) << f.what;
  }
}

TEST(CanvasPens, SelectAndDeleteFollowTheDeviceContextRules) {
  Canvas c = Blank(20, 20);
  const int32_t red = c.CreatePen(platform::kStyleSolid, 1, kRed);
  const int32_t none = c.CreatePen(platform::kStyleNull, 1, kRed);
  EXPECT_GT(red, 0);
  EXPECT_NE(red, none);
  EXPECT_EQ(c.SelectObject(red), 0) << "the stock pen was selected";
  EXPECT_FALSE(c.DeleteObject(red)) << "a selected pen stays";
  EXPECT_EQ(c.SelectObject(none), red);
  EXPECT_TRUE(c.DeleteObject(red));
  EXPECT_EQ(c.SelectObject(red), 0) << "a deleted pen cannot be selected";
  platform::PixelPoint previous;
  c.MoveToEx(1, 1, nullptr);
  c.LineTo(15, 1);  // null pen: nothing
  EXPECT_EQ(CountColour(c, kRed), 0);
  c.MoveToEx(3, 4, &previous);
  EXPECT_EQ(previous, (platform::PixelPoint{15, 1})) << "LineTo left the position at its end";
  const uint64_t changes = c.ChangeCount();
  c.SelectObject(c.CreatePen(platform::kStyleSolid, 1, kRed));
  c.LineTo(3, 10);
  EXPECT_EQ(CountColour(c, kRed), 6);
  EXPECT_GT(c.ChangeCount(), changes);
}

TEST(CanvasPicture, PngRoundTripsAndFailuresAreReported) {
  const protamsu::testing::TempDrive temp("canvas_png");
  const fs::path& drive = temp.Root();
  Canvas c = Blank(64, 48, 0x102030);
  c.Line(0, 0, 63, 47, kRed);
  c.Circle(32, 24, 15, 0x00FF00);
  c.PSet(5, 40, 0xABCDEF);
  std::string error;
  ASSERT_TRUE(platform::SavePng(c, drive / "view.png", &error)) << error;
  platform::RasterImage back;
  ASSERT_TRUE(platform::LoadPng(drive / "view.png", &back, &error)) << error;
  EXPECT_EQ(back.width, 64);
  EXPECT_EQ(back.height, 48);
  EXPECT_EQ(back.pixels, Copy(c));

  EXPECT_FALSE(platform::SavePng(c, drive / "no such folder" / "v.png", &error));
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
  std::ofstream(drive / "broken.png") << "not a picture";
  EXPECT_FALSE(platform::LoadPng(drive / "broken.png", &back, &error));
  EXPECT_EQ(back.width, 64) << "a failed read leaves the image as it was";

  // A header claiming 100,000 x 100,000 pixels is refused before anything is taken for them.
  static constexpr unsigned char kHuge[] =
      "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x01\x86\xa0\x00\x01\x86\xa0\x08"
      "\x02\x00\x00\x00\x27\x30\x9c\x9f\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63\x60\x80\x01\x00\x00\x0a"
      "\x00\x01\x7f\x80\x74\x5e\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82";
  std::ofstream(drive / "huge.png", std::ios::binary).write(reinterpret_cast<const char*>(kHuge), sizeof kHuge - 1);
  EXPECT_FALSE(platform::LoadPng(drive / "huge.png", &back, &error));
  EXPECT_NE(error.find("too large"), std::string::npos) << error;
  EXPECT_EQ(back.width, 64);
}

// A bitmap an image tool reads, and a write that fails half way (a full
// disk, here a file-size limit) leaves the picture there was and nothing
// beside it.
TEST(CanvasPicture, ABitmapIsWrittenWholeOrNotAtAll) {
  const protamsu::testing::TempDrive temp("canvas_bmp");
  const fs::path& drive = temp.Root();
  platform::RasterImage image;
  image.width = 300, image.height = 200;
  image.pixels.assign(300 * 200, 0xFF000000u);
  image.pixels[0] = 0xFFFF0000u;
  std::string error;
  ASSERT_TRUE(platform::SaveBmp(image, drive / "clip.bmp", &error)) << error;
  EXPECT_EQ(fs::file_size(drive / "clip.bmp"), 54u + 900u * 200u);
  const fs::path out = drive / "clip.id";
  if (std::system(("identify -format '%w %h %[pixel:p{0,0}]' '" + (drive / "clip.bmp").string() + "' > '" +
                   out.string() + "'").c_str()) == 0) {
    std::ifstream in(out);
    std::string seen;
    std::getline(in, seen);
    EXPECT_EQ(seen.substr(0, 8), "300 200 ") << seen;
    EXPECT_NE(seen.find("255,0,0"), std::string::npos) << "the top left pixel, red: " << seen;
  }
  fs::remove(out);

  std::ofstream(drive / "clip.bmp", std::ios::binary | std::ios::trunc) << "the picture there was";
  rlimit was{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &was), 0);
  auto* const oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = was;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool saved = platform::SaveBmp(image, drive / "clip.bmp", &error);
  setrlimit(RLIMIT_FSIZE, &was);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(saved);
  EXPECT_NE(error.find("clip.bmp"), std::string::npos) << error;
  std::ifstream in(drive / "clip.bmp", std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "the picture there was");
  EXPECT_EQ(std::distance(fs::directory_iterator(drive), {}), 1) << "no half-written file beside it";
}

TEST(CanvasView, PictureBoxViewFollowsDrawingAndResize) {
  Canvas c(30, 20);
  const platform::ui::RasterView& view = c.View();
  const uint64_t before = view.revision;
  c.Line(0, 0, 10, 10, kRed);
  EXPECT_GT(view.revision, before);
  c.Resize(64, 48);
  EXPECT_EQ(view.width, 64);
  EXPECT_EQ(view.height, 48);
  EXPECT_EQ(view.pixels, c.Pixels()) << "the new raster is published";
  EXPECT_EQ(view.revision, c.ChangeCount());
}

// What the backend repaints: every pixel a line changes lies in the damage
// (its strips when it lists them, else its box), whatever the width, mode
// and ends off the raster; a long slanted line and a frame are strips that
// hug them, a small part of their box.
TEST(CanvasView, DamageCoversEveryChangedPixelAndHugsTheLines) {
  Canvas c(320, 180);
  const platform::ui::RasterView& v = c.View();
  const auto repainted = [&] {  // as the backend does after its repaint
    v.damageX0 = v.damageX1 = 0;
    v.damageStripCount = 0;
    v.damageStripsFull = false;
  };
  const auto inDamage = [&](int32_t x, int32_t y) {
    if (x < v.damageX0 || x >= v.damageX1 || y < v.damageY0 || y >= v.damageY1) return false;
    if (v.damageStripCount == 0) return true;
    for (int32_t i = 0; i < v.damageStripCount; ++i) {
      const auto& d = v.damageStrips[i];
      if (x >= d.x0 && x < d.x1 && y >= d.y0 && y < d.y1) return true;
    }
    return false;
  };
  std::mt19937 rng(84);
  std::uniform_real_distribution<double> x(-150, 470), y(-100, 280);
  std::uniform_int_distribution<int> width(1, 5), style(0, 4);
  repainted();
  for (int n = 0; n < 400; ++n) {
    const std::vector<uint32_t> before(c.Pixels(), c.Pixels() + 320 * 180);
    c.DrawWidth = width(rng);
    c.DrawStyle = style(rng);
    c.DrawMode = n % 2 ? platform::kDrawModeXor : platform::kDrawModeCopy;
    // Three lines between looks, as a band erased and drawn again and one more.
    for (int k = 0; k < 3; ++k) c.Line(x(rng), y(rng), x(rng), y(rng), 0x00FF00 + n);
    int missed = 0;
    for (int32_t py = 0; py < 180; ++py)
      for (int32_t px = 0; px < 320; ++px)
        if (c.Pixels()[py * 320 + px] != before[static_cast<size_t>(py * 320 + px)] && !inDamage(px, py)) ++missed;
    ASSERT_EQ(missed, 0) << "line set " << n;
    repainted();
  }

  const auto stripArea = [&] {
    int64_t a = 0;
    for (int32_t i = 0; i < v.damageStripCount; ++i)
      a += int64_t(v.damageStrips[i].x1 - v.damageStrips[i].x0) * (v.damageStrips[i].y1 - v.damageStrips[i].y0);
    return a;
  };
  const auto boxArea = [&] { return int64_t(v.damageX1 - v.damageX0) * (v.damageY1 - v.damageY0); };
  c.DrawWidth = 1;
  c.DrawStyle = 0;
  c.DrawMode = platform::kDrawModeXor;
  c.Line(10, 8, 300, 170, kWhite);  // a band from its anchor, erased and drawn a pixel on
  c.Line(10, 8, 301, 170, kWhite);
  ASSERT_GT(v.damageStripCount, 0);
  EXPECT_LT(stripArea() * 5, boxArea()) << "a long line's strips are a fraction of its box";
  repainted();
  for (const double at : {300.0, 301.0})
    for (const auto& [ax, ay, bx, by] : {std::array<double, 4>{10, 8, at, 8}, {at, 8, at, 170}, {at, 170, 10, 170},
                                         {10, 170, 10, 8}})
      c.Line(ax, ay, bx, by, kWhite);
  ASSERT_GT(v.damageStripCount, 0);
  EXPECT_LE(v.damageStripCount, 8);
  EXPECT_LT(stripArea() * 5, boxArea()) << "a frame is its four sides";
  c.Cls();
  EXPECT_EQ(v.damageStripCount, 0) << "the whole raster: the box";
  EXPECT_EQ(boxArea(), 320 * 180);
}

// A line given the pixels of its ends draws what the line of the ends draws,
// ends far off, cut, infinite or NaN included, in every width, style and mode.
TEST(CanvasView, ALineFromMappedEndsDrawsAsTheLine) {
  std::mt19937 rng(8484);
  std::uniform_real_distribution<double> near(-40, 360), far(-3e9, 3e9);
  const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -1e300};
  Canvas a(320, 180), b(320, 180);
  for (Canvas* c : {&a, &b}) c->Scale(-10, 190, 330, -5);
  for (int n = 0; n < 3000; ++n) {
    double v[4];
    for (double& x : v) x = n % 7 == 0 ? far(rng) : near(rng);
    if (n % 53 == 0) v[n % 4] = odd[n % 3];
    for (Canvas* c : {&a, &b}) {
      c->DrawWidth = 1 + n % 3;
      c->DrawStyle = n % 5;
      c->DrawMode = n % 2 ? platform::kDrawModeXor : platform::kDrawModeCopy;
    }
    a.Line(v[0], v[1], v[2], v[3], 0x00A0FF + n);
    b.Line(v[0], v[1], v[2], v[3], b.ToPixel(v[0], v[1]), b.ToPixel(v[2], v[3]), 0x00A0FF + n);
    ASSERT_TRUE(std::equal(a.Pixels(), a.Pixels() + 320 * 180, b.Pixels())) << n;
    ASSERT_TRUE(a.CurrentX == b.CurrentX || (std::isnan(a.CurrentX) && std::isnan(b.CurrentX))) << n;
  }
}

// A damaged layout asking for a raster no screen has is refused whole,
// before anything is allocated; the canvas keeps what it had.
TEST(CanvasView, ARasterAboveTheCapIsRefused) {
  Canvas c(30, 20);
  EXPECT_FALSE(c.Resize(1500000, 1500000));
  EXPECT_FALSE(c.Resize(platform::kMaxCanvasSide + 1, 10));
  EXPECT_EQ(c.Width(), 30);
  EXPECT_EQ(c.Height(), 20);
  EXPECT_TRUE(c.Resize(platform::kMaxCanvasSide, 1));
  EXPECT_EQ(c.Width(), platform::kMaxCanvasSide);
  const Canvas big(2000000, 5);
  EXPECT_EQ(big.Width(), platform::kMaxCanvasSide);
}

namespace {

// The mapping Line and ToPixel used before their shortcuts: two divisions
// and nearbyint a point. Kept here as the reference they must match.
double PreviousQuotient(double v, double origin, int32_t size, double scale) { return (v - origin) * size / scale; }
platform::PixelPoint PreviousToPixel(const Canvas& c, double x, double y) {
  auto clamp = [](double v) {
    if (std::isnan(v)) return int32_t(0);
    return int32_t(std::clamp(v, -2147483648.0, 2147483647.0));
  };
  return {clamp(std::nearbyint(PreviousQuotient(x, c.ScaleLeft, c.Width(), c.ScaleWidth))),
          clamp(std::nearbyint(PreviousQuotient(y, c.ScaleTop, c.Height(), c.ScaleHeight)))};
}

// Random user scales and points, many of them on or a hair off half pixels.
struct ScaleAndPoints {
  std::mt19937_64 rng;
  explicit ScaleAndPoints(uint64_t seed) : rng(seed) {}
  double Uniform(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
  void Scale(Canvas& c) {
    const double widths[] = {double(c.Width()), c.Width() / 4.0, c.Width() * 3.7, -double(c.Width()), Uniform(1, 5000)};
    const double heights[] = {-double(c.Height()), c.Height() / 8.0, -c.Height() * 0.3, Uniform(-900, -1)};
    c.ScaleLeft = Pick(2) ? Pick(64) / 8.0 - 4 : Uniform(-1000, 1000);
    c.ScaleTop = Pick(2) ? Pick(64) / 8.0 : Uniform(-1000, 1000);
    c.ScaleWidth = widths[Pick(5)];
    c.ScaleHeight = heights[Pick(4)];
  }
  // A user coordinate along one axis, mostly near the raster.
  double Coordinate(double origin, int32_t size, double scale) {
    const double pixel = Pick(4) == 0 ? Uniform(-size, 2.0 * size) : Pick(3 * size) - size + 0.5;
    double v = origin + pixel * scale / size;
    switch (Pick(4)) {
      case 0: v = std::nextafter(v, Pick(2) ? 1e300 : -1e300); break;     // a hair off
      case 1: v = double(float(v)); break;                                // as the views pass floats
      case 2: v = origin + std::round(pixel * 16) / 16 * scale / size; break;  // a grid of sixteenths
      default: break;
    }
    return v;
  }
};

}  // namespace

TEST(CanvasLine, UserLinesDrawThePixelsOfThePreviousMapping) {
  // Each user line against a GDI line between the pixels the previous
  // mapping gave its ends, in XOR so a pixel set twice shows too.
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE(seed);
    ScaleAndPoints r(seed);
    Canvas lines = Blank(61, 43), reference = Blank(61, 43);
    r.Scale(lines);
    const int16_t widths[] = {1, 1, 2, 3};
    lines.DrawMode = reference.DrawMode = platform::kDrawModeXor;
    for (int n = 0; n < 300; ++n) {
      lines.DrawStyle = int16_t(r.Pick(5));
      lines.DrawWidth = widths[r.Pick(4)];
      const int32_t colour = 0x010203 * (1 + r.Pick(60));
      const double x1 = r.Coordinate(lines.ScaleLeft, 61, lines.ScaleWidth);
      const double y1 = r.Coordinate(lines.ScaleTop, 43, lines.ScaleHeight);
      const double x2 = r.Coordinate(lines.ScaleLeft, 61, lines.ScaleWidth);
      const double y2 = r.Coordinate(lines.ScaleTop, 43, lines.ScaleHeight);
      lines.Line(x1, y1, x2, y2, colour);
      const platform::PixelPoint a = PreviousToPixel(lines, x1, y1), b = PreviousToPixel(lines, x2, y2);
      const int32_t pen = reference.CreatePen(lines.DrawStyle, lines.DrawWidth, colour);
      reference.SelectObject(pen);
      reference.MoveToEx(a.x, a.y, nullptr);
      reference.LineTo(b.x, b.y);
      reference.SelectObject(0);
      reference.DeleteObject(pen);
      if (n % 20 == 19) {
        ASSERT_EQ(Copy(lines), Copy(reference)) << "after line " << n;
      }
    }
  }
}

TEST(CanvasScale, ToPixelAndPixelMapGiveThePreviousMappingsPixels) {
  for (uint64_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE(seed);
    ScaleAndPoints r(seed);
    Canvas c(97, 55);
    r.Scale(c);
    const platform::PixelMap map(c);
    for (int n = 0; n < 2000; ++n) {
      double x = r.Coordinate(c.ScaleLeft, 97, c.ScaleWidth), y = r.Coordinate(c.ScaleTop, 55, c.ScaleHeight);
      if (n % 100 == 7) x = std::nan("");
      if (n % 100 == 8) y = -HUGE_VAL;
      if (n % 100 == 9) x = 1e300;
      if (n % 100 == 10) y = c.ScaleTop + 2147483647.4 * c.ScaleHeight / 55;  // beyond int32 pixels
      const platform::PixelPoint want = PreviousToPixel(c, x, y);
      ASSERT_EQ(c.ToPixel(x, y), want) << x << " " << y;
      ASSERT_EQ(map(x, y), want) << x << " " << y;
      // A point its cell says is inside maps to that pixel.
      const double x2 = r.Coordinate(c.ScaleLeft, 97, c.ScaleWidth), y2 = r.Coordinate(c.ScaleTop, 55, c.ScaleHeight);
      if (map.Inside(map.CellOf(want), x2, y2)) {
        ASSERT_EQ(PreviousToPixel(c, x2, y2), want) << x2 << " " << y2;
      }
    }
  }
}
