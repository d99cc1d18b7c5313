// common: the word files of both programs (vb_word_file.h).
#include "common/vb_word_file.h"

#include <utility>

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

std::string WordFileName(int16_t englishFlag, std::string_view domain) {
  std::string name(kWordFolder);
  name += englishFlag != 0 ? 'e' : 'c';
  name += domain;
  name += ".Mnu";
  return name;
}

void OpenWordFile(WordFile& f, int16_t englishFlag, std::string_view domain, MissingWordFile missing) {
  if (f.IsOpen) Raise(kErrFileAlreadyOpen, "File already open: word file " + f.Name);
  const std::string name = WordFileName(englishFlag, domain);
  std::optional<RecordFile> file;
  try {
    file.emplace(name, kWordRecordLength, Access::Read);
  } catch (const Error& e) {
    if (e.number != kErrFileNotFound || missing == MissingWordFile::Fail) Raise(e.number, e.description + ": " + name);
  }
  f.File = std::move(file);
  f.Name = name;
  f.IsOpen = true;
}

void CloseWordFile(WordFile& f) {
  f.File.reset();
  f.Name.clear();
  f.IsOpen = false;
}

WordFileScope::WordFileScope(WordFile& f, int16_t englishFlag, std::string_view domain, MissingWordFile missing)
    : f_(f) {
  OpenWordFile(f, englishFlag, domain, missing);
}

WordFileScope::~WordFileScope() { CloseWordFile(f_); }

std::string ReadWordRecord(const WordFile& f, int16_t n) {
  if (!f.IsOpen) {
    if (n == 0) return {};
    Raise(kErrBadFileNameOrNumber, "Bad file name or number: no word file is open");
  }
  if (f.ReadLog) f.ReadLog->push_back(n);
  if (n < 0) Raise(kErrBadRecordNumber, "Bad record number: " + std::to_string(n));
  if (!f.File) return {};
  return WordRecordText(*f.File, n, f.Name);
}

}  // namespace vb
