// Recording curves into the stored-curve slots: a trace taken point by point
// (the repeat refused, corners, the points discarded, too short a trace) and
// stored after "Y"; a trace on a digitizer peer that sends keys 0 to 3; the
// copies of a piece's outline stretch and symbols; a stored control point
// moved. None of them writes the layer journal.
#include "cad/pieces/trace_record.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "cad/command/router.h"
#include "cad/digitizer/trace_port.h"
#include "cad/pieces/trace_form.h"
#include "common/vb_error.h"
#include "cad/pieces/tests/cut_fixture.h"
#include "cad/pieces/trace_store.h"

namespace piecetest {
namespace {

using namespace tamsu;
namespace fs = std::filesystem;

struct TraceRecordTest : CutTest {
  fs::path folder;
  void SetUp() override {
    CutTest::SetUp();
    folder = drive / "ProTamsu" / "DazEdev" / "Poly";
    fs::create_directories(folder);
    Write("Poly0.Cuv", "");
    ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 0, 0));
    messages.clear();
    p.pieces.CurrentTraceSlot = 2;
    p.settings.TraceInputSetup.DeviceCode = 11;  // the mouse
  }
  std::string Read(const std::string& name) const { return ReadHost(folder / name); }
  void Write(const std::string& name, const std::string& bytes) const { WriteHost(folder / name, bytes); }
  // The lines of a file without their line ends.
  std::vector<std::string> Lines(const std::string& name) const {
    std::vector<std::string> out;
    std::istringstream in(Read(name));
    for (std::string l; std::getline(in, l);) out.push_back(l.substr(0, l.size() - (l.ends_with('\r') ? 1 : 0)));
    return out;
  }
  // The pen codes of a curve file.
  std::vector<int> Pens(const std::string& name) const {
    std::vector<int> out;
    for (const std::string& l : Lines(name)) out.push_back(std::stoi(l.substr(l.rfind(',') + 1)));
    return out;
  }
  int16_t Count(int16_t slot) const { return p.pieces.TraceSlotPointCount[static_cast<size_t>(slot - 1)]; }
  void Verb(std::string_view verb, std::string_view text = "Y", size_t step = 1) {
    auto& r = p.command.record;
    r.CommandPrefix = "Tra", r.CommandVerb = std::string(verb), r.CommandDone = 0;
    p.command.input.StepText[step - 1] = std::string(text);
    pieces::RunPcsCommand(p);
  }
  // Ctrl: the mouse trace ends.
  void EndMouseTrace() {
    p.command.BusyMode = command::kBusyNone;
    p.shell.MouseTraceActive = 0;
    command::ClearCommand(p);
    pieces::EndTrace(p);
  }
};

TEST_F(TraceRecordTest, MouseTraceIsStoredInTheCurrentSlotAfterYesAndNotJournaled) {
  Rectangle();
  const auto before = run.Journal();
  p.command.record.CommandName = "Pcs_FinishPcs";  // a step-less command ended keeps its name
  pieces::StartTrace(p);
  EXPECT_EQ(p.command.BusyMode, command::kBusyDigitizing);
  EXPECT_EQ(p.shell.MouseTraceActive, 1);
  EXPECT_EQ(p.command.record.CommandName, "") << "the trace runs outside any command";
  pieces::TakeTracePoint(p, 0, 0, false);
  pieces::TakeTracePoint(p, 4, 3, true);
  pieces::TakeTracePoint(p, 4, 3, false);  // the same point again
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgPointListed}));
  pieces::StartTrace(p);  // the button again while tracing: the trace goes on
  pieces::TakeTracePoint(p, 8, 0, false);
  ASSERT_EQ(p.work.Chain.Count, 3);
  EXPECT_EQ(p.work.Chain.SectionEnd[2], 1);
  const int16_t n = p.work.Aux.Count;
  ASSERT_GE(n, 3);
  EndMouseTrace();
  EXPECT_EQ(p.command.record.CommandName, "Tra_TraCrv");
  run.Type("Y");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  ASSERT_EQ(Count(2), n);
  EXPECT_EQ(Lines("Poly0.Cuv")[1], std::to_string(n) + ",4,1") << "format 4, the curve section count";
  const std::vector<int> pens = Pens("Poly2.Cuv");
  ASSERT_EQ(pens.size(), static_cast<size_t>(n));
  EXPECT_EQ(pens.front(), -1);
  EXPECT_EQ(pens.back(), -1);
  EXPECT_EQ(Lines("Poly2.Cuv").front(), "0,0,-1");
  EXPECT_EQ(std::count(pens.begin(), pens.end(), -1), 3) << "the ends and the corner";
  EXPECT_EQ(std::count(pens.begin(), pens.end(), 0), n - 3) << "the rest generated";
  EXPECT_EQ(run.Journal(), before);
}

