// Loads arbitrary bytes as a GIF and writes what loaded back out: any crash,
// leak, hang or undefined behaviour is a finding; exceptions are fine.
#include <cstddef>
#include <cstdint>

#include "gif/gif_image.h"
#include "gif/gif_io.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Small cap so that the fuzzer's memory limit is never the finding.
  SetGIFMaximumPixels(int64_t{1} << 18);
  TMemoryStream input;
  input.WriteBuffer(data, size);
  input.SetPosition(0);
  TGIFImage image;
  image.OnGIFWarning = [](TPersistent*, int, const std::string&) {};
  try {
    image.LoadFromStream(input);
  } catch (const Exception&) {
    return 0;
  }
  for (TGIFCompression kind : {ckLZW, ckRunLength}) {
    image.SetCompressionKind(kind);
    TMemoryStream output;
    try {
      image.SaveToStream(output);
    } catch (const Exception&) {
    }
  }
  return 0;
}
