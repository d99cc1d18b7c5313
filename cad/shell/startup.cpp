// cad/shell: start-up, shut-down, the main window's first state and the
// drawing reset (startup.h).
#include "cad/grading/grading.h"
#include "cad/shell/startup.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <exception>
#include <filesystem>

#include "cad/command/command.h"
#include "cad/drafting/drafting.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/shell/screen_file.h"
#include "cad/shell/shell_state.h"
#include "cad/shell/tool_forms.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/chains.h"
#include "cad/settings/settings.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/activation.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/system.h"

namespace tamsu::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kSizeWorkFiles[] = {"C:\\ProTamsu\\Temp\\Temp.Siz", "C:\\ProTamsu\\Temp\\Temp1.Siz",
                                               "C:\\ProTamsu\\Temp\\Temp2.Siz"};
constexpr int16_t kSplashWindow = 7;

template <class F, class... A>
void Hook(const F& f, A&&... a) {
  if (f) f(std::forward<A>(a)...);
}

// " [" + today in the short date form (month/day/year) + "]".
std::string DateStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return " [" + std::to_string(t.tm_mon + 1) + "/" + std::to_string(t.tm_mday) + "/" +
         std::to_string(t.tm_year + 1900) + "]";
}

// The frame of a fixed dialog, pixels of caption and borders.
float DialogFrame(ui::Ui& u) {
  ui::Form dialog;
  dialog.borderStyle = ui::BorderStyle::FixedDialog;
  const ui::FrameMetrics m = u.backend.Frame(dialog);
  return static_cast<float>(m.caption + 2 * m.border);
}

ui::Form* Registered(Program& p, std::string_view name) {
  ui::Ui& u = p.os->windows;
  if (ui::Form* f = ui::FindForm(u, name)) return f;
  if (u.designs.find(name) == u.designs.end()) return nullptr;
  return &ui::Load(u, name);
}

// The picture window: one picture the size of the splash picture (480 x 300
// pixels). Registered only where no fuller design of it is.
void RegisterPictureWindow(Program& p) {
  ui::Ui& u = p.os->windows;
  if (u.designs.find("LoadPic") != u.designs.end()) return;
  ui::Register(u, "LoadPic", [](ui::Form& f) {
    ui::Control& pic = f.Add(ui::Kind::PictureBox, "Picture1");
    pic.left = 0, pic.top = 0;
    pic.width = kSplashWidthTwips, pic.height = kSplashHeightTwips;
    f.width = kSplashWidthTwips, f.height = kSplashHeightTwips;
  });
}

// The splash: the picture window centred on the screen, topmost, while the
// program starts. Shown only when the picture window is part of the program.
void ShowSplash(Program& p) {
  ui::Ui& u = p.os->windows;
  ui::Form* f = Registered(p, "LoadPic");
  if (!f) return;
  f->topmost = true;
  f->caption.clear();
  const float frameH = f->height - ui::ClientHeight(u, *f), frameW = f->width - ui::ClientWidth(u, *f);
  float w = f->width, h = f->height;
  if (ui::Control* pic = f->Find("Picture1")) {
    pic->picture = std::string(kSplashPicture);
    w = pic->width + frameW;
    h = pic->height + frameH;
  }
  ui::Move(u, *f, (static_cast<float>(p.shell.ScreenWidthPx) * 15 - w) / 2,
           (static_cast<float>(p.shell.ScreenHeightPx) * 15 - h) / 2, w, h);
  words::ShowPopupWindow(p, kSplashWindow);
  ui::Show(u, *f);
  f->caption = "TAMSU";
  ui::DoEvents(u);
}

void EndSplash(Program& p) {
  ui::Form* f = ui::FindForm(p.os->windows, "LoadPic");
  if (!f) return;
  if (ui::Control* pic = f->Find("Picture1")) pic->picture.clear();
  ui::Unload(p.os->windows, *f);
}

