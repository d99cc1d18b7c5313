// Setup.set and the settings block of graph files read and written through
// the settings procedures on a temporary drive; the rescue copies of the
// work files and the delayed elimination line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/settings/settings.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"
#include "testing/program_fixture.h"

namespace {

namespace fs = std::filesystem;
using tamsu::settings::Settings;
namespace st = tamsu::settings;

constexpr const char* kSetup = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
constexpr const char* kOther = "C:\\ProTamsu\\DazEdev\\Setup\\Other.set";

std::string ShippedSetup() {
  std::ifstream in(fs::path(std::getenv("PROTAMSU_SOURCE_DIR") ? std::getenv("PROTAMSU_SOURCE_DIR") : ".") / "data/defaults/Setup.set", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The shipped file with line `n` (1-based) replaced, or cut after it.
std::string WithLine(int n, const std::string& text) {
  std::string s = ShippedSetup();
  size_t a = 0;
  for (int i = 1; i < n; ++i) a = s.find("\r\n", a) + 2;
  const size_t b = s.find("\r\n", a);
  return s.replace(a, b - a, text);
}
std::string CutAfter(int n) {
  std::string s = ShippedSetup();
  size_t a = 0;
  for (int i = 0; i < n; ++i) a = s.find("\r\n", a) + 2;
  return s.substr(0, a);
}

struct SetupFileTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    fs::create_directories(drive / "ProTamsu/DazEdev/Setup");
    p.settings.SetupFilePath = kSetup;
  }
  void PutSetup(const std::string& bytes, const char* path = kSetup) {
    std::ofstream(platform::HostPath(path), std::ios::binary) << bytes;
  }
  std::string GetSetup(const char* path = kSetup) { return ReadHost(platform::HostPath(path)); }
  // What the writer makes of `s`.
  std::string Written(const Settings& s) {
    const Settings keep = p.settings;
    p.settings = s;
    p.settings.SetupFilePath = kOther;
    EXPECT_TRUE(st::WriteSetupFile(p));
    p.settings = keep;
    return GetSetup(kOther);
  }
};

TEST_F(SetupFileTest, TheBuiltInSettingsAreTheShippedFileAndAMissingFileKeepsThem) {
  PutSetup(ShippedSetup());
  st::ReadSetupFile(p);
  const std::string shipped = Written(p.settings);
  EXPECT_EQ(Written(Settings{}), shipped);
  p.settings = Settings{};
  p.settings.SetupFilePath = kSetup;
  fs::remove(platform::HostPath(kSetup));
  st::ReadSetupFile(p);  // no Setup.set
  EXPECT_EQ(Written(p.settings), shipped);
  EXPECT_NE(p.settings.UnitFactor, 0);
  EXPECT_NE(p.settings.AngleFactor, 0);
  EXPECT_EQ(p.viewScale.BaseUnitsPerPixel, static_cast<float>(1 / ((2.0 / 3) * 1 * 10)));
}

TEST_F(SetupFileTest, AFileAndAnEmbeddedBlockRoundTrip) {
  Settings& s = p.settings;
  s.DrawingCount = 20000, s.DrawingScale = 0.25f, s.PaperSizeIndex = 3, s.UnitFactor = 25.4f, s.UnitName = "in";
  s.TraceInputSetup = {32, "4800,E,7,1", 4, 500, "%x,%y"};
  s.PlotterSetupTable[3] = {84, "9600,N,8,1", 2, 300, "\\\\host\\plot"};
  s.DigitizerButtonMode = 152;
  for (int i = 0; i < 16; ++i) s.DigitizerButtonTable[i] = "B" + std::to_string(i);
  s.EnglishWords = 0, s.CurrentPlotterSlot = 3, s.LoadRotation = 180, s.PlotFolder = "D:\\Plots\\";
  s.PieceStyleFont = {"Times", 1, -20, 15, 700, 1, 2, 18};
  const std::string bytes = Written(s);

  Settings back;
  p.settings = back;
  p.settings.SetupFilePath = kOther;
  st::ReadSetupFile(p);
  EXPECT_EQ(Written(p.settings), bytes);
  EXPECT_EQ(p.settings.DigitizerButtonTable[15], "B15");
  EXPECT_EQ(p.settings.EnglishWords, 0);

  // The same values inside a graph file, between the two marker records.
  {
    vb::TextWriter w("C:\\ProTamsu\\Temp\\Block.Gph");
    w.Write(int16_t{6}, "before");
    st::WriteSetupFile(p, w);
    w.Write(int16_t{7}, "after");
    w.Close();
  }
  vb::TextReader r("C:\\ProTamsu\\Temp\\Block.Gph");
  EXPECT_EQ(r.InputInteger(), 6);
  EXPECT_EQ(r.InputString(), "before");
  Settings into;
  st::ReadSetupFile(p, r, into);
  EXPECT_EQ(Written(into), bytes);
  EXPECT_EQ(r.InputInteger(), 7) << "the caller's file goes on after the end record";
}

TEST_F(SetupFileTest, AFaultInsideAnEmbeddedBlockGoesToTheCallerAndChangesNothing) {
  PutSetup("999,\"Start Save Setup File\"\r\n6\r\n30000,1,0,0,0\r\n10,\"cm\"\r\nnot a number\r\n", kOther);
  vb::TextReader r(kOther);
  Settings into;
  into.PaperLength = 42;
  EXPECT_THROW(st::ReadSetupFile(p, r, into), vb::Error);
  EXPECT_EQ(into.PaperLength, 42);
  EXPECT_EQ(into.DrawingCount, 60000);
}

// One table for the layouts the reader meets.
TEST_F(SetupFileTest, TheReaderTakesEveryVersionAndEndsAtAFault) {
  Settings before;
  before.CurrentPlotterSlot = 2;
  before.PlotterSetupTable[2].DeviceCode = 55;
  before.DigitizerButtonTable[5] = "kept";
  before.PieceStyleFont.FaceName.clear();
  // Versions 1 to 5 in the old layout: a scale below 3000 as their first value.
  const std::string oldLayout =
      "3\r\n.25,2,0,0,25.4,1,0,0,%T,%D,%P,\"x\",\"u\",\"a\",\"\",\"\",\"tc\",\"dc\",\"pc\"\r\n";
  const struct {
    const char* what;
    std::string file;
    std::function<void(const Settings&)> check;
  } kCases[] = {
      {"ends after line 22", CutAfter(22),
       [](const Settings& s) {
         EXPECT_EQ(s.CurrentPlotterSlot, 2);
         EXPECT_EQ(s.PlotterSetupTable[2].DeviceCode, 55);
         EXPECT_EQ(s.PieceStyleFont.FaceName, "Arial") << "an empty font takes the default";
         EXPECT_EQ(s.DspCorChk, 0);
       }},
      {"999 at line 29", WithLine(29, "999,0,0,0,0,3"),
       [](const Settings& s) {
         EXPECT_EQ(s.CurrentPlotterSlot, 2);
         EXPECT_EQ(s.PlotterSetupTable[2].DeviceCode, 55);
       }},
      {"version 7", WithLine(1, "7"), [](const Settings& s) { EXPECT_EQ(s.PlotterSetupTable[2].DeviceCode, 12); }},
      {"version 0", WithLine(1, "0"), [](const Settings& s) { EXPECT_EQ(s.CurrentPlotterSlot, 1); }},
      {"version 3 with 6000", WithLine(1, "3") .replace(3, 5, "6000"),
       [](const Settings& s) {
         EXPECT_EQ(s.DrawingCount, 6000);
         EXPECT_EQ(s.PlotterSetupTable[3].DeviceCode, 13);
       }},
      {"version 3, plotter 13", std::string(oldLayout).replace(oldLayout.find("%T"), 8, "3,5,13"),
       [](const Settings& s) {
         EXPECT_EQ(s.DrawingScale, 0.25f);
         EXPECT_EQ(s.UnitName, "in");
         EXPECT_EQ(s.AngleUnitName, "Rad");
         EXPECT_EQ(s.PlotterSetupTable[1].DeviceCode, 13);
         EXPECT_EQ(s.PlotterSetupTable[1].CommSettings, "9600,E,7,1");
         EXPECT_EQ(s.TraceInputSetup.DeviceCode, 13);
         EXPECT_EQ(s.TraceInputSetup.CommSettings, "9600,E,7,2");
         EXPECT_EQ(s.DigitizerSetup.DeviceCode, 25);
         EXPECT_EQ(s.DigitizerSetup.CommSettings, "9600,N,8,1");
         EXPECT_EQ(s.DigitizerSetup.TabletSizeIndex, 2);
         EXPECT_EQ(s.DspNameChk, 1);
       }},
      {"version 3, plotter 28", std::string(oldLayout).replace(oldLayout.find("%T"), 8, "9,5,28"),
       [](const Settings& s) {
         EXPECT_EQ(s.PlotterSetupTable[1].DeviceCode, 22);
         EXPECT_EQ(s.PlotterSetupTable[1].CommSettings, "9600,E,7,1");
         EXPECT_EQ(s.CurrentPlotterType, 2);
         EXPECT_EQ(s.TraceInputSetup.DeviceCode, 9);
         EXPECT_EQ(s.TraceInputSetup.CommSettings, "tc");
       }},
      {"version 3, plotter 11, digitizer model 1", std::string(oldLayout).replace(oldLayout.find("%T"), 8, "3,1,11"),
       [](const Settings& s) {
         EXPECT_EQ(s.PlotterSetupTable[1].DeviceCode, 11) << "ports 1, 3 and 5 stay";
         EXPECT_EQ(s.DigitizerSetup.DeviceCode, 21);
         EXPECT_EQ(s.DigitizerSetup.CommSettings, "9600,N,7,2");
       }},
      {"version 3, plotter 44", std::string(oldLayout).replace(oldLayout.find("%T"), 8, "3,7,44"),
       [](const Settings& s) {
         EXPECT_EQ(s.PlotterSetupTable[1].DeviceCode, 24) << "another port becomes 2";
         EXPECT_EQ(s.PlotterSetupTable[1].CommSettings, "19200,N,8,1");
         EXPECT_EQ(s.DigitizerSetup.CommSettings, "dc") << "no model: the file's own";
       }},
      {"version 3 with its folders and texts",
       std::string(oldLayout).replace(oldLayout.find("%T"), 8, "3,5,13") +
           "1234,0,0,0,0,\"sf\",\"zf\",\"pf\",\"gf\",0,0,0,\"ga\",\"mk\"\r\n"
           "0,0,0,0,0,0,0,0,7,3,0,1,2,3,4,5,6,0,-1,-1,45,2,1,0,0,0,0,0,0,100,120,1,0,2,0.75,0,0,0,0,0,0,1,160,0,1,1,1,1\r\n",
       [](const Settings& s) {
         EXPECT_EQ(s.DrawingCount, 1234);
         EXPECT_EQ(s.SetupFolder, "sf");
         EXPECT_EQ(s.GraphFolder, "gf");
         EXPECT_EQ(s.GarmentFolder, "ga");
         EXPECT_EQ(s.MarkerFolder, "mk");
         EXPECT_EQ(s.DimTextSize, 7);
         EXPECT_EQ(s.DisplayDigits, 3);
         EXPECT_EQ(s.TextAngle, 6);
         EXPECT_EQ(s.TextKind, 2) << "the old kind 0";
         EXPECT_EQ(s.HatchConnect, 1);
         EXPECT_EQ(s.HatchSpacing, 2);
         EXPECT_EQ(s.PaperWidth, 120);
         EXPECT_EQ(s.NotchValue, 0.75f);
         EXPECT_EQ(s.ClothWidth, 160);
         EXPECT_EQ(s.DspCorChk, 1);
       }},
      {"a 4-button table", WithLine(9, "1,0,30,\"a~b~c~d\",30,\"e~f~g~h\""),
       [](const Settings& s) {
         EXPECT_EQ(s.DigitizerButtonTable[3], "h");
         EXPECT_EQ(s.DigitizerButtonTable[5], "kept");
       }},
      {"a table shorter than its mode", WithLine(9, "1,0,30,\"a~b~c~d\",150,\"e~f\""),
       [](const Settings& s) {
         EXPECT_EQ(s.TraceButtonTable[0], "a");
         EXPECT_EQ(s.DigitizerButtonMode, 150) << "read before the fault";
         EXPECT_EQ(s.DigitizerButtonTable[0], "0");
         EXPECT_EQ(s.PlotFolder, "C:\\ProTamsu\\DazEdev\\Dora\\");
       }},
      {"a button mode above 159", WithLine(9, "1,0,160,\"a\",30,\"e~f~g~h\""),
       [](const Settings& s) { EXPECT_EQ(s.TraceButtonTable[0], "0"); }},
      {"a unit factor of 0", WithLine(3, "0,\"cm\"").replace(0, 1, "6"),
       [](const Settings& s) {
         EXPECT_EQ(s.UnitFactor, 10);
         EXPECT_EQ(s.DrawingCount, 60000);
         EXPECT_EQ(s.CurrentPlotterSlot, 1) << "slot 0 becomes 1 after a faulty read too";
       }},
  };
  for (const auto& c : kCases) {
    p.settings = before;
    p.settings.CurrentPlotterSlot = c.what == std::string("a unit factor of 0") ? 0 : 2;
    p.settings.PlotFolder = c.what == std::string("a table shorter than its mode") ? "" : before.PlotFolder;
    p.settings.SetupFilePath = kSetup;
    PutSetup(c.file);
    st::ReadSetupFile(p);
    SCOPED_TRACE(c.what);
    c.check(p.settings);
    EXPECT_GT(p.settings.UnitFactor, 0);
    EXPECT_GT(p.settings.AngleFactor, 0);
    EXPECT_GE(p.settings.CurveSectionCount, 1);
  }
}

// A drawing scale not above 0 and a screen paper outside A0..A4 take their
// defaults, from the file and from a drawing's block, as a section count
// below 1 does; the values in range are taken as they stand.
TEST_F(SetupFileTest, AScaleOrScreenPaperOutOfRangeTakesItsDefault) {
  const struct { const char* line; float scale; int16_t paper; } kCases[] = {
      {"60000,0,0,0,0", 1, 0},        {"60000,-0.25,2,0,0", 1, 2}, {"60000,0.25,-2,0,0", 0.25f, 0},
      {"60000,0.1,5,0,0", 0.1f, 0},    {"60000,0.002,4,0,0", 0.002f, 4},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.line);
    p.settings = Settings{};
    p.settings.SetupFilePath = kSetup;
    const std::string file = WithLine(2, c.line);
    PutSetup(file);
    st::ReadSetupFile(p);
    EXPECT_EQ(p.settings.DrawingScale, c.scale);
    EXPECT_EQ(p.settings.PaperSizeIndex, c.paper);
    EXPECT_EQ(p.settings.UnitFactor, 10) << "the rest of the file is read";
    PutSetup("999,\"Start Save Setup File\"\r\n" + file + "999,\"End Save Setup File\"\r\n", kOther);
    vb::TextReader r(kOther);
    Settings into;
    st::ReadSetupFile(p, r, into);
    EXPECT_EQ(into.DrawingScale, c.scale);
    EXPECT_EQ(into.PaperSizeIndex, c.paper);
  }
}

