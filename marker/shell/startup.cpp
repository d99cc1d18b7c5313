// marker/shell: Vudo's start-up (startup.h).
#include "marker/shell/startup.h"

#include <exception>

#include "common/vb_error.h"
#include "marker/command/engine.h"
#include "marker/output/output_commands.h"
#include "marker/exchange/exchange.h"
#include "marker/files/file_panels.h"
#include "marker/files/marker_lists.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/command_panels.h"
#include "marker/shell/info_window.h"
#include "marker/shell/output_windows.h"
#include "marker/shell/panels.h"
#include "marker/shell/screen_layout.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/settings_window.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "platform/activation.h"
#include "platform/plot_handover.h"
#include "platform/services.h"
#include "platform/system.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr float kLengthLimitMm = 160000;

platform::HandOverAnswer AskHandOver(Program& p) {
  words::MarkerMessage(p, words::kMkMsgHandOverBusy);
  switch (p.words.messages.MarkerMessageAnswer) {
    case ui::kAnswerRetry: return platform::HandOverAnswer::Retry;
    case ui::kAnswerIgnore: return platform::HandOverAnswer::Ignore;
    default: return platform::HandOverAnswer::Abort;
  }
}

}  // namespace

void WriteStartPlotHandOver(Program& p) {
  const MarkerSettings& s = p.shell.settings;
  const int16_t slot = s.CurrentPlotterSlot >= 1 && s.CurrentPlotterSlot <= 3 ? s.CurrentPlotterSlot
                                                                               : kDefaultPlotterSlot;
  const MarkerPlotterSetup& setup = s.PlotterSetupTable[static_cast<size_t>(slot)];
  platform::PlotHandOverRecord job;
  job.PlotPortCode = static_cast<int16_t>(setup.PackedCode / 10);
  job.PlotterType = static_cast<int16_t>(setup.PackedCode % 10);
  job.SerialSettings = setup.CommSettings;
  platform::PlotHandOver h;
  const platform::HandOverResult r = platform::TakePlotHandOver(
      h, &job, platform::HandOverBusy::KeepBusy,
      [&p](platform::HandOverHold, const platform::PlotHandOverRecord&) { return AskHandOver(p); });
  h.Release();
  if (r == platform::HandOverResult::Failed) words::MarkerMessage(p, words::kMkMsgPreparedError, h.Error);
}

void InitMarkerScale(Program& p) {
  view::ClearMarkerViews(p);
  float& unit = p.shell.settings.MarkerUnitFactor;
  if (unit == 0) unit = 10;
  float& width = p.fabric.FabricWidth;
  if (width == 0) {
    if (unit == 1) width = 900;
    else if (unit > 1 && unit < 20) width = 150;
    else if (unit >= 20) width = 60;
  }
  view::ResetFabricView(p);
  p.fabric.MarkerLengthLimit = kLengthLimitMm / unit;
}

void MarkerStartValues(Program& p) {
  p.words.messages.LineBreak = "\r\n";
  p.steps.CurrentStep = 1;
  p.shell.KbdFocusLost = 1;
}

bool MarkerMain(Program& p) {
  ShellState& sh = p.shell;
  ui::Ui& u = p.os->windows;
  sh.Instance = platform::TakeInstanceLock("Vudo");
  if (!sh.Instance) {
    // The box speaks the settings' language, in its own code page.
    sh.SetupFilePath = std::string(kSetupFile);
    ReadSettingsLanguage(p);
    p.words.messages.LineBreak = "\r\n";
    u.codePage = sh.settings.MarkerEnglishFlag != 0 ? 1252 : 950;
    words::MarkerMessage(p, words::kMkMsgAlreadyRunning);
    return false;
  }
  sh.SystemLocale = static_cast<int32_t>(platform::SystemLocaleId());
  if (!p.tools) {
    try {
      sh.MarkerToolsObject = platform::CreateTools(platform::kClassIdVorlixTools);
    } catch (const vb::Error& e) {
      words::MarkerMessage(p, words::kMkMsgPreparedError, e.description);
      sh.Instance.reset();
      return false;
    }
    p.tools = sh.MarkerToolsObject.get();
  }
  ui::DoEvents(u);

  view::RegisterPlacementDrawing();
  command::RegisterMarkerCommands(p);
  output::RegisterMarkerOutput(p);
  exchange::RegisterExchangeSteps(p);
  RegisterMarkerWindow(p);
  RegisterScreenDialog(p);
  RegisterFabricPanel(p);
  RegisterCommandPanels(p);
  RegisterAutoPanel(p);
  RegisterNcCutWindow(p);
  RegisterPlotWindow(p);
  RegisterBatchWindows(p);
  RegisterPrintWindow(p);
  RegisterInfoWindow(p);
  RegisterPictureWindow(p);
  RegisterSettingsWindows(p);
  files::RegisterGarmentPanel(p);
  files::RegisterMarkerFilePanel(p);
  files::RegisterMarkerListWindows(p);
  sh.SetupFilePath = std::string(kSetupFile);
  LoadShippedSettings(p);
  MkReadSettingsFile(p, MarkParaRead::Always);
  u.codePage = sh.settings.MarkerEnglishFlag != 0 ? 1252 : 950;
  MarkerWindow(p);
  SetMarkerUnit(p);  // the length panel of the window just made
  WriteStartPlotHandOver(p);
  InitMarkerScale(p);
  MarkerStartValues(p);

  MkLoadScreenSettings(p);
  ui::Form& main = MarkerWindow(p);
  main.backColor = kMarkerBackColour;
  ui::Show(u, main);
  ui::DoEvents(u);
  ui::Form& screen = ui::Load(u, "ScrnFrm");  // loaded, not shown, to measure a tool window's frame
  sh.WindowFrameHeight = (screen.height - ui::ClientHeight(u, screen)) / ui::kTwipsPerPixel;
  if (sh.TextSizeFactor == 0) sh.TextSizeFactor = 1;
  return true;
}

}  // namespace marker::shell
