/*
 * Bitmap and JPEG report items register their picture with the canvas's PDF document as a named
 * image object and draw it onto the page. Print checks the picture type, then PrintPicture asks
 * ImageName for a name and draws in PDF coordinates, where y grows upward from the page bottom. A
 * shared image uses the item name and is added once; an unshared one tries numbered candidates
 * until the document lacks that name. The two classes differ in the picture type they accept, the
 * creator tag and the way candidates are chosen.
 */
#include "pdf/report_image.h"

#include <chrono>

#include "pdf/pdf_canvas.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_exceptions.h"
#include "pdf/pdf_image_creator.h"
#include "pdf/report_canvas.h"
#include "pdf/report_page.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"

namespace {

// Bounds both the tries and the numbers: bitmap candidates fall in 0..65533, JPEG candidates in
// 0..65534.
constexpr int kNameCandidates = 65535;

template <class Graphic>
bool Holds(const TPicture& picture) {
  return dynamic_cast<const Graphic*>(picture.Graphic()) != nullptr;
}

}  // namespace

// Seeds the generator from the steady clock, so the first candidate depends on when the item was
// made.
TPRImage::TPRImage()
    : picture_(std::make_unique<TPicture>()),
      random_(static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count())) {}

TPRImage::~TPRImage() = default;

void TPRImage::AssignPicture(const TPicture* value) { picture_->SetGraphic(value != nullptr ? value->Graphic() : nullptr); }

void TPRImage::SetPicture(const TPicture* value) {
  if (value != nullptr && value->Graphic() != nullptr && !Holds<TBitmap>(*value))
    throw Exception("only bitmap image is allowed.");
  AssignPicture(value);
}

std::string TPRImage::UnsharedCandidate(bool first) {
  // The first candidate is random and later ones count up, wrapping modulo 65534 (65533 is
  // followed by 0), so the tries walk through every bitmap number.
  candidate_ = first ? Random(kNameCandidates - 1) : (candidate_ + 1) % (kNameCandidates - 1);
  return Name() + std::to_string(candidate_);
}

std::string TPRImage::ImageName(TPdfDoc& doc, const char* creator) {
  std::string name = Name();
  if (!shared_image_) {
    int tries = 0;
    do {
      // Gives up only after 65535 candidates have all been found in the document.
      if (tries == kNameCandidates) throw Exception("image count over max value..");
      name = UnsharedCandidate(tries++ == 0);
    } while (doc.FindXObject(name) != nullptr);
  }
  // For a shared image the document may already hold the name from an earlier page; the object is
  // then reused and not added again.
  if (doc.FindXObject(name) == nullptr) doc.AddImage(name, MakeImage(*picture_->Graphic(), creator));
  return name;
}

void TPRImage::PrintPicture(TPRCanvas& canvas, const TRect& rect, const char* creator) {
  TPdfCanvas& pdf = *canvas.PdfCanvas();
  const std::string name = ImageName(pdf.GetDoc(), creator);
  TPRPage* page = OwnerPage();
  // Page height is needed to turn top-down page pixels into PDF's bottom-up y.
  if (page == nullptr) throw EPdfInvalidOperation("Print --" + Name() + " lies on no TPRPage.");
  const auto h = static_cast<float>(page->Height());
  const auto left = static_cast<float>(rect.Left), top = static_cast<float>(rect.Top);
  const auto width = static_cast<float>(Width()), height = static_cast<float>(Height());
  if (stretch_) {
    // Uses the item's own width and height and puts the lower-left corner at the rectangle's
    // bottom; with page height 842 and rect bottom 130, y is 712.
    pdf.DrawXObject(name, left, h - static_cast<float>(rect.Bottom), width, height);
    return;
  }
  const auto picture_width = static_cast<float>(picture_->Width());
  const auto picture_height = static_cast<float>(picture_->Height());
  // Draws at the picture's own size with its top at the rectangle's top, clipped to the item's
  // box: with h 842, top 100, picture height 50 and item height 30, the image y is 692 and the
  // clip y is 712.
  pdf.DrawXObjectEx(name, left, h - top - picture_height, picture_width, picture_height, left, h - top - height,
                    width, height);
}

void TPRImage::Print(TPRCanvas& canvas, const TRect& rect) {
  // Printable is not checked here; TPRPanel checks it before calling.
  if (!Holds<TBitmap>(*picture_) || picture_->Graphic()->Empty()) return;
  PrintPicture(canvas, rect, "Pdf-Bitmap");
}

void TPRJpegImage::SetPicture(const TPicture* value) {
  if (value != nullptr && value->Graphic() != nullptr && !Holds<TJPEGImage>(*value))
    throw Exception("only jpeg image is allowed.");
  AssignPicture(value);
}

// Each try is an independent draw, so a number can come up more than once within the 65535 tries.
std::string TPRJpegImage::UnsharedCandidate(bool) { return Name() + std::to_string(Random(kNameCandidates)); }

void TPRJpegImage::Print(TPRCanvas& canvas, const TRect& rect) {
  // Each problem found is reported on its own, followed by a closing notice: a missing graphic
  // gives two messages, as does an empty or non-JPEG one.
  if (!Printable()) return;
  TGraphic* graphic = Picture().Graphic();
  if (graphic == nullptr)
    canvas.ReportMessage("FPicture.Graphic = nil");
  else if (graphic->Empty())
    canvas.ReportMessage("FPicture.Graphic.Empty");
  if (graphic != nullptr && !Holds<TJPEGImage>(Picture())) canvas.ReportMessage(" not (FPicture.Graphic is TJpegImage)");
  if (graphic == nullptr || graphic->Empty() || !Holds<TJPEGImage>(Picture())) {
    canvas.ReportMessage("geht nicht");
    return;
  }
  PrintPicture(canvas, rect, "Pdf-Jpeg");
}
