// Screen.Stp: written and read back whole, and read safely when it is
// missing, short or damaged; the drawing cursor against the background.
#include "cad/shell/screen_file.h"

#include "cad/command/router.h"

#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu::shell;
using tamsu::command::CursorForBackground;
using tamsu::command::SetDrawingCursor;

struct ScreenFileTest : ShellFixture {
  const std::string path = "C:\\ProTamsu\\DazEdev\\Setup\\eScreen.Stp";
};

ScreenLayout Unusual() {
  ScreenLayout L;
  L.switches = {1, 1, 0, 1, 0, 1, 0, 3, 0, 1, 0};
  L.BackgroundColour = 0xFFFFFF;
  L.GeometryColour = 0x123456, L.PatternColour = 0x654321, L.DimensionColour = 0x0000FF;
  L.TextColour = 0x00FF00, L.HatchColour = 0xFF0000;
  L.LineType = 3, L.CursorShape = 2, L.CmmdAreaOption = 2, L.LifeSizeOption = 1;
  L.ScreenCalibration = 1.0625f;
  L.CmmdToolbarAtBottom = 1, L.ParaToolbarAtBottom = 0, L.MessToolbarAtBottom = 1, L.KbdToolbarAtBottom = 1;
  L.LeftRightOption = 1, L.CommandBarMode = 2, L.DrawAreaOption = 1;
  L.CmmdButtonHidden[0] = L.CmmdButtonHidden[33] = 1;
  L.ParaButtonHidden[39] = 1;
  L.MessKbdButtonHidden[4] = L.MessKbdButtonHidden[34] = 1;
  return L;
}

TEST_F(ScreenFileTest, WrittenAndReadBackIsTheSame) {
  ScreenLayout a = Unusual();
  const WindowPlace place{2, 1234.5f, 600, 15000, 11000};
  WriteScreenFile(path, a, place, 9);
  const std::string first = Get("DazEdev/Setup/eScreen.Stp");
  EXPECT_EQ(std::count(first.begin(), first.end(), '\n'), 143);
  EXPECT_EQ(first.substr(0, 9), "9\r\n1\r\n1,0");

  ScreenLayout b;
  WindowPlace got;
  EXPECT_EQ(ReadScreenFile(path, b, got), 143);
  WriteScreenFile(path, b, got, 9);
  EXPECT_EQ(Get("DazEdev/Setup/eScreen.Stp"), first);
  EXPECT_EQ(got.state, 2);
  EXPECT_EQ(got.left, 1234.5f);
}

TEST_F(ScreenFileTest, AllLayersAreShownWhateverLineTwoHolds) {
  ScreenLayout a = Unusual();
  a.switches.ShowAllLayers = 0;
  WriteScreenFile(path, a, WindowPlace{}, 7);
  ScreenLayout b;
  b.switches.ShowAllLayers = 0;
  WindowPlace got;
  ReadScreenFile(path, b, got);
  EXPECT_EQ(b.switches.ShowAllLayers, 1);
}

