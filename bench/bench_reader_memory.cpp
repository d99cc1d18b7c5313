// The readers' peak memory against the size of the file they read (goal:
// under three times the file), each run in a forked child so that only its
// own growth counts (getrusage): a drawing file with a long layer journal,
// parsed and opened whole with its replay,
// the ACAD import, the rule file the exchange import checks, and the DXF
// block check over the forms that once got past it. Counters: the file and
// the peak growth in MB, and their ratio.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "cad/command/command.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/executor_frame.h"
#include "cad/dxf/aama_reader.h"
#include "cad/dxf/acad_import.h"
#include "cad/dxf/dxf_import_internal.h"
#include "cad/files/exchange_bounds.h"
#include "cad/files/graph_file_format.h"
#include "cad/files/graph_files.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/store_state.h"
#include "cad/files/rule_file.h"
#include "common/dxf_text.h"
#include "common/vb_file_handle.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "platform/paths.h"
#include "testing/peak_memory.h"
#include "testing/temp_drive.h"

namespace {

namespace files = tamsu::files;

// The size the readers were measured at: the ratios move with it, as
// buffers grown by doubling land differently.
constexpr size_t kFileBytes = size_t{200} << 20;

protamsu::testing::TempDrive& Drive() {
  static protamsu::testing::TempDrive drive{"bench_readers", {"ProTamsu/Temp"}};
  return drive;
}

// Writes the file (the bytes go before the child is forked) and reports the
// child's peak growth for `work` over it.
template <class Work>
protamsu::testing::ForkedPeak Measure(benchmark::State& state, const std::string& windowsPath, std::string bytes,
                                      Work work) {
  Drive();
  {
    std::ofstream out(platform::HostPath(windowsPath), std::ios::binary);
    out << bytes;
  }
  const double fileMb = static_cast<double>(bytes.size()) / (1 << 20);
  bytes = std::string();
  bytes.shrink_to_fit();
  // What the file's making freed goes back to the system, so that the child
  // starts from what is still held.
  malloc_trim(0);
  protamsu::testing::ForkedPeak peak;
  for (auto _ : state) peak = protamsu::testing::PeakOfForked(work);
  std::error_code ec;
  std::filesystem::remove(platform::HostPath(windowsPath), ec);  // the disk is shared
  const double peakMb = static_cast<double>(peak.grownKb) / 1024;
  state.counters["file_MB"] = fileMb;
  state.counters["peak_MB"] = peakMb;
  state.counters["peak_per_file"] = peakMb / fileMb;
  return peak;
}

// The bytes of a file as the DXF imports read them.
std::string ReadAll(const std::string& windowsPath) { return tamsu::dxf::ReadBytes(windowsPath).value_or(""); }

// A drawing of one journaled layer whose journal runs to the file's size.
void BM_GraphFileLongJournal(benchmark::State& state) {
  std::string bytes = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n1,0,0,8,0,0\r\n-1,1,255\r\n-6,0,0\r\n";
  for (int k = 0; bytes.size() < kFileBytes; ++k)
    bytes += "0,\"Pt_Absolute\",1,1," + std::to_string(k % 30000) + "\r\n101," + std::to_string(k % 997) + ",4,\"" +
             std::to_string(k % 997) + ",4\"\r\n";
  bytes += "0,\"UsPcs=0 [2027/01/02]\",0,0,0\r\n\"0-0\"\r\n";
  const std::string path = "C:\\ProTamsu\\Temp\\Journal.Gph";
  Measure(state, path, std::move(bytes), [&] {
    const vb::FileHandle f(platform::HostPath(path), vb::FileHandle::Open::Read);
    const files::GraphFile g = files::ParseGraphFile(f);
    return static_cast<int64_t>(g.items.size());
  });
}
BENCHMARK(BM_GraphFileLongJournal)->Iterations(1)->Unit(benchmark::kMillisecond);

// A drawing opened as the user opens it, its layer journal replayed, in a
// program of its own.
struct OpenedDrawing {
  platform::ui::test::TestUi t;
  platform::Canvas canvas{64, 64};
  platform::FolderQueue queue{Drive().Host("printed")};
  platform::Printer printer{queue};
  platform::RawSpooler spooler{queue};
  platform::Services os{t.ui, t.windows, canvas, printer, spooler};
  vorlix::ToolsImplementation tools;
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  tamsu::Program& p = *prog;
  OpenedDrawing() {
    p.os = &os;
    p.tools = &tools;
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    tamsu::store::ResetElementStore(p, 0);
    tamsu::drafting::RegisterExecutors(p);
    tamsu::drafting::RegisterDrawers(p);
    tamsu::grading::RegisterReplayRecords(p);
    tamsu::grading::RegisterEngineCalls(p);
    tamsu::command::SelectLayer(p, 8, 0);
  }
  // The drawing's elements after the open (a refused one has none).
  int64_t Open(const std::string& path) {
    p.files.GraphFileName = path;
    tamsu::files::OpenGraphFile(p, 0);
    return tamsu::store::kFreeCountAfterReset - p.store.FreeElementCount;
  }
};

// A drawing whose layer journal runs to 20 MB, opened whole: the journal's
// records before its first command (form 0), or records the replay passes
// over after each command (form 1).
void BM_GraphFileOpenLongJournal(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));
  std::string bytes = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n1,0,0,8,0,0\r\n-1,1,255\r\n";
  constexpr size_t kJournalBytes = size_t{20} << 20;
  if (form == 0)
    while (bytes.size() < kJournalBytes) bytes += "-6,0,0\r\n";
  for (int k = 0; bytes.size() < kJournalBytes; ++k) {
    bytes += "0,\"Pt_Absolute\",1,1," + std::to_string(k + 1) + "\r\n101," + std::to_string(k % 997) + ",4,\"" +
             std::to_string(k % 997) + ",4\"\r\n";
    for (int r = 0; r < 45; ++r) bytes += "50,0,0,0,0,0\r\n";
  }
  bytes += "0,\"UsPcs=0 [2027/01/02]\",0,0,0\r\n\"0-0\"\r\n";
  const std::string path = "C:\\ProTamsu\\Temp\\Journal" + std::to_string(form) + ".Gph";
  OpenedDrawing drawing;  // the program's own weight is no part of the open's
  const protamsu::testing::ForkedPeak peak =
      Measure(state, path, std::move(bytes), [&] { return drawing.Open(path); });
  state.counters["elements"] = static_cast<double>(peak.verdict);
  static const char* const kForms[] = {"records before the first command", "records passed over"};
  state.SetLabel(kForms[form]);
}
BENCHMARK(BM_GraphFileOpenLongJournal)->DenseRange(0, 1)->Iterations(1)->Unit(benchmark::kMillisecond);

