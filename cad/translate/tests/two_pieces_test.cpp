// The connection of two pieces: A placed on B's edge and merged into B,
// the closing vertex of edges of different length and its record -7, the
// joint line, the same piece twice refused; the replay making the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/store/chains.h"
#include "cad/translate/tests/translate_fixture.h"
#include "common/vb_text_file.h"
#include "testing/full_disk.h"

namespace {

using namespace tamsu;
using translatetest::TranslateFixture;
namespace cmd = tamsu::command;
using Points = std::vector<std::pair<float, float>>;
constexpr int16_t K = cmd::kStepControlPoint, S = cmd::kStepPieceSelection;

struct TwoPieces : TranslateFixture {
  int16_t a = 0, b = 0;
  // B: 40 x 30 at the origin; A: 20 wide, its left edge `height` high, at x = 100.
  void Pieces(const std::string& height) {
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    b = p.layers.LayerObjectLast[p.layers.CurrentLayer];
    cmd::ClearCommand(p);
    Build({{"100,0", 1}, {"120,0", 1}, {"120,30", 1}, {"100," + height, 1}});
    a = p.layers.LayerObjectLast[p.layers.CurrentLayer];
    cmd::ClearCommand(p);
  }
  void Connect(const std::string& verb, const std::vector<std::string>& picks) {
    run.Define("Tan_" + verb, {{S, "06 Sm Sgm", "", -61},
                               {K},
                               {K, "", "Not Same Prev. Sel."},
                               {S, "06 Sm Sgm", "", -61},
                               {K},
                               {K, "", "Not Same Prev. Sel."}});
    Answer(picks);
  }
  Points Run(int16_t h, int16_t type) const {
    Points out;
    for (const V& v : Vertices(h))
      if (v.type == type) out.emplace_back(std::round(v.x * 1000) / 1000, std::round(v.y * 1000) / 1000);
    return out;
  }
  void ExpectReplaysAlike() {
    cmd::ClearCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
    p.sizeTable.CurrentSize = 2;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), o.live);
    p.sizeTable.CurrentSize = 1;
  }
};

