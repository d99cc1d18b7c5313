// cad/pieces: the seam's control points and the lookup of a seam vertex by
// its control number (piece_select.h).
#include "cad/pieces/piece_select.h"

#include <string>

#include "cad/command/command.h"
#include "cad/command/journal.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/picking/nearest_element.h"
#include "cad/pieces/compare_size.h"
#include "cad/pieces/pieces.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/redraw.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"

namespace tamsu::pieces {

namespace {

constexpr int kStoreRing = 65536;
constexpr int16_t kSelectionColour = 5;
constexpr int16_t kOwnColours = -1;
constexpr int16_t kPieceSearch = 6;      // the pieces of the current layer
constexpr int16_t kMsgNoCompareSize = 110;  // the piece is not in the compare size

}  // namespace

void SelectPieceUnderCursor(Program& p) {
  command::CommandState& c = p.command;
  command::CommandRecord& r = c.record;
  store::ElementStore& s = p.store;
  if (r.PreselectKind != 6) return;
  const int step = r.CurrentStep >= 1 && r.CurrentStep <= command::kMaxSteps ? r.CurrentStep - 1 : 0;
  geomutil::NearestKinds kinds;
  kinds.vertexKinds = 1;
  kinds.segmentKinds = 1;
  geomutil::FindNearestElement(p, kPieceSearch, kinds);
  const int16_t piece = c.input.StepPickObject[static_cast<size_t>(step)];
  const int16_t element = c.input.StepPickElement[static_cast<size_t>(step)];
  if (piece == 0 || s.ElemType[piece] != store::KindPiece) {
    if (s.CurrentObject == 0) command::CancelPreselection(p);
    return;
  }
  if (piece != s.CurrentObject) {
    if (s.CurrentObject != 0) {
      store::DrawTempPoints(p, 0);
      store::DrawObject(p, s.CurrentObject, kOwnColours);
      s.InsertAnchors[1] = 0;
      command::WriteJournalWord(p, "UsPcs=0" + c.SessionDateStamp);
    }
    s.CurrentObject = piece;
    store::LoadCurveToTempPoints(p, piece);
    store::DrawObject(p, piece, kSelectionColour);
    store::DrawTempPoints(p, 1);
    if (c.MacroLayer > 6) {
      int16_t& count = p.layers.LayerCommandCount[p.layers.CurrentLayer];
      count = static_cast<int16_t>(count + 1);
      try {
        store::AppendJournalLines(
            p, store::kLayerJournalFile,
            {store::JournalLine().Int(0).Str("Pcs_SelPcs").Int(1).Int(0).Int(count).text(),
             store::JournalLine().Int(6).Int(s.ElemNumber[piece]).Int(element != 0 ? s.ElemNumber[element] : 0).text()});
      } catch (const vb::Error& e) {
        words::ShowMessage(p, words::kMsgPreparedError, e.description);
      }
    }
  }
  r.PreselectKind = static_cast<int16_t>(r.PreselectKind + 100);
  if (r.CommandName.find("UsCo") != std::string::npos) {
    const int16_t kept = r.StepOps[0];
    r.StepOps[0] = -55;
    int16_t which = 1;
    MoveCompareSizePoint(p, which);
    r.StepOps[0] = kept;
    if (which == 0) {
      words::ShowMessage(p, kMsgNoCompareSize);
      command::ClearCommand(p);
    }
  }
}

void CollectPieceControlPoints(Program& p, int16_t& last, int16_t draw) {
  last = 0;
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0) return;
  last = store::SectionEnd(s, h, 2);
  if (last == 0) return;
  if (draw != 0) {
    store::DrawTempPoints(p, 0);
    store::DrawObject(p, h, kSelectionColour);
  }
  store::TempPointList& t = p.drawing.TempPoints;
  store::TempPointMoves& m = p.work.TempMoves;
  t.Count = 0;
  int16_t e = store::SectionEnd(s, h, 1);
  for (int n = 0; n < kStoreRing && e != last; ++n) {
    e = s.ElemNext[e];
    if (e == 0) break;
    if (s.ElemType[e] == store::ElemSeamVertex && s.ElemNumber[e] != 0 && t.Count < kPieceControlPoints) {
      const int i = ++t.Count;
      t.VertexElement[i] = e;
      t.VertexNumber[i] = s.ElemNumber[e];
      t.X[i] = m.OldX[i] = s.ElemX[e];
      t.Y[i] = m.OldY[i] = s.ElemY[e];
      t.PenCode[i] = store::PenDigit(s.ElemValue[e]);
      t.Fixed[i] = 1;
    }
  }
  p.seams.SeamWidthsReady = 0;
  if (draw != 0) store::DrawTempPoints(p, 1);
}

