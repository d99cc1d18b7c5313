// The tablet: its port opened on a pseudo-terminal with its template's
// layout and closed by Esc while digitizing, the frames' offsets and
// centres, and the ArrDigi window in the started program: opened by the
// digitizing menu items at the main window's lower right in English and
// Chinese, its height kept to whole rows of slots, its slots' thumbnails and
// their selection.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>

#include "cad/command/command.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/tests/digitized_piece.h"
#include "cad/digitizer/trace_port.h"
#include "cad/shell/tests/shell_fixture.h"
#include "cad/store/element_store.h"
#include "cad/store/store_state.h"
#include "testing/program_fixture.h"

namespace {

using namespace tamsu;
namespace fs = std::filesystem;
namespace ui = platform::ui;

// A pseudo-terminal standing for the tablet on COM3.
struct FakeTablet {
  int master = -1;
  FakeTablet() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    setenv("PROTAMSU_COM3", ::ptsname(master), 1);
  }
  ~FakeTablet() {
    unsetenv("PROTAMSU_COM3");
    if (master >= 0) ::close(master);
  }
};

struct TabletPortTest : protamsu::testing::ProgramFixture {};

TEST_F(TabletPortTest, OpensWithItsTemplatesLayoutAndEscClosesIt) {
  FakeTablet tablet;
  ASSERT_GE(tablet.master, 0);
  settings::InputDeviceSetup& d = p.settings.DigitizerSetup;
  d.DeviceCode = 35;  // port 3, model 5
  d.CommSettings = "9600,N,7,2";
  d.Resolution = 1000;
  d.DigitizerRecordFormat = "sXXXXX,sYYYYY,FF,TCL";
  p.settings.TraceInputSetup.DigitizerRecordFormat = "XXXX,YYYY,FCL";
  p.digitizer.DigComPending = "1234,0567,1\r\n";  // a record read before the port was opened
  int16_t result = -1;
  digitizer::OpenDigitizerPort(p, result);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(p.digitizer.DigComPending, "") << "no record from before the port is read as new";
  ASSERT_TRUE(p.digitizer.TabletCom && p.digitizer.TabletCom->IsOpen());
  const digitizer::DigitizerRecordLayout& l = p.digitizer.RecordLayout;
  EXPECT_EQ(l.RecordLength, 20);
  EXPECT_EQ(l.XStart, 1);
  EXPECT_EQ(l.XLength, 6);
  EXPECT_EQ(l.YStart, 8);
  EXPECT_EQ(l.FStart, 15);
  EXPECT_EQ(l.FLength, 2);
  EXPECT_NEAR(l.Scale, 393.7008f, 1e-3);

  // Esc while digitizing ends the busy mode through its registered end.
  command::RegisterBusyModeEnd(p, command::kBusyDigitizing, digitizer::EndDigitizing);
  p.command.BusyMode = command::kBusyDigitizing;
  command::CancelCommand(p);
  EXPECT_FALSE(p.digitizer.TabletCom->IsOpen());
  EXPECT_TRUE(messages.empty());
}

TEST_F(TabletPortTest, APortThatCannotOpenGivesMessage27) {
  for (int16_t code : {int16_t{5}, int16_t{45}}) {  // port 0; COM4 names no device here
    unsetenv("PROTAMSU_COM4");
    messages.clear();
    p.settings.DigitizerSetup.DeviceCode = code;
    int16_t result = -1;
    digitizer::OpenDigitizerPort(p, result);
    EXPECT_EQ(result, 1) << code;
    EXPECT_EQ(messages, (std::vector<int16_t>{27})) << code;
    EXPECT_FALSE(p.digitizer.TabletCom->IsOpen());
  }
  // Closing while the mouse traces only ends the mouse trace.
  p.shell.MouseTraceActive = 1;
  digitizer::CloseDigitizerPort(p);
  EXPECT_EQ(p.shell.MouseTraceActive, 0);
}

