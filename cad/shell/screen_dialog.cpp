// cad/shell: the screen-layout dialog ScrnFrm (screen_dialog.h). Page 0
// places the toolbars, the command forms and the drawing area and holds the
// life-size display with its ruler; pages 1 to 3 show one picture per
// toolbar button, a hidden button's picture in the lower row.
#include "cad/shell/screen_dialog.h"

#include <array>
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/geomutil/layout_codes.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/screen_file.h"
#include "cad/shell/tool_forms.h"
#include "cad/geomutil/text_util.h"
#include "cad/store/draw_elements.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/popups.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "platform/canvas.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr int16_t kPopupScreenDialog = 10;
constexpr int16_t kSaveScreenHelp = 113;
constexpr float kHiddenRowDrop = 1500;  // twips a hidden button's picture stands lower
constexpr float kShownRowTop = 300;   // the first row of shown pictures; a second row stands 360 lower

enum class Toolbar : uint8_t { Cmmd, Para, Mess, Kbd };

struct PicturePage {
  std::string_view array;  // the picture array
  int16_t first, last;
  int16_t tab;
};
constexpr PicturePage kPages[] = {{"CmmdPic", 0, 33, 1}, {"ParaPic", 0, 39, 2}, {"ToolPic", 0, 4, 3},
                                  {"ToolPic", 20, 34, 3}};

// The picture's toolbar, its button and its hidden flag.
struct PictureButton {
  ui::Control* toolbar;
  int16_t button;
  int16_t* hidden;
};
PictureButton ButtonOf(Program& p, std::string_view array, int16_t i) {
  ScreenLayout& L = p.shell.layout;
  ui::Form& main = MainWindow(p);
  if (array == "CmmdPic")
    return {main.Find("CmmdToolbar"), geomutil::ScreenListCodeA(i), &L.CmmdButtonHidden[static_cast<size_t>(i)]};
  if (array == "ParaPic")
    return {main.Find("ParaToolbar"), geomutil::ScreenListCodeB(i), &L.ParaButtonHidden[static_cast<size_t>(i)]};
  return {main.Find(i >= 20 ? "KbdToolbar" : "MessToolbar"), geomutil::ScreenListCodeC(i),
          &L.MessKbdButtonHidden[static_cast<size_t>(i)]};
}

// The picture in its row and its button shown or hidden by its flag.
void ShowPictureState(Program& p, ui::Control& pict, std::string_view array, int16_t i) {
  const PictureButton b = ButtonOf(p, array, i);
  const bool hidden = *b.hidden != 0;
  if (hidden && pict.top < kHiddenRowDrop) pict.top += kHiddenRowDrop;
  if (!hidden && pict.top > kHiddenRowDrop) pict.top -= kHiddenRowDrop;
  if (b.toolbar && b.button >= 1 && b.button <= static_cast<int16_t>(b.toolbar->buttons.size()))
    b.toolbar->Button(b.button).visible = !hidden;
}

std::string PictureFile(Program& p, std::string_view array, int16_t i) {
  ui::Form& main = MainWindow(p);
  const ui::Control* bar = nullptr;
  int16_t image = 0;
  if (array == "CmmdPic") bar = main.Find("CmmdToolbar"), image = static_cast<int16_t>(i + 1);
  else if (array == "ParaPic") bar = main.Find("ParaToolbar"), image = geomutil::ScreenListCodeD(i);
  else if (i >= 20) bar = main.Find("KbdToolbar"), image = static_cast<int16_t>(i - 19);
  else bar = main.Find("MessToolbar"), image = geomutil::ScreenListCodeE(i);
  if (!bar || image < 1 || image > static_cast<int16_t>(bar->imageList.size())) return "";
  return bar->imageList[static_cast<size_t>(image - 1)];
}

void Relayout(Program& p) {
  LayoutMainWindow(p);
  geomutil::SetDrawingScale(p);
  ShowToolForm(p, -1);
}

