// cad/words: looking up the built-in message texts (builtin_words.h).
#include "cad/words/builtin_words.h"

#include <algorithm>

namespace tamsu::words {

std::string_view BuiltinMessRecord(int16_t n) {
  const BuiltinWord* end = kBuiltinMessWords + kBuiltinMessWordCount;
  const BuiltinWord* w =
      std::lower_bound(kBuiltinMessWords, end, n, [](const BuiltinWord& a, int16_t k) { return a.record < k; });
  return w != end && w->record == n ? std::string_view(w->text) : std::string_view();
}

}  // namespace tamsu::words
