// marker/files: the marker file panel MarkFileFrm (file_panels.h).
#include <filesystem>
#include <string>
#include <system_error>

#include "common/vb_string.h"
#include "common/vb_value.h"
#include "marker/command/engine.h"
#include "marker/exchange/exchange.h"
#include "marker/files/file_panels.h"
#include "marker/files/marker_file.h"
#include "marker/program.h"
#include "marker/shell/panels.h"
#include "marker/view/numeric.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::files {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kWindow = "MarkFileFrm";
constexpr int16_t kFormNumber = 31;
constexpr int16_t kMarkerWords = 3, kHpglPrompts = 20;
constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kWidth = 7800, kHeight = 2250;  // twips, the frame height added
constexpr const char* kDxfEntries[] = {"1",    "1/10",   "1/2.54", "1/25.4", "1/40",   "1/100",
                                       "1/1000", "1/1016", "1*10",   "1*2.54", "1*100", "1*25.4"};
constexpr const char* kResolutions[] = {"1000 lpi", "1016 lpi", "2540 lpi"};

// A button that first cancels the running command.
template <void (*Run)(Program&)>
void CancelThen(Program& p) {
  command::CancelMarkerCommand(p);
  Run(p);
}

template <int16_t All, void (*Run)(Program&, int16_t&)>
void CancelThenHpgl(Program& p) {
  command::CancelMarkerCommand(p);
  int16_t all = All;
  Run(p, all);
}

void CloseAfterAction(Program& p) {
  p.steps.PanelActionFlag = 1;
  command::RefreshMarkerPrompt(p);
}

// The plotter set-up in use, none when no slot is chosen.
shell::MarkerPlotterSetup* CurrentPlotter(Program& p) {
  const int16_t slot = p.shell.settings.CurrentPlotterSlot;
  auto& table = p.shell.settings.PlotterSetupTable;
  if (slot < 1 || slot >= static_cast<int16_t>(table.size())) return nullptr;
  return &table[static_cast<size_t>(slot)];
}

// A list window opened from the panel, top-most beside it.
void OpenListWindow(Program& p, std::string_view name, int16_t formNumber, int16_t wordsItem) {
  command::CancelMarkerCommand(p);
  CloseAfterAction(p);
  ui::Ui& u = p.os->windows;
  if (u.designs.find(name) == u.designs.end() && !ui::FindForm(u, name)) {
    words::RefuseNotBuilt(p, name);
    return;
  }
  ui::Form& f = ui::Load(u, name);
  f.topmost = true;
  f.startUp = ui::StartUp::Manual;
  float left = 0, top = 0;
  words::FabricScreenPlace(p, 1920 + 15, 240, left, top);
  ui::Move(u, f, left, top, 12765, 4260);
  words::ShowMarkerForm(p, formNumber);
  ui::Show(u, f);
  words::LoadMarkerFileWords(p, kMarkerWords, wordsItem);
}

void SaveAllHpgl(Program& p) {
  command::CancelMarkerCommand(p);
  command::MarkerStepTable& s = p.steps;
  s.MarkerCommandKeyword = "HPGLAddText";
  s.StepCount = 2;
  for (int16_t k = 1; k <= 2; ++k) {
    s.Kind[static_cast<size_t>(k)] = command::kStepAnswer;
    s.Mode[static_cast<size_t>(k)].clear();
    s.Check[static_cast<size_t>(k)].clear();
  }
  s.Code[1] = 31;
  s.Code[2] = 32;
  s.RepeatStep = 0;
  words::LoadMarkerFileWords(p, kMarkerWords, kHpglPrompts);
  command::StartMarkerStep(p);
}

// The DXF entry whose factor is the current one, left alone for another.
void SelectDxfFactor(Program& p, ui::Form& f) {
  ui::Control& list = f.Get("DXFReso");
  const float factor = p.exchange.DxfScaleFactor;
  for (size_t i = 0; i < std::size(kDxfScaleFactors); ++i)
    if (kDxfScaleFactors[i] == factor) {
      list.listIndex = static_cast<int32_t>(i);
      list.text = list.items[i];
      return;
    }
}

struct Button {
  const char* name;
  const char* caption;
  void (*click)(Program&);
};

