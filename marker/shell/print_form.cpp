// marker/shell: the print window PrintFrm (output_windows.h).
#include "marker/program.h"
#include "marker/shell/output_windows.h"

namespace marker::shell {

void RegisterPrintWindow(Program&) {}

}  // namespace marker::shell
