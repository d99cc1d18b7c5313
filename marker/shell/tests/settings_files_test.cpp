// Vudo's settings files: Setup.set in both layouts and its round trip,
// MarkPara.Stp, the load-rotation encoding, the unit label, and the mends:
// the pattern program's fields of line 12 carried, the plotter slot and the
// plot folder set after any read, whole-file rewrites.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "marker/files/piece_set.h"
#include "marker/placement/placement.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/shipped_setup.h"
#include "testing/marker_fixture.h"

namespace {

namespace ui = platform::ui;
using namespace marker::shell;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  std::string line;
  for (char c : text) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else if (c != '\r') {
      line += c;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string t;
  for (const std::string& l : lines) t += l + "\r\n";
  return t;
}

struct SettingsTest : protamsu::testing::MarkerFixture {
  MarkerSettings& s = p.shell.settings;
  std::vector<std::string> shipped = Lines(std::string(kShippedSetup));
  void SetUp() override {
    MarkerFixture::SetUp();
    p.shell.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
  }
  // Reads the shipped file with line `n` (from 1) replaced, or cut after line `keep`.
  bool ReadWith(std::vector<std::string> lines) {
    Put("DazEdev/Setup/Setup.set", Join(lines));
    return MkReadSettingsFile(p);
  }
  std::vector<std::string> Saved() {
    EXPECT_TRUE(MkWriteSettingsFile(p));
    return Lines(Get("DazEdev/Setup/Setup.set"));
  }
};

TEST_F(SettingsTest, TheShippedFileComesBackAsItWasWithLine12Whole) {
  std::vector<std::string> lines = shipped;
  lines[11] = "\"C:\\ProTamsu\\DazEdev\\Dora\\\",\"Tamsu A\",\"B\",\"C\",7,.5";
  ASSERT_TRUE(ReadWith(lines));
  EXPECT_EQ(s.MarkerEnglishFlag, 1);
  EXPECT_EQ(s.MarkerUnitFactor, 10);
  EXPECT_EQ(s.MarkerUnitLabel, "cm");
  EXPECT_EQ(s.PlotterSetupTable[1].PackedCode, 11);
  EXPECT_EQ(s.MkPlotterType, 1);
  EXPECT_EQ(p.fabric.FabricWidth, 150);
  EXPECT_EQ(s.DisplayFont.FaceName, "Arial");
  EXPECT_EQ(s.CurrentPlotterSlot, 1);
  EXPECT_EQ(s.PlotterSetupTable[3].PackedCode, 13);
  EXPECT_EQ(s.FontRecord.Height, -2000);
  EXPECT_EQ(std::string(s.FontRecord.FaceName.data(), 32), "Arial" + std::string(27, '\0'));
  const std::vector<std::string> saved = Saved();
  ASSERT_EQ(saved.size(), lines.size());
  EXPECT_EQ(saved[11], "\"C:\\ProTamsu\\DazEdev\\Dora\\\",\"Tamsu A\",\"B\",\"C\",7,0.5");
  // Every field comes back: the saved file reads into the same settings and
  // saves as itself.
  const MarkerSettings first = s;
  ASSERT_TRUE(MkReadSettingsFile(p));
  EXPECT_EQ(Saved(), saved);
  EXPECT_EQ(s.PatternPlotTexts, first.PatternPlotTexts);
  EXPECT_EQ(s.DigitizerButtonTable, first.DigitizerButtonTable);
  EXPECT_EQ(s.AngleFactor, first.AngleFactor);
}

TEST_F(SettingsTest, ReadCases) {
  auto upTo = [&](size_t n) { return std::vector<std::string>(shipped.begin(), shipped.begin() + n); };
  auto with = [&](size_t line, const std::string& text) {
    std::vector<std::string> l = shipped;
    l[line - 1] = text;
    return l;
  };
  const struct {
    const char* name;
    std::vector<std::string> lines;
    bool ok;
    std::function<void(marker::Program&)> check;
  } kCases[] = {
      {"no line 23 on, rotation flag off", upTo(22), true,
       [](marker::Program& q) {
         EXPECT_EQ(q.shell.settings.LoadRotation, 0);
         EXPECT_EQ(q.shell.settings.PieceTextFont.FaceName, "System");
         EXPECT_EQ(q.shell.settings.DisplayFont.FaceName, "System");
         EXPECT_EQ(q.shell.settings.CurrentPlotterSlot, 1);
       }},
      {"no line 23 on, rotation flag set", [&] { auto l = upTo(22); l[20] = "1,150,1,0"; return l; }(), true,
       [](marker::Program& q) { EXPECT_EQ(q.shell.settings.LoadRotation, 90); }},
      {"999 at line 29", with(29, "999,0,0,0,0,3"), true,
       [](marker::Program& q) {
         EXPECT_EQ(q.shell.settings.CurrentPlotterSlot, 1);
         EXPECT_EQ(q.shell.settings.PlotterSetupTable[2].PackedCode, 0);
       }},
      {"slot 3 at line 29", with(29, "0,0,0,0,0,3"), true,
       [](marker::Program& q) { EXPECT_EQ(q.shell.settings.CurrentPlotterSlot, 3); }},
      {"stored 1 is 90", with(23, "3,1,1,0,0,0"), true,
       [](marker::Program& q) {
         EXPECT_EQ(q.shell.settings.LoadRotation, 90);
         EXPECT_EQ(q.shell.settings.LoadRotateFlag, 1);
         EXPECT_EQ(q.shell.settings.DspContextFlags[3], 1);
       }},
      {"stored .9999 is 90", with(23, "-1,1,.9999,0,0,0"), true,
       [](marker::Program& q) {
         EXPECT_EQ(q.shell.settings.LoadRotation, 90);
         EXPECT_EQ(q.shell.settings.DspGrainMode, 3);
       }},
      {"stored 1.0001 is free", with(23, "3,1,1.0001,0,0,0"), true,
       [](marker::Program& q) { EXPECT_EQ(q.shell.settings.LoadRotation, 1); }},
      {"version 0", with(1, "0"), true, [](marker::Program& q) { EXPECT_EQ(q.shell.settings.CurrentPlotterSlot, 1); }},
      {"version 7", with(1, "7"), true, [](marker::Program& q) { EXPECT_EQ(q.shell.settings.MarkerEnglishFlag, 1); }},
      {"version 3 with a drawing count", with(1, "3"), true,
       [](marker::Program& q) { EXPECT_EQ(q.shell.settings.DrawingCount, 60000); }},
      {"a button list shorter than its word", with(9, "1,0,30,\"0~1~2\",30,\"0~1~2~3\""), false,
       [](marker::Program& q) {
         EXPECT_EQ(q.shell.settings.MarkerEnglishFlag, 1);  // read before the fault
         EXPECT_EQ(q.shell.settings.SetupFolder, "");       // after it: not reached
       }},
      {"a button word of 160", with(9, "1,0,160,\"0~1~2~3\",30,\"0~1~2~3\""), false,
       [](marker::Program& q) { EXPECT_EQ(q.shell.settings.SetupFolder, ""); }},
      {"metres", with(3, "1000,\"meter\""), true,
       [](marker::Program& q) { EXPECT_EQ(q.shell.settings.MarkerUnitLabel, " m"); }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    p.shell.settings = MarkerSettings{};
    p.fabric = {};
    EXPECT_EQ(ReadWith(c.lines), c.ok);
    c.check(p);
    EXPECT_EQ(s.PlotFolder, "C:\\ProTamsu\\DazEdev\\Dora\\");
  }
  // The name that follows the factor is what a save writes.
  ReadWith(with(3, "1000,\"meter\""));
  EXPECT_EQ(Saved()[2], "1000,\" m\"");
}

TEST_F(SettingsTest, TheLoadRotationIsEncodedInBothFiles) {
  const struct {
    int16_t flag;
    float rotation;
    const char* line23;
    float back;
  } kCases[] = {{1, 1, "1,1,1.0001,0,0,0", 1}, {1, 0, "1,1,90,0,0,0", 90}, {0, 1, "1,1,1,0,0,0", 90},
                {1, 45, "1,1,45,0,0,0", 45}};
  for (const auto& c : kCases) {
    ReadWith(shipped);
    s.LoadRotateFlag = c.flag;
    s.LoadRotation = c.rotation;
    const auto lines = Saved();
    EXPECT_EQ(lines[22], c.line23) << c.rotation;
    MkReadSettingsFile(p);
    EXPECT_EQ(s.LoadRotation, c.back) << c.rotation;
  }
}

TEST_F(SettingsTest, TheOldLayoutIsConverted) {
  // Version 3, scale 1: paper 2, -, -, factor 25.4, angle 1; -, -, trace 3,
  // digitizer 12, plotter 28, -; names, -, -, settings.
  Put("DazEdev/Setup/Setup.set",
      "3,1\r\n2,0,0,25.4,1\r\n0,0,3,12,28,\"\"\r\n\"x\",\"y\",\"\",\"\",\"a\",\"b\",\"c\"\r\n"
      "6000,0,0\r\n\"\",\"\"\r\n\"S\\\",\"Z\\\",\"P\\\",\"G\\\",\"\",\"\",\"\",\"Gm\\\",\"M\\\"\r\n"
      "0,0,0,0,0,0, 0,0,.5,2, 0,1,.2,.5,.5,.7,0,1, -1,1,45,.5,0, 0,0,0,0,0,0, 500,150,1,0,2,.5,"
      " 0,0,0,0,0,0, 1,120,0,1,2,3,1\r\n");
  ASSERT_TRUE(MkReadSettingsFile(p));
  EXPECT_EQ(s.UnitName, "in");
  EXPECT_EQ(s.AngleName, "Rad");
  EXPECT_EQ(s.TraceInputSetup.PackedCode, 13);
  EXPECT_EQ(s.TraceInputSetup.CommSettings, "9600,E,7,2");
  EXPECT_EQ(s.DigitizerSetup.PackedCode, 22);
  EXPECT_EQ(s.DigitizerSetup.CommSettings, "9600,E,7,2");
  EXPECT_EQ(s.DigitizerSetup.SizeIndex, 2);
  EXPECT_EQ(s.PlotterSetupTable[1].PackedCode, 42);  // port 2, type 8 became 2, raised by 20
  EXPECT_EQ(s.MkPlotterType, 2);
  EXPECT_EQ(s.PlotterSetupTable[1].CommSettings, "9600,E,7,1");
  EXPECT_EQ(s.DrawingCount, 6000);
  EXPECT_EQ(s.MarkerFolder, "M\\");
  EXPECT_EQ(s.TextType, 0);
  EXPECT_EQ(s.ConnectFlag, 1);
  EXPECT_EQ(p.fabric.FabricWidth, 120);
  EXPECT_EQ(s.PaintPiecesFlag, 1);
  EXPECT_EQ(s.LoadRotation, 90);
  EXPECT_EQ(s.DspStyleFlag, 1);
  EXPECT_EQ(s.MarkerUnitLabel, "in");
  // The old trace codes 0 to 4 each become their device and its line; a
  // later code keeps the file's own.
  const std::string file = Get("DazEdev/Setup/Setup.set");
  const struct {
    const char* code;
    int16_t packed;
    const char* comm;
  } kTrace[] = {{"0", 10, "9600,N,7,2"}, {"4", 14, "9600,N,8,1"}, {"5", 5, "a"}};
  for (const auto& c : kTrace) {
    std::string old = file;
    old.replace(old.find("0,0,3,12,28"), 11, std::string("0,0,") + c.code + ",12,28");
    Put("DazEdev/Setup/Setup.set", old);
    ASSERT_TRUE(MkReadSettingsFile(p)) << c.code;
    EXPECT_EQ(s.TraceInputSetup.PackedCode, c.packed) << c.code;
    EXPECT_EQ(s.TraceInputSetup.CommSettings, c.comm) << c.code;
  }
}

TEST_F(SettingsTest, MarkParaComesBackAndKeepsTheOptionsAcrossAnotherSettingsFile) {
  ReadWith(shipped);
  s.AutoSaveParameters = 1;
  s.LoadRotateFlag = 1;
  s.LoadRotation = 1;
  s.MkPlotPenTable = {0, 1, 2, 3, 4, 5};
  s.MkPlotFileName = "C:\\Plots\\A.Plt";
  s.FixDirection = -180;
  s.PartGridSize = 2.5f;
  s.PartViewMirror = 1;  // the last option of the file
  s.LatticeOptions = {1, 0, 1};
  p.shell.TextSizeFactor = 2;
  ASSERT_TRUE(WriteMarkParaFile(p));
  const MarkerSettings kept = s;
  EXPECT_EQ(Lines(Get("DazEdev/Setup/MarkPara.Stp")).size(), 12u);

  // Another settings file, with the option on: the options survive it.
  std::vector<std::string> other = shipped;
  other[1] = "60000,1,0,0,1";
  other[22] = "3,1,45,0,0,0";
  ASSERT_TRUE(ReadWith(other));
  EXPECT_EQ(s.LoadRotation, 1);
  EXPECT_EQ(s.MkPlotPenTable, kept.MkPlotPenTable);
  EXPECT_EQ(s.MkPlotFileName, kept.MkPlotFileName);
  EXPECT_EQ(s.FixDirection, -180);
  EXPECT_EQ(s.PartGridSize, 2.5f);
  EXPECT_EQ(s.PartViewMirror, 1);
  EXPECT_EQ(s.LatticeOptions, kept.LatticeOptions);
  EXPECT_EQ(p.shell.TextSizeFactor, 2);

  // With the option off MarkPara.Stp is neither written nor read.
  other[1] = "60000,1,0,0,0";
  const std::string before = Get("DazEdev/Setup/MarkPara.Stp");
  ASSERT_TRUE(ReadWith(other));
  EXPECT_EQ(s.LoadRotation, 45);
  EXPECT_EQ(Get("DazEdev/Setup/MarkPara.Stp"), before);
  ReadMarkParaFile(p);
  EXPECT_EQ(s.LoadRotation, 1);
}

TEST_F(SettingsTest, AFaultyReadStillSetsTheSlotThePlotFolderAndTheFonts) {
  Put("DazEdev/Setup/Setup.set", "6\r\n60000,1,0,0,0\r\n10,\"cm\"\r\nbroken");
  EXPECT_FALSE(MkReadSettingsFile(p));
  EXPECT_EQ(s.MarkerUnitFactor, 10);
  EXPECT_EQ(s.CurrentPlotterSlot, 1);
  EXPECT_EQ(s.PlotFolder, "C:\\ProTamsu\\DazEdev\\Dora\\");
  EXPECT_EQ(s.PieceTextFont.FaceName, "System");
  std::filesystem::remove(Host("DazEdev/Setup/Setup.set"));
  s.PlotFolder.clear();
  EXPECT_FALSE(MkReadSettingsFile(p));
  EXPECT_EQ(s.PlotFolder, "C:\\ProTamsu\\DazEdev\\Dora\\");
}

TEST_F(SettingsTest, AWriteFaultShowsMessage1000AndKeepsTheOldFile) {
  ReadWith(shipped);
  const std::string old = Get("DazEdev/Setup/Setup.set");
  // A folder where the new file's name would go: the rename over it fails.
  p.shell.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Taken";
  std::filesystem::create_directories(Host("DazEdev/Setup/Taken/inside"));
  t.windows.ExpectMessage(ui::kAnswerOk);
  EXPECT_FALSE(MkWriteSettingsFile(p));
  EXPECT_TRUE(std::filesystem::is_directory(Host("DazEdev/Setup/Taken/inside")));
  std::filesystem::create_directories(Host("DazEdev/Setup/MarkPara.Stp/inside"));
  t.windows.ExpectMessage(ui::kAnswerOk);
  EXPECT_FALSE(WriteMarkParaFile(p));
  EXPECT_EQ(Get("DazEdev/Setup/Setup.set"), old);
  for (const auto& shown : t.windows.log) EXPECT_EQ(shown.style, ui::kOkOnly + ui::kCritical);
}

}  // namespace

namespace {

// A garment's own settings file lends the marker its drawing values (angle,
// dimensions, texts, notches, fonts); the rest of the settings stay.
TEST_F(SettingsTest, AGarmentsSettingsLendOnlyItsDrawingValues) {
  ReadWith(shipped);
  s.AngleFactor = 1, s.AngleName = "Rad";
  s.DimensionDecimals = 3;
  s.NotchValue = 0.75f;
  s.MarkerEnglishFlag = 1;
  ASSERT_TRUE(MkWriteSettingsFile(p));
  s.AngleFactor = 57.29578f, s.AngleName = "Deg";
  s.DimensionDecimals = 1;
  s.NotchValue = 0.5f;
  s.MarkerEnglishFlag = 0;
  ASSERT_TRUE(ReadSettingsDrawingValues(p, p.shell.SetupFilePath));
  EXPECT_EQ(s.AngleFactor, 1);
  EXPECT_EQ(s.AngleName, "Rad");
  EXPECT_EQ(s.DimensionDecimals, 3);
  EXPECT_EQ(s.NotchValue, 0.75f);
  EXPECT_EQ(s.MarkerEnglishFlag, 0);
}

}  // namespace

namespace {

// A change of unit keeps every length the marker holds the same size: from
// centimetres to millimetres each figure is ten times what it was.
TEST_F(SettingsTest, AChangeOfUnitKeepsEveryLengthItsSize) {
  s.MarkerUnitFactor = 10;
  const struct {
    const char* what;
    float* value;
  } kLengths[] = {
      {"fabric width", &p.fabric.FabricWidth},   {"lattice pitch", &p.lattice.XPitch},
      {"match offset x", &p.match.RefDx[82]},    {"match offset y", &p.match.RefDy[82]},
      {"gap", &p.gaps.Value[1]},                 {"notch depth", &p.values.MarkNotchDepth},
      {"paper length", &s.PlotPaperLength},
  };
  for (const auto& l : kLengths) *l.value = 2.5f;
  ChangeMarkerUnit(p, 1);
  EXPECT_EQ(s.MarkerUnitFactor, 1);
  for (const auto& l : kLengths) EXPECT_FLOAT_EQ(*l.value, 25) << l.what;
}

// The laid pieces keep their size and place too: their points, where they
// lie, their labels and their grain lines.
TEST_F(SettingsTest, AChangeOfUnitKeepsThePiecesTheirSizeAndPlace) {
  namespace files = marker::files;
  s.MarkerUnitFactor = 10;
  files::MarkerPieceSet& m = p.pieces;
  m.MarkerPieceCount = 1;
  files::MarkerPiece& pc = m.Piece(1);
  pc.FirstPoint = files::kFirstGarmentSlot;
  pc.OutlineCount = 5;
  const float square[5][2] = {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}, {-2, -1}};
  for (int k = 0; k < 5; ++k) {
    const size_t at = files::PointStore::At(pc.FirstPoint + k);
    m.MarkerPointStore.SourceX[at] = square[k][0], m.MarkerPointStore.SourceY[at] = square[k][1];
    m.MarkerPointStore.PointKind[at] = k == 0 ? 0 : 1;
  }
  m.MarkerPointStore.SourceChanged();
  pc.XMin = -2, pc.XMax = 2, pc.YMin = -1, pc.YMax = 1;
  pc.PosX = 30, pc.PosY = 4, pc.PieceAngle = 90, pc.LaidFlag = 1;
  pc.NameLabel = {};
  pc.NameLabel.Text = "Front", pc.NameLabel.Height = 0.5f, pc.NameLabel.X = 1, pc.NameLabel.Y = 0.25f;
  pc.GrainStart = {-1.5f, 0}, pc.GrainEnd = {1.5f, 0};
  marker::placement::PlacePieceGeometry(p, 1);
  ChangeMarkerUnit(p, 1);
  const auto& st = m.MarkerPointStore;
  const size_t second = files::PointStore::At(pc.FirstPoint + 1);
  EXPECT_FLOAT_EQ(st.SourceX[second], 20);
  EXPECT_FLOAT_EQ(st.SourceY[second], -10);
  // Turned a quarter about (300, 40): the corner (20, -10) lies at (310, 60).
  EXPECT_NEAR(st.PlacedX[second], 310, 1e-3);
  EXPECT_NEAR(st.PlacedY[second], 60, 1e-3);
  EXPECT_FLOAT_EQ(pc.XMax, 20);
  EXPECT_NEAR(pc.PlacedYMax, 60, 1e-3);
  EXPECT_FLOAT_EQ(pc.NameLabel.Height, 5);
  EXPECT_FLOAT_EQ(pc.NameLabel.X, 10);
  EXPECT_FLOAT_EQ(pc.NameLabel.Y, 2.5f);
  EXPECT_FLOAT_EQ(pc.GrainStart[0], -15);
  EXPECT_FLOAT_EQ(pc.GrainEnd[0], 15);
  EXPECT_NEAR(pc.PlacedGrainEnd[1], 55, 1e-3);
  EXPECT_NEAR(pc.PieceArea, 40 * 20, 1e-2);
}

}  // namespace

namespace {

// MarkPara.Stp gives back the pieces' load rotation, turned off as well as on.
TEST_F(SettingsTest, MarkParaGivesBackTheLoadRotationOnAndOff) {
  const struct {
    int16_t flag;
    float rotation;
  } kCases[] = {{0, 0}, {1, 45}, {1, 1}};
  for (const auto& c : kCases) {
    s.LoadRotateFlag = c.flag, s.LoadRotation = c.rotation;
    ASSERT_TRUE(WriteMarkParaFile(p));
    s.LoadRotateFlag = 1 - c.flag, s.LoadRotation = 30;
    ReadMarkParaFile(p);
    EXPECT_EQ(s.LoadRotateFlag, c.flag) << c.rotation;
    EXPECT_EQ(s.LoadRotation, c.rotation) << c.rotation;
  }
}

}  // namespace
