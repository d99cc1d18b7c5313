// fuzz: ComConfig.Stp as the senders read it, and the hand-over's settings
// text taken onto the port rows: every row read or taken stays inside its
// table, so the title and the codes can always be made from them.
#include <cstdlib>

#include "fuzz/fuzz_drive.h"
#include "senders/tolvane/tolvane.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes = protamsu::fuzz::Bytes(data, size);
  protamsu::fuzz::Put(tolvane::kComConfigFile, bytes);
  for (int pass = 0; pass < 2; ++pass) {
    tolvane::PortConfig c;
    if (pass == 0)
      tolvane::LoadConfig(c);
    else
      tolvane::ApplySettingsText(c, bytes);
    if (c.BaudIndex < 0 || c.BaudIndex >= 20 || c.ParityIndex < 0 || c.ParityIndex >= 5 || c.DataBitsIndex < 0 ||
        c.DataBitsIndex >= 4 || c.StopBitsIndex < 0 || c.StopBitsIndex >= 2)
      std::abort();
    tolvane::Sender s(c, nullptr);
    (void)s.Status();
    (void)tolvane::ConfigText(c);
  }
  return 0;
}
