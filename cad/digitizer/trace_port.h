// cad/digitizer: the port of the tracing device (the trace palette's DigCom)
// and the records it sends while a curve is traced.
//
// The device's record format (DigitizerRecordFormat of TraceInputSetup) is a
// template: the places of "X", "Y" and "F" (case counts) are the X field,
// the Y field and the button field, read from each letter's first place for
// as many places as the letter occurs; any lower-case "s" widens the X and Y
// fields by one place to the left, for their signs. A record ends in CR LF.
// Positions are device counts: X / Scale, Y / Scale in drawing units, less
// the tablet frame's offset. The button field is looked up in the trace
// button table; entry i is the key "0".."9", "A".."F" of hexadecimal digit i.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "cad/digitizer/digitizer_state.h"

namespace tamsu {
struct Program;
}

namespace tamsu::digitizer {

inline constexpr int16_t kMsgPortNotOpened = 27;  // the device's port cannot be opened

// The layout a record format gives, with counts per drawing unit =
// resolution (lines per inch) x unitFactor / 25.4.
DigitizerRecordLayout BuildRecordLayout(std::string_view format, int16_t resolution, float unitFactor);

// One record of the tracing device (its end characters included) cut by
// the layout: the position in drawing units and the key of its button
// (buttons: the table's entries 0 .. mode \ 10). False for a button of no
// key; a field that holds no number raises error 13 (vb::Error).
bool CutTraceRecord(const DigitizerRecordLayout& layout, std::string_view record,
                    const std::array<std::string, 16>& buttons, int16_t buttonMode, float& x, float& y,
                    std::string& key, std::string* raw = nullptr);

// Opens the tracing device's port (TraceInputSetup: COM<code \ 10> with its
// settings), sends "P" and builds the record layout. result 0 on success;
// 1 after message 27 (the port closed again).
void OpenTraceDigitizerPort(Program& p, int16_t& result);

// While BusyMode is 3: waits, letting window events run, for the next whole
// record and puts its position into StepX, StepY of step 1 and its key into
// StepText of step 1, shown in InfoMess ("Button:" raw code "|" key, and
// X,Y) in its pick-details view; a record whose button is not in the table
// is passed over. Otherwise it closes the port. A port that fails or closes while it
// waits, or a field that holds no number, raises the error (vb::Error).
void ReadTraceDigitizerRecord(Program& p);

// Closes the port when it is open; while a trace is taken with the mouse
// (MouseTraceActive) it only ends that.
void CloseTraceDigitizerPort(Program& p);

// Opens the tablet's port (DigitizerSetup: COM<code \ 10> with its
// settings) and builds the record layout from its template. result 0 on
// success; 1 after message 27 (the port closed again).
void OpenDigitizerPort(Program& p, int16_t& result);

// Closes the tablet's port when it is open; while a trace is taken with the
// mouse it only ends that.
void CloseDigitizerPort(Program& p);

// The end of BusyMode 3 (Esc): a running trace's device closed as above,
// otherwise the tablet's port.
void EndDigitizing(Program& p);

}  // namespace tamsu::digitizer
