// cad/dxf: the release-12 DXF export (r12_export.h).
#include "cad/dxf/r12_export.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "cad/dxf/aama_export.h"
#include "cad/dxf/dxf_piece_writers.h"
#include "cad/dxf/grade_rule_file.h"
#include "cad/dxf/size_visit.h"
#include "cad/program.h"
#include "common/dxf_text.h"

namespace tamsu::dxf {

namespace {


void WriteHeaderAndTables(::dxf::DxfLineWriter& o, int16_t variant) {
  WriteDxfLines(o, {"  0", "SECTION", "  2", "HEADER", "  9", "$ACADVER", "  1", "AC1009"});
  if (variant == kR12Acad) WriteDxfLines(o, {"  9", "$PDSIZE", " 40", "1.00"});
  WriteDxfLines(o, {"  0", "ENDSEC"});
  if (variant == kR12Acad) return;
  WriteDxfLines(o, {"  0", "SECTION", "  2", "TABLES", "  0", "TABLE", "  2", "STYLE", "  0", "STYLE", "  2",
                 "STANDARD", " 70", " 64", " 40", "0", " 41", "1", " 50", "0", " 71", "0", " 42", "0", "  3", "txt",
                 "  4", "", "  0", "ENDTAB", "  0", "ENDSEC"});
}

}  // namespace

void WriteR12Export(Program& p, const std::string& path, int16_t variant, float scale, const std::string& unitWord) {
  const DxfState& d = p.dxf;
  // The drawing comes back as it stood when the export ends, however it ends.
  SizeVisit visit(p);
  DxfExportRun r;
  r.visit = &visit;
  r.dialect = variant == kR12Acad ? DxfDialect::AcadR12 : DxfDialect::LectraR12;
  r.S = scale;
  r.addRule = variant == kR12Lectra && d.AddRuleOption != 0;
  r.diffPoint = d.DiffPointOption != 0;
  r.lineArrange = d.LineArrangeOption != 0;
  GradeRuleCollection rules;
  if (r.addRule) {
    BeginGradeRuleFile(p, rules, path, scale, unitWord);
    rules.r12 = true;
    rules.visit = &visit;
    r.rules = &rules;
    r.ruleTable = rules.name;
  }
  ::dxf::DxfLineWriter out(path);
  r.out = &out;
  WriteHeaderAndTables(out, variant);
  WriteDxfLines(out, {"  0", "SECTION", "  2", "BLOCKS"});
  r.UnnamedPieceCounter = 0;
  r.RulePointCount = 1;
  WalkExportPieces(p, r, PieceWalkWrites::Blocks);
  WriteDxfLines(out, {"  0", "ENDSEC", "  0", "SECTION", "  2", "ENTITIES"});
  r.UnnamedPieceCounter = 0;
  r.RowPosition = 0;
  WalkExportPieces(p, r, PieceWalkWrites::Inserts);
  WriteDocumentTexts(p, r, unitWord);
  WriteDxfLines(out, {"  0", "ENDSEC", "  0", "EOF"});
  ReplaceDxfAndRuleFile(p, out, r.addRule ? &rules : nullptr, r.RulePointCount);
}

void ExportR12Dxf(Program& p, int16_t variant) {
  RunDxfExport(p, variant == kR12Acad ? DxfDialect::AcadR12 : DxfDialect::LectraR12);
}

}  // namespace tamsu::dxf
