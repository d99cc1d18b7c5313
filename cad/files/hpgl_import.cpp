// cad/files: the HP-GL import (hpgl_import.h).
#include "cad/files/hpgl_import.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/files/drawing_hold.h"
#include "cad/files/files_internal.h"
#include "cad/files/graph_file_format.h"
#include "cad/files/graph_files.h"
#include "cad/geomutil/text_util.h"
#include "cad/program.h"
#include "cad/store/layers.h"
#include "cad/store/output_device.h"
#include "cad/store/store_state.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/hpgl_scan.h"
#include "common/vb_error.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace tamsu::files {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kPlotFilter = "Dora File|*.Plt|Data File|*.dat|U File|*.u*|All File|*.*|";
constexpr std::string_view kWorkGraph = "C:\\ProTamsu\\Temp\\HPGLTemp.Gph";
constexpr int16_t kFileWordGroup = 4, kFileWordRead = 2;
constexpr int16_t kMsgUnreadable = 318;  // the file, its line and what was wrong as extra
constexpr int16_t kMsgEndedEarly = 330;  // the file, its line and the cut instruction as extra
constexpr int16_t kMsgNotWritten = 279;  // the import's graph file and the reason as extra
constexpr int16_t kImportLayer = 7;
constexpr int16_t kPreviewPen = 2;  // red

// The lists of one file, bounded as the work buffers are.
constexpr size_t kMaxPolylinePoints = 5120;  // the ChainBuffer's share
constexpr size_t kMaxFinishedItems = 10240;  // the LinePointBuffer
constexpr size_t kMaxLabels = 5120;
constexpr int16_t kMaxCommands = 32767;  // the layer's 16-bit command count
constexpr double kRadiansPerDegree = 0.017453292519943278;

enum : int16_t { kPenUpPoint = 0, kPenDownPoint = 1, kLabelAnchor = 51 };

struct PolylinePoint {
  float x, y;
  int16_t flag;  // kPenUpPoint starts the polyline, kPenDownPoint draws to it
};
struct Label {
  float width, height, angle;  // angle in degrees
  float x, y;                  // the anchor
  std::string text;
};

// The reading of a run: the scanner's sink, with the state that carries from
// one file of a set to the next.
class PlotReader final : public hpgl::HpglSink {
 public:
  PlotReader(Program* p, float s0, HpglPlotReading& out) : p_(p), out_(out), s0_(s0), s_(s0) {}

  // One file: its instructions, then its open polylines and labels.
  bool ReadFile(const HpglSource& f, HpglPlotFault& fault) {
    polyline_.clear();
    items_.clear();
    labels_.clear();
    if (f.bytes.find_first_not_of(" \t\r\n\x1a") == std::string::npos) {
      fault = {f.name, 0, "the file is empty"};
      return false;
    }
    if (!scanner_.Scan(f.bytes)) {
      const hpgl::HpglScanFault& sf = scanner_.Fault();
      fault = {f.name, sf.line, sf.bad_number ? "\"" + sf.number + "\" is not a number (" + sf.mnemonic + ")" : why_};
      return false;
    }
    // A cut instruction: a coordinate whose partner never came, or a label
    // whose end never came (a set reads on into its next file).
    cut_ = {};
    const std::string& m = scanner_.CurrentMnemonic();
    if (Coordinates(m) && parity_ == 1)
      cut_ = {f.name, scanner_.Line(), "the file ends inside " + m + ", between an X and its Y"};
    else if ((m == "IP" || m == "SC") && parity_ != 0)
      cut_ = {f.name, scanner_.Line(), "the file ends inside " + m + ", before its fourth number"};
    else if (scanner_.InsideText())
      cut_ = {f.name, scanner_.Line(), "the file ends inside a label (" + scanner_.CurrentMnemonic() + ")"};
    else if (scanner_.EndsInsideInstruction())
      cut_ = {f.name, scanner_.Line(), "the file ends inside an instruction, after a lone letter or a comma"};
    if (!Finish()) {
      fault = {f.name, 0, why_};
      return false;
    }
    return true;
  }
  const HpglPlotFault& Cut() const { return cut_; }

  bool Mnemonic(std::string_view m) override {
    parity_ = 0;
    return Carry(m, nullptr);
  }
  bool Number(std::string_view m, int32_t, float v) override { return Carry(m, &v); }
  bool Text(std::string_view m, std::string_view text) override { return m == "LB" ? AddLabel(text) : true; }
  void ItemsRead(int64_t) override {
    if (p_) LetFileEventsRun(*p_);
  }

