// cad/words: the form word loaders not built yet (form_words.h). The forms
// keep their design words meanwhile; a recorder set by a test sees each ask.
// The file, geometry, pattern, annotation and piece loaders are in
// file_words.cpp, geometry_words.cpp, pattern_words.cpp,
// annotation_words.cpp, piece_words.cpp and workspace_words.cpp.
#include "cad/words/form_words.h"

#include <string_view>

#include "cad/program.h"
#include "cad/words/words.h"

namespace tamsu::words {

namespace {

void Asked(Program& p, std::string_view domain, int16_t group, int16_t item) {
  if (p.words.FormWords) p.words.FormWords->Loaded(domain, group, item);
}

}  // namespace

void LoadDigitizeFormWords(Program& p, int16_t group, int16_t item) { Asked(p, kDomainPdg, group, item); }

}  // namespace tamsu::words
