// marker/command: the engine's own keywords, and the rows of the owners not
// built yet (engine.h).
#include <algorithm>
#include <cmath>
#include <string>

#include "marker/command/assortment.h"
#include "marker/command/auto_lay.h"
#include "marker/command/engine.h"
#include "marker/command/panel_commands.h"
#include "marker/program.h"
#include "marker/view/redraw.h"
#include "marker/words/words.h"

namespace marker::command {

namespace {

float Value(const Program& p, int step) { return p.steps.Value[static_cast<size_t>(step)]; }

void Redraw(Program& p) {
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
}

void Assortment(Program& p) { RunAssortment(p); }

void LoadRotAng(Program& p) {
  p.shell.settings.LoadRotation = Value(p, 1);
  words::UpdateRotateCaption(p);
}

// A measure: drawn, then kept as the newest of the last six.
void Measure(Program& p, int16_t mode) {
  view::DrawMarkerMeasures(p, mode);
  StoredMeasures& sm = p.measures;
  size_t at = 1;
  while (at <= kStoredMeasures && sm.Mode[at] != 0) ++at;
  if (at > kStoredMeasures) {
    for (size_t k = 1; k < kStoredMeasures; ++k) sm.Mode[k] = sm.Mode[k + 1], sm.X[k] = sm.X[k + 1], sm.Y[k] = sm.Y[k + 1];
    at = kStoredMeasures;
  }
  sm.Mode[at] = mode;
  for (size_t j = 1; j <= 3; ++j) sm.X[at][j] = p.steps.PickX[j], sm.Y[at][j] = p.steps.PickY[j];
}
void MeaHorizontal(Program& p) { Measure(p, 1); }
void MeaVertical(Program& p) { Measure(p, 2); }
void MeaSlant(Program& p) { Measure(p, 3); }

void GridVal(Program& p) {
  if (Value(p, 1) <= 0) return;  // the window asks with the rule "> 0"
  p.shell.settings.PartGridSize = Value(p, 1);
  if (p.shell.settings.PartViewGrid != 0) Redraw(p);
}

void EndRangeGp(Program& p) {
  const placement::MarkerSelection& sel = p.selection;
  PieceRangeGroups& r = p.ranges;
  if (sel.Count < 2 || sel.Count > kMaxRangeGroups || r.Count >= kMaxRangeGroups) return;
  auto& g = r.Groups[static_cast<size_t>(++r.Count)];
  g.fill(0);
  g[0] = sel.Count;
  for (int16_t k = 1; k <= sel.Count; ++k) g[static_cast<size_t>(k)] = sel.Pieces[static_cast<size_t>(k)];
}

void RedoAllow(Program& p) {
  p.gaps.Count = 0;
  p.gaps.PieceGapSetting = 0;
}

void AllAllowOver(Program& p) {
  PieceGapTable& g = p.gaps;
  g.Count = 0;
  g.PieceGapSetting = -1;
  g.Value[1] = Value(p, 1);
}

void PcsAllowOver(Program& p) {
  const files::MarkerPieceSet& m = p.pieces;
  const int16_t k = m.CurrentMarkerPiece;
  if (k < 1 || k > m.MarkerPieceCount) return;
  const files::MarkerPiece& mp = m.MarkerPieceTable[static_cast<size_t>(k)];
  // The allowance is the command's typed value; its piece step comes first.
  float v = Value(p, 1);
  for (int step = 1; step <= p.steps.StepCount; ++step)
    if (p.steps.Kind[static_cast<size_t>(step)] == kStepValue) {
      v = Value(p, step);
      break;
    }
  const float third = std::min(mp.PlacedXMax - mp.PlacedXMin, mp.PlacedYMax - mp.PlacedYMin) / 3;
  if (std::fabs(v) > third) return;
  PieceGapTable& g = p.gaps;
  for (int16_t e = 1; e <= g.Count; ++e)
    if (g.Piece[static_cast<size_t>(e)] == k) {
      g.Value[static_cast<size_t>(e)] = v;
      return;
    }
  if (g.Count >= kMaxPieceGaps) return;
  ++g.Count;
  g.Piece[static_cast<size_t>(g.Count)] = k;
  g.Value[static_cast<size_t>(g.Count)] = v;
}

// A start and a step distance: the start becomes the origin, the distance
// adds to the pitch, and the new pitch is one more offset of the repeat.
void Lattice(Program& p, float& origin, float& pitch, std::array<float, 17>& offsets, int16_t& count) {
  const float start = Value(p, 1), step = Value(p, 2);
  if (start < 0 || step <= 0) return;
  if (start > 0) origin = start;
  pitch += step;
  if (count < 16) offsets[static_cast<size_t>(++count)] = pitch;
  std::array<int16_t, 3>& options = p.shell.settings.LatticeOptions;
  if (options[1] == 0) options[1] = 1;
  Redraw(p);
}
// "LatticeY" lays the lines across x, "LatticeX" those across y.
void LatticeY(Program& p) {
  MarkerLattice& l = p.lattice;
  Lattice(p, l.XOrigin, l.XPitch, l.XOffsets, l.XOffsetCount);
}
void LatticeX(Program& p) {
  MarkerLattice& l = p.lattice;
  Lattice(p, l.YOrigin, l.YPitch, l.YOffsets, l.YOffsetCount);
}

void DspCodeArr(Program& p) {
  p.display.DspCodeLine = static_cast<int16_t>(std::clamp(Value(p, 1), 0.0f, 3.0f));
  Redraw(p);
}
void DspNumArr(Program& p) {
  p.display.DspNumberLine = static_cast<int16_t>(std::clamp(Value(p, 1), 0.0f, 3.0f));
  Redraw(p);
}

void DspStock(Program& p) {
  const int16_t text = static_cast<int16_t>(Value(p, 1));
  const int16_t position = static_cast<int16_t>(std::clamp(Value(p, 2), 0.0f, 254.0f));
  if (text < 1 || text > 3) return;
  p.shell.settings.StockLabelOption = static_cast<int16_t>(position + 1 + (text - 1) * 256);
}

void PaperRotateChk(Program& p) {
  const int16_t v = static_cast<int16_t>(Value(p, 1));
  if (v >= 0 && v <= 2) p.shell.settings.PlotPaperRotation = static_cast<int16_t>(v == 0 ? 0 : v == 1 ? 90 : 270);
}

// One bed more after the last: both sides at least 10, the bed within the
// marker's length limit; the command then asks for the next one.
void BedLW(Program& p) {
  MarkerFabric& f = p.fabric;
  MarkerStepTable& s = p.steps;
  const float length = Value(p, 1), width = Value(p, 2);
  const float before = s.ReplaceBeds == 1 ? 0 : f.TotalBedLength;  // "Bed L/W" replaces the beds there
  const bool fits = length >= 10 && width >= 10 && before + length <= f.MarkerLengthLimit;
  if (!fits) {
    s.RepeatStep = 0;
    return;
  }
  if (s.ReplaceBeds == 1) {
    s.ReplaceBeds = 0;
    f.BedCount = 0;
    f.BedLength.fill(0);
    f.BedWidth.fill(0);
    f.TotalBedLength = 0;
    f.CurrentBed = 0;
    Redraw(p);  // the old beds' lines go
  }
  if (f.BedCount < kMaxBeds) {
    ++f.BedCount;
    f.BedLength[static_cast<size_t>(f.BedCount)] = length;
    f.BedWidth[static_cast<size_t>(f.BedCount)] = width;
    f.TotalBedLength += length;
  }
  words::LoadMarkerCommandWords(p, 2, 1);
  s.RepeatStep = 1;
}

struct OwnRow {
  const char* keyword;
  MarkerCommandRoutine run;
};
constexpr OwnRow kOwn[] = {
    {"Assortment", Assortment},     {"LoadRotAng", LoadRotAng},     {"MeaHorizontal", MeaHorizontal},
    {"MeaVertical", MeaVertical},   {"MeaSlant", MeaSlant},         {"GridVal", GridVal},
    {"EndRangeGp", EndRangeGp},     {"RedoAllow", RedoAllow},       {"AllAllowOver", AllAllowOver},
    {"PcsAllowOver", PcsAllowOver}, {"LatticeX", LatticeX},         {"LatticeY", LatticeY},
    {"DspCodeArr", DspCodeArr},     {"DspNumArr", DspNumArr},       {"DspStock", DspStock},
    {"BedLW", BedLW},               {"PaperRotateChk", PaperRotateChk},
};

// The keywords whose owners are not built yet, by the routine they call.
struct OwnerRow {
  const char* keyword;
  const char* owner;
};
constexpr OwnerRow kOwners[] = {
    {"HPGLAddText", "exchange::MkExportHpglPieces"},
};

}  // namespace

void RegisterMarkerCommands(Program& p) {
  MarkerCommandTables& t = p.commandTables;
  for (const OwnerRow& r : kOwners) {
    bool known = false;
    for (const MarkerKeywordRow& k : t.keywords) known = known || k.keyword == r.keyword;
    if (!known) t.keywords.push_back({r.keyword, nullptr, r.owner});
  }
  for (const OwnRow& r : kOwn) SetMarkerKeyword(p, r.keyword, r.run);
  RegisterPanelCommands(p);
  RegisterAutoLay(p);
}

}  // namespace marker::command
