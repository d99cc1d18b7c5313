// common: fixed-length record files (Open For Random, Get and Put by record
// number) and byte files (Open For Binary, Get and Put at a byte position),
// with the packing of VB's values into records.
//
// Record r of length L starts at byte (r - 1) x L. Reading a record, or bytes,
// past the end of the file gives zeros, not an error, as VB does. Values are
// stored as VB stores them:
//   type      size  form
//   Byte      1     0..255
//   Boolean   2     -1 (True) or 0, little-endian
//   Integer   2     signed, little-endian
//   Long      4     signed, little-endian
//   Single    4     IEEE 754 single, little-endian
//   Double    8     IEEE 754 double, little-endian
//   String*n  n     the text's bytes, cut to n or padded with blanks
//
// Without an access clause the file is opened for reading and writing and
// created when missing; a file that may not be written is opened for reading
// only, and a Put to it raises error 75.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/vb_file_handle.h"

namespace vb {

enum class Access {
  Default,  // read and write, created when missing; read only when read-only
  Read,     // Access Read: must exist (error 53)
};

class RecordFile {
 public:
  static constexpr int32_t kDefaultRecordLength = 128;  // Open For Random without Len
  static constexpr int32_t kMaxRecordLength = 32767;

  // Error 59 for a record length outside 1..32767.
  explicit RecordFile(std::string_view windowsPath, int32_t recordLength = kDefaultRecordLength,
                      Access access = Access::Default);

  int32_t RecordLength() const { return recordLength_; }
  int64_t Lof() const { return file_.Size(); }

  // Get #f, record: exactly RecordLength() bytes, zeros past the end of the
  // file. Error 63 for a record number below 1.
  std::string Get(int32_t record) const;
  // Put #f, record: at most RecordLength() bytes (error 59 for more); a
  // shorter record keeps what the file held in the rest of it (zeros past
  // the end). Writing past the end extends the file.
  void Put(int32_t record, std::string_view bytes);

  void Close() { file_.Close(); }

 private:
  int64_t Offset(int32_t record) const;

  FileHandle file_;
  int32_t recordLength_;
};

class BinaryFile {
 public:
  explicit BinaryFile(std::string_view windowsPath, Access access = Access::Default);

  int64_t Lof() const { return file_.Size(); }
  // Get #f, position: n bytes from the 1-based byte position, zeros past the
  // end. Error 63 for a position below 1.
  std::string Get(int64_t position, size_t n) const;
  void Put(int64_t position, std::string_view bytes);

  void Close() { file_.Close(); }

 private:
  FileHandle file_;
};

// Builds a record field by field.
class RecordPacker {
 public:
  RecordPacker& PutByte(uint8_t x);
  RecordPacker& PutBoolean(bool x);
  RecordPacker& PutInteger(int16_t x);
  RecordPacker& PutLong(int32_t x);
  RecordPacker& PutSingle(float x);
  RecordPacker& PutDouble(double x);
  RecordPacker& PutFixedString(std::string_view text, size_t n);

  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// Takes a record apart field by field; past the end of its bytes every value
// reads as zero (a text as NUL bytes).
class RecordUnpacker {
 public:
  explicit RecordUnpacker(std::string bytes) : bytes_(std::move(bytes)) {}

  uint8_t GetByte();
  bool GetBoolean();
  int16_t GetInteger();
  int32_t GetLong();
  float GetSingle();
  double GetDouble();
  std::string GetFixedString(size_t n);
  void SkipBytes(size_t n) { pos_ += n; }

 private:
  // The next n bytes, zeros beyond the end.
  std::string Take(size_t n);

  std::string bytes_;
  size_t pos_ = 0;
};

}  // namespace vb
