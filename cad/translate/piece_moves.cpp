// cad/translate: whole pieces moved, turned, copied, enlarged, mirrored and
// placed by two pairs of points.
//
// Every verb plans its whole change first (the new positions, the rewritten
// label and text records) and refuses before touching anything when a
// result is not a finite number, the store or the text store has no room,
// or no piece is selected: a refusal leaves the drawing, the journal and
// Text.fil as they were.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/mouse_pick.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/element_texts.h"
#include "cad/store/output_device.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "geometry/tools.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr double kDegree = 3.14159265358979 / 180;
constexpr int16_t kSelected = 5;
constexpr int32_t kNoColour = std::numeric_limits<int32_t>::min();

struct XY {
  float x = 0, y = 0;
};

bool Finite(float v) { return std::isfinite(v); }
bool Finite(XY q) { return std::isfinite(q.x) && std::isfinite(q.y); }

bool IsPiece(const Program& p, int16_t h) {
  if (h == 0) return false;
  const int16_t kind = p.store.ElemType[h];
  return kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

void SetTurn(TransformState& t, float degrees) {
  t.TurnAngle = degrees;
  t.TurnCos = static_cast<float>(std::cos(degrees * kDegree));
  t.TurnSin = static_cast<float>(std::sin(degrees * kDegree));
}

XY RotateTextPoint(const TransformState& t, float x, float y) {
  const float dx = x - t.RefX, dy = y - t.RefY;
  return {dx * t.TurnCos - dy * t.TurnSin + t.RefX, dx * t.TurnSin + dy * t.TurnCos + t.RefY};
}

XY ScaleTextPoint(const TransformState& t, float x, float y) {
  return {(x - t.ScaleX) * t.ScaleFactor + t.ScaleX, (y - t.ScaleY) * t.ScaleFactor + t.ScaleY};
}

// The point transform of the verb, by its text mode.
XY Map(Program& p, const TransformState& t, float x, float y) {
  switch (t.TextTransformMode) {
    case kTextMoved: return {x + t.RefX, y + t.RefY};
    case kTextTurned: return RotateTextPoint(t, x, y);
    case kTextScaled: return ScaleTextPoint(t, x, y);
    case kTextMirrored: {
      float x2 = x, y2 = y;
      p.tools->Mirror(3, x, y, x2, y2);
      return {x2, y2};
    }
    case kTextPlaced: {
      float x2 = x, y2 = y;
      p.tools->Depend(4, x, y, x2, y2);
      return {x2, y2};
    }
    default: return {x, y};
  }
}

// The grain angle: turned or mirrored into 0..360, a double-headed grain
// (below 0) keeping its sign.
float GrainAngle(const TransformState& t, float a) {
  float m = a;
  if (t.TextTransformMode == kTextTurned || t.TextTransformMode == kTextPlaced) m = a + t.TurnAngle;
  else if (t.TextTransformMode == kTextMirrored) m = 2 * t.AxisAngle - a;
  else return a;
  geomutil::NormaliseAngle(m);
  return a < 0 ? m - 360 : m;
}

// One record the verb writes: its number and its text.
struct RecordWrite {
  float number = 0;
  std::string text;
};

// Writes the records in order; on a failing write the ones written get their
// old texts back (when they had one) and the failure is told.
bool WriteRecords(Program& p, const std::vector<RecordWrite>& writes, const std::vector<std::string>& before) {
  size_t done = 0;
  try {
    for (; done < writes.size(); ++done) geomutil::WriteTextRecord(p, writes[done].number, writes[done].text);
    return true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
  try {
    for (size_t i = 0; i < done && i < before.size(); ++i) geomutil::WriteTextRecord(p, writes[i].number, before[i]);
  } catch (const vb::Error&) {
    // The first failure was told; the file is beyond repair here.
  }
  return false;
}

bool ReadRecord(Program& p, float n, std::string& out) {
  try {
    out = geomutil::ReadTextRecord(p, n);
    return true;
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
}

// The three label fields of a piece's fourth service element.
std::array<float, 3> LabelFields(const ElementStore& s, int16_t e4) { return {s.ElemX[e4], s.ElemY[e4], s.ElemValue[e4]}; }

// ---- In place --------------------------------------------------------------------

void CloseInPlace(Program& p, int16_t h) {
  geomutil::UpdateObjectBounds(p, h);
  store::LoadCurveToTempPoints(p, h);
  store::DrawObject(p, h, kSelected);
  store::DrawTempPoints(p, 1);
}

// Moves (kTextMoved) or turns (kTextTurned) the CurrentObject where it is.
bool TransformInPlace(Program& p, TransformState& t) {
  ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h)) return false;
  const int16_t e4 = store::ServiceElement(s, h, 4), end = store::ObjectEnd(s, h);
  // The plan: every point after the first service element, and the records.
  std::vector<XY> points;
  for (int16_t e = store::ServiceElement(s, h, 2);; e = s.ElemNext[e]) {
    if (e != e4) {
      const XY q = Map(p, t, s.ElemX[e], s.ElemY[e]);
      if (!Finite(q)) return false;
      points.push_back(q);
    }
    if (e == end) break;
  }
  std::vector<RecordWrite> writes;
  std::vector<std::string> before;
  bool ok = true;
  const auto plan = [&](float n) {
    std::string raw;
    if (!ReadRecord(p, n, raw)) return false;
    if (std::optional<std::string> out = TransformedRecord(p, t, raw, ok)) {
      writes.push_back({n, *out});
      before.push_back(raw);
    }
    return true;
  };
  for (float n : LabelFields(s, e4))
    if (n != 0 && !plan(n)) return false;
  for (int16_t e = e4; e != end;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] == store::ElemPieceTextVertex && s.ElemValue[e] > 0 && !plan(s.ElemValue[e])) return false;
  }
  if (!ok) return false;
  if (t.TextTransformMode == kTextMoved &&
      !(Finite(s.ElemX[h] + t.RefX) && Finite(s.ElemY[h] + t.RefX) && Finite(s.ElemX[s.ElemNext[h]] + t.RefY)))
    return false;
  if (!WriteRecords(p, writes, before)) return false;

  store::DrawTempPoints(p, 0);
  store::DrawObject(p, h, 0);
  if (t.TextTransformMode == kTextMoved) {
    const int16_t e1 = s.ElemNext[h];
    s.ElemX[h] += t.RefX, s.ElemY[h] += t.RefX;
    s.ElemX[e1] += t.RefY, s.ElemY[e1] += t.RefY;
  }
  const int16_t e2 = store::ServiceElement(s, h, 2);
  s.ElemValue[e2] = GrainAngle(t, s.ElemValue[e2]);
  size_t i = 0;
  for (int16_t e = e2;; e = s.ElemNext[e]) {
    if (e != e4) s.ElemX[e] = points[i].x, s.ElemY[e] = points[i].y, ++i;
    if (e == end) break;
  }
  CloseInPlace(p, h);
  return true;
}

