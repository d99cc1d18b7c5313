// marker/shell: the arrangement of Marker and its file (screen_layout.h).
#include "marker/shell/screen_layout.h"

#include <algorithm>
#include <exception>

#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/toolbars.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr float kTw = ui::kTwipsPerPixel;

constexpr int32_t Rgb(int r, int g, int b) { return r + 256 * g + 65536 * b; }

constexpr int32_t kDefaultPens[12] = {
    Rgb(255, 32, 32), Rgb(255, 255, 64), Rgb(64, 255, 64), Rgb(64, 255, 255), Rgb(64, 64, 255), Rgb(255, 64, 255),
    Rgb(192, 0, 0),   Rgb(192, 192, 0),  Rgb(0, 192, 0),   Rgb(0, 192, 192),  Rgb(0, 0, 192),   Rgb(192, 0, 192)};

float Px(float twips) { return twips / kTw; }

void Place(ui::Ui& u, ui::Control& c, float leftPx, float topPx, float widthPx, float heightPx) {
  ui::Move(u, c, leftPx * kTw, topPx * kTw, std::max(0.0f, widthPx) * kTw, std::max(0.0f, heightPx) * kTw);
}

void SetScroll(ui::Control& bar, float maximum, float largeChange) {
  bar.min = 0;
  bar.max = std::max<int32_t>(0, vb::CLng(maximum));
  bar.largeChange = std::max<int32_t>(1, vb::CLng(largeChange));
  bar.value = std::clamp(bar.value, bar.min, bar.max);
}

}  // namespace

std::string MarkScrnFileName(int16_t englishFlag) {
  return std::string("C:\\ProTamsu\\DazEdev\\Setup\\") + (englishFlag != 0 ? "e" : "") + "MarkScrn.Stp";
}

void MkLoadScreenSettings(Program& p) {
  ScreenSettings& s = p.shell.screen;
  std::copy(std::begin(kDefaultPens), std::end(kDefaultPens), s.PenColourTable.begin());
  if (ui::Form* main = p.os ? ui::FindForm(p.os->windows, kMarkerWindow) : nullptr)
    p.shell.layout.BackgroundColour = main->Get("FabricPict").backColor;
  try {
    vb::TextReader r(MarkScrnFileName(p.shell.settings.MarkerEnglishFlag));
    float left = 0, top = 0, width = 0, height = 0, fixedW = 0, fixedH = 0;
    int16_t skip = 0;
    r.Input(left, top, width, height);
    r.Input(fixedW, fixedH, skip, skip);
    r.Input(s.MenuDisplayMode, s.CmmdToolbarPlace, s.ParaToolbarPlace, s.PssToolbarPlace);
    r.Input(skip, skip, skip, skip);
    r.Input(s.StockPanelTop, s.StockSameLevelFlag, skip, skip);
    r.Input(skip, skip, skip, skip);
    for (int32_t& pen : s.PenColourTable) r.Input(pen);
    s.WindowLeft = left, s.WindowTop = top, s.WindowWidth = width, s.WindowHeight = height;
    s.FixedWindowWidth = vb::CInt(fixedW);
    s.FixedWindowHeight = vb::CInt(fixedH);
  } catch (const vb::Error&) {
    return;  // missing or short: the defaults stay, the first resize lays out
  }
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if (ui::Form* main = ui::FindForm(u, kMarkerWindow); main && s.WindowWidth > 0 && s.WindowHeight > 0) {
    main->startUp = ui::StartUp::Manual;
    ui::Move(u, *main, s.WindowLeft, s.WindowTop, s.WindowWidth, s.WindowHeight);
  }
  if (ui::Form* dialog = ui::FindForm(u, "ScrnFrm"))
    for (int16_t i = 1; i <= 12; ++i)
      if (ui::Control* c = dialog->Find("PenColor", i)) c->backColor = s.PenColourTable[static_cast<size_t>(i - 1)];
  LayoutMarkerToolbars(p);
}

bool MkSaveScreenSettings(Program& p) {
  const ScreenSettings& s = p.shell.screen;
  try {
    ui::Form* main = p.os ? ui::FindForm(p.os->windows, kMarkerWindow) : nullptr;
    if (!main) vb::Raise(vb::kErrInvalidCall, "No main window");
    vb::TextWriter w(MarkScrnFileName(p.shell.settings.MarkerEnglishFlag), vb::TextWriter::Mode::Replace);
    const int16_t z = 0;
    w.Write(main->left, main->top, main->width, main->height);
    w.Write(s.FixedWindowWidth, s.FixedWindowHeight, z, z);
    w.Write(s.MenuDisplayMode, s.CmmdToolbarPlace, s.ParaToolbarPlace, s.PssToolbarPlace);
    w.Write(z, z, z, z);
    w.Write(s.StockPanelTop, s.StockSameLevelFlag, z, z);
    w.Write(z, z, z, z);
    for (int32_t pen : s.PenColourTable) w.Write(pen);
    w.Close();
  } catch (const std::exception&) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, "Can't Save Screen Set");
    return false;
  }
  return true;
}

