#pragma once

#include "pdf/report_page.h"
#include "pdf/report_panels.h"
#include "platform/forms/form.h"

// The window that is never shown and only carries the PDF page template:
// a page with margins of 5 on every side and a layout panel that fills it
// inside them. The PDF step sizes the page anew for every picture.
class TForm19 : public TForm {
 public:
  explicit TForm19(TComponent* owner = nullptr);

  TPRPage PRPage1;
  TPRLayoutPanel PRLayoutPanel1;
};

extern TForm19* Form19;