TEST_F(TraceRecordTest, AnswerOtherThanYesShortTraceAndNoSlotStoreNothing) {
  pieces::StartTrace(p);
  pieces::TakeTracePoint(p, 0, 0, false);
  pieces::TakeTracePoint(p, 2, 2, false);
  pieces::TakeTracePoint(p, 4, 0, false);
  pieces::DiscardTracePoints(p);  // Alt, or digitizer key 0
  EXPECT_EQ(p.work.Chain.Count, 0);
  pieces::TakeTracePoint(p, 0, 0, false);
  pieces::TakeTracePoint(p, 2, 2, false);
  // Two points make a straight curve of two: nothing to ask.
  ASSERT_EQ(p.work.Aux.Count, 2);
  EndMouseTrace();
  EXPECT_EQ(p.command.record.StepCount, 0);
  EXPECT_EQ(p.work.Chain.Count, 0);
  pieces::StartTrace(p);
  pieces::TakeTracePoint(p, 0, 0, false);
  pieces::TakeTracePoint(p, 2, 2, false);
  pieces::TakeTracePoint(p, 4, 0, false);
  EndMouseTrace();
  run.Type("N");
  EXPECT_EQ(Count(2), 0);
  EXPECT_FALSE(fs::exists(folder / "Poly2.Cuv"));

  p.pieces.CurrentTraceSlot = 0;
  run.Define("Pcs_RelXYRect", {{kStepPoint}, {kStepValue}, {kStepValue}});
  pieces::StartTrace(p);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(p.shell.MouseTraceActive, 0);
  EXPECT_EQ(p.command.record.StepCount, 0) << "the command in progress ends";
  EXPECT_EQ(p.command.display.StatusPrompt, p.command.record.StepPrompts[2]);
}

TEST_F(TraceRecordTest, TraceRefusedWhileAPieceIsBuilt) {
  p.command.BusyMode = command::kBusyPieceConstruction;
  pieces::StartTrace(p);
  EXPECT_EQ(p.command.BusyMode, command::kBusyPieceConstruction);
  EXPECT_EQ(p.shell.MouseTraceActive, 0);
  EXPECT_FALSE(messages.empty());
}

// ---- The trace digitizer -------------------------------------------------------------

// The tracing device on COM1: it answers the "P" it is sent with `records`.
struct DigitizerPeer {
  int master = -1;
  std::thread peer;
  std::string heard;
  DigitizerPeer() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
    setenv("PROTAMSU_COM1", ::ptsname(master), 1);
  }
  ~DigitizerPeer() {
    if (peer.joinable()) peer.join();
    unsetenv("PROTAMSU_COM1");
    if (master >= 0) ::close(master);
  }
  void Answer(std::string records) {
    peer = std::thread([this, records] {
      for (int t = 0; t < 500 && heard.find('P') == std::string::npos; ++t) {
        pollfd pf{master, POLLIN, 0};
        if (::poll(&pf, 1, 10) <= 0) continue;
        char buf[64];
        const ssize_t n = ::read(master, buf, sizeof buf);
        if (n > 0) heard.append(buf, static_cast<size_t>(n));
      }
      (void)!::write(master, records.data(), records.size());
    });
  }
};

struct DigitizerTraceTest : TraceRecordTest {
  DigitizerPeer device;
  void SetUp() override {
    TraceRecordTest::SetUp();
    ASSERT_GE(device.master, 0);
    auto& d = p.settings.TraceInputSetup;
    d.DeviceCode = 12;  // COM1, a digitizer
    d.CommSettings = "9600,N,8,1";
    d.Resolution = 254, p.settings.UnitFactor = 10;  // 100 counts a unit
    d.DigitizerRecordFormat = "XXXX,YYYY,FCL";
  }
};