// The default section count the user keeps stands from 1 up; below 1 it
// takes the file's curve section count.
TEST_F(SetupFileTest, ADefaultSectionCountBelow1TakesTheCurveSectionCount) {
  for (const int16_t kept : {0, -2, 1, 2}) {
    SCOPED_TRACE(kept);
    p.settings = Settings{};
    p.settings.SetupFilePath = kSetup;
    p.settings.DefaultSectionCount = kept;
    PutSetup(ShippedSetup());
    st::ReadSetupFile(p);
    ASSERT_GT(p.settings.CurveSectionCount, 2) << "the shipped count tells the cases apart";
    EXPECT_EQ(p.settings.DefaultSectionCount, kept >= 1 ? kept : p.settings.CurveSectionCount);
  }
}

TEST_F(SetupFileTest, AWriteThatCannotBeDoneKeepsTheOldFile) {
  PutSetup("old");
  p.settings.UnitFactor = 0;
  EXPECT_FALSE(st::WriteSetupFile(p));
  EXPECT_EQ(GetSetup(), "old") << "settings never read are not written";
  EXPECT_TRUE(messages.empty());

  p.settings.UnitFactor = 10;
  p.settings.SetupFilePath = "C:\\ProTamsu\\NoFolder\\Setup.set";
  EXPECT_FALSE(st::WriteSetupFile(p));
  EXPECT_EQ(messages, std::vector<int16_t>{1000});
  p.settings.SetupFilePath = kSetup;
  EXPECT_TRUE(st::WriteSetupFile(p));
  EXPECT_EQ(GetSetup(), Written(p.settings));
}