// A line that is missing, damaged or out of range ends the reading there:
// it and the lines after it keep what they had (the built-in defaults).
TEST_F(ScreenFileTest, ShortOrDamagedFilesKeepTheRestAsItWas) {
  const std::string head = "7\r\n0\r\n1,0,0\r\n0,1,0,1,0,0,0\r\n2,0,1,0,0,0,0\r\n";
  const std::string colours = "16777215,0,255,65280,16711680,65535,0,0\r\n";
  const std::string tail = "1,0,0\r\n3,0,0\r\n0\r\n300,200,12000,9000,0,0\r\n1,0,1.5,0,0,0\r\n0,0,0,0,1,0,1\r\n";
  const struct {
    std::string file;
    int lines;
    int32_t background;
    int16_t cmmdArea;
    int16_t leftRight;
  } kCases[] = {
      {"", 0, 0x000000, 0, 0},                                   // missing: the defaults
      {head, 5, 0x000000, 0, 0},                                 // stops after line 5
      {head + "16777215,0,abc\r\n" + tail, 5, 0x000000, 0, 0},   // damaged colours
      {head + colours + tail, 12, 0xFFFFFF, 1, 1},               // twelve lines are whole
      {head + colours + "1,0,0\r\n3,0,0\r\n0\r\n300,200,12000,9000,0,0\r\n7,0,1.5,0,0,0\r\n0,0,0,0,1,0,1\r\n", 10,
       0xFFFFFF, 0, 0},                                          // seven palette columns do not exist
      {head + colours + "1,0,0\r\n3,0,0\r\n0\r\n300,200,12000,9000,0,0\r\n1,0,1.5,0,0,0\r\n0,0,0,0,2,0,1\r\n", 11,
       0xFFFFFF, 1, 0},                                          // no third left-right layout
  };
  for (const auto& c : kCases) {
    if (c.file.empty()) fs::remove(Host("DazEdev/Setup/eScreen.Stp"));
    else Put("DazEdev/Setup/eScreen.Stp", c.file);
    ScreenLayout L;
    L.CmmdButtonHidden[5] = 1;
    WindowPlace place;
    EXPECT_EQ(ReadScreenFile(path, L, place), c.lines) << c.file;
    EXPECT_EQ(L.BackgroundColour, c.background) << c.file;
    EXPECT_EQ(L.CmmdAreaOption, c.cmmdArea) << c.file;
    EXPECT_EQ(L.LeftRightOption, c.leftRight) << c.file;
    EXPECT_EQ(L.CmmdButtonHidden[5], 1) << c.file;  // no button table in any of them
  }
}

// A value no screen can use (an infinite or huge window, a colour outside
// 0..&HFFFFFF, a calibration far from 1) takes its default; the values around
// it and the lines after it are kept.
TEST_F(ScreenFileTest, UnusableValuesTakeTheirDefaults) {
  const std::string head = "7\r\n0\r\n1,0,0\r\n0,1,0,1,0,0,0\r\n2,0,1,0,0,0,0\r\n";
  const std::string tail = "0,0,0,0,1,0,1\r\n";
  const ScreenLayout d;
  const WindowPlace dp;
  const struct {
    std::string colours, place, palette;
    int32_t background, geometry;
    float left, width, calibration;
  } kCases[] = {
      {"16777215,255,0,0,0,0,0,0", "300,200,12000,9000,0,0", "1,0,1.5,0,0,0", 0xFFFFFF, 255, 300, 12000, 1.5f},
      {"16777216,-1,0,0,0,0,0,0", "300,200,12000,9000,0,0", "1,0,1.5,0,0,0", d.BackgroundColour, d.GeometryColour,
       300, 12000, 1.5f},
      {"0,255,0,0,0,0,0,0", "300,200,1500000,1500000,0,0", "1,0,3E+38,0,0,0", 0, 255, dp.left, dp.width, 1},
      {"0,255,0,0,0,0,0,0", "3E+38,200,12000,9000,0,0", "1,0,0,0,0,0", 0, 255, dp.left, dp.width, 1},
      {"0,255,0,0,0,0,0,0", "300,200,0,-5,0,0", "1,0,-2,0,0,0", 0, 255, dp.left, dp.width, 1},
      {"0,255,0,0,0,0,0,0", "300,200,0,9000,0,0", "1,0,1.5,0,0,0", 0, 255, dp.left, dp.width, 1.5f},
      {"0,255,0,0,0,0,0,0", "300,200,12000,0,0,0", "1,0,1.5,0,0,0", 0, 255, dp.left, dp.width, 1.5f},
      {"0,255,0,0,0,0,0,0", "300,200,1,1,0,0", "1,0,1.5,0,0,0", 0, 255, 300, 1, 1.5f},  // the smallest window
      // As far off as a pixel count of 16 bits reaches.
      {"0,255,0,0,0,0,0,0", "491505,200,12000,9000,0,0", "1,0,1.5,0,0,0", 0, 255, 491505, 12000, 1.5f},
  };
  for (const auto& c : kCases) {
    const std::string file = head + c.colours + "\r\n1,0,0\r\n3,0,0\r\n0\r\n" + c.place + "\r\n" + c.palette +
                             "\r\n" + tail;
    Put("DazEdev/Setup/eScreen.Stp", file);
    ScreenLayout L;
    WindowPlace place;
    EXPECT_EQ(ReadScreenFile(path, L, place), 12) << file;
    EXPECT_EQ(L.BackgroundColour, c.background) << file;
    EXPECT_EQ(L.GeometryColour, c.geometry) << file;
    EXPECT_EQ(place.left, c.left) << file;
    EXPECT_EQ(place.width, c.width) << file;
    EXPECT_EQ(L.ScreenCalibration, c.calibration) << file;
    EXPECT_EQ(L.LeftRightOption, 1) << file;  // the last line still read
  }
}

