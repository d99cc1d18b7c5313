// cad/words: the message texts built into Tamsu. The English records of the
// message word file (data/words/eMess.txt, encoded as eMess.Mnu holds them)
// are compiled in at build time, so that a box always says what happened,
// even when the word files are missing or damaged. The catalogue takes a
// record from here only when the message file does not hold it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tamsu::words {

struct BuiltinWord {
  int16_t record;
  const char* text;  // Windows-1252
};
// Ordered by record number.
extern const BuiltinWord kBuiltinMessWords[];
extern const size_t kBuiltinMessWordCount;

// The built-in English text of record n of the message file; empty for a
// record the file has no text for.
std::string_view BuiltinMessRecord(int16_t n);

}  // namespace tamsu::words
