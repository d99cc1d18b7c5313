// Making another size current regenerates every journaled layer in use for
// it; the exchange blocks of a journal are put back in place of the old ones
// block for block, or not at all; the three size tables switch, combine and
// keep every value with its size name, and a table that cannot be parked is
// not lost.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/palettes.h"
#include "cad/grading/current_size.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/grading/tests/grading_fixture.h"
#include "cad/store/formula_lists.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "testing/full_disk.h"
#include "testing/word_files.h"

namespace tamsu::grading {
namespace {

namespace ui = platform::ui;

struct CurrentSizeTest : testing::FiveSizeTest {
  void SetUp() override {
    FiveSizeTest::SetUp();
    ui::FindForm(t.ui, geomutil::kMainWindow)->Add(ui::Kind::ComboBox, "ReDrawCode");
  }

  std::pair<float, float> FirstPoint(int16_t layer) const {
    const int16_t e = p.layers.LayerPointFirst[layer];
    return {e ? p.store.ElemX[e] : -1.0f, e ? p.store.ElemY[e] : -1.0f};
  }
};

TEST_F(CurrentSizeTest, EveryLayerInUseIsRegeneratedForTheNewSize) {
  DrawTwoLayers();
  const std::vector<std::string> journal9 = run.Journal();
  auto& g = p.grading;
  g.UndoTarget = 4, g.RetrieveBase = 2, g.RetrieveAvailable = 1;
  messages.clear();

  SetCurrentSize(p, 4, 5);

  EXPECT_EQ(messages, std::vector<int16_t>{});
  auto& s = p.sizeTable;
  EXPECT_EQ(s.CurrentSize, 4);
  EXPECT_EQ(s.BaseSize, 4);
  EXPECT_EQ(s.CurrentSizePosition, 4);
  EXPECT_EQ(p.layers.CurrentLayer, 9);
  EXPECT_EQ(FirstPoint(9), std::make_pair(42.0f, 0.0f));
  EXPECT_EQ(g.UndoTarget, 4);
  EXPECT_EQ(g.RetrieveBase, 2);
  EXPECT_EQ(g.RetrieveAvailable, 1);
  EXPECT_EQ(p.command.BusyMode, 0);
  EXPECT_EQ(g.RegenerateExchangeBlocks, 0);
  EXPECT_EQ(run.Journal(), journal9);
  // The redraw list offers the sizes and shows the new one.
  ui::Control& list = ui::FindForm(t.ui, geomutil::kMainWindow)->Get("ReDrawCode");
  EXPECT_EQ(list.items, (std::vector<std::string>{"XS", "S", "M", "L", "XL"}));
  EXPECT_EQ(list.itemData, (std::vector<int32_t>{1, 2, 3, 4, 5}));
  EXPECT_EQ(list.listIndex, 3);

  // The other layer holds the new size too, and a regrade changes nothing.
  command::SelectLayer(p, 8, 1);
  EXPECT_EQ(FirstPoint(8), std::make_pair(40.0f, 2.0f));
  command::SelectLayer(p, 9, 1);
  const std::string dump = store::DumpStore(p);
  GradeAllLayers(p);
  EXPECT_EQ(store::DumpStore(p), dump);
}

// Every journaled layer comes back in the new size, the last one too.
TEST_F(CurrentSizeTest, TheLastJournaledLayerTakesTheNewSizeToo) {
  p.sizeCache.VirtualData = 0;
  DrawTwoLayers();
  command::SelectLayer(p, store::kLastJournaledLayer, 0);
  Point("A+4,B");
  command::SelectLayer(p, 9, 0);
  SetCurrentSize(p, 4, 5);
  EXPECT_EQ(FirstPoint(store::kLastJournaledLayer), std::make_pair(44.0f, 2.0f));
  command::SelectLayer(p, store::kLastJournaledLayer, 1);
  EXPECT_EQ(FirstPoint(store::kLastJournaledLayer), std::make_pair(44.0f, 2.0f));
  SetCurrentSize(p, 2, 5);
  const std::string dump = store::DumpStore(p);
  GradeAllLayers(p);
  EXPECT_EQ(store::DumpStore(p), dump);
}

// A table of one size still shows it as the current one.
TEST_F(CurrentSizeTest, ATableOfOneSizeShowsItInTheLists) {
  p.sizeTable.SizeCount = 1;
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 1;
  FillSizeCombos(p);
  ui::Control& list = ui::FindForm(t.ui, geomutil::kMainWindow)->Get("ReDrawCode");
  EXPECT_EQ(list.items, std::vector<std::string>{"XS"});
  EXPECT_EQ(list.listIndex, 0);
  EXPECT_EQ(list.text, "XS");
}

TEST_F(CurrentSizeTest, NothingWhileALongOperationRuns) {
  DrawTwoLayers();
  const std::string dump = store::DumpStore(p);
  p.command.BusyMode = command::kBusyPieceConstruction;
  SetCurrentSize(p, 4, 5);
  p.command.BusyMode = command::kBusyNone;
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  EXPECT_EQ(store::DumpStore(p), dump);
}

// With the progress shown, "Stop" ends the replay before the next command
// and "Step by Step" waits for a press of the step button before each one.
TEST_F(CurrentSizeTest, TheGradeWindowStopsAndStepsTheReplay) {
  Point("A,B");
  Point("A,0");
  Point("0,B");
  ui::Register(t.ui, "GradeFrm", [](ui::Form& f) {
    f.Add(ui::Kind::OptionButton, "ProcessStep");
    f.Add(ui::Kind::OptionButton, "ProcessStop");
  });
  ui::Form& grade = ui::Load(t.ui, "GradeFrm");
  p.drawing.output.ViewProcessMode = 1;
  p.shell.UndoWindowOpen = 1;
  auto regenerate = [&](int16_t size) {
    p.command.BusyMode = command::kBusyReplay;
    RegenerateSize(p, size);
    p.command.BusyMode = command::kBusyNone;
  };
  auto pointsOf = [&](int16_t size) {
    auto& l = p.layers;
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    int n = 0;
    for (int16_t e = l.LayerPointFirst[8]; e != 0; e = e == l.LayerPointLast[8] ? int16_t{0} : p.store.ElemNext[e]) ++n;
    p.sizeTable.CurrentSize = p.sizeTable.BaseSize;
    store::SwapSizeGeometry(p, 0);
    return n;
  };
  grade.Get("ProcessStop").value = 1;
  regenerate(4);
  EXPECT_EQ(pointsOf(4), 1);
  grade.Get("ProcessStop").value = 0;
  grade.Get("ProcessStep").value = 1;
  // The user presses the button whenever the program lets events run.
  int presses = 0;
  std::function<void()> press = [&] {
    ++presses;
    ++p.grading.StepCounter[0];
    if (presses < 20) t.windows.DuringDoEvents(press);
  };
  t.windows.DuringDoEvents(press);
  regenerate(5);
  EXPECT_EQ(pointsOf(5), 3);
  EXPECT_GE(presses, 2);
}

// Stepping through a replay shows each command as it comes: the drawing is
// refreshed, the undo and formula windows move to the command just run and
// the status bar names its number.
TEST_F(CurrentSizeTest, StepByStepShowsEachCommandInTheListsAndTheStatusBar) {
  Point("A,B");
  Point("A,0");
  Point("0,B");
  ui::Register(t.ui, "GradeFrm", [](ui::Form& f) { f.Add(ui::Kind::OptionButton, "ProcessStep").value = 1; });
  ui::Register(t.ui, "UndoFrm", [](ui::Form& f) { f.Add(ui::Kind::ComboBox, "CmmdName"); });
  ui::Register(t.ui, "FormulaFrm", [](ui::Form& f) { f.Add(ui::Kind::ComboBox, "Formula"); });
  ui::Load(t.ui, "GradeFrm");
  ui::Control& undo = ui::Load(t.ui, "UndoFrm").Get("CmmdName");
  ui::Control& formula = ui::Load(t.ui, "FormulaFrm").Get("Formula");
  ui::Form& main = *ui::FindForm(t.ui, geomutil::kMainWindow);
  ui::Control& info = main.Find("InfoMess") ? main.Get("InfoMess") : main.Add(ui::Kind::StatusBar, "InfoMess");
  info.panels.resize(2);
  // The list in words: the replay still runs each command by its own name.
  for (const char* file : {"eDspXc.Mnu", "cDspXc.Mnu"}) protamsu::testing::WriteWordFile(drive, file, {{1, "Point at"}});
  store::LoadUndoList(p);
  store::LoadFormulaList(p);
  undo.items = p.command.UndoCommandList;
  ASSERT_EQ(undo.items[0], "1:Point at");
  formula.items = p.formulas.FormulaEntries;
  ASSERT_EQ(undo.items.size(), 3u);
  ASSERT_EQ(formula.items.size(), 3u);
  p.drawing.output.ViewProcessMode = 1;
  p.shell.UndoWindowOpen = p.shell.FormulaWindowOpen = 1;
  // What the user sees at each wait for the step button.
  std::vector<std::string> seen;
  std::function<void()> press = [&] {
    const std::string now = undo.text + " | " + formula.text + " | " + info.Panel(1).text;
    if (seen.empty() || seen.back() != now) seen.push_back(now);
    ++p.grading.StepCounter[0];
    if (seen.size() < 20) t.windows.DuringDoEvents(press);
  };
  t.windows.DuringDoEvents(press);
  const int refreshes = t.windows.refreshes;
  p.command.BusyMode = command::kBusyReplay;
  RegenerateSize(p, 4);
  p.command.BusyMode = command::kBusyNone;
  const std::vector<std::string> want = {undo.items[0] + " | " + formula.items[0] + " | Cmmd No: 1",
                                         undo.items[1] + " | " + formula.items[1] + " | Cmmd No: 2"};
  EXPECT_NE(std::search(seen.begin(), seen.end(), want.begin(), want.end()), seen.end())
      << ::testing::PrintToString(seen);
  EXPECT_GE(t.windows.refreshes - refreshes, 2);
  p.sizeTable.CurrentSize = 4;
  store::SwapSizeGeometry(p, 0);
  int points = 0;
  for (int16_t e = p.layers.LayerPointFirst[8]; e != 0; e = e == p.layers.LayerPointLast[8] ? int16_t{0} : p.store.ElemNext[e])
    ++points;
  EXPECT_EQ(points, 3) << "every command of the replay ran";
}

// ---- The exchange blocks of a journal ----------------------------------------

struct ExchangeBlocksTest : protamsu::testing::ProgramFixture {
  // Two digitized blocks with lines between and after them, the first with a
  // text item (kind 9) followed by its text line; between them an AAMA block
  // of layout 3 with a notched item and a label, and a TIIP block.
  const std::vector<std::string> journal = {
      "-1,0,0",
      "\"Dgt_BeginDigi\",1,1",
      "\"BF\",2,2,1,1",
      "1,1,0,0,0",       // correction
      "5,5,3,0,0",       // grade point
      "0,0,1,0,0",       // points
      "10,0,2,0,0",
      "1,1,9,0,0",       // text item
      "0,0,0,0,\"Front\"",
      "2,2,31,0,0",
      "\"AAMA:M\",2,1,1,1",
      "1,1,0,0,3",    // options
      "0,0,0,0,0,0",  // grain and fold lines
      "0,0,0,0,0,0",
      "7,7,0,2,0",
      "8,7,1,1,0",
      "5,5,2,0,0,0",  // a notch and its record
      "1,2,0",
      "10,0,7,7,\"NAME\"",
      "\"TIIP:M\",1,0,0,2",
      "1,1,0,0,5",
      "0,0,0,0,0,0",
      "0,0,0,0,0,0",
      "1,1,0,2,0",
      "\"BF\",1,1,0,2",
      "1,1,0,0,0",
      "3,3,1,0,0",
      "4,4,12,1,1",
      "\"CE\"",
  };
  const std::vector<std::string> work = {
      "\"BF\",2,2,1,0",
      "6,6,3,0,0",
      "0,0,1,0,0",
      "12,0,2,0,0",
      "1.5,1,9,0,0",
      "2.5,2,31,0,0",
      "\"AAMA:M\",2,1,0,3",
      "0,0,0,9,9,0",
      "0,0,0,0,0,0",
      "7.5,7,0,2,0",
      "8.5,7,1,1,0",
      "5,6,2,0,0,0,1,2,0",
      "\"TIIP:M\",-1,0,0,5",  // read, not built in that size
      "\"BF\",1,1,0,0",
      "3.5,3,1,0,0",
      "4.5,4,12,1,1",
  };

