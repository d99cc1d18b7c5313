// cad/seams: a text along the line parallel to the outline between two
// control points, 10 mm inside, with a leader and arrow from each point
// ("Sym_TextAlongLn1": one text record; the verb "TextAlongLn": one record
// a character).
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "cad/geomutil/expression.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/seams/symbol_verbs.h"
#include "cad/store/chains.h"
#include "cad/store/element_store.h"
#include "cad/words/messages.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "geometry/tools.h"

namespace tamsu::seams::symbols {

namespace {

constexpr float kDegree = 0.017453292519943278f;
constexpr float kTextDistance = 10;  // millimetres from the outline, and the widest character
constexpr std::string_view kSeparator = "'`";

struct Point {
  float x, y;
};

// The point at distance d along the AuxPointBuffer's polyline; its last
// point when the line is shorter.
Point PointAlongAuxLine(Program& p, float d) {
  const store::AuxPointBuffer& a = p.work.Aux;
  float before = 0;
  for (int i = 2; i <= a.Count; ++i) {
    const float seg = geomutil::VectorLength(a.X[i] - a.X[i - 1], a.Y[i] - a.Y[i - 1]);
    if (before <= d && before + seg > d) {
      float q = 0;
      p.tools->Angles(a.X[i - 1], a.Y[i - 1], a.X[i], a.Y[i], q);
      const float t = d - before;
      return {a.X[i - 1] + t * std::cos(q * kDegree), a.Y[i - 1] + t * std::sin(q * kDegree)};
    }
    before += seg;
  }
  return {a.X[a.Count], a.Y[a.Count]};
}

// "A+B=": the value after the "=" when the part before it evaluates.
std::string WithFormulaValue(Program& p, std::string text) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq + 1 != text.size() || text == "<=") return text;
  const geomutil::Evaluation e = geomutil::EvaluateExpressionQuietly(p, text.substr(0, eq));
  if (!e.ok) return text;
  std::string value = vb::CStr(geomutil::RoundForDisplay(p, e.value));
  std::erase(value, ' ');
  return text + value;
}

void TextVertex(Program& p, Point at, float value) {
  store::AddObjectVertex(p, store::ElemPieceTextVertex, at.x, at.y, value, 0);
}

// A text record "text'`width'`angle'`x'`y" under the next number.
float WriteRecord(Program& p, const std::string& text, float width, float angle, Point at) {
  const std::string sep(kSeparator);
  return geomutil::WriteNewTextRecord(p, text + sep + vb::CStr(width) + sep + vb::CStr(angle) + sep + vb::CStr(at.x) +
                                             sep + vb::CStr(at.y));
}

}  // namespace

bool TextAlongLn(Program& p) {
  store::ElementStore& s = p.store;
  const int16_t h = s.CurrentObject;
  if (h == 0 || !p.tools) return false;
  const bool whole = p.command.record.CommandVerb == "TextAlongLn1";
  const std::string text = WithFormulaValue(p, p.command.input.StepText[2]);
  if (text.empty()) return false;
  Records r;
  int16_t i1 = 0, i2 = 0;
  bool built = false;
  {
    BuildLevel level(p);
    StepValue(p, 3) = kTextDistance / p.settings.UnitFactor;
    built = BuildParallelRun(p, r, &i1, &i2);
  }
  store::AuxPointBuffer& a = p.work.Aux;
  if (!built || a.Count < 2) {
    store::ClearAuxPointBuffer(p);
    return false;
  }
  const store::TempPointList& t = p.drawing.TempPoints;
  auto& in = p.command.input;
  in.StepX[0] = t.X[i1], in.StepY[0] = t.Y[i1];
  in.StepX[1] = t.X[i2], in.StepY[1] = t.Y[i2];
  float length = 0;
  for (int i = 2; i <= a.Count; ++i) length += geomutil::VectorLength(a.X[i] - a.X[i - 1], a.Y[i] - a.Y[i - 1]);
  // The characters, a double-byte one (or one of code 128 on) a full width.
  const bool doubleByte = geomutil::DoubleByteTexts(p);
  struct Character {
    std::string bytes;
    bool wide;
  };
  std::vector<Character> chars;
  float units = 0;
  for (size_t at = 0; at < text.size();) {
    const size_t n = geomutil::CharacterBytes(text, at, doubleByte);
    const bool wide = static_cast<unsigned char>(text[at]) >= 128;
    chars.push_back({text.substr(at, n), wide});
    units += wide ? 1.0f : 0.5f;
    at += n;
  }
  float w = kTextDistance / p.settings.UnitFactor;
  if ((units + 2) * w > length) w = length / (units + 2);
  const float lead = (length - w * units) / 2, leaderStep = lead / 5;
  ErasePiece(p);
  int32_t& family = p.command.record.FamilyColour;
  family = p.shell.layout.HatchColour;
  s.InsertAnchors[1] = 0;
  const Point start = PointAlongAuxLine(p, lead);
  const auto leader = [&](Point from, Point first, bool atStart, Point arrow) {
    TextVertex(p, from, 0);
    TextVertex(p, first, -1);
    for (int i = 1; i <= 4; ++i)
      TextVertex(p, PointAlongAuxLine(p, atStart ? leaderStep * static_cast<float>(i)
                                                 : length - leaderStep * static_cast<float>(i)),
                 -1);
    TextVertex(p, arrow, -2);
  };
  const Point from1{in.StepX[0], in.StepY[0]}, from2{in.StepX[1], in.StepY[1]};
  const Point lineStart{a.X[1], a.Y[1]}, lineEnd{a.X[a.Count], a.Y[a.Count]};
  SymbolMark mark(p);
  bool ok = true;
  try {
    float d = lead;
    Point previous = start, firstAnchor{0, 0};
    const size_t middle = (chars.size() + 1) / 2;
    for (size_t k = 1; k <= chars.size(); ++k) {
      d += chars[k - 1].wide ? w : w / 2;
      const Point end = PointAlongAuxLine(p, d);
      float alpha = 0;
      p.tools->Angles(previous.x, previous.y, end.x, end.y, alpha);
      const float q = (alpha - 90) * kDegree;
      const Point anchor{previous.x + w / 2 * std::cos(q), previous.y + w / 2 * std::sin(q)};
      if (whole) {
        if (k == 1) firstAnchor = anchor;
        if (k == middle) TextVertex(p, firstAnchor, WriteRecord(p, text, w, alpha, firstAnchor));
      } else {
        TextVertex(p, anchor, WriteRecord(p, chars[k - 1].bytes, w, alpha, anchor));
        if (k == 1) leader(from1, lineStart, true, start);
      }
      previous = end;
    }
    if (whole) leader(from1, lineStart, true, start);
    leader(from2, lineEnd, false, previous);
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    ok = false;
    mark.TakeBack();
  }
  store::ClearAuxPointBuffer(p);
  family = p.shell.layout.PatternColour;
  geomutil::UpdateObjectBounds(p, h);
  ShowPiece(p);
  if (ok) AppendLines(p, r.lines);
  return ok;
}

}  // namespace tamsu::seams::symbols
