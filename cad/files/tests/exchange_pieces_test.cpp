// Exchange blocks in a layer journal, written by hand as the imports write
// them, replayed in the started program: the AAMA layouts 0, 1 and 6 with
// their labels, hidden points and fold line, the size a block is built
// for, the counts refused before anything is read, the import lists empty
// after every block, the rule table read into the size table's rule rows,
// and live = replay in the base size and another.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/files/rule_file.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/current_size.h"
#include "cad/grading/size_table.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/shell/size_form.h"
#include "cad/shell/tool_forms.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "testing/fifo_release.h"
#include "cad/store/store_debug.h"
#include "cad/store/traces.h"
#include "common/vb_text_file.h"
#include "platform/ui_test_backend.h"
#include "testing/command_driver.h"
#include "testing/replay_harness.h"
#include "cad/files/graph_files.h"
#include "cad/grading/grading.h"
#include "cad/grading/undo.h"
#include "cad/drafting/palettes.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;

constexpr const char* kSizeList = "-900,\"AAMA SIZE:,S,M,L,\"";

struct ExchangeTest : shelltest::ShellFixture {
  protamsu::testing::ReplayHarness replay{p};

  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePdg.Mnu", "cMess.Mnu", "eFile.Mnu"}) fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    p.messages.Recorder = &messageRecorder;
    command::SelectLayer(p, 8, 0);
    p.layers.LayerInUse[8] = 1;
    ThreeSizes("A", 2);
    p.settings.UnitFactor = 10;  // millimetres per drawing unit
  }

  // The journal: the size list (unless left out) and each block behind its
  // digitize command record, closed by "CE".
  void Journal(const std::vector<std::string>& blocks, bool sizeList = true) {
    JournalWith(sizeList ? kSizeList : "", blocks);
  }
  // The same behind the size-list record `list` (none when empty).
  void JournalWith(const std::string& list, const std::vector<std::string>& blocks) {
    std::string j = list.empty() ? std::string() : list + "\r\n";
    int n = 0;
    for (const std::string& b : blocks) j += "0,\"Dgt_BeginDigi\",0,0," + std::to_string(++n) + "\r\n" + b + "\"CE\",0,0,0,0\r\n";
    tempDrive.Put(platform::HostPath(store::LayerMacroFile(8)), j);
  }
  // A regeneration of the layer in `size`: its texts take again the
  // records they took the last time in that size.
  void At(int16_t size) {
    messages.clear();
    p.sizeTable.CurrentSize = size;
    replay.Regenerate();
  }
  // The store of the size regenerated twice more is the same each time,
  // and the journal is left as it was.
  void ExpectReplaysAlike() {
    const std::string live = store::DumpStore(p);
    const std::vector<std::string> journal = replay.Journal();
    for (int pass = 0; pass < 2; ++pass) {
      At(p.sizeTable.CurrentSize);
      EXPECT_EQ(store::DumpStore(p), live) << pass;
    }
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_EQ(replay.Journal(), journal);
  }

  int16_t Piece(int16_t number) { return geomutil::FindObjectByNumber(p, number); }
  int Pieces() {
    int n = 0;
    for (int16_t k = 1; k <= 9; ++k) n += Piece(k) != 0;
    return n;
  }
  // The outline vertices: (x, y, value, numbered).
  struct V {
    float x, y, value;
    bool numbered;
    bool operator==(const V&) const = default;
  };
  std::vector<V> Outline(int16_t h) {
    const store::ElementStore& s = p.store;
    std::vector<V> out;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex) out.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e], s.ElemNumber[e] != 0});
      if (e == store::SectionEnd(s, h, 1)) break;
    }
    return out;
  }
  int Numbered(int16_t h) {
    const std::vector<V> o = Outline(h);
    return static_cast<int>(std::count_if(o.begin(), o.end(), [](const V& v) { return v.numbered; }));
  }
  // The vertices of one type after the outline: (x, y, value).
  std::vector<std::tuple<float, float, float>> Of(int16_t h, int16_t type) {
    const store::ElementStore& s = p.store;
    std::vector<std::tuple<float, float, float>> out;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = s.ElemNext[store::SectionEnd(s, h, 1)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == type) out.emplace_back(s.ElemX[e], s.ElemY[e], s.ElemValue[e]);
      if (e == end) break;
    }
    return out;
  }
  std::string TextOf(float record) { return record == 0 ? std::string() : geomutil::ReadTextRecord(p, record); }
  void ExpectListsEmpty() {
    EXPECT_EQ(p.drawing.TempPoints.Count, 0);
    EXPECT_EQ(p.work.Aux.Count, 0);
    EXPECT_EQ(p.work.Chain.Count, 0);
    EXPECT_EQ(p.outline.Count, 0);
    EXPECT_TRUE(p.digitizer.DigiMarkList.empty());
    EXPECT_TRUE(p.digitizer.ExchangeLabels.empty());
    EXPECT_EQ(p.digitizer.GrainLineEnds, (std::array<float, 4>{}));
    EXPECT_EQ(p.digitizer.FoldLineEnds, (std::array<float, 4>{}));
    EXPECT_EQ(p.digitizer.BlockOptions.ImportPieceMode, 0);
  }
};

// Layout 6 as the DXF import writes it: a notch by angle, a hole mark, the
// name, a category of two colons, a pair quantity, a free text, a sample
// text; written for M.
const std::string kLayout6 =
    "\"AAMA:M\",5,2,6,1\r\n"
    "1,1,0,0,6\r\n"
    "0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
    "0,0,0,2,0\r\n100,0,2,2,0\r\n100,50,2,2,0\r\n0,50,2,2,0\r\n0,0,2,2,0\r\n"
    "50,0,2,0,0,0,5,0,90\r\n"
    "20,20,3,0,0,0,0,0,0\r\n"
    "0.5,0,10,10,\"Piece Name: Front\",0\r\n"
    "0.5,0,10,12,\"Category: Main: Shell\",0\r\n"
    "0.5,0,10,14,\"Quantity: 2,1\",0\r\n"
    "0.5,0,10,16,\"Back pocket\",0\r\n"
    "0.5,0,10,18,\"Sample size\",0\r\n"
    "0.5,0,10,20,\"Piece Name:\",0\r\n";

TEST_F(ExchangeTest, ALayout6BlockIsBuiltInItsOwnSizeWithItsMarksAndLabels) {
  Journal({kLayout6});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const int16_t h = Piece(1);
  ASSERT_NE(h, 0);
  EXPECT_EQ(p.store.ElemType[h], store::KindDigitizedPiece);
  EXPECT_EQ(Outline(h), (std::vector<V>{{0, 0, 0, true}, {100, 0, 2, true}, {100, 50, 2, true}, {0, 50, 2, true}, {0, 0, 2, true}}))
      << "the outline already closed gets no copy";
  const auto notches = Of(h, store::ElemNotchVertex);
  ASSERT_EQ(notches.size(), 4u);
  EXPECT_EQ(notches[0], std::make_tuple(50.0f, 0.0f, 0.0f));
  EXPECT_NEAR(std::get<1>(notches[1]), 5, 1e-4) << "5 long at 90 degrees";
  EXPECT_EQ(std::get<2>(notches[1]), 1);
  EXPECT_EQ(notches[3], std::make_tuple(20.25f, 20.0f, 8.0f)) << "a hole mark's second vertex 2.5 mm to the right";

  const store::ElementStore& s = p.store;
  const int16_t labels = store::ServiceElement(s, h, 4);
  EXPECT_EQ(TextOf(s.ElemX[labels]), "Front'`0.5'`0'`10'`10") << "the empty name later sets nothing";
  EXPECT_EQ(TextOf(s.ElemY[labels]), "Shell'`0.5'`0'`10'`12");
  EXPECT_EQ(s.ElemValue[store::ServiceElement(s, h, 3)], -3) << "2 and 1 a pair";
  const auto texts = Of(h, store::ElemPieceTextVertex);
  ASSERT_EQ(texts.size(), 1u) << "the sample text is no piece text";
  EXPECT_EQ(TextOf(std::get<2>(texts[0])), "Back pocket'`0.5'`0'`10'`16");
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, 3) << "one record per kept text";
  ExpectListsEmpty();
  ExpectReplaysAlike();

  // S is one of the import's sizes: the block stays M's and is not built.
  At(1);
  EXPECT_EQ(Pieces(), 0);
  ExpectListsEmpty();
  // Without the size list (or with "Rule Table") it is built in S too.
  Journal({kLayout6}, false);
  p.files.ExchangeSizeList.clear();
  At(1);
  EXPECT_EQ(Pieces(), 1);
  // A size is one of the import's only as a whole name between commas: S
  // within XS is not, so the block is built in S; L is, so not in L.
  JournalWith("-900,\"AAMA SIZE:,XS,M,L,\"", {kLayout6});
  At(1);
  EXPECT_EQ(Pieces(), 1) << "S is not XS";
  At(3);
  EXPECT_EQ(Pieces(), 0);
  Journal({kLayout6});
  p.digitizer.GradeSourceOption = 2;
  At(1);
  EXPECT_EQ(Pieces(), 1);
  p.digitizer.GradeSourceOption = 1;
  At(1);
  EXPECT_EQ(Pieces(), 0) << "Nest Pdg: only its own size";
}

TEST_F(ExchangeTest, AnnotationsOrientationAndQuantities) {
  const std::string block =
      "\"AAMA:\",4,0,5,1\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "0,0,0,2,0\r\n10,0,2,2,0\r\n10,10,2,2,0\r\n0,10,2,2,0\r\n"
      "1,0,1,1,\"Annotation: first\",0\r\n"
      "1,0,1,2,\"ANNOTATION: second\",0\r\n"
      "1,0,1,3,\"Orientation: up\",0\r\n"
      "1,0,1,4,\"quantity: 2,0\",0\r\n"
      "1,0,1,5,\"Fabric: wool\",0\r\n";
  Journal({block});
  At(1);
  const int16_t h = Piece(1);
  ASSERT_NE(h, 0) << "a block of no size is built in the current one";
  const store::ElementStore& s = p.store;
  const int16_t labels = store::ServiceElement(s, h, 4);
  EXPECT_EQ(TextOf(s.ElemValue[labels]), "up'`1'`0'`1'`3") << "the orientation replaces the first annotation";
  const auto texts = Of(h, store::ElemPieceTextVertex);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(TextOf(std::get<2>(texts[0])), "second'`1'`0'`1'`2");
  EXPECT_EQ(s.ElemValue[store::ServiceElement(s, h, 3)], 2);
  EXPECT_EQ(TextOf(s.ElemY[labels]), "wool'`1'`0'`1'`5");
  EXPECT_EQ(Numbered(h), 5) << "closed by a copy of its first point";
  // A quantity past what a piece can hold counts none.
  for (const char* quantity : {"40000", "-40000"}) {
    Journal({"\"AAMA:\",4,0,1,1\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
             "0,0,2,2,0\r\n10,0,2,2,0\r\n10,10,2,2,0\r\n0,10,2,2,0\r\n"
             "1,0,1,4,\"Quantity: " + std::string(quantity) + "\",0\r\n"});
    At(1);
    ASSERT_NE(Piece(1), 0) << quantity;
    EXPECT_EQ(p.store.ElemValue[store::ServiceElement(p.store, Piece(1), 3)], 0) << quantity;
  }
}

