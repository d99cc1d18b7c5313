// Text objects and the text commands: made line by line from the palette,
// framed, given arrows, edited, and replayed from the journal into the same
// elements; the frame box of each direction; the text font and its records.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/drafting/drafting.h"
#include "cad/drafting/texts.h"
#include "cad/words/messages.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/glyphs.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/replay.h"
#include "cad/store/element_store.h"
#include "testing/replay_harness.h"

namespace tamsu::drafting {
namespace {

using testing::DraftingTest;

struct TextsTest : DraftingTest {
  void SetUp() override {
    DraftingTest::SetUp();
    RegisterDrawers(p);
    grading::RegisterReplayRecords(p);
    RegisterTextRecords(p);
    p.settings.PieceStyleFont.FaceName = "DejaVu Sans";
    auto& s = p.settings;
    s.TextDirection = 0;
    s.TextCharSpacing = 0.2f;
    s.TextLineSpacing = 0.5f;
    s.TextWidth = 0.5f;
    s.TextHeight = 0.7f;
    s.TextAngle = 0;
    s.TextKind = 1;  // the stroke font: no font files needed to draw
  }

  void Press(std::string_view control) { PressTextButton(p, control); }

  // Types an anchor and the lines as "Input Text" takes them.
  void Enter(std::string_view anchor, std::initializer_list<std::string_view> lines) {
    Press("EntTex");
    run.Type(anchor);
    for (std::string_view l : lines) run.Type(l);
    command::ClearCommand(p);
  }

  // The texts of the current layer, in ring order.
  // Text "A" at the origin with a two-point arrow from 5,5 to 10,5.
  int16_t TextWithAnArrow() {
    Enter("0,0", {"A"});
    const int16_t h = Texts().back();
    Select(h);
    Press("TexArrow");
    for (const char* pt : {"5,5", "10,5"}) run.Type(pt);
    command::ClearCommand(p);
    return h;
  }
  std::vector<int16_t> Texts() const {
    std::vector<int16_t> out;
    const auto& s = p.store;
    const int16_t l = p.layers.CurrentLayer;
    int16_t h = p.layers.LayerObjectFirst[l];
    if (h == 0) return out;
    for (int n = 0; n < 1000; ++n) {
      if (s.ElemType[h] == store::KindText) out.push_back(h);
      if (h == p.layers.LayerObjectLast[l]) break;
      h = store::NextObjectHeader(s, h);
    }
    return out;
  }
  // The elements of text h after its font vertex, by type.
  std::vector<int16_t> Elements(int16_t h, int16_t type) const {
    std::vector<int16_t> out;
    const auto& s = p.store;
    const int16_t end = store::ObjectEnd(s, h);
    for (int16_t e = store::ServiceElement(s, h, 4); e != end;) {
      e = s.ElemNext[e];
      if (s.ElemType[e] == type) out.push_back(e);
    }
    return out;
  }
  std::vector<std::string> Lines(int16_t h) {
    std::vector<std::string> out;
    for (int16_t e : Elements(h, store::ElemTextLine)) out.push_back(geomutil::ReadTextRecord(p, p.store.ElemX[e]));
    return out;
  }
  int Count(const std::vector<std::string>& lines, std::string_view prefix) const {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(prefix); }));
  }
  void Select(int16_t h) { p.store.CurrentObject = h; }
};

TEST_F(TextsTest, InputTextMakesOneObjectLineByLineAndJournalsItsParametersOnce) {
  Press("EntTex");
  run.Type("10,20");
  for (std::string_view l : {"FRONT", "", "CUT 2"}) run.Type(l);
  const std::vector<int16_t> texts = Texts();
  ASSERT_EQ(texts.size(), 1u);
  const int16_t h = texts[0];
  EXPECT_EQ(Lines(h), (std::vector<std::string>{"FRONT", "", "CUT 2"}));
  // The work point waits where a fourth line would begin: three lines of
  // height + line spacing below the anchor.
  EXPECT_FLOAT_EQ(p.drafting.WorkPointX, 10);
  EXPECT_NEAR(p.drafting.WorkPointY, 20 - 3 * 1.2f, 1e-5);
  const std::vector<std::string> j = NewLines();
  EXPECT_EQ(Count(j, "-25,"), 1) << "the parameters go with the first line only";
  EXPECT_EQ(Count(j, "-20,"), 1) << "the settings' font is taken up once";
  EXPECT_EQ(j[0], "-20,-2000,0,400,0,0,1,34,\"DejaVu Sans\"") << "the face name without its NUL padding";
  EXPECT_EQ(j[1], "-25,0,0.2,0.5,0.5,0.7,0,1");
  EXPECT_EQ(p.drafting.TextFontActive, 1);
  command::ClearCommand(p);
  // The extent is the frame box: from a line above the anchor to below the last.
  EXPECT_NEAR(p.store.ElemY[store::ServiceElement(p.store, h, 1)], 20 + 1.2f, 1e-5);
  EXPECT_NEAR(p.store.ElemX[store::ServiceElement(p.store, h, 1)], 20 + 1.2f - 3 * 1.2f, 1e-5);
}

