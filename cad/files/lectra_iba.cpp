// cad/files: the Lectra piece file import (lectra_iba.h).
#include "cad/files/lectra_iba.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cad/command/command.h"
#include "cad/files/graph_files.h"
#include "cad/geomutil/text_util.h"
#include "cad/grading/size_grid.h"
#include "cad/grading/size_switch.h"
#include "cad/grading/size_table.h"
#include "cad/program.h"
#include "cad/store/chains.h"
#include "cad/store/output_device.h"
#include "cad/words/messages.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "common/vb_number.h"
#include "common/vb_string.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"

namespace tamsu::files {

namespace {

namespace ui = platform::ui;

constexpr std::string_view kLectraFilter = "Lectra File|*.iba|All File|*.*|";
constexpr std::string_view kPreviewName = "iba.Gph";
constexpr int16_t kMsgUnreadable = 322;   // the file and byte as extra
constexpr int16_t kPenOutline = 1, kPenInner = 2;  // white, red
constexpr int64_t kDirectoryStart = 70;   // byte 71
constexpr size_t kNameTextAt = 26, kNameTextBytes = 32;
constexpr size_t kNameBytes = 6;          // a size name of the name table

// Reads the file forward from a position; every read past the end, and
// every negative length, is a LectraFailure at the byte reached.
class ByteReader {
 public:
  explicit ByteReader(std::string_view bytes, int64_t at = 0) : b_(bytes), at_(at) {
    if (at < 0 || at > Size()) Fail("an offset outside the file");
  }
  int16_t Value() {
    Need(2);
    const int hi = static_cast<int8_t>(b_[static_cast<size_t>(at_)]);
    const int lo = static_cast<uint8_t>(b_[static_cast<size_t>(at_) + 1]);
    at_ += 2;
    return static_cast<int16_t>(hi * 256 + lo);
  }
  uint8_t Byte() {
    Need(1);
    return static_cast<uint8_t>(b_[static_cast<size_t>(at_++)]);
  }
  void Skip(int64_t n) {
    if (n < 0) Fail("a negative length");
    Need(n);
    at_ += n;
  }
  LectraPoint Point() {
    const int16_t x = Value(), y = Value();
    return {static_cast<float>(x) / 100, static_cast<float>(y) / 100, 1};
  }
  // Zero bytes skipped, blanks trimmed.
  std::string Text(size_t n) {
    Need(static_cast<int64_t>(n));
    std::string t;
    for (size_t i = 0; i < n; ++i)
      if (const char c = b_[static_cast<size_t>(at_) + i]; c != 0) t += c;
    at_ += static_cast<int64_t>(n);
    const size_t first = t.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return t.substr(first, t.find_last_not_of(' ') - first + 1);
  }
  int64_t At() const { return at_; }
  // At the byte reached, or `back` bytes before it (the value just read).
  [[noreturn]] void Fail(const std::string& what, int64_t back = 0) const {
    throw LectraFailure(at_ + back + 1, what);
  }

