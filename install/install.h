// install: Install, the suite's installer. It covers the screen with the
// background window frmBackGnd and lets the user choose in frmSel where the
// suite comes from (the CD-ROM drive that holds ProTamsu, or a chosen
// folder), which parts to install and whether to add the help files. The
// setup button then makes the folder tree under C:\, copies the chosen
// folders (showing frmCopy, asking in frmConflict before an older file
// replaces a newer one), makes the desktop and menu shortcuts of the
// programs copied, and ends with one box: complete, or what failed.
//
// Install keeps nothing: it reads no command line and no settings file, and
// its words are built in (the Install word source, English and Chinese).
//
// The copy rule, for each file of a planned folder:
//   no file on the disk, or the source newer   copied, unasked
//   the same time of last change (seconds)     kept
//   the source older                           asked until an "all" answer:
//                                              Yes, Yes to all copy; No, No
//                                              to all keep
// A copy goes to a temporary name in the target folder and is renamed over
// the target, keeping the source's time and permission bits, so nothing is
// left half copied and nothing is deleted beforehand. Word files (*.Mnu)
// that the source's Menu folder no longer holds are removed only after that
// folder copied without a failure. Every failure (a source folder missing or
// unreadable, a file not copied, a folder not made, a shortcut not written)
// is named in the last box in place of "complete", and no shortcut is made
// to a program that was not copied.
#pragma once

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {
struct Ui;
struct Dialogs;
struct Form;
}  // namespace platform::ui

namespace install {

inline constexpr std::string_view kBackGndWindow = "frmBackGnd";
inline constexpr std::string_view kSelWindow = "frmSel";
inline constexpr std::string_view kCopyWindow = "frmCopy";
inline constexpr std::string_view kConflictWindow = "frmConflict";

// The programs and the folders they are started in.
inline constexpr std::string_view kTamsuProgram = "C:\\ProTamsu\\Kavrel\\tamsu";
inline constexpr std::string_view kTamsuFolder = "C:\\ProTamsu\\Kavrel";
inline constexpr std::string_view kVudoProgram = "C:\\ProTamsu\\Pelvo\\vudo";
inline constexpr std::string_view kVudoFolder = "C:\\ProTamsu\\Pelvo";
inline constexpr std::string_view kIconFolder = "C:\\ProTamsu\\DazEdev\\Icon\\";
inline constexpr std::string_view kMenuFolder = "C:\\ProTamsu\\DazEdev\\Menu\\";
// The Start-menu group: a folder of the applications folder.
inline constexpr std::string_view kGroupFolder = "Tamsu System";

// Records of the Install word source.
enum Word : int16_t {
  kWordTitle = 1, kWordCaptions = 2,  // 2 to 9: the eight captions of the background
  kWordSelCaption = 10, kWordSelectDrive, kWordCdRom, kWordSelect, kWordAll, kWordTamsu, kWordVudo,
  kWordHelp, kWordCancel, kWordOk, kWordSetup, kWordAbort, kWordInsertCd, kWordCopyCaption, kWordCopying,
  kWordOlder, kWordCdFile, kWordHdFile, kWordYes, kWordNo, kWordYesAll, kWordNoAll, kWordComplete,
  kWordNotComplete, kWordSourceFailed, kWordFileFailed, kWordFolderFailed, kWordWordFileKept,
  kWordNoDesktop, kWordNoMenuFolder, kWordShortcutFailed, kWordNoProgram, kWordMoreFailures,
  kWordTamsuComment, kWordVudoComment,
};

// Which part a row belongs to; the copy plan picks rows by it.
enum class Group : uint8_t { Common, Outside, Pattern, Marker, Help };

// One row of InstallFolderTable: the disk folder under C:\ and its source
// folder under the source root, by the system locale.
struct FolderRow {
  const char* disk;
  const char* taiwan;   // locale 1028
  const char* china;    // locale 2052, and every other locale unless `english` is set
  const char* english;  // locales other than 1028 and 2052; null: as china
  Group group;
};
// The work folders of the programs' default settings: drawings, garments,
// markers and size files.
inline constexpr const char* kWorkFolders[] = {"C:\\ProTamsu\\Graph", "C:\\ProTamsu\\Garment", "C:\\ProTamsu\\Marker",
                                              "C:\\ProTamsu\\DazEdev\\Size"};
inline constexpr int kFolderRows = 24;
extern const FolderRow InstallFolderTable[kFolderRows];  // rows 1 to 24 at 0 to 23
// Row 4, the word files' folder.
inline constexpr int kMenuRow = 4;

// The source folder of row `row` (from 1) at `locale`.
std::string SourceFolderOf(int row, int32_t locale);

// The parts frmSel offers.
enum class Part : uint8_t { All, Tamsu, Vudo };
// The rows (from 1, in table order) copied for a choice; the rows of the
// outside plot program only when `outside` (it is set up on this machine).
std::vector<int> CopyPlan(Part part, bool help, bool outside);

// Everything Install keeps while it runs.
struct Installer {
  Installer(platform::ui::Ui& ui, platform::ui::Dialogs& dialogs);
  Installer(const Installer&) = delete;
  Installer& operator=(const Installer&) = delete;

