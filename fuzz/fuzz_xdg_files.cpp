// fuzz: the XDG files Install reads and writes. The input is laid as
// user-dirs.dirs, from which the desktop folder must come out empty or an
// absolute path; it is read as a desktop entry's Exec value (any bytes
// parse or are refused); and, split at NUL bytes into arguments, it must
// come back whole from the Exec value of the entry written for them.
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop_entry.h"
#include "platform/system.h"
#include "testing/temp_drive.h"

namespace {

protamsu::testing::TempDrive& Home() {
  static protamsu::testing::TempDrive home{"fuzz_xdg", {".config"}, 'H'};
  static const bool set = [] {
    ::setenv("HOME", home.Root().c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    ::unsetenv("XDG_DESKTOP_DIR");
    return true;
  }();
  (void)set;
  return home;
}

std::string ExecValue(const std::string& text) {
  const size_t at = text.find("\nExec=");
  if (at == std::string::npos) return {};
  const size_t end = text.find('\n', at + 1);
  return text.substr(at + 6, end - at - 6);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  Home().Put(".config/user-dirs.dirs", bytes);
  const std::filesystem::path desktop = platform::GetSpecialFolderPath(platform::kFolderDesktop);
  if (!desktop.empty() && !desktop.is_absolute()) std::abort();

  (void)platform::DesktopExecArguments(bytes);

  std::vector<std::string> args(1);
  for (char c : bytes) {
    if (c == '\0') args.emplace_back();
    else args.back() += c;
  }
  bool plain = true;  // arguments a launcher can carry: no line ends, the program not empty
  for (const std::string& a : args) plain = plain && a.find_first_of("\r\n") == std::string::npos;
  if (!plain || args[0].empty()) return 0;
  platform::DesktopEntry e{"Tamsu", "", args, "/x", ""};
  if (platform::DesktopExecArguments(ExecValue(platform::DesktopEntryText(e))) != args) std::abort();
  return 0;
}
