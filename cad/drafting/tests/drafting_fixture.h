// The drafting commands' test fixture: the shared program fixture with the
// main window's command line and the drawing area, a fresh store, layer 8
// journaled, and the drafting executor registered. Commands run through the
// palette rows as the buttons start them; values and points are typed in the
// command box, elements picked by clicks.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "platform/ui_model.h"
#include "testing/command_driver.h"
#include "testing/program_fixture.h"

namespace tamsu::drafting::testing {

namespace ui = platform::ui;

struct DraftingTest : protamsu::testing::ProgramFixture {
  DraftingTest() : ProgramFixture(800, 400) {}
  protamsu::testing::CommandDriver run{p};
  std::vector<std::string> header;  // the journal's opening lines

  void SetUp() override {
    ProgramFixture::SetUp();
    UseOwnTools();
    ui::Register(t.ui, std::string(geomutil::kMainWindow), [](ui::Form& f) {
      f.Add(ui::Kind::TextBox, "Kbd");
      f.Add(ui::Kind::StatusBar, "XYMess").panels.resize(2);
      f.Add(ui::Kind::StatusBar, "InfoMess").panels.resize(2);
      f.Add(ui::Kind::Toolbar, "ParaToolbar").buttons.resize(45);
    });
    ui::Load(t.ui, geomutil::kMainWindow);
    p.drawing.devices.CadPict = &canvas;
    p.viewScale.BaseUnitsPerPixel = 1;
    store::ResetElementStore(p, 0);
    command::SelectLayer(p, 8, 0);
    geomutil::SetDrawingScale(p);  // home view x -400..400, y -200..200
    RegisterExecutors(p);
    p.viewScale.SnapMode = geomutil::kSnapTypedCoordinates;  // points are typed; picks are clicked
    header = run.Journal();
  }

  // The journal lines written since the fixture opened the layer.
  std::vector<std::string> NewLines() const {
    std::vector<std::string> all = run.Journal();
    return {all.begin() + static_cast<std::ptrdiff_t>(header.size()), all.end()};
  }

  // Starts a command as its palette row does.
  void Press(const PaletteButton& b) { RunPaletteButton(p, b); }

  // The elements of the current layer's point list, in order.
  std::vector<int16_t> Points() const {
    std::vector<int16_t> out;
    const int16_t l = p.layers.CurrentLayer;
    const int16_t first = p.layers.LayerPointFirst[l], last = p.layers.LayerPointLast[l];
    if (first == 0) return out;
    for (int16_t e = first;; e = p.store.ElemNext[e]) {
      out.push_back(e);
      if (e == last) break;
    }
    return out;
  }
};

}  // namespace tamsu::drafting::testing
