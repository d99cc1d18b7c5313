// CadPara.Stp, the working parameters: written and read back whole, the
// optional mold line, the packed keep-notch option, the values the reading
// derives, and a damaged, missing or unwritable file.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "cad/program.h"
#include "cad/settings/settings.h"
#include "cad/words/messages.h"
#include "platform/paths.h"
#include "testing/program_fixture.h"

namespace {

namespace fs = std::filesystem;
namespace st = tamsu::settings;
using tamsu::Program;

struct CadParametersTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    fs::create_directories(drive / "ProTamsu/DazEdev/Setup");
  }
  fs::path File() const { return platform::HostPath(st::kCadParametersFile); }
  void PutFile(const std::string& bytes) { std::ofstream(File(), std::ios::binary) << bytes; }
  std::string GetFile() const { return ReadHost(File()); }
  // The file cut after line n.
  std::string Lines(const std::string& file, int n) {
    size_t a = 0;
    for (int i = 0; i < n; ++i) a = file.find("\r\n", a) + 2;
    return file.substr(0, a);
  }
};

// A value in nearly every field, none of them the default.
void Unusual(Program& p) {
  p.files.MarkSeamXorPiece = 1, p.files.MarkPiece = 0, p.files.MarkNotch = 0, p.files.MarkGrainDirection = 0;
  p.garmentDivision = {2, 12, 3, 40};
  p.grading.PlusGD = 1, p.grading.ViewProcessMode = 1, p.grading.GridColourScheme = 4;
  p.shell.UndoSaveOption = 1;
  p.settings.PaperLength = 812.5f, p.settings.PaperWidth = 160.25f;
  p.plot.PlotDrawingSize = {120.5f, 0.1f};
  p.plot.PlotFixPenFlag = 1, p.plot.PlotRelativePenFlag = 0, p.plot.PlotColourPenFlag = 0;
  p.plot.PlotClassPens = {1, 2, 3, 4, 5, 6};
  p.plot.PlotFrameFlag = 1, p.plot.PaperRotation = 270, p.plot.PlotFileName = "C:\\Plots\\Shirt, long.Plt";
  p.plot.PlotOnlySaveFlag = 1, p.settings.PaperRatioLength = 1.0625f, p.settings.PaperRatioWidth = 0.99f;
  p.plot.PrintOrientation = 1, p.plot.ColourPrintFlag = 1, p.plot.PictureFileName = "C:\\Pic\\a.bmp";
  p.work.CurveModeFlag = 1, p.settings.CurveSectionCount = 7, p.drafting.ArcStepMode = 2;
  p.drafting.ArcStepValue = 15, p.pieces.ViewPatternControls = 1, p.digitizer.ViewMaxPcsOption = 1;
  p.drafting.RelativeCoordinates = 1, p.pieces.ViewSeamControls = 1;
  p.digitizer.DependSizeOption = 1, p.digitizer.GradeDisplayIncrement = 1, p.digitizer.GradeInputIncrement = 1;
  p.pieces.PieceGradeMethod = 1, p.digitizer.GradeRatioMode = 1;
  p.digitizer.ModifyNotchMode = 2, p.digitizer.SeeAllDigitizedPieces = 1, p.digitizer.IncludePointsOption = 1;
  p.digitizer.DirectModifyOption = 1;
  p.digitizer.GradeMethod = 3, p.digitizer.GradePointLabelMode = 4, p.digitizer.GradeSourceOption = 2;
  p.pieces.TraceCurveOption = 1, p.pieces.ModifyOption = 2, p.pieces.MeasureControlPoints = 1;
  p.pieces.SetApartOption = 1, p.pieces.KeepSeamOn = 1, p.pieces.KeepSeamWidth = 1.25f;
  p.pieces.KeepSeamRuleName = "SA1", p.pieces.KeepNotchTens = 4, p.pieces.KeepNotchUnits = 2;
  p.pieces.FacingValue = 3.5f, p.command.AutoCurveMode = 1;
  p.settings.SeamValue = 1.5f, p.settings.NotchKind = 3, p.settings.NotchValue = 0.75f;
  p.translate.ShowSizeCode = 1, p.translate.NamePositionOption = 2, p.translate.UseLabelParams = 1;
  p.settings.PieceNameSize = 2.5f, p.settings.PieceNameAngle = 90, p.settings.PieceNameTextKind = 1;
  p.settings.PieceStyleFont = {"Courier New", 136, -16, 12, 700, 1, 2, 49};
  p.translate.ShowGrain = 0, p.translate.DoubleGrainFlag = 1, p.translate.DependentGrainText = 1;
  p.settings.DimTextSize = 0.4f, p.settings.DisplayDigits = 3;
  p.settings.TextDirection = 1, p.settings.TextCharSpacing = 0.3f, p.settings.TextLineSpacing = 0.6f;
  p.settings.TextWidth = 0.45f, p.settings.TextHeight = 0.8f, p.settings.TextAngle = 30, p.settings.TextKind = 2;
  auto& font = p.drafting.TextFontRecord;
  font.FaceName = {'M', 'i', 'n', 'g', 'L', 'i', 'U'};
  font.CharSet = 136, font.Height = -24, font.Width = 11, font.Weight = 700;
  font.Italic = 1, font.Quality = 2, font.PitchAndFamily = 49;
  p.settings.HatchConnect = 1, p.settings.HatchNearConnect = 1, p.settings.HatchAngle = 30;
  p.settings.HatchSpacing = 0.25f, p.settings.HatchKind = 2, p.drafting.HatchAngle2 = 120;
  p.drafting.HatchSpacing2 = 0.5f;
  p.workspace.ElementMergeOption = 1, p.workspace.KeepSelection = 0, p.workspace.DuplicateWorkspace = 1;
  p.workspace.RepeatCount = 5;
  p.translate.MoldWidth = 12.5f, p.translate.MoldCornerRadius = 0.5f, p.translate.MoldFrameDistances = {1, 2, 3, 4};
}

