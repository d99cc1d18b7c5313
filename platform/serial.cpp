// platform/serial: serial ports on termios and the sender's serial library
// on them. The contract is in serial.h.
#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace platform {

namespace {

struct Rate {
  int32_t bits;
  speed_t speed;
};
// The rates the serial driver sets.
constexpr Rate kRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

const Rate* FindRate(int32_t bits) {
  for (const Rate& r : kRates)
    if (r.bits == bits) return &r;
  return nullptr;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// A whole number of at most 9 digits; false for anything else.
bool WholeNumber(std::string_view s, int32_t* value) {
  if (s.empty() || s.size() > 9) return false;
  int32_t v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  *value = v;
  return true;
}

}  // namespace

bool ParseSerialSettings(std::string_view text, SerialSettings* settings, std::string* error) {
  const auto fail = [&](std::string why) {
    if (error) *error = "Serial settings \"" + std::string(text) + "\": " + why;
    return false;
  };
  std::array<std::string_view, 4> f;
  size_t n = 0;
  for (std::string_view rest = text;; ++n) {
    const size_t comma = rest.find(',');
    if (n == f.size()) return fail("expected rate, parity, data bits and stop bits, as in 9600,N,7,2");
    f[n] = Trim(rest.substr(0, comma));
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  if (n != f.size() - 1) return fail("expected rate, parity, data bits and stop bits, as in 9600,N,7,2");

  SerialSettings s;
  if (!WholeNumber(f[0], &s.BaudRate)) return fail("the rate \"" + std::string(f[0]) + "\" is not a number");
  if (!FindRate(s.BaudRate))
    return fail(std::string(f[0]) + " baud cannot be set on the serial ports of this machine");
  if (f[1].size() != 1 || !std::strchr("NEOMS", std::toupper(static_cast<unsigned char>(f[1][0]))))
    return fail("the parity \"" + std::string(f[1]) + "\" is none of N, E, O, M, S");
  s.Parity = static_cast<char>(std::toupper(static_cast<unsigned char>(f[1][0])));
  int32_t data = 0, stop = 0;
  if (!WholeNumber(f[2], &data) || data < 5 || data > 8)
    return fail("the data bits \"" + std::string(f[2]) + "\" are not 5 to 8");
  if (!WholeNumber(f[3], &stop) || (stop != 1 && stop != 2))
    return fail("the stop bits \"" + std::string(f[3]) + "\" are not 1 or 2");
  s.DataBits = static_cast<int16_t>(data);
  s.StopBits = static_cast<int16_t>(stop);
  *settings = s;
  return true;
}

std::filesystem::path SerialDevicePath(int32_t port) {
  if (port < kFirstSerialPort || port > kLastSerialPort) return {};
  const std::string variable = "PROTAMSU_COM" + std::to_string(port);
  if (const char* v = std::getenv(variable.c_str()); v && *v) return v;
  return "/dev/ttyS" + std::to_string(port - 1);
}

// ------------------------------------------------------------- the port --

bool SerialPort::Fail(std::string why, int error) {
  lastErrno_ = error;
  lastError_ = std::move(why);
  if (error != 0) lastError_ += std::string(": ") + std::strerror(error);
  return false;
}

bool SerialPort::Open(int32_t port, std::string_view settings) {
  Close();
  SerialSettings s;
  std::string why;
  if (!ParseSerialSettings(settings, &s, &why)) return Fail(why, 0);
  const std::filesystem::path device = SerialDevicePath(port);
  if (device.empty()) return Fail("COM" + std::to_string(port) + " is not a serial port (COM1 to COM4)", 0);
  const int fd = ::open(device.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return Fail("COM" + std::to_string(port) + " (" + device.string() + ") cannot be opened", errno);
  termios t{};
  if (::tcgetattr(fd, &t) != 0) {
    const int e = errno;
    ::close(fd);
    return Fail("COM" + std::to_string(port) + " (" + device.string() + ") is not a serial device", e);
  }
  ::ioctl(fd, TIOCEXCL);  // keep other programs off the port while it is ours; a device may not offer it
  ::cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~CRTSCTS;
  t.c_iflag &= ~(IXON | IXOFF | IXANY);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  if (::tcsetattr(fd, TCSANOW, &t) != 0) {
    const int e = errno;
    ::close(fd);
    return Fail("COM" + std::to_string(port) + " cannot be set up", e);
  }
  fd_ = fd;
  port_ = port;
  rtsCts_ = xonXoff_ = false;
  // Every port starts at 9600,N,8,1 and is then set to its settings, as the
  // serial library's open and line setting do: whichever way a sender opens
  // a line, the device sees the same changes and takes or refuses them
  // alike (a pseudo-terminal refuses a change it cannot make at all).
  if (!SetLine(SerialSettings{}) || !SetLine(s)) {
    const std::string keep = lastError_;
    const int32_t keepErrno = lastErrno_;
    Close();
    lastError_ = keep;
    lastErrno_ = keepErrno;
    return false;
  }
  ::tcflush(fd_, TCIOFLUSH);  // nothing left over from whoever had the port before
  return true;
}

bool SerialPort::SetLine(const SerialSettings& s) {
  if (fd_ < 0) return Fail("The serial port is not open", 0);
  const Rate* rate = FindRate(s.BaudRate);
  if (!rate) return Fail(std::to_string(s.BaudRate) + " baud cannot be set on the serial ports of this machine", 0);
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return Fail("COM" + std::to_string(port_) + " cannot be read", errno);
  t.c_cflag &= ~(CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
  static constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  if (s.DataBits < 5 || s.DataBits > 8) return Fail("Data bits must be 5 to 8", 0);
  t.c_cflag |= kSizes[s.DataBits - 5];
  if (s.StopBits == 2) t.c_cflag |= CSTOPB;
  switch (s.Parity) {
    case 'N': break;
    case 'E': t.c_cflag |= PARENB; break;
    case 'O': t.c_cflag |= PARENB | PARODD; break;
    case 'M': t.c_cflag |= PARENB | CMSPAR | PARODD; break;
    case 'S': t.c_cflag |= PARENB | CMSPAR; break;
    default: return Fail(std::string("The parity ") + s.Parity + " is none of N, E, O, M, S", 0);
  }
  ::cfsetispeed(&t, rate->speed);
  ::cfsetospeed(&t, rate->speed);
  if (::tcsetattr(fd_, TCSANOW, &t) != 0) return Fail("COM" + std::to_string(port_) + " refused its settings", errno);
  settings_ = s;
  return true;
}

bool SerialPort::SetFlowControl(bool rtsCts, bool xonXoff) {
  if (fd_ < 0) return Fail("The serial port is not open", 0);
  termios t{};
  if (::tcgetattr(fd_, &t) != 0) return Fail("COM" + std::to_string(port_) + " cannot be read", errno);
  if (rtsCts) t.c_cflag |= CRTSCTS;
  else t.c_cflag &= ~CRTSCTS;
  if (xonXoff) t.c_iflag |= IXON | IXOFF;
  else t.c_iflag &= ~(IXON | IXOFF);
  t.c_iflag &= ~IXANY;
  if (::tcsetattr(fd_, TCSANOW, &t) != 0)
    return Fail("COM" + std::to_string(port_) + " refused its flow control", errno);
  rtsCts_ = rtsCts;
  xonXoff_ = xonXoff;
  return true;
}

int32_t SerialPort::InBufferCount() {
  if (fd_ < 0) return 0;
  int n = 0;
  if (::ioctl(fd_, FIONREAD, &n) != 0) {
    Fail("COM" + std::to_string(port_) + " cannot be read", errno);
    return 0;
  }
  return n;
}

int32_t SerialPort::Read(char* buffer, int32_t length) {
  if (fd_ < 0) {
    Fail("The serial port is not open", 0);
    return -1;
  }
  if (length <= 0) return 0;
  const ssize_t n = ::read(fd_, buffer, static_cast<size_t>(length));
  if (n >= 0) return static_cast<int32_t>(n);
  if (errno == EAGAIN || errno == EINTR) return 0;
  Fail("COM" + std::to_string(port_) + " cannot be read", errno);
  return -1;
}

std::string SerialPort::Input() {
  std::string in;
  char buf[4096];
  for (int32_t n; (n = Read(buf, sizeof buf)) > 0;) in.append(buf, static_cast<size_t>(n));
  return in;
}

int32_t SerialPort::Output(std::string_view bytes, int32_t timeoutMs) {
  if (fd_ < 0) {
    Fail("The serial port is not open", 0);
    return -1;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs > 0 ? timeoutMs : 0);
  size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::write(fd_, bytes.data() + sent, bytes.size() - sent);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) {
      Fail("COM" + std::to_string(port_) + " cannot be written", errno);
      return sent > 0 ? static_cast<int32_t>(sent) : -1;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{fd_, POLLOUT, 0};
    ::poll(&p, 1, static_cast<int>(left));
  }
  return static_cast<int32_t>(sent);
}

bool SerialPort::SetModemBit(int bit, bool on, const char* name) {
  if (fd_ < 0) return Fail("The serial port is not open", 0);
  if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bit) != 0)
    return Fail(std::string("The ") + name + " line of COM" + std::to_string(port_) + " cannot be set", errno);
  return true;
}

bool SerialPort::SetDtr(bool on) { return SetModemBit(TIOCM_DTR, on, "DTR"); }
bool SerialPort::SetRts(bool on) { return SetModemBit(TIOCM_RTS, on, "RTS"); }

bool SerialPort::Holding(ModemLine line) {
  int bits = 0;
  if (fd_ < 0 || ::ioctl(fd_, TIOCMGET, &bits) != 0) return false;
  switch (line) {
    case ModemLine::Cts: return (bits & TIOCM_CTS) != 0;
    case ModemLine::Dsr: return (bits & TIOCM_DSR) != 0;
    case ModemLine::Cd: return (bits & TIOCM_CD) != 0;
  }
  return false;
}

bool SerialPort::ModemLinesReadable() {
  if (fd_ < 0) return Fail("The serial port is not open", 0);
  int bits = 0;
  if (::ioctl(fd_, TIOCMGET, &bits) == 0) return true;
  return Fail("The modem lines of COM" + std::to_string(port_) + " (" + SerialDevicePath(port_).string() +
                  ") cannot be read",
              errno);
}

void SerialPort::Close() {
  if (fd_ < 0) return;
  ::close(fd_);
  fd_ = -1;
  port_ = 0;
  rtsCts_ = xonXoff_ = false;
}

// ------------------------------------------------------ serial library --

namespace {

// The rows of the library's rate table; 7200 has a row but cannot be set.
constexpr int32_t kSioRates[] = {50,   75,   110,  134,   150,   300,   600,   1200,   1800,   2400,
                                 4800, 7200, 9600, 19200, 38400, 57600, 115200, 230400, 460800, 921600};

struct SioPort {
  SerialPort line;
  int32_t writeTimeoutMs = 5000;  // until the sender sets its own: a stalled plotter does not hang it
  SioCountRoutine routine = nullptr;
  int32_t count = 1;
};

// The process's open ports, by COM number.
std::array<std::unique_ptr<SioPort>, kLastSerialPort + 1> gSioPorts;
thread_local int32_t gSioSystemError = 0;
thread_local std::string gSioOpenError;

SioPort* OpenSioPort(int32_t port) {
  if (port < kFirstSerialPort || port > kLastSerialPort) return nullptr;
  return gSioPorts[static_cast<size_t>(port)].get();
}

int32_t SystemFail(const SerialPort& line) {
  gSioSystemError = line.LastSystemError();
  return kSioSystemFail;
}

// Calls the registered routine once its count of bytes waits.
void NotifyReceived(int32_t port, SioPort& s) {
  if (s.routine && s.line.InBufferCount() >= s.count) s.routine(port);
}

}  // namespace

int32_t SioBaudRate(int32_t baudCode) {
  if (baudCode < 0 || baudCode >= static_cast<int32_t>(std::size(kSioRates))) return 0;
  return kSioRates[baudCode];
}

int32_t sio_open(int32_t port) {
  gSioOpenError.clear();
  if (port < kFirstSerialPort || port > kLastSerialPort) {
    gSioOpenError = "COM" + std::to_string(port) + " is not a serial port (COM1 to COM4)";
    return kSioOpenFail;
  }
  if (OpenSioPort(port)) {
    gSioOpenError = "COM" + std::to_string(port) + " is already open";
    return kSioOpenFail;
  }
  auto s = std::make_unique<SioPort>();
  if (!s->line.Open(port, "9600,N,8,1")) {
    gSioSystemError = s->line.LastSystemError();
    gSioOpenError = s->line.LastError();
    return kSioOpenFail;
  }
  gSioPorts[static_cast<size_t>(port)] = std::move(s);
  return kSioOk;
}

int32_t sio_close(int32_t port) {
  if (!OpenSioPort(port)) return kSioBadPort;
  gSioPorts[static_cast<size_t>(port)].reset();
  return kSioOk;
}

int32_t sio_ioctl(int32_t port, int32_t baudCode, int32_t mode) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  static constexpr char kParity[] = {'N', 'O', 'N', 'E', 'N', 'M', 'N', 'S'};  // by mode bits 3 to 5
  const int32_t parityBits = mode & 0x38;
  const bool knownParity = parityBits == 0x00 || parityBits == 0x08 || parityBits == 0x18 || parityBits == 0x28 ||
                           parityBits == 0x38;
  const int32_t rate = SioBaudRate(baudCode);
  if (rate == 0 || !knownParity || (mode & ~0x3F) != 0 || !FindRate(rate)) return kSioBadParameter;
  SerialSettings t;
  t.BaudRate = rate;
  t.DataBits = static_cast<int16_t>(5 + (mode & 3));
  t.StopBits = (mode & 4) ? 2 : 1;
  t.Parity = kParity[parityBits >> 3];
  return s->line.SetLine(t) ? kSioOk : SystemFail(s->line);
}

