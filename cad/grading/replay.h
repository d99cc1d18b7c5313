// cad/grading: the replay of a layer journal. ReplayLayerMacro rebuilds the
// CurrentLayer for the CurrentSize from the layer's LayerMacro: it re-issues
// every journaled command through the command engine, refills its steps
// from the step records (typed texts evaluated again with the size's
// values, picks looked up again by number, snapped points computed again
// from the geometry rebuilt so far) and restores the parameters its
// executor journaled. The record handlers are registered by code
// (RegisterReplayRecord); grading registers its own at start-up.
//
// Only commands of a family with an executor are re-issued; the file, size,
// grade and print commands and those without an executor are read and
// skipped, and the count of skipped lines is reported once per replay
// (message 134). The replay writes no journal lines.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/grading/grading_state.h"
#include "common/expression.h"
#include "cad/shell/shell_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// The state of one replay run, handed to every record handler.
struct ReplayRun {
  int16_t SequenceNumber = 0;  // of the last command record; 0 none yet or a journal word
  int16_t LastObject = 0;      // the object of the most recent object lookup
  int16_t OffsetStep = 0;      // the step a -101 record's offset waits for; 0 none
  float OffsetX = 0, OffsetY = 0;
  bool Skipping = false;       // the current command is not re-issued: its step lines are dropped
  int32_t SkippedLines = 0;    // lines of skipped commands, for message 134
  // What a replay that shows its progress moves the two lists by.
  int16_t FormulaCursor = -1;     // entry of the formula window's list reached
  int16_t FormulaStepCount = 0;   // formula-valued steps of the command being read
  std::string FormulaText;        // the last of them as the list shows it ("7:A+1")
  int16_t UndoCursor = 0;         // entry of the undo window's list reached
};

// Rebuilds the CurrentLayer for the CurrentSize from its journal. The caller
// has emptied the layer, closed its journal for appending, turned
// journaling off (MacroLayer 0, ReplayState set) and holds BusyMode 4. Every
// failure ends the replay with its message (80 to 86); what the commands
// before it built stays. True when the journal was replayed to its end (or a
// demo was stopped); false when a failure, a question answered No or a full
// store ended it early.
bool ReplayLayerMacro(Program& p);

// What the user has in hand when a replay starts: the side journal of a
// hatch or workspace selection in progress and the colours and line type
// last chosen. A replay builds from neither (its commands reopen the side
// journal and take the journal's colours); the hold keeps them aside and
// gives them back whole when it ends, so that after a replay, a regrade, a
// size switch or an undo the user goes on where they were.
struct UserWork {
  bool taken = false;
  int16_t SideJournalLayer = 0;  // 0: no selection in progress
  std::optional<std::vector<std::string>> sideLines;  // Layer0.Mac while a side journal is in use
  shell::ScreenLayout colours;
};
class UserWorkHold {
 public:
  explicit UserWorkHold(Program& p);
  ~UserWorkHold();
  UserWorkHold(const UserWorkHold&) = delete;
  UserWorkHold& operator=(const UserWorkHold&) = delete;

 private:
  Program& p_;
  std::unique_ptr<UserWork> work_;
};

// Lends the CurrentLayer's journal, read and taken apart once, to every
// replay of that layer while it lives: a regrade replays the same journal
// in each size, and nothing writes to the journal meanwhile. A replay reads
// it exactly as it reads the file. A journal that cannot be read is lent to
// none: each replay then meets the fault itself. The formulas typed in it
// are parsed once too, their size codes read in each size.
class ParsedJournalHold {
 public:
  explicit ParsedJournalHold(Program& p);
  ~ParsedJournalHold();
  ParsedJournalHold(const ParsedJournalHold&) = delete;
  ParsedJournalHold& operator=(const ParsedJournalHold&) = delete;

 private:
  Program& p_;
  std::unique_ptr<vb::ParsedText> text_;
  std::unique_ptr<common::ExpressionCache> formulas_;
};

// -34: the default seam width typed as a formula, evaluated again for the
// size being made; one that no longer evaluates keeps the width and loses
// its text. The seam family's reader of -34 reads it through this one.
bool ReadSeamWidthFormula(Program& p, ReplayRun& run, vb::TextReader& f);

// Registers the handler of a record code; codes outside -1002..206 are
// ignored.
void RegisterReplayRecord(Program& p, int16_t code, ReplayRecord handler);
// The handlers of the records grading reads itself, and the readers that
// drop the records of owners not built yet by their field layout.
void RegisterReplayRecords(Program& p);

}  // namespace tamsu::grading
