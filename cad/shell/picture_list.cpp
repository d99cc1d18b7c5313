// cad/shell: the picture list and the colour view's pictures (picture_list.h).
#include "cad/shell/picture_list.h"

#include <string>

#include "cad/command/command.h"
#include "cad/command/preview/rubber_band.h"
#include "cad/command/router.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/message_toolbar.h"
#include "cad/shell/para_toolbar.h"
#include "cad/store/draw_elements.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr float kTw = ui::kTwipsPerPixel;
constexpr std::string_view kPictureList = "PictureList";
constexpr std::string_view kLineTypePictures = "C:\\ProTamsu\\DazEdev\\Picture\\LnTpList";
constexpr int16_t kPictures = 12;
constexpr int16_t kLineTypes = 8;
constexpr int16_t kColourPicture = 6;  // PictColor(6): the line type

std::string LineTypePicture(int16_t n) {
  return std::string(kLineTypePictures) + (n < 10 ? "0" : "") + std::to_string(n) + ".png";
}

// The colour of picture i (0..5) of the colour view, its journal slot and
// the families drawn in it.
struct ColourSlot {
  int32_t ScreenLayout::*colour;
  int16_t slot;
  std::initializer_list<std::string_view> families;
};
const ColourSlot kColours[6] = {
    {&ScreenLayout::BackgroundColour, 0, {}},
    {&ScreenLayout::GeometryColour, 1, {"Geo"}},
    // BeginCommand draws the pattern families and the workspace in it.
    {&ScreenLayout::PatternColour, 2, {"Pcs", "Pat", "Pdg", "Wks"}},
    {&ScreenLayout::DimensionColour, 4, {"Dim"}},
    {&ScreenLayout::TextColour, 5, {"Tex"}},
    {&ScreenLayout::HatchColour, 3, {"Hat"}},
};

// Appends one shell line to the journal of a journaled layer.
void Journal(Program& p, const std::string& line) {
  if (p.command.MacroLayer <= 6) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile, {line});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

void DesignPictureList(Program& p, ui::Form& f) {
  f.caption.clear();
  f.borderStyle = ui::BorderStyle::FixedDialog;
  f.startUp = ui::StartUp::Manual;
  for (int16_t n = 1; n <= kPictures; ++n) {
    ui::Control& pict = f.Add(ui::Kind::PictureBox, "DspPict", nullptr, n);
    pict.width = pict.height = 240;
    pict.left = 30, pict.top = static_cast<float>(n - 1) * 300;  // one under the other, as filled
    pict.borderStyle = 0;
    pict.on.Click = [&p, n](ui::Control&) {
      ApplyPictureListPick(p, n);
      if (ui::Form* list = ui::FindForm(p.os->windows, kPictureList)) ui::Unload(p.os->windows, *list);
    };
  }
  f.on.Unload = [&p](ui::Form&, int16_t&) { words::ShowPopupWindow(p, -kPopupPictureList); };
}

// Shows pictures 1..count (files[k - 1]) one under the other, hides the rest.
void FillPictures(ui::Form& list, const std::vector<std::string>& files, float firstTop) {
  for (int16_t n = 1; n <= kPictures; ++n) {
    ui::Control& pict = list.Get("DspPict", n);
    pict.visible = n <= static_cast<int16_t>(files.size());
    if (!pict.visible) continue;
    pict.top = static_cast<float>(n - 1) * 300 + firstTop;
    pict.left = 30;
    pict.picture = files[static_cast<size_t>(n - 1)];
  }
}

float BarHeight(ui::Form& f, std::string_view bar) { return f.Get(bar).height / kTw; }

void ShowList(Program& p, ui::Form& list, int16_t item) {
  words::ShowPopupWindow(p, kPopupPictureList);
  ui::Show(p.os->windows, list);
  words::LoadMainWindowWords(p, 1, item);
}

}  // namespace

void RegisterPictureList(Program& p) {
  ui::Register(p.os->windows, std::string(kPictureList), [&p](ui::Form& f) { DesignPictureList(p, f); });
}

void OpenParaPictureList(Program& p, int16_t button) {
  ui::Ui& u = p.os->windows;
  ui::Form& main = MainWindow(p);
  ui::Form& list = ui::Load(u, kPictureList);
  const ScreenLayout& L = p.shell.layout;
  const float b = p.shell.metrics.WindowBorderPixels;
  if (button == 1) list.topmost = true;
  float top = 0;
  if (L.ParaToolbarAtBottom == 0) {
    float h = L.CommandBarMode != 1 && L.CmmdToolbarAtBottom == 0 ? BarHeight(main, "CmmdToolbar") : 0;
    h += BarHeight(main, "ParaToolbar");
    top = main.top + (p.shell.metrics.WindowCaptionPixels + h) * kTw;
  } else {
    float h = L.KbdToolbarAtBottom != 0 ? BarHeight(main, "KbdToolbar") : 0;
    if (L.MessToolbarAtBottom != 0) h += BarHeight(main, "MessToolbar");
    h += BarHeight(main, "ParaToolbar");
    top = main.top + main.height - (b + h) * kTw;
  }
  const float left = main.left + (button == 1 ? b * kTw : button == 30 ? 60 + 9105 : 60 + 13305);
  const float height = b * kTw + (button == 1 ? 3660 : 1260);
  const int16_t count = button == 1 ? 12 : 4;
  const int16_t first = button == 1 ? 1 : button == 30 ? 39 : 61;  // ParaList pictures
  const std::vector<std::string>& images = main.Get("ParaToolbar").imageList;
  std::vector<std::string> files;
  for (int16_t k = 0; k < count; ++k) {
    const size_t at = static_cast<size_t>(first + k - 1);
    files.push_back(at < images.size() ? images[at] : std::string());
  }
  FillPictures(list, files, 30);
  if (L.ParaToolbarAtBottom != 0) top -= height;  // the list opens upward from the toolbar
  ui::Move(u, list, left, top, b * kTw + 330, height);
  ShowList(p, list, button == 1 ? 3 : button == 30 ? 4 : 5);
}

