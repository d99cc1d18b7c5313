// cad/plot: the state of Dora and print output that the drawing reads while
// it plots: the pen of each element class, the pass of a plot and the mold
// window's output pass.
#pragma once

#include <array>
#include <cstdint>

namespace tamsu::plot {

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
};

}  // namespace tamsu::plot
