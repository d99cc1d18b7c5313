// The whole-piece verbs: moves and turns in place, copies turned, enlarged,
// mirrored and placed, with their grain angles, label and text records and
// symbol values; refusals that change nothing; the replay making the same
// in the base size and in another.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cad/translate/tests/translate_fixture.h"
#include "common/vb_text_file.h"
#include "testing/full_disk.h"

namespace {

using namespace tamsu;
using translatetest::TranslateFixture;
namespace cmd = tamsu::command;
using Steps = std::vector<protamsu::testing::CommandDriver::Step>;

struct PieceMoves : TranslateFixture {
  int16_t h = 0;
  void SetUp() override {
    TranslateFixture::SetUp();
    h = LayPiece(90);
  }
  // Starts "Tan_<verb>" with steps of the kinds given and answers them.
  void Run(const std::string& verb, std::vector<int16_t> kinds, const std::vector<std::string>& input) {
    Steps steps;
    for (int16_t k : kinds) steps.emplace_back(k);
    run.Define("Tan_" + verb, std::span<const protamsu::testing::CommandDriver::Step>(steps.data(), steps.size()));
    Answer(input);
  }
  float GrainAngle(int16_t o) const { return p.store.ElemValue[Service(o, 2)]; }
};

constexpr int16_t P = cmd::kStepPoint, N = cmd::kStepValue;

TEST_F(PieceMoves, MoveShiftsEveryPointAndPlacedRecordInPlace) {
  const std::vector<V> before = Vertices(h);
  const float name = p.store.ElemX[Service(h, 4)];
  const int16_t number = p.store.ElemNumber[h];
  Run("Move", {P, P}, {"1,1", "11,-4"});
  ASSERT_EQ(Last(), h) << "in place: no new object";
  EXPECT_EQ(p.store.ElemNumber[h], number);
  const std::vector<V> after = Vertices(h);
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < after.size(); ++i) {
    EXPECT_FLOAT_EQ(after[i].x, before[i].x + 10) << i;
    EXPECT_FLOAT_EQ(after[i].y, before[i].y - 5) << i;
    EXPECT_EQ(after[i].number, before[i].number) << i;
    EXPECT_EQ(after[i].value, before[i].value) << i;
  }
  EXPECT_FLOAT_EQ(p.store.ElemX[h], 9);  // the extents follow
  EXPECT_FLOAT_EQ(p.store.ElemX[Service(h, 2)], 30);
  EXPECT_EQ(Record(name), "Front'`5'`0'`12'`-3");
  EXPECT_EQ(Record(p.store.ElemY[Service(h, 4)]), "Cat'`0'`0'`0'`0") << "a label placed automatically stays";
  EXPECT_EQ(Record(before[15].value), "Note'`4'`0'`15'`15'`255") << "its colour stays";
  EXPECT_EQ(Record(before[18].value), "A*2=2'`3'`0'`12'`-3") << "a formula text is written back completed";
  EXPECT_EQ(p.store.CurrentObject, h) << "the piece stays selected";
  ASSERT_FALSE(run.Journal().empty());
  EXPECT_EQ(run.Journal()[run.Journal().size() - 3].rfind("0,\"Tan_Move\",2,", 0), 0u);
}

TEST_F(PieceMoves, TurnsGiveTheGrainAndTextAngles) {
  const struct {
    const char* verb;
    float grain;
    std::vector<int16_t> kinds;
    std::vector<std::string> input;
    float grainAfter, textAngle;
  } kCases[] = {
      {"RotateMove", -90, {N, P}, {"30", "0,0"}, -60, 30},   // two heads keep their sign
      {"RotateMove", 350, {N, P}, {"30", "0,0"}, 20, 30},
      {"RotateMoveAng", 90, {P, P, P}, {"0,0", "10,-1.7632698", "10,1.7632698"}, 110, 20},  // 10 - 350 = -340
      {"Rotate", 90, {N, P}, {"-90", "0,0"}, 0, 270},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    const int16_t o = LayPiece(c.grain);
    const float name = p.store.ElemX[Service(o, 4)];
    Run(c.verb, c.kinds, c.input);
    const int16_t now = p.store.CurrentObject;
    EXPECT_NEAR(GrainAngle(now), c.grainAfter, 1e-3);
    const float copied = p.store.ElemX[Service(now, 4)];
    EXPECT_EQ(copied != name, std::string(c.verb) == "Rotate") << "a copy's label takes a new record";
    EXPECT_NEAR(Placement(copied)[1], c.textAngle, 1e-3);
    if (std::string(c.verb) == "RotateMoveAng") {
      // Turned by +20 about the origin: (40, 0) goes to (37.59, 13.68).
      EXPECT_NEAR(Vertices(now)[1].x, 37.5877f, 1e-3);
      EXPECT_NEAR(Vertices(now)[1].y, 13.6808f, 1e-3);
    }
  }
}

