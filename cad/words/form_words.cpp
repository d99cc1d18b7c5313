// cad/words: LoadDigitizeFormWords, the words of the digitizing palettes
// and windows (form_words.h); a recorder set by a test takes each ask in
// their place.
// The file, geometry, pattern, annotation and piece loaders are in
// file_words.cpp, geometry_words.cpp, pattern_words.cpp,
// annotation_words.cpp, piece_words.cpp and workspace_words.cpp.
#include "cad/words/form_words.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "cad/program.h"
#include "cad/words/palette_words.h"
#include "cad/words/words.h"
#include "common/vb_error.h"

namespace tamsu::words {

namespace {

void Asked(Program& p, std::string_view domain, int16_t group, int16_t item) {
  if (p.words.FormWords) p.words.FormWords->Loaded(domain, group, item);
}

}  // namespace

// ---- LoadDigitizeFormWords: the digitizing windows ArrDigi (group 3) and
// ModGrdData (group 4), and the grade-entry prompts of group 1 ------------

namespace digitize {

using namespace palette;
using enum Part;
namespace ui = platform::ui;

// Group 1, items 80 + GradeMethod: the records of the value steps, from step 2.
struct EntryPrompts {
  int16_t item, first, last;
};
constexpr EntryPrompts kGradeEntryPrompts[] = {
    {80, 248, 249}, {81, 251, 252}, {82, 254, 257}, {83, 259, 261}, {84, 263, 267},
};
constexpr int16_t kRulePrompt = 270;       // item 85, step 2
constexpr int16_t kGradePointWords = 272;  // items 101..112: 272 + 2 x GradePointLabelMode
constexpr int16_t kFrameWord = 360, kZoomWord = 361;
constexpr int16_t kRuleNoteWord = 390;     // 390 rules, 391 none, 392 released
constexpr int16_t kCellPrompt = 394;

void GradeEntryWords(Program& p, int16_t item) {
  auto& prompts = p.command.record.StepPrompts;
  for (const EntryPrompts& e : kGradeEntryPrompts)
    if (e.item == item) {
      for (int16_t r = e.first; r <= e.last; ++r) prompts[static_cast<size_t>(1 + r - e.first)] = ReadWordRecord(p, r);
      return;
    }
  if (item == 85) {
    prompts[1] = ReadWordRecord(p, kRulePrompt);
  } else if (item >= 101 && item <= 112) {
    const int16_t mode = p.digitizer.GradePointLabelMode;
    if (mode >= 0 && mode <= 4)
      prompts[static_cast<size_t>(item - 101)] = ReadWordRecord(p, static_cast<int16_t>(kGradePointWords + 2 * mode));
  }
}

void ArrDigiWords(Program& p) {
  ui::Form* f = LoadedForm(p, "ArrDigi");
  if (!f) return;
  for (int16_t k = 1; k <= 4; ++k)
    if (ui::Control* c = f->Find("FrameOp", k)) c->fontName = p.settings.UiFontName;
  PutFont(p, f, {"ViewMaxPcs"});
  const std::string frame = ReadWordRecord(p, kFrameWord);
  f->caption = frame;
  for (int16_t k = 1; k <= 4; ++k)
    if (ui::Control* c = f->Find("FrameOp", k)) c->caption = frame + " " + std::to_string(k);
  if (ui::Control* c = f->Find("ViewMaxPcs")) c->caption = ReadWordRecord(p, kZoomWord);
}

void GradeGridWords(Program& p, int16_t item, WordPromptRange& range) {
  ui::Form* f = LoadedForm(p, "ModGrdData");
  switch (item) {
    case 0: {
      PutFont(p, f, {"Label1", "PcsNoLab", "Label2", "PtNoLab", "Label3", "nbLab", "Grid1", "OkProperty", "CancelProperty"});
      if (f)
        for (std::string_view name : {"Label1", "PcsNoLab", "Label2", "PtNoLab", "Label3", "nbLab", "Grid1"})
          if (ui::Control* c = f->Find(name)) c->fontSize = p.settings.EnglishWords != 0 ? 10.0f : 12.0f;
      constexpr ControlWord kWords[] = {{380, "", Caption},           {381, "Label1", Caption},
                                        {382, "Label2", Caption},     {383, "Label3", Caption},
                                        {384, "OkProperty", Caption}, {385, "CancelProperty", Caption}};
      PutWords(p, f, kWords);
      return;
    }
    case 1: {
      const int16_t row = p.digitizer.GradeRuleRow;
      const std::string note = ReadWordRecord(p, static_cast<int16_t>(kRuleNoteWord + (row > 0 ? 0 : row == 0 ? 1 : 2)));
      if (ui::Control* c = f ? f->Find("nbLab") : nullptr) c->caption = note;
      return;
    }
    case 2: range = {kCellPrompt, kCellPrompt}; return;
    default: return;
  }
}

// The digitize palette GCopyFrm and the tablet's own prompts.
constexpr ControlWord kGCopyWords[] = {
    {40, "", Caption},               {41, "BeginDigi", Caption},   {43, "SelPdg", Caption},
    {42, "ModGCpy", Caption},        {38, "ChnPcsData", Caption},  {39, "TraProcess", Caption},
    {44, "ModPdg", Caption},         {45, "ModNoc", Caption},      {46, "PcsHori", Caption},
    {47, "PcsVert", Caption},        {48, "LnHori", Caption},      {49, "LnVert", Caption},
    {50, "MovePt", Caption},         {51, "AlterVtx", Caption},    {52, "MovGCpy", Caption},
    {53, "SeeAllPdgChk", Caption},   {37, "AutoArrange", Caption}, {54, "IncludePtChk", Caption},
    {55, "MovePdg", Caption},        {56, "ParallelGrade", Caption}, {57, "FixItv", Caption},
    {58, "DelPdg", Caption},         {59, "ScrAllPdg", Caption},
};
constexpr PromptItem kGCopyPrompts[] = {
    {1, 60, 60},    {3, 67, 68},    {4, 70, 71},    {5, 73, 74},    {6, 76, 77},    {7, 79, 80},
    {8, 82, 82},    {9, 84, 85},    {10, 100, 101}, {11, 103, 104}, {12, 106, 107}, {13, 109, 110},
    {14, 112, 113}, {15, 115, 115}, {16, 117, 119}, {17, 130, 130}, {18, 132, 132}, {40, 170, 170},
    {41, 180, 180}, {44, 186, 186}, {45, 188, 189}, {46, 191, 193}, {50, 200, 200}, {51, 202, 202},
    {60, 220, 220}, {61, 222, 222}, {62, 224, 224}, {63, 226, 227}, {64, 229, 230}, {65, 232, 233},
    {66, 234, 234}, {68, 240, 240}, {70, 246, 246},
};
constexpr PromptItem kArrangePrompts[] = {{1, 23, 23}, {2, 24, 25}, {3, 26, 26}, {4, 27, 27}};
// The arrange palette ArrangeFrm (records 9 and 10 serve both option frames).
constexpr ControlWord kArrangeWords[] = {
    {1, "", Caption},             {3, "SectionNo", Tip},     {5, "ViewCtrl", Caption},
    {6, "DepSize", Caption},      {16, "Frame0", Caption},       {17, "GrdMthSimilar", Caption},
    {18, "GrdMthRatio", Caption}, {7, "DigiCmmdArea", Caption},  {8, "Frame1", Caption},
    {9, "GrdDspRel", Caption},    {10, "GrdDspInc", Caption},    {11, "Frame2", Caption},
    {9, "GrdInputRel", Caption},  {10, "GrdInputInc", Caption},  {12, "LoadRuTb", Caption},
    {19, "Frame3", Caption},      {20, "GrdDepAuto", Caption},   {21, "GrdDepPdg", Caption},
    {22, "GrdDepRule", Caption},  {13, "Alter", Caption},        {14, "PdgAltPcs", Caption},
    {15, "PdgAllAltPcs", Caption},
};

void ArrangeWords(Program& p, int16_t item, WordPromptRange& range) {
  if (item != 0) {
    PromptRange(kArrangePrompts, item, range);
    return;
  }
  platform::ui::Form* f = LoadedForm(p, "ArrangeFrm");
  PutFont(p, f, {"ScnLab", "ViewCtrl", "DepSize", "Frame0", "GrdMthSimilar", "GrdMthRatio", "DigiCmmdArea", "Frame1",
                 "GrdDspRel", "GrdDspInc", "Frame2", "GrdInputRel", "GrdInputInc", "LoadRuTb", "Frame3", "GrdDepAuto",
                 "GrdDepPdg", "GrdDepRule", "Alter", "PdgAltPcs", "PdgAllAltPcs"});
  PutWords(p, f, kArrangeWords);
}

constexpr PromptItem kGradeDataPrompts[] = {{1, 320, 320}, {2, 322, 322}, {5, 332, 332}};

// The grade-data palette GrdDataFrm: its captions and tool tips.
constexpr ControlWord kGradeDataWords[] = {
    {290, "", Caption},           {291, "SelPdg", Caption},       {292, "GradePdg", Tip},
    {293, "Frame1", Caption},     {300, "Frame2", Caption},       {306, "SetGrdDa", Tip},
    {307, "ModGrdDa", Tip},       {308, "ReleaseGrd", Tip},       {309, "CpyGrd1", Caption},
    {310, "AnotherPdg", Caption}, {417, "SelPtPdgChk", Caption},  {418, "ContiCopy", Caption},
    {318, "CalculFixPt", Caption}, {311, "FixGrd", Tip},          {312, "SameGrd", Tip},
    {313, "SameXGrd", Tip},       {314, "SameYGrd", Tip},         {315, "UDGrd", Tip},
    {316, "LRGrd", Tip},          {317, "DiagonalGrd", Tip},      {402, "Frame4", Caption},
    {403, "DelPatGrdDa", Caption}, {404, "UnwReset", Caption},    {405, "UnwFinish", Caption},
    {406, "UnwFixGrd", Tip},      {407, "UnwSameGrd", Tip},       {408, "UnwGrdDa", Tip},
    {409, "UnwAlong2PtDa", Tip},  {410, "UnwAlong2PtDaRot", Tip}, {411, "UnwAlong2Pt", Tip},
    {412, "UnwAlong2PtRot", Tip}, {413, "UnwFixLen", Tip},        {414, "UnwFixItv", Tip},
    {415, "UnwMeaLen", Tip},      {416, "UnwMeaItv", Tip},
};

// Items 6..28 of group 2: the records each prompt of a grade command
// receives, appended to the element type's prompt or in its place.
struct PromptChange {
  int16_t step, record;
  bool append;
};
struct GradeCommandPrompts {
  int16_t item;
  std::initializer_list<PromptChange> changes;
};
const GradeCommandPrompts kGradeCommandPrompts[] = {
    {6, {{1, 334, true}}},
    {7, {{1, 336, true}, {2, 337, true}}},
    {8, {{1, 339, true}, {2, 340, true}}},
    {9, {{1, 342, true}, {2, 343, true}}},
    {10, {{1, 345, true}, {2, 346, true}}},
    {11, {{1, 348, true}}},
    {12, {{1, 350, true}, {2, 351, true}}},
    {13, {{1, 353, true}, {2, 354, true}}},
    {20, {{2, 421, true}, {3, 422, true}}},
    {21, {{2, 425, true}, {3, 426, true}, {4, 427, false}}},
    {22, {{2, 430, true}, {3, 431, true}, {4, 432, false}}},
    {23, {{2, 435, true}, {3, 436, true}, {4, 437, false}, {5, 438, false}}},
    {24, {{2, 441, false}, {3, 442, false}}},
    {25, {{1, 444, false}, {2, 445, false}, {3, 446, false}}},
    {26, {{1, 448, false}, {2, 449, false}, {3, 450, false}}},
    {27, {{1, 452, true}, {2, 453, true}, {3, 454, false}}},
    {28, {{1, 456, true}, {2, 457, true}, {3, 458, false}}},
};

void GradeDataPaletteWords(Program& p, int16_t item, WordPromptRange& range) {
  if (item == 0) {
    ui::Form* f = LoadedForm(p, "GrdDataFrm");
    if (f) {
      // Fonts on the captioned controls, in the palette's order.
      PutFont(p, f, {"SelPdg", "Frame1"});
      for (int16_t k = 0; k <= 5; ++k)
        if (ui::Control* c = f->Find("GrdMth", k)) c->fontName = p.settings.UiFontName;
      PutFont(p, f, {"Frame2"});
      for (int16_t k = 0; k <= 4; ++k)
        if (ui::Control* c = f->Find("GrdDa", k)) c->fontName = p.settings.UiFontName;
      PutFont(p, f, {"CpyGrd1", "AnotherPdg", "SelPtPdgChk", "ContiCopy", "CalculFixPt"});
      for (int16_t k = 0; k <= 1; ++k)
        if (ui::Control* c = f->Find("GradeClass", k)) c->fontName = p.settings.UiFontName;
      PutFont(p, f, {"Frame4", "DelPatGrdDa", "UnwReset", "UnwFinish"});
    }
    PutWords(p, f, kGradeDataWords);
    const auto indexed = [&](std::string_view name, int16_t count, int16_t first, bool tip) {
      for (int16_t k = 0; k < count; ++k) {
        const std::string text = ReadWordRecord(p, static_cast<int16_t>(first + k));
        if (ui::Control* c = f ? f->Find(name, k) : nullptr) (tip ? c->toolTip : c->caption) = text;
      }
    };
    indexed("GrdMth", 6, 294, false);
    indexed("GrdMth", 6, 480, true);
    indexed("GrdDa", 5, 301, false);
    indexed("GradeClass", 2, 400, false);
    return;
  }
  if (PromptRange(kGradeDataPrompts, item, range)) return;
  for (const GradeCommandPrompts& g : kGradeCommandPrompts) {
    if (g.item != item) continue;
    auto& prompts = p.command.record.StepPrompts;
    for (const PromptChange& c : g.changes) {
      std::string& entry = prompts[static_cast<size_t>(c.step - 1)];
      const std::string text = ReadWordRecord(p, c.record);
      entry = c.append ? entry + text : text;
    }
    if (p.words.ShowStepPrompts) p.words.ShowStepPrompts(p);
    return;
  }
}

// Extra prompts 1.. from consecutive records; shown at once when `show`.
void ExtraWords(Program& p, int16_t first, int16_t count, bool show) {
  auto& r = p.command.record;
  for (int16_t k = 0; k < count; ++k) r.ExtraPrompts[static_cast<size_t>(k)] = ReadWordRecord(p, static_cast<int16_t>(first + k));
  if (!show) return;
  r.ExtraPromptCount = count;
  if (p.words.ShowStepPrompts) p.words.ShowStepPrompts(p);
}

void DigitizePaletteWords(Program& p, int16_t item, WordPromptRange& range) {
  auto& prompts = p.command.record.StepPrompts;
  if (item == 0) {
    platform::ui::Form* f = LoadedForm(p, "GCopyFrm");
    PutFont(p, f, {"BeginDigi", "SelPdg", "ModGCpy", "ChnPcsData", "TraProcess", "ModPdg", "ModNoc", "PcsHori",
                   "PcsVert", "LnHori", "LnVert", "MovePt", "AlterVtx", "MovGCpy", "SeeAllPdgChk", "AutoArrange",
                   "IncludePtChk", "MovePdg", "ParallelGrade", "FixItv", "DelPdg", "ScrAllPdg"});
    PutWords(p, f, kGCopyWords);
  } else if (PromptRange(kGCopyPrompts, item, range)) {
  } else if (item >= 20 && item <= 31) {
    const int16_t record = item <= 29 ? static_cast<int16_t>(140 + 2 * (item - 20)) : item == 30 ? int16_t{160} : int16_t{162};
    prompts[1] = ReadWordRecord(p, record);
  } else if (item == 42) {
    // A size outside the table ends the call with the prompt unchanged.
    const int16_t size = p.digitizer.GradeEntrySize;
    const auto& names = p.sizeTable.SizeNames;
    if (size < 1 || static_cast<size_t>(size) > names.size()) vb::Raise(vb::kErrSubscript, "Subscript out of range: no such size");
    prompts[1] = ReadWordRecord(p, 182) + " (" + names[static_cast<size_t>(size - 1)] + ")";
  } else if (item == 43) {
    prompts[1] = ReadWordRecord(p, 184);
  } else if (item == 2) {
    ExtraWords(p, 62, 4, true);
  } else if (item == 52) {
    ExtraWords(p, 204, 3, true);
  } else if (item == 53) {
    ExtraWords(p, 208, 3, true);
  } else if (item == 54) {
    ExtraWords(p, 212, 3, false);
  } else if (item == 55) {
    ExtraWords(p, 216, 3, false);
  } else if (item == 32) {
    ShowStatusPrompt(p, ReadWordRecord(p, 164));
  } else {
    GradeEntryWords(p, item);
  }
}

void Words(Program& p, int16_t group, int16_t item, WordPromptRange& range) {
  switch (group) {
    case 0: return ArrangeWords(p, item, range);
    case 1: return DigitizePaletteWords(p, item, range);
    case 2: return GradeDataPaletteWords(p, item, range);
    case 3: return ArrDigiWords(p);
    case 4: return GradeGridWords(p, item, range);
    default: return;  // the arrange, digitize and grade-data palettes keep their design words
  }
}

}  // namespace digitize

void LoadDigitizeFormWords(Program& p, int16_t group, int16_t item) {
  if (p.words.FormWords) return Asked(p, kDomainPdg, group, item);  // a test takes the ask
  RunWordLoader(p, p.settings.EnglishWords, kDomainPdg, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { digitize::Words(p, group, item, range); });
}

}  // namespace tamsu::words
