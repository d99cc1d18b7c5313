// install: the folder tree and the copy step (install.h).
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <string>
#include <system_error>

#include "install/install.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace install {

namespace ui = platform::ui;
namespace fs = std::filesystem;

const FolderRow InstallFolderTable[kFolderRows] = {
    {"ProTamsu", "ProTamsu", "ProTamsu", nullptr, Group::Common},
    {"ProTamsu\\DazEdev", "ProTamsu\\DazEdev", "ProTamsu\\DazEdev", nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Icon", "ProTamsu\\DazEdev\\Icon", "ProTamsu\\DazEdev\\Icon", nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Menu", "ProTamsu\\DazEdev\\TaiwanMenu", "ProTamsu\\DazEdev\\ChinaMenu", nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Menu\\CadMenu", "ProTamsu\\DazEdev\\TaiwanMenu\\TaiwanCadMenu",
     "ProTamsu\\DazEdev\\ChinaMenu\\ChinaCadMenu", nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Message", "ProTamsu\\DazEdev\\Message", "ProTamsu\\DazEdev\\Message", nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Picture", "ProTamsu\\DazEdev\\Picture", "ProTamsu\\DazEdev\\Picture", nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Dora", "ProTamsu\\DazEdev\\Dora", "ProTamsu\\DazEdev\\Dora", nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Dora\\PlotSource", "ProTamsu\\DazEdev\\Dora\\PlotSource", "ProTamsu\\DazEdev\\Dora\\PlotSource",
     nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Poly", "ProTamsu\\DazEdev\\Poly", "ProTamsu\\DazEdev\\Poly", nullptr, Group::Common},
    {"ProTamsu\\DazEdev\\Setup", "ProTamsu\\DazEdev\\TaiwanSetup", "ProTamsu\\DazEdev\\ChinaSetup", nullptr, Group::Common},
    {"ProTamsu\\ProTool", "ProTamsu\\ProTool", "ProTamsu\\ProTool", nullptr, Group::Common},
    {"ProTamsu\\Temp", "ProTamsu\\Temp", "ProTamsu\\Temp", nullptr, Group::Common},
    {"Riredovi", "Riredovi", "Riredovi", nullptr, Group::Outside},
    {"Riredovi\\System", "Riredovi\\System", "Riredovi\\System", nullptr, Group::Outside},
    {"Riredovi\\System\\Mparam", "Riredovi\\System\\Mparam", "Riredovi\\System\\Mparam", nullptr, Group::Outside},
    {"ProTamsu\\Kavrel", "ProTamsu\\Kavrel", "ProTamsu\\Kavrel", nullptr, Group::Pattern},
    {"ProTamsu\\Kavrel\\Cad", "ProTamsu\\Kavrel\\TaiwanCad", "ProTamsu\\Kavrel\\ChinaCad", nullptr, Group::Pattern},
    {"ProTamsu\\Kavrel\\Demo", "ProTamsu\\Kavrel\\TaiwanDemo", "ProTamsu\\Kavrel\\ChinaDemo",
     "ProTamsu\\Kavrel\\EnglishDemo", Group::Pattern},
    {"ProTamsu\\Pelvo", "ProTamsu\\Pelvo", "ProTamsu\\Pelvo", nullptr, Group::Marker},
    {"ProTamsu\\Pelvo\\Vudo", "ProTamsu\\Pelvo\\TaiwanMark", "ProTamsu\\Pelvo\\ChinaMark", nullptr, Group::Marker},
    {"ProTamsu\\DazEdev\\cHelp", "ProTamsu\\DazEdev\\TaiwanHelp", "ProTamsu\\DazEdev\\ChinaHelp", nullptr, Group::Help},
    {"ProTamsu\\DazEdev\\eHelp", "ProTamsu\\DazEdev\\eHelp", "ProTamsu\\DazEdev\\eHelp", nullptr, Group::Help},
    {"ProTamsu\\DazEdev\\Example", "ProTamsu\\DazEdev\\Example", "ProTamsu\\DazEdev\\Example", nullptr, Group::Help},
};

std::string SourceFolderOf(int row, int32_t locale) {
  const FolderRow& r = InstallFolderTable[row - 1];
  if (locale == 1028) return r.taiwan;
  if (locale != 2052 && r.english) return r.english;
  return r.china;
}

std::vector<int> CopyPlan(Part part, bool help, bool outside) {
  std::vector<int> rows;
  for (int row = 1; row <= kFolderRows; ++row) {
    switch (InstallFolderTable[row - 1].group) {
      case Group::Common: rows.push_back(row); break;
      case Group::Outside: if (outside) rows.push_back(row); break;
      case Group::Pattern: if (part != Part::Vudo) rows.push_back(row); break;
      case Group::Marker: if (part != Part::Tamsu) rows.push_back(row); break;
      case Group::Help: if (help) rows.push_back(row); break;
    }
  }
  return rows;
}

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The outside plot program's folders are Install's only while that program
// is set up on this machine.
bool OutsideProgramSetUp() {
  std::string why;
  return !platform::FindWindowsProgram("ZEDEdod.exe", &why).empty();
}

void Fail(Installer& in, int16_t word, const std::string& what) {
  in.failures.push_back(std::string(WordText(in, word)) + what);
}

void MoveBar(Installer& in, float step) {
  ui::Form* f = ui::FindForm(in.ui, kCopyWindow);
  if (!f) return;
  ui::Control& bar = f->Get("ProgressBar1");
  in.progress = std::min(in.progress + step, static_cast<float>(bar.max));
  bar.value = std::clamp(static_cast<int32_t>(in.progress), bar.min, bar.max);
}

// The date and time of a file's last change, and its size, as frmConflict shows them.
std::string DateText(const struct stat& st) {
  std::tm local{};
  const time_t t = st.st_mtim.tv_sec;
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// The length in KB, "#,##0.00 KB".
std::string SizeText(const struct stat& st) {
  char digits[40];
  std::snprintf(digits, sizeof digits, "%.2f", static_cast<double>(st.st_size) / 1024.0);
  std::string whole = digits;
  const size_t point = whole.find('.');
  std::string out = whole.substr(point);
  for (size_t i = point, n = 0; i > 0; --i, ++n) {
    if (n > 0 && n % 3 == 0) out.insert(out.begin(), ',');
    out.insert(out.begin(), whole[i - 1]);
  }
  return out + " KB";
}

// Asks whether an older source file replaces the disk file; true for Yes
// and Yes to all.
bool AskReplace(Installer& in, const std::string& targetFile, const struct stat& source, const struct stat& disk) {
  ui::Form& f = ui::Load(in.ui, kConflictWindow);
  f.Get("lblFileName").caption = targetFile;
  f.Get("lblHDDate").caption = DateText(disk);
  f.Get("lblCDDate").caption = DateText(source);
  f.Get("lblCDSize").caption = SizeText(source);
  f.Get("lblHDSize").caption = SizeText(disk);
  f.topmost = true;
  float left = 0, top = 0;
  if (ui::Form* back = ui::FindForm(in.ui, kBackGndWindow)) {
    left = back->Get("Label2", 0).left;
    top = back->Get("Label2", 0).top;
  }
  ui::Move(in.ui, f, left, top, 6315, 4080);
  in.ConflictAnswer = 0;  // closed without an answer: the disk file stays
  ui::Show(in.ui, f, true);
  return in.ConflictAnswer == 1 || in.ConflictAnswer == 3;
}

// Removes the word files of the Menu folder that the source's Menu folder
// no longer holds.
void RemoveOldWordFiles(Installer& in, const std::string& sourceFolder) {
  std::vector<std::string> source, disk;
  std::string why;
  if (!platform::ListFiles(platform::HostPath(in.SourceRoot + sourceFolder), &source, &why)) return;
  if (!platform::ListFiles(platform::HostPath(kMenuFolder), &disk, &why)) return;
  for (std::string& s : source) s = Upper(s);
  for (const std::string& name : disk) {
    const std::string upper = Upper(name);
    if (upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".MNU") != 0) continue;
    if (std::find(source.begin(), source.end(), upper) != source.end()) continue;
    const std::string path = std::string(kMenuFolder) + name;
    std::error_code ec;
    if (!fs::remove(platform::HostPath(path), ec) || ec) Fail(in, kWordWordFileKept, path);
  }
}

}  // namespace