TEST_F(TextsTest, InputTextWithoutAFontIsRefused) {
  p.settings.PieceStyleFont.FaceName.clear();
  Press("EntTex");
  EXPECT_EQ(messages, (std::vector<int16_t>{kMsgNoTextFont}));
  EXPECT_TRUE(p.command.record.CommandName.empty());
  EXPECT_TRUE(NewLines().empty());
}

TEST_F(TextsTest, FrameBoxOfEachDirection) {
  // One line of two characters, w 0.5, h 0.7, spacings 0.2 and 0.5: half an
  // advance 0.35, half a line 0.6.
  struct Case {
    int16_t direction;
    std::array<float, 4> x, y;
  } cases[] = {
      {0, {0, 0.7f, 0.7f, 0}, {1.2f, 1.2f, 0, 0}},
      {1, {0, -0.7f, -0.7f, 0}, {1.2f, 1.2f, 0, 0}},
      {2, {0.6f, 0.6f, 0, 0}, {0, -1.4f, -1.4f, 0}},
      {3, {0.6f, 0.6f, 0, 0}, {0, 1.4f, 1.4f, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.direction);
    p.settings.TextDirection = c.direction;
    Enter("0,0", {"AB"});
    const int16_t h = Texts().back();
    ASSERT_TRUE(ComputeTextFrame(p, h));
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_NEAR(p.elementTexts.TextBoxX[i], c.x[i], 1e-5) << i;
      EXPECT_NEAR(p.elementTexts.TextBoxY[i], c.y[i], 1e-5) << i;
    }
    p.drafting.SavedTextFont.EditLine = 0;
    Press("DelTex");
    run.Click(0.3f, 0.3f);
  }
  EXPECT_FALSE(ComputeTextFrame(p, 0));
}

TEST_F(TextsTest, DirectionsAdvanceTheWorkPointByTheirLineVector) {
  // After one line the work point moves by (bx, -by): down for directions 0
  // and 1, left (columns from right to left) for 2 and 3, where width and
  // height are exchanged.
  const std::array<std::array<float, 2>, 4> moved = {{{0, -1.2f}, {0, -1.2f}, {-1.0f, 0}, {-1.0f, 0}}};
  for (int16_t d = 0; d < 4; ++d) {
    SCOPED_TRACE(d);
    p.settings.TextDirection = d;
    Enter("5,5", {"XY"});
    EXPECT_NEAR(p.drafting.WorkPointX, 5 + moved[static_cast<size_t>(d)][0], 1e-5);
    EXPECT_NEAR(p.drafting.WorkPointY, 5 + moved[static_cast<size_t>(d)][1], 1e-5);
  }
}

TEST_F(TextsTest, FrameWithoutLinesCollapsesOntoItsFirstCorner) {
  Enter("3,4", {"A"});
  const int16_t h = Texts().back();
  for (int16_t e : Elements(h, store::ElemTextLine)) {
    Select(h);
    store::DeleteObjectVertex(p, e);
  }
  ASSERT_TRUE(ComputeTextFrame(p, h));
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(p.elementTexts.TextBoxX[i], 3);
    EXPECT_NEAR(p.elementTexts.TextBoxY[i], 4 + 1.2f, 1e-5);
  }
}

