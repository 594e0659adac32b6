#pragma once

#include <functional>
#include <string>

// The report components' notices to the user: one text and an OK button.
void ShowReportMessage(const std::string& text);

// Where the notices go. The program installs its message box; with none
// installed they go to standard error.
using TReportMessageHandler = std::function<void(const std::string& text)>;
void SetReportMessageHandler(TReportMessageHandler handler);
