// platform/plot_handover: the plot hand-over between Tamsu, Vudo and the
// senders Tolvane and Drovix, and the lock that keeps a second copy of a
// program off the work files of its drive.
//
// SetPlot.Stp (C:\ProTamsu\DazEdev\Dora\), two Write # lines:
//   line 1  PlotPortCode, plotter type, PlotHandOverBusy (integers)
//   line 2  the serial settings ("9600,N,7,2"), "", ""
// PlotHandOverBusy is 1 from the moment a program hands a plot for a serial
// port to a sender until that sender ends; the sender clears it on every way
// out. A file that is missing or cannot be read is not busy.
//
// Who holds the mark. SetPlot.own beside it names the process that set the
// busy flag (its pid and start time): the program that handed the plot over
// until its sender claims the mark at its start. A mark whose holder is gone
// (killed, crashed) would keep every later plot waiting: a writer that sets
// busy and finds such a mark clears it and says so (StaleHolder). A mark
// without a holder file is taken as held.
//
// Locking. Every write replaces SetPlot.Stp whole (a temporary file in the
// plot folder, renamed over it), so no reader ever sees half a file. The lock
// therefore cannot be on SetPlot.Stp itself: once the file is renamed over, a
// lock held on the old file keeps out nobody who opens the new one. It is
// held instead on SetPlot.lck beside it, a file that is never replaced;
// whoever reads or writes SetPlot.Stp takes it first (flock, exclusive) and
// waits for it a bounded time. A writer keeps it until its sender has been
// started, so the sender's first read sees the job's line.
//
// The one routine all four programs use is TakePlotHandOver:
//   plot job for a serial port   job values, SetBusy (asks while busy),
//                                Release once the sender is started
//   job without a sender of ours job values, ClearBusy (type 0, Only Save,
//                                abort or failure after the hand-over)
//   job for ports 4 to 8,        job values, KeepBusy
//   start-up of Tamsu and Vudo
//   sender at its end            no job (the values found), ClearBusy
//   Drovix before and after a    no job, SetBusy (its answer waits), then
//   file                         ClearBusy
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::string_view kPlotHandOverFile = "C:\\ProTamsu\\DazEdev\\Dora\\SetPlot.Stp";
inline constexpr std::string_view kPlotHandOverLockFile = "C:\\ProTamsu\\DazEdev\\Dora\\SetPlot.lck";
inline constexpr std::string_view kPlotHandOverHolderFile = "C:\\ProTamsu\\DazEdev\\Dora\\SetPlot.own";
// How long a program waits for the hand-over's lock before it asks the user.
inline constexpr int32_t kHandOverLockWaitMs = 5000;

struct PlotHandOverRecord {
  int16_t PlotPortCode = 0;      // 1 to 3 COM1 to COM3, 4 a plot file, 5 to 7 LPT1 to LPT3, 8 network
  int16_t PlotterType = 0;       // a code of the plotter type table
  int16_t PlotHandOverBusy = 0;  // 1 while a plot is with a sender
  std::string SerialSettings;    // "9600,N,7,2"
};

// What a write does with the busy flag. Only a writer that sets it waits for
// a busy hand-over (asks); the others write whatever the flag says.
enum class HandOverBusy : uint8_t { SetBusy, ClearBusy, KeepBusy };

// Why the caller is asked.
enum class HandOverHold : uint8_t {
  BusyFlag,  // SetPlot.Stp says busy: a sender still has a plot
  Lock,      // the lock was not had within the wait: another program is at the file
};

// The caller's answer: give the hand-over up, look again, or go on (past the
// busy flag, or without the lock).
enum class HandOverAnswer : uint8_t { Abort, Retry, Ignore };

enum class HandOverResult : uint8_t {
  Written,  // SetPlot.Stp holds the new line; the lock is held when it was had
  Aborted,  // the caller answered Abort; nothing was written
  Failed,   // the lock file or SetPlot.Stp could not be opened or written (Error says why)
};

// One program's hold on the hand-over: the lock, and what the file held.
class PlotHandOver {
 public:
  explicit PlotHandOver(int32_t lockWaitMs = kHandOverLockWaitMs) : waitMs_(lockWaitMs) {}
  PlotHandOver(const PlotHandOver&) = delete;
  PlotHandOver& operator=(const PlotHandOver&) = delete;
  ~PlotHandOver() { Release(); }

  // Takes the lock, waiting at most the wait given. False when the time ran
  // out (Error empty) or the lock file cannot be opened (Error says why).
  bool Lock();
  bool Locked() const { return fd_ >= 0; }
  // Lets the lock go (after the sender was started).
  void Release();
  // Reads SetPlot.Stp into Found; false when it is missing or cannot be read
  // (Found is then all 0: not busy).
  bool Read();
  // Replaces SetPlot.Stp with `record`; false with the reason in Error.
  bool Write(const PlotHandOverRecord& record);
  // This process holds the busy mark from now on / nobody does.
  void MarkHolder();
  void ClearHolder();
  // The pid of the process the busy mark names when that process has
  // ended; 0 while it runs, or when the mark names nobody.
  int32_t GoneHolder() const;

