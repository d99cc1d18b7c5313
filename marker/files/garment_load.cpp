// marker/files: loading garment files into the code table (garments.h).
#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_string.h"
#include "marker/files/garment_format.h"
#include "marker/files/garments.h"
#include "marker/files/piece_set.h"
#include "marker/program.h"
#include "marker/shell/stock_panel.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/startup.h"
#include "marker/view/marker_window.h"
#include "marker/view/numeric.h"
#include "marker/view/views.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::files {

namespace {

namespace ui = platform::ui;

constexpr int16_t kTagStyle = 0, kTagSettings = 107, kTagPicture = 108;
constexpr int16_t kLastKindTextTag = 100, kLastAddedTextTag = 200;
constexpr int16_t kPanelStatusLoading = 1, kPanelStatusReady = 3, kGarmentCaption = 10;
constexpr int16_t kGarmentForm = 2;
constexpr int16_t kAnswerYes = 6;

// A garment file read whole and checked, with the pieces of its first code.
struct CheckedGarment {
  std::string path;
  GarmentFileData data;
  std::vector<GarmentPiece> firstCode;
};

void ShowUnreadable(Program& p, const std::string& path, const vb::Error& e) {
  ShowPieceSetMessage(p, kWordGarmentUnreadable, path + p.words.messages.LineBreak + e.description);
}

// Asks the user for a garment file and reads it and its first code's .Gam.
// False (nothing changed) when cancelled, unreadable or over the code limit.
bool ChooseGarment(Program& p, int16_t codesBefore, CheckedGarment& out) {
  if (!ChooseGarmentPath(p, true, out.path)) return false;
  try {
    vb::TextReader r(out.path);
    out.data = ReadGarmentFile(r, static_cast<int16_t>(kMaxMarkerCodes - codesBefore));
    for (const GarmentRecord& rec : out.data.records)
      if (rec.tag == kTagPicture && !IsOldGarmentLayout(out.data.version) && rec.text1.find(',') == std::string::npos)
        vb::Raise(vb::kErrTypeMismatch, "Type mismatch: picture record without \",\"");
  } catch (const vb::Error& e) {
    ShowUnreadable(p, out.path, e);
    return false;
  }
  if (out.data.overCodes) {
    ShowPieceSetMessage(p, kWordOver80Codes);
    return false;
  }
  if (out.data.codeCount == 0) return true;
  const std::string gam = GarmentBaseOf(out.path) + out.data.codeNames[0] + ".Gam";
  try {
    vb::TextReader r(gam);
    out.firstCode = ReadGarmentSizeFile(r, out.data.version, out.data.kindCount, out.data.unitFactor);
  } catch (const vb::Error& e) {
    ShowUnreadable(p, gam, e);
    return false;
  }
  return GarmentFitsMarker(p, out.firstCode, gam);
}

}  // namespace

std::string FirstOpenFolder(const std::string& folder, std::string_view extension) {
  const auto holds = [extension](const std::string& f) {
    std::vector<std::string> names;
    std::string why;
    if (f.empty() || !platform::ListFiles(platform::HostPath(f), &names, &why)) return false;
    for (const std::string& n : names)
      if (n.size() > extension.size() && vb::UCase(n.substr(n.size() - extension.size())) == vb::UCase(extension))
        return true;
    return false;
  };
  const std::string example(kExampleFolder);
  return holds(folder) || !holds(example) ? folder : example;
}

bool ChooseGarmentPath(Program& p, bool mustExist, std::string& chosen) {
  const MarkerPieceSet& m = p.pieces;
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.filter = std::string(kGarmentFilter);
  request.fileName = view::FileNameOfPath(m.GarmentFilePath);
  const std::string& folder = p.shell.settings.GarmentFolder;
  request.initDir = !m.GarmentFilePath.empty() ? view::FolderOfPath(m.GarmentFilePath)
                    : mustExist                ? FirstOpenFolder(folder, ".Gar")
                                               : folder;
  request.defaultExt = "Gar";
  request.fileMustExist = mustExist;
  const ui::FileDialogResult result = p.os ? p.os->dialogs.FileDialog(request) : ui::FileDialogResult{};
  words::ShowMarkerForm(p, words::kShowAllForms);
  if (!result.ok || result.fileName.empty()) return false;
  chosen = result.fileName;
  return true;
}

