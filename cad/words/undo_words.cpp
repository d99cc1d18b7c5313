// cad/words: the words of the undo and formula windows and the short texts
// of undo, formula updating and the command history (form_words.h). Unlike
// the other loaders it fills no step prompts: an item writes one status text
// into panel 1 of OpMess, or one label into ExtraPrompts 1.
#include <array>
#include <string>

#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/words.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::words {

namespace ui = platform::ui;

namespace {

constexpr std::string_view kMainForm = "Tamsu";

void Fonts(Program& p, ui::Form& f, std::string_view list, std::initializer_list<std::string_view> others) {
  ui::Control& l = f.Get(list);
  l.fontName = p.settings.UiFontName;
  l.fontSize = 12;  // in both languages
  for (std::string_view name : others) f.Get(name).fontName = p.settings.UiFontName;
}

void Captions(Program& p, ui::Form& f, int16_t windowRecord,
              std::initializer_list<std::pair<int16_t, std::string_view>> controls) {
  f.caption = ReadWordRecord(p, windowRecord);
  for (const auto& [record, name] : controls) f.Get(name).caption = ReadWordRecord(p, record);
}

// The step-line labels of the history by item: 11..18 records 30..37,
// 21..24 records 38..41.
int16_t LabelRecord(int16_t item) {
  if (item >= 11 && item <= 18) return static_cast<int16_t>(item + 19);
  if (item >= 21 && item <= 24) return static_cast<int16_t>(item + 17);
  return 0;
}

void UndoWords(Program& p, int16_t group, int16_t item, int16_t& status) {
  ui::Ui& u = p.os->windows;
  if (group == 0) {
    if (item == 0) status = 1;
    if (item == 1) status = 3;
  } else if (group == 1) {
    if (item == 0) {
      if (ui::Form* f = ui::FindForm(u, "UndoFrm")) {
        Fonts(p, *f, "CmmdName", {"DelPart", "RetriUndo", "ExitDelPart", "UndoSave"});
        Captions(p, *f, 10, {{11, "DelPart"}, {12, "RetriUndo"}, {13, "ExitDelPart"}, {15, "UndoSave"}});
      }
    } else if (const int16_t r = LabelRecord(item); r != 0) {
      p.command.record.ExtraPrompts[0] = ReadWordRecord(p, r);
    }
  } else if (group == 2) {
    if (item == 0) {
      if (ui::Form* f = ui::FindForm(u, "FormulaFrm")) {
        Fonts(p, *f, "Formula", {"FinishModForm", "ExitModForm", "Calculate"});
        Captions(p, *f, 20, {{21, "FinishModForm"}, {22, "ExitModForm"}, {23, "Calculate"}});
      }
    }
    if (item == 1) status = 24;
    if (item == 2) status = 26;
  }
}

}  // namespace

void LoadUndoFormWords(Program& p, int16_t group, int16_t item) {
  if (p.words.FormWords) p.words.FormWords->Loaded(kDomainUndo, group, item);
  if (!p.os) return;
  RunWordLoader(p, p.settings.EnglishWords, kDomainUndo, {}, [&](WordPromptRange&) {
    int16_t status = 0;
    UndoWords(p, group, item, status);
    if (status == 0) return;
    const std::string text = ReadWordRecord(p, status);
    if (ui::Form* main = ui::FindForm(p.os->windows, kMainForm))
      if (ui::Control* op = main->Find("OpMess")) op->Panel(1).text = text;
  });
}

}  // namespace tamsu::words
