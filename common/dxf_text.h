// common: DXF as text, for Tamsu's and Vudo's exchanges alike.
//
// A DXF file is a sequence of line pairs: a group-code line and a value line.
//   reading   a line is a group code only when, trimmed, it is digits alone
//             ("-1", "8 A" and empty lines are skipped one at a time, so the
//             reader falls back into step at the next code); the next line,
//             trimmed, is its value; a code line that ends the file is
//             skipped. A value holding ".." is repaired (".5" from "..5",
//             "12.5" from "12..5"), as some writers emit it. Codes 10 to 79
//             also carry the value as a single-precision number. Lines may end
//             CR LF, CR or LF.
//   writing   a group code is a right-aligned three-character line ("  0",
//             " 10"), computed numbers are "###0.0000"; every line ends CR LF.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "common/vb_text_file.h"

namespace dxf {

// The DXF scale lists of both programs' file windows ("DXFReso"): the entry
// shown and the file units per drawing unit it stands for.
inline constexpr const char* kDxfResolutionEntries[] = {"1",     "1/10",  "1/2.54",  "1/25.4", "1/40",   "1/100",
                                                        "1/1000", "1/1016", "1*10",   "1*2.54", "1*100", "1*25.4"};
inline constexpr float kDxfResolutionFactors[] = {1,    10,   2.54f, 25.4f, 40,          100,
                                                  1000, 1016, 0.1f,  1 / 2.54f, 0.01f, 1 / 25.4f};

// The author line's program name the exports write after "Author: ".
inline constexpr const char* kDxfAuthorText = "ProTamsu";

struct DxfPair {
  int32_t code = 0;   // kCodeTooLarge when the digits pass 32-bit range
  std::string value;  // trimmed, ".." repaired
  // Codes 10 to 79: whether the value reads as a number, and the number
  // (0 when it does not).
  bool numeric = false;
  float number = 0.0f;
  int64_t line = 0;  // 1-based line of the value in the file
};

inline constexpr int32_t kCodeTooLarge = std::numeric_limits<int32_t>::max();

// True when `line` (trimmed or not) is a group-code line.
bool IsGroupCodeLine(std::string_view line);
// The value with its first ".." reduced to one "." (at the very start the
// first character goes).
std::string RepairDoubleDot(std::string_view value);
// A decimal number as DXF writers give it: optional sign, digits with an
// optional "." and exponent, surrounding blanks allowed. False for anything
// else (an empty value, "1,5", "12abc", "inf").
bool ParseDxfNumber(std::string_view text, float* out);
bool ParseDxfNumber(std::string_view text, double* out);
// Why ParseDxfNumber refused `text`, for a reader's message: a decimal past
// the range of the number it was read into (`single` for a Single, else a
// Double) is a number too large to hold, anything else is not a number.
std::string DxfNumberRefusal(std::string_view text, bool single);

// The sections of a DXF file as its pairs pass: each SECTION named by a
// group 2 and closed by ENDSEC before the next, up to the end pair "0 EOF",
// after which nothing is looked at. The first fault ends the watch.
struct DxfSectionWatch {
  enum class Fault : uint8_t { None, Unnamed, NoEndsec, StrayEndsec, EndsInside };
  bool any = false;     // a pair was taken
  bool ended = false;   // "0 EOF" was taken
  bool naming = false;  // a SECTION waits for its name
  Fault fault = Fault::None;
  int64_t faultLine = 0;
  std::string open;                // the section being read; "" between sections
  std::vector<std::string> names;  // every section named, in order
  bool Settled() const { return ended || fault != Fault::None; }
  // A pair, its value as DxfPairReader gives it (trimmed, ".." repaired).
  void Take(int32_t code, std::string_view value, int64_t line);
};

class DxfPairReader {
 public:
  // Open For Input (errors 53, 76 as vb::TextReader).
  explicit DxfPairReader(std::string_view windowsPath);
  static DxfPairReader FromBytes(std::string bytes);
  // Over bytes it does not hold, which must outlive it.
  static DxfPairReader Over(std::string_view bytes);

  // The next pair; false at the end of the file.
  bool Next(DxfPair& pair);
  // The line last read (a code or a value), for messages.
  int64_t LineNumber() const { return line_; }
  // Every pair read from here on passes `watch` too, until it settles.
  void Watch(DxfSectionWatch* watch) { watch_ = watch; }

