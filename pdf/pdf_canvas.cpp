/*
 * Implements the page side of the canvas: switching and releasing the current page, editing its
 * MediaBox, and writing content operators. Each operator goes through WriteOp, which drops output
 * while measuring or when there is no content stream. Operator joins formatted numbers with spaces
 * before the operator name. XObjects used by a drawing are added to the page's resources on first
 * use.
 */
#include "pdf/pdf_canvas.h"

#include "pdf/pdf_array.h"
#include "pdf/pdf_doc.h"
#include "pdf/pdf_exceptions.h"
#include "pdf/pdf_name.h"
#include "pdf/pdf_number.h"
#include "pdf/pdf_number_format.h"
#include "pdf/pdf_real.h"
#include "pdf/pdf_text_format.h"
#include "platform/core/text_encoding.h"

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
  // Saves the outgoing page's text state as internal elements, which lookups can see but emission
  // skips; with no font, an empty name is kept.
  page_->PutInternal("_Font", std::make_unique<TPdfName>(font != nullptr ? font->Alias() : ""));
  page_->PutInternal("_Font_Size", std::make_unique<TPdfReal>(state_.FontSize()));
  page_->PutInternal("_Word_Space", std::make_unique<TPdfReal>(state_.WordSpace()));
  page_->PutInternal("_Char_Space", std::make_unique<TPdfReal>(state_.CharSpace()));
  page_->PutInternal("_Leading", std::make_unique<TPdfReal>(state_.Leading()));
  page_->PutInternal("_HScalling", std::make_unique<TPdfNumber>(state_.HorizontalScaling()));
}

