// cad/words: the display names of commands. A command's own name
// ("Dat_OpenDart") is what the journal records and the executors are chosen
// by; the undo and formula lists show its display name instead, read from
// the DspXc word file of the chosen language, whatever the system's locale.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::words {

// Replaces CommandName by its display name: the text of its DspXc record in
// the language of EnglishWords, even an empty one. A name without a record
// and every failure to read the word file (trapped silently,
// file 17 closed) leave CommandName as it was.
void TranslateCommandName(Program& p);

// One name of the table and the DspXc record of its display name.
struct DisplayNameRow {
  std::string_view name;
  int16_t record;
};
// The whole table, in record order: 544 names over 473 records.
std::span<const DisplayNameRow> DisplayNameTable();

}  // namespace tamsu::words