bool CopyOneFile(Installer& in, const std::string& sourceFile, const std::string& targetFile) {
  const fs::path source = platform::HostPath(sourceFile);
  fs::path target = platform::HostPath(targetFile);
  // A file never takes the place of a folder whose name differs only in
  // case (the program vudo beside the folder Vudo): it gets its own name.
  std::error_code ec;
  if (fs::is_directory(target, ec)) target = target.parent_path() / ui::FileTitle(targetFile);
  struct stat from {}, to {};
  if (::stat(source.c_str(), &from) != 0) return false;
  if (::lstat(target.c_str(), &to) == 0) {
    // Times compare by the second, as file times are shown and kept.
    if (from.st_mtim.tv_sec == to.st_mtim.tv_sec) return true;
    if (from.st_mtim.tv_sec < to.st_mtim.tv_sec) {
      if (in.ConflictAnswer == 4) return true;
      if (in.ConflictAnswer != 3 && !AskReplace(in, targetFile, from, to)) return true;
    }
  }
  std::string why;
  return platform::CopyFileKeepingTimes(source, target, &why);
}

namespace {

enum class FolderCopy : uint8_t { Whole, Partial, Unread };

// One source folder's files (below SourceRoot) into C:\ and the disk
// folder, moving the bar by at most `share`.
FolderCopy CopyFolderFiles(Installer& in, const std::string& sourceFolder, const std::string& diskFolder, float share) {
  const std::string from = in.SourceRoot + sourceFolder;
  std::vector<std::string> names;
  std::string why;
  if (!platform::ListFiles(platform::HostPath(from), &names, &why)) {
    Fail(in, kWordSourceFailed, from);
    MoveBar(in, share);
    return FolderCopy::Unread;
  }
  if (names.empty()) {
    MoveBar(in, share);
    return FolderCopy::Whole;
  }
  const float step = share / static_cast<float>(names.size());
  ui::Form& copy = ui::Load(in.ui, kCopyWindow);
  FolderCopy result = FolderCopy::Whole;
  for (const std::string& name : names) {
    ui::Refresh(in.ui);
    const std::string target = "C:\\" + diskFolder + "\\" + name;
    const std::string upper = Upper(name);
    if (upper != "FONTOVA32.DLL" && upper != "VORLIX.DLL" && !CopyOneFile(in, from + "\\" + name, target)) {
      Fail(in, kWordFileFailed, target);
      in.failedTargets.insert(Upper(target));
      result = FolderCopy::Partial;
    }
    copy.Get("StatusBar1").Panel(1).text = target;
    MoveBar(in, step);
  }
  return result;
}

}  // namespace

