// platform/process: program starts by argument list and the reaping of the
// programs started. The contract is in process.h.
#include "platform/process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>

#include "platform/paths.h"

extern char** environ;

namespace platform {

namespace {

// The suite's own programs, by their Windows name in lower case.
constexpr std::string_view kSuitePrograms[] = {"tolvane", "drovix", "vudo", "tamsu"};

// ---- Reaping ---------------------------------------------------------------
// The children started here, by process number, for the SIGCHLD handler:
// it waits for these only, so children that other code started (and waits
// for) are left alone. A fixed table, since the handler may not allocate.
constexpr size_t kChildSlots = 64;  // senders running at once; far beyond a plot queue's need
std::array<std::atomic<pid_t>, kChildSlots> gChildren{};
struct sigaction gPreviousChildAction{};
std::once_flag gHandlerInstalled;

void ReapChildren() {
  for (std::atomic<pid_t>& slot : gChildren) {
    const pid_t pid = slot.load();
    if (pid <= 0) continue;
    const pid_t r = ::waitpid(pid, nullptr, WNOHANG);
    if (r == pid || (r < 0 && errno == ECHILD)) slot.store(0);
  }
}

void OnChildEnded(int signal, siginfo_t* info, void* context) {
  const int saved = errno;
  ReapChildren();
  errno = saved;
  // Whoever handled SIGCHLD before still hears of it.
  if (gPreviousChildAction.sa_flags & SA_SIGINFO) {
    if (gPreviousChildAction.sa_sigaction) gPreviousChildAction.sa_sigaction(signal, info, context);
  } else if (gPreviousChildAction.sa_handler != SIG_DFL && gPreviousChildAction.sa_handler != SIG_IGN) {
    gPreviousChildAction.sa_handler(signal);
  }
}

void InstallReaper() {
  ::sigaction(SIGCHLD, nullptr, &gPreviousChildAction);  // kept before the handler can run and read it
  const bool ignored = !(gPreviousChildAction.sa_flags & SA_SIGINFO) && gPreviousChildAction.sa_handler == SIG_IGN;
  if (ignored) return;  // the system reaps every child already
  struct sigaction a{};
  a.sa_sigaction = OnChildEnded;
  a.sa_flags = SA_SIGINFO | SA_RESTART | SA_NOCLDSTOP;
  sigemptyset(&a.sa_mask);
  ::sigaction(SIGCHLD, &a, nullptr);
}

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// The file name part of a Windows path (after its last \ / or :).
std::string_view WindowsFileName(std::string_view path) {
  const size_t at = path.find_last_of("\\/:");
  return at == std::string_view::npos ? path : path.substr(at + 1);
}

// The folder part of a Windows path, up to and including its last \ or /.
std::string_view WindowsFolder(std::string_view path) {
  const size_t at = path.find_last_of("\\/");
  return at == std::string_view::npos ? std::string_view() : path.substr(0, at + 1);
}

std::filesystem::path RunningProgramFolder() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path() : self.parent_path();
}

}  // namespace

int32_t SpawnProgram(const std::filesystem::path& program, const std::vector<std::string>& args,
                     const std::filesystem::path& workingFolder, std::string* error) {
  const auto fail = [&](std::string why, int e) {
    if (error) *error = "Cannot start " + program.string() + ": " + why + (e ? std::string(": ") + std::strerror(e) : "");
    return 0;
  };
  std::call_once(gHandlerInstalled, InstallReaper);
  std::error_code ec;
  if (!workingFolder.empty() && !std::filesystem::is_directory(workingFolder, ec))
    return fail("its working folder " + workingFolder.string() + " does not exist", 0);

  std::vector<std::string> argv0{program.string()};
  argv0.insert(argv0.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : argv0) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // The child starts with the default signal mask and SIGCHLD handling.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGCHLD);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // SIGCHLD waits until the child is in the table, so an early end is reaped.
  sigset_t child, previous;
  sigemptyset(&child);
  sigaddset(&child, SIGCHLD);
  pthread_sigmask(SIG_BLOCK, &child, &previous);
  ReapChildren();
  const auto free = std::ranges::find_if(gChildren, [](const std::atomic<pid_t>& s) { return s.load() == 0; });
  pid_t pid = 0;
  int r = EAGAIN;
  if (free != gChildren.end()) {
    r = ::posix_spawn(&pid, program.c_str(), &actions, &attributes, argv.data(), environ);
    if (r == 0) free->store(pid);
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (free == gChildren.end()) return fail("too many programs started from here are still running", 0);
  if (r != 0) return fail("the program did not start", r);
  return static_cast<int32_t>(pid);
}

std::filesystem::path FindWindowsProgram(std::string_view windowsProgram, std::string* error) {
  std::string_view name = WindowsFileName(windowsProgram);
  if (name.size() > 4 && SameIgnoringCase(name.substr(name.size() - 4), ".exe")) name.remove_suffix(4);
  std::string lower(name), upper(name);
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  std::error_code ec;
  if (std::ranges::find(kSuitePrograms, lower) != std::end(kSuitePrograms)) {
    std::vector<std::filesystem::path> folders;
    if (const char* v = std::getenv("PROTAMSU_PROGRAMS"); v && *v) folders.emplace_back(v);
    folders.push_back(RunningProgramFolder());
    for (const std::filesystem::path& f : folders)
      if (!f.empty() && ::access((f / lower).c_str(), X_OK) == 0) return f / lower;
    if (error) *error = std::string(windowsProgram) + ": the program " + lower + " is not installed beside this one";
    return {};
  }
  const std::string variable = "PROTAMSU_PROGRAM_" + upper;
  const char* v = std::getenv(variable.c_str());
  if (!v || !*v) {
    if (error) *error = std::string(windowsProgram) + " is not set up on this machine (" + variable + " names it)";
    return {};
  }
  return v;
}

int32_t StartWindowsProgram(std::string_view windowsProgram, const std::vector<std::string>& args,
                            std::string_view windowsFolder, std::string* error) {
  const std::filesystem::path program = FindWindowsProgram(windowsProgram, error);
  if (program.empty()) return 0;
  const std::string_view folder = windowsFolder.empty() ? WindowsFolder(windowsProgram) : windowsFolder;
  return SpawnProgram(program, args, folder.empty() ? std::filesystem::path() : HostPath(folder), error);
}

}  // namespace platform
