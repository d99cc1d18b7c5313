// Layers and layer journals: the layer switch, the opening lines of a new
// journal, the side journal and its renumbered copy, layer drawing and
// deletion, Temp.Mac.
#include "cad/command/command.h"
#include "cad/store/layers.h"

#include <gmock/gmock.h>

#include <fstream>
#include <functional>

#include "cad/words/messages.h"
#include "cad/store/size_cache.h"
#include "cad/store/draw_objects.h"
#include "common/vb_error.h"
#include "platform/paths.h"
#include "platform/plot_recorder.h"
#include "store_fixture.h"

using namespace tamsu::store;
using storetest::StoreFixture;
namespace fs = std::filesystem;

namespace {

// Records what the store asks to be drawn: objects through drawers of their
// kinds registered in place of the real ones, elements by the colour the
// plot stream selects for each (colour pens).
struct RecordingDrawer {
  std::vector<std::string> calls;
  platform::PlotRecorder plot;
  size_t seen = 0;  // plot calls already turned into element lines

  static RecordingDrawer* current;
  static void Obj(const char* what, tamsu::Program& q, int16_t h, int16_t c) {
    current->Elements();
    current->calls.push_back(std::string(what) + " " + std::to_string(q.store.ElemNumber[h]) + " " +
                             std::to_string(c));
  }
  void Attach(tamsu::Program& p) {
    current = this;
    p.drawing.devices.plot = &plot;
    p.drawing.output.PlotState = 2;
    p.plot.PlotRelativePenFlag = 0;
    RegisterObjectDrawer(p, KindPiece, [](tamsu::Program& q, int16_t h, int16_t c) { Obj("object", q, h, c); });
    RegisterObjectDrawer(p, KindDimension,
                         [](tamsu::Program& q, int16_t h, int16_t c) { Obj("dimension", q, h, c); });
    RegisterObjectDrawer(p, KindText, [](tamsu::Program& q, int16_t h, int16_t c) { Obj("text", q, h, c); });
    RegisterObjectDrawer(p, KindHatch, [](tamsu::Program& q, int16_t h, int16_t c) { Obj("hatch", q, h, c); });
  }
  // Every pen selected since the last look is an element drawn in that colour.
  void Elements() {
    for (; seen < plot.Calls.size(); ++seen)
      if (auto* pen = std::get_if<platform::PlotPenCall>(&plot.Calls[seen]))
        calls.push_back("element " + std::to_string(pen->pen));
  }
  const std::vector<std::string>& Calls() {
    Elements();
    return calls;
  }
  void Clear() {
    Elements();
    calls.clear();
  }
};
RecordingDrawer* RecordingDrawer::current = nullptr;

struct Layers : StoreFixture {
  RecordingDrawer drawer;
  // The regeneration the grading family registers, standing in: it notes
  // the busy mode it ran under and the size, and fails when asked to.
  std::vector<int16_t> regenerated;
  std::vector<int16_t> regeneratedSizes;
  bool regenerationFails = false;
  static Layers* current;
  static void Regenerate(tamsu::Program& q, int16_t size) {
    current->regenerated.push_back(q.command.BusyMode);
    current->regeneratedSizes.push_back(size);
    if (current->regenerationFails) throw vb::Error(53, "File not found");
  }
  // The command engine cancels a command in progress: a step that was
  // current before the switch is gone after it.
  void CommandInProgress() {
    p.command.record.StepCount = 1;
    p.command.record.CurrentStep = 1;
  }
  bool Cancelled() const { return p.command.record.StepCount == 0; }
  void SetUp() override {
    StoreFixture::SetUp();
    current = this;
    tamsu::store::RegisterSizeRegenerator(p, Regenerate);
    drawer.Attach(p);
    p.shell.layout.BackgroundColour = 0;
    p.shell.layout.GeometryColour = 16777215;
    p.shell.layout.PatternColour = 255;
    p.shell.layout.HatchColour = 65280;
    p.shell.layout.DimensionColour = 16711680;
    p.shell.layout.TextColour = 65535;
    p.shell.layout.LineType = 3;
  }
  void WriteSide(const std::string& text) { std::ofstream(temp / "Layer0.Mac", std::ios::binary) << text; }
};

Layers* Layers::current = nullptr;

TEST_F(Layers, NewJournaledLayerGetsTheSevenOpeningLines) {
  std::ofstream(temp / "Layer9.Mac") << "old journal\r\n";
  CommandInProgress();
  tamsu::command::SelectLayer(p, 9, 0);
  EXPECT_EQ(Read("Layer9.Mac"),
            "-1,0,0\r\n-1,1,16777215\r\n-1,2,255\r\n-1,3,65280\r\n-1,4,16711680\r\n-1,5,65535\r\n-6,0,3\r\n");
  EXPECT_EQ(p.layers.CurrentLayer, 9);
  EXPECT_EQ(p.command.MacroLayer, 9);
  EXPECT_EQ(p.store.NumberingLayer, 9);
  EXPECT_EQ(p.journals.LayerMacroPath, "C:\\ProTamsu\\Temp\\Layer9.Mac");
  EXPECT_TRUE(Cancelled());
  EXPECT_TRUE(regenerated.empty());
}

TEST_F(Layers, SwitchThatDoesNothing) {
  p.layers.CurrentLayer = 4;
  const struct {
    const char* why;
    int16_t layer;
    int16_t busy;
  } kCases[] = {{"layer 0", 0, 0}, {"the current layer", 4, 0}, {"a replay runs", 8, 4}};
  for (auto c : kCases) {
    p.command.BusyMode = c.busy;
    p.store.CurrentObject = 77;
    CommandInProgress();
    tamsu::command::SelectLayer(p, c.layer, 0);
    EXPECT_EQ(p.layers.CurrentLayer, 4) << c.why;
    EXPECT_EQ(p.store.CurrentObject, 77) << c.why;
    // Not even the command in progress changes: the busy case gets as far as
    // cancelling, which leaves a replay alone.
    EXPECT_FALSE(Cancelled()) << c.why;
  }
  EXPECT_FALSE(fs::exists(temp / "Layer8.Mac"));
}

TEST_F(Layers, LayerWithDataIsRegeneratedNotRewritten) {
  p.sizeTable.CurrentSize = 3;
  UseLayer(8);
  AddPoint(p, ElemPoint, 1, 1, 0, 0);
  std::ofstream(temp / "Layer8.Mac") << "kept\r\n";
  p.layers.CurrentLayer = 2;
  tamsu::command::SelectLayer(p, 8, 0);
  tamsu::command::SelectLayer(p, 2, 0);
  tamsu::command::SelectLayer(p, 8, 1);  // no regeneration asked
  EXPECT_EQ(regenerated, std::vector<int16_t>{4});  // asked once, while busy regenerating
  EXPECT_EQ(regeneratedSizes, std::vector<int16_t>{3});  // for the current size
  EXPECT_EQ(Read("Layer8.Mac"), "kept\r\n");
  EXPECT_EQ(p.command.BusyMode, 0);
}

// A regeneration that fails on a file error still ends the busy mode, so the
// next layer switch is not refused for ever.
TEST_F(Layers, FailedRegenerationEndsTheBusyMode) {
  UseLayer(8);
  AddPoint(p, ElemPoint, 1, 1, 0, 0);
  p.layers.CurrentLayer = 2;
  regenerationFails = true;
  EXPECT_THROW(tamsu::command::SelectLayer(p, 8, 0), vb::Error);
  EXPECT_EQ(p.command.BusyMode, 0);
  regenerationFails = false;
  tamsu::command::SelectLayer(p, 3, 0);
  EXPECT_EQ(p.layers.CurrentLayer, 3);
}

// The new journal of a fresh layer is written before the switch: a write
// that fails leaves the old layer current with its journal.
TEST_F(Layers, AJournalThatCannotBeWrittenLeavesTheOldLayerCurrent) {
  tamsu::command::SelectLayer(p, 8, 0);
  fs::create_directory(temp / "Layer9.Mac");  // nothing can be written in its place
  EXPECT_THROW(tamsu::command::SelectLayer(p, 9, 0), vb::Error);
  EXPECT_EQ(p.layers.CurrentLayer, 8);
  EXPECT_EQ(p.command.JournalLayer, 8);
  EXPECT_EQ(p.store.NumberingLayer, 8);
  EXPECT_EQ(p.journals.LayerMacroPath, LayerMacroFile(8));
  fs::remove(temp / "Layer9.Mac");
  tamsu::command::SelectLayer(p, 9, 0);
  EXPECT_EQ(p.layers.CurrentLayer, 9);
  EXPECT_TRUE(fs::is_regular_file(temp / "Layer9.Mac"));
}

TEST_F(Layers, FreeLayerOpensNoJournal) {
  tamsu::command::SelectLayer(p, 5, 0);
  EXPECT_EQ(p.layers.CurrentLayer, 5);
  EXPECT_EQ(p.command.MacroLayer, 5);
  EXPECT_FALSE(fs::exists(temp / "Layer5.Mac"));
}

TEST_F(Layers, SideJournalIsCopiedWithTheNextSequenceNumber) {
  tamsu::command::SelectLayer(p, 9, 0);
  p.layers.LayerCommandCount[9] = 4;
  ReopenSideJournal(p);
  EXPECT_EQ(p.command.SideJournalLayer, 9);
  EXPECT_EQ(Read("Layer0.Mac"), "");
  WriteSide(
      "-34,\"A=1\"\r\n"
      "0,\"Pcs_Test\",3,0,0\r\n"
      "1,0,10.5,2,0,0,0,0,0\r\n"
      "0,\"Geo_Line\",2,0,10\r\n");
  CopyMacroRenumbered(p);
  const std::string journal = Read("Layer9.Mac");
  EXPECT_THAT(journal, testing::EndsWith(
                           "-6,0,3\r\n"
                           "-34,\"A=1\"\r\n"
                           "0,\"Pcs_Test\",3,0,5\r\n"
                           "1,0,10.5,2,0,0,0,0,0\r\n"
                           "0,\"Geo_Line\",2,0,10\r\n"));  // a number already given stays
  EXPECT_EQ(p.layers.LayerCommandCount[9], 4);
}

TEST_F(Layers, SideJournalIsRestartedOnlyForAJournaledLayer) {
  WriteSide("old\r\n");
  p.store.NumberingLayer = 3;
  p.command.StepFirstRunFlag = 1;
  ReopenSideJournal(p);
  EXPECT_EQ(Read("Layer0.Mac"), "old\r\n");
  EXPECT_EQ(p.command.StepFirstRunFlag, 0);
  EXPECT_EQ(p.command.SideJournalLayer, 0);
}

// Points 1 and 2, a piece, a text and a dimension on layer 7.
struct DrawnLayer : Layers {
  void SetUp() override {
    Layers::SetUp();
    UseLayer(7);
    p.command.record.FamilyColour = 12;
    AddPoint(p, ElemPoint, 0, 0, 0, 0);
    AddPoint(p, ElemMoldVertex, 0, 0, 0, 0);
    for (int16_t kind : {KindPiece, KindText, KindDimension}) {
      BeginObject(p, kind);
      float v = 1;
      if (kind != KindDimension) AddObjectVertex(p, kind == KindText ? ElemTextAnchor : ElemOutlineVertex, 0, 0, v, 0);
      const int16_t h = p.store.CurrentObject;
      p.store.ElemY[h] = p.store.ElemY[ServiceElement(p.store, h, 1)] = 10;  // extents: not a degenerate piece
    }
    p.layers.LayerCommandCount[7] = 3;
    drawer.Clear();
  }
};

TEST_F(DrawnLayer, DrawingFollowsTheDisplaySwitches) {
  DrawLayerElements(p, -1);
  // The point (type 21) and the mold vertex (type 26), then the objects.
  EXPECT_EQ(drawer.Calls(), (std::vector<std::string>{"element 12", "element 12", "object 1 -1", "text 2 -1",
                                                     "dimension 3 -1"}));
  drawer.Clear();
  auto& s = p.shell.layout.switches;
  s.ShowLines = 0, s.ShowPatterns = 1, s.ShowDimensions = 0, s.ShowTexts = 1, s.ShowHatches = 1;
  p.shell.MoldWindowOpen = 1;
  DrawLayerElements(p, 1);
  EXPECT_EQ(drawer.Calls(), (std::vector<std::string>{"object 1 1", "text 2 1"}));
  EXPECT_EQ(Ring(), "");
  // A hatch shows only with its switch.
  BeginObject(p, KindHatch);
  float v = 1;
  AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 0);
  const struct {
    int16_t hatches;
    std::vector<std::string> calls;
  } kCases[] = {
      {1, {"element 12", "element 12", "object 1 1", "text 2 1", "hatch 4 1"}},
      {0, {"element 12", "element 12", "object 1 1", "text 2 1"}},
  };
  for (const auto& c : kCases) {
    drawer.Clear();
    s.ShowLines = 1, s.ShowHatches = c.hatches;
    DrawLayerElements(p, 1);
    EXPECT_EQ(drawer.Calls(), c.calls) << c.hatches;
  }
  // On the screen, with the mold window open, the molds are drawn again over
  // the objects, once.
  p.drawing.output.PlotState = 0;
  DrawLayerElements(p, 1);
  p.drawing.output.PlotState = 2;
  EXPECT_EQ(p.layers.LayerCommandCount[7], 3) << "drawing keeps the layer's commands";
  UseLayer(9);  // a layer of points only
  AddPoint(p, ElemPoint, 0, 0, 0, 0);
  p.layers.LayerCommandCount[9] = 2;
  DrawLayerElements(p, 1);
  EXPECT_EQ(p.layers.LayerCommandCount[9], 2);
}

