// cad/dxf: the AutoCAD drawing import (acad_import.h): the entity reader and
// the run from the dialog to the opened drawing.
#include "cad/dxf/acad_import.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/dxf/dxf_import.h"
#include "cad/dxf/dxf_import_internal.h"
#include "cad/files/drawing_hold.h"
#include "cad/files/exchange_bounds.h"
#include "cad/files/graph_file_format.h"
#include "cad/files/graph_files.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/dxf_text.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace tamsu::dxf {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kAcadFilter = "AutoCAD.Dxf File|*.Dxf|All File|*.*|";
constexpr int16_t kFileWordGroup = 4, kFileWordDone = 2;
constexpr int16_t kMsgUnreadable = 273;  // the file and line as extra
constexpr int16_t kMsgNotWritten = 279;  // the graph file and the reason as extra
constexpr int16_t kImportLayer = 7;
constexpr int32_t kMaxGroupCode = 32767;
constexpr int32_t kMaxCommands = 32767;  // the layer's command counter is an Integer
constexpr double kPi = 3.14159265358979323846;

struct Vertex {
  float x = 0, y = 0;
  float bulge = 0;  // LWPOLYLINE: of the stretch from this vertex to the next
};

// The reader's state over one file. The entity values are not reset
// between entities, as the format's writers rely on nothing else.
class EntityReader {
 public:
  EntityReader(const DxfSource& source, int16_t kind) : source_(source), kind_(kind) {}

