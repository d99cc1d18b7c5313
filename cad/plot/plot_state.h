// cad/plot: the state of Dora and print output that the drawing reads while
// it plots: the pen of each element class, the pass of a plot and the mold
// window's output pass.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace tamsu::plot {

// One piece placed for plotting. Entries 0..Count-1 are used.
inline constexpr int kPlotNestSize = 64;
struct PlotNestEntry {
  int16_t PatternNumber = 0;  // ElemNumber of the object
  int16_t Layer = 0;          // 7..12
  int16_t Size = 0;           // 1..225
  float OffsetX = 0, OffsetY = 0;
  int16_t NestRotation = 0;   // quarter turns 0..3
};
struct PlotNestList {
  int16_t Count = 0;
  std::array<PlotNestEntry, kPlotNestSize> Entries{};
};

// Pen classes of PenClassTable, in the plot window's order.
inline constexpr int kPenGeo = 0;    // "Geo/Ctx"
inline constexpr int kPenPat = 1;    // "Pat"
inline constexpr int kPenDim = 2;    // "Dim/Sti"
inline constexpr int kPenText = 3;   // "Txt/Noc"
inline constexpr int kPenHatch = 4;  // "Hat/Sym"
inline constexpr int kPenDrill = 5;  // "Drill"

struct PlotState {
  int16_t RelativePens = 1;                        // "Relative Pen": pens by element class
  std::array<int16_t, 6> PenClassTable{1, 1, 1, 1, 1, 1};
  int16_t PlotPass = 0;        // 0 first pass, 1 a pen above 8 was met, 2 second pass, 3 drill pass
  int16_t MoldOutputPass = 0;  // 1 while the mold window plots, saves or previews

  // The plot options and the cutter stream.
  int16_t ColourPens = 0;      // "Color Pen"
  int16_t PlotNcCutFlag = 0;   // "NC Cut/DIZ"
  int16_t NcStreamOpen = 0;    // 1 while the plot stream is a cutter stream
  int16_t DrawOneCutOne = 0;   // "Draw 1 Cut 1": pens above 8 in a second and a drill pass

  // The plot workspace's frame and drawing size.
  std::array<float, 4> PlotFrameCorners{};      // X0, Y0, X1, Y1
  std::array<float, 2> PlotDrawingSize{};       // length, width as typed; 0 not set
  std::array<float, 2> PlotDrawingSizeUnits{};  // the same over the plot scale

  PlotNestList PlotNest;  // the pieces placed for plotting

  // Plot and print options kept in CadPara.Stp; exactly one of PlotFixPenFlag,
  // RelativePens and ColourPens is 1.
  int16_t PlotFixPenFlag = 0;    // "Fix Pen"
  int16_t PlotFrameFlag = 0;     // "Dora Frame"
  std::string PlotFileName;      // the plot file chosen; empty: none
  int16_t PlotOnlySaveFlag = 0;  // "Only Save": write PlotFileName, send nothing
  int16_t KeepClipFlag = 0;      // "Keep Clip": the help window's example box holds a print clip
  int16_t PrintOrientation = 0;  // "Form Size" 0 (portrait), "Paper Size" 1 (landscape)
  int16_t ColourPrintFlag = 0;   // "Color Print"
  std::string PictureFileName;   // "Picture File": a bitmap file, or empty
  // The plotter paper.
  std::array<float, 4> PaperExtent{};  // MinX, MinY, MaxX, MaxY from PaperLength, PaperWidth (SetPlotPaperExtent)
  int16_t PaperRotation = 0;           // 0, 90 or 270: the paper is plotted turned
};

}  // namespace tamsu::plot
