// data/help: the readable sources of the help files and the bytes the help
// window's SAVE Help writes for each command (build_help_files writes them).
//
// A source (eHelp.txt English, cHelp.txt Chinese) is UTF-8 text; blank lines
// and lines starting with # are ignored. Each command starts with its name in
// brackets, then "key = text" lines, the text running to the line's end:
//   [Pt_Middle]
//   caption = Middle Point
//   repeat = 1
//   step = "Snap the first point",1,0,"",""
//   step = "Snap the second point",1,66,"Not Same Prev. 1Pt",""
//   object = ...
//   explain = ...
//   note = ...
//   example = C:\ProTamsu\DazEdev\Example\Pt_Middle.bmp
// A step is one Write # record: prompt, input kind, entry operation, check
// rule, pick mode; a quote inside a quoted field is written twice. The
// steps are the command's own, in order (at most 12); a command without
// steps has none and repeat 0. Keys not given are empty. In the file each
// text is in the language's code page, its quotes replaced as the writer
// replaces them (geomutil::ReplaceQuotes), each record ending in CRLF.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace help_data {

inline constexpr size_t kMaxSteps = 12;

struct Step {
  std::string prompt, check, pickMode;
  int16_t kind = 0, op = 0;
};
struct Help {
  std::string name, caption, object, explain, note, example;
  int16_t repeat = 0;
  std::vector<Step> steps;
};

// The commands of a source, in order. Throws std::runtime_error naming
// sourceName and the line for a malformed line, a name given twice or one
// that cannot be a file name, more than 12 steps, or a repeat without steps.
std::vector<Help> ParseHelpSource(std::string_view text, const std::string& sourceName);

// The bytes of a command's help file, its texts in codePage (an iconv name).
// Throws std::runtime_error for a text the code page cannot hold.
std::string HelpFileBytes(const Help& h, const std::string& codePage);

}  // namespace help_data