// ---- Copies ---------------------------------------------------------------------------

int32_t ElementCount(const ElementStore& s, int16_t h) {
  int32_t n = 1;
  for (int16_t e = h, end = store::ObjectEnd(s, h); e != end && n <= 65536; e = s.ElemNext[e]) ++n;
  return n;
}

// The copy's records and vertices, planned before anything is made.
struct CopyPlan {
  std::array<std::optional<std::string>, 3> labels;  // the text of each new label record
  struct Vertex {
    int16_t type = 0, number = 0;
    int32_t attr = 0;
    float x = 0, y = 0, value = 0;
    std::optional<std::string> record;  // a piece text: its new record
    bool added = true;                   // a piece text without a height is left out
  };
  std::vector<Vertex> vertices;
  XY grainStart, grainEnd;
  float grainAngle = 0;
  int32_t records = 0;
};

bool PlanCopy(Program& p, const TransformState& t, int16_t src, CopyPlan& plan) {
  ElementStore& s = p.store;
  // Room for the whole object, and for its records in the text store.
  if (s.FreeElementCount - ElementCount(s, src) < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return false;
  }
  bool ok = true;
  const int16_t e2 = store::ServiceElement(s, src, 2), e3 = s.ElemNext[e2], e4 = s.ElemNext[e3];
  plan.grainStart = Map(p, t, s.ElemX[e2], s.ElemY[e2]);
  plan.grainEnd = Map(p, t, s.ElemX[e3], s.ElemY[e3]);
  plan.grainAngle = GrainAngle(t, s.ElemValue[e2]);
  if (!Finite(plan.grainStart) || !Finite(plan.grainEnd) || !Finite(plan.grainAngle)) return false;
  const std::array<float, 3> fields = LabelFields(s, e4);
  for (size_t k = 0; k < 3; ++k) {
    if (fields[k] == 0) continue;
    std::string raw;
    if (!ReadRecord(p, fields[k], raw)) return false;
    std::optional<std::string> out = TransformedRecord(p, t, raw, ok);
    plan.labels[k] = out ? *out : raw;
    ++plan.records;
  }
  const int16_t end = store::ObjectEnd(s, src);
  for (int16_t e = e4; e != end;) {
    e = s.ElemNext[e];
    CopyPlan::Vertex v;
    v.type = s.ElemType[e];
    v.number = s.ElemNumber[e] < 0 ? int16_t{0} : s.ElemNumber[e];
    v.attr = s.ElemAttr[e];
    const XY q = Map(p, t, s.ElemX[e], s.ElemY[e]);
    if (!Finite(q)) return false;
    v.x = q.x, v.y = q.y, v.value = s.ElemValue[e];
    if (v.type == store::ElemPieceTextVertex && v.value > 0) {
      std::string raw;
      if (!ReadRecord(p, v.value, raw)) return false;
      std::optional<std::string> out = TransformedRecord(p, t, raw, ok);
      v.added = out.has_value();
      v.record = out ? *out : raw;
      ++plan.records;
    } else if (t.TextTransformMode == kTextMirrored && v.type == store::ElemSymbolVertex) {
      if (v.value == 2) v.value = 3;
      else if (v.value == 3) v.value = 2;
    }
    plan.vertices.push_back(std::move(v));
  }
  if (!ok) return false;
  if (p.geomutil.Texts.TextStoreCount + static_cast<float>(plan.records) > static_cast<float>(geomutil::kMaxTextRecord)) {
    words::ShowMessage(p, kMsgTextStoreFull);
    return false;
  }
  return true;
}

