// common: sequential text files as VB writes and reads them. Settings,
// drawings, journals and exchange files are records of this kind:
//
//   Write #   one record a line; fields separated by ","; texts in double
//             quotes (written as they are: a text holding a quote cannot be
//             read back whole); numbers in NumberText form; True and False
//             as #TRUE# and #FALSE#; every line ends CR LF.
//             Write #1, 6, "Shirt", 12.5, True   ->  6,"Shirt",12.5,#TRUE#
//   Print #   texts as they are; a number with a blank before it unless it
//             is negative and a blank after it (" 12.5 ", "-3 "); "," moves to
//             the next print zone of 14 columns, ";" joins; CR LF at the end
//             unless the list ends with "," or ";".
//   Input #   field by field: blanks before a field are skipped; a quoted
//             text runs to its closing quote (commas and line ends included;
//             what follows the closing quote begins the next field);
//             an unquoted text ends at "," or the line end and loses its
//             trailing blanks; a number ends at a blank, "," or the line end,
//             and number fields skip empty lines before them. Reading past
//             the end raises error 62.
//   Line Input #  one line without its end; a line ends at CR LF, CR or LF.
//
// Files are opened by Windows path (platform::HostPath) and closed when the
// object goes (RAII). Call Close() to learn of a failed write: the destructor
// cannot report one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_decimal.h"
#include "common/vb_file_handle.h"
#include "common/vb_number.h"

namespace vb {

/* ---- Writing ----------------------------------------------------------- */

namespace detail {
void AppendWriteField(std::string& line, std::string_view text);
inline void AppendWriteField(std::string& line, const std::string& text) { AppendWriteField(line, std::string_view(text)); }
inline void AppendWriteField(std::string& line, const char* text) { AppendWriteField(line, std::string_view(text)); }
void AppendWriteField(std::string& line, bool b);
inline void AppendWriteField(std::string& line, int16_t x) { AppendNumberText(line, x); line += ','; }
inline void AppendWriteField(std::string& line, int32_t x) { AppendNumberText(line, x); line += ','; }
inline void AppendWriteField(std::string& line, float x) { AppendNumberText(line, x); line += ','; }
inline void AppendWriteField(std::string& line, double x) { AppendNumberText(line, x); line += ','; }
}  // namespace detail

// The text of one Write # record, without its line end: what
// Write #f, fields... puts on the line (a record kept in memory, a journal
// line built before it is written).
template <class... Fields>
std::string WriteRecord(const Fields&... fields) {
  std::string line;
  (detail::AppendWriteField(line, fields), ...);
  if (!line.empty()) line.pop_back();  // the comma after the last field
  return line;
}

// Items of a Print # list besides values.
struct PrintSemicolon {};  // ";": the next item follows at once
struct PrintComma {};      // ",": the next item starts at the next print zone
struct Spc {               // Spc(n): n blanks
  int32_t n;
};
struct Tab {               // Tab(n): to column n (1-based), on a new line if past it
  int32_t column;
};
inline constexpr PrintSemicolon kSemicolon{};
inline constexpr PrintComma kComma{};

inline constexpr int32_t kPrintZoneWidth = 14;

class TextWriter {
 public:
  enum class Mode {
    Output,   // Open For Output: created, or emptied when it exists
    Append,   // Open For Append: created when missing, written at its end
              // in whole lines; a write that fails leaves the file at the
              // length it had before that write
    Replace,  // Output into a temporary file in the same folder, renamed over
              // the old file by Close(); without Close() (an error on the way)
              // the old file stays as it was. For files rewritten whole.
  };

  // Opens windowsPath. Error 76 when its folder is missing, 75 when it cannot
  // be written.
  explicit TextWriter(std::string_view windowsPath, Mode mode = Mode::Output);
  TextWriter(TextWriter&&) noexcept;
  TextWriter& operator=(TextWriter&&) = delete;
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;
  ~TextWriter();

  // Write #f, a, b, c: one record; Write() alone writes an empty line.
  template <class... Fields>
  void Write(const Fields&... fields) {
    // Laid out straight into the buffer: the record's bytes of WriteRecord.
    const size_t start = buffer_.size();
    (detail::AppendWriteField(buffer_, fields), ...);
    if (buffer_.size() > start) buffer_.pop_back();  // the comma after the last field
    buffer_ += "\r\n";
    EndRecord();
  }

  // Print #f, items: values (texts, numbers, booleans) and the separators
  // kSemicolon, kComma, Spc{n}, Tab{n}. Values next to each other join as
  // with ";". A list ending in kSemicolon, kComma or Tab{n} ends no line.
  template <class... Items>
  void Print(const Items&... items) {
    bool open = false;  // the last item was a separator that keeps the line
    ((open = PrintItem(items)), ...);
    if (!open) Emit("\r\n");
  }

