// marker/words: Vudo's word files and the main window's loader (words.h).
#include "marker/words/words.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <initializer_list>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_word_file.h"
#include "marker/program.h"
#include "marker/words/nc_window_words.h"
#include "marker/words/print_window_words.h"
#include "marker/words/settings_window_words.h"
#include "platform/services.h"

namespace marker::words {

namespace ui = platform::ui;

namespace {

// The menus of Marker in the order of their records 2 to 24.
constexpr std::string_view kMainMenus[] = {
    "FileMnu",   "LoadPicture", "SetMnu",     "ScreenMnu",   "GarFileMnu", "MakFileMnu",
    "PlotMnu",   "PrintMnu",    "Relay",      "EndCmd",      "LayoutMnu",  "FabricMnu",
    "Context",   "LatticeMnu",  "CpyPcsMnu",  "PartitionMnu", "GroupMnu",  "AutoMark",
    "MeasureMnu", "DelStep",    "RetStep",    "ExitCommand", "SaveTemp"};

}  // namespace

std::string MarkerWordFileName(int16_t englishFlag, std::string_view domain) {
  return vb::WordFileName(englishFlag, domain);
}

// A missing file reads as empty records.
MarkerWordScope::MarkerWordScope(Program& p, std::string_view domain)
    : file_(p.words.File17, p.shell.settings.MarkerEnglishFlag, domain, vb::MissingWordFile::ReadsEmpty) {}

MarkerWordScope::~MarkerWordScope() = default;

std::string ReadMarkerWord(Program& p, int16_t n) { return vb::ReadWordRecord(p.words.File17, n); }

void RefillWordList(ui::Control& list, std::vector<std::string> items) {
  const int32_t chosen = list.listIndex;
  list.items = std::move(items);
  list.itemData.assign(list.items.size(), 0);
  if (chosen >= 0 && chosen < static_cast<int32_t>(list.items.size())) {
    list.listIndex = chosen;
    list.text = list.items[static_cast<size_t>(chosen)];
  } else {
    list.listIndex = -1;
  }
}

void RunMarkerWordLoader(Program& p, std::string_view domain, const std::function<void()>& body) {
  vb::RunWordLoader(p.words.File17, p.shell.settings.MarkerEnglishFlag, domain, vb::MissingWordFile::ReadsEmpty,
                    body);
}

namespace {

// Tool tips of toolbar buttons `buttons`, from record `first` on; a button
// the toolbar does not have yet is skipped, its record still counted.
void ButtonTips(Program& p, ui::Form& f, std::string_view bar, std::initializer_list<int16_t> buttons, int16_t first) {
  ui::Control* c = f.Find(bar);
  int16_t record = first;
  for (int16_t b : buttons) {
    const std::string text = ReadMarkerWord(p, record++);
    if (c && b >= 1 && b <= static_cast<int16_t>(c->buttons.size())) c->Button(b).toolTip = text;
  }
}

void PanelTips(Program& p, ui::Form& f, std::string_view bar, int16_t count, int16_t first) {
  ui::Control* c = f.Find(bar);
  for (int16_t k = 1; k <= count; ++k) {
    const std::string text = ReadMarkerWord(p, static_cast<int16_t>(first + k - 1));
    if (c && k <= static_cast<int16_t>(c->panels.size())) c->Panel(k).toolTip = text;
  }
}

// Group 2: item 0 CmmdToolbar, 1 ParaToolbar with its two status bars, 2
// PssToolbar with OpMess, KBPict and Kbd.
void LoadToolbarTips(Program& p, ui::Form& f, int16_t item) {
  if (item == 0) {
    ButtonTips(p, f, "CmmdToolbar", {1, 3, 4, 6, 7, 8, 9, 11, 12, 14, 15, 16, 17, 18, 19, 20, 21, 23, 25, 26, 27, 28, 30},
               60);
  } else if (item == 1) {
    ButtonTips(p, f, "ParaToolbar", {1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 12, 13, 15, 16, 17, 18, 19, 20, 22, 24}, 120);
    PanelTips(p, f, "UseMess", 4, 140);
    PanelTips(p, f, "InfoMess", 3, 144);
    ButtonTips(p, f, "ParaToolbar", {25, 27, 28, 29, 30, 31, 32, 33, 38, 39, 40, 42, 43, 45, 46, 48}, 147);
  } else if (item == 2) {
    ButtonTips(p, f, "PssToolbar", {1}, 170);
    const std::string op = ReadMarkerWord(p, 171), pict = ReadMarkerWord(p, 172), kbd = ReadMarkerWord(p, 173);
    if (ui::Control* c = f.Find("OpMess")) c->toolTip = op;
    if (ui::Control* c = f.Find("KBPict")) c->toolTip = pict;
    if (ui::Control* c = f.Find("Kbd")) c->toolTip = kbd;
    ButtonTips(p, f, "PssToolbar", {37, 38, 39, 40, 41, 42, 43}, 174);
  }
}

// Group 3: the view command's prompts into MarkerViewPrompts 1 and 2.
void LoadViewPrompts(Program& p, int16_t item) {
  static constexpr int16_t kFirst[] = {89, 92, 95, 98, 99};
  if (item < 0 || item > 4) return;
  std::array<std::string, 13>& v = p.steps.MarkerViewPrompts;
  v[1] = ReadMarkerWord(p, kFirst[item]);
  if (item <= 1) v[2] = ReadMarkerWord(p, static_cast<int16_t>(kFirst[item] + 1));
}

// Group 1 item 0: the information window's fonts (only with a font name
// set), then its words.
void LoadInfoWindowWords(Program& p) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "InfoFrm") : nullptr;
  if (!f) return;
  const std::string& font = p.shell.settings.DisplayFont.FaceName;
  if (!font.empty())
    for (const char* name : {"Label1", "Label2", "Label3", "Label4", "Label15", "Label16", "Label17", "Label18",
                             "Label19", "Label13", "Label14", "Label7", "Label8", "Label9", "Label5", "Label6",
                             "LabelAverage", "LabelCircumference", "Label10", "Label11", "Label12", "Label22",
                             "DispRemainder", "Grid1", "Label20", "Label21", "PrintAct"})
      if (ui::Control* c = f->Find(name)) c->fontName = font;
  static constexpr struct {
    const char* name;
    int16_t record;
  } kWords[] = {{nullptr, 26},         {"Label1", 27},        {"Label2", 28},        {"Label3", 29},
                {"Label4", 30},        {"Label15", 31},       {"Label16", 32},       {"Label17", 33},
                {"Label18", 34},       {"Label19", 35},       {"Label13", 36},       {"Label14", 37},
                {"Label7", 38},        {"Label8", 39},        {"Label9", 40},        {"Label5", 41},
                {"Label6", 42},        {"LabelAverage", 43},  {"LabelCircumference", 52}, {"Label10", 44},
                {"Label11", 45},       {"Label12", 46},       {"Label20", 50},       {"Label21", 51},
                {"Label22", 47},       {"DispRemainder", 48}, {"DispRotation", 58},  {"DispMirror", 59},
                {"DispOverArea", 53}, {"PrintAct", 9}};  // the button says what the Printer menu says
  for (const auto& w : kWords) {
    const std::string text = ReadMarkerWord(p, w.record);
    if (!w.name) f->caption = text;
    else if (ui::Control* c = f->Find(w.name)) c->caption = text;
  }
}

}  // namespace

