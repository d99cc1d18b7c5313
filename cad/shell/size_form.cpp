// cad/shell: the size window (size_form.h).
#include "cad/shell/size_form.h"

#include <algorithm>
#include <optional>
#include <string>

#include "cad/command/command.h"
#include "cad/drafting/executor_frame.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/current_size.h"
#include "cad/grading/grading.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/settings/settings_window.h"
#include "cad/shell/main_window.h"
#include "cad/shell/message_toolbar.h"
#include "cad/translate/piece_tables.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::shell {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kSizeFilter = "Size File|*.Siz|Code File|*.Cod|All File|*.*|";
// The file dialog's titles are items of the main-window words' group 4; the caption
// with the size file is item 40 of the size window's File words.
constexpr int16_t kTitleLoad = 4, kTitleSave = 6, kTitleDelete = 7;
constexpr int16_t kWordGroup = 2, kWordsFileCaption = 40;
constexpr int16_t kMsgClearCodes = 50, kMsgNotInches = 114, kMsgNotCentimetres = 115;
constexpr int16_t kSizeToolButton = 2;
constexpr int32_t kSchemes[6][2] = {{0x808000, 0xC0C0C0}, {0xA0A040, 0xD0D0D0}, {0xC0C000, 0xE0E0E0},
                                    {0xF0F0F0, 0xD0D0D0}, {0xFFFFFF, 0xE0E0E0}, {0xF0D0FF, 0xFAB0FF}};
constexpr const char* kGridButtons[] = {"CtiAddCode", "AddCode",   "InsCode",  "CpyCode",    "ReviseCode", "DelCode",
                                        "CtiAddSize", "AddSize",   "InsSize",  "CpySize",    "ReviseSize", "DelSize",
                                        "RowData",    "Row1Data",  "ColumnData", "Column1Data", "EachData"};

ui::Ui& Windows(Program& p) { return p.os->windows; }
ui::Form* SizeForm(Program& p) { return ui::FindForm(Windows(p), grading::kSizeForm); }
bool Busy(const Program& p) { return p.command.BusyMode != command::kBusyNone; }

// The file dialog of the three file buttons; nothing when cancelled.
std::optional<std::string> ChooseSizeFile(Program& p, int16_t titleItem, bool save) {
  auto& t = p.sizeTable;
  ui::FileDialogRequest r;
  r.save = save;
  r.title = words::FileDialogTitle(p, titleItem);
  r.filter = std::string(kSizeFilter);
  const size_t slash = t.SizeFilePath.rfind('\\');
  if (t.SizeFilePath.empty() || slash == std::string::npos) {
    r.initDir = p.settings.SizeFolder;
  } else {
    r.initDir = t.SizeFilePath.substr(0, slash + 1);
    r.fileName = t.SizeFilePath.substr(slash + 1);
  }
  words::ShowPopupWindow(p, -999);
  ui::FileDialogResult chosen;
  try {
    chosen = p.os->dialogs.FileDialog(r);
  } catch (const vb::Error&) {
    chosen.ok = false;
  }
  words::ShowPopupWindow(p, 0);
  if (!chosen.ok || chosen.fileName.empty()) return std::nullopt;
  // A save writes over the table's own file unasked, another only after a Yes.
  if (save && !words::MayReplaceFile(p, chosen.fileName, t.SizeFilePath)) return std::nullopt;
  t.SizeFilePath = chosen.fileName;
  words::LoadFileFormWords(p, kWordGroup, kWordsFileCaption);
  return chosen.fileName;
}

void SelectMainTable(Program& p) {
  grading::SwitchSizeTable(p, 0);
  if (ui::Form* f = SizeForm(p))
    for (int16_t k = 0; k <= 2; ++k) f->Get("NumTpy", k).value = k == 0;
}

void LoadSizeFile(Program& p) {
  command::CancelCommand(p);
  auto& t = p.sizeTable;
  const std::string heldPath = t.SizeFilePath;
  if (Busy(p) || !ChooseSizeFile(p, kTitleLoad, false)) return;
  SelectMainTable(p);
  // A file that cannot be read leaves every table and the file name as they
  // were (the read has told).
  const auto heldExtras = p.grading.ExtraSizeTables;
  grading::ClearSizeTables(p, -2);
  const int16_t sizes = t.SizeCount, current = t.CurrentSize;
  if (!grading::ReadSizeFile(p, 1)) {
    p.grading.ExtraSizeTables = heldExtras;
    t.SizeFilePath = heldPath;
    return;
  }
  grading::RefreshSizeForm(p);
  grading::FillSizeCombos(p);
  if (t.CurrentSize != current) {
    const int16_t read = t.CurrentSize;
    t.CurrentSize = t.BaseSize = current;
    grading::SetCurrentSize(p, read, sizes);
  }
}

