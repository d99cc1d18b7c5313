// cad/words: the word-file readers and the loader frame (layout in words.h).
#include "cad/words/words.h"

#include <system_error>

#include "cad/program.h"
#include "common/vb_error.h"
#include "platform/paths.h"

namespace tamsu::words {

namespace {

constexpr int16_t kErrInvalidArgument = 5;  // "Invalid procedure call or argument"

// Position of the first separator in t, npos when there is none.
size_t SeparatorAt(std::string_view t) { return t.find(kWordSeparator); }

}  // namespace

std::string WordFileName(int16_t englishWords, std::string_view domain) {
  std::string name(kWordFolder);
  name += englishWords != 0 ? 'e' : 'c';
  name += domain;
  name += ".Mnu";
  return name;
}

void OpenWordFile(Program& p, int16_t englishWords, std::string_view domain, MissingWordFile missing) {
  WordFile& f = p.words.File17;
  if (f.IsOpen) vb::Raise(vb::kErrFileAlreadyOpen, "File already open: word file " + f.Name);
  const std::string name = WordFileName(englishWords, domain);
  std::error_code ec;
  if (!std::filesystem::is_directory(platform::HostPath(kWordFolder), ec))
    vb::Raise(vb::kErrPathNotFound, "Path not found: " + std::string(kWordFolder));
  const std::filesystem::path host = platform::HostPath(name);
  if (!std::filesystem::exists(host, ec)) {
    if (missing == MissingWordFile::Fail) vb::Raise(vb::kErrFileNotFound, "File not found: " + name);
    f.IsOpen = true;
    f.Absent = true;
    f.Name = name;
    return;
  }
  f.Stream = std::ifstream(host, std::ios::binary);
  if (!f.Stream.is_open() || std::filesystem::is_directory(host, ec)) {
    f.Stream = std::ifstream();
    vb::Raise(vb::kErrPathFileAccess, "Path/File access error: " + name);
  }
  f.IsOpen = true;
  f.Absent = false;
  f.Name = name;
}

void CloseWordFile(Program& p) {
  WordFile& f = p.words.File17;
  f.Stream = std::ifstream();
  f.IsOpen = false;
  f.Absent = false;
  f.Name.clear();
}

WordFileScope::WordFileScope(Program& p, int16_t englishWords, std::string_view domain, MissingWordFile missing)
    : p_(p) {
  OpenWordFile(p, englishWords, domain, missing);
}

WordFileScope::~WordFileScope() { CloseWordFile(p_); }

std::string ReadWordRecord(Program& p, int16_t n) {
  if (n == 0) return {};
  WordFile& f = p.words.File17;
  if (!f.IsOpen) vb::Raise(vb::kErrBadFileNameOrNumber, "Bad file name or number: no word file is open");
  if (n < 0) vb::Raise(vb::kErrBadRecordNumber, "Bad record number: " + std::to_string(n));
  if (f.Absent) return {};
  // Bytes missing at the end of the file read as NUL, so a record past the
  // end, or cut short inside its text field, ends where the file does.
  char field[kWordTextField] = {};
  f.Stream.clear();
  f.Stream.seekg(static_cast<std::streamoff>(n - 1) * kWordRecordLength);
  if (f.Stream) f.Stream.read(field, kWordTextField);
  const std::streamsize got = f.Stream.gcount();
  f.Stream.clear();
  if (got <= 0) return {};
  const std::string_view text(field, kWordTextField);
  const size_t end = text.find('\0');
  if (end == std::string_view::npos)
    vb::Raise(kErrInvalidArgument, "Invalid procedure call or argument: record " + std::to_string(n) +
                                       " of " + f.Name + " has no end in its text field");
  return std::string(text.substr(0, end));
}

std::string ReadWordCaption(Program& p, int16_t n) {
  std::string t = ReadWordRecord(p, n);
  const size_t at = SeparatorAt(t);
  if (at != std::string::npos) t.resize(at);
  return t;
}

std::string ReadWordTip(Program& p, int16_t n) {
  std::string t = ReadWordRecord(p, n);
  const size_t at = SeparatorAt(t);
  if (at == std::string::npos) return t;  // one text serves as caption and tip alike
  return t.substr(at + kWordSeparator.size());
}

void RunWordLoader(Program& p, int16_t englishWords, std::string_view domain,
                   std::span<std::string> stepPrompts, const WordLoaderBody& body) {
  try {
    WordFileScope file(p, englishWords, domain, MissingWordFile::Fail);
    WordPromptRange range;  // cleared: first 0, last -1
    body(range);
    size_t j = 0;
    for (int k = range.First; k <= range.Last; ++k) {
      if (j >= stepPrompts.size())
        vb::Raise(vb::kErrSubscript, "Subscript out of range: more prompts than steps");
      stepPrompts[j++] = ReadWordRecord(p, static_cast<int16_t>(k));
    }
  } catch (const vb::Error&) {
    // Words are never worth a message: the windows keep what they show.
  }
}

}  // namespace tamsu::words
