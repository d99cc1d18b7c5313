// marker/exchange: the exchange dialog and the staged AAMA read
// (exchange_files.h).
#include "marker/exchange/exchange_files.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "common/dxf_text.h"
#include "common/vb_file_handle.h"
#include "common/vb_error.h"
#include "geometry/tools.h"
#include "marker/exchange/tiip_reader.h"
#include "marker/program.h"
#include "marker/words/words.h"
#include "marker/view/views.h"
#include "marker/view/marker_window.h"
#include "marker/shell/startup.h"
#include "marker/shell/settings_files.h"
#include "marker/shell/command_panels.h"
#include "marker/placement/placement.h"
#include "marker/files/piece_set.h"
#include "marker/files/garments.h"
#include "marker/files/marker_file.h"
#include "marker/command/assortment.h"
#include "marker/view/numeric.h"
#include "marker/words/forms.h"
#include "marker/words/messages.h"
#include "platform/activation.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace marker::exchange {

namespace ui = platform::ui;

namespace {

constexpr int16_t kFileWords = 2, kStatusReady = 3, kGarmentCaption = 10;
constexpr int16_t kLoadedGarmentVersion = 8;  // the version the .Gar holds, as a reload reads it

}  // namespace

// The codes of the imported garment become the marker's, one garment of
// each laid into stock, each kind as often as its quantity.
bool LoadImportedGarment(Program& p, const ImportedGarment& g, const std::string& base, bool marker) {
  files::MarkerPieceSet& m = p.pieces;
  bool built = true;
  shell::InitMarkerScale(p);
  files::ClearMarkerCodeTables(p, files::kClearAll);
  view::ResetMarkerFrame(p);
  shell::MarkerSettings& set = p.shell.settings;
  if (g.UnitFactor) set.MarkerUnitFactor = *g.UnitFactor;
  if (g.FabricWidth) p.fabric.FabricWidth = *g.FabricWidth;
  set.MkInchEighthsFlag = 0;
  m.GarmentFilePath = base + ".Gar";
  m.GarmentBaseName = base;
  m.GarmentFileVersion = kLoadedGarmentVersion;
  words::LoadMarkerFileWords(p, kFileWords, kGarmentCaption);
  m.GarmentCodeCount = static_cast<int16_t>(g.Codes.size());
  m.GarmentKindCount = g.Codes.empty() ? int16_t{0} : static_cast<int16_t>(g.Codes.front().KindNames.size());
  for (size_t i = 0; i < g.Codes.size(); ++i) {
    const ImportedCode& from = g.Codes[i];
    const int16_t c = static_cast<int16_t>(i + 1);
    files::MarkerCode& code = m.Code(c);
    code = files::MarkerCode{};
    code.CodeGarmentBase = base;
    code.CodeName = from.Name;
    code.CodeStyleName = from.StyleName;
    code.CodeKindCount = from.Kinds();
    code.CodeGarmentVersion = kLoadedGarmentVersion;
    code.CodeAssortCount = from.Garments;
    int32_t points = 0;
    for (const ImportedPiece& pc : g.Pieces)
      if (pc.Code == c && pc.Kind <= code.CodeKindCount)
        points += (marker ? 1 : KindCopiesOf(from.KindQuantities[static_cast<size_t>(pc.Kind - 1)])) *
                  static_cast<int32_t>(pc.Outline.size() + pc.Inner.size());
    code.CodePointsPerGarment = points;
  }
  if (m.GarmentCodeCount > 0) built = command::RunAssortment(p);
  m.MarkerModified = 0;
  shell::SetMarkerUnit(p);
  return built;
}

void FinishImportedLoad(Program& p) {
  view::ResetFabricView(p);
  view::ResetMarkerFrame(p);
  placement::UpdateMarkerLength(p);
  view::FillMarkerCodeList(p);
  shell::SyncContextOptions(p);
  words::LoadMarkerFileWords(p, kFileWords, kStatusReady);
  words::LoadMarkerFileWords(p, kFileWords, kGarmentCaption);
  if (p.os) platform::ui::DoEvents(p.os->windows);
}