// A copy that could not be finished goes again, the source selected as before.
void AbandonCopy(Program& p, int16_t made, int16_t src, float recordCount, int16_t lineStyle) {
  if (made != 0) store::DeleteObject(p, made);
  p.geomutil.Texts.TextStoreCount = recordCount;
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  p.shell.layout.LineType = lineStyle;
  p.store.CurrentObject = src;
  store::LoadCurveToTempPoints(p, src);
  store::DrawObject(p, src, kSelected);
  store::DrawTempPoints(p, 1);
}

// Makes the planned copy of SourceObject as the new CurrentObject; the
// translated copy also moves the extents. False (and nothing made) on a
// failure.
bool MakeCopy(Program& p, TransformState& t, const CopyPlan& plan) {
  ElementStore& s = p.store;
  const int16_t src = t.SourceObject;
  const float recordCount = p.geomutil.Texts.TextStoreCount;
  t.SavedLineStyle = p.shell.layout.LineType;
  store::BeginObject(p, s.ElemType[src]);
  const int16_t h = s.CurrentObject;
  if (h == 0 || h == src) {
    AbandonCopy(p, 0, src, recordCount, t.SavedLineStyle);
    return false;
  }
  const int16_t s1 = s.ElemNext[src], s2 = s.ElemNext[s1], s3 = s.ElemNext[s2], s4 = s.ElemNext[s3];
  const int16_t d1 = s.ElemNext[h], d2 = s.ElemNext[d1], d3 = s.ElemNext[d2], d4 = s.ElemNext[d3];
  s.ElemValue[h] = s.ElemValue[src];
  s.ElemNumber[d1] = s.ElemNumber[s1], s.ElemValue[d1] = s.ElemValue[s1];
  if (t.TextTransformMode == kTextMoved) {
    s.ElemX[h] = s.ElemX[src] + t.RefX, s.ElemY[h] = s.ElemY[src] + t.RefX;
    s.ElemX[d1] = s.ElemX[s1] + t.RefY, s.ElemY[d1] = s.ElemY[s1] + t.RefY;
  }
  s.ElemNumber[d2] = s.ElemNumber[s2];
  s.ElemX[d2] = plan.grainStart.x, s.ElemY[d2] = plan.grainStart.y, s.ElemValue[d2] = plan.grainAngle;
  s.ElemNumber[d3] = s.ElemNumber[s3];
  s.ElemX[d3] = plan.grainEnd.x, s.ElemY[d3] = plan.grainEnd.y, s.ElemValue[d3] = s.ElemValue[s3];
  s.ElemNumber[d4] = s.ElemNumber[s4];
  // The copy's texts take new records: on a replay the ones they took the
  // last time, so that a regrade takes no record more.
  bool written = true;
  const auto take = [&](const std::string& text) -> float {
    if (!written) return 0;
    try {
      return geomutil::WriteNewTextRecord(p, text);
    } catch (const vb::Error& e) {  // a full disk, a missing folder
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      written = false;
      return 0;
    }
  };
  std::array<float, 3> fields{};
  for (size_t k = 0; k < 3; ++k)
    if (plan.labels[k]) fields[k] = take(*plan.labels[k]);
  s.ElemX[d4] = fields[0], s.ElemY[d4] = fields[1], s.ElemValue[d4] = fields[2];
  std::vector<float> vertexRecord(plan.vertices.size(), 0.0f);
  for (size_t i = 0; i < plan.vertices.size(); ++i)
    if (plan.vertices[i].record) vertexRecord[i] = take(*plan.vertices[i].record);
  bool made = written;
  {
    store::NumberingSuspended numbering(p);
    for (size_t i = 0; i < plan.vertices.size() && made; ++i) {
      const CopyPlan::Vertex& v = plan.vertices[i];
      if (!v.added) continue;
      p.command.record.FamilyColour = v.attr / 10;
      p.shell.layout.LineType = static_cast<int16_t>(v.attr % 10);
      float value = v.record ? vertexRecord[i] : v.value;
      made = store::AddObjectVertexCarryingNumber(p, v.type, v.x, v.y, value, v.number) != 0;
    }
  }
  if (!made) {
    AbandonCopy(p, h, src, recordCount, t.SavedLineStyle);
    return false;
  }
  return true;
}

