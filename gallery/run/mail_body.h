#pragma once

#include <optional>
#include <string>

#include "gallery/run/page_style.h"

// The HTML mail body: a table of thumbnails, `per_row` to a row, each
// referenced by its content id "cid:th_<i>.jpg" (or ".gif"), the name the
// thumbnail has in the hand-off folder; the body tag never carries a
// background picture. The text is UTF-8.
class TMailBody {
 public:
  TMailBody(const TPageParts& parts, int per_row);

  // Appends the picture's cell, with its comment below when one is given.
  void AddPicture(int index, bool is_gif, const std::optional<std::string>& comment);
  int Pictures() const { return pictures_; }
  // The whole body: the last row padded to `per_row` cells, then the footer.
  std::string Text() const;

 private:
  int per_row_;
  std::string footer_;
  std::string text_;
  int cells_in_row_ = 0;
  int pictures_ = 0;
};
