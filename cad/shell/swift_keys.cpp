// cad/shell: the shortcut keys (swift_keys.h).
#include "cad/shell/swift_keys.h"

#include <string>

#include "cad/command/command.h"
#include "cad/command/router.h"
#include "cad/command/view.h"
#include "cad/drafting/easy_palette.h"
#include "cad/geomutil/picking/drawing_scale.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/grading.h"
#include "cad/program.h"
#include "cad/shell/drawing_area.h"
#include "cad/shell/main_window.h"
#include "cad/store/draw_elements.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/words.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

struct KeyName {
  std::string_view name;
  int16_t code;
};
constexpr KeyName kKeyNames[] = {
    {"Space", 32}, {"Esc", 27},   {"Pause", 19}, {"Break", 19},     {"Ins", 45},  {"Del", 46},  {"Enter", 13},
    {"Backspace", 8}, {"Up", 38}, {"Down", 40},  {"Left", 37},      {"Right", 39}, {"Tab", 9},  {"CapsLock", 20},
    {"`", 192},    {"~", 192},    {"1", 49},     {"!", 49},         {"2", 50},    {"@", 50},    {"3", 51},
    {"#", 51},     {"4", 52},     {"$", 52},     {"5", 53},         {"%", 53},    {"6", 54},    {"^", 54},
    {"7", 55},     {"&", 55},     {"8", 56},     {"*", 56},         {"9", 57},    {"(", 57},    {"0", 48},
    {")", 48},     {"-", 189},    {"_", 189},    {"=", 187},        {"[", 219},   {"{", 219},   {"]", 221},
    {"}", 221},    {"\\", 220},   {"|", 220},    {";", 186},        {":", 186},   {"'", 222},   {"\"", 222},
    {",", 188},    {"<", 188},    {".", 190},    {">", 190},        {"/", 191},   {"?", 191},
};

// The key code of a name; 0 for none.
int16_t KeyCode(std::string_view t) {
  if (t.size() == 1 && ((t[0] >= 'a' && t[0] <= 'z') || (t[0] >= 'A' && t[0] <= 'Z')))
    return static_cast<int16_t>(t[0] >= 'a' ? t[0] - 'a' + 65 : t[0] - 'A' + 65);
  if (t.size() >= 2 && t.size() <= 3 && t[0] == 'F') {
    int n = 0;
    for (char c : t.substr(1)) {
      if (c < '0' || c > '9') return 0;
      n = n * 10 + (c - '0');
    }
    return n >= 1 && n <= 12 && t[1] != '0' ? static_cast<int16_t>(111 + n) : int16_t{0};
  }
  for (const KeyName& k : kKeyNames)
    if (k.name == t) return k.code;
  return 0;
}

// Cuts the first `word` out of t; true when it was there.
bool CutOut(std::string& t, std::string_view word) {
  const size_t at = t.find(word);
  if (at == std::string::npos) return false;
  t.erase(at, word.size());
  return true;
}

void ResetDrawingCursor(Program& p) {
  p.command.DrawingCursorIndex = 0;
  command::SetDrawingCursor(p);
}

void SetKbdText(Program& p, std::string text) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, kMainWindow) : nullptr;
  if (ui::Control* kbd = f ? f->Find("Kbd") : nullptr) ui::SetText(p.os->windows, *kbd, std::move(text));
}

std::string ShortcutModeText(Program& p) {
  words::WordFileScope file(p, p.settings.EnglishWords, words::kDomainTamsu, words::MissingWordFile::ReadsEmpty);
  return words::ReadWordRecord(p, words::kWordShortcutKeysShown);
}

// One step of a shortcut command: kind, entry operation, pick mode, check.
struct Step {
  int16_t kind, op;
  std::string_view pick, check;
};
enum class Loader : uint8_t { Geometry, Piece, Workspace };
struct SwiftCommand {
  int16_t entry;
  std::string_view name;
  std::initializer_list<Step> steps;
  int16_t easyEnterStep;   // the value step that opens the entry window with "Easy Enter"; 0 none
  int16_t easyEnterOp;
  Loader words;
  int16_t group, item;
  int16_t repeat;
  int16_t preselect;       // PreselectKind before the steps; -1 untouched
};

