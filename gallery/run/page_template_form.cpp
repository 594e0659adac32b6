/*
 * Defines the hidden form's PDF page, with margins of 5 on every side.
 */
#include "gallery/run/page_template_form.h"

TForm19* Form19 = nullptr;

TForm19::TForm19(TComponent* owner) : TForm(owner) {
  SetName("Form19");
  PRPage1.SetName("PRPage1");
  PRPage1.SetMarginTop(5);
  PRPage1.SetMarginLeft(5);
  PRPage1.SetMarginRight(5);
  PRPage1.SetMarginBottom(5);
  PRLayoutPanel1.SetName("PRLayoutPanel1");
  PRLayoutPanel1.SetAlign(alClient);
  // Parenting the panel to the page makes it fill the page inside those margins.
  PRLayoutPanel1.SetParent(&PRPage1);
}
