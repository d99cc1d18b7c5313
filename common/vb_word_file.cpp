// common: reading one record of a word file (vb_word_file.h).
#include "common/vb_word_file.h"

#include "common/vb_error.h"

namespace vb {

std::string WordRecordText(const RecordFile& file, int16_t n, std::string_view name) {
  if (n == 0) return {};
  if (n < 0) Raise(kErrBadRecordNumber, "Bad record number: " + std::to_string(n));
  // Past the end of the file a record reads as NULs, so it is empty, and a
  // record cut short inside its text field ends where the file does.
  const std::string record = file.Get(static_cast<int32_t>(n));
  const std::string_view text = std::string_view(record).substr(0, kWordTextField);
  const size_t end = text.find('\0');
  if (end == std::string_view::npos)
    Raise(kErrInvalidCall, "Invalid procedure call or argument: record " + std::to_string(n) + " of " +
                               std::string(name) + " has no end in its text field");
  return std::string(text.substr(0, end));
}

}  // namespace vb
