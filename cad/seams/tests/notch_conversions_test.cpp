// The notch conversions through the notch palette: T, I and U notches
// turned into each other on the current piece or every piece of the layer,
// and V, trapezoid and U notches cut into the seam line or the outline;
// each replayed alike; the refusals and the limits.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/seams/tests/notch_fixture.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using notchtest::Vertex;
using Points = std::vector<std::array<float, 2>>;

struct NotchConversionTest : notchtest::NotchCommandTest {
  // A notch of `kind` placed by SnapPos at (x, y) on the current piece.
  void Place(int16_t kind, const char* at) {
    p.seams.NotchType = kind;
    Start("SnapPos");
    run.Type(at);
    cmd::ClearCommand(p);
  }
  // The palette's conversion button with the scope typed.
  void Convert(const char* control, const char* scope) {
    Start(control);
    run.Type(scope);
    cmd::ClearCommand(p);
  }
  // The vertices of run k (1 outline, 2 seam) of the layer's last piece.
  Points Run(int k) const {
    const store::ElementStore& s = p.store;
    const int16_t h = Piece();
    Points out;
    const int16_t last = store::SectionEnd(s, h, k);
    if (last == 0) return out;
    int16_t e = k == 1 ? store::ServiceElement(s, h, 4) : store::SectionEnd(s, h, 1);
    do {
      e = s.ElemNext[e];
      out.push_back({s.ElemX[e], s.ElemY[e]});
    } while (e != last);
    return out;
  }
  static Points Positions(const std::vector<Vertex>& v) {
    Points out;
    for (const Vertex& q : v) out.push_back({q.x, q.y});
    return out;
  }
  static std::vector<int16_t> Pens(const std::vector<Vertex>& v) {
    std::vector<int16_t> out;
    for (const Vertex& q : v) out.push_back(q.pen);
    return out;
  }
  void ExpectReplayAlike() {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

void ExpectPoints(const Points& got, const Points& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k][0], want[k][0], 2e-3) << k;
    EXPECT_NEAR(got[k][1], want[k][1], 2e-3) << k;
  }
}

// T to I and back over the layer: every two-vertex notch turns, longer
// notches stay; I to U on a T notch builds the U of the notch's own depth;
// U to I gives the I from the cutting line to the U's bottom.
TEST_F(NotchConversionTest, TIAndUConversionsOverThePieceAndTheLayer) {
  Rectangle(false, true);
  Place(1, "10,0");  // T
  Place(2, "20,0");  // I
  Place(3, "30,0");  // V: three vertices, untouched
  Build({{"100,0", 1}, {"140,0", 1}, {"140,30", 1}, {"100,30", 1}});
  Select();
  Place(1, "110,0");
  Convert("ChnNocTtoI", "0");
  EXPECT_EQ(Pens(Notches()), (std::vector<int16_t>{0, 1})) << "the second piece too";
  Convert("ChnNocItoT", "1");
  EXPECT_EQ(Pens(Notches()), (std::vector<int16_t>{0, 3})) << "the current piece alone";
  const std::vector<int16_t> first = {0, 1, 0, 1, 0, 1, 1};
  {
    const int16_t kept = p.store.CurrentObject;
    p.store.CurrentObject = p.layers.LayerObjectFirst[8];
    std::vector<int16_t> pens;
    const store::ElementStore& s = p.store;
    for (int16_t e = store::SectionEnd(s, p.store.CurrentObject, 2);
         e != store::SectionEnd(s, p.store.CurrentObject, 3);) {
      e = s.ElemNext[e];
      pens.push_back(static_cast<int16_t>(static_cast<int>(s.ElemValue[e]) % 10));
    }
    EXPECT_EQ(pens, first) << "the first piece turned to I by the layer's run, its V untouched";
    p.store.CurrentObject = kept;
  }
  // I to U on the T of depth 2 with the width 1: a U of depth 2.
  Convert("ChnNocItoU", "1");
  const float r = 0.353553f;  // the corner's offset, 0.5 / sqrt 2
  ExpectPoints(Positions(Notches()), {{110.5f, 0},
                                      {110.5f, 1.5f},
                                      {110 + r, 1.5f + r},
                                      {110, 2},
                                      {110 - r, 1.5f + r},
                                      {109.5f, 1.5f},
                                      {109.5f, 0}});
  EXPECT_EQ(Pens(Notches()), (std::vector<int16_t>{0, 1, 1, 1, 1, 1, 1}));
  // And back: an I from the cutting line to the U's bottom.
  Convert("ChnNocUtoI", "1");
  ExpectPoints(Positions(Notches()), {{110, 0}, {110, 2}});
  ExpectReplayAlike();
}

