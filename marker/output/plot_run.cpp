// marker/output: the plot driver and the batch plot's serial send
// (plot_run.h).
#include "marker/output/plot_run.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

#include "common/vb_error.h"
#include "marker/output/plot_piece.h"
#include "marker/output/plot_stream.h"
#include "marker/program.h"
#include "marker/view/numeric.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/plot_port.h"
#include "platform/plot_serial.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace marker::output {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kDoraFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";
constexpr int16_t kMsgPlotFailed = 11;
constexpr int kBusyRetries = 200;
constexpr int kBusyRetryMs = 3000;

void Events(Program& p) {
  if (p.os) platform::ui::DoEvents(p.os->windows);
}

const shell::MarkerPlotterSetup& Slot(const Program& p) {
  const int16_t k = std::clamp<int16_t>(p.shell.settings.CurrentPlotterSlot, 1, 3);
  return p.shell.settings.PlotterSetupTable[static_cast<size_t>(k)];
}

int16_t Whole(float v) {
  if (!std::isfinite(v)) return 0;
  return static_cast<int16_t>(std::clamp<double>(std::nearbyint(v), -32768, 32767));
}

// The marker's name: the file part of its path up to the first full stop.
std::string MarkerName(const Program& p) {
  std::string name = view::FileNameOfPath(p.pieces.MarkerFileName);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// A bed plot of a bed the marker has, with a length.
bool BedThere(const Program& p) {
  const std::string& k = p.steps.MarkerCommandKeyword;
  if (k != "BedPlot" && k != "MiniBedPlot") return true;
  const int16_t bed = Whole(p.steps.Value[1]);
  const auto& f = p.fabric;
  return bed >= 1 && bed <= f.BedCount && bed <= command::kMaxBeds && f.BedLength[static_cast<size_t>(bed)] != 0;
}

platform::PlotterLine* gBatchLine = nullptr;

class MarkerPlotRun {
 public:
  explicit MarkerPlotRun(Program& p) : p_(p), file_(p) {}
  void Run();

 private:
  // The box of a failed plot: the plotter's when it failed to send, else
  // the file's, its cause on the first line.
  void Fail(const std::string& why, bool sending);
  bool TakeBusy();
  void ClearBusy();
  void HandOver(const std::string& plotFile);
  // A plot that fails while it is written (a coordinate past the plotter's
  // range, a full disk) leaves no half file to be sent or taken for whole.
  void Write(const std::string& name) {
    try {
      WriteMarkerPlotFile(p_, file_, name);
    } catch (...) {
      file_.writer.Clear();
      try {
        file_.Close();
      } catch (const PlotError&) {
        // The fault that stopped the plot is the one to tell.
      }
      std::error_code ec;
      std::filesystem::remove(platform::HostPath(name), ec);
      throw;
    }
  }

  // The plot into the user's file `name`: written beside it and put in its
  // place only when it draws something (a page feed counts for rolling), so a
  // plot of nothing never replaces what the file held. False: nothing to plot,
  // nothing written.
  bool WriteUserFile(const std::string& name) {
    const std::string part = name + ".part";
    const int64_t before = file_.writer.Strokes();
    Write(part);
    std::error_code ec;
    const bool rolling = p_.steps.MarkerCommandKeyword == "PlotRolling";
    const bool drawn = rolling ? std::filesystem::file_size(platform::HostPath(part), ec) > 0
                               : file_.writer.Strokes() > before;
    if (!drawn) {
      std::filesystem::remove(platform::HostPath(part), ec);
      return false;
    }
    std::filesystem::rename(platform::HostPath(part), platform::HostPath(name), ec);
    if (ec) {
      std::filesystem::remove(platform::HostPath(part), ec);
      throw PlotError{"cannot write " + name};
    }
    return true;
  }

  Program& p_;
  MarkerPlotFile file_;
  platform::PlotHandOverRecord job_;
  bool busySet_ = false;
};

void MarkerPlotRun::ClearBusy() {
  if (!busySet_) return;
  busySet_ = false;
  platform::PlotHandOver h;
  platform::TakePlotHandOver(h, &job_, platform::HandOverBusy::ClearBusy,
                             [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                               return platform::HandOverAnswer::Ignore;
                             });
}

void MarkerPlotRun::Fail(const std::string& why, bool sending) {
  try {
    file_.Close();
  } catch (const PlotError&) {
    // The reason already given is the one to tell.
  }
  ClearBusy();
  words::MarkerMessage(p_, sending ? kMsgPlotFailed : words::kMkMsgPlotNotWritten, why);
}

bool MarkerPlotRun::TakeBusy() {
  int retries = 0;
  const std::string& keyword = p_.steps.MarkerCommandKeyword;
  platform::PlotHandOver h;
  const platform::HandOverResult r = platform::TakePlotHandOver(
      h, &job_, platform::HandOverBusy::SetBusy,
      [&](platform::HandOverHold hold, const platform::PlotHandOverRecord&) {
        if (hold == platform::HandOverHold::BusyFlag && keyword == "Drovix" && retries < kBusyRetries) {
          // A batch waits for the plot before it; its first file asks
          // after one wait.
          ++retries;
          const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(kBusyRetryMs);
          while (std::chrono::steady_clock::now() < until) {
            Events(p_);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
          }
          const auto& list = p_.output.BatchMarkerFiles;
          if (list.empty() || p_.pieces.MarkerFileName != list.front()) return platform::HandOverAnswer::Retry;
        }
        words::MarkerMessage(p_, words::kMkMsgHandOverBusy);
        switch (p_.words.messages.MarkerMessageAnswer) {
          case 3: return platform::HandOverAnswer::Abort;
          case 4: return platform::HandOverAnswer::Retry;
          default: return platform::HandOverAnswer::Ignore;
        }
      });
  if (r == platform::HandOverResult::Aborted) return false;
  if (r == platform::HandOverResult::Failed) throw PlotError{h.Error};
  busySet_ = true;
  if (h.StaleHolder != 0) words::MarkerMessage(p_, words::kMkMsgStaleBusy, std::to_string(h.StaleHolder));
  return true;
}

void MarkerPlotRun::HandOver(const std::string& plotFile) {
  const int16_t port = p_.output.PlotRun.PlotPortCode;
  const int16_t type = p_.shell.settings.MkPlotterType;
  if (port >= 4 && port <= 8) {
    StartPlotSender(p_, plotFile, port);
    return;
  }
  if (port < 1 || port > 3) return;
  if (type != 0 && p_.steps.MarkerCommandKeyword == "Drovix") {
    platform::SerialPlotterLine serial;
    platform::PlotterLine& line = gBatchLine ? *gBatchLine : serial;
    std::string why;
    if (!SendPlotFileSerial(p_, line, plotFile, port, &why)) throw PlotError{why};
    return;
  }
  platform::PlotPortJob job;
  job.PortCode = port;
  job.PlotterType = type;
  job.OutsidePlotter = true;
  job.Folder = p_.output.PlotRun.PlotFileFolder;
  std::string error;
  if (!platform::StartPlotFileSender(p_.os, job, plotFile, &error)) throw PlotError{error};
  // Tolvane clears the busy flag when it has sent the plot.
  if (type != 0) busySet_ = false;
}

void MarkerPlotRun::Run() {
  Program& p = p_;
  auto& s = p.shell.settings;
  MkPlotRun& run = p.output.PlotRun;
  const std::string keyword = p.steps.MarkerCommandKeyword;
  run = MkPlotRun{};
  p.output.PlotOptions.MkPlotSizeValue = 0;
  run.PlotStepsPerUnit = s.MarkerUnitFactor * static_cast<float>(Slot(p).Resolution) / 25.4f;
  // A new run: the plotter's pen and line type are not known.
  ForgetPlotPen(p);
  if (s.PlotPaperLength == 0 || s.PlotPaperWidth == 0) {
    ShowNoPaperSizeMessage(p);
    return;
  }
  if (!BedThere(p)) {
    words::MarkerMessage(p, words::kMkMsgNoSuchBed, std::to_string(Whole(p.steps.Value[1])));
    return;
  }
  if (!(run.PlotStepsPerUnit > 0) || !std::isfinite(run.PlotStepsPerUnit)) {
    words::MarkerMessage(p, kMsgPlotFailed, "the plotter set-up has no resolution");
    return;
  }
  SetUpPlotPaper(p);
  // Every coordinate is a point of the marker or the paper in steps: a plot
  // that would pass the plotter's range is refused before any file, so no
  // part of it is handed on (a tool change hands parts on while plotting).
  {
    const float scale = keyword == "ScalePlot" && p.output.PlotOptions.PlotScale != 0 ? p.output.PlotOptions.PlotScale : 1;
    double most = std::max({std::fabs(p.fabric.UsedLength), std::fabs(p.fabric.FabricWidth),
                            std::fabs(p.fabric.TotalBedLength)}) * run.PlotStepsPerUnit * std::fabs(scale);
    for (const float b : run.PlotBox) most += std::fabs(b) / 2;
    if (!(most <= kMostPlotCoordinate)) {
      words::MarkerMessage(p, kMsgPlotFailed, "a plot coordinate lies past what the plotter holds: " + std::to_string(most));
      return;
    }
  }
  // The plot folder; the process's own folder stays as it is.
  std::string folder = s.MkPlotFileName.empty() ? std::string(kDoraFolder) : view::FolderOfPath(s.MkPlotFileName);
  if (folder.empty()) folder = std::string(kDoraFolder);
  run.PlotFileFolder = folder;
  words::LoadMarkerFileWords(p, 4, 6);
  Events(p);
  run.PlotPortCode = static_cast<int16_t>(Slot(p).PackedCode / 10);
  job_ = {run.PlotPortCode, s.MkPlotterType, 0, Slot(p).CommSettings};
  std::string written;   // the file Only Save wrote
  bool nothing = false;  // Only Save had nothing to write
  bool sending = false;  // the plot is being handed to the plotter
  try {
    if (p.output.PlotOptions.PlotMarkNameFlag != 0) {
      const std::string name = folder + MarkerName(p);
      if (keyword == "PracPlot" && p.steps.Value[1] > 1) {
        const int16_t n = Whole(p.steps.Value[1]);
        p.steps.Value[1] = 1;
        for (int16_t i = 1; i <= n && !nothing; ++i) {
          s.MkPlotFileName = name + std::to_string(i) + ".Plt";
          words::LoadMarkerFileWords(p, 4, 30);
          nothing = !WriteUserFile(s.MkPlotFileName);
        }
      } else {
        s.MkPlotFileName = name + ".Plt";
        words::LoadMarkerFileWords(p, 4, 30);
        nothing = !WriteUserFile(s.MkPlotFileName);
      }
      if (nothing) words::MarkerMessage(p, words::kMkMsgPlotNothing, s.MkPlotFileName);
      else words::LoadMarkerFileWords(p, 4, 7);
      return;
    }
    if (run.PlotPortCode < 4 && !TakeBusy()) return;
    if (s.MkPlotOnlySaveFlag != 0) {
      // Only Save says what it wrote, or that there was nothing to write.
      if (s.MkPlotFileName.empty()) {
        words::MarkerMessage(p, words::kMkMsgPlotNoFile);
        nothing = true;
      } else if (WriteUserFile(s.MkPlotFileName)) {
        written = s.MkPlotFileName;
      } else {
        words::MarkerMessage(p, words::kMkMsgPlotNothing, s.MkPlotFileName);
        nothing = true;
      }
    } else {
      const std::string plotFile = folder + "Current.Plt";
      const int64_t before = file_.writer.Strokes();
      Write(plotFile);
      Events(p);
      // A plot that draws nothing is not sent; the page feed of rolling is.
      if (keyword != "PlotRolling" && file_.writer.Strokes() == before) {
        words::MarkerMessage(p, words::kMkMsgPlotNothing, plotFile);
        nothing = true;
      } else {
        sending = true;
        HandOver(plotFile);
      }
    }
  } catch (const PlotError& e) {
    Fail(e.why, sending);
    return;
  } catch (const vb::Error& e) {
    Fail(e.what(), sending);
    return;
  } catch (const std::exception& e) {
    Fail(e.what(), sending);
    return;
  }
  Events(p);
  if (busySet_) {
    ClearBusy();
  } else if (run.PlotPortCode >= 4) {
    // The job is named; a sender still busy with a serial plot keeps its flag.
    platform::PlotHandOver h;
    platform::TakePlotHandOver(h, &job_, platform::HandOverBusy::KeepBusy,
                               [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                                 return platform::HandOverAnswer::Ignore;
                               });
  }
  Events(p);
  if (!nothing) words::LoadMarkerFileWords(p, 4, 7);
  if (!written.empty() && p.os) {
    if (ui::Form* main = ui::FindForm(p.os->windows, "Marker"))
      if (ui::Control* bar = main->Find("OpMess"); bar && !bar->panels.empty()) bar->panels[0].text += " " + written;
  }
  Events(p);
}

}  // namespace