// Rewrites the plot hand-over from plotter set-up 1, not busy, holding the
// lock the hand-over takes. A hand-over busy at this moment stays as it is.
void WritePlotHandOver(Program& p) {
  const std::filesystem::path host = platform::HostPath(kPlotHandOver);
  const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return;
  struct Closer {
    int fd;
    ~Closer() { ::flock(fd, LOCK_UN), ::close(fd); }
  } closer{fd};
  if (::flock(fd, LOCK_EX) != 0) return;
  std::string old;
  char buf[512];
  // Only a regular file has old contents to read; a device would never end.
  struct stat st {};
  const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  for (ssize_t n; regular && (n = ::read(fd, buf, sizeof buf)) > 0;) old.append(buf, static_cast<size_t>(n));
  try {
    vb::TextReader r = vb::TextReader::FromBytes(old);
    int16_t port = 0, type = 0, busy = 0;
    r.Input(port, type, busy);
    if (busy != 0) return;
  } catch (const vb::Error&) {
    // Missing or unreadable: not busy.
  }
  const settings::PlotterSetup& s = p.settings.PlotterSetupTable[1];
  const std::string text = vb::WriteRecord(static_cast<int16_t>(s.DeviceCode / 10), p.settings.CurrentPlotterType,
                                           int16_t{0}) +
                           "\r\n" + vb::WriteRecord(s.CommSettings, "", "") + "\r\n";
  if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0 ||
      ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size()))
    words::ShowMessage(p, words::kMsgPreparedError, vb::ErrorDescription(vb::kErrDiskFull));
}

// Connects the calls the subsystems make of each other where both sides are
// part of the program; the others stay empty and do nothing.
void PlugServices(Program& p) {
  if (p.os) p.drawing.devices.CadPict = &p.os->drawing;
  drafting::RegisterDrawers(p);
  geomutil::ScreenHooks& v = p.viewScale.hooks;
  v.LoadMainWindowWords = [](Program& q, int16_t group, int16_t item) { LoadMainWindowWords(q, group, item); };
  // The palettes the command engine shows again during a piece construction.
  for (int16_t code : {int16_t{5000}, int16_t{2200}}) command::RegisterToolForm(p, code, ShowToolForm, ToolFormVisible);
}

// Takes the drive's instance lock; false when another Tamsu holds it.
bool TakeInstanceLock(Program& p) {
  const std::filesystem::path host = platform::HostPath(kInstanceLockFile);
  const int fd = ::open(host.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (fd < 0) return true;  // no Temp folder yet: nothing shared to protect
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  p.shell.instance.Release();
  p.shell.instance.fd = fd;
  return true;
}

}  // namespace

static void StartBehindTheSplash(Program& p);

void InstanceLock::Release() {
  if (fd < 0) return;
  ::flock(fd, LOCK_UN);
  ::close(fd);
  fd = -1;
}

bool StartProgram(Program& p) {
  ShellState& sh = p.shell;
  ui::Ui& u = p.os->windows;
  u.onUncaught = ReportUncaughtError;
  u.onUncaughtContext = &p;
  if (!TakeInstanceLock(p)) {
    words::ShowMessage(p, words::kMsgAlreadyRunning);
    return false;
  }
  PlugServices(p);
  RegisterMainWindow(p);
  RegisterPictureWindow(p);

  p.command.SessionDateStamp = DateStamp();
  sh.SystemLocale = static_cast<int16_t>(platform::SystemLocaleId());
  int32_t sw = 0, shh = 0;
  u.backend.ScreenSize(sw, shh);
  sh.ScreenWidthPx = static_cast<int16_t>(sw);
  sh.ScreenHeightPx = static_cast<int16_t>(shh);
  ShowSplash(p);
  try {
    StartBehindTheSplash(p);
  } catch (const vb::Error& e) {
    // The user is told in a box (the message hides the splash meanwhile);
    // then the splash goes once, here, through the model.
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    EndSplash(p);
    return false;
  }
  return true;
}

