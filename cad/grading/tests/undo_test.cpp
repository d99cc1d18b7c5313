// The cut of a layer journal: which lines stay, which go to the stored
// part, and how a stored part comes back renumbered.
#include "cad/grading/undo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cad/digitizer/digitizer.h"
#include "cad/grading/replay.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/words/form_words.h"
#include "cad/words/words.h"
#include "testing/program_fixture.h"

namespace {

using Lines = std::vector<std::string>;

struct UndoCut : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    tamsu::grading::RegisterReplayRecords(p);
    tamsu::store::SwitchLayer(p, 8, 1);
    p.sizeTable.SizeCount = p.sizeTable.CurrentSize = 1;
  }
  void Put(const std::string& name, const Lines& lines) {
    std::ofstream f(temp / name, std::ios::binary);
    for (const auto& l : lines) f << l << "\r\n";
  }
  Lines Get(const std::string& name) const {
    Lines lines;
    const std::string all = Read(name);
    for (size_t at = 0; at < all.size();) {
      const size_t end = all.find("\r\n", at);
      lines.push_back(all.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
};

// Command 2 has a "-71" record and a parameter record of command 3 after its
// steps; command 3 is followed by a mode line, a version line and a
// digitized block.
const Lines kJournal = {
    R"(0,"Pt_Absolute",1,0,1)", "1,0,0",  R"(0,"Pt_Absolute",1,0,2)", "1,1,1", "-71,3", "-7,2",
    R"(0,"Pt_Absolute",1,0,3)", "1,2,2",  R"(0,"UsPat=0",0,0,0)",    "-1002,6",
    R"(0,"Dgt_Begin",1,0,4)",   R"(0,"Pt_Absolute",1,0,5)",          " CE",
};

TEST_F(UndoCut, TheLastCommandGoesToItsSlotWithTheParameterRecordsBeforeIt) {
  Put("Layer8.Mac", kJournal);
  auto& g = p.grading;
  g.RedoDepth = 1;
  g.RedoTargets[0] = 3;
  g.CutOrdinal = 3;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(Get("Layer8.Mac"), Lines(kJournal.begin(), kJournal.begin() + 5)) << "the -71 record stays";
  EXPECT_EQ(Get("LayerRedo1.Mac"), Lines({"-7,2", R"(0,"Pt_Absolute",1,0,3)", "1,2,2", R"(0,"UsPat=0",0,0,0)",
                                          "-1002,6", R"(0,"Dgt_Begin",1,0,4)", R"(0,"Pt_Absolute",1,0,5)", " CE"}));
  EXPECT_TRUE(g.RedoSlotWritten[0]);
  EXPECT_EQ(g.RedoTargets[0], 3);
  EXPECT_EQ(p.layers.LayerCommandCount[8], 2);
}

// The layer's first command undone: the colour and line-type records the
// journal begins with stay, the command's own parameter record goes with it.
TEST_F(UndoCut, TheFirstCommandLeavesTheLayersStyleRecords) {
  const Lines style = {"-1,0,0", "-1,1,12566272", "-1,4,65280", "-6,0,0"};
  Lines journal = style;
  for (const char* l : {"-22,0,3", R"(0,"Pt_Absolute",1,0,1)", "1,0,0"}) journal.push_back(l);
  Put("Layer8.Mac", journal);
  auto& g = p.grading;
  g.RedoDepth = 1;
  g.RedoTargets[0] = 1;
  g.CutOrdinal = 1;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(Get("Layer8.Mac"), style);
  EXPECT_EQ(Get("LayerRedo1.Mac"), Lines({"-22,0,3", R"(0,"Pt_Absolute",1,0,1)", "1,0,0"}));
}

TEST_F(UndoCut, ADigitizedBlockIsNeverSplit) {
  Put("Layer8.Mac", kJournal);
  auto& g = p.grading;
  g.UndoTarget = 5;  // a record inside the block
  g.CutOrdinal = 5;
  EXPECT_FALSE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(Get("Layer8.Mac"), kJournal);
  g.UndoTarget = g.CutOrdinal = 4;  // the block's opening line: all of it goes
  g.KeepUndone = 1;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(Get("Layer8.Mac"), Lines(kJournal.begin(), kJournal.begin() + 10));
  Lines stored(kJournal.begin() + 10, kJournal.end());
  stored.insert(stored.begin(), "-1002,6");  // a version line goes with every cut
  EXPECT_EQ(Get("LayerUndo.Mac"), stored);
}

TEST_F(UndoCut, AConversionBlockOfEitherFormMovesWhole) {
  // A form-1 conversion from an older drawing: its point lines at x = 0
  // begin with "0" and must not be read as mode lines of their own.
  for (const char* form : {"Pcs_PcsAltPdg1", "Pcs_PcsAltPdg2"}) {
    SCOPED_TRACE(form);
    const Lines journal = {R"(0,"Pt_Absolute",1,0,1)", "1,0,0", std::string("0,\"") + form + "\",1,0,2", "6,1,0",
                           R"("BF",3,0,0,1)", "0,0,1,0,0", "0,50,0,0,0", "40,0,0,0,0", " CE", R"(0,"Pt_Absolute",1,0,3)",
                           "1,2,2"};
    Put("Layer8.Mac", journal);
    auto& g = p.grading;
    g.UndoTarget = g.CutOrdinal = 2;  // the conversion and what follows
    g.KeepUndone = 1;
    ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
    EXPECT_EQ(Get("Layer8.Mac"), Lines(journal.begin(), journal.begin() + 2)) << "no line of the block stays";
  }
}

TEST_F(UndoCut, DelPartWithoutSaveDropsTheCutAndRetrieveRenumbersTheSavedOne) {
  Put("Layer8.Mac", kJournal);
  auto& g = p.grading;
  g.UndoTarget = g.CutOrdinal = 3;
  g.KeepUndone = 1;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(g.RetrieveAvailable, 1);
  EXPECT_EQ(g.RetrieveBase, 3);
  const Lines saved = Get("LayerUndo.Mac");
  // A cut without "Save" leaves the saved part alone.
  g.KeepUndone = 0;
  g.UndoTarget = g.CutOrdinal = 2;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(Get("LayerUndo.Mac"), saved);
  EXPECT_EQ(Get("Layer8.Mac"), Lines(kJournal.begin(), kJournal.begin() + 2));
  // Retrieve: the numbers continue after the layer's count; 0 stays 0.
  p.layers.LayerCommandCount[8] = 1;
  ASSERT_TRUE(tamsu::grading::AppendStoredCut(p, tamsu::grading::kRetrieveFile, 1 + 1 - g.RetrieveBase));
  Lines expected(kJournal.begin(), kJournal.begin() + 2);
  for (const char* l : {"-7,2", R"(0,"Pt_Absolute",1,0,2)", "1,2,2", R"(0,"UsPat=0",0,0,0)", "-1002,6",
                        R"(0,"Dgt_Begin",1,0,3)", R"(0,"Pt_Absolute",1,0,4)", " CE"})
    expected.push_back(l);
  EXPECT_EQ(Get("Layer8.Mac"), expected);
}

TEST_F(UndoCut, AMissingStoredPartChangesNothing) {
  Put("Layer8.Mac", kJournal);
  EXPECT_FALSE(tamsu::grading::AppendStoredCut(p, tamsu::grading::RedoSlotFile(4), 1));
  EXPECT_EQ(Get("Layer8.Mac"), kJournal);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), 1000);
}

