// cad/words: the word files of Tamsu and their readers. No caption, tool tip,
// list entry, status text or step prompt is fixed in the program: each is a
// record of the word file of its domain in the chosen language. Owns the one
// word file that may be open at a time (file number 17). The word loaders run
// inside RunWordLoader; the message catalogue opens the message file with a
// WordFileScope and reads its records with ReadWordRecord:
//   WordFileScope words(p, englishWords, kDomainMess, MissingWordFile::ReadsEmpty);
//   std::string text = ReadWordRecord(p, 47);  // the question of message 6
// Nothing here shows a window or a message.
//
// Word file C:\ProTamsu\DazEdev\Menu\ + "e" (English) or "c" (Chinese) +
// domain + ".Mnu", in the layout of common/vb_word_file.h, which opens,
// reads and closes it for both programs. There is no record 0: it reads as
// the empty text without touching the file.
// A text may hold the separator "'`" (apostrophe, grave accent): the caption
// is what stands before the first one, the tool tip what follows it.
//
// Word files are data installed beside the program. They are opened for
// reading only and never created; a record past the end of its file reads as
// the empty text.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "cad/words/words_state.h"
#include "common/vb_word_file.h"

namespace tamsu {
struct Program;
}

namespace tamsu::words {

inline constexpr int kWordRecordLength = vb::kWordRecordLength;  // bytes a record
inline constexpr int kWordTextField = vb::kWordTextField;        // leading bytes that hold the text and its NUL
inline constexpr std::string_view kWordSeparator = "'`";      // caption, then tool tip
inline constexpr std::string_view kWordFolder = vb::kWordFolder;

// The word domains: the stem of each file after its language letter.
inline constexpr std::string_view kDomainMess = "Mess";    // messages of ShowMessage
inline constexpr std::string_view kDomainTamsu = "Tamsu";  // main window and its small windows
inline constexpr std::string_view kDomainFile = "File";    // settings, size, file, grade, plot, print, help
inline constexpr std::string_view kDomainGeo = "Geo";      // geometry palettes
inline constexpr std::string_view kDomainPat = "Pat";      // pattern palettes
inline constexpr std::string_view kDomainPdg = "Pdg";      // digitizing palettes
inline constexpr std::string_view kDomainPcs = "Pcs";      // piece palettes
inline constexpr std::string_view kDomainAnn = "Ann";      // annotation palettes
inline constexpr std::string_view kDomainWks = "Wks";      // workspace palettes
inline constexpr std::string_view kDomainUndo = "Undo";    // undo and formula windows
inline constexpr std::string_view kDomainDspXc = "DspXc";  // display names of commands

// Records added after the last one the loaders read, for texts that would
// otherwise be fixed in one language.
inline constexpr int16_t kWordShortcutKeysShown = 375;  // Tamsu: what Kbd shows while shortcut keys are on
inline constexpr int16_t kWordCopyPictureCaption = 376;  // Tamsu: a picture-copy window before it is filled
inline constexpr int16_t kWordOldCorrespondence = 261;  // Mess: "( Old Corr.: " of message 87
inline constexpr int16_t kWordNewCorrespondence = 262;  // Mess: ", New Corr.: " of message 87
inline constexpr int16_t kWordAlreadyRunning = 263;     // Mess: the two lines of message 132
inline constexpr int16_t kWordNotBuilt = 269;           // Mess: the line of message 135 before the name
inline constexpr int16_t kWordDeleteFile = 270;        // Mess: message 133 before and after the path
inline constexpr int16_t kWordReplaySkipped = 265;     // Mess: message 134 after the count, and its two further lines
inline constexpr int16_t kWordRedoLost = 272;          // Mess: message 136
inline constexpr int16_t kWordHatchStoreFull = 285;    // Mess: the two lines of message 141
inline constexpr int16_t kWordFontChoice = 287;        // Mess: prompt and title of message 142
inline constexpr int16_t kWordNoSuchFont = 289;        // Mess: message 143 before and after the name
inline constexpr int16_t kWordSelectionFull = 273;     // Mess: the two lines of message 137
inline constexpr int16_t kWordUnknownWksVerb = 275;    // Mess: message 138 before the command name
inline constexpr int16_t kWordCurveFull = 276;         // Mess: message 139
inline constexpr int16_t kWordJunctionKept = 277;      // Mess: message 140
inline constexpr int16_t kWordParallelCurveFull = 312;  // Mess: the two lines of message 150
inline constexpr int16_t kWordGarmentPieceCounts = 340;  // Mess: message 159 before the sizes, and its second line
inline constexpr int16_t kWordChainTooLong = 358;  // Mess: the two lines of message 168
inline constexpr int16_t kWordChainGap = 360;      // Mess: the two lines of message 169
inline constexpr int16_t kWordPatternNoOutline = 790;  // Mess: the two lines of message 395
inline constexpr int16_t kWordHatchBoundaryTooLong = 792;  // Mess: message 396
inline constexpr int16_t kWordCurveTooLong = 794;  // Mess: the two lines of message 397

// What an open finds when the file itself is missing (its folder exists):
// Fail, error 53 (a loader then keeps the words its windows show), or
// ReadsEmpty, every record reads as the empty text (the message catalogue).
using MissingWordFile = vb::MissingWordFile;

// The Windows path of a word file: kWordFolder + ("e" when englishWords is
// not 0, else "c") + domain + ".Mnu". Built afresh at every call.
std::string WordFileName(int16_t englishWords, std::string_view domain);

// Opens the word file of `domain` in the language of `englishWords` as file
// 17. Raises error 55 when file 17 is already open, 76 when the word folder
// is missing, 53 (or, by `missing`, opens it as empty) when the file is
// missing, 75 when it cannot be read. On refusal nothing was opened.
void OpenWordFile(Program& p, int16_t englishWords, std::string_view domain, MissingWordFile missing);

// Closes file 17; nothing happens when it is not open.
void CloseWordFile(Program& p);

// Opens a word file for the life of the scope and closes it at its end,
// also when an error leaves the scope.
class WordFileScope {
 public:
  WordFileScope(Program& p, int16_t englishWords, std::string_view domain, MissingWordFile missing);
  ~WordFileScope();
  WordFileScope(const WordFileScope&) = delete;
  WordFileScope& operator=(const WordFileScope&) = delete;

