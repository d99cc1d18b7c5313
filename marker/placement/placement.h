// marker/placement: the piece routines every part of Vudo shares: decoding a
// piece number, placing a piece's geometry, its area and perimeter, and the
// stock recount.
//
// Placing turns the source geometry by PieceAngle about the reference point
// (sine and cosine rounded to five decimals, exact at 0, 90, 180 and 270),
// mirrors it through the reference point (MirrorFlags 1 negates y, 2 x) and
// adds the position: the points (their codes copied unchanged), the grain
// ends and the labels (angle + PieceAngle, then 360 - a or 180 - a when
// mirrored). Text entries are not points: the (height, angle) entry after a
// kind-50 anchor turns its angle the same way and the text number after it
// is copied; of a kind-51 record the second data entry's angle turns, the
// other two are copied. The placed outline's box is the piece's extents.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace marker {
struct Program;
}

namespace marker::placement {

// CurrentPieceLine, CurrentPieceGarment and CurrentPieceSlot of piece n by
// the numbering of the lines; all 0 when no line holds n.
void DecodePieceNumber(Program& p, int16_t n);

// The placed points, labels, grain ends and extents of piece n.
void PlacePieceGeometry(Program& p, int16_t n);

// PieceArea (half the absolute shoelace sum) and PiecePerimeter of the
// source outline of piece n, or of pieces 1..MarkerPieceCount for 0.
void ComputePieceAreaPerimeter(Program& p, int16_t n);

// Every slot's stock back to its line's garment count; a laid garment piece
// at x <= 0, y <= 0 or y >= the fabric width returns to stock; every piece
// still laid is taken off its slot's stock.
void RecountStockPieces(Program& p);

// Sine and cosine of `degrees` rounded to five decimals, exact at the
// quarter turns.
void RoundedSinCos(float degrees, double& sine, double& cosine);

// The used length (the farthest laid outline point; with a slant shown,
// measured along the slanted fabric: x - s y / W for a slant offset s above
// 0, x + s (1 - y / W) below, W the fabric width), the laid pieces' area and
// perimeter and the efficiency (area / width / used length x 100, 0 with
// no length) into MarkerFabric.
void UpdateMarkerLength(Program& p);

// The end line: erased where it stood (pen 0), moved to the used length and
// drawn again. With a slant shown the slanted line from TailLineTopX at the
// top edge to TailLineBottomX at the bottom (pen 1), else the straight line
// at EndLineX (pen 10) on the fabric view; EndLineX is the end of the bed
// that holds the used length when there are beds (past the last bed, the
// used length). Nothing is drawn while "Tail Ln" is off.
void DrawMarkerEndLine(Program& p);

// How placement draws its few lines; the marker drawing fills it at start.
// pen: a pen index; direct: on the fabric view only, unclipped, not echoed.
// FillBuffer: the polygon in slots 1..Count of PieceOutlineBuffer filled on
// the fabric view; Piece: DrawMarkerPiece.
struct PlacementDrawing {
  void (*Line)(Program& p, float x1, float y1, float x2, float y2, int16_t pen, bool direct) = nullptr;
  void (*FillBuffer)(Program& p, int16_t pen) = nullptr;
  void (*Piece)(Program& p, int16_t piece, int16_t mode) = nullptr;
};
PlacementDrawing& Drawing();

// Where the used length and the efficiency are shown; the shell fills it
// as the main window is made (UpdateMarkerLength then shows them in UseMess).
// StockChanged: a piece came back to the stock of the line shown, whose
// pictures and counts are drawn again.
struct PlacementStatus {
  void (*ShowLength)(Program& p) = nullptr;
  void (*StockChanged)(Program& p) = nullptr;
};
PlacementStatus& Status();

// Tests every pair of laid pieces (piece 0) or the pairs holding `piece`
// and rebuilds PieceOverlapList: the area two outlines share, pairs whose
// boxes overlap by 0.01 mm or less skipped, areas under 0.001 square units
// dropped. Mode 1 fills each shared region in pen 2 on the fabric view and
// redraws both pieces of every listed pair highlighted; other modes draw
// nothing.
void FindPieceOverlaps(Program& p, int16_t& piece, int16_t& mode);
// FindPieceOverlaps of one piece in mode 0, against the laid pieces among
// `near` (each listed once) alone: the same table when `near` holds every
// laid piece whose box meets the piece's.
void FindPieceOverlapsAmong(Program& p, int16_t piece, std::span<const int16_t> near);

// The inside count over an outline: how many of the probe points (px, py,
// m of them) lie strictly inside the box (xmin, xmax, ymin, ymax) and
// inside the outline (ox, oy, n points; an odd number of its edges cross the
// ray from the point in +X). A point whose crossing lies within 0.00001 of
// it is on the outline and does not count; counting stops at 512. With 2
// or fewer outline points nothing counts. `inside`, when given, receives
// the indices (from 0) of the points counted.
struct InsideBox {
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0;
};
int16_t CountPointsInsideOutline(const float* ox, const float* oy, int32_t n, const InsideBox& box,
                                 const float* px, const float* py, int32_t m, std::vector<int32_t>* inside = nullptr);

// The box of the selection (the union of its pieces' boxes) or, with none
// selected, of CurrentMarkerPiece, with its centre; every side moved in by
// the first allowance while it applies to all pieces.
struct SelectionBox {
  float XMin = 0, XMax = 0, YMin = 0, YMax = 0, CX = 0, CY = 0;
};
SelectionBox GetSelectionBox(const Program& p);

// Draws the selection, or CurrentMarkerPiece when none is selected: mode 2
// greyed, 1 highlighted, 0 normal (and the selection emptied), -1 erased.
void DrawSelection(Program& p, int16_t mode);

// Pushes the selection (count 1 and CurrentMarkerPiece for one piece) in
// direction `a` (degrees: 0 toward smaller x, 90 larger y, 180 larger x,
// 270 smaller y) until it touches a laid piece, the frame or the edge of
// its bed, then slides it along what it touches while the slide heads
// within 90 degrees of the push. The caller takes the moving pieces off
// the fabric (laid flag 0) for the push, clears SlidFromTouch, and after it
// restores CurrentMarkerPiece and the laid flags, redraws and updates the
// length.
void BumpPiece(Program& p, float a);
// Mode 0 the push, 1 one slide step along a: BumpTravel, the contact, the
// pieces moved.
void ComputeBumpTravel(Program& p, int16_t mode, float a);
// The slide direction after a contact (mode 0) or a slide step (mode 1):
// a in, the push direction, out the slide's; SlideState, ContactMode and
// the contact's vertices set.
void NextSlideDirection(Program& p, int16_t mode, float& a);
// Piece `piece`'s outline turned into the push frame of a as the moving
// (role 0) or obstacle (role 1) outline, pieces taken clockwise and the
// frame (piece 0) counter-clockwise whichever way they are stored.
void BuildBumpOutline(Program& p, int16_t role, int16_t piece, float a);

// The overlap allowance: the closed outline in slots 1..count of
// PieceOutlineBuffer moved sideways by the allowance of PieceGapSetting
// (d to the right of the edge direction), corners joined at the moved
// edges' intersections, near-straight spikes and (mode 1) loops dropped;
// the result in the buffer's offset copy, its first point repeated at the
// end. Mode 1 works in marker units, mode 0 in plotter units (the
// parallelism tolerances divided by PlotStepX and PlotStepY). `count`
// returns the start of the last edge of non-zero length. An outline with
// no corner to start from, or setting 0, gives no offset points: the caller
// keeps its outline.
void OffsetPieceOutline(Program& p, int16_t& mode, int16_t& count);

// Laying by hand.

// The open step (entry 0 of the undo ring): CurrentMarkerPiece and its
// position, angle and flags, before a change.
void BeginUndoStep(Program& p);
// Closes the open step after the change: the next entry gets it with the
// piece's place now as its after values, and entry 0 is emptied; the steps
// that an undo had left ahead are dropped. Nothing without an open step.
void PushUndoStep(Program& p);
// Drops the open step without recording it: its piece, when it is
// CurrentMarkerPiece, goes back to the
// position, angle and flags it had when the step opened (a carried piece
// turned or mirrored and then put back is as it was), and entry 0 is
// emptied. Nothing without an open step.
void DropUndoStep(Program& p);
// No step to undo or redo (an automatic lay, "RepeatGp").
void EmptyUndoRing(Program& p);

// CurrentMarkerPiece off the fabric: an added copy removes the pair of
// copies that holds it from the pieces and the point store, the pieces
// behind it moving up by two (the undo ring's entries of the pair are
// cleared, later pieces renumbered, as are the range groups and the
// selection); a garment piece gets position, angle, flags and the
// "Fix Assort" values 0, laid flag 0, its placed points again and, when it
// was laid, one more in its slot's stock (the line's pictures redrawn when
// that stock became 1 on the line shown).
void DeleteCopiedPiece(Program& p);

// The selection becomes the range group that holds `piece`; unchanged
// when none does.
void SelectPieceGroup(Program& p, int16_t piece);

// The selection pushed toward the marker start (BumpPiece at 0 degrees),
// except a drop the matching moved, which keeps its match; it leaves no
// correction offset (MoveDeltaX, MoveDeltaY 0).
void SlideToContact(Program& p);

// The laid pieces of CurrentMarkerPiece's line and garment copy moved by
// MoveDeltaX, MoveDeltaY (the current piece's move) and drawn there.
void MoveAssortPartners(Program& p);

// After a whole redraw: a carried piece is erased where it lay and its
// outline loaded for the feedback; a piece waiting for its push has the
// feedback line start at its position.
void ResumePieceDrag(Program& p);

}  // namespace marker::placement

