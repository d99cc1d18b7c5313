// cad/files: the graph-file and outside-format windows (file_windows.h).
#include "cad/files/file_windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/command/help.h"
#include "cad/files/files_internal.h"
#include "cad/files/garment_files.h"
#include "cad/files/gerber_pieces.h"
#include "cad/files/graph_files.h"
#include "cad/files/hpgl_import.h"
#include "cad/files/lectra_iba.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/grading.h"
#include "cad/program.h"
#include "cad/settings/settings.h"
#include "cad/store/store_state.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::files {

namespace {

namespace ui = platform::ui;
using ::dxf::kDxfResolutionEntries;
using ::dxf::kDxfResolutionFactors;

constexpr std::string_view kGraphWindow = "GFileFrm";
constexpr std::string_view kOutsideWindow = "OutsideFrm";
constexpr std::string_view kGraphFilter = "Graph File|*.Gph|All File|*.*|";
constexpr int16_t kTitleDelete = 10, kTitlePicture = 0;  // the file dialog's titles
constexpr int16_t kDivisionWordGroup = 4;  // the graph window's words
constexpr int16_t kDivisionGroupCaption = 3, kDivisionFileCaption = 4;
constexpr int16_t kDivisionGroupPrompts = 5, kDivisionFilePrompts = 6;
constexpr int16_t kPictureWindowNumber = 7;  // in the pop-up stack
constexpr float kPictureMinWidth = 1800, kPictureMinHeight = 1200;
constexpr float kSplashWidth = 480 * 15, kSplashHeight = 300 * 15;  // twips
constexpr int16_t kMsgNotAPicture = 228;  // a chosen file is no picture, its path as extra
constexpr int16_t kWordLoadAcadPrompt = 600;  // File: the polyline kinds of "Fil_LoadACAD"

ui::Form* Window(Program& p, std::string_view name) { return p.os ? ui::FindForm(p.os->windows, name) : nullptr; }

// The drawing holds no element since its reset.
bool DrawingEmpty(const Program& p) { return p.store.FreeElementCount == store::kFreeCountAfterReset; }

// A button of the window: the command in progress ends; in help mode only
// the help of its code (0: none) is shown. True when the button may act.
// The help of the DXF buttons (menu codes of the graph-file window).
constexpr int16_t kHelpLoadAama = 1412, kHelpLoadTiip = 1413, kHelpLoadAcad = 1414, kHelpSaveAama = 1415,
                  kHelpSaveTiip = 1416, kHelpSaveLectra = 1417, kHelpSaveAcad = 1418, kHelpLoadHpgl = 1419,
                  kHelpLoadBase = 1420, kHelpLoadGerberTmp = 1451, kHelpLoadGerberPce = 1452, kHelpLoadIba = 1453;

// In help mode an import button explains what it reads instead of reading.
bool ExplainedInHelpMode(Program& p, int16_t help) {
  if (!p.command.HelpWindowVisible) return false;
  command::ShowMenuCodeHelp(p, help);
  return true;
}

bool StartButton(Program& p, int16_t help) {
  command::CancelCommand(p);
  if (help != 0 && p.command.HelpWindowVisible) {
    command::ShowMenuCodeHelp(p, help);
    return false;
  }
  return p.command.BusyMode == 0;
}

// A garment option box and the flag it sets.
struct OptionBox {
  std::string_view control, caption;
  int16_t FilesState::*flag;
  int16_t help;
  bool outline;  // one of the three outline options: the boxes are shown again
};
constexpr OptionBox kOptionBoxes[] = {
    {"PcsXorSeam", "Seam Xor Pcs", &FilesState::MarkSeamXorPiece, 1405, true},
    {"IncludePcs", "Piece", &FilesState::MarkPiece, 1406, true},
    {"IncludeSti", "Seam", &FilesState::MarkSeam, 1407, true},
    {"IncludeNoc", "Notch", &FilesState::MarkNotch, 1408, false},
    {"IncludeSym", "Symbox", &FilesState::MarkSymbol, 1409, false},
    {"IncludePcsTxt", "Pcs Text", &FilesState::MarkPieceText, 0, false},
    {"GrainDirect", "Grain Direct", &FilesState::MarkGrainDirection, 1410, false},
};

// A DXF option box and the flag it sets.
struct DxfBox {
  std::string_view control, caption;
  int16_t dxf::DxfState::*flag;
};
constexpr DxfBox kDxfImportBoxes[] = {
    {"SewIntoPcsChk", "Sew into Pcs", &dxf::DxfState::SewIntoPieceOption},
    {"FixPosChk", "Fix Position", &dxf::DxfState::FixPositionOption},
    {"SameSampChk", "Same Sample", &dxf::DxfState::SameSampleOption},
    {"RallyChk", "Rally File", &dxf::DxfState::RallyFileOption},
    {"AltVtxChk", "Alt. Vtx.", &dxf::DxfState::AltVertexOption},
    {"SameVtxChk", "Out = Sew Vtx.", &dxf::DxfState::SameVertexOption},
    {"ReduceCtrlChk", "Reduce Vtx.", &dxf::DxfState::ReduceVertexOption},
    {"NocOnPatChk", "Notch on Pcs", &dxf::DxfState::NotchOnPieceOption},
    {"ExchangeUnitChk", "Exchange Unit", &dxf::DxfState::ExchangeUnitOption},
};
constexpr DxfBox kDxfExportBoxes[] = {
    {"DXFSectionNoChk", "Diff. Point", &dxf::DxfState::DiffPointOption},
    {"AddRuleChk", "Add Rule", &dxf::DxfState::AddRuleOption},
    {"LinArrChk", "Line Arr.", &dxf::DxfState::LineArrangeOption},
};

// The two frames fold like an accordion (heights in pixels of the window).
constexpr float kTwipsPerPixel = 15;
constexpr float kFrameOpen2 = 350, kFrameOpen1 = 214, kFrameFolded = 19, kFrameGap = 6;

ui::Control& Add(ui::Form& f, ui::Kind kind, std::string_view name, std::string_view caption, float& top,
                 ui::Control* frame = nullptr) {
  ui::Control& c = f.Add(kind, std::string(name), frame);
  c.caption = std::string(caption);
  c.left = 60;
  c.top = top;
  c.width = 1620;
  c.height = 300;
  top += 330;
  return c;
}

// A button that shows its picture, Btn<name>, instead of its caption.
void PictureButton(ui::Control& c) {
  c.picture = "C:\\ProTamsu\\DazEdev\\Picture\\Btn" + c.name + ".png";
  c.caption.clear();
}

// Unticking an include box of a drawing whose settings or size table came
// embedded: the block is kept as a file of its own, or the option stays on.
void UntickInclude(Program& p, bool setup) {
  FilesState& f = p.files;
  int16_t& flag = setup ? f.IncludeSetup : f.IncludeSize;
  flag = 0;
  std::string& path = setup ? p.settings.SetupFilePath : p.sizeTable.SizeFilePath;
  if (path.empty() || path.find('\\') != std::string::npos) return;
  const std::string folder = setup ? p.settings.SetupFolder : geomutil::FolderOfPath(f.GraphFileName);
  words::ShowMessage(p, words::kMsgPreparedQuestion,
                     std::string(setup ? "Auto Produce Setup File= " : "Auto Produce Size File= ") + folder + path +
                         "\r\n, and Save ");
  const auto keepIncluded = [&] {
    flag = 1;
    if (ui::Form* w = Window(p, kGraphWindow))
      if (ui::Control* box = w->Find(setup ? "IncludeSetChk" : "IncludeSizChk")) box->value = 1;
  };
  if (p.messages.MessageAnswer != ui::kAnswerYes) {
    keepIncluded();
    return;
  }
  const std::string embedded = path;
  path = folder + path;
  const bool written = setup ? settings::WriteSetupFile(p) : grading::WriteSizeFile(p, 1);
  if (!written) {  // told already; the block stays in the drawing
    path = embedded;
    keepIncluded();
    return;
  }
  if (!setup) p.sizeTable.SizeModified = 0;
}

void LoadBackgroundPicture(Program& p);

// The divide settings on their check boxes (the File words' items 3 and 4),
// with the boxes' clicks held off so that a tick set here starts nothing;
// on activation only a setting in use is shown again.
void ShowDivisions(Program& p, ui::Form& w, bool always) {
  const GarmentDivision& d = p.garmentDivision;
  const struct {
    std::string_view box;
    int16_t item;
    bool inUse;
  } kBoxes[] = {{"DiviGroup", kDivisionGroupCaption, d.GroupDivideLength != 0},
                {"DiviFile", kDivisionFileCaption, d.FileDivideLength != 0}};
  for (const auto& b : kBoxes) {
    if (!always && !b.inUse) continue;
    ui::Control* box = w.Find(b.box);
    if (!box) continue;
    auto click = std::move(box->on.Click);
    box->on.Click = nullptr;
    words::LoadFileFormWords(p, kDivisionWordGroup, b.item);
    box->on.Click = std::move(click);
  }
}

// "DivideGroup" and "Divide File": ticked, the command that asks for the
// label kind and the character position; unticked, the division is off.
// The box shows the result when the command ends (the entry operation's
// undo puts its caption and tick).
void ChooseDivision(Program& p, bool group, bool ticked) {
  command::ClearCommand(p);
  if (!ticked) {
    (group ? p.garmentDivision.GroupDivideLength : p.garmentDivision.FileDivideLength) = 0;
    words::LoadFileFormWords(p, kDivisionWordGroup, group ? kDivisionGroupCaption : kDivisionFileCaption);
    return;
  }
  auto& r = p.command.record;
  r.CommandName = group ? "Fil_DiviGroup" : "Fil_DiviFile";
  r.StepCount = 2;
  r.StepKinds[0] = r.StepKinds[1] = command::kStepValue;
  r.StepChecks[0] = "Integer 0~3";
  r.StepChecks[1] = ">= 0";
  r.StepOps[1] = group ? int16_t{-90} : int16_t{-91};
  r.StepPrompts[0] = "Label of the division (1 piece name, 2 category, 3 annotation)";
  r.StepPrompts[1] = "Position of the character in the label (1 to 40)";
  words::LoadFileFormWords(p, kDivisionWordGroup, group ? kDivisionGroupPrompts : kDivisionFilePrompts);
  r.RepeatStep = 0;
  command::StartCommand(p);
}

// A DXF button puts its picture into the help window's icon.
void ShowButtonPicture(Program& p, const ui::Control& pressed) {
  p.command.CommandIconSet = 1;
  if (ui::Form* hp = Window(p, "Hp"))
    if (ui::Control* icon = hp->Find("ImageIcon")) icon->picture = pressed.picture;
}

// "ACAD": the polyline kind is typed, then "Fil_LoadACAD" runs the import
// of that kind.
void DefineLoadAcad(Program& p) {
  auto& r = p.command.record;
  r.CommandName = "Fil_LoadACAD";
  r.StepCount = 1;
  r.StepKinds[0] = command::kStepValue;
  r.StepChecks[0] = "Integer 0~3";
  r.StepPrompts[0] = words::ReadOneCaption(p, words::kDomainFile, kWordLoadAcadPrompt);
  r.StepOps[0] = 0;
  r.RepeatStep = 0;
  command::StartCommand(p);
}

// An open frame's height in pixels: at least its design's, and enough to
// hold every control in it with a margin below, so none is folded away.
float OpenFrameHeight(const ui::Form& w, const ui::Control& frame, float least) {
  float bottom = 0;
  for (const auto& c : w.controls)
    if (c->container == &frame) bottom = std::max(bottom, c->top + c->height);
  return std::max(least, std::ceil((bottom + 90) / kTwipsPerPixel));
}

// Opens one frame and folds the other; the garment frame stands 6 pixels
// below the DXF frame.
void FoldGraphFrames(Program& p, bool dxfOpen) {
  ui::Form* w = Window(p, kGraphWindow);
  if (!w) return;
  ui::Control* frame2 = w->Find("Frame2");
  ui::Control* frame1 = w->Find("Frame1");
  if (!frame2 || !frame1) return;
  frame2->height = (dxfOpen ? OpenFrameHeight(*w, *frame2, kFrameOpen2) : kFrameFolded) * kTwipsPerPixel;
  frame1->height = (dxfOpen ? kFrameFolded : OpenFrameHeight(*w, *frame1, kFrameOpen1)) * kTwipsPerPixel;
  frame1->top = frame2->top + frame2->height + kFrameGap * kTwipsPerPixel;
}

void DesignGraphWindow(Program& p, ui::Form& f) {
  f.caption = "Graph";
  f.borderStyle = ui::BorderStyle::None;
  float top = 60;
  auto button = [&](std::string_view name, std::string_view caption, auto act) {
    Add(f, ui::Kind::CommandButton, name, caption, top).on.Click = [&p, act](ui::Control&) { act(p); };
  };
  button("LoadGraph", "Load", [](Program& q) {
    if (StartButton(q, 1401)) OpenGraphFile(q, 1);
  });
  button("AddLoadGraph", "Add Load", [](Program& q) {
    if (StartButton(q, 1402)) OpenGraphFile(q, 2);
  });
  button("SaveGraph", "Save", [](Program& q) {
    if (StartButton(q, 1403)) SaveDrawingAsked(q);
  });
  for (bool setup : {true, false}) {
    ui::Control& box = Add(f, ui::Kind::CheckBox, setup ? "IncludeSetChk" : "IncludeSizChk",
                           setup ? "IncluSet" : "IncluSiz", top);
    box.on.Click = [&p, setup](ui::Control& c) {
      if (c.value != 0)
        (setup ? p.files.IncludeSetup : p.files.IncludeSize) = 1;
      else
        UntickInclude(p, setup);
    };
  }
  button("DelGraph", "Delete", [](Program& q) {
    if (StartButton(q, 1404)) DeleteGraphFile(q);
  });
  Add(f, ui::Kind::CommandButton, "LoadBase", "Load Base", top).on.Click = [&p](ui::Control&) {
    command::CancelCommand(p);
    if (ExplainedInHelpMode(p, kHelpLoadBase)) return;
    if (p.command.BusyMode == 0) LoadBackgroundPicture(p);
  };
  // A frame holds its controls below its caption and grows to hold them;
  // the DXF buttons stand two to a row.
  const auto frameAt = [&](std::string_view name, std::string_view caption) -> ui::Control& {
    ui::Control& frame = Add(f, ui::Kind::Frame, name, caption, top);
    frame.height = 240;
    return frame;
  };
  const auto inFrame = [&](ui::Control& frame, ui::Kind kind, std::string_view name, std::string_view caption,
                           int column = -1) -> ui::Control& {
    float inner = frame.height;
    ui::Control& c = Add(f, kind, name, caption, inner, &frame);
    // Check boxes stand edge to edge: with the buttons' spacing the palette
    // was taller than the command area of the first window and scrolled,
    // and its scroll bar cut the right column of the DXF pictures.
    if (kind == ui::Kind::CheckBox) inner -= 30;
    // A check box's words may run to the frame's edge; a button keeps its margin.
    c.width = frame.width - (kind == ui::Kind::CheckBox ? 60 : 120);
    if (column >= 0) {
      c.width = (frame.width - 150) / 2;
      c.left = 60 + static_cast<float>(column) * (c.width + 30);
      if (column == 1) c.top -= 330, inner -= 330;
    }
    frame.height = inner + 30;
    top = frame.top + frame.height + 30;
    return c;
  };
  Add(f, ui::Kind::CommandButton, "LoadHPGLGraph", "HPGL", top).on.Click = [&p](ui::Control& pressed) {
    command::CancelCommand(p);
    if (ExplainedInHelpMode(p, kHelpLoadHpgl)) return;
    ShowButtonPicture(p, pressed);
    if (p.command.BusyMode == 0) ImportHpglPlot(p);
  };
  ui::Control& frame2 = frameAt("Frame2", "*.DXF");
  frame2.width = 1680;  // the palette's width; the longest option's words shrink to it
  ui::Control& reso = inFrame(frame2, ui::Kind::ComboBox, "DXFReso", "");
  reso.on.Click = [&p](ui::Control& c) {
    if (c.listIndex >= 0 && c.listIndex < static_cast<int32_t>(std::size(kDxfResolutionFactors)))
      p.settings.DxfResolutionFactor = kDxfResolutionFactors[static_cast<size_t>(c.listIndex)];
  };
  const auto dxfBox = [&](const DxfBox& b) {
    inFrame(frame2, ui::Kind::CheckBox, b.control, b.caption).on.Click = [&p, &b](ui::Control& c) {
      dxf::DxfState& d = p.dxf;
      d.*b.flag = c.value != 0 ? 1 : 0;
      // "Same Sample" and "Reduce Vtx." are never on together; "Reduce Vtx." wins.
      if (b.flag == &dxf::DxfState::SameSampleOption && d.ReduceVertexOption != 0) {
        d.SameSampleOption = 0;
        c.value = 0;
      }
      if (b.flag == &dxf::DxfState::ReduceVertexOption && d.ReduceVertexOption != 0 && d.SameSampleOption != 0) {
        d.SameSampleOption = 0;
        if (ui::Form* w = Window(p, kGraphWindow))
          if (ui::Control* same = w->Find("SameSampChk")) same->value = 0;
      }
    };
  };
  for (const DxfBox& b : kDxfImportBoxes) dxfBox(b);
  // The DXF buttons are pictures: the format's name and an arrow into the
  // drawing (an import) or out of it (an export), as their tips say.
  // In help mode a DXF button explains what it reads or writes instead.
  const auto dxfButton = [&](std::string_view name, std::string_view caption, int column, int16_t help, auto act) {
    ui::Control& button = inFrame(frame2, ui::Kind::CommandButton, name, caption, column);
    PictureButton(button);
    button.on.Click = [&p, act, help](ui::Control& pressed) {
      command::CancelCommand(p);
      if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, help);
      ShowButtonPicture(p, pressed);
      act(p, pressed);
    };
  };
  dxfButton("LoadAAMAGraph", "AAMA", 0, kHelpLoadAama, [](Program& q, ui::Control&) {
    q.command.DxfImportKind = 0;
    if (const command::Executor run = q.command.executors[command::ExecutorId::ImportAamaDxf])
      run(q);
    else
      words::RefuseNotBuilt(q, "dxf::ImportAamaDxf");
  });
  dxfButton("LoadTIIPGraph", "TIIP", 1, kHelpLoadTiip, [](Program& q, ui::Control&) {
    if (const command::Executor run = q.command.executors[command::ExecutorId::ImportTiipDxf])
      run(q);
    else
      words::RefuseNotBuilt(q, "dxf::ImportTiipDxf");
  });
  dxfButton("LoadACADGraph", "ACAD", 0, kHelpLoadAcad, [](Program& q, ui::Control&) { DefineLoadAcad(q); });
  for (const DxfBox& b : kDxfExportBoxes) dxfBox(b);
  // An export button runs its executor only on a drawing, never while busy.
  const auto exportButton = [&](std::string_view name, std::string_view caption, int column,
                                command::ExecutorId id, int16_t help) {
    ui::Control& button = inFrame(frame2, ui::Kind::CommandButton, name, caption, column);
    PictureButton(button);
    button.on.Click = [&p, id, help](ui::Control& pressed) {
      command::CancelCommand(p);
      if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, help);
      ShowButtonPicture(p, pressed);
      if (p.command.BusyMode != 0 || DrawingEmpty(p)) return;
      if (const command::Executor run = p.command.executors[id])
        run(p);
      else
        words::RefuseNotBuilt(p, command::ExecutorName(id));
    };
  };
  exportButton("SaveAAMADXF", "AAMA", 0, command::ExecutorId::ExportAamaDxf, kHelpSaveAama);
  exportButton("SaveTIIPDXF", "TIIP", 1, command::ExecutorId::ExportTiipDxf, kHelpSaveTiip);
  exportButton("SaveLectraDXF", "Lectra", 0, command::ExecutorId::ExportLectraDxf, kHelpSaveLectra);
  exportButton("SaveACADDXF", "ACAD", 1, command::ExecutorId::ExportAcadDxf, kHelpSaveAcad);
  frame2.on.Click = [&p](ui::Control&) { FoldGraphFrames(p, true); };
  ui::Control& frame1 = frameAt("Frame1", "Pcs for Vudo");
  for (const OptionBox& o : kOptionBoxes) {
    ui::Control& box = inFrame(frame1, ui::Kind::CheckBox, o.control, o.caption);
    box.on.Click = [&p, &o](ui::Control& c) {
      if (o.help != 0 && p.command.HelpWindowVisible) {
        command::ShowMenuCodeHelp(p, o.help);
        return;
      }
      p.files.*o.flag = c.value != 0 ? 1 : 0;
      if (o.outline) ShowGraphFileOptions(p);
    };
  }
  inFrame(frame1, ui::Kind::CommandButton, "SaveMark", "Save Garment").on.Click = [&p](ui::Control&) {
    if (StartButton(p, 1411) && !DrawingEmpty(p)) SaveGarmentFiles(p);
  };
  inFrame(frame1, ui::Kind::CommandButton, "SaveMold", "Mold").on.Click = [&p](ui::Control&) {
    if (StartButton(p, 0) && !DrawingEmpty(p)) SaveMoldGarment(p);
  };
  for (bool group : {true, false}) {
    ui::Control& box = inFrame(frame1, ui::Kind::CheckBox, group ? "DiviGroup" : "DiviFile",
                               group ? "DivideGroup" : "Divide File");
    box.on.Click = [&p, group](ui::Control& c) { ChooseDivision(p, group, c.value != 0); };
  }
  frame1.on.Click = [&p](ui::Control&) { FoldGraphFrames(p, false); };
  f.on.Load = [&p](ui::Form& w) {
    command::CancelCommand(p);
    ui::Control& list = w.Get("DXFReso");
    ui::ClearList(list);
    for (const char* e : kDxfResolutionEntries) ui::AddItem(list, e);
    float& factor = p.settings.DxfResolutionFactor;
    if (factor == 0 && p.settings.UnitFactor == 10) factor = 10;
    if (factor == 0 && p.settings.UnitFactor == 25.4f) factor = 1;
    ShowDivisions(p, w, true);
    FoldGraphFrames(p, true);
  };
  f.on.Activate = [&p](ui::Form& w) {
    ShowGraphFileOptions(p);
    ShowDivisions(p, w, false);
    if (ui::Control* c = w.Find("IncludeSetChk")) c->value = p.files.IncludeSetup;
    if (ui::Control* c = w.Find("IncludeSizChk")) c->value = p.files.IncludeSize;
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { command::CancelCommand(p); };
}

