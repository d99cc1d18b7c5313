// cad/shell: the Swift Key dialog SwiftFrm (swift_dialog.h): the 31 key
// texts, composed from two lists, switched on by "Open Swift Key" and kept
// in SwiftKey.Stp.
#include "cad/shell/swift_dialog.h"

#include <array>
#include <string>
#include <string_view>

#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/settings/settings_state.h"
#include "cad/shell/main_window.h"
#include "cad/shell/para_toolbar.h"
#include "cad/shell/swift_keys.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace ui = platform::ui;

namespace {

// The texts in force when SwiftKey.Stp cannot be read.
constexpr std::array<std::string_view, kSwiftKeyEntries> kDesignTexts = {
    "Space", "Space", "", "Z", "Alt+Z", "H", "", "Shift", "Ctrl", "", "G", "X", "K", "", "", "", "",
    "",      "",      "", "", "S", "M",  "C", "Y", "",     "", "",      "", "",  "",
};

constexpr std::string_view kKeyNames[] = {
    "Alt", "Ctrl", "Shift", "Space", "Esc", "F1",  "F2",    "F3",        "F4", "F5",   "F6",   "F7",    "F8",  "F9",
    "F10", "F11",  "F12",   "Break", "Ins", "Del", "Enter", "Backspace", "Up", "Down", "Left", "Right", "Tab", "CapsLock",
};

// What each entry runs, as the pictures beside the boxes tell it.
constexpr std::array<std::string_view, 25> kFunctionTips = {
    "",
    "Clear Command",
    "",
    "Zoom In",
    "Zoom Out",
    "Redraw",
    "",
    "Snap Off",
    "Snap Points",
    "",
    "Grade All Layers",
    "Easy Segment: Horizontal and Vertical Distance",
    "Easy Segment: Rectangle Distance",
    "Easy Segment: Half Rectangle X-Y",
    "Easy Segment: Half Rectangle Y-X",
    "Easy Segment: Copy Parallel",
    "Easy Segment: Copy Parallel Distance",
    "Easy Segment: To Segment",
    "",
    "New Piece from Control Points",
    "Finish Piece",
    "Select Piece",
    "Move Piece",
    "Insert Control Point",
    "Move Control Point",
};

std::string CharacterList(int i) {
  static constexpr std::string_view kPunctuation[] = {"`", "1", "2", "3", "4", "5", "6", "7", "8", "9", "0",
                                                      "-", "=", "[", "]", "\\", ";", "'", ",", ".", "/"};
  if (i < 26) return std::string(1, static_cast<char>('A' + i));
  return std::string(kPunctuation[i - 26]);
}
constexpr int kCharacters = 47;

ui::Control& Place(ui::Control& c, float left, float top, float width, float height) {
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

// Both lists add their entry to the box last clicked, with no separator.
void AppendToEntry(Program& p, ui::Form& f, const ui::Control& list) {
  if (list.listIndex < 0 || list.listIndex >= static_cast<int32_t>(list.items.size())) return;
  ui::Control& box = f.Get("SwiftKeyTxt", p.shell.SwiftKeyEntry);
  ui::SetText(p.os->windows, box, box.text + list.items[static_cast<size_t>(list.listIndex)]);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Swift Key";
  f.borderStyle = ui::BorderStyle::FixedToolWindow;
  f.startUp = ui::StartUp::Manual;
  // The window keeps the size its Resize gives it: 6000 twips wide, 4080
  // inside its frame. The 31 keys stand in two columns of rows 240 high,
  // the switch key first with its label; the two lists, the switch and
  // Save to their right.
  f.width = 6000;
  f.height = 4080 + 360;
  constexpr float kRow = 240, kFirstRow = 120;
  ui::Control& frame1 = Place(f.Add(ui::Kind::Frame, "Frame1"), 3660, 60, 2220, 1560);
  frame1.caption = "Key Name";
  ui::Control& keys = Place(f.Add(ui::Kind::ListBox, "KeyNameCbl", &frame1), 120, 240, 1980, 1200);
  ui::Control& frame2 = Place(f.Add(ui::Kind::Frame, "Frame2"), 3660, 1680, 2220, 1560);
  frame2.caption = "Character";
  ui::Control& chars = Place(f.Add(ui::Kind::ListBox, "CharacterCbl", &frame2), 120, 240, 1980, 1200);
  Place(f.Add(ui::Kind::Label, "FunctionLbl", nullptr, 0), 60, kFirstRow, 960, kRow).caption = "Switch Key";
  for (int16_t i = 0; i < kSwiftKeyEntries; ++i) {
    // Entries 1..15 under the switch key, 16..30 in the second column.
    const int16_t row = i <= 15 ? i : static_cast<int16_t>(i - 15);
    const float top = kFirstRow + static_cast<float>(row) * kRow, column = i <= 15 ? 60.0f : 1860.0f;
    if (i >= 1 && i < static_cast<int16_t>(kFunctionTips.size())) {
      ui::Control& img = Place(f.Add(ui::Kind::Image, "FunctionImg", nullptr, i), column, top, 240, 240);
      img.toolTip = std::string(kFunctionTips[static_cast<size_t>(i)]);
      // An entry with an action of its own shows its picture of SwiftList.
      if (!img.toolTip.empty())
        img.picture = "C:\\ProTamsu\\DazEdev\\Picture\\SwiftList" + std::string(i < 10 ? "0" : "") +
                      std::to_string(i) + ".png";
    }
    ui::Control& box = i == 0 ? Place(f.Add(ui::Kind::TextBox, "SwiftKeyTxt", nullptr, i), 1050, top, 690, kRow)
                              : Place(f.Add(ui::Kind::TextBox, "SwiftKeyTxt", nullptr, i), column + 300, top, 1440, kRow);
    box.borderStyle = 1;
    box.text = std::string(kDesignTexts[static_cast<size_t>(i)]);
    box.on.Click = box.on.Change = [&p, i](ui::Control&) { p.shell.SwiftKeyEntry = i; };
  }
  ui::Control& open = Place(f.Add(ui::Kind::CheckBox, "OpenSwiftChk"), 3660, 3300, 2220, 300);
  open.caption = "Open Swift Key";
  ui::Control& save = Place(f.Add(ui::Kind::CommandButton, "SaveSwift"), 3660, 3660, 2220, 375);
  save.caption = "Save";
  f.on.Resize = [&p](ui::Form& form) {
    const float frame = form.height - ui::ClientHeight(p.os->windows, form);
    form.height = frame + 4080;
    form.width = 6000;
  };

  keys.on.Click = [&p, &f](ui::Control& c) { AppendToEntry(p, f, c); };
  chars.on.Click = [&p, &f](ui::Control& c) { AppendToEntry(p, f, c); };
  open.on.Click = [&p](ui::Control& c) {
    p.shell.SwiftKeysOpen = static_cast<int16_t>(c.value);
    if (p.shell.SwiftKeysOpen != 0) LoadSwiftKeyFile(p);
  };
  open.on.KeyDown = [&p](ui::Control&, ui::KeyEvent&) {
    p.shell.AutoFocus = 1;
    p.shell.DrawAreaFocusLost = true;
  };
  save.on.Click = [&p](ui::Control&) { SaveSwiftKeyFile(p); };

  f.on.Load = [&p, &keys, &chars, &open](ui::Form&) {
    open.value = p.shell.SwiftKeysOpen;
    LoadSwiftKeyFile(p);
    keys.items.clear();
    for (std::string_view k : kKeyNames) keys.items.emplace_back(k);
    chars.items.clear();
    for (int i = 0; i < kCharacters; ++i) chars.items.push_back(CharacterList(i));
  };
  f.on.Activate = [&p](ui::Form&) {
    if (p.shell.SwiftKeyMode != 0) EndSwiftKeyMode(p);
    p.shell.AutoFocus = 1;
    p.shell.DrawAreaFocusLost = true;
  };
  f.on.Unload = [&p](ui::Form&, int16_t&) { words::ShowPopupWindow(p, -kPopupSwiftKeys); };
}

}  // namespace

std::string SwiftKeyFilePath() { return std::string(settings::kSetupFolderPath) + "SwiftKey.Stp"; }

void LoadSwiftKeyFile(Program& p) {
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, kSwiftKeyDialog) : nullptr;
  if (f) {
    try {
      vb::TextReader in(SwiftKeyFilePath());
      for (int16_t i = 0; i < kSwiftKeyEntries; ++i) f->Get("SwiftKeyTxt", i).text = in.InputString();
    } catch (const vb::Error&) {
      // A missing or short file: the boxes read so far and the others as
      // they were.
    }
  }
  ParseSwiftKeys(p);
}

void SaveSwiftKeyFile(Program& p) {
  ParseSwiftKeys(p);
  ui::Form* f = p.os ? ui::FindForm(p.os->windows, kSwiftKeyDialog) : nullptr;
  if (!f) return;
  try {
    vb::TextWriter out(SwiftKeyFilePath(), vb::TextWriter::Mode::Replace);
    for (int16_t i = 0; i < kSwiftKeyEntries; ++i) {
      // A quote would end the field early; the apostrophe names the same key.
      std::string text = f->Get("SwiftKeyTxt", i).text;
      for (char& ch : text)
        if (ch == '"') ch = '\'';
      out.Write(text);
    }
    out.Close();
  } catch (const vb::Error& e) {
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
  }
}

void RegisterSwiftKeyDialog(Program& p) {
  ui::Register(p.os->windows, std::string(kSwiftKeyDialog), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::shell
