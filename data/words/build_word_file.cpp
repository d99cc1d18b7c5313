// data/words: build_word_file <source> <code page> <output>: writes the word
// file of one domain and language from its readable source. Run at build time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "word_source.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: build_word_file <source> <code page> <output>\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string bytes = words_data::EncodeWordFile(words_data::ParseWordSource(text, argv[1]), argv[2]);
    // Written beside the output and renamed over it, so a failed build never
    // leaves half a word file behind.
    const std::filesystem::path out = argv[3];
    const std::filesystem::path part = out.string() + ".part";
    {
      std::ofstream f(part, std::ios::binary | std::ios::trunc);
      f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!f.flush()) throw std::runtime_error("cannot write " + part.string());
    }
    std::filesystem::rename(part, out);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "build_word_file: %s\n", e.what());
    return 1;
  }
  return 0;
}