TEST_F(CadParametersTest, WrittenAndReadBackKeepsEveryValue) {
  Unusual(p);
  p.settings.PendingEliminateMode = 3;  // written, not read back
  p.digitizer.SelectPointAndPiece = 0;  // read back as "See All Pdg"
  p.digitizer.ArrDigiSlots.CurrentFrame = 3;  // written, not read back
  ASSERT_TRUE(st::WriteCadParameters(p));
  const std::string file = GetFile();
  size_t line9 = 0;
  for (int n = 0; n < 8; ++n) line9 = file.find('\n', line9) + 1;
  EXPECT_EQ(file.substr(line9, 2), "3,") << "line 9 begins with the tablet frame";
  EXPECT_EQ(std::count(file.begin(), file.end(), '\n'), 26);
  EXPECT_EQ(file.substr(0, 17), "1,0,1,0,1,1,0,0\r\n");
  EXPECT_NE(file.find("\r\n1,2,1,0,3,0,0,0\r\n"), std::string::npos);       // line 12: the mode written
  EXPECT_NE(file.find("1,1,1.25,\"SA1\",42,0,0,0\r\n"), std::string::npos);  // keep-notch 4 and 2 as 42
  EXPECT_NE(file.find("\r\n1,0,1,0,0,0,1,1\r\n"), std::string::npos);       // line 3 with its constant 1

  auto q = std::make_unique<Program>();
  q->os = p.os;
  q->messages.Recorder = p.messages.Recorder;
  st::ReadCadParameters(*q);
  EXPECT_EQ(q->pieces.KeepNotchTens, 4);
  EXPECT_EQ(q->pieces.KeepNotchUnits, 2);
  EXPECT_EQ(q->settings.PendingEliminateMode, 0);
  EXPECT_EQ(q->digitizer.ArrDigiSlots.CurrentFrame, 1);
  EXPECT_EQ(q->digitizer.SelectPointAndPiece, 1);
  EXPECT_EQ(q->plot.PlotFileName, "C:\\Plots\\Shirt, long.Plt");
  EXPECT_EQ(q->translate.MoldFrameDistances, (std::array<float, 4>{1, 2, 3, 4})) << "each distance in its own place";
  EXPECT_EQ(q->plot.PlotDrawingSize, (std::array<float, 2>{120.5f, 0.1f})) << "the plot region's length and width";
  const auto& font = q->drafting.TextFontRecord;
  EXPECT_EQ(font.Height, -24);
  EXPECT_EQ(font.Width, 11);
  EXPECT_EQ(font.Weight, 700);
  EXPECT_EQ(font.PitchAndFamily, 49);
  EXPECT_EQ(q->settings.PieceStyleFont.Points, 12);
  EXPECT_TRUE(messages.empty());
  // Every value the file keeps comes back: the second program writes the
  // same file.
  q->settings.PendingEliminateMode = 3;
  q->digitizer.SelectPointAndPiece = 0;
  q->digitizer.ArrDigiSlots.CurrentFrame = 3;
  ASSERT_TRUE(st::WriteCadParameters(*q));
  EXPECT_EQ(GetFile(), file);
}

