// common: sequential text files (see vb_text_file.h for the forms).
#include "common/vb_text_file.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>

#include "common/short_decimal.h"
#include "common/vb_error.h"
#include "common/vb_value.h"
#include "platform/paths.h"

namespace vb {

namespace fs = std::filesystem;

/* ---- Writing ----------------------------------------------------------- */

// Written out in pieces of this size, so a long journal is not held whole.
static constexpr size_t kFlushSize = 64 * 1024;
static constexpr int64_t kWritebackSize = 1024 * 1024;

static FileHandle::Open OpenFor(TextWriter::Mode mode) {
  return mode == TextWriter::Mode::Append ? FileHandle::Open::Append : FileHandle::Open::Write;
}

// The temporary files of this process that a writer still holds open: a
// second writer of the same target must not take one for a stale file.
static std::mutex openTemporariesLock;
static std::set<fs::path> openTemporaries;

static void HoldTemporary(const fs::path& temp) {
  const std::lock_guard<std::mutex> lock(openTemporariesLock);
  openTemporaries.insert(temp);
}
static void ReleaseTemporary(const fs::path& temp) {
  const std::lock_guard<std::mutex> lock(openTemporariesLock);
  openTemporaries.erase(temp);
}
static bool HeldTemporary(const fs::path& temp) {
  const std::lock_guard<std::mutex> lock(openTemporariesLock);
  return openTemporaries.count(temp) != 0;
}

// The process id in a temporary file's name "<target>.<pid>.<n>.tmp" of
// this target; 0 for any other name.
static long TemporaryOwner(const std::string& name, const std::string& target) {
  constexpr std::string_view kEnd = ".tmp";
  if (name.size() <= target.size() + 1 + kEnd.size() || name.compare(0, target.size(), target) != 0 ||
      name[target.size()] != '.' || name.compare(name.size() - kEnd.size(), kEnd.size(), kEnd) != 0)
    return 0;
  const std::string numbers = name.substr(target.size() + 1, name.size() - target.size() - 1 - kEnd.size());
  const size_t dot = numbers.find('.');
  if (dot == std::string::npos) return 0;
  const std::string pid = numbers.substr(0, dot), attempt = numbers.substr(dot + 1);
  auto digits = [](const std::string& t) {
    return !t.empty() && t.size() <= 10 && t.find_first_not_of("0123456789") == std::string::npos;
  };
  if (!digits(pid) || !digits(attempt)) return 0;
  return std::strtol(pid.c_str(), nullptr, 10);
}

static bool ProcessAlive(long pid) {
  if (pid <= 0 || pid > 0x7fffffffL) return false;
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes the temporary files that a killed save of `target` left beside
// it: those of a process that is gone, and those of this process that no
// writer holds. A live process's file is its save in progress and stays.
static void RemoveStaleTemporaries(const fs::path& target) {
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  const std::string name = target.filename().string();
  const long self = static_cast<long>(::getpid());
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const long owner = TemporaryOwner(it->path().filename().string(), name);
    std::error_code kind;
    if (owner == 0 || !it->is_regular_file(kind)) continue;
    const fs::path temp = target.parent_path() / it->path().filename();
    if (owner == self ? HeldTemporary(temp) : ProcessAlive(owner)) continue;
    fs::remove(it->path(), kind);  // one that cannot go is left; the save goes on
  }
}

// A temporary name beside `target` that no other file has.
static FileHandle OpenTemporaryBeside(const fs::path& target) {
  RemoveStaleTemporaries(target);
  for (int attempt = 0;; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%d.tmp", static_cast<long>(::getpid()), attempt);
    fs::path temp = target;
    temp += suffix;
    std::error_code ec;
    if (fs::exists(temp, ec)) continue;
    FileHandle file(temp, FileHandle::Open::NewExclusive);
    HoldTemporary(temp);
    return file;
  }
}

int OpenTemporaryFileBeside(const fs::path& target, fs::path& temp) {
  RemoveStaleTemporaries(target);
  for (int attempt = 0; attempt < 1000; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".%ld.%d.tmp", static_cast<long>(::getpid()), attempt);
    const fs::path candidate = fs::path(target) += suffix;
    const int fd = ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
      temp = candidate;
      HoldTemporary(temp);
      return fd;
    }
    if (errno != EEXIST) return -1;
  }
  errno = EEXIST;
  return -1;
}

