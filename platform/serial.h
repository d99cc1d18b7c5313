// platform/serial: the serial ports. Stands where the serial-port control
// (digitizer, plotter paper query, Drovix) and the sender's serial library
// (the sio_ calls of Tolvane) stood.
//
// COM1 to COM4 are devices of this machine: PROTAMSU_COM<n> names the
// device of COM<n>, else it is /dev/ttyS<n-1>. termios does the work; a port
// is opened raw (no echo, no line editing, no translation of line ends),
// without becoming the controlling terminal, and reads never block.
//
// The settings text, as the settings files keep it: "rate,parity,data,stop"
//   rate    a bit rate this machine's serial driver can set (50 ... 4000000;
//           7200, 14400, 28800, 56000 and the like cannot be set and are
//           refused by name)
//   parity  N none, E even, O odd, M mark, S space (either case)
//   data    5 to 8 data bits
//   stop    1 or 2 stop bits (1.5 cannot be set)
// for example "9600,N,7,2". Blanks around a field are allowed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int32_t kFirstSerialPort = 1;  // COM1
inline constexpr int32_t kLastSerialPort = 4;   // COM4

struct SerialSettings {
  int32_t BaudRate = 9600;  // bits per second
  char Parity = 'N';        // N, E, O, M or S
  int16_t DataBits = 8;     // 5 to 8
  int16_t StopBits = 1;     // 1 or 2
};

// Parses a settings text. False with the reason in *error (naming the field
// and what can be set) when the text is not one this machine can set;
// *settings is then unchanged.
bool ParseSerialSettings(std::string_view text, SerialSettings* settings, std::string* error);

// The device of COM<port>; empty for a port outside COM1 to COM4.
std::filesystem::path SerialDevicePath(int32_t port);

// The modem lines a port can read.
enum class ModemLine : uint8_t { Cts, Dsr, Cd };

// One open serial port. Every call on a closed port fails (false, -1, 0 or
// an empty text) and does nothing. A failure leaves its reason in
// LastError() and the system's error number in LastSystemError().
class SerialPort {
 public:
  SerialPort() = default;
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;
  ~SerialPort() { Close(); }

  // Opens COM<port> and sets its line to the settings text; an open port is
  // closed first. On failure the port stays closed.
  bool Open(int32_t port, std::string_view settings);
  bool IsOpen() const { return fd_ >= 0; }
  int32_t Port() const { return port_; }
  const SerialSettings& Settings() const { return settings_; }
  // Sets the line of the open port; on failure the line keeps its settings.
  bool SetLine(const SerialSettings& settings);
  // RTS/CTS (hardware) and XON/XOFF (software) flow control, each on or off.
  bool SetFlowControl(bool rtsCts, bool xonXoff);
  bool HardwareFlow() const { return rtsCts_; }

  // Bytes received and not yet taken.
  int32_t InBufferCount();
  // Takes every byte waiting (an empty text when none).
  std::string Input();
  // Takes at most `length` waiting bytes into buffer; the count taken, 0 when
  // none waits, -1 on failure.
  int32_t Read(char* buffer, int32_t length);
  // Sends bytes, waiting at most timeoutMs for the line to take them (0: no
  // wait). Returns the count the line took, which is less than the length
  // when the time ran out; -1 on failure.
  int32_t Output(std::string_view bytes, int32_t timeoutMs);

  // The output lines.
  bool SetDtr(bool on);
  bool SetRts(bool on);
  // A modem line's state; false when it is off or cannot be read (a device
  // without modem lines, such as a pseudo-terminal).
  bool Holding(ModemLine line);
  // Whether the device reports its modem lines at all. A pseudo-terminal or
  // a converter without them cannot: false, with the port, its device and
  // the system's reason in LastError().
  bool ModemLinesReadable();

  void Close();
  const std::string& LastError() const { return lastError_; }
  int32_t LastSystemError() const { return lastErrno_; }

 private:
  bool Fail(std::string why, int error);
  bool SetModemBit(int bit, bool on, const char* name);

