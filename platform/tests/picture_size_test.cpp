// Picture sizes from the headers of PNG, bitmap, GIF and JPEG files; broken
// and foreign files give no size.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/picture_size.h"

namespace {

std::string Bytes(std::initializer_list<int> b) {
  std::string s;
  for (int c : b) s.push_back(static_cast<char>(c));
  return s;
}

TEST(PictureSize, HeadersOfTheFourFormats) {
  const std::string png = std::string("\x89PNG\r\n\x1A\n", 8) + Bytes({0, 0, 0, 13}) + "IHDR" +
                          Bytes({0, 0, 1, 44, 0, 0, 0, 200, 8, 2, 0, 0, 0});
  std::string bmp = "BM" + std::string(12, '\0') + Bytes({40, 0, 0, 0, 64, 0, 0, 0, 0xF0, 0xFF, 0xFF, 0xFF});
  const std::string gif = "GIF89a" + Bytes({33, 0, 17, 0, 0, 0});
  const std::string jpeg = Bytes({0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xC0, 0, 17, 8, 0, 120, 1, 64});
  const struct {
    std::string name, bytes;
    bool ok;
    int32_t w, h;
  } kCases[] = {
      {"a.png", png, true, 300, 200},     {"a.bmp", bmp, true, 64, 16},  {"a.gif", gif, true, 33, 17},
      {"a.jpg", jpeg, true, 320, 120},    {"text.png", "not a picture", false, 0, 0},
      {"short.png", png.substr(0, 20), false, 0, 0},
      {"zero.gif", "GIF87a" + Bytes({0, 0, 5, 0}), false, 0, 0},
      {"cut.jpg", jpeg.substr(0, 10), false, 0, 0},
  };
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("picture_size_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  for (const auto& c : kCases) {
    std::ofstream(dir / c.name, std::ios::binary) << c.bytes;
    int32_t w = -1, h = -1;
    EXPECT_EQ(platform::PictureSizePixels(dir / c.name, w, h), c.ok) << c.name;
    if (c.ok) {
      EXPECT_EQ(w, c.w) << c.name;
      EXPECT_EQ(h, c.h) << c.name;
    } else {
      EXPECT_EQ(w, -1) << c.name;  // untouched
    }
  }
  int32_t w = 0, h = 0;
  EXPECT_FALSE(platform::PictureSizePixels(dir / "missing.png", w, h));
  std::filesystem::remove_all(dir);
}

}  // namespace
