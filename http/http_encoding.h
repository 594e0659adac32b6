#pragma once

#include <string>

#include "platform/core/date_time.h"

// Header values: dates and Basic credentials.

// "Ddd, DD Mmm YYYY hh:mm:ss" of the date-time as given: no time zone is
// added and nothing is converted.
std::string HttpDate(TDateTime When);

// Base64 (RFC 2045 alphabet, "=" padding, no line breaks).
std::string Base64Encode(const std::string& Text);
