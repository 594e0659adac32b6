/*
 * Builds the HTML of the web gallery: the index page, the gallery pages, each picture's cell and
 * the full-view pages. TGalleryPages carries one page's text between calls and expects, for each
 * picture, OpenCell (whose returned page is written) and then AddCellText, with LastPage after the
 * last picture.
 */
#include "gallery/run/web_pages.h"

#include "gallery/common/language.h"
#include "gallery/run/output_names.h"
#include "platform/core/convert.h"

namespace {

std::string Body(const TPageParts& parts) {
  // The tag is left open; every caller appends the closing >.
  return "<body " + parts.background_attribute + parts.body_attrs;
}

std::string PageLink(int number, const std::string& word) {
  return "<a href=" + GalleryPageFileName("", number) + ">" + word;
}

const char* const kPageEnd = "\r\n</font>\r\n</center>\r\n</body>\r\n</html>";
// Closes the last cell, its row and the table, then opens the anchor to start.html; callers append
// the link word and close it.
const char* const kTableEnd = "</td>\r\n\r\n</tr>\r\n</table>\r\n<p>\r\n<font class=tx>\r\n<a href=start.html>";

}  // namespace

std::string IndexPageText(const TPageParts& parts, int per_row, int rows, int count) {
  const int per_page = per_row * rows;
  // Pages round up: 25 pictures at 4 x 3 give 3 pages, listed as 1 - 12, 13 - 24 and 25 - 25; no
  // pictures give no page rows.
  const int pages = count / per_page + (count % per_page != 0 ? 1 : 0);
  std::string text = "<html>\r\n" + parts.html_head + "\r\n" + parts.style_block + Body(parts) +
                     ">\r\n" + CenteredHeading(parts) + "<table>";
  for (int page = 1; page <= pages; ++page) {
    const int first = per_page * (page - 1) + 1;
    const int last = page == pages ? count : per_page * page;
    text += "<tr>\r\n<td>\r\n<font class=tx>" + PageLink(page, PicturesWord) + ": " +
            IntToStr(first) + " - " + IntToStr(last) + "</a></font>\r\n</td>\r\n</tr>";
  }
  return text + "</table>\r\n<font class=tx><p>" + parts.extra.footer +
         "</font>\r\n</center>\r\n</body>\r\n</html>";
}

TGalleryPages::TGalleryPages(const TPageParts& parts, int per_row, int rows)
    : parts_(parts), per_row_(per_row), rows_(rows) {
  // Only the first page carries the head block.
  text_ = "<html>\r\n" + parts.html_head + parts.style_block + Body(parts) +
          ">\r\n"
          "<center>\r\n"
          "<font class=ub>\r\n"
          "<font class=tx>" + parts.extra.above + "</font>\r\n"
          "<p>\r\n"
          "<b>" + parts.heading + "</b>\r\n"
          "</font>\r\n"
          "<p>\r\n"
          "<font class=tx>" + parts.extra.below + "</font>\r\n"
          "<p>\r\n"
          "<table>\r\n"
          "<tr>";
}

std::optional<TFinishedPage> TGalleryPages::OpenCell() {
  // cells_in_row_ is 0 only before the very first cell, so the middle branch runs once; each later
  // row is opened by the wrap branch, which also counts the row just completed.
  if (++cells_in_row_ > per_row_) {
    text_ += "</td>\r\n\r\n</tr>\r\n<tr>\r\n\r\n<td>\r\n";
    cells_in_row_ = 1;
    ++rows_on_page_;
  } else if (cells_in_row_ == 1) {
    text_ += "\r\n\r\n<td>\r\n";
  } else {
    text_ += "</td>\r\n\r\n<td>\r\n";
  }
  // rows_on_page_ counts completed rows: with 4 to a row and 3 rows, picture 13 opens a fourth
  // row, so page 1 ends with 12 pictures and picture 13 starts page 2.
  if (rows_on_page_ < rows_) return std::nullopt;

  // The row just opened stays empty: this picture goes to the next page.
  text_ += kTableEnd + IndexWord;
  // pages_written_ is still one less than the page being finished, so finishing page 2 links back
  // to page 1 and on to page 3.
  if (pages_written_ > 0) text_ += "</a>&#160;|&#160;" + PageLink(pages_written_, BackWord);
  text_ += "</a>&#160;|&#160;" + PageLink(pages_written_ + 2, NextWord) + "</a>\r\n<p>\r\n" +
           parts_.extra.footer + kPageEnd;
  TFinishedPage finished{++pages_written_, std::move(text_)};

  rows_on_page_ = 0;
  // Later pages leave out the head block and start with this picture's cell already open, which is
  // why cells_in_row_ becomes 1.
  text_ = "<html>\r\n" + parts_.style_block + Body(parts_) +
          "><center><font class=ub>\r\n"
          "<font class=tx>" + parts_.extra.above + "</font>\r\n"
          "<p><b>" + parts_.heading + "</b>\r\n"
          "<p>\r\n"
          "<font class=tx>" + parts_.extra.below + "</font>\r\n"
          "</font>\r\n"
          "<p>\r\n"
          "<table>\r\n"
          "<tr>\r\n\r\n<td>\r\n";
  cells_in_row_ = 1;
  return finished;
}