// A header whose end reference lies outside the store ends the walk: the
// objects before it are drawn, nothing is taken from beyond the store.
TEST_F(DrawnLayer, ABrokenHeaderEndsTheWalk) {
  const int16_t text = NextObjectHeader(p.store, p.layers.LayerObjectFirst[7]);
  p.store.ElemAttr[text] = kElemHi + 5000;
  DrawLayerElements(p, -1);
  EXPECT_EQ(drawer.Calls(), (std::vector<std::string>{"element 12", "element 12", "object 1 -1"}));
}

// The mold output pass hands the layer to the molds' writer and draws
// nothing itself.
TEST_F(DrawnLayer, TheMoldOutputPassHandsTheLayerToItsWriter) {
  static int16_t written;
  written = 0;
  p.redraw.objects.WriteMoldLayer = [](tamsu::Program&, int16_t l) { written = l; };
  p.plot.MoldPlotMode = 1;
  DrawLayerElements(p, 1);
  EXPECT_EQ(written, 7);
  EXPECT_TRUE(drawer.Calls().empty());
}

TEST_F(DrawnLayer, ObjectsInThePlotNestAreLeftToIt) {
  // Piece number 1 placed in the nest for the current size and layer.
  p.plot.PlotNest.Count = 1;
  p.plot.PlotNest.Entries[0] = {1, 7, p.sizeTable.CurrentSize, 0, 0, 0};
  DrawLayerElements(p, -1);
  EXPECT_THAT(drawer.Calls(), testing::Not(testing::Contains("object 1 -1")));
}

