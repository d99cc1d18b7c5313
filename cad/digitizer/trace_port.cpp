// cad/digitizer: the tracing device's port and records (trace_port.h).
#include "cad/digitizer/trace_port.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <chrono>
#include <string>
#include <thread>

#include "cad/command/command_state.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

// A record longer than this is no record of a device: what came before it
// is dropped while the end of a record is awaited.
constexpr size_t kLongestText = 4096;

// A field's number: blanks round it, a sign and leading zeros allowed.
float FieldNumber(const std::string& record, int16_t start, int16_t length, const char* name) {
  std::string_view t;
  if (start >= 1 && static_cast<size_t>(start - 1) < record.size())
    t = std::string_view(record).substr(static_cast<size_t>(start - 1), static_cast<size_t>(std::max<int16_t>(length, 0)));
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (!t.empty() && t.front() == '+') t.remove_prefix(1);
  float v = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
  if (t.empty() || ec != std::errc() || end != t.data() + t.size() || !std::isfinite(v))
    vb::Raise(vb::kErrTypeMismatch, std::string("Type mismatch: the ") + name + " field \"" + std::string(t) + "\"");
  return v;
}

platform::SerialPort& Port(Program& p) {
  if (!p.digitizer.DigCom) p.digitizer.DigCom = std::make_shared<platform::SerialPort>();
  return *p.digitizer.DigCom;
}

void PortFailed(platform::SerialPort& port) {
  vb::Raise(vb::kErrDeviceIo, "Device I/O error: " + (port.LastError().empty() ? std::string("port closed") : port.LastError()));
}

}  // namespace

DigitizerRecordLayout BuildRecordLayout(std::string_view format, int16_t resolution, float unitFactor) {
  DigitizerRecordLayout l;
  l.RecordLength = static_cast<int16_t>(format.size());
  l.Scale = static_cast<float>(resolution * static_cast<double>(unitFactor) / 25.4);
  const auto field = [](int16_t i, int16_t& start, int16_t& length) {
    if (start == 0) start = i;
    ++length;
  };
  for (size_t k = 0; k < format.size(); ++k) {
    const auto i = static_cast<int16_t>(k + 1);
    if (format[k] == 'X') field(i, l.XStart, l.XLength);
    else if (format[k] == 'Y') field(i, l.YStart, l.YLength);
    else if (format[k] == 'F') field(i, l.FStart, l.FLength);
  }
  if (format.find('s') != std::string_view::npos) {
    --l.XStart, ++l.XLength;
    --l.YStart, ++l.YLength;
  }
  return l;
}

bool CutTraceRecord(const DigitizerRecordLayout& l, std::string_view text, const std::array<std::string, 16>& buttons,
                    int16_t buttonMode, float& x, float& y, std::string& key, std::string* rawCode) {
  const auto length = static_cast<size_t>(l.RecordLength > 0 ? l.RecordLength : 0);
  const std::string record(text.size() > length ? text.substr(text.size() - length) : text);
  const float scale = l.Scale != 0 ? l.Scale : 1;
  const float fx = FieldNumber(record, l.XStart, l.XLength, "X") / scale;
  const float fy = FieldNumber(record, l.YStart, l.YLength, "Y") / scale;
  std::string raw;
  if (l.FStart >= 1 && static_cast<size_t>(l.FStart - 1) < record.size())
    raw = record.substr(static_cast<size_t>(l.FStart - 1), static_cast<size_t>(std::max<int16_t>(l.FLength, 0)));
  static constexpr char kHex[] = "0123456789ABCDEF";
  const int entries = buttonMode / 10;
  for (int i = 0; i <= entries && i < static_cast<int>(buttons.size()); ++i)
    if (buttons[static_cast<size_t>(i)] == raw) {
      x = fx, y = fy;
      key = std::string(1, kHex[i]);
      if (rawCode) *rawCode = raw;
      return true;
    }
  return false;
}

