// Install driven as its user drives it, on a temporary drive C, temporary
// XDG folders and a CD as drive D: the built CD folder for whole
// installations, small CDs of the tests' own for the copy rule, the locale
// variants and the faults.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>

#include "install/install.h"
#include "platform/desktop_entry.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/ui_test_backend.h"
#include "testing/full_disk.h"
#include "testing/temp_drive.h"

namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace uit = platform::ui::test;
using protamsu::testing::TempDrive;
using install::Part;

// Sets variables for a test and puts them back after it.
struct Env {
  std::vector<std::pair<std::string, std::optional<std::string>>> saved;
  void Set(const std::string& name, std::optional<std::string> value) {
    const char* old = std::getenv(name.c_str());
    saved.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
    if (value) ::setenv(name.c_str(), value->c_str(), 1);
    else ::unsetenv(name.c_str());
  }
  ~Env() {
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
      if (it->second) ::setenv(it->first.c_str(), it->second->c_str(), 1);
      else ::unsetenv(it->first.c_str());
  }
};

void SetTime(const fs::path& p, time_t seconds) {
  const struct timespec t[2] = {{seconds, 0}, {seconds, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, p.c_str(), t, 0), 0) << p;
}

struct stat Stat(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  return st;
}

// Every file under a folder, by its path from there, with what tells one
// version of it from another.
std::map<std::string, platform::FileIdentity> Tree(const fs::path& root) {
  std::map<std::string, platform::FileIdentity> files;
  for (const auto& e : fs::recursive_directory_iterator(root))
    if (e.is_regular_file()) files[fs::relative(e.path(), root).string()] = platform::IdentityOf(e.path().string());
  return files;
}

std::set<std::string> Names(const fs::path& folder) {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec))
    if (e.is_regular_file()) names.insert(e.path().filename().string());
  return names;
}

std::string Validate(const fs::path& file) {
  const std::string command = "desktop-file-validate '" + file.string() + "' 2>&1";
  FILE* p = ::popen(command.c_str(), "r");
  if (!p) return "desktop-file-validate cannot be started";
  std::string out;
  char buf[512];
  while (size_t n = std::fread(buf, 1, sizeof buf, p)) out.append(buf, n);
  const int status = ::pclose(p);
  if (!WIFEXITED(status) || WEXITSTATUS(status) == 127) return "desktop-file-validate is not installed: " + out;
  if (WEXITSTATUS(status) != 0 && out.empty()) out = "invalid";
  return out;
}

std::string Key(const std::string& entry, const std::string& key) {
  std::istringstream in(entry);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return {};
}

// The source folders of the folder table, every variant.
std::set<std::string> SourceFolders() {
  std::set<std::string> folders;
  for (const install::FolderRow& r : install::InstallFolderTable)
    for (const char* f : {r.taiwan, r.china, r.english})
      if (f) {
        std::string s = f;
        for (char& c : s) c = c == '\\' ? '/' : c;
        folders.insert(s);
      }
  return folders;
}

std::string Slashes(std::string s) {
  for (char& c : s) c = c == '\\' ? '/' : c;
  return s;
}

struct InstallTest : ::testing::Test {
  TempDrive c{"install_c"};
  TempDrive home{"install_home", {}, 'H'};
  std::optional<TempDrive> d;  // the CD of the test, when it makes one
  Env env;
  uit::TestUi t;
  std::unique_ptr<install::Installer> in;

  void SetUp() override {
    env.Set("HOME", home.Root().string());
    env.Set("XDG_DESKTOP_DIR", (home.Root() / "Desktop").string());
    env.Set("XDG_DATA_HOME", (home.Root() / "share").string());
    env.Set("XDG_CONFIG_HOME", (home.Root() / "config").string());
    env.Set("PROTAMSU_CDROM", std::nullopt);
    env.Set("PROTAMSU_PROGRAM_ZEDEDOD", std::nullopt);
    env.Set("LC_ALL", "en_US.UTF-8");
  }
  void TearDown() override {
    in.reset();
    EXPECT_TRUE(t.windows.failures.empty()) << t.windows.failures.front();
    EXPECT_EQ(t.windows.Unanswered(), 0u);
  }

  // A small CD: every source folder, empty, plus `files` (path from the CD
  // root: bytes); programs under Kavrel and Pelvo are made executable.
  void MakeCd(const std::map<std::string, std::string>& files = {}) {
    d.emplace("install_d", std::initializer_list<std::string_view>{}, 'D');
    for (const std::string& f : SourceFolders()) fs::create_directories(d->Root() / f);
    for (const auto& [path, bytes] : files) {
      d->Put(path, bytes);
      if (path.find("Kavrel/tamsu") != std::string::npos || path.find("Pelvo/vudo") != std::string::npos)
        fs::permissions(d->Root() / path, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec);
    }
  }
  void UseCdImage() { env.Set("PROTAMSU_DRIVE_D", PROTAMSU_CD_IMAGE); }

  void Start() {
    in = std::make_unique<install::Installer>(t.ui, t.windows);
    install::RegisterInstallWindows(*in);
    install::StartInstall(*in);
  }
  ui::Form& Sel() { return *ui::FindForm(t.ui, install::kSelWindow); }
  void Choose(Part part, bool help) {
    const char* option = part == Part::All ? "AllOpt" : part == Part::Tamsu ? "CadOpt" : "MarkOpt";
    uit::Click(t.ui, Sel().Get(option));
    if ((Sel().Get("chkHelp").value == 1) != help) uit::Click(t.ui, Sel().Get("chkHelp"));
  }
  void PressSetup() { uit::Click(t.ui, Sel().Get("cmdSetup")); }
  // The last box's text.
  std::string LastBox() const {
    for (auto it = t.windows.log.rbegin(); it != t.windows.log.rend(); ++it)
      if (it->kind == "message") return it->text;
    return {};
  }
  fs::path Desktop() const { return home.Root() / "Desktop"; }
  fs::path Group() const { return home.Root() / "share/applications/Tamsu System"; }
  // Answers the next conflict question with the button `button`.
  void Answer(const char* button, std::string* fileShown = nullptr) {
    t.windows.ExpectModal(std::string(install::kConflictWindow), [this, button, fileShown](ui::Form& f) {
      if (fileShown) *fileShown = f.Get("lblFileName").caption;
      uit::Click(t.ui, f.Get(button));
    });
  }
};

// ---- Start-up, Cancel and the source ------------------------------------------

