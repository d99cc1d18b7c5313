// marker/output: the NC cutter file, written from and read into the cut path
// table (nc_cut.h). A file is text of words each ended by "*"; line breaks
// mean nothing to the reader.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "common/vb_error.h"
#include "common/vb_number.h"
#include "common/vb_text_file.h"
#include "marker/output/nc_cut.h"
#include "marker/output/nc_words.h"
#include "marker/placement/placement.h"
#include "marker/program.h"
#include "marker/view/numeric.h"
#include "marker/view/redraw.h"
#include "marker/view/views.h"
#include "marker/words/messages.h"
#include "marker/words/words.h"
#include "platform/ui_dialogs.h"

namespace marker::output {

namespace {

size_t U(int32_t k) { return static_cast<size_t>(k); }

constexpr float kInch = 25.4f;
constexpr int16_t kQMark = -1;     // the current code after a Q word
constexpr size_t kLabelRoom = 32;

// A failed read: the reason's word record.
struct ReadFault {
  int16_t record;
  std::string detail = {};  // what the file held there, when it helps
};

bool SameUnit(float a, float b) { return a == b; }

// A number of digits, "-" and "." as the reader collects them: a leading
// "-", digits with at most one ".". Anything else cannot be read.
bool ParseNumber(std::string_view s, double& v) {
  if (s.empty()) return false;
  size_t i = s[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (size_t k = i; k < s.size(); ++k) {
    if (s[k] >= '0' && s[k] <= '9') digit = true;
    else if (s[k] == '.' && !point) point = true;
    else return false;
  }
  if (!digit) return false;
  v = std::strtod(std::string(s).c_str(), nullptr);
  return std::isfinite(v);
}

// The unit suffix of a label's number part: the factor, or 0 for none, and
// the characters it takes. A later match overrides an earlier one.
float LabelUnit(std::string_view part, size_t& cut, int16_t& eighths) {
  float unit = 0;
  cut = 0;
  const auto has = [&](std::string_view w) { return part.find(w) != std::string_view::npos; };
  if (has("m") || has("M")) unit = 1000, cut = 1;
  if (has("cm") || has("CM")) unit = 10, cut = 2;
  if (has("mm") || has("MM")) unit = 1, cut = 2;
  if (has("ft") || has("FT")) unit = 304.801f, cut = 2;
  if (has("in")) unit = kInch, cut = 2, eighths = 0;
  if (has("IN")) unit = kInch, cut = 2, eighths = 1;
  return unit;
}

// Whole file units as plain digits: a value past seven digits stays
// readable, where the text of a single-precision number would turn into an
// exponent the reader cannot take.
std::string WholeText(double v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.0f", v);
  std::string s = b;
  if (s == "-0") s = "0";
  return s;
}

std::string FileUnits(float v, float scale) {
  return WholeText(std::floor(static_cast<double>(scale * v) + 0.5));
}

// The path a read collects: starts of pieces 1..PieceCount + 1, points
// from index 1.
struct StagedPath {
  int16_t PieceCount = 0;
  std::vector<int32_t> Start = std::vector<int32_t>(2, 1);
  std::vector<float> X = std::vector<float>(1), Y = std::vector<float>(1);
  std::vector<int16_t> Code = std::vector<int16_t>(1);
  void SetStart(int16_t n, int32_t k) {
    if (Start.size() <= U(n) + 1) Start.resize(U(n) + 2, 1);
    Start[U(n)] = k;
  }
};

// What a read collects before the marker takes it.
struct NcRead {
  StagedPath t;
  std::string label;
  bool hasLabel = false;
  float unit = kInch;     // the file's unit
  double cutLength = 0;   // file units / NcScale
  bool hasWidth = false, hasLength = false;
  double width = 0, length = 0;  // the label's, in the file's unit
  std::string labelName;
  std::vector<NcPoint> buffer;
  int16_t code = 0;
  bool labelNext = false;
  bool ended = false;  // the program's end, M0, was read
};

// Moves the run at which the closing outline begins to the front of the
// piece; the runs behind it get codes 20 and 21.
void CompletePiece(NcRead& r) {
  std::vector<NcPoint>& b = r.buffer;
  const int32_t n = static_cast<int32_t>(b.size());
  if (r.t.PieceCount == 0) {  // points before any piece word make piece 1
    r.t.PieceCount = 1;
    r.t.SetStart(1, static_cast<int32_t>(r.t.X.size()));
  }
  const auto pt = [&](int32_t k) -> const NcPoint& { return b[U(k - 1)]; };
  const auto eq = [](const NcPoint& a, const NcPoint& c) { return a.X == c.X && a.Y == c.Y; };
  NcPoint R = pt(n), C{}, E{};
  int16_t M = 0;
  int32_t s = 1, k = 0;
  bool J = false;
  for (int32_t l = n - 1; l >= 2; --l) {
    if (pt(l).Code != kNcMove) continue;
    if (l > 2 && eq(pt(l - 2), pt(l))) l -= 2;
    if (pt(l).Code != kNcMove || l <= 1) continue;
    const NcPoint& S = pt(l);
    const NcPoint& P = pt(l - 1);
    ++k;
    if (k == 1) {
      if (eq(S, R)) {
        M = 20;
      } else {
        E = P, C = S, J = eq(C, P);
        if (eq(R, P)) J = true, R = C;
      }
    } else {
      if (J) {
        if (eq(S, R)) M = 20;
        C = S;
      } else if (k == 2) {
        if (eq(S, R)) R = C;
        else C = E;
      } else {
        if (eq(E, R)) M = 20;
        C = E;
      }
      if (M == 0) E = P, J = eq(C, P);
    }
    if (M == 20) {
      s = l;
      break;
    }
  }
  const auto put = [&](const NcPoint& q, int16_t raise) {
    r.t.X.push_back(q.X), r.t.Y.push_back(q.Y);
    r.t.Code.push_back(q.Code < 10 ? static_cast<int16_t>(q.Code + raise) : q.Code);
  };
  for (int32_t m = s; m <= n; ++m) put(pt(m), 0);
  for (int32_t m = 1; m < s; ++m) put(pt(m), M);
  b.clear();
  if (static_cast<int32_t>(r.t.X.size()) > kMaxNcPathPoints) throw ReadFault{kNcWordTooManyPoints};
}

void Label(NcRead& r, const std::string& L) {
  const size_t at = L.find("/L=");
  if (at == std::string::npos) throw ReadFault{kNcWordNoLength};
  r.labelName = L.substr(0, at);
  std::string len = L.substr(at + 3);
  size_t cutAt = len.find(",W=");
  if (cutAt == std::string::npos) cutAt = len.find("/W=");
  if (cutAt != std::string::npos) len.resize(cutAt);
  size_t w = L.find(",W=");
  if (w == std::string::npos) w = L.find("/W=");
  int16_t eighths = 0;
  const auto number = [&](std::string part, double& v) {
    size_t cut = 0;
    const float unit = LabelUnit(part, cut, eighths);
    if (unit != 0) {
      r.unit = unit;
      part.resize(part.size() >= cut ? part.size() - cut : 0);
    }
    if (!ParseNumber(part, v)) throw ReadFault{kNcWordBadNumber};
  };
  number(len, r.length);
  r.hasLength = true;
  if (w != std::string::npos) {
    number(L.substr(w + 3), r.width);
    r.hasWidth = true;
  }
  r.label = L;
  r.hasLabel = true;
}

void Coordinate(NcRead& r, std::string_view word, float scale) {
  enum { None, XSeen, YSeen } state = None;
  std::string digits;
  double x = 0, y = 0;
  for (const char ch : word) {
    if (ch == 'X') {
      state = XSeen;
    } else if (ch == 'Y') {
      if (state == XSeen) {
        if (!ParseNumber(digits, x)) throw ReadFault{kNcWordBadNumber};
        digits.clear();
      }
      state = YSeen;
    } else if ((ch >= '0' && ch <= '9') || ch == '-' || ch == '.') {
      digits += ch;
    }
  }
  if (state != YSeen) return;
  if (!ParseNumber(digits, y)) throw ReadFault{kNcWordBadNumber};
  if (r.code == kQMark) {
    r.cutLength = x / scale;
    return;
  }
  if (r.buffer.size() >= U(kMaxNcPiecePoints)) throw ReadFault{kNcWordPieceTooLong};
  r.buffer.push_back({static_cast<float>(x / scale), static_cast<float>(y / scale), r.code});
}

void PieceWord(NcRead& r, std::string_view word) {
  double v = 0;
  const std::string_view rest = word.substr(1);
  if (rest.empty() || rest.find_first_not_of("0123456789") != std::string_view::npos || !ParseNumber(rest, v))
    throw ReadFault{kNcWordBadNumber};
  if (v > kMaxNcPieces) throw ReadFault{kNcWordPieceNumber};
  if (!r.buffer.empty()) CompletePiece(r);
  // A number not above the pieces read so far (a serial written twice, or
  // out of order) starts the next piece, so that no piece's points are lost.
  int16_t n = static_cast<int16_t>(v);
  if (n <= r.t.PieceCount) n = static_cast<int16_t>(r.t.PieceCount + 1);
  if (n > kMaxNcPieces) throw ReadFault{kNcWordPieceNumber};
  for (int16_t j = static_cast<int16_t>(r.t.PieceCount + 1); j <= n; ++j)
    r.t.SetStart(j, static_cast<int32_t>(r.t.X.size()));
  r.t.PieceCount = n;
}

void Word(NcRead& r, std::string word, float scale) {
  if (r.labelNext) {
    r.labelNext = false;
    Label(r, word);
    return;
  }
  if (word == "M0") {  // the program's end: a file without it is cut
    r.ended = true;
    return;
  }
  static const std::vector<std::string_view> kIgnored = {"H1", "H01", "M70", "D1", "D2", "M47"};
  for (std::string_view w : kIgnored)
    if (word == w) return;
  if (word == "M20") { r.labelNext = true; return; }
  if (word == "G71") { r.unit = 10; return; }
  if (word == "G70" || word == "G91") { r.unit = kInch; return; }
  if (word == "M14" || word == "D1M14" || word == "D01M14") { r.code = kNcCut; return; }
  if (word == "M15" || word == "D2M15" || word == "D02M15") { r.code = kNcMove; return; }
  if (word == "M19") { r.code = kNcSharpCut; return; }
  if (word == "M43" || word == "M44") {
    r.code = word == "M43" ? kNcNotch : kNcNotchCross;
    if (!r.buffer.empty()) r.buffer.back().Code = r.code;
    return;
  }
  if (word.size() < 6 && word.find('N') != std::string::npos) {
    PieceWord(r, word);
    return;
  }
  // An M or G code the format does not have is a damaged word (M14 become
  // M11E+308): taken for nothing, it would leave the knife where it was and
  // lose the point it leads to.
  if ((word[0] == 'M' || word[0] == 'G') && word.size() > 1 && word[1] >= '0' && word[1] <= '9' &&
      word.find_first_of("X") == std::string::npos && word.find("M43") == std::string::npos &&
      word.find("M44") == std::string::npos)
    throw ReadFault{kNcWordUnknownCode, word};
  for (const auto& [mark, code] : {std::pair<const char*, int16_t>{"M43", kNcNotch}, {"M44", kNcNotchCross}}) {
    if (word.find(mark) == std::string::npos) continue;
    r.code = code;
    if (word[0] == 'M') word.erase(0, 3);
    else word.resize(word.size() - 3);
  }
  if (word.find('Q') != std::string::npos) {
    r.code = kQMark;
    word.erase(0, 1);
  }
  if (word.find('X') != std::string::npos) Coordinate(r, word, scale);
}

void ParseFile(NcRead& r, const std::string& path, float scale) {
  std::string text;
  try {
    vb::TextReader in(path);
    while (!in.Eof()) text += in.LineInput();
  } catch (const vb::Error&) {
    throw ReadFault{kNcWordCannotOpen};
  }
  std::string word;
  for (const char ch : text) {
    if (ch != '*') {
      word += ch;
      continue;
    }
    Word(r, word, scale);
    word.clear();
  }
  if (!r.ended) throw ReadFault{kNcWordNoEnd};
  if (!r.buffer.empty()) CompletePiece(r);
  const int32_t end = static_cast<int32_t>(r.t.X.size());
  if (end > kMaxNcPathPoints) throw ReadFault{kNcWordTooManyPoints};
  r.t.SetStart(static_cast<int16_t>(r.t.PieceCount + 1), end);
  r.t.X.push_back(0), r.t.Y.push_back(0), r.t.Code.push_back(0);
}

std::string Caption(Program& p, const NcRead& r) {
  std::string c = view::FileNameOfPath(p.output.NcFilePath);
  if (!r.labelName.empty()) c += "(" + r.labelName + ")";
  const float len = r.hasLength ? static_cast<float>(r.length) : 0.0f;
  c += "/L=" + vb::CStr(view::MkRoundForDisplay(p, len)) + ",W=" +
       vb::CStr(view::MkRoundForDisplay(p, p.fabric.FabricWidth));
  if (p.shell.settings.MarkerUnitLabel == "in" && p.shell.settings.MkInchEighthsFlag == 1) c += "IN";
  return c;
}

}  // namespace

std::string NcWord(Program& p, int16_t record) {
  std::string w;
  words::RunMarkerWordLoader(p, words::kDomainMakMess, [&] { w = words::ReadMarkerWord(p, record); });
  return w.empty() ? std::to_string(record) : w;
}

std::string NcUnitWord(float unitFactor, int16_t eighths) {
  if (unitFactor == 10) return "cm";
  if (unitFactor == kInch) return eighths == 1 ? "IN" : "in";
  if (unitFactor == 1) return "mm";
  if (unitFactor == 1000) return "m";
  if (unitFactor == 304.801f) return "ft";
  return "";
}

std::string NcBuildFileName(std::string_view path) {
  const size_t at = path.find(".Plt");
  if (at == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, at + 1)) + "NC";
}

std::string NcFitLabel(std::string_view name, std::string_view suffix) {
  std::string n(name);
  if (n.size() + suffix.size() > kLabelRoom) {
    n.resize(n.size() > 4 ? n.size() - 4 : 0);
    if (n.size() + suffix.size() > kLabelRoom)
      n.resize(suffix.size() < kLabelRoom ? std::min(n.size(), kLabelRoom - suffix.size()) : 0);
  }
  return n + std::string(suffix);
}

bool WriteNcCutFile(Program& p) {
  OutputState& o = p.output;
  const NcCutPathTable& t = o.NcCutPath;
  if (t.PieceCount <= 0) return false;
  const float scale = o.Nc.NcScale != 0 ? o.Nc.NcScale : 100;
  const float unit = p.shell.settings.MarkerUnitFactor;
  if (o.NcLabel.size() > kLabelRoom) {
    // The name gives way, never the length and width the reader needs.
    const size_t at = o.NcLabel.find("/L=");
    if (at == std::string::npos) o.NcLabel = o.NcLabel.substr(o.NcLabel.size() - kLabelRoom);
    else o.NcLabel = NcFitLabel(o.NcLabel.substr(0, at), o.NcLabel.substr(at));
  }
  try {
    vb::TextWriter w(o.NcFilePath, vb::TextWriter::Mode::Replace);
    std::string out;
    const auto line = [&](std::string_view s) {
      out += s;
      out += "\r\n";
    };
    line("H1*");
    if (unit == 10) line("G71*");
    else if (unit == kInch) line("G91*");
    line("M70*D2*M15*");
    if (!o.NcLabel.empty()) line("M20*" + o.NcLabel + "*");
    const auto xy = [&](int32_t k) { return "X" + FileUnits(t.X[U(k)], scale) + "Y" + FileUnits(t.Y[U(k)], scale); };
    for (int16_t s = 1; s <= t.PieceCount; ++s) {
      for (int16_t n = 1; n <= t.PieceCount; ++n) {
        if (t.Serial[U(n)] != s) continue;
        line("N" + std::to_string(s) + "*");
        const int32_t from = t.Start[U(n)], to = t.Start[U(n) + 1];
        for (int32_t k = from; k < to; ++k) {
          if (t.Code[U(k)] == kNcNotch) line("M15*D2*" + xy(k) + "*M43*");
          if (t.Code[U(k)] == kNcNotchCross) line("M15*D2*" + xy(k) + "*M44*");
        }
        line("D2*");
        for (int32_t k = from; k < to; ++k) {
          const int16_t c = t.Code[U(k)];
          if (c == kNcMove || c == kNcMoveAlt) {
            line("M15*" + xy(k) + "*M14*");
          } else if (c == kNcCut || c == kNcCutAlt) {
            line(xy(k) + "*");
          } else if (c == kNcSharpCut) {
            line("M19*" + xy(k) + "*");
            if (k >= 1 && U(k) + 1 < t.X.size() &&
                (t.X[U(k - 1)] != t.X[U(k + 1)] || t.Y[U(k - 1)] != t.Y[U(k + 1)]))
              line("M15*");
          }
        }
        line("M15*");
      }
      if (out.size() > (1u << 20)) {
        w.Print(out, vb::kSemicolon);
        out.clear();
      }
    }
    if (o.NcCutLength != 0) line("QX" + FileUnits(o.NcCutLength, scale) + "Y0*");
    line("M0*");
    if (o.NcCutLength != 0) line("N,0001"), line("L0*");
    w.Print(out, vb::kSemicolon);
    w.Close();
  } catch (const vb::Error& e) {
    words::MarkerMessage(p, kMkMsgNcNotWritten, o.NcFilePath + p.words.messages.LineBreak + e.description);
    return false;
  }
  return true;
}

bool ReadNcCutFile(Program& p) {
  OutputState& o = p.output;
  const float scale = o.Nc.NcScale != 0 ? o.Nc.NcScale : 100;
  NcRead r;
  try {
    ParseFile(r, o.NcFilePath, scale);
  } catch (const ReadFault& f) {
    words::MarkerMessage(p, kMkMsgNcNotRead,
                         o.NcFilePath + p.words.messages.LineBreak + NcWord(p, f.record) +
                             (f.detail.empty() ? "" : " " + f.detail));
    return false;
  }
  // Into the marker's unit: the marker keeps its own.
  const float markerUnit = p.shell.settings.MarkerUnitFactor;
  const double k = markerUnit > 0 && !SameUnit(r.unit, markerUnit) ? r.unit / static_cast<double>(markerUnit) : 1.0;
  StagedPath& sp = r.t;
  if (k != 1.0) {
    for (size_t i = 1; i < sp.X.size(); ++i) {
      sp.X[i] = static_cast<float>(sp.X[i] * k);
      sp.Y[i] = static_cast<float>(sp.Y[i] * k);
    }
    r.length *= k, r.width *= k;
    if (r.hasLabel) {
      std::string suffix = "/L=" + vb::CStr(view::MkRoundThousandths(static_cast<float>(r.length)));
      if (r.hasWidth) suffix += ",W=" + vb::CStr(view::MkRoundThousandths(static_cast<float>(r.width)));
      suffix += NcUnitWord(markerUnit, p.shell.settings.MkInchEighthsFlag);
      r.label = NcFitLabel(r.labelName, suffix);
    }
  }
  // The file was read whole: the table takes it.
  NcCutPathTable& t = o.NcCutPath;
  t.PieceCount = sp.PieceCount;
  for (int32_t j = 1; j <= sp.PieceCount + 1; ++j) t.Start[U(j)] = sp.Start[U(j)];
  t.X = std::move(sp.X), t.Y = std::move(sp.Y), t.Code = std::move(sp.Code);
  for (int16_t n = 1; n <= t.PieceCount; ++n) {
    NcUpdatePieceBox(t, n);
    t.Serial[U(n)] = n;
  }
  NcCleanUpPass(t);
  o.NcFound.Count = 0;  // its places were on the old path
  o.NcCutLength = static_cast<float>(r.cutLength * k);
  if (r.hasLabel) o.NcLabel = r.label;
  else o.NcLabel.clear();
  ResetNcUndoFiles(p);
  if (r.hasWidth && std::fabs(r.width - p.fabric.FabricWidth) > 0.001) {
    const std::string both = vb::CStr(view::MkRoundForDisplay(p, static_cast<float>(r.width))) + " / " +
                             vb::CStr(view::MkRoundForDisplay(p, p.fabric.FabricWidth)) +
                             p.shell.settings.MarkerUnitLabel;
    words::MarkerMessage(p, kMkMsgNcTakeWidth, both);
    if (p.words.messages.MarkerMessageAnswer == platform::ui::kAnswerYes) {
      p.fabric.FabricWidth = static_cast<float>(r.width);
      view::ResetFabricView(p);
      placement::UpdateMarkerLength(p);
      view::ResetMarkerFrame(p);
    }
  }
  o.NcCaption = Caption(p, r);
  o.ViewNcOption = 1;
  o.NcCutPath.SelectedPiece = 0;
  view::ClearMarkerViews(p);
  view::RedrawMarker(p);
  return true;
}

}  // namespace marker::output
