// The Lectra piece file import: synthetic .iba files for each rule of the
// size list, the size names, the directory and the geometry kinds, read by
// the reader; then the "LoadIba" button of the outside-format window as the
// user presses it (sizes in the size table, the preview drawn, the name the
// drawing takes) and files cut short or garbled, which change nothing.
#include "cad/files/lectra_iba.h"

#include <gtest/gtest.h>

#include <array>

#include <string>
#include <utility>
#include <vector>

#include "cad/files/file_windows.h"
#include "cad/files/tests/files_fixture.h"
#include "cad/files/tests/iba_bytes.h"
#include "cad/geomutil/text_util.h"
#include "platform/ui_test_backend.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;
using iba_bytes::Be16;
using iba_bytes::Geo;
using iba_bytes::Iba;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

// The name table of codes 65 and 66 (two leading bytes, the table's block,
// two trailing bytes); 66 has a block of its own before it.
std::string NameBlock(const std::vector<std::string>& names, bool ownBlock) {
  std::string table = Be16(2 + 6 * static_cast<int>(names.size()));
  for (std::string n : names) {
    n.resize(6, '\0');
    table += n;
  }
  std::string b = Be16(0);
  if (ownBlock) b += Be16(4) + Be16(0);
  b += Be16(static_cast<int>(table.size())) + table + Be16(0);
  return b;
}

std::vector<std::pair<float, float>> Xy(const std::vector<LectraPoint>& points) {
  std::vector<std::pair<float, float>> out;
  for (const LectraPoint& q : points) out.emplace_back(q.x, q.y);
  return out;
}
std::vector<int16_t> Pens(const std::vector<LectraPoint>& points) {
  std::vector<int16_t> out;
  for (const LectraPoint& q : points) out.push_back(q.pen);
  return out;
}

TEST(LectraReader, TheSizeListAndItsNames) {
  const struct {
    const char* what;
    int code;
    uint8_t steps[3];
    int bounds[4];
    std::string block;
    std::vector<std::string> sizes;
    int16_t current;
  } kCases[] = {
      {"steps of 2 from 0 to 4", 3, {2, 0, 0}, {0, 4, 4, 4}, "", {"1", "3", "5"}, 3},
      {"step 0 adds one past the start", 3, {0, 0, 0}, {10, 12, 12, 12}, "", {"11", "12"}, 2},
      {"step 0 with equal bounds adds none", 3, {0, 0, 0}, {10, 10, 10, 10}, "", {"11"}, 1},
      {"three ranges", 3, {1, 2, 5}, {0, 1, 5, 15}, "", {"1", "2", "4", "6", "11", "16"}, 2},
      {"another numeric code skips its block", 0, {1, 0, 0}, {0, 1, 1, 1}, Be16(0) + Be16(0) + Be16(0), {"1", "2"}, 2},
      {"a named system drops an empty name", 65, {1, 0, 0}, {0, 2, 2, 2}, NameBlock({"S", "", "L"}, false),
       {"S", "L"}, 2},
      {"a named size is trimmed of its blanks", 65, {1, 0, 0}, {0, 1, 1, 1}, NameBlock({" S  ", "  M"}, false),
       {"S", "M"}, 2},
      {"a named system with its own block", 66, {1, 0, 0}, {0, 1, 1, 1}, NameBlock({"36", "38"}, true),
       {"36", "38"}, 2},
  };
  for (const auto& c : kCases) {
    Iba f;
    f.code = c.code;
    std::copy(std::begin(c.steps), std::end(c.steps), f.steps);
    std::copy(std::begin(c.bounds), std::end(c.bounds), f.bounds);
    f.areaBlock = c.block;
    f.outline = {{1, {{0, 0}, {1000, 0}, {1000, 500}}}};
    const LectraPiece piece = ReadLectraFile(f.Bytes());
    EXPECT_EQ(piece.sizeNames, c.sizes) << c.what;
    EXPECT_EQ(piece.currentSize, c.current) << c.what;
    EXPECT_EQ(piece.nameText, "FRONT") << c.what;
    EXPECT_EQ(Xy(piece.outline), (std::vector<std::pair<float, float>>{{0, 0}, {10, 0}, {10, 5}, {0, 0}}))
        << c.what << ": read past its block";
  }
}

