// platform/plot_recorder: the recorded plot stream (see plot_recorder.h).
// Each call is built in place in Calls: moving a finished variant in makes
// GCC 12 see a string alternative it thinks may be read uninitialised.

#include "platform/plot_recorder.h"

#include <utility>

namespace platform {

void PlotRecorder::PlotSegment(float x1, float y1, float x2, float y2) {
  Calls.emplace_back(std::in_place_type<PlotSegmentCall>, PlotSegmentCall{x1, y1, x2, y2});
}

void PlotRecorder::PlotArc(float cx, float cy, float r, float start, float end) {
  Calls.emplace_back(std::in_place_type<PlotArcCall>, PlotArcCall{cx, cy, r, start, end});
}

void PlotRecorder::SelectPlotPen(int32_t pen) {
  Calls.emplace_back(std::in_place_type<PlotPenCall>, PlotPenCall{pen});
}

void PlotRecorder::SetPlotLineType(int16_t mode, int16_t lineType) {
  Calls.emplace_back(std::in_place_type<PlotLineTypeCall>, PlotLineTypeCall{mode, lineType});
}

void PlotRecorder::WritePlotLine(std::string_view line) {
  Calls.emplace_back(std::in_place_type<PlotLineCall>, PlotLineCall{std::string(line)});
}

}  // namespace platform
