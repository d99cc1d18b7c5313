// cad/digitizer: the replay of the grade data of digitized points (records
// -90 to -93): the point's rule rows written again into the size table from
// the journaled moves or formulas, so the rules follow the measurements.
#include <cmath>
#include <numbers>
#include <string>

#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/expression.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/replay.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr int16_t kDigitizedPiece = 7;
constexpr double kDegree = std::numbers::pi / 180;

// -91, -92: a count of sizes, then the moves of sizes 1 upward.
bool ReadMoveList(Program& p, vb::TextReader& f, std::array<float, kGradeEntrySizes + 1>& moves) {
  const int16_t n = f.InputInteger();
  if (n < 0 || n > kGradeEntrySizes) vb::Raise(vb::kErrSubscript, "Subscript out of range: size count");
  (void)p;
  for (int16_t s = 1; s <= n; ++s) moves[static_cast<size_t>(s)] = f.InputSingle();
  return true;
}

bool ReadXMoves(Program& p, grading::ReplayRun&, vb::TextReader& f) { return ReadMoveList(p, f, p.digitizer.GradeDeltaX); }
bool ReadYMoves(Program& p, grading::ReplayRun&, vb::TextReader& f) { return ReadMoveList(p, f, p.digitizer.GradeDeltaY); }

// The moves of a formula: its size-to-size differences, 0 for size 1.
void FormulaMoves(Program& p, const std::string& formula, std::array<float, kGradeEntrySizes + 1>& moves) {
  float before = 0;
  const int16_t n = std::min<int16_t>(p.sizeTable.SizeCount, kGradeEntrySizes);
  for (int16_t s = 1; s <= n; ++s) {
    const float v = EvaluateAtSize(p, formula, s);
    if (s > 1) moves[static_cast<size_t>(s)] = v - before;
    before = v;
  }
}

bool ReadPointRecord(Program& p, vb::TextReader& f, bool oldLayout) {
  DigitizerState& d = p.digitizer;
  grading::SizeTable& t = p.sizeTable;
  f.InputInteger();  // the base size, not used
  const int16_t method = f.InputInteger();
  const int16_t object = f.InputInteger();
  const int16_t point = f.InputInteger();
  const int16_t labelMode = f.InputInteger();
  if (labelMode != d.GradePointLabelMode) {
    d.GradePointLabelMode = labelMode;
    if (p.os)
      if (ui::Form* g = ui::FindForm(p.os->windows, "GrdDataFrm"))
        if (ui::Control* op = g->Find("GrdDa", labelMode)) ui::SetValue(p.os->windows, *op, 1);
  }
  int16_t piece = 0;
  if (oldLayout) {
    const store::ElementStore& s = p.store;
    int16_t fourth = object;
    for (int k = 0; k < 4; ++k) fourth = s.ElemNext[fourth];
    if (object != 0 && s.ElemType[object] == kDigitizedPiece && s.ElemType[fourth] == kDigitizedPiece) piece = object;
  } else if (object != 0) {
    piece = geomutil::FindObjectByNumber(p, object);
  }
  if (object == 0 || piece != 0) {
    FormatGradePointLabel(p, piece, point);
    FillSizeGridWithGradeRule(p, 1);
  } else {
    d.GradeRuleRow = 0;
  }
  const int16_t n = std::min<int16_t>(t.SizeCount, kGradeEntrySizes);
  const float xOrigin = f.InputSingle();
  const std::string xFormula = f.InputString();
  d.GradeDeltaX[1] = 0;
  const double cosine = std::cos(xOrigin * kDegree), sine = std::sin(xOrigin * kDegree);
  if (!xFormula.empty()) {
    if (method == 2) d.ReplayTurnAngle = xOrigin;
    FormulaMoves(p, xFormula, d.GradeDeltaX);
  }
  const float yOrigin = f.InputSingle();
  const std::string yFormula = f.InputString();
  d.GradeDeltaY[1] = 0;
  if (!yFormula.empty()) {
    if (method == 2) d.ReplayTurnAngle = yOrigin;
    FormulaMoves(p, yFormula, d.GradeDeltaY);
  }
  if (method == 1) {
    for (int16_t s = 2; s <= n; ++s) {
      const float along = d.GradeDeltaY[static_cast<size_t>(s)];
      d.GradeDeltaX[static_cast<size_t>(s)] = static_cast<float>(cosine * along);
      d.GradeDeltaY[static_cast<size_t>(s)] = static_cast<float>(sine * along);
    }
  } else if (method == 2) {
    const double a = d.ReplayTurnAngle * kDegree, b = (d.ReplayTurnAngle + 90) * kDegree;
    for (int16_t s = 1; s <= n; ++s) {
      const double x = d.GradeDeltaX[static_cast<size_t>(s)], y = d.GradeDeltaY[static_cast<size_t>(s)];
      d.GradeDeltaX[static_cast<size_t>(s)] = static_cast<float>(x * std::cos(a) + y * std::cos(b));
      d.GradeDeltaY[static_cast<size_t>(s)] = static_cast<float>(x * std::sin(a) + y * std::sin(b));
    }
  }
  const int16_t row = d.GradeRuleRow;
  if (row <= 0 || row >= grading::kMaxCodes) return true;
  const auto below = static_cast<int16_t>(row + 1);
  for (int16_t s = 1; s <= n; ++s) {
    t.Value(row, s) = d.GradeDeltaX[static_cast<size_t>(s)];
    t.Value(below, s) = d.GradeDeltaY[static_cast<size_t>(s)];
  }
  if (d.GradeDisplayIncrement != 0) {
    d.GradeWork = d.GradeDeltaX;
    GetRuleRowDeltas(p, 0, 1);
    d.GradeDeltaX = d.GradeWork;
    d.GradeWork = d.GradeDeltaY;
    GetRuleRowDeltas(p, 0, 1);
    d.GradeDeltaY = d.GradeWork;
  }
  ShowRuleRowInSizeGrid(p, row, d.GradeDeltaX);
  ShowRuleRowInSizeGrid(p, below, d.GradeDeltaY);
  return true;
}

