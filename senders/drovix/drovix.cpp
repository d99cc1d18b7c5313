// senders/drovix: the batch plot sender (drovix.h).
#include "senders/drovix/drovix.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <optional>
#include <thread>
#include <utility>

#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/printer.h"
#include "platform/serial.h"

namespace drovix {

namespace {

using Clock = std::chrono::steady_clock;

bool TimeUp(Clock::time_point since, int32_t limitMs) {
  return Clock::now() - since > std::chrono::milliseconds(limitMs);
}


volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void OnStopSignal(int sig) { gStopSignal = sig; }

// The stop signals' handlers for the time of a batch.
class StopSignals {
 public:
  StopSignals() {
    gStopSignal = 0;
    struct sigaction a {};
    a.sa_handler = OnStopSignal;
    sigemptyset(&a.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &a, &old_[i]);
  }
  ~StopSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &old_[i], nullptr);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  static constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
  struct sigaction old_[3];
};

std::string NamePart(const std::string& path) {
  const size_t k = path.find_last_of('\\');
  return k == std::string::npos ? path : path.substr(k + 1);
}

}  // namespace

Pacing PacingFor(Build build, int16_t plotterType) {
  if (build == Build::Drovix || plotterType == 2 || plotterType == 7) return Pacing::ModemLines;
  return plotterType == 6 ? Pacing::LineQuery : Pacing::PlotterQuery;
}

std::string_view PlotterQueryText(Build build) { return build == Build::Drovix2 ? "OF;" : "OE;"; }

// ---- spooling -----------------------------------------------------------

bool SpoolPlotFile(platform::RawSpooler& sp, const std::string& path, const std::string& printer, std::string* error) {
  return platform::SpoolFileRaw(sp, path, "Drovix: " + NamePart(path), printer, error);
}

// ---- the batch ----------------------------------------------------------

bool Batch::Add(std::string path) {
  if (static_cast<int>(files_.size()) >= kMaxPlotFiles) return false;
  files_.push_back(std::move(path));
  return true;
}

std::vector<std::string> Batch::ListTexts() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < files_.size(); ++i) out.push_back(std::to_string(i + 1) + ":" + files_[i]);
  return out;
}

bool StopSignalled() { return gStopSignal != 0; }