void SaveSizeFile(Program& p) {
  command::CancelCommand(p);
  const std::string heldPath = p.sizeTable.SizeFilePath;
  if (Busy(p) || !ChooseSizeFile(p, kTitleSave, true)) return;
  SelectMainTable(p);
  // A table that could not be written stays as edited, still marked
  // modified, and keeps naming the file it came from.
  if (grading::WriteSizeFile(p, 1))
    grading::ReadSizeFile(p, 1);
  else
    p.sizeTable.SizeFilePath = heldPath;
  grading::RefreshSizeForm(p);
  grading::FillSizeCombos(p);
}

void DeleteFile(Program& p) {
  command::CancelCommand(p);
  if (Busy(p) || !ChooseSizeFile(p, kTitleDelete, false)) return;
  grading::DeleteSizeFile(p);
}

void ClearCodes(Program& p) {
  command::CancelCommand(p);
  if (Busy(p)) return;
  grading::ClearUseCodeOption(p);
  words::ShowMessage(p, kMsgClearCodes);
  if (p.messages.MessageAnswer != ui::kAnswerYes) return;
  grading::ClearSizeTables(p, 0);
  grading::RefreshSizeForm(p);
}

void ChooseCurrentSize(Program& p, ui::Control& list) {
  auto& t = p.sizeTable;
  if (t.SizeCount == 0) return;
  if (list.listIndex >= 0 && list.listIndex < t.UsedSizeCount) {
    const int16_t s = t.UsedSizeList[static_cast<size_t>(list.listIndex)];
    if (s == t.CurrentSize) return;
    t.SizeModified = 1;
    grading::SetCurrentSize(p, s, t.SizeCount);
    translate::RefreshPieceAreaTable(p);  // the area window follows the size
    return;
  }
  if (t.CurrentSize == 0) {
    t.CurrentSize = t.BaseSize = 1;
  } else if (t.CurrentSizePosition >= 1 && t.CurrentSizePosition <= static_cast<int16_t>(list.items.size())) {
    list.listIndex = t.CurrentSizePosition - 1;
    list.text = list.items[static_cast<size_t>(list.listIndex)];
  }
}

// "*" before every code marks the sizes in use: the current one only.
void TickUseCode(Program& p, ui::Control& box) {
  command::CancelCommand(p);
  auto& t = p.sizeTable;
  if (t.SizeCount == 0 || t.CurrentSize == 0) return;
  t.UseCodeOption = static_cast<int16_t>(box.value);
  if (t.UseCodeOption != 0 && grading::CodeName(p, 1).find('*') == std::string::npos &&
      t.CodeCount < grading::kMaxCodes) {
    if (t.CodeCount == 0) grading::AppendSizeCode(p);
    else grading::InsertSizeCode(p, 1);
    grading::SetSizeOrCodeName(p, 0, 1, "*");
    for (int16_t s = 1; s <= grading::kMaxSizes; ++s) t.Value(1, s) = s == t.CurrentSize ? 1.0f : 0.0f;
    if (ui::Form* f = SizeForm(p)) f->Get(grading::kSizeGrid).grid.col = 1;
    grading::SetSizeGridDimensions(p);
  }
  grading::DrawSizeGrid(p);
  grading::FillSizeCombos(p);
}

// The values of every code in every size times `factor`, in the new unit.
void ConvertUnit(Program& p, float factor, float unitFactor, const char* unitName) {
  auto& t = p.sizeTable;
  for (int16_t c = 1; c <= t.CodeCount; ++c)
    for (int16_t s = 1; s <= t.SizeCount; ++s)
      if (float& v = t.Value(c, s); v != 0) v *= factor;
  p.settings.UnitFactor = unitFactor;
  p.settings.UnitName = unitName;
  ShowUnitInStatus(p);  // the size window's unit boxes too
  grading::RefreshSizeForm(p);
  settings::ShowUnitChoice(p);
  t.SizeModified = 1;
}

