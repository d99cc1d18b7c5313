// A drawing file or a DXF that is refused, before the drawing changed or
// only as it is put in place, leaves the program as it was before the
// command: a drawn, graded, unsaved drawing stays in the store with its
// name, its unsaved mark, its layer and size, its journals and every size's
// geometry, and the drawing area shows what a full redraw of it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "cad/drafting/palettes.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/grading/grading.h"
#include "cad/grading/current_size.h"
#include "cad/grading/size_switch.h"
#include "cad/words/messages.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/store/store_debug.h"
#include "platform/canvas.h"
#include "platform/paths.h"
#include "platform/ui_test_backend.h"

namespace tamsu::dxf {
namespace {

using testing::CrLf;
using testing::DxfImportTest;
using testing::FixtureBytes;
namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

// What the command must leave as it found it.
struct Shown {
  std::string store;
  std::string name, caption, style;
  int16_t changed = 0, layer = 0, size = 0;
  std::vector<std::string> sizes, undoList;
  std::string layer7, layer8, texts;
  std::vector<uint32_t> picture;
  bool operator==(const Shown&) const = default;
};

// A point list of `n` points on `layer`.
std::string PointLayer(int layer, int n) {
  std::string s = "1,0,0," + std::to_string(layer) + ",0,0\r\n8,0,0,0,0,0\r\n";
  for (int k = 0; k < n; ++k) s += "21,0,0," + std::to_string(k % 500) + ",1.5,0\r\n";
  return s + "0,0,0,0,0,0\r\n";
}

// An R12 drawing of `lines` polylines of `n` vertices each.
std::string LongPolylines(int lines, int n) {
  std::vector<std::string> pairs = {"0", "SECTION", "2", "ENTITIES"};
  for (int l = 0; l < lines; ++l) {
    for (const char* v : {"0", "POLYLINE", "8", "0", "66", "1"}) pairs.emplace_back(v);
    for (int k = 0; k < n; ++k)
      for (const std::string& v : {std::string("0"), std::string("VERTEX"), std::string("8"), std::string("0"),
                                   std::string("10"), std::to_string(k % 700), std::string("20"),
                                   std::to_string(k / 700 + l * 20)})
        pairs.push_back(v);
    for (const char* v : {"0", "SEQEND"}) pairs.emplace_back(v);
  }
  for (const char* v : {"0", "ENDSEC", "0", "EOF"}) pairs.emplace_back(v);
  return CrLf(pairs);
}

// A DXF whose first block is repeated `n` times under names of its own,
// each of the size `size` names.
std::string ManyBlocks(const std::string& dxf, const std::string& name, int n, const std::string& size = "") {
  const size_t begin = dxf.find("  0\r\nBLOCK\r\n") != std::string::npos ? dxf.find("  0\r\nBLOCK\r\n")
                                                                         : dxf.find("0\r\nBLOCK\r\n");
  const size_t next = dxf.find("BLOCK\r\n", begin + 8);
  const size_t end = dxf.find("ENDSEC", begin);
  const size_t stop = dxf.rfind("\n", dxf.rfind("\n", std::min(next, end)) - 1) + 1;
  const std::string block = dxf.substr(begin, stop - begin);
  std::string blocks;
  for (int k = 0; k < n; ++k) {
    std::string b = block;
    b.replace(b.find(name), name.size(), "F" + std::to_string(k));
    if (!size.empty()) b.replace(b.find("SIZE: "), 6 + size.size(), "SIZE: " + size);
    blocks += b;
  }
  return dxf.substr(0, begin) + blocks + dxf.substr(begin);
}

// The roads of the table below.
constexpr size_t kRoadsInTable = 15;

struct RefusalTest : DxfImportTest, ::testing::WithParamInterface<size_t> {
  const fs::path lectra = drive / "ProTamsu" / "Lectra";
  std::vector<std::string> eachSize;  // the store in S, M and L

  // The skirt imported and graded on layer 7, saved, then points drawn on
  // layer 8 and the size S chosen, every size shown: unsaved.
  void SetUp() override {
    DxfImportTest::SetUp();
    fs::create_directories(lectra);
    PutDxf("Skirt.dxf", FixtureBytes("skirt_sizes.dxf"));
    Import("Skirt.dxf");
    ASSERT_NE(p.layers.LayerObjectFirst[7], 0);
    grading::GradeCurrentLayer(p);
    command::SelectLayer(p, 8, 0);
    DrawEveryForm();
    Save("Shown.Gph");
    const drafting::PaletteButton* b = drafting::FindButton(drafting::PointPalette(), "Absolute");
    ASSERT_NE(b, nullptr);
    Press(*b);
    run.Type("7,8");
    ASSERT_NE(p.store.DrawingChanged, 0);
    for (int16_t size = 1; size <= 3; ++size) {
      command::SelectLayer(p, 7, 0);
      grading::SetCurrentSize(p, size, p.sizeTable.SizeCount);
      eachSize.push_back(store::DumpStore(p));
    }
    grading::SetCurrentSize(p, 1, p.sizeTable.SizeCount);
    command::SelectLayer(p, 8, 0);
    p.shell.layout.switches.ShowGrading = 1;
    p.shell.layout.switches.ShowAllLayers = 1;
    store::ClearDrawingArea(p);
    store::RedrawAll(p);
    messages.clear();
    messageTexts.clear();
  }

