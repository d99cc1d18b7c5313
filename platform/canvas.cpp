// platform/canvas: the raster behind the drawing area. The rules the pixels
// follow are stated in canvas.h; this file implements them.
#include "platform/canvas.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <new>
#include <numbers>

#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace platform {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
// Pixel coordinates are kept within this bound so that the line stepping's
// products stay inside 64 bits; a segment reaching beyond is first cut, in
// floating point, to a square of half this size around the raster.
constexpr double kPixelBound = double(1 << 28);
constexpr double kCutBound = double(1 << 27);
// Circles with a radius beyond this many pixels are not drawn: the drawing
// code turns such nearly straight arcs into chords before they come here.
constexpr double kMaxRadiusPixels = double(1 << 22);

// Dash patterns of the one-pixel styles, as GDI's cosmetic pens draw them:
// bit i of `on` says whether step i (modulo `length`) is drawn.
struct DashPattern {
  int32_t length;  // 0: solid
  uint32_t on;
};
constexpr uint32_t Runs(std::initializer_list<int> runs) {
  uint32_t bits = 0;
  int at = 0;
  bool draw = true;
  for (int n : runs) {
    for (int i = 0; i < n; ++i, ++at)
      if (draw) bits |= 1u << at;
    draw = !draw;
  }
  return bits;
}
constexpr DashPattern kDashPatterns[] = {
    {0, 0},                                    // 0 solid
    {24, Runs({18, 6})},                       // 1 dash
    {6, Runs({3, 3})},                         // 2 dot
    {24, Runs({9, 6, 3, 6})},                  // 3 dash-dot
    {24, Runs({9, 3, 3, 3, 3, 3})},            // 4 dash-dot-dot
};

int64_t FloorDiv(int64_t a, int64_t b) {  // b > 0
  int64_t q = a / b;
  if ((a % b != 0) && (a < 0)) --q;
  return q;
}
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// Liang-Barsky cut of a segment to the square |x|, |y| <= bound; false when
// nothing of it lies inside.
bool CutToSquare(double& x0, double& y0, double& x1, double& y1, double bound) {
  double t0 = 0, t1 = 1;
  const double dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 + bound, bound - x0, y0 + bound, bound - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) t0 = std::max(t0, t);
    else t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  const double ax = x0, ay = y0;
  x0 = ax + t0 * dx;
  y0 = ay + t0 * dy;
  x1 = ax + t1 * dx;
  y1 = ay + t1 * dy;
  return true;
}

// Walks the pixels of the line from (x0, y0) towards (x1, y1), leaving out
// the end, that fall on a width x height raster, calling put(index, step)
// for each. Step i of the major axis lies on the minor axis at
// Floor((2 * dMinor * i + dMajor) / (2 * dMajor)), the nearest pixel with
// halves away from the start; the clipped walk starts at the first visible
// step with the same error term, so clipping never moves a pixel. `offset`
// shifts the walk across the minor axis (the strands of a wide line).
template <class Put>
void WalkLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t offset, int32_t width,
              int32_t height, Put put) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t b = xMajor ? std::llabs(dx) : std::llabs(dy);  // major run
  const int64_t a = xMajor ? std::llabs(dy) : std::llabs(dx);  // minor run
  if (b == 0) return;
  const int64_t sMaj = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t sMin = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t m0 = xMajor ? x0 : y0;
  const int64_t n0 = (xMajor ? y0 : x0) + offset;
  const int64_t majExtent = xMajor ? width : height;
  const int64_t minExtent = xMajor ? height : width;

  // The steps on the raster, iLo..iHi, and the minor offset q and error term
  // of the first. With both ends on the raster every step is.
  int64_t iLo = 0, iHi = b - 1, q = 0, err = b;
  const bool inside = offset == 0 && x0 >= 0 && x1 >= 0 && x0 < width && x1 < width && y0 >= 0 &&
                      y1 >= 0 && y0 < height && y1 < height;
  if (!inside) {
    if (sMaj > 0) {
      iLo = std::max(iLo, -m0);
      iHi = std::min(iHi, majExtent - 1 - m0);
    } else {
      iLo = std::max(iLo, m0 - (majExtent - 1));
      iHi = std::min(iHi, m0);
    }
    // The minor coordinate must stay on the raster: q(i) within [qLo, qHi].
    const int64_t qLo = sMin > 0 ? -n0 : n0 - (minExtent - 1);
    const int64_t qHi = sMin > 0 ? minExtent - 1 - n0 : n0;
    if (qLo > qHi) return;
    if (a == 0) {
      if (qLo > 0 || qHi < 0) return;
    } else {
      iLo = std::max(iLo, CeilDiv(2 * b * qLo - b, 2 * a));
      iHi = std::min(iHi, FloorDiv(2 * b * (qHi + 1) - b - 1, 2 * a));
    }
    if (iLo > iHi) return;
    const int64_t num = 2 * a * iLo + b;
    q = FloorDiv(num, 2 * b);
    err = num - q * 2 * b;  // 0 <= err < 2b
  }
  int64_t maj = m0 + sMaj * iLo;
  int64_t mnr = n0 + sMin * q;
  int64_t index = xMajor ? mnr * width + maj : maj * width + mnr;
  const int64_t majStep = xMajor ? sMaj : sMaj * width;
  const int64_t minStep = xMajor ? sMin * width : sMin;
  for (int64_t i = iLo; i <= iHi; ++i) {
    put(index, i);
    index += majStep;
    err += 2 * a;
    if (err >= 2 * b) {
      err -= 2 * b;
      index += minStep;
    }
  }
}

