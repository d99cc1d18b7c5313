// A look at the window backend without the programs: a main window laid out
// the way the pattern program lays out its own (menus, four bars, a command
// area holding a palette, a drawing area showing a canvas, status panels)
// and a tool window above it. Built only from the window model, so it shows
// what any form gets. "ui_demo --shot file.png" saves the screen and ends.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <string>

#include "platform/canvas.h"
#include "platform/qt/qt_windows.h"

using namespace platform::ui;

namespace {

constexpr float kPx = kTwipsPerPixel;

// Small generated pictures stand in for the toolbar artwork.
std::vector<std::string> MakeIcons(const QString& folder, int count) {
  std::vector<std::string> files;
  for (int i = 0; i < count; ++i) {
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromHsv((i * 47) % 360, 160, 150), 1.5));
    p.setBrush(QColor::fromHsv((i * 47) % 360, 60, 240));
    switch (i % 4) {
      case 0: p.drawEllipse(2, 2, 12, 12); break;
      case 1: p.drawRect(2, 3, 12, 10); break;
      case 2: p.drawPolygon(QPolygon({QPoint(8, 2), QPoint(14, 14), QPoint(2, 14)})); break;
      default: p.drawLine(2, 14, 14, 2); p.drawEllipse(6, 6, 4, 4); break;
    }
    p.end();
    const QString file = folder + QString("/icon%1.png").arg(i);
    img.save(file);
    files.push_back(file.toStdString());
  }
  return files;
}

void Toolbar(Form& f, const char* name, int buttons, const std::vector<std::string>& icons, float heightPx) {
  Control& bar = f.Add(Kind::Toolbar, name);
  bar.height = heightPx * kPx;
  bar.imageList = icons;
  for (int i = 0; i < buttons; ++i) {
    const bool gap = i % 6 == 5;
    bar.buttons.push_back({.style = gap ? ToolButton::Separator : ToolButton::Group,
                           .image = static_cast<int16_t>(1 + i % icons.size()),
                           .toolTip = std::string(name) + " " + std::to_string(i + 1)});
  }
  bar.buttons[0].value = 1;
  SetAlign(f, bar, Align::Top);
}

void Sketch(platform::Canvas& c) {
  c.BackColor = 0x000000;
  c.Cls();
  for (int x = 0; x <= 300; x += 10)
    for (int y = 0; y <= 200; y += 10) c.PSet(x, y, 0x606060);
  c.Line(40, 40, 260, 40, 0x00FFFF);
  c.Line(260, 40, 260, 170, 0x00FFFF);
  c.Line(40, 40, 40, 170, 0x00FFFF);
  double px = 40, py = 170;
  for (int i = 1; i <= 44; ++i) {  // a hem curve
    const double x = 40 + i * 5, y = 170 + 12 * std::sin(i * 3.14159 / 44);
    c.Line(px, py, x, y, 0xFF00FF);
    px = x;
    py = y;
  }
  c.Circle(150, 100, 25, 0x00FF00);
}

}  // namespace

