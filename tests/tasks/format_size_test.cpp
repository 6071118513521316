/*
 * Checks that FormatSize chooses bytes, KB, MB or GB by whole powers of 1024 and prints the scaled
 * value with two decimals, using the separator of the locale it is given.
 */
#include "tasks/format_size.h"

#include "support/test_printers.h"

#include <gtest/gtest.h>

namespace tollimar {
namespace {

TEST(FormatSize, IntegerDivisionPicksTheUnit) {
  struct Case {
    qint64 bytes;
    const char* expected;
  };
  // The unit changes exactly at each power of 1024, and one byte below it the old unit rounds up.
  // 1048575 / 1024 is 1023.999, which prints as "1024.00 KB". Another example: 3743416 / 1048576
  // is 3.570, which prints as "3.57 MB".
  const Case cases[] = {
      {0, "0 Byte(s)"},
      {1023, "1023 Byte(s)"},
      {1024, "1.00 KB"},
      {1536, "1.50 KB"},
      {1048575, "1024.00 KB"},
      {1048576, "1.00 MB"},
      {3743416, "3.57 MB"},
      {1073741823, "1024.00 MB"},
      {1073741824, "1.00 GB"},
      {2147483648LL, "2.00 GB"},
      {4294967296LL, "4.00 GB"},
      {5905580032LL, "5.50 GB"},
      {1099511627776LL, "1024.00 GB"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatSize(c.bytes, QLocale::c()), QLatin1String(c.expected)) << c.bytes;
}

TEST(FormatSize, UsesTheLocalesDecimalSeparator) {
  // German writes a comma before the decimals, while a plain byte count has no decimals and so no
  // separator to localise.
  EXPECT_EQ(FormatSize(1536, QLocale(QStringLiteral("de_DE"))), QStringLiteral("1,50 KB"));
  EXPECT_EQ(FormatSize(1023, QLocale(QStringLiteral("de_DE"))), QStringLiteral("1023 Byte(s)"));
}

}  // namespace
}  // namespace tollimar