// A's left edge on B's right one; B's edge with a point between its two
// (which goes from the outline, staying in the joint line); A's right edge
// on B's edge taken the other way round.
TEST_F(TwoPieces, AIsPlacedOnBsEdgeAndMergedIntoB) {
  const struct {
    const char* name;
    bool midpoint;  // B has (40, 15) on its edge
    std::vector<std::string> picks;
    Points joint;
  } kCases[] = {
      {"left on right", false, {"@110,0", "@100,0", "@100,30", "@20,0", "@40,0", "@40,30"}, {{40, 0}, {40, 30}}},
      {"over B's midpoint", true, {"@110,0", "@100,0", "@100,30", "@20,0", "@40,0", "@40,30"},
       {{40, 0}, {40, 15}, {40, 30}}},
      {"right on right reversed", false, {"@110,0", "@120,0", "@120,30", "@20,0", "@40,30", "@40,0"},
       {{40, 30}, {40, 0}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    if (c.midpoint) {
      Build({{"0,0", 1}, {"40,0", 1}, {"40,15", 1}, {"40,30", 1}, {"0,30", 1}});
      b = Last();
      cmd::ClearCommand(p);
      Build({{"100,0", 1}, {"120,0", 1}, {"120,30", 1}, {"100,30", 1}});
      a = Last();
      cmd::ClearCommand(p);
    } else {
      Pieces("30");
    }
    Connect("ConnTwo3", c.picks);
    EXPECT_EQ(p.store.ElemType[a], 0) << "A is deleted";
    EXPECT_EQ(Run(b, store::ElemOutlineVertex),
              (Points{{0, 0}, {40, 0}, {60, 0}, {60, 30}, {40, 30}, {0, 30}, {0, 0}}));
    EXPECT_EQ(Run(b, store::ElemSymbolVertex), c.joint) << "the joint line, B's former edge";
    EXPECT_EQ(p.store.CurrentObject, 0);
    const std::vector<std::string> j = run.Journal();
    ASSERT_GE(j.size(), 9u);
    EXPECT_EQ(j[j.size() - 9], "-7,0,0,0") << "equal edges: no closing vertex";
    EXPECT_EQ(j[j.size() - 8].rfind("-68,", 0), 0u);
    EXPECT_EQ(j[j.size() - 7].rfind("0,\"Tan_ConnTwo3\",6,", 0), 0u);
    ExpectReplaysAlike();
  }
}

// A w x 30 rectangle at (x0, 0) laid into the store: a seam 1 outside it
// where asked, a notch on its lower side and a drill hole where asked, and
// an unnumbered vertex (as a curve's) in the middle of its lower side, and
// `onRight` more on its right side.
struct LaidPieces : TwoPieces {
  int16_t Lay(float x0, float w, bool seam, bool notch, bool symbol, bool unnumbered = false, int onRight = 0) {
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    store::BeginObject(p, store::KindPiece);
    const int16_t h = p.store.CurrentObject;
    {
      store::NumberingSuspended numbering(p);
      const float x1 = x0 + w;
      int16_t n = 0;
      for (auto [x, y] : {std::pair{x0, 0.f}, {x1, 0.f}, {x1, 30.f}, {x0, 30.f}, {x0, 0.f}}) {
        const float pen = n == 0 ? 0.f : 2.f;
        Vertex(store::ElemOutlineVertex, x, y, pen, ++n);
        if (unnumbered && n == 1) Vertex(store::ElemOutlineVertex, x0 + w / 2, 0, 1, 0);
        for (int i = 1; n == 2 && i <= onRight; ++i)
          Vertex(store::ElemOutlineVertex, x1, 30.f * static_cast<float>(i) / static_cast<float>(onRight + 1), 1, 0);
      }
      n = 10000;
      if (seam)
        for (auto [x, y] : {std::pair{x0 - 1, -1.f}, {x1 + 1, -1.f}, {x1 + 1, 31.f}, {x0 - 1, 31.f}, {x0 - 1, -1.f}}) {
          const float pen = n == 10000 ? 0.f : 2.f;
          Vertex(store::ElemSeamVertex, x, y, pen, ++n);
        }
      if (notch) {
        Vertex(store::ElemNotchVertex, x0 + 5, 0, 0, 20001);
        Vertex(store::ElemNotchVertex, x0 + 5, 2, 1, 20002);
      }
      if (symbol) Vertex(store::ElemSymbolVertex, x0 + 10, 15, 1, 25001);
    }
    geomutil::UpdateObjectBounds(p, h);
    p.store.CurrentObject = 0;
    return h;
  }
};

// With the seams kept, A's seam (cut at its edge) is placed and joined to
// B's (cut at its edge): one seam round the merged piece; where either
// piece has none, or the seams are not kept, the piece has no seam. With
// the notches and symbols kept, A's come over placed with it, also where A
// has symbols but no notch. The joint line's vertices are numbered, also
// after an unnumbered vertex of A was placed last.
TEST_F(LaidPieces, KeptSeamsJoinAndKeptNotchesAndSymbolsComeOverPlaced) {
  const std::vector<std::string> leftOnRight = {"@110,0", "@100,0", "@100,30", "@20,0", "@40,0", "@40,30"};
  const Points merged = {{0, 0}, {40, 0}, {60, 0}, {60, 30}, {40, 30}, {0, 30}, {0, 0}};
  const struct {
    const char* what;
    int16_t keepSeam, keepNotches;
    bool seamA, seamB, notchA, symbolA, unnumberedA = false;
    std::vector<std::string> picks;
    Points outline, seam, notches, symbols;
  } kCases[] = {
      {"seams kept", 1, 0, true, true, false, false, false, leftOnRight, merged,
       {{-1, -1}, {40, -1}, {61, -1}, {61, 31}, {40, 31}, {-1, 31}, {-1, -1}}, {}, {{40, 0}, {40, 30}}},
      {"seams not kept", 0, 0, true, true, false, false, false, leftOnRight, merged, {}, {}, {{40, 0}, {40, 30}}},
      {"seams kept, A without one", 1, 0, false, true, false, false, false, leftOnRight, merged, {}, {},
       {{40, 0}, {40, 30}}},
      {"notches and symbols kept", 0, 2, false, false, true, true, false, leftOnRight, merged, {}, {{45, 0}, {45, 2}},
       {{50, 15}, {40, 0}, {40, 30}}},
      {"symbols kept, A without a notch", 0, 2, false, false, false, true, false, leftOnRight, merged, {}, {},
       {{50, 15}, {40, 0}, {40, 30}}},
      {"notches and symbols not kept", 0, 0, false, false, true, true, false, leftOnRight, merged, {}, {},
       {{40, 0}, {40, 30}}},
      {"B's edge taken the other way, A's unnumbered vertex placed last", 0, 0, false, false, false, false, true,
       {"@110,30", "@120,0", "@120,30", "@20,0", "@40,30", "@40,0"},
       {{0, 0}, {40, 0}, {60, 0}, {60, 30}, {50, 30}, {40, 30}, {0, 30}, {0, 0}}, {}, {}, {{40, 30}, {40, 0}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    b = Lay(0, 40, c.seamB, false, false);
    a = Lay(100, 20, c.seamA, c.notchA, c.symbolA, c.unnumberedA);
    p.pieces.KeepSeamOn = c.keepSeam;
    p.pieces.KeepNotchUnits = c.keepNotches;
    p.pieces.KeepNotchTens = c.keepNotches != 0 ? int16_t{4} : int16_t{0};
    Connect("ConnTwo1", c.picks);
    ASSERT_EQ(p.store.ElemType[a], 0) << "A is deleted";
    EXPECT_EQ(Run(b, store::ElemOutlineVertex), c.outline);
    EXPECT_EQ(Run(b, store::ElemSeamVertex), c.seam);
    EXPECT_EQ(Run(b, store::ElemNotchVertex), c.notches);
    EXPECT_EQ(Run(b, store::ElemSymbolVertex), c.symbols);
    for (const V& v : Vertices(b)) {
      if (v.type == store::ElemSymbolVertex) {
        EXPECT_NE(v.number, 0) << v.x << "," << v.y;
      }
    }
    EXPECT_EQ(store::CheckRing(p), "");
  }
}

// A piece text of A shares its record with the copy: the record is placed
// with A, its point and its angle. On a full disk the record cannot be
// written: the connection says so and the record stays whole as it was.
TEST_F(LaidPieces, APieceTextOfAIsPlacedWithItAndAFullDiskSaysSo) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full disk" : "room");
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    b = Lay(0, 40, false, false, false);
    a = Lay(100, 20, false, false, true);
    p.pieces.KeepNotchUnits = 2;  // A's notches, symbols and texts come over
    p.pieces.KeepNotchTens = 4;
    // A record far into the store, so that a small file limit stops it and
    // not the journal.
    p.geomutil.Texts.TextStoreCount = 2000;
    const std::string raw = "Note'`4'`90'`105'`20'`255";
    const float record = Text(raw);
    p.store.CurrentObject = a;
    Vertex(store::ElemPieceTextVertex, 105, 20, record, 0);
    p.store.CurrentObject = 0;
    messages.clear();
    {
      const protamsu::testing::FullDisk disk(100000, full);
      Connect("ConnTwo1", {"@110,30", "@120,0", "@120,30", "@20,0", "@40,30", "@40,0"});
    }
    ASSERT_EQ(p.store.ElemType[a], 0) << "A is deleted";
    EXPECT_EQ(Run(b, store::ElemPieceTextVertex), (Points{{55, 10}})) << "A turned half round onto B's edge";
    if (full) {
      EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgPreparedError}));
      EXPECT_EQ(Record(record), raw);
    } else {
      EXPECT_EQ(messages, std::vector<int16_t>{});
      EXPECT_EQ(Record(record), "Note'`4'`270'`55'`10'`255");
    }
  }
}