TEST(LectraReader, OutlineAndInnerLinesByKind) {
  using P = std::vector<std::pair<float, float>>;
  const struct {
    const char* what;
    std::vector<Geo> outline, inner;
    P outlineWant, innerWant;
    std::vector<int16_t> pens;
  } kCases[] = {
      {"a closed outline is not closed twice; two entries join",
       {{1, {{0, 0}, {200, 0}}}, {1, {{200, 300}, {0, 0}}}}, {}, P{{0, 0}, {2, 0}, {2, 3}, {0, 0}}, P{}, {}},
      {"kind 6 carries 4 bytes after its first point", {{6, {{0, 0}, {100, 100}}}}, {},
       P{{0, 0}, {1, 1}, {0, 0}}, P{}, {}},
      {"kinds 1 and 11 chain on; 9 starts a stroke", {},
       {{1, {{0, 0}, {100, 0}}}, {11, {{200, 0}}}, {9, {{0, 100}, {100, 100}}}}, P{},
       P{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}, {1, 1, 1, 0, 1}},
      {"kind 3 adds its first point only after a kind 7", {},
       {{3, {{900, 900}, {1, 1}}}, {7, {{0, 0}, {100, 0}}}, {3, {{200, 200}, {5, 5}}}, {3, {{300, 300}}}}, P{},
       P{{0, 0}, {1, 0}, {2, 2}}, {0, 1, 1}},
      {"kind 4 adds its first point; kind 8 toggles its stroke start", {},
       {{4, {{100, 100}, {7, 7}}}, {8, {{0, 0}, {100, 0}}}, {8, {{0, 200}}}}, P{}, P{{1, 1}, {0, 0}, {1, 0}, {0, 2}},
       {1, 0, 1, 1}},
      {"kind 2 reads only its length; the next entry starts after it", {},
       {{2, {}}, {1, {{0, 0}, {100, 0}}}}, P{}, P{{0, 0}, {1, 0}}, {1, 1}},
  };
  for (const auto& c : kCases) {
    Iba f;
    f.outline = c.outline;
    f.inner = c.inner;
    const std::string bytes = f.Bytes();
    const LectraPiece piece = ReadLectraFile(bytes);
    EXPECT_EQ(Xy(piece.outline), c.outlineWant) << c.what;
    EXPECT_EQ(Xy(piece.inner), c.innerWant) << c.what;
    EXPECT_EQ(Pens(piece.inner), c.pens) << c.what;
  }
}

// Directory entries of types 5 and 7 pass 4 bytes a size except at the
// index B2 + 1, then the rest of their length: L - 4 bytes in all when that
// index is a size's, L when it lies past them. A wrong step reads the next
// entry's kind from the data bytes (1) and not as 6.
TEST(LectraReader, DirectoryEntriesOfTypesFiveAndSeven) {
  const struct {
    uint8_t type, step;
    int bound;
    size_t data;
  } kCases[] = {{5, 1, 2, 8}, {7, 1, 2, 8}, {5, 2, 4, 12}, {7, 2, 4, 12}, {4, 2, 4, 8}};
  for (const auto& c : kCases) {
    Iba f;
    f.steps[0] = c.step;
    f.bounds[1] = f.bounds[2] = f.bounds[3] = c.bound;
    Geo first{1, {{0, 0}, {100, 0}}, c.type, 12, std::string(c.data, '\x01')};
    f.outline = {first, {6, {{100, 100}, {0, 100}}}};
    const LectraPiece piece = ReadLectraFile(f.Bytes());
    EXPECT_EQ(Xy(piece.outline),
              (std::vector<std::pair<float, float>>{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}))
        << int(c.type) << " " << int(c.step);
  }
}

