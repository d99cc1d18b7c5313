// marker/view: the marker report, the information window InfoFrm printed as
// one ruled landscape page: the title, the file block, the figures block, the
// garment codes and the grid as the window shows them (twips from the
// printable area's top-left corner). Circumference is left out.
#pragma once

namespace marker {
struct Program;
}

namespace marker::view {

// Prints the report on the current printer page; the caller has set
// landscape, twips and black and ends the document. An information window
// not loaded is loaded hidden (its load fills it). A printer fault is shown
// with message 1000, the document is dropped and false returned.
bool PrintMarkerReport(Program& p);

}  // namespace marker::view
