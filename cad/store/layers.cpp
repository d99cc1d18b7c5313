// cad/store: the layer switch, the layer journals and Temp.Mac; the file
// layouts are in layers.h.
#include "cad/store/layers.h"

#include <vector>

#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/formula_lists.h"
#include "cad/store/output_device.h"
#include "cad/store/piece_output.h"
#include "cad/store/size_cache.h"
#include "cad/words/not_built.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"

namespace tamsu::store {

namespace {

std::vector<std::string> HeaderLines(const Program& p) {
  const int32_t colours[6] = {p.shell.layout.BackgroundColour, p.shell.layout.GeometryColour,
                              p.shell.layout.PatternColour,    p.shell.layout.HatchColour,
                              p.shell.layout.DimensionColour,  p.shell.layout.TextColour};
  std::vector<std::string> lines;
  for (int16_t slot = 0; slot < 6; ++slot) lines.push_back(vb::WriteRecord(int16_t{-1}, slot, colours[slot]));
  lines.push_back(vb::WriteRecord(int16_t{-6}, int16_t{0}, p.shell.layout.LineType));
  return lines;
}

void WriteHeaderLines(Program& p, vb::TextWriter& w) {
  for (const std::string& line : HeaderLines(p)) w.Print(line);
}

// The sequence field of a side-journal command record is the placeholder 0.
bool EndsWithPlaceholder(const std::string& line) {
  return line.size() >= 2 && line.back() == '0' && line[line.size() - 2] == ',';
}

}  // namespace

std::string LayerMacroFile(int16_t n) { return std::string(kTempFolder) + "Layer" + vb::CStr(n) + ".Mac"; }

void SwitchLayer(Program& p, int16_t n, int16_t noRegenerate) {
  LayerTable& lt = p.layers;
  ElementStore& s = p.store;
  if (n == 0 || n == lt.CurrentLayer) return;
  if (p.command.BusyMode != 0) return;
  // A fresh journaled layer gets its new journal before anything switches:
  // a write that fails (a full disk) leaves the old layer current. Its old
  // journal, if any, is discarded.
  const bool fresh = n >= kFirstJournaledLayer && lt.LayerPointFirst[n] == 0 && lt.LayerObjectFirst[n] == 0 &&
                     lt.LayerInUse[n] != 1;
  if (fresh) {
    vb::TextWriter w(LayerMacroFile(n), vb::TextWriter::Mode::Replace);
    WriteHeaderLines(p, w);
    w.Close();
  }
  SwapSizeGeometry(p, 1);

  lt.CurrentLayer = n;
  s.CurrentObject = 0;
  s.ClearedLastPoint = s.ClearedObject = s.ClearedObjectEnd = 0;
  s.InsertAnchors[1] = 0;
  // What could be undone, redone or retrieved belonged to the old layer's journal.
  grading::GradingState& g = p.grading;
  g.UndoTarget = g.RetrieveBase = g.RetrieveAvailable = g.RedoDepth = g.RedoOldest = 0;
  g.RedoButtonEnabled = false;

  p.command.ReplayState = {0, 0};
  s.NumberingLayer = p.command.MacroLayer = n;
  p.command.JournalLayer = n;
  if (n < kFirstJournaledLayer) return;

  p.journals.SideJournalPath = std::string(kSideJournalPath);
  p.journals.LayerMacroPath = LayerMacroFile(n);
  if (lt.LayerPointFirst[n] != 0 || lt.LayerObjectFirst[n] != 0 || lt.LayerInUse[n] == 1) {
    // The busy mode ends on the way out even when a file error ends the
    // regeneration: left at 4 it would refuse every later layer switch.
    struct BusyRegenerating {
      Program& p;
      explicit BusyRegenerating(Program& q) : p(q) { p.command.BusyMode = 4; }
      ~BusyRegenerating() { p.command.BusyMode = 0; }
    } busy(p);
    if (p.shell.UndoWindowOpen) LoadUndoList(p);
    if (p.shell.FormulaWindowOpen) LoadFormulaList(p);
    // The layer's geometry for CurrentSize comes from replaying its journal.
    if (noRegenerate == 0 && lt.RegenerateSize) lt.RegenerateSize(p, p.sizeTable.CurrentSize);
    return;
  }
  RedrawBuffers(p);
  if (lt.ResetWorkingValues) lt.ResetWorkingValues(p);
  lt.LayerCommandCount[n] = 0;
  ClearTempPoints(p);
}

void ReopenSideJournal(Program& p) {
  const int16_t layer = p.store.NumberingLayer;
  if (layer >= kFirstJournaledLayer) {
    if (p.journals.SideJournalPath.empty()) p.journals.SideJournalPath = std::string(kSideJournalPath);
    vb::TextWriter w(p.journals.SideJournalPath, vb::TextWriter::Mode::Output);
    w.Close();
    p.command.SideJournalLayer = layer;
  }
  // An emptied side journal restarts the seam edit too: nothing may be
  // built live from per-point values the journal no longer holds.
  p.command.StepFirstRunFlag = 0;
  p.seams.SeamWidthsReady = 0;
}

void CopyMacroRenumbered(Program& p) {
  std::vector<std::string> lines;
  {
    vb::TextReader r(p.journals.SideJournalPath);
    while (!r.Eof()) lines.push_back(r.LineInput());
  }
  const int32_t sequence = p.layers.LayerCommandCount[p.layers.CurrentLayer] + 1;
  vb::TextWriter w(p.journals.LayerMacroPath, vb::TextWriter::Mode::Append);
  for (std::string& line : lines) {
    if (!line.empty() && line[0] == '0' && EndsWithPlaceholder(line)) {
      line.pop_back();
      line += vb::CStr(sequence);
    }
    w.Print(line);
  }
  w.Close();
}

std::vector<std::string> LayerMacroHeaderLines(const Program& p) { return HeaderLines(p); }

void WriteLayerMacroHeader(Program& p) {
  vb::TextWriter w(p.journals.LayerMacroPath, vb::TextWriter::Mode::Append);
  WriteHeaderLines(p, w);
  w.Close();
}

void DrawLayerElements(Program& p, int16_t mode) {
  ElementStore& s = p.store;
  LayerTable& lt = p.layers;
  const int16_t l = lt.CurrentLayer;
  if (p.plot.MoldPlotMode == 1) {
    // The mold output pass lays out or writes the layer's molds (the plot
    // family's writer); without it nothing would be drawn.
    if (p.redraw.objects.WriteMoldLayer)
      p.redraw.objects.WriteMoldLayer(p, l);
    else
      words::RefuseNotBuilt(p, "plot::WritePatternPointTriples");
    return;
  }

  if (lt.LayerPointFirst[l] != 0) {
    const int16_t last = lt.LayerPointLast[l];
    if (p.shell.layout.switches.ShowLines != 0) {
      for (int16_t e = lt.LayerPointFirst[l];; e = s.ElemNext[e]) {
        DrawElement(p, e, mode != 0 ? s.ElemAttr[e] / 10 : p.shell.layout.BackgroundColour);
        if (e == last) break;
      }
    }
    if (mode == 0) {
      for (int16_t e = lt.LayerPointFirst[l];;) {
        const bool end = e == last;
        const int16_t next = s.ElemNext[e];
        DeletePoint(p, e);
        if (end) break;
        e = next;
      }
    }
  }

  if (lt.LayerObjectFirst[l] != 0) {
    const int16_t last = lt.LayerObjectLast[l];
    for (int16_t h = lt.LayerObjectFirst[l];;) {
      const int32_t endRef = s.ElemAttr[h];
      if (endRef < kElemLo || endRef > kElemHi) break;  // a broken header ends the walk
      const bool end = h == last;
      const int16_t next = s.ElemNext[static_cast<int16_t>(endRef)];
      switch (s.ElemType[h]) {
        case KindDimension:
          if (p.shell.layout.switches.ShowDimensions != 0) DrawObjectOfKind(p, h, mode);
          break;
        case KindText:
          if (p.shell.layout.switches.ShowTexts != 0) DrawObjectOfKind(p, h, mode);
          break;
        case KindHatch:
          if (p.shell.layout.switches.ShowHatches != 0) DrawObjectOfKind(p, h, mode);
          break;
        case KindPattern:
        case KindPiece:
        case KindDigitizedPiece:
          if (p.shell.layout.switches.ShowPatterns != 0 && !PlacedInPlotNest(p, l, h)) DrawObjectOfKind(p, h, mode);
          break;
        default:
          break;
      }
      if (mode == 0) DeleteObject(p, h);
      if (end) break;
      h = next;
    }
  }

  if (mode != 0 && p.shell.layout.switches.ShowLines > 0 && p.drawing.output.PlotState < 2 && p.shell.MoldWindowOpen &&
      (p.shell.ShownGradedSize == 0 || p.shell.ShownGradedSize == p.sizeTable.CurrentSize) && lt.LayerPointFirst[l] != 0) {
    for (int16_t e = lt.LayerPointFirst[l];; e = s.ElemNext[e]) {
      if (s.ElemType[e] == ElemMoldVertex || s.ElemType[e] == ElemMoldText)
        DrawElement(p, e, s.ElemAttr[e] / 10);
      if (e == lt.LayerPointLast[l]) break;
    }
  }
  if (mode == 0) lt.LayerPointCounter[l] = lt.LayerObjectCounter[l] = 0;
  if (lt.LayerPointFirst[l] == 0 && lt.LayerObjectFirst[l] == 0) lt.LayerCommandCount[l] = 0;
}

void WriteTempMacHeader(Program& p) {
  if (p.journals.TempMacHeld != 0) {
    p.journals.TempMacPending = true;
    return;
  }
  const LayerTable& lt = p.layers;
  int16_t used[6];
  for (int16_t l = kFirstJournaledLayer; l <= kLastJournaledLayer; ++l)
    used[l - kFirstJournaledLayer] = (lt.LayerPointFirst[l] != 0 || lt.LayerObjectFirst[l] != 0) ? 1 : 0;
  const std::string lines[] = {
      vb::WriteRecord(int16_t{6}, p.settings.SetupFilePath, p.sizeTable.SizeFilePath, ""),
      vb::WriteRecord(int16_t{0}, int16_t{-1}, int16_t{0}, p.files.StyleName, p.files.ExchangeBaseName,
                      p.files.GraphFileName),
      vb::WriteRecord(used[0], used[1], used[2], used[3], used[4], used[5]),
  };
  const std::string text = lines[0] + "\r\n" + lines[1] + "\r\n" + lines[2] + "\r\n";
  LayerJournals& j = p.journals;
  if (text == j.TempMacText && j.TempMacWritten.inode != 0 && platform::IdentityOf(kTempMacPath) == j.TempMacWritten)
    return;
  j.TempMacText.clear();  // until the new file is whole
  vb::TextWriter w(kTempMacPath, vb::TextWriter::Mode::Replace);
  for (const std::string& line : lines) w.Print(line);
  w.Close();
  j.TempMacText = text;
  j.TempMacWritten = platform::IdentityOf(kTempMacPath);
}

void HoldTempMac(Program& p, int16_t hold) {
  LayerJournals& j = p.journals;
  if (hold != 0) {
    ++j.TempMacHeld;
    return;
  }
  if (j.TempMacHeld > 0) --j.TempMacHeld;
  if (j.TempMacHeld != 0 || !j.TempMacPending) return;
  j.TempMacPending = false;
  WriteTempMacHeader(p);
}

TempMacHold::~TempMacHold() {
  if (!ended_ && p_.journals.TempMacHeld > 0) --p_.journals.TempMacHeld;
}

void TempMacHold::End() {
  if (ended_) return;
  ended_ = true;
  HoldTempMac(p_, 0);
}

void RegisterSizeRegenerator(Program& p, SizeRegenerator regenerate, WorkingValuesReset reset) {
  p.layers.RegenerateSize = regenerate;
  p.layers.ResetWorkingValues = reset;
}

}  // namespace tamsu::store