int main(int argc, char** argv) {
  platform::qt::QtWindows qt(argc, argv);
  Ui ui(qt);
  qt.Attach(ui);
  qt.title = "TAMSU";
  const QString folder = QDir::tempPath() + "/protamsu_ui_demo";
  QDir().mkpath(folder);
  const auto icons = MakeIcons(folder, 12);
  platform::Canvas canvas(900, 560);
  canvas.Scale(0, 210, 300, 0);
  Sketch(canvas);

  Register(ui, "Tamsu", [&](Form& f) {
    f.caption = "TAMSU - C:\\ProTamsu\\Styles\\Shirt.Gph";
    for (const char* m : {"&File", "&Geometry", "&Pattern", "&Digitize", "G&arment", "A&nnotation", "&Workspace",
                          "&Undo", "E&xit Command", "&Help"}) {
      MenuItem& top = f.AddMenu(std::string("Mnu") + m, m);
      top.Add("Open", "&Open...");
      top.Add("Save", "&Save");
      top.Add("Sep", "-");
      top.Add("Recent", "C:\\ProTamsu\\Styles\\Shirt.Gph");
    }
    Control& pict = f.Add(Kind::PictureBox, "CadPict");
    pict.borderStyle = 0;
    pict.raster = &canvas.View();
    pict.scale = {Scale::User, 0, 210, 300, -210};
    Toolbar(f, "CmmdToolbar", 30, icons, 28);
    Toolbar(f, "ParaToolbar", 34, icons, 24);
    Control& mess = f.Add(Kind::Toolbar, "MessToolbar");
    mess.height = 24 * kPx;
    SetAlign(f, mess, Align::Top);
    Control& op = f.Add(Kind::StatusBar, "OpMess", &mess);
    Move(ui, op, 60, 15, 8400, 330);
    op.panels = {{.text = "1' Pick the first point of the line", .width = 8400}};
    Control& info = f.Add(Kind::StatusBar, "InfoMess", &mess);
    Move(ui, info, 8520, 15, 5040, 330);
    info.panels = {{.text = "Pcs: 12", .width = 2520}, {.text = "Size: M", .width = 2520}};
    Control& kbdBar = f.Add(Kind::Toolbar, "KbdToolbar");
    kbdBar.height = 24 * kPx;
    SetAlign(f, kbdBar, Align::Top);
    Control& kbd = f.Add(Kind::TextBox, "Kbd", &kbdBar);
    Move(ui, kbd, 630, 45, 5220, 270);
    kbd.backColor = 0xE0E0E0;
    kbd.text = "12.5,30";
    Control& xy = f.Add(Kind::StatusBar, "XYMess", &kbdBar);
    Move(ui, xy, 6000, 15, 3510, 330);
    xy.panels = {{.text = "152.340, 98.120", .width = 2100}, {.text = "1.00", .width = 1410}};
    Control& area = f.Add(Kind::PictureBox, "CmmdArea");
    area.borderStyle = 0;
    area.backColor = 0xD8D8D8;
    Control& head = f.Add(Kind::Label, "DspCmmdLabel", &area, 0);
    Move(ui, head, 510, 60, 1200, 255);
    head.caption = "Point";
    f.on.Resize = [&ui, &canvas](Form& form) {
      const float w = ClientWidth(ui, form), h = ClientHeight(ui, form);
      const float top = (28 + 24 + 24 + 24) * kPx;
      Move(ui, form.Get("CmmdArea"), 0, top, 120 * kPx, h - top);
      Move(ui, form.Get("CadPict"), 120 * kPx, top + kPx, w - 120 * kPx, h - top - kPx);
      canvas.Resize(static_cast<int32_t>((w / kPx) - 120), static_cast<int32_t>((h - top) / kPx) - 1);
      canvas.Scale(0, 210, 300, 0);
      Sketch(canvas);
    };
  });
  Register(ui, "PtFrm", [&](Form& f) {
    f.borderStyle = BorderStyle::None;
    const char* names[] = {"Point XY", "Point Angle", "Mid Point", "Divide", "Intersect", "On Circle"};
    for (int16_t i = 0; i < 6; ++i) {
      Control& b = f.Add(Kind::CommandButton, "PtCmd", nullptr, i);
      Move(ui, b, 90, 90 + i * 390, 1560, 360);
      b.caption = names[i];
    }
    Control& chk = f.Add(Kind::CheckBox, "EasyEnterChk");
    Move(ui, chk, 90, 90 + 6 * 390, 1560, 285);
    chk.caption = "Easy Enter";
    chk.value = 1;
  });
  Register(ui, "Calculator", [&](Form& f) {
    f.caption = "Calculator";
    f.borderStyle = BorderStyle::FixedToolWindow;
    f.topmost = true;
    Control& display = f.Add(Kind::TextBox, "Display");
    Move(ui, display, 90, 90, 2700, 315);
    display.alignment = 1;
    display.text = "25.4";
    const char* keys = "789/456*123-0.=+";
    for (int16_t i = 0; i < 16; ++i) {
      Control& k = f.Add(Kind::CommandButton, "Key", nullptr, i);
      Move(ui, k, 90 + (i % 4) * 690, 495 + (i / 4) * 420, 630, 375);
      k.caption = std::string(1, keys[i]);
    }
  });

  Form& main = Load(ui, "Tamsu");
  Move(ui, main, 60 * kPx, 40 * kPx, 1100 * kPx, 720 * kPx);
  Show(ui, main);
  Form& palette = Load(ui, "PtFrm");
  palette.host = &main.Get("CmmdArea");
  Move(ui, palette, 0, 375, 1740, 3300);
  Show(ui, palette);
  Form& calc = Load(ui, "Calculator");
  Move(ui, calc, 820 * kPx, 200 * kPx, 2970 + 8 * kPx, 2300 + 26 * kPx);
  Show(ui, calc);

  if (argc == 3 && std::strcmp(argv[1], "--shot") == 0) {
    const QString file = argv[2];
    QTimer::singleShot(800, [&, file] {
      QScreen* screen = QGuiApplication::primaryScreen();
      QPixmap shot = screen->grabWindow(0);
      if (shot.isNull() || shot.toImage().allGray()) shot = qt.WidgetOf(main)->grab();
      shot.save(file);
      qt.Quit();
    });
  }
  return qt.Exec();
}
