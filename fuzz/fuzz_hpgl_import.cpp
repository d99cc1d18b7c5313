// fuzz: Tamsu's HP-GL import reading over one plot or a set of two (split
// at the first byte 0x1C), the scale S0 chosen by the first byte. A run is
// refused with the file and a reason, or gives journal lines in which every
// point, text and label size stands inside a command of its kind, each file
// ends with its "UsPat=0" record, every preview stroke is finite, and the
// graph file of the lines is one the open reads.
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cad/files/graph_file_format.h"
#include "cad/files/hpgl_import.h"
#include "cad/geomutil/macro_renumber.h"
#include "common/vb_error.h"
#include "fuzz/fuzz_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace tamsu::files;
  if (size == 0) return 0;
  const float scales[] = {40, 400, 0.001f, 100000};
  const std::string_view text = protamsu::fuzz::Bytes(data + 1, size - 1);
  std::vector<HpglSource> files;
  const size_t split = text.find('\x1c');
  files.push_back({"A.001", std::string(text.substr(0, split))});
  if (split != std::string_view::npos) files.push_back({"A.002", std::string(text.substr(split + 1))});
  HpglPlotReading r;
  HpglPlotFault f;
  if (!ReadHpglPlot(nullptr, files, scales[data[0] & 3], &r, &f)) {
    if (f.what.empty() || (f.file != "A.001" && f.file != "A.002") || !r.lines.empty()) std::abort();
    return 0;
  }
  enum { None, Line, Text } command = None;
  bool size52 = false, textRead = false;
  size_t ends = 0;
  for (const std::string& l : r.lines) {
    if (l.rfind("0,\"Sgm_Move\",1,1,", 0) == 0 || l.rfind("0,\"Sgm_Draw\",1,1,", 0) == 0) {
      command = Line;
    } else if (l.rfind("0,\"Sgm_PcsText\",2,1,", 0) == 0) {
      if (!size52) std::abort();
      command = Text, size52 = textRead = false;
    } else if (l.rfind("-52,", 0) == 0) {
      size52 = true;
    } else if (l.rfind("5,\"", 0) == 0) {
      if (command != Text || textRead || l.back() != '"' || l.find('"', 3) != l.size() - 1) std::abort();
      textRead = true;
    } else if (l.rfind("1,0,", 0) == 0) {
      if (command == None || (command == Text && !textRead)) std::abort();
      if (l.find("inf") != std::string::npos || l.find("nan") != std::string::npos) std::abort();
      if (command == Text) command = None;
    } else if (l == "0,\"UsPat=0\",0,0,0") {
      ++ends;
      command = None;
    } else {
      std::abort();
    }
  }
  if (ends != files.size() || r.lines.back() != "0,\"UsPat=0\",0,0,0") std::abort();
  for (const auto& s : r.strokes)
    for (float v : s)
      if (!std::isfinite(v)) std::abort();
  std::string graph = "8,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n1,0,0,7,0,0\r\n";
  for (const std::string& l : r.lines) graph += l + "\r\n";
  graph += "\"0-0\"\r\n";
  try {
    const GraphFile g = ParseGraphFile(std::move(graph));
    if (g.items.size() != 2 || g.items[1].journal.Strings() != r.lines) std::abort();
    // Each line as the open's merge reads it.
    const MergeOffsets check{-1, 0, 0, 0};
    for (const KeptLine& k : KeepJournalLines(g.items[1].journal))
      if (k.renumber) tamsu::geomutil::RenumberMacroLine(check, k.text, nullptr);
  } catch (const vb::Error&) {
    std::abort();
  }
  return 0;
}
