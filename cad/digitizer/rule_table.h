// cad/digitizer: the rule table file, a size table file whose code rows are
// the grade rules of digitized points ("X" or "Y" and the point's label).
// The word picker lists its rule names; the X and Y rows of one rule give one
// name, the name of the row that comes first.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::digitizer {

// The rule names of a rule table file in file order: a row's name is kept
// when its text from the second character on differs from the row before
// (the first row is compared with the empty text); the main table's codes
// only. Raises vb::Error when the file is missing or its head is broken;
// rows after a broken one are lost.
std::vector<std::string> ReadRuleNames(std::string_view windowsPath);

// Lets the user choose a rule table file (the pop-ups hidden meanwhile; the
// dialog titled by main-window word 205, offering the file chosen before,
// else the SizeFolder), keeps it in RuleTableFileName and counts its rules.
// A file that cannot be read shows message 111 and keeps no name; a
// cancelled dialog keeps the file chosen before.
void OpenRuleTableFile(Program& p);

// RuleNameCount from the file RuleTableFileName; nothing when there is none.
// A file that cannot be read counts the rules read before the fault.
void CountRuleFilePoints(Program& p);

// Loads the X and Y rows of the file RuleTableFileName whose names agree
// with `rule` from the second character on into GX and GY, unconverted
// (sizes past the file's are 0); only the main table's codes are read. No
// file: nothing, true. A file that cannot be read (missing, broken, more
// than 225 sizes) shows message 111, keeps the deltas and gives false: the
// caller stores no rule.
bool ReadGradeRuleFromFile(Program& p, std::string_view rule);

}  // namespace tamsu::digitizer
