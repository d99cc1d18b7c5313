// cad/drafting: the palettes (contract in palettes.h).
#include "cad/drafting/palettes.h"

#include <string>

#include "cad/command/command.h"
#include "cad/geomutil/lookups.h"
#include "cad/program.h"
#include "cad/store/store_state.h"
#include "cad/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, L = command::kStepValueList,
                  E = command::kStepElementPair;
constexpr auto kStepless = ButtonForm::Stepless, kScratchAll = ButtonForm::ScratchAll;
constexpr std::string_view kNotSame1 = "Not Same Prev. 1Pt", kNotSame2 = "Not Same Prev. 2Pts",
                           kNotSameSearch = "Not Same Prev. Search";
constexpr std::string_view kLnSgm = "01 Ln Sgm", kCrArcCir = "01 Cr Arc Cir", kTangent = "01 Ln Cr Sgm Arc Cir",
                           kSelectPattern = "04 Sm Sgm Ac Arc Cir";

// A row of geometry words (group, item).
constexpr PaletteButton Geo(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t group,
                            int16_t item) {
  return {control, caption, command, steps, repeat, words::LoadGeometryFormWords, group, item};
}
constexpr PaletteButton Pat(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t group,
                            int16_t item) {
  return {control, caption, command, steps, repeat, words::LoadPatternFormWords, group, item};
}
constexpr PaletteButton Scratch(std::string_view control, std::string_view caption, std::string_view command,
                                int16_t group, int16_t item, int16_t question, int16_t helpCode) {
  return {control, caption, command, {}, 0, words::LoadGeometryFormWords, group, item, kScratchAll, question, helpCode};
}

constexpr PaletteButton kPoint[] = {
    Geo("Absolute", "", "Pt_Absolute", {{{P}}}, 1, 0, 1),
    Geo("RelXY", "", "Pt_RelXY", {{{V}, {V, "", "One of Vals <> 0"}, {P, "", "", 1}}}, 3, 0, 2),
    Geo("RelXY1", "", "Pt_RelXY", {{{V}, {V, "", "One of Vals <> 0"}, {P, "", "", 1}}}, 1, 0, 2),
    Geo("RelXHyp", "", "Pt_RelXHyp", {{{V, "", "<> 0"}, {V, "", "| Val | > | Prev. Val |"}, {P, "", "", 2}}}, 3, 0, 3),
    Geo("RelYHyp", "", "Pt_RelYHyp", {{{V, "", "<> 0"}, {V, "", "| Val | > | Prev. Val |"}, {P, "", "", 3}}}, 3, 0, 4),
    Geo("RelXYRect", "", "Pt_RelXYRect", {{{V}, {V, "", "One of Vals <> 0"}, {P, "", "", 1}}}, 1, 0, 2),
    Geo("RelAngHyp", "", "Pt_RelAngHyp", {{{V, "NoDcAv"}, {V, "", "<> 0"}, {P, "", "", 4}}}, 3, 0, 5),
    Geo("RelDeg3Hyp", "", "Pt_RelDeg3Hyp", {{{V, "", "<> 0"}, {P}, {P, "", "", 8}}}, 1, 0, 20),
    Geo("RelDeg15Hyp", "", "Pt_RelDeg15Hyp", {{{V, "", "<> 0"}, {P}, {P, "", "", 9}}}, 1, 0, 20),
    Geo("Middle", "", "Pt_Middle", {{{P}, {P, "", kNotSame1, 66}}}, 1, 0, 6),
    Geo("Divide", "", "Pt_Divide", {{{V, "", "> 1"}, {P}, {P, "", kNotSame1, 66}}}, 1, 0, 7),
    Geo("DartAng", "", "Pt_DartAng", {{{V, "NoDcAv", "<> 0"}, {P}, {P, "", kNotSame1}}}, 1, 0, 8),
    Geo("DartWid", "", "Pt_DartWid", {{{V, "", "<> 0"}, {P}, {P, "", kNotSame1}}}, 1, 0, 9),
    Geo("ParaDartPt", "", "Pt_ParaDartPt", {{{V, "", "<> 0"}, {P}, {P, "", kNotSame1}, {P}}}, 1, 0, 22),
    Geo("OrthDartPt", "", "Pt_OrthDartPt", {{{V, "", "<> 0"}, {P}, {P, "", kNotSame1}}}, 1, 0, 23),
    Geo("AlongLn", "", "Pt_AlongLn", {{{V, "", "<> 0"}, {P}, {P, "", kNotSame1}, {P, "", "", 6}}}, 4, 0, 10),
    Geo("AlongArc", "", "Pt_AlongArc", {{{V, "", "<> 0"}, {P}, {P, "", kNotSame1}, {P, "", kNotSame2}, {P}}}, 0, 0, 11),
    Geo("Orthogonal", "", "Pt_Orthogonal", {{{V, "", "<> 0"}, {P}, {P, "", kNotSame1}, {P, "", "", 7}}}, 4, 0, 12),
    Geo("OrthogoMid", "", "Pt_OrthogoMid", {{{V}, {P}, {P, "", kNotSame1}}}, 1, 0, 13),
    Geo("Shoulder", "", "Pt_Shoulder", {{{V, "", "<> 0"}, {V, "", "<> 0"}, {P, "", "", 5}}}, 0, 0, 14),
    Geo("DepDir", "", "Pt_DepDir", {{{P}, {P, "", kNotSame1}, {P}}}, 3, 0, 15),
    Geo("Dep2Pos", "", "Pt_Dep2Pos", {{{P}, {P, "", kNotSame1}, {P}}}, 3, 0, 16),
    Geo("DelPt", "Delete One Pt", "Pt_DelPt", {{{E, "02 Pt"}}}, 1, 0, 17),
    Scratch("ScrAllPts", "Scratch All Pts", "Pt_ScrAllPts", 0, 18, 51, 2001),
};

