// marker/shell: the end of Vudo (quit.h).
#include "marker/shell/quit.h"

#include <exception>
#include <vector>

#include "marker/files/marker_file.h"
#include "marker/program.h"
#include "marker/shell/settings_files.h"
#include "platform/services.h"

namespace marker::shell {

namespace ui = platform::ui;

void QuitMarker(Program& p) {
  p.shell.ShuttingDown = true;
  auto step = [](auto&& f) {
    try {
      f();
    } catch (const std::exception&) {
    }
  };
  step([&] { files::SaveTempMarker(p); });
  step([&] {
    if (p.shell.settings.AutoSaveParameters != 0) WriteMarkParaFile(p);
  });
  step([&] {
    p.words.File17.File.reset();
    p.words.File17.IsOpen = false;
  });
  step([&] {
    if (!p.os) return;
    ui::Ui& u = p.os->windows;
    std::vector<ui::Form*> open;
    for (auto& f : u.forms) open.push_back(f.get());
    for (auto it = open.rbegin(); it != open.rend(); ++it) ui::Unload(u, **it);
  });
  p.shell.Instance.reset();
}

}  // namespace marker::shell