TEST_F(TabletPortTest, FrameOffsetsAndCentresByTabletSize) {
  p.settings.UnitFactor = 10;  // centimetres
  const struct {
    int16_t index, frame;
    float ox, oy, cx, cy;
  } kCases[] = {
      {3, 3, 91.44f, 60.96f, -45.72f, -30.48f}, {3, 1, 91.44f, 0, -45.72f, 30.48f},
      {3, 2, 0, 0, 45.72f, 30.48f},             {3, 4, 0, 60.96f, 45.72f, -30.48f},
      {3, 7, 0, 0, 45.72f, 30.48f},             {4, 3, 121.92f, 91.44f, -60.96f, -45.72f},
      {9, 3, 121.92f, 91.44f, -60.96f, -45.72f}, {0, 1, 30.48f, 0, -15.24f, 15.24f},
      {5, 4, 0, 111.76f, 76.2f, -55.88f},
  };
  for (const auto& c : kCases) {
    p.settings.DigitizerSetup.TabletSizeIndex = c.index;
    float ox = 0, oy = 0, cx = 0, cy = 0;
    digitizer::TabletFrameGeometry(p, c.frame, ox, oy, cx, cy);
    EXPECT_NEAR(ox, c.ox, 1e-3) << c.index << " " << c.frame;
    EXPECT_NEAR(oy, c.oy, 1e-3) << c.index << " " << c.frame;
    EXPECT_NEAR(cx, c.cx, 1e-3) << c.index << " " << c.frame;
    EXPECT_NEAR(cy, c.cy, 1e-3) << c.index << " " << c.frame;
  }
}

struct ArrDigiTest : shelltest::ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    for (const char* w : {"ePdg.Mnu", "cPdg.Mnu", "cMess.Mnu", "cTamsu.Mnu"})
      fs::copy_file(fs::path(PROTAMSU_WORD_DIR) / w, Host("DazEdev/Menu/") / w);
    StartWithWords();
  }
  ui::Form* ArrDigi() { return ui::FindForm(t.ui, "ArrDigi"); }
  float FrameTwips(ui::Form& f) { return std::round((f.height - ui::ClientHeight(t.ui, f)) / 15) * 15; }
};

TEST_F(ArrDigiTest, TheDigitizingMenuItemsShowItAtTheLowerRightInTheirLanguage) {
  for (const char* menu : {"ArraMnu", "BgnMnu", "GdDaMnu"}) {
    SCOPED_TRACE(menu);
    if (ui::Form* f = ArrDigi()) ui::Unload(t.ui, *f);
    ui::UserMenu(t.ui, Main().Menu(menu));
    ui::DeliverPending(t.ui);
    ui::Form* f = ArrDigi();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->visible);
    EXPECT_TRUE(f->topmost);
    ui::Form& m = Main();
    EXPECT_EQ(f->width, 10620);
    EXPECT_EQ(f->height, FrameTwips(*f) + 1065) << "one row of slots";
    EXPECT_EQ(f->left, m.left + m.width - f->width);
    EXPECT_EQ(f->top, m.top + m.height - f->height);
    EXPECT_EQ(f->caption, "Frame");
    EXPECT_EQ(f->Get("FrameOp", 3).caption, "Frame 3");
    EXPECT_EQ(f->Get("ViewMaxPcs").caption, "Zoom to Piece");
    EXPECT_EQ(f->Get("FrameOp", 1).value, 1);
  }
  ui::Unload(t.ui, *ArrDigi());
  p.settings.EnglishWords = 0;
  ui::UserMenu(t.ui, Main().Menu("GdDaMnu"));
  ui::DeliverPending(t.ui);
  ASSERT_NE(ArrDigi(), nullptr);
  EXPECT_EQ(ArrDigi()->caption, "\xAE\xD8");  // "框" in Big5
  EXPECT_EQ(ArrDigi()->Get("FrameOp", 2).caption, "\xAE\xD8 2");
  EXPECT_EQ(ArrDigi()->Get("ViewMaxPcs").caption, "\xA9\xF1\xA4\x6A\xB5\xF4\xA4\xF9");
}

// A frame made current while the palette is shown (a replayed pick of a
// piece in frame 3): when the palette gets the focus, the frame pressed is
// the one the tablet maps to.
TEST_F(ArrDigiTest, TheFramePressedIsTheFrameTheTabletMapsTo) {
  auto& d = p.digitizer;
  const int16_t h = digitizertest::DigitizedPiece(p, {{-100, -100}, {-50, -100}, {-50, -50}});
  d.ArrDigiSlots.SlotPiece[3][1] = p.store.ElemNumber[h];
  ui::UserMenu(t.ui, Main().Menu("BgnMnu"));
  ui::DeliverPending(t.ui);
  ui::Form* f = ArrDigi();
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(d.ArrDigiSlots.CurrentFrame, 1);
  digitizer::FindArrDigiSlot(p, p.store.ElemNumber[h]);
  ASSERT_EQ(d.ArrDigiSlots.CurrentFrame, 3);
  ui::UserActivate(t.ui, Main());  // the focus comes back to the palette from the main window
  ui::UserActivate(t.ui, *f);
  ui::DeliverPending(t.ui);
  EXPECT_EQ(f->Get("FrameOp", 3).value, 1);
  float ox = 0, oy = 0, cx = 0, cy = 0;
  digitizer::TabletFrameGeometry(p, 3, ox, oy, cx, cy);
  EXPECT_EQ(d.TabletFrameOffsetX, ox);
  EXPECT_EQ(d.TabletFrameOffsetY, oy);
  EXPECT_EQ(d.TabletFrameCentreX, cx);
  EXPECT_EQ(d.TabletFrameCentreY, cy);
}