TEST_F(DrawnLayer, ModeZeroErasesAndDeletesEverything) {
  DrawLayerElements(p, 0);
  EXPECT_EQ(drawer.Calls(), (std::vector<std::string>{"element 0", "element 0", "object 1 0", "text 2 0",
                                                     "dimension 3 0"}));
  EXPECT_EQ(p.layers.LayerPointFirst[7], 0);
  EXPECT_EQ(p.layers.LayerObjectFirst[7], 0);
  EXPECT_EQ(p.layers.LayerPointCounter[7], 0);
  EXPECT_EQ(p.layers.LayerObjectCounter[7], 0);
  EXPECT_EQ(p.layers.LayerCommandCount[7], 0);
  EXPECT_EQ(p.store.FreeElementCount, kFreeCountAfterReset);
  EXPECT_EQ(Ring(), "");
  EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("0,0,0,0,0,0\r\n"));
}

TEST_F(Layers, TempMacCarriesTheGraphFileOpeningAndTheUsedLayers) {
  p.settings.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
  p.sizeTable.SizeFilePath = "C:\\Style\\Shirt.siz";
  p.files.StyleName = "Shirt";
  for (int16_t l : {8, 12}) {
    UseLayer(l);
    AddPoint(p, ElemPoint, 0, 0, 0, 0);
  }
  EXPECT_EQ(Read("Temp.Mac"),
            "6,\"C:\\ProTamsu\\DazEdev\\Setup\\Setup.set\",\"C:\\Style\\Shirt.siz\",\"\"\r\n"
            "0,-1,0,\"Shirt\",\"\",\"\"\r\n"
            "0,1,0,0,0,1\r\n");
  // The last point of layer 8 goes: its flag drops.
  UseLayer(8);
  DeletePoint(p, p.layers.LayerPointFirst[8]);
  EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("\r\n0,0,0,0,0,1\r\n"));
  // Rewritten whole through a file renamed over the old one: nothing else is left behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 1);
}

