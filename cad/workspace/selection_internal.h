// cad/workspace: helpers the selection's files share; not for other folders.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tamsu {
struct Program;
}

namespace tamsu::workspace {

int32_t HighlightColour(const Program& p);  // PenColour of index 2
bool Replaying(const Program& p);           // journal lines are re-issued
bool Journaled(const Program& p);           // MacroLayer above 6
// Appends one entry behind SelCount and raises it; SelAux starts empty.
void Append(Program& p, int16_t node, int16_t owner, int16_t tag);
// Draws what an element entry shows (the run's segments, an arc, a mark's
// strokes or the vertex itself) in colour.
void DrawElementEntry(Program& p, int16_t owner, int16_t n, int16_t e, int32_t colour);
void DrawWholeObject(Program& p, int16_t owner, int16_t colour);
// Appends journal lines to file 3 or 13; a write fault shows message 1000.
void AppendTrapped(Program& p, int16_t file, const std::vector<std::string>& lines);
// The selection dropped: "No=0" to the layer journal on a journaled layer,
// the side journal closed, and MacroLayer 0 so the command is not journaled.
void DropSelectionJournal(Program& p);

// The selection verbs of commands.cpp; false when the verb is not one of them.
bool RunSelectionVerb(Program& p, const std::string& verb, bool& done);
// The replay handlers of the frame records (selection_journal.cpp).
void RegisterSelectionRecords(Program& p);

}  // namespace tamsu::workspace