 private:
  vb::WordFileScope file_;
};

// The text of record n of file 17: the bytes before the first NUL of its
// text field, as stored (separator included). Record 0 and records past the
// end of the file give the empty text. Raises error 52 when file 17 is not
// open, 63 for a negative n, 5 when the text field holds no NUL.
std::string ReadWordRecord(Program& p, int16_t n);

// The caption part of record n: the text before its first separator, or the
// whole text when it has none.
std::string ReadWordCaption(Program& p, int16_t n);

// The caption part of record n of `domain` in the current language, its
// word file opened and closed around the read; the empty text when the file
// or the record cannot be read (a window's words are worth no message).
std::string ReadOneCaption(Program& p, std::string_view domain, int16_t n);

// The tool-tip part of record n: the text after its first separator (later
// separators stay in it), or the whole text when it has none.
std::string ReadWordTip(Program& p, int16_t n);

// The records a loader's prompt item copies into StepPrompts, both included.
// Last below first copies nothing.
struct WordPromptRange {
  int16_t First = 0;
  int16_t Last = -1;
};

// Step 5 of a loader: what its group and item put on the windows; it reads
// records with the readers above and may set the prompt range.
using WordLoaderBody = std::function<void(WordPromptRange&)>;

// The frame every word loader runs in: opens the domain's file in the
// language of `englishWords`, clears the prompt range, runs `body`, copies the
// records of the range into stepPrompts entries 1, 2, ... (entry k is
// stepPrompts[k - 1]; a record beyond the last entry fails after the entries
// are set) and closes the file. Every failure is trapped silently: file 17 is
// closed, what was set before the failure stays, the rest is unchanged, and
// the caller carries on. A missing word file or folder ends it at once.
void RunWordLoader(Program& p, int16_t englishWords, std::string_view domain,
                   std::span<std::string> stepPrompts, const WordLoaderBody& body);

}  // namespace tamsu::words
