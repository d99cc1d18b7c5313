// senders/tolvane: the windows of `dora` (dora.h).
#include "senders/tolvane/dora.h"

#include <algorithm>
#include <array>
#include <string>

#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tolvane {

namespace {

namespace ui = platform::ui;

// The library's messages go to the running program's boxes.
ui::Dialogs* gDialogs = nullptr;

void Tell(std::string_view title, std::string_view text) {
  if (gDialogs) gDialogs->MessageBox(text, ui::kOkOnly + ui::kExclamation, title);
}

constexpr std::string_view kPlotFilter = "Plot File|*.Plt|All File|*.*|";

ui::Control& Put(ui::Form& f, ui::Kind kind, std::string name, std::string caption, float left, float top,
                 float width, float height, ui::Control* frame = nullptr) {
  ui::Control& c = f.Add(kind, std::move(name), frame);
  c.caption = std::move(caption);
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

void AppendToTerminal(Dora& d, std::string_view line) {
  ui::Form* f = ui::FindForm(d.ui, kDoraWindow);
  if (!f) return;
  ui::Control& term = f->Get("Term");
  term.text += std::string(line) + "\r\n";
  term.selStart = static_cast<int32_t>(term.text.size());
}

void ShowStatus(Dora& d) {
  if (ui::Form* f = ui::FindForm(d.ui, kDoraWindow)) f->caption = d.sender.Status();
}

void OpenAndSend(Dora& d) {
  ui::FileDialogRequest r;
  r.filter = std::string(kPlotFilter);
  r.fileName = FileNamePart(d.SendPath);
  r.initDir = d.SendPath.empty() ? std::string(kPlotFolder) : FolderPart(d.SendPath);
  r.fileMustExist = true;
  ui::FileDialogResult got;
  try {
    got = d.dialogs.FileDialog(r);
  } catch (const std::exception&) {
    return;
  }
  if (!got.ok || got.fileName.empty()) return;
  d.SendPath = got.fileName;
  AppendToTerminal(d, "Plotting " + d.SendPath);
  ui::DoEvents(d.ui);  // the line shows before the send
  if (d.sender.OpenPort()) {
    ShowStatus(d);
    d.sender.SendPlotFile(d.SendPath);
  }
  // The port is the terminal's again only between sends: it is closed
  // whatever the send came to.
  d.sender.ClosePort();
  ShowStatus(d);
  AppendToTerminal(d, "Finish Plot");
}

void ChangeSettings(Dora& d) {
  const PortConfig before = d.config;
  ui::Show(d.ui, ui::Load(d.ui, kConfigWindow), true);
  if (!d.sender.IsOpen()) {
    ShowStatus(d);
    return;
  }
  if (d.sender.ApplyPortSettings()) ShowStatus(d);
  else d.config = before;
}

void DesignTerminal(Dora& d, ui::Form& f) {
  f.caption = std::string(kAppName);
  f.left = 1680;
  f.top = 3330;
  f.width = 5775;
  f.height = 4230;
  ui::Control& term = Put(f, ui::Kind::TextBox, "Term", "", 0, 0, 5775, 4215);
  term.multiLine = true;
  term.on.KeyPress = [&d](ui::Control&, int16_t& key) {
    if (!d.sender.IsOpen()) return;  // closed: the box takes the key as typed
    d.sender.PutChar(static_cast<unsigned char>(key));
    key = 0;
  };
  ui::MenuItem& file = f.AddMenu("cmFile", "File");
  file.Add("cmOpenFile", "Open File").Click = [&d](ui::MenuItem&) { OpenAndSend(d); };
  file.Add("cmSeparator", "-");
  file.Add("cmExit", "Exit").Click = [&d](ui::MenuItem&) {
    d.sender.ClosePort();
    if (ui::Form* w = ui::FindForm(d.ui, kDoraWindow)) ui::Unload(d.ui, *w);
    d.ui.backend.Quit(0);
  };
  f.AddMenu("cmSetting", "Setting...").Click = [&d](ui::MenuItem&) { ChangeSettings(d); };
  ui::MenuItem& help = f.AddMenu("Help", "Help");
  help.Add("cmAbout", "About").Click = [&d](ui::MenuItem&) {
    ui::Form& about = ui::Load(d.ui, kAboutWindow);
    about.Get("AboutTxt1").caption = "Tolvane Example";
    ui::Show(d.ui, about);
  };
  f.on.Resize = [&d](ui::Form& w) {
    if (w.windowState == ui::WindowState::Minimized) return;
    ui::Move(d.ui, w.Get("Term"), 0, 0, std::max(0.0f, ui::ClientWidth(d.ui, w)),
             std::max(0.0f, ui::ClientHeight(d.ui, w)));
  };
  f.on.Unload = [&d](ui::Form&, int16_t&) { d.sender.ClosePort(); };
}

// The list of a row field and its position in PortConfig.
struct RowList {
  std::string_view name;
  int16_t PortConfig::*index;
};
constexpr RowList kRowLists[] = {{"cbBaudRate", &PortConfig::BaudIndex},
                                 {"cbParity", &PortConfig::ParityIndex},
                                 {"cbByteSize", &PortConfig::DataBitsIndex},
                                 {"cbStopBits", &PortConfig::StopBitsIndex}};

struct FlagBox {
  std::string_view name;
  int16_t PortConfig::*flag;
};
constexpr FlagBox kFlagBoxes[] = {{"chHw", &PortConfig::HardwareFlow},
                                  {"chSw", &PortConfig::SoftwareFlow},
                                  {"chRts", &PortConfig::RtsState},
                                  {"chDtr", &PortConfig::DtrState},
                                  {"AddCheck", &PortConfig::AddCheck}};

void DesignConfig(Dora& d, ui::Form& f) {
  f.caption = "Com Option";
  f.borderStyle = ui::BorderStyle::FixedDialog;
  f.width = 4860;
  f.height = 4170;
  ui::Control& com = Put(f, ui::Kind::Frame, "Frame1", "Com Option", 240, 240, 2772, 2292);
  const char* labels[] = {"Port :", "Baud Rate :", "Parity : ", "Data Bits :", "Stop Bits :"};
  const char* lists[] = {"cbPort", "cbBaudRate", "cbParity", "cbByteSize", "cbStopBits"};
  for (int k = 0; k < 5; ++k) {
    const float top = static_cast<float>(360 + 360 * k);
    Put(f, ui::Kind::Label, "Label" + std::to_string(k + 1), labels[k], 240, top, 1000, 288, &com);
    Put(f, ui::Kind::ComboBox, lists[k], "", 1320, top, 1212, 288, &com).comboStyle = 2;
  }
  auto fill = [&f](std::string_view list, auto texts) {
    for (std::string_view t : texts) ui::AddItem(f.Get(list), std::string(t));
  };
  fill("cbBaudRate", kBaudTexts);
  fill("cbParity", kParityTexts);
  fill("cbByteSize", kDataBitsTexts);
  fill("cbStopBits", kStopBitsTexts);

  ui::Control& flow = Put(f, ui::Kind::Frame, "Frame2", "Flow Control", 240, 2760, 2892, 972);
  Put(f, ui::Kind::CheckBox, "chHw", "RTS/CTS", 180, 240, 1200, 300, &flow).on.Click = [&d](ui::Control& c) {
    // RTS is the user's only while RTS/CTS does not drive it.
    if (ui::Form* w = ui::FindForm(d.ui, kConfigWindow)) w->Get("chRts").enabled = c.value != 1;
  };
  Put(f, ui::Kind::CheckBox, "chSw", "XON/XOFF", 180, 600, 1200, 300, &flow).on.Click = [&d](ui::Control& c) {
    if (c.value != 1) return;
    if (ui::Form* w = ui::FindForm(d.ui, kConfigWindow)) ui::SetValue(d.ui, w->Get("AddCheck"), 0);
  };
  Put(f, ui::Kind::CheckBox, "AddCheck", "Add Check", 1500, 600, 1200, 300, &flow).on.Click = [&d](ui::Control& c) {
    if (c.value != 1) return;
    if (ui::Form* w = ui::FindForm(d.ui, kConfigWindow)) ui::SetValue(d.ui, w->Get("chSw"), 0);
  };
  ui::Control& out = Put(f, ui::Kind::Frame, "Frame3", "Output Status", 3240, 2760, 1452, 972);
  Put(f, ui::Kind::CheckBox, "chDtr", "DTR", 240, 240, 1000, 300, &out);
  Put(f, ui::Kind::CheckBox, "chRts", "RTS", 240, 600, 1000, 300, &out);

  Put(f, ui::Kind::CommandButton, "OK", "OK", 3360, 480, 972, 372).on.Click = [&d](ui::Control&) {
    ui::Form* w = ui::FindForm(d.ui, kConfigWindow);
    if (!w) return;
    PortConfig& c = d.config;
    const int32_t port = w->Get("cbPort").listIndex;
    if (port >= 0) c.Port = port + 1;
    for (const RowList& r : kRowLists)
      if (const int32_t i = w->Get(r.name).listIndex; i >= 0) c.*r.index = static_cast<int16_t>(i);
    for (const FlagBox& b : kFlagBoxes) c.*b.flag = static_cast<int16_t>(w->Get(b.name).value == 1);
    SetCodesFromRows(c);
    std::string error;
    SaveConfig(c, &error);  // unsaved settings stay in force for this run
    ui::Unload(d.ui, *w);
  };
  Put(f, ui::Kind::CommandButton, "Cancel", "Cancel", 3360, 1320, 972, 372).on.Click = [&d](ui::Control&) {
    if (ui::Form* w = ui::FindForm(d.ui, kConfigWindow)) ui::Unload(d.ui, *w);
  };

  f.on.Load = [&d](ui::Form& w) {
    ui::Control& port = w.Get("cbPort");
    for (int n = 1; n <= 256; ++n) ui::AddItem(port, "COM" + std::to_string(n));
    const PortConfig& c = d.config;
    if (c.Port >= 1 && c.Port <= 256) ui::SetListIndex(d.ui, port, c.Port - 1);
    for (const RowList& r : kRowLists) {
      ui::Control& list = w.Get(r.name);
      const int32_t i = c.*r.index;
      if (i >= 0 && i < static_cast<int32_t>(list.items.size())) ui::SetListIndex(d.ui, list, i);
    }
    for (const FlagBox& b : kFlagBoxes) w.Get(b.name).value = c.*b.flag == 1 ? 1 : 0;
    w.Get("chRts").enabled = c.HardwareFlow != 1;
    port.enabled = !d.sender.IsOpen();
  };
}

void DesignAbout(Dora& d, ui::Form& f) {
  f.caption = "About";
  f.borderStyle = ui::BorderStyle::FixedDialog;
  f.width = 4530;
  f.height = 1365;
  Put(f, ui::Kind::Label, "AboutTxt1", "", 240, 240, 2775, 255);
  Put(f, ui::Kind::CommandButton, "AboutOk", "OK", 3360, 240, 972, 372).on.Click = [&d](ui::Control&) {
    if (ui::Form* w = ui::FindForm(d.ui, kAboutWindow)) ui::Unload(d.ui, *w);
  };
}

}  // namespace

Dora::Dora(ui::Ui& u, ui::Dialogs& boxes) : ui(u), dialogs(boxes), sender(config, Tell) { gDialogs = &dialogs; }

Dora::~Dora() {
  sender.ClosePort();
  if (gDialogs == &dialogs) gDialogs = nullptr;
}

void RegisterDoraWindows(Dora& d) {
  std::string why;
  if (!LoadConfig(d.config, kComConfigFile, &why) && !why.empty())
    d.dialogs.MessageBox("The port set-up was not read whole: " + why +
                             ". Check the port and its settings under Settings before sending.",
                         ui::kOkOnly + ui::kExclamation, kAppName);
  ui::Register(d.ui, std::string(kDoraWindow), [&d](ui::Form& f) { DesignTerminal(d, f); });
  ui::Register(d.ui, std::string(kConfigWindow), [&d](ui::Form& f) { DesignConfig(d, f); });
  ui::Register(d.ui, std::string(kAboutWindow), [&d](ui::Form& f) { DesignAbout(d, f); });
}

}  // namespace tolvane
