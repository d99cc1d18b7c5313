// testing: the tablet's side of a pseudo-terminal standing for the tablet's
// port. The program empties the port's input when it sets the line up,
// which takes the line out of the canonical mode a fresh one is in; records
// written before that are lost, so they go out just after.
//
//   CanonicalLine(master);
//   std::thread tablet = SendOnceSetUp(master, "00010,00400,1\r\n");
//   ... the click that opens the port ...
//   tablet.join();
#pragma once

#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <utility>

namespace protamsu::testing {

// The line put back in the canonical mode, so that the program's set-up is
// seen when it takes the line out of it.
inline void CanonicalLine(int master) {
  termios tty{};
  ::tcgetattr(master, &tty);
  tty.c_lflag |= ICANON;
  ::tcsetattr(master, TCSANOW, &tty);
}

// The tablet sends `records` once the program has set the line up (it
// leaves the canonical mode), a moment after.
inline std::thread SendOnceSetUp(int master, std::string records) {
  return std::thread([master, records = std::move(records)] {
    for (int i = 0; i < 2000; ++i) {
      termios now{};
      ::tcgetattr(master, &now);
      if ((now.c_lflag & ICANON) == 0) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    (void)!::write(master, records.data(), records.size());
  });
}

}  // namespace protamsu::testing
