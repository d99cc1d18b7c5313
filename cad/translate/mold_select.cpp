// cad/translate: molds joined and divided, signs placed, molds selected by a
// pick or a frame, the selection moved, copied, mirrored, turned or
// deleted, and every mold of the layer deleted.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/lookups.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/translate/molds.h"
#include "cad/translate/molds_internal.h"
#include "cad/translate/translate.h"
#include "cad/words/messages.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "geometry/tools.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr double kRadian = 0.017453292519943278;
constexpr int kRing = 65536;

workspace::WorkspaceSelection& Sel(Program& p) { return p.workspace.Selection; }

// A selection entry that still names a mold of the layer: its first element
// is a mold vertex starting a mold (or a mold text) and its last ends it.
bool EntryHolds(const Program& p, int i) {
  const auto& w = p.workspace.Selection;
  const int16_t a = w.SelNode[i], z = w.SelTag[i];
  if (a == 0 || z == 0 || !InLayer(p, a)) return false;
  const int16_t t = p.store.ElemType[a];
  if (t == store::ElemMoldText) return z == a;
  return t == store::ElemMoldVertex && MoldFirst(p, a) == a && MoldLast(p, a) == z;
}

bool Selected(const Program& p, int16_t first) {
  const auto& w = p.workspace.Selection;
  for (int i = 1; i <= w.SelCount; ++i)
    if (w.SelNode[i] == first) return true;
  return false;
}

bool AppendEntries(Program& p, const std::vector<std::pair<int16_t, int16_t>>& entries) {
  auto& w = Sel(p);
  if (w.SelCount + static_cast<int>(entries.size()) > workspace::kWorkspaceSelectionSize) {
    words::ShowMessage(p, kMsgMoldSelectionFull);
    return false;
  }
  for (auto [a, z] : entries) {
    ++w.SelCount;
    w.SelNode[w.SelCount] = a;
    w.SelOwner[w.SelCount] = 0;
    w.SelTag[w.SelCount] = z;
  }
  return true;
}

// Deletes the elements a .. z of the point list. They are noted first: a
// freed element goes behind the free tail, which may stand just before a.
void DeleteRun(Program& p, int16_t a, int16_t z) {
  std::vector<int16_t> run;
  for (int16_t e = a; run.size() < static_cast<size_t>(kRing); e = p.store.ElemNext[e]) {
    run.push_back(e);
    if (e == z) break;
  }
  for (int16_t e : run) store::DeletePoint(p, e);
}

// The circle sign of half size h around (cx, cy).
bool SignCircle(MoldRun& m, float cx, float cy, float h) {
  if (AddMoldElement(m, store::ElemMoldVertex, cx + h, cy, 0, 0) == 0) return false;
  for (int k = 1; k <= 11; ++k) {
    const double a = k * 30 * kRadian;
    Numbering(m, k % 3 == 0);
    if (AddMoldElement(m, store::ElemMoldVertex, cx + h * static_cast<float>(std::cos(a)),
                       cy + h * static_cast<float>(std::sin(a)), 1, 1) == 0)
      return false;
  }
  Numbering(m, true);
  return AddMoldElement(m, store::ElemMoldVertex, cx + h, cy, 2, 1) != 0;
}
bool SignCross(MoldRun& m, float cx, float cy, float h) {
  return AddMoldElement(m, store::ElemMoldVertex, cx + h, cy, 0, 0) != 0 &&
         AddMoldElement(m, store::ElemMoldVertex, cx - h, cy, 2, 1) != 0 &&
         AddMoldElement(m, store::ElemMoldVertex, cx, cy + h, 0, 0) != 0 &&
         AddMoldElement(m, store::ElemMoldVertex, cx, cy - h, 2, 1) != 0;
}

// The record of a mold text split: text, size, angle, anchor.
using TextParts = store::ElementTextParts;
std::string JoinText(const TextParts& t) {
  const std::string sep(store::kTextFieldSeparator);
  return t.text + sep + vb::CStr(t.size) + sep + vb::CStr(t.angle) + sep + vb::CStr(t.x) + sep + vb::CStr(t.y);
}

}  // namespace

// ---- Joining and dividing --------------------------------------------------------------

