// marker/shell: the screen dialog ScrnFrm, "Edit Screen" (screen_layout.h).
#include <algorithm>

#include "common/vb_value.h"
#include "marker/program.h"
#include "marker/shell/stock_panel.h"
#include "marker/shell/main_window.h"
#include "marker/shell/screen_layout.h"
#include "marker/words/forms.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;

constexpr float kTw = ui::kTwipsPerPixel;
constexpr int16_t kScreenFormNumber = 10;

ui::Control& Frame(ui::Form& f, const char* name, const char* caption, float left, float top, float width,
                   float height) {
  ui::Control& c = f.Add(ui::Kind::Frame, name);
  c.caption = caption;
  c.left = left * kTw, c.top = top * kTw, c.width = width * kTw, c.height = height * kTw;
  return c;
}

ui::Control& Box(ui::Form& f, ui::Kind kind, const char* name, ui::Control* in, int16_t index, const char* caption,
                 float left, float top, float width = 90) {
  ui::Control& c = f.Add(kind, name, in, index);
  c.caption = caption;
  c.left = left * kTw, c.top = top * kTw, c.width = width * kTw, c.height = 18 * kTw;
  return c;
}

// A click raised by the dialog's own filling does nothing.
template <class F>
auto Guarded(Program& p, F f) {
  return [&p, f](ui::Control& c) {
    if (p.shell.layout.ScreenDialogLoading != 0) return;
    f(c);
  };
}

void SetQuietly(Program& p, ui::Control& c, int32_t value) {
  int16_t& loading = p.shell.layout.ScreenDialogLoading;
  const int16_t was = loading;
  loading = 1;
  ui::SetValue(p.os->windows, c, value);
  loading = was;
}

