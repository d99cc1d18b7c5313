// cad/digitizer: the tablet's records while digitizing (digitizer.h): the
// wait for one record, its point and key, the command area's cells and the
// key pairs, the steps of the current command fed from the cursor, and the
// digitizing loop of "Begin Digitize" and "Set Cmmd Area".
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/command/router.h"
#include "cad/command/view.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/trace_port.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "common/vb_number.h"
#include "common/vb_record_file.h"
#include "platform/bell.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr int16_t kGroup = 1;
constexpr int16_t kMsgAreaUnread = 112;
constexpr size_t kLongestText = 4096;
constexpr int16_t kCells = 29;

[[noreturn]] void PortFailed(platform::SerialPort& port) {
  const std::string why = port.LastError();
  vb::Raise(vb::kErrDeviceIo, why.empty() ? "The tablet's port closed." : why);
}

// ---- The tables of the cells and key pairs -----------------------------------------

struct Start {
  std::string_view command;
  std::initializer_list<int16_t> kinds;
  int16_t prompt;  // item of group 1; 0 none
  int16_t repeat;
  int16_t preselect;
  bool execute;      // no steps: executed at once
  bool pickMode;     // the pick steps (207) take "Depend on Dir,Rto"
};

struct PairRow { std::string_view pair; Start start; };
constexpr PairRow kPairs[] = {
    {"AA", {"Dgt_PcsName", {5}, 41, 0, 7, false, false}},
    {"AB", {"Dgt_StackGrdDa", {207, 201}, 42, 2, 7, false, true}},
    {"AC", {"Dgt_UsRuTb", {207, 5}, 43, 1, 7, false, true}},
    {"D0", {"Dgt_ReleaseDirRto", {}, 44, 0, 0, true, false}},
    {"D1", {"Dgt_SetDirect", {201, 201}, 45, 0, 0, false, false}},
    {"D2", {"Dgt_SetRatio", {201, 201, 2}, 46, 0, 0, false, false}},
};
struct CellRow { int16_t cell; Start start; };
constexpr CellRow kCellRows[] = {
    {3, {"Dgt_SetFrame", {2}, 60, 0, 0, false, false}},
    {4, {"Dgt_SelPdg", {2}, 61, 0, 0, false, false}},
    {5, {"Dgt_DelPdg1", {2}, 62, 0, 0, false, false}},
    {10, {"Dgt_MirrConn", {207, 207}, 63, 0, 7, false, true}},
    {11, {"Dgt_Mirror", {207, 207}, 64, 0, 7, false, true}},
    {12, {"Dgt_Copy", {201, 201}, 65, 0, 7, false, false}},
    {14, {"Dgt_StyleName", {5}, 66, 0, 0, false, false}},
    {17, {"Dgt_GrainAng", {2}, 68, 0, 7, false, false}},
    {18, {"Dgt_GrdDaTp", {2}, 0, 0, 0, false, false}},
    {21, {"Dgt_SetGrdDa", {207}, 0, 0, 7, false, true}},
    {22, {"Dgt_GradePdg", {}, 70, 0, 7, true, false}},
    {23, {"Dgt_ReleaseGrdDa", {207}, 0, 1, 7, false, true}},
};

void RunStart(Program& p, const Start& s) {
  auto& r = p.command.record;
  command::ClearCommand(p);
  r.CommandName = std::string(s.command);
  r.StepCount = static_cast<int16_t>(s.kinds.size());
  size_t i = 0;
  for (int16_t k : s.kinds) {
    r.StepKinds[i] = k;
    r.StepPickModes[i] = s.pickMode && k == 207 ? "Depend on Dir,Rto" : (s.command == "Dgt_GrainAng" ? "NoDcAv" : "");
    r.StepChecks[i] = s.command == "Dgt_GrdDaTp" ? "Integer 0~2" : "";
    ++i;
  }
  if (s.pickMode) p.digitizer.GradePointLabelMode = s.command == "Dgt_MirrConn" || s.command == "Dgt_Mirror" ? 0 : p.digitizer.GradePointLabelMode;
  if (s.prompt != 0) words::LoadDigitizeFormWords(p, kGroup, s.prompt);
  if (s.command == "Dgt_GrdDaTp") r.StepPrompts[0] = "0.Control Pt   1.Notch  2.Reference Pt";
  if (s.pickMode) SetGradePointPrompt(p, 1);
  if (s.command == "Dgt_StackGrdDa") p.digitizer.GradeEntrySize = 1;
  r.RepeatStep = s.repeat;
  r.PreselectKind = s.preselect;
  if (s.execute) {
    command::BeginCommand(p);
    command::ExecuteCommand(p);
  } else if (s.command == "Dgt_SetGrdDa") {
    BuildGradeEntrySteps(p, 0);  // the value steps of the grade method; started with two sizes or more
  } else {
    command::StartCommand(p);
  }
}

