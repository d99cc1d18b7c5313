// Drovix started with no file, on the real window system (offscreen): its
// window shows whole, takes the files through the open dialog, lists them
// and sends them to a plotter on a pseudo-terminal byte for byte, paced by
// the plotter's answers to its query. The senders speak English whatever
// the language (the Chinese run is a Chinese user's locale).
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "platform/plot_handover.h"
#include "platform/printer.h"
#include "platform/qt/form_check.h"
#include "platform/qt/qt_windows.h"
#include "platform/ui_model.h"
#include "senders/drovix/app/drovix_window.h"
#include "testing/qt_session.h"

namespace {

using protamsu::testing::QtSession;
namespace ui = platform::ui;

// A plotter on the far end of a pseudo-terminal: keeps what it receives and
// answers each query with a line.
class FarPlotter {
 public:
  FarPlotter() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ::grantpt(master_);
    ::unlockpt(master_);
    setenv("PROTAMSU_COM1", ::ptsname(master_), 1);
    reader_ = std::thread([this] { Run(); });
  }
  ~FarPlotter() {
    stop_ = true;
    reader_.join();
    unsetenv("PROTAMSU_COM1");
    ::close(master_);
  }
  std::string Received() {
    std::lock_guard<std::mutex> l(m_);
    return received_;
  }

 private:
  void Run() {
    size_t answered = 0;
    while (!stop_) {
      pollfd p{master_, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master_, buf, sizeof buf);
      if (n <= 0) continue;
      std::lock_guard<std::mutex> l(m_);
      received_.append(buf, static_cast<size_t>(n));
      for (size_t at; (at = received_.find("OE;", answered)) != std::string::npos; answered = at + 3)
        (void)!::write(master_, "0\r", 2);
    }
  }
  int master_ = -1;
  std::atomic<bool> stop_{false};
  std::thread reader_;
  std::mutex m_;
  std::string received_;
};

class DrovixWindow : public QtSession {
 public:
  explicit DrovixWindow(Language language) : QtSession("drovix_window", language) {
    if (language == Chinese) setenv("LANG", "zh_TW.UTF-8", 1);
    std::filesystem::create_directories(Drive() / "ProTamsu/DazEdev/Dora");
    qt_ = std::make_unique<platform::qt::QtWindows>(argc_, argv_);
    ui_ = std::make_unique<ui::Ui>(*qt_);
    qt_->Attach(*ui_);
    batch_ = std::make_unique<drovix::Batch>(drovix::Build::Drovix1, line_, spooler_, "", drovix::DrovixWindowEvents,
                                             5000);
    program_ = std::make_unique<drovix::DrovixProgram>(drovix::DrovixProgram{*ui_, *qt_, *batch_, {}});
    drovix::RegisterDrovixWindow(*program_);
    StartAnswering();
    ui::Show(*ui_, ui::Load(*ui_, drovix::kDrovixWindow));
    Settle();
  }
  ~DrovixWindow() override {
    StopAnswering();
    program_.reset();
    batch_.reset();
    ui_.reset();
    qt_.reset();
    unsetenv("LANG");
  }
  void Settle() override {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      qt_->Refresh();
    }
  }
  ui::Form& Form() { return *ui::FindForm(*ui_, drovix::kDrovixWindow); }
  QWidget* Widget(std::string_view name, int16_t index = -1) { return qt_->WidgetOf(Form().Get(name, index)); }
  platform::qt::QtWindows& Qt() { return *qt_; }

 private:
  int argc_ = 1;
  char name_[8] = "drovix1";
  char* argv_[2] = {name_, nullptr};
  platform::FolderQueue queue_{Drive() / "printed"};
  platform::RawSpooler spooler_{queue_};
  drovix::SerialPlotterLine line_;
  std::unique_ptr<platform::qt::QtWindows> qt_;
  std::unique_ptr<ui::Ui> ui_;
  std::unique_ptr<drovix::Batch> batch_;
  std::unique_ptr<drovix::DrovixProgram> program_;
};

class DrovixRealWindow : public ::testing::TestWithParam<QtSession::Language> {};

