// Dora driven as its user drives it: the port dialog and its linked boxes,
// OK and Cancel against ComConfig.Stp, a chosen file sent to a plotter on a
// pseudo-terminal with the port closed after it, the dialog's start folder,
// the terminal while no port is open, and the path parts.
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "platform/paths.h"
#include "platform/ui_test_backend.h"
#include "senders/tolvane/dora.h"
#include "testing/temp_drive.h"

namespace {

namespace ui = platform::ui;
namespace uit = platform::ui::test;

std::string ReadAll(std::string_view windowsPath) {
  std::ifstream in(platform::HostPath(windowsPath), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

struct DoraTest : ::testing::Test {
  protamsu::testing::TempDrive drive{"dora", {"ProTamsu/DazEdev/Dora"}};
  uit::TestUi t;
  std::unique_ptr<tolvane::Dora> dora;

  void SetUp() override {
    std::ofstream(platform::HostPath(tolvane::kComConfigFile), std::ios::binary)
        << "1,12,0,3,0,0,0,0\r\n0,12,0,3,0,0,0,0\r\n0,0,1,1,0,0,0,0\r\n";
    dora = std::make_unique<tolvane::Dora>(t.ui, t.windows);
    tolvane::RegisterDoraWindows(*dora);
    ui::Show(t.ui, ui::Load(t.ui, tolvane::kDoraWindow));
  }
  void TearDown() override {
    dora.reset();
    EXPECT_TRUE(t.windows.failures.empty()) << t.windows.failures.front();
    EXPECT_EQ(t.windows.Unanswered(), 0u);
  }
  ui::Form& Main() { return *ui::FindForm(t.ui, tolvane::kDoraWindow); }
  // Opens "Setting..." and lets `user` act on the dialog, which it closes.
  void Settings(std::function<void(ui::Form&)> user) {
    t.windows.ExpectModal(std::string(tolvane::kConfigWindow), std::move(user));
    uit::ClickMenu(t.ui, Main(), "cmSetting");
  }
};

TEST_F(DoraTest, ThePortDialogKeepsItsBoxesConsistent) {
  Settings([&](ui::Form& f) {
    EXPECT_EQ(f.Get("cbPort").items.size(), 256u);
    EXPECT_EQ(f.Get("cbPort").listIndex, 0);
    EXPECT_EQ(f.Get("cbBaudRate").text, "9600");
    EXPECT_EQ(f.Get("cbParity").items[3], "Mark");
    EXPECT_TRUE(f.Get("cbPort").enabled) << "the port is closed";
    uit::Click(t.ui, f.Get("AddCheck"));
    uit::Click(t.ui, f.Get("chSw"));
    EXPECT_EQ(f.Get("AddCheck").value, 0);
    uit::Click(t.ui, f.Get("AddCheck"));
    EXPECT_EQ(f.Get("chSw").value, 0);
    uit::Click(t.ui, f.Get("chHw"));
    EXPECT_FALSE(f.Get("chRts").enabled);
    uit::Click(t.ui, f.Get("chHw"));
    EXPECT_TRUE(f.Get("chRts").enabled);
    uit::ChooseItem(t.ui, f.Get("cbPort"), 1);
    uit::ChooseItem(t.ui, f.Get("cbBaudRate"), 13);
    uit::Click(t.ui, f.Get("Cancel"));
  });
  EXPECT_EQ(dora->config.Port, 1) << "Cancel changes nothing";
  EXPECT_EQ(ReadAll(tolvane::kComConfigFile), "1,12,0,3,0,0,0,0\r\n0,12,0,3,0,0,0,0\r\n0,0,1,1,0,0,0,0\r\n");

  Settings([&](ui::Form& f) {
    uit::ChooseItem(t.ui, f.Get("cbPort"), 1);
    uit::ChooseItem(t.ui, f.Get("cbBaudRate"), 13);
    uit::Click(t.ui, f.Get("AddCheck"));
    uit::Click(t.ui, f.Get("OK"));
  });
  EXPECT_EQ(dora->config.Port, 2);
  EXPECT_EQ(dora->config.BaudIndex, 13);
  EXPECT_EQ(dora->config.AddCheck, 1);
  tolvane::PortConfig saved;
  EXPECT_TRUE(tolvane::LoadConfig(saved));
  EXPECT_EQ(saved, dora->config);
  EXPECT_EQ(Main().caption, "Tolvane");
  // Opened again, the dialog shows what is in force, a first entry and a
  // ticked box included.
  Settings([&](ui::Form& f) {
    EXPECT_EQ(f.Get("cbPort").listIndex, 1);
    EXPECT_EQ(f.Get("cbBaudRate").listIndex, 13);
    EXPECT_EQ(f.Get("cbParity").listIndex, 0);
    EXPECT_EQ(f.Get("AddCheck").value, 1);
    uit::Click(t.ui, f.Get("Cancel"));
  });
}

TEST_F(DoraTest, AChosenFileGoesToThePlotterAndThePortIsClosedAfter) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  setenv("PROTAMSU_COM1", ::ptsname(master), 1);
  const std::string file = "C:\\ProTamsu\\DazEdev\\Dora\\Job.Plt";
  std::ofstream(platform::HostPath(file), std::ios::binary) << "IN;\r\nSP1;\r\nPU0,0;\r\nPD400,0;\r\n";

  t.windows.ExpectFile(file);
  uit::ClickMenu(t.ui, Main(), "cmOpenFile");
  ASSERT_FALSE(t.windows.log.empty());
  EXPECT_EQ(t.windows.log.back().file.initDir, "C:\\ProTamsu\\DazEdev\\Dora\\");
  EXPECT_EQ(t.windows.log.back().file.filter, "Plot File|*.Plt|All File|*.*|");
  std::string got;
  for (int i = 0; i < 200 && got.size() < 22; ++i) {
    pollfd pf{master, POLLIN, 0};
    if (::poll(&pf, 1, 10) <= 0) continue;
    char buf[256];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, "IN;SP1;PU0,0;PD400,0;");
  EXPECT_EQ(Main().Get("Term").text, "Plotting " + file + "\r\nFinish Plot\r\n");
  EXPECT_FALSE(dora->sender.IsOpen());
  EXPECT_EQ(Main().caption, "Tolvane");

  // The next dialog starts at the file sent, and a cancel sends nothing.
  t.windows.ExpectFileCancel();
  uit::ClickMenu(t.ui, Main(), "cmOpenFile");
  EXPECT_EQ(t.windows.log.back().file.fileName, "Job.Plt");
  EXPECT_EQ(t.windows.log.back().file.initDir, "C:\\ProTamsu\\DazEdev\\Dora\\");
  EXPECT_EQ(Main().Get("Term").text, "Plotting " + file + "\r\nFinish Plot\r\n");
  unsetenv("PROTAMSU_COM1");
  ::close(master);
}

TEST_F(DoraTest, APortThatDoesNotOpenIsToldAndSendsNothing) {
  setenv("PROTAMSU_COM1", "/nonexistent/tty", 1);
  std::ofstream(platform::HostPath("C:\\ProTamsu\\DazEdev\\Dora\\Job.Plt"), std::ios::binary) << "IN;\r\n";
  t.windows.ExpectFile("C:\\ProTamsu\\DazEdev\\Dora\\Job.Plt");
  t.windows.ExpectMessage(ui::kAnswerOk);
  uit::ClickMenu(t.ui, Main(), "cmOpenFile");
  EXPECT_FALSE(dora->sender.IsOpen());
  unsetenv("PROTAMSU_COM1");
}

TEST_F(DoraTest, TypingWithNoPortOpenOnlyEditsTheBox) {
  ui::Control& term = Main().Get("Term");
  ui::SetFocus(t.ui, term);
  ui::DeliverPending(t.ui);
  uit::Type(t.ui, term, "PU;");
  EXPECT_EQ(term.text, "PU;");
}

// With the port open the box is a terminal: each key goes to the plotter and
// none is left in the box.
TEST_F(DoraTest, TypingWithThePortOpenSendsEachKeyAndLeavesTheBoxAsItWas) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  setenv("PROTAMSU_COM1", ::ptsname(master), 1);
  ASSERT_TRUE(dora->sender.OpenPort());
  ui::Control& term = Main().Get("Term");
  ui::SetFocus(t.ui, term);
  ui::DeliverPending(t.ui);
  uit::Type(t.ui, term, "PU;");
  std::string got;
  for (int i = 0; i < 200 && got.size() < 3; ++i) {
    pollfd pf{master, POLLIN, 0};
    if (::poll(&pf, 1, 10) <= 0) continue;
    char buf[64];
    const ssize_t n = ::read(master, buf, sizeof buf);
    if (n > 0) got.append(buf, static_cast<size_t>(n));
  }
  EXPECT_EQ(got, "PU;");
  EXPECT_EQ(term.text, "");
  dora->sender.ClosePort();
  unsetenv("PROTAMSU_COM1");
  ::close(master);
}

TEST_F(DoraTest, TheAboutBoxAndExit) {
  uit::ClickMenu(t.ui, Main(), "cmAbout");
  ui::Form* about = ui::FindForm(t.ui, tolvane::kAboutWindow);
  ASSERT_NE(about, nullptr);
  EXPECT_EQ(about->Get("AboutTxt1").caption, "Tolvane Example");
  uit::Click(t.ui, about->Get("AboutOk"));
  EXPECT_EQ(ui::FindForm(t.ui, tolvane::kAboutWindow), nullptr);
  uit::ClickMenu(t.ui, Main(), "cmExit");
  EXPECT_EQ(t.windows.quits, 1);
  EXPECT_EQ(ui::FindForm(t.ui, tolvane::kDoraWindow), nullptr);
}

TEST(DoraPaths, TheTwoPartsOfAPath) {
  EXPECT_EQ(tolvane::FileNamePart("C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt"), "Current.Plt");
  EXPECT_EQ(tolvane::FolderPart("C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt"), "C:\\ProTamsu\\DazEdev\\Dora\\");
  EXPECT_EQ(tolvane::FileNamePart("Current.Plt"), "Current.Plt");
  EXPECT_EQ(tolvane::FolderPart("Current.Plt"), "");
}

}  // namespace
