// cad/words: LoadGeometryFormWords, the words of the point palette PtFrm
// (group 0) and of the line and circle halves of LnCrFrm (groups 1 and 2;
// the circle prompts also serve the pattern circles of CirFrm), and of the
// Swift Key dialog SwiftFrm (group 4). Item 0 puts
// the palette's captions and tool tips on it; any other item the prompts of
// one command. Group 3 puts the words of the easy-piece palette EasyPcsFrm
// on it (item 0), the prompts of the easy commands (items 1 to 36) and the
// value-entry window's caption (item 60). Group 5 is the mold palette
// TemplateFrm: item 0 its captions, item 1 the captions of the buttons
// whose command depends on MoldSource, the other items the prompts of the
// mold commands (item 41 the text shown after the mold plot).
#include "cad/words/form_words.h"

#include "cad/program.h"
#include "cad/words/palette_words.h"

namespace tamsu::words {

namespace {

using namespace palette;
using enum Part;

constexpr ControlWord kPointWords[] = {
    {1, "", Caption},         {2, "Absolute", Tip},     {3, "RelXY", Tip},         {3, "RelXY1", Tip},
    {4, "RelXHyp", Tip},      {5, "RelYHyp", Tip},      {6, "RelAngHyp", Tip},     {7, "Middle", Tip},
    {8, "Divide", Tip},       {9, "Orthogonal", Tip},   {10, "OrthogoMid", Tip},   {11, "Shoulder", Tip},
    {12, "AlongLn", Tip},     {13, "AlongArc", Tip},    {14, "DartAng", Tip},      {15, "DartWid", Tip},
    {16, "DepDir", Tip},      {17, "Dep2Pos", Tip},     {18, "DelPt", Caption},    {19, "ScrAllPts", Caption},
    {250, "RelXYRect", Tip},  {251, "RelDeg3Hyp", Tip}, {252, "RelDeg15Hyp", Tip}, {253, "ParaDartPt", Tip},
    {254, "OrthDartPt", Tip},
};
// Item 2 is chosen by RepeatStep (below).
constexpr PromptItem kPointPrompts[] = {
    {1, 20, 20},   {3, 26, 28},   {4, 30, 32},   {5, 34, 36},   {6, 38, 39},   {7, 41, 43},
    {8, 45, 47},   {9, 49, 51},   {10, 53, 56},  {11, 58, 62},  {12, 64, 67},  {13, 69, 71},
    {14, 73, 75},  {15, 77, 79},  {16, 81, 83},  {17, 85, 85},  {18, 87, 87},  {20, 260, 262},
    {22, 263, 266}, {23, 267, 269},
};

constexpr ControlWord kLineWords[] = {
    {100, "LineFrame", Caption}, {101, "Xaxis", Caption},    {102, "Yaxis", Caption},
    {103, "ItvPara", Tip},       {104, "RepItvPara", Tip},   {105, "IncItvPara", Tip},
    {106, "PosPos", Tip},        {107, "AngPos", Tip},       {108, "ParaPos", Tip},
    {109, "OrthPos", Tip},       {110, "PosTan", Tip},       {111, "AngTan", Tip},
    {112, "Tan2Cir", Tip},       {113, "MeasAng", Caption},  {114, "DelLn", Caption},
    {115, "ScrAllLns", Caption},
};
constexpr PromptItem kLinePrompts[] = {
    {1, 120, 120},  {2, 122, 122},  {3, 124, 125},  {4, 127, 128},  {5, 130, 131},
    {6, 133, 134},  {7, 136, 137},  {8, 139, 140},  {9, 142, 143},  {10, 145, 146},
    {11, 148, 149}, {12, 151, 152}, {13, 154, 154}, {14, 156, 156}, {15, 158, 158},
};

constexpr ControlWord kCircleWords[] = {
    {170, "CircleFrame", Caption}, {171, "RadCnt", Tip},     {172, "CntPos", Tip},
    {173, "Diameter", Tip},        {174, "Pos3", Tip},       {175, "Circum", Tip},
    {176, "CntTan", Tip},          {177, "RadPosTan", Tip},  {178, "RadTanLnCr", Tip},
    {179, "RadPosPos", Tip},       {180, "DelCr", Caption},  {181, "ScrAllCrs", Caption},
};
constexpr PromptItem kCirclePrompts[] = {
    {1, 190, 191}, {2, 193, 194}, {3, 196, 197}, {4, 199, 201}, {5, 203, 204}, {6, 206, 208},
    {7, 210, 211}, {8, 213, 215}, {9, 217, 219}, {10, 221, 221}, {11, 223, 223},
};

// EasyPcsFrm: the window, its two boxes and three frames, then the tool
// tips of its picture buttons.
constexpr ControlWord kEasyPieceWords[] = {
    {300, "", Caption},             {301, "ViewSegVtx", Caption},   {302, "EasyEnterChk", Caption},
    {303, "SegmentFrame", Caption}, {304, "CurveFrame", Caption},   {305, "EasyPcsFrame", Caption},
    {306, "PtPtEsSg", Tip},         {307, "HrznVrtcEsSg", Tip},     {308, "RectangleEsSg", Tip},
    {309, "HalfRectXY", Tip},       {310, "HalfRectYX", Tip},       {311, "AngHypEsSg", Tip},
    {312, "CpyParaEsSg", Tip},      {313, "AlongEsSg", Tip},        {314, "ToEsSg", Tip},
    {315, "PtPtDist", Tip},         {316, "HrznVrtcDist", Tip},     {317, "RectangleDist", Tip},
    {318, "CpyParaDist", Tip},      {319, "AlongDist", Tip},        {320, "ToDist", Tip},
    {321, "OnDist", Tip},           {339, "TwoDist", Tip},          {322, "Divide", Tip},
    {338, "DividePts", Tip},        {323, "Symmetry", Tip},         {324, "DelEsSg", Tip},
    {325, "ScrAllEsSg", Tip},       {326, "IsrCtrlPt2", Tip},       {327, "IsrCtrlPt", Tip},
    {328, "DelCtrlPt", Tip},        {329, "MovePt", Tip},           {330, "MovePts", Tip},
    {331, "DelCrv", Tip},           {332, "DelAllCrv", Tip},        {333, "SelCtrlPt", Tip},
    {334, "VtxPt", Tip},            {335, "FinishPcs", Tip},        {336, "ClsPts", Tip},
    {337, "DelPcs", Tip},
};

// The easy commands' prompts by item (13, 20, 28 to 30 and 33 have none).
constexpr PromptItem kEasyPrompts[] = {
    {1, 350, 351},  {2, 353, 355},  {3, 357, 358},  {4, 360, 362},  {5, 364, 365},  {6, 367, 370},
    {7, 372, 373},  {8, 375, 377},  {9, 379, 380},  {10, 382, 384}, {11, 386, 387}, {12, 389, 391},
    {14, 393, 395}, {15, 397, 401}, {16, 403, 404}, {17, 406, 407}, {18, 409, 409}, {19, 411, 411},
    {21, 451, 453}, {22, 455, 456}, {23, 458, 458}, {24, 460, 461}, {25, 463, 464}, {26, 466, 466},
    {27, 468, 468}, {31, 510, 510}, {32, 512, 512}, {34, 516, 516}, {35, 518, 518}, {36, 520, 524},
};

// TemplateFrm: the window, its frames and the captions of its controls.
constexpr ControlWord kMoldWords[] = {
    {700, "", Caption},              {736, "Frame1", Caption},       {737, "Frame2", Caption},
    {738, "Frame3", Caption},        {701, "MoldWidLab0", Caption},  {702, "MoldWidMid", Caption},
    {703, "MoldWidExp", Caption},    {704, "MoldWidInn", Caption},   {705, "SelPcs", Caption},
    {706, "MoldPat", Caption},       {707, "MoldSgm", Caption},      {708, "MoldSeam", Caption},
    {709, "MoldNocth", Caption},     {710, "MoldSym", Caption},      {711, "MoldText", Caption},
    {712, "BringMold", Caption},     {713, "Mold2Pts", Caption},     {715, "KeepInnerPart", Caption},
    {716, "MoldPolygon", Caption},   {717, "FrameDisLab0", Caption}, {718, "MoldFrame", Caption},
    {719, "RadiusLab0", Caption},    {720, "Bend", Caption},         {721, "MergeMold", Caption},
    {722, "DivMold", Caption},       {723, "SignMold", Caption},     {725, "SelectMold", Caption},
    {726, "FrmSelMold", Caption},    {727, "Moves", Caption},        {728, "Copy", Caption},
    {729, "Mirror", Caption},        {739, "Rotates", Caption},      {740, "Rel2pts", Caption},
    {730, "EraseSelMold0", Caption}, {731, "DelSelMold", Caption},   {732, "DelAllMold", Caption},
    {733, "ViewMold", Caption},      {734, "ViewPlotMold", Caption}, {735, "SavePlotMold", Caption},
    {820, "SaveMarkMold", Caption},
};
constexpr PromptItem kMoldPrompts[] = {
    {2, 750, 750},  {3, 751, 751},  {4, 752, 752},  {5, 753, 753},  {6, 754, 754},  {7, 755, 755},
    {8, 766, 767},  {9, 757, 757},  {10, 758, 761}, {11, 762, 762}, {12, 764, 767}, {13, 768, 768},
    {16, 770, 771}, {17, 773, 773}, {18, 775, 775}, {19, 777, 778}, {20, 780, 780}, {21, 782, 782},
    {22, 784, 785}, {23, 786, 786}, {24, 787, 789}, {30, 792, 792}, {31, 794, 795}, {32, 797, 798},
    {33, 800, 801}, {34, 803, 805}, {35, 813, 814}, {36, 816, 819}, {37, 807, 807}, {40, 809, 809},
    {41, 811, 811},
};

// The captions of the buttons whose command follows MoldSource.
void MoldSourceWords(Program& p, platform::ui::Form* f) {
  if (!f) return;
  auto caption = [&](std::string_view control, int16_t record) {
    if (platform::ui::Control* c = f->Find(control)) c->caption = ReadWordRecord(p, record);
  };
  switch (p.translate.MoldSource) {
    case 0: caption("BringMold", 712); break;
    case 1:
    case 2: caption("BringMold", 712), caption("Mold2Pts", 713); break;
    case 3: caption("BringMold", 712), caption("Mold2Pts", 744); break;
    case 4: caption("BringMold", 714), caption("OneSymBringMold", 725), caption("Mold2Pts", 713); break;
    case 5: caption("BringMold", 746), caption("Mold2Pts", 747); break;
    default: break;
  }
}

// The Swift Key dialog: its caption, the two list frames, the switch key's
// label, the tips of the pictures that tell what an entry runs, its check
// box and its button. No font is set.
void SwiftKeyWords(Program& p, platform::ui::Form* f) {
  if (!f) return;
  f->caption = ReadWordRecord(p, 600);
  const ControlWord kWords[] = {{601, "Frame1", Caption}, {602, "Frame2", Caption}, {617, "OpenSwiftChk", Caption},
                                {618, "SaveSwift", Caption}};
  PutWords(p, f, kWords);
  if (platform::ui::Control* c = f->Find("FunctionLbl", 0)) c->caption = ReadWordRecord(p, 603);
  int16_t record = 604;
  for (int16_t picture : {1, 3, 4, 5, 7, 8, 10, 11, 12, 14, 15, 16, 17}) {
    if (platform::ui::Control* c = f->Find("FunctionImg", picture)) c->toolTip = ReadWordRecord(p, record);
    ++record;
  }
}

void GeometryWords(Program& p, int16_t group, int16_t item, WordPromptRange& range) {
  switch (group) {
    case 0: {
      if (item == 0) {
        platform::ui::Form* f = LoadedForm(p, "PtFrm");
        PutFont(p, f, {"DelPt", "ScrAllPts"});
        PutWords(p, f, kPointWords);
      } else if (item == 2) {
        // RelXY repeats from its point and keeps the offsets; RelXY1 and
        // RelXYRect ask all three again.
        const bool keepsOffsets = p.command.record.RepeatStep == 3;
        range.First = keepsOffsets ? 22 : 89;
        range.Last = keepsOffsets ? 24 : 91;
      } else {
        PromptRange(kPointPrompts, item, range);
      }
      break;
    }
    case 1:
      if (item == 0) {
        platform::ui::Form* f = LoadedForm(p, "LnCrFrm");
        PutFont(p, f, {"Xaxis", "Yaxis", "MeasAng", "DelLn", "ScrAllLns"});
        PutWords(p, f, kLineWords);
      } else {
        PromptRange(kLinePrompts, item, range);
      }
      break;
    case 2:
      if (item == 0) {
        platform::ui::Form* f = LoadedForm(p, "LnCrFrm");
        PutFont(p, f, {"DelCr", "ScrAllCrs"});
        const std::string caption = ReadWordRecord(p, 100) + "/" + ReadWordRecord(p, 170);
        if (f) f->caption = caption;
        PutWords(p, f, kCircleWords);
      } else {
        PromptRange(kCirclePrompts, item, range);
      }
      break;
    case 3:
      if (item == 0) {
        PutWords(p, LoadedForm(p, "EasyPcsFrm"), kEasyPieceWords);
      } else if (item == 33) {
        // ClsPts starts no command: its one text goes among the extra
        // prompts and is shown at once.
        p.command.record.ExtraPrompts[0] = ReadWordRecord(p, 514);
        p.command.record.ExtraPromptCount = 1;
        if (p.words.ShowStepPrompts) p.words.ShowStepPrompts(p);
      } else if (item == 60) {
        // The value-entry window shares the Easy Enter box's caption.
        if (platform::ui::Form* f = LoadedForm(p, "EnterFrm")) {
          f->caption = ReadWordRecord(p, 302);
          PutFont(p, f, {"Grid1"});
        }
      } else {
        PromptRange(kEasyPrompts, item, range);
      }
      break;
    case 4:
      if (item == 0) SwiftKeyWords(p, LoadedForm(p, "SwiftFrm"));
      break;
    case 5:
      if (item == 0) {
        platform::ui::Form* molds = LoadedForm(p, "TemplateFrm");
        PutWords(p, molds, kMoldWords);
        if (molds && !p.settings.UiFontName.empty())
          for (const auto& c : molds->controls) c->fontName = p.settings.UiFontName;
      } else if (item == 1) {
        MoldSourceWords(p, LoadedForm(p, "TemplateFrm"));
      } else if (item == 14) {
        // Its three prompts one by one: the symbol, then the two ends.
        auto& prompts = p.command.record.StepPrompts;
        prompts[0] = ReadWordRecord(p, 763);
        prompts[1] = ReadWordRecord(p, 766);
        prompts[2] = ReadWordRecord(p, 767);
      } else {
        PromptRange(kMoldPrompts, item, range);
      }
      break;
    default: break;
  }
}

}  // namespace

void LoadGeometryFormWords(Program& p, int16_t group, int16_t item) {
  if (p.words.FormWords) return p.words.FormWords->Loaded(kDomainGeo, group, item);  // a test takes the ask
  RunWordLoader(p, p.settings.EnglishWords, kDomainGeo, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { GeometryWords(p, group, item, range); });
}

}  // namespace tamsu::words