// The pixel offsets (dx, dy; y down) of a one-pixel circle of radius r,
// each once, by the midpoint rule.
template <class Put>
void WalkCircle(int64_t r, Put put) {
  if (r == 0) {
    put(0, 0);
    return;
  }
  int64_t x = 0, y = r, d = 1 - r;
  while (x <= y) {
    if (x == 0) {
      put(0, y); put(0, -y); put(y, 0); put(-y, 0);
    } else if (x == y) {
      put(x, y); put(-x, y); put(x, -y); put(-x, -y);
    } else {
      put(x, y); put(-x, y); put(x, -y); put(-x, -y);
      put(y, x); put(-y, x); put(y, -x); put(-y, -x);
    }
    if (d < 0) {
      d += 2 * x + 3;
    } else {
      d += 2 * (x - y) + 5;
      --y;
    }
    ++x;
  }
}

}  // namespace

struct Canvas::Stroke {
  uint32_t word;     // raster word of the colour
  bool xorMode;      // DrawMode 7
  int32_t style;     // 0..4 after the width rule; kStyleNull draws nothing
  int32_t width;     // pixels, at least 1
};

namespace {

// The style a stroke really draws with: dashes only at width 1; styles
// outside 0..5 (inside-frame and the like) draw solid.
int32_t EffectiveStyle(int32_t style, int32_t width) {
  if (style == kStyleNull) return kStyleNull;
  if (style < 0 || style > kStyleDashDotDot || width > 1) return kStyleSolid;
  return style;
}

}  // namespace

Canvas::Canvas(int32_t width, int32_t height)
    : ScaleWidth(std::clamp(width, 1, kMaxCanvasSide)),
      ScaleHeight(std::clamp(height, 1, kMaxCanvasSide)),
      width_(std::clamp(width, 1, kMaxCanvasSide)),
      height_(std::clamp(height, 1, kMaxCanvasSide)),
      pixels_(size_t(width_) * size_t(height_), RasterWord(0xFFFFFF)),
      pens_(1, Pen{kStyleSolid, 1, 0, true}) {
  Changed();
}

void Canvas::Changed() {
  view_.width = width_;
  view_.height = height_;
  view_.stride = width_;
  view_.pixels = pixels_.data();
  ++view_.revision;
  Damage(0, 0, width_, height_);
  view_.damageStripCount = 0;  // all of it: the box
  view_.damageStripsFull = true;
}

void Canvas::Touched() { ++view_.revision; }

