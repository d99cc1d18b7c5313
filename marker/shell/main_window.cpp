// marker/shell: the main window Marker (main_window.h).
#include "marker/shell/main_window.h"

#include <algorithm>

#include "marker/command/engine.h"
#include "marker/command/step_picks.h"
#include "marker/command/view_command.h"
#include "marker/files/marker_file.h"
#include "marker/program.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/quit.h"
#include "marker/shell/panels.h"
#include "marker/shell/screen_layout.h"
#include "marker/shell/stock_panel.h"
#include "marker/shell/toolbars.h"
#include "marker/view/marker_window.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr float kTw = ui::kTwipsPerPixel;

// A menu item that docks the panel of `code`.
void PanelItem(Program& p, ui::MenuItem& parent, std::string name, std::string caption, int16_t code) {
  parent.Add(std::move(name), std::move(caption)).Click = [&p, code](ui::MenuItem&) {
    int16_t c = code;
    ShowSidePanel(p, c);
  };
}

void Separator(ui::MenuItem& parent, std::string name) { parent.Add(std::move(name), "-"); }

void AddMenus(Program& p, ui::Form& f) {
  ui::MenuItem& file = f.AddMenu("FileMnu", "File");
  file.Add("LoadPicture", "Load Picture").Click = [&p](ui::MenuItem&) {
    if (ShowToolWindow(p, "LoadPic", 7)) words::LoadMarkerFileWords(p, 0, 0);
  };
  Separator(file, "FileSep1");
  PanelItem(p, file, "SetMnu", "Setup", kSettingsDialog);
  file.Add("ScreenMnu", "Edit Screen").Click = [&p](ui::MenuItem&) {
    if (ShowToolWindow(p, "ScrnFrm", 10)) words::LoadMarkerFileWords(p, 6, 0);
  };
  PanelItem(p, file, "GarFileMnu", "Garment Piece File", 1400);
  PanelItem(p, file, "MakFileMnu", "Marker File", 1500);
  Separator(file, "FileSep2");
  PanelItem(p, file, "PlotMnu", "Plot", 1600);
  PanelItem(p, file, "PrintMnu", "Printer", 1700);
  Separator(file, "FileSep3");
  file.Add("Relay", "Relay").Click = [&p](ui::MenuItem&) {
    // As the toolbar's Relay: a carried piece goes back first, whatever
    // the answer.
    command::EndMarkerCommand(p);
    words::MarkerMessage(p, words::kMkMsgRelay);
    if (p.words.messages.MarkerMessageAnswer == ui::kAnswerYes) ReleaseAllPieces(p);
  };
  Separator(file, "FileSep4");
  file.Add("EndCmd", "END").Click = [&p](ui::MenuItem&) { RequestMarkerClose(p); };

  ui::MenuItem& layout = f.AddMenu("LayoutMnu", "Set Layout");
  PanelItem(p, layout, "FabricMnu", "Fabric / Bed", 2000);
  PanelItem(p, layout, "Context", "Pcs Context", 2100);
  PanelItem(p, layout, "LatticeMnu", "LatticeMatch", 2300);
  PanelItem(p, layout, "CpyPcsMnu", "Copy Piece", 2400);
  PanelItem(p, layout, "PartitionMnu", "Overlap / Partition", 2500);
  PanelItem(p, layout, "GroupMnu", "Group", 2600);
  PanelItem(p, layout, "AutoMark", "Auto Marker", 2700);
  PanelItem(p, layout, "MeasureMnu", "Measure", 2800);

  f.AddMenu("DelStep", "UnDo").Click = [&p](ui::MenuItem&) { UndoPlacementStep(p); };
  f.AddMenu("RetStep", "ReDo").Click = [&p](ui::MenuItem&) { RedoPlacementStep(p); };
  f.AddMenu("ExitCommand", "ExitCmmd").Click = [&p](ui::MenuItem&) { command::EndMarkerCommand(p); };
  f.AddMenu("SaveTemp", "Save Temp").Click = [&p](ui::MenuItem&) { files::SaveTempMarker(p); };
}

// A picture's raster follows its size; a new size clears it, so the views
// are set up and drawn again.
void FollowPictureSize(Program& p, ui::Control& c, platform::Canvas* canvas) {
  if (!canvas) return;
  int32_t w = 0, h = 0;
  ui::ClientPixels(c, w, h);
  w = std::max(1, w), h = std::max(1, h);
  c.raster = &canvas->View();
  if (w == canvas->Width() && h == canvas->Height()) return;
  canvas->Resize(w, h);
  c.raster = &canvas->View();
  view::ResetFabricView(p);
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
}

