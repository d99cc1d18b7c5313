// platform/plot_serial: sending a plot stream to a serial plotter line by
// line, paced so that the plotter's buffer never overflows. Drovix's batch
// sends and Vudo's batch plots use it:
//
//   ModemLines    every line waits for DSR and CTS
//   LineQuery     ";:Q" after every eighth line, then the plotter's reply
//   PlotterQuery  the query ("OE;" or "OF;") first and after every eighth
//                 line, each followed by the plotter's reply
//
// A reply is complete when its last character ends a line. Every wait has
// its limit and lets the caller's events run; the eight-line count runs on
// over the files of a batch until Reset. A line that cannot report its modem
// lines is refused at once for ModemLines: waiting on them would never end.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The plotter's end of a serial line.
class PlotterLine {
 public:
  virtual ~PlotterLine() = default;
  virtual bool Open(int32_t port, std::string_view settings, std::string* error) = 0;
  virtual void Close() = 0;
  virtual bool Output(std::string_view text) = 0;  // false when the line did not take it
  virtual std::string Input() = 0;                 // what came since the last call
  virtual bool ReadyToReceive() = 0;               // DSR and CTS both held
  // Whether the open line reports its modem lines, so that a send paced by
  // them can wait on them. A line that cannot (a pseudo-terminal, a
  // converter without them) says why in *why.
  virtual bool ReportsModemLines(std::string* /*why*/) { return true; }
};

// The machine's serial ports; a write waits at most writeLimitMs.
class SerialPlotterLine final : public PlotterLine {
 public:
  explicit SerialPlotterLine(int32_t writeLimitMs = 120000);
  ~SerialPlotterLine() override;
  SerialPlotterLine(const SerialPlotterLine&) = delete;
  SerialPlotterLine& operator=(const SerialPlotterLine&) = delete;
  bool Open(int32_t port, std::string_view settings, std::string* error) override;
  void Close() override;
  bool Output(std::string_view text) override;
  std::string Input() override;
  bool ReadyToReceive() override;
  bool ReportsModemLines(std::string* why) override;

 private:
  struct Impl;
  Impl* impl_;
  int32_t writeLimitMs_;
};

// Reads the plot file a sender sends (a Windows or host path) whole. A file
// that is missing, a folder, a fifo or a device is refused at once, without
// waiting on it: false with the file and the reason in *why.
bool ReadPlotFile(std::string_view path, std::string* text, std::string* why);

enum class PlotPacing : uint8_t { ModemLines, LineQuery, PlotterQuery };

struct PacedSendLimits {
  int32_t FirstReplyMs = 120000;  // the first character of the reply to the opening query
  int32_t ReplyLineMs = 120000;   // the rest of that reply, up to its line end
  int32_t AckMs = 120000;         // each acknowledgement after eight lines, and each ready wait
};

class PacedPlotSend {
 public:
  PacedPlotSend(PlotterLine& line, std::function<void()> events) : line_(line), events_(std::move(events)) {}

  // Sends `text` (lines ended by CR LF, LF or CR) without line ends. False
  // with the reason in *why when the line refused or a wait ran out.
  bool Send(const std::string& text, PlotPacing pacing, std::string_view query, const PacedSendLimits& limits,
            std::string* why);
  // A new batch: the reply and the eight-line count start again.
  void Reset();
  // Ends the send under way at its next wait or line, and every later one
  // until Reset: they fail with "the plot was ended".
  void Stop() { stopped_ = true; }
  bool Stopped() const { return stopped_; }

 private:
  bool WaitReady(int32_t limitMs, std::string* why);
  bool WaitReply(bool needAny, int32_t firstMs, int32_t lineMs, std::string* why);
  void Events() const;

  PlotterLine& line_;
  std::function<void()> events_;
  std::string reply_;
  int16_t lineCounter_ = 0;
  bool stopped_ = false;
};

}  // namespace platform
