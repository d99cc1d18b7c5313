// cad/files: writing the garment files for the marker program
// (garment_files.h).
#include "cad/files/garment_files.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <vector>

#include "cad/files/files_internal.h"
#include "cad/geomutil/numeric.h"
#include "cad/geomutil/text_store.h"
#include "cad/geomutil/text_util.h"
#include "cad/geomutil/view_scale.h"
#include "cad/grading/size_table.h"
#include "cad/plot/mold_triples.h"
#include "cad/program.h"
#include "cad/store/element_texts.h"
#include "cad/store/size_cache.h"
#include "cad/words/form_words.h"
#include "cad/words/messages.h"
#include "cad/words/popups.h"
#include "cad/words/words.h"
#include "common/vb_error.h"
#include "common/vb_string.h"
#include "common/vb_text_file.h"
#include "common/vb_value.h"
#include "platform/paths.h"
#include "platform/services.h"
#include "platform/ui_dialogs.h"
#include "platform/ui_model.h"

namespace tamsu::files {

namespace {

namespace ui = platform::ui;
using store::ElementStore;

// Named as Vudo names them: the dialog shows what the files are.
constexpr std::string_view kGarmentFilter = "Garment(Pcs) File|*.Gar|All File|*.*|";
constexpr int16_t kGarmentVersion = 6;
constexpr int16_t kTitleGarment = 11;  // the file dialog's title
constexpr int16_t kWordGroup = 4, kWordSaving = 10, kWordSaved = 11;  // File words: the write in the status bar
constexpr int16_t kMsgPieceCountsDiffer = words::kMsgGarmentPieceCounts;
constexpr double kDegree = 0.017453292519943278;  // as the marker program has always turned
void LetEventsRun(Program& p) { LetFileEventsRun(p); }

// The split label of a text record: text proper, height, angle, place and
// style value.
struct Label {
  std::string text;
  float height = 0, angle = 0, x = 0, y = 0;
  int32_t style = 0;
};
Label SplitLabel(Program& p, float record) {
  Label l;
  l.text = geomutil::ReadTextRecord(p, record);
  store::DrawElementText(p, 1, l.text, l.height, l.angle, l.x, l.y, l.style);
  return l;
}

// The division character of piece h: the character at `position` of its
// label of `kind` (1 name, 2 category, 3 annotation); "" when the label is
// missing, too short, or holds a blank there (a blank is no character, so
// such a piece goes with the pieces that have none).
std::string DivisionCharacter(Program& p, int16_t h, int16_t kind, int16_t position) {
  if (kind < 1 || kind > 3 || position < 1) return {};
  const ElementStore& s = p.store;
  const int16_t labels = store::ServiceElement(s, h, 4);
  const float record = kind == 1 ? s.ElemX[labels] : kind == 2 ? s.ElemY[labels] : s.ElemValue[labels];
  if (record == 0) return {};
  const Label l = SplitLabel(p, record);
  if (l.text.size() < static_cast<size_t>(position)) return {};
  const char c = l.text[static_cast<size_t>(position - 1)];
  if (c == ' ') return {};
  return std::string(1, c);
}

bool IsPiece(int16_t kind) { return kind == store::KindPiece || kind == store::KindDigitizedPiece; }

// The pieces of layers 7..12 as the store holds them now, in layer and
// object order.
template <class Visit>
void EachPieceOfCurrentLayer(Program& p, Visit visit) {
  const ElementStore& s = p.store;
  const int16_t l = p.layers.CurrentLayer;
  if (p.layers.LayerObjectFirst[l] == 0) return;
  for (int16_t h = p.layers.LayerObjectFirst[l];; h = store::NextObjectHeader(s, h)) {
    if (IsPiece(s.ElemType[h])) visit(h);
    if (h == p.layers.LayerObjectLast[l]) break;
  }
}

int32_t RoundedPen(float v) {
  if (!std::isfinite(v) || std::fabs(v) > 2e9f) return 0;
  return static_cast<int32_t>(std::nearbyint(v));
}

int32_t LineStyle(const ElementStore& s, int16_t v) { return s.ElemAttr[v] % 10; }

// The point code of an outline, symbol or mold-line vertex.
int32_t PointCode(const ElementStore& s, int16_t v, int32_t cls) {
  const int32_t pen = RoundedPen(s.ElemValue[v]);
  const int32_t h = pen % 100;
  int32_t code = (h / 10) * 100 + h % 10;
  if ((cls == 0 || cls == 10) && pen % 10 != 0 && s.ElemNumber[v] != 0) code += 4;
  return code + cls + LineStyle(s, v) * 1000;
}

// What one run writes into one size file.
struct SizeFile {
  std::string name;               // the size's name in the file names
  std::vector<std::string> lines;
  int16_t pieces = 0;
};

struct Run {
  explicit Run(Program& q) : p(q) {}
  Program& p;
  std::string fileChar, groupChar;
  bool turn = false;
  float angle = 0;     // the piece angle, degrees
  double cosA = 1, sinA = 0;
  float cx = 0, cy = 0;
  SizeFile* out = nullptr;

