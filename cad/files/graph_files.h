// cad/files: the graph files. Not built yet beyond the state: the shell's
// buttons and the recent drawings call the reader here.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// Opens the graph file GraphFileName in place of the drawing (mode 0, no
// file dialog). It asks message 6 first when the drawing has unsaved
// changes, for every caller.
void OpenGraphFile(Program& p, int16_t mode);
// Saves the drawing to a graph file chosen in the save dialog.
void SaveGraphFile(Program& p);

}  // namespace tamsu::files
