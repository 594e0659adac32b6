/*
 * Classifies a path by searching for extension strings anywhere in its last five characters.
 */
#include "gallery/run/picture_kind.h"

#include <initializer_list>

namespace {

bool TailHolds(const std::string& tail, std::initializer_list<const char*> extensions) {
  for (const char* extension : extensions)
    if (tail.find(extension) != std::string::npos) return true;
  return false;
}

}  // namespace

std::string ExtensionTail(const std::string& path) {
  // A path of five characters or fewer is searched whole.
  return path.size() > 5 ? path.substr(path.size() - 5) : path;
}

TPictureKind PictureKindOf(const std::string& path) {
  const std::string tail = ExtensionTail(path);
  // The tests are independent and later ones win, as the loader runs them in this order.
  TPictureKind kind = TPictureKind::pkNone;
  if (TailHolds(tail, {".bmp", ".BMP"})) kind = TPictureKind::pkBitmap;
  if (TailHolds(tail, {".gif", ".GIF"})) kind = TPictureKind::pkGif;
  if (TailHolds(tail, {".wmf", ".WMF", ".emf", ".EMF"})) kind = TPictureKind::pkMetafile;
  // Because the search looks for substrings, "a.jpgx" has the tail ".jpgx", which holds ".jpg" and
  // so gives pkJpeg. A tail like ".Jpg" holds none of the strings and stays pkNone.
  if (TailHolds(tail, {".jpg", ".jpeg", ".JPEG", ".JPG"})) kind = TPictureKind::pkJpeg;
  return kind;
}