TEST_F(InstallTest, StartsWithTheCdAllAndNoHelpCentredOverTheBackground) {
  MakeCd();
  Start();
  ui::Form& sel = Sel();
  EXPECT_TRUE(sel.visible);
  EXPECT_TRUE(sel.topmost);
  EXPECT_EQ(sel.left, (1280 * 15 - 7080) / 2.0f);
  EXPECT_EQ(sel.top, (1024 * 15 - 4095) / 2.0f);
  EXPECT_EQ(sel.width, 7080);
  EXPECT_EQ(sel.height, 4095);
  EXPECT_EQ(sel.Get("CDROMOpt").value, 1);
  EXPECT_EQ(sel.Get("AllOpt").value, 1);
  EXPECT_EQ(sel.Get("chkHelp").value, 0);
  EXPECT_EQ(sel.Get("AllOpt").caption, "Install All");
  EXPECT_EQ(sel.Get("CadOpt").caption, "Install Tamsu");
  EXPECT_EQ(sel.Get("MarkOpt").caption, "Install Vudo");
  EXPECT_FALSE(sel.Get("SelDrive").visible);
  ui::Form* back = ui::FindForm(t.ui, install::kBackGndWindow);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(back->visible);
  EXPECT_EQ(back->windowState, ui::WindowState::Maximized);
  EXPECT_EQ(back->caption, "ProTamsu Setup");
  EXPECT_EQ(back->Get("Label1").caption, "ProTamsu Setup");
  EXPECT_EQ(back->Get("Label2", 0).caption, "Computer Aided Design");
  EXPECT_EQ(back->Get("Label2", 7).caption, "Dart, Seam, Notch etc.");
  for (const ui::Control* c : {&back->Get("Label1"), &back->Get("Label2", 7)}) {
    EXPECT_EQ(c->foreColor, 0xFFFFFF) << "white words on the highlight: " << c->name;
    EXPECT_EQ(c->backColor, 0xD77800) << c->name;
  }
  EXPECT_EQ(sel.caption, "Install Software");
  EXPECT_FALSE(back->Get("Picture1").visible);
  for (int16_t i = 0; i < 8; ++i) EXPECT_FALSE(back->Get("Label2", i).visible) << i;
  EXPECT_EQ(in->SourceDriveType, 5);
}

TEST_F(InstallTest, CancelYesEndsWithNothingWrittenAndNoKeepsTheChoices) {
  MakeCd();
  Start();
  Choose(Part::Vudo, true);
  t.windows.ExpectMessage(ui::kAnswerNo, "Do you really want to abort?");
  uit::Click(t.ui, Sel().Get("cmdCancel"));
  EXPECT_FALSE(in->ended);
  EXPECT_TRUE(Sel().visible);
  EXPECT_EQ(Sel().Get("MarkOpt").value, 1);
  EXPECT_EQ(Sel().Get("chkHelp").value, 1);
  EXPECT_EQ(Sel().Get("CDROMOpt").value, 1);

  t.windows.ExpectMessage(ui::kAnswerYes, "Do you really want to abort?");
  uit::Click(t.ui, Sel().Get("cmdCancel"));
  EXPECT_TRUE(in->ended);
  EXPECT_EQ(t.windows.quits, 1);
  EXPECT_EQ(ui::FindForm(t.ui, install::kSelWindow), nullptr);
  EXPECT_EQ(ui::FindForm(t.ui, install::kBackGndWindow), nullptr);
  EXPECT_TRUE(fs::is_empty(c.Root())) << "nothing on drive C";
  EXPECT_FALSE(fs::exists(home.Root() / "Desktop"));
  EXPECT_FALSE(fs::exists(home.Root() / "share"));
}

// A CD-ROM drive without the suite asks for the CD and changes nothing: OK
// goes back to the choice, Cancel ends the program.
TEST_F(InstallTest, ADriveWithoutTheSuiteAsksForTheCdAndWritesNothing) {
  const TempDrive empty("install_empty", {"Other"}, 'E');
  const struct {
    const char* name;
    std::string cdrom;
    std::optional<std::string> driveD;
  } kCases[] = {
      {"D's folder is missing", "D", (c.Root() / "no_such_folder").string()},
      {"no ProTamsu on D", "D", empty.Root().string()},
      {"no CD-ROM drive at all", "", empty.Root().string()},
      {"a drive without the suite, then one without a disc", "EG", (c.Root() / "no_such_folder").string()},
  };
  for (const auto& k : kCases) {
    SCOPED_TRACE(k.name);
    Env local;
    local.Set("PROTAMSU_CDROM", k.cdrom);
    local.Set("PROTAMSU_DRIVE_D", k.driveD);
    uit::TestUi u;
    install::Installer i(u.ui, u.windows);
    install::RegisterInstallWindows(i);
    install::StartInstall(i);
    u.windows.ExpectMessage(ui::kAnswerOk, "Please insert the ProTamsu CD-ROM. Try again?");
    uit::Click(u.ui, ui::FindForm(u.ui, install::kSelWindow)->Get("cmdSetup"));
    EXPECT_FALSE(i.ended);
    EXPECT_TRUE(ui::FindForm(u.ui, install::kSelWindow)->visible);
    EXPECT_FALSE(ui::FindForm(u.ui, install::kBackGndWindow)->Get("Picture1").visible);
    EXPECT_EQ(ui::FindForm(u.ui, install::kCopyWindow), nullptr);
    EXPECT_TRUE(fs::is_empty(c.Root()));
    u.windows.ExpectMessage(ui::kAnswerCancel, "Please insert");
    uit::Click(u.ui, ui::FindForm(u.ui, install::kSelWindow)->Get("cmdSetup"));
    EXPECT_TRUE(i.ended);
    EXPECT_NE(i.exitCode, 0);
    EXPECT_TRUE(fs::is_empty(c.Root()));
    EXPECT_FALSE(fs::exists(Desktop()));
    EXPECT_TRUE(u.windows.failures.empty()) << u.windows.failures.front();
  }
}

TEST_F(InstallTest, AnUnreadableDriveAsksForTheCd) {
  if (::geteuid() == 0) GTEST_SKIP() << "a folder without read permission is readable to root";
  MakeCd({{"ProTamsu/DazEdev/Icon/Tamsu.png", "png"}});
  ASSERT_EQ(::chmod(d->Root().c_str(), 0), 0);
  Start();
  t.windows.ExpectMessage(ui::kAnswerOk, "Please insert the ProTamsu CD-ROM");
  PressSetup();
  ::chmod(d->Root().c_str(), 0755);
  EXPECT_FALSE(in->ended);
  EXPECT_TRUE(fs::is_empty(c.Root()));
}