MoldExit MergeMoldVerb(MoldRun& m) {
  Program& p = m.p;
  ElementStore& s = p.store;
  auto& in = p.command.input;
  if (in.StepPickElement[0] == 0 || in.StepPickElement[1] == 0) return MoldExit::Refused;
  int16_t e1 = NumberedAtOrBefore(p, in.StepPickElement[0]), e2 = NumberedAtOrBefore(p, in.StepPickElement[1]);
  if (e1 == e2) {
    e2 = in.StepPickElement3[1] != 0 ? NumberedAtOrBefore(p, in.StepPickElement3[1]) : int16_t{0};
    if (e2 == 0) return MoldExit::Refused;
  }
  for (int16_t e : {e1, e2})
    if (!IsMoldVertex(p, e) || !InLayer(p, e)) return MoldExit::Refused;  // a text or no mold
  const int16_t f1 = MoldFirst(p, e1), l1 = MoldLast(p, f1), f2 = MoldFirst(p, e2), l2 = MoldLast(p, f2);
  if (f1 == f2 || l1 == l2) return MoldExit::Refused;
  const int n1 = MoldCount(p, f1, l1), n2 = MoldCount(p, f2, l2);
  if (n1 > store::kWorkBufferSize || n2 > store::kWorkBufferSize) {
    words::ShowMessage(p, kMsgBufferFull);
    return MoldExit::Refused;
  }
  in.StepPickElement[0] = e1;
  in.StepPickElement[1] = e2;
  auto& flags = p.drafting.MacroParameters;
  if (!m.replaying) {
    const float x1 = in.StepX[0], y1 = in.StepY[0], x2 = in.StepX[1], y2 = in.StepY[1];
    auto dist = [&](int16_t e, float x, float y) { return geomutil::VectorLength(s.ElemX[e] - x, s.ElemY[e] - y); };
    flags[0] = dist(f1, x1, y1) < dist(l1, x1, y1) ? 1 : 0;
    flags[1] = dist(f2, x2, y2) > dist(l2, x2, y2) ? 1 : 0;
    WriteMoldRecord(m, store::JournalLine().Int(-12).Int(flags[0]).Int(flags[1]).text());
  }
  store::DrawTemplate(p, -1);
  struct Entry {
    float x, y;
    int16_t number, code;
  };
  if (flags[0] != 0) {  // mold 1 turned round in place
    std::vector<Entry> a;
    for (int16_t e = f1;; e = s.ElemNext[e]) {
      a.push_back({s.ElemX[e], s.ElemY[e], s.ElemNumber[e], static_cast<int16_t>(std::llrint(s.ElemValue[e]))});
      if (e == l1) break;
    }
    std::swap(a.front().code, a.back().code);
    int16_t e = f1;
    for (auto it = a.rbegin(); it != a.rend(); ++it, e = s.ElemNext[e]) {
      s.ElemX[e] = it->x, s.ElemY[e] = it->y, s.ElemValue[e] = it->code, s.ElemNumber[e] = it->number;
    }
    store::NoteKindChanged(s);
  }
  s.ElemValue[f2] = s.ElemValue[l2];
  std::vector<Entry> b;
  if (flags[1] != 0) {
    for (int16_t e = l2;; e = s.ElemPrev[e]) {
      b.push_back({s.ElemX[e], s.ElemY[e], s.ElemNumber[e], static_cast<int16_t>(std::llrint(s.ElemValue[e]))});
      if (e == f2) break;
    }
  } else {
    for (int16_t e = f2;; e = s.ElemNext[e]) {
      b.push_back({s.ElemX[e], s.ElemY[e], s.ElemNumber[e], static_cast<int16_t>(std::llrint(s.ElemValue[e]))});
      if (e == l2) break;
    }
  }
  DeleteRun(p, f2, l2);
  size_t from = b.front().x == s.ElemX[l1] && b.front().y == s.ElemY[l1] ? 1 : 0;
  s.InsertAnchors[0] = l1;
  for (size_t i = from; i < b.size(); ++i) {
    Numbering(m, b[i].number != 0);
    if (AddMoldElement(m, store::ElemMoldVertex, b[i].x, b[i].y, b[i].code, 1) == 0) break;
  }
  Numbering(m, true);
  s.InsertAnchors[0] = 0;
  store::ClearAuxPointBuffer(p);
  store::DrawTemplate(p, 2);
  return MoldExit::Done;
}

