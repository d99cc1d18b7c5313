// Serial ports: the settings text, bytes both ways through a pseudo-terminal
// pair standing for COM1, and the serial library's result codes.
#include "platform/serial.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SerialSettingsText, ParsesWhatTheLineCanSetAndRefusesTheRest) {
  const struct {
    const char* text;
    bool ok;
    int32_t rate;
    char parity;
    int16_t data, stop;
    const char* reason;  // a word the refusal must hold
  } kCases[] = {
      {"9600,N,7,2", true, 9600, 'N', 7, 2, ""},
      {"19200,e,8,1", true, 19200, 'E', 8, 1, ""},       // parity in either case
      {" 38400 , O , 5 , 1 ", true, 38400, 'O', 5, 1, ""},  // blanks around fields
      {"4800,M,6,2", true, 4800, 'M', 6, 2, ""},
      {"115200,S,8,1", true, 115200, 'S', 8, 1, ""},
      {"50,N,8,1", true, 50, 'N', 8, 1, ""},
      {"7200,N,8,1", false, 0, 0, 0, 0, "7200 baud cannot be set"},
      {"14400,N,8,1", false, 0, 0, 0, 0, "14400 baud"},
      {"9600,X,8,1", false, 0, 0, 0, 0, "parity"},
      {"9600,NN,8,1", false, 0, 0, 0, 0, "parity"},
      {"9600,N,4,1", false, 0, 0, 0, 0, "data bits"},
      {"9600,N,9,1", false, 0, 0, 0, 0, "data bits"},
      {"9600,N,8,1.5", false, 0, 0, 0, 0, "stop bits"},
      {"9600,N,8,3", false, 0, 0, 0, 0, "stop bits"},
      {"9600,N,8", false, 0, 0, 0, 0, "9600,N,7,2"},
      {"9600,N,8,1,0", false, 0, 0, 0, 0, "9600,N,7,2"},
      {"", false, 0, 0, 0, 0, "9600,N,7,2"},
      {"fast,N,8,1", false, 0, 0, 0, 0, "not a number"},
      {"-9600,N,8,1", false, 0, 0, 0, 0, "not a number"},
      {"99999999999,N,8,1", false, 0, 0, 0, 0, "not a number"},
  };
  for (const auto& k : kCases) {
    platform::SerialSettings s{1200, 'E', 6, 2};
    std::string error;
    EXPECT_EQ(platform::ParseSerialSettings(k.text, &s, &error), k.ok) << k.text;
    if (k.ok) {
      EXPECT_EQ(s.BaudRate, k.rate) << k.text;
      EXPECT_EQ(s.Parity, k.parity) << k.text;
      EXPECT_EQ(s.DataBits, k.data) << k.text;
      EXPECT_EQ(s.StopBits, k.stop) << k.text;
    } else {
      EXPECT_NE(error.find(k.reason), std::string::npos) << k.text << ": " << error;
      EXPECT_EQ(s.BaudRate, 1200) << "a refused text leaves the settings: " << k.text;
    }
  }
}

TEST(SerialDevices, ComPortsMapToDevicesBySetting) {
  unsetenv("PROTAMSU_COM2");
  EXPECT_EQ(platform::SerialDevicePath(1).string().substr(0, 9), "/dev/ttyS");
  EXPECT_EQ(platform::SerialDevicePath(2), "/dev/ttyS1");
  EXPECT_EQ(platform::SerialDevicePath(4), "/dev/ttyS3");
  setenv("PROTAMSU_COM2", "/dev/ttyUSB0", 1);
  EXPECT_EQ(platform::SerialDevicePath(2), "/dev/ttyUSB0");
  unsetenv("PROTAMSU_COM2");
  EXPECT_TRUE(platform::SerialDevicePath(0).empty());
  EXPECT_TRUE(platform::SerialDevicePath(5).empty());
}

