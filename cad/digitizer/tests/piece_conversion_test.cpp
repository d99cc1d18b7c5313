// Pieces turned into digitized pieces in the started program: "Alter
// Select" and "Alter All" of the piece palette, the outline-only form of an
// older journal, the block each conversion journals and its replay in the
// base size and another.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/geomutil/lookups.h"
#include "cad/pieces/piece_form.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "testing/command_driver.h"
#include "testing/replay_harness.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;

struct PieceConversionTest : shelltest::ShellFixture {
  protamsu::testing::CommandDriver run{p};
  protamsu::testing::ReplayHarness replay{p};

  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePcs.Mnu", "ePdg.Mnu", "cMess.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
    p.messages.Recorder = &messageRecorder;
    command::SelectLayer(p, 8, 0);
    p.layers.LayerInUse[8] = 1;
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
  }

  void Press(std::string_view control) { pieces::PressPieceFormButton(p, control); }
  // A rectangle piece through the palette.
  void Rectangle(const std::string& corner, const std::string& w, const std::string& h) {
    Press("RelXYRect");
    run.Type(corner);
    run.Type(w);
    run.Type(h);
    command::ClearCommand(p);
  }
  // A command the journal of an older program holds, run as the engine runs it.
  void Execute(const std::string& name, int16_t piece) {
    command::ClearCommand(p);
    auto& r = p.command.record;
    r.CommandName = name;
    r.StepCount = piece != 0 ? 1 : 0;
    r.StepKinds[0] = command::kStepElementPair;
    command::BeginCommand(p);
    p.command.input.StepPickObject[0] = piece;
    command::ExecuteCommand(p);
  }

  std::vector<int16_t> Objects(int16_t kind) const {
    std::vector<int16_t> out;
    const auto& L = p.layers;
    for (int16_t h = L.LayerObjectFirst[8]; h != 0;) {
      if (p.store.ElemType[h] == kind) out.push_back(h);
      if (h == L.LayerObjectLast[8]) break;
      h = store::NextObjectHeader(p.store, h);
    }
    return out;
  }
  // The numbered outline vertices of an object: (number, x, y).
  std::vector<std::tuple<int16_t, float, float>> Outline(int16_t h) const {
    std::vector<std::tuple<int16_t, float, float>> out;
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemNumber[e] != 0) out.emplace_back(s.ElemNumber[e], s.ElemX[e], s.ElemY[e]);
      if (e == store::SectionEnd(s, h, 1)) break;
    }
    return out;
  }
  void ExpectReplayGivesTheSame(const char* where) {
    command::ClearCommand(p);
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live) << where;
    EXPECT_EQ(o.again, o.live) << where;
    EXPECT_EQ(o.ring, "") << where;
    EXPECT_EQ(o.journalAfter, o.journalBefore) << where;
  }
};

TEST_F(PieceConversionTest, AlterSelectAsksThenConvertsThePickedPieceAndItsBlockReplays) {
  Rectangle("0,0", "100", "50");
  const int16_t piece = Objects(store::KindPiece).at(0);
  const auto corners = Outline(piece);

  messageRecorder.answer = platform::ui::kAnswerNo;
  Press("PcsAltPdg");
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgConfirmConvertPiece});
  EXPECT_EQ(p.command.record.StepCount, 0) << "No starts nothing";

  messages.clear();
  messageRecorder.answer = platform::ui::kAnswerYes;
  Press("PcsAltPdg");
  messages.clear();
  EXPECT_EQ(p.command.record.CommandName, "Pcs_PcsAltPdg2");
  ASSERT_EQ(p.command.record.StepCount, 1);
  const size_t before = run.Journal().size();
  run.Click(50, 0);  // on the lower edge
  EXPECT_TRUE(Objects(store::KindPiece).empty()) << "the piece is gone";
  const std::vector<int16_t> made = Objects(store::KindDigitizedPiece);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(p.store.ElemNumber[made[0]], 2) << "the next number of the layer";
  std::vector<std::pair<float, float>> was, now;
  for (const auto& [n, x, y] : corners) was.emplace_back(x, y);
  for (const auto& [n, x, y] : Outline(made[0])) now.emplace_back(x, y);
  EXPECT_EQ(now, was) << "the outline keeps its places";
  EXPECT_EQ(p.digitizer.ArrDigiSlots.SlotPiece[2][1], 2) << "an ArrDigi slot at the base size";

  // The block: command record with its step, then "BF" with form-2 records.
  const std::vector<std::string> j = run.Journal();
  const std::vector<std::string> added(j.begin() + static_cast<std::ptrdiff_t>(before), j.end());
  ASSERT_GE(added.size(), 7u);
  EXPECT_EQ(added[2].rfind("0,\"Pcs_PcsAltPdg2\",1,0,", 0), 0u) << added[2];
  EXPECT_EQ(added[3].rfind("6,1,", 0), 0u) << "the picked piece: " << added[3];
  EXPECT_EQ(added[4].rfind("\"BF\",4,", 0), 0u) << added[4];
  EXPECT_NE(added[6].find(",0,2,0"), std::string::npos) << "form 2: outline records of kind 2: " << added[6];
  EXPECT_EQ(added.back(), "\"CE\",0,0,0,0");
  EXPECT_EQ(std::count_if(added.begin(), added.end(), [](const std::string& l) { return l.find("AltPdg") != std::string::npos; }), 1);
  EXPECT_TRUE(messages.empty()) << messages[0];
  ExpectReplayGivesTheSame("base size");
  EXPECT_EQ(Objects(store::KindPiece).size(), 0u) << "the replay deletes the rebuilt piece again";
}

