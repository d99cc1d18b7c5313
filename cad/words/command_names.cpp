// cad/words: the display names of commands (command_names.h).
#include "cad/words/command_names.h"

#include <string>
#include <string_view>

#include "cad/program.h"
#include "cad/words/words.h"

namespace tamsu::words {

namespace {

// Each command name with the record of DspXc that holds its display name, in
// record order; older spellings and option variants of a command share its
// record. A name matches only character for character.
constexpr DisplayNameRow kDisplayNames[] = {
    {"Pt_Absolute", 1}, {"Pt_RelXY", 2}, {"Pt_RelXHyp", 3}, {"Pt_RelYHyp", 4}, {"Pt_RelXYRect", 5},
    {"Pt_RelAngHyp", 6}, {"Pt_RelDeg3Hyp", 7}, {"Pt_RelDeg15Hyp", 8}, {"Pt_Middle", 9}, {"Pt_Divide", 10},
    {"Pt_DartAng", 11}, {"Pt_DartWid", 12}, {"Pt_ParaDartPt", 13}, {"Pt_OrthDartPt", 14}, {"Pt_AlongLn", 15},
    {"Pt_AlongArc", 16}, {"Pt_Orthogonal", 17}, {"Pt_OrthogoMid", 18}, {"Pt_Shoulder", 19}, {"Pt_DepDir", 20},
    {"Pt_Dep2Pos", 21}, {"Pt_DelPt", 22}, {"Pt_ScrAllPts", 23}, {"Ln_Xaxis", 30}, {"Ln_Yaxis", 31},
    {"Ln_ItvPara", 32}, {"Ln_RepItvPara", 33}, {"Ln_IncItvPara", 34}, {"Ln_PosPos", 35}, {"Ln_AngPos", 36},
    {"Ln_ParaPos", 37}, {"Ln_OrthPos", 38}, {"Ln_PosTan", 39}, {"Ln_AngTan", 40}, {"Ln_Tan2Cir", 41},
    {"Ln_MeasAng", 42}, {"Ln_DelLn", 43}, {"Ln_ScrAllLns", 44}, {"Cr_RadCnt", 50}, {"Cr_CntPos", 51},
    {"Cr_Diameter", 52}, {"Cr_Pos3", 53}, {"Cr_Circum", 54}, {"Cr_RadPosPos", 55}, {"Cr_CntTan", 56},
    {"Cr_RadPosTan", 57}, {"Cr_RadTanLnCr", 58}, {"Cr_DelCr", 59}, {"Cr_ScrAllCrs", 60}, {"Pat_SelPat", 70},
    {"Sgm_Move", 80}, {"Sgm_Draw", 81}, {"Sgm_Single", 82}, {"Sgm_AngHyp", 83}, {"Sgm_Horizontal", 84},
    {"Sgm_Vertical", 85}, {"Sgm_Parallel", 86}, {"Sgm_Orthogonal", 87}, {"Sgm_PosTan", 88}, {"Sgm_Tan2Cir", 89},
    {"Sgm_Rectangle", 90}, {"Sgm_RelLengXY", 91}, {"Sgm_RelLengX", 92}, {"Sgm_RelLengY", 93}, {"Sgm_RelXYRect", 94},
    {"Sgm_EachSgm", 95}, {"Sgm_ContiSeg", 96}, {"Sgm_PartSeg", 97}, {"Sgm_CpyParaX", 98}, {"Sgm_CpyParaY", 99},
    {"Sgm_ToEle", 100}, {"Sgm_OnEle", 101}, {"Sgm_Equiangular", 102}, {"Sgm_IsrPos", 103}, {"Cir_RadCnt", 110},
    {"Cir_CntPos", 111}, {"Cir_Diameter", 112}, {"Cir_Pos3", 113}, {"Cir_Circum", 114}, {"Cir_RadPosPos", 115},
    {"Cir_CntTan", 116}, {"Cir_RadPosTan", 117}, {"Cir_RadTanLnCr", 118}, {"Arc_Pos3", 130}, {"Arc_SemiCir", 131},
    {"Arc_RadAgAgCnt", 132}, {"Arc_ContiConn", 133}, {"Arc_Bend", 134}, {"Arc_ClockAlongCir", 135},
    {"Arc_CounterClock", 136}, {"Crv_ThroughVtx", 140}, {"Crv_OpenCrv", 141}, {"Crv_CloseCrv", 142},
    {"Crv_MovePt", 143}, {"Crv_MovePts", 144}, {"Del_DivEle", 150}, {"Del_DelOneEle", 151},
    {"Del_DelPrevious", 152}, {"Del_DelNext", 153}, {"Del_DelLast", 154}, {"Del_UndoDel", 155},
    {"Pat_MergePat", 156}, {"Pat_FrameMerge", 157}, {"Pat_DivPat", 158}, {"Pat_DelPat", 159},
    {"Pat_ScrAllPats", 160}, {"Pat_PatAltPcs", 161}, {"Pat_PatAllAltPcs", 162}, {"Pdg_SelPdg", 170},
    {"Pdg_PdgAltPcs", 180}, {"Pdg_AllAltPcs", 181}, {"Pdg_PcsHori", 182}, {"Pdg_PcsVert", 183}, {"Pdg_LnHori", 184},
    {"Pdg_LnVert", 185}, {"Pdg_MovePt", 186}, {"Pdg_AlterVtx", 187}, {"Pdg_MovePdg", 188},
    {"Pdg_ParallelGrade", 189}, {"Pdg_FixItv", 190}, {"Pdg_DelPdg", 191}, {"Pdg_DelPdg1", 191},
    {"Pdg_ScrAllPdg", 192}, {"Dgt_BeginDigi", 193}, {"Dgt_SelPdg", 194}, {"Dgt_DelPdg", 195}, {"Dgt_DelPdg1", 195},
    {"Dgt_MirrConn", 196}, {"Dgt_Mirror", 197}, {"Dgt_Copy", 198}, {"Dgt_PcsName", 199}, {"Dgt_GrainAng", 200},
    {"Pcs_SelPcs", 210}, {"Pcs_CtrlPt", 220}, {"Pcs_Ctrl Pt", 220}, {"Pcs_VtxPt", 221}, {"Pcs_GrdPt", 222},
    {"Pcs_MovePt", 223}, {"Pcs_IsrCtrlPt", 224}, {"Pcs_DelCtrlPt", 225}, {"Pcs_RelXYRect", 226},
    {"Pcs_RelXYEllipse", 227}, {"Pcs_FinishPcs", 231}, {"Pcs_Finish Pcs", 231}, {"Pcs_PcsAltPdg", 232},
    {"Pcs_PcsAltPdg1", 232}, {"Pcs_PcsAltPdg2", 232}, {"Pcs_AllAltPdg", 233}, {"Pcs_AllAltPdg1", 233},
    {"Pcs_AllAltPdg2", 233}, {"Pcs_ChnNotchToPcs", 234}, {"Pcs_ChnSymbolToPcs", 235}, {"Pcs_DelPcs", 236},
    {"Pcs_ScrAllPcs", 237}, {"Tra_CrvToMod", 240}, {"Tra_CrvToCut", 241}, {"Tra_CrvToFac", 242},
    {"Tra_SetLength", 243}, {"Tra_CrvToSym", 244}, {"Mod_ChnCacuGrdMth", 250}, {"Mod_ChangePart", 251},
    {"Mod_MovePt", 252}, {"Mod_DirectMove", 253}, {"Mod_DirectMoves", 254}, {"Mod_DirectLengs", 255},
    {"Mod_MovePts", 256}, {"Mod_ResetGrd", 257}, {"Mod_AlterVtx", 258}, {"Mod_IsrCtrlPt", 259},
    {"Mod_IsrCtrlsPt", 260}, {"Mod_DelCtrlPt", 261}, {"Mod_Bend", 262}, {"Dat_ModifyConnPcs", 263},
    {"Mod_MoveUsCoPt", 264}, {"Mod_MoveUsCoPts", 265}, {"Dat_ModifyUsCoConn", 266}, {"Mod_Range", 267},
    {"Mod_RelXGrd", 268}, {"Mod_RelYGrd", 269}, {"Mod_RelXYGrd", 270}, {"Mod_RelXGrds", 271}, {"Mod_RelYGrds", 272},
    {"Mod_RelXYGrds", 273}, {"Mod_XGrd", 274}, {"Mod_YGrd", 275}, {"Mod_ItvMoveX", 276}, {"Mod_ItvMoveY", 277},
    {"Mea_NewSiNa", 280}, {"Mea_MeasLeng", 281}, {"Mea_AddMeasLeng", 282}, {"Mea_MeasItv", 283},
    {"Mea_MeasItv3Pts", 283}, {"Mea_AddMeasItv", 284}, {"Mea_AddMeasItv1", 284}, {"Mea_AddMeasItv3Pts", 284},
    {"Mea_MeasAng", 285}, {"Mea_ParallelGrade", 286}, {"Mea_AlongItv", 287}, {"Mea_DivItv", 288},
    {"Mea_DivAng", 289}, {"Mea_FixItv", 290}, {"Mea_FixItv3Pts", 290}, {"Mea_FixItvMoveY", 291},
    {"Mea_FixItv3PtsMoveY", 291}, {"Mea_FixItvMoveX", 292}, {"Mea_FixItv3PtsMoveX", 292}, {"Cut_PallLnDist", 300},
    {"Cut_PallLnSnap", 301}, {"Cut_AngLnSnap", 302}, {"Cut_ParallelCrv", 303}, {"Cut_IncParallelCrv", 304},
    {"Cut_FreeCrv", 305}, {"Cut_NotchCurve", 306}, {"Cut_SymbolCurve", 307}, {"Tan_MirrConn", 308},
    {"Tan_MirrConn1", 308}, {"Tan_MirrConn2", 308}, {"Tan_ConnTwo", 309}, {"Tan_ConnTwo1", 309},
    {"Tan_ConnTwo2", 309}, {"Tan_ConnTwo3", 309}, {"Fac_PallLnDist", 320}, {"Fac_PallLnSnap", 321},
    {"Fac_AngLnSnap", 322}, {"Fac_ParallelCrv", 323}, {"Fac_IncParallelCrv", 324}, {"Fac_FreeCrv", 325},
    {"Fac_NotchCurve", 326}, {"Fac_SymbolCurve", 327}, {"Dat_OppositePleat", 333}, {"Dat_ExpandAverage", 334},
    {"Dat_OpenDart", 335}, {"Dat_RotateDart", 336}, {"Dat_Rotate1to2", 337}, {"Dat_Rotate2in1", 338},
    {"Dat_CloseDart", 339}, {"Dat_FoldDart", 340}, {"Dat_FoldDart1", 341}, {"Dat_GatherDart", 342},
    {"Dat_TuckDart", 343}, {"Dat_ModifyCloseDart", 344}, {"Dat_ModifyCloseDarts", 345}, {"Dat_ExpandWidth", 348},
    {"Dat_ExpandHigh", 349}, {"Dat_ExpandLine", 350}, {"Dat_ExpandLine1", 350}, {"Dat_ExpandLine2", 350},
    {"Dat_ExpandLines", 351}, {"Dat_ExpandLines1", 351}, {"Dat_ExpandLines2", 351}, {"Dat_ExpandCurve", 352},
    {"Dat_ExpandCurve1", 352}, {"Dat_ExpandCurve2", 352}, {"Dat_ParallelPleat", 353}, {"Dat_ParallelPleat1", 353},
    {"Dat_ParallelPleat2", 353}, {"Dat_PosPosPleat", 354}, {"Dat_PosPosPleat1", 354}, {"Dat_PosPosPleat2", 354},
    {"Dat_OpenDart1", 355}, {"Dat_OpenDart2", 356}, {"Dat_OpenDart3", 357}, {"Dat_SurplusDart", 358},
    {"Dat_ExpandSymbol", 359}, {"Tan_ChangeID", 360}, {"Tan_Move", 361}, {"Tan_Copy", 362}, {"Tan_RotateMove", 363},
    {"Tan_Rotate", 363}, {"Tan_RotateMoveAng", 363}, {"Tan_Increase", 364}, {"Tan_Mirrors", 365},
    {"Tan_Rel2pts", 366}, {"Tan_Shrink", 367}, {"Tan_CopyPart", 368}, {"Tan_CopyMirrPart", 369},
    {"Tan_MirrorPartPcs", 370}, {"Tan_LinePcsVtx", 371}, {"Tan_ModifyMirrPcs", 372}, {"Tan_ShrinkPartX", 373},
    {"Tan_ShrinkPartY", 374}, {"Tan_ResetFixPt", 375}, {"Sem_ChnVal", 380}, {"Sem_TaperVal", 381},
    {"Sem_TaperVal1", 381}, {"Sem_CnrHem", 382}, {"Sem_EdgeHem", 383}, {"Sem_Ptotrude", 384},
    {"Sem_FinishSeam", 385}, {"Sem_SwapPatSeam", 386}, {"Sem_SwapPatSeam1", 386}, {"Sem_TrimCnr", 387},
    {"Sem_TrimCnr1", 387}, {"Sem_AngTrimCnr", 388}, {"Sem_AngTrimCnr1", 388}, {"Sem_LengTrimCnr", 389},
    {"Sem_TrimSide", 390}, {"Sem_CutSide", 391}, {"Sem_TrimPleatCnr", 392}, {"Sem_SeamFacing", 393},
    {"Pcs_DelSeam", 394}, {"Noc_EachSide", 400}, {"Noc_AlongCrv", 401}, {"Noc_Dir2pt", 402}, {"Noc_ParaSeam", 403},
    {"Noc_FixPcsItv", 404}, {"Noc_FixSeamItv", 405}, {"Noc_DividePcsItv", 406}, {"Noc_DivideSeamItv", 407},
    {"Noc_SelCtrlPt", 408}, {"Noc_SnapPos", 409}, {"Noc_Walks", 410}, {"Noc_Len2Pos", 411}, {"Noc_CloseEdge", 412},
    {"Noc_CloseDarts", 413}, {"Noc_FoldDart", 414}, {"Noc_PcsToSeam", 415}, {"Noc_MoveNotch", 416},
    {"Noc_MirrorNotch", 417}, {"Noc_DelOneNotch", 418}, {"Pcs_DelNotch", 419}, {"Noc_OpenDartNotch", 420},
    {"Noc_OpenDart1Notch", 421}, {"Noc_ChnNoc3ToSeam", 422}, {"Noc_ChnNoc4ToSeam", 422},
    {"Noc_ChnNoc13ToSeam", 422}, {"Noc_ChnNoc3ToSeam1", 422}, {"Noc_ChnNoc4ToSeam1", 422},
    {"Noc_ChnNoc13ToSeam1", 422}, {"Noc_ChnNocTtoI", 423}, {"Noc_ChnNocItoT", 424}, {"Noc_ChnNocUtoI", 425},
    {"Noc_ChnNocItoU", 426}, {"Sym_ChnNotch", 428}, {"Sym_PressLining", 429}, {"Sym_Curve", 430},
    {"Sym_ParallelCrv", 431}, {"Sym_ParallelCrv-1", 431}, {"Sym_ParallelIntCrv", 432}, {"Sym_ParallelIntCrv1", 432},
    {"Sym_ParallelIntCrv1-1", 432}, {"Sym_IncParallelCrv", 433}, {"Sym_IncParallelCrv-1", 433},
    {"Sym_Connect", 434}, {"Sym_Extract", 435}, {"Sym_Shrink", 436}, {"Sym_Shrink1", 436}, {"Sym_Shrink01", 436},
    {"Sym_Shrink11", 436}, {"Sym_Symbol4", 437}, {"Sym_Symbol5", 438}, {"Sym_Symbol7", 439}, {"Sym_Symbol8", 440},
    {"Sym_Symbol9", 441}, {"Sym_Symbol90", 441}, {"Sym_Elastic", 442}, {"Sym_ParallelCling", 443},
    {"Sym_MirrorPartPcs", 444}, {"Sym_ChnPat", 445}, {"Sym_ChnPcs", 446}, {"Sym_ChnText", 447},
    {"Sym_ModifySymbol", 448}, {"Sym_ModifySymbol1", 448}, {"Sym_ModifySymbol2", 448}, {"Sym_ModifySymbol3", 448},
    {"Sym_MoveSymbol", 449}, {"Sym_CopySymbol", 450}, {"Sym_AlongDivSymbol", 451}, {"Sym_DelOneSymbol", 452},
    {"Pcs_DelSymbol", 453}, {"Pcs_DelSymbol1", 453}, {"Sym_Hatch", 454}, {"Sym_Hatch1", 454},
    {"Sym_SeamHatch", 455}, {"Sym_SeamHatch1", 455}, {"Sym_PallLnDist", 456}, {"Sym_SeamPallLnDist", 457},
    {"Sym_InsertSymbol", 458}, {"Sym_DelPtSymbol", 459}, {"Tan_PcsName", 460}, {"Tan_PcsName1", 460},
    {"Tan_PcsSubName", 461}, {"Tan_PcsSubNames", 461}, {"Tan_PcsSubName1", 461}, {"Tan_PcsCategory", 461},
    {"Tan_PcsCategory1", 461}, {"Tan_PcsAnnotation", 462}, {"Tan_PcsAnnotation1", 462}, {"Tan_PcsQuantity", 463},
    {"Tan_PcsText", 464}, {"Tan_EditPcsNamePara", 465}, {"Tan_MovePcsText", 466}, {"Tan_CopyPcsText", 467},
    {"Tan_DelPcsText", 468}, {"Tan_Grain2Pos", 472}, {"Tan_GrainAng", 473}, {"Tan_GrainAng1", 473},
    {"Tan_MoveGrain", 474}, {"Tan_SnapGrain", 475}, {"Tan_CpyPcsContext", 476}, {"Tan_DelPcsContext", 477},
    {"Pol_DigiPoly", 480}, {"Pol_SetPolyVtx", 481}, {"Pol_SetPolyGrd", 482}, {"Pol_ModifyPt", 483},
    {"Pol_IsrPolyPt", 484}, {"Pol_DelPolyPt", 485}, {"Dim_Horizontal", 490}, {"Dim_Vertical", 491},
    {"Dim_Slant", 492}, {"Dim_CrvLen", 493}, {"Dim_Angle", 494}, {"Dim_Radius", 495}, {"Dim_EditDimPara", 496},
    {"Dim_DelDim", 497}, {"Dim_ScrAllDims", 498}, {"Tex_SelTex", 500}, {"Tex_EntTex", 501}, {"Txt_EditTex", 502},
    {"Txt_MoveTex", 503}, {"Txt_AddFrame", 504}, {"Txt_DelFrame", 505}, {"Txt_TexArrow", 506},
    {"Txt_DelTexArrow", 507}, {"Txt_EditTexPara", 508}, {"Tex_DelTex", 509}, {"Tex_ScrAllTexs", 510},
    {"Hat_SelEle", 520}, {"Hat_SelPoly", 521}, {"Hat_SelPart", 522}, {"Hat_SnapPos", 523}, {"Hat_SelPcs", 524},
    {"Hat_HatCmp", 525}, {"Hat_EditHatPara", 526}, {"Hat_DelHat", 527}, {"Hat_ScrAllHats", 528},
    {"Wks_FramePt", 540}, {"Wks_FrameCr", 541}, {"Wks_EachGeo", 542}, {"Wks_EachPt", 543}, {"Wks_EachLn", 544},
    {"Wks_EachCr", 545}, {"Wks_ClsSelGeo", 546}, {"Wks_FrameEle", 550}, {"Wks_EachEle", 551}, {"Wks_EachSeg", 552},
    {"Wks_EachArc", 553}, {"Wks_EachCir", 554}, {"Wks_ContiCrv", 555}, {"Wks_PartCrv", 556},
    {"Wks_FrameNotch", 559}, {"Wks_FrameSymbol", 560}, {"Wks_ClsSelEle", 561}, {"Wks_FramePats", 565},
    {"Wks_SelPat", 566}, {"Wks_SelPcs", 567}, {"Wks_SelPdg", 568}, {"Wks_SelDim", 569}, {"Wks_SelTxt", 570},
    {"Wks_SelHat", 571}, {"Wks_ClsSelPats", 572}, {"Wks_Copy", 580}, {"Wks_Rotate", 581}, {"Wks_Increase", 582},
    {"Wks_Mirror", 583}, {"Wks_Rel2pts", 584}, {"Wks_EditColor", 585}, {"Wks_ClsAllSel", 586},
    {"Wks_DelAllSel", 587}, {"Wks_FinishSeam", 588}, {"Wks_Shrink", 589}, {"EsSg_PtPtEsSg", 600},
    {"EsSg_PtPtDist", 601}, {"EsSg_HrznVrtcEsSg", 602}, {"EsSg_HrznVrtcDist", 603}, {"EsSg_RectangleEsSg", 604},
    {"EsSg_RectangleDist", 605}, {"EsSg_HalfRectXY", 606}, {"EsSg_HalfRectYX", 607}, {"EsSg_AngHypEsSg", 608},
    {"EsSg_CpyParaEsSg", 609}, {"EsSg_CpyParaDist", 610}, {"EsSg_AlongEsSg", 611}, {"EsSg_AlongDist", 612},
    {"EsSg_ToEsSg", 613}, {"EsSg_ToDist", 614}, {"EsSg_OnDist", 615}, {"EsSg_Divide", 616}, {"EsSg_Symmetry", 617},
    {"EsSg_DelEsSg", 618}, {"EsSg_ScrAllEsSg", 619}, {"EsCv_IsrCtrlPt2", 620}, {"EsCv_IsrCtrlPt", 621},
    {"EsCv_IsrCtrlPt1", 621}, {"EsCv_DelCtrlPt", 622}, {"EsCv_MovePt", 623}, {"EsCv_MovePt1", 623},
    {"EsCv_MovePts", 624}, {"EsCv_MovePts1", 624}, {"EsCv_DelCrv", 625}, {"EsCv_DelAllCrv", 626},
    {"EsPcs_SelCtrlPt", 630}, {"EsPcs_Sel CtrlPt", 630}, {"EsPcs_VtxPt", 631}, {"EsPcs_ClearPts", 632},
    {"EsPcs_FinishPcs", 633}, {"EsPcs_Finish Pcs", 633}, {"EsPcs_DelPcs", 634}, {"Dat_ModifyConnPcsD", 640},
    {"Dat_ModifyConnPcsR", 641}, {"Dat_ModifyConnPcsR1", 641}, {"Dat_ModifyConn2PcsDR", 642},
    {"Dat_ModifyConn3PcsDR", 643}, {"Dat_ModifyConn4PcsDR", 644}, {"Mld_BringMold", 650},
    {"Mld_AllNotchBringMold", 651}, {"Mld_AllSymBringMold", 652}, {"Mld_AllSymBringMold1", 652},
    {"Mld_ContextBringMold", 653}, {"Mld_Mold2Pts", 654}, {"Mld_NotchBringMold", 655}, {"Mld_TextBringMold", 656},
    {"Mld_SymBringMold", 657}, {"Mld_SymBringMold1", 657}, {"Mld_KeepInnerPart", 660}, {"Mld_MoldPolygon", 661},
    {"Mld_MoldFrame", 662}, {"Mld_Bend", 663}, {"Mld_MergeMold", 664}, {"Mld_DivMold", 665}, {"Mld_SignMold", 666},
    {"Mld_SelectMold", 670}, {"Mld_SelectMold1", 670}, {"Mld_FrmSelMold", 671}, {"Mld_FrmSelMold1", 671},
    {"Mld_MoveMold", 672}, {"Mld_CopyMold", 673}, {"Mld_MirrorMold", 674}, {"Mld_DelSelMold", 675},
    {"Mld_DelAllMold", 676}, {"Mld_RotateMold", 677}, {"Mld_Rel2ptsMold", 678}, {"Sym_ParallelCrvToSti", 690},
    {"Sym_Hole", 691},
};

// The DspXc record of a command name; 0 for a name the table does not hold.
int16_t DisplayNameRecord(std::string_view commandName) {
  for (const DisplayNameRow& row : kDisplayNames)
    if (row.name == commandName) return row.record;
  return 0;
}

}  // namespace

std::span<const DisplayNameRow> DisplayNameTable() { return kDisplayNames; }

// Every locale translates: a US English system too shows the user the
// command's words, not the internal name the journal keeps.
void TranslateCommandName(Program& p) {
  std::string& name = p.command.record.CommandName;
  RunWordLoader(p, p.settings.EnglishWords, kDomainDspXc, {}, [&](WordPromptRange&) {
    const int16_t record = DisplayNameRecord(name);
    if (record != 0) name = ReadWordRecord(p, record);
  });
}

}  // namespace tamsu::words
