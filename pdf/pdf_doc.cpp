/*
 * Builds a PDF document in memory and writes it to a stream. InitDocument makes the object table
 * and numbers into it the catalog, the optional outline root, the information dictionary and the
 * page tree. AddPage, the font methods and the image methods then add numbered objects that the
 * catalog and pages reach by reference. Fonts, wrappers and the image list point into dictionaries
 * the table owns, so ReleaseDocument drops them before the table.
 */
#include "pdf/pdf_doc.h"

#include <ctime>

#include "pdf/pdf_exceptions.h"
#include "pdf/pdf_fonts.h"
#include "pdf/pdf_name.h"
#include "pdf/pdf_number.h"
#include "pdf/pdf_text.h"
#include "pdf/pdf_write_buffer.h"

namespace {

const char kProducer[] = "Mosaikum PDF writer 0.9";

// Binds a new wrapper of the given class to the dictionary and keeps it in the list; the returned
// pointer stays valid until that list is cleared.
template <class Wrapper>
Wrapper* Bind(std::vector<std::unique_ptr<TPdfDictionaryWrapper>>& wrappers, TPdfDictionary& dictionary) {
  auto wrapper = std::make_unique<Wrapper>();
  wrapper->BindDictionary(&dictionary);
  Wrapper* bound = wrapper.get();
  wrappers.push_back(std::move(wrapper));
  return bound;
}

std::string NameOf(const TPdfXObject& object) {
  TPdfName* name = object.Attributes().LookupName("Name");
  return name != nullptr ? name->Value() : std::string();
}

}  // namespace

TPdfDoc::TPdfDoc() : doc_canvas_(std::make_unique<TPdfCanvas>(this)) {}

TPdfDoc::~TPdfDoc() { ReleaseDocument(); }

// Numbers a new dictionary in the table, sets its Type to the given name and returns it while the
// table keeps ownership.
TPdfDictionary& TPdfDoc::NewNumberedDictionary(const std::string& type) {
  auto* dictionary = xref_table_->AddObject(std::make_unique<TPdfDictionary>(xref_table_.get()));
  dictionary->Put("Type", std::make_unique<TPdfName>(type));
  return *dictionary;
}

// The table is made before the trailer and the image list, which take its pointer. The catalog
// goes into the trailer as Root and the information dictionary as Info.
void TPdfDoc::InitDocument() {
  ReleaseDocument();
  xref_table_ = std::make_unique<TPdfXref>();
  file_header_ = std::make_unique<TPdfHeader>();
  file_trailer_ = std::make_unique<TPdfTrailer>(xref_table_.get());
  x_objects_ = std::make_unique<TPdfArray>(xref_table_.get());

  TPdfDictionary& catalog = NewNumberedDictionary("Catalog");
  file_trailer_->Dictionary().Put("Root", catalog);
  catalog_ = Bind<TPdfCatalog>(wrappers_, catalog);

  // The outline root exists only when UseOutlines was set before this call.
  if (use_outlines_) {
    TPdfDictionary& outlines = NewNumberedDictionary("Outlines");
    catalog.Put("Outlines", outlines);
    outlines_ = Bind<TPdfOutlineRoot>(wrappers_, outlines);
  }

  auto* info = xref_table_->AddObject(std::make_unique<TPdfDictionary>(xref_table_.get()));
  info->Put("Producer", std::make_unique<TPdfText>(kProducer, true));
  file_trailer_->Dictionary().Put("Info", *info);
  info_wrapper_ = Bind<TPdfInfo>(wrappers_, *info);
  info_wrapper_->PutCreationDate(std::time(nullptr));

  TPdfDictionary& pages = NewNumberedDictionary("Pages");
  pages.Put("Kids", std::make_unique<TPdfArray>(xref_table_.get()));
  pages.Put("Count", std::make_unique<TPdfNumber>(0));
  catalog_->AttachPages(pages);
  pages_root_ = &pages;
  is_open_ = true;
}

