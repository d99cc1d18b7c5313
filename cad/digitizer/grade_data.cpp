// cad/digitizer: the grade data of digitized points (digitize_internal.h):
// the grade verbs of "Dgt" and "Gda", the store and release of a point's
// rule rows and the graded copies of a piece on layer 13.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/digitizer/rule_table.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/digi_lists.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::digitizer {

namespace {

namespace ui = platform::ui;

constexpr int16_t kGradedCopyLayer = 13;
constexpr size_t kCopyPointLimit = 512;

using Deltas = std::array<float, kGradeEntrySizes + 1>;

int16_t Sizes(const Program& p) { return std::clamp<int16_t>(p.sizeTable.SizeCount, 0, kGradeEntrySizes); }
size_t At(int16_t s) { return static_cast<size_t>(s); }

bool Exchanging(const Program& p) { return p.files.ExchangeImportMode != 0; }

// The later notch of kind 7 or 8 at exactly the place of notch `point` of
// kind 5 or 6 (the two halves of one notch); 0 when there is none.
int16_t NotchPartner(const Program& p, int16_t point) {
  const auto& marks = p.digitizer.DigiMarkList;
  if (point < 1 || At(point) > marks.size()) return 0;
  const DigiMark& m = marks[At(point - 1)];
  if (m.kind % 10 != 5 && m.kind % 10 != 6) return 0;
  for (size_t j = At(point); j < marks.size(); ++j) {
    const DigiMark& o = marks[j];
    if (o.x == m.x && o.y == m.y && (o.kind % 10 == 7 || o.kind % 10 == 8)) return static_cast<int16_t>(j + 1);
  }
  return 0;
}

ui::Control* SizeGrid(Program& p) {
  if (!p.os) return nullptr;
  ui::Form* f = ui::FindForm(p.os->windows, grading::kSizeForm);
  return f ? f->Find(grading::kSizeGrid) : nullptr;
}

void ZeroDeltas(Program& p) {
  DigitizerState& d = p.digitizer;
  d.GradeDeltaX.fill(0);
  d.GradeDeltaY.fill(0);
}

// Writes one code's name and values over another's.
void CopyCode(Program& p, int16_t from, int16_t to) {
  grading::SizeTable& t = p.sizeTable;
  grading::SetSizeOrCodeName(p, 0, to, grading::CodeName(p, from));
  for (int16_t s = 1; s <= grading::kMaxSizes; ++s) t.Value(to, s) = t.Value(from, s);
}

}  // namespace

void DeltasToSteps(Program& p, Deltas& a) {
  DigitizerState& d = p.digitizer;
  d.GradeWork = a;
  GetRuleRowDeltas(p, 0, -1);
  a = d.GradeWork;
}

void DeltasToOffsets(Program& p, Deltas& a) {
  DigitizerState& d = p.digitizer;
  d.GradeWork = a;
  GetRuleRowDeltas(p, 0, 1);
  a = d.GradeWork;
}

