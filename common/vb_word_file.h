// common: the word files of both programs, format only. A word file is
// C:\ProTamsu\DazEdev\Menu\ + language letter + domain + ".Mnu": fixed
// 128-byte records, no header, count or signature. Record n (1 to 32767)
// starts at byte (n - 1) * 128:
//   offset size  field
//   0      64    text: bytes in the ANSI code page of the language, ended by
//                NUL inside the field (so at most 63 bytes)
//   64     64    never read
// There is no record 0: it reads as the empty text. A record past the end of
// the file reads as the empty text. Each program keeps its own open word
// file and its domains; both read records through WordRecordText.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/vb_record_file.h"

namespace vb {

inline constexpr int kWordRecordLength = 128;  // bytes a record
inline constexpr int kWordTextField = 64;      // leading bytes that hold the text and its NUL

// The text of record n of `file` (opened with kWordRecordLength): the bytes
// before the first NUL of its text field. Record 0 gives the empty text
// without reading. Raises error 63 for a negative n and 5 when the text field
// holds no NUL; `name` (the path it was opened by) goes into the description.
std::string WordRecordText(const RecordFile& file, int16_t n, std::string_view name);

}  // namespace vb
