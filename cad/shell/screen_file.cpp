// cad/shell: Screen.Stp (layout in screen_file.h) and the drawing cursor.
#include "cad/shell/screen_file.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "cad/command/router.h"
#include "cad/geomutil/layout_codes.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kSetupFolder = "C:\\ProTamsu\\DazEdev\\Setup\\";

// One line read into scratch values and taken only when it is whole and in
// range: a damaged line changes nothing.
template <class F>
bool Line(F&& read) {
  try {
    return read();
  } catch (const vb::Error&) {
    return false;
  }
}

bool Option(int16_t v, int16_t hi) { return v >= 0 && v <= hi; }

// Values a damaged file may hold that no screen can use. Each such value
// takes its default and the reading goes on, so one bad number neither stops
// every start nor costs the rest of the layout.
constexpr int32_t kMaxColour = 0xFFFFFF;
constexpr float kMinCalibration = 0.2f, kMaxCalibration = 5;  // set / measured length
// No window is wider, higher or further off than the largest screen a pixel
// count of 16 bits describes.
constexpr float kMaxWindowTwips = 32767 * platform::ui::kTwipsPerPixel;

int32_t Colour(int32_t v, int32_t fallback) { return v >= 0 && v <= kMaxColour ? v : fallback; }

bool UsablePlace(float left, float top, float width, float height) {
  for (float v : {left, top, width, height})
    if (!std::isfinite(v) || std::fabs(v) > kMaxWindowTwips) return false;
  return width > 0 && height > 0;
}

}  // namespace

std::string ScreenSetupFileName(int16_t englishWords) {
  return std::string(kSetupFolder) + (englishWords != 0 ? "e" : "") + "Screen.Stp";
}

