/*
 * Sends notices to one installed handler, or to standard error when none is set.
 */
#include "pdf/report_message.h"

#include <cstdio>

namespace {

TReportMessageHandler& Handler() {
  // The function-local static is built on first use, so notices work even during static
  // initialisation.
  static TReportMessageHandler handler;
  return handler;
}

}  // namespace

void ShowReportMessage(const std::string& text) {
  if (Handler())
    Handler()(text);
  else
    std::fprintf(stderr, "%s\n", text.c_str());
}

void SetReportMessageHandler(TReportMessageHandler handler) { Handler() = std::move(handler); }
