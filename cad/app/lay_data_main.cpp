// tamsu_lay_data <data folder>: lays what drive C lacks of the installed
// data (lay_data.h) and names each file laid.
#include <cstdio>

#include "cad/app/lay_data.h"
#include "common/vb_error.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <data folder>\n", argv[0]);
    return 2;
  }
  try {
    for (const std::string& f : tamsu::app::LayDataFiles(argv[1])) std::printf("laid %s\n", f.c_str());
  } catch (const vb::Error& e) {
    std::fprintf(stderr, "%s\n", e.description.c_str());
    return 1;
  }
  return 0;
}
