/*
 * Checks the two image creators and their refusals. JPEG images carry the compressed bytes
 * unchanged, with a colour space read from the file's markers. Bitmap images write raw, unpadded
 * samples, either as RGB or as palette indexes with an indexed colour space. Also covers finding a
 * creator by name.
 */
#include <gtest/gtest.h>

#include "pdf/pdf_bitmap_image.h"
#include "pdf/pdf_jpeg_image.h"
#include "pdf/pdf_types.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "tests/pdf/document_fixture.h"
#include "tests/pdf/emit_helpers.h"
#include "tests/pdf/raised_message.h"
#include "tests/support/temp_dir.h"

using pdf_testing::Emitted;
using pdf_testing::MessageOf;
using pdf_testing::TestData;
using testing_support::TempDir;

namespace {

// The attribute dictionary as written with the image's data.
std::string AttributesOf(TPdfImage& image) {
  // Emit writes the dictionary, then CRLF "stream" CRLF and the data; cutting at that point keeps
  // the dictionary alone.
  std::string all = Emitted(image);
  return all.substr(0, all.find("\r\nstream\r\n"));
}

std::unique_ptr<TBitmap> Bitmap(int width, int height, TPixelFormat format) {
  auto bitmap = std::make_unique<TBitmap>();
  bitmap->SetPixelFormat(format);
  bitmap->SetSize(width, height);
  return bitmap;
}


}  // namespace

// Length is the file size and the colour space follows the component count; the CMYK picture also
// gets a Decode array of four inverted ranges.
TEST(PdfJpegImage, CarriesTheJpegBytesUnchangedWithTheirColourSpace) {
  struct Case {
    const char* file;
    const char* attributes;
  } cases[] = {
      {"picture.jpg",
       "/Filter [/DCTDecode ]\r\n/Type /XObject\r\n/Subtype /Image\r\n/ColorSpace /DeviceRGB\r\n/Width 32\r\n"
       "/Height 24\r\n/BitsPerComponent 8\r\n>>"},
      {"gray.jpg",
       "/Filter [/DCTDecode ]\r\n/Type /XObject\r\n/Subtype /Image\r\n/ColorSpace /DeviceGray\r\n/Width 32\r\n"
       "/Height 24\r\n/BitsPerComponent 8\r\n>>"},
      {"cmyk.jpg",
       "/Filter [/DCTDecode ]\r\n/Type /XObject\r\n/Subtype /Image\r\n/ColorSpace /DeviceCMYK\r\n/Width 32\r\n"
       "/Height 24\r\n/BitsPerComponent 8\r\n/Decode [1 0 1 0 1 0 1 0 ]\r\n>>"},
  };
  for (const auto& c : cases) {
    const std::string bytes = ReadFileBytes(TestData(c.file));
    auto image = JpegImageObject(bytes, 32, 24);
    EXPECT_EQ(image->ObjectKind(), okDirect);
    EXPECT_EQ(image->Data().Bytes(), bytes) << c.file;
    EXPECT_EQ(AttributesOf(*image),
              "<<\r\n/Length " + std::to_string(bytes.size()) + "\r\n" + c.attributes) << c.file;
  }
}

// The bytes pass through without a decode: a file whose picture data is cut
// (which only decoding would notice) goes in just as well.
TEST(PdfJpegImage, TakesJpegPicturesAsTheyWereCompressed) {
  TempDir dir;
  const std::string whole = ReadFileBytes(TestData("picture.jpg"));
  // FF DA starts the scan data. Keeping half of what follows gives a file with an intact header
  // whose picture data ends early.
  const size_t scan = whole.find("\xFF\xDA");
  ASSERT_NE(scan, std::string::npos);
  const std::string cut = whole.substr(0, scan + (whole.size() - scan) / 2);
  WriteFileBytes(dir.File("cut.jpg"), cut);
  // Both versions go through TJPEGImage into the Pdf-Jpeg creator, which must keep the bytes and
  // report the header's 32 by 24 RGB layout.
  for (const std::string& bytes : {whole, cut}) {
    SCOPED_TRACE(bytes.size());
    TJPEGImage jpeg;
    WriteFileBytes(dir.File("picture.jpg"), bytes);
    jpeg.LoadFromFile(dir.File("picture.jpg"));
    auto image = MakeImage(jpeg, "Pdf-Jpeg");
    EXPECT_EQ(image->Data().Bytes(), bytes);
    EXPECT_EQ(image->Attributes().LookupNumber("Width")->Value(), 32);
    EXPECT_EQ(image->Attributes().LookupNumber("Height")->Value(), 24);
    EXPECT_EQ(image->Attributes().LookupName("ColorSpace")->Value(), "DeviceRGB");
  }
  TJPEGImage damaged;
  damaged.LoadFromFile(dir.File("cut.jpg"));
  TBitmap pixels;
  EXPECT_THROW(pixels.Assign(damaged), EInvalidGraphic) << "the cut file does not decode";
}

TEST(PdfJpegImage, ReadsTheLayoutFromTheMarkers) {
  // Without a complete frame header ReadJpegLayout falls back to three components; the nine bytes
  // here end inside the frame header.
  EXPECT_EQ(ReadJpegLayout("").Components, 3);
  EXPECT_EQ(ReadJpegLayout(std::string("\xFF\xD8\xFF\xC0\x00\x08\x08\x00\x01", 9)).Components, 3)
      << "a cut frame header is ignored";
  const std::string gray = ReadFileBytes(TestData("gray.jpg"));
  EXPECT_EQ(ReadJpegLayout(gray).Components, 1);
  EXPECT_FALSE(ReadJpegLayout(gray).AdobeMarker);
  EXPECT_EQ(ReadJpegLayout(gray.substr(0, 40)).Components, 3) << "a file cut before its frame";
  const TJpegLayout cmyk = ReadJpegLayout(ReadFileBytes(TestData("cmyk.jpg")));
  EXPECT_EQ(cmyk.Components, 4);
  EXPECT_TRUE(cmyk.AdobeMarker);
}

