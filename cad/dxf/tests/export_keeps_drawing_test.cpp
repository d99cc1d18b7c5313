// Every DXF export of the graph-file window leaves the drawing as it was:
// store, ring, journals, current layer and size, and the changed marks, in
// both geometry modes, export after export, on a drawing imported and never
// graded (its other sizes are in no cache), the same drawing graded, and a
// drawing whose every size is in the cache.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cad/dxf/tests/dxf_export_fixture.h"
#include "cad/dxf/tests/dxf_geometry.h"
#include "cad/darts/dart_form.h"
#include "cad/darts/darts.h"
#include "cad/files/garment_files.h"
#include "cad/files/graph_files.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/piece_commands.h"
#include "cad/pieces/pieces.h"
#include "cad/plot/plot_job.h"
#include "cad/seams/notch_form.h"
#include "cad/seams/seams.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_table.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/view_scale.h"
#include "cad/store/chains.h"
#include "cad/store/element_texts.h"
#include "cad/store/layers.h"
#include "cad/store/size_cache.h"
#include "cad/store/store_debug.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"

namespace tamsu::dxf {
namespace {

using testing::DxfBlock;
using testing::FixtureBytes;
using testing::Point2;
using testing::RoundTripTest;
namespace fs = std::filesystem;
namespace ui = platform::ui;

// Every vertex of `drawn` has a vertex of `read` within 0.01, and every
// vertex of `read` lies on `drawn`'s closed outline within 0.01 (a TIIP
// cut line holds its side notches as vertices of their own).
void ExpectSameOutline(const std::vector<Point2>& drawn, const std::vector<Point2>& read, const std::string& what) {
  ASSERT_GE(read.size(), 3u) << what;
  const auto near = [](const Point2& a, const Point2& b) {
    return std::hypot(a.first - b.first, a.second - b.second) < 0.01;
  };
  for (const Point2& d : drawn) {
    bool found = false;
    for (const Point2& r : read) found = found || near(d, r);
    EXPECT_TRUE(found) << what << ": (" << d.first << ", " << d.second << ") is missing";
  }
  for (const Point2& r : read) {
    bool on = false;
    for (size_t i = 0; i < drawn.size() && !on; ++i) {
      const Point2 a = drawn[i], b = drawn[(i + 1) % drawn.size()];
      const double dx = b.first - a.first, dy = b.second - a.second, len = std::hypot(dx, dy);
      if (len == 0) continue;
      const double t = ((r.first - a.first) * dx + (r.second - a.second) * dy) / (len * len);
      const double cross = std::fabs((r.first - a.first) * dy - (r.second - a.second) * dx) / len;
      on = t > -1e-6 && t < 1 + 1e-6 && cross < 0.01;
    }
    EXPECT_TRUE(on) << what << ": (" << r.first << ", " << r.second << ") is off the outline";
  }
}

// What an export must leave as it found it.
struct DrawingState {
  std::string store, ring;
  std::vector<std::string> journals;
  int16_t layer = 0, size = 0, base = 0, object = 0, changed = 0, runChanged = 0;
  bool operator==(const DrawingState&) const = default;
};

// One export as the user starts it: its button and the options ticked.
struct ExportCase {
  const char* name;
  const char* button;
  int16_t addRule;
  int16_t graded;  // every size shown
};
constexpr ExportCase kExports[] = {
    {"AAMA", "SaveAAMADXF", 0, 0},          {"AAMA graded", "SaveAAMADXF", 0, 1},
    {"AAMA rule", "SaveAAMADXF", 1, 0},      {"AAMA rule shown graded", "SaveAAMADXF", 1, 1},
    {"TIIP", "SaveTIIPDXF", 0, 0},           {"TIIP graded", "SaveTIIPDXF", 0, 1},
    {"Lectra", "SaveLectraDXF", 0, 0},       {"Lectra graded", "SaveLectraDXF", 0, 1},
    {"Lectra rule", "SaveLectraDXF", 1, 0},  {"ACAD", "SaveACADDXF", 0, 0},
    {"ACAD graded", "SaveACADDXF", 0, 1},
};

struct KeepsDrawingTest : RoundTripTest {
  DrawingState Take() {
    DrawingState d;
    d.store = store::DumpStore(p);
    d.ring = store::CheckRing(p);
    for (int16_t l = 7; l <= 12; ++l) d.journals.push_back(Read("Layer" + std::to_string(l) + ".Mac"));
    d.journals.push_back(ReadHost(platform::HostPath(p.journals.SideJournalPath)));
    d.layer = p.layers.CurrentLayer;
    d.size = p.sizeTable.CurrentSize;
    d.base = p.sizeTable.BaseSize;
    d.object = p.store.CurrentObject != 0 ? p.store.ElemNumber[p.store.CurrentObject] : int16_t{0};
    d.changed = p.store.DrawingChanged;
    d.runChanged = p.store.RunChanged;
    return d;
  }
  // "Back" and "Yoke" (20 to the right, 1 narrower) on layer 7 in S, M and
  // L, each size kept in the size cache, M current: closed outlines of
  // corners numbered 1 to 4, a grain line, a plain notch on the corner
  // (w, 0), a V notch about the corner (0, 4) and a notch in the middle of
  // the bottom side, each mark's start unnumbered as the notch commands
  // make them.
  // With `seamed`, "Yoke" has a sew line 0.5 inside and the notches stand
  // on its cut line.
  void DrawNotchedPieces(const float (&widths)[3], bool seamed = false) {
    command::SelectLayer(p, 7, 0);
    store::LayerTable& lt = p.layers;
    const float names[2] = {Text("Back"), Text("Yoke")};
    for (int16_t s = 1; s <= 3; ++s) {
      p.sizeTable.CurrentSize = s;
      lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
      for (int k = 0; k < 2; ++k) {
        const float x = 20.0f * static_cast<float>(k), w = widths[s - 1] - static_cast<float>(k);
        const int16_t h = Piece(x, x + w, 0, 4, {x + 1, 2, x + w - 1, 2, 0, 0}, names[k]);
        Vertex(store::ElemOutlineVertex, x, 0, 0, 1);
        Vertex(store::ElemOutlineVertex, x + w, 0, 2, 2);
        Vertex(store::ElemOutlineVertex, x + w, 4, 2, 3);
        Vertex(store::ElemOutlineVertex, x, 4, 2, 4);
        Vertex(store::ElemOutlineVertex, x, 0, 2, 1);
        if (seamed && k == 1) {
          // The drawn corners become the cut line round a sew line inside.
          store::ElementStore& st = p.store;
          const float d[5][2] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}};
          int16_t e = st.ElemNext[store::ServiceElement(st, h, 4)];
          for (int i = 0; i < 5; ++i, e = st.ElemNext[e]) {
            Vertex(store::ElemSeamVertex, st.ElemX[e], st.ElemY[e], st.ElemValue[e],
                   static_cast<int16_t>(st.ElemNumber[e] + 10));
            st.ElemX[e] += d[i][0], st.ElemY[e] += d[i][1];
          }
        }
        Vertex(store::ElemNotchVertex, x + w, 0, 0, 0);
        Vertex(store::ElemNotchVertex, x + w - 0.35f, 0.35f, 1, 5);
        Vertex(store::ElemNotchVertex, x + 0.25f, 4, 0, 0);
        Vertex(store::ElemNotchVertex, x, 3.6f, 1, 6);
        Vertex(store::ElemNotchVertex, x - 0.25f, 4, 1, 7);
        Vertex(store::ElemNotchVertex, x + w / 2, 0, 0, 0);
        Vertex(store::ElemNotchVertex, x + w / 2, 0.5f, 1, 8);
        EndPiece(h, x, x + w, 0, 4);
      }
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
  }
  // A front drafted on layer 7 through the commands as a pattern maker
  // gives them, in a fresh drawing of sizes S, M and L whose code A is 0, 2
  // and 4: its corners typed (0, 0), (40 + A, 0), (40 + A, 30), (0, 30), a
  // dart opened A + 4 wide at (25, 0), a seam 1 wide with its right side 2,
  // and a notch on each top corner. M is shown; nothing is graded yet.
  void DraftFront() {
    namespace cmd = tamsu::command;
    store::ResetElementStore(p, 1);
    store::ResetSizeGeometryCache(p);
    pieces::RegisterPieceCommands(p);
    pieces::RegisterEngineCalls(p);
    pieces::RegisterCheckRuleTests(p);
    pieces::RegisterParallelCurveRecords(p);
    darts::RegisterDartCommands(p);
    seams::RegisterSeamCommands(p);
    grading::SizeTable& st = p.sizeTable;
    st.SizeNames = {"S", "M", "L"};
    st.SizeCount = 3;
    st.CodeCount = 1;
    st.CodeNames = {"A"};
    for (int16_t s = 1; s <= 3; ++s) st.Value(1, s) = 2.0f * static_cast<float>(s - 1);
    st.BaseSize = st.CurrentSize = 2;
    command::SelectLayer(p, 7, 0);
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
    for (const char* xy : {"0,0", "40+A,0", "40+A,30", "0,30"}) {
      run.Define("Pcs_CtrlPt", {{cmd::kStepPoint}});
      p.shell.PickShift = 1;  // a corner
      run.Type(xy);
    }
    p.shell.PickShift = 0;
    cmd::ClearCommand(p);
    p.command.record.CommandName = "Pcs_FinishPcs";
    p.command.record.StepCount = 0;
    cmd::BeginCommand(p);
    cmd::ExecuteCommand(p);
    const auto select = [&] {
      run.Define("Pcs_SelPcs", {{cmd::kStepElementPair, "06 Sm Sgm"}});
      const int16_t h = p.layers.LayerObjectLast[7];
      const int16_t a = p.store.ElemNext[store::ServiceElement(p.store, h, 4)], b = p.store.ElemNext[a];
      run.Click((p.store.ElemX[a] + p.store.ElemX[b]) / 2, (p.store.ElemY[a] + p.store.ElemY[b]) / 2);
    };
    // A click that takes the nearest vertex, else a typed value.
    const auto answer = [&](const std::vector<std::string>& inputs) {
      for (const std::string& in : inputs) {
        if (in[0] != '@') {
          run.Type(in);
          continue;
        }
        const size_t comma = in.find(',');
        p.viewScale.SnapMode = 6;
        run.Click(std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1)));
        p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;
      }
    };
    select();
    darts::PressDartButton(p, "OpenDart");
    answer({"25,0", "25,20", "15", "A+4", "Y"});
    select();
    run.Define("Sem_SeamVal", {{cmd::kStepValue}});
    run.Type("1");
    run.Define("Sem_ChnVal", {{cmd::kStepControlPoint}, {cmd::kStepControlPoint}, {cmd::kStepValue, "", "", -71}}, 1);
    answer({"@42,0", "@42,30", "2"});
    run.Define("Sem_FinishSeam", {{cmd::kStepString, "", "", -51}});
    run.Type("Y");
    select();
    seams::PressNotchButton(p, "SelCtrlPt");
    answer({"@0,30", "@42,30"});
    cmd::ClearCommand(p);
    ASSERT_TRUE(std::none_of(messages.begin(), messages.end(), [](int16_t n) { return n != words::kMsgNotBuilt; }))
        << ::testing::PrintToString(messages);
    messages.clear();
  }
  // An edit of the current size the size cache has not seen yet: the
  // second vertex of the layer's first piece moved.
  void EditUnseen() {
    store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectFirst[p.layers.CurrentLayer];
    ASSERT_NE(h, 0);
    s.ElemX[s.ElemNext[s.ElemNext[store::ServiceElement(s, h, 4)]]] += 0.25f;
  }
  // A regrade as the grade window's button runs it.
  void Regrade() {
    p.command.BusyMode = command::kBusyReplay;
    grading::RegradeAllSizes(p);
    p.command.BusyMode = command::kBusyNone;
  }
  void ImportSkirt() {
    PutDxf("Skirt.dxf", FixtureBytes("skirt_sizes.dxf"));
    answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
    Import("Skirt.dxf");
    ASSERT_EQ(p.sizeTable.SizeCount, 3);
    ASSERT_EQ(p.layers.CurrentLayer, 7);
    ASSERT_NE(p.layers.LayerObjectFirst[7], 0);
  }
  // Each export twice: the drawing as it was after each, the second file
  // the first's byte for byte.
  // The outlines ezdxf must read from a graded export: piece name -> one
  // outline per size (none to check when empty).
  std::map<std::string, std::vector<std::vector<Point2>>> outlines;
  // The outline of every piece on layer 7 as the store holds it now, and
  // after it the centre of the piece's extent.
  std::vector<std::vector<Point2>> OutlinesInStore() {
    std::vector<std::vector<Point2>> all;
    const store::ElementStore& s = p.store;
    for (int16_t h = p.layers.LayerObjectFirst[7]; h != 0;) {
      std::vector<Point2> line;
      for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
        if (s.ElemType[e] == store::ElemOutlineVertex) line.emplace_back(s.ElemX[e], s.ElemY[e]);
        if (e == store::SectionEnd(s, h, 1)) break;
      }
      if (line.size() > 1 && line.front() == line.back()) line.pop_back();
      // Last, the centre of the piece's extent: a block's origin.
      const int16_t s1 = store::ServiceElement(s, h, 1);
      line.emplace_back((s.ElemX[h] + s.ElemY[h]) / 2, (s.ElemX[s1] + s.ElemY[s1]) / 2);
      all.push_back(line);
      h = h == p.layers.LayerObjectLast[7] ? int16_t{0} : store::NextObjectHeader(s, h);
    }
    return all;
  }
  // Each size's outline of the pieces on layer 7 (named in their order),
  // from the size cache; the current size's again from the store after an
  // edit the cache has not seen (`current`).
  void NoteOutlines(const std::vector<std::string>& names, bool current = false) {
    const int16_t size = p.sizeTable.CurrentSize;
    if (current) {
      const std::vector<std::vector<Point2>> now = OutlinesInStore();
      for (size_t k = 0; k < names.size() && k < now.size(); ++k)
        outlines[names[k]][static_cast<size_t>(size - 1)] = now[k];
      return;
    }
    outlines.clear();
    for (int16_t s = 1; s <= 3; ++s) {
      p.sizeTable.CurrentSize = s;
      store::SwapSizeGeometry(p, 0);
      const std::vector<std::vector<Point2>> lines = OutlinesInStore();
      for (size_t k = 0; k < names.size() && k < lines.size(); ++k) outlines[names[k]].push_back(lines[k]);
    }
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
  }
  // Each size's outline of each noted piece, as ezdxf reads the file.
  void ExpectEverySizesOutline(const fs::path& file) {
    const std::vector<DxfBlock> blocks = testing::EzdxfBlocks(file);
    if (blocks.empty()) return;  // ezdxf is not installed
    for (const auto& [name, sizes] : outlines) {
      for (size_t size = 0; size < sizes.size(); ++size) {
        const std::string block = name + "-" + p.sizeTable.SizeNames[size] + "-";
        const DxfBlock* b = nullptr;
        for (const DxfBlock& x : blocks)
          if (x.name.rfind(block, 0) == 0) b = &x;
        ASSERT_NE(b, nullptr) << block;
        const auto lines = b->Of("polyline", "1");
        ASSERT_FALSE(lines.empty()) << block;
        EXPECT_TRUE(lines[0]->closed) << block << ": the cut line is flagged closed";
        // A block holds the piece about the centre of its extent; TIIP's
        // blocks of the sizes not shown have no INSERT to place them.
        std::vector<Point2> drawn = sizes[size];
        const Point2 centre = drawn.back();
        drawn.pop_back();
        const Point2 origin = b->inserted ? b->insert : centre;
        std::vector<Point2> read;
        for (const Point2& q : lines[0]->points) read.emplace_back(q.first + origin.first, q.second + origin.second);
        ExpectSameOutline(drawn, read, block);
      }
    }
  }
  void ExpectEveryExportKeepsTheDrawing() {
    // The buttons let a piece in hand go first: that is no part of the export.
    command::CancelCommand(p);
    const DrawingState before = Take();
    for (const ExportCase& c : kExports) {
      SCOPED_TRACE(c.name);
      p.dxf.AddRuleOption = c.addRule;
      p.shell.layout.switches.ShowGrading = c.graded;
      std::string first;
      for (int round = 0; round < 2; ++round) {
        messages.clear();
        Export("Out.dxf", c.button);
        EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        const DrawingState after = Take();
        EXPECT_EQ(after.store, before.store);
        EXPECT_EQ(after.ring, before.ring);
        EXPECT_EQ(after.journals, before.journals);
        const auto marks = [](const DrawingState& d) {
          return std::vector<int>{d.layer, d.size, d.base, d.object, d.changed, d.runChanged};
        };
        EXPECT_EQ(marks(after), marks(before)) << "layer, size, base, object in hand, changed marks";
        const std::string dxf = DxfBytes("Out.dxf");
        EXPECT_NE(dxf.find("BLOCK"), std::string::npos) << "the pieces are written";
        if (round == 0) first = dxf;
        else EXPECT_EQ(dxf, first) << "the next export writes the same file";
        const bool everySize = (c.graded != 0 && c.addRule == 0) || std::string(c.button) == "SaveTIIPDXF";
        if (round == 0 && everySize) ExpectEverySizesOutline(dxfFolder / "Out.dxf");
      }
    }
    p.dxf.AddRuleOption = 0;
    p.shell.layout.switches.ShowGrading = 0;
  }
};

