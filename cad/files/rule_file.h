// cad/files: the grade rule table (".rul") an exchange import brought,
// beside the exchange file and named by ExchangeBaseName. While the blocks
// of such an import are replayed for the first time (ExchangeImportMode 2)
// the rules the pieces name are copied into the size table's rule rows of
// their points; from then on the size table grades the pieces.
//
// Only its lines holding "DELTA" count. After "DELTA": the rule number, an
// optional type word (cut at "TYPE", the line's last three characters kept)
// and either nothing (the values follow in fields separated by commas or
// line ends, each field numbers parted by blanks) or the values on the
// same line parted by blanks: X and Y of size 1, of size 2, and so on. The
// values are cumulative offsets in the exchange file's units (divided by
// ExchangeScale); they are stored as size-to-size steps. Numbers past
// 2 x SizeCount are ignored; numbers are read with "." in every locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/files/rule_file_state.h"

namespace tamsu {
struct Program;
}
namespace tamsu::digitizer {
struct ExchangeLabel;
}

namespace tamsu::files {

// The values of `rule` (the rule text, as the pieces name it) from the
// file's bytes: X and Y of sizes 1..sizeCount, divided by scale; nullopt
// when the file holds no complete rule of that text.
struct RuleValues {
  std::vector<float> x, y;
};
void IndexRuleFile(RuleFileIndex& index, std::string bytes);
// The file at `windowsPath` indexed as IndexRuleFile does, read a piece of
// `pieceBytes` at a time so that its bytes are never held beside its
// lines; unreadable (and empty) when it is no regular file or cannot be
// read.
void ReadRuleFileIndex(RuleFileIndex& index, const std::string& windowsPath, size_t pieceBytes = size_t{1} << 20);
std::optional<RuleValues> FindRule(const RuleFileIndex& index, std::string_view rule, int16_t sizeCount, float scale);

// A RULE label's value as the rule table's name: a bare file name only;
// anything else means no rule table.
void SetRuleTable(Program& p, std::string_view value);

// The rules of the piece just built (the CurrentObject) into the size
// table: the grain line's ends, the outline points, the seam line, the
// symbol lines, the marks and, for an AAMA block, its labels, each by its
// rule number.
void LoadPieceRules(Program& p, bool labels);

// A label text holding "#" names the rule of the outline point (or mark)
// within a millimetre of its position.
void RuleMarker(Program& p, const digitizer::ExchangeLabel& label);

// The rule file that could not be read during the last open, once: its
// message (291) is shown and the note cleared.
void TellUnreadableRuleFile(Program& p);

}  // namespace tamsu::files
