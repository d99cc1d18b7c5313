// The DXF exports driven through the graph-file window's export buttons
// with a scripted save dialog and a fixed clock: the drawings the golden
// files were written for, and the ezdxf check of a written file.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/files/exchange_pieces.h"
#include "cad/translate/translate.h"
#include "testing/replay_harness.h"
#include "cad/dxf/aama_export.h"
#include "cad/dxf/tests/dxf_import_fixture.h"
#include "cad/geomutil/lookups.h"
#include "cad/store/element_store.h"
#include "cad/store/size_cache.h"
#include "cad/words/messages.h"
#include "common/dxf_text.h"
#include "platform/paths.h"
#include "platform/ui_test_backend.h"

namespace tamsu::dxf::testing {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;

// What ezdxf, an independent reader, lists of a file (testing/ezdxf_listing.py);
// "" when ezdxf is not installed.
inline std::string EzdxfListing(const fs::path& file) {
  const char* py = "/usr/bin/python3";
  if (std::system((std::string(py) + " -c 'import ezdxf' >/dev/null 2>&1").c_str()) != 0) return "";
  const std::string script = std::string(PROTAMSU_REAL_DXF) + "/../../ezdxf_listing.py";
  std::string out;
  FILE* pipe = popen((std::string(py) + " '" + script + "' '" + file.string() + "'").c_str(), "r");
  if (!pipe) return "";
  char buf[4096];
  size_t n = 0;
  while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
  EXPECT_EQ(pclose(pipe), 0) << file;
  return out;
}

// The file loads in ezdxf without an audit error and lists every line given.
inline void ExpectEzdxfReads(const fs::path& file, const std::vector<std::string>& lines) {
  const std::string listing = EzdxfListing(file);
  if (listing.empty()) GTEST_SKIP() << "ezdxf (python3-ezdxf) is not installed";
  EXPECT_TRUE(listing.starts_with("audit errors 0\n")) << listing;
  for (const std::string& l : lines) EXPECT_NE(listing.find(l + "\n"), std::string::npos) << l << "\n" << listing;
}

// How often `what` stands in `text`.
inline size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

struct ExportTest : DxfImportTest {
  void SetUp() override {
    DxfImportTest::SetUp();
    RegisterDxfExport(p);
    ::dxf::FixDxfClock({12, 30, 2026, 9, 5, 7});
    ui::Show(t.ui, ui::Load(t.ui, "GFileFrm"));
    ui::DeliverPending(t.ui);
    grading::SizeTable& st = p.sizeTable;
    st.SizeNames = {"S", "M", "L"};
    st.SizeCount = 3;
    st.BaseSize = st.CurrentSize = 2;
    p.settings.UnitFactor = 10;
    p.settings.DxfResolutionFactor = 1;
    p.shell.layout.switches.ShowGrading = 0;
    p.shell.ShownGradedSize = 0;
    messages.clear();
  }
  void TearDown() override {
    ::dxf::ClearDxfClock();
    DxfImportTest::TearDown();
  }

  void Press(std::string_view name) { uit::Click(t.ui, ui::FindForm(t.ui, "GFileFrm")->Get(name)); }
  void Tick(std::string_view name) { Press(name); }
  // The export through its button, saved as `name` in the DXF folder.
  // Over a file that is there and not the drawing's own exchange file the
  // export asks first (387); these runs answer Yes, the question is checked
  // and then left out of `messages`.
  void Export(const std::string& name, std::string_view button = "SaveAAMADXF") {
    const std::string path = DxfPath(name.find('.') == std::string::npos ? name + ".Dxf" : name);
    std::error_code ec;
    const fs::path target = platform::HostPath(path);
    const bool asks = fs::exists(target, ec) && !fs::is_directory(target, ec) &&
                      (p.dxf.ExchangeFilePath.empty() ||
                       !fs::equivalent(target, platform::HostPath(p.dxf.ExchangeFilePath), ec));
    const size_t shown = messages.size();
    if (asks) answers[words::kMsgReplaceFile] = ui::kAnswerYes;
    t.windows.ExpectFile(DxfPath(name));
    Press(button);
    if (!asks) return;
    answers.erase(words::kMsgReplaceFile);
    const auto asked = std::find(messages.begin() + static_cast<std::ptrdiff_t>(shown), messages.end(),
                                 words::kMsgReplaceFile);
    ASSERT_NE(asked, messages.end()) << path << " was replaced unasked";
    messageTexts.erase(messageTexts.begin() + (asked - messages.begin()));
    messages.erase(asked);
  }

