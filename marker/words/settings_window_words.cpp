// marker/words: the settings window's words (settings_window_words.h).
#include "marker/words/settings_window_words.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/setup_lists.h"
#include "marker/program.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::words {

namespace {

namespace ui = platform::ui;
using Names = std::span<const std::string_view>;

// SetFrm's controls that keep the font they were designed with.
constexpr std::string_view kOwnFont[] = {"SSTab",   "SetBatchFile", "Frame20",   "AddressIP",  "Frame21",
                                         "VirtualDevice", "Chk",    "SetPathOK", "SetPathDir", "SetPathDrive"};
constexpr std::string_view kLists[] = {"Peri",       "PeriDevice",  "PeriPort",   "PeriSet",    "PeriSize",
                                       "PeriReso",   "PeriFormat",  "SpecCount",  "SpecPaper",  "SpecScale",
                                       "SpecUnit",   "SpecOrigin",  "SpecAngle",  "PcsStyFontTxt", "DspFontTxt",
                                       "PlotPaperL", "PaperRatioL", "PlotPaperW", "PaperRatioW"};
constexpr std::string_view kSmall[] = {"SectionTxt", "PcsNaTxt",     "PcsTxTpCbx",  "StiValTxt", "NocTpCbx",
                                       "NocValTxt",  "HaAngTxt",     "HaWidTxt",    "HaTpCbm",   "TxDirCbx",
                                       "TxDstWordTxt", "TxDstRowTxt", "TxWidTxt",   "TxHigTxt",  "TxAngTxt",
                                       "TxTpCbx",    "DimSizTxt",    "DimDecCbx",   "ClothWidTxt"};
constexpr std::string_view kPaths[] = {"PathSetup",  "PathSize",   "PathPicture", "PathGraph",
                                       "PathGarPat", "PathMarker", "PathPlot"};
constexpr std::string_view kTall[] = {"PcsStyFontTxt", "DspFontTxt", "PlotPaperL", "PaperRatioL", "PlotPaperW", "PaperRatioW"};

// The captions in record order from 15; an empty name is the window's own.
// Record 73 is read by nothing; Label7 takes 540.
constexpr std::string_view kCaptions15[] = {
    "",          "Frame1",      "Frame16",      "Frame18",     "Frame17",     "Frame2",          "Frame3",
    "PeriFormatFrm", "PeriButt4", "PeriButt16", "Frame4",      "Frame6",      "Frame5",          "Frame8",
    "Frame7",    "Frame9",      "PlotPaper",    "Label9",      "Label10",     "OkPlotPaper",     "CancelPlotPaper",
    "Frame10",   "Label22",     "Label23",      "Label27",     "Label8",      "Label12",         "Label13",
    "Frame13",   "Label24",     "Label25",      "Label26",     "Conn",        "Near",            "Frame12",
    "Label15",   "Label16",     "Label17",      "Label18",     "Label19",     "Label20",         "Label21",
    "Frame11",   "Label11",     "Label14",      "Frame14",     "Label28",     "LoadRotChk",      "TailLineChk",
    "DspNameChk", "DspCodChk",  "DspNumChk",    "DspGrainChk", "DspCorChk",   "DspCtxChk",       "OkProperty",
    "CancelProperty", "AutoSaveParaChk"};
constexpr std::string_view kCaptions74[] = {"Frame15", "Label1", "Label2", "Label3", "Label4",
                                            "Label5",  "Label6", "Load",   "Save",   "DelFile"};
constexpr int16_t kPlotPathLabel = 540;
constexpr int16_t kFontWords = 553;  // the font frame, its boxes and buttons, and the eighths box

struct Entry {
  int16_t record;  // 0: the text alone
  std::string_view text;
};
struct List {
  std::string_view name;
  std::span<const Entry> entries;
};
constexpr Entry kPeri[] = {{90, ""}, {91, ""}, {92, " 1"}, {92, " 2"}, {92, " 3"}};
constexpr Entry kCount[] = {{0, "3000"},  {0, "6000"},  {0, "10000"}, {0, "20000"},
                            {0, "30000"}, {0, "40000"}, {0, "50000"}, {0, "60000"}};
constexpr Entry kScale[] = {{0, "1 / 1"},  {0, "1 / 4"},  {0, "1 / 6"},   {0, "1 / 10"},
                            {0, "1 / 30"}, {0, "1 / 50"}, {0, "1 / 100"}, {0, "1 / 500"}};
constexpr Entry kPaper[] = {{0, "A0"}, {0, "A1"}, {0, "A2"}, {0, "A3"}, {0, "A4"}};
constexpr Entry kOrigin[] = {{94, ""}, {95, ""}, {96, ""}, {97, ""}, {98, ""}};
constexpr Entry kUnit[] = {{0, "m / 1000"}, {0, "cm / 10"}, {0, "mm / 1"}, {0, "ft / 304.801"}, {0, "in / 25.4"}};
constexpr Entry kAngle[] = {{100, ""}, {101, ""}};
constexpr Entry kTextKinds[] = {{113, ""}, {114, ""}, {115, ""}};
constexpr Entry kNotch[] = {{0, "T"}, {0, "I"}, {0, "^"}};
constexpr Entry kHatch[] = {{103, ""}, {104, ""}, {105, ""}};
constexpr Entry kDirection[] = {{108, ""}, {109, ""}, {110, ""}, {111, ""}};
constexpr Entry kDecimals[] = {{0, "0"}, {0, "1"}, {0, "2"}, {0, "3"}, {0, "4"}, {0, "5"}, {0, "6"}, {0, "7"}};
constexpr List kWordLists[] = {
    {"Peri", kPeri},         {"SpecCount", kCount},   {"SpecScale", kScale},   {"SpecPaper", kPaper},
    {"SpecOrigin", kOrigin}, {"SpecUnit", kUnit},     {"SpecAngle", kAngle},   {"PcsTxTpCbx", kTextKinds},
    {"NocTpCbx", kNotch},    {"HaTpCbm", kHatch},     {"TxDirCbx", kDirection}, {"TxTpCbx", kTextKinds},
    {"DimDecCbx", kDecimals},
};

ui::Form* Loaded(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }
ui::Control* Find(ui::Form* f, std::string_view name, int16_t index = -1) { return f ? f->Find(name, index) : nullptr; }
const std::string& UiFont(const Program& p) { return p.shell.settings.DisplayFont.FaceName; }

bool OwnFont(std::string_view name) {
  for (std::string_view n : kOwnFont)
    if (n == name) return true;
  return false;
}

void Sizes(ui::Form* f, Names names, float points) {
  for (std::string_view n : names)
    if (ui::Control* c = Find(f, n)) c->fontSize = points;
}

void Caption(ui::Form* f, std::string_view name, std::string text) {
  if (name.empty()) {
    if (f) f->caption = std::move(text);
  } else if (ui::Control* c = Find(f, name)) {
    c->caption = std::move(text);
  }
}

void SetupWindow(Program& p) {
  ui::Form* f = Loaded(p, "SetFrm");
  if (f && !UiFont(p).empty()) {
    for (auto& c : f->controls)
      if (!OwnFont(c->name)) c->fontName = UiFont(p);
    const bool english = p.shell.settings.MarkerEnglishFlag != 0;
    Sizes(f, kLists, english ? 10 : 12);
    Sizes(f, kSmall, english ? 7 : 9);
    Sizes(f, kPaths, english ? 10 : 12);
    for (Names names : {Names(kTall), Names(kPaths)})
      for (std::string_view n : names)
        if (ui::Control* c = Find(f, n)) c->height = 360;
    for (std::string_view n : {"NocValTxt", "ClothWidTxt"})
      if (ui::Control* c = Find(f, n)) c->height = 270;
  }
  int16_t record = 15;
  for (std::string_view n : kCaptions15) Caption(f, n, ReadMarkerWord(p, record++));
  record = 74;
  for (std::string_view n : kCaptions74) Caption(f, n, ReadMarkerWord(p, record++));
  Caption(f, "Label7", ReadMarkerWord(p, kPlotPathLabel));
  record = kFontWords;
  for (std::string_view n : {"Frame19", "EnglishVer", "PcsStyFont", "DspFont", "Chk"})
    Caption(f, n, ReadMarkerWord(p, record++));
  for (const List& l : kWordLists) {
    ui::Control* list = Find(f, l.name);
    if (list) ui::ClearList(*list);
    for (const Entry& e : l.entries) {
      std::string text = e.record != 0 ? ReadMarkerWord(p, e.record) + std::string(e.text) : std::string(e.text);
      if (list) ui::AddItem(*list, std::move(text));
    }
  }
}

void SetupTabs(Program& p) {
  ui::Control* tab = Find(Loaded(p, "SetFrm"), "SSTab");
  if (tab && !UiFont(p).empty()) tab->fontName = UiFont(p);
  for (int16_t k = 0; k < 4; ++k) {
    std::string text = ReadMarkerWord(p, static_cast<int16_t>(10 + k));
    if (!tab || static_cast<size_t>(k) >= tab->tabs.size()) continue;
    tab->selectedTab = static_cast<int16_t>(k + 1);
    tab->tabs[static_cast<size_t>(k)].caption = std::move(text);
  }
  if (tab) tab->selectedTab = 1;
}

void ButtonWindow(Program& p) {
  ui::Form* f = Loaded(p, "ButtonFrm");
  if (!UiFont(p).empty()) {
    for (int16_t k = 0; k <= 3; ++k)
      if (ui::Control* c = Find(f, "ButtRel", k)) c->fontName = UiFont(p);
    for (std::string_view n : {"FinishButtRel", "ExitButtRel"})
      if (ui::Control* c = Find(f, n)) c->fontName = UiFont(p);
  }
  std::string caption = ReadMarkerWord(p, 130);
  if (f) f->caption = std::move(caption);
  for (int16_t k = 0; k <= 3; ++k) {
    std::string text = ReadMarkerWord(p, static_cast<int16_t>(131 + k));
    if (ui::Control* c = Find(f, "ButtRel", k)) c->caption = std::move(text);
  }
  Caption(f, "FinishButtRel", ReadMarkerWord(p, 135));
  Caption(f, "ExitButtRel", ReadMarkerWord(p, 136));
}

}  // namespace

void LoadSettingsWindowWords(Program& p, int16_t item) {
  switch (item) {
    case 0: return SetupWindow(p);
    case 1: return SetupTabs(p);
    case 2: return ButtonWindow(p);
    case 10: {
      std::string caption = ReadMarkerWord(p, 15) + "  " + p.shell.SetupFilePath;
      if (ui::Form* f = Loaded(p, "SetFrm")) f->caption = std::move(caption);
      return;
    }
    case 11: {
      const std::string names[] = {ReadMarkerWord(p, kKeyboardWord), ReadMarkerWord(p, kMouseWord)};
      ui::Control* devices = Find(Loaded(p, "SetFrm"), "PeriDevice");
      if (!devices) return;
      std::vector<std::string> entries = devices->items;
      for (std::string& entry : entries)
        for (size_t k = 0; k < 2; ++k)
          if (entry == vb::kSetupTraceModels[k]) entry = names[k];
      RefillWordList(*devices, std::move(entries));
      return;
    }
    default: return;
  }
}

}  // namespace marker::words
