// cad/words: LoadFileFormWords, the words of the File domain: the picture
// window LoadPic (group 0), the settings window SetFrm and its digitizer
// buttons ButtonFrm (1), the size window SizeFrm (2), the screen layout
// ScrnFrm (3), the graph-file window GFileFrm with the texts shown while a
// file is read or written (4), the grade window GradeFrm with the grading
// texts (5), the plot window PlotFrm with its pen lists and plotting texts
// (6), the print window PrintFrm (7), the help window Hp (8) and the
// outside-file window OutsideFrm (9). Forms are found by name when the call
// runs; a form or control that is not loaded is passed over.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/palette_words.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_value.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::words {

namespace {

namespace ui = platform::ui;
using namespace palette;
using enum Part;
using Names = std::span<const std::string_view>;

constexpr std::string_view kMainForm = "Tamsu";
constexpr float kTwips = ui::kTwipsPerPixel;

// ---- Shared steps -------------------------------------------------------------

ui::Control* Find(ui::Form* f, std::string_view name, int16_t index = -1) { return f ? f->Find(name, index) : nullptr; }

void SetFont(Program& p, ui::Form* f, Names names) {
  for (std::string_view n : names)
    if (ui::Control* c = Find(f, n)) c->fontName = p.settings.UiFontName;
}

void SetFontSize(ui::Form* f, Names names, float points) {
  for (std::string_view n : names)
    if (ui::Control* c = Find(f, n)) c->fontSize = points;
}

void SetCaption(ui::Form* f, std::string_view name, std::string text, int16_t index = -1) {
  if (ui::Control* c = Find(f, name, index)) c->caption = std::move(text);
}

// Panel 1 of the main window's status bar OpMess.
void ShowStatus(Program& p, std::string text) {
  ui::Form* main = LoadedForm(p, kMainForm);
  if (ui::Control* op = Find(main, "OpMess")) op->Panel(1).text = std::move(text);
}

// A check box ticked (1) or cleared (0) only when it shows the other state;
// the change raises its Click as the user's would.
void Tick(Program& p, ui::Control* box, bool on) {
  if (!box) return;
  if (on && box->value == 0) ui::SetValue(p.os->windows, *box, 1);
  if (!on && box->value != 0) ui::SetValue(p.os->windows, *box, 0);
}

// A setting on its check box: the caption is the record with the setting
// behind it, and the box is ticked while the setting is on.
void ShowOnBox(Program& p, ui::Control* box, int16_t record, const std::string& setting, bool on) {
  std::string caption = ReadWordRecord(p, record) + setting;
  if (box) box->caption = std::move(caption);
  Tick(p, box, on);
}

std::string Number(int16_t n) { return vb::CStr(n); }

std::string Length(const Program& p, float x) {
  return vb::CStr(p.words.ToDisplayUnits ? p.words.ToDisplayUnits(p, x) : x);
}

bool English(const Program& p) { return p.settings.EnglishWords != 0; }

// ---- Group 0: the picture window -------------------------------------------------

constexpr ControlWord kPictureWords[] = {{1, "", Caption}, {2, "PicName", Tip}};

// ---- Group 1: the settings window and its digitizer buttons --------------------

// SetFrm's controls that keep the font they were designed with.
constexpr std::string_view kSettingsOwnFont[] = {"SSTab",    "SetPathOK", "SetPathDir", "SetPathDrive", "SetBatchFile",
                                                 "Frame20",  "AddressIP", "Frame21",    "VirtualDevice"};
constexpr std::string_view kPathBoxes[] = {"PathSetup",  "PathSize",   "PathPicture", "PathGraph",
                                           "PathGarPat", "PathMarker", "PathPlot"};
constexpr std::string_view kSettingsLists[] = {
    "Peri",       "PeriDevice",   "PeriPort",      "PeriSet",    "PeriSize",   "PeriReso",    "PeriFormat",
    "SpecCount",  "SpecPaper",    "SpecScale",     "SpecUnit",   "SpecOrigin", "SpecAngle",   "PcsStyFontTxt",
    "DspFontTxt", "PlotPaperL",   "PaperRatioL",   "PlotPaperW", "PaperRatioW"};
constexpr std::string_view kSettingsSmall[] = {
    "SectionTxt", "PcsNaTxt",  "PcsTxTpCbx",   "StiValTxt",   "NocTpCbx", "NocValTxt",    "HaAngTxt",
    "HaWidTxt",   "HaTpCbm",   "TxDirCbx",     "TxDstWordTxt", "TxDstRowTxt", "TxWidTxt", "TxHigTxt",
    "TxAngTxt",   "TxTpCbx",   "DimSizTxt",    "DimDecCbx",   "ClothWidTxt"};
constexpr std::string_view kSettingsTall[] = {"PcsStyFontTxt", "DspFontTxt", "PlotPaperL", "PaperRatioL",
                                              "PlotPaperW",    "PaperRatioW"};
constexpr float kTallTwips = 360, kShortTwips = 270;

constexpr ControlWord kSettingsWords[] = {
    {15, "", Caption},           {16, "Frame1", Caption},         {17, "Frame16", Caption},
    {18, "Frame18", Caption},    {19, "Frame17", Caption},        {20, "Frame2", Caption},
    {21, "Frame3", Caption},     {22, "PeriFormatFrm", Caption},  {23, "PeriButt4", Caption},
    {24, "PeriButt16", Caption}, {25, "Frame4", Caption},         {26, "Frame6", Caption},
    {27, "Frame5", Caption},     {28, "Frame8", Caption},         {29, "Frame7", Caption},
    {30, "Frame9", Caption},     {31, "PlotPaper", Caption},      {32, "Label9", Caption},
    {33, "Label10", Caption},    {34, "OkPlotPaper", Caption},    {35, "CancelPlotPaper", Caption},
    {36, "Frame10", Caption},    {37, "Label22", Caption},        {38, "Label23", Caption},
    {39, "Label27", Caption},    {40, "Label8", Caption},         {41, "Label12", Caption},
    {42, "Label13", Caption},    {43, "Frame13", Caption},        {44, "Label24", Caption},
    {45, "Label25", Caption},    {46, "Label26", Caption},        {47, "Conn", Caption},
    {48, "Near", Caption},       {49, "Frame12", Caption},        {50, "Label15", Caption},
    {51, "Label16", Caption},    {52, "Label17", Caption},        {53, "Label18", Caption},
    {54, "Label19", Caption},    {55, "Label20", Caption},        {56, "Label21", Caption},
    {57, "Frame11", Caption},    {58, "Label11", Caption},        {59, "Label14", Caption},
    {60, "Frame14", Caption},    {61, "Label28", Caption},        {62, "LoadRotChk", Caption},
    {63, "TailLineChk", Caption}, {64, "DspNameChk", Caption},    {65, "DspCodChk", Caption},
    {66, "DspNumChk", Caption},  {67, "DspGrainChk", Caption},    {68, "DspCorChk", Caption},
    {69, "DspCtxChk", Caption},  {70, "OkProperty", Caption},     {71, "CancelProperty", Caption},
    {72, "AutoSaveParaChk", Caption}, {74, "Frame15", Caption},   {75, "Label1", Caption},
    {76, "Label2", Caption},     {77, "Label3", Caption},         {78, "Label4", Caption},
    {79, "Label5", Caption},     {80, "Label6", Caption},         {81, "Label7", Caption},
    {82, "LOAD", Caption},       {83, "Save", Caption},           {84, "DelFile", Caption},
};

// A list entry: a fixed text, or a record with a fixed text behind it.
struct ListEntry {
  int16_t record;  // 0: the fixed text alone
  std::string_view text;
};
struct ListWords {
  std::string_view list;
  std::span<const ListEntry> entries;
};
constexpr ListEntry kPeri[] = {{90, ""}, {91, ""}, {92, " 1"}, {92, " 2"}, {92, " 3"}};
constexpr ListEntry kSpecCount[] = {{0, "3000"},  {0, "6000"},  {0, "10000"}, {0, "20000"},
                                    {0, "30000"}, {0, "40000"}, {0, "50000"}, {0, "60000"}};
constexpr ListEntry kSpecScale[] = {{0, "1 / 1"},  {0, "1 / 4"},  {0, "1 / 6"},   {0, "1 / 10"},
                                    {0, "1 / 30"}, {0, "1 / 50"}, {0, "1 / 100"}, {0, "1 / 500"}};
constexpr ListEntry kSpecPaper[] = {{0, "A0"}, {0, "A1"}, {0, "A2"}, {0, "A3"}, {0, "A4"}};
constexpr ListEntry kSpecOrigin[] = {{94, ""}, {95, ""}, {96, ""}, {97, ""}, {98, ""}};
constexpr ListEntry kSpecUnit[] = {{0, "m / 1000"}, {0, "cm / 10"}, {0, "mm / 1"}, {0, "ft / 304.801"}, {0, "in / 25.4"}};
constexpr ListEntry kSpecAngle[] = {{100, ""}, {101, ""}};
constexpr ListEntry kTextKinds[] = {{113, ""}, {114, ""}, {115, ""}};
constexpr ListEntry kNotchKinds[] = {{0, "T"}, {0, "I"}, {0, "^"}};
constexpr ListEntry kHatchKinds[] = {{103, ""}, {104, ""}, {105, ""}};
constexpr ListEntry kTextDirections[] = {{108, ""}, {109, ""}, {110, ""}, {111, ""}};
constexpr ListEntry kDecimals[] = {{0, "0"}, {0, "1"}, {0, "2"}, {0, "3"}, {0, "4"}, {0, "5"}, {0, "6"}, {0, "7"}};
constexpr ListWords kSettingsListWords[] = {
    {"Peri", kPeri},           {"SpecCount", kSpecCount},   {"SpecScale", kSpecScale}, {"SpecPaper", kSpecPaper},
    {"SpecOrigin", kSpecOrigin}, {"SpecUnit", kSpecUnit},   {"SpecAngle", kSpecAngle}, {"PcsTxTpCbx", kTextKinds},
    {"NocTpCbx", kNotchKinds}, {"HaTpCbm", kHatchKinds},   {"TxDirCbx", kTextDirections}, {"TxTpCbx", kTextKinds},
    {"DimDecCbx", kDecimals},
};

bool OwnFont(std::string_view name) {
  for (std::string_view n : kSettingsOwnFont)
    if (n == name) return true;
  return false;
}

void SettingsWindow(Program& p) {
  ui::Form* f = LoadedForm(p, "SetFrm");
  if (f && !p.settings.UiFontName.empty()) {
    for (auto& c : f->controls)
      if (!OwnFont(c->name)) c->fontName = p.settings.UiFontName;
    const bool english = English(p);
    SetFontSize(f, kSettingsLists, english ? 10 : 12);
    SetFontSize(f, kPathBoxes, english ? 10 : 12);
    SetFontSize(f, kSettingsSmall, english ? 7 : 9);
    for (Names names : {Names(kSettingsTall), Names(kPathBoxes)})
      for (std::string_view n : names)
        if (ui::Control* c = Find(f, n)) c->height = kTallTwips;
    for (std::string_view n : {"NocValTxt", "ClothWidTxt"})
      if (ui::Control* c = Find(f, n)) c->height = kShortTwips;
  }
  PutWords(p, f, kSettingsWords);
  for (const ListWords& l : kSettingsListWords) {
    ui::Control* list = Find(f, l.list);
    if (list) ui::ClearList(*list);
    for (const ListEntry& e : l.entries) {
      std::string text = e.record != 0 ? ReadWordRecord(p, e.record) + std::string(e.text) : std::string(e.text);
      if (list) ui::AddItem(*list, std::move(text));
    }
  }
}

void SettingsTabs(Program& p) {
  ui::Control* tab = Find(LoadedForm(p, "SetFrm"), "SSTab");
  if (tab && !p.settings.UiFontName.empty()) tab->fontName = p.settings.UiFontName;
  for (int16_t k = 0; k < 4; ++k) {
    std::string text = ReadWordRecord(p, static_cast<int16_t>(10 + k));
    if (!tab) continue;
    if (static_cast<size_t>(k) >= tab->tabs.size()) vb::Raise(vb::kErrSubscript, "Subscript out of range: the tab is missing");
    tab->selectedTab = static_cast<int16_t>(k + 1);
    tab->tabs[static_cast<size_t>(k)].caption = std::move(text);
  }
  if (tab) tab->selectedTab = 1;
}

void DigitizerButtons(Program& p) {
  ui::Form* f = LoadedForm(p, "ButtonFrm");
  if (!p.settings.UiFontName.empty()) {
    for (int16_t k = 0; k <= 3; ++k)
      if (ui::Control* c = Find(f, "ButtRel", k)) c->fontName = p.settings.UiFontName;
    constexpr std::string_view kOthers[] = {"FinishButtRel", "ExitButtRel"};
    SetFont(p, f, kOthers);
  }
  std::string caption = ReadWordRecord(p, 130);
  if (f) f->caption = std::move(caption);
  for (int16_t k = 0; k <= 3; ++k) SetCaption(f, "ButtRel", ReadWordRecord(p, static_cast<int16_t>(131 + k)), k);
  constexpr ControlWord kWords[] = {{135, "FinishButtRel", Caption}, {136, "ExitButtRel", Caption}};
  PutWords(p, f, kWords);
}

void SettingsWords(Program& p, int16_t item) {
  switch (item) {
    case 0: return SettingsWindow(p);
    case 1: return SettingsTabs(p);
    case 2: return DigitizerButtons(p);
    case 10: {
      std::string caption = ReadWordRecord(p, 15) + "  " + p.settings.SetupFilePath;
      if (ui::Form* f = LoadedForm(p, "SetFrm")) f->caption = std::move(caption);
      return;
    }
    default: return;
  }
}

// ---- Group 2: the size window ---------------------------------------------------

constexpr std::string_view kSizeFonts[] = {"SelUseCode", "BCpale", "AddSizVal", "ICurrent", "OldDatas",
                                           "Chk",        "UnitLabs", "Grid1",   "LabLen"};
constexpr ControlWord kSizeWords[] = {
    {169, "", Caption},            {170, "LOAD", Tip},           {171, "Save", Tip},
    {172, "DelFile", Tip},         {173, "SelUseCode", Caption}, {168, "BCpale", Caption},
    {177, "MixNuTp", Caption},     {178, "AddSizVal", Caption},  {179, "CtiAddCode", Tip},
    {180, "AddCode", Tip},         {181, "InsCode", Tip},        {182, "CpyCode", Tip},
    {183, "ReviseCode", Tip},      {184, "DelCode", Tip},        {185, "CtiAddSize", Tip},
    {186, "AddSize", Tip},         {187, "InsSize", Tip},        {188, "CpySize", Tip},
    {189, "ReviseSize", Tip},      {190, "DelSize", Tip},        {191, "RowData", Tip},
    {192, "Row1Data", Tip},        {193, "ColumnData", Tip},     {194, "Column1Data", Tip},
    {195, "EachData", Tip},        {196, "DelData", Tip},        {197, "CurrentCode", Tip},
    {198, "OldData", Tip},         {199, "Chk", Tip},
};
constexpr PromptItem kSizePrompts[] = {
    {1, 200, 200}, {2, 202, 202}, {3, 204, 204}, {4, 206, 206},  {5, 208, 208},   {6, 210, 210},
    {7, 212, 212}, {8, 214, 214}, {9, 216, 216}, {10, 218, 219}, {11, 221, 222},
};
constexpr int32_t kMaxSizes = 225, kMaxCodes = 15000;

std::string NameAt(const std::vector<std::string>& names, int32_t n) {
  return n >= 1 && static_cast<size_t>(n) <= names.size() ? names[static_cast<size_t>(n - 1)] : std::string();
}

void SizeWindow(Program& p) {
  ui::Form* f = LoadedForm(p, "SizeFrm");
  if (f && !p.settings.UiFontName.empty()) {
    SetFont(p, f, std::span(kSizeFonts).first(2));
    for (int16_t k = 0; k <= 2; ++k)
      if (ui::Control* c = Find(f, "NumTpy", k)) c->fontName = p.settings.UiFontName;
    SetFont(p, f, std::span(kSizeFonts).subspan(2));
    const bool english = English(p);
    if (ui::Control* c = Find(f, "ICurrent")) {
      c->fontSize = english ? 10 : 12;
      c->top = (english ? 15 : 14) * kTwips;
    }
    if (ui::Control* c = Find(f, "Grid1")) c->fontSize = english ? 10 : 12;
    if (ui::Control* c = Find(f, "BCpale")) c->fontSize = english ? 8 : 9;
  }
  // Records 169 to 173, then 168, then 174 on.
  PutWords(p, f, std::span(kSizeWords).first(6));
  for (int16_t k = 0; k <= 2; ++k) SetCaption(f, "NumTpy", ReadWordRecord(p, static_cast<int16_t>(174 + k)), k);
  PutWords(p, f, std::span(kSizeWords).subspan(6));
}

ui::Grid* SizeGrid(Program& p) {
  ui::Control* g = Find(LoadedForm(p, "SizeFrm"), "Grid1");
  return g ? &g->grid : nullptr;
}

void SizeWords(Program& p, int16_t item, WordPromptRange& range) {
  std::string& first = p.command.record.StepPrompts[0];
  const ui::Grid* grid = SizeGrid(p);
  const int32_t row = grid ? grid->row : 0, col = grid ? grid->col : 0;
  switch (item) {
    case 0: return SizeWindow(p);
    case 20: first = ReadWordRecord(p, 224) + vb::CStr(col) + "," + ReadWordRecord(p, 225); return;
    case 21: first = ReadWordRecord(p, 227) + vb::CStr(row) + "," + ReadWordRecord(p, 228); return;
    case 22: {
      if (row < 1 || row > kMaxSizes || col < 1 || col > kMaxCodes)
        vb::Raise(vb::kErrSubscript, "Subscript out of range: no size or code in the current cell");
      const grading::SizeTable& t = p.sizeTable;
      // The grid lists the sizes in use: its row n shows the n-th of them.
      const int32_t size = row <= t.UsedSizeCount ? t.UsedSizeList[static_cast<size_t>(row - 1)] : row;
      first = "(" + NameAt(t.SizeNames, size) + "," + NameAt(t.CodeNames, col) + ")," + ReadWordRecord(p, 230);
      return;
    }
    case 30: {
      std::string text = ReadWordRecord(p, 232);
      if (ui::Grid* g = SizeGrid(p)) g->SetTextMatrix(g->row, g->col, std::move(text));
      return;
    }
    case 40: {
      std::string caption = ReadWordRecord(p, 169) + "  " + p.sizeTable.SizeFilePath;
      if (ui::Form* f = LoadedForm(p, "SizeFrm")) f->caption = std::move(caption);
      return;
    }
    default: PromptRange(kSizePrompts, item, range); return;
  }
}

// ---- Group 3: the screen-layout window ------------------------------------------

// The controls of ScrnFrm in the order their fonts are set; an index >= 0
// is an element of a control array.
struct Element {
  std::string_view name;
  int16_t index;
};
constexpr Element kScreenFonts[] = {
    {"MainCmmdFrame", -1},  {"DspMenuChk", -1},      {"DspToolBarChk", -1},   {"CmmdToolbarFrame", -1},
    {"CmmdTopBottomOp", 0}, {"CmmdTopBottomOp", 1},  {"ParaToolbarFrame", -1}, {"ParaTopBottomOp", 0},
    {"ParaTopBottomOp", 1}, {"MessToolbarFrame", -1}, {"MessTopBottomOp", 0}, {"MessTopBottomOp", 1},
    {"KbdToolbarFrame", -1}, {"KbdTopBottomOp", 0},  {"KbdTopBottomOp", 1},   {"SubCmmdFrame", -1},
    {"LeftRightOp", 0},     {"LeftRightOp", 1},      {"DrawAreaFrame", -1},   {"DrawAreaOp", 0},
    {"DrawAreaOp", 1},      {"DrawAreaOp", 2},       {"CmmdAreaFrame", -1},   {"CmmdAreaOp", 0},
    {"CmmdAreaOp", 1},      {"CmmdAreaOp", 2},       {"SaveScrn", -1},        {"LifeSizeChk", -1},
    {"SetLengLbl", -1},     {"MeaLengLbl", -1},
};
struct ElementWord {
  int16_t record;
  Element control;
};
constexpr ElementWord kScreenWords[] = {
    {241, {"MainCmmdFrame", -1}},  {242, {"DspMenuChk", -1}},      {243, {"DspToolBarChk", -1}},
    {244, {"CmmdToolbarFrame", -1}}, {245, {"CmmdTopBottomOp", 0}}, {246, {"CmmdTopBottomOp", 1}},
    {247, {"ParaToolbarFrame", -1}}, {248, {"ParaTopBottomOp", 0}}, {249, {"ParaTopBottomOp", 1}},
    {250, {"MessToolbarFrame", -1}}, {251, {"MessTopBottomOp", 0}}, {252, {"MessTopBottomOp", 1}},
    {253, {"KbdToolbarFrame", -1}}, {254, {"KbdTopBottomOp", 0}},  {255, {"KbdTopBottomOp", 1}},
    {256, {"SubCmmdFrame", -1}},   {257, {"LeftRightOp", 0}},      {258, {"LeftRightOp", 1}},
    {259, {"DrawAreaFrame", -1}},  {260, {"CmmdAreaFrame", -1}},   {261, {"SaveScrn", -1}},
    {262, {"LifeSizeChk", -1}},    {263, {"SetLengLbl", -1}},      {264, {"MeaLengLbl", -1}},
};

void ScreenWords(Program& p, int16_t item) {
  if (item == 10) return ShowStatus(p, ReadWordRecord(p, 265));
  if (item != 0) return;
  ui::Form* f = LoadedForm(p, "ScrnFrm");
  for (const Element& e : kScreenFonts)
    if (ui::Control* c = Find(f, e.name, e.index)) c->fontName = p.settings.UiFontName;
  std::string caption = ReadWordRecord(p, 240);
  if (f) f->caption = std::move(caption);
  for (const ElementWord& w : kScreenWords)
    SetCaption(f, w.control.name, ReadWordRecord(p, w.record), w.control.index);
}

// ---- Group 4: the graph-file window and the file status texts --------------------

constexpr std::string_view kGraphFonts[] = {
    "IncludeSetChk", "IncludeSizChk", "Frame2",     "DXFReso",       "SewIntoPcsChk", "FixPosChk",   "SameSampChk",
    "RallyChk",      "AltVtxChk",     "DXFSectionNoChk", "SameVtxChk", "ReduceCtrlChk", "ExchangeUnitChk",
    "NocOnPatChk",   "AddRuleChk",    "LinArrChk",  "Frame1",        "PcsXorSeam",    "IncludePcs",  "IncludeSti",
    "IncludeNoc",    "IncludeSym",    "IncludePcsTxt", "DiviGroup",  "DiviFile",      "GrainDirect"};
constexpr ControlWord kGraphWordsBefore[] = {
    {270, "", Caption},          {271, "LoadGraph", Tip}, {272, "AddLoadGraph", Tip}, {273, "LoadHPGLGraph", Tip},
    {274, "SaveGraph", Tip},     {275, "IncludeSetChk", Caption}, {276, "IncludeSizChk", Caption},
    {277, "DelGraph", Tip},      {82, "LoadGraph", Caption},      {643, "AddLoadGraph", Caption},
    {83, "SaveGraph", Caption},  {84, "DelGraph", Caption},       {644, "LoadBase", Caption},
};
constexpr ControlWord kGraphWordsAfter[] = {
    {281, "SameSampChk", Caption},  {282, "SameVtxChk", Caption},      {283, "RallyChk", Caption},
    {284, "AltVtxChk", Caption},    {285, "DXFSectionNoChk", Caption}, {299, "SewIntoPcsChk", Caption},
    {300, "ReduceCtrlChk", Caption}, {301, "ExchangeUnitChk", Caption}, {308, "NocOnPatChk", Caption},
    {286, "AddRuleChk", Caption},   {287, "LinArrChk", Caption},       {288, "Frame1", Caption},
    {289, "PcsXorSeam", Caption},   {290, "IncludePcs", Caption},      {291, "IncludeSti", Caption},
    {292, "IncludeNoc", Caption},   {293, "IncludeSym", Caption},      {294, "IncludePcsTxt", Caption},
    {295, "DiviGroup", Caption},    {296, "DiviFile", Caption},        {297, "GrainDirect", Caption},
    {298, "SaveMark", Tip},
};
constexpr PromptItem kGraphPrompts[] = {{5, 304, 305}, {6, 306, 307}};
// The status texts while a graph file is saved and after (items 10, 11).
constexpr int16_t kSavingText = 640, kSavedText = 641;

void GraphWindow(Program& p) {
  ui::Form* f = LoadedForm(p, "GFileFrm");
  SetFont(p, f, kGraphFonts);
  PutWords(p, f, kGraphWordsBefore);
  SetCaption(f, "Frame2", "*.DXF");
  constexpr ControlWord kFixPos[] = {{278, "FixPosChk", Caption}};
  PutWords(p, f, kFixPos);
  struct Tagged {
    int16_t record;
    std::string_view control, tag;
  };
  constexpr Tagged kTagged[] = {{279, "LoadAAMAGraph", " AAMA"}, {279, "LoadTIIPGraph", " TIIP"},
                                {279, "LoadACADGraph", " ACAD"}, {280, "SaveAAMADXF", " AAMA"},
                                {280, "SaveTIIPDXF", " TIIP"},   {280, "SaveLectraDXF", " Lectra"},
                                {280, "SaveACADDXF", " ACAD"}};
  for (const Tagged& t : kTagged) {
    std::string tip = ReadWordRecord(p, t.record) + std::string(t.tag);
    if (ui::Control* c = Find(f, t.control)) c->toolTip = std::move(tip);
  }
  PutWords(p, f, kGraphWordsAfter);
}

// Items 3 and 4: the divide setting on its check box.
void ShowDivision(Program& p, std::string_view box, int16_t record, int16_t& source, int16_t& position) {
  if (source == 0) position = 0;
  const bool on = position != 0;
  ShowOnBox(p, Find(LoadedForm(p, "GFileFrm"), box), record, on ? " (" + Number(source) + "," + Number(position) + ")" : "",
            on);
}

void GraphWords(Program& p, int16_t item, WordPromptRange& range) {
  files::GarmentDivision& d = p.garmentDivision;
  switch (item) {
    case 0: return GraphWindow(p);
    case 1: return ShowStatus(p, ReadWordRecord(p, 302));
    case 2: return ShowStatus(p, ReadWordRecord(p, 303));
    case 3: return ShowDivision(p, "DiviGroup", 295, d.GroupDivideMode, d.GroupDivideLength);
    case 4: return ShowDivision(p, "DiviFile", 296, d.FileDivideMode, d.FileDivideLength);
    case 10: return ShowStatus(p, ReadWordRecord(p, kSavingText));
    case 11: return ShowStatus(p, ReadWordRecord(p, kSavedText));
    case 13: return ShowStatus(p, ReadWordRecord(p, 542));  // the DXF import's line-end repair
    default: PromptRange(kGraphPrompts, item, range); return;
  }
}

// ---- Group 5: the grade window and the grading status texts ----------------------

constexpr std::string_view kGradeLabels[] = {"Label1", "Label2", "Label3"};
constexpr std::string_view kGradeLists[] = {"GradeCode", "GradeNum", "GradeTpy"};
constexpr std::string_view kGradeButtons[] = {"GrdDataFrm",   "PlusGD",      "MinusGD",     "DspLS",        "ClsGraph",
                                              "DelOneLay",    "DelAllLay",   "ProcessConti", "ProcessStep",
                                              "ProcessStop",  "DeBugChk",    "ReComposeChk", "VirtualDataChk"};
constexpr ControlWord kGradeWords[] = {
    {310, "", Caption},             {311, "ViewProcess", Caption},  {313, "GradeOneLay", Tip},
    {314, "GradeAllLay", Tip},      {315, "GrdDataFrm", Caption},   {316, "PlusGD", Caption},
    {317, "MinusGD", Caption},      {332, "DspLS", Caption},        {318, "PositionGD", Tip},
    {319, "PosPosGD", Tip},         {320, "HorizontGD", Tip},       {321, "VerticalGD", Tip},
    {322, "IntervalGD", Tip},       {323, "ClsGraph", Caption},     {324, "DelOneLay", Caption},
    {325, "DelAllLay", Caption},    {326, "ProcessConti", Caption}, {327, "ProcessStep", Caption},
    {328, "ProcessStop", Caption},  {329, "DeBugChk", Caption},     {330, "ReComposeChk", Caption},
    {331, "VirtualDataChk", Caption}, {645, "ProcessStep", Tip},  {662, "TimeChk", Tip},
};
constexpr PromptItem kGradePrompts[] = {{6, 350, 350}, {7, 352, 353}, {8, 355, 356}, {9, 358, 359}, {10, 361, 362}};

void GradeWindow(Program& p) {
  ui::Form* f = LoadedForm(p, "GradeFrm");
  constexpr std::string_view kFirst[] = {"ViewProcess"};
  SetFont(p, f, kFirst);
  SetFont(p, f, kGradeLabels);
  SetFont(p, f, kGradeLists);
  const bool english = English(p);
  for (std::string_view n : kGradeLabels)
    if (ui::Control* c = Find(f, n)) {
      c->fontSize = english ? 8 : 9;
      c->height = (english ? 25 : 24) * kTwips;
    }
  SetFontSize(f, kGradeLists, english ? 10 : 12);
  SetFont(p, f, kGradeButtons);
  PutWords(p, f, kGradeWords);
}

void GradeLabels(Program& p, int16_t label1, int16_t label2, int16_t label3) {
  ui::Form* f = LoadedForm(p, "GradeFrm");
  SetCaption(f, "Label1", ReadWordRecord(p, label1));
  SetCaption(f, "Label2", ReadWordRecord(p, label2));
  SetCaption(f, "Label3", ReadWordRecord(p, label3));  // record 0: the empty text
}

// Items 11 and 12: a record, the name of the current size, a record.
void SizeStatus(Program& p, int16_t before, int16_t after) {
  const grading::SizeTable& t = p.sizeTable;
  if (t.CurrentSize < 1 || t.CurrentSize > kMaxSizes)
    vb::Raise(vb::kErrSubscript, "Subscript out of range: no current size");
  ShowStatus(p, ReadWordRecord(p, before) + NameAt(t.SizeNames, t.CurrentSize) + ReadWordRecord(p, after));
}

void GradeWords(Program& p, int16_t item, WordPromptRange& range) {
  switch (item) {
    case 0: return GradeWindow(p);
    case 1: return ShowStatus(p, ReadWordRecord(p, 340));
    case 2: return ShowStatus(p, ReadWordRecord(p, 342));
    case 3: return ShowStatus(p, ReadWordRecord(p, 344));
    case 4: return ShowStatus(p, ReadWordRecord(p, 346));
    case 5: return ShowStatus(p, ReadWordRecord(p, 348));
    case 11: return SizeStatus(p, 370, 371);
    case 12: return SizeStatus(p, 373, 374);
    case 15: return GradeLabels(p, 384, 385, 0);
    case 16: return GradeLabels(p, 387, 388, 389);
    default: PromptRange(kGradePrompts, item, range); return;
  }
}

// ---- Group 6: the plot window and the plotting status texts ----------------------

constexpr std::string_view kPlotFonts[] = {
    "GetPaperLw",  "InputPaperLw", "InputDrawLw",     "FixPenOpt",    "ColorPenOpt",    "RelPenOpt",   "GeoRelPen",
    "SelGeoPen",   "PatRelPen",    "SelPatPen",       "DimRelPen",    "SelDimPen",      "TexRelPen",   "SelTexPen",
    "HatRelPen",   "DrillRelPen",  "SelHatPen",       "SelDrillPen",  "FinishSetRelPen", "PlotFrameChk",
    "PaperRotateChk", "PltFilName", "OnlySaveChk",    "PlotLptUsb",   "NCCutChk",       "Frame1",      "NestRot",
    "NestRotLab",  "NestPcs",      "MovePcs",         "ClearNest",    "PlotScreen",     "SetCutLT",    "SetScaleFrame",
    "PlotScale",   "SetPlotFrame", "Plot11",          "PlotMold"};
// The pen lists in the order they are filled; the drill list last.
constexpr std::string_view kPenLists[] = {"SelGeoPen", "SelPatPen", "SelDimPen", "SelTexPen", "SelHatPen", "SelDrillPen"};
constexpr ControlWord kPlotWords[] = {
    {390, "", Caption},               {391, "GetPaperLw", Caption},   {392, "InputPaperLw", Caption},
    {393, "InputDrawLw", Caption},    {394, "FixPenOpt", Caption},    {395, "ColorPenOpt", Caption},
    {396, "RelPenOpt", Caption},      {397, "GeoRelPen", Caption},    {398, "PatRelPen", Caption},
    {399, "DimRelPen", Caption},      {400, "TexRelPen", Caption},    {401, "HatRelPen", Caption},
    {402, "DrillRelPen", Caption},    {403, "FinishSetRelPen", Caption}, {404, "PlotFrameChk", Caption},
    {405, "PaperRotateChk", Caption}, {406, "PltFilName", Caption},   {407, "OnlySaveChk", Caption},
    {421, "PlotLptUsb", Caption},     {422, "NCCutChk", Caption},     {646, "Dw1Cut1Chk", Caption},
    {408, "Frame1", Caption},
    {409, "NestRotLab", Caption},     {410, "NestPcs", Caption},      {411, "MovePcs", Caption},
    {412, "ClearNest", Caption},      {413, "PlotScreen", Caption},   {451, "SetCutLT", Caption},
    {414, "SetScaleFrame", Caption},  {415, "PlotScale", Caption},    {416, "SetPlotFrame", Caption},
    {417, "Plot11", Caption},         {423, "PlotMold", Caption},
};
constexpr PromptItem kPlotPrompts[] = {{1, 430, 431}, {2, 432, 433}, {4, 435, 435},
                                       {13, 452, 453}, {21, 446, 446}, {22, 448, 449}};

void AddEntry(ui::Control* list, std::string text) {
  if (list) ui::AddItem(*list, std::move(text));
}

void PlotWindow(Program& p) {
  ui::Form* f = LoadedForm(p, "PlotFrm");
  SetFont(p, f, kPlotFonts);
  const float points = English(p) ? 10 : 12;
  SetFontSize(f, kPenLists, points);
  constexpr std::string_view kNestRot[] = {"NestRot"};
  SetFontSize(f, kNestRot, points);
  PutWords(p, f, kPlotWords);
  // The lists are not emptied: the window picks pen p at index p - 1, in the
  // drill list at index p, of the entries it was first given.
  const std::string pen = ReadWordRecord(p, 418), drill = ReadWordRecord(p, 420);
  std::array<ui::Control*, 6> lists{};
  for (size_t k = 0; k < lists.size(); ++k) lists[k] = Find(f, kPenLists[k]);
  ui::Control* drillList = lists[5];
  AddEntry(drillList, "0");
  for (int16_t n = 1; n <= 8; ++n) {
    for (size_t k = 0; k < 5; ++k) AddEntry(lists[k], pen + " " + Number(n));
    AddEntry(drillList, drill + " " + Number(n));
  }
  const std::string colour = ReadWordRecord(p, 419);
  for (int16_t n = 1; n <= 8; ++n)
    for (ui::Control* list : lists) AddEntry(list, colour + " " + Number(n));
}

void PaperSize(Program& p) {
  const settings::Settings& s = p.settings;
  ShowStatus(p, ReadWordRecord(p, 437) + Length(p, s.PaperLength) + "," + ReadWordRecord(p, 438) +
                    Length(p, s.PaperWidth));
  ui::Form* f = LoadedForm(p, "PlotFrm");
  if (!f || !f->visible) return;
  std::string caption;
  if (s.PaperLength != 0 && s.PaperWidth != 0)
    caption = "L" + Number(vb::CInt(s.PaperLength)) + ",W" + Number(vb::CInt(s.PaperWidth));
  else
    caption = ReadWordRecord(p, 392);
  SetCaption(f, "InputPaperLw", std::move(caption));
}

void PlotRotation(Program& p) {
  const int16_t rotation = p.plot.PaperRotation;
  ShowOnBox(p, Find(LoadedForm(p, "PlotFrm"), "PaperRotateChk"), rotation != 0 ? 444 : 405,
            rotation != 0 ? Number(rotation) : "", rotation != 0);
}

void PlotWords(Program& p, int16_t item, WordPromptRange& range) {
  switch (item) {
    case 0: return PlotWindow(p);
    case 10: return PaperSize(p);
    case 11: return ShowStatus(p, ReadWordRecord(p, 440));
    case 12: return ShowStatus(p, ReadWordRecord(p, 442));
    case 20: return PlotRotation(p);
    default: PromptRange(kPlotPrompts, item, range); return;
  }
}

// ---- Group 7: the print window -------------------------------------------------

constexpr std::string_view kPrintFonts[] = {"FormSizOpt", "PaperSizOpt", "PictFiNa",  "ColorPrintChk", "PrintAct",
                                            "PracPrint",  "SizeTable",   "SaveSizeTable", "Frame0",   "KeepClipChk",
                                            "ClipExample", "Frame1",     "InputPictLw", "PictFileLab", "SavePict"};
constexpr ControlWord kPrintWordsBefore[] = {
    {460, "", Caption},           {461, "FormSizOpt", Caption}, {462, "PaperSizOpt", Caption},
    {464, "ColorPrintChk", Caption}, {465, "PrintAct", Caption}, {466, "PracPrint", Caption},
    {467, "SizeTable", Caption},
};
constexpr ControlWord kPrintWordsAfter[] = {
    {468, "KeepClipChk", Caption}, {469, "ClipExample", Caption}, {470, "Frame1", Caption},
    {471, "InputPictLw", Caption}, {472, "PictFiNa", Caption},    {473, "SavePict", Caption},
};
// The "to a file" size table button's own words (the size window's "Save"
// tip is a sentence of its own).
constexpr int16_t kSaveSizeTableText = 642;
constexpr PromptItem kPrintPrompts[] = {{1, 484, 484}, {2, 485, 485}, {3, 486, 487}, {4, 488, 488}};

void PrintWindow(Program& p) {
  ui::Form* f = LoadedForm(p, "PrintFrm");
  SetFont(p, f, kPrintFonts);
  PutWords(p, f, kPrintWordsBefore);
  SetCaption(f, "SaveSizeTable", ReadWordRecord(p, kSaveSizeTableText));
  if (ui::Form* main = LoadedForm(p, kMainForm))
    if (const ui::MenuItem* help = main->FindMenu("Helps")) SetCaption(f, "Frame0", help->caption);
  PutWords(p, f, kPrintWordsAfter);
}

// ---- Group 8: the help window --------------------------------------------------

constexpr std::string_view kHelpFonts[] = {
    "LabCaption", "TextCaption", "LabIcon",    "LabName",    "SaveName",  "ShownName", "LabObject", "TextObject", "LabExplain",
    "TextExplain", "Labnb",      "Textnb",     "SaveExample", "DelExample", "Save",    "LOAD",       "LabStep",
    "LabContext", "LabContiNo",  "TextContiNo", "LabType",   "LabRub",    "LabCheck",  "LabCondition"};
constexpr std::string_view kHelpRows[] = {"Idx", "D", "Tp", "Rb", "Ck", "Cd"};
constexpr ControlWord kHelpWords[] = {
    {500, "", Caption},            {501, "LabCaption", Caption},  {502, "LabIcon", Caption},
    {503, "LabName", Caption},     {504, "LabObject", Caption},   {505, "LabExplain", Caption},
    {506, "Labnb", Caption},       {507, "SaveExample", Caption}, {508, "DelExample", Caption},
    {509, "Save", Caption},        {510, "LOAD", Caption},        {511, "LabStep", Caption},
    {512, "LabContext", Caption},  {513, "LabContiNo", Caption},  {514, "LabType", Caption},
    {515, "LabRub", Caption},      {516, "LabCheck", Caption},    {517, "LabCondition", Caption},
};

void HelpWindow(Program& p) {
  ui::Form* f = LoadedForm(p, "Hp");
  SetFont(p, f, kHelpFonts);
  for (int16_t k = 1; k <= 12; ++k)
    for (std::string_view row : kHelpRows)
      if (ui::Control* c = Find(f, row, k)) c->fontName = p.settings.UiFontName;
  PutWords(p, f, kHelpWords);
}

// ---- Group 9: the outside-file window ------------------------------------------

constexpr std::string_view kOutsideFonts[] = {"UsePcsFileOpt", "AllPcsOpt", "UsePcsNameOpt", "SewToStiChk",
                                              "ReGradeNoChk",  "AltVtxChk", "GrdVtxChk"};
constexpr ControlWord kOutsideWords[] = {
    {530, "", Caption},             {83, "SaveGraph", Caption},      {531, "UsePcsFileOpt", Caption}, {532, "AllPcsOpt", Caption},
    {533, "UsePcsNameOpt", Caption}, {534, "SewToStiChk", Caption},  {535, "ReGradeNoChk", Caption},
    {536, "AltVtxChk", Caption},    {537, "GrdVtxChk", Caption},
};
constexpr PromptItem kOutsidePrompts[] = {{1, 540, 541}};

void OutsideWindow(Program& p) {
  ui::Form* f = LoadedForm(p, "OutsideFrm");
  SetFont(p, f, kOutsideFonts);
  PutWords(p, f, kOutsideWords);
}

// ---- The dispatch ------------------------------------------------------------------

void FileWords(Program& p, int16_t group, int16_t item, WordPromptRange& range) {
  switch (group) {
    case 0: PutWords(p, LoadedForm(p, "LoadPic"), kPictureWords); return;  // every item alike
    case 1: return SettingsWords(p, item);
    case 2: return SizeWords(p, item, range);
    case 3: return ScreenWords(p, item);
    case 4: return GraphWords(p, item, range);
    case 5: return GradeWords(p, item, range);
    case 6: return PlotWords(p, item, range);
    case 7:
      if (item == 0) return PrintWindow(p);
      PromptRange(kPrintPrompts, item, range);
      return;
    case 8:
      if (item == 0) HelpWindow(p);
      return;
    case 9:
      if (item == 0) return OutsideWindow(p);
      PromptRange(kOutsidePrompts, item, range);
      return;
    default: return;
  }
}

}  // namespace

