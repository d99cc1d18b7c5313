// marker/view: the marker report (marker_report.h).
#include "marker/view/marker_report.h"

#include "marker/program.h"
#include "marker/words/messages.h"

namespace marker::view {

void PrintMarkerReport(Program& p) { words::RefuseNotBuilt(p, "view::PrintMarkerReport"); }

}  // namespace marker::view