TEST_F(KeepsDrawingTest, AnImportedDrawingNeverGradedStaysWhole) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    ImportSkirt();
    p.store.DrawingChanged = 0;  // as saved
    ExpectEveryExportKeepsTheDrawing();
    p.store.DrawingChanged = 1;  // changed since
    ExpectEveryExportKeepsTheDrawing();
  }
}

TEST_F(KeepsDrawingTest, AnImportedDrawingGradedStaysWhole) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    ImportSkirt();
    Regrade();
    ExpectEveryExportKeepsTheDrawing();
    // A run whose drawing is as the last one left it: its work files stay
    // the ones a shut-down gives back.
    p.store.RunChanged = 0;
    ExpectEveryExportKeepsTheDrawing();
    EditUnseen();
    ExpectEveryExportKeepsTheDrawing();
  }
}

// Every size of layer 7 in the cache and a piece on layer 2, the drawing
// shown in the base size and in another, edited since its last swap; every
// export of every size holds each size's outline as ezdxf reads it.
TEST_F(KeepsDrawingTest, ADrawingWithEverySizeCachedStaysWholeInEachSize) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    DrawLabelledFront(Text("Front"));
    const float widths[3] = {9.5f, 10, 10.6f};
    DrawNotchedPieces(widths);
    p.shell.layout.switches.ShowAllLayers = 1;
    for (const int16_t size : {int16_t{2}, int16_t{3}}) {
      SCOPED_TRACE(size);
      p.sizeTable.CurrentSize = p.sizeTable.BaseSize = size;
      store::SwapSizeGeometry(p, 0);
      NoteOutlines({"Back", "Yoke"});
      EditUnseen();
      NoteOutlines({"Back", "Yoke"}, true);
      ExpectEveryExportKeepsTheDrawing();
    }
    p.shell.layout.switches.ShowAllLayers = 0;
  }
}

