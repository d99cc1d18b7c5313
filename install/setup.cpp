// install: the setup sequence and the shortcuts (install.h).
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <string>
#include <system_error>

#include "install/install.h"
#include "platform/desktop_entry.h"
#include "platform/paths.h"
#include "platform/picture_size.h"
#include "platform/system.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace install {

namespace ui = platform::ui;
namespace fs = std::filesystem;

namespace {

// The last box names at most this many failures, then how many more.
constexpr size_t kFailuresShown = 20;

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// One program a shortcut starts.
struct Shortcut {
  const char* file;          // the entry's file name
  const char* name;          // shown under its icon
  int16_t comment;           // its tool tip
  std::string_view program;  // Windows path of the installed program
  std::string_view folder;   // its working folder
  int row;                   // the row of InstallFolderTable that copies it
  const char* icon;          // in the icon folder
};
const Shortcut kTamsu{"Tamsu.desktop", "Tamsu", kWordTamsuComment, kTamsuProgram, kTamsuFolder, 17, "Tamsu.png"};
const Shortcut kVudo{"Vudo.desktop", "Vudo", kWordVudoComment, kVudoProgram, kVudoFolder, 20, "Vudo.png"};

// A shortcut is made only to a program this run copied (or found as new as
// the source's): its folder was read, its file was not refused, and it is
// on the disk as a program.
// The program's file: its own name in its folder (the folder Vudo beside
// the program vudo differs only in case).
fs::path ProgramFile(const Shortcut& s) {
  return platform::HostPath(s.folder) / ui::FileTitle(s.program);
}

bool ProgramCopied(Installer& in, const Shortcut& s) {
  if (in.failedRows.count(s.row) || in.failedTargets.count(Upper(s.program))) return false;
  const fs::path p = ProgramFile(s);
  std::error_code ec;
  return fs::is_regular_file(p, ec) && ::access(p.c_str(), X_OK) == 0;
}

bool Wanted(Installer& in, const Shortcut& s) {
  switch (ChosenPart(in)) {
    case Part::Tamsu: return &s == &kTamsu;
    case Part::Vudo: return &s == &kVudo;
    default: return true;
  }
}

// An absolute host path (the drive settings may be relative).
fs::path Absolute(const fs::path& p) {
  std::error_code ec;
  const fs::path a = fs::absolute(p, ec);
  return ec ? p : a.lexically_normal();
}

platform::DesktopEntry EntryOf(const Shortcut& s) {
  platform::DesktopEntry e;
  e.name = s.name;
  e.comment = std::string(EnglishWord(s.comment));
  const std::string program = Absolute(ProgramFile(s)).string();
  // The program finds its drive C only by the setting, so an entry for a
  // drive C other than the default one carries it.
  const char* setting = std::getenv("PROTAMSU_DRIVE_C");
  const char* home = std::getenv("HOME");
  const fs::path drive = Absolute(platform::DriveRoot('C'));
  const bool byDefault = !setting || !*setting || (home && drive == Absolute(fs::path(home) / ".protamsu/drive_c"));
  if (byDefault) e.command = {program};
  else e.command = {"env", "PROTAMSU_DRIVE_C=" + drive.string(), program};
  e.workingFolder = Absolute(platform::HostPath(s.folder));
  e.icon = Absolute(platform::HostPath(std::string(kIconFolder) + s.icon));
  return e;
}

bool MakeFolder(const fs::path& folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
  return fs::is_directory(folder, ec);
}

void WriteShortcut(Installer& in, const Shortcut& s, const fs::path& folder, bool executable) {
  const fs::path file = folder / s.file;
  std::string why;
  if (!platform::WriteDesktopEntry(file, EntryOf(s), executable, &why))
    in.failures.push_back(std::string(WordText(in, kWordShortcutFailed)) + file.string());
}

void LnkCreate(Installer& in, const Shortcut& s, const fs::path& desktop) {
  if (!ProgramCopied(in, s)) {
    in.failures.push_back(std::string(WordText(in, kWordNoProgram)) + std::string(s.program));
    return;
  }
  WriteShortcut(in, s, desktop, true);
}

// The desktop folder, made when it is missing; empty (and named as a
// failure) when it is not known or cannot be made.
fs::path DesktopFolder(Installer& in) {
  const fs::path desktop = platform::GetSpecialFolderPath(platform::kFolderDesktop);
  if (desktop.empty()) {
    in.failures.push_back(std::string(WordText(in, kWordNoDesktop)));
    return {};
  }
  if (!MakeFolder(desktop)) {
    in.failures.push_back(std::string(WordText(in, kWordFolderFailed)) + desktop.string());
    return {};
  }
  return desktop;
}

}  // namespace

