// cad/translate: the grain line of a piece set by two points or a typed
// angle, moved by two points or snapped onto one, always laid across the
// piece from outline to outline.
#include <cmath>
#include <cstdint>
#include <string>

#include "cad/geomutil/numeric.h"
#include "cad/grading/replay.h"
#include "cad/pieces/cut_crossings.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/store/redraw.h"
#include "cad/translate/grain_form.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "geometry/tools.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr int16_t kDoubleGrainRecord = -65;
constexpr double kRadian = 0.017453292519943278;

bool IsPiece(const Program& p, int16_t h) {
  if (h == 0) return false;
  const int16_t kind = p.store.ElemType[h];
  return kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

// The shortening at each end, as a fraction of the chord.
float Shortening(float choice) {
  if (choice == 1) return 1.0f / 6;
  if (choice == 2) return 0.25f;
  return 0;
}

// The grain lines shown, and the grain palette's "View Grain" box ticked
// when the palette is shown.
void ShowGrainLines(Program& p) {
  if (p.translate.ShowGrain != 0) return;
  p.translate.ShowGrain = 1;
  platform::ui::Form* f = p.os ? platform::ui::FindForm(p.os->windows, kGrainForm) : nullptr;
  if (platform::ui::Control* box = f && f->visible ? f->Find("ViewGrain") : nullptr) box->value = 1;
}

void WriteDoubleGrainRecord(Program& p) {
  if (p.command.MacroLayer < store::kFirstJournaledLayer || Replaying(p)) return;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile,
                              {store::JournalLine().Int(kDoubleGrainRecord).Int(p.translate.DoubleGrainFlag).text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

void Centre(const Program& p, int16_t h, float& cx, float& cy) {
  const ElementStore& s = p.store;
  const int16_t e1 = s.ElemNext[h];
  cx = (s.ElemX[h] + s.ElemY[h]) / 2, cy = (s.ElemX[e1] + s.ElemY[e1]) / 2;
}

void LayAtCentre(Program& p, int16_t h, float a, float f) {
  float cx = 0, cy = 0;
  Centre(p, h, cx, cy);
  pieces::SetPointAngleAndCross(p, h, a, cx, cy, f);
}

bool HasGrainLine(const Program& p, int16_t h, bool version4) {
  const ElementStore& s = p.store;
  const int16_t g2 = store::ServiceElement(s, h, 2), g3 = s.ElemNext[g2];
  if (version4) return s.ElemValue[g2] != 0;
  return s.ElemX[g3] - s.ElemX[g2] != 0 || s.ElemY[g3] - s.ElemY[g2] != 0;
}

// -65: the arrow heads of the grain lines the next command lays.
bool ReadDoubleGrainRecord(Program& p, grading::ReplayRun&, vb::TextReader& f) {
  p.translate.DoubleGrainFlag = f.InputInteger();
  return true;
}

}  // namespace

bool Grain2PosVerb(Program& p, TransformState&) {
  const int16_t h = p.store.CurrentObject;
  if (!IsPiece(p, h)) return false;
  const float x1 = StepX(p, 1), y1 = StepY(p, 1), x2 = StepX(p, 2), y2 = StepY(p, 2);
  if ((x1 == x2 && y1 == y2) || !std::isfinite(x1 + y1 + x2 + y2)) return false;  // no direction
  ShowGrainLines(p);
  WriteDoubleGrainRecord(p);
  store::RedrawBuffers(p);
  store::DrawObject(p, h, 0);
  float a = 0;
  p.tools->Angles(x1, y1, x2, y2, a);
  if (p.translate.DoubleGrainFlag == -1) a -= 360;
  LayAtCentre(p, h, a, Shortening(StepValue(p, 3)));
  store::DrawObject(p, h, 5);
  return true;
}

bool GrainAngleVerb(Program& p, TransformState&) {
  float a = StepValue(p, 2);
  if (p.settings.AngleFactor == 1) a = static_cast<float>(a / kRadian);
  if (!std::isfinite(a)) return false;
  const float scope = StepValue(p, 1);
  const int16_t current = p.store.CurrentObject;
  if (scope == 1 && !IsPiece(p, current)) return false;  // no piece: nothing changes
  const bool version4 = p.files.GraphFileVersion == 4 && Replaying(p);
  ShowGrainLines(p);
  WriteDoubleGrainRecord(p);
  if (p.command.record.CommandVerb == "GrainAng1") {
    geomutil::NormaliseAngle(a);
    if (p.translate.DoubleGrainFlag == -1) a -= 360;
  } else if (version4) {
    p.work.LegacyGrainAngle = a;
  }
  const float f = Shortening(StepValue(p, 3));
  if (scope == 1) {
    store::DrawObject(p, current, 0);
    LayAtCentre(p, current, a, f);
    store::DrawObject(p, current, 5);
    return true;
  }
  store::ClearDrawingArea(p);
  const ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  for (int16_t h = p.layers.LayerObjectFirst[l], n = 0; h != 0 && n < 32767; ++n) {
    if (IsPiece(p, h) && (scope != 2 || !HasGrainLine(p, h, version4))) LayAtCentre(p, h, a, f);
    if (h == p.layers.LayerObjectLast[l]) break;
    h = s.ElemNext[store::ObjectEnd(s, h)];
  }
  store::RedrawAll(p);
  return true;
}

bool MoveGrainVerb(Program& p, TransformState&) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h)) return false;
  const int16_t g2 = store::ServiceElement(s, h, 2), g3 = s.ElemNext[g2];
  const float x2 = s.ElemX[g2], y2 = s.ElemY[g2], x3 = s.ElemX[g3], y3 = s.ElemY[g3];
  float dx = 0, dy = 0;
  if (p.command.record.CommandVerb == "MoveGrain") {
    dx = StepX(p, 2) - StepX(p, 1), dy = StepY(p, 2) - StepY(p, 1);
  } else {
    const float k = StepValue(p, 1);
    dx = StepX(p, 2) - (x2 + (x3 - x2) / 2 * k), dy = StepY(p, 2) - (y2 + (y3 - y2) / 2 * k);
  }
  if (!std::isfinite(dx) || !std::isfinite(dy)) return false;
  store::RedrawBuffers(p);
  store::DrawObject(p, h, 0);
  const float choice = StepValue(p, 3);
  if (choice == 3) {
    s.ElemX[g2] += dx, s.ElemY[g2] += dy;
    s.ElemX[g3] += dx, s.ElemY[g3] += dy;
  } else {
    float x = x2 + dx, y = y2 + dy;
    pieces::SetPointAngleAndCross(p, h, s.ElemValue[g2], x, y, Shortening(choice));
  }
  store::DrawObject(p, h, 5);
  store::DrawTempPoints(p, 1);
  return true;
}

void RegisterGrainRecords(Program& p) { grading::RegisterReplayRecord(p, kDoubleGrainRecord, ReadDoubleGrainRecord); }

}  // namespace tamsu::translate
