// cad/translate: the labels of a piece (name, category, annotation), its
// quantity, the style name and the label settings. A label is one record of
// the text store: the text, then height, angle, x, y and optionally a colour,
// each after the word separator; service element 4 of the piece holds the
// record numbers and service element 3 the quantity.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/store/draw_elements.h"
#include "cad/store/draw_objects.h"
#include "cad/store/element_store.h"
#include "cad/store/journal_file.h"
#include "cad/store/redraw.h"
#include "cad/translate/translate.h"
#include "cad/translate/translate_internal.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_value.h"

namespace tamsu::translate {

namespace {

constexpr int16_t kLabelHeightRecord = -52;
constexpr int16_t kSelected = 5;
constexpr double kRadian = 0.017453292519943278;

enum class Field { Name, Category, Annotation };

bool IsPiece(const Program& p, int16_t h) {
  if (h == 0) return false;
  const int16_t kind = p.store.ElemType[h];
  return kind == store::KindPiece || kind == store::KindDigitizedPiece;
}

float& Target(Program& p, int16_t h, Field f) {
  store::ElementStore& s = p.store;
  const int16_t e = store::ServiceElement(s, h, 4);
  if (f == Field::Name) return s.ElemX[e];
  if (f == Field::Category) return s.ElemY[e];
  return s.ElemValue[e];
}

std::string Joined(std::string_view text, float height, float angle, float x, float y) {
  return JoinLabel(text, height, angle, x, y);
}

// Checks what a verb needs before it changes anything: a selected piece and
// a record number left in the text store.
bool Usable(Program& p, bool newRecord) {
  if (!IsPiece(p, p.store.CurrentObject)) return false;
  if (newRecord && p.geomutil.Texts.TextStoreCount + 1 > static_cast<float>(geomutil::kMaxTextRecord)) {
    words::ShowMessage(p, kMsgTextStoreFull);
    return false;
  }
  return true;
}

// Writes `record` under the next record number; the count moves on only
// when the store took it.
bool StoreRecord(Program& p, const std::string& record, float& number) {
  try {
    number = geomutil::WriteNewTextRecord(p, record);
  } catch (const vb::Error& e) {  // a full disk, a missing folder: no label
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  return true;
}

bool WriteHeightRecord(Program& p) { return WriteLabelHeightRecord(p); }

}  // namespace

// -52: the label height and angle the command that follows ran with.
bool WriteLabelHeightRecord(Program& p) {
  if (p.command.MacroLayer < store::kFirstJournaledLayer || Replaying(p)) return true;
  try {
    store::AppendJournalLines(p, store::kLayerJournalFile,
                              {store::JournalLine()
                                   .Int(kLabelHeightRecord)
                                   .Single(p.settings.PieceNameSize)
                                   .Single(p.settings.PieceNameAngle)
                                   .text()});
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  return true;
}

namespace {

// Stores the new label's record (none for an empty text) and then the -52
// record when `heights`: the record goes first so that a journal never holds
// a -52 of a command that did not take effect.
bool Record(Program& p, const std::string& text, const std::string& record, bool heights, float& number) {
  number = 0;
  if (!text.empty() && !StoreRecord(p, record, number)) return false;
  if (heights && !WriteHeightRecord(p)) {
    // The record just taken is given back (never one a regeneration holds).
    geomutil::TextStore& ts = p.geomutil.Texts;
    if (number != 0 && number == ts.TextStoreCount && !ts.Reusing) ts.TextStoreCount = number - 1;
    return false;
  }
  return true;
}

// Points the label `f` of the current piece at record `number`; 0 removes
// it (the old record stays in the store, unreferenced).
bool SetLabel(Program& p, Field f, float number) {
  const int16_t h = p.store.CurrentObject;
  store::DrawObject(p, h, 0);
  Target(p, h, f) = number;
  store::DrawObject(p, h, kSelected);
  return true;
}

Field FieldOf(std::string_view verb) {
  if (verb.starts_with("PcsName")) return Field::Name;
  if (verb.starts_with("PcsAnno")) return Field::Annotation;
  return Field::Category;
}

// "PcsName", "PcsSubName", "PcsCategory": placed automatically, with the
// label height of the recording when journaled.
bool AutomaticLabel(Program& p, Field f) {
  auto& in = p.command.input;
  if (!Usable(p, true)) return false;
  const std::string text = vb::Trim(in.StepText[0]);
  const bool placed = p.command.MacroLayer != 0 || p.grading.ReplayTransformMode == kLabelHeightRecord;
  const std::string sep(words::kWordSeparator);
  const std::string record =
      placed ? text + sep + vb::CStr(-p.settings.PieceNameSize) + sep + "0" + sep + "0" + sep + "0" : text;
  float number = 0;
  if (!Record(p, text, record, true, number)) return false;
  in.StepText[0] = text;
  if (placed) p.grading.ReplayTransformMode = 0;
  return SetLabel(p, f, number);
}

// "PcsName1", "PcsSubName1", "PcsCategory1", "PcsAnnotation1" at the picked
// point with the label settings; "PcsNames", "PcsSubNames" with the typed
// height and angle, the text taken as typed.
bool PlacedLabel(Program& p, Field f, bool typed) {
  auto& in = p.command.input;
  if (!Usable(p, true)) return false;
  float height = p.settings.PieceNameSize, angle = p.settings.PieceNameAngle, x = StepX(p, 2), y = StepY(p, 2);
  std::string text;
  if (typed) {
    height = StepValue(p, 1), angle = StepValue(p, 2), x = StepX(p, 3), y = StepY(p, 3);
    if (p.settings.AngleFactor == 1) angle = static_cast<float>(angle / kRadian);
    text = in.StepText[3];
  } else {
    text = vb::Trim(in.StepText[0]);
  }
  if (!std::isfinite(height) || !std::isfinite(angle) || !std::isfinite(x) || !std::isfinite(y)) return false;
  const std::string record = Joined(text, height, angle, x, y);
  float number = 0;
  if (!Record(p, text, record, !typed, number)) return false;
  if (!typed) {
    p.grading.ReplayTransformMode = 0;
    in.StepText[0] = text;
    in.StepX[2] = x, in.StepY[2] = y;
    in.StepText[3] = text;
  }
  return SetLabel(p, f, number);
}

// "PcsAnnotation": placed automatically, always with its parameters.
bool AutomaticAnnotation(Program& p) {
  auto& in = p.command.input;
  if (!Usable(p, true)) return false;
  const std::string text = vb::Trim(in.StepText[0]);
  const std::string record = Joined(text, -p.settings.PieceNameSize, 0, 0, 0);
  float number = 0;
  if (!Record(p, text, record, true, number)) return false;
  p.grading.ReplayTransformMode = 0;
  in.StepText[0] = text;
  in.StepX[2] = 0, in.StepY[2] = 0;
  return SetLabel(p, Field::Annotation, number);
}

bool Quantity(Program& p) {
  const int16_t h = p.store.CurrentObject;
  const float q = StepValue(p, 1);
  if (!IsPiece(p, h) || !std::isfinite(q)) return false;
  store::DrawObject(p, h, 0);
  p.store.ElemValue[store::ServiceElement(p.store, h, 3)] = q;
  store::DrawObject(p, h, kSelected);
  return true;
}

LabelParts Split(const std::string& raw) { return SplitLabel(raw); }

}  // namespace

LabelParts SplitLabel(const std::string& raw) {
  LabelParts l;
  const std::string_view sep = words::kWordSeparator;
  size_t at = raw.find(sep);
  l.text = raw.substr(0, at);
  for (float& v : l.field) {
    if (at == std::string::npos) break;
    const size_t from = at + sep.size();
    at = raw.find(sep, from);
    v = static_cast<float>(vb::Val(std::string_view(raw).substr(from, at == std::string::npos ? at : at - from)));
  }
  return l;
}

std::string JoinLabel(std::string_view text, float height, float angle, float x, float y) {
  const std::string sep(words::kWordSeparator);
  return std::string(text) + sep + vb::CStr(height) + sep + vb::CStr(angle) + sep + vb::CStr(x) + sep + vb::CStr(y);
}

namespace {

// "PcsNameColor", "PcsCtgyColor", "PcsAnnoColor": the label keeps its
// place and takes LabelColour; the piece stays erased for the caller to
// redraw.
bool Recolour(Program& p, Field f) {
  const int16_t h = p.store.CurrentObject;
  if (!IsPiece(p, h)) return false;
  const float number = Target(p, h, f);
  std::string record;
  if (number != 0) {
    LabelParts l;
    try {
      l = Split(geomutil::ReadTextRecord(p, number));
    } catch (const vb::Error& e) {
      words::ShowMessage(p, words::kMsgPreparedError, e.description);
      return false;
    }
    record = Joined(l.text, l.field[0], l.field[1], l.field[2], l.field[3]) + std::string(words::kWordSeparator) +
             vb::CStr(p.translate.LabelColour);
  }
  store::DrawObject(p, h, 0);
  if (number == 0) return true;  // no such label: nothing more
  try {
    geomutil::WriteTextRecord(p, number, record);
  } catch (const vb::Error& e) {
    store::DrawObject(p, h, kSelected);
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    return false;
  }
  return true;
}

}  // namespace

bool LabelVerb(Program& p, TransformState&) {
  const std::string& verb = p.command.record.CommandVerb;
  auto& in = p.command.input;
  if (verb == "Style") {
    store::ClearDrawingArea(p);
    p.files.StyleName = in.StepText[0];
    store::RedrawAll(p);
    p.command.MacroLayer = 0;
    return true;
  }
  if (verb == "LtfFontPara") {
    const float v = StepValue(p, 1);
    if (!(v > -32768.5f && v < 32767.5f)) return false;
    p.settings.PieceNameTextKind = static_cast<int16_t>(std::nearbyint(v));
    return true;
  }
  if (verb == "PcsNamePara") {
    float h = StepValue(p, 1), a = StepValue(p, 2);
    if (p.settings.AngleFactor == 1) a = static_cast<float>(a / kRadian);
    if (!std::isfinite(h) || !std::isfinite(a)) return false;
    p.settings.PieceNameSize = h;
    p.settings.PieceNameAngle = a;
    words::LoadPieceFormWords(p, 11, 100);
    p.command.MacroLayer = 0;
    return true;
  }
  if (verb == "PcsQuantity") return Quantity(p);
  if (verb == "PcsNameColor") return Recolour(p, Field::Name);
  if (verb == "PcsCtgyColor") return Recolour(p, Field::Category);
  if (verb == "PcsAnnoColor") return Recolour(p, Field::Annotation);
  if (verb == "PcsAnnotation") return AutomaticAnnotation(p);
  const Field f = FieldOf(verb);
  if (verb == "PcsNames" || verb == "PcsSubNames") return PlacedLabel(p, f, true);
  if (verb.ends_with('1')) return PlacedLabel(p, f, false);
  return AutomaticLabel(p, f);
}

}  // namespace tamsu::translate
