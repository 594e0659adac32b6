#include "gallery/run/pdf_document_step.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "gallery/run/page_template_form.h"
#include "gif/gif_image.h"
#include "pdf/report.h"
#include "pdf/report_image.h"
#include "pdf/report_label.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
#include "platform/forms/message_box.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/jpeg_codec.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/picture.h"

namespace {

// Prepared pictures are JPEG or GIF; only the file's extension says which.
bool IsJpegFile(const std::string& path) {
  const std::string extension = ExtractFileExt(path);
  return extension == ".jpg" || extension == ".JPG" || extension == ".jpeg" || extension == ".JPEG";
}

// A picture laid out on white: its transparent pixels, and only those,
// show the white page (a GIF's first frame as it is drawn).
void OnWhite(const TGraphic& graphic, TBitmap& bitmap) {
  const auto* gif = dynamic_cast<const TGIFImage*>(&graphic);
  if (!gif || !gif->HasTransparentFrame() || gif->Empty()) {
    bitmap.Assign(graphic);
    return;
  }
  bitmap.SetPixelFormat(pf24bit);
  bitmap.SetSize(gif->Width(), gif->Height());
  bitmap.Canvas().Brush().SetColor(clWhite);
  bitmap.Canvas().FillRect(Rect(0, 0, gif->Width(), gif->Height()));
  gif->Images().SubImage(0)->Draw(bitmap.Canvas(), Rect(0, 0, gif->Width(), gif->Height()), false, true);
}

// The list entry a prepared picture was made from, for messages.
std::string SourceOf(const TPdfDocumentWindow& window, int index) {
  const auto i = static_cast<size_t>(index);
  return i < window.Sources.size() ? window.Sources[i] : window.Pictures[i];
}

// Loads the prepared picture into the item. A JPEG file goes in with its
// bytes, undecoded; a GIF's first frame is laid out on white and turned
// into a JPEG picture (the frames after it are not decoded: the page shows
// only the first). A failure names the source picture: the prepared file is
// the run's own business.
TJPEGImage& LoadPreparedPicture(const std::string& path, const std::string& source, TPRJpegImage& image) {
  TJPEGImage jpeg;
  if (IsJpegFile(path)) {
    TFileStream file(path, TFileStream::fmOpenRead);
    ReadNamingFile(source, [&] { jpeg.LoadFromStream(file); });
  } else {
    // Compressed straight from the page bitmap, which then goes: the JPEG
    // picture and its holders copy only the bytes.
    TMemoryStream bytes;
    {
      TBitmap bitmap;
      ReadNamingFile(source, [&] {
        TGIFImage gif;
        {
          TMemoryStream file;
          file.LoadFromFile(path);
          gif.LoadFirstFrame(file);
        }
        OnWhite(gif, bitmap);
      });
      bytes.WriteString(EncodeJpeg(bitmap, kDefaultJpegQuality));
    }
    bytes.SetPosition(0);
    jpeg.LoadFromStream(bytes);
  }
  TPicture holder;
  holder.SetGraphic(&jpeg);
  image.SetPicture(&holder);
  return static_cast<TJPEGImage&>(*image.Picture().Graphic());
}

// Makes sure the picture can be written, falling back to quality 50.
void ProbeSaving(TJPEGImage& jpeg) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    try {
      TMemoryStream probe;
      jpeg.SaveToStream(probe);
      return;
    } catch (const Exception&) {
      jpeg.SetCompressionQuality(50);
      jpeg.Compress();
    }
  }
}

constexpr int kLargestPageSide = 14400;

