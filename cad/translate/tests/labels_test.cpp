// The label verbs: name, category and annotation labels placed
// automatically or at a point, removed by an empty text; the -52 record
// before them and its replay; the quantity, the style and the label
// settings; the colour of a label from the journal's colour step; refusals
// that leave store, journal and text store as they were; the replay making
// the same in the base size and in another.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "cad/translate/tests/translate_fixture.h"
#include "common/vb_text_file.h"
#include "platform/paths.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using Steps = std::vector<protamsu::testing::CommandDriver::Step>;
constexpr int16_t P = cmd::kStepPoint, N = cmd::kStepValue, S = cmd::kStepString;

struct Labels : translatetest::TranslateFixture {
  int16_t h = 0;
  void SetUp() override {
    TranslateFixture::SetUp();
    Build({{"0,0", 1}, {"40,0", 1}, {"40,30", 1}, {"0,30", 1}});
    Select();
    h = Last();
    p.settings.PieceNameSize = 12;
    p.settings.PieceNameAngle = 0;
    records = p.geomutil.Texts.TextStoreCount;
  }
  float records = 0;  // the text store's count before the label commands
  void Run(const std::string& verb, std::vector<int16_t> kinds, const std::vector<std::string>& input) {
    if (kinds.empty()) {  // a command without steps runs at once
      cmd::ClearCommand(p);
      p.command.record.CommandName = "Tan_" + verb;
      p.command.record.StepCount = 0;
      cmd::BeginCommand(p);
      cmd::ExecuteCommand(p);
      return;
    }
    Steps steps;
    for (int16_t k : kinds) steps.emplace_back(k);
    run.Define("Tan_" + verb, std::span<const protamsu::testing::CommandDriver::Step>(steps.data(), steps.size()));
    Answer(input);
  }
  float Label(int k) const {
    const int16_t e = Service(h, 4);
    return k == 0 ? p.store.ElemX[e] : k == 1 ? p.store.ElemY[e] : p.store.ElemValue[e];
  }
  // Every regeneration takes new text records, as a regrade does; started
  // from the count the live commands started from, it must give the same
  // store and the same records.
  void Regenerate() {
    p.geomutil.Texts.TextStoreCount = records;
    replay.Regenerate();
    h = Last();
  }
  void ExpectReplaysAlike() {
    cmd::ClearCommand(p);
    const std::vector<std::string> journal = run.Journal();
    const std::string live = store::DumpStore(p), text = TextFile();
    for (int pass = 0; pass < 2; ++pass) {
      Regenerate();
      EXPECT_EQ(store::DumpStore(p), live) << pass;
      EXPECT_EQ(TextFile(), text) << pass;
    }
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_EQ(run.Journal(), journal);
    // Another size: the labels are laid again the same way.
    p.sizeTable.CurrentSize = 2;
    Regenerate();
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_EQ(TextFile(), text);
    p.sizeTable.CurrentSize = 1;
  }
  void WriteJournal(const std::vector<std::string>& lines) {
    vb::TextWriter out(store::LayerMacroFile(8), vb::TextWriter::Mode::Replace);
    for (const std::string& line : lines) out.Print(line);
    out.Close();
  }
};

TEST_F(Labels, AutomaticLabelsKeepTheRecordedHeight) {
  Run("PcsName", {S}, {"  FRONT  "});
  EXPECT_EQ(Record(Label(0)), "FRONT'`-12'`0'`0'`0");
  const std::vector<std::string> j = run.Journal();
  ASSERT_GE(j.size(), 3u);
  EXPECT_EQ(j[j.size() - 3], "-52,12,0") << "the height goes before the command";
  Run("PcsCategory", {S}, {"LINING"});
  EXPECT_EQ(Record(Label(1)), "LINING'`-12'`0'`0'`0");
  p.settings.PieceNameSize = 7;
  Run("PcsAnnotation", {S}, {" CUT 2 "});
  EXPECT_EQ(Record(Label(2)), "CUT 2'`-7'`0'`0'`0") << "the annotation always keeps its parameters";
  ExpectReplaysAlike();
  EXPECT_EQ(Record(Label(0)), "FRONT'`-12'`0'`0'`0") << "replayed with the journaled height";
  Select();
  p.command.MacroLayer = 0;  // an unjournaled layer: the bare text, no -52
  const std::vector<std::string> journaled = run.Journal();
  Run("PcsSubName", {S}, {"SHELL"});
  EXPECT_EQ(Record(Label(1)), "SHELL");
  EXPECT_EQ(run.Journal(), journaled);
}

