#pragma once

#include <ctime>
#include <string>

// The Date header's text for a moment: "ddd, d mmm yyyy hh:mm:ss" with
// English names whatever the locale, then the local zone as "+hhmm" or
// "-hhmm" ("+0000" for UTC).
std::string SmtpDateText(std::time_t when);
