// The notch edits through the notch palette on a journaled layer: moving,
// mirroring, taking out to the seam, symbols made notches, deleting, dart
// notches and walks; each replayed alike in the base size and regraded
// into another size as the same commands drawn live there; refusals
// leaving store and journal as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <complex>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cad/drafting/curve_edits.h"
#include "cad/drafting/curve_window.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/executor_frame.h"
#include "cad/drafting/palettes.h"
#include "cad/pieces/cut_lines.h"
#include "cad/geomutil/lookups.h"
#include "cad/seams/notch_form.h"
#include "cad/seams/tests/notch_fixture.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"
#include "testing/full_disk.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using notchtest::Answer;
using notchtest::Vertex;
using Input = cmd::StepInputBuffer;

struct NotchEditTest : notchtest::NotchCommandTest {
  // A 44 x 30 rectangle with a seam line 1 outside when asked, selected,
  // and the notch length typed as the size code A (1, 2, 3 by size), so
  // that every size makes notches of its own. With `dart`, a dart of apex
  // (20, 10) between (18, 0) and (22, 0) in its bottom side.
  void Graded(bool seam, bool dart = false) {
    if (dart) Build({{"0,0", 1}, {"18,0", 1}, {"20,10", 1}, {"22,0", 1}, {"44,0", 1}, {"44,30", 1}, {"0,30", 1}});
    else Build({{"0,0", 1}, {"44,0", 1}, {"44,30", 1}, {"0,30", 1}});
    Select();
    Start("Length");
    run.Type("A");
    if (!seam) return;
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("1");
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
    Select();
  }

  // The current piece's last notch vertex.
  int16_t LastNotch() const { return store::SectionEnd(p.store, p.store.CurrentObject, 3); }

  // An I notch (kind 2) on the cutting line at x along the bottom.
  void INotch(const char* at) {
    p.seams.NotchType = 2;
    Start("SnapPos");
    run.Type(at);
    cmd::ClearCommand(p);
  }

