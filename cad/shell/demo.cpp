#include "cad/shell/demo.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/files/graph_files.h"
#include "cad/grading/grading.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "common/vb_string.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/system.h"

namespace tamsu::shell {

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;

constexpr int16_t kDemoHelp = 1950;
constexpr int kDemoPasses = 32000;

bool Stopped(const Program& p) { return p.grading.DemoRunning == 1 && p.grading.DemoStopRequested == 1; }

// "Demo r , k" in the status bar's first panel, in its default view only.
void ShowPass(Program& p, int pass, size_t k) {
  if (p.shell.MessToolbarMode != 22 || !p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, "Tamsu");
  if (ui::Control* info = f ? f->Find("InfoMess") : nullptr)
    info->Panel(1).text = "Demo " + std::to_string(pass) + " , " + std::to_string(k);
}

}  // namespace

std::vector<std::string> DemoDrawings() {
  // The folder as a file list box shows it: file names, in alphabetical
  // order regardless of case.
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::HostPath(kDemoFolder), ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = vb::UCase(a), ub = vb::UCase(b);
    return ua != ub ? ua < ub : a < b;
  });
  std::vector<std::string> list;
  for (const std::string& name : names) {
    const std::string upper = vb::UCase(name);
    const bool demo = upper.size() >= 4 && upper.compare(upper.size() - 4, 4, ".GPH") == 0 &&
                      upper.find("DM") != std::string::npos;
    if (!demo) continue;
    if (list.size() < kDemoListSize) {
      list.push_back(name);
    } else {
      list.back() = name;
    }
  }
  return list;
}

void RunDemo(Program& p) {
  auto& g = p.grading;
  if (g.DemoRunning == 1) return;  // a click on the item while the show runs
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, kDemoHelp);
    return;
  }
  const std::vector<std::string> list = DemoDrawings();
  if (list.empty()) {
    words::ShowMessage(p, words::kMsgNoDemoDrawings);
    return;
  }
  // The user's drawing is asked about once; the demo drawings' own changes
  // are never asked about.
  if (files::UnsavedChanges(p)) {
    words::ShowMessage(p, words::kMsgUnsavedChanges);
    if (p.messages.MessageAnswer != platform::ui::kAnswerYes) return;
  }
  p.shell.layout.switches.ShowAllLayers = 1;
  p.shell.layout.switches.ShowGrading = 1;
  g.DemoRunning = 1;
  g.DemoStopRequested = 0;
  for (int pass = 1; pass <= kDemoPasses && !Stopped(p); ++pass) {
    for (size_t k = 1; k <= list.size() && !Stopped(p); ++k) {
      ShowPass(p, pass, k);
      p.store.DrawingChanged = 0;
      p.shell.SizeTableChanged = 0;
      p.drawing.output.ViewProcessMode = g.ViewProcessMode = 1;
      files::OpenDrawingFile(p, std::string(kDemoFolder) + list[k - 1]);
      p.drawing.output.ViewProcessMode = g.ViewProcessMode = 0;
      if (Stopped(p)) break;
      for (int16_t layer = store::kFirstJournaledLayer; layer <= store::kLastJournaledLayer && !Stopped(p); ++layer) {
        if (p.layers.LayerPointFirst[layer] == 0 || p.layers.LayerObjectFirst[layer] == 0) continue;
        command::SelectLayer(p, layer, 1);
        p.command.BusyMode = command::kBusyReplay;
        grading::RegradeAllSizes(p);
        p.command.BusyMode = command::kBusyNone;
      }
      if (Stopped(p)) break;
      platform::Sleep(1000);
    }
  }
  g.DemoRunning = 0;
  g.DemoStopRequested = 0;
}

}  // namespace tamsu::shell