TEST_F(SetupFileTest, DeletingAsksAndTakesOnlyASettingsFileOfTheSetupFolder) {
  const struct {
    const char* path;
    int16_t answer;
    bool asked, deleted;
  } kCases[] = {
      {"C:\\ProTamsu\\DazEdev\\Setup\\Other.set", platform::ui::kAnswerYes, true, true},
      {"C:\\ProTamsu\\DazEdev\\Setup\\Other.SET", platform::ui::kAnswerNo, true, false},
      {"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set", platform::ui::kAnswerYes, false, false},
      {"C:\\ProTamsu\\DazEdev\\Setup\\SETUP.SET", platform::ui::kAnswerYes, false, false},
      {"C:\\ProTamsu\\DazEdev\\Setup\\Notes.txt", platform::ui::kAnswerYes, false, false},
      {"C:\\ProTamsu\\Temp\\Other.set", platform::ui::kAnswerYes, false, false},
  };
  for (const auto& c : kCases) {
    PutSetup("x", c.path);
    messages.clear();
    messageRecorder.answer = c.answer;
    p.settings.SetupFilePath = c.path;
    st::DeleteSetupFile(p);
    EXPECT_EQ(messages == std::vector<int16_t>{133}, c.asked) << c.path;
    EXPECT_EQ(!fs::exists(platform::HostPath(c.path)), c.deleted) << c.path;
    fs::remove(platform::HostPath(c.path));
  }
}

