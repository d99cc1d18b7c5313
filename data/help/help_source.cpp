// data/help: parsing help sources and writing help files (help_source.h).
#include "help_source.h"

#include <map>
#include <stdexcept>

#include "cad/geomutil/text_util.h"
#include "common/vb_text_file.h"
#include "word_source.h"

namespace help_data {

namespace {

[[noreturn]] void Fail(const std::string& source, int line, const std::string& what) {
  throw std::runtime_error(source + ":" + std::to_string(line) + ": " + what);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int16_t Integer(std::string_view s, const std::string& source, int line) {
  s = Trim(s);
  size_t i = 0;
  const bool negative = !s.empty() && s[0] == '-';
  if (negative) ++i;
  if (i == s.size()) Fail(source, line, "expected a whole number");
  long v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') Fail(source, line, "expected a whole number, not " + std::string(s));
    v = v * 10 + (s[i] - '0');
    if (v > 32768) Fail(source, line, "number outside -32768 to 32767");
  }
  v = negative ? -v : v;
  if (v > 32767) Fail(source, line, "number outside -32768 to 32767");
  return static_cast<int16_t>(v);
}

// One field of a step: a quoted text ("" a quote) or a number, up to the comma.
std::string Field(std::string_view s, size_t& i, bool quoted, const std::string& source, int line) {
  while (i < s.size() && s[i] == ' ') ++i;
  std::string out;
  if (quoted) {
    if (i == s.size() || s[i] != '"') Fail(source, line, "expected a text in double quotes");
    ++i;
    for (;;) {
      if (i == s.size()) Fail(source, line, "text without its closing double quote");
      if (s[i] == '"') {
        if (i + 1 < s.size() && s[i + 1] == '"') {
          out += '"';
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      out += s[i++];
    }
    while (i < s.size() && s[i] == ' ') ++i;
  } else {
    while (i < s.size() && s[i] != ',') out += s[i++];
  }
  if (i < s.size()) {
    if (s[i] != ',') Fail(source, line, "expected a comma between the fields of a step");
    ++i;
  }
  return out;
}

Step ParseStep(std::string_view s, const std::string& source, int line) {
  size_t i = 0;
  Step st;
  st.prompt = Field(s, i, true, source, line);
  st.kind = Integer(Field(s, i, false, source, line), source, line);
  st.op = Integer(Field(s, i, false, source, line), source, line);
  st.check = Field(s, i, true, source, line);
  st.pickMode = Field(s, i, true, source, line);
  if (i != s.size()) Fail(source, line, "a step has five fields");
  return st;
}

}  // namespace

std::vector<Help> ParseHelpSource(std::string_view text, const std::string& source) {
  std::vector<Help> helps;
  std::map<std::string, int> seen;
  int line = 0;
  for (std::string_view s : words_data::SourceLines(text)) {
    ++line;
    s = Trim(s);
    if (s.empty() || s[0] == '#') continue;
    if (s[0] == '[') {
      if (s.back() != ']' || s.size() < 3) Fail(source, line, "expected [command name]");
      std::string name(s.substr(1, s.size() - 2));
      // The name becomes a file name: the help window saves no other.
      if (name.find_first_of("\\/:\" ") != std::string::npos || name.find("..") != std::string::npos)
        Fail(source, line, "a help file cannot be named " + name);
      if (!seen.emplace(name, line).second) Fail(source, line, name + " given twice");
      helps.push_back({});
      helps.back().name = std::move(name);
      continue;
    }
    if (helps.empty()) Fail(source, line, "a line before the first [command name]");
    const size_t eq = s.find('=');
    if (eq == std::string_view::npos) Fail(source, line, "expected key = text");
    const std::string_view key = Trim(s.substr(0, eq));
    const std::string value(Trim(s.substr(eq + 1)));
    Help& h = helps.back();
    if (key == "caption") h.caption = value;
    else if (key == "object") h.object = value;
    else if (key == "explain") h.explain = value;
    else if (key == "note") h.note = value;
    else if (key == "example") h.example = value;
    else if (key == "repeat") h.repeat = Integer(value, source, line);
    else if (key == "step") {
      if (h.steps.size() == kMaxSteps) Fail(source, line, "more than 12 steps");
      h.steps.push_back(ParseStep(value, source, line));
    } else {
      Fail(source, line, "unknown key " + std::string(key));
    }
  }
  for (const Help& h : helps)
    if (h.steps.empty() && h.repeat != 0) Fail(source, seen[h.name], h.name + ": a command without steps repeats none");
  return helps;
}

namespace {

// A text as the writer puts it: in the file's code page, quotes replaced.
std::string Text(const std::string& utf8, const std::string& codePage) {
  std::string t = words_data::EncodeText(utf8, codePage);
  return tamsu::geomutil::ReplaceQuotes(t);
}

}  // namespace

std::string HelpFileBytes(const Help& h, const std::string& cp) {
  std::string out;
  auto line = [&out](const std::string& record) { out += record + "\r\n"; };
  const auto rows = static_cast<int16_t>(h.steps.size());
  line(vb::WriteRecord(Text(h.caption, cp)));
  line(vb::WriteRecord(rows, rows, h.repeat));
  for (const Step& s : h.steps)
    line(vb::WriteRecord(Text(s.prompt, cp), s.kind, s.op, Text(s.check, cp), Text(s.pickMode, cp)));
  line(vb::WriteRecord(Text(h.object, cp)));
  line(vb::WriteRecord(Text(h.explain, cp)));
  line(vb::WriteRecord(Text(h.note, cp)));
  line(vb::WriteRecord(Text(h.example, cp)));
  return out;
}


}  // namespace help_data
