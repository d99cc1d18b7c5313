// cad/translate: pieces enlarged or reduced for the fabric's shrinkage, in
// place about a fixed point, with a factor in x and one in y.
//
// "ShowShrink" also writes the total factors onto the piece as a piece text
// (the shrink note, its text the palette's Shrink tip, ":", x factor, ",",
// y factor) and later runs scale only by the change against the noted
// factors. The note's numbers are written and read with a decimal point
// whatever the system's number format.
//
// A piece whose factors cannot be used (a width or height of 0 for
// "ShrinkX" and "ShrinkY", a note factor of 0, a factor of 0 or below, or
// no finite result) is left unchanged, its control points too, with
// message 21 live.
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cad/geomutil/extents.h"
#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/output_device.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_value.h"
#include "common/vb_string.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::translate {

namespace {

using store::ElementStore;
constexpr int16_t kSelected = 5, kOwnColours = -1, kErase = 0;
constexpr int16_t kLabelHeightRecord = -52;
constexpr double kDegree = 3.14159265358979 / 180;
constexpr int16_t kShrinkTipRecord = 569;
constexpr std::string_view kTranslationFormName = "TransPcsFrm";

bool IsPiece(const Program& p, int16_t h) {
  if (h == 0) return false;
  const int16_t kind = p.store.ElemType[h];
  return kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

float& Factor(Program& p, int i) { return p.command.input.StepValue[static_cast<size_t>(i)]; }

int16_t ModeOf(const std::string& verb) {
  if (verb == "ShrinkPartX") return kTextShrunkPartX;
  if (verb == "ShrinkPartY") return kTextShrunkPartY;
  if (verb == "ShrinkX") return kTextShrunkX;
  if (verb == "ShrinkY") return kTextShrunkY;
  return kTextShrunk;
}

bool Moves(int16_t type) {
  return type == store::ElemOutlineVertex || type == store::ElemSeamVertex || type == store::ElemSymbolVertex ||
         type == store::ElemNotchVertex || type == store::ElemPieceTextVertex;
}

struct XY {
  float x = 0, y = 0;
};

// The point shrunk by the mode's factors about (RefX, RefY).
XY Shrunk(Program& p, const TransformState& t, float x, float y) {
  const float dx = x - t.RefX, dy = y - t.RefY;
  switch (t.TextTransformMode) {
    case kTextShrunkPartX:
      return {dx * (dx > 0 ? Factor(p, 1) : Factor(p, 2)) + t.RefX, dy * Factor(p, 3) + t.RefY};
    case kTextShrunkPartY:
      return {dx * Factor(p, 1) + t.RefX, dy * (dy > 0 ? Factor(p, 2) : Factor(p, 3)) + t.RefY};
    default: return {dx * Factor(p, 1) + t.RefX, dy * Factor(p, 2) + t.RefY};
  }
}

bool UsableFactors(Program& p, int16_t mode) {
  const int last = mode == kTextShrunkPartX || mode == kTextShrunkPartY ? 3 : 2;
  for (int i = 1; i <= last; ++i)
    if (!std::isfinite(Factor(p, i)) || !(Factor(p, i) > 0)) return false;
  return true;
}

void Refuse(Program& p) {
  if (!Replaying(p)) words::ShowMessage(p, kMsgValueRefused);
}

// One record the shrink rewrites.
struct RecordWrite {
  float number = 0;
  std::string text, before;
};

// Scales piece h by the mode of t (its fixed point and factors already
// set): plans every point and record, refuses (false, told) before a change
// when one is no finite number; then writes, moves and redraws.
bool ScalePiece(Program& p, TransformState& t, int16_t h, bool seamFollows = false) {
  ElementStore& s = p.store;
  if (!UsableFactors(p, t.TextTransformMode) || !std::isfinite(t.RefX) || !std::isfinite(t.RefY)) {
    Refuse(p);
    return false;
  }
  const int16_t e4 = store::ServiceElement(s, h, 4), end = store::ObjectEnd(s, h);
  std::vector<std::pair<int16_t, XY>> points;
  std::vector<RecordWrite> writes;
  bool ok = true;
  const auto plan = [&](float n) {
    std::string raw;
    try {
      raw = geomutil::ReadTextRecord(p, n);
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      return false;
    }
    if (std::optional<std::string> out = TransformedRecord(p, t, raw, ok)) writes.push_back({n, *out, raw});
    return true;
  };
  for (float n : {s.ElemX[e4], s.ElemY[e4], s.ElemValue[e4]})
    if (n != 0 && !plan(n)) return false;
  for (int16_t e = e4; e != end;) {
    e = s.ElemNext[e];
    if (!Moves(s.ElemType[e]) || (seamFollows && s.ElemType[e] == store::ElemSeamVertex)) continue;
    const XY q = Shrunk(p, t, s.ElemX[e], s.ElemY[e]);
    if (!std::isfinite(q.x) || !std::isfinite(q.y)) ok = false;
    points.push_back({e, q});
    if (s.ElemType[e] == store::ElemPieceTextVertex && s.ElemValue[e] > 0 && !plan(s.ElemValue[e])) return false;
  }
  if (!ok) {
    Refuse(p);
    return false;
  }
  size_t done = 0;
  try {
    for (; done < writes.size(); ++done) geomutil::WriteTextRecord(p, writes[done].number, writes[done].text);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    try {
      for (size_t i = 0; i < done; ++i) geomutil::WriteTextRecord(p, writes[i].number, writes[i].before);
    } catch (const vb::Error&) {
      // The first failure was told.
    }
    return false;
  }
  for (const auto& [e, q] : points) s.ElemX[e] = q.x, s.ElemY[e] = q.y;
  geomutil::UpdateObjectBounds(p, h);
  if (h == s.CurrentObject) {
    store::LoadCurveToTempPoints(p, h);
    store::DrawObject(p, h, kSelected);
    store::DrawTempPoints(p, 1);
  } else {
    store::DrawObject(p, h, kOwnColours);
  }
  return true;
}

void Centre(const ElementStore& s, int16_t h, float& cx, float& cy) {
  const int16_t e1 = s.ElemNext[h];
  cx = (s.ElemX[h] + s.ElemY[h]) / 2, cy = (s.ElemX[e1] + s.ElemY[e1]) / 2;
}

// The box of h's sew line (its outline vertices); false when it has none.
bool SewLineBox(const ElementStore& s, int16_t h, float& x0, float& x1, float& y0, float& y1) {
  bool any = false;
  for (int16_t e = store::ServiceElement(s, h, 4), end = store::SectionEnd(s, h, 1); e != end && e != 0;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] != store::ElemOutlineVertex) continue;
    if (!any || s.ElemX[e] < x0) x0 = s.ElemX[e];
    if (!any || s.ElemX[e] > x1) x1 = s.ElemX[e];
    if (!any || s.ElemY[e] < y0) y0 = s.ElemY[e];
    if (!any || s.ElemY[e] > y1) y1 = s.ElemY[e];
    any = true;
  }
  return any;
}

