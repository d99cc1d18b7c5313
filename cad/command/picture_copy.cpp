// cad/command: the picture copies of the zoom window (view.h). A zoom window
// asked from the keyboard toolbar copies the picked rectangle of the drawing
// area, pixel for pixel, into the first free one of the six topmost windows
// CpyPictFrm1..6 (designed by the shell) instead of zooming. A copy keeps its
// pixels; its window's Unload frees the slot.
#include <algorithm>
#include <memory>
#include <string>

#include "cad/command/help.h"
#include "cad/command/view.h"
#include "cad/command/view_internal.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "common/vb_value.h"
#include "platform/canvas.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace ui = platform::ui;

bool CopyPictureWindow(Program& p, float x1, float y1, float x2, float y2) {
  auto& slots = p.command.CopyPictureSlots;
  platform::Canvas* drawing = p.drawing.devices.CadPict;
  if (!p.os || !drawing) return false;
  int k = 1;
  while (k <= 6 && slots[static_cast<size_t>(k)] != 0) ++k;
  if (k > 6) return false;  // all six shown: the rectangle zooms

  const float q = p.drawing.PickSize;
  const store::ViewRect& view = p.drawing.ViewWindow;
  const int32_t w = std::max<int32_t>(1, vb::CLng((x2 - x1) / q)), h = std::max<int32_t>(1, vb::CLng((y2 - y1) / q));
  const int32_t sx = vb::CLng((x1 - view.XMin) / q), sy = vb::CLng((view.YMax - y2) / q);
  slots[static_cast<size_t>(k)] = 1;

  ui::Ui& u = p.os->windows;
  ui::Form& form = ui::Load(u, "CpyPictFrm" + std::to_string(k));
  form.topmost = true;
  ui::Control& box = form.Get("CpyPictBox");
  form.caption = geomutil::FileNameOfPath(p.files.GraphFileName);
  const float frameW = form.width - ui::ClientWidth(u, form), frameH = form.height - ui::ClientHeight(u, form);
  box.left = box.top = 0;
  box.width = static_cast<float>(w) * ui::kTwipsPerPixel + 60;
  box.height = static_cast<float>(h) * ui::kTwipsPerPixel + 60;
  const float width = box.width + frameW, height = box.height + frameH;
  if (const ui::Form* main = geomutil::LoadedMainWindow(p)) {
    form.left = main->left + p.shell.metrics.DrawAreaLeftOffset;
    form.top = main->top + p.shell.metrics.DrawAreaTopOffset;
  }
  ui::Move(u, form, form.left, form.top, width, height);

  std::unique_ptr<platform::Canvas>& picture = p.shell.CopyPictures[static_cast<size_t>(k - 1)];
  picture = std::make_unique<platform::Canvas>(w, h);
  picture->PaintPicture(*drawing, sx, sy);
  box.raster = &picture->View();
  ui::Show(u, form);
  return true;
}

void PaintDrawingClip(Program& p, platform::Canvas& into, float x, float y) {
  const platform::Canvas* drawing = p.drawing.devices.CadPict;
  const float q = p.drawing.PickSize;
  if (!drawing || !(q > 0)) return;
  const store::ViewRect& view = p.drawing.ViewWindow;
  const float left = (x - view.XMin) / q - static_cast<float>(into.Width()) / 2;
  const float top = (view.YMax - y) / q - static_cast<float>(into.Height()) / 2;
  into.PaintPicture(*drawing, vb::CLng(left), vb::CLng(top));
}

void PaintHelpExampleClip(Program& p) {
  ui::Form* hp = p.os ? ui::FindForm(p.os->windows, kHelpWindowName) : nullptr;
  ui::Control* pict = hp ? hp->Find("PictExample") : nullptr;
  if (!pict) return;
  int32_t w = 0, h = 0;
  ui::ClientPixels(*pict, w, h);
  if (w < 1 || h < 1) return;
  std::unique_ptr<platform::Canvas>& clip = p.shell.HelpExampleClip;
  if (!clip || clip->Width() != w || clip->Height() != h) clip = std::make_unique<platform::Canvas>(w, h);
  clip->BackColor = p.shell.layout.BackgroundColour;
  clip->Cls();
  PaintDrawingClip(p, *clip, p.command.input.StepX[0], p.command.input.StepY[0]);
  pict->picture.clear();
  pict->raster = &clip->View();
}

}  // namespace tamsu::command
