// cad/words: the answer of a procedure whose subsystem is not built yet.
// Such a procedure is declared in its owner's folder, where its callers find
// it, and its body calls RefuseNotBuilt: the user sees message 135 naming
// what was asked for, never a silent nothing. The table of these bodies in
// cad/app/tests/not_built_test.cpp lists each one; building the owner
// replaces its body and removes its row.
#pragma once

#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::words {

// Shows message 135 with `what` (the procedure's owner and name, as
// "settings::ReadSetupFile") on its second line.
void RefuseNotBuilt(Program& p, std::string_view what);

}  // namespace tamsu::words
