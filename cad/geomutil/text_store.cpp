// cad/geomutil: the text store Text.fil (see text_store.h).
#include "cad/geomutil/text_store.h"

#include <algorithm>

#include <cmath>
#include <system_error>
#include <tuple>
#include <utility>

#include "cad/program.h"
#include "common/vb_error.h"
#include "common/vb_record_file.h"
#include "common/vb_string.h"
#include "platform/paths.h"

namespace tamsu::geomutil {

namespace fs = std::filesystem;

// The bytes of the first `chars` characters of text. Characters are counted
// as in Big5, where a lead byte and its partner are one character: a
// double-byte text is never cut inside a character, and a single-byte text
// is cut at `chars` bytes unless it holds bytes of the upper half.
static size_t BytesOfCharacters(std::string_view text, int32_t chars) {
  size_t i = 0;
  for (int32_t c = 0; c < chars && i < text.size(); ++c) {
    const bool pair = vb::IsLeadByte(static_cast<unsigned char>(text[i]), vb::CodePage::Big5) && i + 1 < text.size();
    i += pair ? 2 : 1;
  }
  return i;
}

int32_t TextRecordNumber(float n) {
  const double r = std::nearbyint(static_cast<double>(n));
  if (!(r >= 1 && r <= kMaxTextRecord)) return 0;
  return static_cast<int32_t>(r);
}

// The file's size (0 when it does not exist) and time of last change.
static std::pair<int64_t, fs::file_time_type> FileMark() {
  const fs::path host = platform::HostPath(kTextStorePath);
  std::error_code ec;
  const auto size = fs::file_size(host, ec);
  if (ec) return {0, {}};
  const auto time = fs::last_write_time(host, ec);
  return {static_cast<int64_t>(size), ec ? fs::file_time_type{} : time};
}

// Drops the kept texts when the file is not the one seen last. Returns the
// file's size.
static int64_t CheckSeenFile(TextStore& s) {
  const auto [size, time] = FileMark();
  if (size != s.SeenSize || time != s.SeenTime) {
    s.Cache.clear();
    s.SeenSize = size;
    s.SeenTime = time;
  }
  return size;
}

static std::string TextOfRecord(std::string_view bytes) {
  std::string text(bytes.substr(0, BytesOfCharacters(bytes, kTextLength)));
  while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
  return text;
}

const std::string& ReadTextRecord(Program& p, float n) {
  TextStore& s = p.geomutil.Texts;
  const int32_t record = TextRecordNumber(n);
  const int64_t size = CheckSeenFile(s);
  if (record == 0 || static_cast<int64_t>(record - 1) * kTextRecordLength >= size) {
    s.CurrentText.clear();
    return s.CurrentText;
  }
  if (auto it = s.Cache.find(record); it != s.Cache.end()) {
    s.CurrentText = it->second;
    return s.CurrentText;
  }
  vb::RecordFile file(kTextStorePath, kTextRecordLength, vb::Access::Read);
  s.CurrentText = TextOfRecord(file.Get(record));
  file.Close();
  s.Cache[record] = s.CurrentText;
  return s.CurrentText;
}

void WriteTextRecord(Program& p, float n, std::string_view text) {
  TextStore& s = p.geomutil.Texts;
  const int32_t record = TextRecordNumber(n);
  if (record == 0) vb::Raise(vb::kErrBadRecordNumber);
  CheckSeenFile(s);
  std::string bytes(text.substr(0, BytesOfCharacters(text, kTextLength)));
  const std::string stored = TextOfRecord(bytes);
  bytes.resize(kTextRecordLength, ' ');
  {
    vb::RecordFile file(kTextStorePath, kTextRecordLength);
    file.Put(record, bytes);
    file.Close();
  }
  std::tie(s.SeenSize, s.SeenTime) = FileMark();  // our own change keeps the cache
  s.Cache[record] = stored;
  s.CurrentText = stored;
}

float WriteNewTextRecord(Program& p, std::string_view text) {
  TextStore& s = p.geomutil.Texts;
  if (s.Reusing && s.ReuseNext < s.Reusing->size()) {
    const float n = (*s.Reusing)[s.ReuseNext];
    WriteTextRecord(p, n, text);
    ++s.ReuseNext;
    s.TextStoreCount = std::max(s.TextStoreCount, n);
    return n;
  }
  float n = s.TextStoreCount + 1;
  // A count given back below a record this regeneration holds (a command
  // that failed after its text) never hands that record out twice.
  if (s.Reusing)
    for (const float held : *s.Reusing) n = held >= n ? held + 1 : n;
  WriteTextRecord(p, n, text);
  s.TextStoreCount = n;
  if (s.Reusing) {
    s.Reusing->push_back(n);
    s.ReuseNext = s.Reusing->size();
  }
  return n;
}

void BeginTextReuse(Program& p, int16_t layer, int16_t size) {
  TextStore& s = p.geomutil.Texts;
  s.Reusing = &s.RegeneratedRecords[{layer, size}];
  s.ReuseNext = 0;
}

void EndTextReuse(Program& p) {
  TextStore& s = p.geomutil.Texts;
  // Texts the regeneration no longer wrote stay as the list's tail, for a
  // later one that writes them again.
  s.Reusing = nullptr;
  s.ReuseNext = 0;
}

void OpenTextStore(Program& p) {
  vb::RecordFile file(kTextStorePath, kTextRecordLength);
  file.Close();
  CheckSeenFile(p.geomutil.Texts);
}

}  // namespace tamsu::geomutil