// A window the screen cannot hold goes to the default place, made smaller
// on a small screen; one that fits, or stands a frame's width off, stays.
TEST_F(ScreenFileTest, TheWindowIsPutOnTheScreen) {
  const WindowPlace dp;
  const struct {
    WindowPlace in;
    int32_t w, h;
    WindowPlace want;
  } kCases[] = {
      {{0, 1500, 900, 15000, 11000}, 1280, 1024, {0, 1500, 900, 15000, 11000}},
      {{2, -60, -60, 19320, 15480}, 1280, 1024, {2, -60, -60, 19320, 15480}},  // maximised
      {{0, 40000, 900, 15000, 11000}, 1280, 1024, {0, dp.left, dp.top, dp.width, dp.height}},
      {{0, 0, 0, 60000, 11000}, 1280, 1024, {0, dp.left, dp.top, dp.width, dp.height}},
      {{0, 0, 0, 60000, 11000}, 800, 600, {0, 0, 0, 12000, 9000}},
      {{0, 40000, 900, 15000, 11000}, 0, 0, {0, 40000, 900, 15000, 11000}},  // screen unknown
  };
  for (const auto& c : kCases) {
    WindowPlace got = c.in;
    FitWindowOnScreen(got, c.w, c.h);
    EXPECT_EQ((std::array{got.left, got.top, got.width, got.height}),
              (std::array{c.want.left, c.want.top, c.want.width, c.want.height}))
        << c.in.left << " " << c.in.width << " on " << c.w;
    EXPECT_EQ(got.state, c.in.state);
  }
}

TEST_F(ScreenFileTest, TheDefaultsAreReadable) {
  const ScreenLayout L;
  for (int32_t c : {L.GeometryColour, L.PatternColour, L.DimensionColour, L.TextColour, L.HatchColour})
    EXPECT_NE(c, L.BackgroundColour);
  EXPECT_GE(kDefaultWindowWidth, 4800);
  EXPECT_GE(kDefaultWindowHeight, 3600);
}

TEST_F(ScreenFileTest, TheCursorStandsOutAgainstTheBackground) {
  const struct { int32_t colour; int16_t cursor; } kCursors[] = {
      {0x000000, 1}, {0xFFFFFF, 2}, {0x0000FF, 3},  // black, white, red
      {0x808080, 1}, {0x00FFFF, 3},                 // grey, yellow (blue below 64)
      {0x64C8C8, 2},                                // RGB(200, 200, 100)
      {0xFFFF3C, 1},                                // RGB(60, 255, 255): red too dark to count
  };
  for (const auto& c : kCursors) EXPECT_EQ(CursorForBackground(c.colour), c.cursor) << std::hex << c.colour;
  p.shell.layout.BackgroundColour = 0xFFFFFF;
  p.command.DrawingCursorIndex = 9;  // the pan cursor stays
  SetDrawingCursor(p);
  EXPECT_EQ(p.command.DrawingCursorIndex, 9);
  p.command.DrawingCursorIndex = 0;
  SetDrawingCursor(p);
  EXPECT_EQ(p.command.DrawingCursorIndex, 2);
}

}  // namespace
}  // namespace shelltest