// The key typed into the command line Kbd at its caret.
void TypeKey(Program& p, const std::string& text) {
  ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd");
  if (!kbd) return;
  const auto at = static_cast<size_t>(std::clamp<int32_t>(kbd->selStart, 0, static_cast<int32_t>(kbd->text.size())));
  kbd->text.insert(at, text);
  kbd->selStart = static_cast<int32_t>(at + text.size());
  kbd->selLength = 0;
  if (p.os) ui::SetFocus(p.os->windows, *kbd);
}

}  // namespace

int16_t CommandAreaCell(const DigitizerCommandArea& a, float x, float y) {
  if (!(a.X0 < x && x < a.X1 && a.Y0 < y && y < a.Y1)) return 0;
  const double band = static_cast<double>(y - a.Y0) / static_cast<double>(a.Y1 - a.Y0) * kCells;
  return static_cast<int16_t>(kCells - static_cast<int16_t>(band));
}

void RunDigitizerMenuCell(Program& p, int16_t& cell, const std::string& key) {
  auto& c = p.command;
  if (cell == 6 || cell == 7) {
    c.ViewState = cell;
    command::RunViewCommand(p, 6);
    return;
  }
  if (cell == 8) {
    command::RunViewCommand(p, 0);
    return;
  }
  MenuCellState& m = p.digitizer.MenuCells;
  command::ClearCommand(p);
  c.BusyMode = command::kBusyNone;
  m.Misses = 0;
  m.Cell = 0;
  m.PreviousKey = m.CurrentKey;
  m.CurrentKey = key;
  if (cell != 0) {
    m.Cell = cell;
    struct Keys { int16_t cell; const char *previous, *current; };
    static constexpr Keys kKeys[] = {{1, "C", "E"}, {15, "A", "A"}, {19, "A", "B"}, {20, "A", "C"},
                                     {25, "D", "1"}, {26, "D", "2"}, {27, "D", "0"}};
    for (const Keys& k : kKeys)
      if (k.cell == cell) m.PreviousKey = k.previous, m.CurrentKey = k.current;
    if (cell == 29) m.CurrentKey = "B";
    cell = 0;
  }
  const std::string pair = m.PreviousKey + m.CurrentKey;
  if (pair == "CE") {
    Start exit{"Dgt_ExitDigi", {}, 40, 0, 0, true, false};
    RunStart(p, exit);
    c.BusyMode = command::kBusyNone;
    return;
  }
  bool matched = false;
  for (const PairRow& row : kPairs)
    if (row.pair == pair) {
      RunStart(p, row.start);
      if (pair[0] == 'A') m.CurrentKey.clear();
      matched = true;
    }
  if (!matched) ++m.Misses;
  if (m.CurrentKey == "B") {
    RunStart(p, {"Dgt_BeginDigi", {201}, 50, 1, 0, false, false});
  } else if (m.CurrentKey == "C") {
    RunStart(p, {"Dgt_ClearDigi", {}, 51, 0, 0, true, false});
  } else if (m.CurrentKey == "A") {
    words::LoadDigitizeFormWords(p, kGroup, 52);
  } else if (m.CurrentKey == "D") {
    words::LoadDigitizeFormWords(p, kGroup, 53);
  } else {
    ++m.Misses;
  }
  bool cellMatched = false;
  for (const CellRow& row : kCellRows)
    if (row.cell == m.Cell) {
      RunStart(p, row.start);
      cellMatched = true;
    }
  if (m.Cell == 16) {
    p.command.record.PreselectKind = 7;
    command::PushSelectionStep(p);
    cellMatched = true;
  }
  if (!cellMatched) ++m.Misses;
  if (m.Misses == 3) words::LoadDigitizeFormWords(p, kGroup, 2);
  c.BusyMode = command::kBusyDigitizing;
}