  void Line(const std::string& l) { out->lines.push_back(l); }

  // A point relative to the centre, turned back to the grain line when the
  // piece is turned.
  void Place(float x, float y, float& ox, float& oy) const {
    const double rx = static_cast<double>(x - cx), ry = static_cast<double>(y - cy);
    if (!turn) {
      ox = static_cast<float>(rx);
      oy = static_cast<float>(ry);
      return;
    }
    ox = static_cast<float>(rx * cosA - ry * sinA);
    oy = static_cast<float>(rx * sinA + ry * cosA);
  }
  void Point(float x, float y, int32_t code) {
    float ox = 0, oy = 0;
    Place(x, y, ox, oy);
    Line(vb::WriteRecord(ox, oy, static_cast<float>(code)));
  }

  void WriteLabel(float record, int16_t tag) {
    if (record == 0) return;
    Label l = SplitLabel(p, record);
    if (l.height > 0) {
      if (turn) l.angle -= angle;
      Place(l.x, l.y, l.x, l.y);
    } else {
      l.angle = l.x = l.y = 0;
    }
    if (l.style != 0) tag = static_cast<int16_t>(tag + 10);
    if (p.translate.UseLabelParams != 0 || p.translate.NamePositionOption != 0) {
      Line(vb::WriteRecord(l.height, l.angle, tag));
      Line(vb::WriteRecord(l.x, l.y, l.text));
    } else {
      constexpr int16_t z = 0;
      Line(vb::WriteRecord(z, z, tag));
      Line(vb::WriteRecord(z, z, l.text));
    }
    if (l.style != 0) {
      const uint32_t s = static_cast<uint32_t>(l.style);
      Line(vb::WriteRecord(static_cast<int16_t>(s % 256), static_cast<int16_t>((s / 256) % 256),
                           static_cast<int16_t>(s / 65536)));
    }
  }

  // Whether an inner point continues or starts a stroke of its own type.
  bool HasNeighbour(int16_t e, bool draws) const {
    const ElementStore& s = p.store;
    const int16_t n = draws ? s.ElemPrev[e] : s.ElemNext[e];
    return s.ElemType[n] == s.ElemType[e];
  }

  void WriteInner(int16_t e) {
    const ElementStore& s = p.store;
    const FilesState& o = p.files;
    const int32_t pen = RoundedPen(s.ElemValue[e]);
    const int32_t style = LineStyle(s, e) * 1000;
    switch (s.ElemType[e]) {
      case store::ElemNotchVertex:
        if (o.MarkNotch == 0 || !HasNeighbour(e, pen % 10 != 0)) return;
        Point(s.ElemX[e], s.ElemY[e], pen == -1 ? 20 : 20 + pen % 10 + style);
        return;
      case store::ElemSymbolVertex:
        if (o.MarkSymbol == 0 || !HasNeighbour(e, pen % 10 != 0)) return;
        Point(s.ElemX[e], s.ElemY[e], PointCode(s, e, 40));
        return;
      case store::ElemMoldLineVertex:
        if (o.MarkSymbol == 0 || !HasNeighbour(e, pen % 10 != 0)) return;
        Point(s.ElemX[e], s.ElemY[e], PointCode(s, e, 60));
        return;
      case store::ElemPieceTextVertex: {
        if (o.MarkPieceText == 0) return;
        if (s.ElemValue[e] > 0) {
          Label l = SplitLabel(p, s.ElemValue[e]);
          if (turn) l.angle -= angle;
          float x = 0, y = 0;
          Place(l.x, l.y, x, y);
          Line(vb::WriteRecord(x, y, int16_t{50}));
          Line(vb::WriteRecord(l.height, l.angle, l.text));
          return;
        }
        if (!HasNeighbour(e, pen != 0)) return;
        Point(s.ElemX[e], s.ElemY[e], 40 + (pen == 0 ? 0 : pen == -2 ? 7 : 6) + style);
        return;
      }
      default: return;
    }
  }

