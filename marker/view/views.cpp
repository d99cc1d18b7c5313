// marker/view: the frame, the view window and the scales (views.h).
#include "marker/view/views.h"

#include <algorithm>
#include <cmath>

#include "common/vb_value.h"
#include "marker/program.h"
#include "marker/view/draw.h"
#include "marker/view/redraw.h"
#include "platform/services.h"

namespace marker::view {

namespace ui = platform::ui;

namespace {

constexpr double kDegToRad = 0.017453292519943278;

ui::Form* Main(Program& p) { return p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr; }

int16_t ScrollInt(float v) { return vb::CInt(std::clamp(v, -32768.0f, 32767.0f)); }

// Both canvases and pictures take the user scale with (x1, y1) top-left.
void SetUserScale(Program& p, platform::Canvas* canvas, const char* picture, float left, float top, float width,
                  float height) {
  if (canvas) {
    canvas->ScaleLeft = left, canvas->ScaleTop = top, canvas->ScaleWidth = width, canvas->ScaleHeight = height;
  }
  if (ui::Form* f = Main(p))
    if (ui::Control* c = f->Find(picture)) {
      c->scale.mode = ui::Scale::User;
      c->scale.left = left, c->scale.top = top, c->scale.width = width, c->scale.height = height;
    }
}

}  // namespace

void MkWorldToView(const Program& p, float x, float y, float& vx, float& vy) {
  const MarkerView& v = p.view;
  if (v.MarkerUnitsPerPixel == 0) return;
  vx = (x - v.RotMirLeft) / v.MarkerUnitsPerPixel;
  vy = (y - v.RotMirBottom) / v.MarkerUnitsPerPixel;
}

void MkViewToWorld(const Program& p, float vx, float vy, float& x, float& y) {
  const MarkerView& v = p.view;
  x = vx * v.MarkerUnitsPerPixel + v.RotMirLeft;
  y = vy * v.MarkerUnitsPerPixel + v.RotMirBottom;
}

void ResetFabricView(Program& p) {
  MarkerView& v = p.view;
  if (ui::Form* f = Main(p)) {
    int32_t w = 0, h = 0;
    ui::ClientPixels(f->Get("FabricPict"), w, h);
    v.FabricPictWidthPx = static_cast<float>(std::max(1, w));
    v.FabricPictHeightPx = static_cast<float>(std::max(1, h));
  } else if (p.canvases.FabricPict) {
    v.FabricPictWidthPx = static_cast<float>(p.canvases.FabricPict->Width());
    v.FabricPictHeightPx = static_cast<float>(p.canvases.FabricPict->Height());
  }
  if (v.FabricPictHeightPx <= 0) return;
  v.MarkerOutputMode = 0;  // a reset shows the frame, not the whole marker
  v.FabricViewAspect = v.FabricPictWidthPx / v.FabricPictHeightPx;
  const float width = p.fabric.FabricWidth;
  v.FrameBase = {0, v.FabricViewAspect * width, 0, width};
  v.MarkerFrameRect = v.FrameBase;
  v.MarkerViewWindow = v.FrameBase;
  // The frame stands at the start: its offset and the overview's bar say so
  // too, or the next frame view would go back to the old place.
  v.FrameOffset = 0;
  v.FabricScrollValue = 0;
  v.FabricUnitsPerPixel = width / v.FabricPictHeightPx;
  SetupFabricScroll(p);
  BuildFabricFramePiece(p);
  SetupOverviewScale(p);
  PlaceOverviewBar(p);
}

void ResetMarkerFrame(Program& p) {
  MarkerView& v = p.view;
  v.FrameBase = {0, v.FabricViewAspect * p.fabric.FabricWidth, 0, p.fabric.FabricWidth};
  v.FrameOffset = 0;
  SetupMarkerViews(p);
}

void SetupMarkerViews(Program& p) {
  MarkerView& v = p.view;
  v.MarkerOutputMode = 0;
  if (v.FrameOffset < 0) v.FrameOffset = 0;
  v.MarkerFrameRect = {v.FrameOffset, v.FrameOffset + v.FrameBase.XMax, v.FrameBase.YMin, v.FrameBase.YMax};
  const float limit = p.fabric.MarkerLengthLimit;
  if (limit < v.MarkerFrameRect.XMax) {
    v.MarkerFrameRect.XMax = limit;
    v.MarkerFrameRect.XMin = limit - v.FrameBase.XMax + v.FrameBase.XMin;
    v.FrameOffset = v.MarkerFrameRect.XMin;
  }
  v.MarkerViewWindow = v.MarkerFrameRect;
  v.FabricScrollValue = 0;
  if (v.FabricPictHeightPx > 0) v.FabricUnitsPerPixel = (v.FrameBase.YMax - v.FrameBase.YMin) / v.FabricPictHeightPx;
  SetupFabricScroll(p);
  BuildFabricFramePiece(p);
  PlaceOverviewBar(p);
  ClearMarkerViews(p);
  RedrawMarker(p);
}

void FitMarkerView(Program& p) {
  MarkerView& v = p.view;
  MarkerWindow& w = v.MarkerViewWindow;
  if (v.MarkerOutputMode == 0 || v.MarkerOutputMode == 1) {
    const command::MarkerFabric& fab = p.fabric;
    w.XMin = v.FrameBase.XMin;
    w.YMin = v.FrameBase.YMin;
    float length = fab.UsedLength;
    if (fab.SlantValue != 0 && v.ViewSlantOption != 0) length = std::fabs(fab.SlantOffset) + fab.UsedLength;
    w.XMax = v.FrameBase.XMax / 5 >= length ? v.FrameBase.XMax : 5 * length;
    w.YMax = v.FabricViewAspect != 0 ? w.XMax / v.FabricViewAspect : w.XMax;
    for (int16_t k = 1; k <= p.pieces.MarkerPieceCount; ++k) {
      const files::MarkerPiece& piece = p.pieces.MarkerPieceTable[static_cast<size_t>(k)];
      if (piece.LaidFlag <= 0) continue;
      if (piece.PlacedYMax > w.YMax) {
        w.YMax = piece.PlacedYMax;
        w.XMax = (w.YMax - w.YMin) * v.FabricViewAspect;
      }
      if (piece.PlacedYMin < w.YMin) {
        w.YMin = piece.PlacedYMin;
        w.XMax = v.FabricViewAspect * (w.YMax - w.YMin);
      }
    }
  }
  if (v.MarkerOutputMode < 4 && v.FabricPictHeightPx > 0) v.FabricUnitsPerPixel = (w.YMax - w.YMin) / v.FabricPictHeightPx;
  if (v.MarkerOutputMode < 5) v.MarkerFrameRect = w;
  v.FabricScrollValue = 0;
  SetupFabricScroll(p);
  BuildFabricFramePiece(p);
  ClearMarkerViews(p);
  RedrawMarker(p);
}

void SetupFabricScroll(Program& p) {
  MarkerView& v = p.view;
  v.MarkerZoomFactor = 1;
  if (ui::Form* f = Main(p)) {
    ui::Ui& u = p.os->windows;
    ui::Control& fabric = f->Get("FabricPict");
    const float inner = ui::ClientWidth(u, *f);
    ui::Move(u, fabric, fabric.left, fabric.top, 5 * inner, fabric.height);
    ui::Control& hs = f->Get("FabricHScroll");
    hs.max = ScrollInt(hs.width / ui::kTwipsPerPixel * 4);
    hs.largeChange = std::max<int32_t>(1, ScrollInt(hs.width / ui::kTwipsPerPixel * 2 / 3));
    hs.value = std::clamp<int32_t>(ScrollInt(v.FabricScrollValue), hs.min, hs.max);
    f->Get("FabricVScroll").visible = false;
    ui::Control& info = f->Get("InfoMess");
    if (info.panels.size() >= 3) info.Panel(3).text = std::string(1, '1');  // not from a literal: gcc 12 warns falsely on that copy
  }
  v.MarkerUnitsPerPixel = v.FabricUnitsPerPixel;
  const MarkerWindow& w = v.MarkerViewWindow;
  const float upp = v.MarkerUnitsPerPixel;
  if (p.fabric.FabricWidth != 0)
    SetUserScale(p, p.canvases.FabricPict, "FabricPict", w.XMin, w.YMax, w.XMax + upp - w.XMin,
                 w.YMin - (2 * upp + w.YMax));
  // The palette's place in the fabric view's scale.
  if (ui::Form* f = Main(p)) {
    const ui::Control& rt = f->Get("RtMr");  // a child of FabricPict
    const float px = ui::kTwipsPerPixel;
    v.RotMirLeft = w.XMin + rt.left / px * upp;
    v.RotMirRight = v.RotMirLeft + rt.width / px * upp;
    v.RotMirTop = w.YMax - rt.top / px * upp;
    v.RotMirBottom = v.RotMirTop - rt.height / px * upp;
  }
}

void SetupOverviewScale(Program& p) {
  MarkerView& v = p.view;
  const MarkerWindow& b = v.FrameBase;
  const float left = b.XMin, top = b.YMax;
  float width = (b.XMax - b.XMin) * 5 + 1, height = b.YMin - b.YMax - 1;
  if (p.fabric.FabricWidth != 0) SetUserScale(p, p.canvases.oView, "oView", left, top, width, height);
  if (p.canvases.oView) width = static_cast<float>(p.canvases.oView->ScaleWidth),
                        height = static_cast<float>(p.canvases.oView->ScaleHeight);
  v.OverviewWindow = {left, left + width - 1, top + height + 1, top};
}

void PlaceOverviewBar(Program& p) {
  ui::Form* f = Main(p);
  if (!f) return;
  ui::Control& bar = f->Get("oViewScroll");
  ui::Control& over = f->Get("oView");
  // The inverse of the bar's own move (OverviewScrolled): one bar pixel is
  // one overview pixel. A frame past the bar's range leaves it at its end.
  const float widthPx = over.width / ui::kTwipsPerPixel;
  float at = 0;
  if (widthPx > 0 && over.scale.width > 0) at = std::round(p.view.FrameOffset / over.scale.width * widthPx);
  bar.value = std::clamp<int32_t>(ScrollInt(at), bar.min, bar.max);
  const float left = -static_cast<float>(bar.value) * ui::kTwipsPerPixel;
  if (over.left != left) ui::Move(p.os->windows, over, left, over.top, over.width, over.height);
}

void BuildFabricFramePiece(Program& p) {
  MarkerView& v = p.view;
  files::MarkerPiece& frame = p.pieces.MarkerPieceTable[0];
  files::PointStore& s = p.pieces.MarkerPointStore;
  const MarkerWindow& r = v.MarkerFrameRect;
  frame.FirstPoint = files::kFirstPointSlot;
  frame.OutlineCount = 5;
  frame.InnerCount = 0;
  const float xs[] = {r.XMin, r.XMax, r.XMax, r.XMin, r.XMin}, ys[] = {r.YMin, r.YMin, r.YMax, r.YMax, r.YMin};
  for (int k = 0; k < 5; ++k) {
    const size_t at = files::PointStore::At(files::kFirstPointSlot + k);
    // Built at every view: only a moved frame counts as a change.
    if (s.SourceX[at] != xs[k] || s.SourceY[at] != ys[k]) s.SourceChanged();
    s.SourceX[at] = s.PlacedX[at] = xs[k];
    s.SourceY[at] = s.PlacedY[at] = ys[k];
  }
  frame.PosX = (r.XMin + r.XMax) / 2;
  frame.PosY = (r.YMin + r.YMax) / 2;
  frame.XMin = frame.PlacedXMin = r.XMin;
  frame.XMax = frame.PlacedXMax = r.XMax;
  frame.YMin = frame.PlacedYMin = r.YMin;
  frame.YMax = frame.PlacedYMax = r.YMax;

  command::MarkerFabric& fab = p.fabric;
  if (fab.SlantValue == 0) {
    fab.SlantOffset = 0;
    return;
  }
  const float offset = fab.SlantMode == 0 ? static_cast<float>((v.FrameBase.YMax - v.FrameBase.YMin) *
                                                                std::tan(std::fabs(fab.SlantValue) * kDegToRad))
                                          : std::fabs(fab.SlantValue);
  fab.SlantOffset = offset;
  if (v.ViewSlantOption == 0) return;
  auto moveRight = [&](int k) {
    const size_t at = files::PointStore::At(files::kFirstPointSlot + k);
    if (s.SourceX[at] != r.XMin + offset) s.SourceChanged();
    s.SourceX[at] = s.PlacedX[at] = r.XMin + offset;
  };
  if (fab.SlantValue > 0) {
    moveRight(3);
  } else {
    fab.SlantOffset = -offset;
    moveRight(0);
    moveRight(4);
  }
}

void OverviewScrolled(Program& p) {
  ui::Form* f = Main(p);
  if (!f) return;
  ui::Ui& u = p.os->windows;
  ui::Control& bar = f->Get("oViewScroll");
  ui::Control& over = f->Get("oView");
  const float value = static_cast<float>(bar.value);
  ui::Move(u, over, -value * ui::kTwipsPerPixel, over.top, over.width, over.height);
  const float widthPx = over.width / ui::kTwipsPerPixel;
  if (widthPx > 0) p.view.FrameOffset = value / widthPx * over.scale.width;
  SetupMarkerViews(p);
}

void FabricScrolled(Program& p) {
  ui::Form* f = Main(p);
  if (!f) return;
  ui::Control& bar = f->Get("FabricHScroll");
  ui::Control& fabric = f->Get("FabricPict");
  ui::Move(p.os->windows, fabric, -static_cast<float>(bar.value) * ui::kTwipsPerPixel, fabric.top, fabric.width,
           fabric.height);
}

}  // namespace marker::view
