// cad/words: the form word loaders not built yet (form_words.h). The forms
// keep their design words meanwhile. The geometry and pattern loaders are in
// geometry_words.cpp and pattern_words.cpp.
#include "cad/words/form_words.h"

namespace tamsu::words {

void LoadFileFormWords(Program&, int16_t, int16_t) {}
void LoadDigitizeFormWords(Program&, int16_t, int16_t) {}
void LoadPieceFormWords(Program&, int16_t, int16_t) {}
void LoadAnnotationFormWords(Program&, int16_t, int16_t) {}
void LoadWorkspaceFormWords(Program&, int16_t, int16_t) {}
void LoadUndoFormWords(Program&, int16_t, int16_t) {}

}  // namespace tamsu::words
