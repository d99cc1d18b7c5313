// cad/seams: notches of the current piece or of every piece of the layer
// turned between the T, I and U forms, and V, trapezoid and U notches cut
// into the seam line or, without one, the outline (notches.h).
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cad/drafting/drafting_state.h"
#include "cad/drafting/outline_buffer.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/seams/notch_verbs.h"
#include "cad/seams/seam_steps.h"
#include "cad/seams/trims.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/layers.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "geometry/tools.h"

namespace tamsu::seams {

namespace {

constexpr int16_t kSelectedColour = 5;
constexpr int kWalkLimit = 32767;       // no run of a piece is longer
constexpr size_t kCutListSize = 5120;   // entries of one piece's cut list
constexpr int16_t kNotchGroup = 9, kConcaveWidthWords = 33;
constexpr float kCutPen = 2;

bool IsNotch(const store::ElementStore& s, int16_t e) { return e != 0 && s.ElemType[e] == store::ElemNotchVertex; }
int16_t PenOf(const store::ElementStore& s, int16_t e) { return NotchPen(s.ElemValue[e]); }

// The notch starts of the current piece in chain order.
std::vector<int16_t> NotchStarts(const Program& p) {
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  std::vector<int16_t> out;
  const int16_t last = store::SectionEnd(s, h, 3);
  if (h == 0 || last == 0) return out;
  int16_t e = store::SectionEnd(s, h, 2) != 0 ? store::SectionEnd(s, h, 2) : store::SectionEnd(s, h, 1);
  for (int n = 0; n < kWalkLimit && e != last && e != 0; ++n) {
    e = s.ElemNext[e];
    if (IsNotch(s, e) && PenOf(s, e) == 0) out.push_back(e);
  }
  return out;
}

// The notch of `count` vertices from e0 whose vertices after the first all
// have pen codes in `pens`, followed by no further vertex of the notch.
bool Shaped(const store::ElementStore& s, int16_t e0, int count, std::initializer_list<int16_t> pens,
            std::vector<int16_t>& v) {
  v.assign(1, e0);
  for (int k = 1; k < count; ++k) {
    const int16_t e = s.ElemNext[v.back()];
    if (!IsNotch(s, e) || std::find(pens.begin(), pens.end(), PenOf(s, e)) == pens.end()) return false;
    v.push_back(e);
  }
  const int16_t after = s.ElemNext[v.back()];
  return !(IsNotch(s, after) && PenOf(s, after) != 0);
}

bool Same(float a, float b) { return geomutil::FixThousandths(a - b) == 0; }

// ---- T, I and U -----------------------------------------------------------------------

void TurnTI(Program& p, int16_t e0, int16_t pen) {
  store::ElementStore& s = p.store;
  std::vector<int16_t> v;
  if (!Shaped(s, e0, 2, {1, 3}, v)) return;
  s.ElemValue[v[1]] = std::trunc(s.ElemValue[v[1]] / 10) * 10 + static_cast<float>(pen);
}

void TurnIU(Program& p, int16_t e0) {
  store::ElementStore& s = p.store;
  std::vector<int16_t> v;
  if (!Shaped(s, e0, 2, {1, 3}, v)) return;
  const Pt p0 = At(p, v[0]), p1 = At(p, v[1]);
  const float d = Distance(p1, p0);
  if (!(d > 0) || !std::isfinite(d)) return;  // no direction
  const float a = Angle(p, p0, p1);
  float w = p.seams.ConcaveWidth;
  if (w > d) w = d / 2;
  const float h = w / 2;
  const Pt n = Along({0, 0}, a - 90.0, h), dir = Along({0, 0}, a, 1);
  const float root = std::sqrt(2.0f) / 2;
  const Pt n2{n.x * root, n.y * root};
  const Pt c{p0.x + (d - h) * dir.x, p0.y + (d - h) * dir.y};
  const Pt c2{p0.x + (d - h + h * root) * dir.x, p0.y + (d - h + h * root) * dir.y};
  s.ElemX[v[0]] = p0.x + n.x, s.ElemY[v[0]] = p0.y + n.y;
  s.ElemValue[v[0]] = 0;
  s.ElemX[v[1]] = p0.x - n.x, s.ElemY[v[1]] = p0.y - n.y;
  s.ElemValue[v[1]] = 1;
  s.InsertAnchors[1] = v[0];
  for (const Pt q : {Pt{c.x + n.x, c.y + n.y}, Pt{c2.x + n2.x, c2.y + n2.y}, p1, Pt{c2.x - n2.x, c2.y - n2.y},
                     Pt{c.x - n.x, c.y - n.y}}) {
    float value = 1;
    store::AddObjectVertex(p, store::ElemNotchVertex, q.x, q.y, value, 0);
  }
  s.InsertAnchors[1] = 0;
}

void TurnUI(Program& p, int16_t e0) {
  store::ElementStore& s = p.store;
  std::vector<int16_t> v;
  if (!Shaped(s, e0, 7, {1}, v)) return;
  const Pt e3 = At(p, v[3]);
  if (!Same(Distance(At(p, v[0]), e3), Distance(At(p, v[6]), e3))) return;
  const Pt m{(s.ElemX[v[0]] + s.ElemX[v[6]]) / 2, (s.ElemY[v[0]] + s.ElemY[v[6]]) / 2};
  if (Coincide(m, e3) || !Cross(p, kCuttingLine, m, e3)) return;
  drafting::PickNearestCrossings(p, 1, m.x, m.y, e3.x, e3.y);
  const Pt base = Crossing(p, 1);
  s.ElemX[v[0]] = base.x, s.ElemY[v[0]] = base.y;
  s.ElemValue[v[0]] = 0;
  s.ElemX[v[1]] = e3.x, s.ElemY[v[1]] = e3.y;
  s.ElemValue[v[1]] = 1;
  for (size_t k = 2; k <= 6; ++k) store::DeleteObjectVertex(p, v[k]);
}

// ---- Cuts into the seam line --------------------------------------------------------

// The group of one notch in the cut list: the crossing of its first side,
// its inner vertices, the crossing of its second side; the ids of the
// notch's vertices alongside.
struct CutGroup {
  std::vector<Pt> at;
  std::vector<int16_t> ids;
};

bool Symmetric(const Program& p, const std::vector<int16_t>& v, int form) {
  switch (form) {
    case 3: return Same(Distance(At(p, v[0]), At(p, v[1])), Distance(At(p, v[2]), At(p, v[1])));
    case 4: return Same(Distance(At(p, v[0]), At(p, v[1])), Distance(At(p, v[3]), At(p, v[2])));
    default: return Same(Distance(At(p, v[0]), At(p, v[3])), Distance(At(p, v[6]), At(p, v[3])));
  }
}

// The crossing of the side prolonged from its outer vertex through its
// inner one with the cutting line; false when it meets none.
bool SideCrossing(Program& p, Pt outer, Pt inner, Pt& at) {
  if (Coincide(outer, inner)) return false;
  pieces::CrossOutlineNearEnds(p, p.store.CurrentObject, kCuttingLine, outer.x, outer.y, inner.x, inner.y);
  if (p.crossings.Count < 1) return false;
  drafting::PickNearestCrossings(p, 1, outer.x, outer.y, inner.x, inner.y);
  at = Crossing(p, 1);
  return std::isfinite(at.x) && std::isfinite(at.y);
}

// The middle of a group in reverse order.
void ReverseMiddle(CutGroup& g) { std::reverse(g.at.begin() + 1, g.at.end() - 1); }

void CutPiece(Program& p, int form) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  const int count = form == 3 ? 3 : form == 4 ? 4 : 7;
  // Phase 1: the accepted notches.
  std::vector<CutGroup> groups;
  size_t entries = 0;
  for (const int16_t e0 : NotchStarts(p)) {
    std::vector<int16_t> v;
    if (!Shaped(s, e0, count, {1}, v) || !Symmetric(p, v, form)) continue;
    const int last = count - 1;
    Pt a, b;
    if (!SideCrossing(p, At(p, v[0]), At(p, v[1]), a) ||
        !SideCrossing(p, At(p, v[static_cast<size_t>(last)]), At(p, v[static_cast<size_t>(last - 1)]), b))
      continue;
    // A group that would pass the cut list is not collected: its notch stays.
    if (entries + v.size() > kCutListSize) continue;
    CutGroup g;
    g.at.push_back(a);
    for (int k = 1; k < last; ++k) g.at.push_back(At(p, v[static_cast<size_t>(k)]));
    g.at.push_back(b);
    g.ids = v;
    entries += v.size();
    groups.push_back(std::move(g));
  }
  if (groups.empty()) return;

