// data/help: build_help_files <source> <code page> <output folder>: writes
// one help file per command of a help source into the output folder, the
// bytes the help window's SAVE Help writes (help_source.h has the source
// format). Run at build time.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

#include "help_source.h"

namespace {

namespace fs = std::filesystem;

// Written beside the file and renamed over it, so a failed build never
// leaves half a help file.
void Put(const fs::path& file, const std::string& bytes) {
  const fs::path part = file.string() + ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f.flush()) throw std::runtime_error("cannot write " + part.string());
  }
  fs::rename(part, file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: build_help_files <source> <code page> <output folder>\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) throw std::runtime_error(std::string("cannot read ") + argv[1]);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto helps = help_data::ParseHelpSource(text, argv[1]);
    const fs::path folder = argv[3];
    fs::create_directories(folder);
    for (const help_data::Help& h : helps) {
      try {
        Put(folder / h.name, help_data::HelpFileBytes(h, argv[2]));
      } catch (const std::runtime_error& e) {
        throw std::runtime_error(std::string(argv[1]) + ": [" + h.name + "]: " + e.what());
      }
    }
    // A stamp for the build to depend on: one source makes many files.
    Put(folder.string() + ".built", std::to_string(helps.size()) + "\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "build_help_files: %s\n", e.what());
    return 1;
  }
  return 0;
}