void Canvas::Damage(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (WhollyDamaged()) return;  // a redraw after Cls: nothing to note
  x0 = std::max<int64_t>(x0, 0), y0 = std::max<int64_t>(y0, 0);
  x1 = std::min<int64_t>(x1, width_), y1 = std::min<int64_t>(y1, height_);
  if (x1 <= x0 || y1 <= y0) return;
  const ui::RasterView& v = view_;
  if (v.damageX1 <= v.damageX0) {
    v.damageX0 = int32_t(x0), v.damageY0 = int32_t(y0), v.damageX1 = int32_t(x1), v.damageY1 = int32_t(y1);
    // The backend emptied the box: the list starts again.
    v.damageStripCount = 0;
    v.damageStripsFull = false;
  } else {
    v.damageX0 = std::min(v.damageX0, int32_t(x0)), v.damageY0 = std::min(v.damageY0, int32_t(y0));
    v.damageX1 = std::max(v.damageX1, int32_t(x1)), v.damageY1 = std::max(v.damageY1, int32_t(y1));
  }
  if (v.damageStripsFull) return;
  const ui::RasterView::DamageStrip add{int32_t(x0), int32_t(y0), int32_t(x1), int32_t(y1)};
  const auto area = [](const ui::RasterView::DamageStrip& r) { return int64_t(r.x1 - r.x0) * (r.y1 - r.y0); };
  // A strip joins one it overlaps when their union paints no more than the
  // two would (the band erased and drawn again a pixel on); the pieces of
  // one line, which meet only at their corners, stay apart.
  for (int32_t i = v.damageStripCount - 1; i >= 0; --i) {
    ui::RasterView::DamageStrip& r = v.damageStrips[i];
    if (add.x0 >= r.x1 || r.x0 >= add.x1 || add.y0 >= r.y1 || r.y0 >= add.y1) continue;
    const ui::RasterView::DamageStrip u{std::min(r.x0, add.x0), std::min(r.y0, add.y0), std::max(r.x1, add.x1),
                                        std::max(r.y1, add.y1)};
    if (area(u) > area(r) + area(add)) continue;
    r = u;
    return;
  }
  if (v.damageStripCount == ui::RasterView::kMaxDamageStrips) {
    v.damageStripCount = 0;  // too many to be worth a region: the box
    v.damageStripsFull = true;
    return;
  }
  v.damageStrips[v.damageStripCount++] = add;
}

void Canvas::DamageLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t reach) {
  if (WhollyDamaged()) return;
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const int64_t minor = std::min(std::llabs(dx), std::llabs(dy));
  // Every pixel of the line lies within half a pixel of it across its major
  // axis, and each strand of a wide one within `reach`; a margin of one more
  // pixel covers the rounding.
  const int64_t margin = reach + 1;
  if (minor <= kDamageStripMinor) {
    Damage(std::min(x0, x1) - margin, std::min(y0, y1) - margin, std::max(x0, x1) + margin + 1,
           std::max(y0, y1) + margin + 1);
    return;
  }
  // The part on the raster (grown by the margin), as parameters of the segment.
  double t0 = 0, t1 = 1;
  const double lo[2] = {double(-margin), double(-margin)};
  const double hi[2] = {double(width_ + margin), double(height_ + margin)};
  const double from[2] = {double(x0), double(y0)}, d[2] = {double(dx), double(dy)};
  for (int axis = 0; axis < 2; ++axis) {
    if (d[axis] == 0) continue;
    double a = (lo[axis] - from[axis]) / d[axis], b = (hi[axis] - from[axis]) / d[axis];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a), t1 = std::min(t1, b);
  }
  if (!(t0 < t1)) return;
  // Pieces along the line, each about kDamageStripMinor pixels across its
  // minor axis: their boxes hug the line.
  const double across = double(minor) * (t1 - t0);
  const int64_t pieces = std::clamp<int64_t>(int64_t(std::ceil(across / kDamageStripMinor)), 1, kMaxLinePieces);
  for (int64_t k = 0; k < pieces; ++k) {
    const double ta = t0 + (t1 - t0) * double(k) / double(pieces);
    const double tb = t0 + (t1 - t0) * double(k + 1) / double(pieces);
    const double ax = from[0] + ta * d[0], ay = from[1] + ta * d[1];
    const double bx = from[0] + tb * d[0], by = from[1] + tb * d[1];
    Damage(int64_t(std::floor(std::min(ax, bx))) - margin, int64_t(std::floor(std::min(ay, by))) - margin,
           int64_t(std::ceil(std::max(ax, bx))) + margin + 1, int64_t(std::ceil(std::max(ay, by))) + margin + 1);
  }
}

void Canvas::Scale(double x1, double y1, double x2, double y2) {
  ScaleLeft = x1;
  ScaleTop = y1;
  ScaleWidth = x2 - x1;
  ScaleHeight = y2 - y1;
}

bool Canvas::Resize(int32_t width, int32_t height) {
  if (width > kMaxCanvasSide || height > kMaxCanvasSide) return false;
  width_ = std::max(width, 1);
  height_ = std::max(height, 1);
  factorScaleWidth_ = factorScaleHeight_ = std::numeric_limits<double>::quiet_NaN();  // the factors are taken anew
  pixels_.assign(size_t(width_) * size_t(height_), RasterWord(BackColor));
  Changed();
  return true;
}

PixelPoint Canvas::FarPixel(double fx, double fy) {
  auto clamp = [](double v) {
    if (std::isnan(v)) return int32_t(0);
    return int32_t(std::clamp(std::nearbyint(v), -2147483648.0, 2147483647.0));
  };
  return {clamp(fx), clamp(fy)};
}

