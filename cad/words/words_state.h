// cad/words: the state of the word files, the message catalogue and the
// pop-up window stack the catalogue hides around its boxes. Plain data; the
// procedures are in words.h, messages.h and popups.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/vb_word_file.h"

namespace tamsu {
struct Program;
}

namespace tamsu::words {

// ---- Word files ------------------------------------------------------------------

// The word file open under file number 17 (common's). Closed: !IsOpen.
using WordFile = vb::WordFile;

// Takes the requests of the form word loaders (form_words.h) in their place:
// a test owns one and points WordsState::FormWords at it to see which
// loader, named by its word domain, was asked for which group and item; it
// may put into StepPrompts what the loader would.
struct FormWordsRecorder {
  virtual void Loaded(std::string_view domain, int16_t group, int16_t item) = 0;
  virtual ~FormWordsRecorder() = default;
};

// A length as the parameter labels show it (inch-eighths notation when
// active); the geometry utilities register theirs at start-up, none shows
// the value as it stands.
using DisplayUnits = float (*)(const Program& p, float x);
// Shows the step prompts of the current command again, with its extra
// prompts (the command engine's ShowStepPrompts, registered at start-up);
// none: a loader that changes them leaves the showing to its caller.
using ShowPrompts = void (*)(Program& p);

struct WordsState {
  WordFile File17;  // the one word file open at a time
  FormWordsRecorder* FormWords = nullptr;  // none: the loaders answer themselves
  DisplayUnits ToDisplayUnits = nullptr;
  DisplayUnits RoundForDisplay = nullptr;  // a value rounded to DisplayDigits as shown
  ShowPrompts ShowStepPrompts = nullptr;
  bool MessFileFaultReported = false;  // a damaged message file was told once this run
  // The five column headings of the piece table windows (piece text, piece
  // use, piece areas), kept apart from the step prompts of the command in
  // progress, which a table filled meanwhile must not overwrite.
  std::array<std::string, 5> TableHeadings{};
};

// ---- Numbered messages -------------------------------------------------------------

// Takes the messages in place of the catalogue's boxes: a test owns one and
// points Messages::Recorder at it to see each message shown (with the
// `extra` text where the message takes one) and give the button pressed.
struct MessageRecorder {
  virtual int16_t Shown(int16_t number, std::string_view extra) = 0;
  virtual ~MessageRecorder() = default;
};

struct Messages {
  MessageRecorder* Recorder = nullptr;  // none: the catalogue shows the box
  int16_t MessageAnswer = 0;      // 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No
  std::string MessageInputText;   // reply of the last input box; "" when cancelled
  std::string PreparedMessageText;  // text of messages 1000 and 1001
  int16_t ClashingLayer = 0;      // set by the graph-file reader before message 1
  int16_t SuggestedLayer = 0;     // lowest free layer 7..12, 0 none
  std::string ImportedGraphName;  // proposed by a DXF import before message 7
};

// ---- Pop-up window stack -------------------------------------------------------------

inline constexpr int16_t kPopupWindows = 21;
// Slots 1..Count hold distinct window numbers in the order recorded; a slot
// freed by a removal is 0; slot 0 is never used.
struct PopupWindowStack {
  int16_t Count = 0;
  std::array<int16_t, kPopupWindows + 1> Slots{};
  // While a box or file dialog has the pop-ups hidden: the control that held
  // the keys before (its form, name and index), given them back once the
  // pop-ups stand again. Empty form: nothing held.
  std::string HeldFocusForm, HeldFocusControl;
  int16_t HeldFocusIndex = -1;
};

}  // namespace tamsu::words