  // The notch vertex of the current piece at (x, y); 0 when none.
  int16_t NotchAt(float x, float y) const {
    const store::ElementStore& s = p.store;
    const int16_t h = s.CurrentObject;
    const int16_t last = h ? store::SectionEnd(s, h, 3) : 0;
    for (int16_t e = h, n = 0; h != 0 && last != 0 && n < 32767; ++n) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == store::ElemNotchVertex && std::abs(s.ElemX[e] - x) < 1e-3f &&
          std::abs(s.ElemY[e] - y) < 1e-3f)
        return e;
      if (e == last) break;
    }
    return 0;
  }

  // The palette's button run at once on the step inputs `fill` gives, as
  // the engine runs and journals a finished command; CommandDone.
  int16_t Exec(std::string_view control, const std::function<void(Input&)>& fill) {
    const drafting::PaletteButton* b = drafting::FindButton(seams::NotchPalette(), control);
    EXPECT_NE(b, nullptr) << control;
    if (!b) return 0;
    cmd::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = b->command;
    r.StepCount = drafting::StepCountOf(*b);
    r.RepeatStep = 0;
    for (int16_t k = 0; k < r.StepCount; ++k) r.StepKinds[k] = b->steps[static_cast<size_t>(k)].kind;
    p.command.input = Input{};
    fill(p.command.input);
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    const int16_t done = r.CommandDone;
    cmd::ClearCommand(p);
    return done;
  }

  void ExpectReplayAlike() {
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

void Point(Input& in, int k, float x, float y) {
  in.StepX[static_cast<size_t>(k - 1)] = x, in.StepY[static_cast<size_t>(k - 1)] = y;
}

// One edit on a fresh piece, with where its notches end up (x, y of each
// notch vertex of the piece, in chain order) in the base size.
struct Edit {
  const char* name;
  bool seam, dart;
  std::function<void(NotchEditTest&)> draw;
  std::vector<std::array<float, 2>> notches;
};

// FoldDart on the dart's legs (list entries 2 and 4) towards P with the
// tick value v; the notch vertices' pens too when `pens` is given.
Edit FoldDartEdit(const char* name, std::array<float, 2> P, float v, std::vector<std::array<float, 2>> notches,
                  std::vector<int16_t> pens = {}) {
  return {name, false, true,
          [=](NotchEditTest& t) {
            t.p.seams.NotchType = 2;
            EXPECT_EQ(t.Exec("FoldDart",
                             [&](Input& in) {
                               in.StepElement[0] = 2, in.StepElement[1] = 4;
                               Point(in, 3, P[0], P[1]);
                               in.StepValue[3] = v;
                             }),
                      1);
            if (pens.empty()) return;
            std::vector<int16_t> got;
            for (const Vertex& q : t.Notches()) got.push_back(q.pen);
            EXPECT_EQ(got, pens);
          },
          std::move(notches)};
}

const std::vector<Edit> kEdits = {
    {"MoveNotch by (5, 0), picked on its second vertex", true, false,
     [](NotchEditTest& t) {
       t.INotch("20,0");
       EXPECT_EQ(t.Exec("MoveNotch",
                        [&](Input& in) {
                          Point(in, 1, 0, 0), Point(in, 2, 5, 0);
                          in.StepPickObject[2] = t.p.store.CurrentObject;
                          in.StepElement[2] = t.LastNotch();
                        }),
                 1);
     },
     {{25, -1}, {25, 0}}},
    {"MoveNotch twice: the second move starts from the moved notch", true, false,
     [](NotchEditTest& t) {
       t.INotch("20,0");
       for (int k = 0; k < 2; ++k) {
         const float x = 20 + 5.0f * static_cast<float>(k);
         EXPECT_EQ(t.Exec("MoveNotch",
                          [&](Input& in) {
                            Point(in, 1, 0, 0), Point(in, 2, 5, 0);
                            in.StepPickObject[2] = t.p.store.CurrentObject;
                            in.StepElement[2] = t.NotchAt(x, -1);
                          }),
                   1);
       }
     },
     {{30, -1}, {30, 0}}},
    {"MirrorNotch in x = 30: the notch and its image", true, false,
     [](NotchEditTest& t) {
       t.INotch("20,0");
       EXPECT_EQ(t.Exec("MirrorNotch",
                        [&](Input& in) {
                          Point(in, 1, 30, 0), Point(in, 2, 30, 10);
                          in.StepPickObject[2] = t.p.store.CurrentObject;
                          in.StepElement[2] = t.NotchAt(20, -1);
                        }),
                 1);
     },
     {{20, -1}, {20, 0}, {40, -1}, {40, 0}}},
    {"PcsToSeam: a notch on the outline out to the seam line", true, false,
     [](NotchEditTest& t) {
       t.p.seams.NotchType = 2;
       t.run.Define("Noc_SnapPat", {{cmd::kStepPoint}}, 1);
       t.run.Type("10,0");
       cmd::ClearCommand(t.p);
       ASSERT_NE(t.NotchAt(10, 0), 0);
       EXPECT_EQ(t.Exec("PcsToSeam", [&](Input& in) { in.StepElement[0] = t.LastNotch(); }), 1);
     },
     {{10, -1}, {10, 0}}},
    {"DelOneNotch: of two adjacent notches only the picked one goes", true, false,
     [](NotchEditTest& t) {
       t.INotch("10,0");
       t.INotch("20,0");
       EXPECT_EQ(t.Exec("DelOneNotch", [&](Input& in) { in.StepElement[0] = t.NotchAt(10, -1); }), 1);
     },
     {{20, -1}, {20, 0}}},
    {"SymToNoc: a symbol line across the piece becomes a notch", false, false,
     [](NotchEditTest& t) {
       t.run.Define("Sym_PallLnDist", {{cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepPoint}, {cmd::kStepValue}}, 4);
       t.run.Type("0,0");
       t.run.Type("10,0");
       t.run.Type("0,10");
       t.run.Type("0");
       cmd::ClearCommand(t.p);
       const store::ElementStore& s = t.p.store;
       const int16_t sym = store::SectionEnd(s, t.p.store.CurrentObject, 4);
       ASSERT_NE(sym, 0);
       t.p.seams.NotchType = 2;
       EXPECT_EQ(t.Exec("SymToNoc", [&](Input& in) { in.StepElement[0] = sym; }), 1);
       EXPECT_EQ(store::SectionEnd(s, t.p.store.CurrentObject, 4), 0) << "the symbol is gone";
     },
     {{44, 10}, {0, 10}}},
    FoldDartEdit("FoldDart v = 0: the legs as one mark A-P-B", {20, 10}, 0, {{18, 0}, {20, 10}, {22, 0}}),
    FoldDartEdit("FoldDart v = 5: ticks of 5 towards P", {18, 5}, 5,
                 {{18, 0}, {18, 5}, {22, 0}, {18.87652f, 3.90434f}}),
    FoldDartEdit("FoldDart v = 0.5: short ticks towards P, each a stroke of its own", {18, 5}, 0.5f,
                 {{18, 0}, {18, 0.5f}, {22, 0}, {21.68765f, 0.39043f}}, {0, 1, 0, 1}),
    FoldDartEdit("FoldDart v = -5: parallel ticks from the midpoint's way to P", {20, 10}, -5,
                 {{18, 0}, {18, 5}, {22, 0}, {22, 5}}),
    {"OpenDartNotch, picked (b, a): the legs mirrored in the sides", false, true,
     [](NotchEditTest& t) {
       t.p.seams.NotchType = 2;
       EXPECT_EQ(t.Exec("OpenDartNotch", [&](Input& in) { in.StepElement[0] = 4, in.StepElement[1] = 2; }), 1);
     },
     {{18, 0}, {17.80388f, 0.98058f}, {22, 0}, {22.19612f, 0.98058f}}},
    {"OpenDart1Notch: the legs mirrored in the opening line", false, true,
     [](NotchEditTest& t) {
       t.p.seams.NotchType = 2;
       EXPECT_EQ(t.Exec("OpenDart1Notch", [&](Input& in) { in.StepElement[0] = 2, in.StepElement[1] = 4; }), 1);
     },
     {{18, 0}, {17.80388f, 0.98058f}, {22, 0}, {22.19612f, 0.98058f}}},
};

std::vector<std::array<float, 2>> Positions(const std::vector<Vertex>& v) {
  std::vector<std::array<float, 2>> out;
  for (const Vertex& q : v) out.push_back({q.x, q.y});
  return out;
}

TEST_F(NotchEditTest, EachEditPutsItsNotchesAndReplaysAlikeInTwoSizes) {
  for (const Edit& e : kEdits) {
    SCOPED_TRACE(e.name);
    std::string live;
    for (const int16_t size : {int16_t{3}, int16_t{1}}) {
      Fresh();
      p.sizeTable.CurrentSize = size;
      Graded(e.seam, e.dart);
      e.draw(*this);
      if (size == 3) live = store::DumpStore(p);
    }
    const std::vector<std::array<float, 2>> got = Positions(Notches());
    ASSERT_EQ(got.size(), e.notches.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k][0], e.notches[k][0], 2e-3) << k;
      EXPECT_NEAR(got[k][1], e.notches[k][1], 2e-3) << k;
    }
    ExpectReplayAlike();
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live) << "regraded as drawn live in size L";

  }
}

// The store's ids go round through the negative half with long use: each
// edit takes a piece, notch or symbol there as it takes one at positive ids.
TEST_F(NotchEditTest, EachEditTakesAPieceAtNegativeIds) {
  for (const Edit& e : kEdits) {
    SCOPED_TRACE(e.name);
    Fresh();
    {
      store::TempMacHold once(p);
      store::NumberingSuspended numbering(p);
      for (int n = 0; n < 70000 && p.store.FreeListHead > 0; ++n)
        store::DeletePoint(p, store::AddPoint(p, 1, 0, 0, 0, 0));
    }
    ASSERT_LT(p.store.FreeListHead, 0);
    Graded(e.seam, e.dart);
    ASSERT_LT(p.store.CurrentObject, 0) << "the piece stands at negative ids";
    e.draw(*this);
    const std::vector<std::array<float, 2>> got = Positions(Notches());
    ASSERT_EQ(got.size(), e.notches.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k][0], e.notches[k][0], 2e-3) << k;
      EXPECT_NEAR(got[k][1], e.notches[k][1], 2e-3) << k;
    }
  }
}

// A notch picked on another piece moves from that piece into the current
// one, by the two points' difference.
TEST_F(NotchEditTest, AMoveTakesTheNotchPickedOnAnotherPiece) {
  Graded(true);
  INotch("20,0");
  const int16_t owner = p.store.CurrentObject, notch = LastNotch();
  Build({{"0,40", 1}, {"44,40", 1}, {"44,70", 1}, {"0,70", 1}});
  Select();
  const int16_t current = p.store.CurrentObject;
  ASSERT_NE(current, owner);
  EXPECT_EQ(Exec("MoveNotch",
                 [&](Input& in) {
                   Point(in, 1, 0, 0), Point(in, 2, 5, 40);
                   in.StepPickObject[2] = owner;
                   in.StepElement[2] = notch;
                 }),
            1);
  EXPECT_EQ(store::SectionEnd(p.store, owner, 3), 0) << "the notch left its piece";
  const std::vector<std::array<float, 2>> got = Positions(Notches());
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NEAR(got[0][0], 25, 1e-3);
  EXPECT_NEAR(got[0][1], 39, 1e-3);
  EXPECT_NEAR(got[1][1], 40, 1e-3);
  ExpectReplayAlike();
}