TEST_F(Labels, AnEmptyTextRemovesTheLabelAndTakesNoRecord) {
  Run("PcsName", {S}, {"FRONT"});
  ASSERT_NE(Label(0), 0);
  const float count = p.geomutil.Texts.TextStoreCount;
  for (const char* verb : {"PcsName", "PcsName1"}) {
    SCOPED_TRACE(verb);
    if (std::string(verb) == "PcsName1") Run(verb, {S, P}, {"   ", "10,10"});
    else Run(verb, {S}, {"   "});
    EXPECT_EQ(Label(0), 0);
    EXPECT_EQ(p.geomutil.Texts.TextStoreCount, count);
  }
  ExpectReplaysAlike();
  EXPECT_EQ(Label(0), 0);
}

TEST_F(Labels, PlacedLabelsKeepTheirPointHeightAndAngle) {
  p.settings.PieceNameSize = 12.5f;
  p.settings.PieceNameAngle = 90;
  Run("PcsName1", {S, P}, {" BACK ", "30.5,12"});
  EXPECT_EQ(Record(Label(0)), "BACK'`12.5'`90'`30.5'`12");
  Run("PcsAnnotation1", {S, P}, {"KEEP", "5,6"});
  EXPECT_EQ(Record(Label(2)), "KEEP'`12.5'`90'`5'`6");
  // The typed variant: its own height and angle, the text as typed, no -52.
  const size_t lines = run.Journal().size();
  Run("PcsSubNames", {N, N, P, S}, {"4", "45", "8,9", " SIDE"});
  EXPECT_EQ(Record(Label(1)), " SIDE'`4'`45'`8'`9");
  const std::vector<std::string> j = run.Journal();
  for (size_t i = lines; i < j.size(); ++i) EXPECT_NE(j[i].rfind("-52,", 0), 0u) << j[i];
  ExpectReplaysAlike();
  EXPECT_EQ(Record(Label(1)), " SIDE'`4'`45'`8'`9");
  Select();
  p.settings.AngleFactor = 1;  // radians
  Run("PcsNames", {N, N, P, S}, {"3", "1.5707963", "1,2", "F"});
  const std::vector<float> at = Placement(Label(0));
  ASSERT_EQ(at.size(), 4u);
  EXPECT_NEAR(at[1], 90, 1e-3);
}

TEST_F(Labels, TheReplayTakesTheHeightOfTheRecordOrTheBareText) {
  Run("PcsName", {S}, {"FRONT"});
  cmd::ClearCommand(p);
  std::vector<std::string> lines = run.Journal();
  std::vector<std::string> negative = lines, none;
  for (std::string& l : negative)
    if (l == "-52,12,0") l = "-52,-7,30";
  WriteJournal(negative);
  Regenerate();
  EXPECT_EQ(Record(Label(0)), "FRONT'`-7'`0'`0'`0") << "the height made positive, then negated";
  EXPECT_EQ(p.settings.PieceNameSize, 7);
  EXPECT_EQ(p.settings.PieceNameAngle, 30);
  for (const std::string& l : lines)
    if (l.rfind("-52,", 0) != 0) none.push_back(l);
  WriteJournal(none);
  Regenerate();
  EXPECT_EQ(Record(Label(0)), "FRONT") << "no -52 on a replay: the bare text";
}

TEST_F(Labels, TheColourStepColoursAnExistingLabel) {
  p.settings.PieceNameAngle = 0;
  Run("PcsName1", {S, P}, {"FRONT", "3,4"});
  const float name = Label(0);
  p.translate.LabelColour = 0x0000FF;
  Run("PcsNameColor", {}, {});
  EXPECT_EQ(Record(name), "FRONT'`12'`0'`3'`4'`255");
  p.translate.LabelColour = 65280;
  Run("PcsNameColor", {}, {});
  EXPECT_EQ(Record(name), "FRONT'`12'`0'`3'`4'`65280") << "an earlier colour is replaced";
  const std::string text = TextFile();
  Run("PcsCtgyColor", {}, {});
  EXPECT_EQ(Label(1), 0);
  EXPECT_EQ(TextFile(), text) << "no category: nothing";
  // A journal's colour step (line 21) is read as a step into the colour.
  cmd::ClearCommand(p);
  std::vector<std::string> lines = run.Journal(), out;
  for (const std::string& l : lines) {
    out.push_back(l);
    if (l.find("\"Tan_PcsNameColor\"") != std::string::npos) out.push_back("21,16711680");
  }
  WriteJournal(out);
  p.translate.LabelColour = 0;
  Regenerate();
  EXPECT_EQ(p.translate.LabelColour, 16711680);
  EXPECT_EQ(Record(Label(0)), "FRONT'`12'`0'`3'`4'`16711680");
  // The annotation takes its own colour; the name keeps its.
  Select();
  Run("PcsAnnotation", {S}, {"NOTE"});
  p.translate.LabelColour = 65280;
  Run("PcsAnnoColor", {}, {});
  EXPECT_EQ(Record(Label(2)), "NOTE'`-12'`0'`0'`0'`65280");
  EXPECT_EQ(Record(Label(0)), "FRONT'`12'`0'`3'`4'`16711680");
}

