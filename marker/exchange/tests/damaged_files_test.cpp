// Damaged files for every reader of the marker's exchange, through the
// buttons a user presses: each class of damage (empty, cut, junk, numbers
// that are not, a missing end or section) is refused with a message naming
// the file; the marker stays as it was and nothing is written.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "exchange_fixture.h"
#include "marker/exchange/exchange.h"
#include "marker/exchange/exchange_files.h"
#include "marker/files/piece_set.h"
#include "testing/fifo_release.h"
#include "testing/marker_sample.h"

namespace {

using exchange_test::ExchangeTest;
namespace ex = marker::exchange;
namespace files = marker::files;
using exchange_test::Folder;


struct DamagedFilesTest : ExchangeTest {
  std::string good;  // the sample marker as SAVE AAMA writes it
  void SetUp() override {
    ExchangeTest::SetUp();
    protamsu::testing::BuildSampleMarker(p);
    std::filesystem::create_directories(Host("Dxf"));
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Good.dxf");
    t.windows.ExpectMessage(1, "marker: 2");
    ex::ExportAamaMarker(p);
    good = Get("Dxf/Good.dxf");
    ASSERT_NE(good.find("EOF"), std::string::npos);
    std::filesystem::remove(Host("Dxf/Good.dxf"));
  }
  // Runs `reader` on `bytes` as Bad.<ext>: one message naming the file, the
  // marker and the folder as they were.
  // `said`, when given, is the part of the message looked for instead of
  // the file's name.
  template <class Reader>
  void ExpectRefused(const std::string& what, const std::string& bytes, const std::string& ext, Reader reader,
                     const std::string& said = "") {
    Put("Dxf/Bad." + ext, bytes);
    const std::string before = files::DumpMarker(p);
    const auto folder = Folder(Host("Dxf"));
    const size_t shown = t.windows.log.size();
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Bad." + ext);
    t.windows.ExpectMessage(1, said.empty() ? "Bad." + ext : said);
    reader();
    EXPECT_EQ(t.windows.log.size(), shown + 2) << what;  // the dialog and one message
    EXPECT_EQ(files::DumpMarker(p), before) << what;
    EXPECT_EQ(Folder(Host("Dxf")), folder) << what;
    std::filesystem::remove(Host("Dxf/Bad." + ext));
  }
};

TEST_F(DamagedFilesTest, EveryDxfReaderRefusesADamagedFileAndKeepsTheMarker) {
  std::string noEof = good;
  noEof.erase(noEof.rfind("  0\r\nEOF"));
  std::string noEntities = good;
  const size_t at = noEntities.find("  0\r\nSECTION\r\n  2\r\nENTITIES");
  noEntities.erase(at, noEntities.find("ENDSEC", at) + 8 - at);
  static const char kJunk[] = "PK\x03\x04\x14\x00\x06\x00 not a drawing\r\n\xff\xfe";  // NULs inside
  const std::map<std::string, std::string> kFiles = {
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"cut inside its last section", noEof},
      {"junk", std::string(kJunk, sizeof kJunk - 1)},
      {"every number NaN", std::regex_replace(good, std::regex("-?[0-9]+\\.[0-9]{4}\r\n"), "nan\r\n")},
      {"no ENTITIES section", noEntities},
  };
  struct Reader {
    const char* button;
    void (*run)(marker::Program&);
  };
  const Reader kReaders[] = {
      {"LOAD AAMA of the garment window", ex::MkImportAamaGarment},
      {"LOAD AAMA of the marker file window", ex::ImportAamaMarker},
      {"LOAD TIIP", ex::ImportTiipMarker},
      {"LOAD DXF (drawing)", ex::MkImportDxfDrawing},
  };
  p.exchange.DxfScaleFactor = 1;
  for (const Reader& r : kReaders)
    for (const auto& [what, bytes] : kFiles) {
      ExpectRefused(std::string(r.button) + ", " + what, bytes, "dxf", [&] { r.run(p); });
      // With "Rally" a file of bare line feeds is read from a repaired
      // copy, which a refusal takes away again.
      p.exchange.DxfRallyOption = 1;
      ExpectRefused(std::string(r.button) + ", Rally, " + what, std::regex_replace(bytes, std::regex("\r\n"), "\n"),
                    "dxf", [&] { r.run(p); });
      p.exchange.DxfRallyOption = 0;
    }
  // A text editor's "Unicode" is named, with "Rally" or without, never taken
  // for an empty file.
  const auto wide = [](const std::string& bytes, bool bigEndian) {
    std::string out = bigEndian ? "" : "\xFF\xFE";
    for (const char c : bytes) out += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
    return out;
  };
  for (const Reader& r : kReaders)
    for (const bool bigEndian : {false, true})
      for (const int16_t rally : {0, 1}) {
        p.exchange.DxfRallyOption = rally;
        ExpectRefused(std::string(r.button) + ", UTF-16, Rally " + std::to_string(rally), wide(good, bigEndian), "dxf",
                      [&] { r.run(p); }, bigEndian ? "UTF-16 (big-endian)" : "UTF-16 (little-endian)");
      }
  p.exchange.DxfRallyOption = 0;
}