void Canvas::Cls() {
  std::fill(pixels_.begin(), pixels_.end(), RasterWord(BackColor));
  CurrentX = 0;
  CurrentY = 0;
  Changed();
}

void Canvas::PaintPicture(const Canvas& source, int32_t sx, int32_t sy) {
  const int64_t x0 = std::max<int64_t>(0, -int64_t{sx}), y0 = std::max<int64_t>(0, -int64_t{sy});
  const int64_t w = std::min<int64_t>(width_, int64_t{source.width_} - sx);
  const int64_t h = std::min<int64_t>(height_, int64_t{source.height_} - sy);
  for (int64_t y = y0; y < h; ++y)
    for (int64_t x = x0; x < w; ++x)
      pixels_[size_t(y) * size_t(width_) + size_t(x)] = source.pixels_[size_t(y + sy) * size_t(source.width_) + size_t(x + sx)];
  Changed();
}

int32_t Canvas::PixelColour(int32_t px, int32_t py) const {
  if (px < 0 || py < 0 || px >= width_ || py >= height_) return -1;
  return VbColour(pixels_[size_t(py) * size_t(width_) + size_t(px)]);
}

// ---- Lines ----

void Canvas::DrawPixelLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Stroke& s) {
  if (s.style == kStyleNull) return;
  if (!WhollyDamaged()) DamageLine(x0, y0, x1, y1, s.width);  // the strands of a wide line on either side
  uint32_t* const px = pixels_.data();
  const DashPattern dash = kDashPatterns[s.style];
  const uint32_t xorWord = s.word & 0x00FFFFFFu;
  const uint32_t word = s.word;
  // A solid one-pixel step on the raster, the commonest line of a drawing at
  // a small scale: its first pixel alone, which is all the walk sets of it.
  if (s.width == 1 && dash.length == 0 && std::max(std::llabs(x1 - x0), std::llabs(y1 - y0)) == 1 && x0 >= 0 &&
      y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < width_ && x1 < width_ && y0 < height_ && y1 < height_) {
    uint32_t& at = px[size_t(y0) * size_t(width_) + size_t(x0)];
    at = s.xorMode ? at ^ xorWord : word;
    return;
  }
  // Strands of a wide line lie side by side across the minor axis, centred.
  const int64_t first = -(int64_t(s.width) - 1) / 2;
  for (int64_t k = first; k < first + s.width; ++k) {
    if (dash.length == 0) {
      if (s.xorMode)
        WalkLine(x0, y0, x1, y1, k, width_, height_, [=](int64_t i, int64_t) { px[i] ^= xorWord; });
      else
        WalkLine(x0, y0, x1, y1, k, width_, height_, [=](int64_t i, int64_t) { px[i] = word; });
    } else {
      const auto on = [dash](int64_t step) { return (dash.on >> (step % dash.length)) & 1u; };
      if (s.xorMode)
        WalkLine(x0, y0, x1, y1, k, width_, height_, [=](int64_t i, int64_t step) {
          if (on(step)) px[i] ^= xorWord;
        });
      else
        WalkLine(x0, y0, x1, y1, k, width_, height_, [=](int64_t i, int64_t step) {
          if (on(step)) px[i] = word;
        });
    }
  }
}

void Canvas::Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, ForeColor); }

namespace {

// The pixel of a product g = t * (size / scale) that surely rounds as the
// quotient t * size / scale does: the two differ by under 4.01 units in the
// last place of g, so a g further than 16 units from every half pixel and
// well inside the pixel bound rounds the same (and is not cut).
bool SurePixel(double g, int64_t& n) {
  const double a = std::fabs(g);
  const double r = Canvas::RoundHalfEven(g);
  if (!(a < kCutBound) || !(std::fabs(g - r) < 0.5 - a * 0x1p-49)) return false;
  n = int64_t(r);
  return true;
}

}  // namespace