// Every export of a drawing imported with its rule table, of one imported
// with every size and of one drafted here by its commands, each graded
// first: the drawing saved after the export is the same file as before it,
// the export run twice writes the same files, and a regrade after it gives
// the same pieces in every size. The exports write into a folder of their
// own, away from the rule table; the plots go in every plotter type.
TEST_F(KeepsDrawingTest, NoExportChangesTheSavedDrawingOrItsGrading) {
  constexpr const char* kPlot = "plot";
  // The AAMA and Lectra exports tell in the message row the sizes their
  // file holds: the current one, every one, or the current one with the
  // rule table grading the others.
  enum class Told { Nothing, Current, Every, CurrentAndRules };
  const struct {
    const char* name;
    const char* button;  // none: the garment files; kPlot: a plot to a file
    int16_t addRule, graded;
    Told told = Told::Nothing;       // what the message row tells after it
    int16_t plotter = 0, ncCut = 0;  // a plot's type and "NC Cut/DIZ"
    const char* drawn = "";          // what a plot's strokes hold
  } kExports[] = {
      {"AAMA base size", "SaveAAMADXF", 0, 0, Told::Current},
      {"AAMA every size", "SaveAAMADXF", 0, 1, Told::Every},
      {"AAMA rule", "SaveAAMADXF", 1, 0, Told::CurrentAndRules},
      {"AAMA rule every size shown", "SaveAAMADXF", 1, 1, Told::CurrentAndRules},
      {"Lectra R12", "SaveLectraDXF", 0, 1, Told::Every},
      {"Lectra R12 rule", "SaveLectraDXF", 1, 0, Told::CurrentAndRules},
      {"ACAD R12", "SaveACADDXF", 0, 1},
      {"TIIP", "SaveTIIPDXF", 0, 1},
      {"garment files", nullptr, 0, 0},
      {"DIZ plot as HP-GL", kPlot, 0, 0, Told::Nothing, 0, 0, "PD"},
      {"DIZ cutter code", kPlot, 0, 0, Told::Nothing, 0, 1, "*M14*"},
      {"HP7580B plot", kPlot, 0, 0, Told::Nothing, 1, 0, "PD"},
      {"HP7596A plot", kPlot, 0, 0, Told::Nothing, 2, 0, "PD"},
      {"HP7596B plot", kPlot, 0, 0, Told::Nothing, 3, 0, "PD"},
      {"HP-GL/2 plot", kPlot, 0, 0, Told::Nothing, 4, 0, "PD"},
      {"WILD plot", kPlot, 0, 0, Told::Nothing, 5, 0, "PD"},
      {"LP7200 plot", kPlot, 0, 0, Told::Nothing, 6, 0, ";:D"},
      {"LP4000 plot", kPlot, 0, 0, Told::Nothing, 7, 0, "\nD"},
      {"AC1650 plot", kPlot, 0, 0, Told::Nothing, 8, 0, "PD"},
      {"XP1250 plot", kPlot, 0, 0, Told::Nothing, 9, 0, "PD"},
      {"DIZ plot framed, cut pass", kPlot, 0, 0, Told::Nothing, 0, 0, "PD"},
  };
  const fs::path out = dxfFolder / "Out", garments = drive / "ProTamsu" / "Garment";
  fs::create_directories(out);
  fs::create_directories(garments);
  ui::FindForm(t.ui, geomutil::kMainWindow)->Add(ui::Kind::StatusBar, "OpMess").panels.resize(2);
  const auto messageRow = [&] { return geomutil::MainWindowControl(p, "OpMess")->Panel(1).text; };
  // Every size means each size that holds pieces (`pieces`: the outlines of
  // each size on layer 7).
  const auto told = [&](Told what, const std::vector<std::vector<std::vector<Point2>>>& pieces) -> std::string {
    const grading::SizeTable& st = p.sizeTable;
    if (what == Told::Nothing) return "";
    std::string t = "Saved, sizes: " + st.SizeNames[static_cast<size_t>(st.CurrentSize - 1)];
    if (what == Told::Every) {
      t = "Saved, sizes:";
      for (size_t k = 0, n = 0; k < st.SizeNames.size(); ++k)
        if (!pieces[k].empty()) t += (n++ == 0 ? " " : ", ") + st.SizeNames[k];
    }
    return what == Told::CurrentAndRules ? t + "; the others by the grade-rule table" : t;
  };
  // A plotter on port 4: the stream kept as the plot file.
  p.settings.PlotFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";
  fs::create_directories(platform::HostPath(p.settings.PlotFolder));
  p.settings.CurrentPlotterSlot = 1;
  p.settings.PlotterSetupTable[1].DeviceCode = 42;
  p.settings.PlotterSetupTable[1].Resolution = 1016;
  p.settings.PaperLength = 1000;
  p.settings.PaperWidth = 500;
  // Each size's outlines on layer 7 as the regrade left them.
  const auto sizes = [&] {
    std::vector<std::vector<std::vector<Point2>>> all;
    const int16_t size = p.sizeTable.CurrentSize;
    for (int16_t s = 1; s <= p.sizeTable.SizeCount; ++s) {
      p.sizeTable.CurrentSize = s;
      store::SwapSizeGeometry(p, 0);
      all.push_back(OutlinesInStore());
    }
    p.sizeTable.CurrentSize = size;
    store::SwapSizeGeometry(p, 0);
    return all;
  };
  const auto save = [&] {
    Save("Keep.Gph");
    return Bytes("Keep.Gph");
  };
  // What an export wrote: its DXF and rule file, or the garment files.
  const auto written = [&](bool garment) {
    std::string all;
    for (const fs::path& folder : {out, garments})
      for (const auto& f : fs::directory_iterator(folder))
        if ((folder == garments) == garment) all += f.path().filename().string() + ":" + ReadHost(f.path()) + "\n";
    return all;
  };
  enum class Source { Drafted, Ruled, EverySize };
  for (const Source source : {Source::Drafted, Source::Ruled, Source::EverySize}) {
    SCOPED_TRACE(source == Source::Drafted ? "drafted by its commands"
                 : source == Source::Ruled ? "imported with its rule table"
                                           : "imported with every size");
    if (source == Source::Drafted) {
      DraftFront();
    } else if (source == Source::Ruled) {
      const float widths[3] = {9.5f, 10, 10.6f};
      store::ResetSizeGeometryCache(p);
      DrawNotchedPieces(widths);
      p.dxf.AddRuleOption = 1;
      Export("Src.dxf");
      p.dxf.AddRuleOption = 0;
      answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
      Import("Src.dxf");
      ASSERT_EQ(p.files.ExchangeBaseName, "Src");
    } else {
      ImportSkirt();
    }
    Regrade();
    const auto graded = sizes();
    ASSERT_EQ(graded.size(), 3u);
    ASSERT_FALSE(graded[0].empty()) << "pieces on layer 7";
    if (source != Source::EverySize) {
      ASSERT_NE(graded[0], graded[2]) << "the sizes are graded apart";
    }
    const std::string saved = save();
    const std::string exchange = p.dxf.ExchangeFilePath;
    for (const auto& c : kExports) {
      SCOPED_TRACE(c.name);
      const bool plot = c.button == kPlot;
      p.dxf.AddRuleOption = c.addRule;
      p.shell.layout.switches.ShowGrading = c.graded;
      p.settings.CurrentPlotterType = c.plotter;
      p.plot.PlotNcCutFlag = c.ncCut;
      // The last row: a frame, and a cut pen that sends a cut pass.
      const bool framed = std::string(c.name).find("framed") != std::string::npos;
      p.plot.PlotFrameFlag = framed;
      p.plot.PlotClassPens[0] = framed ? int16_t{9} : int16_t{1};
      std::string first;
      for (int round = 0; round < 2; ++round) {
        for (const fs::path& folder : {out, garments}) fs::remove_all(folder), fs::create_directories(folder);
        messages.clear();
        if (plot) {
          p.plot.PlotFileName = "C:\\ProTamsu\\Dxf\\Out\\Out.Plt";
          p.plot.PlotOnlySaveFlag = 1;
          float scale = 1;
          plot::PlotToDevice(p, scale);
          fs::remove(out / "Current.Plt");
        } else if (c.button) {
          Export("Out\\Out.dxf", c.button);
        } else {
          t.windows.ExpectFile("C:\\ProTamsu\\Garment\\Out.Gar");
          files::SaveGarmentFiles(p);
        }
        EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        EXPECT_EQ(messageRow(), told(c.told, graded)) << "the message row tells the sizes written";
        const std::string files = written(c.button == nullptr);
        EXPECT_NE(files, "") << "the export writes its files";
        if (plot) {
          EXPECT_NE(files.find(c.drawn), std::string::npos) << files;
        }
        if (round == 0) first = files;
        else EXPECT_EQ(files, first) << "the export run again writes the same files";
      }
      p.dxf.AddRuleOption = 0;
      p.shell.layout.switches.ShowGrading = 0;
      p.plot.PlotFrameFlag = 0;
      p.plot.PlotClassPens[0] = 1;
      EXPECT_EQ(p.dxf.ExchangeFilePath, exchange);
      EXPECT_EQ(save(), saved) << "the drawing saved after the export";
      Regrade();
      EXPECT_EQ(sizes(), graded) << "the sizes a regrade gives after the export";
    }
  }
}

