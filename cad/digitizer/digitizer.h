// cad/digitizer: the digitizer tablet, its arrangement window ArrDigi, the
// grade-point labels and their rule rows in the size table, and the
// grade-data grid. At start-up it registers its grade-point pick with the
// pick validation and its windows.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/digitizer/digitizer_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::digitizer {

// Registers RunDigitizeCommand, the executor of the family "Pdg" (the
// prefixes "Pdg", "Arr", "Dgt", "Gda").
void RegisterDigitizeCommands(Program& p);
// The executor. "Arr": the section count and the tablet's command area.
// "Dgt": the tablet frames, the ArrDigi slots' pieces selected and deleted,
// one tablet record of a digitizing run, the correction of digitized points,
// the style name and the verbs the translation executor carries out on a
// digitized piece; each journals itself as a block of its own. "Pdg_SelPdg"
// makes the picked digitized piece current; the other "Pdg" verbs edit
// stored digitized pieces (digi_piece_edit.cpp). "Pcs": the pieces of the
// CurrentLayer turned into digitized pieces (piece_conversion.cpp). The grade
// verbs of "Dgt" and "Gda" give the points of the current digitized piece
// their rule rows and build its graded copies; the underwear verbs of "Gda"
// record underwear grading (underwear_grading.cpp).
void RunDigitizeCommand(Program& p);
// X and Y of entry `index` (from 1) of the TempPointList (mode 0), the
// DigiMarkList (1) or the DigiGradePointList (2); any other mode or index
// leaves them unchanged.
void GetDigitizedListPoint(Program& p, int16_t mode, int16_t index, float& x, float& y);

// The closed TempPointList (both copies), the DigiMarkList and the seam and
// symbol buffers written as a digitized piece of the CurrentLayer: outline,
// inner vertices, the lists emptied, the piece's correction (the
// PreparedScaleCorrection) kept, an ArrDigi slot at the BaseSize and the
// piece drawn. False when the store could not take it.
bool FinishDigitizedPiece(Program& p);
// Its two halves, for a caller with a step of its own while the lists are
// still as built: BuildDigitizedPiece writes the outline by
// RebuildCurveObject (unless `outlineWritten`: the caller began the object
// and wrote an exchange block's own forms) and the inner vertices, false
// when the store could not take it; CompleteDigitizedPiece does the rest.
bool BuildDigitizedPiece(Program& p, bool outlineWritten = false);
void CompleteDigitizedPiece(Program& p);

// The tablet while digitizing. The cell of the command area a tablet point
// (before the frame offset) lies in: 29 bands along Y, 1 at the Y1 side;
// 0 outside or on its border.
struct DigitizerCommandArea;
int16_t CommandAreaCell(const DigitizerCommandArea& area, float x, float y);
// A cell or a key pair turned into a "Dgt_" command, a view change or the
// end of digitizing (BusyMode 0); cell is 0 afterwards.
void RunDigitizerMenuCell(Program& p, int16_t& cell, const std::string& key);
// Waits, letting window events run, for the tablet's next record and acts
// on it: a cell of the command area (useCommandArea not 0) or a key pair,
// else the current step (a point, a pick, or a key typed into Kbd). A
// record of no known button is passed over. False when the wait ended
// without a record (BusyMode left 3). A port that fails or a field that
// holds no number raises the error (vb::Error).
bool ReadDigitizerRecord(Program& p, int16_t useCommandArea);
// The command area from CmmdArea.Stp (a missing file: all zeros); a file
// that cannot be read, is shorter than its two records or holds a corner
// that is no finite number keeps the area, with message 112. Reading never
// creates the file.
void ReadCommandArea(Program& p);
// The two 8-byte records (x0, y0 and x1, y1, Single each) of CmmdArea.Stp's
// bytes; false for fewer than 16 bytes or a corner that is not finite.
bool ParseCommandArea(std::string_view bytes, DigitizerCommandArea& area);
// "Begin Digitize": the tablet's port opened and its records read while
// BusyMode is 3; a fault of the port or a record ends digitizing (port
// closed, BusyMode 0, the fault told unless Esc ended it).
void RunDigitizingLoop(Program& p);
// "Set Cmmd Area": the two corners of the command area read from the tablet
// into "Arr_DigiCmmdArea"; a fault ends it as above.
void SetCommandArea(Program& p);

// The digitize palette GCopyFrm: its design registered (start-up); a
// button's command record filled for the palette's mode (false for a name
// of no button).
void RegisterDigitizePalette(Program& p);
// The arrange palette ArrangeFrm: its design registered (with the digitize
// palette's).
void RegisterArrangePalette(Program& p);
bool FillDigitizePaletteCommand(Program& p, std::string_view button);
// The grade-data palette GrdDataFrm: its design registered (start-up); a
// button's command record filled as its click fills it (false for a name of
// no button); its frames and buttons placed for the grading class.
void RegisterGradeDataPalette(Program& p);
bool FillGradeDataPaletteCommand(Program& p, std::string_view button);
void LayoutGradeDataPalette(Program& p);