TEST_F(ExchangeTest, Layouts0And1AndTheFoldLine) {
  // Layout 0: no fold line, no rule codes; kinds 0 and 1 become 0 first, the
  // others one higher (2 a corner, 1 a curve point).
  const std::string zero =
      "\"AAMA:\",4,0,0,1\r\n1,1,0,0,0\r\n0,0,0,0,0\r\n"
      "200,0,0,0,0\r\n300,0,1,0,0\r\n300,100,0,0,0\r\n200,100,0,0,0\r\n";
  // Layout 1: a half piece whose fold runs along x = 0.
  const std::string one =
      "\"AAMA:\",4,0,0,2\r\n1,1,0,0,1\r\n0,0,0,0,0,0\r\n0,0,0,0,100,0\r\n"
      "0,0,2,0,0\r\n50,0,2,0,0\r\n50,100,2,0,0\r\n0,100,2,0,0\r\n";
  Journal({zero, one});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const int16_t a = Piece(1), b = Piece(2);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  const std::vector<V> o = Outline(a);
  ASSERT_FALSE(o.empty());
  EXPECT_EQ(o.front(), (V{200, 0, 0, true}));
  EXPECT_EQ(o.back(), (V{200, 0, 2, true}));
  EXPECT_EQ(Numbered(a), 5);
  // The fold joins the mirror half: the outline reaches x = -50.
  const std::vector<V> whole = Outline(b);
  EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const V& v) { return v.x == -50 && v.numbered; }))
      << ::testing::PrintToString(whole.size());
  ExpectListsEmpty();
  ExpectReplaysAlike();
  At(3);
  ExpectReplaysAlike();
}

// In an exchange block the items of kinds 8 and 9 are curve points: a run
// from a kind 0 through them to its kind-7 end draws every one.
TEST_F(ExchangeTest, ItemsOfKinds8And9AreCurvePointsOfTheirRun) {
  const std::string block =
      "\"AAMA:\",4,4,0,1\r\n1,1,0,0,1\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "0,0,2,0,0\r\n100,0,2,0,0\r\n100,100,2,0,0\r\n0,100,2,0,0\r\n"
      "20,20,0,0,0,0\r\n40,30,8,0,0,0\r\n60,20,9,0,0,0\r\n80,20,7,0,0,0\r\n";
  Journal({block});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const int16_t h = Piece(1);
  ASSERT_NE(h, 0);
  const auto run = Of(h, store::ElemNotchVertex);
  std::vector<std::pair<float, float>> at;
  for (const auto& [x, y, value] : run) at.emplace_back(x, y);
  EXPECT_EQ(at, (std::vector<std::pair<float, float>>{{20, 20}, {40, 30}, {60, 20}, {80, 20}}));
  ExpectListsEmpty();
  ExpectReplaysAlike();
}

TEST_F(ExchangeTest, HiddenPointsFollowTheGradingUnnumbered) {
  // Layout 6 with hidden points (16): the point of kind -1 is set aside for
  // the rules and follows its neighbours; rule X0102 moves point 2 of the
  // kept ones by 10 from M to L.
  const std::string block =
      "\"AAMA:\",5,0,0,1\r\n1,1,0,0,16\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "0,0,2,2,0\r\n50,-5,-1,2,0\r\n100,0,2,2,0\r\n100,50,2,2,0\r\n0,50,2,2,0\r\n";
  auto& t = p.sizeTable;
  t.CodeCount = 3;
  t.CodeNames = {"A", "X0102", "Y0102"};
  t.Value(2, 1) = 0, t.Value(2, 2) = 0, t.Value(2, 3) = 10;
  Journal({block});
  At(2);
  int16_t h = Piece(1);
  ASSERT_NE(h, 0);
  EXPECT_EQ(Outline(h), (std::vector<V>{{0, 0, 0, true}, {50, -5, 1, false}, {100, 0, 2, true}, {100, 50, 2, true},
                                        {0, 50, 2, true}, {0, 0, 2, true}}));
  At(3);
  h = Piece(1);
  ASSERT_NE(h, 0);
  const std::vector<V> o = Outline(h);
  ASSERT_EQ(o.size(), 6u);
  EXPECT_EQ(o[2].x, 110) << "the kept point 2 is graded";
  EXPECT_NEAR(o[1].x, 55, 1e-3) << "the hidden point follows";
  EXPECT_NEAR(o[1].y, -5.5, 1e-3);
  EXPECT_FALSE(o[1].numbered);
  ExpectListsEmpty();
  ExpectReplaysAlike();
}

// In a graded size a notch at a corner keeps its place on its line: one
// given no angle is square to the line it stands on in every size, one
// square to an edge at its corner turns as that edge turns. Rule X0103
// moves point 3 by 10 from M to L and the other points' rules keep them,
// which turns the right side alone.
TEST_F(ExchangeTest, ANotchAtACornerTurnsWithItsEdgeInAGradedSize) {
  const struct {
    const char* what;
    const char* item;  // at point 3, 5 long: x, y, kind, point, line, text, length, width, angle
    double inL;        // its direction in L, degrees
  } kCases[] = {
      {"no angle: square to the top in every size", "100,50,2,3,0,0,5,0,0", -90},
      {"square to the right side: turns with it", "100,50,2,3,0,0,5,0,180", 180 - 11.3099},
      {"square to the top: keeps to the top", "100,50,2,3,0,0,5,0,270", -90},
  };
  auto& t = p.sizeTable;
  t.CodeCount = 9;
  t.CodeNames = {"A", "X0101", "Y0101", "X0102", "Y0102", "X0103", "Y0103", "X0104", "Y0104"};
  for (int16_t code = 2; code <= 9; ++code)
    for (int16_t size = 1; size <= 3; ++size) t.Value(code, size) = code == 6 && size == 3 ? 10.0f : 0.0f;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Journal({"\"AAMA:\",4,1,0,1\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
             "0,0,2,2,0\r\n100,0,2,2,0\r\n100,50,2,2,0\r\n0,50,2,2,0\r\n" +
             std::string(c.item) + "\r\n"});
    At(3);
    EXPECT_TRUE(messages.empty()) << messages[0];
    const int16_t h = Piece(1);
    ASSERT_NE(h, 0);
    const auto stroke = Of(h, store::ElemNotchVertex);
    ASSERT_EQ(stroke.size(), 2u);
    const auto [x0, y0, v0] = stroke[0];
    const auto [x1, y1, v1] = stroke[1];
    EXPECT_NEAR(x0, 110, 1e-3) << "at point 3 of L";
    EXPECT_NEAR(y0, 50, 1e-3);
    EXPECT_NEAR(std::hypot(x1 - x0, y1 - y0), 5, 1e-3);
    const double direction = std::atan2(y1 - y0, x1 - x0) * 180 / std::numbers::pi;
    EXPECT_NEAR(std::remainder(direction - c.inL, 360.0), 0, 0.01) << direction;
    ExpectReplaysAlike();
  }
}

TEST_F(ExchangeTest, CountsPastTheirListsEndTheReplayAndKeepThePiecesBefore) {
  const std::string good =
      "\"AAMA:\",4,0,0,1\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "0,0,2,2,0\r\n10,0,2,2,0\r\n10,10,2,2,0\r\n0,10,2,2,0\r\n";
  for (const std::string head : {"\"AAMA:\",10241,0,0,2", "\"AAMA:\",4,5121,0,2", "\"AAMA:\",4,0,501,2",
                                 "\"AAMA:\",-1,0,0,2", "\"AAMA:\",4,0,0,2\r\n1,1,0,0,-6"}) {
    Journal({good, head + "\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"});
    At(2);
    EXPECT_EQ(messages, std::vector<int16_t>{80}) << head;
    EXPECT_EQ(Pieces(), 1) << head;
    ExpectListsEmpty();
  }
  // A TIIP block of a layout below 0, whole otherwise, is refused as well.
  Journal({good, "\"TIIP:\",4,0,0,2\r\n1,1,0,0,-5\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
                 "0,0,2,2,0\r\n10,0,2,2,0\r\n10,10,2,2,0\r\n0,10,2,2,0\r\n"});
  At(2);
  EXPECT_EQ(messages, std::vector<int16_t>{80});
  EXPECT_EQ(Pieces(), 1);
  ExpectListsEmpty();
  // A digitized-piece block of a negative count, whole otherwise.
  for (const std::string head : {"\"BF\",-1,0,0,2", "\"BF\",4,-1,0,2", "\"BF\",4,0,-1,2"}) {
    Journal({good, head + "\r\n1,1,0,0,0\r\n0,0,1,0,0\r\n100,0,0,0,0\r\n100,50,0,0,0\r\n0,50,0,0,0\r\n"});
    At(2);
    EXPECT_EQ(messages, std::vector<int16_t>{80}) << head;
    EXPECT_EQ(Pieces(), 1) << head;
    ExpectListsEmpty();
  }
  // An outline of one place is none: refused; a TIIP block of no outline
  // is passed over, and the piece after it is still its own command's.
  const struct {
    const char* what;
    std::string block;
    std::vector<int16_t> told;
    int built;
  } kOnePlace[] = {
      {"a digitized piece of one point", "\"BF\",1,0,0,1\r\n1,1,0,0,0\r\n0,0,1,0,0\r\n", {80}, 0},
      {"AAMA, one point twice",
       "\"AAMA:\",2,0,0,1\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n5,5,2,2,0\r\n5,5,2,2,0\r\n", {80}, 0},
      {"TIIP, one point", "\"TIIP:\",1,0,0,1\r\n1,1,0,0,5\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n5,5,2,2,0\r\n", {}, 1},
  };
  for (const auto& c : kOnePlace) {
    SCOPED_TRACE(c.what);
    Journal({c.block, "\"BF\",4,0,0,2\r\n1,1,0,0,0\r\n200,0,0,0,0\r\n300,0,0,0,0\r\n300,50,0,0,0\r\n200,50,0,0,0\r\n"});
    At(2);
    EXPECT_EQ(messages, c.told);
    ASSERT_EQ(Pieces(), c.built);
    if (c.built != 0) {
      EXPECT_EQ(p.store.ElemCommand[Piece(1)], 2);
      EXPECT_EQ(p.layers.LayerCommandCount[8], 2);
    }
    ExpectListsEmpty();
  }
  // Cut short inside its points.
  Journal({good, "\"AAMA:\",4,0,0,2\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n0,0,2,2,0\r\n"});
  At(2);
  EXPECT_EQ(messages, std::vector<int16_t>{80});
  EXPECT_EQ(Pieces(), 1);
  ExpectListsEmpty();
  // A first field with a colon but no keyword does nothing.
  Journal({"\"NOTE:\"\r\n" + good});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(Pieces(), 1);
}