  // One piece block; nothing for a piece the options or divisions leave out.
  // `given` (when there is one) stands for the piece's own quantity.
  void WritePiece(int16_t h, std::optional<int32_t> given = std::nullopt) {
    const ElementStore& s = p.store;
    const FilesState& o = p.files;
    const GarmentDivision& d = p.garmentDivision;
    if (d.FileDivideMode != 0 && DivisionCharacter(p, h, d.FileDivideMode, d.FileDivideLength) != fileChar) return;
    if (d.GroupDivideMode != 0 && DivisionCharacter(p, h, d.GroupDivideMode, d.GroupDivideLength) != groupChar) return;
    const int16_t s1 = store::ServiceElement(s, h, 1), s2 = store::ServiceElement(s, h, 2);
    const int16_t s3 = store::ServiceElement(s, h, 3), s4 = store::ServiceElement(s, h, 4);
    cx = (s.ElemX[h] + s.ElemY[h]) / 2;
    cy = (s.ElemX[s1] + s.ElemY[s1]) / 2;
    if (geomutil::FixThousandths(s.ElemY[h] - s.ElemX[h]) == 0 || geomutil::FixThousandths(s.ElemY[s1] - s.ElemX[s1]) == 0)
      return;
    const int32_t quantity = given ? *given : RoundedPen(s.ElemValue[s3]);
    if (quantity == 0) return;
    const int16_t netEnd = s.ElemAttr[s1] != 0 ? static_cast<int16_t>(s.ElemAttr[s1]) : s4;
    const int16_t seamEnd = s.ElemAttr[s2] != 0 ? static_cast<int16_t>(s.ElemAttr[s2]) : netEnd;
    const bool seam = seamEnd != netEnd;
    int16_t cutStart = s4, cutEnd = netEnd;
    bool netInner = false;
    if (o.MarkPiece != 0) {
      if (o.MarkSeam != 0 && seam) {
        cutStart = netEnd;
        cutEnd = seamEnd;
        netInner = true;
      }
    } else if (seam) {
      cutStart = netEnd;
      cutEnd = seamEnd;
    } else if (o.MarkSeamXorPiece == 0) {
      return;
    }
    ++out->pieces;
    angle = s.ElemValue[s2];
    turn = angle != 0 && o.MarkGrainDirection != 0;
    const double a = -static_cast<double>(angle) * kDegree;
    cosA = std::cos(a);
    sinA = std::sin(a);
    if (turn)
      Line(vb::WriteRecord(angle > 0 ? 0.0f : -360.0f, 1.0f, int16_t{101}));
    else
      Line(vb::WriteRecord(angle, 0.0f, int16_t{101}));
    Point(s.ElemX[s2], s.ElemY[s2], 103);
    Point(s.ElemX[s3], s.ElemY[s3], 104);
    WriteLabel(s.ElemX[s4], 105);
    WriteLabel(s.ElemY[s4], 106);
    WriteLabel(s.ElemValue[s4], 109);
    if (quantity != 1) Line(vb::WriteRecord(static_cast<int16_t>(quantity), int16_t{0}, int16_t{110}));
    Line(vb::WriteRecord(s.ElemX[h] - cx, s.ElemY[h] - cx, int16_t{100}));
    Line(vb::WriteRecord(s.ElemX[s1] - cy, s.ElemY[s1] - cy, int16_t{100}));
    for (int16_t v = cutStart; v != cutEnd;) {
      v = s.ElemNext[v];
      Point(s.ElemX[v], s.ElemY[v], PointCode(s, v, 0));
    }
    if (netInner)
      for (int16_t v = s4; v != netEnd;) {
        v = s.ElemNext[v];
        Point(s.ElemX[v], s.ElemY[v], PointCode(s, v, 10));
      }
    const int16_t last = store::ObjectEnd(s, h);
    for (int16_t e = seam ? seamEnd : netEnd; e != last;) {
      e = s.ElemNext[e];
      WriteInner(e);
    }
    Line(vb::WriteRecord(int16_t{0}, int16_t{0}, int16_t{-1}));
  }
};

// The characters of a division, each once, in order of first appearance,
// after the leading "" that stands for pieces without one.
std::vector<std::string> DivisionSet(Program& p, int16_t kind, int16_t position) {
  std::vector<std::string> set{""};
  if (kind == 0) return set;
  const int16_t noted = p.layers.CurrentLayer;
  for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l) {
    p.layers.CurrentLayer = l;
    EachPieceOfCurrentLayer(p, [&](int16_t h) {
      const std::string c = DivisionCharacter(p, h, kind, position);
      if (c.empty()) return;
      for (const std::string& x : set)
        if (x == c) return;
      set.push_back(c);
    });
  }
  p.layers.CurrentLayer = noted;
  return set;
}

// The files of one run, each written whole beside its target under a name
// of its own and put in place together once every one is written, the .Gar
// of each garment after its size files. A fault on the way (a full disk, a
// folder that cannot be written) leaves the garments that were there
// before: what was written of the new ones goes.
class FileSet {
 public:
  FileSet() = default;
  FileSet(const FileSet&) = delete;
  FileSet& operator=(const FileSet&) = delete;
  ~FileSet() {
    for (const std::string& t : written_) Remove(Staged(t));
  }

