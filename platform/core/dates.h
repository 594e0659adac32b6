#pragma once

#include <ctime>
#include <string>

// The date in the user's locale's short form (LC_TIME of the environment),
// as the Windows programs showed it: "07.12.2026" in German, "12/07/2026" in English.
std::string ShortDateString(std::time_t when);
std::string TodayShortDate();

// A date made fit for a file or folder name: ".", "/", "\" and ":" become "-".
std::string DateForFileName(const std::string& date_text);