TEST_F(DigitizerTraceTest, KeysTakeSmoothPointsAndCornersStartAgainAndEnd) {
  device.Answer(
      "0100,0100,1\r\n0300,0500,2\r\n"  // thrown away by key 0
      "0000,0000,0\r\n"
      "0000,0000,1\r\n0400,0300,2\r\n0400,0300,1\r\n"  // the last again: message 41
      "0800,0000,7\r\n"                                  // a button of no key
      "0800,0000,1\r\n0800,0000,3\r\n");
  p.shell.MessToolbarMode = 22;  // the pick-details view
  pieces::StartTrace(p);
  EXPECT_EQ(device.heard, "P");
  EXPECT_EQ(p.shell.InfoPanels[0], "Button:3|3");
  EXPECT_EQ(p.shell.InfoPanels[1], "8,0");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_FALSE(p.digitizer.DigCom->IsOpen());
  const auto& c = p.work.Chain;
  ASSERT_EQ(c.Count, 3);
  EXPECT_EQ(c.X[2], 4);
  EXPECT_EQ(c.Y[2], 3);
  EXPECT_EQ(c.SectionEnd[2], 1) << "key 2 a corner";
  EXPECT_EQ(c.SectionEnd[3], 0) << "key 1 smooth";
  EXPECT_EQ(c.X[3], 8);
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgPointListed}));
  ASSERT_EQ(p.command.record.CommandName, "Tra_TraCrv");
  run.Type("Y");
  EXPECT_GE(Count(2), 3);
  EXPECT_EQ(Lines("Poly2.Cuv").back(), "8,0,-1");
}

TEST_F(DigitizerTraceTest, ATraceStartsWithNoneOfTheLastTracesPoints) {
  auto& c = p.work.Chain;
  c.Count = 2, c.X[1] = 50, c.Y[1] = 50, c.X[2] = 60, c.Y[2] = 50;  // the trace before
  device.Answer("0100,0100,1\r\n0400,0300,1\r\n0800,0000,1\r\n0800,0000,3\r\n");
  pieces::StartTrace(p);
  ASSERT_EQ(c.Count, 3);
  EXPECT_EQ(c.X[1], 1);
  EXPECT_EQ(c.Y[1], 1);
  EXPECT_EQ(c.X[3], 8);
}

TEST_F(DigitizerTraceTest, RecordsThatCameTogetherAreEachTakenWholeFromTheFramesCorner) {
  p.digitizer.TabletFrameOffsetX = 1, p.digitizer.TabletFrameOffsetY = 2;  // a frame off the tablet's origin
  device.Answer("1100,0500,1\r\n2400,0300,1\r\n3800,0700,1\r\n3800,0700,3\r\n");
  pieces::StartTrace(p);
  const auto& c = p.work.Chain;
  ASSERT_EQ(c.Count, 3);
  const float kX[] = {10, 23, 37}, kY[] = {3, 1, 5};
  for (int16_t i = 1; i <= 3; ++i) {
    EXPECT_FLOAT_EQ(c.X[i], kX[i - 1]) << i;
    EXPECT_FLOAT_EQ(c.Y[i], kY[i - 1]) << i;
  }
}

TEST_F(DigitizerTraceTest, TheWindowsHandleTheirInputWhileARecordIsAwaited) {
  bool handled = false;  // input handled while the port is open
  std::function<void()> user = [&] {
    if (p.digitizer.DigCom && p.digitizer.DigCom->IsOpen()) handled = true;
    else if (!handled) t.windows.DuringDoEvents(user);
  };
  t.windows.DuringDoEvents(user);
  device.Answer("0100,0100,1\r\n0400,0300,1\r\n0800,0000,1\r\n0800,0000,3\r\n");
  pieces::StartTrace(p);
  EXPECT_TRUE(handled);
  EXPECT_EQ(p.work.Chain.Count, 3);
}

