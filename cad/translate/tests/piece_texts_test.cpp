// The piece texts and their leaders: made, re-sized, moved and copied onto
// the selected piece, given leaders point by point and deleted; the labels,
// quantity and texts of a piece copied onto another or deleted by the
// context options, which the journal keeps as -95; everything replayed to
// the same store and text store in the base size and in another.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "cad/translate/tests/translate_fixture.h"
#include "testing/full_disk.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using Steps = std::vector<protamsu::testing::CommandDriver::Step>;
using Step = protamsu::testing::CommandDriver::Step;
constexpr int16_t P = cmd::kStepPoint, S = cmd::kStepString, kPieceText = 15, kOwnText = 13;

struct PieceTexts : translatetest::TranslateFixture {
  int16_t a = 0, b = 0;  // two journaled pieces; b (the second) is selected
  float records = 0;
  void SetUp() override {
    TranslateFixture::SetUp();
    p.settings.PieceNameSize = 4;
    p.settings.PieceNameAngle = 0;
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    a = Last();
    Build({{"100,0", 1}, {"160,0", 1}, {"160,40", 1}, {"100,40", 1}});
    b = Last();
    Select();
    records = p.geomutil.Texts.TextStoreCount;
  }
  void Run(const std::string& verb, const std::vector<Step>& steps, const std::vector<std::string>& input,
           int16_t repeat = 0) {
    run.Define("Tan_" + verb, std::span<const Step>(steps.data(), steps.size()), repeat);
    Answer(input);
  }
  void Pick(int16_t h) {  // h selected by a pick on its first span
    run.Define("Pcs_SelPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}});
    const int16_t v = p.store.ElemNext[Service(h, 4)], w = p.store.ElemNext[v];
    run.Click((p.store.ElemX[v] + p.store.ElemX[w]) / 2, (p.store.ElemY[v] + p.store.ElemY[w]) / 2);
  }
  std::string Span(int16_t h) {  // a click on h's first span
    const int16_t v = p.store.ElemNext[Service(h, 4)], w = p.store.ElemNext[v];
    return "@" + std::to_string((p.store.ElemX[v] + p.store.ElemX[w]) / 2) + "," +
           std::to_string((p.store.ElemY[v] + p.store.ElemY[w]) / 2);
  }
  std::vector<V> Texts(int16_t h) {
    std::vector<V> out;
    for (const V& v : Vertices(h))
      if (v.type == store::ElemPieceTextVertex) out.push_back(v);
    return out;
  }
  void ExpectReplaysAlike() {
    cmd::ClearCommand(p);
    const std::vector<std::string> journal = run.Journal();
    const std::string live = store::DumpStore(p), text = TextFile();
    for (int pass = 0; pass < 2; ++pass) {
      p.geomutil.Texts.TextStoreCount = records;
      replay.Regenerate();
      EXPECT_EQ(store::DumpStore(p), live) << pass;
      EXPECT_EQ(TextFile(), text) << pass;
    }
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_EQ(run.Journal(), journal);
    p.sizeTable.CurrentSize = 2;
    p.geomutil.Texts.TextStoreCount = records;
    replay.Regenerate();
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_EQ(TextFile(), text) << "the texts stand where they were put in every size";
    p.sizeTable.CurrentSize = 1;
    p.geomutil.Texts.TextStoreCount = records;
    replay.Regenerate();
    a = p.layers.LayerObjectFirst[8], b = Last();
  }
};

TEST_F(PieceTexts, TextsAndLeadersReplayAlike) {
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"NOTE", "110,10"}, 1);
  Answer({"", "120,30"});  // the repeat: an empty text still makes a vertex and a record
  cmd::ClearCommand(p);
  std::vector<V> t = Texts(b);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(Record(t[0].value), "NOTE'`4'`0'`110'`10");
  EXPECT_EQ(Record(t[1].value), "'`4'`0'`120'`30");
  EXPECT_EQ(t[0].number, 25001);
  const std::vector<std::string> j = run.Journal();
  EXPECT_NE(std::find(j.begin(), j.end(), "-52,4,0"), j.end());

  // A leader of three clicks: 0, -1, -2; only its end has the arrow.
  Run("PcsTextArrow", {{kPieceText}, {P}, {P, "", "Not Same Prev. 1Pt", 191}}, {"@110,10", "112,12", "115,15"}, 3);
  Answer({"118,12"});
  cmd::ClearCommand(p);
  t = Texts(b);
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[1].value, 0);
  EXPECT_EQ(t[2].value, -1);
  EXPECT_EQ(t[3].value, -2);
  EXPECT_FLOAT_EQ(t[3].x, 118);
  EXPECT_EQ(t[4].value, t[0].value + 1) << "the leader follows its text, before the next text";

  // A text picked by its leader point is re-sized with the label settings.
  p.settings.PieceNameSize = 6;
  p.settings.PieceNameAngle = 90;
  Run("EditPcsNamePara", {{kPieceText}}, {"@118,12"});
  cmd::ClearCommand(p);
  EXPECT_EQ(Record(t[0].value), "NOTE'`6'`90'`110'`10");
  ExpectReplaysAlike();
  EXPECT_EQ(Texts(b).size(), 5u);
}

