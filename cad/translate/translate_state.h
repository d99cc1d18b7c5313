// cad/translate: the state of piece translation, labels, grain and molds
// that the object drawing reads: the grain and label options; and the mold
// settings and cut list that the mold executor and the replay share.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cad/translate/mold_state.h"

namespace tamsu::translate {

struct TranslateState {
  // GrainFrm, ContextFrm.
  int16_t ShowGrain = 1;           // "View Grain"
  int16_t DependentGrainText = 0;  // "Dep. Grain": labels follow a grain pointing left
  int16_t ShowSizeCode = 0;        // "Disp Code": the size name behind the piece name
  int16_t UseLabelParams = 0;      // "NamePara": labels keep their stored size and place
  // Kept in CadPara.Stp.
  int16_t NamePositionOption = 0;  // which part of the piece name the label shows
  int16_t DoubleGrainFlag = 0;     // "DoubleGrain"
  float MoldWidth = 0;             // the mold's width
  float MoldCornerRadius = 0;      // its corner radius
  std::array<float, 4> MoldFrameDistances{};  // left, top, right, bottom
  // The mold settings the mold palette and the mold lines share (-36 to -38).
  std::string MoldWidthText;  // the width typed as a graded expression, else ""
  int16_t MoldWidthMode = 0;  // the strip: 0 centred, 1 outward, 2 inward
  // What molds are taken from: 0 outline and seam, 1 outline, 2 seam,
  // 3 notches, 4 symbols, 5 texts (the grain palette sets 1, 2 and 4).
  int16_t MoldSource = 0;
  int16_t MoldParallelOption = 0;  // the mold lines' own option, last field of -38
  MoldState Molds;                 // the mold executor's cut list
  // Set by "BeginCopy" (and by the digitizer) for the variant of a copied
  // digitized piece; cleared when a drawing is opened.
  int16_t VariantFlag = 0;
  // A replayed -7: whether the two-piece connection added its closing vertex.
  int16_t ReplayedClosingCode = 0;  // -7 while one waits for its command
  int16_t ReplayedClosingFlag = 0;
  // The colour (RGB) a replayed label colour command gives its label.
  int32_t LabelColour = 0;
};

}  // namespace tamsu::translate
