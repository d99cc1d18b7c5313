// cad/shell: the tool-form manager (contract in tool_forms.h).
#include "cad/shell/tool_forms.h"

#include <algorithm>

#include "cad/files/graph_files.h"
#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/menus.h"
#include "cad/words/popups.h"
#include "cad/shell/shell_state.h"
#include "common/vb_value.h"
#include "cad/command/help.h"
#include "cad/digitizer/digitizer.h"
#include "cad/settings/settings_window.h"
#include "cad/words/form_words.h"
#include "cad/words/not_built.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace {

namespace ui = platform::ui;
using W = WordLoader;

constexpr ToolFormEntry kToolForms[] = {
    {1400, "GFileFrm", W::File, 4, -1, 1, 4},          {1450, "OutsideFrm", W::File, 9, -1, 0, 0},
    {1500, "GradeFrm", W::File, 5, -1, 2, 12},         {1600, "PlotFrm", W::File, 6, -1, 3, 8},
    {1700, "PrintFrm", W::File, 7, -1, 4, 9},          {1800, "TemplateFrm", W::Geometry, 5, -1, 36, 10},
    {2000, "PtFrm", W::Geometry, 0, -1, 5, 15},        {2100, "LnCrFrm", W::Geometry, 1, 2, 6, 16},
    {2200, "EasyPcsFrm", W::Geometry, 3, -1, 7, 17},   {3000, "SegFrm", W::Pattern, 0, -1, 8, 0},
    {3100, "ArcFrm", W::Pattern, 2, -1, 10, 0},        {3200, "CirFrm", W::Pattern, 1, -1, 9, 0},
    {3300, "CrvFrm", W::Pattern, 3, -1, 11, 0},        {3400, "DelEleFrm", W::Pattern, 4, -1, 12, 0},
    {4000, "ArrangeFrm", W::Digitize, 0, -1, 13, 19},  {4100, "GCopyFrm", W::Digitize, 1, -1, 14, 20},
    {4200, "GrdDataFrm", W::Digitize, 2, -1, 15, 21},  {5000, "PieceFrm", W::Piece, 0, -1, 16, 23},
    {5100, "TraceFrm", W::Piece, 1, -1, 17, 0},        {5200, "ModifyFrm", W::Piece, 2, -1, 18, 24},
    {5300, "MeasureFrm", W::Piece, 3, -1, 19, 25},     {5400, "CutFrm", W::Piece, 4, -1, 20, 26},
    {5500, "FacingFrm", W::Piece, 5, -1, 21, 27},      {5600, "DartFrm", W::Piece, 6, -1, 22, 28},
    {5700, "TransPcsFrm", W::Piece, 7, -1, 23, 29},    {5800, "SeamFrm", W::Piece, 8, -1, 24, 30},
    {5900, "NotchFrm", W::Piece, 9, -1, 25, 31},       {6000, "SymFrm", W::Piece, 10, -1, 26, 32},
    {6100, "ContextFrm", W::Piece, 11, -1, 27, 33},    {6200, "GrainFrm", W::Piece, 12, -1, 28, 34},
    {7000, "DimFrm", W::Annotation, 0, -1, 29, 0},     {7100, "TextFrm", W::Annotation, 1, -1, 30, 0},
    {7200, "HatchFrm", W::Annotation, 2, -1, 31, 0},   {8000, "SelGeoFrm", W::Workspace, 0, -1, 32, 0},
    {8100, "SelEleFrm", W::Workspace, 1, -1, 33, 0},   {8200, "SelPatFrm", W::Workspace, 2, -1, 34, 0},
    {8300, "ConversionFrm", W::Workspace, 3, -1, 35, 36},
};

constexpr int16_t kOutsideFrm = 1450;

struct PopupEntry {
  int16_t code;
  std::string_view form;
};
constexpr PopupEntry kPopupForms[] = {
    {1000, "LoadPic"}, {1200, "SetFrm"}, {1300, "SizeFrm"}, {9000, "UndoFrm"}, {9100, "FormulaFrm"},
};