 private:
  explicit DxfPairReader(vb::TextReader reader) : reader_(std::move(reader)) {}
  vb::TextReader reader_;  // holds the bytes; Next reads them from pos_
  size_t pos_ = 0;
  int64_t line_ = 0;
  DxfSectionWatch* watch_ = nullptr;
};

// What a DXF file must hold before a reader takes anything from it: at
// least one pair; every SECTION named by a group 2 and closed by ENDSEC
// before the next begins; the end pair "0 EOF"; a number wherever the group
// code stands for one (10 to 59 and 140 to 149 reals, 60 to 79, 90 to 99,
// 170 to 179 and 270 to 289 integers, 210 to 239 reals), finite; and the
// sections the file's kind needs. A file that ends early, is not DXF or
// holds "nan" where a coordinate goes is damaged, never a drawing with
// fewer pieces.
enum class DxfNeeds : uint8_t {
  BlocksOrEntities,  // pieces in blocks, or in the entities of a file without blocks
  Entities,          // a drawing: its entities
};
struct DxfLayoutFault {
  int64_t line = 0;  // 1-based; 0 the file as a whole
  std::string what;
};
// A DXF is read as text of one byte a character. A file written in a wide
// encoding (a text editor's "Unicode") holds a zero byte beside each of its
// characters, and read so it would seem to hold no pair at all: the
// encoding is named instead, found by its byte-order mark or, without one,
// by where the zero bytes of `head` (the file's first bytes) stand. "" for
// a file of single bytes.
std::string WideTextEncoding(std::string_view head);
// The reason such a file is refused ("" when it is none), for every DXF
// reader's message.
std::string WideTextFault(std::string_view head);
// The same for the file at `windowsPath`; "" also when it cannot be read
// (the reader that follows tells that).
std::string WideTextFaultOfFile(std::string_view windowsPath);

// True when the file holds what `needs` asks; else false with the first
// fault (its line and what is wrong): a file in a wide encoding is refused
// so, naming it.
bool CheckDxfLayout(std::string_view bytes, DxfNeeds needs, DxfLayoutFault* fault);
// True when group `code` carries a number.
bool IsNumberCode(int32_t code);

// "###0.0000": at least one integer digit, four decimals, rounded half away
// from zero on the number's 15 significant digits (so 2.00005 gives "2.0001",
// as its decimal text says). A result of zero is "0.0000", never "-0.0000".
// Not-finite numbers give "0.0000": callers refuse them before writing.
std::string FormatDxfNumber(double x);
// The group code as its line: right-aligned in three characters.
std::string GroupCodeLine(int32_t code);

// The clock of the exports' date and time texts: the computer's local time,
// or the moment a test fixed.
struct DxfClockTime {
  int month = 1, day = 1, year = 2000, hour = 0, minute = 0, second = 0;
};
DxfClockTime DxfNow();
// Fixes the clock at `t` (tests); ClearDxfClock gives the computer's time back.
void FixDxfClock(const DxfClockTime& t);
void ClearDxfClock();
// "month/day/year" and "hour:minute:second", each number without leading zeros.
std::string DxfDateText(const DxfClockTime& t);
std::string DxfTimeText(const DxfClockTime& t);

class DxfLineWriter {
 public:
  explicit DxfLineWriter(std::string_view windowsPath,
                         vb::TextWriter::Mode mode = vb::TextWriter::Mode::Replace)
      : out_(windowsPath, mode) {}
  // A code and its value as given (the fixed texts the layouts name).
  void Pair(int32_t code, std::string_view value);
  // A code and a computed number in "###0.0000".
  void Number(int32_t code, double x);
  // A line as it stands ("  0" and such literal lines).
  void Line(std::string_view text);
  void Close() { out_.Close(); }
  void Seal() { out_.Seal(); }

 private:
  vb::TextWriter out_;
};

// The "Rally" line-end repair: copies `source` to `copy` with every bare line
// feed made a CR LF line end. True when a line feed was converted (the copy
// is the file to read); false when the file has none, and the copy is
// removed. The source is never changed. Raises the file errors of vb.
bool RallyRepairCopy(std::string_view sourceWindowsPath, std::string_view copyWindowsPath);

}  // namespace dxf