  // The file being written, for the message of a fault.
  const std::string& Writing() const { return writing_; }
  // A writer of `target`'s stand-in; Added() once it is closed.
  vb::TextWriter Open(const std::string& target) {
    writing_ = target;
    return vb::TextWriter(Staged(target), vb::TextWriter::Mode::Replace);
  }
  void Added(const std::string& target) { written_.push_back(target); }
  void Write(const std::string& target, const std::vector<std::string>& lines) {
    vb::TextWriter w = Open(target);
    for (const std::string& l : lines) w.Print(l);
    w.Close();
    Added(target);
  }
  // Every file in place, in the order written.
  void Commit() {
    for (size_t k = 0; k < written_.size(); ++k) {
      writing_ = written_[k];
      std::error_code ec;
      std::filesystem::rename(platform::HostPath(Staged(written_[k])), platform::HostPath(written_[k]), ec);
      if (ec) {
        written_.erase(written_.begin(), written_.begin() + static_cast<std::ptrdiff_t>(k));
        vb::Raise(vb::kErrPathFileAccess);
      }
    }
    written_.clear();
  }
  // Before Commit: true when none of the files is there yet, or the user
  // lets the first one there be replaced (message 387).
  bool MayReplace(Program& p) const {
    std::error_code ec;
    for (const std::string& t : written_)
      if (std::filesystem::exists(platform::HostPath(t), ec)) return words::MayReplaceFile(p, t);
    return true;
  }

 private:
  static std::string Staged(const std::string& target) { return target + ".new"; }
  static void Remove(const std::string& path) {
    std::error_code ec;
    std::filesystem::remove(platform::HostPath(path), ec);
  }
  std::vector<std::string> written_;
  std::string writing_;
};

std::optional<std::string> ChooseGarmentFile(Program& p) {
  if (!p.os) return std::nullopt;
  ui::FileDialogRequest rq;
  rq.save = true;
  rq.title = words::FileDialogTitle(p, kTitleGarment);
  rq.filter = std::string(kGarmentFilter);
  // A drawing not saved yet has no name to give its garment: the user names it.
  std::string name = geomutil::FileNameOfPath(p.files.GraphFileName);
  if (const size_t dot = name.find('.'); dot != std::string::npos) name.erase(dot);
  if (!name.empty()) rq.fileName = name + ".Gar";
  rq.initDir = p.files.GarmentFilePath.empty() ? p.settings.GarmentFolder : geomutil::FolderOfPath(p.files.GarmentFilePath);
  words::ShowPopupWindow(p, -999);
  const ui::FileDialogResult r = p.os->dialogs.FileDialog(rq);
  words::ShowPopupWindow(p, 0);
  if (!r.ok || r.fileName.empty()) return std::nullopt;
  return r.fileName;
}

// The stand-in size of a drawing without a size table, for one run.
struct NullSize {
  Program& p;
  bool made = false;
  explicit NullSize(Program& q) : p(q) {
    grading::SizeTable& t = p.sizeTable;
    if (t.SizeCount != 0) return;
    made = true;
    t.SizeCount = 1;
    t.CurrentSize = t.BaseSize = 1;
    if (t.SizeNames.empty()) t.SizeNames.resize(1);
    t.SizeNames[0] = "Null";
    grading::BuildUsedSizeList(p);
  }
  ~NullSize() {
    if (!made) return;
    grading::SizeTable& t = p.sizeTable;
    t.SizeCount = 0;
    t.CurrentSize = t.BaseSize = 0;
    if (!t.SizeNames.empty()) t.SizeNames[0].clear();
    grading::BuildUsedSizeList(p);
  }
};

// Brings every journaled layer to `size` from the size cache.
void BringInSize(Program& p, int16_t size) {
  grading::SizeTable& t = p.sizeTable;
  t.CurrentSize = size;
  t.CurrentSizePosition = size >= 1 && size <= grading::kMaxSizes ? t.UsedSizePosition[static_cast<size_t>(size - 1)] : int16_t{0};
  for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l) {
    p.layers.CurrentLayer = l;
    store::SwapSizeGeometry(p, 0);
  }
}