 private:
  int64_t Size() const { return static_cast<int64_t>(b_.size()); }
  void Need(int64_t n) const {
    if (at_ + n > Size()) Fail("the file ends before the data it announces");
  }
  std::string_view b_;
  int64_t at_;
};

// A count of (length - less) / per, taken to the nearest whole number with
// halves to even.
int64_t HalvesToEven(int64_t length, int64_t less, int64_t per) {
  return static_cast<int64_t>(std::nearbyint(static_cast<double>(length - less) / static_cast<double>(per)));
}

// The size list: B1, then each range to its bound by its step (one value
// past the start when the step is 0 and the bounds differ), every value
// then raised by 1 at indexes 1 to n. `firstEnd` is the 1-based index of the
// first range's last value.
std::vector<int32_t> SizeList(const uint8_t steps[3], const int16_t bounds[4], int16_t& firstEnd, ByteReader& at) {
  std::vector<int32_t> list{bounds[0]};
  for (int r = 0; r < 3; ++r) {
    const int32_t from = bounds[r], to = bounds[r + 1];
    if (steps[r] != 0) {
      for (int32_t k = steps[r]; k <= to - from; k += steps[r]) {
        if (list.size() >= static_cast<size_t>(kLectraMaxListSizes)) at.Fail("a size list of more than 100 sizes");
        list.push_back(from + k);
      }
    } else if (to != from) {
      if (list.size() >= static_cast<size_t>(kLectraMaxListSizes)) at.Fail("a size list of more than 100 sizes");
      list.push_back(from + 1);
    }
    if (r == 0) firstEnd = static_cast<int16_t>(list.size());  // last 0-based index + 1
  }
  for (int32_t& v : list) ++v;
  return list;
}

bool NamedSizes(int code) { return code == -63 || code == 65 || code == 66; }

// The names of a named size system: the name table of the geometry area,
// each name j giving a size for every list value equal to j.
std::vector<std::string> SizeNamesFromTable(std::string_view bytes, int64_t area, int code,
                                            const std::vector<int32_t>& list) {
  ByteReader in(bytes, area);
  in.Skip(2);
  if (code == -63 || code == 66) in.Skip(in.Value() - 2);
  in.Skip(2);
  const int64_t count = HalvesToEven(in.Value(), 2, 6);
  // Every size of the header's list has its place in the table (an empty
  // name there drops the size): a list that points past the table is a
  // damaged header, never a shorter size table.
  for (int32_t v : list)
    if (v < 1 || v > count) in.Fail("size " + std::to_string(v) + " of the size list lies past the name table");
  std::vector<std::string> names;
  for (int64_t j = 1; j <= count; ++j) {
    const std::string name = in.Text(kNameBytes);
    if (name.empty()) continue;
    for (int32_t v : list) {
      if (v != j) continue;
      if (names.size() >= static_cast<size_t>(kLectraMaxNamedSizes)) in.Fail("more than 225 named sizes");
      names.push_back(name);
    }
  }
  return names;
}

// Past the block of the geometry area's start that the size-system code
// decides.
void SkipAreaBlock(ByteReader& in, int code) {
  switch (code) {
    case -127: case 2: case 65:
      in.Skip(2);
      in.Skip(in.Value());
      in.Skip(2);
      return;
    case -63: case 66:
      in.Skip(2);
      in.Skip(in.Value() - 2);
      in.Skip(in.Value());
      in.Skip(2);
      return;
    case 1: {
      in.Skip(2);
      in.Skip(in.Value());
      in.Skip(2 + 4 + 2);
      const int16_t w = in.Value();
      in.Skip(w);
      if (w != 0) in.Skip(2 + w);
      return;
    }
    case 3: return;
    default: {
      in.Skip(4);
      const int16_t w = in.Value();
      in.Skip(w);
      if (w != 0) in.Skip(2 + w);
      return;
    }
  }
}

void Append(std::vector<LectraPoint>& buffer, LectraPoint point, ByteReader& in) {
  if (buffer.size() >= static_cast<size_t>(kLectraMaxPoints)) in.Fail("more than 10,240 points");
  buffer.push_back(point);
}

// One geometry entry's length and first point, and its further points'
// count (kind 6 carries 4 bytes more after the first point, and one point
// less).
struct EntryStart {
  LectraPoint first;
  int64_t further = 0;
};
EntryStart StartEntry(ByteReader& in, uint8_t kind) {
  const int16_t length = in.Value();
  EntryStart e;
  e.further = HalvesToEven(length, 6, 4);
  e.first = in.Point();
  if (kind == 6) {
    in.Skip(4);
    --e.further;
  }
  if (e.further < 0) in.Fail("a geometry entry shorter than its first point");
  return e;
}

// The entry's first point and its further points, all drawn from the one
// before; the first gets `firstPen`.
void Chain(ByteReader& in, uint8_t kind, int16_t firstPen, std::vector<LectraPoint>& buffer) {
  EntryStart e = StartEntry(in, kind);
  e.first.pen = firstPen;
  Append(buffer, e.first, in);
  for (int64_t k = 0; k < e.further; ++k) Append(buffer, in.Point(), in);
}

}  // namespace

LectraPiece ReadLectraFile(std::string_view bytes) {
  LectraPiece piece;
  ByteReader in(bytes);
  in.Skip(2);
  const int16_t area = in.Value();
  const int code = static_cast<int8_t>(in.Byte());
  in.Skip(kNameTextAt - 5);
  piece.nameText = in.Text(kNameTextBytes);
  uint8_t steps[3];
  steps[0] = in.Byte();
  steps[1] = in.Byte();
  in.Skip(1);
  steps[2] = in.Byte();
  int16_t bounds[4];
  for (size_t k = 0; k < 4; ++k) {
    const int16_t b = bounds[k] = in.Value();
    // A size number is never below 0: 0xFFFF is an unwritten header.
    if (b < 0) in.Fail("a size bound below 0", -2);
    // Each range runs up from the bound before it: a bound below that one
    // would give a list that descends and repeats its sizes.
    if (k > 0 && b < bounds[k - 1])
      in.Fail("size bound " + std::to_string(k + 1) + " (" + std::to_string(b) + ") below the one before it (" +
                  std::to_string(bounds[k - 1]) + ")",
              -2);
  }
  int16_t firstEnd = 0;
  const std::vector<int32_t> list = SizeList(steps, bounds, firstEnd, in);
  if (area < 0) in.Fail("a geometry offset below 0");

  if (NamedSizes(code)) {
    piece.sizeNames = SizeNamesFromTable(bytes, area, code, list);
  } else {
    for (int32_t v : list) piece.sizeNames.push_back(vb::CStr(v));
  }
  const int16_t sizes = static_cast<int16_t>(piece.sizeNames.size());
  // A named system may name fewer sizes than its list holds.
  piece.currentSize = firstEnd < sizes ? firstEnd : sizes;

  // The directory: the kinds of the outline and inner entries.
  ByteReader dir(bytes, kDirectoryStart);
  const int16_t outlines = dir.Value(), inners = dir.Value();
  if (outlines < 0 || inners < 0) dir.Fail("a negative number of entries");
  if (outlines + inners == 0) dir.Fail("a piece without an outline or inner lines", -4);
  if (outlines + inners > kLectraMaxEntries) dir.Fail("more than 5,120 directory entries");
  dir.Skip(2);
  const int64_t n = static_cast<int64_t>(list.size());
  const int64_t kept = bounds[1] + 1;  // the size index whose 4 bytes are not passed
  std::vector<uint8_t> kinds;
  for (int32_t k = 0; k < outlines + inners; ++k) {
    const int16_t length = dir.Value();
    kinds.push_back(dir.Byte());
    const uint8_t type = dir.Byte();
    if (length < 4) dir.Fail("a directory entry shorter than its header");
    // A graded entry holds 4 bytes for every size but one: a header whose
    // size list is longer or shorter than its entries is damaged, never read
    // as other sizes.
    if ((type == 5 || type == 7) && length - 4 != 4 * (n - 1))
      dir.Fail("a graded entry of " + std::to_string(length - 4) + " bytes for " + std::to_string(n) + " sizes", -4);
    if (type == 5 || type == 7)
      dir.Skip(4 * (n - (kept >= 1 && kept <= n ? 1 : 0)) + length - 4 - 4 * (n - 1));
    else
      dir.Skip(length - 4);
  }

  ByteReader geo(bytes, area);
  SkipAreaBlock(geo, code);
  for (int32_t k = 0; k < outlines; ++k) Chain(geo, kinds[static_cast<size_t>(k)], 1, piece.outline);
  if (!piece.outline.empty()) {
    const LectraPoint first = piece.outline.front(), last = piece.outline.back();
    if (first.x != last.x || first.y != last.y) Append(piece.outline, first, geo);
  }
  bool pending = false, toggle = false;
  for (int32_t k = outlines; k < outlines + inners; ++k) {
    const uint8_t kind = kinds[static_cast<size_t>(k)];
    switch (kind) {
      case 1: case 6: case 11: Chain(geo, kind, 1, piece.inner); break;
      case 3: case 4: {
        const EntryStart e = StartEntry(geo, kind);
        geo.Skip(4 * e.further);
        if (kind == 4 || pending) Append(piece.inner, e.first, geo);
        if (kind == 3) pending = false;
        break;
      }
      case 7:
        pending = true;
        Chain(geo, kind, 0, piece.inner);
        break;
      case 8:
        toggle = !toggle;
        Chain(geo, kind, toggle ? 0 : 1, piece.inner);
        break;
      case 9: Chain(geo, kind, 0, piece.inner); break;
      default: geo.Value(); break;  // only its length is read
    }
  }
  return piece;
}

void ImportLectraFile(Program& p) {
  if (p.command.BusyMode != 0 || !p.os) return;
  command::CancelCommand(p);
  FilesState& f = p.files;
  const std::optional<std::string> chosen = ChooseImportFile(p, kLectraFilter, f.ImportFilePath);
  if (!chosen) return;
  f.ImportFilePath = *chosen;

  // The whole file is read before anything changes.
  LectraPiece piece;
  try {
    const vb::FileHandle file(platform::HostPath(f.ImportFilePath), vb::FileHandle::Open::Read);
    piece = ReadLectraFile(file.ReadAll());
  } catch (const vb::Error& e) {
    return words::ShowMessage(p, kMsgUnreadable, f.ImportFilePath + ": " + e.description);
  } catch (const LectraFailure& e) {
    return words::ShowMessage(p, kMsgUnreadable,
                              f.ImportFilePath + " (" + vb::CStr(static_cast<int32_t>(e.byte)) + "): " + e.what());
  }
  if (!MayReplaceDrawing(p)) return;

  ResetDrawingForOpen(p);
  f.GraphFileName = geomutil::FolderOfPath(f.ImportFilePath) + std::string(kPreviewName);
  ShowFileNameInCaption(p);
  f.GerberVersionText = piece.nameText;
  grading::SizeTable& t = p.sizeTable;
  t.SizeNames = piece.sizeNames;
  t.SizeCount = static_cast<int16_t>(piece.sizeNames.size());
  t.CurrentSize = piece.currentSize;
  if (t.BaseSize > t.SizeCount) t.BaseSize = t.CurrentSize;
  t.SizeModified = 1;
  grading::ClearUseCodeOption(p);
  grading::RefreshSizeForm(p);
  grading::FillSizeCombos(p);

  // The preview: drawn once, gone with the next redraw. The buffer keeps
  // the inner lines.
  const int32_t back = p.shell.layout.BackgroundColour;
  const std::vector<LectraPoint>& o = piece.outline;
  for (size_t i = 1; i < o.size(); ++i)
    store::DrawLine(p, o[i - 1].x, o[i - 1].y, o[i].x, o[i].y, geomutil::PenColour(kPenOutline, back));
  drafting::OutlineBuffer& b = p.outline;
  store::ClearOutlineBuffer(p);
  for (const LectraPoint& q : piece.inner) {
    ++b.Count;
    b.X[b.Count] = q.x;
    b.Y[b.Count] = q.y;
    b.Pen[b.Count] = q.pen;
  }
  for (int i = 2; i <= b.Count; ++i)
    if (b.Pen[i] != 0) store::DrawLine(p, b.X[i - 1], b.Y[i - 1], b.X[i], b.Y[i], geomutil::PenColour(kPenInner, back));
}

}  // namespace tamsu::files
