// cad/files: what the file routines of this folder share and no other
// folder calls: the status bar's first panel and the pending window events.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// Lets pending window events run.
void LetFileEventsRun(Program& p);
// The paper size of the settings on the plot window's button, when the
// window is shown.
void ShowPaperSize(Program& p);

}  // namespace tamsu::files