// The second CD-ROM drive holds the suite; the first holds another disc.
TEST_F(InstallTest, TheFirstCdRomDriveHoldingTheSuiteIsTheSource) {
  const TempDrive e("install_e", {"Other"}, 'E');
  MakeCd({{"ProTamsu/DazEdev/Icon/Tamsu.png", "png"}});
  env.Set("PROTAMSU_CDROM", "ED");
  Start();
  t.windows.ExpectMessage(ui::kAnswerOk, "not complete");  // the small CD holds no programs
  PressSetup();
  EXPECT_EQ(in->SourceRoot, "D:\\");
  EXPECT_EQ(c.Get("ProTamsu/DazEdev/Icon/Tamsu.png"), "png");
}

// "Select": the drive list, the folder list and OK; the folder becomes the
// source root and sub-path. CD-ROM afterwards takes the CD again.
TEST_F(InstallTest, AChosenFolderIsTheSourceUntilTheCdIsChosenAgain) {
  MakeCd({{"ProTamsu/DazEdev/Icon/FromCd.png", "cd"}});
  for (const std::string& f : SourceFolders()) fs::create_directories(d->Root() / "Setup" / f);
  d->Put("Setup/ProTamsu/DazEdev/Icon/FromFolder.png", "folder");
  d->Put("Setup/Notes.txt", "a file");
  fs::create_directories(d->Root() / "Setup" / ".cache");
  Start();
  ui::Form& sel = Sel();
  uit::Click(t.ui, sel.Get("SelectOpt"));
  EXPECT_EQ(in->SourceDriveType, 0);
  for (const char* n : {"SelDrive", "SetPathDir", "SetPathOK"}) EXPECT_TRUE(sel.Get(n).visible) << n;
  for (const char* n : {"Frame1", "cmdSetup", "AllOpt", "CadOpt", "MarkOpt", "chkHelp", "cmdCancel"})
    EXPECT_FALSE(sel.Get(n).visible) << n;
  ui::Control& drives = sel.Get("SelDrive");
  ui::Control& dirs = sel.Get("SetPathDir");
  EXPECT_EQ(drives.text, "d:");
  EXPECT_EQ(dirs.items.front(), "D:\\");
  const auto cDrive = std::find(drives.items.begin(), drives.items.end(), "c:");
  ASSERT_NE(cDrive, drives.items.end());
  uit::ChooseItem(t.ui, drives, static_cast<int32_t>(cDrive - drives.items.begin()));
  EXPECT_EQ(dirs.items, (std::vector<std::string>{"C:\\"})) << "drive C is empty";
  const auto it = std::find(drives.items.begin(), drives.items.end(), "d:");
  ASSERT_NE(it, drives.items.end());
  uit::ChooseItem(t.ui, drives, static_cast<int32_t>(it - drives.items.begin()));
  EXPECT_EQ(dirs.items.front(), "D:\\");
  const auto setupDir = std::find(dirs.items.begin(), dirs.items.end(), "Setup");
  ASSERT_NE(setupDir, dirs.items.end());
  uit::ChooseItem(t.ui, dirs, static_cast<int32_t>(setupDir - dirs.items.begin()));
  ui::UserDblClick(t.ui, dirs);
  EXPECT_EQ(dirs.items.front(), "D:\\Setup");
  EXPECT_EQ(dirs.items[1], "..");
  for (const char* hidden : {"Notes.txt", ".cache"})
    EXPECT_EQ(std::count(dirs.items.begin(), dirs.items.end(), hidden), 0) << "only shown folders: " << hidden;
  uit::ChooseItem(t.ui, dirs, 1);
  ui::UserDblClick(t.ui, dirs);
  EXPECT_EQ(dirs.items.front(), "D:\\") << ".. goes up";
  uit::ChooseItem(t.ui, dirs, static_cast<int32_t>(std::find(dirs.items.begin(), dirs.items.end(), "Setup") - dirs.items.begin()));
  ui::UserDblClick(t.ui, dirs);
  uit::Click(t.ui, sel.Get("SetPathOK"));
  EXPECT_EQ(sel.Get("PathDirName").text, "D:\\Setup");
  EXPECT_TRUE(sel.Get("cmdSetup").visible);
  EXPECT_FALSE(sel.Get("SetPathDir").visible);

  t.windows.ExpectMessage(ui::kAnswerOk, "not complete");
  PressSetup();
  EXPECT_EQ(in->SourceRoot, "D:\\");
  EXPECT_EQ(in->SourceSubPath, "Setup");
  EXPECT_EQ(c.Get("ProTamsu/DazEdev/Icon/FromFolder.png"), "folder");
  EXPECT_FALSE(fs::exists(c.Root() / "ProTamsu/DazEdev/Icon/FromCd.png"));
}

TEST_F(InstallTest, AChosenDriveRootIsTheSourceRootWithoutASubPath) {
  MakeCd({{"ProTamsu/DazEdev/Icon/FromCd.png", "cd"}});
  Start();
  uit::Click(t.ui, Sel().Get("SelectOpt"));
  uit::Click(t.ui, Sel().Get("SetPathOK"));
  EXPECT_EQ(Sel().Get("PathDirName").text, "D:\\");
  t.windows.ExpectMessage(ui::kAnswerOk, "not complete");
  PressSetup();
  EXPECT_EQ(in->SourceRoot, "d:\\");
  EXPECT_EQ(in->SourceSubPath, "");
  EXPECT_EQ(c.Get("ProTamsu/DazEdev/Icon/FromCd.png"), "cd");
}

TEST_F(InstallTest, TheCdChosenAfterAFolderIsTheSource) {
  MakeCd({{"ProTamsu/DazEdev/Icon/FromCd.png", "cd"}});
  Start();
  uit::Click(t.ui, Sel().Get("SelectOpt"));
  uit::Click(t.ui, Sel().Get("SetPathOK"));
  uit::Click(t.ui, Sel().Get("CDROMOpt"));
  EXPECT_EQ(in->SourceDriveType, 5);
  t.windows.ExpectMessage(ui::kAnswerOk, "not complete");
  PressSetup();
  EXPECT_EQ(c.Get("ProTamsu/DazEdev/Icon/FromCd.png"), "cd");
}

// ---- The copy rule -------------------------------------------------------------