TEST_F(ExchangeTest, TiipBlocksWithNotchAnglesTextsAndAFold) {
  // Layout 5 as the TIIP import writes it; a half piece with three outline
  // points on its fold (x = 0), a notch of angle 0 drawn along angle 0 in
  // the line style of its kind's tens, a
  // symbol line whose kind 23 is kind 3 in line style 2, a comment and a
  // text without a colon; then a block without outline whose labels go.
  const std::string block =
      "\"TIIP:\",7,1,3,1\r\n1,1,0,1,5\r\n0,0,0,0,0,0\r\n0,0,0,0,100,0\r\n"
      "0,0,2,2,0\r\n50,0,2,2,0\r\n50,100,2,2,0\r\n0,100,2,2,0\r\n0,50,2,2,0\r\n"
      "10,10,0,5,0\r\n20,20,23,5,0\r\n"
      "50,50,32,0,0,0,4,0,0\r\n"
      "1,0,5,5,\"Piece: Yoke\"\r\n1,0,6,6,\"Comment: lined\"\r\n1,0,7,7,\"free text\"\r\n";
  const std::string empty = "\"TIIP:\",0,0,1,2\r\n1,1,0,0,5\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n1,0,1,1,\"Piece: none\"\r\n";
  Journal({empty, block});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  ASSERT_EQ(Pieces(), 1) << "no outline, no piece";
  const int16_t h = Piece(1);
  const store::ElementStore& s = p.store;
  EXPECT_EQ(TextOf(s.ElemX[store::ServiceElement(s, h, 4)]), "Yoke'`1'`0'`5'`5");
  const auto texts = Of(h, store::ElemPieceTextVertex);
  ASSERT_EQ(texts.size(), 4u) << "the fold mirrors the two texts";
  EXPECT_EQ(TextOf(std::get<2>(texts[0])), "lined'`1'`0'`6'`6");
  EXPECT_EQ(TextOf(std::get<2>(texts[1])), "free text'`1'`0'`7'`7");
  const auto notches = Of(h, store::ElemNotchVertex);
  ASSERT_GE(notches.size(), 2u);
  EXPECT_EQ(notches[0], std::make_tuple(50.0f, 50.0f, 0.0f));
  EXPECT_EQ(notches[1], std::make_tuple(54.0f, 50.0f, 1.0f)) << "along angle 0, not the outline";
  std::vector<int32_t> styles;
  for (int16_t e = s.ElemNext[store::SectionEnd(s, h, 1)]; e != s.ElemNext[store::ObjectEnd(s, h)]; e = s.ElemNext[e])
    if (s.ElemType[e] == store::ElemNotchVertex) styles.push_back(s.ElemAttr[e] % 10);
  ASSERT_GE(styles.size(), 2u);
  EXPECT_EQ(styles[0], 3) << "the item's kind 32: a notch in line style 3";
  EXPECT_EQ(styles[1], 3);
  const std::vector<V> whole = Outline(h);
  EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const V& v) { return v.x == -50; })) << "mirrored about x = 0";
  ExpectListsEmpty();
  ExpectReplaysAlike();
}

// The seam, symbol lines and wide notches of a block: up to layout 5 a seam
// or symbol line bends through its points as a curve, numbered at the
// points read only; from layout 6 every point stays as read, a seam line
// without the symbol-line flag is a symbol line (codes 6 higher) and a
// symbol point of kind 3 is an unnumbered one. A notch with a width is a V
// about its point, as long as the block says.
TEST_F(ExchangeTest, SeamAndSymbolLinesAndWideNotchesOfEachLayout) {
  const auto block = [](int mode, int kind, const std::string& notch) {
    return "\"AAMA:\",11,1,0,1\r\n1,1,0,0," + std::to_string(mode) + "\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n" +
           "0,0,2,2,0\r\n100,0,2,2,0\r\n100,50,2,2,0\r\n0,50,2,2,0\r\n" +
           "10,5,0,1,0\r\n50,15,1,1,0\r\n90,5,2,1,0\r\n" +
           "10,40,0,5,0\r\n30,45,1,5,0\r\n60,42," + std::to_string(kind) + ",5,0\r\n90,40,2,5,0\r\n" + notch;
  };
  const auto line = [&](int16_t h, int16_t type) {
    std::vector<V> out;
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::SectionEnd(s, h, 1)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == type) out.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e], s.ElemNumber[e] != 0});
      if (e == store::ObjectEnd(s, h)) break;
    }
    return out;
  };
  const auto read = [](const std::vector<V>& l) {
    std::vector<V> out;
    for (const V& v : l)
      if (v.numbered) out.push_back(v);
    return out;
  };
  const auto between = [](const std::vector<V>& l) {
    return std::count_if(l.begin(), l.end(), [](const V& v) { return !v.numbered && v.value == 1; });
  };
  const auto expectNear = [](const std::vector<V>& got, const std::vector<V>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t k = 0; k < got.size(); ++k) {
      EXPECT_NEAR(got[k].x, want[k].x, 1e-4) << k;
      EXPECT_NEAR(got[k].y, want[k].y, 1e-4) << k;
      EXPECT_EQ(got[k].value, want[k].value) << k;
    }
  };

  Journal({block(4, 1, "50,0,2,0,0,0,5,4,90\r\n")});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  int16_t h = Piece(1);
  ASSERT_NE(h, 0);
  const std::vector<V> seam = line(h, store::ElemSeamVertex), symbol = line(h, store::ElemSymbolVertex);
  EXPECT_EQ(read(seam), (std::vector<V>{{10, 5, 0, true}, {50, 15, 1, true}, {90, 5, 2, true}}));
  EXPECT_EQ(between(seam) + 3, static_cast<long>(seam.size())) << "a curve between";
  EXPECT_GE(between(seam), 2);
  EXPECT_EQ(read(symbol), (std::vector<V>{{10, 40, 0, true}, {30, 45, 5, true}, {60, 42, 5, true}, {90, 40, 6, true}}));
  EXPECT_EQ(between(symbol) + 4, static_cast<long>(symbol.size()));
  EXPECT_GE(between(symbol), 3);
  expectNear(line(h, store::ElemNotchVertex), {{52, 0, 0, true}, {50, 5, 1, true}, {48, 0, 1, true}});
  ExpectListsEmpty();
  ExpectReplaysAlike();

  Journal({block(6, 3, "100,25,2,0,0,0,1,4,180\r\n")});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  h = Piece(1);
  ASSERT_NE(h, 0);
  EXPECT_TRUE(line(h, store::ElemSeamVertex).empty());
  EXPECT_EQ(line(h, store::ElemSymbolVertex),
            (std::vector<V>{{10, 5, 0, true}, {50, 15, 7, true}, {90, 5, 8, true},
                            {10, 40, 0, true}, {30, 45, 5, true}, {60, 42, 1, false}, {90, 40, 6, true}}));
  expectNear(line(h, store::ElemNotchVertex), {{100, 27, 0, true}, {99, 25, 1, true}, {100, 23, 1, true}});
  ExpectListsEmpty();
  ExpectReplaysAlike();
}

// A seam line keeps every point read where no curve is made through them:
// up to layout 5 a curve run with two points in the same place stays a
// polyline of its points, each numbered; with hidden points a curve point
// (an odd code) keeps its number, and only a hidden one (-1) loses it.
// A seam taking the outline's corners stays a polyline too.
TEST_F(ExchangeTest, ASeamLineKeepsItsPointsWhereNoCurveIsMade) {
  const struct {
    const char* what;
    std::string layout;  // xf, yf, third, flags, layout
    std::string seam;
    std::vector<V> made;
    const char* dialect = "AAMA";
  } kCases[] = {
      {"layout 4, a point twice", "1,1,0,0,4", "10,5,0,1,0\r\n50,15,1,1,0\r\n50,15,1,1,0\r\n90,5,2,1,0\r\n",
       {{10, 5, 0, true}, {50, 15, 1, true}, {50, 15, 1, true}, {90, 5, 2, true}}},
      {"hidden points", "1,1,0,1,16", "10,5,0,1,0\r\n50,15,1,1,0\r\n60,20,-1,1,0\r\n90,5,2,1,0\r\n",
       {{10, 5, 0, true}, {50, 15, 1, true}, {60, 20, 1, false}, {90, 5, 2, true}}},
      // Flag 4: a seam of as many points as the outline takes its kinds
      // point by point after the first, so the corners make no curve.
      {"inner kinds, the seam as long as the outline", "1,1,0,4,4",
       "10,5,0,1,0\r\n50,15,1,1,0\r\n60,20,1,1,0\r\n90,5,2,1,0\r\n",
       {{10, 5, 0, true}, {50, 15, 2, true}, {60, 20, 2, true}, {90, 5, 2, true}}},
      {"TIIP, hidden points", "1,1,0,1,15", "10,5,0,1,0\r\n50,15,1,1,0\r\n60,20,-1,1,0\r\n90,5,2,1,0\r\n",
       {{10, 5, 0, true}, {50, 15, 1, true}, {60, 20, 1, false}, {90, 5, 2, true}}, "TIIP"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Journal({"\"" + std::string(c.dialect) + ":\",8,0,0,1\r\n" + c.layout + "\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n" +
             "0,0,2,2,0\r\n100,0,2,2,0\r\n100,50,2,2,0\r\n0,50,2,2,0\r\n" + c.seam});
    At(2);
    EXPECT_TRUE(messages.empty()) << messages[0];
    const int16_t h = Piece(1);
    ASSERT_NE(h, 0);
    std::vector<V> seam;
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::SectionEnd(s, h, 1)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemSeamVertex) seam.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e], s.ElemNumber[e] != 0});
      if (e == store::ObjectEnd(s, h)) break;
    }
    EXPECT_EQ(seam, c.made);
    ExpectListsEmpty();
    ExpectReplaysAlike();
  }
}

// A digitized-piece block brings its seam line and inner line onto its
// piece with the points and pen codes read, and leaves no list behind.
TEST_F(ExchangeTest, ADigitizedPieceBlockBringsItsSeamAndInnerLine) {
  Journal({"\"BF\",10,0,0,1\r\n1,1,0,0,0\r\n"
           "0,0,1,0,0\r\n100,0,0,0,0\r\n100,50,0,0,0\r\n0,50,0,0,0\r\n"
           "20,10,0,5,0\r\n80,40,2,5,0\r\n"
           "-5,-5,0,1,0\r\n105,-5,2,1,0\r\n105,55,2,1,0\r\n-5,55,2,1,0\r\n"});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const int16_t h = Piece(1);
  ASSERT_NE(h, 0);
  using P = std::vector<std::tuple<float, float, float>>;
  EXPECT_EQ(Of(h, store::ElemSymbolVertex), (P{{20, 10, 0}, {80, 40, 6}})) << "the inner line from its start";
  EXPECT_EQ(Of(h, store::ElemSeamVertex), (P{{-5, -5, 0}, {105, -5, 2}, {105, 55, 2}, {-5, 55, 2}}));
  ExpectListsEmpty();
  ExpectReplaysAlike();
}

// A digitized-piece block's kinds shape its lines: on the outline (after
// its first point) kind 1 is a curve point and 0 a corner, on the seam 1 a
// curve point and 2 its end. A size switch writes the block back with its
// seam and inner line, so the piece comes back whole in every size.
TEST_F(ExchangeTest, ADigitizedPieceBlockKeepsItsCurvesAndLinesThroughASizeSwitch) {
  Journal({"\"BF\",11,1,0,1\r\n1,1,0,0,0\r\n"
           "0,0,1,0,0\r\n100,0,1,0,0\r\n100,50,0,0,0\r\n50,60,0,0,0\r\n0,50,1,0,0\r\n"
           "20,10,0,5,0\r\n50,20,1,5,0\r\n80,40,2,5,0\r\n"
           "-5,-5,0,1,0\r\n105,-5,1,1,0\r\n105,55,2,1,0\r\n"
           "30,30,3,0,0\r\n"});
  const auto numbered = [&](int16_t type) {
    std::vector<std::tuple<float, float, float>> read;
    int between = 0;
    const store::ElementStore& s = p.store;
    const int16_t h = Piece(1);
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == type) {
        if (s.ElemNumber[e] != 0) read.emplace_back(s.ElemX[e], s.ElemY[e], s.ElemValue[e]);
        else ++between;
      }
      if (e == store::ObjectEnd(s, h)) break;
    }
    return std::pair{read, between};
  };
  using P = std::vector<std::tuple<float, float, float>>;
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  ASSERT_NE(Piece(1), 0);
  const auto [outline, curved] = numbered(store::ElemOutlineVertex);
  EXPECT_EQ(outline, (P{{0, 0, 0}, {100, 0, 1}, {100, 50, 2}, {50, 60, 2}, {0, 50, 1}, {0, 0, 2}}));
  EXPECT_GT(curved, 0) << "curves through the curve points";
  const auto [seam, seamCurved] = numbered(store::ElemSeamVertex);
  EXPECT_EQ(seam, (P{{-5, -5, 0}, {105, -5, 1}, {105, 55, 2}}));
  EXPECT_GT(seamCurved, 0);
  std::string dumps[4];
  for (const int16_t size : {2, 3}) {
    At(size);
    dumps[size] = store::DumpStore(p);
  }
  grading::SetCurrentSize(p, 3, 3);
  EXPECT_TRUE(messages.empty()) << messages[0];
  At(3);
  EXPECT_EQ(store::DumpStore(p), dumps[3]) << "L after the switch";
  grading::SetCurrentSize(p, 2, 3);
  for (const int16_t size : {2, 3}) {
    At(size);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(store::DumpStore(p), dumps[size]) << "size " << size << " after the switch back";
  }
  EXPECT_FALSE(numbered(store::ElemSymbolVertex).first.empty()) << "the inner line kept";
}

