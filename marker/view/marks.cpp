// marker/view: cut paths and measures over the marker (redraw.h).
#include <cmath>
#include <string>

#include "common/inch_eighths.h"
#include "common/vb_number.h"
#include "geometry/tools.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/view/texts.h"

namespace marker::view {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr int16_t kMeasurePen = 3;

float Direction(Program& p, float x1, float y1, float x2, float y2) {
  float q = 0;
  if (p.tools) {
    p.tools->Angles(x1, y1, x2, y2, q);
    return q;
  }
  q = static_cast<float>(std::atan2(y2 - y1, x2 - x1) / kDegToRad);
  return q < 0 ? q + 360 : q;
}

float Length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

void Circle(Program& p, float x, float y, float r, int32_t colour) { MkDrawArc(p, x, y, r, 0, 360, colour); }

void CutArrow(Program& p, float ax, float ay, float bx, float by, float barb, int32_t colour) {
  const double t = Direction(p, ax, ay, bx, by) * kDegToRad;
  for (double turn : {-30.0, 30.0}) {
    const double a = t + turn * kDegToRad;
    MkDrawLine(p, static_cast<float>(bx - barb * std::cos(a)), static_cast<float>(by - barb * std::sin(a)), bx, by,
               colour);
  }
}

}  // namespace

void DrawNcCutPath(Program& p, int16_t n, int16_t pen1, int16_t pen2, int16_t pen3) {
  const output::NcCutPathTable& nc = p.output.NcCutPath;
  if (n < 1 || n > nc.PieceCount || n > output::kMaxNcPieces) return;
  const float px = p.view.MarkerUnitsPerPixel;
  const float r = 2 * px, barb = 5 * px, threshold = 10 * px;
  const int32_t c1 = MkPenColour(p, pen1), c2 = MkPenColour(p, pen2), c3 = MkPenColour(p, pen3);
  const int32_t from = std::max<int32_t>(0, nc.Start[static_cast<size_t>(n)]);
  const int32_t to = std::min<int32_t>(static_cast<int32_t>(nc.Code.size()), nc.Start[static_cast<size_t>(n) + 1]);
  float bx = 0, by = 0, run = 0;
  int32_t colour = c1;
  bool arrowDone = false;
  bool firstIsMove = false;
  float fx = 0, fy = 0;
  auto code = [&](int32_t k) { return k < to ? nc.Code[static_cast<size_t>(k)] : int16_t{-1}; };
  for (int32_t k = from; k < to; ++k) {
    const float x = nc.X[static_cast<size_t>(k)], y = nc.Y[static_cast<size_t>(k)];
    const int16_t c = nc.Code[static_cast<size_t>(k)];
    if (c == output::kNcCut || c == output::kNcCutAlt) {
      MkDrawLine(p, bx, by, x, y, colour);
      run += Length(x - bx, y - by);
      if (!arrowDone && run >= threshold) {
        CutArrow(p, bx, by, x, y, barb, colour);
        run = barb;
        arrowDone = true;
        colour = c2;
      }
      if (code(k + 1) != c) {
        CutArrow(p, bx, by, x, y, barb, colour);
        run = barb;
      }
    } else {
      arrowDone = false;
      run = 0;
      if (c == output::kNcMove) {
        colour = c1;
        if (k == from) firstIsMove = true, fx = x, fy = y;
      } else {
        colour = c3;
      }
      if (c % 100 == 21) MkDrawLine(p, bx, by, x, y, colour);
      if (c == output::kNcNotch) Circle(p, x, y, r, colour);
      if (c == output::kNcNotchCross) {
        Circle(p, x, y, r, colour);
        MkDrawLine(p, x + r, y, x - r, y, colour);
        MkDrawLine(p, x, y + r, x, y - r, colour);
      }
    }
    bx = x, by = y;
    if (nc.LookVertex != 0) Circle(p, x, y, r, colour);
  }
  if (firstIsMove) Circle(p, fx, fy, r, c1);
  if (nc.LookSerial != 0) {
    const std::string digits = std::to_string(nc.Serial[static_cast<size_t>(n)]);
    const float h = 15 * px;
    float x = nc.LabelX[static_cast<size_t>(n)] - h * static_cast<float>(digits.size()) / 2;
    const float y = nc.LabelY[static_cast<size_t>(n)] - h / 2;
    for (char ch : digits) {
      MkDrawStrokeChar(p, static_cast<int16_t>(ch), x, y, 1, 0, h, h, c3);
      x += h / 2;
    }
  }
}

void DrawMeasureArrowHead(Program& p, float fromX, float fromY, float tipX, float tipY, float length, int32_t colour) {
  const double ux = fromX - tipX, uy = fromY - tipY;
  const double len = std::sqrt(ux * ux + uy * uy);
  if (len == 0) return;
  const double sx = ux / len * length, sy = uy / len * length;
  for (double deg : {-10.0, -5.0, 5.0, 10.0}) {
    const double a = deg * kDegToRad;
    const double rx = sx * std::cos(a) - sy * std::sin(a), ry = sx * std::sin(a) + sy * std::cos(a);
    MkDrawLine(p, tipX, tipY, static_cast<float>(tipX + rx), static_cast<float>(tipY + ry), colour);
  }
}