// The pop-up window of a code; empty for a code that opens none.
std::string_view PopupWindowOf(int16_t code) {
  for (const PopupEntry& e : kPopupForms)
    if (e.code == code) return e.form;
  return {};
}

// The window a code opens, pop-up or palette; empty for a code of neither table.
std::string_view WindowOf(int16_t code) {
  if (std::string_view popup = PopupWindowOf(code); !popup.empty()) return popup;
  const ToolFormEntry* e = FindToolForm(code);
  return e ? e->form : std::string_view{};
}

bool InDigitizingGroup(int16_t code) { return code == 4000 || code == 4100 || code == 4200; }

ui::Ui& Windows(Program& p) { return p.os->windows; }

bool Designed(Program& p, std::string_view name) {
  ui::Ui& u = Windows(p);
  return ui::FindForm(u, name) || u.designs.find(name) != u.designs.end();
}

// The form of a palette or pop-up window, loaded when needed; null when the
// form is not part of the program (no design registered for it).
ui::Form* FormOf(Program& p, std::string_view name) {
  if (!Designed(p, name)) return nullptr;
  ui::Ui& u = Windows(p);
  if (ui::Form* f = ui::FindForm(u, name)) return f;
  return &ui::Load(u, name);
}

void LoadWords(Program& p, WordLoader loader, int16_t group, int16_t item) {
  if (group < 0) return;
  switch (loader) {
    case W::None: break;
    case W::File: words::LoadFileFormWords(p, group, item); break;
    case W::Geometry: words::LoadGeometryFormWords(p, group, item); break;
    case W::Pattern: words::LoadPatternFormWords(p, group, item); break;
    case W::Digitize: words::LoadDigitizeFormWords(p, group, item); break;
    case W::Piece: words::LoadPieceFormWords(p, group, item); break;
    case W::Annotation: words::LoadAnnotationFormWords(p, group, item); break;
    case W::Workspace: words::LoadWorkspaceFormWords(p, group, item); break;
    case W::Undo: words::LoadUndoFormWords(p, group, item); break;
  }
}

// Outer twips of the drawing area's corner on the screen.
float AreaTop(Program& p, const ui::Form& main) { return main.top + p.shell.metrics.DrawAreaTopOffset; }
float AreaLeft(Program& p, const ui::Form& main) { return main.left + p.shell.metrics.DrawAreaLeftOffset; }

// The frame of a form in pixels: its outer height less its client height.
float CaptionPixels(Program& p, const ui::Form& f) { return (f.height - ui::ClientHeight(Windows(p), f)) / ui::kTwipsPerPixel; }

// The words a pop-up form takes each time it is shown. The settings window
// chooses its peripheral before the words of the chosen one.
void PopupWords(Program& p, int16_t code) {
  switch (code) {
    case 1000: return LoadWords(p, W::File, 0, 0);
    case 1200:
      LoadWords(p, W::File, 1, 0);
      if (ui::Form* f = ui::FindForm(Windows(p), "SetFrm"))
        if (ui::Control* peri = f->Find("Peri"); peri && peri->listIndex < 0 && !peri->items.empty())
          ui::SetListIndex(Windows(p), *peri, 0);
      LoadWords(p, W::File, 1, 1);
      LoadWords(p, W::File, 1, 10);
      return;
    case 1300:
      LoadWords(p, W::File, 2, 0);
      LoadWords(p, W::File, 2, 40);
      return;
    case 9000: return LoadWords(p, W::Undo, 1, 0);
    default: return;
  }
}

