#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/streams.h"
#include "platform/graphics/clipboard.h"
#include "platform/graphics/rect.h"

class TBitmap;
class TCanvas;

// Runs `work` on the picture of the file `path`; a picture failure
// (EInvalidGraphic, EOutOfResources, EOutOfMemory, EInvalidGraphicOperation,
// or memory that could not be had) is raised again with "Cannot <doing> the
// picture "<path>": " in front of its message.
void NamingPictureFile(const std::string& doing, const std::string& path, const std::function<void()>& work);
// The same for reading: "Cannot read the picture ...".
void ReadNamingFile(const std::string& path, const std::function<void()>& read);

// The base of every picture class (bitmap, JPEG, metafile, GIF): a picture
// with a size that loads from and saves to files and streams, draws itself
// into a rectangle of a canvas and copies itself into other pictures.
class TGraphic {
 public:
  TGraphic() = default;
  virtual ~TGraphic() = default;
  TGraphic(const TGraphic&) = delete;
  TGraphic& operator=(const TGraphic&) = delete;

  // The class's name, for messages ("TBitmap", "TJPEGImage", ...).
  virtual const char* ClassName() const = 0;

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual void SetWidth(int value) = 0;
  virtual void SetHeight(int value) = 0;

  virtual bool Transparent() const { return transparent_; }
  virtual void SetTransparent(bool value);
  bool Modified() const { return modified_; }
  void SetModified(bool value) { modified_ = value; }

  // A failure to read raises EInvalidGraphic (bad data) or EInOutError; the
  // file variants name the file in the message.
  virtual void LoadFromStream(TStream& stream) = 0;
  virtual void SaveToStream(TStream& stream) = 0;
  virtual void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path);

  // Takes the clipboard's data of `format`; formats the class cannot take
  // raise EInvalidGraphic kUnsupportedClipboardFormat (the base takes none).
  virtual void LoadFromClipboardFormat(TClipboardFormat format);
  // The picture's clipboard form: `format` and, for CF_BITMAP, the picture
  // in `data`; both stay as they are when there is nothing to give.
  virtual void SaveToClipboardFormat(TClipboardFormat& format, std::unique_ptr<TBitmap>& data);

  // Copies `source` into this picture. The base asks the source to copy
  // itself here (AssignTo) and raises EConvertError
  // "Cannot assign a TX to a TY" when neither side knows how.
  virtual void Assign(const TGraphic& source);

  // Draws the picture into `rect` of the canvas, stretched to fit.
  virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;

  // Called after every change of the picture.
  std::function<void(TGraphic& sender)> OnChange;

 protected:
  // Copies this picture into `dest` when it knows how; false otherwise.
  virtual bool AssignTo(TGraphic& dest) const;
  void Changed();

 private:
  bool transparent_ = false;
  bool modified_ = false;
};