 private:
  bool Fail(std::string why) {
    why_ = std::move(why);
    return false;
  }
  static bool Coordinates(std::string_view m) { return m == "PU" || m == "PD" || m == "PA" || m == "PR"; }
  int16_t StepParity(int16_t period) { return parity_ = static_cast<int16_t>((parity_ + 1) % period); }

  // An instruction with a number (v) or without one.
  bool Carry(std::string_view m, const float* v) {
    if (m == "IP") {
      if (v) (StepParity(4) == 1 ? p1x_ : parity_ == 2 ? p1y_ : parity_ == 3 ? p2x_ : p2y_) = *v;
      return true;
    }
    if (m == "SC") {
      if (!v) return true;
      (StepParity(4) == 1 ? xmin_ : parity_ == 2 ? xmax_ : parity_ == 3 ? ymin_ : ymax_) = *v;
      if (parity_ == 0 && p2x_ != 0 && xmax_ != 0) {
        // A scale of no size or beyond range (P1 and P2 at one x, user units
        // of no width) would make every point infinite: it is not taken.
        const float s = (xmax_ - xmin_) / (p2x_ - p1x_) * s0_;
        if (s != 0 && std::isfinite(s)) s_ = s;
      }
      return true;
    }
    if (m == "PU") {
      down_ = false;
      return !v || Coordinate(*v);
    }
    if (m == "PD" || m == "PA") {
      if (m == "PD")
        down_ = true;
      else
        relative_ = false;
      if (v && !Coordinate(*v)) return false;
      return CloseContour();
    }
    if (m == "PR") {
      relative_ = true;
      return !v || Coordinate(*v);
    }
    if (m == "DI") {
      if (!v) return true;
      if (StepParity(2) == 1) {
        run_ = *v;
        return true;
      }
      rise_ = *v;
      const float run = std::fabs(run_) > 1 ? 0 : run_, rise = std::fabs(rise_) > 1 ? 0 : rise_;
      // Straight down is -90 degrees, as for every other downward direction.
      if (run == 0)
        direction_ = rise < 0 ? -std::numbers::pi / 2 : std::numbers::pi / 2;
      else
        direction_ = std::atan(rise / run) + (run < 0 ? std::numbers::pi : 0);
      return true;
    }
    if (m == "SI") {
      if (v) (StepParity(2) == 1 ? width_ : height_) = *v / 2;
      return true;
    }
    if (m == "LO") {
      if (!v) return true;
      if (!(*v > -32768.5f && *v < 32767.5f)) return Fail("LO " + vb::CStr(*v) + " is no label origin");
      origin_ = vb::CInt(*v);
      return true;
    }
    return true;  // IN, CO, VS, SP, FR, PG, AH, FF and the rest
  }

  // An X or a Y value; a Y value completes the point.
  bool Coordinate(float v) {
    const bool isX = StepParity(2) == 1;
    float& acc = isX ? accX_ : accY_;
    float& at = isX ? x_ : y_;
    const float offset = (isX ? p1x_ : p1y_) / s0_;
    if (relative_) {
      acc = acc + v / s_;
      at = offset + acc;
    } else {
      at = v / s_ + offset;
      acc = v / s_;
    }
    if (isX) return true;
    if (!std::isfinite(x_) || !std::isfinite(y_)) return Fail("a point lies beyond the range of drawing values");
    return down_ ? PenDown() : PenUp();
  }

  bool PenUp() {
    if (!polyline_.empty() && polyline_.back().x == x_ && polyline_.back().y == y_) return true;
    if (!MovePolyline()) return false;
    polyline_.push_back({x_, y_, kPenUpPoint});
    penX_ = x_, penY_ = y_;
    return true;
  }

  // A pen-down point always continues a polyline from the pen: on an empty
  // one (the first stroke of a file, the stroke after a closed contour or a
  // label) the pen's position starts it, and a full one is finished and the
  // pen starts the next, so no stroke loses its start.
  bool PenDown() {
    if (polyline_.size() >= kMaxPolylinePoints && !MovePolyline()) return false;
    if (polyline_.empty()) polyline_.push_back({penX_, penY_, kPenUpPoint});
    polyline_.push_back({x_, y_, kPenDownPoint});
    out_.strokes.push_back({penX_, penY_, x_, y_});
    penX_ = x_, penY_ = y_;
    return true;
  }

  // The polyline in progress joins the finished items.
  bool MovePolyline() {
    if (items_.size() + polyline_.size() > kMaxFinishedItems)
      return Fail("the file holds more than 10,240 points and labels");
    items_.insert(items_.end(), polyline_.begin(), polyline_.end());
    polyline_.clear();
    return true;
  }

