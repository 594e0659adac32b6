/*
 * Turns any graphic into a PDF image. It copies the graphic into a bitmap, forces it to 8-bit
 * palette or 24-bit form, and writes the raw rows into the image stream with a matching colour
 * space. Indexed pictures get an Indexed colour space whose lookup is the palette as a hex string.
 * Other pictures are written as DeviceRGB, with each pixel's bytes reordered.
 */
#include "pdf/pdf_bitmap_image.h"

#include <vector>

#include "pdf/pdf_binary.h"
#include "pdf/pdf_name.h"
#include "pdf/pdf_number.h"
#include "pdf/pdf_text_format.h"
#include "platform/graphics/bitmap.h"

std::unique_ptr<TPdfArray> IndexedColorSpace(const TBitmap& bitmap) {
  if (bitmap.PixelFormat() != pf8bit) throw EPdfInvalidImageFormat("only 8 bit color image is allowed.");
  const std::vector<TRGBQuad>& palette = bitmap.Palette();
  if (palette.empty()) throw EPdfInvalidImageFormat("failed to get Palette..");
  std::string lookup = "<";
  // There are always 256 entries, matching the high value 255 in the array; a shorter palette is
  // padded with zeroed entries, which are black.
  for (size_t i = 0; i < 256; ++i) {
    TRGBQuad entry = i < palette.size() ? palette[i] : TRGBQuad{};
    lookup += ToHex({static_cast<char>(entry.rgbRed), static_cast<char>(entry.rgbGreen),
                     static_cast<char>(entry.rgbBlue)}) + " ";
  }
  lookup += ">";
  auto table = std::make_unique<TPdfBinary>();
  table->Data().WriteString(lookup);

  auto space = std::make_unique<TPdfArray>();
  space->Append(std::make_unique<TPdfName>("Indexed"));
  space->Append(std::make_unique<TPdfName>("DeviceRGB"));
  space->Append(std::make_unique<TPdfNumber>(255));
  space->Append(std::move(table));
  return space;
}

std::unique_ptr<TPdfImage> TPdfBitmapImage::CreateImage(TGraphic& graphic) {
  auto image = std::make_unique<TPdfImage>();
  PutImageType(*image);
  TBitmap bitmap;
  bitmap.Assign(graphic);
  TPixelFormat format = bitmap.PixelFormat();
  bool indexed = format == pf1bit || format == pf4bit || format == pf8bit;
  // 1- and 4-bit pictures are widened to 8 bits, so each pixel is one byte and one palette index.
  bitmap.SetPixelFormat(indexed ? pf8bit : pf24bit);

  TMemoryStream& data = image->Data();
  const int width = bitmap.Width();
  if (indexed) {
    // Copying only width bytes per row leaves out any padding at the end of the scan line.
    for (int y = 0; y < bitmap.Height(); ++y) data.WriteBuffer(bitmap.ScanLine(y), static_cast<size_t>(width));
    image->Attributes().Put("ColorSpace", IndexedColorSpace(bitmap));
  } else {
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < bitmap.Height(); ++y) {
      const uint8_t* bgr = bitmap.ScanLine(y);
      for (size_t x = 0; x < row.size(); x += 3) {
        // Swapping the first and third byte of each pixel turns blue, green, red into red, green,
        // blue; for example, bytes 10 20 30 become 30 20 10.
        row[x] = bgr[x + 2];
        row[x + 1] = bgr[x + 1];
        row[x + 2] = bgr[x];
      }
      data.WriteBuffer(row.data(), row.size());
    }
    image->Attributes().Put("ColorSpace", std::make_unique<TPdfName>("DeviceRGB"));
  }
  PutImageSize(*image, width, bitmap.Height());
  return image;
}
