// The drawing area on the Qt backend: a full-screen canvas shown in its
// picture box. One iteration is what a mouse move costs the screen: the
// rubber band erased and drawn again in XOR, the model refreshed, and the
// part of the picture box the band changed painted: a short band, a long
// line from an anchor and a selection frame.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdlib>
#include <string>

#include "platform/canvas.h"
#include "platform/qt/qt_windows.h"

namespace {

using namespace platform::ui;

// Counts the paint events of the drawing area, so the bench measures real
// repaints.
struct PaintCounter : QObject {
  int count = 0;
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Paint) ++count;
    return false;
  }
};

void BM_RubberBandMoveFullScreen(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "bench_ui_repaint";
  char* argv[] = {name, nullptr};
  platform::qt::QtWindows qt(argc, argv);
  Ui ui(qt);
  qt.Attach(ui);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  platform::Canvas canvas(w, h);
  canvas.Scale(0, 100, 200, 0);
  Register(ui, "Tamsu", [&](Form& f) {
    f.borderStyle = BorderStyle::None;
    Control& pict = f.Add(Kind::PictureBox, "CadPict");
    pict.borderStyle = 0;
    Move(ui, pict, 0, 0, w * kTwipsPerPixel, h * kTwipsPerPixel);
    pict.raster = &canvas.View();
  });
  Form& form = Load(ui, "Tamsu");
  Move(ui, form, 0, 0, w * kTwipsPerPixel, h * kTwipsPerPixel);
  Show(ui, form);
  DoEvents(ui);  // the window is exposed before it can paint
  QWidget* widget = qt.WidgetOf(form.Get("CadPict"));
  if (!widget || !widget->isVisible() || widget->width() != w) {
    state.SkipWithError("the drawing area is not on the screen");
    return;
  }
  PaintCounter paints;
  widget->installEventFilter(&paints);
  canvas.DrawMode = platform::kDrawModeXor;
  const int shape = static_cast<int>(state.range(2));
  double x = shape == 0 ? 10 : 150, y = shape == 0 ? 10 : 70;
  // What the band is: 0 a short one, from a point a few pixels behind the
  // cursor; 1 a line from an anchor near a corner to the cursor across the
  // screen; 2 a selection frame from that anchor to the cursor.
  const double ax = 12, ay = 8;
  auto band = [&] {
    if (shape == 0) {
      canvas.Line(x - 4, y - 2, x, y, 0xFFFFFF);
    } else if (shape == 1) {
      canvas.Line(ax, ay, x, y, 0xFFFFFF);
    } else {
      canvas.Line(ax, ay, x, ay, 0xFFFFFF);
      canvas.Line(x, ay, x, y, 0xFFFFFF);
      canvas.Line(x, y, ax, y, 0xFFFFFF);
      canvas.Line(ax, y, ax, ay, 0xFFFFFF);
    }
  };
  // One mouse move: what the backend repaints is what the two calls changed.
  auto move = [&] {
    band();  // erase the band where it was
    if (shape == 0) {
      x = x >= 190 ? 10 : x + 0.1;
      y = y >= 90 ? 10 : y + 0.05;
    } else {
      x = x >= 190 ? 150 : x + 0.1;
      y = y >= 92 ? 70 : y + 0.05;
    }
    band();  // and draw it at the mouse
    qt.Refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
  };
  move();
  if (paints.count == 0) {
    state.SkipWithError("the backend painted nothing");
    return;
  }
  for (auto _ : state) move();
}
// What every event costs besides its handler: a refresh that finds nothing
// changed, over as many loaded forms and controls as the program keeps.
void BM_RefreshUnchanged(benchmark::State& state) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  int argc = 1;
  char name[] = "bench_ui_repaint";
  char* argv[] = {name, nullptr};
  platform::qt::QtWindows qt(argc, argv);
  Ui ui(qt);
  qt.Attach(ui);
  const int forms = static_cast<int>(state.range(0)), perForm = static_cast<int>(state.range(1));
  for (int i = 0; i < forms; ++i) {
    const std::string form = "Frm" + std::to_string(i);
    Register(ui, form, [&](Form& f) {
      for (int16_t k = 0; k < perForm; ++k) {
        Control& c = f.Add(k % 3 == 0 ? Kind::CommandButton : k % 3 == 1 ? Kind::Label : Kind::TextBox, "Item",
                           nullptr, k);
        c.caption = "Caption of item " + std::to_string(k);
        c.text = "12.5";
        Move(ui, c, 90, 90 + k * 300, 1500, 285);
      }
    });
    Show(ui, Load(ui, form));
  }
  DoEvents(ui);
  for (auto _ : state) qt.Refresh();
  state.counters["controls"] = forms * perForm;
}
BENCHMARK(BM_RefreshUnchanged)->Args({40, 25})->Unit(benchmark::kMicrosecond);

// Args: width, height, the band (0 short, 1 a long line, 2 a frame). Goals:
// under 0.5 ms at 1920 x 1080 and under 1 ms at 3840 x 2160, whatever the band.
BENCHMARK(BM_RubberBandMoveFullScreen)
    ->ArgsProduct({{1920}, {1080}, {0, 1, 2}})
    ->Args({2560, 1440, 0})
    ->ArgsProduct({{3840}, {2160}, {0, 1, 2}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