TEST_P(DrovixRealWindow, TheChosenFilesReachThePlotterByteForByte) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  FarPlotter plotter;
  DrovixWindow w(GetParam());
  {
    platform::PlotHandOver h(1000);
    ASSERT_TRUE(h.Lock());
    ASSERT_TRUE(h.Write({1, 1, 0, "9600,N,7,2"}));
  }
  w.Temp().Put("ProTamsu/DazEdev/Dora/A.Plt", "IN;\r\nPA10,10;\r\n\r\nPD20,20;\n");
  w.Temp().Put("ProTamsu/DazEdev/Dora/B.Plt", "SP2;\r\n");
  QWidget* window = w.Qt().WidgetOf(w.Form());
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle().toStdString(), "Plotter");
  for (const std::string& fault : platform::qt::FormFaults(w.Qt(), w.Form())) ADD_FAILURE() << fault;
  w.AnswerFileDialog("ProTamsu/DazEdev/Dora/A.Plt");
  w.AnswerFileDialog("ProTamsu/DazEdev/Dora/B.Plt");
  w.Click(w.Widget("PltFilName"));
  for (int i = 0; i < 200 && w.FileDialogs().size() < 3; ++i) w.Settle();
  ASSERT_EQ(w.FileDialogs().size(), 3u) << "asked again until cancelled";
  auto* list = qobject_cast<QComboBox*>(w.Widget("DspFilName"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->itemText(0).toStdString(), "1:C:\\ProTamsu\\DazEdev\\Dora\\A.Plt");
  EXPECT_EQ(list->itemText(1).toStdString(), "2:C:\\ProTamsu\\DazEdev\\Dora\\B.Plt");
  EXPECT_EQ(list->currentIndex(), 0);
  w.Click(w.Widget("Plotting"));
  const std::string want = "OE;IN;PA10,10;PD20,20;OE;SP2;";
  for (int i = 0; i < 300 && plotter.Received().size() < want.size(); ++i) w.Settle(), usleep(10000);
  EXPECT_EQ(plotter.Received(), want);
  auto* current = qobject_cast<QLabel*>(w.Widget("DspCurrent", 0));
  ASSERT_NE(current, nullptr);
  EXPECT_TRUE(current->text().isEmpty());
  EXPECT_TRUE(w.Boxes().empty()) << w.Boxes().front();
}

// Drovix started with a file on its command line, as a batch job does, on
// a display: what it refuses is one box there, not only a line on standard
// error that nobody reads.
class DrovixCommandLine : public QtSession {
 public:
  explicit DrovixCommandLine(Language language) : QtSession("drovix_command_line", language) {
    if (language == Chinese) setenv("LANG", "zh_TW.UTF-8", 1);
    std::filesystem::create_directories(Drive() / "ProTamsu/DazEdev/Dora");
    qt_ = std::make_unique<platform::qt::QtWindows>(argc_, argv_);
    StartAnswering();
  }
  ~DrovixCommandLine() override {
    StopAnswering();
    qt_.reset();
    unsetenv("LANG");
  }
  void Settle() override { QApplication::processEvents(); }

 private:
  int argc_ = 1;
  char name_[8] = "drovix1";
  char* argv_[2] = {name_, nullptr};
  std::unique_ptr<platform::qt::QtWindows> qt_;
};

TEST_P(DrovixRealWindow, AFileOnTheCommandLineThatIsNotSentIsToldInOneBox) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the real window runs in the normal pass";
#endif
  DrovixCommandLine w(GetParam());
  w.Temp().Put("ProTamsu/DazEdev/Dora/A.Plt", "IN;\r\n");
  // No hand-over file: no plotter is named.
  char program[] = "drovix1";
  char file[] = "C:\\ProTamsu\\DazEdev\\Dora\\A.Plt";
  char* argv[] = {program, file, nullptr};
  w.AnswerBox(QMessageBox::Ok);
  EXPECT_EQ(drovix::DrovixMain(drovix::Build::Drovix1, 2, argv), 1);
  ASSERT_EQ(w.Boxes().size(), 1u);
  EXPECT_EQ(w.BoxTitles()[0], "Drovix");
  EXPECT_EQ(w.Boxes()[0].find("These plot files were not sent:\nC:\\ProTamsu\\DazEdev\\Dora\\A.Plt: no plot hand-over"),
            0u)
      << w.Boxes()[0];
}

INSTANTIATE_TEST_SUITE_P(Languages, DrovixRealWindow, ::testing::Values(QtSession::English, QtSession::Chinese),
                         [](const auto& info) { return info.param == QtSession::English ? "English" : "Chinese"; });

}  // namespace
