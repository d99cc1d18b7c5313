// marker/words: the prompts of the command windows' commands (words.h).
#include <array>
#include <initializer_list>
#include <vector>
#include <string>

#include "common/vb_number.h"
#include "marker/program.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::words {

namespace {

namespace ui = platform::ui;

// One command's words: up to four prompt records (0 ends the list), or
// the record of its status message.
struct PromptRow {
  int16_t group, item;
  std::array<int16_t, 4> prompts;
  int16_t status = 0;
};

constexpr PromptRow kPrompts[] = {
    {0, 1, {10}},           {0, 2, {12}},           {0, 3, {14}},           {0, 4, {16, 17}},
    {1, 1, {55}},           {1, 2, {56, 57}},       {1, 3, {58, 59}},       {1, 4, {65, 66}},
    {1, 6, {60}},           {1, 10, {62, 63}},      {1, 11, {67}},          {1, 12, {68}},
    {2, 2, {83, 84, 85}},   {3, 1, {130, 131}},     {3, 2, {133, 134}},     {4, 2, {401}},
    {4, 4, {403}},          {4, 5, {404}},          {4, 6, {406}},          {5, 1, {182}},
    {5, 2, {183, 184}},     {5, 3, {185, 186, 187}}, {5, 4, {188, 189, 190, 191}},
    {5, 5, {192, 193}},     {5, 6, {194, 195, 196, 197}}, {5, 7, {198, 199}}, {5, 8, {201}},
    {6, 1, {225}},          {6, 5, {227}},          {6, 6, {229}},          {7, 1, {265, 266}},
    {7, 2, {268, 269}},     {7, 3, {271, 272, 273}}, {7, 4, {275, 276, 277}}, {7, 5, {}, 279},
    {7, 6, {281}},          {7, 7, {283}},          {7, 8, {285, 286}},     {7, 9, {}, 288},
    {7, 10, {290}},         {7, 13, {}, 292},       {7, 14, {}, 294},       {7, 16, {}, 298},
    {8, 1, {330, 331, 332}}, {8, 2, {334, 335, 336}}, {8, 3, {338, 339, 340}}, {8, 4, {}, 342},
    {8, 5, {344, 345}},     {8, 6, {347, 348}},     {8, 7, {350, 351}},
};

// A window's words, item 0: the font on every control of `fonts`, then
// the caption (record `caption`), then each control of `words` its record.
// A control in `fonts` only keeps its caption.
struct WordAt {
  const char* name;
  int16_t record;
};
struct WindowWords {
  int16_t group;
  const char* window;
  int16_t caption;
  std::initializer_list<const char*> fonts;
  std::initializer_list<WordAt> words;
};

// The fabric panel is loaded twice when shown: its fabric part (group 0),
// then its bed part (group 2), whose caption stays. "Name(i)" is element i
// of a control array.
const WindowWords kWindows[] = {
    {0,
     "FabricFrm",
     1,
     {"FabricWidth", "SlantFabric", "ShrinkWidth", "ShrinkLength", "DspArrange"},
     {{"FabricWidth", 2}, {"SlantFabric", 3}, {"ShrinkWidth", 4}, {"ShrinkLength", 5}, {"DspArrange", 8}}},
    {2,
     "FabricFrm",
     70,
     {"BedLW", "ModBedLW", "AddBedLW", "SameBedLW", "DelBedLW"},
     {{"BedLW", 71}, {"ModBedLW", 72}, {"AddBedLW", 73}, {"DelBedLW", 74}, {"SameBedLW", 419}, {"MoveBedL", 420},
      {"Simulate", 421}}},
    {1,
     "ContextFrm",
     30,
     {"LabelNa", "LabLen", "StyleNo", "PcsNa", "PcsSubNa", "PcsAnnotation", "DspDubSizBox", "Frame2", "FixFree",
      "FixAll", "Fix180", "Fix90", "FixMir", "FixAssortChk", "Frame1", "DspStyleBox", "DspNameBox", "DspCodeBox",
      "DspNumBox", "DspGrainBox", "DepNorl", "DepPcs", "DspPracBox", "DspNocBox", "DspSymBox", "DspTail",
      "DspPaintBox", "DspStockBox", "NotchChk"},
     {{"LabelNa", 31},     {"StyleNo", 32},     {"PcsNa", 33},       {"PcsSubNa", 34},    {"PcsAnnotation", 64},
      {"DspDubSizBox", 35}, {"Frame2", 36},     {"FixFree", 37},     {"FixAll", 38},      {"Fix180", 39},
      {"Fix90", 39},       {"FixMir", 40},      {"FixAssortChk", 41}, {"Frame1", 42},     {"DspStyleBox", 32},
      {"DspNameBox", 33},  {"DspCodeBox", 44},  {"DspNumBox", 45},   {"DspGrainBox", 46}, {"DepNorl", 47},
      {"DepPcs", 48},      {"DspPracBox", 49},  {"DspNocBox", 50},   {"DspSymBox", 51},   {"DspTail", 52},
      {"DspPaintBox", 53}, {"DspStockBox", 54}, {"NotchChk", 166}}},
    {3,
     "LatticeFrm",
     100,
     {"LatticeX", "LatticeY", "Frame2", "Fix1Lb", "OtherLb", "NotchMatch", "StartMatch", "FixMatch", "ClearMatch",
      "InfoMatch", "ReMatch", "FirstCmb", "OtherCmb", "ViewLatticeChk", "ViewSlantChk"},
     {{"LatticeX", 101},   {"LatticeY", 102},  {"Frame2", 103},    {"Fix1Lb", 104},   {"OtherLb", 105},
      {"NotchMatch", 106}, {"StartMatch", 107}, {"FixMatch", 108}, {"ClearMatch", 109}, {"InfoMatch", 110},
      {"ReMatch", 111},    {"ViewLatticeChk", 112}, {"ViewSlantChk", 422}}},
    {4,
     "CpyPcsFrm",
     150,
     {"Frame2", "AllCode", "CodeLb", "PatIdLb", "CpyTp(0)", "CpyTp(1)", "CpyNoLb", "CpyPcs", "Rot180", "Rot180Copy",
      "MirrorCopy", "RelSame", "DelOneNotch", "NocDepth", "NocWidth", "AddMarkNoc"},
     {{"Frame2", 151},     {"AllCode", 152},    {"CodeLb", 153},      {"PatIdLb", 154},   {"CpyTp(0)", 155},
      {"CpyTp(1)", 156},   {"CpyNoLb", 157},    {"CpyPcs", 158},      {"Rot180Copy", 159}, {"MirrorCopy", 160},
      {"Rot180", 380},     {"RelSame", 381},    {"DelOneNotch", 382}, {"NocDepth", 383},  {"NocWidth", 384},
      {"AddMarkNoc", 385}}},
    {5,
     "PartFrm",
     165,
     {"Frame1", "RedoAllow", "AllAllowOver", "PcsAllowOver", "Frame3", "GridVal", "GridValLab", "ViewGrid",
      "DrawGrid", "Frame2", "ViewMirror", "PartAnyPos", "Part2Pos", "PartMidPos", "PartQuarPos", "TrimLeng",
      "PartMark"},
     {{"Frame1", 167},     {"RedoAllow", 168},  {"AllAllowOver", 169}, {"PcsAllowOver", 170}, {"Frame3", 171},
      {"GridVal", 172},    {"ViewGrid", 173},   {"DrawGrid", 174},     {"Frame2", 175},       {"ViewMirror", 176},
      {"PartAnyPos", 177}, {"Part2Pos", 178},   {"PartMidPos", 179},   {"PartQuarPos", 178},  {"TrimLeng", 180},
      {"PartMark", 181}}},
    {6,
     "GroupFrm",
     210,
     {"Frame0", "StartRangeGp", "EndRangeGp", "ReleaseGp", "OutGp", "MoveGp", "SlideGp", "RepeatGp", "Frame1",
      "StartLineGp", "EndLineGp", "DelLineGp", "GpShrinkWidth", "GpShrinkLength"},
     {{"Frame0", 211},       {"StartRangeGp", 212}, {"EndRangeGp", 213},    {"ReleaseGp", 214},
      {"OutGp", 215},        {"MoveGp", 216},       {"SlideGp", 217},       {"RepeatGp", 218},
      {"Frame1", 219},       {"StartLineGp", 220},  {"EndLineGp", 221},     {"DelLineGp", 222},
      {"GpShrinkWidth", 223}, {"GpShrinkLength", 224}}},
    {7,
     "AutoFrm",
     240,
     {"Frame0", "ReleaseRt", "Rever180", "ReverFix", "Rotation", "RotFix", "Frame1", "ReleaseCd", "LargeOnly", "NoLay",
      "Rearrange", "Frame2", "StartRangeGp", "EndRangeGp", "ReleaseGp", "StartLay", "Optimal", "ContiLay",
      "SearchTimeLb", "SearchTime"},
     {{"Frame0", 241},       {"Rever180", 242},   {"ReverFix", 243},     {"Rotation", 244}, {"RotFix", 245},
      {"ReleaseRt", 246},    {"Frame1", 247},     {"LargeOnly", 248},    {"NoLay", 249},    {"Rearrange", 250},
      {"ReleaseCd", 251},    {"Frame2", 252},     {"StartRangeGp", 253}, {"EndRangeGp", 254}, {"ReleaseGp", 255},
      {"StartLay", 256},     {"Optimal", 257},    {"ContiLay", 258},     {"SearchTimeLb", 407}}},
    {8,
     "MeasureFrm",
     320,
     {"SnapFreeOpt", "SnapVtxOpt", "SnapAllVtxOpt", "ScratchMeasure", "Frame1", "MeasItv", "AddMeasItv", "MeasAng"},
     {{"SnapFreeOpt", 321}, {"SnapVtxOpt", 322}, {"SnapAllVtxOpt", 323}, {"ScratchMeasure", 324}, {"Frame1", 325},
      {"MeasItv", 326},     {"AddMeasItv", 327}, {"MeasAng", 328}}},
};

// "Name(i)": element i of the array Name; a plain name, the single control.
ui::Control& Named(ui::Form& f, std::string_view name) {
  const size_t open = name.find('(');
  if (open == std::string_view::npos) return f.Get(name);
  return f.Get(name.substr(0, open), static_cast<int16_t>(std::stoi(std::string(name.substr(open + 1)))));
}

// The first `count` characters of a word (or what follows them): in the
// Chinese word files a Big5 lead byte and its trail make one character.
std::string FirstCharacters(const Program& p, const std::string& text, size_t count, bool fromThere = false) {
  const bool big5 = p.shell.settings.MarkerEnglishFlag == 0;
  size_t at = 0, n = 0;
  while (at < text.size() && n < count) {
    const auto c = static_cast<unsigned char>(text[at]);
    at += big5 && c >= 0x81 && at + 1 < text.size() ? 2 : 1;
    ++n;
  }
  return fromThere ? text.substr(at) : text.substr(0, at);
}

// What a word adds to its record in one window: the turns of "Fix", the
// quarter of "2 Pos".
std::string Composed(Program& p, const WindowWords& w, const WordAt& c) {
  const std::string word = ReadMarkerWord(p, c.record);
  const std::string_view name = c.name;
  if (w.group == 1 && name == "Fix180") return word + " 180";
  if (w.group == 1 && name == "Fix90") return word + " 90";
  if (w.group == 5 && name == "PartQuarPos") return "1/4 " + FirstCharacters(p, word, 2, true);
  return word;
}

// The lattice panel's lists and, on a Chinese system, its slant box.
void LatticeLists(Program& p, ui::Form& f) {
  const int32_t locale = p.shell.SystemLocale;
  if (locale == 1028 || locale == 2052)
    f.Get("ViewSlantChk").caption = FirstCharacters(p, ReadMarkerWord(p, 112), 2) + ReadMarkerWord(p, 3);
  std::vector<std::string> firsts, others;
  for (int16_t r = 120; r <= 123; ++r) firsts.push_back(ReadMarkerWord(p, r));
  RefillWordList(f.Get("FirstCmb"), std::move(firsts));
  for (int16_t r = 125; r <= 127; ++r) others.push_back(ReadMarkerWord(p, r));
  RefillWordList(f.Get("OtherCmb"), std::move(others));
}

// A control the window lacks ends the call, as an unreadable record does.
void LoadWindowWords(Program& p, int16_t group) {
  if (!p.os) return;
  for (const WindowWords& w : kWindows) {
    if (w.group != group) continue;
    ui::Form* f = ui::FindForm(p.os->windows, w.window);
    if (!f) return;
    for (const char* name : w.fonts) Named(*f, name).fontName = p.shell.settings.DisplayFont.FaceName;
    f->caption = ReadMarkerWord(p, w.caption);
    for (const WordAt& c : w.words) Named(*f, c.name).caption = Composed(p, w, c);
    if (group == 3) LatticeLists(p, *f);
    return;
  }
}

// The notch size on its button: the word, "= " and the size, or the plain
// word while the size is not set.
void NotchCaption(Program& p, const char* button, float size, int16_t sized, int16_t plain) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "CpyPcsFrm") : nullptr;
  if (!f) return;
  f->Get(button).caption = size != 0 ? ReadMarkerWord(p, sized) + "= " + vb::CStr(size)
                                     : ReadMarkerWord(p, plain);
}