  int16_t Vertex(int16_t type, float x, float y, float value, int16_t number) {
    const int16_t e = store::AddObjectVertex(p, type, x, y, value, 0);
    p.store.ElemValue[e] = value;
    p.store.ElemNumber[e] = number;
    return e;
  }
  struct Grain {
    float x1, y1, x2, y2, angle, quantity;
  };
  // Starts a piece with its extent, grain and labels (0: none).
  int16_t Piece(float x0, float x1, float y0, float y1, const Grain& g, float name) {
    store::BeginObject(p, store::KindPiece);
    const int16_t h = p.store.CurrentObject;
    store::ElementStore& s = p.store;
    s.ElemX[h] = x0, s.ElemY[h] = x1;
    const int16_t s1 = store::ServiceElement(s, h, 1), s2 = store::ServiceElement(s, h, 2);
    const int16_t s3 = store::ServiceElement(s, h, 3), s4 = store::ServiceElement(s, h, 4);
    s.ElemX[s1] = y0, s.ElemY[s1] = y1;
    s.ElemX[s2] = g.x2, s.ElemY[s2] = g.y2, s.ElemValue[s2] = g.angle;
    s.ElemX[s3] = g.x1, s.ElemY[s3] = g.y1, s.ElemValue[s3] = g.quantity;
    s.ElemX[s4] = name, s.ElemY[s4] = 0, s.ElemValue[s4] = 0;
    return h;
  }
  void EndPiece(int16_t h, float x0, float x1, float y0, float y1) {
    // The vertices widen the extent as they come; the piece keeps its own.
    store::ElementStore& s = p.store;
    s.ElemX[h] = x0, s.ElemY[h] = x1;
    const int16_t s1 = store::ServiceElement(s, h, 1);
    s.ElemX[s1] = y0, s.ElemY[s1] = y1;
    s.CurrentObject = 0;
  }

