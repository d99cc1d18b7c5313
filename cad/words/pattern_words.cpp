// cad/words: LoadPatternFormWords, the words of the pattern-circle palette
// CirFrm (group 1) and the arc palette ArcFrm (group 2). Item 0 puts the
// palette's captions and tool tips on it; any other item the prompts of one
// command. Groups of other palettes are not read here yet.
#include "cad/words/form_words.h"

#include "cad/program.h"
#include "cad/words/palette_words.h"

namespace tamsu::words {

namespace {

using namespace palette;
using enum Part;

constexpr ControlWord kPatternCircleWords[] = {
    {90, "", Caption},       {91, "SelPat", CaptionPart}, {92, "RadCnt", Tip},   {93, "CntPos", Tip},
    {94, "Diameter", Tip},   {95, "Pos3", Tip},           {96, "Circum", Tip},   {97, "CntTan", Tip},
    {98, "RadPosTan", Tip},  {99, "RadTanLnCr", Tip},     {100, "RadPosPos", Tip},
};
constexpr PromptItem kPatternCirclePrompts[] = {{1, 110, 110}};

constexpr ControlWord kArcWords[] = {
    {130, "", Caption},           {131, "SelPat", CaptionPart},        {132, "Pos3", TipPart},
    {133, "SemiCir", TipPart},    {134, "RadAgAgCnt", TipPart},        {135, "ContiConn", TipPart},
    {136, "Bend", TipPart},       {137, "ClockAlongCir", TipPart},     {138, "CounterClock", TipPart},
};
constexpr PromptItem kArcPrompts[] = {
    {1, 145, 145}, {2, 147, 149}, {3, 151, 152}, {4, 154, 157},
    {5, 159, 159}, {6, 161, 164}, {7, 166, 167}, {8, 169, 170},
};

void Palette(Program& p, std::string_view form, std::span<const ControlWord> words,
             std::span<const PromptItem> prompts, int16_t item, WordPromptRange& range) {
  if (item != 0) {
    PromptRange(prompts, item, range);
    return;
  }
  platform::ui::Form* f = LoadedForm(p, form);
  PutFont(p, f, {"SelPat"});
  PutWords(p, f, words);
}

void PatternWords(Program& p, int16_t group, int16_t item, WordPromptRange& range) {
  switch (group) {
    case 1: Palette(p, "CirFrm", kPatternCircleWords, kPatternCirclePrompts, item, range); break;
    case 2: Palette(p, "ArcFrm", kArcWords, kArcPrompts, item, range); break;
    default: break;
  }
}

}  // namespace

void LoadPatternFormWords(Program& p, int16_t group, int16_t item) {
  RunWordLoader(p, p.settings.EnglishWords, kDomainPat, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { PatternWords(p, group, item, range); });
}

}  // namespace tamsu::words
