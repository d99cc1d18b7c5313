// cad/plot: the plot job and its hand-over (plot_job.h).
#include "cad/plot/plot_job.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cad/command/command.h"
#include "cad/geomutil/view_scale.h"
#include "cad/plot/dialects.h"
#include "cad/plot/paper.h"
#include "cad/program.h"
#include "cad/store/piece_output.h"
#include "cad/store/redraw.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/settings/settings_window.h"
#include "common/vb_error.h"
#include "platform/batch.h"
#include "platform/paths.h"
#include "platform/plot_handover.h"
#include "platform/plot_port.h"
#include "platform/printer.h"
#include "platform/process.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::plot {

namespace {

constexpr int16_t kMsgPenCollision = 17, kMsgChangeCutPens = 18, kMsgChangeDrillPens = 19;
constexpr int16_t kMsgPlotFailed = 25, kMsgHandOverBusy = 29;
constexpr int16_t kMsgNoPlotFileForOnlySave = 375;

// A job's failure: message 25 names it.
struct PlotFailure {
  std::string why;
};

void Events(Program& p) {
  if (p.os) platform::ui::DoEvents(p.os->windows);
}

const settings::PlotterSetup& Slot(const Program& p) {
  const int16_t k = std::clamp<int16_t>(p.settings.CurrentPlotterSlot, 1, 3);
  return p.settings.PlotterSetupTable[static_cast<size_t>(k)];
}

platform::PlotHandOverRecord JobRecord(const Program& p, int16_t port) {
  return {port, p.settings.CurrentPlotterType, 0, Slot(p).CommSettings};
}

// The class pen n above 8 is drawn in the cut pass with ((n - 1) mod 8) + 1.
int16_t CutPen(int16_t n) { return n > 8 ? static_cast<int16_t>((n - 1) % 8 + 1) : n; }

// A class pen above 8 whose cut-pass pen is another class's pen.
bool ClassPensCollide(const Program& p) {
  const auto& pens = p.plot.PlotClassPens;
  for (int i = 0; i < 5; ++i) {
    if (pens[static_cast<size_t>(i)] <= 8) continue;
    const int16_t m = CutPen(pens[static_cast<size_t>(i)]);
    for (int j = 0; j < 5; ++j)
      if (j != i && pens[static_cast<size_t>(j)] == m) return true;
  }
  return false;
}

bool DrillPenCollides(const Program& p) {
  if (p.plot.PlotOnlySaveFlag != 0) return false;
  const auto& pens = p.plot.PlotClassPens;
  for (int i = 0; i < 5; ++i)
    if (CutPen(pens[static_cast<size_t>(i)]) == pens[kPenDrill]) return true;
  return false;
}

// One job: the stream writer, the files it writes and the hand-over it holds.
class PlotJob {
 public:
  PlotJob(Program& p, float scale) : p_(p), scale_(scale), writer_(p) {}

  bool Run();

 private:
  void DrawPage();
  void DrawPass();
  void Frame();
  void WriteStreamFile();
  // Hands the stream on by port; `split` starts Tolvane for every type.
  void HandOver(bool split);
  bool TakeSerialHandOver();
  void ClearBusy();
  void KeepBusyWithJob();
  void Finish();