TEST_F(PieceMoves, IncreaseDoublesDistancesAndOwnHeights) {
  const int16_t count = static_cast<int16_t>(p.geomutil.Texts.TextStoreCount);
  Run("Increase", {N, P}, {"2", "0,0"});
  const int16_t c = p.store.CurrentObject;
  ASSERT_NE(c, h);
  EXPECT_EQ(Last(), c);
  const std::vector<V> v = Vertices(c), src = Vertices(h);
  EXPECT_FLOAT_EQ(v[2].x, 80);
  EXPECT_FLOAT_EQ(v[2].y, 60);
  EXPECT_EQ(v.size(), src.size() - 1) << "the text without a height is left out";
  EXPECT_EQ(Record(p.store.ElemX[Service(c, 4)]), "Front'`10'`0'`4'`4");
  EXPECT_EQ(Record(p.store.ElemY[Service(c, 4)]), "Cat'`0'`0'`0'`0");
  for (size_t i = 0; i < v.size(); ++i) EXPECT_EQ(v[i].number, src[i < 17 ? i : i + 1].number) << i;
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, count + 5) << "two labels and three texts copied, one of them unused";
  EXPECT_EQ(Record(v[15].value), "Note'`8'`0'`10'`40'`255");
  EXPECT_EQ(p.store.ElemValue[Service(c, 3)], 2) << "the quantity is copied";
}

TEST_F(PieceMoves, CopyShiftsANewPieceAndLeavesTheSource) {
  const std::vector<V> before = Vertices(h);
  Run("Copy", {P, P}, {"1,1", "11,-4"});
  const int16_t c = p.store.CurrentObject;
  ASSERT_NE(c, h);
  EXPECT_EQ(Last(), c);
  const std::vector<V> v = Vertices(c);
  ASSERT_EQ(v.size(), before.size() - 1) << "the text without a height is left out";
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_FLOAT_EQ(v[i].x, before[i < 17 ? i : i + 1].x + 10) << i;
    EXPECT_FLOAT_EQ(v[i].y, before[i < 17 ? i : i + 1].y - 5) << i;
  }
  EXPECT_FLOAT_EQ(Vertices(h)[1].x, 40) << "the source stays";
}

// The vertical line x = 50, through two points and by its angle.
TEST_F(PieceMoves, MirrorsSwapSymbolValuesTwoAndThree) {
  const struct {
    std::vector<int16_t> kinds;
    std::vector<std::string> input;
  } kAxes[] = {{{N, P, P}, {"2", "50,0", "50,10"}}, {{N, N, P}, {"0", "90", "50,0"}}};
  for (const auto& axis : kAxes) {
    SCOPED_TRACE(axis.input[0]);
    cmd::ClearCommand(p);
    p.store.CurrentObject = h;
    Run("Mirrors", axis.kinds, axis.input);
    const int16_t c = p.store.CurrentObject;
    ASSERT_NE(c, h);
    const std::vector<V> v = Vertices(c);
    EXPECT_FLOAT_EQ(v[1].x, 60);
    EXPECT_NEAR(v[1].y, 0, 1e-4);
    EXPECT_EQ(v[12].value, 1);
    EXPECT_EQ(v[13].value, 3);
    EXPECT_EQ(v[14].value, 2);
    EXPECT_NEAR(GrainAngle(c), 90, 1e-3) << "180 - 90";
    // The name's anchor goes to its top edge, mirrored: (2, 7) to (98, 7).
    const std::vector<float> name = Placement(p.store.ElemX[Service(c, 4)]);
    EXPECT_NEAR(name[1], 180, 1e-3);
    EXPECT_NEAR(name[2], 98, 1e-3);
    EXPECT_NEAR(name[3], 7, 1e-3);
  }
}

