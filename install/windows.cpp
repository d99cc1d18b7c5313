// install: the windows, the start-up, the choice of the source and Cancel
// (install.h).
#include <cctype>
#include <string>
#include <system_error>

#include "install/install.h"
#include "install/install_words.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/system.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace install {

namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {

// The system's highlight colours (VB &H00BBGGRR): the background and its words.
constexpr int32_t kHighlight = 0xD77800;
constexpr int32_t kHighlightText = 0xFFFFFF;

const BuiltinWord* Find(const BuiltinWord* table, size_t count, int16_t record) {
  for (size_t i = 0; i < count; ++i)
    if (table[i].record == record) return &table[i];
  return nullptr;
}

ui::Control& Put(ui::Form& f, ui::Kind kind, std::string name, std::string caption, float left, float top,
                 float width, float height, ui::Control* frame = nullptr, int16_t index = -1) {
  ui::Control& c = f.Add(kind, std::move(name), frame, index);
  c.caption = std::move(caption);
  c.left = left;
  c.top = top;
  c.width = width;
  c.height = height;
  return c;
}

std::string W(const Installer& in, int16_t record) { return std::string(WordText(in, record)); }

// Install's windows have no close box: the user leaves by Cancel or at the
// end, never by closing a window (EndInstall closes them all).
void KeepOpen(ui::Form&, int16_t& cancel) { cancel = 1; }

// ---- frmBackGnd ------------------------------------------------------------

void DesignBackGnd(Installer& in, ui::Form& f) {
  f.caption = W(in, kWordTitle);
  f.borderStyle = ui::BorderStyle::None;
  f.windowState = ui::WindowState::Maximized;
  f.startUp = ui::StartUp::Manual;
  f.backColor = kHighlight;
  f.on.Unload = KeepOpen;
  ui::Control& title = Put(f, ui::Kind::Label, "Label1", W(in, kWordTitle), 240, 0, 9180, 1020);
  title.fontName = "Arial Black";
  title.fontSize = 36;
  ui::Control& picture = Put(f, ui::Kind::PictureBox, "Picture1", "", 1440, 2280, 5850, 6975);
  picture.borderStyle = 0;  // a border would take the picture's edge
  picture.visible = false;
  struct Place { float left, top, width; };
  constexpr Place kCaptions[8] = {{8190, 2310, 3690}, {8640, 2640, 2565}, {8640, 3000, 1410}, {8640, 3360, 2535},
                                  {8190, 4440, 5340}, {8190, 4800, 2145}, {8520, 5280, 3945}, {8520, 5640, 3810}};
  for (int16_t i = 0; i < 8; ++i) {
    const Place& p = kCaptions[i];
    ui::Control& c = Put(f, ui::Kind::Label, "Label2", W(in, static_cast<int16_t>(kWordCaptions + i)), p.left, p.top,
                         p.width, 405, nullptr, i);
    c.fontName = "Arial Black";
    c.fontSize = 14.25f;
    c.visible = false;
  }
  for (auto& c : f.controls) {
    if (c->kind != ui::Kind::Label) continue;
    c->foreColor = kHighlightText;
    c->backColor = kHighlight;
  }
}

// ---- frmSel ----------------------------------------------------------------

// The controls of the choice view and of the folder-selection view.
constexpr const char* kChoiceView[] = {"Frame1", "cmdSetup", "AllOpt", "CadOpt", "MarkOpt", "chkHelp", "cmdCancel"};
constexpr const char* kFolderView[] = {"SelDrive", "SetPathDir", "SetPathOK"};

void ShowView(ui::Form& f, bool folders) {
  for (const char* n : kChoiceView) f.Get(n).visible = !folders;
  for (const char* n : kFolderView) f.Get(n).visible = folders;
}

// "D:\" for "d:" and "D:\Setup" alike.
std::string DriveOf(std::string_view path) {
  if (path.size() < 2 || path[1] != ':') return "C:\\";
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])))) + ":\\";
}

std::string Parent(const std::string& path) {
  const size_t cut = path.find_last_of('\\');
  if (cut == std::string::npos || cut <= 2) return DriveOf(path);
  return path.substr(0, cut);
}

std::string Child(const std::string& path, const std::string& name) {
  return path.back() == '\\' ? path + name : path + "\\" + name;
}

