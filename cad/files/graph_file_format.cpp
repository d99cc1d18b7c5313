// cad/files: parsing the graph file and the journal rules both sides keep
// (graph_file_format.h).
#include "cad/files/graph_file_format.h"

#include <cmath>
#include <optional>
#include <type_traits>

#include "cad/files/files_state.h"
#include "cad/geomutil/macro_renumber.h"
#include "cad/store/store_state.h"
#include "common/vb_error.h"
#include "common/vb_file_handle.h"
#include "common/vb_value.h"
#include "common/vb_text_file.h"

namespace tamsu::files {

namespace {

// The file's records as Input # and Line Input # read them, from bytes in
// memory or from an open file a piece at a time: a file far past the store
// is refused when its records pass the store, without being read whole.
// A read is kept only when it stopped short of its piece's end, so that it
// looked at no byte the piece lacks; one that ran to the end, or failed,
// is read again over a longer piece (a record continued on the next line,
// blank lines, a long quoted text). Read so, a file in pieces gives exactly
// what the whole file gives, wherever a piece ends.
class TextReader {
 public:
  explicit TextReader(std::string bytes) : r_(vb::TextReader::FromBytes(std::move(bytes))), last_(true) {}
  TextReader(const vb::FileHandle& file, size_t piece)
      : file_(&file), size_(file.Size()), piece_(piece < 1 ? 1 : piece) {
    // A byte-order mark opens the whole text only, as a whole file's reader takes it.
    if (file.ReadAt(0, 3) == "\xEF\xBB\xBF") at_ = 3;
    Load(at_, piece_);
  }

  bool Eof() {
    while (r_.Eof() && !last_) Load(at_ + static_cast<int64_t>(r_.Position()), piece_);
    return r_.Eof();
  }
  std::string LineInput() {
    return Read([](vb::TextReader& r) { return r.LineInput(); });
  }
  std::string InputString() {
    return Read([](vb::TextReader& r) { return r.InputString(); });
  }
  int16_t InputInteger() {
    return Read([](vb::TextReader& r) { return r.InputInteger(); });
  }
  int32_t InputLong() {
    return Read([](vb::TextReader& r) { return r.InputLong(); });
  }
  float InputSingle() {
    return Read([](vb::TextReader& r) { return r.InputSingle(); });
  }
  template <class... Vars>
  void Input(Vars&... vars) {
    (InputInto(vars), ...);
  }

  // The line (from 1) where the reader stands, for a message's place: line
  // ends are counted as the reader passes them (CR LF, CR or LF alone).
  int64_t Line() {
    CountTo(r_.Position());
    return line_ + 1;
  }
  // Notes the line of the record about to be read: the first line past
  // the blanks and empty lines where the reader stands.
  void MarkRecord() {
    int64_t line = Line();
    const std::string_view d = r_.Bytes();
    bool cr = cr_;
    for (size_t i = r_.Position(); i < d.size() && (d[i] == ' ' || d[i] == '\t' || d[i] == '\r' || d[i] == '\n'); ++i) {
      if ((d[i] == '\n' && !cr) || d[i] == '\r') ++line;
      cr = d[i] == '\r';
    }
    mark_ = line;
  }
  int64_t RecordLine() { return mark_ != 0 ? mark_ : Line(); }

 private:
  void CountTo(size_t to) {
    const std::string_view d = r_.Bytes();
    for (to = std::min(to, d.size()); counted_ < to; ++counted_) {
      const char c = d[counted_];
      if (c == '\n' && !cr_) ++line_;
      if (c == '\r') ++line_;
      cr_ = c == '\r';
    }
  }

  void InputInto(std::string& v) { v = InputString(); }
  void InputInto(float& v) { v = InputSingle(); }
  void InputInto(int16_t& v) { v = InputInteger(); }
  void InputInto(int32_t& v) { v = InputLong(); }

  template <class F>
  std::invoke_result_t<F, vb::TextReader&> Read(F read) {
    for (;;) {
      if (last_) return read(r_);
      const size_t from = r_.Position();
      try {
        auto v = read(r_);
        if (r_.Position() < r_.Size()) return v;
      } catch (const vb::Error&) {
        // Perhaps cut by the piece's end: read again over more.
      }
      // Twice the unread part and a piece more: a read that fails again
      // and again costs the file's length only a few times over.
      const size_t rest = r_.Size() - from;
      Load(at_ + static_cast<int64_t>(from), 2 * rest + piece_);
    }
  }

  // The piece of `length` bytes from file offset `from`.
  void Load(int64_t from, size_t length) {
    CountTo(static_cast<size_t>(from - at_));
    counted_ = 0;
    std::string bytes = file_->ReadAt(from, length);
    last_ = from + static_cast<int64_t>(bytes.size()) >= size_ || bytes.size() < length;
    at_ = from;
    r_ = vb::TextReader::FromPiece(std::move(bytes), last_);
  }