void Status(Program& p, const std::string& text) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  if (ui::Control* op = f ? f->Find("OpMess") : nullptr; op && !op->panels.empty()) op->panels[0].text = text;
}

// The bed-length prompts: record a, the number of the bed to come, record
// b (and c for the second prompt).
void BedPrompts(Program& p, int16_t a, int16_t b, int16_t c) {
  const std::string number = std::to_string((p.steps.ReplaceBeds == 1 ? 0 : p.fabric.BedCount) + 1);
  p.steps.Prompt[1] = ReadMarkerWord(p, a) + number + ReadMarkerWord(p, b);
  p.steps.Prompt[2] = ReadMarkerWord(p, a) + number + ReadMarkerWord(p, c);
}

}  // namespace

void LoadMarkerCommandWords(Program& p, int16_t group, int16_t item) {
  RunMarkerWordLoader(p, kDomainMakCtxt, [&] {
    if (item == 0) return LoadWindowWords(p, group);
    if (group == 2 && item == 1) return BedPrompts(p, 80, 81, 82);
    if (group == 2 && item == 3) return BedPrompts(p, 87, 88, 89);
    if (group == 4 && item == 1) return NotchCaption(p, "NocDepth", p.values.MarkNotchDepth, 400, 383);
    if (group == 4 && item == 3) return NotchCaption(p, "NocWidth", p.values.MarkNotchWidth, 402, 384);
    if (group == 3 && item == 3) {
      p.steps.Prompt[1] = ReadMarkerWord(p, 136);
      p.steps.Prompt[2] = ReadMarkerWord(p, 137);
      if (p.shell.settings.LatticeOptions[0] != 0) p.steps.Prompt[3] = ReadMarkerWord(p, 138);
      return;
    }
    if (group == 7 && item == 15) {
      // The question before an extra pass of "Optimal", with its number.
      p.steps.Prompt[1] = ReadMarkerWord(p, 296) + std::to_string(p.autoLay.OptimalPassCount) + ReadMarkerWord(p, 297);
      return;
    }
    for (const PromptRow& r : kPrompts) {
      if (r.group != group || r.item != item) continue;
      if (r.status != 0) return Status(p, ReadMarkerWord(p, r.status));
      for (size_t k = 0; k < r.prompts.size() && r.prompts[k] != 0; ++k)
        p.steps.Prompt[k + 1] = ReadMarkerWord(p, r.prompts[k]);
      return;
    }
  });
}

}  // namespace marker::words