void Canvas::Line(double x1, double y1, double x2, double y2, int32_t colour) {
  Touched();
  CurrentX = x2;
  CurrentY = y2;
  const int32_t width = std::max<int32_t>(DrawWidth, 1);
  const Stroke s{RasterWord(colour), DrawMode == kDrawModeXor, EffectiveStyle(DrawStyle, width), width};
  // The scale's factors are kept between calls; a line whose pixels are
  // sure from them needs no division.
  if (ScaleWidth != factorScaleWidth_ || ScaleHeight != factorScaleHeight_) {
    factorScaleWidth_ = ScaleWidth, factorScaleHeight_ = ScaleHeight;
    factorX_ = width_ / ScaleWidth, factorY_ = height_ / ScaleHeight;
  }
  int64_t ax, ay, bx, by;
  if (SurePixel((x1 - ScaleLeft) * factorX_, ax) && SurePixel((y1 - ScaleTop) * factorY_, ay) &&
      SurePixel((x2 - ScaleLeft) * factorX_, bx) && SurePixel((y2 - ScaleTop) * factorY_, by)) {
    DrawPixelLine(ax, ay, bx, by, s);
    return;
  }
  DrawSegment((x1 - ScaleLeft) * width_ / ScaleWidth, (y1 - ScaleTop) * height_ / ScaleHeight,
              (x2 - ScaleLeft) * width_ / ScaleWidth, (y2 - ScaleTop) * height_ / ScaleHeight, s);
}

void Canvas::Line(double x1, double y1, double x2, double y2, PixelPoint a, PixelPoint b, int32_t colour) {
  // Within the cut bound the pixels of the ends are the line's own; ends
  // farther out are cut first, as Line cuts them.
  // A NaN end, which ToPixel maps to 0, draws nothing there either.
  constexpr int32_t kSure = int32_t(kCutBound);
  const auto sure = [](int32_t v) { return v > -kSure && v < kSure; };  // no abs: ToPixel may give INT32_MIN
  if (!(sure(a.x) && sure(a.y) && sure(b.x) && sure(b.y)) ||
      std::isnan(x1) || std::isnan(y1) || std::isnan(x2) || std::isnan(y2)) {
    Line(x1, y1, x2, y2, colour);
    return;
  }
  Touched();
  CurrentX = x2;
  CurrentY = y2;
  const int32_t width = std::max<int32_t>(DrawWidth, 1);
  const Stroke s{RasterWord(colour), DrawMode == kDrawModeXor, EffectiveStyle(DrawStyle, width), width};
  DrawPixelLine(a.x, a.y, b.x, b.y, s);
}

void Canvas::DrawSegment(double ax, double ay, double bx, double by, const Stroke& s) {
  // One test for the usual segment: all four within the bound (a NaN fails
  // it). Only the others are checked for infinities and cut.
  if (!(std::fabs(ax) <= kPixelBound && std::fabs(ay) <= kPixelBound && std::fabs(bx) <= kPixelBound &&
        std::fabs(by) <= kPixelBound)) {
    if (!std::isfinite(ax) || !std::isfinite(ay) || !std::isfinite(bx) || !std::isfinite(by)) return;
    if (!CutToSquare(ax, ay, bx, by, kCutBound)) return;
  }
  static_assert(kPixelBound <= kRoundBound);
  DrawPixelLine(int64_t(RoundHalfEven(ax)), int64_t(RoundHalfEven(ay)), int64_t(RoundHalfEven(bx)),
                int64_t(RoundHalfEven(by)), s);
}

void Canvas::PSet(double x, double y) { PSet(x, y, ForeColor); }

void Canvas::PSet(double x, double y, int32_t colour) {
  Touched();
  CurrentX = x;
  CurrentY = y;
  const double fx = std::nearbyint((x - ScaleLeft) * width_ / ScaleWidth);
  const double fy = std::nearbyint((y - ScaleTop) * height_ / ScaleHeight);
  if (!std::isfinite(fx) || !std::isfinite(fy)) return;
  const int64_t w = std::max<int32_t>(DrawWidth, 1);
  const int64_t cx = int64_t(std::clamp(fx, -kPixelBound, kPixelBound));
  const int64_t cy = int64_t(std::clamp(fy, -kPixelBound, kPixelBound));
  const int64_t lo = -(w - 1) / 2;
  const int64_t xa = std::max<int64_t>(cx + lo, 0), xb = std::min<int64_t>(cx + lo + w, width_);
  const int64_t ya = std::max<int64_t>(cy + lo, 0), yb = std::min<int64_t>(cy + lo + w, height_);
  const uint32_t word = RasterWord(colour);
  const bool xorMode = DrawMode == kDrawModeXor;
  Damage(xa, ya, xb, yb);
  for (int64_t py = ya; py < yb; ++py)
    for (int64_t px = xa; px < xb; ++px) {
      uint32_t& p = pixels_[size_t(py * width_ + px)];
      p = xorMode ? p ^ (word & 0x00FFFFFFu) : word;
    }
}

// ---- Circles and arcs ----

void Canvas::Circle(double x, double y, double r, int32_t colour) {
  DrawCircle(x, y, r, colour, false, 0, 0);
}