void SetOption(ui::Form& f, std::string_view name, int16_t index) {
  for (int16_t k = 0; k <= 2; ++k)
    if (ui::Control* c = f.Find(name, k)) c->value = k == index ? 1 : 0;
}

void FillPage(Program& p, ui::Form& f) {
  const ScreenLayout& L = p.shell.layout;
  const int16_t tab = static_cast<int16_t>(f.Get("SSTab").selectedTab - 1);
  if (tab == 0) {
    SetOption(f, "CmmdTopBottomOp", L.CmmdToolbarAtBottom);
    SetOption(f, "ParaTopBottomOp", L.ParaToolbarAtBottom);
    SetOption(f, "MessTopBottomOp", L.MessToolbarAtBottom);
    SetOption(f, "KbdTopBottomOp", L.KbdToolbarAtBottom);
    SetOption(f, "LeftRightOp", L.LeftRightOption);
    SetOption(f, "CmmdAreaOp", L.CmmdAreaOption);
    SetOption(f, "DrawAreaOp", L.DrawAreaOption);
    f.Get("LifeSizeChk").value = L.LifeSizeOption != 0 ? 1 : 0;
    f.Get("DspMenuChk").value = L.CommandBarMode != 2 ? 1 : 0;
    f.Get("DspToolBarChk").value = L.CommandBarMode != 1 ? 1 : 0;
    return;
  }
  for (const PicturePage& page : kPages) {
    if (page.tab != tab) continue;
    for (int16_t i = page.first; i <= page.last; ++i) {
      ui::Control* pict = f.Find(page.array, i);
      if (!pict) continue;
      pict->picture = PictureFile(p, page.array, i);
      ShowPictureState(p, *pict, page.array, i);
    }
  }
}

void TogglePicture(Program& p, ui::Control& pict) {
  if (p.shell.ScreenFormFilling != 0) return;
  const PictureButton b = ButtonOf(p, pict.name, pict.index);
  *b.hidden = *b.hidden != 0 ? int16_t{0} : int16_t{-1};
  ShowPictureState(p, pict, pict.name, pict.index);
}

// Menus and command toolbar: never both off.
void MenuChecks(Program& p, ui::Form& f, bool menuBox) {
  if (p.shell.ScreenFormFilling != 0) return;
  ScreenLayout& L = p.shell.layout;
  ui::Control& menu = f.Get("DspMenuChk");
  ui::Control& bar = f.Get("DspToolBarChk");
  if (menuBox) {
    if (menu.value != 0) L.CommandBarMode = bar.value != 0 ? int16_t{0} : int16_t{1};
    else L.CommandBarMode = 2, bar.value = 1;
  } else {
    if (bar.value != 0) L.CommandBarMode = menu.value != 0 ? int16_t{0} : int16_t{2};
    else L.CommandBarMode = 1, menu.value = 1;
  }
  Relayout(p);
}