// An error while another size is in the store (L's mark run is past the
// stroke buffer) ends the export in the middle of its sizes: message 1000,
// and the drawing as it was.
TEST_F(KeepsDrawingTest, AnExportFailingHalfWayLeavesTheDrawing) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    command::SelectLayer(p, 7, 0);
    store::LayerTable& lt = p.layers;
    for (int16_t size = 1; size <= 3; ++size) {
      p.sizeTable.CurrentSize = size;
      lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
      const int16_t h = Piece(0, 10, 0, 4, {1, 2, 9, 2, 0, 0}, Text("Back"));
      Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
      Vertex(store::ElemOutlineVertex, 10, 0, 1, 2);
      Vertex(store::ElemOutlineVertex, 10, 4, 1, 3);
      if (size == 3)
        for (int k = 0; k <= kStrokeBufferPoints; ++k) Vertex(store::ElemNotchVertex, 1 + k * 0.0005f, 1, 1, 0);
      EndPiece(h, 0, 10, 0, 4);
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
    EditUnseen();
    p.shell.layout.switches.ShowGrading = 1;
    for (const char* button : {"SaveAAMADXF", "SaveTIIPDXF", "SaveLectraDXF"}) {
      SCOPED_TRACE(button);
      command::CancelCommand(p);
      const DrawingState before = Take();
      messages.clear();
      Export("Cut.dxf", button);
      EXPECT_EQ(messages, std::vector<int16_t>{1000});
      EXPECT_EQ(Take(), before);
    }
    p.shell.layout.switches.ShowGrading = 0;
  }
}