TEST_F(DigitizerTraceTest, RecordThatHoldsNoNumberEndsTheTraceWithAMessage) {
  device.Answer("0100,0100,1\r\n0a00,0100,1\r\n");
  pieces::StartTrace(p);
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_FALSE(p.digitizer.DigCom->IsOpen());
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgTraceDeviceFailed}));
  EXPECT_EQ(p.work.Chain.Count, 0) << "one point makes no curve";
}

TEST_F(DigitizerTraceTest, PortThatCannotOpenShowsMessage27) {
  p.settings.TraceInputSetup.DeviceCode = 2;  // port 0
  pieces::StartTrace(p);
  EXPECT_EQ(messages, (std::vector<int16_t>{digitizer::kMsgPortNotOpened}));
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
}

TEST(TraceRecordLayout, TemplatesGiveTheirFields) {
  struct Case {
    const char* format;
    int16_t length, xs, xl, ys, yl, fs, fl;
  } const kCases[] = {
      {"XXXX,YYYY,FCL", 13, 1, 4, 6, 4, 11, 1},       {"FsXXXXXXSsYYYYYYCL", 18, 2, 7, 10, 7, 1, 1},
      {"FXXXXXSYYYYYCL", 14, 2, 5, 8, 5, 1, 1},       {"sXXXXX,sYYYYY,FF,TCL", 20, 1, 6, 8, 6, 15, 2},
      {"FXXXXYYYYL", 10, 2, 4, 6, 4, 1, 1},           {"xxXXyy", 6, 3, 2, 0, 0, 0, 0},
  };
  for (const Case& c : kCases) {
    const auto l = digitizer::BuildRecordLayout(c.format, 1000, 10);
    EXPECT_EQ(l.RecordLength, c.length) << c.format;
    EXPECT_EQ(l.XStart, c.xs) << c.format;
    EXPECT_EQ(l.XLength, c.xl) << c.format;
    EXPECT_EQ(l.YStart, c.ys) << c.format;
    EXPECT_EQ(l.YLength, c.yl) << c.format;
    EXPECT_EQ(l.FStart, c.fs) << c.format;
    EXPECT_EQ(l.FLength, c.fl) << c.format;
    EXPECT_NEAR(l.Scale, 393.7008f, 1e-3f);
  }
}

TEST(TraceRecordLayout, RecordsGiveThePositionAndTheKeyOfTheirButton) {
  const std::array<std::string, 16> buttons{"0", "1", "2", "3", "x4"};
  const auto plain = digitizer::BuildRecordLayout("XXXX,YYYY,FCL", 254, 10);
  const auto sign = digitizer::BuildRecordLayout("sXXXXX,sYYYYY,FF,TCL", 254, 10);
  float x = 0, y = 0;
  std::string key;
  ASSERT_TRUE(digitizer::CutTraceRecord(plain, "1234,0567,2\r\n", buttons, 30, x, y, key));
  EXPECT_FLOAT_EQ(x, 12.34f);
  EXPECT_FLOAT_EQ(y, 5.67f);
  EXPECT_EQ(key, "2");
  ASSERT_TRUE(digitizer::CutTraceRecord(sign, "-01234,+00567,x4,T\r\n", buttons, 150, x, y, key));
  EXPECT_FLOAT_EQ(x, -12.34f);
  EXPECT_FLOAT_EQ(y, 5.67f);
  EXPECT_EQ(key, "4");
  const auto keyFirst = digitizer::BuildRecordLayout("FXXXXXSYYYYYCL", 254, 10);
  ASSERT_TRUE(digitizer::CutTraceRecord(keyFirst, "301234,00567\r\n", buttons, 30, x, y, key))
      << "the button's field first in the record";
  EXPECT_FLOAT_EQ(x, 12.34f);
  EXPECT_EQ(key, "3");
  key.clear();
  EXPECT_FALSE(digitizer::CutTraceRecord(sign, "-01234,+00567,x4,T\r\n", buttons, 30, x, y, key))
      << "a 4-button cursor has no fifth key";
  EXPECT_FALSE(digitizer::CutTraceRecord(plain, "1234,0567,7\r\n", buttons, 30, x, y, key));
  EXPECT_EQ(key, "");
  EXPECT_THROW(digitizer::CutTraceRecord(plain, "12a4,0567,1\r\n", buttons, 30, x, y, key), vb::Error);
  EXPECT_THROW(digitizer::CutTraceRecord(plain, "\r\n", buttons, 30, x, y, key), vb::Error);
}

