// cad/shell: the main window's design, layout and words (main_window.h).
#include "cad/shell/main_window.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/command/router.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/words/messages.h"
#include "cad/shell/shell_state.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/grid_keys.h"
#include "cad/shell/menus.h"
#include "cad/shell/para_toolbar.h"
#include "cad/shell/picture_list.h"
#include "cad/shell/message_toolbar.h"
#include "cad/shell/recent_drawings.h"
#include "cad/shell/startup.h"
#include "cad/shell/swift_keys.h"
#include "cad/shell/tool_forms.h"
#include "cad/shell/toolbars.h"
#include "cad/words/form_words.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/services.h"
#include "platform/system.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr float kTw = ui::kTwipsPerPixel;
constexpr std::string_view kPictureFolder = "C:\\ProTamsu\\DazEdev\\Picture\\";

// ---- Design ----------------------------------------------------------------------

// Toolbar buttons: count and the separators among them.
struct BarDesign {
  std::string_view name;
  int16_t buttons;
  std::initializer_list<int16_t> separators;
  int heightPx;
};

void AddToolbar(ui::Form& f, const BarDesign& d) {
  ui::Control& bar = f.Add(ui::Kind::Toolbar, std::string(d.name));
  bar.height = static_cast<float>(d.heightPx) * kTw;
  bar.buttons.resize(static_cast<size_t>(d.buttons));
  for (int16_t s : d.separators) bar.Button(s).style = ui::ToolButton::Separator;
}

// The pictures of an image list: C:\ProTamsu\DazEdev\Picture\<list><nn>.png.
std::vector<std::string> ImageList(std::string_view list, int count) {
  std::vector<std::string> files;
  for (int n = 1; n <= count; ++n) {
    char number[12];
    std::snprintf(number, sizeof number, "%02d", n);
    files.push_back(std::string(kPictureFolder) + std::string(list) + number + ".png");
  }
  return files;
}

// Buttons first..last of a bar take pictures from `picture` on, one each.
struct PictureRun {
  int16_t first, last, picture;
  ui::ToolButton::Style style;
};

void SetPictures(ui::Control& bar, std::initializer_list<PictureRun> runs) {
  for (const PictureRun& r : runs)
    for (int16_t b = r.first; b <= r.last; ++b) {
      bar.Button(b).image = static_cast<int16_t>(r.picture + b - r.first);
      bar.Button(b).style = r.style;
    }
}

// The design pictures and kinds of the four toolbars' buttons.
void DesignToolbarPictures(ui::Form& f) {
  using S = ui::ToolButton::Style;
  ui::Control& cmmd = f.Get("CmmdToolbar");
  cmmd.imageList = ImageList("CmmdList", 36);
  SetPictures(cmmd, {{1, 2, 1, S::Check},    {4, 4, 3, S::Group},     {5, 6, 4, S::Plain},  {8, 9, 6, S::Group},
                     {10, 10, 36, S::Group}, {12, 12, 8, S::Group},   {13, 13, 10, S::Plain}, {15, 17, 11, S::Group},
                     {19, 21, 14, S::Group}, {23, 34, 17, S::Group},  {36, 36, 29, S::Group}, {38, 41, 30, S::Plain},
                     {43, 43, 34, S::Plain}});
  ui::Control& para = f.Get("ParaToolbar");
  para.imageList = ImageList("ParaList", 67);
  SetPictures(para, {{1, 1, 1, S::Plain},   {3, 13, 13, S::Group}, {15, 17, 24, S::Group}, {19, 26, 27, S::Plain},
                     {28, 28, 35, S::Plain}, {29, 29, 37, S::Plain}, {30, 30, 39, S::Plain}, {31, 31, 44, S::Plain},
                     {32, 32, 46, S::Plain}, {33, 33, 48, S::Plain}, {34, 34, 50, S::Plain}, {35, 35, 52, S::Plain},
                     {36, 36, 54, S::Plain}, {37, 37, 56, S::Plain}, {38, 40, 58, S::Plain}, {42, 42, 61, S::Plain},
                     {44, 44, 67, S::Plain}, {45, 45, 66, S::Plain}});
  para.Button(5).value = 1;  // snap off
  ui::Control& mess = f.Get("MessToolbar");
  mess.imageList = ImageList("MessList", 26);
  mess.Button(1).image = 1;
  const int16_t views[] = {2, 5, 13, 16, 19};
  for (int16_t b = 22; b <= 26; ++b) mess.Button(b).image = views[b - 22];
  ui::Control& kbd = f.Get("KbdToolbar");
  kbd.imageList = ImageList("KeyInList", 15);
  SetPictures(kbd, {{18, 24, 1, S::Plain}, {26, 29, 8, S::Plain}, {31, 32, 12, S::Plain}, {34, 35, 14, S::Plain}});
}