void StorePointGradeData(Program& p, int16_t point, bool convertToSteps) {
  DigitizerState& d = p.digitizer;
  grading::SizeTable& t = p.sizeTable;
  const int16_t n = Sizes(p);
  const std::string& verb = p.command.record.CommandVerb;
  if (d.GradeInputIncrement != 0 && convertToSteps) {
    DeltasToSteps(p, d.GradeDeltaX);
    DeltasToSteps(p, d.GradeDeltaY);
  }
  int16_t pt = point;
  for (;;) {
    d.GradedCopyPiece = 0;
    d.SavedGradeDeltaX = d.GradeDeltaX;
    d.SavedGradeDeltaY = d.GradeDeltaY;
    FormatGradePointLabel(p, p.store.CurrentObject, pt);
    FillSizeGridWithGradeRule(p, 1);
    const int16_t r = d.GradeRuleRow;
    if (r > 0 && r < grading::kMaxCodes) {
      const auto y = static_cast<int16_t>(r + 1);
      if (t.CodeCount < y) t.CodeCount = y;
      if (verb == "SameYGrd")
        for (int16_t s = 1; s <= n; ++s) d.GradeDeltaX[At(s)] = t.Value(r, s);
      else if (verb == "SameXGrd")
        for (int16_t s = 1; s <= n; ++s) d.GradeDeltaY[At(s)] = t.Value(y, s);
      for (int16_t s = 1; s <= n; ++s) {
        t.Value(r, s) = d.GradeDeltaX[At(s)];
        t.Value(y, s) = d.GradeDeltaY[At(s)];
      }
      d.SavedGradeDeltaX = d.GradeDeltaX;
      d.SavedGradeDeltaY = d.GradeDeltaY;
      if (d.GradeDisplayIncrement != 0) {
        DeltasToOffsets(p, d.GradeDeltaX);
        DeltasToOffsets(p, d.GradeDeltaY);
      }
      ShowRuleRowInSizeGrid(p, r, d.GradeDeltaX);
      ShowRuleRowInSizeGrid(p, y, d.GradeDeltaY);
      t.SizeModified = 1;
    }
    if (d.GradePointLabelMode != 1 || Exchanging(p)) break;
    const int16_t partner = NotchPartner(p, pt);
    if (partner == 0) break;
    // The other half of the notch takes the same steps.
    pt = partner;
    d.GradeDeltaX = d.SavedGradeDeltaX;
    d.GradeDeltaY = d.SavedGradeDeltaY;
  }
  if (Exchanging(p)) {
    words::LoadDigitizeFormWords(p, 4, 1);
    return;
  }
  ShowGradeDataGrid(p, 1);
  const store::TempPointList& tp = p.drawing.TempPoints;
  if (d.GradePointLabelMode == 0 && pt >= 1 && pt <= tp.Count)
    store::DrawPointMarker(p, 3, tp.X[pt], tp.Y[pt], geomutil::PenColour(2, p.shell.layout.BackgroundColour));
  words::LoadDigitizeFormWords(p, 4, 1);
}

void ReleasePointGradeData(Program& p, int16_t point) {
  DigitizerState& d = p.digitizer;
  grading::SizeTable& t = p.sizeTable;
  int16_t pt = point;
  for (;;) {
    d.GradedCopyPiece = 0;
    FormatGradePointLabel(p, p.store.CurrentObject, pt);
    FillSizeGridWithGradeRule(p, 1);
    ui::Control* grid = SizeGrid(p);
    const int32_t leftColumn = grid ? grid->grid.leftCol : 0;
    const int16_t r = d.GradeRuleRow;
    if (r > 0 && r < grading::kMaxCodes && t.CodeCount >= r + 1) {
      for (int16_t k = static_cast<int16_t>(r + 2); k <= t.CodeCount; ++k) CopyCode(p, k, static_cast<int16_t>(k - 2));
      for (int i = 0; i < 2; ++i) {
        const int16_t last = t.CodeCount;
        grading::SetSizeOrCodeName(p, 0, last, "");
        for (int16_t s = 1; s <= grading::kMaxSizes; ++s) t.Value(last, s) = 0;
        --t.CodeCount;
      }
      if (grid) {
        grading::SetSizeGridDimensions(p);
        grading::DrawSizeGrid(p);
        if (leftColumn > 3) grid->grid.leftCol = leftColumn - 2;
      }
      t.SizeModified = 1;
    }
    if (d.GradePointLabelMode != 1) break;
    const int16_t partner = NotchPartner(p, pt);
    if (partner == 0) break;
    pt = partner;
  }
}

void ForgetGradedCopies(Program& p) { p.digitizer.GradedCopyPiece = 0; }

void FindGradedCopyPoints(Program& p, int16_t a, int16_t b, std::vector<int16_t>& la, std::vector<int16_t>& lb) {
  la.clear();
  lb.clear();
  const store::ElementStore& s = p.store;
  const auto& lt = p.layers;
  int16_t o = lt.LayerObjectFirst[kGradedCopyLayer];
  if (o == 0) return;
  for (;;) {
    const int16_t end = store::ObjectEnd(s, o);
    for (int16_t e = o; e != end;) {
      e = s.ElemNext[e];
      if (s.ElemType[e] != store::ElemOutlineVertex) continue;
      if (s.ElemNumber[e] == a && la.size() < kCopyPointLimit) la.push_back(e);
      if (s.ElemNumber[e] == b && lb.size() < kCopyPointLimit) lb.push_back(e);
    }
    if (o == lt.LayerObjectLast[kGradedCopyLayer]) return;
    o = s.ElemNext[end];
    if (o == 0) return;
  }
}