TEST_F(TextsTest, EditTextPastTheLastLineAddsLines) {
  Enter("0,0", {"ONE", "TWO"});
  const int16_t h = Texts().back();
  Select(h);
  Press("EditTex");
  EXPECT_EQ(geomutil::MainWindowControl(p, "Kbd")->text, "ONE") << "the first line offered for editing";
  for (std::string_view l : {"1", "2", "3", "4"}) run.Type(l);
  EXPECT_EQ(Lines(h), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_EQ(store::ObjectEnd(p.store, h), Elements(h, store::ElemTextLine).back()) << "the end is put back";
}

TEST_F(TextsTest, EditAndMoveNeedASelectedText) {
  for (std::string_view control : {"EditTex", "MoveTex", "AddFrame"}) {
    messages.clear();
    p.store.CurrentObject = 0;
    Press(control);
    EXPECT_EQ(messages, (std::vector<int16_t>{14})) << control;
  }
}

TEST_F(TextsTest, ArrowOfThreePointsHasOneHeadAtItsEnd) {
  Enter("0,0", {"A"});
  const int16_t h = Texts().back();
  Select(h);
  Press("TexArrow");
  run.Type("5,5");
  run.Type("10,5");
  run.Type("10,10");
  command::ClearCommand(p);
  std::vector<float> values;
  for (int16_t e : Elements(h, store::ElemOutlineVertex)) values.push_back(p.store.ElemValue[e]);
  EXPECT_EQ(values, (std::vector<float>{0, 1, 2}));
}

TEST_F(TextsTest, DeleteArrowPickedOnItsMiddleStrokeRemovesThatArrowOnly) {
  Enter("0,0", {"A"});
  const int16_t h = Texts().back();
  for (auto pts : {std::array<const char*, 3>{"5,5", "10,5", "10,10"}, std::array<const char*, 3>{"-5,-5", "-10,-5", "-10,-10"}}) {
    Select(h);
    Press("TexArrow");
    for (const char* pt : pts) run.Type(pt);
    command::ClearCommand(p);
  }
  ASSERT_EQ(Elements(h, store::ElemOutlineVertex).size(), 6u);
  Select(h);
  Press("DelTexArrow");
  run.Click(10, 7);  // the middle stroke of the first arrow
  const std::vector<int16_t> left = Elements(h, store::ElemOutlineVertex);
  ASSERT_EQ(left.size(), 3u);
  EXPECT_FLOAT_EQ(p.store.ElemX[left[0]], -5);
  EXPECT_FLOAT_EQ(p.store.ElemX[left[2]], -10);
}

TEST_F(TextsTest, DeleteArrowOfAVersionFourDrawingTakesTheTextOfThePick) {
  const int16_t h = TextWithAnArrow();
  ASSERT_EQ(Elements(h, store::ElemOutlineVertex).size(), 2u);
  // Drawings of version 4 name the text by the pick itself, nothing selected.
  p.files.GraphFileVersion = 4;
  p.store.CurrentObject = 0;
  auto& in = p.command.input;
  in.StepPickObject[0] = h;
  in.StepPickElement[0] = Elements(h, store::ElemOutlineVertex).back();
  auto& r = p.command.record;
  r.CommandName = "Txt_DelTexArrow";
  r.CommandVerb = "DelTexArrow";
  r.CurrentStep = 1;
  RunTextCommand(p);
  EXPECT_EQ(r.CommandDone, 1);
  EXPECT_TRUE(Elements(h, store::ElemOutlineVertex).empty());
  EXPECT_EQ(Lines(h), (std::vector<std::string>{"A"}));
}

TEST_F(TextsTest, VaryTextParametersTakesAWholeDirectionAndIsNotJournaled) {
  Press("VaryTexPara");
  for (const char* v : {"2", "0.1", "0.2", "1", "2", "30"}) run.Type(v);
  EXPECT_EQ(p.settings.TextDirection, 2);
  EXPECT_FLOAT_EQ(p.settings.TextHeight, 2);
  EXPECT_FLOAT_EQ(p.settings.TextAngle, 30);
  EXPECT_TRUE(NewLines().empty());
  // The executor's own rule, whatever reaches it.
  struct Case {
    float direction;
    int16_t expected;
  } cases[] = {{4, 0}, {0.5f, 0}, {-1, 0}, {3.7f, 3}, {1, 1}};
  for (const Case& c : cases) {
    auto& r = p.command.record;
    r.CommandName = "Txt_VaryTexPara";
    r.CommandVerb = "VaryTexPara";
    p.command.input.StepValue[0] = c.direction;
    RunTextCommand(p);
    EXPECT_EQ(p.settings.TextDirection, c.expected) << c.direction;
    EXPECT_EQ(p.command.MacroLayer, 0);
  }
  p.settings.AngleFactor = 1;  // angles typed in radians
  p.command.input.StepValue[5] = 1.5708f;
  RunTextCommand(p);
  EXPECT_NEAR(p.settings.TextAngle, 90, 1e-3);
}

TEST_F(TextsTest, GetParametersThenInputTakesThePickedSizesButTheCurrentFont) {
  p.settings.TextDirection = 2;
  p.settings.TextHeight = 3;
  Enter("0,0", {"AB"});
  p.settings.TextDirection = 0;
  p.settings.TextHeight = 1;
  Press("GetTexPara");
  run.Click(0.3f, -0.3f);
  EXPECT_EQ(p.settings.TextDirection, 2);
  EXPECT_FLOAT_EQ(p.settings.TextHeight, 3);
}

TEST_F(TextsTest, EveryCommandReplaysIntoTheSameElements) {
  p.layers.LayerInUse[8] = 1;  // a layer drawn on
  // A replay writes the texts anew from where the text store stood; the
  // record numbers are the same when it starts from the same place.
  const float records = p.geomutil.Texts.TextStoreCount;
  protamsu::testing::ReplayHarness replay{p};
  Enter("10,20", {"FRONT", "CUT 2"});
  const int16_t t = Texts().back();
  Select(t);
  Press("MoveTex");
  run.Type("12,22");
  command::ClearCommand(p);
  Select(t);
  Press("AddFrame");
  Select(t);
  Press("TexArrow");
  run.Type("30,30");
  run.Type("40,30");
  run.Type("40,40");
  command::ClearCommand(p);
  p.settings.TextAngle = 15;
  p.settings.TextKind = 2;
  Press("EditTexPara");
  run.Click(12.5f, 21.5f);
  command::ClearCommand(p);
  Enter("-50,-50", {"BACK"});
  Press("DelTex");
  run.Click(-49.5f, -49.6f);
  command::ClearCommand(p);
  for (int16_t m : messages) ADD_FAILURE() << "message " << m;
  const std::vector<std::string> journal = replay.Journal();
  const std::string live = store::DumpStore(p);
  for (int pass = 0; pass < 2; ++pass) {
    p.geomutil.Texts.TextStoreCount = records;
    replay.Regenerate();
    EXPECT_EQ(store::DumpStore(p), live) << pass;
  }
  EXPECT_EQ(store::CheckRing(p), "");
  EXPECT_EQ(replay.Journal(), journal);
  EXPECT_TRUE(messages.empty());
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(p.store.ElemNumber[store::ServiceElement(p.store, Texts()[0], 4)], 2) << "the kind edited";
  EXPECT_EQ(Lines(Texts()[0]), (std::vector<std::string>{"FRONT", "CUT 2"}));
}

TEST_F(TextsTest, FontRecordsReadBackOlderPaddedNames) {
  // A journal of an older version carries the NUL padding of the name.
  std::string line = "-20,-2000,0,700,1,136,2,49,\"Courier New";
  line.append(32 - 11, '\0');
  line += "\"";
  {
    std::FILE* f = std::fopen((temp / "Layer8.Mac").c_str(), "ab");
    const std::string text = line + "\r\n";
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  protamsu::testing::ReplayHarness replay{p};
  replay.Regenerate();
  const platform::LogFont& f = p.drafting.TextFontRecord;
  EXPECT_EQ(platform::FaceNameOf(f), "Courier New");
  EXPECT_EQ(f.Weight, 700);
  EXPECT_EQ(f.Italic, 1);
  EXPECT_EQ(f.CharSet, 136);
  EXPECT_EQ(p.drafting.TextFontActive, 1);
  EXPECT_EQ(platform::FaceNameOf(p.drafting.SavedTextFont.Font), "Courier New") << "kept as the font of new lines";
}

TEST_F(TextsTest, FontNameIsPaddedToThirtyTwoAndTheSavedFontComesBackOnlyOnceSaved) {
  std::string name(40, 'F');
  StoreFontName32(p, name);
  EXPECT_EQ(name.size(), 40u);
  EXPECT_EQ(std::string(p.drafting.TextFontRecord.FaceName.begin(), p.drafting.TextFontRecord.FaceName.end()),
            std::string(32, 'F'));
  std::string shortName = "Arial";
  StoreFontName32(p, shortName);
  EXPECT_EQ(shortName, std::string("Arial") + std::string(27, '\0')) << "the caller's name is padded in place";

  p.drafting.TextFontRecord.Weight = 900;
  SaveRestoreTextParams(p, 1);  // nothing saved yet
  EXPECT_EQ(p.drafting.TextFontRecord.Weight, 900);
  SaveRestoreTextParams(p, 0);
  p.drafting.TextFontRecord.Weight = 100;
  SaveRestoreTextParams(p, 1);
  EXPECT_EQ(p.drafting.TextFontRecord.Weight, 900);
}

TEST_F(TextsTest, CancelledFontChoiceKeepsTheFontAndJournalsNothing) {
  Enter("0,0", {"A"});
  const std::vector<std::string> before = run.Journal();
  const platform::LogFont font = p.drafting.TextFontRecord;
  messageRecorder.answer = 0;  // the input box cancelled: no name
  Press("TtfFontPara");
  EXPECT_EQ(messages.back(), words::kMsgFontChoice);
  EXPECT_EQ(p.drafting.TextFontActive, 1);
  EXPECT_EQ(platform::FaceNameOf(p.drafting.TextFontRecord), platform::FaceNameOf(font));
  const std::vector<std::string> after = run.Journal();
  EXPECT_EQ(Count(after, "-20,"), Count(before, "-20,"));
  EXPECT_EQ(p.command.FontDialogOpen, 0);
}

// A family typed in the input box, in any letter case, becomes the text
// font; a name no installed family has says so ("no such font") and
// keeps the font.
TEST_F(TextsTest, ATypedFontFamilyIsTakenAndAnUnknownOneRefused) {
  Enter("0,0", {"A"});
  const platform::LogFont font = p.drafting.TextFontRecord;
  const int16_t active = p.drafting.TextFontActive;
  const std::vector<std::string> journal = run.Journal();
  messages.clear();
  p.messages.MessageInputText = "Nowhere Sans";
  Press("TtfFontPara");
  EXPECT_EQ(messages, (std::vector<int16_t>{words::kMsgFontChoice, words::kMsgNoSuchFont}));
  EXPECT_EQ(platform::FaceNameOf(p.drafting.TextFontRecord), platform::FaceNameOf(font));
  EXPECT_EQ(p.drafting.TextFontActive, active);
  EXPECT_EQ(Count(run.Journal(), "-20,"), Count(journal, "-20,")) << "no font journaled";
  messages.clear();
  p.messages.MessageInputText = " ar pl uming tw ";
  Press("TtfFontPara");
  EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgFontChoice});
  EXPECT_EQ(platform::FaceNameOf(p.drafting.TextFontRecord), "AR PL UMing TW");
  EXPECT_EQ(p.drafting.TextFontActive, 1);
}

