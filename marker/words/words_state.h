// marker/words: the state of Vudo's word files, its messages and the form
// stack the messages hide around their boxes. Plain data; the procedures are
// in words.h, messages.h and forms.h.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vb_word_file.h"

namespace marker::words {

// The word file open under file number 17 (one at a time; common's). Closed:
// !IsOpen.
using MarkerWordFile = vb::WordFile;

// Takes message `number` in place of its box and returns the button pressed;
// a test of another subsystem owns one and points Recorder at it.
struct MarkerMessageRecorder {
  virtual int16_t Shown(int16_t number, std::string_view extra) = 0;
  virtual ~MarkerMessageRecorder() = default;
};

struct MarkerMessages {
  MarkerMessageRecorder* Recorder = nullptr;  // none: the catalogue shows the box
  int16_t MarkerMessageAnswer = 0;  // 1 OK, 2 Cancel, 3 Abort, 4 Retry, 5 Ignore, 6 Yes, 7 No
  std::string MarkerInputText;      // what the input box of message 0 returned; "" cancelled
  std::string MarkerMessageText;    // the text of messages 1000 and 1001, set by the caller
  std::string LineBreak;            // carriage return, line feed; set at start-up
  int32_t MessagesShown = 0;        // messages put before the user since start-up, recorded ones too
};

// The tool windows shown, by MarkerFormNumber, in the order they were shown;
// entries 1..Count, entry 0 unused, a number at most once.
inline constexpr int16_t kMarkerFormSlots = 22;
struct MarkerFormStack {
  int16_t Count = 0;
  std::array<int16_t, kMarkerFormSlots + 1> Entries{};
};

struct WordsState {
  MarkerWordFile File17;
  MarkerMessages messages;
  MarkerFormStack forms;
  int16_t NcCutFormOpen = 0;  // 1 while the NC cut window ModNcCutFrm is loaded
  int16_t BatchCutHidden = 0;  // 1 while the batch NC window is hidden with the NC window
  // The information window's header texts; 3 to 5 also make the overlap
  // report of a marker save.
  std::array<std::string, 6> InfoGridWords{};
};

}  // namespace marker::words
