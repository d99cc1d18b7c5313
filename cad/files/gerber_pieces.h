// cad/files: the Gerber piece import (the outside-format window's "LoadPce"
// with 1, a piece collection ".pce"; "LoadTmp" with 0, piece files ".tmp"
// chosen by GerberPieceChoice). Every file of the run is read whole and
// checked before anything changes: a field past the file's end, a count past
// its list, a size count outside 1..225 or a code table past 15,000 codes
// shows message 326 naming the file and the byte position, and the drawing
// and the size table stay as they were. Only then it asks message 6
// (unsaved changes), empties the drawing, takes the size table the pieces
// built and opens the graph file it wrote in the Temp folder (Pce.Gph or
// Tmp.Gph), whose replay builds one digitized piece per "Gerber:" block.
// The drawing is named after the files (a piece name, the "~" prefix, the
// typed name: each only as a bare file name) and is written only by a Save.
//
// Layout of the files (positions from 1, little-endian signed integers):
//   .pce   1 version text (16)   17 offset D of the first block (32-bit);
//          (D - 16) / 64 directory entries of 64 bytes from position 17:
//          +0 block offset (0 empty)  +4 presence (0 skipped)  +8 name (20)
//   .tmp   1 version text (16)   22 piece name (20)   43 kind (16-bit, 20)
//          55 the piece block
//   block  S category (20)  S+20 annotation (20)  P = S+40: fold flag,
//          P+2 size count N, P+6 base size name (8), P+14 base index,
//          P+17 numeric size names, P+19 rule table (20), P+40 rule count R,
//          P+44 outline points, P+48 lines, P+58 N sizes (name 8, mark, 1),
//          R rules (number, 24, X and Y delta of sizes 2..N), the outline's
//          point records, the line records (10-byte head, points, 26 bytes
//          when the trailer flag is set)
//   point  +2 X, +6 Y (32-bit), +10 no-rule flag, +11 mark (8 more bytes
//          from 8), +12 attribute length C; the rule (number, orientation,
//          3) unless flagged; C attribute bytes, the last the point type
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/grading/grading_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// The import; mode 1 a piece collection, 0 piece files. Nothing while a
// BusyMode holds; a cancelled dialog or an empty name changes nothing.
void ImportGerberPieces(Program& p, int16_t mode);

// ---- The reading, apart from the program --------------------------------

// One file of a run: its Windows path (named in failures) and its bytes.
struct GerberSource {
  std::string path;
  std::string bytes;
};

// What the reading takes from the program.
struct GerberOptions {
  int16_t sewLineAsPiece = 0;  // GerberSewLineAsPiece: join the sew runs into one sew line
  int16_t renumberGrades = 0;  // GerberRenumberGrades: rules named by piece and count
  int16_t unsetAsCurve = 0;    // GerberUnsetAsCurve: a point of no type is a curve point
  int16_t gradeAsEnd = 0;      // GerberGradeAsEnd: a point with a rule is a corner point
  float scale = 0.00254f;      // drawing units per file unit (0.00254 mm / UnitFactor)
  float labelHeight = 0.7f;    // the label records' text height
  int16_t firstCommand = 0;    // LayerCommandCount before the first piece
  int16_t firstPattern = 0;    // LayerObjectCounter before the first piece
  bool doubleByte = false;     // texts in a double-byte code page
};

// What a run read: the size table as the pieces left it and the journal
// lines of every piece ("Dgt_BeginDigi", its "Gerber:" block, "CE").
struct GerberRun {
  grading::SizeTable sizes;  // the caller's table on entry
  std::vector<std::string> lines;
  int16_t pieces = 0;        // pieces read, the last one's number
  int16_t commands = 0;      // the layer's command count after the last piece
  int16_t patterns = 0;      // its pattern number
  std::string pieceName, versionText, ruleTable;  // of the last piece
  // A rule gave a non-zero step to a file size beyond the used sizes, which
  // has no place in the table and was not taken.
  bool stepsDropped = false;
};

// Why a run cannot be read: the file, the byte position (from 1; 0 the
// file as a whole) and what is wrong there.
struct GerberFailure {
  std::string file;
  int64_t position = 0;
  std::string what;
};

// Reads every source in order into run: collections when `collection`,
// else piece files (a source that is no piece file of kind 20 is skipped).
// False at the first fault, with run partly filled: a caller that keeps
// nothing of a failed run loses nothing.
bool ReadGerberSources(const std::vector<GerberSource>& sources, bool collection, const GerberOptions& o,
                       GerberRun& run, GerberFailure& failure);

// The piece name of a piece file as the selections read it (21 bytes from
// position 22); false when the bytes are no piece file of kind 20.
bool GerberPieceFileName(const std::string& bytes, bool doubleByte, std::string& name);

// `name` as a bare file name: separators, ":", ".." and control characters
// removed (double-byte characters stay whole).
std::string BareGerberName(const std::string& name, bool doubleByte);

}  // namespace tamsu::files