// A size switch makes the new size the base: every block built there comes
// back into the journal with its points at that size, so the layer gives
// the same pieces in every size before and after; a block not built there
// keeps its records. Rules move point 2 of pieces 1 and 2 (and of the
// Gerber piece, by its own rows) by 10 from M to L; the TIIP piece is not
// graded (the points its rule would move between graded ones take a
// last-digit difference through the journal's text).
TEST_F(ExchangeTest, ASizeSwitchAndBackGivesTheSamePiecesInEverySize) {
  const std::string bf = "\"BF\",4,0,0,1\r\n1,1,0,0,0\r\n0,0,1,0,0\r\n100,0,0,0,0\r\n100,50,0,0,0\r\n0,50,0,0,0\r\n";
  // Hidden points, a notched item and a fold; built in every size.
  const std::string aama =
      "\"AAMA:\",5,1,1,2\r\n1,1,0,0,16\r\n0,0,0,0,0,0\r\n0,10,0,0,20,0\r\n"
      "200,0,2,2,0\r\n250,-5,-1,2,0\r\n300,0,2,2,0\r\n300,50,2,2,0\r\n200,50,2,2,0\r\n"
      "250,0,2,0,0,0,5,0,90\r\n"
      "0.5,0,210,10,\"Piece Name: Front\",0\r\n";
  const std::string tiip =
      "\"TIIP:\",6,1,1,3\r\n1,1,0,1,5\r\n400,0,0,400,40,0\r\n0,0,0,0,0,0\r\n"
      "400,0,2,2,0\r\n450,0,2,2,0\r\n450,50,2,2,0\r\n400,50,2,2,0\r\n410,10,0,5,0\r\n420,20,23,5,0\r\n"
      "440,40,12,0,0,0,4,0,0\r\n"
      "1,0,405,5,\"Piece: Yoke\"\r\n";
  // Built in M alone.
  const std::string own = "\"AAMA:M\",4,0,0,4\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
                          "600,0,2,2,0\r\n650,0,2,2,0\r\n650,50,2,2,0\r\n600,50,2,2,0\r\n";
  // Graded by its own rule rows, its flagged point turned by the grain.
  const std::string gerber =
      "\"Gerber:\",4,1,1,5\r\n1,1,0,0,0\r\n850,0,0,850,90,0\r\n0,0,0,0,0,0\r\n"
      "800,0,2,2,2\r\n850,0,2,2,1000001\r\n850,50,2,2,2\r\n800,50,2,2,2\r\n820,20,8,0,0,0\r\n"
      "1,0,805,5,\"Piece Name: Sleeve\"\r\n";
  auto& t = p.sizeTable;
  t.CodeCount = 9;
  t.CodeNames = {"A", "X0102", "Y0102", "X0202", "Y0202", "X0302", "Y0302", "#1X", "#1Y"};
  for (int16_t c = 2; c <= 9; ++c)
    for (int16_t z = 1; z <= 3; ++z) t.Value(c, z) = (c % 2 == 0 && c < 6) || c == 8 ? (z == 3 ? 10.0f : 0.0f) : 0.0f;
  Journal({bf, aama, tiip, own, gerber});
  std::string dumps[4];
  for (int16_t size : {2, 3}) {
    At(size);
    EXPECT_TRUE(messages.empty()) << messages[0];
    dumps[size] = store::DumpStore(p);
  }
  ASSERT_EQ(Pieces(), 4) << "the M block is not built in L";
  const std::vector<std::string> before = replay.Journal();
  grading::SetCurrentSize(p, 3, 3);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(p.sizeTable.BaseSize, 3);
  const std::vector<std::string> after = replay.Journal();
  EXPECT_NE(after, before);
  EXPECT_NE(std::find(after.begin(), after.end(), "310,0,2,2,0"), after.end()) << "the AAMA point at L";
  EXPECT_NE(std::find(after.begin(), after.end(), "420,20,23,5,0"), after.end()) << "the TIIP symbol point as read";
  EXPECT_NE(std::find(after.begin(), after.end(), "440,40,12,0,0,0"), after.end()) << "the item's kind as read";
  EXPECT_NE(std::find(after.begin(), after.end(), "4,0,0"), after.end()) << "its notch record";
  EXPECT_NE(std::find(after.begin(), after.end(), "650,0,2,2,0"), after.end()) << "the block not built stays";
  EXPECT_NE(std::find(after.begin(), after.end(), "850,10,2,2,1000001"), after.end()) << "the Gerber point at L, turned";
  EXPECT_NE(std::find(after.begin(), after.end(), "820,20,8,0,0,0"), after.end()) << "the Gerber item";
  At(3);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(store::DumpStore(p), dumps[3]) << "L after the switch";
  grading::SetCurrentSize(p, 2, 3);
  EXPECT_TRUE(messages.empty()) << messages[0];
  for (int16_t size : {2, 3}) {
    At(size);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(store::DumpStore(p), dumps[size]) << "size " << size << " after the switch back";
  }
  const std::vector<std::string> back = replay.Journal();
  EXPECT_NE(std::find(back.begin(), back.end(), "300,0,2,2,0"), back.end()) << "M's points again";
  EXPECT_NE(std::find(back.begin(), back.end(), "850,0,2,2,1000001"), back.end()) << "the Gerber point at M again";
  EXPECT_NE(std::find(back.begin(), back.end(), "0.5,0,210,10,\"Piece Name: Front\",0"), back.end()) << "the label stays";
}

// A size switch writes each block back whole: a TIIP block's grain and
// fold ends with their rules, a layout-0 block's items, so the layer reads
// back as it was built. Built in the base size, each piece has its place in
// the ArrDigi window.
TEST_F(ExchangeTest, ASizeSwitchWritesEveryRecordOfTheBlocksBack) {
  // A half piece whose fold runs along its top, y = 50, its grain and fold
  // ends named by rules; a layout-0 piece with a hole mark.
  const std::string tiip =
      "\"TIIP:\",5,0,0,1\r\n1,1,0,1,5\r\n10,40,7,40,40,9\r\n0,50,3,100,50,4\r\n"
      "0,0,2,2,0\r\n100,0,2,2,0\r\n100,50,2,2,0\r\n50,50,2,2,0\r\n0,50,2,2,0\r\n";
  const std::string zero =
      "\"AAMA:\",4,1,0,2\r\n1,1,0,0,0\r\n0,0,0,0,0\r\n"
      "200,0,0,0,0\r\n300,0,0,0,0\r\n300,100,0,0,0\r\n200,100,0,0,0\r\n250,50,3,0,0\r\n";
  Journal({tiip, zero});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  ASSERT_EQ(Pieces(), 2);
  const std::vector<V> whole = Outline(Piece(1));
  EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const V& v) { return v.y == 100; })) << "mirrored about y = 50";
  EXPECT_TRUE(std::none_of(whole.begin(), whole.end(), [](const V& v) { return v.x < 0; }));
  // The whole piece's extent and area, and its grain along x from (10, 40).
  const store::ElementStore& s = p.store;
  const int16_t folded = Piece(1), s1 = store::ServiceElement(s, folded, 1);
  EXPECT_EQ(std::make_tuple(s.ElemX[folded], s.ElemY[folded], s.ElemX[s1], s.ElemY[s1]), std::make_tuple(0.0f, 100.0f, 0.0f, 100.0f))
      << "x from and to, y from and to";
  EXPECT_NEAR(std::fabs(s.ElemValue[s1]), 10000, 1e-2);
  const int16_t tip = store::ServiceElement(s, folded, 2), tail = store::ServiceElement(s, folded, 3);
  EXPECT_EQ(std::make_tuple(s.ElemX[tail], s.ElemY[tail], s.ElemX[tip], s.ElemY[tip], s.ElemValue[tip]),
            std::make_tuple(10.0f, 40.0f, 40.0f, 40.0f, 0.0f));
  for (const int16_t k : {1, 2}) {
    bool shown = false;
    for (const auto& frame : p.digitizer.ArrDigiSlots.SlotPiece)
      for (const int16_t n : frame) shown = shown || n == p.store.ElemNumber[Piece(k)];
    EXPECT_TRUE(shown) << "piece " << k << " in the ArrDigi window";
  }
  At(3);
  const std::string large = store::DumpStore(p);
  grading::SetCurrentSize(p, 3, 3);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const std::vector<std::string> after = replay.Journal();
  for (const char* record : {"10,40,7,40,40,9", "0,50,3,100,50,4", "250,50,3,0,0"})
    EXPECT_NE(std::find(after.begin(), after.end(), record), after.end()) << record;
  At(3);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(store::DumpStore(p), large) << "L after the switch";
}

// ---- The rule table ----------------------------------------------------------

struct RuleTableTest : ExchangeTest {
  void SetUp() override {
    ExchangeTest::SetUp();
    fs::create_directories(Host("Dxf"));
    p.dxf.ExchangeFilePath = "C:\\ProTamsu\\Dxf\\Skirt.dxf";
    p.files.ExchangeBaseName = "Skirt";
    p.files.ExchangeScale = 10;
    p.files.ExchangeImportMode = 2;
  }
  void TearDown() override {
    p.files.ExchangeImportMode = 0;
    ExchangeTest::TearDown();
  }
  // Outline points 2, 3 and 4 named by rules 7, 17 and 2147483647 (rule 0).
  const std::string block =
      "\"AAMA:M\",4,0,0,1\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "0,0,2,2,0\r\n10,0,2,2,7\r\n10,10,2,2,17\r\n0,10,2,2,2147483647\r\n";
  std::vector<float> Row(const std::string& name) {
    auto& t = p.sizeTable;
    for (int16_t c = 1; c <= t.CodeCount; ++c)
      if (grading::CodeName(p, c) == name) {
        std::vector<float> v;
        for (int16_t s = 1; s <= 3; ++s) v.push_back(t.Value(c, s));
        return v;
      }
    return {};
  }
};

