// marker/shell: the information window (info_window.h).
#include <algorithm>
#include "marker/shell/info_window.h"

#include <cmath>
#include <exception>
#include <string>

#include "common/vb_value.h"
#include "marker/program.h"
#include "marker/shell/main_window.h"
#include "marker/shell/toolbars.h"
#include "marker/view/marker_info.h"
#include "marker/view/marker_report.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/printer.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr int16_t kFormNumber = 20;
constexpr int16_t kToolbarButton = 22;
constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kMinWidth = 12000;  // twips
constexpr float kRowHeight = 285;
constexpr float kValueWidth = 1500;
constexpr float kFullWidth = 10590;

float MinHeight(Program& p) { return p.shell.WindowFrameHeight * kTw + view::kInfoDesignHeight; }

void Fill(Program& p, int16_t mode) { view::FillMarkerInfo(p, mode); }

// A caption label right-aligned to end 15 twips before its value at x.
void Caption(ui::Form& f, const char* name, const char* text, float x, float y) {
  ui::Control& c = f.Add(ui::Kind::Label, name);
  c.caption = text;
  c.alignment = 1;
  c.fontName = "Times New Roman";
  c.fontSize = 12;
  // 1400 twips wide, cut at the window's left edge where the value stands nearer to it.
  c.left = std::max(0.0f, x - 15 - 1400), c.top = y, c.width = x - 15 - c.left, c.height = kRowHeight;
}

ui::Control& Value(ui::Form& f, const char* name, float x, float y, float width, ui::Kind kind = ui::Kind::Label) {
  ui::Control& c = f.Add(kind, name);
  c.backColor = 0xFFFFFF;
  c.borderStyle = 1;
  c.fontName = "Times New Roman";
  c.fontSize = 9.75f;
  c.left = x, c.top = y, c.width = width, c.height = kRowHeight;
  return c;
}

void PrintReport(Program& p) {
  if (!p.os) return;
  platform::Printer& pr = p.os->printer;
  try {
    pr.SetOrientation(platform::kLandscape);
    pr.SetScaleMode(platform::kScaleTwips);
    pr.ForeColor = 0;
  } catch (const std::exception& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, e.what());
    return;
  }
  if (!view::PrintMarkerReport(p)) return;
  try {
    pr.EndDoc();
  } catch (const std::exception& e) {
    pr.KillDoc();
    words::MarkerMessage(p, words::kMkMsgPreparedError, e.what());
  }
}

void NetLengthClick(Program& p, ui::Control& c) {
  int16_t& mode = p.shell.LengthDisplayMode;
  mode = static_cast<int16_t>(mode == 0 ? 1 : mode == 1 ? 2 : 0);
  c.caption = view::NetLengthText(p);
  FormatLengthStatus(p);
}

