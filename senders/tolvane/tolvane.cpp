// senders/tolvane: the serial plot sender (tolvane.h).
#include "senders/tolvane/tolvane.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <thread>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "platform/paths.h"
#include "platform/plot_serial.h"
#include "platform/plot_handover.h"
#include "platform/serial.h"

namespace tolvane {

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path Host(std::string_view path) { return platform::HostPath(path); }

// A whole number of at most 9 digits with an optional sign; false otherwise.
bool WholeNumber(std::string_view s, int32_t* v) {
  if (s.empty() || s.size() > 10) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  if (i == s.size()) return false;
  int32_t n = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    if (n > 99999999) return false;
    n = n * 10 + (s[i] - '0');
  }
  *v = s[0] == '-' ? -n : n;
  return true;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (;;) {
    const size_t k = s.find(sep, start);
    out.push_back(s.substr(start, k == std::string_view::npos ? std::string_view::npos : k - start));
    if (k == std::string_view::npos) return out;
    start = k + 1;
  }
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

int32_t ElapsedMs(Clock::time_point since) {
  return static_cast<int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - since).count());
}

}  // namespace

void SetCodesFromRows(PortConfig& c) {
  c.BaudCode = c.BaudIndex;
  c.ParityCode = kParityCodes[static_cast<size_t>(c.ParityIndex)];
  c.DataBitsCode = c.DataBitsIndex;
  c.StopBitsCode = kStopBitsCodes[static_cast<size_t>(c.StopBitsIndex)];
}

