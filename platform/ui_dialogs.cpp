// platform/ui_dialogs: the rules of the boxes both backends share.
#include "platform/ui_dialogs.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/paths.h"

namespace platform::ui {

std::vector<int16_t> MessageBoxAnswers(int32_t style) {
  switch (style & 7) {
    case kOkCancel: return {kAnswerOk, kAnswerCancel};
    case kAbortRetryIgnore: return {kAnswerAbort, kAnswerRetry, kAnswerIgnore};
    case kYesNoCancel: return {kAnswerYes, kAnswerNo, kAnswerCancel};
    case kYesNo: return {kAnswerYes, kAnswerNo};
    case kRetryCancel: return {kAnswerRetry, kAnswerCancel};
    default: return {kAnswerOk};
  }
}

int16_t MessageBoxEscapeAnswer(int32_t style) {
  const auto answers = MessageBoxAnswers(style);
  for (int16_t a : answers)
    if (a == kAnswerCancel) return a;
  return answers.size() == 1 ? kAnswerOk : 0;
}

int16_t MessageBoxRefusingAnswer(int32_t style) {
  switch (style & 7) {
    case kOkCancel:
    case kYesNoCancel:
    case kRetryCancel: return kAnswerCancel;
    case kYesNo: return kAnswerNo;
    case kAbortRetryIgnore: return kAnswerAbort;
    default: return 0;
  }
}

int32_t MessageBoxDefaultButton(int32_t style) {
  const int32_t n = static_cast<int32_t>(MessageBoxAnswers(style).size());
  const int32_t d = (style & 0x300) >> 8;
  return d < n ? d : 0;
}

std::vector<FileFilter> ParseFileFilter(std::string_view filter) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  while (start <= filter.size()) {
    const size_t bar = filter.find('|', start);
    parts.push_back(filter.substr(start, bar == std::string_view::npos ? std::string_view::npos : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  std::vector<FileFilter> out;
  for (size_t i = 0; i + 1 < parts.size(); i += 2) {
    FileFilter f;
    f.description = std::string(parts[i]);
    std::string_view p = parts[i + 1];
    size_t s = 0;
    while (s <= p.size()) {
      const size_t semi = p.find(';', s);
      std::string_view one = p.substr(s, semi == std::string_view::npos ? std::string_view::npos : semi - s);
      while (!one.empty() && one.front() == ' ') one.remove_prefix(1);
      while (!one.empty() && one.back() == ' ') one.remove_suffix(1);
      if (!one.empty()) f.patterns.emplace_back(one);
      if (semi == std::string_view::npos) break;
      s = semi + 1;
    }
    out.push_back(std::move(f));
  }
  return out;
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;  // names without a dot too, as on Windows
  // Iterative * and ? matching with one backtrack point.
  size_t n = 0, p = 0, star = std::string_view::npos, mark = 0;
  auto same = [](char a, char b) {
    return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
  };
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || same(pattern[p], name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      mark = n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++mark;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

std::string FileTitle(std::string_view path) {
  const size_t cut = path.find_last_of("\\/:");
  return std::string(cut == std::string_view::npos ? path : path.substr(cut + 1));
}

std::string WithDefaultExtension(std::string_view fileName, std::string_view defaultExt) {
  const std::string title = FileTitle(fileName);
  if (defaultExt.empty() || title.empty() || title.find('.') != std::string::npos) return std::string(fileName);
  return std::string(fileName) + "." + std::string(defaultExt);
}

std::string SavedFileName(const FileDialogRequest& request, std::string_view fileName, int32_t filterIndex) {
  const std::vector<FileFilter> filters = ParseFileFilter(request.filter);
  std::string ext = request.defaultExt;
  if (filterIndex >= 1 && filterIndex <= static_cast<int32_t>(filters.size())) {
    const std::vector<std::string>& patterns = filters[static_cast<size_t>(filterIndex - 1)].patterns;
    // "*.Plt" names its extension; "*.*", "*" and "*.P?t" name none.
    if (!patterns.empty() && patterns.front().rfind("*.", 0) == 0 &&
        patterns.front().find_first_of("*?", 2) == std::string::npos && patterns.front().size() > 2)
      ext = patterns.front().substr(2);
  }
  return WithDefaultExtension(fileName, ext);
}

std::string WindowsPathFor(std::string_view hostPath) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path host = fs::weakly_canonical(fs::path(hostPath), ec);
  if (ec) return {};
  for (char letter = 'C'; letter <= 'Z'; ++letter) {
    const fs::path root = fs::weakly_canonical(DriveRoot(letter), ec);
    if (ec || root.empty()) continue;
    const fs::path rel = host.lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..") continue;
    std::string out{letter, ':', '\\'};
    bool first = true;
    for (const auto& part : rel) {
      if (part == ".") continue;
      if (!first) out += '\\';
      out += part.string();
      first = false;
    }
    return out;
  }
  return {};
}

}  // namespace platform::ui
