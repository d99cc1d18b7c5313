// The plot tests' plotter: the redraw fixture with no plot device of its
// own, the plot folder made, plotter slot 1 an HP7596A (type 2) on port 4 at
// 1016 steps to the inch, paper 1000 x 500; the stream it writes, the
// hand-over record the plot sender reads, and a serial plotter on COM1 (a
// pseudo-terminal) reached through our sender.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <thread>

#include "cad/program.h"
#include "cad/store/tests/redraw_fixture.h"
#include "platform/paths.h"
#include "platform/plot_handover.h"

namespace plottest {

// The stream a plot writes in the plot folder.
constexpr const char* kStream = "C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt";

struct PlotterFixture : storetest::RedrawFixture {
  void SetUp() override {
    RedrawFixture::SetUp();
    p.drawing.devices.plot = nullptr;
    p.settings.PlotFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";
    std::filesystem::create_directories(platform::HostPath(p.settings.PlotFolder));
    p.settings.CurrentPlotterSlot = 1;
    Port(4, 2);
    p.settings.PlotterSetupTable[1].Resolution = 1016;
    p.settings.PaperLength = 1000;
    p.settings.PaperWidth = 500;
  }
  // Plotter slot 1 on `port`, of plotter type `type`.
  void Port(int16_t port, int16_t type) {
    p.settings.PlotterSetupTable[1].DeviceCode = static_cast<int16_t>(port * 10 + type);
    p.settings.CurrentPlotterType = type;
  }
  std::string Stream() const { return ReadHost(platform::HostPath(kStream)); }
  platform::PlotHandOverRecord HandOver() {
    std::string error;
    auto r = platform::ReadPlotHandOver(1000, &error);
    EXPECT_TRUE(r.has_value()) << error;
    return r.value_or(platform::PlotHandOverRecord{});
  }
  // Writes a hand-over record for COM1, plotter type 2, whose busy flag is
  // `busy`.
  void Busy(int16_t busy) {
    platform::PlotHandOver h(1000);
    ASSERT_TRUE(h.Lock());
    ASSERT_TRUE(h.Write({1, 2, busy, "9600,N,7,2"}));
  }

  // The stream as a serial plotter gets it: without its line ends.
  std::string StreamWithoutLineEnds() const {
    std::string sent;
    for (char c : Stream())
      if (c != '\r' && c != '\n') sent += c;
    return sent;
  }
  // A plotter on a pseudo-terminal as COM1, and our sender to reach it;
  // `master` is the plotter's end.
  void OpenSerialPlotter(int& master) {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    setenv("PROTAMSU_COM1", ::ptsname(master), 1);
    setenv("PROTAMSU_PROGRAMS", PROTAMSU_SENDER_DIR, 1);
  }
  // What the plotter got, until it has n bytes or ms milliseconds passed.
  static std::string ReadPlotter(int master, size_t n, int ms) {
    std::string got;
    for (int t = 0; got.size() < n && t < ms / 10; ++t) {
      pollfd pf{master, POLLIN, 0};
      if (::poll(&pf, 1, 10) <= 0) continue;
      char buf[4096];
      const ssize_t k = ::read(master, buf, sizeof buf);
      if (k > 0) got.append(buf, static_cast<size_t>(k));
    }
    return got;
  }
  // The hand-over's busy flag once the sender freed it, or after 5 s.
  static int16_t BusyAfterSender() {
    int16_t busy = 1;
    for (int t = 0; t < 500 && busy != 0; ++t) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::string error;
      if (auto r = platform::ReadPlotHandOver(1000, &error)) busy = r->PlotHandOverBusy;
    }
    return busy;
  }
  static void CloseSerialPlotter(int master) {
    unsetenv("PROTAMSU_PROGRAMS");
    unsetenv("PROTAMSU_COM1");
    ::close(master);
  }
};

}  // namespace plottest