namespace {

// The lists as GradeDigitizedLists found them, after a copy was built.
void RestoreBaseLists(Program& p) {
  DigitizerState& d = p.digitizer;
  store::TempPointList& t = p.drawing.TempPoints;
  for (int16_t i = 1; i <= t.Count; ++i) t.X[i] = p.work.TempMoves.OldX[i], t.Y[i] = p.work.TempMoves.OldY[i];
  const GradedListCopies& c = d.GradedLists;
  for (size_t i = 0; i < d.DigiMarkList.size() && i < c.marks.size(); ++i)
    d.DigiMarkList[i].x = c.marks[i].x, d.DigiMarkList[i].y = c.marks[i].y;
  for (size_t i = 0; i < d.DigiGradePointList.size() && i < c.grade.size(); ++i)
    d.DigiGradePointList[i].x = c.grade[i].x, d.DigiGradePointList[i].y = c.grade[i].y;
  store::AuxPointBuffer& aux = p.work.Aux;
  for (int16_t i = 1; i <= aux.Count && At(i) <= c.auxX.size(); ++i) aux.X[i] = c.auxX[At(i - 1)], aux.Y[i] = c.auxY[At(i - 1)];
  store::ChainBuffer& ch = p.work.Chain;
  for (int16_t i = 1; i <= ch.Count && At(i) <= c.chainX.size(); ++i)
    ch.X[i] = c.chainX[At(i - 1)], ch.Y[i] = c.chainY[At(i - 1)];
}

}  // namespace

void RegenerateGradedCopies(Program& p, bool show, GradedCopyMeasure measure) {
  const int16_t h = p.store.CurrentObject;
  if (h == 0 || p.store.ElemType[h] != store::KindDigitizedPiece) return;
  DigitizerState& d = p.digitizer;
  auto& c = p.command;
  auto& t = p.sizeTable;
  const int16_t macro = c.MacroLayer, replay = c.ReplayState[1];
  // The copies' vertices are numbered, as the grade points' numbers are
  // looked up on them.
  c.MacroLayer = c.JournalLayer;
  c.ReplayState[1] = c.ReplayState[0];
  const int16_t layer = p.layers.CurrentLayer, size = t.CurrentSize;
  d.GradePieceCode = FormatGradePieceCode(p.store.ElemNumber[h]);
  store::LoadCurveToTempPoints(p, h);
  store::CollectDigiPieceOutline(p, h);
  p.layers.CurrentLayer = kGradedCopyLayer;
  if (p.layers.LayerPointFirst[kGradedCopyLayer] != 0 || p.layers.LayerObjectFirst[kGradedCopyLayer] != 0)
    store::DrawLayerElements(p, 0);
  const int16_t used = std::clamp<int16_t>(t.UsedSizeCount, 0, grading::kMaxSizes);
  for (int16_t k = 0; k < used; ++k) {
    t.CurrentSize = t.UsedSizeList[At(k)];
    GradeDigitizedLists(p);
    c.record.FamilyColour = p.shell.layout.GeometryColour;
    for (const DigiGradePoint& g : d.DigiGradePointList) store::AddPoint(p, store::ElemPoint, g.x, g.y, 0, 0);
    c.record.FamilyColour = p.shell.layout.PatternColour;
    store::RebuildCurveObject(p, d.GradeRatioMode, store::KindDigitizedPiece);
    if (p.store.CurrentObject != 0) {
      BuildDigitizedPieceFeatures(p);
      if (measure == GradedCopyMeasure::Underwear) MeasureUnderwearCopy(p);
    }
    RestoreBaseLists(p);
    if (p.store.CurrentObject == 0) break;  // the store is full: message 16 was shown
  }
  if (show) store::DrawLayerElements(p, -1);
  p.layers.CurrentLayer = layer;
  if (d.SelectPointAndPiece != 0 && d.GradedCopyPiece != 0 && p.store.ElemType[d.GradedCopyPiece] == store::KindDigitizedPiece)
    store::DrawObject(p, d.GradedCopyPiece, -1);
  p.store.CurrentObject = h;
  d.GradedCopyPiece = h;
  // The layer's geometry is still that of the size it was at.
  t.CurrentSize = size;
  store::LoadCurveToTempPoints(p, h);
  store::DrawObject(p, h, 5);
  store::DrawTempPoints(p, 1);
  store::CollectDigiPieceOutline(p, h);
  c.MacroLayer = macro;
  c.ReplayState[1] = replay;
}