// A placeholder button that holds a control of the toolbar.
void Placeholder(ui::Control& bar, int16_t button, float widthTw) {
  ui::ToolButton& b = bar.Button(button);
  b.style = ui::ToolButton::Placeholder;
  b.width = widthTw;
  b.visible = widthTw > 0;
}

void DesignMainWindow(Program& p, ui::Form& f) {
  f.caption = "Tamsu";
  f.borderStyle = ui::BorderStyle::Sizable;
  AddMenus(p, f);

  AddToolbar(f, {"CmmdToolbar", 43, {3, 7, 11, 14, 18, 22, 35, 37, 42}, kCmmdToolbarHeight});
  AddToolbar(f, {"ParaToolbar", 46, {2, 18, 27, 41, 43}, kBarHeight});
  AddToolbar(f, {"MessToolbar", 27, {20, 21, 27}, kBarHeight});
  AddToolbar(f, {"KbdToolbar", 35, {25, 30, 33}, kBarHeight});

  // The message toolbar: the prompt list, the prompt panel OpMess over the
  // room that buttons 2 to 19 keep, the five view buttons, the information
  // panel InfoMess. The colour swatches show only in the colour view.
  ui::Control& mess = f.Get("MessToolbar");
  mess.Button(1).style = ui::ToolButton::DropDown;
  mess.Button(1).menu.resize(12);
  Placeholder(mess, 2, 630 + 6165 - 345);
  for (int16_t b = 3; b <= 19; ++b) Placeholder(mess, b, 0);
  for (int16_t b = 22; b <= 26; ++b) mess.Button(b).style = ui::ToolButton::Group;
  mess.Button(22).value = 1;
  DesignToolbarPictures(f);
  ui::Control& op = f.Add(ui::Kind::StatusBar, "OpMess", &mess);
  op.panels.resize(1);
  op.left = 630, op.top = 2 * kTw, op.width = 6165, op.height = 20 * kTw;
  op.panels[0].width = op.width;
  ui::Control& info = f.Add(ui::Kind::StatusBar, "InfoMess", &mess);
  info.panels.resize(3);
  info.panels[2].visible = false;
  info.left = 9090, info.top = 2 * kTw, info.width = 6666, info.height = 20 * kTw;
  mess.on.ButtonClick = [&p](ui::Control&, int16_t button) { ClickMessToolbarButton(p, button); };
  mess.on.Click = [&p](ui::Control&) { FollowMainWindowMove(p); };
  mess.on.MouseDown = [&p](ui::Control&, ui::MouseEvent& e) {
    if (e.button == ui::kRightButton) ShowScreenLayoutDialog(p);
  };
  info.on.PanelClick = [&p](ui::Control&, int16_t) { ClickInfoMessPanel(p); };
  for (std::string_view name : {"DspColor", "PictColor"})
    for (int16_t k = 0; k <= 6; ++k) {
      ui::Control& c = f.Add(ui::Kind::PictureBox, std::string(name), &mess, k);
      c.top = 3 * kTw;
      c.width = c.height = 16 * kTw;
      c.visible = false;
      c.on.Click = [&p, k](ui::Control&) { PickColourOrLineType(p, k); };
    }

  // The keyboard toolbar: the formula switch KBPict and the command line Kbd
  // over the room of buttons 1 to 17, the entry buttons, the cursor panel XYMess.
  ui::Control& kbd = f.Get("KbdToolbar");
  Placeholder(kbd, 1, 5880);
  for (int16_t b = 2; b <= 17; ++b) Placeholder(kbd, b, 0);
  ui::Control& kb = f.Add(ui::Kind::PictureBox, "KBPict", &kbd);
  kb.left = 90, kb.top = 45, kb.width = 420, kb.height = 240;
  kb.borderStyle = 0;
  kb.picture = ImageList("KeyInFormulaList", 1).front();
  ui::Control& line = f.Add(ui::Kind::TextBox, "Kbd", &kbd);
  line.left = 630, line.top = 45, line.width = 5220, line.height = 240;
  line.backColor = 0xE0E0E0;
  line.borderStyle = 0;
  // Enter or Tab hands the line to the command engine; the character stays
  // with the text box.
  line.on.KeyPress = [&p](ui::Control& box, int16_t& key) {
    if (key == 13 || key == 9) command::OnValueEntered(p, std::string(box.text));
  };
  // AutoFocus: the line does not hold the focus, so a step may give it.
  line.on.GotFocus = [&p](ui::Control&) { p.shell.AutoFocus = 0; };
  line.on.LostFocus = [&p](ui::Control&) { p.shell.AutoFocus = 1; };
  // The shortcut keys come first, then Escape, which ends the command, then
  // the arrow keys over a grid being filled; the line's own keys are the
  // engine's.
  line.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) {
    if (DispatchSwiftKey(p, e.keyCode, e.shift)) return;
    if (e.keyCode == ui::vk::kEscape) return EndCommand(p);
    WalkGridByArrowKey(p, e.keyCode);
  };
  // A click into the line gives the arrow keys back to its text.
  line.on.MouseDown = [&p](ui::Control&, ui::MouseEvent&) { p.shell.SizeGridNavigation = 0; };
  ui::Control& xy = f.Add(ui::Kind::StatusBar, "XYMess", &kbd);
  xy.panels.resize(2);
  xy.left = 11640, xy.top = 0, xy.width = 3510, xy.height = 300;
  xy.panels[0].width = 2100;
  xy.panels[1].width = 1410;

  // The command area with its three headers, the drawing area, its scroll
  // bars, the grey line over it and the common dialog's holder.
  ui::Control& area = f.Add(ui::Kind::PictureBox, "CmmdArea");
  area.scale.mode = ui::Scale::Pixels;
  for (int16_t i = 0; i <= 2; ++i) {
    ui::Control& img = f.Add(ui::Kind::Image, "DspCmmdImage", &area, i);
    img.width = img.height = 20 * kTw;
    ui::Control& lab = f.Add(ui::Kind::Label, "DspCmmdLabel", &area, i);
    lab.width = 84 * kTw;
    lab.height = 17 * kTw;
  }
  ui::Control& cad = f.Add(ui::Kind::PictureBox, "CadPict");
  cad.scale.mode = ui::Scale::Pixels;
  cad.borderStyle = 0;  // the raster is exactly the visible picture
  cad.backColor = p.shell.layout.BackgroundColour;
  ui::Control& vs = f.Add(ui::Kind::VScrollBar, "CadPictVScroll");
  vs.width = kScrollBarPixels * kTw;
  vs.visible = false;
  ui::Control& hs = f.Add(ui::Kind::HScrollBar, "CadPictHScroll");
  hs.height = kScrollBarPixels * kTw;
  hs.visible = false;
  ui::Control& lp = f.Add(ui::Kind::PictureBox, "LinePict");
  lp.backColor = 0x7F7F7F;
  lp.height = kTw;
  ui::Control& cdl = f.Add(ui::Kind::PictureBox, "CdlPict");
  cdl.visible = false;
  cdl.width = cdl.height = 20 * kTw;
  // The print picture: shown in place of the drawing area while a picture
  // cut out of it waits to be saved.
  ui::Control& print = f.Add(ui::Kind::PictureBox, "PrintPict");
  print.scale.mode = ui::Scale::Pixels;
  print.borderStyle = 0;
  print.visible = print.enabled = false;
  // The enlarged picture stands behind the bars, the command area and the
  // scroll bars: what lies outside the visible part is hidden by them.
  ui::ZOrder(cad, 1);
  AttachDrawingArea(p, f);
  AttachParaToolbar(p, f);
  AttachToolbars(p, f);

  f.on.Load = [&p](ui::Form& form) {
    words::LoadMainWindowWords(p, 0, 0);
    ui::Control& first = form.Get("DspCmmdImage", 0);
    first.top = 2 * kTw;
    first.left = 6 * kTw;
    ReadRecentDrawings(form);
  };
  f.on.Activate = [&p](ui::Form&) { FollowMainWindowMove(p); };
  f.on.Resize = [&p](ui::Form&) { ResizeMainWindow(p); };
  f.on.Unload = [&p](ui::Form&, int16_t& cancel) {
    if (!p.shell.ShuttingDown && !RequestClose(p)) cancel = 1;
  };
}

