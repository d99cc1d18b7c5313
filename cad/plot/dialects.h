// cad/plot: the plot stream writer. The drawing pass, switched to the
// plotter, sends every segment, arc, pen and line type to the open
// PlotStreamWriter, which turns them into the language of the current
// plotter type (CurrentPlotterType, PlotNcCutFlag) and keeps the lines in
// order, each ended by CR LF:
//
//   type 0          HP-GL; with "NC Cut/DIZ" the Gerber-style cutter code
//   1               HP-GL whose arcs carry their points in "PU" and "PD"
//   2, 3, 5, 8, 9   HP-GL
//   4               HP-GL/2
//   6               LP7200: relative ";:U", ";:D", ";:CA" moves
//   7               LP4000: "U" and "D" moves
//
// Coordinates are whole plotter steps through the page's PlotStepTransform.
// The plot job opens the writer, calls the header, page advance and trailer
// around the pages and hands the bytes on.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/plot_dialect.h"
#include "platform/plot_recorder.h"

namespace tamsu {
struct Program;
}

namespace tamsu::plot {

// The plotter type table: the list names, in list order the codes 1 to 9 and
// then 0 ("DIZ").
inline constexpr std::string_view kPlotterTypeNames[10] = {
    "DIZ", "HP7580B", "HP7596A", "HP7596B", "HP2848(HPGL/2)", "WILD", "LP7200", "LP4000", "AC1650", "XP1250"};

// The number forms of the shared plot core: plain (1234, -56, 43180.5) and
// padded (" 12 ", "-7 ").
using platform::plot::PaddedNumber;
using platform::plot::PlainNumber;

class PlotStreamWriter final : public platform::PlotStream {
 public:
  explicit PlotStreamWriter(Program& p) : p_(p) {}

  void PlotSegment(float x1, float y1, float x2, float y2) override;
  void PlotArc(float cx, float cy, float r, float a1, float a2) override;
  void SelectPlotPen(int32_t pen) override;
  // mode 0: `lineType` is the element's style digit (CurrentElementLineType).
  void SetPlotLineType(int16_t mode, int16_t lineType) override;
  void WritePlotLine(std::string_view line) override;

  // The job's opening lines, the lines between two pages (the pen's position
  // is forgotten) and the closing lines.
  void WritePlotHeader();
  void WritePageAdvance();
  void WritePlotTrailer();

  // The stream so far, every line ended by CR LF.
  const std::string& Text() const { return text_; }
  // Forgets the lines written (a split job starts its next part afresh).
  void Clear() { text_.clear(); }

 private:
  float StepX(float x) const;
  float StepY(float y) const;
  bool Gerber() const;
  // The relative move of dialect 6 to (x, y): the whole steps with their
  // carries; PrevX, PrevY move to the point.
  void RelativeSteps(float x, float y, float& sx, float& sy);
  // The pen-up move to the steps (x, y) that arcs always write.
  void ArcPenUp(float x, float y);
  void ArcPenDown(float x, float y);
  void RaiseGerberMax(float x);

  Program& p_;
  std::string text_;
};

// PlotStepTransform for the current page window (ViewWindow); for type 6
// RelativeMoveState is reset instead of the offsets and origin. The pixel
// size and PickSize follow the page so that marks keep their size on paper.
void ComputePlotStepTransform(Program& p);
// Clears the pen state for a new job: the first pen and line type are
// always written; the cutter counters start again; PlotJobActive is 1.
void BeginPlotStream(Program& p);
// Message 26: no paper size, nothing plotted.
void ReportMissingPaperSize(Program& p);

}  // namespace tamsu::plot