// Two command records may carry one number: the ordinal says at which of
// them the cut begins.
TEST_F(UndoCut, TheOrdinalPicksWhichOfTwoEquallyNumberedCommandsTheCutBeginsAt) {
  const Lines journal = {R"(0,"Pt_Absolute",1,0,1)", "1,0,0", R"(0,"Pt_Absolute",1,0,2)", "1,1,1",
                         R"(0,"Pt_Absolute",1,0,2)", "1,2,2", R"(0,"Pt_Absolute",1,0,3)", "1,3,3"};
  Put("Layer8.Mac", journal);
  auto& g = p.grading;
  g.UndoTarget = 2;
  g.CutOrdinal = 3;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(Get("Layer8.Mac"), Lines(journal.begin(), journal.begin() + 4));
}

// A mode line after the cut command stays in force for what is kept; the
// redo slot counts it, and the part put back goes in before it. A put-back
// told of more such lines than the journal ends with takes no command's line.
TEST_F(UndoCut, AModeLineAfterTheCutStaysAndThePartGoesBackBeforeIt) {
  const Lines journal = {R"(0,"Pt_Absolute",1,0,1)", "1,0,0", R"(0,"Pt_Absolute",1,0,2)", "1,1,1", R"(0,"UsPcs=0",0,0,0)"};
  Put("Layer8.Mac", journal);
  auto& g = p.grading;
  g.RedoDepth = 1;
  g.RedoTargets[0] = 2;
  g.CutOrdinal = 2;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(Get("Layer8.Mac"), Lines({journal[0], journal[1], journal[4]}));
  EXPECT_EQ(g.RedoCarriedLines[0], 1);
  ASSERT_TRUE(tamsu::grading::AppendStoredCut(p, tamsu::grading::RedoSlotFile(1), 0, g.RedoCarriedLines[0]));
  EXPECT_EQ(Get("Layer8.Mac"), journal);

  Put("Layer8.Mac", {journal[0], journal[1]});
  Put("Part.Mac", {journal[2], journal[3]});
  ASSERT_TRUE(tamsu::grading::AppendStoredCut(p, "C:\\ProTamsu\\Temp\\Part.Mac", 0, 1));
  EXPECT_EQ(Get("Layer8.Mac"), Lines(journal.begin(), journal.begin() + 4)) << "the step line of command 1 stays";
}