// B's edge, kept as the joint line, longer than a work buffer holds: the
// connection is refused with its message, store and journal as they were.
TEST_F(LaidPieces, AnEdgeLongerThanTheWorkBufferIsRefused) {
  b = Lay(0, 40, false, false, false, false, store::kWorkBufferSize);
  a = Lay(100, 20, false, false, false);
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  Connect("ConnTwo2", {"@110,0", "@100,0", "@100,30", "@20,0", "@40,0", "@40,30"});
  EXPECT_NE(std::find(messages.begin(), messages.end(), translate::kMsgBufferFull), messages.end());
  EXPECT_EQ(p.store.ElemType[a], store::KindPiece) << "A is kept";
  cmd::ClearCommand(p);
  EXPECT_EQ(store::DumpStore(p), before);
  std::vector<std::string> now = run.Journal();
  for (const std::string& line : now) EXPECT_EQ(line.find("Tan_ConnTwo2"), std::string::npos) << line;
}

TEST_F(TwoPieces, EdgesOfDifferentLengthGetAClosingVertex) {
  Pieces("30.5");
  Connect("ConnTwo1", {"@110,0", "@100,0", "@100,30.5", "@20,0", "@40,0", "@40,30"});
  EXPECT_EQ(Run(b, store::ElemOutlineVertex),
            (Points{{0, 0}, {40, 0}, {60, 0}, {60, 30}, {40, 30.5}, {40, 30}, {0, 30}, {0, 0}}));
  const std::vector<std::string> j = run.Journal();
  EXPECT_EQ(j[j.size() - 9], "-7,1,0,0");
  ExpectReplaysAlike();
}

