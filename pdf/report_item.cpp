/*
 * Report items take only panels as parents and reach text measuring through the page they lie on.
 */
#include "pdf/report_item.h"

#include "pdf/pdf_exceptions.h"
#include "pdf/report_page.h"
#include "pdf/report_panels.h"

void TPRItem::SetParent(TReportControl* parent) {
  if (parent != nullptr && dynamic_cast<TPRPanel*>(parent) == nullptr)
    throw Exception("this component must set on TPRPanel");
  // A grid passes the panel check above, and its child panel is then put in its place.
  TReportControl::SetParent(PanelForChildren(parent));
}

TPdfDoc& TPRItem::MeasuringDoc() const {
  TPRPage* page = OwnerPage();
  if (page == nullptr) throw EPdfInvalidOperation("MeasuringDoc --" + Name() + " lies on no TPRPage.");
  return page->MeasuringDoc();
}

void TPRItem::Print(TPRCanvas&, const TRect&) {}