TEST_F(TraceRecordTest, TraceButtonStartsTheTrace) {
  pieces::PressTraceFormControl(p, "TraCrv");
  EXPECT_EQ(p.command.BusyMode, command::kBusyDigitizing);
  EXPECT_EQ(p.shell.MouseTraceActive, 1);
  pieces::PressTraceFormControl(p, "TraCrv");  // a trace already runs
  EXPECT_EQ(p.command.BusyMode, command::kBusyDigitizing);
  command::RegisterBusyModeEnd(p, command::kBusyDigitizing, digitizer::EndDigitizing);  // as at start-up
  command::CancelCommand(p);  // Esc
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(p.shell.MouseTraceActive, 0);
}

// ---- Copies from the piece -----------------------------------------------------------

TEST_F(TraceRecordTest, StretchOfOutlineAndTheWholeOutline) {
  Rectangle();
  const auto before = run.Journal();
  auto& in = p.command.input;
  in.StepElement[0] = 3, in.StepElement[1] = 2;  // put in order
  Verb("PartPcs", "Y", 3);
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Lines("Poly2.Cuv"), (std::vector<std::string>{"10,0,-1", "10,6,-1"}));
  in.StepElement[0] = 2, in.StepElement[1] = 2;
  Verb("PartPcs", "Y", 3);
  EXPECT_EQ(Lines("Poly2.Cuv"), (std::vector<std::string>{"0,0,-1", "10,0,-1", "10,6,-1", "0,6,-1", "0,0,-1"}));
  EXPECT_EQ(Lines("Poly0.Cuv")[1], "5,4,1") << "the piece's sections";
  Verb("PartPcs", "N", 3);
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(run.Journal(), before);
  for (const auto& [a, b] : {std::pair<int16_t, int16_t>{0, 2}, {2, 6}, {-1, 3}}) {
    SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
    in.StepElement[0] = a, in.StepElement[1] = b;  // a step that holds no control point
    Verb("PartPcs", "Y", 3);
    EXPECT_EQ(p.command.record.CommandDone, 0);
    EXPECT_EQ(Count(2), 5) << "the slot keeps its curve";
  }
  p.pieces.CurrentTraceSlot = pieces::kTraceSlots;  // the last slot
  in.StepElement[0] = 3, in.StepElement[1] = 2;
  Verb("PartPcs", "Y", 3);
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Lines("Poly" + std::to_string(pieces::kTraceSlots) + ".Cuv"), (std::vector<std::string>{"10,0,-1", "10,6,-1"}));
}

struct SymbolTest : TraceRecordTest {
  // Two symbols on the rectangle: (2, 2) (3, 3) (4, 2) and (7, 4) (8, 5).
  void Symbols() {
    Rectangle();
    const int16_t h = p.store.CurrentObject;
    ASSERT_NE(h, 0);
    const struct { float x, y, v; } kPoints[] = {{2, 2, 10}, {3, 3, 3}, {4, 2, 1}, {7, 4, 20}, {8, 5, 9}};
    for (const auto& k : kPoints) {
      float v = k.v;
      ASSERT_NE(store::AddObjectVertexCarryingNumber(p, store::ElemSymbolVertex, k.x, k.y, v, 7), 0);
    }
    geomutil::UpdateObjectBounds(p, h);
  }
  int16_t Vertex(float x, float y) const {
    const int16_t h = p.store.CurrentObject;
    for (int16_t e = h; e != store::ObjectEnd(p.store, h);) {
      e = p.store.ElemNext[e];
      if (p.store.ElemType[e] == store::ElemSymbolVertex && p.store.ElemX[e] == x && p.store.ElemY[e] == y) return e;
    }
    return 0;
  }
};