  bool CloseContour() {
    if (polyline_.size() < 2) return true;
    const PolylinePoint& a = polyline_.front();
    const PolylinePoint& b = polyline_.back();
    if (a.x != b.x || a.y != b.y) return true;
    if (!Command("Sgm_Move", 1)) return false;
    PointLine(a.x, a.y);
    if (!Command("Sgm_Draw", 1)) return false;
    for (size_t k = 1; k < polyline_.size(); ++k) PointLine(polyline_[k].x, polyline_[k].y);
    polyline_.clear();
    return true;
  }

  bool AddLabel(std::string_view text) {
    const float c = static_cast<float>(std::cos(direction_)), s = static_cast<float>(std::sin(direction_));
    const float width = width_ == 0 ? 1 : width_, height = height_ == 0 ? 1 : height_;
    if (origin_ != 0) {
      const auto length = static_cast<float>(text.size());
      if (origin_ % 3 == 2) penY_ = penY_ - height * s / 4 * length;
      if (origin_ % 3 == 0) penY_ = penY_ - height * s / 2 * length;
      if ((origin_ - 1) / 3 == 1) penX_ = penX_ - height * c / 4 * length;
      if ((origin_ - 1) / 3 == 2) penX_ = penX_ - height * c / 2 * length;
      if (!std::isfinite(penX_) || !std::isfinite(penY_)) return Fail("a label lies beyond the range of drawing values");
    }
    // A move that only placed the label draws nothing.
    if (!polyline_.empty() && polyline_.back().flag == kPenUpPoint) polyline_.pop_back();
    if (labels_.size() >= kMaxLabels) return Fail("the file holds more than 5,120 labels");
    if (items_.size() >= kMaxFinishedItems) return Fail("the file holds more than 10,240 points and labels");
    items_.push_back({penX_, penY_, kLabelAnchor});
    // The journal's text field holds no quote, and no control character
    // reads back: those are device bytes, not text.
    std::string kept(text);
    geomutil::ReplaceQuotes(kept);
    std::replace_if(kept.begin(), kept.end(), [](char ch) { return static_cast<unsigned char>(ch) < 32; }, ' ');
    labels_.push_back({width, height, static_cast<float>(direction_ / kRadiansPerDegree), penX_, penY_, kept});
    ++out_.labels;
    return true;
  }

  bool Command(std::string_view name, int16_t steps) {
    if (commands_ >= kMaxCommands) return Fail("the run makes more than 32,767 commands");
    ++commands_;
    out_.lines.push_back(vb::WriteRecord(int16_t{0}, name, steps, int16_t{1}, commands_));
    return true;
  }
  void PointLine(float x, float y) {
    constexpr int16_t z = 0;
    out_.lines.push_back(vb::WriteRecord(int16_t{1}, z, x, y, z, z, z, z, z));
  }

  bool Finish() {
    if (std::any_of(polyline_.begin(), polyline_.end(), [](const PolylinePoint& q) { return q.flag == kPenDownPoint; }) &&
        !MovePolyline())
      return false;
    polyline_.clear();
    int16_t previous = -1;  // the first item has no predecessor
    for (const PolylinePoint& q : items_) {
      if (q.flag != kLabelAnchor) {
        if (q.flag == kPenUpPoint && !Command("Sgm_Move", 1)) return false;
        if (q.flag != kPenUpPoint && previous == kPenUpPoint && !Command("Sgm_Draw", 1)) return false;
        PointLine(q.x, q.y);
      }
      previous = q.flag;
    }
    for (const Label& l : labels_) {
      out_.lines.push_back(vb::WriteRecord(int16_t{-52}, l.width, l.angle));
      if (!Command("Sgm_PcsText", 2)) return false;
      out_.lines.push_back(vb::WriteRecord(int16_t{5}, l.text));
      PointLine(l.x, l.y);
    }
    items_.clear();
    labels_.clear();
    out_.lines.push_back(vb::WriteRecord(int16_t{0}, "UsPat=0", int16_t{0}, int16_t{0}, int16_t{0}));
    return true;
  }

