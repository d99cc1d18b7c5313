// cad/settings: the settings of Tamsu as read from Setup.set and CadPara.Stp.
// The settings subsystem reads, edits and writes them; every other subsystem
// only reads them through Program.
#pragma once

#include <cstdint>

namespace tamsu::settings {

struct Settings {
  // Units and display
  int16_t InchEighthsOption = 0;  // 1: inch values shown and typed as whole and eighths
  int16_t EighthsDisplayOff = 0;  // set around work that must stay decimal although eighths are on
  float DisplayDigits = 2;        // decimals of displayed values
};

}  // namespace tamsu::settings
