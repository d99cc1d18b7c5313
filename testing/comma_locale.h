// Test support: a C library locale that writes numbers with a decimal comma,
// for cases that must read and write a point whatever the user's locale.
#pragma once

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace protamsu::testing {

// The name of such a locale, after which setlocale(LC_ALL, name) takes it:
// one installed, or else one compiled by localedef into a folder of the
// temporary directory, shared by the test runs (LOCPATH is then set to it).
// Empty when neither can be had. The calling locale is left as it was.
inline std::string CommaLocale() {
  const std::string saved = std::setlocale(LC_ALL, nullptr);
  auto takes = [&](const char* name) {
    const bool ok = std::setlocale(LC_ALL, name) != nullptr;
    std::setlocale(LC_ALL, saved.c_str());
    return ok;
  };
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8"})
    if (takes(name)) return name;
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path folder = fs::temp_directory_path(ec) / ("protamsu_locales_" + std::to_string(getuid()));
  if (!fs::exists(folder / "de_DE.UTF-8", ec)) {
    // Compiled aside and renamed, so that runs side by side never take a
    // half-written locale.
    const fs::path aside = folder / ("de_DE.UTF-8." + std::to_string(getpid()));
    fs::create_directories(folder, ec);
    const std::string command = "localedef -i de_DE -f UTF-8 '" + aside.string() + "' >/dev/null 2>&1";
    (void)std::system(command.c_str());  // warnings give a non-zero status with a usable locale
    fs::rename(aside, folder / "de_DE.UTF-8", ec);
    fs::remove_all(aside, ec);
  }
  setenv("LOCPATH", folder.c_str(), 1);
  if (takes("de_DE.UTF-8")) return "de_DE.UTF-8";
  unsetenv("LOCPATH");
  return {};
}

}  // namespace protamsu::testing