// The folder list: the folder shown first, then ".." below a drive root,
// then its sub-folders in name order (hidden ones left out).
void FillFolderList(Installer& in, ui::Control& list) {
  ui::ClearList(list);
  ui::AddItem(list, in.DirPath);
  if (in.DirPath.size() > 3) ui::AddItem(list, "..");
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(platform::HostPath(in.DirPath), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    std::error_code kind;
    if (!name.empty() && name[0] != '.' && it->is_directory(kind)) names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  for (std::string& n : names) ui::AddItem(list, std::move(n));
  list.listIndex = 0;
}

void FillDriveList(Installer& in, ui::Control& drives) {
  ui::ClearList(drives);
  int32_t current = 0;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (platform::DriveType(letter) == platform::kDriveNoRootDir) continue;
    if (DriveOf(in.DirPath)[0] == letter) current = static_cast<int32_t>(drives.items.size());
    ui::AddItem(drives, std::string(1, static_cast<char>(std::tolower(letter))) + ":");
  }
  if (!drives.items.empty()) {
    drives.listIndex = current;
    drives.text = drives.items[static_cast<size_t>(current)];
  }
}

void DesignSel(Installer& in, ui::Form& f) {
  f.caption = W(in, kWordSelCaption);
  f.borderStyle = ui::BorderStyle::FixedDialog;
  f.startUp = ui::StartUp::Manual;
  f.on.Unload = KeepOpen;
  auto font = [](ui::Control& c, float size) {
    c.fontName = "Arial";
    c.fontSize = size;
    return &c;
  };
  ui::Control& frame = *font(Put(f, ui::Kind::Frame, "Frame1", W(in, kWordSelectDrive), 60, 0, 6855, 885), 11.25f);
  ui::Control& cd = *font(Put(f, ui::Kind::OptionButton, "CDROMOpt", W(in, kWordCdRom), 120, 300, 1875, 255, &frame), 9);
  cd.value = 1;
  ui::Control& select = *font(Put(f, ui::Kind::OptionButton, "SelectOpt", W(in, kWordSelect), 120, 570, 855, 255, &frame), 9);  // up to the path box
  font(Put(f, ui::Kind::TextBox, "PathDirName", "", 990, 570, 5805, 240, &frame), 9);
  ui::Control& setup = Put(f, ui::Kind::CommandButton, "cmdSetup", W(in, kWordSetup), 480, 960, 1335, 1215);
  font(Put(f, ui::Kind::OptionButton, "AllOpt", W(in, kWordAll), 2370, 1110, 2265, 255), 9)->value = 1;
  font(Put(f, ui::Kind::OptionButton, "CadOpt", W(in, kWordTamsu), 2370, 1440, 2265, 255), 9);
  font(Put(f, ui::Kind::OptionButton, "MarkOpt", W(in, kWordVudo), 2370, 1770, 2265, 255), 9);
  font(Put(f, ui::Kind::CheckBox, "chkHelp", W(in, kWordHelp), 2385, 2250, 2985, 325), 9.75f);
  ui::Control& cancel = *font(Put(f, ui::Kind::CommandButton, "cmdCancel", W(in, kWordCancel), 3480, 2910, 1575, 375), 9);
  ui::Control& drives = Put(f, ui::Kind::ComboBox, "SelDrive", "", 180, 180, 1185, 345);
  drives.comboStyle = 2;
  drives.visible = false;
  ui::Control& dirs = Put(f, ui::Kind::ListBox, "SetPathDir", "", 1800, 180, 4395, 2895);
  dirs.visible = false;
  ui::Control& ok = *font(Put(f, ui::Kind::CommandButton, "SetPathOK", W(in, kWordOk), 1800, 3180, 1005, 300), 9);
  ok.visible = false;

  select.on.Click = [&in](ui::Control& c) {
    ui::Form& w = *c.form;
    in.SourceDriveType = 0;
    if (in.DirPath.empty()) in.DirPath = "D:\\";  // the CD's drive: a copy of it is what is looked for
    FillDriveList(in, w.Get("SelDrive"));
    FillFolderList(in, w.Get("SetPathDir"));
    ui::Move(in.ui, w.Get("SelDrive"), 180, 180, 1185, 345);
    ui::Move(in.ui, w.Get("SetPathDir"), 1800, 180, 4395, 2895);
    ShowView(w, true);
  };
  drives.on.Click = [&in](ui::Control& c) {
    if (c.listIndex < 0) return;
    const std::string drive = DriveOf(c.items[static_cast<size_t>(c.listIndex)]);
    if (DriveOf(in.DirPath) == drive) return;
    in.DirPath = drive;
    FillFolderList(in, c.form->Get("SetPathDir"));
  };
  dirs.on.DblClick = [&in](ui::Control& c) {
    if (c.listIndex <= 0) return;
    const std::string& item = c.items[static_cast<size_t>(c.listIndex)];
    in.DirPath = item == ".." ? Parent(in.DirPath) : Child(in.DirPath, item);
    FillFolderList(in, c);
  };
  ok.on.Click = [&in](ui::Control& c) {
    ui::Form& w = *c.form;
    w.Get("PathDirName").text = in.DirPath;
    ShowView(w, false);
  };
  cd.on.Click = [&in](ui::Control& c) {
    for (const char* n : kFolderView) c.form->Get(n).visible = false;
    in.SourceDriveType = platform::kDriveCdRom;
  };
  cancel.on.Click = [&in](ui::Control& c) {
    ui::Form& w = *c.form;
    ui::Hide(in.ui, w);
    const int16_t answer =
        in.dialogs.MessageBox(WordText(in, kWordAbort), ui::kYesNo + ui::kExclamation, WordText(in, kWordTitle));
    if (answer == ui::kAnswerYes) EndInstall(in, 1);
    else ui::Show(in.ui, w);
  };
  setup.on.Click = [&in](ui::Control&) { SetupSequence(in); };

  f.on.Load = [&in](ui::Form& w) {
    int32_t width = 0, height = 0;
    in.ui.backend.ScreenSize(width, height);
    w.topmost = true;
    ui::Move(in.ui, w, (static_cast<float>(width) * ui::kTwipsPerPixel - 7080) / 2,
             (static_cast<float>(height) * ui::kTwipsPerPixel - 4095) / 2, 7080, 4095);
    ui::Show(in.ui, ui::Load(in.ui, kBackGndWindow));
    in.SourceDriveType = platform::kDriveCdRom;
  };
}