TEST_F(TextsTest, FontStandInFindsTheFamilyWhateverTheLetterCase) {
  std::vector<std::string> families = {"DejaVu Sans", "Noto Serif"};
  platform::LogFont f;
  EXPECT_TRUE(platform::ChooseFamilyByName(families, "  noto serif ", f));
  EXPECT_EQ(platform::FaceNameOf(f), "Noto Serif");
  EXPECT_FALSE(platform::ChooseFamilyByName(families, "Nowhere", f));
  EXPECT_EQ(platform::FaceNameOf(f), "Noto Serif");
}

TEST_F(TextsTest, ScratchAllAsksFirstAndDeletesOnlyTexts) {
  Enter("0,0", {"A"});
  Enter("5,5", {"B"});
  messageRecorder.answer = 7;  // No
  Press("ScrAllTex");
  EXPECT_EQ(Texts().size(), 2u);
  messageRecorder.answer = 6;  // Yes
  Press("ScrAllTex");
  EXPECT_TRUE(Texts().empty());
}

TEST_F(TextsTest, DrawingLeavesTheFontAndKindAsTheyWere) {
  Enter("0,0", {"AB"});
  const int16_t h = Texts().back();
  p.drafting.TextFontRecord.Weight = 123;
  p.settings.PieceNameTextKind = 2;
  DrawTextElement(p, h, -1);
  EXPECT_EQ(p.drafting.TextFontRecord.Weight, 123);
  EXPECT_EQ(p.settings.PieceNameTextKind, 2);
  DrawTextElement(p, 0, -1);  // nothing for no text
}

