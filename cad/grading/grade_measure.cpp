// cad/grading: the grade measurement commands (grade_measure.h).
//
// A pick is held by numbers, not element ids: the object's ElemNumber (0 for
// a free point) and the point's or vertex's ElemNumber. Each size's kept
// geometry is loaded in turn and the pick found again there; a size without
// it takes no value.
#include "cad/grading/grade_measure.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "cad/command/command.h"
#include "cad/digitizer/digitizer.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/store/redraw.h"
#include "cad/store/size_cache.h"
#include "cad/words/form_words.h"

namespace tamsu::grading {

namespace {

constexpr int16_t kWordGroup = 5;      // the grade window's words
constexpr int16_t kFirstPromptItem = 6;  // items 6..10: the prompts of the five commands
constexpr int kRows = 6;
constexpr int kRingLength = 65536;     // no walk along the links takes more steps

struct Pick {
  int16_t object = 0;  // ElemNumber of the object header; 0 a free point
  int16_t number = 0;  // ElemNumber of the point or vertex
};

Pick HoldPick(const Program& p, int16_t object, int16_t element) {
  const auto& s = p.store;
  return {object ? s.ElemNumber[object] : int16_t{0}, s.ElemNumber[element]};
}

// The element of a pick in the geometry the store holds now; 0 none.
int16_t FindPick(const Program& p, Pick k) {
  if (k.object == 0) return geomutil::FindPointByNumber(p, k.number);
  const int16_t h = geomutil::FindObjectByNumber(p, k.object);
  return h ? geomutil::FindObjectVertex(p, h, k.number) : int16_t{0};
}

// Visits every size of the table (in use or not) with its kept geometry in
// the store; the BaseSize is current and loaded afterwards. Nothing is drawn.
template <typename Visit>
void ForEachSize(Program& p, Visit visit) {
  auto& t = p.sizeTable;
  store::SwapSizeGeometry(p, 1);
  for (int16_t s = 1; s <= t.SizeCount; ++s) {
    t.CurrentSize = s;
    store::SwapSizeGeometry(p, 0);
    visit(s);
  }
  t.CurrentSize = t.BaseSize;
  store::SwapSizeGeometry(p, 0);
}

// The row of a size in the table; s from 1.
float& Cell(Program& p, int row, int16_t s) {
  return p.grading.GradeMeasureTable[static_cast<size_t>(row - 1)][static_cast<size_t>(s - 1)];
}

// Rows 5..1 move down to 6..2 (row 6 is lost); row 1 keeps its old values
// until it is written.
void MakeRoom(Program& p) {
  auto& g = p.grading;
  ++g.GradeMeasureCount;
  for (int r = kRows; r >= 2; --r) {
    g.GradeMeasureLabels[static_cast<size_t>(r - 1)] = g.GradeMeasureLabels[static_cast<size_t>(r - 2)];
    for (int16_t s = 1; s <= p.sizeTable.SizeCount; ++s) Cell(p, r, s) = Cell(p, r - 1, s);
  }
}

const std::string& Label(const Program& p, int row) { return p.grading.GradeMeasureLabels[static_cast<size_t>(row - 1)]; }

// "Position": the X and Y change of the point from the last earlier size in
// which it was found, into the grade deltas.
void MeasurePosition(Program& p) {
  const auto& in = p.command.input;
  const int16_t e = in.StepPickElement[0];
  if (e == 0 || p.store.ElemNumber[e] == 0) return;
  const Pick pick = HoldPick(p, in.StepPickObject[0], e);
  auto& d = p.digitizer;
  bool seen = false;
  float lastX = 0, lastY = 0;
  ForEachSize(p, [&](int16_t s) {
    const int16_t f = FindPick(p, pick);
    if (f == 0) return;
    const float x = p.store.ElemX[f], y = p.store.ElemY[f];
    if (s > 1) {
      d.GradeDeltaX[static_cast<size_t>(s)] = seen ? x - lastX : 0.0f;
      d.GradeDeltaY[static_cast<size_t>(s)] = seen ? y - lastY : 0.0f;
    }
    lastX = x, lastY = y, seen = true;
  });
  const int16_t increment = d.GradeInputIncrement;
  d.GradeInputIncrement = 0;
  digitizer::ShowGradeDataGrid(p, 2);
  d.GradeInputIncrement = increment;
}

// The run of vertices of v's kind in object h: the outline, seam (62), notch
// (64) or symbol (63) run, each after the last non-empty run before it.
// False when the run is empty.
bool VertexRun(const Program& p, int16_t h, int16_t v, int16_t& first, int16_t& last) {
  const auto& s = p.store;
  const int16_t type = s.ElemType[v];
  const int k = type == store::ElemSeamVertex ? 2 : type == store::ElemNotchVertex ? 3 : type == store::ElemSymbolVertex ? 4 : 1;
  int16_t before = store::ServiceElement(s, h, 4);
  for (int j = 1; j < k; ++j)
    if (const int16_t end = store::SectionEnd(s, h, j); end != 0) before = end;
  last = store::SectionEnd(s, h, k);
  if (last == 0) return false;
  first = s.ElemNext[before];
  return true;
}

// "Interval": brings the two vertices into run order; the same vertex twice
// means the whole run, and a run from its first numbered vertex to one past
// its middle is measured the shorter way, from there to the run's end.
// False when the picks cannot be measured so.
bool IntervalEnds(Program& p, int16_t& a, int16_t& b) {
  const auto& s = p.store;
  const auto& in = p.command.input;
  const int16_t h = in.StepPickObject[0];
  if (h == 0 || in.StepPickObject[1] != h || s.ElemType[a] != s.ElemType[b]) return false;
  int16_t first = 0, last = 0;
  if (!VertexRun(p, h, a, first, last)) return false;
  if (a == b) {
    a = first, b = last;
    return true;
  }
  int count = 0, posA = 0, posB = 0;
  bool seenA = false, seenB = false, swapped = false;
  int16_t e = first;
  for (int n = 0; n < kRingLength; ++n, e = s.ElemNext[e]) {
    if (s.ElemNumber[e] != 0) ++count;
    if (e == a) seenA = true, posA = count;
    if (e == b) {
      seenB = true, posB = count;
      if (!seenA) swapped = true;
    }
    if (e == last) break;
  }
  if (!seenA || !seenB) return false;
  if (swapped) std::swap(a, b), std::swap(posA, posB);
  if (posA == 1 && static_cast<double>(posB) > count / 2.0) a = b, b = last;
  auto& marks = p.redraw.MarkedRanges;
  marks = {a, b, 0, 0};
  store::DrawMarkedRanges(p, 2);
  return true;
}

// The length along the links from a to b; kNoMeasure when b is not reached.
float LengthAlong(const Program& p, int16_t a, int16_t b) {
  const auto& s = p.store;
  float sum = 0;
  for (int n = 0; n < kRingLength && a != b; ++n) {
    const int16_t next = s.ElemNext[a];
    sum += geomutil::VectorLength(s.ElemX[next] - s.ElemX[a], s.ElemY[next] - s.ElemY[a]);
    a = next;
  }
  return a == b ? sum : kNoMeasure;
}

void MeasureTwoPoints(Program& p, const std::string& verb) {
  const auto& in = p.command.input;
  int16_t a = in.StepPickElement[0], b = in.StepPickElement[1];
  if (a == 0 || b == 0) return;
  const bool interval = verb == "Interval";
  if (interval && !IntervalEnds(p, a, b)) return;
  const auto& st = p.store;
  if (st.ElemNumber[a] == 0 || st.ElemNumber[b] == 0) return;
  const Pick pa = HoldPick(p, in.StepPickObject[0], a), pb = HoldPick(p, in.StepPickObject[1], b);

  auto& g = p.grading;
  MakeRoom(p);
  ForEachSize(p, [&](int16_t s) {
    float& cell = Cell(p, 1, s);
    cell = kNoMeasure;
    const int16_t fa = FindPick(p, pa), fb = FindPick(p, pb);
    if (fa == 0 || fb == 0) return;
    const float dx = st.ElemX[fb] - st.ElemX[fa], dy = st.ElemY[fb] - st.ElemY[fa];
    if (verb == "PosPos") cell = geomutil::VectorLength(dx, dy);
    else if (verb == "Horizont") cell = std::fabs(dx);
    else if (verb == "Vertical") cell = std::fabs(dy);
    else cell = LengthAlong(p, fa, fb);
  });
  g.GradeMeasureLabels[0] = std::to_string(g.GradeMeasureCount);

  const int16_t n = p.sizeTable.SizeCount;
  if ((g.PlusGD || g.MinusGD) && g.GradeMeasureCount > 1) {
    MakeRoom(p);
    const bool plus = g.PlusGD != 0;
    for (int16_t s = 1; s <= n; ++s) Cell(p, 1, s) = plus ? Cell(p, 3, s) + Cell(p, 2, s) : Cell(p, 3, s) - Cell(p, 2, s);
    g.GradeMeasureLabels[0] = Label(p, 3) + (plus ? "+" : "-") + Label(p, 2);
  }
  if (g.GradeShowIncrements && g.GradeMeasureCount > 0) {
    MakeRoom(p);
    g.GradeMeasureLabels[0] = "L-S";
    for (int16_t s = n; s >= 2; --s) Cell(p, 1, s) = Cell(p, 2, s) - Cell(p, 2, static_cast<int16_t>(s - 1));
    if (n >= 1) Cell(p, 1, 1) = 0;
  }
  digitizer::ShowGradeDataGrid(p, 3);
}

struct MeasureCommand {
  const char* name;
  int16_t steps;
  const char* pickMode;
  const char* prompts[2];  // until the words are loaded
};
constexpr MeasureCommand kMeasures[] = {
    {"Grd_Position", 1, "Pt,Vtx", {"Point to follow through the sizes", ""}},
    {"Grd_PosPos", 2, "Pt,Vtx", {"First point of the distance", "Second point of the distance"}},
    {"Grd_Horizont", 2, "Pt,Vtx", {"First point of the horizontal distance", "Second point of the horizontal distance"}},
    {"Grd_Vertical", 2, "Pt,Vtx", {"First point of the vertical distance", "Second point of the vertical distance"}},
    {"Grd_Interval", 2, "Vtx", {"First vertex of the length along the piece", "Last vertex of the length along the piece"}},
};

}  // namespace

void RunGrdCommand(Program& p) {
  auto& c = p.command;
  const std::string verb = c.record.CommandVerb;
  if (verb == "Position") MeasurePosition(p);
  else if (verb == "PosPos" || verb == "Horizont" || verb == "Vertical" || verb == "Interval") MeasureTwoPoints(p, verb);
  // Measuring changes nothing to keep: never journaled.
  c.MacroLayer = 0;
  c.record.CommandDone = 0;
}

void StartGradeMeasure(Program& p, int16_t verb) {
  if (verb < kMeasurePosition || verb > kMeasureInterval) return;
  const MeasureCommand& m = kMeasures[verb];
  command::ClearCommand(p);
  p.command.CommandIconSet = 1;
  auto& r = p.command.record;
  r.CommandName = m.name;
  r.StepCount = m.steps;
  for (int i = 0; i < m.steps; ++i) {
    r.StepKinds[static_cast<size_t>(i)] = command::kStepPoint;
    r.StepPickModes[static_cast<size_t>(i)] = m.pickMode;
    r.StepPrompts[static_cast<size_t>(i)] = m.prompts[i];
  }
  if (verb == kMeasureInterval) {
    r.StepOps[1] = -70;
    r.StepChecks[1] = "SamePat";
  }
  words::LoadFileFormWords(p, kWordGroup, static_cast<int16_t>(kFirstPromptItem + verb));
  r.RepeatStep = 1;
  command::StartCommand(p);
}

}  // namespace tamsu::grading
