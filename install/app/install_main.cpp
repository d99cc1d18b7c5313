// install: the suite's installer (install.h), on the real window system. It
// is run from the suite's CD, or from a copy of it in a folder: drive D is
// the folder it was started from unless PROTAMSU_DRIVE_D says otherwise.
#include <stdlib.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "install/install.h"
#include "platform/qt/qt_windows.h"
#include "platform/ui_model.h"

namespace {

// The folder of the running program.
std::string ProgramFolder() {
  char path[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
  if (n <= 0) return {};
  return std::filesystem::path(std::string(path, static_cast<size_t>(n))).parent_path().string();
}

}  // namespace

int main(int argc, char** argv) {
  if (const char* d = ::getenv("PROTAMSU_DRIVE_D"); !d || !*d)
    if (const std::string folder = ProgramFolder(); !folder.empty()) ::setenv("PROTAMSU_DRIVE_D", folder.c_str(), 1);
  platform::qt::QtWindows qt(argc, argv);
  platform::ui::Ui ui(qt);
  qt.Attach(ui);
  install::Installer in(ui, qt);
  qt.title = std::string(install::WordText(in, install::kWordTitle));
  install::RegisterInstallWindows(in);
  install::StartInstall(in);
  if (in.ended) return in.exitCode;
  return qt.Exec();
}
