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
  return vb::WordFileName(englishWords, domain);
}

void OpenWordFile(Program& p, int16_t englishWords, std::string_view domain, MissingWordFile missing) {
  vb::OpenWordFile(p.words.File17, englishWords, domain, missing);
}

void CloseWordFile(Program& p) { vb::CloseWordFile(p.words.File17); }

WordFileScope::WordFileScope(Program& p, int16_t englishWords, std::string_view domain, MissingWordFile missing)
    : file_(p.words.File17, englishWords, domain, missing) {}

WordFileScope::~WordFileScope() = default;

std::string ReadWordRecord(Program& p, int16_t n) { return vb::ReadWordRecord(p.words.File17, n); }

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
  vb::RunWordLoader(p.words.File17, englishWords, domain, MissingWordFile::Fail, [&] {
    WordPromptRange range;  // cleared: first 0, last -1
    body(range);
    size_t j = 0;
    for (int k = range.First; k <= range.Last; ++k) {
      if (j >= stepPrompts.size())
        vb::Raise(vb::kErrSubscript, "Subscript out of range: more prompts than steps");
      stepPrompts[j++] = ReadWordRecord(p, static_cast<int16_t>(k));
    }
  });
}

}  // namespace tamsu::words
