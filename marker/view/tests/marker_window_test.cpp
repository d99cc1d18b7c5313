// The capacity list, the release of all pieces and the rotate/mirror palette.
#include <gtest/gtest.h>

#include "geometry/tools_implementation.h"
#include "marker/shell/hand_placing.h"
#include "marker/shell/startup.h"
#include "marker/view/marker_window.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::view;

struct WindowTest : protamsu::testing::MarkerFixture {
  vorlix::ToolsImplementation tools;
  void SetUp() override {
    MarkerFixture::SetUp();
    p.tools = &tools;
  }
  void Code(int16_t k, int16_t kinds, int32_t points, int16_t laid = 0, int16_t delta = 0, int16_t assort = 0) {
    auto& c = p.pieces.MarkerCodeTable[static_cast<size_t>(k)];
    c.CodeName = "S" + std::to_string(k);
    c.CodeKindCount = kinds;
    c.CodePointsPerGarment = points;
    c.CodeLaidGarments = laid;
    c.CodeAssortDelta = delta;
    c.CodeAssortCount = assort;
    p.pieces.GarmentCodeCount = std::max(p.pieces.GarmentCodeCount, k);
  }
};

TEST_F(WindowTest, CapacityCases) {
  const struct {
    const char* name;
    int16_t kinds;
    int32_t points;
    int16_t laidOther;
    int16_t want;
  } kCases[] = {
      {"12 pieces, 3000 points", 12, 3000, 0, 229},
      {"no points a garment: the pieces limit", 12, 0, 0, 333},
      {"no pieces a garment: the points limit", 0, 3000, 0, 229},
      {"both 0", 0, 0, 0, 0},
      {"small garments: at most 32767", 0, 1, 0, 32767},
      {"stores already full", 12, 3000, 300, -71},
  };
  for (const auto& c : kCases) {
    p.pieces = {};
    Code(1, c.kinds, c.points);
    Code(2, 12, 3000, c.laidOther);
    p.pieces.SelectedGarmentSize = 1;
    EXPECT_EQ(MarkerCodeCapacity(p), c.want) << c.name;
  }
}

TEST_F(WindowTest, TheGarmentWindowListsTheCapacity) {
  ui::Register(t.ui, "GarFileFrm", [](ui::Form& f) {
    f.Add(ui::Kind::ComboBox, "CodeCmb");
    f.Add(ui::Kind::ComboBox, "AssortCmb");
  });
  ui::Form& g = ui::Load(t.ui, "GarFileFrm");
  Code(1, 12, 3000, 0, 0, 5);
  Code(2, 12, 3000, 0, 0, 300);
  p.pieces.SelectedGarmentSize = 0;
  FillMarkerCodeList(p);
  EXPECT_EQ(p.pieces.SelectedGarmentSize, 1);
  EXPECT_EQ(g.Get("CodeCmb").items, (std::vector<std::string>{"S1", "S2"}));
  EXPECT_EQ(g.Get("AssortCmb").items.size(), 230u);
  EXPECT_EQ(g.Get("AssortCmb").text, "5");
  p.pieces.SelectedGarmentSize = 2;  // 300 above the capacity: the text stays
  FillMarkerCodeList(p);
  EXPECT_NE(g.Get("AssortCmb").text, "300");
  // The stores over full: only "0".
  Code(1, 12, 3000, 300);
  FillMarkerCodeList(p);
  EXPECT_EQ(g.Get("AssortCmb").items, std::vector<std::string>{"0"});
}

TEST_F(WindowTest, ThePaletteShowsWhatFixDirectionAllows) {
  InstallWords('e');
  ASSERT_TRUE(marker::shell::MarkerMain(p));
  ui::Form& main = *ui::FindForm(t.ui, "Marker");
  EXPECT_EQ(palette.PixelColour(46 + 24, 96), 0xFF0000);   // the blue circle (VB colour)
  EXPECT_EQ(palette.PixelColour(10, 142), 0xFFFFFF);       // the light bevel
  EXPECT_EQ(palette.PixelColour(92, 50), 0x404040);        // the dark bevel
  const struct {
    int16_t fix;
    std::vector<int16_t> hidden;
  } kCases[] = {{0, {}}, {360, {0, 1, 2, 3, 4, 5, 6}}, {180, {1, 3, 4, 5, 6}}, {90, {4, 5, 6}}, {-180, {7, 8, 9}}};
  for (const auto& c : kCases) {
    p.shell.settings.FixDirection = c.fix;
    DrawRotMirPalette(p, 3);
    for (int16_t i = 0; i <= 16; ++i) {
      const bool hidden = std::find(c.hidden.begin(), c.hidden.end(), i) != c.hidden.end();
      EXPECT_EQ(main.Get("ImageRotMir", i).visible, !hidden) << c.fix << " image " << i;
    }
  }
  std::string error;
  const auto png = tempDrive.Host("palette.png");
  EXPECT_TRUE(platform::SavePng(palette, png, &error)) << error;
  if (const char* out = getenv("PROTAMSU_PALETTE_PNG")) std::filesystem::copy_file(png, out, std::filesystem::copy_options::overwrite_existing);
}

TEST_F(WindowTest, ReleasingWithoutPiecesDoesNothingAndRelayAsksFirst) {
  InstallWords('e');
  ASSERT_TRUE(marker::shell::MarkerMain(p));
  marker::shell::ReleaseAllPieces(p);
  EXPECT_TRUE(t.windows.log.empty());
  t.windows.ExpectMessage(ui::kAnswerNo, "Take every piece off the fabric?");
  ui::test::ClickMenu(t.ui, *ui::FindForm(t.ui, "Marker"), "Relay");
}

}  // namespace
