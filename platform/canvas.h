// platform/canvas: the drawing area's raster. Stands where the picture
// control and its device context stood: the user scale, Line, Circle, PSet,
// Cls, draw mode copy and XOR, line style and width, and the GDI pen path
// (CreatePen, SelectObject, MoveToEx, LineTo, DeleteObject). The element
// drawing draws here; the window backend only shows Pixels().
//
// The raster is retained and never antialiased, so XOR previews are exact:
// drawing the same figure twice in XOR mode restores every pixel bit for bit.
//
// Pixel rules (the contract the point markers are laid out for):
//   - A user coordinate maps to a pixel by the user scale and is rounded to
//     the nearest pixel, halves to even.
//   - Line and LineTo set the first pixel and leave out the last one, like the
//     control's own Line and GDI's LineTo; a line whose two ends fall on the
//     same pixel draws nothing. A polyline made of consecutive calls
//     therefore touches each joint once, and a closed figure its first point
//     once.
//   - One call sets each pixel at most once, also a Circle with its radius
//     lines and a wide line, so an XOR figure has no holes. Two separate
//     calls that cross XOR their common pixels twice, as the control does.
//   - DrawStyle 1 to 4 dash a line of width 1 only; a wider line is solid, as
//     on the control. The dash pattern restarts with every call.
//   - A wide line is DrawWidth parallel one-pixel lines side by side across
//     its minor axis (no caps); a wide circle is a ring DrawWidth pixels
//     thick; a wide PSet a square.
//
// Colours are VB RGB longs (&H00BBGGRR) at the interface; the raster holds
// 0xFFRRGGBB words, the layout image libraries call RGB32.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "platform/ui_model.h"