TEST_F(SetupFileTest, TheRescueCopiesTakeTheHeaderAndTheFlaggedJournals) {
  std::ofstream(temp / "Temp.Mac", std::ios::binary) << "\"Style\"\r\n\"Size\"\r\n0,1,0,0,0,1\r\n";
  std::ofstream(temp / "Layer8.Mac", std::ios::binary) << "\"Pnt\",1,2,1\r\n";
  std::ofstream(temp / "Layer12.Mac", std::ios::binary) << "-62,3\r\n";
  std::ofstream(temp / "Layer9.Mac", std::ios::binary) << "not flagged\r\n";
  st::CopyLayerMacros(p, 0);
  EXPECT_EQ(Read("Temp.Gph"), "\"Style\"\r\n\"Size\"\r\n0,1,0,0,0,1\r\n");
  EXPECT_EQ(Read("Layer8Temp.Mac"), "\"Pnt\",1,2,1\r\n");
  EXPECT_EQ(Read("Layer12Temp.Mac"), "-62,3\r\n");
  EXPECT_FALSE(fs::exists(temp / "Layer9Temp.Mac"));

  // Back: the rescue copies over the work files.
  std::ofstream(temp / "Layer8.Mac", std::ios::binary) << "changed\r\n";
  fs::remove(temp / "Temp.Mac");
  st::CopyLayerMacros(p, 1);
  EXPECT_EQ(Read("Layer8.Mac"), "\"Pnt\",1,2,1\r\n");
  EXPECT_EQ(Read("Temp.Mac"), "\"Style\"\r\n\"Size\"\r\n0,1,0,0,0,1\r\n");

  // A header without flags copies only the header.
  std::ofstream(temp / "Temp.Mac", std::ios::binary) << "\"A\"\r\n\"B\"\r\n";
  fs::remove(temp / "Layer8Temp.Mac");
  st::CopyLayerMacros(p, 0);
  EXPECT_EQ(Read("Temp.Gph"), "\"A\"\r\n\"B\"\r\n");
  EXPECT_FALSE(fs::exists(temp / "Layer8Temp.Mac"));
}

