// cad/translate: the state of piece translation, labels, grain and molds
// that the object drawing reads: the grain and label options.
#pragma once

#include <array>
#include <cstdint>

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
  // Set by "BeginCopy" (and by the digitizer) for the variant of a copied
  // digitized piece; cleared when a drawing is opened.
  int16_t VariantFlag = 0;
  // A replayed -7: whether the two-piece connection added its closing vertex.
  int16_t ReplayedClosingCode = 0;  // -7 while one waits for its command
  int16_t ReplayedClosingFlag = 0;
  // The colour (RGB) a replayed label colour command gives its label.
  int32_t LabelColour = 0;
  // GrainFrm's "Edit Context": what "CpyPcsContext" and "DelPcsContext"
  // copy or delete (0 or 1); journaled with them as -95.
  int16_t ContextNameOption = 0, ContextCategoryOption = 0, ContextAnnotationOption = 0;
  int16_t ContextQuantityOption = 0, ContextTextOption = 0;
};

}  // namespace tamsu::translate