namespace platform {

// DrawMode values of the control (only these two are used).
inline constexpr int16_t kDrawModeXor = 7;    // vbXorPen: pixel = pen Xor pixel
inline constexpr int16_t kDrawModeCopy = 13;  // vbCopyPen: pixel = pen

// DrawStyle and GDI pen style values; they coincide for 0 to 4.
inline constexpr int16_t kStyleSolid = 0;
inline constexpr int16_t kStyleDash = 1;
inline constexpr int16_t kStyleDot = 2;
inline constexpr int16_t kStyleDashDot = 3;
inline constexpr int16_t kStyleDashDotDot = 4;
inline constexpr int16_t kStyleNull = 5;  // PS_NULL: the pen draws nothing

// A GDI point in pixels, as MoveToEx reports the previous position.
struct PixelPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// Converts a VB colour (&H00BBGGRR) to the raster word (0xFFRRGGBB) and back.
constexpr uint32_t RasterWord(int32_t vbColour) {
  const auto c = static_cast<uint32_t>(vbColour);
  return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr int32_t VbColour(uint32_t word) {
  return static_cast<int32_t>(((word >> 16) & 0xFFu) | (word & 0xFF00u) | ((word & 0xFFu) << 16));
}

// The largest side of a raster, in pixels (a 16K screen; 1 GiB at most).
inline constexpr int32_t kMaxCanvasSide = 16384;

class Canvas {
 public:
  // A raster of width x height pixels cleared to BackColor, under the pixel
  // scale (ScaleWidth, ScaleHeight = the size). Sizes below 1 become 1.
  // Pixel sizes are taken between 1 and kMaxCanvasSide.
  Canvas(int32_t width, int32_t height);

  // ---- The control's properties: plain state read by every call. ----
  int32_t ForeColor = 0x000000;    // colour of calls that pass none
  int32_t BackColor = 0xFFFFFF;    // colour Cls fills with
  int16_t DrawMode = kDrawModeCopy;
  int16_t DrawStyle = kStyleSolid; // 0..4 solid, dash, dot, dash-dot, dash-dot-dot
  int16_t DrawWidth = 1;           // pixels; values below 1 count as 1
  // User scale: pixel x = (x - ScaleLeft) * width / ScaleWidth, likewise y
  // with ScaleTop, ScaleHeight and the height. A negative ScaleHeight with
  // ScaleTop at the top edge's y makes y grow upwards.
  double ScaleLeft = 0;
  double ScaleTop = 0;
  double ScaleWidth;               // defaults to the width in pixels
  double ScaleHeight;              // defaults to the height in pixels
  double CurrentX = 0;             // left at the end of the last Line, centre of Circle
  double CurrentY = 0;
  // The raster's physical width on the screen, millimetres; 0 unknown.
  double WidthMm = 0;

  // Sets the user scale so that (x1, y1) is the top-left corner and (x2, y2)
  // the bottom-right one, as the control's Scale method does.
  void Scale(double x1, double y1, double x2, double y2);
  // Changes the pixel size; the raster is cleared and the scale kept. A size
  // above kMaxCanvasSide on either side is refused (false) and nothing
  // changes: no screen is that large, and its raster would not fit in memory.
  bool Resize(int32_t width, int32_t height);

  // ---- Drawing in user units. ----
  void Cls();  // fills with BackColor; CurrentX and CurrentY become 0
  void Line(double x1, double y1, double x2, double y2);  // in ForeColor
  void Line(double x1, double y1, double x2, double y2, int32_t colour);
  // The same line for a caller that has mapped its ends already: a and b
  // are ToPixel(x1, y1) and ToPixel(x2, y2). A whole-marker redraw maps
  // every point to see whether it moves to another pixel.
  void Line(double x1, double y1, double x2, double y2, PixelPoint a, PixelPoint b, int32_t colour);
  // Circle or arc of radius r (horizontal user units) around (x, y). Angles in
  // radians, counter-clockwise as seen on the screen from the 3 o'clock
  // direction, from start to end. A negative angle draws, besides the arc, the
  // radius line from the centre to that end; its absolute value is the angle.
  // Angles beyond -2 pi .. 2 pi raise error 5, as on the control. An angle
  // of 0 has no sign: a radius line at 0 takes a tiny negative angle.
  void Circle(double x, double y, double r, int32_t colour);
  void Circle(double x, double y, double r, int32_t colour, double start, double end);
  void PSet(double x, double y);  // in ForeColor
  void PSet(double x, double y, int32_t colour);

  // ---- The device context's GDI pen path, in pixels. ----
  // Pen handles are positive; 0 is the stock pen (solid, width 1, black)
  // that is selected at first. DrawMode applies as on the control's DC.
  int32_t CreatePen(int32_t style, int32_t width, int32_t colour);
  // Selects a pen and returns the handle selected before, or 0 when `pen`
  // is no live pen (nothing changes then).
  int32_t SelectObject(int32_t pen);
  // Moves the current position; the previous one goes to *previous if given.
  bool MoveToEx(int32_t x, int32_t y, PixelPoint* previous);
  // Draws from the current position to (x, y), leaving out (x, y), which
  // becomes the current position.
  bool LineTo(int32_t x, int32_t y);
  // Frees a pen. A pen still selected is refused (false) and stays valid.
  bool DeleteObject(int32_t pen);

  // PaintPicture of another canvas's image: its pixels from (sx, sy) on are
  // copied to this raster's top-left corner, clipped to both rasters.
  void PaintPicture(const Canvas& source, int32_t sx, int32_t sy);

  // ---- For the window backend and for tests. ----
  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  int32_t Stride() const { return width_; }  // words per row
  const uint32_t* Pixels() const { return pixels_.data(); }
  // Grows with every call that may have changed pixels; the backend
  // repaints when it differs from the value it last showed.
  uint64_t ChangeCount() const { return view_.revision; }
  // What a picture box shows of this canvas (its `raster`); kept current
  // by every call, the pixel pointer included.
  const ui::RasterView& View() const { return view_; }
  // The VB colour of pixel (px, py); -1 outside the raster.
  int32_t PixelColour(int32_t px, int32_t py) const;
  // The pixel a user coordinate maps to, by the rules above. Inline: the
  // marker view asks it for every point of a whole-marker redraw.
  PixelPoint ToPixel(double x, double y) const {
    const double fx = (x - ScaleLeft) * width_ / ScaleWidth;
    const double fy = (y - ScaleTop) * height_ / ScaleHeight;
    constexpr double kInt = 2147483647.0;
    if (std::fabs(fx) <= kInt && std::fabs(fy) <= kInt)
      return {int32_t(RoundHalfEven(fx)), int32_t(RoundHalfEven(fy))};
    return FarPixel(fx, fy);
  }

  // Rounds to the nearest integer, halves to even, as std::nearbyint does
  // in the default rounding mode, for |v| up to kRoundBound: adding
  // 1.5 * 2^52 leaves no bits below the unit, so the addition itself rounds.
  // An addition and a subtraction, and no library call.
  static double RoundHalfEven(double v) {
    constexpr double kShift = 6755399441055744.0;  // 1.5 * 2^52
    return (v + kShift) - kShift;
  }
  static constexpr double kRoundBound = double(int64_t{1} << 51);

 private:
  struct Pen {
    int32_t style = kStyleSolid;
    int32_t width = 1;
    int32_t colour = 0;
    bool live = false;
  };
  struct Stroke;  // style, width, colour and mode of one drawing call

  // ToPixel of a pixel coordinate beyond the int32 range, infinite or NaN:
  // clamped to the range, NaN to 0.
  static PixelPoint FarPixel(double fx, double fy);

  // A segment in pixel coordinates, rounded to pixels; far ends cut first.
  void DrawSegment(double ax, double ay, double bx, double by, const Stroke& s);
  void DrawPixelLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, const Stroke& s);
  void DrawCircle(double x, double y, double r, int32_t colour, bool arc, double start, double end);
  void Changed();  // publishes the raster, raises its revision and damages all of it
  void Touched();  // raises the revision; the call damages what it draws
  // Widens the damage by columns x0..x1 and rows y0..y1, the ends left out.
  void Damage(int64_t x0, int64_t y0, int64_t x1, int64_t y1);
  // Damages the pixels of a line from (x0, y0) to (x1, y1), its strands up
  // to `reach` across: a slanted one as strips along it.
  void DamageLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int64_t reach);
  // The whole raster is damaged already, as a box: no call adds to it.
  bool WhollyDamaged() const {
    const ui::RasterView& v = view_;
    return v.damageStripsFull && v.damageX0 <= 0 && v.damageY0 <= 0 && v.damageX1 >= width_ && v.damageY1 >= height_;
  }
  static constexpr int64_t kDamageStripMinor = 12;  // pixels across a strip's minor axis
  static constexpr int64_t kMaxLinePieces = 48;