  PlotHandOverRecord Found;  // what the last Read found
  bool FoundReadable = false;
  std::string Error;
  int32_t StaleHolder = 0;  // a busy mark of this ended process was cleared by the last take

 private:
  int32_t waitMs_;
  int fd_ = -1;
};

// Hands over: locks (bounded), reads, and while the lock is not had, or the
// busy flag is set and `busy` is SetBusy, asks `ask(hold, found)` with the
// lock released (so that the sender holding the flag can clear it): Abort
// ends with Aborted, Retry looks again, Ignore goes on. Then writes `job`
// (null: the values found) with the busy flag `busy` gives (KeepBusy: the
// flag found) and keeps the lock in `h`. With no job and no readable file
// there is nothing to write: Written with the file left as it is.
template <class Ask>  // HandOverAnswer(HandOverHold, const PlotHandOverRecord& found)
HandOverResult TakePlotHandOver(PlotHandOver& h, const PlotHandOverRecord* job, HandOverBusy busy, Ask&& ask) {
  h.StaleHolder = 0;
  for (;;) {
    if (!h.Lock()) {
      if (!h.Error.empty()) return HandOverResult::Failed;
      h.Read();  // without the lock, for the question only
      const HandOverAnswer a = ask(HandOverHold::Lock, h.Found);
      if (a == HandOverAnswer::Abort) return HandOverResult::Aborted;
      if (a == HandOverAnswer::Retry) continue;
    }
    h.Read();
    if (busy != HandOverBusy::SetBusy || h.Found.PlotHandOverBusy == 0) break;
    if (h.Locked()) {
      if (const int32_t gone = h.GoneHolder()) {
        h.StaleHolder = gone;
        break;
      }
    }
    h.Release();
    const HandOverAnswer a = ask(HandOverHold::BusyFlag, h.Found);
    if (a == HandOverAnswer::Abort) return HandOverResult::Aborted;
    if (a == HandOverAnswer::Ignore) {
      h.Lock();  // the flag is passed over; the lock is still taken when it can be had
      break;
    }
  }
  if (!job && !h.FoundReadable) return HandOverResult::Written;
  PlotHandOverRecord out = job ? *job : h.Found;
  out.PlotHandOverBusy = busy == HandOverBusy::SetBusy     ? int16_t{1}
                         : busy == HandOverBusy::ClearBusy ? int16_t{0}
                                                           : h.Found.PlotHandOverBusy;
  if (!h.Write(out)) return HandOverResult::Failed;
  if (out.PlotHandOverBusy == 0)
    h.ClearHolder();
  else if (busy == HandOverBusy::SetBusy)
    h.MarkHolder();
  return HandOverResult::Written;
}

// Reads SetPlot.Stp under the lock and lets the lock go (a sender at its
// start). Nothing when the lock was not had within the wait or the file is
// missing or unreadable; *error says which. With `claim`, a busy mark found
// is this process's from now on (the sender a plot job started); where the
// mark named a holder that has ended, *staleHolder is that process (else 0),
// for the sender to say that the mark it takes was left behind.
std::optional<PlotHandOverRecord> ReadPlotHandOver(int32_t lockWaitMs, std::string* error, bool claim = false,
                                                   int32_t* staleHolder = nullptr);

// ---------------------------------------------------------- instance lock --

// A program's hold on its drive: an exclusive lock on Temp\<program>.lck of
// drive C, kept while the object lives. Not passed to programs started.
// Letting go removes the file, so an ended program leaves nothing in Temp.
class InstanceLock {
 public:
  InstanceLock() = default;
  InstanceLock(InstanceLock&& o) noexcept : fd_(o.fd_), file_(std::move(o.file_)) { o.fd_ = -1; }
  InstanceLock& operator=(InstanceLock&& o) noexcept;
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  ~InstanceLock() { Release(); }
  bool Held() const { return fd_ >= 0; }
  void Release();

 private:
  friend std::optional<InstanceLock> TakeInstanceLock(std::string_view program);
  int fd_ = -1;
  std::filesystem::path file_;  // the host file the lock is taken on
};

// Takes the instance lock of `program` ("Tamsu", "Vudo") on drive C. Nothing
// when another process holds it: that program is running on this drive.
// Without a Temp folder there are no work files to keep apart: the lock
// returned holds nothing.
std::optional<InstanceLock> TakeInstanceLock(std::string_view program);

}  // namespace platform
