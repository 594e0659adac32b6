#pragma once

#include <string>

// Cleared by the progress window's cancel button; the build run stops
// before its next picture.
extern bool ContinueBuild;

// The HTML head block of generated pages.
extern std::string HtmlHead;

// Both as the program starts.
void ResetBuildState();
