// The shrink verbs: pieces scaled in place about their centre or a picked
// control point; the shrink note of "ShowShrink" and the change against it;
// the grain line, arcs and mold lines left alone; factors that cannot be
// used, or a text record that cannot be read, leave the piece as it was
// with its control points; the replay giving the same store in the base
// size and in another.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "cad/pieces/piece_modify.h"
#include "cad/store/chains.h"
#include "cad/translate/tests/translate_fixture.h"
#include "testing/no_free_file.h"

namespace {

using namespace tamsu;
namespace cmd = tamsu::command;
using Step = protamsu::testing::CommandDriver::Step;
constexpr int16_t N = cmd::kStepValue, K = cmd::kStepControlPoint;

struct Shrinks : translatetest::TranslateFixture {
  int16_t a = 0, b = 0;
  float records = 0;
  void SetUp() override {
    TranslateFixture::SetUp();
    p.settings.PieceNameSize = 4;
    p.settings.PieceNameAngle = 0;
    Build({{"0,0", 1}, {"100,0", 1}, {"100,40", 1}, {"0,40", 1}});
    a = Last();
    Build({{"200,0", 1}, {"240,0", 1}, {"240,20", 1}, {"200,20", 1}});
    b = Last();
    Select();
    records = p.geomutil.Texts.TextStoreCount;
  }
  void Run(const std::string& verb, const std::vector<Step>& steps, const std::vector<std::string>& input) {
    run.Define("Tan_" + verb, std::span<const Step>(steps.data(), steps.size()));
    Answer(input);
    cmd::ClearCommand(p);
  }
  float Width(int16_t h) const { return p.store.ElemY[h] - p.store.ElemX[h]; }
  float Height(int16_t h) const { return p.store.ElemY[p.store.ElemNext[h]] - p.store.ElemX[p.store.ElemNext[h]]; }
  std::vector<V> Texts(int16_t h) {
    std::vector<V> out;
    for (const V& v : Vertices(h))
      if (v.type == store::ElemPieceTextVertex) out.push_back(v);
    return out;
  }
  void ExpectReplaysAlike() {
    cmd::ClearCommand(p);
    const std::string live = store::DumpStore(p), text = TextFile();
    const std::vector<std::string> journal = run.Journal();
    for (int pass = 0; pass < 2; ++pass) {
      p.geomutil.Texts.TextStoreCount = records;
      replay.Regenerate();
      EXPECT_EQ(store::DumpStore(p), live) << pass;
      EXPECT_EQ(TextFile(), text) << pass;
    }
    EXPECT_EQ(run.Journal(), journal);
    p.sizeTable.CurrentSize = 2;
    p.geomutil.Texts.TextStoreCount = records;
    replay.Regenerate();
    EXPECT_EQ(store::CheckRing(p), "");
    p.sizeTable.CurrentSize = 1;
    p.geomutil.Texts.TextStoreCount = records;
    replay.Regenerate();
    a = p.layers.LayerObjectFirst[8], b = Last();
  }
};

TEST_F(Shrinks, ShrinkScalesEveryPieceAboutItsCentreAndNoRecord) {
  // A placed name and a piece text on a; both stay in their records.
  Run("PcsName1", {{cmd::kStepString}, {cmd::kStepPoint}}, {"A", "10,10"});
  const float name = p.store.ElemX[Service(b, 4)];
  Run("PcsText", {{cmd::kStepString}, {cmd::kStepPoint}}, {"T", "230,10"});
  const std::string nameRecord = Record(name), textRecord = Record(Texts(b)[0].value);
  const int16_t g2 = Service(b, 2), g3 = p.store.ElemNext[g2];
  const float grain[4] = {p.store.ElemX[g2], p.store.ElemY[g2], p.store.ElemX[g3], p.store.ElemY[g3]};
  Run("Shrink", {{N}, {N}, {N}}, {"0", "1.1", "0.9"});
  EXPECT_FLOAT_EQ(Width(a), 110);
  EXPECT_FLOAT_EQ(Height(a), 36);
  EXPECT_FLOAT_EQ(p.store.ElemX[a], -5) << "about a's own centre (50, 20)";
  EXPECT_FLOAT_EQ(Width(b), 44);
  EXPECT_FLOAT_EQ(p.store.ElemX[b], 198);
  EXPECT_EQ(Record(name), nameRecord);
  EXPECT_EQ(Record(Texts(b)[0].value), textRecord);
  EXPECT_FLOAT_EQ(Texts(b)[0].x, 220 + 10 * 1.1f) << "the text's vertex moves with the others";
  EXPECT_FLOAT_EQ(p.store.ElemX[g2], grain[0]) << "the grain line stays";
  EXPECT_FLOAT_EQ(p.store.ElemY[g3], grain[3]);
  ExpectReplaysAlike();
  EXPECT_FLOAT_EQ(Width(a), 110);
}

// A piece text or a placed name on the drawing's first record keeps its
// place on the piece: under ShowShrink its record moves about the piece's
// centre (220, 10) by the factors.
TEST_F(Shrinks, ShowShrinkMovesATextOnTheFirstRecord) {
  const struct {
    const char* verb;
    const char* at;
    float x, y;  // the anchor after the shrink
  } kCases[] = {{"PcsText", "230,14", 220 + 10 * 1.02f, 10 + 4 * 0.98f}, {"PcsName1", "210,10", 220 - 10 * 1.02f, 10}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    Fresh();
    Run(c.verb, {{cmd::kStepString}, {cmd::kStepPoint}}, {"T", c.at});
    ASSERT_EQ(Record(1).substr(0, 3), "T'`") << "the first record";
    Run("ShowShrink", {{N}, {N}, {N}}, {"1", "1.02", "0.98"});
    const std::string record = Record(1);
    EXPECT_NE(record.find("'`" + vb::CStr(c.x) + "'`" + vb::CStr(c.y)), std::string::npos) << record;
  }
}

TEST_F(Shrinks, ShowShrinkNotesTheTotalAndScalesByTheChange) {
  Run("ShowShrink", {{N}, {N}, {N}}, {"1", "1.02", "0.98"});
  std::vector<V> t = Texts(b);
  ASSERT_EQ(t.size(), 1u);
  const std::string note = Record(t[0].value);
  EXPECT_EQ(note.substr(note.find(':')), ":1.02,0.98'`4'`0'`" + vb::CStr(220.0f - 16 * 4 / 4.0f) + "'`10")
      << note;
  int16_t v = Service(b, 4);
  while (p.store.ElemType[v] != store::ElemPieceTextVertex) v = p.store.ElemNext[v];
  EXPECT_EQ(p.store.ElemAttr[v] / 10, p.shell.layout.HatchColour) << "in the hatch colour";
  EXPECT_FLOAT_EQ(Width(b), 40 * 1.02f);
  EXPECT_FLOAT_EQ(p.store.ElemX[b], 220 - 20 * 1.02f) << "about the piece's centre";
  // Again with the same totals: scaled by 1, the note rewritten at the centre.
  const float width = Width(b);
  Run("ShowShrink", {{N}, {N}, {N}}, {"1", "1.02", "0.98"});
  EXPECT_FLOAT_EQ(Width(b), width);
  t = Texts(b);
  ASSERT_EQ(t.size(), 1u) << "one note";
  // To 1.03 and 0.97: the change against the note.
  Run("ShowShrink", {{N}, {N}, {N}}, {"1", "1.03", "0.97"});
  EXPECT_NEAR(Width(b), 40 * 1.03f, 1e-3);
  EXPECT_NEAR(Height(b), 20 * 0.97f, 1e-3);
  EXPECT_NE(Record(Texts(b)[0].value).find(":1.03,0.97'`"), std::string::npos);
  ExpectReplaysAlike();
  EXPECT_NEAR(Width(b), 40 * 1.03f, 1e-3);
}

TEST_F(Shrinks, WidthHeightAndPartsByTheirOwnFactors) {
  Run("ShrinkX", {{N}}, {"5"});
  EXPECT_FLOAT_EQ(Width(b), 45);
  EXPECT_FLOAT_EQ(Height(b), 20);
  EXPECT_FLOAT_EQ(p.store.ElemX[b], 197.5f);
  Run("ShrinkY", {{N}}, {"-5"});
  EXPECT_FLOAT_EQ(Height(b), 15);
  // The part right of the control point at x = 197.5 doubles; the rest stays.
  Run("ShrinkPartX", {{K, "Vtx"}, {N}, {N}, {N}}, {"@197.5,2.5", "2", "1", "1"});
  EXPECT_FLOAT_EQ(p.store.ElemX[b], 197.5f);
  EXPECT_FLOAT_EQ(Width(b), 90);
  ExpectReplaysAlike();
  EXPECT_FLOAT_EQ(Width(b), 90);
}

// A piece 1 wide and 1 high widens and lengthens like any other.
TEST_F(Shrinks, APieceOneAcrossGrowsByTheLengthTyped) {
  Build({{"300,0", 1}, {"301,0", 1}, {"301,1", 1}, {"300,1", 1}});
  const int16_t h = Last();
  Select();
  Run("ShrinkX", {{N}}, {"1"});
  EXPECT_FLOAT_EQ(Width(h), 2);
  Run("ShrinkY", {{N}}, {"1"});
  EXPECT_FLOAT_EQ(Height(h), 2);
  EXPECT_EQ(messages, std::vector<int16_t>{});
}

TEST_F(Shrinks, FactorsThatCannotBeUsedLeaveThePiece) {
  Run("ShowShrink", {{N}, {N}, {N}}, {"1", "1.02", "0.98"});
  // A note whose factor reads 0: the change would divide by it.
  const float n = Texts(b)[0].value;
  std::string r = Record(n);
  r.replace(r.find(":1.02"), 5, ":0");
  geomutil::WriteTextRecord(p, n, r);
  const std::string before = store::DumpStore(p);
  const std::vector<std::string> journal = run.Journal();
  messages.clear();
  Run("ShowShrink", {{N}, {N}, {N}}, {"1", "1.1", "1.1"});
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(messages, std::vector<int16_t>{translate::kMsgValueRefused});
  // A part's factor of 0.
  messages.clear();
  Run("ShrinkPartX", {{K, "Vtx"}, {N}, {N}, {N}}, {"@199.6,0.2", "1", "1", "0"});
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(messages, std::vector<int16_t>{translate::kMsgValueRefused});
  // A width that comes out at 0 or below.
  messages.clear();
  Run("ShrinkX", {{N}}, {"-40.8"});
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(messages, std::vector<int16_t>{translate::kMsgValueRefused});
  // A factor in x that carries the piece's side past the range of a
  // coordinate (20 x 2E37 is past 3.4E38).
  messages.clear();
  Run("Shrink", {{N}, {N}, {N}}, {"1", "20000000000000000000000000000000000000", "1"});
  EXPECT_EQ(store::DumpStore(p), before);
  EXPECT_EQ(messages, std::vector<int16_t>{translate::kMsgValueRefused});
  EXPECT_EQ(run.Journal(), journal) << "nothing journaled";
}

// A piece of no width cannot be widened nor one of no height lengthened:
// the piece is left as it was, told, nothing journaled.
TEST_F(Shrinks, APieceOfNoWidthOrHeightIsLeftAsItWas) {
  const struct {
    const char* verb;
    float x, y;  // the flat piece's far end from (300, 0)
  } kCases[] = {{"ShrinkX", 0, 10}, {"ShrinkY", 10, 0}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    store::BeginObject(p, store::KindPiece);
    const int16_t h = p.store.CurrentObject;
    {
      store::NumberingSuspended numbering(p);
      int16_t n = 0;
      for (auto [x, y] : {std::pair{300.f, 0.f}, {300 + c.x, c.y}, {300.f, 0.f}})
        Vertex(store::ElemOutlineVertex, x, y, n == 0 ? 0.f : 2.f, ++n);
    }
    geomutil::UpdateObjectBounds(p, h);
    store::LoadCurveToTempPoints(p, h);
    ASSERT_EQ(c.x == 0 ? Width(h) : Height(h), 0);
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = run.Journal();
    messages.clear();
    Run(c.verb, {{N}}, {"5"});
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(messages, std::vector<int16_t>{translate::kMsgValueRefused});
    EXPECT_EQ(run.Journal(), journal);
  }
}

// A piece text or a placed name whose record cannot be read (no file can
// be opened: the open-file limit stands in for a store the system refuses)
// is told once; the piece stays as it was with its control points, nothing
// journaled. With labels hidden the shrink is the first to read the
// record, with labels shown the erasing of the piece.
TEST_F(Shrinks, ATextWhoseRecordCannotBeReadLeavesThePiece) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers open files of their own while no descriptor is free; the normal pass runs this";
#endif
  const struct {
    const char* verb;
    const char* at;
  } kTexts[] = {{"PcsText", "230,10"}, {"PcsName1", "210,10"}};
  for (const auto& c : kTexts)
  for (const int16_t labels : {0, 1}) {
    SCOPED_TRACE(std::string(c.verb) + (labels ? ", labels shown" : ", labels hidden"));
    Fresh();
    Run(c.verb, {{cmd::kStepString}, {cmd::kStepPoint}}, {"T", c.at});
    const std::string before = store::DumpStore(p);
    const std::vector<std::string> journal = run.Journal();
    const int16_t points = p.drawing.TempPoints.Count;
    ASSERT_GT(points, 0);
    p.shell.layout.switches.ShowLabels = labels;
    p.geomutil.Texts.Cache.clear();  // read from the file, as in a later session
    messages.clear();
    const std::vector<Step> steps = {{N}, {N}, {N}};
    run.Define("Tan_Shrink", std::span<const Step>(steps.data(), steps.size()));
    run.Type("1");
    run.Type("1.1");
    {
      protamsu::testing::NoFreeFile none;
      run.Type("1.1");
    }
    cmd::ClearCommand(p);
    EXPECT_EQ(messages, std::vector<int16_t>{words::kMsgPreparedError});
    EXPECT_EQ(store::DumpStore(p), before);
    EXPECT_EQ(run.Journal(), journal);
    EXPECT_EQ(p.drawing.TempPoints.Count, points);
  }
}