void LoadMarkerMainWords(Program& p, int16_t group, int16_t item) {
  RunMarkerWordLoader(p, kDomainMark, [&] {
    if (group == 1 && item == 1) {
      static constexpr int16_t kRecords[] = {49, 57, 57, 56, 54, 55};
      for (size_t k = 0; k < p.words.InfoGridWords.size(); ++k)
        p.words.InfoGridWords[k] = ReadMarkerWord(p, kRecords[k]);
      return;
    }
    if (group == 1 && item == 0) {
      LoadInfoWindowWords(p);
      return;
    }
    if (group == 3) {
      LoadViewPrompts(p, item);
      return;
    }
    if (group != 0 && group != 2 && group != 4) return;
    if (!p.os) return;
    ui::Form* f = ui::FindForm(p.os->windows, "Marker");
    if (!f) return;
    if (group == 2) {
      LoadToolbarTips(p, *f, item);
      return;
    }
    if (group == 4) {
      if (item >= 0 && item <= 2)
        if (ui::Control* op = f->Find("OpMess"); op && !op->panels.empty())
          op->panels[0].text = ReadMarkerWord(p, static_cast<int16_t>(100 + 2 * item));
      return;
    }
    f->caption = ReadMarkerWord(p, 1);
    int16_t record = 2;
    for (std::string_view name : kMainMenus) {
      const std::string text = ReadMarkerWord(p, record++);
      if (ui::MenuItem* m = f->FindMenu(name)) m->caption = text;
    }
    for (std::string_view name : {"UseMess", "InfoMess", "OpMess", "Kbd", "FabricPict"})
      if (ui::Control* c = f->Find(name)) c->fontName = p.shell.settings.DisplayFont.FaceName;
    for (int16_t i = 0; i <= 16; ++i)
      if (ui::Control* c = f->Find("ImageRotMir", i)) c->toolTip = ReadMarkerWord(p, static_cast<int16_t>(190 + i));
  });
}

