// cad/shell: start-up, shut-down, the main window's first state and the
// drawing reset (startup.h).
#include "cad/grading/grade_data_window.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/shell/startup.h"

#include <ctime>
#include <exception>
#include <filesystem>
#include <optional>
#include <system_error>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/trace_port.h"
#include "cad/drafting/dimensions.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/easy_palette.h"
#include "cad/drafting/hatches.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/palettes.h"
#include "cad/drafting/patterns.h"
#include "cad/drafting/segment_palette.h"
#include "cad/drafting/texts.h"
#include "cad/geomutil/numeric.h"
#include "cad/grading/replay.h"
#include "cad/pieces/crossing_figures.h"
#include "cad/pieces/cut_form.h"
#include "cad/pieces/trace_form.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_cut.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/piece_form.h"
#include "cad/pieces/cut_lines.h"
#include "cad/pieces/modify_form.h"
#include "cad/pieces/measure_form.h"
#include "cad/pieces/piece_measure.h"
#include "cad/pieces/piece_modify.h"
#include "cad/pieces/piece_notches.h"
#include "cad/pieces/pieces.h"
#include "cad/pieces/trace_store.h"
#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/seams/notch_form.h"
#include "cad/seams/seam_form.h"
#include "cad/seams/seams.h"
#include "cad/workspace/conversion/conversion.h"
#include "cad/seams/symbol_form.h"
#include "cad/seams/symbols.h"
#include "cad/plot/paper.h"
#include "cad/dxf/aama_export.h"
#include "cad/dxf/dxf_import.h"
#include "cad/files/exchange_pieces.h"
#include "cad/files/file_windows.h"
#include "cad/files/graph_files.h"
#include "cad/plot/plot_commands.h"
#include "cad/plot/plot_form.h"
#include "cad/plot/print_form.h"
#include "cad/settings/settings_window.h"
#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/main_window.h"
#include "cad/shell/message_toolbar.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/shell/screen_file.h"
#include "cad/shell/shell_state.h"
#include "cad/shell/snapshots.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/grade_form.h"
#include "cad/shell/size_form.h"
#include "cad/shell/size_word_form.h"
#include "cad/shell/formula_form.h"
#include "cad/shell/undo_form.h"
#include "cad/translate/molds.h"
#include "cad/translate/translate.h"
#include "cad/geomutil/keyboard_entry.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/chains.h"
#include "cad/settings/settings.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/words/words.h"
#include "cad/workspace/workspace.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/activation.h"
#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/ui_dialogs.h"
#include "platform/services.h"
#include "platform/system.h"

namespace tamsu::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kSizeWorkFiles[] = {"C:\\ProTamsu\\Temp\\Temp.Siz", "C:\\ProTamsu\\Temp\\Temp1.Siz",
                                               "C:\\ProTamsu\\Temp\\Temp2.Siz"};
constexpr int16_t kSplashWindow = 7;
constexpr int16_t kMsgHandOverBusy = 29;  // Abort, Retry, Ignore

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

// Rewrites the plot hand-over from plotter set-up 1, keeping its busy flag: a
// plot still with a sender stays busy. While another program holds the
// hand-over longer than the wait, the user chooses (message 29); a file that
// cannot be written is reported and the start goes on.
void WritePlotHandOver(Program& p) {
  const settings::PlotterSetup& s = p.settings.PlotterSetupTable[1];
  platform::PlotHandOverRecord line;
  line.PlotPortCode = static_cast<int16_t>(s.DeviceCode / 10);
  line.PlotterType = p.settings.CurrentPlotterType;
  line.SerialSettings = s.CommSettings;
  platform::PlotHandOver h;
  const platform::HandOverResult r =
      platform::TakePlotHandOver(h, &line, platform::HandOverBusy::KeepBusy,
                                 [&](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                                   words::ShowMessage(p, kMsgHandOverBusy);
                                   switch (p.messages.MessageAnswer) {
                                     case ui::kAnswerRetry: return platform::HandOverAnswer::Retry;
                                     case ui::kAnswerIgnore: return platform::HandOverAnswer::Ignore;
                                     default: return platform::HandOverAnswer::Abort;
                                   }
                                 });
  if (r == platform::HandOverResult::Failed)
    words::ShowMessage(p, words::kMsgPreparedError, std::string(platform::kPlotHandOverFile) + ": " + h.Error);
  h.Release();
}

