// marker/words: the print window's words (print_window_words.h).
#include "marker/words/print_window_words.h"

#include <string>
#include <vector>

#include "marker/program.h"
#include "marker/words/words.h"
#include "platform/printer.h"
#include "platform/services.h"

namespace marker::words {

namespace {

namespace ui = platform::ui;

// The controls given the font, in order.
constexpr const char* kFonts[] = {"PrintCmb",      "PrintLWLab",    "DrawWidthLab", "Frame2",     "InclInfoChk",
                                  "FormSizOpt",    "PaperSizOpt",   "FullPaperHOpt", "ColorPrintChk", "PrintAct",
                                  "Frame3",        "PaperFrame",    "PracPrint",    "PathPrintChk", "NetWidPrintChk",
                                  "Frame1",        "InputPictLw",   "PictFiNa",     "PictFileLab", "SavePict"};

struct Caption {
  const char* name;
  int16_t record;
};
constexpr Caption kCaptions[] = {
    {"DrawWidthLab", 303}, {"Frame2", 314},       {"InclInfoChk", 318},    {"FormSizOpt", 301},
    {"PaperSizOpt", 302},  {"FullPaperHOpt", 304}, {"ColorPrintChk", 305}, {"PrintAct", 306},
    {"Frame3", 313},       {"PaperFrame", 311},   {"PracPrint", 312},      {"PathPrintChk", 360},
    {"NetWidPrintChk", 361}, {"Frame1", 307},     {"InputPictLw", 308},    {"PictFiNa", 309},
    {"SavePict", 310},
};

}  // namespace

void LoadPrintWindowWords(Program& p, int16_t item) {
  command::MarkerStepTable& s = p.steps;
  if (item == 3) {
    s.Prompt[1] = ReadMarkerWord(p, 315);
    s.Prompt[2] = ReadMarkerWord(p, 316);
    return;
  }
  if (item == 4) {
    s.Prompt[1] = ReadMarkerWord(p, 317);
    return;
  }
  if (item == 11) {
    const std::string pdf = ReadMarkerWord(p, kPdfFileWord);
    ui::Form* f = p.os ? ui::FindForm(p.os->windows, "PrintFrm") : nullptr;
    ui::Control* list = f ? f->Find("PrintCmb") : nullptr;
    if (!list) return;
    std::vector<std::string> entries = list->items;
    for (std::string& entry : entries)
      if (entry == platform::kPdfFilePrinter) entry = pdf;
    RefillWordList(*list, std::move(entries));
    return;
  }
  if (item != 0 || !p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, "PrintFrm");
  if (!f) return;
  const std::string& font = p.shell.settings.DisplayFont.FaceName;
  for (const char* name : kFonts)
    if (ui::Control* c = f->Find(name)) c->fontName = font;
  f->caption = ReadMarkerWord(p, 300);
  for (const Caption& c : kCaptions) {
    const std::string text = ReadMarkerWord(p, c.record);
    if (ui::Control* control = f->Find(c.name)) control->caption = text;
  }
}

}  // namespace marker::words