namespace {

struct CaptionWord {
  const char* name;
  int16_t index;
  int16_t record;
};

// Item 0 of a window: the font on every control it captions (and `alsoFont`),
// then the words in table order.
void WindowWords(Program& p, ui::Form& f, std::initializer_list<CaptionWord> table,
                 std::initializer_list<const char*> alsoFont = {}) {
  const std::string& font = p.shell.settings.DisplayFont.FaceName;
  for (const CaptionWord& w : table)
    if (w.name) f.Get(w.name, w.index).fontName = font;
  for (const char* name : alsoFont) f.Get(name).fontName = font;
  for (const CaptionWord& w : table) {
    const std::string text = ReadMarkerWord(p, w.record);
    if (w.name) f.Get(w.name, w.index).caption = text;
    else f.caption = text;
  }
}

// GarFileFrm's words; "Rotate 90" then shows the load rotation.
void LoadGarmentPanelWords(Program& p, ui::Form& f) {
  const std::string& font = p.shell.settings.DisplayFont.FaceName;
  const CaptionWord kTable[] = {
      {nullptr, -1, 170},         {"Rot90", -1, 171},        {"LoadGarPcs", -1, 172},
      {"AddLoadGar", -1, 173},    {"LoadAAMAGraph", -1, 174}, {"SaveAAMAGraph", -1, 175},
      {"Frame2", -1, 165},        {"NcSymmNoRot", -1, 166},  {"NCHorSym", -1, 167},
      {"NCVertSym", -1, 168},     {"EndtNCSymmetry", -1, 169}, {"Frame1", -1, 176},
      {"AddAssort", -1, 177},     {"DelAssort", -1, 178},    {"DspQuantity", -1, 185},
      {"OneArtiOneCor", -1, 186}, {"NewGarPcs", -1, 179},
  };
  for (const CaptionWord& w : kTable)
    if (w.name) f.Get(w.name).fontName = font;
  for (int16_t i = 0; i <= 3; ++i) f.Get("AssortZero", i).fontName = font;
  for (const char* name : {"CodeLb", "AssortLb", "AssortmentNo", "DelGarPcs"}) f.Get(name).fontName = font;
  for (const CaptionWord& w : kTable) {
    const std::string text = ReadMarkerWord(p, w.record);
    if (!w.name) {
      f.caption = text;
      continue;
    }
    f.Get(w.name).caption = text;
    if (w.record == 171) UpdateRotateCaption(p);
  }
  const std::string assort = ReadMarkerWord(p, 180);
  for (int16_t i = 0; i <= 3; ++i) f.Get("AssortZero", i).caption = assort + " = " + std::to_string(i);
  f.Get("CodeLb").caption = ReadMarkerWord(p, 181);
  f.Get("AssortLb").caption = ReadMarkerWord(p, 182);
  f.Get("AssortmentNo").caption = ReadMarkerWord(p, 183);
  f.Get("DelGarPcs").caption = ReadMarkerWord(p, 184);
}

// MarkFileFrm's words, then those of its DXF frame and its drawing loads.
void LoadMarkerFilePanelWindowWords(Program& p, ui::Form& f) {
  WindowWords(p, f,
              {{nullptr, -1, 210},        {"LoadMarker", -1, 211},  {"SaveMarker", -1, 212},
               {"DelMarker", -1, 213},    {"MarkerFiles", -1, 370}, {"MarkerPiece", -1, 390},
               {"ShowOverlay", -1, 400},  {"RallyChk", -1, 214},    {"LoadAAMAMak", -1, 215},
               {"DXFSectionNoChk", -1, 216}, {"SaveAAMAMak", -1, 217}, {"Frame1", -1, 218},
               {"LoadAllHPGL", -1, 220},  {"LoadHPGL", -1, 221},    {"SaveAllHPGL", -1, 222},
               {"SaveHPGL", -1, 223},     {"Frame3", -1, 533},      {"LoadTIIPMak", -1, 534},
               {"Frame2", -1, 535},       {"LoadDXFDraw", -1, 536}, {"LoadHPGLDraw", -1, 537}},
              {"DXFReso", "PeriReso"});
}

// The heading row of a list window's grid: column c takes record records[c - 1].
void GridHeadings(Program& p, ui::Form& f, std::initializer_list<int16_t> records) {
  ui::Grid& g = f.Get("Grid1").grid;
  int32_t col = 1;
  for (int16_t record : records) {
    if (col < g.cols) g.SetTextMatrix(0, col, ReadMarkerWord(p, record));
    ++col;
  }
}

void LoadMarkerListWords(Program& p, ui::Form& f) {
  WindowWords(p, f,
              {{nullptr, -1, 370}, {"LoadFiles", -1, 371}, {"Load", -1, 372}, {"Save", -1, 373},
               {"PrintAct", -1, 374}, {"DspMakFilYard", -1, 375}, {"FilePath", -1, 376}});
  GridHeadings(p, f, {377, 378, 379, 380, 381, 382, 383, 384, 385, 386});
  ui::Grid& g = f.Get("Grid1").grid;
  const std::string overlap = ReadMarkerWord(p, 538);
  if (g.cols > 11) g.SetTextMatrix(0, 11, overlap);
}

void LoadPieceListWords(Program& p, ui::Form& f) {
  WindowWords(p, f,
              {{nullptr, -1, 390}, {"DspPcsData", -1, 391}, {"Load", -1, 372}, {"Save", -1, 373},
               {"PrintAct", -1, 392}, {"NoArrangeName", -1, 393}, {"ArrangeByName", -1, 394},
               {"ArrangeBySubName", -1, 395}});
  GridHeadings(p, f, {396, 397, 399, 398});
}

// The garment window's words: item 10 its caption (word 170, two blanks and
// the garment file); items 1, 2 and 3 words 190, 192 and 194 into the first
// panel of the status bar.
void StatusWord(Program& p, int16_t record) {
  ui::Form* f = ui::FindForm(p.os->windows, "Marker");
  if (!f) return;
  ui::Control& bar = f->Get("OpMess");
  if (!bar.panels.empty()) bar.panels[0].text = ReadMarkerWord(p, record);
}

void LoadGarmentWords(Program& p, int16_t item) {
  if (item == 0) {
    if (ui::Form* f = ui::FindForm(p.os->windows, "GarFileFrm")) LoadGarmentPanelWords(p, *f);
    return;
  }
  if (item == 10) {
    if (ui::Form* f = ui::FindForm(p.os->windows, "GarFileFrm"))
      f->caption = ReadMarkerWord(p, 170) + "  " + p.pieces.GarmentFilePath;
    ShowMarkerCaption(p);
    return;
  }
  if (item < 1 || item > 3) return;
  StatusWord(p, static_cast<int16_t>(188 + 2 * item));
}

// The marker file window's words: item 10 its caption (word 210, two
// blanks and MarkerFileName); items 1 to 4 words 224 to 230 in the status bar.
void LoadMarkerFilePanelWords(Program& p, int16_t item) {
  const struct {
    int16_t item;
    const char* window;
    void (*load)(Program&, ui::Form&);
  } kWindows[] = {{0, "MarkFileFrm", LoadMarkerFilePanelWindowWords},
                  {5, "MakFilesFrm", LoadMarkerListWords},
                  {6, "MakPieceFrm", LoadPieceListWords}};
  for (const auto& w : kWindows) {
    if (w.item != item) continue;
    if (ui::Form* f = ui::FindForm(p.os->windows, w.window)) w.load(p, *f);
    return;
  }
  if (item == 20) {
    p.steps.Prompt[1] = ReadMarkerWord(p, 232);
    p.steps.Prompt[2] = ReadMarkerWord(p, 233);
    return;
  }
  if (item == 10) {
    if (ui::Form* f = ui::FindForm(p.os->windows, "MarkFileFrm"))
      f->caption = ReadMarkerWord(p, 210) + "  " + p.pieces.MarkerFileName;
    ShowMarkerCaption(p);
    return;
  }
  if (item < 1 || item > 4) return;
  StatusWord(p, static_cast<int16_t>(222 + 2 * item));
}

// A paper size as PaperLWLab shows it: rounded, halves to even.
std::string WholeSize(float v) {
  if (!std::isfinite(v)) return "0";
  return std::to_string(static_cast<long long>(std::nearbyint(std::clamp(static_cast<double>(v), -2147483648.0, 2147483647.0))));
}

// The plot window's captions in the order of their records, and its pen lists.
void LoadPlotWindowCaptions(Program& p, ui::Form& plot) {
  const struct {
    int16_t record;
    const char* control;  // null: the window's caption
  } kCaptions[] = {
      {240, nullptr},         {241, "GetPaperLw"},   {242, "InputPaperLw"},   {243, "FixPenOpt"},
      {244, "ColorPenOpt"},   {235, "SetColorPenOpt"}, {245, "RelPenOpt"},    {246, "OutRelPen"},
      {247, "PatRelPen"},     {248, "NocRelPen"},    {249, "SymRelPen"},      {250, "DrillRelPen"},
      {252, "PaperRotateChk"}, {253, "RollPaper"},   {254, "PltFilName"},     {297, "MarkNameChk"},
      {255, "OnlySaveChk"},   {294, "PlotLptUsb"},   {256, "Dw1Cut1Chk"},     {257, "NoFrmChk"},
      {238, "OneLabel"},      {236, "AvgLabel"},     {237, "PlacementLabel"}, {239, "ModifyLabel"},
      {258, "SelfLTChk"},     {298, "SetLTLengChk"}, {259, "SetCutLT"},       {296, "ScalePlot"},
      {260, "MiniMarker"},    {261, "MiniBedPlot"},  {262, "PaperFrame"},     {263, "PracPlot"},
      {264, "BedPlot"},       {265, "ContiPlot"},    {266, "Drovix"},         {295, "ModifyNCCut"},
      {293, "PlotMold"},
  };
  const std::string& font = p.shell.settings.DisplayFont.FaceName;
  for (const auto& c : kCaptions)
    if (c.control)
      if (ui::Control* k = plot.Find(c.control)) k->fontName = font;
  constexpr const char* kClassLists[] = {"SelOutPen", "SelPatPen", "SelNocPen", "SelSymPen"};
  const float size = p.shell.settings.MarkerEnglishFlag != 0 ? 8.0f : 9.0f;
  for (const char* name : {"SelOutPen", "SelPatPen", "SelNocPen", "SelSymPen", "SelDrillPen"})
    if (ui::Control* k = plot.Find(name)) k->fontSize = size;
  for (const auto& c : kCaptions) {
    const std::string text = ReadMarkerWord(p, c.record);
    if (!c.control) plot.caption = text;
    else if (ui::Control* k = plot.Find(c.control)) k->caption = text;
  }
  const std::string first = ReadMarkerWord(p, 267), second = ReadMarkerWord(p, 268), drill = ReadMarkerWord(p, 269);
  std::vector<std::string> pens, drills{"0"};
  for (int n = 1; n <= 8; ++n) {
    pens.push_back(first + " " + std::to_string(n));
    drills.push_back(drill + " " + std::to_string(n));
  }
  for (int n = 1; n <= 8; ++n) {
    pens.push_back(second + " " + std::to_string(n));
    drills.push_back(second + " " + std::to_string(n));
  }
  for (const char* name : kClassLists)
    if (ui::Control* k = plot.Find(name)) RefillWordList(*k, pens);
  if (ui::Control* k = plot.Find("SelDrillPen")) RefillWordList(*k, drills);
}

// A box of the plot window brought in line with its value, as a click would;
// a box already right is not touched.
void SetPlotBox(Program& p, ui::Control& box, bool ticked) {
  if ((box.value != 0) != ticked) ui::SetValue(p.os->windows, box, ticked ? 1 : 0);
}

// The plot window's words: captions and pen lists, prompts, paper size,
// status texts, the rotation and line type boxes and the caption.
void LoadPlotWindowWords(Program& p, int16_t item) {
  ui::Form* plot = ui::FindForm(p.os->windows, "PlotFrm");
  const auto& s = p.shell.settings;
  // The prompt records of the window's commands, steps 1 and 2.
  const struct {
    int16_t item, first, second;
  } kPrompts[] = {{1, 270, 271}, {2, 273, 0},  {3, 275, 0},  {4, 277, 278}, {8, 285, 0},
                  {9, 286, 0},   {11, 277, 0}, {13, 291, 292}, {21, 289, 0}, {23, 299, 0}};
  for (const auto& pr : kPrompts) {
    if (pr.item != item) continue;
    p.steps.Prompt[1] = ReadMarkerWord(p, pr.first);
    if (pr.second != 0) p.steps.Prompt[2] = ReadMarkerWord(p, pr.second);
    return;
  }
  // The batch windows: their captions in the order of the records from
  // 520 (the window's caption first).
  const struct {
    int16_t item;
    const char* window;
    std::initializer_list<const char*> controls;
  } kBatch[] = {{40, "DrovixFrm", {nullptr, "MarkFilName", "Frame1", "PlottingEach", "PlottingAll", "Frame2", "EndPlot"}},
                {41, "BatchCutFrm", {nullptr, "MarkFilName", "Frame1", "TransToCut", "Frame2", "EndTrans"}}};
  int16_t record = 520;
  for (const auto& b : kBatch) {
    if (b.item != item) {
      record = static_cast<int16_t>(record + b.controls.size());
      continue;
    }
    ui::Form* f = ui::FindForm(p.os->windows, b.window);
    if (!f) return;
    for (const char* c : b.controls) {
      const std::string text = ReadMarkerWord(p, record++);
      if (!c) f->caption = text;
      else if (ui::Control* k = f->Find(c)) k->caption = text;
    }
    return;
  }
  switch (item) {
    case 0:
      if (plot) LoadPlotWindowCaptions(p, *plot);
      return;
    case 20: {
      ui::Control* box = plot ? plot->Find("PaperRotateChk") : nullptr;
      if (!box) return;
      const int16_t angle = s.PlotPaperRotation;
      box->caption = angle != 0 ? ReadMarkerWord(p, 287) + std::to_string(angle) : ReadMarkerWord(p, 252);
      SetPlotBox(p, *box, angle != 0);
      return;
    }
    case 22: {
      ui::Control* box = plot ? plot->Find("SetLTLengChk") : nullptr;
      if (!box) return;
      const float length = p.output.PlotOptions.MkLineTypeLength;
      box->caption = length != 0 ? "LT=" + vb::CStr(length) : ReadMarkerWord(p, 539);
      SetPlotBox(p, *box, length != 0);
      return;
    }
    case 5: {
      if (ui::Form* f = ui::FindForm(p.os->windows, "Marker")) {
        ui::Control& bar = f->Get("OpMess");
        if (!bar.panels.empty())
          bar.panels[0].text = ReadMarkerWord(p, 280) + vb::CStr(s.PlotPaperLength) + " ; " + ReadMarkerWord(p, 281) +
                               vb::CStr(s.PlotPaperWidth);
      }
      if (!plot) return;
      if (ui::Control* lab = plot->Find("PaperLWLab"))
        lab->caption = "L" + WholeSize(s.PlotPaperLength) + ",W" + WholeSize(s.PlotPaperWidth);
      if (ui::Control* button = plot->Find("InputPaperLw")) button->caption = ReadMarkerWord(p, 242);
      return;
    }
    case 6: StatusWord(p, 283); return;
    case 7: StatusWord(p, 284); return;
    case 30: {
      if (!plot) return;
      const std::string& name = s.MkPlotFileName;
      const size_t at = name.rfind('\\');
      plot->caption = ReadMarkerWord(p, 240) + "  " + (at == std::string::npos ? name : name.substr(at + 1));
      return;
    }
    default: return;
  }
}

}  // namespace