// ---- Layout ----------------------------------------------------------------------

// VB's rounding of a value given to a scroll bar: halves to even.
int32_t ScrollValue(float v) { return vb::CLng(v); }

void PlaceControl(ui::Ui& u, ui::Control& c, float leftPx, float topPx, float widthPx, float heightPx) {
  ui::Move(u, c, leftPx * kTw, topPx * kTw, std::max(0.0f, widthPx) * kTw, std::max(0.0f, heightPx) * kTw);
}

// Draws the command area's frame lines into its picture.
void DrawCommandArea(Program& p, ui::Control& area, int wPx, int hPx, int x0) {
  auto& pic = p.shell.CmmdAreaPicture;
  if (!pic) pic = std::make_unique<platform::Canvas>(std::max(1, wPx), std::max(1, hPx));
  if (pic->Width() != wPx || pic->Height() != hPx) pic->Resize(std::max(1, wPx), std::max(1, hPx));
  pic->BackColor = 0xC8D0D4;  // the button face, RGB(212, 208, 200)
  pic->Cls();
  constexpr int32_t grey = 0x7F7F7F, white = 0xFFFFFF;
  const double w = wPx, h = hPx;
  pic->Line(0, 0, w, 0, grey);
  pic->Line(0, 1, w, 1, white);
  pic->Line(0, 23, w, 23, grey);
  pic->Line(0, 24, w, 24, white);
  pic->Line(x0, 0, x0, h, grey);
  const int16_t option = p.shell.layout.CmmdAreaOption;
  for (int k = 1; k <= option; ++k) {
    const double x = x0 + (k - 1) * kSlotPixels;
    pic->Line(x + 1, 1, x + 1, 23, white);
    pic->Line(x + 1, 25, x + 1, h, white);
    pic->Line(x + kSlotPixels, 0, x + kSlotPixels, h, grey);
  }
  area.raster = &pic->View();
}

}  // namespace

