// cad/pieces: recording curves into the trace-curve store (trace_store.h)
// and changing them there.
//
// A trace is taken point by point, with the mouse (the drawing area feeds
// its clicks, BusyMode 3 with MouseTraceActive) or on the trace digitizer
// (keys "1" smooth, "2" corner, "0" start again, "3" end). The points are the
// ChainBuffer, the smooth curve through them the AuxPointBuffer; a trace of
// three curve points or more ends in the one-step command "Tra_TraCrv",
// which stores it in the current slot when answered "Y".
//
// Curves copied from the current piece: "Tra_PartPcs" a stretch of its
// outline between two control points (the same point twice: the whole
// outline), "Tra_TraPcsSym" one symbol, "Tra_FrameTraPcsSym" every symbol
// that starts inside a frame. "Tra_ModifyTra" moves one control point of the
// stored curve. None of these is journaled: the store is not the drawing's.
#pragma once

#include <cstdint>
#include <string_view>

namespace tamsu {
struct Program;
}

namespace tamsu::pieces {

inline constexpr int16_t kTraceChainPoints = 510;   // control points of one trace
inline constexpr int16_t kMsgPointListed = 41;       // the point is one of the last two
inline constexpr int16_t kMsgTraceDeviceFailed = 206;  // the tracing device failed, the fault as extra

// The TraCrv button: starts a trace on the current slot with the tracing
// device of TraceInputSetup (model 0 keyboard or 1 mouse: by clicks in the
// drawing area; 2 and above: the trace digitizer, read until key "3").
// In help mode it explains "Tra_TraCrv" and traces nothing.
void StartTrace(Program& p);

// A new traced point (a corner or smooth); message 41 and nothing taken
// when it equals one of the last two points.
void TakeTracePoint(Program& p, float x, float y, bool corner);
// Discards the points traced so far; the trace goes on.
void DiscardTracePoints(Program& p);
// Ends the trace: a curve of three points or more waits for "Tra_TraCrv".
void EndTrace(Program& p);

// The verbs of the "Tra" block built here ("TraCrv", "PartPcs",
// "TraPcsSym", "FrameTraPcsSym", "ModifyTra"): false for another verb;
// done tells whether the command took effect.
bool RunTraceRecordVerb(Program& p, std::string_view verb, bool& done);

}  // namespace tamsu::pieces
