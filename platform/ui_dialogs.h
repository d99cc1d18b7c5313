// platform/ui_dialogs: the modal boxes of the window system: message box,
// input box, the open and save file dialog and the colour dialog. The Qt
// backend asks the user; the test backend answers from a script. Texts are
// bytes in the model's ANSI code page; file names are Windows paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ui {

// Message box styles, summed: buttons + icon + default button.
inline constexpr int32_t kOkOnly = 0, kOkCancel = 1, kAbortRetryIgnore = 2, kYesNoCancel = 3,
                         kYesNo = 4, kRetryCancel = 5;
inline constexpr int32_t kCritical = 16, kQuestion = 32, kExclamation = 48, kInformation = 64;
inline constexpr int32_t kDefaultButton2 = 256, kDefaultButton3 = 512;

// Answers.
inline constexpr int16_t kAnswerOk = 1, kAnswerCancel = 2, kAnswerAbort = 3, kAnswerRetry = 4,
                         kAnswerIgnore = 5, kAnswerYes = 6, kAnswerNo = 7;

// The answers a style offers, in the order of its buttons ({1} for OK only,
// {6, 7} for Yes/No ...). An unknown button code is shown as OK only.
std::vector<int16_t> MessageBoxAnswers(int32_t style);
// The answer that Escape or closing the box gives: Cancel where there is a
// Cancel button, OK for OK alone, else none (0: the box cannot be closed so).
int16_t MessageBoxEscapeAnswer(int32_t style);
// The answer that stands for a box that could not be built or shown, the one
// that does nothing: Cancel where there is a Cancel button, No for Yes/No,
// Abort for Abort/Retry/Ignore, else 0 (a box of OK alone went unanswered).
// Both programs' message catalogues leave it as the reply before every box.
int16_t MessageBoxRefusingAnswer(int32_t style);
// The button that has the focus first (from 0).
int32_t MessageBoxDefaultButton(int32_t style);

// One entry of a VB filter string "Graph (*.Gph)|*.Gph|All (*.*)|*.*".
struct FileFilter {
  std::string description{};            // "Graph (*.Gph)"
  std::vector<std::string> patterns{};  // {"*.Gph"}; "*.a;*.b" gives two
};
std::vector<FileFilter> ParseFileFilter(std::string_view filter);
// Whether a file name matches a pattern (* and ?, without regard to case).
bool MatchesPattern(std::string_view fileName, std::string_view pattern);

struct FileDialogRequest {
  bool save = false;             // Save As, else Open
  std::string title{};             // empty: "Open" or "Save As"
  std::string filter{};            // VB filter string
  int32_t filterIndex = 1;       // from 1
  std::string initDir{};           // Windows path, empty: the current folder
  std::string fileName{};          // proposed name (Windows path or bare name)
  std::string defaultExt{};        // added to a typed name without extension ("Gph")
  bool fileMustExist = false;    // Open: refuse names that do not exist
  bool overwritePrompt = false;  // Save: ask before replacing
};

struct FileDialogResult {
  bool ok = false;               // false: cancelled
  std::string fileName{};          // full Windows path
  std::string fileTitle{};         // the name alone
  int32_t filterIndex = 1;       // the filter chosen
};

// A file name chosen in the dialog with the default extension added when it
// has none.
std::string WithDefaultExtension(std::string_view fileName, std::string_view defaultExt);
// The name a save dialog gives back for the name the user chose: one typed
// without an extension takes that of the chosen filter (from 1) when the
// filter names one ("*.Plt"), else the request's default extension.
std::string SavedFileName(const FileDialogRequest& request, std::string_view fileName, int32_t filterIndex);
// The name part of a Windows path ("C:\a\b.Gph" gives "b.Gph").
std::string FileTitle(std::string_view windowsPath);
// The Windows path for a path of this machine: under a drive's folder it is
// that drive's path ("C:\ProTamsu\x.Gph"); elsewhere empty.
std::string WindowsPathFor(std::string_view hostPath);

struct Dialogs {
  virtual ~Dialogs() = default;
  // A modal message box; returns the answer code (1 to 7). An empty title
  // shows the program's title.
  virtual int16_t MessageBox(std::string_view prompt, int32_t style, std::string_view title) = 0;
  // A modal input box with its upper-left corner at (xTwips, yTwips) on the
  // screen, or centred when either is negative; returns the text, or the empty
  // text when cancelled.
  virtual std::string InputBox(std::string_view prompt, std::string_view title,
                               std::string_view defaultText, float xTwips, float yTwips) = 0;
  virtual FileDialogResult FileDialog(const FileDialogRequest& request) = 0;
  // The colour dialog; `colour` (VB &H00BBGGRR) is the start and, when the
  // user chooses, the result. Returns false when cancelled.
  virtual bool ChooseColour(int32_t& colour) = 0;
};

}  // namespace platform::ui
