/*
 * Maps an output mode to a new output object bound to the main window. omWeb, and any value
 * outside the listed cases, falls through to the web output.
 */
#include "gallery/windows/gallery_output.h"

#include "gallery/windows/mail_output.h"
#include "gallery/windows/pdf_output.h"
#include "gallery/windows/thumbnails_output.h"
#include "gallery/windows/web_output.h"

std::unique_ptr<TGalleryOutput> MakeGalleryOutput(TOutputMode mode, TForm1& form) {
  switch (mode) {
    case TOutputMode::omThumbnails:
      return std::make_unique<TThumbnailsOutput>(form);
    case TOutputMode::omPdf:
      return std::make_unique<TPdfOutput>(form);
    case TOutputMode::omMail:
      return std::make_unique<TMailOutput>(form);
    case TOutputMode::omWeb:
      break;
  }
  return std::make_unique<TWebOutput>(form);
}