bool LoadConfig(PortConfig& c, std::string_view path, std::string* why) {
  std::string whyHere;
  if (!why) why = &whyHere;
  const std::string name(path);
  // Read whole through the file layer: a fifo or a device is refused at
  // once instead of blocking the sender or filling its memory.
  std::string bytes;
  try {
    const vb::FileHandle f(Host(path), vb::FileHandle::Open::Read);
    const int64_t size = f.Size();
    if (size > kMaxConfigBytes) {
      *why = name + " is " + std::to_string(size) + " bytes, where a port set-up is three short lines";
      return false;
    }
    bytes = f.ReadAll();
  } catch (const vb::Error& e) {
    // A missing file is a port not set up yet: nothing to tell.
    if (e.number != vb::kErrFileNotFound && e.number != vb::kErrPathNotFound)
      *why = name + " cannot be read: " + e.description;
    return false;
  }
  // An editor's UTF-8 mark at the start is no part of the first number.
  if (bytes.rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  std::istringstream in(bytes);
  // Where each value of the three lines goes, with its table's size (0: a
  // zero kept in the file; -1: any flag 0 or 1; -2: a port).
  struct Slot {
    void* field;
    bool wide;
    int32_t rows;
  };
  const Slot slots[3][8] = {
      {{&c.Port, true, -2}, {&c.BaudIndex, false, 20}, {&c.ParityIndex, false, 5}, {&c.DataBitsIndex, false, 4},
       {&c.StopBitsIndex, false, 2}, {nullptr, false, 0}, {nullptr, false, 0}, {nullptr, false, 0}},
      {{nullptr, false, 0}, {nullptr, false, 0}, {nullptr, false, 0}, {nullptr, false, 0}, {nullptr, false, 0},
       {nullptr, false, 0}, {nullptr, false, 0}, {nullptr, false, 0}},
      {{&c.HardwareFlow, false, -1}, {&c.SoftwareFlow, false, -1}, {nullptr, false, 0}, {&c.RtsState, false, -1},
       {&c.DtrState, false, -1}, {nullptr, false, 0}, {&c.AddCheck, false, -1}, {nullptr, false, 0}},
  };
  for (size_t n = 0; n < std::size(slots); ++n) {
    const auto& line = slots[n];
    const std::string where = name + ", line " + std::to_string(n + 1);
    std::string text;
    if (!std::getline(in, text) || text.size() > 200) {
      *why = where + (in ? " is longer than a set-up line" : " is missing");
      SetCodesFromRows(c);
      return false;
    }
    const std::vector<std::string_view> fields = Split(Trim(text), ',');
    for (size_t k = 0; k < 8; ++k) {
      int32_t v = 0;
      const Slot& s = line[k];
      const bool ok = k < fields.size() && WholeNumber(Trim(fields[k]), &v) &&
                      (s.rows == 0 || (s.rows == -1 && (v == 0 || v == 1)) || (s.rows == -2 && v >= 0 && v <= 255) ||
                       (s.rows > 0 && v >= 0 && v < s.rows));
      if (!ok) {
        *why = where + ", value " + std::to_string(k + 1) +
               (k < fields.size() ? " (\"" + std::string(Trim(fields[k])).substr(0, 20) + "\") is not one a port can take"
                                  : " is missing");
        SetCodesFromRows(c);
        return false;
      }
      if (!s.field) continue;
      if (s.wide)
        *static_cast<int32_t*>(s.field) = v;
      else
        *static_cast<int16_t*>(s.field) = static_cast<int16_t>(v);
    }
  }
  // The codes of line 2 always follow from the rows.
  SetCodesFromRows(c);
  return true;
}

std::string ConfigText(const PortConfig& c) {
  std::ostringstream o;
  o << c.Port << ',' << c.BaudIndex << ',' << c.ParityIndex << ',' << c.DataBitsIndex << ',' << c.StopBitsIndex
    << ",0,0,0\r\n";
  o << "0," << c.BaudCode << ',' << c.ParityCode << ',' << c.DataBitsCode << ',' << c.StopBitsCode << ",0,0,0\r\n";
  o << c.HardwareFlow << ',' << c.SoftwareFlow << ",0," << c.RtsState << ',' << c.DtrState << ",0," << c.AddCheck
    << ",0\r\n";
  return o.str();
}

bool SaveConfig(const PortConfig& c, std::string* error, std::string_view path) {
  const std::filesystem::path host = Host(path);
  const std::filesystem::path temp = host.string() + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << ConfigText(c);
    out.close();
    if (!out) {
      *error = "cannot write " + std::string(path);
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, host, ec);
  if (ec) *error = "cannot write " + std::string(path) + ": " + ec.message();
  return !ec;
}

void ApplySettingsText(PortConfig& c, std::string_view text) {
  const std::vector<std::string_view> f = Split(text, ',');
  if (!f.empty()) {
    const std::string_view rate = Trim(f[0]);
    for (size_t i = 0; i < kBaudTexts.size(); ++i)
      if (rate == kBaudTexts[i] && rate != "7200") c.BaudIndex = static_cast<int16_t>(i);
  }
  if (f.size() > 1) {
    const std::string_view par = Trim(f[1]);
    if (par.size() == 1) {
      const char k = static_cast<char>(par[0] & ~0x20);
      const std::string_view letters = "NEOMS";
      const size_t row = letters.find(k);
      if (row != std::string_view::npos) c.ParityIndex = static_cast<int16_t>(row);
    }
  }
  if (f.size() > 2) {
    const std::string_view d = Trim(f[2]);
    if (d.size() == 1 && d[0] >= '5' && d[0] <= '8') c.DataBitsIndex = static_cast<int16_t>(d[0] - '5');
  }
  if (f.size() > 3) {
    const std::string_view s = Trim(f[3]);
    if (s == "1") c.StopBitsIndex = 0;
    if (s == "2") c.StopBitsIndex = 1;
  }
  SetCodesFromRows(c);
}

std::string PortErrorText(int32_t code) {
  switch (code) {
    case -1: return "No such port or port not opened";
    case -2: return "Can't control board";
    case -4: return "No data to read or no buffer to write";
    case -5: return "No such port or port has opened";
    case -6: return "RTS can't set because H/W Flowctrl";
    case -7: return "Bad parameter";
    case -8: return platform::SioErrorText(code).substr(0, 80);
    case -9: return "Board does not support this function";
    case -10: return "PComm function run result fail";
    case -11: return "Write has blocked, and user abort write";
    case -12: return "Write timeout has happened";
    default: return "Unknown Error:" + std::to_string(code);
  }
}

bool Sender::PortFailed(const char* routine, int32_t code) {
  if (notify_) notify_(routine, PortErrorText(code));
  return false;
}

bool Sender::OpenPort() {
  int32_t r = platform::sio_open(c_.Port);
  if (r != 0) {
    // The library's own words say nothing of which port or device: name them.
    const std::string& why = platform::SioOpenErrorText();
    if (notify_)
      notify_(kAppName, "The plot was not sent: " +
                            (why.empty() ? "COM" + std::to_string(c_.Port) + " cannot be opened (" + PortErrorText(r) + ")"
                                         : why) +
                            ".\r\nCOM1 to COM4 are the devices PROTAMSU_COM1 ... PROTAMSU_COM4 name, else "
                            "/dev/ttyS0 ... /dev/ttyS3.");
    platform::sio_close(c_.Port);
    return false;
  }
  if (!ApplyPortSettings()) {
    platform::sio_close(c_.Port);
    return false;
  }
  open_ = true;
  return true;
}

bool Sender::ApplyPortSettings() {
  int32_t r = platform::sio_ioctl(c_.Port, c_.BaudCode, c_.ParityCode | c_.DataBitsCode | c_.StopBitsCode);
  if (r != 0) return PortFailed("sio_ioctl", r);
  r = platform::sio_flowctrl(c_.Port, (c_.HardwareFlow == 1 ? 3 : 0) + (c_.SoftwareFlow == 1 ? 12 : 0));
  if (r != 0) return PortFailed("sio_flowctrl", r);
  // A line the device does not have (kSioNotSupported) holds nothing back.
  r = platform::sio_DTR(c_.Port, c_.DtrState);
  if (r != 0 && r != platform::kSioNotSupported) return PortFailed("sio_DTR", r);
  if (c_.HardwareFlow == 0) {
    r = platform::sio_RTS(c_.Port, c_.RtsState);
    if (r != 0 && r != platform::kSioNotSupported) return PortFailed("sio_RTS", r);
  }
  const int32_t baud = platform::sio_getbaud(c_.Port);
  int32_t t = baud > 0 ? static_cast<int32_t>(std::lround(1000.0 / baud)) : 1;
  if (t < 1) t = 1;
  platform::sio_SetWriteTimeouts(c_.Port, t * 3);
  return true;
}

void Sender::ClosePort() {
  if (!open_) return;
  platform::sio_close(c_.Port);
  open_ = false;
}

std::string Sender::Status() const {
  std::string s(kAppName);
  if (!open_) return s;
  s += " -- COM" + std::to_string(c_.Port) + "," + std::string(kBaudTexts[static_cast<size_t>(c_.BaudIndex)]) + "," +
       std::string(kParityTexts[static_cast<size_t>(c_.ParityIndex)]) + "," +
       std::string(kDataBitsTexts[static_cast<size_t>(c_.DataBitsIndex)]) + "," +
       std::string(kStopBitsTexts[static_cast<size_t>(c_.StopBitsIndex)]);
  if (c_.HardwareFlow == 1) s += ",RTS/CTS";
  if (c_.SoftwareFlow == 1) s += ",XON/XOFF";
  return s;
}

bool Sender::SendLine(std::string_view line) {
  // A line longer than the buffer goes in pieces; a short write sends the rest.
  while (!line.empty()) {
    const int32_t n = static_cast<int32_t>(std::min<size_t>(line.size(), kLineBuffer));
    const int32_t w = platform::sio_write(c_.Port, line.data(), n);
    if (w < 0) return PortFailed("sio_write", w);
    line.remove_prefix(static_cast<size_t>(w));
  }
  return true;
}

bool Sender::SendPaced(std::string_view line) {
  char buf[kLineBuffer];
  for (char ch : line) {
    // The plotter's last word decides: held while it is XOFF.
    const Clock::time_point held = Clock::now();
    for (;;) {
      const int32_t n = platform::sio_read(c_.Port, buf, kLineBuffer);
      if (n > 0) lastReceived_ = buf[n - 1];
      if (n < 0) return PortFailed("sio_read", n);
      if (lastReceived_ != kXoff) break;
      if (ElapsedMs(held) > kHoldLimitMs) return PortFailed("sio_read", platform::kSioWriteTimeout);
      Sleep(5);
    }
    const Clock::time_point offered = Clock::now();
    for (;;) {
      const int32_t r = platform::sio_putch(c_.Port, static_cast<unsigned char>(ch));
      if (r == 1) break;
      if (r < 0) return PortFailed("sio_putch", r);
      if (ElapsedMs(offered) > kHoldLimitMs) return PortFailed("sio_putch", platform::kSioWriteTimeout);
      Sleep(1);
    }
  }
  return true;
}

bool Sender::SendPlotFile(std::string_view path) {
  std::string text, why;
  if (!platform::ReadPlotFile(path, &text, &why)) {
    if (notify_) notify_(kAppName, "The plot was not sent: " + why);
    return false;
  }
  int32_t remembered = 0;
  platform::sio_GetWriteTimeouts(c_.Port, &remembered);
  const int32_t baud = platform::sio_getbaud(c_.Port);
  double t = baud > 0 ? 1000.0 / baud : 1;
  if (t < 1) t = 1;
  platform::sio_SetWriteTimeouts(c_.Port, static_cast<int32_t>(std::lround(t * 256 * 2)));
  bool ok = true;
  size_t i = 0;
  while (ok && i < text.size()) {
    // A line ends at CR, LF or CR LF; the end itself is never sent.
    size_t k = text.find_first_of("\r\n", i);
    if (k == std::string::npos) k = text.size();
    const std::string_view line(text.data() + i, k - i);
    i = k;
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
    if (line.empty()) continue;
    ok = c_.AddCheck == 1 ? SendPaced(line) : SendLine(line);
  }
  platform::sio_SetWriteTimeouts(c_.Port, remembered);
  return ok;
}

void Sender::PutChar(unsigned char ch) {
  if (open_) platform::sio_putch(c_.Port, ch);
}

std::string FileNamePart(std::string_view path) {
  const size_t k = path.find_last_of('\\');
  return std::string(k == std::string_view::npos ? path : path.substr(k + 1));
}

std::string FolderPart(std::string_view path) {
  const size_t k = path.find_last_of('\\');
  return k == std::string_view::npos ? std::string() : std::string(path.substr(0, k + 1));
}

int RunTolvane(std::string_view streamPath, Notify notify) {
  std::string error;
  int32_t stale = 0;
  const std::optional<platform::PlotHandOverRecord> h =
      platform::ReadPlotHandOver(10000, &error, /*claim=*/true, &stale);
  // Whatever happens, the plot is no longer with a sender when this ends.
  struct ClearBusy {
    ~ClearBusy() {
      platform::PlotHandOver hold(10000);
      platform::TakePlotHandOver(hold, nullptr, platform::HandOverBusy::ClearBusy,
                                 [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                                   return platform::HandOverAnswer::Ignore;
                                 });
    }
  } clearBusy;
  if (!h) {
    if (notify) notify(kAppName, "Cannot read the plot hand-over: " + error);
    return 1;
  }
  // The mark of a sender killed before it freed the plotter is taken over
  // here, as the next plot takes it: told, so the lost plot is looked for.
  if (stale != 0 && notify)
    notify(kAppName, "The plotter was still marked busy by a sender that has ended (process " + std::to_string(stale) +
                         "); the mark was cleared.");
  if (h->PlotPortCode < 1 || h->PlotPortCode > 3) {
    if (notify) notify(kAppName, "The plotter is not on COM1 to COM3 (port " + std::to_string(h->PlotPortCode) + ")");
    return 1;
  }
  PortConfig c;
  std::string setUp;
  if (!LoadConfig(c, kComConfigFile, &setUp) && !setUp.empty() && notify)
    notify(kAppName, "The port set-up was not read whole: " + setUp +
                         ". The plot goes with what was read; set the port up again in Dora.");
  c.Port = h->PlotPortCode;
  ApplySettingsText(c, h->SerialSettings);
  Sender s(c, notify);
  if (!s.OpenPort()) return 1;
  const bool sent = s.SendPlotFile(streamPath.empty() ? kDefaultStream : streamPath);
  s.ClosePort();
  return sent ? 0 : 1;
}

}  // namespace tolvane
