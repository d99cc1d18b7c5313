// marker/view: the frame, the view window and the scales of Vudo's three
// pictures. The fabric picture is five inner widths of Marker wide (three
// when zoomed); the frame covers that width and FabricHScroll shows one
// window width of it at a time. Lengths are marker units, x along the
// marker, y across the fabric, upwards. Piece 0 outlines the frame.
#pragma once

#include <cstdint>

#include "marker/view/redraw.h"

namespace marker {
struct Program;
}

namespace marker::view {

// Marker point to pixels of RtMr and back.
void MkWorldToView(const Program& p, float x, float y, float& vx, float& vy);
void MkViewToWorld(const Program& p, float vx, float vy, float& x, float& y);

// The view reset: measures FabricPict and sets the frame at offset 0 from
// the fabric width, then the scroll bars, the frame piece and the overview.
void ResetFabricView(Program& p);
// A new frame from the fabric width at offset 0, then SetupMarkerViews.
void ResetMarkerFrame(Program& p);
// Frame, window and scales from FrameBase and FrameOffset (pushed back from
// the length limit), then the scroll bars, the frame piece and a redraw.
void SetupMarkerViews(Program& p);
// The view window that holds the whole laid marker, then a redraw.
void FitMarkerView(Program& p);
void SetupFabricScroll(Program& p);
void SetupOverviewScale(Program& p);
// oViewScroll and oView at the place of FrameOffset, without the bar's
// Change: the bar's next step moves on from the frame the fabric view shows.
void PlaceOverviewBar(Program& p);
// Piece 0 from MarkerFrameRect and the slant offset.
void BuildFabricFramePiece(Program& p);

// ClearMarkerViews and RedrawMarker are in redraw.h.

// The scroll bars: oViewScroll moves the frame, FabricHScroll the picture.
void OverviewScrolled(Program& p);
void FabricScrolled(Program& p);

}  // namespace marker::view