void AddControls(Program& p, ui::Form& f) {
  // The three toolbars; where they stand is the screen layout's. Their
  // buttons come with the commands they start.
  ui::Control& cmmd = f.Add(ui::Kind::Toolbar, "CmmdToolbar");
  cmmd.height = 28 * kTw;
  ui::Control& para = f.Add(ui::Kind::Toolbar, "ParaToolbar");
  para.height = 28 * kTw;
  ui::Control& pss = f.Add(ui::Kind::Toolbar, "PssToolbar");
  pss.height = 24 * kTw;
  ui::Control& use = f.Add(ui::Kind::StatusBar, "UseMess", &para);
  use.panels.resize(4);
  use.left = 300 * kTw;
  use.width = 340 * kTw;
  use.height = 24 * kTw;
  use.on.PanelClick = [&p](ui::Control&, int16_t panel) {
    if (panel == 1) p.shell.LengthDisplayMode = static_cast<int16_t>((p.shell.LengthDisplayMode + 1) % 3);
  };
  ui::Control& info = f.Add(ui::Kind::StatusBar, "InfoMess", &para);
  info.panels.resize(3);
  info.visible = false;  // shown instead of the tool buttons in the information mode
  info.width = 300 * kTw;
  info.height = 24 * kTw;
  ui::Control& op = f.Add(ui::Kind::StatusBar, "OpMess", &pss);
  op.panels.resize(1);
  op.width = 300 * kTw;
  op.height = 22 * kTw;
  op.Panel(1).width = op.width;  // the prompt takes the whole field
  ui::Control& kbPict = f.Add(ui::Kind::PictureBox, "KBPict", &pss);
  kbPict.left = 302 * kTw;
  kbPict.width = kbPict.height = 20 * kTw;
  ui::Control& kbd = f.Add(ui::Kind::TextBox, "Kbd", &pss);
  kbd.left = 324 * kTw;
  kbd.width = 160 * kTw;
  kbd.height = 22 * kTw;
  kbd.on.KeyPress = [&p](ui::Control&, int16_t& key) {
    if (key == 13 || key == 9) EnterArrow(p);
  };
  kbd.on.GotFocus = [&p](ui::Control&) { p.shell.KbdFocusLost = 0; };
  kbd.on.LostFocus = [&p](ui::Control&) { p.shell.KbdFocusLost = 1; };
  ui::Control& line = f.Add(ui::Kind::PictureBox, "LinePict");
  line.backColor = 0x7F7F7F;
  line.height = kTw;

  // The stock strips: piece pictures and code buttons, filled by the stock panel.
  ui::Control& pcs = f.Add(ui::Kind::PictureBox, "ArrPcs");
  pcs.width = 800 * kTw;
  pcs.height = 64 * kTw;
  ui::Control& cod = f.Add(ui::Kind::PictureBox, "ArrCod");
  cod.width = 800 * kTw;
  cod.height = 24 * kTw;
  f.Add(ui::Kind::HScrollBar, "ArrScroll").visible = false;
  AddStockPanelControls(p, f);

  ui::Control& fabric = f.Add(ui::Kind::PictureBox, "FabricPict");
  fabric.scale.mode = ui::Scale::Pixels;
  fabric.borderStyle = 0;  // the raster is exactly the visible picture
  fabric.backColor = 0;
  if (p.canvases.FabricPict) fabric.raster = &p.canvases.FabricPict->View();
  fabric.on.Resize = [&p](ui::Control& c) { FollowPictureSize(p, c, p.canvases.FabricPict); };
  fabric.on.MouseDown = [&p](ui::Control&, ui::MouseEvent& e) { FabricMouseDown(p, e); };
  fabric.on.MouseMove = [&p](ui::Control&, ui::MouseEvent& e) { FabricMouseMove(p, e); };
  fabric.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) { FabricKeyDown(p, e.keyCode, e.shift); };
  f.Add(ui::Kind::HScrollBar, "FabricHScroll").on.Change = [&p](ui::Control&) { view::FabricScrolled(p); };
  f.Add(ui::Kind::VScrollBar, "FabricVScroll").visible = false;

  ui::Control& over = f.Add(ui::Kind::PictureBox, "oView");
  over.scale.mode = ui::Scale::Pixels;
  over.borderStyle = 0;
  over.backColor = 0;
  if (p.canvases.oView) over.raster = &p.canvases.oView->View();
  over.on.Resize = [&p](ui::Control& c) { FollowPictureSize(p, c, p.canvases.oView); };
  over.on.MouseDown = [&p](ui::Control&, ui::MouseEvent& e) { OverviewMouseDown(p, e); };
  over.on.MouseMove = [&p](ui::Control&, ui::MouseEvent& e) { OverviewMouseMove(p, e); };
  f.Add(ui::Kind::HScrollBar, "oViewScroll").on.Change = [&p](ui::Control&) { view::OverviewScrolled(p); };

  // The rotate/mirror palette: 17 images over its picture, hidden until a
  // piece is carried.
  ui::Control& rtmr = f.Add(ui::Kind::PictureBox, "RtMr", &fabric);
  rtmr.visible = false;
  rtmr.scale.mode = ui::Scale::Pixels;
  rtmr.width = 130 * kTw;
  rtmr.height = 180 * kTw;
  if (p.canvases.RtMr) rtmr.raster = &p.canvases.RtMr->View();
  rtmr.on.MouseDown = [&p](ui::Control&, ui::MouseEvent& e) { RtMrMouseDown(p, e); };
  rtmr.on.MouseMove = [&p](ui::Control&, ui::MouseEvent& e) { RtMrMouseMove(p, e); };
  static constexpr const char* kRoles[] = {"0",       "90",      "180",        "270",     "+1",    "-1",
                                           "Key In",  "Mirror 0", "Mirror vertical", "Mirror horizontal",
                                           "No Overlay", "Overlay", "No Slide", "Slide", "Out", "", ""};
  // Items 0 to 14 in rows of five above the dial, with the pictures of the
  // parameter toolbar's buttons that do the same; the close button and the
  // pin below it.
  static constexpr int16_t kParaPictures[] = {27, 28, 29, 30, 31, 32, 33, 38, 39, 40, 42, 43, 45, 46, 48};
  for (int16_t i = 0; i <= 16; ++i) {
    ui::Control& image = f.Add(ui::Kind::Image, "ImageRotMir", &rtmr, i);
    image.toolTip = kRoles[i];
    image.on.Click = [&p, i](ui::Control&) { ImageRotMirClick(p, i); };
    image.width = image.height = 16 * kTw;
    if (i < 15) {
      image.left = static_cast<float>(4 + i % 5 * 18) * kTw;
      image.top = static_cast<float>(4 + i / 5 * 18) * kTw;
      image.picture = ListPicture("MkParaList", kParaPictures[i]);
    } else {
      image.left = (i == 15 ? 4.0f : 72.0f) * kTw;
      image.top = 124 * kTw;
      image.picture = ListPicture("RotMirList", i == 15 ? kRotMirClose : kRotMirUnpinned);
    }
  }
  AddMarkerToolbarButtons(p, f);
}

}  // namespace

