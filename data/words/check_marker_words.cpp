// check_marker_words <word folder>: lists each record of Vudo's word files
// that the word tables name and that is missing, empty, overlong or not text
// of its code page; exits 1 when there is one.
#include <cstdio>

#include "marker_word_check.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: check_marker_words <word folder>\n");
    return 2;
  }
  const std::vector<std::string> faults = words_data::CheckMarkerWordFiles(argv[1]);
  for (const std::string& f : faults) std::fprintf(stderr, "%s\n", f.c_str());
  if (!faults.empty()) return 1;
  std::printf("Vudo's word files hold every record of the word tables.\n");
  return 0;
}