// The same graded piece on the first or the last journaled layer, with an
// edit the size cache has not seen yet: the export shows each size of that
// layer and writes the same file from either, and the drawing is as it was
// before.
TEST_F(KeepsDrawingTest, TheLastJournaledLayerExportsEverySizeAsTheFirstDoes) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    std::vector<std::string> files;
    for (const int16_t layer : {store::kFirstJournaledLayer, store::kLastJournaledLayer}) {
      SCOPED_TRACE(std::to_string(pooled) + " layer " + std::to_string(layer));
      p.sizeCache.VirtualData = pooled;
      store::ResetElementStore(p, 1);
      store::ResetSizeGeometryCache(p);
      command::SelectLayer(p, layer, 0);
      store::LayerTable& lt = p.layers;
      for (int16_t size = 1; size <= 3; ++size) {
        const float w = 9.0f + static_cast<float>(size);
        p.sizeTable.CurrentSize = size;
        lt.LayerObjectFirst[layer] = lt.LayerObjectLast[layer] = lt.LayerObjectCounter[layer] = 0;
        const int16_t h = Piece(0, w, 0, 4, {1, 2, w - 1, 2, 0, 0}, Text("Back"));
        Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
        Vertex(store::ElemOutlineVertex, w, 0, 2, 2);
        Vertex(store::ElemOutlineVertex, w, 4, 2, 3);
        Vertex(store::ElemOutlineVertex, 0, 4, 2, 4);
        Vertex(store::ElemOutlineVertex, 0, 0, 2, 1);
        EndPiece(h, 0, w, 0, 4);
        store::SwapSizeGeometry(p, 1);
      }
      p.sizeTable.CurrentSize = 2;
      store::SwapSizeGeometry(p, 0);
      EditUnseen();
      p.shell.layout.switches.ShowGrading = 1;
      command::CancelCommand(p);
      const DrawingState before = Take();
      Export("Out.dxf", "SaveAAMADXF");
      EXPECT_EQ(Take(), before);
      files.push_back(DxfBytes("Out.dxf"));
      p.shell.layout.switches.ShowGrading = 0;
    }
    EXPECT_EQ(files[1], files[0]) << pooled;
  }
}