// Returns at once when nothing is open, so the destructor may follow an explicit release. The raw
// pointers are cleared so AddPage's check finds no page tree.
void TPdfDoc::ReleaseDocument() {
  if (!is_open_) return;
  doc_canvas_->ReleasePage();
  x_objects_.reset();
  fonts_.clear();
  wrappers_.clear();
  xref_table_.reset();
  file_header_.reset();
  file_trailer_.reset();
  info_wrapper_ = nullptr;
  catalog_ = nullptr;
  outlines_ = nullptr;
  pages_root_ = nullptr;
  is_open_ = false;
}

// Appends a reference to the page and sets Count to the new length of Kids, so after a third page
// Count is 3.
void TPdfDoc::AttachPage(TPdfDictionary& page) {
  TPdfArray* kids = pages_root_->LookupArray("Kids");
  kids->Append(page);
  pages_root_->LookupNumber("Count")->SetValue(kids->Count());
}

// MediaBox takes the width and height current at this call, so changing them affects only later
// pages. Resources is a direct dictionary with empty Font and XObject dictionaries, and Contents
// refers to a new numbered stream.
void TPdfDoc::AddPage() {
  if (pages_root_ == nullptr) throw EPdfInvalidOperation("AddPage --current pages null.");
  TPdfDictionary& page = NewNumberedDictionary("Page");
  AttachPage(page);
  page.Put("Parent", *pages_root_);
  page.Put("MediaBox", TPdfArray::CreateFromNumbers(xref_table_.get(), {0, 0, page_width_, page_height_}));

  auto resources = std::make_unique<TPdfDictionary>(xref_table_.get());
  resources->Put("Font", std::make_unique<TPdfDictionary>(xref_table_.get()));
  resources->Put("XObject", std::make_unique<TPdfDictionary>(xref_table_.get()));
  auto proc_set = std::make_unique<TPdfArray>(xref_table_.get());
  for (const char* name : {"PDF", "Text", "ImageC"}) proc_set->Append(std::make_unique<TPdfName>(name));
  resources->Put("ProcSet", std::move(proc_set));
  page.Put("Resources", std::move(resources));

  auto* contents = xref_table_->AddObject(std::make_unique<TPdfStream>(xref_table_.get()));
  page.Put("Contents", *contents);
  doc_canvas_->SetPage(page);
}

void TPdfDoc::StartMeasuring() {
  InitDocument();
  AddPage();
  doc_canvas_->SetMeasuring(true);
}

TPdfCanvas& TPdfDoc::GetCanvas() {
  if (!is_open_) throw EPdfInvalidOperation("GetCanvas --Document is null");
  return *doc_canvas_;
}

TPdfCatalog& TPdfDoc::GetRoot() {
  if (!is_open_) throw EPdfInvalidOperation("GetRoot --this method can not use this state..");
  return *catalog_;
}

TPdfInfo& TPdfDoc::GetInfo() {
  if (!is_open_) throw EPdfInvalidOperation("GetInfo --this method can not use this state..");
  return *info_wrapper_;
}

TPdfOutlineRoot& TPdfDoc::GetOutlineRoot() {
  if (!is_open_) throw EPdfInvalidOperation("GetOutlineRoot --document is null..");
  if (outlines_ == nullptr) throw EPdfInvalidOperation("GetOutlineRoot --not use outline mode..");
  return *outlines_;
}

// Only an alias not found among the fonts already made creates a new font, so repeated calls
// return the same font.
TPdfFont& TPdfDoc::GetFont(const std::string& alias) {
  if (!is_open_) throw EPdfInvalidOperation("GetFont --document is null.");
  for (auto& font : fonts_)
    if (font->Alias() == alias) return *font;
  return CreateFont(alias);
}

