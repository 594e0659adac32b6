#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "pdf/pdf_array.h"
#include "pdf/pdf_canvas.h"
#include "pdf/pdf_catalog.h"
#include "pdf/pdf_enums.h"
#include "pdf/pdf_file_parts.h"
#include "pdf/pdf_font.h"
#include "pdf/pdf_info.h"
#include "pdf/pdf_outline.h"
#include "pdf/pdf_stream.h"
#include "pdf/pdf_xref.h"

// One PDF 1.2 document under construction: the table of numbered objects,
// catalog, information, page tree, fonts and images, and the canvas that
// writes onto the current page. Closed until InitDocument.
class TPdfDoc {
 public:
  TPdfDoc();
  ~TPdfDoc();
  TPdfDoc(const TPdfDoc&) = delete;
  TPdfDoc& operator=(const TPdfDoc&) = delete;

  void InitDocument();     // discards an open document first
  void ReleaseDocument();  // frees every object of an open document
  void AddPage();          // a page of PageWidth x PageHeight, made current
  // InitDocument and AddPage, then the canvas only measures text.
  void StartMeasuring();
  // Writes the whole file from position 0 of the stream.
  void SaveToStream(TStream& stream);

  TPdfCanvas& GetCanvas();
  TPdfCatalog& GetRoot();
  TPdfInfo& GetInfo();
  TPdfOutlineRoot& GetOutlineRoot();
  // The document's font of the alias (compared exactly), made on first use.
  TPdfFont& GetFont(const std::string& alias);
  // A new font of a registered alias, named "F<n>" in order of creation.
  TPdfFont& CreateFont(const std::string& alias);

  // Numbers the image and registers it under the name.
  void AddImage(const std::string& name, std::unique_ptr<TPdfImage> image);
  // Registers an external object under a name, numbering it.
  void RegisterXObject(std::unique_ptr<TPdfXObject> object, const std::string& name);
  TPdfXObject* FindXObject(const std::string& name) const;

  bool IsOpen() const { return is_open_; }
  TPdfXref* XrefTable() const { return xref_table_.get(); }
  TPdfDictionary* PagesRoot() const { return pages_root_; }
  int16_t PageWidth() const { return page_width_; }
  void SetPageWidth(int16_t value) { page_width_ = value; }
  int16_t PageHeight() const { return page_height_; }
  void SetPageHeight(int16_t value) { page_height_ = value; }
  TPdfCompressionMethod CompressionMethod() const { return compression_method_; }
  void SetCompressionMethod(TPdfCompressionMethod value) { compression_method_ = value; }
  bool UseOutlines() const { return use_outlines_; }
  void SetUseOutlines(bool value) { use_outlines_ = value; }

 private:
  TPdfDictionary& NewNumberedDictionary(const std::string& type);
  void AttachPage(TPdfDictionary& page);

  TPdfCatalog* catalog_ = nullptr;
  TPdfDictionary* pages_root_ = nullptr;
  std::unique_ptr<TPdfCanvas> doc_canvas_;
  std::unique_ptr<TPdfHeader> file_header_;
  std::unique_ptr<TPdfTrailer> file_trailer_;
  std::unique_ptr<TPdfXref> xref_table_;
  TPdfInfo* info_wrapper_ = nullptr;
  bool is_open_ = false;
  std::vector<std::unique_ptr<TPdfFont>> fonts_;
  std::vector<std::unique_ptr<TPdfDictionaryWrapper>> wrappers_;
  TPdfOutlineRoot* outlines_ = nullptr;
  std::unique_ptr<TPdfArray> x_objects_;
  int16_t page_width_ = 596;
  int16_t page_height_ = 842;
  TPdfCompressionMethod compression_method_ = cmNone;
  bool use_outlines_ = false;
};