// Two 40 x 30 pieces for the walks: A at (0, 0), B at (100, 0); both
// stretches along their bottoms, walked with `offset`, picked at pickX on
// B's, proportional or not.
struct WalkTest : NotchEditTest {
  int16_t a = 0, b = 0;
  void Pieces() {
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    a = Piece();
    Build({{"100,0", 1}, {"140,0", 1}, {"140,30", 1}, {"100,30", 1}});
    b = Piece();
    Start("Length");
    run.Type("A");
    p.seams.NotchType = 2;
  }
  int16_t Vertex(int16_t h, int k) const {
    int16_t e = store::ServiceElement(p.store, h, 4);
    for (int i = 0; i < k; ++i) e = p.store.ElemNext[e];
    return e;
  }
  int16_t Walk(std::array<int16_t, 4> picks, float offset, float pickX, float flag) {
    const store::ElementStore& s = p.store;
    return Exec("Walk", [&](Input& in) {
      for (size_t k = 0; k < 4; ++k) {
        in.StepSnapKind[k] = 7;
        in.StepPickObject[k] = k < 2 ? a : b, in.StepPickElement[k] = picks[k];
        Point(in, static_cast<int>(k + 1), s.ElemX[picks[k]], s.ElemY[picks[k]]);
      }
      in.StepValue[4] = offset;
      Point(in, 6, pickX, 0.5f);
      in.StepValue[6] = flag;
    });
  }
  // The notch of piece h: its two vertices.
  std::array<float, 4> NotchOf(int16_t h) const {
    const store::ElementStore& s = p.store;
    const int16_t last = store::SectionEnd(s, h, 3);
    if (last == 0) return {-1, -1, -1, -1};
    const int16_t first = s.ElemPrev[last];
    return {s.ElemX[first], s.ElemY[first], s.ElemX[last], s.ElemY[last]};
  }
};

TEST_F(WalkTest, BothNotchesAtTheWalkedDistanceReplayedAlikeInTwoSizes) {
  const struct {
    const char* name;
    float offset, pickX, flag;
    float onA, onB;
  } kCases[] = {
      {"offset 0", 0, 110, 0, 10, 110},
      {"offset 2: A's notch 2 further along", 2, 110, 0, 12, 110},
      {"proportional", 0, 125, 1, 25, 125},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string live;
    for (const int16_t size : {int16_t{3}, int16_t{1}}) {
      Fresh();
      p.sizeTable.CurrentSize = size;
      Pieces();
      ASSERT_EQ(Walk({Vertex(a, 1), Vertex(a, 2), Vertex(b, 1), Vertex(b, 2)}, c.offset, c.pickX, c.flag), 1);
      if (size == 3) live = store::DumpStore(p);
    }
    EXPECT_EQ(NotchOf(a), (std::array<float, 4>{c.onA, 0, c.onA, 1}));
    EXPECT_EQ(NotchOf(b), (std::array<float, 4>{c.onB, 0, c.onB, 1}));
    EXPECT_EQ(p.store.CurrentObject, b) << "B is left current";
    ExpectReplayAlike();
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live) << "regraded as drawn live in size L";
  }
}

// Proportional: a stretch B 10 % longer than the one the walk was
// journaled on takes the distance 10 % further on both pieces (the offset
// not scaled); without the option it stays.
TEST_F(WalkTest, AProportionalWalkKeepsItsFractionOfALongerStretch) {
  for (const float flag : {1.0f, 0.0f}) {
    SCOPED_TRACE(flag);
    Fresh();
    Pieces();
    ASSERT_EQ(Walk({Vertex(a, 1), Vertex(a, 2), Vertex(b, 1), Vertex(b, 2)}, 2, 110, flag), 1);
    // The journal as a walk over a stretch of 40 / 1.1 would have left it.
    std::vector<std::string> lines = Journal();
    bool found = false;
    for (std::string& l : lines)
      if (l.rfind("-2,", 0) == 0) {
        EXPECT_EQ(l, flag == 1 ? "-2,10,40" : "-2,10,0");
        if (flag == 1) l = "-2,10,36.36364";
        found = true;
      }
    ASSERT_TRUE(found);
    {
      vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Output);
      for (const std::string& l : lines) w.Print(l);
      w.Close();
    }
    replay.Regenerate();
    const float d = flag == 1 ? 11 : 10;
    const int16_t a1 = geomutil::FindObjectByNumber(p, 1), b1 = geomutil::FindObjectByNumber(p, 2);
    EXPECT_NEAR(NotchOf(a1)[0], d + 2, 1e-3);
    EXPECT_NEAR(NotchOf(b1)[0], 100 + d, 1e-3);
  }
}

// "Walk", the older layout from journals: the pick at step 5, the flag at
// step 6, no offset.
TEST_F(WalkTest, TheOlderLayoutWalksWithoutOffset) {
  Pieces();
  const store::ElementStore& s = p.store;
  cmd::ClearCommand(p);
  auto& r = p.command.record;
  r.CommandName = "Noc_Walk";
  r.StepCount = 6;
  for (int16_t k = 0; k < 5; ++k) r.StepKinds[k] = cmd::kStepPoint;
  r.StepKinds[5] = cmd::kStepValue;
  auto& in = p.command.input;
  in = Input{};
  const int16_t picks[4] = {Vertex(a, 1), Vertex(a, 2), Vertex(b, 1), Vertex(b, 2)};
  for (size_t k = 0; k < 4; ++k) {
    in.StepSnapKind[k] = 7;
    in.StepPickObject[k] = k < 2 ? a : b, in.StepPickElement[k] = picks[k];
    Point(in, static_cast<int>(k + 1), s.ElemX[picks[k]], s.ElemY[picks[k]]);
  }
  Point(in, 5, 115, 0.5f);
  in.StepValue[5] = 0;
  cmd::BeginCommand(p);
  cmd::ExecuteCommand(p);
  EXPECT_EQ(r.CommandDone, 1);
  cmd::ClearCommand(p);
  EXPECT_EQ(NotchOf(a), (std::array<float, 4>{15, 0, 15, 1}));
  EXPECT_EQ(NotchOf(b), (std::array<float, 4>{115, 0, 115, 1}));
  ExpectReplayAlike();
}

