// cad/store: what the drawing routines read of subsystems that do not hold
// it yet, and the figures the drafting family draws for them. Each field
// names its owner; when the owner's header declares it, the field moves there
// and only its line in draw_access.h changes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// Pen classes of PenClassTable, in the plot window's order.
inline constexpr int kPenGeo = 0;    // "Geo/Ctx"
inline constexpr int kPenPat = 1;    // "Pat"
inline constexpr int kPenDim = 2;    // "Dim/Sti"
inline constexpr int kPenText = 3;   // "Txt/Noc"
inline constexpr int kPenHatch = 4;  // "Hat/Sym"
inline constexpr int kPenDrill = 5;  // "Drill"

struct DrawNeighbours {
  // Settings: millimetres per drawing unit (1 mm, 10 cm, 25.4 inch ...).
  float UnitFactor = 1;

  // Plot settings and the plot pass.
  int16_t RelativePens = 1;                        // "Relative Pen": pens by element class
  std::array<int16_t, 6> PenClassTable{1, 1, 1, 1, 1, 1};
  int16_t PlotPass = 0;  // 0 first pass, 1 a pen above 8 was met, 2 second pass, 3 drill pass

  // Main window.
  int16_t PaletteActivating = 0;  // a palette is setting its controls: no clearing

  // Piece construction: the control-point views.
  int16_t ViewEasyVertices = 0;
  int16_t ViewPatternControlPoints = 0;
  int16_t ViewSeamControlPoints = 0;
  int16_t ViewAllControlPoints = 0;

  // Seams and notches: the tick length, drawing units; 0 = 5 mm.
  float NotchLength = 0;

  // Full redraw: the grid is on the screen.
  int16_t GridShown = 0;
};

// A closed figure handed to the hatcher: points in order, the first repeated
// at the end by the caller when it closes.
struct HatchFigure {
  std::vector<float> X, Y;
};

// The figures of the element drawing that the drafting family draws, by
// kind; it registers them at start-up (RegisterFigureDrawers). The hatcher
// fills a closed figure with lines at `angle` degrees, `spacing` apart,
// through DrawLine; the arrow head has its tip at (x2, y2) and points away
// from (x1, y1).
using FigureHatcher = void (*)(Program& p, const HatchFigure& f, float angle, float spacing, int32_t colour);
using ArrowHeadDrawer = void (*)(Program& p, float x1, float y1, float x2, float y2, float size, int32_t colour);
struct FigureDrawers {
  FigureHatcher HatchFigureLines = nullptr;  // symbol figures of pieces
  ArrowHeadDrawer DrawArrowHead = nullptr;   // piece-text lines that end in an arrow
};

}  // namespace tamsu::store