bool ChooseExchangeFile(Program& p, bool save, std::string& chosen, const char* filter, const char* defaultExt) {
  std::string& last = p.exchange.MarkerExchangePath;
  words::ShowMarkerForm(p, words::kHideAllForms);
  ui::FileDialogRequest request;
  request.save = save;
  request.filter = filter;
  request.fileName = view::FileNameOfPath(last);
  request.initDir = last.empty() ? p.shell.settings.MarkerFolder : view::FolderOfPath(last);
  request.defaultExt = defaultExt;
  request.fileMustExist = !save;
  const ui::FileDialogResult result = p.os ? p.os->dialogs.FileDialog(request) : ui::FileDialogResult{};
  words::ShowMarkerForm(p, words::kShowAllForms);
  if (!result.ok || result.fileName.empty()) return false;
  chosen = result.fileName;
  last = chosen;
  return true;
}

bool MayExportTo(Program& p, const std::string& target, const std::string& lastKept) {
  // An export never writes the marker's own file, so every existing file asks.
  if (files::MayWriteOver(p, target, "")) return true;
  p.exchange.MarkerExchangePath = lastKept;
  return false;
}

vorlix::Tools& ExchangeTools(Program& p) {
  if (!p.tools) {
    p.shell.MarkerToolsObject = platform::CreateTools(platform::kClassIdVorlixTools);
    p.tools = p.shell.MarkerToolsObject.get();
  }
  return *p.tools;
}

std::string ExchangeWord(Program& p, int16_t record) {
  std::string w;
  words::RunMarkerWordLoader(p, words::kDomainMakMess, [&] { w = words::ReadMarkerWord(p, record); });
  return w.empty() ? std::to_string(record) : w;
}

void ShowHpglCut(Program& p, const std::string& path, int64_t line) {
  words::MarkerMessage(p, words::kMkMsgHpglCut, path + ", line " + std::to_string(line));
}

void ShowImportStopped(Program& p, const std::string& path, int64_t line, const std::string& why) {
  std::string text = path;
  if (line > 0) text += ", line " + std::to_string(line);
  text += p.words.messages.LineBreak + why;
  words::MarkerMessage(p, words::kMkMsgImportStopped, text);
}

namespace {

// The file's lines as the DXF pair reader takes them (a line ends at CR LF,
// CR or LF; a closing Ctrl+Z is no line), looked at only where a pair can
// open or name a section: the values of other groups are passed over
// unread, never turned into numbers.
struct DxfLines {
  std::string_view data;
  size_t at = 0;
  int64_t line = 0;  // lines taken so far