// The AAMA and TIIP reads watch the sections in their own pass: a file not
// whole is told with the fault the whole check finds, its line and why,
// also where the reader stumbled earlier or stopped before the end.
TEST_F(DamagedFilesTest, TheReadersPassTellsTheFaultTheWholeCheckFinds) {
  std::string noEof = good;
  noEof.erase(noEof.rfind("  0\r\nEOF"));
  const size_t end = good.rfind("  0\r\nENDSEC");
  const std::map<std::string, std::string> kFiles = {
      {"empty", ""},
      {"cut in half", good.substr(0, good.size() / 2)},
      {"cut inside its last section", noEof},
      {"a number the reader stops at, then no ENDSEC",
       "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nPOLYLINE\r\n 10\r\nnan\r\n  0\r\nSECTION\r\n  2\r\nX\r\n"},
      {"a second ENDSEC after the last section", good.substr(0, end) + "  0\r\nENDSEC\r\n" + good.substr(end)},
      {"a section without its name before the end", good.substr(0, end + 12) + "  0\r\nSECTION\r\n  8\r\nX\r\n" + good.substr(end + 12)},
  };
  for (const bool tiip : {false, true})
    for (const auto& [what, bytes] : kFiles) {
      SCOPED_TRACE(std::string(tiip ? "TIIP, " : "AAMA, ") + what);
      Put("Dxf/Bad.dxf", bytes);
      ex::ImportFault fault;
      ASSERT_FALSE(ex::DxfFileIsWhole("C:\\ProTamsu\\Dxf\\Bad.dxf", tiip ? std::span<const std::string_view>(ex::kTiipSections) : std::span<const std::string_view>(ex::kAamaSections), fault));
      t.windows.ExpectMessage(1, (fault.line > 0 ? ", line " + std::to_string(fault.line) : std::string()) +
                                     p.words.messages.LineBreak + fault.reason);
      ex::ImportedGarment g;
      std::vector<ex::StagedFile> staged;
      ex::AamaReadOptions options;
      options.marker = options.tiip = tiip;
      EXPECT_FALSE(ex::ReadAndStage(p, "C:\\ProTamsu\\Dxf\\Bad.dxf", "C:\\ProTamsu\\Dxf\\Staged", options, g, staged));
      EXPECT_TRUE(staged.empty());
      EXPECT_EQ(t.windows.Unanswered(), 0u);
    }
}

// A coordinate past a Single's range is told as the number it is, too
// large to hold; only a value that is no number is called one.
TEST_F(DamagedFilesTest, TheAamaAndTiipReadersTellANumberPastASinglesRangeFromNoNumber) {
  const size_t at = good.find("\r\n 10\r\n");
  ASSERT_NE(at, std::string::npos);
  const size_t from = at + 7, to = good.find("\r\n", from);
  struct Value {
    const char* text;
    const char* told;
  };
  const Value kValues[] = {
      {"3.4028236e38", "\"3.4028236e38\" is a number past the range of a single-precision value"},
      {"1e39", "\"1e39\" is a number past the range of a single-precision value"},
      {"-1E+999", "\"-1E+999\" is a number past the range of a single-precision value"},
      {"1e3x", "\"1e3x\" is not a number"},
      {"ten", "\"ten\" is not a number"},
  };
  const struct {
    const char* button;
    void (*run)(marker::Program&);
  } kReaders[] = {{"LOAD AAMA of the marker file window", ex::ImportAamaMarker},
                  {"LOAD AAMA of the garment window", ex::MkImportAamaGarment},
                  {"LOAD TIIP", ex::ImportTiipMarker}};
  for (const auto& r : kReaders)
    for (const Value& v : kValues) {
      SCOPED_TRACE(std::string(r.button) + ", " + v.text);
      Put("Dxf/Big.dxf", good.substr(0, from) + v.text + good.substr(to));
      const std::string before = files::DumpMarker(p);
      t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Big.dxf");
      t.windows.ExpectMessage(1, v.told);
      r.run(p);
      EXPECT_EQ(t.windows.Unanswered(), 0u);
      EXPECT_EQ(files::DumpMarker(p), before);
    }
}

