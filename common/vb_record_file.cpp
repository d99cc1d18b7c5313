// common: record and byte files (see vb_record_file.h).
#include "common/vb_record_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "common/vb_error.h"
#include "platform/paths.h"

namespace vb {

namespace fs = std::filesystem;

// Default access: read and write, else read only, as VB's Open tries them.
static FileHandle OpenForAccess(std::string_view windowsPath, Access access) {
  const fs::path host = platform::HostPath(windowsPath);
  if (access == Access::Read) return FileHandle(host, FileHandle::Open::Read);
  try {
    return FileHandle(host, FileHandle::Open::ReadWrite);
  } catch (const Error& e) {
    if (e.number != kErrPathFileAccess) throw;
    return FileHandle(host, FileHandle::Open::Read);
  }
}

/* ---- Records ----------------------------------------------------------- */

RecordFile::RecordFile(std::string_view windowsPath, int32_t recordLength, Access access)
    : recordLength_(recordLength) {
  if (recordLength < 1 || recordLength > kMaxRecordLength) Raise(kErrBadRecordLength);
  file_ = OpenForAccess(windowsPath, access);
}

int64_t RecordFile::Offset(int32_t record) const {
  if (record < 1) Raise(kErrBadRecordNumber);
  return static_cast<int64_t>(record - 1) * recordLength_;
}

std::string RecordFile::Get(int32_t record) const {
  std::string bytes = file_.ReadAt(Offset(record), static_cast<size_t>(recordLength_));
  bytes.resize(static_cast<size_t>(recordLength_), '\0');
  return bytes;
}

void RecordFile::Put(int32_t record, std::string_view bytes) {
  if (bytes.size() > static_cast<size_t>(recordLength_)) Raise(kErrBadRecordLength);
  const int64_t at = Offset(record);
  if (bytes.size() == static_cast<size_t>(recordLength_)) {
    file_.WriteAt(at, bytes);
    return;
  }
  std::string whole = Get(record);
  whole.replace(0, bytes.size(), bytes);
  file_.WriteAt(at, whole);
}

/* ---- Bytes ------------------------------------------------------------- */

BinaryFile::BinaryFile(std::string_view windowsPath, Access access) : file_(OpenForAccess(windowsPath, access)) {}

std::string BinaryFile::Get(int64_t position, size_t n) const {
  if (position < 1) Raise(kErrBadRecordNumber);
  std::string bytes = file_.ReadAt(position - 1, n);
  bytes.resize(n, '\0');
  return bytes;
}

void BinaryFile::Put(int64_t position, std::string_view bytes) {
  if (position < 1) Raise(kErrBadRecordNumber);
  file_.WriteAt(position - 1, bytes);
}

/* ---- Packing ----------------------------------------------------------- */

template <class T>
static void PutLittleEndian(std::string& out, T x) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, &x, sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
  out.append(reinterpret_cast<const char*>(b), sizeof(T));
}

template <class T>
static T FromLittleEndian(const std::string& bytes) {
  unsigned char b[sizeof(T)];
  std::memcpy(b, bytes.data(), sizeof(T));
  if constexpr (std::endian::native == std::endian::big) std::reverse(b, b + sizeof(T));
  T x;
  std::memcpy(&x, b, sizeof(T));
  return x;
}

RecordPacker& RecordPacker::PutByte(uint8_t x) {
  bytes_ += static_cast<char>(x);
  return *this;
}
RecordPacker& RecordPacker::PutBoolean(bool x) { return PutInteger(x ? -1 : 0); }
RecordPacker& RecordPacker::PutInteger(int16_t x) {
  PutLittleEndian(bytes_, x);
  return *this;
}
RecordPacker& RecordPacker::PutLong(int32_t x) {
  PutLittleEndian(bytes_, x);
  return *this;
}
RecordPacker& RecordPacker::PutSingle(float x) {
  PutLittleEndian(bytes_, x);
  return *this;
}
RecordPacker& RecordPacker::PutDouble(double x) {
  PutLittleEndian(bytes_, x);
  return *this;
}
RecordPacker& RecordPacker::PutFixedString(std::string_view text, size_t n) {
  const std::string_view cut = text.substr(0, n);
  bytes_.append(cut);
  bytes_.append(n - cut.size(), ' ');
  return *this;
}

std::string RecordUnpacker::Take(size_t n) {
  std::string out(n, '\0');
  if (pos_ < bytes_.size()) {
    const size_t have = std::min(n, bytes_.size() - pos_);
    std::memcpy(out.data(), bytes_.data() + pos_, have);
  }
  pos_ += n;
  return out;
}

uint8_t RecordUnpacker::GetByte() { return static_cast<uint8_t>(Take(1)[0]); }
bool RecordUnpacker::GetBoolean() { return GetInteger() != 0; }
int16_t RecordUnpacker::GetInteger() { return FromLittleEndian<int16_t>(Take(2)); }
int32_t RecordUnpacker::GetLong() { return FromLittleEndian<int32_t>(Take(4)); }
float RecordUnpacker::GetSingle() { return FromLittleEndian<float>(Take(4)); }
double RecordUnpacker::GetDouble() { return FromLittleEndian<double>(Take(8)); }

std::string RecordUnpacker::GetFixedString(size_t n) { return Take(n); }

}  // namespace vb
