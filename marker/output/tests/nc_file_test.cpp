// The NC cutter file: written from the table, read back into it, and the
// files the reader refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "marker/output/nc_cut.h"
#include "marker/output/tests/nc_test_support.h"

namespace {

using marker::output::NcPoint;
using marker::output::ReadNcCutFile;
using marker::output::WriteNcCutFile;
using nc_test::NcFixture;
using nc_test::Piece;

const Piece kSquare = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {0.5f, 0, 28}};

std::string Lines(const std::vector<std::string>& lines) {
  std::string s;
  for (const std::string& l : lines) s += l + "\r\n";
  return s;
}

using NcFileTest = NcFixture;

TEST_F(NcFileTest, SquareIsWrittenAsTheGoldenFileAndReadsBackToTheSameFile) {
  nc_test::SetTable(p.output.NcCutPath, {kSquare});
  p.output.NcLabel = "PANTS/L=1,W=150cm";
  p.output.NcCutLength = 1;
  ASSERT_TRUE(WriteNcCutFile(p));
  const std::string golden = nc_test::Fixture("square.NC");
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(File(), golden);

  ASSERT_TRUE(ReadNcCutFile(p));
  const auto& t = p.output.NcCutPath;
  ASSERT_EQ(t.PieceCount, 1);
  // The notch written ahead of the path goes behind the closing run.
  const Piece expect = {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}, {0, 0, 1}, {0.5f, 0, 28}};
  const Piece got = marker::output::NcPiecePoints(t, 1);
  ASSERT_EQ(got.size(), expect.size());
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_FLOAT_EQ(got[i].X, expect[i].X) << i;
    EXPECT_FLOAT_EQ(got[i].Y, expect[i].Y) << i;
    EXPECT_EQ(got[i].Code, expect[i].Code) << i;
  }
  EXPECT_TRUE(marker::output::NcTableConsistent(t));
  EXPECT_FLOAT_EQ(t.MaxX[1], 1);
  EXPECT_FLOAT_EQ(t.LabelX[1], 0.5f);
  EXPECT_EQ(p.output.NcLabel, "PANTS/L=1,W=150cm");
  EXPECT_FLOAT_EQ(p.output.NcCutLength, 1);
  EXPECT_EQ(p.output.ViewNcOption, 1);
  EXPECT_EQ(p.output.NcCaption, "T.NC(PANTS)/L=1,W=150");
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_TRUE(WriteNcCutFile(p));
  EXPECT_EQ(File(), golden);
}

TEST_F(NcFileTest, ReadingKeepsTheMarkersUnitAndConvertsFromTheFiles) {
  struct Case {
    const char* header;  // before the piece
    float markerUnit;
    const char* unitLabel;
    float x;             // of X254Y0 with NcScale 100 in the marker's unit
    const char* label;
  } cases[] = {
      {"", 10, "cm", 6.4516f, ""},                     // no G word, no suffix: inches
      {"G70*", 10, "cm", 6.4516f, ""},
      {"G91*", 10, "cm", 6.4516f, ""},
      {"G71*", 10, "cm", 2.54f, ""},
      {"G71*", 25.4f, "in", 1, ""},
      {"M20*A/L=10,W=150mm*", 1, "mm", 2.54f, "A/L=10,W=150mm"},
      {"M20*A/L=1,W=1.5m*", 1000, " m", 2.54f, "A/L=1,W=1.5m"},
      {"M20*A/L=10,W=150cm*", 1, "mm", 25.4f, "A/L=100,W=1500mm"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header);
    p.shell.settings.MarkerUnitFactor = c.markerUnit;
    p.shell.settings.MarkerUnitLabel = c.unitLabel;
    p.fabric.FabricWidth = 1500;
    messages.answer = 7;
    Put(std::string("H1*") + c.header + "N1*D2*M15*X254Y0*M14*X0Y0*M15*M0*");
    ASSERT_TRUE(ReadNcCutFile(p));
    EXPECT_EQ(p.shell.settings.MarkerUnitFactor, c.markerUnit);
    EXPECT_NEAR(p.output.NcCutPath.X[1], c.x, 1e-4);
    EXPECT_EQ(p.output.NcLabel, c.label);
  }
}

