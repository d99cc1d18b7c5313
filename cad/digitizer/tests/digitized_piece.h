// cad/digitizer/tests: a digitized piece laid straight into the store, for
// the tablet's tests and the real-window cases of the tablet-frame palette.
#pragma once

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "cad/command/command.h"
#include "cad/program.h"
#include "cad/store/element_store.h"

namespace digitizertest {

// A digitized piece of kind 7 on layer 8 with the outline given, its extent
// in the header and the element after it; no object left current.
inline int16_t DigitizedPiece(tamsu::Program& p, std::initializer_list<std::pair<float, float>> points) {
  namespace store = tamsu::store;
  tamsu::command::SelectLayer(p, 8, 0);
  p.command.record.CommandFamily = "Pdg";
  store::BeginObject(p, 7);
  const int16_t h = p.store.CurrentObject;
  float xmin = 1e9f, xmax = -1e9f, ymin = 1e9f, ymax = -1e9f;
  for (const auto& [x, y] : points) {
    float v = 1;
    store::AddObjectVertex(p, store::ElemOutlineVertex, x, y, v, 0);
    xmin = std::min(xmin, x), xmax = std::max(xmax, x), ymin = std::min(ymin, y), ymax = std::max(ymax, y);
  }
  p.store.ElemX[h] = xmin, p.store.ElemY[h] = xmax;
  p.store.ElemX[p.store.ElemNext[h]] = ymin, p.store.ElemY[p.store.ElemNext[h]] = ymax;
  p.store.CurrentObject = 0;
  return h;
}

// That piece filed in slot 1 of frame 1, the frame shown.
inline int16_t PieceInSlotOne(tamsu::Program& p, std::initializer_list<std::pair<float, float>> points) {
  const int16_t h = DigitizedPiece(p, points);
  p.digitizer.ArrDigiSlots.CurrentFrame = 1;
  p.digitizer.ArrDigiSlots.SlotPiece[1][1] = p.store.ElemNumber[h];
  return h;
}

}  // namespace digitizertest