TEST_F(RuleTableTest, BothLayoutsAreReadAsStepsByTheirExactNumbers) {
  for (const std::string eol : {"\r\n", "\n"}) {
    const std::string rul = "RULE: DELTA 17" + eol + "   0, 0" + eol + "   90, 90" + eol + "   90, 90" + eol +
                            "RULE: DELTA 7" + eol + "   0, 0" + eol + "   10, 0" + eol + "   25, -5" + eol +
                            "RULE: DELTA 7" + eol + "   99, 99" + eol + "   99, 99" + eol + "   99, 99" + eol +
                            "DELTA 0 0 0 10 10 20 20" + eol + "DELTA 0 TYPE GRADE 0 0 30 30 50 50" + eol +
                            "DELTA 0 0 0 1" + eol;
    tempDrive.Put(Host("Dxf/Skirt.rul"), rul);
    p.sizeTable.CodeCount = 1;
    p.files.RuleFile = {};
    Journal({block});
    At(2);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_EQ(Row("X0102"), (std::vector<float>{0, 1, 1.5f})) << "cumulative 1.0 and 2.5 (scale 10) become steps";
    EXPECT_EQ(Row("Y0102"), (std::vector<float>{0, 0, -0.5f}));
    EXPECT_EQ(Row("X0103"), (std::vector<float>{0, 9, 0})) << "rule 17 is not rule 7";
    EXPECT_EQ(Row("X0104"), (std::vector<float>{0, 1, 1})) << "2147483647 is rule 0; the lines cut short are not taken";
    EXPECT_EQ(Row("X0101"), std::vector<float>{}) << "a point naming no rule takes none, not rule 0";
    platform::ui::Control* op = Main().Find("OpMess");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->Panel(1).text, "Pat. No. = 1  Size No. = 1") << "the codes before the piece's rules";
  }
}

// A rule stored in its rows is also kept as the previous values (what the
// copy commands give the next target) and shown in the size grid, as
// offsets about the CurrentSize while the grade display shows increments;
// under "Same Y" the X row keeps its values, under "Same X" the Y row.
TEST_F(RuleTableTest, StoredRulesAreKeptAsThePreviousValuesAndShownInTheSizeGrid) {
  tempDrive.Put(Host("Dxf/Skirt.rul"), "DELTA 7 0 0 10 -10 25 -5\r\n");
  p.sizeTable.CodeCount = 1;
  p.files.RuleFile = {};
  shell::ShowToolForm(p, shell::kSizeFormCode);
  ui::DeliverPending(t.ui);
  p.digitizer.GradeDisplayIncrement = 1;
  Journal({block});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  ASSERT_EQ(Row("X0102"), (std::vector<float>{0, 1, 1.5f}));
  ASSERT_EQ(Row("Y0102"), (std::vector<float>{0, -1, 0.5f}));
  const auto& d = p.digitizer;
  EXPECT_EQ((std::vector<float>{d.SavedGradeDeltaX[1], d.SavedGradeDeltaX[2], d.SavedGradeDeltaX[3]}),
            (std::vector<float>{0, 1, 1.5f}));
  EXPECT_EQ((std::vector<float>{d.SavedGradeDeltaY[1], d.SavedGradeDeltaY[2], d.SavedGradeDeltaY[3]}),
            (std::vector<float>{0, -1, 0.5f}));
  const ui::Grid& grid = ui::FindForm(t.ui, "SizeFrm")->Get("Grid1").grid;
  int16_t column = 0;
  for (int16_t c = 1; c <= p.sizeTable.CodeCount; ++c)
    if (grading::CodeName(p, c) == "X0102") column = c;
  ASSERT_GT(column, 0);
  ASSERT_LT(column, grid.cols);
  std::vector<std::string> shown;
  for (int32_t row = 1; row <= 3; ++row) shown.push_back(grid.TextMatrix(row, column));
  EXPECT_EQ(shown, (std::vector<std::string>{"-1", "0", "1.5"})) << "offsets about size 2";

  // The same rule under "Same Y" and "Same X" with other values in the file.
  tempDrive.Put(Host("Dxf/Skirt.rul"), "DELTA 7 0 0 30 30 60 60\r\n");
  const struct {
    const char* verb;
    std::vector<float> x, y;
  } kCases[] = {
      {"SameYGrd", {0, 1, 1.5f}, {0, 3, 3}},
      {"SameXGrd", {0, 3, 3}, {0, -1, 0.5f}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    p.files.RuleFile = {};
    p.sizeTable.Value(column, 2) = 1, p.sizeTable.Value(column, 3) = 1.5f;
    p.sizeTable.Value(static_cast<int16_t>(column + 1), 2) = -1, p.sizeTable.Value(static_cast<int16_t>(column + 1), 3) = 0.5f;
    p.store.CurrentObject = Piece(1);
    store::LoadCurveToTempPoints(p, p.store.CurrentObject);
    p.drawing.TempPoints.Fixed[2] = 7;
    p.command.record.CommandVerb = c.verb;
    files::LoadPieceRules(p, false);
    EXPECT_EQ(Row("X0102"), c.x);
    EXPECT_EQ(Row("Y0102"), c.y);
  }
  p.command.record.CommandVerb.clear();
  p.store.CurrentObject = 0;
}

// Every kind of point of the piece takes its rule into the rows of its own
// label, from the first entry of its list on; the label records only when
// the reader asks for them.
TEST_F(RuleTableTest, EachListsFirstPointTakesItsRuleIntoItsOwnLabelsRows) {
  tempDrive.Put(Host("Dxf/Skirt.rul"), "DELTA 7 0 0 10 -10 25 -5\r\n");
  p.sizeTable.CodeCount = 1;
  p.files.RuleFile = {};
  Journal({block});
  At(2);
  const struct {
    const char* what;
    int list;  // 0 grain line, 1 inner line, 2 mark line, 3 item, 4 label record
    bool labels;
    const char* x;
    bool stored;
  } kCases[] = {
      {"the grain line's first end", 0, false, "x01G1", true},
      {"the first inner-line point", 1, false, "x01S1", true},
      {"the first mark-line point", 2, false, "x01s1", true},
      {"the first item", 3, false, "x0101", true},
      {"a label record the reader does not ask for", 4, false, "x01T1", false},
      {"the first label record", 4, true, "x01T1", true},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    p.files.RuleFile = {};
    p.store.CurrentObject = Piece(1);
    auto& d = p.digitizer;
    d.GrainLineCodes = {};
    p.drawing.TempPoints.Count = 0;
    p.work.Aux.Count = 0;
    p.work.Chain.Count = 0;
    d.DigiMarkList.clear();
    d.ExchangeLabels.clear();
    switch (c.list) {
      case 0: d.GrainLineCodes[0] = 7; break;
      case 1: p.work.Aux.Count = 2, p.work.Aux.FixedMark[1] = 7, p.work.Aux.FixedMark[2] = 0; break;
      case 2: p.work.Chain.Count = 2, p.work.Chain.Fixed[1] = 7, p.work.Chain.Fixed[2] = 0; break;
      case 3: d.DigiMarkList.resize(2), d.DigiMarkList[0].textRecord = 7; break;
      case 4: d.ExchangeLabels.resize(2), d.ExchangeLabels[0].rule = 7; break;
    }
    files::LoadPieceRules(p, c.labels);
    std::string y = c.x;
    y[0] = 'y';
    if (c.stored) {
      EXPECT_EQ(Row(c.x), (std::vector<float>{0, 1, 1.5f}));
      EXPECT_EQ(Row(y), (std::vector<float>{0, -1, 0.5f}));
    } else {
      EXPECT_EQ(Row(c.x), std::vector<float>{});
    }
  }
  p.work.Aux.Count = 0;
  p.work.Chain.Count = 0;
  p.digitizer.GrainLineCodes = {};
  p.digitizer.DigiMarkList.clear();
  p.digitizer.ExchangeLabels.clear();
  // A piece numbered past the codes has no labels: its rules go nowhere,
  // and no other row takes them.
  const int16_t h = Piece(1);
  p.store.CurrentObject = h;
  p.files.RuleFile = {};
  const int16_t number = p.store.ElemNumber[h];
  p.store.ElemNumber[h] = 1950;
  store::LoadCurveToTempPoints(p, h);
  p.drawing.TempPoints.Fixed[2] = 7;
  const int16_t codes = p.sizeTable.CodeCount;
  const std::vector<float> first = {p.sizeTable.Value(1, 1), p.sizeTable.Value(1, 2), p.sizeTable.Value(1, 3)};
  files::LoadPieceRules(p, false);
  EXPECT_EQ(p.sizeTable.CodeCount, codes);
  EXPECT_EQ((std::vector<float>{p.sizeTable.Value(1, 1), p.sizeTable.Value(1, 2), p.sizeTable.Value(1, 3)}), first);
  p.store.ElemNumber[h] = number;
  p.drawing.TempPoints.Count = 0;
  p.store.CurrentObject = 0;
}

// A rule label standing on an item gives the item its rule, the first item
// as any other.
TEST_F(RuleTableTest, ARuleLabelGivesItsRuleToTheItemItStandsOn) {
  tempDrive.Put(Host("Dxf/Skirt.rul"), "DELTA 7 0 0 10 -10 25 -5\r\n");
  p.sizeTable.CodeCount = 1;
  p.files.RuleFile = {};
  Journal({block});
  At(2);
  p.files.RuleFile = {};
  p.store.CurrentObject = Piece(1);
  p.drawing.TempPoints.Count = 0;
  auto& d = p.digitizer;
  d.DigiMarkList.resize(2);
  d.DigiMarkList[0].x = 5, d.DigiMarkList[0].y = 5;
  d.DigiMarkList[1].x = 8, d.DigiMarkList[1].y = 5;
  for (const float x : {5.0f, 8.0f}) {
    digitizer::ExchangeLabel label;
    label.x = x, label.y = 5, label.text = "#7";
    files::RuleMarker(p, label);
  }
  EXPECT_EQ(Row("x0101"), (std::vector<float>{0, 1, 1.5f})) << "the first item";
  EXPECT_EQ(Row("x0102"), (std::vector<float>{0, 1, 1.5f}));
  d.DigiMarkList.clear();
  p.store.CurrentObject = 0;
}

TEST_F(RuleTableTest, TheLaterSameLineRuleWinsAndTheSavedDrawingGradesWithoutTheFile) {
  tempDrive.Put(Host("Dxf/Skirt.rul"),
                "DELTA 7 0 0 10 0 20 0\r\nDELTA 7 0 0 30 0 50 0\r\nDELTA 7 0 0 1\r\n"
                "DELTA 70 0 0 9 9 9 9\r\n");
  p.sizeTable.CodeCount = 1;
  Journal({block});
  At(2);
  EXPECT_EQ(Row("X0102"), (std::vector<float>{0, 3, 2})) << "the later complete line; the short one is not stored";
  // The rows stay when the file goes: the graded piece comes from them.
  fs::remove(Host("Dxf/Skirt.rul"));
  p.files.ExchangeImportMode = 0;
  At(3);
  const int16_t h = Piece(1);
  ASSERT_NE(h, 0) << "Auto with a rule table: built in every size";
  EXPECT_EQ(Outline(h)[1].x, 12);
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(RuleTableTest, AMissingTableStoresNothingAndIsNamedOnceAfterwards) {
  p.sizeTable.CodeCount = 1;
  Journal({block});
  At(2);
  EXPECT_EQ(Pieces(), 1) << "the replay goes on";
  EXPECT_EQ(p.sizeTable.CodeCount, 1);
  EXPECT_TRUE(messages.empty());
  files::TellUnreadableRuleFile(p);
  EXPECT_EQ(messages, std::vector<int16_t>{291});
  files::TellUnreadableRuleFile(p);
  EXPECT_EQ(messages.size(), 1u);
}

// A fifo in the rule file's place is no table: it is not waited on.
TEST_F(RuleTableTest, AFifoInPlaceOfTheTableIsRefusedAtOnce) {
  const fs::path fifo = Host("Dxf/Skirt.rul");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  p.sizeTable.CodeCount = 1;
  p.files.RuleFile = {};
  Journal({block});
  std::chrono::steady_clock::duration took;
  {
    protamsu::testing::FifoRelease release(fifo.string());
    const auto start = std::chrono::steady_clock::now();
    At(2);
    took = std::chrono::steady_clock::now() - start;
  }
  EXPECT_LT(took, std::chrono::seconds(1)) << "waited on the fifo until its writer came";
  EXPECT_EQ(Pieces(), 1);
  EXPECT_TRUE(p.files.RuleFile.unreadable);
  files::TellUnreadableRuleFile(p);
  EXPECT_EQ(messages, std::vector<int16_t>{291});
}

// A number no rule can have (past a single's range) is a damaged table:
// no rule of it is stored, and the file is named once the open is done.
TEST_F(RuleTableTest, ATableHoldingANumberPastRangeStoresNothingAndIsNamed) {
  for (const char* bad : {"DELTA 7 0 0 1E+308 0 5 0\r\n", "RULE: DELTA 7\r\n   0, 0\r\n   -1e39, 0\r\n   5, 0\r\n",
                          "Number of Sizes: 3E+40\r\nDELTA 7 0 0 10 0 20 0\r\n"}) {
    SCOPED_TRACE(bad);
    tempDrive.Put(Host("Dxf/Skirt.rul"), std::string("DELTA 17 0 0 90 90 90 90\r\n") + bad);
    p.sizeTable.CodeCount = 1;
    p.files.RuleFile = {};
    messages.clear();
    Journal({block});
    At(2);
    EXPECT_EQ(p.sizeTable.CodeCount, 1) << "no rule of a damaged table";
    files::TellUnreadableRuleFile(p);
    EXPECT_EQ(messages, std::vector<int16_t>{291});
  }
}

TEST_F(RuleTableTest, ARuleNameIsTakenOnlyAsABareFileName) {
  for (const char* bad : {"..\\Secret", "a/b", "C:x", "..", "a\tb"}) {
    p.files.ExchangeBaseName = "Skirt";
    files::SetRuleTable(p, bad);
    EXPECT_EQ(p.files.ExchangeBaseName, "") << bad;
  }
  files::SetRuleTable(p, "Coat");
  EXPECT_EQ(p.files.ExchangeBaseName, "Coat");
  files::SetRuleTable(p, "");
  EXPECT_EQ(p.files.ExchangeBaseName, "Coat") << "an empty value sets nothing";
}

// ---- Gerber blocks -------------------------------------------------------------

// Rule 1 moves 10 in X and 4 in Y from M to L; rule 2 names no row, so its
// points stay where they are (and anchor the outline).
struct GerberTest : ExchangeTest {
  void SetUp() override {
    ExchangeTest::SetUp();
    auto& t = p.sizeTable;
    t.CodeCount = 3;
    t.CodeNames = {"A", "#1X", "#1Y"};
    t.Value(2, 3) = 10, t.Value(3, 3) = 4;
  }
  std::vector<V> Vertices(int16_t h, int16_t type) {
    std::vector<V> out;
    const store::ElementStore& s = p.store;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == type) out.push_back({s.ElemX[e], s.ElemY[e], s.ElemValue[e], s.ElemNumber[e] != 0});
      if (e == end) break;
    }
    return out;
  }
};

