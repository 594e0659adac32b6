/*
 * Builds the shared HTML fragments by joining strings. Every input goes in unescaped, and each
 * line ends in CR LF.
 */
#include "gallery/run/page_style.h"

#include "gallery/common/html_color.h"

std::string StyleBlock(const std::string& font, const std::string& size_ub,
                       const std::string& size_pi, const std::string& size_tx) {
  return "<style type=\"text/css\">\r\n"
         ".ub {font-family:" + font + ";font-size:" + size_ub + "}\r\n"
         ".pi {font-family:" + font + ";font-size:" + size_pi + "}\r\n"
         ".tx {font-family:" + font + ";font-size:" + size_tx + "}\r\n"
         "</style>\r\n";
}

std::string BodyAttrs(TColor background, TColor text) {
  // The text colour is converted once and reused for the text and all three link attributes.
  const std::string fg = ColorToHtml(text);
  return " bgcolor=" + ColorToHtml(background) + " text=" + fg + " alink=" + fg + " vlink=" + fg +
         " link=" + fg;
}

std::string CenteredHeading(const TPageParts& parts) {
  // The ub font tag opens before the heading and closes only after the text below it, so that text
  // is nested inside the ub font as well.
  return "<center>\r\n"
         "<font class=tx>" + parts.extra.above + "</font>\r\n"
         "<p>\r\n"
         "<font class=ub>\r\n"
         "<b>" + parts.heading + "</b>\r\n"
         "<p>\r\n"
         "<font class=tx>" + parts.extra.below + "</font>\r\n"
         "</font>\r\n"
         "<p>\r\n";
}