// A pop-up form whose design ShowToolForm has found.
void ShowPopupForm(Program& p, int16_t code) {
  ui::Ui& u = Windows(p);
  ui::Form& main = MainWindow(p);
  const float top = AreaTop(p, main), left = AreaLeft(p, main);
  const float dialogHeight = (p.shell.DialogFrameHeight + 257) * ui::kTwipsPerPixel;
  switch (code) {
    case 1000: {
      ui::Form* f = FormOf(p, "LoadPic");
      if (!f) return;
      f->topmost = true;
      ui::Move(u, *f, left, top, std::max(f->width, 1800.0f), std::max(f->height, 1200.0f));
      words::ShowPopupWindow(p, 7);
      ui::Show(u, *f);
      PopupWords(p, code);
      return;
    }
    case 1200: {
      ui::Form* f = FormOf(p, "SetFrm");
      if (!f) return;
      f->topmost = true;
      ui::Move(u, *f, left + 2400, top, 7800, dialogHeight);
      PopupWords(p, code);
      words::ShowPopupWindow(p, 11);
      ui::Show(u, *f);
      return;
    }
    case 1300: {
      ui::Form* f = FormOf(p, "SizeFrm");
      if (!f) return;
      f->topmost = true;
      if (f->windowState == ui::WindowState::Normal) ui::Move(u, *f, left + 2400, top, 7800, dialogHeight);
      PopupWords(p, code);
      words::ShowPopupWindow(p, 12);
      ui::Show(u, *f);
      return;
    }
    case 9000: {
      ui::Form* f = FormOf(p, "UndoFrm");
      if (!f) return;
      f->topmost = true;
      p.shell.ToolCaptionHeight = CaptionPixels(p, *f);
      ui::Move(u, *f, left, top, 5550, p.shell.ToolCaptionHeight * ui::kTwipsPerPixel + 630);
      words::ShowPopupWindow(p, 15);
      ui::Show(u, *f);
      PopupWords(p, code);
      return;
    }
    case 9100: {
      ui::Form* f = FormOf(p, "FormulaFrm");
      if (!f) return;
      f->topmost = true;
      const ui::Form* undo = FormOf(p, "UndoFrm");  // its width places the list beside it
      const float beside = undo ? undo->width : 0.0f;
      p.shell.ToolCaptionHeight = CaptionPixels(p, *f);
      ui::Move(u, *f, left + beside, top, 4800, p.shell.ToolCaptionHeight * ui::kTwipsPerPixel + 630);
      words::ShowPopupWindow(p, 5);
      ui::Show(u, *f);
      return;
    }
    default: return;
  }
}

// The DspCmmdList picture of header number n; none for 0.
std::string HeaderPictureFile(int16_t n) {
  if (n <= 0) return {};
  return "C:\\ProTamsu\\DazEdev\\Picture\\DspCmmdList" + std::string(n < 10 ? "0" : "") + std::to_string(n) + ".png";
}

void EmptyHeader(ui::Form& main, int16_t i) {
  main.Get("DspCmmdImage", i).picture.clear();
  main.Get("DspCmmdLabel", i).caption.clear();
}

void ReleaseSlot(Program& p, ui::Form& main, int16_t i, int16_t requested) {
  EmptyHeader(main, i);
  const int16_t c = p.shell.ShownToolForms[static_cast<size_t>(i)];
  p.shell.HeaderPictures[static_cast<size_t>(i)] = 0;
  const ToolFormEntry* e = FindToolForm(c);
  if (!e) return;
  ui::Form* f = ui::FindForm(Windows(p), e->form);
  if (!f) return;
  if (InDigitizingGroup(c) && InDigitizingGroup(requested)) ui::Hide(Windows(p), *f);
  else ui::Unload(Windows(p), *f);
}

// The slot's outer left edge in twips, in 32 bits.
int32_t SlotLeft(Program& p, const ui::Form& main, int16_t i) {
  const float border = p.shell.metrics.WindowBorderPixels;
  const bool maximised = main.windowState == ui::WindowState::Maximized;
  int32_t left = 0;
  if (p.shell.layout.LeftRightOption == 0) {
    left = vb::CLng((border + 1) * ui::kTwipsPerPixel + main.left);
    if (maximised || i > 0) left += 15;
  } else {
    left = vb::CLng((border + 3) * ui::kTwipsPerPixel + main.left);
    ui::Form& m = const_cast<ui::Form&>(main);
    float edge = 0;
    if (p.shell.layout.DrawAreaOption != 0) {
      const ui::Control& hs = m.Get("CadPictHScroll");
      edge = (hs.left + hs.width) / ui::kTwipsPerPixel;
    } else {
      edge = m.Get("CadPict").width / ui::kTwipsPerPixel;
    }
    left = vb::CLng(edge * ui::kTwipsPerPixel + static_cast<float>(left));
    if (maximised) left -= 15;
  }
  return left + i * 1800;
}

