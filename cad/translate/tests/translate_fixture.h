// The common start of the translation tests: the journaled piece layer of
// the piece tests, the seam and translation commands, a size table with a
// code A (1, 2, 3 in the sizes S, M, L), and a piece laid into the store
// with a grain line, labels, seam, notch, symbols and piece texts.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/text_store.h"
#include "cad/pieces/piece_cut.h"
#include "cad/pieces/tests/journaled_piece_test.h"
#include "cad/seams/seams.h"
#include "cad/store/element_store.h"
#include "cad/store/store_debug.h"
#include "cad/translate/translate.h"
#include "cad/words/messages.h"
#include "platform/paths.h"

namespace translatetest {

using namespace tamsu;
namespace cmd = tamsu::command;

struct TranslateFixture : piecetest::JournaledPieceTest {
  void SetUp() override {
    JournaledPieceTest::SetUp();
    seams::RegisterSeamCommands(p);
    translate::RegisterTranslationCommands(p);
    pieces::RegisterCutRecords(p);
    ThreeSizesOfA(1, 1);
    p.settings.CurveSectionCount = 1;
    p.settings.UnitFactor = 1;
  }

  float Text(const std::string& t) {
    const float n = p.geomutil.Texts.TextStoreCount + 1;
    geomutil::WriteTextRecord(p, n, t);
    p.geomutil.Texts.TextStoreCount = n;
    return n;
  }
  std::string Record(float n) { return geomutil::ReadTextRecord(p, n); }
  int16_t Vertex(int16_t type, float x, float y, float value, int16_t number) {
    p.command.record.FamilyColour = 0x00FF00;
    return store::AddObjectVertexCarryingNumber(p, type, x, y, value, number);
  }

  // A 40 x 30 piece laid into the store and selected: grain from (20, 5) to
  // (20, 25) at `grain` degrees, quantity 2, a name label with a height and
  // a category placed automatically, a seam, a notch, symbols with the
  // values 1, 2 and 3, a piece text with a leader point, one without a
  // height and a formula text. A digitized piece when `kind` says so.
  int16_t LayPiece(float grain, int16_t kind = store::KindPiece) {
    store::ElementStore& s = p.store;
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
    store::BeginObject(p, kind);
    const int16_t h = s.CurrentObject;
    const int16_t s2 = store::ServiceElement(s, h, 2), s3 = s.ElemNext[s2], s4 = s.ElemNext[s3];
    s.ElemX[s2] = 20, s.ElemY[s2] = 5, s.ElemValue[s2] = grain;
    s.ElemX[s3] = 20, s.ElemY[s3] = 25, s.ElemValue[s3] = 2;
    s.ElemX[s4] = Text("Front'`5'`0'`2'`2");
    s.ElemY[s4] = Text("Cat'`0'`0'`0'`0");
    {
      store::NumberingSuspended numbering(p);
      int16_t n = 0;
      for (auto [x, y] : {std::pair{0.f, 0.f}, {40.f, 0.f}, {40.f, 30.f}, {0.f, 30.f}, {0.f, 0.f}}) {
        const float pen = n == 0 ? 0.f : 2.f;
        Vertex(store::ElemOutlineVertex, x, y, pen, ++n);
      }
      n = 10000;
      for (auto [x, y] : {std::pair{-1.f, -1.f}, {41.f, -1.f}, {41.f, 31.f}, {-1.f, 31.f}, {-1.f, -1.f}}) {
        const float pen = n == 10000 ? 0.f : 2.f;
        Vertex(store::ElemSeamVertex, x, y, pen, ++n);
      }
      Vertex(store::ElemNotchVertex, 20, 0, 0, 20001);
      Vertex(store::ElemNotchVertex, 20, 2, 1, 20002);
      Vertex(store::ElemSymbolVertex, 10, 10, 1, 25001);
      Vertex(store::ElemSymbolVertex, 30, 10, 2, 25002);
      Vertex(store::ElemSymbolVertex, 30, 20, 3, 25003);
      Vertex(store::ElemPieceTextVertex, 5, 20, Text("Note'`4'`0'`5'`20'`255"), 25004);
      Vertex(store::ElemPieceTextVertex, 8, 24, 0, 25005);  // its leader point
      Vertex(store::ElemPieceTextVertex, 1, 1, Text("Gone'`0'`0'`1'`1"), 25006);
      Vertex(store::ElemPieceTextVertex, 2, 2, Text("A*2='`3'`0'`2'`2"), 25007);
    }
    geomutil::UpdateObjectBounds(p, h);
    return h;
  }

  int16_t Last() const { return p.layers.LayerObjectLast[8]; }
  int16_t Service(int16_t h, int k) const { return store::ServiceElement(p.store, h, k); }
  // (type, number, x, y, value) of the vertices of h.
  struct V {
    int16_t type, number;
    float x, y, value;
  };
  std::vector<V> Vertices(int16_t h) const {
    std::vector<V> out;
    const store::ElementStore& s = p.store;
    for (int16_t e = Service(h, 4); e != store::ObjectEnd(s, h);) {
      e = s.ElemNext[e];
      out.push_back({s.ElemType[e], s.ElemNumber[e], s.ElemX[e], s.ElemY[e], s.ElemValue[e]});
    }
    return out;
  }
  // The fields of a label record after its text: height, angle, x, y (and colour).
  std::vector<float> Placement(float n) {
    std::vector<float> out;
    std::string r = Record(n);
    for (size_t at = r.find("'`"); at != std::string::npos; at = r.find("'`", at + 2))
      out.push_back(std::stof(r.substr(at + 2)));
    return out;
  }
  std::string TextFile() {
    std::ifstream in(platform::HostPath(geomutil::kTextStorePath), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Gives the selected pieces a seam of the width typed, answering Yes to finish it.
  void Seam(const std::string& width) {
    run.Define("Sem_SeamVal", {{tamsu::command::kStepValue}});
    run.Type(width);
    run.Define("Sem_FinishSeam", {{tamsu::command::kStepString, "", "", -51}});
    run.Type("Y");
  }
  void Answer(const std::vector<std::string>& input) {
    for (const std::string& in : input) {
      if (!in.empty() && in[0] == '@') {
        const size_t comma = in.find(',');
        run.Click(std::stof(in.substr(1, comma - 1)), std::stof(in.substr(comma + 1)));
      } else {
        run.Type(in);
      }
    }
  }
};

}  // namespace translatetest