  // Phase 2: each cut into the cutting line.
  const bool seam = store::SectionEnd(s, h, 2) != 0;
  const int16_t before = seam ? store::SectionEnd(s, h, 1) : store::ServiceElement(s, h, 4);
  std::vector<int16_t> cut;  // the notch vertices of the notches cut
  for (CutGroup& g : groups) {
    const int16_t last = seam ? store::SectionEnd(s, h, 2) : store::SectionEnd(s, h, 1);
    const Pt first = g.at.front();
    Pt a = g.at.front(), b = g.at.back();
    int16_t found[2] = {0, 0};
    if (FindSeamSegmentsOfCrossings(p, before, last, a.x, a.y, b.x, b.y, found) < 2) continue;
    const int16_t f1 = found[0], f2 = found[1];
    const int16_t type = s.ElemType[f1] == store::ElemSeamVertex ? store::ElemSeamVertex : store::ElemOutlineVertex;
    const int32_t attr = s.ElemAttr[f2];
    p.command.record.FamilyColour = attr / 10;
    p.shell.layout.LineType = static_cast<int16_t>(attr % 10);
    if (f1 != f2) {
      for (int16_t e = s.ElemNext[f1], n = 0; e != f2 && e != 0 && n < kWalkLimit; ++n) {
        const int16_t next = s.ElemNext[e];
        store::DeleteObjectVertex(p, e);
        e = next;
      }
      s.ElemX[f2] = a.x, s.ElemY[f2] = a.y;
      s.ElemValue[f2] = kCutPen;
    } else {
      const float da = (a.x - s.ElemX[f2]) * (a.x - s.ElemX[f2]) + (a.y - s.ElemY[f2]) * (a.y - s.ElemY[f2]);
      const float db = (b.x - s.ElemX[f2]) * (b.x - s.ElemX[f2]) + (b.y - s.ElemY[f2]) * (b.y - s.ElemY[f2]);
      if (da > db) std::swap(a, b);
    }
    // The shape drawn in the line's order: the middle reversed when the
    // line meets the group's second crossing first.
    if (a.x != first.x || a.y != first.y) ReverseMiddle(g);
    s.InsertAnchors[1] = f2;
    std::vector<Pt> add;
    if (f1 == f2) add.push_back(a);
    add.insert(add.end(), g.at.begin() + 1, g.at.end() - 1);
    add.push_back(b);
    for (const Pt q : add) {
      float value = kCutPen;
      store::AddObjectVertex(p, type, q.x, q.y, value, 0);
    }
    s.InsertAnchors[1] = 0;
    cut.insert(cut.end(), g.ids.begin(), g.ids.end());
  }

