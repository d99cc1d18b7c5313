// The DXF import's test fixture: the graph files' fixture with the import's
// executors and the graph-file window registered, a DXF folder on the
// drive, the fixtures kept beside the tests, and message answers per
// message number (No unless told).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/dxf/dxf_import.h"
#include "cad/files/exchange_pieces.h"
#include "cad/files/file_windows.h"
#include "cad/files/tests/files_fixture.h"
#include "cad/translate/translate.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"
#include "testing/replay_harness.h"

namespace tamsu::dxf::testing {

namespace fs = std::filesystem;

// The file of a fixture written for these tests, or of the real exports
// kept with the suite's test data.
inline fs::path FixturePath(const std::string& name) {
  const fs::path own = fs::path(PROTAMSU_DXF_FIXTURES) / name;
  return fs::exists(own) ? own : fs::path(PROTAMSU_REAL_DXF) / name;
}
inline std::string FixtureBytes(const std::string& name) {
  std::ifstream in(FixturePath(name), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct DxfImportTest : files::testing::FilesTest {
  const fs::path dxfFolder = drive / "ProTamsu" / "Dxf";
  std::map<int16_t, int16_t> answers;  // message -> answer; No when absent

  struct Answers : words::MessageRecorder {
    explicit Answers(DxfImportTest& f) : f(f) {}
    int16_t Shown(int16_t n, std::string_view text) override {
      f.messages.push_back(n);
      f.messageTexts.emplace_back(text);
      const auto it = f.answers.find(n);
      return it == f.answers.end() ? platform::ui::kAnswerNo : it->second;
    }
    DxfImportTest& f;
  } answerer{*this};

  void SetUp() override {
    FilesTest::SetUp();
    RegisterDxfImport(p);
    files::RegisterFileWindows(p);
    // The pieces of a work graph file are built by the replay of its
    // journal: an import that cannot build them is refused whole.
    digitizer::RegisterDigitizeCommands(p);
    translate::RegisterTranslationCommands(p);
    files::RegisterExchangeRecords(p);
    fs::create_directories(dxfFolder);
    p.messages.Recorder = &answerer;
    messages.clear();
    messageTexts.clear();
  }

  static std::string DxfPath(const std::string& name) { return "C:\\ProTamsu\\Dxf\\" + name; }
  void PutDxf(const std::string& name, const std::string& bytes) const { WriteHost(dxfFolder / name, bytes); }
  std::string DxfBytes(const std::string& name) const { return ReadHost(dxfFolder / name); }
  std::string WorkGraph() const { return Read("DXFTemp.Gph"); }

  // The graph-file window, shown.
  platform::ui::Form& GraphWindow() {
    platform::ui::Form& f = platform::ui::Load(t.ui, "GFileFrm");
    platform::ui::Show(t.ui, f);
    platform::ui::DeliverPending(t.ui);
    return f;
  }
  // What an import must leave alone when it refuses.
  struct Snapshot {
    std::vector<std::string> sizes;
    int16_t current = 0;
    std::string layer8, graphName, style;
    bool operator==(const Snapshot&) const = default;
  };
  Snapshot Take() {
    return {p.sizeTable.SizeNames, p.sizeTable.CurrentSize, DumpLayer(8), p.files.GraphFileName, p.files.StyleName};
  }

  // The opened drawing rebuilt live and by its journal's replay alike in
  // each of `sizes`, the journal left as it was.
  void ExpectReplaysAlike(const std::vector<int16_t>& sizes) {
    for (const int16_t size : sizes) {
      p.sizeTable.CurrentSize = size;
      protamsu::testing::ReplayHarness replay{p};
      const protamsu::testing::ReplayHarness::Outcome o = replay.LiveAgainstReplay();
      EXPECT_EQ(o.again, o.replayed) << size;
      EXPECT_EQ(o.ring, "") << size;
      EXPECT_EQ(o.journalAfter, o.journalBefore) << size;
    }
  }

  // The import of `name`, chosen in the dialog.
  void Import(const std::string& name) {
    t.windows.ExpectFile(DxfPath(name));
    ImportAamaDxf(p);
  }
};

// Lines of CR LF text.
inline std::string CrLf(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

// A DXF from code/value pairs given as one list ("0", "SECTION", ...).
inline std::string Dxf(const std::vector<std::string>& pairs) { return CrLf(pairs); }

}  // namespace tamsu::dxf::testing