TEST_F(SymbolTest, AnyVertexOfASymbolCopiesTheWholeSymbol) {
  Symbols();
  p.command.input.StepElement[0] = Vertex(4, 2);
  ASSERT_NE(p.command.input.StepElement[0], 0);
  Verb("TraPcsSym");
  EXPECT_EQ(p.command.record.CommandDone, 1);
  EXPECT_EQ(Lines("Poly2.Cuv"), (std::vector<std::string>{"2,2,-1", "3,3,1", "4,2,0"}));
  p.command.input.StepElement[0] = p.store.ElemNext[store::ServiceElement(p.store, p.store.CurrentObject, 4)];
  Verb("TraPcsSym");
  EXPECT_EQ(p.command.record.CommandDone, 0) << "an outline vertex is no symbol";
  EXPECT_EQ(Lines("Poly2.Cuv").size(), 3u);
}

TEST_F(SymbolTest, FrameTakesTheSymbolsStartingInItAndOneThatMissesEmptiesTheSlot) {
  Symbols();
  auto& in = p.command.input;
  in.StepX[0] = 9, in.StepY[0] = 5, in.StepX[1] = 1, in.StepY[1] = 1;
  Verb("FrameTraPcsSym");
  EXPECT_EQ(Lines("Poly2.Cuv"), (std::vector<std::string>{"2,2,-1", "3,3,1", "4,2,0", "7,4,9", "8,5,9"}));
  in.StepX[0] = 5, in.StepY[0] = 1, in.StepX[1] = 9, in.StepY[1] = 5;
  Verb("FrameTraPcsSym");
  EXPECT_EQ(Lines("Poly2.Cuv"), (std::vector<std::string>{"7,4,-1", "8,5,9"}));
  in.StepX[0] = 7, in.StepY[0] = 4, in.StepX[1] = 9, in.StepY[1] = 1;  // the first vertex on the frame's corner
  Verb("FrameTraPcsSym");
  EXPECT_EQ(Count(2), 2);
  EXPECT_EQ(Lines("Poly2.Cuv"), (std::vector<std::string>{"7,4,-1", "8,5,9"}));
  in.StepX[0] = -1, in.StepY[0] = -1, in.StepX[1] = 1, in.StepY[1] = 1;  // an outline corner, no symbol
  Verb("FrameTraPcsSym");
  EXPECT_EQ(Count(2), 0);
  in.StepX[0] = 20, in.StepY[0] = 20, in.StepX[1] = 30, in.StepY[1] = 30;
  Verb("FrameTraPcsSym");
  EXPECT_EQ(Count(2), 0);
  EXPECT_EQ(Lines("Poly0.Cuv")[1].substr(0, 2), "0,");
  EXPECT_EQ(Lines("Poly2.Cuv").size(), 2u) << "the curve file is not touched";
}

// ---- Editing ----------------------------------------------------------------------------

TEST_F(TraceRecordTest, MovedControlPointRegeneratesTheStoredCurve) {
  Write("Poly0.Cuv", "0,0,0\r\n3,4,2\r\n");
  Write("Poly2.Cuv", "0,0,-1\r\n5,3,1\r\n10,0,-1\r\n");
  ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 0, 0));
  auto& in = p.command.input;
  in.StepElement[0] = 2, in.StepX[1] = 5, in.StepY[1] = 6;
  Verb("ModifyTra", "");
  EXPECT_EQ(p.command.record.CommandDone, 1);
  const auto lines = Lines("Poly2.Cuv");
  ASSERT_EQ(lines.size(), static_cast<size_t>(Count(2)));
  EXPECT_EQ(lines.front(), "0,0,-1");
  EXPECT_EQ(lines.back(), "10,0,-1");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "5,6,1"), lines.end()) << "the moved control point";
  EXPECT_EQ(Lines("Poly0.Cuv")[1], std::to_string(Count(2)) + ",4,2") << "format and sections kept";
  EXPECT_EQ(p.command.MacroLayer, 0) << "not journaled";
}