namespace {

// The prompt row: the prompt list's button, the prompt field taking the
// room the row leaves, the formula switch and the keyboard line, and the
// entry buttons (Y, N, 0 to 3 ...) after the line, never over it. Buttons 2
// to 36 are that room: the first a placeholder as wide as the fields, the
// others none.
void LayoutPromptRow(ui::Form& f) {
  constexpr float kGap = 2, kPictWidth = 20, kLineWidth = 160, kLeastPrompt = 120;
  ui::Control& pss = f.Get("PssToolbar");
  if (pss.buttons.size() < 37) return;
  for (int16_t b = 2; b <= 36; ++b) {
    ui::ToolButton& room = pss.Button(b);
    room.style = ui::ToolButton::Placeholder;
    room.width = 0;
    room.visible = false;
  }
  float left = 0, width = 0;
  ui::ButtonSpan(pss, 1, left, width);
  const float first = Px(left + width);
  float entry = 0;
  for (int16_t b = 37; b <= static_cast<int16_t>(pss.buttons.size()); ++b) {
    ui::ButtonSpan(pss, b, left, width);
    entry += Px(width);
  }
  const float prompt = std::max(kLeastPrompt, Px(pss.width) - first - entry - kPictWidth - kLineWidth - 4 * kGap);
  ui::Control& op = f.Get("OpMess");
  op.left = (first + kGap) * kTw;
  op.width = prompt * kTw;
  if (!op.panels.empty()) op.Panel(1).width = op.width;
  ui::Control& pict = f.Get("KBPict");
  pict.left = op.left + op.width + kGap * kTw;
  ui::Control& kbd = f.Get("Kbd");
  kbd.left = pict.left + (kPictWidth + kGap) * kTw;
  kbd.width = kLineWidth * kTw;
  ui::ToolButton& room = pss.Button(2);
  room.width = kbd.left + kbd.width + kGap * kTw - first * kTw;
  room.visible = true;
}

}  // namespace

void LayoutMarkerToolbars(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  ui::Form* f = ui::FindForm(u, kMarkerWindow);
  if (!f || f->windowState == ui::WindowState::Minimized) return;
  const ScreenSettings& s = p.shell.screen;
  ScreenLayout& L = p.shell.layout;

  const bool menus = s.MenuDisplayMode != 2;
  for (const char* m : {"FileMnu", "LayoutMnu", "DelStep", "RetStep", "ExitCommand", "SaveTemp"})
    f->Menu(m).visible = menus;
  ui::Control& cmmd = f->Get("CmmdToolbar");
  ui::Control& para = f->Get("ParaToolbar");
  ui::Control& pss = f->Get("PssToolbar");
  cmmd.visible = s.MenuDisplayMode != 1;

  const float clientW = Px(ui::ClientWidth(u, *f)), clientH = Px(ui::ClientHeight(u, *f));
  // The parameter bar is two rows high where its fields find no room after
  // its buttons.
  para.height = (ParaFieldsTakeSecondRow(p, clientW * kTw) ? 56 : 28) * kTw;
  L.WindowBorderX = Px(f->width) - clientW;
  L.WindowCaptionY = Px(f->height) - clientH;
  const float hc = cmmd.visible ? Px(cmmd.height) : 0, hp = Px(para.height), hs = Px(pss.height);

  // The top bars from the top in the order command, parameter, prompt; the
  // bottom ones in the same order upward from the bottom edge.
  L.TopBarsHeight = 0;
  float bottom = clientH;
  const struct {
    ui::Control* bar;
    bool shown;
    int16_t place;
    float height;
  } kBars[] = {{&cmmd, cmmd.visible, s.CmmdToolbarPlace, hc}, {&para, true, s.ParaToolbarPlace, hp},
               {&pss, true, s.PssToolbarPlace, hs}};
  for (const auto& b : kBars) {
    if (!b.shown) continue;
    if (b.place == 0) {
      Place(u, *b.bar, 0, L.TopBarsHeight, clientW, b.height);
      L.TopBarsHeight += b.height;
    } else {
      bottom -= b.height;
      Place(u, *b.bar, 0, bottom, clientW, b.height);
    }
  }
  LayoutPromptRow(*f);
  LayoutParaToolbarFields(p);
  Place(u, f->Get("LinePict"), 0, L.TopBarsHeight, clientW, 1);
  L.TopBarsHeight += 1;
  L.WorkAreaHeight = Px(f->height) - (hs + hp + hc) - L.WindowCaptionY - 1;
  L.WindowBorderX /= 2;
  L.WindowCaptionY -= L.WindowBorderX;
  LayoutMarkerScreen(p, 0);
}