// (absent, older, same, newer) x (Yes, No, Yes to all, No to all): only an
// older source asks, and it asks until an "all" answer; a copy keeps the
// source's time and mode.
TEST_F(InstallTest, TheConflictRuleAsksOnlyForOlderSourcesUntilAnAllAnswer) {
  const time_t kOld = 1500000000, kNew = 1600000000;
  const struct {
    const char* button;
    bool secondAsked;   // the next older file is asked about too (and answered No)
    bool firstCopied, secondCopied;
  } kAnswers[] = {
      {"cmdYes", true, true, false},
      {"cmdNo", true, false, false},
      {"cmdYesAll", false, true, true},
      {"cmdNoAll", false, false, false},
  };
  const char* kFolder = "ProTamsu/DazEdev/Poly/";
  for (const auto& k : kAnswers) {
    SCOPED_TRACE(k.button);
    const TempDrive cd("install_cd", {}, 'D');
    const TempDrive disk("install_disk");
    for (const std::string& f : SourceFolders()) fs::create_directories(cd.Root() / f);
    fs::create_directories(disk.Root() / kFolder);
    // name: source time, disk time (0: no disk file)
    const struct { const char* name; time_t source, disk; } kFiles[] = {
        {"absent.dat", kOld, 0}, {"older1.dat", kOld, kNew}, {"older2.dat", kOld, kNew},
        {"same.dat", kNew, kNew}, {"newer.dat", kNew, kOld},
    };
    for (const auto& f : kFiles) {
      const fs::path src = cd.Root() / kFolder / f.name;
      cd.Put(src, std::string("cd ") + f.name);
      ::chmod(src.c_str(), 0640);
      SetTime(src, f.source);
      if (!f.disk) continue;
      const fs::path dst = disk.Root() / kFolder / f.name;
      disk.Put(dst, "disk");
      ::chmod(dst.c_str(), 0600);
      SetTime(dst, f.disk);
    }
    const fs::path big = disk.Root() / kFolder / "older1.dat";
    fs::resize_file(big, 1024 * 1024 + 512);  // shown with its thousands set apart
    SetTime(big, kNew);
    uit::TestUi u;
    install::Installer i(u.ui, u.windows);
    install::RegisterInstallWindows(i);
    install::StartInstall(i);
    std::string shown;
    u.windows.ExpectModal(std::string(install::kConflictWindow), [&](ui::Form& f) {
      shown = f.Get("lblFileName").caption;
      ui::Form& copy = *ui::FindForm(u.ui, install::kCopyWindow);
      EXPECT_TRUE(copy.visible);
      EXPECT_TRUE(copy.topmost);
      EXPECT_EQ(copy.left, 8190);
      EXPECT_EQ(copy.top, 2280 + 6975 - 1995) << "its bottom level with the picture's";
      EXPECT_EQ(copy.Get("StatusBar1").Panel(1).text, "C:\\ProTamsu\\DazEdev\\Poly\\newer.dat")
          << "the file handled last";
      const ui::Control& bar = copy.Get("ProgressBar1");
      EXPECT_GT(bar.value, bar.max * 9 / 18) << "nine of the eighteen folders before Poly";
      EXPECT_LT(bar.value, bar.max * 10 / 18);
      ui::Form& back = *ui::FindForm(u.ui, install::kBackGndWindow);
      EXPECT_TRUE(back.Get("Picture1").visible);
      EXPECT_TRUE(back.Get("Label2", 7).visible);
      EXPECT_FALSE(ui::FindForm(u.ui, install::kSelWindow)->visible);
      EXPECT_EQ(f.Get("Label3").caption, "This file is older than the one on the disk. Replace it?");
      EXPECT_EQ(f.Get("lblHDSize").caption, "1,024.50 KB");
      EXPECT_EQ(f.Get("lblCDSize").caption, "0.01 KB");
      EXPECT_TRUE(f.topmost);
      EXPECT_EQ(f.left, 8190);
      EXPECT_EQ(f.top, 2310);
      EXPECT_EQ(f.width, 6315);
      EXPECT_EQ(f.height, 4080);
      uit::Click(u.ui, f.Get(k.button));
    });
    if (k.secondAsked)
      u.windows.ExpectModal(std::string(install::kConflictWindow),
                            [&](ui::Form& f) { uit::Click(u.ui, f.Get("cmdNo")); });
    u.windows.ExpectMessage(ui::kAnswerOk, "not complete");  // the small CD holds no programs
    uit::Click(u.ui, ui::FindForm(u.ui, install::kSelWindow)->Get("cmdSetup"));
    EXPECT_TRUE(u.windows.failures.empty()) << u.windows.failures.front();
    EXPECT_EQ(u.windows.Unanswered(), 0u);
    EXPECT_EQ(shown, "C:\\ProTamsu\\DazEdev\\Poly\\older1.dat");

    auto copied = [&](const char* name) { return disk.Get(fs::path(kFolder) / name) == std::string("cd ") + name; };
    EXPECT_TRUE(copied("absent.dat"));
    EXPECT_TRUE(copied("newer.dat"));
    EXPECT_FALSE(copied("same.dat"));
    EXPECT_EQ(copied("older1.dat"), k.firstCopied);
    EXPECT_EQ(copied("older2.dat"), k.secondCopied);
    for (const auto& f : kFiles) {
      const struct stat st = Stat(disk.Root() / kFolder / f.name);
      const bool isCopy = copied(f.name);
      EXPECT_EQ(st.st_mtim.tv_sec, isCopy ? f.source : f.disk) << f.name;
      EXPECT_EQ(st.st_mode & 0777, isCopy ? 0640u : 0600u) << f.name;
    }
    EXPECT_EQ(Names(disk.Root() / kFolder).size(), 5u) << "no temporary file is left";
  }
}

// The background's picture box takes the size of its picture (a picture that
// cannot be read leaves it as designed, above), and the copy window stands
// on the picture's foot.
TEST_F(InstallTest, ThePictureBoxTakesItsPicturesSize) {
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + std::string("\0\0\0\x0D", 4) + "IHDR" +
                          std::string("\0\0\x01\x2C\0\0\0\xC8\x08\x02\0\0\0", 13);  // 300 x 200
  MakeCd({{"ProTamsu/DazEdev/Picture/Install.jpg", png}, {"ProTamsu/DazEdev/Poly/older.dat", "cd"}});
  SetTime(d->Root() / "ProTamsu/DazEdev/Poly/older.dat", 1500000000);
  c.Put("ProTamsu/DazEdev/Poly/older.dat", "disk");
  SetTime(c.Root() / "ProTamsu/DazEdev/Poly/older.dat", 1600000000);
  Start();
  bool asked = false;
  t.windows.ExpectModal(std::string(install::kConflictWindow), [&](ui::Form& f) {
    asked = true;
    const ui::Control& picture = ui::FindForm(t.ui, install::kBackGndWindow)->Get("Picture1");
    EXPECT_EQ(picture.width, 300 * 15);
    EXPECT_EQ(picture.height, 200 * 15);
    EXPECT_EQ(picture.left, 1440);
    EXPECT_EQ(picture.top, 2280);
    EXPECT_EQ(ui::FindForm(t.ui, install::kCopyWindow)->top, 2280 + 200 * 15 - 1995);
    uit::Click(t.ui, f.Get("cmdNo"));
  });
  t.windows.ExpectMessage(ui::kAnswerOk, "not complete");
  PressSetup();
  EXPECT_TRUE(asked);
}