void BeginTransformedCopy(Program& p, TransformState& t) {
  t.SourceObject = p.store.CurrentObject;
  store::DrawTempPoints(p, 0);
  store::DrawObject(p, t.SourceObject, -1);
}

void FinishTransformedObject(Program& p, TransformState& t) {
  p.command.record.FamilyColour = p.shell.layout.PatternColour;
  p.shell.layout.LineType = t.SavedLineStyle;
  const int16_t h = p.store.CurrentObject;
  geomutil::UpdateObjectBounds(p, h);
  store::LoadCurveToTempPoints(p, h);
  store::DrawObject(p, h, kSelected);
  store::DrawTempPoints(p, 1);
}

// The copying verbs: plan, then the source let go and the copy made.
bool TransformedCopy(Program& p, TransformState& t) {
  const int16_t src = p.store.CurrentObject;
  if (!IsPiece(p, src)) return false;
  CopyPlan plan;
  if (!PlanCopy(p, t, src, plan)) return false;
  BeginTransformedCopy(p, t);
  if (!MakeCopy(p, t, plan)) return false;
  FinishTransformedObject(p, t);
  return true;
}

// A journal of the fourth format moves a piece by replacing it with a moved
// copy under a new object number.
bool LegacyMove(Program& p, TransformState& t) {
  ElementStore& s = p.store;
  const int16_t src = s.CurrentObject;
  if (!IsPiece(p, src)) return false;
  CopyPlan plan;
  if (!PlanCopy(p, t, src, plan)) return false;
  t.SourceObject = src;
  store::DrawTempPoints(p, 0);
  store::DrawObject(p, src, 0);
  if (!MakeCopy(p, t, plan)) return false;
  const int16_t kept = s.CurrentObject;
  store::DeleteObject(p, src);
  s.CurrentObject = kept;
  FinishTransformedObject(p, t);
  return true;
}

}  // namespace