// Samples go out in red, green, blue order, so blue at (0,0) gives 00 00 FF. A 2 by 2 picture is
// 12 bytes, and the empty Filter array claims no compression.
TEST(PdfBitmapImage, WritesRawSamples) {
  auto blue_first = Bitmap(2, 2, pf24bit);
  blue_first->SetPixel(0, 0, clBlue);
  blue_first->SetPixel(1, 0, RGB(1, 2, 3));
  auto image = MakeImage(*blue_first, "pdf-bitmap");
  EXPECT_EQ(image->Data().Bytes().substr(0, 6), std::string("\0\0\xFF\x01\x02\x03", 6));
  EXPECT_EQ(image->Data().Bytes().size(), 12u);
  EXPECT_EQ(AttributesOf(*image),
            "<<\r\n/Length 12\r\n/Filter []\r\n/Type /XObject\r\n/Subtype /Image\r\n/ColorSpace /DeviceRGB\r\n"
            "/Width 2\r\n/Height 2\r\n/BitsPerComponent 8\r\n>>");

  // At 3 bytes a pixel a 5 by 3 picture is 45 bytes, and pixel (4,2) is the last three, starting
  // at (2 * 5 + 4) * 3 = 42.
  auto wide = Bitmap(5, 3, pf32bit);
  wide->SetPixel(4, 2, RGB(10, 20, 30));
  image = MakeImage(*wide, "TPdfBitmapImage");
  ASSERT_EQ(image->Data().Bytes().size(), 45u) << "32 bits become 3 bytes a pixel, rows unpadded";
  EXPECT_EQ(image->Data().Bytes().substr(42), "\x0A\x14\x1E");

  // A 1-bit bitmap is written as one palette index a pixel with a 256-entry lookup. Each entry is
  // six hex digits and a blank, 7 bytes, and entries start at offset 26, after the 25-byte prefix
  // and "<". The size check subtracts one because the template's blank before ">" is the last
  // entry's blank.
  auto mono = Bitmap(3, 2, pf1bit);
  mono->SetPixel(1, 1, clBlack);
  image = MakeImage(*mono, "Pdf-Bitmap");
  const std::string samples = image->Data().Bytes();
  ASSERT_EQ(samples.size(), 6u) << "one palette index a pixel";
  EXPECT_EQ(samples[0], samples[1]);
  EXPECT_NE(samples[4], samples[0]);
  std::string space = Emitted(*image->Attributes().Lookup("ColorSpace"));
  ASSERT_EQ(space.size(), std::string("[/Indexed /DeviceRGB 255 < > ]").size() + 256 * 7 - 1);
  EXPECT_EQ(space.substr(0, 25), "[/Indexed /DeviceRGB 255 ");
  // The black pixel's index must select the entry 000000.
  auto index = static_cast<unsigned char>(samples[4]);
  EXPECT_EQ(space.substr(26 + index * 7, 7), "000000 ");
  EXPECT_EQ(space.substr(space.size() - 4), " > ]");
}

// TRGBQuad holds blue first, while entries are written red, green, blue, so {0x30, 0x20, 0x10}
// appears as 102030.
TEST(PdfBitmapImage, IndexedColourSpaceFromTheOwnPalette) {
  auto small = Bitmap(1, 1, pf8bit);
  small->SetPalette({TRGBQuad{0x30, 0x20, 0x10, 0}, TRGBQuad{0xFF, 0x80, 0x01, 0}});
  std::string lookup = Emitted(*IndexedColorSpace(*small));
  EXPECT_EQ(lookup.substr(25, 15), "<102030 0180FF ");
  EXPECT_EQ(lookup.substr(40, 7), "000000 ") << "entries past the palette are black";

  // Only 8-bit bitmaps get an indexed colour space, and an 8-bit bitmap with an empty palette
  // fails in MakeImage.
  EXPECT_EQ(MessageOf<EPdfInvalidImageFormat>([] { IndexedColorSpace(*Bitmap(1, 1, pf24bit)); }),
            "only 8 bit color image is allowed.");
  auto no_palette = Bitmap(1, 1, pf8bit);
  no_palette->SetPalette({});
  EXPECT_EQ(MessageOf<EPdfInvalidImageFormat>([&] { MakeImage(*no_palette, "Pdf-Bitmap"); }),
            "failed to get Palette..");
}

// Pdf-Jpeg takes only JPEG pictures, an unknown creator name fails in the lookup, and the base
// creator makes no image.
TEST(PdfImages, RefuseWrongPicturesAndUnknownCreators) {
  auto bitmap = Bitmap(1, 1, pf24bit);
  EXPECT_EQ(MessageOf<EPdfInvalidValue>([&] { MakeImage(*bitmap, "Pdf-Jpeg"); }), "only jpeg image is allowed.");
  EXPECT_EQ(MessageOf<Exception>([&] { MakeImage(*bitmap, "Pdf-Gif"); }), "AddImage --InvalidImageClassName:Pdf-Gif");
  TPdfImageCreator base;
  EXPECT_EQ(base.CreateImage(*bitmap), nullptr);
}