void GradedPointPositions(Program& p, int16_t point, Deltas& px, Deltas& py) {
  DigitizerState& d = p.digitizer;
  const grading::SizeTable& t = p.sizeTable;
  const int16_t n = Sizes(p);
  px.fill(0);
  py.fill(0);
  if (n < 1) return;
  const store::TempPointList& tp = p.drawing.TempPoints;
  const float baseX = point >= 1 && point <= tp.Count ? tp.X[point] : 0;
  const float baseY = point >= 1 && point <= tp.Count ? tp.Y[point] : 0;
  // The control point's rule rows, whatever element type is being graded.
  const int16_t mode = d.GradePointLabelMode;
  d.GradePointLabelMode = 0;
  FormatGradePointLabel(p, p.store.CurrentObject, point);
  FillSizeGridWithGradeRule(p, -1);
  d.GradePointLabelMode = mode;
  const int16_t rule = d.GradeRuleRow;
  const int16_t b = std::clamp<int16_t>(t.BaseSize, 1, n);
  for (int16_t axis = 0; axis < 2 && rule > 0 && rule < grading::kMaxCodes; ++axis) {
    d.GradeWork.fill(0);
    GetRuleRowDeltas(p, static_cast<int16_t>(rule + axis), 1);
    Deltas pos{};
    for (int16_t s = 2; s <= n; ++s) pos[At(s)] = pos[At(s - 1)] + d.GradeWork[At(s)];
    for (int16_t s = 1; s <= n; ++s) (axis == 0 ? px : py)[At(s)] = pos[At(s)] - pos[At(b)];
  }
  for (int16_t s = 1; s <= n; ++s) px[At(s)] += baseX, py[At(s)] += baseY;
  std::vector<int16_t> va, vb;
  FindGradedCopyPoints(p, point, point, va, vb);
  const store::ElementStore& st = p.store;
  for (int16_t k = 0; k < t.UsedSizeCount && At(k) < va.size(); ++k) {
    const int16_t s = t.UsedSizeList[At(k)];
    if (s < 1 || s > n) continue;
    px[At(s)] = st.ElemX[va[At(k)]];
    py[At(s)] = st.ElemY[va[At(k)]];
  }
}

