// cad/shell: the Swift Key dialog SwiftFrm. Its 31 boxes hold the key texts
// that ParseSwiftKeys binds (swift_keys.h); the two lists add a key name or a
// character to the box last clicked; "Open Swift Key" switches the keys on;
// "Save" keeps the texts in SwiftKey.Stp, which the dialog reads when it
// loads.
#pragma once

#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::shell {

inline constexpr std::string_view kSwiftKeyDialog = "SwiftFrm";

// C:\ProTamsu\DazEdev\Setup\SwiftKey.Stp: 31 lines of one quoted text each.
std::string SwiftKeyFilePath();
// Reads the file into the boxes and binds them; a missing or short file
// keeps the boxes it did not reach.
void LoadSwiftKeyFile(Program& p);
// Binds the boxes and writes them; a failure shows message 1000 and keeps
// the old file.
void SaveSwiftKeyFile(Program& p);
void RegisterSwiftKeyDialog(Program& p);

}  // namespace tamsu::shell