// (0, 0)-(40, 0) laid on a pair 80 long: the piece is turned and moved,
// (40, 0) going 40 along the new direction, not 80; the name (2, 2) with it.
TEST_F(PieceMoves, Rel2ptsPlacesWithoutEnlarging) {
  const struct {
    const char* to1;
    const char* to2;
    float x, y, grain, nameX, nameY, nameAngle;
  } kPlaces[] = {{"100,100", "100,180", 100, 140, 180, 98, 102, 90},
                 {"100,100", "180,100", 140, 100, 90, 102, 102, 0}};
  for (const auto& c : kPlaces) {
    SCOPED_TRACE(c.to2);
    cmd::ClearCommand(p);
    p.store.CurrentObject = h;
    Run("Rel2pts", {P, P, P, P}, {"0,0", "40,0", c.to1, c.to2});
    const int16_t o = p.store.CurrentObject;
    ASSERT_NE(o, h);
    const std::vector<V> v = Vertices(o);
    EXPECT_NEAR(v[1].x, c.x, 1e-3);
    EXPECT_NEAR(v[1].y, c.y, 1e-3);
    EXPECT_NEAR(GrainAngle(o), c.grain, 1e-3);
    const std::vector<float> name = Placement(p.store.ElemX[Service(o, 4)]);
    EXPECT_NEAR(name[1], c.nameAngle, 1e-3);
    EXPECT_NEAR(name[2], c.nameX, 1e-3);
    EXPECT_NEAR(name[3], c.nameY, 1e-3);
  }
}

