// cad/words: the word-file readers and the loader frame (layout in words.h).
#include "cad/words/words.h"

#include "cad/program.h"
#include "common/vb_error.h"
#include "common/vb_word_file.h"

namespace tamsu::words {

namespace {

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
  std::optional<vb::RecordFile> file;
  try {
    file.emplace(name, kWordRecordLength, vb::Access::Read);
  } catch (const vb::Error& e) {
    if (e.number != vb::kErrFileNotFound || missing == MissingWordFile::Fail)
      vb::Raise(e.number, e.description + ": " + name);
  }
  f.File = std::move(file);
  f.Name = name;
  f.IsOpen = true;
}

void CloseWordFile(Program& p) {
  WordFile& f = p.words.File17;
  f.File.reset();
  f.Name.clear();
  f.IsOpen = false;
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
  if (!f.File) return {};
  return vb::WordRecordText(*f.File, n, f.Name);
}

std::string ReadWordCaption(Program& p, int16_t n) {
  std::string t = ReadWordRecord(p, n);
  const size_t at = SeparatorAt(t);
  if (at != std::string::npos) t.resize(at);
  return t;
}

std::string ReadOneCaption(Program& p, std::string_view domain, int16_t n) {
  try {
    WordFileScope file(p, p.settings.EnglishWords, domain, MissingWordFile::ReadsEmpty);
    return ReadWordCaption(p, n);
  } catch (const vb::Error&) {
    return {};
  }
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