namespace {

// A load or an add that drops the pieces of a changed marker asks first.
bool MayDropPieces(Program& p) {
  const MarkerPieceSet& m = p.pieces;
  if (m.MarkerModified == 0 || m.MarkerPieceCount <= 0) return true;
  words::MarkerMessage(p, words::kMkMsgChangedMarker);
  return p.words.messages.MarkerMessageAnswer == kAnswerYes;
}

void TakeHeader(Program& p, const CheckedGarment& g) {
  MarkerPieceSet& m = p.pieces;
  m.GarmentFilePath = g.path;
  m.GarmentBaseName = GarmentBaseOf(g.path);
  m.GarmentFileVersion = g.data.version;
  words::LoadMarkerFileWords(p, kGarmentForm, kGarmentCaption);
  words::LoadMarkerFileWords(p, kGarmentForm, kPanelStatusLoading);
}

void TakeUnits(Program& p, const CheckedGarment& g) {
  p.shell.settings.MarkerUnitFactor = g.data.unitFactor;
  p.shell.settings.MkInchEighthsFlag = g.data.inchEighths;
}

// Codes first..first+n-1 of the marker from the file's header and names.
void TakeCodes(Program& p, const CheckedGarment& g, int16_t first) {
  MarkerPieceSet& m = p.pieces;
  for (int16_t i = 0; i < g.data.codeCount; ++i) {
    const int16_t c = static_cast<int16_t>(first + i);
    MarkerCode& code = m.Code(c);
    code.CodeGarmentVersion = g.data.version;
    code.CodeGarmentBase = m.GarmentBaseName;
    code.CodeKindCount = g.data.kindCount;
    code.CodeName = g.data.codeNames[static_cast<size_t>(i)];
    code.CodeLaidGarments = 0;
    code.CodeStyleName.clear();
    for (int16_t k = 1; k <= g.data.kindCount; ++k) m.CodeKindTextA(k, c).clear(), m.CodeKindTextB(k, c).clear();
  }
}

void TakeRecords(Program& p, const CheckedGarment& g, int16_t first, bool adding, std::string& settingsPath) {
  MarkerPieceSet& m = p.pieces;
  const bool old = IsOldGarmentLayout(g.data.version);
  const int16_t lastTextTag = old ? kMaxKinds : adding ? kLastAddedTextTag : kLastKindTextTag;
  for (const GarmentRecord& rec : g.data.records) {
    for (int16_t i = 0; i < g.data.codeCount; ++i) {
      const int16_t c = static_cast<int16_t>(first + i);
      if (rec.tag == kTagStyle) m.Code(c).CodeStyleName = rec.text1;
      else if (rec.tag >= 1 && rec.tag <= lastTextTag && (old || adding || rec.tag <= kLastKindTextTag))
        m.CodeKindTextA(rec.tag, c) = rec.text1, m.CodeKindTextB(rec.tag, c) = rec.text2;
    }
    if (old || adding) continue;
    if (rec.tag == kTagSettings) settingsPath = rec.text1;
    if (rec.tag == kTagPicture) p.shell.MkPictureName = rec.text1.substr(0, rec.text1.find(','));
  }
}

// A settings file named by the garment is the user's to accept, and then
// gives only its drawing values.
void OfferGarmentSettings(Program& p, const std::string& path) {
  if (path.empty() || path == p.shell.SetupFilePath || path == p.pieces.GarmentSettingsTaken) return;
  words::MarkerMessage(p, words::kMkMsgGarmentSettings, path);
  if (p.words.messages.MarkerMessageAnswer != kAnswerYes) return;
  if (shell::ReadSettingsDrawingValues(p, path))
    p.pieces.GarmentSettingsTaken = path;
  else
    ShowUnreadable(p, path, vb::Error(vb::kErrFileNotFound, vb::ErrorDescription(vb::kErrFileNotFound)));
}

// Builds one garment of the first code to learn the points a garment takes.
int32_t TrialBuild(Program& p) {
  MarkerPieceSet& m = p.pieces;
  MarkerCode& code = m.Code(1);
  AssortLine& line = m.Line(1);
  m.AssortLineCount = 1;
  const int16_t laid = code.CodeLaidGarments, garments = line.LineGarmentCount;
  code.CodeLaidGarments = 1;
  line.LineGarmentCount = 1;
  line.LineCodeName = code.CodeName;
  line.LineGarmentBase = code.CodeGarmentBase;
  line.LinePieceCount = code.CodeKindCount;
  for (int16_t k = 1; k <= line.LinePieceCount; ++k) m.KindCopies(k, 1) = 1;
  const std::string keyword = p.steps.MarkerCommandKeyword;
  p.steps.MarkerCommandKeyword.clear();
  const bool built = BuildMarkerPieceSet(p, 0);
  p.steps.MarkerCommandKeyword = keyword;
  code.CodeLaidGarments = laid;
  line.LineGarmentCount = garments;
  int32_t points = 0;
  if (built)
    for (int16_t n = 1; n <= std::min(line.LinePieceCount, m.MarkerPieceCount); ++n)
      points += m.Piece(n).OutlineCount + m.Piece(n).InnerCount;
  return points;
}

void AfterTrial(Program& p) {
  shell::InitMarkerScale(p);
  ClearMarkerCodeTables(p, kClearLines);
  p.pieces.MarkerModified = 0;
  view::ResetMarkerFrame(p);
}

void Finish(Program& p) {
  MarkerPieceSet& m = p.pieces;
  shell::SetMarkerUnit(p);
  for (int16_t c = 2; c <= m.GarmentCodeCount; ++c) m.Code(c).CodePointsPerGarment = m.Code(1).CodePointsPerGarment;
  m.AssortMode = 0;  // "Assort = 0"
  view::FillMarkerCodeList(p);
  words::LoadMarkerFileWords(p, kGarmentForm, kPanelStatusReady);
}

}  // namespace