// A width wider than the notch's depth makes a U half as wide as deep; an
// asymmetric U stays.
TEST_F(NotchConversionTest, AWideUIsHalfTheDepthAndAnAsymmetricUStays) {
  Rectangle(false, false);
  p.seams.ConcaveWidth = 5;
  Place(2, "20,0");
  Convert("ChnNocItoU", "1");
  const std::vector<Vertex> u = Notches();
  ASSERT_EQ(u.size(), 7u);
  EXPECT_NEAR(std::abs(u[0].x - u[6].x), 1, 1e-4) << "width d / 2 = 1 across";
  // One side 0.001 longer: not symmetric any more.
  const int16_t last = store::SectionEnd(p.store, Piece(), 3);
  p.store.ElemY[last] -= 0.0015f;
  const Points before = Positions(Notches());
  Convert("ChnNocUtoI", "1");
  EXPECT_EQ(Positions(Notches()), before);
}

// On a slanted side the U stands on the I as on a straight one: its sides
// half the width either side of the I, its bottom round the I's end.
TEST_F(NotchConversionTest, AUOnASlantedSideStandsOnItsI) {
  Build({{"0,0", 1}, {"40,0", 1}, {"0,30", 1}});
  Select();
  Place(2, "20,15");
  const std::vector<Vertex> i = Notches();
  ASSERT_EQ(i.size(), 2u);
  Convert("ChnNocItoU", "1");
  const std::vector<Vertex> u = Notches();
  ASSERT_EQ(u.size(), 7u);
  // Along the I (t) and across it (s), from its base.
  const float ax = i[1].x - i[0].x, ay = i[1].y - i[0].y, d = std::hypot(ax, ay);
  ASSERT_NEAR(d, 2, 1e-4);
  const auto local = [&](const Vertex& v) {
    const float x = v.x - i[0].x, y = v.y - i[0].y;
    return std::array<float, 2>{(x * ax + y * ay) / d, (x * ay - y * ax) / d};
  };
  const float h = 0.5f, r = h / std::sqrt(2.0f);
  const std::array<float, 2> want[] = {{0, h}, {d - h, h}, {d - h + r, r}, {d, 0}, {d - h + r, -r}, {d - h, -h}, {0, -h}};
  const float side = local(u[0])[1] > 0 ? 1.0f : -1.0f;
  for (size_t k = 0; k < 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(local(u[k])[0], want[k][0], 1e-3);
    EXPECT_NEAR(side * local(u[k])[1], want[k][1], 1e-3);
  }
}

// I to U without a width or a length says what is missing in the width
// command's words and changes and journals nothing; scope 1 without a
// piece likewise ends not done; scope 0 on a layer without pieces is done.
TEST_F(NotchConversionTest, RefusalsAndAnEmptyLayer) {
  const std::vector<std::string> empty = Journal();
  Convert("ChnNocTtoI", "0");
  EXPECT_GT(Journal().size(), empty.size()) << "done and journaled on a layer without pieces";
  Rectangle(false, false);
  Place(2, "20,0");
  for (const auto [width, length] : {std::array<float, 2>{0, 2}, std::array<float, 2>{1, 0}}) {
    p.seams.ConcaveWidth = width, p.seams.NotchLength = length;
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    messages.clear();
    messageTexts.clear();
    Convert("ChnNocItoU", "1");
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Journal(), journal);
  }
  p.seams.ConcaveWidth = 1, p.seams.NotchLength = 2;
  cmd::ClearCommand(p);
  p.store.CurrentObject = 0;
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  Convert("ChnNocTtoI", "1");
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);
}

// The seam cuts: the notch's shape replaces the stretch of cutting line
// between its sides' crossings; the notch goes.
struct Cut {
  const char* name;
  bool seam;
  int16_t kind;
  const char* control;
  const char* at;  // SnapPos point; empty: SelCtrlPt on the corner (40, 0)
  Points line;     // the cutting line afterwards
};

