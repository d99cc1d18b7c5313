// cad/command: the help of a menu code (help.h). A menu item, toolbar
// button or dialog control without a command of its own shows, in help
// mode, the help file stored under its code's name; the controls that end a
// curve, show every element of a kind or set up the digitizer command area
// also describe the steps of the command the program sets up for them.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "cad/command/help.h"
#include "cad/program.h"
#include "cad/words/form_words.h"

namespace tamsu::command {

namespace {

struct MenuHelp {
  int16_t code;
  std::string_view name;
};

// By code, ascending; codes 9001 and 9002, 9101 and 9102 share a name.
constexpr MenuHelp kMenuHelp[] = {
    {0, "Mnu_ExitCmmd"}, {100, "Mnu_EditScreen"}, {113, "Scr_SaveEditScreen"}, {1000, "Mnu_LoadPicture"},
    {1100, "Mnu_NewGraph"}, {1200, "Mnu_SetUp"}, {1250, "Set_ButtRel"}, {1251, "Set_Btt"},
    {1252, "Set_Butt"}, {1253, "Set_FinishButtRel"}, {1254, "Set_ExitButtRel"}, {1300, "Mnu_Size"}, {1301, "Siz_ContiAddCode"},
    {1302, "Siz_AddCode"}, {1303, "Siz_ContiAddSize"}, {1304, "Siz_AddSize"}, {1400, "Mnu_Graph"},
    {1401, "Fil_LoadGraph"}, {1402, "Fil_AddLoadGraph"}, {1403, "Fil_SaveGraph"}, {1404, "Fil_DelGraph"},
    {1405, "Fil_PcsXorSeam"}, {1406, "Fil_IncludePcs"}, {1407, "Fil_IncludeSti"}, {1408, "Fil_IncludeNoc"},
    {1409, "Fil_IncludeSym"}, {1410, "Fil_GrainDirect"}, {1411, "Fil_SaveMark"},
    {1412, "Fil_LoadAAMA"}, {1413, "Fil_LoadTIIP"}, {1414, "Fil_LoadACAD"}, {1415, "Fil_SaveAAMA"},
    {1416, "Fil_SaveTIIP"}, {1417, "Fil_SaveLectra"}, {1418, "Fil_SaveACAD"}, {1419, "Fil_LoadHPGL"}, {1420, "Fil_LoadBase"},
    {1451, "Fil_LoadGerberTmp"}, {1452, "Fil_LoadGerberPce"}, {1453, "Fil_LoadLectraIba"}, {1500, "Mnu_Grade"},
    {1501, "Grd_Label1"}, {1502, "Grd_GradeCode"}, {1503, "Grd_Label2"}, {1504, "Grd_GradeNum"},
    {1505, "Grd_Label3"}, {1506, "Grd_GradeTpy"}, {1507, "Grd_GradeOneLay"}, {1508, "Grd_GradeAllLay"},
    {1510, "Grd_PlusGD"}, {1511, "Grd_MinusGD"}, {1520, "Grd_ClsGraph"}, {1521, "Grd_DelOneLay"},
    {1522, "Grd_DelAllLay"}, {1530, "Grd_ViewProcess"}, {1531, "Grd_ProcessConti"}, {1532, "Grd_ProcessStep"},
    {1533, "Grd_ProcessStop"}, {1600, "Mnu_Plot"}, {1603, "Plt_FixPenOpt"}, {1604, "Plt_ColorPenOpt"},
    {1605, "Plt_RelPenOpt"}, {1610, "Plt_SelGeoPen"}, {1611, "Plt_SelPatPen"}, {1612, "Plt_SelDimPen"},
    {1613, "Plt_SelTexPen"}, {1614, "Plt_SelHatPen"}, {1620, "Plt_PlotFrameChk"}, {1621, "Plt_PaperRotateChk"},
    {1622, "Plt_PltFilName"}, {1623, "Plt_OnlySaveChk"}, {1630, "Plt_PlotScreen"}, {1631, "Plt_PlotScale"},
    {1632, "Plt_Plot11"}, {1633, "Plt_PlotMold"}, {1700, "Mnu_Print"}, {1701, "Prt_FormSizOpt"}, {1702, "Prt_PaperSizOpt"},
    {1704, "Prt_ColorPrintChk"}, {1710, "Prt_PrintAct"}, {1711, "Prt_SizeTable"}, {1712, "Prt_SaveSizeTable"}, {1720, "Prt_PictFileName"},
    {1900, "Mnu_EndCommand"}, {1950, "Mnu_Demo"}, {2000, "Mnu_Point"}, {2001, "Pt_ScrAllPts"},
    {2100, "Mnu_Line"}, {2101, "Ln_ScrAllLns"}, {2200, "Mnu_GeoCircle"}, {2201, "Cr_ScrAllCrs"},
    {3000, "Mnu_Segment"}, {3100, "Mnu_Arc"}, {3200, "Mnu_PatCircle"}, {3300, "Mnu_Curve"},
    {3301, "Crv_SectionNoLabel"}, {3302, "Crv_ViewControl"}, {3303, "Crv_OpenCrv"}, {3304, "Crv_CloseCrv"},
    {3400, "Mnu_DelEle"}, {3401, "Pat_SectionNoLabel"}, {3402, "Pat_ScrAllPats"}, {3403, "Pat_PatAllAltPcs"},
    {3501, "Pol_ClsPoly"}, {3502, "Pol_ExitPoly"}, {4000, "Mnu_Arrange"}, {4001, "Arr_FrameNoLabel"},
    {4002, "Arr_FrameNo"}, {4003, "Arr_SectionNoLabel"}, {4004, "Arr_ViewControl"}, {4005, "Arr_DigiCmmdArea"},
    {4006, "Arr_GrdDspRel"}, {4007, "Arr_GrdDspInc"}, {4008, "Arr_GrdInputRel"}, {4009, "Arr_GrdInputInc"},
    {4010, "Pdg_AllAltPcs"}, {4100, "Mnu_GCopy"}, {4101, "Pdg_BeginDigi"}, {4102, "Pdg_ModifyPiece"},
    {4103, "Pdg_ModifyNotch"}, {4104, "Pdg_ScrAllPdg"}, {4200, "Mnu_GradeData"}, {4201, "Gda_Method"},
    {4202, "Gda_ElementType"}, {4301, "Arr_ArrangeDigiPcs"}, {4303, "Arr_VScroll"}, {5000, "Mnu_NewPiece"},
    {5001, "Pcs_SectionNoLabel"}, {5002, "Pcs_ViewControl"}, {5003, "Pcs_ClearPts"}, {5004, "Pcs_AllAltPdg2"},
    {5005, "Pcs_ScrAllPcs"}, {5100, "Mnu_Trace"}, {5101, "Tra_Reference"}, {5102, "Tra_Mapping"},
    {5103, "Tra_ViewTraceCurve"}, {5200, "Mnu_Modify"}, {5201, "Mod_ModifyPiece"}, {5202, "Mod_ModifyStitch"},
    {5203, "Mod_ChangePart"}, {5300, "Mnu_Measure"}, {5301, "Mea_ModifyPiece"}, {5302, "Mea_ModifyStitch"},
    {5400, "Mnu_Cut"}, {5401, "Cut_SetApartChk"}, {5402, "Cut_KeepSeamChk"}, {5403, "Cut_KeepNotchChk"},
    {5404, "Cut_EliminateLabel"}, {5405, "Cut_FreeCrv"}, {5500, "Mnu_Facing"}, {5501, "Fac_KeepSeamChk"},
    {5502, "Fac_KeepNotchChk"}, {5503, "Fac_MirrAngLabel"}, {5504, "Fac_EliminateLabel"},
    {5505, "Fac_FreeCrv"}, {5600, "Mnu_Dart"}, {5601, "Dat_AutoCurve"}, {5605, "Dat_ExpandCurve2"},
    {5700, "Mnu_Translation"}, {5701, "Tan_DispCode"}, {5702, "Tan_SetNamePara"}, {5703, "Tan_SetNamePos"},
    {5704, "Tan_ViewGrain"}, {5705, "Tan_DoubleGrain"}, {5800, "Mnu_Seam"}, {5801, "Sem_SeamValueLabel"},
    {5802, "Sem_EliminateLabel"}, {5900, "Mnu_Notch"}, {6000, "Mnu_Symbol"}, {6001, "Sym_Curve"}, {6101, "Tan_TtfFontPara"},
    {7000, "Mnu_Dim"}, {7001, "Dim_DimLabel1"}, {7002, "Dim_DimLabel2"}, {7003, "Dim_ScrAllDims"},
    {7100, "Mnu_Text"}, {7101, "Tex_TtfFontPara"}, {7102, "Tex_TextLabel1"}, {7103, "Tex_TextLabel2"},
    {7104, "Tex_TextLabel3"}, {7105, "Tex_ScrAllTexs"}, {7200, "Mnu_Hatch"}, {7201, "Hat_SectionNoLabel"},
    {7202, "Hat_Connect"}, {7203, "Hat_Near"}, {7204, "Hat_ClearSelect"}, {7205, "Hat_ScrAllHats"},
    {8000, "Mnu_SelectGeo"}, {8100, "Mnu_SelectEle"}, {8101, "Wks_MergePatEle"}, {8102, "Wks_NewPatEle"},
    {8200, "Mnu_SelectPats"}, {8300, "Mnu_Convert"}, {8301, "Wks_KeepOrigin1"}, {8302, "Wks_KeepOrigin2"},
    {8303, "Wks_DuplicateInWks"}, {8304, "Wks_RepeatLabel"}, {9000, "Mnu_UndoPart"},
    {9001, "Und_ListCmmdName"}, {9002, "Und_ListCmmdName"}, {9003, "Und_UndoPart"}, {9004, "Und_ExitUndoPart"},
    {9100, "Mnu_Formula"}, {9101, "Fml_ListFormula"}, {9102, "Fml_ListFormula"},
    {9103, "Fml_FinishModifyFormula"}, {9104, "Fml_ExitModifyFormula"}, {9200, "Mnu_UndoLast"},
    {9999, "Mnu_Helps"},
};

enum class Words : uint8_t { None, Main, Geometry, Pattern, Digitize, Piece, Annotation };

struct StepSetUp {
  int16_t code;
  int16_t steps;                      // the StepCount it sets
  std::array<int16_t, 3> kinds;       // of steps 1.. (0: left as held)
  std::array<int16_t, 3> ops;         // entry operations set (kKeep: left as held)
  std::array<std::string_view, 3> checks;  // check rules set (empty: left as held)
  Words words;
  int16_t group, item;
};

constexpr int16_t kKeep = -32768;
constexpr std::array<int16_t, 3> kNoKinds{0, 0, 0};
constexpr std::array<int16_t, 3> kNoOps{kKeep, kKeep, kKeep};

constexpr StepSetUp kStepSetUps[] = {
    {2001, 0, kNoKinds, kNoOps, {}, Words::Geometry, 0, 18},
    {2101, 0, kNoKinds, kNoOps, {}, Words::Geometry, 1, 15},
    {2201, 0, kNoKinds, kNoOps, {}, Words::Geometry, 2, 11},
    {3402, 0, kNoKinds, kNoOps, {}, Words::Pattern, 4, 12},
    {3403, 0, kNoKinds, kNoOps, {}, Words::Pattern, 0, 25},
    {3501, 0, kNoKinds, kNoOps, {}, Words::None, 0, 0},
    {3502, 0, kNoKinds, kNoOps, {}, Words::None, 0, 0},
    {4010, 0, kNoKinds, kNoOps, {}, Words::Digitize, 0, 4},
    {4104, 0, kNoKinds, kNoOps, {}, Words::Digitize, 1, 18},
    {5004, 0, kNoKinds, kNoOps, {}, Words::Piece, 0, 10},
    {5005, 0, kNoKinds, kNoOps, {}, Words::Piece, 0, 8},
    {7003, 0, kNoKinds, kNoOps, {}, Words::Annotation, 0, 11},
    {7105, 0, kNoKinds, kNoOps, {}, Words::Annotation, 1, 13},
    {7205, 0, kNoKinds, kNoOps, {}, Words::Annotation, 2, 14},
    {3303, 1, {5, 0, 0}, {-1, kKeep, kKeep}, {}, Words::Main, 3, 11},
    {3304, 1, {5, 0, 0}, {-1, kKeep, kKeep}, {}, Words::Main, 3, 12},
    {5405, 1, {5, 0, 0}, {-1, kKeep, kKeep}, {}, Words::Main, 3, 14},
    {6001, 1, {5, 0, 0}, {-1, kKeep, kKeep}, {}, Words::Main, 3, 20},
    {5203, 3, {7, 7, 5}, {kKeep, kKeep, -20}, {"", "Not Same Prev. Sel.", ""}, Words::Main, 3, 13},
    {5505, 2, {7, 1, 0}, {-1, 25, kKeep}, {}, Words::Main, 3, 15},
    {5605, 2, {2, 2, 0}, {-1, kKeep, kKeep}, {">= 0", ">= 0", ""}, Words::Main, 3, 18},
    {4005, 2, {201, 201, 0}, kNoOps, {}, Words::Digitize, 0, 2},
};

void LoadWords(Program& p, Words words, int16_t group, int16_t item) {
  switch (words) {
    case Words::None: break;
    case Words::Main:
      words::LoadMainWindowWords(p, group, item);
      break;
    case Words::Geometry: words::LoadGeometryFormWords(p, group, item); break;
    case Words::Pattern: words::LoadPatternFormWords(p, group, item); break;
    case Words::Digitize: words::LoadDigitizeFormWords(p, group, item); break;
    case Words::Piece: words::LoadPieceFormWords(p, group, item); break;
    case Words::Annotation: words::LoadAnnotationFormWords(p, group, item); break;
  }
}

}  // namespace

void ShowMenuCodeHelp(Program& p, int16_t menuCode) {
  CommandRecord& r = p.command.record;
  r.CommandName.clear();
  r.StepCount = 0;
  r.StepPrompts[0].clear();
  const auto* row = std::lower_bound(std::begin(kMenuHelp), std::end(kMenuHelp), menuCode,
                                     [](const MenuHelp& m, int16_t c) { return m.code < c; });
  if (row == std::end(kMenuHelp) || row->code != menuCode) {
    ShowCommandHelp(p);  // an unknown code: an empty name, no steps, no file
    return;
  }
  r.CommandName = std::string(row->name);
  for (const StepSetUp& s : kStepSetUps) {
    if (s.code != menuCode) continue;
    r.StepCount = s.steps;
    for (size_t k = 0; k < static_cast<size_t>(s.steps); ++k) {
      if (s.kinds[k] != 0) r.StepKinds[k] = s.kinds[k];
      if (s.ops[k] != kKeep) r.StepOps[k] = s.ops[k];
      if (!s.checks[k].empty()) r.StepChecks[k] = std::string(s.checks[k]);
    }
    if (s.steps != 0) r.RepeatStep = 0;
    LoadWords(p, s.words, s.group, s.item);
    break;
  }
  ShowCommandHelp(p);
}

}  // namespace tamsu::command
