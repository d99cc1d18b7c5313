// senders/tolvane: the serial plot sender, shared by its two programs:
// `tolvane`, which the plot jobs start to send one stream at once, and
// `dora`, which sends what its user chooses. Both keep the port set-up in
// PortConfig, read and write it in ComConfig.Stp (three lines of eight
// whole numbers), open the port through the serial library (sio_ calls of
// platform/serial) and send a plot stream line by line without its line
// ends.
//
// Sending is checked: a line goes in writes of at most 512 bytes, the rest
// of a short write follows, and a failed write ends the send with its text.
// With Add Check the sender itself paces the line: before each character it
// reads what the plotter sent, holds the character while the plotter's last
// byte is XOFF (19), and gives up after 60 s without XON.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace tolvane {

inline constexpr std::string_view kComConfigFile = "C:\\ProTamsu\\DazEdev\\Dora\\ComConfig.Stp";
inline constexpr std::string_view kDefaultStream = "C:\\ProTamsu\\DazEdev\\Dora\\Current.Plt";
inline constexpr std::string_view kAppName = "Tolvane";
inline constexpr char kXoff = 19;
inline constexpr int32_t kHoldLimitMs = 60000;  // the longest a plotter may hold the sender with XOFF
inline constexpr int32_t kLineBuffer = 512;
inline constexpr int64_t kMaxConfigBytes = 4096;  // three lines of eight short numbers, with room

// The port set-up; the codes always follow from the table rows.
struct PortConfig {
  int32_t Port = 0;
  int16_t BaudCode = 0, ParityCode = 0, DataBitsCode = 0, StopBitsCode = 0;
  int16_t BaudIndex = 0, ParityIndex = 0, DataBitsIndex = 0, StopBitsIndex = 0;
  int16_t HardwareFlow = 0, SoftwareFlow = 0, DtrState = 0, RtsState = 0, AddCheck = 0;
  bool operator==(const PortConfig&) const = default;
};

// The rows of the settings lists and their library codes.
inline constexpr std::array<std::string_view, 20> kBaudTexts = {
    "50",   "75",   "110",  "134",   "150",   "300",   "600",    "1200",   "1800",   "2400",
    "4800", "7200", "9600", "19200", "38400", "57600", "115200", "230400", "460800", "921600"};
inline constexpr std::array<std::string_view, 5> kParityTexts = {"None", "Even", "Odd", "Mark", "Space"};
inline constexpr std::array<int16_t, 5> kParityCodes = {0, 24, 8, 40, 56};
inline constexpr std::array<std::string_view, 4> kDataBitsTexts = {"5", "6", "7", "8"};
inline constexpr std::array<std::string_view, 2> kStopBitsTexts = {"1", "2"};
inline constexpr std::array<int16_t, 2> kStopBitsCodes = {0, 4};

// Sets the four code fields from their rows.
void SetCodesFromRows(PortConfig& c);

// Reads ComConfig.Stp (a host or Windows path) into c. Reading stops at the
// first value that is missing, not a whole number or outside its table, and
// keeps what was read; false when the file could not be read whole, with
// the file, the line and the value in *why (empty for a missing file: a
// port not set up yet). A file that is not a regular one, or far longer than
// a set-up, is refused before it is read; a UTF-8 mark at its start is
// passed over.
bool LoadConfig(PortConfig& c, std::string_view path = kComConfigFile, std::string* why = nullptr);
// The text of ComConfig.Stp for c, and writing it (false with *error).
std::string ConfigText(const PortConfig& c);
bool SaveConfig(const PortConfig& c, std::string* error, std::string_view path = kComConfigFile);

// Takes the fields of a settings text ("9600,N,7,2") it knows onto the rows:
// a rate of the list but 7200 (which the line cannot be set to), parity
// N E O M S, 5 to 8 data bits, 1 or 2 stop bits; a field it does not know
// keeps its row. Then the codes follow.
void ApplySettingsText(PortConfig& c, std::string_view text);

// What a sender tells its user (a message box of the given title).
using Notify = void (*)(std::string_view title, std::string_view text);

// The text a library result shows ("Unknown Error:-3" without a text).
std::string PortErrorText(int32_t code);

// One sender's open port.
class Sender {
 public:
  Sender(PortConfig& config, Notify notify) : c_(config), notify_(notify) {}
  ~Sender() { ClosePort(); }
  // Opens and sets up the port; on failure one message was given and the
  // port is closed.
  bool OpenPort();
  bool ApplyPortSettings();
  void ClosePort();
  bool IsOpen() const { return open_; }
  // Sends the text file `path` (Windows or host path); false after a message
  // saying why.
  bool SendPlotFile(std::string_view path);
  // The window title: the name, and the line while the port is open.
  std::string Status() const;
  // One character typed at the terminal, sent as it is (nothing while the
  // port is closed).
  void PutChar(unsigned char ch);

 private:
  bool PortFailed(const char* routine, int32_t code);
  bool SendLine(std::string_view line);
  bool SendPaced(std::string_view line);

  PortConfig& c_;
  Notify notify_;
  bool open_ = false;
  char lastReceived_ = 0;
};

// The parts of a Windows path: the text after its last backslash (all of
// it without one), and the text up to and including it ("" without one).
std::string FileNamePart(std::string_view path);
std::string FolderPart(std::string_view path);

// The automatic send of `tolvane`: the stream `streamPath` (empty: the
// default), to the port and settings of the hand-over file; the busy flag
// is cleared on every way out. Returns the exit code.
int RunTolvane(std::string_view streamPath, Notify notify);

}  // namespace tolvane
