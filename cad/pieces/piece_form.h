// cad/pieces: the piece palette PieceFrm (caption "Piece", menu code 5000),
// from which the user builds pieces from patterns (the "New Piece" frame,
// the rectangle and the ellipse), makes a piece of a notch or a symbol,
// deletes pieces and re-applies the curve section count to the journal.
// Each button defines its command (PiecePalette) and starts it through the
// command engine; the check and option boxes set the piece options at once.
//
// The "New Piece" frame has two states: 0 no piece under construction (only
// CtrlPt shown), 1 a piece under construction (all eight buttons). The
// layout is the shell's (PiecesState::PieceFormLayout); without a shell the
// palette keeps its design.
//
// ChnSect rewrites the layer journal: every line "-21,c,..." or "-22,c,..."
// whose second field is one character and whose third is the last takes
// the current CurveSectionCount as its third field ("-22,0,5" becomes
// "-22,0,8"), then the current size is regenerated from the journals. The
// journal is written to a temporary file that is renamed over it, so a
// failure (message 162) leaves it as it was.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr std::string_view kPieceForm = "PieceFrm";
inline constexpr int16_t kPieceFormMenuCode = 5000;

inline constexpr int16_t kMsgConfirmDeleteAllPieces = 54;  // "Clear all pieces?"
inline constexpr int16_t kMsgConfirmConvertPiece = 65;     // turn the piece into a digitized piece?
inline constexpr int16_t kMsgConfirmConvertAll = 66;       // turn every piece into a digitized piece?
inline constexpr int16_t kMsgSectionJournalFailed = 162;  // the journal could not be rewritten, its error as extra

// The command buttons of PieceFrm, one row each (control, command, steps,
// repeat step, prompts); the option boxes are not among them.
std::span<const drafting::PaletteButton> PiecePalette();

// Registers the design of PieceFrm.
void RegisterPiecePalette(Program& p);

// The handler of the PieceFrm button `control` (a row of PiecePalette, or
// ClsPts, ChnSect, SectionNo, ScnLab).
void PressPieceFormButton(Program& p, std::string_view control);

// The handler of the check and option boxes ViewCtrl, ViewSeamCtrl,
// ViewAllCtrl, AutoSelectPcs (value 0 or 1), GrdMthSimilar, GrdMthRatio.
// Nothing while the palette puts the options on its controls.
void ClickPieceFormOption(Program& p, std::string_view control, int32_t value);

// Activate: a section count below 1 becomes the default one, ScnLab shows
// it and the controls show the options.
void ActivatePieceForm(Program& p);

// The "New Piece" frame closed (0) or open (1), through the shell's layout.
void SetPieceFormState(Program& p, int16_t state);

// ClsPts: drops the piece under construction (its side journal abandoned,
// its preview and control points erased and emptied), state 0.
void ClearPiecePoints(Program& p);

// ChnSect: the section count put into the journal's section records and
// the current size regenerated (see above). Returns false on a failure,
// which was reported, and in help mode, where it only explains itself;
// "Finish Change" is shown only on success.
bool ChangeSectionCount(Program& p);

// The journal line with the section count `count` put in, as ChnSect
// rewrites it; other lines come back unchanged.
std::string WithSectionCount(const std::string& line, int16_t count);

}  // namespace tamsu::pieces