bool ReadPoint(Program& p, grading::ReplayRun&, vb::TextReader& f) { return ReadPointRecord(p, f, false); }
bool ReadOldPoint(Program& p, grading::ReplayRun&, vb::TextReader& f) { return ReadPointRecord(p, f, true); }

}  // namespace

float EvaluateAtSize(Program& p, const std::string& text, int16_t size) {
  geomutil::EvaluationInputs in;
  in.eighths = geomutil::EighthsActive(p);
  in.unitsPerPixel = p.geomutil.UnitsPerPixel;
  in.sizes = &p.sizeTable;
  in.doubleByte = geomutil::DoubleByteTexts(p);
  in.currentSize = size;
  return geomutil::EvaluateText(in, text).value;
}

// The size grid shows the rule rows as written, or as offsets while the
// grade display shows increments.
void ShowRuleRowInSizeGrid(Program& p, int16_t code, const std::array<float, kGradeEntrySizes + 1>& values) {
  if (!p.os || code < 1) return;
  ui::Form* f = ui::FindForm(p.os->windows, grading::kSizeForm);
  ui::Control* c = f ? f->Find(grading::kSizeGrid) : nullptr;
  if (!c || code >= c->grid.cols) return;
  const grading::SizeTable& t = p.sizeTable;
  for (int16_t s = 1; s <= std::min<int16_t>(t.SizeCount, kGradeEntrySizes); ++s) {
    const int16_t row = t.UsedSizePosition[static_cast<size_t>(s - 1)];
    if (row >= 1 && row < c->grid.rows)
      c->grid.SetTextMatrix(row, code, vb::CStr(geomutil::RoundForDisplay(p, values[static_cast<size_t>(s)])));
  }
}

void RegisterGradeDataRecords(Program& p) {
  grading::RegisterReplayRecord(p, -91, ReadXMoves);
  grading::RegisterReplayRecord(p, -92, ReadYMoves);
  grading::RegisterReplayRecord(p, -93, ReadPoint);
  grading::RegisterReplayRecord(p, -90, ReadOldPoint);
}

}  // namespace tamsu::digitizer
