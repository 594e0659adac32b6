#pragma once

#include <ctime>

// The class library's date and time: days since 30 Dec 1899 in local time,
// the time of day as the fraction (for dates before 1899 the fraction still
// counts forward from midnight).
using TDateTime = double;

TDateTime Now();
std::tm DateTimeToTm(TDateTime value);
TDateTime TmToDateTime(const std::tm& when);