void Design(Program& p, ui::Form& f) {
  f.caption = "MarkFile";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.width = kWidth;
  f.height = kHeight + p.shell.WindowFrameHeight * kTw;
  auto at = [](ui::Control& c, float left, float top, float width, float height = 22) {
    c.left = left * kTw, c.top = top * kTw, c.width = width * kTw, c.height = height * kTw;
  };
  auto button = [&](ui::Control* in, const Button& b, float left, float top) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, b.name, in);
    c.caption = b.caption;
    at(c, left, top, 100);
    c.on.Click = [&p, click = b.click](ui::Control&) { click(p); };
  };
  auto box = [&](ui::Control* in, const char* name, const char* caption, float left, float top,
                 int16_t& (*target)(Program&)) {
    ui::Control& c = f.Add(ui::Kind::CheckBox, name, in);
    c.caption = caption;
    at(c, left, top, 100);
    c.on.Click = [&p, target](ui::Control& self) {
      if (p.shell.FormLoadingFlag != 0) return;
      target(p) = self.value == 1 ? int16_t{1} : int16_t{0};
    };
  };

  // The marker files.
  const Button kFiles[] = {
      {"LoadMarker", "LOAD Marker", CancelThen<OpenMarkerFile>},
      {"SaveMarker", "SAVE Marker", CancelThen<SaveMarkerFile>},
      {"DelMarker", "Delete Marker", DeleteMarkerFile},
      {"MarkerFiles", "Marker Files", [](Program& q) { OpenListWindow(q, "MakFilesFrm", 22, 5); }},
      {"MarkerPiece", "Marker Piece", [](Program& q) { OpenListWindow(q, "MakPieceFrm", 23, 6); }},
  };
  float top = 4;
  for (const Button& b : kFiles) {
    button(nullptr, b, 6, top);
    top += 26;
  }
  box(nullptr, "ShowOverlay", "DispOverArea", 6, top,
      [](Program& q) -> int16_t& { return q.shell.settings.ShowOverlapFlag; });

  // DXF.
  ui::Control& dxf = f.Add(ui::Kind::Frame, "Frame3");
  dxf.caption = "DXF";
  at(dxf, 112, 0, 124, 150);
  ui::Control& reso = f.Add(ui::Kind::ComboBox, "DXFReso", &dxf);
  at(reso, 6, 16, 110);
  reso.on.Click = [&p](ui::Control& c) {
    if (c.listIndex >= 0 && c.listIndex < static_cast<int32_t>(std::size(kDxfScaleFactors)))
      p.exchange.DxfScaleFactor = kDxfScaleFactors[static_cast<size_t>(c.listIndex)];
  };
  box(&dxf, "RallyChk", "Rally", 6, 42, [](Program& q) -> int16_t& { return q.exchange.DxfRallyOption; });
  button(&dxf, {"LoadAAMAMak", "LOAD AAMA", CancelThen<exchange::ImportAamaMarker>}, 6, 66);
  button(&dxf, {"LoadTIIPMak", "LOAD TIIP", CancelThen<exchange::ImportTiipMarker>}, 6, 92);
  box(&dxf, "DXFSectionNoChk", "Diff. Point", 6, 118,
      [](Program& q) -> int16_t& { return q.exchange.DxfDiffPointOption; });
  button(&dxf, {"SaveAAMAMak", "SAVE AAMA", CancelThen<exchange::ExportAamaMarker>}, 6, 142);
  dxf.height = 172 * kTw;

  // HP-GL.
  ui::Control& hpgl = f.Add(ui::Kind::Frame, "Frame1");
  hpgl.caption = "HPGL";
  at(hpgl, 242, 0, 124, 150);
  ui::Control& peri = f.Add(ui::Kind::ComboBox, "PeriReso", &hpgl);
  peri.comboStyle = 2;
  at(peri, 6, 16, 110);
  peri.on.Click = [&p](ui::Control& c) {
    if (c.listIndex < 0 && !c.items.empty()) {
      c.listIndex = 0;
      c.text = c.items[0];
    }
    const size_t lpi = c.text.find("lpi");
    if (lpi == std::string::npos) return;
    if (shell::MarkerPlotterSetup* plotter = CurrentPlotter(p))
      plotter->Resolution = vb::CInt(vb::Val(vb::Trim(c.text.substr(0, lpi))));
  };
  button(&hpgl, {"LoadAllHPGL", "LOAD All", CancelThenHpgl<1, exchange::MkImportHpglPieces>}, 6, 42);
  button(&hpgl, {"LoadHPGL", "LOAD Pcs", CancelThenHpgl<0, exchange::MkImportHpglPieces>}, 6, 68);
  button(&hpgl, {"SaveAllHPGL", "SAVE All", SaveAllHpgl}, 6, 94);
  button(&hpgl, {"SaveHPGL", "SAVE Pcs", CancelThenHpgl<0, exchange::MkExportHpglPieces>}, 6, 120);

  // Drawings only.
  ui::Control& draw = f.Add(ui::Kind::Frame, "Frame2");
  draw.caption = "Only Draw";
  at(draw, 372, 0, 124, 72);
  button(&draw, {"LoadDXFDraw", "LOAD DXF", CancelThen<exchange::MkImportDxfDrawing>}, 6, 16);
  button(&draw, {"LoadHPGLDraw", "LOAD HPGL", CancelThen<exchange::MkImportHpglDrawing>}, 6, 42);

  f.on.Load = [&p](ui::Form& form) {
    command::CancelMarkerCommand(p);
    ui::Control& dxfList = form.Get("DXFReso");
    ui::ClearList(dxfList);
    for (const char* e : kDxfEntries) ui::AddItem(dxfList, e);
    float& factor = p.exchange.DxfScaleFactor;
    const float unit = p.shell.settings.MarkerUnitFactor;
    if (factor == 0 && unit == 10) factor = 10;
    if (factor == 0 && unit == 25.4f) factor = 1;
    ui::Control& periList = form.Get("PeriReso");
    ui::ClearList(periList);
    for (const char* e : kResolutions) ui::AddItem(periList, e);
    const shell::MarkerPlotterSetup* plotter = CurrentPlotter(p);
    periList.text = std::to_string(plotter ? plotter->Resolution : 0) + " lpi";
    for (size_t i = 0; i < std::size(kResolutions); ++i)
      if (periList.text == kResolutions[i]) periList.listIndex = static_cast<int32_t>(i);
    if (p.shell.settings.ShowOverlapFlag != 0) {
      int16_t& filling = p.shell.FormLoadingFlag;
      const int16_t was = filling;
      filling = 1;
      ui::SetValue(p.os->windows, form.Get("ShowOverlay"), 1);
      filling = was;
    }
  };
  f.on.Activate = [&p](ui::Form& form) { SelectDxfFactor(p, form); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    command::CancelMarkerCommand(p);
    shell::ReleasePanelToolbarButton(p);
    words::ShowMarkerForm(p, -kFormNumber);
  };
}

}  // namespace

