// marker/output: Vudo's plot stream writers. While the marker is plotted
// (PlotPassState 2) the drawing sends its clipped lines and arcs here, and
// the piece writer and the plot driver call the writers directly. Each turns
// a segment, arc, page change, pen, cut line type or line class into the
// words of the plotter type (MkPlotterType), one line each ended by CR LF:
//
//   0..5, 8, 9  HP-GL; type 1 draws by "PU"/"PD" with coordinates and shifts
//               every later page along X by the page length
//   6           the colon dialect: relative ";:U", ";:D", ";:CA" steps whose
//               fractions are carried
//   7           the letter dialect: "U", "D" with absolute coordinates
//
// The step transform, relative steps and chords are the shared plot core's
// (platform/plot_dialect.h); the number forms below, the end swap, type 1's
// page shift, the line classes, the cut line and the pens are Vudo's.
// The state lives in OutputState::PlotStream, so that the pen and the line
// type survive from one plot to the next as the plotter keeps them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/plot_recorder.h"

namespace marker {
struct Program;
}

namespace marker::output {

// A plot that cannot be made; the plot driver tells why and hands nothing
// on.
struct PlotError {
  std::string why;
};

// Plot numbers. Every number a plotter gets is a whole number in plain
// digits, never an exponent ("PD1.981436E+07" is refused by plotters and
// hp2xx alike). A coordinate that is not finite or lies past what the
// dialects hold raises PlotError, so the plot is refused before it is sent.
inline constexpr double kMostPlotCoordinate = 1073741823;  // 2^30 - 1: HP-GL/2's integer range
// "12", "-7": the value truncated toward zero, as the steps are.
std::string PlotNumber(double v);
// " 12 ", "-7 ": the same in the form of the colon and letter dialects.
std::string PlotListNumber(double v);
// A line pattern's length or an arc's angle, which may have a fraction:
// plain digits with at most four decimals ("0.5", "-90").
std::string PlotDecimal(double v);

class MkPlotStreamWriter final : public platform::PlotStream {
 public:
  explicit MkPlotStreamWriter(Program& p) : p_(p) {}

  // The segment from (x1, y1) to (x2, y2). A segment whose far end is nearer
  // the pen is drawn backwards (not type 6, nor with MkKeepSegmentDirection
  // but for type 7); one starting where the pen stands is a single draw.
  void EmitPenMove(float x1, float y1, float x2, float y2);
  // The arc from a1 to a2 degrees (toward a2); a pen-up move to its start
  // always, nothing for a radius below 0.001.
  void PlotArc(float cx, float cy, float r, float a1, float a2) override;
  // The page change; pageLength (plotter units) for types 5 and 6.
  void PageAdvance(float pageLength);
  // Makes `pen` current; returns the pen written, -1 when this pass does not
  // plot it (the caller skips its lines), or `pen` when pens are not written.
  int16_t SelectPen(int16_t pen);
  // The cut line type: 0 off, any other value on; written only when changed.
  void SelectLineType(int16_t state);
  // The line type of a line class: 0 solid, 1 to 4, 11, 12; written always.
  void SetLineClass(int16_t lineClass);

  // platform::PlotStream, for the drawing: mode 0 a line class, any other
  // mode the cut line type.
  void PlotSegment(float x1, float y1, float x2, float y2) override { EmitPenMove(x1, y1, x2, y2); }
  void SelectPlotPen(int32_t pen) override;
  void SetPlotLineType(int16_t mode, int16_t lineType) override;
  void WritePlotLine(std::string_view line) override;

  const std::string& Text() const { return text_; }
  void Clear() { text_.clear(); }
  // The segments and arcs drawn since the writer was made: 0, and the plot
  // draws nothing.
  int64_t Strokes() const { return strokes_; }

 private:
  float StepX(float x) const;
  float StepY(float y) const;
  // Type 1's shift of every X by the pages already finished.
  float PageShift() const;
  void RelativeStep(float x, float y, float& dx, float& dy);
  void PenUpTo(int16_t type, float x, float y);
  void DrawTo(int16_t type, float x, float y);

  Program& p_;
  std::string text_;
  int64_t strokes_ = 0;
};

// A new plot run or a page set-up that selects pen 1 by itself: the pen and
// the cut line type are forgotten, so the next ones asked for are written;
// the pen is lifted (LiftedPen).
void ForgetPlotPen(Program& p);

// A pen change or pen-up word was written: the next segment starts with a
// pen-down move even where the pen stands.
void LiftedPen(Program& p);

}  // namespace marker::output
