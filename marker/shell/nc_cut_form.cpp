// marker/shell: the NC cut window ModNcCutFrm (panels.h). Its boxes set the
// NC options the cut-data builder and the cutter file read; its file buttons
// build, load and save the cutter file; its command buttons set up the NC
// commands (output/nc_commands.h) in the step table and start them.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "marker/command/engine.h"
#include "marker/output/nc_cut.h"
#include "marker/program.h"
#include "marker/shell/panels.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/words/forms.h"
#include "marker/words/nc_window_words.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/services.h"

namespace marker::shell {

namespace {

namespace ui = platform::ui;
using command::kStepAnswer, command::kStepPoint, command::kStepValue;

constexpr std::string_view kWindow = "ModNcCutFrm";
constexpr float kTw = ui::kTwipsPerPixel;
constexpr float kBigWidth = 9720, kBigHeight = 2700, kBigClientHeight = 2310;  // twips
constexpr float kSmallWidth = 2040, kSmallHeight = 1065;
constexpr int16_t kNcWords = 7;
constexpr const char* kFilter = "NC File|*.NC|Lectra File|*.lec|Cut File|*.CUT|All File|*.*|";
constexpr const char* kNcFolder = "C:\\ProTamsu\\DazEdev\\Dora\\";
constexpr const char* kPictureBig = "C:\\ProTamsu\\DazEdev\\Picture\\MkRtMrList32.png";
constexpr const char* kPictureSmall = "C:\\ProTamsu\\DazEdev\\Picture\\MkRtMrList31.png";
constexpr float kScales[] = {1, 10, 100, 1000};
constexpr int32_t kDragColour = 0xFF40FF;  // RGB(255, 64, 255)

// A guard that keeps the boxes' clicks quiet while the window sets them.
struct Filling {
  explicit Filling(Program& p) : flag(p.shell.FormLoadingFlag), was(flag) { flag = 1; }
  ~Filling() { flag = was; }
  Filling(const Filling&) = delete;
  Filling& operator=(const Filling&) = delete;
  int16_t& flag;
  int16_t was;
};

bool Quiet(const Program& p) { return p.shell.FormLoadingFlag != 0; }
int16_t Ticked(const ui::Control& c) { return c.value == 1 ? int16_t{1} : int16_t{0}; }

void Set(Program& p, ui::Control& c, int32_t value) {
  Filling quiet(p);
  ui::SetValue(p.os->windows, c, value);
}

void Redraw(Program& p) {
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
}

void Words(Program& p, int16_t item) { words::LoadMarkerFileWords(p, kNcWords, item); }

// ---- The commands

struct Step {
  int16_t kind;
  int16_t code = 0;
  const char* rule = "";
};

struct NcCommand {
  const char* button;
  const char* keyword;
  std::vector<Step> steps;
  int16_t promptItem;  // 0 none
  int16_t repeat;
};

const std::vector<NcCommand>& Commands() {
  static const std::vector<NcCommand> kCommands = {
      {"NocDepth", "NocDepth", {{kStepValue, 0, ">= 0"}}, 2, 0},
      {"NocWidth", "NocWidth", {{kStepValue, 0, ">= 0"}}, 14, 0},
      {"SelPcs", "SelNcCutPcs", {{kStepPoint}}, 3, 1},
      {"MovePcs", "MovePcs", {{kStepPoint}, {kStepPoint, 61}}, 22, 1},
      {"Chn1stPt", "Chn1stPt", {{kStepPoint}}, 9, 1},
      {"Add1stPt", "Add1stPt", {{kStepPoint}}, 10, 1},
      {"Del1stPt", "Del1stPt", {{kStepPoint}}, 11, 1},
      {"ChnDir", "ChnDirection", {{kStepPoint}}, 12, 1},
      {"SetPcsSerial", "SetPcsSerial", {{kStepPoint}}, 6, 1},
      {"ContiSetSerial", "ContiSetSerial", {{kStepPoint}}, 7, 1},
      {"ChnPcsSerial", "ChnPcsSerial", {{kStepPoint}, {kStepValue, 40}}, 8, 1},
      {"UndoSerial", "UndoPcsSerial", {}, 0, 0},
      {"MinSeg", "MinSeg", {{kStepValue}, {kStepAnswer, 82}}, 16, 0},
      {"OverlayPart", "OverlayPart", {{kStepValue, 81, "Integer 0~1"}}, 17, 0},
      {"OverlayOne", "OverlayOne", {{kStepValue, 0, "Integer 0~1"}, {kStepPoint}}, 5, 2},
      {"AddNcNoc", "AddNcNoc", {{kStepPoint}}, 15, 1},
      {"CommonLine", "CommonLine", {{kStepValue}, {kStepAnswer, 80}}, 4, 0},
      {"CommonOne", "CommonOne", {{kStepValue}, {kStepPoint}}, 24, 2},
      {"NCCutRetrieve", "NCCutRetrieve", {}, 0, 0},
      {"FindSharp", "FindSharp", {{kStepValue}}, 18, 0},
      {"MoveOnePt", "MoveOnePt", {{kStepPoint}, {kStepPoint, 73}}, 19, 1},
      {"DelOnePt", "DelOnePt", {{kStepPoint}}, 21, 1},
      {"DelSeg", "DelSeg", {{kStepPoint}}, 20, 1},
  };
  return kCommands;
}

const NcCommand kCurvature{"NCCurvature", "NCCurvature", {{kStepValue}}, 25, 0};
const NcCommand kFirstPoint{"NCLeftBottom", "SetFirstPt", {{kStepValue, 0, "Integer 0~2"}}, 31, 0};

void Start(Program& p, const NcCommand& c) {
  command::MarkerStepTable& s = p.steps;
  command::CancelMarkerCommand(p);
  const std::string keyword = c.keyword;
  output::NcCutPathTable& t = p.output.NcCutPath;
  if (keyword == "SelNcCutPcs") {
    if (t.SelectedPiece >= 1 && t.SelectedPiece <= t.PieceCount) view::DrawNcCutPath(p, t.SelectedPiece, 1, 2, 7);
    t.SelectedPiece = 0;
  }
  if (keyword == "SetPcsSerial") p.output.NcSerialCounter = 0;
  if (keyword == "ChnPcsSerial" && p.os)
    if (ui::Form* f = ui::FindForm(p.os->windows, kWindow)) ui::SetValue(p.os->windows, f->Get("LookSerial"), 1);
  s.MarkerCommandKeyword = keyword;
  s.StartedByNcWindow = 1;
  s.StepCount = static_cast<int16_t>(c.steps.size());
  for (size_t k = 0; k < c.steps.size(); ++k) {
    s.Kind[k + 1] = c.steps[k].kind;
    s.Code[k + 1] = c.steps[k].code;
    s.Check[k + 1] = c.steps[k].rule;
  }
  s.RepeatStep = c.repeat;
  if (keyword == "MovePcs" || keyword == "MoveOnePt") s.FeedbackColour = kDragColour;
  if (c.promptItem != 0) Words(p, c.promptItem);
  if (s.StepCount >= 1) {
    command::StartMarkerStep(p);
    return;
  }
  command::RefreshMarkerPrompt(p);
  s.MarkerCommandKeyword = keyword;
  s.StartedByNcWindow = 1;
  command::ExecuteMarkerCommand(p);
  s.MarkerCommandKeyword.clear();
  s.StartedByNcWindow = 0;
}

// ---- The window's state on the screen

// The view options as the view is.
void ShowViewMode(Program& p, ui::Form& f) {
  const int16_t mode = p.output.ViewNcOption != 0 ? int16_t{1} : int16_t{0};
  Set(p, f.Get("ViewNC", mode), 1);
  Set(p, f.Get("ViewNC", static_cast<int16_t>(1 - mode)), 0);
}

void SetView(Program& p, ui::Form& f, int16_t mode) {
  p.output.ViewNcOption = mode;
  if (mode == 0) p.output.NcCutPath.SelectedPiece = 0;
  ShowViewMode(p, f);
  Redraw(p);
}

// The caption: the window's word in the present language, then the cutter
// file (with its label once read).
void ShowCaption(Program& p, ui::Form& f, bool read) {
  const std::string tail = read ? p.output.NcCaption : view::FileNameOfPath(p.output.NcFilePath);
  f.caption = words::NcCutCaptionWord(p) + "   " + tail;
}

// The cutter file dialog; false, with NcFilePath as it was, when cancelled.
bool ChooseNcFile(Program& p, bool save, const std::string& folder, const std::string& name) {
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.save = save;
  request.filter = kFilter;
  request.initDir = folder;
  request.fileName = name;
  request.fileMustExist = !save;
  request.overwritePrompt = save;
  const ui::FileDialogResult chosen = p.os->dialogs.FileDialog(request);
  words::ShowMarkerForm(p, words::kShowAllForms);
  if (!chosen.ok || chosen.fileName.empty()) return false;
  p.output.NcFilePath = chosen.fileName;
  return true;
}

std::string NcFolder(const Program& p) {
  const std::string& path = p.output.NcFilePath;
  return path.empty() ? std::string(kNcFolder) : view::FolderOfPath(path);
}

// A cutter file of a marker with nothing laid, or of no cut path, would cut
// nothing: it is refused with its message before the file dialog, so no file
// of the user's is written over with an empty program.
bool AnythingToCut(Program& p, bool laid) {
  bool any = !laid && p.output.NcCutPath.PieceCount > 0;
  for (int16_t k = 1; laid && k <= p.pieces.MarkerPieceCount && !any; ++k) any = p.pieces.Piece(k).LaidFlag >= 1;
  if (!any) words::MarkerMessage(p, words::kMkMsgNothingLaid);
  return any;
}

void MarkIntoNc(Program& p, ui::Form& f) {
  if (!AnythingToCut(p, true)) return;
  if (p.output.ViewNcOption == 1) SetView(p, f, 0);
  std::string name = view::FileNameOfPath(p.pieces.MarkerFileName);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.resize(dot);
  name += ".NC";
  const std::string folder = NcFolder(p);
  if (!ChooseNcFile(p, true, folder, name)) return;
  ShowCaption(p, f, false);
  if (!output::BuildNcCutData(p)) return;
  if (output::ReadNcCutFile(p)) ShowCaption(p, f, true);
  ShowViewMode(p, f);
}

void LoadNcFile(Program& p, ui::Form& f) {
  if (!ChooseNcFile(p, false, NcFolder(p), view::FileNameOfPath(p.output.NcFilePath))) return;
  ShowCaption(p, f, false);
  if (output::ReadNcCutFile(p)) ShowCaption(p, f, true);
  ShowViewMode(p, f);
}

void SaveNcFile(Program& p, ui::Form& f) {
  if (!AnythingToCut(p, false)) return;
  if (p.output.ViewNcOption == 0) SetView(p, f, 1);
  if (!ChooseNcFile(p, true, NcFolder(p), view::FileNameOfPath(p.output.NcFilePath))) return;
  ShowCaption(p, f, false);
  output::WriteNcCutFile(p);
}

// The size toggle: only the editing controls in the small window.
void ShowSize(Program& p, ui::Form& f) {
  const bool big = p.output.NcWindowBig != 0;
  f.Get("BigSmall").picture = big ? kPictureBig : kPictureSmall;
  f.Get("NcScaleCbl").visible = big;
  f.Get("Frame3").visible = big;
  const float column = (big ? 258 : 2) * kTw;
  f.Get("LookVertex").left = column;
  f.Get("ViewNC", 0).left = column;
  f.Get("ViewNC", 1).left = column;
  f.Get("BigSmall").left = (big ? 368 : 112) * kTw;
  ui::Move(p.os->windows, f, f.left, f.top, big ? kBigWidth : kSmallWidth, big ? kBigHeight : kSmallHeight);
}

// ---- The design

struct Place {
  const char* name;
  int16_t index;
  ui::Kind kind;
  const char* caption;
  const char* frame;  // nullptr: on the window
  float left, top, width, height;  // pixels
};

constexpr Place kPlaces[] = {
    {"NcScaleCbl", -1, ui::Kind::ComboBox, "", nullptr, 2, 2, 84, 20},
    {"Frame3", -1, ui::Kind::Frame, "", nullptr, 2, 24, 252, 128},
    {"KeepNocI", -1, ui::Kind::CheckBox, "Keep Noc I", "Frame3", 6, 14, 118, 18},
    {"NCNocItoV", -1, ui::Kind::CheckBox, "Noc I to V", "Frame3", 128, 14, 118, 18},
    {"NCCurvature", -1, ui::Kind::CheckBox, "Curvature=0.005", "Frame3", 6, 34, 118, 18},
    {"NCLeftBottom", -1, ui::Kind::CheckBox, "Left Bottom", "Frame3", 128, 34, 118, 18},
    {"NocDepth", -1, ui::Kind::Label, "Noc Depth", "Frame3", 6, 54, 118, 18},
    {"NocWidth", -1, ui::Kind::Label, "Noc Width", "Frame3", 128, 54, 118, 18},
    {"KeepSymbol", -1, ui::Kind::CheckBox, "Keep Symbol", "Frame3", 6, 74, 118, 18},
    {"RoundChk", -1, ui::Kind::CheckBox, "Round up or down", "Frame3", 128, 74, 118, 18},
    {"MarkIntoNC", -1, ui::Kind::CommandButton, "Vudo into NC", "Frame3", 6, 96, 118, 24},
    {"BatchIntoNC", -1, ui::Kind::CommandButton, "Batch into NC", "Frame3", 128, 96, 118, 24},
    {"LookVertex", -1, ui::Kind::CheckBox, "Look Vertex", nullptr, 258, 2, 106, 18},
    {"ViewNC", 0, ui::Kind::OptionButton, "View Vudo", nullptr, 258, 22, 106, 18},
    {"ViewNC", 1, ui::Kind::OptionButton, "View NC", nullptr, 258, 42, 106, 18},
    {"BigSmall", -1, ui::Kind::Image, "", nullptr, 368, 2, 16, 16},
    {"LoadCutFil", -1, ui::Kind::CommandButton, "LOAD NC File", nullptr, 258, 64, 106, 20},
    {"SaveCutFile", -1, ui::Kind::CommandButton, "SAVE NC File", nullptr, 258, 86, 106, 20},
    {"SelPcs", -1, ui::Kind::CommandButton, "Select Pcs", nullptr, 258, 108, 106, 20},
    {"MovePcs", -1, ui::Kind::CommandButton, "Move Pcs", nullptr, 258, 130, 106, 20},
    {"Frame1", -1, ui::Kind::Frame, "", nullptr, 388, 2, 84, 150},
    {"MinSeg", -1, ui::Kind::CommandButton, "Minimum Seg", "Frame1", 4, 14, 76, 19},
    {"OverlayPart", -1, ui::Kind::CommandButton, "Del.Overlay", "Frame1", 4, 33, 76, 19},
    {"OverlayOne", -1, ui::Kind::CommandButton, "Del. 1 Overlay", "Frame1", 4, 52, 76, 19},
    {"CommonLine", -1, ui::Kind::CommandButton, "Del.Common", "Frame1", 4, 71, 76, 19},
    {"CommonOne", -1, ui::Kind::CommandButton, "Del. 1 Common", "Frame1", 4, 90, 76, 19},
    {"AddNcNoc", -1, ui::Kind::CommandButton, "Add NC Notch", "Frame1", 4, 109, 76, 19},
    {"NCCutRetrieve", -1, ui::Kind::CommandButton, "Retrieve", "Frame1", 4, 128, 76, 19},
    {"Frame2", -1, ui::Kind::Frame, "", nullptr, 474, 2, 84, 112},
    {"SetPcsSerial", -1, ui::Kind::CommandButton, "ReSet Serial", "Frame2", 4, 14, 76, 19},
    {"ContiSetSerial", -1, ui::Kind::CommandButton, "Conti. ReSet", "Frame2", 4, 33, 76, 19},
    {"ChnPcsSerial", -1, ui::Kind::CommandButton, "Change Serial", "Frame2", 4, 52, 76, 19},
    {"UndoSerial", -1, ui::Kind::CommandButton, "Undo Serial", "Frame2", 4, 71, 76, 19},
    {"LookSerial", -1, ui::Kind::CheckBox, "Look Serial", "Frame2", 4, 90, 76, 18},
    {"Chn1stPt", -1, ui::Kind::CommandButton, "Change 1st Pt.", nullptr, 474, 116, 84, 19},
    {"Add1stPt", -1, ui::Kind::CommandButton, "Add 1st Pt.", nullptr, 474, 135, 84, 19},
    {"Del1stPt", -1, ui::Kind::CommandButton, "Del 1st Pt.", nullptr, 560, 2, 84, 19},
    {"ChnDir", -1, ui::Kind::CommandButton, "Change Dir.", nullptr, 560, 22, 84, 19},
    {"FindSharp", -1, ui::Kind::CommandButton, "Find Sharp", nullptr, 560, 42, 84, 19},
    {"MoveOnePt", -1, ui::Kind::CommandButton, "Move 1 Pt.", nullptr, 560, 62, 84, 19},
    {"DelOnePt", -1, ui::Kind::CommandButton, "Del. 1 Pt.", nullptr, 560, 82, 84, 19},
    {"DelSeg", -1, ui::Kind::CommandButton, "Del. Seg.", nullptr, 560, 102, 84, 19},
};

void Options(Program& p, ui::Form& f) {
  output::NcSettings& nc = p.output.Nc;
  ui::Ui& u = p.os->windows;
  f.Get("NcScaleCbl").on.Click = [&p](ui::Control& c) {
    if (c.listIndex >= 0 && c.listIndex < 4) p.output.Nc.NcScale = kScales[c.listIndex];
  };
  f.Get("KeepNocI").on.Click = [&p, &f, &nc, &u](ui::Control& c) {
    if (Quiet(p)) return;
    nc.NcKeepNotchI = Ticked(c);
    if (c.value == 1) ui::SetValue(u, f.Get("NCNocItoV"), 0);
  };
  f.Get("NCNocItoV").on.Click = [&p, &f, &nc, &u](ui::Control& c) {
    if (Quiet(p)) return;
    nc.NcNotchIToV = Ticked(c);
    if (c.value == 1) ui::SetValue(u, f.Get("KeepNocI"), 0);
  };
  f.Get("NCCurvature").on.Click = [&p, &nc](ui::Control& c) {
    if (Quiet(p)) return;
    if (c.value != 1) {
      nc.NcCurvature = 0;
      return;
    }
    nc.NcCurvature = 0.005f;
    Words(p, 101);
    Start(p, kCurvature);
  };
  f.Get("NCLeftBottom").on.Click = [&p, &nc](ui::Control& c) {
    if (Quiet(p)) return;
    nc.NcFirstPointMode = Ticked(c);
    Words(p, 30);
    if (c.value == 1) Start(p, kFirstPoint);
  };
  f.Get("KeepSymbol").on.Click = [&p, &nc](ui::Control& c) {
    if (!Quiet(p)) nc.NcKeepSymbol = Ticked(c);
  };
  f.Get("RoundChk").on.Click = [&p, &nc](ui::Control& c) {
    if (!Quiet(p)) nc.NcRoundOutline = Ticked(c);
  };
  f.Get("LookSerial").on.Click = [&p](ui::Control& c) {
    p.output.NcCutPath.LookSerial = Ticked(c);
    if (!Quiet(p)) Redraw(p);
  };
  f.Get("LookVertex").on.Click = [&p](ui::Control& c) {
    p.output.NcCutPath.LookVertex = Ticked(c);
    if (!Quiet(p)) Redraw(p);
  };
  for (int16_t mode = 0; mode <= 1; ++mode)
    f.Get("ViewNC", mode).on.Click = [&p, &f, mode](ui::Control&) {
      if (!Quiet(p)) SetView(p, f, mode);
    };
}

void Design(Program& p, ui::Form& f) {
  f.caption = "NC Cut";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.width = kBigWidth;
  f.height = kBigClientHeight + p.shell.WindowFrameHeight * kTw;
  for (const Place& c : kPlaces) {
    ui::Control& x = f.Add(c.kind, c.name, c.frame ? f.Find(c.frame) : nullptr, c.index);
    x.caption = c.caption;
    x.left = c.left * kTw, x.top = c.top * kTw, x.width = c.width * kTw, x.height = c.height * kTw;
  }
  f.Get("NcScaleCbl").text = "NcScale";
  // The notch sizes are labels a click types into: bordered, they read as
  // the fields that show the sizes, and their tips say how to set them.
  for (const char* size : {"NocDepth", "NocWidth"}) f.Get(size).borderStyle = 1;
  Options(p, f);
  for (const NcCommand& c : Commands()) f.Get(c.button).on.Click = [&p, &c](ui::Control&) { Start(p, c); };
  f.Get("MarkIntoNC").on.Click = [&p, &f](ui::Control&) {
    command::CancelMarkerCommand(p);
    MarkIntoNc(p, f);
  };
  f.Get("LoadCutFil").on.Click = [&p, &f](ui::Control&) {
    command::CancelMarkerCommand(p);
    LoadNcFile(p, f);
  };
  f.Get("SaveCutFile").on.Click = [&p, &f](ui::Control&) {
    command::CancelMarkerCommand(p);
    SaveNcFile(p, f);
  };
  f.Get("BatchIntoNC").on.Click = [&p](ui::Control&) {
    command::CancelMarkerCommand(p);
    ShowToolWindow(p, "BatchCutFrm", 24);
  };
  f.Get("BigSmall").on.Click = [&p, &f](ui::Control&) {
    p.output.NcWindowBig = p.output.NcWindowBig != 0 ? int16_t{0} : int16_t{1};
    ShowSize(p, f);
  };

  f.on.Load = [&p](ui::Form& form) {
    ui::Control& list = form.Get("NcScaleCbl");
    list.items = {"1", "10", "100", "1000"};
    output::NcSettings& nc = p.output.Nc;
    if (nc.NcScale == 0) nc.NcScale = 100;
    for (int32_t k = 0; k < 4; ++k)
      if (kScales[k] == nc.NcScale) list.listIndex = k;
    // The box shows the scale chosen, not its design name.
    if (list.listIndex >= 0) list.text = list.items[static_cast<size_t>(list.listIndex)];
    Words(p, 0);
    p.output.NcFound.Count = 0;
    p.output.NcWindowBig = 1;
    form.Get("BigSmall").picture = kPictureBig;
  };
  f.on.Activate = [&p](ui::Form& form) {
    Filling quiet(p);
    p.words.NcCutFormOpen = 1;
    const output::NcSettings& nc = p.output.Nc;
    ui::Ui& u = p.os->windows;
    ui::SetValue(u, form.Get("NCNocItoV"), nc.NcNotchIToV != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("KeepNocI"), nc.NcKeepNotchI != 0 ? 1 : 0);
    // Ticked here, never unticked: their clicks own the unticking.
    if (nc.NcCurvature != 0) ui::SetValue(u, form.Get("NCCurvature"), 1);
    if (nc.NcFirstPointMode != 0) ui::SetValue(u, form.Get("NCLeftBottom"), 1);
    ui::SetValue(u, form.Get("KeepSymbol"), nc.NcKeepSymbol != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("RoundChk"), nc.NcRoundOutline != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("LookSerial"), p.output.NcCutPath.LookSerial != 0 ? 1 : 0);
    ui::SetValue(u, form.Get("LookVertex"), p.output.NcCutPath.LookVertex != 0 ? 1 : 0);
    ShowViewMode(p, form);
    Words(p, 1);
    Words(p, 13);
    Words(p, 101);
    Words(p, 30);
    Words(p, 100);
  };
  f.on.Resize = [&p](ui::Form& form) {
    if (p.output.NcWindowBig == 0) return;
    const float h = kBigClientHeight + p.shell.WindowFrameHeight * kTw;
    if (form.width != kBigWidth || form.height != h) ui::Move(p.os->windows, form, form.left, form.top, kBigWidth, h);
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) {
    command::EndMarkerCommand(p);
    p.output.NcFound.Count = 0;
    p.words.NcCutFormOpen = 0;
    output::ResetNcUndoFiles(p);
    p.output.ViewNcOption = 0;
    p.output.NcCutPath.SelectedPiece = 0;
    Redraw(p);
  };
}

}  // namespace

void ShowNcCutWindow(Program& p) {
  if (!p.os) return;
  ui::Ui& u = p.os->windows;
  ui::Form& f = ui::Load(u, kWindow);
  f.topmost = true;
  f.startUp = ui::StartUp::Manual;
  float left = 0, top = 0;
  words::FabricScreenPlace(p, 1920, 240, left, top);
  ui::Move(u, f, left, top, f.width, f.height);
  ui::Show(u, f);
}

void RegisterNcCutWindow(Program& p) {
  ui::Register(p.os->windows, std::string(kWindow), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace marker::shell
