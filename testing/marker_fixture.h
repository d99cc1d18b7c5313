// testing: one fresh Vudo program for a test. A temporary drive C with its
// Temp, Setup, Menu and Dora folders, the test window system and a canvas per
// picture of the main window wired into platform::Services. Boxes are
// scripted on t.windows (ExpectMessage ...); TearDown checks that each came
// as scripted. InstallWords copies the built word files of a language.
//
//   struct PanelTest : protamsu::testing::MarkerFixture {};
//   TEST_F(PanelTest, ...) { InstallWords('e'); marker::shell::MarkerMain(p); ... }
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "common/vb_stroke_font.h"
#include "marker/program.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace protamsu::testing {

// A stroke font whose every character is one line of half the height from
// its origin along the text, so each stroke shows where a character starts;
// stroke characters are chosen.
inline void UseOriginStrokeFont(marker::Program& p) {
  p.shell.settings.PieceTextType = 1;
  p.texts.StrokeFontRead = true;
  p.texts.Stroke.A.assign(vb::kStrokeRecords, 0);
  p.texts.Stroke.B.assign(vb::kStrokeRecords, 0);
  for (int code = vb::kFirstStrokeCode; code <= vb::kLastStrokeCode; ++code) {
    const size_t first = static_cast<size_t>(code - vb::kFirstStrokeCode) * vb::kStrokeRecordsPerCode;
    p.texts.Stroke.A[first] = 2, p.texts.Stroke.A[first + 1] = 0, p.texts.Stroke.A[first + 2] = 11;
  }
}

struct MarkerFixture : ::testing::Test {
  TempDrive tempDrive{"marker",
                      {"ProTamsu/Temp", "ProTamsu/DazEdev/Setup", "ProTamsu/DazEdev/Menu", "ProTamsu/DazEdev/Dora"}};
  platform::ui::test::TestUi t;
  platform::Canvas fabric{64, 48}, overview{64, 16}, palette{130, 180};
  std::unique_ptr<platform::FolderQueue> queue;
  std::unique_ptr<platform::Printer> printer;
  std::unique_ptr<platform::RawSpooler> spooler;
  std::unique_ptr<platform::Services> os;
  marker::Program p;

  void SetUp() override {
    queue = std::make_unique<platform::FolderQueue>(tempDrive.Host("printed"));
    printer = std::make_unique<platform::Printer>(*queue);
    spooler = std::make_unique<platform::RawSpooler>(*queue);
    os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, fabric, *printer, *spooler});
    p.os = os.get();
    p.canvases.FabricPict = &fabric;
    p.canvases.oView = &overview;
    p.canvases.RtMr = &palette;
    p.words.messages.LineBreak = "\r\n";
    // The search after "Optimal" gets a short, fixed share of the machine:
    // the same lay on every run.
    p.autoLay.SearchSeconds = 5;
    p.autoLay.SearchThreads = 2;
    p.autoLay.SearchRounds = 6;
  }
  void TearDown() override {
    for (const std::string& f : t.windows.failures) ADD_FAILURE() << f;
    EXPECT_EQ(t.windows.Unanswered(), 0u);
  }

  // A path under C:\ProTamsu on the host.
  std::filesystem::path Host(const std::string& rel) const { return tempDrive.Host("ProTamsu") / rel; }
  void Put(const std::string& rel, const std::string& bytes) const { tempDrive.Put(Host(rel), bytes); }
  std::string Get(const std::string& rel) const { return tempDrive.Get(Host(rel)); }
#ifdef PROTAMSU_WORD_DIR
  // The built word files of Vudo in language 'e' or 'c'; the English flag follows.
  void InstallWords(char language) {
    namespace fs = std::filesystem;
    for (const char* d : {"Mark", "MakMess", "MakFile", "MakCtxt"}) {
      const std::string name = std::string(1, language) + d + ".Mnu";
      if (fs::exists(fs::path(PROTAMSU_WORD_DIR) / name))
        fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / name, Host("DazEdev/Menu/") / name,
                      fs::copy_options::overwrite_existing);
    }
    p.shell.settings.MarkerEnglishFlag = language == 'e' ? 1 : 0;
  }
#endif
};

}  // namespace protamsu::testing