  void SetUp() override {
    ProgramFixture::SetUp();
    p.layers.CurrentLayer = 8;
  }
  void Put(const std::string& name, const std::vector<std::string>& lines) {
    std::ofstream out(temp / name, std::ios::binary);
    for (const auto& l : lines) out << l << "\r\n";
  }
  std::string Joined(const std::vector<std::string>& lines) const {
    std::string s;
    for (const auto& l : lines) s += l + "\r\n";
    return s;
  }
};

TEST_F(ExchangeBlocksTest, BothBlocksTakeTheirRegeneratedLinesInOrder) {
  Put("Layer8.Mac", journal);
  Put("BF.tmp", work);
  p.grading.ExchangeBlocksWritten = 1;
  EXPECT_TRUE(RewriteExchangeBlocks(p));
  EXPECT_EQ(messages, std::vector<int16_t>{});
  EXPECT_EQ(Read("Layer8.Mac"), Joined({
                                    "-1,0,0",
                                    "\"Dgt_BeginDigi\",1,1",
                                    "\"BF\",2,2,1,1",
                                    "1,1,0,0,0",
                                    "6,6,3,0,0",
                                    "0,0,1,0,0",
                                    "12,0,2,0,0",
                                    "1.5,1,9,0,0",
                                    "0,0,0,0,\"Front\"",
                                    "2.5,2,31,0,0",
                                    "\"AAMA:M\",2,1,1,1",  // its options and labels stay
                                    "1,1,0,0,3",
                                    "0,0,0,9,9,0",
                                    "0,0,0,0,0,0",
                                    "7.5,7,0,2,0",
                                    "8.5,7,1,1,0",
                                    "5,6,2,0,0,0",
                                    "1,2,0",
                                    "10,0,7,7,\"NAME\"",
                                    "\"TIIP:M\",1,0,0,2",  // not built: as it was
                                    "1,1,0,0,5",
                                    "0,0,0,0,0,0",
                                    "0,0,0,0,0,0",
                                    "1,1,0,2,0",
                                    "\"BF\",1,1,0,2",
                                    "1,1,0,0,0",
                                    "3.5,3,1,0,0",
                                    "4.5,4,12,1,1",
                                    "\"CE\"",
                                }));
  EXPECT_EQ(p.grading.ExchangeBlocksWritten, 0);
  EXPECT_EQ(Read("BF.tmp"), "");
}

// A block whose lone run items were dropped comes back with its new count.
TEST_F(ExchangeBlocksTest, AnItemCountThatChangedIsWrittenInTheHeader) {
  Put("Layer8.Mac", {"\"BF\",1,3,0,4", "1,1,0,0,0", "0,0,1,0,0", "1,1,10,0,0", "2,2,2,0,0", "3,3,1,0,0"});
  Put("BF.tmp", {"\"BF\",1,2,0,0", "0,0,1,0,0", "2,2,2,0,0", "3,3,1,0,0"});
  EXPECT_TRUE(RewriteExchangeBlocks(p));
  EXPECT_EQ(Read("Layer8.Mac"),
            Joined({"\"BF\",1,2,0,4", "1,1,0,0,0", "0,0,1,0,0", "2,2,2,0,0", "3,3,1,0,0"}));
}

// The journal reader takes an exchange block's records field by field: an
// item and its notch on one line are one item; a label on an item's line
// cannot be kept apart, so the journal stays.
TEST_F(ExchangeBlocksTest, AnExchangeBlockIsCountedByItsFields) {
  const std::vector<std::string> block = {"\"AAMA:\",1,1,1,1", "1,1,0,0,6", "0,0,0,0,0,0 0,0,0,0,0,0",
                                          "7,7,0,2,0", "5,5,2,0,0,0,1,2,0", "10,0,7,7,\"NAME\",0"};
  Put("Layer8.Mac", block);
  Put("BF.tmp", {"\"AAMA:\",1,1,0,6", "0,0,0,0,0,0", "0,0,0,0,0,0", "8,7,0,2,0", "5,6,2,0,0,0,1,2,0"});
  EXPECT_TRUE(RewriteExchangeBlocks(p));
  EXPECT_EQ(Read("Layer8.Mac"), Joined({"\"AAMA:\",1,1,1,1", "1,1,0,0,6", "0,0,0,0,0,0", "0,0,0,0,0,0", "8,7,0,2,0",
                                        "5,6,2,0,0,0", "1,2,0", "10,0,7,7,\"NAME\",0"}));
  const std::vector<std::string> shared = {"\"AAMA:\",1,1,1,1", "1,1,0,0,6", "0,0,0,0,0,0", "0,0,0,0,0,0",
                                           "7,7,0,2,0", "5,5,2,0,0,0,1,2,0,10,0,7,7,\"NAME\",0"};
  Put("Layer8.Mac", shared);
  Put("BF.tmp", {"\"AAMA:\",1,1,0,6", "0,0,0,0,0,0", "0,0,0,0,0,0", "8,7,0,2,0", "5,6,2,0,0,0,1,2,0"});
  EXPECT_FALSE(RewriteExchangeBlocks(p));
  EXPECT_EQ(messages, std::vector<int16_t>{1000});
  EXPECT_EQ(Read("Layer8.Mac"), Joined(shared));
}

TEST_F(ExchangeBlocksTest, AWorkFileThatDoesNotMatchLeavesTheJournal) {
  const struct {
    const char* what;
    std::vector<std::string> work;
  } kCases[] = {
      {"one block short", {work.begin(), work.begin() + 13}},
      {"an exchange block of another layout", [&] { auto w = work; w[6] = "\"AAMA:M\",2,1,0,4"; return w; }()},
      {"an exchange block with another item count", [&] { auto w = work; w[6] = "\"AAMA:M\",1,2,0,3"; return w; }()},
      {"another dialect", [&] { auto w = work; w[12] = "\"AAMA:M\",-1,0,0,5"; return w; }()},
      {"a block cut short", {work.begin(), work.end() - 1}},
      {"a block more", [&] { auto w = work; w.insert(w.end(), {"\"BF\",0,0,0,0"}); return w; }()},
      {"the text item lost", [&] { auto w = work; w[4] = "1.5,1,8,0,0"; return w; }()},
      {"another kind of block", [&] { auto w = work; w[0] = "\"AAMA:M\",2,2,1,0"; return w; }()},
      {"an unreadable header", [&] { auto w = work; w[0] = "\"BF\",x,2,1,0"; return w; }()},
  };
  for (const auto& c : kCases) {
    Put("Layer8.Mac", journal);
    Put("BF.tmp", c.work);
    messages.clear();
    EXPECT_FALSE(RewriteExchangeBlocks(p)) << c.what;
    EXPECT_EQ(messages, std::vector<int16_t>{1000}) << c.what;
    EXPECT_EQ(Read("Layer8.Mac"), Joined(journal)) << c.what;
  }
  // A journal block cut short, or counting less than nothing, is no match either.
  const struct {
    const char* what;
    std::vector<std::string> journal;
  } kJournals[] = {
      {"a block cut short", {"\"BF\",2,1,0,1", "1,1,0,0,0", "0,0,1,0,0"}},
      {"a negative item count", {"\"BF\",2,-1,0,1", "1,1,0,0,0", "0,0,1,0,0", "1,1,1,0,0"}},
  };
  for (const auto& c : kJournals) {
    Put("Layer8.Mac", c.journal);
    Put("BF.tmp", {"\"BF\",2,1,0,0", "0,0,1,0,0", "1,1,1,0,0", "2,2,2,0,0"});
    messages.clear();
    EXPECT_FALSE(RewriteExchangeBlocks(p)) << c.what;
    EXPECT_EQ(messages, std::vector<int16_t>{1000}) << c.what;
    EXPECT_EQ(Read("Layer8.Mac"), Joined(c.journal)) << c.what;
  }
}

// A block's lines are points or items by their place after its header: a
// block may hold no points, and a point is never taken for a text item.
TEST_F(ExchangeBlocksTest, PointsAndItemsAreTakenByTheirPlaceInTheBlock) {
  const struct {
    const char* what;
    std::vector<std::string> journal, work, rewritten;
  } kCases[] = {
      {"items alone",
       {"\"BF\",0,1,0,4", "1,1,0,0,0", "5,5,2,0,0"},
       {"\"BF\",0,1,0,0", "6,6,2,0,0"},
       {"\"BF\",0,1,0,4", "1,1,0,0,0", "6,6,2,0,0"}},
      {"a point whose third field is the text kind",
       {"\"BF\",1,1,0,4", "1,1,0,0,0", "0,0,9,0,0", "5,5,2,0,0"},
       {"\"BF\",1,1,0,0", "2,2,9,0,0", "6,6,2,0,0"},
       {"\"BF\",1,1,0,4", "1,1,0,0,0", "2,2,9,0,0", "6,6,2,0,0"}},
  };
  for (const auto& c : kCases) {
    Put("Layer8.Mac", c.journal);
    Put("BF.tmp", c.work);
    messages.clear();
    EXPECT_TRUE(RewriteExchangeBlocks(p)) << c.what;
    EXPECT_EQ(messages, std::vector<int16_t>{}) << c.what;
    EXPECT_EQ(Read("Layer8.Mac"), Joined(c.rewritten)) << c.what;
  }
}

// ---- The three size tables --------------------------------------------------

struct SizeSwitchTest : protamsu::testing::ProgramFixture {
  void SetUp() override {
    ProgramFixture::SetUp();
    auto& x = p.grading.ExtraSizeTables;
    x[0].ExtraSizeCount = 2;
    x[0].ExtraSizeNames = {"160", "170"};
    x[0].ExtraCurrentSize = x[0].ExtraBaseSize = 2;
    x[0].ExtraCodeCount = 1;
    x[0].ExtraCodeNames = {"Chest"};
    x[0].Value(1, 1) = 80, x[0].Value(1, 2) = 84;
    x[1].ExtraSizeCount = 3;
    x[1].ExtraSizeNames = {"84", "88", "92"};
    x[1].ExtraCurrentSize = x[1].ExtraBaseSize = 1;
    x[1].ExtraCodeCount = 1;
    x[1].ExtraCodeNames = {"Waist"};
    x[1].Value(1, 1) = 60, x[1].Value(1, 2) = 64, x[1].Value(1, 3) = 68;
    // The main table: two combined sizes out of order, a code Chest and
    // a code Hip whose values must stay with their size names.
    auto& s = p.sizeTable;
    s.SizeCount = 2;
    s.SizeNames = {"170-92", "160-84"};
    s.CodeCount = 2;
    s.CodeNames = {"Hip", "Chest"};
    s.Value(1, 1) = 106, s.Value(1, 2) = 96;
    s.CurrentSize = s.BaseSize = 1;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> n;
    for (int16_t i = 1; i <= p.sizeTable.SizeCount; ++i) n.push_back(SizeName(p, i));
    return n;
  }
};

TEST_F(SizeSwitchTest, BackToTheMainTableTheSizesAreTheCombinations) {
  SwitchSizeTable(p, 1);
  EXPECT_EQ(Names(), (std::vector<std::string>{"160", "170"}));
  EXPECT_EQ(p.sizeTable.CurrentSize, 2);
  EXPECT_EQ(CodeName(p, 1), "Chest");
  EXPECT_EQ(p.sizeTable.Value(1, 2), 84);
  SwitchSizeTable(p, 0);
  auto& s = p.sizeTable;
  EXPECT_EQ(s.ActiveSizeTable, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"160-84", "160-88", "160-92", "170-84", "170-88", "170-92"}));
  EXPECT_EQ(s.CurrentSize, 4);
  EXPECT_EQ(s.BaseSize, 4);
  const float hip[] = {96, 0, 0, 0, 0, 106};
  for (int16_t i = 1; i <= 6; ++i) EXPECT_EQ(s.Value(1, i), hip[i - 1]) << i;
  // The extra table was parked with what it held.
  EXPECT_EQ(p.grading.ExtraSizeTables[0].ExtraCodeNames, std::vector<std::string>{"Chest"});
  EXPECT_EQ(p.grading.ExtraSizeTables[0].Value(1, 2), 84);
}