TEST_F(ArrDigiTest, ItsHeightKeepsToWholeRowsAndItsWidthStays) {
  digitizer::ShowArrDigiPalette(p);
  ui::Form& f = *ArrDigi();
  const float one = FrameTwips(f) + 1065;
  const struct {
    float asked;
    float want;
    int32_t scrollMax;
  } kCases[] = {
      {one + 100, one, 468},             // below one row and the caption room
      {one + 390 + 10, one + 780, 416},  // r = (h - one + 390) / 780 = 1
      {one + 3 * 780, one + 3 * 780, 312},
      {one + 20 * 780, one + 9 * 780, 0},  // at most nine rows more
  };
  for (const auto& c : kCases) {
    ui::Move(t.ui, f, f.left, f.top, 5000, c.asked);
    EXPECT_EQ(f.height, c.want) << c.asked;
    EXPECT_EQ(f.width, 10620) << c.asked;
    EXPECT_EQ(f.Get("VScroll1").max, c.scrollMax) << c.asked;
  }
  // The scroll bar moves the rows of slots.
  ui::Move(t.ui, f, f.left, f.top, 10620, one);
  ui::SetValue(t.ui, f.Get("VScroll1"), 52);
  EXPECT_EQ(f.Get("ArrP", 11).top, (52 - 52 + 19) * 15);
  EXPECT_EQ(f.Get("ArrP", 1).top, (0 - 52 + 19) * 15);
  // Each slot's number label rides in its top-left corner.
  for (const int16_t i : {1, 11, 37, 100}) {
    const ui::Control &box = f.Get("ArrP", i), &number = f.Get("L", i);
    EXPECT_EQ(number.caption, std::to_string(i));
    EXPECT_EQ(number.left, box.left + 15) << i;
    EXPECT_EQ(number.top, box.top + 15) << i;
  }
}