void DeleteMarkerFile(Program& p) {
  command::CancelMarkerCommand(p);
  CloseAfterAction(p);
  MarkerPieceSet& m = p.pieces;
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.filter = std::string(kMarkerFilter);
  request.fileName = view::FileNameOfPath(m.MarkerFileName);
  request.initDir = m.MarkerFileName.empty() ? p.shell.settings.MarkerFolder : view::FolderOfPath(m.MarkerFileName);
  request.fileMustExist = true;
  const ui::FileDialogResult chosen = p.os ? p.os->dialogs.FileDialog(request) : ui::FileDialogResult{};
  words::ShowMarkerForm(p, words::kShowAllForms);
  if (!chosen.ok || chosen.fileName.empty()) return;
  // The open marker keeps its name whatever is deleted: the chosen file is
  // only named in the question.
  const std::string& path = chosen.fileName;
  words::MarkerMessage(p, words::kMkMsgDeleteFile, path);
  if (p.words.messages.MarkerMessageAnswer != ui::kAnswerYes) return;
  std::error_code ec;
  if (!std::filesystem::remove(platform::HostPath(path), ec) || ec)
    words::MarkerMessage(p, words::kMkMsgPreparedError,
                         path + p.words.messages.LineBreak + (ec ? ec.message() : "file not found"));
}

void RegisterMarkerFilePanel(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kWindow), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::files