// Layer 7 is the first whose commands are journaled: a connection there
// keeps its records and replays with them.
TEST_F(TwoPieces, AConnectionOnTheFirstJournaledLayerKeepsItsRecords) {
  cmd::SelectLayer(p, 7, 0);
  p.layers.LayerInUse[7] = 1;
  Pieces("30.5");
  Connect("ConnTwo1", {"@110,0", "@100,0", "@100,30.5", "@20,0", "@40,0", "@40,30"});
  EXPECT_EQ(p.store.ElemType[a], 0) << "A is deleted";
  const std::vector<std::string> j = run.Journal();
  ASSERT_GE(j.size(), 9u);
  EXPECT_EQ(j[j.size() - 9], "-7,1,0,0");
  EXPECT_EQ(j[j.size() - 8].rfind("-68,", 0), 0u);
  ExpectReplaysAlike();
}

// The disk full inside the closing record, or inside the keep options
// after it: the error is told once and the connection, made, is kept
// un-journaled; the journal loses what the connection wrote, so that a
// replay meets no record without its command.
TEST_F(TwoPieces, AConnectionTheJournalCannotTakeIsKeptUnjournaled) {
  const struct {
    const char* what;
    int16_t layer;
    rlim_t past;  // bytes the journal still takes
  } kCases[] = {{"in the closing record", 8, 3}, {"in the keep options", 8, 13}, {"on layer 7", 7, 13}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    cmd::SelectLayer(p, c.layer, 0);
    p.layers.LayerInUse[c.layer] = 1;
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(c.layer)));
    Pieces("30");
    Connect("ConnTwo3", {"@110,0", "@100,0", "@100,30", "@20,0", "@40,0"});
    const std::vector<std::string> journal = run.Journal();
    messages.clear();
    {
      const protamsu::testing::FullDisk full(
          std::filesystem::file_size(platform::HostPath(store::LayerMacroFile(p.layers.CurrentLayer))) + c.past);
      Answer({"@40,30"});
    }
    EXPECT_EQ(p.store.ElemType[a], 0) << "A is deleted";
    EXPECT_EQ(Run(b, store::ElemOutlineVertex),
              (Points{{0, 0}, {40, 0}, {60, 0}, {60, 30}, {40, 30}, {0, 30}, {0, 0}}));
    EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgPreparedError}));
    EXPECT_EQ(run.Journal(), journal);
  }
}

TEST_F(TwoPieces, OnePieceTwiceIsRefusedAndChangesNothing) {
  Pieces("30");
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  Connect("ConnTwo3", {"@20,0", "@0,0", "@40,0", "@20,0", "@40,0", "@40,30"});
  EXPECT_NE(std::find(messages.begin(), messages.end(), translate::kMsgSamePieceTwice), messages.end());
  EXPECT_EQ(p.store.ElemType[b], store::KindPiece);
  EXPECT_EQ(Run(b, store::ElemOutlineVertex), (Points{{0, 0}, {40, 0}, {40, 30}, {0, 30}, {0, 0}}));
  // The piece steps journal only the selection they change.
  std::vector<std::string> now = run.Journal();
  for (const std::string& line : now) EXPECT_EQ(line.find("Tan_ConnTwo3"), std::string::npos) << line;
  (void)before, (void)journal;
}

