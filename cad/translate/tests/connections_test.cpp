// The mirror connection: a half piece joined with its mirror image about
// the fold through two control points, with and without its seam line,
// notches, symbols and texts; the symbol join of "MirrConn2"; refusals; the
// replay making the same in the base size and in another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/store/chains.h"
#include "cad/translate/tests/translate_fixture.h"

namespace {

using namespace tamsu;
using translatetest::TranslateFixture;
namespace cmd = tamsu::command;
constexpr int16_t K = cmd::kStepControlPoint;

struct MirrorConnection : TranslateFixture {
  // The right half of a 40 x 30 rectangle, its fold on x = 0, selected.
  void Half(bool seam) {
    Build({{"0,0", 1}, {"20,0", 1}, {"20,30", 1}, {"0,30", 1}});
    Select();
    if (!seam) return;
    Seam("1");
    Select();
  }
  void Connect(const std::string& verb, const std::vector<std::string>& picks) {
    run.Define("Tan_" + verb, {{K}, {K, "", "Not Same Prev. Sel."}});
    Answer(picks);
  }
  std::vector<std::pair<float, float>> Run(int16_t h, int16_t type) const {
    std::vector<std::pair<float, float>> out;
    for (const V& v : Vertices(h))
      if (v.type == type) out.emplace_back(std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000);
    return out;
  }
};

using Points = std::vector<std::pair<float, float>>;

TEST_F(MirrorConnection, TheHalfAndItsMirrorMakeOneClosedOutline) {
  Half(false);
  const int16_t h = Last();
  Connect("MirrConn2", {"@0,0", "@0,30"});
  EXPECT_EQ(Last(), h) << "the piece keeps its object";
  EXPECT_EQ(Run(h, store::ElemOutlineVertex),
            (Points{{0, 0}, {20, 0}, {20, 30}, {0, 30}, {-20, 30}, {-20, 0}, {0, 0}}));
  // The fold line: a symbol line between the picks, in outline order.
  EXPECT_EQ(Run(h, store::ElemSymbolVertex), (Points{{0, 30}, {0, 0}}));
  EXPECT_EQ(p.store.CurrentObject, 0) << "the piece is let go";
  EXPECT_FLOAT_EQ(p.store.ElemX[h], -20);
  const std::vector<std::string> j = run.Journal();
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(j[j.size() - 4].rfind("-68,", 0), 0u) << "the keep options stand before the command";
  EXPECT_EQ(j[j.size() - 3].rfind("0,\"Tan_MirrConn2\",2,", 0), 0u);
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  EXPECT_EQ(o.again, o.live);
  EXPECT_EQ(o.ring, "");
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_EQ(store::DumpStore(p), o.live);
}

// Fold points 1 and k with k in the first half: the fold runs from the
// first point; the mirrored half follows it.
TEST_F(MirrorConnection, AFoldFromTheFirstPoint) {
  Build({{"0,0", 1}, {"0,30", 1}, {"20,30", 1}, {"20,0", 1}});
  Select();
  const int16_t h = Last();
  Connect("MirrConn1", {"@0,30", "@0,0"});
  EXPECT_EQ(Run(h, store::ElemOutlineVertex),
            (Points{{0, 0}, {-20, 0}, {-20, 30}, {0, 30}, {20, 30}, {20, 0}, {0, 0}}));
  EXPECT_EQ(Run(h, store::ElemSymbolVertex), (Points{{0, 0}, {0, 30}}));
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
}

TEST_F(MirrorConnection, TheSeamIsTrimmedAtTheFoldAndMirroredOnlyWhenKept) {
  for (int16_t keep : {0, 1}) {
    SCOPED_TRACE(keep);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Half(true);
    p.pieces.KeepSeamOn = keep;
    const int16_t h = Last();
    Connect("MirrConn2", {"@0,0", "@0,30"});
    const Points seam = Run(h, store::ElemSeamVertex);
    if (keep == 0) {
      EXPECT_TRUE(seam.empty());
      continue;
    }
    ASSERT_FALSE(seam.empty());
    float minX = 1e9f, maxX = -1e9f;
    for (auto [x, y] : seam) minX = std::min(minX, x), maxX = std::max(maxX, x);
    EXPECT_FLOAT_EQ(minX, -21);
    EXPECT_FLOAT_EQ(maxX, 21);
    EXPECT_EQ(seam.front(), seam.back());
    cmd::ClearCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
  }
  p.pieces.KeepSeamOn = 0;
}

// A kept seam the fold line does not cross, on the outline (width 0) or
// inside it: the seam is cut at its own points of the fold's ends and joins
// its mirror image there.
TEST_F(MirrorConnection, ASeamTheFoldDoesNotCrossIsCutAtItsFoldPoints) {
  const struct {
    const char* width;
    Points seam;
  } kCases[] = {
      {"0", {{0, 0}, {20, 0}, {20, 30}, {0, 30}, {-20, 30}, {-20, 0}, {0, 0}}},
      {"-1", {{1, 1}, {19, 1}, {19, 29}, {1, 29}, {-19, 29}, {-19, 1}, {1, 1}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.width);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Build({{"0,0", 1}, {"20,0", 1}, {"20,30", 1}, {"0,30", 1}});
    Select();
    Seam(c.width);
    Select();
    p.pieces.KeepSeamOn = 1;
    const int16_t h = Last();
    Connect("MirrConn2", {"@0,0", "@0,30"});
    Points seam = Run(h, store::ElemSeamVertex);
    for (auto& [x, y] : seam) x = x == 0 ? 0 : x, y = y == 0 ? 0 : y;  // -0 stands as 0
    EXPECT_EQ(seam, c.seam);
  }
  p.pieces.KeepSeamOn = 0;
}

// A kept seam changed by hand (one vertex pulled out) on a half whose top
// side crosses the fold on a slant: the seam is cut where it crosses the
// fold, keeps the hand-made vertex and gains its mirror image; nothing of
// it is built anew from the outline.
TEST_F(MirrorConnection, AnEditedSeamIsCutWhereItCrossesASlantFoldAndMirrored) {
  const struct {
    const char* what;
    std::vector<std::pair<std::string, int16_t>> outline;
    std::vector<std::string> picks;
  } kCases[] = {
      {"outline starting on the fold", {{"0,0", 1}, {"20,0", 1}, {"20,30", 1}, {"0,40", 1}}, {"@0,0", "@0,40"}},
      {"outline starting off the fold", {{"20,0", 1}, {"20,30", 1}, {"0,40", 1}, {"0,0", 1}}, {"@0,40", "@0,0"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Build(c.outline);
    Select();
    Seam("1");
    Select();
    const int16_t h = Last();
    // The seam's corner by (20, 30) pulled out by hand to x = 22.
    for (int16_t e = store::SectionEnd(p.store, h, 1); e != store::SectionEnd(p.store, h, 2);) {
      e = p.store.ElemNext[e];
      if (std::fabs(p.store.ElemX[e] - 21) < 0.01f && p.store.ElemY[e] > 20) p.store.ElemX[e] = 22;
    }
    const Points before = Run(h, store::ElemSeamVertex);
    Points expected;
    for (size_t i = 0; i + 1 < before.size(); ++i) {
      const auto [ax, ay] = before[i];
      const auto [bx, by] = before[i + 1];
      if (ax > 0) expected.emplace_back(ax, ay), expected.emplace_back(-ax, ay);
      if ((ax > 0) != (bx > 0))  // the crossing with the fold
        expected.emplace_back(0, std::round((ay + (by - ay) * (0 - ax) / (bx - ax)) * 1000) / 1000);
    }
    p.pieces.KeepSeamOn = 1;
    Connect("MirrConn2", c.picks);
    Points seam = Run(h, store::ElemSeamVertex);
    ASSERT_GE(seam.size(), 2u);
    EXPECT_EQ(seam.front(), seam.back()) << "the seam stays closed";
    for (auto& [x, y] : seam) x = x == 0 ? 0 : x;  // -0 stands as 0
    std::sort(seam.begin(), seam.end());
    seam.erase(std::unique(seam.begin(), seam.end()), seam.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(seam, expected);  // (the hand edit is no command: no replay to compare)
  }
  p.pieces.KeepSeamOn = 0;
}

// The laid piece's run 4 mirrored with "Kp.Noc.Sym.": symbol values 2 and
// 3 exchanged, the piece text on a new record; "MirrConn" removes the seam
// even with the option set; "BeginDigi" adds no fold line and is not done.
TEST_F(MirrorConnection, MarksAndTextsFollowTheKeepOption) {
  p.pieces.KeepNotchUnits = 2, p.pieces.KeepNotchTens = 4, p.pieces.KeepSeamOn = 1;
  for (const char* verb : {"MirrConn", "MirrConn1", "BeginDigi"}) {
    SCOPED_TRACE(verb);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    const int16_t h = LayPiece(90);
    store::LoadCurveToTempPoints(p, h);
    const float count = p.geomutil.Texts.TextStoreCount;
    Connect(verb, {"@40,0", "@40,30"});  // the fold on x = 40
    const Points symbols = Run(h, store::ElemSymbolVertex);
    std::vector<float> values;
    for (const V& v : Vertices(h))
      if (v.type == store::ElemSymbolVertex) values.push_back(v.value);
    const bool digi = std::string(verb) == "BeginDigi";
    ASSERT_EQ(values.size(), digi ? 6u : 8u);
    EXPECT_EQ(values[3], 1);
    EXPECT_EQ(values[4], 3);
    EXPECT_EQ(values[5], 2);
    EXPECT_EQ(symbols[4], (std::pair<float, float>{50, 10}));
    EXPECT_EQ(Run(h, store::ElemSeamVertex).empty(), std::string(verb) == "MirrConn");
    EXPECT_EQ(p.geomutil.Texts.TextStoreCount, count + 3) << "each mirrored text takes a record";
    EXPECT_EQ(p.command.record.CommandDone, digi ? 0 : 1);
    EXPECT_EQ(p.command.ReplayState[1], p.command.ReplayState[0]) << "numbering comes back";
  }
  p.pieces.KeepNotchUnits = p.pieces.KeepNotchTens = p.pieces.KeepSeamOn = 0;
}

// A symbol line from a fold point into the half: one line with its mirror
// image under "MirrConn2", two lines under "MirrConn1"; a line after it,
// off the fold, is mirrored once as a line of its own.
TEST_F(MirrorConnection, MirrConn2JoinsASymbolLineEndingOnTheFold) {
  p.pieces.KeepNotchUnits = 2;
  for (bool another : {false, true})
    for (const char* verb : {"MirrConn1", "MirrConn2"}) {
      SCOPED_TRACE(std::string(verb) + (another ? " with a line after it" : ""));
      cmd::ClearCommand(p);
      store::ResetElementStore(p, 0);
      Build({{"0,0", 1}, {"20,0", 1}, {"20,30", 1}, {"0,30", 1}});
      const int16_t h = Last();
      p.store.CurrentObject = h;
      {
        store::NumberingSuspended off(p);
        float v0 = 0, v1 = 1, v2 = 1;
        store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 0, 10, v0, 25001);
        store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 10, 10, v1, 25002);
        store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 10, 20, v2, 25003);
        if (another) {
          float w0 = 0, w1 = 1;
          store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 15, 5, w0, 25004);
          store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, 18, 5, w1, 25005);
        }
      }
      store::LoadCurveToTempPoints(p, h);
      Connect(verb, {"@0,0", "@0,30"});
      std::vector<int16_t> pens;
      for (const V& v : Vertices(h))
        if (v.type == store::ElemSymbolVertex) pens.push_back(static_cast<int16_t>(std::lround(v.value) % 10));
      int starts = 0;
      for (int16_t pen : pens) starts += pen == 0 ? 1 : 0;
      const bool join = std::string(verb) == "MirrConn2";
      EXPECT_EQ(starts, (join ? 2 : 3) + (another ? 2 : 0)) << "the line and the fold line, or three";
      EXPECT_EQ(pens.size(), (join ? 7u : 8u) + (another ? 4u : 0u));
      if (another) {
        const Points at = Run(h, store::ElemSymbolVertex);
        EXPECT_EQ(std::count(at.begin(), at.end(), std::pair<float, float>{15, 5}), 1);
        EXPECT_EQ(std::count(at.begin(), at.end(), std::pair<float, float>{-18, 5}), 1);
      }
    }
  p.pieces.KeepNotchUnits = 0;
}

