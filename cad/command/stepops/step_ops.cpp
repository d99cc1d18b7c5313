// cad/command/stepops: the table of entry operations and their dispatch.
#include "cad/command/stepops/step_ops.h"

#include <algorithm>
#include <string>

#include "cad/command/internal.h"
#include "cad/words/not_built.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace {

// Codes that share one operation (it reads the code again for its variant).
constexpr int16_t kGroups[][6] = {
    {-206, -205, -204, -203, -202, -201},
    {-127, -27},
    {-62, -61},
    {-35, -34},
    {-32, -30},
    {-31, -29},
    {-12, -11},
    {6, 7},
    {8, 9},
    {21, 42, 43, 66, 82},
    {44, 81},
    {61, 62, 63, 64, 65, 67},
    {91, 92, 97, 101, 102},
    {141, 143},
    {171, 183},
    {172, 179},
    {192, 193},
};

// Every code that selects an operation: 125 codes.
constexpr int16_t kCodes[] = {
    -206, -205, -204, -203, -202, -201, -128, -127, -98, -97, -96, -84, -82, -79, -71, -70, -62, -61,
    -56,  -55,  -54,  -53,  -52,  -51,  -49,  -42,  -41, -37, -36, -35, -34, -33, -32, -31, -30, -29,
    -28,  -27,  -26,  -25,  -24,  -23,  -22,  -21,  -20, -12, -11, -10, -8,  -7,  -6,  -5,  1,   2,
    3,    4,    5,    6,    7,    8,    9,    21,   22,  23,  24,  25,  26,  41,  42,  43,  44,  45,
    61,   62,   63,   64,   65,   66,   67,   70,   71,  77,  79,  81,  82,  91,  92,  93,  94,  95,
    96,   97,   98,   99,   101,  102,  103,  121,  141, 142, 143, 144, 151, 162, 163, 164, 165, 171,
    172,  174,  175,  176,  177,  178,  179,  180,  181, 182, 183, 191, 192, 193, 194, 195, 197,
};
static_assert(std::size(kCodes) == 125);

size_t Slot(int16_t code) { return static_cast<size_t>(code - kStepOpLowest); }

// The value-entry form for one or two typed values beside the cursor, with
// the picture of each value's kind beside its box.
void ShowValueEntry(Program& p, int16_t code) {
  struct Layout { int16_t code, boxes, first, second; };
  static constexpr Layout kLayouts[] = {
      {-206, 2, kPictureDistance, kPictureDistance},
      {-205, 2, kPictureAngle, kPictureDistance},
      {-204, 2, kPictureHorizontal, kPictureVertical},
      {-203, 1, kPictureVertical, 0},
      {-202, 1, kPictureHorizontal, 0},
      {-201, 1, kPictureDistance, 0},
  };
  for (const auto& l : kLayouts) {
    if (l.code != code) continue;
    auto& form = p.command.valueEntry;
    form.EntryBoxCount = l.boxes;
    if (p.command.showValueEntry) p.command.showValueEntry(p, l.boxes);
    else ShowForm(p, kValueEntryForm);
    form.EnterImgPicture = {l.first, l.second};
    form.EnterImg2Visible = l.boxes == 2;
    PutValueEntryPictures(p);
    return;
  }
}

}  // namespace

void PutValueEntryPictures(Program& p) {
  platform::ui::Form* f = p.os ? platform::ui::FindForm(p.os->windows, kValueEntryForm) : nullptr;
  if (!f) return;
  const auto& form = p.command.valueEntry;
  for (int16_t i = 1; i <= 2; ++i) {
    platform::ui::Control* img = f->Find("EnterImg", i);
    if (!img) continue;
    const int16_t n = form.EnterImgPicture[static_cast<size_t>(i - 1)];
    if (n < 1 || n > 99) {
      img->picture.clear();
      continue;
    }
    img->picture = "C:\\ProTamsu\\DazEdev\\Picture\\EasyEnterList" + std::string(n < 10 ? "0" : "") +
                   std::to_string(n) + ".png";
  }
}

bool IsStepOpCode(int16_t code) { return std::find(std::begin(kCodes), std::end(kCodes), code) != std::end(kCodes); }

std::span<const int16_t> StepOpGroup(int16_t code) {
  if (!IsStepOpCode(code)) return {};
  for (const auto& g : kGroups) {
    const auto n = static_cast<size_t>(std::find(std::begin(g), std::end(g), int16_t{0}) - std::begin(g));
    if (std::find(g, g + n, code) != g + n) return {g, n};
  }
  const int16_t* self = std::find(std::begin(kCodes), std::end(kCodes), code);
  return {self, 1};
}

bool RegisterStepOperation(Program& p, int16_t code, StepOperation op) {
  const auto group = StepOpGroup(code);
  if (group.empty()) return false;
  for (int16_t c : group) p.command.stepOps.ops[Slot(c)] = op;
  return true;
}

bool RegisterStepUndo(Program& p, int16_t code, StepUndo undo) {
  const auto group = StepOpGroup(code);
  if (group.empty()) return false;
  for (int16_t c : group) p.command.stepOps.undo[Slot(c)] = undo;
  return true;
}

void RunStepUndo(Program& p, int16_t code) {
  if (!IsStepOpCode(code)) return;
  if (const StepUndo undo = p.command.stepOps.undo[Slot(code)]) undo(p, code);
}

StepOpTable CoreStepOpTable() {
  StepOpTable table;
  for (int16_t c = -206; c <= -201; ++c) table.ops[Slot(c)] = ShowValueEntry;
  AddDraftingSetUps(table);
  return table;
}

void RunStepOperation(Program& p) {
  auto& c = p.command;
  auto& rb = c.rubber;
  if (c.ReplayState[0] != 0) return;
  rb.PlainRubberBand = 1;  // the old preview goes without the new step's figure
  EraseRubberBand(p);
  rb.PlainRubberBand = 0;
  const int16_t step = c.record.CurrentStep;
  if (step < 1 || step > kMaxSteps) return;
  const int16_t code = c.record.StepOps[step - 1];
  if (code < kStepOpLowest || code > kStepOpHighest) return;
  if (!IsStepOpCode(code)) return;  // 0 and the other free codes select nothing
  if (const StepOperation op = c.stepOps.ops[Slot(code)]) {
    op(p, code);
  } else {
    // The subsystem of this operation has not registered it.
    words::RefuseNotBuilt(p, "command::RunStepOperation " + std::to_string(code));
  }
}

}  // namespace tamsu::command