// The three grid buttons whose work "AddVal" changes show it: images 2, 4
// and 6 of AddSizValList with the option on, 1, 3 and 5 with it off.
void ShowAddValPictures(Program& p, ui::Form& f) {
  static constexpr const char* kButtons[] = {"CpyCode", "AddSize", "ColumnData"};
  const int on = p.sizeTable.SizeExtrapolate != 0 ? 1 : 0;
  for (int k = 0; k < 3; ++k)
    f.Get(kButtons[k]).picture = "C:\\ProTamsu\\DazEdev\\Picture\\AddSizValList0" + std::to_string(2 * k + 1 + on) + ".png";
}

// The window in pixels: two rows of options above the grid (48 pixels with
// the grid's margin), the file and grid pictures in a strip of 79 pixels at
// its right, three to a row; the strip follows the window's right edge.
constexpr float kPx = ui::kTwipsPerPixel;
constexpr float kStripWidth = 79, kTopRows = 48, kMinClientHeight = 257, kMinWidthTwips = 7800;
constexpr const char* kStrip[][3] = {
    {"LOAD", "Save", "DelFile"},         {"DelData", "CmToIn", "CurrentCode"}, {"CtiAddCode", "AddCode", "InsCode"},
    {"CpyCode", "ReviseCode", "DelCode"}, {"CtiAddSize", "AddSize", "InsSize"}, {"CpySize", "ReviseSize", "DelSize"},
    {"RowData", "Row1Data", "ColumnData"}, {"Column1Data", "EachData", nullptr},
};

void Place(ui::Control& c, float left, float top, float width, float height) {
  c.left = left * kPx, c.top = top * kPx, c.width = width * kPx, c.height = height * kPx;
}

// The strip's pictures at the client's right edge; InToCm shares CmToIn's place.
void PlaceStrip(ui::Form& f, float clientWidth) {
  const float x = clientWidth / kPx - kStripWidth + 4;
  for (int r = 0; r < static_cast<int>(std::size(kStrip)); ++r)
    for (int k = 0; k < 3; ++k)
      if (const char* name = kStrip[r][k]) Place(f.Get(name), x + static_cast<float>(k) * 25, 2 + static_cast<float>(r) * 25, 24, 24);
  ui::Control &toCm = f.Get("InToCm"), &toIn = f.Get("CmToIn");
  toCm.left = toIn.left, toCm.top = toIn.top, toCm.width = toIn.width, toCm.height = toIn.height;
}

// The resize: the grid grows with the window up to its cells, the window
// keeps room for the options and the strip.
void ResizeSizeForm(Program& p, ui::Form& f) {
  ui::Ui& u = Windows(p);
  ui::Control& grid = f.Get(grading::kSizeGrid);
  const ui::Grid& g = grid.grid;
  const float clientH = ui::ClientHeight(u, f) / kPx, clientW = ui::ClientWidth(u, f) / kPx;
  if (clientH >= kMinClientHeight)
    grid.height = std::min(static_cast<float>(g.rows) * 19 + 19, clientH - kTopRows) * kPx;
  else if (f.windowState == ui::WindowState::Normal)
    ui::Move(u, f, f.left, f.top, f.width, f.height + (kMinClientHeight - clientH) * kPx);
  if (f.width >= kMinWidthTwips)
    grid.width = std::min(static_cast<float>(g.cols) * 46 + 19, clientW - kStripWidth) * kPx;
  else if (f.windowState == ui::WindowState::Normal)
    ui::Move(u, f, f.left, f.top, kMinWidthTwips, f.height);
  PlaceStrip(f, ui::ClientWidth(u, f));
}

// The keyboard line while a typed step waits, or null.
ui::Control* KeyboardLineForTypedStep(Program& p) {
  const auto& r = p.command.record;
  if (r.CurrentStep < 1 || r.CurrentStep > r.StepCount) return nullptr;
  const int16_t kind = r.StepKinds[static_cast<size_t>(r.CurrentStep - 1)];
  if (kind < 2 || kind > 5) return nullptr;
  ui::Form* main = ui::FindForm(Windows(p), kMainWindow);
  ui::Control* kbd = main ? main->Find("Kbd") : nullptr;
  return kbd && kbd->visible && kbd->enabled ? kbd : nullptr;
}