// Lays out and prints the picture's page; why printing failed, or nothing.
std::optional<std::string> PrintPicturePage(TPReport& report, TForm19& page_template, const TPdfDocumentWindow& window, int index) {
  const std::string number = std::to_string(index);
  TPRJpegImage image;
  image.SetAlign(alClient);
  image.SetName("bild" + number);
  image.SetStretch(false);
  TJPEGImage& jpeg =
      LoadPreparedPicture(window.Pictures[static_cast<size_t>(index)], SourceOf(window, index), image);
  ProbeSaving(jpeg);
  // PDF viewers show pages of up to 14,400 points a side: a larger page is
  // scaled down to fit, its picture stretched to the same scale into its
  // band at the top, above the caption.
  const int extra_height = window.Captions ? 50 : 10;
  int width = jpeg.Width(), height = jpeg.Height();
  const double scale = std::min({1.0, double(kLargestPageSide - 10) / width,
                                 double(kLargestPageSide - extra_height) / height});
  if (scale < 1) {
    width = std::max(1, static_cast<int>(width * scale));
    height = std::max(1, static_cast<int>(height * scale));
    image.SetAlign(alTop);
    image.SetStretch(true);
  }
  image.SetWidth(width);
  image.SetHeight(height);
  TPRPage& page = page_template.PRPage1;
  page.SetWidth(width + 10);
  page.SetHeight(height + extra_height);

  std::unique_ptr<TPRLabel> label;
  if (window.Captions) {
    label = std::make_unique<TPRLabel>();
    label->SetName("TPRLabel" + number);
    label->SetFontSize(10);
    label->SetCharSpace(0);
    label->SetFontName(fnArial);
    const auto line = static_cast<size_t>(index);
    label->SetCaption(line < window.Comments.size() ? window.Comments[line] : " ");
    label->SetTop(page.Height() - 40);
    label->SetLeft(1);
    label->SetAlignment(taCenter);
    label->SetWidth(image.Width());
    label->SetParent(&page_template.PRLayoutPanel1);
  }
  image.SetParent(&page_template.PRLayoutPanel1);
  if (window.ProcessMessages) window.ProcessMessages();
  try {
    report.PrintPage(page);
    return std::nullopt;
  } catch (const std::exception& e) {
    return std::string(e.what());
  }
}

// A page that failed to print: its picture and why.
struct TMissingPage {
  int index;
  std::string reason;
};

std::string MissingPagesText(const TPdfDocumentWindow& window, const std::vector<TMissingPage>& missing) {
  std::string text =
      "Diese Bilder fehlen im PDF-Dokument / These pictures are missing from the PDF document:";
  for (const TMissingPage& page : missing) text += "\n" + SourceOf(window, page.index) + ": " + page.reason;
  return text;
}

}  // namespace

std::string PdfDocumentFileName(const std::string& chosen) {
  if (chosen.find(".pdf") != std::string::npos || chosen.find(".PDF") != std::string::npos) return chosen;
  return chosen + ".pdf";
}

bool WriteGalleryDocument(TPReport& report, TForm19& page_template, const TPdfDocumentWindow& window) {
  // A run cancelled before its first picture has no page to write.
  if (window.Pictures.empty()) return false;
  std::string chosen;
  if (!window.RunSaveDialog(chosen)) return false;
  report.SetTitle(window.Title);
  report.SetAuthor(window.Author);
  report.SetKeywords("Datum: " + window.Date);
  const int count = static_cast<int>(window.Pictures.size());
  if (window.ShowProgress) window.ShowProgress(0, count);
  report.SetFileName(PdfDocumentFileName(chosen));
  // What the report has to tell the user shows in a message box.
  report.OnMessage = [](const std::string& text) { ShowMessage(text); };
  report.StartReport();

  std::vector<TMissingPage> missing;
  bool written = false;
  try {
    for (int i = 0; i < count; ++i) {
      if (window.ShowProgress) window.ShowProgress(i + 1, count);
      if (auto reason = PrintPicturePage(report, page_template, window, i)) missing.push_back({i, *reason});
    }
    written = report.FinishReport();
  } catch (...) {
    // An open document would refuse the next run's title and author.
    report.DiscardReport();
    throw;
  }
  // Leaves the report with a fresh, empty state and frees the pictures now.
  report.StartReport();
  report.PrintPage(page_template.PRPage1);
  report.DiscardReport();
  if (window.ProcessMessages) window.ProcessMessages();
  if (!missing.empty()) ShowMessage(MissingPagesText(window, missing));
  return written;
}
