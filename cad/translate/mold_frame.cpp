// cad/translate: frames for molds: a polygon drawn point by point, a
// rectangle (picked, or around the molds inside it grown by the frame
// distances), the two settings they use, and the rounding of a mold corner.
#include <cmath>
#include <string>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/journal_file.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/translate/molds.h"
#include "cad/translate/molds_internal.h"
#include "cad/translate/template_form.h"
#include "cad/translate/translate.h"
#include "cad/words/messages.h"
#include "common/vb_value.h"
#include "geometry/tools.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr double kRadian = 0.017453292519943278;

// The rectangle of the two picks, its X and Y each in order.
struct Box {
  float xmin, ymin, xmax, ymax;
  bool Holds(float x, float y) const { return xmin <= x && x <= xmax && ymin <= y && y <= ymax; }
};
Box PickedBox(const Program& p) {
  const auto& in = p.command.input;
  Box b{in.StepX[0], in.StepY[0], in.StepX[1], in.StepY[1]};
  if (b.xmax < b.xmin) std::swap(b.xmin, b.xmax);
  if (b.ymax < b.ymin) std::swap(b.ymin, b.ymax);
  return b;
}

// The polygon's points built as one closed mold, the buffer emptied.
bool BuildPolygon(MoldRun& m) {
  Program& p = m.p;
  const auto& o = p.outline;
  if (o.Count >= 2) {
    for (int i = 1; i <= o.Count; ++i)
      if (AddMoldElement(m, store::ElemMoldVertex, o.X[i], o.Y[i], i == 1 ? 0.0f : 2.0f, i == 1 ? 0 : 1) == 0)
        return false;
  }
  store::RedrawBuffers(p);
  store::DrawTemplate(p, 1);
  return true;
}

}  // namespace

MoldExit MoldPolygonVerb(MoldRun& m) {
  Program& p = m.p;
  auto& o = p.outline;
  const auto& in = p.command.input;
  // A replayed polygon starts afresh with the first click of its command.
  if (m.replaying && p.command.record.RecordFromStep == 0) o.Count = 0;
  if (!std::isfinite(in.StepX[0]) || !std::isfinite(in.StepY[0])) return MoldExit::Refused;
  if (o.Count + 1 >= drafting::kOutlineBufferSize) {
    words::ShowMessage(p, kMsgBufferFull);
    return MoldExit::Refused;
  }
  ++o.Count;
  o.X[o.Count] = in.StepX[0];
  o.Y[o.Count] = in.StepY[0];
  o.Pen[o.Count] = o.Count == 1 ? 0 : 2;
  if (m.replaying) {
    if (o.Count == p.drafting.MacroParameters[0] && o.Count >= 1) {
      ++o.Count;
      o.X[o.Count] = o.X[1], o.Y[o.Count] = o.Y[1], o.Pen[o.Count] = 2;
      if (!BuildPolygon(m)) return MoldExit::Refused;
    }
    return MoldExit::Done;
  }
  const int n = o.Count;
  const float near = static_cast<float>(10.0 * p.drawing.PickSize);
  if (n > 3 && geomutil::VectorLength(o.X[n] - o.X[1], o.Y[n] - o.Y[1]) < near) o.X[n] = o.X[1], o.Y[n] = o.Y[1];
  if (n > 1) {
    int16_t chain = 0, outline = 2, aux = 0;
    store::DrawHighlightMarkers(p, 0, chain, o.Count, outline, 0, aux);
  }
  if (n > 3 && o.X[n] == o.X[1] && o.Y[n] == o.Y[1]) {
    WriteMoldRecord(m, store::JournalLine().Int(-11).Int(static_cast<int16_t>(n - 1)).text());
    if (!BuildPolygon(m)) return MoldExit::Refused;
    if (p.command.MacroLayer >= store::kFirstJournaledLayer && store::SideJournalOpen(p)) {
      // The clicks become the layer's next command, as a replay numbers them.
      store::CopyMacroRenumbered(p);
      int16_t& count = p.layers.LayerCommandCount[p.layers.CurrentLayer];
      count = static_cast<int16_t>(count + 1);
      for (int16_t e : m.added) p.store.ElemCommand[e] = count;
    }
    p.command.SideJournalLayer = 0;
    command::ClearCommand(p);
  }
  return MoldExit::Done;
}