TEST_F(ArrDigiTest, SlotsDrawTheirPiecesSelectAndForgetDeletedOnes) {
  const int16_t wide = digitizertest::DigitizedPiece(p, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
  const int16_t flat = digitizertest::DigitizedPiece(p, {{5, 5}, {5, 5}});
  auto& slots = p.digitizer.ArrDigiSlots;
  slots.CurrentFrame = 1;
  slots.SlotPiece[1][1] = p.store.ElemNumber[wide];
  slots.SlotPiece[1][2] = p.store.ElemNumber[flat];
  slots.SlotPiece[1][3] = 999;  // a piece deleted since
  digitizer::ShowArrDigiPalette(p);
  EXPECT_EQ(slots.SlotPiece[1][3], 0) << "the slot of a deleted piece is emptied";
  ui::Form& f = *ArrDigi();
  const platform::Canvas& pic = *p.digitizer.SlotPictures[0];
  EXPECT_EQ(f.Get("ArrP", 1).raster, &pic.View());
  // 30 x 20 is wider than 4:3: scaled by its width, k = 68 / (30 * 7/8 + HW / 8).
  const geomutil::ViewScale& v = p.viewScale;
  const float k = 68 / (30.0f * 7 / 8 + (v.FullXMax - v.FullXMin) / 8);
  const int32_t px = static_cast<int32_t>(std::lround(15 * k + 34)), py = static_cast<int32_t>(std::lround(26 - 0 * k));
  EXPECT_NE(pic.PixelColour(px, py), 0xC0C0C0) << "the outline's right edge crosses the middle row";
  EXPECT_EQ(pic.PixelColour(1, 1), 0xC0C0C0);
  // A piece without extent leaves its picture empty.
  if (const platform::Canvas* empty = p.digitizer.SlotPictures[1].get()) {
    for (int y = 0; y < 52; ++y)
      for (int x = 0; x < 68; ++x) ASSERT_EQ(empty->PixelColour(x, y), 0xC0C0C0) << x << "," << y;
  }

  // A click on slot 1 selects its piece ("Pdg_SelPdg"), its control points
  // loaded; the marked slot turns blue, and so does its picture, which
  // covers the box on the screen, with the piece drawn on it again.
  const auto outlined = [&] { return pic.PixelColour(px, py) != pic.PixelColour(1, 1); };
  ui::UserClick(t.ui, f.Get("ArrP", 1));
  EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 1);
  EXPECT_EQ(p.store.CurrentObject, wide);
  EXPECT_EQ(p.drawing.TempPoints.Count, 4);
  EXPECT_EQ(f.Get("ArrP", 1).backColor, 0xFF0000);
  EXPECT_EQ(pic.PixelColour(1, 1), 0xFF0000);
  EXPECT_TRUE(outlined());
  // In help mode a slot and the scroll bar are explained; the mark stays.
  p.command.HelpWindowVisible = true;
  ui::UserClick(t.ui, f.Get("ArrP", 2));
  EXPECT_EQ(p.command.record.CommandName, "Arr_ArrangeDigiPcs");
  EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 1);
  ui::UserScroll(t.ui, f.Get("VScroll1"), 52, false);
  EXPECT_EQ(p.command.record.CommandName, "Arr_VScroll");
  EXPECT_EQ(f.Get("ArrP", 1).top, (0 - 52 + 19) * 15) << "the slots follow the bar";
  ui::UserScroll(t.ui, f.Get("VScroll1"), 0, false);
  p.command.HelpWindowVisible = false;
  // A click on an empty slot marks it and lets the piece go.
  ui::UserClick(t.ui, f.Get("ArrP", 4));
  EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 4);
  EXPECT_EQ(p.store.CurrentObject, 0);
  EXPECT_EQ(f.Get("ArrP", 1).backColor, 0xC0C0C0);
  EXPECT_EQ(pic.PixelColour(1, 1), 0xC0C0C0);
  EXPECT_TRUE(outlined()) << "the slot let go keeps its piece's picture";
  EXPECT_EQ(p.digitizer.SlotPictures[3]->PixelColour(1, 1), 0xFF0000);
  // The other frame: its empty slots, the mark and the piece let go.
  ui::UserClick(t.ui, f.Get("FrameOp", 2));
  EXPECT_EQ(slots.CurrentFrame, 2);
  EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 0);
  EXPECT_EQ(p.store.CurrentObject, 0);
  EXPECT_EQ(f.Get("ArrP", 1).backColor, 0xC0C0C0);
  EXPECT_EQ(p.digitizer.SlotPictures[3]->PixelColour(1, 1), 0xC0C0C0);
  EXPECT_EQ(p.digitizer.TabletFrameOffsetX, 0);
}