void InstallFiles(Installer& in) {
  ui::Form& sel = ui::Load(in.ui, kSelWindow);
  if (in.SourceDriveType != 0) {
    in.SourceSubPath.clear();
  } else if (const std::string path = sel.Get("PathDirName").text; path.size() > 3) {
    in.SourceRoot = path.substr(0, 3);
    in.SourceSubPath = path.substr(3);
  } else {
    const ui::Control& drives = sel.Get("SelDrive");
    in.SourceRoot = (drives.text.empty() ? std::string("C:") : drives.text) + "\\";
    in.SourceSubPath.clear();
  }

  // The whole tree, whatever the choices: the parts not copied have their
  // folders, empty.
  const bool outside = OutsideProgramSetUp();
  std::error_code ec;
  fs::create_directories(platform::DriveRoot('C'), ec);
  for (int row = 1; row <= kFolderRows; ++row) {
    const FolderRow& r = InstallFolderTable[row - 1];
    if (r.group == Group::Outside && !outside) continue;
    const std::string folder = std::string("C:\\") + r.disk;
    const fs::path host = platform::HostPath(folder);
    if (fs::is_directory(host, ec)) continue;
    fs::create_directory(host, ec);
    if (ec || !fs::is_directory(host, ec)) {
      Fail(in, kWordFolderFailed, folder);
      in.failedRows.insert(row);
    }
  }

  // The folders the programs keep their work in, which their dialogs open:
  // made empty where missing, whatever was chosen.
  for (const char* folder : kWorkFolders) {
    const fs::path host = platform::HostPath(folder);
    if (fs::is_directory(host, ec)) continue;
    fs::create_directories(host, ec);
    if (ec || !fs::is_directory(host, ec)) Fail(in, kWordFolderFailed, folder);
  }

  const std::vector<int> plan = CopyPlan(ChosenPart(in), HelpChosen(in), outside);
  ui::Form& copy = ui::Load(in.ui, kCopyWindow);
  ui::Control& bar = copy.Get("ProgressBar1");
  const float share = static_cast<float>(bar.max) / static_cast<float>(plan.size());
  for (int row : plan) {
    ui::Refresh(in.ui);  // the background shows through between folders
    if (in.failedRows.count(row)) {  // its folder could not be made: named already
      MoveBar(in, share);
      continue;
    }
    std::string source = SourceFolderOf(row, in.locale);
    if (!in.SourceSubPath.empty()) source = in.SourceSubPath + "\\" + source;
    const FolderCopy done = CopyFolderFiles(in, source, InstallFolderTable[row - 1].disk, share);
    if (done == FolderCopy::Unread) in.failedRows.insert(row);
    // Old word files go only once the new ones are all in.
    if (done == FolderCopy::Whole && row == kMenuRow) RemoveOldWordFiles(in, source);
  }
  bar.value = bar.max;
  ui::Hide(in.ui, copy);
}

}  // namespace install