constexpr PaletteButton kLineCircle[] = {
    {"Xaxis", "X axis", "Ln_Xaxis", {}, 0, words::LoadGeometryFormWords, 1, 1, kStepless},
    {"Yaxis", "Y axis", "Ln_Yaxis", {}, 0, words::LoadGeometryFormWords, 1, 2, kStepless},
    Geo("ItvPara", "", "Ln_ItvPara", {{{V, "", "<> 0"}, {E, kLnSgm}}}, 2, 1, 3),
    Geo("RepItvPara", "", "Ln_RepItvPara", {{{L}, {E, kLnSgm}}}, 2, 1, 4),
    Geo("IncItvPara", "", "Ln_IncItvPara", {{{L}, {E, kLnSgm}}}, 2, 1, 5),
    Geo("PosPos", "", "Ln_PosPos", {{{P}, {P, "", kNotSame1, 21}}}, 1, 1, 6),
    Geo("AngPos", "", "Ln_AngPos", {{{V, "NoDcAv"}, {P, "", "", 22}}}, 2, 1, 7),
    Geo("ParaPos", "", "Ln_ParaPos", {{{E, kLnSgm}, {P, "", "", 23}}}, 2, 1, 8),
    Geo("OrthPos", "", "Ln_OrthPos", {{{E, kLnSgm}, {P, "", "", 24}}}, 2, 1, 9),
    Geo("PosTan", "", "Ln_PosTan", {{{P}, {E, kCrArcCir, "", 21}}}, 1, 1, 10),
    Geo("AngTan", "", "Ln_AngTan", {{{V, "NoDcAv"}, {E, kCrArcCir, "", 22}}}, 2, 1, 11),
    Geo("Tan2Cir", "", "Ln_Tan2Cir", {{{E, kCrArcCir}, {E, kCrArcCir, kNotSameSearch, 21}}}, 1, 1, 12),
    Geo("MeasAng", "Measure Angle", "Ln_MeasAng", {{{E, kLnSgm}}}, 0, 1, 13),
    Geo("DelLn", "Delete One Ln", "Ln_DelLn", {{{E, "02 Ln", "Line"}}}, 1, 1, 14),
    Scratch("ScrAllLns", "Scratch All Lns", "Ln_ScrAllLns", 1, 15, 52, 2101),
    Geo("RadCnt", "", "Cr_RadCnt", {{{V, "", "> 0"}, {P, "", "", 41}}}, 2, 2, 1),
    Geo("CntPos", "", "Cr_CntPos", {{{P}, {P, "", kNotSame1, 42}}}, 1, 2, 2),
    Geo("Diameter", "", "Cr_Diameter", {{{P}, {P, "", kNotSame1, 43}}}, 1, 2, 3),
    Geo("Pos3", "", "Cr_Pos3", {{{P}, {P, "", kNotSame1}, {P, "", kNotSame2, 44}}}, 1, 2, 4),
    Geo("Circum", "", "Cr_Circum", {{{V, "", "> 0"}, {P, "", "", 45}}}, 2, 2, 5),
    Geo("RadPosPos", "", "Cr_RadPosPos", {{{V, "", "> 0"}, {P}, {P, "", kNotSame1}}}, 0, 2, 6),
    Geo("CntTan", "", "Cr_CntTan", {{{P}, {E, kTangent, "", 42}}}, 0, 2, 7),
    Geo("RadPosTan", "", "Cr_RadPosTan", {{{V, "", "> 0"}, {P}, {E, kTangent}}}, 0, 2, 8),
    Geo("RadTanLnCr", "", "Cr_RadTanLnCr", {{{V, "", "> 0"}, {E, kTangent}, {E, kTangent, kNotSameSearch}}}, 2, 2, 9),
    Geo("DelCr", "Delete One Cr", "Cr_DelCr", {{{E, "02 Cr"}}}, 1, 2, 10),
    Scratch("ScrAllCrs", "Scratch All Crs", "Cr_ScrAllCrs", 2, 11, 53, 2201),
};

