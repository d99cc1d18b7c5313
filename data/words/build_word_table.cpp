// data/words: build_word_table <source> <code page> <output>: writes a C++
// source holding the texts of one word source, encoded as its word file
// holds them, as the table kBuiltinMessWords (cad/words/builtin_words.h).
// Run at build time, so the built-in texts are always those of the source.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "word_source.h"

namespace {

// A C++ string literal of the bytes: printable ASCII as it is, the rest in
// octal escapes (three digits, so no following digit joins them).
std::string Literal(const std::string& bytes) {
  std::string out = "\"";
  for (unsigned char c : bytes) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char esc[8];
      std::snprintf(esc, sizeof esc, "\\%03o", c);
      out += esc;
    }
  }
  return out + "\"";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: build_word_table <source> <code page> <output>\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto records = words_data::ParseWordSource(text, argv[1]);
    const std::string file = words_data::EncodeWordFile(records, argv[2]);
    std::string out =
        "// Generated at build time from " + std::filesystem::path(argv[1]).filename().string() +
        " by build_word_table; do not edit.\n#include \"cad/words/builtin_words.h\"\n\n"
        "namespace tamsu::words {\n\nconst BuiltinWord kBuiltinMessWords[] = {\n";
    for (const auto& [n, utf8] : records) {
      const std::string field = file.substr(static_cast<size_t>(n - 1) * words_data::kRecordLength,
                                            words_data::kTextBytes + 1);
      out += "    {" + std::to_string(n) + ", " + Literal(field.substr(0, field.find('\0'))) + "},\n";
    }
    out += "};\nconst size_t kBuiltinMessWordCount = " + std::to_string(records.size()) +
           ";\n\n}  // namespace tamsu::words\n";
    const std::filesystem::path target = argv[3];
    const std::filesystem::path part = target.string() + ".part";
    {
      std::ofstream f(part, std::ios::binary | std::ios::trunc);
      f << out;
      if (!f.flush()) throw std::runtime_error("cannot write " + part.string());
    }
    std::filesystem::rename(part, target);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "build_word_table: %s\n", e.what());
    return 1;
  }
  return 0;
}