void TamsuLnkCreate(Installer& in, const fs::path& desktop) { LnkCreate(in, kTamsu, desktop); }

void MarkerLnkCreate(Installer& in, const fs::path& desktop) { LnkCreate(in, kVudo, desktop); }

void MakeDesktopShortcuts(Installer& in) {
  // Which programs lack a copy is told once, here, even without a desktop.
  const fs::path desktop = DesktopFolder(in);
  for (const Shortcut* s : {&kTamsu, &kVudo}) {
    if (!Wanted(in, *s)) continue;
    if (!desktop.empty()) (s == &kTamsu ? TamsuLnkCreate : MarkerLnkCreate)(in, desktop);
    else if (!ProgramCopied(in, *s))
      in.failures.push_back(std::string(WordText(in, kWordNoProgram)) + std::string(s->program));
  }
}

void MakeStartMenuGroup(Installer& in) {
  const fs::path programs = platform::GetSpecialFolderPath(platform::kFolderPrograms);
  if (programs.empty()) {
    in.failures.push_back(std::string(WordText(in, kWordNoMenuFolder)));
    return;
  }
  const fs::path group = programs / kGroupFolder;
  if (!MakeFolder(group)) {
    in.failures.push_back(std::string(WordText(in, kWordFolderFailed)) + group.string());
    return;
  }
  // The group holds the same entries as the desktop, written there itself,
  // so that it does not depend on the desktop's copies.
  for (const Shortcut* s : {&kTamsu, &kVudo})
    if (Wanted(in, *s) && ProgramCopied(in, *s)) WriteShortcut(in, *s, group, false);
}

void SetupSequence(Installer& in) {
  if (!FindInstallCd(in)) return;
  ui::Form& sel = ui::Load(in.ui, kSelWindow);
  ui::Hide(in.ui, sel);

  ui::Form& back = ui::Load(in.ui, kBackGndWindow);
  ui::Control& picture = back.Get("Picture1");
  picture.picture = in.SourceRoot + (in.SourceSubPath.empty() ? "" : in.SourceSubPath + "\\") +
                    "ProTamsu\\DazEdev\\Picture\\Install.jpg";
  // The box sizes itself to its picture, so the picture shows whole; one
  // that cannot be read leaves the box as designed.
  if (int32_t w = 0, h = 0; platform::PictureSizePixels(platform::HostPath(picture.picture), w, h))
    ui::Move(in.ui, picture, picture.left, picture.top, static_cast<float>(w) * ui::kTwipsPerPixel,
             static_cast<float>(h) * ui::kTwipsPerPixel);
  picture.visible = true;
  for (int16_t i = 0; i < 8; ++i) back.Get("Label2", i).visible = true;
  ui::Refresh(in.ui);

  ui::Form& copy = ui::Load(in.ui, kCopyWindow);
  copy.topmost = true;
  ui::Move(in.ui, copy, back.Get("Label2", 0).left, picture.top + picture.height - 1995, 6000, 1995);
  ui::Show(in.ui, copy);
  InstallFiles(in);
  MakeDesktopShortcuts(in);
  MakeStartMenuGroup(in);

  if (in.failures.empty()) {
    in.dialogs.MessageBox(WordText(in, kWordComplete), ui::kOkOnly + ui::kInformation, WordText(in, kWordTitle));
    EndInstall(in, 0);
    return;
  }
  std::string text(WordText(in, kWordNotComplete));
  for (size_t i = 0; i < in.failures.size() && i < kFailuresShown; ++i) text += "\r\n" + in.failures[i];
  if (in.failures.size() > kFailuresShown)
    text += "\r\n" + std::string(WordText(in, kWordMoreFailures)) + std::to_string(in.failures.size() - kFailuresShown);
  in.dialogs.MessageBox(text, ui::kOkOnly + ui::kExclamation, WordText(in, kWordTitle));
  EndInstall(in, 1);
}

}  // namespace install