// A piece whose number holds the correction it was digitized with keeps
// that correction through a conversion: the block journals it and the new
// piece holds it, for a later select to bring back.
TEST_F(PieceConversionTest, AConvertedPieceKeepsTheCorrectionItWasDigitizedWith) {
  Rectangle("0,0", "100", "50");
  const int16_t piece = Objects(store::KindPiece).at(0);
  *p.digitizer.PieceCorrections.Find(p.store.ElemNumber[piece]) = {2, 0.6f, 0.8f, 5, 7};
  messageRecorder.answer = platform::ui::kAnswerYes;
  Press("PcsAltPdg");
  messages.clear();
  const size_t before = run.Journal().size();
  run.Click(50, 0);
  const std::vector<int16_t> made = Objects(store::KindDigitizedPiece);
  ASSERT_EQ(made.size(), 1u);
  const std::vector<std::string> j = run.Journal();
  const auto bf = std::find_if(j.begin() + static_cast<std::ptrdiff_t>(before), j.end(),
                               [](const std::string& l) { return l.starts_with("\"BF\""); });
  ASSERT_NE(bf, j.end());
  EXPECT_EQ(bf[1], "2,0.6,0.8,5,7");
  const digitizer::PieceCorrection* kept = p.digitizer.PieceCorrections.Find(p.store.ElemNumber[made[0]]);
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(kept->Factor, 2);
  EXPECT_FLOAT_EQ(kept->Sin, 0.8f);
  EXPECT_EQ(kept->OriginY, 7);
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(PieceConversionTest, AlterAllConvertsEveryPieceInTwoSizesAndANoneLayerJournalsNothing) {
  ThreeSizes("A", 2);
  const size_t empty = run.Journal().size();
  messageRecorder.answer = platform::ui::kAnswerYes;
  Press("PcsAllAltPdg");
  EXPECT_EQ(messages, std::vector<int16_t>{pieces::kMsgConfirmConvertAll});
  EXPECT_EQ(run.Journal().size(), empty) << "a layer without pieces journals nothing";

  Rectangle("0,0", "100", "50");
  Rectangle("300,0", "80", "80");
  Press("PcsAllAltPdg");
  EXPECT_TRUE(Objects(store::KindPiece).empty());
  EXPECT_EQ(Objects(store::KindDigitizedPiece).size(), 2u);
  ExpectReplayGivesTheSame("base size");

  // In size L a piece converted there gets no slot; the journal replays there.
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  Rectangle("0,300", "60", "60");
  Press("PcsAllAltPdg");
  EXPECT_EQ(Objects(store::KindDigitizedPiece).size(), 3u);
  const int16_t newest = p.store.ElemNumber[Objects(store::KindDigitizedPiece).back()];
  for (const auto& frame : p.digitizer.ArrDigiSlots.SlotPiece)
    EXPECT_EQ(std::count(frame.begin(), frame.end(), newest), 0) << "another size gives no slot";
  ExpectReplayGivesTheSame("size L");
}

TEST_F(PieceConversionTest, TheOutlineOnlyFormJournalsTheOutlineBeforeItsCommandRecord) {
  Rectangle("0,0", "100", "50");
  const int16_t piece = Objects(store::KindPiece).at(0);
  std::vector<int16_t> numbers;
  for (const auto& [n, x, y] : Outline(piece)) numbers.push_back(n);
  const size_t before = run.Journal().size();
  Execute("Pcs_PcsAltPdg", piece);
  const std::vector<int16_t> made = Objects(store::KindDigitizedPiece);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(Objects(store::KindPiece).empty());
  const std::vector<std::string> j = run.Journal();
  const std::vector<std::string> added(j.begin() + static_cast<std::ptrdiff_t>(before), j.end());
  ASSERT_EQ(added.size(), 1 + numbers.size() + 2);
  EXPECT_EQ(added[0], "-14,1");
  EXPECT_EQ(added[1].rfind("-15,0,0,", 0), 0u) << added[1];
  EXPECT_EQ(added[added.size() - 2].rfind("0,\"Pcs_PcsAltPdg\",1,", 0), 0u) << "the command record after the outline";
  // The new piece gets the default grain line: through the centre of its
  // extent, its two ends apart.
  const store::ElementStore& s = p.store;
  const int16_t g2 = store::ServiceElement(s, made[0], 2), g3 = store::ServiceElement(s, made[0], 3);
  EXPECT_GT(std::hypot(s.ElemX[g2] - s.ElemX[g3], s.ElemY[g2] - s.ElemY[g3]), 10);
  EXPECT_NEAR((s.ElemX[g2] + s.ElemX[g3]) / 2, 50, 1e-3);
  EXPECT_NEAR((s.ElemY[g2] + s.ElemY[g3]) / 2, 25, 1e-3);
  // Its rules are looked up by the piece code it received.
  EXPECT_EQ(p.digitizer.GradePieceCode, digitizer::FormatGradePieceCode(s.ElemNumber[made[0]]));
  ExpectReplayGivesTheSame("outline-only");
}

// Three control points are enough for a digitized piece, in either form;
// a pick that is already a digitized piece is no piece to convert.
TEST_F(PieceConversionTest, ATriangleConvertsAndADigitizedPieceIsLeftAlone) {
  for (const char* name : {"Pcs_PcsAltPdg", "Pcs_PcsAltPdg1"}) {
    SCOPED_TRACE(name);
    Press("CtrlPt");
    for (const char* at : {"0,0", "80,0", "40,60"}) run.Type(at);
    Press("FinishPcs");
    command::ClearCommand(p);
    const std::vector<int16_t> pieces = Objects(store::KindPiece);
    ASSERT_EQ(pieces.size(), 1u);
    messages.clear();
    Execute(name, pieces[0]);
    EXPECT_TRUE(messages.empty()) << messages[0];
    EXPECT_TRUE(Objects(store::KindPiece).empty());
    const std::vector<int16_t> made = Objects(store::KindDigitizedPiece);
    ASSERT_EQ(made.size(), 1u);
    const auto outline = Outline(made[0]);
    EXPECT_EQ(outline.size(), 4u) << "three corners and the closing one";
    Execute("Pcs_PcsAltPdg1", made[0]);
    EXPECT_EQ(Objects(store::KindDigitizedPiece), made);
    EXPECT_EQ(Outline(made[0]), outline);
    store::DeleteObject(p, made[0]);
  }
}

TEST_F(PieceConversionTest, AVersion4JournalKeepsTheConvertedPiecesVertexNumbers) {
  Rectangle("0,0", "100", "50");
  const int16_t piece = Objects(store::KindPiece).at(0);
  // Numbers as an older drawing left them after edits: not 1, 2, 3, ...
  store::ElementStore& s = p.store;
  std::vector<int16_t> numbers;
  for (int16_t e = s.ElemNext[store::ServiceElement(s, piece, 4)];; e = s.ElemNext[e]) {
    if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemNumber[e] != 0) numbers.push_back(s.ElemNumber[e] += 20);
    if (e == store::SectionEnd(s, piece, 1)) break;
  }
  p.files.GraphFileVersion = 4;
  Execute("Pcs_PcsAltPdg", piece);
  p.files.GraphFileVersion = 6;
  const std::vector<int16_t> made = Objects(store::KindDigitizedPiece);
  ASSERT_EQ(made.size(), 1u);
  std::vector<int16_t> kept;
  for (const auto& [n, x, y] : Outline(made[0])) kept.push_back(n);
  EXPECT_EQ(kept, numbers);
}

