// cad/pieces: the cut-line list (cut_lines.h).
#include "cad/pieces/cut_lines.h"

#include "cad/command/command.h"
#include "cad/pieces/pieces_state.h"
#include "cad/program.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "geometry/tools.h"

namespace tamsu::pieces {

namespace {

constexpr int16_t kGreen = 4;

// The closing of cut line k of the points (entries 4k - 3 .. 4k) set up in Tools.
void SetClosing(Program& p, const std::array<float, kCutLinePoints + 1>& x,
                const std::array<float, kCutLinePoints + 1>& y, int k) {
  const size_t a = static_cast<size_t>(4 * k - 3);
  float x3 = x[a + 2], y3 = y[a + 2], x4 = x[a + 3], y4 = y[a + 3];
  float x1 = x[a], y1 = y[a], x2 = x[a + 1], y2 = y[a + 1];
  p.tools->Depend(0, x3, y3, x4, y4);
  p.tools->Depend(1, x1, y1, x2, y2);
}

void Close(Program& p, float& x, float& y) {
  float ix = x, iy = y;
  p.tools->Depend(4, ix, iy, x, y);
}

// The polyline of all cut lines, each moved by the closings before it.
void BuildPolyline(Program& p) {
  const CutLineList& c = p.pieces.CutLines;
  const int n = p.command.interlude.CutLineCount;
  drafting::OutlineBuffer& line = p.redraw.PolylineBufferB;
  line.Count = 0;
  for (int k = 1; k <= n; ++k) {
    for (int j = 0; j < 2; ++j) {
      const int16_t i = ++line.Count;
      line.X[i] = c.X[static_cast<size_t>(4 * k - 3 + j)];
      line.Y[i] = c.Y[static_cast<size_t>(4 * k - 3 + j)];
      line.Pen[i] = static_cast<int16_t>(j);
    }
  }
  auto wx = c.X, wy = c.Y;  // the working copy
  for (int k = 2; k <= n; ++k) {
    SetClosing(p, wx, wy, k - 1);
    for (int i = 2 * k - 1; i <= 2 * n; ++i) Close(p, line.X[i], line.Y[i]);
    for (int i = 4 * k - 3; i <= 4 * n; ++i) Close(p, wx[static_cast<size_t>(i)], wy[static_cast<size_t>(i)]);
  }
}

}  // namespace

void StoreCutLine(Program& p) {
  int16_t& count = p.command.interlude.CutLineCount;
  if (count >= kMaxCutLines) {
    count = 0;
    words::ShowMessage(p, kMsgTooManyCutLines);
    return;
  }
  const int16_t n = ++count;
  CutLineList& c = p.pieces.CutLines;
  const auto& in = p.command.input;
  const store::ElementStore& s = p.store;
  for (int step = 2; step <= 5; ++step) {
    const size_t i = static_cast<size_t>(4 * n - 3 + step - 2), at = static_cast<size_t>(step - 1);
    c.X[i] = in.StepX[at], c.Y[i] = in.StepY[at];
    CutLinePick& pick = c.Pick[i];
    pick.SnapKind = in.StepSnapKind[at];
    pick.BaseX = in.StepX[at], pick.BaseY = in.StepY[at];
    const int16_t elements[] = {in.StepPickObject[at], in.StepPickElement[at], in.StepPickElement2[at],
                                in.StepPickElement3[at]};
    for (size_t e = 0; e < 4; ++e) pick.Numbers[e] = elements[e] != 0 ? s.ElemNumber[elements[e]] : int16_t{0};
    pick.Third = in.StepPickElement3[at] != 0 ? s.ElemValue[in.StepPickElement3[at]] : 0.0f;
  }
  BuildPolyline(p);
  int16_t green = kGreen, none = 0;
  store::DrawBufferChain(p, 0, none, p.redraw.PolylineBufferB.Count, green);
}

void IntersectCutLinesWithOutline(Program& p) { words::RefuseNotBuilt(p, "pieces::IntersectCutLinesWithOutline"); }

void RegisterCutLineSetUps(Program& p) {
  command::RegisterCurveSetUp(p, command::CurveSetUp::StoreCutLine, [](Program& q, int16_t) { StoreCutLine(q); });
}

}  // namespace tamsu::pieces
