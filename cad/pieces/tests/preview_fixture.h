// The entry-operation previews of the piece commands: a piece of numbered
// and unnumbered vertices on a 100 x 100 drawing area (one unit a pixel,
// the origin in the middle), its control points in the TempPointList, and a
// command record whose current step carries the operation under test.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/stepops/step_ops.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/text_util.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "testing/program_fixture.h"

namespace piecetest {

struct PreviewTest : protamsu::testing::ProgramFixture {
  PreviewTest() : ProgramFixture(100, 100) {}

  // One vertex of a test piece: its place, its value (the pen code) and
  // whether it is a numbered control point.
  struct V {
    float x, y;
    float value = 2;
    bool numbered = true;
  };

  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    tamsu::store::ResetElementStore(p, 0);
    p.layers.CurrentLayer = 1;
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    tamsu::geomutil::SetDrawingScale(p);
    canvas.BackColor = p.shell.layout.BackgroundColour;  // as the shell gives CadPict
    canvas.Cls();
    tamsu::pieces::RegisterEngineCalls(p);
  }

  // A piece whose outline runs through `outline` and back to its first
  // vertex (the closing vertex is numbered like the first), with a seam
  // chain through `seam` when one is given; the CurrentObject, its control
  // points loaded.
  int16_t Piece(std::vector<V> outline, std::vector<V> seam = {}) {
    using namespace tamsu::store;
    const int16_t numbering = p.store.NumberingLayer;
    p.store.NumberingLayer = 0;  // the numbers are the test's
    BeginObject(p, KindPiece);
    const int16_t h = p.store.CurrentObject;
    outline.push_back(outline.front());
    int16_t n = 0;
    for (V v : outline) AddObjectVertexCarryingNumber(p, ElemOutlineVertex, v.x, v.y, v.value, v.numbered ? ++n : int16_t{0});
    if (!seam.empty()) seam.push_back(seam.front());
    n = kSeamNumberBase;
    for (V v : seam) AddObjectVertexCarryingNumber(p, ElemSeamVertex, v.x, v.y, v.value, v.numbered ? ++n : int16_t{0});
    tamsu::geomutil::UpdateObjectBounds(p, h);
    p.store.NumberingLayer = numbering;
    LoadCurveToTempPoints(p, h);
    return h;
  }

  // A command `name` of `steps` steps whose step `step` carries `code`; its
  // entry operation is run as the engine runs it when the step becomes current.
  void Run(const std::string& name, int16_t code, int16_t step = 1, int16_t steps = 1) {
    auto& r = p.command.record;
    r.CommandName = name;
    const size_t cut = name.find('_');
    r.CommandPrefix = name.substr(0, cut);
    r.CommandVerb = cut == std::string::npos ? std::string() : name.substr(cut + 1);
    r.StepCount = steps;
    for (int16_t k = 0; k < steps; ++k) r.StepKinds[static_cast<size_t>(k)] = tamsu::command::kStepPoint;
    r.StepOps[static_cast<size_t>(step - 1)] = code;
    r.CurrentStep = step;
    tamsu::command::RunStepOperation(p);
  }

  std::vector<uint32_t> Pixels() const { return {canvas.Pixels(), canvas.Pixels() + 100 * 100}; }
  // Pixels of the drawing area in PenColour index i.
  int Count(int16_t i) const {
    const uint32_t word = platform::RasterWord(tamsu::geomutil::PenColour(i, p.shell.layout.BackgroundColour));
    int n = 0;
    for (uint32_t px : Pixels()) n += px == word;
    return n;
  }
};

}  // namespace piecetest
