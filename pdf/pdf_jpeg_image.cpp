/*
 * Wraps JPEG data in an image object without decoding it. ReadJpegLayout walks the marker segments
 * before the scan to learn the component count and whether an Adobe segment is present.
 * JpegImageObject picks the colour space and Decode array from that.
 */
#include "pdf/pdf_jpeg_image.h"

#include "pdf/pdf_array.h"
#include "pdf/pdf_exceptions.h"
#include "pdf/pdf_name.h"
#include "platform/graphics/jpeg_image.h"

namespace {

// Start-of-frame markers C0 to CF, leaving out C4, C8 and CC, which share the range but are not
// frame headers.
bool IsFrameHeader(unsigned char marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

// Three components and any unexpected count map to DeviceRGB.
const char* ColorSpaceOf(int components) {
  switch (components) {
    case 1: return "DeviceGray";
    case 4: return "DeviceCMYK";
    default: return "DeviceRGB";
  }
}

}  // namespace

TJpegLayout ReadJpegLayout(const std::string& jpeg) {
  TJpegLayout layout;
  auto byte = [&](size_t i) { return static_cast<unsigned char>(jpeg[i]); };
  size_t pos = 2;  // after the start-of-image marker
  while (pos + 4 <= jpeg.size()) {
    if (byte(pos) != 0xFF) break;
    unsigned char marker = byte(pos + 1);
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA) break;  // end of image, start of scan
    // The length counts its own two bytes, so a segment spans 2 + length bytes from its marker; a
    // frame header of length 17 ends 19 bytes on. The component count is the sixth body byte,
    // after precision, height and width.
    size_t length = static_cast<size_t>(byte(pos + 2) << 8 | byte(pos + 3));
    size_t body = pos + 4;
    // A short or cut-off segment ends the walk with what was found so far.
    if (length < 2 || pos + 2 + length > jpeg.size()) break;
    if (marker == 0xEE && length >= 7 && jpeg.compare(body, 5, "Adobe") == 0) layout.AdobeMarker = true;
    if (IsFrameHeader(marker) && length >= 8) layout.Components = byte(body + 5);
    pos += 2 + length;
  }
  return layout;
}

std::unique_ptr<TPdfImage> JpegImageObject(std::string jpeg, int width, int height) {
  auto image = std::make_unique<TPdfImage>();
  const TJpegLayout layout = ReadJpegLayout(jpeg);
  image->Data().Bytes() = std::move(jpeg);
  PutImageType(*image);
  image->Attributes().Put("ColorSpace", std::make_unique<TPdfName>(ColorSpaceOf(layout.Components)));
  PutImageSize(*image, width, height);
  // Adobe's CMYK JPEGs hold inverted values.
  if (layout.Components == 4 && layout.AdobeMarker)
    image->Attributes().Put("Decode", TPdfArray::CreateFromNumbers(nullptr, {1, 0, 1, 0, 1, 0, 1, 0}));
  image->Attributes().LookupArray("Filter")->Append(std::make_unique<TPdfName>("DCTDecode"));
  return image;
}

std::unique_ptr<TPdfImage> TPdfJpegImage::CreateImage(TGraphic& graphic) {
  auto* jpeg = dynamic_cast<TJPEGImage*>(&graphic);
  if (jpeg == nullptr) throw EPdfInvalidValue("only jpeg image is allowed.");
  TMemoryStream bytes;
  jpeg->SaveToStream(bytes);
  // The picture is saved to memory in its JPEG form, and those bytes become the image data
  // unchanged.
  return JpegImageObject(std::move(bytes.Bytes()), jpeg->Width(), jpeg->Height());
}
