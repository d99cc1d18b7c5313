// cad/command: the help of a command in the help window Hp (help.h): first
// what the command record holds, then the command's help file over it.

#include <array>
#include <cctype>
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/command/help.h"
#include "cad/program.h"
#include "cad/words/command_names.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::command {

namespace ui = platform::ui;

namespace {

constexpr float kHelpWidth = 12000;       // twips
constexpr float kHelpBaseHeight = 5265;   // twips without step rows
constexpr float kHelpRowHeight = 270;     // twips a step row
// The developer folder older help files name their example pictures in.
constexpr std::string_view kOldDeveloperFolder = "C:\\VbTamsu\\";
constexpr std::string_view kDeveloperFolder = "C:\\ProTamsu\\DazEdev\\";

// True when `path` starts with `folder`, letters compared as Windows
// compares them, without case.
bool StartsWithFolder(std::string_view path, std::string_view folder) {
  if (path.size() < folder.size()) return false;
  for (size_t i = 0; i < folder.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(path[i])) != std::toupper(static_cast<unsigned char>(folder[i])))
      return false;
  return true;
}

// The word of the "Type" column; an input kind without one keeps the
// label's last word.
const char* KindWord(int16_t kind) {
  switch (kind) {
    case 1: return "Snap";
    case 2: case 3: return "Value";
    case 4: return "Values";
    case 5: return "String";
    case 6: case 106: return "Search";
    case 7: return "Ctrl.";
    case 8: return "Poly.";
    case 9: return "Notch";
    case 10: return "Symbol";
    case 201: return "Digi.";
    case 207: return "Grd.Id.";
    default: return nullptr;
  }
}

ui::Form* HelpWindow(Program& p) {
  if (!p.os) return nullptr;
  return ui::FindForm(p.os->windows, kHelpWindowName);
}

// The window fits its rows; the continue box widens for two digits.
void SizeForRows(Program& p, ui::Form& hp, int16_t rows) {
  ui::Move(p.os->windows, hp, hp.left, hp.top, kHelpWidth, rows * kHelpRowHeight + kHelpBaseHeight);
  if (ui::Control* conti = hp.Find("TextContiNo")) conti->width = (rows >= 10 ? 16 : 8) * ui::kTwipsPerPixel;
}

void SetText(ui::Form& hp, std::string_view name, std::string text) {
  if (ui::Control* c = hp.Find(name)) c->text = std::move(text);
}
std::string TextOf(ui::Form& hp, std::string_view name) {
  const ui::Control* c = hp.Find(name);
  return c ? c->text : std::string();
}
void SetCaption(ui::Form& hp, std::string_view name, int16_t index, std::string caption) {
  if (ui::Control* c = hp.Find(name, index)) c->caption = std::move(caption);
}

// Row i (1..12): its controls shown or hidden.
void ShowRow(ui::Form& hp, int16_t i, bool shown) {
  for (std::string_view name : {"Idx", "D", "Tp", "Rb", "Ck", "Cd"})
    if (ui::Control* c = hp.Find(name, i)) c->visible = shown;
}

void FillRow(ui::Form& hp, int16_t i, std::string prompt, int16_t kind, int16_t op, std::string check,
             std::string pickMode) {
  ShowRow(hp, i, true);
  if (ui::Control* d = hp.Find("D", i)) d->text = std::move(prompt);
  if (const char* word = KindWord(kind)) SetCaption(hp, "Tp", i, word);
  SetCaption(hp, "Rb", i, std::to_string(op));
  SetCaption(hp, "Ck", i, std::move(check));
  SetCaption(hp, "Cd", i, std::move(pickMode));
}

void SetExamplePicture(Program& p, ui::Form& hp, const std::string& path) {
  if (p.plot.KeepClipFlag != 0) return;  // the box holds a print clip
  if (ui::Control* pict = hp.Find("PictExample")) {
    pict->picture = path;
    pict->raster = nullptr;  // a clip taken before gives way to the loaded picture
  }
}

// Reads a step or row count of the file: 0..12, else the read fails.
int16_t RowCount(vb::TextReader& f) {
  const int16_t n = f.InputInteger();
  if (n < 0 || n > kMaxSteps) vb::Raise(vb::kErrSubscript, "Subscript out of range: " + std::to_string(n) + " rows");
  return n;
}

}  // namespace

std::string CommandHelpFilePath(const Program& p, std::string_view name) {
  return std::string(kDeveloperFolder) + (p.settings.EnglishWords != 0 ? "eHelp" : "cHelp") + "\\" +
         std::string(name);
}

// The name row shows the user the command's words, not the help file's
// name (SaveName, which stays the internal "Mnu_Helps" the file is named
// by): its display name where it has one, else the caption its help gives.
static void ShowHelpName(Program& p, ui::Form& hp) {
  ui::Control* shown = hp.Find("ShownName");
  if (!shown) return;
  CommandRecord& r = p.command.record;
  const std::string name = r.CommandName;
  words::TranslateCommandName(p);
  std::string words = r.CommandName != name ? r.CommandName : std::string();
  r.CommandName = name;
  if (words.empty())
    if (const ui::Control* caption = hp.Find("TextCaption")) words = caption->text;
  SetCaption(hp, "ShownName", -1, words);
}