void ReleaseTemporaryFile(const fs::path& temp) { ReleaseTemporary(temp); }

TextWriter::TextWriter(std::string_view windowsPath, Mode mode) : mode_(mode), target_(platform::HostPath(windowsPath)) {
  if (mode_ == Mode::Replace) {
    std::error_code ec;
    const fs::path folder = target_.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec)) Raise(kErrPathNotFound);
    if (fs::is_directory(target_, ec)) Raise(kErrPathFileAccess);
    file_ = OpenTemporaryBeside(target_);
  } else {
    file_ = FileHandle(target_, OpenFor(mode_));
  }
}

TextWriter::TextWriter(TextWriter&& o) noexcept
    : mode_(o.mode_), target_(std::move(o.target_)), sealed_(std::move(o.sealed_)), file_(std::move(o.file_)),
      buffer_(std::move(o.buffer_)), column_(o.column_) {
  o.sealed_.clear();
}

TextWriter::~TextWriter() {
  if (!sealed_.empty()) {
    std::error_code ec;
    fs::remove(sealed_, ec);
    ReleaseTemporary(sealed_);
    return;
  }
  if (!file_.IsOpen()) return;
  if (mode_ == Mode::Replace) {
    // Not closed on purpose: the old file stays, the partial one goes.
    const fs::path temp = file_.path();
    file_ = FileHandle();
    std::error_code ec;
    fs::remove(temp, ec);
    ReleaseTemporary(temp);
    return;
  }
  try {
    Flush();
  } catch (const Error&) {
    // A destructor cannot report; Close() is the way to hear of it.
  }
}

void TextWriter::Emit(std::string_view bytes) {
  buffer_.append(bytes);
  const size_t end = bytes.find_last_of("\r\n");
  if (end == std::string_view::npos) column_ += static_cast<int32_t>(bytes.size());
  else column_ = static_cast<int32_t>(bytes.size() - end - 1);
  // An append goes out in whole lines only, so that a failed write, which
  // cuts the file back, never leaves the start of a line behind.
  if (buffer_.size() >= kFlushSize && (mode_ != Mode::Append || buffer_.back() == '\n')) Flush();
}

void TextWriter::EndRecord() {
  column_ = 0;
  if (buffer_.size() >= kFlushSize) Flush();  // the buffer ends a whole line
}

void TextWriter::Flush() {
  if (buffer_.empty()) return;
  // The bytes go whether or not they could be written; the buffer keeps its
  // room for the next ones.
  struct Emptied {
    std::string& bytes;
    ~Emptied() { bytes.clear(); }
  } emptied{buffer_};
  const size_t bytes = buffer_.size();
  file_.Append(buffer_);
  // A file rewritten whole is synced once, on closing. Its disk writes are
  // begun each megabyte meanwhile, as the rest of it is laid out, so the
  // sync waits for the last part only; begun at every flush they cost a
  // call each and kept the disk queue busy.
  if (mode_ == Mode::Replace) {
    const int64_t size = file_.Size();
    if (size / kWritebackSize != (size - static_cast<int64_t>(bytes)) / kWritebackSize) file_.StartWriteback();
  }
}

void TextWriter::Seal() {
  if (mode_ != Mode::Replace || !file_.IsOpen()) return;
  const fs::path temp = file_.path();
  try {
    Flush();
    file_.Sync();
    file_.Close();
  } catch (...) {
    file_ = FileHandle();
    std::error_code ec;
    fs::remove(temp, ec);
    ReleaseTemporary(temp);
    throw;
  }
  sealed_ = temp;
}