void WriteGarmentFile(Program& p, FileSet& set, const std::string& path, const std::vector<std::string>& names,
                      int16_t pieces);

// The piece-use table's export: its layer's pieces in manufacture order
// with the table's singles in place of their own quantities.
bool InManufactureOrder(const Program& p) { return p.translate.table.NextManufactureNo == -2; }

// Row r of the table is the r-th piece of its layer in every size; rows of
// one number keep their table order, and a row of quantity 0 is left out.
void WriteInManufactureOrder(Program& p, Run& run) {
  const translate::PieceTextTable& t = p.translate.table;
  p.layers.CurrentLayer = t.Layer;
  std::vector<int16_t> pieces;
  EachPieceOfCurrentLayer(p, [&](int16_t h) { pieces.push_back(h); });
  std::vector<int16_t> rows;
  for (int16_t r = 0; r < t.TextRowCount && static_cast<size_t>(r) < pieces.size(); ++r) rows.push_back(r);
  std::stable_sort(rows.begin(), rows.end(), [&](int16_t a, int16_t b) {
    return t.RowManufactureNo[static_cast<size_t>(a)] < t.RowManufactureNo[static_cast<size_t>(b)];
  });
  for (int16_t r : rows) {
    const int16_t q = t.RowQuantity[static_cast<size_t>(r)];
    if (q != 0) run.WritePiece(pieces[static_cast<size_t>(r)], q);
  }
}

// One garment: its size files in memory, then written when every size holds
// as many pieces as the others.
void WriteGarment(Program& p, FileSet& set, const std::string& base, const std::string& fileChar,
                  const std::vector<std::string>& groups) {
  grading::SizeTable& t = p.sizeTable;
  std::vector<SizeFile> sizes;
  Run run(p);
  run.fileChar = fileChar;
  for (int16_t k = 0; k < t.UsedSizeCount && sizes.size() < 225; ++k) {
    const int16_t size = t.UsedSizeList[static_cast<size_t>(k)];
    BringInSize(p, size);
    bool content = false;
    for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l) content = content || p.layers.LayerObjectFirst[l] != 0;
    if (!content) continue;
    SizeFile& f = sizes.emplace_back();
    f.name = geomutil::PathToDashedName(grading::SizeName(p, size));
    run.out = &f;
    for (const std::string& g : groups) {
      run.groupChar = g;
      if (InManufactureOrder(p)) {
        WriteInManufactureOrder(p, run);
        continue;
      }
      for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l) {
        p.layers.CurrentLayer = l;
        EachPieceOfCurrentLayer(p, [&](int16_t h) { run.WritePiece(h); });
      }
    }
    LetEventsRun(p);
  }
  // The .Gar gives one piece count for every size file.
  std::string differ;
  for (const SizeFile& f : sizes)
    if (f.pieces != sizes.front().pieces) differ += (differ.empty() ? "" : ", ") + f.name;
  if (!differ.empty()) {
    words::ShowMessage(p, kMsgPieceCountsDiffer, sizes.front().name + ", " + differ);
    return;
  }
  for (const SizeFile& f : sizes) set.Write(base + fileChar + f.name + ".Gam", f.lines);
  std::vector<std::string> names;
  for (const SizeFile& f : sizes) names.push_back(f.name);
  WriteGarmentFile(p, set, base + fileChar + ".Gar", names, sizes.empty() ? int16_t{0} : sizes.back().pieces);
}