std::string GarmentBaseOf(std::string_view path) {
  const size_t name = path.rfind('\\');
  const size_t dot = path.rfind('.');
  if (dot == std::string_view::npos || (name != std::string_view::npos && dot < name)) return std::string(path);
  return std::string(path.substr(0, dot));
}

bool MayDropMarkerPieces(Program& p) { return MayDropPieces(p); }

void LoadGarmentsIntoMarker(Program& p) {
  if (!MayDropPieces(p)) return;
  CheckedGarment g;
  if (!ChooseGarment(p, 0, g)) return;
  TakeHeader(p, g);
  shell::InitMarkerScale(p);
  ClearMarkerCodeTables(p, kClearAll);
  TakeUnits(p, g);
  MarkerPieceSet& m = p.pieces;
  m.GarmentCodeCount = g.data.codeCount;
  m.GarmentKindCount = g.data.kindCount;
  TakeCodes(p, g, 1);
  std::string settingsPath;
  TakeRecords(p, g, 1, false, settingsPath);
  OfferGarmentSettings(p, settingsPath);
  if (m.GarmentCodeCount > 0) m.Code(1).CodePointsPerGarment = TrialBuild(p);
  AfterTrial(p);
  Finish(p);
  shell::LayoutStockPanel(p);
}

void AddGarmentsToMarker(Program& p) {
  MarkerPieceSet& m = p.pieces;
  if (m.GarmentCodeCount <= 0) return;
  if (m.AssortMode == 0 && !MayDropPieces(p)) return;
  CheckedGarment g;
  if (!ChooseGarment(p, m.GarmentCodeCount, g)) return;
  TakeHeader(p, g);
  TakeUnits(p, g);
  const int16_t first = static_cast<int16_t>(m.GarmentCodeCount + 1);
  m.GarmentCodeCount = static_cast<int16_t>(m.GarmentCodeCount + g.data.codeCount);
  TakeCodes(p, g, first);
  m.GarmentKindCount = static_cast<int16_t>(-std::max<int>(std::abs(m.GarmentKindCount), g.data.kindCount));
  std::string unused;
  TakeRecords(p, g, first, true, unused);
  if (m.AssortMode == 0) {
    const int32_t measured = m.Code(1).CodePointsPerGarment;
    TrialBuild(p);
    m.Code(1).CodePointsPerGarment = measured;
    AfterTrial(p);
  }
  Finish(p);
}

void ReadGarmentVersions(Program& p, int16_t markerType) {
  MarkerPieceSet& m = p.pieces;
  const int16_t codes = std::min(m.GarmentCodeCount, kMaxMarkerCodes);
  for (int16_t c = 1; c <= codes; ++c) m.Code(c).CodeGarmentVersion = -1;
  std::string previous;
  bool read = false;
  for (int16_t c = 1; c <= codes; ++c) {
    const std::string path = m.Code(c).CodeGarmentBase + ".Gar";
    if (!read || path != previous) {
      try {
        vb::TextReader r(path);
        m.GarmentFileVersion = r.InputInteger();
      } catch (const vb::Error&) {
        m.GarmentFileVersion = markerType;
        for (int16_t k = c; k <= codes; ++k)
          if (m.Code(k).CodeGarmentVersion == -1) m.Code(k).CodeGarmentVersion = markerType;
        return;
      }
      previous = path;
      read = true;
    }
    m.Code(c).CodeGarmentVersion = m.GarmentFileVersion;
  }
}

}  // namespace marker::files
