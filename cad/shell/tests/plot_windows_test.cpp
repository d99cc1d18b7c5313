// The plot and print windows reached as a user reaches them, from the menu
// and the toolbar of the started program: the plot window writes the stream
// of the drawing, the print window prints it as one PDF job.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cad/shell/tests/shell_fixture.h"
#include "cad/geomutil/extents.h"
#include "cad/store/element_store.h"
#include "platform/paths.h"

namespace shelltest {
namespace {

struct PlotWindowsTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartWithWords();
  }
  ui::Form* Shown(std::string_view name) {
    ui::Form* f = ui::FindForm(t.ui, name);
    return f && f->visible ? f : nullptr;
  }
};

TEST_F(PlotWindowsTest, ThePlotMenuOpensThePlotWindowWhichPlotsTheDrawing) {
  auto& slot = p.settings.PlotterSetupTable[static_cast<size_t>(p.settings.CurrentPlotterSlot)];
  slot.DeviceCode = static_cast<int16_t>(40 + 2);  // "Save *.PLT", HP7596A
  p.settings.CurrentPlotterType = 2;
  p.settings.PaperLength = 1000;
  p.settings.PaperWidth = 500;
  ui::test::ClickMenu(t.ui, Main(), "PlotMnu");
  ui::Form* plot = Shown("PlotFrm");
  ASSERT_NE(plot, nullptr);
  ui::test::Click(t.ui, plot->Get("Plot11"));
  const fs::path stream = platform::HostPath(p.settings.PlotFolder + "Current.Plt");
  std::ifstream in(stream, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), {}};
  EXPECT_EQ(text.substr(0, 5), "IN;\r\n");
  EXPECT_EQ(p.drawing.output.PlotState, 0);
}

TEST_F(PlotWindowsTest, TheToolbarOpensThePrintWindowWhichPrintsOnePage) {
  // A piece outline in the middle of the view.
  tamsu::store::BeginObject(p, tamsu::store::KindPiece);
  const int16_t h = p.store.CurrentObject;
  const float o[5][2] = {{-50, -40}, {50, -40}, {50, 40}, {-50, 40}, {-50, -40}};
  for (int i = 0; i < 5; ++i) {
    float code = i ? 1.0f : 0.0f;
    const int16_t e = tamsu::store::AddObjectVertex(p, tamsu::store::ElemOutlineVertex, o[i][0], o[i][1], code, 0);
    p.store.ElemAttr[e] = 0xFFFFFF * 10;
  }
  tamsu::geomutil::UpdateObjectBounds(p, h);
  ui::test::ClickButton(t.ui, Main().Get("CmmdToolbar"), 9);
  ui::Form* print = Shown("PrintFrm");
  ASSERT_NE(print, nullptr);
  EXPECT_FALSE(print->Get("PrintCmb").items.empty());
  EXPECT_EQ(p.plot.PrinterChosen, 1);
  ui::test::Click(t.ui, print->Get("PrintAct"));
  ASSERT_EQ(queue->Jobs.size(), 1u);
  EXPECT_EQ(queue->Jobs[0].format, platform::JobFormat::Pdf);
}

}  // namespace
}  // namespace shelltest