// A leader given to a text of a piece not selected goes to that piece; the
// next text made goes to the selected piece, after its own vertices.
TEST_F(PieceTexts, ALeaderOnAnotherPieceLeavesTheNextTextToTheSelectedOne) {
  Pick(a);
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"ON A", "10,10"});
  cmd::ClearCommand(p);
  Pick(b);
  Run("PcsTextArrow", {{kPieceText}, {P}, {P, "", "Not Same Prev. 1Pt", 191}}, {"@10,10", "12,12", "15,15"}, 3);
  cmd::ClearCommand(p);
  ASSERT_EQ(Texts(a).size(), 3u) << "the text and its leader of two points";
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"ON B", "110,10"});
  cmd::ClearCommand(p);
  EXPECT_EQ(Texts(a).size(), 3u);
  const std::vector<V> t = Texts(b);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(Record(t[0].value).substr(0, 4), "ON B");
  EXPECT_EQ(Vertices(b).back().type, store::ElemPieceTextVertex) << "after b's own vertices";
  EXPECT_EQ(store::CheckRing(p), "");
  ExpectReplaysAlike();
}

TEST_F(PieceTexts, MoveAndCopyCarryTheLeaderOntoTheSelectedPiece) {
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"SIDE", "110,10"});
  Run("PcsTextArrow", {{kPieceText}, {P}, {P, "", "Not Same Prev. 1Pt", 191}}, {"@110,10", "111,11", "115,15"}, 3);
  cmd::ClearCommand(p);
  const float number = Texts(b)[0].value;
  Pick(a);
  // Copied: a new record, the leader shifted with it, the original stays.
  Run("CopyPcsText", {{kPieceText}, {P, "", "Piece Range", 193}}, {"@110,10", "10,20"});
  cmd::ClearCommand(p);
  std::vector<V> onA = Texts(a);
  ASSERT_EQ(onA.size(), 3u);
  EXPECT_NE(onA[0].value, number);
  EXPECT_EQ(Record(onA[0].value), "SIDE'`4'`0'`10'`20");
  EXPECT_FLOAT_EQ(onA[2].x, 15);
  EXPECT_FLOAT_EQ(onA[2].y, 25);
  EXPECT_EQ(onA[2].value, -2);
  EXPECT_EQ(Texts(b).size(), 3u);
  // Moved: the record keeps its number and leaves its old piece.
  Run("MovePcsText", {{kPieceText}, {P, "", "Piece Range", 193}}, {"@110,10", "30,5"});
  cmd::ClearCommand(p);
  EXPECT_TRUE(Texts(b).empty());
  onA = Texts(a);
  ASSERT_EQ(onA.size(), 6u);
  EXPECT_EQ(onA[3].value, number);
  EXPECT_EQ(Record(number), "SIDE'`4'`0'`30'`5");
  EXPECT_FLOAT_EQ(onA[4].x, 31);
  EXPECT_FLOAT_EQ(onA[4].y, 6);
  ExpectReplaysAlike();
  EXPECT_EQ(Texts(a).size(), 6u);
}

