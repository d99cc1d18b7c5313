// cad/words: LoadPatternFormWords, the words of the segment palette SegFrm
// (group 0), the pattern-circle palette CirFrm (group 1), the arc palette
// ArcFrm (group 2), the curve palette CrvFrm (group 3) and the delete
// palette DelEleFrm (group 4). Item 0 puts the palette's captions and tool
// tips on it; any other item the prompts of one command.
#include "cad/words/form_words.h"

#include "cad/program.h"
#include "cad/words/palette_words.h"

namespace tamsu::words {

namespace {

using namespace palette;
using enum Part;

constexpr ControlWord kSegmentWords[] = {
    {1, "", Caption},                {2, "SelPat", CaptionPart},       {3, "RelCoor", CaptionPart},
    {4, "MvSgm", TipBeforePart},     {5, "DwSgm", TipBeforePart},      {6, "Rectangle", TipBeforePart},
    {7, "SingleSgm", TipBeforePart}, {8, "Horizontal", TipBeforePart}, {9, "Vertical", TipBeforePart},
    {10, "Parallel", Tip},           {11, "Orthogonal", Tip},          {12, "AngHyp", Tip},
    {13, "PosTan", Tip},             {14, "Tan2Cir", Tip},             {15, "RelXYLn", Tip},
    {16, "RelXLn", Tip},             {17, "RelYLn", Tip},              {18, "RelXYRect", Tip},
    {19, "EachSgm", Tip},            {20, "ContiSeg", TipBeforePart},  {21, "PartSeg", TipBeforePart},
    {22, "CpyParaX", TipBeforePart}, {23, "CpyParaY", TipBeforePart},  {24, "ToEle", CaptionPart},
    {25, "OnEle", CaptionPart},      {26, "Equiangular", CaptionPart}, {27, "IsrPos", CaptionPart},
};
constexpr PromptItem kSegmentPrompts[] = {
    {1, 30, 30},  {2, 31, 31},  {3, 32, 32},  {4, 33, 34},  {5, 35, 36},  {6, 37, 37},  {7, 38, 38},
    {8, 40, 41},  {9, 42, 43},  {10, 44, 45}, {11, 46, 47}, {12, 48, 48}, {13, 50, 51}, {14, 53, 53},
    {15, 55, 57}, {16, 59, 59}, {17, 60, 61}, {18, 62, 62}, {19, 63, 63}, {20, 64, 66}, {21, 67, 69},
    {22, 70, 73}, {23, 74, 75}, {24, 76, 77}, {25, 80, 80},
};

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

constexpr ControlWord kCurveWords[] = {
    {180, "", Caption},        {181, "SelPat", Caption},     {182, "SectionNo", Tip},    {183, "ViewCtrl", Caption},
    {184, "ThroughVtx", Caption}, {185, "OpenCrv", Caption}, {186, "CloseCrv", Caption}, {187, "MovePt", Caption},
    {188, "MovePts", Caption},
};
constexpr PromptItem kCurvePrompts[] = {{1, 200, 200}, {2, 202, 202}, {3, 204, 205}, {5, 207, 209}, {6, 211, 213}};

constexpr ControlWord kDeleteWords[] = {
    {220, "", Caption},             {221, "SelPat", Caption},      {222, "DivEle", Caption},
    {223, "DelOneEle", Caption},    {224, "DelPrevious", Caption}, {225, "DelNext", Caption},
    {226, "DelLast", Caption},      {227, "UndoDel", Caption},     {228, "MergePat", Caption},
    {229, "FrameMerge", Caption},   {230, "DivPat", Caption},      {231, "DelPat", Caption},
    {232, "ScrAllPats", Caption},   {233, "Alter", Caption},       {234, "ArcScn", Caption},
    {235, "PatAltPcs", Caption},    {236, "PatAllAltPcs", Caption},
};
constexpr PromptItem kDeletePrompts[] = {
    {1, 240, 240}, {2, 242, 242}, {3, 244, 244},  {4, 246, 246},  {5, 248, 248},  {6, 250, 250},
    {7, 252, 252}, {8, 254, 255}, {9, 257, 259},  {10, 261, 263}, {11, 265, 265}, {12, 267, 267},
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
    case 0:
      if (item == 0) PutFont(p, LoadedForm(p, "SegFrm"), {"SelPat", "RelCoor", "Equiangular", "ToEle", "OnEle", "IsrPos"});
      Palette(p, "SegFrm", kSegmentWords, kSegmentPrompts, item, range);
      break;
    case 1: Palette(p, "CirFrm", kPatternCircleWords, kPatternCirclePrompts, item, range); break;
    case 2: Palette(p, "ArcFrm", kArcWords, kArcPrompts, item, range); break;
    case 3:
      if (item == 0)
        PutFont(p, LoadedForm(p, "CrvFrm"), {"ScnLab", "ViewCtrl", "ThroughVtx", "OpenCrv", "CloseCrv", "MovePt", "MovePts"});
      Palette(p, "CrvFrm", kCurveWords, kCurvePrompts, item, range);
      break;
    case 4:
      if (item == 0)
        PutFont(p, LoadedForm(p, "DelEleFrm"),
                {"DivEle", "DelOneEle", "DelPrevious", "DelNext", "DelLast", "UndoDel", "MergePat", "FrameMerge",
                 "DivPat", "DelPat", "ScrAllPats", "Alter", "ArcScn", "ScnLab", "PatAltPcs", "PatAllAltPcs"});
      Palette(p, "DelEleFrm", kDeleteWords, kDeletePrompts, item, range);
      break;
    default: break;
  }
}

}  // namespace

void LoadPatternFormWords(Program& p, int16_t group, int16_t item) {
  if (p.words.FormWords) return p.words.FormWords->Loaded(kDomainPat, group, item);  // a test takes the ask
  RunWordLoader(p, p.settings.EnglishWords, kDomainPat, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { PatternWords(p, group, item, range); });
}

}  // namespace tamsu::words