// Connects the calls the subsystems make of each other where both sides are
// part of the program; the others stay empty and do nothing.
void RegisterSubsystems(Program& p) {
  if (p.os) p.drawing.devices.CadPict = &p.os->drawing;
  drafting::RegisterDrawers(p);
  p.words.ToDisplayUnits = geomutil::ToDisplayUnits;
  p.words.ShowStepPrompts = command::ShowStepPrompts;
  p.words.RoundForDisplay = geomutil::RoundForDisplay;
  drafting::RegisterExecutors(p);
  drafting::RegisterPalettes(p);
  drafting::RegisterDeletePalette(p);
  drafting::RegisterSegmentPalette(p);
  drafting::RegisterEasyPiecePalette(p);
  pieces::RegisterCutPalettes(p);
  pieces::RegisterTracePalette(p);
  pieces::RegisterCheckRuleTests(p);
  pieces::RegisterEngineCalls(p);
  digitizer::RegisterGradePointPick(p);
  digitizer::RegisterArrDigiWindow(p);
  digitizer::RegisterDigitizePalette(p);
  digitizer::RegisterGradeDataPalette(p);
  // The rubber-band figures of the piece cuts and the plot paper.
  pieces::RegisterCrossingFigures(p);
  plot::RegisterPaperFigures(p);
  plot::RegisterPlotCommands(p);
  plot::RegisterPlotWindow(p);
  plot::RegisterPrintWindow(p);
  settings::RegisterSettingsWindows(p, ShowUnitInStatus, RelabelWindows);
  grading::RegisterReplayRecords(p);
  digitizer::RegisterGradeDataRecords(p);  // -90 to -93
  files::RegisterExchangeRecords(p);       // -900
  digitizer::RegisterDigitizeCommands(p);  // after grading's records: 206 is read here
  pieces::RegisterParallelCurveRecords(p);  // after grading's, whose reader only drops -62
  pieces::RegisterCutRecords(p);  // -61, -66, -68, -69, over grading's droppers
  pieces::RegisterTraceRecords(p);  // -63, -64
  pieces::RegisterTraceOperations(p);
  drafting::RegisterTextRecords(p);  // over grading's readers that only drop them
  drafting::RegisterDimensionRecords(p);
  drafting::RegisterHatchRecords(p);
  grading::RegisterEngineCalls(p);
  grading::RegisterSizeGrid(p);
  grading::RegisterGradeDataWindow(p);
  p.drafting.EasyPieceLayout = SetEasyPieceFormState;
  // After grading's records: the selection's and the curves' records are read here.
  workspace::RegisterWorkspace(p);
  workspace::RegisterConversionCommands(p);  // after grading's records: -80 is read here
  workspace::RegisterWorkspacePalettes(p);
  drafting::RegisterCurveWindow(p);
  drafting::RegisterCurveEdits(p);
  files::RegisterDrawingReset(p, ResetDrawingData);
  files::RegisterFileWindows(p);
  dxf::RegisterDxfImport(p);
  dxf::RegisterDxfExport(p);
  // After grading's records: the piece executor restores -10 and -22 itself.
  pieces::RegisterPieceCommands(p);
  pieces::RegisterPiecePalette(p);
  p.pieces.PieceFormLayout = SetPieceFormState;
  p.pieces.InputHelper = ShowInputHelper;
  translate::RegisterTranslationCommands(p);
  translate::RegisterMoldCommands(p);
  seams::RegisterSeamPalette(p);
  seams::RegisterNotchPalette(p);
  p.seams.MarkNotchType = MarkCurrentNotchType;
  p.seams.ShowNotchLabel = ShowNotchTypeLabel;
  seams::RegisterSeamCommands(p);  // after grading's records: -34 and -16 are read here
  darts::RegisterDartPalette(p);
  darts::RegisterDartCommands(p);
  seams::RegisterSymbolPalette(p);
  seams::RegisterSymbolRecords(p);  // after grading's records: -46, -47, -75 and -76 are read here
  pieces::RegisterModifyCommands(p);  // the modify executor restores -9, -71, -77 and -78
  pieces::RegisterModifyPalette(p);
  pieces::RegisterMeasureCommands(p);
  pieces::RegisterMeasurePalette(p);
  pieces::RegisterModifyStepOps(p);  // after the compare-size view's -54
  pieces::RegisterNotchRecords(p);
  pieces::RegisterCutLineSetUps(p);
  // The palettes the command engine shows again during a piece construction.
  for (int16_t code : {int16_t{5000}, int16_t{2200}}) command::RegisterToolForm(p, code, ShowToolForm, ToolFormVisible);
  // A cancelled piece construction closes the piece palette's NewPiece frame.
  command::RegisterBusyModeEnd(p, command::kBusyPieceConstruction, [](Program& q) { SetPieceFormState(q, 0); });
  command::RegisterBusyModeEnd(p, command::kBusyDigitizing, digitizer::EndDigitizing);
}

}  // namespace