MoldExit MoldFrameDisVerb(MoldRun& m) {
  Program& p = m.p;
  const auto& in = p.command.input;
  p.command.MacroLayer = 0;
  const int16_t n = in.TypedValueCount;
  if (n < 1 || n > 4) {
    words::ShowMessage(p, kMsgValueRefused);
    return MoldExit::Refused;
  }
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(in.TypedValueList[static_cast<size_t>(i)])) return MoldExit::Refused;
  for (int i = 0; i < n; ++i) p.translate.MoldFrameDistances[static_cast<size_t>(i)] = in.TypedValueList[static_cast<size_t>(i)];
  ShowMoldSettings(p, n);
  return MoldExit::Done;
}

MoldExit MoldRadiusVerb(MoldRun& m) {
  Program& p = m.p;
  p.command.MacroLayer = 0;
  const float r = p.command.input.StepValue[0];
  if (!std::isfinite(r)) return MoldExit::Refused;
  p.translate.MoldCornerRadius = r;
  ShowMoldSettings(p);
  return MoldExit::Done;
}

MoldExit MoldFrameVerb(MoldRun& m) {
  Program& p = m.p;
  const ElementStore& s = p.store;
  Box b = PickedBox(p);
  if (!std::isfinite(b.xmin + b.ymin + b.xmax + b.ymax)) return MoldExit::Refused;
  const auto& d = p.translate.MoldFrameDistances;
  if (d[0] != 0 || d[1] != 0 || d[2] != 0 || d[3] != 0) {
    bool any = false;
    Box box{};
    auto take = [&](float x, float y) {
      if (!any) box = {x, y, x, y};
      box.xmin = std::min(box.xmin, x), box.xmax = std::max(box.xmax, x);
      box.ymin = std::min(box.ymin, y), box.ymax = std::max(box.ymax, y);
      any = true;
    };
    const int16_t l = p.layers.CurrentLayer;
    if (p.layers.LayerPointFirst[l] != 0) {
      const int16_t tail = p.layers.LayerPointLast[l];
      for (int16_t e = p.layers.LayerPointFirst[l];; e = s.ElemNext[e]) {
        const bool inside = b.Holds(s.ElemX[e], s.ElemY[e]);
        if (inside && s.ElemType[e] == store::ElemMoldText) {
          std::string text = geomutil::ReadTextRecord(p, s.ElemValue[e]);
          float size = 0, angle = 0, x = 0, y = 0;
          int32_t colour = 0;
          p.elementTexts.TextBoxX.fill(s.ElemX[e]);
          p.elementTexts.TextBoxY.fill(s.ElemY[e]);
          store::DrawElementText(p, store::kTextMeasure, text, size, angle, x, y, colour);
          // A text without a size has no box: its anchor stands for it.
          take(s.ElemX[e], s.ElemY[e]);
          if (size > 0)
            for (size_t k = 0; k < 4; ++k) take(p.elementTexts.TextBoxX[k], p.elementTexts.TextBoxY[k]);
        } else if (inside && IsMoldVertex(p, e)) {
          const int16_t first = MoldFirst(p, e), last = MoldLast(p, first);
          for (int16_t v = first;; v = s.ElemNext[v]) {
            take(s.ElemX[v], s.ElemY[v]);
            if (v == last) break;
          }
          e = last;
        }
        if (e == tail) break;
      }
    }
    if (any) b = {box.xmin - d[0], box.ymin - d[3], box.xmax + d[2], box.ymax + d[1]};
  }
  WriteMoldRecord(m, store::JournalLine().Int(-88).Single(d[0]).Single(d[1]).Single(d[2]).Single(d[3]).text());
  const float xs[] = {b.xmin, b.xmin, b.xmax, b.xmax, b.xmin}, ys[] = {b.ymin, b.ymax, b.ymax, b.ymin, b.ymin};
  for (int i = 0; i < 5; ++i)
    if (AddMoldElement(m, store::ElemMoldVertex, xs[i], ys[i], i == 0 ? 0.0f : 2.0f, 1) == 0) return MoldExit::Refused;
  p.workspace.Selection.SelCount = 0;
  return MoldExit::Done;
}

// ---- Rounding a corner ---------------------------------------------------------------