void LoadFileFormWords(Program& p, int16_t group, int16_t item) {
  if (p.words.FormWords) return p.words.FormWords->Loaded(kDomainFile, group, item);  // a test takes the ask
  RunWordLoader(p, p.settings.EnglishWords, kDomainFile, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { FileWords(p, group, item, range); });
}

void ShowRuleLoadingStatus(Program& p, int16_t piece, int16_t codes) {
  // The prompt bar has one panel: both texts share it.
  ShowStatus(p, ReadOneCaption(p, kDomainFile, 543) + std::to_string(piece) + "  " + ReadOneCaption(p, kDomainFile, 544) +
                    std::to_string(codes));
}

namespace {

std::string* StatusText(Program& p) {
  ui::Control* op = Find(LoadedForm(p, kMainForm), "OpMess");
  return op && !op->panels.empty() ? &op->Panel(1).text : nullptr;
}

}  // namespace

ReadingFileStatus::ReadingFileStatus(Program& p) : p_(p) {
  if (const std::string* t = StatusText(p)) before_ = *t;
  LoadFileFormWords(p, 4, 1);
  if (const std::string* t = StatusText(p)) waiting_ = *t;
}

ReadingFileStatus::~ReadingFileStatus() {
  std::string* t = StatusText(p_);
  if (t && *t == waiting_) *t = before_;
}

}  // namespace tamsu::words
