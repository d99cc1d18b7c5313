// data/words: build_word_table <source> <code page> <output> [<header>
// <namespace> <table> <count>]: writes a C++ source holding the texts of one
// word source, encoded as its word file holds them, as an array of
// BuiltinWord named <table> with its length in <count>, declared in <header>
// in <namespace>; without them, Tamsu's message table kBuiltinMessWords
// (cad/words/builtin_words.h). Run at build time, so the built-in texts are
// always those of the source.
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
  if (argc != 4 && argc != 8) {
    std::fprintf(stderr,
                 "usage: build_word_table <source> <code page> <output> [<header> <namespace> <table> <count>]\n");
    return 2;
  }
  const std::string header = argc == 8 ? argv[4] : "cad/words/builtin_words.h";
  const std::string space = argc == 8 ? argv[5] : "tamsu::words";
  const std::string table = argc == 8 ? argv[6] : "kBuiltinMessWords";
  const std::string count = argc == 8 ? argv[7] : "kBuiltinMessWordCount";
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto records = words_data::ParseWordSource(text, argv[1]);
    const std::string file = words_data::EncodeWordFile(records, argv[2]);
    std::string out =
        "// Generated at build time from " + std::filesystem::path(argv[1]).filename().string() +
        " by build_word_table; do not edit.\n#include \"" + header + "\"\n\nnamespace " + space +
        " {\n\nconst BuiltinWord " + table + "[] = {\n";
    for (const auto& [n, utf8] : records) {
      const std::string field = file.substr(static_cast<size_t>(n - 1) * words_data::kRecordLength,
                                            words_data::kTextBytes + 1);
      out += "    {" + std::to_string(n) + ", " + Literal(field.substr(0, field.find('\0'))) + "},\n";
    }
    out += "};\nconst size_t " + count + " = " + std::to_string(records.size()) + ";\n\n}  // namespace " + space +
           "\n";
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