TEST_F(TraceRecordTest, ControlPointPickedOnTheDrawnCurveIsMovedAndTheCommandRepeats) {
  Write("Poly0.Cuv", "0,0,0\r\n3,4,2\r\n");
  Write("Poly2.Cuv", "0,0,-1\r\n5,3,1\r\n10,0,-1\r\n");
  ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 0, 0));
  ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 2, 0));  // as when the slot was chosen
  pieces::RegisterTraceOperations(p);
  const auto before = run.Journal();
  run.Define("Tra_ModifyTra", {{8, "", "", -82}, {kStepPoint, "", "", 124}}, 1);
  ASSERT_EQ(p.work.Chain.Count, 3) << "the control points drawn for the pick";
  run.Click(5, 3);
  run.Type("5,6");
  const auto lines = Lines("Poly2.Cuv");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "5,6,1"), lines.end());
  EXPECT_EQ(p.command.record.CurrentStep, 1) << "the next point may be picked";
  EXPECT_EQ(p.work.Chain.Y[2], 6) << "drawn again from the stored curve";
  EXPECT_EQ(run.Journal(), before);
}

// While the picked point follows the cursor the stored curve stays the
// current curve: the regenerated preview does not take its place in the
// OutlineBuffer, so the curve's own uses during the drag see the curve.
TEST_F(TraceRecordTest, DraggingAControlPointKeepsTheCurrentCurve) {
  Write("Poly0.Cuv", "0,0,0\r\n3,4,2\r\n");
  Write("Poly2.Cuv", "0,0,-1\r\n5,3,1\r\n10,0,-1\r\n");
  ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 0, 0));
  ASSERT_TRUE(pieces::ReadWriteTraceSlot(p, 1, 2, 0));
  pieces::RegisterTraceOperations(p);
  run.Define("Tra_ModifyTra", {{8, "", "", -82}, {kStepPoint, "", "", 124}}, 1);
  run.Click(5, 3);
  ASSERT_EQ(p.command.record.CurrentStep, 2);
  const float x[] = {0, 5, 10}, y[] = {0, 3, 0};
  const int16_t pen[] = {-1, 1, -1};
  for (const auto& [cx, cy] : {std::pair{5.f, 6.f}, std::pair{4.f, 8.f}}) {
    command::OnMouseMove(p, cx, cy);
    EXPECT_EQ(p.work.Chain.Y[2], cy) << "the picked point follows the cursor";
    const store::AuxPointBuffer& a = p.work.Aux;
    bool previewed = false;
    for (int16_t i = 1; i <= a.Count; ++i) previewed = previewed || (a.X[i] == cx && a.Y[i] == cy);
    EXPECT_TRUE(previewed) << "the bent curve runs through the cursor";
    for (int16_t i = 1; i <= 3; ++i) {
      EXPECT_EQ(p.outline.X[i], x[i - 1]) << i << " at " << cx << "," << cy;
      EXPECT_EQ(p.outline.Y[i], y[i - 1]) << i << " at " << cx << "," << cy;
      EXPECT_EQ(p.outline.Pen[i], pen[i - 1]) << i << " at " << cx << "," << cy;
    }
  }
  EXPECT_EQ(pieces::CurrentTracePointCount(p), 3);
}

// A curve file that cannot be written leaves the slot and its index line as
// they were, on disk and in memory.
TEST_F(TraceRecordTest, ACurveThatCannotBeWrittenLeavesTheIndexAsItWas) {
  Rectangle();
  fs::create_directories(folder / "Poly2.Cuv");  // in the curve file's way
  auto& in = p.command.input;
  in.StepElement[0] = 3, in.StepElement[1] = 2;
  Verb("PartPcs", "Y", 3);
  EXPECT_EQ(p.command.record.CommandDone, 0);
  EXPECT_EQ(messages, (std::vector<int16_t>{pieces::kMsgTraceWriteFailed}));
  EXPECT_EQ(Count(2), 0);
  EXPECT_EQ(Lines("Poly0.Cuv")[1], "0,0,0") << "the index says what the files hold";
}

// In help mode the trace button takes no point: it sets up the command a
// trace ends in, for the help to explain.
TEST_F(TraceRecordTest, InHelpModeTheTraceButtonOnlySetsUpTheStoringCommand) {
  p.command.HelpWindowVisible = 1;
  pieces::StartTrace(p);
  EXPECT_EQ(p.command.record.CommandName, "Tra_TraCrv");
  EXPECT_EQ(p.command.BusyMode, command::kBusyNone);
  EXPECT_EQ(p.shell.MouseTraceActive, 0);
}

}  // namespace
}  // namespace piecetest
