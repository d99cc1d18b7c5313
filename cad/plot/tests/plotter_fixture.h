// The plot tests' plotter: the redraw fixture with no plot device of its
// own, the plot folder made, plotter slot 1 an HP7596A (type 2) on port 4 at
// 1016 steps to the inch, paper 1000 x 500; the stream it writes, and the
// hand-over record the plot sender reads.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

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
};

}  // namespace plottest
