#pragma once

#include <string>

#include "platform/core/date_time.h"
#include "codecs/base64.h"  // Basic credentials

// Header values: dates and Basic credentials.

// "Ddd, DD Mmm YYYY hh:mm:ss" of the date-time as given: no time zone is
// added and nothing is converted.
std::string HttpDate(TDateTime When);