void KeysToDrawing(Program& p) {
  ui::Form* main = FormOf(p, kMainWindow);
  ui::Control* cad = main ? main->Find("CadPict") : nullptr;
  if (main && main->visible && cad && cad->visible && cad->enabled) ui::SetFocus(Windows(p), *cad);
}

void FillSlot(Program& p, ui::Form& main, int16_t i, float top, float left, float height) {
  ui::Ui& u = Windows(p);
  const int16_t c = p.shell.ShownToolForms[static_cast<size_t>(i)];
  if (c == 0) {
    EmptyHeader(main, i);
    p.shell.HeaderPictures[static_cast<size_t>(i)] = 0;
  } else if (const ToolFormEntry* e = FindToolForm(c)) {
    if (InDigitizingGroup(c)) digitizer::ShowArrDigiPalette(p);
    if (ui::Form* f = FormOf(p, e->form)) {
      // A panel of the command area: the slot's screen position less the
      // area's own, so the palette moves with the window and never floats.
      ui::Control& area = main.Get("CmmdArea");
      float areaX = 0, areaY = 0;
      ui::ScreenOrigin(u, area, areaX, areaY);
      f->host = &area;
      // A click on the palette where no control stands gives the keys back
      // to the drawing area, and so to the step that waits, as a click in
      // the drawing does.
      if (!f->on.Click) f->on.Click = [&p](ui::Form&) { KeysToDrawing(p); };
      // So does a click on its boxes and buttons, which take no typing.
      f->leavesKeys = true;
      ui::Move(u, *f, left - areaX, top - areaY, kToolFormWidth, height);
      ui::Show(u, *f);
      LoadWords(p, e->loader, e->group, 0);
      LoadWords(p, e->loader, e->group2, 0);
      // A panel is never the active window; what a palette does on
      // activation it does each time it is shown.
      if (f->on.Activate) f->on.Activate(*f);
      if (c != kOutsideFrm) {
        if (e->button != 0) p.shell.CmmdToolbarPressedButton = e->button;
        p.shell.HeaderPictures[static_cast<size_t>(i)] = e->picture;
        main.Get("DspCmmdImage", i).picture = HeaderPictureFile(e->picture);
      }
      // Every palette's slot is titled, the outside-file one too (it has no
      // toolbar button or picture of its own).
      main.Get("DspCmmdLabel", i).caption = f->caption;
    }
  }
  ui::DoEvents(u);
}

void LayoutSlots(Program& p, int16_t requested) {
  ui::Ui& u = Windows(p);
  ui::Form& main = MainWindow(p);
  if (main.windowState == ui::WindowState::Minimized) return;
  const float areaPx = main.Get("CmmdArea").height / ui::kTwipsPerPixel;
  // A palette stands 26 pixels down in the area (under the headers): it is
  // as much shorter, so its bottom row stays inside the area.
  const float height = std::max(0.0f, (areaPx - 26) * ui::kTwipsPerPixel);
  const float top = static_cast<float>(vb::CLng(AreaTop(p, main) + 375));
  for (int16_t i = std::clamp<int16_t>(p.shell.layout.CmmdAreaOption, 0, 2); i >= 0; --i)
    FillSlot(p, main, i, top, static_cast<float>(SlotLeft(p, main, i)), height);
  if (p.shell.CmmdToolbarPressedButton != 0) main.Get("CmmdToolbar").Button(p.shell.CmmdToolbarPressedButton).value = 1;
  if (p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, requested);
  if (p.shell.DrawAreaFocusLost) {
    ui::Control& cad = main.Get("CadPict");
    if (main.visible && cad.visible && cad.enabled) ui::SetFocus(u, cad);
  }
}

}  // namespace

std::string_view ToolFormWindowOf(int16_t code) { return WindowOf(code); }

std::span<const ToolFormEntry> ToolForms() { return kToolForms; }

const ToolFormEntry* FindToolForm(int16_t code) {
  for (const ToolFormEntry& e : kToolForms)
    if (e.code == code) return &e;
  return nullptr;
}

