// marker/view: the information window's contents. FillMarkerInfo writes the
// summary of the current marker into the labels of InfoFrm and one of four
// tables into its grid Grid1:
//
//   mode 0  the summary, then the pieces still in stock per line and slot
//   mode 1  the angle of every piece built from the garments
//   mode 2  the mirror state of every such piece ("－" y negated, "｜" x negated)
//   mode 3  the 20 largest overlaps between laid pieces (FindPieceOverlaps)
//
// Modes 1 to 3 change only the grid. The grid is emptied before each fill,
// and Net Width, Up Over, Down Over and Average are blanked when the marker
// gives them no value, so no figure of an earlier marker stays on show.
#pragma once

#include <cstdint>
#include <string>

namespace marker {
struct Program;
}

namespace marker::view {

inline constexpr const char* kInfoWindow = "InfoFrm";
inline constexpr float kInfoDesignWidth = 11880, kInfoDesignHeight = 5115;  // twips
inline constexpr float kInfoGridRowHeight = 285;  // twips: the 19 pixels a row the sizing counts

// Fills the loaded information window (nothing while it is not loaded) and
// sets InfoGridMode to `mode`.
void FillMarkerInfo(Program& p, int16_t& mode);

// While the information window is shown, FillMarkerInfo(0): a piece taken
// from or returned to the stock keeps its figures current.
void RefreshMarkerInfo(Program& p);

// The used length as the window's Net Leng shows it: rounded for display in
// its unit; in inches and centimetres LengthDisplayMode 1 adds " = " and the
// yards ("ya"), 2 the whole yards and the inches left ("1ya23.06in").
std::string NetLengthText(Program& p);

// The grid's height and width (pixels) for the window's current size, by
// the rows and columns it holds and the column unit of `mode` (modes 0-2).
void SizeInfoGrid(Program& p, int16_t mode);

}  // namespace marker::view
