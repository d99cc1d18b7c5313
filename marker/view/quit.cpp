// marker/view: the end of Vudo (quit.h).
#include "marker/view/quit.h"

#include <exception>
#include <vector>

#include "marker/program.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::view {

namespace ui = platform::ui;

void QuitMarker(Program& p) {
  p.shell.ShuttingDown = true;
  auto step = [](auto&& f) {
    try {
      f();
    } catch (const std::exception&) {
    }
  };
  step([&] {
    if (p.pieces.AssortLineCount > 0) words::RefuseNotBuilt(p, "files::SaveTempMarker");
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

}  // namespace marker::view