// ---- Whole installations from the built CD ---------------------------------------

struct Choice {
  Part part;
  bool help;
};

// The rows each choice copies, and the programs it makes entries for.
TEST_F(InstallTest, TheSixChoicesMakeTheTreeCopyThePlanAndTheirEntries) {
  UseCdImage();
  const struct {
    Choice choice;
    std::vector<int> rows;
  } kPlans[] = {
      {{Part::All, false}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20, 21}},
      {{Part::All, true}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 20, 21, 22, 23, 24}},
      {{Part::Tamsu, false}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19}},
      {{Part::Tamsu, true}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 17, 18, 19, 22, 23, 24}},
      {{Part::Vudo, false}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 21}},
      {{Part::Vudo, true}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 20, 21, 22, 23, 24}},
  };
  for (const auto& k : kPlans) {
    SCOPED_TRACE(static_cast<int>(k.choice.part) * 2 + k.choice.help);
    EXPECT_EQ(install::CopyPlan(k.choice.part, k.choice.help, false), k.rows);
    const TempDrive disk("install_disk");
    const TempDrive xdg("install_xdg", {}, 'X');
    Env local;
    local.Set("XDG_DESKTOP_DIR", (xdg.Root() / "Desktop").string());
    local.Set("XDG_DATA_HOME", (xdg.Root() / "share").string());
    uit::TestUi u;
    install::Installer i(u.ui, u.windows);
    install::RegisterInstallWindows(i);
    install::StartInstall(i);
    ui::Form& sel = *ui::FindForm(u.ui, install::kSelWindow);
    uit::Click(u.ui, sel.Get(k.choice.part == Part::All ? "AllOpt" : k.choice.part == Part::Tamsu ? "CadOpt" : "MarkOpt"));
    if (k.choice.help) uit::Click(u.ui, sel.Get("chkHelp"));
    u.windows.ExpectMessage(ui::kAnswerOk, "The installation is complete.");
    uit::Click(u.ui, sel.Get("cmdSetup"));
    EXPECT_TRUE(u.windows.failures.empty()) << u.windows.failures.front();
    EXPECT_TRUE(i.ended);
    EXPECT_EQ(i.exitCode, 0);
    EXPECT_EQ(ui::FindForm(u.ui, install::kCopyWindow), nullptr);

    for (int row = 1; row <= install::kFolderRows; ++row) {
      const install::FolderRow& r = install::InstallFolderTable[row - 1];
      const fs::path folder = disk.Root() / Slashes(r.disk);
      if (r.group == install::Group::Outside) {
        EXPECT_FALSE(fs::exists(folder)) << r.disk << ": the outside plot program is not set up";
        continue;
      }
      EXPECT_TRUE(fs::is_directory(folder)) << r.disk;
      const bool planned = std::find(k.rows.begin(), k.rows.end(), row) != k.rows.end();
      std::set<std::string> want;
      if (planned) want = Names(fs::path(PROTAMSU_CD_IMAGE) / Slashes(install::SourceFolderOf(row, 1033)));
      EXPECT_EQ(Names(folder), want) << r.disk;
    }
    for (const char* work : install::kWorkFolders)
      EXPECT_TRUE(fs::is_directory(disk.Root() / Slashes(std::string(work).substr(3)))) << work << ": a work folder";
    const bool tamsu = k.choice.part != Part::Vudo, vudo = k.choice.part != Part::Tamsu;
    for (const fs::path& folder : {xdg.Root() / "Desktop", xdg.Root() / "share/applications/Tamsu System"}) {
      std::set<std::string> want;
      if (tamsu) want.insert("Tamsu.desktop");
      if (vudo) want.insert("Vudo.desktop");
      EXPECT_EQ(Names(folder), want) << folder;
      for (const std::string& name : want) {
        EXPECT_EQ(Validate(folder / name), "") << folder / name;
        const std::string entry = disk.Get(folder / name);
        const std::string program = (disk.Root() / (name == "Tamsu.desktop" ? "ProTamsu/Kavrel/tamsu" : "ProTamsu/Pelvo/vudo")).string();
        EXPECT_EQ(platform::DesktopExecArguments(Key(entry, "Exec")),
                  (std::vector<std::string>{"env", "PROTAMSU_DRIVE_C=" + disk.Root().string(), program}));
        EXPECT_EQ(Key(entry, "Path"), fs::path(program).parent_path().string());
        EXPECT_EQ(Key(entry, "Icon"), (disk.Root() / "ProTamsu/DazEdev/Icon" /
                                       (name == "Tamsu.desktop" ? "Tamsu.png" : "Vudo.png")).string());
        const bool onDesktop = folder == xdg.Root() / "Desktop";
        EXPECT_EQ((Stat(folder / name).st_mode & 0100) != 0, onDesktop) << "the desktop's entries are executable";
      }
    }

    // A second run over the same tree copies nothing and asks nothing.
    if (k.choice.part == Part::All && k.choice.help) {
      const auto before = Tree(disk.Root());
      uit::TestUi u2;
      install::Installer again(u2.ui, u2.windows);
      install::RegisterInstallWindows(again);
      install::StartInstall(again);
      ui::Form& sel2 = *ui::FindForm(u2.ui, install::kSelWindow);
      uit::Click(u2.ui, sel2.Get("chkHelp"));
      u2.windows.ExpectMessage(ui::kAnswerOk, "The installation is complete.");
      uit::Click(u2.ui, sel2.Get("cmdSetup"));
      EXPECT_TRUE(u2.windows.failures.empty()) << u2.windows.failures.front();
      EXPECT_EQ(Tree(disk.Root()), before);
    }
  }
}