constexpr PaletteButton kPatternCircle[] = {
    Pat("SelPat", "Select Pattern", "Pat_SelPat", {{{E, kSelectPattern}}}, 0, 1, 1),
    Geo("RadCnt", "", "Cir_RadCnt", {{{V, "", "> 0"}, {P, "", "", 41}}}, 2, 2, 1),
    Geo("CntPos", "", "Cir_CntPos", {{{P}, {P, "", kNotSame1, 42}}}, 1, 2, 2),
    Geo("Diameter", "", "Cir_Diameter", {{{P}, {P, "", kNotSame1, 43}}}, 1, 2, 3),
    Geo("Pos3", "", "Cir_Pos3", {{{P}, {P, "", kNotSame1}, {P, "", kNotSame2, 44}}}, 1, 2, 4),
    Geo("Circum", "", "Cir_Circum", {{{V, "", "> 0"}, {P, "", "", 45}}}, 2, 2, 5),
    Geo("RadPosPos", "", "Cir_RadPosPos", {{{V, "", "> 0"}, {P}, {P, "", kNotSame1}}}, 0, 2, 6),
    Geo("CntTan", "", "Cir_CntTan", {{{P}, {E, kTangent, "", 42}}}, 0, 2, 7),
    Geo("RadPosTan", "", "Cir_RadPosTan", {{{V, "", "> 0"}, {P}, {E, kTangent}}}, 0, 2, 8),
    Geo("RadTanLnCr", "", "Cir_RadTanLnCr", {{{V, "", "> 0"}, {E, kTangent}, {E, kTangent, kNotSameSearch}}}, 2, 2, 9),
};

