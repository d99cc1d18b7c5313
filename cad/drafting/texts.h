// cad/drafting: text objects and the text commands.
//
// A text object (kind 4), in ring order:
//   header  ElemAttr the last element
//   S1      ElemAttr the last text line (later lines go behind it, arrows after)
//   S2      ElemType 51; ElemX character spacing, ElemY line spacing,
//           ElemValue direction (0 left to right, 1 right to left, 2 top to
//           bottom and 3 bottom to top, columns right to left); ElemAttr the
//           last arrow vertex
//   S3      ElemType 51; ElemX character width, ElemY height, ElemValue the
//           angle in degrees; ElemNumber 1 draws the frame box
//   S4      ElemType 51; ElemX, ElemY the anchor; ElemValue the font width;
//           ElemNumber the kind (0 TrueType filled, 1 stroke font, 2
//           TrueType outlines); ElemAttr TextColour * 10 + line style once
//           a frame was added
//   V1      ElemType 51; ElemX the TextStore record of the face name; ElemY
//           italic * 256 + charset; ElemValue quality * 256 + pitch and family
//   lines   ElemType 52; ElemX the TextStore record of the line, ElemY the
//           font height, ElemValue the font weight
//   arrows  ElemType 31; ElemValue 0 starts an arrow, 1 continues it, 2
//           continues it with an arrow head at this point
// Every vertex's colour part (ElemAttr / 10) is its own colour.
//
// The text commands ("Tex_", "Txt_") are run by RunTextCommand; their
// parameter records are -20 (the font) and -25 (the seven text parameters),
// written before the command record and put back by the replay.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cad/drafting/executor_frame.h"

namespace tamsu {
struct Program;
}

namespace tamsu::drafting {

inline constexpr int16_t kMsgNoTextFont = 37;        // Tex_EntTex without a font
inline constexpr int16_t kMsgScratchAllTexts = 56;   // the question of "Scratch All Text"
inline constexpr int16_t kTextMenuCode = 7100;

// Draws text object h. Mode < 0: each part in its own colour; 0 erases; 4
// the highlight of the selected text; others PenColour(mode). Leaves the
// work point where a further line would begin. TextFontRecord and
// PieceNameTextKind are as they were before the call.
void DrawTextElement(Program& p, int16_t h, int16_t mode);
// The frame box of text h into TextFrameX/Y (P0 top left of the first line,
// P1 top right, P2 bottom right, P3 bottom left) and its anchor into the
// work point; false (and nothing) when h is no text.
bool ComputeTextFrame(Program& p, int16_t h);
// Draws the frame box last computed; while strokes are collected it goes to
// the OutlineBuffer too (while it holds 1,019 points or fewer).
void DrawTextFrame(Program& p, int32_t colour);
// Pads `name` in place with NULs to 32 characters and stores it as the face
// name of TextFontRecord; a longer name is cut to 32 there.
void StoreFontName32(Program& p, std::string& name);
// 0 saves the text commands' font from TextFontRecord into SavedTextFont;
// any other value puts it back, unless nothing was saved yet.
void SaveRestoreTextParams(Program& p, int16_t restore);
// The pixel width of character `code` on the measuring label LabLen: the
// face of MeasuringLabelFont at 12 points, 96 dpi.
float MeasureLabelWidth(Program& p, int16_t code);

// The executor of the family "Tex".
void RunTextCommand(Program& p);

// The text palette TextFrm.
std::span<const PaletteButton> TextPalette();
// The handler of the palette's control `control` (also TtfFontPara, the
// font button, which starts no command).
void PressTextButton(Program& p, std::string_view control);
// The font button: the user chooses the TrueType font of new texts.
void ChooseTextFont(Program& p);

// Registers RunTextCommand and the TextFrm design.
void RegisterTextCommands(Program& p);
// Registers the replay of the records -20 and -25; after grading's own.
void RegisterTextRecords(Program& p);

}  // namespace tamsu::drafting
