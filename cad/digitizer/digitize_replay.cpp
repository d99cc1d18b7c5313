// cad/digitizer: the replay of a digitizing block: the re-issued verb reads
// its coded records on in the journal the replay lends it and does again
// what they record, without the tablet or the screen.
#include <string>

#include "cad/command/executors.h"
#include "cad/digitizer/digitize_internal.h"
#include "cad/digitizer/digitizer.h"
#include "cad/files/exchange_pieces.h"
#include "cad/geomutil/lookups.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/digi_lists.h"
#include "cad/store/element_store.h"
#include "cad/store/output_device.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "common/vb_text_file.h"

namespace tamsu::digitizer {

namespace {

bool RunTranslation(Program& p) {
  const command::Executor run = p.command.executors[command::ExecutorId::RunTranslationCommand];
  if (!run) {
    words::RefuseNotBuilt(p, "translate::RunTranslationCommand");
    return false;
  }
  p.command.record.CommandDone = 0;
  run(p);
  return p.command.record.CommandDone != 0;
}

class BlockReader {
 public:
  BlockReader(Program& p, vb::TextReader& f) : p_(p), f_(f) {}

  // False when a record named a piece the layer does not hold.
  bool Run() {
    std::string code;
    bool done = true;
    while (code != "CE" && !f_.Eof()) {
      code = f_.InputString();
      if (code.find(':') != std::string::npos || code == "BF") {
        files::ImportExchangePieces(p_, code, f_);
      } else {
        for (int k = 0; k < 4; ++k) f_.InputInteger();
      }
      if (code == "XS" || code == "XD") done = Piece(code == "XD") && done;
      else if (code == "FP") ControlPoints(), RunTranslation(p_);
      else if (code == "MI") ControlPoints(), RunTranslation(p_), Registered();
      else if (code == "CP") Points(), RunTranslation(p_), Registered();
      else if (code == "TY") p_.files.StyleName = Text();
      else if (code == "AF") p_.command.input.StepText[0] = Text(), RunTranslation(p_);
      else if (code == "AG") Value(), RunTranslation(p_);
    }
    return done;
  }

 private:
  // "XS" selects, "XD" deletes the piece of the record's number.
  bool Piece(bool remove) {
    int16_t kind = 0, number = 0, a = 0, b = 0, c = 0;
    f_.Input(kind, number, a, b, c);
    auto& in = p_.command.input;
    const int16_t h = geomutil::FindObjectByNumber(p_, number);
    if (h == 0 || p_.store.ElemType[h] != store::KindDigitizedPiece) return false;
    in.StepPickObject[0] = h;
    in.StepPickObject2[0] = 0;
    p_.store.CurrentObject = h;
    store::LoadCurveToTempPoints(p_, h);
    store::CollectDigiPieceOutline(p_, h);
    DigitizerState& d = p_.digitizer;
    FindArrDigiSlot(p_, number);
    if (!remove) return true;
    if (d.CurrentArrDigiSlot != 0 && p_.sizeTable.CurrentSize == p_.sizeTable.BaseSize) {
      d.ArrDigiSlots.SlotPiece[static_cast<size_t>(d.ArrDigiSlots.CurrentFrame)]
                              [static_cast<size_t>(d.CurrentArrDigiSlot)] = 0;
      d.CurrentArrDigiSlot = 0;
    }
    store::DrawTempPoints(p_, 0);
    auto& counter = p_.layers.LayerObjectCounter[p_.layers.CurrentLayer];
    if (p_.command.record.CommandVerb == "DelPdg1" && counter == number) --counter;
    store::DeleteObject(p_, h);
    p_.store.CurrentObject = 0;
    return true;
  }

  void ControlPoints() {
    auto& in = p_.command.input;
    for (int s = 0; s < 2; ++s) {
      int16_t kind = 0, point = 0, id = 0, a = 0, b = 0;
      f_.Input(kind, point, id, a, b);
      in.StepElement[s] = point;
      // The record names the vertex by its number, as the pick took it: the
      // place in the list may have moved since, and element ids are not kept
      // from one replay to the next.
      const store::TempPointList& t = p_.drawing.TempPoints;
      for (int16_t i = 1; i <= t.Count; ++i)
        if (t.VertexNumber[i] == id && id != 0) {
          in.StepElement[s] = i;
          break;
        }
      in.StepElementNumber[s] = id;
    }
  }

  void Points() {
    auto& in = p_.command.input;
    for (int s = 0; s < 2; ++s) {
      int16_t kind = 0, a = 0, b = 0;
      f_.Input(kind, in.StepX[s], in.StepY[s], a, b);
    }
  }

  std::string Text() {
    int16_t kind = 0, a = 0, b = 0, c = 0;
    std::string text;
    f_.Input(kind, text, a, b, c);
    return text;
  }

  void Value() {
    auto& in = p_.command.input;
    int16_t kind = 0, a = 0, b = 0, c = 0;
    f_.Input(kind, in.StepValue[1], a, b, c);
    in.StepValue[0] = 1;
    in.StepValue[2] = 1;
  }

  // The new piece of a mirror or copy keeps its correction and, at the
  // base size, gets a slot.
  void Registered() {
    const int16_t h = p_.store.CurrentObject;
    if (h == 0) return;
    if (PieceCorrection* e = p_.digitizer.PieceCorrections.Find(p_.store.ElemNumber[h])) {
      const auto& q = p_.viewScale.PreparedScaleCorrection;
      *e = {q.Factor, q.Cos, q.Sin, q.OriginX, q.OriginY};
    }
    if (p_.sizeTable.CurrentSize == p_.sizeTable.BaseSize) AssignArrDigiSlot(p_);
  }

  Program& p_;
  vb::TextReader& f_;
};

}  // namespace

void ReplayDigitizingBlock(Program& p) {
  auto& r = p.command.record;
  vb::TextReader* journal = p.grading.ReplayJournal;
  if (!journal) {
    // Re-issued outside a replay of a journal: there is no block to read.
    r.CommandDone = 1;
    return;
  }
  const bool found = BlockReader(p, *journal).Run();
  // A piece the layer does not hold: nothing was done, and the replay asks.
  r.CommandDone = found ? 1 : 0;
}

}  // namespace tamsu::digitizer