  std::vector<uint32_t> Picture() const { return {canvas.Pixels(), canvas.Pixels() + canvas.Width() * canvas.Height()}; }
  Shown Now() {
    return {store::DumpStore(p),      p.files.GraphFileName,  Main().caption,
            p.files.StyleName,        p.store.DrawingChanged, p.layers.CurrentLayer,
            p.sizeTable.CurrentSize,  p.sizeTable.SizeNames,  p.command.UndoCommandList,
            Read("Layer7.Mac"),       Read("Layer8.Mac"),     Read("Text.fil"),
            Picture()};
  }
  // What a full redraw of the drawing in the store shows.
  std::vector<uint32_t> Redrawn() {
    store::ClearDrawingArea(p);
    store::RedrawAll(p);
    return Picture();
  }

  void ClickGraphWindow(const char* button, const std::string& file) {
    GraphWindow();
    t.windows.ExpectFile(file);
    uit::Click(t.ui, ui::FindForm(t.ui, "GFileFrm")->Get(button));
  }
};

// Each road starts from its own drawing: a road that broke it leaves the
// next one whole.
TEST_P(RefusalTest, ARefusedOpenOrImportLeavesTheDrawingShownAsItWas) {
  const std::string good = Bytes("Shown.Gph");
  const size_t layer8 = good.find("1,0,0,8,0,0\r\n");
  ASSERT_NE(layer8, std::string::npos);
  const auto replaced = [&good](const std::string& from, const std::string& to) {
    std::string b = good;
    const size_t at = b.find(from, b.find("1,0,0,8,0,0\r\n"));
    if (at == std::string::npos) return std::string();
    return b.replace(at, from.size(), to);
  };
  // The first block, many times over: pieces that each fit, together past
  // the store.
  const std::string skirt = FixtureBytes("skirt_sizes.dxf"), tiip = FixtureBytes("tiip_front.dxf");
  const std::string tooMany = ManyBlocks(skirt, "FRONT", 6366, "M"), tooManyTiip = ManyBlocks(tiip, "FRONT", 7000);
  // Without its notch, past the store only by the outlines' closing points,
  // which the block check does not see: refused once read.
  const std::string notch = "  0\r\nPOINT\r\n  8\r\n4\r\n 10\r\n10\r\n 20\r\n0\r\n";
  std::string noNotch = skirt;
  noNotch.erase(noNotch.find(notch), notch.size());
  const std::string tooManyOnceRead = ManyBlocks(noNotch, "FRONT", 6554, "M");
  const std::string kHead = "6,\"\",\"\",\"\"\r\n0,0,0,\"\",\"\",\"\"\r\n";

  const struct Road {
    const char* what;
    std::string file, bytes;  // the file the user chose, and what it holds
    std::function<void()> start;
    int16_t refusal;
    const char* limit;  // what the message names besides the file; null: no check
  } kRoads[] = {
      {"a .Gph past the store", Path("Big.Gph"), kHead + PointLayer(1, 32767) + PointLayer(2, 32767),
       [&] { Open("Big.Gph"); }, words::kMsgPastTheStore, "65,532"},
      {"a .Gph of more points than a layer numbers", Path("Big.Gph"), kHead + PointLayer(2, 32768),
       [&] { Open("Big.Gph"); }, words::kMsgPastTheStore, "32,767 points"},
      {"a damaged .Gph", Path("Bad.Gph"), good.substr(0, good.size() / 2), [&] { Open("Bad.Gph"); }, 1000, nullptr},
      {"a .Gph whose journal replays past the store", Path("Big.Gph"),
       kHead + PointLayer(1, 32766) + PointLayer(2, 32766) + good.substr(layer8), [&] { Open("Big.Gph"); },
       words::kMsgPastTheStore, "65,532 elements"},
      {"a .Gph whose journal holds a step that fails", Path("Bad.Gph"),
       replaced("0,\"Pt_Absolute\",1,1,2", "0,\"Pt_Absolute\",99,1,2"), [&] { Open("Bad.Gph"); }, words::kMsgReplayCut,
       "Layer 8"},
      {"a .Gph whose journal's question is answered No", Path("Bad.Gph"),
       replaced("101,5.5,-6.25,\"5.5,-6.25\"", "6,999,1"), [&] { Open("Bad.Gph"); }, words::kMsgReplayCut,
       "Layer 8"},
      {"a .Gph added to the drawing whose journal fails", Path("Bad.Gph"),
       replaced("0,\"Pt_Absolute\",1,1,2", "0,\"Pt_Absolute\",99,1,2"), [&] { Open("Bad.Gph", 2); }, words::kMsgReplayCut,
       "Layer 8"},
      {"an AAMA DXF whose blocks pass the store once read", DxfPath("Many.dxf"), tooManyOnceRead,
       [&] { ClickGraphWindow("LoadAAMAGraph", DxfPath("Many.dxf")); }, words::kMsgPastTheStore, "65,532"},
      // Told before the file is read, as the block check counts them.
      {"an AAMA DXF whose blocks together pass the store", DxfPath("Many.dxf"), tooMany,
       [&] { ClickGraphWindow("LoadAAMAGraph", DxfPath("Many.dxf")); }, 273, "65,532"},
      {"a TIIP DXF whose blocks together pass the store", DxfPath("Many.dxf"), tooManyTiip,
       [&] { ClickGraphWindow("LoadTIIPGraph", DxfPath("Many.dxf")); }, 273, "65,532"},
      {"an AAMA DXF cut in half", DxfPath("Cut.dxf"), skirt.substr(0, skirt.size() / 2),
       [&] { ClickGraphWindow("LoadAAMAGraph", DxfPath("Cut.dxf")); }, 273, nullptr},
      {"a TIIP DXF cut in half", DxfPath("Cut.dxf"),
       FixtureBytes("tiip_front.dxf").substr(0, FixtureBytes("tiip_front.dxf").size() / 2),
       [&] { ClickGraphWindow("LoadTIIPGraph", DxfPath("Cut.dxf")); }, 273, nullptr},
      {"an R12 DXF cut in half", DxfPath("Cut.dxf"),
       FixtureBytes("r12_acad.dxf").substr(0, FixtureBytes("r12_acad.dxf").size() / 2),
       [&] {
         ClickGraphWindow("LoadACADGraph", DxfPath("Cut.dxf"));
         run.Type("0");
       },
       273, nullptr},
      // Told before the file is read, as the entity check counts them.
      {"an R12 DXF of polylines together past the store", DxfPath("Long.dxf"), LongPolylines(7, 10000),
       [&] {
         ClickGraphWindow("LoadACADGraph", DxfPath("Long.dxf"));
         run.Type("0");
       },
       273, "65,532"},
      {"a Lectra file of no Lectra kind", "C:\\ProTamsu\\Lectra\\Bad.iba", "not a Lectra piece",
       [&] {
         ui::Form& f = ui::Load(t.ui, "OutsideFrm");
         ui::Show(t.ui, f);
         t.windows.ExpectFile("C:\\ProTamsu\\Lectra\\Bad.iba");
         uit::Click(t.ui, f.Get("LoadIba"));
       },
       322, nullptr},
  };
  const Shown before = Now();
  ASSERT_EQ(before.picture, Redrawn());
  constexpr size_t kRoadCount = std::size(kRoads);
  static_assert(kRoadCount == kRoadsInTable);
  {
    const Road& r = kRoads[GetParam()];
    SCOPED_TRACE(r.what);
    ASSERT_FALSE(r.bytes.empty());
    tempDrive.Put(platform::HostPath(r.file), r.bytes);
    messages.clear();
    messageTexts.clear();
    answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;  // the changes may go: only the refusal keeps them
    r.start();
    answers.erase(words::kMsgOpenOverUnsaved);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), r.refusal) << ::testing::PrintToString(messages);
    EXPECT_EQ(std::count(messages.begin(), messages.end(), int16_t{16}), 0) << "a full store is told once, as the file's";
    EXPECT_NE(messageTexts.back().find(r.file), std::string::npos) << messageTexts.back();
    if (r.limit) {
      EXPECT_NE(messageTexts.back().find(r.limit), std::string::npos) << messageTexts.back();
    }
    const Shown after = Now();
    EXPECT_EQ(after.store, before.store);
    EXPECT_EQ(after.name, before.name);
    EXPECT_EQ(after.caption, before.caption);
    EXPECT_EQ(after.style, before.style);
    EXPECT_EQ(after.changed, before.changed) << "the unsaved mark";
    EXPECT_EQ(after.layer, before.layer);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.sizes, before.sizes);
    EXPECT_EQ(after.undoList, before.undoList);
    EXPECT_EQ(after.layer7, before.layer7);
    EXPECT_EQ(after.layer8, before.layer8);
    EXPECT_TRUE(after.picture == Redrawn()) << "the picture of a full redraw";
    EXPECT_TRUE(after.picture == before.picture) << "the picture shown before";
    EXPECT_EQ(store::CheckRing(p), "");
    EXPECT_FALSE(fs::exists(temp / "Held1")) << "nothing set aside is left";
    EXPECT_FALSE(fs::exists(dxfFolder / "Many.Gph"));
  }
  // Every size's geometry is the one graded before.
  for (int16_t size = 1; size <= 3; ++size) {
    command::SelectLayer(p, 7, 0);
    grading::SetCurrentSize(p, size, p.sizeTable.SizeCount);
    EXPECT_EQ(store::DumpStore(p), eachSize[static_cast<size_t>(size - 1)]) << "size " << size;
  }
}

INSTANTIATE_TEST_SUITE_P(Roads, RefusalTest, ::testing::Range(size_t{0}, kRoadsInTable));

}  // namespace
}  // namespace tamsu::dxf
