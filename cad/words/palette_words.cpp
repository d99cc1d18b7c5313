// cad/words: the palette loaders' shared steps (palette_words.h).
#include "cad/words/palette_words.h"

#include <string>

#include "cad/program.h"
#include "platform/services.h"

namespace tamsu::words::palette {

void PutWords(Program& p, platform::ui::Form* f, std::span<const ControlWord> words) {
  for (const ControlWord& w : words) {
    std::string text;
    switch (w.part) {
      case Part::Caption:
      case Part::Tip: text = ReadWordRecord(p, w.record); break;
      case Part::CaptionPart:
      case Part::TipBeforePart: text = ReadWordCaption(p, w.record); break;
      case Part::TipPart: text = ReadWordTip(p, w.record); break;
    }
    if (!f) continue;
    if (w.control.empty()) {
      f->caption = text;
      continue;
    }
    platform::ui::Control* c = f->Find(w.control);
    if (!c) continue;
    const bool tip = w.part == Part::Tip || w.part == Part::TipPart || w.part == Part::TipBeforePart;
    (tip ? c->toolTip : c->caption) = text;
  }
}

void PutFont(Program& p, platform::ui::Form* f, std::initializer_list<std::string_view> controls) {
  if (!f) return;
  for (std::string_view name : controls)
    if (platform::ui::Control* c = f->Find(name)) c->fontName = p.settings.UiFontName;
}

bool PromptRange(std::span<const PromptItem> items, int16_t item, WordPromptRange& range) {
  for (const PromptItem& i : items)
    if (i.item == item) {
      range.First = i.first;
      range.Last = i.last;
      return true;
    }
  return false;
}

platform::ui::Form* LoadedForm(Program& p, std::string_view name) {
  return p.os ? platform::ui::FindForm(p.os->windows, name) : nullptr;
}

void ShowStatusPrompt(Program& p, std::string text) {
  platform::ui::Form* main = LoadedForm(p, "Tamsu");
  platform::ui::Control* op = main ? main->Find("OpMess") : nullptr;
  if (op && !op->panels.empty()) op->Panel(1).text = text;
  p.command.display.StatusPrompt = std::move(text);
}

}  // namespace tamsu::words::palette