  int fd_ = -1;
  int32_t port_ = 0;
  SerialSettings settings_;
  bool rtsCts_ = false;
  bool xonXoff_ = false;
  std::string lastError_;
  int32_t lastErrno_ = 0;
};

// ------------------------------------------------------ serial library --
//
// The sender's serial library, on SerialPort. Ports are known by their COM
// number, as the library knew them: a port opened by one routine is used by
// the next through that number, so the open ports are one table of the
// process (each sender is a process of its own). Every routine returns
// kSioOk (0) or a count on success and one of the negative codes below on
// failure; SioErrorText gives the text a sender shows.
//
// Line codes of sio_ioctl: the baud code is a row of the rate table
// (0 = 50 ... 11 = 7200 ... 19 = 921600 bits per second); the mode is the
// data-bits code (0..3 = 5..8 bits) OR the stop-bits code (0 one, 4 two)
// OR the parity code (0x00 none, 0x08 odd, 0x18 even, 0x28 mark, 0x38 space).
// Flow modes of sio_flowctrl: 1 CTS and 2 RTS flow control (3 both: RTS/CTS),
// 4 and 8 XON/XOFF on output and input (12 both).

inline constexpr int32_t kSioOk = 0;
inline constexpr int32_t kSioBadPort = -1;         // no such port, or not open
inline constexpr int32_t kSioOutControl = -2;      // the port's lines cannot be controlled
inline constexpr int32_t kSioNoData = -4;          // nothing to read or to write
inline constexpr int32_t kSioOpenFail = -5;        // no such device, or the port is open
inline constexpr int32_t kSioRtsByHardware = -6;   // RTS is held by RTS/CTS flow control
inline constexpr int32_t kSioBadParameter = -7;    // a code outside its table, or a rate that cannot be set
inline constexpr int32_t kSioSystemFail = -8;      // the system refused; its text in SioErrorText
inline constexpr int32_t kSioNotSupported = -9;    // the device lacks the function
inline constexpr int32_t kSioFail = -10;           // the call failed for another reason
inline constexpr int32_t kSioAbortWrite = -11;     // a blocked write was given up
inline constexpr int32_t kSioWriteTimeout = -12;   // the write time ran out before a byte was taken

// Called, on the caller's thread, from the library's next call on the port
// once `count` bytes wait (sio_cnt_irq).
using SioCountRoutine = void (*)(int32_t port);

int32_t sio_open(int32_t port);  // opened at 9600,N,8,1 until sio_ioctl
int32_t sio_close(int32_t port);
int32_t sio_ioctl(int32_t port, int32_t baudCode, int32_t mode);
int32_t sio_flowctrl(int32_t port, int32_t mode);
int32_t sio_DTR(int32_t port, int32_t on);
int32_t sio_RTS(int32_t port, int32_t on);
int32_t sio_SetWriteTimeouts(int32_t port, int32_t milliseconds);  // 0: a write takes what it can at once
int32_t sio_GetWriteTimeouts(int32_t port, int32_t* milliseconds);
// Bytes taken (fewer than length when the write time ran out), or
// kSioWriteTimeout when none was taken in that time.
int32_t sio_write(int32_t port, const char* buffer, int32_t length);
// 1 when the character was taken, 0 when the line could not take it now.
int32_t sio_putch(int32_t port, int32_t character);
// Bytes read, 0 when none waits.
int32_t sio_read(int32_t port, char* buffer, int32_t length);
int32_t sio_getbaud(int32_t port);  // bits per second
// Registers routine for `count` bytes; a null routine removes it.
int32_t sio_cnt_irq(int32_t port, SioCountRoutine routine, int32_t count);

// The text of a result code ("Unknown serial result -3" for a code without
// one). For kSioSystemFail it is the system's text of the last failure of
// the library on this thread.
std::string SioErrorText(int32_t code);
// Why the last sio_open of this thread failed: the port, its device and the
// system's reason ("" after a successful open).
const std::string& SioOpenErrorText();

// The rate of a baud code of sio_ioctl; 0 for a code outside the table.
int32_t SioBaudRate(int32_t baudCode);

}  // namespace platform
