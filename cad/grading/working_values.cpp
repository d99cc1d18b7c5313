// cad/grading: the executors' working values (see working_values.h).
#include "cad/grading/working_values.h"

#include "cad/program.h"

namespace tamsu::grading {

void ResetExecutorWorkingValues(Program& p) {
  // The cut and facing windows' options: a replay must not inherit what the
  // user last ticked; the journal's own records set them again.
  p.pieces.SetApartOption = 0;
  p.pieces.KeepSeamOn = 0;
  p.pieces.KeepSeamWidth = 0;
  p.pieces.KeepSeamRuleName.clear();
  p.pieces.KeepNotchTens = 0;
  p.pieces.KeepNotchUnits = 0;
  p.work.LegacyGrainAngle = 0;
  p.translate.DoubleGrainFlag = 1;
  p.curve.CurveControlPoints.Count = 0;
  p.crossings.Count = 0;
  p.grading.RecordedCounterFirst = 0;
  p.grading.RecordedCounterSecond = 0;
  // A selection left by a transform or conversion (its side journal closed)
  // comes back from the journal's own selection commands and names elements
  // of the drawing being rebuilt: it is emptied, not selected twice. A
  // selection still being gathered in its side journal stays.
  if (p.command.SideJournalLayer == 0) p.workspace.Selection.SelCount = 0;
  // A multi-line symbol's spacing comes from the journal's own -46.
  p.seams.SymbolLineSpacing = 0;
}

}  // namespace tamsu::grading