// A vertical grain line (90 degrees): the point whose code carries the
// orientation flag moves by (-dY, dX), the one without it by (dX, dY); a
// hole mark of kind 8; the labels name the version and the piece, a text
// without a colon is ignored.
const std::string kGerberGrain =
    "\"Gerber:M\",4,2,3,1\r\n1,1,0,0,0\r\n50,10,0,50,90,0\r\n0,0,0,0,0,0\r\n"
    "0,0,2,2,2\r\n100,0,2,2,1000001\r\n100,50,2,2,1\r\n0,50,2,2,2\r\n"
    "20,20,8,0,0,0\r\n30,30,5,0,0,0\r\n"
    "1,0,5,5,\"Gerber Version: V9\"\r\n1,0,5,6,\"Piece Name: Front\"\r\n1,0,5,7,\"free text\"\r\n";

TEST_F(GerberTest, TheGrainLineTurnsTheRulesOfFlaggedPointsAndHoleMarksAreDrawn) {
  Journal({kGerberGrain});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  int16_t h = Piece(1);
  ASSERT_NE(h, 0);
  EXPECT_EQ(p.store.ElemType[h], store::KindDigitizedPiece);
  EXPECT_EQ(Outline(h), (std::vector<V>{{0, 0, 0, true}, {100, 0, 2, true}, {100, 50, 2, true}, {0, 50, 2, true}, {0, 0, 2, true}}))
      << "no point moves at the base size; the outline closes on a copy";
  EXPECT_EQ(Vertices(h, store::ElemNotchVertex), (std::vector<V>{{20, 20, 0, true}, {20.25f, 20, 8, true}}))
      << "a hole mark 2.5 mm wide; an item of another kind adds nothing";
  const store::ElementStore& s = p.store;
  for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
    if (s.ElemType[e] == store::ElemNotchVertex) {
      EXPECT_EQ(s.ElemAttr[e] / 10, p.shell.layout.TextColour) << "hole marks in the text colour";
    }
    if (e == store::ObjectEnd(s, h)) break;
  }
  EXPECT_EQ(p.files.GerberVersionText, "V9");
  EXPECT_EQ(TextOf(s.ElemX[store::ServiceElement(s, h, 4)]), "Front'`1'`0'`5'`6");
  EXPECT_TRUE(Of(h, store::ElemPieceTextVertex).empty()) << "a text without a colon is no piece text";
  EXPECT_EQ(p.geomutil.Texts.TextStoreCount, 1);
  EXPECT_EQ(s.ElemValue[store::ServiceElement(s, h, 2)], 90) << "the grain angle";
  ExpectListsEmpty();
  ExpectReplaysAlike();

  At(3);
  EXPECT_TRUE(messages.empty()) << messages[0];
  h = Piece(1);
  ASSERT_NE(h, 0);
  const std::vector<V> o = Outline(h);
  ASSERT_EQ(o.size(), 5u);
  EXPECT_EQ(o[1], (V{96, 10, 2, true})) << "flagged: turned by the grain";
  EXPECT_EQ(o[2], (V{110, 54, 2, true})) << "not flagged: the plain deltas";
  EXPECT_EQ(o[3], (V{0, 50, 2, true})) << "a rule without rows keeps its point";
  ExpectListsEmpty();
  ExpectReplaysAlike();
  // The rule names are parsed again once they change: rule 1 loses its rows.
  p.sizeTable.CodeNames[1] = "#10X";
  At(3);
  EXPECT_EQ(Outline(Piece(1))[2], (V{100, 50, 2, true}));
}

// A flagged point's steps turn with the grain line whatever its direction:
// rule 1's (10, 4) from M to L becomes (10 cos a - 4 sin a, 10 sin a + 4 cos a).
TEST_F(GerberTest, AFlaggedPointsStepsTurnWithTheGrainInEveryDirection) {
  const struct {
    const char* grain;
    float x, y;  // the flagged point (100, 0) at L
  } kCases[] = {
      {"50,90,0,50,10,0", 104, -10},                   // 270: (4, -10)
      {"90,50,0,10,50,0", 90, -4},                     // 180: (-10, -4)
      {"0,0,0,86.60254,50,0", 106.660254f, 8.464102f},  // 30 degrees
      {"0,-50,0,0,50,0", 96, 10},                      // 90, about y = 0: (-4, 10)
  };
  for (const auto& c : kCases) {
    std::string block = kGerberGrain;
    block.replace(block.find("50,10,0,50,90,0"), 15, c.grain);
    Journal({block});
    At(3);
    EXPECT_TRUE(messages.empty()) << c.grain;
    const std::vector<V> o = Outline(Piece(1));
    ASSERT_EQ(o.size(), 5u) << c.grain;
    EXPECT_NEAR(o[1].x, c.x, 1e-3) << c.grain;
    EXPECT_NEAR(o[1].y, c.y, 1e-3) << c.grain;
    EXPECT_EQ(o[2], (V{110, 54, 2, true})) << c.grain << ": not flagged, the plain steps";
  }
}

// The seam line grades by its own rules: a point with a rule moves by it,
// the points between two such anchors follow them by similarity; each run
// of it starts with its own first point.
TEST_F(GerberTest, TheSeamLineGradesByItsRulesAndEachRunKeepsItsStart) {
  const std::string block =
      "\"Gerber:\",9,0,0,1\r\n1,1,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "0,0,2,2,0\r\n100,0,2,2,0\r\n100,100,2,2,0\r\n0,100,2,2,0\r\n"
      "10,10,0,1,2\r\n15,10,2,1,0\r\n20,10,2,1,1\r\n30,30,0,1,0\r\n40,30,2,1,1\r\n";
  Journal({block});
  const struct {
    int16_t size;
    std::vector<V> seam;  // as symbol vertices: no swap option
  } kCases[] = {
      {2, {{10, 10, 0, true}, {15, 10, 8, true}, {20, 10, 8, true}, {30, 30, 0, true}, {40, 30, 8, true}}},
      // Rule 2 has no rows: (10, 10) stays; (20, 10) and (40, 30) move by
      // (10, 4); (15, 10) and (30, 30) follow the anchors either side.
      {3, {{10, 10, 0, true}, {20, 12, 8, true}, {30, 14, 8, true}, {40, 34, 0, true}, {50, 34, 8, true}}},
  };
  for (const auto& c : kCases) {
    At(c.size);
    EXPECT_TRUE(messages.empty()) << c.size;
    const std::vector<V> seam = Vertices(Piece(1), store::ElemSymbolVertex);
    ASSERT_EQ(seam.size(), c.seam.size()) << c.size;
    for (size_t i = 0; i < seam.size(); ++i) {
      EXPECT_NEAR(seam[i].x, c.seam[i].x, 1e-3) << c.size << " " << i;
      EXPECT_NEAR(seam[i].y, c.seam[i].y, 1e-3) << c.size << " " << i;
      EXPECT_EQ(seam[i].value, c.seam[i].value) << c.size << " " << i;
    }
    ExpectReplaysAlike();
  }
}

// A seam or symbol line keeps its points as read where no curve can be made
// through them (a point twice in a row): each once, in its place.
TEST_F(GerberTest, ALineKeepsItsPointsWhereNoCurveIsMade) {
  const std::string block =
      "\"Gerber:\",12,0,0,1\r\n1,1,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "0,0,2,2,0\r\n100,0,2,2,0\r\n100,100,2,2,0\r\n0,100,2,2,0\r\n"
      "10,10,0,1,0\r\n20,30,1,1,0\r\n20,30,1,1,0\r\n30,10,2,1,0\r\n"
      "40,10,0,5,0\r\n50,30,1,5,0\r\n50,30,1,5,0\r\n60,10,2,5,0\r\n";
  Journal({block});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(Vertices(Piece(1), store::ElemSymbolVertex),
            (std::vector<V>{{10, 10, 0, true}, {20, 30, 7, true}, {20, 30, 7, true}, {30, 10, 8, true},
                            {40, 10, 0, true}, {50, 30, 5, true}, {50, 30, 5, true}, {60, 10, 6, true}}))
      << "the seam line (as symbol vertices: no swap option), then the symbol line";
  ExpectListsEmpty();
  ExpectReplaysAlike();
}