namespace {

command::StepInputBuffer& In(Program& p) { return p.command.input; }

// "ModGrdDa": the point's deltas for the grid. Control points are measured
// on the graded copies, the k-th copy being the k-th size in use; a size
// not in use takes its place from the point's rule rows.
void ModifyGradeData(Program& p) {
  DigitizerState& d = p.digitizer;
  const grading::SizeTable& t = p.sizeTable;
  const int16_t pt = In(p).StepElement[0];
  const int16_t h = p.store.CurrentObject;
  FormatGradePointLabel(p, h, pt);
  FillSizeGridWithGradeRule(p, -1);
  const int16_t n = Sizes(p);
  if (d.GradePointLabelMode != 0) {
    LoadGradePointDeltas(p);
    ShowGradeDataGrid(p, 1);
    return;
  }
  RegenerateGradedCopies(p, false);
  Deltas px{}, py{};
  GradedPointPositions(p, pt, px, py);
  FormatGradePointLabel(p, h, pt);
  FillSizeGridWithGradeRule(p, -1);
  const int16_t c = std::clamp<int16_t>(t.CurrentSize, 1, std::max<int16_t>(n, 1));
  ZeroDeltas(p);
  for (int16_t s = 1; s <= n; ++s) {
    if (d.GradeInputIncrement != 0) {
      d.GradeDeltaX[At(s)] = px[At(s)] - px[At(c)];
      d.GradeDeltaY[At(s)] = py[At(s)] - py[At(c)];
    } else if (s > 1) {
      d.GradeDeltaX[At(s)] = px[At(s)] - px[At(s - 1)];
      d.GradeDeltaY[At(s)] = py[At(s)] - py[At(s - 1)];
    }
  }
  ShowGradeDataGrid(p, 1);
}

// "ChnGrdDa": the typed text into the grid's cell (or down its column with
// the F button), and the cursor on to the next cell.
void ChangeGridCell(Program& p) {
  DigitizerState& d = p.digitizer;
  if (!p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, "ModGrdData");
  ui::Control* c = f ? f->Find("Grid1") : nullptr;
  if (!c) return;
  ui::Grid& g = c->grid;
  const int16_t n = Sizes(p);
  if (n < 1 || g.rows <= n || g.cols < 3) return;
  int32_t row = std::clamp<int32_t>(g.row, 1, n);
  const int32_t col = std::clamp<int32_t>(g.col, 1, 2);
  std::string text = In(p).StepText[0];
  if (text.empty()) text = row > 1 ? g.TextMatrix(row - 1, col) : "0";
  if (d.SecondEnterFlag != 0) {
    for (int32_t r = row; r <= n; ++r) g.SetTextMatrix(r, col, text);
    row = n;
  } else {
    g.SetTextMatrix(row, col, text);
  }
  if (row == n) {
    d.GradeGridCol = static_cast<int16_t>(col == 1 ? 2 : 1);
    d.GradeGridRow = 1;
  } else {
    d.GradeGridCol = static_cast<int16_t>(col);
    d.GradeGridRow = static_cast<int16_t>(row + 1);
  }
  d.SecondEnterFlag = 0;
  ++g.revision;
  SelectGradeDataGridCell(p);
}

// "CalculFixPt": the point stays where it is in every size; every rule row
// of its piece gives up the point's steps.
void MakeFixedPoint(Program& p) {
  DigitizerState& d = p.digitizer;
  grading::SizeTable& t = p.sizeTable;
  const int16_t pt = In(p).StepElement[0];
  FormatGradePointLabel(p, p.store.CurrentObject, pt);
  FillSizeGridWithGradeRule(p, 1);
  const int16_t r = d.GradeRuleRow;
  if (r <= 0 || r >= grading::kMaxCodes) return;
  const int16_t n = Sizes(p);
  for (int16_t s = 1; s <= n; ++s) {
    d.GradeDeltaX[At(s)] = t.Value(r, s);
    d.GradeDeltaY[At(s)] = t.Value(static_cast<int16_t>(r + 1), s);
  }
  const std::string code = d.GradePieceCode;
  const int16_t last = std::min<int16_t>(static_cast<int16_t>(std::min<int32_t>(t.CodeCount + 2, grading::kMaxCodes)), grading::kMaxCodes);
  for (int16_t j = 1; j <= last; ++j) {
    const std::string& name = grading::CodeName(p, j);
    // Only the piece's rule rows: other codes keep their values.
    if (name.size() < 4 || name.compare(1, 2, code) != 0) continue;
    const char letter = name[0];
    const bool x = letter == 'X' || letter == 'x';
    if (!x && letter != 'Y' && letter != 'y') continue;
    const Deltas& by = x ? d.GradeDeltaX : d.GradeDeltaY;
    for (int16_t s = 1; s <= n; ++s) t.Value(j, s) -= by[At(s)];
  }
  for (int16_t s = 1; s <= n; ++s) t.Value(r, s) = t.Value(static_cast<int16_t>(r + 1), s) = 0;
  // The size grid shows the table as it now stands.
  if (SizeGrid(p)) grading::DrawSizeGrid(p);
  t.SizeModified = 1;
}

// "AnotherPdg": the piece whose grade data the copy commands read.
void ChooseOtherPiece(Program& p) {
  DigitizerState& d = p.digitizer;
  const int16_t h = In(p).StepPickObject[0];
  if (h == p.store.CurrentObject) {
    d.OtherGradePiece = 0;
    SetGradeDataPaletteCheck(p, "AnotherPdg", 0);
  } else if (h != 0 && p.store.ElemType[h] == store::KindDigitizedPiece) {
    d.OtherGradePiece = h;
  }
  store::ClearDrawingArea(p);
  store::RedrawAll(p);
}

// The copy verbs: the deltas the "Get Grade Data" pick loaded, the signs
// the verb turns, stored on the point of step 2.
void CopyGradeData(Program& p, std::string_view verb) {
  DigitizerState& d = p.digitizer;
  d.GradeDeltaX = d.CopySourceX;
  d.GradeDeltaY = d.CopySourceY;
  const int16_t n = Sizes(p);
  const bool flipX = verb == "LRGrd" || verb == "DiagonalGrd", flipY = verb == "UDGrd" || verb == "DiagonalGrd";
  for (int16_t s = 1; s <= n; ++s) {
    if (flipX) d.GradeDeltaX[At(s)] = -d.GradeDeltaX[At(s)];
    if (flipY) d.GradeDeltaY[At(s)] = -d.GradeDeltaY[At(s)];
  }
  StorePointGradeData(p, In(p).StepElement[1], false);
}

// "UsRuTb": a rule of the rule table file, taken as steps. Without a file
// there is no rule to take: the point keeps its own.
void UseRuleTable(Program& p) {
  DigitizerState& d = p.digitizer;
  if (d.RuleTableFileName.empty()) {
    words::ShowMessage(p, kMsgNoRuleTableFile);
    return;
  }
  if (!ReadGradeRuleFromFile(p, In(p).StepText[1])) return;
  StorePointGradeData(p, In(p).StepElement[0], false);
}

constexpr std::string_view kDgtVerbs[] = {"GrdDaTp", "StackGrdDa", "UsRuTb", "SetGrdDa", "GradePdg", "ReleaseGrdDa"};
constexpr std::string_view kGdaVerbs[] = {"SetGrdDa", "GradePdg", "ReleaseGrd", "AnotherPdg", "ModGrdDa",
                                          "ChnGrdDa", "ActModGrdDa", "FixGrd", "SameGrd", "SameXGrd",
                                          "SameYGrd", "UDGrd", "LRGrd", "DiagonalGrd", "CalculFixPt"};

}  // namespace

