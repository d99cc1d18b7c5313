// common: the HP-GL plot language as text, for Tamsu's and Vudo's readers
// alike. The scanner only splits the stream into mnemonics, numbers and label
// texts; what an instruction does is each reader's own table.
//
//   items     the text is read item by item: an item ends at a comma or a
//             line end, leading blanks are dropped, an item that begins with
//             a double quote runs to the closing quote (without the quotes).
//   numbers   a digit, "-" or "." is collected into a number; any other
//             character hands a collected number to the current mnemonic.
//             Numbers convert with "." as the decimal point; a number that
//             does not ("-", "1.2.3", beyond single range) stops the scan.
//   mnemonic  a letter directly followed by a letter within the item: the
//             two, as they stand (lower case stays lower case), become the
//             current mnemonic, which is handed on once without a number.
//             A single letter is skipped, so "1E5" gives two numbers. The
//             mnemonic stays in force across items: "PD1,2,3,4" gives PD
//             four numbers.
//   texts     after "LB" and "CO" every character up to ETX (code 3) or ";"
//             is text, commas included; a line end hands on the text read
//             so far. A terminator right after the mnemonic ends the text
//             with none.
//   not numbers  the words "nan", "inf" and "infinity" (either case) where
//             a parameter may begin are numbers that are not ones: they stop the
//             scan as a bad number does, never read as mnemonics.
//   escapes   device-control and PCL sequences (ESC . x ... :, ESC % 0 B,
//             ESC & l 1 O ...) are skipped, so plots wrapped for a printer
//             read as their HP-GL.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hpgl {

// Receives what the scanner finds. A false answer stops the scan (the sink
// keeps its own reason).
class HpglSink {
 public:
  virtual ~HpglSink() = default;
  // A new current mnemonic, handed on once without a parameter.
  virtual bool Mnemonic(std::string_view mnemonic) = 0;
  // A number of the current mnemonic; index counts its numbers from 0.
  virtual bool Number(std::string_view mnemonic, int32_t index, float value) = 0;
  // A non-empty text of "LB" or "CO".
  virtual bool Text(std::string_view mnemonic, std::string_view text) = 0;
  // After every 200th item, so a program can let its window events run.
  virtual void ItemsRead(int64_t count) { (void)count; }
};

struct HpglScanFault {
  bool bad_number = false;  // false: the sink stopped the scan
  std::string number;       // the number as it stood in the file
  std::string mnemonic;     // the mnemonic it belonged to
  int64_t line = 0;         // 1-based line of the text being scanned
};

class HpglScanner {
 public:
  explicit HpglScanner(HpglSink& sink) : sink_(sink) {}

  // Scans one file's text; the current mnemonic, a label being read and the
  // item count carry on into the next call (a file set reads as one
  // stream), the lines are counted from 1 in each text. The end of the text
  // ends its last item. False when a number was bad or the sink stopped;
  // see Fault().
  bool Scan(std::string_view text);

  const HpglScanFault& Fault() const { return fault_; }
  const std::string& CurrentMnemonic() const { return mnemonic_; }
  // True when the text read last ended inside a label (no ETX or ";" yet).
  bool InsideText() const { return text_mode_; }
  // True when the text read last ends where no instruction can end: after a
  // lone letter (half a mnemonic) or a comma (a parameter still to come). A
  // cut file; a whole last instruction without its ";" is none.
  bool EndsInsideInstruction() const { return dangling_; }
  // The line the scan stands on (1-based, of the text read last).
  int64_t Line() const { return line_; }

 private:
  bool Char(std::string_view t, size_t& i, size_t end);
  bool FlushNumber();
  bool FlushText();
  bool EndItem();
  size_t SkipEscape(std::string_view t, size_t i, size_t end) const;

  HpglSink& sink_;
  std::string mnemonic_;
  std::string number_;
  std::string text_;
  bool text_mode_ = false;
  int32_t index_ = 0;
  int64_t items_ = 0;
  int64_t line_ = 1;
  size_t mnemonic_end_ = static_cast<size_t>(-1);  // where the last mnemonic read ends
  bool dangling_ = false;  // the last thing read was a lone letter or a comma
  HpglScanFault fault_;
};

// A number as HP-GL files give it: optional "-", digits with at most one
// ".", at least one digit, within single range. False for anything else.
bool ParseHpglNumber(std::string_view text, float* out);

}  // namespace hpgl