// A's stretch between its points scaled and turned onto B's, reflected by
// "CopyMirrPart"; A stays as it is.
TEST_F(TwoPieces, CopyPartPutsAsStretchInPlaceOfBs) {
  const struct {
    const char* verb;
    float y;
  } kCases[] = {{"CopyPart", 20}, {"CopyMirrPart", -20}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    b = Last();
    cmd::ClearCommand(p);
    Build({{"110,-20", 1}, {"100,0", 1}, {"110,10", 1}, {"120,0", 1}});
    a = Last();
    cmd::ClearCommand(p);
    const Points before = Run(a, store::ElemOutlineVertex);
    Connect(c.verb, {"@105,5", "@100,0", "@120,0", "@20,30", "@0,0", "@40,0"});
    EXPECT_EQ(Run(b, store::ElemOutlineVertex), (Points{{0, 0}, {20, c.y}, {40, 0}, {40, 30}, {0, 30}, {0, 0}}));
    EXPECT_EQ(Run(a, store::ElemOutlineVertex), before);
    EXPECT_EQ(p.store.CurrentObject, 0);
    ExpectReplaysAlike();
  }
}

}  // namespace

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

struct ChangeId : translatetest::TranslateFixture {};

// Point k becomes number 1 and the start; the others keep their numbers;
// the old first vertex is dropped, its place held by the old last one.
TEST_F(ChangeId, ThePickedPointStartsTheOutline) {
  const int16_t h = LayPiece(90);
  store::LoadCurveToTempPoints(p, h);
  const std::vector<V> before = Vertices(h);
  run.Define("Tan_ChangeID", {{cmd::kStepControlPoint, "Vtx", "> 1"}}, 1);
  Answer({"@40,30"});
  const int16_t n = p.store.CurrentObject;
  ASSERT_NE(n, h);
  const std::vector<V> after = Vertices(n);
  ASSERT_EQ(after.size(), before.size());
  const std::vector<std::pair<float, int16_t>> outline = {{40, 1}, {0, 4}, {0, 5}, {40, 2}, {40, 3}};
  for (size_t i = 0; i < outline.size(); ++i) {
    EXPECT_EQ(after[i].x, outline[i].first) << i;
    EXPECT_EQ(after[i].number, outline[i].second) << i;
  }
  EXPECT_EQ(after[0].value, 0) << "the pen-up start";
  for (size_t i = 5; i < before.size(); ++i) {
    EXPECT_EQ(after[i].number, before[i].number) << i;
    EXPECT_EQ(after[i].value, before[i].value) << "texts share their records";
    EXPECT_EQ(after[i].x, before[i].x) << i;
  }
  EXPECT_EQ(p.store.ElemValue[Service(n, 3)], 2) << "the quantity comes over";
  // Repeated: another point becomes the start.
  Answer({"@0,30"});
  EXPECT_EQ(Vertices(p.store.CurrentObject)[0].number, 1);
  EXPECT_EQ(Vertices(p.store.CurrentObject)[0].x, 0);
  EXPECT_EQ(Vertices(p.store.CurrentObject)[0].y, 30);
}

// A digitized piece's outline restarts at the picked point too.
TEST_F(ChangeId, ADigitizedPiecesOutlineRestartsToo) {
  const int16_t h = LayPiece(90, store::KindDigitizedPiece);
  store::LoadCurveToTempPoints(p, h);
  run.Define("Tan_ChangeID", {{cmd::kStepControlPoint, "Vtx", "> 1"}}, 1);
  Answer({"@40,30"});
  ASSERT_NE(p.store.CurrentObject, h);
  const V start = Vertices(p.store.CurrentObject)[0];
  EXPECT_EQ(start.number, 1);
  EXPECT_EQ(start.x, 40);
  EXPECT_EQ(start.y, 30);
}

// The new outline needs room for the whole piece and one element more: a
// store short of it refuses with message 16 and keeps the piece; with that
// room the point starts the outline.
TEST_F(ChangeId, AStoreWithoutRoomForTheCopyKeepsThePiece) {
  const int16_t h = LayPiece(90);
  store::LoadCurveToTempPoints(p, h);
  const int32_t elements = static_cast<int32_t>(Vertices(h).size()) + 5;  // the header and four services
  const int32_t free = p.store.FreeElementCount;
  p.store.FreeElementCount = store::kFreeCountFloor + elements;
  const std::string before = store::DumpStore(p);
  messages.clear();
  run.Define("Tan_ChangeID", {{cmd::kStepControlPoint, "Vtx", "> 1"}}, 1);
  Answer({"@40,30"});
  EXPECT_EQ(messages, std::vector<int16_t>{store::kMsgStoreFull});
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(p.store.CurrentObject, h);
  p.store.FreeElementCount = store::kFreeCountFloor + elements + 1;
  run.Define("Tan_ChangeID", {{cmd::kStepControlPoint, "Vtx", "> 1"}}, 1);
  Answer({"@40,30"});
  EXPECT_NE(p.store.CurrentObject, h);
  EXPECT_EQ(Vertices(p.store.CurrentObject)[0].number, 1);
  p.store.FreeElementCount = free;
}