void Canvas::Circle(double x, double y, double r, int32_t colour, double start, double end) {
  if (!(std::fabs(start) <= kTwoPi) || !(std::fabs(end) <= kTwoPi))
    vb::Raise(5, "Invalid procedure call or argument");
  DrawCircle(x, y, r, colour, true, start, end);
}

void Canvas::DrawCircle(double x, double y, double r, int32_t colour, bool arc, double start,
                        double end) {
  Touched();
  CurrentX = x;
  CurrentY = y;
  const double fcx = std::nearbyint((x - ScaleLeft) * width_ / ScaleWidth);
  const double fcy = std::nearbyint((y - ScaleTop) * height_ / ScaleHeight);
  const double rp = r * width_ / std::fabs(ScaleWidth);
  if (!std::isfinite(fcx) || !std::isfinite(fcy) || !(rp >= 0) || rp > kMaxRadiusPixels) return;
  const int32_t width = std::max<int32_t>(DrawWidth, 1);
  const int32_t style = EffectiveStyle(DrawStyle, width);
  if (style == kStyleNull) return;
  const int64_t R = int64_t(std::nearbyint(rp));
  const double reach = double(R) + width;
  if (fcx + reach < 0 || fcx - reach >= width_ || fcy + reach < 0 || fcy - reach >= height_) return;
  const int64_t cx = int64_t(fcx), cy = int64_t(fcy);
  const int64_t extent = int64_t(std::ceil(reach)) + 1;  // the ring and its radius lines
  Damage(cx - extent, cy - extent, cx + extent + 1, cy + extent + 1);

  // The sweep: counter-clockwise on the screen from |start| to |end|; equal
  // angles give the whole circle, as GDI's arc does.
  const double s = std::fabs(start), e = std::fabs(end);
  double sweep = e - s;
  if (sweep <= 0) sweep += kTwoPi;
  const bool whole = !arc || sweep >= kTwoPi;
  const auto inSweep = [&](int64_t dx, int64_t dy) {
    if (whole) return true;
    double t = std::atan2(double(-dy), double(dx));  // screen y grows downwards
    if (t < 0) t += kTwoPi;
    double rel = t - s;
    if (rel < 0) rel += kTwoPi;
    return rel <= sweep + 1e-12 || rel >= kTwoPi - 1e-12;
  };

  // Collect the pixel indices first, so that the radius lines and the arc
  // set each pixel once between them.
  scratch_.clear();
  const auto keep = [&](int64_t dx, int64_t dy) {
    const int64_t px = cx + dx, py = cy + dy;
    if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
    if (inSweep(dx, dy)) scratch_.push_back(py * width_ + px);
  };
  if (width == 1) {
    // Dashing of a circle: the pattern runs along the sweep's angle.
    const DashPattern dash = kDashPatterns[style];
    if (dash.length == 0 || R == 0) {
      WalkCircle(R, keep);
    } else {
      WalkCircle(R, [&](int64_t dx, int64_t dy) {
        double t = std::atan2(double(-dy), double(dx)) - s;
        if (t < 0) t += kTwoPi;
        const auto step = int64_t(t * double(R));
        if ((dash.on >> (step % dash.length)) & 1u) keep(dx, dy);
      });
    }
  } else {
    // A ring `width` pixels thick around the radius.
    const double rin = std::max(0.0, double(R) - width / 2.0);
    const double rout = double(R) + width / 2.0;
    const int64_t top = std::max<int64_t>(-int64_t(std::ceil(rout)), -cy);
    const int64_t bottom = std::min<int64_t>(int64_t(std::ceil(rout)), height_ - 1 - cy);
    for (int64_t dy = top; dy <= bottom; ++dy) {
      const double oy = rout * rout - double(dy * dy);
      if (oy <= 0) continue;
      const int64_t xo = int64_t(std::ceil(std::sqrt(oy))) - 1;  // |dx| <= xo: dx^2 < oy
      const double iy = rin * rin - double(dy * dy);
      const int64_t xi = iy > 0 ? std::max<int64_t>(int64_t(std::ceil(std::sqrt(iy))) - 1, 0) : 0;
      for (int64_t dx = xi; dx <= xo + 1; ++dx) {
        const double d2 = double(dx * dx + dy * dy);
        if (d2 < rin * rin || d2 >= rout * rout) continue;
        keep(dx, dy);
        if (dx != 0) keep(-dx, dy);
      }
    }
  }
  bool merged = false;
  if (arc && R > 0) {
    const auto radius = [&](double angle) {
      const int64_t ex = cx + int64_t(std::nearbyint(double(R) * std::cos(angle)));
      const int64_t ey = cy - int64_t(std::nearbyint(double(R) * std::sin(angle)));
      const int64_t first = -(int64_t(width) - 1) / 2;
      for (int64_t k = first; k < first + width; ++k)
        WalkLine(cx, cy, ex, ey, k, width_, height_, [&](int64_t i, int64_t) { scratch_.push_back(i); });
      merged = true;
    };
    if (start < 0) radius(s);
    if (end < 0) radius(e);
  }
  if (merged) {
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
  }
  const uint32_t word = RasterWord(colour);
  if (DrawMode == kDrawModeXor)
    for (int64_t i : scratch_) pixels_[size_t(i)] ^= word & 0x00FFFFFFu;
  else
    for (int64_t i : scratch_) pixels_[size_t(i)] = word;
}

