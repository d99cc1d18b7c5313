// Tolvane started by a plot job, on the real window system (offscreen): a
// port that cannot be opened, a plotter off COM1 to COM3 and a missing
// hand-over each show one box whose text is the message, and nothing else.
#include <stdlib.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/qt/qt_windows.h"
#include "senders/tolvane/app/display_boxes.h"
#include "senders/tolvane/tolvane.h"
#include "testing/qt_session.h"

namespace {

using protamsu::testing::QtSession;

class TolvaneSession : public QtSession {
 public:
  explicit TolvaneSession(Language language) : QtSession("tolvane_window", language) {
    std::filesystem::create_directories(Drive() / "ProTamsu/DazEdev/Dora");
    qt_ = std::make_unique<platform::qt::QtWindows>(argc_, argv_);
    tolvane::UseDisplayBoxes(argc_, argv_);
    StartAnswering();
  }
  ~TolvaneSession() override {
    StopAnswering();
    tolvane::EndDisplayBoxes();
    qt_.reset();
  }
  void Settle() override { QApplication::processEvents(); }

 private:
  int argc_ = 1;
  char name_[8] = "tolvane";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<platform::qt::QtWindows> qt_;
};

class TolvaneWindow : public ::testing::TestWithParam<QtSession::Language> {};

TEST_P(TolvaneWindow, EachFailureIsOneBoxOnTheDisplay) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  const struct {
    int16_t port;  // 0: no hand-over
    const char* title;
    const char* box;
  } kCases[] = {
      {1, "Tolvane", "The plot was not sent: COM1 ("},
      {5, "Tolvane", "The plotter is not on COM1 to COM3 (port 5)"},
      {0, "Tolvane", "Cannot read the plot hand-over"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.box);
    TolvaneSession w(GetParam());
    if (GetParam() == QtSession::Chinese) setenv("LANG", "zh_TW.UTF-8", 1);
    setenv("PROTAMSU_COM1", (w.Drive() / "no-such-port").c_str(), 1);
    if (c.port != 0) {
      platform::PlotHandOver h(1000);
      ASSERT_TRUE(h.Lock());
      ASSERT_TRUE(h.Write({c.port, 2, 1, "9600,N,7,2"}));
    }
    std::ofstream(platform::HostPath(tolvane::kDefaultStream), std::ios::binary) << "IN;\r\n";
    w.AnswerBox(QMessageBox::Ok);
    EXPECT_EQ(tolvane::RunTolvane("", tolvane::TellOnDisplay), 1);
    ASSERT_EQ(w.Boxes().size(), 1u);
    EXPECT_EQ(w.Boxes()[0].find(c.box), 0u) << w.Boxes()[0];
    EXPECT_EQ(w.BoxTitles()[0], c.title);
    unsetenv("PROTAMSU_COM1");
    unsetenv("LANG");
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, TolvaneWindow, ::testing::Values(QtSession::English, QtSession::Chinese),
                         [](const auto& info) { return info.param == QtSession::English ? "English" : "Chinese"; });

}  // namespace
