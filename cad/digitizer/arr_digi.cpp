// cad/digitizer: the tablet frames and the arrangement window ArrDigi
// (digitizer.h): four frames the size of the tablet side by side in the
// drawing, and 100 thumbnails of the digitized pieces of the current frame.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/command/help.h"
#include "cad/command/journal.h"
#include "cad/command/view.h"
#include "cad/digitizer/digitizer.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "platform/canvas.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kForm = "ArrDigi";
constexpr int16_t kPopupArrDigi = 1;
constexpr int32_t kThumbWidth = 68, kThumbHeight = 52;
constexpr float kNumberWidth = 24 * ui::kTwipsPerPixel, kNumberHeight = 13 * ui::kTwipsPerPixel;  // a slot's number
constexpr int32_t kButtonFace = 0xC0C0C0, kMarked = 0xFF0000;  // VB colours &H00BBGGRR: pure blue
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int16_t kHelpSlot = 4301, kHelpScroll = 4303;  // help codes of a slot and the scroll bar
constexpr int32_t kNewPiece = 0xFFC0C0;  // light blue: the slot of a piece just digitized or converted
constexpr float kFormWidth = 10620, kRowTwips = 780, kOneRowTwips = 1065, kCaptionRoom = 390;
constexpr int16_t kRows = 10, kPerRow = 10;
constexpr int32_t kScrollMax = kThumbHeight * (kRows - 1);
constexpr int16_t kLayerWork = 13;
constexpr int16_t kPickDigitizedPiece = 206;

ui::Form* Loaded(Program& p) { return p.os ? ui::FindForm(p.os->windows, kForm) : nullptr; }

int16_t& SlotEntry(Program& p, int16_t slot) {
  ArrDigiSlotTable& t = p.digitizer.ArrDigiSlots;
  const int16_t frame = std::clamp<int16_t>(t.CurrentFrame, 1, kTabletFrames);
  return t.SlotPiece[static_cast<size_t>(frame)][static_cast<size_t>(std::clamp<int16_t>(slot, 1, kArrDigiSlots))];
}

platform::Canvas& Picture(Program& p, int16_t slot) {
  auto& box = p.digitizer.SlotPictures[static_cast<size_t>(slot - 1)];
  if (!box) {
    box = std::make_unique<platform::Canvas>(kThumbWidth, kThumbHeight);
    box->BackColor = kButtonFace;  // an empty slot shows the button face
    box->Cls();
  }
  return *box;
}

void ShowPicture(Program& p, int16_t slot, int32_t colour) {
  platform::Canvas& c = Picture(p, slot);
  if (ui::Form* f = Loaded(p))
    if (ui::Control* box = f->Find("ArrP", slot)) {
      box->raster = &c.View();
      box->backColor = colour;
      // The slot's number stands on the slot's colour, white on the dark
      // marked blue, so it reads on every slot.
      if (ui::Control* number = f->Find("L", slot)) {
        number->backColor = colour;
        number->foreColor = colour == kMarked ? kWhite : -1;
      }
    }
}

// The slot's picture back in its colour, cleared.
void ClearPicture(Program& p, int16_t slot, int32_t colour) {
  platform::Canvas& c = Picture(p, slot);
  c.BackColor = colour;
  c.Cls();
  ShowPicture(p, slot, colour);
}

// The current slot is marked, or light blue while it holds the piece just
// registered; the others show the button face.
int32_t SlotColour(Program& p, int16_t slot) {
  if (p.digitizer.CurrentArrDigiSlot != slot) return kButtonFace;
  return Picture(p, slot).BackColor == kNewPiece ? kNewPiece : kMarked;
}

// The digitized piece of a slot of the current frame; 0 when it is empty or
// its piece is gone.
int16_t SlotPiece(Program& p, int16_t slot) {
  if (slot < 1 || slot > kArrDigiSlots) return 0;
  const int16_t number = SlotEntry(p, slot);
  return number == 0 ? 0 : geomutil::FindObjectByNumber(p, number);
}