void PickColourOrLineType(Program& p, int16_t i) {
  ShellState& sh = p.shell;
  sh.PictureListSource = 3;
  ui::Ui& u = p.os->windows;
  ui::Form& main = MainWindow(p);
  const ScreenLayout& L = sh.layout;
  if (i == kColourPicture) {
    ui::Form& list = ui::Load(u, kPictureList);
    const float b = sh.metrics.WindowBorderPixels;
    const float height = b * kTw + 2460;
    float top = 0;
    if (L.MessToolbarAtBottom != 0) {
      const float h = BarHeight(main, "MessToolbar") + (L.KbdToolbarAtBottom != 0 ? BarHeight(main, "KbdToolbar") : 0);
      top = main.top + main.height - (b + h) * kTw - height;
    } else {
      float h = sh.metrics.WindowCaptionPixels;
      if (L.CommandBarMode != 1 && L.CmmdToolbarAtBottom == 0) h += BarHeight(main, "CmmdToolbar");
      if (L.ParaToolbarAtBottom == 0) h += BarHeight(main, "ParaToolbar");
      h += BarHeight(main, "MessToolbar");
      top = main.top + h * kTw;
    }
    std::vector<std::string> files;
    for (int16_t k = 1; k <= kLineTypes; ++k) files.push_back(LineTypePicture(k));
    FillPictures(list, files, 30);
    ui::Move(u, list, main.Get("PictColor", kColourPicture).left + main.left, top, b * kTw + 450, height);
    ShowList(p, list, 6);
    return;
  }
  if (i < 0 || i > 5) return;
  const ColourSlot& c = kColours[i];
  int32_t colour = L.*c.colour;  // the dialog opens on the slot's colour
  words::ShowPopupWindow(p, -999);
  bool chosen = false;
  try {
    chosen = p.os->dialogs.ChooseColour(colour);
  } catch (const std::exception&) {
    chosen = false;
  }
  words::ShowPopupWindow(p, 0);
  if (!chosen) return;  // Cancel keeps the colour
  if (i == 0) store::ClearDrawingArea(p);
  sh.layout.*c.colour = colour;
  Journal(p, store::JournalLine().Int(-1).Int(c.slot).Int(colour).text());
  for (std::string_view family : c.families)
    if (p.command.record.CommandFamily == family) p.command.record.FamilyColour = colour;
  if (sh.MessToolbarMode == kViewColours) main.Get("PictColor", i).backColor = colour;
  if (i == 0) {
    main.Get("CadPict").backColor = colour;
    p.os->drawing.BackColor = colour;
    command::SetDrawingCursor(p);
    store::RedrawAll(p);
  }
}

void ApplyPictureListPick(Program& p, int16_t n) {
  ShellState& sh = p.shell;
  ui::Form* main = ui::FindForm(p.os->windows, kMainWindow);
  if (!main || n < 1 || n > kPictures) return;
  if (sh.PictureListSource == 3) {
    sh.layout.LineType = static_cast<int16_t>(n - 1);
    Journal(p, store::JournalLine().Int(-6).Int(0).Int(sh.layout.LineType).text());
    main->Get("PictColor", kColourPicture).picture = LineTypePicture(n);
    return;
  }
  if (sh.PictureListSource != 2) return;
  ui::Control& bar = main->Get("ParaToolbar");
  switch (sh.ParaToolbarButton) {
    case 1:
      command::CancelCommand(p);
      if (p.command.BusyMode != 0) return;
      command::SelectLayer(p, static_cast<int16_t>(n <= 6 ? n + 6 : n - 6), 0);
      bar.Button(1).image = n;
      break;
    case 30:
      sh.layout.switches.PieceDisplayMode = n;
      bar.Button(30).image = static_cast<int16_t>(38 + n);
      break;
    case 42:
      command::EraseRubberBand(p);
      sh.layout.CursorShape = static_cast<int16_t>(n - 1);
      bar.Button(42).image = static_cast<int16_t>(60 + n);
      break;
    default: break;
  }
}

}  // namespace tamsu::shell
