// marker/output: the NC undo files, a ring of six states of the cut path
// saved before the NC tools change it (nc_cut.h). Comma-separated records,
// one a line: the whole table (header 0, pieces, 0; per piece and the end
// its start, centre and box; every point up to the end entry) or, for
// "AddNcNoc", one piece (header piece, points, 0; its points).
#include <string>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_text_file.h"
#include "marker/output/nc_cut.h"
#include "marker/output/nc_words.h"
#include "marker/program.h"
#include "marker/view/redraw.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"

namespace marker::output {

namespace {

size_t U(int32_t k) { return static_cast<size_t>(k); }

struct Misfit {};

// The NC window's "Retrieve" and "Undo Serial" show the counts of the ring;
// their words are refreshed while the window is loaded.
void RefreshCaptions(Program& p) {
  if (p.words.NcCutFormOpen != 0) words::LoadMarkerFileWords(p, 7, 100);
}

void WriteState(Program& p, const std::string& path) {
  const NcCutPathTable& t = p.output.NcCutPath;
  vb::TextWriter w(path, vb::TextWriter::Mode::Replace);
  if (p.steps.MarkerCommandKeyword == "AddNcNoc") {
    const int16_t n = t.SelectedPiece;
    if (n < 1 || n > t.PieceCount) vb::Raise(vb::kErrSubscript, "no NC piece is selected");
    const int32_t from = t.Start[U(n)], to = t.Start[U(n) + 1];
    w.Write(n, static_cast<int16_t>(to - from), int16_t{0});
    for (int32_t k = from; k < to; ++k) w.Write(t.X[U(k)], t.Y[U(k)], t.Code[U(k)]);
  } else {
    w.Write(int16_t{0}, t.PieceCount, int16_t{0});
    for (int32_t j = 1; j <= t.PieceCount + 1; ++j) {
      const size_t i = U(j);
      if (j <= t.PieceCount) w.Write(t.Start[i], t.LabelX[i], t.LabelY[i], t.MinX[i], t.MaxX[i], t.MinY[i], t.MaxY[i]);
      else w.Write(t.Start[i], 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    for (int32_t k = 1; k <= t.Start[U(t.PieceCount) + 1]; ++k) w.Write(t.X[U(k)], t.Y[U(k)], t.Code[U(k)]);
  }
  w.Close();
}

// The state of the file put into a copy of the table; Misfit when it does
// not belong to the table as it stands.
NcCutPathTable ReadState(const NcCutPathTable& now, const std::string& path) {
  vb::TextReader in(path);
  int16_t first = 0, count = 0, zero = 0;
  in.Input(first, count, zero);
  NcCutPathTable t = now;
  if (first < 0 || count < 0) throw Misfit{};
  if (first >= 1) {
    if (first > now.PieceCount || count > kMaxNcPiecePoints) throw Misfit{};
    std::vector<NcPoint> points(U(count));
    for (NcPoint& q : points) in.Input(q.X, q.Y, q.Code);
    if (!NcReplacePiecePoints(t, first, points)) throw Misfit{};
    t.SelectedPiece = first;
    return t;
  }
  if (count != now.PieceCount) throw Misfit{};
  for (int32_t j = 1; j <= count + 1; ++j) {
    const size_t i = U(j);
    float cx = 0, cy = 0, x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    in.Input(t.Start[i], cx, cy, x0, x1, y0, y1);
    if (j <= count) t.LabelX[i] = cx, t.LabelY[i] = cy, t.MinX[i] = x0, t.MaxX[i] = x1, t.MinY[i] = y0, t.MaxY[i] = y1;
    if (t.Start[i] < 1 || t.Start[i] > kMaxNcPathPoints || (j > 1 && t.Start[i] < t.Start[i - 1])) throw Misfit{};
  }
  if (t.Start[1] != 1) throw Misfit{};
  const int32_t end = t.Start[U(count) + 1];
  t.X.assign(U(end) + 1, 0.0f), t.Y.assign(U(end) + 1, 0.0f), t.Code.assign(U(end) + 1, 0);
  for (int32_t k = 1; k <= end; ++k) in.Input(t.X[U(k)], t.Y[U(k)], t.Code[U(k)]);
  t.X[U(end)] = 0, t.Y[U(end)] = 0, t.Code[U(end)] = 0;
  return t;
}

}  // namespace

std::string NcUndoFilePath(int16_t n) { return "C:\\ProTamsu\\Temp\\NcFile" + std::to_string(n) + ".Tmp"; }

bool SaveNcUndoFile(Program& p) {
  NcUndoRing& ring = p.output.NcUndo;
  const int16_t next = static_cast<int16_t>(ring.Position % kNcUndoSlots + 1);
  const std::string path = NcUndoFilePath(next);
  try {
    WriteState(p, path);
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, words::kMkMsgPreparedError, path + p.words.messages.LineBreak + e.description);
    return false;
  }
  ring.Position = next;
  ring.Used[U(next)] = 1;
  ring.Path = path;
  RefreshCaptions(p);
  return true;
}

void ResetNcUndoFiles(Program& p) {
  NcUndoRing& ring = p.output.NcUndo;
  ring.Position = 0;
  ring.Used.fill(0);
  ring.SerialPiece.fill(0);
  ring.SerialBefore.fill(0);
  RefreshCaptions(p);
}

bool RestoreNcUndoFile(Program& p) {
  NcUndoRing& ring = p.output.NcUndo;
  if (ring.Position < 1 || ring.Position > kNcUndoSlots || ring.Used[U(ring.Position)] == 0) return false;
  const std::string path = NcUndoFilePath(ring.Position);
  NcCutPathTable t;
  try {
    t = ReadState(p.output.NcCutPath, path);
  } catch (const Misfit&) {
    words::MarkerMessage(p, kMkMsgNcUndoMisfit, path);
    return false;
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, kMkMsgNcUndoMisfit, path + p.words.messages.LineBreak + e.description);
    return false;
  }
  ring.Path = path;
  view::ClearMarkerViews(p);
  p.output.NcCutPath = std::move(t);
  ring.Used[U(ring.Position)] = 0;
  ring.Position = static_cast<int16_t>(ring.Position == 1 ? kNcUndoSlots : ring.Position - 1);
  view::RedrawMarker(p);
  RefreshCaptions(p);
  return true;
}

int16_t NcUndoUsedCount(const Program& p) {
  int16_t n = 0;
  for (int16_t k = 1; k <= kNcUndoSlots; ++k) n = static_cast<int16_t>(n + (p.output.NcUndo.Used[U(k)] != 0));
  return n;
}

int16_t NcSerialUndoCount(const Program& p) {
  int16_t n = 0;
  for (int16_t k = 1; k <= kNcSerialUndoEntries; ++k) n = static_cast<int16_t>(n + (p.output.NcUndo.SerialPiece[U(k)] != 0));
  return n;
}

}  // namespace marker::output
