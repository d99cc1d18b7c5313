// cad/pieces: piece selection and the removal of pieces and of their marks
// (piece_marks.h).
#include "cad/pieces/piece_marks.h"

#include "cad/command/journal.h"
#include "cad/geomutil/extents.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"

namespace tamsu::pieces {

namespace {

constexpr int kStoreRing = 65536;
constexpr int16_t kSelectionColour = 5;

int16_t Code(const store::ElementStore& s, int16_t e) { return store::PenDigit(s.ElemValue[e]); }

}  // namespace

void SelectPiece(Program& p, int16_t piece) {
  p.store.CurrentObject = piece;
  store::LoadCurveToTempPoints(p, piece);
  store::DrawObject(p, piece, kSelectionColour);
  store::DrawTempPoints(p, 1);
  if (p.drawing.output.PlotState <= 1 && p.shell.MoldWindowOpen) store::DrawTemplate(p, 1);
}

void ReleaseCurrentPiece(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0) return;
  geomutil::UpdateObjectBounds(p, h);
  store::DrawTempPoints(p, 0);
  store::DrawObject(p, h, -1);
  s.InsertAnchors[1] = 0;
  s.CurrentObject = 0;
  command::WriteJournalWord(p, "UsPat=0");
}

void DeleteAllPieces(Program& p) { store::DeleteObjectsOfKind(p, store::KindPiece); }

void DeleteSeam(Program& p, int16_t piece) { store::DeletePieceSection(p, piece, store::kDeleteSeams); }
void DeleteNotches(Program& p, int16_t piece) { store::DeletePieceSection(p, piece, store::kDeleteNotches); }
void DeleteSymbols(Program& p, int16_t piece) { store::DeletePieceSection(p, piece, store::kDeleteSymbols); }
void DeleteSymbolsKeepTexts(Program& p, int16_t piece) {
  store::DeletePieceSection(p, piece, store::kDeleteSymbolsKeepTexts);
}

bool CollectMarkRun(Program& p, int16_t vertex, bool notch, MarkRun& run) {
  store::ElementStore& s = p.store;
  const int16_t type = notch ? store::ElemNotchVertex : store::ElemSymbolVertex;
  if (vertex == 0 || s.ElemType[vertex] != type) return false;
  // The run start: back from the vertex while the vertices go on a run.
  int16_t start = vertex;
  for (int n = 0; n < kStoreRing && s.ElemType[start] == type && Code(s, start) != 0; ++n) start = s.ElemPrev[start];
  if (start == 0 || s.ElemType[start] != type) return false;  // a run without its start
  // Its length, before anything is changed.
  int length = 1;
  for (int16_t v = s.ElemNext[start]; v != 0 && s.ElemType[v] == type && Code(s, v) != 0; v = s.ElemNext[v]) {
    if (++length > kMarkRunCapacity) return false;
  }

  store::AuxPointBuffer& a = p.work.Aux;
  store::ClearAuxPointBuffer(p);
  run.Saved.clear();
  run.First = run.Last = start;
  a.Count = 1;
  run.Saved.push_back(s.ElemValue[start]);
  s.ElemValue[start] = 0;
  a.X[1] = s.ElemX[start];
  a.Y[1] = s.ElemY[start];
  a.SectionMark[1] = 1;
  a.PointMark[1] = 1;
  for (int16_t v = s.ElemNext[start]; v != 0 && s.ElemType[v] == type && Code(s, v) != 0; v = s.ElemNext[v]) {
    const int16_t c = Code(s, v);
    const int i = ++a.Count;
    a.X[i] = s.ElemX[v];
    a.Y[i] = s.ElemY[v];
    a.SectionMark[i] = (c == 6 || c == 8) ? 1 : 0;
    a.PointMark[i] = (c == 5 || c == 7 || c == 6 || c == 8) ? 1 : 0;
    a.FixedMark[i] = 0;
    run.Saved.push_back(s.ElemValue[v]);
    s.ElemValue[v] = 0;
    run.Last = v;
  }
  a.SectionMark[a.Count] = 1;
  a.PointMark[a.Count] = 1;
  return true;
}

void RemoveMarkRun(Program& p, MarkRun& run) {
  store::ElementStore& s = p.store;
  if (run.First != 0) {
    const int16_t before = s.ElemPrev[run.First];
    const int16_t type = s.ElemType[run.First];
    int16_t deleted = run.First;
    store::DeleteObjectVertex(p, deleted);
    for (int n = 0; n < kMarkRunCapacity && deleted != run.Last; ++n) {
      deleted = s.ElemNext[before];
      if (deleted == 0 || s.ElemType[deleted] != type) break;  // the run ended early: nothing else goes
      store::DeleteObjectVertex(p, deleted);
    }
  }
  run.First = run.Last = 0;
}

}  // namespace tamsu::pieces