// Asks for a picture file in the Open dialog, starting at `path` or the
// settings' picture folder; nothing when cancelled.
std::string ChoosePicture(Program& p, const std::string& path) {
  return ChooseOpenFile(p, kTitlePicture, "All File|*.*|", path, p.settings.PictureFolder, true).value_or("");
}

// The picture window's inner area fits its picture, and it is at least
// 1800 x 1200 twips.
void FitPictureWindow(Program& p, ui::Form& w) {
  if (w.windowState != ui::WindowState::Normal) return;
  float width = w.width, height = w.height;
  if (const ui::Control* pic = w.Find("Picture1")) {
    height += pic->height - ui::ClientHeight(p.os->windows, w);
    width += pic->width - ui::ClientWidth(p.os->windows, w);
  }
  ui::Move(p.os->windows, w, w.left, w.top, std::max(width, kPictureMinWidth), std::max(height, kPictureMinHeight));
}

// A file in one of the picture formats the windows show (bitmap, icon and
// cursor, metafile, GIF, JPEG, PNG), told by its first bytes; a file that
// cannot be read is none.
bool IsPictureFile(const std::string& path) {
  std::ifstream in(platform::HostPath(path), std::ios::binary);
  std::array<char, 44> head{};
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  const std::string_view b(head.data(), static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  const auto at = [&b](size_t offset, std::string_view sig) {
    return b.substr(std::min(offset, b.size())).starts_with(sig);
  };
  using namespace std::string_view_literals;
  return at(0, "BM") || at(0, "GIF87a") || at(0, "GIF89a") || at(0, "\xFF\xD8\xFF") ||
         at(0, "\x89PNG\r\n\x1A\n") || at(0, "\0\0\1\0"sv) || at(0, "\0\0\2\0"sv) ||
         at(0, "\xD7\xCD\xC6\x9A") || at(0, "\1\0\x09\0"sv) || at(0, "\2\0\x09\0"sv) ||
         (at(0, "\1\0\0\0"sv) && at(40, " EMF"));
}

// The chosen file becomes the picture when it is one; otherwise the choice
// ends as the error path ends it: the name is kept, no picture is loaded
// (PictureState stays 0) and the message names the file.
bool TakePicture(Program& p, const std::string& chosen) {
  p.files.PicturePath = chosen;
  if (IsPictureFile(chosen)) return true;
  words::ShowMessage(p, kMsgNotAPicture, chosen);
  return false;
}

void ShowPictureIn(Program& p, ui::Form& w) {
  FilesState& f = p.files;
  words::LoadMainWindowWords(p, 5, 0);  // the caption with the picture's path
  if (ui::Control* pic = w.Find("Picture1")) pic->picture = f.PicturePath;
  f.PictureState = 1;
  FitPictureWindow(p, w);
}

void DesignPictureWindow(Program& p, ui::Form& f) {
  f.caption = "Picture";
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  ui::Control& pic = f.Add(ui::Kind::PictureBox, "Picture1");
  pic.left = pic.top = 0;
  // The size of the start-up picture, which the same window shows first.
  pic.width = kSplashWidth;
  pic.height = kSplashHeight;
  f.width = kSplashWidth;
  f.height = kSplashHeight;
  ui::Control& name = f.Add(ui::Kind::CommandButton, "PicName");
  name.left = name.top = 0;
  name.width = name.height = 240;
  name.visible = false;
  pic.on.GotFocus = [&f](ui::Control&) { f.Get("PicName").visible = true; };
  pic.on.LostFocus = [&f](ui::Control&) { f.Get("PicName").visible = false; };
  name.on.Click = [&p, &f](ui::Control&) {
    command::CancelCommand(p);
    if (p.command.BusyMode != 0) return;
    p.files.PictureState = 0;
    const std::string chosen = ChoosePicture(p, p.files.PicturePath);
    if (chosen.empty() || !TakePicture(p, chosen)) return;
    ShowPictureIn(p, f);
  };
  // A picture loaded again fits the window to it; one already shown keeps
  // the place and size the drawing's file gave the window.
  f.on.Activate = [&p](ui::Form& w) {
    if (!p.files.PicturePath.empty() && p.files.PictureState == -1) ShowPictureIn(p, w);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    words::ShowPopupWindow(p, -kPictureWindowNumber);
    if (p.files.PictureState == 1) p.files.PictureState = -1;
  };
}

// The background picture laid under the drawing area.
void LoadBackgroundPicture(Program& p) {
  p.files.PictureState = 0;
  const std::string chosen = ChoosePicture(p, p.files.PicturePath);
  if (chosen.empty() || !TakePicture(p, chosen)) return;
  words::LoadMainWindowWords(p, 5, 0);  // the picture window's caption with the path
  if (ui::Form* main = Window(p, "Tamsu"))
    if (ui::Control* area = main->Find("CadPict")) area->picture = chosen;
  p.files.PictureState = 1;
}

void DesignOutsideWindow(Program& p, ui::Form& f) {
  f.caption = "OutSide";
  f.borderStyle = ui::BorderStyle::None;
  float top = 60;
  // The Gerber imports: piece files, then a piece collection.
  for (const int16_t mode : {int16_t{0}, int16_t{1}})
    Add(f, ui::Kind::CommandButton, mode == 0 ? "LoadTmp" : "LoadPce", mode == 0 ? "Gerber *.tmp" : "Gerber *.pce", top)
        .on.Click = [&p, mode](ui::Control&) {
          if (!ExplainedInHelpMode(p, mode == 0 ? kHelpLoadGerberTmp : kHelpLoadGerberPce)) ImportGerberPieces(p, mode);
        };
  Add(f, ui::Kind::CommandButton, "LoadIba", "Lectra *.iba", top).on.Click = [&p](ui::Control&) {
    if (!ExplainedInHelpMode(p, kHelpLoadIba)) ImportLectraFile(p);
  };
  Add(f, ui::Kind::CommandButton, "SaveGraph", "Save", top).on.Click = [&p](ui::Control& pressed) {
    command::CancelCommand(p);
    ShowButtonPicture(p, pressed);
    if (p.command.HelpWindowVisible) return command::ShowMenuCodeHelp(p, 1403);
    if (p.command.BusyMode == 0) SaveDrawingAsked(p);
  };
  static constexpr std::string_view kChoices[] = {"UsePcsFileOpt", "AllPcsOpt", "UsePcsNameOpt"};
  static constexpr std::string_view kChoiceCaptions[] = {"File Name (~)", "All Pieces", "Same Piece Name"};
  for (int16_t k = 0; k < 3; ++k)
    Add(f, ui::Kind::OptionButton, kChoices[k], kChoiceCaptions[k], top).on.Click = [&p, k](ui::Control&) {
      p.files.GerberPieceChoice = k;
    };
  struct Box {
    std::string_view control, caption;
    int16_t FilesState::*flag;
  };
  static constexpr Box kBoxes[] = {
      {"SewToStiChk", "Sewing Line as Piece", &FilesState::GerberSewLineAsPiece},
      {"ReGradeNoChk", "Renumber Grades", &FilesState::GerberRenumberGrades},
      {"AltVtxChk", "Unset as Curve", &FilesState::GerberUnsetAsCurve},
      {"GrdVtxChk", "Grade as End", &FilesState::GerberGradeAsEnd},
  };
  for (const Box& b : kBoxes)
    Add(f, ui::Kind::CheckBox, b.control, b.caption, top).on.Click = [&p, &b](ui::Control& c) {
      p.files.*b.flag = c.value != 0 ? 1 : 0;
    };
  // Opened again, the window shows the options chosen earlier in the run.
  f.on.Load = [&p](ui::Form& w) {
    for (const Box& b : kBoxes) w.Get(b.control).value = p.files.*b.flag;
    for (int16_t k = 0; k < 3; ++k) w.Get(kChoices[k]).value = p.files.GerberPieceChoice == k ? 1 : 0;
  };
}

}  // namespace