// The drawing area shows one drawing unit over its physical length: the
// view is the picture's width in the drawing unit, narrowed by the ruler's
// correction.
void LifeSize(Program& p, ui::Form& f) {
  if (p.shell.ScreenFormFilling != 0) return;
  command::CancelCommand(p);
  ScreenLayout& L = p.shell.layout;
  ui::Control& box = f.Get("LifeSizeChk");
  if (p.viewScale.LifeSizeRatio == 0) box.value = 0, L.LifeSizeOption = 0;
  L.LifeSizeOption = static_cast<int16_t>(box.value != 0 ? 1 : 0);
  if (L.LifeSizeOption == 0) return;
  platform::Canvas* canvas = p.drawing.devices.CadPict;
  const float unit = p.settings.UnitFactor;
  if (!canvas || canvas->WidthMm <= 0 || canvas->Height() <= 0 || !(unit == 1 || unit == 10 || unit == 25.4f)) return;
  const float correction = L.ScreenCalibration > 0 ? L.ScreenCalibration : 1;
  const float w = static_cast<float>(canvas->WidthMm) / unit / correction;
  store::ViewRect& v = p.drawing.ViewWindow;
  const float f1 = (v.XMax - v.XMin) / w;
  const float h = f1 != 0 ? (v.YMax - v.YMin) / f1 / 2 : 0;
  v = {-w / 2, w / 2, -h, h};
  geomutil::ViewScale& vs = p.viewScale;
  p.settings.EighthsDisplayOff = 1;
  vs.CurrentZoom = geomutil::RoundForDisplay(p, (vs.FullXMax - vs.FullXMin) / w);
  p.settings.EighthsDisplayOff = 0;
  if (ui::Control* xy = MainWindow(p).Find("XYMess"); xy && xy->panels.size() >= 2)
    xy->panels[1].text = vb::CStr(vs.CurrentZoom);
  p.geomutil.UnitsPerPixel = (v.YMax - v.YMin) / static_cast<float>(canvas->Height());
  p.drawing.PickSize = p.geomutil.UnitsPerPixel;
  const float q = p.drawing.PickSize;
  canvas->ScaleLeft = v.XMin;
  canvas->ScaleWidth = v.XMax - v.XMin + q;
  canvas->ScaleTop = v.YMax;
  canvas->ScaleHeight = v.YMin - v.YMax - q;
  store::ClearDrawingArea(p);
  f.Get("SetLeng").text.clear();
  f.Get("MeaLeng").text.clear();
  p.shell.RulerDrawnLength = p.shell.RulerMeasuredLength = 0;
}

// A bar of the typed length, centred on the origin, to measure on the screen.
void RulerBar(Program& p, ui::Control& box) {
  if (box.text.empty()) return;
  p.shell.RulerDrawnLength = static_cast<float>(vb::Val(box.text));
  const float len = p.shell.RulerDrawnLength;
  if (len <= 0) return;
  store::ClearDrawingArea(p);
  const float half = p.geomutil.UnitsPerPixel;
  for (const float y : {-half / 2, half / 2}) store::DrawLine(p, -len / 2, y, len / 2, y, geomutil::PenColour(1, p.shell.layout.BackgroundColour));
}

void SaveLayout(Program& p, ui::Form& f) {
  WriteScreenSetup(p);
  words::LoadFileFormWords(p, 3, 10);
  ui::Unload(p.os->windows, f);
}

void Calibrate(Program& p, ui::Form& f) {
  ui::Control& measured = f.Get("MeaLeng");
  if (!measured.text.empty()) p.shell.RulerMeasuredLength = static_cast<float>(vb::Val(measured.text));
  const float drawn = p.shell.RulerDrawnLength, got = p.shell.RulerMeasuredLength;
  if (drawn <= 0 || got <= 0) return;
  ScreenLayout& L = p.shell.layout;
  // The bar was drawn with the correction in force: the new one corrects it.
  L.ScreenCalibration = (L.ScreenCalibration > 0 ? L.ScreenCalibration : 1) * drawn / got;
  geomutil::SetDrawingScale(p);
  f.Get("SetLeng").text.clear();
  measured.text.clear();
  p.shell.RulerDrawnLength = p.shell.RulerMeasuredLength = 0;
  SaveLayout(p, f);
}

