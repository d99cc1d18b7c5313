// cad/translate: what the three piece-table windows share inside this
// folder (piece_text_table.cpp holds it).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/translate/piece_table_files.h"

namespace platform {
class Canvas;
}
namespace platform::ui {
struct Form;
struct Grid;
}  // namespace platform::ui

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

bool IsTablePiece(const Program& p, int16_t h);
// The pieces of a layer in object-list order.
std::vector<int16_t> LayerPieces(const Program& p, int16_t layer);
// h is still a piece of the current layer.
bool StillOnLayer(const Program& p, int16_t h);
// The text of a label record (before its first separator); "" for 0.
std::string LabelText(Program& p, float record);
// The colour a label record carries after its four fields; 0 none.
int32_t RecordColour(const std::string& raw);
// Message 285 with the count, when it is above 0.
void TellLeftOut(Program& p, int32_t n);
platform::ui::Form* TableForm(Program& p, std::string_view name);
platform::ui::Grid* TableGrid(Program& p, std::string_view form);
// The open or save dialog preset with the last file; nullopt when cancelled.
std::optional<std::string> ChooseTableFile(Program& p, bool save, const std::string& last, std::string_view filter);
// Written whole by a temporary file renamed in; a fault: message 1000, false.
bool WriteTableFile(Program& p, const std::string& path, const std::vector<std::string>& lines);
// Read whole; a fault: message 1000, nullopt.
std::optional<PieceTableFile> ReadTableFile(Program& p, PieceTableKind kind, const std::string& path);
// Topmost beside the drawing area, 10620 twips wide.
void PlaceTableWindow(Program& p, platform::ui::Form& f, float height);
// Escape on any of the window's controls presses its button `closer`
// (Cancel, Exit), as a dialog's Escape does; the controls' own keys stay.
void CloseTableOnEscape(Program& p, platform::ui::Form& f, std::string_view closer,
                        void (*press)(Program&, std::string_view, int16_t));
int32_t GridBackColour(const Program& p);
// A cell holding a whole number in the 16-bit range; nullopt otherwise.
std::optional<int16_t> CellInteger(const std::string& cell);

// The dialog's PcsPict shows the piece of table row `row` (1-based) small,
// fitted with a sixteenth of the home view as margin: a red circle on its
// first point, its run (outline mode 31, or mode 0: the seam run, the
// outline without seam) in pen 5. Row 0, or a piece no longer on the
// layer: the picture cleared.
void ShowRowPiecePreview(Program& p, std::string_view form, std::unique_ptr<platform::Canvas>& picture,
                         int16_t row, int16_t mode);

void RegisterPieceUseWindow(Program& p);
void RegisterPieceAreaWindow(Program& p);

}  // namespace tamsu::translate