  // Phase 3: the notches cut go; one whose crossings were not both found on
  // the line keeps its notch.
  for (const int16_t e : cut) store::DeleteObjectVertex(p, e);
  s.InsertAnchors[1] = 0;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  geomutil::UpdateObjectBounds(p, h);
}

// ---- The frame ----------------------------------------------------------------------

enum class Conversion { TtoI, ItoT, ItoU, UtoI, Cut3, Cut4, Cut13 };

bool ConversionOf(std::string_view verb, Conversion& c) {
  struct Row {
    std::string_view verb;
    Conversion c;
  };
  static constexpr Row kRows[] = {
      {"ChnNoc3ToSeam1", Conversion::Cut3}, {"ChnNoc13ToSeam1", Conversion::Cut13},
      {"ChnNoc4ToSeam1", Conversion::Cut4}, {"ChnNoc3ToSeam", Conversion::Cut3},
      {"ChnNoc13ToSeam", Conversion::Cut13}, {"ChnNoc4ToSeam", Conversion::Cut4},
      {"ChnNocTtoI", Conversion::TtoI},     {"ChnNocItoT", Conversion::ItoT},
      {"ChnNocItoU", Conversion::ItoU},     {"ChnNocUtoI", Conversion::UtoI},
  };
  for (const Row& r : kRows)
    if (r.verb == verb) return c = r.c, true;
  return false;
}

void ConvertPiece(Program& p, Conversion c) {
  for (const int16_t e0 : NotchStarts(p)) {
    if (!IsNotch(p.store, e0)) continue;  // taken by an earlier change
    switch (c) {
      case Conversion::TtoI: TurnTI(p, e0, 1); break;
      case Conversion::ItoT: TurnTI(p, e0, 3); break;
      case Conversion::ItoU: TurnIU(p, e0); break;
      case Conversion::UtoI: TurnUI(p, e0); break;
      default: break;
    }
  }
  if (c == Conversion::Cut3) CutPiece(p, 3);
  else if (c == Conversion::Cut4) CutPiece(p, 4);
  else if (c == Conversion::Cut13) CutPiece(p, 13);
  p.store.InsertAnchors[1] = 0;
  geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
}

}  // namespace

