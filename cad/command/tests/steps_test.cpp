// The steps' own behaviour: pick-mode rewrites, the entry-operation table,
// the rubber-band preview and the value-entry form.
#include "cad/command/tests/command_fixture.h"
#include "cad/words/not_built.h"
#include "cad/store/output_device.h"

namespace tamsu::command {
namespace {

// ---- Pick-mode rewrites ----------------------------------------------------------

TEST_F(CommandTest, PickModeRewritesReshapeTheFollowingSteps) {
  constexpr const char* kPiece = "Pcs";
  constexpr const char* kWorkspace = "Wks";
  constexpr const char* kAnnotation = "Ann";
  constexpr const char* kTwoPoints = "Not Same Prev. 1Pt";
  const struct {
    const char* mode;
    float value;
    int16_t steps;         // StepCount afterwards
    int16_t kind2, kind3;  // kinds of steps 2 and 3 afterwards
    const char* pick2;     // pick mode of step 2 afterwards
    const char* check2;    // check rule of step 2 afterwards
    int16_t op3;           // entry operation of step 3 afterwards
    const char* check3;
    const char* loader;       // the word domain of the words loaded
    int16_t group, item;      // group 0: none
    bool executed;            // the same input executed the command
  } kCases[] = {
      {"Mirror Angle", 0, 2, kStepValue, kStepValue, "NoDcAv", "", 0, "", kPiece, 5, 3, false},
      {"Mirror Angle", 1, 2, kStepElementPair, kStepValue, "01 Ln Sgm", "", 0, "", kPiece, 5, 4, false},
      {"Mirror Angle", 2, 3, kStepPoint, kStepPoint, "", "", 21, kTwoPoints, kPiece, 5, 5, false},
      {"Mirror Line", 0, 3, kStepValue, kStepPoint, "NoDcAv", "", 26, "", kWorkspace, 3, 7, false},
      {"Mirror Line", 1, 2, kStepElementPair, kStepValue, "01 Ln Sgm", "", 0, "", kWorkspace, 3, 8, false},
      {"Mirror Line", 5, 3, kStepPoint, kStepPoint, "", "", 21, kTwoPoints, kWorkspace, 3, 9, false},
      {"Mirror Line", std::nextafter(1.0f, 2.0f), 3, kStepPoint, kStepPoint, "", "", 21, kTwoPoints, kWorkspace, 3, 9,
       false},  // not exactly 1
      {"Arc Section", 1, 2, kStepValue, kStepValue, "", ">= 1", 0, "", kAnnotation, 2, 21, false},
      {"Arc Section", 2, 2, kStepValue, kStepValue, "", ">= 1", 0, "", kAnnotation, 2, 22, false},
      {"Arc Section", 0, 1, kStepValue, kStepValue, "", "", 0, "", "", 0, 0, true},
      // Not rewriting modes: the four steps stay.
      {"Mirror", 0, 4, kStepValue, kStepValue, "", "", 0, "", "", 0, 0, false},
      {"Not A Trace Id1", 0, 4, kStepValue, kStepValue, "", "", 0, "", "", 0, 0, false},
      {"Check Trace Id12", 0, 4, kStepValue, kStepValue, "", "", 0, "", "", 0, 0, false},
  };
  for (const auto& c : kCases) {
    words_.clear();
    executed_ = 0;
    // Four steps: each rewrite sets the count it leaves.
    Define("Dat_Choose", {{kStepValue, 0, c.mode}, {kStepValue}, {kStepValue}, {kStepValue}});
    Type(c.value);
    const auto& r = p_->command.record;
    SCOPED_TRACE(std::string(c.mode) + " " + std::to_string(c.value));
    EXPECT_EQ(executed_, c.executed ? 1 : 0);
    if (c.executed) continue;
    EXPECT_EQ(r.StepCount, c.steps);
    EXPECT_EQ(r.StepKinds[1], c.kind2);
    EXPECT_EQ(r.StepKinds[2], c.kind3);
    EXPECT_EQ(r.StepPickModes[1], c.pick2);
    EXPECT_EQ(r.StepChecks[1], c.check2);
    EXPECT_EQ(r.StepOps[2], c.op3);
    EXPECT_EQ(r.StepChecks[2], c.check3);
    EXPECT_EQ(r.CurrentStep, 2);
    if (c.group == 0) {
      EXPECT_TRUE(words_.empty());
    } else {
      ASSERT_EQ(words_.size(), 1u);
      EXPECT_EQ(words_[0].loader, c.loader);
      EXPECT_EQ(words_[0].group, c.group);
      EXPECT_EQ(words_[0].item, c.item);
    }
  }
}

TEST_F(CommandTest, TraceChecksLoadTheirPromptsAndMapTheCurveOnlyWhenOneIsLoaded) {
  static std::vector<float> mapped;
  RegisterTraceCurveMap(*p_, [](Program&, float a, float b, float c, float d) { mapped = {a, b, c, d}; });
  // Control points 2 and 3 of the piece, picked in steps 1 and 2 of Id2.
  auto& temp = p_->drawing.TempPoints;
  temp.Count = 3;
  temp.X[2] = 10, temp.Y[2] = 20, temp.X[3] = 30, temp.Y[3] = 40;
  const std::vector<float> kPicked{1, 2, 3, 4}, kControls{10, 20, 30, 40}, kNone{};
  const struct {
    const char* mode;
    bool loaded;
    int16_t item;             // of group 1 of the piece words
    int16_t op3, op4;         // entry operations of steps 3 and 4 afterwards
    bool prompt4Emptied;
    const std::vector<float>& mapped;
  } kCases[] = {
      {"Check Trace Id1", true, 21, 0, 0, false, kNone},
      {"Check Trace Id2", true, 3, -83, 0, false, kControls},
      {"Check Trace Id3", true, 5, -83, 0, false, kPicked},
      {"Check Trace Id4", true, 7, -83, 25, false, kPicked},
      {"Check Trace Id1", false, 23, 0, 0, false, kNone},
      {"Check Trace Id2", false, 23, 0, 0, false, kNone},
      {"Check Trace Id3", false, 23, 0, 0, false, kNone},
      {"Check Trace Id4", false, 23, 0, 0, true, kNone},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.mode) + (c.loaded ? " loaded" : " none"));
    words_.clear();
    mapped.clear();
    p_->pieces.CurrentTraceSlot = c.loaded ? 1 : 0;  // the trace curve chosen, with its two points
    p_->pieces.TraceSlotPointCount = {2};
    Define("Tra_CrvToFac", {{kStepPoint}, {kStepPoint, 0, c.mode}, {kStepPoint}, {kStepPoint, 0, "", "Side"}});
    p_->command.input.StepElement[0] = 2;
    Pick(1, 1, 2);
    p_->command.input.StepElement[1] = 3;
    Pick(1, 3, 4);
    const auto& r = p_->command.record;
    ASSERT_EQ(words_.size(), 1u);
    EXPECT_EQ(words_[0].loader, "Pcs");
    EXPECT_EQ(words_[0].group, 1);
    EXPECT_EQ(words_[0].item, c.item);
    EXPECT_EQ(r.StepCount, 4) << "a trace check keeps the step count";
    EXPECT_EQ(r.StepOps[2], c.op3);
    EXPECT_EQ(r.StepOps[3], c.op4);
    EXPECT_EQ(r.StepPrompts[3], c.prompt4Emptied ? "" : "Side");
    EXPECT_EQ(mapped, c.mapped);
  }
}

