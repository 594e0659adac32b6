#pragma once

#include "pdf/report_page.h"
#include "pdf/report_panels.h"

// The page every picture of the PDF step is laid out on, a report page
// without any window: margins of 5 on every side and a layout panel that
// fills it inside them. The step sizes the page anew for every picture.
class TPdfPageTemplate {
 public:
  TPdfPageTemplate();

  TPRPage PRPage1;
  TPRLayoutPanel PRLayoutPanel1;
};
