/*
 * Gives every picture class its shared behaviour. File loading runs the stream read inside a
 * wrapper that names the file in picture errors, and saving goes through ReplaceFile. Assign hands
 * the copy to the source's AssignTo. Changed marks the picture modified and then notifies
 * OnChange.
 */
#include "platform/graphics/graphic.h"

#include <new>

#include "platform/core/exceptions.h"
#include "platform/core/replacing_file.h"

void TGraphic::SetTransparent(bool value) {
  // Setting the value it already has changes nothing and fires no OnChange.
  if (value != transparent_) {
    transparent_ = value;
    Changed();
  }
}

void NamingPictureFile(const std::string& doing, const std::string& path, const std::function<void()>& work) {
  // For doing "read", path "a.jpg" and message "bad", the result is: Cannot read the picture
  // "a.jpg": bad.
  const std::string named = "Cannot " + doing + " the picture \"" + path + "\": ";
  try {
    work();
  } catch (const EInvalidGraphic& e) {
    throw EInvalidGraphic(named + e.Message());
  } catch (const EOutOfResources& e) {
    throw EOutOfResources(named + e.Message());
  } catch (const EOutOfMemory& e) {
    throw EOutOfMemory(named + e.Message());
  } catch (const EInvalidGraphicOperation& e) {
    throw EInvalidGraphicOperation(named + e.Message());
  } catch (const std::bad_alloc&) {
    throw EOutOfMemory(named + "out of memory");
  }
}

void ReadNamingFile(const std::string& path, const std::function<void()>& read) {
  NamingPictureFile("read", path, read);
}

void TGraphic::LoadFromFile(const std::string& path) {
  // The file is opened outside the wrapper, so a failure to open it is not given the picture
  // prefix.
  TFileStream stream(path, TFileStream::fmOpenRead);
  ReadNamingFile(path, [&] { LoadFromStream(stream); });
}

void TGraphic::SaveToFile(const std::string& path) {
  ReplaceFile(path, [&](TStream& file) { SaveToStream(file); });
}

void TGraphic::Assign(const TGraphic& source) {
  // Subclasses override AssignTo to copy themselves into the types they know. The base AssignTo
  // returns false, which leads to this error.
  if (!source.AssignTo(*this))
    throw EConvertError(std::string("Cannot assign a ") + source.ClassName() + " to a " +
                        ClassName());
}

void TGraphic::LoadFromClipboardFormat(TClipboardFormat) { throw EInvalidGraphic(kUnsupportedClipboardFormat); }

void TGraphic::SaveToClipboardFormat(TClipboardFormat&, std::unique_ptr<TBitmap>&) {}

bool TGraphic::AssignTo(TGraphic&) const { return false; }

void TGraphic::Changed() {
  // The flag is set first, so an OnChange handler already sees Modified() as true.
  modified_ = true;
  if (OnChange) OnChange(*this);
}
