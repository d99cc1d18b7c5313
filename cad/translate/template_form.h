// cad/translate: the mold palette TemplateFrm (menu code 1800: the File
// menu's Template item and its command-toolbar button). Its three frames
// (make molds, frames, transforms) open one at a time; below them stand the
// merge and divide buttons and the view, plot and save buttons. It starts
// every command of the mold executor, sets the mold width, its placement
// and the source, shows the end points, previews the molds as plotted,
// plots them to a plot file and saves them as garment files. Its words are
// the geometry words of group 5.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::translate {

inline constexpr std::string_view kTemplateForm = "TemplateFrm";
inline constexpr int16_t kTemplateMenuCode = 1800;

// The palette's command buttons, for the table tests.
std::span<const drafting::PaletteButton> TemplatePalette();

// Registers the design of TemplateFrm.
void RegisterTemplateForm(Program& p);

// The handler of a control of TemplateFrm, as a click on it runs it.
void PressTemplateControl(Program& p, std::string_view control);

// The outline's control points of the current piece back in the
// TempPointList and marked, after the seam source had put the seam's
// there; the piece and the molds drawn again. Also the grain palette's.
void RestoreOutlineControlPoints(Program& p);

// The palette's labels show MoldWidth, the first `distances` frame
// distances and the corner radius; nothing while it is not loaded.
void ShowMoldSettings(Program& p, int16_t distances = 4);

}  // namespace tamsu::translate