// Typing after a click on a cell goes into the keyboard line: the mouse over
// the window gives it the focus while a typed step waits.
void FocusKeyboardLineForTypedStep(Program& p) {
  ui::Control* kbd = KeyboardLineForTypedStep(p);
  if (kbd && Windows(p).focus != kbd) ui::SetFocus(Windows(p), *kbd);
}

// A key that reaches the grid while a typed step waits is the keyboard
// line's: a window system may give the grid the focus after the click, and
// the value typed for the cell would be lost (or move the grid's cell). The
// line takes the character as if typed into it, and the keys after it go
// there.
void TypeIntoKeyboardLine(Program& p, int16_t& key) {
  ui::Control* kbd = KeyboardLineForTypedStep(p);
  if (!kbd) return;
  const int16_t typed = key;
  key = 0;  // the grid never sees it
  FocusKeyboardLineForTypedStep(p);
  std::string text = kbd->text;
  size_t at = std::min(static_cast<size_t>(std::max(kbd->selStart, 0)), text.size());
  const size_t cut = std::min(static_cast<size_t>(std::max(kbd->selLength, 0)), text.size() - at);
  if (typed == 8) {
    if (cut == 0 && at > 0) text.erase(--at, 1);
    else text.erase(at, cut);
  } else if (typed >= 32 || typed < 0) {
    std::string ch;
    if (typed > 255 || typed < 0) ch.push_back(static_cast<char>((typed >> 8) & 0xFF));
    ch.push_back(static_cast<char>(typed & 0xFF));
    text.replace(at, cut, ch);
    at += ch.size();
  } else {
    int16_t k = typed;  // Enter, Tab: the line hands its text to the engine
    if (kbd->on.KeyPress) kbd->on.KeyPress(*kbd, k);
    return;
  }
  ui::SetText(Windows(p), *kbd, text);
  kbd->selStart = static_cast<int32_t>(at);
}

