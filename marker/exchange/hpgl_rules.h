// marker/exchange: the HP-GL instructions that both of the marker's HP-GL
// readers (the drawing of "LOAD HPGL", the pieces of "LOAD Pcs" and "LOAD
// All") take alike, on top of the scanner of common/hpgl_scan.h. Each reader
// hands every mnemonic and number on to one HpglRules and keeps only what it
// does with the points and labels.
//
//   PU PD      pen up, down; their numbers are points, as PA PR
//   PA PR      absolute, relative points: x, then y
//   IP         P1 and P2 in plotter units (x1, y1, x2, y2)
//   SC         user units xmin, xmax, ymin, ymax across P1..P2; an IP or SC
//              that would make a zero or infinite scale is ignored, and the
//              read goes on
//   DI         run, rise: the label direction; a run of 0 points up (+90
//              degrees) for a rise of 0 or more, down (-90) for a negative
//              rise; a run or rise over 1 counts as 0
//   SI         label width and height: halved
//   LO         label origin
// A point is in marker units: (user coordinate / user scale) + P1 / base,
// where the base is the plotter units per marker unit. A point that does
// not come out finite is out of range: the reader refuses the file.
#pragma once

#include <cstdint>
#include <string_view>

namespace marker::exchange {

class HpglRules {
 public:
  explicit HpglRules(float plotterUnitsPerUnit);

  void Mnemonic(std::string_view m);

  enum class Took {
    Other,       // not a point (a setting, or an instruction these rules do not hold)
    HalfPoint,   // the x of a point: its y is still to come
    Point,       // a whole point: X, Y
    OutOfRange,  // a point that is not finite
  };
  Took Number(std::string_view m, int32_t index, float v);

  // The last whole point, in marker units.
  float X = 0, Y = 0;
  bool PenDown = false;
  bool Relative = false;
  double Direction = 0;  // label direction, radians
  float HalfWidth = 0, HalfHeight = 0;
  int16_t Origin = 0;
  // The instruction read last left an x without its y (a cut file).
  bool HalfPointPending() const { return half_; }

 private:
  float base_, user_;
  float p1x_ = 0, p1y_ = 0, p2x_ = 0, p2y_ = 0;
  float xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
  double rx_ = 0, ry_ = 0;  // the point in user units over the user scale, before P1
  float run_ = 0;
  float x_ = 0;
  bool half_ = false;
};

}  // namespace marker::exchange