void DrawPiece(Program& p, int16_t header, int16_t slot) {
  if (p.command.ReplayState[1] != 0) return;  // lines being re-issued draw nothing
  const store::ElementStore& s = p.store;
  const float xmin = s.ElemX[header], xmax = s.ElemY[header];
  const int16_t second = s.ElemNext[header];
  const float ymin = s.ElemX[second], ymax = s.ElemY[second];
  const float w = xmax - xmin, h = ymax - ymin;
  if (w == 0 && h == 0) return;
  const geomutil::ViewScale& v = p.viewScale;
  const float hw = v.FullXMax - v.FullXMin, hh = v.FullYMax - v.FullYMin;
  const float byHeight = kThumbHeight / (h * 7 / 8 + hh / 8), byWidth = kThumbWidth / (w * 7 / 8 + hw / 8);
  const float k = w == 0 ? byHeight : h == 0 ? byWidth : (w / h <= 4.0f / 3 ? byHeight : byWidth);
  if (!std::isfinite(k)) return;
  drafting::LoadOutlineBuffer(p, header, drafting::kOutlineRun);
  drafting::OutlineBuffer& o = p.outline;
  const float cx = (xmin + xmax) / 2, cy = (ymin + ymax) / 2;
  const auto u = [&](float x) { return (x - cx) * k + kThumbWidth / 2; };
  const auto vv = [&](float y) { return kThumbHeight / 2 - (y - cy) * k; };
  platform::Canvas& c = Picture(p, slot);
  if (o.Count >= 1) {
    c.Circle(u(o.X[1]), vv(o.Y[1]), 2, geomutil::PenColour(2, 0));
    for (int16_t i = 2; i <= o.Count; ++i)
      c.Line(u(o.X[i - 1]), vv(o.Y[i - 1]), u(o.X[i]), vv(o.Y[i]), geomutil::PenColour(5, 0));
  }
  o.Count = 0;
  ShowPicture(p, slot, SlotColour(p, slot));
}

// Every slot of the current frame drawn again (mode as DrawArrDigiThumbnail);
// an entry whose piece is gone is emptied.
void DrawAllSlots(Program& p, int16_t mode) {
  for (int16_t slot = 1; slot <= kArrDigiSlots; ++slot) {
    if (mode < 1) ClearPicture(p, slot, SlotColour(p, slot));
    if (mode == 0) continue;
    int16_t& entry = SlotEntry(p, slot);
    if (entry == 0) continue;
    const int16_t h = geomutil::FindObjectByNumber(p, entry);
    if (h == 0) entry = 0;
    else DrawPiece(p, h, slot);
  }
}

void PressFrameButton(Program& p, ui::Form& f) {
  const int16_t frame = p.digitizer.ArrDigiSlots.CurrentFrame;
  if (ui::Control* op = f.Find("FrameOp", frame); op && op->value != 1) ui::SetValue(p.os->windows, *op, 1);
}


// The current object let go: drawn again among all pieces, or the area cleared.
void ReleaseCurrentPiece(Program& p) {
  store::DrawTempPoints(p, 0);
  if (p.digitizer.SeeAllDigitizedPieces != 0) {
    if (p.store.CurrentObject != 0) store::DrawObject(p, p.store.CurrentObject, -1);
  } else {
    store::ClearDrawingArea(p);
  }
  p.store.CurrentObject = 0;
}

void PlaceSlots(Program& p, ui::Form& f) {
  const ui::Control* bar = f.Find("VScroll1");
  const int32_t value = bar ? bar->value : 0;
  for (int16_t i = 1; i <= kArrDigiSlots; ++i)
    if (ui::Control* box = f.Find("ArrP", i)) {
      const float top = static_cast<float>(((i - 1) / kPerRow) * kThumbHeight - value + 19) * ui::kTwipsPerPixel;
      const float left = static_cast<float>((i - 1) % kPerRow) * kThumbWidth * ui::kTwipsPerPixel;
      ui::Move(p.os->windows, *box, left, top, kThumbWidth * ui::kTwipsPerPixel, kThumbHeight * ui::kTwipsPerPixel);
      // The slot's number sits in its top-left corner and scrolls with it.
      if (ui::Control* number = f.Find("L", i))
        ui::Move(p.os->windows, *number, left + ui::kTwipsPerPixel, top + ui::kTwipsPerPixel, kNumberWidth,
                 kNumberHeight);
    }
}

