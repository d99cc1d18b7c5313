// cad/drafting: the annotation drawing the store and the extents hand their
// objects to: dimensions.cpp, texts.cpp and hatches.cpp draw them.
#include "cad/drafting/drafting.h"

#include "cad/drafting/texts.h"
#include "cad/geomutil/extents.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"

namespace tamsu::drafting {

void RegisterDrawers(Program& p) {
  store::RegisterObjectDrawer(p, store::KindDimension, DrawDimensionElement);
  store::RegisterObjectDrawer(p, store::KindText, DrawTextElement);
  store::RegisterObjectDrawer(p, store::KindHatch, DrawHatchElement);
  store::RegisterFigureDrawers(p, HatchFigureLines, DrawArrowHead);
  geomutil::RegisterExtentMeasurers(p, MeasureDimension, TextFrameCorners);
}


// A text's extent is its frame box, whether the frame is drawn or not.
bool TextFrameCorners(Program& p, int16_t h, std::array<float, 4>& x, std::array<float, 4>& y) {
  if (!ComputeTextFrame(p, h)) return false;
  x = p.elementTexts.TextBoxX;
  y = p.elementTexts.TextBoxY;
  return true;
}

}  // namespace tamsu::drafting
