// The settings windows' shared lists and parsers: the list index of a count
// and a scale, the codes a button method fills, the typed resolution and the
// network path, and the network copy batch file.
#include "common/setup_lists.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

TEST(SetupLists, CountsAndScalesFindTheirEntries) {
  EXPECT_EQ(vb::SetupDrawingCountIndex(3000), 0);
  EXPECT_EQ(vb::SetupDrawingCountIndex(50000), 6);
  EXPECT_EQ(vb::SetupDrawingCountIndex(4000), 7);
  const struct {
    float scale;
    int32_t index;
  } kScales[] = {{2.0f, 0}, {1.0f, 0}, {0.3f, 1}, {0.25f, 1}, {1.0f / 6, 2}, {0.05f, 4}, {1.0f / 500, 7}, {0.001f, -5}};
  for (const auto& c : kScales) EXPECT_EQ(vb::SetupDrawingScaleIndex(c.scale, -5), c.index) << c.scale;
}

TEST(SetupLists, ButtonMethodsFillTheirCodes) {
  const struct {
    bool four;
    int16_t method, button;
    bool fills;
    const char* code;
  } kCases[] = {
      {false, 0, 15, true, "F"},  {false, 2, 15, true, "@"}, {false, 3, 0, true, "14"}, {false, 4, 1, true, " "},
      {true, 1, 3, true, "8"},    {true, 0, 2, true, "2"},   {true, 0, 4, false, ""},   {true, 2, 0, false, ""},
      {true, 4, 0, false, ""},    {false, 5, 0, false, ""},  {false, 0, 16, false, ""},
  };
  for (const auto& c : kCases) {
    std::string code = "kept";
    EXPECT_EQ(vb::SetupButtonCode(c.four, c.method, c.button, code), c.fills) << c.method << " " << c.button;
    EXPECT_EQ(code, c.fills ? c.code : "kept");
  }
}

TEST(SetupLists, TypedResolutionsAndNetworkPathsAreChecked) {
  const struct {
    const char* text;
    bool ok;
    int16_t value;
  } kResolutions[] = {{"1016 lpi", true, 1016}, {" 200  lpi", true, 200}, {"1 lpi", true, 1},
                      {"32767 lpi", true, 32767}, {"0 lpi", false, 7},        {"40000 lpi", false, 7},
                      {"032767 lpi", false, 7},   {"12a lpi", false, 7},      {"1016", false, 7},
                      {"lpi", false, 7}};
  for (const auto& c : kResolutions) {
    int16_t r = 7;
    EXPECT_EQ(vb::ParseSetupResolution(c.text, r), c.ok) << c.text;
    EXPECT_EQ(r, c.value) << c.text;
  }
  std::string a = "a", d = "d";
  EXPECT_TRUE(vb::ParseNetworkPath("\\\\10.0.0.7\\Cutter", a, d));
  EXPECT_EQ(a, "10.0.0.7");
  EXPECT_EQ(d, "Cutter");
  EXPECT_TRUE(vb::ParseNetworkPath("\\\\h\\C", a, d));  // one character each is enough
  EXPECT_EQ(a + "|" + d, "h|C");
  for (const char* bad : {"\\\\host", "\\\\\\dev", "\\\\host\\", "C:\\host\\dev", "\\\\ho*st\\dev", "\\\\host\\d\"ev"}) {
    std::string x = "x", y = "y";
    EXPECT_FALSE(vb::ParseNetworkPath(bad, x, y)) << bad;
    EXPECT_EQ(x + y, "xy");
  }
}

TEST(SetupLists, TheBatchFileCopiesToTheNetworkPath) {
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / "setup_lists_batch";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string folder = dir.string() + "/";
  std::string error;
  ASSERT_TRUE(vb::WriteNetworkCopyBatchFile("\\\\srv\\Big Plotter", folder, &error)) << error;
  std::ifstream in(dir / "AutoCopyNet.Bat", std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  EXPECT_EQ(s.str(), "@ECHO OFF\r\nCOPY Current.Plt \"\\\\srv\\Big Plotter\"\r\nEXIT\r\n");
  EXPECT_FALSE(vb::WriteNetworkCopyBatchFile("C:\\Plots", folder, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(vb::WriteNetworkCopyBatchFile("\\\\srv\\dev", folder + "missing/", &error));
  std::filesystem::remove_all(dir);
}

}  // namespace