// A walked distance past A's stretch takes the stretch's last point, live
// and in the replay alike.
TEST_F(WalkTest, ADistancePastTheStretchTakesItsEnd) {
  Pieces();
  ASSERT_EQ(Walk({Vertex(a, 1), Vertex(a, 2), Vertex(b, 1), Vertex(b, 2)}, 50, 110, 0), 1);
  EXPECT_NEAR(NotchOf(a)[0], 40, 1e-3);
  EXPECT_NEAR(NotchOf(a)[1], 0, 1e-3);
  ExpectReplayAlike();
}

// Refused walks change nothing and journal nothing: picks on two pieces, one
// vertex twice, a vertex of another piece, and a notch on B that finds no
// outline at its point, which also keeps A's notch from being placed; a
// replayed walk whose distance is not in the journal places nothing.
TEST_F(WalkTest, RefusedWalksLeaveStoreAndJournalUnchanged) {
  Pieces();
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  EXPECT_EQ(Walk({Vertex(a, 1), Vertex(a, 1), Vertex(b, 1), Vertex(b, 2)}, 0, 110, 0), 0);
  EXPECT_EQ(Walk({Vertex(a, 1), Vertex(b, 3), Vertex(b, 1), Vertex(b, 2)}, 0, 110, 0), 0)
      << "a vertex of B named as A's";
  EXPECT_EQ(Exec("Walk",
                 [&](Input& in) {
                   const int16_t picks[4][2] = {{a, Vertex(a, 1)}, {b, Vertex(b, 2)}, {b, Vertex(b, 1)}, {b, Vertex(b, 2)}};
                   for (size_t k = 0; k < 4; ++k) in.StepPickObject[k] = picks[k][0], in.StepPickElement[k] = picks[k][1];
                 }),
            0);
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);

  // A journal that lost the second walk's distance record: the replay
  // places that walk's notches nowhere rather than at the first walk's
  // distance.
  ASSERT_EQ(Walk({Vertex(a, 1), Vertex(a, 2), Vertex(b, 1), Vertex(b, 2)}, 0, 110, 0), 1);
  ASSERT_EQ(Walk({Vertex(a, 1), Vertex(a, 2), Vertex(b, 1), Vertex(b, 2)}, 0, 125, 0), 1);
  std::vector<std::string> lines = Journal();
  const auto record = std::find_if(lines.rbegin(), lines.rend(), [](const std::string& l) { return l.rfind("-2,", 0) == 0; });
  ASSERT_NE(record, lines.rend());
  lines.erase(std::next(record).base());
  {
    vb::TextWriter w(store::LayerMacroFile(8), vb::TextWriter::Mode::Output);
    for (const std::string& l : lines) w.Print(l);
    w.Close();
  }
  replay.Regenerate();
  const std::vector<notchtest::Vertex> onB = Notches();
  ASSERT_EQ(onB.size(), 2u) << "the first walk's notch alone";
  EXPECT_NEAR(onB[0].x, 110, 1e-3);
}

// A2 met before A1 from the outline's start: A's stretch still begins at
// A1 and runs backwards.
TEST_F(WalkTest, AWalkPickedAgainstTheOutlineRunsBackwards) {
  Pieces();
  ASSERT_EQ(Walk({Vertex(a, 2), Vertex(a, 1), Vertex(b, 1), Vertex(b, 2)}, 0, 110, 0), 1);
  EXPECT_EQ(NotchOf(a), (std::array<float, 4>{30, 0, 30, 1}));
  EXPECT_EQ(NotchOf(b), (std::array<float, 4>{110, 0, 110, 1}));
  ExpectReplayAlike();
}

