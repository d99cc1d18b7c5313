// cad/translate: the translation palette TransPcsFrm (caption "TransPcs",
// menu code 5700: the Garment menu's Translation item and its command
// toolbar button). Its buttons start the "Tan" commands of moving, copying,
// turning, mirroring, enlarging, shrinking and part-copying pieces,
// renumbering a piece's outline and the mirror-part pieces; all but the
// shrinks of every piece and the part copies ask for a current piece first.
// Its words come from the piece word file, group 7; the move, copy, turn,
// increase, mirror and two-point prompts from the workspace word file,
// group 3. While the help window is open a button only shows its help.
#pragma once

#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

inline constexpr std::string_view kTranslationForm = "TransPcsFrm";

// The palette's buttons, for the table tests.
std::span<const drafting::PaletteButton> TranslationPalette();

// Registers the design of TransPcsFrm.
void RegisterTranslationPalette(Program& p);

// The handler of a control of TransPcsFrm, as a click on it runs it.
void PressTranslationControl(Program& p, std::string_view control);

}  // namespace tamsu::translate