TEST_F(PieceTexts, DeletionsOfTextsAndLeaders) {
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"ONE", "110,10"});
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"TWO", "130,30"});
  Run("PcsTextArrow", {{kPieceText}, {P}, {P, "", "Not Same Prev. 1Pt", 191}}, {"@110,10", "111,11", "115,15"}, 3);
  cmd::ClearCommand(p);
  const std::string before = store::DumpStore(p);
  Run("DelPcsTextArrow", {{kOwnText}}, {"@130,30"});  // a text without a leader: nothing goes
  cmd::ClearCommand(p);
  EXPECT_EQ(Texts(b).size(), 4u);
  Run("DelPcsTextArrow", {{kOwnText}}, {"@115,15"});
  cmd::ClearCommand(p);
  std::vector<V> t = Texts(b);
  ASSERT_EQ(t.size(), 2u);
  EXPECT_EQ(Record(t[0].value).substr(0, 3), "ONE");
  Run("DelPcsText", {{kOwnText}}, {"@130,30"});
  cmd::ClearCommand(p);
  t = Texts(b);
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(Record(t[0].value).substr(0, 3), "ONE");
  (void)before;
  ExpectReplaysAlike();
  EXPECT_EQ(Texts(b).size(), 1u);
}

TEST_F(PieceTexts, ContextCopiedAndDeletedByTheOptions) {
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"T1", "110,10"});
  Run("PcsTextArrow", {{kPieceText}, {P}, {P, "", "Not Same Prev. 1Pt", 191}}, {"@110,10", "111,11", "115,15"}, 3);
  cmd::ClearCommand(p);
  Run("PcsName1", {{S}, {P}}, {"BACK", "120,20"});
  Run("PcsCategory", {{S}}, {"SHELL"});
  run.Define("Tan_PcsQuantity", {{cmd::kStepValue}});
  run.Type("3");
  translate::TranslateState& o = p.translate;
  o.ContextNameOption = o.ContextCategoryOption = o.ContextQuantityOption = o.ContextTextOption = 1;
  o.ContextAnnotationOption = 0;
  // b onto a: a's centre (20, 15) lies (-110, -5) from b's (130, 20).
  Run("CpyPcsContext", {{106, "06 Sm Sgm"}, {106, "06 Sm Sgm"}}, {Span(b), Span(a)});
  cmd::ClearCommand(p);
  const int16_t e4 = Service(a, 4);
  EXPECT_EQ(Record(p.store.ElemX[e4]), "BACK'`4'`0'`10'`15");
  EXPECT_EQ(Record(p.store.ElemY[e4]), "SHELL'`-4'`0'`0'`0") << "placed automatically: not shifted";
  EXPECT_EQ(p.store.ElemValue[Service(a, 3)], 3);
  std::vector<V> t = Texts(a);
  ASSERT_EQ(t.size(), 1u) << "texts only, no leaders";
  EXPECT_EQ(Record(t[0].value), "T1'`4'`0'`0'`5");
  const std::vector<std::string> j = run.Journal();
  EXPECT_NE(std::find(j.begin(), j.end(), "-95,1,1,0,1,1"), j.end());

  // A piece onto itself: the texts it started with, once.
  Run("CpyPcsContext", {{106, "06 Sm Sgm"}, {106, "06 Sm Sgm"}}, {Span(a), Span(a)});
  cmd::ClearCommand(p);
  EXPECT_EQ(Texts(a).size(), 2u);

  // The name alone: the category and the annotation stay as they were.
  const float category = p.store.ElemY[e4], annotation = p.store.ElemValue[e4];
  o.ContextCategoryOption = o.ContextQuantityOption = o.ContextTextOption = 0;
  Run("CpyPcsContext", {{106, "06 Sm Sgm"}, {106, "06 Sm Sgm"}}, {Span(b), Span(a)});
  cmd::ClearCommand(p);
  EXPECT_EQ(Record(p.store.ElemX[e4]), "BACK'`4'`0'`10'`15");
  EXPECT_EQ(p.store.ElemY[e4], category);
  EXPECT_EQ(p.store.ElemValue[e4], annotation);
  o.ContextCategoryOption = o.ContextQuantityOption = o.ContextTextOption = 1;

  // Only the quantity deleted; then the texts too, leaders and all.
  o.ContextNameOption = o.ContextCategoryOption = o.ContextTextOption = 0;
  Run("DelPcsContext", {{6, "06 Sm Sgm"}}, {Span(b)});
  cmd::ClearCommand(p);
  EXPECT_EQ(p.store.ElemValue[Service(b, 3)], 0);
  EXPECT_NE(p.store.ElemX[Service(b, 4)], 0);
  EXPECT_EQ(Texts(b).size(), 3u);
  o.ContextQuantityOption = 0, o.ContextTextOption = 1, o.ContextNameOption = 1;
  Run("DelPcsContext", {{6, "06 Sm Sgm"}}, {Span(b)});
  cmd::ClearCommand(p);
  EXPECT_TRUE(Texts(b).empty());
  EXPECT_EQ(p.store.ElemX[Service(b, 4)], 0);
  EXPECT_NE(p.store.ElemY[Service(b, 4)], 0);
  // Another piece's context: the selection stays where it was.
  o.ContextTextOption = o.ContextNameOption = 0, o.ContextQuantityOption = 1;
  Pick(b);
  ASSERT_EQ(p.store.CurrentObject, b);
  Run("DelPcsContext", {{6, "06 Sm Sgm"}}, {Span(a)});
  EXPECT_EQ(p.store.ElemValue[Service(a, 3)], 0);
  EXPECT_EQ(p.store.CurrentObject, b);
  cmd::ClearCommand(p);
  // The replay restores the options of each command from its -95.
  o.ContextNameOption = o.ContextCategoryOption = o.ContextAnnotationOption = 0;
  o.ContextQuantityOption = o.ContextTextOption = 0;
  ExpectReplaysAlike();
  EXPECT_EQ(Texts(a).size(), 2u);
  EXPECT_TRUE(Texts(b).empty());
}

