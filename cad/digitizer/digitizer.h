// cad/digitizer: the digitizer tablet, its arrangement window ArrDigi and the
// digitized pieces. Not built yet beyond the grade-point pick: the procedures
// its neighbours call answer with message 135 until it is. At start-up it
// registers its grade-point pick with the pick validation.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::digitizer {

// Registers PickGradePoint for the grade-point steps (kinds 207 and 307).
void RegisterGradePointPick(Program& p);

// The pick of a grade point of the current digitized piece, or of another
// one (GradePointLabelMode names the list searched; "Put Grade Data" and
// "Get Grade Data" with "Sel. Pt / Pdg" may take another piece), within 32
// pixels of CursorX, CursorY. Writes the step's ControlIndex (1-based entry)
// and its picked point kind; refuses with message 34 (no point) or 30 (no
// digitized piece under the cursor), else accepts with the clicked position
// (corrected by the digitizer alignment for the pick mode "Depend on
// Dir,Rto") as the point to store.
bool PickGradePoint(Program& p);

// The curve run of digitized-outline vertex `vertex`: its first and last
// vertex (0, 0 when none); and the ChainBuffer filled from first to last
// with `result` the chain entry nearest to the vertex (0 none).
void FindDigiCurveRunEnds(Program& p, int16_t vertex, int16_t& first, int16_t& last);
void CopyDigiOutlineStretch(Program& p, int16_t vertex, int16_t& result, int16_t first, int16_t last);

// Shows the arrangement window ArrDigi and selects the current tablet frame.
void ShowArrDigiPalette(Program& p);

// The ArrDigi palette's slots: unmarks the current slot and redraws its
// piece (mode 0 also erases the TempPointList markers); redraws the
// thumbnails of the current tablet frame (slot 0 all of them); redraws them
// and sets the drawing offset of the current frame; marks a slot and makes
// its digitized piece the current piece.
void DeselectArrDigiSlot(Program& p, int16_t mode);
void DrawArrDigiThumbnail(Program& p, int16_t slot);
void SetTabletFrameOrigin(Program& p);
void SelectArrDigiSlot(Program& p, int16_t slot);

// Grade data of a digitized piece's points: the label of point `point` of
// piece `header` in the GradePointLabelMode; its rule rows located and their
// values loaded unconverted into the work deltas; the size grid filled with
// the current rule (mode -1: every size); the per-size deltas of the located
// rows loaded.
void FormatGradePointLabel(Program& p, int16_t header, int16_t point);
void LocateGradePointRule(Program& p);
void FillSizeGridWithGradeRule(Program& p, int16_t mode);
void LoadGradePointDeltas(Program& p);
// The grade-data window ModGrdData, shown top-most beside the main window
// as pop-up window 8 and filled: mode 2 the "(L) - (S)" table of the grade
// deltas by size, mode 3 and above the "Length" table of the grade
// measurements (the newest six rows). Modes 0 and 1, the grade data of a
// digitized point, are not built yet and answer with message 135.
void ShowGradeDataGrid(Program& p, int16_t mode);
// Moves ModGrdData's Grid1 to GradeDataCell when that cell lies inside the
// grid; without the window nothing happens.
void SelectGradeDataGridCell(Program& p);

}  // namespace tamsu::digitizer
