// platform/process: starting other programs. Stands where the system's
// program start stood (the plot job starting its sender, Tamsu starting
// Vudo): a program starts with its own arguments, never through a shell, in
// a working folder of its own, and is not waited for. Programs started here
// are reaped when they end, so none lingers as a zombie; other children of
// the process are left to whoever started them.
//
// A program the suite names by its Windows path is found thus:
//   the suite's own programs ("Tolvane.exe", "Drovix.exe", "Vudo.exe",
//     "Tamsu.exe"; any case, any folder): ours of that name in lower case
//     ("tolvane"), from the folder PROTAMSU_PROGRAMS names, else from the
//     folder of the running program;
//   any other program ("ZEDEdod.exe"): only the host program that
//     PROTAMSU_PROGRAM_<NAME> names, NAME being its file name without ".exe"
//     in upper case (PROTAMSU_PROGRAM_ZEDEDOD); without that setting it is
//     not set up on this machine and is refused.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Starts the host program `program` with `args` (the program's name comes
// first by itself), in `workingFolder` (empty: the caller's folder; the
// caller's own folder never changes). Returns the child's process number,
// or 0 with the reason in *error when it could not be started.
int32_t SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workingFolder, std::string* error);

// The host program that stands for a Windows program name (see above);
// empty with the reason in *error when there is none.
std::filesystem::path FindWindowsProgram(std::string_view windowsProgram, std::string* error);

// Starts the program a Windows path names, with `args`, in the Windows
// folder `windowsFolder` (empty: the folder of windowsProgram). Returns the
// child's process number, or 0 with the reason in *error.
int32_t StartWindowsProgram(std::string_view windowsProgram, const std::vector<std::string>& args,
                            std::string_view windowsFolder, std::string* error);

}  // namespace platform
