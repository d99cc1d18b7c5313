// cad/files: the graph file (.Gph) as records, apart from the program. The
// reader (graph_files.cpp) parses a whole file with ParseGraphFile before it
// changes anything, so a damaged file leaves the drawing as it was; the
// writer and the reader keep a layer journal by the same rules
// (KeepJournalLines), so saving a drawing just opened writes the bytes it
// was opened from.
//
// One record a line, Write # fields; journal lines are whole lines.
//   header     version, settings ref, size ref, picture
//                (a ref without "\" names an embedded block, version >= 5;
//                 picture: "" or path,left,top,width,height in twips)
//   [999,"Start Save Setup File" ... 999,"End Save Setup File"]
//   [999,"Start Save Size File" ... 999,"End Save Size File"]
//   0, 0, 0, StyleName, ExchangeBaseName, ""        drawing line
//   0, -2, DigitizeGradeMethod, PieceGradeMethod, 0, 0   when either is 1
//   0, -1, 0, StyleName, ExchangeBaseName, GraphFileName  rescue line,
//              then six flags for layers 7..12 (Temp.Gph only)
//   per layer 1..12 holding points or objects:
//     1, 0, 0, n, 0, 0                              layer header
//     layers 1..6:  8,0,0,0,0,0  point records  0,0,0,0,0,0
//                   per object: header (type = kind), four service
//                   records, vertex records, 0,0,0,0,0,0
//     layers 7..12: the journal lines, 0,"UsPcs=0 [date]",0,0,0 and "0-0"
//
// Element record: type, attr, number, X, Y, value. Three forms carry texts
// of the text store in place of record numbers:
//   types 51, 52    type, attr, number, text, Y, value      (text of X)
//   piece service 4 type, attr, number, name, category, annotation
//   type 65         type, attr, number, X, Y, text or "0+" value
// A list ends at the first record whose type is its negated attribute.
// Object headers and the service elements that end a section name elements
// by their place in the object (header 0, services 1..4, vertices from 5);
// the free-list head is written 0. Readers ignore both: the store rebuilds
// the ends from the vertices. A service element holding data (a text's or
// a hatch's parameters, a dimension's values) keeps its type and attribute.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/files/journal_lines_state.h"

namespace vb {
class FileHandle;
}

namespace tamsu::files {

inline constexpr int16_t kGraphWriteVersion = 6;
inline constexpr int16_t kImportGraphVersion = 8;
// The elements the store can give out after a reset: a file of more
// element records cannot be opened.
inline constexpr int32_t kMostStoredElements = 65532;
// The refusals an open tells in words of their own (TellRefusedFile): a file
// the store or a layer cannot hold (VB's "Out of memory": the store is the
// drawing's memory), and a journal whose replay ended before its end (VB's
// "Can't perform requested operation").
inline constexpr int32_t kErrPastTheStore = 7;
inline constexpr int32_t kErrReplayCut = 17;
inline constexpr std::string_view kSetupBlockEndLine = "999,\"End Save Setup File\"";
inline constexpr std::string_view kSizeBlockEndLine = "999,\"End Save Size File\"";
inline constexpr std::string_view kJournalBlockEnd = "\"0-0\"";

// The record forms of an element.
enum class RecordForm : uint8_t { Plain, Text, Labels, PieceText };

struct GraphRecord {
  int16_t type = 0;
  int32_t attr = 0;
  int16_t number = 0;
  float x = 0, y = 0, value = 0;
  RecordForm form = RecordForm::Plain;
  std::array<std::string, 3> texts;  // Text: [0] in place of X; Labels: name, category, annotation;
                                     // PieceText: [0] the value string
};

struct GraphObject {
  int16_t kind = 0;
  int32_t number = 0;
  float x = 0, y = 0, value = 0;
  std::array<GraphRecord, 4> services;
  std::vector<GraphRecord> vertices;
};

// One item of the record part, in file order.
struct GraphItem {
  enum class Kind : uint8_t { DrawingLine, GradeMethods, Rescue, LayerHeader, Points, Object } kind{};
  std::string style, exchange, graphName;  // DrawingLine, Rescue
  int16_t digitizeMethod = 0, pieceMethod = 0;  // GradeMethods
  std::array<float, 6> rescueFlags{};      // Rescue: layers 7..12
  int16_t layer = 0;                       // LayerHeader: n rounded
  JournalLines journal;                    // LayerHeader of 7..12: the block's lines as stored
  std::vector<GraphRecord> points;         // Points
  GraphObject object;                      // Object
};

struct GraphFile {
  int16_t version = 0;        // 0 read as 6
  std::string setupRef, sizeRef, picture;
  bool setupEmbedded = false, sizeEmbedded = false;
  std::string setupBlock, sizeBlock;  // the embedded blocks' lines with their marker records
  std::vector<GraphItem> items;
};

// A reference that names an embedded block: not empty, no backslash, version 5 on.
bool NamesEmbeddedBlock(std::string_view ref, int16_t version);

// Parses a whole graph file. Raises vb::Error (13, 6, 62 ...) for any record
// that cannot be read as the format says, so nothing half read reaches the
// drawing; journal lines are checked as the merge will read them. Also
// refused: a version other than 0 to 6 and 8, a layer outside 1 to 12, and
// an object service record of a type its kind does not keep there.
GraphFile ParseGraphFile(std::string bytes);
// The same from an open file, read a piece (a megabyte) at a time, giving
// what the whole file gives wherever a piece ends: a file of more element
// records than the store can take is refused once its records pass that
// count, not read whole first.
inline constexpr size_t kGraphReadPiece = size_t{1} << 20;
GraphFile ParseGraphFile(const vb::FileHandle& file, size_t pieceSize = kGraphReadPiece);

// The picture field: path, then left, top, width, height where given
// (a number not given stays unset).
struct PictureField {
  std::string path;
  std::array<bool, 4> given{};
  std::array<int16_t, 4> values{};  // left, top, width, height, twips
};
PictureField SplitPictureField(std::string_view field);

// A journal line as a layer keeps it, and whether it goes through the
// renumbering (a block copy's and a -1002 run's lines go unchanged).
struct KeptLine {
  std::string_view text;  // a line of the lines given, which must outlive it
  bool renumber = true;
};
// The lines from a layer journal's first command record on, as the reader
// keeps them: the digitize blocks copied whole, each run of selection-end
// markers ("No=0", "UsPat=0", "UsPcs=0") after a line holding one reduced to
// the first line of each marker the line did not hold, each run of -1002
// records reduced to its last.
std::vector<KeptLine> KeepJournalLines(const std::vector<std::string>& lines);
// The same of a journal block's lines from line `from` on.
std::vector<KeptLine> KeepJournalLines(const JournalLines& lines, size_t from = 0);
// Hands each kept line to `take` in turn instead of holding them.
void ForKeptJournalLines(const JournalLines& lines, size_t from, const std::function<void(const KeptLine&)>& take);
// Whether a journal line ends a preamble (a command record).
bool IsCommandRecord(std::string_view line);

}  // namespace tamsu::files
