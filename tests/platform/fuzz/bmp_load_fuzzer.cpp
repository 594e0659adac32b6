// Loads arbitrary bytes as a BMP file and uses every pixel of what loaded:
// any crash, leak, hang or undefined behaviour is a finding; exceptions are
// fine.
#include <cstddef>
#include <cstdint>

#include "platform/core/exceptions.h"
#include "tests/platform/fuzz/every_pixel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TMemoryStream input;
  input.WriteBuffer(data, size);
  input.SetPosition(0);
  TBitmap picture;
  try {
    picture.LoadFromStream(input);
  } catch (const Exception&) {
    return 0;
  }
  UseEveryPixel(picture);
  return 0;
}