  int32_t width_;
  int32_t height_;
  std::vector<uint32_t> pixels_;  // row-major, Stride() words a row
  ui::RasterView view_;           // width, height, pixels and revision for the backend
  std::vector<Pen> pens_;         // index = handle; 0 is the stock pen
  int32_t selectedPen_ = 0;
  PixelPoint gdiPosition_;        // the device context's current position
  std::vector<int64_t> scratch_;  // pixel indices of one compound call
  // Line's pixel factors width / ScaleWidth and height / ScaleHeight, with
  // the scale they were taken for (NaN: none yet).
  double factorScaleWidth_ = std::numeric_limits<double>::quiet_NaN();
  double factorScaleHeight_ = std::numeric_limits<double>::quiet_NaN();
  double factorX_ = 0, factorY_ = 0;
};

// The pixels of many points under one user scale, each exactly the one
// ToPixel gives, without its two divisions a point: the scale's factors are
// taken once, and a point whose product lies too near a half pixel for the
// shortcut to be sure of its rounding is asked of ToPixel. For one drawing
// pass: the canvas's scale and size must not change while it is used.
class PixelMap {
 public:
  explicit PixelMap(const Canvas& canvas)
      : canvas_(canvas),
        left_(canvas.ScaleLeft),
        top_(canvas.ScaleTop),
        kx_(canvas.Width() / canvas.ScaleWidth),
        ky_(canvas.Height() / canvas.ScaleHeight) {}
  PixelPoint operator()(double x, double y) const {
    // ToPixel's quotient and this product differ by under 4.01 units in the
    // last place of the product; a product further than 16 such units from
    // every half pixel therefore rounds as the quotient does.
    const double gx = (x - left_) * kx_, gy = (y - top_) * ky_;
    const double rx = Canvas::RoundHalfEven(gx), ry = Canvas::RoundHalfEven(gy);
    constexpr double kUnits = 0x1p-49, kFar = 0x1p30;
    const double ax = std::fabs(gx), ay = std::fabs(gy);
    if (ax < kFar && ay < kFar && std::fabs(gx - rx) < 0.5 - ax * kUnits && std::fabs(gy - ry) < 0.5 - ay * kUnits)
      return {int32_t(rx), int32_t(ry)};
    return canvas_.ToPixel(x, y);
  }

  // The products a pixel's points surely have, less the margin in which the
  // shortcut is unsure; empty for a pixel far off.
  struct Cell {
    double xLo = 1, xHi = 0, yLo = 1, yHi = 0;
  };
  Cell CellOf(PixelPoint q) const {
    constexpr double kUnits = 0x1p-49, kFar = 0x1p29;
    const double nx = q.x, ny = q.y;
    if (!(std::fabs(nx) < kFar && std::fabs(ny) < kFar)) return {};
    const double mx = 0.5 - (std::fabs(nx) + 1) * kUnits, my = 0.5 - (std::fabs(ny) + 1) * kUnits;
    return {nx - mx, nx + mx, ny - my, ny + my};
  }
  // True when (x, y) surely maps to the pixel of `cell`; false tells nothing.
  bool Inside(const Cell& cell, double x, double y) const {
    const double gx = (x - left_) * kx_, gy = (y - top_) * ky_;
    return gx > cell.xLo && gx < cell.xHi && gy > cell.yLo && gy < cell.yHi;
  }

 private:
  const Canvas& canvas_;
  double left_, top_, kx_, ky_;
};

// Writes the raster as an 8-bit RGB PNG. On failure returns false with the
// reason in *error; a half-written file is removed.
bool SavePng(const Canvas& canvas, const std::filesystem::path& file, std::string* error);

// A raster read back from a PNG: width x height 0xFFRRGGBB words.
struct RasterImage {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};
// The largest picture LoadPng reads: a side and the pixels in all.
inline constexpr uint32_t kMaxPictureSide = 16384;
inline constexpr uint64_t kMaxPicturePixels = uint64_t{8192} * 8192;
// Reads an 8-bit RGB or RGBA PNG (reference images, saved pictures). On
// failure (also a picture above the sizes above) returns false with the
// reason in *error.
bool LoadPng(const std::filesystem::path& file, RasterImage* image, std::string* error);

// Writes the picture as a 24-bit Windows bitmap (the help window's example
// pictures, the saved pictures). On failure returns false with the reason in
// *error, and a file of that name stays as it was.
bool SaveBmp(const RasterImage& image, const std::filesystem::path& file, std::string* error);

}  // namespace platform