// The size made current in an extra table is the one its table holds when
// parked, and the combined size of the main table follows it.
TEST_F(SizeSwitchTest, TheSizeChosenInAnExtraTableStaysWithIt) {
  SwitchSizeTable(p, 1);
  p.sizeTable.CurrentSize = p.sizeTable.BaseSize = 1;
  SwitchSizeTable(p, 0);
  EXPECT_EQ(p.grading.ExtraSizeTables[0].ExtraCurrentSize, 1);
  EXPECT_EQ(p.sizeTable.CurrentSize, 1);
  EXPECT_EQ(SizeName(p, p.sizeTable.CurrentSize), "160-84");
}

// With one extra table of a single size the main sizes are still its
// combinations; with the first table empty they are the second's sizes.
TEST_F(SizeSwitchTest, BackToTheMainTableTheSizesComeFromTheTablesHoldingSizes) {
  auto& x = p.grading.ExtraSizeTables;
  x[0].ExtraSizeCount = 1;
  x[0].ExtraSizeNames = {"160"};
  x[0].ExtraCurrentSize = x[0].ExtraBaseSize = 1;
  SwitchSizeTable(p, 2);
  SwitchSizeTable(p, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"160-84", "160-88", "160-92"}));
  x[0].ExtraSizeCount = 0;
  SwitchSizeTable(p, 2);
  SwitchSizeTable(p, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"84", "88", "92"}));
}

