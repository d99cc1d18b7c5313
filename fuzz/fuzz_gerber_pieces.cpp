// fuzz: the Gerber piece reading over one collection or piece file, the
// kind and the options taken from the first byte. A file is either refused
// with its place, or gives a size table of 1 to 225 sizes whose code 1 is
// "*" and whose current size is one of them, and journal lines each on one
// line, every piece opening with its command record and ending with "CE"
// after as many point, item and label records as its head counts.
#include <cstdlib>
#include <string>
#include <vector>

#include "cad/files/gerber_pieces.h"
#include "fuzz/fuzz_drive.h"

namespace {

// The numbers after the head record's first field.
std::vector<long> HeadCounts(const std::string& line) {
  std::vector<long> r;
  size_t at = line.rfind('"');
  if (at == std::string::npos) std::abort();
  while ((at = line.find(',', at + 1)) != std::string::npos) r.push_back(std::strtol(line.c_str() + at + 1, nullptr, 10));
  if (r.size() != 4) std::abort();
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsu::files;
  if (size == 0) return 0;
  const uint8_t flags = data[0];
  GerberOptions o;
  o.sewLineAsPiece = (flags & 2) != 0;
  o.renumberGrades = (flags & 4) != 0;
  o.unsetAsCurve = (flags & 8) != 0;
  o.gradeAsEnd = (flags & 16) != 0;
  o.doubleByte = (flags & 32) != 0;
  o.scale = 0.000254f;
  GerberRun run;
  GerberFailure failure;
  const std::vector<GerberSource> sources = {{"C:\\G\\F", std::string(protamsu::fuzz::Bytes(data + 1, size - 1))}};
  if (!ReadGerberSources(sources, (flags & 1) != 0, o, run, failure)) {
    if (failure.file.empty() || failure.what.empty()) std::abort();
    return 0;
  }
  const tamsu::grading::SizeTable& t = run.sizes;
  if (run.pieces > 0) {
    if (t.SizeCount < 1 || t.SizeCount > 225 || t.CurrentSize < 1 || t.CurrentSize > t.SizeCount) std::abort();
    if (t.CodeCount < 1 || t.CodeCount > 15000 || t.CodeNames.at(0) != "*") std::abort();
  }
  const std::vector<std::string>& l = run.lines;
  for (const std::string& line : l)
    if (line.find('\r') != std::string::npos || line.find('\n') != std::string::npos) std::abort();
  for (size_t i = 0; i < l.size();) {
    if (l[i].find("\"Dgt_BeginDigi\"") == std::string::npos || i + 5 > l.size()) std::abort();
    const std::vector<long> c = HeadCounts(l[i + 1]);
    i += 5 + static_cast<size_t>(c[0] + c[1] + c[2]);
    if (i >= l.size() || l[i] != "\"CE\",0,0,0,0") std::abort();
    ++i;
  }
  return 0;
}
