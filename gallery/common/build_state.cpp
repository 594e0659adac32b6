/*
 * Holds the build run's cancel flag and the page head text as globals; ResetBuildState restores
 * both from the same start constant.
 */
#include "gallery/common/build_state.h"

namespace {
const char kStartHtmlHead[] =
    "\r\n<head>\r\n<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">\r\n"
    "<meta name=\"generator\" content=\"TESSERA THUMBNAILS\">\r\n"
    "<meta name=\"keywords\" content=\"TesseraThumbnails\">\r\n</head>\r\n";
}  // namespace

bool ContinueBuild = false;
std::string HtmlHead = kStartHtmlHead;

void ResetBuildState() {
  ContinueBuild = false;
  HtmlHead = kStartHtmlHead;
}