TEST_F(SetupFileTest, ThePendingEliminationIsJournaledOnlyOnAJournaledLayer) {
  p.command.JournalLayer = 8;
  const struct {
    int16_t layer;
    const char* journal;
  } kCases[] = {
      {3, ""},
      {6, ""},  // the last layer before the journaled ones
      {8, "-62,2\r\n"},
  };
  for (const auto& c : kCases) {
    std::ofstream(temp / "Layer8.Mac", std::ios::binary) << "";
    p.command.MacroLayer = c.layer;
    p.settings.PendingEliminateMode = 2;
    st::FlushPendingJournalMark(p);
    EXPECT_EQ(p.settings.PendingEliminateMode, 0) << c.layer;
    EXPECT_EQ(Read("Layer8.Mac"), c.journal) << c.layer;
  }
}

TEST_F(SetupFileTest, TheFlushedEliminationLeavesThePalettesShowingNone) {
  // The English piece words, whose record 318 names no elimination.
  std::string words(318 * 128, '\0');
  words.replace(317 * 128, 4, "None");
  fs::create_directories(drive / "ProTamsu/DazEdev/Menu");
  std::ofstream(drive / "ProTamsu/DazEdev/Menu/ePcs.Mnu", std::ios::binary) << words;
  p.settings.EnglishWords = 1;
  platform::ui::Register(t.ui, "CutFrm", [](platform::ui::Form& f) {
    f.Add(platform::ui::Kind::CommandButton, "EliminateLab").caption = "Level 2";
  });
  platform::ui::Form& cut = platform::ui::Load(t.ui, "CutFrm");
  cut.visible = true;
  p.settings.PendingEliminateMode = 2;
  st::FlushPendingJournalMark(p);
  EXPECT_EQ(cut.Get("EliminateLab").caption, "None");
}

}  // namespace
