// cad/dxf: the AAMA DXF import as the program runs it (dxf_import.h).
#include "cad/dxf/dxf_import.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/dxf/aama_reader.h"
#include "cad/dxf/dxf_import_internal.h"
#include "cad/files/drawing_hold.h"
#include "cad/files/exchange_bounds.h"
#include "cad/files/graph_file_format.h"
#include "cad/files/graph_files.h"
#include "cad/files/rule_file.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/settings/settings.h"
#include "cad/store/chains.h"
#include "cad/store/layers.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/not_built.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace tamsu::dxf {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kDxfFilter = kDxfFileFilter;
constexpr int16_t kFileWordGroup = 4, kFileWordDone = 2, kFileWordRepair = 13;
constexpr int16_t kSizeWordGroup = 2, kSizeWordCaption = 40;
constexpr int16_t kMsgNameAfterDxf = 7;
constexpr int16_t kMsgUnreadable = 273;     // the file and line as extra
constexpr int16_t kMsgMetricToInch = 274;   // Yes/No
constexpr int16_t kMsgEnglishToCm = 275;    // Yes/No
constexpr int16_t kMsgReplaceGraph = 276;   // Yes/No, the graph file as extra
constexpr int16_t kMsgNoSetupPath = 277;
constexpr int16_t kMsgNoSizePath = 278;
constexpr int16_t kMsgNotWritten = 279;     // the graph file and the reason as extra
constexpr int16_t kMsgGroupsNotMerged = 310;  // the number of groups as extra
constexpr int16_t kMsgRuleFileUnusable = 329;  // Yes/No, the file, line and fault as extra
constexpr int16_t kMsgUnitAssumed = 335;       // the file and the unit taken as extra
constexpr int16_t kMsgLinesPassedOver = 389;   // the file, the first line, its entity, the count, tab-parted
constexpr int16_t kImportLayer = 7;
constexpr int16_t kClearedEntries = 5120;

}  // namespace

void LetEventsRun(Program& p) {
  if (p.os) ui::DoEvents(p.os->windows);
}

std::string Describe(const Failure& f) {
  std::string t = f.file;
  if (f.line > 0) t += " (" + vb::CStr(static_cast<int32_t>(std::min<int64_t>(f.line, 2147483647))) + ")";
  if (!f.what.empty()) t += ": " + f.what;
  return t;
}

bool CheckDxfSource(const std::string& path, const std::string& bytes, ::dxf::DxfNeeds needs, Failure& failure) {
  ::dxf::DxfLayoutFault fault;
  if (::dxf::CheckDxfLayout(bytes, needs, &fault)) return true;
  failure = {path, fault.line, fault.what};
  return false;
}

// The bytes of a file; none when it cannot be read. Taken at the file's
// size (a regular file only: a fifo would wait for a writer), not grown as
// they are read.
std::optional<std::string> ReadBytes(const std::string& windowsPath) {
  try {
    return vb::FileHandle(platform::HostPath(windowsPath), vb::FileHandle::Open::Read).ReadAll();
  } catch (const vb::Error&) {
    return std::nullopt;
  }
}