// The older full form journals its block without seam records; the seams
// it shows at once must be those a replay rebuilds, in every size.
TEST_F(PieceConversionTest, TheSeamsShownAfterTheOlderFullFormComeBackInAReplayInTwoSizes) {
  ThreeSizes("A", 2);
  Rectangle("0,0", "100", "50");
  run.Define("Pcs_SelPcs", {{command::kStepElementPair, "06 Sm Sgm"}});
  run.Click(50, 0);
  run.Define("Sem_SeamVal", {{command::kStepValue}});
  run.Type("1");
  run.Define("Sem_FinishSeam", {{command::kStepString, "", "", -51}});
  run.Type("Y");
  command::ClearCommand(p);
  const int16_t piece = Objects(store::KindPiece).at(0);
  auto seams = [&](int16_t h) {
    std::vector<std::pair<float, float>> out;
    const store::ElementStore& s = p.store;
    for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemSeamVertex) out.emplace_back(s.ElemX[e], s.ElemY[e]);
      if (e == store::ObjectEnd(s, h)) break;
    }
    return out;
  };
  const auto seamed = seams(piece);
  ASSERT_FALSE(seamed.empty()) << "the piece has its seam";
  Execute("Pcs_PcsAltPdg1", piece);
  const std::vector<int16_t> made = Objects(store::KindDigitizedPiece);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(seams(made[0]), seamed) << "the seam is shown at once";
  ExpectReplayGivesTheSame("base size");
  EXPECT_EQ(seams(Objects(store::KindDigitizedPiece).at(0)), seamed);
  p.sizeTable.CurrentSize = 3;
  replay.Regenerate();
  ExpectReplayGivesTheSame("size L");
  EXPECT_FALSE(seams(Objects(store::KindDigitizedPiece).at(0)).empty()) << "size L has its seam";
  EXPECT_TRUE(messages.empty()) << messages[0];
}