// A vertex drawn in another line type and colour (set by hand here) gives
// its mirror image the same.
TEST_F(MirrorConnection, EachMirrorImageKeepsItsVertexLineTypeAndColour) {
  Half(false);
  const int16_t h = Last();
  store::ElementStore& s = p.store;
  const auto find = [&](float x, float y) -> int16_t {
    for (int16_t e = Service(h, 4); e != store::ObjectEnd(s, h);) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemX[e] == x && s.ElemY[e] == y) return e;
    }
    return 0;
  };
  const int16_t corner = find(20, 30);
  ASSERT_NE(corner, 0);
  s.ElemAttr[corner] = 7 * 10 + 3;  // colour 7, line type 3
  Connect("MirrConn2", {"@0,0", "@0,30"});
  const int16_t image = find(-20, 30);
  ASSERT_NE(image, 0);
  EXPECT_EQ(s.ElemAttr[image] % 10, 3) << "line type";
  EXPECT_EQ(s.ElemAttr[image] / 10, 7) << "colour";
  EXPECT_EQ(s.ElemAttr[find(-20, 0)] % 10, s.ElemAttr[find(20, 0)] % 10);
}

TEST_F(MirrorConnection, RefusalsChangeNothing) {
  Half(false);
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  // One point twice (as a replay could bring it), and no piece selected.
  p.command.input.StepElement[0] = p.command.input.StepElement[1] = 1;
  p.command.record.CommandVerb = "MirrConn2";
  p.command.record.CommandDone = 0;
  translate::RunTranslationCommand(p);
  EXPECT_EQ(p.command.record.CommandDone, 0);
  p.store.CurrentObject = 0;
  Connect("MirrConn2", {"@0,0", "@0,30"});
  EXPECT_EQ(run.Journal(), journal);
  p.store.CurrentObject = Last();
  EXPECT_EQ(store::DumpStore(p), before);
  // No room in the element store for the mirror half: said, and nothing done.
  const auto free = p.store.FreeElementCount;
  p.store.FreeElementCount = store::kFreeCountFloor + 4;
  messages.clear();
  Connect("MirrConn2", {"@0,0", "@0,30"});
  p.store.FreeElementCount = free;
  EXPECT_EQ(std::count(messages.begin(), messages.end(), store::kMsgStoreFull), 1);
  EXPECT_EQ(run.Journal(), journal);
  p.store.CurrentObject = Last();
  EXPECT_EQ(store::DumpStore(p), before);
}

}  // namespace