TEST_F(Labels, QuantityStyleAndSettings) {
  Run("PcsQuantity", {N}, {"-2"});
  EXPECT_EQ(p.store.ElemValue[Service(h, 3)], -2);
  const size_t lines = run.Journal().size();
  Run("Style", {S}, {"S1"});
  EXPECT_EQ(p.files.StyleName, "S1");
  p.settings.AngleFactor = 1;
  Run("PcsNamePara", {N, N}, {"9", "1.5707963"});
  p.settings.AngleFactor = 0;
  EXPECT_EQ(p.settings.PieceNameSize, 9);
  EXPECT_NEAR(p.settings.PieceNameAngle, 90, 1e-3);
  EXPECT_EQ(run.Journal().size(), lines) << "the style and the label settings are not journaled";
  Run("LtfFontPara", {N}, {"2"});
  EXPECT_EQ(p.settings.PieceNameTextKind, 2);
  EXPECT_GT(run.Journal().size(), lines);
  ExpectReplaysAlike();
  EXPECT_EQ(p.store.ElemValue[Service(h, 3)], -2);
}

TEST_F(Labels, RefusalsLeaveEverythingAsItWas) {
  Run("PcsName", {S}, {"FRONT"});
  cmd::ClearCommand(p);
  const std::string store = store::DumpStore(p), text = TextFile();
  const std::vector<std::string> journal = run.Journal();
  const float count = p.geomutil.Texts.TextStoreCount;
  // No piece selected.
  const int16_t selected = p.store.CurrentObject;
  p.store.CurrentObject = 0;
  for (const char* verb : {"PcsName", "PcsQuantity", "PcsNameColor", "PcsAnnotation"}) {
    SCOPED_TRACE(verb);
    p.command.record.CommandVerb = verb;
    p.command.record.CommandDone = 0;
    p.command.input.StepText[0] = "BACK";
    p.command.input.StepValue[0] = 3;
    translate::RunTranslationCommand(p);
    EXPECT_EQ(p.command.record.CommandDone, 0);
  }
  p.store.CurrentObject = selected;
  EXPECT_EQ(store::DumpStore(p), store);
  // The text store full.
  p.geomutil.Texts.TextStoreCount = static_cast<float>(geomutil::kMaxTextRecord);
  messages.clear();
  Run("PcsName1", {S, P}, {"BACK", "1,1"});
  EXPECT_EQ(messages, std::vector<int16_t>{translate::kMsgTextStoreFull});
  p.geomutil.Texts.TextStoreCount = count;
  EXPECT_EQ(store::DumpStore(p), store);
  EXPECT_EQ(run.Journal(), journal);
  EXPECT_EQ(TextFile(), text);

  // A file that cannot be written (it stands as a folder): the text store
  // for a new label or a new colour, the journal for the label's heights,
  // whose text record is then given back for the next label to take. Each
  // says so and journals nothing.
  const std::filesystem::path kTexts = platform::HostPath(geomutil::kTextStorePath),
                              kJournal = platform::HostPath(store::LayerMacroFile(8));
  const struct {
    const char* name;
    std::filesystem::path file;
    const char* verb;
    std::vector<int16_t> kinds;
    std::vector<std::string> input;
  } kUnwritable[] = {{"a new label", kTexts, "PcsName1", {S, P}, {"BACK", "1,1"}},
                     {"a new colour", kTexts, "PcsNameColor", {}, {}},
                     {"the heights", kJournal, "PcsCategory", {S}, {"LINING"}}};
  for (const auto& c : kUnwritable) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> before = run.Journal();
    const std::filesystem::path kept = c.file.string() + ".kept";
    std::filesystem::rename(c.file, kept);
    std::filesystem::create_directory(c.file);
    messages.clear();
    p.translate.LabelColour = 255;
    Run(c.verb, c.kinds, c.input);
    EXPECT_EQ(p.command.record.CommandDone, 0);
    cmd::ClearCommand(p);
    std::filesystem::remove(c.file);
    std::filesystem::rename(kept, c.file);
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(p.geomutil.Texts.TextStoreCount, count) << "no record kept";
    EXPECT_EQ(run.Journal(), before);
    if (c.file == kTexts) {
      EXPECT_EQ(TextFile(), text);
    }
    Select();
  }
}

}  // namespace