// Refused edits leave store and journal as they were, and the notch or
// symbol they would have replaced stays; a mark stays where it stands.
TEST_F(NotchEditTest, RefusalsLeaveStoreAndJournalUnchanged) {
  Graded(true, true);
  INotch("30,0");
  p.seams.NotchType = 8;  // a mark, from (10, 0) to (10.5, 0)
  Start("SnapPos");
  run.Type("10,0");
  cmd::ClearCommand(p);
  const int16_t h = p.store.CurrentObject;
  const struct {
    const char* name;
    const char* control;
    int16_t kind;  // NotchType while it runs
    std::function<void(Input&)> fill;
  } kCases[] = {
      {"mirror axis of one point", "MirrorNotch", 2,
       [&](Input& in) {
         Point(in, 1, 5, 5), Point(in, 2, 5, 5);
         in.StepPickObject[2] = h, in.StepElement[2] = NotchAt(30, -1);
       }},
      {"a move whose notch cannot be built again", "MoveNotch", 10,
       [&](Input& in) {
         Point(in, 1, 0, 0), Point(in, 2, 5, 0);
         in.StepPickObject[2] = h, in.StepElement[2] = NotchAt(30, -1);
       }},
      {"a U move without a width", "MoveNotch", 13,
       [&](Input& in) {
         p.seams.ConcaveWidth = 0;
         Point(in, 1, 0, 0), Point(in, 2, 5, 0);
         in.StepPickObject[2] = h, in.StepElement[2] = NotchAt(30, -1);
       }},
      {"a mark taken out to the seam", "PcsToSeam", 2, [&](Input& in) { in.StepElement[0] = NotchAt(10.5f, 0); }},
      {"no notch picked", "DelOneNotch", 2, [&](Input& in) { in.StepElement[0] = store::ServiceElement(p.store, h, 4); }},
      {"no symbol picked", "SymToNoc", 2, [&](Input& in) { in.StepElement[0] = NotchAt(30, -1); }},
      {"a fold tick from a leg end on P", "FoldDart", 2,
       [&](Input& in) {
         in.StepElement[0] = 2, in.StepElement[1] = 4;
         Point(in, 3, 18, 0);
         in.StepValue[3] = 5;
       }},
      {"parallel ticks towards the midpoint itself", "FoldDart", 2,
       [&](Input& in) {
         in.StepElement[0] = 2, in.StepElement[1] = 4;
         Point(in, 3, 20, 0);
         in.StepValue[3] = -5;
       }},
      {"a fold with a leg end not on the list (a damaged journal)", "FoldDart", 2,
       [&](Input& in) {
         in.StepElement[0] = 2, in.StepElement[1] = 0;
         Point(in, 3, 20, 10);
         in.StepValue[3] = 0;
       }},
      {"a dart notch with a leg end not on the list", "OpenDartNotch", 2,
       [&](Input& in) { in.StepElement[0] = 2, in.StepElement[1] = 0; }},
      {"a dart at the closing corner", "OpenDartNotch", 2,
       [&](Input& in) { in.StepElement[0] = 1, in.StepElement[1] = 2; }},
      {"one leg end twice", "OpenDart1Notch", 2, [&](Input& in) { in.StepElement[0] = 2, in.StepElement[1] = 2; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    store::LoadCurveToTempPoints(p, h);
    p.store.CurrentObject = h;
    p.seams.NotchType = c.kind;
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = Journal();
    EXPECT_EQ(Exec(c.control, c.fill), 0);
    p.store.CurrentObject = h;
    store::LoadCurveToTempPoints(p, h);
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(Journal(), journal);
    p.seams.ConcaveWidth = 1;
  }
}

// "CloseEdge1", from a journal: the line across the corner notched where
// it meets A-B and again with the corner closed; B the vertex after A turns
// the other way.
TEST_F(NotchEditTest, CloseEdge1NotchesALineAcrossAClosedCorner) {
  const struct {
    int16_t b;
    std::vector<std::array<float, 2>> notches;
    int16_t a = 2;
    std::array<float, 4> line = {30, 10, 50, 10};  // P, Q
  } kCases[] = {
      {3, {{40, 10}, {42, 10}, {30, 0}, {30, -2}}},   // B after A: the side before A turned onto the one after
      {4, {{26.66667f, 10}, {28.66667f, 10}, {50, 13.33333f}, {50, 11.33333f}}},  // B elsewhere: the other way
      // A corner away from the origin: the side turned about A itself.
      {2, {{40, 20}, {42, 20}, {30, 30}, {30, 32}}, 3, {30, 20, 50, 20}},
      // The closing corner: the side before it is the piece's last.
      {2, {{10, 0}, {10, -2}, {0, 10}, {-2, 10}}, 1, {10, -10, 10, 10}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.b);
    Fresh();
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
    p.seams.NotchType = 2;
    cmd::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = "Noc_CloseEdge1";
    r.StepCount = 4;
    r.StepKinds[0] = r.StepKinds[1] = cmd::kStepControlPoint;
    r.StepKinds[2] = r.StepKinds[3] = cmd::kStepPoint;
    auto& in = p.command.input;
    in = Input{};
    in.StepElement[0] = c.a, in.StepElementNumber[0] = p.drawing.TempPoints.VertexNumber[c.a];
    in.StepElement[1] = c.b, in.StepElementNumber[1] = p.drawing.TempPoints.VertexNumber[c.b];
    Point(in, 3, c.line[0], c.line[1]), Point(in, 4, c.line[2], c.line[3]);
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    EXPECT_EQ(r.CommandDone, 1);
    cmd::ClearCommand(p);
    const std::vector<std::array<float, 2>> got = Positions(Notches());
    ASSERT_EQ(got.size(), c.notches.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k][0], c.notches[k][0], 2e-3) << k;
      EXPECT_NEAR(got[k][1], c.notches[k][1], 2e-3) << k;
    }
    ExpectReplayAlike();
  }
}

// A leg that gives no notch places no notch on the other leg either: the
// second leg ends in a sharp spike, and its side mirrored there runs off
// the piece, touching it at the spike's tip alone.
TEST_F(NotchEditTest, ADartNotchWithOneLegRefusedPlacesNone) {
  Build({{"0,0", 1}, {"18,0", 1}, {"20,10", 1}, {"22,0", 1}, {"21,10", 1}, {"10,30", 1}, {"0,30", 1}});
  Select();
  p.seams.NotchType = 2;
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  EXPECT_EQ(Exec("OpenDartNotch", [&](Input& in) { in.StepElement[0] = 2, in.StepElement[1] = 4; }), 0);
  store::LoadCurveToTempPoints(p, p.store.CurrentObject);
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(Journal(), journal);
  // The first leg alone would have had its notch.
  EXPECT_EQ(Exec("OpenDart1Notch", [&](Input& in) { in.StepElement[0] = 2, in.StepElement[1] = 6; }), 1);
}

}  // namespace

