// The curve interlude: a "Create Curve" step hands the command's picks to the
// set-up its name chooses, starts the cut lines of a first pass anew, and
// ends the command when the set-up is missing, refuses or ends it, with the
// "Auto Curve" setting given back as it was.
#include <string>
#include <vector>

#include "cad/command/tests/command_fixture.h"

namespace tamsu::command {
namespace {

struct CurveInterludeTest : CommandTest {
  // What a set-up was handed.
  struct Call {
    CurveSetUp which;
    int16_t mode;       // BuildCutLinePolyline's mode
    int16_t autoCurve;  // AutoCurveMode while it runs
    int16_t stepOne;    // the operation of step 1
    CurveInterlude interlude;
    int16_t pickElement;  // rubber.CurvePickElement[1]
    int16_t guideA, guideB;  // the polyline buffers' counts
  };
  enum class Then { StoreCutLine, EndCommand, StoreNothing };  // what the set-up does
  std::vector<Call> calls;
  Then then = Then::StoreCutLine;
  static inline CurveInterludeTest* self = nullptr;

  template <CurveSetUp W>
  static void Took(Program& p, int16_t mode) {
    self->calls.push_back({W, mode, p.command.AutoCurveMode, p.command.record.StepOps[0], p.command.interlude,
                           p.command.rubber.CurvePickElement[1], p.redraw.PolylineBufferA.Count,
                           p.redraw.PolylineBufferB.Count});
    if (self->then == Then::EndCommand) ClearCommand(p);
    if (self->then == Then::StoreCutLine) ++p.command.interlude.CutLineCount;
  }
  bool CurveWindowShown() {
    const platform::ui::Form* f = platform::ui::FindForm(t.ui, "CreateCrvFrm");
    return f && f->visible;
  }
  void SetUp() override {
    CommandTest::SetUp();
    self = this;
    RegisterCurveSetUp(p, CurveSetUp::ClosedDart, Took<CurveSetUp::ClosedDart>);
    RegisterCurveSetUp(p, CurveSetUp::Connection, Took<CurveSetUp::Connection>);
    RegisterCurveSetUp(p, CurveSetUp::MultiPiece, Took<CurveSetUp::MultiPiece>);
    RegisterCurveSetUp(p, CurveSetUp::StoreCutLine, Took<CurveSetUp::StoreCutLine>);
    RegisterCurveSetUp(p, CurveSetUp::BuildCutLinePolyline, Took<CurveSetUp::BuildCutLinePolyline>);
  }
  // `name` waits at its "Create Curve" step 2 after a value and with the picks
  // below, on the pass that records from `recordFrom`, with three cut lines
  // of a target of 9 and both guides left from before; the answer starts the
  // interlude.
  void Answer(const std::string& name, int16_t recordFrom = 0) {
    Define(name, {{kStepValue}, {kStepPoint, 0, "Create Curve"}}, 2);
    auto& r = p.command.record;
    auto& in = p.command.input;
    r.StepOps[0] = 7;
    in.StepValue[0] = 4;
    in.StepElement[0] = 11, in.StepElement[1] = 12;
    in.StepElementNumber[0] = 21, in.StepElementNumber[1] = 22;
    in.StepPickObject[0] = 31, in.StepPickElement[0] = 41;
    auto& l = p.command.interlude;
    l.CutLineCount = 3;
    l.CutLineTarget = {0, 9};
    p.redraw.PolylineBufferA.Count = 5, p.redraw.PolylineBufferB.Count = 6;
    r.RecordFromStep = recordFrom;
    r.CurrentStep = 2;
    AdvanceStep(p);
  }
};

constexpr int16_t kKept = 7;  // step 1's operation left as it was

TEST_F(CurveInterludeTest, TheSetUpOfTheCommandIsHandedItsPicks) {
  enum Picks { kControls, kConnection, kNone };
  const struct {
    const char* name;
    CurveSetUp which;
    int16_t mode, autoCurve, stepOne;
    Picks picks;
  } kCases[] = {
      {"Dat_ModifyCloseDart", CurveSetUp::ClosedDart, 0, 1, kKept, kControls},
      {"Dat_ModifyConnPcs", CurveSetUp::Connection, 0, 3, kKept, kConnection},
      {"Dat_ModifyConnPcsD", CurveSetUp::Connection, 0, 4, 0, kConnection},
      {"Dat_ModifyUsCoConn", CurveSetUp::Connection, 0, 4, 0, kConnection},
      {"Dat_ModifyConnPcsR1", CurveSetUp::Connection, 0, 5, 0, kConnection},
      {"Dat_ModifyConn2PcsDR", CurveSetUp::MultiPiece, 0, 5, 0, kConnection},
      {"Dat_ModifyConn3PcsDR", CurveSetUp::MultiPiece, 0, 5, 0, kConnection},
      {"Dat_ModifyConn4PcsDR", CurveSetUp::MultiPiece, 0, 5, 0, kConnection},
      {"Dat_ModifyCloseDarts", CurveSetUp::BuildCutLinePolyline, 1, 1, kKept, kNone},
      {"Noc_CloseDarts", CurveSetUp::BuildCutLinePolyline, 0, 1, kKept, kNone},
      {"Noc_CloseEdge", CurveSetUp::StoreCutLine, 0, 1, kKept, kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    UseWindows({"CreateCrvFrm"});
    calls.clear();
    p.command.interlude = {};
    p.command.rubber.CurvePickElement.fill(0);
    p.command.AutoCurveMode = 1;
    Answer(c.name);
    ASSERT_EQ(calls.size(), 1u);
    const Call& s = calls[0];
    EXPECT_EQ(s.which, c.which);
    EXPECT_EQ(s.mode, c.mode);
    EXPECT_EQ(s.autoCurve, c.autoCurve);
    EXPECT_EQ(s.stepOne, c.stepOne);
    const CurveInterlude& l = s.interlude;
    if (c.picks == kControls) {
      EXPECT_EQ(l.CurveElement[1], 11);
      EXPECT_EQ(l.CurveElement[2], 12);
      EXPECT_EQ(l.CurveElementNumber[1], 21);
      EXPECT_EQ(l.CurveElementNumber[2], 22);
    }
    if (c.picks == kConnection) {
      EXPECT_EQ(l.CurvePickObject[1], 31);
      EXPECT_EQ(s.pickElement, 41);
      EXPECT_EQ(l.CurveElement[2], 12);
      EXPECT_EQ(l.CurveElementNumber[2], 22);
      EXPECT_EQ(l.ConnectionStepTwo, (std::array<int16_t, 2>{12, 22}));
    }
    EXPECT_EQ(p.drafting.PendingCurveCommand, c.name);
    EXPECT_EQ(p.command.AutoCurveMode, 1) << "the setting comes back after the interlude";
    ASSERT_TRUE(CurveWindowShown()) << "the curve window takes over";
    platform::ui::Unload(t.ui, *platform::ui::FindForm(t.ui, "CreateCrvFrm"));
  }
}

// The first pass of a command that collects cut lines starts them anew with
// the number asked in step 1 and empties both guides; a repetition goes on
// with what it has; a command without cut lines leaves them alone.
TEST_F(CurveInterludeTest, AFirstPassStartsItsCutLinesAnew) {
  const struct {
    const char* name;
    int16_t recordFrom, count;
    float target;
    int16_t guides;
  } kCases[] = {
      {"Dat_ModifyCloseDarts", 0, 0, 4, 0}, {"Dat_ModifyCloseDarts", 2, 3, 9, 5},
      {"Noc_CloseDarts", 0, 0, 4, 0},       {"Noc_CloseDarts", 2, 3, 9, 5},
      {"Noc_CloseEdge", 0, 0, 4, 0},        {"Noc_CloseEdge", 2, 3, 9, 5},
      {"Dat_ModifyCloseDart", 0, 3, 9, 5},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.name) + " from step " + std::to_string(c.recordFrom));
    calls.clear();
    Answer(c.name, c.recordFrom);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].interlude.CutLineCount, c.count);
    EXPECT_EQ(calls[0].interlude.CutLineTarget[1], c.target);
    EXPECT_EQ(calls[0].guideA, c.guides);
    EXPECT_EQ(calls[0].guideB, c.guides == 0 ? 0 : 6);
  }
}