  files::JournalLines Read() {
    ::dxf::DxfPairReader in = ::dxf::DxfPairReader::Over(source_.bytes);
    ::dxf::DxfPair pair;
    while (in.Next(pair)) Take(pair);
    return std::move(lines_);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const { throw ImportFailure(source_.name, line_, what); }

  float Number(const ::dxf::DxfPair& pair) const {
    if (!pair.numeric) Fail("group " + vb::CStr(pair.code) + " holds no number: " + pair.value);
    return pair.number;
  }

  void Take(const ::dxf::DxfPair& pair) {
    line_ = pair.line;
    const int32_t code = pair.code;
    if (code > kMaxGroupCode) Fail("a group code above 32767");
    if (code == 0) {
      Finish();
      pending_ = pair.value;
      // An entity that collects points holds only its own.
      if (pending_ == "SPLINE" || pending_ == "LWPOLYLINE") points_.clear();
    } else if (code == 2) {
      if (pending_ == "SECTION" && pair.value == "ENTITIES") EndPattern();
    } else if (code >= 10 && code <= 18) {
      const float v = Number(pair);
      if (code == 10) x1_ = v;
      if (code == 11) x2_ = v;
    } else if (code >= 20 && code <= 28) {
      const float v = Number(pair);
      if (code == 20) y1_ = v;
      if (code == 21) y2_ = v;
      if (code == 20 && (pending_ == "SPLINE" || pending_ == "LWPOLYLINE")) Append(x1_, y1_);
    } else if (code >= 40 && code <= 48) {
      r_ = Number(pair);
      if (code == 42 && pending_ == "LWPOLYLINE" && !points_.empty()) points_.back().bulge = r_;
    } else if (code >= 50 && code <= 58) {
      const float v = Number(pair);
      if (code == 50) a1_ = v;
      if (code == 51) a2_ = v;
    }
  }

  void Append(float x, float y) {
    if (points_.size() >= static_cast<size_t>(kMaxLinePoints)) Fail("a polyline of more than 10,240 points");
    points_.push_back({x, y, 0});
  }

  // The pending entity, on its closing group 0.
  void Finish() {
    if (pending_ == "LINE") {
      Command("Sgm_Single", 2, 1);
      PointLine(x1_, y1_);
      PointLine(x2_, y2_);
    } else if (pending_ == "CIRCLE") {
      Command("Cir_RadCnt", 2, 2);
      ValueLine(r_);
      PointLine(x1_, y1_);
    } else if (pending_ == "ARC") {
      if (a1_ > a2_) a2_ += 360;
      Arc(r_, a1_, a2_, x1_, y1_);
    } else if (pending_ == "POLYLINE") {
      points_.clear();
    } else if (pending_ == "VERTEX") {
      Append(x1_, y1_);
    } else if (pending_ == "SEQEND" || pending_ == "SPLINE") {
      Polyline(pending_ == "SEQEND");
    } else if (pending_ == "LWPOLYLINE") {
      BulgedPolyline();
    } else if (pending_ == "BLOCK") {
      EndPattern();
    }
  }

  int16_t NextNumber() {
    if (commands_ >= kMaxCommands) Fail("a drawing of more than 32,767 commands");
    return static_cast<int16_t>(++commands_);
  }
  void Command(std::string_view name, int16_t steps, int16_t repeat) {
    const int16_t n = NextNumber();
    lines_.push_back(vb::WriteRecord(int16_t{0}, name, steps, repeat, n));
  }
  void PointLine(float x, float y) {
    const int16_t z = 0;
    lines_.push_back(vb::WriteRecord(int16_t{1}, z, x, y, z, z, z, z, z));
  }
  void ValueLine(float v) { lines_.push_back(vb::WriteRecord(int16_t{3}, v)); }
  void EndPattern() {
    const int16_t z = 0;
    lines_.push_back(vb::WriteRecord(z, "UsPat=0", z, z, z));
  }
  void Arc(float r, float a1, float a2, float cx, float cy) {
    Command("Arc_RadAgAgCnt", 4, 4);
    ValueLine(r);
    ValueLine(a1);
    ValueLine(a2);
    PointLine(cx, cy);
  }

  bool Closes() const {
    return kind_ != 0 && !points_.empty() &&
           (points_.back().x != points_.front().x || points_.back().y != points_.front().y);
  }

  // A POLYLINE's vertices (closed by kind 1) or a SPLINE's control points
  // (never closed), then the buffer is emptied.
  void Polyline(bool closable) {
    if (!points_.empty()) {
      if (closable && Closes()) Append(points_.front().x, points_.front().y);
      Command("Sgm_Move", 1, 1);
      PointLine(points_.front().x, points_.front().y);
      Command("Sgm_Draw", 1, 1);
      for (size_t i = 1; i < points_.size(); ++i) PointLine(points_[i].x, points_[i].y);
    }
    points_.clear();
  }

  // The arc of a bulged stretch from a to b: false when the bulge gives none
  // that single precision can hold (no bulge, no chord, or an arc so flat
  // that it is its chord).
  static bool BulgeArc(const Vertex& a, const Vertex& b, float& r, float& a1, float& a2, float& cx, float& cy) {
    const double bulge = a.bulge;
    const double dx = static_cast<double>(b.x) - a.x, dy = static_cast<double>(b.y) - a.y;
    const double chord = std::hypot(dx, dy);
    if (bulge == 0 || chord == 0) return false;
    const double half = 2 * std::atan(bulge);  // half the included angle, signed
    const double radius = chord / (2 * std::fabs(std::sin(half)));
    // The centre lies on the chord's left (a positive bulge turns
    // anticlockwise), at this signed distance from its middle.
    const double h = chord / 2 * (1 - bulge * bulge) / (2 * bulge);
    const double mx = (static_cast<double>(a.x) + b.x) / 2, my = (static_cast<double>(a.y) + b.y) / 2;
    const double ccx = mx - dy / chord * h, ccy = my + dx / chord * h;
    const auto degrees = [&](const Vertex& v) {
      double d = std::atan2(v.y - ccy, v.x - ccx) * 180 / kPi;
      if (d < 0) d += 360;
      return d;
    };
    double from = degrees(a), to = degrees(b);
    if (bulge < 0) std::swap(from, to);
    if (from > to) to += 360;
    r = static_cast<float>(radius);
    a1 = static_cast<float>(from);
    a2 = static_cast<float>(to);
    cx = static_cast<float>(ccx);
    cy = static_cast<float>(ccy);
    for (float v : {r, a1, a2, cx, cy})
      if (!std::isfinite(v)) return false;
    return r > 0;
  }

  // An LWPOLYLINE: each run of straight stretches as a polyline's, each
  // bulged stretch as an arc. Kind 1 closes it with the last vertex's bulge,
  // as a closed LWPOLYLINE draws its closing stretch.
  void BulgedPolyline() {
    if (!points_.empty()) {
      if (Closes()) points_.push_back({points_.front().x, points_.front().y, 0});
      if (points_.size() == 1) {
        Command("Sgm_Move", 1, 1);
        PointLine(points_[0].x, points_[0].y);
        Command("Sgm_Draw", 1, 1);
      }
      bool drawing = false;  // a "Sgm_Draw" record takes the next points
      for (size_t i = 0; i + 1 < points_.size(); ++i) {
        float r = 0, a1 = 0, a2 = 0, cx = 0, cy = 0;
        if (BulgeArc(points_[i], points_[i + 1], r, a1, a2, cx, cy)) {
          Arc(r, a1, a2, cx, cy);
          drawing = false;
          continue;
        }
        if (!drawing) {
          Command("Sgm_Move", 1, 1);
          PointLine(points_[i].x, points_[i].y);
          Command("Sgm_Draw", 1, 1);
          drawing = true;
        }
        PointLine(points_[i + 1].x, points_[i + 1].y);
      }
    }
    points_.clear();
  }

  const DxfSource& source_;
  const int16_t kind_;
  int64_t line_ = 0;
  std::string pending_;
  float x1_ = 0, y1_ = 0, x2_ = 0, y2_ = 0, r_ = 0, a1_ = 0, a2_ = 0;
  std::vector<Vertex> points_;
  int32_t commands_ = 0;
  files::JournalLines lines_;
};

// The work graph file: header, the journal's opening lines, the section
// count 1 while the imported commands replay, the entities, and the
// settings' count again for the commands that follow. Written line by line
// from the entities as read. False, with the reason, when it cannot be.
bool WriteGraphFile(Program& p, const files::JournalLines& entities, int16_t sections, std::string* why) {
  const int16_t z = 0;
  try {
    vb::TextWriter w(std::string(kDxfWorkGraph), vb::TextWriter::Mode::Replace);
    w.Print(vb::WriteRecord(files::kImportGraphVersion, p.settings.SetupFilePath, p.sizeTable.SizeFilePath,
                            files::PictureFieldText(p)));
    // The style name is the new drawing's, empty; the free-list head is
    // written 0 as every graph file writes it.
    w.Print(vb::WriteRecord(z, int32_t{0}, z, "", "", ""));
    w.Print(vb::WriteRecord(int16_t{1}, z, z, kImportLayer, z, z));
    for (const std::string& l : store::LayerMacroHeaderLines(p)) w.Print(l);
    w.Print(vb::WriteRecord(int16_t{-22}, z, int16_t{1}));
    for (size_t k = 0; k < entities.size(); ++k) w.Print(entities[k]);
    w.Print(vb::WriteRecord(z, "UsPat=0", z, z, z));
    w.Print(vb::WriteRecord(int16_t{-22}, z, sections));
    w.Print(vb::WriteRecord("0-0"));
    w.Close();
  } catch (const vb::Error& e) {
    *why = e.what();
    return false;
  }
  return true;
}

}  // namespace

