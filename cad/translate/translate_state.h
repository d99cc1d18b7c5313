// cad/translate: the state of piece translation, labels, grain and molds
// that the object drawing reads: the grain and label options.
#pragma once

#include <cstdint>

namespace tamsu::translate {

struct TranslateState {
  // GrainFrm, ContextFrm.
  int16_t ShowGrain = 1;           // "View Grain"
  int16_t DependentGrainText = 0;  // "Dep. Grain": labels follow a grain pointing left
  int16_t ShowSizeCode = 0;        // "Disp Code": the size name behind the piece name
  int16_t UseLabelParams = 0;      // "NamePara": labels keep their stored size and place
};

}  // namespace tamsu::translate