  vb::TextReader r_ = vb::TextReader::FromBytes({});
  const vb::FileHandle* file_ = nullptr;
  int64_t size_ = 0;
  int64_t at_ = 0;  // the file offset of the piece in hand
  size_t piece_ = 0;
  bool last_ = false;  // the piece in hand ends the file
  int64_t line_ = 0;   // line ends before `counted_`
  size_t counted_ = 0; // in the piece in hand
  bool cr_ = false;    // the byte before `counted_` is a CR
  int64_t mark_ = 0;   // the line of the record being read
};

constexpr int16_t kTextAnchor = 51, kTextLine = 52, kPieceText = 65;
constexpr int16_t kLayerHeaderCode = 1, kPointListCode = 8;

bool Contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }
bool StartsWith(std::string_view s, std::string_view part) { return s.substr(0, part.size()) == part; }

bool EndsJournalBlock(std::string_view line) { return line.size() < 6 && Contains(line, "0-0"); }

// Reads lines of an embedded block up to and including the line that
// begins with its end record; error 62 when the file ends first.
std::string ReadBlockLines(TextReader& r, std::string_view endLine) {
  std::string block;
  for (;;) {
    r.MarkRecord();
    const std::string line = r.LineInput();  // error 62 at the end of the file
    block += line + "\r\n";
    if (StartsWith(line, endLine)) return block;
  }
}

// The rest of an element record after its type, attribute and number.
void ReadRecordRest(TextReader& r, GraphRecord& e) {
  if (e.type == kTextAnchor || e.type == kTextLine) {
    e.form = RecordForm::Text;
    e.texts[0] = r.InputString();
    r.Input(e.y, e.value);
  } else if (e.type == kPieceText) {
    e.form = RecordForm::PieceText;
    r.Input(e.x, e.y);
    e.texts[0] = r.InputString();
  } else {
    r.Input(e.x, e.y, e.value);
  }
}

GraphRecord ReadPlainRecord(TextReader& r) {
  r.MarkRecord();
  GraphRecord e;
  r.Input(e.type, e.attr, e.number, e.x, e.y, e.value);
  return e;
}

bool EndsList(const GraphRecord& e) { return static_cast<int32_t>(e.type) == -e.attr; }

// A point list holds points and the lines, circles and molds made of them
// (types 21 to 27); an object's vertices are of the vertex and data types
// (21 to 67). A record of any other type is damage: the store would keep an
// element that no command, drawing or export knows.
void CheckElementType(const GraphRecord& e, int16_t first, int16_t last, const char* where) {
  if (e.type >= first && e.type <= last) return;
  vb::Raise(vb::kErrInvalidCall, std::string("Damaged element record: ") + where + " of type " + vb::CStr(e.type));
}

template <class Count>
void ReadPointList(TextReader& r, GraphItem& item, Count& count) {
  for (;;) {
    GraphRecord e = ReadPlainRecord(r);
    if (EndsList(e)) return;
    CheckElementType(e, store::ElemPoint, store::ElemMoldText, "a point");
    count(1);
    item.points.push_back(e);
  }
}

void CheckServiceRecord(const GraphObject& o, size_t k);

template <class Count>
void ReadObject(TextReader& r, GraphObject& o, Count& count) {
  count(o.services.size() + 1);
  for (size_t k = 0; k < 3; ++k) {
    o.services[k] = ReadPlainRecord(r);
    CheckServiceRecord(o, k);
  }
  GraphRecord& fourth = o.services[3];
  r.MarkRecord();
  r.Input(fourth.type, fourth.attr, fourth.number);
  CheckServiceRecord(o, 3);
  if (o.services[2].type == 6 || o.services[2].type == 7) {
    fourth.form = RecordForm::Labels;
    for (std::string& t : fourth.texts) t = r.InputString();
  } else {
    r.Input(fourth.x, fourth.y, fourth.value);
  }
  for (;;) {
    GraphRecord v;
    r.MarkRecord();
    r.Input(v.type, v.attr, v.number);
    if (EndsList(v)) {
      float rest = 0;
      r.Input(rest, rest, rest);
      return;
    }
    CheckElementType(v, store::ElemPoint, store::ElemMoldLineVertex, "a vertex");
    count(1);
    ReadRecordRest(r, v);
    o.vertices.push_back(std::move(v));
  }
}

// The service records of an object: each of the kind itself (0 is read as
// the kind) or of the data the kind keeps there. Any other type would put
// its attribute where the store expects a section end, an element of
// anywhere in the ring.
void CheckServiceRecord(const GraphObject& o, size_t k) {
  const int16_t type = o.services[k].type;
  if (type == 0 || store::ServiceTypeFits(o.kind, static_cast<int>(k + 1), type)) return;
  vb::Raise(vb::kErrInvalidCall, "Damaged object record: service element " + vb::CStr(static_cast<int16_t>(k + 1)) +
                                     " of an object of kind " + vb::CStr(o.kind) + " has type " + vb::CStr(type));
}

// The versions the reader knows (0 is read as the current one).
bool KnownVersion(int16_t version) { return (version >= 0 && version <= kGraphWriteVersion) || version == kImportGraphVersion; }

// The journal lines of a layer block; each is checked as a merge reads it,
// so a line the renumbering cannot take fails the whole file.
void ReadJournalBlock(TextReader& r, GraphItem& item) {
  const MergeOffsets check{-1, 0, 0, 0};
  // Every journal the program writes ends with its end line: a file that
  // ends first was cut, and its drawing would be replayed short.
  for (;;) {
    if (r.Eof()) vb::Raise(vb::kErrInputPastEnd, "The drawing file ends inside the journal of layer " +
                                                     std::to_string(item.layer) + ".");
    r.MarkRecord();
    std::string line = r.LineInput();
    if (EndsJournalBlock(line)) break;
    item.journal.push_back(std::move(line));
  }
  ForKeptJournalLines(item.journal, 0, [&check](const KeptLine& k) {
    if (k.renumber) geomutil::RenumberMacroLine(check, k.text, nullptr);
  });
}

}  // namespace

