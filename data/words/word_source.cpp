// data/words: parsing word sources and writing word files (format in word_source.h).
#include "word_source.h"

#include <iconv.h>

#include <cerrno>
#include <memory>
#include <stdexcept>

namespace words_data {

namespace {

[[noreturn]] void Fail(std::string_view source, int line, const std::string& what) {
  throw std::runtime_error(std::string(source) + ":" + std::to_string(line) + ": " + what);
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

std::string EncodeText(const std::string& utf8, const std::string& codePage) {
  iconv_t cd = iconv_open(codePage.c_str(), "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) throw std::runtime_error("unknown code page " + codePage);
  std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
  std::string in = utf8, out(utf8.size() * 4 + 8, '\0');
  char* pin = in.data();
  char* pout = out.data();
  size_t nin = in.size(), nout = out.size();
  if (iconv(cd, &pin, &nin, &pout, &nout) == static_cast<size_t>(-1))
    throw std::runtime_error("text \"" + utf8 + "\" cannot be written in " + codePage);
  out.resize(out.size() - nout);
  return out;
}

std::vector<std::string_view> SourceLines(std::string_view text) {
  std::vector<std::string_view> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(pos, end - pos);
    pos = end + 1;
    if (!s.empty() && s.back() == '\r') s.remove_suffix(1);
    lines.push_back(s);
  }
  return lines;
}

std::map<int, std::string> ParseWordSource(std::string_view text, std::string_view sourceName) {
  std::map<int, std::string> records;
  int line = 0;
  for (std::string_view s : SourceLines(text)) {
    ++line;
    size_t i = 0;
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i == s.size() || s[i] == '#') continue;

    long number = 0;
    const size_t digits = i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9' && number <= 32767) number = number * 10 + (s[i++] - '0');
    if (i == digits) Fail(sourceName, line, "expected a record number");
    if (number < 1 || number > 32767) Fail(sourceName, line, "record number outside 1 to 32767");
    if (i == s.size() || !IsBlank(s[i])) Fail(sourceName, line, "expected a blank after the record number");
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i == s.size() || s[i] != '"') Fail(sourceName, line, "expected the text in double quotes");
    ++i;
    std::string value;
    bool closed = false;
    while (i < s.size()) {
      if (s[i] == '"') {
        if (i + 1 < s.size() && s[i + 1] == '"') {
          value += '"';
          i += 2;
          continue;
        }
        closed = true;
        ++i;
        break;
      }
      value += s[i++];
    }
    if (!closed) Fail(sourceName, line, "text without its closing double quote");
    while (i < s.size() && IsBlank(s[i])) ++i;
    if (i != s.size()) Fail(sourceName, line, "unexpected characters after the text");
    if (value.find('\0') != std::string::npos) Fail(sourceName, line, "NUL inside the text");
    if (!records.emplace(static_cast<int>(number), std::move(value)).second)
      Fail(sourceName, line, "record " + std::to_string(number) + " given twice");
  }
  return records;
}

std::string EncodeWordFile(const std::map<int, std::string>& records, const std::string& codePage) {
  if (records.empty()) return {};
  std::string bytes(static_cast<size_t>(records.rbegin()->first) * kRecordLength, '\0');
  for (const auto& [n, text] : records) {
    std::string encoded;
    try {
      encoded = EncodeText(text, codePage);
    } catch (const std::runtime_error& e) {
      throw std::runtime_error("record " + std::to_string(n) + ": " + e.what());
    }
    if (encoded.size() > static_cast<size_t>(kTextBytes))
      throw std::runtime_error("record " + std::to_string(n) + ": text \"" + text + "\" is " +
                               std::to_string(encoded.size()) + " bytes in " + codePage + ", at most 63 fit");
    bytes.replace(static_cast<size_t>(n - 1) * kRecordLength, encoded.size(), encoded);
  }
  return bytes;
}

}  // namespace words_data