// The size window's options show the table in use, and the combined option
// is red only while both extra tables hold sizes.
TEST_F(SizeSwitchTest, TheSizeWindowShowsTheTableInUse) {
  ui::Register(t.ui, "SizeFrm", [](ui::Form& f) {
    f.Add(ui::Kind::OptionButton, "Co");
    for (int16_t k = 0; k <= 2; ++k) f.Add(ui::Kind::OptionButton, "NumTpy", nullptr, k);
  });
  ui::Form& size = ui::Load(t.ui, "SizeFrm");
  // The first table picked while the main one cannot be parked (a folder in
  // its work file's place): the options show the main table again.
  std::filesystem::create_directories(temp / "Temp.Siz");
  size.Get("NumTpy", 0).value = 0;
  size.Get("NumTpy", 1).value = 1;
  SwitchSizeTable(p, 1);
  EXPECT_EQ(size.Get("NumTpy", 0).value, 1);
  EXPECT_EQ(size.Get("NumTpy", 1).value, 0);
  std::filesystem::remove(temp / "Temp.Siz");
  messages.clear();
  auto& x = p.grading.ExtraSizeTables;
  x[1].ExtraSizeCount = 1;
  x[1].ExtraSizeNames = {"84"};
  SwitchSizeTable(p, 1);
  SelectMainSizeTable(p);
  EXPECT_EQ(size.Get("NumTpy", 0).value, 1);
  EXPECT_EQ(size.Get("NumTpy", 1).value, 0);
  EXPECT_EQ(size.Get("NumTpy", 2).value, 0);
  EXPECT_EQ(size.Get("Co").backColor, 255);  // red
  SwitchSizeTable(p, 1);
  CombineExtraTables(p);
  EXPECT_EQ(size.Get("Co").value, 1);
  x[1].ExtraSizeCount = 0;
  ColourCombinedOption(p);
  EXPECT_EQ(size.Get("Co").backColor, 0xC0FFC0);  // light green
}