  Program* p_;
  hpgl::HpglScanner scanner_{*this};
  HpglPlotFault cut_;
  HpglPlotReading& out_;
  std::string why_;
  // Scaling for the run.
  float s0_, s_;
  float p1x_ = 0, p1y_ = 0, p2x_ = 0, p2y_ = 0, xmin_ = 0, xmax_ = 0, ymin_ = 0, ymax_ = 0;
  // Reading state.
  bool down_ = false, relative_ = false;
  float accX_ = 0, accY_ = 0;  // the relative position, drawing units without the offset
  float x_ = 0, y_ = 0;        // the point being read
  float penX_ = 0, penY_ = 0;  // the current pen position
  double direction_ = 0;       // of labels, radians
  float run_ = 0, rise_ = 0, width_ = 0, height_ = 0;
  int16_t origin_ = 0;
  int16_t parity_ = 0;
  int16_t commands_ = 0;
  // The lists of the file.
  std::vector<PolylinePoint> polyline_;
  std::vector<PolylinePoint> items_;  // flags of points, or kLabelAnchor
  std::vector<Label> labels_;
};

// The bytes of a file; false when it cannot be read.
bool ReadSource(const std::string& windowsPath, std::string* bytes) {
  std::error_code ec;
  const std::filesystem::path host = platform::HostPath(windowsPath);
  if (!std::filesystem::is_regular_file(host, ec)) return false;
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The file part of `path` up to its first ".".
std::string NamePart(std::string_view path) {
  const std::string name = geomutil::FileNameOfPath(path);
  return name.substr(0, name.find('.'));
}

// The files of the run: the chosen one, or for a ".u" file every file of its
// folder whose name holds the chosen name part and none of ".U", ".GPH" and
// ".ZIP" (either case), in name order.
bool GatherSources(const std::string& chosen, std::vector<HpglSource>& sources, HpglPlotFault& fault) {
  const std::string fileName = geomutil::FileNameOfPath(chosen);
  std::vector<std::string> paths;
  if (vb::UCase(fileName).find(".U") == std::string::npos) {
    paths.push_back(chosen);
  } else {
    const std::string folder = geomutil::FolderOfPath(chosen);
    const std::string stem = vb::UCase(NamePart(chosen));
    std::vector<std::string> names;
    std::string why;
    if (!platform::ListFiles(platform::HostPath(folder.empty() ? "." : folder), &names, &why)) {
      fault = {folder, 0, why};
      return false;
    }
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return vb::UCase(a) < vb::UCase(b); });
    for (const std::string& name : names) {
      const std::string upper = vb::UCase(name);
      if (upper.find(".U") != std::string::npos || upper.find(".GPH") != std::string::npos ||
          upper.find(".ZIP") != std::string::npos || upper.find(stem) == std::string::npos)
        continue;
      paths.push_back(folder + name);
    }
    if (paths.empty()) {
      fault = {chosen, 0, "no plot file of the set was found"};
      return false;
    }
  }
  for (const std::string& path : paths) {
    HpglSource s{path, {}};
    if (!ReadSource(path, &s.bytes)) {
      fault = {path, 0, "the file cannot be read"};
      return false;
    }
    sources.push_back(std::move(s));
  }
  return true;
}

// Plotter units per drawing unit: the unit and the resolution of the
// plotter set-up in use.
float PlotScale(const Program& p) {
  const settings::Settings& s = p.settings;
  const int16_t slot = s.CurrentPlotterSlot;
  const float resolution = slot >= 1 && slot <= 3 ? s.PlotterSetupTable[static_cast<size_t>(slot)].Resolution : 0;
  return s.UnitFactor * resolution / 25.4f;
}

std::string Describe(const HpglPlotFault& f) {
  std::string t = f.file;
  if (f.line > 0) t += " (" + vb::CStr(static_cast<int32_t>(std::min<int64_t>(f.line, 2147483647))) + ")";
  return t + ": " + f.what;
}

// The graph file the open replays: the import variant for layer 7.
std::vector<std::string> GraphLines(Program& p, const HpglPlotReading& r) {
  std::vector<std::string> lines;
  lines.push_back(vb::WriteRecord(kImportGraphVersion, p.settings.SetupFilePath, p.sizeTable.SizeFilePath,
                                  PictureFieldText(p)));
  // The free-list head is written 0, as every graph file writes it; a new
  // drawing has no style name.
  lines.push_back(vb::WriteRecord(int16_t{0}, int32_t{0}, int16_t{0}, "", "", ""));
  lines.push_back(vb::WriteRecord(int16_t{1}, int16_t{0}, int16_t{0}, kImportLayer, int16_t{0}, int16_t{0}));
  for (std::string& l : store::LayerMacroHeaderLines(p)) lines.push_back(std::move(l));
  lines.insert(lines.end(), r.lines.begin(), r.lines.end());
  lines.push_back(vb::WriteRecord("0-0"));
  return lines;
}

bool WriteLines(const std::vector<std::string>& lines, std::string* why) {
  try {
    vb::TextWriter w(kWorkGraph, vb::TextWriter::Mode::Replace);
    for (const std::string& l : lines) w.Print(l);
    w.Close();
  } catch (const vb::Error& e) {
    *why = e.description;
    return false;
  }
  return true;
}

