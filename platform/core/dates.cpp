#include "platform/core/dates.h"

#include <clocale>
#include <ctime>

#include <langinfo.h>
#include <locale.h>

std::string ShortDateString(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  // The user's locale from the environment, whatever the process locale is.
  locale_t user = newlocale(LC_TIME_MASK, "", static_cast<locale_t>(0));
  if (!user) user = newlocale(LC_TIME_MASK, "C", static_cast<locale_t>(0));
  char buf[64];
  std::string format = nl_langinfo_l(D_FMT, user);
  // The C locale's two-digit year is not a date a user reads; show four digits.
  if (format == "%m/%d/%y") format = "%m/%d/%Y";
  size_t n = strftime_l(buf, sizeof buf, format.c_str(), &local, user);
  freelocale(user);
  return std::string(buf, n);
}

std::string TodayShortDate() { return ShortDateString(std::time(nullptr)); }

std::string DateForFileName(const std::string& date_text) {
  std::string out = date_text;
  for (char& c : out)
    if (c == '.' || c == '/' || c == '\\' || c == ':') c = '-';
  return out;
}