const std::vector<Cut> kCuts = {
    {"V on one seam segment", true, 3, "ChnNocSeam3", "20,0",
     {{-1, -1}, {19.5f, -1}, {20, 1}, {20.5f, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, -1}}},
    {"V into the outline of a piece without seam", false, 3, "ChnNocSeam3", "20,0",
     {{0, 0}, {19.5f, 0}, {20, 2}, {20.5f, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}}},
    {"trapezoid", true, 4, "ChnNocSeam4", "20,0",
     {{-1, -1}, {17, -1}, {19, 1}, {21, 1}, {23, -1}, {41, -1}, {41, 31}, {-1, 31}, {-1, -1}}},
    {"U", true, 13, "ChnNocSeam13", "20,0",
     {{-1, -1},
      {19.5f, -1},
      {19.5f, 0.5f},
      {19.646447f, 0.853553f},
      {20, 1},
      {20.353553f, 0.853553f},
      {20.5f, 0.5f},
      {20.5f, -1},
      {41, -1},
      {41, 31},
      {-1, 31},
      {-1, -1}}},
};

TEST_F(NotchConversionTest, NotchesCutIntoTheCuttingLineReplayAlike) {
  for (const Cut& c : kCuts) {
    for (const bool clockwise : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (clockwise ? " clockwise" : ""));
      Fresh();
      Rectangle(clockwise, c.seam);
      Place(c.kind, c.at);
      ASSERT_FALSE(Notches().empty());
      Convert(c.control, "1");
      EXPECT_TRUE(Notches().empty()) << "the notch goes";
      Points line = Run(c.seam ? 2 : 1);
      if (clockwise) {
        // The same line walked the other way round from its start.
        Points back(line.rbegin(), line.rend());
        line = back;
      }
      ExpectPoints(line, c.line);
      const std::vector<std::string> j = Journal();
      ExpectReplayAlike();
      const store::ElementStore& s = p.store;
      const int16_t h = Piece();
      const int16_t type = c.seam ? store::ElemSeamVertex : store::ElemOutlineVertex;
      for (int16_t e = c.seam ? store::SectionEnd(s, h, 1) : store::ServiceElement(s, h, 4);
           e != store::SectionEnd(s, h, c.seam ? 2 : 1);) {
        e = s.ElemNext[e];
        EXPECT_EQ(s.ElemType[e], type);
      }
    }
  }
}

// A V across the seam's corner: the corner goes, the cut runs from the
// bottom side's crossing to the right side's; an asymmetric V is neither
// cut nor removed; the conversion over the layer cuts every piece.
TEST_F(NotchConversionTest, ACutAcrossACornerAnAsymmetricVAndTheLayer) {
  Rectangle(false, true);
  p.seams.NotchType = 3;
  Start("SelCtrlPt");
  run.Click(40, 0);
  cmd::ClearCommand(p);
  ASSERT_EQ(Notches().size(), 3u);
  const Points before = Run(2);
  Convert("ChnNocSeam3", "0");
  const Points after = Run(2);
  EXPECT_TRUE(Notches().empty());
  EXPECT_EQ(after.size(), before.size() + 2) << "the corner moved to the first crossing, tip and second added";
  for (const auto& q : after) EXPECT_FALSE(q[0] == 41 && q[1] == -1) << "the seam corner is gone";
  ExpectReplayAlike();

  Rectangle(false, true);
  Place(3, "20,0");
  const int16_t last = store::SectionEnd(p.store, Piece(), 3);
  p.store.ElemX[last] += 0.002f;
  const Points seam = Run(2);
  const Points notch = Positions(Notches());
  Convert("ChnNocSeam3", "1");
  EXPECT_EQ(Run(2), seam);
  EXPECT_EQ(Positions(Notches()), notch);
}

// The conversions and cuts with the notch length typed as a size code: the
// base size's journal regraded into size L makes what the same commands
// drawn live in size L make.
TEST_F(NotchConversionTest, TheBaseJournalRegradedIsTheLiveDrawingOfAnotherSize) {
  const struct {
    int16_t kind;
    const char* control;
    const char* scope;
  } kCases[] = {
      {3, "ChnNocSeam3", "1"}, {4, "ChnNocSeam4", "0"}, {2, "ChnNocItoU", "1"}, {1, "ChnNocTtoI", "0"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.control);
    std::string live;
    for (const int16_t size : {int16_t{3}, int16_t{1}}) {
      Fresh();
      p.sizeTable.CurrentSize = size;
      Rectangle(false, true);
      Start("Length");
      run.Type("A");
      Place(c.kind, "20,0");
      Convert(c.control, c.scope);
      if (size == 3) live = store::DumpStore(p);
    }
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live);
  }
}

// Two V notches on one spot: the first is cut; the second's crossings no
// longer lie on the cut line, so it is not cut and keeps its notch.
TEST_F(NotchConversionTest, ANotchWhoseCrossingsLeftTheLineKeepsItsNotch) {
  Rectangle(false, true);
  Place(3, "20,0");
  Place(3, "20.2,0");
  Convert("ChnNocSeam3", "1");
  EXPECT_EQ(Notches().size(), 3u);
  EXPECT_EQ(Run(2).size(), 8u) << "one cut";
  ExpectReplayAlike();
}