// A refused widening or lengthening keeps the piece's control points: the
// screen shows the piece and their marks as before, and a part shrink
// picked on it next scales the piece, live and on the replay.
TEST_F(Shrinks, ARefusedWideningKeepsTheControlPointsForTheNextPick) {
  const int16_t points = p.drawing.TempPoints.Count;
  ASSERT_GT(points, 0);
  const auto shown = [&] {  // the pixels about b
    std::vector<int32_t> out;
    const platform::PixelPoint lo = canvas.ToPixel(190, 30), hi = canvas.ToPixel(250, -10);
    for (int32_t y = lo.y; y <= hi.y; ++y)
      for (int32_t x = lo.x; x <= hi.x; ++x) out.push_back(canvas.PixelColour(x, y));
    return out;
  };
  const struct {
    const char* verb;
    const char* length;  // the whole width or height off: a factor of 0
    float width;         // after the part right of x = 200 is doubled
  } kCases[] = {{"ShrinkX", "-40", 80}, {"ShrinkY", "-20", 160}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.verb);
    messages.clear();
    const std::vector<int32_t> screen = shown();
    ASSERT_NE(std::count(screen.begin(), screen.end(), screen.front()), static_cast<std::ptrdiff_t>(screen.size()));
    Run(c.verb, {{N}}, {c.length});
    EXPECT_EQ(messages, std::vector<int16_t>{translate::kMsgValueRefused});
    EXPECT_EQ(p.drawing.TempPoints.Count, points);
    EXPECT_TRUE(shown() == screen) << "the piece and its marks shown as before";
    Run("ShrinkPartX", {{K, "Vtx"}, {N}, {N}, {N}}, {"@200,0", "2", "1", "1"});
    EXPECT_EQ(messages, std::vector<int16_t>{translate::kMsgValueRefused});
    EXPECT_FLOAT_EQ(Width(b), c.width);
  }
  ExpectReplaysAlike();
  EXPECT_FLOAT_EQ(Width(b), 160);
}