void LayoutMarkerScreen(Program& p, int16_t keepView) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  ui::Form* f = ui::FindForm(u, kMarkerWindow);
  if (!f) return;
  const ScreenSettings& s = p.shell.screen;
  ScreenLayout& L = p.shell.layout;
  const float w = Px(ui::ClientWidth(u, *f));
  ui::Control& arrPcs = f->Get("ArrPcs");
  ui::Control& arrCod = f->Get("ArrCod");
  ui::Control& arrScroll = f->Get("ArrScroll");
  const bool wide = L.StockStripWideFlag != 0;
  arrScroll.visible = arrScroll.enabled = wide;

  const float free = L.WorkAreaHeight - kScrollBarPixels - Px(arrPcs.height) - Px(arrCod.height) -
                     kScrollBarPixels - (wide ? kScrollBarPixels : 0);
  const float overviewH = free / 6, fabricH = free * 5 / 6;
  auto placeArrScroll = [&](float top) {
    Place(u, arrScroll, 0, top, w, kScrollBarPixels);
    SetScroll(arrScroll, Px(arrPcs.width) - w, w * 2 / 3);
    arrScroll.value = 0;
  };
  float y = L.TopBarsHeight;
  if (s.StockPanelTop != 0) {
    Place(u, arrPcs, 0, y, Px(arrPcs.width), Px(arrPcs.height));
    y += Px(arrPcs.height);
    if (wide) {
      placeArrScroll(y);
      y += kScrollBarPixels;
    }
    Place(u, arrCod, 0, y, Px(arrCod.width), Px(arrCod.height));
    y += Px(arrCod.height);
  }
  L.FabricTop = y;
  L.FabricHeight = fabricH;

  // The fabric view always shows the whole width of the frame: no command
  // zooms it, so its vertical scroll bar stays hidden.
  ui::Control& fabric = f->Get("FabricPict");
  ui::Control& hs = f->Get("FabricHScroll");
  ui::Control& vs = f->Get("FabricVScroll");
  Place(u, hs, 0, L.FabricTop + L.FabricHeight, w, kScrollBarPixels);
  SetScroll(hs, 4 * w, w * 2 / 3);
  // The picture goes to the marker's start below; its bar goes with it, also
  // when the view is kept, or the bar would point past what is shown.
  hs.value = 0;
  Place(u, vs, w - kScrollBarPixels, L.FabricTop, kScrollBarPixels, L.FabricHeight);
  SetScroll(vs, 2 * L.FabricHeight, 2 * L.FabricHeight);
  vs.visible = false;
  Place(u, fabric, 0, L.FabricTop, 5 * w, L.FabricHeight);
  ui::ZOrder(vs, 0);
  ui::ZOrder(hs, 0);

  ui::Control& over = f->Get("oView");
  ui::Control& overScroll = f->Get("oViewScroll");
  const float hsBottom = L.FabricTop + L.FabricHeight + kScrollBarPixels;
  Place(u, over, 0, hsBottom, 5 * w, overviewH);
  Place(u, overScroll, 0, hsBottom + overviewH, w, kScrollBarPixels);
  SetScroll(overScroll, 4 * w, w * 2 / 3);
  // The overview goes to the marker's start too; its bar and the frame go
  // there with it, or the bar's next step and a return to the frame view
  // would move on from a place no longer shown.
  overScroll.value = 0;
  const bool frameAway = p.view.FrameOffset != 0;
  p.view.FrameOffset = 0;
  ui::ZOrder(overScroll, 0);

  p.shell.FabricScreenX = (L.WindowBorderX + Px(fabric.left)) * kTw;
  p.shell.FabricScreenY = (L.WindowCaptionY + Px(fabric.top)) * kTw;

  if (s.StockPanelTop == 0) {
    float below = hsBottom + overviewH + kScrollBarPixels;
    Place(u, arrCod, 0, below, Px(arrCod.width), Px(arrCod.height));
    below += Px(arrCod.height);
    Place(u, arrPcs, 0, below, Px(arrPcs.width), Px(arrPcs.height));
    below += Px(arrPcs.height);
    if (wide) placeArrScroll(below);
  }
  if (keepView == 0 || L.FabricHeight != L.PreviousFabricHeight) {
    view::ResetFabricView(p);
    view::ClearMarkerViews(p);
    view::RedrawMarker(p);
  } else if (frameAway && p.view.MarkerOutputMode == 0) {
    view::SetupMarkerViews(p);  // the kept view's frame, from the start
  }
  L.PreviousFabricHeight = L.FabricHeight;
}

}  // namespace marker::shell