  // Hands everything written so far to the file, so that a reader opening
  // it sees every record (a journal kept open while it is replayed).
  // Not for Mode::Replace, whose file is not in place before Close().
  void Flush();
  // Flushes and closes; for Mode::Replace puts the new file in place. Raises
  // error 61 or 57 when the data could not be written.
  void Close();
  // Mode::Replace: everything written goes to disk in the temporary file,
  // raising as Close() does, while the old file stays in place; Close()
  // then only renames. Files replaced as a pair are both sealed before
  // either is renamed, so a full disk leaves the pair as it was.
  void Seal();

 private:
  bool PrintItem(std::string_view text);
  bool PrintItem(const std::string& text) { return PrintItem(std::string_view(text)); }
  bool PrintItem(const char* text) { return PrintItem(std::string_view(text)); }
  bool PrintItem(bool b) { return PrintItem(std::string_view(b ? "True" : "False")); }
  bool PrintItem(int16_t x) { return PrintNumber(CStr(x)); }
  bool PrintItem(int32_t x) { return PrintNumber(CStr(x)); }
  bool PrintItem(float x) { return PrintNumber(CStr(x)); }
  bool PrintItem(double x) { return PrintNumber(CStr(x)); }
  bool PrintItem(PrintSemicolon) { return true; }
  bool PrintItem(PrintComma);
  bool PrintItem(Spc s);
  bool PrintItem(Tab t);
  bool PrintNumber(const std::string& text);

  // Appends bytes to the file, keeping the column of the current line.
  void Emit(std::string_view bytes);
  // After a record laid out in the buffer: a new line begins.
  void EndRecord();

  Mode mode_;
  std::filesystem::path target_;  // the file that Replace puts in place
  std::filesystem::path sealed_;  // the temporary file Seal() closed
  FileHandle file_;
  std::string buffer_;            // not yet written
  int32_t column_ = 0;            // characters on the current line
};

// The temporary file of a writer that rewrites `target` whole through its
// own descriptor, named as TextWriter's are ("<target>.<pid>.<n>.tmp"), so
// that every save of a file clears the temporaries a killed save of it left
// (those of a process that has ended; never a live process's, never another
// file's). Created for writing only by its owner, as mkstemp does, and held
// as this process's own until ReleaseTemporaryFile. -1 (errno set) when no
// file could be made.
int OpenTemporaryFileBeside(const std::filesystem::path& target, std::filesystem::path& temp);
// The temporary renamed into place or removed: no longer this process's own.
void ReleaseTemporaryFile(const std::filesystem::path& temp);

/* ---- Reading ----------------------------------------------------------- */

class TextReader;

// A text file read and taken apart once, for a file that is read over and
// over (a layer journal replayed for every size): its lines and, on each,
// the fields that Input # reads the same way whatever the variable's type,
// with the text and the number Input # gives each. A TextReader over it
// (TextReader::Over) reads exactly as a reader of the same bytes does; where
// it stands at the start of a field in the table it takes the field from
// there instead of taking the text apart again. It must outlive its readers.
class ParsedText {
 public:
  // Reads the file as TextReader(windowsPath) does, with its errors.
  explicit ParsedText(std::string_view windowsPath);
  static ParsedText FromBytes(std::string bytes);

 private:
  friend class TextReader;
  struct Field {
    uint32_t begin, end;              // where its read starts and where it leaves the reader
    uint32_t textBegin, textSize;     // what InputString gives
    double value;                     // what InputDouble gives, when `numeric`
    bool numeric;
  };
  struct Line {
    uint32_t begin, end, next;        // its text and the start of the next line
    uint32_t firstField, fieldCount;  // its fields in the table, in order
  };
  ParsedText() = default;
  void Parse(std::string bytes);

  std::string data_;  // as a reader holds it: a closing Ctrl+Z taken off
  int64_t lof_ = 0;
  std::vector<Field> fields_;
  std::vector<Line> lines_;
};

class TextReader {
 public:
  // Open For Input. Error 53 when the file is missing, 76 when its folder is.
  explicit TextReader(std::string_view windowsPath);
  // Reads from bytes already in memory (a line taken apart field by field).
  static TextReader FromBytes(std::string bytes);
  // Reads a parsed text from its start, as a reader of its bytes would; the
  // text must outlive the reader.
  static TextReader Over(const ParsedText& text);
  // Reads a piece of a file's bytes as the whole file's reader reads them
  // there: no byte-order mark is taken off (only the file's start has one),
  // and a closing Ctrl+Z only when the piece ends the file.
  static TextReader FromPiece(std::string bytes, bool endsFile);
  // Reads bytes it does not hold, as FromBytes reads a copy of them; they
  // must outlive the reader.
  static TextReader OverBytes(std::string_view bytes);

