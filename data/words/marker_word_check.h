// data/words: the check of Vudo's installed word files against the word
// tables (marker/words/word_tables.h): every record a table names must be in
// the file of both languages, not empty, at most 63 bytes before its NUL and
// valid text of the file's code page (Windows-1252 English, Big5 Chinese).
#pragma once

#include <string>
#include <vector>

namespace words_data {

// One line a fault, naming the file and the record ("cMakFile.Mnu record
// 539: missing"); empty when every record is sound. A file that cannot be
// read is one fault.
std::vector<std::string> CheckMarkerWordFiles(const std::string& folder);

}  // namespace words_data