// A record as TransformTextRecord rewrites it; nullopt when it has no height
// of its own (it stays as it is). `ok` turns false for a result that is no
// finite number.
std::optional<std::string> TransformedRecord(Program& p, const TransformState& t, const std::string& raw, bool& ok) {
  std::string text = raw;
  float h = 0, a = 0, x = 0, y = 0;
  int32_t colour = kNoColour;
  store::DrawElementText(p, store::kTextSplit, text, h, a, x, y, colour);
  if (!(h > 0)) return std::nullopt;
  XY at{x, y};
  switch (t.TextTransformMode) {
    case kTextMoved: at = {x + t.RefX, y + t.RefY}; break;
    case kTextTurned: {
      float m = a + t.TurnAngle;
      a = geomutil::NormaliseAngle(m);
      at = RotateTextPoint(t, x, y);
      break;
    }
    case kTextScaled:
      h *= t.ScaleFactor;
      at = ScaleTextPoint(t, x, y);
      break;
    case kTextMirrored: {
      // The anchor goes to the top edge, the mirrored text's bottom edge.
      const double r = -a * kDegree;
      at = Map(p, t, static_cast<float>(x + h * std::sin(r)), static_cast<float>(y + h * std::cos(r)));
      a = 2 * t.AxisAngle - a;
      break;
    }
    case kTextPlaced: {
      float m = a + t.TurnAngle;
      a = geomutil::NormaliseAngle(m);
      at = Map(p, t, x, y);
      break;
    }
    case kTextShrunk:
    case kTextShrunkPartX:
    case kTextShrunkPartY: {
      // Under "Shrink" the tag is empty and every text keeps its place;
      // under "ShowShrink" only the note does.
      if (t.TextTransformMode == kTextShrunk && text.starts_with(t.ShrinkNoteTag)) return std::nullopt;
      const auto& f = p.command.input.StepValue;
      const float dx = x - t.RefX, dy = y - t.RefY;
      if (t.TextTransformMode == kTextShrunkPartX)
        at = {dx * (dx > 0 ? f[1] : f[2]) + t.RefX, dy * f[3] + t.RefY};
      else if (t.TextTransformMode == kTextShrunkPartY)
        at = {dx * f[1] + t.RefX, dy * (dy > 0 ? f[2] : f[3]) + t.RefY};
      else
        at = {dx * f[1] + t.RefX, dy * f[2] + t.RefY};
      break;
    }
    case kTextShrunkX:
    case kTextShrunkY: return std::nullopt;  // the width or height alone moves no text
    default: break;
  }
  if (!Finite(h) || !Finite(a) || !Finite(at)) ok = false;
  const std::string sep(store::kTextFieldSeparator);
  std::string out = text + sep + vb::CStr(h) + sep + vb::CStr(a) + sep + vb::CStr(at.x) + sep + vb::CStr(at.y);
  // A colour the user gave the text stays with it.
  if (colour != kNoColour) out += sep + vb::CStr(colour);
  return out;
}

bool MoveVerb(Program& p, TransformState& t) {
  const std::string& verb = p.command.record.CommandVerb;
  if (verb == "ResetFixPt") {
    if (p.command.JournalLayer >= store::kFirstJournaledLayer) {
      t.RefX = t.RefY = 0;
    } else {
      const auto& in = p.command.input;
      t.RefX = in.StepJournalX[0] - in.StepX[0];
      t.RefY = in.StepJournalY[0] - in.StepY[0];
    }
  } else {
    t.RefX = StepX(p, 2) - StepX(p, 1);
    t.RefY = StepY(p, 2) - StepY(p, 1);
  }
  if (!Finite(t.RefX) || !Finite(t.RefY)) return false;
  t.TextTransformMode = kTextMoved;
  if (verb == "Move" && p.files.GraphFileVersion == 4 && Replaying(p)) return LegacyMove(p, t);
  return TransformInPlace(p, t);
}

bool CopyVerb(Program& p, TransformState& t) {
  t.RefX = StepX(p, 2) - StepX(p, 1);
  t.RefY = StepY(p, 2) - StepY(p, 1);
  t.TextTransformMode = kTextMoved;
  return TransformedCopy(p, t);
}