  bool Done() const { return at >= data.size(); }
  std::string_view Take() {
    const char* d = data.data();
    const size_t n = data.size();
    size_t end = at;
    while (end < n && d[end] != '\r' && d[end] != '\n') ++end;
    const std::string_view text = data.substr(at, end - at);
    at = end;
    if (at < n && d[at] == '\r') ++at;
    if (at < n && d[at] == '\n') ++at;
    ++line;
    return text;
  }
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trimmed(std::string_view s) {
  size_t a = 0, b = s.size();
  while (a < b && IsBlank(s[a])) ++a;
  while (b > a && IsBlank(s[b - 1])) --b;
  return s.substr(a, b - a);
}

// The group code of a code line (digits alone between blanks), capped as
// the pair reader caps it; false for any other line.
bool GroupCode(std::string_view line, int32_t& code) {
  const std::string_view t = Trimmed(line);
  if (t.empty()) return false;
  int64_t v = 0;
  for (const char c : t) {
    if (c < '0' || c > '9') return false;
    if (v < dxf::kCodeTooLarge) v = std::min<int64_t>(v * 10 + (c - '0'), dxf::kCodeTooLarge);
  }
  code = static_cast<int32_t>(v);
  return true;
}

}  // namespace

namespace {

// The verdict on the sections `w` watched, up to the file's end (`lines`
// lines) or its first fault.
bool SectionsWhole(const dxf::DxfSectionWatch& w, int64_t lines, std::span<const std::string_view> needed,
                   ImportFault& fault) {
  using Fault = dxf::DxfSectionWatch::Fault;
  switch (w.fault) {
    case Fault::Unnamed: fault = {w.faultLine, "a SECTION without its name"}; return false;
    case Fault::NoEndsec: fault = {w.faultLine, "the " + w.open + " section has no ENDSEC"}; return false;
    case Fault::StrayEndsec: fault = {w.faultLine, "an ENDSEC outside any section"}; return false;
    case Fault::EndsInside: fault = {w.faultLine, "the file ends inside the " + w.open + " section"}; return false;
    case Fault::None: break;
  }
  if (w.ended) {
    for (std::string_view need : needed)
      if (std::find(w.names.begin(), w.names.end(), need) == w.names.end()) {
        fault = {0, "the file has no " + std::string(need) + " section"};
        return false;
      }
    return true;
  }
  if (!w.any) fault = {0, "the file is empty"};
  else fault = {lines, "the file is cut: it ends without 0 EOF"};
  return false;
}

}  // namespace

bool DxfFileIsWhole(const std::string& path, std::span<const std::string_view> needed, ImportFault& fault) {
  const vb::FileHandle file(platform::HostPath(path), vb::FileHandle::Open::Read);
  const std::string bytes = file.ReadAll();
  if (std::string wide = dxf::WideTextFault(std::string_view(bytes).substr(0, 512)); !wide.empty()) {
    fault = {0, std::move(wide)};
    return false;
  }
  DxfLines in{bytes};
  if (!in.data.empty() && in.data.back() == '\x1A') in.data.remove_suffix(1);
  dxf::DxfSectionWatch watch;
  while (!in.Done() && !watch.Settled()) {
    int32_t code = 0;
    if (!GroupCode(in.Take(), code)) continue;
    if (in.Done()) break;  // a code with no value line
    const std::string_view value = Trimmed(in.Take());
    // The names compared hold no ".": only a name is repaired as the reader repairs it.
    if (watch.naming) watch.Take(code, dxf::RepairDoubleDot(value), in.line);
    else watch.Take(code, value, in.line);
  }
  return SectionsWhole(watch, in.line, needed, fault);
}

bool ReadAndStage(Program& p, const std::string& path, const std::string& base, const AamaReadOptions& options,
                  ImportedGarment& g, std::vector<StagedFile>& staged, const std::string& named) {
  const std::string& shown = named.empty() ? path : named;
  float unit = p.shell.settings.MarkerUnitFactor;
  if (unit == 0) unit = 10;  // as the load's scale start leaves it
  int64_t line = 0;
  try {
    if (std::string wide = dxf::WideTextFaultOfFile(path); !wide.empty()) throw ImportFault{0, std::move(wide)};
    // The reader's own pass watches the sections; what it leaves unread is
    // read for them after it. A file not whole is told so, whatever the
    // reader found in it or failed on, and nothing it found is kept.
    dxf::DxfPairReader reader(path);
    dxf::DxfSectionWatch watch;
    reader.Watch(&watch);
    const auto refuseUnlessWhole = [&] {
      for (dxf::DxfPair pair; !watch.Settled() && reader.Next(pair);) {
      }
      ImportFault whole;
      if (!SectionsWhole(watch, reader.LineNumber(),
                         options.tiip ? std::span<const std::string_view>(kTiipSections)
                                      : std::span<const std::string_view>(kAamaSections),
                         whole))
        throw whole;
    };
    try {
      g = options.tiip ? ReadTiipMarker(reader, ExchangeTools(p), unit, options)
                       : ReadAamaGarment(reader, ExchangeTools(p), unit, p.shell.settings.Section, options);
    } catch (const vb::Error&) {
      line = reader.LineNumber();
      refuseUnlessWhole();
      throw;
    } catch (const ImportFault&) {
      refuseUnlessWhole();
      throw;
    }
    refuseUnlessWhole();
    if (options.marker && !options.tiip) CountImportedGarments(g);
    staged = WriteStagedGarment(g, base, g.UnitFactor.value_or(unit), options.marker && !options.tiip, options.marker);
  } catch (const ImportFault& f) {
    ShowImportStopped(p, shown, f.line, f.reason);
    return false;
  } catch (const vb::Error& e) {
    ShowImportStopped(p, shown, line, e.description);
    return false;
  }
  return true;
}

bool MayReplaceGarment(Program& p, const std::string& garPath) {
  std::error_code ec;
  if (!std::filesystem::exists(platform::HostPath(garPath), ec)) return true;
  words::MarkerMessage(p, words::kMkMsgReplaceGarment, garPath);
  return p.words.messages.MarkerMessageAnswer == 6;
}

}  // namespace marker::exchange
