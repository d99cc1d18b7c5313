// cad/translate: the two files of the piece tables, written in the
// comma-separated write form (numbers bare, texts in double quotes, one
// record a line, CR LF):
//
//   .Ctx, the piece-text table (PieceContextFile):
//     format, "graph path", "", "", "", "style"
//     rows, 0, 0, 0, 0, 0
//     i, "name", "category", "annotation", quantity, second count   (rows lines)
//   .Pcs, the piece-use table (ManufactureFile):
//     format, "graph path", "", "", "", ""
//     rows, shown rows, 0, 0, 0, 0
//     manufacture no, "name", "category", "annotation", singles, pairs  (rows lines)
//
// The readers take the whole file before anything uses it: a file that ends
// early or holds a field of the wrong kind raises its error (5, 13, 62 ...)
// and gives nothing. Rows past the table's 1,000 are counted, not kept.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tamsu::translate {

struct PieceTableRow {
  int16_t number = 0;  // .Ctx: the row number; .Pcs: the manufacture number
  std::string name, category, annotation;
  int16_t quantity = 0, second = 0;
};

struct PieceTableFile {
  int16_t format = 0;
  std::string graphPath, style;  // style: .Ctx only
  int16_t rowCount = 0;          // as the file gives it
  int16_t shownRows = 0;         // .Pcs only
  std::vector<PieceTableRow> rows;  // at most 1,000
  int32_t leftOut = 0;              // rows the file holds past them
};

enum class PieceTableKind { Context, Manufacture };

// The file's bytes read; raises the reading's vb::Error on a broken file.
PieceTableFile ReadPieceTableFile(PieceTableKind kind, std::string bytes);
// The file's lines, without their line ends. A double quote inside a text
// is written as an apostrophe (the write form cannot hold it).
std::vector<std::string> PieceTableFileLines(PieceTableKind kind, const PieceTableFile& f);

// `path` with only its file name's extension replaced by `extension`
// (".Ctx", ".Pcs"): a dot in a folder's name stays; a name without one
// gets it appended.
std::string WithTableExtension(std::string_view path, std::string_view extension);

}  // namespace tamsu::translate