void FindPieceElementById(Program& p, int16_t n, int16_t& element) {
  element = 0;
  const store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0) return;
  const int16_t last = store::SectionEnd(s, h, 2);
  if (last == 0) return;
  const auto seamNumber = static_cast<int16_t>(n + store::kSeamNumberBase);
  int16_t e = store::SectionEnd(s, h, 1);
  for (int k = 0; k < kStoreRing && e != last; ++k) {
    e = s.ElemNext[e];
    if (e == 0) return;
    if (s.ElemNumber[e] == seamNumber || s.ElemNumber[e] == n) {
      element = e;
      return;
    }
  }
}

}  // namespace tamsu::pieces

namespace tamsu::pieces {

void DrawPointBuffer(Program& p, int16_t mode) {
  if (p.store.CurrentObject == 0) return;
  int32_t& family = p.command.record.FamilyColour;
  family = p.shell.layout.HatchColour;
  const bool v4 = p.files.GraphFileVersion == 4;
  const int16_t type = v4 ? store::ElemNotchVertex : store::ElemSymbolVertex;
  int16_t none = 0, erase = 0;
  if (mode != 0) {
    store::AuxPointBuffer& a = p.work.Aux;
    store::DrawHighlightMarkers(p, 0, none, 0, none, a.Count, erase);
    int16_t& numbering = p.store.NumberingLayer;
    int16_t& reissued = p.command.ReplayState[1];
    const int16_t keptNumbering = numbering, keptReissued = reissued;
    for (int i = 1; i <= a.Count; ++i) {
      float value = 1;
      if (i == 1) {
        value = 0;
      } else if (i == a.Count) {
        value = 6;
      } else {
        value = a.PointMark[i] != 0 ? 5.0f : 1.0f;
        if (a.SectionMark[i] != 0) value = 6;
        if (a.PointMark[i] == -1) value = 9;
      }
      if (!v4 && i > 1 && i < a.Count) {
        const bool numbered = a.PointMark[i] != 0;
        numbering = numbered ? p.command.MacroLayer : int16_t{0};
        reissued = numbered ? p.command.ReplayState[0] : int16_t{0};
      } else {
        numbering = keptNumbering;
        reissued = keptReissued;
      }
      store::AddObjectVertex(p, type, a.X[i], a.Y[i], value, 1);
    }
    numbering = keptNumbering;
    reissued = keptReissued;
    if (mode == 1) store::ClearAuxPointBuffer(p);
  } else {
    drafting::OutlineBuffer& o = p.outline;
    store::DrawHighlightMarkers(p, 0, none, o.Count, erase, 0, none);
    for (int i = 1; i <= o.Count; ++i) {
      const int16_t code = o.Pen[i];
      float value = code == 1 ? 6.0f : static_cast<float>(code);
      store::AddObjectVertex(p, type, o.X[i], o.Y[i], value, code >= 1 && code <= 8 ? int16_t{1} : int16_t{0});
    }
    store::ClearOutlineBuffer(p);
  }
  family = p.shell.layout.PatternColour;
  geomutil::UpdateObjectBounds(p, p.store.CurrentObject);
}

}  // namespace tamsu::pieces