int ReadScreenFile(const std::string& windowsPath, ScreenLayout& L, WindowPlace& place) {
  std::optional<vb::TextReader> file;
  try {
    file.emplace(windowsPath);
  } catch (const vb::Error&) {
    return 0;
  }
  vb::TextReader& f = *file;
  int16_t z = 0;
  DisplaySwitches& s = L.switches;
  const std::function<bool()> lines[] = {
      [&] { f.Input(z); return true; },
      [&] { f.Input(z); s.ShowAllLayers = 1; return true; },
      [&] { int16_t g; f.Input(g, z, z); s.ShowGrading = g; return true; },
      [&] {
        int16_t a, b, c, d, e;
        f.Input(a, b, c, d, e, z, z);
        s.ShowLines = a, s.ShowPatterns = b, s.ShowDimensions = c, s.ShowTexts = d, s.ShowHatches = e;
        return true;
      },
      [&] {
        int16_t a, b, c, d;
        f.Input(a, b, c, d, z, z, z);
        s.PieceDisplayMode = a, s.ShowNotches = b, s.ShowSymbols = c, s.ShowLabels = d;
        return true;
      },
      [&] {
        int32_t c[6];
        f.Input(c[0], c[1], c[2], c[3], c[4], c[5], z, z);
        const ScreenLayout d;
        L.BackgroundColour = Colour(c[0], d.BackgroundColour), L.GeometryColour = Colour(c[1], d.GeometryColour);
        L.PatternColour = Colour(c[2], d.PatternColour), L.DimensionColour = Colour(c[3], d.DimensionColour);
        L.TextColour = Colour(c[4], d.TextColour), L.HatchColour = Colour(c[5], d.HatchColour);
        return true;
      },
      [&] { int16_t t; f.Input(t, z, z); L.LineType = t; return true; },
      [&] { int16_t c; f.Input(c, z, z); if (!Option(c, 3)) return false; L.CursorShape = c; return true; },
      [&] { int16_t w; f.Input(w); if (!Option(w, 2)) return false; place.state = w; return true; },
      [&] {
        float a, b, c, d;
        f.Input(a, b, c, d, z, z);
        const WindowPlace fallback;
        if (!UsablePlace(a, b, c, d)) a = fallback.left, b = fallback.top, c = fallback.width, d = fallback.height;
        place.left = a, place.top = b, place.width = c, place.height = d;
        return true;
      },
      [&] {
        int16_t a, b;
        float c;
        f.Input(a, b, c, z, z, z);
        if (!Option(a, 2)) return false;
        if (!(c >= kMinCalibration && c <= kMaxCalibration)) c = ScreenLayout{}.ScreenCalibration;
        L.CmmdAreaOption = a, L.LifeSizeOption = b, L.ScreenCalibration = c;
        return true;
      },
      [&] {
        int16_t v[7];
        f.Input(v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
        if (!Option(v[4], 1) || !Option(v[5], 2) || !Option(v[6], 2)) return false;
        L.CmmdToolbarAtBottom = v[0], L.ParaToolbarAtBottom = v[1], L.MessToolbarAtBottom = v[2];
        L.KbdToolbarAtBottom = v[3], L.LeftRightOption = v[4], L.CommandBarMode = v[5], L.DrawAreaOption = v[6];
        return true;
      },
  };
  int read = 0;
  for (const auto& line : lines) {
    if (!Line(line)) return read;
    ++read;
  }
  if (f.Eof()) return read;
  if (!Line([&] { f.Input(z, z, z, z, z, z); return true; })) return read;
  ++read;
  for (auto* table : {&L.CmmdButtonHidden[0], &L.ParaButtonHidden[0], &L.MessKbdButtonHidden[0]}) {
    const size_t n = table == &L.CmmdButtonHidden[0] ? L.CmmdButtonHidden.size()
                     : table == &L.ParaButtonHidden[0] ? L.ParaButtonHidden.size()
                                                       : L.MessKbdButtonHidden.size();
    for (size_t i = 0; i < n; ++i) {
      if (!Line([&] { int16_t v; f.Input(v); table[i] = v; return true; })) return read;
      ++read;
    }
  }
  return read;
}

void WriteScreenFile(const std::string& windowsPath, const ScreenLayout& L, const WindowPlace& place,
                     int16_t currentLayer) {
  const int16_t z = 0;
  const DisplaySwitches& s = L.switches;
  vb::TextWriter f(windowsPath, vb::TextWriter::Mode::Replace);
  f.Write(currentLayer);
  f.Write(s.ShowAllLayers);
  f.Write(s.ShowGrading, z, z);
  f.Write(s.ShowLines, s.ShowPatterns, s.ShowDimensions, s.ShowTexts, s.ShowHatches, z, z);
  f.Write(s.PieceDisplayMode, s.ShowNotches, s.ShowSymbols, s.ShowLabels, z, z, z);
  f.Write(L.BackgroundColour, L.GeometryColour, L.PatternColour, L.DimensionColour, L.TextColour, L.HatchColour,
          z, z);
  f.Write(L.LineType, z, z);
  f.Write(L.CursorShape, z, z);
  f.Write(place.state);
  f.Write(place.left, place.top, place.width, place.height, z, z);
  f.Write(L.CmmdAreaOption, L.LifeSizeOption, L.ScreenCalibration, z, z, z);
  f.Write(L.CmmdToolbarAtBottom, L.ParaToolbarAtBottom, L.MessToolbarAtBottom, L.KbdToolbarAtBottom,
          L.LeftRightOption, L.CommandBarMode, L.DrawAreaOption);
  f.Write(z, z, z, z, z, z);
  for (int16_t v : L.CmmdButtonHidden) f.Write(v);
  for (int16_t v : L.ParaButtonHidden) f.Write(v);
  for (int16_t v : L.MessKbdButtonHidden) f.Write(v);
  f.Close();
}

void FitWindowOnScreen(WindowPlace& place, int32_t screenWidthPx, int32_t screenHeightPx) {
  if (screenWidthPx <= 0 || screenHeightPx <= 0) return;  // a screen of unknown size takes any place
  const float sw = static_cast<float>(screenWidthPx) * ui::kTwipsPerPixel;
  const float sh = static_cast<float>(screenHeightPx) * ui::kTwipsPerPixel;
  const float slack = kWindowOffScreenPixels * ui::kTwipsPerPixel;
  const auto within = [&](float at, float size, float screen) {
    return size <= screen + 2 * slack && at >= -slack && at + size <= screen + slack;
  };
  if (within(place.left, place.width, sw) && within(place.top, place.height, sh)) return;
  const WindowPlace fallback;
  place.width = std::min(fallback.width, sw), place.height = std::min(fallback.height, sh);
  place.left = std::min(fallback.left, sw - place.width), place.top = std::min(fallback.top, sh - place.height);
}

void ReadScreenSetup(Program& p) {
  ShellState& sh = p.shell;
  WindowPlace place;
  ReadScreenFile(ScreenSetupFileName(p.settings.EnglishWords), sh.layout, place);
  FitWindowOnScreen(place, sh.ScreenWidthPx, sh.ScreenHeightPx);
  const ScreenLayout& L = sh.layout;

  ui::Ui& u = p.os->windows;
  ui::Form& f = MainWindow(p);
  ui::Move(u, f, place.left, place.top, place.width, place.height);
  ui::SetWindowState(u, f, static_cast<ui::WindowState>(place.state));
  LayoutMainWindow(p);
  geomutil::SetDrawingScale(p);

  using geomutil::ScreenListCodeA, geomutil::ScreenListCodeB, geomutil::ScreenListCodeC;
  ui::Control& cmmd = f.Get("CmmdToolbar");
  for (int16_t i = 0; i <= 33; ++i)
    if (int16_t b = ScreenListCodeA(i)) cmmd.Button(b).visible = L.CmmdButtonHidden[i] == 0;
  ui::Control& para = f.Get("ParaToolbar");
  for (int16_t i = 0; i <= 39; ++i)
    if (int16_t b = ScreenListCodeB(i)) para.Button(b).visible = L.ParaButtonHidden[i] == 0;
  ui::Control& mess = f.Get("MessToolbar");
  for (int16_t i = 0; i <= 4; ++i)
    if (int16_t b = ScreenListCodeC(i)) mess.Button(b).visible = L.MessKbdButtonHidden[i] == 0;
  ui::Control& kbd = f.Get("KbdToolbar");
  for (int16_t i = 20; i <= 34; ++i)
    if (int16_t b = ScreenListCodeC(i)) kbd.Button(b).visible = L.MessKbdButtonHidden[i] == 0;

  sh.RubberBandColour = 0xFFFF00;
  sh.LastPointMarkColour = 0xFFFFFF;
  sh.RubberBandMarkColour = 0x00FFFF;
  f.Get("CadPict").backColor = L.BackgroundColour;
  p.os->drawing.BackColor = L.BackgroundColour;
  p.os->drawing.Cls();
  command::SetDrawingCursor(p);
}

void WriteScreenSetup(Program& p) {
  try {
    const ui::Form& f = MainWindow(p);
    WindowPlace place{static_cast<int16_t>(f.windowState), f.left, f.top, f.width, f.height};
    // With the patterns hidden the piece switches stand at 0 and the user's
    // own are parked: those are the ones kept, or the next run would show
    // the patterns again without notches, symbols and labels.
    ScreenLayout kept = p.shell.layout;
    if (const ShellState::Parked& park = p.shell.ParkedPatternSwitches; park.Flag != 0) {
      DisplaySwitches& s = kept.switches;
      s.PieceDisplayMode = park.PieceDisplayMode, s.ShowNotches = park.ShowNotches;
      s.ShowSymbols = park.ShowSymbols, s.ShowLabels = park.ShowLabels;
    }
    WriteScreenFile(ScreenSetupFileName(p.settings.EnglishWords), kept, place, p.layers.CurrentLayer);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

}  // namespace tamsu::shell