namespace {

// "CloseEdge" over its passes and the curve window: a dart's legs are the
// cut line; the curve drawn over the closed dart is notched onto the
// piece; the last run journals the whole input itself.
struct CloseEdgeTest : NotchEditTest {
  void SetUp() override {
    NotchEditTest::SetUp();
    drafting::RegisterExecutors(p);
    drafting::RegisterCurveWindow(p);
    drafting::RegisterCurveEdits(p);
    pieces::RegisterCutLineSetUps(p);
  }
  // One pass: the dart's two legs from their ends to the tip.
  void Pass(float x) {
    for (const float dx : {-2.0f, 0.0f, 2.0f, 0.0f})
      run.Type(std::to_string(x + dx) + (dx == 0 ? ",10" : ",0"));
  }
  void Curve(std::initializer_list<const char*> points) {
    ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
    drafting::PressCurveWindowButton(p, "DigiPoly");
    for (const char* at : points) run.Type(at);
    drafting::PressCurveWindowButton(p, "ExitPoly");
    ASSERT_EQ(p.command.record.CommandName, "Noc_CloseEdge");
  }
  // The piece with one dart, tip at (20, 10), on the bottom edge.
  void OneDart() { Build({{"0,0", 1}, {"18,0", 1}, {"20,10", 1}, {"22,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}}); }
  // Two darts in the lower side, apexes (10, 10) and (30, 10).
  void TwoDarts() {
    Build({{"0,0", 1}, {"8,0", 1}, {"10,10", 1}, {"12,0", 1}, {"28,0", 1},
           {"30,10", 1}, {"32,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  }
  // "CloseDarts" over the two darts, waiting for the line's first point.
  void StartCloseDartsOnTwoDarts() {
    TwoDarts();
    Select();
    p.seams.NotchType = 2;
    Start("CloseDarts");
    run.Type("2");
  }
  // The same, the line from (2, 5) to (38, 5) typed.
  void StartCloseDartsOverTwoDarts() {
    StartCloseDartsOnTwoDarts();
    run.Type("2,5");
    run.Type("38,5");
  }
  // Each dart's leg, apex and leg clicked, the first dart's first.
  void ClickTheTwoDarts() {
    for (const auto& at : {std::array<float, 2>{8, 0}, {10, 10}, {12, 0}, {28, 0}, {30, 10}, {32, 0}})
      run.Click(at[0], at[1]);
  }
  // The journal's lines from the closing of one cut line on (0 when none).
  std::ptrdiff_t JournalFromTheClosing() {
    const std::vector<std::string> j = Journal();
    const auto record = std::find_if(j.begin(), j.end(), [](const std::string& l) { return l.rfind("0,\"Noc_CloseEdge\",5,2,", 0) == 0; });
    return j.end() - record;
  }
};

TEST_F(CloseEdgeTest, OneCutLineIsNotchedFromTheCurveAndJournaledWhole) {
  OneDart();
  Select();
  p.seams.NotchType = 2;
  Start("CloseEdge");
  run.Type("1");
  Pass(20);
  Curve({"10,5", "30,5"});
  const std::vector<std::string> before = Journal();
  run.Type("Y");
  cmd::ClearCommand(p);
  const std::vector<Vertex> notches = Notches();
  ASSERT_GE(notches.size(), 2u);
  EXPECT_EQ(notches[0].pen, 0);
  const std::vector<std::string> after = Journal();
  ASSERT_GT(after.size(), before.size());
  const std::vector<std::string> added(after.begin() + static_cast<long>(before.size()), after.end());
  const auto at = [&](const std::string& head) {
    return std::find_if(added.begin(), added.end(), [&](const std::string& l) { return l.rfind(head, 0) == 0; }) -
           added.begin();
  };
  ASSERT_LT(at("0,\"Noc_CloseEdge\",5,2,"), static_cast<long>(added.size()));
  EXPECT_LT(at("-102,"), at("-41,"));
  EXPECT_LT(at("-41,"), at("0,\"Noc_CloseEdge\""));
  const long record = at("0,\"Noc_CloseEdge\"");
  ASSERT_EQ(static_cast<long>(added.size()), record + 2 + 4);
  EXPECT_EQ(added[static_cast<size_t>(record + 1)], "3,1");
  for (long k = record + 2; k < record + 6; ++k) EXPECT_EQ(added[static_cast<size_t>(k)].rfind("1,", 0), 0u);
  ExpectReplayAlike();
}

// The passes clicked onto the dart's corners with snap 6: each stored point
// is journaled with its snap, the place, the pick's second element and its
// piece, then the piece and the element picked; the replay closes alike.
TEST_F(CloseEdgeTest, ClickedCutLinesAreJournaledWithTheirPicks) {
  OneDart();
  Select();
  p.seams.NotchType = 2;
  Start("CloseEdge");
  run.Type("1");
  p.viewScale.SnapMode = 6;
  for (const auto& at : {std::array<float, 2>{18, 0}, {20, 10}, {22, 0}, {20, 10}}) run.Click(at[0], at[1]);
  p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
  Curve({"10,5", "30,5"});
  run.Type("Y");
  cmd::ClearCommand(p);
  EXPECT_FALSE(Notches().empty());
  const std::vector<std::string> j = Journal();
  ASSERT_GE(j.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(j.end() - 4, j.end()),
            (std::vector<std::string>{"1,6,18,0,4,1,0,1,2", "1,6,20,10,2,1,0,1,3", "1,6,22,0,2,1,0,1,4",
                                      "1,6,20,10,2,1,0,1,3"}));
  ExpectReplayAlike();
}

// The curve's own lines gone from the side journal: the notch and the
// command's record are journaled all the same.
TEST_F(CloseEdgeTest, ACurveWithoutItsSideJournalIsStillNotchedAndJournaled) {
  OneDart();
  Select();
  p.seams.NotchType = 2;
  Start("CloseEdge");
  run.Type("1");
  Pass(20);
  Curve({"10,5", "30,5"});
  std::filesystem::remove(platform::HostPath(p.journals.SideJournalPath));
  run.Type("Y");
  cmd::ClearCommand(p);
  EXPECT_FALSE(Notches().empty());
  EXPECT_EQ(JournalFromTheClosing(), 2 + 4) << "the command record, the count and 4 point lines";
}

// A side journal that cannot be read (a folder in its place) ends the
// command with the error shown, no notch and the layer journal as it was,
// which replays to the same piece; the cut lines and the darts alike.
TEST_F(CloseEdgeTest, AnUnreadableSideJournalIsReportedAndNotchesNothing) {
  for (const bool darts : {false, true}) {
    SCOPED_TRACE(darts ? "CloseDarts" : "CloseEdge");
    Fresh();
    if (darts) {
      StartCloseDartsOverTwoDarts();
      ClickTheTwoDarts();
      ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
      drafting::PressCurveWindowButton(p, "ExitPoly");
    } else {
      OneDart();
      Select();
      p.seams.NotchType = 2;
      Start("CloseEdge");
      run.Type("1");
      Pass(20);
      Curve({"10,5", "30,5"});
    }
    const std::filesystem::path side = platform::HostPath(p.journals.SideJournalPath);
    std::filesystem::remove(side);
    std::filesystem::create_directory(side);
    messages.clear();
    const std::vector<std::string> before = Journal();
    run.Type("Y");
    EXPECT_EQ(p.command.record.CommandDone, 0) << "not done";
    cmd::ClearCommand(p);
    std::filesystem::remove(side);
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_TRUE(Notches().empty());
    EXPECT_EQ(Journal(), before);
    ExpectReplayAlike();
  }
}

// The disk full once the curve's records and the notch's settings are
// written, in the command record: the notch is made and the refusal told,
// and the journal is as it was before the closing, without the half of it
// a replay could not read.
TEST_F(CloseEdgeTest, ARefusedCommandRecordLeavesTheJournalAsItWas) {
  std::vector<std::string> before;
  const auto close = [&](rlim_t limit) {  // 0: no limit
    Fresh();
    OneDart();
    Select();
    p.seams.NotchType = 2;
    Start("CloseEdge");
    run.Type("1");
    Pass(20);
    Curve({"10,5", "30,5"});
    before = Journal();
    messages.clear();
    const protamsu::testing::FullDisk full(limit, limit != 0);
    run.Type("Y");
  };
  close(0);
  std::string journal;
  {
    std::ifstream in(platform::HostPath(store::LayerMacroFile(p.layers.CurrentLayer)), std::ios::binary);
    journal.assign(std::istreambuf_iterator<char>(in), {});
  }
  const size_t curve = journal.find("\n-102,"), record = journal.find("\n0,\"Noc_CloseEdge\",5,2,");
  ASSERT_NE(record, std::string::npos);
  ASSERT_LT(curve, record);
  close(static_cast<rlim_t>(record + 4));  // the record's first bytes fit
  EXPECT_EQ(p.command.record.CommandDone, 1) << "the notch is made";
  cmd::ClearCommand(p);
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
  EXPECT_FALSE(Notches().empty());
  EXPECT_EQ(Journal(), before);
}

// Layer 7 is the first journaled layer: there too the last run journals the
// whole input.
TEST_F(CloseEdgeTest, TheFirstJournaledLayerGetsTheWholeInput) {
  cmd::SelectLayer(p, 7, 0);
  p.layers.LayerInUse[7] = 1;
  OneDart();
  run.Define("Pcs_SelPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}});
  run.Click(9, 0);  // on the first span
  p.seams.NotchType = 2;
  Start("CloseEdge");
  run.Type("1");
  Pass(20);
  Curve({"10,5", "30,5"});
  run.Type("Y");
  cmd::ClearCommand(p);
  EXPECT_EQ(JournalFromTheClosing(), 2 + 4) << "the command record, the count and 4 point lines";
}

TEST_F(CloseEdgeTest, ThreeCutLinesStoreTwoPassesAndJournalOnce) {
  OneDart();
  Select();
  p.seams.NotchType = 2;
  Start("CloseEdge");
  run.Type("3");
  const std::vector<std::string> start = Journal();
  Pass(20);
  Pass(20);
  EXPECT_EQ(Journal(), start) << "the passes journal nothing";
  EXPECT_TRUE(Notches().empty());
  Pass(20);
  Curve({"10,5", "30,5"});
  run.Type("Y");
  cmd::ClearCommand(p);
  EXPECT_FALSE(Notches().empty());
  const std::vector<std::string> j = Journal();
  const auto record = std::find_if(j.begin(), j.end(), [](const std::string& l) { return l.rfind("0,\"Noc_CloseEdge\",5,2,", 0) == 0; });
  ASSERT_NE(record, j.end());
  EXPECT_EQ(*(record + 1), "3,3");
  EXPECT_EQ(j.end() - record, 2 + 12) << "the command record, the count and 12 point lines";
  ExpectReplayAlike();
}

}  // namespace

namespace {

// "CloseDarts" with two darts and the straight line the curve window
// proposes across them: one command record of six steps and repeat step 4,
// the count, the line's two points and the darts' six control points.
TEST_F(CloseEdgeTest, TwoDartsAreNotchedAndJournaledWithTheirControlPoints) {
  StartCloseDartsOverTwoDarts();
  const std::vector<std::string> start = Journal();
  for (const auto& at : {std::array<float, 2>{8, 0}, {10, 10}, {12, 0}}) run.Click(at[0], at[1]);
  EXPECT_EQ(Journal(), start) << "the first pass journals nothing";
  for (const auto& at : {std::array<float, 2>{28, 0}, {30, 10}, {32, 0}}) run.Click(at[0], at[1]);
  ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
  drafting::PressCurveWindowButton(p, "ExitPoly");
  ASSERT_EQ(p.command.record.CommandName, "Noc_CloseDarts");
  run.Type("Y");
  cmd::ClearCommand(p);
  EXPECT_FALSE(Notches().empty());
  const std::vector<std::string> j = Journal();
  const auto record =
      std::find_if(j.begin(), j.end(), [](const std::string& l) { return l.rfind("0,\"Noc_CloseDarts\",6,4,", 0) == 0; });
  ASSERT_NE(record, j.end());
  ASSERT_EQ(j.end() - record, 2 + 2 + 6);
  EXPECT_EQ(*(record + 1), "3,2");
  EXPECT_EQ(*(record + 2), "1,10,2,5,0,0,0,0,0") << "the line's start as picked";
  EXPECT_EQ(*(record + 3), "1,10,38,5,0,0,0,0,0") << "the line's end as picked";
  const int16_t slots[] = {2, 3, 4, 5, 6, 7};
  for (size_t k = 0; k < 6; ++k)
    EXPECT_EQ((record + 4 + static_cast<long>(k))->rfind("7," + std::to_string(slots[k]) + ",", 0), 0u) << k;
  ExpectReplayAlike();
}

// A curve drawn on from the proposed line past the line's end: the start,
// on the line's first end, is journaled with its pick; the end as the bare
// point picked; each dart's control points with their numbers. The
// proposed line's points stay corners of the curve in the replay as they
// were live, so the notches carry the same control-point numbers.
TEST_F(CloseEdgeTest, AnEndTheCurveLeftIsJournaledAsTheBarePoint) {
  StartCloseDartsOverTwoDarts();
  ClickTheTwoDarts();
  ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
  drafting::PressCurveWindowButton(p, "DigiPoly");
  run.Type("39,7");
  drafting::PressCurveWindowButton(p, "ExitPoly");
  run.Type("Y");
  cmd::ClearCommand(p);
  EXPECT_FALSE(Notches().empty());
  const std::vector<std::string> j = Journal();
  const auto record =
      std::find_if(j.begin(), j.end(), [](const std::string& l) { return l.rfind("0,\"Noc_CloseDarts\",6,4,", 0) == 0; });
  ASSERT_NE(record, j.end());
  const std::vector<std::string> tail(record + 1, j.end());
  EXPECT_EQ(tail, (std::vector<std::string>{"3,2", "1,10,2,5,0,0,0,0,0", "1,0,38,5,0,0,0,0,0", "7,2,2", "7,3,3", "7,4,4",
                                            "7,5,5", "7,6,6", "7,7,7"}));
  ExpectReplayAlike();
}

// No notch kind to put (type 10) or a curve beside the dart, crossing no
// cut line: the closing is refused, not done, with no notch and no journal
// line.
TEST_F(CloseEdgeTest, AClosingWithNothingToNotchIsRefused) {
  const struct {
    const char* what;
    int16_t type;
    const char* from;
    const char* to;
  } kCases[] = {{"no notch kind", 10, "10,5", "30,5"}, {"the curve beside the dart", 2, "2,5", "8,5"}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Fresh();
    OneDart();
    Select();
    p.seams.NotchType = c.type;
    Start("CloseEdge");
    run.Type("1");
    Pass(20);
    Curve({c.from, c.to});
    const std::vector<std::string> before = Journal();
    run.Type("Y");
    EXPECT_EQ(p.command.record.CommandDone, 0);
    cmd::ClearCommand(p);
    EXPECT_TRUE(Notches().empty());
    EXPECT_EQ(Journal(), before);
  }
}

// A confirmation with no cut line collected, as a journal could hold it
// alone, is refused: no notch, no journal line.
TEST_F(CloseEdgeTest, AConfirmationWithoutItsCutLinesIsRefused) {
  OneDart();
  Select();
  p.seams.NotchType = 2;
  const std::vector<std::string> journal = Journal();
  for (const char* name : {"Noc_CloseEdge", "Noc_CloseDarts"}) {
    cmd::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = name;
    r.StepCount = 1;
    r.StepKinds[0] = cmd::kStepString;
    p.command.input = Input{};
    p.command.input.StepText[0] = "Y";
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    EXPECT_EQ(r.CommandDone, 0) << name;
    cmd::ClearCommand(p);
    EXPECT_TRUE(Notches().empty()) << name;
    EXPECT_EQ(Journal(), journal) << name;
  }
}

// A confirmation other than "Y" ends the last pass with no notch and no
// journal line.
TEST_F(CloseEdgeTest, AnswerOtherThanYesNotchesNothing) {
  OneDart();
  Select();
  p.seams.NotchType = 2;
  const std::vector<std::string> start = Journal();
  Start("CloseEdge");
  run.Type("1");
  Pass(20);
  Curve({"10,5", "30,5"});
  run.Type("N");
  cmd::ClearCommand(p);
  EXPECT_TRUE(Notches().empty());
  for (const std::string& l : Journal()) EXPECT_EQ(l.find("Noc_CloseEdge"), std::string::npos);
}

}  // namespace

namespace {

// A dart whose tip is not between its leg ends ends the pass: message 205,
// nothing changed, nothing journaled.
TEST_F(CloseEdgeTest, DartsOutOfOrderEndThePass) {
  OneDart();
  Select();
  p.seams.NotchType = 2;
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = Journal();
  Start("CloseDarts");
  run.Type("1");
  run.Type("2,5");
  run.Type("38,5");
  messages.clear();
  for (const auto& at : {std::array<float, 2>{20, 10}, {18, 0}, {22, 0}}) run.Click(at[0], at[1]);
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgDartOutOfOrder});
  EXPECT_NE(p.command.BusyMode, cmd::kBusyCurveCreation);
  cmd::ClearCommand(p);
  EXPECT_TRUE(Notches().empty());
  EXPECT_EQ(Journal(), journal);
}

}  // namespace


namespace {

// "CloseDarts" drawn in size L and in size S, then regraded to L: the line's
// start snapped onto a layer point typed with the size code A (up and right
// by A), its end snapped onto another (up by A) or clicked free; the curve
// is the proposed line. Regraded, the curve starts and ends where the
// line's snapped ends lie in L, so the notches are those drawn live in L,
// and they differ from S's.
TEST_F(CloseEdgeTest, AClosedDartsCurveRegradedStartsAndEndsOnTheLinesEndsOfTheSize) {
  const struct {
    const char* name;
    int16_t endSnap;  // the snap the line's end is clicked with
    bool endMoves;    // clicked on the second layer point, else at (38, 2)
  } kCases[] = {
      {"end on a layer point", 5, true},
      {"end free", 0, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    std::string live;
    std::vector<Vertex> inL;
    for (const int16_t size : {int16_t{3}, int16_t{1}}) {
      Fresh();
      p.sizeTable.CurrentSize = size;
      const float a = static_cast<float>(size);
      for (const char* at : {"2+A,5+A", "38,A"}) {
        drafting::PressPaletteButton(p, "PtFrm", "Absolute");
        run.Type(at);
        cmd::ClearCommand(p);
      }
      StartCloseDartsOnTwoDarts();
      p.viewScale.SnapMode = 5;  // a click takes the nearest point
      run.Click(2 + a, 5 + a);
      p.viewScale.SnapMode = c.endSnap;
      run.Click(38, c.endMoves ? a : 2);
      p.viewScale.SnapMode = 6;
      ClickTheTwoDarts();
      p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
      ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
      drafting::PressCurveWindowButton(p, "ExitPoly");
      run.Type("Y");
      cmd::ClearCommand(p);
      if (size == 3) live = store::DumpStore(p), inL = Notches();
    }
    ASSERT_FALSE(inL.empty());
    EXPECT_NE(Positions(Notches()), Positions(inL)) << "S's notches are its own";
    ExpectReplayAlike();
    p.sizeTable.CurrentSize = 3;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live) << "regraded as drawn live in size L";
  }
}

// A curve drawn over closed darts through a free point, its start snapped
// onto a layer point that moves with the grade: regraded, the free point
// keeps its place relative to the curve's ends, as a figure carried, turned
// and scaled with them, so the notches are those of that curve drawn live
// in size L.
TEST_F(CloseEdgeTest, AFreePointOfARegradedClosedDartsCurveFollowsItsEnds) {
  using Z = std::complex<float>;
  const auto start = [](float a) { return Z{2 + a, 5 + a}; };
  const Z drawn{15, -1};  // the free point, drawn in size S
  std::vector<std::array<float, 2>> inL;
  for (const int16_t size : {int16_t{3}, int16_t{1}}) {
    Fresh();
    p.sizeTable.CurrentSize = size;
    const float a = static_cast<float>(size);
    drafting::PressPaletteButton(p, "PtFrm", "Absolute");
    run.Type("2+A,5+A");
    cmd::ClearCommand(p);
    StartCloseDartsOnTwoDarts();
    p.viewScale.SnapMode = 5;  // a click takes the nearest point
    run.Click(start(a).real(), start(a).imag());
    p.viewScale.SnapMode = 0;
    run.Click(38, 2);
    p.viewScale.SnapMode = 6;
    ClickTheTwoDarts();
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    ASSERT_EQ(p.command.BusyMode, cmd::kBusyCurveCreation);
    // The line's free end where the closed darts carry it: the proposed
    // curve's last point.
    const store::ChainBuffer& c = p.work.Chain;
    const Z end{c.X[c.Count], c.Y[c.Count]};
    // In L the free point where the curve drawn in S carries it.
    const Z inner = size == 1 ? drawn : start(a) + (drawn - start(1)) * (end - start(a)) / (end - start(1));
    drafting::PressCurveWindowButton(p, "ClsPoly");
    drafting::PressCurveWindowButton(p, "DigiPoly");
    for (const Z q : {start(a), inner, end}) run.Type(std::to_string(q.real()) + "," + std::to_string(q.imag()));
    drafting::PressCurveWindowButton(p, "ExitPoly");
    run.Type("Y");
    cmd::ClearCommand(p);
    if (size == 3) inL = Positions(Notches());
  }
  ASSERT_FALSE(inL.empty());
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  const std::vector<std::array<float, 2>> got = Positions(Notches());
  ASSERT_EQ(got.size(), inL.size());
  for (size_t k = 0; k < got.size(); ++k) {
    EXPECT_NEAR(got[k][0], inL[k][0], 1e-3f) << k;
    EXPECT_NEAR(got[k][1], inL[k][1], 1e-3f) << k;
  }
}

}  // namespace
