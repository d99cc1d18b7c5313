// cad/settings: the network plotter's path and batch file (settings_window.h).
#include <string>
#include <string_view>

#include "cad/program.h"
#include "cad/settings/settings_window.h"
#include "cad/words/messages.h"
#include "common/setup_lists.h"

namespace tamsu::settings {

bool WriteNetworkCopyBatch(const Program& p, int16_t slot, const std::string& folder, std::string* error) {
  if (slot < 1 || slot > 3) {
    if (error) *error = "there is no plotter set-up " + std::to_string(slot);
    return false;
  }
  const std::string& path = p.settings.PlotterSetupTable[static_cast<size_t>(slot)].Path;
  std::string address, device;
  if (!vb::ParseNetworkPath(path, address, device)) {
    if (error) *error = "plotter set-up " + std::to_string(slot) + " has no network path \\\\address\\device: \"" + path + "\"";
    return false;
  }
  return vb::WriteNetworkCopyBatchFile(path, folder, error);
}

bool WriteNetworkCopyBatch(Program& p) {
  std::string error;
  if (WriteNetworkCopyBatch(p, p.settings.CurrentPlotterSlot, p.settings.PlotFolder, &error)) return true;
  words::ShowMessage(p, kMsgBatchNotWritten, error);
  return false;
}

}  // namespace tamsu::settings