TEST(LectraReader, ACutOrGarbledFileIsRefusedAtItsByte) {
  Iba f;
  f.outline = {{1, {{0, 0}, {100, 0}, {100, 100}}}};
  const std::string good = f.Bytes();
  std::string negative = good;
  negative.replace(70, 2, Be16(-1));
  Iba many;
  many.steps[0] = 1;
  many.bounds[1] = many.bounds[2] = many.bounds[3] = 100;
  many.outline = f.outline;
  Iba manyByStepZero = many;  // 100 sizes, then one more from a range of step 0
  manyByStepZero.bounds[1] = 99;
  // Header words never written (0xFFFF each) name no size.
  Iba unwritten = f;
  for (int& b : unwritten.bounds) b = -1;
  std::string unwrittenBound = good;
  unwrittenBound.replace(64, 2, "\xFF\xFF");
  Iba nothing;
  // Size counts of the header changed a few units: a named list past its
  // table, a numbered list longer or shorter than its graded entries (5 and
  // 7 hold 4 bytes a size but one: 8 for the three sizes 1 to 3).
  Iba pastNames;
  pastNames.code = 65;
  pastNames.steps[0] = 1;
  pastNames.bounds[1] = pastNames.bounds[2] = pastNames.bounds[3] = 4;
  pastNames.areaBlock = NameBlock({"S", "M", "L"}, false);
  pastNames.outline = f.outline;
  Iba pastGraded;
  pastGraded.steps[0] = 1;
  pastGraded.bounds[1] = pastGraded.bounds[2] = pastGraded.bounds[3] = 4;
  pastGraded.outline = {{1, {{0, 0}, {100, 0}}, 5, 12, std::string(8, '\x01')}, {6, {{100, 100}, {0, 100}}}};
  const auto graded = [&](uint8_t type, int lastBound) {
    Iba g = pastGraded;
    g.outline[0].type = type;
    g.bounds[1] = g.bounds[2] = g.bounds[3] = lastBound;
    return g.Bytes();
  };
  // Bounds that descend: the list would run down, or repeat a size.
  const auto bounded = [&](std::array<int, 4> b) {
    Iba g = f;
    g.steps[0] = g.steps[1] = 1;
    std::copy(b.begin(), b.end(), g.bounds);
    return g.Bytes();
  };
  Iba thirdRange = pastGraded;
  thirdRange.steps[2] = 1;
  thirdRange.bounds[1] = thirdRange.bounds[2] = 2;
  thirdRange.bounds[3] = 3;
  const struct {
    const char* what;
    std::string bytes;
    int64_t byte;
  } kCases[] = {
      {"empty", "", 1},
      {"cut in the header", good.substr(0, 40), 27},
      {"cut after the first step's byte, the file's last", good.substr(0, 59), 60},
      {"cut in the last point", good.substr(0, good.size() - 1), static_cast<int64_t>(good.size()) - 1},
      {"a negative entry count", negative, 75},
      {"101 sizes", many.Bytes(), 71},
      {"101 sizes, the last from a range of step 0", manyByStepZero.Bytes(), 71},
      {"every size bound 0xFFFF", unwritten.Bytes(), 63},
      {"the second size bound 0xFFFF", unwrittenBound, 65},
      {"no outline and no inner line", nothing.Bytes(), 71},
      {"a named size list past its table", pastNames.Bytes(), 87},
      {"a size list longer than its graded entries", pastGraded.Bytes(), 77},
      {"a size list one shorter than its graded entries", graded(5, 1), 77},
      {"a size list two shorter than its graded entries", graded(5, 0), 77},
      {"a size list one longer than entries of type 7", graded(7, 3), 77},
      {"a size list one shorter than entries of type 7", graded(7, 1), 77},
      {"a third range one longer than its graded entries", thirdRange.Bytes(), 77},
      {"the second bound below the first", bounded({10, 5, 5, 5}), 65},
      {"the third bound below the second, repeating sizes", bounded({0, 6, 3, 6}), 67},
      {"the last bound below the third", bounded({0, 0, 4, 2}), 69},
  };
  for (const auto& c : kCases) {
    try {
      ReadLectraFile(c.bytes);
      ADD_FAILURE() << c.what;
    } catch (const LectraFailure& e) {
      EXPECT_EQ(e.byte, c.byte) << c.what << ": " << e.what();
    }
  }
}

struct LectraTest : FilesTest {
  const fs::path folder = drive / "ProTamsu" / "Lectra";
  void SetUp() override {
    FilesTest::SetUp();
    RegisterFileWindows(p);
    fs::create_directories(folder);
  }
  static std::string IbaPath(const std::string& name) { return "C:\\ProTamsu\\Lectra\\" + name; }
  void PressLoadIba(const std::string& name) {
    ui::Form& outside = ui::Load(t.ui, "OutsideFrm");
    ui::Show(t.ui, outside);
    t.windows.ExpectFile(IbaPath(name));
    uit::Click(t.ui, outside.Get("LoadIba"));
  }
  int32_t PixelAt(float x, float y) const {
    const platform::PixelPoint q = canvas.ToPixel(x, y);
    return canvas.PixelColour(q.x, q.y);
  }
};

