// cad/files: the grade rule table of the exchange import being opened, as
// read once an open (rule_file.h reads and searches it).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

namespace tamsu::files {

// The rule file as read once an open: its lines and where each rule's
// DELTA lines stand.
struct RuleFileIndex {
  std::string path;        // the file read; empty before the first look-up
  bool unreadable = false;  // it could not be opened or holds a number past range: no rule is stored
  std::vector<std::string> lines;
  std::unordered_map<std::string, size_t> ownLine;           // the first DELTA line of exactly that text
  std::unordered_map<std::string, std::vector<size_t>> byNumber;  // DELTA lines by their first word
};

}  // namespace tamsu::files
