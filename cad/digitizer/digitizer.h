// cad/digitizer: the digitizer tablet, its arrangement window ArrDigi, the
// grade-point labels and their rule rows in the size table, and the
// grade-data grid. At start-up it registers its grade-point pick with the
// pick validation and its windows.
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

// The arrangement window ArrDigi ("Arrange DigiPcs Frame 1"): the tablet
// frame buttons FrameOp 1..4 and the 100 slots ArrP of the current frame.
// Registers its design (start-up).
void RegisterArrDigiWindow(Program& p);
// Shows ArrDigi, placed at the main window's lower right one row of slots
// high, as pop-up window 1, and selects the current tablet frame; nothing
// when it is shown already.
void ShowArrDigiPalette(Program& p);
void PlaceArrDigiPalette(Program& p);
// Unmarks the slot, presses the current frame's button, sets the frame's
// origin and redraws the drawing with no current object.
void SelectTabletFrame(Program& p);
// The thumbnails of the current frame redrawn, then TabletFrameOffset and
// TabletFrameCentre of the current frame (tablet size by DigitizerSetup).
void SetTabletFrameOrigin(Program& p);
// The offset and centre of a tablet frame in drawing units.
void TabletFrameGeometry(const Program& p, int16_t frame, float& offsetX, float& offsetY, float& centreX,
                         float& centreY);
// Header not 0: that piece drawn into the picture of CurrentArrDigiSlot;
// header 0: every slot of the current frame (an entry whose piece is gone
// is emptied). Mode below 1 clears first, mode 0 only clears.
void DrawArrDigiThumbnail(Program& p, int16_t header, int16_t mode);
// Unmarks the current slot and redraws its thumbnail; with keepDrawing 0 it
// also lets the current object go.
void DeselectArrDigiSlot(Program& p, int16_t keepDrawing);
// Marks a slot and makes its digitized piece the current object.
void SelectArrDigiSlot(Program& p, int16_t slot);

// The curve run of digitized-outline vertex `vertex`: its first and last
// vertex (0, 0 when `vertex` is no outline vertex); each walk ends after
// one turn of the ring. Then the ChainBuffer filled with the stretch from
// `first` to `last` and `result` the entry nearest to the vertex (0 none
// within 10,000 units).
void FindDigiCurveRunEnds(Program& p, int16_t vertex, int16_t& first, int16_t& last);
void CopyDigiOutlineStretch(Program& p, int16_t vertex, int16_t& result, int16_t first, int16_t last);

// Grade data of a digitized piece's points (GradeDeltaArrays). The label
// of point `point` of piece `header` in the GradePointLabelMode into
// GradePieceCode and GradePointPart; a piece number outside 0..1,949 or a
// mode-2 position past the collected grade points gives no label (both
// empty), for which no rule row is found or made. Rule rows are named "X"/"Y"
// and the label in label modes 0 and 2, "x"/"y" in the others.
void FormatGradePointLabel(Program& p, int16_t header, int16_t point);
// GradeRuleRow = the label's first rule row (0 none); its rows loaded
// unconverted into GX and GY; the size grid scrolled to it.
void LocateGradePointRule(Program& p);
// Finds the label's rule pair; mode > 0 makes what is missing (an empty row
// inserted, or two free rows taken), mode != 0 names both rows. A table
// without room, or a pair that would rename another code, makes nothing and
// leaves GradeRuleRow 0.
void FillSizeGridWithGradeRule(Program& p, int16_t mode);
// GX and GY from the pair at GradeRuleRow, turned into offsets about the
// CurrentSize with GradeInputIncrement on.
void LoadGradePointDeltas(Program& p);
// Row >= 1 (mode > 0): a rule row ("X", "x", "Y", "y" or "#" first) copied
// into the work array W. Row 0: W converted in place, mode -1 offsets into
// size-to-size steps, mode 1 steps into offsets about the CurrentSize.
void GetRuleRowDeltas(Program& p, int16_t row, int16_t mode);
// Removes the rule rows of the CurrentObject's piece code in one pass:
// names of 5 characters or more, "X", "Y", "x" or "y" first, characters 2
// and 3 the code. Reference-point rows ("00") stay.
void DeletePieceGradeRules(Program& p);
// value += w(CurrentSize) - w(BaseSize), w the rule row as offsets.
void AddRuleRowOffset(Program& p, int16_t row, float& value);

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