// A half piece folded along x = 0: the outline gets its mirror twins in
// reverse order with their values; the symbol line its twins with the
// values recoded for the reversed walk, so they read as the originals do.
TEST_F(GerberTest, AFoldLineAddsTheMirrorHalf) {
  const std::string block =
      "\"Gerber:\",7,0,0,1\r\n1,1,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,0,100,0\r\n"
      "0,0,2,2,0\r\n50,0,2,2,0\r\n50,100,2,2,0\r\n0,100,2,2,0\r\n"
      "10,10,10,1,0\r\n20,30,11,1,0\r\n30,10,12,1,0\r\n";
  Journal({block});
  for (int16_t size : {2, 3}) {
    At(size);
    EXPECT_TRUE(messages.empty()) << messages[0];
    const int16_t h = Piece(1);
    ASSERT_NE(h, 0);
    EXPECT_EQ(Outline(h), (std::vector<V>{{0, 0, 0, true}, {50, 0, 2, true}, {50, 100, 2, true}, {0, 100, 2, true},
                                          {-50, 100, 2, true}, {-50, 0, 2, true}, {0, 0, 0, true}, {0, 0, 2, true}}));
    const std::vector<V> line = Vertices(h, store::ElemSymbolVertex);
    ASSERT_GE(line.size(), 6u);
    ASSERT_EQ(line.size() % 2, 0u);
    const size_t n = line.size() / 2;
    EXPECT_EQ(line.front(), (V{10, 10, 10, true}));
    EXPECT_EQ(line[n - 1], (V{30, 10, 18, true})) << "the run's end: its tens + 2 + 6";
    EXPECT_NE(std::find(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(n), V{20, 30, 17, true}),
              line.begin() + static_cast<std::ptrdiff_t>(n))
        << "the curve's control point: its tens + 1 + 6";
    const auto unnumbered = [](const V& v) { return !v.numbered; };
    EXPECT_GT(std::count_if(line.begin(), line.begin() + static_cast<std::ptrdiff_t>(n), unnumbered), 0)
        << "the curve through them adds unnumbered points between its control points";
    for (size_t i = 0; i < n; ++i) {
      const V& twin = line[n + i];
      const V& original = line[n - 1 - i];
      EXPECT_EQ(twin.value, line[i].value) << i;
      EXPECT_NEAR(twin.x, -original.x, 1e-4) << i;
      EXPECT_NEAR(twin.y, original.y, 1e-4) << i;
      EXPECT_EQ(twin.numbered, original.numbered) << i;
    }
    ExpectListsEmpty();
    ExpectReplaysAlike();
  }
  // A fold end with a rule grades: at L the second end moves by rule 1's
  // (10, 4), and the half is mirrored about the fold from (0, 0) to
  // (10, 104). No outline point lay there before grading, so the half
  // stays where it is.
  std::string graded = block;
  graded.replace(graded.find("0,0,0,0,100,0"), 13, "0,0,0,0,100,1");
  Journal({graded});
  At(3);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const std::vector<V> o = Outline(Piece(1));
  ASSERT_EQ(o.size(), 8u);
  EXPECT_EQ(o[3], (V{0, 100, 2, true}));
  EXPECT_NEAR(o[4].x, -30.0293f, 1e-3) << "(50, 100) mirrored";
  EXPECT_NEAR(o[4].y, 107.6953f, 1e-3);
  EXPECT_NEAR(o[5].x, -49.0839f, 1e-3) << "(50, 0) mirrored";
  EXPECT_NEAR(o[5].y, 9.5273f, 1e-3);
}

// Which list a point joins by the swap option, and the seam line's two
// passes: seam vertices only with a swap option, symbol vertices from the
// second pass.
TEST_F(GerberTest, TheSwapOptionAndTheSeamLinePasses) {
  // Swap 2: list 1 points below 6 make the outline, the list 2 points the
  // seam line, built as a seam (type 62).
  const std::string swapped =
      "\"Gerber:\",8,0,0,1\r\n1,1,0,2,0\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "0,0,2,1,0\r\n2,2,0,2,0\r\n100,0,2,1,0\r\n4,3,1,2,0\r\n100,100,2,1,0\r\n6,2,2,2,0\r\n0,100,2,1,0\r\n50,50,6,1,0\r\n";
  // Swap 0: a seam line of two points is built by the second pass alone,
  // as symbol vertices; a symbol line of one point adds nothing.
  const std::string plain =
      "\"Gerber:\",7,0,0,2\r\n1,1,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
      "200,0,2,2,0\r\n300,0,2,2,0\r\n300,100,2,2,0\r\n200,100,2,2,0\r\n210,10,0,1,0\r\n220,10,2,1,0\r\n250,50,0,5,0\r\n";
  Journal({swapped, plain});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const int16_t a = Piece(1), b = Piece(2);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_EQ(Outline(a), (std::vector<V>{{0, 0, 0, true}, {100, 0, 2, true}, {100, 100, 2, true}, {0, 100, 2, true}, {0, 0, 2, true}}));
  const std::vector<V> seam = Vertices(a, store::ElemSeamVertex);
  ASSERT_GE(seam.size(), 3u);
  EXPECT_EQ(seam.front(), (V{2, 2, 0, true}));
  EXPECT_EQ(seam.back(), (V{6, 2, 2, true}));
  EXPECT_TRUE(Vertices(a, store::ElemSymbolVertex).empty())
      << "with a swap option the second pass starts only at digit 6, and nothing follows the list 1 point of kind 6";
  EXPECT_TRUE(Vertices(b, store::ElemSeamVertex).empty());
  EXPECT_EQ(Vertices(b, store::ElemSymbolVertex), (std::vector<V>{{210, 10, 0, true}, {220, 10, 8, true}}));
  ExpectListsEmpty();
  ExpectReplaysAlike();
}

TEST_F(GerberTest, CountsPastTheirListsEndTheReplayAndKeepThePiecesBefore) {
  const std::string tail = "\r\n1,1,0,0,0\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n";
  for (const std::string& head : {"\"Gerber:\",10241,0,0,2" + tail, "\"Gerber:\",4,5121,0,2" + tail,
                                 "\"Gerber:\",4,0,501,2" + tail, "\"Gerber:\",4,-1,0,2" + tail,
                                 "\"Gerber:\",4,0,0,2" + tail + "0,0,2,2,0\r\n"}) {
    Journal({kGerberGrain, head});
    At(2);
    EXPECT_EQ(messages, std::vector<int16_t>{80}) << head;
    EXPECT_EQ(Pieces(), 1) << head;
    ExpectListsEmpty();
  }
}

// An import's drawing with Gerber blocks opened as the user opens it, from
// the graph-file window's Load.
TEST_F(GerberTest, ADrawingOfGerberBlocksOpensFromTheGraphFileWindow) {
  const std::string fold =
      "\"Gerber:\",4,0,0,2\r\n1,1,0,0,0\r\n0,0,0,0,0,0\r\n300,0,0,300,100,0\r\n"
      "300,0,2,2,0\r\n350,0,2,2,0\r\n350,100,2,2,0\r\n300,100,2,2,0\r\n";
  std::string gph = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n1,0,0,8,0,0\r\n-900,\"Gerber SIZE:,S,M,L,\"\r\n";
  int n = 0;
  for (const std::string& b : {kGerberGrain, fold})
    gph += "0,\"Dgt_BeginDigi\",0,0," + std::to_string(++n) + "\r\n" + b + "\"CE\",0,0,0,0\r\n";
  gph += "0,\"UsPcs=0 [2026/12/30]\",0,0,0\r\n\"0-0\"\r\n";
  fs::create_directories(Host("Graph"));
  Put("Graph/Gerber.Gph", gph);
  ui::test::ClickMenu(t.ui, Main(), "GraphMnu");
  ui::Form* window = ui::FindForm(t.ui, "GFileFrm");
  ASSERT_NE(window, nullptr);
  messageRecorder.answer = 6;
  t.windows.ExpectFile("C:\\ProTamsu\\Graph\\Gerber.Gph");
  ui::test::Click(t.ui, window->Get("LoadGraph"));
  EXPECT_TRUE(std::all_of(messages.begin(), messages.end(), [](int16_t m) { return m == 6; })) << messages.back();
  ASSERT_EQ(Pieces(), 2);
  EXPECT_EQ(p.files.GerberVersionText, "V9");
  const std::vector<V> whole = Outline(Piece(2));
  EXPECT_TRUE(std::any_of(whole.begin(), whole.end(), [](const V& v) { return v.x == 250; })) << "mirrored about x = 300";
  EXPECT_EQ(p.store.ElemValue[store::ServiceElement(p.store, Piece(1), 2)], 90);
}

// ---- Recompose ---------------------------------------------------------------

// The "ReCompose" recording of a piece whose bottom is a curve run of five
// points; replayed later with that run drawn through nine points, the
// piece gets the recorded count back, its inner points at the recorded
// fractions of the run.
struct RecomposeTest : ExchangeTest {
  static std::string Block(const std::string& bottom, int points) {
    return "\"AAMA:\"," + std::to_string(points) + ",0,0,1\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n0,0,2,2,0\r\n" +
           bottom + "40,0,2,2,0\r\n40,40,2,2,0\r\n0,40,2,2,0\r\n";
  }
  const std::string recorded = Block("10,0,1,2,0\r\n20,0,1,2,0\r\n30,0,1,2,0\r\n", 7);
  const std::string denser =
      Block("5,0,1,2,0\r\n10,0,1,2,0\r\n15,0,1,2,0\r\n20,0,1,2,0\r\n25,0,1,2,0\r\n30,0,1,2,0\r\n35,0,1,2,0\r\n", 11);
  void Record(const std::vector<std::string>& blocks) {
    Journal(blocks);
    store::BeginRecomposeRecording(p);
    At(2);
    store::EndRecomposeRecording(p, 1);
  }
  std::vector<V> Numbered(int16_t h) {
    std::vector<V> out;
    for (const V& v : Outline(h))
      if (v.numbered) out.push_back(v);
    return out;
  }
  void TearDown() override {
    p.traces.RecomposeMode = 0;
    ExchangeTest::TearDown();
  }
};

TEST_F(RecomposeTest, ACurveRunTakesTheRecordedCountAtTheRecordedPlaces) {
  Record({recorded});
  Journal({denser});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  const int16_t h = Piece(1);
  ASSERT_NE(h, 0);
  const std::vector<V> o = Numbered(h);
  ASSERT_EQ(o.size(), 8u) << "the recorded seven points and the closing copy";
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(o[static_cast<size_t>(k)].x, 10.0f * static_cast<float>(k), 1e-2) << k;
    EXPECT_NEAR(o[static_cast<size_t>(k)].y, 0, 1e-2) << k;
  }
  EXPECT_EQ(o[4], (V{40, 0, 2, true}));
  EXPECT_EQ(o[5], (V{40, 40, 2, true}));
  EXPECT_EQ(p.traces.RecomposeMode, 1) << "the replay ends its read-back";
  // A piece whose counts match is left as it is, whatever its places.
  Journal({Block("12,0,1,2,0\r\n20,0,1,2,0\r\n28,0,1,2,0\r\n", 7)});
  At(2);
  EXPECT_EQ(Numbered(Piece(1))[1].x, 12);
}

// The recording is another command's, or its run has no length: the piece
// is built as read.
TEST_F(RecomposeTest, ARecordOfAnotherCommandOrARunOfNoLengthLeavesTheListAsRead) {
  const std::string bf = "\"BF\",4,0,0,1\r\n1,1,0,0,0\r\n0,0,1,0,0\r\n100,0,0,0,0\r\n100,50,0,0,0\r\n0,50,0,0,0\r\n";
  Record({recorded});
  Journal({bf, denser});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(Numbered(Piece(2)).size(), 12u) << "recorded at command 1, read at command 2";
  Record({Block("10,0,1,2,0\r\n10,0,1,2,0\r\n10,0,1,2,0\r\n", 7)});
  Journal({denser});
  At(2);
  EXPECT_TRUE(messages.empty()) << messages[0];
  EXPECT_EQ(Numbered(Piece(1)).size(), 12u);
}