namespace {

// Esc ends the tablet's mode from whichever window holds the focus: after a
// tablet fault, or a command refused while the mode stands, the focus is on
// a palette or the tablet's frame window, and the user told to cancel
// presses Esc there.
void EndTabletModeByEsc(void* context, int16_t& keyCode, int16_t) {
  Program& p = *static_cast<Program*>(context);
  if (keyCode != ui::vk::kEscape || p.command.BusyMode != command::kBusyDigitizing) return;
  keyCode = 0;
  command::CancelCommand(p);
}

}  // namespace

void RegisterMainWindow(Program& p) {
  p.os->windows.onKeyPreview = EndTabletModeByEsc;
  p.os->windows.onKeyPreviewContext = &p;
  ui::Register(p.os->windows, std::string(kMainWindow), [&p](ui::Form& f) { DesignMainWindow(p, f); });
  RegisterPictureList(p);
}

ui::Form& MainWindow(Program& p) { return ui::Load(p.os->windows, kMainWindow); }

void ReadRecentDrawings(ui::Form& f) {
  try {
    vb::TextReader r(kGraphFileList);
    for (int16_t k = 1; k <= 4; ++k) f.Menu("FileName" + std::to_string(k)).caption = RecentDrawingName(r.InputString());
  } catch (const vb::Error&) {
  }
  for (int16_t k = 1; k <= 4; ++k) {
    ui::MenuItem& m = f.Menu("FileName" + std::to_string(k));
    m.visible = !m.caption.empty();
  }
}

namespace {

// The right end of the last button a toolbar shows, twips.
float LastButtonEnd(const ui::Control& bar) {
  float end = 0;
  for (int16_t i = 1; i <= static_cast<int16_t>(bar.buttons.size()); ++i) {
    const ui::ToolButton& b = bar.buttons[static_cast<size_t>(i - 1)];
    if (!b.visible || b.style == ui::ToolButton::Separator || b.style == ui::ToolButton::Placeholder) continue;
    float left = 0, width = 0;
    ui::ButtonSpan(bar, i, left, width);
    end = std::max(end, left + width);
  }
  return end;
}

}  // namespace