bool HasSeam(const ElementStore& s, int16_t h) {
  const int16_t outline = store::SectionEnd(s, h, 1), seam = store::SectionEnd(s, h, 2);
  return outline != 0 && seam != 0 && seam != outline;
}

// "Shrink", "ShrinkPartX", "ShrinkPartY", "ShrinkX", "ShrinkY" on piece h.
bool ShrinkPiece(Program& p, TransformState& t, int16_t h) {
  ElementStore& s = p.store;
  bool seamFollows = false;
  t.TextTransformMode = ModeOf(p.command.record.CommandVerb);
  if (t.TextTransformMode == kTextShrunkPartX || t.TextTransformMode == kTextShrunkPartY) {
    // The fixed point: the control point picked in step 1.
    const store::TempPointList& list = p.drawing.TempPoints;
    const int16_t k = p.command.input.StepElement[0];
    if (k < 1 || k > store::kTempPointListSize) return false;
    const int16_t v = list.VertexElement[k];
    if (v != 0 && s.ElemType[v] == store::ElemOutlineVertex) t.RefX = s.ElemX[v], t.RefY = s.ElemY[v];
    else if (k <= list.Count) t.RefX = list.X[k], t.RefY = list.Y[k];
    else return false;
  } else {
    Centre(s, h, t.RefX, t.RefY);
    float width = s.ElemY[h] - s.ElemX[h], height = s.ElemY[s.ElemNext[h]] - s.ElemX[s.ElemNext[h]];
    // Widening or lengthening by a length is the sew line's: the seam is
    // built again around it as wide as it was, where scaling it with the
    // sew line would widen the allowance too.
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    if ((t.TextTransformMode == kTextShrunkX || t.TextTransformMode == kTextShrunkY) && HasSeam(s, h) &&
        SewLineBox(s, h, x0, x1, y0, y1)) {
      seamFollows = true;
      width = x1 - x0, height = y1 - y0;
      t.RefX = (x0 + x1) / 2, t.RefY = (y0 + y1) / 2;
    }
    if (t.TextTransformMode == kTextShrunkX) {
      if (width == 0) return Refuse(p), false;
      Factor(p, 1) = (width + Factor(p, 0)) / width, Factor(p, 2) = 1;
    } else if (t.TextTransformMode == kTextShrunkY) {
      if (height == 0) return Refuse(p), false;
      Factor(p, 1) = 1, Factor(p, 2) = (height + Factor(p, 0)) / height;
    }
  }
  // Erasing the markers empties the control-point list; a refusal, or a
  // fault the executor tells, gives it back as it was for the next pick.
  std::unique_ptr<store::TempPointList> kept;
  if (h == s.CurrentObject) {
    kept = std::make_unique<store::TempPointList>(p.drawing.TempPoints);
    store::DrawTempPoints(p, 0);
  }
  try {
    store::DrawObject(p, h, kErase);
    if (ScalePiece(p, t, h, seamFollows)) return true;
  } catch (const vb::Error&) {
    if (kept) p.drawing.TempPoints = *kept;
    throw;
  }
  store::DrawObject(p, h, kept ? kSelected : kOwnColours);
  if (kept) {
    p.drawing.TempPoints = *kept;
    store::DrawTempPoints(p, 1);
  }
  return false;
}