void Design(Program& p, ui::Form& f) {
  ScreenSettings& s = p.shell.screen;
  f.caption = "Edit Screen";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  ui::Control& main = Frame(f, "MainCmmdFrame", "MainCommand", 6, 6, 120, 60);
  ui::Control& menu = Box(f, ui::Kind::CheckBox, "DspMenuChk", &main, -1, "Menu", 8, 16);
  ui::Control& tool = Box(f, ui::Kind::CheckBox, "DspToolBarChk", &main, -1, "Tool Bar", 8, 36);
  auto relayout = [&p] { LayoutMarkerToolbars(p); };
  menu.on.Click = Guarded(p, [&p, &s, relayout](ui::Control& c) {
    ui::Control& other = c.form->Get("DspToolBarChk");
    if (c.value != 0) {
      s.MenuDisplayMode = other.value == 0 ? int16_t{1} : int16_t{0};
    } else {
      s.MenuDisplayMode = 2;
      SetQuietly(p, other, 1);
    }
    relayout();
  });
  tool.on.Click = Guarded(p, [&p, &s, relayout](ui::Control& c) {
    ui::Control& other = c.form->Get("DspMenuChk");
    if (c.value != 0) {
      s.MenuDisplayMode = other.value == 0 ? int16_t{2} : int16_t{0};
    } else {
      s.MenuDisplayMode = 1;
      SetQuietly(p, other, 1);
    }
    relayout();
  });

  const struct {
    const char* frame;
    const char* caption;
    const char* option;
    int16_t ScreenSettings::*place;
  } kPlaces[] = {{"CmmdToolbarFrame", "CmmdToolbar", "CmmdTopBottomOp", &ScreenSettings::CmmdToolbarPlace},
                 {"ParaToolbarFrame", "ParaToolbar", "ParaTopBottomOp", &ScreenSettings::ParaToolbarPlace},
                 {"PssToolbarFrame", "PssToolbar", "PssTopBottomOp", &ScreenSettings::PssToolbarPlace}};
  float left = 132;
  for (const auto& k : kPlaces) {
    ui::Control& fr = Frame(f, k.frame, k.caption, left, 6, 120, 60);
    for (int16_t i = 0; i <= 1; ++i) {
      ui::Control& o = Box(f, ui::Kind::OptionButton, k.option, &fr, i, i == 0 ? "Top" : "Bottom", 8, 16 + 20 * i);
      auto place = k.place;
      o.on.Click = Guarded(p, [&s, place, relayout](ui::Control& c) {
        if (c.value == 0) return;
        s.*place = c.index;
        relayout();
      });
    }
    left += 126;
  }

  ui::Control& stock = Frame(f, "StockPcsFrame", "Piece Stock", 6, 72, 120, 60);
  Box(f, ui::Kind::CheckBox, "StockPcsTopChk", &stock, -1, "Top", 8, 16).on.Click =
      Guarded(p, [&p, &s, relayout](ui::Control& c) {
        s.StockPanelTop = static_cast<int16_t>(c.value);
        if (p.pieces.GarmentCodeCount != 0) RefreshStockPanel(p);
        else LayoutStockPanel(p);
        relayout();
      });
  Box(f, ui::Kind::CheckBox, "SameLevelChk", &stock, -1, "Same Level", 8, 36).on.Click =
      Guarded(p, [&p, &s](ui::Control& c) {
        s.StockSameLevelFlag = static_cast<int16_t>(c.value);
        p.shell.layout.StockStripWideFlag = 0;
        if (c.value == 0)
          if (ui::Form* m = ui::FindForm(p.os->windows, kMarkerWindow))
            m->Get("ArrPcs").width = ui::ClientWidth(p.os->windows, *m);
        LayoutMarkerScreen(p, 1);
        // A new layout: drawn once with no code (which forgets the old one),
        // then with the code.
        files::MarkerPieceSet& m = p.pieces;
        const int16_t code = m.CurrentStyleCode;
        int16_t all = 0;
        m.CurrentStyleCode = 0;
        DrawStockPieces(p, all);
        m.CurrentStyleCode = code;
        DrawStockPieces(p, all);
        UpdateStockCountLabels(p);
      });
  Box(f, ui::Kind::CheckBox, "FixMarkFrm", nullptr, -1, "Fix Vudo Form", 138, 88, 110).on.Click =
      Guarded(p, [&p, &s](ui::Control& c) {
        ui::Form* m = ui::FindForm(p.os->windows, kMarkerWindow);
        // The size is kept in 16 bits of twips: a larger window is held at the largest.
        auto twips = [](float v) { return static_cast<int16_t>(std::clamp<int32_t>(vb::CLng(v), 0, 32767)); };
        s.FixedWindowWidth = c.value != 0 && m ? twips(m->width) : int16_t{0};
        s.FixedWindowHeight = c.value != 0 && m ? twips(m->height) : int16_t{0};
      });
  ui::Control& save = Box(f, ui::Kind::CommandButton, "SaveScrn", nullptr, -1, "Save", 264, 84, 80);
  save.height = 24 * kTw;
  save.on.Click = [&p](ui::Control&) {
    if (MkSaveScreenSettings(p)) words::LoadMarkerFileWords(p, 6, 10);
  };
  for (int16_t i = 1; i <= 12; ++i) {
    const float x = 6 + static_cast<float>((i - 1) % 6) * 64, y = 140 + static_cast<float>((i - 1) / 6) * 24;
    ui::Control& lab = Box(f, ui::Kind::Label, "PenLab", nullptr, i, "", x, y, 30);
    lab.caption = "Pen" + std::to_string(i);
    ui::Control& sw = f.Add(ui::Kind::PictureBox, "PenColor", nullptr, i);
    sw.left = (x + 32) * kTw, sw.top = y * kTw, sw.width = 24 * kTw, sw.height = 18 * kTw;
    sw.on.Click = [&p, &s](ui::Control& c) {
      words::ShowMarkerForm(p, words::kHideAllForms);
      int32_t colour = s.PenColourTable[static_cast<size_t>(c.index - 1)];
      if (p.os->dialogs.ChooseColour(colour)) {
        s.PenColourTable[static_cast<size_t>(c.index - 1)] = colour;
        c.backColor = colour;
      }
      words::ShowMarkerForm(p, words::kShowAllForms);
    };
  }

  f.on.Load = [&p, &s](ui::Form& form) {
    int16_t& loading = p.shell.layout.ScreenDialogLoading;
    loading = 1;
    ui::Ui& u = p.os->windows;
    ui::SetValue(u, form.Get("CmmdTopBottomOp", s.CmmdToolbarPlace == 0 ? 0 : 1), 1);
    ui::SetValue(u, form.Get("ParaTopBottomOp", s.ParaToolbarPlace == 0 ? 0 : 1), 1);
    ui::SetValue(u, form.Get("PssTopBottomOp", s.PssToolbarPlace == 0 ? 0 : 1), 1);
    ui::SetValue(u, form.Get("StockPcsTopChk"), s.StockPanelTop != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("SameLevelChk"), s.StockSameLevelFlag != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("DspMenuChk"), s.MenuDisplayMode != 2 ? 1 : 0);
    ui::SetValue(u, form.Get("DspToolBarChk"), s.MenuDisplayMode != 1 ? 1 : 0);
    loading = 0;
  };
  f.on.Activate = [&p, &s](ui::Form& form) {
    SetQuietly(p, form.Get("FixMarkFrm"), s.FixedWindowWidth != 0 ? 1 : 0);
    for (int16_t i = 1; i <= 12; ++i) form.Get("PenColor", i).backColor = s.PenColourTable[static_cast<size_t>(i - 1)];
  };
  f.on.Resize = [&p](ui::Form& form) {
    const float h = p.shell.WindowFrameHeight * kTw + 2535;
    if (form.width != 6000 || form.height != h) ui::Move(p.os->windows, form, form.left, form.top, 6000, h);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { words::ShowMarkerForm(p, -kScreenFormNumber); };
}

}  // namespace

void RegisterScreenDialog(Program& p) {
  ui::Register(p.os->windows, "ScrnFrm", [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::shell