void PlaceScrollBar(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  ui::Control& bar = f.Get("VScroll1");
  const float w = ui::ClientWidth(u, f), h = ui::ClientHeight(u, f);
  ui::Move(u, bar, w - 20 * ui::kTwipsPerPixel, 0, 20 * ui::kTwipsPerPixel, std::max(h, 50.0f));
}

// Height of one row of slots, two or up to ten rows; the width stays.
void Resize(Program& p, ui::Form& f) {
  ui::Ui& u = p.os->windows;
  const ui::FrameMetrics m = u.backend.Frame(f);
  const auto frame = static_cast<float>(2 * m.border + m.caption + m.menuBar);  // pixels
  const float oneRow = frame * ui::kTwipsPerPixel + kOneRowTwips;
  ui::Control& bar = f.Get("VScroll1");
  float height = oneRow;
  int32_t max = kScrollMax;
  if (f.height >= oneRow + kCaptionRoom) {
    const int32_t r = std::min<int32_t>(static_cast<int32_t>((f.height - oneRow + kCaptionRoom) / kRowTwips), kRows - 1);
    max = (kRows - 1 - r) * kThumbHeight;
    height = oneRow + static_cast<float>(r) * kRowTwips;
  }
  bar.max = max;
  if (bar.value > max) ui::SetValue(u, bar, max);
  if (f.width != kFormWidth || f.height != height) ui::Move(u, f, f.left, f.top, kFormWidth, height);
  PlaceScrollBar(p, f);
}

void ClickSlot(Program& p, int16_t i) {
  if (p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, kHelpSlot);
    return;
  }
  auto& r = p.command.record;
  const bool waiting = r.CurrentStep >= 1 && r.CurrentStep <= command::kMaxSteps;
  if (!waiting || r.StepKinds[static_cast<size_t>(r.CurrentStep - 1)] != kPickDigitizedPiece) {
    command::ClearCommand(p);
    r.CommandName = "Pdg_SelPdg";
    r.StepCount = 1;
    r.StepKinds[0] = kPickDigitizedPiece;
    r.RepeatStep = 0;
    words::LoadDigitizeFormWords(p, 1, 1);
    command::StartCommand(p);
  }
  command::StepInputBuffer& in = p.command.input;
  if (r.CommandName != "Gda_AnotherPdg") {
    DeselectArrDigiSlot(p, 0);
    SelectArrDigiSlot(p, i);
    if (p.store.CurrentObject != 0) command::AdvanceStep(p);
  } else {
    in.StepPickObject[0] = SlotPiece(p, i);
    in.StepPickObject2[0] = 0;
    command::AdvanceStep(p);
  }
  if (p.shell.MessToolbarMode == 22) p.shell.InfoPanels[0] = "Pat:" + std::to_string(SlotEntry(p, i));
  const int16_t obj = p.store.CurrentObject;
  if (obj != 0 && p.digitizer.ViewMaxPcsOption != 0) {
    const store::ElementStore& s = p.store;
    const float xmin = s.ElemX[obj], xmax = s.ElemY[obj];
    const float ymin = s.ElemX[s.ElemNext[obj]], ymax = s.ElemY[s.ElemNext[obj]];
    const float dx = (xmax - xmin) / 10, dy = (ymax - ymin) / 10;
    p.command.ViewState = 4;  // the second corner of a zoom window
    p.command.ZoomCorner = {xmin - dx, ymin - dy};
    p.shell.CursorX = xmax + 3 * dx, p.shell.CursorY = ymax + dy;
    // The view zooms onto the piece whichever toolbar was clicked last.
    int16_t& source = p.shell.PictureListSource;
    const int16_t clicked = source;
    source = 0;
    command::RunViewCommand(p, 6);
    source = clicked;
  }
}

void ClickFrame(Program& p, int16_t i) {
  DigitizerState& d = p.digitizer;
  if (i == d.ArrDigiSlots.CurrentFrame) return;
  command::ClearCommand(p);
  ShowArrDigiPalette(p);
  UnmarkArrDigiSlot(p);
  DrawAllSlots(p, 0);
  ReleaseCurrentPiece(p);
  d.ArrDigiSlots.CurrentFrame = i;
  SetTabletFrameOrigin(p);
}