MoldExit DivMoldVerb(MoldRun& m) {
  Program& p = m.p;
  ElementStore& s = p.store;
  const int16_t v = p.command.input.StepPickElement[0];
  if (!IsMoldVertex(p, v) || !InLayer(p, v)) return MoldExit::Refused;
  const int16_t f = MoldFirst(p, v), l = MoldLast(p, f);
  if (v == f || v == l) return MoldExit::Refused;
  store::DrawTemplate(p, -1);
  const float kept = s.ElemValue[v];
  s.ElemValue[v] = 2;
  s.InsertAnchors[0] = v;
  const int16_t added = AddMoldElement(m, store::ElemMoldVertex, s.ElemX[v], s.ElemY[v], 0, 0);
  s.InsertAnchors[0] = 0;
  if (added == 0) {
    s.ElemValue[v] = kept;
    return MoldExit::Refused;
  }
  store::DrawTemplate(p, 2);
  return MoldExit::Done;
}

// ---- Signs and selection ----------------------------------------------------------------

MoldExit SignMoldVerb(MoldRun& m) {
  Program& p = m.p;
  const auto& in = p.command.input;
  const float kind = in.StepValue[0], h = in.StepValue[1] / 2, cx = in.StepX[2], cy = in.StepY[2];
  if (!drafting::AllFinite({h, cx, cy})) return MoldExit::Refused;
  bool ok = true;
  if (kind == 0 || kind == 2) ok = SignCircle(m, cx, cy, h);
  if (ok && (kind == 1 || kind == 2)) ok = SignCross(m, cx, cy, h);
  return ok ? MoldExit::Done : MoldExit::Refused;
}

MoldExit SelectMoldVerb(MoldRun& m) {
  Program& p = m.p;
  const ElementStore& s = p.store;
  auto& in = p.command.input;
  const int16_t picked = in.StepPickElement[0];
  if (picked == 0 || !InLayer(p, picked)) return MoldExit::Refused;
  const int16_t t = s.ElemType[picked];
  if (t != store::ElemMoldVertex && t != store::ElemMoldText) return MoldExit::Refused;
  const int16_t named = NumberedAtOrBefore(p, picked);
  in.StepPickElement[0] = named;
  const int32_t red = geomutil::PenColour(2, p.shell.layout.BackgroundColour);
  int16_t first = named, last = named;
  if (t == store::ElemMoldText) {
    store::DrawElement(p, named, red);
  } else {
    first = MoldFirst(p, named);
    last = MoldLast(p, first);
    for (int16_t e = first; e != last;) {
      e = s.ElemNext[e];
      store::DrawElement(p, e, red);
    }
  }
  if (Selected(p, first)) {
    words::ShowMessage(p, kMsgMoldSelectedTwice);
    return MoldExit::Refused;
  }
  return AppendEntries(p, {{first, last}}) ? MoldExit::Done : MoldExit::Refused;
}

MoldExit FrmSelMoldVerb(MoldRun& m) {
  Program& p = m.p;
  const ElementStore& s = p.store;
  const auto& in = p.command.input;
  float x1 = in.StepX[0], y1 = in.StepY[0], x2 = in.StepX[1], y2 = in.StepY[1];
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  auto inside = [&](int16_t e) { return x1 <= s.ElemX[e] && s.ElemX[e] <= x2 && y1 <= s.ElemY[e] && s.ElemY[e] <= y2; };
  std::vector<std::pair<int16_t, int16_t>> found;
  const int16_t l = p.layers.CurrentLayer;
  if (p.layers.LayerPointFirst[l] != 0) {
    const int16_t tail = p.layers.LayerPointLast[l];
    for (int16_t e = p.layers.LayerPointFirst[l];; e = s.ElemNext[e]) {
      if (inside(e) && s.ElemType[e] == store::ElemMoldText) {
        found.emplace_back(e, e);
      } else if (inside(e) && IsMoldVertex(p, e)) {
        const int16_t f = MoldFirst(p, e), z = MoldLast(p, f);
        bool all = true;
        for (int16_t v = f;; v = s.ElemNext[v]) {
          all = all && inside(v);
          if (v == z) break;
        }
        if (all) found.emplace_back(f, z);
        e = z;
      }
      if (e == tail) break;
    }
  }
  for (auto [a, z] : found)
    if (Selected(p, a)) {
      words::ShowMessage(p, kMsgMoldSelectedTwice);
      return MoldExit::Refused;
    }
  if (!AppendEntries(p, found)) return MoldExit::Refused;
  store::DrawTemplate(p, 1);
  return MoldExit::Done;
}

