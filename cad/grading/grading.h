// cad/grading: sizes and grading. Built so far: the size table
// (size_table.h), its file (below), the layer-journal replay (replay.h) and
// the regrading over sizes and layers (below); the procedures its
// neighbours call that are not built yet answer with message 135.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}
namespace vb {
class TextWriter;
class TextReader;
}  // namespace vb

namespace tamsu::grading {

// The size file (.Siz) at SizeFilePath, or embedded in an open file.
//   mode  WriteSizeFile                   ReadSizeFile
//   0     work copy (no extra tables)     work copy: no extra tables, no compaction
//   1     own file with the extra tables  own file, replacing the active table
//   2     embedded block into `file5`     own file, merged into the active table
//   3     -                               embedded block from `file6`, replacing
//   4     -                               embedded block from `file6`, merged
// A SizeFilePath holding ".csv" is read as a size chart whatever the mode.
// Both answer false on a fault, after message 1000 has named SizeFilePath.
// A failed write leaves an own file as it was and the table as it is (the
// embedded block raises instead: the caller owns its file). A failed read
// (a missing file, a field of the wrong kind, a count out of range, a file
// cut inside a record) leaves the tables, the unit and SizeModified as they
// were; a file that ends after a whole code record is read as far as it goes.
bool WriteSizeFile(Program& p, int16_t mode, vb::TextWriter* file5 = nullptr);
bool ReadSizeFile(Program& p, int16_t mode, vb::TextReader* file6 = nullptr);

// 0 keeps UndoTarget, RetrieveBase and RetrieveAvailable in GradeSaveSlots
// before grading switches layers (which clears them); any other mode puts
// them back and enables the undo form's "Retrieve" when a cut is there.
void SaveRestoreUndoCounters(Program& p, int16_t mode);

// The regrading of journaled layers by replaying their journals. A size's
// result is kept in the size geometry cache; the store ends holding the
// BaseSize, with the state records a later replay needs appended to the
// journal (-71,0 -1002,6 -1001,0,0); Temp.Mac is written once at the end.
// RegradeAllSizes and RegenerateSize expect BusyMode 4 and no command in
// progress, and do nothing below a journaled layer, without sizes, or (the
// latter) for a size outside 1..SizeCount.
//   RegradeAllSizes    the CurrentLayer in every size of the UsedSizeList,
//                      each drawn in pen colour size + 1
//   RegenerateSize     the CurrentLayer in `size`, drawn in its own colours
//   GradeCurrentLayer  RegradeAllSizes as the user's action: the help of its
//                      menu code in help mode, nothing while busy, the
//                      "Time:" box when the grade window's TimeChk is ticked
//   GradeAllLayers     likewise for every journaled layer in use; the
//                      current layer and the undo counters come back
void RegradeAllSizes(Program& p);
void RegenerateSize(Program& p, int16_t size);
void GradeCurrentLayer(Program& p);
void GradeAllLayers(Program& p);
// Gives the layer switch its regeneration (RegenerateSize).
void RegisterEngineCalls(Program& p);

}  // namespace tamsu::grading