void DrawMarkerMeasures(Program& p, int16_t mode) {
  if (mode < 1 || mode > 3) return;
  command::MarkerStepTable& st = p.steps;
  float &x1 = st.PickX[1], &y1 = st.PickY[1], &x2 = st.PickX[2], &y2 = st.PickY[2];
  const float x3 = st.PickX[3], y3 = st.PickY[3];
  auto swapPoints = [&] {
    std::swap(x1, x2);
    std::swap(y1, y2);
  };
  const float px = p.view.MarkerUnitsPerPixel;
  const float h = 18 * px, w = 18 * px;
  const int32_t colour = MkPenColour(p, kMeasurePen);
  auto sign = [](float v) { return static_cast<float>((v > 0) - (v < 0)); };
  float c = 1, s = 0, v = 0;
  float f1x, f1y, f2x, f2y, e1x, e1y, e2x, e2y;
  if (mode == 1) {
    if (x1 > x2) swapPoints();
    v = x2 - x1;
    f1x = x1, f1y = y3, f2x = x2, f2y = y3;
    e1x = x1, e1y = y3 + sign(y3 - y1) * h / 2;
    e2x = x2, e2y = y3 + sign(y3 - y2) * h / 2;
  } else if (mode == 2) {
    if (y1 > y2) swapPoints();
    c = 0, s = 1;
    v = y2 - y1;
    f1x = x3, f1y = y1, f2x = x3, f2y = y2;
    e1x = x3 + sign(x3 - x1) * h / 2, e1y = y1;
    e2x = x3 + sign(x3 - x2) * h / 2, e2y = y2;
  } else {
    // Equal x: the lower point first, so that the dimension reads upwards.
    if (x1 > x2 || (x1 == x2 && y1 > y2)) swapPoints();
    const float a = y1 - y2, b = x2 - x1;
    v = Length(a, b);
    const double t = x1 != x2 ? std::atan(-a / b) : 90 * kDegToRad;
    c = static_cast<float>(std::cos(t)), s = static_cast<float>(std::sin(t));
    if (x1 == x2) c = 0, s = 1;
    const float D = a * x3 + b * y3 - (a * x1 + b * y1);
    const float o = v != 0 ? std::fabs(D) / v : 0;
    const float g = sign(D);
    const float nx = -s, ny = c;
    f1x = x1 + g * o * nx, f1y = y1 + g * o * ny;
    f2x = x2 + g * o * nx, f2y = y2 + g * o * ny;
    e1x = x1 + g * (h / 2 + o) * nx, e1y = y1 + g * (h / 2 + o) * ny;
    e2x = x2 + g * (h / 2 + o) * nx, e2y = y2 + g * (h / 2 + o) * ny;
  }
  // The value text.
  const int16_t digits = p.shell.settings.DimensionDecimals;
  const double scale = std::pow(10.0, digits);
  float value = static_cast<float>(std::floor(v * scale + 0.5) / scale);
  if (p.shell.settings.MkInchEighthsFlag != 0) value = common::ToEighthsNotation(value);
  const std::string text = vb::NumberText(value);
  const float L = h * static_cast<float>(text.size()) / 2;
  auto write = [&](float tx, float ty) {
    float x = tx + h * s / 2, y = ty - w * c / 2;
    for (unsigned char ch : text) {
      MkDrawStrokeChar(p, ch, x, y, c, s, h, w, colour);
      x += h * c / 2, y += w * s / 2;
    }
  };
  MkDrawLine(p, x1, y1, e1x, e1y, colour);
  if (v > 2 * h + L) {
    const float tx = f1x + ((f2x - f1x) - L * c) / 2, ty = f1y + ((f2y - f1y) - L * s) / 2;
    const float ex = tx + L * c, ey = ty + L * s;
    float sx = tx, sy = ty;
    if (mode == 1) sx -= 2 * px;
    if (mode == 2) sy -= 2 * px;
    MkDrawLine(p, sx, sy, f1x, f1y, colour);
    DrawMeasureArrowHead(p, tx, ty, f1x, f1y, h / 2, colour);
    write(tx, ty);
    MkDrawLine(p, ex, ey, f2x, f2y, colour);
    DrawMeasureArrowHead(p, ex, ey, f2x, f2y, h / 2, colour);
  } else {
    const float l1x = f1x - 2 * h * c, l1y = f1y - 2 * h * s;
    MkDrawLine(p, l1x, l1y, f1x, f1y, colour);
    DrawMeasureArrowHead(p, l1x, l1y, f1x, f1y, h / 2, colour);
    write(f1x - (2 * h + L) * c, f1y - (2 * h + L) * s);
    const float l2x = f2x + 2 * h * c, l2y = f2y + 2 * h * s;
    MkDrawLine(p, l2x, l2y, f2x, f2y, colour);
    DrawMeasureArrowHead(p, l2x, l2y, f2x, f2y, h / 2, colour);
  }
  MkDrawLine(p, x2, y2, e2x, e2y, colour);
}

}  // namespace marker::view