TEST_F(PieceTexts, RefusalsLeaveStoreJournalAndTexts) {
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"ONE", "110,10"});
  cmd::ClearCommand(p);
  const std::string store = store::DumpStore(p), text = TextFile();
  const std::vector<std::string> journal = run.Journal();
  // Steps that name no text, or a text of no piece: refused.
  auto& in = p.command.input;
  for (const char* verb : {"EditPcsNamePara", "MovePcsText", "CopyPcsText", "PcsTextArrow", "DelPcsText"}) {
    SCOPED_TRACE(verb);
    cmd::ClearCommand(p);
    p.command.record.CommandName = std::string("Tan_") + verb;
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    in.StepElement[0] = Service(b, 2);  // a service element, not a text
    in.StepPickObject[0] = b;
    in.StepX[1] = in.StepY[1] = 1;
    translate::RunTranslationCommand(p);
    EXPECT_EQ(p.command.record.CommandDone, 0);
  }
  cmd::ClearCommand(p);
  EXPECT_EQ(store::DumpStore(p), store);
  EXPECT_EQ(TextFile(), text);
  EXPECT_EQ(run.Journal(), journal);
}

// A command that cannot be carried out says why where the user can do
// something about it, and leaves store, journal and text store as they
// were; a text is taken only from the piece that holds it.
TEST_F(PieceTexts, RefusalsSayWhyAndChangeNothing) {
  // Records far into the text store, so that a small file limit stops a
  // record being written and not the journal.
  p.geomutil.Texts.TextStoreCount = 2000;
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"ONE", "110,10"});
  cmd::ClearCommand(p);
  Pick(a);
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"ON A", "10,10"});
  cmd::ClearCommand(p);
  Pick(b);
  const auto textOf = [&](int16_t h) {
    for (int16_t e = Service(h, 4); e != store::ObjectEnd(p.store, h);)
      if (e = p.store.ElemNext[e]; p.store.ElemType[e] == store::ElemPieceTextVertex) return e;
    return int16_t{0};
  };
  const int16_t onB = textOf(b), onA = textOf(a);
  ASSERT_EQ(p.store.ElemType[onB], store::ElemPieceTextVertex);
  ASSERT_EQ(p.store.ElemType[onA], store::ElemPieceTextVertex);
  auto& in = p.command.input;
  store::ElementStore& s = p.store;
  std::optional<protamsu::testing::FullDisk> disk;
  const float count = p.geomutil.Texts.TextStoreCount;
  const struct {
    const char* what;
    const char* verb;
    std::function<void()> stage;   // the program's state and the steps as given
    std::function<void()> putBack;  // the state as it was
    int16_t message;                // 0: none
  } kCases[] = {
      {"a new text with the text store full", "PcsText",
       [&] {
         p.geomutil.Texts.TextStoreCount = static_cast<float>(geomutil::kMaxTextRecord);
         in.StepText[0] = "TWO", in.StepX[1] = 120, in.StepY[1] = 20;
       },
       [&] { p.geomutil.Texts.TextStoreCount = count; }, translate::kMsgTextStoreFull},
      {"a new text with the element store full", "PcsText",
       [&] {
         s.FreeElementCount = store::kFreeCountFloor;
         in.StepText[0] = "TWO", in.StepX[1] = 120, in.StepY[1] = 20;
       },
       [&, free = s.FreeElementCount] { s.FreeElementCount = free; }, store::kMsgStoreFull},
      {"a text given a new height on a full disk", "EditPcsNamePara",
       [&] {
         p.settings.PieceNameSize = 6;
         in.StepElement[0] = onB, in.StepPickObject[0] = b;
         disk.emplace(100000);
       },
       [&] { disk.reset(); }, words::kMsgPreparedError},
      {"a text given a new height with no room for its record", "EditPcsNamePara",
       [&] {
         p.settings.PieceNameSize = 6;
         in.StepElement[0] = onB, in.StepPickObject[0] = b;
         disk.emplace(1);
       },
       [&] { disk.reset(); }, words::kMsgPreparedError},
      {"the context of a piece deleted with no room in the journal", "DelPcsContext",
       [&] {
         in.StepPickObject[0] = b;
         disk.emplace(1);
       },
       [&] { disk.reset(); }, words::kMsgPreparedError},
      {"a text of another piece than the one named", "PcsTextArrow",
       [&] {
         in.StepElement[0] = onA, in.StepPickObject[0] = 0;  // b, the selected piece, stands in
         in.StepX[1] = 11, in.StepY[1] = 11, in.StepX[2] = 15, in.StepY[2] = 15;
       },
       [] {}, 0},
      {"the context of no piece deleted", "DelPcsContext", [&] { in.StepPickObject[0] = 0; }, [] {}, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    cmd::ClearCommand(p);
    p.command.record.CommandName = std::string("Tan_") + c.verb;
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    const std::string store = store::DumpStore(p), text = TextFile();
    const std::vector<std::string> journal = run.Journal();
    c.stage();
    messages.clear();
    translate::RunTranslationCommand(p);
    EXPECT_EQ(p.command.record.CommandDone, 0);
    EXPECT_EQ(messages, c.message != 0 ? std::vector<int16_t>{c.message} : std::vector<int16_t>{});
    cmd::ClearCommand(p);
    c.putBack();
    EXPECT_EQ(store::DumpStore(p), store);
    EXPECT_EQ(TextFile(), text);
    EXPECT_EQ(run.Journal(), journal);
  }
}