void Unloaded(Program& p) {
  const store::LayerTable& l = p.layers;
  if (l.LayerPointFirst[kLayerWork] != 0 && l.LayerObjectFirst[kLayerWork] != 0) {
    const int16_t layer = p.layers.CurrentLayer;
    p.layers.CurrentLayer = kLayerWork;
    store::DrawLayerElements(p, 0);
    p.layers.CurrentLayer = layer;
  }
  store::ClearDrawingArea(p);
  store::DrawTempPoints(p, 0);
  store::RedrawAll(p);
  p.store.CurrentObject = 0;
  UnmarkArrDigiSlot(p);
  if (p.command.MacroLayer > 6) command::WriteJournalWord(p, "UsPcs=0" + p.command.SessionDateStamp);
  words::ShowPopupWindow(p, -kPopupArrDigi);
}

// What every showing of the palette does before it is shown.
void Arrive(Program& p) {
  PlaceArrDigiPalette(p);
  words::ShowPopupWindow(p, kPopupArrDigi);
  SelectTabletFrame(p);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Arrange DigiPcs Frame 1";
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  // Its scroll bar moves the rows of slots below the one shown: grown to
  // hold every slot, it would stand past the bottom of the screen.
  f.pagesItself = true;
  f.width = kFormWidth;
  for (int16_t k = 1; k <= kTabletFrames; ++k) {
    ui::Control& op = f.Add(ui::Kind::OptionButton, "FrameOp", nullptr, k);
    op.caption = "Frame " + std::to_string(k);
    ui::Move(p.os->windows, op, static_cast<float>(k - 1) * 1200, 0, 1200, 285);
    op.on.Click = [&p, k](ui::Control&) { ClickFrame(p, k); };
  }
  ui::Control& view = f.Add(ui::Kind::CheckBox, "ViewMaxPcs");
  view.caption = "ViewMaxPcs";
  ui::Move(p.os->windows, view, 4 * 1200, 0, 1500, 285);
  view.on.Click = [&p](ui::Control& c) { p.digitizer.ViewMaxPcsOption = static_cast<int16_t>(c.value); };
  f.Add(ui::Kind::CommandButton, "ZoomArr").visible = false;
  f.Add(ui::Kind::HScrollBar, "HScroll1").visible = false;
  for (int16_t i = 1; i <= kArrDigiSlots; ++i) {
    ui::Control& box = f.Add(ui::Kind::PictureBox, "ArrP", nullptr, i);
    box.backColor = kButtonFace;
    box.on.Click = [&p, i](ui::Control&) { ClickSlot(p, i); };
    ui::Control& number = f.Add(ui::Kind::Label, "L", nullptr, i);
    number.caption = std::to_string(i);
    number.backColor = kButtonFace;
    number.on.Click = [&p, i](ui::Control&) { ClickSlot(p, i); };  // the number is part of the slot
  }
  ui::Control& bar = f.Add(ui::Kind::VScrollBar, "VScroll1");
  bar.on.Change = bar.on.Scroll = [&p, &f](ui::Control&) {
    // In help mode the bar is explained; the slots still follow it.
    if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, kHelpScroll);
    PlaceSlots(p, f);
  };
  // Escape on the palette ends the command and the take, as on the main
  // window (the tablet's mode is ended before, by the key's preview).
  for (const auto& c : f.controls)
    c->on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) {
      if (e.keyCode != ui::vk::kEscape) return;
      command::ClearCommand(p);
      EndArrDigiSlotTake(p);
    };
  f.on.Load = [&p](ui::Form& g) {
    ui::Control& b = g.Get("VScroll1");
    b.value = 0;
    b.max = kScrollMax;
    b.smallChange = b.largeChange = kThumbHeight;
    PlaceScrollBar(p, g);
    PlaceSlots(p, g);
    Arrive(p);  // also when the engine loads it by name
  };
  f.on.Resize = [&p](ui::Form& g) { Resize(p, g); };
  f.on.Activate = [&p](ui::Form& g) {
    words::LoadDigitizeFormWords(p, 3, 0);
    DigitizerState& d = p.digitizer;
    ArrDigiSlotTable& t = d.ArrDigiSlots;
    if (t.CurrentFrame <= 0) t.CurrentFrame = 1;
    PressFrameButton(p, g);
    // The frame pressed is the one the tablet maps to: a frame made current
    // without its origin (a replayed pick of a piece in another frame) gets
    // it here, with its thumbnails.
    float ox = 0, oy = 0, cx = 0, cy = 0;
    TabletFrameGeometry(p, t.CurrentFrame, ox, oy, cx, cy);
    if (ox != d.TabletFrameOffsetX || oy != d.TabletFrameOffsetY || cx != d.TabletFrameCentreX ||
        cy != d.TabletFrameCentreY)
      SetTabletFrameOrigin(p);
    ui::Control& v = g.Get("ViewMaxPcs");
    v.value = p.digitizer.ViewMaxPcsOption != 0 ? 1 : 0;
  };
  // Hidden first: the redraw of the unload draws the drawing, not the
  // digitize view, which goes with the palette (it left the area black).
  f.on.Unload = [&p](ui::Form& g, int16_t&) {
    ui::Hide(p.os->windows, g);
    Unloaded(p);
  };
}

}  // namespace