void OpenTraceDigitizerPort(Program& p, int16_t& result) {
  result = 0;
  const settings::InputDeviceSetup& d = p.settings.TraceInputSetup;
  platform::SerialPort& port = Port(p);
  p.digitizer.DigComPending.clear();
  if (port.Open(d.DeviceCode / 10, d.CommSettings) && port.Output("P", 1000) == 1) {
    p.digitizer.RecordLayout = BuildRecordLayout(d.DigitizerRecordFormat, d.Resolution, p.settings.UnitFactor);
    return;
  }
  const std::string why = port.LastError();
  port.Close();
  result = 1;
  words::ShowMessage(p, kMsgPortNotOpened, why);
}

void ReadTraceDigitizerRecord(Program& p) {
  if (p.command.BusyMode != command::kBusyDigitizing) {
    CloseTraceDigitizerPort(p);
    return;
  }
  platform::SerialPort& port = Port(p);
  const DigitizerRecordLayout l = p.digitizer.RecordLayout;
  const auto length = static_cast<size_t>(l.RecordLength > 2 ? l.RecordLength : 2);
  // Records that came together are taken one a call: none is lost.
  std::string& pending = p.digitizer.DigComPending;
  size_t end = pending.find("\r\n");
  while (end == std::string::npos) {
    if (p.os) platform::ui::DoEvents(p.os->windows);
    if (!port.IsOpen()) PortFailed(port);
    const int32_t waiting = port.InBufferCount();
    if (waiting < 0) PortFailed(port);
    if (waiting > 0 && pending.size() + static_cast<size_t>(waiting) >= length) {
      pending += port.Input();
      if (pending.size() > kLongestText) pending.erase(0, pending.size() - kLongestText);
      end = pending.find("\r\n");
      continue;
    }
    // The window thread waits here: a short sleep keeps it from spinning.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  const std::string text = pending.substr(0, end + 2);
  pending.erase(0, end + 2);
  float x = 0, y = 0;
  std::string key, raw;
  const settings::Settings& s = p.settings;
  if (!CutTraceRecord(l, text, s.TraceButtonTable, s.TraceButtonMode, x, y, key, &raw)) return;
  command::StepInputBuffer& in = p.command.input;
  in.StepX[0] = x - p.digitizer.TabletFrameOffsetX;
  in.StepY[0] = y - p.digitizer.TabletFrameOffsetY;
  in.StepText[0] = key;
  if (p.shell.MessToolbarMode == 22) {
    p.shell.InfoPanels[0] = "Button:" + raw + "|" + key;
    p.shell.InfoPanels[1] = vb::CStr(geomutil::RoundForDisplay(p, in.StepX[0])) + "," +
                            vb::CStr(geomutil::RoundForDisplay(p, in.StepY[0]));
  }
}

void CloseTraceDigitizerPort(Program& p) {
  if (p.shell.MouseTraceActive == 1) {
    p.shell.MouseTraceActive = 0;
    return;
  }
  if (p.digitizer.DigCom) p.digitizer.DigCom->Close();
  p.digitizer.DigComPending.clear();
}

void OpenDigitizerPort(Program& p, int16_t& result) {
  result = 0;
  const settings::InputDeviceSetup& d = p.settings.DigitizerSetup;
  DigitizerState& st = p.digitizer;
  if (!st.TabletCom) st.TabletCom = std::make_shared<platform::SerialPort>();
  platform::SerialPort& port = *st.TabletCom;
  st.DigComPending.clear();
  if (port.Open(d.DeviceCode / 10, d.CommSettings)) {
    st.RecordLayout = BuildRecordLayout(d.DigitizerRecordFormat, d.Resolution, p.settings.UnitFactor);
    return;
  }
  const std::string why = port.LastError();
  port.Close();
  result = 1;
  words::ShowMessage(p, kMsgPortNotOpened, why);
}

void CloseDigitizerPort(Program& p) {
  if (p.shell.MouseTraceActive == 1) {
    p.shell.MouseTraceActive = 0;
    return;
  }
  if (p.digitizer.TabletCom) p.digitizer.TabletCom->Close();
  p.digitizer.DigComPending.clear();
}

void EndDigitizing(Program& p) {
  if (p.shell.MouseTraceActive == 1 || (p.digitizer.DigCom && p.digitizer.DigCom->IsOpen())) {
    CloseTraceDigitizerPort(p);
    return;
  }
  CloseDigitizerPort(p);
}

}  // namespace tamsu::digitizer