  Program& p_;
  float scale_;
  PlotStreamWriter writer_;
  platform::PlotHandOver handOver_;
  int16_t port_ = 0;
  std::string folder_;      // the plot folder, with its last backslash
  std::string streamPath_;  // Windows path of the stream; empty: none written
  bool busySet_ = false;    // the job set the busy flag and no sender of ours took it over
  bool senderStarted_ = false;
  bool collision_ = false;
  store::ViewRect savedView_;
  float savedPick_ = 1, savedDot_ = 1;
  float xEnd_ = 0, yEnd_ = 0;
};

void PlotJob::Frame() {
  const auto& v = p_.drawing.ViewWindow;
  const auto& e = p_.plot.PaperExtent;
  const float paper = e[2] - e[0];
  if (paper == 0) return;
  const float m = 1 / p_.settings.UnitFactor / 10 * ((v.XMax - v.XMin) / paper);
  for (float inset : {m, 6 * m}) {
    const float x0 = v.XMin + inset, y0 = v.YMin + inset, x1 = v.XMax - inset, y1 = v.YMax - inset;
    writer_.PlotSegment(x0, y0, x1, y0);
    writer_.PlotSegment(x1, y0, x1, y1);
    writer_.PlotSegment(x1, y1, x0, y1);
    writer_.PlotSegment(x0, y1, x0, y0);
  }
}

// The nest entries, or everything visible when the nest is empty.
void PlotJob::DrawPass() {
  PlotState& s = p_.plot;
  if (s.PlotNest.Count == 0) {
    store::RedrawAll(p_);
    return;
  }
  const int n = std::min<int>(s.PlotNest.Count, kPlotNestSize);
  for (int i = 0; i < n; ++i) {
    const PlotNestEntry e = s.PlotNest.Entries[static_cast<size_t>(i)];
    store::PlotObject(p_, e.PatternNumber, -1, e.Layer, e.Size, e.OffsetX, e.OffsetY, e.NestRotation);
    if (s.PlotPass == 1 && s.PlotDraw1Cut1Flag != 0) {
      s.PlotPass = 2;
      writer_.SetPlotLineType(1, 0);
      store::PlotObject(p_, e.PatternNumber, -1, e.Layer, e.Size, e.OffsetX, e.OffsetY, e.NestRotation);
      if (s.PlotNcCutFlag == 0) writer_.WritePlotLine("LT;");
      s.PlotPass = 3;
      store::PlotObject(p_, e.PatternNumber, -1, e.Layer, e.Size, e.OffsetX, e.OffsetY, e.NestRotation);
      s.PlotPass = 0;
    }
  }
}

void PlotJob::DrawPage() {
  PlotState& s = p_.plot;
  const int16_t type = p_.settings.CurrentPlotterType;
  if (s.PlotFrameFlag != 0) Frame();
  s.PlotPass = 0;
  DrawPass();
  if (s.PlotPass == 1 && s.PlotDraw1Cut1Flag == 0) {
    if (collision_) {
      // The plotter holds too few pens: this part goes now, the user changes
      // pens, the next part follows without a header.
      writer_.WritePlotTrailer();
      WriteStreamFile();
      HandOver(true);
      words::ShowMessage(p_, kMsgChangeCutPens);
      writer_.Clear();
    }
    s.Pen.PositionKnown = 0;
    s.PlotPass = 2;
    if (type != 6 && type != 7) {
      writer_.SetPlotLineType(1, 0);
      DrawPass();
      if (s.PlotNcCutFlag == 0) writer_.WritePlotLine("LT;");
    }
  }
  const bool relative = s.PlotRelativePenFlag != 0 && s.PlotFixPenFlag == 0 && s.PlotColourPenFlag == 0;
  if (s.PlotClassPens[kPenDrill] > 0 && s.PlotPass > 0 && s.PlotDraw1Cut1Flag == 0 && relative) {
    if (DrillPenCollides(p_)) {
      writer_.WritePlotTrailer();
      WriteStreamFile();
      HandOver(true);
      words::ShowMessage(p_, kMsgChangeDrillPens);
      writer_.Clear();
    }
    s.Pen.PositionKnown = 0;
    s.PlotPass = 3;
    if (type != 6 && type != 7) DrawPass();
  }
  s.PlotPass = 0;
}

// Replaces the stream file with what the writer holds.
void PlotJob::WriteStreamFile() {
  if (streamPath_.empty()) return;
  const std::filesystem::path host = platform::HostPath(streamPath_);
  std::error_code ec;
  std::filesystem::create_directories(host.parent_path(), ec);
  std::ofstream out(host, std::ios::binary | std::ios::trunc);
  out.write(writer_.Text().data(), static_cast<std::streamsize>(writer_.Text().size()));
  out.close();
  if (!out) throw PlotFailure{"cannot write " + streamPath_};
}

void PlotJob::ClearBusy() {
  if (!busySet_) return;
  platform::PlotHandOverRecord r = JobRecord(p_, port_);
  r.PlotHandOverBusy = 0;
  handOver_.Release();
  platform::TakePlotHandOver(handOver_, &r, platform::HandOverBusy::ClearBusy,
                             [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                               return platform::HandOverAnswer::Ignore;
                             });
  handOver_.Release();
  busySet_ = false;
}

// Ports 4 to 8 name the job in the hand-over and keep the flag found.
void PlotJob::KeepBusyWithJob() {
  const platform::PlotHandOverRecord job = JobRecord(p_, port_);
  handOver_.Release();
  platform::TakePlotHandOver(handOver_, &job, platform::HandOverBusy::KeepBusy,
                             [](platform::HandOverHold, const platform::PlotHandOverRecord&) {
                               return platform::HandOverAnswer::Ignore;
                             });
  handOver_.Release();
}

bool PlotJob::TakeSerialHandOver() {
  const platform::PlotHandOverRecord job = JobRecord(p_, port_);
  const platform::HandOverResult r = platform::TakePlotHandOver(
      handOver_, &job, platform::HandOverBusy::SetBusy,
      [this](platform::HandOverHold, const platform::PlotHandOverRecord&) {
        words::ShowMessage(p_, kMsgHandOverBusy);
        switch (p_.messages.MessageAnswer) {
          case platform::ui::kAnswerRetry: return platform::HandOverAnswer::Retry;
          case platform::ui::kAnswerIgnore: return platform::HandOverAnswer::Ignore;
          default: return platform::HandOverAnswer::Abort;
        }
      });
  if (r == platform::HandOverResult::Aborted) return false;
  if (r == platform::HandOverResult::Failed) throw PlotFailure{handOver_.Error};
  busySet_ = true;
  if (handOver_.StaleHolder != 0) words::ShowMessage(p_, words::kMsgStaleBusy, std::to_string(handOver_.StaleHolder));
  return true;
}

void PlotJob::HandOver(bool split) {
  const PlotState& s = p_.plot;
  const int16_t type = p_.settings.CurrentPlotterType;
  if (streamPath_.empty()) return;
  platform::PlotPortJob job;
  job.PortCode = port_;
  job.PlotterType = type;
  job.RawSpool = s.PlotRawSpoolFlag != 0;
  // A split job's parts go to Tolvane whatever the type.
  job.OutsidePlotter = !split;
  job.Folder = folder_;
  job.DevicePath = Slot(p_).Path;
  job.DocumentName = "Tamsu:" + streamPath_.substr(FolderPart(streamPath_).size());
  std::string error;
  if (port_ >= 1 && port_ <= 3) {
    // Each part of a split job takes the hand-over anew.
    if (!busySet_ && !TakeSerialHandOver()) throw PlotFailure{"the plot was given up"};
    const bool tolvane = type != 0 || split;
    if (tolvane || s.PlotNcCutFlag == 0) {
      if (!platform::StartPlotFileSender(p_.os, job, streamPath_, &error)) throw PlotFailure{error};
      if (tolvane) {
        // Tolvane clears the flag when it ends.
        busySet_ = false;
        senderStarted_ = true;
      }
    }
    handOver_.Release();
    return;
  }
  // Raw spooling: port 8 to the slot's printer, ports 4 to 7 to the
  // machine's default printer.
  if (job.RawSpool && port_ >= 4 && port_ <= 8) {
    const std::string printer = port_ == 8 ? job.DevicePath : p_.os ? p_.os->spooler.Queue().DefaultPrinter() : "";
    if (!SendPlotFileRaw(p_, streamPath_, printer, &error)) throw PlotFailure{error};
    return;
  }
  // The network copy goes to this job's own set-up, whatever another set-up
  // wrote into the batch file last.
  if (port_ == 8 && !job.RawSpool && p_.os &&
      !settings::WriteNetworkCopyBatch(p_, p_.settings.CurrentPlotterSlot, folder_, &error))
    throw PlotFailure{error};
  if (!platform::StartPlotFileSender(p_.os, job, streamPath_, &error)) throw PlotFailure{error};
}

void PlotJob::Finish() {
  PlotState& s = p_.plot;
  s.PlotJobActive = 0;
  s.PlotPass = 0;
  p_.drawing.output.TrueSizeOutput = 0;
  p_.drawing.output.PlotState = 0;
  p_.drawing.ViewWindow = savedView_;
  p_.drawing.PickSize = savedPick_;
  p_.geomutil.UnitsPerPixel = savedDot_;
  p_.drawing.devices.plot = nullptr;
}

bool PlotJob::Run() {
  Program& p = p_;
  PlotState& s = p.plot;
  SetPlotPaperExtent(p);
  auto& e = s.PaperExtent;
  if (s.PaperRotation != 0) {
    std::swap(e[0], e[1]);
    std::swap(e[2], e[3]);
  }
  folder_ = s.PlotFileName.empty() ? p.settings.PlotFolder : FolderPart(s.PlotFileName);
  if (!folder_.empty() && folder_.back() != '\\') folder_ += '\\';
  words::LoadFileFormWords(p, 6, 11);
  Events(p);

  savedView_ = p.drawing.ViewWindow;
  savedPick_ = p.drawing.PickSize;
  savedDot_ = p.geomutil.UnitsPerPixel;
  bool done = false;
  try {
    p.drawing.output.PlotState = 2;
    const settings::PlotterSetup& slot = Slot(p);
    s.StepTransform.StepsPerUnit = p.settings.UnitFactor * static_cast<float>(slot.Resolution) / 25.4f;
    port_ = static_cast<int16_t>(slot.DeviceCode / 10);
    const float pw = p.viewScale.DrawingAreaPixelWidth, ph = p.viewScale.DrawingAreaPixelHeight;
    const float paperW = e[2] - e[0], paperH = e[3] - e[1];
    s.PaperAspectQuotient = paperH != 0 && ph != 0 && pw != 0 ? (paperW / paperH) / (pw / ph) : 1;
    const float q = s.PaperAspectQuotient;
    store::ViewRect v = savedView_;
    if (scale_ != 0) {
      const float hw = paperW / 2 / scale_, hh = paperH / 2 / scale_;
      const float cx = s.ScaleFrameCentre[0], cy = s.ScaleFrameCentre[1];
      v = {cx - hw, cx + hw, cy - hh, cy + hh};
    } else if (q > 1) {
      const float d = (v.XMax - v.XMin) * (q - 1) / 2;
      v.XMin -= d, v.XMax += d;
    } else if (q > 0) {
      const float d = (v.YMax - v.YMin) * (1 - q) / q / 2;
      v.YMin -= d, v.YMax += d;
    }
    p.drawing.ViewWindow = v;
    const float firstX = v.XMin;
    xEnd_ = v.XMin + s.PlotDrawingSize[0];
    yEnd_ = v.YMin + s.PlotDrawingSize[1];
    ComputePlotStepTransform(p);

    if (port_ >= 1 && port_ <= 3 && !TakeSerialHandOver()) {
      Finish();
      return false;
    }
    if (s.PlotOnlySaveFlag == 0)
      streamPath_ = folder_ + "Current.Plt";
    else
      streamPath_ = s.PlotFileName;

    if (!streamPath_.empty()) {
      p.drawing.devices.plot = &writer_;
      BeginPlotStream(p);
      writer_.WritePlotHeader();
      s.PlotPass = 0;
      const bool relative = s.PlotRelativePenFlag != 0 && s.PlotFixPenFlag == 0 && s.PlotColourPenFlag == 0;
      if (relative && s.PlotOnlySaveFlag == 0 && ClassPensCollide(p)) {
        collision_ = true;
        words::ShowMessage(p, kMsgPenCollision);
      }
      if (scale_ == 1) p.drawing.output.TrueSizeOutput = 1;
      for (;;) {
        DrawPage();
        while (xEnd_ - 0.0001f > p.drawing.ViewWindow.XMax) {
          const float w = p.drawing.ViewWindow.XMax - p.drawing.ViewWindow.XMin;
          p.drawing.ViewWindow.XMin += w;
          p.drawing.ViewWindow.XMax += w;
          writer_.WritePageAdvance();
          ComputePlotStepTransform(p);
          DrawPage();
        }
        if (!(yEnd_ - 0.0001f > p.drawing.ViewWindow.YMax)) break;
        const float w = p.drawing.ViewWindow.XMax - p.drawing.ViewWindow.XMin;
        const float h = p.drawing.ViewWindow.YMax - p.drawing.ViewWindow.YMin;
        p.drawing.ViewWindow.YMin += h;
        p.drawing.ViewWindow.YMax += h;
        p.drawing.ViewWindow.XMin = firstX;
        p.drawing.ViewWindow.XMax = firstX + w;
        writer_.WritePageAdvance();
        ComputePlotStepTransform(p);
      }
      writer_.WritePlotTrailer();
      WriteStreamFile();
      s.PlotJobActive = 0;
      p.drawing.output.TrueSizeOutput = 0;
      p.drawing.devices.plot = nullptr;
    }
    if (s.PlotOnlySaveFlag == 0) {
      Events(p);
      HandOver(false);
    }
    ClearBusy();
    if (port_ >= 4) KeepBusyWithJob();
    done = true;
  } catch (const PlotFailure& f) {
    words::ShowMessage(p, kMsgPlotFailed, f.why);
  } catch (const vb::Error& f) {
    words::ShowMessage(p, kMsgPlotFailed, f.what());
  } catch (const std::exception& f) {
    words::ShowMessage(p, kMsgPlotFailed, f.what());
  }
  // Every way out leaves no busy flag of ours behind and the screen as it was.
  ClearBusy();
  handOver_.Release();
  // "Only Save" without a file to save into wrote nothing: the user is told
  // so and what to choose, rather than that a plot went out.
  if (done && streamPath_.empty()) {
    words::ShowMessage(p, kMsgNoPlotFileForOnlySave);
    // "Plotting, please wait" would stay, as if a plot were on its way.
    if (platform::ui::Control* op = geomutil::MainWindowControl(p, "OpMess")) op->Panel(1).text.clear();
  } else if (done) {
    words::LoadFileFormWords(p, 6, 12);
    Events(p);
  }
  Finish();
  return done;
}

}  // namespace

