// marker/output: the plot of a marker in the dialect of MkPlotterType. The
// plot command's keyword says what is plotted and how it is cut into pages:
//
//   PracPlot    the whole marker, step value 1 copies
//   ScalePlot   the whole marker PlotScale times larger
//   ContiPlot   the whole marker from page step value 1 on
//   BedPlot     bed step value 1, step value 2 copies
//   MiniPlot    the whole marker reduced onto one sheet, with bed divisions
//   MiniBedPlot bed step value 1 reduced onto one sheet
//   SetPlotFrame one paper-sized window around the point of step 1
//   PlotRolling one page feed
//   PlotMold    the mold lines of the cutting pass
//   Drovix      one marker of the batch list; DrovixAll all of them
//
// The drawing routines are switched to the stream (PlotPassState 2); each
// page is drawn by DrawPlotPage: fabric edges, lattice, bed lines, labels,
// then the pieces in order of their left ends, with the cutting and
// drilling passes of a plotter-cutter. A cutting or drilling tool that
// shares its holder with a drawing pen hands the part drawn so far over
// (ClosePlotPart, StartPlotSender) and the plot goes on in the same file.
// Failures throw PlotError; the plot driver reports them.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "marker/output/plot_writers.h"

namespace marker {
struct Program;
}

namespace marker::output {

// The open plot file and its writer. Lines collect in the writer and go to
// the file page by page.
class MarkerPlotFile {
 public:
  explicit MarkerPlotFile(Program& p) : writer(p) {}
  // Opens (replaces) the file at a Windows path.
  void Open(const std::string& windowsPath);
  void Flush();
  void Close();
  bool IsOpen() const { return out_.is_open(); }
  const std::string& Path() const { return path_; }

  MkPlotStreamWriter writer;

 private:
  std::string path_;
  std::ofstream out_;
};

// The plot of the command's keyword into `file` (opened at fileName,
// closed at the end). PlotStepsPerUnit and SetUpPlotPaper come first.
void WriteMarkerPlotFile(Program& p, MarkerPlotFile& file, const std::string& fileName);

// PlotBox and the page spans from the paper (turned, scaled for ScalePlot).
void SetUpPlotPaper(Program& p);

// Hands a finished plot file to the sender of `port` (the hand-over file
// is not touched).
void StartPlotSender(Program& p, const std::string& fileName, int16_t port);

// The pen-up words of the plotter type, then the file is closed.
void ClosePlotPart(Program& p, MarkerPlotFile& file);

// One page (the view window) into the stream.
void DrawPlotPage(Program& p, MarkerPlotFile& file);

}  // namespace marker::output
