// cad/pieces: the outlines a move, copy, turn or placement command drags
// with the cursor. The entry operation of the step that takes the
// destination loads the figure: a piece outline (171, 183), a grain line
// (172, 179), a segment or a stretch of a curve run (174, 175, 176), a
// piece to nest on the plot workspace (177, 178), a symbol (180), the
// selected mold elements (195) into the OutlineBuffer, or a symbol to edit
// point by point (182) into the ChainBuffer. Apart from the nest placement,
// which takes the picked piece off the screen, the loaders draw nothing and
// change no element. The rubber band then draws the loaded outline shifted
// to the cursor (171, 172, 174 to 178, 180, 195), the grain line by the
// fraction typed in step 1 (179), or the outline turned about the point of
// step 1 (183); the symbol chain is bent by the curve drag figure.
//
// OutlineBuffer pen flags as these loaders write them: 9 the point is
// reached without a line; any other value draws the line to it (a piece
// outline brings 1 and 0, a symbol or mold run its vertices' pen codes).
// The first segment of a moved outline is drawn whatever its flag; a
// buffer of fewer than two points draws nothing.
//
// ClearCommand empties the OutlineBuffer by the step's code; the commands
// served (Tan_, Sgm_, Plt_, Sym_, Mld_, Pdg_) start these steps from their
// palettes and the swift keys.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kPenNoLine = 9;  // OutlineBuffer pen flag: move to the point

// Registers the loaders (171, 172, 174 to 180, 182, 183, 195) with the step
// operations and the figures (171 to 180 without 173 and 181, 183, 195) with
// the rubber band.
void RegisterOutlinePreviews(Program& p);

// 171, 183: the outline of the CurrentObject (seams included when it has
// them, at most 2,558 points); no current piece leaves the buffer empty.
void LoadCurrentPieceOutline(Program& p, int16_t code);
// 172, 179: the two ends of the CurrentObject's grain line.
void LoadGrainLine(Program& p, int16_t code);
// 174: the vertex picked in step 1 and the element after it.
void LoadSegmentPreview(Program& p, int16_t code);
// 175: the curve run of the vertex picked in step 1.
void LoadSegmentRunPreview(Program& p, int16_t code);
// 176: the stretch of a curve run between the vertices of steps 1 and 2;
// two picks on one vertex, on two objects or outside one run keep what the
// buffer held.
void LoadPartSegmentPreview(Program& p, int16_t code);
// 177: the piece picked in step 1 (looked up by its number in the pick's
// layer and the shown size when those are not current), erased from the
// screen, about its centre, turned by the plot window's nest angle; the
// centre replaces the pick point of step 1.
void LoadNestPiecePreview(Program& p, int16_t code);
// 178: the nested piece of step 1 about its centre, turned by its slot's
// quarter turns; a rotation outside 0..3 turns nothing.
void LoadNestedPiecePreview(Program& p, int16_t code);
// 180: the symbol of the vertex of step 1, its vertices with their pen codes.
void LoadSymbolPreview(Program& p, int16_t code);
// 182: the symbol of the vertex of step 1 into the ChainBuffer; the chain
// position of the picked (or inserted) point into StepElement of step 2,
// 0 when the picked vertex is not in the chain.
void LoadSymbolEditChain(Program& p, int16_t code);
// 195: the selected mold runs with their pen codes, each text as its closed
// frame (a text without a height as its anchor alone); stops at 10,240
// points.
void LoadMoldSelectionPreview(Program& p, int16_t code);

}  // namespace tamsu::pieces
