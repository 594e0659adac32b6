#include "pdf/pdf_canvas.h"

#include "pdf/pdf_doc.h"
#include "pdf/pdf_exceptions.h"
#include "pdf/pdf_name.h"
#include "pdf/pdf_number.h"
#include "pdf/pdf_number_format.h"
#include "pdf/pdf_real.h"

TPdfDictionary& TPdfCanvas::GetPage() const {
  if (page_ == nullptr) throw EPdfInvalidOperation("GetPage --the Page is nil");
  return *page_;
}

TPdfDoc& TPdfCanvas::GetDoc() const {
  if (owner_ == nullptr) throw EPdfInvalidOperation("ERROR: GetDoc documant is nil.");
  return *owner_;
}

void TPdfCanvas::KeepTextStateInPage() {
  TPdfFont* font = state_.Font();
  page_->PutInternal("_Font", std::make_unique<TPdfName>(font != nullptr ? font->Alias() : ""));
  page_->PutInternal("_Font_Size", std::make_unique<TPdfReal>(state_.FontSize()));
  page_->PutInternal("_Word_Space", std::make_unique<TPdfReal>(state_.WordSpace()));
  page_->PutInternal("_Char_Space", std::make_unique<TPdfReal>(state_.CharSpace()));
  page_->PutInternal("_Leading", std::make_unique<TPdfReal>(state_.Leading()));
  page_->PutInternal("_HScalling", std::make_unique<TPdfNumber>(state_.HorizontalScaling()));
}

void TPdfCanvas::SetPage(TPdfDictionary& page) {
  if (page_ != nullptr) KeepTextStateInPage();
  page_ = &page;
  contents_ = dynamic_cast<TPdfStream*>(page.Lookup("Contents"));
  state_.SetFont(nullptr);
  SelectFont("Arial", 10);
  state_.SetCharSpace(0);
  state_.SetWordSpace(0);
  state_.SetHorizontalScaling(100);
  state_.SetLeading(0);
}

void TPdfCanvas::ReleasePage() {
  page_ = nullptr;
  contents_ = nullptr;
  state_.SetFont(nullptr);
}

void TPdfCanvas::WriteOp(const std::string& text) {
  if (!measuring_ && contents_ != nullptr) contents_->Data().WriteString(text);
}

void TPdfCanvas::TextFont(const std::string& name, float size) {
  WriteOp(name + " " + FormatNumber(size) + " Tf\n");
}

void TPdfCanvas::SelectFont(const std::string& alias, float size) {
  TPdfFont& font = GetDoc().GetFont(alias);
  if (&font == state_.Font() && size == state_.FontSize()) return;
  TPdfDictionary* resources = GetPage().LookupDictionary("Resources");
  TPdfDictionary* fonts = resources != nullptr ? resources->LookupDictionary("Font") : nullptr;
  if (fonts != nullptr && fonts->Lookup(font.Name()) == nullptr) fonts->Put(font.Name(), *font.Data());
  if (contents_ != nullptr) TextFont("/" + font.Name(), size);
  state_.SetFont(&font);
  state_.SetFontSize(size);
}