// ---- GDI pens ----

int32_t Canvas::CreatePen(int32_t style, int32_t width, int32_t colour) {
  const Pen pen{style, std::max(width, 1), colour, true};
  for (size_t h = 1; h < pens_.size(); ++h)
    if (!pens_[h].live) {
      pens_[h] = pen;
      return int32_t(h);
    }
  pens_.push_back(pen);
  return int32_t(pens_.size() - 1);
}

int32_t Canvas::SelectObject(int32_t pen) {
  if (pen < 0 || size_t(pen) >= pens_.size() || !pens_[size_t(pen)].live) return 0;
  const int32_t before = selectedPen_;
  selectedPen_ = pen;
  return before;
}

bool Canvas::DeleteObject(int32_t pen) {
  if (pen <= 0 || size_t(pen) >= pens_.size() || !pens_[size_t(pen)].live) return false;
  if (pen == selectedPen_) return false;
  pens_[size_t(pen)].live = false;
  return true;
}

bool Canvas::MoveToEx(int32_t x, int32_t y, PixelPoint* previous) {
  if (previous) *previous = gdiPosition_;
  gdiPosition_ = {x, y};
  return true;
}

bool Canvas::LineTo(int32_t x, int32_t y) {
  Touched();
  const Pen& pen = pens_[size_t(selectedPen_)];
  const Stroke s{RasterWord(pen.colour), DrawMode == kDrawModeXor, EffectiveStyle(pen.style, pen.width),
                 pen.width};
  DrawSegment(gdiPosition_.x, gdiPosition_.y, x, y, s);
  gdiPosition_ = {x, y};
  return true;
}

// ---- PNG ----

namespace {

// libpng reports through these; the caller turns the jump into a message.
void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

struct PngFile {
  FILE* f = nullptr;
  ~PngFile() {
    if (f) std::fclose(f);
  }
};

}  // namespace

bool SavePng(const Canvas& canvas, const std::filesystem::path& file, std::string* error) {
  auto fail = [&](const std::string& why) {
    if (error) *error = why + ": " + file.string();
    std::error_code ec;
    std::filesystem::remove(file, ec);
    return false;
  };
  PngFile out;
  out.f = std::fopen(file.c_str(), "wb");
  if (!out.f) {
    if (error) *error = "Cannot create the picture file: " + file.string();
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return fail("Out of memory writing the picture file");
  }
  std::vector<png_byte> row(size_t(canvas.Width()) * 3);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return fail("Cannot write the picture file");
  }
  png_init_io(png, out.f);
  png_set_IHDR(png, info, png_uint_32(canvas.Width()), png_uint_32(canvas.Height()), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int32_t y = 0; y < canvas.Height(); ++y) {
    const uint32_t* src = canvas.Pixels() + size_t(y) * size_t(canvas.Stride());
    for (int32_t x = 0; x < canvas.Width(); ++x) {
      row[size_t(x) * 3 + 0] = png_byte(src[x] >> 16);
      row[size_t(x) * 3 + 1] = png_byte(src[x] >> 8);
      row[size_t(x) * 3 + 2] = png_byte(src[x]);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fflush(out.f) != 0 || std::ferror(out.f)) return fail("Cannot write the picture file");
  if (std::fclose(out.f) != 0) {
    out.f = nullptr;
    return fail("Cannot write the picture file");
  }
  out.f = nullptr;
  return true;
}