constexpr PaletteButton kArc[] = {
    Pat("SelPat", "Select Pattern", "Pat_SelPat", {{{E, kSelectPattern}}}, 0, 2, 1),
    Pat("Pos3", "", "Arc_Pos3", {{{P}, {P, "", kNotSame1}, {P, "", kNotSame2, 81}}}, 1, 2, 2),
    Pat("SemiCir", "", "Arc_SemiCir", {{{P}, {P, "", kNotSame1, 82}}}, 1, 2, 3),
    Pat("RadAgAgCnt", "", "Arc_RadAgAgCnt", {{{V, "", "> 0"}, {V, "NoDcAv"}, {V, "NoDcAv", "<> Previous Val"}, {P}}}, 4, 2, 4),
    Pat("ContiConn", "", "Arc_ContiConn", {{{P}}}, 1, 2, 5),
    Pat("Bend", "", "Arc_Bend", {{{V, "", "> 0"}, {E, "00 Sgm Arc"}, {E, "00 Sgm Arc", kNotSameSearch}, {P}}}, 2, 2, 6),
    Pat("ClockAlongCir", "", "Arc_ClockAlongCir", {{{P, "GeoIsc"}, {P, "GeoIsc", kNotSame1}}}, 2, 2, 7),
    Pat("CounterClock", "", "Arc_CounterClock", {{{P, "GeoIsc"}, {P, "GeoIsc", kNotSame1}}}, 2, 2, 8),
};

constexpr int16_t kMsgNoArcToContinue = 47;

struct PaletteForm {
  std::string_view name, caption;
  std::span<const PaletteButton> rows;
  std::array<std::string_view, 2> frames{};  // the frames whose captions the words set
};
const PaletteForm kForms[] = {
    {"PtFrm", "Point", kPoint},
    {"LnCrFrm", "Line Circle", kLineCircle, {"LineFrame", "CircleFrame"}},
    {"CirFrm", "Cir Pat", kPatternCircle},
    {"ArcFrm", "Arc", kArc},
};

const PaletteForm* FindForm(std::string_view name) {
  for (const PaletteForm& f : kForms)
    if (f.name == name) return &f;
  return nullptr;
}

// The buttons one below the other; a button without a caption shows its
// picture.
void Design(Program& p, platform::ui::Form& f, const PaletteForm& palette) {
  namespace ui = platform::ui;
  f.caption = std::string(palette.caption);
  f.borderStyle = ui::BorderStyle::None;
  for (std::string_view frame : palette.frames)
    if (!frame.empty()) f.Add(ui::Kind::Frame, std::string(frame)).visible = false;
  float top = 60;
  for (const PaletteButton& b : palette.rows) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, std::string(b.control));
    c.caption = std::string(b.caption);
    if (b.caption.empty()) MakePictureButton(c);
    c.left = 60;
    c.top = top;
    c.width = 1620;
    c.height = 330;
    top += 360;
    const std::string form(palette.name), control(b.control);
    c.on.Click = [&p, form, control](ui::Control& pressed) { PressPaletteButton(p, form, control, pressed.picture); };
  }
}

}  // namespace

std::span<const PaletteButton> PointPalette() { return kPoint; }
std::span<const PaletteButton> LineCirclePalette() { return kLineCircle; }
std::span<const PaletteButton> PatternCirclePalette() { return kPatternCircle; }
std::span<const PaletteButton> ArcPalette() { return kArc; }

void RegisterPalettes(Program& p) {
  if (!p.os) return;
  for (const PaletteForm& palette : kForms)
    platform::ui::Register(p.os->windows, std::string(palette.name),
                           [&p, &palette](platform::ui::Form& f) { Design(p, f, palette); });
}

void PressPaletteButton(Program& p, std::string_view form, std::string_view control, std::string_view picture) {
  const PaletteForm* palette = FindForm(form);
  const PaletteButton* b = palette ? FindButton(palette->rows, control) : nullptr;
  if (!b) return;
  if (b->command == "Arc_ContiConn") {
    command::ClearCommand(p);
    if (geomutil::LinkedElementOfType(p, store::ElemArcVertex) == 0) {
      words::ShowMessage(p, kMsgNoArcToContinue);
      return;
    }
  }
  RunPaletteButton(p, *b, picture);
}

}  // namespace tamsu::drafting
