// cad/words: the digitize words, and the form word loaders not built yet
// (form_words.h). The forms keep their design words meanwhile; a recorder
// set by a test sees each ask.
// The file, geometry, pattern, annotation and piece loaders are in
// file_words.cpp, geometry_words.cpp, pattern_words.cpp,
// annotation_words.cpp, piece_words.cpp and workspace_words.cpp.
#include "cad/words/form_words.h"

#include <string>
#include <string_view>

#include "cad/program.h"
#include "cad/words/palette_words.h"
#include "cad/words/words.h"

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

void Words(Program& p, int16_t group, int16_t item, WordPromptRange& range) {
  switch (group) {
    case 1: return GradeEntryWords(p, item);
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
