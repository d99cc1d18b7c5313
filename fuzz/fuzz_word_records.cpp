// fuzz: a word file (fixed 128-byte records) read through the readers every
// window's words and the message catalogue use.
#include <algorithm>

#include "cad/words/words.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

using namespace tamsu::words;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  protamsu::fuzz::Put(WordFileName(1, kDomainMess), protamsu::fuzz::Bytes(data, size));
  auto p = protamsu::fuzz::NewProgram();
  try {
    WordFileScope words(*p, 1, kDomainMess, MissingWordFile::ReadsEmpty);
    const auto last = static_cast<int16_t>(std::min<size_t>(size / kWordRecordLength + 1, 32767));
    for (int16_t n = -1; n <= last; ++n) {
      try {
        ReadWordRecord(*p, n);
        ReadWordCaption(*p, n);
        ReadWordTip(*p, n);
      } catch (const vb::Error&) {  // a record without its NUL, a negative number
      }
    }
  } catch (const vb::Error&) {
  }
  return 0;
}
