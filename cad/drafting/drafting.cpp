// cad/drafting: the annotation drawing the store and the extents hand their
// objects to. The bodies answer neutrally: the drawing and measuring passes
// call them, and no annotation object exists before the drafting commands
// and the drawing files are built.
#include "cad/drafting/drafting.h"

#include "cad/geomutil/extents.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"

namespace tamsu::drafting {

void RegisterDrawers(Program& p) {
  store::RegisterObjectDrawer(p, store::KindDimension, DrawDimensionElement);
  store::RegisterObjectDrawer(p, store::KindText, DrawTextElement);
  store::RegisterObjectDrawer(p, store::KindHatch, DrawHatchElement);
  store::RegisterFigureDrawers(p, HatchFigureLines, DrawArrowHead);
  geomutil::RegisterExtentMeasurers(p, MeasureDimension, ComputeTextFrame);
}

// Drawing passes: nothing of this family is on the drawing to draw.
void DrawDimensionElement(Program&, int16_t, int16_t) {}
void DrawTextElement(Program&, int16_t, int16_t) {}
void DrawHatchElement(Program&, int16_t, int16_t) {}
void HatchFigureLines(Program&, const store::HatchFigure&, float, float, int32_t) {}

// Measuring passes: a dimension keeps the extent it has, a text has no frame.
void MeasureDimension(Program&, int16_t, int32_t) {}
bool ComputeTextFrame(Program&, int16_t, std::array<float, 4>&, std::array<float, 4>&) { return false; }

}  // namespace tamsu::drafting