std::string Pair(const char* code, const std::string& value) { return std::string(code) + "\r\n" + value + "\r\n"; }

// The ACAD import's entity reader over a drawing of many vertices. The
// import itself tells a drawing past the store before it reads it, as this
// one is: the reader's own weight is measured here, the check's below.
void BM_AcadImport(benchmark::State& state) {
  std::string bytes = Pair("  0", "SECTION") + Pair("  2", "ENTITIES");
  // Polylines of 10,000 vertices: a command each, far from the limit of commands.
  for (int k = 0; bytes.size() < kFileBytes; ++k) {
    if (k % 10000 == 0) bytes += (k == 0 ? "" : Pair("  0", "SEQEND")) + Pair("  0", "POLYLINE") + Pair("  8", "0");
    bytes += Pair("  0", "VERTEX") + Pair("  8", "0") + Pair(" 10", std::to_string(k % 1000) + ".5") +
             Pair(" 20", std::to_string(k % 777) + ".25");
  }
  bytes += Pair("  0", "SEQEND");
  bytes += Pair("  0", "ENDSEC") + Pair("  0", "EOF");
  const std::string path = "C:\\ProTamsu\\Temp\\Acad.dxf";
  Measure(state, path, std::move(bytes), [&] {
    // As the import takes it: the bytes, their layout checked, the entities.
    std::string read = ReadAll(path);
    ::dxf::DxfLayoutFault fault;
    if (!::dxf::CheckDxfLayout(read, ::dxf::DxfNeeds::Entities, &fault)) return int64_t{-2};
    const tamsu::dxf::DxfSource source{"Acad.dxf", std::move(read)};
    try {
      return static_cast<int64_t>(tamsu::dxf::ReadAcadEntities(source, 0).size());
    } catch (const std::exception&) {
      return int64_t{-1};
    }
  });
}
BENCHMARK(BM_AcadImport)->Iterations(1)->Unit(benchmark::kMillisecond);

