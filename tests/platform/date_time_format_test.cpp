/*
 * Checks that time stamps always put the month first, then day and year, whatever order the locale
 * itself uses, and take the date and time separators from each locale's own formats.
 */
#include "platform/date_time_format.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

TEST(TimeStamp, MonthDayYearWithTheLocalesSeparators) {
  const QDateTime time(QDate(2009, 1, 23), QTime(4, 5, 6));
  struct Case {
    const char* locale;
    const char* expected;
  };
  const Case cases[] = {
      {"en_US", "01/23/2009 04:05:06"},
      {"de_DE", "01.23.2009 04:05:06"},
      {"fi_FI", "01.23.2009 04.05.06"},
      {"sv_SE", "01-23-2009 04:05:06"},
      {"C", "01/23/2009 04:05:06"},  // no separator in its date format
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatTimeStamp(time, QLocale(QLatin1String(c.locale))), QLatin1String(c.expected)) << c.locale;
  // Even in en_US the hour is written on a 24-hour clock with no AM/PM marker.
  EXPECT_EQ(FormatTimeStamp(QDateTime(QDate(2026, 12, 31), QTime(23, 59, 59)), QLocale(QStringLiteral("en_US"))),
            QStringLiteral("12/31/2026 23:59:59"));
}

}  // namespace
}  // namespace tollimar
