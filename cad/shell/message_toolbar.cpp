// cad/shell: the message toolbar and its information views (message_toolbar.h).
#include "cad/shell/message_toolbar.h"

#include <charconv>
#include <cstdio>
#include <string>

#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/size_form.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr int16_t kMsgGridSpacing = 0;
constexpr int16_t kMsgPickOffset = 2;
constexpr int16_t kPictureListForLineType = 3;
constexpr int16_t kGridSnap = 1;

// Picture n of the image list MessList.
std::string MessPicture(int n) {
  char name[64];
  std::snprintf(name, sizeof name, "C:\\ProTamsu\\DazEdev\\Picture\\MessList%02d.png", n);
  return name;
}

std::string LineTypePicture(int n) {
  char name[64];
  std::snprintf(name, sizeof name, "C:\\ProTamsu\\DazEdev\\Picture\\LnTpList%02d.png", n);
  return name;
}

// One blank, then the number as the platform writes it.
std::string Shown(float v) { return " " + vb::CStr(v); }

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

bool ReadNumber(std::string_view text, float& v) {
  text = Trim(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  double d = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
  if (ec != std::errc{} || end != text.data() + text.size()) return false;
  v = static_cast<float>(d);
  return true;
}

// The unit of the drawing, as the drawing-information view shows it.
std::string UnitText(const Program& p) {
  std::string text = p.settings.UnitName;
  if (p.settings.InchEighthsOption == 1) text += "(1= 0.8)";
  return text;
}

void SetPanels(ui::Control& info, std::initializer_list<float> widths, int firstPicture) {
  int16_t n = 1;
  for (float w : widths) {
    ui::StatusPanel& panel = info.Panel(n);
    panel.width = w;
    panel.picture = MessPicture(firstPicture + n - 1);
    ++n;
  }
}

void ShowView(Program& p, ui::Form& f, int16_t view) {
  ui::Control& info = f.Get("InfoMess");
  if (view == kViewColours) {
    const ScreenLayout& L = p.shell.layout;
    const int32_t colours[] = {L.BackgroundColour, L.GeometryColour, L.PatternColour,
                               L.DimensionColour,  L.TextColour,     L.HatchColour};
    for (int16_t i = 0; i <= 5; ++i) {
      ui::Control& dsp = f.Get("DspColor", i);
      dsp.left = info.left + 600.0f * static_cast<float>(i);
      dsp.picture = MessPicture(20 + i);
      dsp.visible = true;
      ui::Control& pict = f.Get("PictColor", i);
      pict.left = info.left + 255 + 600.0f * static_cast<float>(i);
      pict.backColor = colours[i];
      pict.picture.clear();
      pict.visible = true;
    }
    ui::Control& dsp = f.Get("DspColor", 6);
    dsp.left = info.left + 3750;
    dsp.picture = MessPicture(26);
    dsp.visible = true;
    ui::Control& pict = f.Get("PictColor", 6);
    pict.left = info.left + 4055;
    pict.picture = LineTypePicture(L.LineType + 1);
    pict.visible = true;
    return;
  }
  info.visible = true;
  LayoutStatusRows(f);
  switch (view) {
    case kViewPickDetails:
      SetPanels(info, {2520, 2520}, 3);
      info.Panel(1).text.clear();
      info.Panel(2).text.clear();
      break;
    case kViewDrawingInfo: {
      info.Panel(3).visible = true;
      SetPanels(info, {990, 750, 750}, 6);
      if (p.sizeTable.CurrentSize == 0) p.sizeTable.CurrentSize = 1;
      const auto& names = p.sizeTable.SizeNames;
      const size_t s = static_cast<size_t>(p.sizeTable.CurrentSize - 1);
      info.Panel(1).text = vb::CStr(p.store.FreeElementCount);
      info.Panel(2).text = s < names.size() ? names[s] : std::string{};
      info.Panel(3).text = UnitText(p);
      break;
    }
    case kViewPickOffset:
      SetPanels(info, {1140, 1140}, 14);
      info.Panel(1).text = Shown(geomutil::ToDisplayUnits(p, p.shell.PickOffsetX));
      info.Panel(2).text = Shown(geomutil::ToDisplayUnits(p, p.shell.PickOffsetY));
      break;
    case kViewGridSpacing:
      SetPanels(info, {1140, 1140}, 17);
      info.Panel(1).text = Shown(p.viewScale.GridStepX);
      info.Panel(2).text = Shown(p.viewScale.GridStepY);
      break;
    default: break;
  }
  words::LoadMainWindowWords(p, 1, static_cast<int16_t>(view - 15));
}

// Asks message `number` and reads its answer; false when it changes nothing
// (empty, or both a comma and a blank). `readable` tells a read answer.
bool AskValuePair(Program& p, int16_t number, float& a, float& b, bool& readable) {
  words::ShowMessage(p, number);
  const std::string answer = p.messages.MessageInputText;
  if (answer.empty()) return false;
  if (answer.find(',') != std::string::npos && answer.find(' ') != std::string::npos) return false;
  readable = ReadValuePair(answer, a, b);
  return true;
}

}  // namespace

