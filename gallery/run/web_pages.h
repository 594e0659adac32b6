#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "gallery/run/page_style.h"

// The texts of the web gallery's pages (UTF-8, lines ended by CR LF). The
// link words are those of the current language when a page is built.

// start.html: one link per gallery page with the range of pictures it
// holds, for `count` pictures at `per_row` x `rows` to a page.
std::string IndexPageText(const TPageParts& parts, int per_row, int rows, int count);

// A gallery page that is complete: written as page<number>.html.
struct TFinishedPage {
  int number = 0;
  std::string text;
};

// The gallery pages as the run fills them: a table of `per_row` cells to a
// row and `rows` rows to a page.
class TGalleryPages {
 public:
  TGalleryPages(const TPageParts& parts, int per_row, int rows);

  // Opens the next picture's cell. When that picture is the first of a new
  // page, the page before it is finished (with an empty last row) and given
  // back to be written.
  std::optional<TFinishedPage> OpenCell();
  // Appends the picture's cell text to the open cell.
  void AddCellText(const std::string& text) { text_ += text; }
  // The number of the page that holds the open cell.
  int CurrentPage() const { return pages_written_ + 1; }
  // Finishes the page that holds the last picture.
  TFinishedPage LastPage() const;

 private:
  TPageParts parts_;
  int per_row_;
  int rows_;
  std::string text_;
  int cells_in_row_ = 0;
  int rows_on_page_ = 0;
  int pages_written_ = 0;
};

// Pixel size and file size of the full-size picture.
struct TPictureInfo {
  int height = 0;
  int width = 0;
  int64_t bytes = 0;
};

// What goes into a picture's cell besides its thumbnail.
struct TCellOptions {
  bool links_to_full_view = true;        // link option 0
  std::string target_attribute;          // "target=_blank" or empty
  std::optional<std::string> comment;    // shown under the thumbnail
  std::optional<TPictureInfo> info;      // only with the full-view link
};
std::string CellText(int index, bool is_gif, const TCellOptions& options);

// What a full-view page shows besides its picture.
struct TFullViewOptions {
  std::optional<std::string> slide_seconds;  // the slide show's delay, as typed
  bool new_window = false;                   // no gallery and no index link
  bool extra_texts = false;                  // the wrappers of the extra texts
  std::string web_link;                      // the picture links here; empty: no link
  std::optional<std::string> comment;
};
// th_<index>_big.html of picture `index` of `count`, shown from gallery
// page `gallery_page`.
std::string FullViewPageText(const TPageParts& parts, const TFullViewOptions& options, int index,
                             int count, bool is_gif, int gallery_page);
