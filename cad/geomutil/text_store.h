// cad/geomutil: the text store. The texts of a drawing (text elements, piece
// names, categories, annotations, mold and dimension texts) are records of
// Text.fil; elements keep only record numbers. Every subsystem reads and
// writes those texts here, and only here.
//
// Text.fil (C:\ProTamsu\Temp\), records of 240 bytes numbered from 1; record
// n starts at byte (n - 1) * 240:
//   offset  size      content
//   0       120..240  the text, 120 characters in its ANSI code page, padded
//                     with blanks (a double-byte character takes two bytes)
//   ...     rest      blanks
//
// Reading and writing are separate calls: a read never changes the file. A
// read of a record the file does not hold (0, negative, past its end, from a
// damaged drawing) gives the empty text. The texts read or written are kept
// (write-through), so a redraw does not reopen the file for every record; the
// kept texts are dropped when the file changes underneath.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include "cad/geomutil/geomutil_state.h"

namespace tamsu { struct Program; }

namespace tamsu::geomutil {

inline constexpr std::string_view kTextStorePath = "C:\\ProTamsu\\Temp\\Text.fil";
inline constexpr int32_t kTextRecordLength = 240;  // bytes per record
inline constexpr int32_t kTextLength = 120;        // characters per text
// A record number beyond this is damaged data; it would make a file of gigabytes.
inline constexpr int32_t kMaxTextRecord = 1000000;

// Reads record n (rounded to the nearest whole number) into CurrentText,
// without its trailing blanks, and returns it. Gives "" for a record the file
// does not hold. A file that exists but cannot be read raises its error.
const std::string& ReadTextRecord(Program& p, float n);

// Writes `text` into record n (rounded), cut to 120 characters, and makes it
// CurrentText. Error 63 for a record number below 1 or above kMaxTextRecord;
// a failing file operation (missing folder, no permission) raises its error.
void WriteTextRecord(Program& p, float n, std::string_view text);

// Writes `text` into the record a new text takes and returns its number;
// TextStoreCount then covers it. The record is the next past
// TextStoreCount; while a layer is being regenerated in a size (between BeginTextReuse
// and EndTextReuse), the record the same text of the last regeneration of
// that layer in that size took, in the order the texts are written: the
// regeneration freed the elements that named those records, so regrades,
// size switches and undo do not grow Text.fil. A write that fails (the
// errors of WriteTextRecord) takes no record.
float WriteNewTextRecord(Program& p, std::string_view text);
void BeginTextReuse(Program& p, int16_t layer, int16_t size);
void EndTextReuse(Program& p);

// Opens and closes the text store, creating an empty Text.fil when missing.
void OpenTextStore(Program& p);

// The record number n stands for: n rounded to the nearest whole number
// (halves to even), or 0 when it is no number or out of range.
int32_t TextRecordNumber(float n);

}  // namespace tamsu::geomutil