// ---- Step operations and the preview ---------------------------------------------

TEST_F(CommandTest, StepOperationTableAndThePlainPreview) {
  EXPECT_FALSE(RegisterStepOperation(*p_, 0, [](Program&, int16_t) {}));
  EXPECT_FALSE(RegisterStepOperation(*p_, 150, [](Program&, int16_t) {}));
  EXPECT_EQ(StepOpGroup(92).size(), 5u);
  EXPECT_EQ(StepOpGroup(1).size(), 1u);
  // 125 codes select 94 operations; every code of a group names the same group.
  int codes = 0, operations = 0;
  for (int code = -32768; code <= 32767; ++code) {
    const auto group = StepOpGroup(static_cast<int16_t>(code));
    if (group.empty()) continue;
    ++codes;
    operations += group.front() == code;
    for (int16_t other : group) EXPECT_EQ(StepOpGroup(other).data(), group.data()) << code;
  }
  EXPECT_EQ(codes, 125);
  EXPECT_EQ(operations, 94);

  static std::vector<int16_t> seen;
  seen.clear();
  ASSERT_TRUE(RegisterStepOperation(*p_, 42, [](Program&, int16_t code) { seen.push_back(code); }));
  platform::Canvas canvas(64, 48);
  p_->drawing.devices.CadPict = &canvas;
  UseOwnTools();
  static int figures;
  figures = 0;
  p_->command.rubber.figures[82] = [](Program&, float, float) { ++figures; };

  Define("Ln_Test", {{kStepPoint}, {kStepPoint, 82}});
  auto& rb = p_->command.rubber;
  Pick(1, 0, 0);
  EXPECT_EQ(seen, std::vector<int16_t>{82}) << "codes of one group share the operation";
  rb.RubberBandPoint = {5, 5};
  DrawRubberBand(*p_, 5, 5);
  rb.RubberBandShown = 1;
  EXPECT_EQ(figures, 1);
  RunStepOperation(*p_);  // erases without the figure, then runs again
  EXPECT_EQ(rb.RubberBandShown, 0);
  EXPECT_EQ(figures, 1);
  EXPECT_EQ(seen.size(), 2u);

  p_->command.ReplayState[0] = 1;  // during a replay nothing runs
  RunStepOperation(*p_);
  EXPECT_EQ(seen.size(), 2u);
  p_->command.ReplayState[0] = 0;
  p_->drawing.devices.CadPict = nullptr;

  // An operation no part of the program registered is refused, by its code.
  messages_.clear();
  Define("Ln_Test", {{kStepPoint, 195}});
  ASSERT_EQ(messages_.size(), 1u);
  EXPECT_EQ(messages_[0].first, words::kMsgNotBuilt);
  EXPECT_NE(messages_[0].second.find("195"), std::string::npos) << messages_[0].second;
}

