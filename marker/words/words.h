// marker/words: Vudo's word files and their loaders. Every caption, menu and
// tool tip of Vudo's windows is a record of the word file of its domain in
// the language of MarkerEnglishFlag; the words given with a window's design
// are only defaults the loaders overwrite. The record layout is common's
// (common/vb_word_file.h); the file is "C:\ProTamsu\DazEdev\Menu\" + "e" or
// "c" + domain + ".Mnu", named afresh at every call.
//
// Domains: Mark (the main window, LoadMarkerMainWords), MakFile (the file,
// settings, plot, print and screen windows), MakCtxt (the command windows),
// MakMess (the messages).
//
// A loader opens its file as number 17, makes the assignments of the group
// and item asked for, and closes it. Any failure ends the loader at once
// without a message: what was assigned stays, file 17 is closed. A missing
// word file reads as empty records (the file is never created); a missing
// folder loads nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "common/vb_word_file.h"

namespace marker {
struct Program;
}
namespace platform::ui {
struct Control;
}

namespace marker::words {

inline constexpr std::string_view kDomainMark = "Mark";
inline constexpr std::string_view kDomainMakFile = "MakFile";
inline constexpr std::string_view kDomainMakCtxt = "MakCtxt";
inline constexpr std::string_view kDomainMakMess = "MakMess";

// Words of MakFile that name things the windows list or number: the pen of
// Edit Screen's pen labels ("Pen" 1..12), the tracing devices that are no
// model (the keyboard and the mouse) and the printer that writes a PDF file.
inline constexpr int16_t kPenWord = 562, kKeyboardWord = 563, kMouseWord = 564, kPdfFileWord = 565;

// The Windows path of the word file of `domain` in the language of
// `englishFlag` (not 0: "e", 0: "c").
std::string MarkerWordFileName(int16_t englishFlag, std::string_view domain);

// Opens the word file of `domain` in the language of MarkerEnglishFlag as
// file 17 for the life of the scope. Raises error 55 when file 17 is open
// already, 76 when the word folder is missing, 75 when the file cannot be
// read; a missing file opens as empty.
class MarkerWordScope {
 public:
  MarkerWordScope(Program& p, std::string_view domain);
  ~MarkerWordScope();
  MarkerWordScope(const MarkerWordScope&) = delete;
  MarkerWordScope& operator=(const MarkerWordScope&) = delete;

 private:
  vb::WordFileScope file_;
};

// The text of record n of file 17, used whole; record 0 is the empty text.
// Raises 52 when no word file is open, 63 for a negative n, 5 for a record
// without its NUL.
std::string ReadMarkerWord(Program& p, int16_t n);

// Runs `body` with the file of `domain` open; every failure is swallowed.
void RunMarkerWordLoader(Program& p, std::string_view domain, const std::function<void()>& body);

// Puts `items` in place of what list or combo box `list` holds, keeping the
// entry chosen (by its index) and its text, so words loaded again in another
// language change the words and not the choice.
void RefillWordList(platform::ui::Control& list, std::vector<std::string> items);

// The main caption: the title (what stands before its first " - "), " - ",
// MarkerFileName, " (", the file name of GarmentFilePath, ")".
void ShowMarkerCaption(Program& p);

// The main window's words: group 1 item 0 the information window's fonts and
// words (InfoFrm, records 26 to 59), item 1 its header
// texts InfoGridWords (records 49, 57, 57, 56, 54, 55); group 0 (any item) the caption, the menus, the
// fonts of the bars, the command line and the fabric picture, and the tool
// tips of the rotate/mirror palette. Other groups and items load nothing yet
// but still open and close the file.
void LoadMarkerMainWords(Program& p, int16_t group, int16_t item);

// The words of the file, settings, plot, print, screen and NC windows:
// group 0 the picture window LoadPic (item 0 its caption and the tip of
// PicName, item 1 the caption with MkPictureName); group 1 the settings
// window SetFrm (item 0 its fonts, captions and word lists, 1 its tab
// captions, 10 its caption with SetupFilePath) and item 2 the button window
// ButtonFrm; group 2 item 0 the garment window GarFileFrm (fonts, then its words; the
// "Rotate 90" box then shows the load rotation), item 10 its caption (word
// 170, two blanks and GarmentFilePath), items 1, 2 and 3 words 190, 192 and
// 194 in the first panel of OpMess; group 3 item 0 the marker file window
// MarkFileFrm (its DXF frame and drawing loads too), items 5
// and 6 the marker list MakFilesFrm and the piece list MakPieceFrm (their
// words and grid headings, no data row), item 20 the two prompts of
// "HPGLAddText", item 10 the marker file window's caption (word 210, two
// blanks and MarkerFileName), items 1 to 4 words 224, 226, 228 and 230 in
// that panel (both captions then refresh the main caption); group 6 item 0 the screen dialog ScrnFrm (fonts, then its words), item 10
// the prompt after its "Save" (MarkerViewPrompts entry 1). Other groups and
// items load nothing yet but still open and close the file.
void LoadMarkerFileWords(Program& p, int16_t group, int16_t item);

// The caption of the garment window's "Rotate 90" box shows LoadRotation: a
// caption with a capital R keeps its first 7 characters before the angle,
// another its first 2 before and its last after it. Nothing while the
// window is not loaded (its words renew the caption when it opens).
void UpdateRotateCaption(Program& p);

// The words of the command windows and the prompts of the commands they
// start (domain MakCtxt). Item 0 a window's words (fonts, caption, its
// controls' words): group 0 the fabric part of FabricFrm, 2 its bed part
// (whose caption stays), 1 ContextFrm ("Fix 180" and "Fix 90" the fix word
// with the turn), 3 LatticeFrm (its two lists; on a Chinese system the
// slant box from the first two characters of "View Lattice" and the slant
// word), 4 CpyPcsFrm, 5 PartFrm ("1/4 " and "2 Pos" from its third
// character), 6 GroupFrm, 8 MeasureFrm; 7 AutoFrm only its caption. Group 4
// items 1 and 3 the notch size on NocDepth and NocWidth (the word, "= " and
// the size; the plain word while it is 0). Other items: for a (group, item)
// of the prompt table, step prompts 1 to 4 as it names them, or the
// one-line message in OpMess's first panel for a command without steps. The
// bed-length items join the bed number in. Other groups and items load
// nothing but still open and close the file.
void LoadMarkerCommandWords(Program& p, int16_t group, int16_t item);

}  // namespace marker::words