TEST_F(LectraTest, TheButtonReadsTheSizesAndDrawsThePreview) {
  Iba f;
  f.steps[0] = 2;
  f.bounds[1] = f.bounds[2] = f.bounds[3] = 4;
  f.outline = {{1, {{0, 0}, {10000, 0}, {10000, 5000}}}};
  f.inner = {{9, {{2000, 1000}, {8000, 1000}}}};
  WriteHost(folder / "Front.iba", f.Bytes());
  canvas.BackColor = p.shell.layout.BackgroundColour;  // the drawing area as the program paints it
  canvas.Cls();
  PressLoadIba("Front.iba");
  EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"1", "3", "5"}));
  EXPECT_EQ(p.sizeTable.SizeCount, 3);
  EXPECT_EQ(p.sizeTable.CurrentSize, 3);
  EXPECT_EQ(p.files.GraphFileName, IbaPath("iba.Gph"));
  EXPECT_EQ(p.files.ImportFilePath, IbaPath("Front.iba"));
  EXPECT_EQ(p.files.GerberVersionText, "FRONT");
  EXPECT_FALSE(fs::exists(folder / "iba.Gph")) << "no file is written under that name";
  EXPECT_EQ(p.outline.Count, 2) << "the buffer keeps the inner lines";
  EXPECT_EQ(p.outline.Pen[1], 0);
  const int32_t back = p.shell.layout.BackgroundColour;
  EXPECT_EQ(PixelAt(50, 0), geomutil::PenColour(1, back)) << "the outline in white";
  EXPECT_EQ(PixelAt(50, 10), geomutil::PenColour(2, back)) << "the inner line in red";
  EXPECT_EQ(PixelAt(100, 25), geomutil::PenColour(1, back)) << "the outline's second side";
  EXPECT_EQ(PixelAt(50, 25), geomutil::PenColour(1, back)) << "the outline closes";
  EXPECT_EQ(PixelAt(20, 40), back);
  EXPECT_TRUE(messages.empty());
  // The next dialog offers the file read last.
  t.windows.ExpectFileCancel();
  ImportLectraFile(p);
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

TEST_F(LectraTest, BadFilesLeaveDrawingAndSizesAsTheyWere) {
  DrawEveryForm();
  p.sizeTable.SizeNames = {"S", "M"};
  p.sizeTable.SizeCount = 2;
  p.sizeTable.CurrentSize = 1;
  Iba f;
  f.outline = {{1, {{0, 0}, {100, 0}, {100, 100}}}};
  const std::string good = f.Bytes();
  const auto take = [&] {
    return std::make_tuple(p.sizeTable.SizeNames, p.sizeTable.CurrentSize, DumpLayer(8), p.files.GraphFileName,
                           p.outline.Count);
  };
  const auto before = take();
  const struct {
    const char* what;
    std::string bytes;  // "" : missing
    const char* said;
  } kCases[] = {
      {"missing", "", "Nope.iba"},
      {"cut short", good.substr(0, good.size() - 3), "("},
      {"garbage", std::string(200, '\xFF'), "("},
      {"header words 0xFFFFFFFF", [&] {
         std::string b = good;
         b.replace(62, 8, std::string(8, '\xFF'));
         return b;
       }(), "(63)"},
  };
  for (const auto& c : kCases) {
    messages.clear();
    messageTexts.clear();
    const std::string name = c.bytes.empty() ? "Nope.iba" : "Bad.iba";
    if (!c.bytes.empty()) WriteHost(folder / name, c.bytes);
    PressLoadIba(name);
    EXPECT_EQ(messages, std::vector<int16_t>{322}) << c.what;
    ASSERT_EQ(messageTexts.size(), 1u) << c.what;
    EXPECT_NE(messageTexts[0].find(IbaPath(name)), std::string::npos) << messageTexts[0];
    EXPECT_NE(messageTexts[0].find(c.said), std::string::npos) << messageTexts[0];
    EXPECT_EQ(take(), before) << c.what;
  }
  // A good file asks about the unsaved drawing first; No keeps everything.
  messages.clear();
  WriteHost(folder / "Good.iba", good);
  PressLoadIba("Good.iba");
  EXPECT_EQ(messages, std::vector<int16_t>{331});
  EXPECT_EQ(take(), before);
  // While digitizing nothing happens.
  p.command.BusyMode = 3;
  messages.clear();
  ImportLectraFile(p);
  EXPECT_TRUE(messages.empty());
  p.command.BusyMode = 0;
  EXPECT_EQ(t.windows.Unanswered(), 0u);
}

}  // namespace
}  // namespace tamsu::files
