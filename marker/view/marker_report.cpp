// marker/view: the marker report (marker_report.h).
#include "marker/view/marker_report.h"

#include <exception>
#include <string>

#include "marker/program.h"
#include "marker/view/marker_info.h"
#include "marker/words/messages.h"
#include "platform/printer.h"
#include "platform/services.h"

namespace marker::view {

namespace {

namespace ui = platform::ui;

constexpr double kLeft = 240, kRight = 12240;  // the ruled blocks' edges

struct Cell {
  const char* caption;
  const char* value;
};

// The figures block, row by row, four caption/value pairs a row.
constexpr Cell kFigures[5][4] = {
    {{"Label15", "iAssort"}, {"Label10", "iPatArea"}, {"Label7", "iWidth"}, {"Label13", "iMatchV"}},
    {{"Label16", "iGarPcs"}, {"Label11", "iFabricArea"}, {"Label8", "iNetLeng"}, {"Label14", "iMatchH"}},
    {{"Label17", "iTotalPcs"}, {"Label12", "iEfficiency"}, {"Label9", "iNetWid"}, {"Label20", "iShrinkLength"}},
    {{"Label18", "iPlacements"}, {"LabelAverage", "iAverage"}, {"Label5", "iUpOver"}, {"Label21", "iShrinkWidth"}},
    {{"Label19", "iRemainder"}, {nullptr, nullptr}, {"Label6", "iDownOver"}, {nullptr, nullptr}},
};

// What a control shows: a text box its text, a label its caption.
std::string Shows(ui::Form& f, const char* name) {
  const ui::Control* c = name ? f.Find(name) : nullptr;
  if (!c) return {};
  return c->kind == ui::Kind::TextBox ? c->text : c->caption;
}

void PrintAt(platform::Printer& pr, double x, double y, const std::string& text) {
  pr.CurrentX = x;
  pr.CurrentY = y;
  pr.Print(text);
}

void Report(platform::Printer& pr, ui::Form& f) {
  PrintAt(pr, 360, 135, "Marker " + f.caption);
  const Cell kFiles[] = {{"Label1", "iPatFile"}, {"Label2", "iMarkFile"}, {"Label3", "iLabel"}, {"Label4", "iStyle"}};
  for (int r = 0; r < 4; ++r) {
    PrintAt(pr, 270, 450 + 270.0 * r, Shows(f, kFiles[r].caption));
    PrintAt(pr, 1710, 450 + 270.0 * r, Shows(f, kFiles[r].value));
  }
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 4; ++c) {
      if (!kFigures[r][c].caption) continue;
      PrintAt(pr, 270 + 3000.0 * c, 1665 + 270.0 * r, Shows(f, kFigures[r][c].caption));
      PrintAt(pr, 1710 + 3000.0 * c, 1665 + 270.0 * r, Shows(f, kFigures[r][c].value));
    }
  for (double x : {kLeft, 1680.0, kRight}) pr.Line(x, 405, x, 1485);
  for (int r = 0; r <= 4; ++r) pr.Line(kLeft, 405 + 270.0 * r, kRight, 405 + 270.0 * r);
  for (int c = 0; c <= 8; ++c) {
    const double x = kLeft + 3000.0 * (c / 2) + (c % 2 == 1 ? 1440 : 0);
    pr.Line(x, 1620, x, 2970);
  }
  for (int r = 0; r <= 5; ++r) pr.Line(kLeft, 1620 + 270.0 * r, kRight, 1620 + 270.0 * r);
  PrintAt(pr, 270, 3150, Shows(f, "Label22"));
  PrintAt(pr, 1710, 3150, Shows(f, "iSelCode"));
  pr.Line(kLeft, 3105, kRight, 3105);
  pr.Line(kLeft, 3375, kRight, 3375);
  for (double x : {kLeft, 1680.0, kRight}) pr.Line(x, 3105, x, 3375);
  PrintAt(pr, 270, 3420, Shows(f, "DispRemainder"));

  const ui::Control* g = f.Find("Grid1");
  if (!g) return;
  const ui::Grid& grid = g->grid;
  auto width = [&grid](int32_t c) {
    const size_t k = static_cast<size_t>(c);
    return k < grid.colWidth.size() ? static_cast<double>(grid.colWidth[k]) : 0.0;
  };
  constexpr double kTop = 3645;
  double y = kTop;
  for (int32_t r = 0; r < grid.rows; ++r) {
    double x = kLeft;
    for (int32_t c = 0; c < grid.cols; ++c) {
      PrintAt(pr, x + 30, y + 45, grid.TextMatrix(r, c));
      x += width(c);
    }
    y += kInfoGridRowHeight;
  }
  const double bottom = y;
  double right = kLeft;
  for (int32_t c = 0; c < grid.cols; ++c) right += width(c);
  pr.Line(kLeft, kTop, kLeft, bottom);
  double x = kLeft;
  for (int32_t c = 0; c < grid.cols; ++c) {
    x += width(c);
    pr.Line(x, kTop, x, bottom);
  }
  pr.Line(kLeft, kTop, right, kTop);
  for (int32_t r = 1; r <= grid.rows; ++r) pr.Line(kLeft, kTop + kInfoGridRowHeight * r, right, kTop + kInfoGridRowHeight * r);
}

}  // namespace

bool PrintMarkerReport(Program& p) {
  if (!p.os) return false;
  ui::Ui& u = p.os->windows;
  platform::Printer& pr = p.os->printer;
  try {
    ui::Form* f = ui::FindForm(u, kInfoWindow);
    if (!f) f = &ui::Load(u, kInfoWindow);  // loaded hidden; its load fills it
    Report(pr, *f);
  } catch (const std::exception& e) {
    pr.KillDoc();
    words::MarkerMessage(p, words::kMkMsgPreparedError, e.what());
    return false;
  }
  return true;
}

}  // namespace marker::view