// ---- frmCopy ---------------------------------------------------------------

void DesignCopy(Installer& in, ui::Form& f) {
  f.caption = W(in, kWordCopyCaption);
  f.borderStyle = ui::BorderStyle::FixedDialog;
  f.startUp = ui::StartUp::Manual;
  f.on.Unload = KeepOpen;
  ui::Control& label = Put(f, ui::Kind::Label, "Label1", W(in, kWordCopying), 240, 120, 870, 270);
  label.fontName = "Arial";
  label.fontSize = 12;
  ui::Control& status = Put(f, ui::Kind::StatusBar, "StatusBar1", "", 0, 480, 5880, 375);
  status.panels.push_back({.width = 5880});
  ui::Control& bar = Put(f, ui::Kind::ProgressBar, "ProgressBar1", "", 480, 1080, 4215, 375);
  bar.min = 0;
  bar.max = 1000;
  Put(f, ui::Kind::Label, "Label2", "0%", 120, 1200, 225, 180);
  Put(f, ui::Kind::Label, "Label3", "100%", 4800, 1200, 405, 180);
}

// ---- frmConflict -----------------------------------------------------------

void DesignConflict(Installer& in, ui::Form& f) {
  f.caption = "";
  f.borderStyle = ui::BorderStyle::FixedDialog;
  f.startUp = ui::StartUp::Manual;
  struct Row { const char* name; std::string caption; float left, top, width; };
  const Row kRows[] = {
      {"lblFileName", "", 240, 240, 4935},          {"Label3", W(in, kWordOlder), 600, 630, 4695},
      {"Label1", W(in, kWordCdFile), 600, 1080, 1575}, {"lblCDDate", "", 1440, 1320, 4575},
      {"lblCDSize", "", 1440, 1560, 4575},          {"Label2", W(in, kWordHdFile), 600, 1920, 1575},
      {"lblHDDate", "", 1440, 2280, 4575},          {"lblHDSize", "", 1440, 2520, 4575},
  };
  for (const Row& r : kRows) Put(f, ui::Kind::Label, r.name, r.caption, r.left, r.top, r.width, 255);
  // The question is the widest line: it starts further left to fit in one.
  ui::Control& question = f.Get("Label3");
  question.foreColor = 0x0000FF;
  question.left = 240;
  question.width = 5835;
  struct Button { const char* name; int16_t word; float left; int16_t answer; };
  constexpr Button kButtons[] = {{"cmdYes", kWordYes, 720, 1}, {"cmdNo", kWordNo, 1920, 2},
                                 {"cmdYesAll", kWordYesAll, 3120, 3}, {"cmdNoAll", kWordNoAll, 4320, 4}};
  for (const Button& b : kButtons) {
    const int16_t answer = b.answer;
    Put(f, ui::Kind::CommandButton, b.name, W(in, b.word), b.left, 3000, 1095, 375).on.Click =
        [&in, answer](ui::Control& c) {
          in.ConflictAnswer = answer;
          ui::Hide(in.ui, *c.form);
        };
  }
  for (auto& c : f.controls) {
    c->fontName = in.chinese ? "\xB7s\xB2\xD3\xA9\xFA\xC5\xE9" : "Arial";  // 新細明體 in Big5
    c->fontSize = 9.75f;
  }
  f.on.Unload = KeepOpen;  // only its four buttons close it
}

}  // namespace

