#pragma once

#include <string>

// What a list entry is loaded as, decided by the last five characters of its
// path ("x.JPEG", ".jpeg", "a.gif"), case as written: ".Jpg" matches nothing.
enum class TPictureKind { pkNone, pkBitmap, pkGif, pkMetafile, pkJpeg };

std::string ExtensionTail(const std::string& path);
TPictureKind PictureKindOf(const std::string& path);