platform::PlotterLine*& BatchPlotLine() { return gBatchLine; }

bool SendPlotFileSerial(Program& p, platform::PlotterLine& line, const std::string& fileName, int16_t port,
                        std::string* why) {
  std::string text;
  if (!platform::ReadPlotFile(fileName, &text, why)) return false;
  std::string error;
  if (!line.Open(port, Slot(p).CommSettings, &error)) {
    *why = error;
    return false;
  }
  const int16_t type = p.shell.settings.MkPlotterType;
  const bool colon = type == 6 || type == 7;
  // 300 polls of 10 ms for ";:Q"; for "OE;" 200 polls, then 300 without
  // waiting, then a bound of our own for every later answer.
  const platform::PacedSendLimits limits = colon ? platform::PacedSendLimits{3000, 3000, 3000}
                                                 : platform::PacedSendLimits{2000, 3000, 120000};
  platform::PacedPlotSend send(line, [&p] { Events(p); });
  const bool ok =
      send.Send(text, colon ? platform::PlotPacing::LineQuery : platform::PlotPacing::PlotterQuery, "OE;", limits, why);
  line.Close();
  Events(p);
  return ok;
}

void RunMarkerPlot(Program& p) { MarkerPlotRun(p).Run(); }

}  // namespace marker::output