static void StartBehindTheSplash(Program& p);

bool StartProgram(Program& p) {
  ShellState& sh = p.shell;
  ui::Ui& u = p.os->windows;
  u.onUncaught = ReportUncaughtError;
  u.onUncaughtContext = &p;
  std::optional<platform::InstanceLock> lock = platform::TakeInstanceLock("Tamsu");
  if (!lock) {
    words::ShowMessage(p, words::kMsgAlreadyRunning);
    return false;
  }
  sh.instance = std::move(*lock);
  RegisterSubsystems(p);
  RegisterMainWindow(p);
  RegisterPictureWindow(p);
  RegisterUndoForm(p);
  RegisterFormulaForm(p);
  RegisterGradeForm(p);
  RegisterSizeForm(p);
  RegisterSizeWordForm(p);
  RegisterSnapshotWindows(p);
  RegisterInputAids(p);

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
  settings::ReadSetupFile(p);
  u.codePage = p.settings.EnglishWords != 0 ? 1252 : 950;  // the code page of the words shown
  WritePlotHandOver(p);
  for (std::string_view f : kSizeWorkFiles) {
    p.sizeTable.SizeFilePath = std::string(f);
    grading::WriteSizeFile(p, 0);
  }
  p.sizeTable.SizeFilePath = p.settings.SizeFolder + "Size.siz";
  std::error_code noTable;
  if (std::filesystem::exists(platform::HostPath(p.sizeTable.SizeFilePath), noTable)) {
    grading::ReadSizeFile(p, 1);
  } else {  // no start-up table is no fault: the program starts with an empty one
    grading::ClearSizeTables(p, 1);
    grading::BuildUsedSizeList(p);
    p.sizeTable.SizeModified = 0;
  }

  // No layer is current before the first one is selected (layer 7, below).
  p.layers.CurrentLayer = 0;
  ResetDrawingData(p, 0);
  ReadScreenSetup(p);
  ui::Form& main = MainWindow(p);
  ui::Show(u, main);
  ui::DoEvents(u);
  InitMainWindowState(p, 0);
  for (int16_t item : {0, 1, 2, 7}) words::LoadMainWindowWords(p, 1, item);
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
    if (p.store.RunChanged == 0) settings::CopyLayerMacros(p, 1);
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
  if (p.grading.DemoRunning == 1) p.grading.DemoStopRequested = 1;  // END and closing end the demo first
  if (files::UnsavedChanges(p)) {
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
    if (p.layers.CurrentLayer == 0) command::SelectLayer(p, store::kFirstJournaledLayer, 0);
    const int16_t l = p.layers.CurrentLayer;
    para.Button(1).image = static_cast<int16_t>(l >= 7 ? l - 6 : l + 6);
    sh.LineBreak = "\r\n";
    p.command.record.CurrentStep = 1;
    sh.AutoFocus = 1;
    p.viewScale.SnapMode = 0;
    p.viewScale.GridStepX = p.viewScale.GridStepY = 10;
    park.PieceDisplayMode = s.PieceDisplayMode, park.ShowNotches = s.ShowNotches;
    park.ShowSymbols = s.ShowSymbols, park.ShowLabels = s.ShowLabels;
    sh.MessToolbarMode = 22;
    p.shell.MessToolbarMode = 22;
    ui::Control& info = f.Get("InfoMess");
    LayoutStatusRows(f);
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
  // Clearing the drawing area creates the main window at the first reset.
  if (p.os) MainWindow(p);
  store::ClearDrawingArea(p);

  if (store::StoreResetNeeded(p)) {
    store::ResetElementStore(p, mode);
    p.workspace.Selection.SelCount = 0;  // its entries named elements of the store just emptied
    if (p.os) ui::DoEvents(p.os->windows);
  }
  if (mode == 0 || mode == 1) {
    const int16_t n = p.layers.CurrentLayer;
    p.layers.CurrentLayer = 0;
    command::SelectLayer(p, n, 0);
  }
  // Mode 2 rebuilds the sizes of the drawing it keeps: the settings and the
  // style name stay with it.
  if (mode == 1) {
    p.store.RunChanged = 1;  // a new drawing: the last run's work files are no longer this run's to restore
    settings::ReadSetupFile(p);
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
