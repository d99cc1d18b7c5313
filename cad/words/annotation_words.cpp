// cad/words: LoadAnnotationFormWords, the words of the annotation palettes.
// Group 0 is the dimension palette DimFrm, group 1 the text palette
// TextFrm, group 2 the hatch palette HatchFrm: item 0 their captions, the
// other items the prompts of their commands, item 100 their parameter
// labels; item 101 the arc-section label of the delete palette DelEleFrm.
#include "cad/words/form_words.h"

#include <string>

#include "cad/program.h"
#include "cad/words/palette_words.h"
#include "common/vb_number.h"

namespace tamsu::words {

namespace {

using namespace palette;
using enum Part;

constexpr ControlWord kDimensionWords[] = {
    {1, "", Caption},          {2, "Horizontal", Tip},    {3, "Vertical", Tip},     {4, "Slant", Tip},
    {5, "CrvLen", Tip},        {6, "Angle", Caption},     {7, "Radius", Caption},   {8, "VaryDimPara", Caption},
    {9, "GetDimPara", Caption}, {10, "EditDimPara", Caption}, {11, "DelDim", Caption}, {12, "ScrAllDims", Caption},
};
constexpr PromptItem kDimensionPrompts[] = {
    {1, 20, 22}, {2, 24, 26}, {3, 28, 30}, {4, 32, 34}, {5, 36, 37}, {6, 40, 41},
    {7, 72, 73}, {8, 75, 75}, {9, 77, 77}, {10, 79, 79}, {11, 81, 81},
};

constexpr ControlWord kTextWords[] = {
    {100, "", Caption},           {101, "SelTex", Caption},     {102, "EntTex", Caption},
    {103, "EditTex", Caption},    {104, "MoveTex", Caption},    {105, "AddFrame", Caption},
    {106, "DelFrame", Caption},   {107, "TexArrow", Caption},   {108, "DelTexArrow", Caption},
    {109, "TtfFontPara", Caption}, {110, "VaryTexPara", Caption}, {111, "GetTexPara", Caption},
    {112, "EditTexPara", Caption}, {113, "DelTex", Caption},    {114, "ScrAllTex", Caption},
};
constexpr PromptItem kTextPrompts[] = {
    {1, 120, 120}, {2, 122, 123}, {3, 125, 125}, {4, 126, 126},  {5, 128, 128},  {6, 130, 130},  {7, 132, 133},
    {8, 135, 135}, {9, 146, 151}, {10, 152, 152}, {11, 154, 154}, {12, 156, 156}, {13, 158, 158},
};

constexpr ControlWord kHatchWords[] = {
    {160, "", Caption},          {161, "ArcScn", Caption},     {162, "Conn", Caption},
    {163, "Near", Caption},      {164, "SelEle", Caption},     {165, "SelPoly", Caption},
    {166, "SelPart", Caption},   {167, "SnapPos", Caption},    {168, "SelPcs", Caption},
    {169, "ClsSel", Caption},    {170, "HatCmp", Caption},     {171, "VaryHatPara", Caption},
    {172, "GetHatPara", Caption}, {173, "EditHatPara", Caption}, {174, "VaryHatPara1", Caption},
    {175, "DelHat", Caption},    {176, "ScrAllHat", Caption},
};
constexpr PromptItem kHatchPrompts[] = {
    {1, 180, 180},  {2, 183, 183},  {3, 185, 185},  {4, 187, 188},  {5, 190, 190},  {7, 194, 194},
    {9, 198, 198},  {10, 200, 202}, {11, 204, 204}, {12, 205, 205}, {13, 206, 207}, {14, 208, 208},
    {15, 210, 210},
};

std::string Length(const Program& p, float x) {
  return vb::CStr(p.words.ToDisplayUnits ? p.words.ToDisplayUnits(p, x) : x);
}

void SetCaption(platform::ui::Form* f, std::string_view control, std::string text) {
  if (!f) return;
  if (platform::ui::Control* c = f->Find(control)) c->caption = std::move(text);
}

void TextLabels(Program& p) {
  platform::ui::Form* f = LoadedForm(p, "TextFrm");
  const settings::Settings& s = p.settings;
  int16_t direction = 137;
  if (s.TextDirection >= 1 && s.TextDirection <= 3) direction = static_cast<int16_t>(137 + s.TextDirection);
  SetCaption(f, "TexLab1", ReadWordRecord(p, direction));
  SetCaption(f, "TexLab2", ReadWordRecord(p, 141) + Length(p, s.TextCharSpacing) + "," + ReadWordRecord(p, 142) +
                               Length(p, s.TextLineSpacing));
  SetCaption(f, "TexLab3", ReadWordRecord(p, 143) + Length(p, s.TextWidth) + "," + ReadWordRecord(p, 144) +
                               Length(p, s.TextHeight) + "," + ReadWordRecord(p, 145) + vb::CStr(s.TextAngle));
}

void DimensionLabels(Program& p) {
  platform::ui::Form* f = LoadedForm(p, "DimFrm");
  const settings::Settings& s = p.settings;
  SetCaption(f, "DimLab1", ReadWordRecord(p, 70) + vb::CStr(p.words.RoundForDisplay ? p.words.RoundForDisplay(p, s.DimTextSize) : s.DimTextSize));
  SetCaption(f, "DimLab2", ReadWordRecord(p, 71) + vb::CStr(s.DisplayDigits));
}

// An angle is never shown in inch eighths, a width may be.
std::string Rounded(Program& p, float x, bool angle) {
  settings::Settings& s = p.settings;
  if (angle) s.EighthsDisplayOff = 1;
  std::string t = vb::CStr(p.words.RoundForDisplay ? p.words.RoundForDisplay(p, x) : x);
  s.EighthsDisplayOff = 0;
  return t;
}

// The arc-section label of HatchFrm and DelEleFrm.
void ArcSectionLabel(Program& p, platform::ui::Form* f) {
  const drafting::DraftingState& d = p.drafting;
  std::string scan = ReadWordRecord(p, 218);
  if (d.ArcStepMode == 1) scan = ReadWordRecord(p, 219) + vb::CStr(d.ArcStepValue);
  if (d.ArcStepMode == 2) scan = ReadWordRecord(p, 220) + vb::CStr(d.ArcStepValue);
  SetCaption(f, "ScnLab", scan);
}

void HatchLabels(Program& p) {
  platform::ui::Form* f = LoadedForm(p, "HatchFrm");
  if (!f) return;
  const settings::Settings& s = p.settings;
  const drafting::DraftingState& d = p.drafting;
  ArcSectionLabel(p, f);
  if (platform::ui::Control* c = f->Find("Conn")) c->value = s.HatchConnect;
  if (platform::ui::Control* c = f->Find("Near")) c->value = s.HatchNearConnect;
  SetCaption(f, "ParaLab1", ReadWordRecord(p, 221) + Rounded(p, s.HatchAngle, true) + "," + ReadWordRecord(p, 222) +
                                Rounded(p, s.HatchSpacing, false));
  SetCaption(f, "ParaLab2", ReadWordRecord(p, s.HatchKind == 0 ? 223 : s.HatchKind == 2 ? 225 : 224));
  const bool two = s.HatchKind == 2;
  for (std::string_view c : {"VaryHatPara1", "ParaLab3"})
    if (platform::ui::Control* k = f->Find(c)) k->visible = two;
  if (two)
    SetCaption(f, "ParaLab3", "Ag2:" + Rounded(p, d.HatchAngle2, true) + ",Wd2:" + Rounded(p, d.HatchSpacing2, false));
}

void AnnotationWords(Program& p, int16_t group, int16_t item, WordPromptRange& range) {
  if (group == 2) {
    switch (item) {
      case 0: {
        platform::ui::Form* f = LoadedForm(p, "HatchFrm");
        PutFont(p, f, {"ArcScn", "ScnLab", "Conn", "Near", "SelEle", "SelPoly", "SelPart", "SnapPos", "SelPcs", "ClsSel",
                       "HatCmp", "VaryHatPara", "GetHatPara", "EditHatPara", "ParaLab1", "ParaLab2", "VaryHatPara1",
                       "ParaLab3", "DelHat", "ScrAllHat"});
        PutWords(p, f, kHatchWords);
        return;
      }
      case 8: ShowStatusPrompt(p, ReadWordRecord(p, 196)); return;
      case 21: p.command.record.StepPrompts[1] = ReadWordRecord(p, 212); return;
      case 22: p.command.record.StepPrompts[1] = ReadWordRecord(p, 215); return;
      case 100: return HatchLabels(p);
      case 101:
        if (platform::ui::Form* f = LoadedForm(p, "DelEleFrm")) ArcSectionLabel(p, f);
        return;
      default: PromptRange(kHatchPrompts, item, range); return;
    }
  }
  if (group == 0) {
    if (item == 100) return DimensionLabels(p);
    if (item != 0) {
      PromptRange(kDimensionPrompts, item, range);
      return;
    }
    platform::ui::Form* f = LoadedForm(p, "DimFrm");
    PutFont(p, f, {"Angle", "Radius", "VaryDimPara", "GetDimPara", "EditDimPara", "DimLab1", "DimLab2", "DelDim",
                   "ScrAllDims"});
    PutWords(p, f, kDimensionWords);
    return;
  }
  if (group != 1) return;
  if (item == 100) return TextLabels(p);
  if (item != 0) {
    PromptRange(kTextPrompts, item, range);
    return;
  }
  platform::ui::Form* f = LoadedForm(p, "TextFrm");
  PutFont(p, f,
          {"SelTex", "EntTex", "EditTex", "MoveTex", "AddFrame", "DelFrame", "TexArrow", "DelTexArrow", "TtfFontPara",
           "LabLen", "VaryTexPara", "GetTexPara", "EditTexPara", "TexLab1", "TexLab2", "TexLab3", "DelTex",
           "ScrAllTex"});
  PutWords(p, f, kTextWords);
}

}  // namespace

void LoadAnnotationFormWords(Program& p, int16_t group, int16_t item) {
  if (p.words.FormWords) return p.words.FormWords->Loaded(kDomainAnn, group, item);  // a test takes the ask
  RunWordLoader(p, p.settings.EnglishWords, kDomainAnn, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { AnnotationWords(p, group, item, range); });
}

void RefreshDimFormWords(Program& p) {
  const platform::ui::Form* f = LoadedForm(p, "DimFrm");
  if (f && f->visible) LoadAnnotationFormWords(p, 0, 100);
}

void RefreshHatchFormWords(Program& p) {
  const platform::ui::Form* f = LoadedForm(p, "HatchFrm");
  if (f && f->visible) LoadAnnotationFormWords(p, 2, 100);
  const platform::ui::Form* d = LoadedForm(p, "DelEleFrm");
  if (d && d->visible) LoadAnnotationFormWords(p, 2, 101);
}

void RefreshTextFormWords(Program& p) {
  const platform::ui::Form* f = LoadedForm(p, "TextFrm");
  if (f && f->visible) LoadAnnotationFormWords(p, 1, 100);
}

}  // namespace tamsu::words
