// fuzz: a PNG picture loaded as the programs load reference images and saved
// pictures.
#include <string>

#include "fuzz/fuzz_drive.h"
#include "platform/canvas.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  constexpr std::string_view kPicture = "C:\\ProTamsu\\DazEdev\\Picture\\Fuzz.png";
  protamsu::fuzz::Put(kPicture, protamsu::fuzz::Bytes(data, size));
  platform::RasterImage image;
  std::string error;
  platform::LoadPng(platform::HostPath(kPicture), &image, &error);
  return 0;
}