TEST_F(CadParametersTest, ValuesTheReadingDerives) {
  Unusual(p);
  p.garmentDivision = {0, 12, 0, 40};  // modes 0: no division, so no lengths
  p.digitizer.GradePointLabelMode = 7;   // written and read as 0
  p.plot.PlotDrawingSize = {0, 0};       // unset: the width as the integer 0
  ASSERT_TRUE(st::WriteCadParameters(p));
  EXPECT_EQ(p.digitizer.GradePointLabelMode, 0);
  EXPECT_NE(GetFile().find("\r\n812.5,160.25,0,0,1,0,0,0\r\n"), std::string::npos);
  std::string file = GetFile();
  file.replace(file.find("\r\n3,0,0,0,0,0,2,0\r\n"), 19, "\r\n3,9,0,0,0,0,2,0\r\n");  // label mode 9
  PutFile(file);
  p.garmentDivision = {1, 5, 1, 6};
  st::ReadCadParameters(p);
  EXPECT_EQ(p.garmentDivision.GroupDivideLength, 0);
  EXPECT_EQ(p.garmentDivision.FileDivideLength, 0);
  EXPECT_EQ(p.digitizer.GradePointLabelMode, 0);
}

// The paper's turn is kept as its check box's state: 1 is 90 degrees, 2 is
// 270, anything else an unturned paper.
TEST_F(CadParametersTest, ThePaperTurnIsReadFromItsState) {
  Unusual(p);
  ASSERT_TRUE(st::WriteCadParameters(p));
  const std::string whole = GetFile();
  const std::string line6 = "\r\n1,2,\"C:\\Plots";
  ASSERT_NE(whole.find(line6), std::string::npos) << whole;
  const struct {
    const char* state;
    int16_t rotation;
  } kCases[] = {{"0", 0}, {"1", 90}, {"2", 270}, {"7", 0}, {"-1", 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.state);
    std::string file = whole;
    file.replace(file.find(line6), line6.size(), "\r\n1," + std::string(c.state) + ",\"C:\\Plots");
    PutFile(file);
    p.plot.PaperRotation = 90;
    st::ReadCadParameters(p);
    EXPECT_EQ(p.plot.PaperRotation, c.rotation);
  }
  // Each turn the window offers is written as its state and comes back.
  for (const int16_t rotation : {0, 90, 270}) {
    SCOPED_TRACE(rotation);
    p.plot.PaperRotation = rotation;
    ASSERT_TRUE(st::WriteCadParameters(p));
    p.plot.PaperRotation = 45;
    st::ReadCadParameters(p);
    EXPECT_EQ(p.plot.PaperRotation, rotation);
  }
  EXPECT_TRUE(messages.empty());
}

// A text font's face holds 31 characters: a name of 31 comes back whole, a
// longer one as its first 31.
TEST_F(CadParametersTest, AFaceNameIsKeptToItsLastPlace) {
  Unusual(p);
  ASSERT_TRUE(st::WriteCadParameters(p));
  const std::string whole = GetFile();
  ASSERT_NE(whole.find("\"MingLiU\""), std::string::npos);
  const std::string thirtyOne = "Ming Light Traditional Chinese1";
  ASSERT_EQ(thirtyOne.size(), 31u);
  const struct {
    std::string name;
    std::string kept;
  } kCases[] = {{thirtyOne, thirtyOne}, {thirtyOne + "23456789", thirtyOne}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string file = whole;
    file.replace(file.find("\"MingLiU\""), 9, "\"" + c.name + "\"");
    PutFile(file);
    st::ReadCadParameters(p);
    const auto& face = p.drafting.TextFontRecord.FaceName;
    EXPECT_EQ(std::string(face.data(), strnlen(face.data(), face.size())), c.kept);
  }
}

