// cad/files: the graph files, not built yet (graph_files.h).
#include "cad/files/graph_files.h"

#include "cad/words/not_built.h"

namespace tamsu::files {

void OpenGraphFile(Program& p, int16_t) { words::RefuseNotBuilt(p, "files::OpenGraphFile"); }
void SaveGraphFile(Program& p) { words::RefuseNotBuilt(p, "files::SaveGraphFile"); }

}  // namespace tamsu::files