TFinishedPage TGalleryPages::LastPage() const {
  std::string text = text_ + kTableEnd + IndexWord;
  // Only a page after the first gets a Back link, and the last page has no Next link.
  if (pages_written_ < 1)
    text += "</a><p>\r\n";
  else
    text += "</a>&#160;|&#160;" + PageLink(pages_written_, BackWord) + "</a>\r\n<p>\r\n";
  return {pages_written_ + 1, text + parts_.extra.footer + kPageEnd};
}

std::string CellText(int index, bool is_gif, const TCellOptions& options) {
  std::string picture_text;
  if (options.comment)
    picture_text = "\r\n<font class=pi><center>" + *options.comment + (is_gif ? "" : "&#160;") +
                   "</center></font><br>";
  const std::string thumbnail = "<img src=" + ThumbnailFileName("", index, is_gif) + " border=0>";
  if (!options.links_to_full_view) return thumbnail + "\r\n" + picture_text + "\r\n";

  const std::string link = "<a href=" + FullViewPageFileName("", index) + " " +
                           options.target_attribute + ">" + thumbnail + "</a>";
  // Height, width and bytes appear only with the full-view link, after the comment, and everything
  // under the thumbnail is centred.
  if (!options.info) return link + "\r\n" + picture_text + "\r\n";
  const TPictureInfo& info = *options.info;
  picture_text += "\r\n<font class=pi>" + IntToStr(info.height) + " X " + IntToStr(info.width) +
                  " Pixel\r\n<br>\r\n" + IntToStr(info.bytes) + " Byte\r\n</font>\r\n";
  return link + "\r\n<br>\r\n<center>" + picture_text + "</center>" + (is_gif ? "" : "\r\n");
}

std::string FullViewPageText(const TPageParts& parts, const TFullViewOptions& options, int index,
                             int count, bool is_gif, int gallery_page) {
  // A single picture is both first and last: it gets no Back or Next link, and its slide show
  // reloads the same page.
  const bool last = index >= count - 1;
  std::string text = "<html>";
  if (options.slide_seconds)  // the show wraps round to the first picture
    text += "\r\n<meta http-equiv=refresh content=\"" + *options.slide_seconds + "; URL=" +
            FullViewPageFileName("", last ? 0 : index + 1) + "\">";
  text += "\r\n" + parts.style_block + Body(parts) + "><center><font class=ub>\r\n";
  // extra_texts governs the above, below and footer texts, while the heading always appears.
  if (options.extra_texts) text += "<font class=tx>" + parts.extra.above + "</font>\r\n";
  text += "<p><b>" + parts.heading + "</b>\r\n<p>\r\n";
  if (options.extra_texts) text += "<font class=tx>" + parts.extra.below + "</font>\r\n";
  text += "</font>\r\n<p>\r\n";
  const std::string picture = "<img src=" + FullSizeFileName("", index, is_gif) + " border=0>";
  if (options.web_link.empty())
    text += picture;
  else
    text += "<a href=" + options.web_link + " target=_blank>" + picture + "</a>";
  text += "<p>";
  if (options.comment) text += "<font class=pi>" + *options.comment + "</font><p>\r\n";
  if (index > 0)
    text += "<font class=tx><a href=" + FullViewPageFileName("", index - 1) + ">" + BackWord +
            "</a></font>&#160;";
  // A full view opened in a new window gets no gallery or index link, only Back and Next.
  if (!options.new_window)
    text += "<font class=tx>" + PageLink(gallery_page, GalleryWord) + "</a></font>&#160;";
  if (!last)
    text += "<font class=tx><a href=" + FullViewPageFileName("", index + 1) + ">" + NextWord +
            "</a></font>&#160;";
  if (!options.new_window)
    text += "<br><font class=tx><a href=start.html>" + IndexWord + "</a></font><p>&#160;";
  if (options.extra_texts) text += "<font class=tx>" + parts.extra.footer + "</font>\r\n";
  return text + "</body></html>";
}