// A set-up that is not part of the program (told by number), one that ends
// the command, and a cut-line command left without a cut line all end the
// command without the curve window; "Auto Curve" is as it was before.
TEST_F(CurveInterludeTest, AMissingOrRefusingSetUpEndsTheCommand) {
  const struct {
    const char* name;
    CurveSetUp which;
    bool cutLines;
  } kCases[] = {
      {"Dat_ModifyCloseDart", CurveSetUp::ClosedDart, false},
      {"Dat_ModifyConnPcs", CurveSetUp::Connection, false},
      {"Dat_ModifyConnPcsD", CurveSetUp::Connection, false},
      {"Dat_ModifyConnPcsR1", CurveSetUp::Connection, false},
      {"Dat_ModifyConn3PcsDR", CurveSetUp::MultiPiece, false},
      {"Dat_ModifyCloseDarts", CurveSetUp::BuildCutLinePolyline, true},
      {"Noc_CloseDarts", CurveSetUp::BuildCutLinePolyline, true},
      {"Noc_CloseEdge", CurveSetUp::StoreCutLine, true},
  };
  for (const auto& c : kCases)
    for (const Then t : {Then::StoreCutLine, Then::EndCommand, Then::StoreNothing}) {
      const bool missing = t == Then::StoreCutLine;  // not registered: the set-up never runs
      if (t == Then::StoreNothing && !c.cutLines) continue;
      SCOPED_TRACE(std::string(c.name) + (missing ? " missing" : t == Then::EndCommand ? " ending" : " storing nothing"));
      then = t;
      UseWindows({"CreateCrvFrm"});
      const CurveSetUpCall registered = p.command.curveSetUps[static_cast<size_t>(c.which)];
      if (missing) RegisterCurveSetUp(p, c.which, nullptr);
      messages_.clear();
      p.command.AutoCurveMode = 1;
      Answer(c.name);
      EXPECT_EQ(p.command.record.CommandName, "");
      EXPECT_EQ(p.command.AutoCurveMode, 1);
      EXPECT_FALSE(CurveWindowShown());
      if (missing) {
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(messages_[0].first, words::kMsgNotBuilt);
      }
      RegisterCurveSetUp(p, c.which, registered);
    }
}

}  // namespace
}  // namespace tamsu::command
