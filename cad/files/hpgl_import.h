// cad/files: the HP-GL import (the graph-file window's "HPGL" button). A plot
// file, or every file of a ".u" set, is read whole into pattern-line journal
// lines before anything changes; a file that cannot be read, a number that
// does not convert or a limit passed shows message 318 naming the file and
// the line, and the drawing stays as it was. Only then it asks message 6
// (unsaved changes), begins a new drawing on layer 7, draws the pen strokes
// as a preview and opens the graph file it wrote in the Temp folder, whose
// replay builds the lines and texts. The drawing is named after the plot
// file (its extension becomes "Gph") and is written there only by a Save.
//
// What the reading writes, per file (one Write # record a line):
//   0, "Sgm_Move"|"Sgm_Draw", 1, 1, n      command record, n the layer's
//                                          command count raised by 1
//   1, 0, X, Y, 0, 0, 0, 0, 0              a point, drawing units
//   -52, width, angle                      a label's size and direction
//   0, "Sgm_PcsText", 2, 1, n              its command, then
//   5, text                                its text and the point line of
//                                          its anchor
//   0, "UsPat=0", 0, 0, 0                  the file's end
// A closed contour (a pen-down point back on its polyline's first point) is
// written when it closes, the open polylines and then the labels at the end
// of the file.
//
// Scaling: S0 = UnitFactor x the current plotter set-up's resolution / 25.4
// plotter units per drawing unit; "SC" after "IP" makes S = (xmax - xmin) /
// (P2x - P1x) x S0 (one factor for both axes), and an absolute value v
// becomes v / S + P1 / S0.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// One plot file of a run: its path as the user chose or listed it, and its bytes.
struct HpglSource {
  std::string name;
  std::string bytes;
};

// Why a run cannot be taken: the file, its 1-based line (0: the file as a
// whole) and what was wrong.
struct HpglPlotFault {
  std::string file;
  int64_t line = 0;
  std::string what;
};

// What the reading of a run gives.
struct HpglPlotReading {
  std::vector<std::string> lines;               // the journal lines after the opening state records
  std::vector<std::array<float, 4>> strokes;    // pen-down strokes x1, y1, x2, y2 for the preview
  int32_t labels = 0;                           // labels read
  // Where the run ended inside an instruction (an X without its Y, a label
  // without its end): what was whole before it is read. Empty file: none.
  HpglPlotFault endedEarly;
};

// Reads the files in order as one run (the pen, the coordinate mode, the
// direction, the character size and the current instruction carry from one
// file to the next; the scaling holds for the run), with S0 plotter units per
// drawing unit. False with *fault when a file cannot be taken (an empty
// file, a number that is none, a limit passed, a run that draws no stroke
// and no label): nothing of the reading is then to be used. With a program, its pending window events run
// after every 200 fields.
bool ReadHpglPlot(Program* p, std::span<const HpglSource> files, float s0, HpglPlotReading* out,
                  HpglPlotFault* fault);

// The import as the button runs it. Nothing while a BusyMode holds; a
// cancelled dialog changes nothing.
void ImportHpglPlot(Program& p);

}  // namespace tamsu::files