// Each curve run takes the recorded count at the recorded fractions of its
// length, whatever way it runs and wherever it stands in its line: a
// slanted run read twice as long, a run after a corner read with fewer
// points than recorded, a line whose first run keeps its count while its
// second is read denser, a seam line ending on a curve point. A recorded
// run of more points than a curve takes is refused.
TEST_F(RecomposeTest, EveryRunOfEveryLineTakesTheRecordedPlacesAlongItsLength) {
  // An AAMA block of layout 6 holding `points` (x, y, kind, list, rule).
  const auto block = [](const std::string& points) {
    const auto n = std::count(points.begin(), points.end(), '\n');
    return "\"AAMA:\"," + std::to_string(n) + ",0,0,1\r\n1,1,0,1,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n" + points;
  };
  // `count` points of kind 1 from (x0, y0) on by (dx, dy), in list `list`.
  const auto run = [](float x0, float y0, float dx, float dy, int count, int list) {
    std::string out;
    for (int k = 1; k <= count; ++k)
      out += vb::WriteRecord(x0 + dx * static_cast<float>(k), y0 + dy * static_cast<float>(k), int16_t{1},
                             static_cast<int16_t>(list), int16_t{0}) + "\r\n";
    return out;
  };
  const std::string box = "0,0,2,2,0\r\n100,0,2,2,0\r\n100,100,2,2,0\r\n0,100,2,2,0\r\n";
  using Points = std::vector<std::pair<float, float>>;
  const struct {
    const char* what;
    std::string recorded, read;
    int16_t type;  // the line compared
    Points made;   // its points numbered
  } kCases[] = {
      {"a slanted run at 0.1, 0.5 and 0.6 of its length, read twice as long",
       block("0,0,2,2,0\r\n4,3,1,2,0\r\n20,15,1,2,0\r\n24,18,1,2,0\r\n40,30,2,2,0\r\n40,60,2,2,0\r\n0,60,2,2,0\r\n"),
       block("0,0,2,2,0\r\n" + run(0, 0, 10, 7.5f, 7, 2) + "80,60,2,2,0\r\n80,90,2,2,0\r\n0,90,2,2,0\r\n"),
       store::ElemOutlineVertex,
       {{0, 0}, {8, 6}, {40, 30}, {48, 36}, {80, 60}, {80, 90}, {0, 90}, {0, 0}}},
      {"a run after a corner, read with fewer points than recorded",
       block("0,40,2,2,0\r\n0,0,2,2,0\r\n" + run(0, 0, 10, 0, 3, 2) + "40,0,2,2,0\r\n40,40,2,2,0\r\n"),
       block("0,40,2,2,0\r\n0,0,2,2,0\r\n20,0,1,2,0\r\n40,0,2,2,0\r\n40,40,2,2,0\r\n"),
       store::ElemOutlineVertex,
       {{0, 40}, {0, 0}, {10, 0}, {20, 0}, {30, 0}, {40, 0}, {40, 40}, {0, 40}}},
      {"the first run read at its count, the second denser",
       block("0,0,2,2,0\r\n" + run(0, 0, 10, 0, 3, 2) + "40,0,2,2,0\r\n" + run(40, 0, 0, 10, 3, 2) + "40,40,2,2,0\r\n0,40,2,2,0\r\n"),
       block("0,0,2,2,0\r\n12,0,1,2,0\r\n20,0,1,2,0\r\n28,0,1,2,0\r\n40,0,2,2,0\r\n" + run(40, 0, 0, 5, 7, 2) +
             "40,40,2,2,0\r\n0,40,2,2,0\r\n"),
       store::ElemOutlineVertex,
       {{0, 0}, {12, 0}, {20, 0}, {28, 0}, {40, 0}, {40, 10}, {40, 20}, {40, 30}, {40, 40}, {0, 40}, {0, 0}}},
      {"a seam line ending on a curve point",
       block(box + "10,10,0,1,0\r\n" + run(10, 10, 10, 0, 4, 1)),
       block(box + "10,10,0,1,0\r\n" + run(10, 10, 5, 0, 8, 1)),
       store::ElemSeamVertex,
       {{10, 10}, {20, 10}, {30, 10}, {40, 10}, {50, 10}}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    Record({c.recorded});
    Journal({c.read});
    At(2);
    EXPECT_TRUE(messages.empty()) << messages[0];
    const int16_t h = Piece(1);
    ASSERT_NE(h, 0);
    Points made;
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == c.type && s.ElemNumber[e] != 0) made.emplace_back(s.ElemX[e], s.ElemY[e]);
      if (e == store::ObjectEnd(s, h)) break;
    }
    ASSERT_EQ(made.size(), c.made.size()) << ::testing::PrintToString(made);
    for (size_t k = 0; k < made.size(); ++k) {
      EXPECT_NEAR(made[k].first, c.made[k].first, 0.05) << k;
      EXPECT_NEAR(made[k].second, c.made[k].second, 0.05) << k;
    }
  }
  // 520 points in one recorded run: more than a curve takes.
  Record({block("0,0,2,2,0\r\n" + run(0, 0, 0.1f, 0, 520, 2) + "60,0,2,2,0\r\n60,60,2,2,0\r\n0,60,2,2,0\r\n")});
  Journal({denser});
  At(2);
  EXPECT_EQ(messages, std::vector<int16_t>{80});
  ExpectListsEmpty();
}


// A point picked with the "Grade Id" snap on a side of a graded digitized
// piece is journaled as record 107 and tied to that side: the replay puts
// it where the pick did in the base size, moves it with the side in the
// size that moves the side, and keeps it through a regrade, a size switch,
// an undo and the reopening of the saved drawing.
TEST_F(ExchangeTest, AGradeIdPickFollowsItsSideThroughEveryReplay) {
  // The square 0..10: its right side (points 2 and 3) 10 further right in L.
  auto& sizes = p.sizeTable;
  sizes.CodeCount = 3;
  sizes.CodeNames = {"A", "X0102", "X0103"};
  for (int16_t c = 2; c <= 3; ++c) sizes.Value(c, 1) = 0, sizes.Value(c, 2) = 0, sizes.Value(c, 3) = 10;
  Journal({"\"AAMA:\",4,0,0,1\r\n1,1,0,0,6\r\n0,0,0,0,0,0\r\n0,0,0,0,0,0\r\n"
           "0,0,2,2,0\r\n10,0,2,2,0\r\n10,10,2,2,0\r\n0,10,2,2,0\r\n"});
  At(2);
  ASSERT_NE(Piece(1), 0);
  At(3);
  ASSERT_EQ(Outline(Piece(1))[1].x, 20) << "the side moves in L";
  At(2);
  protamsu::testing::CommandDriver run{p};
  p.viewScale.SnapMode = 0;
  p.viewScale.SpecialSnapButton = 1;
  drafting::PressPaletteButton(p, "PtFrm", "Absolute");
  run.Click(9, 4);
  command::ClearCommand(p);
  p.viewScale.SpecialSnapButton = 0;
  ASSERT_TRUE(messages.empty()) << messages[0];
  const std::vector<std::string> journal = replay.Journal();
  ASSERT_TRUE(std::any_of(journal.begin(), journal.end(), [](const std::string& l) { return l.rfind("107,", 0) == 0; }));
  // The picked point: the layer's only point element.
  const auto pointAt = [&] {
    const std::string dump = store::DumpStore(p);
    const size_t at = dump.find(" type 21 (");
    return at == std::string::npos ? std::string() : dump.substr(at + 9, dump.find(')', at) - at - 8);
  };
  ASSERT_EQ(pointAt(), "(9, 4)");
  const std::string live = store::DumpStore(p);

  // Live = replay in the base size, and the side's move in L.
  At(2);
  EXPECT_EQ(store::DumpStore(p), live);
  ExpectReplaysAlike();
  At(3);
  EXPECT_EQ(pointAt(), "(19, 4)");
  EXPECT_TRUE(messages.empty()) << messages[0];

  // A regrade, a switch to L and back.
  At(2);
  grading::GradeCurrentLayer(p);
  EXPECT_EQ(pointAt(), "(9, 4)") << "after the regrade";
  EXPECT_EQ(store::CheckRing(p), "") << "every size's elements in their runs";
  grading::SetCurrentSize(p, 3, sizes.SizeCount);
  EXPECT_EQ(pointAt(), "(19, 4)") << "after the switch to L";
  grading::SetCurrentSize(p, 2, sizes.SizeCount);
  EXPECT_EQ(pointAt(), "(9, 4)") << "after the switch back";

  // An undo of a later command replays the journal; the point stays.
  p.viewScale.SnapMode = 0;
  drafting::PressPaletteButton(p, "PtFrm", "Absolute");
  run.Click(50, 50);
  command::ClearCommand(p);
  p.grading.UndoTarget = p.grading.CutOrdinal = p.layers.LayerCommandCount[8];
  ASSERT_EQ(p.layers.LayerCommandCount[8], 3);
  ASSERT_TRUE(grading::UndoLayerCommands(p));
  EXPECT_EQ(pointAt(), "(9, 4)") << "after the undo";
  EXPECT_EQ(store::DumpStore(p).find("(50, 50)"), std::string::npos);

  // Saved, and opened again.
  p.files.GraphFileName = "C:\\ProTamsu\\Temp\\GradeId.Gph";
  t.windows.ExpectFile(p.files.GraphFileName);
  files::SaveGraphFile(p);
  p.store.DrawingChanged = 0;
  sizes.CurrentSize = 2;
  files::OpenDrawingFile(p, p.files.GraphFileName);
  EXPECT_EQ(pointAt(), "(9, 4)") << "after the reopening";
  EXPECT_TRUE(messages.empty()) << messages[0];
}


// The labels of a regenerated piece take again the text records they took
// the last time: ten regrades, and size switches between them, leave
// Text.fil the size the first regrade left it, the labels reading as they
// did.
TEST_F(ExchangeTest, RegradesDoNotGrowTheTextStore) {
  std::string block = kLayout6;
  block.replace(block.find("\"AAMA:M\""), 8, "\"AAMA:\"");  // built in every size
  Journal({block});
  At(2);
  ASSERT_NE(Piece(1), 0);
  const fs::path textFile = temp / "Text.fil";
  grading::GradeCurrentLayer(p);
  const std::string first = store::DumpStore(p);
  const auto bytes = fs::file_size(textFile);
  const float count = p.geomutil.Texts.TextStoreCount;
  ASSERT_GT(count, 0);
  for (int k = 2; k <= 10; ++k) {
    grading::GradeCurrentLayer(p);
    grading::SetCurrentSize(p, 1 + k % 3, p.sizeTable.SizeCount);
    grading::SetCurrentSize(p, 2, p.sizeTable.SizeCount);
    EXPECT_EQ(fs::file_size(textFile), bytes) << "regrade " << k;
    EXPECT_EQ(p.geomutil.Texts.TextStoreCount, count) << "regrade " << k;
  }
  EXPECT_EQ(store::DumpStore(p), first) << "the same records, the same labels";
  const int16_t h = Piece(1);
  ASSERT_NE(h, 0);
  EXPECT_EQ(TextOf(p.store.ElemX[store::ServiceElement(p.store, h, 4)]).substr(0, 5), "Front");
  EXPECT_TRUE(messages.empty()) << messages[0];
}

}  // namespace