bool IsGradeDataVerb(std::string_view prefix, std::string_view verb) {
  if (prefix == "Dgt") return std::find(std::begin(kDgtVerbs), std::end(kDgtVerbs), verb) != std::end(kDgtVerbs);
  if (prefix == "Gda") return std::find(std::begin(kGdaVerbs), std::end(kGdaVerbs), verb) != std::end(kGdaVerbs);
  return false;
}

void RunGradeDataCommand(Program& p) {
  auto& c = p.command;
  auto& r = c.record;
  DigitizerState& d = p.digitizer;
  // Grade data lives in the size table: no command record is journaled.
  const bool journaled = c.MacroLayer > 6 && c.ReplayState[1] == 0;
  c.MacroLayer = 0;
  const std::string verb = r.CommandVerb;
  const auto& in = In(p);
  if (verb == "GrdDaTp") {
    const double v = std::nearbyint(static_cast<double>(in.StepValue[0]));
    if (v >= 0 && v <= 6) d.GradePointLabelMode = static_cast<int16_t>(v);
  } else if (verb == "StackGrdDa") {
    StackGradeData(p);
  } else if (verb == "UsRuTb") {
    UseRuleTable(p);
  } else if (verb == "SetGrdDa") {
    EnterGradeData(p, journaled);
  } else if (verb == "GradePdg") {
    RegenerateGradedCopies(p, true);
  } else if (verb == "ReleaseGrdDa") {
    ReleasePointGradeData(p, in.StepElement[0]);
  } else if (verb == "ReleaseGrd") {
    ReleasePointGradeData(p, in.StepElement[0]);
    ZeroDeltas(p);
    d.GradeRuleRow = -1;
    ShowGradeDataGrid(p, 1);
  } else if (verb == "AnotherPdg") {
    ChooseOtherPiece(p);
  } else if (verb == "ModGrdDa") {
    ModifyGradeData(p);
  } else if (verb == "ChnGrdDa") {
    ChangeGridCell(p);
  } else if (verb == "ActModGrdDa") {
    const int16_t h = d.CurrentGradePiece;
    if (h != 0 && p.store.ElemType[h] == store::KindDigitizedPiece) {
      if (h != p.store.CurrentObject) {
        // The grid's point is another piece's: its lists come with it.
        p.store.CurrentObject = h;
        store::LoadCurveToTempPoints(p, h);
        store::CollectDigiPieceOutline(p, h);
      }
      StorePointGradeData(p, d.CurrentGradePoint, true);
    }
  } else if (verb == "FixGrd") {
    ZeroDeltas(p);
    StorePointGradeData(p, in.StepElement[0], false);
  } else if (verb == "SameGrd" || verb == "SameXGrd" || verb == "SameYGrd" || verb == "UDGrd" || verb == "LRGrd" ||
             verb == "DiagonalGrd") {
    CopyGradeData(p, verb);
  } else if (verb == "CalculFixPt") {
    MakeFixedPoint(p);
  }
  c.MacroLayer = 0;
  r.CommandDone = 1;
}

}  // namespace tamsu::digitizer