void RegisterMarkerWindow(Program& p) {
  // Escape stops a lay from any of Vudo's windows.
  p.os->windows.onKeyPreview = MarkerKeyPreview;
  p.os->windows.onKeyPreviewContext = &p;
  ui::Register(p.os->windows, std::string(kMarkerWindow), [&p](ui::Form& f) {
    f.caption = "TAMSU / Marker";
    f.width = 800 * kTw;
    f.height = 600 * kTw;
    AddMenus(p, f);
    AddControls(p, f);
    f.on.Load = [&p](ui::Form& form) {
      form.left = 0;
      form.top = 0;
      words::LoadMarkerMainWords(p, 0, 0);
      view::DrawRotMirPalette(p, 0);
      form.Get("RtMr").visible = false;
      for (int16_t item : {0, 1, 2}) words::LoadMarkerMainWords(p, 2, item);
    };
    f.on.Resize = [&p](ui::Form& form) {
      if (form.windowState == ui::WindowState::Minimized) return;
      ui::Ui& u = p.os->windows;
      if (form.width < kMinMarkerWidth || form.height < kMinMarkerHeight) {
        ui::Move(u, form, form.left, form.top, std::max(form.width, kMinMarkerWidth),
                 std::max(form.height, kMinMarkerHeight));
        return;  // the move raises Resize again at the new size
      }
      const ScreenSettings& s = p.shell.screen;
      if (form.windowState == ui::WindowState::Normal && s.FixedWindowWidth != 0) {
        const bool resized = form.width != s.FixedWindowWidth || form.height != s.FixedWindowHeight;
        ui::Move(u, form, 0, 0, s.FixedWindowWidth, s.FixedWindowHeight);
        if (resized) return;  // the move raised Resize at the fixed size
      }
      if (p.pieces.GarmentCodeCount != 0) RefreshStockPanel(p);
      else LayoutStockPanel(p);
      LayoutMarkerToolbars(p);
      ui::DoEvents(u);
    };
    f.on.Unload = [&p](ui::Form&, int16_t& cancel) {
      if (!p.shell.ShuttingDown && !RequestMarkerClose(p)) cancel = 1;
    };
  });
}

ui::Form& MarkerWindow(Program& p) { return ui::Load(p.os->windows, kMarkerWindow); }

bool RequestMarkerClose(Program& p) {
  if (p.shell.ShuttingDown) return true;
  const files::MarkerPieceSet& m = p.pieces;
  if (m.MarkerModified != 0 && m.MarkerPieceCount > 0) {
    words::MarkerMessage(p, words::kMkMsgChangedMarker);
    if (p.words.messages.MarkerMessageAnswer != ui::kAnswerYes) return false;
  }
  QuitMarker(p);
  return true;
}

}  // namespace marker::shell