// ---- Words -------------------------------------------------------------------

std::string_view EnglishWord(int16_t record) {
  const BuiltinWord* w = Find(kEnglishWords, kEnglishWordCount, record);
  return w ? w->text : "";
}

std::string_view WordText(const Installer& in, int16_t record) {
  if (!in.chinese) return EnglishWord(record);
  const BuiltinWord* w = Find(kChineseWords, kChineseWordCount, record);
  return w ? w->text : "";
}

Installer::Installer(ui::Ui& u, ui::Dialogs& d)
    : ui(u), dialogs(d), locale(platform::SystemLocaleId()), chinese(locale == 1028 || locale == 2052) {}

void RegisterInstallWindows(Installer& in) {
  in.ui.codePage = in.chinese ? 950 : 1252;
  ui::Register(in.ui, std::string(kBackGndWindow), [&in](ui::Form& f) { DesignBackGnd(in, f); });
  ui::Register(in.ui, std::string(kSelWindow), [&in](ui::Form& f) { DesignSel(in, f); });
  ui::Register(in.ui, std::string(kCopyWindow), [&in](ui::Form& f) { DesignCopy(in, f); });
  ui::Register(in.ui, std::string(kConflictWindow), [&in](ui::Form& f) { DesignConflict(in, f); });
}

void StartInstall(Installer& in) { ui::Show(in.ui, ui::Load(in.ui, kSelWindow)); }

void EndInstall(Installer& in, int code) {
  in.ended = true;
  in.exitCode = code;
  for (const char* name : {"frmConflict", "frmCopy", "frmSel", "frmBackGnd"})
    if (ui::Form* f = ui::FindForm(in.ui, name)) {
      f->on.Unload = nullptr;
      ui::Unload(in.ui, *f);
    }
  in.ui.backend.Quit(code);
}

Part ChosenPart(Installer& in) {
  ui::Form& f = ui::Load(in.ui, kSelWindow);
  if (f.Get("CadOpt").value == 1) return Part::Tamsu;
  if (f.Get("MarkOpt").value == 1) return Part::Vudo;
  return Part::All;
}

bool HelpChosen(Installer& in) { return ui::Load(in.ui, kSelWindow).Get("chkHelp").value == 1; }

bool FindInstallCd(Installer& in) {
  if (in.SourceDriveType == 0) return true;
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    if (platform::DriveType(letter) != in.SourceDriveType) continue;
    in.SourceRoot = std::string(1, letter) + ":\\";
    // A drive whose folder is missing or cannot be read holds no disc: ask
    // for it at once, as for a drive that cannot be read.
    std::vector<std::string> files;
    std::string why;
    if (!platform::ListFiles(platform::HostPath(in.SourceRoot), &files, &why)) break;
    std::error_code ec;
    if (fs::is_directory(platform::HostPath(in.SourceRoot + "ProTamsu"), ec)) return true;
  }
  // No CD-ROM drive holds the suite: the same question.
  ui::Form& sel = ui::Load(in.ui, kSelWindow);
  ui::Hide(in.ui, sel);
  const int16_t answer =
      in.dialogs.MessageBox(WordText(in, kWordInsertCd), ui::kOkCancel + ui::kQuestion, WordText(in, kWordTitle));
  if (answer == ui::kAnswerOk) ui::Show(in.ui, sel);
  else EndInstall(in, 1);
  return false;
}

}  // namespace install