  platform::ui::Ui& ui;
  platform::ui::Dialogs& dialogs;
  int32_t locale;               // the system locale at start: the words and the source variants
  bool chinese;                 // the words are the Chinese ones (locales 1028 and 2052)
  int16_t SourceDriveType = 5;  // 5: the CD-ROM drive is the source; 0: a chosen folder
  std::string SourceRoot;       // "D:\": the root the source folders lie under
  std::string SourceSubPath;    // the chosen folder below SourceRoot, empty for none
  int16_t ConflictAnswer = 0;   // the last answer of frmConflict: 1 Yes, 2 No, 3 Yes to all, 4 No to all
  std::string DirPath;          // the folder the folder list shows ("D:\Setup")
  float progress = 0;           // the bar's value as the shares add up
  std::vector<std::string> failures;   // what the setup could not do, one line each
  std::set<std::string> failedTargets; // Windows paths of disk files not copied
  std::set<int> failedRows;     // rows whose folder was not made or whose source could not be read
  bool ended = false;           // the program has ended
  int exitCode = 0;
};

// The text of a word record in the user's language (bytes of Ui::codePage).
std::string_view WordText(const Installer& in, int16_t record);
std::string_view EnglishWord(int16_t record);

// Registers the four windows and sets the model's code page.
void RegisterInstallWindows(Installer& in);
// The start-up: loads frmSel, which shows frmBackGnd behind it.
void StartInstall(Installer& in);
// Ends the program: every window closes, the loop ends with `code`.
void EndInstall(Installer& in, int code);

// The part and help choice as frmSel shows it.
Part ChosenPart(Installer& in);
bool HelpChosen(Installer& in);

// Finds the source: true to go on, false when the user is asked to insert
// the CD (frmSel is shown again) or ended the program.
bool FindInstallCd(Installer& in);

// The copy step, while frmCopy is shown; hides it at the end.
void InstallFiles(Installer& in);
// Copies one file by the copy rule (Windows paths); false when it had to
// be copied and could not be.
bool CopyOneFile(Installer& in, const std::string& sourceFile, const std::string& targetFile);

// The setup button: source, tree and copy, shortcuts, the last box, the end.
void SetupSequence(Installer& in);
void MakeDesktopShortcuts(Installer& in);
// Each writes one desktop entry into `desktop` (a folder of this machine).
void TamsuLnkCreate(Installer& in, const std::filesystem::path& desktop);
void MarkerLnkCreate(Installer& in, const std::filesystem::path& desktop);
void MakeStartMenuGroup(Installer& in);

}  // namespace install