// What start-up does while the splash is up.
static void StartBehindTheSplash(Program& p) {
  ShellState& sh = p.shell;
  ui::Ui& u = p.os->windows;

  if (!p.tools) {
    sh.ToolsObject = platform::CreateTools(platform::kClassIdVorlixTools);
    p.tools = sh.ToolsObject.get();
  }
  ui::DoEvents(u);

  settings::CopyLayerMacros(p, 0);
  p.settings.SetupFilePath = std::string(kSetupFile);
  Hook(sh.hooks.ReadSetupFile, p, int16_t{0});
  u.codePage = p.settings.EnglishWords != 0 ? 1252 : 950;  // the code page of the words shown
  WritePlotHandOver(p);
  for (std::string_view f : kSizeWorkFiles) {
    p.grading.SizeFilePath = std::string(f);
    grading::WriteSizeFile(p, 0);
  }
  p.grading.SizeFilePath = p.settings.SizeFolder + "Size.siz";
  grading::ReadSizeFile(p, 1);

  // No layer is current before the first one is selected (layer 7, below).
  p.layers.CurrentLayer = 0;
  ResetDrawingData(p, 0);
  ReadScreenSetup(p);
  ui::Form& main = MainWindow(p);
  ui::Show(u, main);
  ui::DoEvents(u);
  InitMainWindowState(p, 0);
  for (int16_t item : {0, 1, 2, 7}) LoadMainWindowWords(p, 1, item);
  ui::DoEvents(u);

  sh.TraceLengthRatio = 1;
  sh.DialogFrameHeight = DialogFrame(u);
  EndSplash(p);
  ui::Control& cad = main.Get("CadPict");
  if (main.visible && cad.visible) ui::SetFocus(u, cad);
  if (ui::Form* easy = Registered(p, "EasyPcsFrm")) {
    for (std::string_view box : {"ViewSegVtx", "EasyEnterChk"})
      if (ui::Control* c = easy->Find(box)) ui::SetValue(u, *c, 1);
  }
}

void ShutDownProgram(Program& p) {
  ShellState& sh = p.shell;
  sh.ShuttingDown = true;
  auto step = [](auto&& f) {
    try {
      f();
    } catch (const std::exception&) {
    }
  };
  step([&] {
    if (p.settings.AutoSaveParameters != 0) settings::WriteCadParameters(p);
  });
  step([&] { words::CloseWordFile(p); });
  for (std::string_view f : kSizeWorkFiles) {
    std::error_code ec;
    std::filesystem::remove(platform::HostPath(f), ec);
  }
  step([&] {
    ui::Form* f = p.os ? ui::FindForm(p.os->windows, kMainWindow) : nullptr;
    try {
      vb::TextWriter w(kGraphFileList, vb::TextWriter::Mode::Replace);
      for (int16_t k = 1; k <= 4; ++k) w.Write(f ? f->Menu("FileName" + std::to_string(k)).caption : std::string());
      w.Close();
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);  // the old list stays
    }
  });
  step([&] {
    if (p.store.FreeElementCount == store::kFreeCountAfterReset) settings::CopyLayerMacros(p, 1);
  });
  step([&] {
    if (!p.os) return;
    ui::Ui& u = p.os->windows;
    std::vector<ui::Form*> open;
    for (auto& f : u.forms) open.push_back(f.get());
    for (auto it = open.rbegin(); it != open.rend(); ++it) ui::Unload(u, **it);
  });
  sh.instance.Release();
  if (p.os) p.os->windows.backend.Quit(0);
}

bool RequestClose(Program& p) {
  if (p.shell.ShuttingDown) return true;
  const bool drawingChanged = p.store.DrawingChanged != 0 && p.store.FreeElementCount != store::kFreeCountAfterReset;
  if (drawingChanged || p.shell.SizeTableChanged != 0) {
    words::ShowMessage(p, words::kMsgUnsavedChanges);
    if (p.messages.MessageAnswer != ui::kAnswerYes) return false;
  }
  ShutDownProgram(p);
  return true;
}

