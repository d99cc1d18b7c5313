// cad/store: what the store calls in the subsystems around it. A drawer
// plugged in here receives what the store draws (a test records it); without
// one, elements go to the output device through DrawElement and objects are
// not drawn until their drawer is plugged in. Object extents and the
// cancelling of a command go to the hook when one is set, else to
// geomutil's UpdateObjectBounds and command's CancelCommand. Every other empty
// hook does nothing, which is what a test of the store alone wants.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::store {

// The output device for elements. Colours: DrawElement takes an RGB value;
// the object drawers take -1 (each element in its own colour), 0 (erase) or a
// PenColour index.
struct ElementDrawer {
  virtual void DrawElement(Program& p, int16_t element, int32_t rgb) = 0;
  virtual void DrawObject(Program& p, int16_t header, int16_t colour) = 0;
  virtual void DrawDimensionElement(Program& p, int16_t header, int16_t colour) = 0;
  virtual void DrawTextElement(Program& p, int16_t header, int16_t colour) = 0;
  virtual void DrawHatchElement(Program& p, int16_t header, int16_t colour) = 0;
  virtual ~ElementDrawer() = default;
};

struct StoreHooks {
  ElementDrawer* drawer = nullptr;  // the drawing area, printer or plot stream

  // Object extents and area after a section was deleted.
  std::function<void(Program&, int16_t header)> UpdateObjectBounds;
  // Empties the ChainBuffer after marked objects were deleted.
  std::function<void(Program&)> ClearChainBuffer;
  // Panel 1 of the status bar while it shows the free count (StatusPanelView 23).
  std::function<void(Program&, int32_t freeCount)> ShowFreeCount;

  // Layer switch.
  std::function<void(Program&)> CancelCommand;        // ends every busy mode but a replay (tests)
  std::function<void(Program&, int16_t size)> RegenerateSize;  // replays the journaled layers
  std::function<void(Program&)> LoadUndoList;         // while the undo window is open
  std::function<void(Program&)> LoadFormulaList;      // while the formula window is open
  std::function<void(Program&)> RedrawBuffers;        // the work buffers on a fresh layer
  std::function<void(Program&)> ResetExecutorWorkingValues;  // as at the start of a replay
  // The neighbours' part of a layer switch: the layer toggle's picture, the
  // piece-text table, the shell's undo state, the executors' pending mode.
  std::function<void(Program&, int16_t layer)> LayerSwitched;
  // Layer drawing.
  std::function<void(Program&, int16_t layer)> WritePatternPointTriples;  // mold output pass
  std::function<bool(Program&, int16_t header)> PlacedInPlotNest;  // an object the nest draws itself
};

// A closed figure handed to the hatcher: points in order, the first repeated
// at the end by the caller when it closes.
struct HatchFigure {
  std::vector<float> X, Y;
};

struct DrawHooks {
  // Drafting: hatches the closed figure with lines at `angle` degrees,
  // `spacing` apart, through DrawLine.
  std::function<void(Program&, const HatchFigure&, float angle, float spacing, int32_t colour)> HatchFigureLines;
  // Drafting: an arrow head with its tip at (x2, y2), pointing away from (x1, y1).
  std::function<void(Program&, float x1, float y1, float x2, float y2, float size, int32_t colour)> DrawArrowHead;
  // Command engine: a curve being created is put back into the ChainBuffer and
  // regenerated after the drawing area was cleared under its rubber band.
  std::function<void(Program&)> RestoreCurveAfterClear;
};

}  // namespace tamsu::store
