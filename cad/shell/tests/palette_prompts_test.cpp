// The cut, facing, measure, modify and trace palettes in the started
// program: each step's prompt asks for what the step takes (a typed angle
// before the point it passes, the side of a parallel line, the fold line's
// second point, the point of the facing's mirror line, the ends of a stretch
// whose length is fixed, the pieces of a chain and where they meet, where a
// stored curve goes down), in English and in Chinese.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/command/command.h"
#include "cad/pieces/cut_form.h"
#include "cad/pieces/measure_form.h"
#include "cad/words/form_words.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

using namespace tamsu;

struct PalettePromptsTest : ShellFixture {
  void SetUp() override {
    ShellFixture::SetUp();
    StartForPalettes();
    // The piece is taken from the first pick: the command's own steps show.
    p.command.AutoSelectPiece = 1;
  }
  std::vector<std::string> Prompts(std::string_view menu, std::string_view form, const char* control) {
    ui::Form* f = Shown(form);
    if (!f) f = OpenByMenu(menu, form);
    if (!f) return {};
    ui::UserClick(t.ui, f->Get(control));
    const auto& r = p.command.record;
    return {r.StepPrompts.begin(), r.StepPrompts.begin() + std::max<int16_t>(r.StepCount, 0)};
  }
};

TEST_F(PalettePromptsTest, EachStepAsksForWhatItTakes) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Prompts("CutMnu", pieces::kCutForm, "AngLnSnap"),
            (V{"Angle of the cut line", "Point the cut passes", "Confirm the cut (Enter)"}));
  EXPECT_EQ(Prompts("CutMnu", pieces::kCutForm, "PallLnDist")[2], "Side the parallel line lies on");
  EXPECT_EQ(Prompts("CutMnu", pieces::kCutForm, "MirrConn"),
            (V{"First control point of the fold line", "Second control point of the fold line"}));
  EXPECT_EQ(Prompts("FacMnu", pieces::kFacingForm, "AngLnSnap"),
            (V{"Angle of the line", "Point the facing passes", "Control point of the facing side",
               "Point of the mirror line (at the mirror angle)"}));
  for (const char* c : {"PallLnDist", "PallLnSnap", "ParallelCrv", "IncParallelCrv", "NotchCurve", "SymbolCurve"})
    EXPECT_EQ(Prompts("FacMnu", pieces::kFacingForm, c).back(), "Point of the mirror line (at the mirror angle)") << c;
  EXPECT_EQ(Prompts("FacMnu", pieces::kFacingForm, "MirrAng").front(), "Mirror angle by: 0 typed, 1 a line, 2 two points");
  // The two-point fixes keep the first end (moving in X or Y) or both.
  EXPECT_EQ(Prompts("MeasMnu", pieces::kMeasureForm, "FixItv"),
            (V{"First end of the stretch", "Other end of the stretch", "Interval wanted"}));
  for (const char* c : {"FixItvMoveY", "FixItvMoveX"})
    EXPECT_EQ(Prompts("MeasMnu", pieces::kMeasureForm, c), (V{"Fixed point", "Point to move", "Interval wanted"})) << c;
  // The three-point ones keep the point on the way when moving in X or Y.
  ui::UserClick(t.ui, Shown(pieces::kMeasureForm)->Get("Meas3Pts"));
  EXPECT_EQ(Prompts("MeasMnu", pieces::kMeasureForm, "FixItv"),
            (V{"First end of the stretch", "Point on the way", "Other end of the stretch", "Interval wanted"}));
  for (const char* c : {"FixItvMoveY", "FixItvMoveX"})
    EXPECT_EQ(Prompts("MeasMnu", pieces::kMeasureForm, c),
              (V{"Fixed end of the stretch", "Point the move starts from", "Point to move", "Interval wanted"}))
        << c;

  // A line over pieces sewn in a chain: each piece, where the line begins
  // or meets the piece before, where it meets the next or ends.
  EXPECT_EQ(Prompts("ModiMnu", "ModifyFrm", "ModifyConn2PcsDR"),
            (V{"First piece of the line", "First piece: control point where the line begins",
               "First piece: control point at the join", "Second piece", "Second piece: control point at the join",
               "Second piece: where the line ends; then draw the curve"}));
  const V four = Prompts("ModiMnu", "ModifyFrm", "ModifyConn4PcsDR");
  ASSERT_EQ(four.size(), 12u);
  EXPECT_EQ(four[6], "Third piece");
  EXPECT_EQ(four[8], "Third piece: control point at the next join");
  EXPECT_EQ(four[11], "Fourth piece: where the line ends; then draw the curve");

  // The trace palette's laying steps, with a stored curve chosen: where the
  // curve goes down, then the points it is laid between.
  const auto set = [&](int16_t item, int n) {
    words::LoadPieceFormWords(p, 1, item);
    return V(p.command.record.StepPrompts.begin(), p.command.record.StepPrompts.begin() + n);
  };
  EXPECT_EQ(set(6, 3), (V{"Where to put the curve down", "First point on the piece", "Second point on the piece"}));
  EXPECT_EQ(set(8, 5), (V{"Where to put the curve down", "First point on the piece", "Second point on the piece",
                          "Control point of the facing side", "Point of the mirror line (at the mirror angle)"}));
  EXPECT_EQ(set(7, 4).back(), "Point of the mirror line (at the mirror angle)");

  p.settings.EnglishWords = 0;
  // "剪線的角度", "剪線經過的點", "對摺線的第二個控制點", "鏡射線經過的點（依鏡射角度）" in Big5.
  EXPECT_EQ(Prompts("CutMnu", pieces::kCutForm, "AngLnSnap"),
            (V{"\xB0\xC5\xBD\x75\xAA\xBA\xA8\xA4\xAB\xD7", "\xB0\xC5\xBD\x75\xB8\x67\xB9\x4C\xAA\xBA\xC2\x49",
               Prompts("CutMnu", pieces::kCutForm, "AngLnSnap").back()}));
  EXPECT_EQ(Prompts("CutMnu", pieces::kCutForm, "MirrConn").back(),
            "\xB9\xEF\xBA\x50\xBD\x75\xAA\xBA\xB2\xC4\xA4\x47\xAD\xD3\xB1\xB1\xA8\xEE\xC2\x49");
  EXPECT_EQ(Prompts("FacMnu", pieces::kFacingForm, "SymbolCurve").back(),
            "\xC3\xE8\xAE\x67\xBD\x75\xB8\x67\xB9\x4C\xAA\xBA\xC2\x49\xA1\x5D\xA8\xCC\xC3\xE8\xAE\x67\xA8\xA4\xAB\xD7\xA1"
            "\x5E");
}

}  // namespace
}  // namespace shelltest