// A text's bounds are its frame's corners, left of the origin as right of
// it, and its centre is the frame's middle.
TEST_F(TextsTest, ATextsBoundsAreItsFrame) {
  for (const char* anchor : {"-60,40", "30,-20"}) {
    SCOPED_TRACE(anchor);
    Enter(anchor, {"ABC", "DE"});
    const int16_t h = Texts().back();
    geomutil::UpdateObjectBounds(p, h);
    ASSERT_TRUE(ComputeTextFrame(p, h));
    const auto& fx = p.elementTexts.TextBoxX;
    const auto& fy = p.elementTexts.TextBoxY;
    const float x0 = *std::min_element(fx.begin(), fx.end()), x1 = *std::max_element(fx.begin(), fx.end());
    const float y0 = *std::min_element(fy.begin(), fy.end()), y1 = *std::max_element(fy.begin(), fy.end());
    ASSERT_LT(x0, x1);
    const int16_t s1 = store::ServiceElement(p.store, h, 1);
    EXPECT_FLOAT_EQ(p.store.ElemX[h], x0);
    EXPECT_FLOAT_EQ(p.store.ElemY[h], x1);
    EXPECT_FLOAT_EQ(p.store.ElemX[s1], y0);
    EXPECT_FLOAT_EQ(p.store.ElemY[s1], y1);
    EXPECT_FLOAT_EQ(p.store.ElemValue[h], (x0 + x1) / 2);
  }
}

