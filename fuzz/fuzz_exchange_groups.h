// fuzz: the check the DXF import targets make of the record groups they
// were given: each opens with its command record, holds as many point, mark
// and text records as its header counts and ends with "CE", and nothing
// follows the last. A broken group aborts.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

namespace protamsu::fuzz {

inline void CheckRecordGroups(const std::vector<std::string>& lines, long pieces) {
  // The last four fields of a header record: points, marks, texts, piece.
  const auto trailing = [](const std::string& line) {
    std::vector<long> r;
    size_t end = line.size();
    for (int k = 0; k < 4; ++k) {
      const size_t comma = line.rfind(',', end - 1);
      if (comma == std::string::npos) std::abort();
      r.insert(r.begin(), std::strtol(line.c_str() + comma + 1, nullptr, 10));
      end = comma;
    }
    return r;
  };
  size_t at = 0;
  for (long piece = 1; piece <= pieces; ++piece) {
    if (at + 5 > lines.size() || lines[at].rfind("0,\"Dgt_BeginDigi\",0,0,", 0) != 0) std::abort();
    const std::vector<long> counts = trailing(lines[at + 1]);
    at += 5 + static_cast<size_t>(counts[0] + counts[1] + counts[2]);
    if (at >= lines.size() || lines[at] != "\"CE\",0,0,0,0") std::abort();
    ++at;
  }
  if (at != lines.size()) std::abort();
}

}  // namespace protamsu::fuzz