// Registers PickGradePoint for the grade-point steps (kinds 207 and 307).
void RegisterGradePointPick(Program& p);
// Registers the replay's readers of the grade data of digitized points:
// -91 and -92 the X and Y moves by size, -93 the point record (-90 its old
// layout, the piece's header in place of its number), which writes the
// point's rule rows again (formulas evaluated in every size; method 1 a
// direction and lengths, method 2 a turned frame).
void RegisterGradeDataRecords(Program& p);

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
// Makes no slot current, its picture back in the button face; the
// thumbnail and the current object stay.
void UnmarkArrDigiSlot(Program& p);
// The end of a replay: no slot marked, every slot of the current frame
// shown with its piece in the button face (the replay drew none).
void RedrawArrDigiSlotsAfterReplay(Program& p);
// The CurrentArrDigiSlot just given to `header`, a piece registered at the
// base size: the slot turns light blue; its thumbnail is drawn, or, when
// the piece lies in another tablet frame than `frameBefore`, that frame is
// shown with every thumbnail.
void ShowNewArrDigiSlot(Program& p, int16_t header, int16_t frameBefore);
// Marks a slot and makes its digitized piece the current object.
void SelectArrDigiSlot(Program& p, int16_t slot);
// Escape: the marked slot back in the button face, no slot current, and
// its piece let go as a deselection with keepDrawing 0 lets it go.
void EndArrDigiSlotTake(Program& p);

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
// The shown size grid's cells of rule row `code` show `values` by size from
// 1 (the caller has made them offsets while the grade display shows
// increments); the table itself is not changed.
void ShowRuleRowInSizeGrid(Program& p, int16_t code, const std::array<float, kGradeEntrySizes + 1>& values);
// Removes the rule rows of the CurrentObject's piece code in one pass:
// names of 5 characters or more, "X", "Y", "x" or "y" first, characters 2
// and 3 the code. Reference-point rows ("00") stay.
void DeletePieceGradeRules(Program& p);
// The same for the rule rows whose characters 2 and 3 are `code` ("00": the
// reference points').
void DeleteGradeRulesOfCode(Program& p, const std::string& code);
// value += w(CurrentSize) - w(BaseSize), w the rule row as offsets.
void AddRuleRowOffset(Program& p, int16_t row, float& value);
// The size table's codes parsed as grade rules (RuleNames in
// digitizer_state.h), parsed again only when the names changed; the first
// row named "#<rule>X", the X row of a Gerber rule (0 none).
struct GradeRuleNameIndex;
const GradeRuleNameIndex& RuleNames(Program& p);
int16_t GerberRuleRow(Program& p, int32_t rule);
// Moves the lists of the digitized piece whose code is GradePieceCode to
// the CurrentSize by every rule row in the table: "X"/"Y" rows the
// TempPointList's control points, "00" rows the grade points by label, and
// by the point part "G" the grain line ends, "S" the AuxPointBuffer, "s"
// the ChainBuffer, a number the marks. The lists as stored are saved first
// (the TempPointList into its base copy, the others into GradedLists); at
// the BaseSize nothing moves.
void GradeDigitizedLists(Program& p);

// The grade-data window ModGrdData, shown top-most at the drawing area's top
// left corner (under the menu bar and the toolbars) as pop-up window 8 and
// filled: mode 0 the current point's deltas after an entry (offsets with
// GradeInputIncrement), mode 1 its rule values for modification with its
// labels, its rule note and OK and Cancel, mode 2 the "(L) - (S)" table,
// mode 3 and above the "Length" table of the grade measurements (the newest
// six rows).
void ShowGradeDataGrid(Program& p, int16_t mode);
// Puts ModGrdData's grid cursor on GradeGridRow and GradeGridCol (column 0:
// both value columns), only inside a grid of SizeCount + 1 rows or more and
// 3 columns or more.
void SelectGradeDataGridCell(Program& p);
// The steps of the grade-entry command by GradeMethod after the caller set
// its name and step 1 (the grade-point pick): the value prompts with the size
// pair; with argument 0 the steps too, then StartCommand. Fewer than 2
// sizes: nothing.
void BuildGradeEntrySteps(Program& p, int16_t argument);
// The prompt of step `step` (1..12) becomes the word of the grade points'
// element type.
void SetGradePointPrompt(Program& p, int16_t step);
// Empties the UnwGradeList.
void ClearUnderwearProcessList(Program& p);

}  // namespace tamsu::digitizer