void TextWriter::Close() {
  if (sealed_.empty()) {
    if (!file_.IsOpen()) return;
    if (mode_ != Mode::Replace) {
      try {
        Flush();
      } catch (...) {
        file_ = FileHandle();
        throw;
      }
      file_.Close();
      return;
    }
    Seal();
  }
  // The sealed temporary file takes the target's name.
  const fs::path temp = std::move(sealed_);
  sealed_.clear();
  std::error_code ec;
  fs::rename(temp, target_, ec);
  const bool renamed = !ec;
  if (!renamed) fs::remove(temp, ec);
  ReleaseTemporary(temp);
  if (!renamed) Raise(kErrPathFileAccess);
}

void detail::AppendWriteField(std::string& line, std::string_view text) {
  line += '"';
  line += text;
  line += "\",";
}

void detail::AppendWriteField(std::string& line, bool b) { line += b ? "#TRUE#," : "#FALSE#,"; }

bool TextWriter::PrintItem(std::string_view text) {
  Emit(text);
  return false;
}

bool TextWriter::PrintNumber(const std::string& text) {
  Emit((text[0] == '-' ? "" : " ") + text + " ");
  return false;
}

bool TextWriter::PrintItem(PrintComma) {
  const int32_t next = (column_ / kPrintZoneWidth + 1) * kPrintZoneWidth;
  Emit(std::string(static_cast<size_t>(next - column_), ' '));
  return true;
}

bool TextWriter::PrintItem(Spc s) {
  if (s.n > 0) Emit(std::string(static_cast<size_t>(s.n), ' '));
  return true;
}

bool TextWriter::PrintItem(Tab t) {
  const int32_t want = (t.column < 1 ? 1 : t.column) - 1;  // as a 0-based column
  if (column_ > want) Emit("\r\n");
  Emit(std::string(static_cast<size_t>(want - column_), ' '));
  return true;
}

/* ---- Reading ----------------------------------------------------------- */

namespace {

// The first position from `pos` on whose byte is one of `stops`, or npos: a
// plain scan (find_first_of asks memchr once a byte, for so few stops).
template <char... Stops>
size_t FindStop(std::string_view data, size_t pos) {
  const char* p = data.data();
  for (size_t i = pos, n = data.size(); i < n; ++i) {
    const char c = p[i];
    if (((c == Stops) || ...)) return i;
  }
  return std::string::npos;
}

// A UTF-8 byte-order mark says how a file is encoded; it is no text of the
// first field (a folder name would begin with it). Only a whole text opens
// with one: a line read on its own keeps what it begins with.
std::string WithoutByteOrderMark(std::string bytes) {
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.erase(0, 3);
  return bytes;
}

}  // namespace

TextReader::TextReader(std::string_view windowsPath) {
  const FileHandle file(platform::HostPath(windowsPath), FileHandle::Open::Read);
  Load(WithoutByteOrderMark(file.ReadAll()));
}

TextReader TextReader::FromBytes(std::string bytes) {
  TextReader r;
  r.Load(WithoutByteOrderMark(std::move(bytes)));
  return r;
}

TextReader TextReader::FromPiece(std::string bytes, bool endsFile) {
  TextReader r;
  r.Load(std::move(bytes));
  if (!endsFile) r.data_ = r.own_;  // a Ctrl+Z inside the file is a byte of it
  return r;
}

TextReader TextReader::OverBytes(std::string_view bytes) {
  TextReader r;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  r.lof_ = static_cast<int64_t>(bytes.size());
  r.data_ = bytes;
  if (!r.data_.empty() && r.data_.back() == '\x1A') r.data_.remove_suffix(1);
  return r;
}

TextReader TextReader::Over(const ParsedText& text) {
  TextReader r;
  r.data_ = text.data_;
  r.lof_ = text.lof_;
  r.parsed_ = &text;
  r.field_ = text.fields_.data();
  r.fieldsEnd_ = r.field_ + text.fields_.size();
  r.line_ = text.lines_.data();
  r.linesEnd_ = r.line_ + text.lines_.size();
  return r;
}