// Every point of the piece moves with it: symbols, notches and piece texts.
TEST_F(Shrinks, SymbolsNotchesAndTextsMoveWithThePiece) {
  const int16_t h = LayPiece(90);  // its box with the seam: -1 to 41, -1 to 31
  Run("Shrink", {{N}, {N}, {N}}, {"1", "2", "2"});
  const struct {
    int16_t number;
    float x, y;
  } kMoved[] = {{25001, 0, 5}, {25003, 40, 25}, {20001, 20, -15}, {25004, -10, 25}};
  for (const auto& m : kMoved) {
    bool found = false;
    for (const V& v : Vertices(h)) {
      if (v.number != m.number) continue;
      found = true;
      EXPECT_FLOAT_EQ(v.x, m.x) << m.number;
      EXPECT_FLOAT_EQ(v.y, m.y) << m.number;
    }
    EXPECT_TRUE(found) << m.number;
  }
}

}  // namespace

// A W x H piece graded over three sizes (W 20, 22, 24; H 30, 31, 32) with
// a 1 cm seam, widened or lengthened by 4: the sew line grows by 4 in every
// size and the seam keeps its width, so the cut line grows by 4 too.
struct SeamedShrinks : translatetest::TranslateFixture {
  struct Box {
    float x0, y0, x1, y1;
  };
  Box SectionBox(int16_t h, int k) const {
    const store::ElementStore& s = p.store;
    Box b{1e9f, 1e9f, -1e9f, -1e9f};
    const int16_t end = store::SectionEnd(s, h, k);
    for (int16_t e = k == 1 ? Service(h, 4) : store::SectionEnd(s, h, k - 1); e != end;) {
      e = s.ElemNext[e];
      b.x0 = std::min(b.x0, s.ElemX[e]), b.x1 = std::max(b.x1, s.ElemX[e]);
      b.y0 = std::min(b.y0, s.ElemY[e]), b.y1 = std::max(b.y1, s.ElemY[e]);
    }
    return b;
  }
};