TEST_F(PieceConversionTest, APieceOfUnderThreePointsStaysAndIsTold) {
  // A two-point piece, as an older file may hold one.
  Rectangle("0,0", "100", "50");
  const int16_t piece = Objects(store::KindPiece).at(0);
  store::ElementStore& s = p.store;
  std::vector<int16_t> vertices;
  for (int16_t e = s.ElemNext[store::ServiceElement(s, piece, 4)];; e = s.ElemNext[e]) {
    if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemNumber[e] != 0) vertices.push_back(e);
    if (e == store::SectionEnd(s, piece, 1)) break;
  }
  ASSERT_GE(vertices.size(), 4u);
  for (size_t k = 2; k + 1 < vertices.size(); ++k) s.ElemNumber[vertices[k]] = 0;  // two control points and the closing one
  for (const char* name : {"Pcs_PcsAltPdg2", "Pcs_PcsAltPdg1", "Pcs_PcsAltPdg"}) {
    messages.clear();
    const std::vector<std::string> j = run.Journal();
    Execute(name, piece);
    EXPECT_EQ(messages, std::vector<int16_t>{303}) << name;
    EXPECT_EQ(Objects(store::KindPiece), std::vector<int16_t>{piece}) << name;
    EXPECT_TRUE(Objects(store::KindDigitizedPiece).empty()) << name;
    EXPECT_EQ(run.Journal(), j) << name << " journals nothing";
  }
}

// A store too full for the new piece refuses it with message 16: nothing is
// made, and the conversion is not taken as done.
TEST_F(PieceConversionTest, AStoreTooFullForTheNewPieceMakesNothing) {
  Rectangle("0,0", "100", "50");
  const int16_t piece = Objects(store::KindPiece).at(0);
  messages.clear();
  p.store.FreeElementCount = store::kFreeCountFloor - 40;  // short even of the piece's own elements
  Execute("Pcs_PcsAltPdg", piece);
  p.store.FreeElementCount = store::kFreeCountAfterReset;
  EXPECT_TRUE(Objects(store::KindDigitizedPiece).empty());
  EXPECT_NE(std::count(messages.begin(), messages.end(), store::kMsgStoreFull), 0);
  EXPECT_EQ(p.command.record.CommandDone, 0);
}

}  // namespace
