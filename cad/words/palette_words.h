// cad/words: what the palette word loaders share: the words of one control
// by record, and the step prompts of one item as a range of records.
// Private to the loaders' .cpp files.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/words/words.h"
#include "platform/ui_model.h"

namespace tamsu::words::palette {

enum class Part : uint8_t {
  Caption,       // the whole record as the caption
  Tip,           // the whole record as the tool tip
  CaptionPart,   // the text before the separator as the caption
  TipPart,       // the text after the separator as the tool tip
  TipBeforePart, // the text before the separator as the tool tip
};

struct ControlWord {
  int16_t record;
  std::string_view control;  // "" the window itself
  Part part;
};

struct PromptItem {
  int16_t item, first, last;
};

// Puts each record on its control of f; a control the form lacks is skipped.
void PutWords(Program& p, platform::ui::Form* f, std::span<const ControlWord> words);
// Sets the font of each named control to UiFontName.
void PutFont(Program& p, platform::ui::Form* f, std::initializer_list<std::string_view> controls);
// The prompt range of `item`; true when the table lists it.
bool PromptRange(std::span<const PromptItem> items, int16_t item, WordPromptRange& range);
// The loaded form `name`, or nullptr.
platform::ui::Form* LoadedForm(Program& p, std::string_view name);
// A status text of the command's prompt display, shown at once in panel 1
// of the main window's OpMess.
void ShowStatusPrompt(Program& p, std::string text);

}  // namespace tamsu::words::palette
