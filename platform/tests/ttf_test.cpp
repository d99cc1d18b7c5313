// Character codes of the outline fonts: a Windows-1252 byte or a Big5 pair
// becomes one Unicode character, and a code that is no character of its
// code page has no outline.
#include "platform/ttf.h"

#include <gtest/gtest.h>

#include "testing/temp_drive.h"

namespace {

TEST(OutlineCharacters, EachCodeIsOneCharacterOfItsCodePage) {
  protamsu::testing::TempDrive drive("ttf");
  platform::OutlineFonts fonts;
  platform::LogFont font;
  platform::SetFaceName(font, "DejaVu Sans");
  const struct { int32_t code; bool outline; const char* what; } kCodes[] = {
      {'A', true, "a letter"},
      {0x80, true, "the euro sign of Windows-1252, not a control code"},
      {0x81, false, "a byte Windows-1252 leaves undefined"},
      {' ', false, "a blank"},
      {0, false, "the NUL"},
      {0xA4A4, true, "Big5 for the Chinese 'middle'"},
      {0xA100, false, "a Big5 lead byte without its second byte"},
      {0x4142, false, "two ASCII letters are no single character"},
  };
  for (const auto& c : kCodes)
    EXPECT_EQ(fonts.GetTTF(font, static_cast<int16_t>(c.code), 0, nullptr, 200) > 0, c.outline) << c.what;
}

}  // namespace
