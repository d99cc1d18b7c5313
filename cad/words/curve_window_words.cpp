// cad/words: LoadCurveWindowWords, the main-window words of the curve-creation
// window CreateCrvFrm (group 3 of the main-window words, file "eTamsu" or
// "cTamsu"). Item 0 puts the caption and the button captions on the window;
// items 1 and 8 put a status text into panel 1 of OpMess; items 2 to 7 are
// the prompts of the window's six commands and items 11 to 20 those of the
// commands the finished curve is handed to.
#include "cad/words/form_words.h"

#include "cad/program.h"
#include "cad/words/palette_words.h"
#include "cad/words/words.h"

namespace tamsu::words {

namespace {

using namespace palette;
using enum Part;

constexpr ControlWord kCurveWindowWords[] = {
    {150, "", Caption},          {151, "DigiPoly", Caption}, {152, "AltPolyVtx", Caption},
    {153, "SetPolyGrd", Caption}, {154, "ModifyPoly", Caption}, {155, "IsrPolyPt", Caption},
    {156, "DelPolyPt", Caption},  {157, "ClsPoly", Caption},    {158, "ExitPoly", Caption},
};
constexpr PromptItem kCurveWindowPrompts[] = {
    {2, 162, 162},  {3, 166, 166},  {4, 167, 167},  {5, 168, 169},  {6, 171, 173},  {7, 175, 175},
    {11, 183, 183}, {12, 185, 185}, {13, 187, 189}, {14, 191, 191}, {15, 193, 194}, {16, 377, 377},
    {17, 377, 377}, {18, 196, 197}, {19, 191, 191}, {20, 191, 191},
};

void CurveWindowWords(Program& p, int16_t item, WordPromptRange& range) {
  if (item == 0) {
    platform::ui::Form* f = LoadedForm(p, "CreateCrvFrm");
    PutFont(p, f, {"DigiPoly", "AltPolyVtx", "SetPolyGrd", "ModifyPoly", "IsrPolyPt", "DelPolyPt", "ClsPoly", "ExitPoly"});
    PutWords(p, f, kCurveWindowWords);
    return;
  }
  if (item == 1 || item == 8) {
    ShowStatusPrompt(p, ReadWordRecord(p, item == 1 ? int16_t{160} : int16_t{181}));
    return;
  }
  PromptRange(kCurveWindowPrompts, item, range);
}

}  // namespace

void LoadCurveWindowWords(Program& p, int16_t group, int16_t item) {
  if (group != 3) return;
  if (p.words.FormWords) return p.words.FormWords->Loaded(kDomainTamsu, group, item);  // a test takes the ask
  RunWordLoader(p, p.settings.EnglishWords, kDomainTamsu, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { CurveWindowWords(p, item, range); });
}

}  // namespace tamsu::words
