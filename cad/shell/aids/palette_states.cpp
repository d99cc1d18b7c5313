// cad/shell/aids: the layouts the easy-piece, piece and notch palettes take
// with the work in progress (input_aids.h). Nothing here starts a command.
#include <algorithm>
#include <string>
#include <vector>

#include "cad/geomutil/numeric.h"
#include "cad/program.h"
#include "cad/shell/aids/input_aids.h"
#include "common/vb_number.h"
#include "platform/services.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

constexpr float kTw = ui::kTwipsPerPixel;  // the palettes place their own controls in pixels

ui::Form* Palette(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }

bool Replaying(const Program& p) { return p.command.ReplayState[0] != 0; }

// The two layouts of EasyPcsFrm, figure for figure: the frames' tops and
// heights in pixels, the moved tools' places in twips inside their frame.
// The frames keep 2 pixels between them; the entry box follows the last.
struct EasyLayout {
  float segmentHeight;                  // SegmentFrame
  float delSegmentTop, delSegmentLeft;  // DelEsSg
  bool allSegmentsShown;                // ScrAllEsSg
  float curveTop, curveHeight;          // CurveFrame
  float delCurveTop, delCurveLeft;      // DelCrv
  bool allCurvesShown;                  // DelAllCrv
  float easyTop;                        // EasyPcsFrame
};
constexpr EasyLayout kSegmentLayout = {326, 4290, 60, true, 360, 96, 840, 1140, false, 458};
constexpr EasyLayout kCurveLayout = {288, 3720, 1140, false, 322, 134, 1410, 60, true, 458};

void Apply(ui::Form& f, const EasyLayout& l) {
  ui::Control* segments = f.Find("SegmentFrame");
  ui::Control* curves = f.Find("CurveFrame");
  ui::Control* easy = f.Find("EasyPcsFrame");
  ui::Control* delSegment = f.Find("DelEsSg");
  ui::Control* allSegments = f.Find("ScrAllEsSg");
  ui::Control* delCurve = f.Find("DelCrv");
  ui::Control* allCurves = f.Find("DelAllCrv");
  if (!segments || !curves || !easy || !delSegment || !allSegments || !delCurve || !allCurves) return;
  segments->height = l.segmentHeight * kTw;
  delSegment->top = l.delSegmentTop, delSegment->left = l.delSegmentLeft;
  allSegments->visible = l.allSegmentsShown;
  curves->top = l.curveTop * kTw, curves->height = l.curveHeight * kTw;
  delCurve->top = l.delCurveTop, delCurve->left = l.delCurveLeft;
  allCurves->visible = l.allCurvesShown;
  easy->top = l.easyTop * kTw;
  if (ui::Control* enter = f.Find("EasyEnterChk")) enter->top = easy->top + easy->height + 2 * kTw;
}

constexpr const char* kNewPieceTools[] = {"VtxPt", "GrdPt", "MovePt", "IsrCtrlPt", "DelCtrlPt", "ClsPts", "FinishPcs"};
constexpr int32_t kClosedColour = 0x00C0FFC0;  // light green
constexpr int32_t kOpenColour = 0x00FF80FF;    // pink

std::string Number(float x) { return vb::NumberText(x); }

}  // namespace

void SetEasyPieceFormState(Program& p, int16_t state) {
  int16_t& shown = p.shell.paletteForms.EasyPieceFormState;
  if (state == shown) return;
  shown = state;
  if (Replaying(p)) return;
  ui::Form* f = Palette(p, "EasyPcsFrm");
  if (!f) return;
  if (state == 1) Apply(*f, kSegmentLayout);
  else if (state == 2) Apply(*f, kCurveLayout);
}

void SetPieceFormState(Program& p, int16_t state) {
  if (Replaying(p)) return;
  ui::Form* f = Palette(p, "PieceFrm");
  if (!f) return;
  ui::Control* frame = f->Find("NewPiece");
  if (!frame) return;
  if (state == 0 || state == 1) {
    frame->backColor = state == 0 ? kClosedColour : kOpenColour;
    for (const char* name : kNewPieceTools)
      if (ui::Control* c = f->Find(name)) c->visible = state == 1;
    frame->height = (state == 0 ? 61 : 137) * kTw;
  }
  // The controls under NewPiece follow it, 3 pixels apart.
  float bottom = frame->top + frame->height;
  for (const char* name : {"RelXYRect", "Alter", "ChnSymbol", "ChnNotch", "DelPcs"}) {
    ui::Control* c = f->Find(name);
    if (!c) continue;
    c->top = bottom + 3 * kTw;
    bottom = c->top + c->height;
  }
  auto follow = [f](const char* name, const char* leader) {
    ui::Control* c = f->Find(name);
    ui::Control* l = f->Find(leader);
    if (c && l) c->top = l->top;
  };
  follow("RelXYEllipse", "RelXYRect");
  follow("ScrAllPcs", "DelPcs");
}

void MarkCurrentNotchType(Program& p) {
  int16_t& shown = p.shell.paletteForms.ShownNotchType;
  ui::Form* f = Palette(p, "NotchFrm");
  // Types 1 to 9 and 11 to 13 have a picture; another number marks nothing.
  auto picture = [f](int16_t type, int16_t image) {
    if (!f || type < 1 || type > 13 || type == 10) return;
    ui::Control* c = f->Find("NocTp", type);
    ui::Control* list = f->Find("NotchList");
    if (!c || !list || image < 1 || static_cast<size_t>(image) > list->imageList.size()) return;
    c->picture = list->imageList[static_cast<size_t>(image - 1)];
  };
  if (shown >= 1) picture(shown, static_cast<int16_t>(2 * shown - 1));
  const int16_t type = p.seams.NotchType;
  shown = type >= 1 && type <= 13 && type != 10 ? type : int16_t{0};
  if (shown >= 1) picture(shown, static_cast<int16_t>(2 * shown));
}

std::string NotchTypeLabelText(const Program& p) {
  const seams::SeamsState& s = p.seams;
  std::string text = Number(geomutil::ToDisplayUnits(p, s.NotchLength));
  switch (s.NotchType) {
    case 3:
    case 4:
    case 13:
      text += "," + Number(geomutil::ToDisplayUnits(p, s.ConcaveWidth != 0 ? s.ConcaveWidth : 2 * s.NotchLength));
      break;
    case 7:
    case 11:
    case 12:
      text += "," + Number(s.ButtonAngle) + ",";
      if (s.ButtonAlign == 0) text += "Left";
      else if (s.ButtonAlign == 1) text += "Right";
      else if (s.ButtonAlign == 2) text += "Center";
      break;
    default: break;
  }
  return text;
}

void ShowNotchTypeLabel(Program& p) {
  ui::Form* f = Palette(p, "NotchFrm");
  if (ui::Control* label = f ? f->Find("NocTypLab") : nullptr) label->caption = NotchTypeLabelText(p);
}

}  // namespace tamsu::shell