  // Two pieces on layer 2: one without seam, named, with every kind of mark,
  // an inner line, a piece text and quantity -4; one with a sew line,
  // unnamed, grain at 180 degrees.
  void DrawTwoPieces() {
    const int16_t a = BeginFront(-4);
    const struct {
      float x, y, pen;
      int16_t number;
    } kMarks[] = {
        {10, 5, 0, 4}, {9, 5, 4, 0},                 // a two-point notch
        {0, 4, 0, 5},  {0.5f, 5, 1, 0}, {0, 6, 1, 0},  // a V notch, legs alike
        {5, 5, 0, 6},  {5, 6, 9, 0},                 // a drill hole
        {2, 2, 0, 7},  {4, 2, 1, 0},  {4, 4, 6, 8},  // an internal line
    };
    for (const auto& m : kMarks) Vertex(store::ElemNotchVertex, m.x, m.y, m.pen, m.number);
    Vertex(store::ElemPieceTextVertex, 3, 3, Text("Hello'`0.5'`0'`3'`3"), 0);
    Vertex(store::ElemSymbolVertex, 1, 8, 0, 0);
    Vertex(store::ElemSymbolVertex, 3, 8, 1, 0);
    EndPiece(a, 0, 10, 0, 10);
    DrawSeamPiece(1);
  }
  // "Front" on layer 2 named by the record `name`, with the annotation
  // "Note" (no height), the category "Cat" (height 0.7, 30 degrees) and
  // quantity 3; its outline runs (0, 0), (10, 0), (0, 0).
  void DrawLabelledFront(float name) {
    command::SelectLayer(p, 2, 0);
    const int16_t h = Piece(0, 10, 0, 10, {2, 5, 8, 5, 0, 3}, name);
    store::ElementStore& s = p.store;
    const int16_t s4 = store::ServiceElement(s, h, 4);
    s.ElemValue[s4] = Text("Note");
    s.ElemY[s4] = Text("Cat'`0.7'`30'`0'`0");
    Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, 10, 0, 1, 2);
    Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
    EndPiece(h, 0, 10, 0, 10);
  }
  // A label's TEXT on layer 1 at X 0 and the next entity's "  0".
  static std::string LabelLines(const char* y, const char* height, const char* angle, const std::string& t) {
    return std::string("TEXT\r\n  8\r\n1\r\n 10\r\n0.0000\r\n 20\r\n") + y + "\r\n 40\r\n" + height + "\r\n" +
           (angle ? std::string(" 50\r\n") + angle + "\r\n" : "") + "  1\r\n" + t + "\r\n  0\r\n";
  }
  // "Front" on layer 2 from (0, 0) to (10, 10) with its outline, grain
  // from (2, 5) to (8, 5), quantity as given: the piece is not ended.
  int16_t BeginFront(float quantity) {
    command::SelectLayer(p, 2, 0);
    const int16_t a = Piece(0, 10, 0, 10, {2, 5, 8, 5, 0, quantity}, Text("Front"));
    Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
    Vertex(store::ElemOutlineVertex, 10, 0, 1, 2);
    Vertex(store::ElemOutlineVertex, 10, 10, 10, 3);
    Vertex(store::ElemOutlineVertex, 0, 10, 1, 0);
    return a;
  }
  // The unnamed piece from (20, 0) to (28, 6) with a seam, grain at 180
  // degrees; its last sew and cut points take the code `last`.
  void DrawSeamPiece(float last) {
    const int16_t b = Piece(20, 28, 0, 6, {22, 3, 26, 3, 180, 0}, 0);
    Vertex(store::ElemOutlineVertex, 21, 1, 0, 1);
    Vertex(store::ElemOutlineVertex, 27, 1, 1, 2);
    Vertex(store::ElemOutlineVertex, 27, 5, 1, 3);
    Vertex(store::ElemOutlineVertex, 21, 5, last, 4);
    Vertex(store::ElemSeamVertex, 20, 0, 0, 0);
    Vertex(store::ElemSeamVertex, 28, 0, 1, 0);
    Vertex(store::ElemSeamVertex, 28, 6, 1, 0);
    Vertex(store::ElemSeamVertex, 20, 6, last, 0);
    EndPiece(b, 20, 28, 0, 6);
  }