using command::kStepControlPoint, command::kStepElementPair, command::kStepPoint, command::kStepValue;
const SwiftCommand kCommands[] = {
    {11, "EsSg_HrznVrtcDist", {{kStepPoint, 0, "", ""}, {kStepPoint, 92, "Snap Free", "Not Same Prev. 1Pt"},
                               {kStepValue, 0, "", "> 0"}}, 0, 0, Loader::Geometry, 3, 4, 1, -1},
    {12, "EsSg_RectangleDist", {{kStepPoint, 0, "", ""}, {kStepPoint, 97, "Snap Free", "Not Same Prev. X or Y"},
                                {kStepValue, 0, "", "> 0"}, {kStepValue, 0, "", "> 0"}}, 3, -204, Loader::Geometry, 3, 6, 1, -1},
    {13, "EsSg_HalfRectXY", {{kStepPoint, 0, "", ""}, {kStepPoint, 101, "Snap Free", "Not Same Prev. X or Y"},
                             {kStepValue, 0, "", "> 0"}, {kStepValue, 0, "", "> 0"}}, 3, -204, Loader::Geometry, 3, 6, 1, -1},
    {14, "EsSg_HalfRectYX", {{kStepPoint, 0, "", ""}, {kStepPoint, 102, "Snap Free", "Not Same Prev. X or Y"},
                             {kStepValue, 0, "", "> 0"}, {kStepValue, 0, "", "> 0"}}, 3, -204, Loader::Geometry, 3, 6, 1, -1},
    {15, "EsSg_CpyParaEsSg", {{kStepElementPair, 0, "01 Ln", "Easy Segment"}, {kStepPoint, 98, "", ""}}, 0, 0,
     Loader::Geometry, 3, 7, 1, -1},
    {16, "EsSg_CpyParaDist", {{kStepElementPair, 0, "01 Ln", "Easy Segment"}, {kStepPoint, 98, "Snap Free", ""},
                              {kStepValue, 0, "", "> 0"}}, 3, -201, Loader::Geometry, 3, 8, 1, -1},
    {17, "EsSg_ToEsSg", {{kStepPoint, 0, "", ""}, {kStepElementPair, 91, "01 Ln Sgm", ""}}, 0, 0, Loader::Geometry, 3,
     11, 1, -1},
    {21, "Pcs_SelPcs", {{kStepElementPair, 0, "06 Sm Sgm", ""}}, 0, 0, Loader::Piece, 7, 1, 0, -1},
    {22, "Tan_Move", {{kStepPoint, 0, "", ""}, {kStepPoint, 171, "", ""}}, 0, 0, Loader::Workspace, 3, 2, 1, 6},
    {23, "Mod_IsrCtrlPt", {{kStepControlPoint, -53, "", ""}, {kStepControlPoint, 0, "", "Neighbor"},
                           {kStepPoint, 144, "", ""}}, 0, 0, Loader::Piece, 2, 10, 1, 6},
    {24, "Mod_MovePt", {{kStepControlPoint, -53, "", ""}, {kStepPoint, 141, "", ""}}, 0, 0, Loader::Piece, 2, 3, 1, 6},
};

void LoadWords(Program& p, Loader l, int16_t group, int16_t item) {
  switch (l) {
    case Loader::Geometry: words::LoadGeometryFormWords(p, group, item); break;
    case Loader::Piece: words::LoadPieceFormWords(p, group, item); break;
    case Loader::Workspace: words::LoadWorkspaceFormWords(p, group, item); break;
  }
}

void StartSwiftCommand(Program& p, const SwiftCommand& c) {
  command::ClearCommand(p);
  if (c.entry == 21) {
    p.shell.ZoomClickMode = 0;
    SetDrawingAreaIcon(p, 6);
  }
  auto& r = p.command.record;
  if (c.preselect >= 0) r.PreselectKind = c.preselect;
  r.CommandName = std::string(c.name);
  r.StepCount = static_cast<int16_t>(c.steps.size());
  size_t i = 0;
  for (const Step& s : c.steps) {
    r.StepKinds[i] = s.kind;
    // Step 1 of the control-point commands is a seam point only with
    // "Modify Seam" chosen on the modify palette.
    r.StepOps[i] = s.op == -53 && p.pieces.ModifySeamOption == 0 ? int16_t{0} : s.op;
    r.StepPickModes[i] = std::string(s.pick);
    r.StepChecks[i] = std::string(s.check);
    ++i;
  }
  if (c.easyEnterStep != 0 && p.command.valueEntry.EasyEnterOn != 0)
    r.StepOps[static_cast<size_t>(c.easyEnterStep - 1)] = c.easyEnterOp;
  LoadWords(p, c.words, c.group, c.item);
  r.RepeatStep = c.repeat;
  command::StartCommand(p);
  if (c.entry == 21) r.PreselectKind = 0;
}

// Entry 19; false when a long mode refuses it and the run ends.
bool StartControlPointPiece(Program& p) {
  command::ClearCommand(p);
  if (p.command.BusyMode > command::kBusyPieceConstruction) {
    command::RefuseCommandInMode(p);
    return false;
  }
  p.command.BusyMode = 0;
  auto& r = p.command.record;
  r.CommandName = "EsPcs_SelCtrlPt";
  r.StepCount = 1;
  r.StepKinds[0] = kStepPoint;
  words::LoadGeometryFormWords(p, 3, 31);
  r.RepeatStep = 1;
  command::StartCommand(p);
  p.command.BusyMode = command::kBusyPieceConstruction;
  return true;
}