void Design(Program& p, ui::Form& f) {
  f.caption = "Size";
  f.borderStyle = ui::BorderStyle::SizableToolWindow;
  f.width = kMinWidthTwips;
  f.height = (kMinClientHeight + 30) * kPx;
  static constexpr const char* kTables[] = {"Co", "Nu", "Tp"};
  for (int16_t k = 0; k <= 2; ++k) {
    ui::Control& option = f.Add(ui::Kind::OptionButton, "NumTpy", nullptr, k);
    option.caption = kTables[k];
    Place(option, 4 + static_cast<float>(k) * 40, 2, 38, 19);
  }
  Place(f.Add(ui::Kind::CommandButton, "MixNuTp"), 126, 1, 62, 21);
  f.Get("MixNuTp").caption = "Mix Types";
  ui::Control& addVal = f.Add(ui::Kind::CheckBox, "AddSizVal");
  addVal.caption = "AddVal";
  Place(addVal, 194, 2, 74, 19);
  Place(f.Add(ui::Kind::CheckBox, "SelUseCode"), 270, 2, 90, 19);
  ui::Control& eighths = f.Add(ui::Kind::CheckBox, "Chk");
  eighths.caption = ".8=1 in";
  Place(eighths, 364, 20, 70, 19);
  ui::Control& current = f.Add(ui::Kind::ComboBox, "ICurrent");
  current.comboStyle = 2;
  Place(current, 364, 1, 68, 19);
  ui::Control& grid = f.Add(ui::Kind::Grid, std::string(grading::kSizeGrid));
  Place(grid, 4, 44, 433, 209);
  ui::Control& colour = f.Add(ui::Kind::Label, "BCpale");
  colour.caption = "BackColor";
  Place(colour, 4, 24, 72, 17);
  for (const char* name : {"InToCm", "CmToIn", "LOAD", "Save", "DelFile", "DelData", "OldData", "UnitLab", "CurrentCode"})
    drafting::MakePictureButton(f.Add(ui::Kind::Image, name));
  Place(f.Get("OldData"), 80, 22, 20, 20);
  ui::Control& old = f.Add(ui::Kind::Label, "OldDatas");
  Place(old, 102, 24, 160, 17);
  Place(f.Get("UnitLab"), 266, 22, 20, 20);
  Place(f.Add(ui::Kind::Label, "UnitLabs"), 288, 24, 70, 17);
  f.Add(ui::Kind::Label, "LabLen").visible = false;
  for (const char* name : kGridButtons) drafting::MakePictureButton(f.Add(ui::Kind::Image, name));
  PlaceStrip(f, f.width);
  f.on.Resize = [&p](ui::Form& form) { ResizeSizeForm(p, form); };
  grid.on.MouseMove = [&p](ui::Control&, ui::MouseEvent&) { FocusKeyboardLineForTypedStep(p); };
  grid.on.KeyDown = [&p](ui::Control&, ui::KeyEvent& e) {
    ui::Control* kbd = KeyboardLineForTypedStep(p);
    if (!kbd || !kbd->on.KeyDown) return;
    FocusKeyboardLineForTypedStep(p);
    kbd->on.KeyDown(*kbd, e);  // Escape, the shortcut keys, the arrows walking the cells
  };
  grid.on.KeyPress = [&p](ui::Control&, int16_t& key) { TypeIntoKeyboardLine(p, key); };

  f.on.Load = [&p](ui::Form& form) {
    command::CancelCommand(p);
    for (int16_t k = 0; k <= 2; ++k) form.Get("NumTpy", k).value = k == p.sizeTable.ActiveSizeTable;
    grading::RefreshSizeForm(p);
    ui::Grid& g = form.Get(grading::kSizeGrid).grid;
    if (g.rows > 1 && g.cols > 1) g.row = g.col = 1;
    p.grading.LastGridCell = {static_cast<int16_t>(g.row), static_cast<int16_t>(g.col)};
    form.Get("OldDatas").caption = g.TextMatrix(g.row, g.col);
    grading::FillSizeCombos(p);
    ResizeSizeForm(p, form);
  };
  f.on.Activate = [&p](ui::Form& form) {
    ResizeSizeForm(p, form);  // the window's frame is known once it is shown
    ShowSizeFormUnits(p);
    form.Get("AddSizVal").value = p.sizeTable.SizeExtrapolate;
    ShowAddValPictures(p, form);
    form.Get("SelUseCode").value = p.sizeTable.UseCodeOption;
    ApplyGridColours(p);
  };
  f.on.Unload = [&p](ui::Form& form, int16_t& cancel) {
    cancel = 1;  // kept for the next opening, with its table and options
    command::CancelCommand(p);
    ui::Hide(Windows(p), form);
    if (ui::Control* bar = geomutil::MainWindowControl(p, "CmmdToolbar");
        bar && static_cast<int16_t>(bar->buttons.size()) >= kSizeToolButton)
      bar->Button(kSizeToolButton).value = 0;
    words::ShowPopupWindow(p, -kSizePopup);
    // The grid's row and column leave the status bar with the window: it
    // shows the cursor (at the next move) and the zoom again.
    if (ui::Control* xy = geomutil::MainWindowControl(p, "XYMess"); xy && xy->panels.size() >= 2) {
      xy->Panel(1).text.clear();
      xy->Panel(2).text = vb::CStr(p.viewScale.CurrentZoom);
    }
  };
  for (int16_t k = 0; k <= 2; ++k)
    f.Get("NumTpy", k).on.Click = [&p, k](ui::Control&) {
      grading::ClearUseCodeOption(p);
      grading::SwitchSizeTable(p, k);
      grading::FillSizeCombos(p);
    };
  f.Get("MixNuTp").on.Click = [&p](ui::Control&) { grading::CombineExtraTables(p); };
  f.Get("AddSizVal").on.Click = [&p](ui::Control& box) {
    p.sizeTable.SizeExtrapolate = static_cast<int16_t>(box.value);
    if (ui::Form* form = SizeForm(p)) ShowAddValPictures(p, *form);
  };
  f.Get("SelUseCode").on.Click = [&p](ui::Control& box) { TickUseCode(p, box); };
  f.Get("Chk").on.Click = [&p](ui::Control& box) {
    p.settings.InchEighthsOption = static_cast<int16_t>(box.value);
    ShowUnitInStatus(p);
    grading::DrawSizeGrid(p);
  };
  current.on.Click = [&p](ui::Control& list) { ChooseCurrentSize(p, list); };
  f.Get("BCpale").on.Click = [&p](ui::Control&) {
    p.grading.GridColourScheme = static_cast<int16_t>((p.grading.GridColourScheme + 1) % 6);
    ApplyGridColours(p);
  };
  f.Get("InToCm").on.Click = [&p](ui::Control&) {
    command::CancelCommand(p);
    if (p.settings.UnitFactor != 25.4f) {
      words::ShowMessage(p, kMsgNotInches);
      return;
    }
    ConvertUnit(p, 2.54f, 10, "cm");
  };
  f.Get("CmToIn").on.Click = [&p](ui::Control&) {
    command::CancelCommand(p);
    if (p.settings.UnitFactor != 10) {
      words::ShowMessage(p, kMsgNotCentimetres);
      return;
    }
    ConvertUnit(p, 1 / 2.54f, 25.4f, "in");
  };
  f.Get("LOAD").on.Click = [&p](ui::Control&) { LoadSizeFile(p); };
  f.Get("Save").on.Click = [&p](ui::Control&) { SaveSizeFile(p); };
  f.Get("DelFile").on.Click = [&p](ui::Control&) { DeleteFile(p); };
  f.Get("DelData").on.Click = [&p](ui::Control&) { ClearCodes(p); };
  for (const char* name : {"OldData", "OldDatas"}) f.Get(name).on.Click = [&p](ui::Control&) { PasteOldCellText(p); };
  for (const char* name : kGridButtons)
    f.Get(name).on.Click = [&p, name](ui::Control&) { grading::RunSizeGridButton(p, name); };
  grid.on.Click = [&p](ui::Control& c) {
    // A new cell after a deletion by block: the table is only changed now.
    if (p.sizeTable.SizeModified == 2) p.sizeTable.SizeModified = 1;
    grading::SizeGridMouseDown(p, c.grid.row, c.grid.col);
    // The press gave the grid the focus: what the user types next, with the
    // mouse still, is the cell's and goes into the keyboard line.
    FocusKeyboardLineForTypedStep(p);
  };
  // The entry modes that walk one row or column keep no block.
  grid.on.MouseUp = [&p](ui::Control& c, ui::MouseEvent&) {
    if (p.grading.GridEntryMode >= 3) c.grid.selRow = c.grid.selCol = -1;
  };
}

}  // namespace

