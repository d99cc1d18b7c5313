// The shared program fixture with the ProTamsu folders, its messages shown
// as boxes on the test window system. Word files: the installed English
// ones, or a made-up one whose record k reads "R<k>".
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cad/program.h"
#include "cad/shell/main_window.h"
#include "cad/shell/startup.h"
#include "platform/ui_test_backend.h"
#include "testing/program_fixture.h"

namespace shelltest {

namespace fs = std::filesystem;
namespace ui = platform::ui;
using tamsu::Program;

struct ShellFixture : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    for (const char* f : {"DazEdev/Setup", "DazEdev/Menu", "DazEdev/Dora"}) fs::create_directories(Host(f));
    p.messages.Recorder = nullptr;  // a case answers each box it expects
  }

  fs::path Host(const std::string& rel) const { return drive / "ProTamsu" / rel; }
  void Put(const std::string& rel, const std::string& bytes) const { tempDrive.Put(Host(rel), bytes); }
  std::string Get(const std::string& rel) const { return ReadHost(Host(rel)); }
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
