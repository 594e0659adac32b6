#include "gallery/run/pdf_document_step.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gallery/run/pdf_page_template.h"
#include "gif/gif_image.h"
#include "pdf/report.h"
#include "pdf/report_image.h"
#include "pdf/report_label.h"
#include "platform/core/files.h"
#include "platform/core/streams.h"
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
constexpr int kCaptionLineHeight = 12;

// The caption as lines no wider than `width` points in the label's font,
// broken at blanks; a word wider than a line is broken between characters.
// It is measured on the page of `panel`.
std::vector<std::string> CaptionLines(const std::string& caption, const TPRLabel& font, float width, TPRPanel& panel) {
  TPRLabel measure;  // taken off the panel again as it goes
  measure.SetFontName(font.FontName());
  measure.SetFontSize(font.FontSize());
  measure.SetParent(&panel);
  const auto fits = [&measure, width](const std::string& text) {
    measure.SetCaption(text);
    return measure.GetTextWidth() <= width;
  };
  if (fits(caption)) return {caption};
  std::vector<std::string> lines;
  std::string line;
  size_t at = 0;
  while (at < caption.size()) {
    const size_t blank = caption.find(' ', at);
    const std::string word = caption.substr(at, blank == std::string::npos ? std::string::npos : blank - at);
    at = blank == std::string::npos ? caption.size() : blank + 1;
    if (fits(line.empty() ? word : line + " " + word)) {
      line = line.empty() ? word : line + " " + word;
      continue;
    }
    if (!line.empty()) lines.push_back(line);
    line.clear();
    // Character by character, a UTF-8 sequence kept whole.
    for (size_t c = 0; c < word.size();) {
      size_t next = c + 1;
      while (next < word.size() && (static_cast<unsigned char>(word[next]) & 0xC0) == 0x80) ++next;
      const std::string longer = line + word.substr(c, next - c);
      if (!line.empty() && !fits(longer)) {
        lines.push_back(line);
        line = word.substr(c, next - c);
      } else {
        line = longer;
      }
      c = next;
    }
  }
  if (!line.empty() || lines.empty()) lines.push_back(line);
  return lines;
}

// Lays out and prints the picture's page; why printing failed, or nothing.
std::optional<std::string> PrintPicturePage(TPReport& report, TPdfPageTemplate& page_template, const TPdfDocumentWindow& window, int index) {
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

  // A caption wider than the picture goes on over further lines.
  std::vector<std::unique_ptr<TPRLabel>> labels;
  if (window.Captions) {
    const auto line = static_cast<size_t>(index);
    TPRLabel font;
    font.SetFontSize(10);
    font.SetFontName(fnArial);
    const std::vector<std::string> lines =
        CaptionLines(line < window.Comments.size() ? window.Comments[line] : " ", font, static_cast<float>(image.Width()),
                     page_template.PRLayoutPanel1);
    page.SetHeight(page.Height() + kCaptionLineHeight * static_cast<int>(lines.size() - 1));
    for (size_t k = 0; k < lines.size(); ++k) {
      auto& label = labels.emplace_back(std::make_unique<TPRLabel>());
      label->SetName("TPRLabel" + number + (k ? "_" + std::to_string(k) : ""));
      label->SetFontSize(font.FontSize());
      label->SetCharSpace(0);
      label->SetFontName(font.FontName());
      label->SetCaption(lines[k]);
      label->SetTop(image.Height() + 10 + kCaptionLineHeight * static_cast<int>(k));
      label->SetLeft(1);
      label->SetAlignment(taCenter);
      label->SetWidth(image.Width());
      label->SetParent(&page_template.PRLayoutPanel1);
    }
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

bool WriteGalleryDocument(TPReport& report, TPdfPageTemplate& page_template, const TPdfDocumentWindow& window,
                          TRunReporter& reporter) {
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
  // What the report has to tell the user goes to the reporter, for this
  // step only: the report outlives it.
  struct TReportedTo {
    TPReport& report;
    ~TReportedTo() { report.OnMessage = nullptr; }
  } reported_to{report};
  report.OnMessage = [&reporter](const std::string& text) { reporter.Message(text); };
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
  if (!missing.empty()) reporter.Message(MissingPagesText(window, missing));
  return written;
}
