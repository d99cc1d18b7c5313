// What the NC tests share: a program on a drive of its own with its
// messages recorded, and tables made from point lists.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "marker/output/nc_cut.h"
#include "marker/program.h"
#include "marker/words/words_state.h"
#include "testing/temp_drive.h"

namespace nc_test {

struct Recorded : marker::words::MarkerMessageRecorder {
  std::vector<std::pair<int16_t, std::string>> shown;
  int16_t answer = 7;
  int16_t Shown(int16_t number, std::string_view extra) override {
    shown.emplace_back(number, std::string(extra));
    return answer;
  }
};

inline std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(PROTAMSU_NC_FIXTURES) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

using Piece = std::vector<marker::output::NcPoint>;

// A table of the pieces, serials 1.. in order, boxes made.
inline void SetTable(marker::output::NcCutPathTable& t, const std::vector<Piece>& pieces) {
  marker::output::ClearNcCutPath(t);
  for (const Piece& piece : pieces) {
    ++t.PieceCount;
    t.Start[static_cast<size_t>(t.PieceCount) + 1] = t.Start[static_cast<size_t>(t.PieceCount)];
    t.Serial[static_cast<size_t>(t.PieceCount)] = t.PieceCount;
    EXPECT_TRUE(marker::output::NcReplacePiecePoints(t, t.PieceCount, piece));
  }
}

// Every field of the table a restore puts back, as text.
inline std::string Dump(const marker::output::NcCutPathTable& t) {
  std::string s = std::to_string(t.PieceCount) + ";";
  for (int32_t j = 1; j <= t.PieceCount + 1; ++j) {
    const size_t i = static_cast<size_t>(j);
    s += std::to_string(t.Start[i]) + "," + std::to_string(t.Serial[i]) + "," + std::to_string(t.MinX[i]) + "," +
         std::to_string(t.MaxX[i]) + "," + std::to_string(t.MinY[i]) + "," + std::to_string(t.MaxY[i]) + "," +
         std::to_string(t.LabelX[i]) + "," + std::to_string(t.LabelY[i]) + ";";
  }
  for (size_t k = 1; k < t.X.size(); ++k)
    s += std::to_string(t.X[k]) + " " + std::to_string(t.Y[k]) + " " + std::to_string(t.Code[k]) + ";";
  return s;
}

struct NcFixture : ::testing::Test {
  protamsu::testing::TempDrive drive{"nc", {"ProTamsu/Temp", "ProTamsu/DazEdev/Dora"}};
  std::unique_ptr<marker::Program> owner = std::make_unique<marker::Program>();
  marker::Program& p = *owner;
  Recorded messages;
  void SetUp() override {
    p.words.messages.Recorder = &messages;
    p.words.messages.LineBreak = "\n";
    p.shell.settings.MarkerUnitFactor = 10;
    p.shell.settings.MarkerUnitLabel = "cm";
    p.fabric.FabricWidth = 150;
    p.output.Nc.NcScale = 100;
    p.output.NcFilePath = "C:\\ProTamsu\\DazEdev\\Dora\\T.NC";
  }
  std::string Get(const std::string& windowsTail) { return drive.Get(drive.Root() / windowsTail); }
  void Put(const std::string& text) { drive.Put("ProTamsu/DazEdev/Dora/T.NC", text); }
  std::string File() { return drive.Get(drive.Root() / "ProTamsu/DazEdev/Dora/T.NC"); }
};

}  // namespace nc_test
