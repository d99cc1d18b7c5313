// cad/workspace: the selection verbs of the family "Wks": frames, single
// picks, class clears and the conversions of selected runs into notch lines.
// A verb returns true when it took effect (CommandDone).
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "cad/workspace/curve_runs.h"
#include "cad/workspace/selection_internal.h"
#include "cad/workspace/workspace.h"

namespace tamsu::workspace {

namespace {

using store::ElementStore;

bool IsRunType(int16_t t) { return t == store::ElemOutlineVertex || t == store::ElemCurveVertex; }

// ---- Frames ----------------------------------------------------------------------

struct Frame {
  float x1, y1, x2, y2;  // x1 <= x2, y1 <= y2
  bool Inside(float x, float y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  bool CircleInside(float x, float y, float r) const {
    return x - r >= x1 && x + r <= x2 && y - r >= y1 && y + r <= y2;
  }
};

// The frame of steps 1 and 2; `inPlace` orders the step values themselves,
// so that the journal receives the ordered corners.
Frame FrameOfSteps(Program& p, bool inPlace) {
  auto& in = p.command.input;
  float x1 = in.StepX[0], y1 = in.StepY[0], x2 = in.StepX[1], y2 = in.StepY[1];
  if (x1 > x2) std::swap(x1, x2);
  if (y1 > y2) std::swap(y1, y2);
  if (inPlace) {
    in.StepX[0] = x1, in.StepX[1] = x2;
    in.StepY[0] = y1, in.StepY[1] = y2;
  }
  return {x1, y1, x2, y2};
}

struct Extent {
  float xmin, xmax, ymin, ymax;
};
Extent ObjectExtent(const ElementStore& s, int16_t h) {
  const int16_t s1 = store::ServiceElement(s, h, 1);
  return {s.ElemX[h], s.ElemY[h], s.ElemX[s1], s.ElemY[s1]};
}
bool Overlaps(const Extent& e, const Frame& f) {
  return e.xmin <= f.x2 && e.xmax >= f.x1 && e.ymin <= f.y2 && e.ymax >= f.y1;
}
bool LiesInside(const Extent& e, const Frame& f) {
  return e.xmin >= f.x1 && e.xmax <= f.x2 && e.ymin >= f.y1 && e.ymax <= f.y2;
}

// The objects of the current layer, in list order.
std::vector<int16_t> LayerObjects(const Program& p) {
  const ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  std::vector<int16_t> out;
  const int16_t last = p.layers.LayerObjectLast[l];
  for (int16_t h = p.layers.LayerObjectFirst[l]; h != 0; h = store::NextObjectHeader(s, h)) {
    out.push_back(h);
    if (h == last || out.size() > 65535) break;
  }
  return out;
}

// The vertices of object h after its four service elements.
template <class F>
void ForEachVertex(const ElementStore& s, int16_t h, F&& f) {
  const int16_t end = store::ObjectEnd(s, h);
  int16_t v = store::ServiceElement(s, h, 4);
  while (v != end) {
    v = s.ElemNext[v];
    if (!f(v)) return;
  }
}

struct NewEntry {
  int16_t node = 0, owner = 0, tag = 0;
  bool runFirst = false;  // the first of a run's two entries
};

// Commits the entries a frame found: nothing new ends the command without
// CommandDone; one duplicate of an entry selected before shows message 46
// and none stays; a frame that would pass the 5,120 entries is refused whole
// with its message. Otherwise the entries join the list.
bool CommitFrame(Program& p, const std::vector<NewEntry>& fresh) {
  WorkspaceSelection& w = p.workspace.Selection;
  if (fresh.empty()) return false;
  const int before = w.SelCount;
  for (size_t k = 0; k < fresh.size(); ++k) {
    const NewEntry& a = fresh[k];
    const int16_t end = a.runFirst && k + 1 < fresh.size() ? fresh[k + 1].node : int16_t{0};
    if (IsSelectedAlready(p, a.owner, a.node, end, before)) {
      words::ShowMessage(p, kMsgAlreadySelected);
      return false;
    }
    if (a.runFirst) ++k;
  }
  if (before + static_cast<int>(fresh.size()) > kWorkspaceSelectionSize) {
    words::ShowMessage(p, kMsgSelectionFull);
    return false;
  }
  for (const NewEntry& a : fresh) Append(p, a.node, a.owner, a.tag);
  return true;
}

// Points (type 21) or circles (23) of the current layer inside the frame.
bool GeometryFrame(Program& p, int16_t type) {
  const Frame f = FrameOfSteps(p, true);
  if (Replaying(p)) return true;
  const ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  std::vector<NewEntry> fresh;
  const int16_t last = p.layers.LayerPointLast[l];
  int32_t walked = 0;
  for (int16_t e = p.layers.LayerPointFirst[l]; e != 0 && walked++ < 65536; e = s.ElemNext[e]) {
    if (s.ElemType[e] == type) {
      const bool in = type == store::ElemCircle ? f.CircleInside(s.ElemX[e], s.ElemY[e], s.ElemValue[e])
                                                : f.Inside(s.ElemX[e], s.ElemY[e]);
      if (in) fresh.push_back({e, 0, 0, false});
    }
    if (e == last) break;
  }
  if (!CommitFrame(p, fresh)) return false;
  std::vector<std::string> lines;
  for (const NewEntry& a : fresh) {
    store::DrawElement(p, a.node, HighlightColour(p));
    lines.push_back(store::JournalLine().Int(-84).Int(0).Int(s.ElemNumber[a.node]).text());
  }
  if (Journaled(p)) AppendTrapped(p, store::kSideJournalFile, lines);
  return true;
}

// The end points of an arc vertex: centre c, radius r and the angles of the
// element after it; a radius of 0 gives c and the point of that element.
void ArcEnds(const ElementStore& s, int16_t v, float& ax, float& ay, float& bx, float& by) {
  const int16_t next = s.ElemNext[v];
  const float cx = s.ElemX[v], cy = s.ElemY[v], r = s.ElemValue[v];
  if (r == 0) {
    ax = cx, ay = cy, bx = s.ElemX[next], by = s.ElemY[next];
    return;
  }
  constexpr double kRad = 3.14159265358979323846 / 180.0;
  const double a1 = s.ElemX[next] * kRad, a2 = s.ElemY[next] * kRad;
  ax = static_cast<float>(cx + r * std::cos(a1)), ay = static_cast<float>(cy + r * std::sin(a1));
  bx = static_cast<float>(cx + r * std::cos(a2)), by = static_cast<float>(cy + r * std::sin(a2));
}

// Runs, arcs and circles of the current layer's patterns inside the frame.
// A run is a maximal stretch of one vertex type inside the frame whose
// vertices after the first are pen-down; a run of one vertex adds nothing.
std::vector<NewEntry> ScanElementFrame(const Program& p, const Frame& f) {
  const ElementStore& s = p.store;
  std::vector<NewEntry> out;
  for (int16_t h : LayerObjects(p)) {
    if (s.ElemType[h] != store::KindPattern || !Overlaps(ObjectExtent(s, h), f)) continue;
    int16_t start = 0, u = 0;
    int open = -1;  // index in out of the open run's last entry
    bool skipNext = false;
    ForEachVertex(s, h, [&](int16_t v) {
      if (skipNext) {
        skipNext = false;
        return true;
      }
      const int16_t t = s.ElemType[v];
      if (IsRunType(t)) {
        if (!f.Inside(s.ElemX[v], s.ElemY[v])) {
          start = 0, open = -1;
          return true;
        }
        if (s.ElemValue[v] == 0 || t != u) start = 0, open = -1;
        u = t;
        if (start != 0) {
          if (open >= 0) {
            out[static_cast<size_t>(open)].node = v;
          } else {
            out.push_back({start, h, 0, true});
            out.push_back({v, h, 0, false});
            open = static_cast<int>(out.size()) - 1;
          }
        } else {
          start = v;
        }
        return true;
      }
      start = 0, open = -1;
      if (t == store::ElemArcVertex) {
        float ax, ay, bx, by;
        ArcEnds(s, v, ax, ay, bx, by);
        if (f.Inside(ax, ay) && f.Inside(bx, by)) out.push_back({v, h, 0, false});
        skipNext = true;
      } else if (t == store::ElemCircleVertex) {
        if (f.CircleInside(s.ElemX[v], s.ElemY[v], s.ElemValue[v])) out.push_back({v, h, 0, false});
      }
      return true;
    });
  }
  return out;
}

// "FrameEle" and "FrameMerge"; only "FrameEle" writes the -83 records.
bool ElementFrame(Program& p, bool records) {
  if (Replaying(p)) return true;
  const Frame f = FrameOfSteps(p, false);
  const std::vector<NewEntry> fresh = ScanElementFrame(p, f);
  if (!CommitFrame(p, fresh)) return false;
  if (records && Journaled(p)) {
    const ElementStore& s = p.store;
    std::vector<std::string> lines;
    for (const NewEntry& a : fresh)
      lines.push_back(store::JournalLine().Int(-83).Int(s.ElemNumber[a.owner]).Int(s.ElemNumber[a.node]).text());
    AppendTrapped(p, store::kSideJournalFile, lines);
  }
  store::DrawSelectedElements(p, 1);
  return true;
}

// Notches (64) or symbols (63) of pieces and digitized pieces whose first
// vertex lies inside the frame; their target is the piece picked at step 3.
bool MarkFrame(Program& p, int16_t type) {
  ElementStore& s = p.store;
  WorkspaceSelection& w = p.workspace.Selection;
  if (!Replaying(p)) {
    const Frame f = FrameOfSteps(p, false);
    const int16_t target = p.command.input.StepPickObject[2];
    std::vector<NewEntry> fresh;
    for (int16_t h : LayerObjects(p)) {
      const int16_t kind = s.ElemType[h];
      if ((kind != store::KindPiece && kind != store::KindDigitizedPiece) || !Overlaps(ObjectExtent(s, h), f)) continue;
      ForEachVertex(s, h, [&](int16_t v) {
        if (s.ElemType[v] == type && f.Inside(s.ElemX[v], s.ElemY[v]) &&
            static_cast<int>(std::nearbyint(s.ElemValue[v])) % 10 == 0)
          fresh.push_back({v, h, target, false});
        return true;
      });
    }
    if (!CommitFrame(p, fresh)) return false;
    if (Journaled(p)) {
      std::vector<std::string> lines;
      for (const NewEntry& a : fresh) {
        // A notch starts at an unnumbered vertex: it is named by its next
        // numbered one, which the replay takes back to the notch's start.
        int16_t named = s.ElemNumber[a.node];
        for (int16_t v = a.node, guard = 0; named == 0 && guard < 64; ++guard) {
          v = s.ElemNext[v];
          if (v == 0 || s.ElemType[v] != type || static_cast<int>(std::nearbyint(s.ElemValue[v])) % 10 == 0) break;
          named = s.ElemNumber[v];
        }
        lines.push_back(store::JournalLine()
                            .Int(-85)
                            .Int(s.ElemNumber[a.owner])
                            .Int(named)
                            .Int(target != 0 ? s.ElemNumber[target] : int16_t{0})
                            .text());
      }
      AppendTrapped(p, store::kSideJournalFile, lines);
    }
    store::DrawSelectedElements(p, 1);
  }
  // Version-4 drawings name a mark by a later vertex: back to its first.
  if (p.files.GraphFileVersion == 4) {
    for (int i = 1; i <= w.SelCount; ++i) {
      int16_t n = w.SelNode[i];
      if (n == 0 || s.ElemType[n] != type) continue;
      for (int guard = 0; guard < 65536 && s.ElemType[n] == type && s.ElemValue[n] != 0; ++guard)
        n = s.ElemPrev[n];
      w.SelNode[i] = n;
    }
  }
  return true;
}

// Every object of the current layer lying wholly inside the frame.
bool ObjectFrame(Program& p) {
  const Frame f = FrameOfSteps(p, true);
  if (Replaying(p)) return true;
  const ElementStore& s = p.store;
  std::vector<NewEntry> fresh;
  for (int16_t h : LayerObjects(p))
    if (LiesInside(ObjectExtent(s, h), f)) fresh.push_back({0, h, 2, false});
  if (!CommitFrame(p, fresh)) return false;
  std::vector<std::string> lines;
  for (const NewEntry& a : fresh) {
    DrawWholeObject(p, a.owner, 2);
    lines.push_back(store::JournalLine().Int(-82).Int(s.ElemNumber[a.owner]).Int(0).text());
  }
  if (Journaled(p)) AppendTrapped(p, store::kSideJournalFile, lines);
  return true;
}

// ---- Single picks -----------------------------------------------------------------

bool Taken(AddResult r) { return r != AddResult::Duplicate; }

int16_t PickedElement(const Program& p, int step) { return p.command.input.StepPickElement[static_cast<size_t>(step - 1)]; }
int16_t PickedObject(const Program& p, int step) { return p.command.input.StepPickObject[static_cast<size_t>(step - 1)]; }

bool EachGeometry(Program& p) { return Taken(AddGeometryItem(p, PickedElement(p, 1))); }

bool EachElement(Program& p) {
  const int16_t n = PickedElement(p, 1);
  if (n == 0) return false;
  return Taken(AddElementItem(p, PickedObject(p, 1), n, p.store.ElemNext[n]));
}

// The whole run of the picked vertex; a run without a vertex after its
// first has no end to walk to and adds nothing.
bool ContinuousCurve(Program& p) {
  const int16_t n = PickedElement(p, 1);
  if (n == 0) return false;
  int16_t first = 0, last = 0;
  FindCurveRunEnds(p, n, first, last);
  if (first == 0 || last == 0) return false;
  return Taken(AddElementItem(p, PickedObject(p, 1), first, last));
}

bool PartCurve(Program& p) {
  const int16_t a = PickedElement(p, 1), b = PickedElement(p, 2);
  if (a == 0 || b == 0 || a == b || PickedObject(p, 1) != PickedObject(p, 2)) return false;
  int16_t first = 0, last = 0;
  MatchCurveRunEnds(p, a, b, first, last);
  if (first == 0 || last == 0) return false;
  return Taken(AddElementItem(p, PickedObject(p, 1), first, last));
}

bool WholeObject(Program& p) { return Taken(AddWholeObjectItem(p, PickedObject(p, 1))); }

// ---- Class clears ------------------------------------------------------------------

bool ClassClear(Program& p, int16_t mode) {
  store::DrawSelectedElements(p, mode);
  if (p.workspace.Selection.SelCount == 0) DropSelectionJournal(p);
  return true;
}

// ---- Chain to notch lines ------------------------------------------------------------

// Inserts a vertex of `type` after `after` at its position with value 0.
int16_t InsertPenUp(Program& p, int16_t type, int16_t after) {
  ElementStore& s = p.store;
  s.InsertAnchors[1] = after;
  float value = 0;
  const int16_t v = store::AddObjectVertex(p, type, s.ElemX[after], s.ElemY[after], value, 0);
  if (v != 0) s.ElemValue[v] = 0;
  return v;
}

void Restyle(Program& p, int16_t v, int32_t colour, int16_t type) {
  ElementStore& s = p.store;
  s.ElemAttr[v] = colour * 10 + p.shell.layout.LineType;
  s.ElemType[v] = type;
  store::NoteKindChanged(s);
  store::StampCommandNumber(p, v);
}

// Converts the run v..e of CurrentObject into a line of `type` in `colour`.
void ConvertRun(Program& p, int16_t v, int16_t e, int16_t type, int32_t colour, bool practical) {
  ElementStore& s = p.store;
  const int16_t owner = s.CurrentObject;
  int16_t start = v;
  if (s.ElemValue[v] > 0) {
    const int16_t added = InsertPenUp(p, type, v);
    if (added != 0) start = added;
  }
  Restyle(p, start, colour, type);
  const int16_t end = store::ObjectEnd(s, owner);
  for (int16_t w = start; w != e && w != end;) {
    w = s.ElemNext[w];
    s.ElemAttr[w] = colour * 10 + p.shell.layout.LineType;
    if (practical) {
      if (s.ElemType[w] == store::ElemCurveVertex) {
        if (w == e) s.ElemValue[w] = 6;
        else if (s.ElemValue[w] > 1) s.ElemValue[w] = 5;
      } else if (s.ElemType[w] == store::ElemOutlineVertex && s.ElemValue[w] != 0) {
        s.ElemValue[w] = 6;
      }
    }
    s.ElemType[w] = type;
    store::NoteKindChanged(s);
    store::StampCommandNumber(p, w);
  }
  if (e == store::ObjectEnd(s, owner)) return;
  const int16_t after = s.ElemNext[e];
  if (IsRunType(s.ElemType[after]) && s.ElemValue[after] > 0) InsertPenUp(p, s.ElemType[after], e);
}

bool ChainToNotch(Program& p, bool practical) {
  ElementStore& s = p.store;
  WorkspaceSelection& w = p.workspace.Selection;
  if (w.SelCount == 0) return false;
  ConsumeSideJournal(p);
  const auto& layout = p.shell.layout;
  const int16_t type = practical ? store::ElemNotchVertex : store::ElemSymbolVertex;
  const int32_t colour = practical ? layout.TextColour : layout.HatchColour;
  std::vector<int16_t> owners;
  for (int i = 1; i <= w.SelCount; ++i) {
    const int16_t owner = w.SelOwner[i], node = w.SelNode[i];
    if (owner != s.CurrentObject) {
      if (s.CurrentObject != 0) store::DrawObject(p, s.CurrentObject, -1);
      s.CurrentObject = owner;
    }
    if (owner == 0 || node == 0) continue;
    if (std::find(owners.begin(), owners.end(), owner) == owners.end()) owners.push_back(owner);
    p.shell.layout.LineType = static_cast<int16_t>(s.ElemAttr[node] % 10);
    if (!IsRunType(s.ElemType[node])) continue;
    const int16_t e = i < w.SelCount ? w.SelNode[i + 1] : node;
    ++i;
    ConvertRun(p, node, e, type, colour, practical);
  }
  if (practical) {
    if (s.CurrentObject != 0) store::DrawObject(p, s.CurrentObject, -1);
  } else {
    for (int16_t h : owners) {
      s.CurrentObject = h;
      ForEachVertex(s, h, [&](int16_t v) {
        p.shell.layout.LineType = static_cast<int16_t>(s.ElemAttr[v] % 10);
        store::NoteKindChanged(s);
        switch (s.ElemType[v]) {
          case store::ElemOutlineVertex:
            s.ElemAttr[v] = layout.TextColour * 10 + layout.LineType;
            if (s.ElemValue[v] != 0) s.ElemValue[v] = 6;
            s.ElemType[v] = store::ElemNotchVertex;
            break;
          case store::ElemCurveVertex: {
            s.ElemAttr[v] = layout.TextColour * 10 + layout.LineType;
            if (s.ElemValue[v] > 1) s.ElemValue[v] = 5;
            const int16_t next = s.ElemNext[v];
            if (v == store::ObjectEnd(s, h) || s.ElemType[next] != store::ElemCurveVertex || s.ElemValue[next] == 0)
              s.ElemValue[v] = 6;
            s.ElemType[v] = store::ElemNotchVertex;
            break;
          }
          case store::ElemSymbolVertex:
            s.ElemAttr[v] = layout.PatternColour * 10 + layout.LineType;
            s.ElemType[v] = store::ElemOutlineVertex;
            break;
          default: break;
        }
        store::StampCommandNumber(p, v);
        return true;
      });
      store::DrawObject(p, h, -1);
    }
  }
  s.CurrentObject = 0;
  w.SelCount = 0;
  s.InsertAnchors[1] = 0;
  return true;
}

}  // namespace

bool RunSelectionVerb(Program& p, const std::string& verb, bool& done) {
  struct Row {
    const char* verb;
    bool (*run)(Program&);
  };
  static const Row kRows[] = {
      {"FramePt", [](Program& q) { return GeometryFrame(q, store::ElemPoint); }},
      {"FrameCr", [](Program& q) { return GeometryFrame(q, store::ElemCircle); }},
      {"EachGeo", EachGeometry}, {"EachPt", EachGeometry}, {"EachLn", EachGeometry}, {"EachCr", EachGeometry},
      {"ClsSelGeo", [](Program& q) { return ClassClear(q, 2); }},
      {"FrameEle", [](Program& q) { return ElementFrame(q, true); }},
      {"FrameMerge", [](Program& q) { return ElementFrame(q, false); }},
      {"EachEle", EachElement}, {"EachSeg", EachElement}, {"EachArc", EachElement}, {"EachCir", EachElement},
      {"ContiCrv", ContinuousCurve}, {"PartCrv", PartCurve},
      {"PracChnNotch", [](Program& q) { return ChainToNotch(q, true); }},
      {"OtherChnNotch", [](Program& q) { return ChainToNotch(q, false); }},
      {"FrameNotch", [](Program& q) { return MarkFrame(q, store::ElemNotchVertex); }},
      {"FrameSymbol", [](Program& q) { return MarkFrame(q, store::ElemSymbolVertex); }},
      {"ClsSelEle", [](Program& q) { return ClassClear(q, 3); }},
      {"FramePats", ObjectFrame},
      {"SelPat", WholeObject}, {"SelPcs", WholeObject}, {"SelPdg", WholeObject}, {"SelDim", WholeObject},
      {"SelTxt", WholeObject}, {"SelHat", WholeObject},
      {"ClsSelPats", [](Program& q) { return ClassClear(q, 4); }},
  };
  for (const Row& r : kRows) {
    if (verb != r.verb) continue;
    done = r.run(p);
    return true;
  }
  return false;
}

}  // namespace tamsu::workspace