bool NamesEmbeddedBlock(std::string_view ref, int16_t version) {
  return !ref.empty() && ref.find('\\') == std::string_view::npos && version >= 5;
}

bool IsCommandRecord(std::string_view line) { return StartsWith(line, "0,"); }

namespace {

GraphFile Parse(TextReader& r) {
  GraphFile g;
  // Every drawing, an empty one too, has its header and its drawing line:
  // a file without them is damaged, never an empty drawing.
  if (r.Eof()) vb::Raise(vb::kErrInputPastEnd, "The drawing file is empty.");
  r.MarkRecord();
  g.version = r.InputInteger();
  // A later program's layout read as this one's would be taken apart wrongly.
  if (!KnownVersion(g.version)) vb::Raise(vb::kErrInvalidCall, "Unknown drawing file version " + vb::CStr(g.version));
  if (g.version == 0) g.version = kGraphWriteVersion;
  r.Input(g.setupRef, g.sizeRef, g.picture);
  g.setupEmbedded = NamesEmbeddedBlock(g.setupRef, g.version);
  g.sizeEmbedded = NamesEmbeddedBlock(g.sizeRef, g.version);
  if (g.setupEmbedded) g.setupBlock = ReadBlockLines(r, kSetupBlockEndLine);
  if (g.sizeEmbedded) g.sizeBlock = ReadBlockLines(r, kSizeBlockEndLine);
  if (r.Eof()) vb::Raise(vb::kErrInputPastEnd, "The drawing file holds nothing after its first line.");

  // The store holds at most kMostStoredElements elements: a file of more
  // records is refused when it passes them, not read whole first.
  int64_t elements = 0;
  const auto count = [&elements](size_t n) {
    elements += static_cast<int64_t>(n);
    if (elements > kMostStoredElements)
      vb::Raise(kErrPastTheStore, "The drawing holds more than the 65,532 elements the store can take.");
  };
  while (!r.Eof()) {
    r.MarkRecord();
    const int16_t code = r.InputInteger();
    GraphItem item;
    if (code == 0) {
      const int32_t second = r.InputLong();
      if (second == -2) {
        item.kind = GraphItem::Kind::GradeMethods;
        int16_t rest = 0;
        r.Input(item.digitizeMethod, item.pieceMethod, rest, rest);
      } else if (second == -1) {
        item.kind = GraphItem::Kind::Rescue;
        r.InputInteger();
        r.Input(item.style, item.exchange, item.graphName);
        for (float& f : item.rescueFlags) f = r.InputSingle();
      } else {
        item.kind = GraphItem::Kind::DrawingLine;
        r.InputLong();
        r.Input(item.style, item.exchange);
        r.InputString();
      }
      g.items.push_back(std::move(item));
      continue;
    }
    int32_t attr = 0, number = 0;
    float f4 = 0, f5 = 0, f6 = 0;
    r.Input(attr, number, f4, f5, f6);
    if (code == kLayerHeaderCode) {
      item.kind = GraphItem::Kind::LayerHeader;
      if (!std::isfinite(f4) || std::fabs(f4) > 32767) vb::Raise(vb::kErrOverflow);
      item.layer = vb::CInt(f4);
      if (item.layer < 1 || item.layer > 12) vb::Raise(vb::kErrSubscript, "The file names layer " + vb::CStr(item.layer) + ".");
      if (item.layer >= 7) ReadJournalBlock(r, item);
    } else if (code >= 2 && code <= 7) {
      item.kind = GraphItem::Kind::Object;
      GraphObject& o = item.object;
      o.kind = code;
      o.number = number;
      o.x = f4;
      o.y = f5;
      o.value = f6;
      ReadObject(r, o, count);
    } else if (code == kPointListCode) {
      item.kind = GraphItem::Kind::Points;
      ReadPointList(r, item, count);
    } else {
      // Read past, a damaged code would drop the list it opens and take the
      // list's records for records of their own.
      vb::Raise(vb::kErrInvalidCall, "Damaged record: no record begins with code " + vb::CStr(code) + ".");
    }
    g.items.push_back(std::move(item));
  }
  return g;
}

// A fault is told with the line of the record it was found in.
GraphFile ParseAndPlace(TextReader& r) {
  try {
    return Parse(r);
  } catch (const vb::Error& e) {
    vb::Raise(e.number, e.description + " (line " + std::to_string(r.RecordLine()) + ")");
  }
}

}  // namespace