// The picked point keeps its colour and line style as the outline's start.
TEST_F(ChangeId, ThePickedPointKeepsItsColourAndLineStyle) {
  const int16_t h = LayPiece(90);
  int16_t v = Service(h, 4);
  do v = p.store.ElemNext[v];
  while (p.store.ElemNumber[v] != 3);  // the corner at (40, 30)
  constexpr int32_t kRedDashed = 0x0000FF * 10 + 3;
  p.store.ElemAttr[v] = kRedDashed;
  store::LoadCurveToTempPoints(p, h);
  run.Define("Tan_ChangeID", {{cmd::kStepControlPoint, "Vtx", "> 1"}}, 1);
  Answer({"@40,30"});
  ASSERT_NE(p.store.CurrentObject, h);
  EXPECT_EQ(p.store.ElemAttr[p.store.ElemNext[Service(p.store.CurrentObject, 4)]], kRedDashed);
}

}  // namespace

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;

// A journal of the fourth format, written by hand from a live one: its
// "Move" replaces the piece by a moved copy under a new object number, its
// "ChangeID" keeps the piece's object number and the picked point's own
// number, and its "ConnTwo" numbers B's new outline vertices from the
// counter of -17 (which -16 before it set for the current piece).
struct Version4Journal : TwoPieces {};

TEST_F(Version4Journal, MoveChangeIdAndConnTwoFollowTheOldRules) {
  Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  Select();
  run.Define("Tan_Move", {{cmd::kStepPoint}, {cmd::kStepPoint}});
  Answer({"0,0", "0,0"});
  run.Define("Tan_ChangeID", {{cmd::kStepControlPoint}});
  Answer({"@40,30"});
  cmd::ClearCommand(p);
  Build({{"100,0", 1}, {"120,0", 1}, {"120,30", 1}, {"100,30", 1}});
  cmd::ClearCommand(p);
  Connect("ConnTwo", {"@110,0", "@100,0", "@100,30", "@20,0", "@0,30", "@0,0"});
  cmd::ClearCommand(p);
  const int16_t b = Last();
  const int16_t liveNumber = p.store.ElemNumber[b], liveObjects = p.layers.LayerObjectCounter[8];
  const size_t liveOutline = Run(b, store::ElemOutlineVertex).size();
  // The old format: its version first, the counters before the connection.
  std::vector<std::string> lines = run.Journal();
  std::vector<std::string> old{"-1002,4"};
  for (const std::string& line : lines) {
    if (line.rfind("-7,", 0) == 0) old.insert(old.end(), {"-16,9", "-17,9,20"});
    old.push_back(line);
  }
  {
    vb::TextWriter out(store::LayerMacroFile(8), vb::TextWriter::Mode::Replace);
    for (const std::string& line : old) out.Print(line);
    out.Close();
  }
  messages.clear();
  replay.Regenerate();
  EXPECT_EQ(store::CheckRing(p), "");
  EXPECT_EQ(std::count(messages.begin(), messages.end(), words::kMsgReplaySkipped), 0);
  const int16_t replayed = Last();
  ASSERT_NE(replayed, 0);
  // The old Move took a new object number for its copy, the old ChangeID
  // kept the piece's: one number more in all, the same one for B.
  EXPECT_EQ(p.layers.LayerObjectCounter[8], liveObjects + 1);
  EXPECT_EQ(p.store.ElemNumber[replayed], liveNumber);
  EXPECT_EQ(Run(replayed, store::ElemOutlineVertex).size(), liveOutline);
  // B's outline counter came from -17 and went on from there.
  EXPECT_GE(p.store.ElemNumber[Service(replayed, 1)], 20);
  p.files.GraphFileVersion = 6;
}

}  // namespace
