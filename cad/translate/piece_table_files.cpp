// cad/translate: the .Ctx and .Pcs files (piece_table_files.h).
#include "cad/translate/piece_table_files.h"

#include <algorithm>

#include "cad/translate/translate_state.h"
#include "common/vb_text_file.h"

namespace tamsu::translate {

PieceTableFile ReadPieceTableFile(PieceTableKind kind, std::string bytes) {
  vb::TextReader in = vb::TextReader::FromBytes(std::move(bytes));
  PieceTableFile f;
  f.format = in.InputInteger();
  f.graphPath = in.InputString();
  for (int k = 0; k < 3; ++k) in.InputString();
  const std::string last = in.InputString();
  if (kind == PieceTableKind::Context) f.style = last;
  f.rowCount = in.InputInteger();
  const int16_t second = in.InputInteger();
  if (kind == PieceTableKind::Manufacture) f.shownRows = second;
  for (int k = 0; k < 4; ++k) in.InputInteger();
  const int32_t n = std::max<int32_t>(f.rowCount, 0);
  for (int32_t i = 0; i < n; ++i) {
    PieceTableRow r;
    r.number = in.InputInteger();
    r.name = in.InputString();
    r.category = in.InputString();
    r.annotation = in.InputString();
    r.quantity = in.InputInteger();
    r.second = in.InputInteger();
    if (static_cast<int>(f.rows.size()) < kPieceTableRows) f.rows.push_back(std::move(r));
    else ++f.leftOut;
  }
  return f;
}

namespace {

// The write form keeps a text between double quotes and has no way to
// write one inside it: such a quote becomes an apostrophe, so that the file
// always reads back.
std::string Quotable(std::string text) {
  std::replace(text.begin(), text.end(), '"', '\'');
  return text;
}

}  // namespace

std::vector<std::string> PieceTableFileLines(PieceTableKind kind, const PieceTableFile& f) {
  std::vector<std::string> lines;
  const std::string last = kind == PieceTableKind::Context ? Quotable(f.style) : std::string();
  lines.push_back(vb::WriteRecord(f.format, Quotable(f.graphPath), "", "", "", last));
  const int16_t zero = 0;
  lines.push_back(vb::WriteRecord(f.rowCount, kind == PieceTableKind::Manufacture ? f.shownRows : zero, zero, zero,
                                  zero, zero));
  for (const PieceTableRow& r : f.rows)
    lines.push_back(
        vb::WriteRecord(r.number, Quotable(r.name), Quotable(r.category), Quotable(r.annotation), r.quantity, r.second));
  return lines;
}

std::string WithTableExtension(std::string_view path, std::string_view extension) {
  const size_t slash = path.find_last_of("\\/");
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = path.find('.', start);
  return std::string(path.substr(0, dot == std::string_view::npos ? path.size() : dot)) + std::string(extension);
}

}  // namespace tamsu::translate
