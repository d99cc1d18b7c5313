// marker/words: Vudo's word files and the main window's loader (words.h).
#include "marker/words/words.h"

#include "common/vb_error.h"
#include "common/vb_word_file.h"
#include "marker/program.h"
#include "platform/services.h"

namespace marker::words {

namespace ui = platform::ui;

namespace {

inline constexpr std::string_view kWordFolder = "C:\\ProTamsu\\DazEdev\\Menu\\";

// The menus of Marker in the order of their records 2 to 24.
constexpr std::string_view kMainMenus[] = {
    "FileMnu",   "LoadPicture", "SetMnu",     "ScreenMnu",   "GarFileMnu", "MakFileMnu",
    "PlotMnu",   "PrintMnu",    "Relay",      "EndCmd",      "LayoutMnu",  "FabricMnu",
    "Context",   "LatticeMnu",  "CpyPcsMnu",  "PartitionMnu", "GroupMnu",  "AutoMark",
    "MeasureMnu", "DelStep",    "RetStep",    "ExitCommand", "SaveTemp"};

}  // namespace

std::string MarkerWordFileName(int16_t englishFlag, std::string_view domain) {
  std::string name(kWordFolder);
  name += englishFlag != 0 ? 'e' : 'c';
  name += domain;
  name += ".Mnu";
  return name;
}

MarkerWordScope::MarkerWordScope(Program& p, std::string_view domain) : p_(p) {
  MarkerWordFile& f = p.words.File17;
  if (f.IsOpen) vb::Raise(vb::kErrFileAlreadyOpen, "File already open: word file " + f.Name);
  const std::string name = MarkerWordFileName(p.shell.settings.MarkerEnglishFlag, domain);
  std::optional<vb::RecordFile> file;
  try {
    file.emplace(name, vb::kWordRecordLength, vb::Access::Read);
  } catch (const vb::Error& e) {
    // A missing file reads as empty records; it is installed data and is
    // never created here.
    if (e.number != vb::kErrFileNotFound) vb::Raise(e.number, e.description + ": " + name);
  }
  f.File = std::move(file);
  f.Name = name;
  f.IsOpen = true;
}

MarkerWordScope::~MarkerWordScope() {
  MarkerWordFile& f = p_.words.File17;
  f.File.reset();
  f.Name.clear();
  f.IsOpen = false;
}

std::string ReadMarkerWord(Program& p, int16_t n) {
  const MarkerWordFile& f = p.words.File17;
  if (!f.IsOpen) vb::Raise(vb::kErrBadFileNameOrNumber, "Bad file name or number: no word file is open");
  if (!f.File) {
    if (n < 0) vb::Raise(vb::kErrBadRecordNumber, "Bad record number: " + std::to_string(n));
    return {};
  }
  return vb::WordRecordText(*f.File, n, f.Name);
}

void RunMarkerWordLoader(Program& p, std::string_view domain, const std::function<void()>& body) {
  try {
    MarkerWordScope file(p, domain);
    body();
  } catch (const vb::Error&) {
    // Words are never worth a message: the windows keep what they show.
  }
}

void LoadMarkerMainWords(Program& p, int16_t group, int16_t item) {
  RunMarkerWordLoader(p, kDomainMark, [&] {
    if (group == 1 && item == 1) {
      static constexpr int16_t kRecords[] = {49, 57, 57, 56, 54, 55};
      for (size_t k = 0; k < p.words.InfoGridWords.size(); ++k)
        p.words.InfoGridWords[k] = ReadMarkerWord(p, kRecords[k]);
      return;
    }
    if (group != 0 || !p.os) return;
    ui::Form* f = ui::FindForm(p.os->windows, "Marker");
    if (!f) return;
    f->caption = ReadMarkerWord(p, 1);
    int16_t record = 2;
    for (std::string_view name : kMainMenus) {
      const std::string text = ReadMarkerWord(p, record++);
      if (ui::MenuItem* m = f->FindMenu(name)) m->caption = text;
    }
    for (std::string_view name : {"UseMess", "InfoMess", "OpMess", "Kbd", "FabricPict"})
      if (ui::Control* c = f->Find(name)) c->fontName = p.shell.settings.DisplayFont.FaceName;
    for (int16_t i = 0; i <= 16; ++i)
      if (ui::Control* c = f->Find("ImageRotMir", i)) c->toolTip = ReadMarkerWord(p, static_cast<int16_t>(190 + i));
  });
}

namespace {

// The garment window's words: item 10 its caption (word 170, two blanks and
// the garment file); items 1, 2 and 3 words 190, 192 and 194 into the first
// panel of the status bar.
void StatusWord(Program& p, int16_t record) {
  ui::Form* f = ui::FindForm(p.os->windows, "Marker");
  if (!f) return;
  ui::Control& bar = f->Get("OpMess");
  if (!bar.panels.empty()) bar.panels[0].text = ReadMarkerWord(p, record);
}

void LoadGarmentWords(Program& p, int16_t item) {
  if (item == 10) {
    if (ui::Form* f = ui::FindForm(p.os->windows, "GarFileFrm"))
      f->caption = ReadMarkerWord(p, 170) + "  " + p.pieces.GarmentFilePath;
    ShowMarkerCaption(p);
    return;
  }
  if (item < 1 || item > 3) return;
  StatusWord(p, static_cast<int16_t>(188 + 2 * item));
}

// The marker file window's words: item 10 its caption (word 210, two
// blanks and MarkerFileName); items 1 to 4 words 224 to 230 in the status bar.
void LoadMarkerFilePanelWords(Program& p, int16_t item) {
  if (item == 10) {
    if (ui::Form* f = ui::FindForm(p.os->windows, "MarkFileFrm"))
      f->caption = ReadMarkerWord(p, 210) + "  " + p.pieces.MarkerFileName;
    ShowMarkerCaption(p);
    return;
  }
  if (item < 1 || item > 4) return;
  StatusWord(p, static_cast<int16_t>(222 + 2 * item));
}

}  // namespace

void LoadMarkerFileWords(Program& p, int16_t group, int16_t item) {
  RunMarkerWordLoader(p, kDomainMakFile, [&] {
    if (group == 2 && p.os) {
      LoadGarmentWords(p, item);
      return;
    }
    if (group == 3 && p.os) {
      LoadMarkerFilePanelWords(p, item);
      return;
    }
    if (group != 6 || !p.os) return;
    if (item == 10) {
      p.steps.MarkerViewPrompts[1] = ReadMarkerWord(p, 350);
      return;
    }
    if (item != 0) return;
    ui::Form* f = ui::FindForm(p.os->windows, "ScrnFrm");
    if (!f) return;
    const struct {
      const char* name;
      int16_t index;
    } kFonts[] = {{"CmmdToolbarFrame", -1}, {"CmmdTopBottomOp", 0}, {"CmmdTopBottomOp", 1},
                  {"ParaToolbarFrame", -1}, {"ParaTopBottomOp", 0}, {"ParaTopBottomOp", 1},
                  {"PssToolbarFrame", -1},  {"PssTopBottomOp", 0},  {"PssTopBottomOp", 1},
                  {"MainCmmdFrame", -1},    {"DspMenuChk", -1},     {"DspToolBarChk", -1},
                  {"StockPcsFrame", -1},    {"StockPcsTopChk", -1}, {"SameLevelChk", -1},
                  {"FixMarkFrm", -1},       {"SaveScrn", -1}};
    for (const auto& c : kFonts) f->Get(c.name, c.index).fontName = p.shell.settings.DisplayFont.FaceName;
    f->caption = ReadMarkerWord(p, 320);
    const struct {
      const char* name;
      int16_t index;
    } kWords[] = {{"MainCmmdFrame", -1},    {"DspMenuChk", -1},     {"DspToolBarChk", -1},
                  {"CmmdToolbarFrame", -1}, {"CmmdTopBottomOp", 0}, {"CmmdTopBottomOp", 1},
                  {"ParaToolbarFrame", -1}, {"ParaTopBottomOp", 0}, {"ParaTopBottomOp", 1},
                  {"PssToolbarFrame", -1},  {"PssTopBottomOp", 0},  {"PssTopBottomOp", 1},
                  {"StockPcsFrame", -1},    {"StockPcsTopChk", -1}, {"SameLevelChk", -1},
                  {"FixMarkFrm", -1},       {"SaveScrn", -1}};
    int16_t record = 321;
    for (const auto& c : kWords) f->Get(c.name, c.index).caption = ReadMarkerWord(p, record++);
  });
}

void ShowMarkerCaption(Program& p) {
  if (!p.os) return;
  ui::Form* f = ui::FindForm(p.os->windows, "Marker");
  if (!f) return;
  std::string title = f->caption;
  const size_t at = title.find(" - ");
  if (at != std::string::npos) title.resize(at);
  const std::string& garment = p.pieces.GarmentFilePath;
  const size_t slash = garment.rfind('\\');
  f->caption = title + " - " + p.pieces.MarkerFileName + " (" +
               (slash == std::string::npos ? garment : garment.substr(slash + 1)) + ")";
}

}  // namespace marker::words
