// cad/files: the label records of an exchange block on its built piece, and
// its grain line (exchange_internal.h).
#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

#include "cad/command/executors.h"
#include "cad/digitizer/digitizer_state.h"
#include "cad/files/exchange_internal.h"
#include "cad/files/rule_file.h"
#include "cad/geomutil/extents.h"
#include "cad/geomutil/text_store.h"
#include "cad/program.h"
#include "cad/store/element_store.h"
#include "cad/words/not_built.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "common/vb_value.h"

namespace tamsu::files::exchange {

namespace {

constexpr std::string_view kSeparator = "'`";

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

int16_t WholeNumber(std::string_view s) {
  const double v = vb::Val(s);
  if (!(v > -32768.5 && v < 32767.5)) return 0;
  return static_cast<int16_t>(v < 0 ? -static_cast<int32_t>(-v) : static_cast<int32_t>(v));
}

// 2,1 is a pair count: -(2 + 1); 2,0 and 2 are two pieces.
int16_t Quantity(std::string_view value) {
  const size_t comma = value.find(',');
  if (comma == std::string_view::npos) return WholeNumber(value);
  const int32_t a = WholeNumber(value.substr(0, comma)), b = WholeNumber(value.substr(comma + 1));
  if (b == 0) return static_cast<int16_t>(a);
  return static_cast<int16_t>(std::clamp(-(a + b), -32768, 32767));
}

class Labels {
 public:
  Labels(Program& p, Dialect dialect) : p_(p), s_(p.store), dialect_(dialect), h_(p.store.CurrentObject) {}

  void Run() {
    if (h_ == 0) return;
    for (const digitizer::ExchangeLabel& l : p_.digitizer.ExchangeLabels) One(l);
  }

 private:
  void One(const digitizer::ExchangeLabel& l) {
    const std::string& text = l.text;
    if (text.find(':') == std::string::npos) {
      if (dialect_ == Dialect::Tiip) PieceText(l, text);
      else if (dialect_ == Dialect::Aama) {
        if (text.find('#') != std::string::npos) {
          if (p_.files.ExchangeImportMode == 2) RuleMarker(p_, l);
        } else if (Upper(text).find("SAMPLE") == std::string::npos) {
          PieceText(l, text);
        }
      }
      return;
    }
    const std::string key = Upper(text);
    std::string value = text;
    for (size_t c = value.find(':'); c != std::string::npos; c = value.find(':')) value = vb::Trim(value.substr(c + 1));
    auto has = [&](std::string_view w) { return key.find(w) != std::string::npos; };
    const int16_t labels = store::ServiceElement(s_, h_, 4);
    auto field = [&](float& where) {
      if (!value.empty()) where = StoreLabelText(p_, value, l.height, l.angle, l.x, l.y);
    };
    switch (dialect_) {
      case Dialect::Aama:
        if (has("PIECE") || key.starts_with("NAME")) field(s_.ElemX[labels]);
        if (has("CATEGORY") || has("MATERIAL") || has("FABRIC")) field(s_.ElemY[labels]);
        if (has("ANNOTATION")) {
          if (annotations_++ == 0) field(s_.ElemValue[labels]);
          else if (!value.empty()) PieceText(l, value);
        }
        if (has("ORIENTATION")) field(s_.ElemValue[labels]);
        if (has("QUANTITY")) SetQuantity(value);
        if (has("RULE")) SetRuleTable(p_, value);
        break;
      case Dialect::Tiip:
        if (has("PIECE")) field(s_.ElemX[labels]);
        if (has("QUANTITY")) SetQuantity(value);
        if (has("CATEGORY") || has("MATERIAL") || has("FABRIC")) field(s_.ElemY[labels]);
        if (has("ANNOTATION") || has("ORIENTATION")) field(s_.ElemValue[labels]);
        if (has("COMMENT") && !value.empty()) PieceText(l, value);
        break;
      case Dialect::Gerber:
        if (has("GERBER") && !value.empty()) p_.files.GerberVersionText = value;
        if (has("PIECE")) field(s_.ElemX[labels]);
        if (has("CATEGORY")) field(s_.ElemY[labels]);
        if (has("ANNOTATION")) field(s_.ElemValue[labels]);
        if (has("RULE")) SetRuleTable(p_, value);
        break;
    }
  }

  void SetQuantity(const std::string& value) {
    if (value.empty()) return;
    s_.ElemValue[store::ServiceElement(s_, h_, 3)] = Quantity(value);
  }

  void PieceText(const digitizer::ExchangeLabel& l, std::string_view text) {
    const float record = StoreLabelText(p_, text, l.height, l.angle, l.x, l.y);
    auto& colour = p_.command.record.FamilyColour;
    colour = p_.shell.layout.HatchColour;
    float v = record;
    store::AddObjectVertex(p_, store::ElemPieceTextVertex, l.x, l.y, v, 0);
    colour = p_.shell.layout.PatternColour;
  }

  Program& p_;
  store::ElementStore& s_;
  Dialect dialect_;
  int16_t h_;
  int annotations_ = 0;
};

}  // namespace

float StoreLabelText(Program& p, std::string_view text, float height, float angle, float x, float y) {
  std::string record(text);
  for (float v : {height, angle, x, y}) record.append(kSeparator).append(vb::CStr(v));
  return geomutil::WriteNewTextRecord(p, record);
}

void ApplyLabels(Program& p, Dialect dialect) { Labels(p, dialect).Run(); }

void SetGrainLine(Program& p) {
  const int16_t h = p.store.CurrentObject;
  const auto& g = p.digitizer.GrainLineEnds;
  if (h == 0 || (g[2] - g[0] == 0 && g[3] - g[1] == 0)) return;
  float a = 0;
  p.tools->Angles(g[0], g[1], g[2], g[3], a);
  store::ElementStore& s = p.store;
  const int16_t two = store::ServiceElement(s, h, 2), three = store::ServiceElement(s, h, 3);
  s.ElemX[two] = g[2], s.ElemY[two] = g[3], s.ElemValue[two] = a;
  s.ElemX[three] = g[0], s.ElemY[three] = g[1];
}

void MirrorConnect(Program& p, int16_t e1, int16_t e2) {
  const int16_t h = p.store.CurrentObject;
  const command::Executor run = p.command.executors[command::ExecutorId::RunTranslationCommand];
  if (!run) {
    words::RefuseNotBuilt(p, "translate::RunTranslationCommand");
    return;
  }
  auto& in = p.command.input;
  in.StepElement[0] = e1, in.StepElement[1] = e2;
  // The seam and the notches are mirrored with the outline.
  auto& pc = p.pieces;
  const int16_t keepSeam = pc.KeepSeamOn, keepNotch = pc.KeepNotchUnits;
  pc.KeepSeamOn = 1, pc.KeepNotchUnits = 1;
  p.command.record.CommandDone = 0;
  run(p);
  pc.KeepSeamOn = keepSeam, pc.KeepNotchUnits = keepNotch;
  p.store.CurrentObject = h;
  if (h != 0) geomutil::UpdateObjectBounds(p, h);
}

}  // namespace tamsu::files::exchange
