// platform/plot_port: the port switch of a finished plot file (plot_port.h).
#include "platform/plot_port.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/batch.h"
#include "platform/paths.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/services.h"

namespace platform {

bool WritePlottestFile(int16_t port, std::string* error) {
  const std::filesystem::path host = HostPath(kPlottestFile);
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  std::ofstream dat(host, std::ios::binary | std::ios::trunc);
  dat << "COMM PLOTTER ON\r\nDEVICE COM" << port << ":\r\n";
  dat.close();
  if (!dat) {
    *error = "cannot write " + std::string(kPlottestFile);
    return false;
  }
  return true;
}

bool StartPlotFileSender(Services* os, const PlotPortJob& job, const std::string& file, std::string* error) {
  const int16_t port = job.PortCode;
  if (port >= 1 && port <= 3) {
    if (job.PlotterType == 0 && job.OutsidePlotter) {
      if (!WritePlottestFile(port, error)) return false;
      return StartWindowsProgram("ZEDEdod.exe", {HostPath(file).string()}, job.Folder, error) != 0;
    }
    return StartWindowsProgram(job.Folder + "Tolvane.exe", {file}, job.Folder, error) != 0;
  }
  if (port < 4 || port > 8) return true;
  if (!os) {
    *error = "no printer";
    return false;
  }
  if (job.RawSpool) {
    const std::string printer = port == 8 ? job.DevicePath : os->spooler.Queue().DefaultPrinter();
    return SpoolFileRaw(os->spooler, file, job.DocumentName, printer, error);
  }
  static constexpr std::array<std::string_view, 4> kBatch = {"AutoCopy.Bat", "AutoCopy2.Bat", "AutoCopy3.Bat",
                                                             "AutoCopyNet.Bat"};
  if (port == 4) return true;
  return RunBatchFile(job.Folder + std::string(kBatch[static_cast<size_t>(port - 5)]), os->spooler.Queue(), error);
}

}  // namespace platform
