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
// the digitize loader ArrangeFrm, GCopyFrm, GrdDataFrm, ArrDigi and ModGrdData (groups 0 to 4) with the
// grade-entry prompts of group 1 (items 80 to 85, 101 to 112);
// the workspace loader SelGeoFrm, SelEleFrm, SelPatFrm and ConversionFrm
// (groups 0 to 3), the main-window loader the main window and its small
// windows (main_window_words.cpp). A window whose words are not in its
// file keeps its design captions. They run on every palette shown and every
// step prompted, so they answer without a message; one each time would bury
// the work.
#pragma once

#include <cstdint>
#include <string>

namespace tamsu {
struct Program;
}

namespace tamsu::words {

void LoadFileFormWords(Program& p, int16_t group, int16_t item);
// "Reading the file, please wait" on the status bar for an import's length:
// an import refused or ended early gives back the status that stood before,
// so the wait is not left standing over a drawing kept as it was. One ended
// with "Finished reading the file" (or any other status) keeps that.
class ReadingFileStatus {
 public:
  explicit ReadingFileStatus(Program& p);
  ~ReadingFileStatus();
  ReadingFileStatus(const ReadingFileStatus&) = delete;
  ReadingFileStatus& operator=(const ReadingFileStatus&) = delete;

 private:
  Program& p_;
  std::string before_, waiting_;
};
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
// The main window's words ("Tamsu"): group 0 the caption and the menus;
// group 1 item 0 the tips of CmmdToolbar, 1 of ParaToolbar and the snap
// pop-up, 2 the fonts and the tips of MessToolbar, the colour boxes, the
// command line and KbdToolbar, 3 to 6 the tips of PictureList's pictures,
// 7 to 10 the InfoMess panel tips of the information views 22 to 25, 11 the
// words of the smart snap's picks (SnapKindWords), 20 to 22 the word
// picker's caption; group 2 the view commands' ExtraPrompts (items 22, 23,
// 24, 32, 33); group 3 LoadCurveWindowWords; group 4 the title of the file
// dialog (CdlTitle), record 200 + item; group 5 the picture window's caption
// (record 3, two blanks, the picture's path). Other groups and items read
// nothing. Errors are trapped: what was set stays.
void LoadMainWindowWords(Program& p, int16_t group, int16_t item);
// The title of the file dialog of `item` (group 4), as the dialog shows it.
std::string FileDialogTitle(Program& p, int16_t item);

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