// ---- Transforms ------------------------------------------------------------------------

MoldExit TransformMoldVerb(MoldRun& m) {
  Program& p = m.p;
  ElementStore& s = p.store;
  auto& w = Sel(p);
  const auto& in = p.command.input;
  const std::string verb = p.command.record.CommandVerb;
  if (w.SelCount == 0) return MoldExit::Refused;
  const bool move = verb == "MoveMold";
  // The point transform and the text angle, by verb.
  float dx = 0, dy = 0, cx = 0, cy = 0, c = 1, sn = 0, turn = 0, axis = 0;
  enum { Shift, Reflect, Turn, Pairs } kind = Shift;
  if (verb == "MoveMold" || verb == "CopyMold") {
    dx = in.StepX[1] - in.StepX[0], dy = in.StepY[1] - in.StepY[0];
  } else if (verb == "MirrorMold") {
    kind = Reflect;
    const float mode = in.StepValue[0];
    float a = 0, b = 0, k = 0;
    if (mode == 1) {
      const int16_t line = in.StepPickElement[1];
      if (line == 0) return MoldExit::Refused;
      geomutil::ElementLineCoefficients(p, line, a, b, k);
      axis = b == 0 ? 90.0f : static_cast<float>(std::atan(-a / b) / kRadian);
      float unused = 0;
      p.tools->Mirror(2, a, b, k, unused);
    } else if (mode == 2) {
      float x1 = in.StepX[1], y1 = in.StepY[1], x2 = in.StepX[2], y2 = in.StepY[2];
      if (x1 == x2 && y1 == y2) return MoldExit::Refused;
      p.tools->Angles(x1, y1, x2, y2, axis);
      p.tools->Mirror(1, x1, y1, x2, y2);
    } else {
      axis = in.StepValue[1];
      a = static_cast<float>(std::sin(axis * kRadian));
      b = static_cast<float>(-std::cos(axis * kRadian));
      k = a * in.StepX[2] + b * in.StepY[2];
      float unused = 0;
      p.tools->Mirror(2, a, b, k, unused);
    }
  } else if (verb == "RotateMold") {
    kind = Turn;
    turn = in.StepValue[0];
    cx = in.StepX[1], cy = in.StepY[1];
    c = static_cast<float>(std::cos(turn * kRadian));
    sn = static_cast<float>(std::sin(turn * kRadian));
  } else {
    kind = Pairs;
    float x1 = in.StepX[0], y1 = in.StepY[0], x2 = in.StepX[1], y2 = in.StepY[1];
    float x3 = in.StepX[2], y3 = in.StepY[2], x4 = in.StepX[3], y4 = in.StepY[3];
    p.tools->Depend(0, x1, y1, x2, y2);
    p.tools->Depend(1, x3, y3, x4, y4);
    float r = 0, unused = 0, u2 = 0, u3 = 0;
    p.tools->Depend(-1, r, unused, u2, u3);
    turn = r;
  }
  auto map = [&](float x, float y, float& ox, float& oy) {
    switch (kind) {
      case Shift: ox = x + dx, oy = y + dy; break;
      case Reflect: {
        float x2 = x, y2 = y;
        p.tools->Mirror(3, x, y, x2, y2);
        ox = x2, oy = y2;
        break;
      }
      case Turn:
        ox = cx + ((x - cx) * c - (y - cy) * sn);
        oy = cy + ((x - cx) * sn + (y - cy) * c);
        break;
      case Pairs: {
        float x2 = x, y2 = y;
        p.tools->Depend(4, x, y, x2, y2);
        ox = x2, oy = y2;
        break;
      }
    }
  };
  // Entries that no longer name a mold are passed over; the copies need
  // room for their texts.
  int texts = 0;
  for (int i = 1; i <= w.SelCount; ++i)
    if (EntryHolds(p, i) && s.ElemType[w.SelNode[i]] == store::ElemMoldText) ++texts;
  if (!move && p.geomutil.Texts.TextStoreCount + static_cast<float>(texts) > static_cast<float>(geomutil::kMaxTextRecord)) {
    words::ShowMessage(p, kMsgTextStoreFull);
    return MoldExit::Refused;
  }
  store::DrawTemplate(p, -1);
  s.InsertAnchors[0] = 0;
  for (int i = 1; i <= w.SelCount; ++i) {
    if (!EntryHolds(p, i)) continue;
    const int16_t a = w.SelNode[i], z = w.SelTag[i];
    float record = 0;
    if (s.ElemType[a] == store::ElemMoldText) {
      TextParts t = store::SplitTextRecord(p, s.ElemValue[a]);
      float ax = t.x, ay = t.y;
      if (kind == Reflect) {
        const double r = t.angle * kRadian;
        ax = t.x - t.size * static_cast<float>(std::sin(r));
        ay = t.y + t.size * static_cast<float>(std::cos(r));
        t.angle = 2 * axis - t.angle;
      } else if (kind == Turn || kind == Pairs) {
        t.angle = t.angle + turn;
        geomutil::NormaliseAngle(t.angle);
      }
      map(ax, ay, t.x, t.y);
      if (move)
        geomutil::WriteTextRecord(p, record = s.ElemValue[a], JoinText(t));
      else
        record = geomutil::WriteNewTextRecord(p, JoinText(t));
    }
    if (move) {
      for (int16_t e = a;; e = s.ElemNext[e]) {
        map(s.ElemX[e], s.ElemY[e], s.ElemX[e], s.ElemY[e]);
        if (e == z) break;
      }
      continue;
    }
    for (int16_t e = a;; e = s.ElemNext[e]) {
      Numbering(m, e == a || s.ElemNumber[e] != 0);
      float x = 0, y = 0;
      map(s.ElemX[e], s.ElemY[e], x, y);
      const float value = s.ElemType[e] == store::ElemMoldText ? record : s.ElemValue[e];
      if (AddMoldElement(m, s.ElemType[e], x, y, value, 0) == 0) {
        Numbering(m, true);
        return MoldExit::Refused;
      }
      if (e == z) break;
    }
    Numbering(m, true);
  }
  // The selection stays, in a replay too: the journal's own selection
  // commands and "No=0" words carry it as the user had it.
  store::DrawTemplate(p, 1);
  return MoldExit::Done;
}

