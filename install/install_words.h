// install: the words built into Install, generated at build time from the
// word sources data/words/eInstall.txt (Windows-1252) and cInstall.txt
// (Big5), encoded as their word files hold them.
#pragma once

#include <cstddef>
#include <cstdint>

namespace install {

struct BuiltinWord {
  int16_t record;
  const char* text;
};
// Ordered by record number.
extern const BuiltinWord kEnglishWords[];
extern const size_t kEnglishWordCount;
extern const BuiltinWord kChineseWords[];
extern const size_t kChineseWordCount;

}  // namespace install