void LoadMarkerFileWords(Program& p, int16_t group, int16_t item) {
  RunMarkerWordLoader(p, kDomainMakFile, [&] {
    if (group == 0 && p.os) {
      // The picture window: item 0 its caption and PicName's tip, item 1
      // the caption with the picture shown.
      ui::Form* f = ui::FindForm(p.os->windows, "LoadPic");
      if (!f || (item != 0 && item != 1)) return;
      f->caption = ReadMarkerWord(p, 1);
      if (item == 1) f->caption += "  " + p.shell.MkPictureName;
      else if (ui::Control* c = f->Find("PicName")) c->toolTip = ReadMarkerWord(p, 2);
      return;
    }
    if (group == 1) {
      LoadSettingsWindowWords(p, item);
      return;
    }
    if (group == 2 && p.os) {
      LoadGarmentWords(p, item);
      return;
    }
    if (group == 3 && p.os) {
      LoadMarkerFilePanelWords(p, item);
      return;
    }
    if (group == 4 && p.os) {
      LoadPlotWindowWords(p, item);
      return;
    }
    if (group == 5) {
      LoadPrintWindowWords(p, item);
      return;
    }
    if (group == 7) {
      LoadNcCutWindowWords(p, item);
      return;
    }
    if (group != 6 || !p.os) return;
    if (item == 10) {
      p.steps.MarkerViewPrompts[1] = ReadMarkerWord(p, 350);
      return;
    }
    if (item != 0) return;
    ui::Form* f = ui::FindForm(p.os->windows, "ScrnFrm");
    if (!f) return;
    const struct {
      const char* name;
      int16_t index;
    } kFonts[] = {{"CmmdToolbarFrame", -1}, {"CmmdTopBottomOp", 0}, {"CmmdTopBottomOp", 1},
                  {"ParaToolbarFrame", -1}, {"ParaTopBottomOp", 0}, {"ParaTopBottomOp", 1},
                  {"PssToolbarFrame", -1},  {"PssTopBottomOp", 0},  {"PssTopBottomOp", 1},
                  {"MainCmmdFrame", -1},    {"DspMenuChk", -1},     {"DspToolBarChk", -1},
                  {"StockPcsFrame", -1},    {"StockPcsTopChk", -1}, {"SameLevelChk", -1},
                  {"FixMarkFrm", -1},       {"SaveScrn", -1}};
    for (const auto& c : kFonts) f->Get(c.name, c.index).fontName = p.shell.settings.DisplayFont.FaceName;
    f->caption = ReadMarkerWord(p, 320);
    const struct {
      const char* name;
      int16_t index;
    } kWords[] = {{"MainCmmdFrame", -1},    {"DspMenuChk", -1},     {"DspToolBarChk", -1},
                  {"CmmdToolbarFrame", -1}, {"CmmdTopBottomOp", 0}, {"CmmdTopBottomOp", 1},
                  {"ParaToolbarFrame", -1}, {"ParaTopBottomOp", 0}, {"ParaTopBottomOp", 1},
                  {"PssToolbarFrame", -1},  {"PssTopBottomOp", 0},  {"PssTopBottomOp", 1},
                  {"StockPcsFrame", -1},    {"StockPcsTopChk", -1}, {"SameLevelChk", -1},
                  {"FixMarkFrm", -1},       {"SaveScrn", -1}};
    int16_t record = 321;
    for (const auto& c : kWords) f->Get(c.name, c.index).caption = ReadMarkerWord(p, record++);
    // The pen labels in the window's font, as its other captions.
    const std::string pen = ReadMarkerWord(p, kPenWord);
    for (int16_t i = 1; i <= 12; ++i)
      if (ui::Control* lab = f->Find("PenLab", i)) {
        lab->fontName = p.shell.settings.DisplayFont.FaceName;
        lab->caption = pen + std::to_string(i);
      }
  });
}