GraphFile ParseGraphFile(std::string bytes) {
  TextReader r(std::move(bytes));
  return ParseAndPlace(r);
}

GraphFile ParseGraphFile(const vb::FileHandle& file, size_t pieceSize) {
  TextReader r(file, pieceSize);
  return ParseAndPlace(r);
}

PictureField SplitPictureField(std::string_view field) {
  PictureField f;
  size_t comma = field.find(',');
  f.path = std::string(field.substr(0, comma));
  for (size_t k = 0; k < 4 && comma != std::string_view::npos; ++k) {
    const size_t start = comma + 1;
    const size_t next = k < 3 ? field.find(',', start) : std::string_view::npos;
    // Left, top and width count only when a comma follows them; height is
    // the rest.
    if (k < 3 && next == std::string_view::npos) break;
    const std::string_view part = field.substr(start, next == std::string_view::npos ? std::string_view::npos : next - start);
    const double v = vb::Val(part);
    if (std::isfinite(v) && std::fabs(v) <= 32767.5) {
      f.given[k] = true;
      f.values[k] = vb::CInt(v);
    }
    comma = next;
  }
  return f;
}

namespace {

// Over any lines that give a string_view by index, from line `i` on, each
// kept line to `out`.
template <class Lines, class Out>
void KeepLines(const Lines& lines, size_t i, Out&& out) {
  static constexpr std::string_view kMarkers[3] = {"No=0", "UsPat=0", "UsPcs=0"};
  auto has = [](std::string_view line, int m) { return Contains(line, kMarkers[m]); };
  auto anyMarker = [&](std::string_view line) { return has(line, 0) || has(line, 1) || has(line, 2); };
  const size_t n = lines.size();
  while (i < n) {
    std::string_view written = lines[i];
    out(KeptLine{lines[i++], true});
    if (Contains(written, "Dgt_Begin") || Contains(written, "AltPdg2")) {
      while (i < n) {
        written = lines[i];
        out(KeptLine{lines[i++], false});
        if (written.find("CE") <= 1) break;
      }
    }
    if (anyMarker(written)) {
      std::array<size_t, 3> remembered{n, n, n};
      for (; i < n && anyMarker(lines[i]); ++i)
        for (int m = 0; m < 3; ++m)
          if (has(lines[i], m) && !has(written, m) && remembered[static_cast<size_t>(m)] == n) remembered[static_cast<size_t>(m)] = i;
      for (size_t m = 0; m < 3; ++m) {
        const size_t k = remembered[m];
        bool again = false;
        for (size_t e = 0; e < m; ++e) again = again || remembered[e] == k;
        if (k < n && !again && lines[k].size() > 5) out(KeptLine{lines[k], true});
      }
    }
    if (i < n && StartsWith(lines[i], "-1002,")) {
      size_t j = i;
      while (j < n && StartsWith(lines[j], "-1002,")) ++j;
      out(KeptLine{lines[j - 1], false});
      i = j;
    }
  }
}

}  // namespace

std::vector<KeptLine> KeepJournalLines(const std::vector<std::string>& lines) {
  std::vector<KeptLine> out;
  KeepLines(lines, 0, [&out](const KeptLine& k) { out.push_back(k); });
  return out;
}
std::vector<KeptLine> KeepJournalLines(const JournalLines& lines, size_t from) {
  std::vector<KeptLine> out;
  KeepLines(lines, from, [&out](const KeptLine& k) { out.push_back(k); });
  return out;
}
void ForKeptJournalLines(const JournalLines& lines, size_t from, const std::function<void(const KeptLine&)>& take) {
  KeepLines(lines, from, take);
}

}  // namespace tamsu::files