// The panels at the right of the message and keyboard rows stand at the end
// of their bars, whatever the window's width: the command line gives up
// room for the cursor panel down to a least width, and a panel narrower
// than the room left takes that room.
void LayoutStatusRows(ui::Form& f) {
  constexpr float kLineRoom = 5880, kLeastLineRoom = 3000, kLineLeft = 630, kGap = 30;
  ui::Control& kbd = f.Get("KbdToolbar");
  ui::Control& xy = f.Get("XYMess");
  constexpr float kXYWidth = 3510, kInfoWidth = 6666;
  ui::ToolButton& room = kbd.Button(1);
  room.width = kLineRoom;
  const float after = LastButtonEnd(kbd) - kLineRoom;  // the entry buttons behind the line
  room.width = std::clamp(kbd.width - after - kXYWidth - kGap, kLeastLineRoom, kLineRoom);
  f.Get("Kbd").width = room.width - kLineLeft - kGap;
  const float xyLeft = std::max(LastButtonEnd(kbd) + kGap, kbd.width - kXYWidth);
  xy.left = xyLeft;
  xy.width = std::max(0.0f, std::min(kXYWidth, kbd.width - xyLeft));
  ui::Control& mess = f.Get("MessToolbar");
  ui::Control& info = f.Get("InfoMess");
  info.left = std::max(LastButtonEnd(mess) + kGap, mess.width - kInfoWidth);
  info.width = std::max(0.0f, std::min(kInfoWidth, mess.width - info.left));
}


void LayoutMainWindow(Program& p) {
  ui::Ui& u = p.os->windows;
  ui::Form& f = MainWindow(p);
  if (f.windowState == ui::WindowState::Minimized) return;
  const ScreenLayout& L = p.shell.layout;
  MainWindowMetrics& m = p.shell.metrics;

  // Menus and bars shown.
  for (auto& menu : f.menus) menu->visible = L.CommandBarMode != 2;
  ui::Control& cmmd = f.Get("CmmdToolbar");
  ui::Control& para = f.Get("ParaToolbar");
  ui::Control& mess = f.Get("MessToolbar");
  ui::Control& kbd = f.Get("KbdToolbar");
  cmmd.visible = L.CommandBarMode != 1;
  const int16_t n = L.DrawAreaOption;
  ui::Control& vs = f.Get("CadPictVScroll");
  ui::Control& hs = f.Get("CadPictHScroll");
  vs.visible = hs.visible = n != 0;

  // Docking: each bar at its edge; the later dock lies inside the earlier.
  ui::Control* bars[] = {&cmmd, &para, &mess, &kbd};
  const int16_t atBottom[] = {L.CmmdToolbarAtBottom, L.ParaToolbarAtBottom, L.MessToolbarAtBottom,
                              L.KbdToolbarAtBottom};
  for (int i = 3; i >= 0; --i)
    if (atBottom[i] != 0) ui::SetAlign(f, *bars[i], ui::Align::Bottom);
  for (int i = 0; i <= 3; ++i)
    if (atBottom[i] == 0) ui::SetAlign(f, *bars[i], ui::Align::Top);
  ui::LayoutDocked(u, f);

  // Frame and bar heights, pixels.
  const float fx = (f.width - ui::ClientWidth(u, f)) / kTw;
  const float fy = (f.height - ui::ClientHeight(u, f)) / kTw;
  float hAll = (para.height + mess.height + kbd.height) / kTw;
  if (L.CommandBarMode != 1) hAll += cmmd.height / kTw;
  float hTop = 0;
  for (int i = 0; i <= 3; ++i)
    if (bars[i]->visible && atBottom[i] == 0) hTop += bars[i]->height / kTw;

  const float w = static_cast<float>((L.CmmdAreaOption + 1) * kSlotPixels);
  if (L.LeftRightOption == 0) m.DrawAreaLeft = w;
  else m.DrawAreaLeft = n == 0 ? 0.0f : static_cast<float>(kScrollBarPixels);
  m.DrawAreaTop = hTop + 1;
  float dw = f.width / kTw - w - fx;
  float dh = f.height / kTw - hAll - fy - 1;

  ui::Control& cad = f.Get("CadPict");
  if (n == 0) {
    PlaceControl(u, cad, m.DrawAreaLeft, m.DrawAreaTop, dw, dh);
    // No room to scroll: a pan leaves the bars' range at once and moves the view.
    vs.value = hs.value = vs.max = hs.max = 0;
  } else {
    const float k = static_cast<float>(3 - n);
    dw -= vs.width / kTw;
    dh -= hs.height / kTw;
    PlaceControl(u, cad, m.DrawAreaLeft - dw / k, m.DrawAreaTop - dh / k, static_cast<float>(n + 1) * dw,
                 static_cast<float>(n + 1) * dh);
    vs.max = ScrollValue(static_cast<float>(n) * dh);
    vs.largeChange = ScrollValue(dh / k);
    PlaceControl(u, vs, L.LeftRightOption == 1 ? 0.0f : m.DrawAreaLeft + dw, m.DrawAreaTop,
                 static_cast<float>(kScrollBarPixels), dh);
    vs.value = ScrollValue(dh / k);
    hs.max = ScrollValue(static_cast<float>(n) * dw);
    hs.largeChange = ScrollValue(dw / k);
    PlaceControl(u, hs, m.DrawAreaLeft, m.DrawAreaTop + dh, dw, static_cast<float>(kScrollBarPixels));
    hs.value = ScrollValue(dw / k);
  }
  // The drawing raster follows the picture's size.
  int32_t cw = 0, ch = 0;
  ui::ClientPixels(cad, cw, ch);
  platform::Canvas& canvas = p.os->drawing;
  if (canvas.Width() != std::max(1, cw) || canvas.Height() != std::max(1, ch)) canvas.Resize(cw, ch);
  canvas.WidthMm = canvas.Width() * u.backend.PixelWidthMm();
  cad.raster = &canvas.View();

  // The command area and its headers.
  ui::Control& area = f.Get("CmmdArea");
  const float areaH = n == 0 ? dh + 1 : dh + 1 + kScrollBarPixels;
  PlaceControl(u, area, L.LeftRightOption == 1 ? m.DrawAreaLeft + dw : 0.0f, hTop, w, areaH);
  const int x0 = L.LeftRightOption == 1 ? 0 : kSlotPixels - 1;
  DrawCommandArea(p, area, static_cast<int>(w), static_cast<int>(areaH), x0);
  for (int16_t i = 0; i <= 2; ++i) {
    ui::Control& img = f.Get("DspCmmdImage", i);
    img.top = 2 * kTw;
    img.left = static_cast<float>(i * kSlotPixels + 6) * kTw;
    ui::Control& lab = f.Get("DspCmmdLabel", i);
    lab.top = 4 * kTw;
    lab.left = static_cast<float>(i * kSlotPixels + 34) * kTw;
    img.visible = lab.visible = i <= L.CmmdAreaOption;  // the headers of the slots the area has
  }
  LayoutStatusRows(f);
  PlaceControl(u, f.Get("LinePict"), m.DrawAreaLeft, hTop, dw, 1);

  // Metrics for the palettes, pop-up windows and input boxes.
  m.WindowBorderPixels = fx / 2;
  m.WindowCaptionPixels = fy - m.WindowBorderPixels;
  m.DrawAreaLeftOffset = (m.WindowBorderPixels + m.DrawAreaLeft) * kTw;
  m.DrawAreaTopOffset = (m.DrawAreaTop + m.WindowCaptionPixels) * kTw;
  // A fixed dialog's frame, as the settings dialog has it.
  ui::Form dialog;
  dialog.borderStyle = ui::BorderStyle::FixedDialog;
  const ui::FrameMetrics d = u.backend.Frame(dialog);
  m.FormFrameWidth = static_cast<float>(2 * d.border) * kTw;
  m.FormFrameHeight = static_cast<float>(d.caption + 2 * d.border) * kTw;
  ui::Control& cdl = f.Get("CdlPict");
  cdl.left = m.DrawAreaLeft * kTw;
  cdl.top = m.DrawAreaTop * kTw;
}