void ShowGraphFileOptions(Program& p) {
  FilesState& f = p.files;
  if (f.MarkSeamXorPiece == 0 && f.MarkPiece == 0 && f.MarkSeam == 0) f.MarkSeamXorPiece = f.MarkNotch = 1;
  ui::Form* w = Window(p, kGraphWindow);
  if (!w) return;
  for (const OptionBox& o : kOptionBoxes)
    if (ui::Control* box = w->Find(o.control)) box->value = f.*o.flag;
  const GarmentDivision& d = p.garmentDivision;
  if (ui::Control* box = w->Find("DiviGroup"); box && d.GroupDivideLength != 0) box->value = 1;
  if (ui::Control* box = w->Find("DiviFile"); box && d.FileDivideLength != 0) box->value = 1;
  for (std::span<const DxfBox> boxes : {std::span<const DxfBox>(kDxfImportBoxes), std::span<const DxfBox>(kDxfExportBoxes)})
    for (const DxfBox& b : boxes)
      if (ui::Control* box = w->Find(b.control)) box->value = p.dxf.*b.flag;
  float& factor = p.settings.DxfResolutionFactor;
  if (factor == 0) factor = 1;
  // The entry of the factor in use; a factor not in the list leaves the
  // selection as it was.
  if (ui::Control* list = w->Find("DXFReso"))
    for (size_t i = 0; i < std::size(kDxfResolutionFactors); ++i)
      if (kDxfResolutionFactors[i] == factor && i < list->items.size()) {
        list->listIndex = static_cast<int32_t>(i);
        list->text = list->items[i];
        break;
      }
}

void DeleteGraphFile(Program& p) {
  const std::optional<std::string> chosen =
      ChooseOpenFile(p, kTitleDelete, kGraphFilter, p.files.GraphFileName, p.settings.GraphFolder, true);
  if (!chosen) return;
  words::ShowMessage(p, words::kMsgDeleteFile, *chosen);
  if (p.messages.MessageAnswer != ui::kAnswerYes) return;
  std::error_code ec;
  std::filesystem::remove(platform::HostPath(*chosen), ec);
  if (ec) words::ShowMessage(p, words::kMsgPreparedError, ec.message());
}

void RegisterFileWindows(Program& p) {
  if (!p.os) return;
  ui::Register(p.os->windows, std::string(kGraphWindow), [&p](ui::Form& f) { DesignGraphWindow(p, f); });
  ui::Register(p.os->windows, std::string(kOutsideWindow), [&p](ui::Form& f) { DesignOutsideWindow(p, f); });
  ui::Register(p.os->windows, "LoadPic", [&p](ui::Form& f) { DesignPictureWindow(p, f); });
}

}  // namespace tamsu::files
