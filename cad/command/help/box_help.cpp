// cad/command: the help of a check box or option button (help.h). In help
// mode a click on a box explains it and changes nothing: the box keeps its
// value and its Click does not run, whatever its handler would switch.
#include <string>
#include <string_view>

#include "cad/command/help.h"
#include "cad/program.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace {

struct BoxHelp {
  std::string_view form, box, help;  // the help of every element of a box array
};

// A group of options that set one value shares the help of that value.
constexpr BoxHelp kBoxHelp[] = {
    // Settings and the cursor buttons.
    {"SetFrm", "PeriButt4", "Set_PeriButt"},
    {"SetFrm", "PeriButt16", "Set_PeriButt"},
    {"SetFrm", "AutoSaveParaChk", "Set_AutoSavePara"},
    {"ButtonFrm", "ButtRel", "Set_ButtRel"},
    // The size window.
    {"SizeFrm", "NumTpy", "Siz_NumTpy"},
    {"SizeFrm", "AddSizVal", "Siz_AddSizVal"},
    {"SizeFrm", "SelUseCode", "Siz_SelUseCode"},
    // The graph-file window and the window of foreign files.
    {"GFileFrm", "IncludeSetChk", "Fil_IncludeSet"},
    {"GFileFrm", "IncludeSizChk", "Fil_IncludeSiz"},
    {"GFileFrm", "PcsXorSeam", "Fil_PcsXorSeam"},
    {"GFileFrm", "IncludePcs", "Fil_IncludePcs"},
    {"GFileFrm", "IncludeSti", "Fil_IncludeSti"},
    {"GFileFrm", "IncludeNoc", "Fil_IncludeNoc"},
    {"GFileFrm", "IncludeSym", "Fil_IncludeSym"},
    {"GFileFrm", "IncludePcsTxt", "Fil_IncludePcsTxt"},
    {"GFileFrm", "GrainDirect", "Fil_GrainDirect"},
    {"GFileFrm", "DiviGroup", "Fil_DiviGroupChk"},
    {"GFileFrm", "DiviFile", "Fil_DiviFileChk"},
    {"GFileFrm", "SewIntoPcsChk", "Fil_DxfSewIntoPcs"},
    {"GFileFrm", "FixPosChk", "Fil_DxfFixPos"},
    {"GFileFrm", "SameSampChk", "Fil_DxfSameSample"},
    {"GFileFrm", "RallyChk", "Fil_DxfRally"},
    {"GFileFrm", "AltVtxChk", "Fil_DxfAltVtx"},
    {"GFileFrm", "SameVtxChk", "Fil_DxfSameVtx"},
    {"GFileFrm", "ReduceCtrlChk", "Fil_DxfReduceVtx"},
    {"GFileFrm", "NocOnPatChk", "Fil_DxfNotchOnPcs"},
    {"GFileFrm", "ExchangeUnitChk", "Fil_DxfExchangeUnit"},
    {"GFileFrm", "DXFSectionNoChk", "Fil_DxfSectionNo"},
    {"GFileFrm", "AddRuleChk", "Fil_DxfAddRule"},
    {"GFileFrm", "LinArrChk", "Fil_DxfLineArr"},
    {"OutsideFrm", "UsePcsFileOpt", "Fil_GerberPieceSel"},
    {"OutsideFrm", "AllPcsOpt", "Fil_GerberPieceSel"},
    {"OutsideFrm", "UsePcsNameOpt", "Fil_GerberPieceSel"},
    {"OutsideFrm", "SewToStiChk", "Fil_GerberSewToSti"},
    {"OutsideFrm", "ReGradeNoChk", "Fil_GerberReGradeNo"},
    {"OutsideFrm", "AltVtxChk", "Fil_GerberAltVtx"},
    {"OutsideFrm", "GrdVtxChk", "Fil_GerberGrdVtx"},
    // The grade window.
    {"GradeFrm", "TimeChk", "Grd_TimeChk"},
    {"GradeFrm", "PlusGD", "Grd_PlusGD"},
    {"GradeFrm", "MinusGD", "Grd_MinusGD"},
    {"GradeFrm", "DspLS", "Grd_DspLS"},
    {"GradeFrm", "ViewProcess", "Grd_ViewProcess"},
    {"GradeFrm", "ProcessConti", "Grd_ProcessConti"},
    {"GradeFrm", "ProcessStep", "Grd_ProcessStep"},
    {"GradeFrm", "ProcessStop", "Grd_ProcessStop"},
    {"GradeFrm", "DeBugChk", "Grd_DeBugChk"},
    {"GradeFrm", "ReComposeChk", "Grd_ReComposeChk"},
    {"GradeFrm", "VirtualDataChk", "Grd_VirtualDataChk"},
    // The plot and print windows.
    {"PlotFrm", "FixPenOpt", "Plt_FixPenOpt"},
    {"PlotFrm", "ColorPenOpt", "Plt_ColorPenOpt"},
    {"PlotFrm", "RelPenOpt", "Plt_RelPenOpt"},
    {"PlotFrm", "PlotFrameChk", "Plt_PlotFrameChk"},
    {"PlotFrm", "PaperRotateChk", "Plt_PaperRotateChk"},
    {"PlotFrm", "OnlySaveChk", "Plt_OnlySaveChk"},
    {"PlotFrm", "PlotLptUsb", "Plt_PlotLptUsb"},
    {"PlotFrm", "NCCutChk", "Plt_NCCutChk"},
    {"PlotFrm", "Dw1Cut1Chk", "Plt_Dw1Cut1Chk"},
    {"PrintFrm", "FormSizOpt", "Prt_FormSizOpt"},
    {"PrintFrm", "PaperSizOpt", "Prt_PaperSizOpt"},
    {"PrintFrm", "ColorPrintChk", "Prt_ColorPrintChk"},
    {"PrintFrm", "KeepClipChk", "Prt_KeepClipChk"},
    // The template palette.
    {"TemplateFrm", "MoldWidMid", "Mld_MoldWidth"},
    {"TemplateFrm", "MoldWidExp", "Mld_MoldWidth"},
    {"TemplateFrm", "MoldWidInn", "Mld_MoldWidth"},
    {"TemplateFrm", "MoldPat", "Mld_MoldSource"},
    {"TemplateFrm", "MoldSgm", "Mld_MoldSource"},
    {"TemplateFrm", "MoldSeam", "Mld_MoldSource"},
    {"TemplateFrm", "MoldNocth", "Mld_MoldSource"},
    {"TemplateFrm", "MoldSym", "Mld_MoldSource"},
    {"TemplateFrm", "MoldText", "Mld_MoldSource"},
    // The easy-piece, segment and curve palettes.
    {"EasyPcsFrm", "ViewSegVtx", "EsSg_ViewSegVtx"},
    {"EasyPcsFrm", "EasyEnterChk", "EsSg_EasyEnter"},
    {"SegFrm", "RelCoor", "Sgm_RelCoor"},
    {"CrvFrm", "ViewCtrl", "Crv_ViewControl"},
    // The digitized pieces: arranging, copying and grading data.
    {"ArrDigi", "FrameOp", "Arr_FrameOp"},
    {"ArrDigi", "ViewMaxPcs", "Arr_ViewMaxPcs"},
    {"ArrangeFrm", "ViewCtrl", "Arr_ViewControl"},
    {"ArrangeFrm", "DepSize", "Arr_DependSize"},
    {"ArrangeFrm", "GrdMthSimilar", "Arr_GradeMethod"},
    {"ArrangeFrm", "GrdMthRatio", "Arr_GradeMethod"},
    {"ArrangeFrm", "GrdDspRel", "Arr_GrdDspRel"},
    {"ArrangeFrm", "GrdDspInc", "Arr_GrdDspInc"},
    {"ArrangeFrm", "GrdInputRel", "Arr_GrdInputRel"},
    {"ArrangeFrm", "GrdInputInc", "Arr_GrdInputInc"},
    {"ArrangeFrm", "GrdDepAuto", "Arr_GradeSource"},
    {"ArrangeFrm", "GrdDepPdg", "Arr_GradeSource"},
    {"ArrangeFrm", "GrdDepRule", "Arr_GradeSource"},
    {"GCopyFrm", "AutoArrange", "Pdg_AutoArrange"},
    {"GCopyFrm", "ChnPcsData", "Pdg_DirectModify"},
    {"GCopyFrm", "TraProcess", "Pdg_DirectModify"},
    {"GCopyFrm", "ModPdg", "Pdg_ModifyPiece"},
    {"GCopyFrm", "ModNoc", "Pdg_ModifyNotch"},
    {"GCopyFrm", "SeeAllPdgChk", "Pdg_SeeAllPdg"},
    {"GCopyFrm", "IncludePtChk", "Pdg_IncludePt"},
    {"GrdDataFrm", "GradeClass", "Gda_GradeClass"},
    {"GrdDataFrm", "GrdMth", "Gda_Method"},
    {"GrdDataFrm", "GrdDa", "Gda_ElementType"},
    {"GrdDataFrm", "AnotherPdg", "Gda_AnotherPdgChk"},
    {"GrdDataFrm", "SelPtPdgChk", "Gda_SelPtPdg"},
    {"GrdDataFrm", "ContiCopy", "Gda_ContiCopy"},
    {"GrdDataFrm", "DelPatGrdDa", "Gda_DelPatGrdDa"},
    // The piece palettes.
    {"PieceFrm", "ViewCtrl", "Pcs_ViewControl"},
    {"PieceFrm", "ViewSeamCtrl", "Pcs_ViewSeamCtrl"},
    {"PieceFrm", "ViewAllCtrl", "Pcs_ViewAllCtrl"},
    {"PieceFrm", "AutoSelectPcs", "Pcs_AutoSelectPcs"},
    {"PieceFrm", "GrdMthSimilar", "Pcs_GradeMethod"},
    {"PieceFrm", "GrdMthRatio", "Pcs_GradeMethod"},
    {"TraceFrm", "Refer", "Tra_Reference"},
    {"TraceFrm", "Map", "Tra_Mapping"},
    {"ModifyFrm", "ModPat", "Mod_ModifyPiece"},
    {"ModifyFrm", "ModSti", "Mod_ModifyStitch"},
    {"ModifyFrm", "AutoCrvChk", "Dat_AutoCurve"},
    {"MeasureFrm", "MeaPat", "Mea_ModifyPiece"},
    {"MeasureFrm", "MeaSti", "Mea_ModifyStitch"},
    {"MeasureFrm", "DispLengChk", "Mea_DispLength"},
    {"MeasureFrm", "Meas2Pts", "Mea_CtrlPtMode"},
    {"MeasureFrm", "Meas3Pts", "Mea_CtrlPtMode"},
    {"MeasureFrm", "AreaInclSeamChk", "Mea_AreaInclSeam"},
    {"CutFrm", "SetApartChk", "Cut_SetApartChk"},
    {"CutFrm", "KeepSeamChk", "Cut_KeepSeamChk"},
    {"CutFrm", "KeepNotchChk", "Cut_KeepNotchChk"},
    {"FacingFrm", "KeepSeamChk", "Fac_KeepSeamChk"},
    {"FacingFrm", "KeepNotchChk", "Fac_KeepNotchChk"},
    {"DartFrm", "AutoCrvChk", "Dat_AutoCurve"},
    // Labels, grain lines and piece texts.
    {"ContextFrm", "DispCode", "Tan_DispCode"},
    {"ContextFrm", "SetNamePara", "Tan_SetNamePara"},
    {"ContextFrm", "SetNamePos", "Tan_SetNamePos"},
    {"GrainFrm", "ViewGrain", "Tan_ViewGrain"},
    {"GrainFrm", "DblGrain", "Tan_DoubleGrain"},
    {"GrainFrm", "DepGrain", "Tan_DepGrain"},
    {"GrainFrm", "MoldParallelChk", "Tan_MoldParallel"},
    {"GrainFrm", "PcsNameChk", "Tan_ContextPart"},
    {"GrainFrm", "PcsCatChk", "Tan_ContextPart"},
    {"GrainFrm", "PcsAnnChk", "Tan_ContextPart"},
    {"GrainFrm", "PcsQuaChk", "Tan_ContextPart"},
    {"GrainFrm", "PcsTexChk", "Tan_ContextPart"},
    // Hatches and the workspace.
    {"HatchFrm", "Conn", "Hat_Connect"},
    {"HatchFrm", "Near", "Hat_Near"},
    {"SelEleFrm", "MergePatEle", "Wks_MergePatEle"},
    {"SelEleFrm", "NewPatEle", "Wks_NewPatEle"},
    {"ConversionFrm", "KeepOrigin1", "Wks_KeepOrigin1"},
    {"ConversionFrm", "KeepOrigin2", "Wks_KeepOrigin2"},
    {"ConversionFrm", "DupWs1", "Wks_DuplicateInWks"},
};

}  // namespace

std::string_view BoxHelpName(std::string_view form, std::string_view box) {
  for (const BoxHelp& b : kBoxHelp)
    if (b.form == form && b.box == box) return b.help;
  return {};
}

void ShowNamedHelp(Program& p, std::string_view name) {
  CommandRecord& r = p.command.record;
  r.CommandName = std::string(name);
  r.StepCount = 0;
  r.StepPrompts[0].clear();
  ShowCommandHelp(p);
}

bool ExplainBox(Program& p, platform::ui::Control& box) {
  if (!p.command.HelpWindowVisible) return false;
  const std::string_view name = box.form ? BoxHelpName(box.form->name, box.name) : std::string_view();
  if (!name.empty()) ShowNamedHelp(p, name);
  return true;  // a box without a help of its own changes nothing either
}

}  // namespace tamsu::command
