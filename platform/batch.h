// platform/batch: the suite's batch files (AutoCopy.Bat, AutoCopy2.Bat,
// AutoCopy3.Bat, AutoCopyNet.Bat), which hand a plot stream to a parallel
// port, a printer or a network folder. They are interpreted here, never run
// by a shell. What a line may hold (either case; a leading @ is dropped):
//
//   (empty), REM ...        nothing
//   ECHO OFF, ECHO ...      nothing (there is no console to echo to)
//   EXIT [/B [n]]           ends the file
//   COPY [/B] [/Y] <file> <target>
//                           copies the file's bytes unchanged; /B (bytes as
//                           they are) and /Y (replace without asking) are
//                           what COPY does here anyway. A name with blanks
//                           is quoted ("My Plots\Current.Plt"); a name
//                           without a folder lies in the batch file's folder.
//
// A target is
//   LPT1 to LPT3 (or LPT1: ...)  what PROTAMSU_LPT<n> names: a host device
//                                path (starting with /), which the bytes are
//                                appended to, or a printer queue, which gets
//                                them as one raw job; without the setting, the
//                                default printer of the queue
//   \\host\share\...             the network folder where the path mapping
//                                has it (an existing folder under PROTAMSU_UNC);
//                                refused when it has none
//   a folder                     the file goes into it under its own name
//   a file                       replaced whole (a temporary file renamed in)
//
// Every line is checked before anything is copied: a line of any other kind
// (another command, a wildcard, a joined source "a+b", an unmapped network
// path) refuses the whole file.
#pragma once

#include <string>
#include <string_view>

#include "platform/printer.h"

namespace platform {

// Runs the batch file at windowsPath; printers come from `queue`. Returns
// true when every line ran; false with the reason in *error (the file, the
// line number and the line) when a line was refused, before anything was
// copied, or when a copy failed, which ends the file at that line.
bool RunBatchFile(std::string_view windowsPath, PrintQueue& queue, std::string* error);

}  // namespace platform
