// cad/words: LoadMainWindowWords, the words of the main window Tamsu and the
// small windows that work for it (file "eTamsu" or "cTamsu"): group 0 the
// caption and the menus, group 1 the toolbars, panels and pop-ups, group 2
// the view commands' prompts, group 3 the curve window (curve_window_words.cpp),
// group 4 the title of the main window's file dialog, group 5 the picture
// window's caption.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/palette_words.h"
#include "cad/words/words.h"
#include "common/vb_error.h"

namespace tamsu::words {

namespace {

namespace ui = platform::ui;
using palette::LoadedForm;

constexpr std::string_view kMainWindowName = "Tamsu";

// Menus in the order of their records 1..57 (record 1 is the caption).
constexpr std::string_view kMenuRecords[] = {
    "",          "FileMnu",   "LoadPicture", "SetMnu",    "SizeMnu",   "ScreenMnu",  "GraphMnu",
    "GradeMnu",  "PlotMnu",   "PrintMnu",    "NewGraph",  "Demo",      "EndCmd",     "GeoMnu",
    "PtMnu",     "LnMnu",     "CrMnu",       "PatMnu",    "SegMnu",    "CirMnu",     "ArcMnu",
    "CrvMnu",    "DelEleMnu", "DigiMnu",     "ArraMnu",   "BgnMnu",    "GdDaMnu",    "GarmMnu",
    "NewMnu",    "TracMnu",   "ModiMnu",     "MeasMnu",   "CutMnu",    "FacMnu",     "DartMnu",
    "TransMnu",  "SeamMnu",   "NotchMnu",    "SymbolMnu", "CtxtMnu",   "GrainMnu",   "AnnoMnu",
    "DimMnu",    "TextMnu",   "HatchMnu",    "WsMnu",     "SelGeoMnu", "SelEleMnu",  "SelPatMnu",
    "CvsMnu",    "Undo",      "UndoLastMnu", "UndoPartMnu", "FormulaMnu", "ExitCommand", "Helps",
    "TemplateMnu",
};

// Record ranges that give consecutive buttons of a toolbar their tips.
struct TipRun {
  int16_t firstRecord, lastRecord, firstButton;
};
constexpr TipRun kCmmdTips[] = {{60, 61, 1},  {62, 64, 4},  {65, 66, 8},  {97, 97, 10}, {67, 67, 12},
                                {69, 69, 13}, {70, 72, 15}, {73, 75, 19}, {76, 87, 23}, {88, 88, 36},
                                {89, 92, 38}, {93, 93, 43}};
constexpr TipRun kParaTips[] = {{228, 228, 1}, {229, 243, 3}, {244, 251, 19}, {252, 264, 28},
                                {265, 265, 42}, {94, 95, 44}};
// The snap pop-up's buttons share most records with ParaToolbar and KbdToolbar.
constexpr TipRun kSnapTips[] = {{232, 232, 1},  {234, 235, 2},  {237, 237, 4},  {239, 239, 5},
                                {241, 241, 6},  {267, 267, 7},  {266, 266, 8},  {263, 263, 9},
                                {300, 300, 10}, {268, 269, 11}, {244, 244, 13}, {246, 250, 14}};
constexpr TipRun kKbdTips[] = {{286, 292, 18}, {293, 296, 26}, {297, 298, 31}, {299, 300, 34}};

// Group 2: the view prompts into ExtraPrompts 1 and 2; 0 leaves the entry.
struct ViewPrompts {
  int16_t item, first, second;
};
constexpr ViewPrompts kViewPrompts[] = {
    {22, 138, 139}, {23, 141, 142}, {24, 142, 0}, {32, 145, 146}, {33, 147, 148},
};

constexpr int16_t kDialogTitles = 200;      // group 4: record 200 + item
constexpr int16_t kPictureMenuWord = 3;     // group 5: the caption of LoadPicture
constexpr int16_t kOutsideMenuWord = 390;   // the File menu's "Outside File"

void SetTips(Program& p, ui::Control& bar, std::span<const TipRun> runs) {
  for (const TipRun& r : runs)
    for (int16_t k = r.firstRecord; k <= r.lastRecord; ++k)
      bar.Button(static_cast<int16_t>(r.firstButton + k - r.firstRecord)).toolTip = ReadWordRecord(p, k);
}

void MenuWords(Program& p, ui::Form& f) {
  f.caption = ReadWordRecord(p, 1);
  for (int16_t k = 2; k <= 57; ++k)
    if (ui::MenuItem* m = f.FindMenu(kMenuRecords[k - 1])) m->caption = ReadWordRecord(p, k);
  if (ui::MenuItem* m = f.FindMenu("OutsideMnu")) m->caption = ReadWordRecord(p, kOutsideMenuWord);
}

void StatusBarWords(Program& p, ui::Form& f) {
  if (!p.settings.UiFontName.empty()) {
    for (std::string_view name : {"OpMess", "InfoMess", "Kbd", "CadPict"}) f.Get(name).fontName = p.settings.UiFontName;
    f.Get("DspCmmdLabel", 0).fontName = p.settings.UiFontName;
  }
  ui::Control& mess = f.Get("MessToolbar");
  mess.Button(1).toolTip = ReadWordRecord(p, 270);
  f.Get("OpMess").toolTip = ReadWordRecord(p, 271);
  for (int16_t b = 22; b <= 26; ++b) mess.Button(b).toolTip = ReadWordRecord(p, static_cast<int16_t>(250 + b));
  for (int16_t k = 0; k <= 6; ++k) {
    const std::string tip = ReadWordRecord(p, static_cast<int16_t>(277 + k));
    for (std::string_view name : {"DspColor", "PictColor"})
      if (ui::Control* c = f.Find(name, k)) c->toolTip = tip;
  }
  f.Get("KBPict").toolTip = ReadWordRecord(p, 284);
  f.Get("Kbd").toolTip = ReadWordRecord(p, 285);
  SetTips(p, f.Get("KbdToolbar"), kKbdTips);
  ui::Control& xy = f.Get("XYMess");
  xy.Panel(1).toolTip = ReadWordRecord(p, 301);
  xy.Panel(2).toolTip = ReadWordRecord(p, 302);
}

// The tips of the pictures the picture list shows for its opener (items 3 to 6).
void PictureListWords(Program& p, int16_t item) {
  ui::Form* list = LoadedForm(p, "PictureList");
  if (!list) return;
  auto tip = [&](int16_t n, std::string text) { list->Get("DspPict", n).toolTip = std::move(text); };
  if (item == 3)
    for (int16_t k = 1; k <= 12; ++k)
      tip(k, ReadWordRecord(p, k <= 6 ? 310 : 311) + " " + std::to_string(k <= 6 ? k : k - 6));
  if (item == 4 || item == 5)
    for (int16_t k = 1; k <= 4; ++k) tip(k, ReadWordRecord(p, static_cast<int16_t>((item == 4 ? 312 : 317) + k)));
  if (item == 6)
    for (int16_t k = 1; k <= 8; ++k) tip(k, ReadWordRecord(p, 322) + " " + std::to_string(k));
}

void ToolbarWords(Program& p, ui::Form* f, int16_t item) {
  switch (item) {
    case 0:
      if (f) SetTips(p, f->Get("CmmdToolbar"), kCmmdTips);
      break;
    case 1:
      if (f) SetTips(p, f->Get("ParaToolbar"), kParaTips);
      if (ui::Form* snap = LoadedForm(p, "SnapFrm"))
        if (ui::Control* bar = snap->Find("SnapZoomToolbar")) SetTips(p, *bar, kSnapTips);
      break;
    case 2:
      if (f) StatusBarWords(p, *f);
      break;
    case 3:
    case 4:
    case 5:
    case 6: PictureListWords(p, item); break;
    case 7:
    case 8:
    case 9:
    case 10: {
      // The panel tips of the four information views.
      if (!f) break;
      constexpr int16_t kFirst[] = {325, 328, 332, 335};
      const int16_t first = kFirst[item - 7];
      ui::Control& info = f->Get("InfoMess");
      for (int16_t n = 1; n <= (item == 8 ? 3 : 2); ++n)
        info.Panel(n).toolTip = ReadWordRecord(p, static_cast<int16_t>(first + n - 1));
      break;
    }
    case 11:
      for (int16_t k = 1; k <= shell::kSnapKindWords; ++k)
        p.shell.SnapKindWords[static_cast<size_t>(k - 1)] = ReadWordRecord(p, static_cast<int16_t>(359 + k));
      break;
    case 20:
    case 21:
    case 22:
      // The word picker's caption, the same words as KbdToolbar's buttons 26 to 28.
      if (ui::Form* picker = LoadedForm(p, "SzWdFrm")) {
        picker->caption = ReadWordRecord(p, static_cast<int16_t>(273 + item));
        if (ui::Control* grid = picker->Find("Grid1")) grid->fontName = p.settings.UiFontName;
      }
      break;
    default: break;
  }
}

void ViewCommandWords(Program& p, int16_t item) {
  auto& extra = p.command.record.ExtraPrompts;
  for (const ViewPrompts& v : kViewPrompts) {
    if (v.item != item) continue;
    extra[0] = ReadWordRecord(p, v.first);
    if (v.second != 0) extra[1] = ReadWordRecord(p, v.second);
    return;
  }
}

void DialogTitleWords(Program& p, int16_t item) {
  const int32_t record = int32_t{kDialogTitles} + item;
  if (record > INT16_MAX) vb::Raise(vb::kErrOverflow, "Overflow: no dialog title record");
  p.shell.CdlTitle = ReadWordRecord(p, static_cast<int16_t>(record));
}

void PictureWindowWords(Program& p) {
  const std::string caption = ReadWordRecord(p, kPictureMenuWord) + "  " + p.files.PicturePath;
  if (ui::Form* w = LoadedForm(p, "LoadPic")) w->caption = caption;
}

void Words(Program& p, int16_t group, int16_t item) {
  ui::Form* f = LoadedForm(p, kMainWindowName);
  switch (group) {
    case 0:
      if (f) MenuWords(p, *f);
      return;
    case 1: return ToolbarWords(p, f, item);
    case 2: return ViewCommandWords(p, item);
    case 4: return DialogTitleWords(p, item);
    case 5: return PictureWindowWords(p);
    default: return;
  }
}

}  // namespace

void LoadMainWindowWords(Program& p, int16_t group, int16_t item) {
  if (group == 3) return LoadCurveWindowWords(p, group, item);
  RunWordLoader(p, p.settings.EnglishWords, kDomainTamsu, p.command.record.StepPrompts,
                [&](WordPromptRange&) { Words(p, group, item); });
}

std::string FileDialogTitle(Program& p, int16_t item) {
  LoadMainWindowWords(p, 4, item);
  return p.shell.CdlTitle;
}

}  // namespace tamsu::words