// Reads the run and writes its graph file; false once told why not.
// With `hold` the drawing it holds comes back before a fault is told.
bool ReadAndWrite(Program& p, Program* events, std::span<const HpglSource> sources, HpglPlotReading& reading,
                  DrawingHold* hold = nullptr) {
  HpglPlotFault fault;
  if (!ReadHpglPlot(events, sources, PlotScale(p), &reading, &fault)) {
    if (hold) hold->GiveBack();
    words::ShowMessage(p, kMsgUnreadable, Describe(fault));
    return false;
  }
  std::string why;
  if (!WriteLines(GraphLines(p, reading), &why)) {
    if (hold) hold->GiveBack();
    words::ShowMessage(p, kMsgNotWritten, std::string(kWorkGraph) + ": " + why);
    return false;
  }
  return true;
}

}  // namespace

bool ReadHpglPlot(Program* p, std::span<const HpglSource> files, float s0, HpglPlotReading* out,
                  HpglPlotFault* fault) {
  *out = {};
  if (!(s0 != 0) || !std::isfinite(s0)) {
    *fault = {files.empty() ? std::string() : files.front().name, 0,
              "the plotter set-up in use gives no resolution or the drawing no unit"};
    return false;
  }
  PlotReader reader(p, s0, *out);
  for (const HpglSource& f : files)
    if (!reader.ReadFile(f, *fault)) {
      *out = {};
      return false;
    }
  if (out->strokes.empty() && out->labels == 0) {
    // A plot of arcs, fills or moves alone would replace the drawing with
    // nothing: it is refused as a file without anything to draw.
    *fault = {files.empty() ? std::string() : files.front().name, 0, "the file draws no line and no label"};
    *out = {};
    return false;
  }
  out->endedEarly = reader.Cut();
  return true;
}

void ImportHpglPlot(Program& p) {
  if (p.command.BusyMode != 0 || !p.os) return;
  FilesState& f = p.files;
  const std::optional<std::string> chosen = ChooseImportFile(p, kPlotFilter, f.HpglFilePath, true);
  if (!chosen) return;
  f.HpglFilePath = *chosen;
  const words::ReadingFileStatus waiting(p);
  LetFileEventsRun(p);

  // Everything is read, and the graph file written, before anything changes.
  std::vector<HpglSource> sources;
  HpglPlotFault fault;
  if (!GatherSources(*chosen, sources, fault)) return words::ShowMessage(p, kMsgUnreadable, Describe(fault));
  HpglPlotReading reading;
  if (!ReadAndWrite(p, &p, sources, reading)) return;
  if (!MayReplaceDrawing(p)) return;
  // Refused as it is put in place, the plot leaves the drawing of before.
  DrawingHold hold(p);
  if (!hold.Ready()) return words::ShowMessage(p, words::kMsgPreparedError, *chosen + p.shell.LineBreak + hold.Why());

  ResetDrawingForOpen(p);
  command::SelectLayer(p, kImportLayer, 0);
  // The new drawing takes the plot file's name, which only a Save writes.
  const std::string name = GraphFileWithExtension(*chosen);
  f.GraphFileName = name;
  ShowFileNameInCaption(p);
  // It reads the settings again: its unit and plotter resolution, and its
  // opening state records, are the ones now in force.
  if (!ReadAndWrite(p, nullptr, sources, reading, &hold)) return;
  const int32_t red = geomutil::PenColour(kPreviewPen, p.shell.layout.BackgroundColour);
  for (const auto& [x1, y1, x2, y2] : reading.strokes) store::DrawLine(p, x1, y1, x2, y2, red);
  f.HpglFilePath = sources.back().name;
  f.GraphFileName = std::string(kWorkGraph);
  if (std::optional<vb::Error> refused; !OpenGraphFile(p, 3, &refused)) {
    hold.GiveBack();
    if (refused) TellRefusedFile(p, *chosen, *refused);
    return;
  }
  hold.Keep();
  UpdateRecentGraphMenu(p, -1);  // the work file is no drawing of the user's
  f.GraphFileName = name;
  ShowFileNameInCaption(p);
  p.store.DrawingChanged = 1;
  words::LoadFileFormWords(p, kFileWordGroup, kFileWordRead);
  LetFileEventsRun(p);
  if (!reading.endedEarly.file.empty()) words::ShowMessage(p, kMsgEndedEarly, Describe(reading.endedEarly));
}

}  // namespace tamsu::files
