// cad/geomutil: the piece area table. ShowPieceAreaTable lists every piece
// (of all layers while all are shown, else of the CurrentLayer) with its
// number, name, area and perimeter and a total row, and draws each piece's
// outline small in a cell of the preview, labelled with its row number. The
// area form DspPcsArea shows what it leaves in PickState::AreaTable.
//
// Area and perimeter are those of the outline (or of the seam allowance
// while AreaInclSeam is set and the piece has one), walked from its first
// vertex to its last, which lies on the first:
//   area = |sum (x2 - x1) (y1 + y2)| / 2,   perimeter = sum of the steps.
// Areas are shown decimal; perimeters in whole and eighths when the inch
// option is on. At most 1000 pieces are listed; the rest are left out.
//
// Runs when the form loads and, while it is shown, when "Area Incl. Seam",
// the current size, the all-layers buttons or the redraw size change.
#pragma once

namespace tamsu {
struct Program;
}

namespace tamsu::geomutil {

void ShowPieceAreaTable(Program& p);

}  // namespace tamsu::geomutil