namespace {

// The file name part of `path` up to its first "." (all of it without one).
std::string UpToFirstDot(std::string_view path) {
  const std::string name = geomutil::FileNameOfPath(path);
  const size_t dot = name.find('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

// The files of the run: the chosen one, or every file of its folder whose
// name holds the family's stem and ".DXF" (either case), by their own names.
bool RunFiles(Program& p, bool family, std::vector<std::string>& paths, Failure& failure) {
  const std::string& chosen = p.dxf.ExchangeFilePath;
  if (!family) {
    paths = {chosen};
    return true;
  }
  const std::string folder = geomutil::FolderOfPath(chosen);
  const std::string stem = vb::UCase(UpToFirstDot(chosen));
  std::vector<std::string> names;
  std::string why;
  if (!platform::ListFiles(platform::HostPath(folder.empty() ? "." : folder), &names, &why)) {
    failure = {folder, 0, why};
    return false;
  }
  std::sort(names.begin(), names.end(),
            [](const std::string& a, const std::string& b) { return vb::UCase(a) < vb::UCase(b); });
  for (const std::string& name : names) {
    const std::string upper = vb::UCase(name);
    if (upper.find(".DXF") == std::string::npos || upper.find(stem) == std::string::npos) continue;
    if (paths.size() >= static_cast<size_t>(kMaxFiles)) {
      failure = {folder + name, 0, "a run reads at most 500 files"};
      return false;
    }
    paths.push_back(folder + name);
  }
  if (paths.empty()) {
    failure = {chosen, 0, "no file of the family was found"};
    return false;
  }
  return true;
}

bool ParseRun(Program& p, const std::vector<std::string>& paths, ImportedRun& run, Failure& failure) {
  DxfState& d = p.dxf;
  AamaOptions o;
  o.importKind = p.command.DxfImportKind;
  o.resolution = p.settings.DxfResolutionFactor;
  o.unitFactor = p.settings.UnitFactor;
  o.exchangeUnit = d.ExchangeUnitOption != 0;
  o.sameSample = d.SameSampleOption != 0;
  o.reduceVertex = d.ReduceVertexOption != 0;
  o.sameVertex = d.SameVertexOption != 0;
  o.altVertex = d.AltVertexOption != 0;
  o.sewIntoPiece = d.SewIntoPieceOption != 0;
  o.notchOnPiece = d.NotchOnPieceOption != 0;
  o.fixPosition = d.FixPositionOption != 0;
  o.tools = p.tools;
  std::vector<DxfSource> sources;
  // Every file of the run goes into the one store.
  files::exchange::StoreTally tally{d.SameSampleOption != 0, 0};
  tally.aamaNotches = o.importKind == 0 && !o.notchOnPiece;
  tally.aamaLayers = o.importKind != 2;
  tally.notchesMark = o.notchOnPiece;
  for (const std::string& path : paths) {
    std::string why;
    std::optional<std::string> bytes = ReadImportSource(p, path, "New.Dxf", &why, &tally);
    if (!bytes) {
      failure = {path, 0, why};
      return false;
    }
    if (!CheckDxfSource(path, *bytes, ::dxf::DxfNeeds::BlocksOrEntities, failure)) return false;
    sources.push_back({path, std::move(*bytes)});
  }
  const UnitQuestion ask = [&p](bool metric) {
    words::ShowMessage(p, metric ? kMsgMetricToInch : kMsgEnglishToCm);
    return p.messages.MessageAnswer == ui::kAnswerYes;
  };
  try {
    ReadAamaHeader(sources, o, ask, run.header);
    AamaHeader& h = run.header;
    // Sizes merged from their own blocks grade by comparing the blocks point
    // for point: a rule table named beside them would build every block in
    // every size, each size of a piece a piece of its own.
    if (h.sameSampleMode) h.rule.clear();
    if (!TakeRuleTable(p, h, false)) {
      failure = {};  // the user kept the drawing: nothing more to tell
      return false;
    }
    if (h.unitRead) o.unitFactor = h.unitFactor;
    if (!h.unitRead && h.fileUnitMm == 0) run.unitAssumedIn = paths.front();
    AamaPieces pieces = ReadAamaPieces(sources, o, h);
    run.pieceLines = std::move(pieces.lines);
    run.unmergedGroups = pieces.unmergedGroups;
  } catch (const ImportFailure& e) {
    failure = {e.file, e.line, e.what()};
    return false;
  }
  return true;
}

// The graph file the replay builds the pieces from.
std::vector<std::string> GraphFileLines(Program& p, const ImportedRun& run, const std::string& sizeFilePath) {
  const AamaHeader& h = run.header;
  std::vector<std::string> lines;
  lines.push_back(vb::WriteRecord(files::kImportGraphVersion, p.settings.SetupFilePath, sizeFilePath,
                                  files::PictureFieldText(p)));
  // The free-list head is written 0, as every graph file writes it: the
  // reader ignores it, and the drawing is not yet reset here.
  lines.push_back(vb::WriteRecord(int16_t{0}, int32_t{0}, int16_t{0}, h.style, h.rule, ""));
  lines.push_back(vb::WriteRecord(int16_t{1}, int16_t{0}, int16_t{0}, kImportLayer, int16_t{0}, int16_t{0}));
  for (std::string& l : store::LayerMacroHeaderLines(p)) lines.push_back(std::move(l));
  lines.push_back(vb::WriteRecord(int16_t{-900}, SizeListText(h, run.sizeListTag)));
  lines.insert(lines.end(), run.pieceLines.begin(), run.pieceLines.end());
  lines.push_back(vb::WriteRecord(int16_t{0}, "UsPcs=0" + p.command.SessionDateStamp, int16_t{0}, int16_t{0},
                                  int16_t{0}));
  lines.push_back(vb::WriteRecord("0-0"));
  return lines;
}

}  // namespace

bool WriteLines(const std::string& path, const std::vector<std::string>& lines, std::string* why) {
  try {
    vb::TextWriter w(path, vb::TextWriter::Mode::Replace);
    for (const std::string& l : lines) w.Print(l);
    w.Close();
  } catch (const vb::Error& e) {
    *why = e.what();
    return false;
  }
  return true;
}

namespace {

// The run's results into the emptied drawing: sizes, units, names.
void TakeRun(Program& p, const ImportedRun& run, const std::string& sizeFilePath) {
  const AamaHeader& h = run.header;
  grading::SizeTable& t = p.sizeTable;
  // The drawing before brings nothing: rule rows it left would move the
  // imported points again at every grade.
  grading::ClearSizeTables(p, -2);
  grading::ClearSizeTables(p, 1);
  t.SizeNames = h.sizes;
  t.SizeCount = static_cast<int16_t>(h.sizes.size());
  t.CurrentSize = h.currentSize;
  t.BaseSize = h.baseSize;
  t.SizeModified = 1;
  p.files.StyleName = h.style;
  p.files.ExchangeBaseName = h.rule;
  DxfState& d = p.dxf;
  d.ExchangeDate = h.date;
  d.ExchangeTime = h.time;
  d.ExchangeAuthor = h.author;
  d.DxfScale = h.scale;
  if (h.unitRead) {
    p.settings.UnitFactor = h.unitFactor;
    p.settings.UnitName = h.unitName;
    if (h.inchEighthsOff) p.settings.InchEighthsOption = 0;
    settings::UpdateDisplayScale(p);
  }
  if (!sizeFilePath.empty()) {
    t.SizeFilePath = sizeFilePath;
    words::LoadFileFormWords(p, kSizeWordGroup, kSizeWordCaption);
  }
  grading::ClearUseCodeOption(p);
  grading::RefreshSizeForm(p);
  grading::FillSizeCombos(p);
}

// The size table is held in a file of its own: its path names a folder and
// a file there that holds the table (not one an import only named). A drawing
// that includes its sizes then still names a size file the import can hand on.
bool SizeTableHasFile(Program& p) {
  const grading::SizeTable& t = p.sizeTable;
  if (t.ImportedTable != 0 || t.SizeFilePath.find('\\') == std::string::npos) return false;
  std::error_code ec;
  return std::filesystem::is_regular_file(platform::HostPath(t.SizeFilePath), ec);
}

}  // namespace

void ImportAamaDxf(Program& p) {
  LetEventsRun(p);
  if (p.command.BusyMode != 0) return;
  command::CancelCommand(p);
  if (p.files.IncludeSetup != 0) return words::ShowMessage(p, kMsgNoSetupPath);
  if (p.files.IncludeSize != 0 && !SizeTableHasFile(p)) return words::ShowMessage(p, kMsgNoSizePath);
  if (!p.os) return;
  DxfState& d = p.dxf;

  const std::optional<std::string> chosen = files::ChooseImportFile(p, kDxfFilter, d.ExchangeFilePath);
  if (!chosen) return;
  d.ExchangeFilePath = *chosen;

  // The base of the names: the path up to the first "." of its file name; a
  // "~" before it names a family of files, one per size.
  const std::string folder = geomutil::FolderOfPath(d.ExchangeFilePath);
  std::string base = folder + UpToFirstDot(d.ExchangeFilePath);
  const bool family = !base.empty() && base.back() == '~';
  if (family) {
    base.pop_back();
    d.ExchangeFilePath.erase(base.size(), 1);
  }
  const words::ReadingFileStatus waiting(p);
  LetEventsRun(p);

  // Everything is read before anything changes, and before the drawing's
  // name is asked: a damaged file is told without a question first.
  std::vector<std::string> paths;
  ImportedRun run;
  run.sizeListTag = "AAMA SIZE:";
  Failure failure;
  if (!RunFiles(p, family, paths, failure) || !ParseRun(p, paths, run, failure)) {
    if (!failure.file.empty()) words::ShowMessage(p, kMsgUnreadable, Describe(failure));
    return;
  }
  const std::string proposed = base + ".Gph";
  bool named = false;
  if (!ChooseImportGraph(p, proposed, named)) return;
  std::string sizeFilePath;
  if (named)
    sizeFilePath = run.header.rule.empty() ? folder + UpToFirstDot(d.ExchangeFilePath) + ".siz"
                                           : folder + run.header.rule + ".siz";
  PutImportInPlace(p, run, named ? proposed : std::string(), sizeFilePath);
}

// A file of the run, through the "Rally" repair when it is on: the copy in
// the Temp folder is read, the user's file stays as it is.
std::optional<std::string> ReadImportSource(Program& p, const std::string& path, std::string_view repairSuffix,
                                            std::string* why, files::exchange::StoreTally* tally) {
  files::exchange::StoreTally alone{p.dxf.SameSampleOption != 0, 0};
  // Before it is read whole, or repaired, which would garble a wide text.
  if (*why = ::dxf::WideTextFaultOfFile(path); !why->empty()) return std::nullopt;
  if (*why = files::exchange::DxfPastTheStore(path, tally ? *tally : alone); !why->empty()) return std::nullopt;
  if (p.dxf.RallyFileOption != 0) {
    const std::string copy = std::string(store::kTempFolder) + UpToFirstDot(path) + std::string(repairSuffix);
    try {
      words::LoadFileFormWords(p, kFileWordGroup, kFileWordRepair);
      if (::dxf::RallyRepairCopy(path, copy)) {
        std::optional<std::string> bytes = ReadBytes(copy);
        std::error_code ec;
        std::filesystem::remove(platform::HostPath(copy), ec);
        return bytes;
      }
    } catch (const vb::Error& e) {
      *why = e.what();
      return std::nullopt;
    }
  }
  std::optional<std::string> bytes = ReadBytes(path);
  if (!bytes) *why = "the file cannot be read";
  return bytes;
}

bool TakeRuleTable(Program& p, AamaHeader& h, bool continuationAsWritten) {
  if (h.rule.empty()) return true;
  const std::string rul = geomutil::FolderOfPath(p.dxf.ExchangeFilePath) + h.rule + ".rul";
  Failure fault;
  if (!IsBareFileName(h.rule)) {
    // Only a bare name beside the DXF is read: a path is never followed.
    fault = {p.dxf.ExchangeFilePath, 0, "the rule table \"" + h.rule + "\" is no bare file name"};
  } else {
    std::string why;
    const std::optional<std::string> bytes = ReadImportSource(p, rul, "New.rul", &why);
    if (!bytes) {
      fault = {rul, 0, why};
    } else {
      try {
        AamaHeader read = h;
        ReadRuleHeader(*bytes, read, continuationAsWritten);
        CheckRuleFile(*bytes, read.sizes.size());
        h = std::move(read);
        return true;
      } catch (const RuleFileFault& e) {
        fault = {rul, e.line, e.what()};
      } catch (const std::runtime_error& e) {
        fault = {rul, 0, e.what()};
      }
    }
  }
  words::ShowMessage(p, kMsgRuleFileUnusable, Describe(fault));
  if (p.messages.MessageAnswer != ui::kAnswerYes) return false;
  h.rule.clear();  // the base size only, as the user agreed
  return true;
}

bool ChooseDxfFile(Program& p, const std::string& title, std::string_view filter, bool save) {
  std::optional<std::string> chosen = AskDxfFile(p, title, filter, save);
  if (!chosen) return false;
  p.dxf.ExchangeFilePath = std::move(*chosen);
  return true;
}

std::optional<std::string> AskDxfFile(Program& p, const std::string& title, std::string_view filter, bool save) {
  const DxfState& d = p.dxf;
  ui::FileDialogRequest rq;
  rq.save = save;
  rq.title = title;
  rq.filter = std::string(filter);
  rq.fileName = geomutil::FileNameOfPath(d.ExchangeFilePath);
  rq.initDir = d.ExchangeFilePath.empty() ? p.settings.GraphFolder : geomutil::FolderOfPath(d.ExchangeFilePath);
  words::ShowPopupWindow(p, -999);
  const ui::FileDialogResult chosen = p.os->dialogs.FileDialog(rq);
  words::ShowPopupWindow(p, 0);
  if (!chosen.ok || chosen.fileName.empty()) return std::nullopt;
  return chosen.fileName;
}

void TellUnreadable(Program& p, const std::string& file, int64_t line, const std::string& what) {
  words::ShowMessage(p, kMsgUnreadable, Describe({file, line, what}));
}

bool ChooseImportGraph(Program& p, const std::string& proposed, bool& named) {
  p.messages.ImportedGraphName = proposed;
  words::ShowMessage(p, kMsgNameAfterDxf);
  named = p.messages.MessageAnswer == ui::kAnswerYes;
  if (named) {
    std::error_code ec;
    if (std::filesystem::exists(platform::HostPath(proposed), ec)) {
      words::ShowMessage(p, kMsgReplaceGraph, proposed);
      if (p.messages.MessageAnswer != ui::kAnswerYes) return false;
    }
  }
  return true;
}

void PutImportInPlace(Program& p, const ImportedRun& run, const std::string& graphName, const std::string& sizeFilePath) {
  const bool named = !graphName.empty();
  const std::string target = named ? graphName : std::string(kDxfWorkGraph);
  const std::string sizeRef = named ? sizeFilePath : p.sizeTable.SizeFilePath;
  const std::vector<std::string> lines = GraphFileLines(p, run, sizeRef);
  std::string why;
  if (!WriteLines(kDxfWorkGraph, lines, &why)) {
    words::ShowMessage(p, kMsgNotWritten, std::string(kDxfWorkGraph) + ": " + why);
    return;
  }
  if (!files::MayReplaceDrawing(p)) return;
  // The pieces come in whole or not at all: a file refused as it is put in
  // place (the store or a layer full, a replayed step that fails) gives the
  // drawing of before back, and leaves no drawing named after the DXF.
  files::DrawingHold hold(p);
  if (!hold.Ready())
    return words::ShowMessage(p, words::kMsgPreparedError, p.dxf.ExchangeFilePath + p.shell.LineBreak + hold.Why());

  // Opened from the work file; the drawing takes its own name once it came in whole.
  p.files.GraphFileName = kDxfWorkGraph;
  files::ShowFileNameInCaption(p);
  files::ResetDrawingForOpen(p);
  TakeRun(p, run, sizeFilePath);
  command::SelectLayer(p, kImportLayer, 0);
  p.work.Chain.Count = kClearedEntries;
  p.work.Aux.Count = kClearedEntries;
  store::ClearChainBuffer(p);
  store::ClearAuxPointBuffer(p);

  p.files.ExchangeImportMode = run.header.rule.empty() ? int16_t{1} : int16_t{2};
  p.files.ExchangeScale = run.header.scale;
  p.files.RuleFile = {};  // the rule table is read anew for this open
  std::optional<vb::Error> refused;
  const bool opened = files::OpenGraphFile(p, 3, &refused);
  p.files.ExchangeImportMode = 0;
  if (!opened) {
    hold.GiveBack();
    if (refused) files::TellRefusedFile(p, p.dxf.ExchangeFilePath, *refused);
    return;
  }
  if (named) {
    if (!WriteLines(target, lines, &why)) {
      hold.GiveBack();
      words::ShowMessage(p, kMsgNotWritten, target + ": " + why);
      return;
    }
    files::UpdateRecentGraphMenu(p, -1);
    p.files.GraphFileName = target;
    files::ShowFileNameInCaption(p);
    files::UpdateRecentGraphMenu(p, 1);
  }
  hold.Keep();
  p.sizeTable.ImportedTable = 1;  // a later Open reads its own, whatever file it names
  files::TellUnreadableRuleFile(p);
  words::LoadFileFormWords(p, kFileWordGroup, kFileWordDone);
  LetEventsRun(p);
  if (!run.unitAssumedIn.empty() && run.header.scale != 0)
    words::ShowMessage(p, kMsgUnitAssumed,
                       run.unitAssumedIn + ": 1 = " + vb::CStr(1 / run.header.scale) + " " + p.settings.UnitName);
  if (run.unmergedGroups > 0) words::ShowMessage(p, kMsgGroupsNotMerged, vb::CStr(run.unmergedGroups));
  if (!run.passedOver.empty()) {
    std::string fields;
    for (const std::string& f : run.passedOver) fields += (fields.empty() ? "" : "\t") + f;
    words::ShowMessage(p, kMsgLinesPassedOver, fields);
  }
}


void RegisterDxfImport(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::ImportAamaDxf, ImportAamaDxf);
  command::RegisterExecutor(p, command::ExecutorId::ImportAcadDxf, ImportAcadDxf);
  command::RegisterExecutor(p, command::ExecutorId::ImportTiipDxf, ImportTiipDxf);
}

}  // namespace tamsu::dxf
