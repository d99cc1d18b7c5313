// common: the run-time error of the VB-compatible layer. Every procedure that
// "traps errors" catches vb::Error, closes its files (RAII) and shows the
// description; nothing else is thrown across subsystem boundaries.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace vb {

// Error numbers the programs rely on.
inline constexpr int32_t kErrInvalidCall = 5;
inline constexpr int32_t kErrOverflow = 6;
inline constexpr int32_t kErrSubscript = 9;
inline constexpr int32_t kErrDivisionByZero = 11;
inline constexpr int32_t kErrTypeMismatch = 13;
inline constexpr int32_t kErrBadFileNameOrNumber = 52;
inline constexpr int32_t kErrFileNotFound = 53;
inline constexpr int32_t kErrBadFileMode = 54;
inline constexpr int32_t kErrFileAlreadyOpen = 55;
inline constexpr int32_t kErrDeviceIo = 57;
inline constexpr int32_t kErrFileExists = 58;
inline constexpr int32_t kErrBadRecordLength = 59;
inline constexpr int32_t kErrDiskFull = 61;
inline constexpr int32_t kErrInputPastEnd = 62;
inline constexpr int32_t kErrBadRecordNumber = 63;
inline constexpr int32_t kErrBadFileName = 64;
inline constexpr int32_t kErrTooManyFiles = 67;
inline constexpr int32_t kErrPermissionDenied = 70;
inline constexpr int32_t kErrPathFileAccess = 75;
inline constexpr int32_t kErrPathNotFound = 76;

struct Error : std::runtime_error {
  int32_t number;           // VB's Err.Number, a Long: control errors run past 32767
  std::string description;  // Err.Description, what message 1000 shows
  Error(int32_t n, std::string d) : std::runtime_error(d), number(n), description(std::move(d)) {}
};

// The standard description of an error number ("Overflow", "File not found").
std::string ErrorDescription(int32_t number);

// Raises error `number` with its standard description; one place to break on.
[[noreturn]] void Raise(int32_t number);
// Raises error `number` with a description of the caller's (a file name added).
[[noreturn]] void Raise(int32_t number, std::string description);

}  // namespace vb
