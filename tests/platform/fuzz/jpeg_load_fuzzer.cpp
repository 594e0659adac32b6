// Loads arbitrary bytes as a JPEG file, decodes it and uses every pixel:
// any crash, leak, hang or undefined behaviour is a finding; exceptions are
// fine.
#include <cstddef>
#include <cstdint>

#include "platform/core/exceptions.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/platform/fuzz/every_pixel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream input;
  input.WriteBuffer(data, size);
  input.SetPosition(0);
  TJPEGImage jpeg;
  TBitmap picture;
  try {
    jpeg.LoadFromStream(input);
    // Big pictures stop at their header, as in UseEveryPixel: a few hundred
    // bytes can claim tens of megapixels, and their decodes would fill the
    // fuzzer's memory limit rather than reach new code.
    if (int64_t(jpeg.Width()) * jpeg.Height() > kFullyUsedPixels) return 0;
    picture.Assign(jpeg);
  } catch (const Exception&) {
    return 0;
  }
  UseEveryPixel(picture);
  return 0;
}