// The installed programs start from the tree through their entries' Exec,
// in their working folders, on the installed drive, and end.
TEST_F(InstallTest, TheInstalledProgramsStartFromTheirEntriesAndEnd) {
  UseCdImage();
  Start();
  t.windows.ExpectMessage(ui::kAnswerOk, "The installation is complete.");
  PressSetup();
  for (const char* program : {"Tamsu", "Vudo"}) {
    SCOPED_TRACE(program);
    const std::string entry = c.Get(Desktop() / (std::string(program) + ".desktop"));
    const std::vector<std::string> args = platform::DesktopExecArguments(Key(entry, "Exec"));
    ASSERT_FALSE(args.empty());
    const fs::path lockFile = c.Root() / "ProTamsu/Temp" / (std::string(program) + ".lck");
    std::string error;
    Env local;
    local.Set("QT_QPA_PLATFORM", "offscreen");
    local.Set("PROTAMSU_DRIVE_C", std::nullopt);  // only the entry names the drive
    local.Set("PROTAMSU_PROGRAMS", std::nullopt);
    local.Set("PROTAMSU_LIB_DIR", std::nullopt);
    // Ended by a signal, the program keeps no leak account; the sanitizer
    // build's slow unwinder would trace Qt's every allocation as it starts.
    local.Set("ASAN_OPTIONS", "detect_leaks=0:fast_unwind_on_malloc=1");
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    std::string envProgram = "/usr/bin/env";
    const int32_t pid = platform::SpawnProgram(args[0] == "env" ? fs::path(envProgram) : fs::path(args[0]), rest,
                                               Key(entry, "Path"), &error);
    ASSERT_GT(pid, 0) << error;
    // It runs once it holds its drive's lock.
    bool running = false;
    int status = 0;
    bool ended = false;
    for (int tries = 0; tries < 1200 && !running && !ended; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      if (::waitpid(pid, &status, WNOHANG) == pid) ended = true;
      const int fd = ::open(lockFile.c_str(), O_RDWR);
      if (fd >= 0) {
        running = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        if (!running) ::flock(fd, LOCK_UN);
        ::close(fd);
      }
    }
    EXPECT_FALSE(ended) << program << " ended by itself, status " << status;
    EXPECT_TRUE(running) << program << " never held its drive";
    if (!ended) {
      ::kill(pid, SIGTERM);
      // The spawner's own SIGCHLD handler reaps the children it started, and
      // on a busy machine it may run on another thread before this wait.
      const pid_t r = ::waitpid(pid, &status, 0);
      if (r != pid) {
        ASSERT_EQ(errno, ECHILD) << std::strerror(errno);
        ASSERT_NE(::kill(pid, 0), 0) << program << " still runs after SIGTERM";
        continue;
      }
    }
    EXPECT_TRUE(WIFSIGNALED(status) || WIFEXITED(status));
  }
}

// ---- Locale variants ---------------------------------------------------------------

TEST_F(InstallTest, TheLocalePicksTheSourceVariantsAndTheWords) {
  const struct {
    const char* lang;
    const char* menu;  // the word files' variant
    const char* demo;
    int32_t codePage;
  } kLocales[] = {
      {"zh_TW.UTF-8", "Taiwan", "Taiwan", 950},
      {"zh_CN.UTF-8", "China", "China", 950},
      {"en_US.UTF-8", "China", "English", 1252},
  };
  for (const auto& k : kLocales) {
    SCOPED_TRACE(k.lang);
    const TempDrive cd("install_cd", {}, 'D');
    const TempDrive disk("install_disk");
    for (const std::string& f : SourceFolders()) fs::create_directories(cd.Root() / f);
    for (const char* v : {"Taiwan", "China"}) {
      cd.Put(std::string("ProTamsu/DazEdev/") + v + "Menu/eMess.Mnu", v);
      cd.Put(std::string("ProTamsu/DazEdev/") + v + "Setup/Setup.set", v);
    }
    for (const char* v : {"Taiwan", "China", "English"})
      cd.Put(std::string("ProTamsu/Kavrel/") + v + "Demo/Demo.Gph", v);
    Env local;
    local.Set("LC_ALL", std::nullopt);
    local.Set("LC_MESSAGES", std::nullopt);
    local.Set("LANG", k.lang);
    uit::TestUi u;
    install::Installer i(u.ui, u.windows);
    install::RegisterInstallWindows(i);
    install::StartInstall(i);
    EXPECT_EQ(u.ui.codePage, k.codePage);
    ui::Form& sel = *ui::FindForm(u.ui, install::kSelWindow);
    EXPECT_EQ(sel.Get("AllOpt").caption, k.codePage == 950 ? "\xA5\xFE\xB3\xA1\xA6w\xB8\xCB" : "Install All");
    u.windows.ExpectMessage(ui::kAnswerOk);
    uit::Click(u.ui, sel.Get("cmdSetup"));
    EXPECT_EQ(disk.Get("ProTamsu/DazEdev/Menu/eMess.Mnu"), k.menu);
    EXPECT_EQ(disk.Get("ProTamsu/DazEdev/Setup/Setup.set"), k.menu);
    EXPECT_EQ(disk.Get("ProTamsu/Kavrel/Demo/Demo.Gph"), k.demo);
    EXPECT_TRUE(u.windows.failures.empty()) << u.windows.failures.front();
  }
}

// ---- Faults and the last box -------------------------------------------------------

const std::map<std::string, std::string> kSmallSuite = {
    {"ProTamsu/Kavrel/tamsu", "#!/bin/sh\n"},
    {"ProTamsu/Pelvo/vudo", "#!/bin/sh\n"},
    {"ProTamsu/DazEdev/Icon/Tamsu.png", "png"},
    {"ProTamsu/DazEdev/ChinaMenu/eMess.Mnu", "words"},
};

TEST_F(InstallTest, ASmallCompleteSuiteInstallsWithoutAFailure) {
  MakeCd(kSmallSuite);
  Start();
  t.windows.ExpectMessage(ui::kAnswerOk, "The installation is complete.");
  PressSetup();
  EXPECT_EQ(t.windows.log.back().style, ui::kOkOnly + ui::kInformation);
  EXPECT_TRUE(fs::exists(Desktop() / "Tamsu.desktop"));
  EXPECT_TRUE(fs::exists(Group() / "Vudo.desktop"));
  EXPECT_EQ(ui::FindForm(t.ui, install::kCopyWindow), nullptr);
}

// The copy window goes once the copy is done, whatever it met: the shortcuts
// and the last word come without it.
TEST_F(InstallTest, TheCopyWindowIsHiddenOnceTheCopyIsDone) {
  MakeCd(kSmallSuite);
  Start();
  ui::Form& copy = ui::Load(t.ui, install::kCopyWindow);
  ui::Show(t.ui, copy);
  install::InstallFiles(*in);
  EXPECT_FALSE(copy.visible);
}