// A header that would come out as the one on disk is not written again (each
// write is a sync and a rename), but a changed header is, and so is one whose
// file was replaced or removed by someone else since.
TEST_F(Layers, TempMacIsRewrittenOnlyWhenItWouldChange) {
  UseLayer(8);
  AddPoint(p, ElemPoint, 0, 0, 0, 0);
  const fs::path file = temp / "Temp.Mac";
  const auto inode = [&] { return platform::IdentityOf("C:\\ProTamsu\\Temp\\Temp.Mac").inode; };
  const uint64_t first = inode();
  ASSERT_NE(first, 0u);
  WriteTempMacHeader(p);
  EXPECT_EQ(inode(), first) << "the same header is not renamed over itself";

  p.files.StyleName = "Vest";
  WriteTempMacHeader(p);
  EXPECT_NE(inode(), first);
  EXPECT_THAT(Read("Temp.Mac"), testing::HasSubstr("\"Vest\""));

  const std::string kept = Read("Temp.Mac");
  fs::remove(file);
  WriteTempMacHeader(p);
  EXPECT_EQ(Read("Temp.Mac"), kept) << "a removed header is written again";
  {
    std::ofstream other(file, std::ios::binary | std::ios::trunc);
    other << "6,\"\",\"\",\"\"\r\n";
  }
  WriteTempMacHeader(p);
  EXPECT_EQ(Read("Temp.Mac"), kept) << "a header written by someone else is written again";
}

