// data/words: the readable sources of the word files and the build step that
// turns them into the installed 128-byte-record .Mnu files.
//
// A source is UTF-8 text, one record a line:
//   <record number> "<text>"
// A double quote inside the text is written twice (""). Blank lines and lines
// whose first non-blank character is # are ignored. Records no line names
// are empty. The text is encoded into the code page of the file's language
// (Windows-1252 for English, Big5 for Chinese) and must then fit the 63 bytes
// of a text field.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace words_data {

// The lines of a source, numbered from 1, without their LF or CRLF ends.
std::vector<std::string_view> SourceLines(std::string_view text);

inline constexpr int kRecordLength = 128;  // bytes a record
inline constexpr int kTextBytes = 63;      // text bytes before the NUL that ends the field

// Record number -> text (UTF-8). Throws std::runtime_error naming
// sourceName and the line for a malformed line, a record number outside 1 to
// 32767 or a record given twice.
std::map<int, std::string> ParseWordSource(std::string_view text, std::string_view sourceName);

// The bytes of the word file: every record from 1 to the highest one given,
// 128 bytes each, the encoded text followed by NULs. codePage is an iconv
// name ("WINDOWS-1252", "BIG5"). Throws std::runtime_error naming the record
// for a text that the code page cannot hold or that is longer than 63 bytes
// once encoded.
std::string EncodeWordFile(const std::map<int, std::string>& records, const std::string& codePage);

// UTF-8 text in codePage (an iconv name). Throws std::runtime_error for a
// text the code page cannot hold.
std::string EncodeText(const std::string& utf8, const std::string& codePage);

}  // namespace words_data