bool ReadValuePair(std::string_view answer, float& first, float& second) {
  size_t cut = answer.find(',');
  if (cut == std::string_view::npos) cut = answer.find(' ');
  if (cut == std::string_view::npos) return false;
  float a = 0, b = 0;
  if (!ReadNumber(answer.substr(0, cut), a) || !ReadNumber(answer.substr(cut + 1), b)) return false;
  first = a, second = b;
  return true;
}

void ClickMessToolbarButton(Program& p, int16_t button) {
  p.shell.PictureListSource = kPictureListForLineType;
  p.shell.MessToolbarMode = button;
  if (button < kViewPickDetails || button > kViewColours) return;
  ui::Form& f = MainWindow(p);
  ui::Control& info = f.Get("InfoMess");
  info.visible = false;
  info.Panel(3).visible = false;
  for (std::string_view name : {"DspColor", "PictColor"})
    for (int16_t k = 0; k <= 6; ++k) f.Get(name, k).visible = false;
  ShowView(p, f, button);
}

void ShowUnitInStatus(Program& p) {
  ShowSizeFormUnits(p);
  if (p.shell.MessToolbarMode != kViewDrawingInfo || !p.os) return;
  if (ui::Form* main = ui::FindForm(p.os->windows, "Tamsu"))
    if (ui::Control* info = main->Find("InfoMess"); info && info->panels.size() >= 3) info->Panel(3).text = UnitText(p);
}

void ClickInfoMessPanel(Program& p) {
  const int16_t view = p.shell.MessToolbarMode;
  if (view != kViewPickOffset && view != kViewGridSpacing) return;
  ui::Control& info = MainWindow(p).Get("InfoMess");
  if (view == kViewPickOffset) {
    const float shownX = geomutil::ToDisplayUnits(p, p.shell.PickOffsetX);
    const float shownY = geomutil::ToDisplayUnits(p, p.shell.PickOffsetY);
    float a = 0, b = 0;
    bool readable = false;
    if (!AskValuePair(p, kMsgPickOffset, a, b, readable)) return;
    if (!readable) {
      info.Panel(1).text = Shown(shownX);
      info.Panel(2).text = Shown(shownY);
      return;
    }
    const bool eighths = geomutil::EighthsActive(p);
    p.shell.PickOffsetX = eighths ? geomutil::FromEighthsNotation(a) : a;
    p.shell.PickOffsetY = eighths ? geomutil::FromEighthsNotation(b) : b;
    p.shell.PickOffsetActive = p.shell.PickOffsetX != 0 || p.shell.PickOffsetY != 0 ? 1 : 0;
    info.Panel(1).text = Shown(a);
    info.Panel(2).text = Shown(b);
    return;
  }
  float x = 0, y = 0;
  bool readable = false;
  if (!AskValuePair(p, kMsgGridSpacing, x, y, readable)) return;
  auto& v = p.viewScale;
  if (readable && (x != v.GridStepX || y != v.GridStepY)) {
    v.GridStepX = x, v.GridStepY = y;
    if (x != 0 && v.SnapMode == kGridSnap && y != 0) {
      store::ClearDrawingArea(p);
      store::RedrawAll(p);
    }
  }
  info.Panel(1).text = Shown(v.GridStepX);
  info.Panel(2).text = Shown(v.GridStepY);
}

}  // namespace tamsu::shell