// A graded export shows every size in the store, and the size pool gives
// the layer's elements new ids when it puts one back: the piece in hand and
// its numbered control points are found again, the first piece staying in
// hand though the restore leaves the last one current.
TEST_F(KeepsDrawingTest, AGradedExportKeepsThePieceInHandAndItsControlPoints) {
  for (const int16_t pooled : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(pooled);
    p.sizeCache.VirtualData = pooled;
    store::ResetSizeGeometryCache(p);
    const float widths[3] = {9.5f, 10, 10.6f};
    DrawNotchedPieces(widths);
    const int16_t back = p.layers.LayerObjectFirst[7], number = p.store.ElemNumber[back];
    p.store.CurrentObject = back;
    store::LoadCurveToTempPoints(p, back);
    // Each control point: its number, and the kind, number and place of the
    // vertex it names (a freed element keeps its number and place, not its kind).
    const auto points = [&] {
      std::vector<std::vector<float>> all;
      const store::TempPointList& t = p.drawing.TempPoints;
      const store::ElementStore& s = p.store;
      for (int i = 1; i <= t.Count; ++i) {
        const int16_t e = t.VertexElement[i];
        all.push_back({static_cast<float>(t.VertexNumber[i]), static_cast<float>(s.ElemType[e]),
                       static_cast<float>(s.ElemNumber[e]), s.ElemX[e], s.ElemY[e]});
      }
      return all;
    };
    const std::vector<std::vector<float>> before = points();
    ASSERT_FALSE(before.empty());
    p.shell.layout.switches.ShowGrading = 1;
    for (const char* button : {"SaveAAMADXF", "SaveTIIPDXF", "SaveLectraDXF"}) {
      SCOPED_TRACE(button);
      Export("Out.dxf", button);
      ASSERT_NE(p.store.CurrentObject, 0);
      EXPECT_EQ(p.store.ElemType[p.store.CurrentObject], store::KindPiece) << "a piece of the drawing is in hand";
      EXPECT_EQ(p.store.ElemNumber[p.store.CurrentObject], number) << "the first piece is still in hand";
      EXPECT_EQ(points(), before);
    }
    // With no piece in hand the control points left in the list name no element.
    p.store.CurrentObject = 0;
    Export("Out.dxf", "SaveAAMADXF");
    EXPECT_EQ(p.store.CurrentObject, 0);
    const store::TempPointList& t = p.drawing.TempPoints;
    for (int i = 1; i <= t.Count && pooled != 0; ++i) EXPECT_EQ(t.VertexElement[i], 0) << "control point " << i;
    p.shell.layout.switches.ShowGrading = 0;
  }
}

// A size pool too full to set the start size aside: an export that writes
// other sizes than the start size stops with the store told full and writes
// nothing, the files of an earlier export at its paths kept as they were;
// one of the start size alone is written. Either way an edit the pool has
// not seen is still in the drawing, and no copy of the start size older
// than the drawing stays in the pool to be restored in its place, and the
// pop-up windows stand as they were.
TEST_F(KeepsDrawingTest, AFullSizePoolLeavesTheStartSizeInTheDrawing) {
  p.sizeCache.VirtualData = 1;
  store::ResetSizeGeometryCache(p);
  const float widths[3] = {9.5f, 10, 10.6f};
  DrawNotchedPieces(widths);
  EditUnseen();
  store::AddPoint(p, store::ElemPoint, 5, 5, 0, 0);  // a record more than the copy
  command::CancelCommand(p);
  const auto copy = [&] {
    const store::SizeCacheSlot& sl = store::CacheSlot(p, 2, 7);
    return std::vector<int32_t>{sl.Cached, sl.RecordCount, sl.PointStart, sl.ObjectStart, sl.ObjectEnd};
  };
  const std::vector<int32_t> kept = copy();
  ASSERT_EQ(kept[0], 1);
  const std::string earlier = "  0\r\nEOF\r\n";
  ui::Register(t.ui, "Calculator", [](ui::Form&) {});
  ui::Form& calculator = ui::Load(t.ui, "Calculator");  // it stands beside the drawing
  ui::Show(t.ui, calculator);
  words::ShowPopupWindow(p, 3);
  for (const ExportCase& c : kExports) {
    SCOPED_TRACE(c.name);
    p.sizeCache.PoolFreeCount = 1;  // the record that always stays free
    PutDxf("Out.dxf", earlier);
    PutDxf("Out.rul", earlier);
    const DrawingState before = Take();
    messages.clear();
    p.dxf.AddRuleOption = c.addRule;
    p.shell.layout.switches.ShowGrading = c.graded;
    Export("Out.dxf", c.button);
    const bool otherSizes = c.graded != 0 || c.addRule != 0 || std::string(c.button) == "SaveTIIPDXF";
    if (otherSizes) {
      EXPECT_EQ(messages, std::vector<int16_t>{store::kMsgStoreFull});
      EXPECT_EQ(DxfBytes("Out.dxf"), earlier);
    } else {
      EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
      EXPECT_NE(DxfBytes("Out.dxf").find("BLOCK"), std::string::npos);
    }
    EXPECT_EQ(DxfBytes("Out.rul"), earlier);
    EXPECT_EQ(Take(), before);
    EXPECT_TRUE(calculator.visible) << "the pop-ups the box hid stand again";
    EXPECT_EQ(p.popups.Count, 1) << "and no other opens";
    if (otherSizes) EXPECT_FALSE(store::SlotHoldsGeometry(p, 2, 7)) << "a copy older than the drawing";
  }
  p.dxf.AddRuleOption = 0;
  p.shell.layout.switches.ShowGrading = 0;
}

// The piece in hand may be the store's first element: a graded export
// from the size pool still finds it again.
TEST_F(KeepsDrawingTest, APieceInHandAtTheStoresFirstElementIsFoundAgain) {
  p.sizeCache.VirtualData = 1;
  store::ResetElementStore(p, 1);
  store::ResetSizeGeometryCache(p);
  command::SelectLayer(p, 7, 0);
  store::LayerTable& lt = p.layers;
  // The start size is drawn first, into the fresh store; the others after it.
  int16_t first = 0;
  for (const int16_t size : {int16_t{2}, int16_t{1}, int16_t{3}}) {
    const float w = 9.0f + static_cast<float>(size);
    p.sizeTable.CurrentSize = size;
    lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
    const int16_t h = Piece(0, w, 0, 4, {1, 2, w - 1, 2, 0, 0}, Text("Back"));
    Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, w, 0, 2, 2);
    Vertex(store::ElemOutlineVertex, w, 4, 2, 3);
    Vertex(store::ElemOutlineVertex, 0, 0, 2, 1);
    EndPiece(h, 0, w, 0, 4);
    store::SwapSizeGeometry(p, 1);
    if (size == 2) first = h;
  }
  ASSERT_EQ(first, 1);
  // The store holds the start size again, as it was drawn.
  p.sizeTable.CurrentSize = 2;
  lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = first;
  lt.LayerObjectCounter[7] = 1;
  p.sizeCache.CachedLayer = 7, p.sizeCache.CachedSize = 2;
  p.store.CurrentObject = first;
  const int16_t number = p.store.ElemNumber[first];
  p.shell.layout.switches.ShowGrading = 1;
  Export("Out.dxf", "SaveAAMADXF");
  p.shell.layout.switches.ShowGrading = 0;
  ASSERT_NE(p.store.CurrentObject, 0) << "the piece in hand was let go";
  EXPECT_EQ(p.store.ElemType[p.store.CurrentObject], store::KindPiece);
  EXPECT_EQ(p.store.ElemNumber[p.store.CurrentObject], number);
}