void RegisterArrDigiWindow(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  if (!u.designs.contains(kForm)) ui::Register(u, std::string(kForm), [&p](ui::Form& f) { Design(p, f); });
}

void PlaceArrDigiPalette(Program& p) {
  ui::Ui& u = p.os->windows;
  ui::Form& f = ui::Load(u, kForm);
  f.topmost = true;
  f.height = 0;  // the resize rule brings it back to one row of slots
  Resize(p, f);
  if (ui::Form* main = ui::FindForm(u, "Tamsu"))
    ui::Move(u, f, main->left + main->width - f.width, main->top + main->height - f.height, f.width, f.height);
  f.Get("ViewMaxPcs").visible = true;
}

void ShowArrDigiPalette(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  ui::Form* f = ui::FindForm(u, kForm);
  if (f && f->visible) return;
  if (!f && !u.designs.contains(kForm)) {
    words::RefuseNotBuilt(p, std::string(kForm));  // a program that registered no window of the digitizer
    return;
  }
  if (f) Arrive(p);
  else f = &ui::Load(u, kForm);  // its Load places it
  ui::Show(u, *f);
}

void SelectTabletFrame(Program& p) {
  UnmarkArrDigiSlot(p);
  ArrDigiSlotTable& t = p.digitizer.ArrDigiSlots;
  if (t.CurrentFrame <= 0 || t.CurrentFrame > kTabletFrames) t.CurrentFrame = 1;
  if (ui::Form* f = Loaded(p)) {
    PressFrameButton(p, *f);
  }
  SetTabletFrameOrigin(p);
  store::ClearDrawingArea(p);
  store::DrawTempPoints(p, 0);
  p.store.CurrentObject = 0;
  store::RedrawAll(p);
}

void TabletFrameGeometry(const Program& p, int16_t frame, float& offsetX, float& offsetY, float& centreX,
                         float& centreY) {
  float wi = 48, hi = 36;  // inches
  switch (p.settings.DigitizerSetup.TabletSizeIndex) {
    case 0: wi = 12, hi = 12; break;
    case 1: wi = 18, hi = 12; break;
    case 2: wi = 24, hi = 18; break;
    case 3: wi = 36, hi = 24; break;
    case 5: wi = 60, hi = 44; break;
    default: break;
  }
  const float unit = p.settings.UnitFactor != 0 ? 25.4f / p.settings.UnitFactor : 1.0f;
  const float w = wi * unit, h = hi * unit;
  switch (frame) {
    case 1: offsetX = w, offsetY = 0, centreX = -w / 2, centreY = h / 2; break;
    case 3: offsetX = w, offsetY = h, centreX = -w / 2, centreY = -h / 2; break;
    case 4: offsetX = 0, offsetY = h, centreX = w / 2, centreY = -h / 2; break;
    default: offsetX = 0, offsetY = 0, centreX = w / 2, centreY = h / 2; break;
  }
}