// The owner's undo of an operation runs when the command is cleared, once per
// step that carried the code; an operation nobody registered leaves nothing.
TEST_F(CommandTest, ClearingRunsTheOwnersUndoOfItsOperations) {
  static std::vector<int16_t> undone;
  undone.clear();
  ASSERT_TRUE(RegisterStepOperation(*p_, -55, [](Program&, int16_t) {}));
  ASSERT_TRUE(RegisterStepUndo(*p_, -55, [](Program&, int16_t code) { undone.push_back(code); }));
  EXPECT_FALSE(RegisterStepUndo(*p_, 150, [](Program&, int16_t) {}));
  Define("Mod_Compare", {{kStepControlPoint, -55}, {kStepPoint, -81}});
  ClearCommand(*p_);
  EXPECT_EQ(undone, std::vector<int16_t>{-55});
  EXPECT_EQ(p_->command.record.StepCount, 0);
}

TEST_F(CommandTest, DrawAndEraseAtOnePointLeaveTheDrawingAsItWas) {
  platform::Canvas canvas(64, 48);
  canvas.Scale(0, 48, 64, 0);
  canvas.Line(0, 24, 64, 24, 0x0000FF);  // something drawn under the preview
  const std::vector<uint32_t> before(canvas.Pixels(), canvas.Pixels() + 64 * 48);
  p_->drawing.devices.CadPict = &canvas;
  p_->drawing.ViewWindow.XMin = 0, p_->drawing.ViewWindow.XMax = 64;
  p_->drawing.ViewWindow.YMin = 0, p_->drawing.ViewWindow.YMax = 48;
  UseOwnTools();
  auto& rb = p_->command.rubber;
  rb.figures[21] = [](Program& p, float x, float y) {
    store::DrawLine(p, p.command.rubber.RubberBandAnchorX[0], p.command.rubber.RubberBandAnchorY[0], x, y,
                    p.shell.RubberBandColour);
  };
  Define("Ln_Test", {{kStepPoint}, {kStepPoint, 21}});
  Pick(1, 10, 10);  // step 2 draws from this point
  rb.RubberBandPoint = {50, 40};
  DrawRubberBand(*p_, 50, 40);
  rb.RubberBandShown = 1;
  EXPECT_NE(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 64 * 48), before);
  EXPECT_EQ(canvas.DrawMode, platform::kDrawModeCopy);
  Pick(1, 50, 40);  // the pick erases the preview first
  EXPECT_EQ(rb.RubberBandShown, 0);
  EXPECT_EQ(std::vector<uint32_t>(canvas.Pixels(), canvas.Pixels() + 64 * 48), before);
  p_->drawing.devices.CadPict = nullptr;
}

TEST_F(CommandTest, ValueEntryFormShowsThePictureOfEachValue) {
  const struct {
    int16_t code, boxes, first, second;
  } kCases[] = {
      {-206, 2, kPictureDistance, kPictureDistance}, {-205, 2, kPictureAngle, kPictureDistance},
      {-204, 2, kPictureHorizontal, kPictureVertical}, {-203, 1, kPictureVertical, 0},
      {-202, 1, kPictureHorizontal, 0},              {-201, 1, kPictureDistance, 0},
  };
  for (const auto& c : kCases) {
    Define("EsSg_PtPtDist", {{kStepValue, c.code}, {kStepValue}});
    const auto& form = p_->command.valueEntry;
    EXPECT_EQ(form.EntryBoxCount, c.boxes) << c.code;
    EXPECT_EQ(form.EnterImgPicture[0], c.first) << c.code;
    EXPECT_EQ(form.EnterImgPicture[1], c.second) << c.code;
    EXPECT_EQ(form.EnterImg2Visible, c.boxes == 2) << c.code;
  }
}

}  // namespace
}  // namespace tamsu::command