std::string FolderPart(std::string_view path) {
  const size_t k = path.find_last_of('\\');
  return k == std::string_view::npos ? std::string{} : std::string(path.substr(0, k + 1));
}

void PlotToDevice(Program& p, float& scale) {
  command::CancelCommand(p);
  if (p.command.BusyMode != command::kBusyNone) return;
  if (p.settings.PaperLength == 0 || p.settings.PaperWidth == 0) {
    ReportMissingPaperSize(p);
    return;
  }
  PlotJob job(p, scale);
  job.Run();
}

void ChoosePlotFileName(Program& p, std::string_view title) {
  if (!p.os) return;
  const std::string& f = p.plot.PlotFileName;
  platform::ui::FileDialogRequest r;
  r.save = true;
  r.title = std::string(title);
  r.filter = "Plot File|*.Plt|All File|*.*|";
  r.initDir = f.empty() ? p.settings.PlotFolder : FolderPart(f);
  r.fileName = f.substr(FolderPart(f).size());
  platform::ui::FileDialogResult got;
  try {
    got = p.os->dialogs.FileDialog(r);
  } catch (const std::exception&) {
    return;
  }
  // The plots written later replace another file only after a Yes.
  if (got.ok && !got.fileName.empty() && words::MayReplaceFile(p, got.fileName, p.plot.PlotFileName))
    p.plot.PlotFileName = got.fileName;
}

bool SendPlotFileRaw(Program& p, const std::string& path, const std::string& printerName, std::string* error) {
  if (!p.os) {
    *error = "no printer";
    return false;
  }
  const size_t k = path.find_last_of('\\');
  const std::string name = k == std::string::npos ? path : path.substr(k + 1);
  return platform::SpoolFileRaw(p.os->spooler, path, "Tamsu:" + name, printerName, error);
}

}  // namespace tamsu::plot