TEST_F(SizeSwitchTest, TheActiveTableIsLeftAlone) {
  p.sizeTable.SizeModified = 0;
  SwitchSizeTable(p, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"170-92", "160-84"}));
  EXPECT_EQ(p.sizeTable.SizeModified, 0);
  EXPECT_EQ(Read("Temp.Siz"), "");
}

TEST_F(SizeSwitchTest, AnExtraTableEndingInAnEmptyNameIsIgnored) {
  p.grading.ExtraSizeTables[1].ExtraSizeNames[2].clear();
  SwitchSizeTable(p, 1);
  SwitchSizeTable(p, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"160", "170"}));
  EXPECT_EQ(p.grading.ExtraSizeTables[1].ExtraSizeCount, 0);
}

TEST_F(SizeSwitchTest, CombiningFillsTheMainCodeOfTheSameName) {
  CombineExtraTables(p);
  auto& s = p.sizeTable;
  EXPECT_EQ(s.ActiveSizeTable, 0);
  EXPECT_EQ(s.SizeCount, 6);
  ASSERT_EQ(s.CodeCount, 3);
  EXPECT_EQ(CodeName(p, 2), "Chest");
  EXPECT_EQ(CodeName(p, 3), "Waist");
  const float chest[] = {80, 80, 80, 84, 84, 84}, waist[] = {60, 64, 68, 60, 64, 68};
  for (int16_t i = 1; i <= 6; ++i) {
    EXPECT_EQ(s.Value(2, i), chest[i - 1]) << i;
    EXPECT_EQ(s.Value(3, i), waist[i - 1]) << i;
  }
}