void RaiseStopSignal() {
  const int sig = gStopSignal;
  if (sig == 0) return;
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void Batch::RunEvents() {
  if (events_) events_();
  if (StopSignalled()) Stop();
}

void Batch::Stop() {
  if (!running_) return;
  stopped_ = true;
  send_.Stop();
}

std::vector<std::string> Batch::Plot() {
  std::vector<std::string> notSent;
  if (files_.empty() || running_) return notSent;
  const StopSignals signals;
  running_ = true;
  stopped_ = false;
  notices_.clear();
  send_.Reset();
  for (size_t i = 0; i < files_.size(); ++i) {
    current_ = std::to_string(i + 1) + ":" + files_[i];
    if (!stopped_) RunEvents();
    if (stopped_) {
      notSent.push_back(files_[i] + ": the plot was ended before this file");
      continue;
    }
    std::string why;
    if (!PlotFile(files_[i], &why)) notSent.push_back(files_[i] + ": " + why);
  }
  current_.clear();
  running_ = false;
  return notSent;
}

bool Batch::SendSerial(const std::string& text, int16_t type, std::string* why) {
  const platform::PacedSendLimits limits{waitMs_, waitMs_, waitMs_};
  return send_.Send(text, PacingFor(build_, type), PlotterQueryText(build_), limits, why);
}

bool Batch::PlotFile(const std::string& path, std::string* why) {
  std::string error;
  const std::optional<platform::PlotHandOverRecord> found = platform::ReadPlotHandOver(10000, &error);
  if (!found) {
    *why = "no plot hand-over (" + error + ")";
    return false;
  }
  const int16_t port = found->PlotPortCode;
  if (port >= 5) return SpoolPlotFile(spooler_, path, printer_, why);
  if (port == 4 || port < 1) {
    *why = "the plotter is a plot file (port " + std::to_string(port) + ")";
    return false;
  }
  // Wait while another program's plot is with a sender; hold the plotter.
  platform::PlotHandOver h(10000);
  const Clock::time_point start = Clock::now();
  const platform::HandOverResult taken = platform::TakePlotHandOver(
      h, &*found, platform::HandOverBusy::SetBusy,
      [&](platform::HandOverHold, const platform::PlotHandOverRecord&) {
        if (stopped_ || TimeUp(start, waitMs_)) return platform::HandOverAnswer::Abort;
        RunEvents();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return platform::HandOverAnswer::Retry;
      });
  h.Release();
  holding_ = taken == platform::HandOverResult::Written;
  if (h.StaleHolder != 0)
    notices_.push_back("The plotter was still marked busy by a sender that has ended (process " +
                       std::to_string(h.StaleHolder) + "); the mark was cleared.");
  if (taken != platform::HandOverResult::Written) {
    *why = taken != platform::HandOverResult::Aborted ? h.Error
           : stopped_                                 ? "the plot was ended"
                                                      : "the plotter stayed busy";
    return false;
  }
  bool ok = false;
  std::string text;
  if (!platform::ReadPlotFile(path, &text, why)) {
    // *why names the file and the reason
  } else if (!line_.Open(port, found->SerialSettings, &error)) {
    *why = error;
  } else {
    ok = SendSerial(text, found->PlotterType, why);
    line_.Close();
  }
  platform::PlotHandOver done(10000);
  platform::TakePlotHandOver(done, &*found, platform::HandOverBusy::ClearBusy,
                             [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                               return platform::HandOverAnswer::Ignore;
                             });
  holding_ = false;
  return ok;
}

void Batch::FreePlotter() {
  if (!holding_) return;
  line_.Close();
  platform::PlotHandOver done(10000);
  platform::TakePlotHandOver(done, nullptr, platform::HandOverBusy::ClearBusy,
                             [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                               return platform::HandOverAnswer::Ignore;
                             });
  holding_ = false;
}

int RunDrovix(Build build, int argc, char** argv, Tell tell) {
  if (argc < 2) {
    // Nothing to send: say how the program is used rather than end silently.
    const char* name = build == Build::Drovix1 ? "drovix1" : build == Build::Drovix2 ? "drovix2" : "drovix";
    std::fprintf(stderr,
                 "Usage: %s FILE.Plt [FILE.Plt ...]\n"
                 "Sends the plot files, one after the other, to the plotter that the hand-over file\n"
                 "C:\\ProTamsu\\DazEdev\\Dora\\SetPlot.Stp names (at most %d files).\n",
                 name, kMaxPlotFiles);
    return 2;
  }
  platform::CupsQueue queue;
  platform::RawSpooler spooler(queue);
  SerialPlotterLine line;
  Batch batch(build, line, spooler, queue.DefaultPrinter());
  std::vector<std::string> told;
  for (int i = 1; i < argc; ++i)
    if (!batch.Add(argv[i])) {
      told.push_back("More than " + std::to_string(kMaxPlotFiles) + " files: " + argv[i] + " and after are left out.");
      break;
    }
  const std::vector<std::string> notSent = batch.Plot();
  for (const std::string& s : batch.Notices()) told.push_back(s);
  std::string text;
  for (const std::string& s : told) text += (text.empty() ? "" : "\r\n") + s;
  if (!notSent.empty()) {
    text += std::string(text.empty() ? "" : "\r\n\r\n") + "These plot files were not sent:";
    for (const std::string& s : notSent) text += "\r\n" + s;
  }
  if (!text.empty()) {
    if (tell && !StopSignalled()) {
      tell("Drovix", text);
    } else {
      std::string lines = text;
      for (size_t at = lines.find("\r\n"); at != std::string::npos; at = lines.find("\r\n", at)) lines.erase(at, 1);
      std::fprintf(stderr, "Drovix: %s\n", lines.c_str());
    }
  }
  RaiseStopSignal();
  return notSent.empty() ? 0 : 1;
}

}  // namespace drovix
