// cad/plot: the molds of a layer (mold_triples.h).
#include "cad/plot/mold_triples.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/store/element_texts.h"
#include "cad/store/output_device.h"
#include "common/vb_text_file.h"

namespace tamsu::plot {

namespace {

constexpr int kRingLength = 65536;  // no walk goes round the ring more than once

struct MoldItem {
  int16_t first = 0, last = 0;  // first 0: placed in a mold
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void Take(float x, float y) {
    x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
  }
  float Area() const { return (x1 - x0) * (y1 - y0); }
};

bool PenDown(float value) { return static_cast<int32_t>(value) % 10 != 0; }

// The text, height, angle and position of a mold text element.
struct MoldText {
  std::string text;
  float size = 0, angle = 0, x = 0, y = 0;
  int32_t colour = 0;
};
MoldText ReadMoldText(Program& p, int16_t e) {
  MoldText t;
  t.text = geomutil::ReadTextRecord(p, p.store.ElemValue[e]);
  store::DrawElementText(p, store::kTextSplit, t.text, t.size, t.angle, t.x, t.y, t.colour);
  return t;
}

std::vector<MoldItem> CollectItems(Program& p, int16_t layer) {
  std::vector<MoldItem> items;
  const store::ElementStore& s = p.store;
  const int16_t first = p.layers.LayerPointFirst[layer], last = p.layers.LayerPointLast[layer];
  if (first == 0) return items;
  int16_t e = first;
  for (int n = 0; n < kRingLength; ++n) {
    bool atLast = e == last;
    if (s.ElemType[e] == store::ElemMoldText) {
      MoldItem it{e, e, s.ElemX[e], s.ElemY[e], s.ElemX[e], s.ElemY[e]};
      std::string text = geomutil::ReadTextRecord(p, s.ElemValue[e]);
      float size = 0, angle = 0, x = 0, y = 0;
      int32_t colour = 0;
      store::DrawElementText(p, store::kTextSplit, text, size, angle, x, y, colour);
      if (size > 0) {
        text = geomutil::ReadTextRecord(p, s.ElemValue[e]);
        store::DrawElementText(p, store::kTextMeasure, text, size, angle, x, y, colour);
        for (int k = 0; k < 4; ++k)
          it.Take(p.elementTexts.TextBoxX[static_cast<size_t>(k)], p.elementTexts.TextBoxY[static_cast<size_t>(k)]);
      }
      items.push_back(it);
    } else if (s.ElemType[e] == store::ElemMoldVertex && !PenDown(s.ElemValue[e])) {
      MoldItem it{e, e, s.ElemX[e], s.ElemY[e], s.ElemX[e], s.ElemY[e]};
      while (!atLast) {
        const int16_t next = s.ElemNext[e];
        if (s.ElemType[next] != store::ElemMoldVertex || !PenDown(s.ElemValue[next])) break;
        e = next;
        it.last = e;
        it.Take(s.ElemX[e], s.ElemY[e]);
        atLast = e == last;
      }
      items.push_back(it);
    }
    if (atLast) break;
    e = s.ElemNext[e];
  }
  return items;
}

// Writes one item's lines: a text as 50 and its text line; a polyline with
// the codes of its first and further vertices.
void WriteItem(Program& p, vb::TextWriter& w, const MoldItem& it, float cx, float cy, int16_t start, int16_t more) {
  const store::ElementStore& s = p.store;
  if (s.ElemType[it.first] == store::ElemMoldText) {
    const MoldText t = ReadMoldText(p, it.first);
    w.Write(s.ElemX[it.first] - cx, s.ElemY[it.first] - cy, int16_t{50});
    w.Write(t.size, t.angle, t.text);
    return;
  }
  int16_t code = start;
  for (int16_t e = it.first;; e = s.ElemNext[e]) {
    w.Write(s.ElemX[e] - cx, s.ElemY[e] - cy, code);
    code = more;
    if (e == it.last) break;
  }
}

void DrawItem(Program& p, const MoldItem& it, float ox, float oy, int32_t colour) {
  const store::ElementStore& s = p.store;
  if (s.ElemType[it.first] == store::ElemMoldText) {
    MoldText t = ReadMoldText(p, it.first);
    float x = t.x + ox, y = t.y + oy;
    store::DrawElementText(p, store::kTextDraw, t.text, t.size, t.angle, x, y, colour);
    return;
  }
  for (int16_t e = it.first; e != it.last; e = s.ElemNext[e]) {
    const int16_t n = s.ElemNext[e];
    store::DrawLine(p, s.ElemX[e] + ox, s.ElemY[e] + oy, s.ElemX[n] + ox, s.ElemY[n] + oy, colour);
  }
}

}  // namespace

float MoldGap(const Program& p) { return p.settings.UnitFactor == 10 ? 2.5f : 1.0f; }

void WritePatternPointTriples(Program& p, int16_t layer) {
  if (layer < 1 || layer > 13) return;
  std::vector<MoldItem> items = CollectItems(p, layer);
  if (items.empty()) return;
  PlotState& s = p.plot;
  const float tolerance = 5.1f / p.settings.UnitFactor;
  const float gap = MoldGap(p);
  const int32_t back = p.shell.layout.BackgroundColour;
  for (size_t round = 0; round < items.size(); ++round) {
    int best = -1;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].first != 0 && (best < 0 || items[i].Area() >= items[static_cast<size_t>(best)].Area()))
        best = static_cast<int>(i);
    if (best < 0) break;
    MoldItem outline = items[static_cast<size_t>(best)];
    const auto belongs = [&](const MoldItem& it) {
      return it.first != 0 && it.x0 >= outline.x0 - tolerance && it.x1 <= outline.x1 + tolerance &&
             it.y0 >= outline.y0 - tolerance && it.y1 <= outline.y1 + tolerance;
    };
    if (s.MoldFileMode == 1) {
      if (geomutil::FixThousandths(outline.x1 - outline.x0) == 0 ||
          geomutil::FixThousandths(outline.y1 - outline.y0) == 0 || !s.MoldFile) {
        // Too thin to be a mold: nothing is written for it, and the next
        // rounds look at the items left.
        items[static_cast<size_t>(best)].first = 0;
        continue;
      }
      vb::TextWriter& w = *s.MoldFile;
      const float cx = (outline.x0 + outline.x1) / 2, cy = (outline.y0 + outline.y1) / 2;
      ++s.MoldCount;
      w.Write(outline.x0 - cx, outline.x1 - cx, int16_t{100});
      w.Write(outline.y0 - cy, outline.y1 - cy, int16_t{100});
      WriteItem(p, w, outline, cx, cy, 0, 6);
      items[static_cast<size_t>(best)].first = 0;
      for (MoldItem& it : items) {
        if (!belongs(it)) continue;
        WriteItem(p, w, it, cx, cy, 40, 46);
        it.first = 0;
      }
      w.Write(int16_t{0}, int16_t{0}, int16_t{-1});
    } else {
      const float ox = s.MoldLayoutOrigin[0] - outline.x0, oy = s.MoldLayoutOrigin[1] - outline.y0;
      items[static_cast<size_t>(best)].first = 0;
      for (MoldItem& it : items) {
        if (!belongs(it)) continue;
        DrawItem(p, it, ox, oy, geomutil::PenColour(2, back));
        it.first = 0;
      }
      DrawItem(p, outline, ox, oy, geomutil::PenColour(3, back));
    }
    s.MoldLayoutOrigin[0] += outline.x1 - outline.x0 + gap;
  }
  s.MoldLayoutOrigin[0] += gap;
}

}  // namespace tamsu::plot