  TextReader(const TextReader& o);
  TextReader(TextReader&& o) noexcept;
  TextReader& operator=(const TextReader& o);
  TextReader& operator=(TextReader&& o) noexcept;
  ~TextReader() = default;

  // EOF(): nothing left to read. A single Ctrl+Z ending the file, as old
  // editors left it, counts as its end.
  bool Eof() const { return pos_ >= data_.size(); }
  // Nothing but blanks and line ends left: every record has been read, and a
  // further field would be read past the end.
  bool OnlyBlanksLeft() const { return data_.find_first_not_of(" \t\r\n", pos_) == std::string::npos; }
  int64_t Lof() const { return lof_; }
  // Where the reader stands in the bytes it reads, and how many they are.
  size_t Position() const { return pos_; }
  size_t Size() const { return data_.size(); }
  std::string_view Bytes() const { return data_; }

  // Line Input #.
  std::string LineInput();
  // The next line as a reader of its own: what FromBytes(LineInput()) reads.
  // Over a parsed text it takes the line's fields from the table.
  TextReader LineReader();

  // Input # of one field, by the type of the variable it goes into. Numbers
  // are read as Val reads them ("#TRUE#" is -1, "#FALSE#" 0, an empty field
  // 0); a field that holds no number raises error 13; a value outside the
  // variable's range raises error 6.
  std::string InputString();
  double InputDouble();
  float InputSingle();
  int16_t InputInteger();
  int32_t InputLong();
  bool InputBoolean();

  // Number fields of a record read where they stand, for records that
  // nearly always hold plain decimals alone (a marker's points): up to n
  // fields of the usual form ("-12.5", no blanks), each ending at "," or a
  // line end, into v[0..]. Stops at the first field of any other form and
  // leaves it and the rest to Input #; gives how many it read. Each value and
  // where the reader is left are what InputDouble gives; a reader with a
  // parsed text's table reads none.
  int PlainNumbers(double* v, int n) {
    // One bounds check for the record: a field with its line end takes at
    // most 18 bytes, and reading it looks no further.
    if (field_ != fieldsEnd_ || data_.size() - pos_ < static_cast<size_t>(n) * 18) return 0;
    const char* const d = data_.data();
    size_t i = pos_;
    int read = 0;
    for (; read < n; ++read) {
      double x;
      const size_t taken = SignedShortFormAt(d + i, x);
      if (taken == 0) break;
      size_t j = i + taken;
      if (d[j] == ',' || d[j] == '\n') ++j;
      else if (d[j] == '\r') j += d[j + 1] == '\n' ? 2 : 1;
      else break;  // a blank or more text after it: the general reading decides
      v[read] = x;
      i = j;
    }
    pos_ = i;
    return read;
  }

  // Input #f, a, b, c.
  template <class... Vars>
  void Input(Vars&... vars) {
    (InputInto(vars), ...);
  }

 private:
  friend class ParsedText;  // builds its table with a reader's own reads
  TextReader() = default;
  void InputInto(std::string& v) { v = InputString(); }
  void InputInto(double& v) { v = InputDouble(); }
  void InputInto(float& v) { v = InputSingle(); }
  void InputInto(int16_t& v) { v = InputInteger(); }
  void InputInto(int32_t& v) { v = InputLong(); }
  void InputInto(bool& v) { v = InputBoolean(); }

  void Load(std::string bytes);
  // Takes o's state; own_ already holds o's bytes when o held its own.
  void Adopt(const TextReader& o);
  // The table's field that starts where the reader stands; null for none.
  const ParsedText::Field* TabledField();
  // After a field taken from the table: the reader where that read leaves it.
  void PassField(const ParsedText::Field& f);
  void SkipBlanks();
  bool AtLineEnd() const;
  void SkipLineEnd();
  void SkipToDelimiter();
  std::string_view NumberToken(std::string& quoted);
  bool PlainNumberField(double& v);

  std::string own_;        // the bytes, when the reader holds its own
  std::string_view data_;  // what it reads: own_, or a parsed text's bytes
  bool owns_ = false;
  size_t pos_ = 0;
  int64_t lof_ = 0;
  // Over a parsed text: data_'s offset in its bytes, and the fields (and,
  // reading the whole text, the lines) not yet passed.
  const ParsedText* parsed_ = nullptr;
  size_t base_ = 0;
  const ParsedText::Field* field_ = nullptr;
  const ParsedText::Field* fieldsEnd_ = nullptr;
  const ParsedText::Line* line_ = nullptr;
  const ParsedText::Line* linesEnd_ = nullptr;
};

}  // namespace vb
