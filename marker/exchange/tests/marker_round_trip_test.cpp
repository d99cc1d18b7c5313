// The marker's DXF as a cutter gets it: the sample marker written by SAVE
// AAMA ("Fix Assort" off and on), laid out by ezdxf and read back by LOAD
// AAMA. Exactly the laid pieces, each within 0.01 of where it lies.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "dxf_builder.h"
#include "dxf_peer.h"
#include "exchange_fixture.h"
#include "marker/exchange/exchange.h"
#include "testing/marker_sample.h"

namespace {

using exchange_test::ExchangeTest;
namespace ex = marker::exchange;
namespace files = marker::files;
using Outline = std::vector<std::pair<float, float>>;
using protamsu::testing::PlacedOutline;

constexpr float kTolerance = 0.01f;

// ezdxf's outline of each INSERT by block name (ezdxf_placed.py), and its
// audit line; false when ezdxf is not installed.
bool EzdxfPlaced(const std::filesystem::path& file, std::map<std::string, Outline>& placed, std::string& audit) {
  const std::string out = exchange_test::Ezdxf("ezdxf_placed.py", file);
  if (out.empty()) return false;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream w(line);
    std::string tag, name;
    w >> tag;
    if (tag == "audit") audit = line;
    if (tag != "insert") continue;
    w >> name;
    float x, y;
    Outline o;
    while (w >> x >> y) o.emplace_back(x, y);
    placed[name] = o;
  }
  if (audit.empty()) ADD_FAILURE() << out;
  return true;
}

// Every point of `got` within kTolerance of the point of `want` at its place
// in the ring (a reader may start the ring elsewhere or drop its closing
// point), and every point of `want` met.
::testing::AssertionResult SameOutline(const Outline& want, const Outline& got) {
  auto near = [](std::pair<float, float> a, std::pair<float, float> b) {
    return std::hypot(a.first - b.first, a.second - b.second) <= kTolerance;
  };
  for (const auto& w : want) {
    bool met = false;
    for (const auto& g : got) met = met || near(w, g);
    if (!met) return ::testing::AssertionFailure() << "(" << w.first << ", " << w.second << ") is not in the file";
  }
  for (const auto& g : got) {
    bool met = false;
    for (const auto& w : want) met = met || near(w, g);
    if (!met) return ::testing::AssertionFailure() << "(" << g.first << ", " << g.second << ") lies on no piece";
  }
  return ::testing::AssertionSuccess();
}

struct MarkerRoundTripTest : ExchangeTest {
  std::map<std::string, Outline> laid;  // by block name (the piece names hold a hyphen)
  int16_t stock = 0;
  void SetUp() override {
    ExchangeTest::SetUp();
    protamsu::testing::BuildSampleMarker(p);
    for (int16_t n = 1; n <= p.pieces.MarkerPieceCount; ++n) {
      if (p.pieces.Piece(n).LaidFlag == 0) ++stock;
      else laid[p.pieces.Piece(n).NameLabel.Text] = PlacedOutline(p, n);
    }
    std::filesystem::create_directories(Host("Dxf"));
  }
  // ezdxf lays out exactly the laid pieces of the file, each where it lies.
  void ExpectEzdxfLaysThemOut(const std::string& rel) {
    std::string audit;
    std::map<std::string, Outline> peer;
    if (!EzdxfPlaced(Host(rel), peer, audit)) return;  // no ezdxf here
    EXPECT_EQ(audit, "audit errors 0");
    EXPECT_EQ(peer.size(), laid.size());
    for (const auto& [block, outline] : laid) {
      ASSERT_TRUE(peer.count(block)) << block;
      EXPECT_TRUE(SameOutline(outline, peer.at(block))) << block << " (ezdxf)";
    }
  }
  // `load` reads Dxf/<name>.dxf: exactly the laid pieces, each where it lay.
  void ExpectReadBackWhereTheyLie(void (*load)(marker::Program&), const std::string& name) {
    p.exchange.DxfScaleFactor = 1;
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\" + name + ".dxf");
    load(p);
    ASSERT_EQ(p.pieces.MarkerPieceCount, static_cast<int16_t>(laid.size()));
    for (int16_t n = 1; n <= p.pieces.MarkerPieceCount; ++n) {
      const files::MarkerPiece& pc = p.pieces.Piece(n);
      EXPECT_NE(pc.LaidFlag, 0) << pc.PieceNote;
      ASSERT_TRUE(laid.count(pc.PieceNote)) << pc.PieceNote;
      EXPECT_TRUE(SameOutline(laid.at(pc.PieceNote), PlacedOutline(p, n))) << pc.PieceNote << " (read back)";
    }
  }
  void Export(int16_t fixAssort, const std::string& name) {
    p.shell.settings.FixAssortFlag = fixAssort;
    t.windows.ExpectFile("C:\\ProTamsu\\Dxf\\" + name + ".dxf");
    t.windows.ExpectMessage(1, "marker: " + std::to_string(stock));
    ex::ExportAamaMarker(p);
  }
};