// The rule file of an AAMA import as the import takes it: past the block
// check, read, its header read and its rules checked.
void BM_RuleFile(benchmark::State& state) {
  std::string bytes = "ANSI/AAMA VERSION: 1.0.0\r\nUnits:Metric\r\nGrade Rule Table:Rule\r\nSample Size:M\r\n"
                      "Number of Sizes: 3 \r\nSize List:    S    M    L\r\nRules Displayed as: Incremental\r\n";
  for (int k = 1; bytes.size() < kFileBytes; ++k)
    bytes += "RULE: DELTA " + std::to_string(k) + "\r\n   -0.5000, 0.2500   0.0000, 0.0000   0.6000, -0.2500\r\n";
  bytes += "END\r\n";
  const std::string path = "C:\\ProTamsu\\Temp\\Big.rul";
  Measure(state, path, std::move(bytes), [&] {
    if (!files::exchange::DxfBlockPastTheStore(path).empty()) return int64_t{-2};
    const std::string read = ReadAll(path);
    try {
      tamsu::dxf::AamaHeader h;
      tamsu::dxf::ReadRuleHeader(read, h);
      tamsu::dxf::CheckRuleFile(read, h.sizes.size());
      return int64_t{1};
    } catch (const std::exception&) {
      return int64_t{-1};
    }
  });
}
BENCHMARK(BM_RuleFile)->Iterations(1)->Unit(benchmark::kMillisecond);

// The same file as the open's rule table reads and indexes it for its
// pieces' rules.
void BM_RuleTableIndex(benchmark::State& state) {
  std::string bytes = "ANSI/AAMA VERSION: 1.0.0\r\nNumber of Sizes: 3 \r\nSize List:    S    M    L\r\n";
  for (int k = 1; bytes.size() < kFileBytes; ++k)
    bytes += "RULE: DELTA " + std::to_string(k) + "\r\n   -0.5000, 0.2500   0.0000, 0.0000   0.6000, -0.2500\r\n";
  bytes += "END\r\n";
  const std::string path = "C:\\ProTamsu\\Temp\\Index.rul";
  Measure(state, path, std::move(bytes), [&] {
    files::RuleFileIndex index;
    files::ReadRuleFileIndex(index, path);
    return static_cast<int64_t>(index.byNumber.size());
  });
}
BENCHMARK(BM_RuleTableIndex)->Iterations(1)->Unit(benchmark::kMillisecond);

// The block check, read a piece at a time, over the forms that once passed
// it: its peak holds no more than a piece, whatever the file's size, and
// each is refused ("refused" 1) as soon as it passes the store.
void BM_BlockCheck(benchmark::State& state) {
  const int form = static_cast<int>(state.range(0));
  const std::string z = form == 2 ? "00" : "  0";
  std::string bytes = Pair(z.c_str(), "SECTION") + Pair("  2", form == 1 ? "ENTITIES" : "BLOCKS");
  if (form != 1 && form != 4) bytes += Pair(z.c_str(), "BLOCK") + Pair("  8", "0") + Pair("  2", "Front-M");
  for (int k = 0; bytes.size() < kFileBytes; ++k) {
    if (form == 0 && k % 1000 == 0) bytes += Pair(z.c_str(), "BLOCK") + Pair("  2", "Inner");
    if (form == 4 && k % 10 == 0)
      bytes += (k == 0 ? "" : Pair(z.c_str(), "ENDBLK")) + Pair(z.c_str(), "BLOCK") + Pair("  2", "P" + std::to_string(k));
    bytes += Pair(z.c_str(), form == 3 ? "LINE" : "VERTEX") + Pair("  8", "0") + Pair(" 10", "1.5") + Pair(" 20", "0");
  }
  if (form != 1) bytes += Pair(z.c_str(), "ENDBLK");
  bytes += Pair(z.c_str(), "ENDSEC") + Pair(z.c_str(), "EOF");
  const std::string path = "C:\\ProTamsu\\Temp\\Blocks.dxf";
  const protamsu::testing::ForkedPeak peak = Measure(state, path, std::move(bytes), [&] {
    return static_cast<int64_t>(!files::exchange::DxfBlockPastTheStore(path).empty());
  });
  state.counters["refused"] = static_cast<double>(peak.verdict);
  static const char* const kForms[] = {"nested BLOCK", "no BLOCKS section", "codes 00", "LINE entities",
                                       "many small blocks"};
  state.SetLabel(kForms[form]);
}
BENCHMARK(BM_BlockCheck)->DenseRange(0, 4)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
