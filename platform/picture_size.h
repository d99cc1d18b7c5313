// platform/picture_size: the size in pixels of a picture file, as a picture
// box that sizes itself to its picture needs it. Reads the header of the
// formats the windows show: PNG, Windows bitmap, GIF and JPEG.
#pragma once

#include <cstdint>
#include <filesystem>

namespace platform {

// False for a file that cannot be read, is none of these formats or gives
// a size of 0 or above kMaxPictureSide (canvas.h) on a side.
bool PictureSizePixels(const std::filesystem::path& file, int32_t& width, int32_t& height);

}  // namespace platform
