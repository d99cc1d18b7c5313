// marker/output: the plot stream's writers (plot_writers.h); the plot
// stream itself is not part of Vudo yet.
#include "marker/output/plot_writers.h"

#include "marker/words/messages.h"

namespace marker::output {

void MkEmitPenMove(Program& p, float, float, float, float) { words::RefuseNotBuilt(p, "output::MkEmitPenMove"); }

void MkPlotArc(Program& p, float, float, float, float, float) { words::RefuseNotBuilt(p, "output::MkPlotArc"); }

}  // namespace marker::output