// Held, Temp.Mac is written once, by the outermost hold to end, for the net
// change: a list emptied and begun again (a size swapped in) writes nothing;
// a hold that an error leaves writes nothing, and the next rewrite carries it.
TEST_F(Layers, HeldTempMacIsWrittenOnceForTheNetChange) {
  UseLayer(8);
  AddPoint(p, ElemPoint, 0, 0, 0, 0);
  // A second name for the file as it is: a rewrite renames a new file over
  // Temp.Mac, and the old one, still named, cannot lend it its inode.
  const fs::path file = temp / "Temp.Mac", kept = temp / "Kept";
  const auto keep = [&] {
    fs::remove(kept);
    fs::create_hard_link(file, kept);
  };
  const auto rewritten = [&] { return !fs::equivalent(file, kept); };
  keep();
  {
    TempMacHold outer(p);
    {
      TempMacHold inner(p);
      DeletePoint(p, p.layers.LayerPointFirst[8]);
      inner.End();
      EXPECT_FALSE(rewritten()) << "an inner hold writes nothing";
      AddPoint(p, ElemPoint, 0, 0, 0, 0);
    }
    outer.End();
  }
  EXPECT_FALSE(rewritten()) << "emptied and begun again: no net change";
  {
    TempMacHold hold(p);
    DeletePoint(p, p.layers.LayerPointFirst[8]);
    EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("\r\n0,1,0,0,0,0\r\n"));
    hold.End();
  }
  EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("\r\n0,0,0,0,0,0\r\n"));
  fs::remove(kept);
  EXPECT_EQ(std::distance(fs::directory_iterator(temp), fs::directory_iterator()), 1) << "renamed into place";
  try {
    TempMacHold hold(p);
    AddPoint(p, ElemPoint, 0, 0, 0, 0);
    throw vb::Error(vb::kErrSubscript, "");
  } catch (const vb::Error&) {
  }
  EXPECT_EQ(p.journals.TempMacHeld, 0);
  EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("\r\n0,0,0,0,0,0\r\n"));
  UseLayer(10);
  AddPoint(p, ElemPoint, 0, 0, 0, 0);
  EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("\r\n0,1,0,1,0,0\r\n")) << "the left change comes along";
  // A release without a hold holds nothing later on.
  HoldTempMac(p, 0);
  EXPECT_EQ(p.journals.TempMacHeld, 0);
  DeletePoint(p, p.layers.LayerPointFirst[10]);
  EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith("\r\n0,1,0,0,0,0\r\n"));

  // A size swapped in from the pool empties the layer and fills it again.
  UseLayer(8);
  p.sizeCache.VirtualData = 1;
  ResetSizeGeometryCache(p);
  p.sizeTable.SizeCount = 2;
  for (const int16_t size : {1, 2}) {
    p.sizeTable.CurrentSize = size;
    SwapSizeGeometry(p, 1);
  }
  keep();
  p.sizeTable.CurrentSize = 1;
  SwapSizeGeometry(p, 0);
  EXPECT_FALSE(rewritten()) << "the swap changed no layer's use";
  EXPECT_NE(p.layers.LayerPointFirst[8], 0);
}