// The note's tag: the tip of the palette's Shrink image, set again from the
// words; its own word when the palette is not open (a replay).
std::string NoteTag(Program& p) {
  words::LoadPieceFormWords(p, 7, 14);
  std::string tag;
  if (p.os) {
    if (platform::ui::Form* f = platform::ui::FindForm(p.os->windows, std::string(kTranslationFormName)))
      if (platform::ui::Control* c = f->Find("Shrink")) tag = c->toolTip;
  }
  if (tag.empty()) tag = words::ReadOneCaption(p, "Pcs", kShrinkTipRecord);
  if (tag.empty()) tag = "Shrink";  // no words at all: an empty tag would take every text for the note
  return tag;
}

// The number between `from` and `to` in the note's record, read with a
// decimal point; nullopt when there is none.
std::optional<float> NoteNumber(const std::string& r, size_t from, size_t to) {
  if (from == std::string::npos || to == std::string::npos || to <= from) return std::nullopt;
  const std::string part = vb::Trim(r.substr(from, to - from));
  if (part.empty()) return std::nullopt;
  return static_cast<float>(vb::Val(part));
}

// The width of a text in cells: 1 for a character of code 0 to 127, 2 for
// any other (a double-byte character counts once).
int32_t Cells(const std::string& text) {
  int32_t n = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      n += 1;
    } else {
      n += 2;
      if (c >= 0x81 && i + 1 < text.size()) ++i;
    }
  }
  return n;
}