// A replayed pick that names a text no longer there asks whether to go on:
// Yes skips that command and the replay goes on, No stops it there.
TEST_F(PieceTexts, AReplayedPickOfAGoneTextAsksWhetherToGoOn) {
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"ONE", "110,10"});
  Run("PcsText", {{S}, {P, "", "Piece Range", 192}}, {"TWO", "130,30"});
  cmd::ClearCommand(p);
  const std::vector<std::string> before = run.Journal();
  Run("DelPcsText", {{kOwnText}}, {"@110,10"});
  cmd::ClearCommand(p);
  const std::vector<std::string> withOne = run.Journal();
  Run("DelPcsText", {{kOwnText}}, {"@130,30"});
  cmd::ClearCommand(p);
  const std::vector<std::string> all = run.Journal();
  // The journal: ONE deleted twice, then TWO.
  std::vector<std::string> lines(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(withOne.size()));
  lines.insert(lines.end(), withOne.begin() + static_cast<std::ptrdiff_t>(before.size()), withOne.end());
  lines.insert(lines.end(), all.begin() + static_cast<std::ptrdiff_t>(withOne.size()), all.end());
  for (const int16_t answer : {platform::ui::kAnswerYes, platform::ui::kAnswerNo}) {
    SCOPED_TRACE(answer);
    std::string text;
    for (const std::string& l : lines) text += l + "\r\n";
    std::ofstream(platform::HostPath(store::LayerMacroFile(8)), std::ios::binary | std::ios::trunc) << text;
    messages.clear();
    messageRecorder.answer = answer;
    p.geomutil.Texts.TextStoreCount = records;
    replay.Regenerate();
    messageRecorder.answer = 0;
    b = Last();
    EXPECT_EQ(messages, std::vector<int16_t>{83}) << "the pick found nothing";
    EXPECT_EQ(Texts(b).size(), answer == platform::ui::kAnswerYes ? 0u : 1u) << "TWO goes only on Yes";
  }
}

}  // namespace