void SetTabletFrameOrigin(Program& p) {
  // Cleared first: the pictures still hold the thumbnails of the frame before.
  DrawArrDigiThumbnail(p, 0, -1);
  DigitizerState& d = p.digitizer;
  TabletFrameGeometry(p, d.ArrDigiSlots.CurrentFrame, d.TabletFrameOffsetX, d.TabletFrameOffsetY, d.TabletFrameCentreX,
                      d.TabletFrameCentreY);
}

void DrawArrDigiThumbnail(Program& p, int16_t header, int16_t mode) {
  if (header == 0) return DrawAllSlots(p, mode);
  const int16_t slot = p.digitizer.CurrentArrDigiSlot;
  if (slot < 1 || slot > kArrDigiSlots) return;
  if (mode < 1) ClearPicture(p, slot, SlotColour(p, slot));
  if (mode == 0) return;
  DrawPiece(p, header, slot);
}

void UnmarkArrDigiSlot(Program& p) {
  DigitizerState& d = p.digitizer;
  const int16_t slot = d.CurrentArrDigiSlot;
  d.CurrentArrDigiSlot = 0;
  if (slot >= 1 && slot <= kArrDigiSlots) {
    ClearPicture(p, slot, kButtonFace);
    if (const int16_t h = SlotPiece(p, slot)) DrawPiece(p, h, slot);
  }
}

void RedrawArrDigiSlotsAfterReplay(Program& p) {
  p.digitizer.CurrentArrDigiSlot = 0;
  // The re-issued lines drew no thumbnail: a base-size replay filed its
  // pieces on cleared pictures. The replay is over, so they are drawn now.
  int16_t& reissued = p.command.ReplayState[1];
  const int16_t replaying = reissued;
  reissued = 0;
  for (int16_t slot = 1; slot <= kArrDigiSlots; ++slot)
    if (p.digitizer.SlotPictures[static_cast<size_t>(slot - 1)] || SlotEntry(p, slot) != 0) {
      ClearPicture(p, slot, kButtonFace);
      if (const int16_t h = SlotPiece(p, slot)) DrawPiece(p, h, slot);
    }
  reissued = replaying;
}

void ShowNewArrDigiSlot(Program& p, int16_t header, int16_t frameBefore) {
  const int16_t slot = p.digitizer.CurrentArrDigiSlot;
  if (slot < 1 || slot > kArrDigiSlots) return;
  Picture(p, slot).BackColor = kNewPiece;
  ShowPicture(p, slot, kNewPiece);
  if (p.digitizer.ArrDigiSlots.CurrentFrame == frameBefore) return DrawArrDigiThumbnail(p, header, -1);
  // The piece's frame is shown: its button pressed (the frame is current
  // already, so its click changes nothing), every thumbnail drawn.
  if (ui::Form* f = Loaded(p)) PressFrameButton(p, *f);
  SetTabletFrameOrigin(p);
}

void DeselectArrDigiSlot(Program& p, int16_t keepDrawing) {
  const int16_t slot = p.digitizer.CurrentArrDigiSlot;
  if (slot == 0) return;
  ClearPicture(p, slot, kButtonFace);
  if (const int16_t h = SlotPiece(p, slot)) DrawPiece(p, h, slot);
  // Shown after its drawing, which still finds the slot current and marks it.
  ShowPicture(p, slot, kButtonFace);
  if (keepDrawing != 0) return;
  ReleaseCurrentPiece(p);
}

void EndArrDigiSlotTake(Program& p) {
  const ui::Form* f = Loaded(p);
  if (!f || !f->visible || p.digitizer.CurrentArrDigiSlot == 0) return;
  DeselectArrDigiSlot(p, 0);
  p.digitizer.CurrentArrDigiSlot = 0;
}

void SelectArrDigiSlot(Program& p, int16_t slot) {
  command::StepInputBuffer& in = p.command.input;
  in.StepPickObject[0] = in.StepPickObject2[0] = 0;
  if (slot < 1 || slot > kArrDigiSlots) return;
  p.digitizer.CurrentArrDigiSlot = slot;
  ClearPicture(p, slot, kMarked);
  const int16_t h = SlotPiece(p, slot);
  if (h == 0) return;
  in.StepPickObject[0] = h;
  p.store.CurrentObject = h;
  DrawArrDigiThumbnail(p, h, 1);
}

}  // namespace tamsu::digitizer
