// cad/workspace/conversion: the conversions of the selection and the
// registration of the consuming verbs (conversion.h).
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/text_store.h"
#include "cad/grading/formula_entry.h"
#include "cad/grading/replay.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/pieces/parallel_curve.h"
#include "cad/pieces/preview_seams.h"
#include "cad/program.h"
#include "cad/seams/seams.h"
#include "cad/settings/settings.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/words/messages.h"
#include "cad/workspace/conversion/conversion.h"
#include "cad/workspace/conversion/conversion_internal.h"
#include "cad/workspace/workspace.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"

namespace tamsu::workspace {

namespace {

using store::ElementStore;

// The AuxPointBuffer's capacity: a conversion whose runs hold more is refused whole.
constexpr size_t kConversionPointLimit = 10240;

bool IsMark(int16_t type) { return type == store::ElemNotchVertex || type == store::ElemSymbolVertex; }

// ---- "EditColor" -------------------------------------------------------------------------

void EditColor(Program& p) {
  store::DrawSelectedElements(p, 5);
  ConsumeSideJournal(p);
}

// ---- "FinishSeam" ------------------------------------------------------------------------

void WriteSeamWidthRecord(Program& p) {
  if (p.command.MacroLayer <= 6) return;
  const auto& sm = p.seams;
  try {
    if (!sm.DefaultSeamFormula.empty()) {
      store::AppendJournalLines(p, store::kLayerJournalFile,
                                {store::JournalLine().Int(seams::kSeamFormulaRecord).Str(sm.DefaultSeamFormula).text()});
      if (p.shell.FormulaWindowOpen) grading::AddFormulaEntry(p, seams::kSeamFormulaRecord, 0);
    } else {
      store::AppendJournalLines(p, store::kLayerJournalFile,
                                {store::JournalLine().Int(seams::kSeamWidthRecord).Single(sm.DefaultSeamWidth).text()});
    }
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  settings::FlushPendingJournalMark(p);
}

// The name a message gives a piece: its name label, else its number.
std::string PieceName(Program& p, int16_t h) {
  const ElementStore& s = p.store;
  std::string text;
  try {
    text = geomutil::ReadTextRecord(p, s.ElemX[store::ServiceElement(s, h, 4)]);
  } catch (const vb::Error&) {
    text.clear();
  }
  float size = 0, angle = 0, x = 0, y = 0;
  int32_t colour = 0;
  if (!text.empty()) store::DrawElementText(p, store::kTextSplit, text, size, angle, x, y, colour);
  return text.empty() ? "#" + std::to_string(s.ElemNumber[h]) : text;
}

// The seam of piece h built again at the default width. The new seam is
// built before the old one goes: false, and the piece as it was, when the
// offset cannot be built.
bool FinishPieceSeam(Program& p, int16_t h) {
  ElementStore& s = p.store;
  s.CurrentObject = h;
  store::LoadCurveToTempPoints(p, h);
  pieces::SetSeamWidths(p, p.seams.DefaultSeamWidth);
  int16_t mode = 1, first = 0, last = 0;
  // A piece without outline points has no offset (the builder would work
  // on what its buffers held before).
  const bool built = p.drawing.TempPoints.Count > 0 && pieces::BuildCutLine(p, mode, first, last) &&
                     p.work.Aux.Count > 0;
  p.seams.SeamWidthsReady = 0;
  if (!built) return false;
  store::DrawObject(p, h, 0);
  store::DeletePieceSection(p, h, store::kDeleteSeams);
  s.CurrentObject = h;
  s.InsertAnchors[1] = 0;
  p.command.record.FamilyColour = p.shell.layout.DimensionColour;
  seams::AddBufferVertices(p, store::ElemSeamVertex);
  // The buffers' markers erased and the buffers emptied, as RedrawBuffers
  // does, but the selection kept: the next selected piece is finished too.
  int16_t chain = 0, outline = 0, aux = 0;
  store::DrawHighlightMarkers(p, p.work.Chain.Count, chain, p.outline.Count, outline, p.work.Aux.Count, aux);
  store::ClearWorkBuffers(p, 1, 2, 1);
  store::DrawTempPoints(p, 0);
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, -1);
  return true;
}

void FinishSeam(Program& p) {
  ConsumeSideJournal(p);
  WriteSeamWidthRecord(p);
  const int16_t lineType = p.shell.layout.LineType;
  const WorkspaceSelection& w = p.workspace.Selection;
  std::string failed;
  for (int k = 1; k <= w.SelCount; ++k) {
    const int16_t h = w.SelOwner[k];
    if (h == 0 || w.SelNode[k] != 0) continue;
    const int16_t kind = p.store.ElemType[h];
    if (kind != store::KindPiece && kind != store::KindDigitizedPiece) continue;
    if (!FinishPieceSeam(p, h)) failed += (failed.empty() ? "" : ", ") + PieceName(p, h);
  }
  p.shell.layout.LineType = lineType;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  p.store.CurrentObject = 0;
  if (!failed.empty()) words::ShowMessage(p, kMsgSeamNotBuilt, failed);
}

// ---- "SymToPcs", "NocToPcs", "SymToPcs+PcsToSti" ------------------------------------------------

struct BufferPoint {
  float x = 0, y = 0;
  bool control = false, corner = false;
};

// Every mark entry's run, in order; other entries are passed over. The
// owner of the last mark entry is the source piece.
std::vector<BufferPoint> CollectMarks(const Program& p, int16_t& source) {
  const ElementStore& s = p.store;
  const WorkspaceSelection& w = p.workspace.Selection;
  std::vector<BufferPoint> pts;
  source = 0;
  for (int k = 1; k <= w.SelCount; ++k) {
    const int16_t v = w.SelNode[k];
    if (v == 0 || w.SelOwner[k] == 0 || !IsMark(s.ElemType[v])) continue;
    source = w.SelOwner[k];
    pts.push_back({s.ElemX[v], s.ElemY[v], true, true});
    for (int16_t e = s.ElemNext[v]; s.ElemType[e] == store::ElemSymbolVertex; e = s.ElemNext[e]) {
      const long code = std::lround(s.ElemValue[e]) % 10;
      if (code == 0) break;
      const bool corner = code == 6 || code == 8;
      pts.push_back({s.ElemX[e], s.ElemY[e], corner || code == 5 || code == 7, corner});
      if (pts.size() > kConversionPointLimit) return pts;  // refused whole by the caller
    }
    pts.back().control = pts.back().corner = true;
  }
  return pts;
}

// Only the mark entries stay in the selection; the others are drawn in
// their own colours and leave it, so that the deletion takes the marks alone.
void KeepOnlyMarks(Program& p) {
  WorkspaceSelection& w = p.workspace.Selection;
  const ElementStore& s = p.store;
  const auto all = std::make_unique<WorkspaceSelection>(w);
  const auto mark = [&](int k) {
    return all->SelNode[k] != 0 && all->SelOwner[k] != 0 && IsMark(s.ElemType[all->SelNode[k]]);
  };
  for (bool marks : {false, true}) {
    int n = 0;
    for (int k = 1; k <= all->SelCount; ++k) {
      if (mark(k) != marks) continue;
      ++n;
      w.SelNode[n] = all->SelNode[k], w.SelOwner[n] = all->SelOwner[k], w.SelTag[n] = all->SelTag[k];
      w.SelAux[n] = all->SelAux[k];
    }
    w.SelCount = static_cast<int16_t>(n);
    if (!marks && n > 0) store::DrawSelectedElements(p, 0);
  }
}

void AddOutlineVertex(Program& p, const BufferPoint& b, float value, bool numbered, bool drawn) {
  if (numbered) {
    store::AddObjectVertex(p, store::ElemOutlineVertex, b.x, b.y, value, drawn ? 1 : 0);
    return;
  }
  store::NumberingSuspended own(p);
  const int16_t v = store::AddObjectVertexCarryingNumber(p, store::ElemOutlineVertex, b.x, b.y, value, 0);
  if (v != 0 && drawn) store::DrawElement(p, v, p.store.ElemAttr[v] / 10);
}

// The rest of the source piece moves to the new one: its outline becomes
// the new piece's seam line, every other vertex keeps its type.
void MoveRestOfPiece(Program& p, int16_t source) {
  ElementStore& s = p.store;
  const int32_t colour = p.command.record.FamilyColour;
  const int16_t end = store::ObjectEnd(s, source);
  for (int16_t e = store::ServiceElement(s, source, 4); e != end;) {
    e = s.ElemNext[e];
    const int32_t attr = s.ElemAttr[e];
    p.shell.layout.LineType = static_cast<int16_t>(attr % 10);
    int16_t type = s.ElemType[e];
    if (type == store::ElemOutlineVertex) {
      type = store::ElemSeamVertex;
      p.command.record.FamilyColour = p.shell.layout.DimensionColour;
    } else {
      p.command.record.FamilyColour = attr / 10;
    }
    float value = s.ElemValue[e];
    store::AddObjectVertex(p, type, s.ElemX[e], s.ElemY[e], value, 0);
  }
  p.command.record.FamilyColour = colour;
}

bool PieceConversion(Program& p, bool toSeamLine) {
  ElementStore& s = p.store;
  if (p.workspace.Selection.SelCount == 0) {
    ConsumeSideJournal(p);
    return false;
  }
  int16_t source = 0;
  const std::vector<BufferPoint> pts = CollectMarks(p, source);
  if (pts.size() > kConversionPointLimit) {  // before anything moves: the selection stays as it was
    p.command.MacroLayer = 0;
    words::ShowMessage(p, kMsgConversionTooLong);
    return false;
  }
  ConsumeSideJournal(p);
  if (pts.empty()) return false;
  store::DrawTempPoints(p, 0);
  store::DrawObject(p, source, 0);
  store::BeginObject(p, store::KindPiece);
  const int16_t h = s.CurrentObject;
  if (h == 0) {
    store::DrawObject(p, source, -1);
    return false;
  }
  // The source's curve sections, and its annotation label in a record of its own.
  s.ElemValue[h] = s.ElemValue[source];
  const float annotation = s.ElemValue[store::ServiceElement(s, source, 4)];
  if (annotation != 0) {
    try {
      const std::string text = geomutil::ReadTextRecord(p, annotation);
      s.ElemValue[store::ServiceElement(s, h, 4)] = geomutil::WriteNewTextRecord(p, text);
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
    }
  }
  const size_t n = pts.size();
  AddOutlineVertex(p, pts[0], 0, true, false);
  for (size_t i = 1; i + 1 < n; ++i) {
    if (pts[i].x == pts[i - 1].x && pts[i].y == pts[i - 1].y) continue;
    AddOutlineVertex(p, pts[i], pts[i].corner ? 2.0f : 1.0f, pts[i].control, true);
  }
  AddOutlineVertex(p, pts[n - 1], 2, true, true);
  if (pts[n - 1].x != pts[0].x || pts[n - 1].y != pts[0].y) AddOutlineVertex(p, pts[0], 2, true, true);
  geomutil::UpdateObjectBounds(p, h);
  s.ElemValue[store::ServiceElement(s, h, 2)] = s.ElemValue[store::ServiceElement(s, source, 2)];
  pieces::SetPointAngleAtMidpoint(p, h);
  // The converted marks leave their piece.
  KeepOnlyMarks(p);
  s.CurrentObject = source;
  store::DrawSelectedElements(p, -1);
  store::DeleteMarkedObjects(p);
  s.CurrentObject = h;
  if (toSeamLine) {
    MoveRestOfPiece(p, source);
  } else {
    geomutil::UpdateObjectBounds(p, source);
    store::DrawObject(p, source, -1);
  }
  geomutil::UpdateObjectBounds(p, h);
  store::DrawObject(p, h, -1);
  s.CurrentObject = 0;
  if (toSeamLine) store::DeleteObject(p, source);
  return true;
}

// -80: the four options of the transform that follows.
bool OptionsRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  WorkspaceState& ws = p.workspace;
  ws.KeepSelection = f.InputInteger();
  ws.DuplicateWorkspace = f.InputInteger();
  ws.RepeatCount = std::max<int16_t>(1, f.InputInteger());
  ws.ElementMergeOption = f.InputInteger();
  return true;
}

bool RunConsumingVerb(Program& p, const std::string& verb, bool& done) {
  if (verb == "Repeat") {
    RepeatVerb(p);
    done = true;
    return true;
  }
  return TransformVerb(p, verb, done) || ConversionVerb(p, verb, done);
}

}  // namespace

bool ConversionVerb(Program& p, const std::string& verb, bool& done) {
  if (verb == "EditColor") {
    EditColor(p);
    done = true;
  } else if (verb == "FinishSeam") {
    FinishSeam(p);
    done = true;
  } else if (verb == "SymToPcs" || verb == "NocToPcs") {
    done = PieceConversion(p, false);
  } else if (verb == "SymToPcs+PcsToSti") {
    done = PieceConversion(p, true);
  } else {
    return false;
  }
  return true;
}

void RegisterConversionCommands(Program& p) {
  p.workspace.ConsumingVerbs = RunConsumingVerb;
  grading::RegisterReplayRecord(p, -80, OptionsRecord);
}

}  // namespace tamsu::workspace
