// senders/drovix: the batch plot sender. It sends a list of plot files, one
// after the other, to the plotter the hand-over file names: on COM1 to COM3
// through the serial port with a pacing chosen by the build and the plotter
// type, or, for ports 5 to 8, unchanged to the default printer as one raw
// document each (SpoolPlotFile). Three programs share it:
//
//   drovix1  modem lines for types 2 and 7, ";:Q" after every eighth line
//            for type 6, "OE;" for the others
//   drovix2  as drovix1 with "OF;"
//   drovix   modem lines for every type
//
// Every wait is timed (kWaitLimitMs, events run meanwhile). While it sends
// to a serial plotter Drovix holds the hand-over busy, waiting first while
// another program holds it, and frees it after each file. The files it
// could not send are named together at the end, however the batch ended:
// sent through, stopped ("End Plot") or ended by a signal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/plot_serial.h"

namespace platform {
class RawSpooler;
}

namespace drovix {

inline constexpr int32_t kWaitLimitMs = 120000;
inline constexpr int kMaxPlotFiles = 512;

enum class Build : uint8_t { Drovix1, Drovix2, Drovix };
using Pacing = platform::PlotPacing;
Pacing PacingFor(Build build, int16_t plotterType);
// The query of PlotterQuery: "OE;" (Drovix1) or "OF;" (Drovix2).
std::string_view PlotterQueryText(Build build);

// The plotter's end of the serial line and the machine's serial ports, as
// every paced plot send has them.
using PlotterLine = platform::PlotterLine;
using SerialPlotterLine = platform::SerialPlotterLine;

// Hands the file's bytes unchanged to the printer as one raw document named
// "Drovix: " + its file name, in writes of at most 16384 bytes. False with
// *error when the file cannot be read or a spooler call fails; the printer
// is closed on every way out.
bool SpoolPlotFile(platform::RawSpooler& spooler, const std::string& path, const std::string& printer,
                   std::string* error);

using Events = void (*)();

class Batch {
 public:
  Batch(Build build, PlotterLine& line, platform::RawSpooler& spooler, std::string printer, Events events = nullptr,
        int32_t waitLimitMs = kWaitLimitMs)
      : build_(build), line_(line), spooler_(spooler), printer_(std::move(printer)), events_(events),
        waitMs_(waitLimitMs) {}

  // Adds a file to the list (at most 512); false when the list is full.
  bool Add(std::string path);
  // Forgets the list (a new choice of files starts).
  void Clear() { files_.clear(); }
  const std::vector<std::string>& Files() const { return files_; }
  // "n:path" for each file, as the list shows them.
  std::vector<std::string> ListTexts() const;
  // The file being plotted, "n:path"; empty between batches.
  const std::string& Current() const { return current_; }

  // Sends the whole list. Nothing with an empty list or while a batch runs.
  // Returns each file not sent with the reason.
  std::vector<std::string> Plot();
  bool Running() const { return running_; }
  // Ends the running batch at its next wait: the file being sent and those
  // after it are not sent. Called from the batch's events.
  void Stop();
  // What the last batch has to tell besides the files not sent (a busy mark
  // left by a sender that had ended, which it cleared).
  const std::vector<std::string>& Notices() const { return notices_; }
  // The program ends in the middle of a batch: the plotter this batch holds
  // busy is freed for the next sender.
  void FreePlotter();

 private:
  bool PlotFile(const std::string& path, std::string* why);
  bool SendSerial(const std::string& text, int16_t type, std::string* why);
  void RunEvents();

  Build build_;
  PlotterLine& line_;
  platform::RawSpooler& spooler_;
  std::string printer_;
  Events events_;
  int32_t waitMs_;
  std::vector<std::string> files_;
  std::string current_;
  std::vector<std::string> notices_;
  bool running_ = false;
  bool stopped_ = false;
  bool holding_ = false;  // the hand-over says busy for this batch's file
  // Its reply and eight-line count are kept over the whole batch.
  platform::PacedPlotSend send_{line_, [this] { RunEvents(); }};
};

// While a batch runs, SIGINT, SIGTERM and SIGHUP stop it as "End Plot"
// does, so that the busy mark is freed and the files not sent are named;
// the program then ends by that signal. Installed by Plot, put back after.
bool StopSignalled();
// Ends the process by the signal that stopped the batch (nothing without one).
void RaiseStopSignal();

// The three programs started with files: the files of the command line as
// the list, sent to the default printer of the machine's queues where the
// port asks for one. Returns the exit code. What it has to tell (files left
// out, marks cleared, the files not sent) goes in one box through `tell`,
// titled "Drovix", as the window tells it; without `tell`, or once a signal
// has stopped the batch (nobody may be there to answer), on standard error.
// Without files the programs show their window.
using Tell = void (*)(std::string_view title, std::string_view text);
int RunDrovix(Build build, int argc, char** argv, Tell tell = nullptr);

}  // namespace drovix