bool RotateMoveVerb(Program& p, TransformState& t) {
  SetTurn(t, StepValue(p, 1));
  t.RefX = StepX(p, 2), t.RefY = StepY(p, 2);
  t.TextTransformMode = kTextTurned;
  return Finite(t.TurnCos) && TransformInPlace(p, t);
}

bool RotateVerb(Program& p, TransformState& t) {
  SetTurn(t, StepValue(p, 1));
  t.RefX = StepX(p, 2), t.RefY = StepY(p, 2);
  t.TextTransformMode = kTextTurned;
  return Finite(t.TurnCos) && TransformedCopy(p, t);
}

bool RotateMoveAngVerb(Program& p, TransformState& t) {
  float a1 = 0, a2 = 0;
  p.tools->Angles(StepX(p, 1), StepY(p, 1), StepX(p, 2), StepY(p, 2), a1);
  p.tools->Angles(StepX(p, 1), StepY(p, 1), StepX(p, 3), StepY(p, 3), a2);
  SetTurn(t, a2 - a1);  // not brought into 0..360: text angles take it as it is
  t.RefX = StepX(p, 1), t.RefY = StepY(p, 1);
  t.TextTransformMode = kTextTurned;
  return Finite(t.TurnCos) && TransformInPlace(p, t);
}

bool IncreaseVerb(Program& p, TransformState& t) {
  t.ScaleFactor = StepValue(p, 1);
  // A factor of 0 would fold the piece onto one point.
  if (!Finite(t.ScaleFactor) || t.ScaleFactor == 0) return false;
  t.ScaleX = StepX(p, 2), t.ScaleY = StepY(p, 2);
  t.TextTransformMode = kTextScaled;
  return TransformedCopy(p, t);
}

bool MirrorsVerb(Program& p, TransformState& t) {
  const float m = StepValue(p, 1);
  if (m == 1) {
    float a = 0, b = 0, c = 0;
    geomutil::ElementLineCoefficients(p, StepElement(p, 2), a, b, c);
    if (a == 0 && b == 0) return false;  // no line picked, or one of no length
    p.tools->Mirror(2, a, b, c, c);
    t.AxisAngle = b == 0 ? 90.0f : static_cast<float>(std::atan(-a / b) / kDegree);
  } else if (m == 2) {
    float x2 = StepX(p, 2), y2 = StepY(p, 2), x3 = StepX(p, 3), y3 = StepY(p, 3);
    if (x2 == x3 && y2 == y3) return false;  // two equal points give no axis
    p.tools->Angles(x2, y2, x3, y3, t.AxisAngle);
    p.tools->Mirror(1, x2, y2, x3, y3);
  } else {
    t.AxisAngle = StepValue(p, 2);
    if (!Finite(t.AxisAngle)) return false;
    float a = static_cast<float>(std::sin(t.AxisAngle * kDegree));
    float b = static_cast<float>(-std::cos(t.AxisAngle * kDegree));
    float c = a * StepX(p, 3) + b * StepY(p, 3);
    p.tools->Mirror(2, a, b, c, c);
  }
  t.TextTransformMode = kTextMirrored;
  return TransformedCopy(p, t);
}

bool Rel2ptsVerb(Program& p, TransformState& t) {
  float x1 = StepX(p, 1), y1 = StepY(p, 1), x2 = StepX(p, 2), y2 = StepY(p, 2);
  float x3 = StepX(p, 3), y3 = StepY(p, 3), x4 = StepX(p, 4), y4 = StepY(p, 4);
  // A pair of one point has no direction to match.
  if ((x1 == x2 && y1 == y2) || (x3 == x4 && y3 == y4)) return false;
  p.tools->Depend(0, x1, y1, x2, y2);
  p.tools->Depend(1, x3, y3, x4, y4);
  float angle = 0, u = 0, v = 0, w = 0;
  p.tools->Depend(-1, angle, u, v, w);
  t.TurnAngle = angle;
  t.TextTransformMode = kTextPlaced;
  return TransformedCopy(p, t);
}

}  // namespace tamsu::translate