TextReader::TextReader(const TextReader& o) : own_(o.own_) { Adopt(o); }
TextReader::TextReader(TextReader&& o) noexcept : own_(std::move(o.own_)) { Adopt(o); }
TextReader& TextReader::operator=(const TextReader& o) {
  if (this != &o) {
    own_ = o.own_;
    Adopt(o);
  }
  return *this;
}
TextReader& TextReader::operator=(TextReader&& o) noexcept {
  if (this != &o) {
    own_ = std::move(o.own_);
    Adopt(o);
  }
  return *this;
}

void TextReader::Adopt(const TextReader& o) {
  owns_ = o.owns_;
  data_ = owns_ ? std::string_view(own_.data(), o.data_.size()) : o.data_;
  pos_ = o.pos_;
  lof_ = o.lof_;
  parsed_ = o.parsed_;
  base_ = o.base_;
  field_ = o.field_;
  fieldsEnd_ = o.fieldsEnd_;
  line_ = o.line_;
  linesEnd_ = o.linesEnd_;
}

void TextReader::Load(std::string bytes) {
  lof_ = static_cast<int64_t>(bytes.size());
  own_ = std::move(bytes);
  owns_ = true;
  data_ = own_;
  if (!data_.empty() && data_.back() == '\x1A') data_.remove_suffix(1);
  pos_ = 0;
}

const ParsedText::Field* TextReader::TabledField() {
  if (field_ == fieldsEnd_) return nullptr;
  const size_t at = base_ + pos_;
  while (field_ != fieldsEnd_ && field_->begin < at) ++field_;
  return field_ != fieldsEnd_ && field_->begin == at ? field_ : nullptr;
}

void TextReader::PassField(const ParsedText::Field& f) {
  // A line's reader ends at its line's end, where the whole text's reader
  // goes on past the line end.
  const size_t end = f.end - base_;
  pos_ = end < data_.size() ? end : data_.size();
  ++field_;
}

bool TextReader::AtLineEnd() const { return pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n'); }

void TextReader::SkipLineEnd() {
  if (pos_ < data_.size() && data_[pos_] == '\r') ++pos_;
  if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
}

void TextReader::SkipBlanks() {
  while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t')) ++pos_;
}

// After a field: blanks, then one "," or one line end when one follows.
void TextReader::SkipToDelimiter() {
  SkipBlanks();
  if (pos_ < data_.size() && data_[pos_] == ',') ++pos_;
  else SkipLineEnd();
}

std::string TextReader::LineInput() {
  if (Eof()) Raise(kErrInputPastEnd);
  const size_t end = FindStop<'\r', '\n'>(data_, pos_);
  std::string line(data_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_));
  pos_ = end == std::string::npos ? data_.size() : end;
  SkipLineEnd();
  return line;
}

TextReader TextReader::LineReader() {
  TextReader r;  // one object on every way, built in place
  const size_t at = base_ + pos_;
  while (line_ != linesEnd_ && line_->begin < at) ++line_;
  if (line_ != linesEnd_ && line_->begin == at) {
    const ParsedText::Line& l = *line_++;
    r.data_ = data_.substr(l.begin - base_, l.end - l.begin);
    r.lof_ = static_cast<int64_t>(r.data_.size());
    r.parsed_ = parsed_;
    r.base_ = l.begin;
    r.field_ = parsed_->fields_.data() + l.firstField;
    r.fieldsEnd_ = r.field_ + l.fieldCount;
    pos_ = l.next - base_;
  } else {
    r.Load(LineInput());
  }
  return r;
}