bool ToolFormVisible(Program& p, int16_t code) {
  const ToolFormEntry* e = FindToolForm(code);
  const ui::Form* f = e && p.os ? ui::FindForm(Windows(p), e->form) : nullptr;
  return f && f->visible;
}

bool ToolFormDesigned(Program& p, int16_t code) {
  if (code == kHideToolForms || code == kRelayToolForms) return true;
  if (!p.os) return false;
  const std::string_view form = WindowOf(code);
  return !form.empty() && Designed(p, form);
}

void ShowToolForm(Program& p, int16_t code) {
  if (!p.os) return;
  if (!ToolFormDesigned(p, code)) {
    // Nothing moves: the palettes standing stay, and the user is told. In
    // help mode a palette's help is shown as for one that opens.
    const std::string_view form = WindowOf(code);
    if (FindToolForm(code) && p.command.HelpWindowVisible) command::ShowMenuCodeHelp(p, code);
    // The digitizing items open their frames window, as when the palette stands.
    if (InDigitizingGroup(code) && Designed(p, "ArrDigi")) digitizer::ShowArrDigiPalette(p);
    // The user is told the window by the caption of the item that asked
    // for it, in the user's words, never by its internal name.
    const std::string caption = MenuCaptionOf(p, code);
    words::RefuseNotBuilt(p, !caption.empty() ? caption
                             : form.empty()   ? "shell::ShowToolForm " + std::to_string(code)
                                              : std::string(form));
    return;
  }
  if (!PopupWindowOf(code).empty()) {
    ShowPopupForm(p, code);
    return;
  }
  auto& slots = p.shell.ShownToolForms;
  const int16_t last = std::clamp<int16_t>(p.shell.layout.CmmdAreaOption, 0, 2);
  if (code == kRelayToolForms) {
    if (slots[0] == 0) return;
    LayoutSlots(p, code);
    return;
  }
  ui::Form& main = MainWindow(p);
  if (p.shell.CmmdToolbarPressedButton != 0) {
    main.Get("CmmdToolbar").Button(p.shell.CmmdToolbarPressedButton).value = 0;
    p.shell.CmmdToolbarPressedButton = 0;
  }
  if (code == kHideToolForms) {
    for (int16_t i = last; i >= 0; --i) ReleaseSlot(p, main, i, code);
    return;
  }
  ReleaseSlot(p, main, last, code);
  slots[2] = slots[1];
  slots[1] = slots[0];
  slots[0] = code;
  LayoutSlots(p, code);
}

void RelabelWindows(Program& p) {
  if (!p.os || !ui::FindForm(Windows(p), kMainWindow)) return;
  // The words of the other language come in its own code page: the windows
  // read them in it, as start-up sets it.
  Windows(p).codePage = p.settings.EnglishWords != 0 ? 1252 : 950;
  words::LoadMainWindowWords(p, 0, 0);
  // The new words' caption keeps the name of the drawing shown.
  if (!p.files.GraphFileName.empty()) files::ShowFileNameInCaption(p);
  for (int16_t item : {0, 1, 2, 7}) words::LoadMainWindowWords(p, 1, item);
  ShowToolForm(p, kRelayToolForms);
  // The settings window's words bring it back to its first page and fill
  // its lists again: it stays on the page the user is on, which shows its
  // choices again in the new words.
  ui::Form* settingsWindow = ui::FindForm(Windows(p), "SetFrm");
  ui::Control* tabs = settingsWindow && settingsWindow->visible ? settingsWindow->Find("SSTab") : nullptr;
  const int16_t page = tabs ? tabs->selectedTab : 0;
  // Every loaded pop-up takes the new words, shown or not: a closed size
  // window still lends its words to the size table's print.
  for (const PopupEntry& e : kPopupForms)
    if (ui::FindForm(Windows(p), e.form)) PopupWords(p, e.code);
  if (tabs) {
    tabs->selectedTab = page;
    p.settings.SetupWindow.FilledTab = -1;
    settings::FillSetupDialogTab(p);
  }
}

}  // namespace tamsu::shell
