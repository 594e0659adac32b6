#include "gallery/run/page_style.h"

#include "gallery/run/background_picture.h"
#include "gallery/run/build_state.h"
#include "gallery/run/html_color.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/main_window.h"

std::string StyleBlock(const std::string& font, const std::string& size_ub,
                       const std::string& size_pi, const std::string& size_tx) {
  return "<style type=\"text/css\">\r\n"
         ".ub {font-family:" + font + ";font-size:" + size_ub + "}\r\n"
         ".pi {font-family:" + font + ";font-size:" + size_pi + "}\r\n"
         ".tx {font-family:" + font + ";font-size:" + size_tx + "}\r\n"
         "</style>\r\n";
}

std::string StyleBlock(TForm7& form) {
  return StyleBlock(form.FontInForce(), form.Edit1->Text(), form.Edit2->Text(), form.Edit3->Text());
}

std::string BodyAttrs(TColor background, TColor text) {
  const std::string fg = ColorToHtml(text);
  return " bgcolor=" + ColorToHtml(background) + " text=" + fg + " alink=" + fg + " vlink=" + fg +
         " link=" + fg;
}

std::string BodyAttrs(const TForm7& form) {
  return BodyAttrs(form.BackgroundColor, form.TextColor);
}

TExtraTexts ExtraTexts(TForm1& form, bool shown) {
  if (!shown) return {};
  const auto wrapped = [](const TMemo* memo) { return "\r\n" + memo->Text() + "\r\n"; };
  return {wrapped(form.Memo3), wrapped(form.Memo4), wrapped(form.Memo5)};
}

std::string CenteredHeading(const TPageParts& parts) {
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

TPageParts PageParts(TForm1& form, bool extras_shown) {
  return {HtmlHead,          StyleBlock(*Form7),   BackgroundAttribute(),
          BodyAttrs(*Form7), form.Edit4->Text(), ExtraTexts(form, extras_shown)};
}