void InitMainWindowState(Program& p, int16_t mode) {
  ShellState& sh = p.shell;
  ui::Form& f = MainWindow(p);
  ui::Control& para = f.Get("ParaToolbar");
  DisplaySwitches& s = sh.layout.switches;
  auto& park = sh.ParkedPatternSwitches;
  if (mode == 0) {
    if (p.layers.CurrentLayer == 0) store::SelectLayer(p, store::kFirstJournaledLayer, 0);
    const int16_t l = p.layers.CurrentLayer;
    para.Button(1).image = static_cast<int16_t>(l >= 7 ? l - 6 : l + 6);
    sh.LineBreak = "\r\n";
    p.command.record.CurrentStep = 1;
    sh.AutoFocus = 1;
    p.viewScale.SnapMode = 0;
    p.viewScale.GridStepX = p.viewScale.GridStepY = 10;
    park.PieceDisplayMode = s.PieceDisplayMode, park.ShowNotches = s.ShowNotches;
    park.ShowSymbols = s.ShowSymbols, park.ShowLabels = s.ShowLabels;
    sh.StatusPanelView = 22;
    p.shell.StatusPanelView = 22;
    ui::Control& info = f.Get("InfoMess");
    info.left = 9090;
    info.width = 6666;
    info.Panel(1).width = info.Panel(2).width = 2520;
  }
  auto pick = [](int16_t on, int16_t a, int16_t b) { return static_cast<int16_t>((on & 1) ? a : b); };
  para.Button(28).image = pick(s.ShowLines, 35, 36);
  if (s.ShowPatterns & 1) {
    if (park.Flag != 0) {
      s.PieceDisplayMode = park.PieceDisplayMode == 0 ? int16_t{2} : park.PieceDisplayMode;
      s.ShowNotches = park.ShowNotches, s.ShowSymbols = park.ShowSymbols, s.ShowLabels = park.ShowLabels;
      park.Flag = 0;
    }
    para.Button(29).image = 37;
    para.Button(30).image = static_cast<int16_t>(38 + s.PieceDisplayMode);
    para.Button(31).image = pick(s.ShowNotches, 44, 45);
    para.Button(32).image = pick(s.ShowSymbols, 46, 47);
    para.Button(33).image = pick(s.ShowLabels, 48, 49);
  } else if (park.Flag == 0) {
    park.PieceDisplayMode = s.PieceDisplayMode, park.ShowNotches = s.ShowNotches;
    park.ShowSymbols = s.ShowSymbols, park.ShowLabels = s.ShowLabels;
    s.PieceDisplayMode = s.ShowNotches = s.ShowSymbols = s.ShowLabels = 0;
    const int16_t pictures[] = {38, 43, 45, 47, 49};
    for (int16_t b = 29; b <= 33; ++b) para.Button(b).image = pictures[b - 29];
    park.Flag = 1;
  }
  para.Button(34).image = pick(s.ShowGrading, 50, 51);
  para.Button(35).image = pick(s.ShowDimensions, 52, 53);
  para.Button(36).image = pick(s.ShowTexts, 54, 55);
  para.Button(37).image = pick(s.ShowHatches, 56, 57);
  para.Button(42).image = static_cast<int16_t>(61 + sh.layout.CursorShape);
}

void ResetDrawingData(Program& p, int16_t mode) {
  ShellState& sh = p.shell;
  // Clearing the drawing area creates the main window at the first reset.
  if (p.os) MainWindow(p);
  store::ClearDrawingArea(p);

  if (store::StoreResetNeeded(p)) {
    store::ResetElementStore(p, mode);
    if (p.os) ui::DoEvents(p.os->windows);
  }
  if (mode == 0 || mode == 1) {
    const int16_t n = p.layers.CurrentLayer;
    p.layers.CurrentLayer = 0;
    store::SelectLayer(p, n, 0);
  }
  // Mode 2 rebuilds the sizes of the drawing it keeps: the settings and the
  // style name stay with it.
  if (mode == 1) {
    Hook(sh.hooks.ReadSetupFile, p, int16_t{0});
    if (p.os)
      if (ui::Form* plot = ui::FindForm(p.os->windows, "PlotFrm"); plot && plot->visible)
        if (ui::Control* b = plot->Find("InputPaperLw"))
          b->caption = "L" + std::to_string(vb::CLng(p.settings.PaperLength)) + ",W" +
                       std::to_string(vb::CLng(p.settings.PaperWidth));
  }
  if (mode != 2) p.files.StyleName.clear();
  // The marked list is not kept in this build: emptying it is the redraw.
  store::RedrawAll(p);
}

}  // namespace tamsu::shell
