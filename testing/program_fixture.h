// testing: one fresh Tamsu program for a test. A temporary drive C with its
// Temp folder, the test window system, a drawing canvas, a printer and a raw
// spooler wired into platform::Services, and every message the program shows
// recorded (number and text) instead of shown. A fixture that needs a Tools
// object of its own calls UseOwnTools() (start-up makes one by activation);
// one that draws on a drawing area of a given size passes it to the
// constructor.
//
//   struct LayerTest : protamsu::testing::ProgramFixture {};
//   TEST_F(LayerTest, ...) { tamsu::command::SelectLayer(p, 8, 0); ... }
//
// SetUp may run again within a test, for its next case: it empties the drive
// and wires the services again; the program keeps its state.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "cad/program.h"
#include "geometry/tools_implementation.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace protamsu::testing {

struct ProgramFixture : ::testing::Test {
  // The drawing area's raster, `width` x `height` pixels.
  explicit ProgramFixture(int32_t width = 64, int32_t height = 64) : canvas{width, height} {}

  TempDrive tempDrive{"program", {"ProTamsu/Temp"}};  // first, so it goes last
  const std::filesystem::path drive = tempDrive.Root();
  const std::filesystem::path temp = drive / "ProTamsu" / "Temp";
  platform::ui::test::TestUi t;
  platform::Canvas canvas;  // the drawing area, also p.os->drawing
  std::unique_ptr<platform::FolderQueue> queue;
  std::unique_ptr<platform::Printer> printer;
  std::unique_ptr<platform::RawSpooler> spooler;
  std::unique_ptr<platform::Services> os;
  std::unique_ptr<vorlix::Tools> tools;
  std::unique_ptr<tamsu::Program> prog = std::make_unique<tamsu::Program>();
  tamsu::Program& p = *prog;
  std::vector<int16_t> messages;          // numbers of the messages shown, in order
  std::vector<std::string> messageTexts;  // and what each added
  // Keeps each message in the two lists above and answers `answer`.
  struct MessageLog : tamsu::words::MessageRecorder {
    explicit MessageLog(ProgramFixture& f) : f(f) {}
    int16_t Shown(int16_t n, std::string_view text) override {
      f.messages.push_back(n);
      f.messageTexts.emplace_back(text);
      return answer;
    }
    ProgramFixture& f;
    int16_t answer = 0;
  } messageRecorder{*this};

  void SetUp() override {
    namespace fs = std::filesystem;
    for (const fs::directory_entry& e : fs::directory_iterator(drive)) fs::remove_all(e.path());
    fs::create_directories(temp);
    setenv("XDG_CACHE_HOME", (drive / "cache").c_str(), 1);  // the font library's cache, not the home folder's
    queue = std::make_unique<platform::FolderQueue>(tempDrive.Host("printed"));
    printer = std::make_unique<platform::Printer>(*queue);
    spooler = std::make_unique<platform::RawSpooler>(*queue);
    os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, canvas, *printer, *spooler});
    p.os = os.get();
    if (tools) p.tools = tools.get();
    p.messages.Recorder = &messageRecorder;
  }
  void TearDown() override {
    EXPECT_TRUE(t.windows.failures.empty()) << t.windows.failures.front();
    EXPECT_EQ(t.windows.Unanswered(), 0u);
  }

  // A Tools object of the fixture's own, for the program's geometry calls.
  void UseOwnTools() {
    if (!tools) tools = std::make_unique<vorlix::ToolsImplementation>();
    p.tools = tools.get();
  }

  // The bytes of a file of the Temp folder ("Layer8.Mac"); "" when missing.
  std::string Read(const std::string& name) const { return tempDrive.Get(temp / name); }
  // The bytes of a host file; "" when missing.
  std::string ReadHost(const std::filesystem::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Puts the bytes into a host file, replacing it.
  void WriteHost(const std::filesystem::path& path, const std::string& bytes) const {
    std::ofstream(path, std::ios::binary) << bytes;
  }
};

}  // namespace protamsu::testing