// "ShowShrink" on piece h: the change against the noted factors, and the
// note written anew at the piece's centre.
bool ShowShrinkNote(Program& p, TransformState& t, int16_t h) {
  ElementStore& s = p.store;
  const float fx = Factor(p, 1), fy = Factor(p, 2);
  const std::string tag = NoteTag(p);
  // The note: the last piece text whose record begins with the tag.
  int16_t note = 0;
  float fx0 = 1, fy0 = 1;
  const std::string sep(store::kTextFieldSeparator);
  for (int16_t e = store::ServiceElement(s, h, 4), end = store::ObjectEnd(s, h); e != end;) {
    e = s.ElemNext[e];
    if (s.ElemType[e] != store::ElemPieceTextVertex || !(s.ElemValue[e] > 0)) continue;
    std::string r;
    try {
      r = geomutil::ReadTextRecord(p, s.ElemValue[e]);
    } catch (const vb::Error& err) {
      words::ShowMessage(p, words::kMsgPreparedError, err.description);
      return false;
    }
    if (!r.starts_with(tag)) continue;
    note = e;
    const size_t colon = r.find(':', tag.size()), comma = colon == std::string::npos ? colon : r.find(',', colon);
    const size_t stop = comma == std::string::npos ? comma : r.find(sep, comma);
    fx0 = NoteNumber(r, colon == std::string::npos ? colon : colon + 1, comma).value_or(0);
    fy0 = NoteNumber(r, comma == std::string::npos ? comma : comma + 1, stop == std::string::npos ? r.size() : stop)
              .value_or(0);
  }
  // The change against the note; a note that reads 0 gives none.
  const float cx = (s.ElemX[h] + s.ElemY[h]) / 2, cy = (s.ElemX[s.ElemNext[h]] + s.ElemY[s.ElemNext[h]]) / 2;
  const float gx = note != 0 ? fx / fx0 : fx, gy = note != 0 ? fy / fy0 : fy;
  const bool usable = std::isfinite(gx) && std::isfinite(gy) && gx > 0 && gy > 0 && fx > 0 && fy > 0;
  if (!usable || !std::isfinite(cx) || !std::isfinite(cy)) {
    Refuse(p);
    return false;
  }
  if (p.geomutil.Texts.TextStoreCount + 1 > static_cast<float>(geomutil::kMaxTextRecord)) {
    words::ShowMessage(p, kMsgTextStoreFull);
    return false;
  }
  if (note == 0 && s.FreeElementCount - 1 < store::kFreeCountFloor) {
    words::ShowMessage(p, store::kMsgStoreFull);
    return false;
  }
  // The note's record, centred on the piece.
  const std::string text = tag + ":" + vb::CStr(fx) + "," + vb::CStr(fy);
  const float height = p.settings.PieceNameSize, angle = p.settings.PieceNameAngle;
  const double a = angle * kDegree;
  const int32_t n = Cells(text);
  const float x = static_cast<float>(cx - n * height * std::cos(a) / 4);
  const float y = static_cast<float>(cy - n * height * std::sin(a) / 4);
  // On a replay the note takes the record it took the last time.
  float number = 0;
  try {
    number = geomutil::WriteNewTextRecord(p, JoinLabel(text, height, angle, x, y));
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  if (p.command.MacroLayer >= store::kFirstJournaledLayer && !Replaying(p)) {
    try {
      store::AppendJournalLines(p, store::kLayerJournalFile,
                                {store::JournalLine().Int(kLabelHeightRecord).Single(height).Single(angle).text()});
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      return false;
    }
  }
  p.grading.ReplayTransformMode = 0;

  store::DrawTempPoints(p, 0);
  if (h != s.CurrentObject) {
    if (IsPiece(p, s.CurrentObject)) store::DrawObject(p, s.CurrentObject, kOwnColours);
    s.CurrentObject = h;
  }
  store::DrawObject(p, h, kErase);
  if (note != 0) {
    s.ElemX[note] = x, s.ElemY[note] = y, s.ElemValue[note] = number;
  } else {
    float value = number;
    p.command.record.FamilyColour = p.shell.layout.HatchColour;
    store::AddObjectVertex(p, store::ElemPieceTextVertex, x, y, value, 0);
    p.command.record.FamilyColour = p.shell.layout.PatternColour;
  }
  // The note keeps its new place: the tag leaves its record as it is.
  Factor(p, 1) = gx, Factor(p, 2) = gy;
  t.TextTransformMode = kTextShrunk;
  t.ShrinkNoteTag = tag;
  t.RefX = cx, t.RefY = cy;
  const bool scaled = ScalePiece(p, t, h);
  if (!scaled) store::DrawObject(p, h, kSelected);
  t.ShrinkNoteTag.clear();
  Factor(p, 1) = fx, Factor(p, 2) = fy;
  return true;
}

}  // namespace

bool ShrinkVerb(Program& p, TransformState& t) {
  ElementStore& s = p.store;
  const std::string& verb = p.command.record.CommandVerb;
  const bool show = verb == "ShowShrink";
  if (verb == "Shrink" || show) {
    if (Factor(p, 0) == 1) {
      const int16_t h = s.CurrentObject;
      if (!IsPiece(p, h)) return true;  // nothing selected: nothing changes
      return show ? ShowShrinkNote(p, t, h) : ShrinkPiece(p, t, h);
    }
    const int16_t l = p.layers.CurrentLayer;
    std::vector<int16_t> pieces;
    for (int16_t h = p.layers.LayerObjectFirst[l]; h != 0 && pieces.size() < 32767;) {
      if (IsPiece(p, h)) pieces.push_back(h);
      if (h == p.layers.LayerObjectLast[l]) break;
      h = store::NextObjectHeader(s, h);
    }
    const float fx = Factor(p, 1), fy = Factor(p, 2);
    for (int16_t h : pieces) {
      TransformState each;
      Factor(p, 1) = fx, Factor(p, 2) = fy;
      if (show) ShowShrinkNote(p, each, h);
      else ShrinkPiece(p, each, h);
    }
    Factor(p, 1) = fx, Factor(p, 2) = fy;
    return true;
  }
  const int16_t h = s.CurrentObject;
  if (!IsPiece(p, h)) return true;
  const float typed[2] = {Factor(p, 1), Factor(p, 2)};
  const bool done = ShrinkPiece(p, t, h);
  if (verb == "ShrinkX" || verb == "ShrinkY") {
    // Beyond the verb's single step: not journaled, left as typed.
    Factor(p, 1) = typed[0], Factor(p, 2) = typed[1];
  }
  return done;
}

}  // namespace tamsu::translate
