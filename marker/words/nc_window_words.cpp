// marker/words: the NC cut window's words (nc_window_words.h).
#include "marker/words/nc_window_words.h"

#include <string>

#include "common/vb_number.h"
#include "marker/program.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::words {

namespace {

namespace ui = platform::ui;

struct Caption {
  const char* name;
  int16_t index;
  int16_t record;
};

// In the order the window's fonts and words are set.
constexpr Caption kCaptions[] = {
    {"KeepNocI", -1, 422},      {"NCNocItoV", -1, 423},     {"NCCurvature", -1, 449},  {"NocDepth", -1, 424},
    {"NocWidth", -1, 425},      {"NCLeftBottom", -1, 426},  {"KeepSymbol", -1, 488},   {"RoundChk", -1, 489},
    {"MarkIntoNC", -1, 427},    {"BatchIntoNC", -1, 428},   {"ViewNC", 0, 429},        {"ViewNC", 1, 430},
    {"LoadCutFil", -1, 431},    {"SaveCutFile", -1, 432},   {"LookSerial", -1, 433},   {"LookVertex", -1, 434},
    {"SelPcs", -1, 435},        {"MovePcs", -1, 485},       {"Chn1stPt", -1, 436},     {"Add1stPt", -1, 437},
    {"Del1stPt", -1, 438},      {"ChnDir", -1, 439},        {"SetPcsSerial", -1, 441}, {"ContiSetSerial", -1, 442},
    {"ChnPcsSerial", -1, 443},  {"UndoSerial", -1, 444},    {"MinSeg", -1, 445},       {"OverlayPart", -1, 446},
    {"OverlayOne", -1, 486},    {"AddNcNoc", -1, 447},      {"CommonLine", -1, 448},   {"CommonOne", -1, 487},
    {"NCCutRetrieve", -1, 480}, {"FindSharp", -1, 481},     {"MoveOnePt", -1, 482},    {"DelOnePt", -1, 484},
    {"DelSeg", -1, 483},
};

// The prompts of the commands: item, step 1's record, step 2's (0 none).
struct Prompt {
  int16_t item, first, second;
};
constexpr Prompt kPrompts[] = {
    {2, 452, 0},    {3, 459, 0},    {4, 456, 457},  {5, 493, 459},  {6, 461, 0},    {7, 463, 0},
    {9, 468, 0},    {10, 470, 0},   {11, 472, 0},   {12, 474, 0},   {14, 453, 0},   {15, 476, 0},
    {16, 490, 491}, {17, 493, 0},   {18, 495, 496}, {19, 498, 499}, {20, 501, 0},   {21, 503, 0},
    {22, 505, 506}, {24, 456, 509}, {25, 511, 0},   {31, 516, 0},
};

std::string Count(int16_t n) { return "(" + std::to_string(n) + ")"; }

// A caption that shows a set size: the word alone while it is 0.
void SizeCaption(Program& p, ui::Form& f, const char* name, float v, int16_t unset, int16_t set) {
  if (ui::Control* c = f.Find(name)) c->caption = v != 0 ? ReadMarkerWord(p, set) + "= " + vb::CStr(v) : ReadMarkerWord(p, unset);
}

}  // namespace

void LoadNcCutWindowWords(Program& p, int16_t item) {
  if (!p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, "ModNcCutFrm");
  const output::OutputState& o = p.output;
  command::MarkerStepTable& s = p.steps;
  for (const Prompt& r : kPrompts) {
    if (r.item != item) continue;
    s.Prompt[1] = ReadMarkerWord(p, r.first);
    if (r.second != 0) s.Prompt[2] = ReadMarkerWord(p, r.second);
    return;
  }
  if (item == 8) {
    s.Prompt[1] = ReadMarkerWord(p, 459);
    const output::NcCutPathTable& t = o.NcCutPath;
    const int16_t n = t.SelectedPiece;
    const int16_t serial = n >= 1 && n <= t.PieceCount ? t.Serial[static_cast<size_t>(n)] : int16_t{0};
    s.Prompt[2] = ReadMarkerWord(p, 465) + std::to_string(serial) + ", " + ReadMarkerWord(p, 466);
    return;
  }
  if (!f) return;
  switch (item) {
    case 0: {
      const std::string& font = p.shell.settings.DisplayFont.FaceName;
      for (const Caption& c : kCaptions) f->Get(c.name, c.index).fontName = font;
      f->caption = ReadMarkerWord(p, 420);
      // The scale box shows the scale chosen; its name stands in its tip, and
      // in the box only while no scale is chosen.
      ui::Control& scale = f->Get("NcScaleCbl");
      scale.toolTip = ReadMarkerWord(p, 421);
      if (scale.listIndex < 0) scale.text = scale.toolTip;
      for (const Caption& c : kCaptions) f->Get(c.name, c.index).caption = ReadMarkerWord(p, c.record);
      f->Get("NCCurvature").caption += " 0.005";
      f->Get("NocDepth").toolTip = ReadMarkerWord(p, 541);
      f->Get("NocWidth").toolTip = ReadMarkerWord(p, 542);
      return;
    }
    case 1: SizeCaption(p, *f, "NocDepth", o.Nc.NcNotchDepth, 424, 450); return;
    case 13: SizeCaption(p, *f, "NocWidth", o.Nc.NcNotchWidth, 425, 451); return;
    case 30: {
      const int16_t rule = o.Nc.NcFirstPointMode;
      if (rule < 0 || rule > 2) return;
      f->Get("NCLeftBottom").caption = ReadMarkerWord(p, rule == 0 ? int16_t{426} : rule == 1 ? int16_t{513} : int16_t{514});
      return;
    }
    case 100: {
      int16_t used = 0, serials = 0;
      for (int16_t k = 1; k <= output::kNcUndoSlots; ++k) used = static_cast<int16_t>(used + (o.NcUndo.Used[static_cast<size_t>(k)] != 0));
      for (int16_t k = 1; k <= output::kNcSerialUndoEntries; ++k)
        serials = static_cast<int16_t>(serials + (o.NcUndo.SerialPiece[static_cast<size_t>(k)] != 0));
      f->Get("NCCutRetrieve").caption = ReadMarkerWord(p, 480) + Count(used);
      f->Get("UndoSerial").caption = ReadMarkerWord(p, 444) + Count(serials);
      return;
    }
    case 101: {
      ui::Control& box = f->Get("NCCurvature");
      if (box.value != 0) box.caption = ReadMarkerWord(p, 449) + " " + vb::CStr(o.Nc.NcCurvature);
      return;
    }
    default: return;
  }
}

std::string NcCutCaptionWord(Program& p) {
  std::string word = "NC Cut";
  RunMarkerWordLoader(p, kDomainMakFile, [&] { word = ReadMarkerWord(p, 420); });
  return word;
}

}  // namespace marker::words
