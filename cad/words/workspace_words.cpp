// cad/words: LoadWorkspaceFormWords, the words of the workspace palettes:
// the geometry selection SelGeoFrm (group 0), the element selection
// SelEleFrm (group 1), the object selection SelPatFrm (group 2) and the
// conversion palette ConversionFrm (group 3). Item 0 puts the palette's
// font and captions on it; any other item the prompts of one command.
// Group 3's prompts also serve the translation palette's namesakes and the
// mirror steps after their mode (items 7 to 9).
#include "cad/words/form_words.h"

#include "cad/program.h"
#include "cad/words/palette_words.h"

namespace tamsu::words {

namespace {

using namespace palette;
using enum Part;

constexpr ControlWord kGeometryWords[] = {
    {1, "", Caption},         {2, "FramePt", Caption}, {3, "FrameCr", Caption}, {4, "EachGeo", Caption},
    {5, "EachPt", Caption},   {6, "EachLn", Caption},  {7, "EachCr", Caption},  {8, "ClsSelGeo", Caption},
};
constexpr PromptItem kGeometryPrompts[] = {
    {1, 12, 13}, {2, 15, 16}, {3, 18, 18}, {4, 20, 20}, {5, 22, 22}, {6, 24, 24}, {7, 26, 26},
};

constexpr ControlWord kElementWords[] = {
    {30, "", Caption},             {31, "Frame1", Caption},        {32, "MergePatEle", Caption},
    {33, "NewPatEle", Caption},    {34, "FrameEle", Caption},      {35, "EachEle", Caption},
    {36, "EachSeg", Caption},      {37, "EachArc", Caption},       {38, "EachCir", Caption},
    {39, "ContiCrv", Caption},     {40, "PartCrv", Caption},       {41, "PracChnNotch", Caption},
    {42, "OtherChnNotch", Caption}, {43, "Frame2", Caption},       {44, "FrameNotch", Caption},
    {45, "FrameSymbol", Caption},  {46, "ClsSelEle", Caption},
};
constexpr PromptItem kElementPrompts[] = {
    {1, 50, 51}, {2, 53, 53}, {3, 55, 55}, {4, 57, 57}, {5, 59, 59},
    {6, 61, 61}, {7, 63, 64}, {8, 66, 68}, {9, 70, 72}, {12, 82, 82},
};

constexpr ControlWord kObjectWords[] = {
    {90, "", Caption},      {91, "FramePats", Caption}, {92, "SelPat", Caption},
    {93, "SelPcs", Caption}, {94, "SelPdg", Caption},   {95, "SelDim", Caption},
    {96, "SelTxt", Caption}, {97, "SelHat", Caption},   {98, "ClsSelPats", Caption},
};
constexpr PromptItem kObjectPrompts[] = {
    {1, 102, 103}, {2, 105, 105}, {3, 107, 107}, {4, 109, 109},
    {5, 111, 111}, {6, 113, 113}, {7, 115, 115}, {8, 117, 117},
};

constexpr int16_t kShrinkTipRecord = 569;

// The six buttons ConversionFrm shares with the selection palettes take
// those palettes' records.
constexpr ControlWord kConversionWords[] = {
    {2, "FramePt", Caption},       {44, "FrameNotch", Caption},     {45, "FrameSymbol", Caption},
    {91, "FramePats", Caption},    {92, "SelPat", Caption},         {93, "SelPcs", Caption},
    {130, "", Caption},            {131, "Frame1", Caption},        {132, "KeepOrigin1", Caption},
    {133, "DupWs1", Caption},      {134, "Repeat", Caption},        {135, "Copy", Tip},
    {136, "Rotates", Tip},         {137, "Increase", Tip},          {138, "Frame2", Caption},
    {139, "KeepOrigin2", Caption}, {140, "Mirror", Tip},            {141, "Rel2pts", Tip},
    {142, "EditColor", Caption},   {144, "ClsAllSel", Caption},     {145, "DelAllSel", Caption},
    {146, "FinishSeam", Caption},  {147, "SymToPcs", Caption},      {148, "SymToPcsToSti", Caption},
    {149, "NocToPcs", Caption},
};
constexpr PromptItem kConversionPrompts[] = {
    {1, 150, 150},  {2, 152, 153},  {3, 155, 156},  {4, 158, 159},  {6, 161, 163},  {7, 165, 167},
    {8, 169, 170},  {9, 173, 175},  {10, 177, 180}, {11, 182, 182}, {13, 190, 190}, {14, 192, 192},
    {15, 194, 194}, {16, 196, 196}, {17, 198, 198}, {18, 200, 200},
};

void Palette(Program& p, std::string_view form, std::initializer_list<std::string_view> fonts,
             std::span<const ControlWord> words, std::span<const PromptItem> prompts, int16_t item,
             WordPromptRange& range) {
  if (item != 0) {
    PromptRange(prompts, item, range);
    return;
  }
  platform::ui::Form* f = LoadedForm(p, form);
  PutFont(p, f, fonts);
  PutWords(p, f, words);
}

void WorkspaceWords(Program& p, int16_t group, int16_t item, WordPromptRange& range) {
  switch (group) {
    case 0:
      Palette(p, "SelGeoFrm", {"FramePt", "FrameCr", "EachGeo", "EachPt", "EachLn", "EachCr", "ClsSelGeo"},
              kGeometryWords, kGeometryPrompts, item, range);
      break;
    case 1:
      Palette(p, "SelEleFrm",
              {"Frame1", "MergePatEle", "NewPatEle", "FrameEle", "EachEle", "EachSeg", "EachArc", "EachCir",
               "ContiCrv", "PartCrv", "PracChnNotch", "OtherChnNotch", "Frame2", "FrameNotch", "FrameSymbol",
               "ClsSelEle"},
              kElementWords, kElementPrompts, item, range);
      break;
    case 2:
      Palette(p, "SelPatFrm",
              {"FramePats", "SelPat", "SelPcs", "SelPdg", "SelDim", "SelTxt", "SelHat", "ClsSelPats"}, kObjectWords,
              kObjectPrompts, item, range);
      break;
    case 3:
      Palette(p, "ConversionFrm",
              {"SelPat", "SelPcs", "FramePt", "FrameNotch", "FrameSymbol", "FramePats", "Frame1", "KeepOrigin1",
               "DupWs1", "Repeat", "RepeatLab", "Frame2", "KeepOrigin2", "EditColor", "FinishSeam", "ClsAllSel",
               "DelAllSel", "SymToPcs", "SymToPcsToSti", "NocToPcs"},
              kConversionWords, kConversionPrompts, item, range);
      break;
    default: break;
  }
}

}  // namespace

void LoadWorkspaceFormWords(Program& p, int16_t group, int16_t item) {
  if (p.words.FormWords) return p.words.FormWords->Loaded(kDomainWks, group, item);  // a test takes the ask
  RunWordLoader(p, p.settings.EnglishWords, kDomainWks, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { WorkspaceWords(p, group, item, range); });
  // The conversion palette's Shrink is the translation palette's command and
  // takes that palette's tip, from the piece words (record 569).
  if (group == 3 && item == 0)
    if (platform::ui::Form* f = LoadedForm(p, "ConversionFrm"))
      if (platform::ui::Control* c = f->Find("Shrink")) c->toolTip = ReadOneCaption(p, "Pcs", kShrinkTipRecord);
}

}  // namespace tamsu::words