void FinishControlPointPiece(Program& p) {
  if (drafting::RefuseFinishUnderThreePoints(p)) return;
  p.command.SideJournalLayer = 0;
  p.command.BusyMode = 0;
  command::ClearCommand(p);
  auto& r = p.command.record;
  r.CommandName = "EsPcs_FinishPcs";
  r.StepCount = 0;
  words::LoadGeometryFormWords(p, 3, 34);
  command::BeginCommand(p);
  command::ExecuteCommand(p);
}

// Runs action `entry`; false when the run of the other entries ends.
bool RunAction(Program& p, int16_t entry) {
  switch (entry) {
    case 1: command::ClearCommand(p); break;
    case 3:
    case 4:
      p.shell.ZoomClickMode = entry == 3 ? 1 : -1;
      SetDrawingAreaIcon(p, entry == 3 ? 10 : 11);
      break;
    case 5:
      p.shell.layout.switches.ShowAllLayers = 1;
      p.shell.ShownGradedSize = 0;
      store::ClearDrawingArea(p);
      store::RedrawAll(p);
      break;
    case 7: command::SelectSnap(p, 2); break;
    case 8: command::SelectSnap(p, 6); break;
    case 10:
      command::CancelCommand(p);
      grading::GradeAllLayers(p);
      break;
    case 19: return StartControlPointPiece(p);
    case 20: FinishControlPointPiece(p); break;
    default:
      for (const SwiftCommand& c : kCommands)
        if (c.entry == entry) StartSwiftCommand(p, c);
      break;
  }
  return true;
}

}  // namespace

SwiftKey ParseSwiftKeyText(std::string_view text) {
  std::string t(text);
  for (int k = 0; k < 6; ++k) CutOut(t, "+");
  SwiftKey s;
  if (CutOut(t, "Alt")) s.Key = 18, s.Mask += 4;
  if (CutOut(t, "Ctrl")) s.Key = 17, s.Mask += 2;
  if (CutOut(t, "Shift")) s.Key = 16, s.Mask += 1;
  const size_t first = t.find_first_not_of(' ');
  const std::string_view name =
      first == std::string::npos ? std::string_view{} : std::string_view(t).substr(first, t.find_last_not_of(' ') - first + 1);
  if (const int16_t code = KeyCode(name); code != 0) s.Key = code;
  return s;
}

void ParseSwiftKeys(Program& p) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, "SwiftFrm") : nullptr;
  for (int16_t i = 0; i < kSwiftKeyEntries; ++i) {
    const ui::Control* box = f ? f->Find("SwiftKeyTxt", i) : nullptr;
    p.shell.SwiftKeyTable[static_cast<size_t>(i)] = ParseSwiftKeyText(box ? std::string_view(box->text) : "");
  }
}

void EndSwiftKeyMode(Program& p) {
  p.shell.SwiftKeyMode = 0;
  SetKbdText(p, "");
  p.shell.ZoomClickMode = 0;
  command::ClearCommand(p);
  ResetDrawingCursor(p);
}

bool DispatchSwiftKey(Program& p, int16_t keyCode, int16_t shift) {
  auto& sh = p.shell;
  if (sh.SwiftKeysOpen == 0) return false;
  const SwiftKey& toggle = sh.SwiftKeyTable[0];
  if (toggle.Mask == shift && toggle.Key == keyCode) {
    sh.SwiftKeyMode = sh.SwiftKeyMode == 0 ? int16_t{-1} : int16_t{0};
    if (sh.SwiftKeyMode == 0) {
      EndSwiftKeyMode(p);
    } else {
      SetKbdText(p, ShortcutModeText(p));
    }
    return false;
  }
  if (sh.SwiftKeyMode != 0 || toggle == SwiftKey{}) {
    RunSwiftKey(p, keyCode, shift);
    return true;
  }
  return false;
}

void RunSwiftKey(Program& p, int16_t keyCode, int16_t shift) {
  p.command.DrawingCursorIndex = 0;
  p.shell.ZoomClickMode = 0;
  command::SetDrawingCursor(p);
  for (int16_t i = 1; i < kSwiftKeyEntries; ++i) {
    const SwiftKey& k = p.shell.SwiftKeyTable[static_cast<size_t>(i)];
    if (k.Key == keyCode && k.Mask == shift && !RunAction(p, i)) return;
  }
}

}  // namespace tamsu::shell
