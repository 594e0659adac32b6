#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace handoff {

// An e-mail gallery as the mail sender reads it from the hand-off folder:
// the body's bytes and its thumbnails, each with a hash of its bytes, so
// that reading the folder again tells whether it still holds this gallery.
struct THandedGallery {
  std::string body;
  std::vector<std::string> thumbnails;  // as ThumbnailPaths names them
  std::vector<std::optional<size_t>> thumbnail_hashes;  // nothing for a missing file
  bool operator==(const THandedGallery&) const = default;
};

// Raises EInOutError when the body cannot be read.
THandedGallery ReadHandedGallery(const std::string& mail_folder, int pictures);

}  // namespace handoff