ui::Control& Place(ui::Control& c, float left, float top, float width, float height) {
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

// A frame with one option per caption; `set` takes the chosen index.
void OptionFrame(Program& p, ui::Form& f, ui::Control* page, std::string frameName, std::string caption,
                 std::string optionName, std::initializer_list<const char*> captions, float left, float top,
                 void (*set)(Program&, int16_t)) {
  ui::Control& frame = Place(f.Add(ui::Kind::Frame, std::move(frameName), page), left, top, 1800,
                             300 + 300 * static_cast<float>(captions.size()));
  frame.caption = std::move(caption);
  int16_t k = 0;
  for (const char* c : captions) {
    ui::Control& o = Place(f.Add(ui::Kind::OptionButton, optionName, &frame, k), 120, 240 + 300 * k, 1560, 255);
    o.caption = c;
    o.on.Click = [&p, set, k](ui::Control&) {
      if (p.shell.ScreenFormFilling == 0) set(p, k);
    };
    ++k;
  }
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Edit Screen";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.startUp = ui::StartUp::Manual;
  // The window keeps the size its Resize gives it: 7800 twips wide, 3870
  // inside its frame.
  f.width = 7800;
  f.height = 3870 + 360;
  ui::Control& tab = Place(f.Add(ui::Kind::TabStrip, "SSTab"), 60, 60, 7560, 3360);
  for (const char* t : {"Layout", "Command Toolbar", "Parameter Toolbar", "Message Toolbar"}) tab.tabs.push_back({t, ""});
  ui::Control& page0 = Place(f.Add(ui::Kind::Frame, "LayoutPage", &tab), 60, 360, 7440, 2940);

  OptionFrame(p, f, &page0, "CmmdToolbarFrame", "CmmdToolbar", "CmmdTopBottomOp", {"Top", "Bottom"}, 60, 60,
              [](Program& q, int16_t k) { q.shell.layout.CmmdToolbarAtBottom = k; Relayout(q); });
  OptionFrame(p, f, &page0, "ParaToolbarFrame", "ParaToolbar", "ParaTopBottomOp", {"Top", "Bottom"}, 1890, 60,
              [](Program& q, int16_t k) { q.shell.layout.ParaToolbarAtBottom = k; Relayout(q); });
  OptionFrame(p, f, &page0, "MessToolbarFrame", "MessToolbar", "MessTopBottomOp", {"Top", "Bottom"}, 3720, 60,
              [](Program& q, int16_t k) { q.shell.layout.MessToolbarAtBottom = k; Relayout(q); });
  OptionFrame(p, f, &page0, "KbdToolbarFrame", "KbdToolbar", "KbdTopBottomOp", {"Top", "Bottom"}, 5550, 60,
              [](Program& q, int16_t k) { q.shell.layout.KbdToolbarAtBottom = k; Relayout(q); });
  OptionFrame(p, f, &page0, "SubCmmdFrame", "Command Forms", "LeftRightOp", {"Left", "Right"}, 60, 1020,
              [](Program& q, int16_t k) { q.shell.layout.LeftRightOption = k; Relayout(q); });
  OptionFrame(p, f, &page0, "CmmdAreaFrame", "Command Area", "CmmdAreaOp", {"1", "2", "3"}, 1890, 1020,
              [](Program& q, int16_t k) {
                ShowToolForm(q, 0);
                q.shell.layout.CmmdAreaOption = k;
                Relayout(q);
              });
  OptionFrame(p, f, &page0, "DrawAreaFrame", "Draw Area", "DrawAreaOp", {"1", "4", "9"}, 3720, 1020,
              [](Program& q, int16_t k) { q.shell.layout.DrawAreaOption = k; Relayout(q); });
  ui::Control& mainFrame = Place(f.Add(ui::Kind::Frame, "MainCmmdFrame", &page0), 5550, 1020, 1800, 1200);
  mainFrame.caption = "Main Command";
  Place(f.Add(ui::Kind::CheckBox, "DspMenuChk", &mainFrame), 120, 240, 1560, 255).caption = "CmmdMenu";
  Place(f.Add(ui::Kind::CheckBox, "DspToolBarChk", &mainFrame), 120, 600, 1560, 255).caption = "CmmdToolbar";
  f.Get("DspMenuChk").on.Click = [&p, &f](ui::Control&) { MenuChecks(p, f, true); };
  f.Get("DspToolBarChk").on.Click = [&p, &f](ui::Control&) { MenuChecks(p, f, false); };
  ui::Control& life = Place(f.Add(ui::Kind::CheckBox, "LifeSizeChk", &page0), 60, 2340, 2400, 255);
  life.caption = "Life Size (1:1)";
  life.on.Click = [&p, &f](ui::Control&) { LifeSize(p, f); };
  Place(f.Add(ui::Kind::Label, "SetLengLbl", &page0), 2580, 2340, 1000, 255).caption = "Set Length";
  ui::Control& setLeng = Place(f.Add(ui::Kind::TextBox, "SetLeng", &page0), 3600, 2310, 1080, 315);
  setLeng.on.Change = [&p](ui::Control& c) { RulerBar(p, c); };
  Place(f.Add(ui::Kind::Label, "MeaLengLbl", &page0), 4800, 2340, 1000, 255).caption = "Measured";
  Place(f.Add(ui::Kind::TextBox, "MeaLeng", &page0), 5820, 2310, 1080, 315);
  ui::Control& ok = Place(f.Add(ui::Kind::Label, "MeaLengOK", &page0), 6960, 2340, 420, 255);
  ok.caption = "OK";
  ok.on.Click = [&p, &f](ui::Control&) { Calibrate(p, f); };

  for (const PicturePage& page : kPages) {
    const std::string frameName = "PicturePage" + std::to_string(page.tab);
    ui::Control* frame = f.Find(frameName);
    if (!frame) {
      frame = &Place(f.Add(ui::Kind::Frame, frameName, &tab), 60, 360, 7440, 2940);
      frame->visible = false;
      Place(f.Add(ui::Kind::Label, "Enabled" + std::to_string(page.tab), frame), 60, kShownRowTop - 300, 1500, 255)
          .caption = "Enabled";
      Place(f.Add(ui::Kind::Label, "Disabled" + std::to_string(page.tab), frame), 60,
            kShownRowTop + kHiddenRowDrop - 300, 1500, 255)
          .caption = "Disabled";
    }
    for (int16_t i = page.first; i <= page.last; ++i) {
      const int16_t column = static_cast<int16_t>(i - page.first);
      const float left = 60 + static_cast<float>(column % 20) * 360;
      const float top = kShownRowTop + static_cast<float>(column / 20) * 360;
      ui::Control& pict = Place(f.Add(ui::Kind::Image, std::string(page.array), frame, i), left, top, 345, 330);
      pict.on.MouseDown = [&p](ui::Control& c, ui::MouseEvent&) { TogglePicture(p, c); };
    }
  }
  ui::Control& save = Place(f.Add(ui::Kind::CommandButton, "SaveScrn"), 6120, 3450, 1500, 375);
  save.caption = "Save";
  save.on.Click = [&p, &f](ui::Control&) {
    if (p.command.HelpWindowVisible) {
      command::ShowMenuCodeHelp(p, kSaveScreenHelp);
      return;
    }
    SaveLayout(p, f);
  };
  tab.on.Click = [&p, &f](ui::Control& c) {
    const int16_t shown = static_cast<int16_t>(c.selectedTab - 1);
    f.Get("LayoutPage").visible = shown == 0;
    for (int16_t t = 1; t <= 3; ++t) f.Get("PicturePage" + std::to_string(t)).visible = shown == t;
    FillPage(p, f);
  };
  f.on.Load = [&p](ui::Form& form) {
    p.shell.ScreenFormFilling = 1;
    FillPage(p, form);
    p.shell.ScreenFormFilling = 0;
  };
  f.on.Resize = [&p](ui::Form& form) {
    const float frame = form.height - ui::ClientHeight(p.os->windows, form);
    form.height = frame + 3870;
    form.width = 7800;
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { words::ShowPopupWindow(p, -kPopupScreenDialog); };
}

}  // namespace

void RegisterScreenLayoutDialog(Program& p) {
  ui::Register(p.os->windows, std::string(kScreenDialogName), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::shell
