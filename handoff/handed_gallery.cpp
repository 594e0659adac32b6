/*
 * Reads the body, names the thumbnails as ThumbnailPaths does, and records a std::hash of each
 * existing thumbnail's bytes, or nothing when the file is absent.
 */
#include "handoff/handed_gallery.h"

#include <functional>

#include "handoff/mail_handoff_contract.h"
#include "platform/core/files.h"

namespace handoff {

THandedGallery ReadHandedGallery(const std::string& mail_folder, int pictures) {
  THandedGallery gallery{ReadFileBytes(BodyFileIn(mail_folder)), ThumbnailPaths(mail_folder, pictures), {}};
  for (const std::string& path : gallery.thumbnails) {
    std::optional<size_t> hash;
    if (FileExists(path)) hash = std::hash<std::string>{}(ReadFileBytes(path));
    gallery.thumbnail_hashes.push_back(hash);
  }
  return gallery;
}

}  // namespace handoff