// The .Gar of a garment whose size files are `names`, each holding `pieces`
// blocks.
void WriteGarmentFile(Program& p, FileSet& set, const std::string& path, const std::vector<std::string>& names,
                      int16_t pieces) {
  std::vector<std::string> gar;
  gar.push_back(vb::WriteRecord(kGarmentVersion, p.settings.UnitFactor, p.settings.InchEighthsOption,
                                static_cast<int16_t>(names.size()), pieces));
  for (const std::string& n : names) gar.push_back(vb::WriteRecord(n));
  if (!p.files.StyleName.empty()) gar.push_back(vb::WriteRecord(int16_t{0}, p.files.StyleName, ""));
  gar.push_back(vb::WriteRecord(int16_t{107}, p.settings.SetupFilePath, p.sizeTable.SizeFilePath));
  if (p.os && !p.files.PicturePath.empty())
    if (ui::Form* pic = ui::FindForm(p.os->windows, "LoadPic"); pic && pic->visible)
      gar.push_back(vb::WriteRecord(int16_t{108},
                                    p.files.PicturePath + "," + vb::CStr(vb::CInt(pic->left)) + "," +
                                        vb::CStr(vb::CInt(pic->top)) + "," + vb::CStr(vb::CInt(pic->width)) + "," +
                                        vb::CStr(vb::CInt(pic->height)),
                                    ""));
  set.Write(path, gar);
}

// One mold garment: a size file for every used size whose layers 7 to 12
// hold a mold, with that size's mold blocks once per group character (the
// molds have no division of their own); the .Gar counts the blocks of one
// pass, which is what the marker reads. A size without a mold writes no
// size file, and a drawing without any writes no garment: false then.
bool WriteMoldGarment(Program& p, FileSet& set, const std::string& base, const std::string& fileChar, size_t groups) {
  grading::SizeTable& t = p.sizeTable;
  const int16_t noted = p.layers.CurrentLayer;
  store::SwapSizeGeometry(p, 1);
  std::vector<std::string> names;
  auto& plot = p.plot;
  plot.MoldCount = 0;
  int16_t molds = 0;  // the blocks of one pass of the last size written
  for (int16_t k = 0; k < t.UsedSizeCount && names.size() < 225; ++k) {
    const int16_t size = t.UsedSizeList[static_cast<size_t>(k)];
    BringInSize(p, size);
    bool content = false;
    for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l) content = content || p.layers.LayerObjectFirst[l] != 0;
    if (!content) continue;
    names.push_back(geomutil::PathToDashedName(grading::SizeName(p, size)));
    const std::string path = base + fileChar + names.back() + ".Gam";
    vb::TextWriter file = set.Open(path);
    plot.MoldFile = &file;
    bool wrote = false;
    try {
      for (size_t g = 0; g < groups; ++g) {
        plot.MoldCount = 0;
        for (int16_t l = store::kFirstJournaledLayer; l <= store::kLastJournaledLayer; ++l) {
          p.layers.CurrentLayer = l;
          store::SwapSizeGeometry(p, 0);
          if (p.layers.LayerObjectFirst[l] == 0) continue;
          LetEventsRun(p);
          plot::WritePatternPointTriples(p, l);
          LetEventsRun(p);
        }
        wrote = wrote || plot.MoldCount > 0;
      }
    } catch (...) {
      plot.MoldFile = nullptr;
      throw;
    }
    plot.MoldFile = nullptr;
    if (!wrote) {
      names.pop_back();  // not closed: the empty size file goes
      continue;
    }
    file.Close();
    set.Added(path);
    molds = plot.MoldCount;
  }
  BringInSize(p, t.BaseSize);
  p.layers.CurrentLayer = noted;
  if (names.empty()) return false;
  WriteGarmentFile(p, set, base + fileChar + ".Gar", names, molds);
  return true;
}

}  // namespace

std::string GarmentBaseName(std::string_view path) {
  const size_t slash = path.find_last_of('\\');
  const size_t start = slash == std::string_view::npos ? 0 : slash + 1;
  const size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos || dot < start) return std::string(path);
  return std::string(path.substr(0, dot));
}