// A redo slot whose file cannot be written is marked as holding nothing,
// the other slots as they were.
TEST_F(UndoCut, ARedoSlotThatCannotBeWrittenIsMarkedEmpty) {
  Put("Layer8.Mac", kJournal);
  std::filesystem::create_directories(temp / "LayerRedo2.Mac");
  auto& g = p.grading;
  g.RedoDepth = 2;
  g.RedoTargets[1] = 3;
  g.CutOrdinal = 3;
  g.RedoSlotWritten[0] = g.RedoSlotWritten[1] = true;
  EXPECT_TRUE(tamsu::grading::UndoLayerCommands(p)) << "the cut itself is done";
  EXPECT_FALSE(g.RedoSlotWritten[1]);
  EXPECT_TRUE(g.RedoSlotWritten[0]);
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), 1000);
}

}  // namespace

namespace {

// The status words of a cut: "Undo" group 0, item 0 when it starts and item
// 1 when it ends, also when the journal cannot be cut.
struct StatusRecorder : tamsu::words::FormWordsRecorder {
  std::vector<std::string> asked;
  void Loaded(std::string_view domain, int16_t group, int16_t item) override {
    asked.push_back(std::string(domain) + " " + std::to_string(group) + "," + std::to_string(item));
  }
};

TEST_F(UndoCut, TheStatusSaysWhenACutStartsAndEnds) {
  StatusRecorder words;
  p.words.FormWords = &words;
  const std::string undo(tamsu::words::kDomainUndo);
  Put("Layer8.Mac", kJournal);
  p.grading.UndoTarget = 3;
  p.grading.CutOrdinal = 3;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(words.asked, (std::vector<std::string>{undo + " 0,0", undo + " 0,1"}));

  words.asked.clear();
  std::filesystem::remove(temp / "Layer8.Mac");
  EXPECT_FALSE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(words.asked, (std::vector<std::string>{undo + " 0,0", undo + " 0,1"}));

  words.asked.clear();
  p.command.BusyMode = tamsu::command::kBusyReplay;
  EXPECT_FALSE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_TRUE(words.asked.empty()) << "refused before it starts";
  p.words.FormWords = nullptr;
}

// The kept part ends with a piece selected: the stored part begins by
// selecting it again by its number, so that its redo acts on the same piece.
TEST_F(UndoCut, ThePartAfterASelectionBeginsBySelectingItAgain) {
  tamsu::digitizer::RegisterDigitizeCommands(p);
  const Lines journal = {
      R"(0,"Dgt_BeginDigi",0,0,1)", R"("BF",4,0,0,1)", "1,1,0,0,0", "-10,-10,1,0,0", "10,-10,1,0,0",
      "10,10,1,0,0", "-10,10,1,0,0", R"("CE",0,0,0,0)", R"(0,"Dgt_SelPdg",0,0,2)", R"("XS",0,0,0,0)", "206,1,0,0,0", R"("CE",0,0,0,0)",
      R"(0,"Pt_Absolute",1,0,3)", "1,2,2",
  };
  Put("Layer8.Mac", journal);
  auto& g = p.grading;
  g.RedoDepth = 1;
  g.RedoTargets[0] = 3;
  g.CutOrdinal = 3;
  ASSERT_TRUE(tamsu::grading::UndoLayerCommands(p));
  EXPECT_EQ(Get("Layer8.Mac"), Lines(journal.begin(), journal.begin() + 12));
  // The selection of the piece by its number 1, then the command cut.
  const Lines stored = Get("LayerRedo1.Mac");
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[0].substr(stored[0].size() - 6), ",1,0,2") << "one step, numbered after the kept commands";
  EXPECT_EQ(Lines(stored.begin() + 1, stored.end()), Lines({"6,1,0", R"(0,"Pt_Absolute",1,0,3)", "1,2,2"}));
}

}  // namespace
