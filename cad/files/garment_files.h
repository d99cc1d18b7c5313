// cad/files: the garment files that hand the drawing's graded pieces to the
// marker program (Vudo reads them: marker/files/garment_format.h).
//
// A garment is a .Gar and, beside it, a .Gam for every used size whose
// geometry holds objects; each size becomes one style code in the marker.
//   .Gar  6, UnitFactor, InchEighthsOption, sizes n, pieces a size file k
//         n size names (as in the size files' names)
//         0,StyleName,""            when there is a style name
//         107,SetupFilePath,SizeFilePath
//         108,"path,left,top,width,height",""   when the picture is shown
//   .Gam  k piece blocks: header records (a, b, tag > 100), the x and y
//         extents (a, b, 100), points (x, y, code), texts (x, y, 50) then
//         (height, angle, text), the end (0, 0, -1). Everything relative to
//         the centre of the piece's box.
//   Point code = line style x 1000 + curve end x 100 + class + pen digit;
//   class 0 cut outline, 10 net outline as an inner line, 20 notch, 40
//   symbol or piece-text line, 60 mold line; an outline point that draws and
//   has a number adds 4.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// Writes the garment files of the pieces on layers 7 to 12, from the
// geometry the last regrade left for each used size, to the name chosen in
// the Save dialog (cancelled: nothing is written). The files of a garment
// are written only when every size of it holds the same number of pieces;
// otherwise message 159 names the sizes that differ and nothing of that
// garment is written. The base size is current again at the end, and a
// drawing without a size table gets its stand-in size "Null" only for the
// run. The files of a run go in place together once all are written: a
// fault (a full disk) leaves the garments there before as they were and
// shows message 369 with the file that failed.
void SaveGarmentFiles(Program& p);

// The garment files of the drawing's molds: the dialog, names, divisions,
// size loop and .Gar of SaveGarmentFiles, with every mold of layers 7 to 12
// one block of the size files (plot::WritePatternPointTriples, which needs
// the mold mode of the plot pass: SaveMoldGarment). A size file holds the
// blocks once per group character of the division, and the .Gar counts the
// blocks of one pass. A layer without objects hands no molds over. A fault
// is met as in SaveGarmentFiles.
void SaveTemplateGarment(Program& p);
// The file window's "SaveMold": SaveTemplateGarment in the state of a mold
// plot (the paper around the origin, saving only, the molds written as
// triples), which is put back afterwards.
void SaveMoldGarment(Program& p);

// The base of a garment's file names: the chosen path without the
// extension after the last dot of its file name.
std::string GarmentBaseName(std::string_view path);

}  // namespace tamsu::files