TEST_F(SeamedShrinks, WideningByALengthKeepsTheSeamAllowance) {
  const struct {
    const char* what;
    bool wide, pointed;  // pointed: a peak of 6 on the top side
    float off;           // the bottom left corner at (off, off)
  } kCases[] = {{"widened", true, false, 0},
                {"lengthened", false, false, 0},
                {"widened with a peak", true, true, 0},
                {"widened away from the origin", true, false, 10},
                {"lengthened away from the origin", false, false, 10}};
  for (const int16_t live : {1, 2})
  for (const auto& c : kCases) {
    const bool wide = c.wide;
    SCOPED_TRACE(std::string(c.what) + ", drawn in size " + std::to_string(live));
    Fresh();
    pieces::RegisterModifyCommands(p);
    p.sizeTable.CurrentSize = live;
    const auto at = [&](float x, float y) { return vb::CStr(x + c.off) + "," + vb::CStr(y + c.off); };
    if (c.pointed) Build({{at(0, 0), 1}, {at(20, 0), 1}, {at(20, 30), 1}, {at(10, 36), 1}, {at(0, 30), 1}});
    else Build({{at(0, 0), 1}, {at(20, 0), 1}, {at(20, 30), 1}, {at(0, 30), 1}});
    Select();
    run.Define("Mod_Range", {{N}, {N}});  // the piece's grade
    Answer({"18+2*A", "29+A"});
    Select();
    Seam("1");
    Select();
    run.Define(wide ? "Tan_ShrinkX" : "Tan_ShrinkY", {{N}});
    run.Type("4");
    cmd::ClearCommand(p);
    ASSERT_EQ(messages, std::vector<int16_t>{});
    const auto o = replay.LiveAgainstReplay();
    EXPECT_EQ(o.replayed, o.live);
    EXPECT_EQ(o.again, o.live);
    EXPECT_EQ(o.ring, "");
    EXPECT_EQ(o.journalAfter, o.journalBefore);
    for (int16_t size = 1; size <= 3; ++size) {
      SCOPED_TRACE("size " + std::to_string(size));
      p.sizeTable.CurrentSize = size;
      replay.Regenerate();
      const float w = 20 + 2.0f * (size - 1) + (wide ? 4 : 0), h = 30 + (size - 1) + (wide ? 0 : 4);
      const Box sew = SectionBox(Last(), 1), cut = SectionBox(Last(), 2);
      EXPECT_NEAR(sew.x1 - sew.x0, w, 1e-3);
      if (!c.pointed) {
        EXPECT_NEAR(sew.y1 - sew.y0, h, 1e-3);
      }
      // The peak's seam stands further above it than 1: only the sides and
      // the bottom are measured there.
      for (const float allowance : {sew.x0 - cut.x0, cut.x1 - sew.x1, sew.y0 - cut.y0})
        EXPECT_NEAR(allowance, 1, 1e-3);
      if (!c.pointed) {
        EXPECT_NEAR(cut.y1 - sew.y1, 1, 1e-3);
      }
    }
    EXPECT_EQ(messages, std::vector<int16_t>{});
  }
}