void ApplyGridColours(Program& p) {
  ui::Form* f = SizeForm(p);
  if (!f) return;
  const int16_t scheme = p.grading.GridColourScheme >= 0 && p.grading.GridColourScheme < 6 ? p.grading.GridColourScheme
                                                                                          : int16_t{0};
  ui::Control& grid = f->Get(grading::kSizeGrid);
  grid.backColor = kSchemes[scheme][0];
  // The model's grid has one background; the fixed cells keep the
  // backend's own.
}

void ShowSizeFormUnits(Program& p) {
  ui::Form* f = SizeForm(p);
  if (!f) return;
  ui::Control &eighths = f->Get("Chk"), &name = f->Get("UnitLabs"), &toCm = f->Get("InToCm"), &toIn = f->Get("CmToIn");
  const bool inches = p.settings.UnitFactor == 25.4f;
  eighths.enabled = eighths.visible = inches;
  name.enabled = name.visible = !inches;
  if (!inches) {
    name.caption = p.settings.UnitName;
    toCm.visible = false;
    toIn.visible = true;
    return;
  }
  eighths.top = 20 * ui::kTwipsPerPixel;
  eighths.left = 364 * ui::kTwipsPerPixel;
  toCm.left = toIn.left;
  toCm.top = toIn.top;
  toCm.visible = true;
  toIn.visible = false;
}

void PasteOldCellText(Program& p) {
  ui::Form* f = SizeForm(p);
  ui::Control* kbd = geomutil::MainWindowControl(p, "Kbd");
  if (!f || !kbd) return;
  const std::string old = f->Get("OldDatas").caption;
  const int32_t at = std::clamp<int32_t>(kbd->selStart, 0, static_cast<int32_t>(kbd->text.size()));
  kbd->text.insert(static_cast<size_t>(at), old);
  kbd->selStart = at + static_cast<int32_t>(old.size());
  kbd->selLength = 0;
  const int16_t step = p.command.record.CurrentStep;
  const int16_t kind = step >= 1 && step <= command::kMaxSteps ? p.command.record.StepKinds[static_cast<size_t>(step - 1)]
                                                               : int16_t{0};
  if (Windows(p).focus != kbd && kind >= 2 && kind <= 5) ui::SetFocus(Windows(p), *kbd);
}

void RegisterSizeForm(Program& p) {
  ui::Ui& u = Windows(p);
  if (u.designs.contains(grading::kSizeForm)) return;
  ui::Register(u, std::string(grading::kSizeForm), [&p](ui::Form& f) { Design(p, f); });
}

}  // namespace tamsu::shell
