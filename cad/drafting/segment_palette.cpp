// cad/drafting: the segment palette (segment_palette.h).
#include "cad/drafting/segment_palette.h"

#include <string>

#include "cad/command/command.h"
#include "cad/drafting/segments.h"
#include "cad/geomutil/lookups.h"
#include "cad/program.h"
#include "cad/store/store_state.h"
#include "cad/words/messages.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::drafting {

namespace {

constexpr int16_t P = command::kStepPoint, V = command::kStepValue, E = command::kStepElementPair;
constexpr std::string_view kNotSameEle = "Not Same Prev. Ele", kNotSameSearch = "Not Same Prev. Search";
constexpr std::string_view kLnSgm = "01 Ln Sgm", kCrArcCir = "01 Cr Arc Cir", kSgm = "04 Sgm", kSm = "04 Sm",
                           kSgmArcCir = "01 Sgm Arc Cir";

constexpr PaletteButton Seg(std::string_view control, std::string_view caption, std::string_view command,
                            std::array<PaletteStep, command::kMaxSteps> steps, int16_t repeat, int16_t item) {
  return {control, caption, command, steps, repeat, words::LoadPatternFormWords, 0, item};
}

constexpr PaletteButton kSegment[] = {
    Seg("SelPat", "Select Pattern", "Pat_SelPat", {{{E, "04 Sm Sgm Ac Arc Cir"}}}, 0, 1),
    Seg("MvSgm", "", "Sgm_Move", {{{P}}}, 1, 2),
    Seg("DwSgm", "", "Sgm_Draw", {{{P, "", kNotSameEle, 61}}}, 1, 3),
    Seg("SingleSgm", "", "Sgm_Single", {{{P}, {P, "", kNotSameEle, 66}}}, 1, 4),
    Seg("AngHyp", "", "Sgm_AngHyp", {{{V}, {V, "", "<> 0"}}}, 1, 5),
    Seg("Horizontal", "", "Sgm_Horizontal", {{{P, "", "", 62}}}, 1, 6),
    Seg("Vertical", "", "Sgm_Vertical", {{{P, "", "", 63}}}, 1, 7),
    Seg("Parallel", "", "Sgm_Parallel", {{{E, kLnSgm}, {P, "", "", 64}}}, 1, 8),
    Seg("Orthogonal", "", "Sgm_Orthogonal", {{{E, kLnSgm}, {P, "", "", 65}}}, 1, 9),
    Seg("PosTan", "", "Sgm_PosTan", {{{P}, {E, kCrArcCir, "", 66}}}, 1, 10),
    Seg("Tan2Cir", "", "Sgm_Tan2Cir", {{{E, kCrArcCir}, {E, kCrArcCir, kNotSameSearch, 66}}}, 1, 11),
    Seg("Rectangle", "", "Sgm_Rectangle", {{{P, "", kNotSameEle, 67}}}, 1, 12),
    Seg("RelXYLn", "", "Sgm_RelLengXY", {{{V}, {V, "", "One of Vals <> 0"}}}, 1, 17),
    Seg("RelXLn", "", "Sgm_RelLengX", {{{V}}}, 1, 18),
    Seg("RelYLn", "", "Sgm_RelLengY", {{{V}}}, 1, 19),
    Seg("RelXYRect", "", "Sgm_RelXYRect", {{{V}, {V, "", "One of Vals <> 0"}}}, 1, 17),
    Seg("EachSgm", "", "Sgm_EachSgm", {{{E, kSgm}, {P, "", "", -10}, {P, "", "", 174}}}, 3, 20),
    Seg("ContiSeg", "", "Sgm_ContiSeg", {{{E, kSgm}, {P, "", "", -11}, {P, "", "", 175}}}, 3, 21),
    Seg("PartSeg", "", "Sgm_PartSeg", {{{E, kSm}, {E, kSm, kNotSameSearch}, {P, "", "", -12}, {P, "", "", 176}}}, 4,
        22),
    Seg("CpyParaX", "", "Sgm_CpyParaX", {{{E, kSgm}, {V, "", "<> 0", -10}}}, 2, 23),
    Seg("CpyParaY", "", "Sgm_CpyParaY", {{{E, kSgm}, {V, "", "<> 0", -10}}}, 2, 24),
    Seg("ToEle", "To Element", "Sgm_ToEle", {{{E, kSgmArcCir, "", 61}}}, 1, 14),
    Seg("OnEle", "On Element", "Sgm_OnEle", {{{E, kSgmArcCir}, {P, "", "", 61}}}, 1, 13),
    Seg("Equiangular", "Edge Equiangul", "Sgm_Equiangular", {{{V, "", "> 0"}, {E, kLnSgm}, {E, kLnSgm, kNotSameSearch}}},
        2, 15),
    Seg("IsrPos", "Insert Position", "Sgm_IsrPos", {{{E, "00 Sm Ac"}}}, 0, 16),
};

constexpr std::string_view kForm = "SegFrm", kRelativeBox = "RelCoor";

// The buttons one below the other, then the check box; a button without a
// caption shows its picture.
void Design(Program& p, platform::ui::Form& f) {
  namespace ui = platform::ui;
  f.caption = "Segment";
  f.borderStyle = ui::BorderStyle::None;
  float top = 60;
  for (const PaletteButton& b : kSegment) {
    ui::Control& c = f.Add(ui::Kind::CommandButton, std::string(b.control));
    c.caption = std::string(b.caption);
    if (b.caption.empty()) MakePictureButton(c);
    c.left = 60, c.top = top, c.width = 1620, c.height = 330;
    top += 360;
    const std::string control(b.control);
    c.on.Click = [&p, control](ui::Control& pressed) { PressSegmentButton(p, control, pressed.picture); };
  }
  ui::Control& box = f.Add(ui::Kind::CheckBox, std::string(kRelativeBox));
  box.caption = "Relative Coor.";
  box.left = 60, box.top = top, box.width = 1620, box.height = 330;
  box.on.Click = [&p](ui::Control& c) { p.drafting.RelativeCoordinates = static_cast<int16_t>(c.value); };
  f.on.Load = [&p](ui::Form& form) {
    if (ui::Control* c = form.Find(std::string(kRelativeBox))) c->value = p.drafting.RelativeCoordinates;
  };
}

}  // namespace

std::span<const PaletteButton> SegmentPalette() { return kSegment; }

void RegisterSegmentPalette(Program& p) {
  if (!p.os) return;
  platform::ui::Register(p.os->windows, std::string(kForm), [&p](platform::ui::Form& f) { Design(p, f); });
}

void PressSegmentButton(Program& p, std::string_view control, std::string_view picture) {
  const PaletteButton* b = FindButton(kSegment, control);
  if (!b) return;
  // In help mode the command explains itself, a line to go on from or not.
  if (std::string_view verb = b->command.substr(b->command.find('_') + 1);
      !p.command.HelpWindowVisible && b->command.starts_with("Sgm_") && SegmentNeedsEndVertex(verb)) {
    command::ClearCommand(p);
    if (geomutil::LinkedElementOfType(p, store::ElemOutlineVertex) == 0) {
      words::ShowMessage(p, kMsgNoEndVertex);
      return;
    }
  }
  RunPaletteButton(p, *b, picture);
}

}  // namespace tamsu::drafting
