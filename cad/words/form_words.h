// cad/words: the loaders that put the words of the palettes and dialogs on
// their controls, and of a palette's steps into StepPrompts (group, item).
// The file loader serves LoadPic, SetFrm and ButtonFrm, SizeFrm, ScrnFrm,
// GFileFrm, GradeFrm, PlotFrm, PrintFrm, Hp and OutsideFrm (groups 0 to 9)
// with the status texts of file, grading and plotting work; the
// geometry loader serves PtFrm and LnCrFrm (groups 0 to 2), the
// pattern loader SegFrm, CirFrm, ArcFrm and CrvFrm (groups 0 to 3), the
// annotation loader TextFrm, DimFrm and HatchFrm (groups 0 to 2), the
// piece loader the piece, trace, modify, measure, cut, facing, piece-text
// and grain palettes and the piece tables (groups 0 to 5 and 11 to 15) and
// the curve-window loader CreateCrvFrm (group 3 of the main-window words),
// the digitize loader ArrDigi and ModGrdData (groups 3 and 4) with the
// grade-entry prompts of group 1 (items 80 to 85, 101 to 112);
// the workspace loader SelGeoFrm, SelEleFrm, SelPatFrm and ConversionFrm
// (groups 0 to 3);
// the other groups and loaders are not built yet: until they are, a form keeps its design
// captions and a command the prompts its palette wrote. They run on every
// palette shown and every step prompted, so they answer without a message;
// one each time would bury the work.
#pragma once

#include <cstdint>

namespace tamsu {
struct Program;
}

namespace tamsu::words {

void LoadFileFormWords(Program& p, int16_t group, int16_t item);
// The prompt bar while an exchange import loads a piece's rules: "Pat. No.
// = " and the piece's number, then "Size No. = " and the size table's codes.
void ShowRuleLoadingStatus(Program& p, int16_t piece, int16_t codes);
void LoadGeometryFormWords(Program& p, int16_t group, int16_t item);
void LoadPatternFormWords(Program& p, int16_t group, int16_t item);
void LoadDigitizeFormWords(Program& p, int16_t group, int16_t item);
void LoadPieceFormWords(Program& p, int16_t group, int16_t item);
void LoadAnnotationFormWords(Program& p, int16_t group, int16_t item);
void LoadWorkspaceFormWords(Program& p, int16_t group, int16_t item);
void LoadUndoFormWords(Program& p, int16_t group, int16_t item);
// Group 3 of the main-window words: the curve-creation window CreateCrvFrm.
void LoadCurveWindowWords(Program& p, int16_t group, int16_t item);

// The elimination mode on the label EliminateLab of the cut (n = 1),
// facing (2) or seam (3) window, or of all three (0), each only while that
// window is shown: item n + 100 of the piece words' group 4. Another n
// changes nothing.
void ShowPiecePrompt(Program& p, int16_t n);

// Show the current parameters again on the annotation palettes that are
// visible (item 100 of group 0 for DimFrm, 1 for TextFrm, 2 for HatchFrm).
void RefreshTextFormWords(Program& p);
void RefreshDimFormWords(Program& p);
void RefreshHatchFormWords(Program& p);

}  // namespace tamsu::words
