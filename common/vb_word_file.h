// common: the word files of both programs. A word file is
// C:\ProTamsu\DazEdev\Menu\ + language letter + domain + ".Mnu": fixed
// 128-byte records, no header, count or signature. Record n (1 to 32767)
// starts at byte (n - 1) * 128:
//   offset size  field
//   0      64    text: bytes in the ANSI code page of the language, ended by
//                NUL inside the field (so at most 63 bytes)
//   64     64    never read
// There is no record 0: it reads as the empty text. A record past the end of
// the file reads as the empty text.
//
// Each program keeps its own open word file (file number 17, one at a time)
// in its words state and its own domains; both open, read and close it
// here. Word files are data installed beside the programs: they are opened
// for reading only and never created.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_record_file.h"

namespace vb {

inline constexpr int kWordRecordLength = 128;  // bytes a record
inline constexpr int kWordTextField = 64;      // leading bytes that hold the text and its NUL
inline constexpr std::string_view kWordFolder = "C:\\ProTamsu\\DazEdev\\Menu\\";

// The text of record n of `file` (opened with kWordRecordLength): the bytes
// before the first NUL of its text field. Record 0 gives the empty text
// without reading. Raises error 63 for a negative n and 5 when the text field
// holds no NUL; `name` (the path it was opened by) goes into the description.
std::string WordRecordText(const RecordFile& file, int16_t n, std::string_view name);

// The word file open under file number 17. Closed: !IsOpen.
struct WordFile {
  bool IsOpen = false;
  std::string Name;                    // the Windows path it was opened by
  std::optional<RecordFile> File;      // none: opened as missing, every record is empty
  std::vector<int16_t>* ReadLog = nullptr;  // when set, each record number read is added
};

// What an open finds when the file itself is missing (its folder exists).
enum class MissingWordFile {
  Fail,        // error 53
  ReadsEmpty,  // every record reads as the empty text
};

// The Windows path of a word file: kWordFolder + ("e" when englishFlag is
// not 0, else "c") + domain + ".Mnu". Built afresh at every call.
std::string WordFileName(int16_t englishFlag, std::string_view domain);

// Opens the word file of `domain` in the language of `englishFlag` as `f`.
// Raises error 55 when `f` is already open, 76 when the word folder is
// missing, 53 (or, by `missing`, opens it as empty) when the file is
// missing, 75 when it cannot be read. On refusal nothing was opened.
void OpenWordFile(WordFile& f, int16_t englishFlag, std::string_view domain, MissingWordFile missing);

// Closes `f`; nothing happens when it is not open.
void CloseWordFile(WordFile& f);

// Opens a word file for the life of the scope and closes it at its end,
// also when an error leaves the scope.
class WordFileScope {
 public:
  WordFileScope(WordFile& f, int16_t englishFlag, std::string_view domain, MissingWordFile missing);
  ~WordFileScope();
  WordFileScope(const WordFileScope&) = delete;
  WordFileScope& operator=(const WordFileScope&) = delete;

 private:
  WordFile& f_;
};

// The text of record n of `f`, as stored. Record 0 is the empty text, open
// or not; a record past the end, or of a file opened as missing, too.
// Raises error 52 when `f` is not open, 63 for a negative n, 5 when the text
// field holds no NUL.
std::string ReadWordRecord(const WordFile& f, int16_t n);

// The frame of a word loader: `body` runs with the word file open and every
// run-time error ends it silently (words are never worth a message): the
// file is closed, what was set before the error stays.
template <class Body>
void RunWordLoader(WordFile& f, int16_t englishFlag, std::string_view domain, MissingWordFile missing, Body&& body) {
  try {
    WordFileScope file(f, englishFlag, domain, missing);
    body();
  } catch (const Error&) {
    // The windows keep what they show.
  }
}

}  // namespace vb