// Every list that begins or empties rewrites the used-layer flags, objects as well as points.
TEST_F(Layers, TempMacFollowsEveryBeginAndEndOfAList) {
  const struct {
    const char* what;
    std::function<void()> op;
    const char* flags;
  } kSteps[] = {
      {"an object list begins on layer 10", [&] { UseLayer(10), BeginObject(p, KindPattern); }, "0,0,0,1,0,0"},
      {"a point list begins on layer 7", [&] { UseLayer(7), AddPoint(p, ElemPoint, 0, 0, 0, 0); }, "1,0,0,1,0,0"},
      {"layer 10's only object goes", [&] { UseLayer(10), DeleteObject(p, p.layers.LayerObjectFirst[10]); },
       "1,0,0,0,0,0"},
      {"layer 7's points of that type go", [&] { UseLayer(7), DeletePointsOfType(p, ElemPoint); }, "0,0,0,0,0,0"},
  };
  for (const auto& c : kSteps) {
    c.op();
    EXPECT_THAT(Read("Temp.Mac"), testing::EndsWith(std::string("\r\n") + c.flags + "\r\n")) << c.what;
  }
}

}  // namespace

namespace {

// Temp.Mac cannot be written (the Temp folder is gone): the error reaches
// the caller, and the lists it was written for are whole, so the store can
// still be walked and the next command works.
TEST_F(Layers, FailedTempMacLeavesTheListsWhole) {
  UseLayer(8);
  const int16_t kept = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  BeginObject(p, KindPattern);
  const int16_t object = p.store.CurrentObject;
  UseLayer(9);
  const int16_t only = AddPoint(p, ElemPoint, 0, 0, 0, 0);
  fs::remove_all(temp);
  const struct {
    const char* what;
    std::function<void()> op;
  } kOps[] = {
      {"a point list begins", [&] { UseLayer(10), AddPoint(p, ElemPoint, 0, 0, 0, 0); }},
      {"an object list begins", [&] { UseLayer(11), BeginObject(p, KindPiece); }},
      {"the only point goes", [&] { UseLayer(9), DeletePoint(p, only); }},
      {"the only object goes", [&] { UseLayer(8), DeleteObject(p, object); }},
  };
  for (const auto& c : kOps) {
    EXPECT_THROW(c.op(), vb::Error) << c.what;
    EXPECT_EQ(Ring(), "") << c.what;
  }
  EXPECT_EQ(p.layers.LayerPointFirst[8], kept);
  EXPECT_NE(p.layers.LayerObjectFirst[11], 0);  // the piece begun before the error stands
}

// New elements are drawn as they are added, in the pen of their kind.
TEST_F(Layers, AddedElementsAreDrawnInThePenOfTheirType) {
  UseLayer(7);
  AddPoint(p, ElemPoint, 0, 0, 0, 1);
  BeginObject(p, KindPiece);
  for (int16_t t : {ElemOutlineVertex, ElemSeamVertex, ElemNotchVertex, ElemSymbolVertex, ElemPieceTextVertex,
                    ElemMoldLineVertex}) {
    float v = 1;
    AddObjectVertex(p, t, 0, 0, v, 1);
  }
  float v = 1;
  AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 0);  // flag 0: not drawn
  p.command.ReplayState[0] = 1;  // a silent replay draws nothing
  AddObjectVertex(p, ElemOutlineVertex, 0, 0, v, 1);
  EXPECT_EQ(drawer.Calls(), (std::vector<std::string>{
                              "element 16777215",  // the point: GeoColour
                              "element 16776960",  // outline (31): cyan
                              "element 65535",     // seam (62): yellow
                              "element 65280",     // notch (64): green
                              "element 16711680",  // symbol (63): blue, the family is not the geometry's
                              "element 16711680",  // piece text (65): blue
                              "element 16711935",  // mold line (67): magenta
                          }));
}

}  // namespace

namespace {

TEST_F(Layers, SwitchEndsAPieceConstructionThroughTheCommandEngine) {
  p.command.BusyMode = 1;
  tamsu::command::SelectLayer(p, 5, 0);
  EXPECT_EQ(p.command.BusyMode, 0);
  EXPECT_EQ(p.layers.CurrentLayer, 5);
}

}  // namespace
