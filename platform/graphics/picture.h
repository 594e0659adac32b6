#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "platform/graphics/graphic.h"

class TBitmap;

using TGraphicFactory = std::function<std::unique_ptr<TGraphic>()>;

// Holds one picture of any registered class and picks the class from a
// file's extension. Picture classes register themselves with
// RegisterFileFormat; bitmaps (bmp), JPEG (jpg, jpeg) and metafiles (wmf,
// emf) are known from the start.
class TPicture {
 public:
  TPicture();
  ~TPicture();
  TPicture(const TPicture&) = delete;
  TPicture& operator=(const TPicture&) = delete;

  // The held picture, or none.
  TGraphic* Graphic() const { return graphic_.get(); }
  // Holds a copy of `value` (none clears); its class must be registered.
  void SetGraphic(const TGraphic* value);
  // Holds `value` itself (none clears): a picture made elsewhere, taken
  // over without a copy.
  void SetGraphic(std::unique_ptr<TGraphic> value);
  // Gives the held picture away; this one holds none after.
  std::unique_ptr<TGraphic> ReleaseGraphic();
  // The held bitmap; anything else is first replaced by an empty bitmap.
  TBitmap& Bitmap();
  int Width() const;
  int Height() const;

  // Unknown extensions raise EInvalidGraphic
  // "Unknown picture file extension (.xyz)".
  void LoadFromFile(const std::string& path);
  // Raises EInvalidGraphic when there is nothing to save.
  void SaveToFile(const std::string& path);
  void Assign(const TPicture& source) { SetGraphic(source.Graphic()); }

  std::function<void(TPicture& sender)> OnChange;

  // Extensions are given without the dot and match case-insensitively.
  static void RegisterFileFormat(const std::string& extension, const std::string& description,
                                 const std::type_info& graphic_class, TGraphicFactory factory);
  template <class T>
  static void RegisterFileFormat(const std::string& extension, const std::string& description) {
    RegisterFileFormat(extension, description, typeid(T), [] { return std::make_unique<T>(); });
  }
  static void UnregisterGraphicClass(const std::type_info& graphic_class);
  // Clipboard formats the picture classes take: CF_BITMAP is a bitmap's
  // from the start.
  static void RegisterClipboardFormat(TClipboardFormat format, const std::type_info& graphic_class,
                                      TGraphicFactory factory);
  template <class T>
  static void RegisterClipboardFormat(TClipboardFormat format) {
    RegisterClipboardFormat(format, typeid(T), [] { return std::make_unique<T>(); });
  }
  // Holds a picture of the class registered for `format`, loaded from the
  // clipboard; other formats raise EInvalidGraphic kUnsupportedClipboardFormat.
  void LoadFromClipboardFormat(TClipboardFormat format);
  // The description registered for an extension, or "" when unknown.
  static std::string FileFormatDescription(const std::string& extension);

 private:
  void Changed();
  std::unique_ptr<TGraphic> graphic_;
};
