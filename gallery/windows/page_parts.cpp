/*
 * Collects the pages' shared pieces from the font window and the main window, and passes plain
 * values on to the value-taking overloads.
 */
#include "gallery/windows/page_parts.h"

#include "gallery/common/build_state.h"
#include "gallery/windows/background_picture.h"
#include "gallery/windows/font_dialog.h"
#include "gallery/windows/main_window.h"

std::string StyleBlock(TForm7& form) {
  return StyleBlock(form.FontInForce(), form.Edit1->Text(), form.Edit2->Text(), form.Edit3->Text());
}

std::string BodyAttrs(const TForm7& form) {
  return BodyAttrs(form.BackgroundColor, form.TextColor);
}

TExtraTexts ExtraTexts(TForm1& form, bool shown) {
  if (!shown) return {};
  // Each memo's text is framed by CRLF breaks, so it starts and ends on a line of its own.
  const auto wrapped = [](const TMemo* memo) { return "\r\n" + memo->Text() + "\r\n"; };
  return {wrapped(form.Memo3), wrapped(form.Memo4), wrapped(form.Memo5)};
}

TPageParts PageParts(TForm1& form, bool extras_shown) {
  // The style and body attributes always come from Form7, whatever window is passed.
  return {HtmlHead,          StyleBlock(*Form7),   BackgroundAttribute(),
          BodyAttrs(*Form7), form.Edit4->Text(), ExtraTexts(form, extras_shown)};
}
