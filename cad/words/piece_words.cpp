// cad/words: LoadPieceFormWords, the words of the piece palettes and the
// prompts of their commands. Group 0 is the piece palette PieceFrm, 1 the
// trace palette TraceFrm (and the caption of the trace-curve window
// TraceCrv), 2 the modify palette ModifyFrm, 3 the measure palette
// MeasureFrm, 4 the cut palette CutFrm (and the elimination labels of
// CutFrm, FacingFrm and SeamFrm), 5 the facing palette FacingFrm, 11 the
// piece-text palette ContextFrm, 12 the grain and mold palette GrainFrm, 13
// to 15 the piece-text, piece-use and piece-area tables. Item 0 puts a
// window's words on it, the other items the prompts of one command or one
// other text. Group 8 is the seam palette SeamFrm (item 20 the words of
// the seam warning), 6 the dart palette DartFrm, 9 the notch palette
// NotchFrm, 10 the symbol palette SymFrm, 7 the translation palette
// TransPcsFrm (item 9 the prompts of "Wks_Shrink", item 14 the Shrink tool
// tip).
#include <cstdint>
#include <string>
#include <span>

#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/palette_words.h"
#include "common/vb_number.h"

namespace tamsu::words {

namespace {

using namespace palette;
using enum Part;
namespace ui = platform::ui;

// Mode 4 of the elimination has no record: its word is the same in both
// languages.
constexpr std::string_view kSpecialMode = " 4.Special";
constexpr std::string_view kSpecialWord = "Special";

// ---- Group 0, PieceFrm ------------------------------------------------------------

constexpr ControlWord kPieceWords[] = {
    {1, "", Caption},
    {2, "SectionNo", Tip},
    {2, "ScnLab", Tip},
    {1076, "ChnSect", Caption},
    {3, "ViewCtrl", Caption},
    {1070, "ViewSeamCtrl", Caption},
    {1071, "ViewAllCtrl", Caption},
    {1072, "AutoSelectPcs", Caption},
    {1073, "Frame0", Caption},
    {1074, "GrdMthSimilar", Caption},
    {1075, "GrdMthRatio", Caption},
    {4, "NewPiece", Caption},
    {5, "CtrlPt", Tip},
    {6, "VtxPt", Tip},
    {7, "GrdPt", Tip},
    {8, "MovePt", Tip},
    {9, "IsrCtrlPt", Tip},
    {10, "DelCtrlPt", Tip},
    {11, "ClsPts", Tip},
    {12, "FinishPcs", Tip},
    {13, "RelXYRect", Tip},
    {14, "RelXYEllipse", Tip},
    {15, "Alter", Caption},
    {16, "PcsAltPdg", Caption},
    {17, "PcsAllAltPdg", Caption},
    {19, "ChnSymbol", Caption},
    {18, "ChnNotch", Caption},
    {20, "DelPcs", Tip},
    {21, "ScrAllPcs", Tip},
};
constexpr PromptItem kPiecePrompts[] = {
    {1, 22, 22},  {2, 23, 23},  {3, 27, 27},  {4, 28, 28},  {6, 36, 36},  {7, 40, 40},  {8, 41, 41},
    {9, 42, 42},  {10, 43, 43}, {11, 44, 45}, {12, 47, 48}, {13, 29, 30}, {14, 31, 33}, {15, 34, 34},
    {16, 37, 39},
};
constexpr int16_t kClearPointsStatus = 35;  // item 5: status panel 1 when the points are dropped

// ---- Group 1, TraceFrm -------------------------------------------------------------

constexpr ControlWord kTraceWords[] = {
    {50, "", Caption},          {51, "SelPcs", Caption},  {52, "Refer", Caption},
    {53, "Map", Caption},       {54, "CrvToMod", Caption}, {55, "CrvToCut", Caption},
    {56, "CrvToFac", Caption},  {66, "CrvToSym", Caption}, {57, "Frame2", Caption},
    {58, "ViewTra", Caption},   {59, "SetLength", Caption}, {61, "TraCrv", Caption},
    {62, "TraPart", Caption},   {67, "TraPcsSym", Caption}, {68, "FrameTraPcsSym", Caption},
    {63, "ModiTra", Caption},   {64, "MirrTra", Caption},  {65, "DelTra", Caption},
};
// Item 2 also empties entries 2 to 5 (TraceWords).
constexpr PromptItem kTracePrompts[] = {
    {1, 70, 70},   {2, 72, 72},   {3, 78, 80},    {4, 82, 84},    {5, 86, 88},
    {6, 90, 92},   {7, 94, 97},   {8, 99, 103},   {9, 116, 118},  {10, 120, 121},
    {11, 122, 122}, {12, 123, 123}, {13, 124, 126}, {14, 105, 105}, {15, 106, 107},
};
constexpr int16_t kTraceWindowCaption = 127;  // item 20
constexpr int16_t kTraceCurveChosen = 129;    // item 21: step 3 with a stored curve
constexpr int16_t kTraceNoCurve = 134;        // item 23: step 3 without one
constexpr int16_t kTabletTraceExtras = 136;   // item 30: four texts while tracing on the tablet
constexpr int16_t kMouseTraceExtras = 140;    // item 31: four texts while tracing with the mouse
constexpr int16_t kSeamDroppedWords = 685;    // group 8 item 20: the dropped-points warning

// ---- Group 7, TransPcsFrm (item 9: the shrink of the conversion palette) -------------

constexpr ControlWord kTranslationWords[] = {
    {560, "", Caption},              {561, "SelPcs", Caption},       {562, "IdPt", Tip},
    {563, "Moves", Tip},             {564, "Copy", Tip},             {565, "RotateMove", Tip},
    {1424, "Rotates", Tip},          {1425, "RotateMoveAng", Tip},   {566, "Increase", Tip},
    {567, "Mirror", Tip},            {568, "Rel2pts", Tip},          {569, "Shrink", Tip},
    {575, "ShrinkPartX", Tip},       {576, "ShrinkPartY", Tip},      {570, "CopyPart", Tip},
    {571, "CopyMirrPart", Tip},      {572, "MirrorPartPcs", Tip},    {573, "LinePcsVtx", Tip},
    {574, "ModifyMirrPcs", Tip},     {577, "ResetFixPt", Caption},   {1365, "ShowShrink", Tip},
    {1366, "ShrinkX", Tip},          {1367, "ShrinkY", Tip},
};
constexpr ControlWord kShrinkTip[] = {{569, "Shrink", Tip}};
// ShrinkX and ShrinkY have prompts of their own (1363, 1364).
constexpr PromptItem kTranslationPrompts[] = {
    {1, 585, 585},   {2, 586, 586},   {3, 593, 593},   {6, 587, 592},   {7, 594, 599},
    {8, 601, 603},   {9, 602, 603},   {10, 617, 620},  {11, 621, 624},  {12, 1363, 1363},
    {13, 1364, 1364}, {16, 605, 607}, {17, 609, 610},  {18, 612, 616},  {19, 625, 627},
};

// ---- Group 8, SeamFrm ------------------------------------------------------------

constexpr ControlWord kSeamWords[] = {
    {630, "", Caption},           {631, "SelPcs", Caption},     {632, "Frame2", Caption},
    {633, "SeamVal", Caption},    {634, "ChnVal", Caption},     {635, "TaperVal", Caption},
    {636, "CnrHem", Tip},         {637, "EdgeHem", Tip},        {638, "Ptotrude", Tip},
    {639, "Eliminate", Caption},  {640, "FinishSeam", Caption}, {641, "SwapSeam", Caption},
    {642, "TrimCnr", Tip},        {643, "TrimAng", Tip},        {644, "TrimLeng", Tip},
    {645, "TrimSide", Tip},       {646, "CutSide", Tip},        {647, "TrimPleatCnr", Tip},
    {648, "SeamFacing", Tip},     {649, "CheckStiVal", Tip},    {650, "DelSeam", Tip},
    {1368, "SeamExpand", Tip},    {1369, "InwardSymbol", Tip},
};
constexpr PromptItem kSeamPrompts[] = {
    {1, 662, 662},  {2, 663, 663},  {3, 664, 666},  {4, 668, 671},  {5, 673, 675},  {6, 677, 679},
    {7, 681, 682},  {9, 689, 689},  {10, 691, 691}, {11, 693, 694}, {12, 696, 698}, {13, 699, 702},
    {14, 703, 704}, {15, 705, 705}, {16, 706, 706}, {17, 707, 707}, {18, 708, 709},
};
constexpr int16_t kSeamEliminatePrompt = 684;  // item 8, the prompt of the level with the special one

// ---- Group 6, DartFrm (item 20: the prompts of ExpandSymbol) -----------------------

constexpr ControlWord kDartWords[] = {
    {430, "", Caption},              {431, "SelPcs", Caption},        {432, "OpenDart", Tip},
    {433, "RotateDart", Tip},        {434, "Rotate1to2", Tip},        {435, "Rotate2in1", Tip},
    {436, "CloseDart", Tip},         {437, "FoldDart", Tip},          {438, "FoldDart1", Tip},
    {439, "GatherDart", Tip},        {440, "TuckDart", Tip},          {441, "Frame1", Caption},
    {442, "AutoCrvChk", Caption},    {443, "ModClosedDart", Tip},     {444, "ModClosedDarts", Tip},
    {446, "ExpandWidth", Tip},       {447, "ExpandHigh", Tip},        {448, "ExpandLine", Tip},
    {449, "ExpandLines", Tip},       {450, "ExpandCurve", Tip},       {451, "ParallelPleat", Tip},
    {452, "PosPosPleat", Tip},       {1160, "OpenDart1", Tip},        {1161, "OpenDart2", Tip},
    {1164, "OpenDart3", Tip},        {1162, "SurplusDart", Tip},      {1165, "ExpandSymbol", Tip},
    {1163, "ExpandAverage", Tip},    {1166, "OppositePleat", Tip},
};
constexpr PromptItem kDartPrompts[] = {
    {1, 453, 453},   {2, 454, 458},   {3, 459, 463},   {4, 464, 470},   {5, 471, 475},   {6, 476, 479},
    {7, 480, 483},   {8, 489, 494},   {9, 495, 503},   {10, 504, 507},  {11, 508, 513},  {12, 514, 519},
    {13, 520, 523},  {14, 524, 527},  {15, 528, 531},  {16, 532, 538},  {17, 539, 549},  {18, 551, 559},
    {19, 484, 488},  {21, 1170, 1175}, {22, 1177, 1184}, {23, 1186, 1188}, {24, 1190, 1196}, {25, 1200, 1204},
    {26, 1205, 1207},
};
constexpr int16_t kExpandSymbolPrompts[] = {897, 530, 531};  // item 20, straight into entries 1 to 3
// ---- Group 9, NotchFrm ------------------------------------------------------------

constexpr ControlWord kNotchWords[] = {
    {710, "", Caption},          {711, "SelPcs", Caption},      {1379, "Length", Caption},   {712, "Length", Tip},
    {1302, "ChnNocTtoI", Tip},   {1303, "ChnNocItoT", Tip},     {1304, "ChnNocUtoI", Tip},
    {1305, "ChnNocItoU", Tip},   {1306, "ChnNocSeam3", Tip},    {1307, "ChnNocSeam4", Tip},
    {1308, "ChnNocSeam13", Tip}, {713, "EachSide", Tip},        {714, "AlongCrv", Tip},
    {715, "Dir2pt", Tip},        {716, "ParaSeam", Tip},        {717, "FixPcsItv", Tip},
    {718, "FixSeamItv", Tip},    {719, "DividePcsItv", Tip},    {720, "DivideSeamItv", Tip},
    {721, "SelCtrlPt", Tip},     {722, "SnapPos", Tip},         {723, "Walk", Tip},
    {724, "Len2Pos", Tip},       {733, "OpenDartNotch", Tip},   {734, "OpenDart1Notch", Tip},
    {725, "CloseEdge", Tip},     {726, "CloseDarts", Tip},      {727, "FoldDart", Tip},
    {728, "PcsToSeam", Tip},     {729, "MoveNotch", Tip},       {730, "MirrorNotch", Tip},
    {791, "SymToNoc", Caption},  {731, "DelOneNotch", Tip},     {732, "DelNotch", Tip},
    {1370, "Dir2PtLen", Tip},    {1371, "Len2PosPt", Tip},
};
// The kind pictures NocTp(1) to NocTp(9), then NocTp(11) to NocTp(13): kind
// 10 has none.
constexpr int16_t kNotchKindTips = 1290;
constexpr PromptItem kNotchPrompts[] = {
    {1, 735, 735},  {2, 736, 736},  {3, 737, 737},  {4, 738, 739},  {5, 740, 741},  {6, 742, 742},
    {7, 744, 744},  {8, 746, 747},  {9, 749, 751},  {10, 752, 756}, {11, 757, 762}, {12, 763, 766},
    {13, 767, 773}, {14, 774, 774}, {15, 776, 776}, {16, 778, 778}, {17, 780, 782}, {18, 784, 786},
    {29, 793, 794}, {30, 797, 798}, {31, 799, 799}, {32, 795, 795}, {33, 796, 796}, {34, 787, 787},
    {35, 788, 788}, {36, 789, 789}, {37, 790, 790}, {50, 792, 792},
};

void NotchWords(Program& p) {
  ui::Form* f = LoadedForm(p, "NotchFrm");
  PutFont(p, f, {"SelPcs", "NocTypLab"});
  // The window caption, SelPcs and Length, the kind pictures, then the rest.
  PutWords(p, f, std::span(kNotchWords).first(3));
  int16_t record = kNotchKindTips;
  for (int16_t k = 1; k <= 13; ++k) {
    if (k == 10) continue;
    std::string tip = ReadWordRecord(p, record++);
    if (ui::Control* c = f ? f->Find("NocTp", k) : nullptr) c->toolTip = std::move(tip);
  }
  PutWords(p, f, std::span(kNotchWords).subspan(3));
}

// ---- Group 2, ModifyFrm ------------------------------------------------------------

constexpr ControlWord kModifyWords[] = {
    {145, "", Caption},
    {146, "SelPcs", Caption},
    {147, "ModPat", Caption},
    {148, "ModSti", Caption},
    {149, "ChnPart", Tip},
    {150, "MovePt", Tip},
    {151, "MovePts", Tip},
    {152, "DirectMove", Tip},
    {153, "DirectMoves", Tip},
    {154, "DirectLengs", Tip},
    {155, "AlterVtx", Tip},
    {156, "Bend", Tip},
    {157, "IsrCtrlPt", Tip},
    {158, "IsrCtrlsPt", Tip},
    {159, "DelCtrlPt", Tip},
    {998, "ItvMoveX", Tip},
    {999, "ItvMoveY", Tip},
    {160, "AutoCrvChk", Caption},
    {161, "ModifyConnPcs", Tip},
    {1220, "ModifyConnPcsD", Tip},
    {1221, "ModifyConnPcsR", Tip},
    {1222, "ModifyConn2PcsDR", Tip},
    {1223, "ModifyConn3PcsDR", Tip},
    {1224, "ModifyConn4PcsDR", Tip},
    {162, "Frame2", Caption},
    {163, "UsCoLbl", Caption},
    {164, "MoveUsCoPt", Tip},
    {165, "MoveUsCoPts", Tip},
    {166, "ModifyUsCoConn", Tip},
    {167, "Frame1", Caption},
    {168, "ChnCacuGrdMth", Caption},
    {169, "ResetGrd", Caption},
    {170, "Range", Tip},
    {171, "RelXGrd", Tip},
    {172, "RelYGrd", Tip},
    {173, "RelXYGrd", Tip},
    {174, "RelXGrds", Tip},
    {175, "RelYGrds", Tip},
    {176, "RelXYGrds", Tip},
    {1000, "XGrd", Tip},
    {1001, "YGrd", Tip},
};
constexpr PromptItem kModifyPrompts[] = {
    {1, 177, 177},    {3, 178, 179},    {4, 180, 181},    {5, 182, 185},    {6, 187, 190},
    {7, 192, 195},    {8, 197, 198},    {9, 200, 200},    {10, 202, 204},   {11, 206, 208},
    {12, 210, 210},   {13, 212, 213},   {14, 1037, 1042}, {15, 1044, 1049}, {16, 215, 217},
    {17, 1002, 1003}, {19, 1004, 1006}, {20, 1008, 1010}, {21, 1012, 1015}, {22, 1018, 1022},
    {23, 1024, 1028}, {24, 1030, 1035}, {25, 1051, 1053}, {26, 1055, 1057}, {27, 1060, 1062},
    {30, 1235, 1240}, {31, 1242, 1250}, {32, 1252, 1263},
};
// The combo box of the user's coordinate systems: Big5 needs the larger size
// to stay legible.
constexpr float kUsCoFontEnglish = 10, kUsCoFontChinese = 12;

// ---- Group 3, MeasureFrm -----------------------------------------------------------

constexpr ControlWord kMeasureWords[] = {
    {220, "", Caption},           {221, "SelPcs", Caption},        {222, "MeaPat", Caption},
    {223, "MeaSti", Caption},     {233, "DispLengChk", Caption},   {224, "Frame1", Caption},
    {225, "NewSiNa", Caption},    {228, "Meas2Pts", Caption},      {229, "Meas3Pts", Caption},
    {226, "MeasLeng", Tip},       {227, "AddMeasLeng", Tip},       {230, "MeasItv", Tip},
    {231, "AddMeasItv", Tip},     {232, "MeasAng", Tip},           {234, "ParallelGrade", Tip},
    {235, "AlongItv", Tip},       {236, "DivItv", Tip},            {237, "DivAng", Tip},
    {238, "FixItv", Tip},         {239, "FixItvMoveY", Tip},       {240, "FixItvMoveX", Tip},
    {1323, "AreaInclSeamChk", Caption}, {1320, "EachArea", Caption}, {1321, "AddArea", Caption},
    {1322, "ShowPcsArea", Caption},
};
constexpr PromptItem kMeasurePrompts[] = {
    {1, 241, 241},  {2, 242, 242},  {3, 244, 245},  {4, 247, 248},  {5, 250, 251},
    {6, 253, 253},  {7, 255, 257},  {8, 258, 260},  {9, 261, 262},  {10, 263, 265},
    {12, 267, 269}, {14, 270, 272}, {15, 273, 275}, {16, 276, 279}, {17, 1372, 1374}, {18, 1375, 1378},
};

// ---- Groups 4 and 5, CutFrm and FacingFrm ------------------------------------------------

constexpr ControlWord kCutWords[] = {
    {280, "", Caption},           {281, "SelPcs", Caption},     {282, "SetApartChk", Caption},
    {284, "KeepNotchChk", Caption}, {285, "PallLnDist", Tip},   {286, "PallLnSnap", Tip},
    {287, "AngLnSnap", Tip},      {288, "Frame2", Caption},     {289, "Eliminate", Caption},
    {290, "ParallelCrv", Tip},    {291, "IncParallelCrv", Tip}, {292, "FreeCrv", Tip},
    {293, "NotchCurve", Tip},     {294, "SymbolCurve", Tip},    {295, "MirrConn", Tip},
    {296, "ConnTwo", Tip},
};
// Item 5 joins mode 4's word to its record (PieceWords).
constexpr PromptItem kCutPrompts[] = {
    {1, 300, 300}, {2, 302, 306}, {3, 308, 311}, {4, 313, 315},   {6, 322, 325},   {7, 327, 331},
    {9, 333, 334}, {10, 336, 341}, {11, 342, 343}, {12, 344, 345}, {19, 349, 349},
};
constexpr int16_t kCutEliminatePrompt = 317;
constexpr int16_t kEliminateModeWords = 318;  // modes 0 to 3, one record each
constexpr int16_t kKeepSeamWidth = 348;       // the box's caption while the seam is kept
constexpr int16_t kCutKeepSeamOff = 283, kFacingKeepSeamOff = 352;
constexpr int16_t kFirstLabelItem = 100;      // items 100 and up: the elimination labels

constexpr ControlWord kFacingWords[] = {
    {350, "", Caption},          {351, "SelPcs", Caption},     {353, "KeepNotchChk", Caption},
    {354, "MirrAng", Caption},   {355, "PallLnDist", Tip},     {356, "PallLnSnap", Tip},
    {357, "AngLnSnap", Tip},     {358, "Frame2", Caption},     {359, "Eliminate", Caption},
    {360, "ParallelCrv", Tip},   {361, "IncParallelCrv", Tip}, {362, "FreeCrv", Tip},
    {363, "NotchCurve", Tip},    {364, "SymbolCurve", Tip},
};
// Items 2 to 5 and 9 write their entries themselves (PieceWords).
constexpr PromptItem kFacingPrompts[] = {
    {1, 370, 370},  {6, 385, 390},  {7, 392, 396},  {8, 398, 401},  {10, 408, 412},
    {11, 414, 419}, {12, 420, 422}, {13, 423, 425}, {19, 349, 349},
};
constexpr int16_t kMirrorAnglePrompt = 372;
constexpr int16_t kFacingEliminatePrompt = 403;

// ---- Groups 11 to 15, the piece-text, grain and piece-table windows ------------------------

constexpr ControlWord kContextWords[] = {
    {910, "", Caption},              {911, "SelPcs", Caption},        {912, "Frame1", Caption},
    {913, "DispCode", Caption},      {914, "TtfFontPara", Caption},   {915, "LtfFontPara", Caption},
    {916, "Para", Caption},          {917, "Style", Caption},         {918, "SetNamePara", Caption},
    {919, "SetNamePos", Caption},    {920, "PcsName", Caption},       {921, "PcsCategory", Caption},
    {922, "PcsAnnotation", Caption}, {922, "PcsAnnotation", Tip},     {923, "PcsQuantity", Caption},
    {924, "Frame3", Caption},
    {925, "PcsText", Caption},       {926, "EditPara", Caption},      {927, "MovePcsText", Caption},
    {928, "CopyPcsText", Caption},   {929, "DelPcsText", Caption},    {930, "PcsTextArrow", Caption},
};
// After TextAlongLn, which only Chinese locales abbreviate (ContextWords).
constexpr ControlWord kContextWordsAfter[] = {
    {931, "DelPcsTextArrow", Caption}, {932, "ShowPcsContext", Caption}, {933, "SetPcsUseCmmd", Caption},
};
constexpr PromptItem kContextPrompts[] = {
    {1, 935, 935},  {2, 936, 936},  {4, 937, 938},  {5, 941, 941},  {6, 942, 942},  {7, 942, 943},
    {8, 945, 945},  {9, 945, 946},  {10, 948, 948}, {11, 948, 949}, {12, 951, 951}, {14, 953, 954},
    {15, 959, 959}, {16, 962, 963}, {17, 964, 965}, {18, 966, 966}, {19, 955, 957}, {20, 967, 967},
};

constexpr ControlWord kGrainWordsBefore[] = {
    {970, "", Caption}, {971, "SelPcs", Caption}, {972, "ViewGrain", Caption}, {973, "DblGrain", Caption},
};
// DepGrain's caption and tip come from the window's language too: a fixed
// Chinese caption read as Windows-1252 is noise in the English window.
constexpr ControlWord kGrainWordsAfter[] = {
    {1386, "DepGrain", Caption},    {1387, "DepGrain", Tip},
    {974, "Grain2Pos", Caption},    {975, "GrainAng", Caption},      {976, "MoveGrain", Caption},
    {977, "SnapGrain", Caption},    {1090, "Frame2", Caption},       {1091, "PcsNameChk", Caption},
    {1092, "PcsCatChk", Caption},   {1093, "PcsAnnChk", Caption},    {1094, "PcsQuaChk", Caption},
    {1095, "PcsTexChk", Caption},   {1096, "CpyPcsContext", Caption}, {1097, "DelPcsContext", Caption},
    {1330, "Frame1", Caption},      {1331, "MoldWidLab0", Caption},  {1332, "MoldWidMid", Caption},
    {1333, "MoldWidExp", Caption},  {1334, "MoldWidInn", Caption},   {1335, "MoldSgm", Caption},
    {1336, "MoldSeam", Caption},    {1337, "MoldSym", Caption},      {1338, "MoldParallelChk", Caption},
    {1339, "Mold2Pts", Caption},    {1340, "MoldFrame", Caption},    {1341, "SymToMold", Caption},
    {1342, "DelOneMold", Caption},
};
constexpr PromptItem kGrainPrompts[] = {
    {1, 980, 980},   {2, 981, 983},   {3, 984, 986},   {4, 987, 989},   {5, 990, 992},   {8, 1110, 1111},
    {9, 1113, 1113}, {12, 1350, 1350}, {13, 1352, 1355}, {14, 1357, 1358}, {15, 1360, 1360}, {16, 1362, 1362},
};

// The five column headings of a table window go into TableHeadings, where
// the grid-filling code reads them.
constexpr int16_t kPieceTextHeadings[] = {1098, 1091, 1092, 1093, 1094};
constexpr int16_t kPieceUseHeadings[] = {1098, 1099, 1094, 1100, 1091};
constexpr int16_t kPieceAreaHeadings[] = {1098, 1091, 1080, 1081, 1082};

constexpr int16_t kChineseTaiwan = 1028, kChineseChina = 2052;

// ---- Helpers ----------------------------------------------------------------------

void SetCaption(ui::Form* f, std::string_view control, std::string text) {
  if (!f) return;
  if (ui::Control* c = f->Find(control)) c->caption = std::move(text);
}

std::string Length(const Program& p, float x) {
  return vb::CStr(p.words.ToDisplayUnits ? p.words.ToDisplayUnits(p, x) : x);
}

// The first n characters of a Big5 text (a lead byte of 0x81 or more and
// its trail byte make one character), or the whole text when shorter.
std::string FirstCharacters(std::string_view t, size_t n) {
  size_t at = 0;
  for (size_t k = 0; k < n && at < t.size(); ++k)
    at += static_cast<unsigned char>(t[at]) >= 0x81 && at + 1 < t.size() ? 2 : 1;
  return std::string(t.substr(0, at));
}

// Character k (from 1) of a Big5 text, empty when the text is shorter.
std::string CharacterAt(std::string_view t, size_t k) {
  const std::string before = FirstCharacters(t, k - 1);
  if (before.size() >= t.size()) return {};
  return FirstCharacters(t.substr(before.size()), 1);
}

bool ChineseLocale(const Program& p) {
  return p.shell.SystemLocale == kChineseTaiwan || p.shell.SystemLocale == kChineseChina;
}

void Headings(Program& p, const int16_t (&records)[5]) {
  for (size_t k = 0; k < 5; ++k) p.words.TableHeadings[k] = ReadWordRecord(p, records[k]);
}

// ---- Groups with more than words --------------------------------------------------------

void TraceExtras(Program& p, int16_t first) {
  command::CommandRecord& r = p.command.record;
  for (int16_t k = 0; k < command::kExtraPrompts; ++k)
    r.ExtraPrompts[static_cast<size_t>(k)] = ReadWordRecord(p, static_cast<int16_t>(first + k));
  r.ExtraPromptCount = command::kExtraPrompts;
  if (p.words.ShowStepPrompts) p.words.ShowStepPrompts(p);
}

// Item 20 of groups 4 and 5: the keep-seam box shows the setting and follows
// it. Written silently: a Click here would start the keep-seam command again.
void KeepSeamBox(Program& p, std::string_view form, int16_t offRecord) {
  const pieces::PiecesState& k = p.pieces;
  std::string caption = k.KeepSeamOn != 0 ? ReadWordRecord(p, kKeepSeamWidth) + " : " + Length(p, k.KeepSeamWidth)
                                          : ReadWordRecord(p, offRecord);
  ui::Form* f = LoadedForm(p, form);
  ui::Control* box = f ? f->Find("KeepSeamChk") : nullptr;
  if (!box) return;
  box->caption = std::move(caption);
  const int32_t want = k.KeepSeamOn != 0 ? 1 : 0;
  if (box->value != want) box->value = want;
}

// Items 100 and up of group 4: the elimination mode on the labels of the
// cut (item 101), facing (102) and seam (103) windows, all three for 100;
// only a window that is shown.
void EliminationLabels(Program& p, int16_t item) {
  const int16_t m = static_cast<int16_t>(item - kFirstLabelItem);
  const int16_t mode = p.settings.PendingEliminateMode;
  std::string text;
  if (mode >= 0 && mode <= 3)
    text = ReadWordRecord(p, static_cast<int16_t>(kEliminateModeWords + mode));
  else if (mode == 4)
    text = kSpecialWord;
  else
    return;  // a mode no command sets: the labels keep what they show
  const struct {
    int16_t only;
    std::string_view form;
  } kLabels[] = {{1, "CutFrm"}, {2, "FacingFrm"}, {3, "SeamFrm"}};
  for (const auto& l : kLabels) {
    if (m != 0 && m != l.only) continue;
    ui::Form* f = LoadedForm(p, l.form);
    if (f && f->visible) SetCaption(f, "EliminateLab", text);
  }
}

void ContextWords(Program& p) {
  ui::Form* f = LoadedForm(p, "ContextFrm");
  PutFont(p, f, {"SelPcs", "Frame1", "DispCode", "TtfFontPara", "LtfFontPara", "Para", "ParaLab", "Style",
                 "SetNamePara", "SetNamePos", "PcsName", "PcsCategory", "PcsAnnotation", "PcsQuantity", "Frame3",
                 "PcsText", "EditPara", "MovePcsText", "CopyPcsText", "DelPcsText", "PcsTextArrow", "TextAlongLn",
                 "DelPcsTextArrow", "ShowPcsContext", "SetPcsUseCmmd"});
  PutWords(p, f, kContextWords);
  // Chinese words abbreviate it too, whatever the system's locale.
  if (ChineseLocale(p) || p.settings.EnglishWords == 0) {
    const std::string along = FirstCharacters(ReadWordRecord(p, 235), 2) + FirstCharacters(ReadWordRecord(p, 925), 4);
    SetCaption(f, "TextAlongLn", along);
  }
  PutWords(p, f, kContextWordsAfter);
}

// Item 100 of group 11: the piece-name size and angle on ParaLab.
void PieceNameLabel(Program& p) {
  settings::Settings& s = p.settings;
  if (s.PieceNameSize == 0) s.PieceNameSize = 1;
  const std::string text = ReadWordRecord(p, 939) + Length(p, s.PieceNameSize) + "," + ReadWordRecord(p, 940) +
                           vb::CStr(s.PieceNameAngle);
  SetCaption(LoadedForm(p, "ContextFrm"), "ParaLab", text);
}

void GrainWords(Program& p) {
  ui::Form* f = LoadedForm(p, "GrainFrm");
  PutFont(p, f, {"SelPcs", "ViewGrain", "DblGrain", "DepGrain", "Grain2Pos", "GrainAng", "MoveGrain", "SnapGrain",
                 "Frame2", "PcsNameChk", "PcsCatChk", "PcsAnnChk", "PcsQuaChk", "PcsTexChk", "CpyPcsContext",
                 "DelPcsContext", "Frame1", "MoldWidLab0", "MoldWidLab", "MoldWidMid", "MoldWidExp", "MoldWidInn",
                 "MoldSgm", "MoldSeam", "MoldSym", "MoldParallelChk", "Mold2Pts", "MoldFrame", "SymToMold",
                 "DelOneMold"});
  PutWords(p, f, kGrainWordsBefore);
  PutWords(p, f, kGrainWordsAfter);
}

void PieceTextTableWords(Program& p) {
  ui::Form* f = LoadedForm(p, "PcsContext");
  PutFont(p, f, {"PcsStyle", "CancelProperty", "OkProperty", "PcsStyleTxt", "PcsTextGrid", "SavePcsCtx", "LoadPcsCtx"});
  const std::string caption = ReadWordRecord(p, 932);
  if (f) f->caption = caption;
  SetCaption(f, "PcsStyle", ReadWordRecord(p, 917));
  Headings(p, kPieceTextHeadings);
  SetCaption(f, "OkProperty", ReadWordRecord(p, 1106));
  SetCaption(f, "CancelProperty", ReadWordRecord(p, 1107));
  const std::string save = ReadWordRecord(p, 1103), load = ReadWordRecord(p, 1104);
  if (ChineseLocale(p)) {
    SetCaption(f, "SavePcsCtx", FirstCharacters(save, 1) + CharacterAt(save, 4));
    SetCaption(f, "LoadPcsCtx", FirstCharacters(load, 2));
  } else {
    SetCaption(f, "SavePcsCtx", save);
    SetCaption(f, "LoadPcsCtx", load);
  }
}

void PieceUseTableWords(Program& p) {
  ui::Form* f = LoadedForm(p, "SetPcsUse");
  PutFont(p, f, {"ReSetMufNo", "ContiMufNo", "SavePcsUse", "LoadPcsUse", "SavePcsUseMark", "ExitPcsUse", "PcsTextGrid"});
  const ControlWord kWords[] = {{933, "", Caption},          {1101, "ReSetMufNo", Caption}, {1102, "ContiMufNo", Caption},
                                {1103, "SavePcsUse", Caption}, {1104, "LoadPcsUse", Caption}, {1105, "SavePcsUseMark", Caption},
                                {1107, "ExitPcsUse", Caption}};
  PutWords(p, f, kWords);
  Headings(p, kPieceUseHeadings);
}

void PieceAreaTableWords(Program& p) {
  ui::Form* f = LoadedForm(p, "DspPcsArea");
  PutFont(p, f, {"PcsTextGrid"});
  const std::string caption = ReadWordRecord(p, 1322);
  if (f) f->caption = caption;
  Headings(p, kPieceAreaHeadings);
}

// ---- Group 10, SymFrm --------------------------------------------------------------

constexpr ControlWord kSymbolWords[] = {
    {800, "", Caption},               {801, "SelPcs", Caption},          {802, "DblLin", Tip},
    {802, "SymDblLinLab", Tip},       {877, "DblQnt", Tip},              {877, "SymDblQntLab", Tip},
    {803, "Curve", Tip},              {804, "ParallelCrv", Tip},         {805, "ParallelIntCrv", Tip},
    {805, "ParallelIntCrv1", Tip},    {806, "IncParallelCrv", Tip},      {1284, "ParallelCrvToSti", Tip},
    {807, "Connect", Tip},            {808, "Extract", Tip},             {809, "Shrink", Tip},
    {809, "Shrink1", Tip},            {815, "Elastic", Tip},             {816, "ParallelCling", Tip},
    {810, "Symbol4", Tip},            {811, "Symbol5", Tip},             {824, "PressLining", Tip},
    {812, "Symbol7", Tip},            {813, "Symbol8", Tip},             {814, "Symbol9", Tip},
    {1432, "Symbol90", Tip},          {1430, "Symbol70", Tip},           {1431, "Symbol80", Tip},
    {817, "MirrorPartPcs", Tip},      {818, "Hatch", Tip},
    {1270, "SeamHatch", Tip},         {1271, "PallLnDist", Tip},         {1272, "SeamPallLnDist", Tip},
    {1285, "Hole", Tip},              {1273, "Frame2", Caption},         {1274, "Frame3", Caption},
    {819, "ChnPat", Caption},         {820, "ChnPcs", Caption},          {821, "ChnText", Caption},
    {1275, "ChnNotch", Caption},      {1283, "ChnMold", Caption},        {1276, "ModifySymbol", Caption},
    {1277, "InsertSymbol", Caption},  {1282, "AlterVtxSymbol", Caption}, {1278, "DelPtSymbol", Caption},
    {1279, "MoveSymbol", Caption},    {1280, "CopySymbol", Caption},     {1281, "AlongDivSymbol", Caption},
    {822, "DelOneSymbol", Caption},   {823, "DelSymbol", Caption},
};
constexpr PromptItem kSymbolPrompts[] = {
    {1, 825, 825},   {2, 826, 826},   {3, 827, 830},   {4, 849, 851},   {5, 831, 835},     {6, 837, 837},
    {7, 839, 839},   {8, 841, 842},   {9, 844, 844},   {10, 846, 847},  {11, 854, 856},    {12, 858, 860},
    {13, 864, 866},  {14, 868, 868},  {15, 869, 869},  {16, 870, 870},  {17, 880, 880},    {18, 882, 882},
    {19, 884, 886},  {20, 888, 890},  {21, 892, 895},  {23, 900, 903},  {24, 871, 872},    {25, 897, 898},
    {26, 897, 898},  {27, 873, 876},  {28, 1130, 1133}, {29, 1135, 1136}, {30, 877, 877}, {31, 878, 878},
    {32, 905, 905},  {33, 906, 907},
};

void SymbolWords(Program& p, int16_t item, WordPromptRange& range) {
  if (item != 0) {
    PromptRange(kSymbolPrompts, item, range);
    return;
  }
  ui::Form* f = LoadedForm(p, "SymFrm");
  PutFont(p, f, {"SelPcs", "SymDblLinLab", "SymDblQntLab", "Frame2", "Frame3", "ChnPat", "ChnPcs", "ChnText",
                 "ChnNotch", "ChnMold", "ModifySymbol", "InsertSymbol", "AlterVtxSymbol", "DelPtSymbol", "MoveSymbol",
                 "CopySymbol", "MergeSymbol", "AlongDivSymbol", "DelOneSymbol", "DelSymbol"});
  PutWords(p, f, kSymbolWords);
}

// ---- The groups ------------------------------------------------------------------------

void PieceWords(Program& p, int16_t group, int16_t item, WordPromptRange& range) {
  command::CommandRecord& r = p.command.record;
  switch (group) {
    case 0:
      if (item == 0) {
        ui::Form* f = LoadedForm(p, "PieceFrm");
        PutFont(p, f, {"ScnLab", "ChnSect", "ViewCtrl", "ViewSeamCtrl", "ViewAllCtrl", "AutoSelectPcs", "Frame0",
                       "GrdMthSimilar", "GrdMthRatio", "NewPiece", "Alter", "PcsAltPdg", "PcsAllAltPdg", "ChnSymbol",
                       "ChnNotch"});
        PutWords(p, f, kPieceWords);
      } else if (item == 5) {
        ShowStatusPrompt(p, ReadWordRecord(p, kClearPointsStatus));
      } else {
        PromptRange(kPiecePrompts, item, range);
      }
      return;
    case 1:
      switch (item) {
        case 0: {
          ui::Form* f = LoadedForm(p, "TraceFrm");
          PutFont(p, f, {"SelPcs", "Refer", "Map", "CrvToMod", "CrvToCut", "CrvToFac", "CrvToSym", "Frame2", "ViewTra",
                         "SetLength", "TraCrv", "TraPart", "TraPcsSym", "FrameTraPcsSym", "ModiTra", "MirrTra",
                         "DelTra"});
          PutWords(p, f, kTraceWords);
          return;
        }
        case 2:
          for (size_t k = 1; k <= 4; ++k) r.StepPrompts[k].clear();
          PromptRange(kTracePrompts, item, range);
          return;
        case 20: {
          const std::string caption = ReadWordRecord(p, kTraceWindowCaption);
          if (ui::Form* f = LoadedForm(p, "TraceCrv")) f->caption = caption;
          return;
        }
        case 21: r.StepPrompts[2] = ReadWordRecord(p, kTraceCurveChosen); return;
        case 23: r.StepPrompts[2] = ReadWordRecord(p, kTraceNoCurve); return;
        case 30: return TraceExtras(p, kTabletTraceExtras);
        case 31: return TraceExtras(p, kMouseTraceExtras);
        default: PromptRange(kTracePrompts, item, range); return;
      }
    case 2:
      if (item == 0) {
        ui::Form* f = LoadedForm(p, "ModifyFrm");
        PutFont(p, f, {"SelPcs", "ModPat", "ModSti", "AutoCrvChk", "Frame2", "UsCoLbl", "MoveUsCoCbx"});
        if (ui::Control* c = f ? f->Find("MoveUsCoCbx") : nullptr)
          c->fontSize = p.settings.EnglishWords != 0 ? kUsCoFontEnglish : kUsCoFontChinese;
        PutFont(p, f, {"Frame1", "ChnCacuGrdMth", "ResetGrd"});
        PutWords(p, f, kModifyWords);
      } else {
        PromptRange(kModifyPrompts, item, range);
      }
      return;
    case 3:
      if (item == 0) {
        ui::Form* f = LoadedForm(p, "MeasureFrm");
        PutFont(p, f, {"SelPcs", "MeaPat", "MeaSti", "DispLengChk", "Frame1", "NewSiNa", "SiNaLab", "Meas2Pts",
                       "Meas3Pts", "AreaInclSeamChk", "EachArea", "AddArea", "ShowPcsArea"});
        PutWords(p, f, kMeasureWords);
      } else {
        PromptRange(kMeasurePrompts, item, range);
      }
      return;
    case 4:
      if (item == 0) {
        ui::Form* f = LoadedForm(p, "CutFrm");
        PutFont(p, f, {"SelPcs", "SetApartChk", "KeepSeamChk", "KeepNotchChk", "Frame2", "Eliminate", "EliminateLab"});
        PutWords(p, f, kCutWords);
      } else if (item == 5) {
        r.StepPrompts[0] = ReadWordRecord(p, kCutEliminatePrompt) + std::string(kSpecialMode);
      } else if (item == 20) {
        KeepSeamBox(p, "CutFrm", kCutKeepSeamOff);
      } else if (item >= kFirstLabelItem) {
        EliminationLabels(p, item);
      } else {
        PromptRange(kCutPrompts, item, range);
      }
      return;
    case 5:
      switch (item) {
        case 0: {
          ui::Form* f = LoadedForm(p, "FacingFrm");
          PutFont(p, f, {"SelPcs", "KeepSeamChk", "KeepNotchChk", "MirrAng", "MirrAngLab", "Frame2", "Eliminate",
                         "EliminateLab"});
          PutWords(p, f, kFacingWords);
          return;
        }
        case 2:
          // The steps after the mode come with the answer to it (items 3 to 5).
          r.StepPrompts[1].clear();
          r.StepPrompts[2].clear();
          range = {kMirrorAnglePrompt, kMirrorAnglePrompt};
          return;
        case 3: r.StepPrompts[1] = ReadWordRecord(p, 376); return;
        case 4: r.StepPrompts[1] = ReadWordRecord(p, 378); return;
        case 5:
          r.StepPrompts[1] = ReadWordRecord(p, 381);
          r.StepPrompts[2] = ReadWordRecord(p, 382);
          return;
        case 9: r.StepPrompts[0] = ReadWordRecord(p, kFacingEliminatePrompt) + std::string(kSpecialMode); return;
        case 20: return KeepSeamBox(p, "FacingFrm", kFacingKeepSeamOff);
        default: PromptRange(kFacingPrompts, item, range); return;
      }
    case 6:
      if (item == 0) {
        ui::Form* f = LoadedForm(p, "DartFrm");
        PutFont(p, f, {"SelPcs", "Frame1", "AutoCrvChk"});
        PutWords(p, f, kDartWords);
      } else if (item == 20) {
        for (size_t k = 0; k < 3; ++k) r.StepPrompts[k] = ReadWordRecord(p, kExpandSymbolPrompts[k]);
      } else {
        PromptRange(kDartPrompts, item, range);
      }
      return;
    case 7:
      if (item == 0) {
        ui::Form* f = LoadedForm(p, "TransPcsFrm");
        PutFont(p, f, {"SelPcs", "ResetFixPt"});
        PutWords(p, f, kTranslationWords);
      } else if (item == 14) {
        PutWords(p, LoadedForm(p, "TransPcsFrm"), kShrinkTip);
      } else {
        PromptRange(kTranslationPrompts, item, range);
      }
      return;
    case 8:
      if (item == 0) {
        ui::Form* f = LoadedForm(p, "SeamFrm");
        PutFont(p, f, {"SelPcs", "Frame2", "SeamVal", "SeamValLab", "ChnVal", "TaperVal", "Eliminate", "EliminateLab",
                       "FinishSeam", "SwapSeam", "StiValLab"});
        PutWords(p, f, kSeamWords);
      } else if (item == 8) {
        r.StepPrompts[0] = ReadWordRecord(p, kSeamEliminatePrompt) + std::string(kSpecialMode);
      } else if (item == 20) {
        // The three words of the warning that a seam line dropped points.
        for (int16_t k = 0; k < 3; ++k)
          r.ExtraPrompts[static_cast<size_t>(k)] = ReadWordRecord(p, static_cast<int16_t>(kSeamDroppedWords + k));
      } else {
        PromptRange(kSeamPrompts, item, range);
      }
      return;
    case 9:
      if (item == 0) return NotchWords(p);
      PromptRange(kNotchPrompts, item, range);
      return;
    case 11:
      if (item == 0) return ContextWords(p);
      if (item == 21) {
        r.StepPrompts[0] = ReadWordRecord(p, 1135);
        r.StepPrompts[1] = ReadWordRecord(p, 1136);
        r.StepPrompts[2] = ReadWordRecord(p, 953);
        return;
      }
      if (item == 100) return PieceNameLabel(p);
      PromptRange(kContextPrompts, item, range);
      return;
    case 12:
      if (item == 0) return GrainWords(p);
      PromptRange(kGrainPrompts, item, range);
      return;
    case 10: return SymbolWords(p, item, range);
    case 13:
      if (item == 0) PieceTextTableWords(p);
      return;
    case 14:
      if (item == 0) PieceUseTableWords(p);
      return;
    case 15:
      if (item == 0) PieceAreaTableWords(p);
      return;
    default: return;
  }
}

}  // namespace

void LoadPieceFormWords(Program& p, int16_t group, int16_t item) {
  if (p.words.FormWords) return p.words.FormWords->Loaded(kDomainPcs, group, item);  // a test takes the ask
  RunWordLoader(p, p.settings.EnglishWords, kDomainPcs, p.command.record.StepPrompts,
                [&](WordPromptRange& range) { PieceWords(p, group, item, range); });
}

void ShowPiecePrompt(Program& p, int16_t n) {
  // Items below 100 are prompts, and n + 100 must stay an item number.
  if (n < 0 || n > INT16_MAX - kFirstLabelItem) return;
  LoadPieceFormWords(p, 4, static_cast<int16_t>(n + kFirstLabelItem));
}

}  // namespace tamsu::words