std::string TextReader::InputString() {
  // Asked only with fields left in a table: a reader of bytes alone pays nothing.
  if (const ParsedText::Field* f = field_ != fieldsEnd_ ? TabledField() : nullptr) {
    PassField(*f);
    return std::string(parsed_->data_.substr(f->textBegin, f->textSize));
  }
  SkipBlanks();
  if (Eof()) Raise(kErrInputPastEnd);
  std::string out;
  if (data_[pos_] == '"') {
    const size_t close = data_.find('"', pos_ + 1);
    const size_t end = close == std::string::npos ? data_.size() : close;
    out = std::string(data_.substr(pos_ + 1, end - pos_ - 1));
    pos_ = close == std::string::npos ? data_.size() : close + 1;
    // Text right after the closing quote starts the next field, as VB reads
    // "1,2""X" as the two texts 1,2 and X.
  } else {
    const size_t end = FindStop<',', '\r', '\n'>(data_, pos_);
    out = std::string(data_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_));
    pos_ = end == std::string::npos ? data_.size() : end;
    while (!out.empty() && (out.back() == ' ' || out.back() == '\t')) out.pop_back();
  }
  SkipToDelimiter();
  return out;
}

// The next number field's text: up to a blank, comma or line end; a quoted
// field is its text. Unquoted, it is a view into the file's data, valid until
// the next read.
std::string_view TextReader::NumberToken(std::string& quoted) {
  while (pos_ < data_.size() && (data_[pos_] == ' ' || data_[pos_] == '\t' || AtLineEnd())) ++pos_;
  if (Eof()) Raise(kErrInputPastEnd);
  if (data_[pos_] == '"') {  // a quoted number reads as its text
    quoted = InputString();
    return quoted;
  }
  const size_t end = FindStop<' ', '\t', ',', '\r', '\n'>(data_, pos_);
  const std::string_view token = data_.substr(pos_, end == std::string::npos ? std::string::npos : end - pos_);
  pos_ = end == std::string::npos ? data_.size() : end;
  SkipToDelimiter();
  return token;
}

// What VB writes for a value that is no number, after its sign: "1.#INF",
// "1.#IND", "1.#QNAN". Val reads it as 1, a value the writer never had.
static bool NonFiniteText(std::string_view t) {
  if (t.substr(0, 3) != "1.#") return false;
  t.remove_prefix(3);
  return t.starts_with("INF") || t.starts_with("IND") || t.starts_with("QNAN") || t.starts_with("SNAN");
}

// The value of a number field, as Input # gives it.
static double FieldValue(std::string_view token) {
  if (token == "#TRUE#") return -1;
  if (token == "#FALSE#") return 0;
  size_t i = 0;
  while (i < token.size() && (token[i] == ' ' || token[i] == '\t')) ++i;
  if (i < token.size() && (token[i] == '-' || token[i] == '+')) ++i;
  if (i < token.size()) {
    const char c = token[i];
    const bool numeric = (c >= '0' && c <= '9') || c == '.' || c == '&';
    if (!numeric || NonFiniteText(token.substr(i))) Raise(kErrTypeMismatch);
  }
  return Val(token);
}