void UpdateRotateCaption(Program& p) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "GarFileFrm") : nullptr;
  ui::Control* box = f ? f->Find("Rot90") : nullptr;
  if (!box) return;
  const std::string& was = box->caption;
  const std::string angle = vb::CStr(p.shell.settings.LoadRotation);
  // Characters, not bytes: a Chinese word's character is two bytes of Big5,
  // and cutting one in half would show a broken glyph.
  const vb::CodePage cp = p.shell.settings.MarkerEnglishFlag != 0 ? vb::CodePage::Windows1252 : vb::CodePage::Big5;
  std::vector<size_t> starts;  // the byte where each character begins
  for (size_t i = 0; i < was.size(); i += vb::IsLeadByte(static_cast<unsigned char>(was[i]), cp) && i + 1 < was.size() ? 2 : 1)
    starts.push_back(i);
  const auto first = [&](size_t n) { return n < starts.size() ? was.substr(0, starts[n]) : was; };
  const bool r = std::any_of(starts.begin(), starts.end(), [&](size_t i) { return was[i] == 'R'; });
  if (r) {
    box->caption = first(7) + angle;
  } else {
    const std::string last = starts.empty() ? std::string() : was.substr(starts.back());
    box->caption = first(2) + angle + last;
  }
}

void ShowMarkerCaption(Program& p) {
  if (!p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, "Marker");
  if (!f) return;
  std::string title = f->caption;
  const size_t at = title.find(" - ");
  if (at != std::string::npos) title.resize(at);
  const std::string& garment = p.pieces.GarmentFilePath;
  const size_t slash = garment.rfind('\\');
  const std::string garmentName = slash == std::string::npos ? garment : garment.substr(slash + 1);
  // Only what there is: no marker and no garment leave the program's name.
  const std::string& marker = p.pieces.MarkerFileName;
  if (marker.empty() && garmentName.empty()) {
    f->caption = title;
    return;
  }
  f->caption = title + " - " + marker + (garmentName.empty() ? "" : (marker.empty() ? "(" : " (") + garmentName + ")");
}

}  // namespace marker::words
