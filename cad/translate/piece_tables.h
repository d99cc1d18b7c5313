// cad/translate: the windows over the piece table (TranslateState::table).
//
// PcsContext (pop-up window 19, the label palette's "Show Pcs Text"): one
// grid row a piece of the current layer with its name, category,
// annotation and quantity; OK applies the changed cells as journaled label
// commands ("Pcs_SelPcs", "Tan_PcsQuantity", "Tan_PcsName" ...), "Get" and
// "Set" colour labels, and the table is saved to and loaded from a .Ctx.
// A layer of more than 1,000 pieces lists 1,000 (message 285 says how many
// were left out); OK applies row r only to the piece of row r while it is
// still a piece of the layer.
//
// SetPcsUse (pop-up window 20, "Set Pcs Use"; box-and-bag layout from the
// hidden button): the singles and pairs cut of each piece and its
// manufacture number, kept per table row; saved to and loaded from a .Pcs,
// and exported as garment files in manufacture order (SavePcsUseMark). A
// .Pcs that names another drawing asks first (message 286): No loads
// nothing; Yes opens that drawing; one that is not there: message 287.
//
// DspPcsArea (pop-up window 21, the measure palette's "Piece Areas"): every
// piece with its area and perimeter, the totals, and a sheet of small
// outlines (ShowPieceAreaTable).
//
// Both files are written to a temporary file renamed over the old one; a
// cancelled file or colour dialog changes nothing; a file that cannot be
// read gives message 1000 and leaves the table as it was.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

inline constexpr std::string_view kPieceTextForm = "PcsContext", kPieceUseForm = "SetPcsUse",
                                  kPieceAreaForm = "DspPcsArea";
inline constexpr int16_t kMsgRowsLeftOut = 285;      // rows past the table's 1,000, counted as extra
inline constexpr int16_t kMsgOpenNamedDrawing = 286;  // a .Pcs names another drawing (extra): open it?
inline constexpr int16_t kMsgNamedDrawingMissing = 287;  // the drawing a .Pcs names is not there (extra)
inline constexpr int16_t kMsgSaveDrawingFirst = 88, kMsgTableMismatch = 89;

// Registers the designs of the three windows.
void RegisterPieceTableWindows(Program& p);

// Opens PcsContext beside the drawing area, filled from the current layer.
void ShowPieceTextTable(Program& p);
// Opens SetPcsUse in the layout (0 standard, 1 box and bag).
void ShowPieceUseTable(Program& p, int16_t layout);

// Fills the area table and DspPcsArea's grid and sheet from the layers in
// scope; RefreshPieceAreaTable only while the window is visible (the scope
// buttons, the size shown).
void ShowPieceAreaTable(Program& p);
void RefreshPieceAreaTable(Program& p);

// A word clicked in the code-name picker: taken when PcsContext is shown
// and waits for a text (GridEditMode -6 or -7); each later click in a text
// column then appends it (-7). False, and nothing changed, otherwise.
bool TakePickedWord(Program& p, const std::string& word);

// The handlers of the dialogs' controls, as a click runs them.
void PressPieceTextControl(Program& p, std::string_view control, int16_t index = -1);
void PressPieceUseControl(Program& p, std::string_view control, int16_t index = -1);

}  // namespace tamsu::translate