// A plain decimal up to a delimiter, the form of nearly every number field,
// read where it stands: the value the token and Val give it, without taking
// the token apart twice. False, nothing read, for any other field.
bool TextReader::PlainNumberField(double& v) {
  const char* const d = data_.data();
  const size_t n = data_.size();
  size_t i = pos_;
  while (i < n && (d[i] == ' ' || d[i] == '\t' || d[i] == '\r' || d[i] == '\n')) ++i;
  const size_t taken = ReadShortDecimalHere(std::string_view(d + i, n - i), v);
  if (taken == 0) return false;
  i += taken;
  if (i < n && d[i] != ',' && d[i] != ' ' && d[i] != '\t' && d[i] != '\r' && d[i] != '\n') return false;
  if (i < n && d[i] == ',') {  // the usual delimiter
    pos_ = i + 1;
    return true;
  }
  if (i < n && (d[i] == '\r' || d[i] == '\n')) {  // the line's last field: its line end goes with it
    pos_ = i + (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n' ? 2 : 1);
    return true;
  }
  pos_ = i;
  SkipToDelimiter();
  return true;
}

double TextReader::InputDouble() {
  if (const ParsedText::Field* f = field_ != fieldsEnd_ ? TabledField() : nullptr; f && f->numeric) {
    PassField(*f);
    return f->value;
  }
  if (double v; PlainNumberField(v)) return v;
  std::string quoted;
  return FieldValue(NumberToken(quoted));
}
float TextReader::InputSingle() { return CSng(InputDouble()); }
int16_t TextReader::InputInteger() { return CInt(InputDouble()); }
int32_t TextReader::InputLong() { return CLng(InputDouble()); }
bool TextReader::InputBoolean() { return InputDouble() != 0; }

/* ---- A text taken apart once ------------------------------------------- */

ParsedText::ParsedText(std::string_view windowsPath) {
  const FileHandle file(platform::HostPath(windowsPath), FileHandle::Open::Read);
  Parse(file.ReadAll());
}

ParsedText ParsedText::FromBytes(std::string bytes) {
  ParsedText t;
  t.Parse(std::move(bytes));
  return t;
}

// The table is built by the reader's own reads, so that it holds what they
// give: at each field a text read and a number read from the same place. A
// field that the two would end in different places (a text with blanks in
// it, a field at a line end that a number read would skip), one running
// past its line or one neither can read, ends the line's table; a reader
// standing there takes the text apart as ever.
void ParsedText::Parse(std::string bytes) {
  TextReader loaded = TextReader::FromBytes(std::move(bytes));
  lof_ = loaded.lof_;
  data_ = std::string(loaded.data_);
  fields_.clear();
  lines_.clear();
  if (data_.size() >= UINT32_MAX) return;  // offsets past the table's: read as text
  auto over = [this](size_t pos) {
    TextReader r;
    r.data_ = data_;
    r.pos_ = pos;
    return r;
  };
  TextReader lines = over(0);
  while (!lines.Eof()) {
    const size_t begin = lines.pos_;
    const std::string text = lines.LineInput();
    const size_t end = begin + text.size(), next = lines.pos_;
    // FromBytes would take a closing Ctrl+Z off such a line.
    if (!text.empty() && text.back() == '\x1A') continue;
    const auto first = static_cast<uint32_t>(fields_.size());
    for (size_t at = begin;;) {
      size_t q = at;
      while (q < end && (data_[q] == ' ' || data_[q] == '\t')) ++q;
      if (q >= end) break;
      TextReader asText = over(at), asNumber = over(at);
      std::string s;
      try {
        s = asText.InputString();
      } catch (...) {
        break;
      }
      Field f{};
      // A field that opens with a letter (a name, a formula) holds no
      // number; a number read of it goes to the text, which says so.
      const size_t c = data_[q] == '"' ? q + 1 : q;
      const bool letter = c < data_.size() && ((data_[c] >= 'A' && data_[c] <= 'Z') || (data_[c] >= 'a' && data_[c] <= 'z'));
      try {
        if (!letter) {
          f.value = asNumber.InputDouble();
          f.numeric = true;
        }
      } catch (...) {
        f.numeric = false;
      }
      if ((f.numeric && asNumber.pos_ != asText.pos_) || asText.pos_ > next) break;
      // A quoted text left open runs on over the line end.
      const size_t textBegin = data_[q] == '"' ? q + 1 : q;
      if (textBegin + s.size() > end || data_.compare(textBegin, s.size(), s) != 0) break;
      f.begin = static_cast<uint32_t>(at);
      f.end = static_cast<uint32_t>(asText.pos_);
      f.textBegin = static_cast<uint32_t>(textBegin);
      f.textSize = static_cast<uint32_t>(s.size());
      fields_.push_back(f);
      at = asText.pos_;
      if (at >= end) break;
    }
    lines_.push_back({static_cast<uint32_t>(begin), static_cast<uint32_t>(end), static_cast<uint32_t>(next), first,
                      static_cast<uint32_t>(fields_.size() - first)});
  }
}

}  // namespace vb