// A pseudo-terminal pair: the far end (the plotter or digitizer) is the
// master; COM1 is set to the slave for the test.
struct PtyPair : ::testing::Test {
  int master = -1;
  void SetUp() override {
    master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    setenv("PROTAMSU_COM1", ::ptsname(master), 1);
  }
  void TearDown() override {
    unsetenv("PROTAMSU_COM1");
    if (master >= 0) ::close(master);
  }
  // What the far end received, waiting until `want` bytes came (2 s at most).
  std::string FarEndReads(size_t want) {
    std::string got;
    for (int tries = 0; got.size() < want && tries < 200; ++tries) {
      pollfd p{master, POLLIN, 0};
      if (::poll(&p, 1, 10) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::read(master, buf, sizeof buf);
      if (n > 0) got.append(buf, static_cast<size_t>(n));
    }
    return got;
  }
  void FarEndSends(std::string_view bytes) {
    ASSERT_EQ(::write(master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  // Waits until the port holds `want` bytes (2 s at most).
  static int32_t WaitForInput(platform::SerialPort& port, int32_t want) {
    for (int tries = 0; port.InBufferCount() < want && tries < 200; ++tries) ::usleep(10000);
    return port.InBufferCount();
  }
};

TEST_F(PtyPair, BytesGoBothWaysUnchanged) {
  platform::SerialPort com;
  ASSERT_TRUE(com.Open(1, "9600,N,8,1")) << com.LastError();
  EXPECT_EQ(com.Port(), 1);

  // Line ends and control bytes pass untranslated in both directions.
  const std::string toPlotter = "IN;SP1;PU0,0;\r\nPD100,100;\n\x13\x11\x03";
  EXPECT_EQ(com.Output(toPlotter, 1000), static_cast<int32_t>(toPlotter.size()));
  EXPECT_EQ(FarEndReads(toPlotter.size()), toPlotter);

  const std::string reply = "1000,500,0,0\r";
  FarEndSends(reply);
  EXPECT_EQ(WaitForInput(com, static_cast<int32_t>(reply.size())), static_cast<int32_t>(reply.size()));
  EXPECT_EQ(com.Input(), reply);
  EXPECT_EQ(com.InBufferCount(), 0);
  EXPECT_EQ(com.Input(), "") << "nothing waits: an empty text, no wait";

  // A new line setting applies to the open port.
  platform::SerialSettings s;
  ASSERT_TRUE(platform::ParseSerialSettings("19200,E,7,2", &s, nullptr));
  EXPECT_TRUE(com.SetLine(s)) << com.LastError();
  EXPECT_EQ(com.Settings().BaudRate, 19200);
  EXPECT_TRUE(com.SetFlowControl(true, true)) << com.LastError();
  EXPECT_TRUE(com.HardwareFlow());

  com.Close();
  EXPECT_FALSE(com.IsOpen());
  EXPECT_EQ(com.Output("x", 0), -1) << "a closed port takes nothing";
  EXPECT_EQ(com.Input(), "");
}

TEST_F(PtyPair, OutputStopsWhenItsTimeRunsOut) {
  platform::SerialPort com;
  ASSERT_TRUE(com.Open(1, "9600,N,8,1")) << com.LastError();
  // The far end reads nothing, so the line fills and the rest waits.
  const std::string lots(4 << 20, 'x');
  const int32_t n = com.Output(lots, 100);
  EXPECT_GT(n, 0);
  EXPECT_LT(n, static_cast<int32_t>(lots.size()));
}

TEST_F(PtyPair, OpenRefusesBadSettingsAndMissingDevices) {
  platform::SerialPort com;
  EXPECT_FALSE(com.Open(1, "7200,N,8,1"));
  EXPECT_NE(com.LastError().find("7200 baud"), std::string::npos) << com.LastError();
  EXPECT_FALSE(com.IsOpen());
  EXPECT_FALSE(com.Open(5, "9600,N,8,1"));
  EXPECT_NE(com.LastError().find("COM5"), std::string::npos) << com.LastError();
  setenv("PROTAMSU_COM3", "/nonexistent/tty", 1);
  EXPECT_FALSE(com.Open(3, "9600,N,8,1"));
  EXPECT_NE(com.LastError().find("/nonexistent/tty"), std::string::npos) << com.LastError();
  unsetenv("PROTAMSU_COM3");
  // A file that is no terminal is no serial port.
  setenv("PROTAMSU_COM3", "/dev/null", 1);
  EXPECT_FALSE(com.Open(3, "9600,N,8,1"));
  EXPECT_NE(com.LastError().find("not a serial device"), std::string::npos) << com.LastError();
  unsetenv("PROTAMSU_COM3");
}

// The port opened with its settings and the library's open followed by its
// line setting take a line alike, each time over on one device: a plot
// sender finds the line as another left it.
TEST_F(PtyPair, AnOpenWithItsSettingsTakesTheLineAsTheLibraryDoes) {
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_EQ(platform::sio_open(1), platform::kSioOk);
    EXPECT_EQ(platform::sio_ioctl(1, 12, 2 | 4), platform::kSioOk);  // 9600,N,7,2
    platform::sio_close(1);
    platform::SerialPort com;
    EXPECT_TRUE(com.Open(1, "9600,N,7,2")) << com.LastError();
  }
}

int gNotified = 0;
void CountNotify(int32_t port) { gNotified += port; }

TEST_F(PtyPair, SerialLibrarySendsReadsAndReportsItsCodes) {
  using namespace platform;
  ASSERT_EQ(sio_open(1), kSioOk);
  EXPECT_EQ(sio_open(1), kSioOpenFail) << "a port already open";
  EXPECT_EQ(sio_open(9), kSioOpenFail);
  EXPECT_EQ(sio_ioctl(2, 12, 0x03), kSioBadPort) << "a port not open";

  // 9600 baud, no parity, 7 data bits, 2 stop bits, as the sender sets it.
  EXPECT_EQ(sio_ioctl(1, 12, 0x00 | 0x02 | 0x04), kSioOk);
  EXPECT_EQ(sio_getbaud(1), 9600);
  EXPECT_EQ(sio_ioctl(1, 11, 0x03), kSioBadParameter) << "7200 has a row but cannot be set";
  EXPECT_EQ(sio_getbaud(1), 9600) << "a refused setting keeps the line";
  EXPECT_EQ(sio_ioctl(1, 20, 0x03), kSioBadParameter);
  EXPECT_EQ(sio_ioctl(1, 13, 0x10), kSioBadParameter) << "0x10 is no parity code";
  EXPECT_EQ(sio_ioctl(1, 13, 0x18 | 0x03), kSioOk);
  EXPECT_EQ(sio_getbaud(1), 19200);

  EXPECT_EQ(sio_flowctrl(1, 3), kSioOk);
  EXPECT_EQ(sio_RTS(1, 1), kSioRtsByHardware);
  EXPECT_EQ(sio_flowctrl(1, 12), kSioOk);
  EXPECT_EQ(sio_flowctrl(1, 0), kSioOk);
  EXPECT_EQ(sio_flowctrl(1, 16), kSioBadParameter);
  // A pseudo-terminal has no modem lines: the function is not there.
  const int32_t dtr = sio_DTR(1, 1);
  if (dtr != kSioOk) {
    EXPECT_EQ(dtr, kSioNotSupported);
    EXPECT_FALSE(SioErrorText(dtr).empty());
  }

  int32_t timeout = -1;
  EXPECT_EQ(sio_SetWriteTimeouts(1, 512), kSioOk);
  EXPECT_EQ(sio_GetWriteTimeouts(1, &timeout), kSioOk);
  EXPECT_EQ(timeout, 512);

  const std::string line = "PU0,0;PD100,0;";
  EXPECT_EQ(sio_write(1, line.data(), static_cast<int32_t>(line.size())), static_cast<int32_t>(line.size()));
  EXPECT_EQ(sio_putch(1, ';'), 1);
  EXPECT_EQ(sio_write(1, line.data(), 0), kSioNoData);
  EXPECT_EQ(FarEndReads(line.size() + 1), line + ";");

  gNotified = 0;
  EXPECT_EQ(sio_cnt_irq(1, CountNotify, 1), kSioOk);
  char buf[512];
  EXPECT_EQ(sio_read(1, buf, sizeof buf), 0) << "nothing sent yet";
  EXPECT_EQ(gNotified, 0);
  FarEndSends("\x13");  // XOFF
  for (int tries = 0; gNotified == 0 && tries < 200; ++tries) {
    ::usleep(10000);
    if (sio_read(1, buf, 0) < 0) break;  // a call of the library on the port, taking nothing
  }
  EXPECT_EQ(gNotified, 1) << "the routine hears of the byte on the next call";
  EXPECT_EQ(sio_read(1, buf, sizeof buf), 1);
  EXPECT_EQ(buf[0], 19);
  EXPECT_EQ(sio_cnt_irq(1, nullptr, 1), kSioOk);

  // With nothing read by the far end the line fills: a write that takes no
  // byte in its time reports the time-out.
  EXPECT_EQ(sio_SetWriteTimeouts(1, 0), kSioOk);
  const std::string lots(4 << 20, 'x');
  int32_t r = 0;
  for (int i = 0; i < 8 && r >= 0; ++i) r = sio_write(1, lots.data(), static_cast<int32_t>(lots.size()));
  EXPECT_EQ(r, kSioWriteTimeout);

  EXPECT_EQ(sio_close(1), kSioOk);
  EXPECT_EQ(sio_close(1), kSioBadPort);
  EXPECT_EQ(sio_write(1, line.data(), 1), kSioBadPort);
}

TEST(SerialLibrary, EveryResultCodeHasItsText) {
  for (int32_t code = -12; code <= -1; ++code) {
    const std::string text = platform::SioErrorText(code);
    EXPECT_FALSE(text.empty()) << code;
    if (code == -3) EXPECT_NE(text.find("-3"), std::string::npos) << "-3 has no text of its own";
    else EXPECT_EQ(text.find("Unknown"), std::string::npos) << code;
  }
  EXPECT_NE(platform::SioErrorText(-13).find("-13"), std::string::npos);
  EXPECT_EQ(platform::SioBaudRate(0), 50);
  EXPECT_EQ(platform::SioBaudRate(11), 7200);
  EXPECT_EQ(platform::SioBaudRate(19), 921600);
  EXPECT_EQ(platform::SioBaudRate(20), 0);
}

}  // namespace