// What one fault case works on: fresh drives C and D (a small complete
// suite) and XDG folders.
struct FaultScene {
  const TempDrive& c;
  const TempDrive& d;
  const TempDrive& xdg;
  Env& env;
};

// On the default drive C, named by the setting or by no setting at all, the
// entries start the program itself; the drive setting goes into them only
// for another drive.
TEST_F(InstallTest, EntriesOnTheDefaultDriveNameNoDrive) {
  MakeCd(kSmallSuite);
  const fs::path drive = home.Root() / ".protamsu/drive_c";
  fs::create_directories(drive);
  for (const bool named : {true, false}) {
    SCOPED_TRACE(named ? "the setting names it" : "no setting");
    if (named) env.Set("PROTAMSU_DRIVE_C", drive.string());
    else env.Set("PROTAMSU_DRIVE_C", std::nullopt);
    Start();
    t.windows.ExpectMessage(ui::kAnswerOk, "The installation is complete.");
    PressSetup();
    const std::string entry = c.Get(Desktop() / "Vudo.desktop");
    EXPECT_EQ(platform::DesktopExecArguments(Key(entry, "Exec")),
              (std::vector<std::string>{(drive / "ProTamsu/Pelvo/vudo").string()}));
    EXPECT_EQ(Validate(Desktop() / "Vudo.desktop"), "");
  }
}

// Each fault is named in the last box in place of "complete", and no entry
// starts a program that was not copied.
TEST_F(InstallTest, FaultsAreNamedInTheLastBoxAndNoEntryStartsAMissingProgram) {
  const struct {
    const char* name;
    void (*arrange)(FaultScene&);
    std::vector<std::string> named;  // parts of the box; {xdg} is the XDG folder
    bool tamsuEntry, vudoEntry;      // on the desktop
    bool tamsuGroup, vudoGroup;      // in the menu group
  } kFaults[] = {
      {"a read-only target file",
       [](FaultScene& s) {
         s.c.Put("ProTamsu/DazEdev/Icon/Tamsu.png", "old");
         SetTime(s.c.Root() / "ProTamsu/DazEdev/Icon/Tamsu.png", 1000);
         ::chmod((s.c.Root() / "ProTamsu/DazEdev/Icon/Tamsu.png").c_str(), 0444);
       },
       {"File not copied: C:\\ProTamsu\\DazEdev\\Icon\\Tamsu.png"}, true, true, true, true},
      {"a read-only program",
       [](FaultScene& s) {
         s.c.Put("ProTamsu/Kavrel/tamsu", "old");
         SetTime(s.c.Root() / "ProTamsu/Kavrel/tamsu", 1000);
         ::chmod((s.c.Root() / "ProTamsu/Kavrel/tamsu").c_str(), 0555);
       },
       {"File not copied: C:\\ProTamsu\\Kavrel\\tamsu",
        "No shortcut made, the program was not copied: C:\\ProTamsu\\Kavrel\\tamsu"},
       false, true, false, true},
      {"a source folder missing", [](FaultScene& s) { fs::remove_all(s.d.Root() / "ProTamsu/Pelvo"); },
       {"Source folder missing or unreadable: D:\\ProTamsu\\Pelvo",
        "No shortcut made, the program was not copied: C:\\ProTamsu\\Pelvo\\vudo"},
       true, false, true, false},
      {"a tree folder that cannot be made", [](FaultScene& s) { s.c.Put("ProTamsu/Kavrel", "a file in the way"); },
       {"Folder cannot be made: C:\\ProTamsu\\Kavrel",
        "No shortcut made, the program was not copied: C:\\ProTamsu\\Kavrel\\tamsu"},
       false, true, false, true},
      {"an empty desktop folder", [](FaultScene& s) { s.env.Set("XDG_DESKTOP_DIR", ""); },
       {"The desktop folder is not known."}, false, false, true, true},
      {"a desktop folder that cannot be made", [](FaultScene& s) { s.xdg.Put("Desktop", "a file in the way"); },
       {"Folder cannot be made: {xdg}/Desktop"}, false, false, true, true},
      {"a menu group that cannot be written",
       [](FaultScene& s) { s.xdg.Put("share/applications/Tamsu System", "a file in the way"); },
       {"Folder cannot be made: {xdg}/share/applications/Tamsu System"}, true, true, false, false},
  };
  for (const auto& k : kFaults) {
    SCOPED_TRACE(k.name);
    const TempDrive disk("install_disk");
    const TempDrive cd("install_cd", {}, 'D');
    const TempDrive xdg("install_xdg", {}, 'X');
    for (const std::string& f : SourceFolders()) fs::create_directories(cd.Root() / f);
    for (const auto& [path, bytes] : kSmallSuite) cd.Put(path, bytes);
    ::chmod((cd.Root() / "ProTamsu/Kavrel/tamsu").c_str(), 0755);
    ::chmod((cd.Root() / "ProTamsu/Pelvo/vudo").c_str(), 0755);
    Env local;
    local.Set("XDG_DESKTOP_DIR", (xdg.Root() / "Desktop").string());
    local.Set("XDG_DATA_HOME", (xdg.Root() / "share").string());
    FaultScene scene{disk, cd, xdg, local};
    k.arrange(scene);
    uit::TestUi u;
    install::Installer i(u.ui, u.windows);
    install::RegisterInstallWindows(i);
    install::StartInstall(i);
    u.windows.ExpectMessage(ui::kAnswerOk, "The installation is not complete:");
    uit::Click(u.ui, ui::FindForm(u.ui, install::kSelWindow)->Get("cmdSetup"));
    EXPECT_TRUE(u.windows.failures.empty()) << u.windows.failures.front();
    ASSERT_FALSE(u.windows.log.empty());
    const std::string box = u.windows.log.back().text;
    EXPECT_EQ(box.find("The installation is complete."), std::string::npos);
    EXPECT_EQ(u.windows.log.back().style, ui::kOkOnly + ui::kExclamation);
    for (std::string part : k.named) {
      if (const size_t at = part.find("{xdg}"); at != std::string::npos) part.replace(at, 5, xdg.Root().string());
      EXPECT_NE(box.find(part), std::string::npos) << box;
    }
    EXPECT_EQ(fs::exists(xdg.Root() / "Desktop/Tamsu.desktop"), k.tamsuEntry) << box;
    EXPECT_EQ(fs::exists(xdg.Root() / "Desktop/Vudo.desktop"), k.vudoEntry) << box;
    const fs::path group = xdg.Root() / "share/applications/Tamsu System";
    EXPECT_EQ(fs::is_regular_file(group / "Tamsu.desktop"), k.tamsuGroup);
    EXPECT_EQ(fs::is_regular_file(group / "Vudo.desktop"), k.vudoGroup);
    EXPECT_TRUE(i.ended);
    EXPECT_NE(i.exitCode, 0);
  }
}