bool ReadDigitizerRecord(Program& p, int16_t useCommandArea) {
  auto& c = p.command;
  DigitizerState& d = p.digitizer;
  if (c.BusyMode != command::kBusyDigitizing) {
    CloseDigitizerPort(p);
    return false;
  }
  if (!d.TabletCom) vb::Raise(vb::kErrDeviceIo, "The tablet's port is not open.");
  platform::SerialPort& port = *d.TabletCom;
  const DigitizerRecordLayout l = d.RecordLayout;
  const auto length = static_cast<size_t>(l.RecordLength > 2 ? l.RecordLength : 2);
  // Records that came together are taken one a call: none is lost.
  std::string& pending = d.DigComPending;
  auto ended = [&]() -> size_t {
    for (size_t i = 0; i < pending.size(); ++i)
      if (pending[i] == '\r' || pending[i] == '\n') {
        size_t e = i + 1;
        if (pending[i] == '\r' && e < pending.size() && pending[e] == '\n') ++e;
        return e;
      }
    return std::string::npos;
  };
  size_t end = ended();
  while (end == std::string::npos) {
    if (p.os) ui::DoEvents(p.os->windows);
    if (c.BusyMode != command::kBusyDigitizing) return false;  // Esc while waiting
    if (!port.IsOpen()) PortFailed(port);
    const int32_t waiting = port.InBufferCount();
    if (waiting < 0) PortFailed(port);
    if (waiting > 0) {
      pending += port.Input();
      if (pending.size() > kLongestText) pending.erase(0, pending.size() - kLongestText);
      end = ended();
      continue;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  std::string text = pending.substr(0, end);
  pending.erase(0, end);
  if (text.size() < length) text.insert(0, length - text.size(), ' ');
  if (p.shell.MessToolbarMode == 22) p.shell.InfoPanels[0] = text;
  float x = 0, y = 0;
  std::string key, raw;
  const settings::Settings& s = p.settings;
  // Cut from the record ending in CR LF; a lone CR or LF ends it too.
  std::string record = text;
  while (!record.empty() && (record.back() == '\r' || record.back() == '\n')) record.pop_back();
  record += "\r\n";
  if (!CutTraceRecord(l, record, s.DigitizerButtonTable, s.DigitizerButtonMode, x, y, key, &raw)) return true;
  platform::Beep();
  if (p.shell.MessToolbarMode == 22) p.shell.InfoPanels[1] = "Button:" + raw + "|" + key;
  const float xd = x - d.TabletFrameOffsetX, yd = y - d.TabletFrameOffsetY;
  int16_t cell = 0;
  if (useCommandArea != 0) {
    cell = CommandAreaCell(d.CommandArea, x, y);
    if (cell != 0) key.clear();
  }
  d.DigitizerLastKeys[0] = d.DigitizerLastKeys[1];
  d.DigitizerLastKeys[1] = key;
  if (d.DigitizerLastKeys[0] + d.DigitizerLastKeys[1] == "CE") cell = 1;
  auto& r = c.record;
  if (r.CommandName.empty() || cell > 0) {
    RunDigitizerMenuCell(p, cell, key);
    return true;
  }
  if (r.CurrentStep < 1 || r.CurrentStep > command::kMaxSteps) return true;
  const auto i = static_cast<size_t>(r.CurrentStep - 1);
  auto& in = c.input;
  switch (r.StepKinds[i]) {
    case 201:
      if (key == "E") return command::ClearCommand(p), true;
      in.StepX[i] = xd, in.StepY[i] = yd, in.StepText[i] = key;
      command::AdvanceStep(p);
      break;
    case 7:
    case 207:
      if (key == "E") return command::ClearCommand(p), true;
      in.StepText[i] = key;
      command::OnLeftClick(p, xd, yd);
      break;
    case 2:
    case 3:
    case 4:
    case 5:
      if (key == "E" || key == "F") {
        d.SecondEnterFlag = key == "F" ? 1 : 0;
        const ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd");
        command::OnValueEntered(p, kbd ? kbd->text : std::string());
      } else if (r.StepKinds[i] == 2) {
        if (key == "C") TypeKey(p, "-");
        else if (key == "D") TypeKey(p, ".");
        else if (key != "A" && key != "B") TypeKey(p, key);
      } else {
        TypeKey(p, key);
      }
      break;
    default: break;
  }
  return true;
}

namespace {

// What ends a run on a fault: the port closed and the fault told, except
// after Esc, which ended the mode itself. The mode stays as it was at the
// fault, so that other commands stay refused until Esc ends it: the user
// sees the tablet's mode end by the key that ends it everywhere else.
void EndOnFault(Program& p, const std::string& why) {
  const bool escaped = p.command.BusyMode != command::kBusyDigitizing;
  CloseDigitizerPort(p);
  if (!escaped) words::ShowMessage(p, words::kMsgPreparedError, why);
}

}  // namespace

bool ParseCommandArea(std::string_view bytes, DigitizerCommandArea& area) {
  constexpr size_t kTwoRecords = 16;
  if (bytes.size() < kTwoRecords) return false;
  vb::RecordUnpacker in{std::string(bytes.substr(0, kTwoRecords))};
  DigitizerCommandArea a;
  a.X0 = in.GetSingle(), a.Y0 = in.GetSingle();
  a.X1 = in.GetSingle(), a.Y1 = in.GetSingle();
  for (float v : {a.X0, a.Y0, a.X1, a.Y1})
    if (!std::isfinite(v)) return false;
  area = a;
  return true;
}

void ReadCommandArea(Program& p) {
  const std::filesystem::path host = platform::HostPath(kCommandAreaFile);
  std::error_code ec;
  if (!std::filesystem::exists(host, ec) && !ec) {
    p.digitizer.CommandArea = {};  // never set: an empty area
    return;
  }
  try {
    const vb::FileHandle f(host, vb::FileHandle::Open::Read);
    if (ParseCommandArea(f.ReadAll(), p.digitizer.CommandArea)) return;
  } catch (const vb::Error&) {
  }
  words::ShowMessage(p, kMsgAreaUnread);
}

void RunDigitizingLoop(Program& p) {
  auto& c = p.command;
  command::ClearCommand(p);
  if (c.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 4101);
  if (c.BusyMode == command::kBusyDigitizing) return;
  if (c.BusyMode != command::kBusyNone) return command::RefuseCommandInMode(p);
  ReadCommandArea(p);
  DigitizerState& d = p.digitizer;
  // A new run begins with no key pair pending from the last one.
  d.DigitizerLastKeys = {};
  d.MenuCells.PreviousKey.clear();
  d.MenuCells.CurrentKey.clear();
  int16_t failed = 0;
  OpenDigitizerPort(p, failed);
  if (failed == 0) {
    try {
      c.record.CommandName.clear();
      words::LoadDigitizeFormWords(p, kGroup, 2);
      // The grain lines are shown while pieces are digitized.
      if (p.translate.ShowGrain == 0) p.translate.ShowGrain = 1;
      c.BusyMode = command::kBusyDigitizing;
      while (c.BusyMode == command::kBusyDigitizing) ReadDigitizerRecord(p, 1);
    } catch (const vb::Error& e) {
      EndOnFault(p, e.description);
    } catch (const std::exception& e) {
      EndOnFault(p, e.what());
    }
  }
  CloseDigitizerPort(p);
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
}

void SetCommandArea(Program& p) {
  auto& c = p.command;
  if (c.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 4005);
  int16_t failed = 0;
  OpenDigitizerPort(p, failed);
  if (failed != 0) return CloseDigitizerPort(p);
  try {
    command::ClearCommand(p);
    auto& r = c.record;
    r.CommandName = "Arr_DigiCmmdArea";
    r.StepCount = 2;
    r.StepKinds[0] = r.StepKinds[1] = 201;
    words::LoadDigitizeFormWords(p, 0, 2);
    r.RepeatStep = 0;
    command::StartCommand(p);
    c.BusyMode = command::kBusyDigitizing;
    ReadDigitizerRecord(p, 0);
    ReadDigitizerRecord(p, 0);
    c.BusyMode = command::kBusyNone;
  } catch (const vb::Error& e) {
    EndOnFault(p, e.description);
  } catch (const std::exception& e) {
    EndOnFault(p, e.what());
  }
  CloseDigitizerPort(p);
}

}  // namespace tamsu::digitizer
