#pragma once

#include <string>

#include "platform/graphics/colors.h"

// The pieces that the web pages and the e-mail body share: the style
// block, the body tag's colours and the three extra texts.

// The CSS of the classes ub (heading), pi (picture texts) and tx (all other
// text). The sizes go in as typed, without a unit.
std::string StyleBlock(const std::string& font, const std::string& size_ub,
                       const std::string& size_pi, const std::string& size_tx);

// " bgcolor=<bg> text=<fg> alink=<fg> vlink=<fg> link=<fg>": text and all
// links share the text colour.
std::string BodyAttrs(TColor background, TColor text);

// Texts above the heading, below it and below the gallery.
struct TExtraTexts {
  std::string above;
  std::string below;
  std::string footer;
};

// What the head and the foot of every page are made of. The heading and
// the extra texts are the user's own HTML and go in unchanged.
struct TPageParts {
  std::string html_head;
  std::string style_block;
  std::string background_attribute;  // web pages only; the mail body has none
  std::string body_attrs;
  std::string heading;
  TExtraTexts extra;
};

// The heading between the extra texts above and below it, from "<center>"
// to the paragraph before the table, as the index page and the mail body
// have it.
std::string CenteredHeading(const TPageParts& parts);
