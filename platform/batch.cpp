// platform/batch: the interpreter of the suite's batch files. The contract
// is in batch.h.
#include "platform/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>
#include <variant>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string Upper(std::string_view s) {
  std::string u(s);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Splits a line at blanks; a quoted part keeps its blanks and loses its
// quotes. False when a quote is not closed.
bool Words(std::string_view line, std::vector<std::string>* words) {
  std::string cur;
  bool inWord = false, quoted = false;
  for (char c : line) {
    if (c == '"') {
      quoted = !quoted;
      inWord = true;
    } else if (!quoted && std::isspace(static_cast<unsigned char>(c))) {
      if (inWord) words->push_back(cur);
      cur.clear();
      inWord = false;
    } else {
      cur += c;
      inWord = true;
    }
  }
  if (inWord) words->push_back(cur);
  return !quoted;
}

bool HasDrive(std::string_view name) { return name.size() >= 2 && name[1] == ':'; }
bool IsRooted(std::string_view name) { return !name.empty() && (name[0] == '\\' || name[0] == '/'); }

// The file name part of a Windows path.
std::string_view FileNamePart(std::string_view path) {
  const size_t at = path.find_last_of("\\/:");
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

// A parallel port by its name ("LPT1", "lpt2:"); 0 for another name.
int LptNumber(std::string_view name) {
  const std::string u = Upper(name);
  if ((u.size() == 4 || (u.size() == 5 && u[4] == ':')) && u.compare(0, 3, "LPT") == 0 && u[3] >= '1' && u[3] <= '3')
    return u[3] - '0';
  return 0;
}

// A device name of Windows other than LPT1 to LPT3 (PRN, CON, NUL, AUX,
// COM1 ..., LPT4 ...), with or without its colon.
bool OtherDevice(std::string_view name) {
  std::string u = Upper(name);
  if (!u.empty() && u.back() == ':') u.pop_back();
  if (u == "PRN" || u == "CON" || u == "NUL" || u == "AUX") return true;
  return u.size() == 4 && (u.starts_with("COM") || u.starts_with("LPT")) && std::isdigit(static_cast<unsigned char>(u[3]));
}

struct ToLpt {
  int number;
};
struct ToHost {  // a folder or a file on this machine
  fs::path path;
  bool folder;  // written with a closing backslash: only a folder will do
};
using Target = std::variant<ToLpt, ToHost>;

struct Copy {
  fs::path source;           // host path
  std::string sourceName;    // its file name, for a folder target and the job's title
  Target target;
};

// One line: a copy to make, nothing to do, the end of the file, or a refusal.
enum class LineKind { Nothing, Copy, Exit, Refused };

class Interpreter {
 public:
  Interpreter(std::string_view batchPath, PrintQueue& queue) : batch_(batchPath), queue_(queue) {
    const size_t at = batch_.find_last_of("\\/");
    folder_ = at == std::string::npos ? std::string() : batch_.substr(0, at + 1);
  }

  bool Run(std::string* error) {
    std::ifstream in(HostPath(batch_), std::ios::binary);
    if (!in) return Fail(error, "The batch file " + batch_ + " cannot be read");
    const std::string text{std::istreambuf_iterator<char>(in), {}};
    // Every line is read and checked before the first copy.
    std::vector<std::pair<int, Copy>> copies;
    int number = 0;
    for (size_t at = 0; at <= text.size();) {
      size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      std::string_view line(text.data() + at, end - at);
      at = end + 1;
      ++number;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (line == "\x1A") break;  // the end-of-file mark old editors leave
      Copy copy;
      std::string why;
      const LineKind kind = Parse(line, &copy, &why);
      if (kind == LineKind::Refused)
        return Fail(error, batch_ + ", line " + std::to_string(number) + " \"" + std::string(Trim(line)) + "\": " + why +
                               "; nothing was copied");
      if (kind == LineKind::Exit) break;
      if (kind == LineKind::Copy) copies.emplace_back(number, std::move(copy));
    }
    for (const auto& [line, copy] : copies) {
      std::string why;
      if (!CopyFile(copy, &why))
        return Fail(error, batch_ + ", line " + std::to_string(line) + ": " + why);
    }
    return true;
  }

 private:
  static bool Fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
  }

  // The Windows path of a name in the batch file.
  std::string WindowsName(std::string_view name) const {
    if (HasDrive(name) || IsRooted(name)) return std::string(name);
    return folder_ + std::string(name);
  }

  LineKind Parse(std::string_view line, Copy* copy, std::string* why) const {
    line = Trim(line);
    if (!line.empty() && line.front() == '@') line = Trim(line.substr(1));
    if (line.empty()) return LineKind::Nothing;
    std::vector<std::string> words;
    if (!Words(line, &words)) return *why = "a quote is not closed", LineKind::Refused;
    const std::string command = Upper(words[0]);
    if (command == "REM" || command == "ECHO" || command == "ECHO.") return LineKind::Nothing;
    if (command == "EXIT") {
      const bool plain = words.size() == 1;
      const bool withB = words.size() >= 2 && words.size() <= 3 && Upper(words[1]) == "/B" &&
                         (words.size() == 2 || words[2].find_first_not_of("0123456789") == std::string::npos);
      if (plain || withB) return LineKind::Exit;
      return *why = "EXIT takes nothing but /B and a number", LineKind::Refused;
    }
    if (command != "COPY")
      return *why = "only REM, ECHO, EXIT and COPY are run in a batch file here", LineKind::Refused;

    std::vector<std::string> names;
    for (size_t i = 1; i < words.size(); ++i) {
      const std::string u = Upper(words[i]);
      if (u == "/B" || u == "/Y") continue;
      if (!words[i].empty() && words[i][0] == '/') return *why = "COPY " + words[i] + " is not run here", LineKind::Refused;
      names.push_back(words[i]);
    }
    if (names.size() != 2) return *why = "COPY needs one file and one target", LineKind::Refused;
    const std::string& source = names[0];
    const std::string& target = names[1];
    if (source.find_first_of("*?+") != std::string::npos || target.find_first_of("*?+") != std::string::npos)
      return *why = "COPY copies one named file, without wildcards or joined files", LineKind::Refused;
    if (source.empty() || LptNumber(source) != 0) return *why = "COPY needs a file to copy", LineKind::Refused;
    copy->source = HostPath(WindowsName(source));
    copy->sourceName = std::string(FileNamePart(source));

    if (const int lpt = LptNumber(target)) {
      copy->target = ToLpt{lpt};
      return LineKind::Copy;
    }
    if (target.empty()) return *why = "COPY needs a target", LineKind::Refused;
    if (OtherDevice(target))
      return *why = target + " is not a target a batch file copies to here (LPT1 to LPT3, a folder or a file)",
             LineKind::Refused;
    const bool network = target.size() > 2 && (target[0] == '\\' || target[0] == '/') &&
                         (target[1] == '\\' || target[1] == '/');
    if (network) {
      // \\host\share must be a folder the mapping holds.
      const std::string_view rest = std::string_view(target).substr(2);
      const size_t host = rest.find_first_of("\\/");
      const size_t share = host == std::string_view::npos ? host : rest.find_first_of("\\/", host + 1);
      const std::string root = "\\\\" + std::string(rest.substr(0, share));
      std::error_code ec;
      if (host == std::string_view::npos || !fs::is_directory(HostPath(root), ec))
        return *why = "the network path " + root + " is not mapped on this machine", LineKind::Refused;
    }
    copy->target = ToHost{HostPath(WindowsName(target)), target.back() == '\\' || target.back() == '/'};
    return LineKind::Copy;
  }

  static bool ReadBytes(const fs::path& file, std::string* bytes) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
  }

  bool CopyFile(const Copy& c, std::string* why) {
    std::error_code ec;
    if (!fs::is_regular_file(c.source, ec)) return *why = c.sourceName + " does not exist", false;
    std::string bytes;
    if (!ReadBytes(c.source, &bytes)) return *why = c.sourceName + " cannot be read", false;
    if (const ToLpt* lpt = std::get_if<ToLpt>(&c.target)) return ToParallelPort(lpt->number, c.sourceName, bytes, why);
    const ToHost& to = std::get<ToHost>(c.target);
    fs::path target = to.path;
    if (fs::is_directory(target, ec)) target /= c.sourceName;
    else if (to.folder) return *why = "the folder " + target.string() + " does not exist", false;
    if (!fs::is_directory(target.parent_path(), ec))
      return *why = "the folder " + target.parent_path().string() + " does not exist", false;
    if (fs::equivalent(c.source, target, ec)) return *why = c.sourceName + " cannot be copied onto itself", false;
    return WholeFile(target, bytes, why);
  }

  // The file goes in whole (a temporary file renamed over it), so whoever
  // picks files up from the folder never sees half of one; readable like any
  // copy, not private like a temporary file.
  static bool WholeFile(const fs::path& target, const std::string& bytes, std::string* why) {
    return WriteWholeFile(target, bytes, 0644, why);
  }

  bool ToParallelPort(int number, const std::string& title, const std::string& bytes, std::string* why) {
    const std::string variable = "PROTAMSU_LPT" + std::to_string(number);
    const char* v = std::getenv(variable.c_str());
    const std::string setting = v ? v : "";
    if (!setting.empty() && setting[0] == '/') {
      const int fd = ::open(setting.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOCTTY | O_CLOEXEC, 0644);
      if (fd < 0) return *why = "LPT" + std::to_string(number) + " (" + setting + ") cannot be opened: " + std::strerror(errno), false;
      size_t done = 0;
      while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      const int e = errno;
      ::close(fd);
      if (done != bytes.size())
        return *why = "LPT" + std::to_string(number) + " (" + setting + ") took only part of " + title + ": " +
                      std::strerror(e),
               false;
      return true;
    }
    const std::string printer = setting.empty() ? queue_.DefaultPrinter() : setting;
    if (printer.empty()) return *why = "LPT" + std::to_string(number) + ": there is no default printer", false;
    RawSpooler spooler(queue_);
    int32_t handle = 0;
    if (!spooler.OpenPrinterA(printer, &handle))
      return *why = "LPT" + std::to_string(number) + ": " + spooler.LastError(), false;
    int32_t written = 0;
    const bool sent = spooler.StartDocPrinterA(handle, DocInfo1{title, "", "RAW"}) > 0 &&
                      spooler.StartPagePrinter(handle) &&
                      spooler.WritePrinter(handle, bytes.data(), static_cast<int32_t>(bytes.size()), &written) &&
                      spooler.EndPagePrinter(handle) && spooler.EndDocPrinter(handle);
    const std::string reason = spooler.LastError();
    spooler.ClosePrinter(handle);
    if (!sent) return *why = "LPT" + std::to_string(number) + " (" + printer + "): " + reason, false;
    return true;
  }

  std::string batch_;   // the batch file's Windows path
  std::string folder_;  // its folder, with the last backslash; names without a folder lie there
  PrintQueue& queue_;
};

}  // namespace

bool RunBatchFile(std::string_view windowsPath, PrintQueue& queue, std::string* error) {
  return Interpreter(windowsPath, queue).Run(error);
}

}  // namespace platform