int32_t sio_flowctrl(int32_t port, int32_t mode) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  if ((mode & ~0x0F) != 0) return kSioBadParameter;
  // The line sets both directions together: either bit asks for the pair.
  return s->line.SetFlowControl((mode & 3) != 0, (mode & 12) != 0) ? kSioOk : SystemFail(s->line);
}

// A device without modem lines (a pseudo-terminal, some adapters) lacks the
// function rather than refusing it.
static int32_t ModemLineFail(const SerialPort& line) {
  const int e = line.LastSystemError();
  return e == ENOTTY || e == EINVAL ? kSioNotSupported : SystemFail(line);
}

int32_t sio_DTR(int32_t port, int32_t on) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  return s->line.SetDtr(on != 0) ? kSioOk : ModemLineFail(s->line);
}

int32_t sio_RTS(int32_t port, int32_t on) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  if (s->line.HardwareFlow()) return kSioRtsByHardware;
  return s->line.SetRts(on != 0) ? kSioOk : ModemLineFail(s->line);
}

int32_t sio_SetWriteTimeouts(int32_t port, int32_t milliseconds) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  if (milliseconds < 0) return kSioBadParameter;
  s->writeTimeoutMs = milliseconds;
  return kSioOk;
}

int32_t sio_GetWriteTimeouts(int32_t port, int32_t* milliseconds) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  if (!milliseconds) return kSioBadParameter;
  *milliseconds = s->writeTimeoutMs;
  return kSioOk;
}