// What the drawing area shows of the texts: the black screen's pixels drawn
// over, in drawing units (the home view maps one unit to one pixel).
struct TextsOnScreenTest : TextsTest {
  void SetUp() override {
    TextsTest::SetUp();
    auto& s = p.settings;
    // Square cells and one line: a column's frame takes w and h unexchanged
    // and half a line a line.
    s.TextWidth = 16;
    s.TextHeight = 16;
    s.TextCharSpacing = 4;
    s.TextLineSpacing = 6;
    canvas.BackColor = p.shell.layout.BackgroundColour;
    canvas.Cls();
    // A stroke font of one stroke a character: a capital's diagonal, from
    // the base line's left to the cap height on the right.
    geomutil::StrokeFont& font = p.geomutil.Stroke;
    font.Read = true;
    font.A.assign(static_cast<size_t>(geomutil::kLastStrokeCode - geomutil::kFirstStrokeCode + 1) * geomutil::kStrokeRecordsPerCode, 0);
    font.B = font.A;
    for (size_t first = 0; first < font.A.size(); first += geomutil::kStrokeRecordsPerCode) {
      font.A[first] = 2;
      font.A[first + 1] = -1;
      font.A[first + 2] = 9;
      font.B[first + 2] = 12;
    }
  }
  struct Dot {
    float x, y;
  };
  std::vector<Dot> Drawn() const {
    std::vector<Dot> out;
    for (int32_t py = 0; py < canvas.Height(); ++py)
      for (int32_t px = 0; px < canvas.Width(); ++px)
        if (canvas.PixelColour(px, py) != canvas.BackColor)
          out.push_back({static_cast<float>(canvas.ScaleLeft + px * canvas.ScaleWidth / canvas.Width()),
                         static_cast<float>(canvas.ScaleTop + py * canvas.ScaleHeight / canvas.Height())});
    return out;
  }
  bool DrawnAt(float x, float y) const {
    const platform::PixelPoint q = canvas.ToPixel(x, y);
    return canvas.PixelColour(q.x, q.y) != canvas.BackColor;
  }
  // Drawn pixels within the box x0..x1, y0..y1.
  size_t DrawnWithin(float x0, float y0, float x1, float y1) const {
    size_t n = 0;
    for (const Dot& d : Drawn()) n += d.x >= x0 && d.x <= x1 && d.y >= y0 && d.y <= y1 ? 1 : 0;
    return n;
  }
};