// Refused inputs: no piece selected, an axis of no length, a factor of 0,
// results past the float range (a point's or a text's), pairs of one
// point, a disk that fills once the first record is rewritten. Nothing
// changes.
TEST_F(PieceMoves, RefusalsLeaveStoreJournalAndTextsAlike) {
  const struct {
    const char* verb;
    std::vector<int16_t> kinds;
    std::vector<std::string> input;
    bool deselect;
    bool fullPastName = false;  // Text.fil takes the name's record, then no more
    const char* name = nullptr;  // the name's record written first
  } kCases[] = {
      {"Move", {P, P}, {"0,0", "5,5"}, true},
      {"Move", {P, P}, {"0,0", "5,5"}, false, true},
      {"Copy", {P, P}, {"0,0", "5,5"}, true},
      {"Mirrors", {N, P, P}, {"2", "5,5", "5,5"}, false},
      {"Increase", {N, P}, {"0", "0,0"}, false},
      {"Increase", {N, P}, {"1e38", "-1e38,0"}, false},
      {"Increase", {N, P}, {"2", "0,0"}, false, false, "Front'`3e38'`0'`2'`2"},  // its height past the range
      {"Rel2pts", {P, P, P, P}, {"0,0", "0,0", "1,1", "2,2"}, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    if (c.deselect) p.store.CurrentObject = 0;
    else p.store.CurrentObject = h;
    if (c.name) geomutil::WriteTextRecord(p, p.store.ElemX[Service(h, 4)], c.name);
    const std::string store = store::DumpStore(p), texts = TextFile();
    const std::vector<std::string> journal = run.Journal();
    {
      const auto name = static_cast<rlim_t>(p.store.ElemX[Service(h, 4)]);
      protamsu::testing::FullDisk full(name * geomutil::kTextRecordLength, c.fullPastName);
      Run(c.verb, c.kinds, c.input);
    }
    EXPECT_EQ(store::DumpStore(p), store);
    EXPECT_EQ(TextFile(), texts);
    EXPECT_EQ(run.Journal(), journal);
  }
}

TEST_F(PieceMoves, AVerbOfNoRowIsRefusedNamingIt) {
  const std::vector<std::string> journal = run.Journal();
  Run("Unknown", {N}, {"1"});
  ASSERT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
  EXPECT_NE(messageTexts.back().find("Tan_Unknown"), std::string::npos);
  EXPECT_EQ(run.Journal(), journal);
}

// ---- Through the journal ------------------------------------------------------------

struct JournaledMoves : TranslateFixture {
  // A 40 x 30 rectangle with a seam line, selected.
  void Rectangle() {
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
    Seam("1");
    Select();
  }
  void ExpectReplaysAlike() {
    cmd::ClearCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
  }
};

TEST_F(JournaledMoves, EveryVerbReplaysAlike) {
  const struct {
    const char* verb;
    std::vector<int16_t> kinds;
    std::vector<std::string> input;
  } kCases[] = {
      {"Move", {P, P}, {"0,0", "3,4"}},
      {"Copy", {P, P}, {"0,0", "50,0"}},
      {"RotateMove", {N, P}, {"30", "0,0"}},
      {"Rotate", {N, P}, {"-45", "10,10"}},
      {"RotateMoveAng", {P, P, P}, {"0,0", "10,-1.7632698", "10,1.7632698"}},
      {"Increase", {N, P}, {"A", "0,0"}},
      {"Mirrors", {N, N, P}, {"0", "30", "50,0"}},
      {"Rel2pts", {P, P, P, P}, {"0,0", "40,0", "100,100", "100,180"}},
      {"ChangeID", {cmd::kStepControlPoint}, {"@40,30"}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    cmd::ClearCommand(p);
    store::ResetElementStore(p, 0);
    std::filesystem::remove(platform::HostPath(store::LayerMacroFile(8)));
    Rectangle();
    const std::string before = store::DumpStore(p);
    Steps steps;
    for (int16_t k : c.kinds) steps.emplace_back(k);
    run.Define(std::string("Tan_") + c.verb, std::span<const protamsu::testing::CommandDriver::Step>(steps.data(), steps.size()));
    Answer(c.input);
    EXPECT_NE(store::DumpStore(p), before) << "the verb took effect";
    const std::vector<std::string> j = run.Journal();
    ASSERT_GE(j.size(), 2u + c.kinds.size());
    EXPECT_NE(j[j.size() - 1 - c.kinds.size()].find(std::string("\"Tan_") + c.verb + "\""), std::string::npos);
    ExpectReplaysAlike();
    p.sizeTable.CurrentSize = 2;
    replay.Regenerate();
    EXPECT_EQ(store::CheckRing(p), "");
    p.sizeTable.CurrentSize = 1;
  }
}

// A journal naming a verb this program does not know: the replay goes on
// past it and counts it with its skipped lines.
TEST_F(JournaledMoves, AReplayedVerbOfNoRowIsSkippedIntoMessage134) {
  Rectangle();
  run.Define("Tan_Move", {{P}, {P}});
  Answer({"0,0", "3,4"});
  cmd::ClearCommand(p);
  std::vector<std::string> lines = run.Journal();
  for (std::string& line : lines)
    if (const size_t at = line.find("\"Tan_Move\""); at != std::string::npos) line.replace(at, 10, "\"Tan_Bogus\"");
  {
    vb::TextWriter out(store::LayerMacroFile(8), vb::TextWriter::Mode::Replace);
    for (const std::string& line : lines) out.Print(line);
    out.Close();
  }
  messages.clear();
  replay.Regenerate();
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgReplaySkipped});
  EXPECT_EQ(messageTexts.back(), "1");
  EXPECT_FLOAT_EQ(Vertices(Last())[1].x, 40) << "the piece where it was";
}

// "ResetFixPt" on a journaled layer leaves the piece; replayed for a size
// where the picked point lies elsewhere, it shifts the piece back so that
// the point stays where it was journaled.
TEST_F(JournaledMoves, ResetFixPtKeepsThePickedPointAcrossSizes) {
  Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
  Select();
  const std::string before = store::DumpStore(p);
  run.Define("Tan_ResetFixPt", {{cmd::kStepPoint}});
  run.Type("40,0");
  EXPECT_EQ(p.store.CurrentObject, Last());
  cmd::ClearCommand(p);
  const auto o = replay.LiveAgainstReplay();
  EXPECT_EQ(o.replayed, o.live);
  // In another size the journaled point (40, 0) is found again where it is,
  // (40, 0) too here: the piece does not move.
  p.sizeTable.CurrentSize = 2;
  replay.Regenerate();
  EXPECT_FLOAT_EQ(Vertices(Last())[1].x, 40);
  p.sizeTable.CurrentSize = 1;
  (void)before;
}

}  // namespace