void Resize(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  const float minHeight = MinHeight(p);
  if (f.height < minHeight) {
    ui::Move(u, f, f.left, f.top, f.width, minHeight);
    return;
  }
  if (f.width < kMinWidth) {
    ui::Move(u, f, f.left, f.top, kMinWidth, f.height);
    return;
  }
  if (p.view.MarkerInfoMode < 3) view::SizeInfoGrid(p, p.view.MarkerInfoMode);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Information";
  f.backColor = 0xC0C0C0;
  f.borderStyle = ui::BorderStyle::Sizable;
  const struct {
    const char* label;
    const char* caption;
    const char* value;
  } kFiles[] = {{"Label1", "Pat file: ", "iPatFile"}, {"Label2", "Vudo file:", "iMarkFile"},
                {"Label3", "Label: ", "iLabel"}, {"Label4", "Style:", "iStyle"}};
  for (int r = 0; r < 4; ++r) {
    Caption(f, kFiles[r].label, kFiles[r].caption, 1260, 30 + 300.0f * r);
    Value(f, kFiles[r].value, 1260, 30 + 300.0f * r, kFullWidth);
  }
  const struct {
    const char* label;
    const char* caption;
    const char* value;
    int column;
    float top;
    bool box;
  } kFigures[] = {
      {"Label15", "Assortment:", "iAssort", 0, 1350, false},
      {"Label16", "Pcs of Code:", "iGarPcs", 0, 1650, false},
      {"Label17", "Total Pcs :", "iTotalPcs", 0, 1950, false},
      {"Label18", "Placements:", "iPlacements", 0, 2250, false},
      {"Label19", "Remainder:", "iRemainder", 0, 2550, false},
      {"Label10", "Pattern Area", "iPatArea", 1, 1350, false},
      {"Label11", "Fabric Area", "iFabricArea", 1, 1650, false},
      {"Label12", "Efficiency:", "iEfficiency", 1, 1950, true},
      {"LabelAverage", "Average:", "iAverage", 1, 2250, false},
      {"LabelCircumference", "Circumference:", "iCircumference", 1, 2640, false},
      {"Label7", "Width:", "iWidth", 2, 1350, false},
      {"Label8", "Net Leng:", "iNetLeng", 2, 1650, false},
      {"Label9", "Net Width:", "iNetWid", 2, 1950, false},
      {"Label5", "Up Over:", "iUpOver", 2, 2250, false},
      {"Label6", "Down Over:", "iDownOver", 2, 2550, false},
      {"Label13", "Match (V) :", "iMatchV", 3, 1350, false},
      {"Label14", "Match (H) :", "iMatchH", 3, 1650, false},
      {"Label20", "Shrink Length:", "iShrinkLength", 3, 1950, true},
      {"Label21", "Shrink Width:", "iShrinkWidth", 3, 2250, true},
  };
  constexpr float kColumns[] = {1260, 4410, 7560, 10710};
  for (const auto& r : kFigures) {
    const float x = kColumns[r.column];
    Caption(f, r.label, r.caption, x, r.top);
    Value(f, r.value, x, r.top, r.column == 3 ? 1080 : kValueWidth, r.box ? ui::Kind::TextBox : ui::Kind::Label);
  }
  // A blank until the first fill writes them.
  for (const char* name : {"iNetWid", "iUpOver", "iDownOver", "iAverage"}) f.Get(name).caption = " ";
  f.Get("iNetLeng").on.Click = [&p](ui::Control& c) { NetLengthClick(p, c); };
  Caption(f, "Label22", "Select Code: ", 1260, 3030);
  Value(f, "iSelCode", 1260, 3030, kFullWidth);

  const struct {
    const char* name;
    const char* caption;
    float left;
    int16_t mode;
  } kButtons[] = {{"DispRemainder", "Remainder", 0, 0}, {"DispRotation", "Rotation", 1830, 1},
                  {"DispMirror", "Mirror", 3660, 2}, {"DispOverArea", "Overlap", 5490, 3}};
  for (const auto& b : kButtons) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, b.name);
    c.caption = b.caption;
    c.left = b.left, c.top = 3360, c.width = 1800, c.height = 300;
    const int16_t mode = b.mode;
    c.on.Click = [&p, mode](ui::Control&) { Fill(p, mode); };
  }
  ui::Control& print = f.Add(ui::Kind::CommandButton, "PrintAct");
  print.caption = "Printer";
  print.left = 10680, print.top = 2670, print.width = 1140, print.height = 300;
  print.on.Click = [&p](ui::Control&) { PrintReport(p); };
  ui::Control& grid = f.Add(ui::Kind::Grid, "Grid1");
  grid.left = 0, grid.top = 3660, grid.width = 774 * kTw, grid.height = 103 * kTw;
  grid.grid.Resize(1, 1);

  f.width = view::kInfoDesignWidth;
  f.height = MinHeight(p);
  f.on.Load = [&p](ui::Form& w) {
    w.topmost = true;
    ui::Move(p.os->windows, w, w.left, w.top, kMinWidth, MinHeight(p));
    words::LoadMarkerMainWords(p, 1, 0);
    words::LoadMarkerMainWords(p, 1, 1);
    Fill(p, 0);
  };
  f.on.Resize = [&p](ui::Form& w) { Resize(p, w); };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    ui::Form* main = ui::FindForm(p.os->windows, kMarkerWindow);
    ui::Control* bar = main ? main->Find("ParaToolbar") : nullptr;
    if (bar && static_cast<int16_t>(bar->buttons.size()) >= kToolbarButton) bar->Button(kToolbarButton).value = 0;
    words::ShowMarkerForm(p, -kFormNumber);
  };
}

}  // namespace

void RegisterInfoWindow(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(view::kInfoWindow), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::shell
