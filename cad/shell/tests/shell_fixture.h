// A fresh Program on a temporary drive C with the ProTamsu folders, run on
// the test window system. Word files: the installed English ones, or a
// made-up one whose record k reads "R<k>".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/startup.h"
#include "platform/canvas.h"
#include "platform/printer.h"
#include "platform/services.h"
#include "platform/ui_test_backend.h"
#include "testing/temp_drive.h"

namespace shelltest {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using tamsu::Program;

struct ShellFixture : ::testing::Test {
  protamsu::testing::TempDrive drive{
      "shell", {"ProTamsu/Temp", "ProTamsu/DazEdev/Setup", "ProTamsu/DazEdev/Menu", "ProTamsu/DazEdev/Dora"}};
  ui::test::TestUi t;
  platform::Canvas canvas{64, 64};
  std::unique_ptr<platform::FolderQueue> queue;
  std::unique_ptr<platform::Printer> printer;
  std::unique_ptr<platform::RawSpooler> spooler;
  std::unique_ptr<platform::Services> os;
  std::unique_ptr<Program> prog = std::make_unique<Program>();
  Program& p = *prog;

  void SetUp() override {
    queue = std::make_unique<platform::FolderQueue>(drive.Host("printed"));
    printer = std::make_unique<platform::Printer>(*queue);
    spooler = std::make_unique<platform::RawSpooler>(*queue);
    os = std::make_unique<platform::Services>(platform::Services{t.ui, t.windows, canvas, *printer, *spooler});
    p.os = os.get();
  }
  void TearDown() override {
    EXPECT_TRUE(t.windows.failures.empty()) << t.windows.failures.front();
    EXPECT_EQ(t.windows.Unanswered(), 0u);
  }

  fs::path Host(const std::string& rel) const { return drive.Host("ProTamsu") / rel; }
  void Put(const std::string& rel, const std::string& bytes) const { drive.Put(Host(rel), bytes); }
  std::string Get(const std::string& rel) const { return drive.Get(Host(rel)); }
  // The installed English word files of the messages and the main window.
  void InstallWords() const {
    for (const char* w : {"eMess.Mnu", "eTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
  }
  // A word file whose record k (1..n) reads prefix + k ("R12").
  void NumberedWords(const std::string& file, int n, const std::string& prefix = "R") const {
    std::string bytes(static_cast<size_t>(n) * 128, '\0');
    for (int k = 1; k <= n; ++k) {
      const std::string t = prefix + std::to_string(k);
      bytes.replace(static_cast<size_t>(k - 1) * 128, t.size(), t);
    }
    Put("DazEdev/Menu/" + file, bytes);
  }
  ui::Form& Main() { return tamsu::shell::MainWindow(p); }
};

}  // namespace shelltest