// The resource name counts the fonts already made: the first becomes F0, the third F2. Unlike
// GetFont, this makes a new font even when one of the alias exists.
TPdfFont& TPdfDoc::CreateFont(const std::string& alias) {
  const TPdfFontMaker* maker = FindFontClass(alias);
  if (maker == nullptr) throw Exception("CreateFont --InvalidFontName:" + alias);
  std::unique_ptr<TPdfFont> font = (*maker)(*xref_table_, alias);
  font->Data()->Put("Name", std::make_unique<TPdfName>("F" + std::to_string(fonts_.size())));
  fonts_.push_back(std::move(font));
  return *fonts_.back();
}

// Returns null before the first InitDocument; otherwise it searches the listed objects in order by
// their Name entry.
TPdfXObject* TPdfDoc::FindXObject(const std::string& name) const {
  if (x_objects_ == nullptr) return nullptr;
  for (int i = 0; i < x_objects_->Count(); ++i) {
    auto* object = dynamic_cast<TPdfXObject*>(x_objects_->ItemAt(i));
    if (object != nullptr && NameOf(*object) == name) return object;
  }
  return nullptr;
}

// A taken name fails before the image itself is checked.
void TPdfDoc::AddImage(const std::string& name, std::unique_ptr<TPdfImage> image) {
  if (FindXObject(name) != nullptr)
    throw Exception("AddImage --the image named " + name + " is already exists..");
  if (image == nullptr || TypeOf(image->Attributes()) != "XObject" ||
      image->Attributes().LookupName("Subtype") == nullptr ||
      image->Attributes().LookupName("Subtype")->Value() != "Image")
    throw Exception("AddImage --the image is not valid TPdfImage..");
  RegisterXObject(std::move(image), name);
}

// An object that already has a Name is numbered but neither listed nor renamed; any other joins
// the image list under the given name.
void TPdfDoc::RegisterXObject(std::unique_ptr<TPdfXObject> object, const std::string& name) {
  if (object == nullptr) throw EPdfInvalidValue("RegisterXObject --AObject is null");
  if (TypeOf(object->Attributes()) != "XObject") throw EPdfInvalidValue("RegisterXObject --not XObject");
  // Checked before numbering, so a refused object never reaches the file.
  bool named = object->Attributes().LookupName("Name") != nullptr;
  if (!named && FindXObject(name) != nullptr)
    throw EPdfInvalidValue("RegisterXObject --dupulicate name: " + name);
  TPdfXObject* numbered = xref_table_->AddObject(std::move(object));
  if (named) return;
  x_objects_->Append(*numbered);
  numbered->Attributes().Put("Name", std::make_unique<TPdfName>(name));
}

// Each save stamps the modification date, removes the catalog's OpenAction entry and sets an
// outline root's Count to 0.
void TPdfDoc::SaveToStream(TStream& stream) {
  if (!is_open_) throw EPdfInvalidOperation("SaveToStream --there is no document to save.");
  doc_canvas_->GetPage();
  info_wrapper_->PutModDate(std::time(nullptr));
  catalog_->Data()->Remove("OpenAction");
  if (outlines_ != nullptr) outlines_->Data()->Put("Count", std::make_unique<TPdfNumber>(0));

  stream.SetPosition(0);
  TPdfWriteBuffer out(stream);
  file_header_->WriteToStream(out);
  // Numbering starts at 1, so entry 0 is written only by the section. Each entry's offset is taken
  // just before its object is emitted.
  for (int number = 1; number < xref_table_->Count(); ++number) {
    TPdfXrefEntry& entry = xref_table_->ItemAt(number);
    entry.SetOffset(out.Position());
    entry.Target()->EmitIndirect(out);
  }
  // The section's position becomes the startxref value, and Size is set to the table's count
  // before the trailer is written.
  file_trailer_->SetXrefOffset(out.Position());
  xref_table_->WriteSection(out);
  file_trailer_->Dictionary().LookupNumber("Size")->SetValue(xref_table_->Count());
  file_trailer_->WriteToStream(out);
  out.Flush();
  // A longer file saved into the same stream before must not trail the new one.
  stream.SetSize(stream.Position());
}