bool ConvertNotches(Program& p) {
  Conversion c{};
  const std::string& verb = p.command.record.CommandVerb;
  if (!ConversionOf(verb, c) || !p.tools) return false;
  auto& in = p.command.input;
  if (verb == "ChnNoc3ToSeam") {
    if (in.StepText[0] != "Y") return false;
    in.StepValue[0] = 1;
  }
  if (c == Conversion::ItoU && (p.seams.ConcaveWidth == 0 || p.seams.NotchLength == 0)) {
    // The width and the length the U needs, asked in the words of the width command.
    words::LoadPieceFormWords(p, kNotchGroup, kConcaveWidthWords);
    words::ShowMessage(p, words::kMsgPreparedError, p.command.record.StepPrompts[0]);
    return false;
  }
  store::ElementStore& s = p.store;
  // The user's line type comes back after the cuts, which draw in the line's own.
  const int16_t lineType = p.shell.layout.LineType;
  if (in.StepValue[0] == 1) {
    const int16_t h = s.CurrentObject;
    if (h == 0 || (s.ElemType[h] != store::KindPiece && s.ElemType[h] != store::KindDigitizedPiece)) return false;
    store::DrawObject(p, s.CurrentObject, 0);
    ConvertPiece(p, c);
    store::DrawObject(p, s.CurrentObject, kSelectedColour);
    p.shell.layout.LineType = lineType;
    return true;
  }
  store::ClearDrawingArea(p);
  const int16_t current = s.CurrentObject;
  const int16_t layer = p.layers.CurrentLayer;
  const int16_t lastObject = p.layers.LayerObjectLast[layer];
  int16_t h = p.layers.LayerObjectFirst[layer];
  for (int n = 0; h != 0 && n < kWalkLimit; ++n) {
    const int16_t next = h == lastObject ? int16_t{0} : store::NextObjectHeader(s, h);
    if (s.ElemType[h] == store::KindPiece || s.ElemType[h] == store::KindDigitizedPiece) {
      s.CurrentObject = h;
      ConvertPiece(p, c);
    }
    h = next;
  }
  s.CurrentObject = current;
  p.shell.layout.LineType = lineType;
  store::RedrawAll(p);
  return true;
}

}  // namespace tamsu::seams
