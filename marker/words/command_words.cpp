// marker/words: the prompts of the command windows' commands (words.h).
#include <array>
#include <initializer_list>
#include <string>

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
// then its bed part (group 2), whose caption stays.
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
     {{"BedLW", 71}, {"ModBedLW", 72}, {"AddBedLW", 73}, {"DelBedLW", 74}}},
    {1, "ContextFrm", 30, {}, {}},
    {3, "LatticeFrm", 100, {}, {}},
    {4, "CpyPcsFrm", 150, {}, {}},
    {5, "PartFrm", 165, {}, {}},
    {6, "GroupFrm", 210, {}, {}},
    {7,
     "AutoFrm",
     240,
     {"Frame0", "ReleaseRt", "Rever180", "ReverFix", "Rotation", "RotFix", "Frame1", "ReleaseCd", "LargeOnly", "NoLay",
      "Rearrange", "Frame2", "StartRangeGp", "EndRangeGp", "ReleaseGp", "StartLay", "Optimal", "ContiLay"},
     {{"Frame0", 241},       {"Rever180", 242},   {"ReverFix", 243},     {"Rotation", 244}, {"RotFix", 245},
      {"ReleaseRt", 246},    {"Frame1", 247},     {"LargeOnly", 248},    {"NoLay", 249},    {"Rearrange", 250},
      {"ReleaseCd", 251},    {"Frame2", 252},     {"StartRangeGp", 253}, {"EndRangeGp", 254}, {"ReleaseGp", 255},
      {"StartLay", 256},     {"Optimal", 257},    {"ContiLay", 258}}},
    {8, "MeasureFrm", 320, {}, {}},
};

// A control the window lacks ends the call, as an unreadable record does.
void LoadWindowWords(Program& p, int16_t group) {
  if (!p.os) return;
  for (const WindowWords& w : kWindows) {
    if (w.group != group) continue;
    ui::Form* f = ui::FindForm(p.os->windows, w.window);
    if (!f) return;
    for (const char* name : w.fonts) f->Get(name).fontName = p.shell.settings.DisplayFont.FaceName;
    f->caption = ReadMarkerWord(p, w.caption);
    for (const WordAt& c : w.words) f->Get(c.name).caption = ReadMarkerWord(p, c.record);
    return;
  }
}

void Status(Program& p, const std::string& text) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "Marker") : nullptr;
  if (ui::Control* op = f ? f->Find("OpMess") : nullptr; op && !op->panels.empty()) op->panels[0].text = text;
}

// The bed-length prompts: record a, the number of the bed to come, record
// b (and c for the second prompt).
void BedPrompts(Program& p, int16_t a, int16_t b, int16_t c) {
  const std::string number = std::to_string(p.fabric.BedCount + 1);
  p.steps.Prompt[1] = ReadMarkerWord(p, a) + number + ReadMarkerWord(p, b);
  p.steps.Prompt[2] = ReadMarkerWord(p, a) + number + ReadMarkerWord(p, c);
}

}  // namespace

void LoadMarkerCommandWords(Program& p, int16_t group, int16_t item) {
  RunMarkerWordLoader(p, kDomainMakCtxt, [&] {
    if (item == 0) return LoadWindowWords(p, group);
    if (group == 2 && item == 1) return BedPrompts(p, 80, 81, 82);
    if (group == 2 && item == 3) return BedPrompts(p, 87, 88, 89);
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
