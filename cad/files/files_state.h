// cad/files: the graph file last opened, a merge in progress, and how the
// garment files for the marker program are divided into
// groups and files; set by "Fil_DiviGroup" and "Fil_DiviFile", read by the
// garment-file writer.
#pragma once

#include <cstdint>
#include <string>

#include "cad/files/rule_file_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::files {

// The merge in progress. Only MergeState -1 (the graph-file reader merges a
// file into a layer that holds data) renumbers journal lines; while it is 1
// the look-ups shift point and object numbers by the offsets.
struct MergeOffsets {
  int16_t MergeState = 0;
  int16_t MergeCommandOffset = 0;  // LayerCommandCount when the merge began
  int16_t MergePointOffset = 0;    // LayerPointCounter
  int16_t MergeObjectOffset = 0;   // LayerObjectCounter
};

struct GarmentDivision {
  int16_t GroupDivideMode = 0;    // 0..3
  int16_t GroupDivideLength = 0;  // 0..40; 0 while the mode is 0
  int16_t FileDivideMode = 0;
  int16_t FileDivideLength = 0;
};

// The shell's drawing reset (ResetDrawingData), which an open that replaces
// the drawing calls; the shell registers it at start-up.
using DrawingReset = void (*)(Program& p, int16_t mode);

// The graph file last opened and a merge in progress.
struct FilesState {
  int16_t GraphFileVersion = 6;   // the version whose rules the journal lines being read follow
  int16_t GraphWriteVersion = 6;  // the version a save writes
  std::string StyleName, ExchangeBaseName, GraphFileName;
  // Whether a save embeds the settings and the size table (the graph-file
  // window's IncludeSetChk and IncludeSizChk).
  int16_t IncludeSetup = 0;
  int16_t IncludeSize = 0;
  // The background picture of the drawing (the picture window LoadPic):
  // 0 none, 1 loaded in the window, -1 chosen but not loaded.
  std::string PicturePath;
  std::string GarmentFilePath;    // the garment file chosen last this run
  std::string HpglFilePath;       // the plot file the last HP-GL import read (of a set, its last file)
  int16_t PictureState = 0;
  DrawingReset ResetDrawing = nullptr;
  MergeOffsets merge;
  // While a DXF import opens its graph file: 2 when the file named a rule
  // table, 1 when it named none, 0 at all other times; and the DXF scale by
  // which the rule table's values are divided.
  int16_t ExchangeImportMode = 0;
  float ExchangeScale = 1;
  // The sizes of the last exchange import ("AAMA SIZE:," and each name with
  // a comma after it; the replay restores it from record -900), the size
  // the exchange block being read is built for, and the Gerber version a
  // block's label named.
  std::string ExchangeSizeList, BlockSizeName, GerberVersionText;
  // The foreign file (Lectra, Gerber) read last; the import dialogs offer it.
  std::string ImportFilePath;
  RuleFileIndex RuleFile;  // the rule table of the import being opened, read once
  int16_t MergeLastPoint = 0, MergeLastObject = 0;  // the layer's last point and object before the merge
  int16_t DrawingHolds = 0;  // drawings set aside by the opens and imports in progress (drawing_hold.h)

  // What the garment files hold (the graph-file window's boxes, 0 or 1);
  // kept in CadPara.Stp.
  int16_t MarkSeamXorPiece = 0;    // "Seam Xor Pcs"
  int16_t MarkPiece = 1;           // "Piece"
  int16_t MarkSeam = 1;            // "Seam"
  int16_t MarkNotch = 1;           // "Notch"
  int16_t MarkSymbol = 1;          // "Symbox"
  int16_t MarkPieceText = 1;       // "Pcs Text"
  int16_t MarkGrainDirection = 1;  // "Grain Direct"

  // The Gerber import's options (the outside-format window), for the run.
  int16_t GerberPieceChoice = 0;     // 0 by file name up to "~", 1 all pieces, 2 the same piece name
  int16_t GerberSewLineAsPiece = 0;  // the sewing line is taken as the piece
  int16_t GerberRenumberGrades = 0;  // the grade names are numbered anew
  int16_t GerberUnsetAsCurve = 0;    // points without a setting become curve points
  int16_t GerberGradeAsEnd = 0;      // grade points become end points
  // The Gerber piece being read (directory entry or piece file).
  std::string GerberPieceName;
};

}  // namespace tamsu::files