MoldExit DelSelMoldVerb(MoldRun& m) {
  Program& p = m.p;
  auto& w = Sel(p);
  if (w.SelCount == 0) return MoldExit::Refused;
  store::DrawTemplate(p, -1);
  for (int i = 1; i <= w.SelCount; ++i) {
    if (!EntryHolds(p, i)) continue;
    DeleteRun(p, w.SelNode[i], w.SelTag[i]);
  }
  w.SelCount = 0;
  store::DrawTemplate(p, 1);
  return MoldExit::Done;
}

MoldExit DelAllMoldVerb(MoldRun& m) {
  Program& p = m.p;
  ElementStore& s = p.store;
  store::DrawTemplate(p, -1);
  const int16_t l = p.layers.CurrentLayer;
  std::vector<int16_t> molds;
  if (p.layers.LayerPointFirst[l] != 0) {
    const int16_t tail = p.layers.LayerPointLast[l];
    for (int16_t e = p.layers.LayerPointFirst[l];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == store::ElemMoldVertex || s.ElemType[e] == store::ElemMoldText) molds.push_back(e);
      if (e == tail) break;
    }
  }
  for (int16_t e : molds) store::DeletePoint(p, e);
  store::DrawTemplate(p, 1);
  return MoldExit::Done;
}

}  // namespace tamsu::translate