// A slot's number stands on the slot's own colour: the button face, the
// light blue of a piece just digitized, the marked blue (in white there).
TEST_F(ArrDigiTest, ASlotsNumberReadsOnTheSlotsColour) {
  const int16_t piece = digitizertest::PieceInSlotOne(p, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
  digitizer::ShowArrDigiPalette(p);
  ui::Form& f = *ArrDigi();
  constexpr int32_t kFace = 0xC0C0C0, kBlue = 0xFF0000, kLightBlue = 0xFFC0C0, kWhite = 0xFFFFFF, kPlain = -1;
  const struct {
    const char* what;
    std::function<void()> act;
    int16_t slot;
    int32_t colour, text;
  } kCases[] = {
      {"shown", [] {}, 1, kFace, kPlain},
      {"just digitized", [&] {
         p.digitizer.CurrentArrDigiSlot = 1;
         digitizer::ShowNewArrDigiSlot(p, piece, 1);
       }, 1, kLightBlue, kPlain},
      {"clicked", [&] { ui::UserClick(t.ui, f.Get("ArrP", 1)); }, 1, kBlue, kWhite},
      {"another clicked", [&] { ui::UserClick(t.ui, f.Get("ArrP", 2)); }, 1, kFace, kPlain},
      {"the other, marked", [] {}, 2, kBlue, kWhite},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    c.act();
    const ui::Control& number = f.Get("L", c.slot);
    EXPECT_EQ(f.Get("ArrP", c.slot).backColor, c.colour);
    EXPECT_EQ(number.backColor, c.colour);
    EXPECT_EQ(number.foreColor, c.text);
  }
}

// Escape after a slot click ends the take, on the main window and on the
// palette alike: the mark goes, the piece is let go and a pick still
// waiting (the click on an empty slot) ends; its thumbnail and the palette
// stay. Another key on the palette changes nothing.
TEST_F(ArrDigiTest, EscapeAfterASlotClickTakesTheMarkAway) {
  const int16_t piece = digitizertest::PieceInSlotOne(p, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
  digitizer::ShowArrDigiPalette(p);
  ui::Form& f = *ArrDigi();
  const struct {
    const char* where;
    ui::Control* control;
  } kRoads[] = {{"the command line", &Main().Get("Kbd")},
                {"the drawing", &Main().Get("CadPict")},
                {"the palette", &f.Get("FrameOp", 1)}};
  const struct {
    int16_t slot;
    int16_t current;        // the object the click makes current
    const char* afterwards; // the command still waiting after the click
  } kSlots[] = {{1, piece, ""}, {2, 0, "Pdg_SelPdg"}};
  for (const auto& r : kRoads)
    for (const auto& s : kSlots) {
      SCOPED_TRACE(std::string(r.where) + ", slot " + std::to_string(s.slot));
      ui::UserClick(t.ui, f.Get("ArrP", s.slot));
      ASSERT_EQ(p.digitizer.CurrentArrDigiSlot, s.slot);
      ASSERT_EQ(p.store.CurrentObject, s.current);
      ASSERT_EQ(p.command.record.CommandName, s.afterwards);
      ui::UserKeyDown(t.ui, f.Get("FrameOp", 1), 'A', 0);
      EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, s.slot) << "another key keeps the mark";
      EXPECT_EQ(p.command.record.CommandName, s.afterwards);
      ui::UserKeyDown(t.ui, *r.control, ui::vk::kEscape, 0);
      EXPECT_EQ(p.digitizer.CurrentArrDigiSlot, 0);
      EXPECT_EQ(f.Get("ArrP", s.slot).backColor, 0xC0C0C0);
      EXPECT_EQ(f.Get("L", s.slot).backColor, 0xC0C0C0);
      EXPECT_EQ(p.store.CurrentObject, 0);
      EXPECT_EQ(p.command.record.CommandName, "") << "the pick ends";
      EXPECT_EQ(p.drawing.TempPoints.Count, 0) << "its control points are let go";
      EXPECT_TRUE(f.visible);
      EXPECT_EQ(p.digitizer.ArrDigiSlots.SlotPiece[1][1], p.store.ElemNumber[piece]);
      const platform::Canvas& pic = *p.digitizer.SlotPictures[0];
      bool drawn = false;
      for (int y = 0; y < 52; ++y)
        for (int x = 0; x < 68; ++x) drawn = drawn || pic.PixelColour(x, y) != 0xC0C0C0;
      EXPECT_TRUE(drawn) << "the thumbnail stays";
    }
}

// A piece registered while the palette is closed (a conversion) is current
// with its slot: Escape then ends the command only, the piece stays.
TEST_F(ArrDigiTest, EscapeWithThePaletteClosedKeepsTheRegisteredPiece) {
  const int16_t piece = digitizertest::DigitizedPiece(p, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
  ASSERT_EQ(ArrDigi(), nullptr);
  p.store.CurrentObject = piece;
  digitizer::AssignArrDigiSlot(p);
  ASSERT_NE(p.digitizer.CurrentArrDigiSlot, 0);
  ui::UserKeyDown(t.ui, Main().Get("Kbd"), ui::vk::kEscape, 0);
  EXPECT_EQ(p.store.CurrentObject, piece);
}

// With "ViewMaxPcs" ticked a click on a slot zooms the view onto its piece,
// also right after a keyboard-toolbar click, whose zoom window would become
// a picture copy; the toolbar clicked last stays as it was.
TEST_F(ArrDigiTest, ASlotClickZoomsOntoItsPieceWhicheverToolbarWasClickedLast) {
  const int16_t piece = digitizertest::PieceInSlotOne(p, {{0, 0}, {30, 0}, {30, 20}, {0, 20}});
  p.digitizer.ViewMaxPcsOption = 1;
  digitizer::ShowArrDigiPalette(p);
  ui::UserToolButton(t.ui, Main().Get("KbdToolbar"), 35);
  ASSERT_EQ(p.shell.PictureListSource, 4);
  ui::UserClick(t.ui, ArrDigi()->Get("ArrP", 1));
  ASSERT_EQ(p.store.CurrentObject, piece);
  // The piece 30 x 20 with a tenth round it, three tenths on the right.
  const store::ViewRect& view = p.drawing.ViewWindow;
  EXPECT_LE(view.XMin, -3);
  EXPECT_GE(view.XMax, 39);
  EXPECT_LE(view.YMin, -2);
  EXPECT_GE(view.YMax, 22);
  EXPECT_LT(view.XMax - view.XMin, 80);
  EXPECT_EQ(ui::FindForm(t.ui, "CpyPictFrm1"), nullptr);
  EXPECT_EQ(p.shell.PictureListSource, 4);
}

}  // namespace