// Exported and imported back through the graph-file window, every size
// of both pieces comes back: two pieces, not one per size, the same
// outline, the notches where they were and of their kind (the plain and
// the V notch on their corners, the side notch), the piece names and the
// size table. The TIIP file names the drawing's rule table, whose rules
// lie beside it after the AAMA rule trip.
TEST_F(KeepsDrawingTest, ExportedPiecesComeBackWithTheirNotchesInEverySize) {
  const struct {
    const char* name;
    const char* button;
    int16_t addRule, sameSample;
    bool tiip;
  } kTrips[] = {
      {"AAMA every size", "SaveAAMADXF", 0, 1, false},
      {"AAMA rule", "SaveAAMADXF", 1, 0, false},
      {"TIIP every size", "SaveTIIPDXF", 0, 1, true},
  };
  const float widths[3] = {9.5f, 10, 10.6f};
  for (const auto& c : kTrips) {
    SCOPED_TRACE(c.name);
    store::ResetElementStore(p, 1);
    store::ResetSizeGeometryCache(p);
    p.sizeTable.SizeNames = {"S", "M", "L"};
    p.sizeTable.SizeCount = 3;
    p.sizeTable.BaseSize = p.sizeTable.CurrentSize = 2;
    DrawNotchedPieces(widths, true);
    // Each size's outline, notch places and notch kinds of both pieces, in
    // the pieces' order: a notch stands where its stroke starts, a V notch
    // (a stroke of three points) between its two ends.
    const auto shapes = [&] {
      std::vector<std::vector<Point2>> v;
      const store::ElementStore& s = p.store;
      for (int16_t h = p.layers.LayerObjectFirst[7]; h != 0;) {
        std::vector<Point2> outline, cut, notches;
        std::vector<std::vector<Point2>> strokes;
        for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
          if (s.ElemType[e] == store::ElemOutlineVertex) outline.emplace_back(s.ElemX[e], s.ElemY[e]);
          if (s.ElemType[e] == store::ElemSeamVertex) cut.emplace_back(s.ElemX[e], s.ElemY[e]);
          if (s.ElemType[e] == store::ElemNotchVertex) {
            if (PenCode(s.ElemValue[e]) == 0 || strokes.empty()) strokes.emplace_back();
            strokes.back().emplace_back(s.ElemX[e], s.ElemY[e]);
          }
          if (e == store::ObjectEnd(s, h)) break;
        }
        // A notch's place and kind (the points of its stroke), in the order
        // of their places: a file may list the notches along the outline.
        std::vector<std::pair<Point2, double>> marks;
        for (const auto& k : strokes)
          marks.emplace_back(k.size() == 3 ? Point2{(k[0].first + k[2].first) / 2, (k[0].second + k[2].second) / 2}
                                           : k[0],
                             static_cast<double>(k.size()));
        std::sort(marks.begin(), marks.end(), [](const auto& a, const auto& b) {
          const auto key = [](const Point2& q) { return std::pair{std::round(q.first * 100), std::round(q.second * 100)}; };
          return key(a.first) < key(b.first);
        });
        std::vector<Point2> kinds;
        for (const auto& [place, kind] : marks) {
          notches.push_back(place);
          kinds.emplace_back(kind, 0);
        }
        // The cut line's corners, whichever line a reader keeps as the
        // piece's outline round the seam.
        if (!cut.empty()) outline = cut;
        const auto corner = [](const Point2& a) {
          return std::pair{std::round(a.first * 100), std::round(a.second * 100)};
        };
        std::sort(outline.begin(), outline.end(), [&](const Point2& a, const Point2& b) { return corner(a) < corner(b); });
        outline.erase(std::unique(outline.begin(), outline.end(),
                                  [&](const Point2& a, const Point2& b) { return corner(a) == corner(b); }),
                      outline.end());
        v.push_back(outline);
        v.push_back(notches);
        v.push_back(kinds);
        h = h == p.layers.LayerObjectLast[7] ? int16_t{0} : store::NextObjectHeader(s, h);
      }
      return v;
    };
    std::vector<std::vector<std::vector<Point2>>> drawn;
    std::vector<std::vector<Point2>> centres;  // each size's centres of the pieces' extents
    for (int16_t size = 1; size <= 3; ++size) {
      p.sizeTable.CurrentSize = size;
      store::SwapSizeGeometry(p, 0);
      drawn.push_back(shapes());
      centres.emplace_back();
      for (const auto& line : OutlinesInStore()) centres.back().push_back(line.back());
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
    p.dxf.AddRuleOption = c.addRule;
    p.shell.layout.switches.ShowGrading = c.addRule ? 0 : 1;
    messages.clear();
    Export("Trip.dxf", c.button);
    ASSERT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
    // An outside reader finds every notch as a point of its size's block:
    // AAMA's layer-4 POINT, TIIP's cut-line vertex with a direction.
    const std::vector<DxfBlock> blocks = testing::EzdxfBlocks(dxfFolder / "Trip.dxf");
    for (int16_t size = 1; size <= 3 && !blocks.empty(); ++size) {
      if (c.sameSample == 0 && size != p.sizeTable.BaseSize) continue;  // the rule file grades the others
      for (size_t k = 0; k < 2; ++k) {
        const std::string prefix = std::string(k == 0 ? "Back" : "Yoke") + "-" +
                                   p.sizeTable.SizeNames[static_cast<size_t>(size - 1)] + "-";
        SCOPED_TRACE(prefix);
        const DxfBlock* b = nullptr;
        for (const DxfBlock& x : blocks)
          if (x.name.rfind(prefix, 0) == 0) b = &x;
        ASSERT_NE(b, nullptr);
        const Point2 origin = b->inserted ? b->insert : centres[static_cast<size_t>(size - 1)].at(k);
        std::vector<Point2> read;
        for (const auto* e : c.tiip ? b->Of("notch", "1") : b->Of("point", "4"))
          read.emplace_back(e->points[0].first + origin.first, e->points[0].second + origin.second);
        const std::vector<Point2>& want = drawn[static_cast<size_t>(size - 1)][k * 3 + 1];
        ASSERT_EQ(read.size(), want.size()) << ::testing::PrintToString(read);
        for (const Point2& w : want) {
          bool found = false;
          for (const Point2& q : read) found = found || std::hypot(q.first - w.first, q.second - w.second) < 0.01;
          EXPECT_TRUE(found) << "the notch at " << ::testing::PrintToString(w) << " in " << ::testing::PrintToString(read);
        }
      }
    }

    answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
    p.dxf.SameSampleOption = c.sameSample;
    if (c.tiip) {
      t.windows.ExpectFile(DxfPath("Trip.dxf"));
      ImportTiipDxf(p);
    } else {
      Import("Trip.dxf");
    }
    EXPECT_EQ(p.sizeTable.SizeNames, (std::vector<std::string>{"S", "M", "L"}));
    EXPECT_EQ(p.sizeTable.BaseSize, 2);
    protamsu::testing::ReplayHarness replay{p};
    for (int16_t size = 1; size <= 3; ++size) {
      SCOPED_TRACE(size);
      p.sizeTable.CurrentSize = size;
      p.geomutil.Texts.TextStoreCount = 0;
      replay.Regenerate();
      const auto back = shapes();
      const auto& want = drawn[static_cast<size_t>(size - 1)];
      ASSERT_EQ(back.size(), want.size()) << "two pieces";
      for (size_t k = 0; k < want.size(); ++k) {
        SCOPED_TRACE(k % 3 == 0 ? "outline" : k % 3 == 1 ? "notch places" : "notch kinds");
        ASSERT_EQ(back[k].size(), want[k].size()) << ::testing::PrintToString(back[k]);
        for (size_t i = 0; i < want[k].size(); ++i) {
          EXPECT_NEAR(back[k][i].first, want[k][i].first, 0.01) << i;
          EXPECT_NEAR(back[k][i].second, want[k][i].second, 0.01) << i;
        }
      }
      std::vector<std::string> names;
      const store::ElementStore& s = p.store;
      for (int16_t h = p.layers.LayerObjectFirst[7]; h != 0;) {
        const float record = s.ElemX[store::ServiceElement(s, h, 4)];
        names.push_back(geomutil::TextRecordNumber(record) != 0 ? store::SplitTextRecord(p, record).text : "");
        h = h == p.layers.LayerObjectLast[7] ? int16_t{0} : store::NextObjectHeader(s, h);
      }
      // TIIP writes a name kept without height at height 0: it comes back too.
      EXPECT_EQ(names, (std::vector<std::string>{"Back", "Yoke"}));
    }
    p.dxf.SameSampleOption = 0;
  }
}

