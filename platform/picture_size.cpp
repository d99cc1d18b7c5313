// platform/picture_size: picture file headers (picture_size.h).
#include "platform/picture_size.h"

#include <algorithm>
#include <fstream>
#include <string>

#include "platform/canvas.h"

namespace platform {

namespace {

uint32_t Big(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = 0; k < bytes; ++k) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(k)]);
  return v;
}

uint32_t Little(const std::string& b, size_t at, int bytes) {
  uint32_t v = 0;
  for (int k = bytes - 1; k >= 0; --k) v = v << 8 | static_cast<uint8_t>(b[at + static_cast<size_t>(k)]);
  return v;
}

// The frame header of a JPEG: the first SOF marker after the segments before it.
bool JpegSize(std::ifstream& in, int64_t& w, int64_t& h) {
  in.seekg(2);
  for (int segments = 0; segments < 10000; ++segments) {
    char head[4];
    if (!in.read(head, 4)) return false;
    const std::string s(head, 4);
    if (static_cast<uint8_t>(s[0]) != 0xFF) return false;
    const uint8_t marker = static_cast<uint8_t>(s[1]);
    const uint32_t length = Big(s, 2, 2);
    if (length < 2) return false;
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      char f[5];
      if (!in.read(f, 5)) return false;
      const std::string t(f, 5);
      h = Big(t, 1, 2);
      w = Big(t, 3, 2);
      return true;
    }
    in.seekg(length - 2, std::ios::cur);
  }
  return false;
}

}  // namespace

bool PictureSizePixels(const std::filesystem::path& file, int32_t& width, int32_t& height) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::string b(32, '\0');
  in.read(b.data(), static_cast<std::streamsize>(b.size()));
  b.resize(static_cast<size_t>(std::max<std::streamsize>(in.gcount(), 0)));
  in.clear();
  int64_t w = 0, h = 0;
  if (b.size() >= 24 && b.starts_with("\x89PNG\r\n\x1A\n") && b.compare(12, 4, "IHDR") == 0) {
    w = Big(b, 16, 4), h = Big(b, 20, 4);
  } else if (b.size() >= 26 && b.starts_with("BM")) {
    if (Little(b, 14, 4) == 12) {
      w = Little(b, 18, 2), h = Little(b, 20, 2);
    } else {
      w = static_cast<int32_t>(Little(b, 18, 4)), h = static_cast<int32_t>(Little(b, 22, 4));
      if (h < 0) h = -h;  // a bitmap stored top-down
    }
  } else if (b.size() >= 10 && (b.starts_with("GIF87a") || b.starts_with("GIF89a"))) {
    w = Little(b, 6, 2), h = Little(b, 8, 2);
  } else if (b.size() >= 3 && b.starts_with("\xFF\xD8\xFF")) {
    if (!JpegSize(in, w, h)) return false;
  } else {
    return false;
  }
  if (w <= 0 || h <= 0 || w > kMaxPictureSide || h > kMaxPictureSide) return false;
  width = static_cast<int32_t>(w);
  height = static_cast<int32_t>(h);
  return true;
}

}  // namespace platform