// "ChnNoc3ToSeam" from a journal acts only on "Y" and then on the current
// piece; a U made by I to U is symmetric and cuts.
TEST_F(NotchConversionTest, TheJournalNameAndAUMadeFromAnI) {
  Build({{"100,0", 1}, {"140,0", 1}, {"140,30", 1}, {"100,30", 1}});
  Select();
  Place(3, "120,0");
  const int16_t other = Piece();
  const auto otherNotches = [&] {
    const store::ElementStore& s = p.store;
    int n = 0;
    for (int16_t e = store::ServiceElement(s, other, 4); e != store::ObjectEnd(s, other);) {
      e = s.ElemNext[e];
      n += s.ElemType[e] == store::ElemNotchVertex ? 1 : 0;
    }
    return n;
  };
  ASSERT_EQ(otherNotches(), 3);
  Rectangle(false, true);
  Place(3, "20,0");
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  run.Define("Noc_ChnNoc3ToSeam", {{cmd::kStepString}});
  run.Type("N");
  cmd::ClearCommand(p);
  EXPECT_EQ(store::DumpStore(p), before) << "N changes nothing";
  EXPECT_EQ(Journal(), journal) << "and journals nothing";
  run.Define("Noc_ChnNoc3ToSeam", {{cmd::kStepString}});
  run.Type("Y");
  EXPECT_TRUE(Notches().empty());
  EXPECT_EQ(otherNotches(), 3) << "the current piece alone";
  Place(2, "30,0");
  Convert("ChnNocItoU", "1");
  ASSERT_EQ(Notches().size(), 7u);
  Convert("ChnNocSeam13", "1");
  EXPECT_TRUE(Notches().empty());
  ExpectReplayAlike();
}

// A piece whose accepted notches would pass the cut list's 5,120 entries:
// the group that does not fit is not collected and its notch stays.
TEST_F(NotchConversionTest, ACutListThatWouldOverflowKeepsTheNotchesBeyond) {
  Build({{"0,0", 1}, {"6000,0", 1}, {"6000,30", 1}, {"0,30", 1}});
  Select();
  constexpr int kNotches = 1707;  // 5,121 entries
  p.store.InsertAnchors[1] = 0;
  for (int k = 0; k < kNotches; ++k) {
    const float x = 2 + 3.5f * static_cast<float>(k);
    for (const auto [dx, dy, pen] : {std::array<float, 3>{-0.5f, 0, 0}, {0, 2, 1}, {0.5f, 0, 1}}) {
      float value = pen;
      ASSERT_NE(store::AddObjectVertex(p, store::ElemNotchVertex, x + dx, dy, value, 0), 0);
    }
  }
  ASSERT_EQ(Notches().size(), 3u * kNotches);
  Convert("ChnNocSeam3", "1");
  const std::vector<Vertex> left = Notches();
  ASSERT_EQ(left.size(), 3u) << "only the notch beyond the list stays";
  EXPECT_NEAR(left[1].x, 2 + 3.5f * (kNotches - 1), 1e-3);
  EXPECT_EQ(Run(1).size(), 5u + 3u * (kNotches - 1));
}

// Trapezoids that fill the cut list to its last entry are all cut.
TEST_F(NotchConversionTest, ACutListFilledToItsLastEntryCutsEveryNotch) {
  Build({{"0,0", 1}, {"6000,0", 1}, {"6000,30", 1}, {"0,30", 1}});
  Select();
  constexpr int kNotches = 1280;  // 5,120 entries
  p.store.InsertAnchors[1] = 0;
  for (int k = 0; k < kNotches; ++k) {
    const float x = 2 + 3.5f * static_cast<float>(k);
    for (const auto [dx, dy, pen] :
         {std::array<float, 3>{-1, 0, 0}, {-0.5f, 1, 1}, {0.5f, 1, 1}, {1, 0, 1}}) {
      float value = pen;
      ASSERT_NE(store::AddObjectVertex(p, store::ElemNotchVertex, x + dx, dy, value, 0), 0);
    }
  }
  ASSERT_EQ(Notches().size(), 4u * kNotches);
  Convert("ChnNocSeam4", "1");
  EXPECT_TRUE(Notches().empty());
  EXPECT_EQ(Run(1).size(), 5u + 4u * kNotches);
}

}  // namespace