namespace marker::placement {

// The piece picks of the running command, at MarkerPickPoint.

// The laid piece whose placed outline holds MarkerPickPoint becomes
// CurrentMarkerPiece (the last laid of several, the one drawn on top);
// 0 when none does.
void PickMarkerPiece(Program& p);

// The vertex nearest to MarkerPickPoint of the laid pieces (mode 0; any
// other mode only CurrentMarkerPiece) whose box, widened by the search
// distance, holds the point: outline vertices with MarkerSnapMode 1, every
// point of the piece with 2. The search starts at the fabric width. The
// slot found goes into the current step's StepVertices entry, 0 for none.
void SnapToPieceVertex(Program& p, int16_t mode);

// Moves the selection, or CurrentMarkerPiece when none is selected, by
// MoveDeltaX, MoveDeltaY: positions, placed points and boxes.
void MoveSelectionBy(Program& p);

// The placed outline of CurrentMarkerPiece, unchanged, into slots 1..Count
// of PieceOutlineBuffer, closed (the first point repeated at the end when
// it is not there), at most 25600 points.
void LoadPieceOutlineBuffer(Program& p);

// True when (x, y) lies inside the placed outline of `piece` (even-odd).
bool PointInPlacedOutline(const Program& p, int16_t piece, float x, float y);

}  // namespace marker::placement
