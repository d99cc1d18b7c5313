// platform/plot_recorder: the plot stream as the drawing pass sees it. The
// element drawing sends every visible segment, arc, pen change and line type
// here while a plot pass runs; the plot writer turns them into a plotter's
// language. PlotRecorder keeps the calls in order, for tests and for a
// preview of what would be plotted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

class PlotStream {
 public:
  virtual ~PlotStream() = default;
  // A straight stroke from (x1, y1) to (x2, y2), drawing units.
  virtual void PlotSegment(float x1, float y1, float x2, float y2) = 0;
  // The arc of radius r around (cx, cy) from `start` to `end` degrees,
  // counter-clockwise; a circle is 0 to 360.
  virtual void PlotArc(float cx, float cy, float r, float start, float end) = 0;
  // A pen number (relative pens) or an RGB colour (colour pens).
  virtual void SelectPlotPen(int32_t pen) = 0;
  // Mode 0: the element line type `lineType` (0 to 4); any other mode: the
  // cut line type of the second pass.
  virtual void SetPlotLineType(int16_t mode, int16_t lineType) = 0;
  // One line the drawing pass writes as it stands ("LT;", a piece header).
  virtual void WritePlotLine(std::string_view line) = 0;
};

struct PlotSegmentCall {
  float x1, y1, x2, y2;
  bool operator==(const PlotSegmentCall&) const = default;
};
struct PlotArcCall {
  float cx, cy, r, start, end;
  bool operator==(const PlotArcCall&) const = default;
};
struct PlotPenCall {
  int32_t pen;
  bool operator==(const PlotPenCall&) const = default;
};
struct PlotLineTypeCall {
  int16_t mode, lineType;
  bool operator==(const PlotLineTypeCall&) const = default;
};
struct PlotLineCall {
  std::string line;
  bool operator==(const PlotLineCall&) const = default;
};
using PlotCall = std::variant<PlotSegmentCall, PlotArcCall, PlotPenCall, PlotLineTypeCall, PlotLineCall>;

// Out of line (plot_recorder.cpp), so that a caller of a PlotStream does not
// inline the recorder's vector growth on speculation.
class PlotRecorder final : public PlotStream {
 public:
  void PlotSegment(float x1, float y1, float x2, float y2) override;
  void PlotArc(float cx, float cy, float r, float start, float end) override;
  void SelectPlotPen(int32_t pen) override;
  void SetPlotLineType(int16_t mode, int16_t lineType) override;
  void WritePlotLine(std::string_view line) override;

  std::vector<PlotCall> Calls;  // in the order they were made
};

}  // namespace platform
