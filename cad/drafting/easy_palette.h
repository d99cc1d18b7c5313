// cad/drafting: the easy-piece palette EasyPcsFrm (caption "Easy Pcs",
// menu code 2200). Its "Segment" frame starts the easy-segment commands,
// its "Curve" frame the easy-curve commands and its "Easy Pcs Make" frame
// the piece commands that build a piece from the picked vertices (family
// "EsPcs", the piece executor). "Easy Enter" (EasyEnterChk) gives the first
// value step of the segment commands its value-entry operation; "View Easy
// Vtx." (ViewSegVtx) marks the vertices of easy segments and curves.
//
// The frames have two layouts: 1 for segment work (the curve frame down to
// its first two rows, DelCrv moved into them, DelAllCrv hidden), 2 for
// curve work (the segment frame a row shorter, DelEsSg beside Divide,
// ScrAllEsSg hidden). The design shows every tool. A segment button (but DelEsSg and ScrAllEsSg) lays out 1, a
// curve button (but DelCrv and DelAllCrv) 2, before its command starts.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr std::string_view kEasyPieceForm = "EasyPcsFrm";

// The grid of the frames' tools, twips inside the frame: three columns,
// rows 38 pixels apart, the segment frame's first row a little lower than
// the others'.
inline constexpr float kEasyToolLeft = 60, kEasyToolColumn = 540, kEasyToolRow = 570, kEasyToolSide = 510;
inline constexpr float kEasySegmentFirstRow = 300, kEasyCurveFirstRow = 270;

std::span<const PaletteButton> EasyPiecePalette();

// Registers the design of EasyPcsFrm.
void RegisterEasyPiecePalette(Program& p);

// The handler of the EasyPcsFrm button `control`.
void PressEasyPieceButton(Program& p, std::string_view control);

// Lays the frames out for segment work (1) or curve work (2).
void SetEasyPieceFormState(Program& p, int16_t state);

inline constexpr int16_t kMsgPieceNeedsThreePoints = 334;
// "Finish the piece" with fewer than three control points, pressed on a
// palette or by its key: the waiting command ends and the user is told; the
// construction (points, BusyMode, side journal) stays to be added to. True
// when the finish was refused. Help mode explains the button instead.
bool RefuseFinishUnderThreePoints(Program& p);

}  // namespace tamsu::drafting