bool LoadPng(const std::filesystem::path& file, RasterImage* image, std::string* error) {
  PngFile in;
  in.f = std::fopen(file.c_str(), "rb");
  if (!in.f) {
    if (error) *error = "Cannot open the picture file: " + file.string();
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    if (error) *error = "Out of memory reading the picture file: " + file.string();
    return false;
  }
  RasterImage result;
  std::vector<png_byte> row;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error) *error = "The picture file is damaged: " + file.string();
    return false;
  }
  png_init_io(png, in.f);
  png_read_info(png, info);
  // The header is not trusted with the memory: a picture larger than any
  // screen or plot preview is refused before its pixels are taken.
  const png_uint_32 w = png_get_image_width(png, info), h = png_get_image_height(png, info);
  if (w > kMaxPictureSide || h > kMaxPictureSide || uint64_t(w) * h > kMaxPicturePixels) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error) *error = "The picture file is too large: " + file.string();
    return false;
  }
  // Any PNG becomes 8-bit RGBA: palettes and grey expanded, 16 bits cut.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_read_update_info(png, info);
  result.width = int32_t(png_get_image_width(png, info));
  result.height = int32_t(png_get_image_height(png, info));
  try {
    row.resize(png_get_rowbytes(png, info));
    result.pixels.resize(size_t(result.width) * size_t(result.height));
  } catch (const std::bad_alloc&) {
    png_destroy_read_struct(&png, &info, nullptr);
    if (error) *error = "Out of memory reading the picture file: " + file.string();
    return false;
  }
  for (int32_t y = 0; y < result.height; ++y) {
    png_read_row(png, row.data(), nullptr);
    for (int32_t x = 0; x < result.width; ++x) {
      const png_byte* p = &row[size_t(x) * 4];
      result.pixels[size_t(y) * size_t(result.width) + size_t(x)] =
          0xFF000000u | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
  }
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  *image = std::move(result);
  return true;
}

bool SaveBmp(const RasterImage& image, const std::filesystem::path& file, std::string* error) {
  const auto w = static_cast<uint32_t>(std::max(image.width, 0)), h = static_cast<uint32_t>(std::max(image.height, 0));
  if (uint64_t{w} * h != image.pixels.size() || w > kMaxPictureSide || h > kMaxPictureSide) {
    if (error) *error = "The picture has no valid size: " + file.string();
    return false;
  }
  const uint32_t rowBytes = (w * 3 + 3) & ~3u;  // rows are padded to four bytes
  const uint32_t dataBytes = rowBytes * h;
  std::vector<uint8_t> out(54 + size_t{dataBytes}, 0);
  auto put16 = [&](size_t at, uint32_t v) {
    out[at] = uint8_t(v);
    out[at + 1] = uint8_t(v >> 8);
  };
  auto put32 = [&](size_t at, uint32_t v) {
    put16(at, v & 0xFFFF);
    put16(at + 2, v >> 16);
  };
  out[0] = 'B';
  out[1] = 'M';
  put32(2, 54 + dataBytes);
  put32(10, 54);
  put32(14, 40);
  put32(18, w);
  put32(22, h);  // bottom-up
  put16(26, 1);
  put16(28, 24);
  put32(34, dataBytes);
  put32(38, 3780);  // 96 dpi
  put32(42, 3780);
  for (uint32_t y = 0; y < h; ++y) {
    uint8_t* row = out.data() + 54 + size_t{rowBytes} * (h - 1 - y);
    for (uint32_t x = 0; x < w; ++x) {
      const uint32_t px = image.pixels[size_t{y} * w + x];
      row[x * 3 + 0] = uint8_t(px);
      row[x * 3 + 1] = uint8_t(px >> 8);
      row[x * 3 + 2] = uint8_t(px >> 16);
    }
  }
  // Into a new file beside the old one, renamed over it once whole: a full
  // disk or a failed write leaves the old picture as it was. The temporary
  // is the text writer's kind, so a save clears what a killed one left.
  std::filesystem::path temp;
  const int fd = vb::OpenTemporaryFileBeside(file, temp);
  struct Released {
    const std::filesystem::path& temp;
    ~Released() { vb::ReleaseTemporaryFile(temp); }
  } released{temp};
  std::FILE* f = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  if (!f) {
    if (fd >= 0) ::close(fd);
    if (fd >= 0) ::unlink(temp.c_str());
    if (error) *error = "Cannot create the picture file: " + file.string();
    return false;
  }
  const bool written = std::fwrite(out.data(), 1, out.size(), f) == out.size() && std::fflush(f) == 0;
  if (std::fclose(f) != 0 || !written) {
    if (error) *error = "Cannot write the picture file: " + file.string();
    ::unlink(temp.c_str());
    return false;
  }
  // The temporary is readable by its owner alone; a picture is read like
  // any other file the user writes.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::chmod(temp.c_str(), 0666 & ~mask);
  std::error_code ec;
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    ::unlink(temp.c_str());
    if (error) *error = "Cannot write the picture file: " + file.string();
    return false;
  }
  return true;
}

}  // namespace platform
