// The graph files' test fixture: the drafting fixture (layer 8 journaled,
// the drafting executor, typed points) with the main window's recent
// drawing items, a Graph folder on the drive, and a drawing of every record
// form: points drawn on layer 8 through the point palette, and on layer 2
// points, a pattern, a text, a piece with labels and piece texts, and an
// annotation whose service element holds data.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/drafting/palettes.h"
#include "cad/drafting/tests/drafting_fixture.h"
#include "cad/drafting/drafting.h"
#include "cad/files/graph_files.h"
#include "cad/grading/grading.h"
#include "cad/grading/replay.h"
#include "cad/geomutil/text_store.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"

namespace tamsu::files::testing {

namespace fs = std::filesystem;
namespace ui = platform::ui;

struct FilesTest : drafting::testing::DraftingTest {
  const fs::path graph = drive / "ProTamsu" / "Graph";

  void SetUp() override {
    DraftingTest::SetUp();
    drafting::RegisterDrawers(p);
    grading::RegisterReplayRecords(p);
    grading::RegisterEngineCalls(p);
    fs::create_directories(graph);
    ui::Form& main = *ui::FindForm(t.ui, geomutil::kMainWindow);
    main.caption = "Tamsu";
    ui::MenuItem& file = main.AddMenu("FileMnu", "File");
    for (int k = 1; k <= 4; ++k) file.Add("FileName" + std::to_string(k), "").visible = false;
    p.command.SessionDateStamp = " [2026/12/29]";
    p.settings.SetupFilePath = "C:\\ProTamsu\\DazEdev\\Setup\\Setup.set";
    p.sizeTable.SizeFilePath = "C:\\ProTamsu\\DazEdev\\Size\\Size.siz";
  }

  ui::Form& Main() { return *ui::FindForm(t.ui, geomutil::kMainWindow); }
  std::string Recent(int k) { return Main().Menu("FileName" + std::to_string(k)).caption; }
  std::string Bytes(const std::string& name) const { return ReadHost(graph / name); }
  void PutGraph(const std::string& name, const std::string& bytes) const { tempDrive.Put(graph / name, bytes); }
  static std::string Path(const std::string& name) { return "C:\\ProTamsu\\Graph\\" + name; }

  float Text(const std::string& text) {
    geomutil::TextStore& ts = p.geomutil.Texts;
    const float n = ts.TextStoreCount + 1;
    geomutil::WriteTextRecord(p, n, text);
    ts.TextStoreCount = n;
    return n;
  }
  int16_t Vertex(int16_t type, float x, float y, float value) {
    return store::AddObjectVertex(p, type, x, y, value, 0);
  }

  // Two points on layer 8 through the palette, the free layer 2 of every
  // form, and layer 8 current again.
  void DrawEveryForm() {
    const drafting::PaletteButton* b = drafting::FindButton(drafting::PointPalette(), "Absolute");
    ASSERT_NE(b, nullptr);
    Press(*b);
    run.Type("3,4");
    Press(*b);
    run.Type("5.5,-6.25");

    command::SelectLayer(p, 2, 0);
    store::AddPoint(p, store::ElemPoint, 1.5f, 2.5f, 0, 0);
    store::AddPoint(p, store::ElemCircle, 0, 0, 3, 0);

    store::BeginObject(p, store::KindPattern);
    Vertex(store::ElemOutlineVertex, 0, 0, 0);
    Vertex(store::ElemOutlineVertex, 10, 0, 1);
    Vertex(store::ElemOutlineVertex, 10, 5, 1);
    p.store.CurrentObject = 0;

    store::BeginObject(p, store::KindText);
    Vertex(store::ElemTextAnchor, Text("FRONT, size 38"), 2, 0.7f);
    p.store.CurrentObject = 0;

    store::BeginObject(p, store::KindPiece);
    const int16_t piece = p.store.CurrentObject;
    Vertex(store::ElemOutlineVertex, 0, 0, 0);
    Vertex(store::ElemOutlineVertex, 20, 0, 1);
    Vertex(store::ElemOutlineVertex, 20, 30, 1);
    Vertex(store::ElemOutlineVertex, 0, 30, 1);
    Vertex(store::ElemPieceTextVertex, 5, 5, Text("7"));
    Vertex(store::ElemPieceTextVertex, 6, 6, -2);
    Vertex(store::ElemPieceTextVertex, 7, 7, Text("Sleeve'`1'`0'`7'`7"));
    const int16_t labels = store::ServiceElement(p.store, piece, 4);
    p.store.ElemX[labels] = Text("Back");
    p.store.ElemY[labels] = 0;  // no category
    p.store.ElemValue[labels] = Text("cut 2");
    p.store.CurrentObject = 0;

    store::BeginObject(p, store::KindDimension);
    const int16_t dim = p.store.CurrentObject;
    Vertex(store::ElemOutlineVertex, 1, 1, 0);
    Vertex(store::ElemOutlineVertex, 9, 1, 1);
    const int16_t data = store::ServiceElement(p.store, dim, 3);
    p.store.ElemType[data] = 9;
    p.store.ElemAttr[data] = 35;
    p.store.ElemX[data] = 0.5f;
    p.store.CurrentObject = 0;

    command::SelectLayer(p, 8, 0);
  }

  void Save(const std::string& name) {
    t.windows.ExpectFile(Path(name));
    SaveGraphFile(p);
  }
  void Open(const std::string& name, int16_t mode = 1) {
    t.windows.ExpectFile(Path(name));
    OpenGraphFile(p, mode);
  }

  // The store's dump of one layer, without its in-use flag: a layer read
  // from a file holds data its journal describes, one drawn live may not
  // have been marked yet.
  std::string DumpLayer(int16_t n) {
    const std::string all = store::DumpStore(p);
    const std::string head = "layer " + std::to_string(n) + ":";
    const size_t at = all.find(head);
    if (at == std::string::npos) return {};
    const size_t next = all.find("\nlayer ", at);
    std::string layer = all.substr(at, next == std::string::npos ? std::string::npos : next - at);
    const size_t flag = layer.find(", in use ");
    if (flag != std::string::npos) layer.erase(flag, layer.find('\n', flag) - flag);
    return layer;
  }
};

}  // namespace tamsu::files::testing
