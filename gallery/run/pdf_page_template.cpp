/*
 * Sets up the window-free page with margins of 5 and a layout panel parented to it.
 */
#include "gallery/run/pdf_page_template.h"

TPdfPageTemplate::TPdfPageTemplate() {
  PRPage1.SetName("PRPage1");
  PRPage1.SetMarginTop(5);
  PRPage1.SetMarginLeft(5);
  PRPage1.SetMarginRight(5);
  PRPage1.SetMarginBottom(5);
  PRLayoutPanel1.SetName("PRLayoutPanel1");
  PRLayoutPanel1.SetAlign(alClient);
  PRLayoutPanel1.SetParent(&PRPage1);
}
