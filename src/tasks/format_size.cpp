/*
 * Formats a byte count with two decimals in the largest binary unit it reaches.
 */
#include "tasks/format_size.h"

namespace tollimar {
namespace {

QString TwoDecimals(qint64 bytes, qint64 unit, const char* suffix, const QLocale& locale) {
  QString number = QString::asprintf("%.2f", static_cast<double>(bytes) / static_cast<double>(unit));
  // asprintf always writes "."; it is swapped for the locale's separator, so 1536 bytes show as
  // "1,50 KB" where the separator is ",".
  number.replace(QLatin1Char('.'), locale.decimalPoint());
  return number + QLatin1String(suffix);
}

}  // namespace

QString FormatSize(qint64 bytes, const QLocale& locale) {
  constexpr qint64 kKilo = 1024;
  constexpr qint64 kMega = kKilo * 1024;
  constexpr qint64 kGiga = kMega * 1024;
  // Units are chosen by integer division, then the value is rounded: 1048575 bytes stays in KB and
  // shows "1024.00 KB".
  if (bytes / kGiga > 0) return TwoDecimals(bytes, kGiga, " GB", locale);
  if (bytes / kMega > 0) return TwoDecimals(bytes, kMega, " MB", locale);
  if (bytes / kKilo > 0) return TwoDecimals(bytes, kKilo, " KB", locale);
  return QString::number(bytes) + QStringLiteral(" Byte(s)");
}

}  // namespace tollimar
