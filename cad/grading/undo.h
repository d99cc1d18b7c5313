// cad/grading: undo by cutting the current layer's journal. The cut removes
// a command and everything journaled after it, keeps the removed lines for
// a redo ("Undo Last", slots LayerRedo1.Mac .. LayerRedo6.Mac) or a
// "Retrieve" (a saved "Del.Part", LayerUndo.Mac), and rebuilds the
// CurrentSize by replaying the shortened journal. The journal is rewritten
// whole through a new file renamed over it, so a read or write fault
// (message 1000) leaves it as it was.
#pragma once

#include <cstdint>
#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::grading {

// The file of redo slot 1..6, and the file of a saved "Del.Part" cut.
std::string RedoSlotFile(int16_t slot);
inline constexpr std::string_view kRetrieveFile = "C:\\ProTamsu\\Temp\\LayerUndo.Mac";

// Cuts the journal from the command numbered RedoTargets[RedoDepth] (or
// UndoTarget when RedoDepth is 0) whose position among the numbered command
// records is at least CutOrdinal, stores the cut in the slot RedoDepth (or,
// with KeepUndone, for "Retrieve") and regenerates the CurrentSize. Does
// nothing without sizes or while BusyMode is set. True when lines were cut
// and, where asked, stored.
bool UndoLayerCommands(Program& p);

// Appends a stored cut to the journal, the non-zero sequence numbers of its
// command records raised by `shift`, and regenerates the CurrentSize. A
// missing or unreadable file shows message 1000 and changes nothing; false
// then.
bool AppendStoredCut(Program& p, std::string_view file, int16_t shift, int16_t carried = 0);

}  // namespace tamsu::grading
