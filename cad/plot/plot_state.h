// cad/plot: the state of Dora and print output that the drawing reads while
// it plots: the pen of each element class, the pass of a plot and the mold
// window's output pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/plot_dialect.h"

namespace vb {
class TextWriter;
}

namespace tamsu::plot {

// One piece placed for plotting. Entries 0..Count-1 are used.
inline constexpr int kPlotNestSize = 64;
struct PlotNestEntry {
  int16_t PatternNumber = 0;  // ElemNumber of the object
  int16_t Layer = 0;          // 7..12
  int16_t Size = 0;           // 1..225
  float OffsetX = 0, OffsetY = 0;
  int16_t NestRotation = 0;   // quarter turns 0..3
  bool operator==(const PlotNestEntry&) const = default;
};
struct PlotNestList {
  int16_t Count = 0;
  std::array<PlotNestEntry, kPlotNestSize> Entries{};
};

// Pen classes of PlotClassPens, in the plot window's order.
inline constexpr int kPenGeo = 0;    // "Geo/Ctx"
inline constexpr int kPenPat = 1;    // "Pat"
inline constexpr int kPenDim = 2;    // "Dim/Sti"
inline constexpr int kPenText = 3;   // "Txt/Noc"
inline constexpr int kPenHatch = 4;  // "Hat/Sym"
inline constexpr int kPenDrill = 5;  // "Drill"

// Drawing units to plotter steps for the page being plotted
// (ComputePlotStepTransform): X = Fix((x - OriginX) * ScaleX + OffsetX);
// ScaleX, ScaleY are BaseScale times the paper correction ratios, the
// offsets the paper's minimum corner in steps (centred paper), the origin
// the page window's minimum corner.
struct PlotStepTransform : platform::plot::StepTransform {
  float StepsPerUnit = 0;  // UnitFactor * the slot's lines per inch / 25.4
  float BaseScale = 0;     // paper X extent / page window X extent * StepsPerUnit
};

// Where the pen is and what it holds, for the life of the program.
inline constexpr int32_t kNoPlotPen = 0;
inline constexpr int16_t kNoPlotLineType = -1;
struct PlotPenState {
  float LastX = 0, LastY = 0;        // the end of the last segment, drawing units
  int16_t PositionKnown = 0;         // the pen stands at LastX, LastY
  int32_t CurrentPen = kNoPlotPen;   // the pen last selected
  int16_t CurrentLineType = kNoPlotLineType;  // the element line type last written
};

// The LP7200's relative moves: the last point relative to the view's minimum
// corner and the fractions of a step not yet written.
using RelativeMoveState = platform::plot::RelativeStepState;

struct PlotState {
  int16_t PlotRelativePenFlag = 1;                        // "Relative Pen": pens by element class
  std::array<int16_t, 6> PlotClassPens{1, 1, 1, 1, 1, 1};
  int16_t PlotPass = 0;        // 0 first pass, 1 a pen above 8 was met, 2 second pass, 3 drill pass
  int16_t MoldPlotMode = 0;  // 1 while the mold window plots, saves or previews

  // The plot options and the cutter stream.
  int16_t PlotColourPenFlag = 0;      // "Color Pen"
  int16_t PlotNcCutFlag = 0;   // "NC Cut/DIZ"
  int16_t PlotJobActive = 0;    // 1 while the plot job writes its stream
  int16_t PlotDraw1Cut1Flag = 0;   // "Draw 1 Cut 1": pens above 8 in a second and a drill pass

  // The plot workspace's frame and drawing size.
  std::array<float, 4> PlotFrameCorners{};      // X0, Y0, X1, Y1
  std::array<float, 2> PlotDrawingSize{};       // length, width as typed; 0 not set
  std::array<float, 2> PlotDrawingSizeUnits{};  // the same over the plot scale

  PlotNestList PlotNest;  // the pieces placed for plotting
  std::array<float, 2> ScaleFrameCentre{};  // the centre of a scaled plot's page window

  // Plot and print options kept in CadPara.Stp; exactly one of PlotFixPenFlag,
  // PlotRelativePenFlag and PlotColourPenFlag is 1.
  int16_t PlotFixPenFlag = 0;    // "Fix Pen"
  int16_t PlotFrameFlag = 0;     // "Dora Frame"
  std::string PlotFileName;      // the plot file chosen; empty: none
  int16_t PlotOnlySaveFlag = 0;  // "Only Save": write PlotFileName, send nothing
  int16_t KeepClipFlag = 0;      // "Keep Clip": the help window's example box holds a print clip
  int16_t PlotRawSpoolFlag = 0;  // "Dora Lpt/Usb": ports 4 to 8 spool the stream raw
  int16_t PrinterChosen = 0;     // 1 once the print window found the current printer in its list
  int16_t PrintOrientation = 0;  // "Form Size" 0 (portrait), "Paper Size" 1 (landscape)
  int16_t ColourPrintFlag = 0;   // "Color Print"
  std::string PictureFileName;   // "Picture File": a bitmap file, or empty
  std::string SizeCsvFileName;   // the last file the size table was exported to, offered again
  // The plotter paper.
  std::array<float, 4> PaperExtent{};  // MinX, MinY, MaxX, MaxY from PaperLength, PaperWidth (SetPlotPaperExtent)
  int16_t PaperRotation = 0;           // 0, 90 or 270: the paper is plotted turned

  // The plot stream writer's state.
  PlotStepTransform StepTransform;
  PlotPenState Pen;
  RelativeMoveState RelativeMove;
  float PaperAspectQuotient = 1;     // the job's paper aspect over the drawing picture's
  float GerberMaxStepX = 0;          // the largest X step of a cutter stream, for its trailer
  float CutLineDash = 0, CutLineGap = 0;  // the cut line type, drawing units; dash < 0: none

  // The mold layout and the mold triples (WritePatternPointTriples).
  int16_t MoldFileMode = 0;                 // 1: write triples to MoldFile; 0: draw
  vb::TextWriter* MoldFile = nullptr;       // the garment file open for the molds (not owned)
  std::array<float, 2> MoldLayoutOrigin{};  // the lower left corner of the next drawn mold
  int16_t MoldCount = 0;                    // molds written in file mode
};

}  // namespace tamsu::plot
