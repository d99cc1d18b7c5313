// cad/digitizer: pieces of the CurrentLayer turned into digitized pieces.
// The outline-only form builds the new piece from the outline the piece
// executor loaded and journaled; the full form stores the piece's outline,
// marks, grade points, seams and symbols as a digitized piece of its own,
// journaled as a block that replays without the converted piece.
#include <string>

#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/digitizer/grade_codes.h"
#include "cad/files/files_state.h"
#include "cad/geomutil/extents.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/curves.h"
#include "cad/store/digi_lists.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/words/messages.h"

namespace tamsu::digitizer {

namespace {

constexpr int16_t kMsgTooFewToConvert = 303;  // a piece of under three outline points

bool Replaying(const Program& p) { return p.command.ReplayState[1] != 0; }

// In a version-4 drawing the new outline's numbered vertices take the
// numbers the converted piece's control points had, in order.
void KeepVertexNumbers(Program& p, int16_t h) {
  store::ElementStore& s = p.store;
  const store::TempPointList& t = p.drawing.TempPoints;
  const int16_t last = store::SectionEnd(s, h, 1);
  int16_t k = 0;
  for (int16_t e = s.ElemNext[store::ServiceElement(s, h, 4)]; e != 0; e = s.ElemNext[e]) {
    if (s.ElemType[e] == store::ElemOutlineVertex && s.ElemNumber[e] != 0 && k < t.Count) s.ElemNumber[e] = t.VertexNumber[++k];
    if (e == last || e == h) break;
  }
}

// PcsAltPdg, AllAltPdg: the TempPointList (closed, as the piece executor
// loaded it) becomes the outline of a new digitized piece, graded to the
// CurrentSize by the rules of the piece code it is about to receive.
void OutlineOnly(Program& p) {
  DigitizerState& d = p.digitizer;
  store::TempPointList& t = p.drawing.TempPoints;
  if (t.Count < 4) {  // the closing point and fewer than three others
    if (!p.command.ReplayState[0]) words::ShowMessage(p, kMsgTooFewToConvert);
    return;
  }
  const int16_t layer = p.layers.CurrentLayer;
  d.GradePieceCode = FormatGradePieceCode(static_cast<int16_t>(p.layers.LayerObjectCounter[layer] + 1));
  GradeDigitizedLists(p);
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  store::RebuildCurveObject(p, d.GradeRatioMode, store::KindDigitizedPiece);
  const int16_t h = p.store.CurrentObject;
  if (h == 0) return;  // the store is full: message 16 was shown
  if (p.files.GraphFileVersion == 4) KeepVertexNumbers(p, h);
  geomutil::UpdateObjectBounds(p, h);
  pieces::SetDefaultGrainLine(p, h);
  const store::ElementStore& s = p.store;
  if (PieceCorrection* e = d.PieceCorrections.Find(s.ElemNumber[h])) {
    const int16_t service = s.ElemNext[h];
    *e = {1.0f, 1.0f, 0.0f, (s.ElemX[h] + s.ElemY[h]) / 2, (s.ElemX[service] + s.ElemY[service]) / 2};
  }
  if (p.sizeTable.CurrentSize == p.sizeTable.BaseSize) AssignArrDigiSlot(p);
  p.command.record.CommandDone = 1;
}

// PcsAltPdg1/2, AllAltPdg1/2 for the piece of step 1. A replay rebuilds the
// digitized piece from the block and removes the piece rebuilt before it.
void FullForm(Program& p) {
  auto& in = p.command.input;
  const int16_t h = in.StepPickObject[0];
  const bool isPiece = h != 0 && p.store.ElemType[h] == store::KindPiece;
  if (Replaying(p)) {
    ReplayDigitizingBlock(p);
    if (isPiece && p.store.ElemType[h] == store::KindPiece) {
      if (p.store.CurrentObject == h) p.store.CurrentObject = 0;
      store::DeleteObject(p, h);
    }
    return;
  }
  if (!isPiece) return;
  store::TempPointList& t = p.drawing.TempPoints;
  store::LoadCurveToTempPoints(p, h);
  if (t.Count < 4) {
    // Nothing is stored or deleted: the piece stays as it is.
    store::DrawTempPoints(p, 0);
    if (!p.command.ReplayState[0]) words::ShowMessage(p, kMsgTooFewToConvert);
    return;
  }
  --t.Count;  // the closing point: the store closes the outline again
  store::CollectDigiPieceOutline(p, h);
  // The block holds the command record: the new elements take its number.
  auto& r = p.command.record;
  const int16_t recorded = r.RecordFromStep;
  r.RecordFromStep = 1;
  const bool stored = StoreDigitizedPiece(p);
  r.RecordFromStep = recorded;
  if (!stored) return;
  const int16_t made = p.store.CurrentObject;
  store::DrawTempPoints(p, 0);
  store::DeleteObject(p, h);
  p.store.CurrentObject = made;
  if (made != 0) store::LoadCurveToTempPoints(p, made);
  p.command.record.CommandDone = 1;
}

}  // namespace

void RunPieceConversion(Program& p) {
  auto& r = p.command.record;
  const std::string& v = r.CommandVerb;
  if (v == "PcsAltPdg" || v == "AllAltPdg") return OutlineOnly(p);
  if (ConversionForm(p) != 0) {
    FullForm(p);
    p.command.MacroLayer = 0;  // the block journaled the whole conversion
    return;
  }
  r.CommandDone = 1;
}

}  // namespace tamsu::digitizer