int32_t sio_write(int32_t port, const char* buffer, int32_t length) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  if (!buffer || length < 0) return kSioBadParameter;
  if (length == 0) return kSioNoData;
  NotifyReceived(port, *s);
  const int32_t n = s->line.Output(std::string_view(buffer, static_cast<size_t>(length)), s->writeTimeoutMs);
  if (n < 0) return SystemFail(s->line);
  return n == 0 ? kSioWriteTimeout : n;
}

int32_t sio_putch(int32_t port, int32_t character) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  if (character < 0 || character > 255) return kSioBadParameter;
  NotifyReceived(port, *s);
  const char c = static_cast<char>(character);
  const int32_t n = s->line.Output(std::string_view(&c, 1), 0);
  return n < 0 ? SystemFail(s->line) : n;
}

int32_t sio_read(int32_t port, char* buffer, int32_t length) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  if (!buffer || length < 0) return kSioBadParameter;
  NotifyReceived(port, *s);
  const int32_t n = s->line.Read(buffer, length);
  return n < 0 ? SystemFail(s->line) : n;
}

int32_t sio_getbaud(int32_t port) {
  SioPort* s = OpenSioPort(port);
  return s ? s->line.Settings().BaudRate : kSioBadPort;
}

int32_t sio_cnt_irq(int32_t port, SioCountRoutine routine, int32_t count) {
  SioPort* s = OpenSioPort(port);
  if (!s) return kSioBadPort;
  if (routine && count < 1) return kSioBadParameter;
  s->routine = routine;
  s->count = count;
  return kSioOk;
}

const std::string& SioOpenErrorText() { return gSioOpenError; }

std::string SioErrorText(int32_t code) {
  switch (code) {
    case kSioOk: return "No error";
    case kSioBadPort: return "The port does not exist or is not open";
    case kSioOutControl: return "The port's control lines cannot be set";
    case kSioNoData: return "There is nothing to read, or nothing was given to write";
    case kSioOpenFail: return "The port does not exist or is already open";
    case kSioRtsByHardware: return "RTS cannot be set while RTS/CTS flow control holds it";
    case kSioBadParameter: return "A setting is outside what the port can take";
    case kSioSystemFail:
      return gSioSystemError != 0 ? std::string(std::strerror(gSioSystemError)) : "The system refused the call";
    case kSioNotSupported: return "The port does not offer this function";
    case kSioFail: return "The serial call failed";
    case kSioAbortWrite: return "A blocked write was given up";
    case kSioWriteTimeout: return "The write time ran out before the port took the data";
    default: return "Unknown serial result " + std::to_string(code);
  }
}

}  // namespace platform