namespace {

// True when a journaled layer holds commands in the base size but not in
// another size of the used list: the drawing was not graded since, and a
// garment of that size would hold nothing of it.
bool UngradedSizes(Program& p) {
  const grading::SizeTable& t = p.sizeTable;
  for (int16_t l = 7; l <= 12; ++l) {
    const store::SizeCacheSlot& base = store::CacheSlot(p, t.BaseSize, l);
    if (base.Cached == 0 && base.SavedCommandCount == 0) continue;
    for (int16_t k = 0; k < t.UsedSizeCount; ++k) {
      const int16_t size = t.UsedSizeList[static_cast<size_t>(k)];
      if (size == t.BaseSize || size < 1) continue;
      const store::SizeCacheSlot& s = store::CacheSlot(p, size, l);
      if (s.Cached == 0 && s.SavedCommandCount == 0) return true;
    }
  }
  return false;
}

// The frame both garment savers share: the dialog (cancelled: nothing is
// written), the status texts, the stand-in size, one garment per character
// of the file division, and the base size and layer back at the end.
template <typename WriteOne>
void SaveGarments(Program& p, WriteOne writeOne) {
  const std::optional<std::string> chosen = ChooseGarmentFile(p);
  if (!chosen) return;
  const std::string base = GarmentBaseName(*chosen);
  // Files named by their extension alone would be hidden, and the next
  // garment without a name would write over them.
  if (vb::Trim(geomutil::FileNameOfPath(base)).empty()) return words::ShowMessage(p, words::kMsgGarmentUnnamed);
  p.files.GarmentFilePath = *chosen;
  words::LoadFileFormWords(p, kWordGroup, kWordSaving);
  LetEventsRun(p);
  NullSize null{p};
  const GarmentDivision& d = p.garmentDivision;
  const int16_t noted = p.layers.CurrentLayer;
  // A size pool without room for the geometry in the store (message 16
  // told): the visit of the other sizes would lose it, so nothing is written.
  if (!store::SwapSizeGeometry(p, 1)) return;
  const bool ungraded = p.sizeTable.BaseSize >= 1 && p.sizeTable.SizeCount > 1 && UngradedSizes(p);
  FileSet set;
  try {
    const std::vector<std::string> files = DivisionSet(p, d.FileDivideMode, d.FileDivideLength);
    const std::vector<std::string> groups = DivisionSet(p, d.GroupDivideMode, d.GroupDivideLength);
    for (const std::string& f : files) writeOne(set, base, f, groups);
    // A No to replacing garments there leaves them as they are.
    if (set.MayReplace(p)) set.Commit();
  } catch (const vb::Error& e) {
    // Nothing of the new garments stays; the user hears which file failed.
    words::ShowMessage(p, words::kMsgGarmentNotSaved, set.Writing() + p.shell.LineBreak + e.description);
  }
  BringInSize(p, p.sizeTable.BaseSize);
  p.layers.CurrentLayer = noted;
  words::LoadFileFormWords(p, kWordGroup, kWordSaved);
  LetEventsRun(p);
  // The sizes not graded have nothing to write: the user is told to grade.
  if (ungraded) words::ShowMessage(p, words::kMsgGarmentNotGraded);
}

}  // namespace

void SaveGarmentFiles(Program& p) {
  SaveGarments(p, [&p](FileSet& set, const std::string& base, const std::string& f,
                       const std::vector<std::string>& groups) { WriteGarment(p, set, base, f, groups); });
}

void SaveTemplateGarment(Program& p) {
  bool ran = false, any = false;
  SaveGarments(p, [&](FileSet& set, const std::string& base, const std::string& f,
                      const std::vector<std::string>& groups) {
    const bool wrote = WriteMoldGarment(p, set, base, f, groups.size());
    ran = true;
    any = any || wrote;
  });
  // A drawing without a mold: nothing was written, and the user is told.
  if (ran && !any) words::ShowMessage(p, words::kMsgNoMold);
}

void SaveMoldGarment(Program& p) {
  auto& plot = p.plot;
  auto& settings = p.settings;
  // The mold plot's state: the whole paper around the origin, saving only,
  // the molds written as point triples.
  const float length = settings.PaperLength, width = settings.PaperWidth;
  const int16_t onlySave = plot.PlotOnlySaveFlag;
  settings.PaperLength = -3000, settings.PaperWidth = -1000;
  plot.PlotOnlySaveFlag = 1;
  plot.MoldPlotMode = plot.MoldFileMode = 1;
  SaveTemplateGarment(p);
  plot.PlotOnlySaveFlag = onlySave;
  settings.PaperLength = length, settings.PaperWidth = width;
  plot.MoldPlotMode = plot.MoldFileMode = 0;
}

}  // namespace tamsu::files
