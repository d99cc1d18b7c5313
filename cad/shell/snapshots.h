// cad/shell: the six picture-copy windows CpyPictFrm1..6, each a picture box
// CpyPictBox at its top-left corner showing the pixels the command engine's
// zoom window copied into it. Closing window k frees copy slot k.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

// Registers the designs of the six windows with the program's window model.
void RegisterSnapshotWindows(Program& p);

}  // namespace tamsu::shell