TEST_F(NcFileTest, AnotherFabricWidthIsTakenOnlyAfterYes) {
  Put("H1*G71*M20*A/L=10,W=160cm*N1*D2*M15*X0Y0*M14*X100Y0*M15*M0*");
  messages.answer = 7;
  ASSERT_TRUE(ReadNcCutFile(p));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, 97);
  EXPECT_EQ(messages.shown[0].second, "160 / 150cm");
  EXPECT_EQ(p.fabric.FabricWidth, 150);
  messages.answer = 6;
  ASSERT_TRUE(ReadNcCutFile(p));
  EXPECT_EQ(p.fabric.FabricWidth, 160);
  messages.shown.clear();
  ASSERT_TRUE(ReadNcCutFile(p));  // the same width asks nothing
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(NcFileTest, ReadingFollowsTheWordsAndTheClosingRun) {
  struct Case {
    const char* words;
    Piece piece1;
    int16_t pieces;
  } cases[] = {
      // One closed run: read as it stands.
      {"N1*M15*X100Y200*M14*X300Y200*X100Y200*", {{1, 2, 0}, {3, 2, 1}, {1, 2, 1}}, 1},
      // A slit before the closing run goes behind it as codes 20 and 21.
      {"N1*M15*X0Y0*M14*X50Y50*M15*X100Y200*M14*X300Y200*X100Y200*",
       {{1, 2, 0}, {3, 2, 1}, {1, 2, 1}, {0, 0, 20}, {0.5f, 0.5f, 21}},
       1},
      // The closing outline cut in two runs that meet, a slit before them:
      // both runs go first, the slit behind.
      {"N1*M15*X500Y500*M14*X600Y600*M15*X0Y0*M14*X100Y0*X100Y100*M15*X100Y100*M14*X0Y100*X0Y0*",
       {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 0}, {0, 1, 1}, {0, 0, 1}, {5, 5, 20}, {6, 6, 21}},
       1},
      {"N1*M15*D2*X5Y5*M43*", {{0.05f, 0.05f, 28}}, 1},
      {"N1*X5Y5M43*X6Y6*", {{0.05f, 0.05f, 28}, {0.06f, 0.06f, 28}}, 1},
      {"N,0001*N12*M15*X5Y5*", {{0.05f, 0.05f, 0}}, 12},
      // A piece number written twice keeps both pieces.
      {"N1*M15*X5Y5*N1*M15*X6Y6*", {{0.05f, 0.05f, 0}}, 2},
      // Two knife-up moves: the second stays; a cut of no length goes; a
      // move of no length after a cut stays.
      {"N1*M15*X1Y1*M15*X0Y0*M14*X100Y0*X100Y0*M15*X100Y0*M14*X200Y0*",
       {{0, 0, 0}, {1, 0, 1}, {1, 0, 0}, {2, 0, 1}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words);
    Put(std::string("H1*G71*") + c.words + "M0*");
    ASSERT_TRUE(ReadNcCutFile(p));
    const auto& t = p.output.NcCutPath;
    EXPECT_EQ(t.PieceCount, c.pieces);
    EXPECT_TRUE(marker::output::NcTableConsistent(t));
    const Piece got = marker::output::NcPiecePoints(t, c.pieces == 12 ? 12 : 1);
    ASSERT_EQ(got.size(), c.piece1.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i].X, c.piece1[i].X, 1e-6) << i;
      EXPECT_NEAR(got[i].Y, c.piece1[i].Y, 1e-6) << i;
      EXPECT_EQ(got[i].Code, c.piece1[i].Code) << i;
    }
  }
}

TEST_F(NcFileTest, ADamagedFileChangesNothingAndSaysWhy) {
  std::string big = "H1*N1*M15*";
  for (int k = 0; k < 25601; ++k) big += "X" + std::to_string(k) + "Y0*";
  struct Case {
    std::string words;
    const char* reason;
  } cases[] = {
      {"H1*NEXT*", "89"},
      {"H1*N4001*", "91"},
      {"H1*M20*PANTS,W=150*", "90"},
      {"H1*N1*X1-2Y3*", "89"},
      {"H1*N1*XY3*", "89"},
      {big, "92"},
      // Empty, cut, junk and NaN files: never an empty cut path.
      {"", "148"},
      {nc_test::Fixture("square.NC").substr(0, nc_test::Fixture("square.NC").size() / 2), "148"},
      {nc_test::Fixture("square.NC").substr(0, nc_test::Fixture("square.NC").find("M0*")), "148"},
      {std::string("PK\x03\x04 not a cutter file\xff", 24), "148"},
      {"H1*G71*N1*D2*M15*XnanYnan*M14*XnanYnan*M15*M0*", "89"},
      // A code damaged into one the format does not have, never skipped.
      {"H1*G71*N1*D2*M15*X0Y0*M11E+308*X100Y0*M15*M0*", "154 M11E+308"},
      {"H1*G72*N1*D2*M15*X0Y0*M14*X100Y0*M15*M0*", "154 G72"},
  };
  nc_test::SetTable(p.output.NcCutPath, {kSquare});
  p.output.NcLabel = "KEEP/L=1,W=150cm";
  p.output.ViewNcOption = 0;
  p.output.NcUndo.Position = 2;
  p.output.NcUndo.Used[2] = 1;
  const std::string before = nc_test::Dump(p.output.NcCutPath);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.substr(0, 30) + " ... " + std::to_string(c.words.size()) + " bytes");
    messages.shown.clear();
    Put(c.words);
    EXPECT_FALSE(ReadNcCutFile(p));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].first, 96);
    EXPECT_EQ(messages.shown[0].second, p.output.NcFilePath + "\n" + c.reason);
    EXPECT_EQ(nc_test::Dump(p.output.NcCutPath), before);
    EXPECT_EQ(p.output.NcLabel, "KEEP/L=1,W=150cm");
    EXPECT_EQ(p.output.ViewNcOption, 0);
    EXPECT_EQ(p.output.NcUndo.Used[2], 1);
    EXPECT_EQ(p.shell.settings.MarkerUnitFactor, 10);
    EXPECT_EQ(p.fabric.FabricWidth, 150);
  }
  p.output.NcFilePath = "C:\\ProTamsu\\Missing.NC";
  messages.shown.clear();
  EXPECT_FALSE(ReadNcCutFile(p));
  EXPECT_EQ(messages.shown.at(0).second, p.output.NcFilePath + "\n88");
}