TEST_F(TextsOnScreenTest, ATextIsDrawnInsideItsFrameAndTheFrameRoundItInEveryDirection) {
  for (int16_t d = 0; d < 4; ++d) {
    SCOPED_TRACE(d);
    p.settings.TextDirection = d;
    Enter("-60,40", {"ABC"});
    const int16_t h = Texts().back();
    Select(h);
    Press("AddFrame");
    canvas.Cls();
    DrawTextElement(p, h, -1);
    ASSERT_TRUE(ComputeTextFrame(p, h));
    const auto& fx = p.elementTexts.TextBoxX;
    const auto& fy = p.elementTexts.TextBoxY;
    const float x0 = *std::min_element(fx.begin(), fx.end()), x1 = *std::max_element(fx.begin(), fx.end());
    const float y0 = *std::min_element(fy.begin(), fy.end()), y1 = *std::max_element(fy.begin(), fy.end());
    const std::vector<Dot> dots = Drawn();
    ASSERT_FALSE(dots.empty());
    size_t outside = 0;
    for (const Dot& q : dots) outside += q.x < x0 - 1.5f || q.x > x1 + 1.5f || q.y < y0 - 1.5f || q.y > y1 + 1.5f ? 1 : 0;
    EXPECT_EQ(outside, 0u) << "pixels past the frame box " << x0 << "," << y0 << " .. " << x1 << "," << y1;
    // The lines' strokes fill the box, not only its frame.
    EXPECT_GT(DrawnWithin(x0 + 2, y0 + 2, x1 - 2, y1 - 2), 0u);
    for (size_t i = 0; i < 4; ++i) {
      const size_t j = (i + 1) % 4;
      EXPECT_TRUE(DrawnAt((fx[i] + fx[j]) / 2, (fy[i] + fy[j]) / 2)) << "the middle of the frame's side " << i;
    }
    p.drafting.SavedTextFont.EditLine = 0;
    Press("ScrAllTex");
  }
}

TEST_F(TextsOnScreenTest, MovingATextAndDrawingItsArrowLeaveNoTraces) {
  Enter("-100,50", {"AB"});
  const int16_t h = Texts().back();
  ASSERT_GT(DrawnWithin(-110, 20, -60, 80), 0u);
  Select(h);
  Press("MoveTex");
  run.Type("100,-50");
  command::ClearCommand(p);
  EXPECT_EQ(DrawnWithin(-110, 20, -60, 80), 0u) << "the text is wiped from where it stood";
  EXPECT_GT(DrawnWithin(90, -80, 140, -20), 0u);

  // An arrow of three points: one head, at its end; the corner keeps its
  // line. Its head is a sixth of w + h long: 40, 7 wide each side.
  p.settings.TextWidth = p.settings.TextHeight = 120;
  Select(h);
  Press("TexArrow");
  for (const char* pt : {"0,0", "60,0", "60,60"}) run.Type(pt);
  command::ClearCommand(p);
  for (float x = 2; x <= 58; x += 2) EXPECT_TRUE(DrawnAt(x, 0)) << "the first stroke at " << x;
  for (float y = 2; y <= 58; y += 2) EXPECT_TRUE(DrawnAt(60, y)) << "the second stroke at " << y;
  EXPECT_EQ(DrawnWithin(20, 1.5f, 58, 10) + DrawnWithin(20, -10, 58, -1.5f), 0u) << "no head left at the corner";
  EXPECT_GT(DrawnWithin(52, 20, 58.5f, 58) + DrawnWithin(61.5f, 20, 68, 58), 0u) << "the head at the end";
}

TEST_F(TextsTest, DeleteArrowRefusesAPickThatIsNoArrowStroke) {
  const int16_t h = TextWithAnArrow();
  const std::string before = store::DumpStore(p);
  p.files.GraphFileVersion = 4;  // the pick names the text itself
  struct Case {
    const char* what;
    int16_t element;
  } cases[] = {
      {"the text's own line", Elements(h, store::ElemTextLine)[0]},
      {"its anchor vertex", store::ServiceElement(p.store, h, 4)},
      {"nothing", 0},
  };
  for (const Case& c : cases) {
    p.command.input.StepPickObject[0] = h;
    p.command.input.StepPickElement[0] = c.element;
    auto& r = p.command.record;
    r.CommandName = "Txt_DelTexArrow";
    r.CommandVerb = "DelTexArrow";
    r.CurrentStep = 1;
    RunTextCommand(p);
    EXPECT_EQ(r.CommandDone, 0) << c.what;
    EXPECT_EQ(store::DumpStore(p), before) << c.what;
  }
}

TEST_F(TextsTest, AMeasuringLabelCharacterTheFaceLacksAdvancesHalfAnEm) {
  for (const char* face : {"No Such Face", "DejaVu Sans"}) {
    p.drafting.MeasuringLabelFont = face;
    EXPECT_FLOAT_EQ(MeasureLabelWidth(p, 0), 8) << face;
  }
}

}  // namespace
}  // namespace tamsu::drafting
