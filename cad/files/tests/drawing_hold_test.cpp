// The drawing set aside by a hold comes back whole when the hold is given
// back or ends unkept, and stays replaced when it is kept: the store and
// its journal, the name and the unsaved mark, the layer, what the drawing
// area shows and its scale, the drafting options, the formula list, the
// digitizing buffer and slot, the last import's scale and header, the
// caption and the picture window as they stood.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "cad/files/drawing_hold.h"
#include "cad/files/tests/files_fixture.h"
#include "cad/program.h"
#include "platform/canvas.h"
#include "platform/paths.h"

namespace tamsu::files {
namespace {

using testing::FilesTest;
namespace fs = std::filesystem;
namespace ui = platform::ui;

struct DrawingHoldTest : FilesTest {
  ui::Form* picture = nullptr;

  void SetUp() override {
    FilesTest::SetUp();
    ui::Register(t.ui, "LoadPic", [](ui::Form& f) { f.Add(ui::Kind::PictureBox, "Picture1"); });
    picture = &ui::Load(t.ui, "LoadPic");
    ui::Move(t.ui, *picture, 100, 200, 4800, 3000);
    ui::Show(t.ui, *picture);
    picture->Get("Picture1").picture = "C:\\ProTamsu\\Pic\\Front.bmp";
    DrawEveryForm();
    p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Held.Gph";
    Main().caption = "Tamsu - Held.Gph";
    p.outline.Count = 2;
    p.outline.X[1] = 1, p.outline.Y[1] = 2, p.outline.Pen[1] = 0;
    p.outline.X[2] = 3, p.outline.Y[2] = 4, p.outline.Pen[2] = 1;
  }

  // What the user, the files and the next command see of the drawing.
  std::string Seen() {
    std::ostringstream s;
    const platform::Canvas& c = *p.drawing.devices.CadPict;
    s << "name " << p.files.GraphFileName << "\nchanged " << p.store.DrawingChanged
      << "\nlayer " << p.layers.CurrentLayer << "\ncaption " << Main().caption << "\nscale " << c.ScaleLeft << ' '
      << c.ScaleTop << ' ' << c.ScaleWidth << ' ' << c.ScaleHeight << "\npick " << p.drawing.PickSize
      << "\nshown " << p.shell.layout.switches.ShowGrading << p.shell.layout.switches.ShowAllLayers
      << "\nslot " << p.digitizer.CurrentArrDigiSlot << "\ntablet origin " << p.digitizer.TabletFrameOffsetX << ' '
      << p.digitizer.TabletFrameOffsetY << ' ' << p.digitizer.TabletFrameCentreX << ' ' << p.digitizer.TabletFrameCentreY
      << "\ndigitized piece " << p.digitizer.DigitizedPieceObject << "\ngrading " << p.digitizer.GradeRatioMode << ' '
      << p.pieces.PieceGradeMethod
      << "\ndrafting " << p.drafting.ViewControlPoints << ' ' << p.drafting.ArcStepMode << "\nformulas "
      << p.formulas.FormulaEntries.size() << "\nexchange " << p.dxf.DxfScale << ' ' << p.dxf.ExchangeAuthor
      << "\noutline";
    for (int16_t k = 1; k <= p.outline.Count; ++k)
      s << ' ' << p.outline.X[k] << ',' << p.outline.Y[k] << ',' << p.outline.Pen[k];
    s << "\npicture " << picture->visible << ' ' << picture->left << ' ' << picture->top << ' ' << picture->width
      << ' ' << picture->height << ' ' << picture->Get("Picture1").picture << "\njournal " << Read("Layer8.Mac");
    return s.str();
  }

  // What a command that replaced the drawing leaves before it is refused.
  void Replace() {
    command::SelectLayer(p, 2, 0);
    store::AddPoint(p, store::ElemPoint, 40, 50, 0, 0);
    tempDrive.Put(temp / "Layer8.Mac", "1,0,0,8,0,0\r\n");
    p.files.GraphFileName = "C:\\ProTamsu\\Graph\\Other.Gph";
    p.store.DrawingChanged = p.store.DrawingChanged == 0 ? 1 : 0;
    Main().caption = "Tamsu - Other.Gph";
    p.outline.Count = 1;
    p.outline.X[1] = 9;
    p.drawing.PickSize *= 3;
    p.shell.layout.switches.ShowGrading = 1 - p.shell.layout.switches.ShowGrading;
    p.shell.layout.switches.ShowAllLayers = 1 - p.shell.layout.switches.ShowAllLayers;
    p.digitizer.CurrentArrDigiSlot += 2;
    // Frame 3 of a 24 x 18 inch tablet, in millimetres.
    p.digitizer.TabletFrameOffsetX += 609.6f, p.digitizer.TabletFrameOffsetY += 457.2f;
    p.digitizer.TabletFrameCentreX -= 304.8f, p.digitizer.TabletFrameCentreY -= 228.6f;
    p.digitizer.DigitizedPieceObject += 7;
    p.digitizer.GradeRatioMode = 1 - p.digitizer.GradeRatioMode;
    p.pieces.PieceGradeMethod = 1 - p.pieces.PieceGradeMethod;
    p.dxf.DxfScale *= 2.54f;
    p.drafting.ViewControlPoints = 1 - p.drafting.ViewControlPoints;
    p.drafting.ArcStepMode += 1;
    p.formulas.FormulaEntries.push_back("L1 = 12.5");
    p.dxf.ExchangeAuthor += "Other";
    platform::Canvas& c = *p.drawing.devices.CadPict;
    c.ScaleLeft += 7, c.ScaleTop -= 5, c.ScaleWidth *= 2, c.ScaleHeight *= 2;
    ui::Move(t.ui, *picture, 300, 400, 2400, 1500);
    if (picture->visible)
      ui::Hide(t.ui, *picture);
    else
      ui::Show(t.ui, *picture);
    picture->Get("Picture1").picture.clear();
  }
};

TEST_F(DrawingHoldTest, WhatTheCommandChangedComesBackUnlessTheHoldIsKept) {
  const struct Road {
    const char* what;
    int end;  // 0: given back, 1: ends unkept, 2: kept, 3: given back then kept
  } kRoads[] = {{"given back", 0}, {"ended unkept", 1}, {"kept", 2}, {"given back, then kept", 3}};
  for (const Road& r : kRoads) {
    SCOPED_TRACE(r.what);
    const std::string before = Seen(), storeBefore = store::DumpStore(p);
    std::string replaced, storeReplaced;
    {
      DrawingHold hold(p);
      ASSERT_TRUE(hold.Ready()) << hold.Why();
      Replace();
      replaced = Seen(), storeReplaced = store::DumpStore(p);
      ASSERT_NE(replaced, before);
      ASSERT_NE(storeReplaced, storeBefore);
      if (r.end == 0 || r.end == 3) hold.GiveBack();
      if (r.end >= 2) hold.Keep();
    }
    EXPECT_EQ(Seen(), r.end == 2 ? replaced : before);
    EXPECT_EQ(store::DumpStore(p), r.end == 2 ? storeReplaced : storeBefore);
    EXPECT_FALSE(fs::exists(temp / "Held1")) << "nothing set aside is left";
  }
}

}  // namespace
}  // namespace tamsu::files