// Lines 25 and 26 are read only when the file goes on: an older file of 24
// lines is read whole and the mold values stay; a file that ends earlier,
// or holds a value of the wrong kind, changes nothing and is told.
TEST_F(CadParametersTest, ShortAndDamagedFiles) {
  Unusual(p);
  ASSERT_TRUE(st::WriteCadParameters(p));
  const std::string whole = GetFile();
  std::string wrongKind = whole;
  wrongKind.replace(wrongKind.find("\"SA1\""), 5, "\"SA1\",x");  // the keep-notch field becomes a text
  std::string badByte = whole;
  badByte.replace(badByte.find("\"Courier New\",136"), 17, "\"Courier New\",300");
  std::string lastByte = Lines(whole, 24);
  lastByte.replace(lastByte.find("\"Courier New\",136"), 17, "\"Courier New\",255");
  const struct {
    std::string file;
    bool taken;
    bool told;
  } kCases[] = {
      {Lines(whole, 24), true, false},
      {Lines(whole, 25), true, true},  // line 25 without 26: lines 1 to 24 stay taken
      {Lines(whole, 23), false, true},
      {Lines(whole, 5) + "1,2,3", false, true},
      {wrongKind, false, true},
      {badByte, false, true},
      {lastByte, true, false},  // 255 is still a byte
      {"", false, true},
  };
  for (const auto& c : kCases) {
    p = Program{};  // a fresh program for each file
    SetUp();
    messages.clear();
    PutFile(c.file);
    p.translate.MoldWidth = 7;
    st::ReadCadParameters(p);
    EXPECT_EQ(p.pieces.KeepSeamRuleName, c.taken ? "SA1" : "") << c.file;
    EXPECT_EQ(p.settings.PaperLength, c.taken ? 812.5f : tamsu::settings::Settings{}.PaperLength) << c.file;
    EXPECT_EQ(p.translate.MoldWidth, 7) << c.file;
    EXPECT_EQ(messages.size(), c.told ? 1u : 0u) << c.file;
    if (c.told) {
      EXPECT_EQ(messages[0], tamsu::words::kMsgPreparedError);
      EXPECT_NE(messageTexts[0].find("CadPara.Stp"), std::string::npos) << messageTexts[0];
    }
  }
}

TEST_F(CadParametersTest, AMissingFileChangesNothingSilently) {
  p.translate.MoldWidth = 7;
  st::ReadCadParameters(p);
  EXPECT_EQ(p.translate.MoldWidth, 7);
  EXPECT_TRUE(messages.empty());
}

// A full disk (a file size limit stands in) or a folder in the file's place:
// message 1000, no false success, and the old file stays whole.
TEST_F(CadParametersTest, AFailedWriteKeepsTheOldFileAndIsTold) {
  PutFile("old\r\n");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  small.rlim_cur = 200;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const bool written = st::WriteCadParameters(p);
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(written);
  EXPECT_EQ(GetFile(), "old\r\n");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], tamsu::words::kMsgPreparedError);

  fs::remove(File());
  fs::create_directories(File());
  EXPECT_FALSE(st::WriteCadParameters(p));
  EXPECT_EQ(messages.size(), 2u);
}

// With AutoSaveParameters set, a settings read first saves the working
// parameters and then reads them back over what the settings file holds.
TEST_F(CadParametersTest, ASettingsReadKeepsTheWorkingParameters) {
  p.settings.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
  p.settings.AutoSaveParameters = 1;
  p.settings.SeamValue = 2.75f;
  p.pieces.FacingValue = 4.5f;
  ASSERT_TRUE(st::WriteSetupFile(p));
  p.settings.SeamValue = 1;
  p.pieces.FacingValue = 0;
  ASSERT_TRUE(st::WriteCadParameters(p));
  p.pieces.FacingValue = 6;
  st::ReadSetupFile(p);  // writes CadPara.Stp with 6, reads it back
  EXPECT_EQ(p.pieces.FacingValue, 6);
  EXPECT_EQ(p.settings.SeamValue, 1);  // CadPara.Stp's value over Setup.set's 2.75
  EXPECT_TRUE(messages.empty());
}

}  // namespace
