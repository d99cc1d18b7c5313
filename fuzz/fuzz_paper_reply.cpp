// fuzz: a serial plotter's reply to the paper query. Four numbers are taken
// or the reply is refused; the numbers taken are the reply's own (finite).
#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_drive.h"
#include "platform/plot_paper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view reply = protamsu::fuzz::Bytes(data, size);
  float v[4] = {1, 2, 3, 4};
  if (platform::plot::ParsePaperReply(reply, v))
    for (float x : v)
      if (std::isnan(x)) std::abort();
  return 0;
}