files::JournalLines ReadAcadEntities(const DxfSource& source, int16_t importKind) {
  return EntityReader(source, importKind).Read();
}

void ImportAcadDxf(Program& p) {
  if (p.command.BusyMode != 0 || !p.os) return;
  DxfState& d = p.dxf;
  const std::optional<std::string> chosen = files::ChooseImportFile(p, kAcadFilter, d.ExchangeFilePath);
  if (!chosen) return;
  d.ExchangeFilePath = *chosen;
  const words::ReadingFileStatus waiting(p);
  LetEventsRun(p);

  // The whole file is read before anything changes.
  const std::string& path = d.ExchangeFilePath;
  files::JournalLines entities;
  {
    // A drawing past the store is told before it is read whole: opened, it
    // would keep what fitted as if it were the file.
    files::exchange::StoreTally tally;
    tally.drafted = true;
    if (const std::string why = files::exchange::DxfPastTheStore(path, tally); !why.empty())
      return words::ShowMessage(p, kMsgUnreadable, Describe({path, 0, why}));
    std::optional<std::string> bytes = ReadBytes(path);
    if (!bytes) return words::ShowMessage(p, kMsgUnreadable, Describe({path, 0, "the file cannot be read"}));
    if (Failure f; !CheckDxfSource(path, *bytes, ::dxf::DxfNeeds::Entities, f))
      return words::ShowMessage(p, kMsgUnreadable, Describe(f));
    try {
      entities = ReadAcadEntities({path, std::move(*bytes)}, p.command.DxfImportKind);
    } catch (const ImportFailure& e) {
      return words::ShowMessage(p, kMsgUnreadable, Describe({e.file, e.line, e.what()}));
    }
  }  // the file's bytes go once its entities are read
  settings::Settings& s = p.settings;
  const int16_t sections = s.CurveSectionCount < 1 ? s.DefaultSectionCount : s.CurveSectionCount;
  std::string why;
  if (!WriteGraphFile(p, entities, sections, &why))
    return words::ShowMessage(p, kMsgNotWritten, std::string(kDxfWorkGraph) + ": " + why);
  if (!files::MayReplaceDrawing(p)) return;
  // Refused as it is put in place, the file leaves the drawing of before.
  files::DrawingHold hold(p);
  if (!hold.Ready()) return words::ShowMessage(p, words::kMsgPreparedError, path + p.shell.LineBreak + hold.Why());

  s.CurveSectionCount = sections;
  p.files.GraphFileName = kDxfWorkGraph;
  files::ResetDrawingForOpen(p);
  command::SelectLayer(p, kImportLayer, 0);
  if (std::optional<vb::Error> refused; !files::OpenGraphFile(p, 3, &refused)) {
    hold.GiveBack();
    if (refused) files::TellRefusedFile(p, path, *refused);
    return;
  }
  hold.Keep();
  // The work file is no drawing of the user's: the drawing takes the DXF's
  // name, unsaved until a Save writes it.
  files::UpdateRecentGraphMenu(p, -1);
  p.files.GraphFileName = files::GraphFileWithExtension(path);
  files::ShowFileNameInCaption(p);
  p.store.DrawingChanged = 1;
  words::LoadFileFormWords(p, kFileWordGroup, kFileWordDone);
  LetEventsRun(p);
}

}  // namespace tamsu::dxf