TEST_F(SizeSwitchTest, CombiningNeedsSizesInBothExtraTables) {
  p.grading.ExtraSizeTables[1].ExtraSizeCount = 0;
  CombineExtraTables(p);
  EXPECT_EQ(Names(), (std::vector<std::string>{"170-92", "160-84"}));
}

// A main table whose work file cannot be written (a folder in its place)
// stays active and whole; an extra table parked on a full disk (a file size
// limit stands in) goes to its store as held, not as its older work file.
TEST_F(SizeSwitchTest, ATableThatCannotBeParkedIsNotLost) {
  std::filesystem::create_directories(temp / "Temp.Siz");
  SwitchSizeTable(p, 1);
  EXPECT_EQ(p.sizeTable.ActiveSizeTable, 0);
  EXPECT_EQ(Names(), (std::vector<std::string>{"170-92", "160-84"}));
  EXPECT_EQ(p.sizeTable.Value(1, 1), 106);
  EXPECT_EQ(messages, std::vector<int16_t>{1000});

  std::filesystem::remove(temp / "Temp.Siz");
  SwitchSizeTable(p, 1);
  ASSERT_EQ(p.sizeTable.ActiveSizeTable, 1);
  p.sizeTable.Value(1, 2) = 86;  // edited while active
  WriteHost(temp / "Temp1.Siz", "6\r\n1,1,1,0,10,0,0\r\n\"Old\"\r\n\"Stale\"\r\n1\r\n");
  {
    const protamsu::testing::FullDisk disk(10);
    SwitchSizeTable(p, 0);
  }
  EXPECT_EQ(p.sizeTable.ActiveSizeTable, 0);
  ExtraSizeTable& x = p.grading.ExtraSizeTables[0];
  EXPECT_EQ(x.ExtraSizeNames, (std::vector<std::string>{"160", "170"}));
  EXPECT_EQ(x.ExtraCodeNames, std::vector<std::string>{"Chest"});
  EXPECT_EQ(x.Value(1, 2), 86);
  EXPECT_EQ(Names(), (std::vector<std::string>{"160-84", "160-88", "160-92", "170-84", "170-88", "170-92"}));
}

}  // namespace
}  // namespace tamsu::grading