void ResizeMainWindow(Program& p) {
  ui::Ui& u = p.os->windows;
  ui::Form& f = MainWindow(p);
  if (f.windowState == ui::WindowState::Normal && (f.width < 4800 || f.height < 3600)) {
    ui::Move(u, f, f.left, f.top, std::max(f.width, 4800.0f), std::max(f.height, 3600.0f));
  }
  LayoutMainWindow(p);
  geomutil::SetDrawingScale(p);
  ShowToolForm(p, f.windowState == ui::WindowState::Minimized ? kHideToolForms : kRelayToolForms);
}

void FollowMainWindowMove(Program& p) {
  ui::Form& f = MainWindow(p);
  if (f.top == p.shell.metrics.LastWindowTop) return;
  ShowToolForm(p, f.windowState == ui::WindowState::Minimized ? kHideToolForms : kRelayToolForms);
  p.shell.metrics.LastWindowTop = f.top;
  platform::Sleep(32);
}

void ShowPickDetails(Program& p) {
  constexpr int16_t kPickDetailsView = 22;
  if (p.shell.MessToolbarMode != kPickDetailsView || !p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, kMainWindow);
  if (!f) return;
  ui::Control& info = f->Get("InfoMess");
  for (int16_t n = 1; n <= 2; ++n) info.Panel(n).text = p.shell.InfoPanels[static_cast<size_t>(n - 1)];
}

}  // namespace tamsu::shell