  // "Back" on the macro layer 7 in S, M and L: `widths` give each size's
  // width, the corners are numbered 1 to 4, the grain runs at half height
  // from 1 to width - 1. Each size is kept in the size cache; M is current.
  void DrawGradedBack(const float (&widths)[3]) {
    command::SelectLayer(p, 7, 0);
    store::LayerTable& lt = p.layers;
    const float name = Text("Back");
    for (int16_t s = 1; s <= 3; ++s) {
      p.sizeTable.CurrentSize = s;
      lt.LayerObjectFirst[7] = lt.LayerObjectLast[7] = lt.LayerObjectCounter[7] = 0;
      const float w = widths[s - 1];
    if (w == 0) {  // the piece is missing in this size
      store::SwapSizeGeometry(p, 1);
      continue;
    }
      const int16_t h = Piece(0, w, 0, 4, {1, 2, w - 1, 2, 0, 0}, name);
      Vertex(store::ElemOutlineVertex, 0, 0, 0, 1);
      Vertex(store::ElemOutlineVertex, w, 0, 1, 2);
      Vertex(store::ElemOutlineVertex, w, 4, 1, 3);
      Vertex(store::ElemOutlineVertex, 0, 4, 1, 4);
      EndPiece(h, 0, w, 0, 4);
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
  }
  float BackWidth() {
    const int16_t h = geomutil::FindObjectByNumber(p, 1);
    return h == 0 ? -1 : p.store.ElemY[h] - p.store.ElemX[h];
  }
};

struct RoundTripTest : ExportTest {
  void SetUp() override {
    ExportTest::SetUp();
    digitizer::RegisterDigitizeCommands(p);
    translate::RegisterTranslationCommands(p);
    files::RegisterExchangeRecords(p);
  }
  // The grain ends and the outline vertices of the layer's first piece (an
  // import closes the outline on its first point: that one is left out),
  // and with `notches` its notch vertices after them.
  std::vector<std::pair<float, float>> Shape(bool notches = false) {
    std::vector<std::pair<float, float>> v;
    const store::ElementStore& s = p.store;
    const int16_t h = p.layers.LayerObjectFirst[p.layers.CurrentLayer];
    if (h == 0) return v;
    for (const int k : {3, 2}) {
      const int16_t g = store::ServiceElement(s, h, k);
      v.emplace_back(s.ElemX[g], s.ElemY[g]);
    }
    for (const int16_t type : {store::ElemOutlineVertex, store::ElemNotchVertex}) {
      if (type == store::ElemNotchVertex && !notches) break;
      for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)];; e = s.ElemNext[e]) {
        if (s.ElemType[e] == type) v.emplace_back(s.ElemX[e], s.ElemY[e]);
        if (e == store::ObjectEnd(s, h)) break;
      }
      if (type == store::ElemOutlineVertex && v.size() > 3 && v.back() == v[2]) v.pop_back();
    }
    return v;
  }
  using Outline = std::vector<std::pair<float, float>>;
  // "Back" and "Yoke" on layer 7 in S, M and L, Yoke 1 narrower, kept in
  // the size cache, M current: corners numbered 1 to 4 of the code
  // `corner` (the first 0), with `notch` a notch in the middle of the
  // bottom edge.
  void DrawBackAndYoke(const float (&widths)[3], float corner, bool notch) {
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
        Vertex(store::ElemOutlineVertex, x + w, 0, corner, 2);
        Vertex(store::ElemOutlineVertex, x + w, 4, corner, 3);
        Vertex(store::ElemOutlineVertex, x, 4, corner, 4);
        if (notch) {
          Vertex(store::ElemNotchVertex, x + w / 2, 0, 0, 5);
          Vertex(store::ElemNotchVertex, x + w / 2, 0.5f, 1, 0);
        }
        EndPiece(h, x, x + w, 0, 4);
      }
      store::SwapSizeGeometry(p, 1);
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
  }
  // The first piece's shape in S, M and L of the size cache; M is current after.
  std::vector<Outline> EverySize(bool notches = false) {
    std::vector<Outline> drawn;
    for (int16_t s = 1; s <= 3; ++s) {
      p.sizeTable.CurrentSize = s;
      store::SwapSizeGeometry(p, 0);
      drawn.push_back(Shape(notches));
    }
    p.sizeTable.CurrentSize = 2;
    store::SwapSizeGeometry(p, 0);
    return drawn;
  }
  // The imported layer regenerated in each size gives the shape drawn there
  // (each regeneration from the same text-record count, as a regrade's),
  // both seen through `as` when given.
  void ExpectRegradesTo(const std::vector<Outline>& drawn, bool notches = false, Outline (*as)(Outline) = nullptr) {
    protamsu::testing::ReplayHarness replay{p};
    for (int16_t s = 1; s <= 3; ++s) {
      SCOPED_TRACE(s);
      p.sizeTable.CurrentSize = s;
      p.geomutil.Texts.TextStoreCount = 0;
      replay.Regenerate();
      const Outline back = as ? as(Shape(notches)) : Shape(notches);
      const Outline want = as ? as(drawn[static_cast<size_t>(s - 1)]) : drawn[static_cast<size_t>(s - 1)];
      ASSERT_EQ(back.size(), want.size()) << ::testing::PrintToString(back) << ::testing::PrintToString(want);
      for (size_t k = 0; k < want.size(); ++k) {
        EXPECT_NEAR(back[k].first, want[k].first, 0.001) << k;
        EXPECT_NEAR(back[k].second, want[k].second, 0.001) << k;
      }
    }
  }
};

}  // namespace tamsu::dxf::testing