// A disk that fills up: the file that does not fit is named, the disk
// keeps its old copy whole, and no half file or temporary file is left.
TEST_F(InstallTest, AFullDiskLeavesTheOldFileWholeAndNamesIt) {
  std::map<std::string, std::string> files = kSmallSuite;
  files["ProTamsu/DazEdev/Poly/big.dat"] = std::string(100000, 'n');
  MakeCd(files);
  c.Put("ProTamsu/DazEdev/Poly/big.dat", "old");
  SetTime(c.Root() / "ProTamsu/DazEdev/Poly/big.dat", 1000);
  Start();
  t.windows.ExpectMessage(ui::kAnswerOk, "File not copied: C:\\ProTamsu\\DazEdev\\Poly\\big.dat");
  {
    const protamsu::testing::FullDisk full(50000);
    PressSetup();
  }
  EXPECT_EQ(c.Get("ProTamsu/DazEdev/Poly/big.dat"), "old");
  EXPECT_EQ(Names(c.Root() / "ProTamsu/DazEdev/Poly"), (std::set<std::string>{"big.dat"}));
  EXPECT_EQ(LastBox().find("The installation is complete."), std::string::npos);
}

// Word files the source no longer holds go once the new ones are all in; a
// Menu folder with a failure keeps them.
TEST_F(InstallTest, OldWordFilesGoOnlyAfterTheMenuFolderCopiedWhole) {
  for (const bool failure : {false, true}) {
    SCOPED_TRACE(failure ? "a word file refused" : "all copied");
    const TempDrive disk("install_disk");
    const TempDrive cd("install_cd", {}, 'D');
    for (const std::string& f : SourceFolders()) fs::create_directories(cd.Root() / f);
    for (const auto& [path, bytes] : kSmallSuite) cd.Put(path, bytes);
    ::chmod((cd.Root() / "ProTamsu/Kavrel/tamsu").c_str(), 0755);
    ::chmod((cd.Root() / "ProTamsu/Pelvo/vudo").c_str(), 0755);
    disk.Put("ProTamsu/DazEdev/Menu/eOld.Mnu", "old words");
    disk.Put("ProTamsu/DazEdev/Menu/notes.txt", "the user's");
    disk.Put("ProTamsu/DazEdev/Menu/EMESS.MNU", "older words");
    SetTime(disk.Root() / "ProTamsu/DazEdev/Menu/EMESS.MNU", 1000);
    if (failure) ::chmod((disk.Root() / "ProTamsu/DazEdev/Menu/EMESS.MNU").c_str(), 0444);
    uit::TestUi u;
    install::Installer i(u.ui, u.windows);
    install::RegisterInstallWindows(i);
    install::StartInstall(i);
    u.windows.ExpectMessage(ui::kAnswerOk, failure ? "not complete" : "complete");
    uit::Click(u.ui, ui::FindForm(u.ui, install::kSelWindow)->Get("cmdSetup"));
    EXPECT_TRUE(u.windows.failures.empty()) << u.windows.failures.front();
    EXPECT_EQ(fs::exists(disk.Root() / "ProTamsu/DazEdev/Menu/eOld.Mnu"), failure);
    EXPECT_EQ(disk.Get("ProTamsu/DazEdev/Menu/notes.txt"), "the user's");
    EXPECT_EQ(disk.Get("ProTamsu/DazEdev/Menu/EMESS.MNU"), failure ? "older words" : "words")
        << "the existing name, in its own case, takes the new file";
  }
}

// The two library names are never copied, in any case, but the status bar
// still names them.
TEST_F(InstallTest, TheLibraryNamesAreNeverCopiedButShown) {
  MakeCd({{"ProTamsu/Kavrel/tamsu", "#!/bin/sh\n"},
          {"ProTamsu/Pelvo/vudo", "#!/bin/sh\n"},
          {"ProTamsu/DazEdev/Example/Vorlix.dll", "x"},
          {"ProTamsu/DazEdev/Example/FONTOVA32.DLL", "x"},
          {"ProTamsu/DazEdev/Example/zz.txt", "z"}});
  SetTime(d->Root() / "ProTamsu/DazEdev/Example/zz.txt", 1000);
  c.Put("ProTamsu/DazEdev/Example/zz.txt", "the disk's");
  Start();
  Choose(Part::All, true);
  t.windows.ExpectModal(std::string(install::kConflictWindow), [this](ui::Form& f) {
    EXPECT_EQ(ui::FindForm(t.ui, install::kCopyWindow)->Get("StatusBar1").Panel(1).text,
              "C:\\ProTamsu\\DazEdev\\Example\\Vorlix.dll");
    uit::Click(t.ui, f.Get("cmdYes"));
  });
  t.windows.ExpectMessage(ui::kAnswerOk, "complete");
  PressSetup();
  EXPECT_EQ(Names(c.Root() / "ProTamsu/DazEdev/Example"), (std::set<std::string>{"zz.txt"}));
  EXPECT_EQ(c.Get("ProTamsu/DazEdev/Example/zz.txt"), "z");
}

// The outside plot program's folders are made and copied only while it is
// set up on this machine.
TEST_F(InstallTest, TheOutsidePlotProgramsFoldersComeWithItsSetting) {
  std::map<std::string, std::string> files = kSmallSuite;
  files["Riredovi/System/Mparam/Plottest.dat"] = "plot";
  MakeCd(files);
  env.Set("PROTAMSU_PROGRAM_ZEDEDOD", "/bin/true");
  Start();
  t.windows.ExpectMessage(ui::kAnswerOk, "The installation is complete.");
  PressSetup();
  EXPECT_EQ(c.Get("Riredovi/System/Mparam/Plottest.dat"), "plot");
  EXPECT_EQ(install::CopyPlan(Part::Vudo, false, true),
            (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 21}));
}

// Every word Install shows has its English and its Chinese text.
TEST(InstallWords, EveryWordHasBothTexts) {
  for (const char* lang : {"en_US.UTF-8", "zh_TW.UTF-8"}) {
    Env env;
    env.Set("LC_ALL", lang);
    uit::TestUi u;
    install::Installer in(u.ui, u.windows);
    for (int16_t w = install::kWordTitle; w <= install::kWordVudoComment; ++w)
      EXPECT_FALSE(install::WordText(in, w).empty()) << lang << " record " << w;
  }
}

}  // namespace