void TPdfCanvas::SetPage(TPdfDictionary& page) {
  // Only a page that was already current has state to keep, so the first SetPage skips this.
  if (page_ != nullptr) KeepTextStateInPage();
  page_ = &page;
  // When Contents is missing or is not a stream, this stays null and later operators write
  // nothing.
  contents_ = dynamic_cast<TPdfStream*>(page.Lookup("Contents"));
  // Clearing the font makes SelectFont see a change, so it emits Tf for the new page even when the
  // alias and size match the last page's.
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

TPdfArray& TPdfCanvas::MediaBox(const char* failure) const {
  TPdfArray* box = GetPage().LookupArray("MediaBox");
  // With fewer than four numbers there is no width or height slot, so this raises with the
  // caller's message.
  if (box == nullptr || box->Count() < 4) throw EPdfInvalidOperation(failure);
  return *box;
}

void TPdfCanvas::SetPageWidth(int value) {
  // The third MediaBox number is the right edge; for example, [0 0 595 842] becomes [0 0 value
  // 842].
  static_cast<TPdfNumber*>(MediaBox("Can not chenge width of this page..").ItemAt(2))->SetValue(value);
}

void TPdfCanvas::SetPageHeight(int value) {
  static_cast<TPdfNumber*>(MediaBox("Can not chenge width of this page..").ItemAt(3))->SetValue(value);
}

float TPdfCanvas::PageHeightOf() const {
  TPdfArray* box = GetPage().LookupArray("MediaBox");
  auto* height = box != nullptr ? dynamic_cast<TPdfNumber*>(box->ItemAt(3)) : nullptr;
  // Falls back to the document's page height when there is no MediaBox or its fourth item is not a
  // TPdfNumber.
  return static_cast<float>(height != nullptr ? height->Value() : GetDoc().PageHeight());
}

void TPdfCanvas::WriteOp(const std::string& text) {
  // Because nothing is written while measuring, the same drawing calls can run in a layout pass
  // without touching the page.
  if (!measuring_ && contents_ != nullptr) contents_->Data().WriteString(text);
}

void TPdfCanvas::Operator(std::initializer_list<float> operands, const char* op) {
  std::string line;
  // Each operand is followed by a space; for example, {10, 20} with "m" gives "10 20 m\n".
  for (float operand : operands) line += FormatNumber(operand) + " ";
  WriteOp(line + op + "\n");
}

void TPdfCanvas::PushState() { WriteOp("q\n"); }
void TPdfCanvas::PopState() { WriteOp("Q\n"); }
void TPdfCanvas::ApplyMatrix(float a, float b, float c, float d, float e, float f) {
  Operator({a, b, c, d, e, f}, "cm");
}
void TPdfCanvas::PathMoveTo(float x, float y) { Operator({x, y}, "m"); }
void TPdfCanvas::PathLineTo(float x, float y) { Operator({x, y}, "l"); }
void TPdfCanvas::PathRect(float x, float y, float width, float height) { Operator({x, y, width, height}, "re"); }
void TPdfCanvas::PathClose() { WriteOp("h\n"); }
void TPdfCanvas::PathEnd() { WriteOp("n\n"); }
void TPdfCanvas::PathClip() { WriteOp("W\n"); }
void TPdfCanvas::TextBegin() { WriteOp("BT\n"); }
void TPdfCanvas::TextEnd() { WriteOp("ET\n"); }
void TPdfCanvas::TextMove(float x, float y) { Operator({x, y}, "Td"); }

void TPdfCanvas::TextShow(const std::string& text) {
  // The UTF-8 text is converted to WinAnsi bytes and escaped before it is wrapped in parentheses
  // as a literal string.
  WriteOp("(" + EscapeText(Utf8ToWin1252(text)) + ") Tj\n");
}

void TPdfCanvas::TextFont(const std::string& name, float size) {
  WriteOp(name + " " + FormatNumber(size) + " Tf\n");
}

void TPdfCanvas::PaintXObject(const std::string& name) { WriteOp("/" + EscapeName(name) + " Do\n"); }

void TPdfCanvas::FillColor(int32_t color) {
  // Negative values are clamped to black. The shifts 0, 8 and 16 take red, green and blue, each
  // scaled to 0..1; for example, 0x0000FF gives red 1 with green and blue 0.
  if (color < 0) color = 0;
  std::string line;
  for (int shift : {0, 8, 16}) line += FormatNumber(((color >> shift) & 0xFF) / 255.0) + " ";
  WriteOp(line + "rg\n");
}

void TPdfCanvas::SetCharSpace(float value) {
  // An unchanged value writes nothing. The state setter runs before the operator, so a value it
  // rejects raises and leaves the stream untouched.
  if (value == state_.CharSpace()) return;
  state_.SetCharSpace(value);
  if (contents_ != nullptr) Operator({value}, "Tc");
}

void TPdfCanvas::SetWordSpace(float value) {
  // Same order as SetCharSpace: a negative word space raises before any Tw is written.
  if (value == state_.WordSpace()) return;
  state_.SetWordSpace(value);
  if (contents_ != nullptr) Operator({value}, "Tw");
}

TPdfDictionary* TPdfCanvas::PageResources(const char* kind) const {
  TPdfDictionary* resources = GetPage().LookupDictionary("Resources");
  return resources != nullptr ? resources->LookupDictionary(kind) : nullptr;
}

TPdfXObject& TPdfCanvas::XObjectForPage(const std::string& operation, const std::string& name) {
  TPdfXObject* object = GetDoc().FindXObject(name);
  if (object == nullptr) throw EPdfInvalidValue(operation + " --XObject not found: " + name);
  TPdfDictionary* x_objects = PageResources("XObject");
  // The document's XObject is added by reference to the page's XObject resources once, and only
  // when the page already has that dictionary.
  if (x_objects != nullptr && x_objects->Lookup(name) == nullptr) x_objects->Put(name, *object);
  return *object;
}

void TPdfCanvas::DrawXObject(const std::string& name, float x, float y, float width, float height) {
  TPdfXObject& object = XObjectForPage("DrawXObject", name);
  PushState();
  // The matrix scales the unit square an image XObject occupies to width by height and moves it to
  // x, y.
  ApplyMatrix(width, 0, 0, height, x, y);
  // The Do operator uses the XObject's own Name attribute, which may differ from the name it was
  // looked up by.
  PaintXObject(object.Attributes().LookupName("Name")->Value());
  PopState();
}

void TPdfCanvas::DrawXObjectEx(const std::string& name, float x, float y, float width, float height,
                               float clip_x, float clip_y, float clip_width, float clip_height) {
  TPdfXObject& object = XObjectForPage("DrawXObjectEx", name);
  PushState();
  // The clip is set before the matrix, so it is in unscaled page coordinates; n ends the path
  // without painting it, and the Q written by PopState drops the clip again.
  PathRect(clip_x, clip_y, clip_width, clip_height);
  PathClip();
  PathEnd();
  ApplyMatrix(width, 0, 0, height, x, y);
  PaintXObject(object.Attributes().LookupName("Name")->Value());
  PopState();
}