TEST_F(MarkerRoundTripTest, ExactlyTheLaidPiecesAreWrittenWhereTheyLieAndReadBackThere) {
  ASSERT_EQ(stock, 2);
  const char* kNames[] = {"Free", "Fixed"};  // "Fix Assort" off, on
  for (int16_t fix : {0, 1}) Export(fix, kNames[fix]);
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    ExpectEzdxfLaysThemOut(std::string("Dxf/") + name + ".dxf");
  }
  for (const char* name : kNames) {
    SCOPED_TRACE(name);
    ExpectReadBackWhereTheyLie(ex::ImportAamaMarker, name);
  }
}

// A TIIP marker of the laid pieces, as a TIIP writer lays them: each piece's
// source outline a block (role comment 1), an INSERT at its place turned and
// mirrored as the SAVE AAMA export does. ezdxf and LOAD TIIP put every
// piece where it lies.
TEST_F(MarkerRoundTripTest, ATiipMarkerOfTheLaidPiecesIsReadWhereTheyLie) {
  using exchange_test::Dxf;
  Dxf d;
  d.Section("BLOCKS");
  files::MarkerPieceSet& m = p.pieces;
  const files::PointStore& st = m.MarkerPointStore;
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const files::MarkerPiece& pc = m.Piece(n);
    if (pc.LaidFlag == 0) continue;
    std::vector<std::pair<double, double>> pts;
    for (int32_t i = 0; i < pc.OutlineCount; ++i)
      pts.emplace_back(st.SourceX[files::PointStore::At(pc.FirstPoint + i)],
                       st.SourceY[files::PointStore::At(pc.FirstPoint + i)]);
    d.Block(pc.NameLabel.Text).P(999, "1").Polyline("1", pts).EndBlk();
  }
  d.EndSec().Section("ENTITIES");
  for (int16_t n = 1; n <= m.MarkerPieceCount; ++n) {
    const files::MarkerPiece& pc = m.Piece(n);
    if (pc.LaidFlag == 0) continue;
    d.P(0, "INSERT").P(8, "0").P(2, pc.NameLabel.Text).P(10, Dxf::N(pc.PosX)).P(20, Dxf::N(pc.PosY));
    if (pc.MirrorFlags != 0) d.P(pc.MirrorFlags == 2 ? 41 : 42, "-1");
    d.P(50, Dxf::N(pc.MirrorFlags != 0 ? 360 - pc.PieceAngle : pc.PieceAngle));
  }
  Put("Dxf/Tiip.dxf", d.EndSec().Eof().text);
  ExpectEzdxfLaysThemOut("Dxf/Tiip.dxf");
  ExpectReadBackWhereTheyLie(ex::ImportTiipMarker, "Tiip");
}

}  // namespace
