#pragma once

#include <set>

// Document-wide viewer settings, shared with the report component.
enum TPdfPageLayout { plSinglePage, plOneColumn, plTwoColumnLeft, plTwoColumnRight };
enum TPdfPageMode { pmUseNone, pmUseOutlines, pmUseThumbs, pmFullScreen };
enum TPdfViewerPreference { vpHideToolbar, vpHideMenubar, vpHideWindowUI, vpFitWindow, vpCenterWindow };
using TPdfViewerPreferences = std::set<TPdfViewerPreference>;
// Streams are never compressed.
enum TPdfCompressionMethod { cmNone };