// The cut path holds 655,340 entries, its end entry and its unused first
// one among them: a file of 655,339 points fills it and is read; one point
// more is refused and changes nothing.
TEST_F(NcFileTest, AFileThatFillsTheCutPathIsReadAndOneMorePointIsRefused) {
  const auto file = [](int32_t points) {
    std::string f = "H1*G71*";
    for (int16_t n = 1; points > 0; ++n) {
      f += "N" + std::to_string(n) + "*M15*";
      for (int32_t k = 0; k < 25600 && points > 0; ++k, --points)
        f += "X" + std::to_string(k) + "Y" + std::to_string(n) + (k == 0 ? "*M14*" : "*");  // a move, then cuts
    }
    return f + "M0*";
  };
  Put(file(655339));
  ASSERT_TRUE(ReadNcCutFile(p));
  const auto& t = p.output.NcCutPath;
  EXPECT_EQ(t.PieceCount, 26);
  EXPECT_EQ(marker::output::NcPiecePoints(t, 26).size(), 655339u - 25 * 25600);
  EXPECT_TRUE(marker::output::NcTableConsistent(t));
  const std::string before = nc_test::Dump(t);
  messages.shown.clear();
  Put(file(655340));
  EXPECT_FALSE(ReadNcCutFile(p));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].second, p.output.NcFilePath + "\n93");
  EXPECT_EQ(nc_test::Dump(t), before);
}

TEST_F(NcFileTest, WriterOrderSerialsAndLabelRoom) {
  nc_test::SetTable(p.output.NcCutPath, {{{0, 0, 0}, {1, 0, 1}}, {{2, 0, 0}, {3, 0, 1}}, {{4, 0, 0}, {5, 0, 121}, {6, 0, 1}}});
  auto& t = p.output.NcCutPath;
  t.Serial[1] = 2, t.Serial[2] = 7, t.Serial[3] = 2;  // 7 is outside 1..3: not written
  p.output.NcLabel = "A_VERY_LONG_MARKER_NAME.Mak/L=1234.5,W=150cm";
  ASSERT_TRUE(WriteNcCutFile(p));
  EXPECT_EQ(File(), Lines({"H1*", "G71*", "M70*D2*M15*", "M20*A_VERY_LONG_MAR/L=1234.5,W=150cm*", "N2*", "D2*",
                           "M15*X0Y0*M14*", "X100Y0*", "M15*", "N2*", "D2*", "M15*X400Y0*M14*", "M19*X500Y0*", "M15*",
                           "X600Y0*", "M15*", "M0*"}));
  EXPECT_EQ(p.output.NcLabel.size(), 32u);
  ASSERT_TRUE(ReadNcCutFile(p));
  EXPECT_EQ(p.output.NcCutPath.PieceCount, 3);  // N2 twice: both pieces kept, after an empty piece 1
  EXPECT_TRUE(marker::output::NcTableConsistent(p.output.NcCutPath));
  // A long label with no length and width in it keeps its last 32 characters.
  const std::string tail = "0123456789012345678901234567890X";
  p.output.NcLabel = "TOO_LONG__" + tail;
  ASSERT_TRUE(WriteNcCutFile(p));
  EXPECT_EQ(p.output.NcLabel, tail);
  EXPECT_NE(File().find("M20*" + tail + "*\r\n"), std::string::npos);
}

TEST_F(NcFileTest, NoPiecesOrNoFolderWriteNothing) {
  Put("OLD");
  EXPECT_FALSE(WriteNcCutFile(p));
  EXPECT_EQ(File(), "OLD");
  EXPECT_TRUE(messages.shown.empty());
  nc_test::SetTable(p.output.NcCutPath, {kSquare});
  p.output.NcFilePath = "C:\\NoFolder\\T.NC";
  EXPECT_FALSE(WriteNcCutFile(p));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].first, 101);
}

}  // namespace
