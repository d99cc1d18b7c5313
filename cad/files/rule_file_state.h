// cad/files: the grade rule table of the exchange import being opened, as
// read once an open (rule_file.h reads and searches it).
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "cad/files/journal_lines_state.h"

namespace tamsu::files {

// The rule file as read once an open: its lines and where each rule's
// DELTA lines stand. The lines are held in one text and the look-ups by
// hashes of the rule texts, whose lines are read again to tell a match: a
// large rule table is held at about its size.
struct RuleFileIndex {
  struct Entry {
    uint64_t hash;  // of the DELTA line's rule text, or of its first word
    uint64_t line;
    bool operator<(const Entry& o) const { return hash != o.hash ? hash < o.hash : line < o.line; }
  };
  std::string path;         // the file read; empty before the first look-up
  bool unreadable = false;  // it could not be opened or holds a number past range: no rule is stored
  JournalLines lines;
  std::vector<Entry> byText;    // each DELTA line by its rule text, sorted
  std::vector<Entry> byNumber;  // each DELTA line by its text's first word, sorted
};

}  // namespace tamsu::files