void ShowCommandHelp(Program& p) {
  ui::Form* hp = HelpWindow(p);
  if (!hp || hp->windowState != ui::WindowState::Normal) return;
  const CommandRecord& r = p.command.record;
  HelpState& h = p.command.help;
  SetCaption(*hp, "SaveName", -1, r.CommandName);
  if (ui::Control* icon = hp->Find("LabIcon")) icon->visible = p.command.CommandIconSet != 0;
  if (p.command.CommandIconSet == 0)
    if (ui::Control* image = hp->Find("ImageIcon")) image->picture.clear();
  // A negative count (a command whose steps are still being made) shows no rows.
  const auto steps = static_cast<int16_t>(r.StepCount < 0 ? 0 : r.StepCount > kMaxSteps ? kMaxSteps : r.StepCount);
  SizeForRows(p, *hp, steps);
  h.HelpRowCount = steps;
  if (steps != 0) {
    SetText(*hp, "TextContiNo", std::to_string(r.RepeatStep));
    for (int16_t i = 1; i <= steps; ++i) {
      const auto k = static_cast<size_t>(i - 1);
      h.HelpStepKinds[k] = r.StepKinds[k];
      h.HelpStepOps[k] = r.StepOps[k];
      FillRow(*hp, i, r.StepPrompts[k], r.StepKinds[k], r.StepOps[k], r.StepChecks[k], r.StepPickModes[k]);
    }
  } else {
    SetText(*hp, "TextContiNo", "");
    if (!r.StepPrompts[0].empty()) SetText(*hp, "TextExplain", r.StepPrompts[0]);
  }
  for (int16_t i = static_cast<int16_t>(steps + 1); i <= kMaxSteps; ++i) ShowRow(*hp, i, false);
  LoadCommandHelpFile(p);
  ShowHelpName(p, *hp);
  if (steps == 0) return;
  // The rows are the steps as this palette set them up: a command on several
  // palettes asks its own first step on each ("Piece to modify", not the
  // file's generic "Piece to select"), and an option may change its steps.
  // A step whose prompt comes only with an earlier answer keeps the file's.
  SizeForRows(p, *hp, steps);
  h.HelpRowCount = steps;
  SetText(*hp, "TextContiNo", std::to_string(r.RepeatStep));
  for (int16_t i = 1; i <= steps; ++i) {
    const auto k = static_cast<size_t>(i - 1);
    const ui::Control* d = hp->Find("D", i);
    std::string prompt = !r.StepPrompts[k].empty() ? r.StepPrompts[k] : d && d->visible ? d->text : std::string();
    h.HelpStepKinds[k] = r.StepKinds[k];
    h.HelpStepOps[k] = r.StepOps[k];
    FillRow(*hp, i, std::move(prompt), r.StepKinds[k], r.StepOps[k], r.StepChecks[k], r.StepPickModes[k]);
  }
  for (int16_t i = static_cast<int16_t>(steps + 1); i <= kMaxSteps; ++i) ShowRow(*hp, i, false);
}

void LoadCommandHelpFile(Program& p) {
  ui::Form* hp = HelpWindow(p);
  if (!hp) return;
  const ui::Control* saveName = hp->Find("SaveName");
  if (!saveName || saveName->caption.empty()) return;
  HelpState& h = p.command.help;
  try {
    vb::TextReader f(CommandHelpFilePath(p, saveName->caption));
    SetText(*hp, "TextCaption", f.InputString());
    const int16_t n = RowCount(f);
    int16_t s = RowCount(f);
    const int16_t repeat = f.InputInteger();
    h.HelpRowCount = n;
    SizeForRows(p, *hp, n);
    SetText(*hp, "TextContiNo", std::to_string(repeat));
    for (int16_t b = 1; b <= s; ++b) {
      const auto k = static_cast<size_t>(b - 1);
      std::string prompt = f.InputString();
      h.HelpStepKinds[k] = f.InputInteger();
      h.HelpStepOps[k] = f.InputInteger();
      std::string check = f.InputString();
      std::string pickMode = f.InputString();
      FillRow(*hp, b, std::move(prompt), h.HelpStepKinds[k], h.HelpStepOps[k], std::move(check),
              std::move(pickMode));
    }
    SetText(*hp, "TextObject", f.InputString());
    SetText(*hp, "TextExplain", f.InputString());
    SetText(*hp, "Textnb", f.InputString());
    std::string example = f.InputString();
    // Files written on the developer's machine name its own folder at the
    // path's start; the same text elsewhere in a path is a user's own
    // folder and stays.
    if (StartsWithFolder(example, kOldDeveloperFolder))
      example = std::string(kDeveloperFolder) + example.substr(kOldDeveloperFolder.size());
    h.HelpExamplePath = example;
    SetExamplePicture(p, *hp, example);
    if (n == 0) {  // a command without steps: its one prompt belongs to the explanation
      SetText(*hp, "TextContiNo", "");
      // Only a prompt is joined on: a file without one keeps its explanation
      // as written, so loading and saving it again changes nothing.
      const ui::Control* d = s == 1 ? hp->Find("D", 1) : nullptr;
      if (d && !d->text.empty()) {
        std::string explain = TextOf(*hp, "TextExplain");
        if (!explain.empty()) explain += ", ";
        SetText(*hp, "TextExplain", explain + d->text);
      }
      s = 0;
    }
    for (int16_t i = static_cast<int16_t>(s + 1); i <= kMaxSteps; ++i) ShowRow(*hp, i, false);
  } catch (const vb::Error&) {
    // No help file, or a damaged one: the texts go, the rows read stay.
    for (std::string_view name : {"TextCaption", "TextObject", "TextExplain", "Textnb"}) SetText(*hp, name, "");
    SetExamplePicture(p, *hp, "");
  }
}

}  // namespace tamsu::command
