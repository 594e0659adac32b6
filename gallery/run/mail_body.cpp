/*
 * Builds the mail body as one table: the constructor opens the first row, AddPicture adds cells
 * and starts new rows, and Text closes the table without changing the stored text.
 */
#include "gallery/run/mail_body.h"

#include "handoff/mail_handoff_contract.h"

TMailBody::TMailBody(const TPageParts& parts, int per_row)
    : per_row_(per_row), footer_(parts.extra.footer) {
  // The body tag never carries a background picture, hence its two blanks.
  text_ = "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">\r\n"
          "<html>\r\n" + parts.html_head + "\r\n" + parts.style_block +
          "<body " + parts.body_attrs + ">\r\n" + CenteredHeading(parts) + "<table><tr>";
}

void TMailBody::AddPicture(int index, bool is_gif, const std::optional<std::string>& comment) {
  // With per_row 3 the fourth picture closes the first row and is counted as cell 1 of the next.
  if (++cells_in_row_ > per_row_) {
    text_ += "</tr><tr><td>";
    cells_in_row_ = 1;
  } else {
    text_ += "<td>";
  }
  text_ += "<img src=" + handoff::ThumbnailReference(index, is_gif) + ">";
  if (comment) text_ += "<p><center><font class=pi>" + *comment + "&#160;</font></center><p>";
  text_ += "</td>\r\n";
  ++pictures_;
}

std::string TMailBody::Text() const {
  std::string text = text_;
  // Four pictures at three per row leave one cell, so two empty cells are added; no pictures give
  // a full row of empty cells.
  for (int cell = cells_in_row_; cell < per_row_; ++cell) text += "<td></td>";
  return text + "</tr></table><p><center><font class=tx>" + footer_ +
         "</font></center></body></html>";
}