TEST_F(DamagedFilesTest, BothHpglReadersRefuseAFileThatDrawsNothingOrOutOfRange) {
  const std::string square = "IN;SP1;PU0,0;PD4000,0,4000,4000,0,4000,0,0;PU;";
  static const char kJunkPlot[] = "PK\x03\x04\x14\x00\x06\x00 not a plot\r\n\xff\xfe";  // NULs inside
  const std::map<std::string, std::string> kFiles = {
      {"empty", ""},
      {"junk", std::string(kJunkPlot, sizeof kJunkPlot - 1)},
      {"every number NaN", std::regex_replace(square, std::regex("[0-9]+"), "nan")},
      {"a point out of range",
       "IP0,0,1000000,1000000;SC0,0.000000000000000000000000000000000001,0,1;" + square},
  };
  struct Reader {
    const char* button;
    void (*run)(marker::Program&);
  };
  const Reader kReaders[] = {
      {"LOAD HPGL (drawing)", ex::MkImportHpglDrawing},
      {"LOAD Pcs", [](marker::Program& q) {
         int16_t pcs = 0;
         ex::MkImportHpglPieces(q, pcs);
       }},
      {"LOAD All", [](marker::Program& q) {
         int16_t all = 1;
         ex::MkImportHpglPieces(q, all);
       }},
  };
  for (const Reader& r : kReaders)
    for (const auto& [what, bytes] : kFiles)
      ExpectRefused(std::string(r.button) + ", " + what, bytes, "plt", [&] { r.run(p); });
  // HP-GL has no end record: a file cut inside its last instruction is read
  // up to there, and the cut is told with the file and its last line.
  const char* const kCuts[] = {
      "PU8000,0;PD9000",            // between an x and its y
      "PU8000,0;PD9000,0;P",        // half a mnemonic
      "PU8000,0;PD9000,0,",         // a parameter still to come
      "PU8000,0;LBHALF A LAB",      // inside a label
  };
  for (const Reader& r : kReaders)
    for (const char* cut : kCuts) {
      SCOPED_TRACE(std::string(r.button) + ": " + cut);
      Put("Dxf/Cut.plt", square + "\r\n" + cut);
      t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Cut.plt");
      t.windows.ExpectMessage(1, "Cut.plt, line 2");
      r.run(p);
      EXPECT_EQ(t.windows.Unanswered(), 0u);
      EXPECT_GE(p.pieces.MarkerPieceCount, 1);
    }
  // A fifo in the file's place is refused at once, never waited on.
  const std::string fifo = Host("Dxf/Fifo.plt");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  for (const Reader& r : kReaders) {
    SCOPED_TRACE(std::string(r.button) + ", a fifo");
    const std::string before = files::DumpMarker(p);
    const size_t shown = t.windows.log.size();
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\Fifo.plt");
    t.windows.ExpectMessage(1, "Fifo.plt");
    std::chrono::steady_clock::duration took;
    {
      protamsu::testing::FifoRelease release(fifo);
      const auto start = std::chrono::steady_clock::now();
      r.run(p);
      took = std::chrono::steady_clock::now() - start;
    }
    EXPECT_LT(took, std::chrono::seconds(1));
    EXPECT_EQ(t.windows.log.size(), shown + 2);  // the dialog and one message
    EXPECT_EQ(files::DumpMarker(p), before);
  }
}

}  // namespace