// A TIIP file holds a side notch as a vertex of the cut line of its own:
// read back, each size's piece has its four corners again, no point more,
// with the corner notch on its corner and the side notch in the middle of
// its side, and the V notch about its corner a V again, width and depth
// as drawn, not an inner line.
TEST_F(KeepsDrawingTest, ATiipExportReadBackAddsNoVertexAtASideNotch) {
  const float widths[3] = {9.5f, 10, 10.6f};
  for (const int16_t graded : {int16_t{0}, int16_t{1}}) {
    SCOPED_TRACE(graded);
    store::ResetElementStore(p, 1);
    store::ResetSizeGeometryCache(p);
    p.sizeTable.SizeNames = {"S", "M", "L"};
    p.sizeTable.SizeCount = 3;
    p.sizeTable.BaseSize = p.sizeTable.CurrentSize = 2;
    DrawNotchedPieces(widths);
    p.shell.layout.switches.ShowGrading = graded;
    messages.clear();
    Export("Trip.dxf", "SaveTIIPDXF");
    ASSERT_TRUE(messages.empty());
    answers[words::kMsgOpenOverUnsaved] = ui::kAnswerYes;
    t.windows.ExpectFile(DxfPath("Trip.dxf"));
    ImportTiipDxf(p);
    const store::ElementStore& s = p.store;
    int pieces = 0;
    for (int16_t h = p.layers.LayerObjectFirst[7]; h != 0; ++pieces) {
      SCOPED_TRACE(pieces);
      std::vector<Point2> outline, starts;
      std::vector<std::vector<Point2>> strokes;  // the notches, each from its pen-up start
      std::vector<std::vector<int32_t>> pens;    // and their points' pen codes
      int others = 0;                            // mark elements that are no notch
      for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
        if (s.ElemType[e] == store::ElemOutlineVertex) outline.emplace_back(s.ElemX[e], s.ElemY[e]);
        if (s.ElemType[e] == store::ElemNotchVertex && PenCode(s.ElemValue[e]) == 0)
          starts.emplace_back(s.ElemX[e], s.ElemY[e]);
        if (s.ElemType[e] == store::ElemNotchVertex) {
          if (PenCode(s.ElemValue[e]) == 0 || strokes.empty()) strokes.emplace_back(), pens.emplace_back();
          strokes.back().emplace_back(s.ElemX[e], s.ElemY[e]);
          pens.back().push_back(PenCode(s.ElemValue[e]));
        } else if (s.ElemType[e] != store::ElemOutlineVertex && s.ElemType[e] != store::ElemPieceTextVertex) {
          ++others;
        }
        if (e == store::ObjectEnd(s, h)) break;
      }
      ASSERT_EQ(outline.size(), 5u) << ::testing::PrintToString(outline);
      const auto at = [&](const Point2& q) {
        return std::any_of(starts.begin(), starts.end(), [&](const Point2& n) {
          return std::hypot(n.first - q.first, n.second - q.second) < 0.01;
        });
      };
      EXPECT_TRUE(at(outline[1])) << "the corner notch " << ::testing::PrintToString(starts);
      EXPECT_TRUE(at({(outline[0].first + outline[1].first) / 2, (outline[0].second + outline[1].second) / 2}))
          << "the side notch " << ::testing::PrintToString(starts);
      // The V: feet a quarter to either side of the corner, its tip 0.4 in.
      const Point2 corner = outline[3];
      const auto near = [](const Point2& a, double x, double y) { return std::hypot(a.first - x, a.second - y) < 0.01; };
      const auto vAt = std::find(pens.begin(), pens.end(), std::vector<int32_t>{0, 1, 1});
      ASSERT_NE(vAt, pens.end()) << ::testing::PrintToString(pens);
      const auto v = strokes.begin() + (vAt - pens.begin());
      EXPECT_TRUE(near((*v)[1], corner.first, corner.second - 0.4)) << ::testing::PrintToString(*v);
      EXPECT_TRUE(near({((*v)[0].first + (*v)[2].first) / 2, ((*v)[0].second + (*v)[2].second) / 2}, corner.first,
                       corner.second));
      EXPECT_NEAR(std::hypot((*v)[0].first - (*v)[2].first, (*v)[0].second - (*v)[2].second), 0.5, 0.01);
      EXPECT_EQ(strokes.size(), 3u) << ::testing::PrintToString(strokes);
      EXPECT_EQ(others, 0) << "no inner line";
      h = h == p.layers.LayerObjectLast[7] ? int16_t{0} : store::NextObjectHeader(s, h);
    }
    EXPECT_GE(pieces, 2) << "both pieces";
  }
  p.shell.layout.switches.ShowGrading = 0;
}

}  // namespace
}  // namespace tamsu::dxf
