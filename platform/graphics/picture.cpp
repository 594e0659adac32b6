/*
 * Keeps registries that map lower-case file extensions and clipboard formats to a graphic class
 * and a factory for it, and a TPicture that owns at most one graphic. Loading picks the factory by
 * extension or clipboard format, builds an empty graphic, loads into it and only then swaps it in.
 * Assigning another graphic copies it through the factory registered for its exact class. Every
 * replacement goes through Changed, which calls OnChange when it is set.
 */
#include "platform/graphics/picture.h"

#include <algorithm>
#include <typeindex>
#include <vector>

#include "platform/core/ascii_text.h"
#include "platform/core/exceptions.h"
#include "platform/core/files.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/jpeg_image.h"
#include "platform/graphics/metafile.h"

namespace {

// graphic_class lets SetGraphic find the factory that builds a copy of a graphic's exact type.
struct FileFormat {
  std::string extension;  // lower case, no dot
  std::string description;
  std::type_index graphic_class;
  TGraphicFactory factory;
};

// Made on first use, so classes may register from static initialisers.
std::vector<FileFormat>& Formats() {
  // Built on the first call. jpg and jpeg both map to TJPEGImage, and wmf and emf to TMetafile, so
  // FindByClass returns the earlier entry for such a class.
  static std::vector<FileFormat> formats = [] {
    std::vector<FileFormat> f;
    // The null pointer argument only carries the type T.
    auto add = [&f]<class T>(const char* ext, const char* description, T*) {
      f.push_back({ext, description, typeid(T), [] { return std::make_unique<T>(); }});
    };
    add("bmp", "Bitmaps", static_cast<TBitmap*>(nullptr));
    add("jpg", "JPEG Image File", static_cast<TJPEGImage*>(nullptr));
    add("jpeg", "JPEG Image File", static_cast<TJPEGImage*>(nullptr));
    add("wmf", "Metafiles", static_cast<TMetafile*>(nullptr));
    add("emf", "Enhanced Metafiles", static_cast<TMetafile*>(nullptr));
    return f;
  }();
  return formats;
}

struct ClipboardFormat {
  TClipboardFormat format;
  std::type_index graphic_class;
  TGraphicFactory factory;
};

std::vector<ClipboardFormat>& ClipboardFormats() {
  static std::vector<ClipboardFormat> formats{
      {CF_BITMAP, typeid(TBitmap), [] { return std::make_unique<TBitmap>(); }}};
  return formats;
}

// Matching ignores case, so "BMP" finds bmp; the pointer is valid only until the registry changes.
const FileFormat* FindByExtension(const std::string& extension) {
  const std::string ext = AsciiLower(extension);
  for (const FileFormat& f : Formats())
    if (f.extension == ext) return &f;
  return nullptr;
}

// Only the exact dynamic type matches, so a subclass with no entry of its own is not found.
const FileFormat* FindByClass(const std::type_info& graphic_class) {
  for (const FileFormat& f : Formats())
    if (f.graphic_class == std::type_index(graphic_class)) return &f;
  return nullptr;
}

}  // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

void TPicture::RegisterFileFormat(const std::string& extension, const std::string& description,
                                  const std::type_info& graphic_class, TGraphicFactory factory) {
  auto& formats = Formats();
  const std::string ext = AsciiLower(extension);
  // Registering an extension again replaces its entry, and the new one goes to the end.
  std::erase_if(formats, [&](const FileFormat& f) { return f.extension == ext; });
  formats.push_back({ext, description, graphic_class, std::move(factory)});
}

void TPicture::RegisterClipboardFormat(TClipboardFormat format, const std::type_info& graphic_class,
                                       TGraphicFactory factory) {
  auto& formats = ClipboardFormats();
  std::erase_if(formats, [&](const ClipboardFormat& f) { return f.format == format; });
  formats.push_back({format, graphic_class, std::move(factory)});
}

void TPicture::UnregisterGraphicClass(const std::type_info& graphic_class) {
  const std::type_index gone(graphic_class);
  std::erase_if(Formats(), [&](const FileFormat& f) { return f.graphic_class == gone; });
  std::erase_if(ClipboardFormats(), [&](const ClipboardFormat& f) { return f.graphic_class == gone; });
}

std::string TPicture::FileFormatDescription(const std::string& extension) {
  const FileFormat* f = FindByExtension(extension);
  return f ? f->description : "";
}

// Passing the held graphic is a no-op with no notification; null clears the picture.
void TPicture::SetGraphic(const TGraphic* value) {
  if (value == graphic_.get()) return;
  std::unique_ptr<TGraphic> copy;
  if (value) {
    const FileFormat* f = FindByClass(typeid(*value));
    if (!f) throw EInvalidGraphic(std::string("Unknown picture class ") + value->ClassName());
    copy = f->factory();
    copy->Assign(*value);
  }
  SetGraphic(std::move(copy));
}

// Changed fires even when null replaces an already empty picture.
void TPicture::SetGraphic(std::unique_ptr<TGraphic> value) {
  graphic_ = std::move(value);
  Changed();
}

// The caller takes ownership; Changed fires only if a graphic was held.
std::unique_ptr<TGraphic> TPicture::ReleaseGraphic() {
  std::unique_ptr<TGraphic> given = std::move(graphic_);
  if (given) Changed();
  return given;
}

TBitmap& TPicture::Bitmap() {
  auto* bitmap = dynamic_cast<TBitmap*>(graphic_.get());
  // Any graphic that is not a bitmap is discarded for an empty TBitmap.
  if (!bitmap) {
    graphic_ = std::make_unique<TBitmap>();
    bitmap = static_cast<TBitmap*>(graphic_.get());
    Changed();
  }
  return *bitmap;
}

int TPicture::Width() const { return graphic_ ? graphic_->Width() : 0; }
int TPicture::Height() const { return graphic_ ? graphic_->Height() : 0; }

void TPicture::LoadFromFile(const std::string& path) {
  const std::string ext = ExtractFileExt(path);
  // The extension's first character, the dot, is dropped: "a.JPG" gives "JPG" and so the jpg
  // entry; a path with no extension finds nothing.
  const FileFormat* f = FindByExtension(ext.empty() ? ext : ext.substr(1));
  if (!f) throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
  std::unique_ptr<TGraphic> graphic = f->factory();
  // A throw here leaves the current graphic in place.
  graphic->LoadFromFile(path);
  SetGraphic(std::move(graphic));
}

void TPicture::LoadFromClipboardFormat(TClipboardFormat format) {
  const auto& formats = ClipboardFormats();
  const auto f = std::find_if(formats.begin(), formats.end(), [&](const ClipboardFormat& c) { return c.format == format; });
  if (f == formats.end()) throw EInvalidGraphic(kUnsupportedClipboardFormat);
  std::unique_ptr<TGraphic> graphic = f->factory();
  graphic->LoadFromClipboardFormat(format);
  SetGraphic(std::move(graphic));
}

void TPicture::SaveToFile(const std::string& path) {
  if (!graphic_) throw EInvalidGraphic("There is no picture to save to \"" + path + "\"");
  graphic_->SaveToFile(path);
}

// Called after every change of the held graphic.
void TPicture::Changed() {
  if (OnChange) OnChange(*this);
}
