// platform/plot_serial: the paced serial send of a plot stream
// (plot_serial.h).
#include "platform/plot_serial.h"

#include <chrono>
#include <thread>

#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "platform/paths.h"
#include "platform/serial.h"

namespace platform {

namespace {

using Clock = std::chrono::steady_clock;

bool TimeUp(Clock::time_point since, int32_t limitMs) {
  return Clock::now() - since > std::chrono::milliseconds(limitMs);
}

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(2)); }

constexpr const char* kEnded = "the plot was ended";

bool EndsLine(const std::string& s) { return !s.empty() && (s.back() == '\n' || s.back() == '\r'); }

}  // namespace

bool ReadPlotFile(std::string_view path, std::string* text, std::string* why) {
  try {
    const vb::FileHandle f(HostPath(path), vb::FileHandle::Open::Read);
    *text = f.ReadAll();
    return true;
  } catch (const vb::Error& e) {
    *why = "cannot read " + std::string(path) + ": " + e.description;
    return false;
  }
}

struct SerialPlotterLine::Impl {
  SerialPort port;
};
SerialPlotterLine::SerialPlotterLine(int32_t writeLimitMs) : impl_(new Impl), writeLimitMs_(writeLimitMs) {}
SerialPlotterLine::~SerialPlotterLine() { delete impl_; }
bool SerialPlotterLine::Open(int32_t port, std::string_view settings, std::string* error) {
  if (impl_->port.Open(port, settings)) return true;
  *error = impl_->port.LastError();
  return false;
}
void SerialPlotterLine::Close() { impl_->port.Close(); }
bool SerialPlotterLine::Output(std::string_view text) {
  return impl_->port.Output(text, writeLimitMs_) == static_cast<int32_t>(text.size());
}
std::string SerialPlotterLine::Input() { return impl_->port.Input(); }
bool SerialPlotterLine::ReadyToReceive() {
  return impl_->port.Holding(ModemLine::Dsr) && impl_->port.Holding(ModemLine::Cts);
}
bool SerialPlotterLine::ReportsModemLines(std::string* why) {
  if (impl_->port.ModemLinesReadable()) return true;
  *why = impl_->port.LastError() + ", so the plot cannot be paced by them";
  return false;
}

void PacedPlotSend::Events() const {
  if (events_) events_();
}

void PacedPlotSend::Reset() {
  reply_.clear();
  lineCounter_ = 0;
  stopped_ = false;
}

bool PacedPlotSend::WaitReady(int32_t limitMs, std::string* why) {
  const Clock::time_point start = Clock::now();
  while (!line_.ReadyToReceive()) {
    if (stopped_) {
      *why = kEnded;
      return false;
    }
    if (TimeUp(start, limitMs)) {
      *why = "the plotter did not get ready";
      return false;
    }
    Events();
    Pause();
  }
  return true;
}

// Reads the plotter's reply until its last character ends a line; with
// `needAny` first until anything came at all.
bool PacedPlotSend::WaitReply(bool needAny, int32_t firstMs, int32_t lineMs, std::string* why) {
  Clock::time_point start = Clock::now();
  if (needAny) {
    while (reply_.empty()) {
      reply_ += line_.Input();
      if (!reply_.empty()) break;
      if (stopped_) {
        *why = kEnded;
        return false;
      }
      if (TimeUp(start, firstMs)) {
        *why = "the plotter did not answer";
        return false;
      }
      Events();
      Pause();
    }
    start = Clock::now();
  }
  while (!EndsLine(reply_)) {
    reply_ += line_.Input();
    if (EndsLine(reply_)) break;
    if (stopped_) {
      *why = kEnded;
      return false;
    }
    if (TimeUp(start, lineMs)) {
      *why = "the plotter did not answer";
      return false;
    }
    Events();
    Pause();
  }
  reply_ = " ";
  return true;
}

bool PacedPlotSend::Send(const std::string& text, PlotPacing pacing, std::string_view query,
                         const PacedSendLimits& limits, std::string* why) {
  if (stopped_) {
    *why = kEnded;
    return false;
  }
  if (pacing == PlotPacing::ModemLines && !line_.ReportsModemLines(why)) return false;
  if (pacing == PlotPacing::PlotterQuery) {
    if (!line_.Output(query)) {
      *why = "the plotter did not take the query";
      return false;
    }
    reply_.clear();
    if (!WaitReply(true, limits.FirstReplyMs, limits.ReplyLineMs, why)) return false;
  }
  size_t i = 0;
  while (i < text.size()) {
    size_t k = text.find_first_of("\r\n", i);
    if (k == std::string::npos) k = text.size();
    const std::string_view line(text.data() + i, k - i);
    i = k;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    if (stopped_) {
      *why = kEnded;
      return false;
    }
    if (pacing == PlotPacing::ModemLines && !WaitReady(limits.AckMs, why)) return false;
    if (!line_.Output(line)) {
      *why = "the plotter did not take a line";
      return false;
    }
    if (pacing == PlotPacing::ModemLines) continue;
    lineCounter_ = static_cast<int16_t>((lineCounter_ + 1) % 8);
    if (lineCounter_ != 0) continue;
    if (!line_.Output(pacing == PlotPacing::LineQuery ? std::string_view(";:Q") : query)) {
      *why = "the plotter did not take the query";
      return false;
    }
    if (!WaitReply(false, limits.AckMs, limits.AckMs, why)) return false;
  }
  return true;
}

}  // namespace platform
