// cad/dxf: the AAMA DXF export (aama_export.h).
#include "cad/dxf/aama_export.h"

#include <optional>
#include <string>
#include <string_view>

#include "cad/command/command.h"
#include "cad/command/executors.h"
#include "cad/dxf/dxf_import.h"
#include "cad/dxf/dxf_piece_writers.h"
#include "cad/files/exchange_sizes.h"
#include "cad/dxf/grade_rule_file.h"
#include "cad/dxf/size_visit.h"
#include "cad/dxf/r12_export.h"
#include "cad/dxf/tiip_export.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "common/dxf_text.h"
#include "common/vb_error.h"
#include "common/vb_number.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace tamsu::dxf {

namespace {

namespace ui = platform::ui;

// The file dialog's title, record 379 (200 + 179): its own, not the
// drawing save's "Save the Graph File".
constexpr int16_t kTitleDxfSave = 179;
constexpr int16_t kFileWordGroup = 4, kFileWordSaving = 10, kFileWordSaved = 11;
constexpr int16_t kMsgCmToInch = 274;   // "Are You Sure to Exchange cm. for inch ?"
constexpr int16_t kMsgInchToCm = 275;   // "Are You Sure to Exchange inch for cm. ?"

void LetEventsRun(Program& p) {
  if (p.os) ui::DoEvents(p.os->windows);
}

// The colours of layers 2 to 14 in the LAYER table.
constexpr const char* kLayerColours[] = {"  7", "  2", "  3", "  5", "  5", "  5", "  4",
                                         "  1", "  1", "  6", "  6", "  7", "  1"};


void WriteHeaderAndTables(::dxf::DxfLineWriter& o) {
  WriteDxfLines(o, {"  0", "SECTION", "  2", "HEADER", "  9", "$CLAYER", "  8", "1", "  0", "ENDSEC"});
  WriteDxfLines(o, {"  0", "SECTION", "  2", "TABLES"});
  WriteDxfLines(o, {"  0", "TABLE", "  2", "LTYPE", " 70", "  1", "  0", "LTYPE", "  2", "CONTINUOUS", " 70", " 64",
                 "  3", "SOLIDLINE", " 72", " 65", " 73", "  0", " 40", "0.0000", "  0", "ENDTAB"});
  WriteDxfLines(o, {"  0", "TABLE", "  2", "LAYER", " 70", "  5"});
  for (int n = 2; n <= 14; ++n) {
    WriteDxfLines(o, {"  0", "LAYER", "  2"});
    o.Line(std::to_string(n));
    WriteDxfLines(o, {" 70", "  0", " 62", kLayerColours[n - 2], "  6", "CONTINUOUS"});
  }
  WriteDxfLines(o, {"  0", "ENDTAB"});
  WriteDxfLines(o, {"  0", "TABLE", "  2", "STYLE", " 70", "  1", "  0", "STYLE", "  2", "", " 70", "  1", " 40",
                 "0.0000", " 41", "1.0000", " 50", "0.0000", " 71", "  0", " 42", "0.4000", "  3", "", "  4", "",
                 "  0", "ENDTAB"});
  WriteDxfLines(o, {"  0", "ENDSEC"});
}

void WriteDocument(Program& p, DxfExportRun& r, const std::string& unitWord) {
  ::dxf::DxfLineWriter& o = *r.out;
  WriteHeaderAndTables(o);
  WriteDxfLines(o, {"  0", "SECTION", "  2", "BLOCKS"});
  r.UnnamedPieceCounter = 0;
  r.RulePointCount = 0;
  WalkExportPieces(p, r, PieceWalkWrites::Blocks);
  WriteDxfLines(o, {"  8", "0", "  0", "ENDSEC"});
  WriteDxfLines(o, {"  0", "SECTION", "  2", "ENTITIES"});
  r.UnnamedPieceCounter = 0;
  r.RowPosition = 0;
  WalkExportPieces(p, r, PieceWalkWrites::Inserts);
  WriteDocumentTexts(p, r, unitWord);
  WriteDxfLines(o, {"  8", "0", "  0", "ENDSEC", "  0", "EOF"});
}

// The file name part of `path` has no ".": the DXF extension is added.
std::string WithDxfExtension(const std::string& path) {
  return geomutil::FileNameOfPath(path).find('.') == std::string::npos ? path + ".Dxf" : path;
}

}  // namespace

std::string DxfUnitWord(float unitFactor, bool exchanged) {
  const bool metric = unitFactor == 1 || unitFactor == 10 || unitFactor == 1000;
  return metric != exchanged ? "Metric" : "English";
}