MoldExit BendVerb(MoldRun& m) {
  Program& p = m.p;
  ElementStore& s = p.store;
  auto& in = p.command.input;
  int16_t v = in.StepPickElement[0];
  if (!IsMoldVertex(p, v) || !InLayer(p, v)) return MoldExit::Refused;
  const float radius = p.translate.MoldCornerRadius;
  if (!(radius > 0)) return MoldExit::Refused;
  int16_t first = MoldFirst(p, v);
  int16_t last = MoldLast(p, first);
  if (first == last) return MoldExit::Refused;
  const bool closed = s.ElemX[first] == s.ElemX[last] && s.ElemY[first] == s.ElemY[last];
  // The last vertex has no side going out: an open mold's is no corner; a
  // closed mold's closing vertex stands for its first.
  if (v == last) {
    if (!closed) return MoldExit::Refused;
    v = first;
  }
  const bool atStart = v == first;
  if (atStart && !closed) return MoldExit::Refused;
  if (atStart && MoldCount(p, first, last) < 3) return MoldExit::Refused;
  const int16_t before = atStart ? s.ElemPrev[last] : s.ElemPrev[v];
  const int16_t after = s.ElemNext[v];
  in.StepValue[0] = radius;
  in.StepPickElement[1] = before;
  in.StepPickElement[2] = v;
  in.StepPickObject[1] = in.StepPickObject[2] = 0;
  in.StepX[1] = (s.ElemX[v] + s.ElemX[before]) / 2, in.StepY[1] = (s.ElemY[v] + s.ElemY[before]) / 2;
  in.StepX[2] = (s.ElemX[v] + s.ElemX[after]) / 2, in.StepY[2] = (s.ElemY[v] + s.ElemY[after]) / 2;
  in.StepX[3] = s.ElemX[v], in.StepY[3] = s.ElemY[v];
  p.work.Aux.Count = 0;
  drafting::RunGeoPatCommand(p);
  p.command.record.CommandDone = 0;  // the fillet decides nothing about this command
  store::AuxPointBuffer& a = p.work.Aux;
  if (a.Count != 5) {
    a.Count = 0;
    return MoldExit::Refused;
  }
  const float t1x = a.X[1], t1y = a.Y[1], cx = a.X[2], cy = a.Y[2], r = a.X[3], a1 = a.X[4], a2 = a.Y[4],
              t2x = a.X[5], t2y = a.Y[5];
  a.Count = 0;
  if (!drafting::AllFinite({t1x, t1y, cx, cy, r, a1, a2, t2x, t2y})) return MoldExit::Refused;
  store::DrawObject(p, s.CurrentObject, 0);
  store::DrawTemplate(p, -1);
  const int16_t w = atStart ? last : v;
  const float wx = s.ElemX[w], wy = s.ElemY[w];
  // A store that refuses a vertex: the corner as it was.
  auto refuse = [&] {
    s.ElemX[w] = wx, s.ElemY[w] = wy;
    s.InsertAnchors[0] = 0;
    return MoldExit::Refused;
  };
  s.ElemX[w] = t1x, s.ElemY[w] = t1y;
  s.InsertAnchors[0] = w;
  const double r1 = a1 * kRadian, r2 = a2 * kRadian, step = (r2 - r1) / 6;
  for (int i = 1; i <= 5; ++i) {
    const double t = r1 + i * step;
    Numbering(m, i == 3);
    if (AddMoldElement(m, store::ElemMoldVertex, r * static_cast<float>(std::cos(t)) + cx,
                       r * static_cast<float>(std::sin(t)) + cy, 1, 0) == 0)
      return refuse();
  }
  Numbering(m, true);
  if (AddMoldElement(m, store::ElemMoldVertex, t2x, t2y, 2, 0) == 0) return refuse();
  if (atStart) s.ElemX[first] = t2x, s.ElemY[first] = t2y;
  s.InsertAnchors[0] = 0;
  WriteMoldRecord(m, store::JournalLine().Int(-86).Single(radius).text());
  store::DrawObject(p, s.CurrentObject, 5);
  store::DrawTemplate(p, 1);
  store::ClearWorkBuffers(p, p.work.Chain.Count, p.outline.Count, p.work.Aux.Count);
  return MoldExit::Done;
}

}  // namespace tamsu::translate
