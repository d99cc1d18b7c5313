// cad/settings: the network plotter's path and batch file (settings_window.h).
#include <string>
#include <string_view>

#include "cad/program.h"
#include "cad/settings/settings_window.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace tamsu::settings {

bool ValidNetworkName(std::string_view name) {
  if (name.empty()) return false;
  for (const char ch : name) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F) return false;
    if (std::string_view("\\/:*?\"<>|").find(ch) != std::string_view::npos) return false;
  }
  return true;
}

bool ParseNetworkPath(std::string_view path, std::string& address, std::string& device) {
  if (path.size() < 2 || path.substr(0, 2) != "\\\\") return false;
  const std::string_view rest = path.substr(2);
  const size_t slash = rest.find('\\');
  // The address takes at least one character and the device name follows it.
  if (slash == std::string_view::npos || slash < 1 || slash + 1 >= rest.size()) return false;
  const std::string_view a = rest.substr(0, slash), d = rest.substr(slash + 1);
  if (!ValidNetworkName(a) || !ValidNetworkName(d)) return false;
  address = std::string(a);
  device = std::string(d);
  return true;
}

bool WriteNetworkCopyBatch(const Program& p, int16_t slot, const std::string& folder, std::string* error) {
  if (slot < 1 || slot > 3) {
    if (error) *error = "there is no plotter set-up " + std::to_string(slot);
    return false;
  }
  const std::string& path = p.settings.PlotterSetupTable[static_cast<size_t>(slot)].Path;
  std::string address, device;
  if (!ParseNetworkPath(path, address, device)) {
    if (error) *error = "plotter set-up " + std::to_string(slot) + " has no network path \\\\address\\device: \"" + path + "\"";
    return false;
  }
  const std::string target = path.find(' ') != std::string::npos ? "\"" + path + "\"" : path;
  const std::string file = folder + std::string(kNetworkBatchFile);
  try {
    vb::TextWriter w(file, vb::TextWriter::Mode::Replace);
    w.Print("@ECHO OFF");
    w.Print("COPY Current.Plt " + target);
    w.Print("EXIT");
    w.Close();
  } catch (const vb::Error& e) {
    if (error) *error = file + ": " + e.description;
    return false;
  }
  return true;
}

bool WriteNetworkCopyBatch(Program& p) {
  std::string error;
  if (WriteNetworkCopyBatch(p, p.settings.CurrentPlotterSlot, p.settings.PlotFolder, &error)) return true;
  words::ShowMessage(p, kMsgBatchNotWritten, error);
  return false;
}

}  // namespace tamsu::settings