void WriteAamaExport(Program& p, const std::string& path, float scale, const std::string& unitWord) {
  const DxfState& d = p.dxf;
  // The drawing comes back as it stood when the export ends, however it ends.
  SizeVisit visit(p);
  DxfExportRun r;
  r.visit = &visit;
  r.S = scale;
  r.addRule = d.AddRuleOption != 0;
  r.diffPoint = d.DiffPointOption != 0;
  r.lineArrange = d.LineArrangeOption != 0;
  GradeRuleCollection rules;
  if (r.addRule) {
    BeginGradeRuleFile(p, rules, path, scale, unitWord);
    rules.visit = &visit;
    r.rules = &rules;
    r.ruleTable = rules.name;
  }
  ::dxf::DxfLineWriter out(path);
  r.out = &out;
  WriteDocument(p, r, unitWord);
  ReplaceDxfAndRuleFile(p, out, r.addRule ? &rules : nullptr, r.RulePointCount);
}

void RunDxfExport(Program& p, DxfDialect dialect) {
  LetEventsRun(p);
  if (p.command.BusyMode != 0 || !p.os) return;
  DxfState& d = p.dxf;
  const bool tiip = dialect == DxfDialect::Tiip;
  const float factor = p.settings.DxfResolutionFactor;
  float scale = factor == 0 || tiip ? 1.0f : factor;  // TIIP writes drawing units
  int16_t answer = 0;
  if (d.ExchangeUnitOption != 0 && !tiip) {
    if (p.settings.UnitFactor == 10) {
      words::ShowMessage(p, kMsgCmToInch);
      answer = p.messages.MessageAnswer;
      if (answer == ui::kAnswerYes) scale /= 2.54f;
    }
    if (p.settings.UnitFactor == 25.4f) {
      words::ShowMessage(p, kMsgInchToCm);
      answer = p.messages.MessageAnswer;
      if (answer == ui::kAnswerYes) scale *= 2.54f;
    }
  }
  const std::string unitWord = DxfUnitWord(p.settings.UnitFactor, answer == ui::kAnswerYes);

  // The file chosen is the export's alone: the drawing's exchange file
  // stays, for its rule table is read beside it at every regrade.
  const std::optional<std::string> chosen =
      AskDxfFile(p, words::FileDialogTitle(p, kTitleDxfSave), tiip ? kTiipFileFilter : kDxfFileFilter, true);
  if (!chosen) return;  // a cancelled dialog writes nothing
  const std::string path = WithDxfExtension(*chosen);
  // Another file in the way is replaced only when the user says so; the file
  // the drawing was read from is its own and is written over unasked.
  if (!words::MayReplaceFile(p, path, d.ExchangeFilePath)) return;
  d.DxfScale = scale;

  words::LoadFileFormWords(p, kFileWordGroup, kFileWordSaving);
  LetEventsRun(p);
  const int16_t layer = p.layers.CurrentLayer;
  int32_t piecesLeftOut = 0;
  try {
    if (dialect == DxfDialect::Aama)
      WriteAamaExport(p, path, scale, unitWord);
    else if (tiip)
      piecesLeftOut = WriteTiipExport(p, path, unitWord);
    else
      WriteR12Export(p, path, dialect == DxfDialect::AcadR12 ? kR12Acad : kR12Lectra, scale, unitWord);
  } catch (const vb::Error& e) {
    // The writers' temporary files go; the files that were there stay.
    p.layers.CurrentLayer = layer;
    words::ShowMessage(p, words::kMsgPreparedError, e.description);
    words::ShowPopupWindow(p, 0);
    return;
  } catch (const StartSizeNotKept&) {
    // The size pool had no room for the start size, as message 16 told:
    // nothing is written, the files that were there stay.
    p.layers.CurrentLayer = layer;
    words::ShowPopupWindow(p, 0);
    return;
  }
  words::LoadFileFormWords(p, kFileWordGroup, kFileWordSaved);
  LetEventsRun(p);
  if (dialect == DxfDialect::Aama || dialect == DxfDialect::LectraR12) files::exchange::TellWrittenSizes(p, path);
  if (piecesLeftOut > 0) words::ShowMessage(p, kMsgTiipPiecesWithoutOutline, vb::CStr(piecesLeftOut));
}

void ExportAamaDxf(Program& p) { RunDxfExport(p, DxfDialect::Aama); }

void RegisterDxfExport(Program& p) {
  command::RegisterExecutor(p, command::ExecutorId::ExportAamaDxf, ExportAamaDxf);
  command::RegisterExecutor(p, command::ExecutorId::ExportLectraDxf,
                            [](Program& q) { ExportR12Dxf(q, kR12Lectra); });
  command::RegisterExecutor(p, command::ExecutorId::ExportAcadDxf, [](Program& q) { ExportR12Dxf(q, kR12Acad); });
  command::RegisterExecutor(p, command::ExecutorId::ExportTiipDxf, ExportTiipDxf);
}

}  // namespace tamsu::dxf
